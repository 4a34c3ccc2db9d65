// The commands that work on the construction layer as a whole or draw with it: a grid of
// construction lines in a rectangle, erasing construction geometry, locking and hiding the
// construction layer, one length for every line on it, and outlines drawn point by point on
// layer 0 with an arc through the last three points on Enter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/geometry.h"

int tqAuxGrid();          // XLGRID
int tqAuxErase();         // XLERASE
// The handler gives the host no value when this answers kTQAuxNoHostValue.
int tqAuxLock();          // XLLOCK
int tqAuxSwitch();        // XLSWITCH
int tqAuxLength();        // XLLENGTH
int tqAuxOutline();       // XLOUTLPTS

// A body's answer after which the handler gives the host no value.
constexpr int kTQAuxNoHostValue = -3;

// The grid positions along one axis from the base b with the step: b, b + step, ... while below
// hi, then b - step, ... while above lo. None for a step that is not positive; a row ends where
// the step no longer moves the position. At most `limit` + 1 positions are made, so that a row
// longer than the limit is known without making it whole.
std::vector<double> tqAuxGridPositions(double b, double lo, double hi, double step, size_t limit = SIZE_MAX);
// XLGRID asks before making more lines than the first and refuses more than the second.
constexpr size_t kTQAuxGridAskAbove = 1000;
constexpr size_t kTQAuxGridLimit = 10000;
// The new state word of XLLOCK (bit 2) and XLSWITCH (bit 4): the bit alone when it was clear,
// else 0. The whole word is replaced, so locking also thaws the layer and switches it on.
int tqAuxToggledState(int state, int bit);
// The ends of a line given the length about its midpoint: the start on the former end's side.
void tqAuxCentredLength(const CTQPoint3d& start, const CTQPoint3d& end, double length, CTQPoint3d& newStart,
                        CTQPoint3d& newEnd);
// The arc through three points (oldest, middle, newest): its centre, radius and the start and
// end angles (from the world X axis, counter-clockwise) of the part that holds the middle
// point; false when the points are collinear.
bool tqAuxArcThrough(const CTQPoint3d& oldest, const CTQPoint3d& middle, const CTQPoint3d& newest, CTQPoint3d& centre,
                     double& radius, double& startAngle, double& endAngle);
// Whether the layer is the construction layer: its name exactly, or its name after a layer
// group (as the layer service splits names), without case.
bool tqAuxOnConstructionLayer(const char* layer, const char* constructionName);
