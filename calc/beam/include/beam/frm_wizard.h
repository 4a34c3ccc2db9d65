// The beam design wizard's dialog: five steps (level, own or standard section, the shape or part
// and the element length, the results at level 1, the view to insert). It works on copies of the
// current element and of the own-section block taken when it loads; they reach the beam only
// through SaveValuesToMainForm. The beam's wizard module (beam_wizard.h) runs its buttons.
#pragma once

#include <string>
#include <vector>

#include "beam/beam_model.h"
#include "beam/shape_fields.h"
#include "forms/browser.h"
#include "forms/comctl.h"
#include "forms/controls.h"
#include "forms/grid.h"
#include "shell/wizard_form.h"

class SectionLibrary;

// What the wizard needs of the beam's main window.
class BeamWizardMain {
public:
    virtual ~BeamWizardMain() = default;
    // The standard section types of the section-type combo (its entries after the own section).
    virtual std::vector<std::string> SectionTypeNames() = 0;
    // The combo's selection: 0 own section, k the k-th standard type.
    virtual int SectionTypeIndex() = 0;
    // Selects entry k of the combo and runs its Click (the element's type, part row and values).
    virtual void ApplySectionType(int index) = 0;
    // The entries, selection and text of the element-length combo.
    virtual std::vector<std::string> LengthEntries() = 0;
    virtual int LengthIndex() = 0;
    virtual std::string LengthText() = 0;
    virtual void ShowCurrentElement() = 0;
    // Makes the main window's section type the current data file again with its part selected.
    virtual void RestoreSectionGrid() = 0;
    // Selects the first tab of the main window.
    virtual void SelectFirstTab() = 0;
};

class frmWizard : public WizardForm {
public:
    frmWizard(BeamModel& model, SectionLibrary& library, BeamWizardMain& main);

    void SetStepCaption(int16_t step, int16_t direction) override;
    bool SetWizAllVarProp();
    void LoadValuesFromMainForm();
    void SaveValuesToMainForm();

    // The dialog's copies (whole records).
    const BeamElement& ElementCopy() const { return element_; }
    const UserSection& SectionCopy() const { return section_; }
    // The own shape whose views the wizard offers: the shape tab shown.
    int ViewShape() const { return viewShape_; }
    // The dialog's design size (a fixed border: it does not change).
    static constexpr double kWidth = 7170, kHeight = 5175;
    // Whether the shown button may act (Next on the own-shape page computes the section first).
    bool CanLeaveStep(int button);
    // Cancel: the main window's section type becomes the current data file again.
    void RestoreMainSectionGrid();

    forms::ControlArray<forms::Image> imgStep;
    forms::Label lblIntro;
    forms::ControlArray<forms::OptionButton> optSectionType;
    forms::ListBox lstSections;
    forms::Label lblUserSectionDesc;
    forms::TabStrip TabStrip2;
    forms::ImageList ImageList1;   // the shape tabs' pictures
    forms::Frame fraShape;
    forms::ControlArray<forms::Label> lblVar;
    forms::ControlArray<forms::TextBox> txtVar;
    forms::ControlArray<forms::Label> lblmm;
    forms::ComboBox ComboN;
    forms::ControlArray<forms::Image> ImageA;
    forms::Grid grd;
    forms::ControlArray<forms::Label> lblCalc;
    forms::ComboBox CmbL;
    forms::ControlArray<forms::Label> lblUnit;
    forms::WebBrowser wbrResults;
    forms::Label lblFinish;
    forms::ControlArray<forms::OptionButton> optPartType;

private:
    void SetBeamCaptions();
    bool ComputeOwnSection();
    bool KeepsLoadedOwnSection(int shape) const;
    void SectionKindClick(int index);
    void SectionTypeClick();
    void GridRowColChange();
    void ShapeTabClick();
    void LengthLostFocus();
    void LevelClick(int index);
    void ViewListClick();
    ShapeFields::Controls Shapes();

    BeamModel& model_;
    SectionLibrary& library_;
    BeamWizardMain& main_;
    BeamElement element_;
    UserSection section_;
    // The element and the own-section block as the wizard found them.
    BeamElement loadedElement_;
    UserSection loadedSection_;
    int shownShape_ = 1;
    int viewShape_ = 1;
    // Set while the wizard shows the element's section as it found it: the element keeps its
    // values; only a type or row the user picks takes the table's.
    bool keepSection_ = false;
    bool choosingLevel_ = false;
};
