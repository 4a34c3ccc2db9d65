// Hatching pieces on a drawing of the host: the joined filter list, filter values composed from
// layer names, the -BHATCH answers, the number of pieces announced to the boundary library, and
// the box of lines around a text.
#include <dlfcn.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "boundarysearch.h"
#include "common/curves.h"
#include "common/texts.h"
#include "core/utilssrv_impl.h"
#include "draftfixture.h"
#include "hatching.h"
#include "hatchmanager.h"

namespace {

using drafttest::DraftTest;

// Clears the list first, so it can also refill a list that already has items, such as the
// manager's own layer names. The order of the items is kept, and the filter test relies on that.
void fill(CStringList& list, const std::vector<const char*>& items) {
  list.RemoveAll();
  for (const char* item : items) list.AddTail(item);
}

TEST(HatchFilterText, JoinedWithATrailingSeparator) {
  struct Row {
    std::vector<const char*> items;
    char separator;
    const char* joined;
  };
  // Each item is followed by the separator, the last one too. An empty list therefore gives an
  // empty text, while an empty item still leaves its separator, as in ",b,".
  const Row rows[] = {
      /* 0 */ {{"Gears", "Axes"}, '|', "Gears|Axes|"},
      /* 1 */ {{"One"}, '|', "One|"},
      /* 2 */ {{}, '|', ""},
      /* 3 */ {{"", "b"}, ',', ",b,"},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(i);
    CStringList items;
    fill(items, rows[i].items);
    EXPECT_STREQ(tqJoinStrings(items, rows[i].separator).GetString(), rows[i].joined);
  }
}

TEST(HatchFilterText, DefinedLayersAreStoredByNumber) {
  CTQHatchManager manager;
  // A name's position in this list is the number a filter value stores for it: CONTOUR 0, THIN 1,
  // HATCH 2, AXIS 3.
  fill(manager.layerKindNames(), {"CONTOUR", "THIN", "HATCH", "AXIS"});
  struct Row {
    std::vector<const char*> layers;
    const char* value;
  };
  // A defined layer becomes its number and any other name is kept behind a "$". The whole name has
  // to match: A_CONTOUR merely contains CONTOUR and stays text, while "hatch" becomes 2. Commas
  // stand only between entries, unlike the joined list above.
  const Row rows[] = {
      /* 0 */ {{"AXIS", "Detail"}, "3,$Detail"},
      /* 1 */ {{"contour"}, "0"},            // letter case aside
      /* 2 */ {{"A_CONTOUR", "hatch"}, "$A_CONTOUR,2"},
      /* 3 */ {{}, ""},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(i);
    CStringList layers;
    fill(layers, rows[i].layers);
    EXPECT_STREQ(manager.composeFilterValue(layers).GetString(), rows[i].value);
  }
}

// The answers as text, one per item.
std::string answers(const resbuf* list) {
  std::string text;
  char number[64];
  for (const resbuf* rb = list; rb; rb = rb->rbnext) {
    if (rb->restype == RTSTR) {
      text += std::string("\"") + rb->resval.rstring + "\" ";
    } else if (rb->restype == RTREAL) {
      // %g drops trailing zeros, so 45.0 reads as 45 in the expected texts.
      std::snprintf(number, sizeof number, "%g ", rb->resval.rreal);
      text += number;
    } else if (rb->restype == RT3DPOINT) {
      std::snprintf(number, sizeof number, "(%g,%g,%g) ", rb->resval.rpoint[0], rb->resval.rpoint[1],
                    rb->resval.rpoint[2]);
      text += number;
    } else {
      // An item of another type still leaves a mark, so an unexpected answer breaks the comparison
      // instead of vanishing from it.
      text += "? ";
    }
  }
  return text;
}

TEST(HatchCommand, AnswersOfTheUserDefinedPattern) {
  CTQPointArray points;
  points.Add({1, 2, 0});
  points.Add({3, 4, 5});
  // The 0 after the spacing gives "_n" (no crossed lines), and the last 1 puts "_none" before each
  // point, which turns object snap off for that point. The closing empty string ends the point
  // prompts.
  resbuf* snapped = tqBuildHatchCommand(45, 2.5, 0, points, 1);
  EXPECT_EQ(answers(snapped),
            "\"_-bhatch\" \"_p\" \"_u\" 45 2.5 \"_n\" \"_none\" (1,2,0) \"_none\" (3,4,5) \"\" ");
  acutRelRb(snapped);
  resbuf* crossed = tqBuildHatchCommand(135, 3, 1, points, 0);
  EXPECT_EQ(answers(crossed), "\"_-bhatch\" \"_p\" \"_u\" 135 3 \"_y\" (1,2,0) (3,4,5) \"\" ");
  acutRelRb(crossed);
}

TEST_F(DraftTest, BoundaryPiecesAnnouncedByKind) {
  struct Row {
    int lines, arcs, circles, texts;
    int count;
  };
  // A line or an arc counts as one piece, a circle as two and a text as none. Row 3: 1 + 1 + 2 x 2
  // + 0 = 6.
  const Row rows[] = {
      /* 0 */ {2, 0, 1, 0, 4},
      /* 1 */ {0, 3, 0, 2, 3},
      /* 2 */ {0, 0, 0, 1, 0},
      /* 3 */ {1, 1, 2, 1, 6},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(i);
    CTQEntityArray view;
    // The k + 1.0 keeps the first line from having zero length.
    for (int k = 0; k < rows[i].lines; ++k) view.Add(new CTQLine({0, 0, 0}, {k + 1.0, 0, 0}));
    for (int k = 0; k < rows[i].arcs; ++k) view.Add(new CTQArc({0, 0, 0}, tqZAxis, 1.0 + k, 0.0, 1.0));
    for (int k = 0; k < rows[i].circles; ++k) view.Add(new CTQCircle({0, 0, 0}, 2.0 + k, tqZAxis));
    for (int k = 0; k < rows[i].texts; ++k) view.Add(new CTQText({0, 0, 0}, "T", "STANDARD", 2.5, 0.0));
    EXPECT_EQ(tqCountBoundarySegments(view), rows[i].count);
  }
}

// Each pick gives the library's memory back: once the loops around the point are lines, the
// library holds neither the set nor the answer, so a search without a new set finds nothing.
TEST_F(DraftTest, BoundarySearchLeavesNothingInTheLibrary) {
  const std::string root = std::getenv("TORQVANE_INSTALL") ? std::getenv("TORQVANE_INSTALL") : ".";
  // The final 0 leaves a TORQVANE_ROOT that is already set as it is.
  setenv("TORQVANE_ROOT", root.c_str(), 0);
  ASSERT_EQ(tqLoadBoundaryLibrary(), 1);
  CTQEntityArray square;
  const CTQPoint3d corners[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  // The modulo closes the square: the fourth line runs from corner 3 back to corner 0.
  for (int k = 0; k < 4; ++k) square.Add(new CTQLine(corners[k], corners[(k + 1) % 4]));
  tqFeedBoundaryLibrary(square);
  CTQEntityArray found;
  ASSERT_EQ(tqFindBoundaryAt({5, 5, 0}, found), 1);
  EXPECT_EQ(found.GetSize(), 4);
  // RTLD_NOLOAD gives a handle only if this file is already loaded. A copy loaded afresh here
  // would hold no set, and the last check would then prove nothing.
  void* library = dlopen((root + "/bin/boundary.dll").c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(library, nullptr) << "the search did not use " << root << "/bin/boundary.dll";
  auto find = reinterpret_cast<BoundaryLoop* (*)(double, double, void (*)())>(dlsym(library, "FindBoundary"));
  ASSERT_NE(find, nullptr);
  // Same point as before, but no set was fed in between, so a loop found here would mean the
  // library had kept the old one.
  EXPECT_EQ(find(5, 5, nullptr), nullptr);
  // Gives back the reference that the dlopen above added.
  dlclose(library);
}

// The four lines around a text, as corner points in drawing order.
std::vector<CTQPoint3d> boxCorners(CTQEntityArray& lines) {
  std::vector<CTQPoint3d> corners;
  for (int i = 0; i < lines.GetSize(); ++i) {
    CTQLine* line = CTQLine::cast(lines[i]);
    // An entity that is not a line empties the result, so the callers' check for four corners
    // fails.
    if (!line) return {};
    corners.push_back(line->getStartPoint());
  }
  return corners;
}

TEST_F(DraftTest, TextBoxWidensByTheScaledGap) {
  new CTQUtilsSrv;
  setReal("DIMTXT", 2.5);
  setReal("DIMGAP", 1.0);
  struct Row {
    double rotation;   // degrees
    double height;
    double gap;        // DIMGAP x 0.5 x height / DIMTXT
  };
  // Row 0: 1.0 x 0.5 x 5.0 / 2.5 = 1.0. Row 2 halves the height and so the gap, to 0.5.
  const Row rows[] = {
      /* 0 */ {0.0, 5.0, 1.0},
      /* 1 */ {90.0, 5.0, 1.0},
      /* 2 */ {30.0, 2.5, 0.5},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(i);
    const double turn = rows[i].rotation * M_PI / 180.0;
    CTQText text;
    ASSERT_TRUE(text.createText({10, 20, 0}, "A-A", "STANDARD", rows[i].height, turn));
    // The width is read from the text itself, so the expected corners need no fixed font metrics.
    const double w = text.getWidth(), h = rows[i].height, g = rows[i].gap;
    ASSERT_GT(w, 0.0);
    CTQEntityArray lines;
    ASSERT_EQ(tqAddTextBoxLines(text, lines), 1);
    const std::vector<CTQPoint3d> corners = boxCorners(lines);
    ASSERT_EQ(corners.size(), 4u);
    // In the text's own axes the box runs from (-g, -g) to (w + g, h + g).
    const double local[4][2] = {{-g, -g}, {w + g, -g}, {w + g, h + g}, {-g, h + g}};
    for (int k = 0; k < 4; ++k) {
      // Turns the local corner and then moves it to the insertion point (10, 20). In row 1 (90
      // degrees, gap 1) the corner (-1, -1) lands on (11, 19).
      const double x = 10 + local[k][0] * std::cos(turn) - local[k][1] * std::sin(turn);
      const double y = 20 + local[k][0] * std::sin(turn) + local[k][1] * std::cos(turn);
      EXPECT_NEAR(corners[k].x, x, 1e-9) << k;
      EXPECT_NEAR(corners[k].y, y, 1e-9) << k;
    }
    for (int k = 0; k < lines.GetSize(); ++k) EXPECT_STREQ(lines[k]->getLayer().GetString(), "0");
  }
}

TEST_F(DraftTest, MultilineTextBoxStartsFromItsAttachment) {
  new CTQUtilsSrv;
  setReal("DIMTXT", 1.0);
  // With no gap the box is exactly the text's own width and height.
  setReal("DIMGAP", 0.0);
  // Middle centre (5): the insertion point is the middle of the box.
  CTQMtext text;
  // Group 10 is the insertion point and 71 the attachment. The temporary vector lives until the
  // whole statement ends, so its data stays valid while the list is built.
  text.setNewList(acutBuildList(RTDXF0, "MTEXT", 100, "AcDbEntity", 8, "0", 100, "AcDbMText", 10,
                                std::vector<double>{50, 40, 0}.data(), 40, 2.0, 41, 0.0, 71, 5, 1, "10", 42, 8.0,
                                43, 2.0, RTNONE));
  ASSERT_TRUE(text.update());
  CTQEntityArray lines;
  tqAddTextBoxLines(text, lines);
  const std::vector<CTQPoint3d> corners = boxCorners(lines);
  ASSERT_EQ(corners.size(), 4u);
  // Corners 0 and 2 are opposite, so together they fix both the size and the centre. A text 8 wide
  // and 2 high would give (46, 39) and (54, 41).
  EXPECT_NEAR(corners[0].x, 50 - text.getWidth() / 2, 1e-9);
  EXPECT_NEAR(corners[0].y, 40 - text.getHeight() / 2, 1e-9);
  EXPECT_NEAR(corners[2].x, 50 + text.getWidth() / 2, 1e-9);
  EXPECT_NEAR(corners[2].y, 40 + text.getHeight() / 2, 1e-9);
}

}  // namespace
