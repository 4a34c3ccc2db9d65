// The beam's wizard module: whether the design wizard opens at start-up or from the main window,
// its six buttons (help, cancel, back, next, finish, advanced), the Results and Finished steps,
// the wizard's settings, and the hand-back of the calculation with its view and part type.
#pragma once

#include "beam/frm_wizard.h"

class BeamMessages;

class BeamWizard {
public:
    enum Button { kHelp = 0, kCancel = 1, kBack = 2, kNext = 3, kFinish = 4, kAdvanced = 5 };

    BeamWizard(frmWizard& form, forms::Form& mainForm, BeamModel& model, BeamWizardMain& main, BeamMessages& messages);

    // Opens the wizard (the main window hidden); false when it stays closed because launching at
    // start-up is switched off (the level is then 2).
    bool StartWizard(bool atStartUp);
    void RunButton(int index);
    // The wizard's copies into the beam and the main window, then the calculation when asked;
    // false when the calculation failed.
    bool TakeWizardValues(bool recalculate);
    // The program's own wizard settings: WizMode, and WizLeft/WizTop in the common settings (a
    // minimised dialog stores the place that centres it over the main window).
    void SaveProgramSettings();
    void RestorePosition();
    // The own shape whose views are offered: the wizard's while it is open, else the beam's.
    int ViewShape() const;

private:
    void PrepareResultsStep();
    // The next step of the level from `step` going `by` (+1 or -1).
    int StepOfLevel(int step, int by) const;
    void ToMainWindow();

    frmWizard& form_;
    forms::Form& mainForm_;
    BeamModel& model_;
    BeamWizardMain& main_;
    BeamMessages& messages_;
    bool atStartUp_ = false;
};
