// The keyboard as programs poll it. Nothing is typed here: a script holds keys down and lets
// them go again (cadhost's "%hold KEY" and "%release KEY"), and GetAsyncKeyState answers them.
#pragma once

#include <string>
#include <string_view>

#include "win/types.h"

#ifndef VK_ESCAPE
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#endif

// High bit set while the key is held; low bit set when it went down since the last call.
TQWIN SHORT GetAsyncKeyState(int vKey);

namespace win {
// The virtual-key code of a key name, without case: "Escape" ("Esc"), "Enter", "Tab", "Space",
// "Backspace", "Shift", "Control" ("Ctrl"), "Alt", "F1".."F12", a letter or a digit. 0 for a
// name that is no key.
TQWIN int virtualKeyNamed(std::string_view name);
TQWIN void holdKey(int vKey);
TQWIN void releaseKey(int vKey);
// Lets every key go (a new session, tests).
TQWIN void releaseAllKeys();
}  // namespace win
