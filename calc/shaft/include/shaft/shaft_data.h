// Shaft-level rules of the stored shaft: lengths between unit systems, the check of a loaded
// element, and the undercut allowances that the protocol keeps folded into the neighbouring
// elements' diameters and lengths (folded by the writer, taken out by the reader).
#pragma once

#include <string>

#include "shaft/calculation.h"
#include "shaft/shaft_model.h"

// Program message of an element whose feature type the feature set does not offer.
constexpr int kMsgUnsupportedFeature = 225;

namespace GlobalHridel {

// value x 25.4 from "in" to "mm", / 25.4 from "mm" to "in", unchanged for any other pair (the
// unit texts compared exactly).
double ConvertUnit(double value, const std::string& target, const std::string& source);

// Element i as loaded: a feature type the feature set (the setting Special) does not offer is
// reported (message 225) and becomes plain; edge angles above 89 or below 5 degrees become 45.
void CheckLoadedElement(ShaftModel& model, int i, int special, CalcMessages& messages);

// The protocol's diameters and lengths carry the allowances of undercuts (types 6..12, their
// value 18): an undercut of type 6, 9 or 12 lends its allowance to the neighbour on its side
// (value 9: 0 left, 1 right) and every undercut's diameter is 2 allowances larger.
// FoldAllowances gives the element as stored, TakeOutAllowances the element as the model holds it.
ShaftElement FoldAllowances(const ShaftModel& model, int i);
void TakeOutAllowances(ShaftModel& model);

}  // namespace GlobalHridel
