// The object menu settings: group-code kinds, property codes, the default popup, and the popup
// chosen for objects by class and type sections with group-code patterns.
#include "contextmenus/objectmenus.h"

#include <gtest/gtest.h>

#include <string>

#include "cad/resbuf.h"
#include "win/testing.h"

namespace {

const char* const kSettings =
    "[GroupCodes]\n"
    "Strings=8,1,70\n"
    "Integers=62,1,70\n"        // a later key wins: 1 and 70 are integers
    "Points=10\n"
    "Doubles=40\n"
    "[General]\n"
    "MenuGroup=POPSEL\n"
    "SetProp=8,62\n"
    "DefaultPopUp=Default\n"
    "[AcDbLine]\n"
    "62:1=RED_LINE\n"
    "[LINE]\n"
    "8:3=LINE_ON_3\n"
    "=LINE_ANY\n"
    "[circle]\n"                 // lower-case section name
    "6:DASHED=BY_LINETYPE\n"     // 6 is not declared: counts as absent
    "1:X*=NEVER\n"               // the circle has no group 1
    "8:contour=LOWER\n"          // lower-case pattern: never matches
    "8:3;62:5;8:AXIS=AXIS_BLUE\n" // the later condition on 8 replaces the earlier one
    "8:3;62:5=CONTOUR_BLUE\n"
    "40:5.0*=BIG\n"
    "8:3=\n"                     // no popup name: ignored
    "a=b=c\n"                    // three pieces: ignored
    "8=NO_COLON;=BROKEN\n"
    "10:1`.5*=AT_X_1_5\n"            // "`" takes the next character literally

    "[POINT]\n"
    "[TEXT]\n"
    "1:4*=FORTY\n"
    "70:3=SEVENTY\n"
    "=TEXT_ANY\n";

bool layerName(int number, std::string& name) {
  if (number != 3) return false;
  name = "CONTOUR";
  return true;
}

class ObjectMenusTest : public win::test::RootTest {
 protected:
  void SetUp() override {
    root.write("popsel.ini", kSettings);
    menus.setPrinter([this](const std::string& text) { printed += text; });
    ASSERT_EQ(menus.read(root.native("popsel.ini").c_str(), layerName), 1);
  }
  void TearDown() override {
    for (resbuf* list : lists) acutRelRb(list);
  }
  CTQMenuObject object(const char* cls, const char* type, resbuf* list) {
    lists.push_back(list);
    return {cls, type, list};
  }
  CTQMenuObject line(const char* layer, int colour, const char* cls = "AcDbLine", const char* type = "LINE") {
    const double a[3] = {0, 0, 0}, b[3] = {10, 0, 0};
    return object(cls, type, acutBuildList(RTDXF0, "LINE", 8, layer, 62, colour, 10, a, 11, b, 0));
  }
  CTQMenuObject circle(const char* layer, int colour, double radius, double x = 0) {
    const double c[3] = {x, 0, 0};
    return object("AcDbCircle", "CIRCLE",
                  acutBuildList(RTDXF0, "CIRCLE", 8, layer, 6, "DASHED", 62, colour, 10, c, 40, radius, 0));
  }
  std::string choose(const CTQMenuObject& o) { return menus.choosePopupName(&o); }

  CTQObjectMenus menus;
  std::string printed;
  std::vector<resbuf*> lists;
};

TEST_F(ObjectMenusTest, GeneralAndGroupCodes) {
  EXPECT_EQ(menus.defaultPopup(), "Default");
  EXPECT_EQ(menus.propertyCodes(), (std::vector<int>{8, 62}));
  EXPECT_EQ(menus.choosePopupName(nullptr), "Default");
  struct Row { int code; bool declared; CTQObjectMenus::Kind kind; } rows[] = {
      {8, true, CTQObjectMenus::Kind::String},  {1, true, CTQObjectMenus::Kind::Integer},
      {70, true, CTQObjectMenus::Kind::Integer}, {10, true, CTQObjectMenus::Kind::Point},
      {40, true, CTQObjectMenus::Kind::Real},   {6, false, CTQObjectMenus::Kind::String},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    CTQObjectMenus::Kind kind = CTQObjectMenus::Kind::String;
    EXPECT_EQ(menus.kindOf(row.code, kind), row.declared);
    if (row.declared) {
      EXPECT_EQ(kind, row.kind);
    }
  }
  // Sections are stored upper case, without the two reserved ones; the empty one has no rules.
  EXPECT_EQ(menus.rules().count("CIRCLE"), 1u);
  EXPECT_EQ(menus.rules().count("GENERAL"), 0u);
  EXPECT_TRUE(menus.rules().at("POINT").empty());
  // Malformed lines are dropped; "8=NO_COLON;=BROKEN" splits into three pieces at "=".
  EXPECT_EQ(menus.rules().at("CIRCLE").size(), 7u);
}

TEST_F(ObjectMenusTest, PropertyTextsByKind) {
  CTQMenuObject c = circle("Contour", 5, 2.5, 1.5);
  struct Row { int code; int found; const char* text; } rows[] = {
      {8, 1, "Contour"}, {62, 1, "5"}, {40, 1, "2.500000"}, {10, 1, "1.500000,0.000000,0.000000"},
      {1, 0, "(kept)"},  {6, 0, "(kept)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    std::string text = "(kept)";
    EXPECT_EQ(menus.getObjectProperty(c, row.code, text), row.found);
    EXPECT_EQ(text, row.text);
  }
  // Only the undeclared code the object has is reported.
  EXPECT_EQ(printed, "\nObjProp: Undefined group code 6");
}

TEST_F(ObjectMenusTest, PopupChoiceByClassTypeAndPatterns) {
  struct Row { const char* what; CTQMenuObject object; const char* popup; } rows[] = {
      // A class section takes precedence over the type section, even when nothing matches.
      {"red line", line("CONTOUR", 1), "RED_LINE"},
      {"line of class section without match", line("CONTOUR", 3), "CMDOBJECT"},
      {"type section: layer number 3 is CONTOUR", line("CONTOUR", 3, "AcDbFoo"), "LINE_ON_3"},
      {"type section: another layer", line("AXIS", 3, "AcDbFoo"), "LINE_ANY"},
      {"layer compared upper case", line("contour", 3, "", "line"), "LINE_ON_3"},
      {"later condition on a code wins", circle("AXIS", 5, 1), "AXIS_BLUE"},
      {"all conditions", circle("CONTOUR", 5, 1), "CONTOUR_BLUE"},
      {"real pattern", circle("CONTOUR", 1, 5), "BIG"},
      {"point pattern", circle("CONTOUR", 1, 1, 1.5), "AT_X_1_5"},
      {"no rule matches", circle("CONTOUR", 1, 1, 2), "CMDOBJECT"},
      {"no section", object("AcDbArc", "ARC", acutBuildList(RTDXF0, "ARC", 8, "0", 0)), "CMDOBJECT"},
      {"empty section", object("AcDbPoint", "POINT", acutBuildList(RTDXF0, "POINT", 0)), "CMDOBJECT"},
      {"integer code 70", object("AcDbText", "TEXT", acutBuildList(RTDXF0, "TEXT", 1, "x", 70, 3, 0)), "SEVENTY"},
      {"a string item declared integer keeps its text",
       object("AcDbText", "TEXT", acutBuildList(RTDXF0, "TEXT", 1, "42", 0)), "FORTY"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(choose(row.object), row.popup);
  }
}

TEST_F(ObjectMenusTest, UndeclaredCodeCountsAsAbsentWithItsMessageEachTime) {
  CTQMenuObject c = circle("CONTOUR", 5, 1);
  EXPECT_EQ(choose(c), "CONTOUR_BLUE");
  EXPECT_EQ(choose(c), "CONTOUR_BLUE");
  EXPECT_EQ(printed, "\nObjProp: Undefined group code 6\nObjProp: Undefined group code 6");
}

// Numbers in the rules are decimal: a layer number or group code in another form (hexadecimal,
// trailing text) refuses its rule, which is named; a layer pattern that is no number stays a
// layer name.
TEST(ObjectMenusFile, NumbersInRulesAreDecimalAndOthersAreNamed) {
  win::test::TempRoot root;
  CTQObjectMenus menus;
  std::string printed;
  menus.setPrinter([&](const std::string& text) { printed += text; });
  root.write("popsel.ini",
             "[GroupCodes]\nStrings=8,0x3E\n"
             "[LINE]\n8:0x0=HEX\n8:0abc=TRAILING\n0x8:0=HEX_CODE\n8:+0=ZERO\n8:AXIS=NAMED\n=ANY\n");
  const std::string path = root.native("popsel.ini");
  ASSERT_EQ(menus.read(path.c_str(), [](int number, std::string& name) {
    if (number != 0) return false;
    name = "0";
    return true;
  }), 1);
  EXPECT_EQ(printed, "\npopsel: " + path + ": [GroupCodes] Strings: \"0x3E\" is no decimal group code; it is left out."
                     "\npopsel: " + path + ": [LINE] 8:0x0=HEX: \"0x0\" is no decimal layer number; the rule is not used."
                     "\npopsel: " + path + ": [LINE] 8:0abc=TRAILING: \"0abc\" is no decimal layer number; the rule is not "
                     "used.\npopsel: " + path + ": [LINE] 0x8:0=HEX_CODE: \"0x8\" is no decimal group code; the rule is "
                     "not used.");
  const double a[3] = {0, 0, 0}, b[3] = {10, 0, 0};
  resbuf* zero = acutBuildList(RTDXF0, "LINE", 8, "0", 10, a, 11, b, 0);
  resbuf* axis = acutBuildList(RTDXF0, "LINE", 8, "AXIS", 10, a, 11, b, 0);
  const CTQMenuObject onZero{"AcDbLine", "LINE", zero}, onAxis{"AcDbLine", "LINE", axis};
  EXPECT_EQ(menus.choosePopupName(&onZero), "ZERO");
  EXPECT_EQ(menus.choosePopupName(&onAxis), "NAMED");
  EXPECT_EQ(menus.rules().at("LINE").size(), 3u);
  acutRelRb(zero);
  acutRelRb(axis);
}

// A section or a key given a second time is never read (the first one is): each is named with
// its line when the file is read, and the first one holds.
TEST(ObjectMenusFile, RepeatedSectionsAndKeysAreNamedWithTheirLines) {
  win::test::TempRoot root;
  CTQObjectMenus menus;
  std::string printed;
  menus.setPrinter([&](const std::string& text) { printed += text; });
  root.write("popsel.ini",
             "[General]\nDefaultPopUp=FIRST\n; a comment\ndefaultpopup=SECOND\n"
             "[LINE]\n8:AXIS=AXIS\n=ANY\n8:axis=OTHER\n8:AXIS=NEVER\n=NEVER\n"
             "[CIRCLE]\n=CIRCLE\n"
             "[line]\n=LATER\n");
  const std::string path = root.native("popsel.ini");
  ASSERT_EQ(menus.read(path.c_str(), nullptr), 1);
  EXPECT_EQ(printed, "\npopsel: " + path + ", line 4: [General] defaultpopup=SECOND: the key \"defaultpopup\" was "
                     "given on line 2; this one is not used."
                     "\npopsel: " + path + ", line 9: [LINE] 8:AXIS=NEVER: the key \"8:AXIS\" was given on line 6; "
                     "this one is not used."
                     "\npopsel: " + path + ", line 10: [LINE] =NEVER: the key \"\" was given on line 7; this one is "
                     "not used."
                     "\npopsel: " + path + ", line 13: the section [line] was given on line 5; this one is not read.");
  EXPECT_EQ(menus.defaultPopup(), "FIRST");
  resbuf* list = acutBuildList(RTDXF0, "LINE", 8, "0", 0);
  const CTQMenuObject line{"AcDbLine", "LINE", list};
  EXPECT_EQ(menus.choosePopupName(&line), "ANY");
  acutRelRb(list);
}

TEST(ObjectMenusFile, MissingFileEmptiesTheModelAndKeepsTheDefaultPopup) {
  win::test::TempRoot root;
  CTQObjectMenus menus;
  root.write("popsel.ini", "[General]\nDefaultPopUp=Default\nSetProp=8\n[LINE]\n=LINE_ANY\n");
  ASSERT_EQ(menus.read(root.native("popsel.ini").c_str(), nullptr), 1);
  EXPECT_EQ(menus.read(root.native("missing.ini").c_str(), nullptr), 0);
  EXPECT_TRUE(menus.rules().empty());
  EXPECT_TRUE(menus.propertyCodes().empty());
  EXPECT_EQ(menus.defaultPopup(), "Default");
  resbuf* list = acutBuildList(RTDXF0, "LINE", 8, "0", 0);
  CTQMenuObject o{"AcDbLine", "LINE", list};
  EXPECT_EQ(menus.choosePopupName(&o), "CMDOBJECT");
  acutRelRb(list);
}

}  // namespace
