// The quick dimensioning settings dialog: its page models without a window (the spacing written
// to the style and the variable only when changed, at any drawing scale; the layer lists; the
// chamfer length and the circle mode) and the dialog driven by UI lines (pages refused in tab
// order with their messages, the picture buttons, the lists, Cancel).
#include <sstream>
#include <string>
#include <vector>

#include "autodimdlg.h"
#include "autodimpictures.h"
#include "autodimresources.h"
#include "common/records.h"
#include "core/kernel.h"
#include "core/kernelsrv_impl.h"
#include "core/utilssrv_impl.h"
#include "dimfixture.h"
#include "dimresources.h"
#include "mfc/resources.h"
#include "mfc/uiscript.h"
#include "win/recorder.h"

namespace {

using dimtest::DimTest;

class AutoDimTest : public DimTest {
 protected:
  void SetUp() override {
    DimTest::SetUp();
    new CTQUtilsSrv;   // owned by the registry
    new CTQKernelSrv;
    CTQQuickDim::s_maxChamferEdge = 14.2;
    setReal("DIMDLI", 7.0);
    savedScale_ = tqKernel().getScale();
    mfc::registerResources(kModule, &tqDimResources());
    savedHandle_ = AfxGetResourceHandle();
    AfxSetResourceHandle(kModule);
    mfc::uiInput().clear();
  }
  void TearDown() override {
    tqKernel().setScale(savedScale_);
    CTQQuickDim::s_maxChamferEdge = -1.0;
    CTQAutoDimDialog::s_lastRect = CRect();
    AfxSetResourceHandle(savedHandle_);
    mfc::registerResources(kModule, nullptr);
    mfc::uiInput().clear();
    DimTest::TearDown();
  }
  static void layersOf(CTQQuickDim& q, std::vector<const char*> selected, std::vector<const char*> geometry) {
    for (const char* name : selected) q.m_selectedLayers.AddTail(name);
    for (const char* name : geometry) q.m_geometryLayers.AddTail(name);
  }
  // The style record's DIMDLI.
  static double styleSpacing() {
    CTQDimstyle record(text("DIMSTYLE").c_str());
    return record.find(43) ? record.getReal() : -1.0;
  }

  const HINSTANCE kModule = reinterpret_cast<HINSTANCE>(0x7a75);
  HINSTANCE savedHandle_ = nullptr;
  double savedScale_ = 1.0;
};

TEST_F(AutoDimTest, SpacingIsWrittenOnlyWhenChangedAndStaysRightAtAnyScale) {
  struct Row {
    double scale;
    int arrangement;
    const char* typed;
    int accepted;        // 0: refused with message 24
    double spacing;      // the object's spacing after the page
    double dimdli;       // the variable (and the style) after the page
  };
  // clang-format off
  const Row rows[] = {
      /* 0 */ {1.0, CTQQuickDim::kBaseline,  "7",   1, 7.0,  7.0},    // the same: nothing written
      /* 1 */ {1.0, CTQQuickDim::kBaseline,  "10",  1, 10.0, 10.0},
      /* 2 */ {2.0, CTQQuickDim::kSymmetric, "10",  1, 20.0, 10.0},   // the next run gets 10 x 2 again
      /* 3 */ {1.0, CTQQuickDim::kBaseline,  "",    0, 7.0,  7.0},
      /* 4 */ {1.0, CTQQuickDim::kHalfDiameters, "0", 0, 7.0, 7.0},
      /* 5 */ {1.0, CTQQuickDim::kBaseline,  "-3",  0, 7.0,  7.0},
      /* 6 */ {1.0, CTQQuickDim::kBaseline,  "abc", 0, 7.0,  7.0},
      /* 7 */ {1.0, CTQQuickDim::kChained,   "",    1, 7.0,  7.0},    // disabled: not read
      /* 8 */ {2.0, CTQQuickDim::kOrdinate,  "-1",  1, 14.0, 7.0},
  };
  // clang-format on
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    const Row& row = rows[i];
    setReal("DIMDLI", 7.0);
    CTQDimstyle style(text("DIMSTYLE").c_str());
    ASSERT_TRUE(style.find(43));
    style.setReal(43, 7.0);
    style.update();
    tqKernel().setScale(row.scale);
    CTQQuickDim q;
    ASSERT_DOUBLE_EQ(q.m_spacing, 7.0 * row.scale);
    CTQAutoDimKindModel page(q);
    EXPECT_EQ(std::string(page.spacing), "7.0000");
    page.arrangement = row.arrangement;
    page.spacing = row.typed;
    int message = 0;
    EXPECT_EQ(page.validate(q, message), row.accepted);
    EXPECT_EQ(message, row.accepted ? 0 : 24);
    EXPECT_DOUBLE_EQ(q.m_spacing, row.spacing);
    EXPECT_EQ(q.m_arrangement, row.accepted ? row.arrangement : CTQQuickDim::kChained);
    EXPECT_DOUBLE_EQ(real("DIMDLI"), row.dimdli);
    EXPECT_DOUBLE_EQ(styleSpacing(), row.dimdli);
  }
}

TEST_F(AutoDimTest, LayerListsMoveSortedAndNeedOneGeometryLayer) {
  CTQQuickDim q;
  layersOf(q, {"TEXT", "CONTOUR", "AXIS", "0"}, {"CONTOUR", "0"});
  CTQAutoDimLayerModel page(q);
  EXPECT_EQ(page.left, (std::vector<CString>{"AXIS", "TEXT"}));
  EXPECT_EQ(page.right, (std::vector<CString>{"0", "CONTOUR"}));
  page.moveRight({1, 0});
  EXPECT_TRUE(page.left.empty());
  EXPECT_EQ(page.right, (std::vector<CString>{"0", "AXIS", "CONTOUR", "TEXT"}));
  page.moveLeft({0, 1, 2, 3, 9});   // an index past the list is ignored
  EXPECT_TRUE(page.right.empty());
  int message = 0;
  EXPECT_EQ(page.validate(q, message), 0);
  EXPECT_EQ(message, 25);
  EXPECT_EQ(q.m_geometryLayers.GetCount(), 2);   // untouched
  page.moveRight({3});
  EXPECT_EQ(page.validate(q, message), 1);
  ASSERT_EQ(q.m_geometryLayers.GetCount(), 1);
  EXPECT_EQ(std::string(q.m_geometryLayers.GetHead()), "TEXT");
}

TEST_F(AutoDimTest, FeaturePageStoresChamferLengthFilletsAndCircleMode) {
  struct Row {
    const char* edge;
    bool circles;
    int radio;
    int accepted;
    int circleMode;
  };
  const Row rows[] = {
      /* 0 */ {"3.5", true, 3, 1, 3},
      /* 1 */ {"3.5", false, 2, 1, 0},   // the check box cleared: no circles whatever the radio
      /* 2 */ {"0", true, 1, 0, 0},
      /* 3 */ {"", true, 1, 0, 0},
      /* 4 */ {"x", true, 1, 0, 0},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    CTQQuickDim::s_maxChamferEdge = 14.2;
    CTQQuickDim q;
    CTQAutoDimFeatureModel page(q);
    EXPECT_EQ(std::string(page.maxEdge), "14.2000");
    page.maxEdge = rows[i].edge;
    page.circles = rows[i].circles;
    page.circleRadio = rows[i].radio;
    page.chamfers = page.fillets = true;
    page.filletStyle = 0;
    int message = 0;
    EXPECT_EQ(page.validate(q, message), rows[i].accepted);
    EXPECT_EQ(message, rows[i].accepted ? 0 : 26);
    EXPECT_EQ(q.m_circleMode, rows[i].circleMode);
    EXPECT_EQ(q.m_chamfers, rows[i].accepted == 1);
    EXPECT_EQ(q.m_filletStyle, rows[i].accepted ? 0 : 1);
    EXPECT_DOUBLE_EQ(q.m_maxChamferEdge, rows[i].accepted ? 3.5 : 14.2);
  }
}

// The dialog run as a user does: OK asks the pages in tab order; the first refusal turns to its
// page, and later pages are not asked (their input is not stored). The message box of a refusal
// shows the module's text, which the host run checks.
TEST_F(AutoDimTest, DialogRefusesPageByPageInTabOrder) {
  struct Row {
    std::vector<const char*> lines;
    INT_PTR answer;
    int visible;          // the page shown last
    int arrangement;
    double spacing;
    double edge;
    int circleMode;
    const char* geometry;
  };
  // clang-format off
  const std::vector<Row> rows = {
      /* 0 */ {{"click 1070", "set 1075 0", "click 1", "set 1075 12", "click 1"},
               IDOK, 0, 1, 12.0, 14.2, 0, "CONTOUR"},
      /* 1 */ {{"click 1071", "set 1075  ", "tab 1068 #2", "set 1077 5", "click 1", "click 2"},
               IDCANCEL, 0, 0, 7.0, 14.2, 0, "CONTOUR"},
      /* 2 */ {{"tab 1068 #1", "select 1066 CONTOUR", "click 1068", "tab 1068 #2", "set 1077 5", "click 1", "click 2"},
               IDCANCEL, 1, 0, 7.0, 14.2, 0, "CONTOUR"},
      /* 3 */ {{"click 1076", "tab 1068 #1", "select 1065 AXIS", "click 1067", "tab 1068 #2", "click 1080",
                "click 1063", "set 1077 2.5", "click 1"},
               IDOK, 2, 5, 7.0, 2.5, 3, "AXIS CONTOUR"},
  };
  // clang-format on
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    const Row& row = rows[i];
    setReal("DIMDLI", 7.0);
    CTQQuickDim::s_maxChamferEdge = 14.2;
    CTQQuickDim q;
    layersOf(q, {"CONTOUR", "AXIS"}, {"CONTOUR"});
    std::ostringstream out;
    mfc::uiInput().setOutput(&out);
    for (const char* line : row.lines) mfc::uiInput().push(line);
    CTQAutoDimDialog dialog(q);
    EXPECT_EQ(dialog.DoModal(), row.answer) << out.str();
    mfc::uiInput().setOutput(nullptr);
    mfc::uiInput().clear();
    EXPECT_EQ(dialog.visiblePage(), row.visible);
    EXPECT_EQ(q.m_arrangement, row.arrangement);
    EXPECT_DOUBLE_EQ(q.m_spacing, row.spacing);
    EXPECT_DOUBLE_EQ(q.m_maxChamferEdge, row.edge);
    EXPECT_EQ(q.m_circleMode, row.circleMode);
    std::string geometry;
    for (POSITION pos = q.m_geometryLayers.GetHeadPosition(); pos;)
      geometry += (geometry.empty() ? "" : " ") + std::string(q.m_geometryLayers.GetNext(pos));
    EXPECT_EQ(geometry, row.geometry);
  }
  // The dialog opens again where it was closed.
  EXPECT_FALSE(CTQAutoDimDialog::s_lastRect.IsRectEmpty());
}

TEST_F(AutoDimTest, PicturesAreDrawnAtTheirSizes) {
  for (int id = 154; id <= 164; ++id) {
    SCOPED_TRACE(id);
    const std::vector<std::string> rows = tqAutoDimPicture(id);
    const bool wide = id <= 157 || id >= 163;
    ASSERT_EQ(rows.size(), wide ? 60u : 32u);
    size_t ink = 0;
    for (const std::string& row : rows) {
      EXPECT_EQ(row.size(), wide ? 90u : 32u);
      for (char c : row) ink += c == '#';
    }
    EXPECT_GT(ink, 40u);   // something is drawn
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadMappedBitmap(static_cast<UINT>(id)));
    EXPECT_EQ(bitmap.GetSize(), CSize(wide ? 90 : 32, wide ? 60 : 32));
  }
  EXPECT_TRUE(tqAutoDimPicture(153).empty());
}

}  // namespace
