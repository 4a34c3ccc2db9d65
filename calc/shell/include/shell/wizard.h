// Wizard: the wizard level of the calculation (0 Designer, 1 Engineer, 2 Advanced), shared by
// the loading and saving of a calculation, the hand-back and the program's wizard form.
#pragma once

#include <cstdint>

namespace Wizard {

// The current level (0 until set).
int32_t GetWizardMode();
// Changes the level: 0 unchanged (same level, or the program refused), 1 changed, 2 the user
// declined the question about the calculation's links (asked once per run, only with ask).
// Below level 2 the assistant's character is unloaded.
int16_t SetWizardMode(int32_t level, bool ask);

// Back to level 0 and not asked (tests).
void ResetWizardMode();

}  // namespace Wizard
