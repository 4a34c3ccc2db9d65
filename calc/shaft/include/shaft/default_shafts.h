// The default shaft the editor starts from when it has no outer element: the default file of
// the unit in the program folder ("Rotacalcmm.def", or "Rotacalcin.def" for "in"), a whole
// protocol with a shaft, or else the built-in set chosen by the unit and the feature set.
#pragma once

#include "shaft/calculation.h"
#include "shaft/shaft_model.h"

namespace Module1 {

// Replaces the outer elements by the built-in set of the model's unit and the feature set
// `special` (1 or 3: the small set; 2: the small set without key seats and thread; any other:
// the full set). The current element and the bores stay.
void BuildDefaultShaft(ShaftModel& model, int special);

// Replaces the outer elements by the default shaft (the default file's shaft, else the built-in
// set) and makes the first element current; when there is no bore, one stretch without bore
// (diameter 0) runs along the whole shaft. The protocol the file is read through is erased.
void LoadDefaultShaft(ShaftModel& model, int special, CalcMessages& messages);

}  // namespace Module1
