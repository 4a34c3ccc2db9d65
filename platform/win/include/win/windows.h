// Windows as handles in a tree: a program that shows windows (the CAD host) makes them with
// createWindow, and GetWindow walks the tree as on Windows. Nothing is drawn. Timers without a
// window: the program's message loop (the CAD host's command loop) calls runTimers when it is
// idle; there is no clock behind them, so every timer is due at each idle pass.
#pragma once

#include "win/types.h"

#define GW_HWNDNEXT 2
#define GW_OWNER 4
#define GW_CHILD 5

namespace win {
// A new window under the parent (null: a top-level window), after its earlier children.
TQWIN HWND createWindow(HWND parent);
}  // namespace win

// GW_CHILD: the first child; GW_HWNDNEXT: the next sibling; GW_OWNER: the parent. Null when
// there is none or the window is unknown.
TQWIN HWND GetWindow(HWND hWnd, UINT uCmd);
TQWIN BOOL IsWindow(HWND hWnd);
// Marks a rectangle of a window (null: every window) for repainting; FALSE for a window that
// is not in the tree. Nothing is drawn.
TQWIN BOOL InvalidateRect(HWND hWnd, const void* rect, BOOL erase);

typedef void (*TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);
#define WM_TIMER 0x0113

// A timer without a window (hWnd null): its id is made here (the given one is ignored, as on
// Windows). With a window, the id is the given one. 0 without a procedure.
TQWIN UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
TQWIN BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);

namespace win {
// Calls the procedure of every timer once (those set by a procedure wait for the next pass);
// answers how many were called.
TQWIN int runTimers();
}  // namespace win

// Data handed to another window with WM_COPYDATA (wParam: the sender's window).
#define WM_COPYDATA 0x004A
struct COPYDATASTRUCT {
  ULONG_PTR dwData;
  DWORD cbData;
  void* lpData;
};
typedef COPYDATASTRUCT* PCOPYDATASTRUCT;

namespace win {
// The procedure of a window made by createWindow (the host's own windows), called for the
// messages sent to it (SendMessage of the class library hands it the windows it does not own).
typedef LRESULT (*WindowProcedure)(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
TQWIN void setWindowProcedure(HWND hWnd, WindowProcedure procedure);
// Calls the window's procedure; false when the window has none.
TQWIN bool callWindowProcedure(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
}  // namespace win
