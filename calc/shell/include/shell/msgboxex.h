// frmMsgBoxEx: a modal message box with a check box for not showing the message again. Its
// confirmation and answer (the check box as last clicked) keep their values between showings
// during the run; closing it with the close box is not a confirmation.
#pragma once

#include <string>

#include "forms/controls.h"
#include "forms/form.h"

class frmMsgBoxEx : public forms::Form {
public:
    frmMsgBoxEx();

    // Shows text modally (at the design places when top/left and height/width are 0); true when
    // confirmed with OK, and then answer := the form's answer ("1", "0" or empty).
    bool ShowMe(const std::string& text, std::string& answer, double top, double left, double height,
                double width);

    forms::Image Image1;
    forms::TextBox lblMsg;
    forms::CheckBox Check1;
    forms::Label lbl6;
    forms::CommandButton cmdOK;
    forms::CommandButton cmdCancel;

    // Forgets the confirmation and answer of the run (tests).
    static void ResetState();

private:
    void FillTexts(const std::string& text);
    void ArrangeControls(double top, double left, double height, double width);
};
