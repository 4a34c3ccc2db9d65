// The controls of the headless model driven by UI lines: one dialog with every kind of control,
// a table of lines (bad ones included) with the notifications each must send and a line of the
// "show" print each must leave; popup menus through CMenu; a raster device context saved as PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "controls_dialog.h"
#include "mfc/menu.h"
#include "mfc/uiscript.h"
#include "testsupport/probe.h"
#include "win/recorder.h"
#include "win/testing.h"
#include "win/windows.h"

namespace {

// Drives the headless controls, popup menus and raster drawing and checks what can be seen from
// outside. The fixture registers the dialog's resources under this handle and catches the printed
// output, and each test then creates its own dialogs. Text lines go through mfc::runUiLine, which
// reports success. The effects are read back from the dialog's list of notifications, from its
// printed form, from the recorder's events or from single pixels. Queued menu answers and recorded
// events are shared between steps, so they are cleared where a count or a default matters.
const HINSTANCE kControlsModule = reinterpret_cast<HINSTANCE>(0x5000);

class ControlsTest : public ::testing::Test {
protected:
  // The handle registered is also made the current resource handle, so that template 500 is found.
  // Registration takes the address of the member, which is why the set lives in the fixture and
  // not in this function. The input, recorder and answers are not owned by the fixture, so
  // whatever an earlier test left there is cleared first.
  void SetUp() override {
    resources = controlsdialog::resources();
    mfc::registerResources(kControlsModule, &resources);
    AfxSetResourceHandle(kControlsModule);
    mfc::uiInput().clear();
    mfc::uiInput().setOutput(&out);
    win::recorder().clear();
    win::answers().clear();
  }
  // The output is detached because it points at the fixture's own stream, which goes away with the
  // fixture.
  void TearDown() override {
    mfc::uiInput().clear();
    mfc::uiInput().setOutput(nullptr);
  }
  std::string show(CWnd& dlg) {
    std::ostringstream s;
    mfc::printWindow(dlg, s);
    return s.str();
  }
  win::test::TempRoot root;
  mfc::ResourceSet resources;
  std::ostringstream out;
};

TEST_F(ControlsTest, UiLinesDriveEveryControl) {
  struct Row {
    int line;
    // Earlier lines only prepare the state. In row 14 the first line sets the anchor at AXIS, and
    // shift then selects up to HATCH, which takes in CONTOUR between them.
    std::vector<const char*> lines;   // run in order; the last one is checked
    bool ok;
    // Only what the last line sent, in order. Row 10 expects two clicks because the three-state
    // box passes through state 1 on its way to 2.
    std::vector<std::string> notifications;
    // Looked for as a part of the text, so a fragment is enough. Row 7 clicks 1015 but looks at
    // 1013, to see that the rest of the group is cleared.
    const char* shown;                // a line the show print holds afterwards (or the failure)
  } rows[] = {
      {1, {"select 1001 50"}, true, {"1001:CBN_SELCHANGE", "1001:CBN_SELENDOK"}, "Combo 1001: \"50\""},
      {2, {"select 1001 #0"}, true, {"1001:CBN_SELCHANGE", "1001:CBN_SELENDOK"}, "  > <Pick>"},
      {3, {"set 1001 12.5"}, true, {"1001:CBN_EDITCHANGE"}, "Combo 1001: \"12.5\""},
      {4, {"select 1002 brass"}, true, {"1002:CBN_SELCHANGE", "1002:CBN_SELENDOK"}, "Combo 1002: \"Brass\" (list)"},
      {5, {"set 1002 Lead"}, false, {}, "ui: combo box 1002 takes no typed text"},
      {6, {"select 1002 Lead"}, false, {}, "ui: no item \"Lead\" in 1002"},
      {7, {"click 1015"}, true, {"1015:BN_CLICKED"}, "Radio 1013: ( ) None"},
      {8, {"click 1015"}, true, {"1015:BN_CLICKED"}, "Radio 1015: (o) Chamfer"},
      {9, {"check 1013 0"}, false, {}, "ui: radio button 1013 is cleared by another of its group"},
      {10, {"check 1020 2"}, true, {"1020:BN_CLICKED", "1020:BN_CLICKED"}, "Check 1020: [-] Axes"},
      {11, {"check 1021 2"}, false, {}, "ui: check box 1021 has no third state"},
      {12, {"check 1021 1"}, true, {"1021:BN_CLICKED"}, "Toggle 1021: [x] <bitmap>"},
      {13, {"select 1030 AXIS"}, true, {"1030:LBN_SELCHANGE"}, "> AXIS"},
      {14, {"select 1030 AXIS", "select 1030 HATCH shift"}, true, {"1030:LBN_SELCHANGE"}, "> CONTOUR"},
      {15, {"select 1030 AXIS", "select 1030 THIN ctrl"}, true, {"1030:LBN_SELCHANGE"}, "> THIN"},
      {16, {"select 1030 ZIGZAG"}, false, {}, "ui: no row \"ZIGZAG\" in 1030"},
      {17, {"tab 1040 Layout"}, true, {"1040:TCN_SELCHANGING", "1040:TCN_SELCHANGE"}, "Tab 1040: &General | [&Layout]"},
      {18, {"tab 1040 #1", "set 1050 M8"}, true, {}, "Edit 1050: \"M8\""},   // the page is told
      {19, {"set 1050 M8"}, false, {}, "ui: no enabled edit box 1050"},
      {20, {"tab 1040 Text"}, false, {}, "ui: no tab \"Text\" in 1040"},
      {21, {"mouse 1000 down 50 10"}, true, {}, "Buttons: [1060 Symbol]"},
      {22, {"mouse 1000 move 5 5", "tip 1000"}, true, {}, "Tip 1000: \"The chosen half\""},
      {23, {"mouse 1000 move 80 5", "tip 1000"}, true, {}, "Tip 1000: \"Click to choose\""},
      {24, {"tip 1001"}, false, {}, "ui: no tooltip over 1001"},
      {25, {"mouse 1000 hover 1 1"}, false, {}, "ui: mouse wants move|down|up|dblclk X Y"},
      {26, {"mouse 1077 move 1 1"}, false, {}, "ui: no control 1077"},
      {27, {"focus 1060"}, true, {}, "[1060 Symbol*]"},
      {28, {"click 1060"}, true, {"1060:BN_CLICKED"}, "[1060 Symbol*]"},
      {29, {"window Nowhere"}, false, {}, "ui: no window \"Nowhere\""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("row " + std::to_string(r.line));
    // Every row gets a new dialog, so rows can be added, removed or moved without touching the
    // others.
    controlsdialog::Dialog dlg;
    ASSERT_TRUE(dlg.Create(500));
    const std::string before = show(dlg);
    bool ok = true;
    for (const char* line : r.lines) {
      // Both records are emptied before each line, so the checks below see the effect of the last
      // line alone.
      dlg.got.clear();
      out.str("");
      ok = mfc::runUiLine(dlg, line);
    }
    EXPECT_EQ(ok, r.ok);
    EXPECT_EQ(dlg.got, r.notifications);
    // Most lines show their effect in the printed dialog, but "tip" writes its answer to the
    // output, so a passing row searches both. A failing row looks at the output only, where the
    // message goes.
    const std::string after = r.ok ? show(dlg) + out.str() : out.str();
    EXPECT_NE(after.find(r.shown), std::string::npos) << after;
    // A refused line must have no effect at all. The first print is taken before any line runs, so
    // a failing row should hold no earlier line that changes the dialog.
    if (!r.ok) {
      EXPECT_EQ(show(dlg), before) << "a failing line changed the dialog";
    }
    dlg.DestroyWindow();
  }
}

TEST_F(ControlsTest, ControlsAnswerAsTheirCallsSay) {
  controlsdialog::Dialog dlg;
  ASSERT_TRUE(dlg.Create(500));
  auto* width = static_cast<CComboBox*>(dlg.GetDlgItem(1001));
  // The items are <Pick>, 10, 20 and 50. The search begins after the given index, so -1 starts at
  // the top. An exact search for "2" finds nothing, while FindString takes the beginning of an
  // item and ignores case.
  EXPECT_EQ(width->FindStringExact(-1, "20"), 2);
  EXPECT_EQ(width->FindStringExact(2, "20"), 2);   // wraps round to itself
  EXPECT_EQ(width->FindStringExact(-1, "2"), CB_ERR);
  EXPECT_EQ(width->FindString(-1, "<p"), 0);
  EXPECT_EQ(width->GetItemHeight(0), mfc::kComboItemHeight);
  ASSERT_NE(width->GetEditCtrl(), nullptr);
  EXPECT_STREQ(width->GetEditCtrl()->GetWindowText(), "20");
  auto* kinds = static_cast<CComboBox*>(dlg.GetDlgItem(1002));
  // A drop-down list has no edit box to hand out.
  EXPECT_EQ(kinds->GetEditCtrl(), nullptr);
  EXPECT_STREQ(kinds->GetLBText(0), "Alu");   // sorted
  EXPECT_EQ(kinds->GetItemData(2), 7u);
  // Three items end at index 2. The failure value is cast because item data is unsigned.
  EXPECT_EQ(kinds->GetItemData(3), static_cast<DWORD_PTR>(CB_ERR));

  auto* list = static_cast<CListBox*>(dlg.GetDlgItem(1030));
  ASSERT_TRUE(mfc::runUiLine(dlg, "select 1030 AXIS"));
  // Shift extends from the anchor AXIS to THIN and so selects all four sorted rows. Ctrl then
  // switches off HATCH at index 2 alone, which leaves three.
  ASSERT_TRUE(mfc::runUiLine(dlg, "select 1030 THIN shift"));
  int rows[8] = {};
  ASSERT_EQ(list->GetSelItems(8, rows), 4);   // AXIS CONTOUR HATCH THIN
  ASSERT_TRUE(mfc::runUiLine(dlg, "select 1030 HATCH ctrl"));
  EXPECT_EQ(list->GetSelCount(), 3);
  EXPECT_EQ(list->GetSel(2), 0);

  // Handles: the calls on handles reach the model's windows and are recorded.
  EXPECT_TRUE(IsWindowEnabled(dlg.m_hWnd));
  // EnableWindow answers whether the window was disabled before, so FALSE is right for one that
  // was enabled. ShowWindow likewise answers whether it was visible before.
  EXPECT_FALSE(EnableWindow(dlg.m_hWnd, FALSE));
  EXPECT_FALSE(dlg.IsWindowEnabled());
  EXPECT_TRUE(ShowWindow(dlg.m_hWnd, SW_HIDE));
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_TRUE(SetForegroundWindow(dlg.m_hWnd));
  // A handle that belongs to no window: every call on it has to fail, yet is still recorded.
  const HWND gone = reinterpret_cast<HWND>(0x7FFF0);
  EXPECT_FALSE(ShowWindow(gone, SW_SHOW));
  EXPECT_FALSE(EnableWindow(gone, TRUE));
  EXPECT_FALSE(IsWindowEnabled(gone));
  EXPECT_FALSE(SetForegroundWindow(gone));
  const std::vector<win::Event> calls = win::recorder().events("windowcall");
  // Four calls on the dialog's handle and four on the unknown one. The member calls
  // dlg.IsWindowEnabled and dlg.IsWindowVisible do not count. Index 1 is thus the first
  // EnableWindow and index 4 the ShowWindow on the unknown handle.
  ASSERT_EQ(calls.size(), 8u);
  EXPECT_EQ(calls[1].line(), "windowcall call=\"EnableWindow\" hwnd=\"" + std::to_string(reinterpret_cast<uintptr_t>(dlg.m_hWnd)) +
                                 "\" arg=\"FALSE\" answer=\"FALSE\"");
  EXPECT_EQ(calls[4].field("answer"), "FALSE");
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), mfc::kCaptionHeight);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), mfc::kScreenWidth);

  // A subclassed handle: the new procedure sees the messages first and passes them on.
  static WNDPROC previous = nullptr;
  // Static, like the saved procedure, because a lambda used as a window procedure cannot capture
  // anything.
  static int seen = 0;
  // SetWindowLongPtr returns the procedure it replaces. Passing each message on to it keeps the
  // preview's own handlers working, which is why the click below both raises the count and changes
  // the chosen half.
  previous = reinterpret_cast<WNDPROC>(SetWindowLongPtr(
      dlg.preview.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_LBUTTONDOWN) ++seen;
        return CallWindowProc(previous, h, m, w, l);
      })));
  // Undoes the hiding and disabling from above before the mouse is used on the dialog again.
  ShowWindow(dlg.m_hWnd, SW_SHOW);
  EnableWindow(dlg.m_hWnd, TRUE);
  ASSERT_TRUE(mfc::runUiLine(dlg, "mouse 1000 down 70 20"));
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(dlg.preview.chosen, 1);
  POINT cursor{};
  ASSERT_TRUE(GetCursorPos(&cursor));
  CPoint expected(70, 20);
  // The mouse line gives a point inside the preview while the cursor is reported in screen
  // coordinates, so the expected point is converted.
  dlg.preview.ClientToScreen(&expected);
  EXPECT_EQ(cursor.x, expected.x);
  EXPECT_EQ(cursor.y, expected.y);
}

TEST_F(ControlsTest, PopupMenusAnswerEachWay) {
  controlsdialog::Dialog owner;
  ASSERT_TRUE(owner.Create(500));
  CMenu menu, sub;
  ASSERT_TRUE(menu.CreatePopupMenu());
  ASSERT_TRUE(sub.CreatePopupMenu());
  sub.AppendMenu(MF_STRING, 21, "&Diameter");
  sub.AppendMenu(MF_STRING | MF_GRAYED, 22, "Square");
  menu.AppendMenu(MF_STRING, 11, "&Edit");
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING | MF_GRAYED, 12, "Delete");
  // Detach gives the submenu's handle over to the parent menu, so the sub object no longer
  // destroys it when it goes out of scope.
  ASSERT_TRUE(menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), "&Symbol"));
  // An answer may be a caption with or without the ampersand, a path with ">", a caption inside a
  // submenu, or "#" and an id. Zero stands for a cancelled menu as well as a refused answer, so
  // the recorded reason tells them apart.
  struct Row {
    int line;
    const char* answer;   // null: nothing queued
    UINT result;
    const char* refused;
  } rows[] = {
      {1, "Edit", 11, nullptr},
      {2, "&Edit", 11, nullptr},
      {3, "Symbol>Diameter", 21, nullptr},
      {4, "Diameter", 21, nullptr},
      {5, "#21", 21, nullptr},
      {6, "Cancel", 0, nullptr},
      {7, nullptr, 0, nullptr},
      {8, "Delete", 0, "the menu item \"Delete\" is greyed"},
      {9, "Symbol>Square", 0, "the menu item \"Symbol>Square\" is greyed"},
      {10, "Symbol", 0, "the menu item \"Symbol\" opens a submenu"},
      {11, "-", 0, "no menu item \"-\""},
      {12, "Paste", 0, "no menu item \"Paste\""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("row " + std::to_string(r.line));
    // Cleared for each row so that exactly one popupmenu event can be expected below.
    win::recorder().clear();
    // Row 7 queues nothing, and the menu then behaves as if it were cancelled.
    if (r.answer) {
      ASSERT_TRUE(mfc::runUiLine(owner, std::string("answer ") + r.answer));
    }
    EXPECT_EQ(static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD, 100, 120, &owner)), r.result);
    const std::vector<win::Event> shown = win::recorder().events("popupmenu");
    ASSERT_EQ(shown.size(), 1u);
    // The recorded form puts greyed items in square brackets, writes a separator as "-" and lists
    // a submenu in parentheses after ">".
    EXPECT_EQ(shown[0].field("items"), "&Edit|-|[Delete]|&Symbol>(&Diameter|[Square])");
    EXPECT_EQ(shown[0].field("refused"), r.refused ? r.refused : "");
  }
  // Without TPM_RETURNCMD the command goes to the window.
  owner.got.clear();
  win::answers().push("Edit");
  EXPECT_TRUE(menu.TrackPopupMenu(0, 0, 0, &owner));
  // A menu command arrives with code 0, the same number as BN_CLICKED, so the dialog records item
  // 11 under that name.
  EXPECT_EQ(owner.got, std::vector<std::string>{"11:BN_CLICKED"});
  // A hidden owner window made through the handle functions.
  HWND hidden = CreateWindowEx(0, "STATIC", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  win::answers().push("#21");
  EXPECT_EQ(::TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, hidden, nullptr), 21);
  EXPECT_TRUE(DestroyWindow(hidden));
  EXPECT_FALSE(IsWindow(hidden));
  // A window of the model destroyed through its handle leaves no record behind.
  controlsdialog::Dialog other;
  ASSERT_TRUE(other.Create(500));
  // The child's handle is kept beforehand, because it cannot be asked for once the dialog is
  // destroyed. The checks below want the child gone too and the C++ object no longer holding a
  // handle.
  const HWND combo = other.GetDlgItem(1001)->m_hWnd;
  EXPECT_TRUE(::DestroyWindow(other.m_hWnd));
  EXPECT_FALSE(IsWindow(combo));
  EXPECT_EQ(other.m_hWnd, nullptr);
}

// A menu of fit zones lists holes and shafts side by side: an answer picks the item written as
// it is written, and falls back to a caption without case only where none is.
TEST_F(ControlsTest, PopupMenuAnswersMatchTheCaseWhereItemsDifferByCase) {
  controlsdialog::Dialog owner;
  ASSERT_TRUE(owner.Create(500));
  CMenu menu, sub;
  ASSERT_TRUE(menu.CreatePopupMenu());
  ASSERT_TRUE(sub.CreatePopupMenu());
  menu.AppendMenu(MF_STRING, 31, "H7");
  menu.AppendMenu(MF_STRING, 32, "h7");
  menu.AppendMenu(MF_STRING, 33, "C11");
  menu.AppendMenu(MF_STRING, 34, "c11");
  menu.AppendMenu(MF_STRING, 35, "JS7");
  sub.AppendMenu(MF_STRING, 41, "D9");
  sub.AppendMenu(MF_STRING, 42, "d9");
  ASSERT_TRUE(menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), "Zones"));
  // Row 9 mixes both rules: "zones" finds "Zones" without case, while "D9" must still pick 41 and
  // not its neighbour "d9" with 42.
  struct Row {
    int line;
    const char* answer;
    UINT result;
  } rows[] = {
      {1, "h7", 32},        {2, "H7", 31},  {3, "c11", 34}, {4, "C11", 33},
      {5, "js7", 35},       // no item written so: the caption without case
      {6, "d9", 42},        {7, "D9", 41},  {8, "Zones>d9", 42}, {9, "zones>D9", 41},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("row " + std::to_string(r.line));
    ASSERT_TRUE(mfc::runUiLine(owner, std::string("answer ") + r.answer));
    EXPECT_EQ(static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner)), r.result);
  }
}

TEST_F(ControlsTest, RasterContextDrawsAndSavesPng) {
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 120, 80));
  // A memory context has only a one-pixel bitmap of its own, so the real one is selected before
  // any drawing.
  dc.SelectObject(&bitmap);
  CRect all(0, 0, 120, 80);
  dc.FillSolidRect(&all, GetSysColor(COLOR_BTNFACE));
  CPen thick(PS_SOLID, 3, RGB(0, 0, 0));
  CBrush white(RGB(255, 255, 255));
  dc.SelectObject(&thick);
  dc.SelectObject(&white);
  // The pen is 3 wide and centred on the edge, so the left side covers x 5 to 7. The white brush
  // fills the inside, which is the ground the later shapes and pixel checks rely on.
  dc.Rectangle(6, 6, 114, 74);
  CPen dashDot(PS_DASHDOT, 1, RGB(255, 0, 0));
  dc.SelectObject(&dashDot);
  dc.MoveTo(10, 40);
  dc.LineTo(110, 40);
  CBrush blue(RGB(0, 0, 255));
  dc.SelectObject(&blue);
  // Without an outline the ellipse and the triangle consist of their fill colour alone, and the
  // dash-dot pen does not mark their edges.
  CPen none(PS_NULL, 1, 0);
  dc.SelectObject(&none);
  dc.Ellipse(20, 14, 50, 34);
  const CPoint triangle[] = {{70, 50}, {100, 50}, {85, 70}};
  CBrush green(RGB(0, 160, 0));
  dc.SelectObject(&green);
  dc.Polygon(triangle, 3);
  dc.SetTextColor(RGB(0, 0, 0));
  // Transparent mode leaves the white ground between the letters, so the count further down finds
  // ink only.
  dc.SetBkMode(TRANSPARENT);
  dc.TextOut(62, 14, "A1");
  // A copy of the ellipse's box, stretched twice as wide, into the lower left.
  dc.StretchBlt(10, 46, 40, 10, &dc, 20, 14, 20, 10, SRCCOPY);

  EXPECT_EQ(dc.GetPixel(7, 30), RGB(0, 0, 0));        // the 3-pixel outline
  EXPECT_EQ(dc.GetPixel(35, 24), RGB(0, 0, 255));     // the ellipse's middle
  // Measured from the centre (35, 24) with radii 15 and 10, this point gives about 0.87 + 0.81 =
  // 1.68, more than the 1 of the ellipse's edge.
  EXPECT_EQ(dc.GetPixel(21, 15), RGB(255, 255, 255)); // outside the ellipse, inside its box
  EXPECT_EQ(dc.GetPixel(85, 55), RGB(0, 160, 0));     // inside the triangle
  // At y 68 the triangle has narrowed to about 1.5 pixels on each side of x 85, so x 72 lies well
  // outside.
  EXPECT_EQ(dc.GetPixel(72, 68), RGB(255, 255, 255)); // beside it
  EXPECT_EQ(dc.GetPixel(2, 2), RGB(192, 192, 192));   // button face
  // The bitmap is 120 wide, so x 500 has no pixel to read.
  EXPECT_EQ(dc.GetPixel(500, 2), CLR_INVALID);
  int red = 0, dark = 0;
  // LineTo leaves out its end point, so a solid line would give 100 red pixels, from x 10 to 109.
  // The upper bound below therefore fails for an unbroken line.
  for (int x = 10; x <= 110; ++x) red += dc.GetPixel(x, 40) == RGB(255, 0, 0);
  // Looks at 13 rows of 12 pixels, 156 in all. The bound is loose so that it does not depend on
  // the exact shape of the letters.
  for (int y = 14; y < 27; ++y)
    for (int x = 62; x < 74; ++x) dark += dc.GetPixel(x, y) != RGB(255, 255, 255);
  EXPECT_GT(red, 50);    // dash-dot: broken,
  EXPECT_LT(red, 100);   // not solid
  EXPECT_GT(dark, 10);   // the text's ink
  const std::string png = root.native("figure.png");
  EXPECT_TRUE(bitmap.SavePng(png));
  // Read back by another PNG reader (PIL), where the system Python has it.
  if (testsupport::havePython("PIL")) {
    const std::string check =
        "/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + png + "').convert('RGB'); "
        "assert im.size == (120, 80); assert im.getpixel((7, 30)) == (0, 0, 0); "
        "assert im.getpixel((35, 24)) == (0, 0, 255); assert im.getpixel((85, 55)) == (0, 160, 0); "
        "assert im.getpixel((2, 2)) == (192, 192, 192); assert im.getpixel((21, 15)) == (255, 255, 255)\"";
    // A failed assert makes Python exit with a nonzero status, so 0 means that the size and all
    // the pixels agreed.
    EXPECT_EQ(std::system(check.c_str()), 0) << check;
  }
  // The folder does not exist, and saving must report failure instead of creating it.
  EXPECT_FALSE(bitmap.SavePng(root.native("no/such/folder/figure.png")));

  // A window's paint context draws on the window's picture.
  controlsdialog::Dialog dlg;
  ASSERT_TRUE(dlg.Create(500));
  ASSERT_TRUE(mfc::runUiLine(dlg, "mouse 1000 down 70 20"));
  // The click moves the choice from the left half to the right and so asks for a repaint. A count
  // of exactly 1 shows that the paint has run by the time the line returns, and that creating the
  // dialog painted nothing.
  EXPECT_EQ(dlg.preview.paints, 1);
  EXPECT_TRUE(mfc::savePicturePng(dlg.preview, root.native("preview.png")));
  EXPECT_FALSE(mfc::savePicturePng(dlg, root.native("dialog.png")));   // never painted
}

}  // namespace
