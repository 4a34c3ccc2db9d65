// CTooltip: one tooltip window of the platform that serves one window of the program as its only
// tool: when the mouse rests on that window the tip shows, as a balloon or a plain rectangle, with
// an optional title and title icon, optional colours and the object's delays. The program keeps
// one object (modContextMenu::GetTooltip), which gives the markers their balloon tips. Its table
// of per-control tips is kept for subclassed controls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assistant/context_item.h"
#include "forms/tooltip.h"

class CTooltip {
public:
    CTooltip();
    ~CTooltip();
    CTooltip(const CTooltip&) = delete;
    CTooltip& operator=(const CTooltip&) = delete;

    // 1: balloon; anything else a plain tip. Used by the next Create.
    void SetStyle(int32_t style) { style_ = style; }
    int32_t Style() const { return style_; }
    void SetCentered(bool centered) { centered_ = centered; }
    bool Centered() const { return centered_; }
    // Makes the tip window for a window (replacing the one there was).
    void Create(long parentWindow);
    // 0 none, 1 information, 2 warning, 3 error; sent with the title when both are set.
    void SetIcon(int32_t icon);
    int32_t Icon() const { return icon_; }
    // Colours: 0 is not applied by Create, but sent when written while the tip exists.
    void SetForeColor(int32_t color);
    int32_t ForeColor() const { return foreColor_; }
    void SetTitle(const std::string& title);
    const std::string& Title() const { return title_; }
    void SetBackColor(int32_t color);
    int32_t BackColor() const { return backColor_; }
    // Also changes the text of the tool a tip window already has.
    void SetTipText(const std::string& text);
    const std::string& TipText() const { return tool_.lpszText; }
    void Destroy();
    // Milliseconds the tip stays (held at the longest the tip accepts, 32767) and the mouse rests
    // before it shows.
    int32_t VisibleTime() const { return visibleTime_; }
    void SetVisibleTime(int32_t ms) { visibleTime_ = ms; }
    int32_t DelayTime() const { return delayTime_; }
    void SetDelayTime(int32_t ms) { delayTime_ = ms; }

    bool SetControl(forms::Control* control, long hwnd, long previousProc, const std::string& message,
                    const std::string& title);
    void TerminateAllCTRLProcesses();
    bool GetProcOld(long hwnd, long& proc) const;
    bool GetCtrlMessage(long hwnd, std::string& message, std::string& title) const;

    long TipWindow() const { return tipWindow_; }

    // The longest time a tip stays open (the platform takes the time in 16 bits).
    static constexpr int32_t kMaxVisibleTime = 32767;

private:
    void SendTitle();

    int32_t backColor_ = 0;
    std::string title_;
    int32_t foreColor_ = 0;
    int32_t icon_ = 0;
    bool centered_ = false;
    int32_t style_ = 0;
    int32_t visibleTime_ = 500000000;
    int32_t delayTime_ = 500;
    long tipWindow_ = 0;
    long parentWindow_ = 0;
    forms::TOOLINFO tool_;
    std::vector<CContextItem> controls_;
};
