// The behaviour of the numeric input fields and list controls of the calculation programs'
// forms: key filters of text and combo boxes, tidying a numeric combo box, selecting and filling
// list controls, editable state, keeping a form on the screen.
#pragma once

#include <optional>
#include <string>

namespace forms {
class ComboBox;
class Control;
class Form;
}  // namespace forms

namespace StringsUtils {

// Selects the first list item equal to text (numeric: the first whose leading number equals
// text's); false, with the selection kept, when there is none.
bool SelectComboItem(forms::ComboBox& combo, const std::string& text, bool numeric);

}  // namespace StringsUtils

namespace CommonUI {

// Opens the drop-down list of the combo box with that window handle.
void ShowComboDropDown(long hWnd);
// Moves the form to (left, top) in twips, kept inside the screen where it fits.
void MoveFormOnScreen(forms::Form& form, int left, int top);
// Locked := not editable; back colour: window background when editable, else button face.
void SetControlEditable(forms::Control& control, bool editable);
// Replaces the entries of a combo or list box by the pieces of the comma list items, with the
// pieces of itemData (read as numbers) as their data; nothing happens for an empty items.
void FillComboFromList(forms::Control& control, const std::string& items, const std::string& itemData);

}  // namespace CommonUI

namespace Tools3 {

// Key filters of numeric text and combo boxes (KeyPress): keyAscii passes as typed or is set to 0
// (dropped, with a beep): digits; "." "," "e" "E" and a sign after an exponent's "e" but in the
// integer filter; "-" at the start in the signed filter; "/" and a blank in the fraction filter.
// Enter is dropped and moves the focus to the next control.
void FilterIntegerKey(forms::Control& control, int& keyAscii);
void FilterNumberKey(forms::Control& control, int& keyAscii);
void FilterSignedNumberKey(forms::Control& control, int& keyAscii);
void FilterFractionKey(forms::Control& control, int& keyAscii);
// The number typed into a text or combo box, read as a protocol's number is
// (ExactNumbers::FiniteNumber) once the blanks and apostrophes that group digits by three are
// dropped ("200 000", "200'000"; not "1 2"); an empty box reads 0. A text the reader refuses
// ("1,000", "1.000,5", "1e") is said in a warning naming the box's caption, the text and the
// reason; the box then shows `shownAgain` (the value it had) and takes the focus back: false,
// value unchanged.
bool ReadTypedNumber(forms::Control& box, double& value, const std::string& shownAgain);
// The number ReadTypedNumber reads from a box's text, without a word: 0 for an empty text,
// nothing for a text it refuses.
std::optional<double> TypedNumber(const std::string& text);
// A number the box's rules refuse (outside its limits, products beyond the number range): said
// in ReadTypedNumber's warning with that reason ("the box takes 0 - 1000 mm"); the box then shows
// `shownAgain` and takes the focus back.
void RefuseTypedNumber(forms::Control& box, const std::string& reason, const std::string& shownAgain);
// Notes the text a number box holds as it gets the focus (its GotFocus), for ReadEnteredNumber.
void NoteEnteredText(const forms::Control& box);
// The text NoteEnteredText noted for the box ("" when it never had the focus).
std::string EnteredText(const forms::Control& box);
// ReadTypedNumber that shows again the text the box got the focus with ("" when it never had it).
bool ReadEnteredNumber(forms::Control& box, double& value);
// The caption of the label left of the box on its line (without "&" and a closing ":"); the
// box's name when there is none.
std::string BoxCaption(const forms::Control& box);
// A numeric combo box losing the focus: caret to 0; "" becomes "0"; ".5" becomes "0.5".
void NormalizeComboNumber(forms::ComboBox& combo);

}  // namespace Tools3
