// The runtime's windows that are not forms or controls, and the window procedures of all of them
// (internal to the forms runtime).
#pragma once

#include <map>
#include <vector>

#include "forms/tooltip.h"
#include "forms/winproc.h"

namespace forms {

struct WindowTable {
  std::vector<WindowProc> procs;       // procedure n is procs[n - 1]; 1 is the runtime's own
  std::map<long, long> procOfWindow;   // only windows given another procedure
  // The mouse press that a WM_RBUTTONDOWN stands for, handed to the runtime's own procedure.
  double pressX = 0, pressY = 0;
  int pressShift = 0;
  std::map<long, TooltipState> tooltips;
};

}  // namespace forms
