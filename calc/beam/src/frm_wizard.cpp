// The beam design wizard's dialog: its design, the copies of the current element and of the
// own-section block, the section choice, the element length and the view and part type.

#include "beam/frm_wizard.h"

#include <functional>
#include <optional>

#include "assistant/context_menu.h"
#include "beam/beam_report.h"
#include "beam/box_limits.h"
#include "beam/calculation.h"
#include "beam/multicbf.h"
#include "beam/section_library.h"
#include "beam/section_shapes.h"
#include "beam/sections.h"
#include "beam/shape_pictures.h"
#include "forms/app.h"
#include "forms/dialogs.h"
#include "forms/keys.h"
#include "shell/common.h"
#include "shell/common_functions.h"
#include "shell/input_controls.h"
#include "shell/html_report.h"
#include "shell/multimsg.h"
#include "shell/strings_utils.h"
#include "shell/tools0.h"
#include "shell/wizard.h"
#include "shell/xavcbf.h"
#include "shell/xavlink.h"

namespace {

// Number of the message CanLeaveStep shows when the dimensions of the own shape make no section.
constexpr int kMsgInvalidSection = 279;

// One statement of a handler that goes on after a run-time error.
void Step(const std::function<void()>& step) {
    // Exceptions derived from std::exception end here, others pass on to the caller. What the step
    // did before it threw stays done, so flags and tags that must not stick are reset again
    // outside the step.
    try {
        step();
    } catch (const std::exception&) {
    }
}

std::string ProgramMsg(int n) { return MultiMsg::GetProgramMessage(n); }

}  // namespace

namespace Settings {
// The part type (local or shared) may be chosen in every edition of this product.
bool AllowsPartTypeChoice() { return true; }
}  // namespace Settings

// Builds the controls of all five steps once, each in the frame of its step, and connects the
// handlers. Loading copies the current element and the own-section block into element_ and
// section_. The handlers edit those copies, and SaveValuesToMainForm writes them back to the
// model.
frmWizard::frmWizard(BeamModel& model, SectionLibrary& library, BeamWizardMain& main)
    : WizardForm("frmWizard"),
      imgStep(*this, "imgStep"),
      lblIntro(*this, "lblIntro"),
      optSectionType(*this, "optSectionType"),
      lstSections(*this, "lstSections"),
      lblUserSectionDesc(*this, "lblUserSectionDesc"),
      TabStrip2(*this, "TabStrip2"),
      ImageList1(*this, "ImageList1"),
      fraShape(*this, "fraShape"),
      lblVar(*this, "lblVar"),
      txtVar(*this, "txtVar"),
      lblmm(*this, "lblmm"),
      ComboN(*this, "ComboN"),
      ImageA(*this, "ImageA"),
      grd(*this, "grd"),
      lblCalc(*this, "lblCalc"),
      CmbL(*this, "CmbL"),
      lblUnit(*this, "lblUnit"),
      wbrResults(*this, "wbrResults"),
      lblFinish(*this, "lblFinish"),
      optPartType(*this, "optPartType"),
      model_(model),
      library_(library),
      main_(main) {
    static const char* const tags[] = {"3", "3", "3", "2", "3"};
    for (int step = 0; step < 5; ++step) {
        forms::Frame& frame = fraStep.Create(step);
        // The five step frames share one position and size, so they lie over each other and every
        // step has the same area to lay out.
        frame.Move(0, 930, 7150, 3500);
        frame.SetBorderStyle(0);
        frame.SetTag(tags[step]);
    }
    // The button row along the window's bottom edge: help (a picture, at the left as in the shaft
    // program's window), Advanced, Back, Next, Finish and Cancel.
    cmdNav.Create(0);
    cmdNav(0).SetStyle(1);
    cmdNav(0).SetPicture(ShapePictures::Help(19));
    const double navLefts[] = {120, 5940, 2460, 3600, 4740, 600};
    // The lefts are in button index order, not in screen order: button 5 stands at 600, right
    // after the help picture that ends at 495, and button 1 stands at the far right at 5940. The
    // table has six entries, so kAdvanced must not exceed 5.
    for (int nav = 0; nav <= kAdvanced; ++nav) cmdNav(nav).Move(navLefts[nav], 4395, nav == 0 ? 375 : 1095, 375);
    // The level's label beside its options, wide enough for its text.
    lblType.SetWidth(2280);
    for (int level = 0; level < 3; ++level) OptionWiz(level).SetLeft(2460);
    // Step 0: level.
    imgStep.Create(0, &fraStep(0)).Move(120, 120, 1800, 3000);
    imgStep(0).SetPicture(ShapePictures::Step(0, 120, 200));
    lblIntro.SetContainer(&fraStep(0));
    lblIntro.Move(2040, 120, 4920, 1200);
    lblIntro.SetWordWrap(true);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&Frame1, &chkLaunchOnStartup, &lblContinue})
        c->SetContainer(&fraStep(0));
    Frame1.Move(2040, 1440, 4920, 900);
    chkLaunchOnStartup.Move(2040, 2520, 4920, 255);
    lblContinue.Move(2040, 3120, 4920, 255);
    // Level 1 is not offered here. LevelClick also turns a click with index 1 into a choice of
    // option 0.
    OptionWiz(1).SetVisible(false);
    OptionWiz(1).SetEnabled(false);
    // Step 1: section kind and type.
    for (int i = 0; i < 2; ++i) optSectionType.Create(i, &fraStep(1)).Move(240, 240 + 360 * i, 3000, 255);
    lstSections.SetContainer(&fraStep(1));
    lstSections.Move(3360, 240, 3600, 3000);
    lblUserSectionDesc.SetContainer(&fraStep(1));
    // The description lies exactly over the list of section types. SectionKindClick shows one and
    // hides the other.
    lblUserSectionDesc.Move(3360, 240, 3600, 3000);
    lblUserSectionDesc.SetWordWrap(true);
    // Step 2: own shape, standard part, element length.
    TabStrip2.SetContainer(&fraStep(2));
    TabStrip2.Move(120, 60, 6900, 2700);
    TabStrip2.SetImageList(&ImageList1);
    // Tab pages, tab images and shape numbers all run from 1 to 8 in the same order, so the
    // selected tab index can be used directly as the shape number.
    for (int shape = 1; shape <= 8; ++shape) {
        ImageList1.Add(-1, "", ShapePictures::Tab(shape));
        TabStrip2.Add(-1, "", "", std::to_string(shape));
    }
    // The shape frame is a sibling of the tab strip, not its child, so SectionKindClick has to
    // show and hide it separately.
    fraShape.SetContainer(&fraStep(2));
    fraShape.Move(240, 480, 6660, 2160);
    fraShape.SetBorderStyle(0);
    for (int i = 0; i < 6; ++i) {
        lblVar.Create(i, &fraShape).Move(120, 45 + 330 * i, 1500, 255);
        txtVar.Create(i, &fraShape).Move(1680, 330 * i, 735, 285);
        lblmm.Create(i, &fraShape).Move(2445, 45 + 330 * i, 600, 255);
    }
    ComboN.SetContainer(&fraShape);
    // Row 1 of the text boxes also starts at 1680, 330, so this list takes the place of txtVar(1)
    // on the page that uses it.
    ComboN.Move(1680, 330, 735, 315);
    ComboN.SetStyle(forms::vbComboDropdownList);
    // The order matters: ComputeOwnSection passes the list index, not the text, to the
    // calculation, so "8" arrives there as 2.
    for (const char* n : {"4", "6", "8", "10", "12"}) ComboN.AddItem(n);
    for (int i = 0; i < 8; ++i) {
        // The eight sketches are stacked at one place and start hidden. Index i belongs to shape i
        // + 1, so ImageA(0) is the sketch of shape 1.
        forms::Image& picture = ImageA.Create(i, &fraShape);
        picture.Move(3240, 0, 3300, 2100);
        picture.SetVisible(false);
        picture.SetPicture(ShapePictures::Sketch(i + 1, 220, 140));
    }
    grd.SetContainer(&fraStep(2));
    // The parts grid covers the same area as the tab strip; the section kind decides which of them
    // is visible.
    grd.Move(120, 60, 6900, 2700);
    lblCalc.Create(16, &fraStep(2)).Move(240, 2955, 1500, 255);
    CmbL.SetContainer(&fraStep(2));
    CmbL.Move(1800, 2910, 1500, 315);
    lblUnit.Create(11, &fraStep(2)).Move(3360, 2955, 600, 255);
    // Step 3: results.
    wbrResults.SetContainer(&fraStep(3));
    wbrResults.Move(120, 60, 6900, 2900);
    cmdOpenInBrowser.SetContainer(&fraStep(3));
    cmdOpenInBrowser.Move(120, 3060, 2775, 375);
    // Step 4: view and part type.
    imgStep.Create(5, &fraStep(4)).Move(120, 120, 1800, 3000);
    imgStep(5).SetPicture(ShapePictures::Step(5, 120, 200));
    lblFinish.SetContainer(&fraStep(4));
    lblFinish.Move(2040, 60, 4920, 255);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&ViewList, &picView, &lblClose})
        c->SetContainer(&fraStep(4));
    ViewList.Move(2040, 360, 2400, 1935);
    picView.Move(4560, 360, 2400, 1935);
    for (int i = 0; i < 2; ++i) optPartType.Create(i, &fraStep(4)).Move(2040, 1800 + 300 * i, 2400, 255);
    lblClose.Move(2040, 3120, 4920, 255);

    OnLoad = [this] {
        Move(0, 0, kWidth, kHeight);
        SetBorderStyle(forms::vbFixedDialog);
        SetMaxButton(false);
        SetKeyPreview(true);
        SetBeamCaptions();
        LoadValuesFromMainForm();
        if (Settings::AllowsPartTypeChoice()) {
            // The list starts at 360, so this height ends it at 1665, above the first part type
            // option at 1800. The full height of 1935 would reach 2295 and cover both options.
            ViewList.SetHeight(1305);
            for (int i = 0; i < 2; ++i) optPartType(i).SetVisible(true);
            // Option and mode numbers are reversed: mode 0 selects option 1, any other mode option
            // 0. The click handler of the options makes the same swap the other way.
            optPartType(Wizard::GetSmartPartMode() == 0 ? 1 : 0).SetValue(true);
            if (Common::GlobalDrawn)
                for (int i = 0; i < 2; ++i) optPartType(i).SetEnabled(false);
        } else {
            ViewList.SetHeight(1935);
            for (int i = 0; i < 2; ++i) optPartType(i).SetVisible(false);
        }
        for (int i = 0; i < 6; ++i) Step([&] { modContextMenu::AttachContextMenu(txtVar(i), hWnd()); });
        Step([&] { modContextMenu::AttachContextMenu(CmbL, hWnd()); });
    };
    OnKeyDown = [](int& key, int&) {
        if (key == forms::vbKeyF1) Tools0::ShowHelpContents();
    };
    optSectionType.OnEach([this](forms::OptionButton& o) {
        const int index = o.Index();
        o.OnClick = [this, index] { SectionKindClick(index); };
    });
    lstSections.OnClick = [this] { SectionTypeClick(); };
    grd.OnRowColChange = [this] { GridRowColChange(); };
    // Dragging can stretch the selection over several rows. Setting its end to the current row
    // shrinks it to one, since only one part can be chosen; the key handler below does the same
    // after Shift with an arrow key.
    grd.OnMouseUp = [this](int, int, double, double) { grd.SetRowSel(grd.Row()); };
    grd.OnKeyUp = [this](int&, int& shift) {
        if (shift & forms::vbShiftMask) grd.SetRowSel(grd.Row());
    };
    // Runs while SelectedIndex still names the page being left, so its fields go into section_
    // under the right shape. A refused field cancels the change of page. During loading the fields
    // do not yet belong to section_ and are not stored.
    TabStrip2.OnBeforeClick = [this](int& cancel) {
        if (TabStrip2.Tag() == "LOAD") return;
        ShapeFields::Controls c = Shapes();
        if (!ShapeFields::SaveShapeFields(c, section_, TabStrip2.SelectedIndex())) cancel = 1;
    };
    TabStrip2.OnClick = [this] { ShapeTabClick(); };
    CmbL.OnLostFocus = [this] { LengthLostFocus(); };
    OptionWiz.OnEach([this](forms::OptionButton& o) {
        const int index = o.Index();
        o.OnClick = [this, index] { LevelClick(index); };
    });
    ViewList.OnClick = [this] { ViewListClick(); };
    cmdOpenInBrowser.OnClick = [] { Vypocet::ReportWrittenOrSaid([] { HTML::ShowHtmlReport(true); }); };
    optPartType.OnEach([](forms::OptionButton& o) {
        const int index = o.Index();
        o.OnClick = [index] { Wizard::SetSmartPartMode(index == 0 ? 1 : 0); };
    });
}

// Bundles the shape page controls for the ShapeFields functions, which the own cross-section
// dialog also uses with its own set of controls.
ShapeFields::Controls frmWizard::Shapes() { return {lblVar, txtVar, lblmm, ComboN, ImageA}; }

void frmWizard::SetBeamCaptions() {
    lblIntro.SetCaption(ProgramMsg(280));
    optSectionType(0).SetCaption(ProgramMsg(275));
    optSectionType(1).SetCaption(ProgramMsg(276));
    lblCalc(16).SetCaption(ProgramMsg(95));
    lblUserSectionDesc.SetCaption(ProgramMsg(284));
    cmdNav(0).SetToolTipText(MultiMsg::GetCalcMessage(42));
    lblFinish.SetCaption(MultiMsg::GetCalcMessage(20));
    optPartType(0).SetCaption(MultiMsg::GetCalcMessage(29));
    optPartType(1).SetCaption(MultiMsg::GetCalcMessage(30));
}

void frmWizard::SetStepCaption(int16_t step, int16_t) {
    std::string title, description;
    // A step outside 0 to 4 leaves both strings empty, which clears the two labels.
    switch (step) {
    case 0: title = MultiMsg::GetCalcMessage(12), description = MultiMsg::GetCalcMessage(13); break;
    case 1: title = ProgramMsg(281), description = ProgramMsg(278); break;  // "Section type"
    // The description depends on the section kind, so this caption is right only if it is set
    // after the choice in step 1.
    case 2: title = ProgramMsg(277), description = ProgramMsg(optSectionType(0).Value() ? 282 : 283); break;
    case 3: title = MultiMsg::GetCalcMessage(17), description = MultiMsg::GetCalcMessage(18); break;
    case 4: title = MultiMsg::GetCalcMessage(14), description = MultiMsg::GetCalcMessage(15); break;
    default: break;
    }
    lblStepDesc(0).SetCaption(title);
    lblStepDesc(1).SetCaption(description);
}

// The result is always true. In quiet mode the state of the length box is left alone.
bool frmWizard::SetWizAllVarProp() {
    if (!Common::GlobalQuiet) XavLink::SetVarControlState("l_1", CmbL, false, false);
    return true;
}

// Each part of the loading runs in its own Step, so a failure in one does not stop the rest. The
// element is copied first because filling the grid further down reads its part index.
void frmWizard::LoadValuesFromMainForm() {
    // element_ is the copy the dialog edits; loadedElement_ stays as loaded, so that
    // KeepsLoadedOwnSection can tell whether the section values have changed.
    Step([this] { element_ = loadedElement_ = model_.Element(model_.CurrentElement); });
    Step([this] {
        lstSections.Clear();
        for (const std::string& name : main_.SectionTypeNames()) lstSections.AddItem(name);
    });
    int kind = 0;
    Step([&] {
        // The tag makes SectionTypeClick return at once, so setting the list index does not fill
        // the grid before the section kind is known.
        lstSections.SetTag("1");
        const int index = main_.SectionTypeIndex();
        // In the main window index 0 is the own section and the standard types start at 1, while
        // this list holds only the types. Main index 3 therefore selects row 2 here, and
        // SaveValuesToMainForm adds the 1 again.
        kind = index >= 1 && lstSections.ListCount() > 0 ? 1 : 0;
        if (lstSections.ListCount() > 0) lstSections.SetListIndex(kind ? index - 1 : 0);
        lstSections.SetTag("");
    });
    // Cleared once more outside the step: if the step threw with the tag still set,
    // SectionTypeClick would ignore the user's choices.
    lstSections.SetTag("");
    // While this is set, GridRowColChange only marks the row as the current part. Without it,
    // showing the loaded part would overwrite the element's values with those from the library.
    keepSection_ = true;
    Step([&] {
        // Setting an option that is already on need not raise a click, so in that case the handler
        // is called directly.
        if (optSectionType(kind).Value())
            SectionKindClick(kind);
        else
            optSectionType(kind).SetValue(true);
    });
    keepSection_ = false;
    Step([this] {
        if (model_.IsInch()) txtVar(0).SetText("2.5");
        ComboN.SetListIndex(0);
        const std::string unit = MultiMsg::GetProgramMessage(BeamGlb::UnitLabelMessages(9)[model_.IsInch() ? 1 : 0]);
        for (int i = 0; i < 6; ++i) lblmm(i).SetCaption(unit);
    });
    Step([this] {
        shownShape_ = 1;
        // Keeps OnBeforeClick from storing the fields of the page being left, which do not hold
        // the loaded section yet, when the page is selected below.
        TabStrip2.SetTag("LOAD");
        section_ = model_.Section;
        if (section_.P_Curr < 1 || section_.P_Curr > 8) section_.P_Curr = 1;
        // Copied after the shape number is corrected, so both copies agree. A stored 0 becomes 1
        // in both, and an untouched page 1 still counts as the loaded shape.
        loadedSection_ = section_;
        viewShape_ = section_.P_Curr;
        // If Select returns false, the page is filled by a direct call, so the fields do not stay
        // empty.
        if (!TabStrip2.Select(section_.P_Curr)) ShapeTabClick();
        TabStrip2.SetTag("");
    });
    TabStrip2.SetTag("");
    Step([this] {
        CmbL.Clear();
        for (const std::string& entry : main_.LengthEntries()) CmbL.AddItem(entry);
        const int index = main_.LengthIndex();
        // A length that is not one of the list entries has no valid index and is shown as text
        // instead.
        if (index >= 0 && index < CmbL.ListCount())
            CmbL.SetListIndex(index);
        else
            CmbL.SetText(main_.LengthText());
    });
    Step([this] {
        lblUnit(11).SetCaption(MultiMsg::GetProgramMessage(BeamGlb::UnitLabelMessages(11)[model_.IsInch() ? 1 : 0]));
    });
    SetWizAllVarProp();
}

// Index 0 is the own section, 1 a standard one. The visibility set here is also state:
// CanLeaveStep and ComputeOwnSection take a visible tab strip to mean that an own section is being
// edited.
void frmWizard::SectionKindClick(int index) {
    const bool standard = index == 1;
    lstSections.SetVisible(standard);
    grd.SetVisible(standard);
    lblUserSectionDesc.SetVisible(!standard);
    TabStrip2.SetVisible(!standard);
    fraShape.SetVisible(!standard);
    if (standard) {
        SectionTypeClick();
    } else {
        Step([this] {
            BeamGlb::SetSectionDataFile(model_, library_, MultiCBF::DatabasePrefix() + "RUDO");
            XavCBF::SetDataFile(Common::GlobalDataHandle, Common::GlobalDataFile);
            XavCBF::SetStandard(Common::GlobalDataHandle, Common::GlobalStandard);
            XavCBF::SetLanguage(Common::GlobalDataHandle, Common::GlobalLanguage);
        });
    }
    // The views are loaded again because either branch may have changed the section data they are
    // drawn from.
    Step([] { Wizard::LoadViews(); });
}

void frmWizard::SectionTypeClick() {
    if (lstSections.Tag() == "1") return;
    const int index = lstSections.ListIndex();
    const std::vector<std::string>& keys = MultiCBF::KeyList();
    // List rows and library keys are matched by position. No selection gives -1 and is refused
    // here, as is a row beyond the keys.
    if (index < 0 || static_cast<size_t>(index) >= keys.size()) return;
    const int pointer = forms::Screen().MousePointer();
    forms::Screen().SetMousePointer(forms::vbHourglass);
    Step([&] { sections::FillSectionGrid(keys[static_cast<size_t>(index)], model_, library_, grd); });
    Step([] { Wizard::LoadViews(); });
    // An element without a part gets the first one, since grid row 0 is not a part.
    if (element_.PartIdx == 0) element_.PartIdx = 1;
    Step([this] { sections::SelectGridRow(grd, element_.PartIdx); });
    // Called directly so that the part is taken even if the selection above did not change the
    // grid's row and raised no event.
    GridRowColChange();
    forms::Screen().SetMousePointer(pointer);
}

void frmWizard::GridRowColChange() {
    if (grd.Row() < 1) return;
    if (keepSection_) {
        // The part shown is the current one, its values are not taken.
        Step([this] { library_.SetCurrentPart(grd.Row()); });
        return;
    }
    Step([this] {
        std::string refusal;
        // The beep and the message are independent: a false result beeps, and a refusal text, if
        // there is one, is shown as well. Quiet mode suppresses both.
        if (!sections::TakePartValues(library_, grd.Row(), element_, model_.Unit, refusal)) Common::BeepUnlessQuiet();
        if (!refusal.empty() && !Common::GlobalQuiet) forms::MsgBox(refusal, forms::vbExclamation, ProgramMsg(0));
    });
}

void frmWizard::ShapeTabClick() {
    const int shape = TabStrip2.SelectedIndex();
    ShapeFields::Controls c = Shapes();
    ShapeFields::ShowShapeFields(c, section_, shape, shownShape_);
    // The views follow the shape shown; the copy names a shape only once its values are computed,
    // so that a hand-back never gives the beam a shape its section values do not belong to.
    viewShape_ = shape;
    Step([] { Wizard::LoadViews(); });
}

void frmWizard::LengthLostFocus() {
    CmbL.SetText(Tools0::ParseFraction(CmbL.Text()));
    const std::string stored = StringsUtils::FormatRounded(element_.L, 2);
    // The main window's rule: above 0, and no support or load left beyond the element's end.
    if (std::optional<double> value = TakeBoxNumber(CmbL, ElementLengthLimits(model_, model_.CurrentElement), stored))
        element_.L = *value;
    // Runs for accepted and refused input alike. A refused entry has left element_.L unchanged, so
    // the box goes back to the previous length, rounded to two decimals.
    CmbL.SetText(StringsUtils::FormatRounded(element_.L, 2));
}

bool frmWizard::CanLeaveStep(int button) {
    // Only Next on step 2 with an own shape is checked. Other buttons, other steps and standard
    // parts pass without any calculation.
    if (Wizard::GetCurrentStep() != 2 || !TabStrip2.Visible() || button != kNext) return true;
    ShapeFields::Controls c = Shapes();
    // Must come before ComputeOwnSection, which reads the dimensions from section_ and not from
    // the text boxes.
    if (!ShapeFields::SaveShapeFields(c, section_, TabStrip2.SelectedIndex())) return false;  // said
    if (ComputeOwnSection()) return true;
    forms::MsgBox(ProgramMsg(kMsgInvalidSection), forms::vbExclamation, ProgramMsg(0));
    return false;
}

// An own section whose shape page the user left as it was keeps the element's values: they may
// have been typed in the main window, which the shape's dimensions do not describe.
bool frmWizard::KeepsLoadedOwnSection(int shape) const {
    // These eight numbers are compared exactly. If the user took a standard part in between and
    // its values differ, the own section is computed again even though its dimensions are
    // untouched.
    const auto sectionValues = [](const BeamElement& e) {
        return std::vector<double>{e.S, e.W[0], e.W[1], e.J[0], e.J[1], e.Wk, e.Jk, e.Beta};
    };
    // All four conditions must hold. Loading shape 3 and moving on with tab 4 selected fails the
    // second one, so the values are computed from the dimensions of shape 4.
    return loadedElement_.CBFIdx == 0 && shape == loadedSection_.P_Curr &&
           sectionValues(element_) == sectionValues(loadedElement_) &&
           Profiles::ShapeParameters(section_, shape) == Profiles::ShapeParameters(loadedSection_, shape);
}

bool frmWizard::ComputeOwnSection() {
    if (!TabStrip2.Visible()) return false;
    const int shape = TabStrip2.SelectedIndex();
    if (KeepsLoadedOwnSection(shape)) return true;
    std::optional<Profiles::SectionValues> values;
    try {
        values = Profiles::ComputeSectionValues(shape, Profiles::ShapeParameters(section_, shape), ComboN.ListIndex());
    } catch (const std::exception&) {
        // A failed calculation gets the same answer as impossible dimensions, so CanLeaveStep
        // reports both with one message.
        return false;
    }
    if (!values) return false;
    // Reached only with valid values, so the element's values and the shape number change
    // together. After a failure both keep their former state.
    Profiles::ApplySectionValues(*values, element_);
    section_.P_Curr = static_cast<int16_t>(shape);
    return true;
}

void frmWizard::LevelClick(int index) {
    // SetValue below can raise the click event again. The flag makes such nested calls return at
    // once, so one click changes the mode only once.
    if (choosingLevel_) return;
    choosingLevel_ = true;
    if (index == 1) OptionWiz(0).SetValue(true);
    const int16_t answer = Wizard::SetWizardMode(index, true);
    // On answer 2 the option of the mode still in force is selected again, which takes the user's
    // click back. The flag is still set, so this does not start another change.
    if (answer == 2)
        OptionWiz(Wizard::GetWizardMode()).SetValue(true);
    else
        Wizard::UpdateWizardCaption();
    choosingLevel_ = false;
}

void frmWizard::ViewListClick() {
    const int selected = ViewList.ListIndex();
    if (selected < 0) return;
    const std::vector<Wizard::View>& views = Wizard::GetViews();
    // The row's item data, not its position, is the index into the views. A negative value turns
    // into a huge size_t and is refused by the range check below.
    const size_t index = static_cast<size_t>(ViewList.ItemData(selected));
    if (index >= views.size()) return;
    Step([&] { Wizard::DrawViewPicture(views[index].picture, picView); });
    // With the list disabled only the picture is updated; the part type options stay as they are.
    if (!ViewList.Enabled()) return;
    const bool allowed = Settings::ViewAllowsPartType(views[index].key);
    // Option 0 stands for part mode 1, which its click handler sets. For a view that does not
    // allow the choice, both options are disabled and keep their values.
    if (allowed) optPartType(0).SetValue(true);
    for (int i = 0; i < 2; ++i) optPartType(i).SetEnabled(allowed);
}

void frmWizard::RestoreMainSectionGrid() { Step([this] { main_.RestoreSectionGrid(); }); }

void frmWizard::SaveValuesToMainForm() {
    Step([this] { model_.Section = section_; });
    Step([this] {
        BeamElement& shown = model_.Element(model_.CurrentElement);
        // Supports and loads at the element's end stay at its end when its length changes.
        Vypocet::FollowElementEnd(model_, model_.CurrentElement, element_.L);
        // Must follow FollowElementEnd, which needs the old length still in the model to find what
        // sits at the end. When 100 becomes 120, a support at 100 moves to 120; assigned earlier,
        // the old end would be lost.
        shown = element_;
    });
    // Turns the choice back into the main window's numbering: 0 for the own section, otherwise
    // list row plus 1, so row 2 becomes type 3.
    Step([this] {
        if (optSectionType(0).Value())
            main_.ApplySectionType(0);
        else
            main_.ApplySectionType(lstSections.ListIndex() + 1);
    });
    // Comes last, so the main window shows the element after the model and the section type have
    // been updated.
    Step([this] { main_.ShowCurrentElement(); });
}
