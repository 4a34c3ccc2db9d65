// General tolerances (ISO 2768-1 Tables 1 and 3) and the angle tolerance grades of cones
// (ISO 1947) against their published values, with the range boundaries and the sizes outside.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "fits/general.h"

namespace {

// Each test walks a table of class or grade, size and expected tolerance, and a row holding this
// marker expects an empty optional instead. Real tolerances are positive, so -1 cannot be mistaken
// for one. The model answers in millimetres or degrees, and the angle tests convert to the unit
// their table is written in before comparing.
constexpr double kNone = -1;

// A boundary size belongs to the lower range: "m" gives 0.1 at 6 mm but 0.2 at 6.01. The class may
// be upper case, yet must be a single known letter, and a NAN size has no value.
TEST(GeneralTolerances, LinearSizes) {
  struct Row {
    const char* cls;
    double size, t;   // t in mm, kNone: no value
  } rows[] = {
      {"m", 25, 0.2},   {"m", 6, 0.1},    {"m", 6.01, 0.2}, {"m", 30, 0.2},    {"m", 30.5, 0.3},
      {"f", 0.5, 0.05}, {"f", 3000, kNone}, {"v", 2, kNone}, {"v", 4, 0.5},    {"c", 4000, 4},
      {"c", 4000.1, kNone}, {"m", 0.4, kNone}, {"M", 120, 0.3}, {"f", 400, 0.2}, {"v", 1000, 4},
      {"x", 25, kNone}, {"", 25, kNone},   {"mm", 25, kNone}, {"m", NAN, kNone},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.cls) + " " + std::to_string(row.size));
    auto t = fits::generalLinear(row.cls, row.size);
    if (row.t == kNone) {
      EXPECT_FALSE(t.has_value());
    } else {
      ASSERT_TRUE(t.has_value());
      EXPECT_DOUBLE_EQ(*t, row.t);
    }
  }
}

// The last range is open upwards, so 1e6 mm still has a value, while a side of zero or less has
// none.
TEST(GeneralTolerances, AnglesByTheirShorterSide) {
  struct Row {
    const char* cls;
    double side, minutes;
  } rows[] = {
      {"m", 10, 60},  {"m", 10.1, 30}, {"f", 50, 30},  {"f", 120, 20}, {"m", 400, 10}, {"m", 401, 5},
      {"c", 5, 90},   {"c", 500, 10},  {"v", 5, 180},  {"v", 100, 60}, {"v", 1e6, 20}, {"c", 0, kNone},
      {"f", -3, kNone}, {"k", 5, kNone},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.cls) + " " + std::to_string(row.side));
    auto t = fits::generalAngular(row.cls, row.side);
    if (row.minutes == kNone) {
      EXPECT_FALSE(t.has_value());
    } else {
      ASSERT_TRUE(t.has_value());
      // Degrees to minutes: 0.5 becomes 30. The product may be off in its last bits, hence the
      // small margin.
      EXPECT_NEAR(*t * 60, row.minutes, 1e-9);
    }
  }
}

TEST(AngleGrades, ByConeLength) {
  // One degree is about 17453.3 microradians.
  const double toMicroradians = 3.14159265358979323846 / 180.0 * 1e6;
  struct Row {
    const char* grade;
    double length, microradians;
  } rows[] = {
      {"AT1", 8, 50},   {"AT1", 630, 6.3}, {"AT6", 50, 200}, {"AT6", 40, 250}, {"AT7", 100, 250},
      {"AT12", 10, 8000}, {"AT12", 10.5, 6300}, {"AT9", 300, 315}, {"AT6", 6, kNone}, {"AT6", 631, kNone},
      {"AT13", 50, kNone}, {"AT0", 50, kNone}, {"at6", 50, kNone},
  };
  // Here the case matters: "at6" is refused, though the linear classes accept "M". Boundaries
  // again fall to the lower range, with 250 at 40 mm and 200 at 50 mm for AT6.
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.grade) + " " + std::to_string(row.length));
    auto t = fits::angularTolerance(row.grade, row.length);
    if (row.microradians == kNone) {
      EXPECT_FALSE(t.has_value());
    } else {
      ASSERT_TRUE(t.has_value());
      EXPECT_NEAR(*t * toMicroradians, row.microradians, 1e-9);
    }
  }
  // AT1 to AT12, matching the refusal of AT0 and AT13 above.
  EXPECT_EQ(fits::angularGrades().size(), 12u);
}

}  // namespace
