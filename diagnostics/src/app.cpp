// DiagnosticsApp: start-up (names, paths, platform flags, accelerators), the command line and
// the main window's modal run.
#include "diagnostics/app.h"

#include "diagnostics/dialog.h"
#include "diagnostics/lookups.h"
#include "diagnostics/resources.h"
#include "win/files.h"
#include "win/modules.h"
#include "win/paths.h"
#include "win/root.h"
#include "win/version.h"

namespace {
DiagnosticsApp* g_app = nullptr;
}

DiagnosticsCommandLine parseCommandLine(const char* commandLine) {
  DiagnosticsCommandLine result;
  CString line(commandLine ? commandLine : "");
  if (line.CompareNoCase("OnTop") == 0) {
    result.stayOnTop = true;
  } else if (!line.IsEmpty()) {
    // A path given in quotes (a path with blanks) loses its one pair of quotes.
    if (line.GetLength() >= 2 && line[0] == '"' && line[line.GetLength() - 1] == '"')
      line = line.Mid(1, line.GetLength() - 2);
    result.savedReportPath = line;
  }
  return result;
}

DiagnosticsApp::DiagnosticsApp() { g_app = this; }

DiagnosticsApp* diagnosticsApp() { return g_app; }

void DiagnosticsApp::initialize() {
  SetAppName("Diagnostics");
  CString exe = m_pszExeName ? CString(m_pszExeName) : CString("sysprobe");
  char path[MAX_PATH * 4] = {};
  GetModuleFileName(GetModuleHandle(exe + ".exe"), path, sizeof path);
  m_programPath = path;
  int slash = m_programPath.ReverseFind('\\');
  m_programFolder = slash >= 0 ? m_programPath.Left(slash) : CString();
  m_knowledgeBaseFolder = win::fileExists(m_programFolder + "\\rundholm.exe") ? m_programFolder
                                                                                : knowledgeBaseFolder(m_programPath);
  // Without a registered knowledge-base program, the installation root's program folder (where
  // the programs and their RUNDHOLM.INI live) is the installation this program describes.
  if (m_knowledgeBaseFolder.IsEmpty()) m_knowledgeBaseFolder = win::windowsPath(win::rootPath("bin")).c_str();
  if (!mfc::resourcesOf(m_hInstance)) mfc::registerResources(m_hInstance, &diagnosticsResources());
  m_accelerators = LoadAccelerators(m_hInstance, IDR_ACCELERATORS);
  OSVERSIONINFO v{};
  v.dwOSVersionInfoSize = sizeof v;
  if (GetVersionEx(&v)) {
    m_isNT = v.dwPlatformId == VER_PLATFORM_WIN32_NT;
    m_isNT5 = m_isNT && v.dwMajorVersion > 4;
  }
}

BOOL DiagnosticsApp::InitInstance() {
  initialize();
  DiagnosticsDialog dialog(*this);
  DiagnosticsCommandLine commandLine = parseCommandLine(m_lpCmdLine);
  dialog.m_stayOnTop = commandLine.stayOnTop;
  dialog.m_savedReportPath = commandLine.savedReportPath;
  m_pMainWnd = &dialog;
  dialog.DoModal();
  m_pMainWnd = nullptr;
  m_exitCode = dialog.m_loadFailed || dialog.m_reportFailed ? 1 : 0;
  return FALSE;
}

BOOL DiagnosticsApp::PreTranslateMessage(MSG* msg) {
  if (m_accelerators && m_pMainWnd && m_pMainWnd->m_hWnd &&
      TranslateAccelerator(m_pMainWnd->m_hWnd, m_accelerators, msg))
    return TRUE;
  return CWinApp::PreTranslateMessage(msg);
}
