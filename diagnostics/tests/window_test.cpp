// The main window: the live report skeleton, lazy section fills, refreshAll, setBusy, the
// command line, a saved-report path, the title, contact fields, toolbar state and layout limits.
#include <filesystem>

#include "diagnostics/resources.h"
#include "fixture.h"
#include "mfc/uiscript.h"
#include "win/recorder.h"
#include "win/paths.h"
#include "win/registry.h"
#include "win/root.h"
#include "win/version.h"

namespace {

// Drives the diagnostics window with scripted user steps and checks the tree, the toolbar, the
// buttons and the progress bar afterwards. A typical test calls open(), sends steps through ui(),
// then compares treeText() with exact text and log.entries with the sections gathered, so it sees
// both what is shown and when gathering ran. Tests that need a second window reset dialog and
// change the registry or app before calling open() again. The text below is the state of a live
// report in which no node has been touched.
const char* const kSkeleton =
    "  + Operating System\n"
    "      Refreshing information...\n"
    "  + Hardware\n"
    "      Refreshing information...\n"
    "  + CAD Systems\n"
    "      Refreshing information...\n"
    "  + Torqvane\n"
    "      Refreshing information...\n"
    "    + Veldaris\n"
    "        Refreshing information...\n"
    "  + Registry\n"
    "    + LOCAL_MACHINE\n"
    "        Refreshing information...\n"
    "    + CURRENT_USER\n"
    "        Refreshing information...\n"
    "    + CLASSES_ROOT\n"
    "        Refreshing information...\n";

TEST_F(DiagnosticsTest, LiveReportStartsAsTheSkeletonWithPlaceholders) {
  open();
  EXPECT_EQ(treeText(), kSkeleton);
  EXPECT_TRUE(log.entries.empty());   // nothing is gathered before a node is expanded
  EXPECT_FALSE(dialog->m_progress.IsWindowVisible());
}

TEST_F(DiagnosticsTest, ExpandingAFillableNodeGathersItOnceAndRemovesThePlaceholder) {
  open();
  ui("expand 1000 Operating System");
  ui("collapse 1000 Operating System");
  ui("expand 1000 Operating System");
  // One entry after two expands: the collapse and second expand must not start another fill.
  EXPECT_EQ(log.sections(), std::vector<std::string>{"operatingSystem"});
  EXPECT_FALSE(log.entries[0].treeEnabled);   // busy while filling
  EXPECT_TRUE(dialog->m_tree.IsWindowEnabled());
  EXPECT_EQ(dialog->m_nodeOperatingSystem, nullptr);
  // Neither File Versions nor System32 is in the skeleton. They appear below Operating System
  // after its fill, so that node has to be expanded first for these paths to be found.
  ui("expand 1000 Operating System>File Versions");
  ui("expand 1000 Operating System>File Versions>System32");
  ui("expand 1000 Registry");   // not fillable: nothing to gather
  EXPECT_EQ(log.sections(), (std::vector<std::string>{"operatingSystem", "fileVersions", "system32"}));
  std::string text = treeText();
  // Cuts the text at the next top-level node, so only the Operating System branch is compared. The
  // search relies on Hardware still being collapsed, since an expanded node is written with "-"
  // instead of "+".
  EXPECT_EQ(text.substr(0, text.find("  + Hardware")),
            "  - Operating System\n"
            "      filled operatingSystem\n"
            "    + InstallShield Installation Information\n"
            "        Refreshing information...\n"
            "    + Microsoft Installer Information\n"
            "        Refreshing information...\n"
            "    - File Versions\n"
            "        filled fileVersions\n"
            "      + System\n"
            "          Refreshing information...\n"
            "      - System32\n"
            "          filled system32\n");
  EXPECT_EQ(out.str(), "");
}

TEST_F(DiagnosticsTest, RefreshGathersEverySectionAnewInOrderWithTheProgressBar) {
  open();
  ui("expand 1000 Hardware");
  // Drops the entry that expanding Hardware made. The list below still contains "hardware", which
  // shows that Refresh does not skip a node that is already filled.
  log.entries.clear();
  ui("click 32789");
  // Parents come before their children: operatingSystem precedes installShield, installer and
  // fileVersions, and system and system32 come last. The skeleton has no nodes for these five
  // until the fills above them have run.
  std::vector<std::string> expected = {"cadSystems",    "currentUser",   "localMachine",    "classesRoot",
                                       "hardware",      "installations", "knowledgeBase",   "operatingSystem",
                                       "installShield", "installer",     "fileVersions",    "system",
                                       "system32"};
  EXPECT_EQ(log.sections(), expected);
  // Each entry holds the window's state at the moment its section was gathered, so this checks the
  // bar and the tree during the refresh; the checks after the loop cover the state once it has
  // ended.
  for (size_t i = 0; i < log.entries.size(); ++i) {
    SCOPED_TRACE(log.entries[i].section);
    EXPECT_TRUE(log.entries[i].progressVisible);
    EXPECT_FALSE(log.entries[i].treeEnabled);
  }
  // The progress bar steps once per fill of the table, the hardware step included.
  EXPECT_EQ(log.entries[4].progressPos, 4);
  EXPECT_FALSE(dialog->m_progress.IsWindowVisible());
  EXPECT_TRUE(dialog->m_tree.IsWindowEnabled());
  EXPECT_EQ(treeText().find("Refreshing information..."), std::string::npos);
  const std::string once = treeText();
  // Refresh stays at hand and gathers every section again, each once: the tree says what the
  // system says now.
  EXPECT_TRUE(dialog->m_toolbar.GetToolBarCtrl().IsButtonEnabled(ID_REFRESH));
  log.entries.clear();
  ui("click 32789");
  EXPECT_EQ(log.sections(), expected);
  // Equal text means the second refresh replaced the old items. Appending to them would show each
  // line twice.
  EXPECT_EQ(treeText(), once);
}

TEST_F(DiagnosticsTest, SetBusyCoversToolbarTreeAndTheButtonsOfALiveReport) {
  open();
  // The argument is the enabled state, not the busy state: false disables the controls and true
  // gives them back.
  dialog->setBusy(false);
  for (int id : {IDC_TREE, IDC_EXPORT, IDC_SEND, IDC_CLOSE}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(dialog->GetDlgItem(id)->IsWindowEnabled());
  }
  EXPECT_FALSE(dialog->m_toolbar.IsWindowEnabled());
  ui("click 32789");   // a disabled toolbar takes no clicks
  EXPECT_TRUE(log.entries.empty());
  dialog->setBusy(true);
  for (int id : {IDC_TREE, IDC_EXPORT, IDC_SEND, IDC_CLOSE}) EXPECT_TRUE(dialog->GetDlgItem(id)->IsWindowEnabled());
}

TEST(CommandLineTest, OnTopWordOrSavedReportPath) {
  struct Row {
    const char* line;
    bool onTop;
    const char* path;
  };
  // The whole line is compared with the word, ignoring case; anything else is taken whole as a
  // path. Quotes go only as a surrounding pair and only once, so row 8 keeps its inner pair. The
  // lone quote of row 10 cannot both open and close, so it stays.
  const Row rows[] = {
      /* 1 */ {"", false, ""},
      /* 2 */ {"OnTop", true, ""},
      /* 3 */ {"oNtOP", true, ""},
      /* 4 */ {"OnTop x", false, "OnTop x"},
      /* 5 */ {" OnTop", false, " OnTop"},   // no trimming
      /* 6 */ {"C:\\Reports\\sysprobe.txt", false, "C:\\Reports\\sysprobe.txt"},
      /* 7 */ {"\"C:\\My Reports\\sysprobe.zip\"", false, "C:\\My Reports\\sysprobe.zip"},   // one pair removed
      /* 8 */ {"\"\"x\"\"", false, "\"x\""},
      /* 9 */ {"\"unbalanced", false, "\"unbalanced"},
      /* 10 */ {"\"", false, "\""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    DiagnosticsCommandLine c = parseCommandLine(r.line);
    EXPECT_EQ(c.stayOnTop, r.onTop);
    EXPECT_STREQ(c.savedReportPath, r.path);
  }
}

TEST_F(DiagnosticsTest, OnTopMakesTheWindowTopmostWithALiveReport) {
  open(true, [](DiagnosticsDialog& d) { d.m_stayOnTop = true; });
  EXPECT_TRUE(dialog->GetExStyle() & WS_EX_TOPMOST);
  EXPECT_EQ(treeText(), kSkeleton);
}

TEST_F(DiagnosticsTest, SavedReportIsLoadedInsteadOfTheSkeleton) {
  open(true, [](DiagnosticsDialog& d) {
    d.m_savedReportPath = "C:\\Reports\\sysprobe.txt";
    // This loader fills the tree and disables Export and Send itself. Returning true keeps the
    // window open, whereas false ends DoModal with IDCANCEL, as the next test shows.
    d.m_reportFile.loadReport = [](DiagnosticsDialog& w) {
      HTREEITEM top = w.m_tree.InsertItem("Operating System");
      w.m_tree.InsertItem("OS Folder: C:\\WINDOWS", top);
      w.GetDlgItem(IDC_EXPORT)->EnableWindow(FALSE);
      w.GetDlgItem(IDC_SEND)->EnableWindow(FALSE);
      return true;
    };
  });
  EXPECT_FALSE(dialog->m_toolbar.GetToolBarCtrl().IsButtonEnabled(ID_REFRESH));
  // The node has the same text as a live one, yet expanding it must gather nothing, because its
  // content came from the loader.
  ui("expand 1000 Operating System");
  EXPECT_TRUE(log.entries.empty());
  EXPECT_EQ(treeText(), "  - Operating System\n      OS Folder: C:\\WINDOWS\n");
  dialog->setBusy(false);
  dialog->setBusy(true);   // leaves the buttons as the reader set them
  EXPECT_FALSE(dialog->GetDlgItem(IDC_EXPORT)->IsWindowEnabled());
  EXPECT_TRUE(dialog->GetDlgItem(IDC_CLOSE)->IsWindowEnabled());
}

TEST_F(DiagnosticsTest, ASavedReportThatCannotBeReadClosesTheWindowBeforeAnyInput) {
  app.SetCommandLine("\"C:\\Reports\\report.txt\"");
  // Queued before DoModal so that a window reading input would consume it. Finding it still in the
  // queue at the end proves that the window closed first.
  mfc::uiInput().push("show");
  DiagnosticsDialog dlg(app);
  DiagnosticsCommandLine c = parseCommandLine(app.m_lpCmdLine);
  dlg.m_savedReportPath = c.savedReportPath;
  dlg.m_reportFile.loadReport = [](DiagnosticsDialog& w) {
    EXPECT_STREQ(w.m_savedReportPath, "C:\\Reports\\report.txt");
    return false;
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(mfc::uiInput().next(), std::optional<std::string>("show"));   // never read
}

TEST_F(DiagnosticsTest, TitleShowsTheProgramVersionWhenTheFileHasOne) {
  // A program file of the installation (our files carry the project's version).
  std::filesystem::copy_file(win::programPath(), root.native("bin/sysprobe"));
  // The title is built from the version of the file this path names, so the path has to be set
  // before open().
  app.m_programPath = CString(win::windowsPath(root.native("bin/sysprobe")));
  open();
  win::FileVersion v = win::projectVersion();
  CString expected;
  expected.Format("Diagnostics %d.%d.%d.%d", v.major, v.minor, v.build, v.revision);
  EXPECT_STREQ(dialog->GetWindowText(), expected);
  dialog.reset();
  root.write("bin/notes.txt", "no version here");
  app.m_programPath = CString(win::windowsPath(root.native("bin/notes.txt")));
  open();
  EXPECT_STREQ(dialog->GetWindowText(), "Diagnostics");
}

TEST_F(DiagnosticsTest, ContactFieldsComeFromTheUserInfoKey) {
  open();
  EXPECT_STREQ(dialog->m_customerName, "");
  dialog.reset();
  const char* key = "SOFTWARE\\Dulmo\\-UserInfo";
  win::registryHive(HKEY_CURRENT_USER)->createKey(key);
  win::regSetString(HKEY_CURRENT_USER, key, "Customer name", "Ada Lovelace");
  win::regSetString(HKEY_CURRENT_USER, key, "Company name", "Analytical Engines");
  win::regSetString(HKEY_CURRENT_USER, key, "E-mail", "ada@example.org");
  open();
  EXPECT_STREQ(dialog->m_customerName, "Ada Lovelace");
  EXPECT_STREQ(dialog->m_companyName, "Analytical Engines");
  // No phone value was written, so this field stays empty although the key exists and the other
  // fields are filled.
  EXPECT_STREQ(dialog->m_phoneFax, "");
  EXPECT_STREQ(dialog->m_email, "ada@example.org");
}

TEST_F(DiagnosticsTest, ToolbarStartsWithASeparatorAndHidesComputerManagementBeforeNt5) {
  open();
  CToolBar& bar = dialog->m_toolbar;
  EXPECT_EQ(bar.GetItemID(0), 0u);   // the first resource button is a separator
  EXPECT_EQ(bar.GetItemID(1), static_cast<UINT>(ID_REFRESH));
  EXPECT_FALSE(bar.GetToolBarCtrl().IsButtonEnabled(ID_OPEN_FOLDER));
  EXPECT_FALSE(bar.GetToolBarCtrl().IsButtonEnabled(ID_COPY_ITEM));
  // Compared with the app's own flag because its starting value is not set here; the second half
  // forces it to false.
  EXPECT_EQ(bar.GetToolBarCtrl().IsButtonHidden(ID_COMPMGMT), !app.m_isNT5);
  EXPECT_EQ(bar.GetToolBarCtrl().GetImageList()->GetImageCount(), 11);
  // Magenta marks the transparent pixels of the normal images, while the disabled images use
  // black.
  EXPECT_EQ(bar.GetToolBarCtrl().GetImageList()->GetMaskColor(), RGB(255, 0, 255));
  EXPECT_EQ(bar.GetToolBarCtrl().GetDisabledImageList()->GetMaskColor(), RGB(0, 0, 0));
  EXPECT_STREQ(bar.ToolTipByUser(ID_REFRESH), "Refresh");
  EXPECT_STREQ(bar.ToolTipByUser(ID_COMPMGMT), "Open Computer Management");
  dialog.reset();
  app.m_isNT5 = false;
  open();
  EXPECT_TRUE(dialog->m_toolbar.GetToolBarCtrl().IsButtonHidden(ID_COMPMGMT));
}

TEST_F(DiagnosticsTest, WindowShrinksToWhereTheTreeKeepsFivePixelsAndGrowsTheTree) {
  open();
  // Asks for far less than the minimum, so the window stops at its smallest size, which the checks
  // below measure.
  dialog->SizeByUser(10, 10);
  CRect window, tree, progress, close;
  dialog->GetWindowRect(&window);
  dialog->m_tree.GetWindowRect(&tree);
  dialog->GetDlgItem(IDC_PROGRESS)->GetWindowRect(&progress);
  dialog->GetDlgItem(IDC_CLOSE)->GetWindowRect(&close);
  EXPECT_EQ(tree.Height(), 5);
  EXPECT_EQ(progress.Width(), 5);
  EXPECT_EQ(close.top, progress.top);   // one row
  // This comes to 263 by 108. The width follows from the bottom row, where the progress bar has
  // shrunk to 5 pixels beside three buttons of 75.
  EXPECT_EQ(window.Size(), CSize(5 + 3 * 75 + 3 * 5 + 2 * 5 + 8, 34 + 5 + 5 + 5 + 22 + 2 * 5 + 27));
  dialog->SizeByUser(700, 500);
  CRect bigTree, grip;
  dialog->m_tree.GetWindowRect(&bigTree);
  // All the extra room goes to the tree: 500 - 108 = 392 pixels in height and 700 - 263 = 437 in
  // width.
  EXPECT_EQ(bigTree.Height() - tree.Height(), 500 - window.Height());
  EXPECT_EQ(bigTree.Width() - tree.Width(), 700 - window.Width());
  dialog->GetDlgItem(ResizableDialog::kSizeGripId)->GetWindowRect(&grip);
  CRect client;
  dialog->GetClientRect(&client);
  // GetWindowRect answers in screen coordinates, so the grip is converted before its corner is
  // compared with that of the client area.
  dialog->ScreenToClient(&grip);
  EXPECT_EQ(grip.BottomRight(), client.BottomRight());
}

}  // namespace

namespace {

TEST_F(DiagnosticsTest, ResizableDialogKeepsItsRectangleInTheProfileWhenGivenASection) {
  {
    ResizableDialog first(IDD_DIAGNOSTICS, nullptr, "Window");
    ASSERT_TRUE(first.Create(IDD_DIAGNOSTICS));
    first.MoveWindow(40, 30, 500, 400);
    // Destroying the window is what stores the rectangle, so the profile is read only after this.
    first.DestroyWindow();
  }
  // The default of -1 tells a missing entry from a stored one.
  EXPECT_EQ(app.GetProfileInt("Window", "PosX", -1), 40u);
  EXPECT_EQ(app.GetProfileInt("Window", "SizeY", -1), 400u);
  ResizableDialog second(IDD_DIAGNOSTICS, nullptr, "Window");
  ASSERT_TRUE(second.Create(IDD_DIAGNOSTICS));
  CRect r;
  second.GetWindowRect(&r);
  // The profile keeps position and size, not the far corner: 40 + 500 = 540 and 30 + 400 = 430.
  EXPECT_EQ(r, CRect(40, 30, 540, 430));
  // Without a section nothing is kept.
  app.WriteProfileInt("Window", "PosX", 7);
  // The 7 acts as a marker that a stored position would overwrite. The second window is still open
  // at this point; destroying it before the last check would write its own position over the
  // marker.
  ResizableDialog plain(IDD_DIAGNOSTICS);
  ASSERT_TRUE(plain.Create(IDD_DIAGNOSTICS));
  plain.DestroyWindow();
  EXPECT_EQ(app.GetProfileInt("Window", "PosX", -1), 7u);
}

}  // namespace
