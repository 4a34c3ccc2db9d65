// The host's window handles. The main window takes WM_COPYDATA with id 1 (a text with its NUL)
// as input typed into the command line; the document's window shows the crosshair and records
// the mouse it gets.
#include "cad/hostwindows.h"

#include <cstring>
#include <string>
#include <utility>

#include "internal.h"
#include "win/mouse.h"
#include "win/recorder.h"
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

// The crosshair over the drawing; each mouse message as the drawing area takes it (kind "mouse":
// the message and the client point).
LRESULT documentWindowProcedure(HWND, UINT msg, WPARAM, LPARAM lParam) {
  static const std::pair<UINT, const char*> kMessages[] = {
      {WM_MOUSEMOVE, "move"}, {WM_LBUTTONDOWN, "down"}, {WM_LBUTTONUP, "up"}, {WM_LBUTTONDBLCLK, "dblclk"}};
  if (msg == WM_SETCURSOR) {
    if (LOWORD(lParam) != HTCLIENT) return FALSE;
    SetCursor(LoadCursor(nullptr, IDC_CROSS));
    return TRUE;
  }
  for (const auto& [message, name] : kMessages) {
    if (message != msg) continue;
    const std::string at = std::to_string(GET_X_LPARAM(lParam)) + "," + std::to_string(GET_Y_LPARAM(lParam));
    win::recorder().record("mouse", {{"message", name}, {"at", at}});
  }
  return 0;
}

struct HostWindows {
  HWND main = win::createWindow(nullptr);
  HWND client = win::createWindow(main);
  HWND document = win::createWindow(client);
  HWND view = win::createWindow(document);
  HostWindows() {
    win::setWindowProcedure(main, mainWindowProcedure);
    win::setWindowProcedure(document, documentWindowProcedure);
  }
};

const HostWindows& windows() {
  static const HostWindows w;
  return w;
}

}  // namespace

HWND adsw_acadMainWnd() { return windows().main; }

HWND adsw_acadDocWnd() { return windows().document; }

CWnd* acedGetAcadFrame() { return nullptr; }
