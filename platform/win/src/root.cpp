// Stub (being built): every function records "stub: Name" and answers its failure value.
#include "win/root.h"
#include "win/recorder.h"

namespace win {

std::string root() {
  win::recordStub("root");
  return {};
}

void setRoot(const std::string& nativeDir) {
  win::recordStub("setRoot");
}

std::string rootPath(std::string_view relative) {
  win::recordStub("rootPath");
  return {};
}

bool ensureRootLayout() {
  win::recordStub("ensureRootLayout");
  return false;
}

std::string programPath() {
  win::recordStub("programPath");
  return {};
}

std::string programFolder() {
  win::recordStub("programFolder");
  return {};
}

}  // namespace win

DWORD GetTempPath(DWORD nBufferLength, LPSTR lpBuffer) {
  win::recordStub("GetTempPath");
  return 0;
}

UINT GetWindowsDirectory(LPSTR lpBuffer, UINT uSize) {
  win::recordStub("GetWindowsDirectory");
  return 0;
}

UINT GetSystemDirectory(LPSTR lpBuffer, UINT uSize) {
  win::recordStub("GetSystemDirectory");
  return 0;
}

DWORD GetEnvironmentVariable(LPCSTR lpName, LPSTR lpBuffer, DWORD nSize) {
  win::recordStub("GetEnvironmentVariable");
  return 0;
}

BOOL SetEnvironmentVariable(LPCSTR lpName, LPCSTR lpValue) {
  win::recordStub("SetEnvironmentVariable");
  return FALSE;
}

BOOL GetComputerName(LPSTR lpBuffer, LPDWORD nSize) {
  win::recordStub("GetComputerName");
  return FALSE;
}

BOOL GetUserName(LPSTR lpBuffer, LPDWORD pcbBuffer) {
  win::recordStub("GetUserName");
  return FALSE;
}
