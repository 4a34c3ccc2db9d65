// The flip cursor and the drawing window's procedure that shows it.
#include "flipcursor.h"

#include "adapter/kernelrxsrv.h"

#include "cad/hostwindows.h"
#include "cad/adscodes.h"
#include "win/mouse.h"
#include "win/windows.h"

namespace {

// Replaces the drawing window's procedure while a FlipCursorShown that found a cursor lives. The
// first such object saves the window's own procedure in gPrevious, the last one puts it back, and
// gDepth counts them. loadFlipCursor has to run earlier, since an object made without a cursor
// does nothing.
constexpr int kFarOff = 3333;

HCURSOR gCursor = nullptr;
// The window whose procedure was replaced, its own procedure, and how many choices are open.
HWND gWindow = nullptr;
WNDPROC gPrevious = nullptr;
int gDepth = 0;

LRESULT flipProcedure(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_SETCURSOR && LOWORD(lParam) == HTCLIENT) {
    SetCursor(gCursor);
    // TRUE ends the message here; passed on, the window's own procedure could set its cursor
    // again.
    return TRUE;
  }
  if (msg == WM_MOUSEMOVE) lParam = MAKELPARAM(kFarOff, kFarOff);
  return CallWindowProc(gPrevious, hWnd, msg, wParam, lParam);
}

}  // namespace

void loadFlipCursor(TQKernelRxSrv* kernel) {
  CString found;
  if (!gCursor && kernel && kernel->findFile("lmflip.ani", found)) gCursor = LoadCursorFromFileA(found);
}

void releaseFlipCursor() {
  if (gCursor && gDepth == 0) DestroyCursor(gCursor);
  gCursor = nullptr;
}

FlipCursorShown::FlipCursorShown() {
  if (!gCursor) return;
  m_placed = true;
  if (gDepth++ > 0) return;
  gWindow = adsw_acadDocWnd();
  gPrevious = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(gWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&flipProcedure)));
}

FlipCursorShown::~FlipCursorShown() {
  // An object made without a cursor was never counted, so it must not lower gDepth.
  if (!m_placed || --gDepth > 0) return;
  SetWindowLongPtr(gWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gPrevious));
  gWindow = nullptr;
  gPrevious = nullptr;
}
