// The beam's wizard module.

#include "beam/beam_wizard.h"

#include "assistant/context_menu.h"
#include "beam/beam_report.h"
#include "beam/calculation.h"
#include "beam/link_vars.h"
#include "forms/app.h"
#include "shell/assistant_seam.h"
#include "shell/calc_files.h"
#include "shell/calc_program.h"
#include "shell/common.h"
#include "shell/html_report.h"
#include "shell/protocol.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/tools0.h"
#include "shell/wizard.h"
#include "vbrt/numbers.h"
#include "vbrt/numtext.h"

namespace {

const char* const kProgramKey = "RUDO";

}  // namespace

// The navigation buttons all funnel into RunButton by index, which moves between steps, runs the
// calculation and leaves for the main window or the host. The handlers capture this and the object
// holds references only, so it must stay at the same address, with the forms and model alive, as
// long as the form can raise events.
BeamWizard::BeamWizard(frmWizard& form, forms::Form& mainForm, BeamModel& model, BeamWizardMain& main,
                       BeamMessages& messages)
    : form_(form), mainForm_(mainForm), model_(model), main_(main), messages_(messages) {
    form_.cmdNav.OnEach([this](forms::CommandButton& button) {
        const int index = button.Index();
        button.OnClick = [this, index] {
            // Runs before the leave check, so the grid is restored even when CanLeaveStep then
            // refuses.
            if (index == kCancel) form_.RestoreMainSectionGrid();
            if (form_.CanLeaveStep(index)) RunButton(index);
        };
    });
    // Closing from the control menu is refused and replayed as a Cancel click, so it passes the
    // same checks. Other modes return at once and the unload proceeds.
    form_.OnQueryUnload = [this](int& cancel, int mode) {
        if (mode != forms::vbFormControlMenu) return;
        cancel = 1;
        form_.cmdNav(kCancel).OnClick();
    };
    form_.OnUnload = [this](int&) {
        // A failure to remove the menus is swallowed so that the settings below are still saved.
        try {
            modContextMenu::RemoveFormContextMenus(form_.hWnd());
        } catch (const std::exception&) {
        }
        Wizard::SaveWizardSettings();
    };
}

// Returns true when the wizard is shown. False means mode 2 was set without opening the dialog,
// and the caller has to carry on with the main window.
bool BeamWizard::StartWizard(bool atStartUp) {
    atStartUp_ = atStartUp;
    std::string launch = Settings::GetSetting("LaunchOnStartup", "");
    if (launch.empty()) launch = Settings::GetCommonSetting("LaunchOnStartup", "");
    int32_t advanced = 2;
    // With "0" stored and the mode change allowed, a start-up call skips the wizard, while a later
    // call with atStartUp false still opens it.
    if (launch == "0" && Common::RequireProgram().CanChangeWizardMode(advanced) && atStartUp) {
        Wizard::SetWizardMode(2, false);
        return false;
    }
    // The check box shows the setting; touching the dialog loads it with fresh copies.
    Wizard::InitWizard();
    Common::Assistant().UnloadAssistant(true);
    mainForm_.Hide();
    form_.Show();
    Common::ClearComboSelection(form_);
    return true;
}

// Each step's Tag is a bit mask of the modes that show it. In mode 1 the bit is 2, so going
// forward from step 1 past a step tagged "1" to one tagged "3" returns 3. The first and last steps
// end the search whatever their tag. The stride must not be zero, or the loop could spin forever.
int BeamWizard::StepOfLevel(int step, int by) const {
    const int bit = 1 << Wizard::GetWizardMode();
    int b = step + by;
    while (b > 0 && b < Wizard::GetStepCount() - 1 && (vbrt::CLng(vbrt::Val(form_.fraStep(b).Tag())) & bit) == 0) b += by;
    return b;
}

void BeamWizard::ToMainWindow() {
    form_.Unload();
    mainForm_.Show();
}

void BeamWizard::RunButton(int index) {
    switch (index) {
    case kHelp: Tools0::ShowHelpContents(); break;
    case kCancel:
        if (atStartUp_) {
            WizUtils::CancelToHost();
            Common::ExitApplication();
        }
        form_.Unload();
        Wizard::SetWizardMode(2, false);
        mainForm_.Show();
        break;
    case kBack: {
        const int b = StepOfLevel(Wizard::GetCurrentStep(), -1);
        // The counter moves by one per click even when StepOfLevel skips several steps, so it is
        // not the step index.
        Wizard::SetStepCounter(static_cast<int16_t>(Wizard::GetStepCounter() - 1));
        Wizard::ShowStep(static_cast<int16_t>(b), 1);
        break;
    }
    case kNext: {
        if (Wizard::GetWizardMode() == 2) {
            RunButton(kAdvanced);
            break;
        }
        Wizard::SetStepCounter(static_cast<int16_t>(Wizard::GetStepCounter() + 1));
        const int b = StepOfLevel(Wizard::GetCurrentStep(), 1);
        // With six steps, arriving at step 4 calculates and loads the report, and arriving at step
        // 5 refreshes the views. Both happen before the step is shown.
        if (b == Wizard::GetStepCount() - 2) PrepareResultsStep();
        if (b == Wizard::GetStepCount() - 1) Wizard::UpdateValidViews();
        Wizard::ShowStep(static_cast<int16_t>(b), 2);
        break;
    }
    case kFinish: {
        // A calculation that fails keeps the user in the wizard with its message. The Engineer
        // level took the values at its Results step; they are taken again so that what is handed
        // back is what the wizard shows and did calculate.
        if (Wizard::GetWizardMode() < 2 && !TakeWizardValues(true)) return;
        const std::string& protocol = Common::GlobalProtocolName;
        if (Settings::IsKdxMode(kProgramKey)) {
            Protocol::PutViewKey(protocol, "MODEL");
        } else if (form_.ViewList.ListIndex() >= 0) {
            const std::vector<Wizard::View>& views = Wizard::GetViews();
            // The list row is not the view index; ItemData carries it, and it is checked against
            // the size before use.
            const size_t view = static_cast<size_t>(form_.ViewList.ItemData(form_.ViewList.ListIndex()));
            if (view < views.size()) Protocol::PutViewKey(protocol, views[view].key);
        }
        // Must be tested before the flag is set just below, otherwise the keyword would never be
        // written.
        if (!Common::GlobalRecalc)
            Protocol::PutKeyWord(protocol, "ACAD", "CalcSmartPart", Wizard::GetSmartPartMode() ? "1" : "0");
        Common::GlobalRecalc = true;
        WizUtils::ReturnToHost();
        Common::ExitApplication();
    }
    case kAdvanced:
        // A result of 2 leaves the wizard open with nothing taken over.
        if (Wizard::SetWizardMode(2, true) == 2) return;
        if (Wizard::GetCurrentStep() > 0) TakeWizardValues(false);
        form_.Unload();
        // Recalculates only when link variables exist; the main window appears whatever the
        // outcome.
        if (XavLink::GetLinkVarCount() != 0) Vypocet::Recalculate(model_, messages_, true);
        mainForm_.Show();
        break;
    default: break;
    }
}

// Values are saved first because the calculation works on the model. Without recalculation the
// result is true, and the first tab is selected even after a failure.
bool BeamWizard::TakeWizardValues(bool recalculate) {
    form_.SaveValuesToMainForm();
    const bool calculated = !recalculate || Vypocet::Recalculate(model_, messages_, true);
    main_.SelectFirstTab();
    return calculated;
}

void BeamWizard::PrepareResultsStep() {
    // A calculation that fails has said why; its results are no report.
    if (!TakeWizardValues(true)) return;
    std::string report;
    // Read afresh: a report written again under the same name must not come from the cache.
    bool written = false;
    // The flag stays false unless CreateHtmlReport returns true, so the browser is not sent to a
    // report that was not produced.
    Vypocet::ReportWrittenOrSaid([&] { written = HTML::CreateHtmlReport(report, true); });
    if (written && !report.empty()) form_.wbrResults.Navigate2(report, forms::navNoReadFromCache);
}

void BeamWizard::SaveProgramSettings() {
    Settings::SaveSetting("WizMode", form_.OptionWiz(0).Value() ? "0" : "1");
    if (form_.WindowState() != forms::vbMinimized) {
        Settings::SaveCommonSetting("WizLeft", vbrt::CStr(form_.Left()));
        Settings::SaveCommonSetting("WizTop", vbrt::CStr(form_.Top()));
    } else if (mainForm_.WindowState() != forms::vbMinimized) {
        // Centred with the dialog's own size (a minimised window reports the size of its icon).
        const double left = mainForm_.Left() + vbrt::IntDiv(mainForm_.Width() - frmWizard::kWidth, 2);
        const double top = mainForm_.Top() + vbrt::IntDiv(mainForm_.Height() - frmWizard::kHeight, 2);
        Settings::SaveCommonSetting("WizLeft", vbrt::CStr(left));
        Settings::SaveCommonSetting("WizTop", vbrt::CStr(top));
    }
}

void BeamWizard::RestorePosition() {
    form_.Move(vbrt::Val(Settings::GetCommonSetting("WizLeft", "0")),
               vbrt::Val(Settings::GetCommonSetting("WizTop", "0")));
}

// While the form is loaded its own shape counts, since the model receives the wizard's values only
// when they are taken over.
int BeamWizard::ViewShape() const { return form_.IsLoaded() ? form_.ViewShape() : model_.Section.P_Curr; }
