// The test calculation of the shell: one input (Value) and one result (Result = 2 x Value), a
// main form (its inputs in the frame fraInput; Calculate is the program's input check) with the
// commands that reach the shell (hand back, cancel, .cal files, the HTML
// report, the clipboard protocol, measuring, options), and simple program hooks. It runs as the
// program shelltestcalc and inside the shell's tests.
#pragma once

#include <cstdint>
#include <functional>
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
    static std::string Param(const std::string& protocol, const std::string& name);
    // The load's components as data parameters (nothing while the load is empty).
    void SaveLoad(const std::string& protocol);
    bool choosingLevel_ = false;
};
