// The splash window and its show and hide around a drawing's initialisation.
#include "core/splash.h"

#include "core/kernel.h"

// Puts a borderless popup the size of the splash bitmap in the middle of the screen and takes it
// down again. The window object lives on the heap and deletes itself once its window is destroyed.
// Showing and hiding meet only in the shared pointer held here, which is set before the window is
// created and cleared before it is destroyed.
CTQSplashWnd*& tqSplashWindow() {
  static CTQSplashWnd* window = nullptr;
  return window;
}

CString CTQKernel::getSplashFile() {
  CString name;
  getProfileString("General", ltHost ? "SplashFile" : "SplashFile.Acad", name, iniFile);
  if (name.IsEmpty()) name = "torqvane.bmp";
  return homeDir + "\\" + name;
}

CTQSplashWnd::CTQSplashWnd() = default;

CTQSplashWnd::~CTQSplashWnd() {
  // The pointer is cleared only while it still names this object, so destroying an older window
  // leaves a newer one registered.
  if (tqSplashWindow() == this) tqSplashWindow() = nullptr;
}

BOOL CTQSplashWnd::create(CWnd* parent) {
  if (!dib.loadFile(tqKernel().getSplashFile())) return FALSE;
  palette.create(&dib);
  return CreateEx(0, "TQSplashWnd", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, dib.getWidth(), dib.getHeight()), parent, 0);
}

int CTQSplashWnd::paint() {
  CDC dc;
  return dib.draw(&dc, 0, 0);
}

LRESULT CTQSplashWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CREATE) {
    if (CWnd::WindowProc(msg, wParam, lParam) == -1) return -1;
    CenterWindow();
    return 0;
  }
  return CWnd::WindowProc(msg, wParam, lParam);
}

void CTQSplashWnd::PostNcDestroy() { delete this; }

void showSplash() {
  auto* window = new CTQSplashWnd;
  tqSplashWindow() = window;
  if (window->create(nullptr)) {
    window->paint();
  } else {
    delete window;   // clears tqSplashWindow
  }
}

void hideSplash() {
  if (CTQSplashWnd* window = tqSplashWindow()) {
    tqSplashWindow() = nullptr;
    window->DestroyWindow();   // the window deletes its object
  }
}
