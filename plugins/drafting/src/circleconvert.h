// ARC2CIRCLE (an arc becomes its full circle, or gains its complement on defined layer 7),
// CCONVERT (circles on defined layers 4, 5 and 7 become "zlcirtop" markers scaled to their
// radius, in one undo step that Escape held down takes back) and LAYXLINE (the host's XLINE on
// defined layer 3).
#pragma once

#include "common/ename.h"
#include "mfc/collections.h"

// The circles of the drawing on every layer whose name ends with the name of defined layer 4,
// 5 or 7, in that order, each once. A defined layer without a name is skipped.
void tqCirclesToConvert(CArray<CTQEname, const CTQEname&>& out);

// Replaces each circle by a "zlcirtop" reference at its centre, scaled to its radius, on its
// layer and with its extrusion; the status-bar meter follows. Stops at once when Escape is held
// down and answers 0 (the caller takes the run back); 1 when it went through.
int tqConvertCircleList(const CArray<CTQEname, const CTQEname&>& circles);

// ARC2CIRCLE's result: done (also when the object picked is no arc, which is said), or stopped
// when the pick or the keyword was cancelled.
constexpr int kArcToCircleDone = 1, kArcToCircleStopped = 3;
int tqArcToCircle();

void cmdArcToCircle();
void cmdConvertCircles();
void cmdLayerXline();
