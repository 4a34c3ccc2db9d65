// A small form with one control of each intrinsic kind, every event logged as "Control.Event".
#pragma once

#include <string>
#include <vector>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/menu.h"
#include "forms/runtime.h"
#include "forms/timer.h"

namespace formstest {

// Gives a test a form whose handlers write the events they receive as text into an EventLog the
// test owns, so the order of events can be compared as one string. SampleForm attaches its
// handlers in the constructor, and they write through the reference it holds, so the log must
// outlive the form. Reading the log with take also empties it, so a test calls it once after
// set-up and again after the step it checks. Some handlers also act: they filter keys, pass on a
// cancel value or enable a menu.
struct EventLog {
  std::vector<std::string> lines;
  void add(std::string s) { lines.push_back(std::move(s)); }
  // The events since the last take, joined with " ".
  std::string take() {
    // The blank goes in front of an entry only when something is already there: "A", "B" gives "A
    // B", and an empty log gives "".
    std::string out;
    for (const std::string& s : lines) out += (out.empty() ? "" : " ") + s;
    lines.clear();
    return out;
  }
};

class SampleForm : public forms::Form {
 public:
  explicit SampleForm(EventLog& log) : Form("frmSample"), log_(log) {
    using namespace forms;
    OnInitialize = [this] { log_.add("Form.Initialize"); };
    OnLoad = [this] { log_.add("Form.Load"); };
    OnActivate = [this] { log_.add("Form.Activate"); };
    OnDeactivate = [this] { log_.add("Form.Deactivate"); };
    OnResize = [this] { log_.add("Form.Resize"); };
    OnQueryUnload = [this](int& cancel, int mode) {
      log_.add("Form.QueryUnload(" + std::to_string(mode) + ")");
      // Read at the moment of the event, so a test can refuse one unload and allow the next by
      // changing the field between them.
      cancel = cancelQueryUnload;
    };
    OnUnload = [this](int& cancel) {
      log_.add("Form.Unload");
      (void)cancel;
    };
    OnKeyDown = [this](int& code, int& shift) { log_.add("Form.KeyDown(" + std::to_string(code) + "," + std::to_string(shift) + ")"); };
    // Logged before the filter below: a dropped "x" still shows as Form.KeyPress(120), and "a"
    // shows as 97 although it leaves as 65.
    OnKeyPress = [this](int& ascii) {
      log_.add("Form.KeyPress(" + std::to_string(ascii) + ")");
      if (ascii == 'x') ascii = 0;              // the form drops "x"
      if (ascii == 'a') ascii = 'A';            // and turns "a" into "A"
    };
    OnKeyUp = [this](int& code, int& shift) { log_.add("Form.KeyUp(" + std::to_string(code) + "," + std::to_string(shift) + ")"); };

    Text1.Move(100, 100, 1200, 300);
    Combo1.Move(100, 500, 1200, 300);
    Combo2.Move(100, 900, 1200, 300);
    Combo2.SetStyle(vbComboDropdownList);
    for (const char* s : {"M10", "M12", "M16"}) {
      Combo1.AddItem(s);
      Combo2.AddItem(s);
    }
    Check1.Move(100, 1300, 1200, 300);
    Frame1.Move(1500, 100, 2000, 1500);
    // Placed relative to Frame1: 100,200 inside a frame at 1500,100 lies at 1600,300 on the form.
    Option1.Move(100, 200, 1500, 300);
    Option2.Move(100, 600, 1500, 300);
    HScroll1.Move(100, 1700, 2000, 255);
    // The script tests count on this limit: 100 is taken, 101 is refused.
    HScroll1.SetMax(100);
    cmdOK.SetDefault(true);
    cmdCancel.SetCancel(true);
    lblHint.SetCaption("Hint");
    mnuEditUndo.SetShortcut("^Z");
    mnuHelpContents.SetShortcut("{F1}");

    // From here on the controls get their handlers, after the set-up above, so nothing a control
    // raises while it is filled reaches the log.
    logFocus(Text1);
    logFocus(Combo1);
    logFocus(Combo2);
    logFocus(Check1);
    logFocus(Option1);
    logFocus(Option2);
    logFocus(HScroll1);
    logFocus(cmdOK);
    logFocus(cmdCancel);
    Text1.OnChange = [this] { log_.add("Text1.Change"); };
    Text1.OnKeyDown = [this](int& code, int&) {
      log_.add("Text1.KeyDown(" + std::to_string(code) + ")");
    };
    // Logs the key as it arrives, then keeps digits, "A", "." and backspace (8). A lower-case "a"
    // passes only if an earlier handler made it "A", as the form's does.
    Text1.OnKeyPress = [this](int& ascii) {
      log_.add("Text1.KeyPress(" + std::to_string(ascii) + ")");
      if (ascii >= '0' && ascii <= '9') return;
      if (ascii == 'A' || ascii == 8 || ascii == '.') return;
      ascii = 0;                                // a number filter: everything else dropped
    };
    Text1.OnKeyUp = [this](int& code, int&) { log_.add("Text1.KeyUp(" + std::to_string(code) + ")"); };
    Combo1.OnClick = [this] { log_.add("Combo1.Click"); };
    Combo1.OnChange = [this] { log_.add("Combo1.Change"); };
    Combo1.OnDropDown = [this] { log_.add("Combo1.DropDown"); };
    Combo2.OnClick = [this] { log_.add("Combo2.Click"); };
    Combo2.OnChange = [this] { log_.add("Combo2.Change"); };
    Check1.OnClick = [this] { log_.add("Check1.Click"); };
    Option1.OnClick = [this] { log_.add("Option1.Click"); };
    Option2.OnClick = [this] { log_.add("Option2.Click"); };
    HScroll1.OnChange = [this] { log_.add("HScroll1.Change"); };
    HScroll1.OnScroll = [this] { log_.add("HScroll1.Scroll"); };
    cmdOK.OnClick = [this] { log_.add("cmdOK.Click"); };
    cmdCancel.OnClick = [this] { log_.add("cmdCancel.Click"); };
    for (forms::Control* c : std::vector<forms::Control*>{&cmdOK, &Check1, &lblHint}) {
      // The pointer c is captured by value, since the loop variable is gone when the event comes.
      c->OnMouseDown = [this, c](int b, int, double, double) { log_.add(c->Name() + ".MouseDown(" + std::to_string(b) + ")"); };
      c->OnMouseUp = [this, c](int b, int, double, double) { log_.add(c->Name() + ".MouseUp(" + std::to_string(b) + ")"); };
    }
    lblHint.OnClick = [this] { log_.add("lblHint.Click"); };
    // mnuEditUndo follows undoAvailable only when mnuEdit is clicked; changing the field alone
    // does nothing to the menu.
    mnuEdit.OnClick = [this] { log_.add("mnuEdit.Click"); mnuEditUndo.SetEnabled(undoAvailable); };
    mnuEditUndo.OnClick = [this] { log_.add("mnuEditUndo.Click"); };
    mnuHelp.OnClick = [this] { log_.add("mnuHelp.Click"); };
    mnuHelpContents.OnClick = [this] { log_.add("mnuHelpContents.Click"); };
    tmrPoll.OnTimer = [this] { log_.add("tmrPoll.Timer@" + std::to_string(GetRuntime().Now())); };
  }

  forms::TextBox Text1{*this, "Text1"};
  forms::ComboBox Combo1{*this, "Combo1"};
  forms::ComboBox Combo2{*this, "Combo2"};
  forms::CheckBox Check1{*this, "Check1"};
  // Declared before the option buttons, which take it as their container; members are built in
  // this order.
  forms::Frame Frame1{*this, "Frame1"};
  forms::OptionButton Option1{*this, "Option1", &Frame1};
  forms::OptionButton Option2{*this, "Option2", &Frame1};
  forms::HScrollBar HScroll1{*this, "HScroll1"};
  forms::CommandButton cmdOK{*this, "cmdOK"};
  forms::CommandButton cmdCancel{*this, "cmdCancel"};
  forms::Label lblHint{*this, "lblHint"};
  forms::Menu mnuEdit{*this, "mnuEdit"};
  forms::Menu mnuEditUndo{*this, "mnuEditUndo", &mnuEdit};
  forms::Menu mnuHelp{*this, "mnuHelp"};
  forms::Menu mnuHelpContents{*this, "mnuHelpContents", &mnuHelp};
  forms::Timer tmrPoll{*this, "tmrPoll"};

  int cancelQueryUnload = 0;
  bool undoAvailable = true;

 private:
  // Capturing the reference c by reference reaches the control itself, not the parameter, so the
  // handlers stay valid after this returns.
  void logFocus(forms::Control& c) {
    c.OnGotFocus = [this, &c] { log_.add(c.Name() + ".GotFocus"); };
    c.OnLostFocus = [this, &c] { log_.add(c.Name() + ".LostFocus"); };
  }
  EventLog& log_;
};

}  // namespace formstest
