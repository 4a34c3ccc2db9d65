// The host's modifying commands: MIRROR, OFFSET, TRIM, FILLET, CHAMFER and STRETCH. Geometry is
// worked in the plane of the UCS (the object coordinate system of its Z axis); objects out of
// that plane are refused. Each command changes the drawing as a whole or not at all: a refusal
// that ends it or an Escape rolls back what it did so far.
#include <algorithm>
#include <cmath>
#include <memory>

#include "cad/curves.h"
#include "cad/dimensions.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/polylines.h"
#include "cad/selection.h"
#include "cad/sysvars.h"
#include "cad/tables.h"
#include "cad/text.h"
#include "curveoffset.h"
#include "hostcmds.h"
#include "modifygeom.h"
#include "selection_internal.h"

namespace cad {

namespace {

using cmd::AllOrNothing;
using modify::Seg;
using modify::Vertex;

// --- the plane and the objects in it -----------------------------------------------------------

AcGeVector3d planeNormal() { return ucsToWcsVector(AcGeVector3d(0, 0, 1)).normal(); }

// Drops the height above the plane, so a caller that has to go back to world space must keep the
// elevation itself, as Item::elev does, and hand it to lift.
AcGePoint2d flat(const AcGePoint3d& wcs, const AcGeVector3d& n) { return wcsToOcs(wcs, n).convert2d(); }
// The inverse of flat once the elevation is given back: p and elev together are a point in the
// object coordinate system of n. Using another normal here than the one flat was given would turn
// the point about the origin.
AcGePoint3d lift(const AcGePoint2d& p, double elev, const AcGeVector3d& n) {
  return ocsToWcs(AcGePoint3d(p.x, p.y, elev), n);
}
// Picked points arrive in UCS coordinates while the segments are in the object system of n, whose
// X axis may differ from that of the UCS. The detour through the world brings both into one
// system, so distances and sides can be compared.
AcGePoint2d flatUcs(const AcGePoint3d& ucs, const AcGeVector3d& n) { return flat(ucsToWcs(ucs), n); }

// The plane of n holds a curve whose normal is n or its opposite (extrusion (0,0,-1) in the XY
// plane); `flipped` tells the second, whose arcs run clockwise seen along n.
bool inPlaneOf(const AcGeVector3d& normal, const AcGeVector3d& n, bool& flipped) {
  // Both directions are brought to unit length before the comparison, since a difference in length
  // alone would otherwise fail the test. `flipped` is written in either outcome, and means
  // something to the caller only when the result is true.
  AcGeVector3d u = normal.normal();
  flipped = u.isEqualTo(-n, AcGeTol());
  return flipped || u.isEqualTo(n, AcGeTol());
}

// A line, arc, circle or simple 2D polyline as plane geometry.
struct Item {
  // Tells which of the fields below hold the geometry: `seg` for Line, Arc and Circle, `verts`
  // with `closed` for Poly. itemOf may already have set it when it returns false, so callers go by
  // the return value and not by the kind.
  enum Kind { None, Line, Arc, Circle, Poly } kind = None;
  // The normal of the working plane, not the object's own: an object with the opposite normal is
  // stored here as seen along n.
  AcGeVector3d n;
  // Height of the plane that holds the object, measured along n from the world origin. lift needs
  // it to put results back where the object lies.
  double elev = 0;
  Seg seg;
  // Each bulge belongs to the segment that starts at its vertex; in an open polyline the last one
  // has no segment to describe.
  std::vector<Vertex> verts;
  bool closed = false;
  bool light = false;  // a lightweight polyline
};

// Expects one of the two polyline classes, since the second cast is used unchecked; itemOf makes
// sure of that first. For an old-style polyline `it.n` must be set beforehand, because its points
// are turned into the plane with it. The lightweight one stores plane coordinates already, in the
// system of its own normal, and they are copied as they are.
void polyVertices(const AcDbEntity* e, Item& it) {
  if (auto* pl = AcDbPolyline::cast(e)) {
    it.light = true;
    it.closed = pl->isClosed();
    it.elev = pl->elevation();
    for (const AcDbPolyline::Vertex& v : pl->vertices()) it.verts.push_back(Vertex{v.pt, v.bulge});
    return;
  }
  auto* p2 = AcDb2dPolyline::cast(e);
  std::vector<AcGePoint3d> pts;
  std::vector<double> bulges;
  p2->getVertices(pts, &bulges);
  it.closed = p2->isClosed();
  it.elev = p2->elevation();
  for (size_t k = 0; k < pts.size(); ++k) it.verts.push_back(Vertex{flat(pts[k], it.n), bulges[k]});
}

// The vertices of a polyline whose normal is opposite to n, seen along n: its points through
// the world and its bulges turned the other way.
void flippedPolyVertices(const AcDbEntity* e, const AcGeVector3d& own, Item& it) {
  // The polyline is first read in its own system, where its stored coordinates are right, and then
  // carried over point by point.
  Item mine;
  mine.n = own;
  polyVertices(e, mine);
  it.light = mine.light;
  it.closed = mine.closed;
  // The same height counts the other way along the opposite normal: an elevation of 5 along
  // (0,0,-1) lies at world z = -5, which is -5 along (0,0,1).
  it.elev = -mine.elev;
  for (const Vertex& v : mine.verts) {
    // The two object systems differ by more than a sign, as each takes its X axis from its own
    // normal, so the points go through the world instead of having a coordinate negated. Reversing
    // the view turns a counter-clockwise bulge of 1 into -1.
    AcGePoint3d w = ocsToWcs(AcGePoint3d(v.pt.x, v.pt.y, mine.elev), own);
    it.verts.push_back(Vertex{flat(w, it.n), -v.bulge});
  }
}

// False when the entity is of another kind or not in the plane of n.
bool itemOf(const AcDbEntity* e, const AcGeVector3d& n, Item& it) {
  // Starts from an empty item, so that vertices from an earlier use of `it` cannot be mixed with
  // the new ones.
  it = Item();
  it.n = n;
  if (auto* l = AcDbLine::cast(e)) {
    AcGePoint3d a = wcsToOcs(l->startPoint(), n), b = wcsToOcs(l->endPoint(), n);
    // A line has no normal to test, so both ends must lie at one height over the plane. The
    // tolerance grows with the length: 1e-9 up to one unit, 1e-6 for a line of 1000 units.
    if (std::fabs(a.z - b.z) > 1e-9 * std::max(1.0, a.distanceTo(b))) return false;
    it.kind = Item::Line;
    it.elev = a.z;
    it.seg = Seg::line(a.convert2d(), b.convert2d());
    // A line shorter than the tolerance has no usable direction and is refused, as is a polyline
    // with fewer than two vertices at the end of this function.
    return a.distanceTo(b) > modify::kTol;
  }
  bool flipped = false;
  if (auto* a = AcDbArc::cast(e)) {
    if (!inPlaneOf(a->normal(), n, flipped)) return false;
    AcGePoint3d c = wcsToOcs(a->center(), n);
    it.kind = Item::Arc;
    it.elev = c.z;
    double a0 = a->startAngle(), a1 = a->endAngle();
    if (flipped) {  // counter-clockwise along n from its end to its start
      // The end points are taken in the world and their angles measured afresh about the centre in
      // the system of n. Seen from the other side the arc runs clockwise from start to end, so the
      // same curve is counter-clockwise from end to start, which is why a0 comes from the end
      // point and a1 from the start point.
      AcGePoint2d ps = flat(a->pointAtAngle(a0), n), pe = flat(a->pointAtAngle(a1), n);
      a0 = std::atan2(pe.y - c.y, pe.x - c.x);
      a1 = std::atan2(ps.y - c.y, ps.x - c.x);
    }
    it.seg = Seg::arcOf(c.convert2d(), a->radius(), a0, a1);
    return true;
  }
  if (auto* c = AcDbCircle::cast(e)) {
    // `flipped` is not looked at for a circle: without a start or an end it is the same curve from
    // both sides.
    if (!inPlaneOf(c->normal(), n, flipped)) return false;
    AcGePoint3d o = wcsToOcs(c->center(), n);
    it.kind = Item::Circle;
    it.elev = o.z;
    it.seg = Seg::circleOf(o.convert2d(), c->radius());
    return true;
  }
  AcGeVector3d own;
  if (auto* pl = AcDbPolyline::cast(e)) {
    own = pl->normal();
  } else if (auto* p2 = AcDb2dPolyline::cast(e)) {
    // Curve-fitted and spline-fitted polylines are turned down, as their vertex list does not
    // describe the drawn curve the way plain vertices and bulges do.
    if (p2->polyType() != AcDb::k2dSimplePoly) return false;
    own = p2->normal();
  } else {
    return false;
  }
  if (!inPlaneOf(own, n, flipped)) return false;
  it.kind = Item::Poly;
  if (flipped)
    flippedPolyVertices(e, own, it);
  else
    polyVertices(e, it);
  return it.verts.size() >= 2;
}

// A new entity (not in a database) for a segment: a line, an arc or a circle.
AcDbEntity* entityOf(const Seg& s, double elev, const AcGeVector3d& n) {
  // The caller owns the result until it goes to appendLike or cmd::append. The normal given to
  // arcs and circles is n, so a copy of an object seen from behind faces the plane of the UCS.
  if (!s.arc) return new AcDbLine(lift(s.p0, elev, n), lift(s.p1, elev, n));
  AcGePoint3d c = lift(s.c, elev, n);
  if (s.circle) return new AcDbCircle(c, n, s.r);
  double a0 = s.angleOf(s.p0), a1 = s.angleOf(s.p1);
  // A database arc runs counter-clockwise from its start angle to its end angle. A clockwise
  // segment therefore has its ends exchanged: one from 90 to 0 degrees becomes an arc starting at
  // 0 and ending at 90.
  return s.ccw ? new AcDbArc(c, n, s.r, a0, a1) : new AcDbArc(c, n, s.r, a1, a0);
}

// Sets a line's or arc's geometry from a segment of the same kind.
void setSeg(AcDbEntity* e, const Seg& s, double elev, const AcGeVector3d& n) {
  // For an arc just the two angles are written, so the segment must lie on the arc's present
  // circle; centre and radius stay as they are. Trimming, filleting and chamfering shorten or
  // lengthen along the same curve and keep to this.
  if (auto* l = AcDbLine::cast(e)) {
    l->setStartPoint(lift(s.p0, elev, n));
    l->setEndPoint(lift(s.p1, elev, n));
  } else if (auto* a = AcDbArc::cast(e)) {
    // The angles below are measured along n. Left with its opposite normal, the arc would read
    // them from the other side and show a different part of its circle.
    if (!a->normal().normal().isEqualTo(n, AcGeTol())) a->setNormal(n);  // one seen from the other side
    double a0 = s.angleOf(s.p0), a1 = s.angleOf(s.p1);
    a->setStartAngle(s.ccw ? a0 : a1);
    a->setEndAngle(s.ccw ? a1 : a0);
  }
}

// A polyline like `like` with other vertices: a new entity, not in a database.
AcDbEntity* polylineLike(const AcDbEntity* like, const std::vector<Vertex>& v, bool closed, double elev,
                         const AcGeVector3d& n) {
  if (AcDbPolyline::cast(like)) {
    auto* pl = new AcDbPolyline();
    // The vertices are in the system of n at height elev, so normal and elevation must be set
    // along with them or the polyline would appear in another plane.
    for (unsigned k = 0; k < v.size(); ++k) pl->addVertexAt(k, v[k].pt, v[k].bulge);
    pl->setClosed(closed);
    pl->setNormal(n);
    pl->setElevation(elev);
    pl->setConstantWidth(AcDbPolyline::cast(like)->constantWidth());
    return pl;
  }
  std::vector<AcGePoint3d> pts;
  std::vector<double> bulges;
  for (const Vertex& x : v) {
    // The z of the points is left at zero, since the height is passed to the constructor
    // separately as the elevation.
    pts.push_back(AcGePoint3d(x.pt.x, x.pt.y, 0));
    bulges.push_back(x.bulge);
  }
  auto* p2 = new AcDb2dPolyline(AcDb::k2dSimplePoly, pts, elev, closed, 0, 0, &bulges);
  p2->setNormal(n);
  return p2;
}

// Appends a new entity to the block that owns `like`, with its properties.
AcDbObjectId appendLike(AcDbEntity* e, const AcDbEntity* like) {
  // Takes over the new entity in every case: it is closed once it is in the block and deleted when
  // the block cannot be opened or refuses it. Callers must not touch the pointer afterwards;
  // offsetObject and its helpers recognise a failure by the null id.
  e->setPropertiesFrom(like);
  AcDbObjectId id;
  AcDbBlockTableRecord* owner = nullptr;
  if (acdbOpenObject(owner, like->ownerId(), AcDb::kForWrite) != Acad::eOk) {
    delete e;
    return id;
  }
  if (owner->appendAcDbEntity(id, e) == Acad::eOk) e->close();
  else delete e;
  owner->close();
  return id;
}

// Replaces a polyline's vertices: a lightweight one in place, an old-style one by a new
// polyline with its properties.
void setPolyline(AcDbEntity* e, const std::vector<Vertex>& v, bool closed, double elev, const AcGeVector3d& n) {
  if (auto* pl = AcDbPolyline::cast(e)) {
    while (pl->numVerts() > 0) pl->removeVertexAt(pl->numVerts() - 1);
    // The old vertices are gone by now, so `v` must be a separate list, not a view of the
    // polyline's own. The object keeps its id, which an old-style polyline does not.
    for (unsigned k = 0; k < v.size(); ++k) pl->addVertexAt(k, v[k].pt, v[k].bulge);
    pl->setClosed(closed);
    return;
  }
  // The replacement is added before the old polyline is erased, because its owner and properties
  // are read from the old one. The caller still holds `e` open and closes it.
  appendLike(polylineLike(e, v, closed, elev, n), e);
  e->erase();
}

// --- picking ---------------------------------------------------------------------------------

// An object picked with its point (UCS); an object snap override before the pick ("_none")
// is taken and the pick asked again. RTNORM, RTNONE, RTCAN, RTKWORD (kw set), RTERROR.
int pickObject(const char* prompt, const char* keywords, AcDbObjectId& id, AcGePoint3d& ucsPick,
               std::string* kw = nullptr) {
  // Every call accepts the snap override as an additional keyword, even when the command offers
  // none of its own. In a keyword list the capitals mark the shortest accepted abbreviation, here
  // "NON".
  std::string list = std::string(keywords ? keywords : "") + " NONe";
  for (;;) {
    // Keywords set by acedInitGet hold for the next input call alone, so they are given again on
    // each turn of the loop; set once before it, they would be lost after the first "_none".
    acedInitGet(0, list.c_str());
    ads_name en;
    ads_point pt = {0, 0, 0};
    int rc = acedEntSel(prompt, en, pt);
    if (rc == RTKWORD) {
      char buf[256] = "";
      acedGetInput(buf, sizeof buf);
      if (equalsNoCase(buf, "NONe")) continue;
      // The command's own keywords go back to the caller, which compares them with the spelling in
      // its list, such as "Trim" or "Fence".
      if (kw) *kw = buf;
      return RTKWORD;
    }
    if (rc != RTNORM) return rc;
    if (acdbGetObjectId(id, en) != Acad::eOk) return RTERROR;
    if (cmd::refuseLocked(id)) continue;  // every pick here is of an object to change
    ucsPick = AcGePoint3d(pt);
    return RTNORM;
  }
}

// Gives the commands one way to end with a message: the text starts on a new line and the result
// is Failed, so a `return refuseModify(...)` leaves before any change is kept.
CommandResult refuseModify(const std::string& message) {
  printText("\n" + message);
  return CommandResult::Failed;
}

// --- MIRROR ----------------------------------------------------------------------------------

// A text under a mirroring: with MIRRTEXT 1 its letters are mirrored too (drawn upside down
// along the mirrored base line); with 0 it reads as before, placed in the box the mirror gives
// it, turned the way that keeps it most upright.
void mirrorText(AcDbText* t, const AcGeMatrix3d& m, bool readable) {
  // Base line direction, up direction, box and points are all read before the transformation,
  // because the correction further down compares the text as it was with its mirror image.
  AcGeVector3d n = t->normal().normal();
  AcGeVector3d ax = arbitraryXAxis(n);
  double rot = t->rotation();
  AcGeVector3d dir = ax * std::cos(rot) + n.crossProduct(ax) * std::sin(rot);
  AcGeVector3d up = n.crossProduct(dir);
  AcGePoint3d lo, hi;
  t->textBox(lo, hi);
  AcGePoint3d pos = t->position(), align = t->alignmentPoint();
  if (t->transformBy(m) != Acad::eOk) return;
  AcGeVector3d d2 = m * dir, u2 = m * up;
  // A mirrored text has its base line, up direction and normal in left-handed order. With dir
  // (1,0,0), up (0,1,0) and normal (0,0,1), a mirror on the Y axis gives d2 (-1,0,0) and u2
  // (0,1,0); their cross product is (0,0,-1) and the test is negative. If the normal turned as
  // well the text reads properly already.
  if (d2.crossProduct(u2).dotProduct(t->normal()) > 0) return;  // not mirrored
  if (!readable) {
    t->mirroredInY(!t->isMirroredInY());
    return;
  }
  // Either the base line turns round (the box's ends swap) or the up direction does (its
  // bottom and top swap); each point moves within the mirrored box accordingly.
  bool turnBaseLine = u2.dotProduct(up) >= 0;
  // Replaces an offset x along the base line by lo.x + hi.x - x, counted in the mirrored
  // direction. A text from x = 5 to 15 mirrored at x = 0 has its position carried to -5; with a
  // box from 0 to 10, d2 moves it 10 further to -15, the left end of the mirrored box, from where
  // it reads to -5. The other case does the same with heights.
  auto moved = [&](const AcGePoint3d& p) {
    AcGeVector3d off = p - pos;
    AcGePoint3d mp = m * p;
    return turnBaseLine ? mp + d2 * (lo.x + hi.x - 2 * off.dotProduct(dir))
                        : mp + u2 * (lo.y + hi.y - 2 * off.dotProduct(up));
  };
  AcGePoint3d newPos = moved(pos), newAlign = moved(align);
  // A half turn undoes the reversed base line: horizontal letters that the mirror turned to 180
  // degrees go back to 0. When the up direction turned over instead, the base line still runs the
  // right way and the rotation stays.
  if (turnBaseLine) t->setRotation(normalizeAngle(t->rotation() + kPi));
  t->setPosition(newPos);
  t->setAlignmentPoint(newAlign);
}

// Changes the given objects in place. Whether the sources survive is settled by the caller, which
// passes either the originals or their copies. Only texts need MIRRTEXT; it is read once for the
// whole set.
void mirrorEntities(const std::vector<AcDbObjectId>& ids, const AcGeMatrix3d& m) {
  bool readable = getSysVarInt("MIRRTEXT", 0) == 0;
  for (AcDbObjectId id : ids) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) continue;
    if (auto* t = AcDbText::cast(e)) mirrorText(t, m, readable);
    else e->transformBy(m);
    e->close();
  }
}

// All answers are collected before the first change, so an Escape at a prompt has nothing to undo.
CommandResult mirrorCommand() {
  std::vector<AcDbObjectId> ids;
  int rc = cmd::selectToChange(ids);
  if (rc != RTNORM) return cmd::resultOf(rc);
  AcGePoint3d p1, p2;
  if ((rc = cmd::point("\nSpecify first point of mirror line: ", nullptr, p1, RSG_NONULL)) != RTNORM)
    return cmd::resultOf(rc);
  if ((rc = cmd::point("\nSpecify second point of mirror line: ", &p1, p2, RSG_NONULL)) != RTNORM)
    return cmd::resultOf(rc);
  AcGePoint3d w1 = ucsToWcs(p1), w2 = ucsToWcs(p2);
  // Normal of the mirror plane, which contains both picked points and stands upright on the UCS
  // plane. A mirror line along world Y gives (0,1,0) x (0,0,1) = (1,0,0), so x changes sign. Two
  // points exactly above each other give no direction across and are refused as well.
  AcGeVector3d across = (w2 - w1).crossProduct(planeNormal());
  if (w1.distanceTo(w2) <= modify::kTol || across.isZeroLength())
    return refuseModify("Invalid mirror line: its two points are the same.");
  std::string answer;
  rc = cmd::keyword("\nErase source objects? [Yes/No] <N>: ", "Yes No", answer);
  if (rc == RTCAN) return CommandResult::Cancelled;
  AcGeMatrix3d m;
  // Mirroring needs a normal of unit length, while the length of `across` grows with the distance
  // between the two points.
  m.setToMirroring(w1, across.normal());
  AllOrNothing change;
  // With Yes the originals themselves are mirrored and keep their ids; nothing is erased. With No,
  // or with Enter, the copies are mirrored and the originals stay untouched.
  mirrorEntities(answer == "Yes" ? ids : cmd::cloneInto(ids), m);
  return change.keep();
}

// --- OFFSET ----------------------------------------------------------------------------------

// A construction line or ray moved to the side of the point, exactly; false when it does not
// lie in the plane.
bool offsetXline(const AcDbXline* x, const AcGePoint2d& side, double dist, const AcGeVector3d& n,
                 std::string& why) {
  AcGeVector3d dir = x->unitDir();
  if (dir.isZeroLength() || std::fabs(dir.normal().dotProduct(n)) > 1e-9) {
    why = "Object not parallel with the UCS.";
    return false;
  }
  AcGePoint3d base = wcsToOcs(x->basePoint(), n);
  // The direction is brought into the plane by converting the point at the origin plus the
  // direction, since flat works on points. The origin is the same in both systems, so subtracting
  // it leaves a pure direction.
  AcGeVector2d d = modify::unit(flat(AcGePoint3d::kOrigin + dir, n) - AcGePoint2d::kOrigin);
  AcGeVector2d toSide = side - base.convert2d();
  // The cross product of direction and way to the point is positive on the left. For a line along
  // +X and a side point 5 above it, across = 1 * 5 - 0 = 5, and the base moves along (-d.y, d.x) =
  // (0,1), towards the point.
  double across = d.x * toSide.y - d.y * toSide.x;
  // A point on the line gives no side to choose. The tolerance grows with the distance from the
  // base point, as rounding in the cross product does.
  if (std::fabs(across) <= modify::kTol * std::max(1.0, toSide.length())) {
    why = "The side point lies on the object.";
    return false;
  }
  AcGePoint2d moved = base.convert2d() + AcGeVector2d(-d.y, d.x) * (across > 0 ? dist : -dist);
  auto* copy = AcDbXline::cast(x->copyEntity());
  if (!copy) {
    why = "Cannot offset that object.";
    return false;
  }
  // Moving the base point is enough, because a parallel line or ray keeps its direction.
  copy->setBasePoint(lift(moved, base.z, n));
  return !appendLike(copy, x).isNull();
}

// An ellipse, elliptical arc or spline as a curve of the plane; false when it leaves the plane.
bool planeCurveOf(const AcDbEntity* e, const AcGeVector3d& n, modify::PlaneCurve& c, double& elev) {
  AcGeVector3d ax = arbitraryXAxis(n), ay = n.crossProduct(ax);
  // Projects onto the arbitrary axes of n, the same axes that wcsToOcs uses, so the curve shares
  // its coordinates with the side point that flatUcs delivers.
  auto flat2 = [ax, ay](const AcGeVector3d& v) { return AcGeVector2d(v.dotProduct(ax), v.dotProduct(ay)); };
  if (auto* el = AcDbEllipse::cast(e)) {
    if (!el->normal().crossProduct(n).isZeroLength(AcGeTol()) || el->majorAxis().isZeroLength()) return false;
    AcGeVector3d o = el->center().asVector();
    elev = o.dotProduct(n);
    AcGePoint2d centre = AcGePoint2d::kOrigin + flat2(o);
    AcGeVector2d major = flat2(el->majorAxis()), minor = flat2(el->minorAxis());
    double a0 = el->startParam(), a1 = el->endParam();
    // Makes the end parameter follow the start. An arc from 3 pi / 2 to pi / 2 passes through
    // zero: the difference -pi normalizes to pi, so a1 becomes 5 pi / 2. A difference of zero
    // means the whole ellipse, not an empty arc.
    a1 = el->isClosed() ? a0 + kTwoPi : a0 + (normalizeAngle(a1 - a0) == 0 ? kTwoPi : normalizeAngle(a1 - a0));
    c.breaks = {a0, a1};
    c.at = [centre, major, minor](double t, AcGeVector2d& d, bool) {
      // The derivative of the point returned below, by the same parameter. The flag for the side
      // is left unnamed, as an ellipse has the same tangent from either side at each parameter.
      d = minor * std::cos(t) - major * std::sin(t);
      return centre + major * std::cos(t) + minor * std::sin(t);
    };
    return true;
  }
  auto* sp = AcDbSpline::cast(e);
  if (!sp) return false;
  std::vector<AcGePoint3d> pts;
  AcGeVector3d t0, t1;
  if (!sp->flattening(pts, t0, t1)) return false;
  elev = pts.front().asVector().dotProduct(n);
  // Size of the spline as the farthest distance from its first point, at least 1, which scales the
  // flatness tolerance. It grows while the points are visited.
  double size = std::max(1.0, pts.front().distanceTo(pts.back()));
  for (const AcGePoint3d& p : pts) {
    size = std::max(size, p.distanceTo(pts.front()));
    if (std::fabs(p.asVector().dotProduct(n) - elev) > 1e-9 * size) return false;
  }
  c.breaks = sp->pieceBreaks();
  // The lambda keeps a bare pointer to the spline, so the curve may be evaluated only as long as
  // the entity is open. offsetObject holds it open until the offset curve has been made.
  c.at = [sp, flat2](double t, AcGeVector2d& d, bool fromLeft) {
    AcGePoint3d p;
    AcGeVector3d d3;
    sp->curveAt(t, p, d3, fromLeft);
    d = flat2(d3);
    return AcGePoint2d::kOrigin + flat2(p.asVector());
  };
  return c.breaks.size() >= 2;
}

// An ellipse or spline moved to the side of the point, as a spline within the offset
// tolerance of the curve module.
bool offsetSmoothCurve(const AcDbEntity* e, const AcGePoint2d& side, double dist, const AcGeVector3d& n,
                       std::string& why) {
  modify::PlaneCurve c;
  double elev = 0;
  if (!planeCurveOf(e, n, c, elev)) {
    why = "Object not parallel with the UCS.";
    return false;
  }
  // The side comes back as a sign, with 0 for a point on the curve. Times the distance it gives
  // the signed offset that the curve module expects.
  int s = modify::sideOf(c, side);
  if (s == 0) {
    why = "The side point lies on the object.";
    return false;
  }
  modify::CubicChain chain;
  if (!modify::offsetCurve(c, s * dist, chain, why)) return false;
  std::vector<AcGePoint3d> ctrl;
  for (const AcGePoint2d& p : chain.ctrl) ctrl.push_back(lift(p, elev, n));
  // The chain supplies control points and knots for degree 3; the points are lifted to the height
  // of the source curve, so the new spline lies in the same plane.
  auto* sp = new AcDbSpline(3, ctrl, chain.knots);
  sp->setNormal(n);
  return !appendLike(sp, e).isNull();
}

// The offset of one object through the side point (UCS); the message when it cannot be made.
bool offsetObject(AcDbObjectId id, const AcGePoint3d& sideUcs, double dist, std::string& why) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) {
    why = "Cannot offset that object.";
    return false;
  }
  // Closes the object on each of the many ways out of this function. The helpers called below rely
  // on it staying open while they copy its geometry and properties.
  std::unique_ptr<AcDbEntity, void (*)(AcDbEntity*)> closer(e, [](AcDbEntity* x) { x->close(); });
  AcGeVector3d n = planeNormal();
  // Construction lines, ellipses and splines are dealt with before itemOf, which does not know
  // them and would have them refused.
  if (auto* x = AcDbXline::cast(e)) return offsetXline(x, flatUcs(sideUcs, n), dist, n, why);
  if (AcDbEllipse::cast(e) || AcDbSpline::cast(e)) return offsetSmoothCurve(e, flatUcs(sideUcs, n), dist, n, why);
  Item it;
  if (!itemOf(e, n, it)) {
    // itemOf gives one answer for two causes. A kind it can read must have failed for its position
    // or for being degenerate, so the plane is named; other kinds get the general refusal.
    bool curve = AcDbLine::cast(e) || AcDbArc::cast(e) || AcDbCircle::cast(e) || AcDbPolyline::cast(e) ||
                 AcDb2dPolyline::cast(e);
    why = curve ? "Object not parallel with the UCS." : "Cannot offset that object.";
    return false;
  }
  AcGePoint2d side = flatUcs(sideUcs, n);
  // Set in advance as the message for the plain `return false` exits below; the exits with another
  // cause overwrite it first.
  why = "Cannot offset that object: the distance passes the centre of an arc.";
  if (it.kind == Item::Poly) {
    std::vector<Seg> segs = modify::segmentsOf(it.verts, it.closed);
    if (segs.empty()) return false;
    const Seg* nearest = &segs[0];
    // The side is judged by the segment nearest to the point, and the resulting sign is used for
    // the whole polyline. The first segment wins a tie, because the comparison is strict.
    for (const Seg& s : segs)
      if (s.distance(side) < nearest->distance(side)) nearest = &s;
    int s = nearest->side(side);
    if (s == 0) {
      why = "The side point lies on the object.";
      return false;
    }
    std::vector<Vertex> out;
    if (!modify::offsetPolyline(it.verts, it.closed, s * dist, out)) {
      why = "Cannot offset that object: the distance is too large for it.";
      return false;
    }
    return !appendLike(polylineLike(e, out, it.closed, it.elev, n), e).isNull();
  }
  int s = it.seg.side(side);
  if (s == 0) {
    why = "The side point lies on the object.";
    return false;
  }
  Seg out;
  if (!modify::offset(it.seg, s * dist, out)) return false;
  return !appendLike(entityOf(out, it.elev, n), e).isNull();
}

CommandResult offsetCommand() {
  double dist = 0;
  // The distance is positive after this prompt, so its sign is free to carry the side when
  // offsetObject multiplies it by -1 or 1.
  int rc = cmd::distance("\nSpecify offset distance: ", nullptr, dist,
                         RSG_NONULL | RSG_NOZERO | RSG_NONEG);
  if (rc != RTNORM) return cmd::resultOf(rc);
  for (;;) {
    AcDbObjectId id;
    AcGePoint3d pick, side;
    rc = pickObject("\nSelect object to offset or <exit>: ", nullptr, id, pick);
    if (rc == RTNONE) return CommandResult::Ended;
    if (rc == RTCAN) return CommandResult::Cancelled;
    // A pick that hit nothing asks again instead of ending the command.
    if (rc != RTNORM) continue;
    rc = cmd::point("\nSpecify point on side to offset: ", nullptr, side, RSG_NONULL);
    if (rc == RTCAN) return CommandResult::Cancelled;
    if (rc != RTNORM) continue;
    std::string why;
    // Each finished offset is kept on its own: an Escape at a later prompt does not take it back.
    // A refused one prints its cause and the loop goes on with the same distance.
    if (offsetObject(id, side, dist, why)) acedKeepRound();
    else printText("\n" + why);
  }
}

// --- TRIM ------------------------------------------------------------------------------------

struct Edge {
  // Lets trimAt leave out the segments of the very object being trimmed. All segments of one
  // polyline carry the same id.
  AcDbObjectId id;
  // A copy of the geometry, taken when the edges were collected, so the edge object need not stay
  // open while others are trimmed.
  Seg seg;
  AcDbExtents box;  // WCS
};

AcDbExtents boxOf(const Seg& s, double elev, const AcGeVector3d& n) {
  AcDbExtents b;
  if (!s.arc) {
    b.addPoint(lift(s.p0, elev, n));
    b.addPoint(lift(s.p1, elev, n));
  } else {
    // The two bits of k run through the corners of the square round the full circle: (-r,-r),
    // (r,-r), (-r,r), (r,r). For an arc that is larger than necessary, which can cost a needless
    // crossing test but cannot lose a crossing.
    for (int k = 0; k < 4; ++k)
      b.addPoint(lift(s.c + AcGeVector2d(k & 1 ? s.r : -s.r, k & 2 ? s.r : -s.r), elev, n));
  }
  return b;
}

// Two boxes miss each other as soon as they are apart on one axis. The tolerance lets boxes that
// merely touch count as meeting; a horizontal line has a box without height and would otherwise
// depend on rounding.
bool overlaps(const AcDbExtents& a, const AcDbExtents& b, double tol) {
  AcGePoint3d al = a.minPoint(), ah = a.maxPoint(), bl = b.minPoint(), bh = b.maxPoint();
  for (int k = 0; k < 3; ++k)
    if (al[k] > bh[k] + tol || bl[k] > ah[k] + tol) return false;
  return true;
}

std::vector<Edge> edgesOf(const std::vector<AcDbObjectId>& ids, const AcGeVector3d& n) {
  std::vector<Edge> out;
  for (AcDbObjectId id : ids) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    Item it;
    if (itemOf(e, n, it)) {
      // A polyline is taken apart into its segments here, so it can serve as a cutting edge
      // although trimAt refuses to cut one.
      std::vector<Seg> segs = it.kind == Item::Poly ? modify::segmentsOf(it.verts, it.closed) : std::vector<Seg>{it.seg};
      for (const Seg& s : segs) out.push_back(Edge{id, s, boxOf(s, it.elev, n)});
    }
    e->close();
  }
  return out;
}

// Cuts the part of a line, arc or circle that holds the point (plane) between the nearest
// crossings with the edges on either side. False when no edge crosses it there.
// The pieces it makes anew are added to `made`.
bool trimAt(AcDbObjectId id, const AcGePoint2d& at, const std::vector<Edge>& edges, bool& refusedKind,
            std::vector<AcDbObjectId>* made = nullptr) {
  AcDbEntity* e = nullptr;
  refusedKind = false;
  if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) return false;
  AcGeVector3d n = planeNormal();
  Item it;
  if (!itemOf(e, n, it) || it.kind == Item::Poly) {
    // Tells the caller which message fits: the kind or position of the object is at fault, not a
    // missing crossing.
    refusedKind = true;
    e->close();
    return false;
  }
  const Seg& s = it.seg;
  AcDbExtents box = boxOf(s, it.elev, n);
  std::vector<double> cuts;
  for (const Edge& edge : edges) {
    // The box test is cheap and spares the exact intersection for edges that are far away.
    if (edge.id == id || !overlaps(edge.box, box, 1e-9)) continue;
    for (const AcGePoint2d& x : modify::crossingsOn(s, edge.seg, true)) {
      double u = s.circle ? s.angleOf(x) : s.param(x);
      double tol = s.arc ? 1e-9 : 1e-9 * std::max(1.0, s.span());
      // A crossing at an end of the object would cut off nothing, so it is dropped. It also keeps
      // the parameters in `cuts` above zero, which lets -1 stand for "no crossing" further down. A
      // circle has no ends and keeps all crossings.
      if (!s.circle && (u <= tol || u >= s.span() - tol)) continue;
      cuts.push_back(u);
    }
  }
  std::sort(cuts.begin(), cuts.end());
  bool done = false;
  if (s.circle) {
    // Several edges through one point give the same angle more than once. Without this step two
    // such angles would count as two cuts and leave a circle trimmed to an arc of no length.
    cuts.erase(std::unique(cuts.begin(), cuts.end(), [](double a, double b) { return b - a <= 1e-9; }), cuts.end());
    if (cuts.size() >= 2) {
      double a = s.angleOf(at);
      // Finds the first cut at or after the picked angle. With cuts at 0.5, 2 and 4 and a pick at
      // 1, k is 1 and the new arc runs counter-clockwise from 2 round to 0.5, leaving out the part
      // from 0.5 to 2. For a pick at 5, k is 3 and the remainders wrap: the arc runs from 0.5 to
      // 4.
      size_t k = 0;
      while (k < cuts.size() && cuts[k] < a) ++k;
      // The picked part runs from cuts[k-1] to cuts[k] (round the end): what stays is the rest.
      double from = cuts[k % cuts.size()], to = cuts[(k + cuts.size() - 1) % cuts.size()];
      // A circle cannot be turned into an arc in place, so a new entity takes over its properties
      // before the circle is erased.
      AcDbObjectId arc = appendLike(entityOf(Seg::arcOf(s.c, s.r, from, to), it.elev, n), e);
      if (made) made->push_back(arc);
      e->erase();
      done = true;
    }
  } else {
    double u = s.param(s.nearest(at));
    double lower = -1, upper = -1;
    // The cuts are sorted, so `lower` ends as the last one before the pick and `upper` stops at
    // the first one after it.
    for (double c : cuts) {
      if (c < u) lower = c;
      if (c > u && upper < 0) upper = c;
    }
    if (lower >= 0 || upper >= 0) {
      // Cut on both sides, the object falls into two. On a line of length 10 with crossings at 3
      // and 7 and a pick at 5, the piece from 7 to 10 becomes a new entity and the original is
      // shortened to 0 to 3. With a crossing on one side alone no new entity is needed.
      if (lower >= 0 && upper >= 0) {
        Seg rest = s;
        rest.p0 = s.at(upper);
        AcDbObjectId piece = appendLike(entityOf(rest, it.elev, n), e);
        if (made) made->push_back(piece);
      }
      Seg keep = s;
      if (lower >= 0) keep.p1 = s.at(lower);
      else keep.p0 = s.at(upper);
      setSeg(e, keep, it.elev, n);
      done = true;
    }
  }
  e->close();
  return done;
}

// The entities of the current space whose extents meet a box (WCS), in drawing order.
std::vector<AcDbObjectId> entitiesNear(const AcDbExtents& box) {
  std::vector<AcDbObjectId> out;
  AcDbDatabase* db = currentDatabase();
  AcDbBlockTableRecord* btr = nullptr;
  if (!db || acdbOpenObject(btr, db->currentSpaceId(), AcDb::kForRead) != Acad::eOk) return out;
  // The ids are copied and the block closed before the entities are opened, so no caller finds the
  // block still held open.
  std::vector<AcDbObjectId> ids = btr->entityIds();
  btr->close();
  for (AcDbObjectId id : ids) {
    if (id.isErased()) continue;
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    AcDbExtents ext;
    // Objects without extents are passed over, and so are those that are not shown: a fence or
    // crossing polygon must not change what the user cannot see.
    bool near = e->getGeomExtents(ext) == Acad::eOk && !ext.isEmpty() && overlaps(ext, box, 1e-9) && isShown(e);
    e->close();
    if (near) out.push_back(id);
  }
  return out;
}

AcDbExtents boxOfUcs(const std::vector<AcGePoint3d>& ucsPoints) {
  AcDbExtents b;
  for (const AcGePoint3d& p : ucsPoints) b.addPoint(ucsToWcs(p));
  return b;
}

// Fence points (UCS) until Enter. RTNORM, RTCAN.
int askPoints(const char* first, const char* next, std::vector<AcGePoint3d>& pts) {
  for (;;) {
    AcGePoint3d p;
    // The first point is asked without a rubber band; each later one starts from the point before
    // it. Enter ends the list whatever its length, so callers must cope with too few points, as
    // trimByFence and the STRETCH command do.
    int rc = cmd::point(pts.empty() ? first : next, pts.empty() ? nullptr : &pts.back(), p);
    if (rc == RTNONE) return RTNORM;
    if (rc != RTNORM) return rc;
    pts.push_back(p);
  }
}

// Trims what the fence crosses, at each crossing. The number of cuts.
int trimByFence(const std::vector<AcGePoint3d>& fence, const std::vector<Edge>& edges) {
  if (fence.size() < 2) return 0;
  AcGeVector3d n = planeNormal();
  std::vector<Seg> legs;
  // The fence is open: n points give n - 1 legs, without one back to the start.
  for (size_t k = 0; k + 1 < fence.size(); ++k) legs.push_back(Seg::line(flatUcs(fence[k], n), flatUcs(fence[k + 1], n)));
  int cuts = 0;
  for (AcDbObjectId id : entitiesNear(boxOfUcs(fence))) {
    std::vector<AcGePoint2d> at;
    {
      AcDbEntity* e = nullptr;
      if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
      Item it;
      bool ok = itemOf(e, n, it) && it.kind != Item::Poly;
      // The entity is closed before the cutting starts, because trimAt opens the same object for
      // writing.
      e->close();
      if (!ok) continue;
      // All crossings are found on the uncut object. Looking for them after the first cut would
      // miss those on the parts split off.
      for (const Seg& leg : legs)
        for (const AcGePoint2d& x : modify::crossingsOn(it.seg, leg, true)) at.push_back(x);
    }
    // Each crossing cuts the piece that holds it (the object or a piece split off it).
    std::vector<AcDbObjectId> pieces{id};
    for (const AcGePoint2d& x : at) {
      // Goes by index and copies the id, since trimAt appends to `pieces` during the loop and a
      // reference into the vector could be left dangling. With a line crossed twice by the fence,
      // the second point may lie on the piece the first cut made, and it is found here because
      // that piece is in the list.
      for (size_t k = 0; k < pieces.size(); ++k) {
        AcDbObjectId piece = pieces[k];
        if (piece.isErased()) continue;
        AcDbEntity* e = nullptr;
        if (acdbOpenObject(e, piece, AcDb::kForRead) != Acad::eOk) continue;
        Item it;
        // A crossing that lies in a part already cut away is held by no piece and is passed over.
        // The tolerance is wider than the one for the cuts, as the point was calculated on the
        // uncut object, and it grows with the radius.
        bool holds = itemOf(e, n, it) && it.kind != Item::Poly && it.seg.distance(x) <= 1e-7 * std::max(1.0, it.seg.r);
        e->close();
        bool refused = false;
        if (holds && trimAt(piece, x, edges, refused, &pieces)) {
          ++cuts;
          break;
        }
      }
    }
  }
  return cuts;
}

CommandResult trimCommand() {
  printStatus("\nCurrent settings: Projection=UCS, Edge=None\nSelect cutting edges ...");
  std::vector<AcDbObjectId> edgeIds;
  int rc = cmd::selectObjects(edgeIds);
  if (rc == RTCAN) return CommandResult::Cancelled;
  if (rc != RTNORM) edgeIds = spaceEntities(true);  // Enter: every object is an edge
  std::vector<Edge> edges = edgesOf(edgeIds, planeNormal());
  for (;;) {
    AcDbObjectId id;
    AcGePoint3d pick;
    std::string kw;
    rc = pickObject("\nSelect object to trim or [Fence]: ", "Fence", id, pick, &kw);
    if (rc == RTNONE) break;
    if (rc == RTCAN) return CommandResult::Cancelled;
    if (rc == RTERROR) continue;
    if (rc == RTKWORD) {
      std::vector<AcGePoint3d> fence;
      rc = askPoints("\nSpecify first fence point: ", "\nSpecify next fence point: ", fence);
      if (rc == RTCAN) return CommandResult::Cancelled;
      if (trimByFence(fence, edges) > 0) acedKeepRound();
      else printText("\nObject does not intersect an edge.");
      continue;
    }
    bool refusedKind = false;
    // As in OFFSET, each successful cut is kept at once, so Escape ends the command without
    // restoring earlier ones.
    if (trimAt(id, flatUcs(pick, planeNormal()), edges, refusedKind)) acedKeepRound();
    else printText(refusedKind ? "\nCannot trim this object." : "\nObject does not intersect an edge.");
  }
  return CommandResult::Ended;
}

// --- FILLET and CHAMFER ----------------------------------------------------------------------

// The segment of a polyline nearest to a point: its vertex index (the segment starts there).
int nearestSegment(const Item& it, const AcGePoint2d& p) {
  int best = -1;
  double bestD = 0;
  size_t n = it.verts.size();
  // An open polyline of n vertices has n - 1 segments; a closed one has n, the last running from
  // vertex n - 1 back to 0.
  for (size_t i = 0; i + 1 < n || (it.closed && i < n); ++i) {
    const Vertex& a = it.verts[i];
    const Vertex& b = it.verts[(i + 1) % n];
    // Vertices that coincide make a segment without direction, which could not take a corner. If
    // no other segments exist the result stays -1, and cornerOfPolyline refuses.
    if (a.pt.distanceTo(b.pt) <= modify::kTol) continue;
    double d = Seg::fromBulge(a.pt, b.pt, a.bulge).distance(p);
    if (best < 0 || d < bestD) {
      best = static_cast<int>(i);
      bestD = d;
    }
  }
  return best;
}

using CornerFn = bool (*)(const Seg&, const AcGePoint2d&, const Seg&, const AcGePoint2d&, double, double,
                          modify::Corner&, std::string&);

// Brings the fillet into the form of CornerFn, which has two distances because a chamfer needs
// them. The second one goes unused here.
bool filletFn(const Seg& a, const AcGePoint2d& pa, const Seg& b, const AcGePoint2d& pb, double r, double,
              modify::Corner& c, std::string& why) {
  return modify::fillet(a, pa, b, pb, r, c, why);
}

// A new joint (fillet arc or chamfer line) takes the objects' layer when they share one, else
// the drawing's current properties.
void appendJoint(const modify::Corner& c, double elev, const AcGeVector3d& n, AcDbEntity* a, AcDbEntity* b) {
  // No joint is to be drawn when the two segments simply meet in a point.
  if (!c.hasJoint) return;
  AcDbEntity* j = entityOf(c.joint, elev, n);
  if (a->layerId() == b->layerId()) appendLike(j, a);
  else cmd::append(j);
}

// Two segments of one polyline: the earlier one keeps its start, the later its end, and the
// joint goes in between as a vertex (an arc as its bulge).
CommandResult cornerOfPolyline(AcDbEntity* e, const Item& it, const AcGePoint2d& p1, const AcGePoint2d& p2,
                               CornerFn fn, double d1, double d2) {
  // The two picks serve to choose segments, nothing more: their order may be the reverse of the
  // polyline's, and is put right below.
  int i = nearestSegment(it, p1), j = nearestSegment(it, p2);
  int n = static_cast<int>(it.verts.size());
  if (i < 0 || j < 0 || i == j) return refuseModify("Select two different segments of the polyline.");
  // Puts the segments in running order, so that j follows i. The distances change places with
  // them: on a pick of segment 2 and then 1, the first chamfer distance still belongs to segment
  // 2. In a closed polyline the last segment and segment 0 are neighbours too.
  if (!((j == i + 1) || (it.closed && j == 0 && i == n - 1))) std::swap(i, j), std::swap(d1, d2);
  if (!((j == i + 1) || (it.closed && j == 0 && i == n - 1))) return refuseModify("The segments are not adjacent.");
  // The vertex shared by the two segments, the one the corner replaces. For the last segment of a
  // closed polyline it is vertex 0.
  int k = (i + 1) % n;
  Seg a = Seg::fromBulge(it.verts[i].pt, it.verts[k].pt, it.verts[i].bulge);
  Seg b = Seg::fromBulge(it.verts[k].pt, it.verts[(k + 1) % n].pt, it.verts[k].bulge);
  modify::Corner c;
  std::string why;
  // The middles of the segments stand in for the picks, so the parts to keep lie between the
  // corner and the far ends, wherever the user clicked.
  if (!fn(a, a.at(a.span() / 2), b, b.at(b.span() / 2), d1, d2, c, why)) return refuseModify(why);
  // The start of the earlier segment and the end of the later one are joined to the rest of the
  // polyline. If the corner moved either, the neighbouring segments would move too, so it is
  // refused.
  if (c.a.p0.distanceTo(a.p0) > 1e-9 || c.b.p1.distanceTo(b.p1) > 1e-9) return refuseModify("Radius is too large.");
  std::vector<Vertex> v = it.verts;
  // A shortened arc segment spans a smaller angle and therefore needs a new bulge; its start point
  // is unchanged.
  v[i].bulge = c.a.bulge();
  v[k] = Vertex{c.b.p0, c.b.bulge()};
  if (c.hasJoint) {
    // The joint vertex sits where the first segment now ends and carries the bulge of the joint;
    // the vertex after it is where the second segment begins. At k = 0 it belongs after the last
    // vertex, not in front of vertex 0, because the closing segment leads to it.
    Vertex joint{c.a.p1, c.joint.bulge()};
    if (k == 0) v.push_back(joint);
    else v.insert(v.begin() + k, joint);
  }
  setPolyline(e, v, it.closed, it.elev, it.n);
  return CommandResult::Ended;
}

// Applies a fillet or chamfer to the two picked objects (UCS pick points).
CommandResult cornerOf(AcDbObjectId id1, const AcGePoint3d& pick1, AcDbObjectId id2, const AcGePoint3d& pick2,
                       CornerFn fn, double d1, double d2, const char* what) {
  // Opens and checks everything before the first write. The two closers release the objects on
  // return, ahead of the caller's decision to keep the change.
  AcGeVector3d n = planeNormal();
  AcGePoint2d p1 = flatUcs(pick1, n), p2 = flatUcs(pick2, n);
  AcDbEntity* a = nullptr;
  if (acdbOpenObject(a, id1, AcDb::kForWrite) != Acad::eOk) return refuseModify(std::string("Cannot ") + what + " that object.");
  std::unique_ptr<AcDbEntity, void (*)(AcDbEntity*)> closeA(a, [](AcDbEntity* x) { x->close(); });
  Item ia, ib;
  if (!itemOf(a, n, ia) || ia.kind == Item::Circle) return refuseModify(std::string("Cannot ") + what + " that object.");
  // Has to come before the second open: one object cannot be opened for writing twice, and two
  // picks on one polyline are a valid corner.
  if (id1 == id2) {
    if (ia.kind != Item::Poly) return refuseModify(std::string("Cannot ") + what + " an object with itself.");
    return cornerOfPolyline(a, ia, p1, p2, fn, d1, d2);
  }
  AcDbEntity* b = nullptr;
  if (acdbOpenObject(b, id2, AcDb::kForWrite) != Acad::eOk) return refuseModify(std::string("Cannot ") + what + " that object.");
  std::unique_ptr<AcDbEntity, void (*)(AcDbEntity*)> closeB(b, [](AcDbEntity* x) { x->close(); });
  if (!itemOf(b, n, ib) || ib.kind == Item::Circle || ia.kind == Item::Poly || ib.kind == Item::Poly)
    return refuseModify(std::string("Cannot ") + what + " that object.");
  // The corner is worked out in flat coordinates, where lines at different heights would seem to
  // meet. Just one elevation can be given to the joint.
  if (std::fabs(ia.elev - ib.elev) > 1e-9) return refuseModify("The objects are not at one elevation.");
  modify::Corner c;
  std::string why;
  if (!fn(ia.seg, p1, ib.seg, p2, d1, d2, c, why)) return refuseModify(why);
  // With TRIMMODE at 0 both objects stay as they are and the joint alone is added between them.
  if (getSysVarInt("TRIMMODE", 1) != 0) {
    setSeg(a, c.a, ia.elev, n);
    setSeg(b, c.b, ib.elev, n);
  }
  appendJoint(c, ia.elev, n, a, b);
  return CommandResult::Ended;
}

// "_trim" at the first prompt: the trim mode (TRIMMODE).
int askTrimMode() {
  std::string answer;
  bool on = getSysVarInt("TRIMMODE", 1) != 0;
  std::string prompt = std::string("\nEnter Trim mode option [Trim/No trim] <") + (on ? "Trim" : "No trim") + ">: ";
  int rc = cmd::keyword(prompt.c_str(), "Trim No", answer);
  if (rc == RTNORM) setSysVar("TRIMMODE", HeaderValue::shortValue(answer == "Trim" ? 1 : 0));
  // Enter accepts the mode shown in the prompt and counts as success, so the caller goes on to the
  // next prompt.
  return rc == RTNONE ? RTNORM : rc;
}

// The common loop of FILLET and CHAMFER: options until two objects are picked.
CommandResult cornerCommand(bool isFillet) {
  const char* what = isFillet ? "fillet" : "chamfer";
  std::string mode = getSysVarInt("TRIMMODE", 1) ? "TRIM" : "NOTRIM";
  if (isFillet)
    printStatus("\nCurrent settings: Mode = " + mode + ", Radius = " + cmd::distText(getSysVarReal("FILLETRAD")));
  else
    printText("\n(" + mode + " mode) Current chamfer Dist1 = " + cmd::distText(getSysVarReal("CHAMFERA")) +
              ", Dist2 = " + cmd::distText(getSysVarReal("CHAMFERB")));
  for (;;) {
    AcDbObjectId id1, id2;
    AcGePoint3d p1, p2;
    std::string kw;
    int rc = pickObject(isFillet ? "\nSelect first object or [Radius/Trim]: " : "\nSelect first line or [Distance/Trim]: ",
                        isFillet ? "Radius Trim" : "Distance Trim", id1, p1, &kw);
    if (rc == RTNONE) return CommandResult::Ended;
    if (rc == RTCAN) return CommandResult::Cancelled;
    if (rc == RTERROR) continue;
    if (rc == RTKWORD) {
      if (kw == "Trim") {
        if ((rc = askTrimMode()) != RTNORM) return cmd::resultOf(rc);
        acedKeepRound();  // the mode is set: an Escape at the next prompt keeps it, as Enter does
        continue;
      }
      double v = 0;
      if (isFillet) {
        std::string prompt = "\nSpecify fillet radius <" + cmd::distText(getSysVarReal("FILLETRAD")) + ">: ";
        rc = cmd::distance(prompt.c_str(), nullptr, v, RSG_NONEG);
        if (rc == RTNORM) setSysVar("FILLETRAD", HeaderValue::realValue(v));
        // Setting the radius ends the command, while the Trim option returns to the first prompt.
        // Enter leaves the stored radius unchanged.
        return rc == RTNONE ? CommandResult::Ended : cmd::resultOf(rc);
      }
      std::string prompt = "\nSpecify first chamfer distance <" + cmd::distText(getSysVarReal("CHAMFERA")) + ">: ";
      rc = cmd::distance(prompt.c_str(), nullptr, v, RSG_NONEG);
      if (rc == RTCAN) return CommandResult::Cancelled;
      double a = rc == RTNORM ? v : getSysVarReal("CHAMFERA");
      // The first distance just given is offered as the second. With CHAMFERA at 2, typing 5 and
      // then pressing Enter sets both to 5.
      prompt = "\nSpecify second chamfer distance <" + cmd::distText(a) + ">: ";
      rc = cmd::distance(prompt.c_str(), nullptr, v, RSG_NONEG);
      if (rc == RTCAN) return CommandResult::Cancelled;
      double b = rc == RTNORM ? v : a;
      // Both variables are written after the second prompt, so an Escape there leaves the old pair
      // in place.
      setSysVar("CHAMFERA", HeaderValue::realValue(a));
      setSysVar("CHAMFERB", HeaderValue::realValue(b));
      return CommandResult::Ended;
    }
    // A missed second pick asks again without losing the first object.
    for (;;) {
      rc = pickObject(isFillet ? "\nSelect second object: " : "\nSelect second line: ", nullptr, id2, p2);
      if (rc == RTCAN) return CommandResult::Cancelled;
      if (rc == RTNONE) return CommandResult::Ended;
      if (rc == RTNORM) break;
    }
    AllOrNothing change;
    CommandResult r = isFillet ? cornerOf(id1, p1, id2, p2, filletFn, getSysVarReal("FILLETRAD"),
                                          getSysVarReal("FILLETRAD"), what)
                               : cornerOf(id1, p1, id2, p2, modify::chamfer, getSysVarReal("CHAMFERA"),
                                          getSysVarReal("CHAMFERB"), what);
    // Anything but Ended leaves without keep(), which undoes a corner that was refused part of the
    // way.
    return r == CommandResult::Ended ? change.keep() : r;
  }
}

CommandResult filletCommand() { return cornerCommand(true); }
CommandResult chamferCommand() { return cornerCommand(false); }

// --- STRETCH ---------------------------------------------------------------------------------

struct Windows {
  // One polygon for each window the user gave. They act together: a point inside any one of them
  // is moved.
  std::vector<std::vector<AcGePoint2d>> polygons;  // UCS XY
  bool inside(const AcGePoint3d& wcs) const {
    // The height over the UCS plane is dropped, so the windows reach through all elevations.
    AcGePoint2d p = wcsToUcs(wcs).convert2d();
    for (const auto& poly : polygons)
      if (pointInPolygon(p, poly)) return true;
    return false;
  }
};

bool segmentsCrossing(const AcGePoint2d& a, const AcGePoint2d& b, const AcGePoint2d& c, const AcGePoint2d& d) {
  auto side = [](const AcGePoint2d& p, const AcGePoint2d& q, const AcGePoint2d& r) {
    return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
  };
  // Two segments cross when each has its ends on opposite sides of the other. For (0,0)-(2,2) and
  // (0,2)-(2,0) the pairs are -4, 4 and 4, -4, so they cross. Segments on one common line give
  // four zeros and do not count.
  double d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

// Outline points of an entity in the UCS's XY, as polylines.
std::vector<std::vector<AcGePoint2d>> outlineUcs(const AcDbEntity* e) {
  // The identity matrix asks for the outline where the entity stands, in world coordinates, which
  // are then turned into the UCS.
  Outline o;
  outlineOf(e, AcGeMatrix3d(), o);
  std::vector<std::vector<AcGePoint2d>> out;
  for (const auto& line : o.lines) {
    std::vector<AcGePoint2d> l;
    for (const AcGePoint3d& p : line) l.push_back(wcsToUcs(p).convert2d());
    out.push_back(l);
  }
  return out;
}

// Entities inside or crossing a polygon (UCS points): only those near its box are examined.
std::vector<AcDbObjectId> crossingPolygon(const std::vector<AcGePoint3d>& ucsPoly) {
  std::vector<AcGePoint2d> poly;
  for (const AcGePoint3d& p : ucsPoly) poly.push_back(p.convert2d());
  std::vector<AcDbObjectId> out;
  for (AcDbObjectId id : entitiesNear(boxOfUcs(ucsPoly))) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    bool hit = false;
    for (const auto& line : outlineUcs(e)) {
      // An object is hit when an outline point lies inside the polygon or an outline segment
      // crosses one of its sides, the closing side included. The second test catches a long line
      // that passes right through with both ends outside. An outline running wholly round the
      // polygon passes neither test.
      for (size_t k = 0; k < line.size() && !hit; ++k) {
        if (pointInPolygon(line[k], poly)) hit = true;
        for (size_t m = 0; k + 1 < line.size() && m < poly.size() && !hit; ++m)
          hit = segmentsCrossing(line[k], line[k + 1], poly[m], poly[(m + 1) % poly.size()]);
      }
      if (hit) break;
    }
    e->close();
    if (hit) out.push_back(id);
  }
  return out;
}

// Moves what lies inside the windows by d (WCS): ends and vertices of lines and polylines, the
// points of linear dimensions; other objects when they lie wholly inside.
void stretchEntity(AcDbObjectId id, const Windows& w, const AcGeVector3d& d) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) return;
  if (auto* l = AcDbLine::cast(e)) {
    // Each end is tested by itself: one end inside stretches the line, both inside move it whole.
    if (w.inside(l->startPoint())) l->setStartPoint(l->startPoint() + d);
    if (w.inside(l->endPoint())) l->setEndPoint(l->endPoint() + d);
  } else if (auto* pl = AcDbPolyline::cast(e)) {
    // The vertices are stored in the polyline's own system, so the displacement is turned into it
    // first. Bulges are left alone, which keeps the angle of each arc segment while its chord
    // changes.
    AcGeVector3d od = wcsToOcs(d, pl->normal());
    for (unsigned k = 0; k < pl->numVerts(); ++k) {
      AcGePoint3d p;
      AcGePoint2d q;
      // The same vertex is read twice: as a world point for the test against the windows and as a
      // plane point for the new position.
      pl->getPointAt(k, p);
      pl->getPointAt(k, q);
      if (w.inside(p)) pl->setPointAt(k, AcGePoint2d(q.x + od.x, q.y + od.y));
    }
  } else if (auto* cp = AcDb2dPolyline::cast(e)) {
    AcGeVector3d od = wcsToOcs(d, cp->normal());
    for (AcDbObjectId vid : cp->vertexIds()) {
      AcDb2dVertex* v = nullptr;
      if (acdbOpenObject(v, vid, AcDb::kForWrite) != Acad::eOk) continue;
      // The height is taken from the polyline's elevation rather than from the vertex, to place
      // the vertex in the world for the test.
      AcGePoint3d ocs(v->position().x, v->position().y, cp->elevation());
      if (w.inside(ocsToWcs(ocs, cp->normal()))) v->setPosition(v->position() + od);
      v->close();
    }
  } else if (auto* dim = AcDbAlignedDimension::cast(e)) {
    bool moved = false;
    // The setter is a template parameter because the one for the text belongs to the base class,
    // so its pointer type differs from the others.
    auto follow = [&](AcGePoint3d p, auto set) {
      if (!w.inside(p)) return;
      (dim->*set)(p + d);
      moved = true;
    };
    follow(dim->xLine1Point(), &AcDbAlignedDimension::setXLine1Point);
    follow(dim->xLine2Point(), &AcDbAlignedDimension::setXLine2Point);
    follow(dim->dimLinePoint(), &AcDbAlignedDimension::setDimLinePoint);
    // Text in its default place is left to the dimension, which works out its position again;
    // moving it here would turn it into text placed by hand.
    if (!dim->isUsingDefaultTextPosition()) follow(dim->textPosition(), &AcDbDimension::setTextPosition);
    // The block holds the drawn lines and text of the dimension and would still show the old
    // measurement after its points have moved.
    if (moved) dim->recomputeDimBlock();
  } else {
    // `any` guards against an entity without outline points: `all` would still be true for it, and
    // it would be moved though nothing showed it to be inside.
    bool all = true, any = false;
    for (const auto& line : outlineUcs(e))
      for (const AcGePoint2d& p : line) {
        any = true;
        bool in = false;
        for (const auto& poly : w.polygons) in = in || pointInPolygon(p, poly);
        if (!in) all = false;
      }
    if (any && all) e->transformBy(AcGeMatrix3d::translation(d));
  }
  e->close();
}

CommandResult stretchCommand() {
  printText("\nSelect objects to stretch by crossing-window or crossing-polygon...");
  Windows w;
  std::vector<AcDbObjectId> ids;
  for (;;) {
    AcGePoint3d p;
    std::string kw;
    int rc = cmd::point("\nSelect objects: ", nullptr, p, 0, "CPolygon Crossing", &kw);
    if (rc == RTNONE) break;
    if (rc == RTCAN) return CommandResult::Cancelled;
    std::vector<AcGePoint3d> poly;
    if (rc == RTKWORD && kw == "CPolygon") {
      rc = askPoints("\nFirst polygon point: ", "\nSpecify endpoint of line or [Undo]: ", poly);
      if (rc == RTCAN) return CommandResult::Cancelled;
      if (poly.size() < 3) {
        printText("\nA crossing polygon needs at least three points.");
        continue;
      }
    } else {
      AcGePoint3d a = p, b;
      // With the Crossing keyword no point has been given yet and the first corner is asked for;
      // otherwise the point picked at "Select objects" is that corner already.
      if (rc == RTKWORD && (rc = cmd::point("\nSpecify first corner: ", nullptr, a, RSG_NONULL)) != RTNORM)
        return cmd::resultOf(rc);
      if ((rc = cmd::point("\nSpecify opposite corner: ", &a, b, RSG_NONULL)) != RTNORM) return cmd::resultOf(rc);
      // The rectangle is built along the UCS axes from its two opposite corners, going round so
      // that neighbouring points share a side.
      poly = {a, AcGePoint3d(b.x, a.y, a.z), b, AcGePoint3d(a.x, b.y, a.z)};
    }
    std::vector<AcDbObjectId> found = crossingPolygon(poly);
    cmd::leaveOutLocked(found);
    int added = 0;
    for (AcDbObjectId id : found)
      if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id), ++added;
    printText("\n" + std::to_string(added) + " found");
    std::vector<AcGePoint2d> p2;
    for (const AcGePoint3d& q : poly) p2.push_back(q.convert2d());
    // The window is remembered even when it found nothing new, because it can take in further
    // points of objects chosen before.
    w.polygons.push_back(p2);
  }
  if (ids.empty()) return CommandResult::Ended;
  AcGePoint3d base, second;
  int rc = cmd::point("\nSpecify base point or displacement: ", nullptr, base, RSG_NONULL);
  if (rc != RTNORM) return cmd::resultOf(rc);
  rc = cmd::point("\nSpecify second point of displacement or <use first point as displacement>: ", &base, second);
  AcGeVector3d d;
  // Enter at the second prompt makes the first point the displacement itself: (5,0) then moves by
  // 5 along the UCS X axis. As a vector it is turned into world directions without the UCS origin
  // being added.
  if (rc == RTNONE) d = ucsToWcsVector(base.asVector());
  else if (rc == RTNORM) d = ucsToWcsVector(second - base);
  else return cmd::resultOf(rc);
  AllOrNothing change;
  for (AcDbObjectId id : ids) stretchEntity(id, w, d);
  return change.keep();
}

}  // namespace

// Makes the commands known by name; it has to run before any of them can be called.
void registerModifyCommands() {
  addHostCommand("MIRROR", mirrorCommand);
  addHostCommand("OFFSET", offsetCommand);
  addHostCommand("TRIM", trimCommand);
  addHostCommand("FILLET", filletCommand);
  addHostCommand("CHAMFER", chamferCommand);
  addHostCommand("STRETCH", stretchCommand);
}

}  // namespace cad
