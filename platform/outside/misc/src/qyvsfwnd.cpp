// "QyvSFWnd.dll": bringing a window to the front, recorded.
#include "outside/qyvsfwnd.h"

#include <string>

#include "win/recorder.h"

extern "C" int32_t QyvSetForegroundWindow(HWND window) {
  try {
    win::recorder().record("foreground", {{"window", std::to_string(reinterpret_cast<uintptr_t>(window))}});
    return window ? 1 : 0;
  } catch (...) {
    return 0;
  }
}
