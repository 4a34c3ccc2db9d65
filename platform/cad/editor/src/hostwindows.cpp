// The host's window handles. The main window takes WM_COPYDATA with id 1 (a text with its NUL)
// as input typed into the command line.
#include "cad/hostwindows.h"

#include <cstring>
#include <string>

#include "internal.h"
#include "win/windows.h"

namespace {

LRESULT mainWindowProcedure(HWND, UINT msg, WPARAM, LPARAM lParam) {
  if (msg != WM_COPYDATA) return 0;
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  if (!data || data->dwData != 1 || !data->lpData || data->cbData == 0) return FALSE;
  // The text up to its NUL, never past the length given.
  const char* text = static_cast<const char*>(data->lpData);
  size_t length = strnlen(text, data->cbData);
  cad::typeInput(std::string(text, length));
  return TRUE;
}

struct HostWindows {
  HWND main = win::createWindow(nullptr);
  HWND client = win::createWindow(main);
  HWND document = win::createWindow(client);
  HWND view = win::createWindow(document);
  HostWindows() { win::setWindowProcedure(main, mainWindowProcedure); }
};

const HostWindows& windows() {
  static const HostWindows w;
  return w;
}

}  // namespace

HWND adsw_acadMainWnd() { return windows().main; }

HWND adsw_acadDocWnd() { return windows().document; }

CWnd* acedGetAcadFrame() { return nullptr; }
