// The window tree behind GetWindow, and the timers of the message loop.
#include "win/windows.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "win/clock.h"

namespace {

struct Window {
  HWND parent = nullptr;
  std::vector<HWND> children;
  win::WindowProcedure procedure = nullptr;
};

std::mutex g_lock;
std::map<HWND, Window> g_windows;
uintptr_t g_next = 0x10000;

struct Timer {
  HWND window;
  UINT_PTR id;
  TIMERPROC procedure;
};
std::vector<Timer> g_timers;
UINT_PTR g_nextTimer = 1;

}  // namespace

HWND win::createWindow(HWND parent) {
  std::lock_guard<std::mutex> guard(g_lock);
  HWND window = reinterpret_cast<HWND>(g_next);
  g_next += 0x10;
  g_windows[window].parent = parent;
  auto found = g_windows.find(parent);
  if (found != g_windows.end()) found->second.children.push_back(window);
  return window;
}

HWND GetWindow(HWND hWnd, UINT uCmd) {
  std::lock_guard<std::mutex> guard(g_lock);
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
      for (size_t i = 0; i + 1 < siblings.size(); ++i)
        if (siblings[i] == hWnd) return siblings[i + 1];
      return nullptr;
    }
    default: return nullptr;
  }
}

BOOL IsWindow(HWND hWnd) {
  std::lock_guard<std::mutex> guard(g_lock);
  return g_windows.count(hWnd) ? TRUE : FALSE;
}

BOOL InvalidateRect(HWND hWnd, const void*, BOOL) { return !hWnd || IsWindow(hWnd) ? TRUE : FALSE; }

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT, TIMERPROC lpTimerFunc) {
  if (!lpTimerFunc) return 0;
  std::lock_guard<std::mutex> guard(g_lock);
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
  std::lock_guard<std::mutex> guard(g_lock);
  for (auto it = g_timers.begin(); it != g_timers.end(); ++it) {
    if (it->window == hWnd && it->id == uIDEvent) {
      g_timers.erase(it);
      return TRUE;
    }
  }
  return FALSE;
}

int win::runTimers() {
  std::vector<Timer> due;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    due = g_timers;
  }
  int called = 0;
  for (const Timer& timer : due) {
    bool alive = false;
    {
      // A procedure called before may have killed this timer.
      std::lock_guard<std::mutex> guard(g_lock);
      for (const Timer& t : g_timers) alive = alive || (t.window == timer.window && t.id == timer.id);
    }
    if (!alive) continue;
    timer.procedure(timer.window, WM_TIMER, timer.id, GetTickCount());
    ++called;
  }
  return called;
}

void win::setWindowProcedure(HWND hWnd, WindowProcedure procedure) {
  std::lock_guard<std::mutex> guard(g_lock);
  auto found = g_windows.find(hWnd);
  if (found != g_windows.end()) found->second.procedure = procedure;
}

bool win::callWindowProcedure(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  WindowProcedure procedure = nullptr;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    auto found = g_windows.find(hWnd);
    if (found != g_windows.end()) procedure = found->second.procedure;
  }
  if (!procedure) return false;
  LRESULT r = procedure(hWnd, msg, wParam, lParam);
  if (result) *result = r;
  return true;
}
