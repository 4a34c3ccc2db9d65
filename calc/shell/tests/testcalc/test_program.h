// The test calculation of the shell: one input (Value) and one result (Result = 2 x Value), a
// main form (its inputs in the frame fraInput; Calculate is the program's input check) with the
// commands that reach the shell (hand back, cancel, .cal files, the HTML
// report, the clipboard protocol, measuring, options), and simple program hooks. It runs as the
// program shelltestcalc and inside the shell's tests.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/form.h"
#include "forms/menu.h"
#include "shell/about.h"
#include "shell/calc_program.h"
#include "shell/load_input.h"
#include "shell/wizard_form.h"

class frmTestMain : public forms::Form {
public:
    frmTestMain();

    forms::Frame fraInput;
    forms::Label lblValue;
    forms::TextBox txtValue;
    forms::Label lblResult;
    forms::ComboBox Combo1;
    forms::CommandButton cmdCalc;
    forms::CommandButton cmdOK;
    forms::CommandButton cmdCancel;
    forms::CommonDialog CmDialog1;
    forms::Menu mnuFile;
    forms::Menu mnuFileOpen;
    forms::Menu mnuFileSave;
    forms::Menu mnuFileReport;
    forms::Menu mnuEdit;
    forms::Menu mnuEditCopy;
    forms::Menu mnuEditMeasure;
    forms::Menu mnuEditMaterial;
    forms::Menu mnuTools;
    forms::Menu mnuToolsOptionsSep;
    forms::Menu mnuToolsOptions;
    forms::Menu mnuHelp;
    forms::Menu mnuHelpNul;
    forms::Menu mnuHelpShowVelbrant;
    forms::Menu mnuHelpAbout;
    // The load: its frame with the boxes of forces, moments (N·m) and line loads, and "3D".
    forms::Frame FrameZat;
    forms::ControlArray<forms::TextBox> TextF;
    forms::ControlArray<forms::TextBox> TextM;
    forms::ControlArray<forms::TextBox> TextQ;
    forms::CommandButton cmdZat;

    // The path last given to the open command (empty: ask with the dialog).
    std::string openPath;
};

// The two-step wizard: step 0 takes the value, step 1 shows the result and the views.
class frmTestWizard : public WizardForm {
public:
    frmTestWizard();
    void SetStepCaption(int16_t step, int16_t direction) override;

    forms::Label lblWizValue;
    forms::TextBox txtWizValue;
    forms::Label lblWizResult;
};

class TestProgram : public CalcProgram, public LoadInputHost {
public:
    TestProgram();

    // The main routine: start-up, then (unless quiet) the calculation loaded and the form shown.
    void Main();
    // Result = 2 x Value ("" when Value is empty).
    std::string Result();
    // The Value the calculation holds: the text as stored or as typed (read by the one number
    // reader, Tools3::ReadTypedNumber); "" for none.
    const std::string& ValueText() const { return value_; }
    // A value box left (the main window's or the wizard's): its text read by the number reader
    // and taken as the calculation's Value. A text the reader refuses is said naming the box,
    // which shows the Value again: false. An empty box leaves the calculation without a Value.
    bool CommitValue(forms::TextBox& box);
    // The Value box's text taken before a command (Calculate, OK, Finish): false, and the command
    // is not carried out, when the box refuses its text now or refused it as the command's click
    // left it.
    bool ValueReady(forms::TextBox& box);
    // The program's input check run before the calculation is handed back (OK, Finish): false
    // keeps the calculation in the window, the check having said why. None: every input passes.
    std::function<bool()> checkInput;

    std::string ProgramKey() override { return "TESTCALC"; }
    std::string GetProgramName() override;
    // A new calculation opens at the Advanced level (the main form); the wizard opens at the
    // levels below it.
    int GetDefaultWizardMode() override { return 2; }
    bool CanChangeWizardMode(int32_t& level) override;
    void LoadFromProtocol(std::string& protocol) override;
    void SaveToProtocol(const std::string& protocol) override;
    void WriteTextReport() override;
    void OnProgramExit() override;
    void BuildFromMeasuredPoints(const std::string& answerProtocol) override;
    bool ApplyMeasuredSection(const std::string& answerProtocol) override;
    forms::Form& MainForm() override { return frmMain; }
    WizardForm* GetWizardForm() override { return &frmWizard; }
    bool IsViewExcluded(const std::string& upperKey) override { return upperKey == excludedView; }
    std::string GetReportValue(const std::string& name, int16_t& state) override;
    bool EvaluateReportCondition(const std::string& name) override;
    std::string GetReportBlock(const std::string& name) override;
    forms::Form* ScenarioForm() override { return &scenario; }

    // The load table of one load (data parameters F0..F2, M0..M2 in N·mm, Q0, Q1).
    forms::TextBox& MainLoadBox(Box box, int index) override;
    std::string LoadFrameCaption() override { return frmMain.FrameZat.Caption(); }
    int LoadCount() override { return 1; }
    int CurrentLoad() override { return 0; }
    Load3D GetLoad(int) override { return load; }
    void SetLoad(int, const Load3D& value) override { load = value; }

    frmTestMain frmMain;
    frmTestWizard frmWizard;
    frmAbout about;
    frmScn scenario;
    frm3D loadDialog{*this};
    Load3D load;

    // Tests may replace the report hooks and refuse level changes.
    std::function<std::string(const std::string&, int16_t&)> valueHook;
    std::function<bool(const std::string&)> conditionHook;
    std::function<std::string(const std::string&)> blockHook;
    bool refuseLevelChange = false;
    // A view key (upper case) the program does not offer.
    std::string excludedView;

    // The material chosen in the material database: its name, identifier and density in the
    // program's units (kg/mm^3, or lb/in^3 with inch units); kept in the protocol once chosen.
    void ChooseMaterial();
    std::string material, materialID, density;

    // What the hooks saw: loads, exits and measured polylines, in order.
    std::string hookLog;

private:
    void WireWizard();
    // The calculation may go back to the host: its Value box takes its text and the input check
    // passes.
    bool ReadyToHandBack(forms::TextBox& valueBox);
    // A main-window load box left: its number, read by the number reader, into the load.
    void CommitLoadBox(Box box, int index);
    // What a main-window load box shows for the load's value: the value whole.
    std::string LoadBoxText(Box box, int index) const;
    // The load's components as data parameters (nothing while the load is empty).
    void SaveLoad(const std::string& protocol);
    bool choosingLevel_ = false;
    std::string value_;
    // A box refused its text as it was left: the click that left it is not carried out.
    bool valueRefused_ = false;
    // The texts of the load's data parameters as the protocol stored them.
    std::map<std::string, std::string> stored_;
};
