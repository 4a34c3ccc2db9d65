// Leaders of the dimensioning module: DIMLEA (the host's LEADER with the module's layer and
// settings), DIMLEAX (with an arrow block the user names) and DIMVALLEA (an ellipse around a
// dimension's value and a leader with a note, gathered in one unnamed group on defined layer 39).
#pragma once

#include "common/geometry.h"
#include "mfc/cstring.h"

class CTQSelectionSet;

void cmdDimlea();
void cmdDimleax();
void cmdDimvallea();

// The leader's points in world coordinates (the first with the configured object snap plus
// nearest); 1 when at least two were given.
int tqGetLeaderPoints(CTQPointArray& points);
// A leader with the user's points and text (on `layer`, else on defined layer 5; with the arrow
// block when named); the entities made are appended to `created`. 0 when no points or no text
// answer came.
int tqMakeTextLeader(const CString& layer, const CString& arrowBlock, CTQSelectionSet& created);

// Where a leader's landing ends and its text starts, for the last two leader points in the UCS
// (`before`, `last`), text height h, text width w, gap g and DIMTAD; `x` and `y` the UCS axes
// in world coordinates. The text is at its left baseline point.
void tqLeaderLanding(const CTQPoint3d& before, const CTQPoint3d& last, const CTQPoint3d& lastWorld, CTQPoint3d x,
                     const CTQPoint3d& y, double h, double w, double g, int dimtad, CTQPoint3d& landing,
                     CTQPoint3d& textAt);
