// Offsets of smooth plane curves (ellipses, elliptical arcs, splines) for OFFSET. Such an offset
// is no curve of the kind it comes from; it is made as a cubic spline of Bezier pieces that
// follows the true offset curve within a stated tolerance.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cad/geometry.h"

namespace cad::modify {

// Every point of the spline made lies within kCurveOffsetTolerance times the larger of 1 and
// (the diagonal of the curve's box plus the distance) of the true offset point of the same
// curve parameter, so of the true offset curve too.
constexpr double kCurveOffsetTolerance = 1e-6;

// A plane curve by its point and first derivative at a parameter within breaks.front() ..
// breaks.back(). It is smooth between the breaks; at a break `fromLeft` asks the derivative of
// the piece that ends there.
struct PlaneCurve {
  std::function<AcGePoint2d(double t, AcGeVector2d& derivative, bool fromLeft)> at;
  std::vector<double> breaks;
};

// A cubic spline of Bezier pieces: 3n + 1 control points, the knots at piece ends three times
// over (four at the ends).
struct CubicChain {
  std::vector<AcGePoint2d> ctrl;
  std::vector<double> knots;
};

// The curve moved by `left` to the left of its travel (negative: to the right). Where two
// pieces meet at an angle the gap on the outside is closed by an arc about the corner. False
// with the reason when there is no offset: the distance reaches beyond a centre of curvature
// (or into a corner), where the offset would turn back and cross itself.
bool offsetCurve(const PlaneCurve& c, double left, CubicChain& out, std::string& why);

// +1 when p lies left of the curve's travel at the curve's point nearest to it, -1 right, 0 on
// the curve.
int sideOf(const PlaneCurve& c, const AcGePoint2d& p);

}  // namespace cad::modify
