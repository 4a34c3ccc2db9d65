// The design of the wizard form's shared controls: step texts at the top, the step frames below
// them (made by the program), the level frame and the buttons along the bottom.

#include "shell/wizard_form.h"

// Builds the wizard form's controls and gives them their fixed places, leaving captions and step
// frames to others. The constructor creates the elements of the control arrays, so they exist
// before any code indexes them, while the form's own size and border are set by the OnLoad
// handler.
WizardForm::WizardForm(std::string name)
    : forms::Form(std::move(name)),
      chkLaunchOnStartup(*this, "chkLaunchOnStartup"),
      fraStep(*this, "fraStep"),
      Frame1(*this, "Frame1"),
      lblType(*this, "lblType", &Frame1),
      OptionWiz(*this, "OptionWiz"),
      cmdNav(*this, "cmdNav"),
      ViewList(*this, "ViewList"),
      picView(*this, "picView"),
      lblStepDesc(*this, "lblStepDesc"),
      cmdOpenInBrowser(*this, "cmdOpenInBrowser"),
      lblContinue(*this, "lblContinue"),
      lblClose(*this, "lblClose") {
    OnLoad = [this] {
        Move(0, 0, 7290, 5760);
        SetBorderStyle(forms::vbFixedDialog);
        SetMinButton(false);
        SetMaxButton(false);
    };
    lblStepDesc.Create(0).Move(240, 120, 6720, 255);
    lblStepDesc.Create(1).Move(480, 420, 6480, 495);
    lblStepDesc(1).SetWordWrap(true);
    ViewList.Move(240, 1080, 2775, 2010);
    picView.Move(3240, 1080, 3735, 2010);
    cmdOpenInBrowser.Move(240, 3240, 2775, 375);
    // Both labels take the same place, so only one of them can be readable at a time.
    lblContinue.Move(240, 3720, 4000, 255);
    lblClose.Move(240, 3720, 4000, 255);
    Frame1.Move(120, 4020, 3615, 735);
    lblType.Move(120, 240, 1455, 255);
    // The index is the wizard mode; the tops are 180, 345 and 510 within Frame1.
    for (int level = 0; level < 3; ++level) OptionWiz.Create(level, &Frame1).Move(1620, 180 + 165 * level, 1900, 195);
    chkLaunchOnStartup.Move(3960, 4260, 3135, 255);
    // Indexed by the button constants, so the entries must follow their order.
    const double buttonLeft[] = {0, 5940, 2460, 3600, 4740, 120};
    for (int nav = kCancel; nav <= kAdvanced; ++nav)
        cmdNav.Create(nav).Move(buttonLeft[nav], 4860, 1095, 375);
    cmdNav(kCancel).SetCancel(true);
    cmdNav(kNext).SetDefault(true);
}
