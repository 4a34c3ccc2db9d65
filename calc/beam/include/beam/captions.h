// The captions of the beam program's main window: every visible text is replaced at start-up
// by a numbered message of the program's (or the shared calculation) message file. Each
// assignment stands alone: a missing control is skipped and keeps its design-time text.
#pragma once

#include <string>

namespace forms {
class Form;
}

namespace BeamGlb {

// `recalculation`: the program runs for a recalculation (the Database button then takes over).
void SetCaptions(forms::Form& main, bool recalculation);

// The unit labels lblUnit(0..18) of the unit system ("in", anything else metric).
void ShowUnitLabels(forms::Form& main, const std::string& unit);

}  // namespace BeamGlb
