// Polylines: LWPOLYLINE (vertex groups), the complex POLYLINE with its VERTEX and SEQEND
// sub-entities in 2D, 3D and mesh forms, bulge arcs, extents, transformation and explode.
#include <algorithm>
#include <cmath>

#include "cad/curves.h"
#include "cad/polylines.h"
#include "cad/terminal.h"
#include "db/core.h"
#include "db/curveshape.h"
#include "db/fields.h"
#include "db/hostclass.h"
#include "db/xdata.h"

// Stores, edits, transforms, measures and explodes two families of polylines: a light one that
// keeps its vertices in an array, and complex ones that own vertex and SEQEND objects by id. Flat
// forms keep points in the plane of a normal (OCS) with an elevation and a bulge per segment; 3D
// and mesh forms keep world points (WCS). For extents, explode and shape pieces, flat polylines
// are turned into a chain of points with parallel bulges, whose curved segments go through
// bulgeArc. A complex polyline outside a database holds its vertices as pending pointers, and
// inside one as ids that may name erased objects.
CAD_HOST_CLASS(AcDbPolyline, AcDbCurve, "LWPOLYLINE")
CAD_HOST_ABSTRACT(AcDbComplexPolyline, AcDbCurve)
CAD_HOST_CLASS(AcDb2dPolyline, AcDbComplexPolyline, "POLYLINE")
CAD_HOST_CLASS(AcDb3dPolyline, AcDbComplexPolyline, "POLYLINE")
CAD_HOST_CLASS(AcDbPolygonMesh, AcDbComplexPolyline, "POLYLINE")
CAD_HOST_CLASS(AcDbPolyFaceMesh, AcDbComplexPolyline, "POLYLINE")
CAD_HOST_ABSTRACT(AcDbVertex, AcDbEntity)
CAD_HOST_CLASS(AcDb2dVertex, AcDbVertex, "VERTEX")
CAD_HOST_CLASS(AcDb3dPolylineVertex, AcDbVertex, "VERTEX")
CAD_HOST_CLASS(AcDbPolygonMeshVertex, AcDbVertex, "VERTEX")
CAD_HOST_CLASS(AcDbPolyFaceMeshVertex, AcDbVertex, "VERTEX")
CAD_HOST_CLASS(AcDbFaceRecord, AcDbVertex, "VERTEX")
CAD_HOST_CLASS(AcDbSequenceEnd, AcDbEntity, "SEQEND")
CAD_DEFINE_DWG_FIELDS(AcDbPolyline, AcDbCurve)
CAD_DEFINE_DWG_FIELDS(AcDb2dPolyline, AcDbComplexPolyline)
CAD_DEFINE_DWG_FIELDS(AcDb3dPolyline, AcDbComplexPolyline)
CAD_DEFINE_DWG_FIELDS(AcDbPolygonMesh, AcDbComplexPolyline)
CAD_DEFINE_DWG_FIELDS(AcDbPolyFaceMesh, AcDbComplexPolyline)
CAD_DEFINE_DWG_FIELDS(AcDbVertex, AcDbEntity)
CAD_DEFINE_DWG_FIELDS(AcDb2dVertex, AcDbVertex)
CAD_DEFINE_DWG_FIELDS(AcDb3dPolylineVertex, AcDbVertex)
CAD_DEFINE_DWG_FIELDS(AcDbPolygonMeshVertex, AcDbVertex)
CAD_DEFINE_DWG_FIELDS(AcDbPolyFaceMeshVertex, AcDbVertex)
CAD_DEFINE_DWG_FIELDS(AcDbFaceRecord, AcDbVertex)
CAD_DEFINE_DWG_FIELDS(AcDbSequenceEnd, AcDbEntity)

namespace cad {

// The arc of a bulge segment from p0 to p1 in the plane (z kept): centre, radius and the
// counter-clockwise angles from start to end.
bool bulgeArc(const AcGePoint3d& p0, const AcGePoint3d& p1, double bulge, AcGePoint3d& center, double& radius,
              double& a0, double& a1) {
  // Worked example: from (1,0) to (0,1) with bulge 0.41421, theta is a quarter turn, the chord
  // 1.41421 and the radius 1. The distance h is 0.70711 from the chord middle (0.5,0.5) along the
  // left normal, so the centre is (0,0) and the angles run from 0 to half pi.
  double dx = p1.x - p0.x, dy = p1.y - p0.y;
  double chord = std::hypot(dx, dy);
  // Either zero would end in a division by zero below. The outputs stay unset then, so callers
  // must test the result before they read them; most of the drawing code falls back to a straight
  // segment.
  if (bulge == 0 || chord == 0) return false;
  // The bulge is the tangent of a quarter of the arc's angle: bulge 1 gives theta = pi, a half
  // circle. Theta keeps the sign of the bulge and stays within a full turn.
  double theta = 4 * std::atan(bulge);
  radius = chord / (2 * std::sin(std::fabs(theta) / 2));
  double h = radius * std::cos(theta / 2);  // signed distance from chord middle to centre
  double mx = (p0.x + p1.x) / 2, my = (p0.y + p1.y) / 2;
  double nx = -dy / chord, ny = dx / chord;  // left normal of the chord
  // centre lies to the left of the chord for a positive bulge below half a turn
  double side = (bulge > 0) == (std::fabs(theta) <= kPi) ? 1 : -1;
  // The sign of h is dropped because side already accounts for arcs past half a turn, where the
  // centre changes to the other side of the chord.
  double hh = std::fabs(h);
  center = AcGePoint3d(mx + nx * hh * side, my + ny * hh * side, p0.z);
  double s0 = std::atan2(p0.y - center.y, p0.x - center.x);
  double s1 = std::atan2(p1.y - center.y, p1.x - center.x);
  // A positive bulge runs counter-clockwise from p0 to p1. A negative one runs clockwise, so the
  // ends are swapped to keep a0 to a1 counter-clockwise; callers then can't take a0 for the angle
  // of p0.
  if (bulge > 0) {
    a0 = normalizeAngle(s0);
    a1 = normalizeAngle(s1);
  } else {
    a0 = normalizeAngle(s1);
    a1 = normalizeAngle(s0);
  }
  return true;
}

// Lines and arcs of a chain of OCS points with bulges, as new entities with the source's properties.
void explodeChain(const AcDbEntity* src, const std::vector<AcGePoint3d>& ocs, const std::vector<double>& bulges,
                  bool closed, const AcGeVector3d& normal, double thickness, AcDbVoidPtrArray& set) {
  size_t n = ocs.size();
  if (n < 2) return;
  // A closed chain has one more segment, from the last point back to the first: 4 points give 4
  // segments closed and 3 open. The modulo below makes that step.
  size_t segs = closed ? n : n - 1;
  for (size_t i = 0; i < segs; ++i) {
    const AcGePoint3d& a = ocs[i];
    const AcGePoint3d& b = ocs[(i + 1) % n];
    // A chain may carry fewer bulges than points; the segments without one are straight.
    double bulge = i < bulges.size() ? bulges[i] : 0;
    AcGePoint3d c;
    double r, a0, a1;
    AcDbEntity* e = nullptr;
    // When bulgeArc refuses a segment whose ends coincide, the line branch takes it, so a chain
    // still gives one entity per segment.
    if (bulge != 0 && bulgeArc(a, b, bulge, c, r, a0, a1)) {
      auto* arc = new AcDbArc(ocsToWcs(c, normal), normal, r, a0, a1);
      arc->setThickness(thickness);
      e = arc;
    } else {
      // Points and centre are in OCS while the entities are built from world points, hence the
      // conversions. Thickness runs along the normal, so the line gets the normal too.
      auto* line = new AcDbLine(ocsToWcs(a, normal), ocsToWcs(b, normal));
      line->setNormal(normal);
      line->setThickness(thickness);
      e = line;
    }
    e->setPropertiesFrom(src);
    // The set receives plain pointers to entities that belong to no database yet; whoever holds
    // the set has to add or delete them.
    set.append(e);
  }
}

void chainExtents(const std::vector<AcGePoint3d>& ocs, const std::vector<double>& bulges, bool closed,
                  const AcGeVector3d& normal, AcDbExtents& e) {
  // straight segments reach no further than their vertices; arcs may bulge past them
  size_t n = ocs.size();
  // The count is forced to 0 below two points, as n - 1 would wrap round for an empty chain.
  size_t segs = n < 2 ? 0 : closed ? n : n - 1;
  for (size_t i = 0; i < segs && i < bulges.size(); ++i) {
    AcGePoint3d c;
    double r, a0, a1;
    if (bulges[i] != 0 && bulgeArc(ocs[i], ocs[(i + 1) % n], bulges[i], c, r, a0, a1))
      addArcExtents(c, normal, r, a0, a1, e);
  }
  // The vertices go in even when no segment exists, so a single point still gives extents.
  for (const auto& p : ocs) e.addPoint(ocsToWcs(p, normal));
}

// Determinant of the upper left 3x3 part, expanded along the first row; translation has no part in
// it. A negative value means that the matrix mirrors, which the transformBy methods use to turn
// bulges round.
double det3(const AcGeMatrix3d& m) {
  return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
         m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

}  // namespace cad

// --- LWPOLYLINE -----------------------------------------------------------------------------------

AcDbPolyline::AcDbPolyline() = default;
// Only reserves room: the polyline still has no vertices, and index 0 is invalid until one is
// added.
AcDbPolyline::AcDbPolyline(unsigned int n) { mVerts.reserve(n); }

// The count is for readers of the text forms. vertsIn doesn't need it, since it counts the 10
// groups itself, and the table gives this row no reader.
void AcDbPolyline::countOut(const AcDbObject* o, cad::DxfStream& s) {
  if (s.mode == cad::Mode::Binary) return;
  s.putInt(90, static_cast<int64_t>(static_cast<const AcDbPolyline*>(o)->mVerts.size()));
}

void AcDbPolyline::vertsOut(const AcDbObject* o, cad::DxfStream& s) {
  auto* p = static_cast<const AcDbPolyline*>(o);
  for (const auto& v : p->mVerts) {
    // The z is 0 because all vertices share one elevation, which has its own group 38.
    s.putPoint(10, AcGePoint3d(v.pt.x, v.pt.y, 0), 2);
    // A file leaves out zero widths, but one nonzero width brings both groups: widths 0 and 0.5
    // write 40 and 41. The other modes write both for each vertex.
    if (s.mode != cad::Mode::File || v.startWidth != 0 || v.endWidth != 0) {
      s.putReal(40, v.startWidth);
      s.putReal(41, v.endWidth);
    }
    if (s.mode != cad::Mode::File || v.bulge != 0) s.putReal(42, v.bulge);
  }
}

// Reads one vertex per call, starting at its 10 group, and leaves s.pos at the first item that
// isn't part of it. `first` marks the call that starts a new list; without the clear there, a
// second read would append to the old vertices.
void AcDbPolyline::vertsIn(AcDbObject* o, cad::DxfStream& s, bool first) {
  auto* p = static_cast<AcDbPolyline*>(o);
  if (first) {  // the list is sized once for the vertices that follow
    p->mVerts.clear();
    size_t n = 0;
    // Counts to the end of the items, so the sum may take in 10 groups that aren't vertices; it
    // only sets the capacity, and a surplus costs nothing but memory.
    for (size_t k = s.pos; k < s.items.size(); ++k) n += s.items[k].code == 10;
    p->mVerts.reserve(n);
  }
  Vertex v;
  v.pt = AcGePoint2d(s.cur().v.p.x, s.cur().v.p.y);
  ++s.pos;
  // The groups of a vertex may come in whatever order. A 91 is stepped over without being kept,
  // since stopping there would cut off the widths or bulge behind it; any other code, such as the
  // next 10, ends the vertex.
  while (!s.atEnd()) {
    int c = s.cur().code;
    if (c == 40) v.startWidth = s.cur().v.asReal();
    else if (c == 41) v.endWidth = s.cur().v.asReal();
    else if (c == 42) v.bulge = s.cur().v.asReal();
    else if (c != 91) break;
    ++s.pos;
  }
  p->mVerts.push_back(v);
}

void AcDbPolyline::vertsReset(AcDbObject* o) { static_cast<AcDbPolyline*>(o)->mVerts.clear(); }

const cad::FieldTable* AcDbPolyline::fieldTableOf() {
  using namespace cad;
  using L = AcDbPolyline;
  // Built on the first call and kept for the process, so the returned pointer stays valid. The
  // vertex row has writer, reader and reset together; a new per-vertex value has to be handled in
  // vertsOut and vertsIn, not by a row here.
  static const FieldTable t{AcDbEntity::fieldTableOf(), {
      sub("AcDbPolyline"),
      custom(90, &L::countOut, nullptr, nullptr),
      fld<&L::mFlags>(70,       FK::Int16,   I(0)),
      fld<&L::mConstWidth>(43,  FK::Real,    R(0),  kOptFile),
      fld<&L::mElevation>(38,   FK::Real,    R(0),  kOptFile),
      fld<&L::mThickness>(39,   FK::Real,    R(0),  kOptFile),
      custom(10, &L::vertsOut, &L::vertsIn, &L::vertsReset),
      fld<&L::mNormal>(210,     FK::Vector3, kZ(),  kOptFile),
  }};
  return &t;
}

Acad::ErrorStatus AcDbPolyline::addVertexAt(unsigned int index, const AcGePoint2d& pt, double bulge, double sw, double ew) {
  // An index equal to the count is allowed and appends; removal and the getters refuse it.
  if (index > mVerts.size()) return Acad::eInvalidIndex;
  Vertex v;
  v.pt = pt;
  v.bulge = bulge;
  // Negative widths are stored as 0.
  v.startWidth = sw < 0 ? 0 : sw;
  v.endWidth = ew < 0 ? 0 : ew;
  mVerts.insert(mVerts.begin() + index, v);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::removeVertexAt(unsigned int index) {
  if (index >= mVerts.size()) return Acad::eInvalidIndex;
  mVerts.erase(mVerts.begin() + index);
  return Acad::eOk;
}
// Gives the point as stored, in the polyline's own plane; the overload for 3D points adds the
// elevation and converts to world coordinates.
Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int i, AcGePoint2d& pt) const {
  if (i >= mVerts.size()) return Acad::eInvalidIndex;
  pt = mVerts[i].pt;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int i, AcGePoint3d& pt) const {
  if (i >= mVerts.size()) return Acad::eInvalidIndex;
  pt = cad::ocsToWcs(AcGePoint3d(mVerts[i].pt.x, mVerts[i].pt.y, mElevation), mNormal);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::setPointAt(unsigned int i, const AcGePoint2d& pt) {
  if (i >= mVerts.size()) return Acad::eInvalidIndex;
  mVerts[i].pt = pt;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::getBulgeAt(unsigned int i, double& b) const {
  if (i >= mVerts.size()) return Acad::eInvalidIndex;
  b = mVerts[i].bulge;
  return Acad::eOk;
}
// The bulge belongs to the segment that starts at vertex i. On the last vertex it shapes the
// closing segment, so it has no effect while the polyline is open.
Acad::ErrorStatus AcDbPolyline::setBulgeAt(unsigned int i, double b) {
  if (i >= mVerts.size()) return Acad::eInvalidIndex;
  mVerts[i].bulge = b;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::getWidthsAt(unsigned int i, double& sw, double& ew) const {
  if (i >= mVerts.size()) return Acad::eInvalidIndex;
  sw = mVerts[i].startWidth;
  ew = mVerts[i].endWidth;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::setWidthsAt(unsigned int i, double sw, double ew) {
  if (i >= mVerts.size()) return Acad::eInvalidIndex;
  mVerts[i].startWidth = sw;
  mVerts[i].endWidth = ew;
  return Acad::eOk;
}
// With three vertices, segments 0 and 1 exist when open, and segment 2, from vertex 2 back to 0,
// only when closed. Coincident ends are tested before the bulge, as no arc can be drawn over a
// zero chord.
AcDbPolyline::SegType AcDbPolyline::segType(unsigned int i) const {
  if (mVerts.empty()) return kEmpty;
  if (mVerts.size() == 1) return kPoint;
  if (i >= mVerts.size() || (i == mVerts.size() - 1 && !isClosed())) return kEmpty;
  const auto& a = mVerts[i].pt;
  const auto& b = mVerts[(i + 1) % mVerts.size()].pt;
  if (a.isEqualTo(b)) return kCoincident;
  return mVerts[i].bulge != 0 ? kArc : kLine;
}
Acad::ErrorStatus AcDbPolyline::getLineSegAt(unsigned int i, AcGeLineSeg3d& seg) const {
  if (segType(i) != kLine) return Acad::eNotApplicable;
  AcGePoint3d a, b;
  // The status of both calls can be ignored: segType has already shown that i and its successor
  // are valid.
  getPointAt(i, a);
  getPointAt((i + 1) % numVerts(), b);
  seg.set(a, b);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::getArcSegAt(unsigned int i, AcGeCircArc3d& arc) const {
  if (segType(i) != kArc) return Acad::eNotApplicable;
  const Vertex& v0 = mVerts[i];
  const Vertex& v1 = mVerts[(i + 1) % mVerts.size()];
  AcGePoint3d c;
  double r, a0, a1;
  if (!cad::bulgeArc(AcGePoint3d(v0.pt.x, v0.pt.y, mElevation), AcGePoint3d(v1.pt.x, v1.pt.y, mElevation), v0.bulge,
                     c, r, a0, a1))
    return Acad::eNotApplicable;
  // The end angle may be smaller than the start when the arc crosses angle 0. From 1.5 pi to 0.5
  // pi the sweep is pi, and the end becomes 2.5 pi, so that the end always lies past the start; a
  // sweep of zero is taken as a full turn.
  double sweep = cad::normalizeAngle(a1 - a0);
  // The angles were measured in OCS, so the reference direction must be the OCS X axis. For a
  // negative bulge the arc starts at vertex i + 1, because bulgeArc swaps the ends.
  arc.set(cad::ocsToWcs(c, mNormal), mNormal, cad::arbitraryXAxis(mNormal), r, a0, a0 + (sweep == 0 ? cad::kTwoPi : sweep));
  return Acad::eOk;
}
// Bit 1 is the closed flag; the other bits of group 70 are kept.
void AcDbPolyline::setClosed(bool v) { mFlags = static_cast<int16_t>(v ? (mFlags | 1) : (mFlags & ~1)); }
void AcDbPolyline::setElevation(double e) { mElevation = e; }
Acad::ErrorStatus AcDbPolyline::setThickness(double t) { mThickness = t; return Acad::eOk; }
// Normalised because the OCS conversions work from this direction. The stored points aren't
// converted, so a new normal moves the polyline in world space.
void AcDbPolyline::setNormal(const AcGeVector3d& n) { mNormal = n.normal(); }
// Overwrites the widths of the vertices present now; one added later keeps the widths it is given.
Acad::ErrorStatus AcDbPolyline::setConstantWidth(double w) {
  mConstWidth = w;
  for (auto& v : mVerts) v.startWidth = v.endWidth = w;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::getStartPoint(AcGePoint3d& p) const { return getPointAt(0, p); }
Acad::ErrorStatus AcDbPolyline::getEndPoint(AcGePoint3d& p) const {
  if (mVerts.empty()) return Acad::eInvalidIndex;
  // A closed polyline ends where it starts, at vertex 0.
  return getPointAt(isClosed() ? 0 : static_cast<unsigned int>(mVerts.size() - 1), p);
}

namespace {
// Appends to both lists without clearing them, so callers pass empty ones. The lists stay
// parallel, bulge k belonging to the segment that leaves point k.
void lwChain(const AcDbPolyline* p, std::vector<AcGePoint3d>& pts, std::vector<double>& bulges) {
  for (const auto& v : p->vertices()) {
    pts.emplace_back(v.pt.x, v.pt.y, p->elevation());
    bulges.push_back(v.bulge);
  }
}
}  // namespace

Acad::ErrorStatus AcDbPolyline::getGeomExtents(AcDbExtents& e) const {
  if (mVerts.empty()) return Acad::eNullExtents;
  // The buffers keep their capacity from call to call on each thread, which spares an allocation
  // per polyline. They hold the previous polyline's data until cleared.
  thread_local std::vector<AcGePoint3d> pts;
  thread_local std::vector<double> bulges;
  pts.clear();
  bulges.clear();
  lwChain(this, pts, bulges);
  e = AcDbExtents();
  cad::chainExtents(pts, bulges, isClosed(), mNormal, e);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::transformBy(const AcGeMatrix3d& m) {
  std::vector<AcGePoint3d> wcs;
  // World points are taken first, while the old normal and elevation are still in place; both are
  // overwritten below.
  for (const auto& v : mVerts) wcs.push_back(m * cad::ocsToWcs(AcGePoint3d(v.pt.x, v.pt.y, mElevation), mNormal));
  AcGeVector3d n = (m * mNormal).normal();
  // A matrix that flattens the normal to zero leaves no plane to store the points in. This returns
  // before a member has changed.
  if (n.isZeroLength()) return Acad::eInvalidInput;
  bool flip = cad::det3(m) < 0;
  // Widths have a single scale, taken from the length of the transformed OCS X axis: under a
  // uniform scale of 2, a width of 0.5 becomes 1. Bulges are ratios and need no scaling, just a
  // change of sign when mirrored.
  double s = (m * cad::arbitraryXAxis(mNormal)).length();
  mNormal = n;
  for (size_t k = 0; k < mVerts.size(); ++k) {
    AcGePoint3d q = cad::wcsToOcs(wcs[k], n);
    mVerts[k].pt = AcGePoint2d(q.x, q.y);
    mElevation = q.z;
    if (flip) mVerts[k].bulge = -mVerts[k].bulge;
    mVerts[k].startWidth *= s;
    mVerts[k].endWidth *= s;
  }
  mConstWidth *= s;
  return cad::xdataFollows(this, m);
}

Acad::ErrorStatus AcDbPolyline::explode(AcDbVoidPtrArray& set) const {
  std::vector<AcGePoint3d> pts;
  std::vector<double> bulges;
  lwChain(this, pts, bulges);
  // With fewer than two vertices nothing is appended and the result is still eOk.
  cad::explodeChain(this, pts, bulges, isClosed(), mNormal, mThickness, set);
  return Acad::eOk;
}

// --- vertices and SEQEND -------------------------------------------------------------------------

const cad::FieldTable* AcDbVertex::fieldTableOf() {
  using namespace cad;
  static const FieldTable t{AcDbEntity::fieldTableOf(), {sub("AcDbVertex")}};
  return &t;
}
Acad::ErrorStatus AcDbVertex::setPosition(const AcGePoint3d& p) { mPosition = p; return Acad::eOk; }
void AcDbVertex::setVertexFlags(int16_t f) { mVFlags = f; }
// Treats the position as a world point. The vertices of a flat polyline are stored in their
// owner's plane, so the owner's transformBy converts them itself and sets the positions instead of
// calling this.
Acad::ErrorStatus AcDbVertex::transformBy(const AcGeMatrix3d& m) { mPosition = m * mPosition; return cad::xdataFollows(this, m); }

AcDb2dVertex::AcDb2dVertex() = default;
AcDb2dVertex::AcDb2dVertex(const AcGePoint3d& p, double b, double sw, double ew, double tan)
    : mStartWidth(sw), mEndWidth(ew), mBulge(b), mTangent(tan) {
  // Set in the body because the position is a member of the base class, which an initialiser list
  // can't name.
  mPosition = p;
}
const cad::FieldTable* AcDb2dVertex::fieldTableOf() {
  using namespace cad;
  using V = AcDb2dVertex;
  static const FieldTable t{AcDbVertex::fieldTableOf(), {
      sub("AcDb2dVertex"),
      fld<&V::mPosition>(10,   FK::Point3, P(0, 0, 0)),
      fld<&V::mStartWidth>(40, FK::Real,   R(0), kOptFile),
      fld<&V::mEndWidth>(41,   FK::Real,   R(0), kOptFile),
      fld<&V::mBulge>(42,      FK::Real,   R(0), kOptFile),
      fld<&V::mVFlags>(70,     FK::Int16,  I(0)),
      fld<&V::mTangent>(50,    FK::Angle,  R(0), kOptFile),
  }};
  return &t;
}
Acad::ErrorStatus AcDb2dVertex::setBulge(double b) { mBulge = b; return Acad::eOk; }
Acad::ErrorStatus AcDb2dVertex::setStartWidth(double w) { mStartWidth = w; return Acad::eOk; }
Acad::ErrorStatus AcDb2dVertex::setEndWidth(double w) { mEndWidth = w; return Acad::eOk; }

// FLAGS serves both as the constructor's value and as the default of group 70, so that a new
// vertex and the field table agree. The value 192 is 128 and 64 together, while a face record has
// 128 alone.
#define CAD_SIMPLE_VERTEX(CLASS, MARKER, FLAGS)                                 \
  CLASS::CLASS() { mVFlags = FLAGS; }                                           \
  const cad::FieldTable* CLASS::fieldTableOf() {                                \
    using namespace cad;                                                        \
    static const FieldTable t{AcDbVertex::fieldTableOf(), {                     \
        sub(MARKER),                                                            \
        fld<&CLASS::mPosition>(10, FK::Point3, P(0, 0, 0)),                     \
        fld<&CLASS::mVFlags>(70,   FK::Int16,  I(FLAGS)),                       \
    }};                                                                         \
    return &t;                                                                  \
  }
CAD_SIMPLE_VERTEX(AcDb3dPolylineVertex, "AcDb3dPolylineVertex", 32)
CAD_SIMPLE_VERTEX(AcDbPolygonMeshVertex, "AcDbPolygonMeshVertex", 64)
CAD_SIMPLE_VERTEX(AcDbPolyFaceMeshVertex, "AcDbPolyFaceMeshVertex", 192)
AcDb3dPolylineVertex::AcDb3dPolylineVertex(const AcGePoint3d& p) {
  // This constructor doesn't run the default one, so the flag has to be set here as well.
  mVFlags = 32;
  mPosition = p;
}

AcDbFaceRecord::AcDbFaceRecord() { mVFlags = 128; }
const cad::FieldTable* AcDbFaceRecord::fieldTableOf() {
  using namespace cad;
  using F = AcDbFaceRecord;
  static const FieldTable t{AcDbVertex::fieldTableOf(), {
      sub("AcDbFaceRecord"),
      fld<&F::mPosition>(10, FK::Point3, P(0, 0, 0)),
      fld<&F::mVFlags>(70,   FK::Int16,  I(128)),
      custom(71, &F::indexOut, &F::indexIn, nullptr, 0, {72, 73, 74}),
  }};
  return &t;
}
// Outside binary, zero indexes are left out: corners 1, 2, 3, 0 write groups 71, 72 and 73. Binary
// writes all four.
void AcDbFaceRecord::indexOut(const AcDbObject* o, cad::DxfStream& s) {
  auto* f = static_cast<const AcDbFaceRecord*>(o);
  for (int i = 0; i < 4; ++i)
    if (f->mIndex[i] != 0 || s.mode == cad::Mode::Binary) s.putInt(71 + i, f->mIndex[i]);
}
void AcDbFaceRecord::indexIn(AcDbObject* o, cad::DxfStream& s, bool first) {
  auto* f = static_cast<AcDbFaceRecord*>(o);
  // Groups that were left out must read as 0, so all four are cleared on the first call. Each call
  // then takes one item, and code 73 goes to index 2.
  if (first) std::fill(f->mIndex, f->mIndex + 4, 0);
  int c = s.cur().code;
  if (c >= 71 && c <= 74) f->mIndex[c - 71] = static_cast<int16_t>(s.cur().v.asInt());
  ++s.pos;
}
// The mask keeps the index within the four corners by wrapping: 4 writes corner 0.
void AcDbFaceRecord::setVertexAt(int i, int16_t v) { mIndex[i & 3] = v; }

const cad::FieldTable* AcDbSequenceEnd::fieldTableOf() {
  using namespace cad;
  static const FieldTable t{AcDbEntity::fieldTableOf(), {}};
  return &t;
}

// --- complex polylines ---------------------------------------------------------------------------

void AcDbComplexPolyline::followOut(const AcDbObject*, cad::DxfStream& s) {
  // Tells a DXF reader that VERTEX entities follow. Binary stores the ids of the sub-entities
  // instead, in subsOut.
  if (s.mode != cad::Mode::Binary) s.putInt(66, 1);
}

// The order is fixed, count, vertex ids, then SEQEND, because subsIn reads by position. The 361 is
// written even when the id is null.
void AcDbComplexPolyline::subsOut(const AcDbObject* o, cad::DxfStream& s) {
  auto* p = static_cast<const AcDbComplexPolyline*>(o);
  s.putInt(90, static_cast<int64_t>(p->mVertices.size()));
  for (auto id : p->mVertices) s.putId(360, id);
  s.putId(361, p->mSeqEnd);
}

void AcDbComplexPolyline::subsIn(AcDbObject* o, cad::DxfStream& s, bool) {
  auto* p = static_cast<AcDbComplexPolyline*>(o);
  p->mVertices.clear();
  size_t n = static_cast<size_t>(s.cur().v.asInt());
  ++s.pos;
  // The count is only an upper limit: the loop also ends at the last item or at the first code
  // other than 360, so a count that is too large, or negative and wrapped, can't run past the
  // data.
  for (size_t k = 0; k < n && !s.atEnd() && s.cur().code == 360; ++k, ++s.pos) p->mVertices.push_back(s.cur().v.id);
  if (!s.atEnd() && s.cur().code == 361) {
    p->mSeqEnd = s.cur().v.id;
    ++s.pos;
  }
}

// The four polyline classes share these rows and differ in the marker alone. The vector is
// returned by value, so each class's table has its own copy. The elevation is stored as a point of
// which z is the height.
std::vector<cad::FieldRow> AcDbComplexPolyline::headerRows(const char* marker) {
  using namespace cad;
  using C = AcDbComplexPolyline;
  return {
      sub(marker),
      custom(66, &C::followOut, nullptr, nullptr),
      fld<&C::mElevation>(10,  FK::Point3,  P(0, 0, 0)),
      fld<&C::mThickness>(39,  FK::Real,    R(0), kOpt),
      fld<&C::mFlags>(70,      FK::Int16,   I(0)),
      fld<&C::mStartWidth>(40, FK::Real,    R(0), kOptFile),
      fld<&C::mEndWidth>(41,   FK::Real,    R(0), kOptFile),
      fld<&C::mM>(71,          FK::Int16,   I(0), kOptFile),
      fld<&C::mN>(72,          FK::Int16,   I(0), kOptFile),
      fld<&C::mSmoothM>(73,    FK::Int16,   I(0), kOptFile),
      fld<&C::mSmoothN>(74,    FK::Int16,   I(0), kOptFile),
      fld<&C::mCurveType>(75,  FK::Int16,   I(0), kOptFile),
      fld<&C::mNormal>(210,    FK::Vector3, kZ(), kOptFile),
      custom(90, &C::subsOut, &C::subsIn, nullptr, kBinOnly),
  };
}

// The parent table is the entity's, as the abstract class between has no table of its own; its
// rows come in through headerRows.
#define CAD_POLYLINE_TABLE(CLASS, MARKER)                                                       \
  const cad::FieldTable* CLASS::fieldTableOf() {                                               \
    static const cad::FieldTable t{AcDbEntity::fieldTableOf(), AcDbComplexPolyline::headerRows(MARKER)}; \
    return &t;                                                                                 \
  }
CAD_POLYLINE_TABLE(AcDb2dPolyline, "AcDb2dPolyline")
CAD_POLYLINE_TABLE(AcDb3dPolyline, "AcDb3dPolyline")
CAD_POLYLINE_TABLE(AcDbPolygonMesh, "AcDbPolygonMesh")
CAD_POLYLINE_TABLE(AcDbPolyFaceMesh, "AcDbPolyFaceMesh")

AcDbComplexPolyline::~AcDbComplexPolyline() {
  // Pending vertices belong to the polyline. Code that hands them to a database must empty the
  // list, or they would be deleted here while the database still holds them.
  for (auto* v : pendingVertices) delete v;
}

AcDb2dPolyline::AcDb2dPolyline() = default;
AcDb2dPolyline::AcDb2dPolyline(AcDb::Poly2dType type, const std::vector<AcGePoint3d>& verts, double elevation,
                               bool closed, double sw, double ew, const std::vector<double>* bulges) {
  // The elevation argument sets the height; the z of the given points is dropped below.
  mElevation = AcGePoint3d(0, 0, elevation);
  mFlags = static_cast<int16_t>(closed ? 1 : 0);
  mCurveType = type == AcDb::k2dQuadSplinePoly ? 5 : type == AcDb::k2dCubicSplinePoly ? 6 : 0;
  mStartWidth = sw;
  mEndWidth = ew;
  for (size_t k = 0; k < verts.size(); ++k)
    pendingVertices.push_back(new AcDb2dVertex(AcGePoint3d(verts[k].x, verts[k].y, 0),
                                               bulges && k < bulges->size() ? (*bulges)[k] : 0, sw, ew));
}
// Bit 2 is tested before bit 4. Under bit 4, curve type 5 means quadratic and any other value
// cubic.
AcDb::Poly2dType AcDb2dPolyline::polyType() const {
  if (mFlags & 2) return AcDb::k2dFitCurvePoly;
  if (mFlags & 4) return mCurveType == 5 ? AcDb::k2dQuadSplinePoly : AcDb::k2dCubicSplinePoly;
  return AcDb::k2dSimplePoly;
}

// Bit 8 here, and 16 and 64 in the mesh constructors, are what is3dForm tests to decide whether
// positions are world points. Code that rewrites the flags must keep them.
AcDb3dPolyline::AcDb3dPolyline() { mFlags = 8; }
AcDb3dPolyline::AcDb3dPolyline(AcDb::Poly3dType, const std::vector<AcGePoint3d>& verts, bool closed) {
  mFlags = static_cast<int16_t>(8 | (closed ? 1 : 0));
  for (const auto& p : verts) pendingVertices.push_back(new AcDb3dPolylineVertex(p));
}
AcDbPolygonMesh::AcDbPolygonMesh() { mFlags = 16; }
AcDbPolyFaceMesh::AcDbPolyFaceMesh() { mFlags = 64; }

// Only forgets the ids; the objects themselves aren't erased, and pending vertices stay.
void AcDbComplexPolyline::dropSubEntities() {
  mVertices.clear();
  mSeqEnd = AcDbObjectId::kNull;
}

void AcDbComplexPolyline::subEntityIds(AcDbObjectIdArray& ids) const {
  for (auto id : mVertices) ids.append(id);
  if (!mSeqEnd.isNull()) ids.append(mSeqEnd);
}

// The qualifier is needed, since the bare name would find this method again.
void AcDbComplexPolyline::ensureSeqend() { cad::ensureSeqend(this, mSeqEnd); }

// Before the polyline is in a database the vertex is kept as pending and now belongs to it; the
// result is eOk but the id stays null. On an error the vertex isn't deleted here.
Acad::ErrorStatus AcDbComplexPolyline::appendVertex(AcDbObjectId& id, AcDbVertex* v) {
  id = AcDbObjectId::kNull;
  if (!v) return Acad::eNullEntityPointer;
  if (!database()) {
    pendingVertices.push_back(v);
    return Acad::eOk;
  }
  return cad::appendSubEntity(this, v, mVertices, mSeqEnd, id);
}

Acad::ErrorStatus AcDbComplexPolyline::appendVertex(AcDbVertex* v) {
  AcDbObjectId id;
  return appendVertex(id, v);
}

AcDbObjectIterator* AcDbComplexPolyline::vertexIterator() const { return new AcDbObjectIterator(mVertices); }

// Counts the unerased objects among the ids, face records included, so it may exceed the number of
// points from getVertices. Pending vertices aren't counted.
int AcDbComplexPolyline::numVerts() const {
  int n = 0;
  for (auto id : mVertices)
    if (auto* o = cad::objectOf(id); o && !o->isErased()) ++n;
  return n;
}

Acad::ErrorStatus AcDbComplexPolyline::makeClosed() { mFlags = static_cast<int16_t>(mFlags | 1); return Acad::eOk; }
Acad::ErrorStatus AcDbComplexPolyline::makeOpen() { mFlags = static_cast<int16_t>(mFlags & ~1); return Acad::eOk; }
Acad::ErrorStatus AcDbComplexPolyline::setElevation(double e) { mElevation.z = e; return Acad::eOk; }
Acad::ErrorStatus AcDbComplexPolyline::setNormal(const AcGeVector3d& n) { mNormal = n.normal(); return Acad::eOk; }
Acad::ErrorStatus AcDbComplexPolyline::setThickness(double t) { mThickness = t; return Acad::eOk; }
Acad::ErrorStatus AcDbComplexPolyline::setDefaultStartWidth(double w) { mStartWidth = w; return Acad::eOk; }
Acad::ErrorStatus AcDbComplexPolyline::setDefaultEndWidth(double w) { mEndWidth = w; return Acad::eOk; }

namespace {

bool is3dForm(const AcDbComplexPolyline* p) { return (p->polyFlags() & (8 | 16 | 64)) != 0; }

// Pending vertices or database ones, depending on where the polyline lives. Face records are left
// out of the latter because they carry corner indexes, not points of the outline.
std::vector<AcDbVertex*> liveVertices(const AcDbComplexPolyline* p) {
  std::vector<AcDbVertex*> r;
  if (!p->database()) {
    for (auto* v : p->pendingVertices) r.push_back(v);
    return r;
  }
  for (auto id : p->vertexIds())
    if (auto* v = AcDbVertex::cast(cad::objectOf(id)); v && !v->isErased() && !AcDbFaceRecord::cast(v)) r.push_back(v);
  return r;
}

}  // namespace

// Points come out in world coordinates for all forms. For a flat form the vertex's own z is
// ignored in favour of the polyline's elevation. Bulges, when asked for, match the points one to
// one, with 0 where a vertex has none.
void AcDbComplexPolyline::getVertices(std::vector<AcGePoint3d>& pts, std::vector<double>* bulges) const {
  pts.clear();
  if (bulges) bulges->clear();
  for (auto* v : liveVertices(this)) {
    if (is3dForm(this)) {
      pts.push_back(v->position());
      if (bulges) bulges->push_back(0);
    } else {
      AcGePoint3d p = v->position();
      pts.push_back(cad::ocsToWcs(AcGePoint3d(p.x, p.y, mElevation.z), mNormal));
      auto* v2 = AcDb2dVertex::cast(v);
      if (bulges) bulges->push_back(v2 ? v2->bulge() : 0);
    }
  }
}

Acad::ErrorStatus AcDbComplexPolyline::getStartPoint(AcGePoint3d& p) const {
  std::vector<AcGePoint3d> pts;
  // Takes the full list because the first or last id may name an erased vertex.
  getVertices(pts);
  if (pts.empty()) return Acad::eInvalidIndex;
  p = pts.front();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbComplexPolyline::getEndPoint(AcGePoint3d& p) const {
  std::vector<AcGePoint3d> pts;
  getVertices(pts);
  if (pts.empty()) return Acad::eInvalidIndex;
  p = isClosed() ? pts.front() : pts.back();
  return Acad::eOk;
}

namespace {
// Takes getVertices' world points back into the plane of the normal, which puts the elevation in
// z. The bulges are cleared by getVertices but the points are appended, so ocs must come in empty.
void ocsChain(const AcDbComplexPolyline* p, std::vector<AcGePoint3d>& ocs, std::vector<double>& bulges) {
  std::vector<AcGePoint3d> wcs;
  p->getVertices(wcs, &bulges);
  for (const auto& w : wcs) ocs.push_back(cad::wcsToOcs(w, p->normal()));
}
}  // namespace

Acad::ErrorStatus AcDbComplexPolyline::getGeomExtents(AcDbExtents& e) const {
  std::vector<AcGePoint3d> pts;
  std::vector<double> bulges;
  e = AcDbExtents();
  if (is3dForm(this)) {
    getVertices(pts);
    for (const auto& p : pts) e.addPoint(p);
  } else {
    ocsChain(this, pts, bulges);
    cad::chainExtents(pts, bulges, isClosed(), mNormal, e);
  }
  // No live vertices leaves the box empty, which is reported as an error.
  return e.isEmpty() ? Acad::eNullExtents : Acad::eOk;
}

Acad::ErrorStatus AcDbComplexPolyline::transformBy(const AcGeMatrix3d& m) {
  bool flat = !is3dForm(this);
  AcGeVector3d n = (m * mNormal).normal();
  if (n.isZeroLength()) return Acad::eInvalidInput;
  bool flip = cad::det3(m) < 0;
  for (auto* v : liveVertices(this)) {
    // Each vertex is an object of its own, so it is journaled before its position or bulge
    // changes.
    cad::journalBeforeChange(v);
    if (flat) {
      AcGePoint3d p = v->position();
      AcGePoint3d w = m * cad::ocsToWcs(AcGePoint3d(p.x, p.y, mElevation.z), mNormal);
      AcGePoint3d q = cad::wcsToOcs(w, n);
      v->setPosition(AcGePoint3d(q.x, q.y, 0));
      mElevation = AcGePoint3d(0, 0, q.z);
      if (auto* v2 = AcDb2dVertex::cast(v); v2 && flip) v2->setBulge(-v2->bulge());
    } else {
      v->setPosition(m * v->position());
    }
  }
  if (flat) mNormal = n;
  return cad::xdataFollows(this, m);
}

Acad::ErrorStatus AcDbComplexPolyline::explode(AcDbVoidPtrArray& set) const {
  std::vector<AcGePoint3d> pts;
  std::vector<double> bulges;
  // Meshes are refused before anything is added to the set.
  if ((mFlags & (16 | 64)) != 0) return Acad::eNotApplicable;
  if (is3dForm(this)) {
    getVertices(pts);
    size_t n = pts.size();
    size_t segs = isClosed() ? n : (n ? n - 1 : 0);
    // The n > 1 test matters for a closed polyline with one vertex, which would otherwise give a
    // line from the point to itself.
    for (size_t i = 0; i < segs && n > 1; ++i) {
      auto* l = new AcDbLine(pts[i], pts[(i + 1) % n]);
      l->setPropertiesFrom(this);
      set.append(l);
    }
    return Acad::eOk;
  }
  ocsChain(this, pts, bulges);
  cad::explodeChain(this, pts, bulges, isClosed(), mNormal, mThickness, set);
  return Acad::eOk;
}

// --- object iterator ------------------------------------------------------------------------------

AcDbObjectIterator::AcDbObjectIterator(std::vector<AcDbObjectId> ids) : mIds(std::move(ids)) { skip(false); }
// Moves past erased ids in the given direction and stops at a live one or just outside the list,
// at -1 or at the size; done() accepts both ends.
void AcDbObjectIterator::skip(bool backwards) {
  while (mPos >= 0 && mPos < static_cast<int>(mIds.size()) && mIds[mPos].isErased()) mPos += backwards ? -1 : 1;
}
bool AcDbObjectIterator::done() const { return mPos < 0 || mPos >= static_cast<int>(mIds.size()); }
void AcDbObjectIterator::step(bool backwards, bool skipErased) {
  mPos += backwards ? -1 : 1;
  // A cancelled command puts the position past the end, so the caller's loop finishes in the
  // ordinary way, and skip then does nothing.
  if (cad::cancelPoint()) mPos = static_cast<int>(mIds.size());  // stopped: done
  if (skipErased) skip(backwards);
}
void AcDbObjectIterator::start(bool atEnd) {
  // On an empty list, starting at the end gives -1, which counts as done.
  mPos = atEnd ? static_cast<int>(mIds.size()) - 1 : 0;
  skip(atEnd);
}
AcDbObjectId AcDbObjectIterator::objectId() const { return done() ? AcDbObjectId::kNull : mIds[mPos]; }
// The entity is opened for read, so the caller has to close it.
AcDbEntity* AcDbObjectIterator::entity() {
  AcDbEntity* e = nullptr;
  if (!done()) acdbOpenObject(e, mIds[mPos], AcDb::kForRead);
  return e;
}
// An id that isn't in the list leaves the position as it was; with duplicates the last one wins.
void AcDbObjectIterator::setPosition(AcDbObjectId id) {
  for (size_t k = 0; k < mIds.size(); ++k)
    if (mIds[k] == id) mPos = static_cast<int>(k);
}

namespace cad {

void ensureSeqend(AcDbEntity* owner, AcDbObjectId& seqEnd) {
  // Nothing to do outside a database, or when the id still leads to an object. An id that leads to
  // none is replaced.
  if (!owner->database() || (!seqEnd.isNull() && objectOf(seqEnd))) return;
  auto* se = new AcDbSequenceEnd;
  se->setPropertiesFrom(owner);
  if (addObject(owner->database(), se, owner->objectId()) == Acad::eOk) {
    seqEnd = se->objectId();
    closeObject(se);
  } else {
    // The database didn't take the object, so it is deleted here, and seqEnd keeps its old value.
    delete se;
  }
}

Acad::ErrorStatus appendSubEntity(AcDbEntity* owner, AcDbEntity* sub, std::vector<AcDbObjectId>& subs,
                                  AcDbObjectId& seqEnd, AcDbObjectId& id) {
  if (sub->database()) return Acad::eAlreadyInDb;
  // The owner is journaled before its lists change: subs and seqEnd are its own members, passed by
  // reference.
  journalBeforeChange(owner);
  // A missing layer is taken as a sign that no properties were set, and the owner's are copied.
  if (sub->layerId().isNull()) sub->setPropertiesFrom(owner);
  Acad::ErrorStatus es = addObject(owner->database(), sub, owner->objectId());
  if (es != Acad::eOk) return es;
  // The id is listed only once the database has accepted the object, so a failure leaves no
  // dangling entry. The notice comes last, when list, SEQEND and id are complete.
  subs.push_back(sub->objectId());
  ensureSeqend(owner, seqEnd);
  id = sub->objectId();
  notifyAppended(sub);
  return Acad::eOk;
}

}  // namespace cad

// --- pieces for snap points and intersections ---

namespace cad {

namespace {

void chainShape(const std::vector<AcGePoint3d>& ocs, const std::vector<double>& bulges, bool closed,
                const AcGeVector3d& normal, ge::Shape& s) {
  size_t n = ocs.size();
  s.kind = ge::Kind::Polyline;
  s.closed = closed;
  s.normal = normal.normal();
  // The X and Y axes of the OCS in world terms. Scaled by the radius they give a circle on which
  // bulgeArc's angles hold unchanged.
  AcGeVector3d ax = arbitraryXAxis(normal), ay = s.normal.crossProduct(ax);
  size_t segs = n < 2 ? 0 : closed ? n : n - 1;
  for (size_t i = 0; i < segs; ++i) {
    const AcGePoint3d& a = ocs[i];
    const AcGePoint3d& b = ocs[(i + 1) % n];
    // Coincident points give no piece, so the index of a piece may differ from that of its
    // segment.
    if (a.isEqualTo(b)) continue;
    double bulge = i < bulges.size() ? bulges[i] : 0;
    AcGePoint3d c;
    double r, a0, a1;
    if (bulge != 0 && bulgeArc(a, b, bulge, c, r, a0, a1)) {
      double sweep = normalizeAngle(a1 - a0);
      s.pieces.push_back(ge::Piece::conic(ocsToWcs(c, normal), ax * r, ay * r, a0, a0 + (sweep == 0 ? kTwoPi : sweep)));
    } else {
      s.pieces.push_back(ge::Piece::segment(ocsToWcs(a, normal), ocsToWcs(b, normal)));
    }
  }
}

}  // namespace

// Fills s with the pieces of a light, 2D or 3D polyline. For other entities, meshes among them, it
// returns false and leaves s cleared.
bool polylineShape(const AcDbEntity* e, ge::Shape& s) {
  s.clear();
  thread_local std::vector<AcGePoint3d> pts;
  thread_local std::vector<double> bulges;
  pts.clear();
  bulges.clear();
  if (auto* lw = AcDbPolyline::cast(e)) {
    lwChain(lw, pts, bulges);
    chainShape(pts, bulges, lw->isClosed(), lw->normal(), s);
  } else if (auto* p2 = AcDb2dPolyline::cast(e)) {
    ocsChain(p2, pts, bulges);
    chainShape(pts, bulges, p2->isClosed(), p2->normal(), s);
  } else if (auto* p3 = AcDb3dPolyline::cast(e)) {
    p3->getVertices(pts);
    s.kind = ge::Kind::Polyline;
    s.closed = p3->isClosed();
    size_t n = pts.size(), segs = n < 2 ? 0 : s.closed ? n : n - 1;
    for (size_t i = 0; i < segs; ++i)
      if (!pts[i].isEqualTo(pts[(i + 1) % n])) s.pieces.push_back(ge::Piece::segment(pts[i], pts[(i + 1) % n]));
  } else {
    return false;
  }
  // Called once after the last piece, for all three forms.
  s.finish();
  return true;
}

}  // namespace cad
