// The About dialog: the system-information tree and its export as text.
#include "core/aboutdlg.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "cad/documents.h"
#include "cad/lisp.h"
#include "cad/modules.h"
#include "common/moduleapp.h"
#include "common/resbuflist.h"
#include "common/rundholm.h"
#include "common/utilssrv.h"
#include "core/corefunctions.h"
#include "core/coreresources.h"
#include "core/kernel.h"
#include "core/linesxdata.h"
#include "mfc/filedialog.h"
#include "win/files.h"
#include "win/profile.h"
#include "win/windows.h"
#include "win/modules.h"
#include "win/paths.h"
#include "win/registry.h"
#include "win/root.h"
#include "win/version.h"

namespace {

// The file of a module, "" when unknown.
CString moduleFile(HMODULE module) {
  // The null test comes first because GetModuleFileName with a null handle answers with the
  // program of the running process, which would then be shown as this module's file.
  char path[1024] = "";
  return module && GetModuleFileName(module, path, sizeof path) ? CString(path) : CString();
}

const char* aboutMessage(int number) { return tqKernel().getMessage(number); }

// Returns a CString so that messages can be joined with +, which two plain character pointers
// don't allow.
CString text(int number) { return CString(aboutMessage(number)); }

// A host variable as text, message 56 when it cannot be read.
CString hostVariable(const char* name) {
  CString value;
  TQUtilsSrv* utils = tqUtilsSrv();
  // A missing utility service is treated like an unreadable variable, so a row of the tree always
  // has some text after its label.
  if (!utils || !utils->getVarString(name, &value)) return text(56);
  return value;
}

CString fileNameOf(const CString& path) {
  // Only the backslash separates: "C:\a\b.arx" has its last one at index 4 and gives "b.arx". A
  // name without a folder comes back whole.
  const int slash = path.ReverseFind('\\');
  return slash < 0 ? path : path.Mid(slash + 1);
}

// Takes its argument by value, so Trim works on a copy and the caller's string keeps its blanks;
// addConfigFileLines and the library rows rely on that.
CString trimmed(CString s) {
  s.Trim();
  return s;
}

}  // namespace

// One counter for all dialogs of the session, returned by reference so that OnInitDialog can raise
// it and findInstallVideo can read it.
int& tqAboutOpenCount() {
  static int count = 0;
  return count;
}

CTQAboutDlg::CTQAboutDlg(CWnd* parent) : CDialog(IDD_TQ_ABOUT, parent) {}

// Ties the member objects to their controls. CDialog::OnInitDialog triggers this exchange, so the
// members can't be used before that call has returned.
void CTQAboutDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDCANCEL, cancelButton);
  DDX_Control(dx, IDC_TQ_ABOUTSAVE, saveButton);
  DDX_Control(dx, IDC_TQ_ABOUTVIDEO, video);
  DDX_Control(dx, IDC_TQ_ABOUTTITLE, titleText);
  DDX_Control(dx, IDC_TQ_ABOUTTREE, tree);
}

// Returns 0 and leaves out untouched when the file or its version block can't be read. Callers
// therefore pass a fresh string, or put message 56 in its place on 0.
int CTQAboutDlg::fileVersionText(CString path, CString& out) {
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSize(path, &handle);
  if (size == 0) return 0;
  std::vector<BYTE> block(size);
  if (!GetFileVersionInfo(path, handle, size, block.data())) return 0;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  // The root entry holds the fixed version numbers. The pointer it returns points into block, so
  // the numbers must be formatted while block still exists.
  if (!VerQueryValue(block.data(), "\\", reinterpret_cast<LPVOID*>(&fixed), &length) || !fixed) return 0;
  out.Format("%d.%d.%d.%d", HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
             HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS));
  return 1;
}

int CTQAboutDlg::addConfigFileLines(HTREEITEM parent) {
  std::string content;
  if (!win::readFile(win::nativePath(tqKernel().cfgFile.GetString()), content)) return 0;
  HTREEITEM section = nullptr;
  size_t at = 0;
  while (at < content.size()) {
    size_t end = content.find('\n', at);
    // A last line without a line break ends at the end of the text; at then passes the size and
    // the loop stops. The trim also takes off the carriage return of each line.
    if (end == std::string::npos) end = content.size();
    const CString line = trimmed(CString(content.substr(at, end - at).c_str()));
    at = end + 1;
    if (line.IsEmpty() || line[0] == ';') continue;
    // A section line becomes the parent of the lines after it. Lines before the first section hang
    // directly under the given node.
    if (line[0] == '[') section = add(line, parent);
    else add(line, section ? section : parent);
  }
  return 1;
}

void CTQAboutDlg::addSystemFiles(HTREEITEM parent) {
  CStringList names;
  if (!tqKernel().getProfileList("General", "SystemFiles", &names, tqKernel().iniFile) || names.IsEmpty()) return;
  char folder[260] = "";
  GetSystemDirectory(folder, sizeof folder);
  HTREEITEM system = add("System", parent);
  for (POSITION pos = names.GetHeadPosition(); pos;) {
    const CString& name = names.GetNext(pos);
    // Declared inside the loop, so a file without version data shows its name alone and not the
    // version of the file before it.
    CString version;
    fileVersionText(CString(folder) + "\\" + name, version);
    add(name + " " + version, system);
  }
}

BOOL CTQAboutDlg::OnInitDialog() {
  // Must come first: it attaches the controls that the texts and rows below are written to.
  CDialog::OnInitDialog();
  // Counted before the window can be dragged, so the first opening is already number 1 when
  // findInstallVideo asks.
  ++tqAboutOpenCount();
  CTQKernel& kernel = tqKernel();
  SetWindowText(aboutMessage(49));
  saveButton.SetWindowText(aboutMessage(87));
  cancelButton.SetWindowText(aboutMessage(4));
  const CString version = kernel.getVersion();
  titleText.SetWindowText(text(91) + " " + version + ", " + text(50));

  // The product.
  HTREEITEM product = add(text(91) + " " + version);
  add(text(51) + text(50), product);
  CString build;
  CTQModuleApp* app = tqGetApp();
  if (app) fileVersionText(moduleFile(app->m_hModule), build);
  add(text(52) + version + " (Build: " + build + " " + __DATE__ + ")", product);
  add(text(90) + kernel.cfgFile, product);
  add(text(53) + kernel.standardName, product);
  CString number;
  number.Format("%d", kernel.dwgMark);
  add(text(54) + number, product);
  number.Format("%.2f", kernel.getScale());
  add(text(55) + number, product);
  add(text(57) + hostVariable("dimstyle"), product);

  // The folders.
  HTREEITEM folders = add(text(64));
  add(text(67) + kernel.homeDir, folders);
  add(text(68) + kernel.localDir, folders);
  add(text(70) + kernel.tempDir, folders);

  // The configuration held in the drawing, then the configuration file.
  CTQLinesXData copy;
  int created = 0;
  if (copy.openForDrawing(created)) {
    HTREEITEM drawing = add(text(72));
    HTREEITEM section = nullptr;
    for (int i = 0; i < copy.lines.GetSize(); ++i) {
      const CString& line = copy.lines[i];
      // Unlike the configuration file, the drawing's copy is shown with its blank and comment
      // lines. A leading "$" is dropped, so "$a=1" appears as "a=1".
      if (!line.IsEmpty() && line[0] == '[') section = add(line, drawing);
      else add(!line.IsEmpty() && line[0] == '$' ? line.Mid(1) : line, section ? section : drawing);
    }
  }
  addConfigFileLines(add(text(73)));

  // The services named in the module INI: present or missing.
  HTREEITEM services = add(text(74));
  CStringList names;
  kernel.getProfileList("General", "Services", &names, kernel.iniFile);
  for (POSITION pos = names.GetHeadPosition(); pos;) {
    const CString& name = names.GetNext(pos);
    add(name + ": " + text(tqFindService(name) ? 75 : 76), services);
  }

  // The CAD host.
  CString hostName, hostFile, versionVariable;
  // The LT host uses the plain keys, the full host those ending in ".Acad". The same choice
  // applies to the name shown and to the file looked up below.
  kernel.getProfileString("General", kernel.ltHost ? "CadName" : "CadName.Acad", hostName, kernel.iniFile);
  kernel.getProfileString("General", kernel.ltHost ? "CadFileName" : "CadFileName.Acad", hostFile, kernel.iniFile);
  kernel.getProfileString("General", "CadVersionVar", versionVariable, kernel.iniFile);
  HTREEITEM host = add(hostName);
  add(text(52) + hostVariable(versionVariable) + " (Build: " + hostVariable("_vernum") + ")", host);

  // The components: the host's program, the database explorer and its libraries, the loaded
  // modules and the system files.
  HTREEITEM components = add(text(82));
  HTREEITEM installed = add(text(83), components);
  CString located;
  if (!hostFile.IsEmpty() && kernel.findFile(hostFile, located)) {
    CString fileVersion;
    if (!fileVersionText(located, fileVersion)) fileVersion = text(56);
    add(hostFile + " " + fileVersion, installed);
  }
  CString explorer;
  if (!kernel.getProfileString("General", "DatabaseExplorer", explorer, kernel.iniFile) || explorer.IsEmpty())
    explorer = "rundholm.exe";
  CString server;
  if (kernel.getRegStringAbs(HKEY_CLASSES_ROOT, CString("CLSID\\") + kRundholmClassId + "\\LocalServer32", "", server)) {
    CString fileVersion;
    if (!fileVersionText(server, fileVersion)) fileVersion = text(56);
    add(explorer + " " + fileVersion, installed);
    const int slash = server.ReverseFind('\\');
    // The folder of the registered server goes under the folders node made earlier, and its
    // libraries are looked up beside it. A server path without a backslash gives neither.
    if (slash >= 0) {
      const CString folder = server.Left(slash);
      add(text(84) + folder, folders);
      // The blank at the end of each name separates it from the version in the row; it is trimmed
      // off for the file path.
      for (const char* library : {"xavcbf.dll ", "xavcomm.dll ", "xavlisp.dll ", "xavmagic.dll ", "xavmess.dll "}) {
        CString libraryVersion;
        CString name(library);
        fileVersionText(folder + "\\" + trimmed(name), libraryVersion);
        add(name + libraryVersion, installed);
      }
    }
  }
  const CString modulePath = app ? moduleFile(app->m_hModule) : CString();
  // The node is titled with this module's own extension in capitals, so a path ending in ".arx"
  // gives "ARX". Without a dot the whole path is used.
  const int dot = modulePath.ReverseFind('.');
  CString extension = dot < 0 ? modulePath : modulePath.Mid(dot + 1);
  extension.MakeUpper();
  HTREEITEM loaded = add(extension, components);
  CTQResbufList applications(acedArxLoaded());
  for (resbuf* rb = applications.getList(); rb; rb = rb->rbnext) {
    if (rb->restype != RTSTR || !rb->resval.rstring) continue;
    const CString entry(rb->resval.rstring);
    CString fileVersion;
    fileVersionText(entry, fileVersion);
    add(fileNameOf(entry) + " " + fileVersion, loaded);
  }
  addSystemFiles(components);

  // The operating system.
  HTREEITEM system = add(text(85));
  OSVERSIONINFO os{};
  // GetVersionEx refuses a structure whose size field isn't set, and the row would then show
  // message 56.
  os.dwOSVersionInfoSize = sizeof os;
  CString osText = text(56);
  if (GetVersionEx(&os)) {
    CString platform = "Windows";
    DWORD buildNumber = os.dwBuildNumber;
    if (os.dwPlatformId == 1) {
      platform = os.dwMajorVersion > 4 || (os.dwMajorVersion == 4 && os.dwMinorVersion > 0) ? "Windows 98" : "Windows 95";
      // On platform 1 the high word of the build number repeats the version, so only the low word
      // is the build.
      buildNumber = LOWORD(os.dwBuildNumber);
    } else if (os.dwPlatformId == 2) {
      platform = "Windows NT";
    }
    osText.Format("%s %d.%d (Build: %d %s)", platform.GetString(), int(os.dwMajorVersion), int(os.dwMinorVersion),
                  int(buildNumber), os.szCSDVersion);
  }
  add(text(52) + osText, system);
  char windows[260] = "";
  add(text(86) + (GetWindowsDirectory(windows, sizeof windows) ? CString(windows) : text(56)), system);
  return TRUE;
}

BOOL CTQAboutDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_TQ_ABOUTSAVE && HIWORD(wParam) == BN_CLICKED) {
    onSave();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// Answering TRUE marks the help request as handled, so F1 does nothing in this dialog.
BOOL CTQAboutDlg::OnHelpInfo(HELPINFO*) { return TRUE; }

int CTQAboutDlg::findInstallVideo(CString& path) {
  // Only openings 3, 6, 9 and so on can show the video. path is set only when the file exists.
  if (tqAboutOpenCount() % 3 != 0) return 0;
  char disk[260] = "";
  GetProfileString("Xav", "InstallDisk", "", disk, sizeof disk);
  if (!disk[0]) return 0;
  const CString file = CString(disk) + "\\setup.dat";
  if (!win::fileExists(win::nativePath(file.GetString()))) return 0;
  path = file;
  return 1;
}

// Watches for the window being shaken sideways in one drag. Dragging from x 100 to 130 sets the
// direction to the right; moving back to 128 is 28 from the start, so a second swing is counted
// and 128 becomes the new turning point. Five swings, that is four turns, are needed.
LRESULT CTQAboutDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ENTERSIZEMOVE:
      // Zero stands for "not recorded yet"; the first move of the drag fills in both positions.
      turnX = lastX = direction = 0;
      gestureValid = 1;
      swingCount = 1;
      break;
    case WM_MOVING: {
      POINT cursor{};
      GetCursorPos(&cursor);
      const int x = cursor.x;
      if (turnX == 0) turnX = x;
      if (lastX == 0) lastX = x;
      // A purely vertical move changes nothing, and neither does the first move, which has just
      // set lastX.
      if (x == lastX) break;
      if (direction == 0) direction = x > lastX ? 1 : -1;
      if (x > lastX && direction == -1) {   // turning back to the right
        if (turnX - x > 20) {
          ++swingCount;
          direction = 1;
          turnX = x;
        } else {
          // One swing of 20 pixels or less spoils the gesture until the next drag begins.
          gestureValid = 0;
        }
      } else if (x < lastX && direction == 1) {   // turning back to the left
        if (x - turnX > 20) {
          ++swingCount;
          direction = -1;
          turnX = x;
        } else {
          gestureValid = 0;
        }
      }
      lastX = x;
      break;
    }
    case WM_EXITSIZEMOVE: {
      CString path;
      // The tests run from left to right, so the disk is searched and the video opened only after
      // a complete gesture. The tree is hidden only once the video has opened.
      if (gestureValid && swingCount >= 5 && findInstallVideo(path) && video.openAndRefresh(path) == 1) {
        tree.ShowWindow(SW_HIDE);
        video.ShowWindow(SW_SHOW);
        video.start();
      }
      break;
    }
    default: break;
  }
  // Every message still reaches the base class, so the window moves as usual during the gesture.
  return CDialog::WindowProc(msg, wParam, lParam);
}

void CTQAboutDlg::saveItems(HTREEITEM item, CString& out, int depth) {
  // Siblings are walked by the loop and children by recursion, so each item is followed by its
  // whole branch, as in the tree. Depth 2 indents by four blanks.
  for (; item; item = tree.GetNextSiblingItem(item)) {
    out += CString(std::string(static_cast<size_t>(2 * depth), ' ').c_str()) + tree.GetItemText(item) + "\r\n";
    if (HTREEITEM child = tree.GetChildItem(item)) saveItems(child, out, depth + 1);
  }
}

void CTQAboutDlg::onSave() {
  CFileDialog dialog(FALSE, "txt", nullptr, OFN_OVERWRITEPROMPT, aboutMessage(89));
  if (dialog.DoModal() != IDOK) return;
  // The first top node is enough, since saveItems goes on through its siblings. An empty tree
  // writes no file.
  HTREEITEM first = tree.GetRootItem();
  if (!first) return;
  CString out;
  saveItems(first, out, 0);
  // Written whole or not at all: a failure keeps the old file and says why.
  const std::string path = win::nativePath(dialog.GetPathName().GetString());
  if (!win::writeFileAtomic(path, out.GetString()))
    cad::noteFailedSave("\nCannot save \"" + path + "\": " + std::strerror(errno) + ".");
}

void tqRunAboutDialog() {
  // Stands before the dialog so that its template is looked up among the core's resources, and is
  // destroyed after it.
  CTQResourceOverride resources;
  CTQAboutDlg dialog;
  dialog.DoModal();
}

// Ends with acedRetVoid so that no value is printed after the command.
void cmdAbout() {
  tqRunAboutDialog();
  acedRetVoid();
}
