// Circles of a plane through points and tangent to lines and circles (three conditions), as the
// host's CIRCLE command solves deferred tangents.
#pragma once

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

}  // namespace cad::ge
