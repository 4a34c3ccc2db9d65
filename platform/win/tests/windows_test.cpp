// The window table: procedures and their replacement, visibility through parents, destruction
// of a subtree, the recorded calls on handles, the screen's numbers and the cursor.
#include <gtest/gtest.h>

#include <vector>

#include "win/recorder.h"
#include "win/windows.h"

namespace {

std::vector<UINT> g_seen;

LRESULT base(HWND, UINT msg, WPARAM, LPARAM) {
  g_seen.push_back(msg);
  return 7;
}

WNDPROC g_previous = nullptr;

LRESULT filter(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_ENABLE) return 0;   // swallowed
  return CallWindowProc(g_previous, h, msg, w, l) + 1;
}

TEST(WindowTable, ProceduresSeeTheCallsOnHandles) {
  g_seen.clear();
  win::recorder().clear();
  const HWND top = win::createWindow(nullptr, base, WS_VISIBLE);
  const HWND child = win::createWindow(top, nullptr, WS_VISIBLE | WS_CHILD);
  EXPECT_EQ(SendMessage(top, WM_COMMAND, 1, 0), 7);
  EXPECT_EQ(SendMessage(child, WM_COMMAND, 1, 0), 0);   // no procedure
  g_previous = reinterpret_cast<WNDPROC>(SetWindowLongPtr(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(filter)));
  EXPECT_EQ(g_previous, base);
  EXPECT_EQ(SendMessage(top, WM_COMMAND, 1, 0), 8);

  EXPECT_TRUE(ShowWindow(top, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(child));   // hidden with its parent
  EXPECT_FALSE(EnableWindow(top, FALSE));
  EXPECT_FALSE(IsWindowEnabled(top));
  EXPECT_EQ(GetWindowLongPtr(top, GWL_STYLE) & WS_DISABLED, static_cast<LONG_PTR>(WS_DISABLED));
  EXPECT_EQ(g_seen, (std::vector<UINT>{WM_COMMAND, WM_COMMAND, WM_SHOWWINDOW}));   // WM_ENABLE swallowed
  EXPECT_TRUE(SetForegroundWindow(child));
  EXPECT_EQ(GetForegroundWindow(), child);

  EXPECT_TRUE(DestroyWindow(top));
  EXPECT_FALSE(IsWindow(child));   // the subtree goes too
  EXPECT_EQ(GetForegroundWindow(), nullptr);
  // A handle that names no window: FALSE, and recorded all the same.
  EXPECT_FALSE(ShowWindow(top, SW_SHOW));
  EXPECT_FALSE(IsWindowEnabled(top));
  EXPECT_FALSE(SetForegroundWindow(nullptr));
  EXPECT_FALSE(DestroyWindow(top));
  const std::vector<win::Event> calls = win::recorder().events("windowcall");
  ASSERT_EQ(calls.size(), 7u);
  EXPECT_EQ(calls[4].field("call"), "ShowWindow");
  EXPECT_EQ(calls[4].field("answer"), "FALSE");
}

TEST(WindowTable, ScreenNumbersAndCursor) {
  struct Row {
    int index;
    int value;
  } rows[] = {
      {SM_CXSCREEN, 1024}, {SM_CYSCREEN, 768}, {SM_CYCAPTION, 19}, {SM_CYSMCAPTION, 15}, {SM_CXBORDER, 1},
      {SM_CYBORDER, 1},    {SM_CXDLGFRAME, 4}, {SM_CYDLGFRAME, 4}, {SM_CXFRAME, 4},     {-1, 0},
  };
  for (const Row& r : rows) EXPECT_EQ(GetSystemMetrics(r.index), r.value) << "index " << r.index;
  POINT p{};
  EXPECT_FALSE(GetCursorPos(nullptr));
  EXPECT_TRUE(SetCursorPos(40, 50));
  ASSERT_TRUE(GetCursorPos(&p));
  EXPECT_EQ(p.x, 40);
  EXPECT_EQ(p.y, 50);
}

}  // namespace
