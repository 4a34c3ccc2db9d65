// Coordinate systems of the editor: the current UCS of the drawing, the view's DCS, object
// coordinate systems, acedTrans, and typed points (absolute, relative and polar, in UCS).
#include <cmath>

#include "cad/convert.h"
#include "cad/curves.h"
#include "cad/database.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/polylines.h"
#include "cad/text.h"
#include "cad/ucs.h"
#include "cad/blocks.h"
#include "internal.h"

namespace cad {

namespace {

struct Ucs {
  AcGePoint3d origin;
  AcGeVector3d x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
};

// Only the origin and the x and y axes come from the stored frame. z is rebuilt as x cross y, so
// the system is right-handed and z has unit length.
Ucs currentUcs() {
  UcsFrame f = currentUcsFrame();
  Ucs u;
  u.origin = f.origin;
  u.x = f.x;
  u.y = f.y;
  u.z = f.x.crossProduct(f.y).normal();
  return u;
}

struct Dcs {
  AcGePoint3d origin;
  AcGeVector3d x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
};

// Without a document, or with a zero view direction that has no normal to take, this returns the
// world axes at the world origin.
Dcs currentDcs() {
  Dcs d;
  AcApDocument* doc = curDoc();
  if (!doc) return d;
  const ViewState& v = doc->impl().view;
  if (v.direction.isZeroLength()) return d;
  d.z = v.direction.normal();
  // x and y follow from the view direction alone by the arbitrary axis rule, so nothing else in
  // the view turns them.
  d.x = arbitraryXAxis(d.z);
  d.y = d.z.crossProduct(d.x).normal();
  d.origin = v.target;
  return d;
}

// Takes p's coordinates as weights on the three axes. With disp the origin is dropped, so a
// displacement is turned but not shifted. With o (10,0,0), x (0,1,0) and y (-1,0,0), the point
// (2,0,0) becomes (10,2,0), and as a displacement (0,2,0).
AcGePoint3d toWorld(const AcGePoint3d& p, const AcGePoint3d& o, const AcGeVector3d& x, const AcGeVector3d& y,
                    const AcGeVector3d& z, bool disp) {
  AcGePoint3d r = (disp ? AcGePoint3d::kOrigin : o) + x * p.x + y * p.y + z * p.z;
  return r;
}

// The inverse of toWorld by dot products, which holds only while the axes are perpendicular unit
// vectors. With the same axes, (10,2,0) less the origin is (0,2,0), which gives (2,0,0) again.
AcGePoint3d fromWorld(const AcGePoint3d& p, const AcGePoint3d& o, const AcGeVector3d& x, const AcGeVector3d& y,
                      const AcGeVector3d& z, bool disp) {
  AcGeVector3d d = disp ? p.asVector() : p - o;
  return AcGePoint3d(d.dotProduct(x), d.dotProduct(y), d.dotProduct(z));
}

// The normal of an entity's object coordinate system.
bool entityNormal(const ads_name ent, AcGeVector3d& n) {
  AcDbObjectId id;
  if (acdbGetObjectId(id, ent) != Acad::eOk) return false;
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return false;
  // Stays in force for entity kinds the chain below does not name, so their object system is the
  // world system.
  n = AcGeVector3d(0, 0, 1);
  if (auto* c = AcDbCircle::cast(e)) n = c->normal();
  else if (auto* a = AcDbArc::cast(e)) n = a->normal();
  else if (auto* l = AcDbLine::cast(e)) n = l->normal();
  else if (auto* t = AcDbText::cast(e)) n = t->normal();
  else if (auto* p = AcDbPolyline::cast(e)) n = p->normal();
  else if (auto* b = AcDbBlockReference::cast(e)) n = b->normal();
  else if (auto* pt = AcDbPoint::cast(e)) n = pt->normal();
  else if (auto* el = AcDbEllipse::cast(e)) n = el->normal();
  e->close();
  return true;
}

// Converts into WCS (to = false) or out of WCS (to = true) for one system given by a resbuf.
bool convert(const resbuf* sys, AcGePoint3d& p, bool disp, bool toSystem) {
  // A missing system fails here, which acedTrans relies on for its from and to arguments.
  if (!sys) return false;
  switch (sys->restype) {
    case RTSHORT:
      switch (sys->resval.rint) {
        case 0: return true;
        case 1: {
          Ucs u = currentUcs();
          p = toSystem ? fromWorld(p, u.origin, u.x, u.y, u.z, disp) : toWorld(p, u.origin, u.x, u.y, u.z, disp);
          return true;
        }
        // Codes 2 and 3 share one system, so converting between them returns the point unchanged
        // apart from rounding.
        case 2:
        case 3: {
          Dcs d = currentDcs();
          p = toSystem ? fromWorld(p, d.origin, d.x, d.y, d.z, disp) : toWorld(p, d.origin, d.x, d.y, d.z, disp);
          return true;
        }
        default: return false;
      }
    case RT3DPOINT:
    case RTENAME: {
      // For an entity name these numbers mean nothing, as resval is a union; entityNormal
      // overwrites n before it is used.
      AcGeVector3d n(sys->resval.rpoint[0], sys->resval.rpoint[1], sys->resval.rpoint[2]);
      if (sys->restype == RTENAME && !entityNormal(sys->resval.rlname, n)) return false;
      if (n.isZeroLength()) return false;
      AcGeVector3d z = n.normal(), x = arbitraryXAxis(z), y = z.crossProduct(x).normal();
      // Object systems share the world origin, so disp makes no difference here.
      p = toSystem ? fromWorld(p, AcGePoint3d::kOrigin, x, y, z, disp) : toWorld(p, AcGePoint3d::kOrigin, x, y, z, disp);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

AcGePoint3d ucsToWcs(const AcGePoint3d& p) {
  Ucs u = currentUcs();
  return toWorld(p, u.origin, u.x, u.y, u.z, false);
}

AcGePoint3d wcsToUcs(const AcGePoint3d& p) {
  Ucs u = currentUcs();
  return fromWorld(p, u.origin, u.x, u.y, u.z, false);
}

// A vector has no position, so the UCS origin is left out; ucsToWcs would add it.
AcGeVector3d ucsToWcsVector(const AcGeVector3d& v) {
  Ucs u = currentUcs();
  return u.x * v.x + u.y * v.y + u.z * v.z;
}

AcGeVector3d wcsToUcsVector(const AcGeVector3d& v) {
  Ucs u = currentUcs();
  return AcGeVector3d(v.dotProduct(u.x), v.dotProduct(u.y), v.dotProduct(u.z));
}

AcGeMatrix3d ucsToWcsMatrix() {
  Ucs u = currentUcs();
  AcGeMatrix3d m;
  m.setCoordSystem(u.origin, u.x, u.y, u.z);
  return m;
}

// The result stays in the coordinates that were typed, with no conversion to world. When the text
// is refused, out is left untouched.
bool parsePointText(const std::string& input, AcGePoint3d& out) {
  std::string t = trim(input);
  if (t.empty()) return false;
  bool relative = false;
  if (t[0] == '@') {
    relative = true;
    t = trim(t.substr(1));
    // A lone "@" means the last point itself.
    if (t.empty()) {
      out = lastPoint();
      return true;
    }
  }
  Units u = currentUnits();
  AcGePoint3d base = relative ? lastPoint() : AcGePoint3d::kOrigin;
  // Polar form: "@10<90" in decimal degrees after a last point of (1,2,3) gives (1,12,3). The z of
  // the base is kept, which is 0 without "@".
  size_t lt = t.find('<');
  if (lt != std::string::npos) {
    double dist = 0, angle = 0;
    if (!stringToDistance(t.substr(0, lt), u.lunits, dist) || !stringToAngle(t.substr(lt + 1), u.aunits, angle))
      return false;
    out = AcGePoint3d(base.x + dist * std::cos(angle), base.y + dist * std::sin(angle), base.z);
    return true;
  }
  double v[3] = {0, 0, 0};
  int n = 0;
  size_t start = 0;
  for (;;) {
    size_t comma = t.find(',', start);
    std::string part = t.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // The count is tested first, so a fourth number is refused before v[3] could be touched.
    if (n >= 3 || !stringToDistance(part, u.lunits, v[n])) return false;
    ++n;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (n < 2) return false;
  // A missing z means 0, or the last point's z when relative. After (5,5,7), "@1,2" gives (6,7,7),
  // "@1,2,3" gives (6,7,10) and "1,2" gives (1,2,0).
  out = AcGePoint3d(base.x + v[0], base.y + v[1], (n == 3 ? v[2] : 0.0) + (relative ? base.z : 0.0));
  return true;
}

}  // namespace cad

int acedTrans(const ads_point pt, const struct resbuf* from, const struct resbuf* to, int disp, ads_point result) {
  if (!pt || !result) return RTERROR;
  AcGePoint3d p(pt);
  // Goes through world coordinates: out of the first system, then into the second, with the same
  // disp for both. The result is written only after both succeed, so it may be the same array as
  // pt and keeps its values on failure.
  if (!cad::convert(from, p, disp != 0, false) || !cad::convert(to, p, disp != 0, true)) return RTERROR;
  result[0] = p.x;
  result[1] = p.y;
  result[2] = p.z;
  return RTNORM;
}
