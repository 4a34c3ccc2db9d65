// The layout of a drawn parts-list table: layers by text height, the title, band lines, and the
// layouts of the shipped list formats.
#include <string>

#include "partsfixture.h"
#include "partslist/tablelayout.h"
#include "testsupport/process.h"

namespace {

using bomtest::PartsTest;

TEST(TableLayout, LayerByTextHeight) {
  const struct {
    double height;
    int inches;
    int layer;
  } rows[] = {
      {2.5, 0, 29},          {3.99, 0, 29},         {4.0, 0, 30},  {5.99, 0, 30}, {6.0, 0, 31}, {10.0, 0, 31},
      {0.12, 1, 29},         {4 / 25.4, 1, 30},     {0.2, 1, 30},  {6 / 25.4, 1, 31}, {0.25, 1, 31},
      {3.5, 1, 31},   // millimetre values in an inch format are large
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.height) + (r.inches ? " in" : " mm"));
    EXPECT_EQ(tqTableTextLayer(r.height, r.inches), r.layer);
  }
}

// The placeholder is replaced at each occurrence and only in this exact case; a title without it,
// or an empty one, comes back as it is.
TEST(TableLayout, TitleNamesTheBillEachTime) {
  const struct {
    const char* title;
    const char* text;
  } rows[] = {
      {"<BOMNAME>", "GEARBOX"},
      {"Parts of <BOMNAME> (<BOMNAME>)", "Parts of GEARBOX (GEARBOX)"},
      {"Item list", "Item list"},
      {"<bomname>", "<bomname>"},
      {"", ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.title);
    EXPECT_STREQ(tqTableTitle(r.title, "GEARBOX"), r.text);
  }
}

// The expected count is the whole number of row heights in the text height, plus one: 6.99 in 7
// gives 1, exactly 7 gives 2 and 14 gives 3. A row height of 0 must give one line rather than a
// division by zero.
TEST(TableLayout, BandLinesGrowWithTheText) {
  const struct {
    double text;
    double row;
    int lines;
  } rows[] = {
      {0, 7, 1}, {3.5, 7, 1}, {6.99, 7, 1}, {7, 7, 2}, {10.5, 7, 2}, {14, 7, 3}, {3.5, 0, 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.text) + " in " + std::to_string(r.row));
    EXPECT_EQ(tqBandLines(r.text, r.row), r.lines);
  }
}

class TableLayoutTest : public PartsTest {};

TEST_F(TableLayoutTest, TheShippedFormatsLayOutTheirColumns) {
  // The formats are read straight from the source tree, not from the fixture's folder, so the
  // expected numbers have to change together with the shipped files.
  const std::string formats = testsupport::env("TORQVANE_SOURCE") + "/data/drive_c/Rundholm/Formats/";
  const struct {
    const char* file;
    size_t columns;
    double width;
    double rowHeight;
    double margin;
    int layer;
    int lastJustify;
  } rows[] = {
      {"ISO_BOM.dft", 6, 180.0, 7.0, 1.75, 29, kJustifyRight},
      {"DIN_BOM.dft", 6, 180.0, 7.0, 1.75, 29, kJustifyRight},
      {"ANSI_BOM.dft", 5, 7.0, 0.25, 0.065, 29, kJustifyLeft},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.file);
    TQTableLayout layout;
    const std::string path = formats + r.file;
    ASSERT_EQ(tqLoadTableLayout(path.c_str(), layout), 1);
    EXPECT_EQ(layout.columns.size(), r.columns);
    EXPECT_NEAR(layout.tableWidth, r.width, 1e-9);
    EXPECT_NEAR(layout.dataRowHeight, r.rowHeight, 1e-9);
    EXPECT_NEAR(layout.headingMargin, r.margin, 1e-9);
    EXPECT_NEAR(layout.dataMargin, r.margin, 1e-9);
    EXPECT_EQ(layout.rowsLayer, r.layer);
    EXPECT_EQ(layout.headingLayer, r.layer);
    EXPECT_EQ(layout.frameLayer, 28);
    EXPECT_EQ(layout.headingPlacement, kHeadingBottom);
    EXPECT_EQ(layout.title, 0);
    EXPECT_STREQ(layout.titleText, "<BOMNAME>");
    EXPECT_NEAR(layout.titleHeightEstimate, 6.5, 1e-9);   // from the defaults, whatever the file says
    // With no title the estimate of 6.5 must stay out of the header: the ISO header is 7.0 high,
    // not 13.5.
    EXPECT_NEAR(layout.headerHeight(), r.rowHeight, 1e-9);
    // The last column tells the formats apart: right-aligned cells in ISO and DIN, left-aligned
    // ones in ANSI.
    EXPECT_EQ(layout.columns.back().cellJustify, r.lastJustify);
  }
}

// A drawn table needs its column widths, and every list of a column one item per column; the
// keys that are not there take the defaults.
TEST_F(TableLayoutTest, ColumnWidthsAreRequired) {
  // Three formats around the same rule: one without widths, one with a single heading for two
  // widths, and one whose trailing comma supplies the second, empty heading.
  ASSERT_TRUE(root.write("formats/NOWIDTH.dft", "[General]\nInches=0\n[Heading]\nText=A,B\n[Columns]\nTextHeight=5\n"));
  ASSERT_TRUE(root.write("formats/SHORT.dft",
                         "[DXF]\nBoldFrame=0\nTitle=1\nHeadLocated=0\n[Heading]\nText=Item\n[Columns]\nWidth=10,20\n"));
  ASSERT_TRUE(root.write("formats/TWO.dft",
                         "[DXF]\nBoldFrame=0\nTitle=1\nHeadLocated=0\n[Heading]\nText=Item,\n[Columns]\nWidth=10,20\n"));
  TQTableLayout none;
  EXPECT_EQ(tqLoadTableLayout((folder + "NOWIDTH.dft").c_str(), none), 0);
  // A refused format must leave no columns behind, so the same layout object can serve for the
  // next attempt.
  EXPECT_TRUE(none.columns.empty());
  EXPECT_EQ(tqLoadTableLayout((folder + "SHORT.dft").c_str(), none), 0);
  EXPECT_TRUE(none.columns.empty());
  // The message has to name both the file and the reason, since the return value 0 is the same for
  // both refusals.
  EXPECT_NE(transcript().find("NOWIDTH.dft cannot be used: [Columns] Width is missing."), std::string::npos)
      << transcript();
  EXPECT_NE(transcript().find("SHORT.dft cannot be used: [Heading] Text has 1 items for 2 columns."), std::string::npos)
      << transcript();

  TQTableLayout layout;
  const std::string path = folder + "TWO.dft";
  ASSERT_EQ(tqLoadTableLayout(path.c_str(), layout), 1);
  // "Item," splits into "Item" and an empty item, which matches the two widths, so the file that
  // differs from SHORT.dft only by that comma is accepted.
  ASSERT_EQ(layout.columns.size(), 2u);
  EXPECT_STREQ(layout.columns[0].heading, "Item");
  EXPECT_STREQ(layout.columns[1].heading, "");
  EXPECT_EQ(layout.columns[1].headingJustify, kJustifyLeft);
  // The table width is the sum of the column widths, 10 + 20.
  EXPECT_NEAR(layout.tableWidth, 30.0, 1e-9);
  EXPECT_EQ(layout.frameLayer, 0);   // without a bold frame the frame lies on layer "0"
  // HeadLocated=0 hides the heading row, so it must add nothing to the header height checked
  // below.
  EXPECT_FALSE(layout.headingShown());
  EXPECT_NEAR(layout.headerHeight(), 6.5, 1e-9);   // the title estimate alone
}

}  // namespace
