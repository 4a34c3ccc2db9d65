// CInfoWnd and its window: the log window shown and closed, its text filled from the entries and
// coloured line by line, and the whole log cleared.

#include "assistant/assistant.h"
#include "assistant/frm_iwnd.h"
#include "assistant/info_wnd.h"
#include "forms/richtext.h"
#include "win/codepage.h"

namespace {

// Creates, shows and unloads the log window, fills its text box from entries_ and colours it. The
// text is UTF-8 while selections count decoded characters, so lengths go through Characters.
// pr_DoColors relies on the text being laid out as pr_FillWnd sets it, each line made of MessDate
// and then Mess.
long Characters(const std::string& text) { return static_cast<long>(win::utf8Decode(text).size()); }

}  // namespace

CInfoWnd::CInfoWnd(AssistantState& state) : state_(state) {}

CInfoWnd::~CInfoWnd() = default;

frmIWnd& CInfoWnd::LogWindow() {
    if (!window_) window_ = std::make_unique<frmIWnd>();
    return *window_;
}

bool CInfoWnd::ShowLogWnd(bool showButtons, bool modal) {
    if (!state_.available) return false;
    frmIWnd& window = LogWindow();
    window.Load();
    window.m_InfoWnd = this;
    return window.ShowMe(*this, modal, showButtons);
}

void CInfoWnd::DropLogWindow() {
    UnloadLogWnd();
    window_.reset();
}

void CInfoWnd::UnloadLogWnd() {
    if (window_ && window_->IsLoaded()) window_->Unload();
}

bool CInfoWnd::pr_FillWnd(forms::RichTextBox& control) const {
    if (entries_.empty()) return false;
    std::string text;
    for (const CInfoWndMess& entry : entries_) text += entry.MessDate + entry.Mess + "\r\n";
    control.SetText(text);
    return true;
}

void CInfoWnd::pr_DoColors(forms::RichTextBox& control) const {
    long start = 0;
    for (const CInfoWndMess& entry : entries_) {
        long length = Characters(entry.MessDate + entry.Mess);
        control.SetSelStart(start);
        control.SetSelLength(length);
        control.SetSelColor(static_cast<forms::Color>(entry.TextColor));
        // The 2 is the CR LF that pr_FillWnd puts after each entry: an entry of 10 characters at 0
        // puts the next at 12. A different line end there needs the same change here, or the
        // colours drift.
        start += length + 2;
    }
    control.SetSelStart(Characters(control.Text()));
}

bool CInfoWnd::ClearAllMessages(forms::RichTextBox& control) {
    control.SetSelStart(0);
    control.SetSelLength(Characters(control.Text()));
    control.SetSelText("");
    ClearInfowndMessagesfromProtocol();
    ClearInfowndMessagesfromClass();
    // The markers go with the log that GetInfoWnd() returns, so clearing another CInfoWnd leaves
    // them in place.
    if (this == &::GetInfoWnd()) {
        InfoWnd::RemoveErrorMarkers();
        InfoWnd::RemoveHelpMarkers();
    }
    return true;
}
