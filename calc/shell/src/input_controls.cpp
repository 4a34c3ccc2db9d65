// The forms side of the shell's utilities: key filters of numeric fields, tidying numeric combo
// boxes, selecting and filling list controls, editable state, keeping a form on the screen.

#include "shell/input_controls.h"

#include <exception>

#include "forms/app.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/error.h"
#include "forms/form.h"
#include "forms/runtime.h"
#include "shell/program_rules.h"
#include "shell/strings_utils.h"
#include "vbrt/numbers.h"
#include "vbrt/numtext.h"
#include "vbrt/strings.h"

namespace {

// The text and selection of a text box or combo box.
struct EditState {
    std::string text;
    long selStart = 0, selLength = 0;
};

EditState EditOf(forms::Control& control) {
    if (auto* t = dynamic_cast<forms::TextBox*>(&control)) return {t->Text(), t->SelStart(), t->SelLength()};
    if (auto* c = dynamic_cast<forms::ComboBox*>(&control)) return {c->Text(), c->SelStart(), c->SelLength()};
    return {};
}

enum class NumberFilter { Integer, Number, Signed, Fraction };

// Whether a typed "." may join the field's text.
bool DotAllowed(const EditState& e, NumberFilter kind) {
    if (ProgramRules::IsBeam()) {
        // The text that remains when the selection is replaced by the typed character.
        std::string rest = vbrt::Left(e.text, e.selStart) + vbrt::Mid(e.text, e.selStart + e.selLength + 1);
        return rest.find('.') == std::string::npos;
    }
    bool noDot = e.text.find('.') == std::string::npos;
    if (kind == NumberFilter::Number) return noDot;
    bool allSelected = e.selStart == 0 && e.selLength == vbrt::Len(e.text);
    return noDot || allSelected;
}

void FilterKey(forms::Control& control, int& keyAscii, NumberFilter kind) {
    if (keyAscii == 13) {
        keyAscii = 0;
        control.Parent().SendKeys("{TAB}");  // on to the next control
        return;
    }
    if (keyAscii < 32) return;
    if (keyAscii == ',' && kind != NumberFilter::Integer) keyAscii = '.';
    bool pass = false;
    if (keyAscii >= '0' && keyAscii <= '9') {
        pass = true;
    } else if (keyAscii == '.') {
        pass = kind != NumberFilter::Integer && DotAllowed(EditOf(control), kind);
    } else if (keyAscii == '-') {
        EditState e = EditOf(control);
        pass = kind == NumberFilter::Signed && e.selStart == 0 && (e.text.empty() || e.text[0] != '-');
    } else if (keyAscii == '/' || keyAscii == ' ') {
        pass = kind == NumberFilter::Fraction;
    }
    if (!pass) {
        keyAscii = 0;
        forms::Beep();
    }
}

// Trimmed pieces of a comma list (a trailing comma adds no piece).
TextArray CommaPieces(const std::string& text) {
    TextArray pieces;
    StringsUtils::SplitToArray(text, ",", pieces);
    return pieces;
}

}  // namespace

namespace StringsUtils {

bool SelectComboItem(forms::ComboBox& combo, const std::string& text, bool numeric) {
    double wanted = numeric ? vbrt::Val(text) : 0;
    for (int i = 0; i < combo.ListCount(); ++i) {
        std::string item = combo.List(i);
        if (numeric ? vbrt::Val(item) == wanted : item == text) {
            combo.SetListIndex(i);
            return true;
        }
    }
    return false;
}

}  // namespace StringsUtils

namespace CommonUI {

void ShowComboDropDown(long hWnd) {
    if (!forms::Runtime::HasCurrent()) return;
    if (auto* combo = dynamic_cast<forms::ComboBox*>(forms::Runtime::Current().ControlOfHandle(hWnd)))
        combo->UserDropDown();
}

void MoveFormOnScreen(forms::Form& form, int left, int top) {
    // x and y alike: 0 when negative, else the place, moved back so that the form ends at the
    // screen's edge when it would stand out (a form larger than the screen gets a negative place).
    auto place = [](double wanted, double size, double screen) {
        if (wanted < 0) return 0.0;
        return wanted + size > screen ? screen - size : wanted;
    };
    double x = place(left, form.Width(), forms::Screen().Width());
    double y = place(top, form.Height(), forms::Screen().Height());
    form.Move(x, y);
}

void SetControlEditable(forms::Control& control, bool editable) {
    if (auto* t = dynamic_cast<forms::TextBox*>(&control)) t->SetLocked(!editable);
    if (auto* c = dynamic_cast<forms::ComboBox*>(&control)) c->SetLocked(!editable);
    control.SetBackColor(editable ? forms::vbWindowBackground : forms::vbButtonFace);
}

void FillComboFromList(forms::Control& control, const std::string& items, const std::string& itemData) {
    if (vbrt::Trim(items).empty()) return;
    TextArray pieces = CommaPieces(items);
    auto* combo = dynamic_cast<forms::ComboBox*>(&control);
    auto* list = dynamic_cast<forms::ListBox*>(&control);
    if (!combo && !list) return;
    if (combo) combo->Clear();
    if (list) list->Clear();
    for (long i = 1; i <= pieces.UBound(); ++i) {
        if (combo) combo->AddItem(pieces(i));
        if (list) list->AddItem(pieces(i));
    }
    if (vbrt::Trim(itemData).empty()) return;
    TextArray data = CommaPieces(itemData);
    for (long i = 1; i <= data.UBound() && i <= pieces.UBound(); ++i) {
        long value = 0;
        try {
            value = vbrt::CLng(vbrt::Val(data(i)));
        } catch (const std::exception&) {
        }
        if (combo) combo->SetItemData(static_cast<int>(i - 1), value);
        if (list) list->SetItemData(static_cast<int>(i - 1), value);
    }
}

}  // namespace CommonUI

namespace Tools3 {

void FilterIntegerKey(forms::Control& control, int& keyAscii) { FilterKey(control, keyAscii, NumberFilter::Integer); }
void FilterNumberKey(forms::Control& control, int& keyAscii) { FilterKey(control, keyAscii, NumberFilter::Number); }
void FilterSignedNumberKey(forms::Control& control, int& keyAscii) {
    FilterKey(control, keyAscii, NumberFilter::Signed);
}
void FilterFractionKey(forms::Control& control, int& keyAscii) {
    FilterKey(control, keyAscii, NumberFilter::Fraction);
}

void NormalizeComboNumber(forms::ComboBox& combo) {
    combo.SetSelStart(0);
    if (combo.Text().empty())
        combo.SetText("0");
    else if (combo.Text()[0] == '.')
        combo.SetText("0" + combo.Text());
}

}  // namespace Tools3
