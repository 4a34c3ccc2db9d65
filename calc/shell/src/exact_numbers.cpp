// Strict reading of protocol numbers and round-trip writing.

#include "shell/exact_numbers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace ExactNumbers {

namespace {

constexpr double kNoise = 1e-13;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Reads the whole text as a double; false for anything else.
bool ParseWhole(const std::string& text, double& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    // One sign only: a "+" the reader skips may not hide another ("+-1").
    if (first != last && *first == '+' && ++first != last && (*first == '-' || *first == '+')) return false;
    auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    return ec == std::errc() && end == last;
}

}  // namespace

std::optional<double> FiniteNumber(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    std::string t = text.substr(begin, end - begin);
    if (t.empty() || MayGroupThousands(t)) return std::nullopt;
    if (size_t comma = t.find(','); comma != std::string::npos) t[comma] = '.';
    // Only digits, one sign, one point and an exponent: no "nan", "inf" or hexadecimal forms.
    for (char c : t)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return std::nullopt;
    double value = 0;
    if (!ParseWhole(t, value) || !std::isfinite(value)) return std::nullopt;
    return value;
}

bool MayGroupThousands(const std::string& text) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos) return false;
    const size_t mantissaEnd = std::min(text.find_first_of("eE"), text.size());
    if (std::count_if(text.begin(), text.begin() + mantissaEnd, [](char c) { return c == ',' || c == '.'; }) > 1)
        return true;
    auto digit = [&](size_t i) { return std::isdigit(static_cast<unsigned char>(text[i])) != 0; };
    size_t before = comma;
    while (before > 0 && digit(before - 1)) --before;
    size_t after = comma + 1;
    while (after < text.size() && digit(after)) ++after;
    const size_t lead = comma - before;
    return lead >= 1 && lead <= 3 && text[before] != '0' && after - comma - 1 == 3;
}

std::string RefusalReason(const std::string& text) {
    if (MayGroupThousands(text)) return "\",\" may group thousands here: write the number with \".\" as the decimal point";
    return "not a finite number";
}

std::string Shortest(double value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return std::to_string(value);
    return std::string(buffer, end);
}

namespace {

// The fewest digits of value as the text a reader turns into it with `read`; `rounded` when it
// already lands.
template <class Read>
std::string Landing(const std::string& rounded, double value, double scaled, Read read) {
    auto lands = [&](const std::string& t) {
        std::optional<double> v = FiniteNumber(t);
        return v && read(*v) == value;
    };
    if (lands(rounded)) return rounded;
    // The fewest digits that land exactly: a value read from a text and multiplied by the factor
    // gets that text back, where value / factor may miss it by a step or two ("7850.12345", not
    // "7850.123449999999", for 7850.12345 * 1e-9 with the factor 1e-9).
    for (int digits = 1; digits <= 17; ++digits) {
        char buffer[64];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, scaled, std::chars_format::general, digits);
        if (ec != std::errc()) break;
        const std::string t(buffer, end);
        if (lands(t)) return Shortest(*FiniteNumber(t));
    }
    // The shortest text of the scaled value may miss by one step after the factor; the
    // neighbouring doubles are tried for one that lands exactly.
    constexpr double kInf = std::numeric_limits<double>::infinity();
    for (double candidate : {scaled, std::nextafter(scaled, -kInf), std::nextafter(scaled, kInf)}) {
        std::string t = Shortest(candidate);
        if (lands(t)) return t;
    }
    return Shortest(scaled);
}

}  // namespace

std::string KeepExact(const std::string& rounded, double value, double factor, bool divided) {
    if (!std::isfinite(value)) return rounded;
    // Noise in the last bits of a computed value does not lengthen the text.
    std::optional<double> back = FiniteNumber(rounded);
    if (back && std::fabs((divided ? *back / factor : *back * factor) - value) <= kNoise * std::fabs(value)) return rounded;
    return KeepTyped(rounded, value, factor, divided);
}

std::string KeepTyped(const std::string& rounded, double value, double factor, bool divided) {
    if (!std::isfinite(value)) return rounded;
    if (divided) return Landing(rounded, value, value * factor, [&](double v) { return v / factor; });
    return Landing(rounded, value, value / factor, [&](double v) { return v * factor; });
}

}  // namespace ExactNumbers
