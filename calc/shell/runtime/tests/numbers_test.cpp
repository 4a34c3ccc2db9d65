// Conversion and rounding rules: Int, CInt/CLng, Round, text conversions, division.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "vbrt/error.h"
#include "vbrt/numbers.h"

namespace {

using namespace vbrt;

// Runs f and reports the error number it raised (0 when none).
template <class F>
int ErrorOf(F f) {
  // Only Error is caught here, so an exception of another type leaves the helper and fails the
  // test. A table can use 0 in its error column for a row that must succeed.
  try {
    f();
  } catch (const Error& e) {
    return e.Number();
  }
  return 0;
}

// Int goes to the next lower whole number and Fix drops the fraction, so they differ only for
// negative fractions: -2.7 gives -3 and -2. EXPECT_EQ treats 0.0 and -0.0 as equal, so row 5 does
// not check the sign of the zero.
TEST(Numbers, IntRoundsDownFixTowardZero) {
  struct Row { double x, intv, fix; };
  const Row rows[] = {
      /* 1 */ {2.7, 2, 2},
      /* 2 */ {-2.7, -3, -2},
      /* 3 */ {-2.0, -2, -2},
      /* 4 */ {0.5, 0, 0},
      /* 5 */ {-0.5, -1, -0.0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.x);
    EXPECT_EQ(Int(r.x), r.intv);
    EXPECT_EQ(Fix(r.x), r.fix);
  }
}

// The range is checked after rounding: 32767.4 becomes 32767 and passes, while 32767.5 is a tie
// that goes to the even 32768 and overflows. A NaN counts as an overflow as well.
TEST(Numbers, CIntRoundsHalfToEvenAndChecksRange) {
  struct Row { double x; int expect; int error; };
  const Row rows[] = {
      /* 1 */ {0.5, 0, 0},
      /* 2 */ {1.5, 2, 0},
      /* 3 */ {2.5, 2, 0},
      /* 4 */ {-2.5, -2, 0},
      /* 5 */ {-3.5, -4, 0},
      /* 6 */ {2.5000001, 3, 0},
      /* 7 */ {32767.4, 32767, 0},
      /* 8 */ {32767.5, 0, kOverflow},   // rounds to 32768
      /* 9 */ {-32768.5, -32768, 0},     // tie to even stays in range
      /* 10 */ {-32769, 0, kOverflow},
      /* 11 */ {NAN, 0, kOverflow},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.x);
    int got = 0;
    EXPECT_EQ(ErrorOf([&] { got = CInt(r.x); }), r.error);
    // In rows that expect an error the expect column is only a filler, so the value is compared
    // for successful rows alone.
    if (!r.error) {
      EXPECT_EQ(got, r.expect);
    }
  }
  // CLng takes 32768, which CInt refuses. At the upper end 2147483646.5 ties down to the even
  // 2147483646, but 2147483647.5 ties up to 2147483648, one past the 32-bit limit.
  EXPECT_EQ(CLng(32768.0), 32768);
  EXPECT_EQ(CLng(2147483646.5), 2147483646);
  EXPECT_EQ(ErrorOf([] { CLng(2147483647.5); }), kOverflow);
}

// Unlike Val, these conversions refuse text with anything left over after the number, apart from
// outer blanks. D works as an exponent letter (2D2 is 200), four hex digits are read as a signed
// 16-bit value (&HFFFF is -1), and the word True counts as -1.
TEST(Numbers, TextConversionsNeedAWholeNumber) {
  struct Row { const char* text; double expect; int error; };
  const Row rows[] = {
      /* 1 */ {" 12.5 ", 12.5, 0},
      /* 2 */ {"-1E3", -1000, 0},
      /* 3 */ {"2D2", 200, 0},
      /* 4 */ {"&H10", 16, 0},
      /* 5 */ {"&HFFFF", -1, 0},
      /* 6 */ {"True", -1, 0},
      /* 7 */ {"false", 0, 0},
      /* 8 */ {"12abc", 0, kTypeMismatch},
      /* 9 */ {"", 0, kTypeMismatch},
      /* 10 */ {"1,5", 0, kTypeMismatch},
      /* 11 */ {"1e", 0, kTypeMismatch},
      /* 12 */ {"1e999", 0, kOverflow},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    double got = 0;
    EXPECT_EQ(ErrorOf([&] { got = CDbl(r.text); }), r.error);
    if (!r.error) {
      EXPECT_EQ(got, r.expect);
    }
    // IsNumeric must agree with CDbl except for the words True and false, which convert but are
    // not numeric. They are recognised by a capital T or a small f anywhere in the text, so a new
    // row such as one with small hex digits would be taken for a word.
    EXPECT_EQ(IsNumeric(r.text), r.error == 0 && std::string(r.text).find_first_of("Tf") == std::string::npos);
  }
  EXPECT_EQ(CInt("2.5"), 2);
  // The text is a valid number, so the error is an overflow of the 16-bit range and not a type
  // mismatch.
  EXPECT_EQ(ErrorOf([] { CInt("40000"); }), kOverflow);
  EXPECT_TRUE(CBool("-1"));
  EXPECT_FALSE(CBool("0"));
  EXPECT_EQ(ErrorOf([] { CBool("yes"); }), kTypeMismatch);
  // 1e39 fits a double but exceeds the largest single, about 3.4E+38.
  EXPECT_EQ(ErrorOf([] { CSng(1e39); }), kOverflow);
}

// Ties are judged on the decimal digits, not on the stored binary value. 2.675 is held slightly
// below the tie, yet it must give 2.68; 10.045 goes to 10.04 because 4 is even, and 0.135 goes to
// 0.14 because 3 is odd.
TEST(Numbers, RoundTiesToEvenOnTheDecimalValue) {
  struct Row { double x; int n; double expect; };
  const Row rows[] = {
      /* 1 */ {2.5, 0, 2},
      /* 2 */ {3.5, 0, 4},
      /* 3 */ {0.5, 0, 0},
      /* 4 */ {0.6, 0, 1},
      /* 5 */ {-2.5, 0, -2},
      /* 6 */ {0.125, 2, 0.12},
      /* 7 */ {0.135, 2, 0.14},
      /* 8 */ {2.675, 2, 2.68},     // decimal tie, even digit 8
      /* 9 */ {10.045, 2, 10.04},
      /* 10 */ {12.3456, 2, 12.35},
      /* 11 */ {9.995, 2, 10.0},
      /* 12 */ {123.7, 0, 124},
      /* 13 */ {1e-20, 2, 0},
      /* 14 */ {1234567.891, 15, 1234567.891},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.x << " to " << r.n);
    // The comparison allows a few units in the last place, since a rounded decimal such as 12.35
    // has no exact binary form.
    EXPECT_DOUBLE_EQ(Round(r.x, r.n), r.expect);
  }
  EXPECT_EQ(ErrorOf([] { Round(1.0, -1); }), kInvalidProcedureCall);
}

// Zero divided by zero is reported as an overflow, and only a nonzero dividend gives "Division by
// zero". In row 3 the quotient would be 1e616, far beyond a double.
TEST(Numbers, DivisionErrorsCarryTheRuntimeTexts) {
  struct Row { double a, b; int error; const char* text; };
  const Row rows[] = {
      /* 1 */ {1, 0, kDivisionByZero, "Division by zero"},
      /* 2 */ {0, 0, kOverflow, "Overflow"},
      /* 3 */ {1e308, 1e-308, kOverflow, "Overflow"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    try {
      Div(r.a, r.b);
      // Without this line a Div that returned normally would let the row pass unchecked.
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.Number(), r.error);
      EXPECT_EQ(e.Description(), r.text);
      EXPECT_STREQ(e.what(), r.text);
    }
  }
  EXPECT_EQ(Div(7, 2), 3.5);
  // \ and Mod round their operands like CLng first.
  EXPECT_EQ(IntDiv(7.5, 2), 4);   // 8 \ 2
  // The quotient is cut toward zero: -3.5 becomes -3, not -4.
  EXPECT_EQ(IntDiv(-7, 2), -3);
  EXPECT_EQ(Mod(7.5, 2.5), 0);    // 8 Mod 2
  // The remainder takes the sign of the dividend: -7 is -2 times 3, less 1.
  EXPECT_EQ(Mod(-7, 3), -1);
  // The divisor 0.4 is rounded to 0 before the division, so a nonzero operand can still raise this
  // error.
  EXPECT_EQ(ErrorOf([] { IntDiv(1, 0.4); }), kDivisionByZero);
  EXPECT_EQ(ErrorOf([] { Mod(1, 0); }), kDivisionByZero);
  EXPECT_EQ(ErrorDescription(9), "Subscript out of range");
}

}  // namespace
