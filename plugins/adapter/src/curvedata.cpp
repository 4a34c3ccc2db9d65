// "TQUtilsService" slots 72 to 82: picked curves described as result lists in the current UCS,
// the pick-box and aperture tolerances, and the segment of a lightweight polyline under a point.
#include <algorithm>
#include <cmath>
#include <vector>

#include "cad/curves.h"
#include "cad/entlist.h"
#include "cad/polylines.h"
#include "cad/resbuf.h"
#include "cad/ucs.h"
#include "curvedata.h"
#include "services_impl.h"

namespace {

// Describes picked curves as result lists for the host and finds the polyline segment under a
// point. A getter checks its curve, then ListOut chains DXF-coded items and hands the finished
// chain to the caller. Curve points go through the caller's transform to world and then through
// toUcs; the pick is already in world coordinates and skips the transform. A lightweight polyline
// is first narrowed to the line or arc under the pick, by a search whose tolerance comes from the
// pick box, and is then reported as a plain LINE or ARC.
AcGePoint3d toUcs(const AcGePoint3d& world) {
  ads_point p = {world.x, world.y, world.z};
  acdbWcs2Ucs(p, p, false);
  return {p[0], p[1], p[2]};
}

// A result list grown item by item through the host's list builder.
class ListOut {
 public:
  // A null curve, or one whose object id gives no entity name, leaves the list invalid; callers
  // must test valid() before adding items, since finish() writes the name.
  ListOut(AcDbEntity* curve, const AcGeMatrix3d& transform) : mTransform(transform) {
    if (curve && acdbGetAdsName(mName, curve->objectId()) == Acad::eOk) {
      mValid = true;
      mLayer = curve->layer();
    }
  }
  // The layer string is a copy the host allocated, so it is released here; the chain is released
  // too unless finish() has already given it away.
  ~ListOut() {
    if (mLayer) acutDelString(mLayer);
    acutRelRb(mHead);
  }
  // A copy would release the same chain and layer twice, and its mTail could still point into the
  // other object's mHead.
  ListOut(const ListOut&) = delete;
  ListOut& operator=(const ListOut&) = delete;

  bool valid() const { return mValid; }
  ListOut& type(const char* name, const AcGePoint3d& pick) {
    const AcGePoint3d p = toUcs(pick);
    return add(acutBuildList(RTDXF0, name, RT3DPOINT, &p.x, RTNONE));
  }
  // A curve point: transformed to world, then to the UCS.
  ListOut& point(int code, const AcGePoint3d& local) {
    // The transform must come first: toUcs expects world coordinates, and the curve's points are
    // in its own space until mTransform is applied.
    const AcGePoint3d p = toUcs(mTransform * local);
    return add(acutBuildList(code, &p.x, RTNONE));
  }
  // Reals go in unchanged: radii, angles and ratios are the curve's own values, not transformed
  // ones.
  ListOut& real(int code, double value) { return add(acutBuildList(code, value, RTNONE)); }
  // The flag, the layer, the normal when there is one, the entity name.
  resbuf* finish(int flag, const AcGeVector3d* normal) {
    add(acutBuildList(70, flag, 8, mLayer ? mLayer : "", RTNONE));
    if (normal) {
      // The normal is taken to world but not into the UCS, unlike the points of the same list.
      const AcGeVector3d n = mTransform * *normal;
      add(acutBuildList(210, &n.x, RTNONE));
    }
    add(acutBuildList(RTENAME, mName, RTNONE));
    // Ownership passes to the caller here; clearing mHead keeps the destructor from freeing the
    // returned list.
    resbuf* list = mHead;
    mHead = nullptr;
    return list;
  }

 private:
  // Walks to the end of the added chain, because one acutBuildList call may yield several linked
  // items. A null chain leaves the tail where it was.
  ListOut& add(resbuf* items) {
    *mTail = items;
    while (*mTail) mTail = &(*mTail)->rbnext;
    return *this;
  }

  AcGeMatrix3d mTransform;
  ads_name mName = {0, 0};
  char* mLayer = nullptr;
  bool mValid = false;
  resbuf* mHead = nullptr;
  // Points at the link to be filled next: mHead while the list is empty, afterwards the last
  // item's rbnext. No special case for the first item is needed.
  resbuf** mTail = &mHead;
};

resbuf* lineList(AcDbEntity* curve, const AcGePoint3d& pick, const AcGeMatrix3d& transform, int flag,
                 const AcGePoint3d& start, const AcGePoint3d& end) {
  ListOut out(curve, transform);
  if (!out.valid()) return nullptr;
  out.type("LINE", pick).point(10, start).point(11, end);
  return out.finish(flag, nullptr);
}

resbuf* arcList(AcDbEntity* curve, const AcGePoint3d& pick, const AcGeMatrix3d& transform, int flag, double radius,
                double startAngle, double endAngle, const AcGePoint3d& centre, const AcGePoint3d& start,
                const AcGePoint3d& end, const AcGeVector3d& normal) {
  ListOut out(curve, transform);
  if (!out.valid()) return nullptr;
  out.type("ARC", pick).real(40, radius).real(50, startAngle).real(51, endAngle);
  out.point(10, centre).point(11, start).point(12, end);
  return out.finish(flag, &normal);
}

// Point 11 is one unit along the direction from the base point, so a reader gets the direction as
// 11 minus 10. Both are transformed as points, so a scaling transform changes that distance.
resbuf* directionList(const char* name, AcDbXline* curve, const AcGePoint3d& pick, const AcGeMatrix3d& transform,
                      int flag) {
  if (!curve) return nullptr;
  ListOut out(curve, transform);
  if (!out.valid()) return nullptr;
  out.type(name, pick).point(10, curve->basePoint()).point(11, curve->basePoint() + curve->unitDir());
  return out.finish(flag, nullptr);
}

}  // namespace

// With a view 100 units high on 1000 pixels, a 5 pixel box gives 100 / 1000 * 5 = 0.5 units. The
// screen height must not be zero.
double tqPickTolerance(double viewSize, double screenHeight, int boxPixels) {
  return viewSize / screenHeight * boxPixels;
}

resbuf* UtilsRxSrv::getLineData(AcDbLine* curve, AcGePoint3d pick, AcGeMatrix3d transform, int flag) {
  if (!curve) return nullptr;
  return lineList(curve, pick, transform, flag, curve->startPoint(), curve->endPoint());
}

resbuf* UtilsRxSrv::getArcData(AcDbArc* curve, AcGePoint3d pick, AcGeMatrix3d transform, int flag) {
  if (!curve) return nullptr;
  AcGePoint3d start, end;
  curve->getStartPoint(start);
  curve->getEndPoint(end);
  return arcList(curve, pick, transform, flag, curve->radius(), curve->startAngle(), curve->endAngle(),
                 curve->center(), start, end, curve->normal());
}

resbuf* UtilsRxSrv::getCircleData(AcDbCircle* curve, AcGePoint3d pick, AcGeMatrix3d transform, int flag) {
  if (!curve) return nullptr;
  ListOut out(curve, transform);
  if (!out.valid()) return nullptr;
  const AcGeVector3d normal = curve->normal();
  const double r = curve->radius();
  // Two perpendicular unit vectors in the circle's plane give the four quadrant points. For normal
  // (0,0,1) and d1 = (1,0,0), d2 is (0,-1,0), so codes 11 to 14 run clockwise seen from the
  // normal's tip.
  const AcGeVector3d d1 = normal.perpVector(), d2 = d1.crossProduct(normal);
  const AcGePoint3d c = curve->center();
  out.type("CIRCLE", pick).real(40, r).point(10, c);
  out.point(11, c + d1 * r).point(12, c + d2 * r).point(13, c - d1 * r).point(14, c - d2 * r);
  return out.finish(flag, &normal);
}

resbuf* UtilsRxSrv::getEllipseData(AcDbEllipse* curve, AcGePoint3d pick, AcGeMatrix3d transform, int flag) {
  if (!curve) return nullptr;
  ListOut out(curve, transform);
  if (!out.valid()) return nullptr;
  AcGePoint3d c;
  AcGeVector3d normal, major;
  double ratio = 1, startParam = 0, endParam = 0;
  curve->get(c, normal, major, ratio, startParam, endParam);
  const AcGeVector3d minor = curve->minorAxis();
  out.type("ELLIPSE", pick).real(40, ratio).point(10, c);
  out.point(11, c + major).point(12, c + minor).point(13, c - major).point(14, c - minor);
  // Codes 15, 16, 41 and 42 appear just for an open ellipse, so a reader can tell an elliptical
  // arc by their presence.
  if (!curve->isClosed()) {
    AcGePoint3d start, end;
    curve->getStartPoint(start);
    curve->getEndPoint(end);
    out.point(15, start).point(16, end).real(41, startParam).real(42, endParam);
  }
  return out.finish(flag, &normal);
}

resbuf* UtilsRxSrv::getXlineData(AcDbXline* curve, AcGePoint3d pick, AcGeMatrix3d transform, int flag) {
  return directionList("XLINE", curve, pick, transform, flag);
}

resbuf* UtilsRxSrv::getRayData(AcDbRay* curve, AcGePoint3d pick, AcGeMatrix3d transform, int flag) {
  return directionList("RAY", curve, pick, transform, flag);
}

resbuf* UtilsRxSrv::getLwPolylineData(AcDbPolyline* curve, AcGePoint3d pick, AcGeMatrix3d transform, int flag) {
  if (!curve) return nullptr;
  ads_name name;
  // ListOut would refuse such a curve as well; testing here spares the segment search.
  if (acdbGetAdsName(name, curve->objectId()) != Acad::eOk) return nullptr;
  // The search works in the polyline's own space, so the pick is taken back through the inverse;
  // the list itself still reports the original pick.
  const AcGePoint3d local = transform.inverse() * pick;
  AcGeLineSeg3d line;
  if (getPolylineLineSeg(curve, local, line))
    return lineList(curve, pick, transform, flag, line.startPoint(), line.endPoint());
  AcGeCircArc3d arc;
  if (getPolylineArcSeg(curve, local, arc))
    return arcList(curve, pick, transform, flag, arc.radius(), arc.startAng(), arc.endAng(), arc.center(),
                   arc.startPoint(), arc.endPoint(), curve->normal());
  return nullptr;
}

// --- tolerances and segment search ------------------------------------------------------------

namespace {

// Reads go through the service's own virtual methods, so a derived class can supply the variables.
// If one cannot be read, the answer is 0 and tol is unchanged.
int boxTolerance(TQRxUtilsSrv& utils, const char* boxVariable, AcGeTol& tol) {
  int box = 0;
  double viewSize = 0;
  AcGePoint2d screen;
  if (!utils.getVarInt(boxVariable, &box) || !utils.getVarReal("viewsize", &viewSize) ||
      !utils.getVarPoint2d("screensize", &screen))
    return 0;
  tol.setEqualPoint(tqPickTolerance(viewSize, screen.y, box));
  return 1;
}

// False only when the point is surely farther than `tol` from segment i (from vertex i to the
// next): a cheap test on the vertices in the polyline's own plane before the exact one. A line
// lies within its end points' box; an arc of bulge b over a chord of half length h has the
// sagitta s = |b| h and radius r = (h^2 + s^2) / 2s, so no point of it is farther than
// r + |s - r| from the chord's middle.
bool mayLieOn(const AcDbPolyline& polyline, unsigned int i, const AcGePoint3d& ocs, double tol) {
  const std::vector<AcDbPolyline::Vertex>& vertices = polyline.vertices();
  // A lightweight polyline is flat, so a height difference above the tolerance settles the matter
  // for every segment.
  if (std::fabs(ocs.z - polyline.elevation()) > tol) return false;
  const AcDbPolyline::Vertex& a = vertices[i];
  // The index wraps, so the last vertex pairs with the first, as in the closing segment of a
  // closed polyline.
  const AcGePoint2d& b = vertices[(i + 1) % vertices.size()].pt;
  const AcGePoint2d q(ocs.x, ocs.y);
  if (a.bulge == 0)
    return q.x >= std::min(a.pt.x, b.x) - tol && q.x <= std::max(a.pt.x, b.x) + tol &&
           q.y >= std::min(a.pt.y, b.y) - tol && q.y <= std::max(a.pt.y, b.y) + tol;
  // For a chord from (0,0) to (10,0) with bulge 0.5: h = 5, s = 2.5, r = 31.25 / 5 = 6.25, and the
  // reach is 6.25 + 3.75 = 10 plus the tolerance. That is wider than the arc, which only sends
  // more points to the exact test.
  const double h = a.pt.distanceTo(b) / 2, s = std::fabs(a.bulge) * h;
  // Coincident vertices give a zero sagitta, which the radius formula would divide by; the exact
  // test decides instead.
  if (s <= 0) return true;
  const double r = (h * h + s * s) / (2 * s);
  const AcGePoint2d middle((a.pt.x + b.x) / 2, (a.pt.y + b.y) / 2);
  return q.distanceTo(middle) <= r + std::fabs(s - r) + tol;
}

// The first matching segment in vertex order wins. The segment argument doubles as scratch space,
// so after an answer of 0 its content means nothing.
template <class Segment, class Read>
int findSegment(TQRxUtilsSrv& utils, AcDbPolyline* polyline, const AcGePoint3d& point, AcDbPolyline::SegType kind,
                Segment& segment, Read read) {
  AcGeTol tol;
  if (!polyline || !utils.getPickboxTolerance(tol)) return 0;
  const unsigned int n = polyline->numVerts();
  // Vertices are stored in the polyline's object coordinates, so the cheap test needs the
  // converted point, while isOn gets the world point. The conversion is the same for all segments
  // and is done once.
  const AcGePoint3d ocs = cad::wcsToOcs(point, polyline->normal());
  for (unsigned int i = 0; i < n; ++i)
    if (mayLieOn(*polyline, i, ocs, tol.equalPoint()) && polyline->segType(i) == kind &&
        read(*polyline, i, segment) == Acad::eOk && segment.isOn(point, tol))
      return 1;
  return 0;
}

}  // namespace

int UtilsRxSrv::getPickboxTolerance(AcGeTol& tol) { return boxTolerance(*this, "pickbox", tol); }
int UtilsRxSrv::getApertureTolerance(AcGeTol& tol) { return boxTolerance(*this, "aperture", tol); }

int UtilsRxSrv::getPolylineArcSeg(AcDbPolyline* polyline, AcGePoint3d point, AcGeCircArc3d& arc) {
  return findSegment(*this, polyline, point, AcDbPolyline::kArc, arc,
                     [](const AcDbPolyline& p, unsigned int i, AcGeCircArc3d& s) { return p.getArcSegAt(i, s); });
}

int UtilsRxSrv::getPolylineLineSeg(AcDbPolyline* polyline, AcGePoint3d point, AcGeLineSeg3d& line) {
  return findSegment(*this, polyline, point, AcDbPolyline::kLine, line,
                     [](const AcDbPolyline& p, unsigned int i, AcGeLineSeg3d& s) { return p.getLineSegAt(i, s); });
}
