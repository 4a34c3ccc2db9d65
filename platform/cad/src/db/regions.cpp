// REGION: a plane shape made from closed curves, with its area properties, Booleans, explode and
// transformation. The shape lives in the entity's data lines (db/modeler_io.cpp).
#include <algorithm>
#include <cmath>

#include "cad/curves.h"
#include "cad/polylines.h"
#include "cad/surfaces.h"
#include "db/modeler.h"
#include "db/xdata.h"

namespace modeler = cad::modeler;

namespace {

// Stands in for a region whose lines give no readable shape, so shape() can return a reference in
// every case. One shared static serves them all.
const modeler::Shape& emptyShape() {
  static const modeler::Shape s;
  return s;
}

// Edge point at parameter t is c + u cos t + v sin t, for t from t0 to t0 + sweep. With u and v
// perpendicular and equally long this is a circular arc, otherwise an elliptic one.
modeler::Edge3 conic(const AcGePoint3d& c, const AcGeVector3d& u, const AcGeVector3d& v, double t0, double sweep) {
  modeler::Edge3 e;
  e.curved = true;
  e.c = c;
  e.u = u;
  e.v = v;
  e.t0 = t0;
  e.sweep = sweep;
  return e;
}

}  // namespace

namespace cad::modeler {

// The edges of a curve in WCS (splines flattened to their chord tolerance); false for an
// entity that is not a curve.
bool edgesOfCurve(const AcDbEntity* c, std::vector<Edge3>& out) {
  // Edges are appended and out is not cleared, so a caller can gather several curves in one list.
  // On false, out may already hold edges from the parts of a polyline that did convert.
  if (auto* l = AcDbLine::cast(c)) {
    Edge3 e;
    e.p0 = l->startPoint();
    e.p1 = l->endPoint();
    out.push_back(e);
  } else if (auto* a = AcDbArc::cast(c)) {
    // Arc angles count from the arbitrary X axis of the normal. Taking y as normal × x makes the
    // parameter run counterclockwise about that normal, so the start angle can serve directly as
    // t0.
    AcGeVector3d x = cad::arbitraryXAxis(a->normal()), y = a->normal().normal().crossProduct(x);
    out.push_back(conic(a->center(), x * a->radius(), y * a->radius(), a->startAngle(), a->totalAngle()));
  } else if (auto* ci = AcDbCircle::cast(c)) {
    AcGeVector3d x = cad::arbitraryXAxis(ci->normal()), y = ci->normal().normal().crossProduct(x);
    out.push_back(conic(ci->center(), x * ci->radius(), y * ci->radius(), 0, kTwoPi));
  } else if (auto* el = AcDbEllipse::cast(c)) {
    double sweep = el->endParam() - el->startParam();
    // A closed ellipse gets exactly one full turn whatever its parameters subtract to. An open one
    // whose end lies numerically before its start is wrapped: start 5 and end 1 give -4, which
    // becomes about 2.283.
    if (el->isClosed()) sweep = kTwoPi;
    else if (sweep <= 0) sweep += kTwoPi;
    out.push_back(conic(el->center(), el->majorAxis(), el->minorAxis(), el->startParam(), sweep));
  } else if (auto* sp = AcDbSpline::cast(c)) {
    std::vector<AcGePoint3d> pts;
    AcGeVector3d t0, t1;
    if (!sp->flattening(pts, t0, t1)) return false;
    // Writing the test as i + 1 < size keeps an empty point list from wrapping the unsigned size.
    // N points give N - 1 chords.
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      Edge3 e;
      e.p0 = pts[i];
      e.p1 = pts[i + 1];
      out.push_back(e);
    }
  } else if (AcDbPolyline::cast(c) || AcDbComplexPolyline::cast(c)) {
    // explode hands over newly made entities that belong to this function, so each part is deleted
    // once its edges are taken.
    AcDbVoidPtrArray parts;
    if (c->explode(parts) != Acad::eOk) return false;
    bool ok = true;
    for (auto* p : parts) {
      // The recursive call stands left of && so that it still runs after an earlier part has
      // failed. Swapping the operands would skip the remaining parts.
      ok = edgesOfCurve(static_cast<AcDbEntity*>(p), out) && ok;
      delete static_cast<AcDbEntity*>(p);
    }
    return ok;
  } else {
    return false;
  }
  return true;
}

}  // namespace cad::modeler

AcDbRegion::AcDbRegion() = default;
AcDbRegion::~AcDbRegion() = default;

const modeler::Shape& AcDbRegion::shape() const {
  // The parsed shape is a cache keyed by mGeneration, and any change to mLines must raise that
  // counter or the old shape is served. Lines that fail to parse leave mShape null but still
  // record the generation, so they are not parsed again on each call. The reference returned lasts
  // only until the shape is next replaced.
  if (mShapeGeneration != mGeneration) {
    auto s = std::make_shared<modeler::Shape>();
    if (!modeler::readShape(mLines, *s)) s.reset();
    mShape = s;
    mShapeGeneration = mGeneration;
  }
  return mShape ? *mShape : emptyShape();
}

// Writes the data lines and the cache together. The generation is raised before it is copied into
// mShapeGeneration, so the next shape() call uses this copy instead of parsing the lines again.
void AcDbRegion::setShape(const modeler::Shape& s) {
  mLines = modeler::linesOf(s);
  ++mGeneration;
  mShape = std::make_shared<modeler::Shape>(s);
  mShapeGeneration = mGeneration;
}

bool AcDbRegion::isNull() const { return shape().loops.empty(); }

// Each closed curve is turned into shapes by itself, while the edges of open curves are pooled and
// joined in one pass. A circle given with four lines is handled alone, and the four lines go
// together. Null entries and entities that yield no edges are skipped without an error. The new
// regions are appended to the array and belong to the caller.
Acad::ErrorStatus AcDbRegion::createFromCurves(const AcDbVoidPtrArray& curves, AcDbVoidPtrArray& regions) {
  std::vector<const AcDbEntity*> open;
  std::vector<modeler::Edge3> openEdges;
  auto add = [&](const std::vector<modeler::Shape>& shapes, const AcDbEntity* from) {
    for (const auto& s : shapes) {
      auto* r = new AcDbRegion;
      r->setShape(s);
      r->setPropertiesFrom(from);
      regions.append(r);
    }
  };
  for (auto* p : curves) {
    auto* c = static_cast<const AcDbEntity*>(p);
    if (!c) continue;
    std::vector<modeler::Edge3> edges;
    if (!modeler::edgesOfCurve(c, edges) || edges.empty()) continue;
    auto* curve = AcDbCurve::cast(c);
    if (curve && curve->isClosed()) {
      std::vector<modeler::Shape> shapes;
      if (modeler::shapesFromEdges(edges, shapes)) add(shapes, c);
    } else {
      open.push_back(c);
      openEdges.insert(openEdges.end(), edges.begin(), edges.end());
    }
  }
  if (!open.empty()) {
    std::vector<modeler::Shape> shapes;
    // Pooled edges no longer tell which curve they came from, so every region made from them takes
    // its properties from the first open curve.
    if (modeler::shapesFromEdges(openEdges, shapes)) add(shapes, open.front());
  }
  // The status looks at the whole array, including entries that were in it before the call.
  return regions.isEmpty() ? Acad::eInvalidInput : Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::getPlane(AcGePlane& plane) const {
  const modeler::Shape& s = shape();
  if (s.loops.empty()) return Acad::eNotApplicable;
  plane.set(s.origin, s.normal());
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::getArea(double& area) const {
  if (isNull()) return Acad::eNotApplicable;
  area = shape().area();
  return Acad::eOk;
}

namespace {

double edgeLength(const modeler::Edge& e) {
  if (!e.curved) return e.p0.distanceTo(e.p1);
  if (e.circular()) return e.u.length() * std::fabs(e.sweep);
  // composite Gauss-Legendre of the speed
  static const double g[4] = {-0.8611363115940526, -0.3399810435848563, 0.3399810435848563, 0.8611363115940526};
  // Weights belong to the nodes in g and sum to 2, the length of the interval -1 to 1, which is
  // why each panel is scaled by |h| / 2 below.
  static const double w[4] = {0.3478548451374538, 0.6521451548625461, 0.6521451548625461, 0.3478548451374538};
  // Panels span at most pi/64 of parameter, so a half turn takes 64 panels and 256 speed samples.
  // The lower bound of 1 keeps h defined when the sweep is zero.
  int n = std::max(1, static_cast<int>(std::ceil(std::fabs(e.sweep) / (cad::kPi / 64))));
  double len = 0, h = e.sweep / n;
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < 4; ++k) {
      // Maps a node from -1..1 into panel i. The speed summed next is the length of the derivative
      // -u sin t + v cos t.
      double t = e.t0 + h * (i + (g[k] + 1) / 2);
      len += w[k] * std::fabs(h) / 2 * (e.u * -std::sin(t) + e.v * std::cos(t)).length();
    }
  return len;
}

}  // namespace

// Adds up the edges of all loops, so the rims of holes count as well as the outer boundary.
Acad::ErrorStatus AcDbRegion::getPerimeter(double& perimeter) const {
  if (isNull()) return Acad::eNotApplicable;
  perimeter = 0;
  for (const auto& l : shape().loops)
    for (const auto& e : l) perimeter += edgeLength(e);
  return Acad::eOk;
}

// Moments are taken in the caller's frame, which must lie in the region's plane with perpendicular
// axes. The axes need not be unit vectors, as they are normalised here. The distance of the origin
// from the plane is tolerated in proportion to the region's size.
Acad::ErrorStatus AcDbRegion::getAreaProp(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                                          const AcGeVector3d& yAxis, double& perimeter, double& area,
                                          AcGePoint2d& centroid, double momInertia[2], double& prodInertia,
                                          double prinMoments[2], AcGeVector2d prinAxes[2], double radiiGyration[2],
                                          AcGePoint2d& extentsLow, AcGePoint2d& extentsHigh) const {
  const modeler::Shape& s = shape();
  if (s.loops.empty()) return Acad::eNotApplicable;
  if (xAxis.isZeroLength() || yAxis.isZeroLength()) return Acad::eInvalidInput;
  AcGeVector3d x = xAxis.normal(), y = yAxis.normal(), n = s.normal();
  double size = std::max(s.size(), 1e-12);
  if (std::fabs(x.dotProduct(y)) > 1e-9 || std::fabs(x.dotProduct(n)) > 1e-9 || std::fabs(y.dotProduct(n)) > 1e-9 ||
      std::fabs((origin - s.origin).dotProduct(n)) > 1e-9 * size)
    return Acad::eInvalidInput;
  modeler::Shape f = s.inFrame(origin, x, y);
  modeler::Moments m = f.moments();
  // A frame that views the region from behind mirrors it and makes the signed area negative. One
  // sign applied to every moment restores a positive area and leaves the centroid quotients
  // unchanged.
  double sign = m.m[0][0] < 0 ? -1 : 1;
  auto M = [&](int p, int q) { return sign * m.m[p][q]; };
  area = M(0, 0);
  // Written as a negation so that a NaN area is refused along with zero.
  if (!(area > 0)) return Acad::eNotApplicable;
  getPerimeter(perimeter);
  centroid = AcGePoint2d(M(1, 0) / area, M(0, 1) / area);
  // M(p, q) integrates x^p y^q, so the moment about the x axis is M(0, 2), not M(2, 0).
  momInertia[0] = M(0, 2);
  momInertia[1] = M(2, 0);
  prodInertia = M(1, 1);
  radiiGyration[0] = std::sqrt(momInertia[0] / area);
  radiiGyration[1] = std::sqrt(momInertia[1] / area);
  // about the centroid: I(axis (c, s)) = Ixx c² + Iyy s² - 2 Ixy c s
  double ixx = M(0, 2) - area * centroid.y * centroid.y, iyy = M(2, 0) - area * centroid.x * centroid.x;
  // Worked case: a rectangle 2 wide and 4 high with its corner at the origin has area 8 and
  // centroid (1, 2). M(0, 2) = 42.667 gives ixx = 10.667, M(2, 0) = 10.667 gives iyy = 2.667, and
  // ixy = 16 - 16 = 0. The principal moments are then 2.667 and 10.667, the larger about the x
  // axis.
  double ixy = M(1, 1) - area * centroid.x * centroid.y;
  double mean = (ixx + iyy) / 2, rad = std::hypot((ixx - iyy) / 2, ixy);
  prinMoments[0] = mean - rad;
  prinMoments[1] = mean + rad;
  double theta = 0.5 * std::atan2(-2 * ixy, ixx - iyy);  // the axis of the largest moment
  prinAxes[1] = AcGeVector2d(std::cos(theta), std::sin(theta));
  prinAxes[0] = AcGeVector2d(-std::sin(theta), std::cos(theta));
  bool first = true;
  for (const auto& poly : f.polygons(size * modeler::kFlatTolerance))
    for (const AcGePoint2d& p : poly) {
      if (first) extentsLow = extentsHigh = p;
      first = false;
      extentsLow = AcGePoint2d(std::min(extentsLow.x, p.x), std::min(extentsLow.y, p.y));
      extentsHigh = AcGePoint2d(std::max(extentsHigh.x, p.x), std::max(extentsHigh.y, p.y));
    }
  return Acad::eOk;
}

// The result is computed before either region changes, so a failed combine leaves both as they
// were. On success this region holds the result and the other becomes null, though the object
// itself still belongs to the caller.
Acad::ErrorStatus AcDbRegion::booleanOper(AcDb::BoolOperType op, AcDbRegion* other) {
  if (!other || other == this || op < AcDb::kBoolUnite || op > AcDb::kBoolSubtract) return Acad::eInvalidInput;
  if (isNull() || other->isNull()) return Acad::eInvalidInput;
  modeler::Shape result;
  if (!modeler::combine(shape(), other->shape(), op, result)) return Acad::eInvalidInput;
  setShape(result);
  other->setShape(modeler::Shape());
  return Acad::eOk;
}

std::vector<std::vector<AcGePoint3d>> AcDbRegion::outlines(int perTurn) const {
  const modeler::Shape& s = shape();
  // The sagitta of a chord spanning 1/n of a circle of diameter d is d/2 (1 - cos(pi/n)), here
  // with the region's size as d. Fewer than 4 segments per turn are treated as 4.
  double tol = std::max(s.size(), 1e-12) * (1 - std::cos(cad::kPi / std::max(perTurn, 4))) / 2;
  std::vector<std::vector<AcGePoint3d>> out;
  for (const auto& poly : s.polygons(tol)) {
    std::vector<AcGePoint3d> w;
    for (const auto& p : poly) w.push_back(s.toWorld(p));
    out.push_back(std::move(w));
  }
  return out;
}

Acad::ErrorStatus AcDbRegion::explode(AcDbVoidPtrArray& set) const {
  const modeler::Shape& s = shape();
  if (s.loops.empty()) return Acad::eNotApplicable;
  for (const auto& l : s.loops)
    for (const auto& e : l) {
      AcDbEntity* piece = nullptr;
      if (!e.curved) {
        piece = new AcDbLine(s.toWorld(e.p0), s.toWorld(e.p1));
      } else {
        AcGePoint3d c = s.toWorld(e.c);
        AcGeVector3d u = s.xAxis * e.u.x + s.yAxis * e.u.y, v = s.xAxis * e.v.x + s.yAxis * e.v.y;
        // A clockwise edge is turned round so that lo <= hi, because the pieces run
        // counterclockwise about n = u × v. With t0 = 1 and sweep = -3 the range becomes -2 to 1.
        double lo = std::min(e.t0, e.t0 + e.sweep), hi = std::max(e.t0, e.t0 + e.sweep);
        AcGeVector3d n = u.crossProduct(v).normal();
        bool full = std::fabs(hi - lo - cad::kTwoPi) < 1e-12;
        if (e.circular()) {
          double r = u.length();
          if (full) {
            piece = new AcDbCircle(c, n, r);
          } else {
            // The edge's parameter starts at u, but an arc entity measures from the arbitrary X
            // axis of its normal, so both end points are measured again from there.
            AcGeVector3d ox = cad::arbitraryXAxis(n), oy = n.crossProduct(ox);
            auto ang = [&](double t) {
              AcGeVector3d d = u * std::cos(t) + v * std::sin(t);
              return std::atan2(d.dotProduct(oy), d.dotProduct(ox));
            };
            piece = new AcDbArc(c, n, r, ang(lo), ang(hi));
          }
        } else {
          // conjugate half axes (after an unequal scaling) turned into the principal ones
          double phi = 0.5 * std::atan2(2 * u.dotProduct(v), u.lengthSqrd() - v.lengthSqrd());
          // For u = (1, 0) and v = (1, 1), phi is about 58.3 degrees. The new axes are about
          // (1.376, 0.851) and (-0.325, 0.526), perpendicular, with lengths 1.618 and 0.618.
          AcGeVector3d pu = u * std::cos(phi) + v * std::sin(phi), pv = v * std::cos(phi) - u * std::sin(phi);
          u = pu, v = pv;
          // Turning the axes by phi moves each point's parameter back by phi, so the end points
          // stay where they were.
          lo -= phi, hi -= phi;
          if (v.length() > u.length()) {  // the longer one is the major axis
            // Taking v and -u, rather than simply swapping the two, keeps u × v and therefore n
            // unchanged. The parameter drops by a quarter turn to match.
            AcGeVector3d nu = v, nv = -u;
            u = nu, v = nv;
            lo -= cad::kPi / 2, hi -= cad::kPi / 2;
          }
          piece = new AcDbEllipse(c, n, u, v.length() / u.length(), full ? 0 : lo, full ? cad::kTwoPi : hi);
        }
      }
      piece->setPropertiesFrom(this);
      set.append(piece);
    }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::getGeomExtents(AcDbExtents& e) const {
  e = AcDbExtents();
  shape().addExtents(e);
  return e.isEmpty() ? Acad::eNullExtents : Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::transformBy(const AcGeMatrix3d& m) {
  if (isNull()) return cad::xdataFollows(this, m);
  // Works on a copy, so a matrix the shape refuses leaves the region and its xdata untouched.
  modeler::Shape s = shape();
  if (Acad::ErrorStatus es = s.transformBy(m); es != Acad::eOk) return es;
  setShape(s);
  return cad::xdataFollows(this, m);
}
