// The window tree behind GetWindow.
#include "win/windows.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace {

struct Window {
  HWND parent = nullptr;
  std::vector<HWND> children;
};

std::mutex g_lock;
std::map<HWND, Window> g_windows;
uintptr_t g_next = 0x10000;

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
