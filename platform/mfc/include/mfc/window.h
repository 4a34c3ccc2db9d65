// The headless window system under the MFC subset: window messages and styles, the message and
// notification structures, and the few user-interface functions that work on handles. Windows
// are records (class, text, id, rectangle, styles, state) kept per process; messages are plain
// calls into the window's C++ object. Handles, style words and window procedures are those of
// the Windows stand-in's window table (win/windows.h), so the calls on handles reach these windows.
#pragma once

#include "mfc/types.h"
#include "win/mouse.h"
#include "win/shell.h"
#include "win/windows.h"

// Messages
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_SIZE 0x0005
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_MOVE 0x0003
#define WM_SETTEXT 0x000C
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_GETMINMAXINFO 0x0024
#define WM_DRAWITEM 0x002B
#define WM_NOTIFY 0x004E
#define WM_NCHITTEST 0x0084
#define WM_HELP 0x0053
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_INITDIALOG 0x0110
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
// (the mouse messages: win/mouse.h)
#define WM_MOVING 0x0216          // lParam: the window's new screen rectangle (a CRect*)
#define WM_ENTERSIZEMOVE 0x0231
#define WM_EXITSIZEMOVE 0x0232
#define WM_USER 0x0400

// Window styles beyond win/windows.h
#define DS_MODALFRAME 0x80u
#define DS_SETFONT 0x40u
#define DS_CENTER 0x0800u

// Button styles and notifications
#define BS_PUSHBUTTON 0x0u
#define BS_DEFPUSHBUTTON 0x1u
#define BS_CHECKBOX 0x2u
#define BS_AUTOCHECKBOX 0x3u
#define BS_RADIOBUTTON 0x4u
#define BS_3STATE 0x5u
#define BS_AUTO3STATE 0x6u
#define BS_GROUPBOX 0x7u
#define BS_AUTORADIOBUTTON 0x9u
#define BS_OWNERDRAW 0xBu
#define BS_TYPEMASK 0xFu
#define BS_BITMAP 0x80u
#define BS_PUSHLIKE 0x1000u
#define BN_CLICKED 0
#define BST_UNCHECKED 0
#define BST_CHECKED 1
#define BST_INDETERMINATE 2
// Static styles
#define SS_NOTIFY 0x0100u
// Edit notifications
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define ES_AUTOHSCROLL 0x80u

// ShowWindow beyond win/shell.h; SetWindowPos flags
#define SWP_NOSIZE 0x0001u
#define SWP_NOMOVE 0x0002u
#define SWP_NOZORDER 0x0004u
#define SWP_NOACTIVATE 0x0010u
#define SWP_SHOWWINDOW 0x0040u
#define HWND_TOP ((HWND)0)
#define HWND_TOPMOST ((HWND)(LONG_PTR)-1)
#define HWND_NOTOPMOST ((HWND)(LONG_PTR)-2)
// WM_SIZE kinds
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

// Virtual keys
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F12 0x7B

typedef DWORD COLORREF;
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  CPoint pt;
};
typedef MSG* LPMSG;

// The header of every WM_NOTIFY.
struct NMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};
typedef NMHDR* LPNMHDR;

struct MINMAXINFO {
  CPoint ptReserved;
  CPoint ptMaxSize;
  CPoint ptMaxPosition;
  CPoint ptMinTrackSize;
  CPoint ptMaxTrackSize;
};

// Owner drawing (WM_DRAWITEM)
#define ODT_BUTTON 4
#define ODT_LISTVIEW 102
#define ODA_DRAWENTIRE 0x0001u
#define ODS_SELECTED 0x0001u
#define ODS_FOCUS 0x0010u
struct DRAWITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemAction;
  UINT itemState;
  HWND hwndItem;
  HDC hDC;
  CRect rcItem;
  ULONG_PTR itemData;
};
typedef DRAWITEMSTRUCT* LPDRAWITEMSTRUCT;

#define HELPINFO_WINDOW 0x0001
struct HELPINFO {
  UINT cbSize;
  int iContextType;
  int iCtrlId;
  HANDLE hItemHandle;
  DWORD_PTR dwContextId;
  CPoint MousePos;
};
typedef HELPINFO* LPHELPINFO;

// Handle functions of the model. SendMessage (win/windows.h) calls the window's procedure, which
// for a window of this model calls its C++ object at once; PostMessage queues the message for the
// running message loop.
TQMFC BOOL PostMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Key state during the event being handled (bit 0x8000 set when down): scripts press Ctrl,
// Shift and Alt together with a double click or a key.
TQMFC SHORT GetKeyState(int virtualKey);

namespace mfc {

// The screen's work area that top-level windows are centred in.
constexpr int kScreenWidth = win::kScreenWidth;
constexpr int kScreenHeight = win::kScreenHeight;
// Frame of a top-level window with a caption around its client area, in pixels (GetSystemMetrics
// answers the same numbers); a tool window has the small caption.
constexpr int kFrameBorder = win::kFrameBorder;
constexpr int kCaptionHeight = win::kCaptionHeight;
// Dialog base units of the 8-point dialog font: x = du * 6 / 4, y = du * 13 / 8.
constexpr int kDialogBaseX = 6;
constexpr int kDialogBaseY = 13;

// Sets the keys reported down by GetKeyState (VK_CONTROL, VK_SHIFT, VK_MENU); scripts use it.
TQMFC void setKeysDown(bool control, bool shift, bool alt);
// Takes the next posted message, if any.
TQMFC bool takePostedMessage(MSG& msg);
// Drops every posted message for a window (when it is destroyed).
TQMFC void dropPostedMessages(HWND hWnd);
// Dispatches the messages posted so far (a long operation keeping its window responsive).
TQMFC void pumpWaitingMessages();

}  // namespace mfc
