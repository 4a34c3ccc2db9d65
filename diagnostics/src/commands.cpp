// DiagnosticsDialog commands: the command and notification dispatch, tooltips, tool launches,
// copying and opening what the selected line names, Help, and the double-click actions.
#include <cstring>

#include "diagnostics/app.h"
#include "diagnostics/dialog.h"
#include "diagnostics/lookups.h"
#include "diagnostics/report_file.h"
#include "diagnostics/resources.h"
#include "win/clipboard.h"
#include "win/files.h"
#include "win/modules.h"
#include "win/root.h"

namespace {

// Ties a toolbar command to its tip. The texts are string literals, so their pointers stay valid
// for the whole run and can go to a tooltip control without a copy.
struct ToolTip {
  UINT command;
  const char* text;
};
//                        command            tooltip
const ToolTip kToolTips[] = {{ID_REFRESH,        "Refresh"},
                             {ID_FIND,           "Find"},
                             {ID_COPY_ITEM,      "Copy selected Item"},
                             {ID_OPEN_FOLDER,    "Open Selected Folder"},
                             {ID_LAUNCH_REGEDIT, "Launch Regedit"},
                             {ID_LAUNCH_NOTEPAD, "Launch Notepad"},
                             {ID_COMPMGMT,       "Open Computer Management"},
                             {ID_CONTROL_PANEL,  "Open Control Panel Window"},
                             {ID_CONSOLE,        "Open Console Window"},
                             {ID_HELP_BOX,       "Help"}};

// The texts that make a selected line name a folder.
const char* const kFolderMarks[] = {"Folder: ", "Executable: ", "Location: ", "INSTALLPATH=", "InstallPath="};

}  // namespace

// Returns the text of the first row with this command, and an empty string rather than null for a
// command without a row, so OnNotify can store the result in lpszText unchecked.
const char* DiagnosticsDialog::toolTipFor(UINT command) {
  for (const ToolTip& t : kToolTips)
    if (t.command == command) return t.text;
  return "";
}

// Dispatches on the low word of wParam alone; the notification code in the high word is not looked
// at. Where a toolbar button also has an accelerator command, both share a case and so run the
// same handler. Commands without a case, IDC_CLOSE among them, go to the base class.
BOOL DiagnosticsDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam);
  switch (id) {
    case IDC_EXPORT:
      // The operation may be unset; the command then does nothing but still counts as handled. The
      // same holds for sendReport.
      if (m_reportFile.exportReport) m_reportFile.exportReport(*this);
      return TRUE;
    case IDC_SEND:
      if (m_reportFile.sendReport) m_reportFile.sendReport(*this);
      return TRUE;
    case ID_REFRESH: onRefresh(); return TRUE;
    case ID_FIND:
    case ID_FIND_ACCEL: onFind(); return TRUE;
    case ID_FIND_NEXT: onFindNext(); return TRUE;
    case ID_COPY_ITEM: onCopySelected(); return TRUE;
    case ID_OPEN_FOLDER:
    case ID_OPEN_FOLDER_ACCEL: onOpenSelectedFolder(); return TRUE;
    case ID_HELP_BOX: onHelp(); return TRUE;
    case ID_LAUNCH_REGEDIT: case ID_REGEDIT_ACCEL:
    case ID_LAUNCH_NOTEPAD: case ID_NOTEPAD_ACCEL:
    case ID_COMPMGMT: case ID_COMPMGMT_ACCEL:
    case ID_CONTROL_PANEL: case ID_CONTROL_ACCEL:
    case ID_CONSOLE: case ID_CONSOLE_ACCEL:
      launchTool(id);
      return TRUE;
    default:
      return ResizableDialog::OnCommand(wParam, lParam);
  }
}

BOOL DiagnosticsDialog::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  // Must come before the idFrom test below: in a tooltip request idFrom is the command of the
  // button, not IDC_TREE, so the test would turn the request away.
  if (header->code == TTN_NEEDTEXT) {
    auto* tip = reinterpret_cast<TOOLTIPTEXT*>(lParam);
    tip->lpszText = const_cast<char*>(toolTipFor(static_cast<UINT>(tip->hdr.idFrom)));
    return TRUE;
  }
  if (header->idFrom != IDC_TREE) return FALSE;
  auto* tree = reinterpret_cast<NMTREEVIEW*>(lParam);
  switch (header->code) {
    case TVN_ITEMEXPANDING:
      *result = 0;   // always consent
      return TRUE;
    case TVN_ITEMEXPANDED:
      // Sections are gathered lazily, on expansion. A second expansion costs nothing, because
      // runFill has cleared the section's handle by then and fillNode finds no row for the node.
      if (tree->action == TVE_EXPAND) fillSection(tree->itemNew.hItem);
      return TRUE;
    case TVN_SELCHANGED:
      onSelectionChanged();
      return TRUE;
    case NM_DBLCLK:
      // The result of 1 set below keeps the tree control from its default double-click handling,
      // which expands or collapses the item.
      onDoubleClick();
      *result = 1;
      return TRUE;
    case NM_RCLICK:
      *result = 1;
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL DiagnosticsDialog::OnHelpInfo(HELPINFO*) {
  onHelp();
  return TRUE;
}

void DiagnosticsDialog::onRefresh() { refreshAll(); }

// The folder button is enabled only in a live report and only when the selected text contains one
// of kFolderMarks, at whatever position. onOpenSelectedFolder reads this button state instead of
// testing the marks again, so the two must stay in step.
void DiagnosticsDialog::onSelectionChanged() {
  CToolBarCtrl& buttons = m_toolbar.GetToolBarCtrl();
  HTREEITEM selected = m_tree.GetSelectedItem();
  bool folder = false;
  if (!isSavedReport() && selected) {
    CString text = m_tree.GetItemText(selected);
    for (const char* mark : kFolderMarks) folder = folder || text.Find(mark) >= 0;
  }
  buttons.EnableButton(ID_OPEN_FOLDER, folder);
  buttons.EnableButton(ID_COPY_ITEM, TRUE);
}

void DiagnosticsDialog::onCopySelected() {
  HTREEITEM selected = m_tree.GetSelectedItem();
  if (!selected || !OpenClipboard()) return;
  EmptyClipboard();
  CString text = m_tree.GetItemText(selected);
  // CF_TEXT data ends in a zero byte, hence the extra byte here and in the copy. The clipboard
  // requires a movable block.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(text.GetLength()) + 1);
  if (block) {
    if (void* p = GlobalLock(block)) {
      std::memcpy(p, text.GetString(), static_cast<size_t>(text.GetLength()) + 1);
      GlobalUnlock(block);
      // Once the clipboard has accepted the block, the system owns it and it must not be freed
      // here; the branch below frees a block that was never handed over.
      SetClipboardData(CF_TEXT, block);
    } else {
      GlobalFree(block);
    }
  }
  CloseClipboard();
}

void DiagnosticsDialog::onOpenSelectedFolder() {
  // Ctrl+O does what the button does: nothing where the button is disabled.
  if (isSavedReport() || !m_toolbar.GetToolBarCtrl().IsButtonEnabled(ID_OPEN_FOLDER)) return;
  HTREEITEM selected = m_tree.GetSelectedItem();
  if (!selected) return;
  CString text = m_tree.GetItemText(selected);
  CString value;
  // "Executable: C:\Tools\a.exe" is split at the colon and blank, giving "C:\Tools\a.exe"; the
  // drive's colon does not match because no blank follows it. "INSTALLPATH=C:\Tools" has no such
  // pair and is split at the equals sign.
  int at = text.Find(": ");
  if (at > 0) {
    value = text.Mid(at + 2);
  } else {
    at = text.Find('=');
    if (at <= 0) return;
    value = text.Mid(at + 1);
  }
  CString lower = value;
  lower.MakeLower();
  // A line naming a program stands for the folder that holds it: "C:\Tools\a.exe" becomes
  // "C:\Tools". The search runs on a lower-case copy so that ".EXE" counts too, while the value
  // keeps its own spelling.
  if (lower.Find(".exe") > 0) {
    int slash = value.ReverseFind('\\');
    if (slash <= 0) return;
    value = value.Left(slash);
  }
  // Only a folder named from a drive or the top is opened, by the shell's folder window, which
  // opens it once and starts nothing: a value naming a program (or anything else, or a folder of
  // that name in the current folder, or a program swapped in for the folder meanwhile) starts
  // nothing and is said.
  const std::string& named = value.str();
  // Accepts "C:\Tools", "C:/Tools" and anything starting with a slash or backslash, network paths
  // included. "C:Tools" and "Tools" are refused, since both depend on a current folder.
  const bool absolute = (named.size() > 2 && named[1] == ':' && (named[2] == '\\' || named[2] == '/')) ||
                        (!named.empty() && (named[0] == '/' || named[0] == '\\'));
  // ShellExecute reports success with a value above 32; the handle type is only a carrier for that
  // number. A refused path never reaches the call, because the left operand already decides.
  if (!absolute || reinterpret_cast<uintptr_t>(ShellExecute(m_hWnd, "explore", value, nullptr, nullptr, SW_SHOWNORMAL)) <= 32)
    MessageBox(value + " names no folder by its full path: only a folder is opened.", nullptr, MB_ICONEXCLAMATION);
}

void DiagnosticsDialog::launchTool(UINT command) {
  CString program, parameters;
  switch (command) {
    case ID_LAUNCH_REGEDIT: case ID_REGEDIT_ACCEL: program = "regedit.exe"; break;
    case ID_LAUNCH_NOTEPAD: case ID_NOTEPAD_ACCEL: program = "notepad.exe"; break;
    case ID_CONTROL_PANEL: case ID_CONTROL_ACCEL: program = "control.exe"; break;
    case ID_CONSOLE: case ID_CONSOLE_ACCEL: program = m_app.m_isNT ? "cmd.exe" : "command.com"; break;
    case ID_COMPMGMT: case ID_COMPMGMT_ACCEL: {
      if (!m_app.m_isNT5) return;
      char windows[MAX_PATH] = {};
      UINT n = GetWindowsDirectory(windows, sizeof windows);
      // GetWindowsDirectory returns 0 on failure and the needed size when the buffer is too small,
      // so a count reaching the buffer size means that the path was not stored.
      if (n == 0 || n >= sizeof windows) return;
      program = "mmc.exe";
      parameters = CString(windows) + "\\System32\\compmgmt.msc";
      break;
    }
    default: return;
  }
  ShellExecute(m_hWnd, "open", program, parameters.IsEmpty() ? nullptr : parameters.GetString(), nullptr, SW_SHOWNORMAL);
}

CString DiagnosticsDialog::helpText() const {
  // The padding depends on the same platform flag that decides whether the Computer Management
  // line is listed.
  const CString blanks(' ', m_app.m_isNT5 ? 19 : 21);
  std::vector<CString> lines = {"Export: Saves the report as a ZIP archive, or as text under a name ending in .txt.",
                                "Send: Mails the report as a ZIP archive to the support; the mail stays in the outbox.",
                                "Close: Closes the dialog.",
                                "",
                                "CTRL+F: Opens Find window.",
                                "F3: Find Next.",
                                "CTRL+R: Launch Regedit.exe.",
                                "CTRL+N: Launch Notepad.exe."};
  if (m_app.m_isNT5) lines.push_back("CTRL+M: Open Computer Management.");
  lines.insert(lines.end(), {"CTRL+C: Open Control Panel Window.", "CTRL+D: Open Console Window.",
                             "CTRL+O: Open Selected Folder."});
  CString text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) text += "\n";
    text += lines[i];
    // Index 2 is the "Close" line, the only one left without padding. A line inserted before it
    // would move the exception to another text.
    if (i != 2) text += blanks;
  }
  return text + "\n\n" + kWhatAReportHolds;
}

void DiagnosticsDialog::onHelp() {
  // A message box runs its own message loop, so further commands can arrive while it is open. The
  // flag is shared with onFind and onFindNext: while one of the three is showing its window, the
  // others return at once.
  if (m_inModal) return;
  m_inModal = true;
  MessageBox(helpText(), nullptr, MB_ICONINFORMATION);
  m_inModal = false;
}

void DiagnosticsDialog::onDoubleClick() {
  HTREEITEM selected = m_tree.GetSelectedItem();
  if (!selected) return;
  if (selected == m_addinVersionItem) {
    // The high bit of GetKeyState says that the key is down: Ctrl with the double-click
    // unregisters the add-in, a plain double-click registers it.
    bool remove = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const char* question = remove ? "Do you want remove Fylgar.dll from Solid Edge Add-in Manager?"
                                   : "Do you want register Fylgar.dll in Solid Edge Add-in Manager?";
    if (MessageBox(question, nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    const char* entry = remove ? "DllUnregisterServer" : "DllRegisterServer";
    // Stays -1 when the library does not load or lacks the entry point, so these cases are
    // reported as failed like an error from the entry itself. Only 0 counts as success.
    long status = -1;
    if (HMODULE dll = LoadLibrary(m_addinDllPath)) {
      if (FARPROC proc = GetProcAddress(dll, entry)) status = reinterpret_cast<long (*)()>(proc)();
      FreeLibrary(dll);
    }
    CString message;
    message.Format("%s in fylgar.dll %s.", entry, status == 0 ? "succeeded" : "failed");
    MessageBox(message, nullptr, status == 0 ? MB_ICONINFORMATION : MB_ICONERROR);
    return;
  }
  if (selected == m_solidEdgeStatusItem && m_solidEdgeProcessId != 0 &&
      m_tree.GetItemText(selected) == "Status: NOT RESPONDING!") {
    // Windows reuses process ids, so the stored one is compared with a fresh lookup; if the
    // process has ended or another one is found, nothing is asked.
    if (findSolidEdgeProcess() != m_solidEdgeProcessId) return;
    if (MessageBox("Do you want terminate non responding Solid Edge process?", nullptr, MB_YESNO | MB_ICONQUESTION) !=
        IDYES)
      return;
    if (HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, m_solidEdgeProcessId)) {
      TerminateProcess(process, 1);
      CloseHandle(process);
      MessageBox("Solid Edge process has been terminated.", nullptr, MB_ICONINFORMATION);
      m_tree.SetItemText(selected, "Status: TERMINATED!");
    } else {
      MessageBox("Terminated process failed.", nullptr, MB_ICONERROR);
      m_tree.SetItemText(selected, "Status: NOT RUNNING");
    }
    // Reached after an attempt, not after a declined question. With the id at 0, a further
    // double-click on the line does nothing until an id is stored again.
    m_solidEdgeProcessId = 0;
  }
}
