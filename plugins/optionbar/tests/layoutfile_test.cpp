// The layout file: the line cache over several files, the section lookup, the entry and title
// parser over its odd forms, the '|' lists, the combo contents with their first choice, and the
// shipped layout file.
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "layoutfile.h"
#include "testsupport/process.h"
#include "win/testing.h"

namespace {

// Fixture for the cache tests. Each test writes small layout files and hands their paths to an
// OptbarLayoutCache, which uses the path as the key in load, findSection, faults and isCached.
class LayoutFileTest : public ::testing::Test {
 protected:
  // Returns the native path, the form the tests pass to the cache. A failed write is reported with
  // EXPECT_TRUE, because gtest's ASSERT macros cannot be used in a function that returns a value.
  std::string write(const std::string& name, const std::string& text) {
    EXPECT_TRUE(root.write(name, text));
    return root.native(name);
  }
  // gtest builds a new fixture object for each test, so a file name used in one test does not meet
  // the same name in another.
  win::test::TempRoot root;
};

// findSection returns the index of the line after the "***" header, here the title line. The
// second file has blanks around its header and a tab before its title, and both must come out
// trimmed. Both files hold a LINE section, so the path has to decide which one is found.
TEST_F(LayoutFileTest, SectionsOfTwoFilesAreFoundEachInItsOwnFile) {
  OptbarLayoutCache cache;
  const std::string first = write("a.mnu", "; comment\n\n***Line\n[Line]\n[Close]_close\n");
  const std::string second = write("b.mnu", "  ***CIRCLE  \n\t[Circle]\n[2P]_2p\n***LINE\n[Other line]\n");
  ASSERT_TRUE(cache.load(first));
  ASSERT_TRUE(cache.load(second));
  const int line = cache.findSection(first, "LINE");   // "***Line" matches LINE
  ASSERT_GE(line, 0);
  EXPECT_EQ("[Line]", *cache.line(line));
  const int circle = cache.findSection(second, "circle");
  ASSERT_GE(circle, 0);
  EXPECT_EQ("[Circle]", *cache.line(circle));
  EXPECT_EQ("[Other line]", *cache.line(cache.findSection(second, "LINE")));
  EXPECT_EQ(-1, cache.findSection(first, "CIRCLE"));   // the lookup stops at the first file's end
  EXPECT_EQ(-1, cache.findSection(root.native("never.mnu"), "LINE"));
}

// A section given twice is named with the file and both lines; the first is used.
TEST_F(LayoutFileTest, ASectionGivenTwiceIsNamedWithItsLines) {
  OptbarLayoutCache cache;
  const std::string path = write("d.mnu", "; comment\n***LINE\n[Line]\n\n***Circle\n[Circle]\n***line\n[Again]\n");
  ASSERT_TRUE(cache.load(path));
  EXPECT_EQ("[Line]", *cache.line(cache.findSection(path, "LINE")));
  EXPECT_EQ(cache.faults(path),
            std::vector<std::string>{path + ", line 7: the section ***line was given on line 2; this one is not used."});
  const std::string clean = write("e.mnu", "***LINE\n[Line]\n");
  ASSERT_TRUE(cache.load(clean));
  EXPECT_TRUE(cache.faults(clean).empty());
}

// Covers three outcomes of load: an unchanged file adds no lines, a changed file loses its old
// sections, and a file with only comments and blanks loads successfully yet is not cached. The
// return value therefore tells whether the file could be read, not whether lines were stored.
TEST_F(LayoutFileTest, ACachedFileIsReadAgainOnlyWhenChangedAndAnEmptyOneIsNotCached) {
  OptbarLayoutCache cache;
  const std::string path = write("o.mnu", "***LINE\n[Line]\n");
  ASSERT_TRUE(cache.load(path));
  const size_t lines = cache.size();
  ASSERT_TRUE(cache.load(path));
  EXPECT_EQ(lines, cache.size());   // unchanged: not read again
  // The new text is also shorter, 13 characters against 15, so the two versions differ in size
  // even when both are written within one clock tick.
  write("o.mnu", "***ARC\n[Arc]\n");
  ASSERT_TRUE(cache.load(path));
  EXPECT_EQ(-1, cache.findSection(path, "LINE"));
  EXPECT_EQ("[Arc]", *cache.line(cache.findSection(path, "ARC")));

  const std::string comments = write("c.mnu", "; only\n\n   \n;comments\n");
  ASSERT_TRUE(cache.load(comments));
  EXPECT_FALSE(cache.isCached(comments));
  EXPECT_FALSE(cache.load(root.native("missing.mnu")));
}

// The form is label, then display and send variables joined by ':', then the selection variable.
// The ending E makes the box editable, and ComboSet rather than ComboSend sets setCombo.
TEST(LayoutEntryTest, ComboSpecWithBlanksEverywhereComesOutTrimmed) {
  const OptbarEntry e = tqParseOptbarEntry("[_ComboSetE( \"Radius\" , RADII : RSEND , RSEL )]RADIUS");
  ASSERT_EQ(OptbarEntry::kCombo, e.kind);
  EXPECT_TRUE(e.setCombo);
  EXPECT_TRUE(e.editable);
  EXPECT_EQ("Radius", e.caption);
  EXPECT_EQ("RADII", e.display);
  EXPECT_EQ("RSEND", e.send);
  EXPECT_EQ("RSEL", e.selection);
  EXPECT_EQ("RADIUS", e.tail);
}

TEST(LayoutEntryTest, EntryKindsAndOddForms) {
  struct Case {
    const char* line;
    OptbarEntry::Kind kind;
    bool setCombo, editable;
    const char* caption;
    const char* display;
    const char* send;
    const char* tail;
    const char* picture;
  };
  // Only the exact texts "[--]" and "[**]" are special; "[---]" is an ordinary button. Without a
  // ':' one variable serves for both lists, so MODES is expected as display and as send. Text
  // after the closing bracket is kept unchanged as the tail.
  const Case cases[] = {
      {"[--]", OptbarEntry::kGap, false, false, "", "", "", "", ""},
      {"[**]", OptbarEntry::kRowBreak, false, false, "", "", "", "", ""},
      {"[Close]_close;", OptbarEntry::kButton, false, false, "Close", "", "", "_close;", ""},
      {"[---]x", OptbarEntry::kButton, false, false, "---", "", "", "x", ""},
      {"[]nothing", OptbarEntry::kIgnored, false, false, "", "", "", "", ""},
      {"no bracket", OptbarEntry::kIgnored, false, false, "", "", "", "", ""},
      {"[open only", OptbarEntry::kIgnored, false, false, "", "", "", "", ""},
      {"[_Picture( line.bmp )]", OptbarEntry::kPicture, false, false, "", "", "", "", "line.bmp"},
      {"[_picture(x.sld)]", OptbarEntry::kPicture, false, false, "", "", "", "", "x.sld"},
      {"[_Button(ortho.bmp)]^O", OptbarEntry::kPictureButton, false, false, "", "", "", "^O", "ortho.bmp"},
      {"[_ComboSet(\"Mode\",MODES)]MODE", OptbarEntry::kCombo, true, false, "Mode", "MODES", "MODES", "MODE", ""},
      {"[_ComboSend(\"D\",DIST:DSEND)]_dist;$(D)", OptbarEntry::kCombo, false, false, "D", "DIST", "DSEND",
       "_dist;$(D)", ""},
      {"[_ComboSendE(\"D\",DIST)]x", OptbarEntry::kCombo, false, true, "D", "DIST", "DIST", "x", ""},
      // A comma in the label ends the label part: the rest is taken as the variables.
      {"[_ComboSet(\"A,B\",V)]N", OptbarEntry::kCombo, true, false, "A", "B\"", "B\"", "N", ""},
      // Missing pieces drop the entry.
      {"[_ComboSet(Mode,MODES)]MODE", OptbarEntry::kIgnored, false, false, "", "", "", "", ""},
      {"[_ComboSet(\"Mode\" MODES)]MODE", OptbarEntry::kIgnored, false, false, "", "", "", "", ""},
      {"[_ComboSet(\"Mode\",MODES]MODE", OptbarEntry::kIgnored, false, false, "", "", "", "", ""},
      {"[_ComboSet(\"Mode\",MODES) MODE", OptbarEntry::kIgnored, false, false, "", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const OptbarEntry e = tqParseOptbarEntry(c.line);
    EXPECT_EQ(c.kind, e.kind);
    // For ignored entries only the kind is part of the contract, so the empty columns of those
    // rows are not compared. If just one side is ignored, the check above has already failed.
    if (e.kind == OptbarEntry::kIgnored || c.kind == OptbarEntry::kIgnored) continue;
    EXPECT_EQ(c.setCombo, e.setCombo);
    EXPECT_EQ(c.editable, e.editable);
    EXPECT_EQ(c.caption, e.caption);
    EXPECT_EQ(c.display, e.display);
    EXPECT_EQ(c.send, e.send);
    EXPECT_EQ(c.tail, e.tail);
    EXPECT_EQ(c.picture, e.picture);
  }
}

TEST(LayoutEntryTest, TitleLines) {
  struct Case {
    const char* line;
    bool set;
    const char* caption;
    const char* tail;
  };
  // A line ending in ']' is all caption, so "[a]b]" gives "a]b". Otherwise the first ']' splits
  // it: "[a]b]c" gives caption "a" and tail "b]c".
  const Case cases[] = {
      {"[Line]", true, "Line", ""},
      {"[Line]_close", true, "Line", "_close"},
      {"[a]b]", true, "a]b", ""},
      {"[a]b]c", true, "a", "b]c"},
      {"[]]x", true, "]", "x"},   // a ']' right at the start of the rest does not split
      {"[no close", false, "", ""},
      {"Xtitle]", true, "title", ""},   // the first character is dropped whatever it is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Declared inside the loop so that a row expecting empty strings, such as "[no close", is not
    // compared with text left by the row before.
    std::string caption, tail;
    EXPECT_EQ(c.set, tqParseOptbarTitle(c.line, caption, tail));
    EXPECT_EQ(c.caption, caption);
    EXPECT_EQ(c.tail, tail);
  }
}

TEST(LayoutEntryTest, ListsKeepInnerEmptiesAndDropAnEmptyLast) {
  using V = std::vector<std::string>;
  // Pieces are trimmed before they are judged empty: the lone tab becomes an empty middle item and
  // stays, while the final blank in the next case is dropped. The extra parentheses keep the macro
  // from splitting its arguments at the commas inside the braces.
  EXPECT_EQ((V{"1", "", "3"}), tqSplitOptbarList(" 1 |\t| 3 ", '|'));
  EXPECT_EQ((V{"1", "2"}), tqSplitOptbarList("1|2| ", '|'));
  EXPECT_EQ((V{}), tqSplitOptbarList("", '|'));
  EXPECT_EQ((V{"<Yes>", "No", "Exit"}), tqSplitOptbarList("<Yes>/No/Exit", '/'));
}

class ComboContentsTest : public ::testing::Test {
 protected:
  // Parses one entry line and resolves it through two lookups: the first returns a variable's
  // value, or an empty string for an unknown name, the second a remembered choice. Both read the
  // maps at call time, so a test may change them between calls.
  OptbarComboContents contents(const char* line) {
    const OptbarEntry e = tqParseOptbarEntry(line);
    return tqOptbarComboContents(
        e, [this](const std::string& n) { return values.count(n) ? values[n] : std::string(); },
        [this](const std::string& n, std::string& v) {
          // Testing with count first keeps operator[] from adding an empty entry for a name that
          // was only asked about.
          if (!remembered.count(n)) return false;
          v = remembered[n];
          return true;
        });
  }
  std::map<std::string, std::string> values{{"D", "ten|twenty|thirty"}, {"S", "10|20"}, {"DS", "a|b|c"}};
  // Keyed by the entry's NAME, the text after the closing bracket, which is "N" in these tests. It
  // stays empty unless a test fills it.
  std::map<std::string, std::string> remembered;
};

// Display and send values are paired by position and the longer list is cut to the shorter:
// "thirty" has no send value, so it is left out.
TEST_F(ComboContentsTest, ThreeDisplayAndTwoSendValuesGiveTwoEntries) {
  const OptbarComboContents c = contents("[_ComboSet(\"L\",D:S)]N");
  ASSERT_FALSE(c.dropped);
  EXPECT_EQ((std::vector<std::string>{"ten", "twenty"}), c.display);
  EXPECT_EQ((std::vector<std::string>{"10", "20"}), c.send);
  EXPECT_FALSE(c.hasSelectionText);   // nothing remembered
  EXPECT_EQ(0, c.selected);
}

TEST_F(ComboContentsTest, NumberedSelectionOutsideTheListTakesTheFirst) {
  // Numbers count from 1 while selected counts from 0, so "#3" gives 2 for the three values a, b
  // and c. "#0" and "#4" lie outside the list and "#x" is no number; each falls back to 0.
  const std::pair<const char*, int> cases[] = {{"#3", 2}, {"#1", 0}, {"#0", 0}, {"#4", 0}, {"#x", 0}};
  for (auto [selection, expected] : cases) {
    SCOPED_TRACE(selection);
    values["SEL"] = selection;
    const OptbarComboContents c = contents("[_ComboSet(\"L\",DS,SEL)]N");
    EXPECT_EQ(expected, c.selected);
    EXPECT_FALSE(c.hasSelectionText);
  }
}

TEST_F(ComboContentsTest, SelectionTextMatchesSendValuesWithCase) {
  // The text after '~' is looked up among the send values 10 and 20, giving index 1. The box then
  // shows the display value at that index, "twenty", while selectionText keeps "20".
  values["SEL"] = "~20";
  OptbarComboContents c = contents("[_ComboSetE(\"L\",D:S,SEL)]N");
  EXPECT_EQ(1, c.selected);
  EXPECT_EQ("twenty", c.shownText);
  EXPECT_EQ("20", c.selectionText);

  // Text that matches no send value leaves the index at 0 but is still shown as it stands in this
  // editable box.
  values["SEL"] = "A";   // "a" is a send value, "A" is not
  c = contents("[_ComboSetE(\"L\",DS,SEL)]N");
  EXPECT_EQ(0, c.selected);
  EXPECT_EQ("A", c.shownText);

  // With SEL gone the selection variable yields an empty string, so the choice comes from the
  // value remembered under N: "c" is the third send value, index 2.
  values.erase("SEL");
  remembered["N"] = "c";
  c = contents("[_ComboSetE(\"L\",DS,SEL)]N");
  EXPECT_TRUE(c.hasSelectionText);
  EXPECT_EQ(2, c.selected);
}

TEST_F(ComboContentsTest, EntriesWithoutTheirPiecesOrSwitchedOffAreDropped) {
  values["OFF"] = ";;";
  EXPECT_TRUE(contents("[_ComboSet(\"L\",OFF:S)]N").dropped);    // display ";;" switches it off
  EXPECT_TRUE(contents("[_ComboSet(\"L\",NONE)]N").dropped);     // no send value
  EXPECT_TRUE(contents("[_ComboSet(\"\",D:S)]N").dropped);       // no label
  EXPECT_TRUE(contents("[_ComboSet(\"L\",D:S)]").dropped);       // no NAME
  EXPECT_FALSE(contents("[_ComboSet(\"L\",NONE:S)]N").dropped);  // an empty display list is kept
}

}  // namespace

namespace {

// The shipped option.mnu: every section the host commands and the drafting and dimensioning
// prompts ask for is there with a title, and each combo box lists values from torqvane.cfg
// [Environment] (the values the core hands over at a drawing start).
TEST(ShippedLayoutTest, SectionsInUseExistAndTheirCombosHaveValues) {
  const std::string source = testsupport::env("TORQVANE_SOURCE") + "/data/bin/";
  std::map<std::string, std::string> environment;
  std::istringstream cfg(testsupport::readText(source + "torqvane.cfg"));
  bool inEnvironment = false;
  for (std::string line; std::getline(cfg, line);) {
    // Each line starting with '[' switches the flag on or off, so keys of other sections are
    // skipped. The heading must equal "[Environment]" exactly.
    if (!line.empty() && line[0] == '[') inEnvironment = line == "[Environment]";
    const size_t eq = line.find('=');
    // Splits at the first '=', so a value may itself contain '='. Keys are stored in upper case
    // because the lookup below converts its name the same way.
    if (inEnvironment && eq != std::string::npos) environment[tqOptbarUpper(line.substr(0, eq))] = line.substr(eq + 1);
  }
  // Stops here when no values were read; otherwise the combo checks below would fail one by one
  // for the same reason.
  ASSERT_FALSE(environment.empty());
  OptbarLayoutCache cache;
  const std::string path = source + "option.mnu";
  ASSERT_TRUE(cache.load(path));
  // The streamed message is evaluated only when the check fails, so element 0 is read only when
  // the fault list has one.
  EXPECT_TRUE(cache.faults(path).empty()) << cache.faults(path)[0];
  for (const char* name : {"LINE", "CIRCLE", "ARC", "PLINE", "DTEXT", "MOVE", "COPY", "ZOOM", "UNDO", "ZIGZAGLINE",
                           "DETAIL", "GETDIAMETER", "GETDISTANCE", "GETRADIUS", "GETANGLE", "GETTOLERANCE", "MOVEX",
                           "MOVEY", "MOVEZ", "MOVEANDROT", "COPYANDROT", "HATCHMAN", "HATCHMANPROP", "POINTAID"}) {
    SCOPED_TRACE(name);
    const int line = cache.findSection(path, name);
    // The index is passed to tqReadOptbarSection next, so a missing section ends the test here and
    // the names after it are not checked.
    ASSERT_GE(line, 0);
    const OptbarSection section = tqReadOptbarSection(cache, line);
    EXPECT_TRUE(section.titleSet);
    EXPECT_FALSE(section.entries.empty());
    for (const OptbarEntry& entry : section.entries) {
      if (entry.kind != OptbarEntry::kCombo) continue;
      // The second lookup always answers false, so nothing is remembered and the contents come
      // from the configuration values alone.
      const OptbarComboContents combo = tqOptbarComboContents(
          entry,
          [&](const std::string& n) {
            auto found = environment.find(tqOptbarUpper(n));
            return found == environment.end() ? std::string() : found->second;
          },
          [](const std::string&, std::string&) { return false; });
      EXPECT_FALSE(combo.dropped) << entry.display;
      EXPECT_GE(combo.display.size(), 5u) << entry.display;
    }
  }
}

}  // namespace
