// Hatching by picked internal points: HATCH (angle, spacing and crossing asked) and the six
// presets that take them from the drafting settings ([Drawing] hpSpace0/1/2, hpAng0/1). All of
// them drive the host's command-line -BHATCH with a user-defined pattern on defined layer 2.
#pragma once

#include "cad/resbuf.h"
#include "common/geometry.h"
#include "mfc/collections.h"

// Hatch spacing and angle keys of the settings section "Drawing" (0.0 when missing).
double tqHatchSetting(const char* key);

// The -BHATCH answers for a user-defined pattern: "_-bhatch" "_p" "_u" angle spacing "_y"/"_n",
// every point as a 3-D point (each after "_none" when withOsnapOff), then "" (Enter). The caller
// frees the list.
resbuf* tqBuildHatchCommand(double angleDegrees, double spacing, int crossed, const CTQPointArray& points,
                            int withOsnapOff);

// Asks internal points (message 25) until Enter or Escape, then hatches them in one undo step on
// defined layer 2. 0 when no point was picked (nothing sent) or the spacing is not positive; 1
// when the hatch command was sent.
int tqHatchByPoints(double spacing, double angleDegrees, int crossed);

void cmdHatch();
void cmdHatchSmall();
void cmdHatchMiddle();
void cmdHatchLarge();
void cmdHatchSmallN();
void cmdHatchMiddleN();
void cmdHatchLargeN();
