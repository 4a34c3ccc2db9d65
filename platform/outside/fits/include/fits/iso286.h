// The ISO system of limits and fits for lengths: standard tolerance grades and the deviations of
// hole and shaft tolerance zones ("H7", "g6") at a nominal size up to 3150 mm, and the usual zones
// and fits. Values in micrometres; a nominal size on a range boundary belongs to the lower range.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fits {

inline constexpr double kMaxNominal = 3150.0;

// A standard tolerance grade: -1 for IT01, 0 for IT0, 1..18 for IT1..IT18.
inline constexpr int kIT01 = -1;

// The standard tolerance of a grade at a nominal size (um); none for a size of 0 or less, beyond
// 3150 mm, IT01/IT0 above 500 mm, and IT14..IT18 up to 1 mm.
std::optional<double> standardTolerance(int grade, double nominal);
// The grade named "01", "0", "1" .. "18" (also with "IT" before it); none for any other text.
std::optional<int> parseGrade(std::string_view text);
std::string gradeName(int grade);

struct Zone {
  std::string letters;   // "H", "js", "ZC"
  int grade = 0;         // 1..18
  bool hole() const { return !letters.empty() && letters[0] >= 'A' && letters[0] <= 'Z'; }
  std::string symbol() const { return letters + std::to_string(grade); }
};

// A tolerance zone from its symbol: letters of one case (the 28 of either system) followed by the
// grade 1..18, blanks around allowed; none for anything else ("H7/g6", "h07", "Hg6", "hh6").
std::optional<Zone> parseZone(std::string_view symbol);

struct Deviations {
  double upper = 0;   // ES or es, um
  double lower = 0;   // EI or ei, um
};

// The deviations of a zone at a nominal size; none where the standard gives no value.
std::optional<Deviations> deviations(const Zone& zone, double nominal);
std::optional<Deviations> deviations(std::string_view symbol, double nominal);

// The zones offered for choice at a nominal size (the grade ranges of the standard's tables of
// zones), holes A..ZC or shafts a..zc, each letter by rising grade.
std::vector<std::string> offeredZones(bool holes, double nominal);

// The preferred zones and fits of the usual choice.
const std::vector<std::string>& usualZones();
const std::vector<std::string>& usualHoleBasisFits();
const std::vector<std::string>& usualShaftBasisFits();

// The offered zone whose deviations are these (within 0.01 um): H and h first, then the usual
// zones, then the other holes and shafts; none when no zone has them.
std::optional<std::string> zoneOf(double upper, double lower, double nominal);

}  // namespace fits
