// The tables of the ISO system of limits and fits as the standard prints them (iso286_tables.cpp).
#pragma once

#include <string_view>
#include <vector>

namespace fits::tables {

// "no value" in a table cell
inline constexpr double kNone = 1e300;

// Upper limits (mm) of the 21 main nominal size ranges; the first starts above 0.
extern const double kMainRanges[21];

// Standard tolerances (um) per main range: IT01 and IT0 (13 ranges up to 500 mm) and IT1..IT18.
extern const double kIT01[13];
extern const double kIT0[13];
extern const double kIT[18][21];

// A fundamental deviation by nominal size: value (um) for sizes up to `upTo` (mm) and above the
// previous step's limit; sizes above the last step have no value.
struct Step {
  double upTo;
  double value;
};
struct LetterSteps {
  std::string_view letters;
  std::vector<Step> steps;
};

// Shafts: es of a..h, ei of k (grades 4 to 7) and m..zc.
extern const std::vector<LetterSteps> kShaftDeviations;
// Shafts j: ei of j5 and j6, j7, j8. Holes J: ES of J6, J7, J8.
extern const std::vector<Step> kShaftJ56, kShaftJ7, kShaftJ8;
extern const std::vector<Step> kHoleJ6, kHoleJ7, kHoleJ8;

}  // namespace fits::tables
