// frmMsgBoxEx: the modal message box with a "do not show again" check box: design layout, texts,
// arrangement for a given place and size, and the confirmation kept for the run.

#include "shell/msgboxex.h"

#include "shell/calc_program.h"
#include "shell/multimsg.h"
#include "shell/ui_pending.h"

namespace {

// State of the run: kept while the form is unloaded and shown again.
bool gConfirmed = false;
std::string gAnswer;

}  // namespace

frmMsgBoxEx::frmMsgBoxEx()
    : forms::Form("frmMsgBoxEx"),
      Image1(*this, "Image1"),
      lblMsg(*this, "lblMsg"),
      Check1(*this, "Check1"),
      lbl6(*this, "lbl6"),
      cmdOK(*this, "cmdOK"),
      cmdCancel(*this, "cmdCancel") {
    OnLoad = [this] {
        // The form's own design properties (setting them loads a form, so they are set here).
        Move(0, 0, 8385, 2520);
        SetBorderStyle(forms::vbFixedSingle);
        SetMinButton(false);
        SetMaxButton(false);
        SetStartUpPosition(1);  // centre of the owner
    };
    Image1.Move(240, 240, 480, 480);
    lblMsg.Move(960, 240, 7215, 1125);
    lblMsg.SetMultiLine(true);
    lblMsg.SetBorderStyle(0);
    lblMsg.SetLocked(true);
    lblMsg.SetBackColor(forms::vbButtonFace);
    Check1.Move(960, 1560, 200, 240);
    lbl6.Move(1320, 1590, 4575, 255);
    lbl6.SetBackStyle(0);
    cmdOK.Move(2900, 2040, 1335, 330);
    cmdOK.SetDefault(true);
    cmdCancel.Move(4440, 2040, 1335, 330);

    cmdOK.OnClick = [this] {
        gConfirmed = true;
        Unload();
    };
    cmdCancel.OnClick = [this] {
        gConfirmed = false;
        Unload();
    };
    Check1.OnClick = [this] { gAnswer = std::to_string(Check1.Value()); };
    lbl6.OnMouseDown = [this](int, int, double, double) {
        Check1.SetValue(Check1.Value() == forms::vbChecked ? forms::vbUnchecked : forms::vbChecked);
    };
    OnQueryUnload = [](int&, int mode) {
        // The close box is no confirmation.
        if (mode == forms::vbFormControlMenu) gConfirmed = false;
    };
}

bool frmMsgBoxEx::ShowMe(const std::string& text, std::string& answer, double top, double left, double height,
                         double width) {
    FontSetting::ApplyFonts(*this, false);
    FillTexts(text);
    ArrangeControls(top, left, height, width);
    Show(forms::vbModal);
    if (!gConfirmed) return false;
    answer = gAnswer;
    return true;
}

void frmMsgBoxEx::FillTexts(const std::string& text) {
    try {
        if (CalcProgram* program = Common::Program()) {
            forms::Form& main = program->MainForm();
            SetIcon(main.Icon());
            SetCaption(main.Caption());
        }
    } catch (const std::exception&) {
    }
    cmdOK.SetCaption(MultiMsg::GetCalcMessage(77));
    cmdCancel.SetCaption(MultiMsg::GetCalcMessage(1));
    lbl6.SetCaption(MultiMsg::GetCalcMessage(191));
    lblMsg.SetText(text);
}

void frmMsgBoxEx::ArrangeControls(double top, double left, double height, double width) {
    if (top != 0 && left != 0) {
        SetLeft(left);
        SetTop(top);
    }
    if (height != 0 && width != 0) {
        SetWidth(width);
        SetHeight(height);
        lblMsg.SetWidth(width - lblMsg.Left());
        lblMsg.SetHeight(height / 3);
        cmdOK.SetLeft(Width() / 2 - cmdOK.Width() - 3);
        cmdCancel.SetLeft(Width() / 2 + 3);
        Check1.SetTop(lblMsg.Top() + lblMsg.Height() + 200);
        lbl6.SetTop(Check1.Top() + 30);
        cmdOK.SetTop(Check1.Top() + 400);
        cmdCancel.SetTop(cmdOK.Top());
    }
}

void frmMsgBoxEx::ResetState() {
    gConfirmed = false;
    gAnswer.clear();
}
