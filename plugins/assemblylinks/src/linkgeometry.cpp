// Link geometry: pin frames, the placement transform of a child, the link path and the arrow.
#include "linkgeometry.h"

#include <cmath>

namespace linkgeom {

namespace {

// Computes the matrix that brings a child's pin onto its parent's pin, and the points for drawing
// link paths and arrows. pinFrame takes a pin from block to drawing coordinates; placement then
// combines alignment, turnAndOffset and flip, where the rightmost matrix acts first. The functions
// keep no state between calls.
constexpr double kPi = 3.14159265358979323846;

AcGePoint3d projectOnto(const AcGePoint3d& p, const AcGePoint3d& onPlane, const AcGeVector3d& normal) {
  // The normal needs unit length for the dot product to be the distance from the plane.
  const AcGeVector3d n = normal.normal();
  return p - n * (p - onPlane).dotProduct(n);
}

}  // namespace

AcGeMatrix3d Frame::matrix() const {
  AcGeMatrix3d m;
  m.setCoordSystem(origin, x, y, z);
  return m;
}

Frame Frame::of(const AcGeMatrix3d& m) {
  Frame f;
  m.getCoordSystem(f.origin, f.x, f.y, f.z);
  return f;
}

Frame pinFrame(const AcGeMatrix3d& pinSystem, const AcGeMatrix3d& blockTransform, const AcGeScale3d& scale) {
  Frame f = Frame::of(pinSystem);
  f.origin = blockTransform * f.origin;
  f.x = (blockTransform * f.x).normal();
  f.y = (blockTransform * f.y).normal();
  f.z = (blockTransform * f.z).normal();
  // A negative scale mirrors its axis, and this turns it back: with sx = -1 and no rotation, x
  // (1,0,0) becomes (-1,0,0) and then (1,0,0) again.
  if (scale.sx < 0) f.x = -f.x;
  if (scale.sy < 0) f.y = -f.y;
  if (scale.sz < 0) f.z = -f.z;
  return f;
}

// The explode factor is added, not multiplied: with extrusion 10, high 2, low -3 and explode 50,
// modes 1, 2 and 3 give 12, 7 and 60, and other modes give 10.
double modeOffset(int mode, double extrusion, double highOffset, double lowOffset, double explodeFactor) {
  switch (mode) {
    case 1: return extrusion + highOffset;
    case 2: return extrusion + lowOffset;
    case 3: return extrusion + explodeFactor;
    default: return extrusion;
  }
}

AcGeMatrix3d alignment(const Frame& child, const Frame& parent) {
  AcGeMatrix3d m;
  m.setToAlignCoordSys(child.origin, child.x, child.y, child.z, parent.origin, parent.x, parent.y, parent.z);
  return m;
}

AcGeMatrix3d turnAndOffset(const Frame& parent, double angle, double offset) {
  // parent.z has to be of unit length for `offset` to be a true distance.
  return AcGeMatrix3d::translation(parent.z * offset) * AcGeMatrix3d::rotation(angle, parent.z, parent.origin);
}

AcGeMatrix3d flip(const Frame& parent) { return AcGeMatrix3d::rotation(kPi, parent.y, parent.origin); }

AcGeMatrix3d placement(const Frame& child, const Frame& parent, double angle, double offset, int orientation) {
  AcGeMatrix3d m = turnAndOffset(parent, angle, offset) * alignment(child, parent);
  // The flip acts last, so it also reverses the offset: a child moved 10 along the parent's z ends
  // 10 along -z.
  if (orientation == 0) m = flip(parent) * m;
  return m;
}

int nearestAxis(const AcGeVector3d& v) {
  int best = 0;
  double bestAngle = 0;
  for (int axis = 0; axis < 6; ++axis) {
    const double a = v.angleTo(axisVector(axis));
    // The strict comparison leaves an exact tie with the lower index.
    if (axis == 0 || a < bestAngle) {
      best = axis;
      bestAngle = a;
    }
  }
  return best;
}

AcGeVector3d axisVector(int axis) {
  static const AcGeVector3d kAxes[6] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
  return kAxes[axis % 6];
}

std::vector<AcGePoint3d> linkPath(const AcGePoint3d& o, const AcGePoint3d& p) {
  const AcGeVector3d v = p - o;
  if (v.isParallelTo(AcGeVector3d::kXAxis) || v.isParallelTo(AcGeVector3d::kYAxis) ||
      v.isParallelTo(AcGeVector3d::kZAxis))
    return {o, p};
  const AcGePoint3d m = o + v * 0.5;
  const AcGeVector3d a = axisVector(nearestAxis(v));
  const AcGeVector3d b = a.perpVector();
  const AcGePoint3d oa = projectOnto(o, m, a), pa = projectOnto(p, m, a);
  const AcGePoint3d ob = projectOnto(o, m, b), pb = projectOnto(p, m, b);
  // The path with the shorter middle leg wins. From (0,0,0) to (10,4,0) the plane across X gives a
  // leg of 4 and the other at least 10, so it runs over (5,0,0) and (5,4,0).
  if (ob.distanceTo(pb) > oa.distanceTo(pa)) return {o, oa, pa, p};
  return {o, ob, pb, p};
}

bool frameFrom3Points(const AcGePoint3d& o, const AcGePoint3d& a, const AcGePoint3d& b, Frame& out) {
  if (o.isEqualTo(a) || o.isEqualTo(b) || a.isEqualTo(b)) return false;
  const AcGeVector3d x = a - o, toB = b - o;
  if (x.isParallelTo(toB)) return false;
  out.origin = o;
  // The axes are not normalised: with o at zero, a (2,0,0) and b (0,3,0), x is (2,0,0), z (0,0,6)
  // and y (0,12,0).
  out.x = x;
  out.z = x.crossProduct(toB);
  out.y = out.z.crossProduct(x);
  return true;
}

std::vector<std::pair<AcGePoint3d, AcGePoint3d>> arrowSegments(const AcGeVector3d& direction,
                                                                const AcGePoint3d& origin, double length) {
  std::vector<std::pair<AcGePoint3d, AcGePoint3d>> segments;
  const AcGeVector3d d = direction.normal();
  const AcGePoint3d tip = origin + d * length;
  segments.emplace_back(origin, tip);
  const AcGePoint3d base = tip - d * (0.1 * length);
  const AcGeVector3d radial = d.perpVector() * (0.05 * length);
  for (int i = 0; i < 20; ++i) {
    AcGeVector3d r = radial;
    r.rotateBy(i * kPi / 10, d);
    segments.emplace_back(base + r, tip);
  }
  return segments;
}

}  // namespace linkgeom
