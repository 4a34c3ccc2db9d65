// One host undo step around a command's own edits: "_undo" "_be" when made, "_undo" "_e" when
// it goes, on every path.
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
