// Window procedures (a right-button press through a replaced procedure), windows moved into
// another form's control, popup menus answered from the queue, and tooltip windows shown on
// hovering; with the UI script's rightclick and hover.
#include <gtest/gtest.h>

#include <string>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/keys.h"
#include "forms/picturebox.h"
#include "forms/popupmenu.h"
#include "forms/runtime.h"
#include "forms/tooltip.h"
#include "forms/uiscript.h"
#include "forms/winproc.h"
#include "win/recorder.h"

namespace {

using namespace forms;

// Checks window handles, menus and tooltips through forms driven by simulated input. The fixture
// shows one form, and the tests act on its controls by handle, replacing a procedure, changing a
// parent or attaching a tooltip. Results come back through captured counters, return values and
// the event recorder. Popup choices are queued beforehand, because the menu call takes its answer
// from that queue.
class EditForm : public Form {
 public:
  EditForm() : Form("frmEdit"), Text1(*this, "Text1"), Frame1(*this, "Frame1") {
    Move(1500, 1500, 6000, 4000);
    Text1.Move(300, 300, 2000, 300);
    Frame1.Move(600, 900, 3000, 1500);
  }
  TextBox Text1;
  Frame Frame1;
};

class HostForm : public Form {
 public:
  HostForm() : Form("frmHost"), picMark(*this, "picMark") { picMark.Move(0, 0, 210, 210); }
  PictureBox picMark;
};

// The recorder and the answer queue live outside the fixture, so both are emptied before the form
// is shown. The runtime is declared before the form, so it is constructed first and destroyed
// last.
struct WinprocTest : ::testing::Test {
  void SetUp() override {
    win::recorder().clear();
    win::answers().clear();
    f.Show();
  }
  Runtime rt;
  EditForm f;
};

}  // namespace

TEST_F(WinprocTest, AReplacedProcedureSeesTheRightPressFirst) {
  std::string seen;
  int downs = 0;
  f.Text1.OnMouseDown = [&](int button, int, double, double) { downs += button == vbRightButton; };
  const long hwnd = f.Text1.hWnd();
  long previous = 0;
  bool passOn = false;
  // The procedure captures previous by reference because its value is known only once
  // SetWindowProc has returned, after this registration.
  const long mine = RegisterWindowProc([&](long h, unsigned msg, intptr_t w, intptr_t l) -> intptr_t {
    if (msg != WM_RBUTTONDOWN) return CallWindowProc(previous, h, msg, w, l);
    seen += std::to_string(w) + " ";
    return passOn ? CallWindowProc(previous, h, msg, w, l) : 0;
  });
  previous = SetWindowProc(hwnd, mine);
  EXPECT_EQ(previous, kDefaultWindowProc);
  f.Text1.UserRightClick();
  f.Text1.UserRightClick(1);  // Shift held
  f.Text1.UserRightClick(2);  // Ctrl held
  // Each value is the wParam key mask: 2 for the right button, plus 4 for Shift (6) or plus 8 for
  // Ctrl (10).
  EXPECT_EQ(seen, "2 6 10 ");
  EXPECT_EQ(downs, 0);  // swallowed
  passOn = true;
  f.Text1.UserRightClick();
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(SetWindowProc(hwnd, previous), mine);
  EXPECT_EQ(GetWindowProc(hwnd), kDefaultWindowProc);
  EXPECT_EQ(SetWindowProc(hwnd, 999), 0);       // no such procedure
  EXPECT_EQ(SetWindowProc(0x7FFF0, mine), 0);   // no such window
  EXPECT_EQ(SendMessage(0x7FFF0, WM_COMMAND, 1, 0), 0);
}

TEST_F(WinprocTest, AWindowMovedIntoAnotherFormsControl) {
  HostForm host;
  host.Load();  // loaded, never shown
  PictureBox& mark = host.picMark;
  EXPECT_FALSE(mark.EffectivelyVisible());
  // The 0 here is the earlier parent, not a failure; the refused call at the end of the test also
  // gives 0, so the checks on visibility and position prove the move.
  EXPECT_EQ(SetParent(mark.hWnd(), f.Frame1.hWnd()), 0);
  EXPECT_TRUE(SetWindowPos(mark.hWnd(), 10, 20));
  EXPECT_TRUE(mark.EffectivelyVisible());
  const Control::Rect frame = f.Frame1.ScreenRect(), r = mark.ScreenRect();
  EXPECT_EQ(r.left, frame.left + 10);
  EXPECT_EQ(r.top, frame.top + 20);
  // The control is 210 twips wide, and at 15 twips per pixel that is 14 pixels.
  EXPECT_EQ(r.right - r.left, 14);  // the size is kept
  int clicks = 0;
  mark.OnClick = [&] { ++clicks; };
  mark.UserClick();
  EXPECT_EQ(clicks, 1);
  // The click on a control created by the host leaves the form that now contains it active.
  EXPECT_EQ(rt.ActiveForm(), &f);
  f.Frame1.SetVisible(false);
  EXPECT_FALSE(mark.EffectivelyVisible());
  EXPECT_EQ(SetParent(mark.hWnd(), mark.hWnd()), 0);  // not into itself
}

TEST_F(WinprocTest, PopupMenusTakeTheirChoiceFromTheQueue) {
  const long menu = forms::CreatePopupMenu();
  auto add = [&](unsigned id, const char* text, unsigned state, bool separator) {
    MENUITEMINFO info;
    info.fMask = MIIM_STATE | MIIM_ID | MIIM_TYPE | MIIM_DATA;
    info.fType = separator ? MFT_SEPARATOR : MFT_STRING;
    info.fState = state;
    info.wID = id;
    info.dwTypeData = text;
    // The position is zero-based, so ids 1 to 3 go in at 0 to 2. A failed ASSERT leaves only this
    // lambda, not the test.
    ASSERT_TRUE(InsertMenuItem(menu, id - 1, true, info));
  };
  add(1, "&Undo", MFS_ENABLED, false);
  add(2, "", 0, true);
  add(3, "Cu&t", MFS_ENABLED, false);
  EXPECT_EQ(GetMenuItemCount(menu), 3);
  // Without a by-position flag the 1 is an item id, so Undo is greyed; position 1 would be the
  // separator.
  EXPECT_TRUE(ModifyMenu(menu, 1, MFS_GRAYED, 1, "&Undo"));
  long commands = 0;
  const long owner = f.Text1.hWnd();
  SetWindowProc(owner, RegisterWindowProc([&](long, unsigned msg, intptr_t w, intptr_t) -> intptr_t {
    // Appending a digit per command exposes repeats: one Cut gives 3, two would give 33.
    if (msg == WM_COMMAND) commands = commands * 10 + static_cast<long>(w);
    return 0;
  }));
  struct Row {
    int line;
    const char* answer;
    unsigned flags;
    // Without TPM_RETURNCMD the result is only 1 or 0 and the id travels as WM_COMMAND; with it
    // the result is the id itself.
    long result;
    long commands;
    bool refused;
  } rows[] = {
    {1, "Cut", 0, 1, 3, false},
    {2, "#3", TPM_RETURNCMD, 3, 0, false},  // returned, not sent
    {3, "Cancel", 0, 0, 0, false},
    {4, nullptr, 0, 0, 0, false},           // nothing queued: closed
    {5, "Undo", 0, 0, 0, true},             // greyed
    {6, "Paste", 0, 0, 0, true},            // no such item
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("row " + std::to_string(r.line));
    commands = 0;
    win::answers().clear();
    if (r.answer) win::answers().push(r.answer);
    if (r.refused) {
      EXPECT_THROW(TrackPopupMenu(menu, r.flags, 10, 10, owner), Error);
      continue;
    }
    EXPECT_EQ(TrackPopupMenu(menu, r.flags, 10, 10, owner), r.result);
    EXPECT_EQ(commands, r.commands);
  }
  // Only the answers are cleared between rows, so the front event is still the first row's menu.
  // Brackets mark the greyed item and a dash the separator.
  EXPECT_EQ(win::recorder().events("popupmenu").front().field("items"), "[&Undo]|-|Cu&t");
  EXPECT_TRUE(DestroyMenu(menu));
  EXPECT_EQ(GetMenuItemCount(menu), -1);
}

TEST_F(WinprocTest, TooltipsShowOverTheirToolWhenHovered) {
  const long tip = CreateTooltipWindow(TTS_ALWAYSTIP | TTS_NOPREFIX | TTS_BALLOON);
  TOOLINFO info;
  info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  info.hwnd = f.Text1.hWnd();
  info.uId = static_cast<uintptr_t>(f.Text1.hWnd());
  info.lpszText = "Diameter too small";
  SendMessage(tip, TTM_ADDTOOLA, 0, reinterpret_cast<intptr_t>(&info));
  SendMessage(tip, TTM_SETTITLEA, 0, reinterpret_cast<intptr_t>("Error"));
  SendMessage(tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 500000000);
  // The same window and id select the tool already added, so its text is replaced before the
  // hover.
  info.lpszText = "Diameter too small, twice";
  SendMessage(tip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<intptr_t>(&info));
  const TooltipState* state = FindTooltip(tip);
  ASSERT_NE(state, nullptr);
  // 500000000 is 7629 * 65536 + 25856, so 25856 remains.
  EXPECT_EQ(state->autoPop, 25856);  // the low 16 bits
  // Index 1 is the second message sent, after TTM_ADDTOOLA.
  EXPECT_EQ(state->messages.at(1), "TTM_SETTITLEA 0 Error");

  UiScript script(rt);
  script.Load("hover frmEdit.Text1\n");
  script.Run();
  std::vector<win::Event> shown = win::recorder().events("tooltip");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].field("text"), "Diameter too small, twice");
  EXPECT_EQ(shown[0].field("title"), "Error");
  EXPECT_EQ(shown[0].field("style"), "balloon");
  EXPECT_EQ(shown[0].field("closes"), "25856");

  EXPECT_TRUE(DestroyTooltipWindow(tip));
  // The tooltip window must be gone first, so that this hover finds nothing and the next one can
  // only show ToolTipText.
  EXPECT_FALSE(f.Text1.UserHover());  // no tip, no ToolTipText
  f.Text1.SetToolTipText("Outer diameter");
  EXPECT_TRUE(f.Text1.UserHover());
  EXPECT_EQ(win::recorder().events("tooltip").back().field("text"), "Outer diameter");
  UiScript failing(rt);
  failing.Load("hover frmEdit.Frame1\n");
  // Frame1 has neither kind of tip, and a script hover that shows nothing raises an error instead
  // of passing silently.
  EXPECT_THROW(failing.Run(), UiScriptError);
}
