// After the element's diameter or length changes, every parameter of the current feature is
// checked again (in an order per feature type), the remaining lengths of the ring groove and the
// lock-nut thread and the prism's face width first recomputed from the new sizes.
#pragma once

#include "shaft/feature_validation.h"
#include "shaft/shaft_model.h"

namespace Module1 {

// `input` is the input that changed; only kDiameterInput and kLengthInput are handled (its text
// formatted and kept at least the smallest dimension of the unit). While the main window is
// being set up (`settingUp`), the remaining lengths keep their loaded values.
void RevalidateFeatureDimensions(ElementInputs& inputs, const ShaftModel& model, int input, bool settingUp);

}  // namespace Module1
