// The ISO system of limits and fits against the values published in the tables of zones (ISO
// 286-2): zones of every letter at several sizes, range boundaries, the ends of the size range,
// the standard tolerances against the standard's own formulas, symbols refused, and the zone
// found back from its deviations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "fits/iso286.h"

namespace {

using fits::deviations;

struct ZoneRow {
  const char* symbol;
  double size;
  double upper, lower;   // um
};

// Published deviations (ISO 286-2 tables of zones; the fit examples of ISO 286-1).
const ZoneRow kKnown[] = {
    // 18-30 mm: the examples of the standard
    {"H7", 25, 21, 0},        {"g6", 25, -7, -20},      {"h6", 25, 0, -13},       {"f7", 25, -20, -41},
    {"H8", 25, 33, 0},        {"k6", 25, 15, 2},        {"n6", 25, 28, 15},       {"p6", 25, 35, 22},
    {"s6", 25, 48, 35},       {"u6", 20, 54, 41},       {"u6", 25, 61, 48},       {"t6", 25, 54, 41},
    {"js6", 25, 6.5, -6.5},   {"JS7", 25, 10.5, -10.5}, {"j6", 25, 9, -4},        {"J7", 25, 12, -9},
    {"K6", 25, 2, -11},       {"K7", 25, 6, -15},       {"M7", 25, 0, -21},       {"N7", 25, -7, -28},
    {"N9", 25, 0, -52},       {"P7", 25, -14, -35},     {"P9", 25, -22, -74},     {"S7", 25, -27, -48},
    {"U7", 25, -40, -61},     {"G7", 25, 28, 7},        {"F8", 25, 53, 20},       {"E9", 25, 92, 40},
    {"D10", 25, 149, 65},     {"C11", 25, 240, 110},    {"c11", 25, -110, -240},  {"d9", 25, -65, -117},
    {"e8", 25, -40, -73},     {"b11", 30, -160, -290},
    // 30-50 mm
    {"H7", 40, 25, 0},        {"k6", 40, 18, 2},        {"m6", 50, 25, 9},        {"g6", 40, -9, -25},
    // other ranges, subdivided ones included
    {"H7", 1, 10, 0},         {"h9", 2, 0, -25},        {"N9", 2, -4, -29},       {"J6", 2, 2, -4},
    {"j8", 2, 8, -6},         {"H7", 3, 10, 0},         {"H7", 3.01, 12, 0},      {"k6", 10, 10, 1},
    {"a11", 100, -380, -600}, {"r6", 60, 60, 41},       {"r6", 70, 62, 43},       {"s6", 100, 93, 71},
    {"S7", 100, -58, -93},    {"H7", 120, 35, 0},       {"f7", 150, -43, -83},    {"M6", 300, -9, -41},
    {"H7", 500, 63, 0},       {"h9", 800, 0, -200},     {"f7", 800, -80, -160},   {"H7", 1000, 90, 0},
    {"H7", 1000.5, 105, 0},   {"v6", 15, 50, 39},       {"h14", 1.5, 0, -250},    {"H7", 3150, 210, 0},
    {"h6", 3150, 0, -135},    {"d10", 3150, -520, -1380},
    // the letters of fine mechanics (up to 10 mm) and the large interferences
    {"cd7", 5, -46, -58},     {"CD7", 5, 58, 46},       {"ef7", 5, -14, -26},     {"fg6", 5, -6, -14},
    {"v6", 20, 60, 47},       {"x6", 20, 67, 54},       {"x6", 25, 77, 64},       {"X7", 25, -56, -77},
    {"y6", 25, 88, 75},       {"z6", 25, 101, 88},      {"za6", 25, 131, 118},    {"zb7", 25, 181, 160},
    {"zc7", 25, 239, 218},    {"ZC7", 25, -210, -231},  {"e8", 2000, -240, -470}, {"EF7", 8, 33, 18},
};

TEST(Iso286, ZonesHaveThePublishedDeviations) {
  for (const auto& row : kKnown) {
    SCOPED_TRACE(std::string(row.symbol) + " at " + std::to_string(row.size));
    auto d = deviations(row.symbol, row.size);
    ASSERT_TRUE(d.has_value());
    EXPECT_DOUBLE_EQ(d->upper, row.upper);
    EXPECT_DOUBLE_EQ(d->lower, row.lower);
  }
}

TEST(Iso286, WhereTheStandardGivesNoValueThereIsNone) {
  const ZoneRow rows[] = {
      {"a11", 1, 0, 0},  {"A11", 0.5, 0, 0}, {"h14", 1, 0, 0},    {"cd7", 12, 0, 0},  {"t6", 24, 0, 0},
      {"v6", 14, 0, 0},  {"y7", 18, 0, 0},   {"x7", 501, 0, 0},   {"j6", 501, 0, 0},  {"j9", 25, 0, 0},
      {"J9", 25, 0, 0},  {"N9", 600, 0, 0},  {"H7", 0, 0, 0},     {"H7", -1, 0, 0},   {"H7", 3150.01, 0, 0},
      {"H7", NAN, 0, 0}, {"H7", INFINITY, 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.symbol) + " at " + std::to_string(row.size));
    EXPECT_FALSE(deviations(row.symbol, row.size).has_value());
  }
}

// A size on a range boundary belongs to the lower range (IT7 differs in every main range).
TEST(Iso286, BoundarySizesBelongToTheLowerRange) {
  const double bounds[] = {3, 6, 10, 18, 30, 50, 80, 120, 180, 250, 315, 400, 500, 630, 800, 1000, 1250, 1600, 2000, 2500};
  for (double b : bounds) {
    SCOPED_TRACE(b);
    EXPECT_EQ(fits::standardTolerance(7, b), fits::standardTolerance(7, b - 0.5));
    EXPECT_NE(fits::standardTolerance(7, b), fits::standardTolerance(7, b + 0.001));
  }
}

TEST(Iso286, StandardTolerances) {
  struct Row {
    const char* grade;
    double size;
    double um;   // 0: none
  } rows[] = {
      {"6", 25, 13},     {"IT7", 25, 21},  {"01", 1, 0.3},   {"0", 500, 6},      {"01", 500.5, 0},
      {"1", 3150, 26},   {"18", 3150, 33000}, {"14", 1, 0},  {"14", 1.001, 250}, {"11", 50, 160},
      {"5", 3150.5, 0},  {"19", 25, 0},    {"07", 25, 0},    {"", 25, 0},        {"IT", 25, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.grade) + " at " + std::to_string(row.size));
    auto g = fits::parseGrade(row.grade);
    auto it = g ? fits::standardTolerance(*g, row.size) : std::nullopt;
    if (row.um == 0) {
      EXPECT_FALSE(it.has_value());
    } else {
      ASSERT_TRUE(it.has_value());
      EXPECT_DOUBLE_EQ(*it, row.um);
    }
  }
}

// The printed grades IT5..IT18 agree with the standard's formulas within its rounding:
// IT = k * i, i = 0.45 D^(1/3) + 0.001 D up to 500 mm, I = 0.004 D + 2.1 above (D the geometric
// mean of the range). The first range (up to 3 mm) is set apart by the standard.
TEST(Iso286, GradesFollowTheStandardFormulas) {
  const double factor[] = {7, 10, 16, 25, 40, 64, 100, 160, 250, 400, 640, 1000, 1600, 2500};
  const double ranges[] = {3, 6, 10, 18, 30, 50, 80, 120, 180, 250, 315, 400, 500, 630, 800, 1000, 1250, 1600, 2000, 2500, 3150};
  for (int r = 1; r < 21; ++r) {
    const double d = std::sqrt(ranges[r - 1] * ranges[r]);
    const double unit = ranges[r] <= 500 ? 0.45 * std::cbrt(d) + 0.001 * d : 0.004 * d + 2.1;
    for (int g = 5; g <= 18; ++g) {
      SCOPED_TRACE("IT" + std::to_string(g) + " up to " + std::to_string(ranges[r]));
      const double formula = factor[g - 5] * unit;
      EXPECT_NEAR(*fits::standardTolerance(g, ranges[r]), formula, 0.1 * formula);
    }
  }
}

// Holes P..ZC of grades above 7 and A..H mirror the shafts of their letter; the delta of grades up
// to 7 makes P..ZC holes less tight by IT(n) - IT(n-1) between 3 and 500 mm.
TEST(Iso286, HolesMirrorShaftsButForTheDelta) {
  const char* letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "p", "r", "s", "u", "x", "z", "za", "zb", "zc"};
  for (double size : {2.0, 5.0, 25.0, 45.0, 110.0, 300.0, 480.0}) {
    for (const char* l : letters) {
      std::string hole = l;
      for (char& c : hole) c = static_cast<char>(std::toupper(c));
      SCOPED_TRACE(hole + " at " + std::to_string(size));
      auto s9 = deviations(std::string(l) + "9", size), h9 = deviations(hole + "9", size);
      ASSERT_EQ(s9.has_value(), h9.has_value());
      if (!s9) continue;
      EXPECT_DOUBLE_EQ(h9->upper, -s9->lower);
      EXPECT_DOUBLE_EQ(h9->lower, -s9->upper);
      if (std::string(l) >= "p") {
        auto s7 = deviations(std::string(l) + "7", size), h7 = deviations(hole + "7", size);
        if (!s7) continue;
        const double delta = size <= 3 ? 0 : *fits::standardTolerance(7, size) - *fits::standardTolerance(6, size);
        EXPECT_DOUBLE_EQ(h7->upper, -s7->lower + delta);
      }
    }
  }
}

TEST(Iso286, SymbolsAreLettersOfOneCaseAndAGrade) {
  const char* refused[] = {"", " ", "H", "7", "H0", "H19", "h07", "Hg6", "hH6", "Js7", "I7", "W7", "zd7",
                           "H7/g6", "H 7", "H7x", "H-7", "HH7", "h01"};
  for (const char* s : refused) EXPECT_FALSE(fits::parseZone(s).has_value()) << '"' << s << '"';
  for (const char* s : {"H7", " g6 ", "ZC11", "js6", "JS18", "cd5"}) EXPECT_TRUE(fits::parseZone(s).has_value()) << s;
  EXPECT_EQ(fits::parseZone(" zc11  ")->symbol(), "zc11");
}

TEST(Iso286, OfferedZonesExistAndFitFourCharacters) {
  for (double size : {0.5, 1.0, 3.0, 25.0, 250.0, 501.0, 3150.0}) {
    for (bool holes : {true, false}) {
      SCOPED_TRACE(std::to_string(size) + (holes ? " holes" : " shafts"));
      auto zones = fits::offeredZones(holes, size);
      EXPECT_FALSE(zones.empty());
      for (const auto& z : zones) {
        EXPECT_LE(z.size(), 4u) << z;
        EXPECT_TRUE(deviations(z, size).has_value()) << z;
        EXPECT_EQ(fits::parseZone(z)->hole(), holes) << z;
      }
    }
  }
  auto at25 = fits::offeredZones(false, 25);
  EXPECT_NE(std::find(at25.begin(), at25.end(), "t6"), at25.end());
  auto at20 = fits::offeredZones(false, 20);
  EXPECT_EQ(std::find(at20.begin(), at20.end(), "t6"), at20.end());
  EXPECT_TRUE(fits::offeredZones(true, 0).empty());
  EXPECT_TRUE(fits::offeredZones(true, 3151).empty());
  // Every usual zone and both parts of every usual fit are offered at 25 mm.
  auto holes25 = fits::offeredZones(true, 25);
  for (const auto& z : fits::usualZones())
    EXPECT_TRUE(std::find(holes25.begin(), holes25.end(), z) != holes25.end() ||
                std::find(at25.begin(), at25.end(), z) != at25.end())
        << z;
}

TEST(Iso286, TheZoneOfItsDeviationsIsFoundBack) {
  EXPECT_EQ(fits::zoneOf(21, 0, 25), "H7");
  EXPECT_EQ(fits::zoneOf(-7, -20, 25), "g6");
  EXPECT_EQ(fits::zoneOf(18, 2, 40), "k6");
  EXPECT_EQ(fits::zoneOf(0, -6, 2), "h6");   // also K6 at 2 mm: the base zone comes first
  EXPECT_FALSE(fits::zoneOf(21, 1, 25).has_value());
  EXPECT_FALSE(fits::zoneOf(21, 0, 0).has_value());
  EXPECT_FALSE(fits::zoneOf(NAN, 0, 25).has_value());
  for (double size : {1.0, 3.0, 10.0, 25.0, 30.0, 100.0, 300.0, 500.0, 800.0, 3150.0})
    for (bool holes : {true, false})
      for (const auto& z : fits::offeredZones(holes, size)) {
        auto d = deviations(z, size);
        auto found = fits::zoneOf(d->upper, d->lower, size);
        ASSERT_TRUE(found.has_value()) << z << " at " << size;
        auto back = deviations(*found, size);
        EXPECT_DOUBLE_EQ(back->upper, d->upper) << z << " -> " << *found << " at " << size;
        EXPECT_DOUBLE_EQ(back->lower, d->lower) << z << " -> " << *found << " at " << size;
      }
}

}  // namespace
