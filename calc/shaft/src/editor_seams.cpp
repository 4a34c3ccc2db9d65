// The seams to the geometry editor's tables, value lists, default shafts and link colours, with
// the least each needs until those parts are in the program.

#include "shaft/editor_seams.h"

#include "shaft/frm_main.h"
#include "shaft/shaft_model.h"
#include "shell/input_controls.h"
#include "skip_step.h"

namespace EditorSeams {

void OpenStandardTables() {}

// The lists depend on the model's unit, so they must be filled again after the unit changes. The
// combos are filled one by one, each in a step of its own.
void FillValueLists(frmMain& form, const ShaftModel& model) {
    const char* edges = model.IsInch()
                            ? "0,0.01,0.02,0.03,0.04,0.05,0.06,0.07,0.08,0.09,0.1,0.15,0.2,0.25,0.3,0.35,0.4,0.45,0.5,"
                              "0.6,0.7,0.8,0.9,1,1.2,1.4,1.6,1.8,2,2.5,3,3.5,4,4.5,5,6,7,8"
                            : "0,0.1,0.2,0.3,0.4,0.5,0.6,0.8,1,1.2,1.5,2,2.5,3,4,5,6,7,8,9,10,11,12,13,14,15,16,18,20";
    for (forms::ComboBox* c : {&form.Combo3, &form.Combo4})
        SkipStep([&] { CommonUI::FillComboFromList(*c, edges, ""); });
    // One list serves both units here; its largest entry stays below 90.
    for (forms::ComboBox* c : {&form.Combo6, &form.Combo7})
        SkipStep([&] { CommonUI::FillComboFromList(*c, "5,10,15,30,45,60,89", ""); });
}

// Writes one outer element in place and sets the count to 1, so elements after the first no longer
// count. The unit must be set beforehand, because it decides the sizes.
void LoadDefaultShaft(ShaftModel& model, int special) {
    (void)special;
    model.OuterCount = 1;
    model.CurrentElement = 1;
    ShaftElement& e = model.Outer(1);
    // A fresh element first, so no value of the former element 1 survives beside the few set
    // below.
    e = ShaftElement{};
    for (int n : {kLeftEdgeKind, kRightEdgeKind, kFeatureType}) e.at(n) = 1;
    e.at(kDiameter) = model.IsInch() ? 2 : 50;
    e.at(kLength) = model.IsInch() ? 4 : 100;
    e.at(kLeftEdgeAngle) = e.at(kRightEdgeAngle) = 45;
    // An existing bore is kept. Otherwise one is made over the whole outer element, 4 in or 100 mm
    // long.
    if (model.InnerCount < 1) {
        model.InnerCount = 1;
        model.CurrentInnerElement = 1;
        model.Inner(1) = ShaftElement{};
        model.Inner(1).at(kLength) = e.l();
        model.Inner(1).mark = 1;
    }
}

void FitElementToFeature(ShaftModel& model, int n) { (void)model, (void)n; }

void ShowElementLinkColours(frmMain& form, const ShaftModel& model) { (void)form, (void)model; }

void ClearInputControls(frmMain& form) {
    for (forms::Control* c : form.Controls())
        if (c->IsKind(forms::ControlKind::ComboBox) || c->IsKind(forms::ControlKind::TextBox))
            SkipStep([&] { CommonUI::SetControlEditable(*c, false); });
    // Must follow the loop, which has just locked this combo along with the others.
    SkipStep([&] { CommonUI::SetControlEditable(form.Combo28, true); });
}

}  // namespace EditorSeams
