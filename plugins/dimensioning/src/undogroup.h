// "_undo" "_be" when made, "_undo" "_e" when it goes, on every path. The command is one undo step
// anyway; the two nested commands remain for the runs, whose members the dimension adjuster
// takes up between them.
#pragma once

#include "cad/adscodes.h"
#include "cad/commands.h"

class CTQDimUndoGroup {
 public:
  CTQDimUndoGroup() { acedCommand(RTSTR, "_undo", RTSTR, "_be", RTNONE); }
  ~CTQDimUndoGroup() { acedCommand(RTSTR, "_undo", RTSTR, "_e", RTNONE); }
  CTQDimUndoGroup(const CTQDimUndoGroup&) = delete;
  CTQDimUndoGroup& operator=(const CTQDimUndoGroup&) = delete;
};
