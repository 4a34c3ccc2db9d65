// CTQPartCollector, the reader that gathers a bill's parts for the list editor. So far: its count
// settings and the number of items of a row summed over its occurrences.
#pragma once

#include "partslist/bomobjects.h"
#include "partslist/partreader.h"

class CTQPartCollector : public CTQPartReader {
 public:
  // countVariable := [BomVariables] BOMCOUNT (message 29 printed when missing), countTags its
  // [BomAttribs] list; then the key definition (0 on failure) and the attribute map.
  int loadCountSettings();
  // The count variable's values of the links' carriers added as decimal integers (others 0).
  CString sumCount(const TQPBomLinkList& links) const;

  CString countVariable;
  CStringList countTags;
};
