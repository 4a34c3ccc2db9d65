// The rules in which the beam program's shell differs from the shaft program's: its decimal
// key filters judge "." against the text the typed character would leave, and its comma
// conversion removes a "." that ends the text. The program chooses once at start-up.
#pragma once

namespace ProgramRules {

enum class Rules { Shaft, Beam };

void SetRules(Rules rules);
Rules GetRules();
inline bool IsBeam() { return GetRules() == Rules::Beam; }

}  // namespace ProgramRules
