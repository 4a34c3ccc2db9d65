// DiagnosticsApp: the application object of sysprobe (its name titles every message box), the
// program's paths and platform flags, the accelerators applied to every message, and the
// command line (the stay-on-top word or the path of a saved report).
#pragma once

#include "mfc/app.h"

struct DiagnosticsCommandLine {
  bool stayOnTop = false;
  CString savedReportPath;   // empty: a live report
};

// "OnTop" in any letter case sets the flag; any other non-empty line is the saved-report path,
// taken as it is except that one pair of surrounding double quotes is removed.
DiagnosticsCommandLine parseCommandLine(const char* commandLine);

class DiagnosticsApp : public CWinApp {
public:
  DiagnosticsApp();

  CString m_programPath;          // the running program file
  CString m_programFolder;        // without a trailing backslash
  CString m_knowledgeBaseFolder;
  HACCEL m_accelerators = nullptr;
  bool m_isNT = false;
  bool m_isNT5 = false;
  int m_exitCode = 0;             // 1 when the saved report could not be read or an Export or Send failed

  // Names, paths, flags and accelerators (the first two steps of the start).
  void initialize();
  // The start: initialize, then the main window runs modally; the program ends with it.
  BOOL InitInstance() override;
  int ExitInstance() override { return m_exitCode; }
  BOOL PreTranslateMessage(MSG* msg) override;
};

// The process's application object (null before one exists).
DiagnosticsApp* diagnosticsApp();
