// CTQDimOverrides: the "DSTYLE" list after each setter, the typed getters, the combined fit and
// unit modes, and merging with and without replacing.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "common/dimoverrides.h"
#include "support.h"

using commontest::describe;
using commontest::parse;

namespace {

// Checks how style overrides are kept as a flat list of extended data: an application name, the
// section name, and between braces pairs of a variable's code and its value. Tests either start
// from an empty object and apply setters, or fill one from a parsed list, and then compare the
// whole list as text. Position matters as well as content, because the expected strings fix where
// each new pair lands. Only the first test goes through an entity, with load, save and a second
// load.
class DimOverridesTest : public commontest::DrawingTest {
 protected:
  // Overrides of a list of items (after 1001 ACAD).
  static void fill(CTQDimOverrides& o, const std::string& items) { o.set(parse("1001 ACAD | " + items)); }
};

}  // namespace

TEST_F(DimOverridesTest, ListAfterEachSetter) {
  CTQEname dim = makeLine();
  CTQDimOverrides o;
  // A plain line has no overrides, so load answers 0. The object still remembers the entity, which
  // is where save writes later, and it already has its application name.
  EXPECT_EQ(o.load(dim), 0);
  EXPECT_EQ(o.getAppName(), CString("ACAD"));
  EXPECT_EQ(o.isEmpty(), 1);
  int value = 0;
  EXPECT_EQ(o.getIntOverride(178, value), 0);

  using Step = std::function<int()>;
  // The steps all work on the same object, and each expected list includes the results of the rows
  // before it. They can't be reordered or run singly.
  struct Row { const char* what; Step step; const char* list; } rows[] = {
      /* 0 */ {"int into a new section", [&] { return o.setIntOverride(178, 3); },
               "1001 ACAD | 1000 DSTYLE | 1002 { | 1070 178 | 1070 3 | 1002 }"},
      /* 1 */ {"real at the section start", [&] { return o.setRealOverride(40, 2.5); },
               "1001 ACAD | 1000 DSTYLE | 1002 { | 1070 40 | 1040 2.5 | 1070 178 | 1070 3 | 1002 }"},
      /* 2 */ {"string", [&] { return o.setStringOverride(3, "<> mm"); },
               "1001 ACAD | 1000 DSTYLE | 1002 { | 1070 3 | 1000 <> mm | 1070 40 | 1040 2.5 | 1070 178 | 1070 3 | 1002 }"},
      /* 3 */ {"handle", [&] { return o.setHandleOverride(342, "1F"); },
               "1001 ACAD | 1000 DSTYLE | 1002 { | 1070 342 | 1005 1F | 1070 3 | 1000 <> mm | 1070 40 | 1040 2.5 | 1070 178 | 1070 3 | 1002 }"},
      /* 4 */ {"int in place", [&] { return o.setIntOverride(178, 5); },
               "1001 ACAD | 1000 DSTYLE | 1002 { | 1070 342 | 1005 1F | 1070 3 | 1000 <> mm | 1070 40 | 1040 2.5 | 1070 178 | 1070 5 | 1002 }"},
      /* 5 */ {"real in place", [&] { return o.setRealOverride(40, 4); },
               "1001 ACAD | 1000 DSTYLE | 1002 { | 1070 342 | 1005 1F | 1070 3 | 1000 <> mm | 1070 40 | 1040 4 | 1070 178 | 1070 5 | 1002 }"},
      /* 6 */ {"string in place", [&] { return o.setStringOverride(3, "x"); },
               "1001 ACAD | 1000 DSTYLE | 1002 { | 1070 342 | 1005 1F | 1070 3 | 1000 x | 1070 40 | 1040 4 | 1070 178 | 1070 5 | 1002 }"},
      /* 7 */ {"another type in place", [&] { return o.setRealOverride(178, 1.5); },
               "1001 ACAD | 1000 DSTYLE | 1002 { | 1070 342 | 1005 1F | 1070 3 | 1000 x | 1070 40 | 1040 4 | 1070 178 | 1040 1.5 | 1002 }"},
  };
  // The first pair opens the section; later new codes go to its start, so 342, added last, stands
  // first. A code already present keeps its place and only its value changes. Row 7 also changes
  // the value's type, from group 1070 to 1040, without leaving the old item behind.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(row.step(), 1);
    EXPECT_EQ(describe(o.getList()), row.list);
  }
  // The host keeps it; reading back gives the same overrides.
  const std::string written = describe(o.getList());
  ASSERT_EQ(o.save(), 1);
  EXPECT_EQ(xdataOf(dim, "ACAD"), written);
  // A second object reads the entity, so these values come from the drawing and not from the
  // setters.
  CTQDimOverrides back;
  ASSERT_EQ(back.load(dim), 1);
  double real = 0;
  CString text;
  EXPECT_EQ(back.getRealOverride(40, real), 1);
  EXPECT_EQ(real, 4.0);
  EXPECT_EQ(back.getRealOverride(178, real), 1);
  EXPECT_EQ(real, 1.5);
  EXPECT_EQ(back.getStringOverride(3, text), 1);
  EXPECT_EQ(text, CString("x"));
  // A handle is read with the string getter too, although it is stored under group 1005 and not
  // 1000.
  EXPECT_EQ(back.getStringOverride(342, text), 1);
  EXPECT_EQ(text, CString("1F"));
  EXPECT_EQ(back.getIntOverride(44, value), 0);
}

// One list holds all the variables in mixed order, so each getter has to find its own code among
// the others.
TEST_F(DimOverridesTest, TypedGettersReadTheirVariables) {
  CTQDimOverrides o;
  fill(o, "1000 dstyle | 1002 { | 1070 178 | 1070 2 | 1070 147 | 1040 0.6 | 1070 144 | 1040 2 | 1070 3 | 1000 <>mm | "
          "1070 40 | 1040 10 | 1070 75 | 1070 1 | 1070 76 | 1070 0 | 1070 272 | 1070 3 | 1070 146 | 1040 0.7 | "
          "1070 48 | 1040 0.1 | 1070 71 | 1070 1 | 1070 283 | 1070 2 | 1070 47 | 1040 0.2 | 1070 140 | 1040 3.5 | 1002 }");
  int i = -1;
  double r = -1;
  CString s;
  // The getters share one variable, so each value is compared straight after its call. The return
  // value of 1 shows that the code was found.
  struct IntRow { const char* name; std::function<int()> get; int value; } ints[] = {
      {"DIMCLRT", [&] { return o.getDimClrt(i); }, 2}, {"DIMSE1", [&] { return o.getDimSe1(i); }, 1},
      {"DIMSE2", [&] { return o.getDimSe2(i); }, 0},   {"DIMTDEC", [&] { return o.getDimTdec(i); }, 3},
      {"DIMTOL", [&] { return o.getDimTol(i); }, 1},   {"DIMTOLJ", [&] { return o.getDimTolj(i); }, 2},
  };
  for (const IntRow& row : ints) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.get(), 1);
    EXPECT_EQ(i, row.value);
  }
  struct RealRow { const char* name; std::function<int()> get; double value; } reals[] = {
      {"DIMGAP", [&] { return o.getDimGap(r); }, 0.6},   {"DIMLFAC", [&] { return o.getDimLfac(r); }, 2},
      {"DIMSCALE", [&] { return o.getDimScale(r); }, 10}, {"DIMTFAC", [&] { return o.getDimTfac(r); }, 0.7},
      {"DIMTM", [&] { return o.getDimTm(r); }, 0.1},     {"DIMTP", [&] { return o.getDimTp(r); }, 0.2},
      {"DIMTXT", [&] { return o.getDimTxt(r); }, 3.5},
  };
  for (const RealRow& row : reals) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.get(), 1);
    EXPECT_EQ(r, row.value);
  }
  EXPECT_EQ(o.getDimPost(s), 1);   // the section name matched without case
  EXPECT_EQ(s, CString("<>mm"));
  // A code that appears only as a value is no override.
  EXPECT_EQ(o.getIntOverride(2, i), 0);
  CTQDimOverrides none;
  // An object that was never filled has no list at all; the getters answer 0 and the section
  // search answers null.
  EXPECT_EQ(none.getDimScale(r), 0);
  EXPECT_EQ(none.findSection(), nullptr);
}

// Each combined mode is worked out from two variables. Fit: code 279 at 1 gives 1 + 3 = 4, while
// at 0 or absent the value of 289 is the answer. Units: 277 at 4 gives 6 with 276 at 2, but 4 with
// 276 at 0; 5 without 276 gives 7, 6 gives 8, and 2 and 7 come back unchanged.
TEST_F(DimOverridesTest, CombinedFitAndUnitModes) {
  struct Row { const char* items; int fitResult, fit, unitResult, unit; } rows[] = {
      /* 0 */ {"1070 279 | 1070 1", 1, 4, 0, -1},
      /* 1 */ {"1070 279 | 1070 0 | 1070 289 | 1070 2", 1, 2, 0, -1},
      /* 2 */ {"1070 289 | 1070 1", 1, 1, 0, -1},
      /* 3 */ {"", 0, -1, 0, -1},
      /* 4 */ {"1070 277 | 1070 4 | 1070 276 | 1070 2", 0, -1, 1, 6},
      /* 5 */ {"1070 277 | 1070 4 | 1070 276 | 1070 0", 0, -1, 1, 4},
      /* 6 */ {"1070 277 | 1070 6", 0, -1, 1, 8},
      /* 7 */ {"1070 277 | 1070 2", 0, -1, 1, 2},
      /* 8 */ {"1070 277 | 1070 5", 0, -1, 1, 7},
      /* 9 */ {"1070 277 | 1070 7 | 1070 276 | 1070 1", 0, -1, 1, 7},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    CTQDimOverrides o;
    std::string items = rows[i].items;
    // The separator is added only after a non-empty item list, so row 3 gives an empty pair of
    // braces and not a blank item.
    fill(o, "1000 DSTYLE | 1002 { | " + (items.empty() ? "" : items + " | ") + "1002 }");
    // Where a mode can't be worked out, the getter answers 0 and must leave the variable alone, so
    // the -1 has to survive.
    int fit = -1, unit = -1;
    EXPECT_EQ(o.getDimFit(fit), rows[i].fitResult);
    EXPECT_EQ(fit, rows[i].fit);
    EXPECT_EQ(o.getDimUnit(unit), rows[i].unitResult);
    EXPECT_EQ(unit, rows[i].unit);
  }
}

// Both sides have code 40, with 1 here and 5 in the source; that is the one pair on which the two
// ways of merging differ.
TEST_F(DimOverridesTest, MergeAddsAndReplacesOnRequest) {
  const std::string mine = "1000 DSTYLE | 1002 { | 1070 40 | 1040 1 | 1070 178 | 1070 2 | 1002 }";
  const std::string theirs = "1000 DSTYLE | 1002 { | 1070 40 | 1040 5 | 1070 140 | 1040 3.5 | 1070 3 | 1000 mm | 1002 }";
  CTQDimOverrides source;
  fill(source, theirs);

  CTQDimOverrides keep;
  fill(keep, mine);
  // Code 40 keeps its 1. Code 140 goes to the start of the section and then 3 goes before it, so
  // the source's order comes out reversed.
  EXPECT_EQ(keep.merge(source, 0), 1);
  EXPECT_EQ(describe(keep.getList()),
            "1001 ACAD | 1000 DSTYLE | 1002 { | 1070 3 | 1000 mm | 1070 140 | 1040 3.5 | 1070 40 | 1040 1 | 1070 178 | 1070 2 | 1002 }");
  EXPECT_EQ(keep.merge(source, 0), 0);   // nothing left to add

  CTQDimOverrides replace;
  fill(replace, mine);
  // With replacing on, 40 takes the 5 but stays where it was; only codes that were missing move to
  // the start.
  EXPECT_EQ(replace.merge(source, 1), 1);
  double scale = 0;
  EXPECT_EQ(replace.getDimScale(scale), 1);
  EXPECT_EQ(scale, 5.0);
  EXPECT_EQ(describe(replace.getList()),
            "1001 ACAD | 1000 DSTYLE | 1002 { | 1070 3 | 1000 mm | 1070 140 | 1040 3.5 | 1070 40 | 1040 5 | 1070 178 | 1070 2 | 1002 }");
  EXPECT_EQ(describe(source.getList()), "1001 ACAD | " + theirs);   // the source is unchanged

  // Into an object without overrides: the first pair goes before the "}" of the new section,
  // the others to the start of the section that then exists.
  CTQDimOverrides empty;
  // The source's pairs are taken in the order 40, 140, 3. The first opens the section, then 140
  // goes before it and 3 before that.
  EXPECT_EQ(empty.merge(source, 0), 1);
  EXPECT_EQ(describe(empty.getList()),
            "1001 ACAD | 1000 DSTYLE | 1002 { | 1070 3 | 1000 mm | 1070 140 | 1040 3.5 | 1070 40 | 1040 5 | 1002 }");
  CTQDimOverrides nothing;
  // An empty source changes nothing, so the answer is 0 even when replacing is asked for.
  EXPECT_EQ(keep.merge(nothing, 1), 0);
}
