// The keys and the focus of the element's dimension inputs: which keys each input takes (a
// blank separates the whole part of a fraction in the diameter and length, and drops the list
// down elsewhere; Enter moves on), which input the measuring command fills, and the measuring
// key on while the diameter or length has the focus.

#include "forms/runtime.h"
#include "shaft/frm_main.h"
#include "shell/input_controls.h"
#include "skip_step.h"

namespace {

constexpr int kEnter = 13;
constexpr int kSpace = 32;

// Enter moves the focus on as Tab does; the key itself goes nowhere.
void EnterMovesOn(int& key) {
    if (key != kEnter) return;
    key = 0;
    forms::SendKeys("{TAB}");
}

}  // namespace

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
}
