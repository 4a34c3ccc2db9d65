// CDialog and the UI input: templates, data exchange, the modal loop driven by script lines,
// keys and accelerators, the find-text dialog, toolbars, sizing limits and message boxes.
#include <gtest/gtest.h>

#include <sstream>

#include "mfc/app.h"
#include "mfc/controls.h"
#include "mfc/dialog.h"
#include "mfc/finddialog.h"
#include "mfc/toolbar.h"
#include "mfc/treectrl.h"
#include "mfc/uiscript.h"
#include "sample_resources.h"
#include "win/recorder.h"
#include "win/shell.h"
#include "win/testing.h"

namespace {

// Drives the sample dialog without a person. The fixture registers the sample resources under a
// made-up module handle; a test then feeds the dialog script lines, queued answers or direct user
// calls, and checks members, recorded events and the text gathered in out. The input, the answer
// queue and the resource handle are reached through global functions, so a hook or stream left
// behind can reach the next test. The closing test covers the lifetime of application objects and
// needs no dialog.
const HINSTANCE kModule = reinterpret_cast<HINSTANCE>(0x4000);

class TestDialog : public CDialog {
public:
  TestDialog() : CDialog(200) {}
  CTreeCtrl m_tree;
  CString m_text;
  int m_check = 0;
  std::vector<UINT> commands;
  CSize minimum{0, 0};
  CSize lastClient;
  // The same three calls serve both directions: they bind m_tree and fill the controls when the
  // dialog opens, and copy the controls back into m_text and m_check on OK. A cancelled dialog
  // leaves both members as they were.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Control(dx, 12, m_tree);
    DDX_Text(dx, 10, m_text);
    DDX_Check(dx, 11, m_check);
  }
  // Ids from 900 up are recorded and end here. Lower ones, such as IDOK and IDCANCEL, must reach
  // CDialog, or the buttons would no longer end the dialog.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) >= 900) {
      commands.push_back(LOWORD(wParam));
      // The box opens inside the command, so a test that sends 902 queues its answer beforehand.
      // The null caption makes the box show the application's name.
      if (LOWORD(wParam) == 902) MessageBox("Cannot find \"x\"", nullptr, MB_ICONINFORMATION);
      return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
  }
  // The default of 0 x 0 sets no lower limit; a test raises it before sizing.
  void OnGetMinMaxInfo(MINMAXINFO* info) override { info->ptMinTrackSize = CPoint(minimum.cx, minimum.cy); }
  void OnSize(UINT, int cx, int cy) override { lastClient = CSize(cx, cy); }
};

class AccelApp : public CWinApp {
public:
  AccelApp() : CWinApp("Accel") {}
  HACCEL table = nullptr;
  // The accelerator table sees the message before the dialog does. TRUE means the key became a
  // command and goes no further; without a table or a main window the base class decides.
  BOOL PreTranslateMessage(MSG* msg) override {
    if (table && m_pMainWnd && TranslateAccelerator(m_pMainWnd->m_hWnd, table, msg)) return TRUE;
    return CWinApp::PreTranslateMessage(msg);
  }
};

class DialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    resources = sampleResources();
    // The set is registered by address, so it is a member of the fixture and lives as long as the
    // test.
    mfc::registerResources(kModule, &resources);
    AfxSetResourceHandle(kModule);
    mfc::uiInput().clear();
    mfc::uiInput().setOutput(&out);
  }
  void TearDown() override {
    mfc::uiInput().clear();
    // The output is detached because out ends with the fixture, while the input object lives on.
    mfc::uiInput().setOutput(nullptr);
  }
  win::test::TempRoot root;
  mfc::ResourceSet resources;
  std::ostringstream out;
};

TEST_F(DialogTest, TemplateControlsAreMappedAndBoundToMembers) {
  TestDialog dlg;
  ASSERT_TRUE(dlg.Create(200));
  EXPECT_STREQ(dlg.GetWindowText(), "Test");
  CRect client;
  dlg.GetClientRect(&client);
  // A horizontal unit is 6/4 pixel and a vertical one 13/8: 120 * 6 / 4 = 180 and 80 * 13 / 8 =
  // 130.
  EXPECT_EQ(client, CRect(0, 0, 180, 130));   // 120 x 80 dialog units
  CWnd* ok = dlg.GetDlgItem(IDOK);
  ASSERT_NE(ok, nullptr);
  CRect r;
  ok->GetWindowRect(&r);
  // GetWindowRect answers in screen coordinates, while the template places controls relative to
  // the client area.
  dlg.ScreenToClient(&r);
  // The template's (84, 4, 116, 18) in pixels, with fractions dropped: 84 * 6 / 4 = 126, 4 * 13 /
  // 8 = 6.5 -> 6, 116 * 6 / 4 = 174, 18 * 13 / 8 = 29.25 -> 29.
  EXPECT_EQ(r, CRect(126, 6, 174, 29));
  // The member tree is the template's tree control.
  EXPECT_EQ(dlg.GetDlgItem(12), &dlg.m_tree);
  dlg.m_tree.InsertItem("item");
  EXPECT_EQ(static_cast<CTreeCtrl*>(dlg.GetDlgItem(12))->GetCount(), 1u);
  EXPECT_EQ(dlg.GetDlgItem(99), nullptr);
}

TEST_F(DialogTest, ModalLoopRunsScriptLinesAndDataExchangeReadsTheControls) {
  TestDialog dlg;
  // The click comes last because OK ends the loop; the lines before it fill the controls that the
  // exchange then reads. The comment line does nothing and prints nothing.
  for (const char* line : {"# a comment", "set 10 gear box", "check 11 1", "click 1"}) mfc::uiInput().push(line);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_STREQ(dlg.m_text, "gear box");
  EXPECT_EQ(dlg.m_check, 1);
  EXPECT_EQ(out.str(), "");
  EXPECT_FALSE(IsWindow(dlg.m_hWnd));
}

TEST_F(DialogTest, EndOfInputPostedCloseAndExitCancel) {
  {
    TestDialog dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);   // no input at all, and it says so
    EXPECT_NE(out.str().find("cancelled: the input has no answer line for it.\n"), std::string::npos) << out.str();
    out.str("");
  }
  {
    // Without stop-on-failure, a bad line is reported and the next one is read: "bogus 1" and
    // "click 77" each print a message, then "exit" cancels the dialog.
    std::istringstream script("set 10 abc\nbogus 1\nclick 77\nexit\nclick 1\n");
    mfc::uiInput().setStream(&script);
    TestDialog dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(mfc::uiInput().exitRequested());
    EXPECT_EQ(out.str(), "ui: unknown command \"bogus 1\"\nui: no button 77\n");
    std::string rest;
    std::getline(script, rest);
    EXPECT_EQ(rest, "click 1");   // nothing read after exit
  }
  {
    // A script (not a terminal) ends at its first failing line and marks the input failed.
    mfc::uiInput().clear();
    out.str("");
    std::istringstream script("set 10 abc\nclick 77\nset 10 never\n");
    mfc::uiInput().setStream(&script);
    mfc::uiInput().setStopOnFailure(true);
    TestDialog dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(mfc::uiInput().failed());
    EXPECT_EQ(out.str(), "ui: no button 77\n");
    std::string rest;
    std::getline(script, rest);
    EXPECT_EQ(rest, "set 10 never");
  }
}

// A dialog whose command is cancelled (the answer queue closed) ends as cancelled at once and
// takes none of the lines waiting for it; opened again, it takes them.
TEST_F(DialogTest, ADialogOfACancelledCommandTakesNoLine) {
  bool closed = true;
  // The gate reads closed by reference, so changing the variable later opens it without setting a
  // new gate.
  win::answers().setGate([&] { return closed; });
  for (const char* line : {"set 10 gear box", "click 1"}) mfc::uiInput().push(line);
  {
    TestDialog dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_STREQ(dlg.m_text, "");
    EXPECT_EQ(out.str(), "Dialog \"Test\" cancelled: its command is cancelled.\n");
  }
  closed = false;
  TestDialog dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_STREQ(dlg.m_text, "gear box");
  // The gate refers to a local variable and must be removed before the test returns.
  win::answers().setGate({});
}

// A dialog or message box the escape hook takes as it opens ends as Escape ends it (Cancel),
// taking no line or answer; a box without Cancel is never offered to the hook.
TEST_F(DialogTest, ADialogOrBoxTheEscapeHookTakesEndsAsEscapeEndsIt) {
  std::vector<std::string> offered;
  // Returning true takes the window, which then ends as cancelled; offered keeps the order in
  // which windows were presented.
  win::answers().setEscapeOnOpen([&](const win::Event& e) {
    offered.push_back(e.kind + " " + e.field("caption"));
    return true;
  });
  for (const char* line : {"set 10 gear box", "click 1"}) mfc::uiInput().push(line);
  win::answers().push("OK");
  {
    TestDialog dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_STREQ(dlg.m_text, "");
    EXPECT_FALSE(IsWindow(dlg.m_hWnd));
  }
  // Both lines are still queued, so the dialog ended before reading any.
  EXPECT_EQ(mfc::uiInput().takeQueued().size(), 2u);
  EXPECT_EQ(win::messageBox("Go on?", "Box", MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(win::answers().pending(), std::vector<std::string>{"OK"});
  win::answers().clear();
  win::answers().push("No");
  // A Yes/No box has no Cancel, so it takes its answer from the queue, and offered gains no third
  // entry.
  EXPECT_EQ(win::messageBox("Sure?", "Box", MB_YESNO), IDNO);
  EXPECT_EQ(offered, (std::vector<std::string>{"dialog Test", "messagebox Box"}));
  // The hook captures offered, which ends with this test.
  win::answers().setEscapeOnOpen({});
}

TEST_F(DialogTest, APromptedDialogSaysHowToAnswerAndHelpListsButtonsAndLineForms) {
  // A person at a prompt: the dialog introduces itself, "help" prints its controls and the line
  // forms, a wrong line is refused, and the end of the input cancels the dialog.
  std::istringstream typed("QUIT\nhelp\n");
  mfc::uiInput().setStream(&typed, "Dialog: ");
  TestDialog dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  const std::string shown = out.str();
  // rfind with position 0 can match only at the start, so this checks that the introduction is the
  // first thing printed.
  EXPECT_EQ(shown.rfind("Dialog \"Test\" is open: answer with a line such as \"click ID\"", 0), 0u) << shown;
  EXPECT_NE(shown.find("Dialog: ui: unknown command \"QUIT\"\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Dialog: [Test]\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Buttons: [1 OK]"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Lines: click ID (a button)"), std::string::npos) << shown;
  EXPECT_NE(shown.find("the end of the input cancels the dialog"), std::string::npos) << shown;

  // Lines queued by a script get no introduction.
  mfc::uiInput().clear();
  out.str("");
  mfc::uiInput().push("click 1");
  TestDialog queued;
  EXPECT_EQ(queued.DoModal(), IDOK);
  EXPECT_EQ(out.str(), "");
}

TEST_F(DialogTest, KeysGoThroughTheApplicationsAcceleratorsFirst) {
  AccelApp app;
  TestDialog dlg;
  // The accelerators send their commands to the main window, so the dialog has to be that window
  // to record them.
  app.m_pMainWnd = &dlg;
  app.table = LoadAccelerators(kModule, 400);
  ASSERT_NE(app.table, nullptr);
  // One answer is enough: F3 is the only key here that opens a box.
  win::answers().push("OK");
  // Ctrl+F gives 901 and F3 gives 902. Plain F lacks the Ctrl of its entry and Shift+F3 has a
  // Shift its entry does not ask for, so neither becomes a command. Escape ends the loop.
  for (const char* line : {"key Ctrl+F", "key F", "key F3", "key Shift+F3", "key Escape"}) mfc::uiInput().push(line);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.commands, (std::vector<UINT>{901, 902}));
  auto boxes = win::recorder().events("messagebox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].field("caption"), "Accel");   // the application's name
}

TEST_F(DialogTest, FindTextDialogEnablesOkOnlyForAText) {
  CFindTextDialog find(200, 10, 11);
  // Text and check state are set before Create, because the controls are filled from the members
  // as the dialog opens.
  find.m_text = "old";
  find.m_matchCase = TRUE;
  ASSERT_TRUE(find.Create(200));
  auto* edit = static_cast<CEdit*>(find.GetDlgItem(10));
  int start = -1, end = -1;
  edit->GetSel(start, end);
  // The whole of "old" is selected (0 to 3), so typing replaces it.
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 3));
  EXPECT_EQ(CWnd::GetFocus(), edit);
  EXPECT_TRUE(find.GetDlgItem(IDOK)->IsWindowEnabled());
  EXPECT_EQ(find.IsDlgButtonChecked(11), 1u);
  edit->TypeByUser("");
  EXPECT_FALSE(find.GetDlgItem(IDOK)->IsWindowEnabled());
  find.PressKeyByUser(VK_RETURN);   // the default button is disabled
  EXPECT_FALSE(find.IsEnded());
  // runUiLine acts on the dialog directly, without a modal loop, and a refused click is reported
  // in out.
  mfc::runUiLine(find, "click 1");
  EXPECT_EQ(out.str(), "ui: button 1 is disabled or hidden\n");
  mfc::runUiLine(find, "set 10 Torqvane");
  mfc::runUiLine(find, "check 11 0");
  find.PressKeyByUser(VK_RETURN);
  EXPECT_TRUE(find.IsEnded());
  EXPECT_EQ(find.GetModalResult(), IDOK);
  EXPECT_STREQ(find.m_text, "Torqvane");
  EXPECT_FALSE(find.m_matchCase);
}

TEST_F(DialogTest, ToolbarButtonsClickTooltipAndRefuseWhenDisabledOrHidden) {
  class Owner : public TestDialog {
  public:
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT*) override {
      auto* tip = reinterpret_cast<TOOLTIPTEXT*>(lParam);
      // Only button 900 gets a text. For 901 the pointer stays as it came, and its tooltip is
      // expected to be empty. The cast is needed because lpszText points to non-const characters.
      if (tip->hdr.code == TTN_NEEDTEXT && tip->hdr.idFrom == 900) tip->lpszText = const_cast<char*>("Refresh");
      return TRUE;
    }
  } dlg;
  ASSERT_TRUE(dlg.Create(200));
  CToolBar bar;
  ASSERT_TRUE(bar.CreateEx(&dlg));
  ASSERT_TRUE(bar.LoadToolBar(300));
  CRect r;
  bar.GetWindowRect(&r);
  EXPECT_EQ(r.Height(), 34);
  EXPECT_EQ(bar.GetCount(), 4);
  // A separator counts as a button (4 in all) and has id 0.
  EXPECT_EQ(bar.GetItemID(1), 0u);
  // Buttons are addressed by index here, but by command id in EnableButton and HideButton. Giving
  // index 0 the id 0 removes 900 from the bar, so its lookup answers -1.
  bar.SetButtonInfo(0, 0, TBBS_SEPARATOR, 0);   // the first button becomes a separator
  EXPECT_EQ(bar.CommandToIndex(900), -1);
  bar.GetToolBarCtrl().EnableButton(901, FALSE);
  bar.GetToolBarCtrl().HideButton(902);
  EXPECT_FALSE(mfc::runUiLine(dlg, "click 901"));
  EXPECT_FALSE(mfc::runUiLine(dlg, "click 902"));
  bar.GetToolBarCtrl().EnableButton(901, TRUE);
  EXPECT_TRUE(mfc::runUiLine(dlg, "click 901"));
  // The two refused clicks never reached the owner; only the click after enabling did.
  EXPECT_EQ(dlg.commands, (std::vector<UINT>{901}));
  EXPECT_EQ(out.str(), "ui: toolbar button 901 is disabled or hidden\nui: toolbar button 902 is disabled or hidden\n");
  bar.SetButtonInfo(0, 900, TBBS_BUTTON, 0);
  EXPECT_STREQ(bar.ToolTipByUser(900), "Refresh");
  EXPECT_STREQ(bar.ToolTipByUser(901), "");
}

TEST_F(DialogTest, SizingIsLimitedByTheMinimumAndReportsTheClientSize) {
  TestDialog dlg;
  ASSERT_TRUE(dlg.Create(200));
  dlg.minimum = CSize(150, 100);
  dlg.SizeByUser(400, 300);
  // The frame takes 8 pixels of the width and 27 of the height, so OnSize reports 392 x 273.
  EXPECT_EQ(dlg.lastClient, CSize(400 - 8, 300 - 27));
  // 10 x 10 is raised to the minimum of 150 x 100, which leaves a client area of 142 x 73.
  dlg.SizeByUser(10, 10);
  CRect r;
  dlg.GetWindowRect(&r);
  EXPECT_EQ(r.Size(), CSize(150, 100));
  EXPECT_EQ(dlg.lastClient, CSize(142, 73));
}

TEST_F(DialogTest, ShowPrintsTheDialog) {
  TestDialog dlg;
  ASSERT_TRUE(dlg.Create(200));
  dlg.m_tree.InsertItem("Operating System");
  dlg.GetDlgItem(IDCANCEL)->EnableWindow(FALSE);
  // SWP_NOMOVE and SWP_NOSIZE make the four zeros irrelevant; only the topmost state changes,
  // which the title line then shows.
  dlg.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  mfc::runUiLine(dlg, "set 10 abc");
  mfc::runUiLine(dlg, "show");
  EXPECT_EQ(out.str(),
            "[Test] (topmost)\n"
            "Edit 10: \"abc\"\n"
            "Check 11: [ ] Match &case\n"
            "Tree 12:\n"
            "    Operating System\n"
            "Buttons: [1 OK] [2 Cancel] (disabled)\n");
}

}  // namespace

namespace {

// Modules come and go in any order; the application answered is always a live one.
TEST(WinApp, AppObjectsMayEndInAnyOrder) {
  // The objects are on the heap so that the test can choose the order in which they end.
  auto* first = new CWinApp("first");
  auto* second = new CWinApp("second");
  EXPECT_EQ(AfxGetApp(), second);
  delete first;
  // Deleting an older application leaves the newest one as the answer.
  EXPECT_EQ(AfxGetApp(), second);
  delete second;
  EXPECT_EQ(AfxGetApp(), nullptr);
  auto* third = new CWinApp("third");
  auto* fourth = new CWinApp("fourth");
  delete fourth;
  // Deleting the newest falls back to the one created before it, which is still alive.
  EXPECT_EQ(AfxGetApp(), third);
  delete third;
}

}  // namespace
