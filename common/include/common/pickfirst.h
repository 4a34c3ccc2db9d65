// The pick-first selection a command starts with (the objects selected at the Command prompt, or
// the object right-clicked for a context menu). As the host's own commands take it, the
// command's first selection or single pick takes it, once, and clears it.
#pragma once

#include "cad/adscodes.h"
#include "cad/resbuf.h"

// The pick-first objects the filter passes, as a new host selection set (freed by the caller):
// RTNORM, or RTNONE when there are none (nothing taken). The pick-first set is cleared either way.
int tqTakePickFirst(const resbuf* filter, ads_name ss);

// A selection: the pick-first objects the filter passes, else the user's (acedSSGet with the
// filter, no mode). Answers as acedSSGet.
int tqSSGet(const resbuf* filter, ads_name ss);

// The one object of a pick-first set of one, the pick point a point on it in the current UCS:
// RTNORM, else RTNONE (a set of several is no single pick). The pick-first set is cleared either way.
int tqTakePickFirstEntity(ads_name name, ads_point pick);

// A single pick: the one object of a pick-first set of one (no prompt), the pick point a point on
// it in the current UCS; else the host's pick (acedEntSel). The pick-first set is cleared either
// way. Answers as acedEntSel.
int tqEntSel(const char* prompt, ads_name name, ads_point pick);
