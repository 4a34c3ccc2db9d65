// The keyboard: key names a script uses, and GetAsyncKeyState's bits for held keys (the high bit
// while held, the low bit once after the key went down).
#include <gtest/gtest.h>

#include "win/keyboard.h"
#include "win/testing.h"

namespace {

using KeyboardTest = win::test::RootTest;

TEST_F(KeyboardTest, KeyNames) {
  struct Row {
    const char* name;
    int key;
  } rows[] = {
      {"Escape", VK_ESCAPE}, {"esc", VK_ESCAPE}, {"ENTER", VK_RETURN}, {"Shift", VK_SHIFT}, {"ctrl", VK_CONTROL},
      {"Alt", VK_MENU},      {"a", 'A'},         {"7", '7'},           {"F1", 0x70},        {"f12", 0x7B},
      // not keys
      {"", 0}, {"F0", 0}, {"F13", 0}, {"F1x", 0}, {"Hyper", 0}, {"ab", 0}, {"-", 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(win::virtualKeyNamed(r.name), r.key);
  }
}

TEST_F(KeyboardTest, HeldKeysAnswerTheHighBitAndOncePressed) {
  EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), 0);
  win::holdKey(VK_ESCAPE);
  EXPECT_EQ(static_cast<unsigned short>(GetAsyncKeyState(VK_ESCAPE)), 0x8001u);  // down, and pressed since
  EXPECT_EQ(static_cast<unsigned short>(GetAsyncKeyState(VK_ESCAPE)), 0x8000u);
  EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);
  win::holdKey(VK_ESCAPE);  // held already: no new press
  EXPECT_EQ(static_cast<unsigned short>(GetAsyncKeyState(VK_ESCAPE)), 0x8000u);
  win::releaseKey(VK_ESCAPE);
  EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), 0);
  // Pressed and let go between two polls: the low bit tells of it once.
  win::holdKey('A');
  win::releaseKey('A');
  EXPECT_EQ(GetAsyncKeyState('A'), 1);
  EXPECT_EQ(GetAsyncKeyState('A'), 0);
  win::holdKey(VK_SHIFT);
  win::releaseAllKeys();
  EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);
}

}  // namespace
