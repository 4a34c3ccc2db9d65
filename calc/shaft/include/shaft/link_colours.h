// The link state of the input values on the main window's controls: each control shows, by its
// colours, whether the calculation variable of its value is linked, changed or bad, and is made
// editable. A variable is named by its protocol key in lower case with the element's number
// (d_3, rr_n_12), the support's or load's number as stored (pxrel_0), or alone (e, ro).
#pragma once

#include <string>

#include "shaft/shaft_model.h"

namespace forms {
class Form;
}

namespace Module1 {

// The current element's seven dimension controls, then the parameter inputs of its feature.
void ShowElementLinkColours(forms::Form& mainWindow, const ShaftModel& model);
void ShowLoadLinkColours(forms::Form& mainWindow, const ShaftModel& model);
void ShowSupportLinkColours(forms::Form& mainWindow, const ShaftModel& model);
void ShowMaterialLinkColours(forms::Form& mainWindow);

}  // namespace Module1
