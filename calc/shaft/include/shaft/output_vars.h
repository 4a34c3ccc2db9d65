// The shaft's output variables (the names of its results and of its standard-size feature
// sizes, filed as the protocol's "OutputVars"), element IDs and the feature set offered.
#pragma once

#include <string>

#include "shaft/shaft_model.h"

namespace GlobalHridel {

// "SigmaMax,MaxDeflection,Twist,mass", the sizes of every standard-size element (key_i), then
// per support j YS_j, RS_j, PF0_j, PF1_j, PFr_j, PF2_j and per load k YF_k, RF_k.
std::string GetOutputVarList(const ShaftModel& model);

// With element IDs on, every outer element without an ID gets the next one after LastID.
void AssignMissingElementIDs(ShaftModel& model);

// False for the restricted feature sets (the setting Special 1, 2 or 4).
bool IsFullElementSet(int special);

}  // namespace GlobalHridel
