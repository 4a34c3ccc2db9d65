// Visibility outlines: ADDVIS puts the outer contours of a block's geometry into the block as
// regions on the mask layer (switched off), found by the host's boundary search with islands,
// and gives the block's references the user level for the 2D visibility.
#pragma once

#include "mfc/cstring.h"

class CTQBlock;
class CTQCircle;
class CTQEntityArray;
class CTQPoint3d;

// A circle about the midpoint of the points, radius distance x factor x 0.5, on the UCS plane,
// made in the drawing; the caller deletes the wrapper.
CTQCircle* makeDiameterCircle(const CTQPoint3d& a, const CTQPoint3d& b, double factor);

// The index of the element of largest area (the first of equal ones; an area of 0 counts);
// elements without an area are skipped. -1 when none has one.
int findLargestValue(CTQEntityArray& entities);

// For a block that other references share, asks whether the picked reference gets a copy of
// its own: then `name` becomes the copy's name and the reference uses it. 0 when cancelled.
int copyBlockIfShared(CString& name, CTQBlock& reference);

void addVisibilityOutline();
