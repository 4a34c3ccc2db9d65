// Guarded: runs a step of the assistant that talks to the character's control; an error of the
// control (or of a form it touches) ends only that step. The first such error of a run is told
// in the message log and recorded; later ones are ignored, so that a failing character (or its
// 100 ms timer) never ends the program.
#pragma once

#include <functional>

void Guarded(const std::function<void()>& step);
// Forgets that an error was told (a new run, tests).
void ResetGuard();
