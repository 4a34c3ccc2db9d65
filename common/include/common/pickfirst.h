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

// A single pick as tqEntSel, and a nested pick as acedNEntSelP (pick flag 0): a pick that finds
// nothing says so ("No object found at that point.", as the host's own picks do) and asks
// again. Enter and Escape end it; the answer is then theirs (RTNONE, RTCAN).
int tqEntSelUntilFound(const char* prompt, ads_name name, ads_point pick);
int tqNEntSelPUntilFound(const char* prompt, ads_name name, ads_point pick, ads_matrix xform, resbuf** containers);

// Picks and selections of objects a command changes. An object on a locked layer cannot be
// changed (its open for write fails), so it is refused before the command asks anything more.

// Whether the object is an entity on a locked layer.
bool tqOnLockedLayer(const ads_name name);

// Says so when the object lies on a locked layer (a pick a command refuses); answers whether it does.
bool tqRefuseLocked(const ads_name name);

// A single pick of an object to change, as tqEntSel; a pick that finds nothing, or an object on a
// locked layer, is refused with the reason and asked again. Enter and Escape end it.
int tqEntSelToChange(const char* prompt, ads_name name, ads_point pick);

// tqEntSelToChange's object as a wrapper of its most specific class, the pick point in WCS; null
// when the pick ended. The caller deletes it.
class CTQEntity;
CTQEntity* tqPickToChange(const char* prompt, ads_point pick);

// Takes the members on locked layers out of the set and says how many; answers how many are left.
long tqLeaveOutLocked(ads_name ss);

// A selection of objects to change, as tqSSGet, those on locked layers left out and counted.
// RTERROR (the set freed) when none is left.
int tqSSGetToChange(const resbuf* filter, ads_name ss);
