// The result summary of the main window's Result tab: the reactions at every support, the
// deflections and rotations at every support and load, and five characteristic results, in
// fixed-width columns for a fixed-pitch text box.
#pragma once

#include <string>

#include "beam/beam_model.h"

namespace Vypocet {

// Program messages of the summary that the text report does not use.
constexpr int kMsgSupportValuesInch = 244;
constexpr int kMsgLargestDeflection = 287;

// The summary of the last calculation; lines end with CR LF except the last. The deflection line
// shows the beam's largest deflection (both planes), whatever graph plane was chosen. Values at a
// support or load are those of the result sample nearest to it.
std::string BuildResultSummary(const BeamModel& model);

}  // namespace Vypocet
