// General tolerances of ISO 2768-1:1989 "General tolerances - Part 1: Tolerances for linear and
// angular dimensions without individual tolerance indications", Table 1 (linear sizes) and
// Table 3 (angular sizes); the same values are in DIN ISO 2768-1. The angle tolerance grades AT1
// to AT12 are those of ISO 1947:1973 "System of cone tolerances for conical workpieces from C = 1:3
// to 1:500 and lengths from 6 to 630 mm", Table 2 (AT-alpha in microradians by cone length).
#include <cctype>
#include <cmath>

#include "fits/general.h"

namespace fits {

namespace {

constexpr double kNo = -1;

int classIndex(std::string_view c) {
  if (c.size() != 1) return -1;
  switch (std::tolower(static_cast<unsigned char>(c[0]))) {
    case 'f': return 0;
    case 'm': return 1;
    case 'c': return 2;
    case 'v': return 3;
    default: return -1;
  }
}

// ISO 2768-1 Table 1: permissible deviations (mm) for linear sizes, basic size ranges
// 0.5-3, 3-6, 6-30, 30-120, 120-400, 400-1000, 1000-2000, 2000-4000 (over .. up to and including).
const double kLinearUpTo[8] = {3, 6, 30, 120, 400, 1000, 2000, 4000};
const double kLinear[4][8] = {
    /* f fine   */ {0.05, 0.05, 0.1, 0.15, 0.2, 0.3, 0.5, kNo},
    /* m medium */ {0.1, 0.1, 0.2, 0.3, 0.5, 0.8, 1.2, 2},
    /* c coarse */ {0.2, 0.3, 0.5, 0.8, 1.2, 2, 3, 4},
    /* v very c.*/ {kNo, 0.5, 1, 1.5, 2.5, 4, 6, 8},
};

// ISO 2768-1 Table 3: permissible deviations of angles (minutes of arc) by the length of the
// shorter side: up to 10, 10-50, 50-120, 120-400, over 400 mm.
const double kAngularUpTo[4] = {10, 50, 120, 400};
const double kAngularMinutes[4][5] = {
    /* f */ {60, 30, 20, 10, 5},
    /* m */ {60, 30, 20, 10, 5},
    /* c */ {90, 60, 30, 15, 10},
    /* v */ {180, 120, 60, 30, 20},
};

// ISO 1947 Table 2: AT-alpha (microradians) of AT1..AT12 by cone length, ranges over 6 up to 10,
// 10-16, 16-25, 25-40, 40-63, 63-100, 100-160, 160-250, 250-400, 400-630 mm.
const double kConeUpTo[10] = {10, 16, 25, 40, 63, 100, 160, 250, 400, 630};
const double kATalpha[12][10] = {
    /* AT1  */ {50, 40, 31.5, 25, 20, 16, 12.5, 10, 8, 6.3},
    /* AT2  */ {80, 63, 50, 40, 31.5, 25, 20, 16, 12.5, 10},
    /* AT3  */ {125, 100, 80, 63, 50, 40, 31.5, 25, 20, 16},
    /* AT4  */ {200, 160, 125, 100, 80, 63, 50, 40, 31.5, 25},
    /* AT5  */ {315, 250, 200, 160, 125, 100, 80, 63, 50, 40},
    /* AT6  */ {500, 400, 315, 250, 200, 160, 125, 100, 80, 63},
    /* AT7  */ {800, 630, 500, 400, 315, 250, 200, 160, 125, 100},
    /* AT8  */ {1250, 1000, 800, 630, 500, 400, 315, 250, 200, 160},
    /* AT9  */ {2000, 1600, 1250, 1000, 800, 630, 500, 400, 315, 250},
    /* AT10 */ {3150, 2500, 2000, 1600, 1250, 1000, 800, 630, 500, 400},
    /* AT11 */ {5000, 4000, 3150, 2500, 2000, 1600, 1250, 1000, 800, 630},
    /* AT12 */ {8000, 6300, 5000, 4000, 3150, 2500, 2000, 1600, 1250, 1000},
};

constexpr double kPi = 3.14159265358979323846;

}  // namespace

std::optional<double> generalLinear(std::string_view tolClass, double nominal) {
  const int c = classIndex(tolClass);
  if (c < 0 || !std::isfinite(nominal) || nominal < 0.5) return std::nullopt;
  for (int i = 0; i < 8; ++i)
    if (nominal <= kLinearUpTo[i]) return kLinear[c][i] == kNo ? std::nullopt : std::optional<double>(kLinear[c][i]);
  return std::nullopt;
}

std::optional<double> generalAngular(std::string_view tolClass, double shorterSide) {
  const int c = classIndex(tolClass);
  if (c < 0 || !std::isfinite(shorterSide) || shorterSide <= 0) return std::nullopt;
  int i = 0;
  while (i < 4 && shorterSide > kAngularUpTo[i]) ++i;
  return kAngularMinutes[c][i] / 60.0;
}

std::vector<std::string> angularGrades() {
  std::vector<std::string> out;
  for (int g = 1; g <= 12; ++g) out.push_back("AT" + std::to_string(g));
  return out;
}

std::optional<double> angularTolerance(std::string_view grade, double length) {
  int g = 0;
  for (const auto& name : angularGrades()) {
    ++g;
    if (name != grade) continue;
    if (!std::isfinite(length) || length <= 6) return std::nullopt;
    for (int i = 0; i < 10; ++i)
      if (length <= kConeUpTo[i]) return kATalpha[g - 1][i] * 1e-6 * 180.0 / kPi;
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace fits
