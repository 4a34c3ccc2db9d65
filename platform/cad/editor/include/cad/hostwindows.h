// The host's windows as handles: the main window, its client area, the document's frame and
// the document's view (made on first use, each the first child of the one before). The host has
// no frame window object of the class library: acedGetAcadFrame answers null. The main window
// takes WM_COPYDATA (dwData 1, the text with its NUL) as input typed into the command line. The
// document's frame shows the crosshair over its client area (WM_SETCURSOR) and records each
// mouse message it gets (kind "mouse": "move", "down", "up" or "dblclk" and the client point);
// the script line "%mouse" sends them.
#pragma once

#include "win/types.h"

class CWnd;

HWND adsw_acadMainWnd();
// The current document's frame window.
HWND adsw_acadDocWnd();
CWnd* acedGetAcadFrame();
