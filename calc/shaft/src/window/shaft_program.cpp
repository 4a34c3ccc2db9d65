// The shaft program's hooks for the calculation shell and the shared modules.

#include "shaft/shaft_program.h"

#include "assistant/assistant.h"
#include "forms/app.h"
#include "forms/runtime.h"
#include "materials/frm_mat_select.h"
#include "forms/keys.h"
#include "shaft/calc_inputs.h"
#include "shaft/calc_run.h"
#include "shaft/default_shafts.h"
#include "shaft/main_window.h"
#include "shaft/feature_parameters.h"
#include "shaft/frm_ext_db.h"
#include "shaft/file_commands.h"
#include "shaft/html_report.h"
#include "shaft/menu_commands.h"
#include "shaft/result_tabs.h"
#include "shaft/shell_messages.h"
#include "shaft/shaft_storage.h"
#include "shaft/text_report.h"
#include "shaft/window_keys.h"
#include "shaft/link_colours.h"
#include "shaft/load_dialog.h"
#include "shaft/linked_parts.h"
#include "shaft/measured_shaft.h"
#include "shaft/picture_mouse.h"
#include "shaft/shaft_picture.h"
#include "shaft/standard_sizes.h"
#include "shaft/standard_tables.h"
#include "shaft/supports_loads.h"
#include "shell/calc_files.h"
#include "shell/common.h"
#include "shell/html_report.h"
#include "shell/font_setting.h"
#include "shell/ini.h"
#include "shell/multimsg.h"
#include "shell/settings.h"
#include "shell/tools0.h"
#include "shell/wizard.h"
#include "skip_step.h"
#include "shell/protocol.h"
#include "shell/refusal.h"
#include "shell/startup.h"
#include "vbrt/numtext.h"
#include "vbrt/strings.h"
#include "skip_step.h"
#include "win/recorder.h"

namespace {

constexpr int kMsgTotalLength = 250, kMsgMillimetre = 4, kMsgInch = 238;

}  // namespace

namespace Module1 {

// Tells whether a view key names an element past the last one, in either letter case. With 6
// elements "cut7" gives true and "CUT6" false; a key not starting with CUT gives false.
bool IsCutBeyondShaft(const std::string& viewKey, int elementCount) {
    if (vbrt::InStr(vbrt::UCase(viewKey), "CUT") != 1) return false;
    return vbrt::Val(vbrt::Mid(viewKey, 4)) > elementCount;
}

std::string GetMainFormCaption(frmMain& form) { return form.Caption(); }

}  // namespace Module1

// Joins the window's commands to the shaft model, the calculation and the reports. The result tabs
// are made before the file commands and window keys, which both use their CmDialog1. The handlers
// capture this, so the program object must stay where it is while the window can call them.
ShaftProgram::ShaftProgram()
    : editor(frmMain, model),
      wizard(frmMain, frmWizard),
      reportMarks_(std::make_unique<ShaftReportMarks>(model, results, graphs, frmMain)),
      resultTabs_(std::make_unique<ResultTabs>(frmMain, model, results, graphs, [this] {
          // Going through the button's handler makes a run started by a result tab the same as one
          // started by the user; the direct run serves while no handler is set. The answer comes
          // from CalcValid, so it holds for both ways.
          if (frmMain.cmdCalc.OnClick)
              frmMain.cmdCalc.OnClick();
          else
              Vypocet::RunCalculation(model, results, graphs);
          return results.CalcValid;
      })) {
    frmMatSelect::SetCellHandler(&Module1::HandleMaterialCellDblClick);
    editor.RedrawShaft = [this] { RedrawShaft(); };
    // Both reports calculate first, so that they never show results of older inputs.
    frmMain.mnuToolsRecord.OnClick = [this] {
        // The report is written only after a successful run, so a failed one leaves no new report.
        if (Vypocet::RunCalculation(model, results, graphs, true)) WriteTextReport();
    };
    frmMain.mnuToolsHTMLRecord.OnClick = [this] {
        if (!CalculateWithAssistant(true)) return;
        frmMain.SetMousePointer(forms::vbHourglass);
        HTML::ShowHtmlReport(false);
        frmMain.SetMousePointer(forms::vbDefault);
    };
    fileCommands_ = std::make_unique<FileCommands>(frmMain, model, editor, resultTabs_->CmDialog1, [this] { Paste(); });
    fileCommands_->ShowEditStep = [this] {
        // Only mode 2 is changed to mode 1; in other modes the wizard stays as it is.
        if (Wizard::GetWizardMode() == 2) wizard.SetWizardMode(1);
    };
    windowKeys_ = std::make_unique<WindowKeys>(frmMain, model, editor, resultTabs_->CmDialog1);
    menuCommands_ = std::make_unique<MenuCommands>(frmMain, model, editor, *resultTabs_, [this] { RedrawShaft(); });
    editor.OuterLengthChanged = [this] { frmMain.RepositeInnerElements(); };
    wizard.CalculateWithAssistant = [this] { return CalculateWithAssistant(); };
    // Before the calculation the wizard may offer the stored shafts (common setting ExtData).
    wizard.ShowStoredShafts = [this] {
        // The browser lives only for this call. Show is modal and returns once the window is
        // closed, so the flag read after it tells how that visit ended.
        frmExtDB browser(model, results, [this] { return frmMain.txtMat.Text(); });
        browser.Show(forms::vbModal, &frmMain);
        return frmExtDB::ExtDBFinished;
    };
    // Changed inputs only clear the flag. The next result tab shown, or the next
    // CalculateWithAssistant, sees it and calculates again.
    frmMain.ResultsOutdated = [this] { results.CalcValid = false; };
    frmMain.InstallLifeCycle([this] { wizard.SaveWizardSettings(); });
}

// Gathers the drawing options from the toolbar, the check box, the model and the mouse at each
// call, so callers change the state first and then redraw. It draws either the current element
// alone or the whole shaft with the insertion mark.
void ShaftProgram::RedrawShaft() {
    PictureShaftCanvas canvas(frmMain.PictureShaft);
    ShaftView view;
    view.outerMode = frmMain.Toolbar.Buttons("OuterShaftShoulder").Value == 1;
    view.showGrooves = frmMain.chkShowGrooves.Value() == 1;
    view.calculationMode = model.CalcRunning;
    view.currentInner = model.CurrentInnerElement;
    // Other than 0 only while the mouse's redraw hook is running.
    view.boundaryMarker = dropMarker_;
    // The pointer is tested because a redraw may come before InstallPictureMouse has made the
    // object.
    view.mouseInPicture = pictureMouse_ && pictureMouse_->MouseInPicture();
    if (view.mouseInPicture) {
        // "Total length: 140 mm" at the bottom right while the mouse is over the picture.
        view.lengthLabel = MultiMsg::GetProgramMessage(kMsgTotalLength);
        // Adds the space between label and number only if the message does not end with one.
        if (!view.lengthLabel.empty() && view.lengthLabel.back() != ' ') view.lengthLabel += ' ';
        view.lengthUnit = MultiMsg::GetProgramMessage(model.IsInch() ? kMsgInch : kMsgMillimetre);
    }
    if (editor.DetailView) {
        Module1::DrawCurrentElement(canvas, model, view);
        return;
    }
    Module1::DrawShaft(canvas, model, view);
    editor.DrawInsertionMark(canvas);
}

ShaftProgram::~ShaftProgram() { frmMatSelect::SetCellHandler(nullptr); }

// Cuts the extension at the last dot: in "rotacalc.exe" the dot is character 9, so the first 8 are
// kept. Without a dot the position is 0 and the whole name is returned.
std::string ShaftProgram::GetProgramName() {
    std::string name = forms::App().EXEName();
    long dot = vbrt::InStrRev(name, ".");
    return dot > 0 ? vbrt::Left(name, dot - 1) : name;
}

// The order of the start matters: the window's lists, tables and hooks are set up before
// PrepareMainForm, and the wizard's mode is set last, once the window has its fonts and position.
void ShaftProgram::Main() {
    model.DefaultNormalizing = RotacalcSettings::Switch("DefaultNormalizing");
    model.WriteID = RotacalcSettings::Switch("WriteID");
    Common::StartApplication("");
    InitMainWindow();
    wizard.ExtData = Settings::GetCommonSetting("ExtData", "") == "1";
    // A refusal here ends the start before the window is set up further and before the wizard is
    // called.
    if (!Common::PrepareMainForm(frmMain)) return;
    frmMain.InitFrmMain();
    SkipStep([&] { FontSetting::ApplyFonts(frmMain, false); });
    SkipStep([&] { frmMain.LoadDialogPos(); });
    SkipStep([&] { Tools0::SetToolbarFlat(frmMain.Toolbar); });
    Common::ClearMainFormComboSelection();
    // Stays 0 unless InitWizard delivers another mode.
    int16_t first = 0;
    SkipStep([&] { first = Wizard::InitWizard(); });
    if (Wizard::GetWizardMode() == 2) ShaftWizard::CenterFormOver(frmMain, frmWizard);
    wizard.SetWizardMode(first);
}

void ShaftProgram::InitMainWindow() {
    // Filling the controls below is not an edit by the user, so the undo history is held until the
    // end of the method.
    editor.History().SuppressUndo = true;
    SkipStep([&] {
        editor.Special = RotacalcSettings::SpecialFromText(
            ini::ReadString(RotacalcSettings::IniPath(), "Settings", "Special", ""));
    });
    // Opened first, because the parameter table on the next line is read from these tables for the
    // same standard.
    Database::OpenStandardTables(Common::GlobalStandard);
    GlobalHridel::InitParameterTable(Common::GlobalStandard, Database::StandardTables());
    frmMain.PlaceParameterControls();
    editor.FillValueLists();
    // The default shaft comes with the loading when the protocol holds no shaft: a shaft made
    // before it would take the part the protocol returns into its first element.
    frmMain.MNU_Paste.OnClick = [this] { Paste(); };
    // Must come before InstallCalcInputs, which hands the hover timer to pictureMouse_ without
    // testing it.
    InstallPictureMouse();
    InstallCalcInputs();
    // A double click enlarges the current element; in the enlarged view it acts as a click.
    frmMain.PictureShaft.OnDblClick = [this] {
        // Enlarging belongs to editing, so a double click does nothing in calculation mode.
        if (model.CalcRunning) return;
        if (editor.DetailView) {
            pictureMouse_->Click();
            return;
        }
        // Set before the redraw, which chooses between the single element and the whole shaft by
        // this flag.
        editor.DetailView = true;
        editor.ShowElementInControls();
        RedrawShaft();
        SkipStep([&] { frmMain.PictureShaft.SetToolTipText(MultiMsg::GetProgramMessage(220)); });
    };
    editor.History().SuppressUndo = false;
}

// Gives the picture's mouse object its access to the window through hooks, so that it needs to
// know only the picture and the model. The hooks read the state when called, not when installed,
// and all have to be set before the structure is moved into the object at the end.
void ShaftProgram::InstallPictureMouse() {
    ShaftPictureMouse::Hooks hooks;
    hooks.calcMode = [this] { return model.CalcRunning; };
    // A window whose tab strip has no tabs yet counts as being on the input tab.
    hooks.inputTabSelected = [this] { return frmMain.CalcTab.Count() == 0 || frmMain.CalcTab.SelectedIndex() == 1; };
    hooks.outerMode = [this] { return frmMain.Toolbar.Buttons("OuterShaftShoulder").Value == 1; };
    hooks.detailView = [this] { return editor.DetailView; };
    hooks.onInsertionMark = [this](double x, double y) { return editor.IsPointOnInsertionMark(x, y); };
    hooks.redraw = [this](int marker) {
        dropMarker_ = marker;
        RedrawShaft();
        // Reset at once, so that the marker shows in this one drawing and a redraw for another
        // reason does not repeat it.
        dropMarker_ = 0;
    };
    hooks.elementMoved = [this] {
        editor.RefillElementList();
        editor.ShowElementInControls();
        editor.History().PushUndo(model);
    };
    // ShowCurrP and ShowCurrZ are set later, in InstallCalcInputs; that works because the hook
    // looks them up only when the mouse calls it.
    hooks.showSupport = [this] { frmMain.ShowCurrP(); };
    hooks.showLoad = [this] { frmMain.ShowCurrZ(); };
    // Selects the outer or inner element at x, depending on the toolbar button. In the enlarged
    // view the click selects nothing new: it closes that view and shows the same element in the
    // whole shaft.
    hooks.pick = [this](double x) {
        bool outer = frmMain.Toolbar.Buttons("OuterShaftShoulder").Value == 1;
        if (!editor.DetailView) {
            if (outer)
                model.CurrentElement = static_cast<int16_t>(Module1::FindElementAtPosition(model, false, static_cast<float>(x)));
            else
                model.CurrentInnerElement = static_cast<int16_t>(Module1::PickInnerElement(model, x));
        }
        editor.DetailView = false;
        if (outer) {
            editor.RefillElementList();
            editor.ShowElementInControls();
            // The element list takes the focus: Delete then removes the element picked.
            SkipStep([&] {
                frmMain.Combo28.SetFocus();
                // Elements count from 1 and list rows from 0, so element 3 is row 2.
                frmMain.Combo28.SetListIndex(model.CurrentElement - 1);
            });
            SkipStep([&] { frmMain.PictureShaft.SetToolTipText(MultiMsg::GetProgramMessage(92)); });
            RedrawShaft();
            Module1::ShowElementLinkColours(frmMain, model);
        } else {
            frmMain.ShowCurrentInnerElement();
            RedrawShaft();
        }
    };
    hooks.cursorPicture = [this](int n) {
        // Pictures count from 1; a number past the end of the list gives an empty picture instead
        // of a failed access.
        return n <= frmMain.ImageList2.Count() ? frmMain.ImageList2.Item(n).picture : forms::Picture();
    };
    pictureMouse_ = std::make_unique<ShaftPictureMouse>(frmMain.PictureShaft, model, std::move(hooks));
    frmMain.ElementDragging = [this] { return pictureMouse_ && pictureMouse_->ElementDragging(); };
}

// Calculates in calculation mode, whatever mode the window is in, and returns whether valid
// results exist. Results that are still valid are used again without a new run, so whoever changes
// the inputs must clear CalcValid first.
bool ShaftProgram::CalculateWithAssistant(bool requested) {
    const bool calculationMode = model.CalcRunning;
    model.CalcRunning = true;
    frmMain.RezimVypocet();
    // An empty TextNdx is taken as a sign that the calculation page has not been filled yet, so
    // its starting inputs are placed before the run.
    if (frmMain.TextNdx.Text().empty() && frmMain.InitCalc) frmMain.InitCalc();
    bool ok = results.CalcValid;
    if (!ok) ok = Vypocet::RunCalculation(model, results, graphs, requested);
    SkipStep([&] {
        // Turns 30 units of the control's width into the picture's own scale: with a width of 6000
        // and a scale width of 200 the result is 1. The test above keeps a zero width out of the
        // division.
        if (frmMain.PictureShaft.Width() > 0)
            frmMain.MinMove = static_cast<float>(frmMain.PictureShaft.ScaleWidth() * 30 / frmMain.PictureShaft.Width());
    });
    // The run leaves the window's mode as it found it.
    model.CalcRunning = calculationMode;
    return ok;
}

// The answer is true in every case and does not tell whether the calculation succeeded.
bool ShaftProgram::RecalculateHook(bool recalculate) {
    if (recalculate) CalculateWithAssistant();
    return true;
}

void ShaftProgram::OnProgramExit() { ModuleSettings::SaveSavePos(frmMain); }

// Connects the calculation page, the load dialog and the assistant to the window. It needs
// pictureMouse_ to exist already, and makes the load dialog before the page whose hook calls it.
void ShaftProgram::InstallCalcInputs() {
    CalcInputPage::Hooks hooks;
    hooks.redraw = [this] { RedrawShaft(); };
    hooks.calculate = [this] { Vypocet::RunCalculation(model, results, graphs); };
    hooks.warning = [](int message) { ShellCalcMessages().Warning(message, 0, ""); };
    hooks.refuse = [](int message, const std::string& suffix) { ShellCalcMessages().Warning(message, 0, suffix); };
    loadDialog_ = std::make_unique<ShaftLoadDialog>(frmMain, model);
    hooks.loadsChanged = [this](bool addedOrRemoved) { loadDialog_->LoadsChanged(addedOrRemoved); };
    frmMain.cmdZat.OnClick = [this] { loadDialog_->Show(); };
    calcInputs_ = std::make_unique<CalcInputPage>(CalcInputControls::Of(frmMain), model, std::move(hooks));
    frmMain.ShowCurrP = [this] { calcInputs_->ShowCurrP(); };
    frmMain.ShowCurrZ = [this] { calcInputs_->ShowCurrZ(); };
    frmMain.InitCalc = [this] { calcInputs_->InitCalc(); };
    // Leaving the input tab commits the box being edited; the tab shown then calculates.
    frmMain.CalcTab.OnBeforeClick = [this](int&) {
        // The event comes while the old tab is still selected, so index 1 means that the input tab
        // is being left.
        if (frmMain.CalcTab.SelectedIndex() == 1) SkipStep([&] { calcInputs_->CommitActiveBox(); });
    };
    pictureMouse_->SetHoverTimer(&frmMain.tmrMouseInPicture);
    // The assistant marks a refusal beside the box it names.
    InfoWnd::SetControlOfIdHook([this](const std::string& id, forms::Control*& control, forms::Control*& container) {
        const std::string name = vbrt::UCase(id);
        if (name == "ZM2") control = &frmMain.TextM(2);
        else if (name == "ZQ0" || name == "ZQ1") control = &frmMain.TextQ(name == "ZQ0" ? 0 : 1);
        else if (name == "AXIAL") control = &frmMain.CheckAx;
        else return false;
        container = control->Container();
        return container != nullptr;
    });
}

void ShaftProgram::Paste() {
    frmMain.SetMousePointer(forms::vbHourglass);
    frmMain.PictureShaft.SetMousePointer(forms::vbHourglass);
    // Lets the window handle its waiting messages before the paste starts.
    frmMain.GetRuntime().DoEvents();
    // Taken before the paste changes the model, so that undo can return to the shaft as it was.
    editor.History().PushUndo(model);
    PFunctions::PasteFromClipboard(frmMain.Caption(), ProgramKey(), model);
    // After the paste the current element may be out of range, so the index is tested before the
    // element is fitted.
    if (model.CurrentElement >= 1 && model.CurrentElement <= model.OuterCount)
        Module1::FitElementToFeature(model.Outer(model.CurrentElement), model.Unit);
    editor.RefillElementList();
    editor.ShowElementInControls();
    // Storing right after showing brings the element in the model into line with what the controls
    // hold.
    editor.StoreElementFromControls();
    frmMain.SetMousePointer(forms::vbDefault);
    frmMain.PictureShaft.SetMousePointer(forms::vbDefault);
}

// Loads a shaft and ends in one of four ways: a refused protocol, a shaft loaded, no shaft in the
// protocol while one is held, or a new calculation with the default shaft. The tables are opened
// first because loading depends on the standard in use.
void ShaftProgram::LoadFromProtocol(std::string& protocol) {
    ShellCalcMessages messages;
    // The calculation names its data file and standard: the standard tables follow them.
    Database::OpenStandardTables(Common::GlobalStandard);
    GlobalHridel::InitParameterTable(Common::GlobalStandard, Database::StandardTables());
    Common::LoadFault refused;
    bool loaded = GlobalHridel::LoadShaftFromProtocol(protocol, model, editor.Special, messages, &refused);
    if (!refused.Empty()) {
        // The program goes on with what it held (a program that held nothing yet with its default
        // shaft); the protocol keeps what it stores.
        Common::RefuseLoad(ShellCalcMessages::Text(kMsgRefusedLoad, 0, refused.Describe()));
        // A shaft already held stays untouched along with its controls; only an empty model goes
        // on to the default shaft.
        if (model.OuterCount >= 1) return;
        model.CurrentElement = 1;
        Module1::LoadDefaultShaft(model, editor.Special, messages);
        editor.ShaftReplaced();
        editor.FillValueLists();
        editor.RefillElementList();
        editor.ShowElementInControls();
        RedrawShaft();
        return;
    }
    // Placed after the refusal branch, so a refused protocol does not get this entry.
    Protocol::PutGlobalData(protocol, "OwnerHWND", std::to_string(frmMain.hWnd()));
    // Nothing was loaded and the model is empty; a model that has elements is never replaced by
    // the default shaft here.
    const bool newCalculation = !loaded && model.OuterCount < 1;
    if (newCalculation) {
        model.CurrentElement = 1;
        Module1::LoadDefaultShaft(model, editor.Special, messages);
    } else if (!loaded) {
        // The shaft stays (with a returned part fitted in): shown and drawn as it now is.
        editor.FillValueLists();
        editor.RefillElementList();
        editor.ShowElementInControls();
        RedrawShaft();
        return;
    }
    editor.ShaftReplaced();
    editor.FillValueLists();
    // The page does not exist until InstallCalcInputs has run, so both uses of it here allow for
    // its absence.
    if (calcInputs_) calcInputs_->ShowLoaded();
    // A shaft without supports and loads gets them with the calculation page; it is calculated then.
    // The default shaft of a new calculation is calculated at once, on the supports, load and
    // material the page starts with, so that a host's reload (1005, 1010) hands back its results
    // rather than zeros; the page still places its own when first shown, on the shaft as it is then.
    if (newCalculation) Module1::InitCalcInputs(model);
    // An existing shaft whose page has no inputs yet is not calculated. Its results are cleared
    // instead, so that those of the shaft before do not stay.
    if (newCalculation || !calcInputs_ || calcInputs_->InputsSet())
        Vypocet::RunCalculation(model, results, graphs);
    else
        results.Clear();
    editor.RefillElementList();
    editor.ShowElementInControls();
    RedrawShaft();
}

void ShaftProgram::SaveToProtocol(const std::string& protocol) {
    GlobalHridel::SaveShaftToProtocol(protocol, model, results, graphs, Common::GlobalCalcState);
}

void ShaftProgram::WriteTextReport() { Vypocet::WriteTextReport(model, results, graphs); }

void ShaftProgram::BuildFromMeasuredPoints(const std::string& answerProtocol) {
    std::string points;
    Protocol::GetKeyWord(answerProtocol, "PylarnCallParam", "POINTS", points);
    frmMain.SetMousePointer(forms::vbDefault);
    // On failure the method leaves before the history, the element list and the drawing are
    // touched, and the user gets a warning.
    if (!Module1::BuildShaftFromPoints(points, model)) {
        ShellCalcMessages().Warning(kMsgNoMeasuredShaft, 0, "");
        SkipStep([&] { frmMain.SetFocus(); });
        return;
    }
    // The history belongs to the shaft before.
    editor.ShaftReplaced();
    editor.RefillElementList();
    Module1::ShowElementLinkColours(frmMain, model);
    editor.ShowElementInControls();
    RedrawShaft();
    SkipStep([&] { frmMain.SetFocus(); });
}

// This and the two methods below pass the report's questions to reportMarks_, which was built on
// the same model, results and graphs that the calculation fills. A report therefore needs a
// finished run before it asks for values.
std::string ShaftProgram::GetReportValue(const std::string& name, int16_t& state) {
    return reportMarks_->Value(name, state);
}

bool ShaftProgram::EvaluateReportCondition(const std::string& name) { return reportMarks_->Condition(name); }

std::string ShaftProgram::GetReportBlock(const std::string& name) { return reportMarks_->Block(name); }

