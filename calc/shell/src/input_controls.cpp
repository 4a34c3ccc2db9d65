// The forms side of the shell's utilities: key filters of numeric fields, tidying numeric combo
// boxes, selecting and filling list controls, editable state, keeping a form on the screen.

#include "shell/input_controls.h"

#include <cctype>
#include <exception>
#include <map>
#include <optional>

#include "forms/app.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/error.h"
#include "forms/form.h"
#include "forms/runtime.h"
#include "shell/assistant_seam.h"
#include "shell/common.h"
#include "shell/exact_numbers.h"
#include "shell/multimsg.h"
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

// The character before the caret is an exponent's "e": a sign may follow it ("1e-4", "2E+5").
bool AfterExponent(const EditState& e) {
    const std::string before = vbrt::Right(vbrt::Left(e.text, e.selStart), 1);
    return before == "e" || before == "E";
}

// A key the filter refused, with the box as the key found it: the keys that follow at that place
// are judged on the text as typed, the refused key in it, so that digits typed after a refused
// key are never glued to the ones before ("210000 N/mm2" never becomes 2100002).
struct RefusedKeys {
    const forms::Control* control = nullptr;
    std::string text;
    long caret = 0;
};
RefusedKeys gRefused;

// The keys of a number pass as typed, separators, blanks that group digits, and exponents too
// ("1,000", "200 000", "1e4"), in a whole-number box the decimal point too: the box's number is
// read whole when the box is left (ReadTypedNumber), which refuses a text that is no number of
// the box's kind, so that a key dropped or changed here never makes the box hold another number
// than the one typed.
void FilterKey(forms::Control& control, int& keyAscii, NumberFilter kind) {
    if (keyAscii == 13) {
        keyAscii = 0;
        control.Parent().SendKeys("{TAB}");  // on to the next control
        return;
    }
    if (keyAscii < 32) {
        gRefused = {};
        return;
    }
    const EditState e = EditOf(control);
    const bool afterRefused = gRefused.control == &control && gRefused.text == e.text &&
                              gRefused.caret == e.selStart && e.selLength == 0;
    const bool decimal = kind != NumberFilter::Integer;
    bool pass = false;
    if (afterRefused) {
        pass = false;
    } else if (keyAscii >= '0' && keyAscii <= '9') {
        pass = true;
    } else if (keyAscii == '.' || keyAscii == ',') {
        pass = true;
    } else if (keyAscii == 'e' || keyAscii == 'E') {
        pass = decimal;
    } else if (keyAscii == '-' || keyAscii == '+') {
        // Judged on the text the key makes, with the selection it replaces.
        const std::string after = vbrt::Mid(e.text, e.selStart + e.selLength + 1);
        const bool leading = e.selStart == 0 && vbrt::Left(after, 1) != "-" && vbrt::Left(after, 1) != "+";
        pass = (decimal && AfterExponent(e)) || (keyAscii == '+' && leading) ||
               (keyAscii == '-' && kind == NumberFilter::Signed && leading);
    } else if (keyAscii == ' ' || keyAscii == '\'') {
        // A blank or apostrophe after a digit may group digits by three; the fraction's blank.
        const std::string before = vbrt::Right(vbrt::Left(e.text, e.selStart), 1);
        pass = (keyAscii == ' ' && kind == NumberFilter::Fraction) ||
               (!before.empty() && std::isdigit(static_cast<unsigned char>(before[0])));
    } else if (keyAscii == '/') {
        pass = kind == NumberFilter::Fraction;
    }
    if (pass) {
        gRefused = {};
        return;
    }
    keyAscii = 0;
    gRefused = {&control, e.text, e.selStart};
    forms::Beep();
}

// The caption of the label on the box's line, left of it in the same container; "" for none.
std::string LabelOnTheLine(const forms::Control& box) {
    const double middle = box.Top() + box.Height() / 2;
    const forms::Control* best = nullptr;
    for (const forms::Control* c : box.Parent().Controls()) {
        if (c->Kind() != forms::ControlKind::Label || c->Container() != box.Container()) continue;
        if (c->Top() > middle || c->Top() + c->Height() < middle || c->Left() >= box.Left()) continue;
        if (!best || c->Left() > best->Left()) best = c;
    }
    if (!best) return {};
    std::string caption = vbrt::Trim(Tools3::StripAmpersand(best->GetProperty("Caption")));
    while (!caption.empty() && (caption.back() == ':' || caption.back() == ' ')) caption.pop_back();
    return caption;
}

// The box's text is not taken for `reason`: said naming the box; the box shows its value again,
// which no reader of its text can then take for another number, and takes the focus back for the
// number to be typed anew.
void RefuseText(forms::Control& box, const std::string& reason, const std::string& shownAgain) {
    const std::string text =
        StringsUtils::FillPlaces(MultiMsg::GetCalcMessage(230), {Tools3::BoxCaption(box), box.GetProperty("Text"), reason});
    forms::MsgBox(text, forms::vbExclamation);
    // The message log keeps it beside the calculation's messages, for the box it names.
    AssistantSeam& log = Common::Assistant();
    log.AddNewMessage(text, log.CriticalMessageColor(), "", "", box.Name(), false);
    box.SetProperty("Text", shownAgain);
    if (box.CanFocusNow()) box.SetFocus();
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

std::string BoxCaption(const forms::Control& box) {
    const std::string label = LabelOnTheLine(box);
    if (!label.empty()) return label;
    return box.Index() < 0 ? box.Name() : box.Name() + "(" + std::to_string(box.Index()) + ")";
}

namespace {
// The text with the blanks and apostrophes that group digits by three dropped, trimmed.
std::string UngroupedNumber(const std::string& text) {
    std::string number = vbrt::Trim(text);
    // A blank or apostrophe between a digit and a group of three digits groups them: dropped.
    auto digit = [&](size_t i) { return i < number.size() && std::isdigit(static_cast<unsigned char>(number[i])); };
    for (size_t i = 1; i < number.size(); ++i)
        if ((number[i] == ' ' || number[i] == '\'') && digit(i - 1) && digit(i + 1) && digit(i + 2) && digit(i + 3) &&
            !digit(i + 4))
            number.erase(i, 1);
    return number;
}
}  // namespace

std::optional<double> TypedNumber(const std::string& text) {
    const std::string number = UngroupedNumber(text);
    if (number.empty()) return 0.0;
    return ExactNumbers::FiniteNumber(number);
}

bool ReadTypedNumber(forms::Control& box, double& value, const std::string& shownAgain) {
    const std::string text = box.GetProperty("Text");
    if (std::optional<double> v = TypedNumber(text)) {
        value = *v;
        return true;
    }
    RefuseText(box, ExactNumbers::RefusalReason(UngroupedNumber(text)), shownAgain);
    return false;
}

void RefuseTypedNumber(forms::Control& box, const std::string& reason, const std::string& shownAgain) {
    RefuseText(box, reason, shownAgain);
}

namespace {
std::map<const forms::Control*, std::string>& EnteredTexts() {
    static std::map<const forms::Control*, std::string> texts;
    return texts;
}
}  // namespace

void NoteEnteredText(const forms::Control& box) {
    EnteredTexts()[&box] = box.GetProperty("Text");
    gRefused = {};  // the box entered anew: its keys are judged afresh
}

std::string EnteredText(const forms::Control& box) {
    auto entered = EnteredTexts().find(&box);
    return entered == EnteredTexts().end() ? std::string() : entered->second;
}

bool ReadEnteredNumber(forms::Control& box, double& value) { return ReadTypedNumber(box, value, EnteredText(box)); }

void NormalizeComboNumber(forms::ComboBox& combo) {
    combo.SetSelStart(0);
    if (combo.Text().empty())
        combo.SetText("0");
    else if (combo.Text()[0] == '.')
        combo.SetText("0" + combo.Text());
}

}  // namespace Tools3
