// The captions of the beam program's main window: every visible text is replaced at start-up
// by a numbered message of the program's (or the shared calculation) message file. Each
// assignment stands alone: a missing control is skipped and keeps its design-time text.
#pragma once

namespace forms {
class Form;
}

namespace BeamGlb {

// `recalculation`: the program runs for a recalculation (the Database button then takes over).
void SetCaptions(forms::Form& main, bool recalculation);

}  // namespace BeamGlb
