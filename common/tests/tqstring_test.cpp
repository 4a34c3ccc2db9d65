// CTQString: splitting lists at a separator (inner items trimmed of blanks and kept when empty,
// the last item trimmed of spaces only and kept only when something remains) and trimming.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/tqstring.h"

namespace {

std::vector<std::string> items(const CStringList& list) {
  std::vector<std::string> out;
  for (POSITION pos = list.GetHeadPosition(); pos;) out.emplace_back(list.GetNext(pos).GetString());
  return out;
}

}  // namespace

TEST(TQString, SplitsLists) {
  struct Row {
    const char* text;
    char separator;
    std::vector<std::string> expected;
  } rows[] = {
      /*  0 */ {"a , b ", ',', {"a", "b"}},
      /*  1 */ {"a,,b", ',', {"a", "", "b"}},
      /*  2 */ {"a,b,", ',', {"a", "b"}},              // an empty last item is not kept
      /*  3 */ {"a,b,  ", ',', {"a", "b"}},
      /*  4 */ {"", ',', {}},
      /*  5 */ {"  word  ", ',', {"word"}},
      /*  6 */ {"\ta,\tb", ',', {"a", "\tb"}},         // a TAB stays only at the start of the last item
      /*  7 */ {"a\t,b\t", ',', {"a", "b\t"}},
      /*  8 */ {",a", ',', {"", "a"}},
      /*  9 */ {" , ", ',', {""}},
      /* 10 */ {"ISO, DIN ,ANSI", ',', {"ISO", "DIN", "ANSI"}},
      /* 11 */ {"P/Q/ R ", '/', {"P", "Q", "R"}},
      /* 12 */ {"\t", ',', {"\t"}},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    CStringList list;
    list.AddTail("left over from before");
    EXPECT_EQ(CTQString(rows[i].text).split(list, rows[i].separator), static_cast<int>(rows[i].expected.size()));
    EXPECT_EQ(items(list), rows[i].expected);
  }
}

TEST(TQString, TrimsBlanksInPlace) {
  struct Row {
    const char* text;
    const char* expected;
  } rows[] = {
      {"", ""}, {"   ", ""}, {" \tab\t ", "ab"}, {"a b", "a b"}, {"\n x \n", "\n x \n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    std::string buffer = row.text;
    CTQString::trimBlanks(buffer.data());
    EXPECT_STREQ(buffer.c_str(), row.expected);
  }
  CTQString::trimBlanks(nullptr);   // left alone
}
