// The beam program: its model, its main window and the hooks of the calculation shell: loading
// and saving the beam, the text report and the HTML report's marks.
#pragma once

#include <string>

#include "beam/beam_model.h"
#include "beam/beam_wizard.h"
#include "beam/frm_wizard.h"
#include "beam/section_library.h"
#include "beam/frm_main.h"
#include "beam/result_tabs.h"
#include "beam/shell_messages.h"
#include "shell/calc_program.h"

class BeamProgram : public CalcProgram, public BeamWizardMain {
public:
    BeamProgram();

    // Start-up; unless quiet, the calculation loaded from the protocol and the form shown.
    void Main();

    std::string ProgramKey() override { return "RUDO"; }
    std::string GetProgramName() override;
    int GetDefaultWizardMode() override { return 0; }
    bool IsViewExcluded(const std::string& upperKey) override;
    // The host's answer to a cross-section measurement (measure type 3).
    bool ApplyMeasuredSection(const std::string& answerProtocol) override;
    bool CanChangeWizardMode(int32_t&) override { return true; }
    void LoadFromProtocol(std::string& protocol) override;
    void SaveToProtocol(const std::string& protocol) override;
    void WriteTextReport() override;
    void OnProgramExit() override {}
    void BuildFromMeasuredPoints(const std::string&) override {}
    forms::Form& MainForm() override { return frmMain; }
    std::string GetReportValue(const std::string& name, int16_t& state) override;
    bool EvaluateReportCondition(const std::string& name) override;
    std::string GetReportBlock(const std::string& name) override;

    // The design wizard.
    WizardForm* GetWizardForm() override { return &frmWizardForm; }
    bool RecalculateHook(bool recalculate) override { return wizard.TakeWizardValues(recalculate); }
    void RestoreWizardPosition() override { wizard.RestorePosition(); }
    void SaveWizardSettings() override { wizard.SaveProgramSettings(); }
    // What the wizard takes from and gives to the main window: its section types, the length
    // list, the current element.
    std::vector<std::string> SectionTypeNames() override;
    int SectionTypeIndex() override;
    void ApplySectionType(int index) override;
    std::vector<std::string> LengthEntries() override;
    int LengthIndex() override;
    std::string LengthText() override;
    void ShowCurrentElement() override;
    void RestoreSectionGrid() override;
    void SelectFirstTab() override;

    BeamModel model;
    SectionLibrary sections;
    BeamShellMessages messages;
    frmBeamMain frmMain{model, sections};
    BeamResultTabs results{frmMain, model};
    frmWizard frmWizardForm;
    BeamWizard wizard;
};
