// The behaviour of the numeric input fields and list controls of the calculation programs'
// forms: key filters of text and combo boxes, tidying a numeric combo box, selecting and filling
// list controls, editable state, keeping a form on the screen.
#pragma once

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

// Key filters of numeric text and combo boxes (KeyPress): keyAscii may be replaced, or set to 0
// (dropped, with a beep). Enter is dropped and moves the focus to the next control.
void FilterIntegerKey(forms::Control& control, int& keyAscii);
void FilterNumberKey(forms::Control& control, int& keyAscii);
void FilterSignedNumberKey(forms::Control& control, int& keyAscii);
void FilterFractionKey(forms::Control& control, int& keyAscii);
// A numeric combo box losing the focus: caret to 0; "" becomes "0"; ".5" becomes "0.5".
void NormalizeComboNumber(forms::ComboBox& combo);

}  // namespace Tools3
