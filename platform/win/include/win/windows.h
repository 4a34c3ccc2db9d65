// Windows as handles in a tree: a program that shows windows (the CAD host) makes them with
// createWindow, and GetWindow walks the tree as on Windows. Nothing is drawn.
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
