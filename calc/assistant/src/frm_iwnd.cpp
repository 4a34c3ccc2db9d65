// frmIWnd: showing the log, the window's place (stored per program when it closes), its minimum
// size, and the toolbar: save as a text file, print, clear, help (also F1).

#include "assistant/frm_iwnd.h"

#include "assistant/info_wnd.h"
#include "forms/app.h"
#include "forms/keys.h"
#include "shell/calc_program.h"
#include "shell/multimsg.h"
#include "shell/settings.h"
#include "shell/tools0.h"
#include "shell/ui_pending.h"
#include "vbrt/numbers.h"
#include "vbrt/numtext.h"
#include "win/recorder.h"

namespace {

// A stored place in twips; a value that is not a number counts as missing.
double StoredTwips(const std::string& name, double defaultValue) {
    std::string text = Settings::GetSetting(name, "");
    return vbrt::IsNumeric(text) ? vbrt::Val(text) : defaultValue;
}

void ShowHelp() { Tools0::ShowHelpFileTopic("Velbrant.chm", "Velbrant_WndLogs.htm"); }

}  // namespace

frmIWnd::frmIWnd()
    : forms::Form("frmIWnd"),
      ImageList1(*this, "ImageList1"),
      Toolbar1(*this, "Toolbar1"),
      txtLogs(*this, "txtLogs"),
      cmd(*this, "cmd") {
    Toolbar1.SetImageList(&ImageList1);
    for (const char* key : {"save", "print", "clear", "help"}) Toolbar1.Add(-1, key);
    OnLoad = [this] {
        // The form's own design properties (setting them loads a form, so they are set here).
        SetBorderStyle(forms::vbSizableToolWindow);
        SetMinButton(false);
        SetMaxButton(false);
        Move(0, 0, 8685, 5040);
        FontSetting::ApplyFonts(*this, false);
        SetCaptions();
        RestorePosition();
    };
    OnResize = [this] { OnResized(); };
    OnUnload = [this](int&) { OnUnloaded(); };
    OnKeyDown = [this](int& keyCode, int&) { OnKey(keyCode); };
    txtLogs.OnKeyDown = [this](int& keyCode, int&) { OnKey(keyCode); };
    Toolbar1.OnButtonClick = [this](forms::ToolbarButton& button) { OnButton(button.Key); };
}

bool frmIWnd::ShowMe(CInfoWnd& infoWnd, bool modal, bool /*showButtons*/) {
    m_InfoWnd = &infoWnd;
    AssistantState& state = infoWnd.State();
    if (state.logWindowShown) {
        Unload();
        Load();
    }
    if (!infoWnd.pr_FillWnd(txtLogs)) return false;
    infoWnd.pr_DoColors(txtLogs);
    state.logWindowShown = true;
    // What the window shows, for a transcript of the run.
    win::recorder().record("window", {{"title", Caption()}, {"text", txtLogs.Text()}});
    Show(modal ? forms::vbModal : forms::vbModeless);
    return true;
}

void frmIWnd::SetCaptions() {
    SetCaption(MultiMsg::GetCalcMessage(134));
    Toolbar1.Buttons("save").ToolTipText = MultiMsg::GetCalcMessage(96);
    Toolbar1.Buttons("clear").ToolTipText = MultiMsg::GetCalcMessage(95);
    Toolbar1.Buttons("print").ToolTipText = MultiMsg::GetCalcMessage(133);
    Toolbar1.Buttons("help").ToolTipText = MultiMsg::GetCalcMessage(42);
}

void frmIWnd::RestorePosition() {
    double left = 0, top = 0, width = 8685, height = 5040;
    if (CalcProgram* program = Common::Program()) {
        forms::Form& main = program->MainForm();
        left = main.Left();
        top = main.Top() + main.Height() / 2;
        width = main.Width();
        height = main.Height() / 2;
    }
    Move(StoredTwips("VelbrantLogWndLeft", left), StoredTwips("VelbrantLogWndTop", top),
         StoredTwips("VelbrantLogWndWidth", width), StoredTwips("VelbrantLogWndHeight", height));
}

void frmIWnd::OnResized() {
    if (Height() < kMinHeight) {
        SetHeight(kMinHeight);
        return;
    }
    if (Width() < kMinWidth) {
        SetWidth(kMinWidth);
        return;
    }
    const double px = forms::Screen().TwipsPerPixelX(), py = forms::Screen().TwipsPerPixelY();
    txtLogs.Move(3 * px, Toolbar1.Top() + Toolbar1.Height() + 3 * py, ScaleWidth() - 6 * px,
                 ScaleHeight() - 6 * py - Toolbar1.Height());
}

void frmIWnd::OnUnloaded() {
    (m_InfoWnd ? m_InfoWnd->State() : GetAssistantState()).logWindowShown = false;
    if (WindowState() == forms::vbMinimized) return;
    Settings::SaveSetting("VelbrantLogWndLeft", vbrt::CStr(Left()));
    Settings::SaveSetting("VelbrantLogWndTop", vbrt::CStr(Top()));
    Settings::SaveSetting("VelbrantLogWndHeight", vbrt::CStr(Height()));
    Settings::SaveSetting("VelbrantLogWndWidth", vbrt::CStr(Width()));
}

void frmIWnd::OnButton(const std::string& key) {
    CInfoWnd& log = m_InfoWnd ? *m_InfoWnd : GetInfoWnd();
    if (key == "save") log.SaveMessagesToFile();
    else if (key == "print") PrintLog();
    else if (key == "clear") log.ClearAllMessages(txtLogs);
    else if (key == "help") ShowHelp();
}

void frmIWnd::OnKey(int& keyCode) {
    if (keyCode == forms::vbKeyF1) ShowHelp();
}

void frmIWnd::PrintLog() {
    // A step that fails is skipped; a cancelled dialog ends the action.
    try {
        cmd.DialogTitle = MultiMsg::GetCalcMessage(133);
        cmd.CancelError = true;
        cmd.Flags = forms::cdlPDReturnDC | (txtLogs.SelLength() > 0 ? forms::cdlPDSelection : 0);
        cmd.ShowPrinter();
    } catch (const forms::CancelError&) {
        return;
    } catch (const forms::Error&) {
    }
    // "Selection" left chosen in the dialog prints the selected text; the document is ended
    // here, so the printout does not wait for the program's end.
    bool selection = (cmd.Flags & forms::cdlPDSelection) && txtLogs.SelLength() > 0;
    try {
        forms::Printer().Print(LogTitle(true) + "\r\n" + (selection ? txtLogs.SelText() : txtLogs.Text()));
    } catch (const forms::Error&) {
    }
    try {
        forms::Printer().EndDoc();
    } catch (const forms::Error&) {
    }
}
