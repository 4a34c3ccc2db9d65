// Stub (being built): every function records "stub: Name" and answers its failure value.
#include "win/version.h"
#include "win/recorder.h"

namespace win {

FileVersion projectVersion() {
  win::recordStub("projectVersion");
  return {};
}

std::optional<FileVersion> fileVersion(std::string_view path) {
  win::recordStub("fileVersion");
  return std::nullopt;
}

}  // namespace win

DWORD GetFileVersionInfoSize(LPCSTR lptstrFilename, LPDWORD lpdwHandle) {
  win::recordStub("GetFileVersionInfoSize");
  return 0;
}

BOOL GetFileVersionInfo(LPCSTR lptstrFilename, DWORD dwHandle, DWORD dwLen, LPVOID lpData) {
  win::recordStub("GetFileVersionInfo");
  return FALSE;
}

BOOL VerQueryValue(LPCVOID pBlock, LPCSTR lpSubBlock, LPVOID* lplpBuffer, PUINT puLen) {
  win::recordStub("VerQueryValue");
  return FALSE;
}

BOOL GetVersionEx(LPOSVERSIONINFO lpVersionInformation) {
  win::recordStub("GetVersionEx");
  return FALSE;
}
