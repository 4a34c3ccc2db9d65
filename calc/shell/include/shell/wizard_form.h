// WizardForm: the controls of a calculation program's wizard form (frmWizard) that the wizard
// frame uses. A program derives its wizard form from it, makes the step frames fraStep(0..n-1)
// with their contents (each frame's Tag: bit 2^level set for every level the step belongs to),
// wires its own step navigation to cmdNav and writes the step texts in SetStepCaption.
#pragma once

#include <cstdint>
#include <string>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/picturebox.h"

class WizardForm : public forms::Form {
public:
    // Navigation buttons of cmdNav.
    enum Nav { kCancel = 1, kBack = 2, kNext = 3, kFinish = 4, kAdvanced = 5 };

    explicit WizardForm(std::string name = "frmWizard");

    // The two step texts lblStepDesc(0) and (1) of a step; direction: 1 forwards, -1 back, 0
    // at start-up.
    virtual void SetStepCaption(int16_t step, int16_t direction) = 0;

    forms::CheckBox chkLaunchOnStartup;
    forms::ControlArray<forms::Frame> fraStep;
    forms::Frame Frame1;
    forms::Label lblType;
    forms::ControlArray<forms::OptionButton> OptionWiz;
    forms::ControlArray<forms::CommandButton> cmdNav;
    forms::ListBox ViewList;
    forms::PictureBox picView;
    forms::ControlArray<forms::Label> lblStepDesc;
    forms::CommandButton cmdOpenInBrowser;
    forms::Label lblContinue;
    forms::Label lblClose;
};
