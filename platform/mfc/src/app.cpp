// CWinApp, AfxGetApp/AfxMessageBox and the start of a program (runApp).
#include "mfc/app.h"

#include <vector>

#include "mfc/uiscript.h"
#include "win/modules.h"
#include "win/paths.h"
#include "win/profile.h"
#include "win/root.h"

namespace {
// Application objects alive in the process, newest last (one per program or loaded module);
// modules may go away in any order.
std::vector<CWinApp*>& liveApps() {
  // Heap-allocated and not deleted, so the list still exists when global CWinApp objects run their
  // destructors at exit. Building it on first use also makes it ready for a global application
  // object, whatever the order of static initialisation.
  static auto* apps = new std::vector<CWinApp*>;
  return *apps;
}
}

// A null name leaves the application unnamed here; runApp then falls back to the program's file
// name.
CWinApp::CWinApp(LPCTSTR appName) {
  if (appName) SetAppName(appName);
  liveApps().push_back(this);
}

// Removes by value, not from the end, so objects can go in any order and AfxGetApp answers the
// newest one left.
CWinApp::~CWinApp() { std::erase(liveApps(), this); }

void CWinApp::SetAppName(LPCTSTR name) {
  // The public pointer aims into the string member, so the two must change together; a pointer
  // kept from before the call may dangle.
  m_appName = name ? name : "";
  m_pszAppName = m_appName.c_str();
}

void CWinApp::SetExeName(LPCTSTR name) {
  m_exeName = name ? name : "";
  m_pszExeName = m_exeName.c_str();
}

void CWinApp::SetCommandLine(LPCTSTR commandLine) {
  m_commandLine = commandLine ? commandLine : "";
  m_lpCmdLine = m_commandLine.data();
}

BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return 0; }

BOOL CWinApp::PreTranslateMessage(MSG* msg) {
  // Offers the message to the target window first, then to each ancestor in turn; the first one to
  // answer TRUE ends the walk.
  for (CWnd* w = CWnd::FromHandle(msg->hwnd); w; w = w->GetParent())
    if (w->PreTranslateMessage(msg)) return TRUE;
  return FALSE;
}

HICON CWinApp::LoadIcon(UINT id) const {
  const mfc::ResourceSet* set = mfc::currentResources();
  if (!set || !set->hasIcon(static_cast<int>(id))) return nullptr;
  // The handle is just a number made from the id, with no image behind it: id 128 gives
  // 0x7F000080.
  return reinterpret_cast<HICON>(static_cast<uintptr_t>(0x7F000000u + id));
}

LPCTSTR CWinApp::profileFile() {
  // An explicitly set profile name wins. Otherwise the name is derived once and kept: "tool.exe"
  // and "tool" both give "tool.ini", and a later SetExeName no longer changes it.
  if (m_pszProfileName) return m_pszProfileName;
  if (m_profileName.empty()) {
    std::string exe = m_pszExeName ? m_pszExeName : win::fileNameOf(win::programPath());
    size_t dot = exe.rfind('.');
    m_profileName = (dot == std::string::npos ? exe : exe.substr(0, dot)) + ".ini";
  }
  return m_profileName.c_str();
}

UINT CWinApp::GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue) {
  return GetPrivateProfileInt(section, entry, defaultValue, profileFile());
}

BOOL CWinApp::WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value) {
  CString text;
  text.Format("%d", value);
  return WritePrivateProfileString(section, entry, text, profileFile());
}

CString CWinApp::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue) {
  CString value;
  // Values are read into a fixed buffer of 4096 characters, terminator included; the returned
  // count then sets the string's length.
  DWORD n = GetPrivateProfileString(section, entry, defaultValue ? defaultValue : "", value.GetBuffer(4096), 4096,
                                    profileFile());
  value.ReleaseBuffer(static_cast<int>(n));
  return value;
}

BOOL CWinApp::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value) {
  return WritePrivateProfileString(section, entry, value, profileFile());
}

CWinApp* AfxGetApp() { return liveApps().empty() ? nullptr : liveApps().back(); }

CWnd* AfxGetMainWnd() {
  CWinApp* app = AfxGetApp();
  return app ? app->m_pMainWnd : nullptr;
}

int AfxMessageBox(LPCTSTR text, UINT type) {
  CWinApp* app = AfxGetApp();
  return win::messageBox(text ? text : "", app && app->m_pszAppName ? app->m_pszAppName : "", type);
}

namespace mfc {

int runApp(CWinApp& app, int argc, char** argv) {
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  app.SetCommandLine(commandLine.c_str());
  app.m_hInstance = GetModuleHandle(nullptr);
  std::string exe = win::fileNameOf(win::programPath());
  size_t dot = exe.rfind('.');
  app.SetExeName((dot == std::string::npos ? exe : exe.substr(0, dot)).c_str());
  // A name given to the constructor is kept. This has to follow SetExeName, which supplies the
  // fallback.
  if (!app.m_pszAppName) app.SetAppName(app.m_pszExeName);
  if (!AfxGetResourceHandle()) AfxSetResourceHandle(app.m_hInstance);
  app.InitInstance();
  int code = app.ExitInstance();
  // A nonzero code from ExitInstance is passed on as it is; a 0 becomes 1 when the scripted input
  // failed, so the caller of the program sees the failure.
  return code == 0 && uiInput().failed() ? 1 : code;
}

}  // namespace mfc
