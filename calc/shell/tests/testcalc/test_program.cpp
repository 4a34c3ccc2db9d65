// The test calculation: its main form and commands, the main routine, and the program hooks
// (data parameters Value, Result and Ready; a text report; report values, conditions and a
// table block built with the report's mark delimiters).

#include "test_program.h"

#include "forms/app.h"
#include "shell/calc_files.h"
#include "shell/common.h"
#include "shell/html_report.h"
#include "shell/measure.h"
#include "shell/multimsg.h"
#include "shell/protocol.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/strings_utils.h"
#include "vbrt/numtext.h"
#include "vbrt/strings.h"
#include "win/files.h"

frmTestMain::frmTestMain()
    : forms::Form("frmMain"),
      lblValue(*this, "lblValue"),
      txtValue(*this, "txtValue"),
      lblResult(*this, "lblResult"),
      Combo1(*this, "Combo1"),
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
      mnuTools(*this, "mnuTools"),
      mnuToolsOptionsSep(*this, "mnuToolsOptionsSep", &mnuTools),
      mnuToolsOptions(*this, "mnuToolsOptions", &mnuTools),
      mnuHelp(*this, "mnuHelp"),
      mnuHelpNul(*this, "mnuHelpNul", &mnuHelp),
      mnuHelpShowVelbrant(*this, "mnuHelpShowVelbrant", &mnuHelp) {
    lblValue.Move(240, 240, 1500, 285);
    txtValue.Move(1800, 240, 1500, 285);
    lblResult.Move(240, 720, 3000, 285);
    Combo1.Move(1800, 1200, 1500, 315);
    cmdOK.Move(2400, 2400, 1335, 375);
    cmdCancel.Move(3840, 2400, 1335, 375);
    cmdCancel.SetCancel(true);
    mnuFile.SetCaption("&File");
    mnuFileOpen.SetCaption("&Open...");
    mnuFileSave.SetCaption("&Save...");
    mnuFileReport.SetCaption("Create HTML Record");
    mnuEdit.SetCaption("&Edit");
    mnuEditCopy.SetCaption("&Copy");
    mnuEditMeasure.SetCaption("&Measure");
    mnuTools.SetCaption("&Tools");
    mnuToolsOptionsSep.SetCaption("-");
    mnuHelp.SetCaption("&Help");
    mnuHelpNul.SetCaption("-");
}

TestProgram::TestProgram() {
    frmMain.OnLoad = [this] {
        frmMain.Move(1200, 900, 6000, 3600);
        Common::SetupToolsMenus(true);
    };
    frmMain.txtValue.OnChange = [this] { frmMain.lblResult.SetCaption(Result()); };
    frmMain.cmdOK.OnClick = [] {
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
    frmMain.mnuFileOpen.OnClick = [this] {
        std::string path = frmMain.openPath;
        Common::OpenCalcFile(frmMain.CmDialog1, path);
    };
    frmMain.mnuFileSave.OnClick = [this] { Common::SaveCalcFile(frmMain.CmDialog1); };
    frmMain.mnuFileReport.OnClick = [] { HTML::ShowHtmlReport(false); };
    frmMain.mnuEditCopy.OnClick = [this] { Cbase::CopyToClipboardProtocol(frmMain.Caption()); };
    frmMain.mnuEditMeasure.OnClick = [this] { Measure::RequestMeasure(Measure::kLength, &frmMain.txtValue); };
    frmMain.mnuToolsOptions.OnClick = [this] { Common::StartSettingsProgram(ProgramKey(), ""); };
}

void TestProgram::Main() {
    Common::StartApplication("");
    std::string title = MultiMsg::GetProgramMessage(0);
    if (!title.empty()) forms::App().SetTitle(title);
    if (Common::GlobalQuiet) {
        frmMain.SetWindowState(forms::vbMinimized);
        frmMain.Hide();
        return;
    }
    frmMain.Hide();
    Common::LoadFromProtocol(Common::GlobalProtocolName);
    frmMain.SetCaption(forms::App().Title());
    frmMain.lblValue.SetCaption(MultiMsg::GetProgramMessage(1));
    std::string left = Settings::GetSetting("MainLeft", ""), top = Settings::GetSetting("MainTop", "");
    if (!left.empty() && !top.empty()) frmMain.Move(vbrt::Val(left), vbrt::Val(top));
    frmMain.Show();
    Common::ClearMainFormComboSelection();
}

std::string TestProgram::Result() {
    const std::string& value = frmMain.txtValue.Text();
    if (vbrt::Trim(value).empty()) return {};
    return StringsUtils::FormatRounded(2 * vbrt::Val(value), 6);
}

std::string TestProgram::GetProgramName() { return Settings::GetProgramName(); }

bool TestProgram::CanChangeWizardMode(int32_t&) { return !refuseLevelChange; }

void TestProgram::LoadFromProtocol(std::string& protocol) {
    hookLog += "load " + protocol + ";";
    Protocol::PutGlobalData(protocol, "OwnerHWND", std::to_string(frmMain.hWnd()));
    Protocol::PutKeyWord(protocol, "Synchronize", "ChangedVars", "");
    std::string value;
    Protocol::GetDataParam(protocol, "Value", value, "", "");
    frmMain.txtValue.SetText(value);
}

void TestProgram::SaveToProtocol(const std::string& protocol) {
    Protocol::PutDataParam(protocol, "Value", frmMain.txtValue.Text(), Common::GlobalUnit);
    Protocol::PutDataParam(protocol, "Result", Result(), Common::GlobalUnit);
    Protocol::PutDataParam(protocol, "Ready", std::to_string(Common::GlobalCalcState), "");
}

void TestProgram::WriteTextReport() {
    std::string file;
    if (Common::GlobalQuiet)
        Protocol::GetKeyWord(Common::GlobalProtocolName, "ACAD", "ReportFile", file);
    else
        file = Common::GetTempReportFile("txt");
    if (file.empty()) return;
    std::string unit = Common::GlobalUnit;
    win::writeFileAtomic(file, "Value = " + frmMain.txtValue.Text() + " " + unit + "\r\nResult = " + Result() + " " +
                                   unit + "\r\n");
}

void TestProgram::OnProgramExit() { hookLog += "exit;"; }

void TestProgram::BuildFromMeasuredPoints(const std::string& answerProtocol) {
    std::string points;
    Protocol::GetKeyWord(answerProtocol, "PylarnCallParam", "POINTS", points);
    hookLog += "points " + points + ";";
}

std::string TestProgram::GetReportValue(const std::string& name, int16_t& state) {
    if (valueHook) return valueHook(name, state);
    state = 0;
    if (name == "Value") return frmMain.txtValue.Text();
    if (name == "Result") {
        // A result without its input, or from a negative one, is shown as faulty.
        std::string result = Result();
        if (result.empty() || vbrt::Val(frmMain.txtValue.Text()) < 0) state = 2;
        return result;
    }
    if (name == "Unit") return Common::GlobalUnit;
    return {};
}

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
    table = vbrt::Replace(table, "§§", "\x01");
    table = vbrt::Replace(table, "§", HTML::GetMarkEnd());
    return vbrt::Replace(table, "\x01", HTML::GetMarkStart());
}
