// Commands of the main window: opening what the selected line names, the enabling of the
// selection buttons, copying, Help, the system tools, the double-click actions and Close.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "diagnostics/report_file.h"
#include "diagnostics/resources.h"
#include "fixture.h"
#include "mfc/uiscript.h"
#include "win/clipboard.h"
#include "win/files.h"
#include "win/recorder.h"
#include "win/root.h"

namespace {

// Open Selected Folder (the button or Ctrl+O) opens the folder the selected line names, only on
// the lines whose button is enabled, and only a folder: a value that names a program starts
// nothing and is said.
TEST_F(DiagnosticsTest, OpenSelectedFolderTakesTheValueAfterTheLabel) {
  open();
  // These folders have to exist for rows 1, 2 and 4 to open anything. Rundholm.EXE from row 2 is
  // not created, as only the folder part of its path is used.
  for (const char* folder : {"drive_c/Program Files/Torqvane", "drive_c/Vendor/Bin", "drive_c/UG/NX"})
    ASSERT_TRUE(win::makeDirectories(root.native(folder)));
  struct Row {
    const char* line;
    bool buttonEnabled;
    const char* opened;   // "" = nothing opened
    const char* said;     // "" = no message
  };
  // The value starts after the first ':' or '=' that follows a label. Row 2 loses its file name
  // and leaves C:\Vendor\Bin; row 6 has no folder part to keep, so nothing opens and nothing is
  // said. Rows 8 and 10 hold a bare name, which is refused with a message. Rows 4 and 9 are both
  // settings, but only InstallPath enables the button.
  const Row rows[] = {
      /* 1 */ {"Location: C:\\Program Files\\Torqvane", true, "C:\\Program Files\\Torqvane", ""},
      /* 2 */ {"Executable: C:\\Vendor\\Bin\\Rundholm.EXE", true, "C:\\Vendor\\Bin", ""},
      /* 3 */ {"Version: 1.2.3.4", false, "", ""},          // Ctrl+O does what the disabled button does
      /* 4 */ {"InstallPath=C:\\UG\\NX", true, "C:\\UG\\NX", ""},
      /* 5 */ {": no label", false, "", ""},
      /* 6 */ {"Folder: setup.exe", true, "", ""},           // a program without a folder
      /* 7 */ {"plain line", false, "", ""},
      /* 8 */ {"Location: cadhost", true, "", "cadhost names no folder by its full path: only a folder is opened."},
      /* 9 */ {"CustomPath=cadhost", false, "", ""},          // a setting naming a program
      /* 10 */ {"InstallPath=drive_c", true, "", "drive_c names no folder by its full path: only a folder is opened."},
  };
  HTREEITEM parent = dialog->m_tree.InsertItem("lines");
  const std::filesystem::path before = std::filesystem::current_path();
  // Makes row 10 a real test: the relative name drive_c would resolve to an existing folder here,
  // and it still has to be refused for not being a full path.
  std::filesystem::current_path(root.path());   // where drive_c is a folder of that name
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    // Events add up across rows, so they are cleared here to make the counts below belong to one
    // key press.
    win::recorder().clear();
    HTREEITEM item = dialog->m_tree.InsertItem(r.line, parent);
    dialog->m_tree.SelectByUser(item);
    EXPECT_EQ(dialog->m_toolbar.GetToolBarCtrl().IsButtonEnabled(ID_OPEN_FOLDER) != 0, r.buttonEnabled);
    EXPECT_TRUE(dialog->m_toolbar.GetToolBarCtrl().IsButtonEnabled(ID_COPY_ITEM));
    // The key is pressed in the disabled rows too, because an accelerator does not go through the
    // toolbar button and has to respect the same condition by itself.
    ui("key Ctrl+O");
    auto shell = win::recorder().events("shell");
    if (*r.opened) {
      ASSERT_EQ(shell.size(), 1u);
      EXPECT_EQ(shell[0].field("verb"), "explore");
      EXPECT_EQ(shell[0].field("action"), "opened");
      EXPECT_EQ(shell[0].field("file"), r.opened);
    } else {
      EXPECT_TRUE(shell.empty());
    }
    const auto boxes = win::recorder().events("messagebox");
    // No message box counts as empty text, so rows with an empty `said` fail as soon as a box with
    // any text appears.
    EXPECT_EQ(boxes.empty() ? "" : boxes[0].field("text"), r.said);
  }
  // The working directory belongs to the whole process, so it is put back for the tests that run
  // afterwards.
  std::filesystem::current_path(before);
}

// A folder of drive_c/ (which every member of an office writes) swapped with a program of
// another's while Ctrl+O opens it: the folder is opened once, and the program never starts.
TEST_F(DiagnosticsTest, OpenSelectedFolderNeverStartsWhatIsSwappedInForTheFolder) {
  open();
  ASSERT_TRUE(win::makeDirectories(root.native("drive_c/Shared")));
  const std::string marker = root.native("started.txt");
  // The script's only effect is to append to the marker file, so the existence of that file proves
  // that it ran.
  ASSERT_TRUE(root.write("drive_c/swap", "#!/bin/sh\necho started >> '" + marker + "'\n"));
  ASSERT_EQ(::chmod(root.native("drive_c/swap").c_str(), 0755), 0);
  const pid_t swapper = ::fork();
  ASSERT_GE(swapper, 0);
  // The child never leaves this block: it swaps the names until the parent kills it, and the alarm
  // ends it after 60 seconds if the parent does not get that far.
  if (swapper == 0) {
    const int folder = ::open(root.native("drive_c").c_str(), O_PATH | O_DIRECTORY);
    ::alarm(60);
    // The exchange is a single atomic step, so the name Shared exists at every moment, either as
    // the folder or as the script. A press therefore never meets a missing path.
    for (;;) ::renameat2(folder, "Shared", folder, "swap", RENAME_EXCHANGE);
  }
  dialog->m_tree.SelectByUser(dialog->m_tree.InsertItem("Location: C:\\Shared", dialog->m_tree.InsertItem("lines")));
  int opened = 0, refused = 0;
  for (int press = 0; press < 400; ++press) {
    win::recorder().clear();
    ui("key Ctrl+O");
    for (const auto& shell : win::recorder().events("shell")) {
      EXPECT_EQ(shell.field("verb"), "explore");
      // The comparison yields 0 or 1, so each event adds to exactly the counter whose action it
      // carries.
      opened += shell.field("action") == "opened";
      refused += shell.field("action") == "not a folder";
    }
    EXPECT_TRUE(win::recorder().events("process").empty()) << "press " << press;
  }
  ::kill(swapper, SIGKILL);
  ::waitpid(swapper, nullptr, 0);
  // At least one press has to find the folder, or the run would prove nothing about opening. No
  // minimum is set for `refused`, since how often the script is met depends on timing.
  EXPECT_GT(opened, 0);
  // One outcome for each of the 400 presses: none was lost and none opened the folder twice.
  EXPECT_EQ(opened + refused, 400);
  EXPECT_FALSE(std::filesystem::exists(marker)) << "the swapped-in program ran";
}

TEST_F(DiagnosticsTest, CopyPutsTheSelectedLineOnTheClipboard) {
  open();
  ui("click 32781");   // disabled before a selection
  EXPECT_EQ(win::clipboardText(), std::nullopt);
  ui("select 1000 Torqvane>Veldaris");
  ui("click 32781");
  EXPECT_EQ(win::clipboardText(), std::optional<std::string>("Veldaris"));
  // Just one complaint is expected, from the click before the selection. An extra line would mean
  // that the second click was refused as well.
  EXPECT_EQ(out.str(), "ui: toolbar button 32781 is disabled or hidden\n");
}

TEST_F(DiagnosticsTest, HelpTextDependsOnTheSystemAndIsShownOnce) {
  app.m_isNT5 = true;
  open();
  CString text = dialog->helpText();
  // The padding after each help line is part of the compared text. It is 19 blanks with the NT 5
  // flag set and 21 without it.
  const std::string b19(19, ' ');
  EXPECT_EQ(text.str(), "Export: Saves the report as a ZIP archive, or as text under a name ending in .txt." + b19 +
                            "\nSend: Mails the report as a ZIP archive to the support; the mail stays in the outbox." +
                            b19 +
                            "\nClose: Closes the dialog.\n" + b19 + "\nCTRL+F: Opens Find window." + b19 +
                            "\nF3: Find Next." + b19 + "\nCTRL+R: Launch Regedit.exe." + b19 +
                            "\nCTRL+N: Launch Notepad.exe." + b19 + "\nCTRL+M: Open Computer Management." + b19 +
                            "\nCTRL+C: Open Control Panel Window." + b19 + "\nCTRL+D: Open Console Window." + b19 +
                            "\nCTRL+O: Open Selected Folder." + b19 + "\n\n" + kWhatAReportHolds);
  // The text is built anew on every call, so changing the flag on the open dialog is enough to get
  // the other variant, which has no CTRL+M line.
  app.m_isNT5 = false;
  CString older = dialog->helpText();
  EXPECT_EQ(older.Find("CTRL+M"), -1);
  EXPECT_NE(older.Find(("Close: Closes the dialog.\n" + std::string(21, ' ') + "\n").c_str()), -1);
  ui("key F1");
  ui("click 32787");
  // Help is asked for three times, but this third request comes while a dialog counts as open and
  // is refused, so two boxes are expected below.
  dialog->m_inModal = true;   // while Find shows its dialog
  ui("click 32787");
  auto boxes = win::recorder().events("messagebox");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].field("icon"), "Information");
  EXPECT_EQ(boxes[0].field("caption"), "Diagnostics");
}

TEST_F(DiagnosticsTest, SystemToolsStartThroughTheShell) {
  app.m_isNT = true;
  app.m_isNT5 = true;
  open();
  for (const char* line : {"key Ctrl+R", "click 32783", "key Ctrl+M", "click 32790", "key Ctrl+D"}) ui(line);
  // With both flags cleared, Ctrl+M starts nothing and Ctrl+D switches from cmd.exe to
  // command.com. The seven inputs therefore give six shell events.
  app.m_isNT5 = false;
  app.m_isNT = false;
  ui("key Ctrl+M");   // nothing before NT 5
  ui("key Ctrl+D");
  std::vector<std::string> started;
  for (const win::Event& e : win::recorder().events("shell"))
    started.push_back(e.field("file") + (e.field("parameters").empty() ? "" : " " + e.field("parameters")));
  char windows[MAX_PATH];
  // The Windows folder is asked for and not written out, because the expected path of compmgmt.msc
  // depends on it.
  GetWindowsDirectory(windows, MAX_PATH);
  EXPECT_EQ(started, (std::vector<std::string>{"regedit.exe", "notepad.exe",
                                                "mmc.exe " + std::string(windows) + "\\System32\\compmgmt.msc",
                                                "control.exe", "cmd.exe", "command.com"}));
}

TEST_F(DiagnosticsTest, AddInLineAsksBeforeRegisteringAndReportsAFailedLibrary) {
  open();
  HTREEITEM line = dialog->m_tree.InsertItem("fylgar.dll 1.0.0.0", dialog->m_tree.FindPath("Torqvane"));
  // The double-click acts on the line remembered in this member and on the library path set next
  // to it, so a line inserted by hand has to be entered in both.
  dialog->m_addinVersionItem = line;
  dialog->m_addinDllPath = "C:\\Missing\\fylgar.dll";
  dialog->m_tree.SelectItem(line);
  // Answers wait in a queue and must be there before the click that raises the question. "No" ends
  // the first round after one box; "Yes" in the second leads on to the failure message, which
  // makes three boxes in all.
  win::answers().push("No");
  ui("dblclick 1000");
  win::answers().push("Yes");
  // Holding Ctrl turns the question from registering into removing. The library does not exist, so
  // the call to DllUnregisterServer cannot succeed.
  ui("dblclick 1000 ctrl");
  auto boxes = win::recorder().events("messagebox");
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].field("text"), "Do you want register Fylgar.dll in Solid Edge Add-in Manager?");
  EXPECT_EQ(boxes[0].field("answer"), "No");
  EXPECT_EQ(boxes[1].field("text"), "Do you want remove Fylgar.dll from Solid Edge Add-in Manager?");
  EXPECT_EQ(boxes[2].field("text"), "DllUnregisterServer in fylgar.dll failed.");
  EXPECT_EQ(boxes[2].field("icon"), "Error");
}

TEST_F(DiagnosticsTest, NotRespondingLineIsLeftAloneWhenTheProcessChanged) {
  open();
  HTREEITEM status = dialog->m_tree.InsertItem("Status: NOT RESPONDING!", dialog->m_tree.FindPath("CAD Systems"));
  dialog->m_solidEdgeStatusItem = status;
  // The remembered process id no longer matches a running Solid Edge, so the double-click must
  // neither ask anything nor change the line.
  dialog->m_solidEdgeProcessId = 4242;   // no Solid Edge runs here now
  dialog->m_tree.SelectItem(status);
  ui("dblclick 1000");
  EXPECT_TRUE(win::recorder().events("messagebox").empty());
  EXPECT_STREQ(dialog->m_tree.GetItemText(status), "Status: NOT RESPONDING!");
}

TEST_F(DiagnosticsTest, ExportAndSendAreTheReportFileOperationsAndCloseEndsTheWindow) {
  std::vector<std::string> calls;
  // The callback runs before the window is created and replaces both operations, so the clicks
  // only leave a word in `calls`. The lambdas refer to that local vector while the dialog lives on
  // until TearDown, so neither may be called after the test body ends.
  open(true, [&](DiagnosticsDialog& d) {
    d.m_reportFile.exportReport = [&](DiagnosticsDialog&) { calls.push_back("export"); };
    d.m_reportFile.sendReport = [&](DiagnosticsDialog&) { calls.push_back("send"); };
  });
  ui("click 3");
  ui("click 4");
  ui("rclick 1000");   // does nothing
  EXPECT_EQ(calls, (std::vector<std::string>{"export", "send"}));
  // Exporting and sending must leave the window open; it ends only with the click on control 2.
  EXPECT_FALSE(dialog->IsEnded());
  ui("click 2");
  EXPECT_TRUE(dialog->IsEnded());
}

}  // namespace
