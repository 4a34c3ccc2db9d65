// Number texts: rounded and formatted numbers with "." as the decimal separator, the comma
// conversion, the leading number of a text and inch fractions.

#include <stdexcept>

#include "shell/common_functions.h"
#include "shell/program_rules.h"
#include "vbrt/error.h"
#include "vbrt/format.h"
#include "vbrt/numbers.h"
#include "vbrt/numtext.h"
#include "vbrt/strings.h"
#include "shell/strings_utils.h"
#include "shell/tools0.h"
#include "win/files.h"

namespace ProgramRules {

namespace {
// Converts between numbers and texts that use "." as the decimal separator, even where CStr or
// Format puts out a comma. FormatNumber sends its text through CommaToDot twice, before Val reads
// it and after formatting, while FormatRounded makes its own replacement. The rule set held here
// applies to the whole process, and CommaToDot asks ProgramRules whether a trailing "." has to go.
Rules gRules = Rules::Shaft;
}

void SetRules(Rules rules) { gRules = rules; }
Rules GetRules() { return gRules; }

}  // namespace ProgramRules

namespace StringsUtils {

std::string FormatRounded(double value, int decimals) {
    std::string text = vbrt::CStr(vbrt::Round(value, decimals < 0 ? 0 : decimals));
    size_t comma = text.find(',');
    if (comma != std::string::npos) text[comma] = '.';
    return text;
}

}  // namespace StringsUtils

namespace CommonFunctions {

void CommaToDot(std::string& text) {
    // "1,5" becomes "1.5" and "12," becomes "12"; only the first comma is treated.
    size_t comma = text.find(',');
    if (comma != std::string::npos) {
        if (comma + 1 == text.size())
            text.erase(comma);
        else
            text[comma] = '.';
    }
    if (ProgramRules::IsBeam() && !text.empty() && text.back() == '.') text.pop_back();
}

double ToDouble(std::string& text) {
    CommaToDot(text);
    return vbrt::Val(text);
}

std::string FormatNumber(const std::string& text, int decimals) {
    std::string result;
    try {
        std::string work = text;
        double value = ToDouble(work);
        // Three decimals give "0.###", and seven are the most the pattern can hold; zero decimals
        // give "0.", which is why a trailing point is removed below.
        std::string pattern = vbrt::Left("0.#######", decimals + 2);
        result = vbrt::Format(value, pattern);
        CommaToDot(result);
        if (!result.empty() && result.back() == '.') result.pop_back();
    } catch (const std::exception&) {
    }
    return result;
}

bool FileFound(const std::string& path) {
    if (path.empty()) return false;
    return !win::listFiles(path, true).empty();
}

}  // namespace CommonFunctions

namespace Tools0 {

// "1 3/4" gives whole 1, numerator 3 and denominator 4, hence "1.75"; a text without a slash comes
// back unchanged.
std::string ParseFraction(const std::string& text) {
    size_t slash = text.find('/');
    if (slash == std::string::npos) return text;
    double denominator = vbrt::Round(vbrt::Val(text.substr(slash + 1)), 0);
    std::string rest = vbrt::Trim(text);
    // Trimming may have moved the slash, so it is searched again.
    slash = rest.find('/');
    double whole = 0;
    size_t blank = rest.substr(0, slash).find(' ');
    if (blank != std::string::npos) {
        whole = vbrt::Round(vbrt::Val(rest.substr(0, blank)), 0);
        rest = rest.substr(blank + 1);
    }
    double numerator = vbrt::Round(vbrt::Val(rest), 0);
    if (denominator == 0) return vbrt::CStr(whole);
    return StringsUtils::FormatRounded(numerator / denominator + whole, 4);
}

}  // namespace Tools0
