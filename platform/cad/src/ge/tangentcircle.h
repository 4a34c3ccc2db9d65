// Circles of a plane through points and tangent to lines and circles (three conditions), as the
// host's CIRCLE command solves deferred tangents.
#pragma once

#include <utility>
#include <vector>

#include "cad/geometry.h"

namespace cad::ge {

struct Condition2d {
  enum Kind { kPoint, kLine, kCircle };
  Kind kind = kPoint;
  AcGePoint2d p;      // the point, a point of the line, or the centre
  AcGeVector2d dir;   // line direction
  double radius = 0;  // circle
  AcGePoint2d pick;   // where the curve was picked (tangent conditions)
};

// Every circle that meets the three conditions; false when there is none. best is the one whose
// tangent points lie nearest to the picks (their summed distances).
bool tangentCircle(const std::vector<Condition2d>& conditions, AcGePoint2d& centre, double& radius);

// The circle of a given radius tangent to two lines or circles (kLine, kCircle), the one whose
// tangent points lie nearest to the picks; where a whole family fits (parallel lines, concentric
// circles), the one nearest the picks' midpoint. False when none has that radius.
bool tangentCircleOfRadius(const Condition2d& a, const Condition2d& b, double radius, AcGePoint2d& centre);

// The radii for which circles tangent to both exist: closed intervals, lowest first, the upper
// end infinite when unbounded (a lower end of 0 is open).
std::vector<std::pair<double, double>> tangentRadii(const Condition2d& a, const Condition2d& b);

}  // namespace cad::ge
