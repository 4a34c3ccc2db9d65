// The whole shaft in its calculation protocol: the writer files elements (with the undercut
// allowances folded in), bores, material and settings, supports, loads, results, the output
// variables and the name lists of section "Dynamic"; the reader takes the same keys back into
// the model. A shaft saved and loaded again is the same shaft.
#pragma once

#include <string>

#include "shaft/calculation.h"
#include "shaft/graphs.h"
#include "shell/refusal.h"

// Program message of a stored shaft with more elements than the model holds.
constexpr int kMsgTooManyElements = 907;
// A protocol the strict load refuses; followed by the section, key and value.
constexpr int kMsgRefusedLoad = 912;
// Supports and loads a stored shaft may hold: the calculation of the largest stays well within
// a second.
constexpr int kMaxSupports = 100;
constexpr int kMaxLoads = 1000;
// The question on loading a protocol of the other unit system: 254, the protocol's unit, 255.
constexpr int kMsgOtherUnits = 254;
constexpr int kMsgKeepUnits = 255;

namespace GlobalHridel {

// Writes the shaft with the results of its last calculation (zeros where there are none) and
// the calculation state as "Ready".
void SaveShaftToProtocol(const std::string& protocol, const ShaftModel& model, const ShaftResults& results,
                         const ShaftGraphs& graphs, int calcState);

// Reads the shaft; false when the protocol holds no shaft ("#xavCount" missing or 0): such a
// protocol holds one part returned by the CAD host, which is fitted into the current element,
// support or load (nothing when there is no shaft yet: the caller loads the default shaft); a
// protocol that holds no part either (no part type, no linkage) changes nothing. Supports,
// loads, material and settings are read whenever stored. A protocol in the other unit system
// asks whether to keep the program's units (the model's Unit; none when empty): Yes converts
// the loaded shaft into them, No (and every quiet or automatic run) takes the protocol's.
// `special` is the program's feature set.
// The load is strict: every number read must be a finite number in its range and every count
// one the tables hold (elements 1..25, each with its size; bores "00" or 0..6; supports and
// loads up to kMaxSupports and kMaxLoads; ndx as the calculation takes it). Otherwise the load
// is refused with message 912 naming the section, key and value, false is returned with the
// fault in `refused`, and neither the model nor the protocol changes.
bool LoadShaftFromProtocol(const std::string& protocol, ShaftModel& model, int special, CalcMessages& messages,
                           Common::LoadFault* refused = nullptr);

// The default shaft file's reduced read: elements (allowances taken out, no changed variables),
// material name and constants, settings, supports and loads; false when it holds no element.
// The protocol is opened and closed here.
bool ReadShaftData(const std::string& protocol, ShaftModel& model, int special, CalcMessages& messages);

}  // namespace GlobalHridel
