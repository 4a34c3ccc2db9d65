// Curve intersections and point-on tests in the XY plane of the world coordinate system: every
// point is appended with z = 0. Each intersection routine appends to the array and answers 1
// when it appended a point, else 0. Directions are normalised before solving, so short and steep
// segments are handled like any other; arc ranges are measured about the arc's own normal from
// its start point, so arcs with the normal (0, 0, -1) run clockwise as seen from above.
//
// Tolerances: a line within 1e-10 x max(1, radius) of touching a circle, and two circles within
// 1e-10 x max(1, radii) of touching, meet in one point; a point lies within a segment or arc when
// it lies within 1e-9 of its parameter range (relative) or its angle range. Parallel lines
// (directions within 1e-12), concentric circles and coincident curves give no point.
#pragma once

#include "common/curves.h"

// The two infinite lines; 0 when their directions are parallel.
int tqIntersectLines(CTQXline& a, CTQXline& b, CTQPointArray& points);
// The infinite line and the full circle: 0, 1 (touching) or 2 points, the one farther along the
// line's direction first.
int tqIntersectLineCircleCore(CTQXline& line, CTQCircle& circle, CTQPointArray& points);
// The two full circles: 0, 1 or 2 points.
int tqIntersectCircleCircle(CTQCircle& a, CTQCircle& b, CTQPointArray& points);
// The two segments, when they meet within both.
int tqIntersectLineLine(CTQLine& a, CTQLine& b, CTQPointArray& points);
int tqIntersectLineCircle(CTQLine& line, CTQCircle& circle, CTQPointArray& points);
int tqIntersectLineArc(CTQLine& line, CTQArc& arc, CTQPointArray& points);
int tqIntersectCircleArc(CTQCircle& circle, CTQArc& arc, CTQPointArray& points);
int tqIntersectArcArc(CTQArc& a, CTQArc& b, CTQPointArray& points);

// Point-on tests with the tolerance's equal-point value as the distance allowed.
int tqIsPointOnLine(CTQLine& line, const CTQPoint3d& point, const CTQTol& tol);
// On the circle: at the radius from the centre and in the circle's plane.
int tqIsPointOnCircle(CTQCircle& circle, const CTQPoint3d& point, const CTQTol& tol);
int tqIsPointOnArc(CTQArc& arc, const CTQPoint3d& point, const CTQTol& tol);
