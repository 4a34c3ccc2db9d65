// Smart dimensioning's variants: the order in which a picked line, circle or arc is offered its
// dimensions, Enter moving on to the next one.
#pragma once

#include "common/geometry.h"

// Line variants: 0 aligned, 1 horizontal, 2 vertical.
struct TQSmartLineStart {
  int state;    // the first variant
  int cycling;  // whether Enter moves on (else it keeps the dimension)
};
// The start of a line: horizontal and fixed when its direction (world) is parallel to the UCS X
// axis, vertical and fixed when parallel to the UCS Y axis, else aligned and cycling.
TQSmartLineStart tqSmartLineStart(const CTQPoint3d& direction, const CTQPoint3d& ucsX, const CTQPoint3d& ucsY);
// aligned -> horizontal -> vertical -> aligned.
int tqSmartNextLineState(int state);
// Circle variants: 0 diameter, 1 radius, 2 horizontal diameter, 3 vertical diameter, in turn.
int tqSmartNextCircleState(int state);
// Arc variants: 0 radius, 1 horizontal, 2 vertical; a variant the arc's end points do not span
// (the same x for horizontal, the same y for vertical) is skipped.
int tqSmartNextArcState(int state, const CTQPoint3d& start, const CTQPoint3d& end);
// The text prefix of a circle variant: "%%c" for the horizontal and vertical diameters.
const char* tqSmartCirclePrefix(int state);

class CTQDimension;

// DIMSMART: picked lines, circles and arcs get the variant the user places.
void cmdDimsmart();
// Drags the dimension line of a linear or aligned dimension from the base point (UCS) with the
// drag mode (7 along the reference direction, 3 along the UCS Y axis, 2 along its X axis); its
// extension lines are hidden meanwhile. The host status (RTNORM placed, RTNONE Enter); on any
// other answer the dimension is erased.
int tqDragDimensionLine(const char* prompt, CTQDimension& dimension, const CTQPoint3d& base, int mode);
// Turns a radius or diameter dimension about the centre (UCS); cancelled: erased.
int tqDragRotateDimension(CTQDimension& dimension, const CTQPoint3d& centre);
