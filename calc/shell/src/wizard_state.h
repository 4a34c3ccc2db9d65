// The wizard frame's state kept by its parts (level, frame, views), forgotten together, and the
// way its steps that may fail are skipped.
#pragma once

#include <exception>

namespace Wizard::detail {

// Runs a step; an error ends the step and the caller goes on.
template <class F>
void SkipOnError(F step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

void ResetFrame();
// The program's own wizard settings are stored once per run.
bool ProgramSettingsSaved();
void MarkProgramSettingsSaved();
void ResetViews();

}  // namespace Wizard::detail
