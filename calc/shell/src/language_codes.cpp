// Language codes: the two spellings of Czech and of German, and the language that stands in.

#include "shell/language_codes.h"

#include "shell/strings_utils.h"

namespace LanguageCodes {

namespace {

// Folds both spellings to one, so "DE" and "GR" each give "GR"; the result serves comparison only.
std::string Canonical(const std::string& code) {
    std::string c = StringsUtils::UpperTrim(code);
    if (c == "CS") return "CZ";
    if (c == "DE") return "GR";
    return c;
}

}  // namespace

bool Same(const std::string& a, const std::string& b) { return Canonical(a) == Canonical(b); }

// Empty when the code has no second spelling.
std::string OtherSpelling(const std::string& code) {
    std::string c = StringsUtils::UpperTrim(code);
    if (c == "CZ") return "CS";
    if (c == "CS") return "CZ";
    if (c == "GR") return "DE";
    if (c == "DE") return "GR";
    return {};
}

// Answers the list's own spelling: wanted "DE" with {"EN", "GR"} gives "GR".
std::string Available(const std::string& wanted, const std::vector<std::string>& available) {
    for (const std::string& code : available)
        if (Same(code, wanted)) return code;
    // A separate pass, so that "EN" early in the list cannot beat a later match.
    for (const std::string& code : available)
        if (Same(code, "EN")) return code;
    // front() needs a non-empty list.
    return available.empty() ? wanted : available.front();
}

}  // namespace LanguageCodes
