// A whole calculation run inside the shell: the calculation with its messages, then the
// reduced-stress and torsion graphs that give SigmaMax and the twist, and the outcome in the
// message log. A failure sets bit 8 of the calculation state in automatic mode.
#pragma once

#include "shaft/calculation.h"
#include "shaft/graphs.h"

namespace Vypocet {

// The calculation state bit of a failed run in automatic mode (saved as "Ready").
constexpr int kCalcStateFailed = 8;

// `requested`: the user asked for this run (a report), so a refusal is said again even when it
// was shown before for the same input.
bool RunCalculation(ShaftModel& model, ShaftResults& results, ShaftGraphs& graphs, bool requested = false);

}  // namespace Vypocet
