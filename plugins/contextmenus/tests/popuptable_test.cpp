// The popup table read from popup menu files, shown as a dump of each popup's structure: items
// "Label#id", "-" a separator, "Title>(...)" a submenu.
#include "contextmenus/popuptable.h"

#include <gtest/gtest.h>

#include <string>

#include "win/testing.h"

namespace {

std::string dump(HMENU menu) {
  std::string out;
  const std::vector<win::MenuItem>* items = win::menuItems(menu);
  if (!items) return "(no menu)";
  for (const win::MenuItem& item : *items) {
    if (!out.empty()) out += "|";
    if (item.separator) out += "-";
    else if (item.submenu) out += item.text + ">(" + dump(item.submenu) + ")";
    else out += item.text + "#" + std::to_string(item.id);
  }
  return out;
}

class PopupTableTest : public win::test::RootTest {
 protected:
  std::string load(const std::string& text) {
    root.write("popsel.mnu", text);
    EXPECT_EQ(table.load(root.native("popsel.mnu").c_str()), 1);
    return root.native("popsel.mnu");
  }
  std::string popup(const char* name) {
    CTQPopupMenu* p = table.findPopup(name);
    return p ? dump(p->handle()) : "(none)";
  }
  CTQPopupMenuTable table;
};

const char* const kMenu =
    "; popups of the test\n"
    "skipped [before]the first header\n"
    "**Line\n"
    "[Erase]_ERASE\n"
    "[--]\n"
    "  [Move]_MOVE\n"                       // leading blanks go
    "[->More]lost text\n"
    "[Copy]_COPY\n"
    "[->Inner]_INNER\n"                     // inside a submenu: a plain item with the arrow
    "[<-Rotate]_ROTATE\n"
    "[<-Stray]_STRAY\n"                     // no submenu open: a plain item with the arrow
    "]bad[_BAD\n"                           // "]" before "[": skipped, no id
    "no brackets at all\n"
    "  / a slash comment\n"
    "\t;a comment\n"
    "\n"
    "[Trail]_LINE  \r\n"                    // trailing blanks kept, CR dropped
    "  ** spaced\n"                         // blanks before "**" go, the one after stays
    "[->Open]x\n"
    "[Lost]_LOST\n"
    "**Arc\n"                               // discards the open submenu with its item
    "[Arc item]_ARC\n";

TEST_F(PopupTableTest, MenuStructureAndIdsInFileOrder) {
  load(kMenu);
  EXPECT_EQ(popup("LINE"), "Erase#5001|-|Move#5002|More>(Copy#5003|->Inner#5004|Rotate#5005)|<-Stray#5006|Trail#5007");
  EXPECT_EQ(popup("line"), popup("LINE"));
  EXPECT_EQ(popup(" SPACED"), "");          // its submenu was never closed
  EXPECT_EQ(popup("SPACED"), "(none)");
  EXPECT_EQ(popup("ARC"), "Arc item#5009");   // 5008 went with the discarded submenu
  EXPECT_EQ(table.popupCount(), 3u);
  ASSERT_EQ(table.errors().size(), 1u);
  EXPECT_NE(table.errors()[0].find(", line 19: the submenu \"Open\" is not closed"), std::string::npos) << table.errors()[0];

  struct Row { long id; const char* text; } rows[] = {
      {5000, ""}, {4999, ""}, {-1, ""}, {5001, "_ERASE"}, {5003, "_COPY"}, {5004, "_INNER"},
      {5005, "_ROTATE"}, {5007, "_LINE  "}, {5008, "_LOST"}, {5009, "_ARC"}, {5010, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    EXPECT_STREQ(table.getCommandText(row.id).GetString(), row.text);
  }
}

// A popup name given again and a submenu never closed are named with the file and line; the
// first popup of the name is kept.
TEST_F(PopupTableTest, FaultsOfTheFileAreNamedWithTheirLines) {
  const std::string file = load("**A\n[One]1\n**a\n[Two]2\n**B\n[->Sub]\n[In]x\n");
  EXPECT_EQ(popup("A"), "One#5001");
  EXPECT_STREQ(table.getCommandText(5002).GetString(), "x");   // the later A's item took no id
  EXPECT_EQ(table.errors(), (std::vector<std::string>{
                                file + ", line 3: the popup a was given on line 1; this one is left out.",
                                file + ", line 6: the submenu \"Sub\" is not closed ([<-...]); its items are left out."}));
  load("**A\n[One]1\n");
  EXPECT_TRUE(table.errors().empty());
}

TEST_F(PopupTableTest, AFailedReloadKeepsTheTable) {
  load("**LINE\n[Erase]_ERASE\n");
  EXPECT_EQ(table.load(root.native("missing.mnu").c_str()), 0);
  EXPECT_EQ(table.load(nullptr), 0);
  EXPECT_EQ(popup("LINE"), "Erase#5001");
  EXPECT_STREQ(table.getCommandText(5001).GetString(), "_ERASE");
  // A successful reload replaces everything.
  load("**CIRCLE\n[Move]_MOVE\n");
  EXPECT_EQ(popup("LINE"), "(none)");
  EXPECT_EQ(popup("CIRCLE"), "Move#5001");
}

// The shipped popup menu file: every popup the settings name exists, ids are unique.
TEST(ShippedPopupMenus, EveryPopupTheSettingsNameExists) {
  win::test::TempRoot root;
  CTQPopupMenuTable table;
  const std::string data = std::string(std::getenv("TORQVANE_SOURCE")) + "/data/bin/";
  ASSERT_EQ(table.load((data + "popsel.mnu").c_str()), 1);
  EXPECT_TRUE(table.errors().empty()) << table.errors()[0];
  for (const char* name : {"LINE", "LINE.MB", "CENTRELINE", "ARC", "CIRCLE", "LWPOLYLINE", "TEXT", "MTEXT",
                           "DIMENSION", "INSERT", "HATCH", "DEFAULT", "CIRCLE.MB"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(table.findPopup(name), nullptr);
  }
  EXPECT_STREQ(table.getCommandText(5001).GetString(), "_ERASE");
}

}  // namespace
