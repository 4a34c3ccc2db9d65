// The UI script driving a small calculation form: typing through key filters, lists, a check
// box, a message box answered No, a modal dialog filled in by the script, tabs, the mouse on a
// picture with an XOR cursor, a timer, a file dialog, and the picture saved as PNG and BMP and
// read back by PIL.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <limits>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "forms/comctl.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/error.h"
#include "forms/form.h"
#include "forms/grid.h"
#include "forms/keys.h"
#include "forms/picturebox.h"
#include "forms/runtime.h"
#include "forms/timer.h"
#include "forms/uiscript.h"
#include "sample_form.h"
#include "testsupport/faultydisk.h"
#include "win/clock.h"
#include "win/recorder.h"
#include "win/testing.h"

namespace {

using namespace forms;

// A modal dialog asking for a name.
class AskName : public Form {
 public:
  // Both buttons hide the form rather than unload it, and set accepted first, because the caller
  // reads accepted and TextName once the modal Show has returned.
  AskName() : Form("frmAsk") {
    SetBorderStyle(vbFixedDialog);
    // Lets Enter in TextName press cmdOK, which is how the script closes the dialog with {ENTER}.
    cmdOK.SetDefault(true);
    cmdCancel.SetCancel(true);
    cmdOK.OnClick = [this] {
      accepted = true;
      Hide();
    };
    cmdCancel.OnClick = [this] {
      accepted = false;
      Hide();
    };
  }
  TextBox TextName{*this, "TextName"};
  CommandButton cmdOK{*this, "cmdOK"};
  CommandButton cmdCancel{*this, "cmdCancel"};
  bool accepted = false;
};

// A beam-like calculation window: Young's modulus, unit, self weight, a graph with a cursor.
class CalcForm : public Form {
 public:
  // Keeps a reference to the dialog, so ask must outlive this form. The handlers capture this, and
  // so the form must stay where it was built.
  explicit CalcForm(AskName& ask) : Form("frmCalc"), ask_(ask) {
    SetKeyPreview(true);
    TextE.SetMaxLength(8);
    // Setting the key to 0 drops it; 8 is backspace. Typing 21x0000 therefore leaves 210000, six
    // characters and within the length limit of 8.
    TextE.OnKeyPress = [](int& k) {
      if (!((k >= '0' && k <= '9') || k == '.' || k == 8)) k = 0;  // numbers only
    };
    TextE.OnKeyDown = [this](int& code, int&) {
      if (code == vbKeyReturn) SendKeys("{TAB}");
    };
    for (const char* u : {"mm", "in"}) ComboUnit.AddItem(u);
    ComboUnit.SetStyle(vbComboDropdownList);
    ComboUnit.SetListIndex(0);
    for (const char* t : {"Input", "Graph"}) CalcTab.Add(-1, t, t);
    // Tabs count from 1, so 2 is "Graph". PictureGraf lives in FrameGraph and cannot be reached
    // until that tab is chosen, so a script needs its tab line before its mouse lines.
    CalcTab.OnClick = [this] { FrameGraph.SetVisible(CalcTab.SelectedIndex() == 2); };
    FrameGraph.SetVisible(false);
    // At 15 twips to the pixel this is 200 by 100 pixels, of which 196 by 96 lie inside the
    // border; the saved files are checked for that size.
    PictureGraf.Move(0, 0, 3000, 1500);
    PictureGraf.SetAutoRedraw(true);
    PictureGraf.SetBackColor(vbWhite);
    PictureGraf.OnMouseMove = [this](int, int, double x, double) { moveCursor(x); };
    cmdCalc.OnClick = [this] { calculate(); };
    cmdName.OnClick = [this] {
      // The dialog starts from the present name, and the label changes only when accepted is true,
      // so cancelling keeps the old one.
      ask_.TextName.SetText(lblName.Caption());
      ask_.Show(vbModal, this);
      if (ask_.accepted) lblName.SetCaption(ask_.TextName.Text());
    };
    cmdSave.OnClick = [this] {
      // The pattern doubles as a marker: if FileName still holds a "*" after ShowSave, no file was
      // named and nothing is written.
      dlg.FileName = "*.png";
      dlg.DefaultExt = "png";
      dlg.ShowSave();
      if (dlg.FileName.find('*') == std::string::npos) SaveImageFile(PictureGraf.GetImage(), dlg.FileName);
    };
    // An interval of 0 keeps the timer off until calculate starts it.
    tmrBlink.SetInterval(0);
    tmrBlink.OnTimer = [this] { ++blinks; };
  }

  // Draws the curve anew and starts the timer. With E under 1000 it asks first, and No returns
  // before anything is touched: in the script 210000 draws without a question, then 5 answered No
  // leaves that graph as it was. An empty box counts as 0 and so asks as well.
  void calculate() {
    const double e = TextE.Text().empty() ? 0 : std::atof(TextE.Text().c_str());
    if (e < 1000 && MsgBox("E is very small. Go on?", vbYesNo + vbQuestion) == vbNo) return;
    // y = deflection line of a simple beam, drawn with y up.
    PictureGraf.Cls();
    // Gives the left, top, right and bottom edges in graph units. Top is greater than bottom, so y
    // grows upward, and the margins leave room around x from 0 to 100.
    PictureGraf.Scale(-5, 1.2, 105, -1.2);
    PictureGraf.SetForeColor(vbBlack);
    PictureGraf.Line(0, 0, 100, 0);
    PictureGraf.SetForeColor(vbBlue);
    PictureGraf.SetDrawWidth(2);
    for (int i = 0; i <= 100; ++i) {
      const double x = i / 100.0;
      // The polynomial is 0 at both ends and 0.3125 at x = 0.5; times 3.2 that is 1, so the curve
      // dips to -1 with self weight and to -0.5 without, inside the scale of 1.2 either way.
      const double y = -(x - 2 * x * x * x + x * x * x * x) * 3.2 * (chkSelfWeight.Value() ? 1.0 : 0.5);
      // The first point only sets the pen's position; from then on LineTo joins each point to the
      // one before.
      if (i == 0) {
        PictureGraf.SetCurrentX(0);
        PictureGraf.SetCurrentY(y);
      } else {
        PictureGraf.LineTo(i, y);
      }
    }
    // Back to a width of 1 for the cursor, since moveCursor sets no width of its own.
    PictureGraf.SetDrawWidth(1);
    PictureGraf.SetCurrentX(60);
    PictureGraf.SetCurrentY(1.1);
    PictureGraf.Print("E=" + TextE.Text() + " " + ComboUnit.Text());
    tmrBlink.SetInterval(100);
    calculated = true;
  }

  // A cursor line in XOR: drawn again at the old place to erase it.
  void moveCursor(double x) {
    // The cursor is drawn in the units that calculate sets up, so moves before the first
    // calculation are ignored.
    if (!calculated) return;
    // White XOR yellow gives blue, and blue XOR yellow gives white again, so the second line at
    // the same place restores what was there. A move to 30 and then to 50 draws 30, erases 30 and
    // draws 50. Both lines need the same colour, ends and width to cancel out.
    PictureGraf.SetDrawMode(vbXorPen);
    if (cursorShown) PictureGraf.Line(cursorX, 1.2, cursorX, -1.2, vbYellow);
    PictureGraf.Line(x, 1.2, x, -1.2, vbYellow);
    // Put back so that the next calculation paints in plain colours and does not mix with what is
    // on the picture.
    PictureGraf.SetDrawMode(vbCopyPen);
    cursorX = x;
    cursorShown = true;
  }

  TextBox TextE{*this, "TextE"};
  ComboBox ComboUnit{*this, "ComboUnit"};
  CheckBox chkSelfWeight{*this, "chkSelfWeight"};
  CommandButton cmdCalc{*this, "cmdCalc"};
  CommandButton cmdName{*this, "cmdName"};
  CommandButton cmdSave{*this, "cmdSave"};
  Label lblName{*this, "lblName"};
  TabStrip CalcTab{*this, "CalcTab"};
  Frame FrameGraph{*this, "FrameGraph"};
  PictureBox PictureGraf{*this, "PictureGraf", &FrameGraph};
  CommonDialog dlg{*this, "dlg"};
  Timer tmrBlink{*this, "tmrBlink"};
  int blinks = 0;
  bool calculated = false, cursorShown = false;
  double cursorX = 0;

 private:
  AskName& ask_;
};

// Each test gets its own runtime, dialog and calculation form, plus the folder root for its files.
// The members are already built when SetUp runs.
class Script : public win::test::RootTest {
 protected:
  // Timers are counted on a fixed clock, so a slow machine does not make them fire more often.
  void SetUp() override {
    win::test::RootTest::SetUp();
    win::setTickCount(1000);
  }
  // The order matters: the runtime comes before the forms, and ask before calc, which holds a
  // reference to it. They are destroyed in the reverse order.
  Runtime rt;
  AskName ask;
  CalcForm calc{ask};
};

// Runs one long script through the form, then checks it from three sides: the state of the
// controls, the events the recorder kept, and the pixels of the two saved pictures as an
// independent program reads them.
TEST_F(Script, DrivesASampleForm) {
  const std::string png = root.native("graf.png"), bmp = root.native("graf.bmp");
  UiScript script(rt);
  // The click on cmdName does not return until frmAsk closes, so the lines that fill in frmAsk
  // must run from inside the modal wait.
  script.Install();
  // Answers are given ahead of need: "answer No" stands before the click that opens the message
  // box, and "file" before the click that opens the file dialog. The first calculation, with E at
  // 210000, opens no box, so the only answer is left for the second.
  script.Load(
      "# a calculation as a person makes it\n"
      "show frmCalc\n"
      "set frmCalc.TextE 21x0000\n"
      "expect frmCalc.TextE.Text 210000\n"
      "key frmCalc.TextE {ENTER}\n"
      "select frmCalc.ComboUnit in\n"
      "set frmCalc.chkSelfWeight 1\n"
      "click frmCalc.cmdCalc\n"
      "set frmCalc.TextE 5\n"
      "answer No\n"
      "click frmCalc.cmdCalc\n"
      "click frmCalc.cmdName\n"
      "set frmAsk.TextName \"Beam 1\"\n"
      "key frmAsk.TextName {ENTER}\n"
      "expect frmCalc.lblName.Caption Beam 1\n"
      "tab frmCalc.CalcTab 2\n"
      "mouse frmCalc.PictureGraf move 30 0\n"
      "mouse frmCalc.PictureGraf move 50 0\n"
      "tick 250\n"
      "file " + png + "\n"
      "click frmCalc.cmdSave\n"
      "save-picture frmCalc.PictureGraf " + bmp + "\n");
  script.Run();
  EXPECT_EQ(script.Remaining(), 0u);
  EXPECT_EQ(calc.TextE.Text(), "5");
  EXPECT_EQ(calc.ComboUnit.Text(), "in");
  EXPECT_EQ(calc.lblName.Caption(), "Beam 1");
  EXPECT_TRUE(calc.FrameGraph.Visible());
  EXPECT_EQ(calc.blinks, 1);  // a tick of 250 ms fires the 100 ms timer once
  // Enter in TextE moved the focus on to the next control.
  const auto ui = win::recorder().events("ui");
  // One event for each of the script's 21 commands; the comment line at its top is not counted.
  // The text is kept as written, so the second still has the "x" that the key filter dropped.
  ASSERT_EQ(ui.size(), 21u);
  EXPECT_EQ(ui[1].field("command"), "set frmCalc.TextE 21x0000");
  const auto boxes = win::recorder().events("messagebox");
  // Just one box for two calculations, because the first had a large enough E.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].field("answer"), "No");
  EXPECT_EQ(win::recorder().events("filedialog").at(0).field("answer"), png);

  // The saved files, read by PIL: the graph's size, the axis in black, the curve in blue, the
  // XOR cursor at x = 50 (the one at 30 erased again).
  const std::string check = root.native("check.py");
  // x() and y() turn graph units into pixels by the same scale as calculate: x(50) is 55 * 196 /
  // 110 = 98 and y(0.5) is 0.7 * 96 / 2.4 = 28. The curve never rises above 0, so at y = 0.5 only
  // the cursor can colour the white ground.
  std::ofstream(check) << "import sys\nfrom PIL import Image\n"
                          "for name in sys.argv[1:]:\n"
                          "    raw = Image.open(name)\n"
                          "    im = raw.convert('RGB')\n"
                          "    w, h = im.size\n"
                          "    px = im.load()\n"
                          "    def x(u): return round((u + 5) * w / 110)\n"
                          "    def y(v): return round((1.2 - v) * h / 2.4)\n"
                          "    blues = sum(1 for i in range(w) for j in range(h) if px[i, j] == (0, 0, 255))\n"
                          "    print(raw.format, w, h, px[x(10), y(0)], px[x(30), y(0.5)], px[x(50), y(0.5)], blues > 80)\n";
  const std::string out = root.native("out.txt");
  // Stops the test here on failure, since the lines read below exist only if the check ran to its
  // end.
  ASSERT_EQ(std::system(("/usr/bin/python3 " + check + " " + png + " " + bmp + " > " + out).c_str()), 0);
  std::ifstream in(out);
  std::string pngLine, bmpLine;
  // The check prints one line per file in the order of its arguments, PNG first.
  std::getline(in, pngLine);
  std::getline(in, bmpLine);
  // 196 x 96 pixels inside the border; white XOR yellow is blue: the cursor shows blue on white.
  EXPECT_EQ(pngLine, "PNG 196 96 (0, 0, 0) (255, 255, 255) (0, 0, 255) True");
  EXPECT_EQ(bmpLine, "BMP 196 96 (0, 0, 0) (255, 255, 255) (0, 0, 255) True");
}

TEST_F(Script, ErrorsNameTheLine) {
  struct Row {
    const char* text;
    int line;
    const char* message;
  };
  // The last row has both an unknown condition and a bad number; it expects the usage text, so the
  // number is looked at before the name.
  const Row rows[] = {
      /* 1 */ {"show frmNope", 1, "no form 'frmNope'"},
      /* 2 */ {"show frmCalc\nclick frmCalc.cmdNope", 2, "Control 'cmdNope' not found"},
      /* 3 */ {"show frmCalc\n\n# hidden frame\nclick frmCalc.PictureGraf", 4, "is hidden or disabled"},
      /* 4 */ {"show frmCalc\nexpect frmCalc.TextE.Text 7", 2, "expected frmCalc.TextE.Text = \"7\", found \"\""},
      /* 5 */ {"show frmCalc\nselect frmCalc.ComboUnit km", 2, "no item \"km\""},
      /* 6 */ {"frobnicate frmCalc.TextE", 1, "unknown command 'frobnicate'"},
      /* 7 */ {"tick soon", 1, "usage: tick MS"},
      /* 8 */ {"show frmCalc\ntab frmCalc.TextE 2", 2, "is not a tab strip"},
      /* 9 */ {"wait nothing 10", 1, "no wait condition 'nothing'"},
      /* 10 */ {"wait nothing soon", 1, "usage: wait NAME MS [ARG]"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    // A new script for each row, because one that has failed stays failed.
    UiScript script(rt);
    script.Load(r.text);
    try {
      script.Run();
      ADD_FAILURE() << "no error";
    } catch (const UiScriptError& e) {
      EXPECT_EQ(e.Line(), r.line);
      EXPECT_NE(e.Description().find(r.message), std::string::npos) << e.Description();
    }
    // Unloaded so that the next row's show starts from a closed form.
    calc.Unload();
  }
}

// "set" types the value into a text box as a person would, so the box's own rules apply.
// A box that did not take the value whole (its key rules kept or changed keys) is said in a
// warning naming the line; one that took it is not.
TEST_F(Script, SetObeysTheTextBoxKeyRules) {
  // before is put in by code, value is typed by the script, and after is what the box must then
  // hold. rules sets up the box in between.
  struct Row {
    const char* what;
    const char* before;
    std::function<void(TextBox&)> rules;
    const char* value;
    const char* after;
  };
  // Two quotes stand for an empty value. In the sixth row the old text is two letters in four
  // UTF-8 bytes, so clearing it must not mix up letters and bytes. The last row fills the box
  // exactly to its limit and must give no warning.
  const Row rows[] = {
      /* 1 */ {"MaxLength", "", [](TextBox& t) { t.SetMaxLength(3); }, "12345", "123"},
      /* 2 */ {"Locked", "7", [](TextBox& t) { t.SetLocked(true); }, "12", "7"},
      /* 3 */ {"Locked, emptied", "7", [](TextBox& t) { t.SetLocked(true); }, "\"\"", "7"},
      /* 4 */ {"KeyPress changes keys", "", [](TextBox& t) { t.OnKeyPress = [](int& k) { k = std::toupper(k); }; },
               "abc", "ABC"},
      /* 5 */ {"KeyPress drops keys", "", [](TextBox& t) { t.OnKeyPress = [](int& k) { if (k == 'x') k = 0; }; },
               "1x2", "12"},
      /* 6 */ {"old text of wide characters", "\xC3\x84\xC3\x96", [](TextBox&) {}, "z", "z"},
      /* 7 */ {"emptied", "abc", [](TextBox&) {}, "\"\"", ""},
      /* 8 */ {"exactly MaxLength", "", [](TextBox& t) { t.SetMaxLength(3); }, "123", "123"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Form form("frmSet");
    TextBox box(form, "Text1");
    // Comes before the rules, so that a locked box can hold a text to keep.
    box.SetText(r.before);
    r.rules(box);
    // The recorder is shared by all rows; without this an earlier row's warning would be counted
    // again.
    win::recorder().clear();
    UiScript script(rt);
    script.Load(std::string("show frmSet\nset frmSet.Text1 ") + r.value + "\n");
    testing::internal::CaptureStderr();
    script.Run();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(box.Text(), r.after);
    const std::vector<win::Event> warnings = win::recorder().events("ui-warning");
    // The value as a person would type it, without the script's quotes. A warning is expected
    // exactly when it differs from after: 12345 cut to 123 warns, 123 in a box of three does not.
    const std::string typed = std::string(r.value) == "\"\"" ? "" : r.value;
    if (typed == r.after) {
      EXPECT_TRUE(warnings.empty());
      EXPECT_EQ(said, "");
      continue;
    }
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].field("line"), "2");
    const std::string text = "frmSet.Text1 holds \"" + std::string(r.after) + "\", not \"" + typed + "\" as set";
    EXPECT_EQ(warnings[0].field("text"), text);
    EXPECT_NE(said.find("UI script line 2: warning: " + text + "\n"), std::string::npos) << said;
  }
}

// An editable combo box is set as a text box is, and said alike when it keeps another text.
TEST_F(Script, SetSaysWhatAComboBoxDidNotTake) {
  Form form("frmSet");
  ComboBox combo(form, "Combo1");
  // Drops the minus sign, so -100 arrives as 100 and warns, while 250 replaces it whole and does
  // not.
  combo.OnKeyPress = [](int& k) {
    if (k == '-') k = 0;
  };
  win::recorder().clear();
  UiScript script(rt);
  script.Load("show frmSet\nset frmSet.Combo1 -100\nset frmSet.Combo1 250\n");
  testing::internal::CaptureStderr();
  script.Run();
  // Only ends the capture and keeps the warning out of the test's output; the text itself is
  // checked through the recorder.
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(combo.Text(), "250");
  const std::vector<win::Event> warnings = win::recorder().events("ui-warning");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].field("line"), "2");
  EXPECT_EQ(warnings[0].field("text"), "frmSet.Combo1 holds \"100\", not \"-100\" as set");
}

// A program that ends with lines of its script not run names each of them; a script that ran
// out, or failed (its failure said), adds nothing.
TEST_F(Script, LinesLeftWhenTheProgramEndsAreNamed) {
  // steps is the number of Step calls made before the script is destroyed.
  struct Row {
    const char* what;
    const char* text;
    int steps;
    std::vector<std::string> said;  // "line: text" of each warning
  };
  const Row rows[] = {
      /* 1 */ {"two left", "show frmCalc\n# a comment\nanswer Yes\ndump frmCalc x\n", 1,
               {"3: not run, the program ended before it: answer Yes",
                "4: not run, the program ended before it: dump frmCalc x"}},
      /* 2 */ {"none left", "show frmCalc\nanswer Yes\n", 2, {}},
      /* 3 */ {"failed", "show frmCalc\nclick frmCalc.cmdNone\nanswer Yes\n", 2, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    win::recorder().clear();
    testing::internal::CaptureStderr();
    {
      // Lives in a block of its own because the warnings about unrun lines come when the script is
      // destroyed; stderr and the recorder are read after that.
      UiScript script(rt);
      script.Install();
      script.Load(r.text);
      try {
        for (int i = 0; i < r.steps; ++i) script.Step();
      } catch (const UiScriptError&) {
      }
    }
    const std::string said = testing::internal::GetCapturedStderr();
    std::vector<std::string> got;
    for (const win::Event& e : win::recorder().events("ui-warning")) got.push_back(e.field("line") + ": " + e.field("text"));
    EXPECT_EQ(got, r.said);
    // Each expected text starts with the line number, a colon and a blank, so substr(3) is the
    // message. This holds for line numbers of one digit.
    for (const std::string& w : r.said)
      EXPECT_NE(said.find("UI script line " + w.substr(0, 1) + ": warning: " + w.substr(3)), std::string::npos) << said;
    // Takes away answers no box has used, such as the Yes of the second row, before the next row
    // starts.
    win::answers().clear();
  }
}

// Every kind of line aimed at a control a person cannot reach says so, naming the control.
TEST_F(Script, LinesAtHiddenOrDisabledControlsSaySo) {
  Form form("frmReach");
  TextBox shut(form, "TextShut");
  ComboBox hidden(form, "ComboHidden");
  // One control is disabled and the other hidden, so both ways of being out of reach meet the same
  // commands.
  shut.SetEnabled(false);
  hidden.SetVisible(false);
  const char* lines[] = {"focus frmReach.TextShut",        "key frmReach.TextShut {ENTER}",
                         "type frmReach.TextShut 12",      "set frmReach.TextShut 12",
                         "click frmReach.TextShut",        "focus frmReach.ComboHidden",
                         "key frmReach.ComboHidden {DOWN}", "type frmReach.ComboHidden mm",
                         "set frmReach.ComboHidden mm",    "click frmReach.ComboHidden"};
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    UiScript script(rt);
    script.Load(std::string("show frmReach\n") + line + "\n");
    try {
      script.Run();
      ADD_FAILURE() << "no error";
    } catch (const UiScriptError& e) {
      EXPECT_EQ(e.Line(), 2);
      // Cuts out the second word: "key frmReach.TextShut {ENTER}" gives frmReach.TextShut. Without
      // a further blank, find returns npos and the whole rest is taken.
      const std::string name = std::string(line).substr(std::string(line).find(' ') + 1);
      EXPECT_NE(e.Description().find("'" + name.substr(0, name.find(' ')) + "' is hidden or disabled"), std::string::npos)
          << e.Description();
    }
  }
  // The refused lines must not have typed anything before they failed.
  EXPECT_EQ(shut.Text(), "");
}

// A failed line ends the script for good: program code that catches the error around a modal
// form cannot make the script go on with the lines after it.
TEST_F(Script, AFailedLineStaysFailed) {
  bool swallowed = false;
  calc.cmdName.OnClick = [&] {
    try {
      ask.Show(vbModal, &calc);
    } catch (const Error&) {
      swallowed = true;  // "skip the step that fails"
    }
  };
  UiScript script(rt);
  script.Install();
  script.Load("show frmCalc\nclick frmCalc.cmdName\nclick frmAsk.cmdNope\nclick frmAsk.cmdOK\n");
  // In the first round the handler has swallowed the error, yet Run must still throw it; the
  // second starts with a script that has already failed and must report the same line again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      script.Run();
      ADD_FAILURE() << "no error";
    } catch (const UiScriptError& e) {
      EXPECT_EQ(e.Line(), 3);
      EXPECT_NE(e.Description().find("Control 'cmdNope' not found"), std::string::npos) << e.Description();
    }
  }
  EXPECT_TRUE(swallowed);
  EXPECT_TRUE(script.Failed());
  // The failed line still counts as remaining, together with the one after it. That accepted is
  // false shows that the click on cmdOK was not carried out.
  EXPECT_EQ(script.Remaining(), 2u);
  EXPECT_FALSE(ask.accepted);
}

// Key texts with repeat counts beyond the bound are refused on their line, before any key.
TEST_F(Script, KeyRepeatsAreBounded) {
  UiScript script(rt);
  script.Load("show frmCalc\nkey frmCalc.TextE {BS 999999999}\n");
  try {
    script.Run();
    ADD_FAILURE() << "no error";
  } catch (const UiScriptError& e) {
    EXPECT_EQ(e.Line(), 2);
    EXPECT_NE(e.Description().find("Key repeat count 999999999"), std::string::npos) << e.Description();
  }
}

TEST_F(Script, WaitsForARegisteredCondition) {
  std::vector<std::string> asked;
  UiScript script(rt);
  // The condition gets the optional last word of the wait line, without its quotes, at each poll.
  script.AddWaitCondition("arrived", [&](const std::string& argument) {
    asked.push_back(argument);
    return asked.size() == 3;   // holds at the third poll
  });
  script.AddWaitCondition("never", [](const std::string&) { return false; });
  script.Load("wait arrived 5000 \"4102\"\nwait never 30\n");
  EXPECT_TRUE(script.Step());
  // Three polls and no more: waiting ends as soon as the condition holds, well inside the 5000 ms
  // allowed.
  EXPECT_EQ(asked, (std::vector<std::string>{"4102", "4102", "4102"}));
  try {
    script.Step();
    ADD_FAILURE() << "no timeout";
  } catch (const UiScriptError& e) {
    EXPECT_EQ(e.Line(), 2);
    EXPECT_NE(e.Description().find("waited 30 ms for never"), std::string::npos) << e.Description();
  }
}

// The script runs out while frmAsk is open, so nothing is left that could close it. The wait must
// end with kNoUserInput instead of hanging.
TEST_F(Script, AModalFormWithoutInputFails) {
  UiScript script(rt);
  script.Install();
  script.Load("show frmCalc\nclick frmCalc.cmdName\n");
  try {
    script.Run();
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), kNoUserInput);
  }
}

TEST_F(Script, AProgramWaitsOnAModelessForm) {
  UiScript script(rt);
  script.Install();
  script.Load("set frmAsk.TextName Steel\nclick frmAsk.cmdOK\nshow frmCalc\n");
  ask.Show();
  // The script's lines run from inside this wait. The second one hides frmAsk, the condition then
  // holds, and the third line is not taken.
  rt.WaitUntil([&] { return !ask.Visible(); });
  EXPECT_TRUE(ask.accepted);
  EXPECT_EQ(ask.TextName.Text(), "Steel");
  EXPECT_EQ(script.Remaining(), 1u);  // the rest is left for the program's own loop
}

// A form, a picture or a control tree written over a file on a full or read-only disk: the old
// file stays whole and the script's line fails naming the file and the system's reason.
TEST_F(Script, AFileThatCannotBeWrittenKeepsTheOldOneAndSaysWhy) {
  // Shown by code, as each script below holds nothing but the one line under test.
  calc.Show();
  // after receives what the folder held once the fault is over; the kept file is read from there.
  const std::string folder = root.native("out"), after = root.native("after");
  const struct {
    const char* file;
    const char* line;
  } commands[] = {
      {"form.png", "save-form frmCalc "},
      {"graf.bmp", "save-picture frmCalc.PictureGraf "},
      {"tree.txt", "dump frmCalc "},
  };
  for (const auto& fault : testsupport::kDiskFaults)
    for (const auto& command : commands) {
      SCOPED_TRACE(std::string(command.line) + fault.reason);
      // Removed each time, so a copy from an earlier round cannot pass for this one's.
      std::filesystem::remove_all(after);
      std::filesystem::create_directories(folder);
      const std::string target = folder + "/" + command.file;
      // The temporary stream closes at the end of this statement, so the old file is complete
      // before the fault begins.
      std::ofstream(target, std::ios::binary) << "the old file";
      // The status tells the outcomes apart: 0 when the line failed and named both file and
      // reason, 1 when it did not fail, 2 when the message lacked one of them, and below 0 when
      // the faulty folder could not be set up.
      const int status = testsupport::withFaultyFolder(folder, fault.fault, [&] {
        UiScript script(rt);
        script.Load(command.line + target + "\n");
        try {
          script.Run();
        } catch (const UiScriptError& e) {
          const bool named = e.Description().find(target) != std::string::npos &&
                             e.Description().find(fault.reason) != std::string::npos;
          return named ? 0 : (std::fprintf(stderr, "%s\n", e.Description().c_str()), 2);
        }
        return 1;
      }, after);
      if (status < 0) GTEST_SKIP() << "no private mount on this system";
      EXPECT_EQ(status, 0);
      std::ifstream in(after + "/" + command.file, std::ios::binary);
      const std::string kept(std::istreambuf_iterator<char>(in), {});
      // Compared with == so that a failure prints a size and not the bytes of a picture.
      EXPECT_TRUE(kept == "the old file") << kept.size() << " bytes";
    }
}

TEST_F(Script, DumpsTheControlTreeAndExpectsFormProperties) {
  calc.SetCaption("Beam");
  // A line break and quotes in the caption check the escaping: the dump must write them as \n and
  // \" and keep the control on one line.
  calc.lblName.SetCaption("Line 1\nsaid \"x\"");
  UiScript script(rt);
  script.Load("show frmCalc\nexpect frmCalc.Caption Beam\nexpect frmCalc.Visible True\n"
              "dump frmCalc " + root.native("tree.txt") + "\n");
  script.Run();
  const std::string tree = root.read("tree.txt");
  // The form first, then each control under its container, one level deeper.
  EXPECT_EQ(tree.rfind("frmCalc \"Beam\" ", 0), 0u) << tree;
  EXPECT_NE(tree.find("\n  lblName Label "), std::string::npos) << tree;
  EXPECT_NE(tree.find("Caption=\"Line 1\\nsaid \\\"x\\\"\""), std::string::npos) << tree;
  // Two blanks for a control on the form, four for one inside a frame. The hidden frame and the
  // picture in it are listed too.
  EXPECT_NE(tree.find("\n  FrameGraph Frame 0,0 1815x1215 hidden\n    PictureGraf PictureBox 0,0 3000x1500"),
            std::string::npos) << tree;

  // Two ways for expect to fail: a value that differs, and a property it does not know. Each gets
  // its own script, since the first failure would end a shared one.
  UiScript wrong(rt);
  wrong.Load("expect frmCalc.Caption Shaft\n");
  EXPECT_THROW(wrong.Run(), UiScriptError);
  UiScript unknown(rt);
  unknown.Load("expect frmCalc.Tag x\n");
  EXPECT_THROW(unknown.Run(), UiScriptError);
}

TEST_F(Script, ResizesAndChangesTheWindowState) {
  int resizes = 0;
  calc.OnResize = [&] { ++resizes; };
  UiScript script(rt);
  script.Load("show frmCalc\nwindow frmCalc maximized\nresize frmCalc 9000 7000\n");
  script.Run();
  // Resizing a maximised window makes it normal first.
  EXPECT_EQ(calc.WindowState(), vbNormal);
  EXPECT_EQ(calc.Width(), 9000);
  EXPECT_EQ(calc.Height(), 7000);
  // At least one for each of the three lines: showing, maximizing and resizing. Further ones are
  // allowed.
  EXPECT_GE(resizes, 3);

  UiScript wrong(rt);
  wrong.Load("window frmCalc huge\n");
  EXPECT_THROW(wrong.Run(), UiScriptError);
  UiScript missing(rt);
  missing.Load("resize frmCalc 9000\n");
  EXPECT_THROW(missing.Run(), UiScriptError);
}

TEST_F(Script, ReadFromTheEnvironment) {
  // The lines end in CR LF; the box must hold "12" without the CR.
  ASSERT_TRUE(root.write("ui.txt", "show frmCalc\r\nset frmCalc.TextE 12\r\n"));
  setenv("TORQVANE_UI_SCRIPT", root.native("ui.txt").c_str(), 1);
  UiScript script(rt);
  EXPECT_TRUE(script.LoadFromEnvironment());
  // Unset before Run, so the script must have been read in when it was loaded.
  unsetenv("TORQVANE_UI_SCRIPT");
  script.Run();
  EXPECT_EQ(calc.TextE.Text(), "12");
  UiScript none(rt);
  EXPECT_FALSE(none.LoadFromEnvironment());
}

// A list window that closes itself when a row is double-clicked, as choosers do.
class Chooser : public Form {
 public:
  Chooser() : Form("frmChoose") {
    grd.SetRows(4);
    grd.SetCols(2);
    // Unload is called from inside the grid's own event, while the script's line is still at work
    // on this window. The row is saved first, for use after the window has closed.
    grd.OnDblClick = [this] {
      chosen = grd.Row();
      Unload();
    };
    lstItems.AddItem("a");
    lstItems.AddItem("b");
    lstItems.OnDblClick = [this] { Unload(); };
  }
  Grid grd{*this, "grd"};
  ListBox lstItems{*this, "lstItems"};
  int chosen = 0;
};

TEST_F(Script, ADoubleClickMayCloseTheWindow) {
  // 1 the grid's own double-click, 2 a double-click at a point, 3 on the middle of a control.
  const char* kScripts[] = {"dblcell frmChoose.grd 2 1\n", "mouse frmChoose.grd dblclick 100 400\n",
                            "dblclick frmChoose.lstItems\n"};
  for (const char* text : kScripts) {
    SCOPED_TRACE(text);
    Chooser chooser;
    chooser.Show();
    UiScript script(rt);
    // The added line shows that the script can still go on after its target has closed.
    script.Load(std::string(text) + "show frmCalc\n");
    EXPECT_NO_THROW(script.Run());
    EXPECT_FALSE(chooser.IsLoaded());
    EXPECT_TRUE(calc.Visible());  // the script went on after the window had closed
    // Hidden again, so that the next round's check on Visible cannot pass on this round's show.
    calc.Hide();
  }
}

}  // namespace

// The sample form with a slider: every event it sees is logged.
class NumbersForm : public formstest::SampleForm {
 public:
  // The handlers capture the log parameter by reference, which reaches the caller's object and so
  // stays valid after the constructor.
  explicit NumbersForm(formstest::EventLog& log) : SampleForm(log) {
    Slider1.SetMin(-10);
    Slider1.SetMax(10);
    Slider1.OnChange = [&log] { log.add("Slider1.Change"); };
    // The full range of long, where doubles run short: the largest long, 2^63 - 1, has no double
    // of its own and rounds up to 2^63. A plain comparison in doubles would let 2^63 through.
    SliderWide.SetMin(std::numeric_limits<long>::min());
    SliderWide.SetMax(std::numeric_limits<long>::max());
    SliderWide.OnChange = [&log] { log.add("SliderWide.Change"); };
  }
  Slider Slider1{*this, "Slider1"};
  Slider SliderWide{*this, "SliderWide"};
};

// Feeds each kind of numeric argument a value it must refuse, and checks that the message names
// the argument and that the form is left as it was.
TEST_F(Script, NumbersBeyondTheirRangeAreRefusedByName) {
  struct Case {
    const char* line;
    const char* named;  // what the refusal names
  };
  // Some values would pass if cut to 32 bits before the check: 4294967297 would become 1, a valid
  // check box value, and 4294967296 would become 0 for tick. nan is neither below nor above a
  // limit, so it slips past a check that only looks for those.
  const Case kCases[] = {
      {"set frmSample.HScroll1 4e48", "frmSample.HScroll1 takes a whole number from 0 to 100, not \"4e48\""},
      {"set frmSample.HScroll1 101", "from 0 to 100"},
      {"set frmSample.HScroll1 -1", "from 0 to 100"},
      {"set frmSample.HScroll1 2.5", "not \"2.5\""},
      {"set frmSample.HScroll1 nan", "not \"nan\""},
      {"set frmSample.Slider1 -1e300", "frmSample.Slider1 takes a whole number from -10 to 10"},
      {"set frmSample.Slider1 9223372036854775808", "from -10 to 10"},
      {"set frmSample.Slider1 0.5", "not \"0.5\""},
      // 2^63 is the first double beyond the largest long.
      {"set frmSample.SliderWide 9223372036854775808",
       "from -9223372036854775808 to 9223372036854775807, not \"9223372036854775808\""},
      {"set frmSample.SliderWide 1e19", "frmSample.SliderWide"},
      {"set frmSample.Slider1 -inf", "not \"-inf\""},
      {"set frmSample.Check1 0.5", "frmSample.Check1 takes a whole number from 0 to 1, not \"0.5\""},
      {"set frmSample.Check1 4294967297", "from 0 to 1"},
      {"set frmSample.Check1 nan", "not \"nan\""},
      {"mouse frmSample.lblHint down 10 10 1e10", "mouse BUTTON takes a whole number from 0 to 7"},
      {"mouse frmSample.lblHint down 10 10 8", "mouse BUTTON"},
      {"mouse frmSample.lblHint down 10 10 1.5", "mouse BUTTON"},
      {"mouse frmSample.lblHint down 10 10 nan", "mouse BUTTON"},
      {"mouse frmSample.lblHint down 10 10 1 -1", "mouse SHIFT takes a whole number from 0 to 7"},
      {"mouse frmSample.lblHint down 10 10 1 2147483648", "mouse SHIFT"},
      {"mouse frmSample.lblHint down 10 10 1 0.5", "mouse SHIFT"},
      {"mouse frmSample.lblHint down 10 10 1 nan", "mouse SHIFT"},
      {"mouse frmSample.lblHint move nan 10", "mouse X takes a finite number, not \"nan\""},
      {"mouse frmSample.lblHint move 10 inf", "mouse Y"},
      {"mouse frmSample.lblHint move 1e300 10", "mouse X Y lies off the screen"},
      {"rightclick frmSample.cmdOK 99999999999", "rightclick SHIFT takes a whole number from 0 to 7"},
      {"select frmSample.Combo1 99999999999", "select N"},
      {"click frmSample.cmdOK(99999999999)", "the index in 'frmSample.cmdOK(99999999999)'"},
      {"cursor 99999999999999999999 0", "cursor X takes a whole number from -32768 to 32767"},
      {"cursor 0 1.5", "cursor Y"},
      {"tick 4294967296", "tick MS takes a whole number from 0 to 2147483647"},
      {"wait ready 99999999999", "wait MS"},
      {"resize frmSample 99999999999 3000", "resize WIDTH"},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.line);
    formstest::EventLog log;
    NumbersForm f(log);
    f.Show();
    // The starting state differs from the defaults, so a refused line that still resized, reset or
    // moved something would show.
    f.SetWindowState(vbMaximized);
    f.HScroll1.SetValue(40);
    f.Slider1.SetValue(3);
    rt.SetCursorPos(5, 6);
    const uint32_t now = rt.Now();
    // Throws away the events of the set-up; whatever is logged from here on comes from the script.
    log.take();

    UiScript script(rt);
    script.Load(std::string("# the line under test is line 2\n") + k.line + "\n");
    try {
      script.Run();
      ADD_FAILURE() << "carried out";
    } catch (const UiScriptError& e) {
      EXPECT_EQ(e.Line(), 2);
      const std::string message = e.Description();
      // rfind from position 0 finds the text only at the very start, so the message must begin
      // with the line number.
      EXPECT_EQ(message.rfind("UI script line 2: ", 0), 0u) << message;
      EXPECT_NE(message.find(k.named), std::string::npos) << message;
    }
    // Nothing happened to the form: no event, no value, state, cursor or clock moved.
    EXPECT_EQ(log.take(), "");
    EXPECT_EQ(f.HScroll1.Value(), 40);
    EXPECT_EQ(f.Slider1.Value(), 3);
    EXPECT_EQ(f.Check1.Value(), 0);
    EXPECT_EQ(f.WindowState(), vbMaximized);
    EXPECT_EQ(rt.CursorX(), 5);
    EXPECT_EQ(rt.Now(), now);
  }
}

// The counterpart of the refusals: the limits themselves belong to the range and must be carried
// out.
TEST_F(Script, NumbersAtTheEndsOfTheirRangeAreCarriedOut) {
  formstest::EventLog log;
  NumbersForm f(log);
  f.Show();
  UiScript script(rt);
  // A mouse position may be a fraction or negative, unlike the button and shift, which are at
  // their largest here. 491505 is 32767 * 15, the highest pixel number in twips.
  script.Load(
      "set frmSample.HScroll1 100\n"
      "set frmSample.Slider1 -10\n"
      "set frmSample.SliderWide -9223372036854775808\n"
      "set frmSample.Check1 1\n"
      "mouse frmSample.lblHint down -0.5 491505 7 7\n"
      "cursor -32768 32767\n");
  script.Run();
  EXPECT_EQ(f.HScroll1.Value(), 100);
  EXPECT_EQ(f.Slider1.Value(), -10);
  EXPECT_EQ(f.SliderWide.Value(), std::numeric_limits<long>::min());
  EXPECT_EQ(f.Check1.Value(), 1);
  // Searched for and not compared whole, since the other lines log events of their own.
  EXPECT_NE(log.take().find("lblHint.MouseDown(7)"), std::string::npos);
  EXPECT_EQ(rt.CursorX(), -32768);
}
