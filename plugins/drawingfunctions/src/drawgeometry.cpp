// Plane geometry of the drawing service: arcs, ellipses and polygons from the points given.
#include "drawgeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace drawlib {

namespace {

// Computes centres, radii, angles, axes and corners from given points, without any shared state.
// The arc and ellipse functions check for degenerate input first and return false with their
// output untouched. Arcs run counter-clockwise from start to end angle, both taken from angleOf
// and so in 0 up to but not including 2 pi. Most zero tests scale with the coordinates through
// size. Apart from planeNormal, the work is done in XY and z is carried over from an input point.
constexpr double kTwoPi = 6.283185307179586476925;

// Lengths below this share of the figure's size count as zero.
constexpr double kRelativeZero = 1e-12;

double angleOf(const AcGePoint3d& center, const AcGePoint3d& p) {
  double a = std::atan2(p.y - center.y, p.x - center.x);
  if (a < 0) a += kTwoPi;
  // A tiny negative angle such as -1e-20 rounds to exactly 2 pi when the turn is added, so it is
  // folded back to 0.
  return a >= kTwoPi ? 0.0 : a;
}

double size(std::initializer_list<AcGePoint3d> points) {
  // Starting at 1 keeps the tolerance from vanishing for figures close to the origin.
  double s = 1;
  for (const AcGePoint3d& p : points) s = std::max({s, std::fabs(p.x), std::fabs(p.y)});
  return s;
}

}  // namespace

bool arcFromPointsRadius(const AcGePoint3d& first, const AcGePoint3d& second, double radius, ArcGeometry& arc) {
  const double dx = second.x - first.x, dy = second.y - first.y;
  const double d = std::hypot(dx, dy);
  const double scale = size({first, second}) + radius;
  if (!(radius > 0) || d <= kRelativeZero * scale) return false;
  double h2 = radius * radius - d * d / 4;
  if (h2 < 0) {
    // For radius 5, points 10.1 apart are refused, while an excess of 1e-10 passes as a half
    // circle with its centre on the chord.
    if (d / 2 - radius > 1e-10 * scale) return false;
    h2 = 0;  // touching within rounding
  }
  const double h = std::sqrt(h2);
  // The centre lies h from the chord's middle along the left normal (-dy, dx) / d. From (0,0) to
  // (6,0) with radius 5, h is 4 and the centre (3,4).
  arc.center = AcGePoint3d((first.x + second.x) / 2 - h * dy / d, (first.y + second.y) / 2 + h * dx / d, first.z);
  arc.radius = radius;
  arc.startAngle = angleOf(arc.center, first);
  arc.endAngle = angleOf(arc.center, second);
  return true;
}

bool arcFrom3Points(const AcGePoint3d& first, const AcGePoint3d& second, const AcGePoint3d& third, ArcGeometry& arc) {
  const double bx = second.x - first.x, by = second.y - first.y;
  const double cx = third.x - first.x, cy = third.y - first.y;
  const double det = 2 * (bx * cy - by * cx);
  const double scale = size({first, second, third});
  // det is four times the triangle's signed area, hence the squared scale. Points (1,0), (0,1),
  // (-1,0) give det 4 and an offset of (-1,0) from the first point, so the centre is (0,0).
  if (std::fabs(det) <= kRelativeZero * scale * scale) return false;
  const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
  const double ux = (cy * b2 - by * c2) / det, uy = (bx * c2 - cx * b2) / det;
  arc.center = AcGePoint3d(first.x + ux, first.y + uy, first.z);
  arc.radius = std::hypot(ux, uy);
  arc.startAngle = angleOf(arc.center, first);
  arc.endAngle = angleOf(arc.center, third);
  return true;
}

bool arcFromCenterPoints(const AcGePoint3d& center, const AcGePoint3d& start, const AcGePoint3d& end,
                         ArcGeometry& arc) {
  const double radius = std::hypot(start.x - center.x, start.y - center.y);
  if (radius <= kRelativeZero * size({center, start})) return false;
  // An end in the start's direction would make an arc of no angle.
  const double ex = end.x - center.x, ey = end.y - center.y, sx = start.x - center.x, sy = start.y - center.y;
  // Sine and cosine of the angle between the directions, times both lengths. From start (1,0), an
  // end at (2,0) is refused, but (-3,0) has a negative along and gives a half circle.
  const double across = sx * ey - sy * ex, along = sx * ex + sy * ey;
  if (std::hypot(ex, ey) <= kRelativeZero * size({center, end}) ||
      (std::fabs(across) <= kRelativeZero * radius * std::hypot(ex, ey) && along > 0))
    return false;
  arc.center = center;
  arc.radius = radius;
  arc.startAngle = angleOf(center, start);
  arc.endAngle = angleOf(center, end);
  return true;
}

bool ellipseFromAxis(const AcGePoint3d& axisEnd1, const AcGePoint3d& axisEnd2, double otherAxis,
                     EllipseGeometry& ellipse) {
  const AcGePoint3d center((axisEnd1.x + axisEnd2.x) / 2, (axisEnd1.y + axisEnd2.y) / 2, axisEnd1.z);
  const AcGeVector3d half(axisEnd2.x - center.x, axisEnd2.y - center.y, 0);
  const double a = 2 * half.length(), b = otherAxis;
  const double scale = size({axisEnd1, axisEnd2}) + std::fabs(b);
  if (a <= kRelativeZero * scale || !(b > kRelativeZero * scale)) return false;
  ellipse.center = center;
  // The ratio must not exceed 1, so the longer axis becomes the major one. Ends (-2,0) and (2,0)
  // with otherAxis 8 give ratio 0.5 and major half axis (0,-4), which is 8 / 2 long.
  if (a <= b) {
    ellipse.ratio = a / b;
    ellipse.majorAxis = half.crossProduct(AcGeVector3d(0, 0, 1)) / ellipse.ratio;
  } else {
    ellipse.ratio = b / a;
    ellipse.majorAxis = half;
  }
  return true;
}

bool ellipseFrom3Points(const AcGePoint3d& center, const AcGePoint3d& axisEnd, const AcGePoint3d& otherEnd,
                        EllipseGeometry& ellipse) {
  const AcGeVector3d u(axisEnd.x - center.x, axisEnd.y - center.y, 0);
  const AcGeVector3d v(otherEnd.x - center.x, otherEnd.y - center.y, 0);
  const double scale = size({center, axisEnd, otherEnd});
  if (u.length() <= kRelativeZero * scale || v.length() <= kRelativeZero * scale) return false;
  const double k = v.length() / u.length();
  ellipse.center = center;
  // The longer vector gives the major axis; the shorter one counts only by its length. Lengths 2
  // and 5 give ratio 0.4 along v.
  if (k > 1) {
    ellipse.majorAxis = v;
    ellipse.ratio = 1 / k;
  } else {
    ellipse.majorAxis = u;
    ellipse.ratio = k;
  }
  return true;
}

bool polygonCorners(int sides, const AcGePoint3d& center, const AcGePoint3d& firstCorner,
                    std::vector<AcGePoint3d>& corners) {
  corners.clear();
  if (sides < 1) return false;
  const double step = kTwoPi / sides;
  const double vx = firstCorner.x - center.x, vy = firstCorner.y - center.y;
  if (std::hypot(vx, vy) <= kRelativeZero * size({center, firstCorner})) return false;
  corners.push_back(firstCorner);
  for (int k = 1; k < sides; ++k) {
    // Each corner is turned from the first one by k steps, so rounding errors do not add up from
    // corner to corner.
    const double c = std::cos(k * step), s = std::sin(k * step);
    corners.emplace_back(center.x + c * vx - s * vy, center.y + s * vx + c * vy, firstCorner.z);
  }
  return true;
}

AcGeVector3d planeNormal(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c) {
  const AcGeVector3d ab = b - a, ac = c - a;
  const AcGeVector3d n = ab.crossProduct(ac);
  const double length = n.length();
  // A zero vector tells the caller that the points are collinear or coincide and span no plane.
  if (length <= kRelativeZero * ab.length() * ac.length() || length == 0) return AcGeVector3d(0, 0, 0);
  return n / length;
}

bool arcFromBulge(const AcGePoint3d& first, const AcGePoint3d& second, double bulge, ArcGeometry& arc) {
  const double dx = second.x - first.x, dy = second.y - first.y;
  const double chord = std::hypot(dx, dy);
  if (bulge == 0 || !(chord > 0) || !std::isfinite(bulge)) return false;
  // Signed distance of the centre from the chord's middle, to the left of the way first -> second.
  const double offset = chord / 2 * (1 - bulge * bulge) / (2 * bulge);
  const double ux = dx / chord, uy = dy / chord;
  arc.center = AcGePoint3d((first.x + second.x) / 2 - uy * offset, (first.y + second.y) / 2 + ux * offset, first.z);
  arc.radius = std::fabs((bulge + 1 / bulge) * chord / 4);
  arc.startAngle = angleOf(arc.center, first);
  arc.endAngle = angleOf(arc.center, second);
  // A negative bulge runs clockwise from first to second, so the angles are exchanged to keep the
  // arc counter-clockwise.
  if (bulge < 0) std::swap(arc.startAngle, arc.endAngle);
  return true;
}

}  // namespace drawlib
