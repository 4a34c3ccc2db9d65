// Values of symbol groups, table stamps, explode and sheet zoom that need no host session: the
// table-stamp list read from "block,caption" values, the symbol kinds' patterns, the explode
// layer modes on pieces, and the mapping of the sheet overview into the view.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/curves.h"
#include "explode.h"
#include "sheetzoom.h"
#include "symbolgroups.h"

namespace {

// Copies the list in order so that a whole list can be compared in one check. GetNext moves pos on
// and makes it null after the last entry; an empty list starts at null and gives an empty vector.
std::vector<std::string> strings(const CStringList& list) {
  std::vector<std::string> out;
  for (POSITION pos = list.GetHeadPosition(); pos;) out.push_back(list.GetNext(pos).GetString());
  return out;
}

TEST(TableStampsTest, ValuesGiveBlockAndCaption) {
  struct Row {
    const char* value;
    const char* block;     // null: skipped
    const char* caption;
  };
  // clang-format off
  const Row rows[] = {
      /* 0 */ {"GEARDATA_SPUR,Spur gear data", "GEARDATA_SPUR", "Spur gear data"},
      /* 1 */ {"TAB1,",                        "TAB1",          ""},               // empty caption kept
      /* 2 */ {"TAB2",                         nullptr,         nullptr},          // no comma
      /* 3 */ {",Caption",                     nullptr,         nullptr},          // no block
      /* 4 */ {"",                             nullptr,         nullptr},
      /* 5 */ {"TAB3,Gear, helical",           "TAB3",          "Gear, helical"},  // first comma only
  };
  // clang-format on
  CStringList values, blocks, captions;
  std::vector<std::string> wantBlocks, wantCaptions;
  // All values go into one list and are parsed in a single call, so a skipped value must drop out
  // of both results; otherwise later captions would slide to the wrong block.
  for (const Row& row : rows) {
    values.AddTail(row.value);
    if (!row.block) continue;
    wantBlocks.push_back(row.block);
    wantCaptions.push_back(row.caption);
  }
  tqParseTableStamps(values, blocks, captions);
  EXPECT_EQ(strings(blocks), wantBlocks);
  EXPECT_EQ(strings(captions), wantCaptions);
}

TEST(SymbolKindsTest, CaptionsAndPatternsInListOrder) {
  EXPECT_STREQ(tqSymbolKindCaption(0), "Parts");
  EXPECT_STREQ(tqSymbolKindPattern(0), "ZELKSP*");
  EXPECT_STREQ(tqSymbolKindCaption(1), "Surface textures");
  EXPECT_STREQ(tqSymbolKindPattern(1), "ZELKST*");
  EXPECT_STREQ(tqSymbolKindCaption(7), "Sheets&Title Blocks");
  EXPECT_STREQ(tqSymbolKindPattern(11), "ZELKPL*");
  // Both ends of the range are tried: -1 and the count, which is one past the last kind, give null
  // instead of reading outside the table.
  EXPECT_EQ(tqSymbolKindPattern(-1), nullptr);
  EXPECT_EQ(tqSymbolKindCaption(kTQSymbolKindCount), nullptr);
}

TEST(ExplodeLayerModeTest, WhichPiecesMoveToTheObjectsLayer) {
  struct Row {
    // Mode 0 leaves a piece alone, 1 moves only pieces on layer "0", and 2 moves every piece.
    int mode;
    const char* pieceLayer;
    int pieceColour;
    const char* layer;   // after
    // A moved piece also loses its own colour and gets 256, AutoCAD's number for ByLayer, so it
    // takes the colour of its new layer.
    int colour;          // after
  };
  // clang-format off
  const Row rows[] = {
      /* 0 */ {0, "0",    256, "0",     256},
      /* 1 */ {0, "AXES", 1,   "AXES",  1},
      /* 2 */ {1, "0",    5,   "PARTS", 256},
      /* 3 */ {1, "AXES", 1,   "AXES",  1},
      /* 4 */ {1, "0a",   1,   "0a",    1},   // exactly "0" only
      /* 5 */ {2, "0",    5,   "PARTS", 256},
      /* 6 */ {2, "AXES", 1,   "PARTS", 256},
  };
  // clang-format on
  for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    const Row& row = rows[i];
    CTQExplodeSettings settings;
    settings.layerMode = row.mode;
    CTQLine piece(CTQPoint3d(0, 0, 0), CTQPoint3d(1, 0, 0));
    piece.setLayer(row.pieceLayer);
    piece.setColor(row.pieceColour);
    // "PARTS" plays the layer of the exploded object, the target of every move in the table.
    settings.applyLayerMode(piece, "PARTS");
    EXPECT_EQ(piece.getLayer(), CString(row.layer));
    EXPECT_EQ(piece.getColor(), row.colour);
  }
}

TEST(SheetOverviewTest, TwoSheetsFill95PercentOfTheView) {
  // The view of a new drawing: height 297, 1024 x 768 pixels, centre (210, 148.5).
  CTQSheetOverview overview;
  // The extents hold two 420 wide sheets with a gap of 80 (0 to 420 and 500 to 920). The view
  // width is not passed but follows from height and pixels: 297 x 1024 / 768 = 396.
  ASSERT_EQ(overview.set(CTQPoint3d(0, 0, 0), CTQPoint3d(920, 297, 0), 297, 1024, 768, CTQPoint3d(210, 148.5, 0)), 1);
  struct Row {
    CTQPoint3d sheet, view;
  };
  // Width 396; origin (210 - 0.475 x 396, 148.5 - 0.475 x 297) = (21.9, 7.425).
  const Row rows[] = {
      {CTQPoint3d(0, 0, 0), CTQPoint3d(21.9, 7.425, 0)},
      {CTQPoint3d(420, 297, 0), CTQPoint3d(193.6435, 289.575, 0)},
      {CTQPoint3d(500, 0, 0), CTQPoint3d(226.3565, 7.425, 0)},
      {CTQPoint3d(920, 297, 0), CTQPoint3d(398.1, 289.575, 0)},
  };
  // Each axis has its own scale, so proportions are not kept: x shrinks by 0.95 x 396 / 920 =
  // 0.4089, y by 0.95. For x = 420 that gives 21.9 + 171.7435 = 193.6435.
  for (const Row& row : rows) {
    const CTQPoint3d p = overview.map(row.sheet);
    // The table is written to four decimals, hence the tolerance of half a unit in the last one.
    EXPECT_NEAR(p.x, row.view.x, 5e-5) << row.sheet.x;
    EXPECT_NEAR(p.y, row.view.y, 5e-5) << row.sheet.y;
  }
  // 95 % of the width (396) and of the height (297).
  EXPECT_NEAR(overview.map(CTQPoint3d(920, 297, 0)).x - overview.map(CTQPoint3d(0, 0, 0)).x, 0.95 * 396, 1e-9);
  EXPECT_NEAR(overview.map(CTQPoint3d(920, 297, 0)).y - overview.map(CTQPoint3d(0, 0, 0)).y, 0.95 * 297, 1e-9);
}

TEST(SheetOverviewTest, ExtentsOrViewsWithoutAreaAreRefused) {
  CTQSheetOverview overview;
  // Extents shrunk to a point, extents with no height, and a view with no pixel height: each would
  // put a zero under a division, in the scale or in the view width, so set() must answer 0.
  EXPECT_EQ(overview.set(CTQPoint3d(5, 5, 0), CTQPoint3d(5, 5, 0), 297, 1024, 768, CTQPoint3d()), 0);
  EXPECT_EQ(overview.set(CTQPoint3d(0, 5, 0), CTQPoint3d(420, 5, 0), 297, 1024, 768, CTQPoint3d()), 0);
  EXPECT_EQ(overview.set(CTQPoint3d(0, 0, 0), CTQPoint3d(420, 297, 0), 297, 1024, 0, CTQPoint3d()), 0);
}

}  // namespace
