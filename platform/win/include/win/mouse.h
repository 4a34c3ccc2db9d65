// The mouse over a window and the cursor it shows: the mouse messages a window procedure gets
// (WM_SETCURSOR first, asking the window for its cursor, then the move or the button), and
// cursors loaded from files. Nothing is drawn: the cursor shown is a fact of this model, and each
// change of it is recorded (kind "cursor", field "shown": the cursor file's name, "arrow" or
// "cross" for the system's cursors, "none").
#pragma once

#include "win/types.h"

#define WM_SETCURSOR 0x0020
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203

// Hit-test answers: WM_NCHITTEST's result, the low word of WM_SETCURSOR's lParam (the mouse
// message is its high word).
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1

// Key flags of the mouse messages (wParam); lParam holds the client point.
#define MK_LBUTTON 0x0001u
#define MK_SHIFT 0x0004u
#define MK_CONTROL 0x0008u

#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))

// The system's cursors for LoadCursor with a null instance.
#define IDC_ARROW ((LPCSTR)32512)
#define IDC_CROSS ((LPCSTR)32515)

// A system cursor (null instance and IDC_ARROW or IDC_CROSS); null for anything else.
TQWIN HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR lpCursorName);
// A cursor read from a file: an animated cursor (RIFF "ACON" with its header and at least one
// frame, its LIST chunks nested at most 16 deep) or a static one (".cur": an icon directory of
// type 2). Null when the file cannot be read or is neither.
TQWIN HCURSOR LoadCursorFromFileA(LPCSTR lpFileName);
// Shows the cursor (null: none) and answers the one shown before. The arrow is shown at start.
TQWIN HCURSOR SetCursor(HCURSOR hCursor);
TQWIN HCURSOR GetCursor();
// Frees a cursor loaded from a file; FALSE for a system cursor, the one shown, or no cursor.
TQWIN BOOL DestroyCursor(HCURSOR hCursor);
