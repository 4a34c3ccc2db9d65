// The main window's combo timer: a text handed over by a combo box's Click is written into that
// box once the Click has returned, when the list left the box's edit field empty.

#include "forms/window.h"
#include "shaft/frm_main.h"
#include "shell/common_functions.h"
#include "shell/strings_utils.h"
#include "skip_step.h"

void frmMain::InstallComboTimer() {
    tmrCombo.SetInterval(0);
    tmrCombo.OnTimer = [this] { ComboTimerTick(); };
}

void frmMain::WriteBackLater(forms::ComboBox& box, const std::string& text) {
    ComboTimerWindow = box.hWnd();
    tmrCombo.SetTag(text);
    tmrCombo.SetInterval(1);
}

void frmMain::ComboTimerTick() {
    if (comboTimerBusy_) return;
    comboTimerBusy_ = true;
    SkipStep([&] {
        // The window text as a 100-character buffer takes it.
        std::string text = forms::GetWindowText(ComboTimerWindow).substr(0, 99);
        StringsUtils::TrimAtNul(text);
        if (text.empty() && ComboTimerWindow != 0)
            forms::SetWindowText(ComboTimerWindow, CommonFunctions::FormatNumber(tmrCombo.Tag()));
    });
    ComboTimerWindow = 0;
    tmrCombo.SetInterval(0);
    comboTimerBusy_ = false;
}
