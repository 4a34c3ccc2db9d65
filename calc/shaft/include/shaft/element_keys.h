// One shaft element in the calculation protocol: its keys (a base name and the element's suffix
// "_n", or none for the active element), written and read as data parameters with their units
// and number forms, and the name lists the whole-shaft save files in section "Dynamic".
#pragma once

#include <string>

#include "shaft/shaft_model.h"
#include "shell/refusal.h"

namespace GlobalHridel {

// The lists WriteElement hands back; each a text of keys joined by ",".
struct ElementLists {
    std::string driver;     // driver entries, each followed by ","
    std::string variables;  // the type's picture and the element's variables
    std::string pictures;   // picture, d, l
    std::string copy;       // the variable list as finally built
};

// "1.wmf" .. "17.wmf" for the feature types 1..17, empty for any other number.
std::string FeaturePictureName(int type);

// Writes the common keys and the keys of the element's feature type (length unit and element
// IDs as the model says). The model's element is not changed. The variable list and its copy
// keep what they held for a feature type outside 1..17.
bool WriteElement(const std::string& protocol, const std::string& suffix, const ShaftElement& element,
                  const ShaftModel& settings, ElementLists& lists);

// Reads an element back. A value changes only where a key gives it one; with `keep` a missing
// diameter or length keeps its value and the side keys of types 2, 3, 4, 13, 14 and 15 are not
// read. The feature type read decides which feature keys are read. With `fault` the reading is
// strict: the first text that is not a finite number is noted there and read as no value.
bool ReadElement(const std::string& protocol, const std::string& suffix, ShaftElement& element, bool keep,
                 const ShaftModel& settings, Common::LoadFault* fault = nullptr);

// The first key of the feature's sizes (InputRules::FeatureSizeValues, with the suffix) that the
// protocol does not hold; empty when all are stored.
std::string MissingFeatureKey(const std::string& protocol, const std::string& suffix, int type);

// Empties every key the writer can write for this suffix (element ID and side keys included).
void ClearElementKeys(const std::string& protocol, const std::string& suffix);

// After the host changed variables (a comma list, compared entry by entry without case): keeps
// the length of a ring groove (type 2) or lock-nut thread (type 4) element n consistent with
// its feature lengths.
void ReconcileElementLength(ShaftModel& model, int n, const std::string& changedVariables);

}  // namespace GlobalHridel
