// The beam program's hooks into the calculation shell.

#include "beam/beam_program.h"

#include "beam/beam_report.h"
#include "beam/beam_storage.h"
#include "beam/calculation.h"
#include "beam/link_vars.h"
#include "beam/multicbf.h"
#include "beam/program_hooks.h"
#include "beam/sections.h"
#include "beam/shell_messages.h"
#include "forms/app.h"
#include "shell/calc_files.h"
#include "shell/common.h"
#include "shell/multimsg.h"
#include "shell/program_rules.h"
#include "shell/protocol.h"
#include "shell/refusal.h"
#include "shell/settings.h"
#include "shell/strings_utils.h"
#include "shell/startup.h"
#include "shell/wizard.h"
#include "shell/xavlink.h"
#include "vbrt/numtext.h"
#include "vbrt/strings.h"

// The wizard and its form receive references to the model and to this object, so they all work on
// one beam. The default material's name is calculation message 82, which loading uses as well.
BeamProgram::BeamProgram()
    : frmWizardForm(model, sections, *this), wizard(frmWizardForm, frmMain, model, *this, messages) {
    ProgramRules::SetRules(ProgramRules::Rules::Beam);
    BeamGlb::NewBeam(model, MultiMsg::GetCalcMessage(82));
    // Started from the window the wizard gets false, at program start in Main it gets true.
    frmMain.hooks.startWizard = [this] { wizard.StartWizard(false); };
}

void BeamProgram::Main() {
    Loader::WriteLog("Main");
    Common::StartApplication("");
    Loader::WriteLog("Main.2");
    const std::string title = MultiMsg::GetProgramMessage(0);
    if (!title.empty()) forms::App().SetTitle(title);
    // If the form cannot be prepared, neither the wizard nor the window is opened.
    if (!Common::PrepareMainForm(frmMain)) return;
    frmMain.InitFrmMain();
    if (Wizard::GetWizardMode() != 2) wizard.StartWizard(true);
    // The mode is asked for again because the wizard may have changed it; the window is shown here
    // only in mode 2.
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
    // A file that is not accepted ends the load before the model is touched.
    if (frmMain.Opening && !frmMain.AcceptOpenedFile(protocol)) return;
    // Loading writes straight into the model, so a full copy is kept to return to if the protocol
    // is refused.
    BeamModel before = model;
    model.Unit = Common::GlobalUnit;
    model.DataFile = Common::GlobalDataFile;
    model.Standard = Common::GlobalStandard;
    model.Language = Common::GlobalLanguage;
    model.ProtocolName = Common::GlobalProtocolName;
    // Links are read before the beam, whose loading asks for the state of single links through the
    // context below.
    XavLink::ReadLinks(protocol);
    BeamGlb::LoadContext context{MultiMsg::GetCalcMessage(82), [](const std::string& p, const std::string& name) -> int {
                                      return XavLink::GetLinkState(p, name);
                                  }};
    BeamShellMessages messages;
    Common::LoadFault refused;
    BeamGlb::LoadBeamFromProtocol(protocol, model, sections, context, &refused);
    // Going back to the copy also undoes the unit, standard, language and names assigned above.
    // The window is not told to show a new beam, and nothing is recalculated.
    if (!refused.Empty()) {
        // The program goes on with the beam it held; the protocol keeps what it stores.
        model = std::move(before);
        messages.Warning(kMsgRefusedLoad, refused.Describe());
        Common::RefuseLoad(messages.Text(kMsgRefusedLoad) + refused.Describe());
        return;
    }
    // Only an accepted protocol gets this window's handle as its owner.
    Protocol::PutGlobalData(Common::GlobalProtocolName, "OwnerHWND", std::to_string(frmMain.hWnd()));
    frmMain.TextNdx.SetText(model.NdxText);
    frmMain.BeamLoaded();
    // Positions are reported unless a new calculation is loaded or the wizard level is 0.
    const bool show = !Common::GlobalNewCalc && Wizard::GetWizardMode() != 0;
    // The message object is new and has reported nothing on this path, so its first text comes
    // from the recalculation and serves as the reason for the refusal.
    if (!Vypocet::Recalculate(model, messages, show)) Common::RefuseCalculation(messages.FirstText());
}

void BeamProgram::SaveToProtocol(const std::string& protocol) {
    // The text box may hold a newer entry than the model, so it is copied before the model is
    // written.
    model.NdxText = frmMain.TextNdx.Text();
    BeamGlb::SaveBeamToProtocol(protocol, model, sections, Common::GlobalCalcState);
}

void BeamProgram::WriteTextReport() { Vypocet::WriteBeamReport(model); }

std::string BeamProgram::GetReportValue(const std::string& name, int16_t& state) {
    return Vypocet::GetBeamReportValue(model, name, state);
}

bool BeamProgram::EvaluateReportCondition(const std::string& name) {
    // Names are compared with their exact case, and an unknown condition counts as false.
    if (name == "Inch") return model.IsInch();
    if (name == "Metric") return !model.IsInch();
    return false;
}

std::string BeamProgram::GetReportBlock(const std::string& name) {
    // Pictures and planes are recognised by their prefix and come from the results window; every
    // other name goes to the report. "PLANE2" asks for plane 2.
    if (name.rfind("PIC", 0) == 0) return results.ReportPicture(name);
    // The plane of graph n as the report draws it: the one the window shows.
    if (name.rfind("PLANE", 0) == 0) return results.ReportPlane(static_cast<int>(vbrt::Val(name.substr(5))));
    return Vypocet::GetBeamReportBlock(model, name);
}

// --- The wizard's view of the main window ----------------------------------------------------------

std::vector<std::string> BeamProgram::SectionTypeNames() {
    std::vector<std::string> names;
    // Entry 0 of the list is left out, so the first name returned is entry 1.
    for (int i = 1; i < frmMain.cboSections.ListCount(); ++i) names.push_back(frmMain.cboSections.List(i));
    return names;
}

// With nothing selected the list index is -1, which becomes 0.
int BeamProgram::SectionTypeIndex() { return std::max(0, frmMain.cboSections.ListIndex()); }

void BeamProgram::ApplySectionType(int index) { frmMain.ShowSectionType(index); }

std::vector<std::string> BeamProgram::LengthEntries() {
    std::vector<std::string> entries;
    for (int i = 0; i < frmMain.ComboL.ListCount(); ++i) entries.push_back(frmMain.ComboL.List(i));
    return entries;
}

// Here -1 is passed on, so the caller can tell that no list entry is selected and use LengthText
// instead.
int BeamProgram::LengthIndex() { return frmMain.ComboL.ListIndex(); }

std::string BeamProgram::LengthText() { return frmMain.ComboL.Text(); }

void BeamProgram::ShowCurrentElement() { frmMain.ShowCurrE(); }

void BeamProgram::RestoreSectionGrid() { frmMain.RestoreSectionGrid(); }

void BeamProgram::SelectFirstTab() { frmMain.TabStrip1.Select(frmBeamMain::kTabBeam); }
