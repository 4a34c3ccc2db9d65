// The shaft program's hooks for the calculation shell and the shared modules.

#include "shaft/shaft_program.h"

#include "forms/app.h"
#include "materials/frm_mat_select.h"
#include "shaft/calc_run.h"
#include "shaft/shell_messages.h"
#include "shaft/shaft_storage.h"
#include "shaft/text_report.h"
#include "shell/common.h"
#include "vbrt/numtext.h"
#include "vbrt/strings.h"
#include "win/recorder.h"

namespace Module1 {

// True for a view key that starts with "CUT", in any letter case, and whose number exceeds the
// element count. With 4 elements "Cut5" gives true and "Cut4" false; a key without that prefix is
// never beyond the shaft.
bool IsCutBeyondShaft(const std::string& viewKey, int elementCount) {
    if (vbrt::InStr(vbrt::UCase(viewKey), "CUT") != 1) return false;
    // Positions count from 1, so the number starts at the fourth character, right after the
    // prefix.
    return vbrt::Val(vbrt::Mid(viewKey, 4)) > elementCount;
}

std::string GetMainFormCaption(frmMain& form) { return form.Caption(); }

}  // namespace Module1

// The editor works on this object's own model, so a loaded shaft reaches it without being handed
// over. The cell handler stays registered until the destructor clears it.
ShaftProgram::ShaftProgram() : editor(frmMain, model) {
    frmMatSelect::SetCellHandler(&Module1::HandleMaterialCellDblClick);
}

ShaftProgram::~ShaftProgram() { frmMatSelect::SetCellHandler(nullptr); }

std::string ShaftProgram::GetProgramName() {
    std::string name = forms::App().EXEName();
    long dot = vbrt::InStrRev(name, ".");
    // Cuts at the last dot only, so "a.b.exe" gives "a.b"; a name without a dot is returned whole.
    return dot > 0 ? vbrt::Left(name, dot - 1) : name;
}

void ShaftProgram::LoadFromProtocol(std::string& protocol) {
    ShellCalcMessages messages;
    // A failed load ends here, before the editor is notified or anything is recalculated.
    if (!GlobalHridel::LoadShaftFromProtocol(protocol, model, editor.Special, messages)) return;
    editor.ShaftReplaced();
    // The loader is not handed results or graphs, so both are computed from the new model before
    // the editor's list and controls are refreshed.
    Vypocet::RunCalculation(model, results, graphs);
    editor.RefillElementList();
    editor.ShowElementInControls();
}

// Writes the results and graphs as they stand, without recalculating first.
void ShaftProgram::SaveToProtocol(const std::string& protocol) {
    GlobalHridel::SaveShaftToProtocol(protocol, model, results, graphs, Common::GlobalCalcState);
}

void ShaftProgram::WriteTextReport() { Vypocet::WriteTextReport(model, results, graphs); }

void ShaftProgram::BuildFromMeasuredPoints(const std::string& answerProtocol) {
    (void)answerProtocol;
    win::recordStub("BuildShaftFromMeasuredPoints");
}

std::string ShaftProgram::GetReportValue(const std::string& name, int16_t& state) {
    (void)name, (void)state;
    win::recordStub("GetReportValue");
    return "";
}

bool ShaftProgram::EvaluateReportCondition(const std::string& name) {
    (void)name;
    win::recordStub("EvaluateReportCondition");
    return false;
}

std::string ShaftProgram::GetReportBlock(const std::string& name) {
    (void)name;
    win::recordStub("GetReportBlock");
    return "";
}
