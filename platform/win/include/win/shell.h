// What the user sees and what the program starts: message boxes (answered from the answer queue,
// else their default button), beeps, help calls (HtmlHelp, WinHelp), ShellExecute (documents and
// URLs recorded, our programs started), WinExec/CreateProcess (real processes started with
// argument vectors via posix_spawn, never a shell), waits and exit codes. All recorded.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win/recorder.h"
#include "win/types.h"

// --- Message boxes and beeps --------------------------------------------------------------------
#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_ABORTRETRYIGNORE 0x00000002u
#define MB_YESNOCANCEL 0x00000003u
#define MB_YESNO 0x00000004u
#define MB_RETRYCANCEL 0x00000005u
#define MB_TYPEMASK 0x0000000Fu
#define MB_ICONHAND 0x00000010u
#define MB_ICONERROR 0x00000010u
#define MB_ICONSTOP 0x00000010u
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONEXCLAMATION 0x00000030u
#define MB_ICONWARNING 0x00000030u
#define MB_ICONASTERISK 0x00000040u
#define MB_ICONINFORMATION 0x00000040u
#define MB_ICONMASK 0x000000F0u
#define MB_DEFBUTTON1 0x00000000u
#define MB_DEFBUTTON2 0x00000100u
#define MB_DEFBUTTON3 0x00000200u
#define MB_DEFMASK 0x00000F00u
#define MB_APPLMODAL 0x00000000u
#define MB_SYSTEMMODAL 0x00001000u
#define MB_TASKMODAL 0x00002000u
#define MB_SETFOREGROUND 0x00010000u
#define MB_TOPMOST 0x00040000u

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

namespace win {

// The message box of every stand-in (MessageBox, AfxMessageBox, MsgBox build on it). Records
// kind "messagebox" with caption, text, buttons ("OK", "YesNo"...), icon and answer. The answer is
// the next queued text ("Yes", "No", "OK", "Cancel", "Retry", "Abort", "Ignore", without case);
// with none queued, or one that names no button of the box, the default button answers.
TQWIN int messageBox(std::string_view text, std::string_view caption, UINT type);
// The one printed form of a message box in every program's terminal output: the recorded event
// in brackets, [messagebox caption="..." text="..." buttons="OK" icon="Error" default="OK"
// answer="OK" from="default"]. Other events shown to the user print the same way.
TQWIN std::string shownLine(const Event& event);
// A message box's text with, when the box had more than OK, the button that answered on a line
// after it: "text\n(answered No)".
TQWIN std::string answeredText(const Event& box);
// What a person reads of such an event at a terminal, where the records themselves are no help: a
// message box as its caption in brackets and its text (with the button that answered, when it had
// more than OK), a progress meter as nothing (""), any other event as its shownLine. Transcripts
// keep the records.
TQWIN std::string terminalLine(const Event& event);
// The question a terminal asks for a message box that has no queued answer:
// "[caption] text\nanswer (YesNo)? ".
TQWIN std::string messageBoxQuestion(const Event& question);
// Answer names and ids: "Yes" <-> IDYES ...; 0 / "" when unknown.
TQWIN int answerId(std::string_view answer);
TQWIN std::string answerName(int id);

}  // namespace win

TQWIN int MessageBox(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);
inline int MessageBoxA(HWND h, LPCSTR t, LPCSTR c, UINT u) { return MessageBox(h, t, c, u); }
TQWIN BOOL MessageBeep(UINT uType);   // recorded as kind "beep"
TQWIN BOOL Beep(DWORD dwFreq, DWORD dwDuration);

// --- Help ---------------------------------------------------------------------------------------
#define HH_DISPLAY_TOPIC 0x0000
#define HH_HELP_FINDER 0x0000
#define HH_DISPLAY_TOC 0x0001
#define HH_DISPLAY_INDEX 0x0002
#define HH_DISPLAY_SEARCH 0x0003
#define HH_HELP_CONTEXT 0x000F
#define HH_CLOSE_ALL 0x0012

struct HH_FTS_QUERY {
  int cbStruct;
  BOOL fUniCodeStrings;
  LPCSTR pszSearchQuery;
  LONG iProximity;
  BOOL fStemmedSearch;
  BOOL fTitleOnly;
  BOOL fExecute;
  LPCSTR pszWindow;
};

#define HELP_CONTEXT 0x0001L
#define HELP_QUIT 0x0002L
#define HELP_INDEX 0x0003L
#define HELP_CONTENTS 0x0003L
#define HELP_HELPONHELP 0x0004L
#define HELP_KEY 0x0101L
#define HELP_FINDER 0x000BL
#define HELP_FORCEFILE 0x0009L

// Recorded as kind "help" with fields api, file, command and data (a topic text for
// HH_DISPLAY_TOPIC, the query for HH_DISPLAY_SEARCH, a number otherwise). Answers a help window
// handle (non-null), null for HH_CLOSE_ALL.
TQWIN HWND HtmlHelp(HWND hwndCaller, LPCSTR pszFile, UINT uCommand, DWORD_PTR dwData);
inline HWND HtmlHelpA(HWND h, LPCSTR f, UINT c, DWORD_PTR d) { return HtmlHelp(h, f, c, d); }
TQWIN BOOL WinHelp(HWND hWndMain, LPCSTR lpszHelp, UINT uCommand, ULONG_PTR dwData);
inline BOOL WinHelpA(HWND h, LPCSTR f, UINT c, ULONG_PTR d) { return WinHelp(h, f, c, d); }

// --- Shell and processes ------------------------------------------------------------------------
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_NOASSOC 31

#define WAIT_OBJECT_0 0x00000000u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu
#define STILL_ACTIVE 259

#define PROCESS_TERMINATE 0x0001
#define PROCESS_QUERY_INFORMATION 0x0400
#define SYNCHRONIZE 0x00100000u
#define PROCESS_ALL_ACCESS 0x001F0FFFu

#define CREATE_NEW_CONSOLE 0x00000010
#define CREATE_NO_WINDOW 0x08000000
#define NORMAL_PRIORITY_CLASS 0x00000020
#define STARTF_USESHOWWINDOW 0x00000001
#define STARTF_USESTDHANDLES 0x00000100

struct STARTUPINFO {
  DWORD cb;
  LPSTR lpReserved;
  LPSTR lpDesktop;
  LPSTR lpTitle;
  DWORD dwX, dwY, dwXSize, dwYSize, dwXCountChars, dwYCountChars, dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  LPBYTE lpReserved2;
  HANDLE hStdInput;    // with STARTF_USESTDHANDLES: file handles from CreateFile (or null)
  HANDLE hStdOutput;
  HANDLE hStdError;
};
typedef STARTUPINFO STARTUPINFOA;
typedef STARTUPINFO* LPSTARTUPINFO;
typedef STARTUPINFO* LPSTARTUPINFOA;

struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};
typedef PROCESS_INFORMATION* LPPROCESS_INFORMATION;

namespace win {

// Splits a command line by the Windows rules: blanks separate; "..." groups; 2n backslashes
// before a quote give n backslashes, 2n+1 give n and a literal quote; "" inside quotes gives a
// quote; other backslashes are literal. The first word (the program) takes no backslash escapes;
// inside its quotes "" is a quote of the name (a native path may hold one).
TQWIN std::vector<std::string> splitCommandLine(std::string_view commandLine);
// The inverse: quotes the arguments that need it so that splitCommandLine gives them back.
TQWIN std::string joinCommandLine(const std::vector<std::string>& arguments);
// Finds the native program for a Windows program name or path: as given, then without ".exe"/
// ".com"/".bat"; a bare name is searched in the program folder, <root>/bin, <root>/tools and the
// absolute folders of PATH, never in the current folder; a file there that others may change
// (othersMayChange) is passed over, and one named by its path is not found either. nullopt when not found; `refused` then says why the first
// program passed over was ("/r/bin/rotacalc is not run: \"/r/bin\" may be written by its group"),
// empty when there was none.
TQWIN std::optional<std::string> findProgram(std::string_view program, std::string* refused = nullptr);

struct ProcessResult {
  bool started = false;
  int pid = 0;
  DWORD error = 0;   // Windows error code when not started
};
// Starts a program with an argument vector (arguments[0] is the program as named) in a folder
// (Windows path; "" = current). Records kind "process". The child gets TORQVANE_ROOT.
TQWIN ProcessResult startProcess(const std::vector<std::string>& arguments, std::string_view folder = {});
// Waits for a process started above; answers its exit code (128+signal when killed), or -1.
TQWIN int waitProcess(int pid);
// The signal that ended a process CreateProcess or startProcess started (SIGTERM, ...), 0 while
// it runs or when it ended by itself (its exit code is then its own, even 143).
TQWIN int endSignalOf(HANDLE process);
// Runs a program to its end and answers its exit code (-1 when it could not start).
TQWIN int runProcess(const std::vector<std::string>& arguments, std::string_view folder = {});

}  // namespace win

// Records kind "shell" (verb, file, parameters, directory, show). A document or URL is not
// opened; a program of ours (findProgram) is started. The verb "explore" opens a folder (held
// while the record is made) and never starts anything: a name that is no folder then answers
// SE_ERR_FNF (SE_ERR_PNF when nothing is there). Answers a value > 32 on success, SE_ERR_FNF for
// a file that does not exist.
TQWIN HINSTANCE ShellExecute(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                             LPCSTR lpDirectory, INT nShowCmd);
inline HINSTANCE ShellExecuteA(HWND h, LPCSTR o, LPCSTR f, LPCSTR p, LPCSTR d, INT s) {
  return ShellExecute(h, o, f, p, d, s);
}
// Starts the program of a command line; > 31 on success, else ERROR_FILE_NOT_FOUND (2),
// ERROR_PATH_NOT_FOUND (3) or ERROR_BAD_FORMAT (11).
TQWIN UINT WinExec(LPCSTR lpCmdLine, UINT uCmdShow);
TQWIN BOOL CreateProcess(LPCSTR lpApplicationName, LPSTR lpCommandLine,
                         LPSECURITY_ATTRIBUTES lpProcessAttributes, LPSECURITY_ATTRIBUTES lpThreadAttributes,
                         BOOL bInheritHandles, DWORD dwCreationFlags, LPVOID lpEnvironment,
                         LPCSTR lpCurrentDirectory, LPSTARTUPINFO lpStartupInfo,
                         LPPROCESS_INFORMATION lpProcessInformation);
inline BOOL CreateProcessA(LPCSTR a, LPSTR c, LPSECURITY_ATTRIBUTES p, LPSECURITY_ATTRIBUTES t, BOOL i, DWORD f,
                           LPVOID e, LPCSTR d, LPSTARTUPINFO s, LPPROCESS_INFORMATION pi) {
  return CreateProcess(a, c, p, t, i, f, e, d, s, pi);
}
// Waits on a process handle (other handles are always signalled).
TQWIN DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
TQWIN BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode);
TQWIN HANDLE OpenProcess(DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwProcessId);
TQWIN BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode);
TQWIN DWORD GetCurrentProcessId();
TQWIN HANDLE GetCurrentProcess();
// The program's own command line (Windows form, program first) as set at start-up.
TQWIN LPCSTR GetCommandLine();
inline LPCSTR GetCommandLineA() { return GetCommandLine(); }
TQWIN void ExitProcess(UINT uExitCode);
