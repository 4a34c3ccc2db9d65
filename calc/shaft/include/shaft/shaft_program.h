// The shaft program as the calculation shell sees it: its program key, the hooks the shell and
// the shared modules ask (wizard views and level, the main window's caption, message markers,
// the material table's tooltips and cells), and the program's model, results, main window and
// geometry editor.
#pragma once

#include <memory>
#include <string>

#include "shaft/calculation.h"
#include "shaft/editor.h"
#include "shaft/frm_main.h"
#include "shaft/graphs.h"
#include "shaft/shaft_wizard.h"
#include "shell/calc_program.h"

class FileCommands;
class MenuCommands;
class ResultTabs;
class ShaftPictureMouse;
class CalcInputPage;
class ShaftLoadDialog;
class ShaftReportMarks;
class WindowKeys;

namespace forms {
class Control;
}

namespace Module1 {

// True for a view key "CUT<number>" (any case) whose number (a leading number, none = 0) is
// above the element count: the wizard leaves that view out.
bool IsCutBeyondShaft(const std::string& viewKey, int elementCount);
// The caption the wizard window begins with.
std::string GetMainFormCaption(frmMain& form);
// No error marker is placed beside the shaft program's controls; neither argument is set.
inline bool GetMessageControlContainer(forms::Control*& control, forms::Control*& container) {
    (void)control, (void)container;
    return false;
}
// Nothing is added to a material column's tooltip, and a cell's double-click is not handled.
inline std::string GetMaterialToolTipSuffix(int16_t column) {
    (void)column;
    return "";
}
inline bool HandleMaterialCellDblClick(int32_t dataFormat, std::string& cellText) {
    (void)dataFormat, (void)cellText;
    return false;
}

}  // namespace Module1

class ShaftProgram : public CalcProgram {
public:
    ShaftProgram();
    ~ShaftProgram() override;

    // The program's start: the switches of Rotacalc.ini, the shell's start-up; unless quiet,
    // the calculation loaded, the main window prepared, sized and placed, and the design wizard
    // started at its first step.
    void Main();
    // What the program needs of its main window in every run, quiet or not: the feature
    // parameter table and inputs, the texts, and the window's handlers.
    void InitMainWindow();
    // A whole calculation with the supports and loads lined up first; the mode stays as it was.
    // `requested`: a report the user asked for, which says a refusal again (see RunCalculation).
    bool CalculateWithAssistant(bool requested = false);
    // Paste from the parts program into the current element, support or load.
    void Paste();
    // The shaft (or in the detail view the current element) drawn on the shaft picture.
    void RedrawShaft();

    std::string ProgramKey() override { return "ROTACALC"; }
    // The running program's file name without its extension.
    std::string GetProgramName() override;
    int GetDefaultWizardMode() override { return 0; }
    bool CanChangeWizardMode(int32_t& level) override {
        (void)level;
        return true;
    }
    // Loads the shaft (a protocol without one leaves the shaft as it is; a program without any
    // shaft gets one plain element until the default shafts exist), forgets the undo history of
    // the shaft before, calculates and shows the current element.
    void LoadFromProtocol(std::string& protocol) override;
    void SaveToProtocol(const std::string& protocol) override;
    void WriteTextReport() override;
    // Stores the window-place switch.
    void OnProgramExit() override;
    void BuildFromMeasuredPoints(const std::string& answerProtocol) override;
    forms::Form& MainForm() override { return frmMain; }
    WizardForm* GetWizardForm() override { return &frmWizard; }
    bool RecalculateHook(bool recalculate) override;
    void SaveWizardSettings() override { wizard.SaveWizardSettings(); }
    std::string GetMainFormCaption() override { return Module1::GetMainFormCaption(frmMain); }
    // The wizard leaves out the cut views of elements the shaft does not have.
    bool IsViewExcluded(const std::string& upperKey) override {
        return Module1::IsCutBeyondShaft(upperKey, model.OuterCount);
    }
    std::string GetReportValue(const std::string& name, int16_t& state) override;
    bool EvaluateReportCondition(const std::string& name) override;
    std::string GetReportBlock(const std::string& name) override;

    ShaftModel model;
    ShaftResults results;
    ShaftGraphs graphs;
    ::frmMain frmMain;
    ShaftEditor editor;
    frmShaftWizard frmWizard;
    ShaftWizard wizard;

private:
    std::unique_ptr<ShaftReportMarks> reportMarks_;
    std::unique_ptr<ResultTabs> resultTabs_;
    std::unique_ptr<FileCommands> fileCommands_;
    // The shaft picture's mouse editing, and the drop mark it asks the next drawing for.
    void InstallPictureMouse();
    std::unique_ptr<ShaftPictureMouse> pictureMouse_;
    // The calculation's input page: supports, loads, material and settings.
    void InstallCalcInputs();
    std::unique_ptr<CalcInputPage> calcInputs_;
    std::unique_ptr<ShaftLoadDialog> loadDialog_;
    int dropMarker_ = 0;
    std::unique_ptr<WindowKeys> windowKeys_;
    std::unique_ptr<MenuCommands> menuCommands_;
};
