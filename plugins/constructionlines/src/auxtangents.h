// The construction line commands tangent to circles: perpendicular or parallel to a picked
// segment (all tangents and the centre line, or the one nearest the pick), tangents from a point
// and a tangent common to two circles, outer or inner as the two picks say. Each body repeats its
// cycle until an input is refused; a cycle without a solution makes nothing.
#pragma once

#include "common/geometry.h"

int tqAuxPerpendicularTangents();      // XLPERTAN
int tqAuxOnePerpendicularTangent();    // XL1PERTAN
int tqAuxParallelTangents();           // XLPARTAN
int tqAuxOneParallelTangent();         // XL1PARTAN
int tqAuxTangentsThroughPoint();       // XLTANPOS
int tqAuxTangentToTwoCircles();        // XLTAN2CIR

// A construction line: a base point and a unit direction (world).
struct TQAuxLine {
  CTQPoint3d base;
  CTQPoint3d direction;
};

// The lines of direction p touching the circle (c, r), then the one through its centre; false
// when the circle gives no two points across p.
bool tqAuxTangentsAlong(const CTQPoint3d& p, const CTQPoint3d& c, double r, TQAuxLine lines[3]);
// The one line of XL1PERTAN and XL1PARTAN for the pick k: the tangent whose point of contact is
// nearer to k (the second on equal distances), or the centre line when k lies more than 45
// degrees away from that point seen from the centre.
bool tqAuxTangentAlongNearest(const CTQPoint3d& p, const CTQPoint3d& c, double r, const CTQPoint3d& k,
                              TQAuxLine& line);
// XLTANPOS's lines from the point to the circle: two tangents from a point outside, the tangent
// at the circle point toward a point inside or on it; the count made (0 for the centre itself).
int tqAuxTangentsFromPoint(const CTQPoint3d& point, const CTQPoint3d& c, double r, TQAuxLine lines[2]);
// XLTAN2CIR's line for circles picked at k1 and k2: the inner tangent when the line through the
// picks crosses the centre line between the centres, else the outer tangent on the side of k1.
// false for concentric, nested or overlapping circles, picks whose line runs along the centre
// line, and an outer tangent asked with k1 on the centre line (no side to take).
bool tqAuxCommonTangent(const CTQPoint3d& c1, double r1, const CTQPoint3d& k1, const CTQPoint3d& c2, double r2,
                        const CTQPoint3d& k2, TQAuxLine& line);
