// The window table (tree, style words, procedures), the recorded calls on handles, the
// screen's numbers and the cursor, and the timers of the message loop.
#include "win/windows.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "win/clock.h"
#include "win/recorder.h"

namespace {

// Keeps an in-process table of windows and answers window, cursor, metric and timer calls from it.
// A handle is only a key into g_windows; creating a window links it into its parent's child list,
// and destroying it removes the whole subtree. Style bits hold the shown and enabled state, so the
// calls that change or query that state meet in one word. Messages go straight to the window's
// procedure on the calling thread, with no queue. One lock guards the shared state, and procedures
// are called after the dispatching function has released it.
struct Window {
  HWND parent = nullptr;
  std::vector<HWND> children;
  DWORD style = WS_VISIBLE;
  WNDPROC procedure = nullptr;
};

// Recursive because locked functions call each other: SetWindowLongPtr calls GetWindowLongPtr and
// destroyWindow calls itself, which would deadlock on a plain mutex.
std::recursive_mutex g_lock;
using Guard = std::lock_guard<std::recursive_mutex>;
std::map<HWND, Window> g_windows;
// Handles count up in steps of 0x10 and are not reused after a window is destroyed: the first is
// 0x10000, recorded as 65536, the next 0x10010, recorded as 65552.
uintptr_t g_next = 0x10000;
HWND g_foreground = nullptr;
POINT g_cursor{win::kScreenWidth / 2, win::kScreenHeight / 2};

// Call with g_lock held. The pointer stays valid until that window is erased, because map nodes do
// not move when others are added or removed.
Window* find(HWND hWnd) {
  auto found = g_windows.find(hWnd);
  return found == g_windows.end() ? nullptr : &found->second;
}

std::string handleText(HWND hWnd) { return std::to_string(reinterpret_cast<uintptr_t>(hWnd)); }

// One "windowcall" event per call on a handle: the call, the handle in decimal, its argument and
// what it answered.
void recordCall(const char* call, HWND hWnd, const std::string& argument, BOOL answer) {
  win::Recorder::Fields fields{{"call", call}, {"hwnd", handleText(hWnd)}};
  // Queries pass an empty argument, and their event then has no "arg" field at all.
  if (!argument.empty()) fields.emplace_back("arg", argument);
  fields.emplace_back("answer", answer ? "TRUE" : "FALSE");
  win::recorder().record("windowcall", std::move(fields));
}

struct Timer {
  HWND window;
  UINT_PTR id;
  TIMERPROC procedure;
};
std::vector<Timer> g_timers;
// Starts at 1 because SetTimer answers 0 for a refusal.
UINT_PTR g_nextTimer = 1;

}  // namespace

HWND win::createWindow(HWND parent) { return createWindow(parent, nullptr, WS_VISIBLE); }

HWND win::createWindow(HWND parent, WNDPROC procedure, DWORD style) {
  Guard guard(g_lock);
  HWND window = reinterpret_cast<HWND>(g_next);
  g_next += 0x10;
  Window& w = g_windows[window];
  w.parent = parent;
  w.style = style;
  w.procedure = procedure;
  // Appending keeps children in creation order, which GetWindow relies on. A parent that is null
  // or unknown is stored but gets no link.
  if (Window* p = find(parent)) p->children.push_back(window);
  return window;
}

void win::destroyWindow(HWND hWnd) {
  Guard guard(g_lock);
  Window* w = find(hWnd);
  if (!w) return;
  // Works on a copy, since each recursive call erases its own handle from w->children and would
  // upset a loop over the original.
  const std::vector<HWND> children = w->children;
  for (HWND c : children) destroyWindow(c);
  if (Window* p = find(w->parent)) std::erase(p->children, hWnd);
  if (g_foreground == hWnd) g_foreground = nullptr;
  g_windows.erase(hWnd);
}

// The reference leads into the table and lasts until the window is destroyed. An unknown handle
// gets a shared scratch word, zeroed again on each call, so what is written there reaches no
// window.
DWORD& win::styleWord(HWND hWnd) {
  static DWORD scratch = 0;
  Guard guard(g_lock);
  Window* w = find(hWnd);
  scratch = 0;
  return w ? w->style : scratch;
}

void win::setCursor(int x, int y) {
  Guard guard(g_lock);
  g_cursor = POINT{x, y};
}

HWND CreateWindowEx(DWORD, LPCSTR, LPCSTR, DWORD dwStyle, int, int, int, int, HWND hWndParent, void*, HINSTANCE,
                    void*) {
  return win::createWindow(hWndParent, nullptr, dwStyle);
}

BOOL DestroyWindow(HWND hWnd) {
  if (!IsWindow(hWnd)) return FALSE;
  // Sent before the removal, because SendMessage finds the procedure through the table and would
  // reach nothing afterwards.
  SendMessage(hWnd, WM_NCDESTROY, 0, 0);
  win::destroyWindow(hWnd);
  return TRUE;
}

// Copies the procedure under the lock and calls it after release, so a long handler does not block
// other threads and may itself destroy the window. An unknown window or one without a procedure
// answers 0.
LRESULT SendMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WNDPROC procedure = nullptr;
  {
    Guard guard(g_lock);
    if (Window* w = find(hWnd)) procedure = w->procedure;
  }
  return procedure ? procedure(hWnd, msg, wParam, lParam) : 0;
}

LONG_PTR GetWindowLongPtr(HWND hWnd, int index) {
  Guard guard(g_lock);
  Window* w = find(hWnd);
  if (!w) return 0;
  if (index == GWLP_WNDPROC) return reinterpret_cast<LONG_PTR>(w->procedure);
  if (index == GWL_STYLE) return static_cast<LONG_PTR>(w->style);
  return 0;
}

LONG_PTR SetWindowLongPtr(HWND hWnd, int index, LONG_PTR value) {
  Guard guard(g_lock);
  Window* w = find(hWnd);
  if (!w) return 0;
  // Read before the assignments below, so the caller gets the previous value and can chain to an
  // old procedure with CallWindowProc. An index other than the two handled changes nothing and
  // gives 0.
  LONG_PTR old = GetWindowLongPtr(hWnd, index);
  if (index == GWLP_WNDPROC) w->procedure = reinterpret_cast<WNDPROC>(value);
  if (index == GWL_STYLE) w->style = static_cast<DWORD>(value);
  return old;
}

LRESULT CallWindowProc(WNDPROC procedure, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return procedure ? procedure(hWnd, msg, wParam, lParam) : 0;
}

namespace {

// Sets or clears a style bit of a known window; answers whether it was set before (nullopt for a
// window that is not in the table).
std::optional<bool> changeStyle(HWND hWnd, DWORD bit, bool set) {
  Guard guard(g_lock);
  Window* w = find(hWnd);
  if (!w) return std::nullopt;
  const bool before = (w->style & bit) != 0;
  w->style = set ? (w->style | bit) : (w->style & ~bit);
  return before;
}

}  // namespace

// Answers whether the window was visible before, not whether the call worked: showing a hidden
// window gives FALSE. The event is recorded before WM_SHOWWINDOW goes out, so calls made by the
// handler appear after it. An unknown handle is recorded too, but gets no message.
BOOL ShowWindow(HWND hWnd, int nCmdShow) {
  const std::optional<bool> wasVisible = changeStyle(hWnd, WS_VISIBLE, nCmdShow != SW_HIDE);
  recordCall("ShowWindow", hWnd, std::to_string(nCmdShow), wasVisible.value_or(false));
  if (wasVisible) SendMessage(hWnd, WM_SHOWWINDOW, nCmdShow != SW_HIDE, 0);
  return wasVisible.value_or(false);
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
  // The style bit means disabled, hence the negation: enabling clears it, and the answer is TRUE
  // only if the window was disabled before.
  const std::optional<bool> wasDisabled = changeStyle(hWnd, WS_DISABLED, !bEnable);
  recordCall("EnableWindow", hWnd, bEnable ? "TRUE" : "FALSE", wasDisabled.value_or(false));
  if (wasDisabled) SendMessage(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
  return wasDisabled.value_or(false);
}

BOOL IsWindowEnabled(HWND hWnd) {
  BOOL enabled = FALSE;
  {
    Guard guard(g_lock);
    if (Window* w = find(hWnd)) enabled = (w->style & WS_DISABLED) == 0;
  }
  recordCall("IsWindowEnabled", hWnd, {}, enabled);
  return enabled;
}

BOOL SetForegroundWindow(HWND hWnd) {
  BOOL known = FALSE;
  {
    Guard guard(g_lock);
    if (find(hWnd)) {
      known = TRUE;
      g_foreground = hWnd;
    }
  }
  recordCall("SetForegroundWindow", hWnd, {}, known);
  return known;
}

HWND GetForegroundWindow() {
  Guard guard(g_lock);
  return g_foreground;
}

BOOL IsWindowVisible(HWND hWnd) {
  Guard guard(g_lock);
  Window* w = find(hWnd);
  if (!w) return FALSE;
  // A window counts as visible only if its ancestors are too. The walk ends at a parent that is
  // null or not in the table.
  for (; w; w = find(w->parent))
    if (!(w->style & WS_VISIBLE)) return FALSE;
  return TRUE;
}

int GetSystemMetrics(int nIndex) {
  switch (nIndex) {
    case SM_CXSCREEN: return win::kScreenWidth;
    case SM_CYSCREEN: return win::kScreenHeight;
    case SM_CYCAPTION: return win::kCaptionHeight;
    case SM_CYSMCAPTION: return win::kSmallCaptionHeight;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
    case SM_CXFRAME:
    case SM_CYFRAME: return win::kFrameBorder;
    default: return 0;
  }
}

BOOL GetCursorPos(LPPOINT lpPoint) {
  if (!lpPoint) return FALSE;
  Guard guard(g_lock);
  *lpPoint = g_cursor;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  win::setCursor(x, y);
  return TRUE;
}

HWND GetWindow(HWND hWnd, UINT uCmd) {
  Guard guard(g_lock);
  auto found = g_windows.find(hWnd);
  if (found == g_windows.end()) return nullptr;
  const Window& window = found->second;
  switch (uCmd) {
    case GW_CHILD: return window.children.empty() ? nullptr : window.children.front();
    case GW_OWNER: return window.parent;
    case GW_HWNDNEXT: {
      auto parent = g_windows.find(window.parent);
      if (parent == g_windows.end()) return nullptr;
      const std::vector<HWND>& siblings = parent->second.children;
      // Writing i + 1 < size() keeps the unsigned arithmetic from wrapping on an empty list and
      // leaves out the last child: with children A, B, C, B gives C and C gives null.
      for (size_t i = 0; i + 1 < siblings.size(); ++i)
        if (siblings[i] == hWnd) return siblings[i + 1];
      return nullptr;
    }
    default: return nullptr;
  }
}

BOOL IsWindow(HWND hWnd) {
  Guard guard(g_lock);
  return g_windows.count(hWnd) ? TRUE : FALSE;
}

BOOL InvalidateRect(HWND hWnd, const void*, BOOL) { return !hWnd || IsWindow(hWnd) ? TRUE : FALSE; }

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT, TIMERPROC lpTimerFunc) {
  if (!lpTimerFunc) return 0;
  Guard guard(g_lock);
  // Without a window the caller's id is ignored and a fresh one is drawn, so such a call adds a
  // timer; with a window, the same id again replaces the procedure.
  const UINT_PTR id = hWnd ? nIDEvent : g_nextTimer++;
  for (Timer& timer : g_timers) {
    if (timer.window == hWnd && timer.id == id) {
      timer.procedure = lpTimerFunc;
      return id;
    }
  }
  g_timers.push_back({hWnd, id, lpTimerFunc});
  return id;
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
  Guard guard(g_lock);
  for (auto it = g_timers.begin(); it != g_timers.end(); ++it) {
    if (it->window == hWnd && it->id == uIDEvent) {
      g_timers.erase(it);
      return TRUE;
    }
  }
  return FALSE;
}

// Calls each timer once per pass, whatever interval was asked for. It walks a copy, since
// procedures may set or kill timers; one added during the pass waits for the next.
int win::runTimers() {
  std::vector<Timer> due;
  {
    Guard guard(g_lock);
    due = g_timers;
  }
  int called = 0;
  for (const Timer& timer : due) {
    bool alive = false;
    {
      // A procedure called before may have killed this timer.
      Guard guard(g_lock);
      for (const Timer& t : g_timers) alive = alive || (t.window == timer.window && t.id == timer.id);
    }
    if (!alive) continue;
    timer.procedure(timer.window, WM_TIMER, timer.id, GetTickCount());
    ++called;
  }
  return called;
}

void win::setWindowProcedure(HWND hWnd, WindowProcedure procedure) {
  Guard guard(g_lock);
  if (Window* w = find(hWnd)) w->procedure = procedure;
}

// Unlike SendMessage, tells a missing procedure (false, *result untouched) from a procedure that
// answered 0. A null result pointer is allowed.
bool win::callWindowProcedure(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  WNDPROC procedure = nullptr;
  {
    Guard guard(g_lock);
    if (Window* w = find(hWnd)) procedure = w->procedure;
  }
  if (!procedure) return false;
  LRESULT r = procedure(hWnd, msg, wParam, lParam);
  if (result) *result = r;
  return true;
}
