// Language codes of the calculation programs: two letters, compared without case; "CZ" and
// "CS" both mean Czech, "GR" and "DE" both German.
#pragma once

#include <string>
#include <vector>

namespace LanguageCodes {

// True when both codes name the same language.
bool Same(const std::string& a, const std::string& b);
// The other spelling of a language with two codes ("CS" for "cz"), or an empty text.
std::string OtherSpelling(const std::string& code);
// The code of `available` whose texts stand for those asked for in `wanted`: the same language
// in its spelling there ("CS" for "CZ"), else "EN", else the first code; `wanted` when there is
// none.
std::string Available(const std::string& wanted, const std::vector<std::string>& available);

}  // namespace LanguageCodes
