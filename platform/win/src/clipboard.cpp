// Stub (being built): every function records "stub: Name" and answers its failure value.
#include "win/clipboard.h"
#include "win/recorder.h"

HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes) {
  win::recordStub("GlobalAlloc");
  return {};
}

LPVOID GlobalLock(HGLOBAL hMem) {
  win::recordStub("GlobalLock");
  return {};
}

BOOL GlobalUnlock(HGLOBAL hMem) {
  win::recordStub("GlobalUnlock");
  return FALSE;
}

SIZE_T GlobalSize(HGLOBAL hMem) {
  win::recordStub("GlobalSize");
  return 0;
}

HGLOBAL GlobalFree(HGLOBAL hMem) {
  win::recordStub("GlobalFree");
  return {};
}

BOOL OpenClipboard(HWND hWndNewOwner) {
  win::recordStub("OpenClipboard");
  return FALSE;
}

BOOL CloseClipboard() {
  win::recordStub("CloseClipboard");
  return FALSE;
}

BOOL EmptyClipboard() {
  win::recordStub("EmptyClipboard");
  return FALSE;
}

HANDLE SetClipboardData(UINT uFormat, HANDLE hMem) {
  win::recordStub("SetClipboardData");
  return {};
}

HANDLE GetClipboardData(UINT uFormat) {
  win::recordStub("GetClipboardData");
  return {};
}

BOOL IsClipboardFormatAvailable(UINT format) {
  win::recordStub("IsClipboardFormatAvailable");
  return FALSE;
}

UINT RegisterClipboardFormat(LPCSTR lpszFormat) {
  win::recordStub("RegisterClipboardFormat");
  return 0;
}

namespace win {

void setClipboardText(std::string_view text) {
  win::recordStub("setClipboardText");
}

std::optional<std::string> clipboardText() {
  win::recordStub("clipboardText");
  return std::nullopt;
}

void setClipboardData(UINT format, std::string_view bytes) {
  win::recordStub("setClipboardData");
}

std::optional<std::string> clipboardData(UINT format) {
  win::recordStub("clipboardData");
  return std::nullopt;
}

void clearClipboard() {
  win::recordStub("clearClipboard");
}

}  // namespace win
