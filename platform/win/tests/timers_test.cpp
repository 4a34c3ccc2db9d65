// Timers of the message loop: each runs once per idle pass until it is killed, also by its own
// procedure; a thread timer gets an id of its own.
#include <gtest/gtest.h>

#include <vector>

#include "win/windows.h"

namespace {

std::vector<UINT_PTR> g_calls;
UINT_PTR g_selfKilling = 0;

void record(HWND, UINT message, UINT_PTR id, DWORD) {
  EXPECT_EQ(message, static_cast<UINT>(WM_TIMER));
  g_calls.push_back(id);
}

void killItself(HWND, UINT, UINT_PTR id, DWORD) {
  g_calls.push_back(id);
  KillTimer(nullptr, g_selfKilling);
}

TEST(Timers, RunOncePerIdlePassUntilKilled) {
  g_calls.clear();
  const UINT_PTR a = SetTimer(nullptr, 1, 100, record);
  g_selfKilling = SetTimer(nullptr, 1, 100, killItself);
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, g_selfKilling);   // the id given for a thread timer is not used
  EXPECT_EQ(SetTimer(nullptr, 1, 100, nullptr), 0u);

  EXPECT_EQ(win::runTimers(), 2);
  EXPECT_EQ(g_calls, (std::vector<UINT_PTR>{a, g_selfKilling}));
  EXPECT_EQ(win::runTimers(), 1);   // the second one killed itself
  EXPECT_TRUE(KillTimer(nullptr, a));
  EXPECT_FALSE(KillTimer(nullptr, a));
  EXPECT_EQ(win::runTimers(), 0);
}

}  // namespace
