// CString: extraction with clamping, searching, trimming, editing, formatting and the raw buffer.
#include <gtest/gtest.h>

#include <cstring>

#include "mfc/cstring.h"

namespace {

// Checks CString values against literals, with no fixture and nothing shared between the tests.
// Where a method changes its object, the tests either work on a temporary copy or carry one string
// through successive edits, so the order of lines matters there. The last test writes through the
// raw pointer and hands the length back with ReleaseBuffer before the string is read.
TEST(CStringTest, ExtractionClampsLikeMfc) {
  struct Row { const char* what; CString got; const char* want; };
  const CString s("Diagnostics");
  const Row rows[] = {
      /* 1 */ {"Mid(4)", s.Mid(4), "nostics"},
      /* 2 */ {"Mid(-3, 4)", s.Mid(-3, 4), "Diag"},
      /* 3 */ {"Mid(8, 100)", s.Mid(8, 100), "ics"},
      /* 4 */ {"Mid(20)", s.Mid(20), ""},
      /* 5 */ {"Mid(2, -1)", s.Mid(2, -1), ""},
      /* 6 */ {"Left(4)", s.Left(4), "Diag"},
      /* 7 */ {"Left(99)", s.Left(99), "Diagnostics"},
      /* 8 */ {"Right(3)", s.Right(3), "ics"},
      /* 9 */ {"Right(-1)", s.Right(-1), ""},
      /* 10 */ {"SpanIncluding", CString("aabxa").SpanIncluding("ab"), "aab"},
      /* 11 */ {"SpanExcluding", CString("key=value").SpanExcluding("=:"), "key"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_STREQ(r.got, r.want);
  }
}

TEST(CStringTest, SearchingAnswersMinusOneWhenNothingIsFound) {
  CString s("Location: C:\\Program Files\\x.exe");
  EXPECT_EQ(s.Find(": "), 8);
  // The start index skips the colon at 8, so the search meets the drive's colon: 'C' stands at 10
  // and ':' at 11.
  EXPECT_EQ(s.Find(':', 9), 11);
  EXPECT_EQ(s.Find("zzz"), -1);
  EXPECT_EQ(s.Find('L', 100), -1);
  EXPECT_EQ(s.ReverseFind('\\'), 26);
  EXPECT_EQ(s.ReverseFind('#'), -1);
  EXPECT_EQ(s.FindOneOf("=:"), 8);
}

TEST(CStringTest, TrimmingAndCase) {
  CString s(" \t Torqvane 2.0 \r\n");
  // Trimming changes the string itself, so each line trims a fresh copy and s keeps both of its
  // ends for the next one.
  EXPECT_STREQ(CString(s).Trim(), "Torqvane 2.0");
  EXPECT_STREQ(CString(s).TrimLeft(), "Torqvane 2.0 \r\n");
  EXPECT_STREQ(CString(s).TrimRight(), " \t Torqvane 2.0");
  EXPECT_STREQ(CString("xxabcxx").Trim("x"), "abc");
  EXPECT_STREQ(CString("\\folder\\").TrimRight('\\'), "\\folder");
  EXPECT_STREQ(CString("   ").Trim(), "");
  EXPECT_STREQ(CString("MiXeD äÖ").MakeLower(), "mixed äÖ");   // ASCII letters only
  EXPECT_STREQ(CString("MiXeD").MakeUpper(), "MIXED");
  EXPECT_EQ(CString("OnTop").CompareNoCase("ONTOP"), 0);
  EXPECT_LT(CString("abc").CompareNoCase("ABD"), 0);
  EXPECT_GT(CString("abc").Compare("ABC"), 0);
}

TEST(CStringTest, EditingAndFormatting) {
  CString s("a\tb\tc");
  EXPECT_EQ(s.Replace('\t', ' '), 2);
  EXPECT_STREQ(s, "a b c");
  CString t("one, two, one");
  EXPECT_EQ(t.Replace("one", "three"), 2);
  EXPECT_STREQ(t, "three, two, three");
  // An empty search text counts as no match; matching it at every position would never finish.
  EXPECT_EQ(t.Replace("", "x"), 0);
  CString u("abc");
  u.Insert(1, "XY");
  // An index past the end appends: "aXYbc" becomes "aXYbc!".
  u.Insert(99, '!');
  EXPECT_STREQ(u, "aXYbc!");
  u.Delete(1, 2);
  u.Delete(-1, 3);   // out of range: nothing
  EXPECT_STREQ(u, "abc!");
  EXPECT_EQ(u.Remove('!'), 1);
  CString f;
  f.Format("Processor: %d, Level: %d", 586, 6);
  EXPECT_STREQ(f, "Processor: 586, Level: 6");
  f.AppendFormat(" (%s)", "x86_64");
  EXPECT_STREQ(f, "Processor: 586, Level: 6 (x86_64)");
  CString big;
  // The 5000 characters show that the result is not cut to a small fixed buffer.
  big.Format("%s", std::string(5000, 'z').c_str());
  EXPECT_EQ(big.GetLength(), 5000);
}

TEST(CStringTest, RawBufferIsCutAtTheFirstZeroOrTheGivenLength) {
  CString s;
  char* p = s.GetBuffer(16);
  std::strcpy(p, "abc");
  s.ReleaseBuffer();
  EXPECT_EQ(s.GetLength(), 3);
  // A buffer filled to its last byte without a zero keeps every byte.
  p = s.GetBuffer(4);
  std::memcpy(p, "wxyz", 4);
  s.ReleaseBuffer();
  EXPECT_STREQ(s, "wxyz");
  p = s.GetBufferSetLength(6);
  std::memcpy(p, "123456", 6);
  // The given length wins over the content: six bytes were written, and the first two stay.
  s.ReleaseBuffer(2);
  EXPECT_STREQ(s, "12");
}

}  // namespace
