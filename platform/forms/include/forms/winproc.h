// Window messages over the runtime's window handles: window procedures (every window starts with
// the runtime's own; a program may give it another and pass messages on to the previous one, as
// subclassing does), SendMessage, and a window made the child of another window (SetParent) and
// moved inside it (SetWindowPos). A person's right-button press on a windowed control arrives
// as WM_RBUTTONDOWN through the control's procedure; the runtime's own procedure then raises the
// control's MouseDown as usual, so a procedure that does not pass it on swallows the press.
#pragma once

#include <cstdint>
#include <functional>

namespace forms {

class Control;
class Form;

enum WindowMessage : unsigned {
  WM_MOUSEMOVE = 0x0200,
  WM_RBUTTONDOWN = 0x0204,
  WM_COMMAND = 0x0111,
  WM_CONTEXTMENU = 0x007B,
};
// Key state bits of mouse messages.
enum MouseKeyState : long { MK_LBUTTON = 0x1, MK_RBUTTON = 0x2, MK_SHIFT = 0x4, MK_CONTROL = 0x8 };

using WindowProc = std::function<intptr_t(long hwnd, unsigned message, intptr_t wParam, intptr_t lParam)>;

// A procedure number for a function (numbers are never reused in a runtime). The runtime's own
// procedure is number 1.
long RegisterWindowProc(WindowProc proc);
constexpr long kDefaultWindowProc = 1;
// GWL_WNDPROC: gives the window another procedure and returns the previous one; 0 (nothing
// changed) for an unknown window or procedure.
long SetWindowProc(long hwnd, long proc);
long GetWindowProc(long hwnd);
// Passes a message to a procedure (CallWindowProcA); 0 for an unknown procedure.
intptr_t CallWindowProc(long proc, long hwnd, unsigned message, intptr_t wParam, intptr_t lParam);
// Sends a message to a window through its procedure; 0 for an unknown window.
intptr_t SendMessage(long hwnd, unsigned message, intptr_t wParam, intptr_t lParam);

// Makes a control's window a child of another window (a control of any form, or a form) and
// answers the previous parent's handle (0 for none or an unknown window). Its place is then
// relative to that window and it is seen only while that window is.
long SetParent(long child, long parent);
// Moves a window inside its parent (pixels), keeping its size.
bool SetWindowPos(long hwnd, long x, long y);

}  // namespace forms
