// 1-based string functions, UTF-8 aware.
#include <gtest/gtest.h>

#include "vbrt/error.h"
#include "vbrt/strings.h"

namespace {

using namespace vbrt;

// Checks the string functions with Czech and plain text: cutting, searching, case, trimming,
// replacing, splitting and character codes. Positions and lengths count characters from 1, not
// bytes. This helper runs a call and turns a raised Error into its number, with 0 for a normal
// return, so the tests can compare refused arguments in one line.
int ErrorNumberOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.Number();
  }
  return 0;
}

// "Průměr" has six characters but eight bytes in UTF-8, so byte counting would fail here. A start
// one past the end gives an empty text and an excessive length is cut, whereas a start of 0 or a
// negative length raises an error.
TEST(Strings, PositionsAreOneBasedCharacters) {
  EXPECT_EQ(Len("Průměr"), 6);
  EXPECT_EQ(Left("Průměr", 3), "Prů");
  EXPECT_EQ(Right("Průměr", 3), "měr");
  EXPECT_EQ(Mid("Průměr", 3, 2), "ům");
  EXPECT_EQ(Mid("abc", 2), "bc");
  EXPECT_EQ(Mid("abc", 4), "");
  EXPECT_EQ(Mid("abc", 2, 10), "bc");
  EXPECT_EQ(Left("abc", 10), "abc");
  EXPECT_EQ(ErrorNumberOf([] { Mid("abc", 0); }), kInvalidProcedureCall);
  EXPECT_EQ(ErrorNumberOf([] { Mid("abc", 1, -1); }), kInvalidProcedureCall);
  EXPECT_EQ(ErrorNumberOf([] { Left("abc", -1); }), kInvalidProcedureCall);
}

// The result counts from the beginning of the text, not from the start argument: row 3 starts at 3
// and answers 4. An empty search text is found at the start itself, up to one past the end, so 4
// works for "abc" and 5 gives 0.
TEST(Strings, InStrTable) {
  struct Row { long start; const char* s; const char* find; CompareMethod cmp; long expect; };
  const Row rows[] = {
      /* 1 */ {1, "XavData|shaft.cbf", "|", vbBinaryCompare, 8},
      /* 2 */ {9, "a|b|c", "|", vbBinaryCompare, 0},
      /* 3 */ {3, "a|b|c", "|", vbBinaryCompare, 4},
      /* 4 */ {1, "ABC", "b", vbBinaryCompare, 0},
      /* 5 */ {1, "ABC", "b", vbTextCompare, 2},
      /* 6 */ {2, "abc", "", vbBinaryCompare, 2},
      /* 7 */ {4, "abc", "", vbBinaryCompare, 4},
      /* 8 */ {5, "abc", "", vbBinaryCompare, 0},
      /* 9 */ {1, "čřž", "ž", vbBinaryCompare, 3},
      /* 10 */ {1, "ČŘŽ", "řž", vbTextCompare, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.s << " / " << r.find);
    EXPECT_EQ(InStr(r.start, r.s, r.find, r.cmp), r.expect);
  }
  EXPECT_EQ(InStrRev("C:\\Db\\shaft.cbf", "\\"), 6);
  // The search runs backward from position 3, so the dot at 4 is passed over and the one at 2 is
  // found.
  EXPECT_EQ(InStrRev("a.b.c", ".", 3), 2);
  EXPECT_EQ(ErrorNumberOf([] { InStr(0, "a", "a"); }), kInvalidProcedureCall);
}

TEST(Strings, CaseTrimReplaceSplit) {
  EXPECT_EQ(UCase("průměr ß"), "PRŮMĚR ß");
  EXPECT_EQ(LCase("ŽLUŤOUČKÝ Kůň"), "žluťoučký kůň");
  // Only blanks are trimmed. The tab stays and ends the trimming, so the blank before it stays
  // too.
  EXPECT_EQ(Trim("  a b \t "), "a b \t");
  EXPECT_EQ(LTrim("  x "), "x ");
  EXPECT_EQ(RTrim("  x "), "  x");
  EXPECT_EQ(Replace("a,b,,c", ",", ";"), "a;b;;c");
  // The count of -1 sets no limit; it is written out only to reach the compare argument.
  EXPECT_EQ(Replace("aXbxc", "x", "-", 1, -1, vbTextCompare), "a-b-c");
  EXPECT_EQ(Replace("abcabc", "b", "", 3), "cac");  // the result starts at `start`
  EXPECT_EQ(Replace("aaaa", "a", "b", 1, 2), "bbaa");
  EXPECT_EQ(Split("a,b,,c", ","), (std::vector<std::string>{"a", "b", "", "c"}));
  // With a limit the last piece holds the whole rest, delimiters included.
  EXPECT_EQ(Split("a,b,c", ",", 2), (std::vector<std::string>{"a", "b,c"}));
  // An empty text gives no pieces at all, not one empty piece.
  EXPECT_TRUE(Split("", ",").empty());
  EXPECT_EQ(Join({"x", "y"}, "|"), "x|y");
  EXPECT_EQ(StrComp("abc", "ABC"), 1);
  EXPECT_EQ(StrComp("abc", "ABC", vbTextCompare), 0);
  EXPECT_EQ(Space(3), "   ");
  // Only the first character of the text is repeated.
  EXPECT_EQ(String(3, "ab"), "aaa");
  EXPECT_EQ(Asc("A"), 65);
  // Asc answers the code point of the character, not its first UTF-8 byte, and Chr reverses it.
  EXPECT_EQ(Asc("č"), 0x10D);
  EXPECT_EQ(Chr(0x10D), "č");
  EXPECT_EQ(Chr(10), "\n");
  EXPECT_EQ(StrReverse("abč"), "čba");
  EXPECT_EQ(ErrorNumberOf([] { Asc(""); }), kInvalidProcedureCall);
}

}  // namespace
