// The shaft design wizard: the wizard window (introduction and finishing steps) and, between
// them, the main window in edit mode and, above the Designer level, in calculation mode. The
// wizard keeps the current step, switches and centres the windows, enables the step buttons of
// the window shown, writes the captions, carries out the step buttons (help, cancel, back,
// next, finish, advanced) and keeps its settings.
//
//   step   level 0 (3 steps)                 levels 1 and 2 (4 steps)
//   0      wizard window, introduction       the same
//   1      main window, edit mode, header    main window, edit mode, menus and toolbar
//   2      wizard window, finishing step     main window, calculation mode
//   3      -                                 calculation, then wizard window, finishing step
#pragma once

#include <cstdint>
#include <functional>

#include "forms/controls.h"
#include "shell/wizard_form.h"

class frmMain;

// The wizard window: fraStep(0) the introduction (level and launch choice), fraStep(1) the
// finishing step (the view to insert).
class frmShaftWizard : public WizardForm {
public:
    frmShaftWizard();

    // Step 0: calculation messages 12 and 13; steps 2 and 3: 14 and 15; any other: empty.
    void SetStepCaption(int16_t step, int16_t direction) override;
    // The form's interface the step buttons ask: nothing to cancel, every step may be left.
    void CancelWizard() {}
    bool ControlStep(int index) {
        (void)index;
        return true;
    }

    forms::Frame fraHeader, fraNav;
    forms::ControlArray<forms::Line> Line1;
    forms::ControlArray<forms::Image> imgStep;
    forms::Label lblIntro, lblFinish;
};

class ShaftWizard {
public:
    enum Button { kHelp = 0, kCancel = 1, kBack = 2, kNext = 3, kFinish = 4, kAdvanced = 5 };

    // Drives the two windows (not owned) and installs the step buttons' and the level options'
    // handlers on both.
    ShaftWizard(frmMain& main, frmShaftWizard& wizard);

    // The current step.
    int GetWizardMode() const { return Step; }
    // Goes to a step: the window of the step shown (the main window in its mode), the one shown
    // before hidden, the new one centred over it, the captions written.
    void SetWizardMode(int step);
    void DoStepButton(int index);
    // Back, Next, Finish and Advanced of the window shown; the frames of the wizard window; the
    // menus, toolbar and header of the main window by the level; on the last step the views.
    void UpdateStepButtons(forms::Form& form);
    void UpdateCaptions();
    // The step count of the level (3 at level 0, else 4; one fewer when the data file offers no
    // view to insert, the last step's only content); returns the level.
    int UpdateStepCount();
    // Whether the data file offers a view to insert (one still valid for the calculation).
    static bool ViewOffered();
    // Centres `to` over `from`, kept on the screen.
    static void CenterFormOver(forms::Form& from, forms::Form& to);
    // WizMode, WizLeft and WizTop (while the wizard window is shown), ShowGrooves; every call
    // writes what holds at that moment.
    void SaveWizardSettings();

    // The common setting ExtData: the stored-shaft browser is offered before the calculation.
    bool ExtData = false;
    // The stored-shaft browser (modal); true when a stored shaft was taken. Not installed: no
    // browser is offered.
    std::function<bool()> ShowStoredShafts;
    // A whole calculation run (step 3 and Finish); installed by the program.
    std::function<bool()> CalculateWithAssistant;

    int Step = 0;
    int StepCount = 3;

private:
    // Runs the calculation for step 3 and Finish; true when it succeeded (or none is installed).
    bool Calculated();
    void OnMainNav(int index);
    void OnLevelOption(int level);

    frmMain& main_;
    frmShaftWizard& wizard_;
    bool storedShaftTaken_ = false;
    bool choosingLevel_ = false;
};
