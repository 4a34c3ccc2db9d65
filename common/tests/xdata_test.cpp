// CTQXData on drawing objects: block operations and their layouts, saving and loading through
// the host, the 14500/14501-byte boundary, data cut across objects (inside an id block, inside a
// named block, between blocks) that reads back whole, and saves that fail without losing data.
#include <string>

#include <gtest/gtest.h>

#include "common/xdata.h"
#include "support.h"

using commontest::describe;
using commontest::parse;

namespace {

class XDataTest : public commontest::DrawingTest {
 protected:
  // A new list of the application "ZELKO" from a line of text (the 1001 item included).
  static void fill(CTQXData& x, const std::string& text) {
    x.setAppName("ZELKO");
    x.set(parse(text));
  }

  // The items of id block 1000 holding `count` strings of `length` characters, then `last`
  // characters (0: none).
  static std::string bigBlock(int count, int length, int last) {
    std::string text = "1001 ZELKO | 1002 { | 1070 1000";
    for (int i = 0; i < count; ++i) text += " | 1000 " + std::string(static_cast<size_t>(length), static_cast<char>('a' + i % 26));
    if (last > 0) text += " | 1000 " + std::string(static_cast<size_t>(last), 'z');
    return text + " | 1002 }";
  }

  // Saves the whole list over as many new lines as it takes; answers the lines.
  std::vector<CTQEname> saveOverLines(CTQXData& x) {
    std::vector<CTQEname> lines;
    do {
      lines.push_back(makeLine(static_cast<double>(lines.size())));
      EXPECT_EQ(x.saveTo(lines.back()), 1);
    } while (!x.isAllSaved() && lines.size() < 10);
    return lines;
  }

  // Loads the application's data from the lines in order, joining continuations.
  static std::string loadJoined(const std::vector<CTQEname>& lines, std::vector<int>* allLoaded = nullptr) {
    CTQXData x;
    for (const CTQEname& line : lines) {
      EXPECT_EQ(x.load("ZELKO", line), 1);
      if (allLoaded) allLoaded->push_back(x.isAllLoaded());
    }
    return describe(x.getList());
  }
};

}  // namespace

TEST_F(XDataTest, TypedSettersAndGettersOnBlocks) {
  CTQXData x;
  x.setAppName("ZELKO");
  EXPECT_EQ(x.setInt(250, 2), 1);
  EXPECT_EQ(describe(x.getList()), "1001 ZELKO | 1002 { | 1070 250 | 1070 2 | 1002 }");
  EXPECT_EQ(x.setInt(250, -7), 1);   // in place
  EXPECT_EQ(x.setReal(110, 2.5), 1);
  EXPECT_EQ(x.setString(1, "KEY"), 1);
  EXPECT_EQ(x.setString(1, "KEY2"), 1);
  EXPECT_EQ(x.setNamedHandle("ZLQ_MARKER", "2F"), 1);
  EXPECT_EQ(x.setHandle(201, "30"), 1);
  EXPECT_EQ(describe(x.getList()),
            "1001 ZELKO | 1002 { | 1070 250 | 1070 -7 | 1002 } | 1002 { | 1070 110 | 1040 2.5 | 1002 } | "
            "1002 { | 1070 1 | 1000 KEY2 | 1002 } | 1002 { | 1000 ZLQ_MARKER | 1005 2F | 1002 } | "
            "1002 { | 1070 201 | 1005 30 | 1002 }");
  int i = 0;
  double r = 0;
  CString s;
  EXPECT_EQ(x.getInt(250, i), 1);
  EXPECT_EQ(i, -7);
  EXPECT_EQ(x.getReal(110, r), 1);
  EXPECT_EQ(r, 2.5);
  EXPECT_EQ(x.getString(1, s), 1);
  EXPECT_EQ(s, CString("KEY2"));
  EXPECT_EQ(x.getNamedHandle("ZLQ_MARKER", s), 1);
  EXPECT_EQ(s, CString("2F"));
  EXPECT_EQ(x.getNamedHandle("zlq_marker", s), 0);   // names match with case
  EXPECT_EQ(x.getHandle(201, s), 1);
  EXPECT_EQ(s, CString("30"));
  // A getter of another type answers 0.
  EXPECT_EQ(x.getInt(110, i), 0);
  EXPECT_EQ(x.getReal(250, r), 0);
  EXPECT_EQ(x.getHandle(1, s), 0);
  EXPECT_EQ(x.getInt(999, i), 0);
  // The cursor helpers.
  ASSERT_EQ(x.findIdBlock(110), 1);
  EXPECT_EQ(x.isBlockStart(), 1);
  EXPECT_EQ(x.getBlockId(i), 1);
  EXPECT_EQ(i, 110);
  EXPECT_EQ(x.getBlockName(s), 0);
  EXPECT_EQ(x.findBlockEnd(), 1);
  EXPECT_EQ(x.isBlockEnd(), 1);
  EXPECT_EQ(x.findBlockStart(), 1);
  EXPECT_EQ(x.getBlockId(i), 1);
  EXPECT_EQ(i, 1);
  ASSERT_EQ(x.findNamedBlock("ZLQ_MARKER"), 1);
  EXPECT_EQ(x.getBlockName(s), 1);
  EXPECT_EQ(s, CString("ZLQ_MARKER"));
  ASSERT_EQ(x.gotoIdBlock(201), 1);
  EXPECT_EQ(x.getType(), 1005);
}

TEST_F(XDataTest, SetterOnAnotherTypeAddsASecondBlockAndAnEmptyBlockTakesTheValue) {
  CTQXData x;
  fill(x, "1001 ZELKO | 1002 { | 1070 304 | 1070 1 | 1002 } | 1002 { | 1070 110 | 1002 }");
  EXPECT_EQ(x.setString(304, "text"), 1);
  EXPECT_EQ(x.setReal(110, 4), 1);
  EXPECT_EQ(describe(x.getList()),
            "1001 ZELKO | 1002 { | 1070 304 | 1070 1 | 1002 } | 1002 { | 1070 110 | 1040 4 | 1002 } | "
            "1002 { | 1070 304 | 1000 text | 1002 }");
  CString s;
  double level = 0;
  EXPECT_EQ(x.getString(304, s), 0);   // the getters read the first block
  EXPECT_EQ(x.getReal(110, level), 1);
  EXPECT_EQ(level, 4.0);
}

TEST_F(XDataTest, RemoveAndClearBlocks) {
  const std::string text =
      "1001 ZELKO | 1002 { | 1070 497 | 1070 1 | 1070 2 | 1070 3 | 1002 } | 1002 { | 1000 ZLQ-DETAIL | 1005 A | 1002 }";
  CTQXData x;
  fill(x, text);
  EXPECT_EQ(x.removeIdBlock(498), 0);
  EXPECT_EQ(x.removeNamedBlock("NONE"), 0);
  EXPECT_EQ(x.clearIdBlock(498), 0);
  EXPECT_EQ(describe(x.getList()), text);
  EXPECT_EQ(x.clearIdBlock(497), 1);
  EXPECT_EQ(describe(x.getList()), "1001 ZELKO | 1002 { | 1070 497 | 1002 } | 1002 { | 1000 ZLQ-DETAIL | 1005 A | 1002 }");
  EXPECT_EQ(x.removeNamedBlock("ZLQ-DETAIL"), 1);
  EXPECT_EQ(describe(x.getList()), "1001 ZELKO | 1002 { | 1070 497 | 1002 }");
  EXPECT_EQ(x.gotoIdBlock(497), 1);
  EXPECT_EQ(x.isBlockEnd(), 1);   // an empty block: the cursor on its "}"
  EXPECT_EQ(x.removeIdBlock(497), 1);
  EXPECT_EQ(describe(x.getList()), "1001 ZELKO");
  EXPECT_EQ(x.addNamedBlock("N"), 1);
  EXPECT_EQ(x.isBlockEnd(), 1);
  EXPECT_EQ(x.addIdBlock(5), 1);
  EXPECT_EQ(describe(x.getList()), "1001 ZELKO | 1002 { | 1000 N | 1002 } | 1002 { | 1070 5 | 1002 }");
}

TEST_F(XDataTest, SaveAndLoadThroughTheHost) {
  CTQEname line = makeLine();
  CTQEname other = makeLine(5);
  CTQXData x;
  EXPECT_EQ(x.load("ZELKO", line), 0);   // no data yet: an empty list with the name
  EXPECT_EQ(x.isEmpty(), 1);
  EXPECT_EQ(x.getAppName(), CString("ZELKO"));
  EXPECT_EQ(x.save(), 0);                // nothing to write
  EXPECT_EQ(x.setReal(110, 3.0), 1);
  EXPECT_EQ(x.setNamedHandle("ZLQ_MARKER", handleOf(other).c_str()), 1);
  EXPECT_EQ(x.save(), 1);
  EXPECT_EQ(x.isAllSaved(), 1);
  EXPECT_EQ(x.isEmpty(), 1);   // handed to the object
  EXPECT_EQ(xdataOf(line, "ZELKO"),
            "1001 ZELKO | 1002 { | 1070 110 | 1040 3 | 1002 } | 1002 { | 1000 ZLQ_MARKER | 1005 " + handleOf(other) + " | 1002 }");

  CTQXData back;
  ASSERT_EQ(back.load("ZELKO", line), 1);
  EXPECT_EQ(back.isAllLoaded(), 1);
  EXPECT_EQ(back.getType(), 1001);   // the cursor on the first item read
  CTQEname resolved;
  EXPECT_EQ(back.getNamedEname("ZLQ_MARKER", resolved), 1);
  EXPECT_TRUE(resolved.isEqual(other));
  EXPECT_EQ(back.setNamedHandle("ZLQ_MARKER", "FFFFF"), 1);
  EXPECT_EQ(back.getNamedEname("ZLQ_MARKER", resolved), 0);   // a handle naming no object

  // All applications: the list keeps the -3 item in front.
  CTQXData all;
  ASSERT_EQ(all.load("*", line), 1);
  EXPECT_EQ(describe(all.getList()).substr(0, 14), "-3 | 1001 ZELK");
}

TEST_F(XDataTest, ExactlyTheLimitIsWrittenWholeOneByteMoreIsCut) {
  // 17 bytes of frame, 57 strings of 250 (252 each), then one of 117 or 118 characters.
  CTQXData exact, over;
  fill(exact, bigBlock(57, 250, 117));
  fill(over, bigBlock(57, 250, 118));
  ASSERT_EQ(exact.getXDataSize(), 14500);
  ASSERT_EQ(over.getXDataSize(), 14501);
  CTQEname a = makeLine(), b = makeLine(1);
  EXPECT_EQ(exact.saveTo(a), 1);
  EXPECT_EQ(exact.isAllSaved(), 1);
  EXPECT_EQ(over.saveTo(b), 1);
  EXPECT_EQ(over.isAllSaved(), 0);
  // Only the block's "}" does not fit: the block is closed behind the mark and reopened.
  EXPECT_TRUE(xdataOf(b, "ZELKO").ends_with(std::string(118, 'z') + " | 1000 TQ_EED_CONT_MARK | 1002 }"));
  EXPECT_EQ(describe(over.getList()), "1001 ZELKO | 1002 { | 1070 1000 | 1002 }");
}

TEST_F(XDataTest, DataCutInsideAnIdBlockReadsBackWhole) {
  const std::string original = bigBlock(100, 240, 0);
  CTQXData x;
  fill(x, original);
  std::vector<CTQEname> lines = saveOverLines(x);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(xdataOf(lines[0], "ZELKO").ends_with("| 1000 TQ_EED_CONT_MARK | 1002 }"));
  EXPECT_TRUE(xdataOf(lines[1], "ZELKO").starts_with("1001 ZELKO | 1002 { | 1070 1000 | 1000 "));

  // The first object alone: continued, the block left open.
  CTQXData part;
  ASSERT_EQ(part.load("ZELKO", lines[0]), 1);
  EXPECT_EQ(part.isAllLoaded(), 0);
  EXPECT_EQ(part.last()->restype, 1000);
  std::vector<int> loaded;
  EXPECT_EQ(loadJoined(lines, &loaded), original);
  EXPECT_EQ(loaded, (std::vector<int>{0, 1}));
}

TEST_F(XDataTest, DataCutElsewhereReadsBackWhole) {
  // Cuts inside a named block, between small blocks, and over three objects.
  std::string named = "1001 ZELKO | 1002 { | 1000 LINES";
  for (int i = 0; i < 70; ++i) named += " | 1000 line " + std::to_string(i) + std::string(230, '.');
  named += " | 1002 } | 1002 { | 1070 7 | 1070 1 | 1002 }";
  // 18 bytes of frame and filler key, a filler string of 242, then blocks of 20 bytes: 712 of
  // them end exactly at 14500.
  std::string small = "1001 ZELKO | 1002 { | 1000 F | 1000 " + std::string(242, 'f') + " | 1002 }";
  for (int i = 0; i < 1000; ++i) small += " | 1002 { | 1070 " + std::to_string(i) + " | 1040 " + std::to_string(i) + ".5 | 1002 }";
  std::string three = bigBlock(150, 250, 3);
  struct Row { const char* what; std::string text; size_t objects; } rows[] = {
      {"named block", named, 2},
      {"between blocks", small, 2},
      {"three objects", three, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CTQXData x;
    fill(x, row.text);
    std::vector<CTQEname> lines = saveOverLines(x);
    EXPECT_EQ(lines.size(), row.objects);
    for (const CTQEname& line : lines) EXPECT_TRUE(xdataOf(line, "ZELKO").starts_with("1001 ZELKO"));
    if (row.text == small) {
      EXPECT_TRUE(xdataOf(lines[0], "ZELKO").ends_with("1002 } | 1000 TQ_EED_CONT_MARK"));
    }
    std::vector<int> loaded;
    EXPECT_EQ(loadJoined(lines, &loaded), row.text);
    EXPECT_EQ(loaded.back(), 1);
  }
}

TEST_F(XDataTest, AFailedSaveLosesNothing) {
  CTQEname line = makeLine();
  CTQXData good;
  fill(good, "1001 ZELKO | 1002 { | 1070 110 | 1040 1 | 1002 }");
  ASSERT_EQ(good.saveTo(line), 1);
  const std::string before = xdataOf(line, "ZELKO");

  // The host refuses a string longer than 255 bytes: in a list written whole, and in the first
  // part of a list that is cut.
  const std::string refused = "1001 ZELKO | 1002 { | 1070 1 | 1000 " + std::string(300, 'x') + " | 1002 }";
  std::string cut = bigBlock(70, 250, 0);
  cut.insert(cut.find("| 1070 1000 |") + 12, "| 1000 " + std::string(300, 'x') + " ");
  for (const std::string& text : {refused, cut}) {
    CTQXData x;
    fill(x, text);
    x.gotoIndex(3);
    resbuf* cursor = x.getCurrent();
    EXPECT_EQ(x.saveTo(line), 0);
    EXPECT_EQ(describe(x.getList()), text);
    EXPECT_EQ(x.getCurrent(), cursor);
    EXPECT_EQ(x.isAllSaved(), 1);
    EXPECT_EQ(xdataOf(line, "ZELKO"), before);
  }
  // An object that cannot be read.
  CTQXData x;
  fill(x, "1001 ZELKO | 1002 { | 1070 2 | 1070 2 | 1002 }");
  EXPECT_EQ(x.saveTo(CTQEname()), 0);
  EXPECT_EQ(x.count(), 5);
}

TEST_F(XDataTest, AnApplicationNameWithAStarIsNeverRegistered) {
  CTQEname line = makeLine();
  CTQXData x;
  x.setAppName("Z*");
  x.setInt(1, 1);
  EXPECT_EQ(x.saveTo(line), 0);   // the host knows no such application
  resbuf* record = acdbTblSearch("APPID", "Z*");
  EXPECT_EQ(record, nullptr);
  acutRelRb(record);
  CTQXData y;
  y.setAppName("TQTEST");
  y.setInt(1, 1);
  EXPECT_EQ(y.saveTo(line), 1);
  record = acdbTblSearch("APPID", "TQTEST");
  EXPECT_NE(record, nullptr);
  acutRelRb(record);
}

TEST_F(XDataTest, NestedBlocksAreClosedAndReopenedLevelByLevel) {
  // A block holding nested blocks, cut inside the innermost one, inside the middle one and
  // right after a "{" (which is never separated from its key).
  std::string strings;
  for (int i = 0; i < 30; ++i) strings += " | 1000 " + std::string(240, static_cast<char>('a' + i % 26));
  const std::string deep = "1001 ZELKO | 1002 { | 1070 300 | 1000 outer | 1002 { | 1000 mid | 1002 { | 1070 9" +
                           strings + strings + " | 1002 } | 1002 } | 1002 }";
  std::string brace = "1001 ZELKO | 1002 { | 1070 1 | 1000 " + std::string(200, 'p');
  for (int i = 0; i < 56; ++i) brace += " | 1000 " + std::string(250, 'q');
  brace += " | 1000 " + std::string(161, 'r') + " | 1002 { | 1002 { | 1070 5 | 1002 } | 1002 } | 1002 }";
  const std::string mid = "1001 ZELKO | 1002 { | 1070 2 | 1002 { | 1000 in" + strings + " | 1002 }" + strings + " | 1002 }";
  for (const std::string& text : {deep, brace, mid}) {
    SCOPED_TRACE(text.substr(0, 80));
    CTQXData x;
    fill(x, text);
    std::vector<CTQEname> lines = saveOverLines(x);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(x.isAllSaved(), 1);
    for (const CTQEname& line : lines) {
      const std::string stored = xdataOf(line, "ZELKO");
      size_t opened = 0, closed = 0;
      for (size_t at = 0; (at = stored.find("1002 {", at)) != std::string::npos; ++at) ++opened;
      for (size_t at = 0; (at = stored.find("1002 }", at)) != std::string::npos; ++at) ++closed;
      EXPECT_EQ(opened, closed);
    }
    EXPECT_EQ(loadJoined(lines), text);
  }
}

TEST_F(XDataTest, AllApplicationsOverTheLimitSaveAgain) {
  // Two applications' data on one object, loaded with "*" and saved over several objects: each
  // remainder goes on under the application it was cut in.
  acdbRegApp("OTHER");
  std::string text = bigBlock(29, 250, 0) + " | 1001 OTHER | 1002 { | 1070 7";
  for (int i = 0; i < 29; ++i) text += " | 1000 " + std::string(250, 'o');
  text += " | 1002 }";
  CTQEname source = makeLine(-1);
  {
    CTQXData zelko, other;
    const size_t cut = text.find(" | 1001 OTHER");
    fill(zelko, text.substr(0, cut));
    other.setAppName("OTHER");
    other.set(parse(text.substr(cut + 3)));
    ASSERT_EQ(zelko.saveTo(source), 1);
    ASSERT_EQ(other.saveTo(source), 1);
  }
  CTQXData all;
  ASSERT_EQ(all.load("*", source), 1);
  std::vector<CTQEname> lines;
  do {
    lines.push_back(makeLine(static_cast<double>(lines.size())));
    ASSERT_EQ(all.saveTo(lines.back()), 1) << "save " << lines.size();
  } while (!all.isAllSaved() && lines.size() < 10);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(xdataOf(lines[1], "OTHER").starts_with("1001 OTHER | 1002 { | 1070 7 | 1000 o"));
  CTQXData back;
  for (const CTQEname& line : lines) EXPECT_EQ(back.load("*", line), 1);
  EXPECT_EQ(back.isAllLoaded(), 1);
  EXPECT_EQ(describe(back.getList()), "-3 | " + text);
}
