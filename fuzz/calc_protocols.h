// What the calculation programs' protocol harnesses share: the bound on stored counts a run can
// hold, and the program's own way of taking a run-time error of a load (the shell catches it).
#pragma once

#include <string>

#include "forms/error.h"
#include "shell/protocol.h"
#include "vbrt/error.h"
#include "vbrt/numtext.h"

namespace fuzzcalc {

// Support and load counts far beyond any table are refused by the loaders' own checks; in a
// fuzzing run they would only measure the machine's memory, so such protocols are left out.
inline bool CountsWithinReach(const std::string& protocol) {
  for (const char* key : {"#xavnSupports", "#xavnForces"}) {
    std::string value;
    Protocol::GetDataParam(protocol, key, value, "", "0");
    try {
      if (!(vbrt::Val(value) <= 1000)) return false;
    } catch (const vbrt::Error&) {
      return false;
    }
  }
  return true;
}

// Runs a load or a calculation step as the program does: a run-time error of the language
// runtime or the forms ends the step; anything else is a fault and ends the run.
template <class F>
bool RunStep(F step) {
  try {
    return step();
  } catch (const vbrt::Error&) {
  } catch (const forms::Error&) {
  }
  return false;
}

}  // namespace fuzzcalc
