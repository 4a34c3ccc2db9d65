// The shaft design wizard: the wizard window's design, the steps by level between the wizard
// window and the main window, the step buttons of both windows, captions, window centring and
// the wizard's settings.

#include "shaft/shaft_wizard.h"

#include <algorithm>
#include <cmath>

#include "forms/app.h"
#include "forms/menu.h"
#include "shaft/bore_display.h"
#include "shaft/frm_main.h"
#include "shell/calc_files.h"
#include "shell/common.h"
#include "shell/multimsg.h"
#include "shell/protocol.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/tools0.h"
#include "shell/wizard.h"
#include "skip_step.h"
#include "vbrt/numtext.h"

namespace {

// Where a step frame waits while the other one is shown.
constexpr double kOutOfSight = -20000;

}  // namespace

// --- The wizard window ---------------------------------------------------------------------------

frmShaftWizard::frmShaftWizard()
    : WizardForm("frmWizard"),
      fraHeader(*this, "fraHeader"),
      fraNav(*this, "fraNav"),
      Line1(*this, "Line1"),
      imgStep(*this, "imgStep"),
      lblIntro(*this, "lblIntro"),
      lblFinish(*this, "lblFinish") {
    OnLoad = [this] {
        SetWidth(7170);
        SetHeight(5175);
        SetBorderStyle(forms::vbFixedSingle);
        SetMaxButton(false);
        SetKeyPreview(true);
        lblIntro.SetCaption(MultiMsg::GetProgramMessage(281));
        lblFinish.SetCaption(MultiMsg::GetCalcMessage(20));
    };
    fraHeader.Move(0, 0, 7200, 885);
    fraHeader.SetBorderStyle(0);
    fraHeader.SetBackColor(forms::vbWindowBackground);
    for (int i = 0; i <= 1; ++i) lblStepDesc(i).SetContainer(&fraHeader);
    // Wide enough for the longest step text on one line.
    lblStepDesc(0).Move(360, 180, 6600, 225);
    // Both text lines end at the same right edge: 360 + 6600 and 600 + 6360 both give 6960, inside
    // the 7200 wide header.
    lblStepDesc(1).Move(600, 480, 6360, 225);
    lblStepDesc(1).SetWordWrap(false);
    // A grey line with a white one 15 twips below it reads as an engraved groove under the header.
    // Each index has to be created before Line1(i) can place it.
    Line1.Create(3).SetBorderColor(forms::Color(0x808080));
    Line1.Create(2).SetBorderColor(forms::Color(0xFFFFFF));
    Line1(3).SetX1(0), Line1(3).SetX2(7200), Line1(3).SetY1(885), Line1(3).SetY2(885);
    Line1(2).SetX1(0), Line1(2).SetX2(7200), Line1(2).SetY1(900), Line1(2).SetY2(900);

    // The introduction step.
    forms::Frame& intro = fraStep.Create(0);
    // Both step frames start left of the window and disabled. UpdateStepButtons later moves the
    // wanted one to left 0 and enables it, so neither shows until a step has been set.
    intro.Move(-10000, 930, 7150, 3500);
    intro.SetBorderStyle(0);
    intro.SetEnabled(false);
    imgStep.Create(0, &intro).Move(240, 240, 2430, 3075);
    imgStep(0).SetStretch(true);
    lblIntro.SetContainer(&intro);
    lblIntro.Move(3090, 210, 3675, 525);
    lblIntro.SetWordWrap(true);
    lblType.SetContainer(&intro);
    lblType.Move(3090, 960, 2400, 195);
    for (int level = 0; level <= 2; ++level) OptionWiz(level).SetContainer(&intro);
    OptionWiz(0).Move(3330, 1290, 2100, 195);
    OptionWiz(1).Move(3330, 1620, 2100, 195);
    // Options 1 and 2 share one place. Option 1 is hidden and disabled just below, so level 2
    // appears directly under level 0 without a gap.
    OptionWiz(2).Move(3330, 1620, 2100, 195);
    // Selected here, before ShaftWizard attaches the click handlers, so this default does not run
    // OnLevelOption.
    OptionWiz(0).SetValue(true);
    OptionWiz(1).SetVisible(false);
    OptionWiz(1).SetEnabled(false);
    chkLaunchOnStartup.SetContainer(&intro);
    chkLaunchOnStartup.Move(3090, 2520, 2490, 315);
    lblContinue.SetContainer(&intro);
    lblContinue.Move(3090, 3105, 3600, 195);

    // The finishing step.
    forms::Frame& finish = fraStep.Create(1);
    finish.Move(-10000, 930, 7150, 3500);
    finish.SetBorderStyle(0);
    finish.SetEnabled(false);
    imgStep.Create(5, &finish).Move(240, 240, 2430, 3075);
    imgStep(5).SetStretch(true);
    lblFinish.SetContainer(&finish);
    lblFinish.Move(3090, 210, 3600, 405);
    lblFinish.SetWordWrap(true);
    Frame1.SetContainer(&finish);
    Frame1.Move(3090, 570, 3930, 2385);
    ViewList.SetContainer(&Frame1);
    ViewList.Move(165, 300, 1935, 1935);
    picView.SetContainer(&Frame1);
    picView.Move(2280, 240, 1500, 1500);
    picView.SetBorderStyle(0);
    lblClose.SetContainer(&finish);
    lblClose.Move(3090, 3210, 3600, 195);
    cmdOpenInBrowser.SetContainer(&finish);
    cmdOpenInBrowser.SetVisible(false);

    // The step buttons.
    fraNav.Move(0, 4470, 7200, 555);
    fraNav.SetBorderStyle(0);
    Line1.Create(1, &fraNav).SetBorderColor(forms::Color(0x808080));
    Line1.Create(0, &fraNav).SetBorderColor(forms::Color(0xFFFFFF));
    Line1(1).SetX1(15), Line1(1).SetX2(7160), Line1(1).SetY1(0), Line1(1).SetY2(0);
    Line1(0).SetX1(15), Line1(0).SetX2(7160), Line1(0).SetY1(15), Line1(0).SetY2(15);
    cmdNav.Create(0, &fraNav).Move(180, 210, 345, 315);
    // Left edges by button index. Entry 0 only repeats the place already given to button 0, so
    // that the index needs no shift. Button 5 stands second from the left: 720 + 1275 = 1995,
    // which ends before button 1 at 2265.
    const double lefts[] = {180, 2265, 3450, 4560, 5925, 720};
    for (int i = 1; i <= 5; ++i) {
        cmdNav(i).SetContainer(&fraNav);
        cmdNav(i).Move(lefts[i], 210, i == 5 ? 1275 : 1095, 315);
    }
}

// Fills the two header lines from a pair of consecutive messages: step 0 takes 12 and 13, steps 2
// and 3 take 14 and 15. For other steps, such as 1, `first` is 0 and both lines are cleared.
void frmShaftWizard::SetStepCaption(int16_t step, int16_t direction) {
    (void)direction;
    const int first = step == 0 ? 12 : (step == 2 || step == 3) ? 14 : 0;
    lblStepDesc(0).SetCaption(first ? MultiMsg::GetCalcMessage(first) : "");
    lblStepDesc(1).SetCaption(first ? MultiMsg::GetCalcMessage(first + 1) : "");
}

// --- The wizard ---------------------------------------------------------------------------------

ShaftWizard::ShaftWizard(frmMain& main, frmShaftWizard& wizard) : main_(main), wizard_(wizard) {
    // Wires the buttons of both windows to the same DoStepButton. ControlStep can veto a click by
    // returning false, and Cancel informs the wizard before that question is asked. The handlers
    // capture `this`, so this object has to live as long as the windows can raise events.
    for (int i = 0; i <= 5; ++i) {
        wizard_.cmdNav(i).OnClick = [this, i] {
            if (i == kCancel) wizard_.CancelWizard();
            if (wizard_.ControlStep(i)) DoStepButton(i);
        };
        main_.cmdNav(i).OnClick = [this, i] { OnMainNav(i); };
    }
    wizard_.OptionWiz.OnEach([this](forms::OptionButton& option) {
        const int level = option.Index();
        option.OnClick = [this, level] { OnLevelOption(level); };
    });
    // The row's item data, not its position, is the index into Wizard::GetViews(). ListIndex is
    // negative while nothing is selected, and the bounds check covers an index beyond the current
    // views.
    wizard_.ViewList.OnClick = [this] {
        forms::ListBox& list = wizard_.ViewList;
        if (list.ListIndex() < 0) return;
        const auto& views = Wizard::GetViews();
        const size_t index = static_cast<size_t>(list.ItemData(list.ListIndex()));
        if (index < views.size()) Wizard::DrawViewPicture(views[index].picture, wizard_.picView);
    };
    // Key code 112 is F1. The form's key preview, switched on in OnLoad, lets it see the key while
    // a control has the focus.
    wizard_.OnKeyDown = [](int& keyCode, int&) {
        if (keyCode == 112) Tools0::ShowHelpContents();
    };
    // The settings are written first, because the Cancel path below ends in ExitApplication.
    wizard_.OnQueryUnload = [this](int&, int mode) {
        SaveWizardSettings();
        // The close box cancels the calculation, as the Cancel button does.
        if (mode == forms::vbFormControlMenu) DoStepButton(kCancel);
    };
    // Qualified with Wizard, since the plain name would mean this class's own SaveWizardSettings,
    // which OnQueryUnload has already called.
    wizard_.OnUnload = [](int&) { Wizard::SaveWizardSettings(); };
}

// Next or Finish on the calculation step first offers the stored shafts when external data is in
// use. Once one is taken, the input is locked and the wizard goes back to step 1 instead of
// carrying out the click. The flag then prevents a second offer; a declined offer leaves it false,
// so the next click asks again.
void ShaftWizard::OnMainNav(int index) {
    if ((index == kNext || index == kFinish) && Step == 2 && ExtData && !storedShaftTaken_ && ShowStoredShafts) {
        storedShaftTaken_ = ShowStoredShafts();
        if (storedShaftTaken_) {
            Module1::LockInputControls(main_);
            // This nested call cannot reach the offer again, because kBack fails the test at the
            // top, but it still passes through ControlStep.
            OnMainNav(kBack);
            return;
        }
    }
    if (index == kCancel) wizard_.CancelWizard();
    if (wizard_.ControlStep(index)) DoStepButton(index);
}

// Setting an option's value in here can raise its click again, so choosingLevel_ makes nested
// calls return at once. It has to be cleared on the way out, or later clicks would be ignored.
void ShaftWizard::OnLevelOption(int level) {
    if (choosingLevel_) return;
    choosingLevel_ = true;
    // Level 1 is never offered as a choice.
    if (level == 1) wizard_.OptionWiz(0).SetValue(true);
    const int chosen = level == 1 ? 0 : level;
    // A result of 2 means the new mode was not taken over: the selection returns to the mode still
    // in force, and count and captions stay as they are.
    if (Wizard::SetWizardMode(chosen, true) == 2) {
        SkipStep([&] { wizard_.OptionWiz(Wizard::GetWizardMode()).SetValue(true); });
    } else {
        UpdateStepCount();
        UpdateCaptions();
        // The step buttons follow the new step count at once.
        if (wizard_.Visible()) UpdateStepButtons(wizard_);
    }
    choosingLevel_ = false;
}

// Sets StepCount from the level and the views on offer, and returns the level for the caller's
// use. Level 0 has 3 steps with a view and 2 without; other levels have 4 and 3. Steps count from
// 0, so the last one is StepCount - 1.
int ShaftWizard::UpdateStepCount() {
    const int level = Wizard::GetWizardMode();
    // The last step offers the data file's views to insert; without one to offer it is left
    // out, and Finish ends the step before it.
    StepCount = (level != 0 ? 4 : 3) - (ViewOffered() ? 0 : 1);
    return level;
}

// The answer rests on the `valid` flags, which Wizard::UpdateValidViews refreshes, so it can
// change between two calls and StepCount has to be recomputed after it does.
bool ShaftWizard::ViewOffered() {
    for (const Wizard::View& view : Wizard::GetViews())
        if (view.valid) return true;
    return false;
}

// Moves to a step and shows the window it belongs to. At level 0, steps 0, 1 and 2 are wizard,
// main window for input, wizard. At other levels, step 2 is the calculation page of the main
// window and step 3 the wizard.
void ShaftWizard::SetWizardMode(int step) {
    const int level = UpdateStepCount();
    // Read before either window is hidden, because the new window is centred over the one that was
    // on screen.
    const bool mainWasVisible = main_.Visible();
    Step = step;
    enum class Show { Nothing, Wizard, MainEdit, MainCalc } show = Show::Nothing;
    if (level != 0) {
        if (step == 0) show = Show::Wizard;
        else if (step == 1) show = Show::MainEdit;
        else if (step == 2) show = Show::MainCalc;
        else if (step == 3) {
            // A calculation that fails keeps the user on the calculation page with its message.
            if (!Calculated()) {
                Step = 2;
                // If the main window is already on screen it is left untouched, without being
                // shown or centred again; only the captions are updated.
                show = main_.Visible() ? Show::Nothing : Show::MainCalc;
            } else {
                show = Show::Wizard;
            }
        }
    } else {
        if (step == 0 || step == 2) show = Show::Wizard;
        else if (step == 1) show = Show::MainEdit;
    }
    // The views are validated as the last step is reached; when none is left, the step is left
    // out and the wizard ends as Finish on the step before it would.
    if (show == Show::Wizard && step > 0 && step + 1 == StepCount) {
        SkipStep([] { Wizard::UpdateValidViews(); });
        if (!ViewOffered()) {
            UpdateStepCount();
            Step = step - 1;
            DoStepButton(kFinish);
            return;
        }
    }
    forms::Form* shown = nullptr;
    if (show == Show::Wizard) {
        main_.Hide();
        // The buttons and frames are set before Show, so the window appears with its new step
        // already in place.
        UpdateStepButtons(wizard_);
        wizard_.Show();
        shown = &wizard_;
    } else if (show != Show::Nothing) {
        wizard_.Hide();
        UpdateStepButtons(main_);
        main_.SetRezim(show == Show::MainEdit ? 1 : 0);
        main_.Show();
        shown = &main_;
    }
    if (shown) {
        // When the same window stays, it is centred over itself, which keeps its place apart from
        // rounding and the screen limits.
        forms::Form& before = mainWasVisible ? static_cast<forms::Form&>(main_) : static_cast<forms::Form&>(wizard_);
        CenterFormOver(before, *shown);
    }
    UpdateCaptions();
}

// Adjusts one window to the current step. Step and StepCount must be set beforehand. Buttons are
// looked up by name and index, so the same code serves both windows.
void ShaftWizard::UpdateStepButtons(forms::Form& form) {
    const int level = Wizard::GetWizardMode();
    auto nav = [&form](int i) -> forms::Control& { return form.FindControl("cmdNav", i); };
    // Exactly one of Next and Finish is enabled: with StepCount 3, Step 1 enables Next and Step 2
    // enables Finish.
    const bool last = StepCount == Step + 1;
    SkipStep([&] { nav(kBack).SetEnabled(Step > 0); });
    SkipStep([&] {
        nav(kNext).SetEnabled(!last);
        nav(kFinish).SetEnabled(last);
    });
    if (&form == &wizard_) {
        SkipStep([&] {
            // The introduction frame serves step 0 alone; any later wizard step uses the finishing
            // frame. The old frame is disabled and moved away before the new one comes in.
            const int shown = Step == 0 ? 0 : 1;
            wizard_.fraStep(1 - shown).SetEnabled(false);
            wizard_.fraStep(1 - shown).SetLeft(kOutOfSight);
            wizard_.fraStep(shown).SetLeft(0);
            wizard_.fraStep(shown).SetEnabled(true);
        });
        SkipStep([&] { wizard_.SetStepCaption(static_cast<int16_t>(Step), 0); });
    } else {
        // Level 0 shows the step header and its two lines; other levels show menus and toolbar in
        // its stead, so the two sets are never meant to be visible together.
        const bool menus = level != 0;
        for (forms::Menu* menu : {&main_.MNU_File, &main_.mnu_Edit, &main_.MNU_Prenos, &main_.MNU_Tools, &main_.mnuHelp})
            SkipStep([&] { menu->SetVisible(menus); });
        SkipStep([&] { main_.Toolbar.SetVisible(menus); });
        SkipStep([&] {
            main_.fraHeader.SetVisible(!menus);
            main_.Line1(2).SetVisible(!menus);
            main_.Line1(3).SetVisible(!menus);
        });
        // The layout follows what is shown now.
        SkipStep([&] { main_.LayOut(); });
    }
    // Also done for the main window, which holds the last step when there is no view to offer.
    // Validation comes first, so that the list is filled from fresh flags.
    if (last) {
        SkipStep([] { Wizard::UpdateValidViews(); });
        SkipStep([] { Wizard::FillViewList(); });
    }
    SkipStep([&] { nav(kAdvanced).SetVisible(level != 2 && Step > 0); });
}

void ShaftWizard::UpdateCaptions() {
    const int level = Wizard::GetWizardMode();
    // Step counts from 0 but is shown from 1: Step 1 of StepCount 3 gives "2/3".
    const std::string caption = MultiMsg::GetProgramMessage(0) + Tools0::GetInstanceCaptionSuffix("ROTACALC") + " - " +
                                std::to_string(Step + 1) + "/" + std::to_string(StepCount);
    SkipStep([&] { wizard_.SetCaption(caption); });
    std::string mainCaption = caption;
    if (Step == 1) mainCaption += MultiMsg::GetProgramMessage(282);
    if (level != 0 && Step == 2) mainCaption += MultiMsg::GetProgramMessage(283);
    SkipStep([&] { main_.SetCaption(mainCaption); });
    // The main window's step header is visible only at level 0, so its texts are needed only
    // there.
    if (level == 0 && Step == 1)
        SkipStep([&] {
            main_.lblStepDesc(0).SetCaption(MultiMsg::GetProgramMessage(284));
            main_.lblStepDesc(1).SetCaption(MultiMsg::GetProgramMessage(285));
        });
}

// Carries out a button that has passed ControlStep. The Cancel and Finish cases have no closing
// break and rely on ExitApplication not returning; otherwise control would run on into the next
// case.
void ShaftWizard::DoStepButton(int index) {
    switch (index) {
        case kHelp:
            Tools0::ShowHelpContents();
            break;
        case kCancel:
            main_.CancelToHostOnce();
            Common::ExitApplication();
        case kBack:
            SetWizardMode(Step - 1);
            break;
        case kNext:
            // With mode 2 already chosen, Next on the introduction takes the Advanced route, which
            // sets the mode again and also leads to step 1.
            if (Wizard::GetWizardMode() == 2 && Step == 0)
                DoStepButton(kAdvanced);
            else
                SetWizardMode(Step + 1);
            break;
        case kFinish: {
            // Only a calculation that succeeded goes back; the failed one has said why.
            if (!Calculated()) break;
            // The chosen view has to be in the protocol before ReturnToHost hands it over. With no
            // row selected, `return` leaves only this lambda, so no view key is written and the
            // rest of Finish continues.
            SkipStep([&] {
                forms::ListBox& list = wizard_.ViewList;
                const auto& views = Wizard::GetViews();
                if (list.ListIndex() < 0) return;
                const size_t view = static_cast<size_t>(list.ItemData(list.ListIndex()));
                if (view < views.size()) Protocol::PutViewKey(Common::GlobalProtocolName, views[view].key);
            });
            SkipStep([] {
                // Tested before GlobalRecalc is set below; in the opposite order the keyword would
                // never be written.
                if (!Common::GlobalRecalc)
                    Protocol::PutKeyWord(Common::GlobalProtocolName, "ACAD", "CalcSmartPart",
                                         std::to_string(Wizard::GetSmartPartMode()));
            });
            Common::GlobalRecalc = true;
            WizUtils::ReturnToHost();
            main_.ProtocolHandedBack();
            Common::ExitApplication();
        }
        case kAdvanced:
            // A refused mode leaves the user on the present step.
            if (Wizard::SetWizardMode(2, true) == 2) break;
            SetWizardMode(1);
            // Keeps the introduction's option in line with the mode, both for a later Back and for
            // SaveWizardSettings, which reads the mode from the options.
            SkipStep([&] { wizard_.OptionWiz(2).SetValue(true); });
            break;
        default:
            break;
    }
}

// Without a CalculateWithAssistant callback the answer is true, so the steps can go on.
bool ShaftWizard::Calculated() {
    bool ok = true;
    SkipStep([&] {
        if (CalculateWithAssistant) ok = CalculateWithAssistant();
    });
    return ok;
}

void ShaftWizard::CenterFormOver(forms::Form& from, forms::Form& to) {
    SkipStep([&] {
        // 32-bit twips: a wide screen overflows 16 bits.
        const double screenW = forms::Screen().Width(), screenH = forms::Screen().Height();
        // Matches the centres, then keeps the window on the screen. With top 3000 and height 6000
        // under a window 5175 high, 3000 + 3000 - 2587.5 = 3412.5, which rounds to the even 3412
        // in the default rounding mode.
        double top = std::nearbyint(from.Top() + from.Height() / 2 - to.Height() / 2);
        if (top < 0) top = 0;
        if (top + to.Height() > screenH) top = screenH - to.Height();
        double left = std::nearbyint(from.Left() + from.Width() / 2 - to.Width() / 2);
        if (left < 0) left = 0;
        if (left + to.Width() > screenW) left = screenW - to.Width();
        to.Move(left, top);
    });
}

void ShaftWizard::SaveWizardSettings() {
    // Only two values are stored: "0" when option 0 is selected, otherwise "2", as level 1 is
    // never a choice.
    SkipStep([&] { Settings::SaveSetting("WizMode", wizard_.OptionWiz(0).Value() ? "0" : "2"); });
    SkipStep([&] {
        // A minimized or hidden window has no useful position, so the last saved one is kept. The
        // `return` ends only this lambda, and ShowGrooves is still saved.
        if (!wizard_.IsLoaded() || !wizard_.Visible() || wizard_.WindowState() == forms::vbMinimized) return;
        Settings::SaveSetting("WizLeft", vbrt::CStr(wizard_.Left()));
        Settings::SaveSetting("WizTop", vbrt::CStr(wizard_.Top()));
    });
    SkipStep([&] { Settings::SaveSetting("ShowGrooves", main_.chkShowGrooves.Value() ? "1" : "0"); });
}
