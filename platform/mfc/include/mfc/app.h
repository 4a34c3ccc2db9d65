// CWinApp: the application object of a program built on the MFC subset (its name titles the
// message boxes), the message pre-translation every input event goes through, AfxMessageBox,
// and the start of such a program from main().
#pragma once

#include <string>

#include "mfc/cstring.h"
#include "mfc/resources.h"
#include "mfc/wnd.h"

class TQMFC CWinApp {
public:
  // The newest application object is the current one (AfxGetApp).
  explicit CWinApp(LPCTSTR appName = nullptr);
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  LPCTSTR m_pszAppName = nullptr;   // title of message boxes
  LPCTSTR m_pszExeName = nullptr;   // program file name without folder and extension
  LPTSTR m_lpCmdLine = nullptr;     // command line after the program name
  HINSTANCE m_hInstance = nullptr;
  CWnd* m_pMainWnd = nullptr;

  // Sets the application name (kept by the object; m_pszAppName points to it).
  void SetAppName(LPCTSTR name);
  // Sets the program's name without folder and extension (kept by the object).
  void SetExeName(LPCTSTR name);
  // Sets the command line after the program name (kept by the object).
  void SetCommandLine(LPCTSTR commandLine);

  virtual BOOL InitInstance();
  virtual int ExitInstance();
  // Every input event passes here first. The default offers it to the target window and its
  // parents (their PreTranslateMessage) and answers TRUE when one of them handled it.
  virtual BOOL PreTranslateMessage(MSG* msg);

  HICON LoadIcon(UINT id) const;

  // The application's profile: the INI file m_pszProfileName (default: the program's name with
  // ".ini", in the Windows folder).
  LPCTSTR m_pszProfileName = nullptr;
  UINT GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue);
  BOOL WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value);
  CString GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue = nullptr);
  BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value);
  // The profile the four above read and write: m_pszProfileName, else the program's name with
  // ".ini" (in the Windows folder, see win::profilePath).
  LPCTSTR profileFile();

private:
  std::string m_appName;
  std::string m_exeName;
  std::string m_commandLine;
  std::string m_profileName;
};

TQMFC CWinApp* AfxGetApp();
TQMFC CWnd* AfxGetMainWnd();
// A message box titled with the application's name.
TQMFC int AfxMessageBox(LPCTSTR text, UINT type = MB_OK);

namespace mfc {

// Runs a program's application object as the platform's start-up does: the command line is the
// program's arguments joined by blanks, exactly as given; the resource handle is the program's
// module. InitInstance runs (a dialog program shows its window there), then ExitInstance, whose
// result is the program's exit code.
TQMFC int runApp(CWinApp& app, int argc, char** argv);

}  // namespace mfc
