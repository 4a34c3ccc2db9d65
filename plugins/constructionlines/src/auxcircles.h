// The construction circle commands: dragged circles (centre and diameter or radius, two ends of
// a diameter), circles through three points, by centre and a snapped tangent point, tangent to
// two segments with a radius, of a diameter tangent to a segment through a point, concentric
// circles, and two circles drawn by the host's CIRCLE 3P with deferred tangents.
#pragma once

#include "common/geometry.h"

int tqAuxCircleTwoPoints();            // XC2PTS
int tqAuxCircleCentreDiameter();       // XCCENDIAM
int tqAuxCircleCentreRadius();         // XCCENRAD
int tqAuxCircleThreePoints();          // XC3PTS
int tqAuxCircleCentreTangent();        // XCTANCEN
int tqAuxCircleTwoTangentsRadius();    // XC2TANRAD
int tqAuxCircleTangentDiameterPoint(); // XCTANDIAMPT
int tqAuxConcentricCircles();          // XCCONCEN
int tqAuxCircleTwoTangentsPoint();     // XC2TANPT
int tqAuxCircleTangentTwoPoints();     // XCTAN2PTS

// The centre of the circle through three points: the crossing of two perpendicular bisectors;
// false for collinear points.
bool tqAuxCircleCentre(const CTQPoint3d& p1, const CTQPoint3d& p2, const CTQPoint3d& p3, CTQPoint3d& centre);
// The centre of the circle of radius r tangent to two segments picked at k1 and k2: the crossing
// of the parallels at distance r on the side of the other pick; false for parallel segments.
bool tqAuxTwoTangentsCentre(const CTQPoint3d& s1, const CTQPoint3d& e1, const CTQPoint3d& k1, const CTQPoint3d& s2,
                            const CTQPoint3d& e2, const CTQPoint3d& k2, double r, CTQPoint3d& centre);
// The centre of the circle of diameter d tangent to the segment picked at k and through p: on
// the parallel at d/2 on the side of p, the crossing nearer to k; false when p lies farther than
// d from the segment's line (there is no such circle).
bool tqAuxTangentDiameterCentre(const CTQPoint3d& s, const CTQPoint3d& e, const CTQPoint3d& k, double d,
                                const CTQPoint3d& p, CTQPoint3d& centre);
