// The tables behind running, smart and chamfer dimensions: the variable sets of run members, the
// origin side, the variant sequences of lines, circles and arcs, chamfer labels and angles, and
// the chamfer text dialog's model.
#include <cmath>
#include <cstdio>
#include <string>

#include "chamfer.h"
#include "dimfixture.h"
#include "runs.h"
#include "smart.h"

namespace {

using dimtest::DimTest;

// Walks the chain as alternating names and values, flipping `name` at each step, so a missing or
// extra item shifts what follows and shows up in the comparison. An empty chain gives "".
std::string describeTable(const resbuf* list) {
  std::string out;
  bool name = true;
  for (const resbuf* item = list; item; item = item->rbnext, name = !name) {
    if (!out.empty()) out += ' ';
    if (name) {
      out += item->resval.rstring;
    } else if (item->restype == RTSTR) {
      out += '"' + std::string(item->resval.rstring) + '"';
    } else if (item->restype == RTREAL) {
      // Reals get one decimal so that a row also pins the type: DIMDLE as a real reads "0.0", as a
      // short it would read "0".
      char text[32];
      std::snprintf(text, sizeof text, "%.1f", item->resval.rreal);
      out += text;
    } else {
      out += std::to_string(item->resval.rint);
    }
  }
  return out;
}

// Takes ownership: the list is rendered first, then released, so the caller must not use or free
// it afterwards. A null list gives "" and is not released.
std::string taken(resbuf* list) {
  const std::string text = describeTable(list);
  if (list) acutRelRb(list);
  return text;
}

using RunDimVars = DimTest;

// The origin's arrow and the suppressed extension line share a side, and DIMJUST picks it. Linear
// members put the origin on side 2 for justifications 1 and 3, angular ones for 2 and 3; the other
// rows use side 1. So justification 1 gives DIMSE2 and DIMBLK2 "-O" when linear, but DIMSE1 and
// DIMBLK1 "-O" when angular.
TEST_F(RunDimVars, EachJustificationPutsTheOriginOnItsSide) {
  const std::string head = "DIMDLE 0.0 DIMTMOVE 2 DIMSAH 1 ";
  struct Row {
    bool angular;
    int justification;
    // What follows `head`, the part shared by both kinds. Order counts, since the whole string is
    // compared.
    const char* rest;
  };
  // clang-format off
  const Row rows[] = {
      {false, 0, "DIMSE1 1 DIMTOFL 1 DIMJUST 0 DIMTAD 1 DIMUPT 0 DIMBLK1 \"-O\" DIMBLK2 \"-E\""},
      {false, 1, "DIMSE2 1 DIMTOFL 1 DIMJUST 1 DIMTAD 1 DIMUPT 0 DIMBLK2 \"-O\" DIMBLK1 \"-E\""},
      {false, 2, "DIMSE1 1 DIMTOFL 1 DIMJUST 2 DIMTAD 1 DIMUPT 0 DIMBLK1 \"-O\" DIMBLK2 \"-E\""},
      {false, 3, "DIMSE2 1 DIMTOFL 1 DIMJUST 3 DIMTAD 1 DIMUPT 0 DIMBLK2 \"-O\" DIMBLK1 \"-E\""},
      {false, 4, "DIMSE1 1 DIMTOFL 1 DIMJUST 4 DIMTAD 1 DIMUPT 0 DIMBLK1 \"-O\" DIMBLK2 \"-E\""},
      {true,  1, "DIMSE1 1 DIMTOFL 1 DIMJUST 1 DIMTAD 1 DIMUPT 0 DIMBLK1 \"-O\" DIMBLK2 \"-E\""},
      {true,  2, "DIMSE2 1 DIMTOFL 1 DIMJUST 2 DIMTAD 1 DIMUPT 0 DIMBLK2 \"-O\" DIMBLK1 \"-E\""},
      {true,  3, "DIMSE2 1 DIMTOFL 1 DIMJUST 3 DIMTAD 1 DIMUPT 0 DIMBLK2 \"-O\" DIMBLK1 \"-E\""},
      {true,  4, "DIMSE1 1 DIMTOFL 1 DIMJUST 4 DIMTAD 1 DIMUPT 0 DIMBLK1 \"-O\" DIMBLK2 \"-E\""},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE((row.angular ? "angular " : "linear ") + std::to_string(row.justification));
    resbuf* list = row.angular ? tqRunDimVarsAngular("-O", "-E", 1, row.justification, 1)
                               : tqRunDimVarsLinear("-O", "-E", 1, row.justification, 1);
    EXPECT_EQ(taken(list), head + row.rest);
  }
}

// "-1" drops the arrow's name and value together instead of writing an empty block. The third
// argument reaches DIMSE1 even when it is 0, and the fifth becomes DIMTAD.
TEST_F(RunDimVars, MinusOneLeavesAnArrowOutAndTheSuppressionFollowsTheFlag) {
  EXPECT_EQ(taken(tqRunDimVarsLinear("-1", "-E", 0, 2, 0)),
            "DIMDLE 0.0 DIMTMOVE 2 DIMSAH 1 DIMSE1 0 DIMTOFL 1 DIMJUST 2 DIMTAD 0 DIMUPT 0 DIMBLK2 \"-E\"");
  EXPECT_EQ(taken(tqRunDimVarsAngular("-O", "-1", 1, 1, 0)),
            "DIMDLE 0.0 DIMTMOVE 2 DIMSAH 1 DIMSE1 1 DIMTOFL 1 DIMJUST 1 DIMTAD 0 DIMUPT 0 DIMBLK1 \"-O\"");
}

TEST(RunSide, TheFartherExtensionLineIsTheOriginAndATieTakesTheFirst) {
  // A horizontal dimension from (0,0) to (10,0): picks measured along X only.
  const CTQPoint3d ext1(0, 0, 0), ext2(10, 0, 0);
  struct Row {
    CTQPoint3d pick;
    // The nearer extension line, 1 or 2; the origin is the other one.
    int side;
  };
  const Row rows[] = {
      {{3, 7, 0}, 1},    // nearer ext1: ext2 is the origin
      {{8, -4, 0}, 2},   // nearer ext2
      {{5, 20, 0}, 2},   // halfway: a tie
      {{25, 0, 0}, 2},   // beyond ext2
      {{-6, 1, 0}, 1},   // before ext1
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.pick.x);
    // Only the distance along the direction counts: pick (3,7) is 3 from ext1 and 7 from ext2,
    // giving 1. At x = 5 both are 5 and the result is 2, which makes ext1 the origin.
    EXPECT_EQ(tqRunSide(tqRunLinearDistance(row.pick, ext1, 0.0), tqRunLinearDistance(row.pick, ext2, 0.0)),
              row.side);
  }
  // A vertical direction measures along Y.
  EXPECT_NEAR(tqRunLinearDistance({4, 1, 0}, {0, 6, 0}, M_PI / 2), 5.0, 1e-9);
  // Angular: the distance to the point at the arc's radius on each extension line.
  EXPECT_NEAR(tqRunAngularDistance({10, 0, 0}, {0, 0, 0}, {3, 0, 0}, 10.0), 0.0, 1e-12);
  // The extension point (0,3) gives only a direction; at radius 10 it becomes (0,10), and from
  // (10,0) that is the root of 100 + 100.
  EXPECT_NEAR(tqRunAngularDistance({10, 0, 0}, {0, 0, 0}, {0, 3, 0}, 10.0), std::sqrt(200.0), 1e-12);
}

TEST(SmartVariants, LinesCycleUnlessParallelToAnAxis) {
  const CTQPoint3d x(1, 0, 0), y(0, 1, 0);
  TQSmartLineStart general = tqSmartLineStart({3, 4, 0}, x, y);
  EXPECT_EQ(general.state, 0);
  EXPECT_EQ(general.cycling, 1);
  int state = general.state;
  std::string order = std::to_string(state);
  // Each pass feeds the new state back in; the third step shows the wrap from 2 to 0.
  for (int i = 0; i < 3; ++i) order += std::to_string(state = tqSmartNextLineState(state));
  EXPECT_EQ(order, "0120");   // aligned, horizontal, vertical, aligned

  // The sense of the line does not matter: -5 along X is as horizontal as +5.
  TQSmartLineStart horizontal = tqSmartLineStart({-5, 0, 0}, x, y);
  EXPECT_EQ(horizontal.state, 1);
  EXPECT_EQ(horizontal.cycling, 0);
  TQSmartLineStart vertical = tqSmartLineStart({0, 2, 0}, x, y);
  EXPECT_EQ(vertical.state, 2);
  EXPECT_EQ(vertical.cycling, 0);

  // Under a UCS rotated 30 degrees a line along its X axis is horizontal there.
  const double a = M_PI / 6;
  // The axes passed in decide, not the world's: the world X direction is a general line here and
  // starts at 0.
  const CTQPoint3d ux(std::cos(a), std::sin(a), 0), uy(-std::sin(a), std::cos(a), 0);
  EXPECT_EQ(tqSmartLineStart(ux * 7.0, ux, uy).state, 1);
  EXPECT_EQ(tqSmartLineStart(uy * -2.0, ux, uy).state, 2);
  EXPECT_EQ(tqSmartLineStart({1, 0, 0}, ux, uy).state, 0);
}

TEST(SmartVariants, CirclesTakeAllFourAndArcsSkipWhatTheyDoNotSpan) {
  std::string order;
  // The state is recorded before it advances, so five passes show all four variants and the return
  // to 0.
  for (int state = 0, i = 0; i < 5; ++i, state = tqSmartNextCircleState(state)) order += std::to_string(state);
  EXPECT_EQ(order, "01230");
  EXPECT_STREQ(tqSmartCirclePrefix(0), "");
  EXPECT_STREQ(tqSmartCirclePrefix(1), "");
  EXPECT_STREQ(tqSmartCirclePrefix(2), "%%c");
  EXPECT_STREQ(tqSmartCirclePrefix(3), "%%c");

  struct Row {
    const char* what;
    CTQPoint3d start, end;
    const char* order;   // five states from the radius variant
  };
  // State 1 is the horizontal variant and 2 the vertical one. Ends with equal x have no horizontal
  // extent, so 1 is skipped and the order becomes 0, 2, 0; equal y skips 2 in the same way.
  const Row rows[] = {
      {"quarter arc", {10, 0, 0}, {0, 10, 0}, "01201"},
      {"same x: no horizontal", {0, -10, 0}, {0, 10, 0}, "02020"},
      {"same y: no vertical", {10, 0, 0}, {-10, 0, 0}, "01010"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string states;
    for (int state = 0, i = 0; i < 5; ++i, state = tqSmartNextArcState(state, row.start, row.end))
      states += std::to_string(state);
    EXPECT_EQ(states, row.order);
  }
}

TEST(ChamferTables, LabelsAndAxisParallelLines) {
  // The size is an extent along an axis, not the line's length: (0,0) to (2,2) gives 2, not 2.83.
  // The second argument of the label is a factor, so 1.5 with 2.0 reads "C3", and whole results
  // carry no decimals.
  EXPECT_EQ(std::string(tqChamferLabel(tqChamferSize({0, 0, 0}, {2, 2, 0}), 1.0)), "C2");
  EXPECT_EQ(std::string(tqChamferLabel(tqChamferSize({5, 1, 0}, {5, 4, 0}), 1.0)), "C3");
  EXPECT_EQ(std::string(tqChamferLabel(tqChamferSize({0, 0, 0}, {1.5, -1.5, 0}), 2.0)), "C3");
  EXPECT_EQ(std::string(tqChamferLabel(0.5, 1.0)), "C0.5");

  const CTQPoint3d x(1, 0, 0), y(0, 1, 0);
  EXPECT_TRUE(tqChamferAxisParallel({4, 0, 0}, x, y));
  EXPECT_TRUE(tqChamferAxisParallel({0, -3, 0}, x, y));
  EXPECT_FALSE(tqChamferAxisParallel({2, 2, 0}, x, y));
  const double a = M_PI / 6;
  EXPECT_TRUE(tqChamferAxisParallel({std::cos(a), std::sin(a), 0}, {std::cos(a), std::sin(a), 0},
                                    {-std::sin(a), std::cos(a), 0}));
}

// The lines have no sense, so an angle above 90 is replaced by 180 minus it: 150 degrees to X
// becomes 30, and -30 degrees, 120 from Y, becomes 60.
TEST(ChamferTables, TheAngleToAnAxisIsNeverAboveNinetyDegrees) {
  const double deg = M_PI / 180.0;
  struct Row {
    CTQPoint3d direction;
    CTQPoint3d axis;
    double degrees;
  };
  const Row rows[] = {
      {{1, 1, 0}, {1, 0, 0}, 45},
      {{-1, 1, 0}, {1, 0, 0}, 45},                                          // 135 folded
      {{std::cos(150 * deg), std::sin(150 * deg), 0}, {1, 0, 0}, 30},     // 150 folded
      {{std::cos(30 * deg), std::sin(30 * deg), 0}, {0, 1, 0}, 60},
      {{std::cos(-30 * deg), std::sin(-30 * deg), 0}, {0, 1, 0}, 60},     // 120 folded
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.degrees);
    EXPECT_NEAR(tqChamferAngleToAxis(row.direction, row.axis), row.degrees * deg, 1e-12);
  }
}

using ChamferText = DimTest;

// The precision is a fixed number of decimals: 30 degrees at 1 keeps its zero, unlike the chamfer
// label. "<>" stands for the measured value and "%%d" for the degree sign.
TEST_F(ChamferText, TheAngleIsWrittenInDegreesAtThePrecision) {
  EXPECT_EQ(std::string(tqChamferAngleText(M_PI / 4, 0)), "<>x45%%d");
  EXPECT_EQ(std::string(tqChamferAngleText(M_PI / 6, 1)), "<>x30.0%%d");
}

TEST(ChamferDialog, AChoiceFillsTheEditAndCancelKeepsTheInitialText) {
  CStringList configured;
  configured.AddTail("x45");
  configured.AddTail("x30");
  configured.AddTail("x60");

  // Configured entries carry no degree sign. The list line appends the one it is given, while a
  // choice puts "%%d" into the edit. Selecting changes the edit only; cancel then returns the text
  // the model started with.
  CTQDimChamferModel cancelled("2x45%%d", configured);
  EXPECT_EQ(cancelled.count(), 3);
  EXPECT_EQ(std::string(cancelled.listLine(1, "\xb0")), "x30\xb0");
  EXPECT_EQ(std::string(cancelled.edit()), "2x45%%d");
  cancelled.select(2);
  EXPECT_EQ(std::string(cancelled.edit()), "x60%%d");
  cancelled.cancel();
  EXPECT_EQ(std::string(cancelled.result()), "2x45%%d");

  CTQDimChamferModel chosen("", configured);
  chosen.select(0);
  EXPECT_EQ(std::string(chosen.edit()), "x45%%d");
  chosen.ok();
  EXPECT_EQ(std::string(chosen.result()), "x45%%d");

  // The refused index must leave typed text alone, so ok returns "3x30%%d" and not the initial
  // text.
  CTQDimChamferModel typed("x45%%d", configured);
  typed.setEdit("3x30%%d");
  typed.select(7);   // outside the list: nothing changes
  typed.ok();
  EXPECT_EQ(std::string(typed.result()), "3x30%%d");

  // Activating an entry selects and accepts in one step: the result is there without a call to ok.
  CTQDimChamferModel doubleClick("", configured);
  doubleClick.activate(1);
  EXPECT_EQ(std::string(doubleClick.result()), "x30%%d");

  // With nothing configured the edit still starts from the initial text, so ok hands that back.
  CTQDimChamferModel empty("1x45%%d", CStringList());
  EXPECT_EQ(empty.count(), 0);
  empty.ok();
  EXPECT_EQ(std::string(empty.result()), "1x45%%d");
}

}  // namespace
