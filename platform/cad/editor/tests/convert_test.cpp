// Conversions: numbers and angles to text and back in every unit, wildcard patterns, polar
// points, angles and line intersections.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "cad/convert.h"
#include "cad/geometry.h"

namespace {

using cad::kPi;

TEST(RealToString, UnitsAndPrecisions) {
  struct Row {
    double value;
    int unit, prec, dimzin;
    const char* text;
  } rows[] = {
      /* 0*/ {3.14159, 2, 4, 0, "3.1416"},
      /* 1*/ {3.14159, 2, 0, 0, "3"},
      /* 2*/ {-0.00001, 2, 2, 0, "0.00"},          // no negative zero
      /* 3*/ {2.5, 2, 4, 8, "2.5"},                // trailing zeros suppressed
      /* 4*/ {0.5, 2, 2, 4, ".50"},                // leading zero suppressed
      /* 5*/ {3.0, 2, 3, 8, "3"},
      /* 6*/ {15, 1, 4, 0, "1.5000E+01"},
      /* 7*/ {0.000123, 1, 2, 0, "1.23E-04"},
      /* 8*/ {15.5, 3, 2, 0, "1'-3.50\""},         // engineering: feet and decimal inches
      /* 9*/ {15.5, 4, 4, 0, "1'-3 1/2\""},        // architectural
      /*10*/ {3.75, 4, 4, 0, "3 3/4\""},
      /*11*/ {24, 4, 4, 0, "2'-0\""},
      /*12*/ {15.5, 5, 4, 0, "15 1/2"},            // fractional
      /*13*/ {0.5, 5, 4, 0, "1/2"},
      /*14*/ {2.999, 5, 2, 0, "3"},                // rounds to the denominator
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    // Names the row in a failure message; the numbers in the table's comments match this index, so
    // keep them in step when inserting rows.
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_EQ(cad::realToString(rows[i].value, rows[i].unit, rows[i].prec, rows[i].dimzin), rows[i].text);
  }
}

// Input is in radians whatever the unit; the unit only picks the form of the text. Row 2 wraps -90
// to 270. Row 3 shows that wrapping before rounding is not enough: the angle is just under 360
// degrees, rounds to 360.00 at two places, and must still read 0.00.
TEST(AngleToString, UnitsAndPrecisions) {
  struct Row {
    double radians;
    int unit, prec;
    const char* text;
  } rows[] = {
      /*0*/ {kPi / 4, 0, 0, "45"},
      /*1*/ {kPi / 4, 0, 2, "45.00"},
      /*2*/ {-kPi / 2, 0, 0, "270"},                     // normalised into 0..360
      /*3*/ {2 * kPi - 1e-12, 0, 2, "0.00"},
      /*4*/ {(45 + 30.0 / 60 + 15.0 / 3600) * kPi / 180, 1, 4, "45d30'15\""},
      /*5*/ {(45.5) * kPi / 180, 1, 2, "45d30'"},
      /*6*/ {kPi / 2, 2, 1, "100.0g"},
      /*7*/ {1.0, 3, 3, "1.000r"},
      /*8*/ {kPi / 4, 4, 0, "N 45d E"},
      /*9*/ {kPi / 2, 4, 0, "N"},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_EQ(cad::angleToString(rows[i].radians, rows[i].unit, rows[i].prec), rows[i].text);
  }
}

// The whole text has to be a number: "1.5.5" is refused although it begins with one, and so are
// "inf" and "0x10", which the C library's strtod would take. A leading minus covers feet and
// inches together, so row 9 gives -(12 + 6) = -18 and not -12 + 6 = -6.
TEST(StringToDistance, AcceptedAndRefused) {
  struct Row {
    const char* text;
    int unit;
    bool ok;
    double value;
  } rows[] = {
      /* 0*/ {"12.5", 2, true, 12.5},
      /* 1*/ {"-3", 2, true, -3},
      /* 2*/ {"1.5E+01", 2, true, 15},          // scientific in any unit
      /* 3*/ {"1.5e1", 1, true, 15},
      /* 4*/ {"1/2", 2, true, 0.5},
      /* 5*/ {"15 1/2", 5, true, 15.5},
      /* 6*/ {"1'-3 1/2\"", 4, true, 15.5},
      /* 7*/ {"1'3.5\"", 3, true, 15.5},
      /* 8*/ {"2'", 4, true, 24},
      /* 9*/ {"-1'-6\"", 4, true, -18},
      /*10*/ {"1'-6\"", 2, false, 0},           // feet only in engineering/architectural
      /*11*/ {"abc", 2, false, 0},
      /*12*/ {"", 2, false, 0},
      /*13*/ {"1.5.5", 2, false, 0},
      /*14*/ {"inf", 2, false, 0},
      /*15*/ {"0x10", 2, false, 0},
      /*16*/ {"1/0", 2, false, 0},
      /*17*/ {"  7  ", 2, true, 7},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    // No row expects -999, so a call that reports success without storing a result fails the value
    // check.
    double v = -999;
    EXPECT_EQ(cad::stringToDistance(rows[i].text, rows[i].unit, v), rows[i].ok);
    // For refused text only the return value is checked; what is left in v is not part of the
    // contract tested here.
    if (rows[i].ok) {
      EXPECT_DOUBLE_EQ(v, rows[i].value);
    }
  }
}

// Expected values are in degrees, while the function delivers radians. Row 2 adds up as 45 + 30/60
// + 36/3600 = 45.51. Bearings start at north or south and turn towards east or west: S30dW starts
// at 270 and goes back 30 to 240.
TEST(StringToAngle, AcceptedAndRefused) {
  struct Row {
    const char* text;
    int unit;
    bool ok;
    double degrees;
  } rows[] = {
      /*0*/ {"90", 0, true, 90},
      /*1*/ {"45d30'", 1, true, 45.5},
      /*2*/ {"45d30'36\"", 0, true, 45.51},
      /*3*/ {"100", 2, true, 90},           // grads
      /*4*/ {"1.5707963267948966", 3, true, 90},
      /*5*/ {"100g", 0, true, 90},          // explicit grads in any unit
      /*6*/ {"0.5r", 0, true, 0.5 * 180 / kPi},
      /*7*/ {"N45dE", 4, true, 45},
      /*8*/ {"S30dW", 4, true, 240},
      /*9*/ {"W", 4, true, 180},
      /*10*/ {"x", 0, false, 0},
      /*11*/ {"45d-3'", 1, false, 0},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    double r = -1;
    EXPECT_EQ(cad::stringToAngle(rows[i].text, rows[i].unit, r), rows[i].ok);
    if (rows[i].ok) {
      // Compared with a tolerance because converting to radians and back can lose the last digits.
      EXPECT_NEAR(r * 180 / kPi, rows[i].degrees, 1e-9);
    }
  }
}

// Row 21 needs backtracking: with an empty star, "AB?" takes "ABC" and leaves "ABD" over, so the
// star has to grow to "ABC" before "AB?" can end the text. In row 26 the star takes "XA", the set
// takes "B", and the second bracket matches itself.
TEST(WcMatch, HostPatterns) {
  struct Row {
    const char* text;
    const char* pattern;
    bool match;
  } rows[] = {
      /* 0*/ {"_ZLQ12", "_ZLQ*", true},
      /* 1*/ {"$_ZLQ1", "_ZLQ*", false},
      /* 2*/ {"LAYER", "*YER", true},
      /* 3*/ {"A1", "@#", true},
      /* 4*/ {"AB", "@#", false},
      /* 5*/ {"A-1", "A.1", true},             // "." a character that is no letter or digit
      /* 6*/ {"AX1", "A.1", false},
      /* 7*/ {"ABC", "A?C", true},
      /* 8*/ {"LINE", "ARC,LINE", true},        // alternatives
      /* 9*/ {"ARCS", "ARC,LINE", false},
      /*10*/ {"TEXT", "~LINE", true},           // negation
      /*11*/ {"LINE", "~LINE", false},
      /*12*/ {"B", "[ABC]", true},
      /*13*/ {"D", "[A-C]", false},
      /*14*/ {"D", "[~A-C]", true},
      /*15*/ {"A*B", "A`*B", true},             // escaped wildcard
      /*16*/ {"AXB", "A`*B", false},
      /*17*/ {"a,b", "a`,b", true},
      /*18*/ {"line", "LINE", false},           // with case
      /*19*/ {"", "*", true},
      /*20*/ {"x", "", false},
      /*21*/ {"ABCABD", "*AB?", true},         // the star takes more than its first try
      /*22*/ {"ABABC", "*AB", false},
      /*23*/ {"AXBYC", "*B*C", true},
      /*24*/ {"A1B", "*#*@", true},
      /*25*/ {"A1", "*#*@", false},
      /*26*/ {"XAB]", "*[AB]]", true},         // a set, then a plain "]"
      /*27*/ {"ARC", "~*IN*", true},
      /*28*/ {"LINE", "~*IN*", false},
      /*29*/ {"A*B*C", "*`**C", true},
      /*30*/ {"ab", "**", true},
      /*31*/ {",", "[],a]", true},            // a "]" first in a set is one of its characters
      /*32*/ {"]", "[],a]", true},
      /*33*/ {"b", "[],a]", false},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    // Anything other than RTNORM counts as no match.
    EXPECT_EQ(acutWcMatch(rows[i].text, rows[i].pattern) == RTNORM, rows[i].match);
  }
  // With true as third argument case is ignored: the same pair fails in row 18.
  EXPECT_TRUE(cad::wcMatch("line", "LINE", true));
}

// Many stars over a long text: answered in time linear in text times pattern, where trying every
// split of the text among the stars would not end.
TEST(WcMatch, ManyStarsOverALongText) {
  const std::string hundred(100, 'A');
  std::string stars;
  for (int k = 0; k < 11; ++k) stars += "*A";
  const auto start = std::chrono::steady_clock::now();
  // The text has no B, so a matcher that backtracks over every star would go through all ways to
  // place eleven A's among a hundred, about 1.4e14, before it could say no.
  EXPECT_FALSE(cad::wcMatch(hundred, stars + "*B", true));
  EXPECT_TRUE(cad::wcMatch(hundred + "B", stars + "*B", true));
  // Negation turns the failed match above into a success, so it needs the same full search.
  EXPECT_TRUE(cad::wcMatch(hundred, "~" + stars + "*B", true));
  const std::string long_(20000, 'a');
  std::string many;
  for (int k = 0; k < 200; ++k) many += "*[a-c]";
  // The comma makes two alternatives and both must fail: the first wants a digit, the second a
  // final character that is neither letter nor digit, and the text is all "a".
  EXPECT_FALSE(cad::wcMatch(long_, many + "*#,?" + many + ".", true));
  EXPECT_TRUE(cad::wcMatch(long_ + "7", many + "*#", true));
  // One limit covers all five matches. Text times pattern for the longest is about 20000 x 2405,
  // or 48 million steps.
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);
}

TEST(Geometry, PolarAngleDistance) {
  ads_point p = {1, 2, 3}, r;
  // Along pi/2 only y moves: 2 + 5 = 7. The z of the base point is carried over unchanged.
  acutPolar(p, kPi / 2, 5, r);
  EXPECT_NEAR(r[0], 1, 1e-12);
  EXPECT_NEAR(r[1], 7, 1e-12);
  EXPECT_EQ(r[2], 3);
  ads_point a = {0, 0, 0}, b = {-1, -1, 0};
  // The direction from a to b is (-1,-1), for which atan2 gives -3pi/4; a full turn has to be
  // added.
  EXPECT_NEAR(acutAngle(a, b), 5 * kPi / 4, 1e-12);  // 0..2pi, never negative
  ads_point c = {3, 4, 12};
  // The distance counts z: sqrt(9 + 16 + 144) = 13, where the plan distance would be 5.
  EXPECT_DOUBLE_EQ(acutDistance(a, c), 13);
}

TEST(Geometry, Intersections) {
  // The second line stops at y = -1, one unit short of the first, so the two meet only when
  // extended. The fifth argument of acdbInters decides: 0 extends both, 1 keeps to the segments.
  ads_point a1 = {0, 0, 0}, a2 = {10, 0, 0}, b1 = {5, -5, 0}, b2 = {5, -1, 0}, r;
  EXPECT_EQ(acdbInters(a1, a2, b1, b2, 0, r), RTNORM);  // infinite lines meet at 5,0
  EXPECT_NEAR(r[0], 5, 1e-12);
  EXPECT_NEAR(r[1], 0, 1e-12);
  EXPECT_EQ(acdbInters(a1, a2, b1, b2, 1, r), RTNONE);  // the segments do not
  ads_point p1 = {0, 1, 0}, p2 = {10, 1, 0};
  EXPECT_EQ(acdbInters(a1, a2, p1, p2, 0, r), RTNONE);  // parallel
  // Seen from above these cross at 5,0, but they lie one unit apart in z, so a test in plan alone
  // would wrongly report a point.
  ads_point s1 = {5, -5, 1}, s2 = {5, 5, 1};
  EXPECT_EQ(acdbInters(a1, a2, s1, s2, 0, r), RTNONE);  // skew in 3D
}

}  // namespace

// Text that is no number gives NotNumber without a reason; a number outside the range gives
// Refused with a sentence for the user. Values a double cannot hold belong to the second kind:
// -1e400 is out of range, and 1e-400 is refused and not turned into 0. Limits are inclusive at
// 1e10, while positive() excludes 0 and nonNegative() admits it. Angles are typed in degrees here
// and returned in radians.
TEST(ReadNumber, KindsRangesAndReasons) {
  struct Row {
    const char* text;
    cad::NumberKind kind;
    cad::NumberRange range;
    cad::NumberRead read;
    double value;
    const char* reason;
  } rows[] = {
      /* 0*/ {"2.5", cad::NumberKind::Distance, {}, cad::NumberRead::Value, 2.5, ""},
      /* 1*/ {"2,5", cad::NumberKind::Distance, {}, cad::NumberRead::NotNumber, 0, ""},
      /* 2*/ {"1,000", cad::NumberKind::Real, {}, cad::NumberRead::NotNumber, 0, ""},
      /* 3*/ {"nan", cad::NumberKind::Real, {}, cad::NumberRead::NotNumber, 0, ""},
      /* 4*/ {"1e300", cad::NumberKind::Distance, {}, cad::NumberRead::Refused, 0,
              "The value must lie between -1e+10 and 1e+10."},
      /* 5*/ {"-1e400", cad::NumberKind::Real, {}, cad::NumberRead::Refused, 0,
              "The value must lie between -1e+10 and 1e+10."},
      /* 6*/ {"1e10", cad::NumberKind::Real, {}, cad::NumberRead::Value, 1e10, ""},  // the reach itself
      /* 7*/ {"-5", cad::NumberKind::Distance, cad::NumberRange::positive(), cad::NumberRead::Refused, 0,
              "The value must be greater than 0 and at most 1e+10."},
      /* 8*/ {"0", cad::NumberKind::Distance, cad::NumberRange::positive(), cad::NumberRead::Refused, 0,
              "The value must be greater than 0 and at most 1e+10."},
      /* 9*/ {"0", cad::NumberKind::Distance, cad::NumberRange::nonNegative(), cad::NumberRead::Value, 0, ""},
      /*10*/ {"90", cad::NumberKind::Angle, {}, cad::NumberRead::Value, kPi / 2, ""},
      /*11*/ {"1e300", cad::NumberKind::Angle, {}, cad::NumberRead::Refused, 0,
              "The value must lie between -1e+10 and 1e+10."},
      /*12*/ {"1e-400", cad::NumberKind::Distance, {}, cad::NumberRead::Refused, 0,
              "The value must be 0 or at least 2.22507e-308 in size."},
      /*13*/ {"1e309", cad::NumberKind::Distance, cad::NumberRange::positive(), cad::NumberRead::Refused, 0,
              "The value must be greater than 0 and at most 1e+10."},
      /*14*/ {"1e-300", cad::NumberKind::Real, {}, cad::NumberRead::Value, 1e-300, ""},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    double value = 0;
    std::string reason;
    EXPECT_EQ(cad::readNumber(rows[i].text, rows[i].kind, rows[i].range, value, reason), rows[i].read);
    // Checked on every row, so an accepted or unreadable text must leave the reason empty.
    EXPECT_EQ(reason, rows[i].reason);
    if (rows[i].read == cad::NumberRead::Value) EXPECT_NEAR(value, rows[i].value, 1e-12);
  }
  // Decimal-comma forms, and what is not one.
  for (const char* text : {"2,5", "-0,05", "1,000", "+3,0"}) EXPECT_TRUE(cad::isDecimalCommaForm(text)) << text;
  // The form is an optional sign, digits, one comma and digits. "1,000" therefore counts as one,
  // although it could also be meant as a thousand; a point, a second comma or a missing side rules
  // the text out.
  for (const char* text : {"2.5,5", "2,5,0", ",5", "5,", "a,b", "2.5"}) EXPECT_FALSE(cad::isDecimalCommaForm(text)) << text;
}
