// The construction line commands from points, angles and segments: along the UCS axes, through
// points, along, parallel and perpendicular to picked segments, perpendicular bisectors, angle
// bisectors, parallels at distances, lines at angles and lines through the characteristic points
// of a selection. Each body runs its input cycle until an input is refused and answers the last
// result of making a line (the handler ignores it).
#pragma once

#include <vector>

#include "common/geometry.h"

int tqAuxHorizontal();                  // XLHOR
int tqAuxVertical();                    // XLVER
int tqAuxHorizontalVertical();          // XLHORVER
int tqAuxTwoPoints();                   // XL2PTS
int tqAuxSuccessivePoints();            // XLSPTS
int tqAuxThroughSegment();              // XLTHROUGH
int tqAuxParallelThroughPoint();        // XLPARPOS
int tqAuxPerpendicularThroughPoint();   // XLPERPOS
int tqAuxPerpendicularBisector();       // XLPERMID
int tqAuxAngleBisector();               // XLMIDANG
int tqAuxParallelsBothSides();          // XLPARDIST
int tqAuxParallelsOneSide();            // XL1PARDIST
int tqAuxAbsoluteAngle();               // XLABSANG
int tqAuxRelativeAngle();               // XLRELANG
int tqAuxAutomatic();                   // XLAUTOM

// The offset distance XLPARDIST and XL1PARDIST offer next (1 when the module loads).
double tqAuxRememberedDistance();
void tqAuxSetRememberedDistance(double distance);

// The world direction of XLABSANG's lines: the angle added to the inclination of the UCS X axis
// (taken modulo pi, in (-pi/2, pi/2]).
CTQPoint3d tqAuxAbsoluteDirection(double angle, const CTQPoint3d& ucsXAxis);
// The direction of XLRELANG's line: the angle added to the segment's inclination in [0, pi).
CTQPoint3d tqAuxRelativeDirection(double angle, const CTQPoint3d& start, const CTQPoint3d& end);
// XLMIDANG's line for two segments picked at k1 and k2: the mid-line of parallels (through the
// middle of the start points), else the bisector through the crossing of the angle whose legs
// hold the pick points. false when the lines do not cross.
bool tqAuxBisector(const CTQPoint3d& s1, const CTQPoint3d& e1, const CTQPoint3d& k1, const CTQPoint3d& s2,
                   const CTQPoint3d& e2, const CTQPoint3d& k2, CTQPoint3d& base, CTQPoint3d& direction);
// XLAUTOM's two lists in one pass over the points (UCS): a point joins the X list unless an x
// already there is nearer than `tolerance`, and the Y list likewise by y. Sorted look-ups, so the
// pass takes n log n steps.
void tqAuxAxisLists(const std::vector<CTQPoint3d>& points, double tolerance, std::vector<CTQPoint3d>& xList,
                    std::vector<CTQPoint3d>& yList);
