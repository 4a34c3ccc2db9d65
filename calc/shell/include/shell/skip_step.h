// One step of an operation whose failing steps are skipped (a control that does not exist, an
// index outside its table): the error ends that step only, and the next one runs.
#pragma once

#include <exception>

template <class F>
void SkipStep(F f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}
