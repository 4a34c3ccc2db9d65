// Wizard: the frame around the program's wizard form: start-up, one step at a time, captions,
// the step count of the level, the wizard settings, and the default wizard hooks of a program.

#include "shell/wizard.h"

#include <string>

#include "shell/calc_files.h"
#include "shell/calc_program.h"
#include "shell/common.h"
#include "shell/multimsg.h"
#include "shell/protocol.h"
#include "shell/settings.h"
#include "shell/ui_pending.h"
#include "shell/wizard_form.h"
#include "vbrt/error.h"
#include "vbrt/numbers.h"
#include "vbrt/numtext.h"
#include "wizard_state.h"

namespace Wizard {

using detail::SkipOnError;

namespace {

// Where a step frame waits while another step is shown.
constexpr double kOutOfSight = -20000;

// The zero-based step on show. ShowStep reads it to find the frame to put away and sets it last.
int16_t gCurrentStep = 0;
int16_t gStepCount = 0;
// The position shown in the caption, counted from 1. It is kept apart from gCurrentStep because a
// level may leave steps out.
int16_t gStepCounter = 1;
// Keeps the program's wizard settings from being written twice; ResetFrame allows them again.
bool gProgramSettingsSaved = false;

// A program without a wizard form raises an error here, so callers can use the reference
// unchecked.
WizardForm& Form() {
    WizardForm* form = Common::RequireProgram().GetWizardForm();
    if (!form) vbrt::Raise(vbrt::kObjectNotSet);
    return *form;
}

}  // namespace

namespace detail {

bool ProgramSettingsSaved() { return gProgramSettingsSaved; }

void MarkProgramSettingsSaved() { gProgramSettingsSaved = true; }

void ResetFrame() {
    gCurrentStep = 0;
    gStepCount = 0;
    gStepCounter = 1;
    gProgramSettingsSaved = false;
}

}  // namespace detail

// Returns 1 when the start-up launch is switched off and 0 otherwise.
int16_t InitWizard() {
    WizardForm& form = Form();
    CalcProgram& program = Common::RequireProgram();
    std::string launch = Settings::GetSetting("LaunchOnStartup", "");
    // The program's own setting comes before the common one. Only "0" switches the launch off, so
    // a setting found in neither place counts as on.
    if (launch.empty()) launch = Settings::GetCommonSetting("LaunchOnStartup", "");
    form.chkLaunchOnStartup.SetValue(launch == "0" ? forms::vbUnchecked : forms::vbChecked);
    const int16_t result = launch == "0" ? 1 : 0;

    std::string smart;
    Protocol::GetKeyWord(Common::GlobalProtocolName, "ACAD", "ReallySmartPart", smart);
    // A "0" or "1" in the protocol wins; with anything else the shared stored value is used, or 0
    // when it cannot be read.
    if (smart == "0" || smart == "1") {
        SetSmartPartMode(smart == "1" ? 1 : 0);
    } else {
        int32_t shared = 0;
        if (!Settings::ReadSharedLocalValue(shared)) shared = 0;
        SetSmartPartMode(static_cast<int16_t>(shared));
    }

    SetWizardCaptions();
    program.RestoreWizardPosition();
    // The count must be known before ShowStep, which derives the last step and the caption's total
    // from it.
    gStepCount = static_cast<int16_t>(form.fraStep.Count());
    // All frames are moved away first, so that ShowStep has only the wanted one to bring back.
    form.fraStep.ForEach([](forms::Frame& frame) { frame.SetLeft(kOutOfSight); });
    form.OptionWiz(GetWizardMode()).SetValue(true);
    gStepCounter = 1;
    ShowStep(0, 0);
    LoadViews();
    if (!Cbase::IsShowTypeFlag16Clear() && Common::GlobalDrawn) form.ViewList.SetEnabled(false);
    if (forms::Form* scenario = program.ScenarioForm())
        if (scenario->IsLoaded() && scenario->Visible()) scenario->Hide();
    return result;
}

void ShowStep(int16_t step, int16_t direction) {
    WizardForm& form = Form();
    form.fraStep(step);  // a step the form does not have fails here, before anything changes
    // Steps count from 0: with five frames, step 4 is the last, where Finish replaces Next.
    const bool last = step + 1 == gStepCount;
    form.cmdNav(WizardForm::kBack).SetEnabled(step > 0);
    form.cmdNav(WizardForm::kNext).SetEnabled(!last);
    form.cmdNav(WizardForm::kFinish).SetEnabled(last);
    // The remembered step may have no frame in this form, hence the Exists check. The frame left
    // behind is disabled as well as moved, so its controls cannot take the focus out of sight.
    if (step != gCurrentStep && form.fraStep.Exists(gCurrentStep)) {
        form.fraStep(gCurrentStep).SetEnabled(false);
        form.fraStep(gCurrentStep).SetLeft(kOutOfSight);
    }
    form.fraStep(step).SetLeft(0);
    form.fraStep(step).SetEnabled(true);
    UpdateWizardCaption();
    form.SetStepCaption(step, direction);
    if (last) FillViewList();
    form.cmdNav(WizardForm::kAdvanced).SetVisible(step > 0);
    // Set at the end, so GetCurrentStep still gives the previous step to code called during the
    // change.
    gCurrentStep = step;
}

int16_t GetCurrentStep() { return gCurrentStep; }

int16_t GetStepCount() { return gStepCount; }

void SetStepCounter(int16_t counter) { gStepCounter = counter; }

int16_t GetStepCounter() { return gStepCounter; }

void SetWizardCaptions() {
    WizardForm& form = Form();
    FontSetting::ApplyFonts(form, false);
    // Taken from the font that stands after ApplyFonts, so the order of the two matters.
    forms::Font bold = form.lblStepDesc(0).GetFont();
    bold.SetBold(true);
    form.lblStepDesc(0).SetFont(bold);
    using MultiMsg::GetCalcMessage;
    // For these buttons the constant is also the message number; kAdvanced has to name its message
    // separately.
    for (int nav = WizardForm::kCancel; nav <= WizardForm::kFinish; ++nav)
        form.cmdNav(nav).SetCaption(GetCalcMessage(nav));
    form.cmdNav(WizardForm::kAdvanced).SetCaption(GetCalcMessage(16));
    form.lblType.SetCaption(GetCalcMessage(5));
    form.OptionWiz(0).SetCaption(GetCalcMessage(6));
    form.OptionWiz(1).SetCaption(GetCalcMessage(7));
    form.OptionWiz(2).SetCaption(GetCalcMessage(16));
    form.chkLaunchOnStartup.SetCaption(GetCalcMessage(8));
    form.cmdOpenInBrowser.SetCaption(GetCalcMessage(31));
    form.lblContinue.SetCaption(GetCalcMessage(10));
    form.lblClose.SetCaption(GetCalcMessage(11));
    form.Frame1.SetCaption(GetCalcMessage(28));
}

void UpdateWizardCaption() {
    WizardForm& form = Form();
    CalcProgram& program = Common::RequireProgram();
    try {
        // Each mode owns one bit of a frame's Tag: mode 2 tests bit 4, so a frame tagged "6"
        // counts in modes 1 and 2.
        const int32_t bit = 1 << GetWizardMode();
        // Step 0 counts in every mode whatever its Tag, so the loop begins at 1.
        int steps = 1;
        for (int i = 1; i < gStepCount; ++i)
            if (vbrt::CLng(vbrt::Val(form.fraStep(i).Tag())) & bit) ++steps;
        form.SetCaption(program.GetMainFormCaption() + " - " + std::to_string(gStepCounter) + "/" +
                        std::to_string(steps));
    } catch (const std::exception&) {
        // When the count fails, the caption goes without it rather than the step failing.
        form.SetCaption(program.MainForm().Caption() + " - ");
    }
}

// Stores what InitWizard reads at the next start: the launch choice, the program's own values and
// the smart part mode.
void SaveWizardSettings() {
    SkipOnError([] { Settings::SaveSetting("LaunchOnStartup", Form().chkLaunchOnStartup.Value() ? "1" : "0"); });
    SkipOnError([] { Common::RequireProgram().SaveWizardSettings(); });
    SkipOnError([] { Settings::WriteSharedLocalValue(GetSmartPartMode()); });
}

}  // namespace Wizard

// --- Default wizard hooks of a program -------------------------------------------------------------

std::string CalcProgram::GetMainFormCaption() { return MainForm().Caption(); }

void CalcProgram::RestoreWizardPosition() {
    WizardForm* form = GetWizardForm();
    if (!form) return;
    // Without stored values the form goes to the top left corner, 0,0.
    form->Move(vbrt::Val(Settings::GetSetting("WizLeft", "0")), vbrt::Val(Settings::GetSetting("WizTop", "0")));
}

void CalcProgram::SaveWizardSettings() {
    WizardForm* form = GetWizardForm();
    if (!form || Wizard::detail::ProgramSettingsSaved()) return;
    // Marked before the writing, so a write that fails is not tried again by a later call.
    Wizard::detail::MarkProgramSettingsSaved();
    Settings::SaveSetting("WizMode", form->OptionWiz(0).Value() ? "0" : "2");
    // A hidden or minimized form has no position worth keeping, so the stored one stays.
    if (form->IsLoaded() && form->Visible() && form->WindowState() != forms::vbMinimized) {
        Settings::SaveSetting("WizLeft", vbrt::CStr(form->Left()));
        Settings::SaveSetting("WizTop", vbrt::CStr(form->Top()));
    }
}
