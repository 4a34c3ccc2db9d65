// String functions with the runtime's 1-based positions. Texts are UTF-8; positions and lengths
// count characters (code points), not bytes. Invalid positions raise Invalid procedure call.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vbrt {

enum CompareMethod { vbBinaryCompare = 0, vbTextCompare = 1 };

long Len(std::string_view s);
std::string Left(std::string_view s, long length);
std::string Right(std::string_view s, long length);
std::string Mid(std::string_view s, long start);
std::string Mid(std::string_view s, long start, long length);
// Position (1-based) of `find` in `s` at or after `start`; 0 when absent; `start` when `find`
// is empty and start <= Len(s) + 1.
long InStr(std::string_view s, std::string_view find, CompareMethod compare = vbBinaryCompare);
long InStr(long start, std::string_view s, std::string_view find,
           CompareMethod compare = vbBinaryCompare);
// Last position of `find` that ends at or before `start` (-1: the end).
long InStrRev(std::string_view s, std::string_view find, long start = -1,
              CompareMethod compare = vbBinaryCompare);
std::string LCase(std::string_view s);
std::string UCase(std::string_view s);
std::string LTrim(std::string_view s);  // blanks only
std::string RTrim(std::string_view s);
std::string Trim(std::string_view s);
std::string Space(long n);
std::string String(long n, std::string_view character);  // first character repeated
std::string Replace(std::string_view s, std::string_view find, std::string_view with, long start = 1,
                    long count = -1, CompareMethod compare = vbBinaryCompare);
std::vector<std::string> Split(std::string_view s, std::string_view delimiter = " ", long limit = -1,
                               CompareMethod compare = vbBinaryCompare);
std::string Join(const std::vector<std::string>& parts, std::string_view delimiter = " ");
int StrComp(std::string_view a, std::string_view b, CompareMethod compare = vbBinaryCompare);
std::string StrReverse(std::string_view s);
// Code of the first character (Invalid procedure call for ""); Chr of a code 0..65535.
long Asc(std::string_view s);
std::string Chr(long code);
// Date$: today's local date as "mm-dd-yyyy".
std::string DateText();

}  // namespace vbrt
