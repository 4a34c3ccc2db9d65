// Number text: CStr and Str of doubles and singles, and the leading-number reader Val.
#include <gtest/gtest.h>

#include "vbrt/array.h"
#include "vbrt/error.h"
#include "vbrt/numtext.h"

namespace {

using namespace vbrt;

// Checks the way from numbers to text and back, and the bounds of Array. CStr and Str write a
// number with a limited count of significant digits, switching to an exponent for very large or
// small values, while Val reads as much of a text as forms a number. The table tests trace each
// row by its text, so a failure names the row. The error checks catch Error themselves and call
// ADD_FAILURE when nothing was raised.
TEST(NumText, CStrOfDouble) {
  struct Row { double x; const char* text; };
  const Row rows[] = {
      /* 1 */ {0, "0"},
      /* 2 */ {0.5, "0.5"},
      /* 3 */ {-0.5, "-0.5"},
      /* 4 */ {12.5, "12.5"},
      /* 5 */ {210000, "210000"},
      /* 6 */ {0.1 + 0.2, "0.3"},                 // 15 significant digits
      /* 7 */ {1.0 / 3.0, "0.333333333333333"},
      /* 8 */ {2.0 / 3.0, "0.666666666666667"},
      /* 9 */ {0.0001, "0.0001"},
      /* 10 */ {0.00001, "1E-05"},
      /* 11 */ {-0.000012345, "-1.2345E-05"},
      /* 12 */ {123456789012345.0, "123456789012345"},
      /* 13 */ {1e15, "1E+15"},
      /* 14 */ {1.5e300, "1.5E+300"},
      /* 15 */ {999999999999999.9, "1E+15"},     // rounding moves the exponent
      /* 16 */ {-7.85e-3, "-0.00785"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(CStr(r.x), r.text);
  }
}

// A single is written with seven significant digits, so 123456789 becomes 1.234568E+08. Str keeps
// the place of the sign, a blank for zero and positive numbers, and drops the zero before the
// point: 0.1 gives " .1" and -0.25 gives "-.25", but 0 keeps its digit.
TEST(NumText, SingleTextAndStrBlank) {
  struct Row { float x; const char* cstr; const char* str; };
  const Row rows[] = {
      /* 1 */ {12.5f, "12.5", " 12.5"},
      /* 2 */ {-0.25f, "-0.25", "-.25"},
      /* 3 */ {0.1f, "0.1", " .1"},
      /* 4 */ {1234567.0f, "1234567", " 1234567"},
      /* 5 */ {123456789.0f, "1.234568E+08", " 1.234568E+08"},
      /* 6 */ {0.0f, "0", " 0"},
      /* 7 */ {3.14159265f, "3.141593", " 3.141593"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.cstr);
    EXPECT_EQ(CStr(r.x), r.cstr);
    EXPECT_EQ(Str(r.x), r.str);
  }
  // These literals are a double and an int, so Str is checked beyond the singles of the table.
  EXPECT_EQ(Str(2.5), " 2.5");
  EXPECT_EQ(Str(-3), "-3");
  EXPECT_EQ(CStr(true), "True");
}

// Val stops at the first character that cannot continue the number and answers 0 when none was
// read, where CDbl would raise a type mismatch. Four hex digits are taken as signed 16-bit, so
// &HFFFF is -1, while the five digits of &HFFFFF give 1048575.
TEST(NumText, ValReadsTheLeadingNumber) {
  struct Row { const char* text; double expect; };
  const Row rows[] = {
      /* 1 */ {"12.5mm", 12.5},
      /* 2 */ {"  1 2 3", 123},          // blanks anywhere are skipped
      /* 3 */ {"\t-4.5\n", -4.5},
      /* 4 */ {"2,5", 2},                // "," ends the number
      /* 5 */ {".5", 0.5},
      /* 6 */ {"1.2.3", 1.2},
      /* 7 */ {"1e3x", 1000},
      /* 8 */ {"1D-2", 0.01},
      /* 9 */ {"1e", 1},                 // an exponent without digits is not read
      /* 10 */ {"abc", 0},
      /* 11 */ {"", 0},
      /* 12 */ {"&H1F", 31},
      /* 13 */ {"&HFFFF", -1},
      /* 14 */ {"&HFFFFF", 1048575},
      /* 15 */ {"&O17", 15},
      /* 16 */ {"--5", 0},
      /* 17 */ {"+7", 7},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_DOUBLE_EQ(Val(r.text), r.expect);
  }
  try {
    // Unreadable text raises nothing in Val, but a number too large for a double still does.
    Val("1e400");
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), kOverflow);
  }
}

// A preserving ReDim keeps elements by index, not by position: after the lower bound moves from 1
// to 0, the 10 is still at index 1. The new element at index 0 starts as 0.
TEST(NumText, ArrayBoundsAndPreserve) {
  Array<int> a(1, 3);
  a(1) = 10;
  a(3) = 30;
  a.ReDim(0, 4, true);
  EXPECT_EQ(a.LBound(), 0);
  EXPECT_EQ(a.UBound(), 4);
  EXPECT_EQ(a(1), 10);
  EXPECT_EQ(a(3), 30);
  EXPECT_EQ(a(0), 0);
  try {
    // The upper bound is 4 here, so 5 is the first index past the end.
    a(5) = 1;
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), kSubscriptOutOfRange);
    EXPECT_EQ(e.Description(), "Subscript out of range");
  }
  // Without the third argument ReDim discards the contents, so index 1 reads 0 instead of the
  // earlier 10.
  a.ReDim(1, 2);
  EXPECT_EQ(a(1), 0);
}

}  // namespace
