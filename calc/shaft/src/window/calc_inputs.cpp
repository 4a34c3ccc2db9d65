// The calculation's input page: supports, loads, material and calculation settings.

#include "shaft/calc_inputs.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "forms/app.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/form.h"
#include "forms/keys.h"
#include "materials/calc_material.h"
#include "materials/mat_db.h"
#include "materials/matdb_module.h"
#include "shaft/calculation.h"
#include "shaft/geometry.h"
#include "shaft/link_colours.h"
#include "shaft/supports_loads.h"
#include "shell/common.h"
#include "shell/common_functions.h"
#include "shell/input_controls.h"
#include "shell/multimsg.h"
#include "shell/strings_utils.h"
#include "shell/tools0.h"
#include "vbrt/numtext.h"

namespace {

// Ties the input controls to the ShaftModel: a number box is read when it is left, its number is
// checked where a rule applies, stored, and the stored value is written back. The model's current
// support and current load decide which record the boxes edit, while Refill and the Show methods
// copy the model into the controls. Filling a control can run the same handlers as the user's
// action, so showing_ and materialFilling_ mark such filling and several handlers test them.
// Warnings, refusals, redrawing and the calculation itself go out through the hooks.
std::string NumberText(double v) { return vbrt::CStr(v); }
std::string FormattedInput(double v) { return CommonFunctions::FormatNumber(vbrt::CStr(v)); }
// A blank box keeps the stored value (every box of the page alike).
bool Blank(const forms::TextBox& box) { return vbrt::Trim(box.Text()).empty(); }
// Enabled with the window colour, or disabled with the button face.
void SetUsable(forms::Control& c, bool on) {
    c.SetEnabled(on);
    c.SetBackColor(on ? forms::vbWindowBackground : forms::vbButtonFace);
}
// The box's number as typed, read once: none for a blank box. False when the reader refuses the
// text: said, and the box shows `shownAgain`, or without it the text it got the focus with.
bool ReadBox(forms::TextBox& box, std::optional<double>& typed, const std::string* shownAgain = nullptr) {
    typed.reset();
    // A blank box is a success without a number, so the commit methods are still called and keep
    // the stored value.
    if (Blank(box)) return true;
    double v = 0;
    if (!(shownAgain ? Tools3::ReadTypedNumber(box, v, *shownAgain) : Tools3::ReadEnteredNumber(box, v))) return false;
    typed = v;
    return true;
}
// The box is read when it is left and its number handed to `commit`; a text the reader refuses
// commits nothing.
void NumberBox(forms::TextBox& box, bool signedNumber, std::function<void(std::optional<double>)> commit) {
    box.OnGotFocus = [&box] {
        // The text is noted on entry because ReadEnteredNumber goes back to it when it refuses
        // what was typed.
        Tools3::NoteEnteredText(box);
        Tools0::SelectAllText(box);
    };
    box.OnKeyPress = [&box, signedNumber](int& key) {
        if (signedNumber)
            Tools3::FilterSignedNumberKey(box, key);
        else
            Tools3::FilterNumberKey(box, key);
    };
    box.OnLostFocus = [&box, commit = std::move(commit)] {
        std::optional<double> typed;
        if (ReadBox(box, typed)) commit(typed);
    };
}
// Space and Enter of a list: Space opens it, Enter moves on.
void ListKeys(forms::ComboBox& list) {
    list.OnKeyDown = [&list](int& key, int&) {
        if (key == forms::vbKeySpace) CommonUI::ShowComboDropDown(list.hWnd());
    };
    list.OnKeyPress = [&list](int& key) {
        // The key-down handler has already opened the list; the key press that follows is
        // cancelled so that the list does not take the space as a character too.
        if (key == forms::vbKeySpace) key = 0;
        if (key == forms::vbKeyReturn) {
            key = 0;
            list.Parent().SendKeys("{TAB}");
        }
    };
}
// Why a place off its element is not taken: the element's limits.
std::string PlaceLimits(const ShaftModel& m, int element) {
    // An element number outside the shaft gives the length 0, so the text then reads 0 - 0. A 120
    // mm element gives "the box takes 0 - 120 mm".
    const double length = element >= 1 && element <= m.OuterCount ? m.Outer(element).l() : 0;
    return "the box takes 0 - " + NumberText(length) + (m.IsInch() ? " in" : " mm");
}
// What one unit in a moment box is worth in the model: 5 is stored as 5000 in metric units and as
// 60 in inch units. Showing a moment divides by the same factor.
double MomentFactor(const ShaftModel& m) { return m.IsInch() ? 12 : 1000; }
// The same for a support's compliance: 2 in the box is stored as 0.002 in metric units and as
// 0.000002 in inch units.
double ComplianceFactor(const ShaftModel& m) { return m.IsInch() ? 1e-6 : 1e-3; }

}  // namespace

// The constructor only installs handlers; filling the boxes is left to ShowLoaded, InitCalc and
// the Show methods. The handlers capture this, so the page must stay at its address as long as the
// controls can raise events.
CalcInputPage::CalcInputPage(const CalcInputControls& c, ShaftModel& model, Hooks hooks)
    : c_(c), model_(model), hooks_(std::move(hooks)) {
    InstallSupportHandlers();
    InstallLoadHandlers();
    InstallMaterialHandlers();
}

void CalcInputPage::Redraw() {
    if (hooks_.redraw) hooks_.redraw();
}

// The pointer leads into model_.Supports, so it has to be fetched again after supports are added,
// removed or re-sorted. It is null when the current index lies outside the list, as with no
// supports at all, and callers then do nothing.
SupportRecord* CalcInputPage::CurrentSupport() {
    int i = model_.CurrentSupport;
    return i >= 0 && i < model_.SupportCount() ? &model_.Supports[static_cast<size_t>(i)] : nullptr;
}

LoadRecord* CalcInputPage::CurrentLoad() {
    int i = model_.CurrentLoad;
    return i >= 0 && i < model_.LoadCount() ? &model_.Loads[static_cast<size_t>(i)] : nullptr;
}

void CalcInputPage::FillNumbers(forms::ComboBox& list, int count) {
    list.Clear();
    // Entries count from 1 and list indexes from 0. For supports and loads the index is the
    // model's own index; for shaft elements the stored number is the index plus 1.
    for (int i = 1; i <= count; ++i) list.AddItem(std::to_string(i));
}

// --- Supports --------------------------------------------------------------------------------------

void CalcInputPage::InstallSupportHandlers() {
    c_.cmdAddP->OnClick = [this] { AddSupport(); };
    c_.cmdRemoveP->OnClick = [this] { RemoveSupport(); };
    c_.ComboPID->OnClick = [this] {
        // ShowCurrP sets this list itself, with showing_ on; without the test its selection would
        // come back here and start ShowCurrP again.
        if (showing_ || c_.ComboPID->ListIndex() < 0) return;
        model_.CurrentSupport = static_cast<int16_t>(c_.ComboPID->ListIndex());
        ShowCurrP();
        Redraw();
    };
    c_.ComboSIDP->OnClick = [this] { SupportElementChosen(); };
    c_.cmdCenterP->OnClick = [this] { CenterSupport(); };
    c_.ComboBear->OnClick = [this] { BearingTypeChosen(); };
    c_.CheckAx->OnClick = [this] { AxialClicked(); };
    for (forms::ComboBox* list : {c_.ComboPID, c_.ComboSIDP, c_.ComboBear, c_.ComboZID, c_.ComboSIDZ}) ListKeys(*list);
    NumberBox(*c_.TextPx, false, [this](std::optional<double> typed) { CommitPx(typed); });
    // Replaces the key filter that NumberBox has just installed, so it has to come after that
    // call. Space centres the support, and other keys still pass through the number filter.
    c_.TextPx->OnKeyPress = [this](int& key) {
        if (key == forms::vbKeySpace) {
            key = 0;
            CenterSupport();
            return;
        }
        Tools3::FilterNumberKey(*c_.TextPx, key);
    };
    NumberBox(*c_.TextD, false, [this](std::optional<double> typed) { CommitD(typed); });
    NumberBox(*c_.TextB, false, [this](std::optional<double> typed) { CommitB(typed); });
    NumberBox(*c_.TextPp, false, [this](std::optional<double> typed) { CommitPp(typed); });
}

void CalcInputPage::AddSupport() {
    int refused = Module1::AddSupport(model_);
    // Zero means that the support was added. Another result is a message number for the warning
    // hook, and the lists and boxes stay as they are.
    if (refused) {
        if (hooks_.warning) hooks_.warning(refused);
        return;
    }
    FillNumbers(*c_.ComboPID, model_.SupportCount());
    // The selection is made under showing_ so that the click handler stays out; ShowCurrP and
    // Redraw are called directly below, once each.
    showing_ = true;
    c_.ComboPID->SetListIndex(model_.CurrentSupport);
    showing_ = false;
    ShowCurrP();
    if (c_.ComboSIDP->Visible() && c_.ComboSIDP->Enabled()) c_.ComboSIDP->SetFocus();
    Redraw();
}

void CalcInputPage::RemoveSupport() {
    int refused = Module1::RemoveSupport(model_);
    if (refused) {
        if (hooks_.warning) hooks_.warning(refused);
        return;
    }
    FillNumbers(*c_.ComboPID, model_.SupportCount());
    // showing_ is not set here, unlike in AddSupport: the list's click handler is left free to
    // show the support that has become current.
    c_.ComboPID->SetListIndex(model_.CurrentSupport);
    Redraw();
}

void CalcInputPage::ShowCurrP() {
    SupportRecord* p = CurrentSupport();
    if (!p) return;
    showing_ = true;
    // The list shows the current support however it became current (the picture, a re-sort).
    if (c_.ComboPID->ListCount() != model_.SupportCount()) FillNumbers(*c_.ComboPID, model_.SupportCount());
    if (c_.ComboPID->ListIndex() != model_.CurrentSupport) c_.ComboPID->SetListIndex(model_.CurrentSupport);
    // An element number beyond the list leaves the selection alone, while number 0 gives index -1,
    // which is no selection.
    if (p->PShaftID - 1 < c_.ComboSIDP->ListCount()) c_.ComboSIDP->SetListIndex(p->PShaftID - 1);
    c_.TextPx->SetText(FormattedInput(p->PXrel));
    if (p->TypID >= 0 && p->TypID < c_.ComboBear->ListCount()) c_.ComboBear->SetListIndex(p->TypID);
    // Called directly so that the boxes are enabled for this type even if the list already stood
    // on it. It writes D and B in full, and the lines below replace them with two-decimal texts,
    // so it has to come first.
    BearingTypeChosen();
    c_.TextD->SetText(p->TypID < 1 ? "" : StringsUtils::FormatRounded(p->Pdd, 2));
    c_.TextB->SetText(p->TypID < 6 ? "" : StringsUtils::FormatRounded(p->Pb, 2));
    c_.TextPp->SetText(StringsUtils::FormatRounded(p->Pp / ComplianceFactor(model_), 7));
    c_.CheckAx->SetValue(p->axial);
    // The tick can be set but not taken off: the axial force moves to another support only by
    // ticking the box there.
    c_.CheckAx->SetEnabled(p->axial == 0);
    showing_ = false;
    Module1::ShowSupportLinkColours(c_.CheckAx->Parent(), model_);
}

void CalcInputPage::SupportElementChosen() {
    SupportRecord* p = CurrentSupport();
    if (!p || c_.ComboSIDP->ListIndex() < 0) return;
    // While ShowCurrP fills the list this writes the support's own number back, and the return
    // below keeps its diameter and place untouched.
    p->PShaftID = static_cast<int16_t>(c_.ComboSIDP->ListIndex() + 1);
    if (showing_) return;
    // The user chose the element: the bearing follows its diameter, the support its middle.
    double margin = model_.IsInch() ? 0.3125 : 10;
    // On a 50 mm element the bearing gets 60, on a 2 in element 2.3125. An earlier diameter is
    // overwritten, since it belonged to the former element.
    if (p->PShaftID <= model_.OuterCount) p->Pdd = model_.Outer(p->PShaftID).d() + margin;
    CenterSupport();
}

void CalcInputPage::CenterSupport() {
    SupportRecord* p = CurrentSupport();
    if (!p || p->PShaftID < 1 || p->PShaftID > model_.OuterCount) return;
    p->PXrel = model_.Outer(p->PShaftID).l() / 2;
    c_.TextPx->SetText(FormattedInput(p->PXrel));
    // MoveP may re-sort the supports and change CurrentSupport, so p is not used after it and the
    // list is set from the model.
    Module1::MoveP(model_);
    c_.ComboPID->SetListIndex(model_.CurrentSupport);
    Redraw();
}

// Stores the chosen type and adapts the three boxes to it. When the user chooses a bearing, a
// stored diameter no larger than the shaft's counts as none: on a 50 mm shaft 50 is replaced by
// the default and 55 is kept. During filling the stored diameter is left alone.
void CalcInputPage::BearingTypeChosen() {
    SupportRecord* p = CurrentSupport();
    int type = c_.ComboBear->ListIndex();
    if (!p || type < 0) return;
    p->TypID = static_cast<int16_t>(type);
    // A support the user makes a bearing gets a bearing's diameter when it stores none.
    if (!showing_ && type >= 1 && p->PShaftID >= 1 && p->PShaftID <= model_.OuterCount &&
        p->Pdd <= model_.Outer(p->PShaftID).d())
        p->Pdd = Module1::DefaultBearingDiameter(model_.Outer(p->PShaftID).d(), model_.IsInch());
    // Type 0 takes a compliance and no bearing size, types 1 to 5 take a diameter, and types from
    // 6 take a diameter and a width.
    SetUsable(*c_.TextD, type >= 1);
    SetUsable(*c_.TextPp, type == 0);
    SetUsable(*c_.TextB, type >= 6);
    c_.TextD->SetText(type >= 1 ? NumberText(p->Pdd) : "");
    c_.TextB->SetText(type >= 6 ? NumberText(p->Pb) : "");
}

void CalcInputPage::AxialClicked() {
    SupportRecord* p = CurrentSupport();
    // Equal values mean that the box was set from the model, by ShowCurrP or by the last line of
    // this method, and not by the user.
    if (!p || c_.CheckAx->Value() == p->axial) return;
    if (c_.CheckAx->Value() == 1) {
        // All marks are cleared before the one is set, so exactly one support carries the axial
        // force afterwards.
        for (SupportRecord& s : model_.Supports) s.axial = 0;
        p->axial = 1;
        c_.CheckAx->SetEnabled(false);
        Redraw();
        return;
    }
    // The axial force always has one support.
    forms::Beep();
    c_.CheckAx->SetValue(1);
}

void CalcInputPage::CommitPx(std::optional<double> typed) {
    SupportRecord* p = CurrentSupport();
    if (!p) return;
    // A blank box is judged by the stored place, so it is refused as well when that place does not
    // lie on the element.
    double v = typed.value_or(p->PXrel);
    bool onShaft = p->PShaftID >= 1 && p->PShaftID <= model_.OuterCount;
    if (onShaft && v >= 0 && v <= model_.Outer(p->PShaftID).l()) {
        if (v != p->PXrel) {
            p->PXrel = v;
            Module1::MoveP(model_);
            c_.ComboPID->SetListIndex(model_.CurrentSupport);
            Redraw();
        }
    } else {
        Tools3::RefuseTypedNumber(*c_.TextPx, PlaceLimits(model_, p->PShaftID), FormattedInput(p->PXrel));
    }
    // The support is fetched again because MoveP may have put a different record where p points.
    if (SupportRecord* q = CurrentSupport()) c_.TextPx->SetText(FormattedInput(q->PXrel));
}

void CalcInputPage::CommitD(std::optional<double> typed) {
    SupportRecord* p = CurrentSupport();
    // A disabled diameter box belongs to a support without a bearing and is blank; going on would
    // write a number into it.
    if (!p || !c_.TextD->Enabled()) return;
    // The rule judges the bearing as a whole, so the new diameter is tried on a copy and reaches
    // the record only when the copy passes. CommitB does the same with the width.
    SupportRecord trial = *p;
    trial.Pdd = typed.value_or(p->Pdd);
    if (InputRules::Bearing(model_, trial))
        p->Pdd = trial.Pdd;
    else
        RefuseBearing(trial);
    c_.TextD->SetText(NumberText(p->Pdd));
}

void CalcInputPage::CommitB(std::optional<double> typed) {
    SupportRecord* p = CurrentSupport();
    if (!p || !c_.TextB->Enabled()) return;
    SupportRecord trial = *p;
    trial.Pb = typed.value_or(p->Pb);
    if (InputRules::Bearing(model_, trial))
        p->Pb = trial.Pb;
    else
        RefuseBearing(trial);
    c_.TextB->SetText(NumberText(p->Pb));
}

void CalcInputPage::RefuseBearing(const SupportRecord& trial) {
    // The calculation's rule, with the limit the bearing misses: the shaft's diameter D has to
    // exceed, else the least width.
    const std::string unit = model_.IsInch() ? " in)" : " mm)";
    std::string limit;
    if (trial.PShaftID >= 1 && trial.PShaftID <= model_.OuterCount) {
        const double d = model_.Outer(trial.PShaftID).d();
        limit = trial.Pdd > d ? " (B >= " + StringsUtils::FormatRounded(InputRules::MinBearingWidth(model_), 4) + unit
                              : " (D > " + NumberText(d) + unit;
    }
    // For the second support on a 50 mm element, a diameter of 45 gives " 2 (D > 50 mm)", while 60
    // passes that test and names the least width instead. Off the shaft there is no diameter to
    // compare, and only the support's number is given.
    Refuse(kMsgBadBearing, " " + std::to_string(model_.CurrentSupport + 1) + limit);
}

void CalcInputPage::CommitPp(std::optional<double> typed) {
    SupportRecord* p = CurrentSupport();
    if (!p) return;
    // The check works in the box's units: a blank box turns the stored compliance into them, and
    // an accepted value is turned back below.
    double v = typed.value_or(p->Pp / ComplianceFactor(model_));
    if (v >= 0)
        p->Pp = v * ComplianceFactor(model_);
    else
        Tools3::RefuseTypedNumber(*c_.TextPp, "the box takes numbers from 0",
                                  StringsUtils::FormatRounded(p->Pp / ComplianceFactor(model_), 7));
    c_.TextPp->SetText(StringsUtils::FormatRounded(p->Pp / ComplianceFactor(model_), 7));
}

// --- Loads -----------------------------------------------------------------------------------------

void CalcInputPage::InstallLoadHandlers() {
    c_.cmdAddZ->OnClick = [this] { AddLoad(); };
    c_.cmdRemoveZ->OnClick = [this] { RemoveLoad(); };
    c_.ComboZID->OnClick = [this] {
        if (showing_ || c_.ComboZID->ListIndex() < 0) return;
        model_.CurrentLoad = static_cast<int16_t>(c_.ComboZID->ListIndex());
        ShowCurrZ();
        Redraw();
    };
    c_.ComboSIDZ->OnClick = [this] { LoadElementChosen(); };
    c_.cmdCenterZ->OnClick = [this] { CenterLoad(); };
    NumberBox(*c_.TextZx, false, [this](std::optional<double> typed) { CommitZx(typed); });
    // As with TextPx, this must follow NumberBox, whose key filter it replaces.
    c_.TextZx->OnKeyPress = [this](int& key) {
        if (key == forms::vbKeySpace) {
            key = 0;
            CenterLoad();
            return;
        }
        Tools3::FilterNumberKey(*c_.TextZx, key);
    };
    // Forces and moments have three components, the Q values two. Each handler keeps its own copy
    // of i, so a box always commits to its own component.
    for (int i = 0; i <= 2; ++i) {
        NumberBox((*c_.TextF)(i), true, [this, i](std::optional<double> typed) { CommitF(i, typed); });
        NumberBox((*c_.TextM)(i), true, [this, i](std::optional<double> typed) { CommitM(i, typed); });
        if (i < 2) NumberBox((*c_.TextQ)(i), true, [this, i](std::optional<double> typed) { CommitQ(i, typed); });
    }
}

void CalcInputPage::AddLoad() {
    int refused = Module1::AddLoad(model_);
    if (refused) {
        if (hooks_.warning) hooks_.warning(refused);
        return;
    }
    // The hook gets true when a load was added or removed, and false from ShowCurrZ, which only
    // shows one.
    if (hooks_.loadsChanged) hooks_.loadsChanged(true);
    FillNumbers(*c_.ComboZID, model_.LoadCount());
    showing_ = true;
    c_.ComboZID->SetListIndex(model_.CurrentLoad);
    showing_ = false;
    ShowCurrZ();
    if (c_.ComboSIDZ->Visible() && c_.ComboSIDZ->Enabled()) c_.ComboSIDZ->SetFocus();
    Redraw();
}

void CalcInputPage::RemoveLoad() {
    int refused = Module1::RemoveLoad(model_);
    if (refused) {
        if (hooks_.warning) hooks_.warning(refused);
        return;
    }
    FillNumbers(*c_.ComboZID, model_.LoadCount());
    // As in RemoveSupport, showing_ stays off so that the click handler can show the load that is
    // now current.
    c_.ComboZID->SetListIndex(model_.CurrentLoad);
    if (hooks_.loadsChanged) hooks_.loadsChanged(true);
    Redraw();
}

void CalcInputPage::ShowCurrZ() {
    LoadRecord* z = CurrentLoad();
    if (!z) return;
    showing_ = true;
    if (c_.ComboZID->ListCount() != model_.LoadCount()) FillNumbers(*c_.ComboZID, model_.LoadCount());
    if (c_.ComboZID->ListIndex() != model_.CurrentLoad) c_.ComboZID->SetListIndex(model_.CurrentLoad);
    if (z->ZShaftID - 1 < c_.ComboSIDZ->ListCount()) c_.ComboSIDZ->SetListIndex(z->ZShaftID - 1);
    c_.TextZx->SetText(FormattedInput(z->ZXrel));
    // The order of the components here has to match the choice by index in CommitF and CommitM, or
    // a box would show one component and store another.
    const double forces[] = {z->ZF0, z->ZF1, z->ZF2}, moments[] = {z->ZM0, z->ZM1, z->ZM2};
    for (int i = 0; i <= 2; ++i) {
        (*c_.TextF)(i).SetText(NumberText(forces[i]));
        (*c_.TextM)(i).SetText(NumberText(moments[i] / MomentFactor(model_)));
    }
    (*c_.TextQ)(0).SetText(NumberText(z->ZQ0));
    (*c_.TextQ)(1).SetText(NumberText(z->ZQ1));
    showing_ = false;
    Module1::ShowLoadLinkColours(c_.TextZx->Parent(), model_);
    if (hooks_.loadsChanged) hooks_.loadsChanged(false);
}

void CalcInputPage::LoadElementChosen() {
    LoadRecord* z = CurrentLoad();
    if (!z || c_.ComboSIDZ->ListIndex() < 0) return;
    z->ZShaftID = static_cast<int16_t>(c_.ComboSIDZ->ListIndex() + 1);
    // A load has no diameter to follow the element, so a new element only moves it to the middle.
    if (!showing_) CenterLoad();
}

void CalcInputPage::CenterLoad() {
    LoadRecord* z = CurrentLoad();
    if (!z || z->ZShaftID < 1 || z->ZShaftID > model_.OuterCount) return;
    z->ZXrel = model_.Outer(z->ZShaftID).l() / 2;
    c_.TextZx->SetText(FormattedInput(z->ZXrel));
    // MoveZ may change CurrentLoad, so the list takes its selection from the model afterwards.
    Module1::MoveZ(model_);
    c_.ComboZID->SetListIndex(model_.CurrentLoad);
    Redraw();
}

void CalcInputPage::CommitZx(std::optional<double> typed) {
    LoadRecord* z = CurrentLoad();
    if (!z) return;
    // For a blank box the stored place stands in for the range check only; the inner test asks for
    // a typed number before anything is stored.
    double v = typed.value_or(z->ZXrel);
    bool onShaft = z->ZShaftID >= 1 && z->ZShaftID <= model_.OuterCount;
    if (onShaft && v >= 0 && v <= model_.Outer(z->ZShaftID).l()) {
        // The box shows 4 decimals: a blank or unchanged text keeps the exact position.
        if (typed && c_.TextZx->Text() != FormattedInput(z->ZXrel)) {
            z->ZXrel = v;
            Module1::MoveZ(model_);
            c_.ComboZID->SetListIndex(model_.CurrentLoad);
            Redraw();
        }
    } else {
        Tools3::RefuseTypedNumber(*c_.TextZx, PlaceLimits(model_, z->ZShaftID), FormattedInput(z->ZXrel));
    }
    if (LoadRecord* q = CurrentLoad()) c_.TextZx->SetText(FormattedInput(q->ZXrel));
}

void CalcInputPage::CommitF(int i, std::optional<double> typed) {
    LoadRecord* z = CurrentLoad();
    if (!z) return;
    double& f = i == 0 ? z->ZF0 : i == 1 ? z->ZF1 : z->ZF2;
    // Forces have no range rule here: a number that could be read is stored with its sign, and a
    // blank box gets the stored force back.
    if (typed) f = *typed;
    (*c_.TextF)(i).SetText(NumberText(f));
}

void CalcInputPage::CommitM(int i, std::optional<double> typed) {
    LoadRecord* z = CurrentLoad();
    if (!z) return;
    double& m = i == 0 ? z->ZM0 : i == 1 ? z->ZM1 : z->ZM2;
    // 2.5 in the box becomes 2500 in metric units and 30 in inch units; the line below divides by
    // the same factor to show 2.5 again.
    if (typed) m = *typed * MomentFactor(model_);
    (*c_.TextM)(i).SetText(NumberText(m / MomentFactor(model_)));
}

void CalcInputPage::CommitQ(int i, std::optional<double> typed) {
    LoadRecord* z = CurrentLoad();
    if (!z) return;
    double& q = i == 0 ? z->ZQ0 : z->ZQ1;
    if (typed) q = *typed;
    (*c_.TextQ)(i).SetText(NumberText(q));
}

// --- Material and calculation ------------------------------------------------------------------------

void CalcInputPage::InstallMaterialHandlers() {
    c_.cmdSelMat->OnClick = [this] { SelectMaterial(); };
    c_.cmdNdx->OnClick = [this] { DefaultNdx(); };
    c_.cmdCalc->OnClick = [this] { Calculate(); };
    c_.CheckRo->OnClick = [this] { DensitySwitched(); };
    c_.CheckBeta->OnClick = [this] { ShearSwitched(); };
    // E and G share one commit method, which gets the model's field by reference and tells from
    // its address which modulus it is.
    NumberBox(*c_.TextE, false, [this](std::optional<double> typed) { CommitModulus(*c_.TextE, model_.E, typed); });
    NumberBox(*c_.TextG, false, [this](std::optional<double> typed) { CommitModulus(*c_.TextG, model_.G, typed); });
    NumberBox(*c_.TextRo, false, [this](std::optional<double> typed) { CommitRo(typed); });
    NumberBox(*c_.TextBeta, false, [this](std::optional<double> typed) { CommitBeta(typed); });
    NumberBox(*c_.TextNdx, false, [this](std::optional<double> typed) { CommitNdx(typed); });
    // Space in the density or shear box flips the check box that belongs to it and is not typed
    // into the text.
    auto toggle = [](forms::CheckBox& box) { box.SetValue(box.Value() == 0 ? 1 : 0); };
    c_.TextRo->OnKeyPress = [this, toggle](int& key) {
        if (key == forms::vbKeySpace) {
            key = 0;
            toggle(*c_.CheckRo);
            return;
        }
        Tools3::FilterNumberKey(*c_.TextRo, key);
    };
    c_.TextBeta->OnKeyPress = [this, toggle](int& key) {
        if (key == forms::vbKeySpace) {
            key = 0;
            toggle(*c_.CheckBeta);
            return;
        }
        Tools3::FilterNumberKey(*c_.TextBeta, key);
    };
    // The number of result intervals is stored as a whole number, so the integer filter takes the
    // place of the one from NumberBox. Space asks for the default count.
    c_.TextNdx->OnKeyPress = [this](int& key) {
        if (key == forms::vbKeySpace) {
            key = 0;
            DefaultNdx();
            return;
        }
        Tools3::FilterIntegerKey(*c_.TextNdx, key);
    };
    // Runs at each change of the text, so the material's name follows the typing and does not wait
    // until the box is left.
    for (forms::TextBox* box : {c_.TextE, c_.TextG, c_.TextRo}) box->OnChange = [this] { MaterialTyped(); };
    ListKeys(*c_.ComboAlfa);
    // The hypothesis by its place in the list, whatever the entries' translated texts.
    c_.ComboAlfa->OnClick = [this] { model_.Alfa = Module1::AlfaForHypothesis(c_.ComboAlfa->ListIndex()); };
    // The choice is read once more on leaving the list, so a selection that changed without a
    // click also reaches the model.
    c_.ComboAlfa->OnLostFocus = [this] { model_.Alfa = Module1::AlfaForHypothesis(c_.ComboAlfa->ListIndex()); };
}

// Compares the three texts with the remembered material. With E = 210000, deleting the last 0
// takes the name away and typing it again brings it back. The numbers themselves are stored only
// when a box is left.
void CalcInputPage::MaterialTyped() {
    if (materialFilling_ || showing_ || !named_) return;
    NameMaterial(c_.TextE->Text() == NumberText(named_->E) && c_.TextG->Text() == NumberText(named_->G) &&
                 c_.TextRo->Text() == NumberText(named_->density));
}

void CalcInputPage::MaterialValuesSet() {
    // The comparison is exact, without a tolerance, and without a remembered material the result
    // is always the unnamed one.
    NameMaterial(named_ && model_.E == named_->E && model_.G == named_->G && model_.Density == named_->density);
}

// Passing true requires named_ to hold a material, which both callers see to. The early return
// keeps the name box from being rewritten at each keystroke.
void CalcInputPage::NameMaterial(bool named) {
    const std::string id = named ? named_->id : "";
    const std::string name = named ? named_->name : MultiMsg::GetCalcMessage(82);
    if (model_.MatID == id && model_.Material == name) return;
    model_.MatID = id;
    model_.Material = name;
    c_.txtMat->SetText(name);
}

void CalcInputPage::RememberMaterial() {
    named_.reset();
    // Copies the model's present values as those the name stands for, so the model must already
    // hold them. The text of message 82 marks an unnamed material, which is not remembered.
    if (!model_.Material.empty() && model_.Material != MultiMsg::GetCalcMessage(82))
        named_ = NamedMaterial{model_.MatID, model_.Material, model_.E, model_.G, model_.Density};
}

bool CalcInputPage::SelectMaterial() {
    // The table of the calculation's unit system first; the values come in its units from any.
    const std::string query = CalcMaterialTable(model_.IsInch());
    forms::Form& form = c_.cmdSelMat->Parent();
    form.SetMousePointer(forms::vbHourglass);
    // The boxes are filled one after another; without this mark MaterialTyped would compare a
    // half-filled set with the previous material and change the name.
    materialFilling_ = true;
    CMatDataRow row;
    // The dialog works on a copy of the id, so cancelling it, or a value that cannot be used,
    // leaves the model's id as it was.
    std::string id = model_.MatID;
    bool chosen = MatDB::GetMatDB().GetSelectedMaterial(true, query, "", "Material,E,ro,G", row, id,
                                                        "Material,Heat,E,ro,G,Desc", "", true, 7000, 5000);
    CalcMaterialValues values;
    std::string fault;
    if (chosen && !ReadCalcMaterial(MatDB::GetMatDB(), query, row, model_.IsInch(), values, fault)) {
        // A value the calculation cannot take in its units changes nothing, and is said.
        forms::MsgBox(row.value("Material") + ": " + fault, forms::vbExclamation);
        chosen = false;
    }
    if (chosen) {
        model_.MatID = id;
        model_.Material = row.value("Material");
        c_.txtMat->SetText(model_.Material);
        // The density switch stays as it is: switched off, the shaft's own weight stays out.
        model_.Density = values.density;
        model_.ApplyMaterialSwitches();
        c_.TextRo->SetText(NumberText(model_.Density));
        model_.G = values.G;
        c_.TextG->SetText(NumberText(model_.G));
        model_.E = values.E;
        c_.TextE->SetText(NumberText(model_.E));
        // Comes after density, G and E are in the model, since it copies all three from there.
        RememberMaterial();
    }
    materialFilling_ = false;
    form.SetMousePointer(forms::vbDefault);
    return chosen;
}

// The typed material value against the calculation's rule for it; the rule's text when refused.
std::string CalcInputPage::MaterialRefusal(double ShaftModel::*field, const char* name, double v) const {
    // The rule reads a whole model, so the value is tried in a copy and a refused one never enters
    // the real model. The field and the name have to mean the same property, as Density and "ro"
    // do in CommitRo.
    ShaftModel trial = model_;
    trial.*field = v;
    return InputRules::MaterialFault(trial, name);
}

void CalcInputPage::CommitModulus(forms::TextBox& box, double& value, std::optional<double> typed) {
    double v = typed.value_or(value);
    // The address decides between the moduli, so value must be model_.E or model_.G itself; a
    // reference to a copy would be taken for G.
    const bool isE = &value == &model_.E;
    if (std::string fault = MaterialRefusal(isE ? &ShaftModel::E : &ShaftModel::G, isE ? "E" : "G", v); !fault.empty()) {
        Refuse(kMsgBadMaterial, fault);
    } else if (v != value) {
        value = v;
        MaterialValuesSet();
    }
    // The stored value replaces a blank, refused or differently written text. showing_ keeps
    // MaterialTyped from taking this for the user's typing.
    showing_ = true;
    box.SetText(NumberText(value));
    showing_ = false;
}

void CalcInputPage::CommitRo(std::optional<double> typed) {
    double v = typed.value_or(model_.Density);
    if (std::string fault = MaterialRefusal(&ShaftModel::Density, "ro", v); !fault.empty()) {
        Refuse(kMsgBadMaterial, fault);
    } else if (v != model_.Density) {
        model_.Density = v;
        // The switches are applied after the new density is stored, the order SelectMaterial keeps
        // too.
        model_.ApplyMaterialSwitches();
        MaterialValuesSet();
    }
    showing_ = true;
    c_.TextRo->SetText(NumberText(model_.Density));
    showing_ = false;
}

void CalcInputPage::CommitBeta(std::optional<double> typed) {
    double v = typed.value_or(model_.ShearFactor);
    if (std::string fault = MaterialRefusal(&ShaftModel::ShearFactor, "Beta", v); fault.empty()) {
        model_.ShearFactor = v;
        // Applied for an unchanged factor as well, because ShearSwitched leaves this step to
        // CommitBeta when it has read the box.
        model_.ApplyMaterialSwitches();
    } else {
        Refuse(kMsgBadMaterial, fault);
    }
    // showing_ is not needed here: the shear factor plays no part in the material's name, and no
    // change handler is installed for its box.
    c_.TextBeta->SetText(NumberText(model_.ShearFactor));
}

void CalcInputPage::CommitNdx(std::optional<double> typed) {
    // The count stays a double until the rule has accepted it, and is only then narrowed to 16
    // bits.
    double n = typed.value_or(model_.ndx);
    if (InputRules::ResultIntervals(n))
        model_.ndx = static_cast<int16_t>(n);
    else
        Refuse(kMsgResultIntervals, InputRules::ResultIntervalsRange());
    c_.TextNdx->SetText(std::to_string(model_.ndx));
}

void CalcInputPage::Refuse(int message, const std::string& suffix) {
    if (hooks_.refuse) hooks_.refuse(message, suffix);
    else forms::Beep();
}

void CalcInputPage::DefaultNdx() {
    // The default follows from the shaft's present length, so it is worked out anew at each call
    // and set in both the box and the model.
    int n = Module1::DefaultNdx(Module1::GetShaftLength(model_));
    c_.TextNdx->SetText(std::to_string(n));
    model_.ndx = static_cast<int16_t>(n);
}

void CalcInputPage::DensitySwitched() {
    model_.SelfWeight = c_.CheckRo->Value() == 1;
    CommonUI::SetControlEditable(*c_.TextRo, model_.SelfWeight);
    std::optional<double> typed;
    const std::string stored = NumberText(model_.Density);
    // Switching the weight on takes the number from the box at once. A text that cannot be read is
    // replaced by the stored density.
    if (model_.SelfWeight && ReadBox(*c_.TextRo, typed, &stored)) CommitRo(typed);
    // CommitRo applies the switches only when the density changes, so the new state of the check
    // box is applied here in any case.
    model_.ApplyMaterialSwitches();
}

void CalcInputPage::ShearSwitched() {
    model_.ShearDeflection = c_.CheckBeta->Value() == 1;
    CommonUI::SetControlEditable(*c_.TextBeta, model_.ShearDeflection);
    std::optional<double> typed;
    const std::string stored = NumberText(model_.ShearFactor);
    if (model_.ShearDeflection && ReadBox(*c_.TextBeta, typed, &stored))
        CommitBeta(typed);
    else
        model_.ApplyMaterialSwitches();
}

void CalcInputPage::ShowMaterial() {
    // Taken before the boxes are filled, so the model's present values become the ones that later
    // edits are compared with.
    RememberMaterial();
    showing_ = true;
    c_.txtMat->SetText(model_.MatID.empty() && model_.Material.empty() ? MultiMsg::GetCalcMessage(82) : model_.Material);
    c_.TextE->SetText(NumberText(model_.E));
    c_.TextG->SetText(NumberText(model_.G));
    c_.TextRo->SetText(NumberText(model_.Density));
    c_.TextBeta->SetText(NumberText(model_.ShearFactor));
    c_.TextNdx->SetText(std::to_string(model_.ndx));
    // The texts are set before the check boxes: a click handler started by these lines then finds
    // this model's numbers in the boxes, not those shown before.
    c_.CheckRo->SetValue(model_.SelfWeight ? 1 : 0);
    c_.CheckBeta->SetValue(model_.ShearDeflection ? 1 : 0);
    CommonUI::SetControlEditable(*c_.TextRo, model_.SelfWeight);
    CommonUI::SetControlEditable(*c_.TextBeta, model_.ShearDeflection);
    // Alfa 4 is the second entry and any other value is shown as the first. A list that does not
    // have its two entries yet is left alone.
    if (c_.ComboAlfa->ListCount() >= 2) c_.ComboAlfa->SetListIndex(model_.Alfa == 4 ? 1 : 0);
    showing_ = false;
}

void CalcInputPage::Refill() {
    showing_ = true;
    FillNumbers(*c_.ComboPID, model_.SupportCount());
    FillNumbers(*c_.ComboZID, model_.LoadCount());
    // The element lists have to be filled before ShowCurrP and ShowCurrZ run, since these select
    // their record's element in them.
    FillNumbers(*c_.ComboSIDP, model_.OuterCount);
    FillNumbers(*c_.ComboSIDZ, model_.OuterCount);
    // With 3 supports, a current index of 5 selects index 2 and -1 selects 0. An empty list is
    // skipped because the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    if (model_.SupportCount() > 0) c_.ComboPID->SetListIndex(std::clamp<int>(model_.CurrentSupport, 0, model_.SupportCount() - 1));
    if (model_.LoadCount() > 0) c_.ComboZID->SetListIndex(std::clamp<int>(model_.CurrentLoad, 0, model_.LoadCount() - 1));
    showing_ = false;
    ShowCurrP();
    ShowCurrZ();
}

void CalcInputPage::ShowLoaded() {
    // Only a shaft that never had supports or loads gets the first ones, when the calculation
    // page is first shown: they are placed on the shaft as designed by then. Stored ones stay as
    // they are, also when the calculation will refuse them.
    if (!InputsSet()) {
        Refill();
        ShowMaterial();
        // ShowMaterial has just written the model's count, so the box can be blanked only after
        // it.
        c_.TextNdx->SetText("");
        return;
    }
    // A stored count outside the allowed range is replaced before ShowMaterial puts it in the box.
    if (!InputRules::ResultIntervals(model_.ndx))
        model_.ndx = static_cast<int16_t>(Module1::DefaultNdx(Module1::GetShaftLength(model_)));
    Refill();
    ShowMaterial();
}

// One kind is enough: a shaft with loads but no supports counts as set and is shown as it is
// stored.
bool CalcInputPage::InputsSet() const { return model_.SupportCount() > 0 || model_.LoadCount() > 0; }

void CalcInputPage::InitCalc() {
    // The model gets its first inputs before the page is filled, because Refill and ShowMaterial
    // only read what it holds.
    Module1::InitCalcInputs(model_);
    Refill();
    ShowMaterial();
}

void CalcInputPage::Calculate() {
    forms::Form& form = c_.cmdCalc->Parent();
    form.SetMousePointer(forms::vbHourglass);
    std::optional<double> typed;
    const std::string stored = std::to_string(model_.ndx);
    // The count is committed here as well, so a number still being typed is used although its box
    // has not lost the focus. This has to happen before the calculate hook runs.
    if (ReadBox(*c_.TextNdx, typed, &stored)) CommitNdx(typed);
    if (hooks_.calculate) hooks_.calculate();
    ShowCurrP();
    form.SetMousePointer(forms::vbDefault);
    Module1::ShowMaterialLinkColours(form);
    // Set after the link colours, so that the two switched boxes end in the state their check
    // boxes ask for.
    CommonUI::SetControlEditable(*c_.TextRo, c_.CheckRo->Value() == 1);
    CommonUI::SetControlEditable(*c_.TextBeta, c_.CheckBeta->Value() == 1);
}

// Lets a caller commit the number being typed without moving the focus, by running the active
// box's own OnLostFocus handler. It returns false when no control is active or the active one is
// not in the list built here.
bool CalcInputPage::CommitActiveBox() {
    forms::Control* active = c_.cmdCalc->Parent().ActiveControl();
    if (!active) return false;
    // A number box is left as by the focus: its own reading and commit.
    std::vector<forms::TextBox*> boxes;
    for (int i = 0; i <= 2; ++i) {
        boxes.push_back(&(*c_.TextF)(i));
        boxes.push_back(&(*c_.TextM)(i));
        if (i < 2) boxes.push_back(&(*c_.TextQ)(i));
    }
    for (forms::TextBox* box : {c_.TextZx, c_.TextPx, c_.TextPp, c_.TextE, c_.TextG, c_.TextRo, c_.TextBeta, c_.TextNdx})
        boxes.push_back(box);
    // The comma operator runs the handler and then yields true. That says the box was handled, not
    // that its number was accepted: a refused one has been reported by the handler itself.
    for (forms::TextBox* box : boxes)
        if (active == box) return box->OnLostFocus(), true;
    return false;
}
