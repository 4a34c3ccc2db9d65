// Language codes of the calculation programs: two letters, compared without case; "CZ" and
// "CS" both mean Czech, "GR" and "DE" both German.
#pragma once

#include <string>

namespace LanguageCodes {

// True when both codes name the same language.
bool Same(const std::string& a, const std::string& b);
// The other spelling of a language with two codes ("CS" for "cz"), or an empty text.
std::string OtherSpelling(const std::string& code);

}  // namespace LanguageCodes
