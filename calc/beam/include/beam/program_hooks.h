// What the beam program adds to the calculation shell's start-up and host messages: its start-up
// log, the view filter of the wizard's view list, and the cross-section measured in the CAD host.
#pragma once

#include <cstddef>
#include <string>

#include "beam/beam_model.h"

class BeamMessages;

namespace Loader {

// The start-up log: "Beam.log" in the user's temporary folder (the program folder may not be
// writable).
std::string LogPath();
// The log keeps its last lines up to this size.
constexpr size_t kLogLimit = 64 * 1024;
// Appends "<date and time>: text" and a line end, the oldest lines dropped beyond kLogLimit. A
// file that cannot be written is reported in a message box, except in quiet mode, where nothing
// may wait for a user; start-up goes on.
void WriteLog(const std::string& text);

}  // namespace Loader

namespace PFunctions {

// True for "MODEL_" views of another own shape than currentShape (case-sensitive).
bool IsOtherModelView(const std::string& viewKey, int currentShape);

// Message 113: the measured cross-section was not usable.
constexpr int kMsgMeasureFailed = 113;

// The host's answer to a cross-section measurement: [PylarnCallParam] S, WoX, WoY, Jx and Jy,
// each > 0, become the current element's section with Jk = min(S⁴/(40·Ip), 4·Jx·Jy/Ip),
// Ip = Jx + Jy, and Beta 1.2; element 1 becomes current. Its torsion modulus stays 0: the outline says nothing about wall
// thicknesses, so the calculation reports the torsion stress as unavailable. Otherwise message
// 113 and the model stays as it was. True when the section was taken.
bool ApplyMeasuredSection(const std::string& answerProtocol, BeamModel& model, BeamMessages& messages);

}  // namespace PFunctions
