// The test calculation: its main form and commands, the main routine, and the program hooks
// (data parameters Value, Result and Ready; a text report; report values, conditions and a
// table block built with the report's mark delimiters).

#include "test_program.h"

#include <cerrno>
#include <cmath>
#include <optional>
#include <utility>

#include "forms/app.h"
#include "materials/mat_db.h"
#include "materials/matdb_module.h"
#include "shell/calc_files.h"
#include "shell/common.h"
#include "shell/exact_numbers.h"
#include "shell/input_controls.h"
#include "shell/html_report.h"
#include "shell/measure.h"
#include "shell/multimsg.h"
#include "shell/protocol.h"
#include "shell/refusal.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/strings_utils.h"
#include "shell/tools0.h"
#include "shell/wizard.h"
#include "vbrt/numtext.h"
#include "vbrt/strings.h"
#include "win/files.h"

namespace {

// Result = 2 x the number the text holds (read as the number reader reads a box); "" for an
// empty text, one that is no number, or a result beyond the number range.
std::string ResultOf(const std::string& text) {
    // The doubled number is tested, not the typed one: 1e308 is finite, but twice that is not and
    // gives "".
    if (vbrt::Trim(text).empty()) return {};
    const std::optional<double> value = Tools3::TypedNumber(text);
    if (!value || !std::isfinite(2 * *value)) return {};
    return StringsUtils::FormatRounded(2 * *value, 6);
}

// A moment's box in N·m (lb·ft), the load in N·mm (lb·in).
double MomentFactor() { return Common::GlobalUnit == "in" ? 12 : 1000; }

}  // namespace

// Entries of a menu get a pointer to their parent menu. C++ initialises the members in the order
// the class declares them, whatever the order of this list. The event handlers are attached by
// TestProgram, and the caption of the value label waits for Main, which takes it from the
// program's messages.
frmTestMain::frmTestMain()
    : forms::Form("frmMain"),
      fraInput(*this, "fraInput"),
      lblValue(*this, "lblValue"),
      txtValue(*this, "txtValue"),
      lblResult(*this, "lblResult"),
      Combo1(*this, "Combo1"),
      cmdCalc(*this, "cmdCalc"),
      cmdOK(*this, "cmdOK"),
      cmdCancel(*this, "cmdCancel"),
      CmDialog1(*this, "CmDialog1"),
      mnuFile(*this, "mnuFile"),
      mnuFileOpen(*this, "mnuFileOpen", &mnuFile),
      mnuFileSave(*this, "mnuFileSave", &mnuFile),
      mnuFileReport(*this, "mnuFileReport", &mnuFile),
      mnuEdit(*this, "mnuEdit"),
      mnuEditCopy(*this, "mnuEditCopy", &mnuEdit),
      mnuEditMeasure(*this, "mnuEditMeasure", &mnuEdit),
      mnuEditMaterial(*this, "mnuEditMaterial", &mnuEdit),
      mnuTools(*this, "mnuTools"),
      mnuToolsOptionsSep(*this, "mnuToolsOptionsSep", &mnuTools),
      mnuToolsOptions(*this, "mnuToolsOptions", &mnuTools),
      mnuHelp(*this, "mnuHelp"),
      mnuHelpNul(*this, "mnuHelpNul", &mnuHelp),
      mnuHelpShowVelbrant(*this, "mnuHelpShowVelbrant", &mnuHelp),
      mnuHelpAbout(*this, "mnuHelpAbout", &mnuHelp),
      FrameZat(*this, "FrameZat"),
      TextF(*this, "TextF"),
      TextM(*this, "TextM"),
      TextQ(*this, "TextQ"),
      cmdZat(*this, "cmdZat") {
    fraInput.Move(120, 120, 5640, 1500);
    lblValue.Move(240, 240, 1500, 285);
    txtValue.Move(1800, 240, 1500, 285);
    lblResult.Move(240, 720, 3000, 285);
    Combo1.Move(1800, 1200, 1500, 315);
    cmdCalc.Move(960, 2400, 1335, 375);
    cmdOK.Move(2400, 2400, 1335, 375);
    cmdCancel.Move(3840, 2400, 1335, 375);
    cmdCancel.SetCancel(true);
    cmdCalc.SetCaption("&Calculate");
    cmdOK.SetCaption("OK");
    cmdCancel.SetCaption("Cancel");
    mnuFile.SetCaption("&File");
    mnuFileOpen.SetCaption("&Open...");
    mnuFileSave.SetCaption("&Save...");
    mnuFileReport.SetCaption("Create HTML Record");
    mnuEdit.SetCaption("&Edit");
    mnuEditCopy.SetCaption("&Copy");
    mnuEditMeasure.SetCaption("&Measure");
    mnuEditMaterial.SetCaption("Ma&terial...");
    mnuTools.SetCaption("&Tools");
    mnuToolsOptionsSep.SetCaption("-");
    mnuHelp.SetCaption("&Help");
    mnuHelpNul.SetCaption("-");
    mnuHelpAbout.SetCaption("&About...");
    FrameZat.Move(120, 2880, 5640, 1200);
    FrameZat.SetCaption("Load");
    // Each index moves a box 900 to the right, so with a width of 810 there are gaps of 90: the
    // force boxes start at 240, 1140 and 2040. The Q row has two boxes and continues at 3000.
    for (int i = 0; i < 3; ++i) TextF.Create(i, &FrameZat).Move(240 + 900 * i, 300, 810, 285);
    for (int i = 0; i < 3; ++i) TextM.Create(i, &FrameZat).Move(240 + 900 * i, 720, 810, 285);
    for (int i = 0; i < 2; ++i) TextQ.Create(i, &FrameZat).Move(3000 + 900 * i, 300, 810, 285);
    cmdZat.SetContainer(&FrameZat);
    cmdZat.Move(4800, 720, 615, 285);
    cmdZat.SetCaption("3D");
}

// Both step frames take the same place on the form, the first with the value and the second with
// the views and the result. The frames must be created before the controls below can be put into
// them.
frmTestWizard::frmTestWizard()
    : WizardForm("frmWizard"),
      lblWizValue(*this, "lblWizValue"),
      txtWizValue(*this, "txtWizValue"),
      lblWizResult(*this, "lblWizResult") {
    for (int step = 0; step < 2; ++step) {
        forms::Frame& frame = fraStep.Create(step);
        frame.Move(0, 960, 7170, 2880);
        frame.SetTag("3");  // levels 0 and 1
    }
    lblWizValue.SetContainer(&fraStep(0));
    lblWizValue.Move(240, 360, 1500, 285);
    txtWizValue.SetContainer(&fraStep(0));
    txtWizValue.Move(1800, 360, 1500, 285);
    lblWizResult.SetContainer(&fraStep(1));
    lblWizResult.Move(240, 2280, 6600, 285);
    // The list type is written out because the pointers have different types and none could be
    // deduced for the loop.
    for (forms::Control* c : std::initializer_list<forms::Control*>{&ViewList, &picView, &cmdOpenInBrowser})
        c->SetContainer(&fraStep(1));
    ViewList.Move(240, 120, 2775, 1980);
    picView.Move(3240, 120, 3735, 1980);
    cmdOpenInBrowser.SetVisible(false);
}

// Each step has two messages in a row: step 0 shows 12 and 13, step 1 shows 14 and 15, and another
// step clears both labels. With two frames, step 1 is the last and shows the closing label in
// place of the continuing one.
void frmTestWizard::SetStepCaption(int16_t step, int16_t) {
    const int first = step == 0 ? 12 : step == 1 ? 14 : 0;
    lblStepDesc(0).SetCaption(first ? MultiMsg::GetCalcMessage(first) : "");
    lblStepDesc(1).SetCaption(first ? MultiMsg::GetCalcMessage(first + 1) : "");
    const bool last = step + 1 == fraStep.Count();
    lblContinue.SetVisible(!last);
    lblClose.SetVisible(last);
}

// The handlers hold this, so the object must stay at its address as long as its forms can raise
// events. Typing only updates the result shown; value_ changes when CommitValue accepts the text.
TestProgram::TestProgram() {
    WireWizard();
    frmMain.OnLoad = [this] {
        frmMain.Move(1200, 900, 6000, 4680);
        Common::SetupToolsMenus(true);
    };
    // New text has not been refused yet, so a refusal of the earlier text must not block the next
    // command.
    frmMain.txtValue.OnChange = [this] {
        valueRefused_ = false;
        frmMain.lblResult.SetCaption(ResultOf(frmMain.txtValue.Text()));
    };
    // Leaving the box commits the text and notes a refusal, which ValueReady uses up when the
    // click that took the focus arrives.
    frmMain.txtValue.OnLostFocus = [this] { valueRefused_ = !CommitValue(frmMain.txtValue); };
    // A value that is refused, or an input that fails the check, leaves the window open and
    // nothing is handed back.
    frmMain.cmdOK.OnClick = [this] {
        if (!ReadyToHandBack(frmMain.txtValue)) return;
        WizUtils::ReturnToHost();
        Common::ExitApplication();
    };
    frmMain.cmdCancel.OnClick = [] {
        WizUtils::CancelToHost();
        Common::ExitApplication();
    };
    frmMain.OnQueryUnload = [](int&, int) { WizUtils::CancelToHost(); };
    frmMain.OnUnload = [](int&) {
        WizUtils::CancelToHost();
        Common::ExitApplication();
    };
    // A copy of the path is passed, so openPath is the same for the next use whatever the call
    // does with its argument.
    frmMain.mnuFileOpen.OnClick = [this] {
        std::string path = frmMain.openPath;
        Common::OpenCalcFile(frmMain.CmDialog1, path);
    };
    frmMain.mnuFileSave.OnClick = [this] { Common::SaveCalcFile(frmMain.CmDialog1); };
    frmMain.mnuFileReport.OnClick = [] { HTML::ShowHtmlReport(false); };
    frmMain.mnuEditCopy.OnClick = [this] { Cbase::CopyToClipboardProtocol(frmMain.Caption()); };
    frmMain.mnuEditMeasure.OnClick = [this] { Measure::RequestMeasure(Measure::kLength, &frmMain.txtValue); };
    frmMain.mnuEditMaterial.OnClick = [this] { ChooseMaterial(); };
    frmMain.mnuToolsOptions.OnClick = [this] { Common::StartSettingsProgram(ProgramKey(), ""); };
    frmMain.mnuHelpAbout.OnClick = [this] { about.Show(forms::vbModal, &frmMain); };
    frmMain.cmdZat.OnClick = [this] { loadDialog.ShowFromMainWindow(); };
    // The kind of box is captured by value, since the parameter of wire is gone by the time an
    // event fires. The text box is captured by reference and has to outlive its handlers. A typed
    // load reaches the load fields when its box loses the focus.
    auto wire = [this](forms::ControlArray<forms::TextBox>& boxes, Box box) {
        boxes.OnEach([this, box](forms::TextBox& text) {
            text.OnGotFocus = [&text] { Tools3::NoteEnteredText(text); };
            text.OnKeyPress = [&text](int& key) { Tools3::FilterSignedNumberKey(text, key); };
            text.OnLostFocus = [this, box, &text] { CommitLoadBox(box, text.Index()); };
        });
    };
    wire(frmMain.TextF, Box::F);
    wire(frmMain.TextM, Box::M);
    wire(frmMain.TextQ, Box::Q);
}

// Connects the wizard to the same value_ and valueRefused_ that the main window uses, so either
// window can finish the calculation. Level 2 stands for the main window; the levels below it stay
// in the wizard.
void TestProgram::WireWizard() {
    frmTestWizard& wizard = frmWizard;
    // The current step and the step counter move by the same amount, 1 for Next and -1 for Back.
    // The counter is moved, and on entry to the last step the views are renewed, before ShowStep
    // displays it. With a step count of 2, Next from step 0 gives 1 + 1 == 2 and so renews them.
    auto go = [](int16_t by) {
        const int16_t step = static_cast<int16_t>(Wizard::GetCurrentStep() + by);
        Wizard::SetStepCounter(static_cast<int16_t>(Wizard::GetStepCounter() + by));
        // The view step offers the views valid for the calculation as it is now.
        if (step + 1 == Wizard::GetStepCount()) Wizard::UpdateValidViews();
        Wizard::ShowStep(step, by);
    };
    auto showMain = [this] {
        frmWizard.Hide();
        frmMain.Show();
    };
    wizard.cmdNav(WizardForm::kNext).OnClick = [go] { go(1); };
    wizard.cmdNav(WizardForm::kBack).OnClick = [go] { go(-1); };
    // The value is committed and checked before the view key is written, so a refused Finish
    // leaves the protocol's view alone. The key has to be in the protocol before the calculation
    // returns to the host.
    wizard.cmdNav(WizardForm::kFinish).OnClick = [this] {
        if (!ReadyToHandBack(frmWizard.txtWizValue)) return;
        // The view chosen for the drawing goes to the host with the calculation.
        forms::ListBox& list = frmWizard.ViewList;
        const auto& views = Wizard::GetViews();
        // The item data of a row is the index into the views, which need not be the row number.
        // Without a selection the list index is negative and no key is written; an index past the
        // end is passed over.
        if (list.ListIndex() >= 0) {
            const size_t index = static_cast<size_t>(list.ItemData(list.ListIndex()));
            if (index < views.size()) Protocol::PutViewKey(Common::GlobalProtocolName, views[index].key);
        }
        Common::GlobalRecalc = true;
        WizUtils::ReturnToHost();
        Common::ExitApplication();
    };
    wizard.cmdNav(WizardForm::kCancel).OnClick = [] {
        WizUtils::CancelToHost();
        Common::ExitApplication();
    };
    // Only a return value of 1 means that the level has changed; otherwise the wizard stays open.
    wizard.cmdNav(WizardForm::kAdvanced).OnClick = [showMain] {
        if (Wizard::SetWizardMode(2, true) == 1) showMain();
    };
    wizard.OptionWiz.OnEach([this, showMain](forms::OptionButton& option) {
        const int level = option.Index();
        option.OnClick = [this, level, showMain] {
            // Setting the mark back below can raise this click again, and the flag ends such a
            // nested call at once.
            if (choosingLevel_) return;
            choosingLevel_ = true;
            const int16_t changed = Wizard::SetWizardMode(level, true);
            // A level that did not change puts the mark back on the current one.
            if (changed != 1) frmWizard.OptionWiz(Wizard::GetWizardMode()).SetValue(true);
            choosingLevel_ = false;
            if (changed == 1 && level == 2) showMain();
            else if (changed == 1) Wizard::UpdateWizardCaption();
        };
    });
    // The text is copied to the main window's box, so a change to that window finds the same
    // input. The result shown here comes from the text as typed, before it is committed.
    wizard.txtWizValue.OnChange = [this] {
        frmMain.txtValue.SetText(frmWizard.txtWizValue.Text());
        frmWizard.lblWizResult.SetCaption(MultiMsg::GetProgramMessage(2) + " = " +
                                          ResultOf(frmWizard.txtWizValue.Text()));
    };
    wizard.txtWizValue.OnLostFocus = [this] { valueRefused_ = !CommitValue(frmWizard.txtWizValue); };
    wizard.ViewList.OnClick = [this] {
        forms::ListBox& list = frmWizard.ViewList;
        if (list.ListIndex() < 0) return;
        const auto& views = Wizard::GetViews();
        const size_t index = static_cast<size_t>(list.ItemData(list.ListIndex()));
        if (index < views.size()) Wizard::DrawViewPicture(views[index].picture, frmWizard.picView);
    };
    // Other reasons for unloading pass through untouched, so OnUnload can still save the wizard's
    // settings.
    wizard.OnQueryUnload = [](int& cancel, int mode) {
        // The close box cancels the calculation, as the Cancel button does.
        if (mode != forms::vbFormControlMenu) return;
        // A nonzero cancel stops this unload; the program ends through the exit below.
        cancel = 1;
        WizUtils::CancelToHost();
        Common::ExitApplication();
    };
    wizard.OnUnload = [](int&) { Wizard::SaveWizardSettings(); };
}

// Prepares the main window in either case and then shows one of the two windows. If
// PrepareMainForm returns false, neither is shown. The message title is set before the main
// window's caption is read from it.
void TestProgram::Main() {
    Common::StartApplication("");
    std::string title = MultiMsg::GetProgramMessage(0);
    if (!title.empty()) forms::App().SetTitle(title);
    if (!Common::PrepareMainForm(frmMain)) return;
    frmMain.SetCaption(forms::App().Title());
    frmMain.lblValue.SetCaption(MultiMsg::GetProgramMessage(1));
    // The saved position counts only when both coordinates are present; one alone is ignored.
    std::string left = Settings::GetSetting("MainLeft", ""), top = Settings::GetSetting("MainTop", "");
    if (!left.empty() && !top.empty()) frmMain.Move(vbrt::Val(left), vbrt::Val(top));
    // launch stays false if InitWizard throws a standard exception, so the main window opens
    // instead. The wizard opens only after a result of 0 and for a level below 2.
    bool launch = false;
    try {
        launch = Wizard::InitWizard() == 0;
    } catch (const std::exception&) {
    }
    if (launch && Wizard::GetWizardMode() < 2) {
        frmWizard.lblWizValue.SetCaption(MultiMsg::GetProgramMessage(1));
        // The wizard's box takes over what the main window's box holds, so both start with the
        // same input.
        frmWizard.txtWizValue.SetText(frmMain.txtValue.Text());
        frmWizard.Show();
    } else {
        frmMain.Show();
    }
    Common::ClearMainFormComboSelection();
}

// Computed from the committed value, whereas the labels in the windows follow the text still being
// typed.
std::string TestProgram::Result() { return ResultOf(value_); }

// Takes the text of either value box into value_ and returns false when the number reader refuses
// it. Empty text is accepted and clears the value.
bool TestProgram::CommitValue(forms::TextBox& box) {
    const std::string text = vbrt::Trim(box.Text());
    // Text that matches value_ apart from outer blanks needs no second reading, and the box is
    // left as it is.
    if (text == value_) return true;
    if (text.empty()) {
        value_.clear();
        return true;
    }
    double v = 0;
    if (!Tools3::ReadTypedNumber(box, v, value_)) return false;
    // Kept as typed when the protocol's reader takes it so; digits grouped by blanks are dropped.
    value_ = ExactNumbers::FiniteNumber(text) ? text : ExactNumbers::Shortest(v);
    // The box is rewritten only when it differs from the value kept, for example when blanks
    // around or within the number were dropped.
    if (box.Text() != value_) box.SetText(value_);
    return true;
}

// Reading the flag also clears it. If "abc" is typed and a button clicked, the loss of focus has
// already refused the text, so this click just stops instead of refusing it a second time; the
// next click commits the text anew.
bool TestProgram::ValueReady(forms::TextBox& box) {
    if (std::exchange(valueRefused_, false)) return false;
    return CommitValue(box);
}

// The value must be committed first, because the input check reads value_ and not the box. Without
// a checkInput hook a committed value is enough.
bool TestProgram::ReadyToHandBack(forms::TextBox& valueBox) {
    return ValueReady(valueBox) && (!checkInput || checkInput());
}

std::string TestProgram::GetProgramName() { return Settings::GetProgramName(); }

bool TestProgram::CanChangeWizardMode(int32_t&) { return !refuseLevelChange; }

// Reads the whole input into local variables and assigns the fields only after it has passed. A
// refused load therefore keeps the earlier value, load and material, and the boxes still agree
// with them.
void TestProgram::LoadFromProtocol(std::string& protocol) {
    // hookLog gathers the hook calls in order, each closed by a semicolon.
    hookLog += "load " + protocol + ";";
    // These two entries are written before any check, so they are in the protocol even when the
    // load is refused or throws.
    Protocol::PutGlobalData(protocol, "OwnerHWND", std::to_string(frmMain.hWnd()));
    Protocol::PutKeyWord(protocol, "Synchronize", "ChangedVars", "");
    std::string value;
    Protocol::GetDataParam(protocol, "Value", value, "", "");
    if (value == "fail:load") throw vbrt::Error(1004, "the test program cannot read its input");
    // Every number is read strictly before anything changes: a stored text that is no number
    // refuses the whole calculation, naming its key, and the program keeps what it held.
    Common::LoadFault fault;
    // Blank text is a valid empty input. "fail:report" is let through although it is no number, so
    // that WriteTextReport can meet it later.
    if (!vbrt::Trim(value).empty() && value != "fail:report" && !ExactNumbers::FiniteNumber(value))
        fault.Note("Data", "Value", value, "");
    Load3D read;
    std::map<std::string, std::string> texts;
    // A faulty text gives 0 and reading goes on, so the remaining keys are examined too. That 0 is
    // never used, because a noted fault ends the load. The original text is kept for SaveLoad.
    auto number = [&](const std::string& key) {
        std::string text;
        Protocol::GetDataParam(protocol, key, text, "", "0");
        std::optional<double> v = ExactNumbers::FiniteNumber(text);
        if (!v) fault.Note("Data", key, text, "");
        texts[key] = text;
        return v.value_or(0);
    };
    for (int i = 0; i < 3; ++i) {
        read.ZF[i] = number("F" + std::to_string(i));
        read.ZM[i] = number("M" + std::to_string(i));
    }
    for (int i = 0; i < 2; ++i) read.ZQ[i] = number("Q" + std::to_string(i));
    // The message box depends on FirstShowing, but the load is refused each time.
    if (!fault.Empty()) {
        const std::string reason = MultiMsg::GetProgramMessage(7) + fault.Describe();
        if (Common::FirstShowing(reason)) Tools0::ShowMessage(reason, 48, "");
        Common::RefuseLoad(reason);
        return;
    }
    // value_ is set before the box, so a later loss of focus finds matching text and commits
    // nothing. A refusal left over from the previous input is dropped.
    value_ = vbrt::Trim(value);
    valueRefused_ = false;
    frmMain.txtValue.SetText(value_);
    Protocol::GetDataParam(protocol, "Material", material, "", "");
    Protocol::GetDataParam(protocol, "MaterialID", materialID, "", "");
    Protocol::GetDataParam(protocol, "Density", density, "", "");
    // The new load must be in place before the boxes are filled, since LoadBoxText reads it from
    // there.
    load = read;
    stored_ = std::move(texts);
    for (int i = 0; i < 3; ++i) {
        frmMain.TextF(i).SetText(LoadBoxText(Box::F, i));
        frmMain.TextM(i).SetText(LoadBoxText(Box::M, i));
    }
    for (int i = 0; i < 2; ++i) frmMain.TextQ(i).SetText(LoadBoxText(Box::Q, i));
}

// For example, a moment of 5000 N·mm stands in the box as 5, and so does one of 60 lb·in when the
// unit is "in". CommitLoadBox compares with this text to find out whether the user changed
// anything.
std::string TestProgram::LoadBoxText(Box box, int index) const {
    // The shortest text that reads back as the value (moments in N·m or lb·ft in the box).
    if (box == Box::F) return ExactNumbers::KeepExact("", load.ZF[index]);
    if (box == Box::M) return ExactNumbers::KeepExact("", load.ZM[index], MomentFactor());
    return ExactNumbers::KeepExact("", load.ZQ[index]);
}

// A moment of 5 in the box becomes 5000 N·mm, or 60 lb·in with the unit "in". If the number cannot
// be read, the component keeps its value.
void TestProgram::CommitLoadBox(Box box, int index) {
    forms::TextBox& text = MainLoadBox(box, index);
    if (text.Text() == LoadBoxText(box, index)) return;  // as shown: the value stays exactly
    double v = 0;
    if (!Tools3::ReadEnteredNumber(text, v)) return;
    if (box == Box::F) load.ZF[index] = v;
    if (box == Box::M) load.ZM[index] = v * MomentFactor();
    if (box == Box::Q) load.ZQ[index] = v;
}

// The index runs from 0 to 2 for F and M and from 0 to 1 for Q; it is not checked here.
forms::TextBox& TestProgram::MainLoadBox(Box box, int index) {
    return box == Box::F ? frmMain.TextF(index) : box == Box::M ? frmMain.TextM(index) : frmMain.TextQ(index);
}

void TestProgram::SaveToProtocol(const std::string& protocol) {
    // A value typed into the box that still has the focus (a menu command saves) is taken first.
    if (!Common::GlobalQuiet) CommitValue(frmMain.txtValue);
    // Value and Result both come from value_, so the pair in the protocol always belongs together.
    Protocol::PutDataParam(protocol, "Value", value_, Common::GlobalUnit);
    Protocol::PutDataParam(protocol, "Result", Result(), Common::GlobalUnit);
    Protocol::PutDataParam(protocol, "Ready", std::to_string(Common::GlobalCalcState), "");
    SaveLoad(protocol);
    // Without a material ID, none of the three material entries is written.
    if (materialID.empty()) return;
    Protocol::PutDataParam(protocol, "Material", material, "");
    Protocol::PutDataParam(protocol, "MaterialID", materialID, "");
    Protocol::PutDataParam(protocol, "Density", density, Common::GlobalUnit == "in" ? "lb/in^3" : "kg/mm^3");
}

// The fields change only once a row is chosen and its density converted, so name, ID and density
// come from the same row. The ID goes to the selection as a local copy, and a cancelled choice
// cannot alter the one held.
void TestProgram::ChooseMaterial() {
    const bool inch = Common::GlobalUnit == "in";
    CMatDB& db = MatDB::GetMatDB();
    CMatDataRow row;
    std::string id = materialID;
    if (!db.GetSelectedMaterial(false, inch ? "MatTypes" : "MatTypes.SI", "Material,ro", "Material,ro", row, id,
                                "Material,Std,E,G,ro,Re,Rm", "", true, 0, 0))
        return;
    // The density cell read as the database reads its number cells ("7850,5" is 7850.5); the
    // window took only a row whose density is such a number.
    const std::optional<double> ro = ExactNumbers::FiniteNumber(row.value("ro"));
    // In metric units 7850 kg/m^3 becomes 7.85e-6 kg/mm^3. SaveToProtocol writes the density with
    // this same target unit, so the two places must agree.
    double converted = 0;
    if (!ro || !db.Symbols->ConvertValue(*ro, inch ? "lb/ft^3" : "kg/m^3", inch ? "lb/in^3" : "kg/mm^3", converted))
        return;
    material = row.value("Material");
    materialID = id;
    density = vbrt::CStr(converted);
}

// With all eight components at 0 it writes no load entry at all; a single nonzero component has
// all eight written, zeros included.
void TestProgram::SaveLoad(const std::string& protocol) {
    // The load is kept once it has a component.
    const double* values[] = {load.ZF, load.ZM};
    bool any = load.ZQ[0] != 0 || load.ZQ[1] != 0;
    for (const double* v : values) any = any || v[0] != 0 || v[1] != 0 || v[2] != 0;
    if (!any) return;
    // A value as the protocol stored it while it still reads so; a changed one whole.
    auto put = [&](const std::string& key, double value) {
        // A stored "1.50" is written again as "1.50" while the component is 1.5, so an unchanged
        // load does not alter the protocol's text. A key without stored text, or with a different
        // value, gets new text. stored_ keeps the texts of the last accepted load; saving does not
        // renew it.
        auto it = stored_.find(key);
        std::optional<double> storedValue = it == stored_.end() ? std::nullopt : ExactNumbers::FiniteNumber(it->second);
        const std::string text = storedValue && *storedValue == value
                                     ? vbrt::Trim(it->second)
                                     : ExactNumbers::KeepExact(StringsUtils::FormatRounded(value, 6), value);
        Protocol::PutDataParam(protocol, key, text, "");
    };
    for (int i = 0; i < 3; ++i) {
        put("F" + std::to_string(i), load.ZF[i]);
        put("M" + std::to_string(i), load.ZM[i]);
    }
    for (int i = 0; i < 2; ++i) put("Q" + std::to_string(i), load.ZQ[i]);
}

void TestProgram::WriteTextReport() {
    // This is the value that LoadFromProtocol lets through, so the failure arises while the report
    // is written and not on loading.
    if (value_ == "fail:report") throw vbrt::Error(1004, "the test program cannot write its report");
    const std::string file = Common::ReportFile("txt");
    std::string unit = Common::GlobalUnit;
    // An empty file name counts as a failure without a write being tried. errno is read right
    // after the write, as another call in between could overwrite it.
    if (file.empty() || !Common::WriteReport(file, "Value = " + value_ + " " + unit + "\r\nResult = " + Result() +
                                                       " " + unit + "\r\n"))
        Common::ReportNotWritten(file, "txt", errno);
}

void TestProgram::OnProgramExit() { hookLog += "exit;"; }

// Adds the POINTS entry of the answer to hookLog and leaves the value and the load as they are.
void TestProgram::BuildFromMeasuredPoints(const std::string& answerProtocol) {
    std::string points;
    Protocol::GetKeyWord(answerProtocol, "PylarnCallParam", "POINTS", points);
    hookLog += "points " + points + ";";
}

// Notes the S entry and reports success whatever it holds; no field of the calculation changes.
bool TestProgram::ApplyMeasuredSection(const std::string& answerProtocol) {
    std::string area;
    Protocol::GetKeyWord(answerProtocol, "PylarnCallParam", "S", area);
    hookLog += "section " + area + ";";
    return true;
}

// A valueHook, when set, answers for every name and sets the state itself. Otherwise the state is
// 0, also for an unknown name, which gives empty text.
std::string TestProgram::GetReportValue(const std::string& name, int16_t& state) {
    if (valueHook) return valueHook(name, state);
    state = 0;
    if (name == "Value") return value_;
    if (name == "Result") {
        // A result without its input, or from a negative one, is shown as faulty.
        std::string result = Result();
        // An input of -3 still returns its result, twice the input, but with state 2. An empty
        // value has no result and gets state 2 as well.
        if (result.empty() || Tools3::TypedNumber(value_).value_or(0) < 0) state = 2;
        return result;
    }
    if (name == "Unit") return Common::GlobalUnit;
    return {};
}

// A conditionHook, when set, decides every name. Inch and Metric exclude each other, and a unit
// other than "in" counts as metric. Ready asks here whether there is a result, while the data
// entry of that name holds the calculation state.
bool TestProgram::EvaluateReportCondition(const std::string& name) {
    if (conditionHook) return conditionHook(name);
    if (name == "Inch") return Common::GlobalUnit == "in";
    if (name == "Metric") return Common::GlobalUnit != "in";
    if (name == "Ready") return !Result().empty();
    return false;
}

std::string TestProgram::GetReportBlock(const std::string& name) {
    if (blockHook) return blockHook(name);
    if (name != "Table") return {};
    // Marks of the block are written with placeholders, then given the report's delimiters.
    std::string table = "<TABLE class=\"ta\">\r\n"
                        "<TR><TH>§§msg1§</TH><TD>§§varValue§ §§varUnit§</TD></TR>\r\n"
                        "<TR><TH>§§msg2§</TH><TD>§§varResult§ §§varUnit§</TD></TR>\r\n"
                        "</TABLE>";
    // The double sign must be replaced first, or the next step would turn each half of it into an
    // end mark. "§§msg1§" becomes \x01, msg1 and § here, then gets its end mark and last its start
    // mark. Since the start mark goes in last, a § inside it would not be replaced.
    table = vbrt::Replace(table, "§§", "\x01");
    table = vbrt::Replace(table, "§", HTML::GetMarkEnd());
    return vbrt::Replace(table, "\x01", HTML::GetMarkStart());
}
