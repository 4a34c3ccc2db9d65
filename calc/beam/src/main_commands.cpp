// The main window's commands: the menus and the toolbar (file, clipboard, measuring, record,
// HTML record, wizard level, options, help, About), the Database hand-back, inserting an element
// and closing the window.

#include <cerrno>
#include <cstring>
#include <exception>

#include "assistant/assistant.h"
#include "assistant/context_menu.h"
#include "automation/automation.h"
#include "beam/beam_report.h"
#include "beam/beam_storage.h"
#include "beam/calculation.h"
#include "beam/frm_main.h"
#include "beam/multicbf.h"
#include "beam/result_summary.h"
#include "beam/section_library.h"
#include "beam/sections.h"
#include "beam/shell_messages.h"
#include "forms/app.h"
#include "forms/dialogs.h"
#include "forms/error.h"
#include "forms/keys.h"
#include "shell/about.h"
#include "shell/calc_files.h"
#include "shell/common.h"
#include "shell/html_report.h"
#include "shell/measure.h"
#include "shell/multimsg.h"
#include "shell/protocol.h"
#include "shell/startup.h"
#include "shell/strings_utils.h"
#include "shell/tools0.h"
#include "shell/wizard.h"
#include "shell/skip_step.h"
#include "vbrt/numtext.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/shell.h"

namespace {


// The record of the text report: a file of the user's own temporary folder, never one of the
// current folder.
std::string RecordPath() { return Common::GetTempFolder() + "BeamRecord.txt"; }

}  // namespace

void frmBeamMain::InstallCommands() {
    miOpen.OnClick = [this] { OpenCommand(); };
    miSave.OnClick = [this] { SaveCommand(); };
    miExit.OnClick = [this] { Unload(); };
    miCopy.OnClick = [this] { CopyCommand(); };
    miPaste.OnClick = [this] { PasteCommand(); };
    miMeasure.OnClick = [this] { MeasureCommand(); };
    miMeasureProfile.OnClick = [this] { MeasureProfileCommand(); };
    miRecord.OnClick = [this] { RecordCommand(); };
    mnuToolsHTMLRecord.OnClick = [this] { mnuToolsHTMLRecord_Click(); };
    MNU_Wizard.OnClick = [this] { WizardCommand(); };
    mnuToolsOptions.OnClick = [] { Common::StartSettingsProgram("RUDO", ""); };
    mnuHelpContents.OnClick = [] { Tools0::ShowHelpContents(); };
    mnuHelpIndex.OnClick = [] { Tools0::ShowHelpIndex(""); };
    mnuHelpSearch.OnClick = [] { Tools0::ShowHelpSearch(""); };
    mnuHelpShowVelbrant.OnClick = [] { InfoWnd::ToggleAssistant(); };
    mnuHelpAbout.OnClick = [] {
        frmAbout about;
        about.Show(forms::vbModal);
    };
    Toolbar1.OnButtonClick = [this](forms::ToolbarButton& button) { ToolbarClick(button.Key); };
    cmdDatabase.OnClick = [this] { DatabaseCommand(); };
    cmdMeaL.OnClick = [this] { Measure::RequestMeasure(Measure::kLength, &ComboL); };
    cmdMeasure.OnClick = [this] { MeasureCommand(); };
    cmdCalc.OnEach([this](forms::CommandButton& button) { button.OnClick = [this, &button] { cmdCalc_Click(button.Index()); }; });
}

void frmBeamMain::ToolbarClick(const std::string& key) {
    if (key == "open") OpenCommand();
    else if (key == "save") SaveCommand();
    else if (key == "copy") CopyCommand();
    else if (key == "paste") PasteCommand();
    else if (key == "measure") MeasureCommand();
    else if (key == "record") RecordCommand();
    else if (key == "HTMLrecord") mnuToolsHTMLRecord_Click();
    else if (key == "wizard") WizardCommand();
    else if (key == "help") Tools0::ShowHelpContents();
}

void frmBeamMain::OpenCommand() {
    if (RememberedTab > kTabBeam) TabStrip1.Select(kTabBeam);
    Opening = true;
    openRefused_ = 0;
    // What a refused file must not change: the shell's view of the calculation.
    const std::string unit = Common::GlobalUnit, standard = Common::GlobalStandard,
                      dataFile = Common::GlobalDataFile, language = Common::GlobalLanguage;
    std::string path;
    bool opened = false;
    SkipStep([&] { opened = Common::OpenCalcFile(CmDialog1, path); });
    Opening = false;
    if (opened && openRefused_ > 0) {
        // The calculation shown stays, and goes back into the protocol over the file's.
        Common::GlobalUnit = unit, Common::GlobalStandard = standard;
        Common::GlobalDataFile = dataFile, Common::GlobalLanguage = language;
        SkipStep([&] { Common::SaveToProtocol(Common::GlobalProtocolName); });
        BeamShellMessages().Warning(kMsgTooManyElements, " " + std::to_string(openRefused_));
        return;
    }
    if (!opened) return;
    SkipStep([&] { ShowCurrE(); });
    SkipStep([&] { DrawBeam(); });
    FillElementList();
}

bool frmBeamMain::AcceptOpenedFile(const std::string& protocol) {
    std::string count;
    Protocol::GetDataParam(protocol, "#xavCount", count, "", "0");
    const double elements = vbrt::Val(count);
    if (elements <= BeamModel::kMaxElements) return true;
    openRefused_ = static_cast<int>(elements);
    return false;
}

void frmBeamMain::SaveCommand() {
    SkipStep([&] { Common::SaveCalcFile(CmDialog1); });
}

void frmBeamMain::CopyCommand() {
    SkipStep([&] { Cbase::CopyToClipboardProtocol(Caption()); });
}

void frmBeamMain::PasteCommand() {
    SkipStep([&] { TabStrip1.Select(kTabBeam); });
    Pasting = true;
    SkipStep([&] { BeamGlb::SetSectionDataFile(model_, sections_, MultiCBF::DatabasePrefix() + "RUDO"); });
    // The parts program copies its clipboard item into the calculation's protocol; a link text
    // then reloads the whole calculation.
    try {
        std::shared_ptr<automation::Object> object = Cbase::GetRundholmObject();
        if (!object) throw std::runtime_error("no parts program");
        Common::SaveToProtocol(Common::GlobalProtocolName);
        std::vector<automation::Value> args{Caption(), Common::GlobalDataFile, Common::GlobalProtocolName};
        const double answer = automation::toNumber(object->call("CopyFromClipboard", args));
        if (answer != 0) {
            std::string linkage;
            Protocol::GetKeyWord(Common::GlobalProtocolName, "Return", "UsedLinkage", linkage);
            if (!linkage.empty()) Common::LoadFromProtocol(Common::GlobalProtocolName);
        }
    } catch (const std::exception&) {
        Tools0::ShowMessage("ERROR in Paste Object", 48, "");
    }
    Pasting = false;
    SkipStep([&] { ShowCurrE(); });
    SkipStep([&] { DrawBeam(); });
}

void frmBeamMain::MeasureCommand() {
    forms::Control* active = ActiveControl();
    if (!active) return;
    if (!dynamic_cast<forms::TextBox*>(active) && !dynamic_cast<forms::ComboBox*>(active)) return;
    SkipStep([&] { Measure::RequestMeasure(Measure::kLength, active); });
}

void frmBeamMain::MeasureProfileCommand() {
    SkipStep([&] { Measure::RequestMeasure(Measure::kNothing); });
}

// Both records are of the beam as it stands: calculated first (a calculation that fails says why
// at every request and writes none). A record that cannot be written raises Path/File access error naming the
// file and the reason: the earlier record stays, and a scripted run fails.
void frmBeamMain::RecordCommand() {
    if (!hooks.calculate || !hooks.calculate(true)) return;
    const std::string path = RecordPath();
    errno = 0;
    const bool written = Vypocet::ReportWrittenOrSaid([&] {
        if (win::writeFileAtomic(path, Vypocet::BuildResultSummary(model_))) return;
        const int reason = errno ? errno : EIO;
        forms::Raise(forms::kPathFileAccessError,
                     Tools3::StripAmpersand(MultiMsg::GetProgramMessage(kMsgRecordNotWritten)) + " " +
                         win::nativePath(path) + ": " + std::strerror(reason));
    });
    if (!written) return;
    ShellExecuteA(reinterpret_cast<HWND>(static_cast<intptr_t>(hWnd())), nullptr, "notepad.exe", path.c_str(), nullptr,
                  SW_SHOWNORMAL);
}

void frmBeamMain::mnuToolsHTMLRecord_Click() {
    if (!hooks.calculate || !hooks.calculate(true)) return;
    forms::Screen().SetMousePointer(forms::vbHourglass);
    try {
        Vypocet::ReportWrittenOrSaid([] { HTML::ShowHtmlReport(false); });
    } catch (...) {
        forms::Screen().SetMousePointer(forms::vbDefault);
        throw;
    }
    forms::Screen().SetMousePointer(forms::vbDefault);
}

void frmBeamMain::WizardCommand() {
    int16_t answer = 0;
    SkipStep([&] { answer = Wizard::SetWizardMode(0, true); });
    if (answer == 2) return;
    if (hooks.startWizard) hooks.startWizard();
}

void frmBeamMain::DatabaseCommand() {
    if (cmdDatabase.Tag() == "InProcess") return;
    cmdDatabase.SetTag("InProcess");
    SetMousePointer(forms::vbHourglass);
    BeamShellMessages messages;
    SkipStep([&] { Vypocet::ComputeAbsolutePositions(model_, messages, true); });
    if (!model_.results.valid) {
        KeepViewOnCalc = true;
        SkipStep([&] { cmdCalc_Click(1); });
    }
    // A Calc that failed has said why; the same calculation is not run (and reported) twice.
    bool calculated = false;
    if (model_.results.valid) SkipStep([&] { calculated = Vypocet::CalculateBeam(model_, messages); });
    SetMousePointer(forms::vbDefault);
    cmdDatabase.SetTag("");
    // Only a calculated beam goes back to the parts program; the calculation has said why not.
    if (!calculated) return;
    SkipStep([] { WizUtils::ReturnToHost(); });
    Common::ExitApplication();
}

void frmBeamMain::InsertElement(int position) {
    SkipStep([&] {
        const int current = model_.CurrentElement;
        BeamElement copy = model_.Element(current);
        model_.Elements.insert(model_.Elements.begin() + (position - 1), copy);
        // "Add after": the copy becomes current; "Add before": the copy takes the current index.
        if (current < position) model_.CurrentElement = static_cast<int16_t>(position);
    });
    SkipStep([&] { ComboID.AddItem(std::to_string(model_.ElementCount())); });
    SkipStep([&] { ShowCurrE(); });
    SkipStep([&] { DrawBeam(); });
}

void frmBeamMain::UnloadWindow() {
    SkipStep([&] { modContextMenu::RemoveFormContextMenus(hWnd()); });
    SkipStep([] { forms::Screen().SetMousePointer(forms::vbDefault); });
    SkipStep([] { WizUtils::CancelToHost(); });
    Common::ExitApplication();
}
