// The balloon itself: its settings and their defaults, its size, the leader fitted to its edge,
// the side it turns to, its block names, the balloon recognised by its block's name, and the
// note whose corner follows the leader.
#include <cmath>
#include <set>
#include <string>

#include "balloonfixture.h"
#include "cad/text.h"

namespace {

using bomtest::BalloonTest;

// Calls CTQBalloonCommand and its style directly, without command-line answers, and compares what
// they return and what they leave in the drawing with worked coordinates. Where a balloon is
// placed, the order matters: type blocks and configuration text come first, readBalloonSettings
// then fills the layers, poscale, radius and style, makeBalloonBlock makes the block, and
// placeBalloonAt inserts it with its leader. The result is read back from the drawing through the
// fixture's helpers, so the tests see the stored objects and not the command's own idea of them.
constexpr double kTol = 1e-9;

// Compares x and y only; a wrong z passes unnoticed.
void expectPoint(const AcGePoint3d& actual, double x, double y) {
  EXPECT_NEAR(actual.x, x, 1e-6);
  EXPECT_NEAR(actual.y, y, 1e-6);
}

TEST_F(BalloonTest, SettingsAndTheirDefaults) {
  const struct {
    const char* name;
    const char* sections;
    int ok;
    // 6 and 5 are the layers left when the type's list has no usable third or fourth item.
    // Otherwise the number is what follows the first five characters: "Layer12" gives 12, while
    // "LayerX7" leaves "X7", which is no number and gives 0.
    int balloonLayer, leaderLayer;
    // A missing poscale and a bad one end differently: without the entry it is 8, while 0 or a
    // negative value becomes 1.
    double poscale;
  } cases[] = {
      {"two items keep the layers", "[BallonVariables]\nBallonTypeActual=T\nposcale=2\n[BallonsType]\nT=BALLOON_ISO,_DOT\n", 1, 6, 5, 2.0},
      {"layer numbers after five characters", "[BallonVariables]\nBallonTypeActual=T\nposcale=1\n[BallonsType]\nT=BALLOON_ISO,_DOT,Layer12,LayerX7\n", 1, 12, 0, 1.0},
      {"items shorter than five characters are missing", "[BallonVariables]\nBallonTypeActual=T\nposcale=1\n[BallonsType]\nT=BALLOON_ISO,_DOT,L9,Lay\n", 1, 6, 5, 1.0},
      {"poscale 0", "[BallonVariables]\nBallonTypeActual=T\nposcale=0\n[BallonsType]\nT=BALLOON_ISO,_DOT\n", 1, 6, 5, 1.0},
      {"poscale -2", "[BallonVariables]\nBallonTypeActual=T\nposcale=-2\n[BallonsType]\nT=BALLOON_ISO,_DOT\n", 1, 6, 5, 1.0},
      {"no poscale", "[BallonVariables]\nBallonTypeActual=T\n[BallonsType]\nT=BALLOON_ISO,_DOT\n", 1, 6, 5, 8.0},
      {"no active type", "[BallonsType]\nT=BALLOON_ISO,_DOT\n", 0, 6, 5, 8.0},
      {"active type not listed", "[BallonVariables]\nBallonTypeActual=U\n[BallonsType]\nT=BALLOON_ISO,_DOT\n", 0, 6, 5, 8.0},
      {"no arrow", "[BallonVariables]\nBallonTypeActual=T\n[BallonsType]\nT=BALLOON_ISO\n", 0, 6, 5, 8.0},
      {"empty block name", "[BallonVariables]\nBallonTypeActual=T\n[BallonsType]\nT=,_DOT\n", 0, 6, 5, 8.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    configure(std::string(bomtest::kPartsConfig) + c.sections);
    // A new command for each case, so that a layer or scale read in one case cannot pass for a
    // default in the next.
    CTQBalloonCommand command;
    EXPECT_EQ(command.readBalloonSettings(), c.ok);
    EXPECT_EQ(command.balloonLayer, c.balloonLayer);
    EXPECT_EQ(command.leaderLayer, c.leaderLayer);
    // The style draws the leader, so it has to receive the leader's layer and not the balloon's;
    // the "LayerX7" case shows that even a 0 is handed on.
    EXPECT_EQ(command.style.layer, c.ok ? c.leaderLayer : 5);
    EXPECT_DOUBLE_EQ(command.poscale, c.poscale);
    if (c.ok) {
      // The circle of the library is loaded and measured at poscale.
      EXPECT_NEAR(command.radius, 5 * c.poscale, kTol);
      EXPECT_NEAR(command.nominalWidth, 10 * c.poscale, kTol);
    }
  }
}

TEST_F(BalloonTest, SizeFromTheTypeBlock) {
  shapeBlock("ROUND", {}, {{0, 0, 5}});
  shapeBlock("FRAME", {{0, 0, 12, 0}, {12, 0, 12, 8}, {12, 8, 0, 8}, {0, 8, 0, 0}});
  // A single diagonal is enough to measure: its extents are 12 by 4, and half the larger one gives
  // the radius 6.
  shapeBlock("WIDE", {{-6, -2, 6, 2}});
  makeBlock("TEXTONLY", {{"POS", "1"}});
  const struct {
    const char* block;
    double poscale;
    double radius, width;
  } cases[] = {
      {"ROUND", 1, 5, 10},     // half the larger extent
      {"ROUND", 2, 10, 20},    // drawn at poscale
      {"WIDE", 1, 6, 12},
      {"FRAME", 1, 0, 12},     // a corner on the base point: no radius
      {"TEXTONLY", 2, 2.8, 5.6},   // nothing to measure: 1.4 x the scale
      {"MISSING", 1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.block);
    CTQBalloonCommand command;
    command.poscale = c.poscale;
    // computeBalloonSize returns the radius but reports the width through this member. It is
    // cleared first so that the width compared below does not come from the command's initial
    // state; a missing block must end with 0.
    command.nominalWidth = 0;
    EXPECT_NEAR(command.computeBalloonSize(c.block), c.radius, kTol);
    EXPECT_NEAR(command.nominalWidth, c.width, kTol);
  }
}

TEST_F(BalloonTest, TheLeaderStopsAtTheEdgeAndTheCircleStaysAtThePick) {
  CTQBalloonCommand command;
  ASSERT_TRUE(command.readBalloonSettings());
  EXPECT_NEAR(command.radius, 5, kTol);   // BALLOON_ISO: diameter 10
  EXPECT_EQ(command.style.arrowBlock, "_DOT");
  CMapStringToString texts;
  texts.SetAt("POS", "7");
  AcDbObjectId block, typeReference, balloon;
  ASSERT_TRUE(command.makeBalloonBlock(texts, block, typeReference));
  // The leader from 0,0 to 30,40 is 50 long, so its direction is 0.6,0.8 and the radius 5 takes
  // 3,4 off its end: 27,36. With the base point at -3,-4, the block's own 0,0 is drawn at 27+3,
  // 36+4, which is the pick again.
  ASSERT_TRUE(command.style.placeBalloonAt(block, AcGePoint3d(0, 0, 0), AcGePoint3d(30, 40, 0), &balloon));

  // The leader's end moves 5 back toward the part; the block's base point moves with it, so
  // that the circle's centre stays at the picked point.
  expectPoint(positionOf(balloon), 27, 36);
  expectPoint(blockOrigin(block), -3, -4);
  double radius = 0;
  const AcDbObjectId leader = leaderOf(balloon, &radius);
  ASSERT_FALSE(leader.isNull());
  EXPECT_NEAR(radius, 5, kTol);
  const auto vertices = leaderVertices(leader);
  ASSERT_EQ(vertices.size(), 2u);
  expectPoint(vertices[0], 0, 0);
  expectPoint(vertices[1], 27, 36);
  CMapStringToString attributes;
  // The number is an attribute of the type's insert nested in the balloon's block, so it is read
  // through typeReference and not through the balloon.
  ASSERT_TRUE(tqReadAttributes(typeReference, attributes));
  CString text;
  EXPECT_TRUE(attributes.Lookup("POS", text));
  EXPECT_EQ(text, "7");
}

TEST_F(BalloonTest, ABalloonWithoutRadiusEndsAtThePickAndTurnsFromTheRight) {
  shapeBlock("FRAME", {{0, 0, 12, 0}, {12, 0, 12, 8}, {12, 8, 0, 8}, {0, 8, 0, 0}});
  configure(std::string(bomtest::kPartsConfig) +
            "[BallonVariables]\nBallonTypeActual=FRAME\nposcale=1\n[BallonsType]\nFRAME=FRAME,_DOT\n");
  CTQBalloonCommand command;
  ASSERT_TRUE(command.readBalloonSettings());
  // The rest of the test depends on this: with a radius the leader would be shortened and the base
  // point moved along it, as for a circle.
  ASSERT_EQ(command.radius, 0);
  CMapStringToString none;
  const struct {
    const char* name;
    // The pick is at x 10. From -40 the frame keeps base point 0 and covers 10 to 22; from 60 the
    // base point moves to the frame's width, 12, and it covers -2 to 10. Either way the frame lies
    // beyond the leader's end, not across it.
    double fromX;
    double originX;
  } cases[] = {{"leader from the left", -40, 0}, {"leader from the right", 60, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AcDbObjectId block, typeReference, balloon;
    // Each case needs a block of its own, because placing and reversing change the base point in
    // the block itself.
    ASSERT_TRUE(command.makeBalloonBlock(none, block, typeReference));
    ASSERT_TRUE(command.style.placeBalloonAt(block, AcGePoint3d(c.fromX, 5, 0), AcGePoint3d(10, 20, 0), &balloon));
    expectPoint(positionOf(balloon), 10, 20);
    expectPoint(blockOrigin(block), c.originX, 0);
    const auto vertices = leaderVertices(leaderOf(balloon));
    ASSERT_EQ(vertices.size(), 2u);
    expectPoint(vertices[1], 10, 20);

    // Reversing again puts the base point back.
    ASSERT_TRUE(command.style.reverseBalloon(12, block));
    expectPoint(blockOrigin(block), c.originX == 0 ? 12 : 0, 0);
  }
}

TEST_F(BalloonTest, BalloonBlocksMadeInOneTickHaveTheirOwnNames) {
  CTQBalloonCommand command;
  ASSERT_TRUE(command.readBalloonSettings());
  std::set<std::string> names;
  CMapStringToString none;
  for (int i = 0; i < 20; ++i) {
    AcDbObjectId block, typeReference;
    ASSERT_TRUE(command.makeBalloonBlock(none, block, typeReference));
    AcDbBlockTableRecord* record = nullptr;
    ASSERT_EQ(acdbOpenObject(record, block, AcDb::kForRead), Acad::eOk);
    std::string name;
    record->getName(name);
    record->close();
    EXPECT_EQ(name.rfind("ZELKBALL", 0), 0u) << name;
    // The eight characters of the prefix and eight more that tell the blocks apart.
    EXPECT_EQ(name.size(), 16u);
    names.insert(name);
  }
  // The set drops duplicates, so one repeated name would leave fewer than 20.
  EXPECT_EQ(names.size(), 20u);
}

TEST_F(BalloonTest, ABalloonIsKnownByItsBlocksName) {
  const struct {
    const char* name;
    bool balloon;
  } cases[] = {{"ZELKBALL", true},  {"ZELKBALLANYTHING", true}, {"ZELKPP", true},   {"ZELKPP_1", true},
               {"ZELKBAL", false},  {"zelkball12345678", false}, {"ZELKP", false},   {"XZELKBALL", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The prefix is compared with its case and from the first character; nothing needs to follow
    // it.
    EXPECT_EQ(tqIsBalloonBlockName(c.name), c.balloon);
    const AcDbObjectId reference = insert(makeBlock(c.name), AcGePoint3d(0, 0, 0));
    CTQBalloonStyle style;
    AcDbObjectId block;
    EXPECT_EQ(style.findBalloonBlock(reference, block), c.balloon ? 1 : 0);
  }
}

TEST_F(BalloonTest, TheNotesCornerFollowsTheLeadersLastSegment) {
  CTQBalloonCommand command;
  ASSERT_TRUE(command.readBalloonSettings());
  const struct {
    const char* name;
    double fromX;
    // The note's corner sits on the leader's end and its text runs on in the leader's direction: a
    // last segment going right takes the bottom left corner, one going left the bottom right.
    AcDbMText::AttachmentPoint attachment;
  } cases[] = {{"left to right", 0, AcDbMText::kBottomLeft}, {"right to left", 80, AcDbMText::kBottomRight}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(command.style.addTextWithLeader("M10 x 40", {AcGePoint3d(c.fromX, 0, 0), AcGePoint3d(40, 30, 0)}));
    const auto texts = modelSpace(AcDbMText::desc());
    ASSERT_FALSE(texts.empty());
    AcDbMText* text = nullptr;
    // The first case's note is still in the drawing during the second, so the last one listed is
    // taken as the new one.
    ASSERT_EQ(acdbOpenObject(text, texts.back(), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(text->attachment(), c.attachment);
    expectPoint(text->location(), 40, 30);
    text->close();
  }
  EXPECT_EQ(modelSpace(AcDbLeader::desc()).size(), 2u);
}

}  // namespace
