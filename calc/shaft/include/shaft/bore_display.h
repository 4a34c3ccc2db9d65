// The current bore in the controls of the bore editing, and the input lock of a shaft taken
// from the stored shafts.
#pragma once

#include "shaft/shaft_model.h"

namespace forms {
class Form;
}

namespace Module1 {

// The number of the stretch without bore (diameter 0) that separates the bores made from the
// left end from those made from the right end; InnerCount + 1 when there is none.
int MiddleHole(const ShaftModel& model);

// Selects the current bore in the bore list (which leaves out the stretch without bore at
// `middle`) and shows its diameter and length. The caller keeps the stores off meanwhile.
void ShowCurrentInnerElement(forms::Form& mainWindow, const ShaftModel& model, int middle);

// Makes every combo box and text box of the window read-only except the element list, so that a
// taken shaft can be looked at element by element but not changed.
void LockInputControls(forms::Form& mainWindow);

}  // namespace Module1
