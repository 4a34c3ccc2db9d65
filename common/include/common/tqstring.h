// CTQString: the string class of the plug-ins, an MFC string with the one splitter of comma lists
// (configuration lists, module list lines, layer definitions, keyword lists) and blank trimming.
#pragma once

#include "mfc/collections.h"
#include "mfc/cstring.h"

class CTQString : public CString {
 public:
  CTQString() = default;
  CTQString(const char* text) : CString(text) {}
  CTQString(const CString& text) : CString(text) {}

  // Cuts the string at every separator into `list` (emptied first). Every item before a
  // separator is kept with its blanks (spaces and tabs) trimmed, also when it is empty; the rest
  // after the last separator loses leading and trailing spaces (tabs stay) and is kept only when
  // something remains. Answers the number of items, or -1 when memory ran out (the list then
  // holds the items added so far).
  int split(CStringList& list, char separator) const;

  // Removes leading and trailing blanks (spaces and tabs) in place; null and "" are left alone.
  static void trimBlanks(char* text);
};
