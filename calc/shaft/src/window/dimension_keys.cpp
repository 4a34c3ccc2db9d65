// The element's dimension inputs: which keys each input takes (a blank separates the whole part
// of a fraction in the diameter and length, and drops the list down elsewhere; Enter moves on),
// which input the measuring command fills, the measuring key on while the diameter or length
// has the focus, and what a list choice or a typed value does to the element.

#include <cctype>
#include <optional>

#include "forms/dialogs.h"
#include "forms/runtime.h"
#include "shaft/calculation.h"
#include "shaft/editor.h"
#include "shaft/feature_validation.h"
#include "shaft/frm_main.h"
#include "shaft/shell_messages.h"
#include "shell/common_functions.h"
#include "shell/input_controls.h"
#include "shell/tools0.h"
#include "skip_step.h"
#include "vbrt/numtext.h"
#include "vbrt/strings.h"

namespace {

constexpr int kEnter = 13;
constexpr int kSpace = 32;
// The smallest diameter or length the element's boxes show (four decimals).
constexpr double kSmallestSize = 0.0001;

// Enter moves the focus on as Tab does; the key itself goes nowhere.
void EnterMovesOn(int& key) {
    if (key != kEnter) return;
    key = 0;
    forms::SendKeys("{TAB}");
}

}  // namespace

std::optional<double> TakeTypedNumber(ShaftEditor& editor, forms::ComboBox& box, int value, bool handedOver) {
    const bool blank = vbrt::Trim(box.Text()).empty();  // keeps the stored value
    SkipStep([&] {
        box.SetText(vbrt::Trim(Tools0::ParseFraction(box.Text())));
        Tools3::NormalizeComboNumber(box);
    });
    const ShaftModel& m = editor.Model();
    const bool element = m.CurrentElement >= 1 && m.CurrentElement <= m.OuterCount;
    const std::string stored = element ? CommonFunctions::FormatNumber(vbrt::CStr(m.Outer(m.CurrentElement).at(value))) : "";
    double typed = 0;
    const bool showing = editor.ShowingElement;
    editor.ShowingElement = true;
    if (blank) {   // the input shows the element's value again
        if (element) SkipStep([&] { box.SetText(stored); });
        editor.ShowingElement = showing;
        return std::nullopt;
    }
    // An input left as it shows the element's value is no edit: nothing is checked or stored.
    if (element && !handedOver && box.Text() == stored) {
        editor.ShowingElement = showing;
        return std::nullopt;
    }
    // A text the number reader refuses is said; the input shows the element's value again.
    bool taken = Tools3::ReadTypedNumber(box, typed, stored);
    if (taken && (value == kDiameter || value == kLength) && typed > 0 && typed < kSmallestSize) {
        // The element's sizes are shown and kept with four decimals: a smaller one would show as 0.
        Tools3::RefuseTypedNumber(box, std::string("the box takes 0.0001") + (m.IsInch() ? " in" : " mm") + " or more",
                                  stored);
        taken = false;
    }
    if (taken) {
        // The number as read, for whatever reads the input after this; the element stores it whole.
        const std::string text = vbrt::CStr(typed);
        if (text != box.Text()) SkipStep([&] { box.SetText(text); });
        editor.NoteTypedValue(value, typed);
    }
    editor.ShowingElement = showing;
    if (!taken) return std::nullopt;
    return typed;
}

bool TakeElementSize(ShaftEditor& editor, forms::ComboBox& box, int value, double typed) {
    const ShaftModel& m = editor.Model();
    const int n = m.CurrentElement;
    if (n < 1 || n > m.OuterCount) return true;
    ShaftElement trial = m.Outer(n);
    trial.at(value) = typed;
    if (InputRules::ElementSizes(trial)) return true;
    ShellCalcMessages().Warning(kMsgBadElement, 0, " " + std::to_string(n));
    const bool showing = editor.ShowingElement;
    editor.ShowingElement = true;
    SkipStep([&] { box.SetText(CommonFunctions::FormatNumber(vbrt::CStr(m.Outer(n).at(value)))); });
    editor.ShowingElement = showing;
    return false;
}

bool TakeEdgeAngle(ShaftEditor& editor, forms::ComboBox& box, int value, double typed) {
    if (value != kLeftEdgeAngle && value != kRightEdgeAngle) return true;
    if (typed >= Module1::kMinEdgeAngle && typed <= Module1::kMaxEdgeAngle) return true;
    const ShaftModel& m = editor.Model();
    const int n = m.CurrentElement;
    const std::string stored = n >= 1 && n <= m.OuterCount ? CommonFunctions::FormatNumber(vbrt::CStr(m.Outer(n).at(value))) : "";
    const bool showing = editor.ShowingElement;
    editor.ShowingElement = true;
    Tools3::RefuseTypedNumber(box, "the box takes " + vbrt::CStr(Module1::kMinEdgeAngle) + " - " +
                                       vbrt::CStr(Module1::kMaxEdgeAngle) + " degrees",
                              stored);
    editor.ShowingElement = showing;
    return false;
}

void frmMain::InstallDimensionKeys() {
    // Diameter and length: the blank goes into the text ("1 1/2") and drops the list down when
    // released; the measuring command fills them, with the measuring key on.
    for (forms::ComboBox* box : {&Combo1, &Combo2}) {
        box->OnKeyPress = [box](int& key) {
            if (key != kSpace) Tools3::FilterFractionKey(*box, key);
        };
        box->OnKeyUp = [box](int& key, int&) {
            if (key == kSpace) CommonUI::ShowComboDropDown(box->hWnd());
        };
        box->OnGotFocus = [this, box] {
            MeasureTarget = box;
            SkipStep([&] { Toolbar.Buttons("measure").Enabled = true; });
        };
    }
    // Edge sizes and angles, the rotation angle: the blank drops the list down and is dropped.
    for (forms::ComboBox* box : {&Combo3, &Combo4, &Combo6, &Combo7, &Combo60}) {
        box->OnKeyDown = [box](int& key, int&) {
            if (key == kSpace) CommonUI::ShowComboDropDown(box->hWnd());
        };
        box->OnKeyPress = [box](int& key) {
            if (key == kSpace)
                key = 0;
            else
                Tools3::FilterFractionKey(*box, key);
        };
    }
    for (forms::ComboBox* box : {&Combo3, &Combo4}) box->OnGotFocus = [this, box] { MeasureTarget = box; };
    // Lists: the blank drops the list down; Enter moves on.
    for (forms::ComboBox* box : {&Combo28, &cboThreadChar}) {
        box->OnKeyDown = [box](int& key, int&) {
            if (key == kSpace) CommonUI::ShowComboDropDown(box->hWnd());
        };
        box->OnKeyPress = [](int& key) {
            if (key == kSpace)
                key = 0;
            else
                EnterMovesOn(key);
        };
    }
    // With the element list as its target the measuring command does nothing.
    Combo28.OnGotFocus = [this] { MeasureTarget = &Combo28; };

    // Diameter and length: a list choice is handled at once, a typed value on leaving; the
    // measuring key goes off after leaving. A person's choice (the box has the focus; a Click
    // raised by code is none) is handed to the combo timer, the diameter's as its decimal value.
    for (auto [box, input, value] : {std::tuple{&Combo1, Module1::kDiameterInput, kDiameter},
                                     std::tuple{&Combo2, Module1::kLengthInput, kLength}}) {
        box->OnClick = [this, box = box, input = input] {
            if (!editor_ || editor_->ShowingElement) return;
            const bool chosen = ActiveControl() == box;
            if (chosen && input == Module1::kDiameterInput) {
                SkipStep([&] { box->SetText(Tools0::ParseFraction(box->Text())); });
                WriteBackLater(*box, box->Text());
            }
            editor_->DimensionEdited(input);
            if (chosen && input == Module1::kLengthInput) WriteBackLater(*box, box->Text());
        };
        box->OnLostFocus = [this, box = box, input = input, value = value] {
            if (editor_ && !editor_->ShowingElement) {
                const std::optional<double> typed = TakeTypedNumber(*editor_, *box, value);
                if (typed && TakeElementSize(*editor_, *box, value, *typed)) editor_->DimensionEdited(input);
            }
            SkipStep([&] { Toolbar.Buttons("measure").Enabled = false; });
        };
    }
    // Edge sizes and angles: standard sizes, the edges checked, the element stored.
    for (auto [box, value] : {std::pair{&Combo3, kLeftEdgeSize}, std::pair{&Combo4, kRightEdgeSize},
                              std::pair{&Combo6, kLeftEdgeAngle}, std::pair{&Combo7, kRightEdgeAngle}}) {
        box->OnClick = [this, box = box] {
            if (!editor_ || editor_->ShowingElement) return;
            const bool chosen = ActiveControl() == box;
            editor_->EdgeEdited();
            if (chosen) WriteBackLater(*box, box->Text());
        };
        box->OnLostFocus = [this, box = box, value = value] {
            if (!editor_ || editor_->ShowingElement) return;
            const std::optional<double> typed = TakeTypedNumber(*editor_, *box, value);
            if (typed && TakeEdgeAngle(*editor_, *box, value, *typed)) editor_->EdgeEdited();
        };
    }
    // The feature's rotation angle is stored as it is.
    Combo60.OnClick = [this] {
        if (editor_) editor_->StoreElementFromControls();
    };
    Combo60.OnLostFocus = [this] {
        if (editor_ && !editor_->ShowingElement && TakeTypedNumber(*editor_, Combo60, kFeatureAngle))
            editor_->StoreElementFromControls();
    };
}
