// Stub (being built): every function records "stub: Name" and answers its failure value.
#include "win/paths.h"
#include "win/recorder.h"

namespace win {

std::string nativePath(std::string_view windowsPath) {
  win::recordStub("nativePath");
  return {};
}

std::string windowsPath(std::string_view nativePath) {
  win::recordStub("windowsPath");
  return {};
}

std::string currentDirectory() {
  win::recordStub("currentDirectory");
  return {};
}

bool setCurrentDirectory(std::string_view windowsPath) {
  win::recordStub("setCurrentDirectory");
  return false;
}

std::string fileNameOf(std::string_view path) {
  win::recordStub("fileNameOf");
  return {};
}

std::string folderOf(std::string_view path) {
  win::recordStub("folderOf");
  return {};
}

std::string joinPath(std::string_view folder, std::string_view name) {
  win::recordStub("joinPath");
  return {};
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  win::recordStub("equalsNoCase");
  return false;
}

int compareNoCase(std::string_view a, std::string_view b) {
  win::recordStub("compareNoCase");
  return 0;
}

bool wildcardMatch(std::string_view pattern, std::string_view name) {
  win::recordStub("wildcardMatch");
  return false;
}

}  // namespace win

DWORD GetFullPathName(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR* lpFilePart) {
  win::recordStub("GetFullPathName");
  return 0;
}

DWORD GetShortPathName(LPCSTR lpszLongPath, LPSTR lpszShortPath, DWORD cchBuffer) {
  win::recordStub("GetShortPathName");
  return 0;
}

DWORD GetLongPathName(LPCSTR lpszShortPath, LPSTR lpszLongPath, DWORD cchBuffer) {
  win::recordStub("GetLongPathName");
  return 0;
}

DWORD GetCurrentDirectory(DWORD nBufferLength, LPSTR lpBuffer) {
  win::recordStub("GetCurrentDirectory");
  return 0;
}

BOOL SetCurrentDirectory(LPCSTR lpPathName) {
  win::recordStub("SetCurrentDirectory");
  return FALSE;
}
