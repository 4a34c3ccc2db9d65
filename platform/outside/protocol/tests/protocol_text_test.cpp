// The protocol model and its whole text: names without case, exact round trips, reading rules.
#include <gtest/gtest.h>

#include <string>

#include "testsupport/refused.h"
#include "xavcomm/protocol.h"

using xavcomm::Protocol;

namespace {

::testing::AssertionResult roundTrips(const Protocol& p) {
  // Three steps: the text must be readable, give an equal protocol, and be written again byte for
  // byte. A failure shows the text, so the offending line can be seen.
  const std::string text = p.toText();
  auto back = Protocol::fromText(text);
  if (!back) return ::testing::AssertionFailure() << "does not read back:\n" << text;
  if (!(*back == p)) return ::testing::AssertionFailure() << "reads back differently:\n" << text;
  if (back->toText() != text) return ::testing::AssertionFailure() << "writes differently:\n" << text;
  return ::testing::AssertionSuccess();
}

}  // namespace

TEST(ProtocolModel, NamesMatchWithoutCase) {
  Protocol p;
  p.put("Acad", "ReCalc", "1");
  p.put("ACAD", "RECALC", "2");      // same key: replaced in place, first spelling kept
  p.put("acad", "Drawn", "1");
  EXPECT_EQ(p.value("aCaD", "recalc"), "2");
  ASSERT_EQ(p.sections().size(), 1u);
  EXPECT_EQ(p.sections()[0].name, "Acad");
  EXPECT_EQ(p.keys("ACAD"), (std::vector<std::string>{"ReCalc", "Drawn"}));
  EXPECT_TRUE(p.remove("ACAD", "drawn"));
  // The second removal finds nothing and says so; Com_RemoveProtocol passes this answer on to its
  // caller.
  EXPECT_FALSE(p.remove("ACAD", "drawn"));
  EXPECT_TRUE(p.eraseSection("acad"));
  EXPECT_EQ(p.get("Acad", "ReCalc"), nullptr);
}

// Keys after a removed one move up a place and are still found; a key added after them goes last.
TEST(ProtocolModel, KeysAreFoundAfterRemovals) {
  Protocol p;
  for (int i = 0; i < 6; ++i) p.put("Data", "d_" + std::to_string(i), std::to_string(i));
  // Leaves d_0, d_2, d_3 and d_5, so d_5 moves from the sixth place to the fourth. A lookup that
  // still used the old places would miss it or find another key.
  EXPECT_TRUE(p.remove("data", "D_1"));
  EXPECT_TRUE(p.remove("data", "d_4"));
  for (int i : {0, 2, 3, 5}) EXPECT_EQ(p.value("Data", "D_" + std::to_string(i)), std::to_string(i)) << i;
  EXPECT_EQ(p.get("Data", "d_1"), nullptr);
  p.put("Data", "d_1", "again");
  // Another spelling of an existing key: the value is replaced, while the place and the spelling
  // d_5 stay.
  p.put("Data", "D_5", "five");
  EXPECT_EQ(p.keys("Data"), (std::vector<std::string>{"d_0", "d_2", "d_3", "d_5", "d_1"}));
  EXPECT_EQ(p.value("Data", "d_5"), "five");
  // K and k are one key, as are x and X across the repeated header. The last value wins, so K ends
  // as 3 and x as 4.
  auto read = Protocol::fromText("[Data]\nK=1\nx=2\nk=3\n[data]\nX=4\n");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->keys("Data"), (std::vector<std::string>{"K", "x"}));   // a repeated key keeps its first place
  EXPECT_EQ(read->value("Data", "k"), "3");
  EXPECT_EQ(read->value("Data", "x"), "4");
}

TEST(ProtocolText, EveryValueRoundTrips) {
  struct Row {
    const char* what;
    // Strings with a length, not C strings, so that a value can hold a NUL. The row with control
    // bytes gives its length of 5 for that reason: a, NUL, b, 0x01 and 0x7F.
    std::string section, key, value;
  };
  const std::string longValue(20000, 'x');
  const Row rows[] = {
      /* 1 */ {"plain", "Acad", "ReCalc", "0"},
      /* 2 */ {"blanks at both ends", "S", "K", "  padded  "},
      /* 3 */ {"only blanks", "S", "K", "   "},
      /* 4 */ {"line ends and tab", "LOGS", "1", "a\r\nb\nc\td"},
      /* 5 */ {"NUL and other control bytes", "S", "K", std::string("a\0b\x01\x7F", 5)},
      /* 6 */ {"leading quote, backslashes", "S", "K", "\"C:\\Db\\shaft.cbf\" \\n"},
      /* 7 */ {"Windows path stays raw", "Main", "DataFile", "C:\\Db\\x\\shaft.cbf"},
      /* 8 */ {"empty value", "S", "K", ""},
      /* 9 */ {"key with =", "S", "a=b", "v=w"},
      /* 10 */ {"key starting [ ; #", "S", "[x", ";y"},
      /* 11 */ {"key starting #", "S", "#k", "#v"},
      /* 12 */ {"empty key", "S", "", "v"},
      /* 13 */ {"section with ]", "a]b", "k", "v"},
      /* 14 */ {"section with blanks at the ends", " s ", " k ", "v"},
      /* 15 */ {"UTF-8 and invalid bytes", "Mat\xC3\xA9riau", "n\xC3\xA1zev", "\xFF\xFE\xC3"},
      /* 16 */ {"long value", "S", "K", longValue},
      /* 17 */ {"tilde fields", "LOGS", "2", "01-02-2024~text~255~~~ctl"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Protocol p;
    // Each row is written behind another section, so a header or key that was escaped wrongly
    // would also show up as a changed neighbour.
    p.put("Globals", "Unit", "mm");
    p.put(row.section, row.key, row.value);
    EXPECT_TRUE(roundTrips(p));
    auto back = Protocol::fromText(p.toText());
    ASSERT_TRUE(back);
    // Looks the value up by the original names, which shows that the section and the key came back
    // too.
    EXPECT_EQ(back->value(row.section, row.key), row.value);
  }
}

// The text (what dump prints and export writes) holds no control character raw: a C1 control as
// UTF-8 encodes it (CSI, U+009B) is written by both its bytes as C0 controls are, in a section, a
// key and a value, and reads back the same; other UTF-8 stays as it is.
TEST(ProtocolText, NoControlCharacterStandsRawInTheText) {
  Protocol p;
  // The literal is split before "2J" because a hex escape takes all the hex digits that follow:
  // \x9B2 would be read as one number.
  p.put("S\xC2\x9B", "K\xC2\x85", "a\xC2\x9B" "2J \xC3\xA9 \x1B");
  const std::string text = p.toText();
  // The bytes C2 9B, C2 85 and 1B are written as escapes and force quotes around their names and
  // value, while C3 A9, a printable letter, stays raw.
  EXPECT_EQ(text, "[\"S\\xC2\\x9B\"]\n\"K\\xC2\\x85\"=\"a\\xC2\\x9B2J \xC3\xA9 \\x1B\"\n");
  auto back = Protocol::fromText(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->value("S\xC2\x9B", "K\xC2\x85"), "a\xC2\x9B" "2J \xC3\xA9 \x1B");
}

TEST(ProtocolText, EmptySectionsAndOrderRoundTrip) {
  Protocol p;
  p.section("Empty");
  p.put("B", "z", "1");
  p.put("A", "y", "2");
  p.put("B", "a", "3");
  EXPECT_TRUE(roundTrips(p));
  // Sections stand in the order they were first made and keys in the order they were put, not
  // sorted. The later key a joins B, although A was made in between. A blank line separates
  // sections, also after an empty one.
  EXPECT_EQ(p.toText(), "[Empty]\n\n[B]\nz=1\na=3\n\n[A]\ny=2\n");
  EXPECT_EQ(Protocol().toText(), "");
}

TEST(ProtocolText, ReadsHandWrittenText) {
  const std::string text =
      "; a comment\r\n"
      "[Acad]\r\n"
      "  ReCalc = 1  \r\n"
      "# another comment\r\n"
      "\r\n"
      "[Calc]\r\n"
      "Name = \" spaced \"\r\n"
      "Path = C:\\Db\\a.cbf\r\n"
      "[acad]\r\n"
      "Drawn=0\r\n"
      "\r\n\r\n   \r\n";
  // Line ends of CR and LF, comment lines, blank lines and blanks around names and values are all
  // accepted and leave nothing in the protocol.
  auto p = Protocol::fromText(text);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->value("ACAD", "recalc"), "1");
  EXPECT_EQ(p->value("Acad", "Drawn"), "0");   // a repeated header continues the section
  // Quotes keep the blanks that would be trimmed from a bare value.
  EXPECT_EQ(p->value("Calc", "Name"), " spaced ");
  // Backslashes in an unquoted value are plain characters; escapes count only inside quotes.
  EXPECT_EQ(p->value("Calc", "Path"), "C:\\Db\\a.cbf");
  EXPECT_EQ(p->sections().size(), 2u);
}

TEST(ProtocolText, RefusesTextThatIsNotAProtocol) {
  // One broken rule per row. In the first, the header comes too late for the entry above it, and
  // in the fifth, \q is not among the known escapes.
  const struct {
    const char* what;
    const char* text;
  } rows[] = {
      /* 1 */ {"entry before any section", "Key=1\n[S]\n"},
      /* 2 */ {"line without =", "[S]\nKey\n"},
      /* 3 */ {"header without ]", "[S\nKey=1\n"},
      /* 4 */ {"unclosed quote", "[S]\nKey=\"abc\n"},
      /* 5 */ {"unknown escape", "[S]\nKey=\"a\\qb\"\n"},
      /* 6 */ {"text after a quoted value", "[S]\nKey=\"a\" b\n"},
  };
  // fromText answers an empty optional for a refused text, which the cast to bool turns into
  // false; the reason is passed out through `error`.
  testsupport::expectRefused(
      rows, [](const char* text, std::string* error) { return bool(Protocol::fromText(text, error)); },
      "line");
}
