// The plane geometry of the drawing service, in the XY plane of the world (z of the results is
// that of the first point given): arcs from points, ellipse axes and polygon corners. Each answers
// false for a degenerate figure, so that the service makes nothing.
#pragma once

#include <vector>

#include "cad/geometry.h"

namespace drawlib {

struct ArcGeometry {
  AcGePoint3d center;
  double radius = 0, startAngle = 0, endAngle = 0;  // counter-clockwise about +Z, 0..2pi
};

struct EllipseGeometry {
  AcGePoint3d center;
  AcGeVector3d majorAxis;
  double ratio = 1;
};

// Circles of the radius about both points meet; the centre is the meeting point to the left of
// the way from the first point to the second (the only one when they touch).
bool arcFromPointsRadius(const AcGePoint3d& first, const AcGePoint3d& second, double radius, ArcGeometry& arc);
// The circle through the three points; from the first to the third point counter-clockwise.
bool arcFrom3Points(const AcGePoint3d& first, const AcGePoint3d& second, const AcGePoint3d& third, ArcGeometry& arc);
// Radius from the centre to the start; the end point gives only the end angle.
bool arcFromCenterPoints(const AcGePoint3d& center, const AcGePoint3d& start, const AcGePoint3d& end,
                         ArcGeometry& arc);
// Centre between the axis ends; the longer of the two axes is the major one.
bool ellipseFromAxis(const AcGePoint3d& axisEnd1, const AcGePoint3d& axisEnd2, double otherAxis,
                     EllipseGeometry& ellipse);
bool ellipseFrom3Points(const AcGePoint3d& center, const AcGePoint3d& axisEnd, const AcGePoint3d& otherEnd,
                        EllipseGeometry& ellipse);
// The first corner, then each next one turned by 2pi / sides about the centre; fewer than 1 side
// gives none.
bool polygonCorners(int sides, const AcGePoint3d& center, const AcGePoint3d& firstCorner,
                    std::vector<AcGePoint3d>& corners);
// The arc of a polyline segment from `first` to `second` (x and y in the segment's plane) with the
// bulge b: included angle 4 atan|b|, counter-clockwise for b > 0 and clockwise for b < 0; the arc
// always runs counter-clockwise from its start to its end angle (ends exchanged for b < 0). False
// for a bulge of 0 or coincident ends.
bool arcFromBulge(const AcGePoint3d& first, const AcGePoint3d& second, double bulge, ArcGeometry& arc);
// The unit vector (b - a) x (c - a); (0, 0, 0) for collinear points.
AcGeVector3d planeNormal(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c);

}  // namespace drawlib
