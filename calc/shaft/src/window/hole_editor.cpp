// The hole editor of the main window: the hole list, the hole diameter and length inputs, the
// buttons that add a hole at either end or remove the current one, and the inner tab. The row's
// rules are those of InnerElements; a hole is never wider than the shaft around it.

#include "forms/app.h"
#include "forms/dialogs.h"
#include "shaft/editor.h"
#include "shaft/frm_main.h"
#include "shaft/inner_elements.h"
#include "shell/common_functions.h"
#include "shell/input_controls.h"
#include "shell/multimsg.h"
#include "shell/tools0.h"
#include "skip_step.h"
#include "vbrt/numtext.h"

namespace {

std::string FormattedValue(double value) { return CommonFunctions::FormatNumber(vbrt::CStr(value)); }

// The hole input's number: a fraction as its decimal value, read by the number reader. A text it
// refuses is said, and the input shows the stored value again and keeps the focus.
bool ReadHoleInput(forms::ComboBox& box, bool lostFocus, double stored, double& value) {
    const std::string text = Tools0::ParseFraction(box.Text());
    if (text != box.Text()) SkipStep([&] { box.SetText(text); });
    if (lostFocus) Tools3::NormalizeComboNumber(box);
    return Tools3::ReadTypedNumber(box, value, FormattedValue(stored));
}

}  // namespace

void frmMain::InstallHoleHandlers() {
    cboInnerElements.OnClick = [this] {
        ShaftModel* model = Model();
        if (!model || cboInnerElements.ListIndex() < 0) return;
        const int middle = InnerElements::GetMiddleHole(*model);
        const int entry = static_cast<int>(vbrt::Val(cboInnerElements.Text()));
        model->CurrentInnerElement = static_cast<int16_t>(InnerElements::RecordOfListEntry(entry, middle));
        ShowCurrentInnerElement();
        RedrawHoles();
    };
    cmdInnerElAddRight.OnClick = [this] { AddHole(true); };
    cmdInnerElAddLeft.OnClick = [this] { AddHole(false); };
    cmdInnerElRemove.OnClick = [this] {
        ShaftModel* model = Model();
        if (!model) return;
        if (editor_) editor_->History().PushUndo(*model);
        if (!InnerElements::RemoveHole(*model)) return;
        RefillHoleList();
        if (editor_) SkipStep([&] { editor_->History().PushUndo(*model); });
        ShowCurrentInnerElement();
        RedrawHoles();
        EnableHoleInputs(model->InnerCount > 1);
    };
    cboHoleDiameter.OnClick = [this] { HoleDiameterEdited(false); };
    cboHoleDiameter.OnLostFocus = [this] { HoleDiameterEdited(true); };
    cboHoleLength.OnClick = [this] { HoleLengthEdited(false); };
    cboHoleLength.OnLostFocus = [this] { HoleLengthEdited(true); };
    for (forms::ComboBox* box : {&cboHoleDiameter, &cboHoleLength}) {
        box->OnKeyPress = [box](int& key) {
            if (key != ' ') Tools3::FilterFractionKey(*box, key);
        };
        box->OnKeyUp = [box](int& key, int&) {
            if (key == ' ') CommonUI::ShowComboDropDown(box->hWnd());
        };
        box->OnGotFocus = [this, box] {
            MeasureTarget = box;
            SkipStep([&] { Toolbar.Buttons("measure").Enabled = true; });
        };
    }
    tabInnerElements.OnClick = [this] {
        fra(1).SetVisible(true);
        fra(1).ZOrder(0);
    };
}

void frmMain::AddHole(bool right) {
    ShaftModel* model = Model();
    if (!model) return;
    if (editor_) editor_->History().PushUndo(*model);
    if (!InnerElements::AddHole(*model, right)) return;
    if (editor_) editor_->History().PushUndo(*model);
    RefillHoleList();
    ShowCurrentInnerElement();
    RedrawHoles();
    EnableHoleInputs(model->InnerCount > 0);
}

void frmMain::ShowRestoredBores() {
    ShaftModel* model = Model();
    if (!model) return;
    RefillHoleList();
    ShowCurrentInnerElement();
    EnableHoleInputs(model->InnerCount > 1);
    RedrawHoles();
}

void frmMain::EnableHoleInputs(bool on) {
    cboHoleDiameter.SetEnabled(on);
    cboHoleLength.SetEnabled(on);
    cboInnerElements.SetEnabled(on);
}

void frmMain::RedrawHoles() {
    if (editor_ && editor_->RedrawShaft) editor_->RedrawShaft();
}

void frmMain::HoleDiameterEdited(bool lostFocus) {
    ShaftModel* model = Model();
    if (!model || (editor_ && editor_->ShowingElement)) return;
    const int n = model->CurrentInnerElement;
    if (n < 1 || n > model->InnerCount) return;
    double d = 0;
    if (!ReadHoleInput(cboHoleDiameter, lostFocus, model->Inner(n).d(), d)) return;
    if (InnerElements::HoleFits(*model, n, d, model->Inner(n).l())) {
        if (editor_) editor_->History().PushUndo(*model);
        model->Inner(n).at(kDiameter) = d;
        if (editor_) editor_->History().PushUndo(*model);
        RedrawHoles();
    } else {
        // Not narrower than the shaft around it: refused, the stored diameter shown again.
        forms::Beep();
    }
    SkipStep([&] { cboHoleDiameter.SetText(FormattedValue(model->Inner(n).d())); });
    if (lostFocus) SkipStep([&] { Toolbar.Buttons("measure").Enabled = false; });
}

void frmMain::HoleLengthEdited(bool lostFocus) {
    ShaftModel* model = Model();
    if (!model || (editor_ && editor_->ShowingElement)) return;
    const int n = model->CurrentInnerElement;
    if (n < 1 || n > model->InnerCount) return;
    double typed = 0;
    if (!ReadHoleInput(cboHoleLength, lostFocus, model->Inner(n).l(), typed)) return;
    const double length = CheckHoleLength(n, typed);
    if (InnerElements::HoleFits(*model, n, model->Inner(n).d(), length)) {
        if (editor_) editor_->History().PushUndo(*model);
        model->Inner(n).at(kLength) = length;
        InnerElements::GetMiddleHole(*model);
        if (editor_) editor_->History().PushUndo(*model);
        RedrawHoles();
    } else {
        // A longer hole would reach a thinner part of the shaft: refused.
        forms::Beep();
    }
    if (lostFocus) SkipStep([&] { Toolbar.Buttons("measure").Enabled = false; });
    SkipStep([&] { cboHoleLength.SetText(FormattedValue(model->Inner(n).l())); });
}
