// A part the CAD host returns in a protocol that holds no shaft (a bearing, retaining ring, key,
// bearing nut or washer, shaft piece, or the forces of a drive calculation): fitted into the
// current element in the edit mode, into the current support or load in the calculation mode.
#pragma once

#include <string>

#include "shaft/shaft_model.h"

namespace GlobalHridel {

// The part as read from the bare element keys (a zero record read without keep), the link text
// of [Return] USEDLINKAGE and its group pair (the text before its second "~"). False when the
// model has no element to fit it into (the caller loads the default shaft) or the current
// support or load it needs does not exist; nothing is changed then.
bool FitReturnedPart(const std::string& protocol, ShaftModel& model, ShaftElement part, const std::string& linkage,
                     const std::string& pair);

}  // namespace GlobalHridel
