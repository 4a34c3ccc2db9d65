// Stub (being built): every function records "stub: Name" and answers its failure value.
#include "win/modules.h"
#include "win/recorder.h"

namespace win {

HMODULE registerModule(const std::string& nativeFile, void* dlHandle) {
  win::recordStub("registerModule");
  return {};
}

void unregisterModule(HMODULE module) {
  win::recordStub("unregisterModule");
}

HMODULE moduleFromAddress(const void* address) {
  win::recordStub("moduleFromAddress");
  return {};
}

void* moduleDlHandle(HMODULE module) {
  win::recordStub("moduleDlHandle");
  return {};
}

std::string moduleFile(HMODULE module) {
  win::recordStub("moduleFile");
  return {};
}

}  // namespace win

HMODULE LoadLibrary(LPCSTR lpLibFileName) {
  win::recordStub("LoadLibrary");
  return {};
}

HMODULE GetModuleHandle(LPCSTR lpModuleName) {
  win::recordStub("GetModuleHandle");
  return {};
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
  win::recordStub("GetProcAddress");
  return {};
}

BOOL FreeLibrary(HMODULE hLibModule) {
  win::recordStub("FreeLibrary");
  return FALSE;
}

DWORD GetModuleFileName(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
  win::recordStub("GetModuleFileName");
  return 0;
}
