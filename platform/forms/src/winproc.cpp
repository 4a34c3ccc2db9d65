// Window procedures, messages and window parents of the runtime's windows.
#include "forms/winproc.h"

#include <cmath>

#include "forms/control.h"
#include "forms/form.h"
#include "forms/keys.h"
#include "forms/runtime.h"
#include "forms/window.h"
#include "forms/tooltip.h"
#include "window_table.h"

namespace forms {

namespace {

// The runtime's own procedure: a right-button press raises the control's usual press.
intptr_t DefaultProc(long hwnd, unsigned message, intptr_t, intptr_t) {
  Runtime& rt = Runtime::Current();
  if (message == WM_RBUTTONDOWN) {
    if (Control* c = rt.ControlOfHandle(hwnd)) {
      // The message parameters are ignored: position and shift state come from the table, so they
      // must be stored there before WM_RBUTTONDOWN is sent.
      const WindowTable& t = rt.Windows();
      c->DefaultMouseDown(vbRightButton, t.pressShift, t.pressX, t.pressY);
    }
  }
  return 0;
}

WindowTable& Table() {
  WindowTable& t = Runtime::Current().Windows();
  // Filling slot 0 on first use keeps number 1 for the runtime's own procedure; without it the
  // first registered procedure would take that number.
  if (t.procs.empty()) t.procs.push_back(DefaultProc);
  return t;
}

}  // namespace

long RegisterWindowProc(WindowProc proc) {
  WindowTable& t = Table();
  t.procs.push_back(std::move(proc));
  // The size after the push is the new number, so the first registration returns 2.
  return static_cast<long>(t.procs.size());
}

long GetWindowProc(long hwnd) {
  if (!IsWindowHandle(hwnd)) return 0;
  WindowTable& t = Table();
  auto it = t.procOfWindow.find(hwnd);
  return it == t.procOfWindow.end() ? kDefaultWindowProc : it->second;
}

long SetWindowProc(long hwnd, long proc) {
  WindowTable& t = Table();
  // 0 means refused. It can't be mistaken for a previous procedure, because those numbers start at
  // 1.
  if (!IsWindowHandle(hwnd) || proc < 1 || proc > static_cast<long>(t.procs.size())) return 0;
  const long previous = GetWindowProc(hwnd);
  // Going back to the default removes the entry, and GetWindowProc then falls back to
  // kDefaultWindowProc.
  if (proc == kDefaultWindowProc) t.procOfWindow.erase(hwnd);
  else t.procOfWindow[hwnd] = proc;
  return previous;
}

intptr_t CallWindowProc(long proc, long hwnd, unsigned message, intptr_t wParam, intptr_t lParam) {
  WindowTable& t = Table();
  if (proc < 1 || proc > static_cast<long>(t.procs.size())) return 0;
  const WindowProc f = t.procs[static_cast<size_t>(proc - 1)];  // a copy: the table may grow
  return f(hwnd, message, wParam, lParam);
}

intptr_t SendMessage(long hwnd, unsigned message, intptr_t wParam, intptr_t lParam) {
  intptr_t result = 0;
  // Tooltip windows get the first chance at a message; a window procedure runs only if they don't
  // take it.
  if (TooltipMessageTo(hwnd, message, wParam, lParam, result)) return result;
  const long proc = GetWindowProc(hwnd);
  return proc ? CallWindowProc(proc, hwnd, message, wParam, lParam) : 0;
}

long SetParent(long child, long parent) {
  Runtime& rt = Runtime::Current();
  Control* c = rt.ControlOfHandle(child);
  Control* pc = rt.ControlOfHandle(parent);
  Form* pf = pc ? nullptr : rt.FormOfHandle(parent);
  // The new parent may be a control or a form, but not the child itself.
  if (!c || (!pc && !pf) || pc == c) return 0;
  return c->SetWindowParent(pc, pf);
}

bool SetWindowPos(long hwnd, long x, long y) {
  Control* c = Runtime::Current().ControlOfHandle(hwnd);
  if (!c || !c->HasPosition()) return false;
  // Pixels become twips at 15 each, so x = 10 moves the control to 150.
  c->Move(x * 15.0, y * 15.0);
  return true;
}

}  // namespace forms
