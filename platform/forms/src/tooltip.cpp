// Tooltip windows: their tools, title, colours and delays, set by messages, and their showing.
#include "forms/tooltip.h"

#include <cstdio>

#include "forms/runtime.h"
#include "win/recorder.h"
#include "window_table.h"

namespace forms {

namespace {

// Looks the handle up without creating an entry; null means no tooltip window has that handle. The
// pointer goes straight into the runtime's table, so it must not be used after that tooltip is
// destroyed.
TooltipState* Tip(long hwnd) {
  auto& tips = Runtime::Current().Windows().tooltips;
  auto it = tips.find(hwnd);
  return it == tips.end() ? nullptr : &it->second;
}

// The longest result is "0x" with sixteen digits and the closing zero, 19 characters, which the
// buffer holds.
std::string HexText(intptr_t v) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "0x%lX", static_cast<unsigned long>(v));
  return buffer;
}

}  // namespace

long CreateTooltipWindow(unsigned style) {
  Runtime& rt = Runtime::Current();
  const long h = rt.NewHandle();
  // Indexing the table by the new handle creates the entry; the other fields keep their defaults
  // until messages set them.
  rt.Windows().tooltips[h].style = style;
  return h;
}

bool DestroyTooltipWindow(long hwnd) { return Runtime::Current().Windows().tooltips.erase(hwnd) != 0; }

const TooltipState* FindTooltip(long hwnd) { return Tip(hwnd); }

// Returns false only when the handle is no tooltip window. An unknown message still returns true,
// with result 0.
bool TooltipMessageTo(long tip, unsigned message, intptr_t wParam, intptr_t lParam, intptr_t& result) {
  TooltipState* t = Tip(tip);
  if (!t) return false;
  result = 0;
  // For most of the cases lParam is no TOOLINFO; the pointer is followed only in the two that take
  // one, after a null check.
  const auto* info = reinterpret_cast<const TOOLINFO*>(lParam);
  switch (message) {
    case TTM_ADDTOOLA:
      if (!info) return true;
      t->tools.push_back({info->uFlags, info->hwnd, info->uId, info->lpszText});
      t->messages.push_back("TTM_ADDTOOLA " + HexText(info->uFlags) + " " + info->lpszText);
      result = 1;
      return true;
    case TTM_UPDATETIPTEXTA:
      if (!info) return true;
      // A tool is matched by window and id together; the message is logged even when no tool
      // matches.
      for (TooltipTool& tool : t->tools)
        if (tool.hwnd == info->hwnd && tool.id == info->uId) tool.text = info->lpszText;
      t->messages.push_back("TTM_UPDATETIPTEXTA " + info->lpszText);
      return true;
    case TTM_SETTITLEA: {
      const char* title = reinterpret_cast<const char*>(lParam);
      t->icon = static_cast<long>(wParam);
      t->title = title ? title : "";
      t->messages.push_back("TTM_SETTITLEA " + std::to_string(wParam) + " " + t->title);
      result = 1;
      return true;
    }
    case TTM_SETTIPTEXTCOLOR:
      t->textColor = static_cast<long>(wParam);
      t->messages.push_back("TTM_SETTIPTEXTCOLOR " + HexText(wParam));
      return true;
    case TTM_SETTIPBKCOLOR:
      t->backColor = static_cast<long>(wParam);
      t->messages.push_back("TTM_SETTIPBKCOLOR " + HexText(wParam));
      return true;
    // Any other kind of delay is logged but changes neither field.
    case TTM_SETDELAYTIME: {
      // The time travels in the low word of the parameter.
      const long time = static_cast<long>(lParam & 0xFFFF);
      if (wParam == TTDT_AUTOPOP) t->autoPop = time;
      if (wParam == TTDT_INITIAL) t->initial = time;
      t->messages.push_back("TTM_SETDELAYTIME " + std::to_string(wParam) + " " + std::to_string(time));
      return true;
    }
    default:
      return true;
  }
}

// Records one tip for each matching tool and returns the count, so a window registered in two
// tooltips counts twice; 0 means it has none.
int ShowTooltipsFor(long hwnd) {
  int shown = 0;
  for (auto& [handle, t] : Runtime::Current().Windows().tooltips) {
    for (const TooltipTool& tool : t.tools) {
      // With TTF_IDISHWND the id itself is the window's handle: a flagged tool with hwnd 10 and id
      // 20 answers for window 20, not 10.
      const long toolWindow = (tool.flags & TTF_IDISHWND) ? static_cast<long>(tool.id) : tool.hwnd;
      if (toolWindow != hwnd) continue;
      win::recorder().record("tooltip", {{"window", std::to_string(hwnd)},
                                         {"text", tool.text},
                                         {"title", t.title},
                                         {"icon", std::to_string(t.icon)},
                                         {"style", (t.style & TTS_BALLOON) ? "balloon" : "plain"},
                                         {"centred", (tool.flags & TTF_CENTERTIP) ? "yes" : "no"},
                                         {"closes", std::to_string(t.autoPop)}});
      ++shown;
    }
  }
  return shown;
}

}  // namespace forms
