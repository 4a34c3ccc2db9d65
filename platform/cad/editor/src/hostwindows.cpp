// The host's window handles.
#include "cad/hostwindows.h"

#include "win/windows.h"

namespace {

struct HostWindows {
  HWND main = win::createWindow(nullptr);
  HWND client = win::createWindow(main);
  HWND document = win::createWindow(client);
  HWND view = win::createWindow(document);
};

const HostWindows& windows() {
  static const HostWindows w;
  return w;
}

}  // namespace

HWND adsw_acadMainWnd() { return windows().main; }

HWND adsw_acadDocWnd() { return windows().document; }

CWnd* acedGetAcadFrame() { return nullptr; }
