// The layout solver as a table (fixed, percent and greedy items, clamping, nesting, minimum
// and maximum sizes), and the main window's layout when it is shrunk and enlarged.
#include <gtest/gtest.h>

#include <map>

#include "diagnostics/layout.h"

namespace {

// Mode 0 makes a greedy item, which shares whatever the fixed and percent items leave. A minSize
// left out still gives a minimum of 5, as row 6 of the table shows.
LayoutItem item(int id, unsigned mode, CSize size = {}, CSize minSize = {}) {
  LayoutItem i;
  i.controlId = id;
  i.mode = mode;
  i.size = size;
  i.minSize = minSize;
  return i;
}

// Keying by id drops the order of placement, and a repeated id would keep only its last rectangle,
// so the ids within one layout must differ.
std::map<int, CRect> place(const LayoutPane& pane, CRect rect) {
  std::vector<LayoutPlacement> out;
  pane.place(rect, out);
  std::map<int, CRect> byId;
  for (const LayoutPlacement& p : out) byId[p.controlId] = p.rect;
  return byId;
}

// Rectangles come out in ascending id order, each followed by a space; the expected strings of the
// table therefore end with a space too.
std::string show(const std::map<int, CRect>& rects) {
  std::string s;
  for (auto& [id, r] : rects)
    s += std::to_string(id) + ":" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom) + " ";
  return s;
}

const unsigned FW = RSZ_FIXED_WIDTH, FH = RSZ_FIXED_HEIGHT, PW = RSZ_PERCENT_WIDTH;

TEST(LayoutTest, PlacementTable) {
  struct Row {
    const char* what;
    LayoutPane::Orientation orientation;
    // Spacing goes between neighbours only, the border along all four sides.
    int spacing, border;
    std::vector<LayoutItem> items;
    CRect rect;
    const char* expected;   // id:left,top,right,bottom ...
  };
  // In row 1 the greedy item gets 200 - 50 - 30 - 2 * 5 = 110, from 55 to 165. In row 5 the
  // percentages ask for 20 and 60 of 200; the first is raised to its minimum of 40, and the 20 it
  // gains come off the second, so the greedy item keeps its 120. In row 6 the minimums win over
  // the rectangle: 5 + 2 + 5 = 12 runs past the right edge at 6.
  const Row rows[] = {
      /* 1 */ {"fixed, greedy, fixed", LayoutPane::HORIZONTAL, 5, 0,
               {item(1, FW, {50, 0}), item(2, 0), item(3, FW, {30, 0})}, CRect(0, 0, 200, 20),
               "1:0,0,50,20 2:55,0,165,20 3:170,0,200,20 "},
      /* 2 */ {"percent of what fixed items leave", LayoutPane::HORIZONTAL, 0, 0,
               {item(1, FW, {40, 0}), item(2, PW, {25, 0}), item(3, 0)}, CRect(0, 0, 200, 20),
               "1:0,0,40,20 2:40,0,80,20 3:80,0,200,20 "},
      /* 3 */ {"greedy clamped to its minimum, the other takes less", LayoutPane::HORIZONTAL, 0, 0,
               {item(1, 0, {}, {70, 0}), item(2, 0)}, CRect(0, 0, 100, 10), "1:0,0,70,10 2:70,0,100,10 "},
      /* 4 */ {"greedy items share evenly, the last takes the rest", LayoutPane::HORIZONTAL, 0, 0,
               {item(1, 0), item(2, 0), item(3, 0)}, CRect(0, 0, 100, 10),
               "1:0,0,33,10 2:33,0,66,10 3:66,0,100,10 "},
      /* 5 */ {"a clamped percentage takes from the other percentage", LayoutPane::HORIZONTAL, 0, 0,
               {item(1, PW, {10, 0}, {40, 0}), item(2, PW, {30, 0}), item(3, 0)}, CRect(0, 0, 200, 10),
               "1:0,0,40,10 2:40,0,80,10 3:80,0,200,10 "},
      /* 6 */ {"too small: every item keeps its minimum of 5", LayoutPane::HORIZONTAL, 2, 0,
               {item(1, 0), item(2, 0)}, CRect(0, 0, 6, 10), "1:0,0,5,10 2:7,0,12,10 "},
      /* 7 */ {"across: a fixed width stays at the start, fill spans, border kept", LayoutPane::VERTICAL, 4, 3,
               {item(1, FW | FH, {50, 20}), item(2, FW | FH | RSZ_FILL_WIDTH, {50, 20}), item(3, 0)},
               CRect(10, 10, 110, 110), "1:13,13,63,33 2:13,37,107,57 3:13,61,107,107 "},
      /* 8 */ {"an empty spacer takes space but places nothing", LayoutPane::VERTICAL, 5, 0,
               {item(0, FH, {0, 34}), item(7, 0)}, CRect(0, 0, 100, 100), "7:0,39,100,100 "},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    LayoutPane pane(r.orientation, r.spacing, r.border);
    for (const LayoutItem& i : r.items) pane.addItem(i);
    // Comparing as text makes a failure print the whole placement, not just one differing edge.
    EXPECT_EQ(show(place(pane, r.rect)), r.expected);
  }
}

// The main window's panes: a 34-pixel band, the tree, and a row of a progress bar and three
// 75 x 22 buttons.
std::unique_ptr<LayoutPane> mainLayout() {
  auto root = std::make_unique<LayoutPane>(LayoutPane::VERTICAL, 5, 0);
  // Id 0 marks a spacer: the band keeps its 34 pixels but yields no entry in the result of
  // place().
  root->addItem(item(0, FH, {0, 34}));
  root->addItem(item(1000, 0));
  auto row = std::make_unique<LayoutPane>(LayoutPane::HORIZONTAL, 5, 0);
  row->addItem(item(1001, 0));
  // The order of adding is the order from left to right, so button 2 is the last one.
  for (int id : {3, 4, 2}) row->addItem(item(id, FW | FH, {75, 22}));
  root->addPane(std::move(row), FH);
  return root;
}

TEST(LayoutTest, MinimumAndMaximumOfNestedPanes) {
  auto root = mainLayout();
  // Widths add up along the row: the progress bar's minimum of 5, three buttons and three gaps
  // make 245, wider than the tree's minimum. Heights add up down the root: band, gap, the tree's
  // minimum of 5, gap and button row make 71.
  EXPECT_EQ(root->minimum(), CSize(5 + 3 * 75 + 3 * 5, 34 + 5 + 5 + 5 + 22));
  // A greedy item in each direction is enough to lift the limit, although the buttons and the band
  // are fixed.
  EXPECT_EQ(root->maximum().cx, kLayoutUnlimited);
  EXPECT_EQ(root->maximum().cy, kLayoutUnlimited);
  LayoutPane fixedOnly(LayoutPane::HORIZONTAL, 3, 2);
  fixedOnly.addItem(item(1, FW | FH, {10, 8}));
  fixedOnly.addItem(item(2, FW | FH, {20, 12}));
  // Along the pane the sizes add up to 37; across it the tallest item counts, giving 16 with both
  // borders.
  EXPECT_EQ(fixedOnly.minimum(), CSize(2 + 10 + 3 + 20 + 2, 2 + 12 + 2));
  EXPECT_EQ(fixedOnly.maximum(), fixedOnly.minimum());
}

TEST(LayoutTest, MainLayoutGivesExtraHeightToTheTreeAndExtraWidthToTreeAndProgress) {
  auto root = mainLayout();
  // The origin of 5,5 shows that placements are offset by the rectangle's corner and not counted
  // from zero.
  auto small = place(*root, CRect(5, 5, 5 + 400, 5 + 300));
  auto large = place(*root, CRect(5, 5, 5 + 600, 5 + 500));
  // Comparing two sizes shows who receives the extra 200 pixels without repeating the absolute
  // positions.
  EXPECT_EQ(large[1000].Height() - small[1000].Height(), 200);
  EXPECT_EQ(large[1000].Width() - small[1000].Width(), 200);
  EXPECT_EQ(large[1001].Width() - small[1001].Width(), 200);
  for (int id : {3, 4, 2}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(large[id].Size(), CSize(75, 22));
    EXPECT_EQ(large[id].top, large[1001].top);
  }
  EXPECT_EQ(large[2].right, 605);   // the buttons end at the right edge
  EXPECT_EQ(large[1000].top, 5 + 34 + 5);
}

}  // namespace
