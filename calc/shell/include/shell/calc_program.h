// CalcProgram: what each calculation program supplies to the shell: its program key, its main
// form, and the hooks the start-up, the host messages, loading and saving, measuring, the wizard
// level and the HTML report call. The program installs its one object before it starts.
#pragma once

#include <cstdint>
#include <string>

namespace forms {
class Form;
}
class WizardForm;

class CalcProgram {
public:
    virtual ~CalcProgram() = default;

    // Protocol object type, settings-program argument and report-list section ("ROTACALC").
    virtual std::string ProgramKey() = 0;
    // The data-file name of a standalone start: the program's file name without extension.
    virtual std::string GetProgramName() = 0;
    // Default of the program setting WizMode for a new calculation.
    virtual int GetDefaultWizardMode() = 0;
    // Whether the wizard level may change to level (the program may change level).
    virtual bool CanChangeWizardMode(int32_t& level) = 0;

    // Reads the program's own data from the protocol (the name may come back changed).
    virtual void LoadFromProtocol(std::string& protocol) = 0;
    // Writes the program's own data, with the data parameter Ready (GlobalCalcState).
    virtual void SaveToProtocol(const std::string& protocol) = 0;
    // The text report of host message 1010.
    virtual void WriteTextReport() = 0;
    // Called by the shutdown after the window places are stored.
    virtual void OnProgramExit() = 0;
    // A measured polyline: the answer protocol holds [PylarnCallParam] POINTS.
    virtual void BuildFromMeasuredPoints(const std::string& answerProtocol) = 0;
    // A measured cross-section (measure type 3); a program without sections ignores it.
    virtual bool ApplyMeasuredSection(const std::string& answerProtocol) { (void)answerProtocol; return false; }

    // The main form frmMain: window handle for the host, position, menus (mnuToolsOptions,
    // mnuToolsOptionsSep, mnuHelpShowVelbrant, mnuHelpNul; each optional), its combo boxes.
    virtual forms::Form& MainForm() = 0;
    // The scenario window frmScn, when the program has one.
    virtual forms::Form* ScenarioForm() { return nullptr; }

    // --- The wizard frame's hooks (a program without a wizard keeps the defaults) ---------------
    // The wizard form frmWizard, when the program has a wizard.
    virtual WizardForm* GetWizardForm() { return nullptr; }
    // The main window's caption, which the wizard's caption starts with.
    virtual std::string GetMainFormCaption();
    // Whether a view of the data file is not offered (asked with the key in upper case).
    virtual bool IsViewExcluded(const std::string& upperKey) { (void)upperKey; return false; }
    // Recalculates before the views are validated.
    virtual bool RecalculateHook(bool recalculate) { (void)recalculate; return true; }
    // Puts the wizard form at the program settings WizLeft and WizTop (default 0).
    virtual void RestoreWizardPosition();
    // Once per run: WizMode "0" when the first level option is chosen, else "2"; WizLeft and
    // WizTop when the wizard form is visible and not minimised.
    virtual void SaveWizardSettings();

    // The HTML report's hooks: a value (name after "var") with its state (0 plain, 1 magenta,
    // 2 red), a condition, and a special block (name after "spc") that may hold further marks.
    virtual std::string GetReportValue(const std::string& name, int16_t& state) = 0;
    virtual bool EvaluateReportCondition(const std::string& name) = 0;
    virtual std::string GetReportBlock(const std::string& name) = 0;
};

namespace Common {

// The running program's object (not owned); nullptr until installed.
void SetProgram(CalcProgram* program);
CalcProgram* Program();
// The installed program; raises Object variable not set (91) when there is none.
CalcProgram& RequireProgram();

}  // namespace Common
