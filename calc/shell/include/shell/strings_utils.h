// StringsUtils: texts, lists and arrays, sorting and path pieces shared by the calculation
// programs. Lists are texts of items between one-character separators; arrays made from them
// are 1-based TextArrays. Numbers are read as leading numbers with "." as the only decimal
// separator and written with "." whatever the locale.
#pragma once

#include <string>
#include <vector>

#include "vbrt/array.h"

// A 1-based array of texts (the bounds are the array's own).
using TextArray = vbrt::Array<std::string>;

namespace StringsUtils {

// Removes the blanks at both ends, then cuts the text before its first NUL.
void TrimAtNul(std::string& text);
// Upper case, blanks at both ends removed.
std::string UpperTrim(const std::string& text);
// A message with its places "%1", "%2", ... each filled (its first mark) by the part of that
// number; marks without a part stay.
std::string FillPlaces(std::string message, const std::vector<std::string>& parts);
// The value rounded to decimals (halves to even), written with at most 15 significant
// digits, no trailing zeros and "." as the decimal separator.
std::string FormatRounded(double value, int decimals);

// Trimmed pieces of text between separators into array(1..count); a trailing separator gives
// no empty last item; 0 (array untouched) for an empty text or an empty separator.
int SplitToArray(const std::string& text, const std::string& separator, TextArray& array);
// Trimmed pieces into array(1..count); the separator is always appended first, so a trailing
// separator gives an empty last item; 0 (array untouched) for an empty text.
int GetArrayFromList(const std::string& text, TextArray& array, const std::string& separator);
// text := item 1, separator, item 2, ... up to the upper bound; the count is the upper bound.
int GetListFromArray(const TextArray& array, std::string& text, const std::string& separator);

// The bounds of a one-dimensional array and its element count; 0 without dimensions.
template <class T>
int GetArrayBounds(const vbrt::Array<T>& array, int& lower, int& upper) {
    if (array.Count() == 0) return 0;
    lower = static_cast<int>(array.LBound());
    upper = static_cast<int>(array.UBound());
    return upper - lower + 1;
}

// Copies source into destination with the same bounds when source has elements (objects held
// by shared pointers are shared, values copied); the count of GetArrayBounds.
template <class T>
int CopyArray(const vbrt::Array<T>& source, vbrt::Array<T>& destination) {
    int lower = 0, upper = -1;
    int count = GetArrayBounds(source, lower, upper);
    if (count > 0) destination = source;
    return count;
}

// Bubble sort of elements 1..upper bound (element 0 untouched); equal elements keep their
// order. numeric compares leading numbers, otherwise texts by character code. A non-empty
// separator compares only each element's part up to and including the separator.
void SortArray(bool ascending, TextArray& array, const std::string& separator, bool numeric);

// Puts the first character of fill in front of a shorter text until it has length
// characters; true when it did.
bool PadLeft(std::string& text, int length, const std::string& fill);

// Path pieces by the last backslash, ".", or "|".
std::string GetFolderOfPath(const std::string& path);    // up to and with the last "\"
std::string GetFileNameOfPath(const std::string& path);  // after the last "\"
std::string RemoveExtension(const std::string& name);    // before the last "."
std::string CutAtLastBar(const std::string& text);       // before the last "|"

}  // namespace StringsUtils

namespace Tools3 {

// The text without its first "&" (as MultiMsg::RemoveAccelerator).
std::string StripAmpersand(const std::string& text);

}  // namespace Tools3
