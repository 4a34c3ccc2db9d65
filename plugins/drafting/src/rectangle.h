// RECTANG: a plain, filleted or chamfered rectangle with its centre lines, set in the
// Rectangle dialog, dragged into place by one of nine points and rotated; outline and axes
// become one unnamed group. The nine settings live in the registry between runs.
#pragma once

#include "common/ename.h"
#include "common/geometry.h"
#include "rectanglemodel.h"

// Every value that is missing from the registry keeps its default.
void loadRectangleSettings(TQRectangleSettings& settings);
void saveRectangleSettings(const TQRectangleSettings& settings);

// A closed old-style polyline through the points in the UCS plane; its name (null on failure).
CTQEname makeClosedPolyline(const CTQPointArray& points);
// A circle (kind 0: centre and a point on it) or a polyline of lines and tangent arcs (1: an
// obround from four points, 2: four sides and four quarter arcs from eight); its name.
CTQEname makeRoundedOutline(const CTQPointArray& points, int kind);

// Draws the rectangle at the base point (WCS), lets the user drag it into place and turn it,
// and groups it; false when nothing fit, or the move was cancelled or the turn failed.
bool buildRectangle(const TQRectangleSettings& settings, const CTQPoint3d& base);

void cmdRectangle();
