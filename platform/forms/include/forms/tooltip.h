// Tooltip windows (window class "tooltips_class32"): a tip serves the windows added as its tools
// and shows itself when the mouse rests on one of them (the UI script's "hover"). Messages reach
// it through SendMessage: TTM_ADDTOOLA and TTM_UPDATETIPTEXTA with a TOOLINFO, TTM_SETTITLEA
// (icon, title), the text and background colours, and TTM_SETDELAYTIME, whose time the tip takes
// in its low 16 bits. A showing is recorded (kind "tooltip": the tool's window, the text, the
// title and its icon, balloon or plain, centred, and the milliseconds until it closes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace forms {

enum TooltipStyle : unsigned { TTS_ALWAYSTIP = 0x1, TTS_NOPREFIX = 0x2, TTS_BALLOON = 0x40 };
enum ToolFlags : unsigned { TTF_IDISHWND = 0x1, TTF_CENTERTIP = 0x2, TTF_SUBCLASS = 0x10 };
enum TooltipMessage : unsigned {
  TTM_SETDELAYTIME = 0x0403, TTM_ADDTOOLA = 0x0404, TTM_UPDATETIPTEXTA = 0x040C, TTM_SETTIPBKCOLOR = 0x0413,
  TTM_SETTIPTEXTCOLOR = 0x0414, TTM_SETTITLEA = 0x0420,
};
enum TooltipDelay : unsigned { TTDT_AUTOPOP = 2, TTDT_INITIAL = 3 };

// TOOLINFO (44 bytes on the platform) with the fields the tip reads.
struct TOOLINFO {
  uint32_t cbSize = 44;
  uint32_t uFlags = 0;
  long hwnd = 0;
  uintptr_t uId = 0;
  long hinst = 0;
  std::string lpszText;
};

struct TooltipTool {
  uint32_t flags = 0;
  long hwnd = 0;
  uintptr_t id = 0;
  std::string text;
};

// What a tip holds, and every message it received ("TTM_SETTITLEA 0 Error"), for tests.
struct TooltipState {
  unsigned style = 0;
  std::vector<TooltipTool> tools;
  std::string title;
  long icon = 0;
  long textColor = -1, backColor = -1;  // -1: the platform's
  long autoPop = 5000, initial = 500;
  std::vector<std::string> messages;
};

// CreateWindowEx of the class "tooltips_class32" with a style; the tip's window handle.
long CreateTooltipWindow(unsigned style);
// Destroys a tooltip window; false for any other handle.
bool DestroyTooltipWindow(long hwnd);
// The tip of a handle (nullptr when it is none or destroyed).
const TooltipState* FindTooltip(long hwnd);
// A message to a tip; false when the handle is no tip.
bool TooltipMessageTo(long tip, unsigned message, intptr_t wParam, intptr_t lParam, intptr_t& result);
// The mouse rests on a window: each tip serving it shows. Answers how many showed.
int ShowTooltipsFor(long hwnd);

}  // namespace forms
