// Windows as handles in a tree, the one window table of the process: the CAD host's windows
// (createWindow) and every window of the MFC subset, which gives each its window procedure.
// A window has a style word (visibility, enabled state) and a procedure; SendMessage calls the
// procedure. The calls a module makes on a handle (ShowWindow, EnableWindow, IsWindowEnabled,
// SetForegroundWindow) are recorded (kind "windowcall"); on a handle that names no window they answer
// FALSE. Nothing is drawn. The screen, its frames and the cursor are fixed numbers of this model.
// Timers without a window: the program's message loop (the CAD host's command loop) calls
// runTimers when it is idle; there is no clock behind them, so every timer is due at each idle
// pass.
#pragma once

#include "win/shell.h"
#include "win/types.h"

#define GW_HWNDNEXT 2
#define GW_OWNER 4
#define GW_CHILD 5

// Window styles
#define WS_OVERLAPPED 0x00000000u
#define WS_POPUP 0x80000000u
#define WS_CHILD 0x40000000u
#define WS_MINIMIZE 0x20000000u
#define WS_VISIBLE 0x10000000u
#define WS_DISABLED 0x08000000u
#define WS_BORDER 0x00800000u
#define WS_CAPTION 0x00C00000u
#define WS_VSCROLL 0x00200000u
#define WS_SYSMENU 0x00080000u
#define WS_THICKFRAME 0x00040000u
#define WS_GROUP 0x00020000u
#define WS_TABSTOP 0x00010000u
#define WS_MINIMIZEBOX 0x00020000u
#define WS_MAXIMIZEBOX 0x00010000u
#define WS_EX_TOPMOST 0x00000008u
#define WS_EX_TOOLWINDOW 0x00000080u

// Messages the window table sends
#define WM_ENABLE 0x000A
#define WM_NCDESTROY 0x0082
#define WM_SHOWWINDOW 0x0018
#define WM_COMMAND 0x0111

// GetWindowLongPtr / SetWindowLongPtr
#define GWLP_WNDPROC (-4)
#define GWL_STYLE (-16)

// GetSystemMetrics
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CYSMCAPTION 51

typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);

struct POINT {
  LONG x;
  LONG y;
};
typedef POINT* LPPOINT;

namespace win {

// The screen's work area, in pixels.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
// Frame of a top-level window with a caption around its client area, and the caption heights.
constexpr int kFrameBorder = 4;
constexpr int kCaptionHeight = 19;
constexpr int kSmallCaptionHeight = 15;

// A new window under the parent (null: a top-level window), after its earlier children. The
// host's windows are visible and have no procedure.
TQWIN HWND createWindow(HWND parent);
TQWIN HWND createWindow(HWND parent, WNDPROC procedure, DWORD style);
// Takes the window and its children out of the table.
TQWIN void destroyWindow(HWND hWnd);
// The style word of a window, kept here for the window model of the MFC subset, which reads and
// writes it in place (a window that is not in the table answers a scratch word).
TQWIN DWORD& styleWord(HWND hWnd);
// The cursor position that GetCursorPos answers (screen coordinates); scripts set it.
TQWIN void setCursor(int x, int y);

}  // namespace win

// GW_CHILD: the first child; GW_HWNDNEXT: the next sibling; GW_OWNER: the parent. Null when
// there is none or the window is unknown.
TQWIN HWND GetWindow(HWND hWnd, UINT uCmd);
TQWIN BOOL IsWindow(HWND hWnd);
// Calls the window's procedure; 0 for a window without one.
TQWIN LRESULT SendMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
// GWLP_WNDPROC: the procedure (SetWindowLongPtr answers the one replaced, so that the new one
// can pass messages on with CallWindowProc); GWL_STYLE: the style word. 0 for an unknown window.
TQWIN LONG_PTR GetWindowLongPtr(HWND hWnd, int index);
TQWIN LONG_PTR SetWindowLongPtr(HWND hWnd, int index, LONG_PTR value);
TQWIN LRESULT CallWindowProc(WNDPROC procedure, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

// A window of the table with no procedure of its own (the hidden owner of a popup menu); the
// class and the rectangle are not kept.
TQWIN HWND CreateWindowEx(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int x, int y,
                          int nWidth, int nHeight, HWND hWndParent, void* hMenu, HINSTANCE hInstance, void* lpParam);
// Takes a window out of the table; FALSE for an unknown one. A window with a procedure is told
// WM_NCDESTROY first, so that the model that made it (the MFC subset) destroys its own record.
TQWIN BOOL DestroyWindow(HWND hWnd);

// Recorded calls on handles. ShowWindow answers whether the window was visible before (SW_HIDE
// hides, every other command shows) and sends WM_SHOWWINDOW; EnableWindow answers whether it was
// disabled before and sends WM_ENABLE.
TQWIN BOOL ShowWindow(HWND hWnd, int nCmdShow);
TQWIN BOOL EnableWindow(HWND hWnd, BOOL bEnable);
TQWIN BOOL IsWindowEnabled(HWND hWnd);
TQWIN BOOL SetForegroundWindow(HWND hWnd);
TQWIN HWND GetForegroundWindow();
// Not recorded: whether the window and every parent are visible.
TQWIN BOOL IsWindowVisible(HWND hWnd);

// Screen, frame and caption sizes of the model (0 for another index).
TQWIN int GetSystemMetrics(int nIndex);
// The last cursor position a script gave (the screen's centre before any).
TQWIN BOOL GetCursorPos(LPPOINT lpPoint);
TQWIN BOOL SetCursorPos(int x, int y);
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
