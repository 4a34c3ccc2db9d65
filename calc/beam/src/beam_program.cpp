// The beam program's hooks into the calculation shell.

#include "beam_program.h"

#include "beam/beam_report.h"
#include "beam/beam_storage.h"
#include "beam/calculation.h"
#include "beam/link_vars.h"
#include "beam/program_hooks.h"
#include "beam/shell_messages.h"
#include "forms/app.h"
#include "shell/calc_files.h"
#include "shell/common.h"
#include "shell/multimsg.h"
#include "shell/program_rules.h"
#include "shell/protocol.h"
#include "shell/settings.h"
#include "shell/strings_utils.h"
#include "shell/startup.h"
#include "shell/wizard.h"
#include "shell/xavlink.h"
#include "vbrt/strings.h"

frmBeamMain::frmBeamMain() : forms::Form("frmMain"), TextNdx(*this, "TextNdx") {
    TextNdx.Move(240, 240, 1200, 285);
    TextNdx.SetText("600");
}

BeamProgram::BeamProgram()
    : frmWizardForm(model, sections, *this), wizard(frmWizardForm, frmMain, model, *this, messages) {
    ProgramRules::SetRules(ProgramRules::Rules::Beam);
    frmMain.OnLoad = [this] { frmMain.Move(1200, 900, 9000, 6600); };
    frmMain.OnQueryUnload = [](int&, int) { WizUtils::CancelToHost(); };
    frmMain.OnUnload = [](int&) {
        WizUtils::CancelToHost();
        Common::ExitApplication();
    };
    BeamGlb::NewBeam(model, MultiMsg::GetCalcMessage(82));
}

void BeamProgram::Main() {
    Loader::WriteLog("Main");
    Common::StartApplication("");
    Loader::WriteLog("Main.2");
    const std::string title = MultiMsg::GetProgramMessage(0);
    if (!title.empty()) forms::App().SetTitle(title);
    if (Common::GlobalQuiet) {
        frmMain.SetWindowState(forms::vbMinimized);
        frmMain.Hide();
        return;
    }
    frmMain.Hide();
    Common::LoadFromProtocol(Common::GlobalProtocolName);
    frmMain.SetCaption(forms::App().Title());
    if (Wizard::GetWizardMode() != 2) wizard.StartWizard(true);
    if (Wizard::GetWizardMode() == 2) frmMain.Show();
}

std::string BeamProgram::GetProgramName() { return Settings::GetProgramName(); }

bool BeamProgram::IsViewExcluded(const std::string& upperKey) {
    return PFunctions::IsOtherModelView(upperKey, wizard.ViewShape());
}

bool BeamProgram::ApplyMeasuredSection(const std::string& answerProtocol) {
    BeamShellMessages messages;
    return PFunctions::ApplyMeasuredSection(answerProtocol, model, messages);
}

void BeamProgram::LoadFromProtocol(std::string& protocol) {
    model.Unit = Common::GlobalUnit;
    model.DataFile = Common::GlobalDataFile;
    model.Standard = Common::GlobalStandard;
    model.Language = Common::GlobalLanguage;
    model.ProtocolName = Common::GlobalProtocolName;
    Protocol::PutGlobalData(Common::GlobalProtocolName, "OwnerHWND", std::to_string(frmMain.hWnd()));
    XavLink::ReadLinks(protocol);
    BeamGlb::LoadContext context{MultiMsg::GetCalcMessage(82), [](const std::string& p, const std::string& name) -> int {
                                      return XavLink::GetLinkState(p, name);
                                  }};
    BeamGlb::LoadBeamFromProtocol(protocol, model, sections, context);
    frmMain.TextNdx.SetText(model.NdxText);
    BeamShellMessages messages;
    // Positions are reported unless a new calculation is loaded or the wizard level is 0.
    const bool show = !Common::GlobalNewCalc && Wizard::GetWizardMode() != 0;
    Vypocet::Recalculate(model, messages, show);
}

void BeamProgram::SaveToProtocol(const std::string& protocol) {
    model.NdxText = frmMain.TextNdx.Text();
    BeamGlb::SaveBeamToProtocol(protocol, model, sections, Common::GlobalCalcState);
}

void BeamProgram::WriteTextReport() { Vypocet::WriteBeamReport(model); }

std::string BeamProgram::GetReportValue(const std::string& name, int16_t& state) {
    return Vypocet::GetBeamReportValue(model, name, state);
}

bool BeamProgram::EvaluateReportCondition(const std::string& name) {
    if (name == "Inch") return model.IsInch();
    if (name == "Metric") return !model.IsInch();
    return false;
}

std::string BeamProgram::GetReportBlock(const std::string& name) { return Vypocet::GetBeamReportBlock(model, name); }

int BeamProgram::SectionTypeIndex() {
    return model.ElementCount() > 0 ? model.Element(model.CurrentElement).CBFIdx : 0;
}

void BeamProgram::ApplySectionType(int index) {
    if (model.ElementCount() > 0) model.Element(model.CurrentElement).CBFIdx = static_cast<int16_t>(index);
}

std::string BeamProgram::LengthText() {
    return model.ElementCount() > 0 ? StringsUtils::FormatRounded(model.Element(model.CurrentElement).L, 2) : "";
}
