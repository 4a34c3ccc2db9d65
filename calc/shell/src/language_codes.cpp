// Language codes: the two spellings of Czech and of German.

#include "shell/language_codes.h"

#include "shell/strings_utils.h"

namespace LanguageCodes {

namespace {

std::string Canonical(const std::string& code) {
    std::string c = StringsUtils::UpperTrim(code);
    if (c == "CS") return "CZ";
    if (c == "DE") return "GR";
    return c;
}

}  // namespace

bool Same(const std::string& a, const std::string& b) { return Canonical(a) == Canonical(b); }

std::string OtherSpelling(const std::string& code) {
    std::string c = StringsUtils::UpperTrim(code);
    if (c == "CZ") return "CS";
    if (c == "CS") return "CZ";
    if (c == "GR") return "DE";
    if (c == "DE") return "GR";
    return {};
}

}  // namespace LanguageCodes
