// Standard sizes of the features that the standard-part tables supply (ring groove, keyway,
// lock-nut thread, undercuts): the feature inputs filled from the row fitting the diameter, the
// key length chosen from the standard lengths, the edge beside an undercut kept at least the
// table's size; a stored element fitted to its feature; and undercut forms of another standard
// offered for conversion when a shaft is read.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "shaft/shaft_model.h"

class frmMain;

namespace Module1 {

// With the current element's standard-size flag on: the feature inputs of `featureType` (0: the
// current element's type) take the standard values for the diameter shown; the key length's
// list becomes the standard lengths of the row, and its text one of them unless it lies within
// them; an undercut's neighbouring edge (left or right by the feature side) becomes a chamfer
// of at least the table's edge size when the feature set has edges (`special`). Only the
// controls change; the caller stores the element.
void NormaliseFeatureSizes(frmMain& form, const ShaftModel& model, int special, int featureType);

// Whether the standard-part table of `featureType` has a row for the diameter shown (true for a
// type without standard sizes). False when the table cannot be read or the diameter lies beyond
// it: the feature inputs then keep what they showed before.
bool HasStandardRow(const frmMain& form, const ShaftModel& model, int featureType);

// A stored record fitted to its feature: a ring groove's element is as long as its groove
// parts and its groove no deeper than the diameter; a standard keyway whose key length lies
// outside the standard lengths of its row loses the standard-size flag.
void FitElementToFeature(ShaftElement& element, const std::string& unit);

// Asks whether to convert an undercut form of another standard; true for OK, false for Cancel,
// nothing when nobody answered.
using ConversionQuestion = std::function<std::optional<bool>(const std::string& question, bool beep)>;
// The feature type an element read under `standard` takes: the DIN forms A and B (11, 12)
// outside "DIN" and "ANS", and the form D (8) under "DIN", are offered as the corresponding
// form of the current standard (OK) or dropped to a plain element (Cancel); a question nobody
// answers keeps the type.
int WarnUndercutStandard(int featureType, const std::string& standard, const ConversionQuestion& ask);
// The question as a message box with OK and Cancel (a beep first when asked).
std::optional<bool> AskConversionInMessageBox(const std::string& question, bool beep);

}  // namespace Module1
