// Dimensions: effective values (override, else style record, else default), overrides set on a
// new dimension kept once it is made, the measurement against projections worked out by hand,
// the text pattern's prefix, suffix and parentheses, the fit mode, the kinds' lists and leaders.
#include <cmath>
#include <string>

#include "cad/reactors.h"
#include "common/dimkinds.h"
#include "common/records.h"
#include "common/wrapperarrays.h"
#include "common/wrappers.h"
#include "support.h"

namespace {

// Builds dimensions, leaders, styles and solids through the wrappers and checks both what their
// getters answer and what reaches the drawing. Some tests work in memory only, on a group list
// given with setNewList or attach; others call create or update and then read the stored entity
// back by its name. Setters put a value either in the entity's own groups or in its style
// overrides, getters must see it at once, and update writes it. The expected numbers come from
// small point sets such as a 3-4-5 triangle, so they can be checked by hand.
class DimensionsTest : public commontest::DrawingTest {
 protected:
  void SetUp() override {
    commontest::DrawingTest::SetUp();
    // The tests turn entity names back into wrappers with createFromName and expect cast to find
    // the exact kind, so the registration comes before a test body runs.
    tqRegisterWrapperClasses();
  }
};

}  // namespace

// Follows one dimension through three states: style values only, overrides set but not yet
// written, and overrides written. The getters must give the same answers in the last two.
TEST_F(DimensionsTest, EffectiveValuesComeFromTheOverrideThenTheStyle) {
  CTQDimstyle style;
  ASSERT_EQ(style.openOrCreate("TQ25"), 1);
  style.putReal(147, 0.5);    // DIMGAP
  style.putReal(140, 2.5);    // DIMTXT
  style.putReal(146, 0.5);    // DIMTFAC
  style.putInt(289, 1);       // DIMATFIT
  // The style has to be in the drawing before the dimension names it, because the dimension looks
  // its values up there.
  ASSERT_EQ(style.update(), 1);

  CTQRotatedDimension dimension;
  ASSERT_EQ(dimension.create({0, 0, 0}, {3, 4, 0}, {0, 6, 0}, 0.0, ""), 1);
  ASSERT_EQ(dimension.setDimstyleName("TQ25"), 1);
  ASSERT_EQ(dimension.update(), 1);
  // Naming a style copies nothing into the dimension: its extended data stays empty, so the 0.5
  // read next can only come from the style record.
  EXPECT_EQ(xdataOf(dimension.getEntityName(), "ACAD"), "");
  EXPECT_DOUBLE_EQ(dimension.getDimgap(), 0.5);              // the style's
  // The tolerance height is DIMTXT times DIMTFAC: 2.5 x 0.5 = 1.25.
  EXPECT_DOUBLE_EQ(dimension.getToleranceTextHeight(), 1.25);
  EXPECT_EQ(style.getFitMode(), 1);
  EXPECT_EQ(dimension.getFitMode(), 3);                      // overrides only, never the style
  EXPECT_EQ(dimension.setDimgap(0.7), 1);
  // The argument means "shown", the reverse of the stored variable. Passing 1 stores 0 under code
  // 75, as the list further down shows.
  EXPECT_EQ(dimension.setDimse1(1), 1);                      // shown: DIMSE1 0
  EXPECT_EQ(dimension.setDimtfac(2.0), 1);
  EXPECT_DOUBLE_EQ(dimension.getDimgap(), 0.7);              // the override
  EXPECT_EQ(dimension.isFirstExtensionLineShown(), 1);
  // The two factors are resolved separately: DIMTXT 2.5 still comes from the style while DIMTFAC
  // 2.0 is now an override, so 2.5 x 2.0 = 5.0.
  EXPECT_DOUBLE_EQ(dimension.getToleranceTextHeight(), 5.0);
  ASSERT_EQ(dimension.update(), 1);
  EXPECT_DOUBLE_EQ(dimension.getDimgap(), 0.7);              // still, once written
  // A new override goes to the start of the section, so the list runs opposite to the order of the
  // calls: 146 was set last and stands first, 147 was set first and stands last.
  EXPECT_EQ(xdataOf(dimension.getEntityName(), "ACAD"),
            "1001 ACAD | 1000 DSTYLE | 1002 { | 1070 146 | 1040 2 | 1070 75 | 1070 0 | 1070 147 | 1040 0.7 | 1002 }");
  // A style without the record: the defaults.
  CTQDimension orphan;
  orphan.setNewList(commontest::parse("0 DIMENSION | 3 NOSUCH"));
  // The list was never written to the drawing and its style name has no record, so both earlier
  // sources fail and the built-in default answers.
  EXPECT_DOUBLE_EQ(orphan.getDimgap(), 0.09);
  EXPECT_DOUBLE_EQ(orphan.getDimtxt(), 0.18);
  EXPECT_EQ(orphan.getDimtolj(), 1);
  EXPECT_EQ(orphan.getDimtdec(), 4);
}

// An existing dimension's changed groups and overrides reach the drawing in one change; the
// getters answer the overrides as written. A list that carries extended data of its own keeps
// the two changes, and its data is written after the overrides.
TEST_F(DimensionsTest, AnExistingDimensionIsWrittenInOneChange) {
  // Counts how often one entity is opened for modification. Notices about other objects in the
  // same drawing are ignored, so only writes to the watched dimension count.
  struct Opens : AcDbDatabaseReactor {
    AcDbObjectId watched;
    int count = 0;
    void objectOpenedForModify(const AcDbDatabase*, const AcDbObject* obj) override {
      count += obj->objectId() == watched ? 1 : 0;
    }
  } opens;
  CTQRotatedDimension dimension;
  ASSERT_EQ(dimension.create({0, 0, 0}, {3, 4, 0}, {0, 6, 0}, 0.0, ""), 1);
  ASSERT_EQ(dimension.setDimgap(0.5), 1);
  ASSERT_EQ(dimension.update(), 1);
  ASSERT_EQ(acdbGetObjectId(opens.watched, dimension.getEntityName().adsName()), Acad::eOk);
  AcDbDatabase* drawing = acdbHostApplicationServices()->workingDatabase();
  // Attached only after the first update, so that making the dimension and its first override are
  // not counted.
  drawing->addReactor(&opens);

  // One change to the extended data and one to a plain group are left pending together; a single
  // update has to carry both in one opening.
  ASSERT_EQ(dimension.setDimgap(0.7), 1);
  ASSERT_EQ(dimension.setColor(3), 1);
  ASSERT_EQ(dimension.update(), 1);
  EXPECT_EQ(opens.count, 1);
  EXPECT_DOUBLE_EQ(dimension.getDimgap(), 0.7);
  EXPECT_EQ(xdataOf(dimension.getEntityName(), "ACAD"), "1001 ACAD | 1000 DSTYLE | 1002 { | 1070 147 | 1040 0.7 | 1002 }");
  // A second wrapper made from the name reads the stored entity, so it shows what was really
  // written and not what the first wrapper remembers. The caller owns it and deletes it.
  CTQObject* wrapper = CTQObject::createFromName(dimension.getEntityName());
  auto* read = CTQRotatedDimension::cast(wrapper);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->getColor(), 3);
  EXPECT_DOUBLE_EQ(read->getDimgap(), 0.7);
  delete wrapper;

  // The count starts again for the second case, where two openings are expected.
  opens.count = 0;
  dimension.append(commontest::parse("-3 | 1001 ACAD | 1000 DSTYLE | 1002 { | 1070 147 | 1040 0.9 | 1002 }"));
  // The override 0.8 and the appended data with 0.9 use the same code 147. The override is written
  // first and the list's own data second, so the drawing ends up with 0.9.
  ASSERT_EQ(dimension.setDimgap(0.8), 1);
  ASSERT_EQ(dimension.update(), 1);
  EXPECT_EQ(opens.count, 2);
  EXPECT_EQ(xdataOf(dimension.getEntityName(), "ACAD"), "1001 ACAD | 1000 DSTYLE | 1002 { | 1070 147 | 1040 0.9 | 1002 }");
  // The reactor is a local object, so it is detached before the test returns and its storage goes
  // away.
  drawing->removeReactor(&opens);
}

// Overrides set while the dimension is only a list have no entity to live on yet. They have to
// wait in the wrapper and be written when update makes the entity.
TEST_F(DimensionsTest, OverridesOfANewDimensionAreKeptWhenItIsMade) {
  CTQAlignedDimension dimension;
  // createList only fills the wrapper; the entity is made by the update below. The "<>" in the
  // text stands for the measured value.
  ASSERT_EQ(dimension.createList({0, 0, 0}, {10, 0, 0}, {5, 3, 0}, "<> mm"), 1);
  EXPECT_EQ(dimension.setDimscale(2.0), 1);
  EXPECT_EQ(dimension.setFitMode(5), 1);
  ASSERT_EQ(dimension.update(), 1);
  EXPECT_EQ(dimension.isNew(), 0);
  EXPECT_DOUBLE_EQ(dimension.getDimscale(), 2.0);
  CTQObject* wrapper = CTQObject::createFromName(dimension.getEntityName());
  auto* read = CTQAlignedDimension::cast(wrapper);
  ASSERT_NE(read, nullptr);
  EXPECT_DOUBLE_EQ(read->getDimscale(), 2.0);
  // The combined mode is stored as DIMTMOVE plus 3: mode 5 is kept as 2 under code 279, which is
  // read directly below.
  EXPECT_EQ(read->getFitMode(), 5);   // DIMTMOVE 2
  int move = 0;
  EXPECT_EQ(read->overrides().getIntOverride(279, move), 1);
  EXPECT_EQ(move, 2);
  // Going from mode 5 to mode 2 has to reset the DIMTMOVE of 2 as well as set DIMATFIT; both
  // variables together make up the mode.
  EXPECT_EQ(read->setFitMode(2), 1);
  EXPECT_EQ(read->getFitMode(), 2);   // DIMATFIT 2, DIMTMOVE 0
  // An arrow block by name replaces the one by handle and turns DIMSAH on.
  read->overrides().setHandleOverride(343, "1F");
  EXPECT_EQ(read->setFirstArrowBlock("_OPEN"), 1);
  CString arrow;
  int separate = 0;
  EXPECT_EQ(read->overrides().getStringOverride(6, arrow), 1);
  EXPECT_EQ(arrow, "_OPEN");
  // The old handle must be gone, or the dimension would carry two answers, code 6 and code 343,
  // for the same arrow.
  EXPECT_EQ(read->overrides().findOverride(343), nullptr);
  EXPECT_EQ(read->overrides().getIntOverride(173, separate), 1);
  EXPECT_EQ(separate, 1);
  delete wrapper;
}

// Each row gives the bare groups of one dimension kind, so the kind is chosen from group 70 alone
// and not from a wrapper class.
TEST_F(DimensionsTest, MeasurementFromThePoints) {
  // p = (1, 1), q = (4, 5): distance 5, 3 across and 4 up.
  struct Row {
    const char* list;
    double expected;
  } rows[] = {
      {"0 DIMENSION | 70 32 | 13 1,1,0 | 14 4,5,0 | 50 0", 3.0},                     // rotated along X
      {"0 DIMENSION | 70 32 | 13 1,1,0 | 14 4,5,0 | 50 1.5707963267948966", 4.0},   // along Y
      {"0 DIMENSION | 70 32 | 13 1,1,0 | 14 4,5,0 | 50 0.9272952180016122", 5.0},   // along the points
      {"0 DIMENSION | 70 33 | 13 1,1,0 | 14 4,5,0", 5.0},                            // aligned
      {"0 DIMENSION | 70 3 | 10 1,1,0 | 15 4,5,0", 5.0},                             // diameter
      {"0 DIMENSION | 70 4 | 10 1,1,0 | 15 4,5,0", 5.0},                             // radius
      {"0 DIMENSION | 70 6 | 10 1,1,0 | 13 4,5,0", 4.0},                             // ordinate Y
      {"0 DIMENSION | 70 70 | 10 1,1,0 | 13 4,5,0", 3.0},                            // ordinate X
      {"0 DIMENSION | 70 198 | 10 1,1,0 | 13 4,5,0", 3.0},                           // X, user text position
      {"0 DIMENSION | 70 32 | 13 1,1,0 | 14 4,5,0 | 42 7.5", 7.5},                   // stored measurement
  };
  // The rotated rows project (3, 4) on the direction in group 50: 3 cos a + 4 sin a. At 0.927
  // radians the cosine is 0.6 and the sine 0.8, so 1.8 + 3.2 = 5. The low bits of group 70 name
  // the kind: 70 is 64 + 6, an ordinate with the X bit, and 198 adds 128 to that without changing
  // the result.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.list);
    CTQDimension dimension;
    dimension.setNewList(commontest::parse(row.list));
    // Starts at a value that no row expects, so a call that leaves it alone is noticed.
    double value = -1;
    EXPECT_EQ(dimension.getMeasurement(value), 1);
    EXPECT_NEAR(value, row.expected, 1e-12);
  }
  // DIMLFAC: 2 in model space; a negative factor counts as 1 in model space, by magnitude in paper space.
  CTQDimension scaled;
  scaled.setNewList(commontest::parse("0 DIMENSION | 70 33 | 13 1,1,0 | 14 4,5,0 | 67 0"));
  double value = 0;
  // The points are 5 apart, so the three factors below give 5 x 2 = 10, then 5 x 1 = 5 for -3 in
  // model space, then 5 x 3 = 15 for the same -3 in paper space.
  scaled.setDimlfac(2.0);
  scaled.getMeasurement(value);
  EXPECT_DOUBLE_EQ(value, 10.0);
  scaled.setDimlfac(-3.0);
  scaled.getMeasurement(value);
  EXPECT_DOUBLE_EQ(value, 5.0);
  // Only the space changes here; the factor of -3 stays as set.
  scaled.setSpace(1);
  scaled.getMeasurement(value);
  EXPECT_DOUBLE_EQ(value, 15.0);
  // Angular kinds and missing points: 0.
  CTQDimension angular;
  angular.setNewList(commontest::parse("0 DIMENSION | 70 5 | 10 1,1,0 | 13 4,5,0"));
  // A measurement that can't be made answers 0 and also writes 0 to the argument, which still held
  // 15 from the call before.
  EXPECT_EQ(angular.getMeasurement(value), 0);
  EXPECT_EQ(value, 0.0);
}

// First splits given texts into their parts, then changes one part at a time and checks that the
// rest of the text stays as it was.
TEST_F(DimensionsTest, TextPatternPrefixSuffixAndParentheses) {
  struct Row {
    const char* text;
    const char* prefix;
    const char* suffix;
    int parenthesized;
  } rows[] = {
      {"Ø<>", "Ø", "", 0},                      // 1
      {"(<> mm)", "", " mm", 1},                // 2
      {"M<>x1{\\S+0.1^-0.1;}", "M", "x1", 0},   // 3
      {"text only", "", "text only", 0},        // 4
      {"(a) <>", "(a) ", "", 0},                // 5 "(" and ")" before the measurement
  };
  // The outer parentheses are taken off before the split at "<>", so row 2 has an empty prefix and
  // " mm" as suffix. The suffix ends where the stacked part in braces begins (row 3). Without "<>"
  // the whole text counts as suffix (row 4). Parentheses that both stand before "<>" don't enclose
  // the measurement and stay in the prefix (row 5).
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    CTQDimension dimension;
    dimension.setNewList(commontest::parse(std::string("0 DIMENSION | 1 ") + row.text));
    EXPECT_EQ(dimension.getTextPattern(), row.text);
    EXPECT_EQ(dimension.getPrefix(), row.prefix);
    EXPECT_EQ(dimension.getSuffix(), row.suffix);
    EXPECT_EQ(dimension.isMeasurementParenthesized(), row.parenthesized);
  }
  // An empty text takes the effective DIMPOST, "<>" put in front when it has none.
  CTQDimension empty;
  empty.setNewList(commontest::parse("0 DIMENSION | 1 "));
  empty.setDimpost("mm");
  EXPECT_EQ(empty.getTextPattern(), "<>mm");

  CTQDimension dimension;
  dimension.setNewList(commontest::parse("0 DIMENSION | 1 (<> mm)"));
  // The new prefix goes inside the opening parenthesis, directly before "<>".
  dimension.setPrefix("Ø");
  EXPECT_EQ(dimension.getTextPattern(), "(Ø<> mm)");
  // Setting a suffix replaces the old one: " mm" goes and " H7" takes its place, with the closing
  // parenthesis kept behind it.
  dimension.setSuffix(" H7");
  EXPECT_EQ(dimension.getTextPattern(), "(Ø<> H7)");
  // The answer is the state after the call: 0 when the parentheses were just removed, 1 when they
  // were put back.
  EXPECT_EQ(dimension.toggleParentheses(), 0);
  EXPECT_EQ(dimension.getTextPattern(), "Ø<> H7");
  EXPECT_EQ(dimension.toggleParentheses(), 1);
  EXPECT_EQ(dimension.getTextPattern(), "(Ø<> H7)");
  CTQDimension braces;
  braces.setNewList(commontest::parse("0 DIMENSION | 1 M<>x1{\\S+0.1^-0.1;}"));
  // Only "x1" is replaced; the stacked tolerance in braces is not part of the suffix and has to
  // survive.
  braces.setSuffix("x1.5");
  EXPECT_EQ(braces.getTextPattern(), "M<>x1.5{\\S+0.1^-0.1;}");
  CTQDimension plain;
  plain.setNewList(commontest::parse("0 DIMENSION | 1 abc"));
  // A text without "<>" gets one, so that there is a place for the prefix to stand before. The old
  // text then follows as suffix.
  plain.setPrefix("P");
  EXPECT_EQ(plain.getTextPattern(), "P<>abc");
}

// The symbol part (a fit symbol, a chamfer angle) of the text after "<>": read without the
// stacked part and the closing parenthesis, written with both kept. "<>" at the very start
// counts as found, so the stacked deviations of a fit survive a new symbol.
TEST_F(DimensionsTest, SymbolPartKeepsTheStackedPartAndTheParentheses) {
  struct Row {
    const char* text;
    const char* symbol;     // getSymbolPart
    const char* newSymbol;
    const char* written;    // the pattern after setSymbolPart(newSymbol)
  } rows[] = {
      {"<>H7{\\H0.7x;\\S+0.025^0;}", "H7", "g6", "<>g6{\\H0.7x;\\S+0.025^0;}"},   // 1 "<>" at 0
      {"%%c<>H7{\\S+0.1^-0.1;}", "H7", "F8", "%%c<>F8{\\S+0.1^-0.1;}"},            // 2
      {"(%%c<>H7)", "H7", "k6", "(%%c<>k6)"},                                     // 3 in parentheses
      {"<>x45%%d", "x45%%d", "x30%%d", "<>x30%%d"},                               // 4
      {"<>", "", "H11", "<>H11"},                                                 // 5
      {"text only", "text only", "H7", "<>H7"},                                   // 6 no "<>"
  };
  // Row 3 must lose neither parenthesis although the symbol stands right before the closing one.
  // In row 6 there is no "<>", so the whole text counts as the symbol and is replaced, and "<>" is
  // put in front.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    CTQDimension dimension;
    dimension.setNewList(commontest::parse(std::string("0 DIMENSION | 1 ") + row.text));
    EXPECT_EQ(dimension.getSymbolPart(), row.symbol);
    dimension.setSymbolPart(row.newSymbol);
    EXPECT_EQ(dimension.getTextPattern(), row.written);
    // Reading back what was set shows that the reader and the writer agree on where the symbol
    // starts and ends.
    EXPECT_EQ(dimension.getSymbolPart(), row.newSymbol);
  }
}

// DIMEXE, DIMLIM, DIMADEC and DIMAUNIT: the dimension's override, else its style's value, else
// the style record's default.
TEST_F(DimensionsTest, ExtensionLimitsAndAngleGettersFollowOverrideStyleDefault) {
  CTQDimstyle style;
  ASSERT_EQ(style.openOrCreate("TQANG"), 1);
  style.putReal(44, 1.25);   // DIMEXE
  style.putInt(72, 1);       // DIMLIM
  style.putInt(179, 2);      // DIMADEC
  style.putInt(275, 1);      // DIMAUNIT
  ASSERT_EQ(style.update(), 1);
  // A fresh wrapper opened by name reads the record, so this value has been through the drawing.
  CTQDimstyle reread("TQANG");
  EXPECT_DOUBLE_EQ(reread.getDimexe(), 1.25);

  CTQRotatedDimension dimension;
  ASSERT_EQ(dimension.create({0, 0, 0}, {3, 4, 0}, {0, 6, 0}, 0.0, ""), 1);
  ASSERT_EQ(dimension.setDimstyleName("TQANG"), 1);
  ASSERT_EQ(dimension.update(), 1);
  EXPECT_DOUBLE_EQ(dimension.getDimexe(), 1.25);
  EXPECT_EQ(dimension.getDimlim(), 1);
  EXPECT_EQ(dimension.getDimadec(), 2);
  EXPECT_EQ(dimension.getDimaunit(), 1);
  // An override of 0 is a real value and not a missing one. It has to win over the style's 1 here
  // and, on the next line, over its 2.
  dimension.setDimlim(0);
  dimension.setDimadec(0);
  dimension.setDimaunit(3);
  ASSERT_EQ(dimension.update(), 1);
  EXPECT_EQ(dimension.getDimlim(), 0);
  EXPECT_EQ(dimension.getDimadec(), 0);
  EXPECT_EQ(dimension.getDimaunit(), 3);
  EXPECT_DOUBLE_EQ(dimension.getDimexe(), 1.25);   // not overridden

  CTQDimension orphan;
  orphan.setNewList(commontest::parse("0 DIMENSION | 3 NOSUCH"));
  EXPECT_DOUBLE_EQ(orphan.getDimexe(), 0.18);
  EXPECT_EQ(orphan.getDimlim(), 0);
  EXPECT_EQ(orphan.getDimadec(), 0);
  EXPECT_EQ(orphan.getDimaunit(), 0);
  // A style wrapper whose name has no record still answers, with the default.
  EXPECT_EQ(CTQDimstyle("NOSUCH").getDimsah(), 0);
  EXPECT_EQ(CTQDimstyle("NOSUCH").getDimtofl(), 0);
}

// Makes one dimension of each kind and checks what sets the kinds apart: the class found on
// reading back, the flags in group 70, and the code under which an override is stored.
TEST_F(DimensionsTest, KindsAndTheirLists) {
  CTQRotatedDimension rotated;
  // A null text is accepted here just as the empty string is in the other calls.
  ASSERT_EQ(rotated.create({1, 1, 0}, {4, 5, 0}, {1, 8, 0}, 0.0, nullptr), 1);
  CTQObject* wrapper = CTQObject::createFromName(rotated.getEntityName());
  ASSERT_NE(CTQRotatedDimension::cast(wrapper), nullptr);
  double value = 0;
  EXPECT_EQ(CTQRotatedDimension::cast(wrapper)->getMeasurement(value), 1);
  // With angle 0 only the distance across counts: 4 - 1 = 3.
  EXPECT_NEAR(value, 3.0, 1e-12);
  delete wrapper;

  // The dimension's block holds its text; the copies of its entities land in the drawing.
  CTQText* text = rotated.getTextEntity();
  CTQMtext* mtext = rotated.getMtextEntity();
  // Either kind of text entity will do, so the content is checked only when the block holds an
  // MTEXT.
  EXPECT_TRUE(text != nullptr || mtext != nullptr);
  if (mtext) {
    EXPECT_EQ(mtext->getText(), "3.0000");   // the style's four decimal places
  }
  // Both getters hand over a new wrapper or null. The caller deletes them, and deleting null does
  // nothing.
  delete text;
  delete mtext;
  CTQEntityArray pieces;
  EXPECT_EQ(rotated.explode(pieces), 1);
  EXPECT_GT(pieces.GetSize(), 1);

  CTQOrdinateDimension ordinate;
  ordinate.createList({0, 0, 0}, {4, 5, 0}, {4, 9, 0}, 1, "");
  // The argument 1 asks for the X kind: 64 for X plus 6 for ordinate makes 70.
  EXPECT_EQ(ordinate.getFlags(), 70);
  EXPECT_EQ(ordinate.isXType(), 1);
  ordinate.setYType();
  EXPECT_EQ(ordinate.isYType(), 1);
  ASSERT_EQ(ordinate.update(), 1);

  CTQ3PointAngularDimension angular;
  ASSERT_EQ(angular.create({0, 0, 0}, {5, 0, 0}, {0, 5, 0}, {3, 3, 0}, ""), 1);
  EXPECT_EQ(angular.setDimdec(3), 1);
  int places = 0;
  EXPECT_EQ(angular.overrides().getIntOverride(179, places), 1);   // DIMADEC, not DIMDEC
  // The same setter must leave code 271 unset, since an angular dimension takes its decimal places
  // from 179.
  EXPECT_EQ(angular.overrides().getIntOverride(271, places), 0);
  // The three dimensions are made while the list is being built, each by a temporary wrapper; the
  // loop then only compares the results.
  for (auto made : {CTQDiametricDimension().create({0, 0, 0}, {2, 0, 0}, ""),
                    CTQRadialDimension().create({0, 0, 0}, {0, 2, 0}, ""),
                    CTQ2LineAngularDimension().create({0, 0, 0}, {5, 0, 0}, {0, 1, 0}, {4, 4, 0}, {3, 2, 0}, "")})
    EXPECT_EQ(made, 1);
  // DIMUPT sets the user-position bit of the dimension's group 70.
  EXPECT_EQ(rotated.setDimupt(1), 1);
  EXPECT_EQ(rotated.getFlags() & 128, 128);
  // The type flags come without the user-position bit, so code that picks a kind by them still
  // sees 32 after the 128 was added.
  EXPECT_EQ(rotated.getTypeFlags(), 32);
}

// Covers a leader without annotation and one tied to an MTEXT. Three vertices become three groups
// 10, and group 76 holds their number.
TEST_F(DimensionsTest, Leaders) {
  CTQPointArray vertices;
  vertices.Add({0, 0, 0});
  vertices.Add({5, 5, 0});
  vertices.Add({8, 5, 0});
  CTQLeader bare;
  // A default-made entity name is null and stands for "no annotation".
  bare.createList(vertices, CTQEname());
  EXPECT_EQ(commontest::describe(bare.getList()),
            "0 LEADER | 100 AcDbEntity | 100 AcDbLeader | 3 STANDARD | 71 1 | 72 0 | 73 3 | 76 3 | 10 0,0,0 | "
            "10 5,5,0 | 10 8,5,0");
  ASSERT_EQ(bare.create(vertices, CTQEname()), 1);
  EXPECT_EQ(bare.getType(), "LEADER");
  EXPECT_TRUE(bare.getAnnotation().isNull());
  EXPECT_EQ(bare.getTextEntity(), nullptr);

  CTQMtext note;
  note.setNewList(commontest::parse("0 MTEXT | 10 8.5,5,0 | 40 2.5 | 1 NOTE"));
  // The note must be in the drawing first, because the leader refers to it by its entity name.
  ASSERT_EQ(note.update(), 1);
  CTQLeader leader;
  ASSERT_EQ(leader.create(vertices, note.getEntityName()), 1);
  EXPECT_EQ(leader.getAnnotation(), note.getEntityName());
  // The annotation is an MTEXT, so the getter for plain text answers null and only the other one
  // gives a wrapper, which the caller deletes.
  EXPECT_EQ(leader.getTextEntity(), nullptr);
  CTQMtext* annotation = leader.getMtextEntity();
  ASSERT_NE(annotation, nullptr);
  EXPECT_EQ(annotation->getText(), "NOTE");
  delete annotation;
}

// All these entities share the type DIMENSION, so cast has to tell them apart by subclass marker.
// It gives back the same pointer when the kind fits and null when it doesn't.
TEST_F(DimensionsTest, ClassTestsAcceptTheTypeOrASubclassMarker) {
  CTQRadialDimension radial;
  ASSERT_EQ(radial.create({0, 0, 0}, {0, 2, 0}, ""), 1);
  CTQDiametricDimension diametric;
  ASSERT_EQ(diametric.create({0, 0, 0}, {2, 0, 0}, ""), 1);
  CTQObject* r = CTQObject::createFromName(radial.getEntityName());
  CTQObject* d = CTQObject::createFromName(diametric.getEntityName());
  EXPECT_EQ(CTQRadialDimension::cast(r), r);
  EXPECT_EQ(CTQRadialDimension::cast(d), nullptr);
  EXPECT_EQ(CTQDiametricDimension::cast(d), d);
  EXPECT_EQ(CTQRotatedDimension::cast(d), nullptr);
  EXPECT_TRUE(r->hasSubclass("AcDbRadialDimension"));   // named only as a subclass marker
  delete r;
  delete d;
  EXPECT_STREQ(tqRotatedDimensionClass(), "AcDbRotatedDimension");
  EXPECT_STREQ(tq3PointAngularDimensionClass(), "AcDb3PointAngularDimension");
  EXPECT_STREQ(tq2LineAngularDimensionClass(), "AcDb2LineAngularDimension");
  EXPECT_STREQ(tqAlignedDimensionClass(), "AcDbAlignedDimension");
}

// The lists are attached directly, so the getters are tested on known groups and no record is
// needed in the drawing.
TEST_F(DimensionsTest, StyleDefaultsAndArrowBlockNames) {
  struct Row {
    const char* what;
    resbuf* list;
    double dimexe;
    int dimaunit;
    const char* dimblk, *dimblk1;
  };
  const Row rows[] = {
      /* 0 */ {"an empty style: the defaults, no arrow block", acutBuildList(RTDXF0, "DIMSTYLE", 2, "A", RTNONE),
               0.18, 0, "", ""},
      /* 1 */ {"the groups of the style", acutBuildList(RTDXF0, "DIMSTYLE", 2, "B", 44, 2.0, 275, 3, 5, "_DOT",
                                                          6, "_OPEN", RTNONE),
               2.0, 3, "_DOT", "_OPEN"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CTQDimstyle style;
    style.attach(row.list);
    EXPECT_DOUBLE_EQ(style.getDimexe(), row.dimexe);
    EXPECT_EQ(style.getDimaunit(), row.dimaunit);
    EXPECT_EQ(std::string(style.getDimblkName().GetString()), row.dimblk);
    EXPECT_EQ(std::string(style.getDimblk1Name().GetString()), row.dimblk1);
    // Neither list names a second arrow block, so the answer is empty in both rows, even where the
    // first one is set.
    EXPECT_EQ(std::string(style.getDimblk2Name().GetString()), "");
  }
}

// A solid may have three or four corners, and the fourth needs care: it can be absent or can
// repeat the third. Both cases must answer 0 for corner 3, so that a caller sees a triangle.
TEST_F(DimensionsTest, CornersOfSolids) {
  const double p0[3] = {0, 0, 0}, p1[3] = {4, 0, 0}, p2[3] = {0, 3, 0}, p3[3] = {4, 3, 0};
  struct Row {
    const char* what;
    resbuf* list;
    int has[4];
  };
  const Row rows[] = {
      /* 0 */ {"four corners", acutBuildList(RTDXF0, "SOLID", 10, p0, 11, p1, 12, p2, 13, p3, RTNONE), {1, 1, 1, 1}},
      /* 1 */ {"three: the fourth repeats the third",
               acutBuildList(RTDXF0, "SOLID", 10, p0, 11, p1, 12, p2, 13, p2, RTNONE), {1, 1, 1, 0}},
      /* 2 */ {"a list without the last corner", acutBuildList(RTDXF0, "SOLID", 10, p0, 11, p1, 12, p2, RTNONE),
               {1, 1, 1, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CTQObject solid;
    solid.attach(row.list);
    for (int n = 0; n < 4; ++n) {
      CTQPoint3d corner;
      EXPECT_EQ(solid.getCornerPoint(n, corner), row.has[n]) << n;
    }
    CTQPoint3d corner;
    // Corners are numbered 0 to 3; an index past the end answers 0.
    EXPECT_EQ(solid.getCornerPoint(4, corner), 0);
    ASSERT_EQ(solid.getCornerPoint(1, corner), 1);
    // Corner n is read from group 10 + n, so corner 1 is group 11, the point (4, 0, 0).
    EXPECT_EQ(corner.x, 4.0);
  }
}
