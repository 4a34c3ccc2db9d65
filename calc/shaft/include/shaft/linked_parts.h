// A part pasted from the parts program: the parts program copies its clipboard item into the
// shaft's protocol (a link text under [Return] and the part as the bare element keys), then
// the part becomes a change of the current element (geometry mode), of the current support (a
// bearing) or of the current load (the forces of a gear, belt or chain drive, calculation mode).
#pragma once

#include <string>

#include "shaft/shaft_model.h"

// Questions of a pasted bearing nut (257) or washer (258): add its length to the thread length?
constexpr int kMsgAddNutLength = 257;
constexpr int kMsgAddWasherLength = 258;

namespace GlobalHridel {

// The bearing standard number of a part's data file text: the five characters that begin three
// places after the first "|" (at the third character without one), their leading number cut to
// its whole part (0 when there is none).
int BearingStandardNumber(const std::string& dataFile);
// TypID of a bearing standard number (1 for any number the table does not name).
int BearingKind(int standardNumber);

// The kinds of calculation whose forces a paste or a returned part brings: gears ("TALOV1".."3"),
// belt drives ("BOLIX1", "BOLIX2") and the chain drive ("FANDU").
bool IsDriveCalculation(const std::string& object);
// A bearing (its outer diameter "DD", width "B", or "CC" for kind 7, and the kind by the clipboard
// side file's data file) for the current support; a beep and no change when it is not larger
// than the shaft it sits on. The current support must exist and stand on an element.
void TakeBearing(const std::string& protocol, ShaftModel& model);
// Rounded to whole millimetres (in either unit system), then in inches to the dimension step.
double RoundToWholeMillimetre(const ShaftModel& model, double x);

// Builds the pasted part into the model and empties the bare element keys. False, with nothing
// changed, when the current element, support or load the paste needs does not exist or the
// support names no element of the shaft.
bool LoadLinkedParts(const std::string& protocol, ShaftModel& model);

}  // namespace GlobalHridel

namespace PFunctions {

// The main window's Paste: the parts program (running, else started) copies its clipboard item
// into the shaft's protocol; a link text then builds it into the model. A parts program that
// cannot be reached or a failure on the way shows "ERROR in Paste Object".
void PasteFromClipboard(const std::string& caption, const std::string& programKey, ShaftModel& model);

}  // namespace PFunctions
