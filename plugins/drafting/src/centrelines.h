// Centre lines: AXIS (the axes of a circle, arc or ellipse, between two lines or two points, or a
// centre mark), CIRCLEAXIS (a circle with its axes) and TUBE (a curve offset to both sides), and
// the geometry they share. Every point here is in world coordinates unless a name says UCS.
#pragma once

#include "cad/resbuf.h"
#include "common/geometry.h"

class CTQEntity;

// How the axes are sized ([Drawing] axisMakeStyle, axisFactor, axisBeyond): 0 made at the
// object's size and sized by dragging, 1 beyond the object by factor x its size, 2 beyond it by
// a distance the user confirms or types.
struct CTQAxisSettings {
  int makeStyle = 0;
  double factor = 0.04;
  double beyond = 2.0;
  // Keys that are missing keep their defaults.
  void read();
};

// The length of each half-axis of a circle of the radius; `typed` is the style-2 distance.
double tqAxisLength(const CTQAxisSettings& settings, double radius, double typed);

// The four directions of a cross about the normal: the OCS X axis of the normal turned by 0,
// 90, 270 and 180 degrees, in this order.
void tqCrossDirections(const CTQPoint3d& normal, CTQPoint3d out[4]);

// The ends of the centre line between the segments S1-E1 and S2-E2: the midpoints of the
// facing ends, whichever way each line runs.
void tqAxisBetweenLines(const CTQPoint3d& s1, const CTQPoint3d& e1, const CTQPoint3d& s2, const CTQPoint3d& e2,
                        CTQPoint3d& p, CTQPoint3d& q);

// The circle of a picked circle, arc or polyline-arc list (points in the UCS, as the segment
// pick answers them): centre in world coordinates, radius from the centre to the group-11 point
// when there is one, else group 40, and the normal. 0 without a centre or normal.
int tqCircleOfList(const resbuf* list, CTQPoint3d& centre, double& radius, CTQPoint3d& normal);

// The unit normal of the curve at the point on it, in the curve's plane: across a line, ray or
// construction line, radial on a circle or arc, along the gradient on an ellipse, and of the
// segment at the point on a polyline. 0 for other entities or a point where it is undefined.
int tqCurveNormalAt(CTQEntity* curve, const CTQPoint3d& point, CTQPoint3d& normal);

// AXIS, CIRCLEAXIS and TUBE.
void cmdDrawAxis();
void cmdDrawCircleWithAxes();
void cmdDrawTube();
