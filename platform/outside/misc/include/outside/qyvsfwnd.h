// The window library "QyvSFWnd.dll": QyvSetForegroundWindow(window) brings a window to the front.
// There is no window system here: the request is recorded (kind "foreground", field window) and
// answers 1 for a window handle, 0 for none.
#pragma once

#include <cstdint>

#include "win/types.h"

extern "C" {
__attribute__((visibility("default"))) int32_t QyvSetForegroundWindow(HWND window);
}
