// FontSetting: the fonts the user chose for the calculation programs (common settings Font\...):
// a main font for every form and control, a Greek font for controls tagged "Greek", a fixed font
// for text reports. Forms designed for the standard 8.25-point font are given the fonts and
// scaled by a factor from the main size when they load; with the standard configuration (and
// the language EN) they stay exactly as designed. Read once per run.
#pragma once

#include "forms/font.h"

namespace forms {
class Form;
class Control;
}  // namespace forms

namespace FontSetting {

// Reads the settings into the three fonts and sets the factor and whether forms need adjusting.
// With standardSize the main size is 8.25 and Font\Size is not read.
void InitFonts(bool standardSize);
// Gives every control of the form (menus aside) its font by Tag ("Greek", "!" keeps its own,
// anything else the main font), scales positions and sizes by the factor, then the form's font
// and size. Nothing when forms need no adjusting. Initialises the fonts first when needed.
void ApplyFonts(forms::Form& form, bool standardSize);
// Gives one control the fixed font.
void ApplyFixedFont(forms::Control& control);
// The resizing factor (the fonts are initialised first when it is still 0).
double GetFontScale();

// The fonts and state read (tests).
const forms::Font& MainFont();
const forms::Font& GreekFont();
const forms::Font& FixedFont();
bool FormsNeedAdjusting();
// Forgets the fonts, as a new run of the program would.
void ResetFonts();

}  // namespace FontSetting
