// CTooltip: the tip window made for a window, with its title, colours and delays.

#include "assistant/tooltip.h"

#include <algorithm>

#include "forms/control.h"
#include "forms/runtime.h"
#include "forms/winproc.h"

namespace {

// Owns one tip window, made by Create and given up by Destroy or the destructor, and keeps its
// settings in members. Title, icon, colours and text may be set before Create, which uses the
// stored values, or later, when the setters also send them to the live window. Apart from that,
// controls_ records a message, a title and the previous window procedure for each window entered,
// and TerminateAllCTRLProcesses puts those procedures back.
intptr_t Send(long tip, unsigned message, intptr_t wParam, intptr_t lParam) {
    return forms::SendMessage(tip, message, wParam, lParam);
}

}  // namespace

CTooltip::CTooltip() = default;

CTooltip::~CTooltip() { Destroy(); }

void CTooltip::Create(long parentWindow) {
    // Allows a repeated Create: the former window goes before its handle is overwritten.
    Destroy();
    parentWindow_ = parentWindow;
    unsigned style = forms::TTS_ALWAYSTIP | forms::TTS_NOPREFIX;
    if (style_ == 1) style |= forms::TTS_BALLOON;
    tipWindow_ = forms::CreateTooltipWindow(style);
    tool_.cbSize = 44;
    // TTF_IDISHWND makes uId a window handle, so the tip serves the whole window; TTF_SUBCLASS
    // lets the tip pick up that window's mouse messages by itself.
    tool_.uFlags = forms::TTF_IDISHWND | forms::TTF_SUBCLASS | (centered_ ? forms::TTF_CENTERTIP : 0u);
    tool_.hwnd = parentWindow;
    tool_.uId = static_cast<uintptr_t>(parentWindow);
    Send(tipWindow_, forms::TTM_ADDTOOLA, 0, reinterpret_cast<intptr_t>(&tool_));
    if (!title_.empty() || icon_ != 0) Send(tipWindow_, forms::TTM_SETTITLEA, icon_, reinterpret_cast<intptr_t>(title_.c_str()));
    // At creation a stored colour of 0 counts as not set and leaves the tip its own colour.
    if (foreColor_ != 0) Send(tipWindow_, forms::TTM_SETTIPTEXTCOLOR, foreColor_, 0);
    if (backColor_ != 0) Send(tipWindow_, forms::TTM_SETTIPBKCOLOR, backColor_, 0);
    // A tip meant to stay is held at the longest time the tip accepts, not cut to 16 bits.
    Send(tipWindow_, forms::TTM_SETDELAYTIME, forms::TTDT_AUTOPOP, std::clamp(visibleTime_, 0, kMaxVisibleTime));
    Send(tipWindow_, forms::TTM_SETDELAYTIME, forms::TTDT_INITIAL, std::clamp(delayTime_, 0, kMaxVisibleTime));
}

void CTooltip::SendTitle() {
    // Nothing is sent until window, icon and title are all there, so SetIcon and SetTitle may come
    // in either order.
    if (tipWindow_ && icon_ != 0 && !title_.empty())
        Send(tipWindow_, forms::TTM_SETTITLEA, icon_, reinterpret_cast<intptr_t>(title_.c_str()));
}

void CTooltip::SetIcon(int32_t icon) {
    icon_ = icon;
    SendTitle();
}

void CTooltip::SetTitle(const std::string& title) {
    title_ = title;
    SendTitle();
}

void CTooltip::SetForeColor(int32_t color) {
    foreColor_ = color;
    if (tipWindow_) Send(tipWindow_, forms::TTM_SETTIPTEXTCOLOR, color, 0);
}

void CTooltip::SetBackColor(int32_t color) {
    backColor_ = color;
    if (tipWindow_) Send(tipWindow_, forms::TTM_SETTIPBKCOLOR, color, 0);
}

void CTooltip::SetTipText(const std::string& text) {
    tool_.lpszText = text;
    if (tipWindow_) Send(tipWindow_, forms::TTM_UPDATETIPTEXTA, 0, reinterpret_cast<intptr_t>(&tool_));
}

void CTooltip::Destroy() {
    // Without a current runtime only the handle is forgotten. The zero makes a second Destroy do
    // nothing.
    if (tipWindow_ && forms::Runtime::HasCurrent()) forms::DestroyTooltipWindow(tipWindow_);
    tipWindow_ = 0;
}

bool CTooltip::SetControl(forms::Control* control, long hwnd, long previousProc, const std::string& message,
                          const std::string& title) {
    CContextItem item;
    item.ctrl = control;
    item.CtrlName = control ? control->Name() : "";
    item.hWnd = hwnd;
    item.ItemProcID = previousProc;
    item.Message = message;
    item.Title = title;
    // Duplicates are not filtered out; the lookups below search from the front, so the first entry
    // for a window wins.
    controls_.push_back(item);
    return true;
}

void CTooltip::TerminateAllCTRLProcesses() {
    for (const CContextItem& item : controls_) {
        long proc = 0;
        // The procedure is looked up by window, not taken from the item: a window entered twice
        // gets its first recorded procedure back both times.
        if (item.hWnd && GetProcOld(item.hWnd, proc)) forms::SetWindowProc(item.hWnd, proc);
    }
}

bool CTooltip::GetProcOld(long hwnd, long& proc) const {
    for (const CContextItem& item : controls_)
        if (item.hWnd == hwnd) {
            proc = item.ItemProcID;
            return true;
        }
    return false;
}

bool CTooltip::GetCtrlMessage(long hwnd, std::string& message, std::string& title) const {
    for (const CContextItem& item : controls_)
        if (item.hWnd == hwnd) {
            message = item.Message;
            title = item.Title;
            return true;
        }
    return false;
}
