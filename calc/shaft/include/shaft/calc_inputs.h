// The calculation's input page: the supports frame (choose, add, remove, place on an element,
// bearing type and sizes, compliance, the axial support), the loads frame (choose, add, remove,
// place, forces, moments and line loads) and the constants frame (material from the material
// database or typed, density and shear factor with their switches, result intervals, the
// reduced-stress hypothesis, Calculate). A typed value reaches the model when its box is left;
// a refused one is said with the reason (the limits) and the box shows the model's value again.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "shaft/shaft_model.h"

namespace forms {
class CheckBox;
class ComboBox;
class CommandButton;
class TextBox;
template <typename T>
class ControlArray;
}  // namespace forms

// The page's controls, on whatever form holds them.
struct CalcInputControls {
    forms::ComboBox *ComboPID, *ComboZID, *ComboSIDP, *ComboSIDZ, *ComboBear, *ComboAlfa;
    forms::TextBox *TextPx, *TextZx, *TextD, *TextB, *TextPp;
    forms::ControlArray<forms::TextBox> *TextF, *TextM, *TextQ;
    forms::CommandButton *cmdAddP, *cmdAddZ, *cmdRemoveP, *cmdRemoveZ, *cmdCenterP, *cmdCenterZ;
    forms::CheckBox* CheckAx;
    forms::TextBox *txtMat, *TextE, *TextG, *TextRo, *TextBeta, *TextNdx;
    forms::CheckBox *CheckRo, *CheckBeta;
    forms::CommandButton *cmdSelMat, *cmdNdx, *cmdCalc;

    // The controls of a form that names them as members.
    template <typename Form>
    static CalcInputControls Of(Form& f) {
        return {&f.ComboPID, &f.ComboZID, &f.ComboSIDP, &f.ComboSIDZ, &f.ComboBear, &f.ComboAlfa, &f.TextPx,
                &f.TextZx,   &f.TextD,    &f.TextB,     &f.TextPp,    &f.TextF,     &f.TextM,     &f.TextQ,
                &f.cmdAddP,  &f.cmdAddZ,  &f.cmdRemoveP, &f.cmdRemoveZ, &f.cmdCenterP, &f.cmdCenterZ, &f.CheckAx,
                &f.txtMat,   &f.TextE,    &f.TextG,     &f.TextRo,    &f.TextBeta,  &f.TextNdx,   &f.CheckRo,
                &f.CheckBeta, &f.cmdSelMat, &f.cmdNdx,  &f.cmdCalc};
    }
};

class CalcInputPage {
public:
    struct Hooks {
        std::function<void()> redraw;      // the shaft picture drawn again
        std::function<void()> calculate;   // the whole calculation (the model's ndx set first)
        std::function<void(int message)> warning;  // a program message refusing a command
        // A typed value the calculation's rules refuse: the message with its suffix (the input's
        // number, the limits); the box shows the stored value again.
        std::function<void(int message, const std::string& suffix)> refuse;
        // The current load was shown (false), or a load added or removed (true).
        std::function<void(bool added_or_removed)> loadsChanged;
    };

    // Installs the handlers of the page's controls; `c` and `model` are not owned.
    CalcInputPage(const CalcInputControls& c, ShaftModel& model, Hooks hooks);

    // The current support (load) into the controls; the list of supports (loads) follows the table.
    void ShowCurrP();
    void ShowCurrZ();
    // The default inputs into the model and the page (the supports and loads anew).
    void InitCalc();
    // A loaded shaft into the page. One without supports and loads shows no ndx: the default
    // inputs come when the calculation page is first shown, on the shaft as designed then.
    void ShowLoaded();
    // The shaft has supports or loads (its calculation inputs were set once).
    bool InputsSet() const;
    // The lists of supports, loads and elements refilled from the model; the current entries shown.
    void Refill();
    // The material, density, shear factor, ndx and hypothesis of the model into the page.
    void ShowMaterial();
    // Commits the box that has the focus (leaving the input tab); false when none of the page's
    // value boxes has it.
    bool CommitActiveBox();

    void AddSupport();
    void AddLoad();
    void RemoveSupport();
    void RemoveLoad();
    // The material chosen from the database; false when the choice was cancelled.
    bool SelectMaterial();
    void Calculate();
    void DefaultNdx();

private:
    void Install();
    void InstallSupportHandlers();
    void InstallLoadHandlers();
    void InstallMaterialHandlers();
    void Redraw();
    SupportRecord* CurrentSupport();
    LoadRecord* CurrentLoad();
    void FillNumbers(forms::ComboBox& list, int count);
    void BearingTypeChosen();
    void CenterSupport();
    void CenterLoad();
    void SupportElementChosen();
    void LoadElementChosen();
    // A box's number as read when it was left; none for a blank box, which keeps the stored value.
    void CommitPx(std::optional<double> typed);
    void CommitZx(std::optional<double> typed);
    void CommitD(std::optional<double> typed);
    void CommitB(std::optional<double> typed);
    void CommitPp(std::optional<double> typed);
    void CommitF(int i, std::optional<double> typed);
    void CommitM(int i, std::optional<double> typed);
    void CommitQ(int i, std::optional<double> typed);
    // E or G: above 0; a value the named material does not have names the material user defined.
    std::string MaterialRefusal(double ShaftModel::*field, const char* name, double v) const;
    void CommitModulus(forms::TextBox& box, double& value, std::optional<double> typed);
    void CommitRo(std::optional<double> typed);
    void CommitBeta(std::optional<double> typed);
    void CommitNdx(std::optional<double> typed);
    void Refuse(int message, const std::string& suffix);
    // A bearing InputRules::Bearing refuses: its message, the support's number and the limit missed.
    void RefuseBearing(const SupportRecord& trial);
    // The material as E, G and the density name it: the named material (a database row or a
    // protocol's name) while they are its values, typed back to them too; else user defined.
    // MaterialTyped follows the texts as they are typed, MaterialValuesSet the values committed.
    void MaterialTyped();
    void MaterialValuesSet();
    void NameMaterial(bool named);
    // The material the model names now, with its values, remembered (none: user defined).
    void RememberMaterial();
    void DensitySwitched();
    void ShearSwitched();
    void AxialClicked();

    CalcInputControls c_;
    ShaftModel& model_;
    Hooks hooks_;
    bool showing_ = false;          // the program fills the controls
    bool materialFilling_ = false;  // the material choice fills E, G and the density
    struct NamedMaterial {
        std::string id, name;
        double E, G, density;
    };
    std::optional<NamedMaterial> named_;
};
