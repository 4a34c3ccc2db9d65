// CommonFunctions: number texts of the calculation programs (read as leading numbers after the
// first "," became ".", written with at most n decimals and "." whatever the locale) and the
// file-system search.
#pragma once

#include <string>

namespace CommonFunctions {

// The number of text written with at most decimals decimals, no trailing zeros, no trailing
// "."; at most 7 decimals. Never fails.
std::string FormatNumber(const std::string& text, int decimals = 4);
// The first "," becomes "." unless it is the last character, which is removed instead. (The
// beam program's rules also remove a "." that then ends the text.)
void CommaToDot(std::string& text);
// CommaToDot on the text (the caller's text changes), then its leading number.
double ToDouble(std::string& text);
// True when a search for the path (wildcards allowed) finds a file or folder.
bool FileFound(const std::string& path);

}  // namespace CommonFunctions
