// Stub (being built): every function records "stub: Name" and answers its failure value.
#include "win/shell.h"
#include "win/recorder.h"

namespace win {

int messageBox(std::string_view text, std::string_view caption, UINT type) {
  win::recordStub("messageBox");
  return 0;
}

int answerId(std::string_view answer) {
  win::recordStub("answerId");
  return 0;
}

std::string answerName(int id) {
  win::recordStub("answerName");
  return {};
}

}  // namespace win

int MessageBox(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  win::recordStub("MessageBox");
  return 0;
}

BOOL MessageBeep(UINT uType) {
  win::recordStub("MessageBeep");
  return FALSE;
}

BOOL Beep(DWORD dwFreq, DWORD dwDuration) {
  win::recordStub("Beep");
  return FALSE;
}

HWND HtmlHelp(HWND hwndCaller, LPCSTR pszFile, UINT uCommand, DWORD_PTR dwData) {
  win::recordStub("HtmlHelp");
  return {};
}

BOOL WinHelp(HWND hWndMain, LPCSTR lpszHelp, UINT uCommand, ULONG_PTR dwData) {
  win::recordStub("WinHelp");
  return FALSE;
}

namespace win {

std::vector<std::string> splitCommandLine(std::string_view commandLine) {
  win::recordStub("splitCommandLine");
  return {};
}

std::string joinCommandLine(const std::vector<std::string>& arguments) {
  win::recordStub("joinCommandLine");
  return {};
}

std::optional<std::string> findProgram(std::string_view program) {
  win::recordStub("findProgram");
  return std::nullopt;
}

ProcessResult startProcess(const std::vector<std::string>& arguments, std::string_view folder) {
  win::recordStub("startProcess");
  return {};
}

int waitProcess(int pid) {
  win::recordStub("waitProcess");
  return 0;
}

int runProcess(const std::vector<std::string>& arguments, std::string_view folder) {
  win::recordStub("runProcess");
  return 0;
}

}  // namespace win

HINSTANCE ShellExecute(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR lpDirectory, INT nShowCmd) {
  win::recordStub("ShellExecute");
  return {};
}

UINT WinExec(LPCSTR lpCmdLine, UINT uCmdShow) {
  win::recordStub("WinExec");
  return 0;
}

BOOL CreateProcess(LPCSTR lpApplicationName, LPSTR lpCommandLine, LPSECURITY_ATTRIBUTES lpProcessAttributes, LPSECURITY_ATTRIBUTES lpThreadAttributes, BOOL bInheritHandles, DWORD dwCreationFlags, LPVOID lpEnvironment, LPCSTR lpCurrentDirectory, LPSTARTUPINFO lpStartupInfo, LPPROCESS_INFORMATION lpProcessInformation) {
  win::recordStub("CreateProcess");
  return FALSE;
}

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
  win::recordStub("WaitForSingleObject");
  return 0;
}

BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode) {
  win::recordStub("GetExitCodeProcess");
  return FALSE;
}

HANDLE OpenProcess(DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwProcessId) {
  win::recordStub("OpenProcess");
  return {};
}

BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode) {
  win::recordStub("TerminateProcess");
  return FALSE;
}

DWORD GetCurrentProcessId() {
  win::recordStub("GetCurrentProcessId");
  return 0;
}

HANDLE GetCurrentProcess() {
  win::recordStub("GetCurrentProcess");
  return {};
}

LPCSTR GetCommandLine() {
  win::recordStub("GetCommandLine");
  return {};
}

void ExitProcess(UINT uExitCode) {
  win::recordStub("ExitProcess");
}
