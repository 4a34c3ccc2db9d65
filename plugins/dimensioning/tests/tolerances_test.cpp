// The tolerance of one dimension as the format dialog edits it, with the installed
// limits-and-fits library: loading a dimension's record and applying each of the six kinds,
// values typed as limit sizes, a symbol proposed from the deviations; the library wrapper's
// answers, also with a library that is missing or lacks its entry points; the dialog's kind
// buttons with their pictures and the drawing of its symbol menu button.
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/dimkinds.h"
#include "common/zelkoxdata.h"
#include "dimfixture.h"
#include "dimresources.h"
#include "dudezurilib.h"
#include "mfc/resources.h"
#include "mfc/uiscript.h"
#include "testsupport/process.h"
#include "toleranceformat.h"
#include "tolformatpictures.h"

namespace {

using dimtest::DimTest;

std::string libraryPath() { return testsupport::env("TORQVANE_INSTALL") + "/Oxtrelle/DuDezUri.Dll"; }

class ToleranceFormatTest : public DimTest {
 protected:
  void SetUp() override {
    DimTest::SetUp();
    fits.setFileName(libraryPath().c_str());
    ASSERT_EQ(fits.load(), 1) << libraryPath();
  }
  // A horizontal dimension of the length, as a wrapper on the drawing's entity.
  std::unique_ptr<CTQRotatedDimension> dimension(double length, const char* text = "") {
    auto d = std::make_unique<CTQRotatedDimension>();
    d->create(CTQPoint3d(0, y_, 0), CTQPoint3d(length, y_, 0), CTQPoint3d(length / 2, y_ + 10, 0), 0.0, text);
    y_ += 50;
    return d;
  }
  static void generated(CTQDimension& d, int limits) {
    CTQZelkoXData xdata(d.getEntityName());
    xdata.setInts497(0, 1, 0);
    if (limits) xdata.setInt506(1);
    xdata.save();
  }
  static std::string keys(CTQDimension& d) {
    CTQZelkoXData xdata(d.getEntityName());
    int a = 0, b = 0, c = 0, flags = 0;
    std::string out;
    if (xdata.findIdBlock(497) && xdata.getInts497(a, b, c)) out += "497=" + std::to_string(b);
    if (xdata.getInt506(flags)) out += " 506=" + std::to_string(flags);
    return out;
  }
  CDUDezUriLib fits;

 private:
  double y_ = 0;
};

}  // namespace

// Each row: a dimension made so, the record loaded from it, and what applying that record in
// its kind to a plain dimension of the same size writes.
TEST_F(ToleranceFormatTest, LoadingAndApplyingEachKind) {
  struct Row {
    const char* text;
    int tol, lim, generatedLimits;   // generatedLimits -1: no key 497
    int kind;
    const char* symbol;
    double upper, lower;
    const char* applied;   // text tol lim tp tm keys
  };
  // clang-format off
  const Row rows[] = {
      /* 0 */ {"",       0, 0, -1, 0, "",   0.0,    0.0,    "'<>' 0 0 0 0 "},
      /* 1 */ {"<>H7",   0, 0, -1, 1, "H7", 0.021,  0.0,    "'<>H7' 0 0 0 0 "},
      /* 2 */ {"",       1, 0, -1, 2, "",   0.1,   -0.2,    "'<>' 1 0 0.1 0.2 "},
      /* 3 */ {"<>g6",   0, 0,  0, 3, "g6", -0.007, -0.02,  "'<>g6' 0 0 0 0 497=1"},
      /* 4 */ {"<>g6",   0, 0,  1, 4, "g6", -0.007, -0.02,  "'<>g6' 0 0 0 0 497=1 506=1"},
      /* 5 */ {"",       0, 1, -1, 5, "",   0.1,   -0.2,    "'<>' 0 1 0.1 0.2 "},
      /* 6 */ {"<>H7/g6", 0, 0, 0, 1, "H7/g6", 0.0,  0.0,   "'<>H7/g6' 0 0 0 0 "},  // a fit: kind 1
  };
  // clang-format on
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE("row " + std::to_string(i));
    auto source = dimension(25.0, row.text);
    if (row.tol || row.lim) {
      source->setDimtol(row.tol);
      source->setDimlim(row.lim);
      source->setDimtp(0.1);
      source->setDimtm(0.2);
      source->update();
    }
    if (row.generatedLimits >= 0) generated(*source, row.generatedLimits);
    CTQToleranceFormat record;
    record.loadFrom(*source, &fits);
    EXPECT_EQ(record.kind, row.kind);
    EXPECT_EQ(record.symbol.str(), row.symbol);
    EXPECT_NEAR(record.nominal, 25.0, 1e-9);
    EXPECT_NEAR(record.upper, row.upper, 1e-9);
    EXPECT_NEAR(record.lower, row.lower, 1e-9);

    auto target = dimension(25.0);
    record.applyTo(*target);
    auto written = std::unique_ptr<CTQDimension>(tqCastDimension(CTQObject::createFromName(target->getEntityName())));
    ASSERT_TRUE(written);
    char line[160];
    std::snprintf(line, sizeof line, "'%s' %d %d %g %g ", written->getTextPattern().GetString(), written->getDimtol(),
                  written->getDimlim(), written->getDimtp(), written->getDimtm());
    EXPECT_EQ(std::string(line) + keys(*written), row.applied);
  }
}

// Kinds 4 and 5 show limit sizes: 30.1 typed on a 30 dimension is an upper deviation of 0.1.
// A kind asking for a symbol proposes the zone of the present deviations while there is none.
TEST_F(ToleranceFormatTest, LimitSizesTypedAndASymbolProposed) {
  CTQToleranceFormat record;
  record.nominal = 30.0;
  record.chooseKind(5, &fits);
  record.typeUpper("30.1");
  record.typeLower("29.95");
  EXPECT_NEAR(record.upper, 0.1, 1e-12);
  EXPECT_NEAR(record.lower, -0.05, 1e-12);
  EXPECT_NEAR(record.shownUpper(), 30.1, 1e-12);
  record.chooseKind(2, &fits);
  EXPECT_NEAR(record.shownUpper(), 0.1, 1e-12);

  CTQToleranceFormat proposed;
  proposed.nominal = 25.0;
  proposed.upper = 0.021;
  proposed.chooseKind(1, &fits);
  EXPECT_EQ(proposed.symbol.str(), "H7");
  proposed.upper = 0.5;   // a symbol that is there stays
  proposed.chooseKind(1, &fits);
  EXPECT_EQ(proposed.symbol.str(), "H7");

  CTQToleranceFormat none;
  none.nominal = 25.0;
  none.upper = 0.0123;   // no zone has these deviations
  none.chooseKind(3, &fits);
  EXPECT_EQ(none.symbol.str(), "");
  EXPECT_EQ(none.kind, 3);
}

// The wrapper's answers: deviations, the zone of a pair into a buffer of five, the usual zones;
// every call answers 3 when the library is missing or lacks one of its entry points.
TEST_F(ToleranceFormatTest, TheLibraryWrapper) {
  double upper = 0, lower = 0;
  EXPECT_EQ(fits.setCurrentStandard("ISO"), 0);
  EXPECT_EQ(fits.getDeviations(25.0, "g6", upper, lower), 0);
  EXPECT_NEAR(upper, -0.007, 1e-12);
  EXPECT_NEAR(lower, -0.020, 1e-12);
  EXPECT_NE(fits.getDeviations(25.0, "Q5", upper, lower), 0);
  EXPECT_NEAR(upper, -0.007, 1e-12);   // unchanged
  CString symbol;
  EXPECT_EQ(fits.getEqFitSymbol(40.0, 0.018, 0.002, symbol), 0);
  EXPECT_EQ(symbol.str(), "k6");
  CStringList usual;
  EXPECT_EQ(fits.getUsualDeviations(usual), 0);
  EXPECT_GT(usual.GetCount(), 10);
  EXPECT_EQ(usual.GetHead().str(), "C11");

  struct Broken {
    const char* why;
    std::string path;
  };
  const Broken broken[] = {{"missing", testsupport::env("TORQVANE_INSTALL") + "/Oxtrelle/NoSuch.Dll"},
                           {"without the entry points", testsupport::env("TORQVANE_INSTALL") + "/bin/libtqwin.so"}};
  for (const Broken& b : broken) {
    SCOPED_TRACE(b.why);
    CDUDezUriLib lib;
    lib.setFileName(b.path.c_str());
    EXPECT_EQ(lib.load(), 0);
    double u = 1, l = 2;
    EXPECT_EQ(lib.getDeviations(25.0, "H7", u, l), CDUDezUriLib::kUnavailable);
    EXPECT_EQ(u, 1);
    CString s = "x";
    EXPECT_EQ(lib.getEqFitSymbol(25.0, 0.021, 0.0, s), CDUDezUriLib::kUnavailable);
    EXPECT_EQ(s.str(), "x");
    CStringList none;
    EXPECT_EQ(lib.getUsualDeviations(none), CDUDezUriLib::kUnavailable);
    EXPECT_EQ(none.GetCount(), 0);
    double size = 25;
    EXPECT_EQ(lib.showFitDialog(size, s), CDUDezUriLib::kUnavailable);
  }
}

namespace {

// The dialog with the module's resources, cancelled at once; `opened` runs on the open dialog.
class ToleranceFormatDialogTest : public ToleranceFormatTest {
 protected:
  void SetUp() override {
    ToleranceFormatTest::SetUp();
    mfc::registerResources(kModule, &tqDimResources());
    saved_ = AfxGetResourceHandle();
    AfxSetResourceHandle(kModule);
    mfc::uiInput().clear();
  }
  void TearDown() override {
    AfxSetResourceHandle(saved_);
    mfc::registerResources(kModule, nullptr);
    mfc::uiInput().clear();
    ToleranceFormatTest::TearDown();
  }
  template <typename Opened>
  void open(Opened opened) {
    struct Probe : CTQToleranceFormatDlg {
      Probe(CDUDezUriLib* fits, Opened& then) : CTQToleranceFormatDlg(fits), then_(then) {}
      BOOL OnInitDialog() override {
        const BOOL result = CTQToleranceFormatDlg::OnInitDialog();
        then_(*this);
        return result;
      }
      Opened& then_;
    } probe(&fits, opened);
    mfc::uiInput().push("click 2");
    EXPECT_EQ(probe.DoModal(), IDCANCEL);
  }

  const HINSTANCE kModule = reinterpret_cast<HINSTANCE>(0x7a10);
  HINSTANCE saved_ = nullptr;
};

// A raster of the control's size with the button as DrawItem draws it in the given state.
struct DrawnButton {
  CBitmap raster;
  std::vector<CDC::Text> texts;
  int width = 0, height = 0;

  DrawnButton(CTQMenuButton& button, UINT state) {
    CRect rect;
    button.GetClientRect(&rect);
    width = rect.Width(), height = rect.Height();
    raster.CreateBitmap(width, height, GetSysColor(COLOR_BTNFACE));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&raster);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = state;
    item.hwndItem = button.m_hWnd;
    item.hDC = dc.m_hDC;
    item.rcItem = rect;
    button.DrawItem(&item);
    texts = dc.texts();
    dc.SelectObject(static_cast<CBitmap*>(nullptr));
  }
  bool face(int x, int y) const { return raster.GetPixel(x, y) == GetSysColor(COLOR_BTNFACE); }
  // Columns inside the frame whose pixels are all drawn: the separator.
  std::vector<int> fullColumns(int from, int to) const {
    std::vector<int> columns;
    for (int x = from; x < to; ++x) {
      int drawn = 0;
      for (int y = 1; y < height - 1; ++y) drawn += !face(x, y);
      if (drawn >= height / 2) columns.push_back(x);
    }
    return columns;
  }
  // Drawn pixels per row right of a column, down the button's inside.
  std::vector<int> rowsRightOf(int column) const {
    std::vector<int> rows;
    for (int y = 1; y < height - 1; ++y) {
      int drawn = 0;
      for (int x = column + 1; x < width - 1; ++x) drawn += !face(x, y);
      if (drawn > 0) rows.push_back(drawn);
    }
    return rows;
  }
};

}  // namespace

// The six kind buttons carry drawn pictures of the bitmap's size, each a different one, in the
// button-text colour on the face.
TEST_F(ToleranceFormatDialogTest, KindButtonsShowSixDifferentPictures) {
  std::vector<std::string> pictures;
  open([&](CTQToleranceFormatDlg& dialog) {
    for (CButton& kind : dialog.kinds) {
      const CBitmap* bitmap = CBitmap::FromHandle(kind.GetBitmap());
      ASSERT_NE(bitmap, nullptr);
      ASSERT_EQ(bitmap->GetSize(), CSize(44, 32));
      std::string pixels;
      int ink = 0;
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 44; ++x) {
          const COLORREF c = bitmap->GetPixel(x, y);
          EXPECT_TRUE(c == GetSysColor(COLOR_BTNTEXT) || c == GetSysColor(COLOR_BTNFACE));
          ink += c == GetSysColor(COLOR_BTNTEXT);
          pixels += c == GetSysColor(COLOR_BTNTEXT) ? '#' : '.';
        }
      EXPECT_GT(ink, 80);   // a text over a dimension line, not an empty raster
      pictures.push_back(pixels);
    }
  });
  ASSERT_EQ(pictures.size(), 6u);
  EXPECT_EQ(std::set<std::string>(pictures.begin(), pictures.end()).size(), 6u);
  EXPECT_TRUE(tqToleranceFormatPicture(134).empty());
  EXPECT_TRUE(tqToleranceFormatPicture(141).empty());
}

// The symbol button draws its text centred left of a separator and a mark pointing down right of
// it; grey when disabled, shifted when pressed, and a dotted rectangle when focused.
TEST_F(ToleranceFormatDialogTest, SymbolButtonDrawsTextSeparatorAndMark) {
  open([&](CTQToleranceFormatDlg& dialog) {
    CTQMenuButton& button = dialog.symbolButton;
    button.SetWindowText("H7");
    button.EnableWindow(TRUE);   // kind 0 has it disabled
    const DrawnButton plain(button, 0);
    ASSERT_GT(plain.width, 20);
    ASSERT_EQ(plain.texts.size(), 1u);
    EXPECT_EQ(plain.texts[0].text, "H7");
    EXPECT_EQ(plain.texts[0].color, GetSysColor(COLOR_BTNTEXT));
    const std::vector<int> separator = plain.fullColumns(plain.width / 2, plain.width - 1);
    ASSERT_EQ(separator.size(), 1u);
    const CRect& textRect = plain.texts[0].rect;
    EXPECT_LE(textRect.right, separator[0]);
    int drawnLeft = 0;   // the text's own pixels
    for (int y = 1; y < plain.height - 1; ++y)
      for (int x = 1; x < separator[0]; ++x) drawnLeft += !plain.face(x, y);
    EXPECT_GT(drawnLeft, 10);
    // The mark: rows narrowing downwards to a point.
    const std::vector<int> mark = plain.rowsRightOf(separator[0]);
    ASSERT_GE(mark.size(), 3u);
    for (size_t i = 1; i < mark.size(); ++i) EXPECT_LT(mark[i], mark[i - 1]);
    EXPECT_EQ(mark.back(), 1);

    const DrawnButton pressed(button, ODS_SELECTED);
    EXPECT_EQ(pressed.fullColumns(plain.width / 2, plain.width - 1), std::vector<int>{separator[0] + 1});
    CRect moved = textRect;
    moved.OffsetRect(1, 1);
    ASSERT_EQ(pressed.texts.size(), 1u);
    EXPECT_EQ(pressed.texts[0].rect, moved);

    const DrawnButton focused(button, ODS_FOCUS);
    int added = 0, left = plain.width, right = 0;   // pixels the focus drew over the face
    for (int y = 1; y < plain.height - 1; ++y)
      for (int x = 1; x < plain.width - 1; ++x)
        if (plain.face(x, y) && !focused.face(x, y)) ++added, left = std::min(left, x), right = std::max(right, x);
    EXPECT_GT(added, plain.width / 2);
    EXPECT_GT(right - left, plain.width * 3 / 4);

    button.EnableWindow(FALSE);
    const DrawnButton disabled(button, 0);
    EXPECT_EQ(disabled.texts[0].color, GetSysColor(COLOR_GRAYTEXT));
    EXPECT_EQ(disabled.raster.GetPixel(separator[0], plain.height / 2), GetSysColor(COLOR_GRAYTEXT));
  });
}
