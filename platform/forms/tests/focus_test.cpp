// Focus and keys: GotFocus/LostFocus order, tab order and SendKeys "{TAB}", KeyPreview with keys
// by reference, the Cancel and Default buttons, menu shortcuts (one key press, one command),
// user clicks; and timers on the virtual clock with DoEvents.
#include <gtest/gtest.h>

#include <functional>

#include "forms/error.h"
#include "forms/keys.h"
#include "forms/window.h"
#include "sample_form.h"
#include "win/clipboard.h"
#include "win/clock.h"

namespace {

using namespace forms;
using formstest::EventLog;
using formstest::SampleForm;

class Focus : public ::testing::Test {
 protected:
  void SetUp() override {
    win::setTickCount(1000);
    f.Show();
    log.take();
  }
  void TearDown() override { win::resetClock(); }
  EventLog log;
  Runtime rt;
  SampleForm f{log};
};

TEST_F(Focus, TabOrderAndSendKeys) {
  EXPECT_EQ(f.ActiveControl(), &f.Text1);
  struct Row {
    const char* keys;
    const char* events;
    const char* active;
  };
  const Row rows[] = {
      /* 1 */ {"{TAB}", "Text1.LostFocus Combo1.GotFocus", "Combo1"},
      /* 2 */ {"{TAB}{TAB}", "Combo1.LostFocus Combo2.GotFocus Combo2.LostFocus Check1.GotFocus", "Check1"},
      /* 3 */ {"+{TAB}", "Check1.LostFocus Combo2.GotFocus", "Combo2"},
      /* 4 */ {"{TAB}{TAB}{TAB}{TAB}{TAB}", "Combo2.LostFocus Check1.GotFocus Check1.LostFocus Option1.GotFocus "
                                           "Option1.LostFocus Option2.GotFocus Option2.LostFocus HScroll1.GotFocus "
                                           "HScroll1.LostFocus cmdOK.GotFocus", "cmdOK"},
      /* 5 */ {"{TAB}{TAB}", "cmdOK.LostFocus cmdCancel.GotFocus cmdCancel.LostFocus Text1.GotFocus", "Text1"},  // wraps
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.keys);
    SendKeys(r.keys);
    EXPECT_EQ(log.take(), r.events);
    ASSERT_NE(f.ActiveControl(), nullptr);
    EXPECT_EQ(f.ActiveControl()->Name(), r.active);
  }
  // Disabled, hidden and TabStop-less controls are passed over; containers count.
  f.Combo1.SetEnabled(false);
  f.Combo2.SetVisible(false);
  f.Check1.SetTabStop(false);
  f.Frame1.SetEnabled(false);
  SendKeys("{TAB}");
  EXPECT_EQ(log.take(), "Text1.LostFocus HScroll1.GotFocus");
  // TabIndex moves a control in the order; the others shift.
  f.cmdCancel.SetTabIndex(0);
  EXPECT_EQ(f.cmdCancel.TabIndex(), 0);
  EXPECT_EQ(f.Text1.TabIndex(), 1);
  SendKeys("+{TAB}+{TAB}");
  EXPECT_EQ(log.take(), "HScroll1.LostFocus Text1.GotFocus Text1.LostFocus cmdCancel.GotFocus");
  // SetFocus on a control that cannot take it is Invalid procedure call.
  try {
    f.Combo2.SetFocus();
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), kInvalidProcedureCall);
  }
  f.Frame1.SetEnabled(true);
  f.Option2.SetFocus();
  EXPECT_EQ(log.take(), "cmdCancel.LostFocus Option2.GotFocus");
  // In LostFocus the active control is already the one getting the focus; a handler that moves
  // the focus elsewhere wins.
  std::string seen;
  f.Option2.OnLostFocus = [&] {
    seen = f.ActiveControl()->Name();
    f.cmdOK.SetFocus();
  };
  f.Text1.SetFocus();
  EXPECT_EQ(seen, "Text1");
  EXPECT_EQ(f.ActiveControl(), &f.cmdOK);
  EXPECT_EQ(log.take(), "cmdOK.GotFocus");
}

TEST_F(Focus, KeyPreviewSeesKeysFirstAndKeysPassByReference) {
  struct Row {
    bool preview;
    const char* keys;
    const char* events;
    const char* text;
  };
  const Row rows[] = {
      /* 1 */ {false, "1", "Text1.KeyDown(49) Text1.KeyPress(49) Text1.Change Text1.KeyUp(49)", "1"},
      /* 2 */ {true, "2", "Form.KeyDown(50,0) Text1.KeyDown(50) Form.KeyPress(50) Text1.KeyPress(50) Text1.Change "
                          "Form.KeyUp(50,0) Text1.KeyUp(50)", "12"},
      // the form drops "x": the control's KeyPress never sees it
      /* 3 */ {true, "x", "Form.KeyDown(88,0) Text1.KeyDown(88) Form.KeyPress(120) Form.KeyUp(88,0) Text1.KeyUp(88)", "12"},
      // the form turns "a" into "A", which the control's filter lets through
      /* 4 */ {true, "a", "Form.KeyDown(65,0) Text1.KeyDown(65) Form.KeyPress(97) Text1.KeyPress(65) Text1.Change "
                          "Form.KeyUp(65,0) Text1.KeyUp(65)", "12A"},
      // the control's filter drops "b"
      /* 5 */ {false, "b", "Text1.KeyDown(66) Text1.KeyPress(98) Text1.KeyUp(66)", "12A"},
      /* 6 */ {false, "{BS}", "Text1.KeyDown(8) Text1.KeyPress(8) Text1.Change Text1.KeyUp(8)", "12"},
      // keys without a character: no KeyPress
      /* 7 */ {true, "{LEFT}", "Form.KeyDown(37,0) Text1.KeyDown(37) Form.KeyUp(37,0) Text1.KeyUp(37)", "12"},
      /* 8 */ {false, "{DEL}", "Text1.KeyDown(46) Text1.Change Text1.KeyUp(46)", "1"},
      /* 9 */ {true, "+{F2}", "Form.KeyDown(113,1) Text1.KeyDown(113) Form.KeyUp(113,1) Text1.KeyUp(113)", "1"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.keys);
    f.SetKeyPreview(r.preview);
    SendKeys(r.keys);
    EXPECT_EQ(log.take(), r.events);
    EXPECT_EQ(f.Text1.Text(), r.text);
  }
  // A KeyDown handler that sets the code to 0 keeps the key from the control's KeyDown.
  f.SetKeyPreview(true);
  f.OnKeyDown = [](int& code, int&) { code = 0; };
  SendKeys("{DEL}");
  EXPECT_EQ(log.take(), "Form.KeyUp(46,0) Text1.KeyUp(46)");
  EXPECT_EQ(f.Text1.Text(), "1");
}

TEST_F(Focus, CancelDefaultAndMenuShortcuts) {
  f.SetKeyPreview(true);
  struct Row {
    const char* keys;
    const char* events;
  };
  const Row rows[] = {
      /* 1 */ {"{ESC}", "cmdCancel.Click"},
      /* 2 */ {"{ENTER}", "cmdOK.Click"},
      /* 3 */ {"~", "cmdOK.Click"},
      // one key press runs one command: the form's KeyPreview does not see the shortcut
      /* 4 */ {"^z", "mnuEdit.Click mnuEditUndo.Click"},
      /* 5 */ {"{F1}", "mnuHelp.Click mnuHelpContents.Click"},
      // other modifiers are other keys ("^Z" is Ctrl+Shift+Z in SendKeys notation)
      /* 6 */ {"^Z", "Form.KeyDown(90,3) Text1.KeyDown(90) Form.KeyPress(26) Text1.KeyPress(26) Form.KeyUp(90,3) Text1.KeyUp(90)"},
      /* 7 */ {"^+z", "Form.KeyDown(90,3) Text1.KeyDown(90) Form.KeyPress(26) Text1.KeyPress(26) Form.KeyUp(90,3) Text1.KeyUp(90)"},
      /* 8 */ {"%z", "Form.KeyDown(90,4) Text1.KeyDown(90) Form.KeyUp(90,4) Text1.KeyUp(90)"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.keys);
    SendKeys(r.keys);
    EXPECT_EQ(log.take(), r.events);
  }
  // The opened menu disables the item: the shortcut runs nothing more and goes nowhere else.
  f.undoAvailable = false;
  SendKeys("^z");
  EXPECT_EQ(log.take(), "mnuEdit.Click");
  // A hidden item's shortcut is no shortcut.
  f.mnuHelpContents.SetVisible(false);
  SendKeys("{F1}");
  EXPECT_EQ(log.take(), "Form.KeyDown(112,0) Text1.KeyDown(112) Form.KeyUp(112,0) Text1.KeyUp(112)");
  // Enter on a focused button clicks that button.
  f.cmdCancel.SetFocus();
  log.take();
  SendKeys("{ENTER}");
  EXPECT_EQ(log.take(), "cmdCancel.Click");
  // A person clicking a menu item opens its menu first.
  f.undoAvailable = true;
  f.mnuEditUndo.UserClick();
  EXPECT_EQ(log.take(), "mnuEdit.Click mnuEditUndo.Click");
  f.undoAvailable = false;
  EXPECT_THROW(f.mnuEditUndo.UserClick(), Error);
  EXPECT_EQ(log.take(), "mnuEdit.Click");
}

TEST_F(Focus, UserClicksMoveTheFocusFirst) {
  struct Row {
    const char* what;
    std::function<void()> action;
    const char* events;
  };
  const Row rows[] = {
      /* 1 */ {"click cmdOK", [&] { f.cmdOK.UserClick(); },
               "Text1.LostFocus cmdOK.GotFocus cmdOK.MouseDown(1) cmdOK.MouseUp(1) cmdOK.Click"},
      /* 2 */ {"click the label", [&] { f.lblHint.UserClick(); }, "lblHint.MouseDown(1) lblHint.MouseUp(1) lblHint.Click"},
      /* 3 */ {"click the check box", [&] { f.Check1.UserClick(); },
               "cmdOK.LostFocus Check1.GotFocus Check1.MouseDown(1) Check1.MouseUp(1) Check1.Click"},
      /* 4 */ {"click it again", [&] { f.Check1.UserClick(); }, "Check1.MouseDown(1) Check1.MouseUp(1) Check1.Click"},
      /* 5 */ {"space on it", [&] { SendKeys(" "); }, "Check1.Click"},
      /* 6 */ {"click an option", [&] { f.Option2.UserClick(); }, "Check1.LostFocus Option2.GotFocus Option2.Click"},
      /* 7 */ {"click it again", [&] { f.Option2.UserClick(); }, ""},
      /* 8 */ {"arrow to the other option", [&] { SendKeys("{UP}"); }, "Option2.LostFocus Option1.GotFocus Option1.Click"},
      /* 9 */ {"pick from the combo", [&] { f.Combo1.UserSelect(1); },
               "Option1.LostFocus Combo1.GotFocus Combo1.DropDown Combo1.Click"},
      /* 10 */ {"down arrow in it", [&] { SendKeys("{DOWN}"); }, "Combo1.Click"},
      /* 11 */ {"type into it", [&] { SendKeys("{END}0"); }, "Combo1.Change"},
      /* 12 */ {"drag the scroll bar", [&] { f.HScroll1.UserScroll(7); },
                "Combo1.LostFocus HScroll1.GotFocus HScroll1.Scroll HScroll1.Change"},
      /* 13 */ {"page right", [&] { SendKeys("{RIGHT}"); }, "HScroll1.Change"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    r.action();
    EXPECT_EQ(log.take(), r.events);
  }
  EXPECT_EQ(f.Check1.Value(), 1);
  EXPECT_TRUE(f.Option1.Value());
  EXPECT_EQ(f.Combo1.Text(), "M160");
  EXPECT_EQ(f.Combo1.ListIndex(), -1);
  EXPECT_EQ(f.HScroll1.Value(), 8);
  // A hidden or disabled control cannot be used by a person.
  f.cmdOK.SetEnabled(false);
  EXPECT_THROW(f.cmdOK.UserClick(), Error);
  f.Frame1.SetVisible(false);
  EXPECT_THROW(f.Option1.UserClick(), Error);
  // A double click: down, up, Click, DblClick, up.
  std::string order;
  f.lblHint.OnDblClick = [&] { order += "dbl "; };
  f.lblHint.OnClick = [&] { order += "click "; };
  f.lblHint.OnMouseDown = [&](int, int, double, double) { order += "down "; };
  f.lblHint.OnMouseUp = [&](int, int, double, double) { order += "up "; };
  f.lblHint.UserDblClick();
  EXPECT_EQ(order, "down up click dbl up ");
}

TEST_F(Focus, TextEditingWithTheClipboard) {
  f.Text1.OnKeyPress = nullptr;
  f.Text1.SetText("12345");
  f.Text1.SetSelStart(1);
  f.Text1.SetSelLength(2);
  EXPECT_EQ(f.Text1.SelText(), "23");
  SendKeys("^c");
  EXPECT_EQ(win::clipboardText().value_or(""), "23");
  SendKeys("{END}^v");
  EXPECT_EQ(f.Text1.Text(), "1234523");
  SendKeys("^z");  // the menu shortcut takes Ctrl+Z on this form
  EXPECT_EQ(f.Text1.Text(), "1234523");
  f.mnuEditUndo.SetShortcut("");
  SendKeys("^z");
  EXPECT_EQ(f.Text1.Text(), "12345");
  f.Text1.SetMaxLength(6);
  SendKeys("{END}678");
  EXPECT_EQ(f.Text1.Text(), "123456");
  f.Text1.SetLocked(true);
  SendKeys("{BS}");
  EXPECT_EQ(f.Text1.Text(), "123456");
  // UTF-8 text counts characters.
  f.Text1.SetLocked(false);
  f.Text1.SetMaxLength(0);
  f.Text1.SetText("Průměr");
  f.Text1.SetSelStart(2);
  f.Text1.SetSelLength(3);
  EXPECT_EQ(f.Text1.SelText(), "ůmě");
  f.Text1.SetSelText("x");
  EXPECT_EQ(f.Text1.Text(), "Prxr");
  f.Text1.SetSelStart(100);
  EXPECT_EQ(f.Text1.SelStart(), 4);
}

TEST_F(Focus, TimersRunOnTheVirtualClock) {
  f.tmrPoll.SetInterval(100);
  rt.Advance(350);
  EXPECT_EQ(log.take(), "tmrPoll.Timer@1100 tmrPoll.Timer@1200 tmrPoll.Timer@1300");
  EXPECT_EQ(rt.Now(), 1350u);
  // Setting the interval restarts the count; 0 or Enabled = False stops it.
  f.tmrPoll.SetInterval(100);
  rt.Advance(99);
  EXPECT_EQ(log.take(), "");
  rt.Advance(1);
  EXPECT_EQ(log.take(), "tmrPoll.Timer@1450");
  f.tmrPoll.SetEnabled(false);
  rt.Advance(500);
  EXPECT_EQ(log.take(), "");
  // A one-shot timer: the handler stops itself (interval 1, as a delayed write-back).
  f.tmrPoll.SetEnabled(true);
  f.tmrPoll.SetInterval(1);
  f.tmrPoll.OnTimer = [&] {
    log.add("once");
    f.tmrPoll.SetInterval(0);
  };
  rt.Advance(10);
  EXPECT_EQ(log.take(), "once");
  // DoEvents runs posted work and what is due now, without moving the clock.
  f.tmrPoll.SetInterval(50);
  rt.Post([&] { log.add("posted"); });
  rt.DoEvents();
  EXPECT_EQ(log.take(), "posted");
  win::advanceClock(120);  // time passes without pumping: one Timer event when pumped
  rt.DoEvents();
  EXPECT_EQ(log.take(), "once");
  // Timers without a control, and two timers due at once fire in the order they were set.
  SetTimer(0, 2, 1000, [&] { log.add("exit"); });
  SetTimer(f.hWnd(), 3, 500, [&] { log.add("visibility"); });
  rt.Advance(1000);
  EXPECT_EQ(log.take(), "visibility exit visibility");
  EXPECT_TRUE(KillTimer(0, 2));
  EXPECT_FALSE(KillTimer(0, 2));
  rt.Advance(500);
  EXPECT_EQ(log.take(), "visibility");
  // A timer of an unloaded form does not fire.
  KillTimer(f.hWnd(), 3);
  f.tmrPoll.SetInterval(10);
  f.Unload();
  log.take();
  rt.Advance(100);
  EXPECT_EQ(log.take(), "");
}

TEST_F(Focus, WindowFunctionsOverHandles) {
  // The delayed write-back of a combo box's text through its window handle.
  const long h = f.Combo1.hWnd();
  EXPECT_TRUE(IsWindowHandle(h));
  f.Combo1.SetText("");
  log.take();
  EXPECT_EQ(GetWindowText(h), "");
  EXPECT_TRUE(SetWindowText(h, "12.5"));
  EXPECT_EQ(f.Combo1.Text(), "12.5");
  EXPECT_EQ(log.take(), "Combo1.Change");
  EXPECT_FALSE(SetWindowText(f.Combo2.hWnd(), "x"));  // a drop-down list has no edit field
  EXPECT_EQ(GetWindowText(f.hWnd()), "frmSample");
  EXPECT_TRUE(ShowComboDropDown(h));
  EXPECT_EQ(log.take(), "Combo1.DropDown");
  // The hover test of a picture: the cursor against the window rectangle, edges inside.
  f.Move(1500, 1500, 6000, 4000);
  ScreenRectangle r;
  ASSERT_TRUE(GetWindowRect(f.Text1.hWnd(), r));
  EXPECT_EQ(r.left, 100 + 4 + 7);   // form left 100 px, border 4 px, control at 100 twips
  EXPECT_EQ(r.right - r.left, 80);  // 1200 twips
  f.Text1.UserMouse(Control::MouseAction::Move, 0, 0, 0, 0);
  long x = 0, y = 0;
  GetCursorPos(x, y);
  EXPECT_EQ(x, r.left);
  EXPECT_EQ(y, r.top);
  EXPECT_FALSE(GetWindowRect(12345, r));
  EXPECT_EQ(GetWindowText(12345), "");
}

// Repeat counts and the length of a key text are bounded; what exceeds them is refused with
// the count named, before anything is typed.
TEST(Keys, RepeatCountsAreBounded) {
  std::string tenTimes, elevenTimes;
  for (int i = 0; i < 10; ++i) tenTimes += "{a 10000}";
  elevenTimes = tenTimes + "b";
  struct Row {
    std::string keys;
    size_t count;         // keystrokes when accepted
    const char* refused;  // text of the error when refused
  };
  const Row rows[] = {
      /* 1 */ {"{TAB 10000}", 10000, nullptr},
      /* 2 */ {"{TAB 10001}", 0, "Key repeat count 10001 in {TAB 10001} is above 10000"},
      /* 3 */ {"{TAB 999999999}", 0, "Key repeat count 999999999"},
      /* 4 */ {"{x 99999999999999999999999999}", 0, "Key repeat count 99999999999999999999999999"},
      /* 5 */ {"{TAB 0}", 0, nullptr},
      /* 6 */ {tenTimes, 100000, nullptr},
      /* 7 */ {elevenTimes, 0, "Key text of more than 100000 keys"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.keys.substr(0, 40));
    try {
      EXPECT_EQ(ParseKeys(r.keys).size(), r.count);
      EXPECT_EQ(r.refused, nullptr);
    } catch (const Error& e) {
      ASSERT_NE(r.refused, nullptr) << e.Description();
      EXPECT_EQ(e.Number(), kInvalidProcedureCall);
      EXPECT_NE(e.Description().find(r.refused), std::string::npos) << e.Description();
    }
  }
}

TEST(Keys, SendKeysNotation) {
  struct Row {
    const char* keys;
    std::vector<Keystroke> expect;
  };
  const Row rows[] = {
      /* 1 */ {"{TAB}", {{vbKeyTab, 0, 9}}},
      /* 2 */ {"+{TAB}", {{vbKeyTab, vbShiftMask, 9}}},
      /* 3 */ {"^z", {{vbKeyZ, vbCtrlMask, 26}}},
      /* 4 */ {"A1.", {{vbKeyA, vbShiftMask, 'A'}, {'1', 0, '1'}, {190, 0, '.'}}},
      /* 5 */ {"~{ESC}", {{vbKeyReturn, 0, 13}, {vbKeyEscape, 0, 27}}},
      /* 6 */ {"{F12}{DEL}", {{vbKeyF12, 0, 0}, {vbKeyDelete, 0, 0}}},
      /* 7 */ {"{+}{{}", {{187, vbShiftMask, '+'}, {219, vbShiftMask, '{'}}},
      /* 8 */ {"{LEFT 3}", {{vbKeyLeft, 0, 0}, {vbKeyLeft, 0, 0}, {vbKeyLeft, 0, 0}}},
      /* 9 */ {"^(ab)", {{vbKeyA, vbCtrlMask, 1}, {'B', vbCtrlMask, 2}}},
      /* 10 */ {"é", {{0, 0, 0xE9}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.keys);
    EXPECT_EQ(ParseKeys(r.keys), r.expect);
  }
  for (const char* bad : {"{TAB", "}", "{NOSUCHKEY}", "(a", "a)"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(ParseKeys(bad), Error);
  }
  int code = 0, shift = 0;
  ASSERT_TRUE(ParseShortcut("+{F1}", code, shift));
  EXPECT_EQ(code, vbKeyF1);
  EXPECT_EQ(shift, vbShiftMask);
  ASSERT_TRUE(ParseShortcut("^{F11}", code, shift));
  EXPECT_EQ(code, vbKeyF11);
  EXPECT_EQ(shift, vbCtrlMask);
  EXPECT_FALSE(ParseShortcut("^", code, shift));
}

}  // namespace
