// Lines and curves: groups, geometry, extents and transformation of LINE, POINT, CIRCLE, ARC,
// ELLIPSE, XLINE, RAY and SPLINE; their pieces for snap points and intersections, the spline's
// flattening, and the ellipses that circles and arcs become under unequal scaling.
#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>

#include "cad/budgets.h"
#include "cad/curves.h"
#include "cad/polylines.h"
#include "db/core.h"
#include "db/curveshape.h"
#include "db/fields.h"
#include "db/hostclass.h"
#include "db/xdata.h"

// Keeps the data of the basic drawing curves, reads and writes it through static tables of group
// codes, and answers questions about extents, transformation, snapping and intersection. Circles
// and arcs hold their centre in the OCS of their normal and convert it on the way in and out,
// while the other curves hold world coordinates. For snapping and intersection, curveShape turns
// an entity into pieces on which the geometry code works. A spline first becomes a B-spline net
// and then chords, cached beside copies of the fields they came from and rebuilt when those
// differ. Circles and arcs refuse a transformation that scales their plane unequally; their
// getTransformedCopy builds an ellipse for that case.
CAD_HOST_CLASS(AcDbLine, AcDbCurve, "LINE")
CAD_HOST_CLASS(AcDbPoint, AcDbEntity, "POINT")
CAD_HOST_CLASS(AcDbCircle, AcDbCurve, "CIRCLE")
CAD_HOST_CLASS(AcDbArc, AcDbCurve, "ARC")
CAD_HOST_CLASS(AcDbEllipse, AcDbCurve, "ELLIPSE")
CAD_HOST_CLASS(AcDbXline, AcDbCurve, "XLINE")
CAD_HOST_CLASS(AcDbRay, AcDbXline, "RAY")
CAD_HOST_CLASS(AcDbSpline, AcDbCurve, "SPLINE")
CAD_DEFINE_DWG_FIELDS(AcDbLine, AcDbCurve)
CAD_DEFINE_DWG_FIELDS(AcDbPoint, AcDbEntity)
CAD_DEFINE_DWG_FIELDS(AcDbCircle, AcDbCurve)
CAD_DEFINE_DWG_FIELDS(AcDbArc, AcDbCurve)
CAD_DEFINE_DWG_FIELDS(AcDbEllipse, AcDbCurve)
CAD_DEFINE_DWG_FIELDS(AcDbXline, AcDbCurve)
CAD_DEFINE_DWG_FIELDS(AcDbRay, AcDbCurve)
CAD_DEFINE_DWG_FIELDS(AcDbSpline, AcDbCurve)

using cad::kPi;
using cad::kTwoPi;

namespace {

// The determinant of the upper-left 3x3 part, expanded along the first row. Its sign tells
// AcDbArc::transformBy whether m mirrors.
double det3(const AcGeMatrix3d& m) {
  return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
         m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

// A circle's plane scale under m, or -1 when the plane is not scaled uniformly.
double planeScale(const AcGeMatrix3d& m, const AcGeVector3d& normal) {
  // Two perpendicular unit axes of the plane are sent through m and compared. With normal Z, a
  // scale of (2, 2, 5) gives lengths 2 and 2 and the result 2, as the factor along the normal
  // plays no part; (2, 1, 1) gives 2 and 1, hence -1.
  AcGeVector3d ax = cad::arbitraryXAxis(normal);
  AcGeVector3d ay = normal.normal().crossProduct(ax);
  AcGeVector3d tx = m * ax, ty = m * ay;
  double lx = tx.length(), ly = ty.length();
  // Equal lengths are not enough: a shear can skew the axes, so their dot product must vanish too.
  // Both tolerances are relative to the lengths, which makes the test independent of the scale. A
  // plane that collapses to nothing also yields -1.
  if (lx == 0 || std::fabs(lx - ly) > 1e-9 * std::max(lx, ly) || std::fabs(tx.dotProduct(ty)) > 1e-9 * lx * ly) return -1;
  return lx;
}

// After normalising, a start greater than the end means that the range runs through zero. From 350
// to 10 degrees, 355 passes as it is past the start and 5 as it is before the end, while 180 fails
// both tests.
bool angleInArc(double a, double start, double end) {
  a = cad::normalizeAngle(a);
  start = cad::normalizeAngle(start);
  end = cad::normalizeAngle(end);
  if (start <= end) return a >= start && a <= end;
  return a >= start || a <= end;
}

}  // namespace

// --- LINE ---
AcDbLine::AcDbLine() = default;
AcDbLine::AcDbLine(const AcGePoint3d& s, const AcGePoint3d& e) : mStart(s), mEnd(e) {}

// The table is a local static: it is built at the first call, on top of the entity's own table,
// and shared by all lines from then on. Members are bound to their codes at compile time.
const cad::FieldTable* AcDbLine::fieldTableOf() {
  using namespace cad;
  static const FieldTable t{AcDbEntity::fieldTableOf(), {
      sub("AcDbLine"),
      //          code  member                 kind          default      flags
      fld<&AcDbLine::mThickness>(39, FK::Real,    R(0),        kOpt),
      fld<&AcDbLine::mStart>(10,     FK::Point3,  P(0, 0, 0)),
      fld<&AcDbLine::mEnd>(11,       FK::Point3,  P(0, 0, 0)),
      fld<&AcDbLine::mNormal>(210,   FK::Vector3, kZ(),        kOptFile),
  }};
  return &t;
}

Acad::ErrorStatus AcDbLine::setStartPoint(const AcGePoint3d& p) { mStart = p; return Acad::eOk; }
Acad::ErrorStatus AcDbLine::setEndPoint(const AcGePoint3d& p) { mEnd = p; return Acad::eOk; }
Acad::ErrorStatus AcDbLine::setThickness(double t) { mThickness = t; return Acad::eOk; }
Acad::ErrorStatus AcDbLine::setNormal(const AcGeVector3d& n) { mNormal = n.normal(); return Acad::eOk; }
Acad::ErrorStatus AcDbLine::getGeomExtents(AcDbExtents& e) const {
  e = AcDbExtents(mStart, mEnd);
  // The thickness sweeps the line along its normal. The normal has length 1, so with normal Z and
  // thickness 3 the box reaches 3 further in z.
  if (mThickness != 0) e.expandBy(mNormal * mThickness);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::transformBy(const AcGeMatrix3d& m) {
  mStart = m * mStart;
  mEnd = m * mEnd;
  // A matrix that scales changes the vector's length, and getGeomExtents multiplies the normal by
  // the thickness, so it must be brought back to length 1.
  mNormal = (m * mNormal).normal();
  // The geometry has already changed when xdataFollows runs, so an error returned from here does
  // not mean that the line stayed where it was.
  return cad::xdataFollows(this, m);
}

// --- POINT ---
AcDbPoint::AcDbPoint() = default;
AcDbPoint::AcDbPoint(const AcGePoint3d& p) : mPosition(p) {}

const cad::FieldTable* AcDbPoint::fieldTableOf() {
  using namespace cad;
  static const FieldTable t{AcDbEntity::fieldTableOf(), {
      sub("AcDbPoint"),
      fld<&AcDbPoint::mPosition>(10,  FK::Point3,  P(0, 0, 0)),
      fld<&AcDbPoint::mThickness>(39, FK::Real,    R(0),  kOpt),
      fld<&AcDbPoint::mNormal>(210,   FK::Vector3, kZ(),  kOptFile),
      fld<&AcDbPoint::mAngle>(50,     FK::Angle,   R(0),  kOptFile),
  }};
  return &t;
}
Acad::ErrorStatus AcDbPoint::setPosition(const AcGePoint3d& p) { mPosition = p; return Acad::eOk; }
Acad::ErrorStatus AcDbPoint::setThickness(double t) { mThickness = t; return Acad::eOk; }
Acad::ErrorStatus AcDbPoint::setNormal(const AcGeVector3d& n) { mNormal = n.normal(); return Acad::eOk; }
// The box has zero size with both corners on the point, which is not the same as the empty box
// that a default AcDbExtents holds.
Acad::ErrorStatus AcDbPoint::getGeomExtents(AcDbExtents& e) const { e = AcDbExtents(mPosition, mPosition); return Acad::eOk; }
Acad::ErrorStatus AcDbPoint::transformBy(const AcGeMatrix3d& m) {
  mPosition = m * mPosition;
  mNormal = (m * mNormal).normal();
  return cad::xdataFollows(this, m);
}

// --- CIRCLE ---
AcDbCircle::AcDbCircle() = default;
// The caller gives the centre in world coordinates and it is stored in the OCS of the normal. The
// argument n is used rather than mNormal because members are initialised in the order of their
// declaration, and mNormal might not be set yet.
AcDbCircle::AcDbCircle(const AcGePoint3d& c, const AcGeVector3d& n, double r)
    : mCenter(cad::wcsToOcs(c, n.normal())), mRadius(r), mNormal(n.normal()) {}

const cad::FieldTable* AcDbCircle::fieldTableOf() {
  using namespace cad;
  static const FieldTable t{AcDbEntity::fieldTableOf(), {
      sub("AcDbCircle"),
      fld<&AcDbCircle::mThickness>(39, FK::Real,    R(0),       kOpt),
      fld<&AcDbCircle::mCenter>(10,    FK::Point3,  P(0, 0, 0)),
      fld<&AcDbCircle::mRadius>(40,    FK::Real,    R(0)),
      fld<&AcDbCircle::mNormal>(210,   FK::Vector3, kZ(),       kOptFile),
  }};
  return &t;
}

// mCenter means nothing without mNormal, so code that needs a world position has to come through
// here.
AcGePoint3d AcDbCircle::center() const { return cad::ocsToWcs(mCenter, mNormal); }
Acad::ErrorStatus AcDbCircle::setCenter(const AcGePoint3d& p) { mCenter = cad::wcsToOcs(p, mNormal); return Acad::eOk; }
// Zero and negative radii are refused and the old radius stays.
Acad::ErrorStatus AcDbCircle::setRadius(double r) { if (r <= 0) return Acad::eInvalidInput; mRadius = r; return Acad::eOk; }
Acad::ErrorStatus AcDbCircle::setNormal(const AcGeVector3d& n) {
  if (n.isZeroLength()) return Acad::eInvalidInput;
  // The world centre must be read while the old normal is still in place; otherwise the same OCS
  // numbers would name another point. With the centre at world (5, 0, 0), turning the normal from
  // Z to -Z flips the OCS x axis, and mCenter becomes (-5, 0, 0).
  AcGePoint3d c = center();
  mNormal = n.normal();
  mCenter = cad::wcsToOcs(c, mNormal);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCircle::setThickness(double t) { mThickness = t; return Acad::eOk; }
Acad::ErrorStatus AcDbCircle::getStartPoint(AcGePoint3d& p) const {
  // A circle has no end points of its own, so the point at OCS angle 0 serves, the same place
  // where curveShape starts the circle's piece.
  p = center() + cad::arbitraryXAxis(mNormal) * mRadius;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCircle::getGeomExtents(AcDbExtents& e) const {
  AcGePoint3d c = center();
  AcGeVector3d n = mNormal.normal();
  // Along a world axis the circle reaches r times the sine of the angle between that axis and the
  // normal. With radius 10 and normal (0.6, 0, 0.8) the half sizes are 8, 10 and 6. The max with 0
  // matters when rounding lifts a component slightly above 1, since the root of a negative number
  // is NaN.
  AcGeVector3d d(mRadius * std::sqrt(std::max(0.0, 1 - n.x * n.x)), mRadius * std::sqrt(std::max(0.0, 1 - n.y * n.y)),
                 mRadius * std::sqrt(std::max(0.0, 1 - n.z * n.z)));
  e = AcDbExtents(c - d, c + d);
  if (mThickness != 0) e.expandBy(n * mThickness);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCircle::transformBy(const AcGeMatrix3d& m) {
  // The scale is measured with the old normal, and a refusal returns before any field has changed.
  double s = planeScale(m, mNormal);
  if (s < 0) return Acad::eCannotScaleNonUniformly;
  // The world centre has to be taken before mNormal is overwritten, because center() converts with
  // it.
  AcGePoint3d c = m * center();
  mNormal = (m * mNormal).normal();
  mCenter = cad::wcsToOcs(c, mNormal);
  mRadius *= s;
  return cad::xdataFollows(this, m);
}

// --- ARC ---
AcDbArc::AcDbArc() = default;
// Angles are kept as a drawing file keeps them (cad::fileAngle), so that a saved arc opens the
// same to its last digit.
AcDbArc::AcDbArc(const AcGePoint3d& c, double r, double a0, double a1)
    : mCenter(c), mRadius(r), mStartAngle(cad::fileAngle(a0)), mEndAngle(cad::fileAngle(a1)) {}
// The overload without a normal stores c as it is given; this one takes a world centre and
// converts it to the OCS of n.
AcDbArc::AcDbArc(const AcGePoint3d& c, const AcGeVector3d& n, double r, double a0, double a1)
    : mCenter(cad::wcsToOcs(c, n.normal())), mRadius(r), mStartAngle(cad::fileAngle(a0)),
      mEndAngle(cad::fileAngle(a1)), mNormal(n.normal()) {}

// The arc derives from AcDbCurve and not from AcDbCircle, so its table lists the circle's groups
// itself under the circle's marker, followed by its own marker and the two angles.
const cad::FieldTable* AcDbArc::fieldTableOf() {
  using namespace cad;
  static const FieldTable t{AcDbEntity::fieldTableOf(), {
      sub("AcDbCircle"),
      fld<&AcDbArc::mThickness>(39, FK::Real,    R(0),       kOpt),
      fld<&AcDbArc::mCenter>(10,    FK::Point3,  P(0, 0, 0)),
      fld<&AcDbArc::mRadius>(40,    FK::Real,    R(0)),
      fld<&AcDbArc::mNormal>(210,   FK::Vector3, kZ(),       kOptFile),
      sub("AcDbArc"),
      fld<&AcDbArc::mStartAngle>(50, FK::Angle,  R(0)),
      fld<&AcDbArc::mEndAngle>(51,   FK::Angle,  R(0)),
  }};
  return &t;
}

AcGePoint3d AcDbArc::center() const { return cad::ocsToWcs(mCenter, mNormal); }
Acad::ErrorStatus AcDbArc::setCenter(const AcGePoint3d& p) { mCenter = cad::wcsToOcs(p, mNormal); return Acad::eOk; }
Acad::ErrorStatus AcDbArc::setRadius(double r) { if (r <= 0) return Acad::eInvalidInput; mRadius = r; return Acad::eOk; }
Acad::ErrorStatus AcDbArc::setStartAngle(double a) { mStartAngle = cad::fileAngle(a); return Acad::eOk; }
Acad::ErrorStatus AcDbArc::setEndAngle(double a) { mEndAngle = cad::fileAngle(a); return Acad::eOk; }
// The sweep from start to end, counterclockwise about the normal: 350 to 10 degrees gives 20.
// Equal angles give 0, which is read as a full turn, so the result is greater than zero.
double AcDbArc::totalAngle() const {
  double t = cad::normalizeAngle(mEndAngle - mStartAngle);
  return t == 0 ? kTwoPi : t;
}
Acad::ErrorStatus AcDbArc::setNormal(const AcGeVector3d& n) {
  if (n.isZeroLength()) return Acad::eInvalidInput;
  // The world centre is kept as in AcDbCircle::setNormal. The two angles keep their numbers, so
  // they now count from the x axis of the new OCS.
  AcGePoint3d c = center();
  mNormal = n.normal();
  mCenter = cad::wcsToOcs(c, mNormal);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbArc::setThickness(double t) { mThickness = t; return Acad::eOk; }
// The point is built in the OCS, where the angle counts from the x axis and mCenter.z is the
// elevation, and then converted as a whole.
AcGePoint3d AcDbArc::pointAtAngle(double a) const {
  return cad::ocsToWcs(AcGePoint3d(mCenter.x + mRadius * std::cos(a), mCenter.y + mRadius * std::sin(a), mCenter.z), mNormal);
}
Acad::ErrorStatus AcDbArc::getStartPoint(AcGePoint3d& p) const { p = pointAtAngle(mStartAngle); return Acad::eOk; }
Acad::ErrorStatus AcDbArc::getEndPoint(AcGePoint3d& p) const { p = pointAtAngle(mEndAngle); return Acad::eOk; }

// The end points and the points where a world coordinate is extreme, when on the arc.
void cad::addArcExtents(const AcGePoint3d& c, const AcGeVector3d& normal, double r, double start, double end,
                        AcDbExtents& e) {
  // The centre c is expected in the OCS of the normal, so callers pass mCenter and not center().
  auto at = [&](double a) { return ocsToWcs(AcGePoint3d(c.x + r * std::cos(a), c.y + r * std::sin(a), c.z), normal); };
  e.addPoint(at(start));
  e.addPoint(at(end));
  AcGeVector3d ax = arbitraryXAxis(normal), ay = normal.normal().crossProduct(ax);
  for (int i = 0; i < 3; ++i) {
    // Along the arc, world coordinate i varies as ax[i] cos a + ay[i] sin a, which peaks at
    // atan2(ay[i], ax[i]) and is lowest half a turn later. With normal Z this gives 0 and 180
    // degrees for x, 90 and 270 for y. An arc from 45 to 135 degrees takes up just the 90 beside
    // its ends.
    double a = std::atan2(ay[i], ax[i]);
    for (double cand : {a, a + kPi})
      if (angleInArc(cand, start, end)) e.addPoint(at(cand));
  }
}

Acad::ErrorStatus AcDbArc::getGeomExtents(AcDbExtents& e) const {
  // The box has to be emptied first, because addArcExtents merely adds points to it.
  e = AcDbExtents();
  cad::addArcExtents(mCenter, mNormal, mRadius, mStartAngle, mEndAngle, e);
  if (mThickness != 0) e.expandBy(mNormal.normal() * mThickness);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::transformBy(const AcGeMatrix3d& m) {
  double s = planeScale(m, mNormal);
  if (s < 0) return Acad::eCannotScaleNonUniformly;
  // The end points are carried over in world coordinates and the angles read back from them
  // afterwards. The OCS x axis may turn along with the normal, so the angles could not be
  // corrected by a fixed amount.
  AcGePoint3d p0 = m * pointAtAngle(mStartAngle), p1 = m * pointAtAngle(mEndAngle);
  AcGePoint3d c = m * center();
  AcGeVector3d n = (m * mNormal).normal();
  // Mirroring reverses the direction of travel, while an arc runs counterclockwise from start to
  // end. Under x to -x an arc from 0 to 90 degrees has its ends at 180 and 90; swapped, they give
  // the right arc from 90 to 180.
  if (det3(m) < 0) std::swap(p0, p1);
  mNormal = n;
  mCenter = cad::wcsToOcs(c, n);
  mRadius *= s;
  // The ends are expressed in the same new OCS as mCenter, which must be updated by now, so that
  // the differences below are directions in the arc's plane.
  AcGePoint3d q0 = cad::wcsToOcs(p0, n), q1 = cad::wcsToOcs(p1, n);
  mStartAngle = cad::fileAngle(std::atan2(q0.y - mCenter.y, q0.x - mCenter.x));
  mEndAngle = cad::fileAngle(std::atan2(q1.y - mCenter.y, q1.x - mCenter.x));
  return cad::xdataFollows(this, m);
}

// --- ELLIPSE ---
AcDbEllipse::AcDbEllipse() = default;
// A constructor has no status to return: when set refuses the values, the members keep their
// initial ones.
AcDbEllipse::AcDbEllipse(const AcGePoint3d& c, const AcGeVector3d& n, const AcGeVector3d& major, double ratio,
                         double a0, double a1) {
  set(c, n, major, ratio, a0, a1);
}

// Lists carry the centre in the OCS of the normal, while the other modes carry the stored world
// point; ocsPointIn is the counterpart.
void AcDbEllipse::ocsPointOut(const AcDbObject* o, cad::DxfStream& s) {
  auto* e = static_cast<const AcDbEllipse*>(o);
  s.putPoint(10, s.mode == cad::Mode::List ? cad::wcsToOcs(e->mCenter, e->mNormal) : e->mCenter);
}
void AcDbEllipse::ocsPointIn(AcDbObject* o, cad::DxfStream& s, bool) {
  auto* e = static_cast<AcDbEllipse*>(o);
  if (s.mode == cad::Mode::List) {
    // In a list the point is set aside and left for fieldsChanged to convert, when the normal is
    // known.
    e->mListCenter = s.cur().v.p;
    e->mPendingOcs = true;
    // fieldsChanged converts centre and axis together, so a list that brings the centre alone
    // needs a value for the axis as well: the present one. An axis read earlier from the same list
    // has set mPendingOcsAxis and is not overwritten.
    if (!e->mPendingOcsAxis) e->mListMajor = cad::wcsToOcs(e->mMajor, e->mNormal);
  } else {
    e->mCenter = s.cur().v.p;
  }
  // Readers step past the group they have consumed.
  ++s.pos;
}
void AcDbEllipse::ocsAxisOut(const AcDbObject* o, cad::DxfStream& s) {
  auto* e = static_cast<const AcDbEllipse*>(o);
  AcGeVector3d v = s.mode == cad::Mode::List ? cad::wcsToOcs(e->mMajor, e->mNormal) : e->mMajor;
  s.putPoint(11, AcGePoint3d(v.x, v.y, v.z));
}
void AcDbEllipse::ocsAxisIn(AcDbObject* o, cad::DxfStream& s, bool) {
  auto* e = static_cast<AcDbEllipse*>(o);
  AcGeVector3d v = s.cur().v.p.asVector();
  if (s.mode == cad::Mode::List) {
    // The reverse of the case in ocsPointIn: when the axis arrives first, the present centre
    // stands in until a centre is read. One that is already waiting is left alone.
    if (!e->mPendingOcs) e->mListCenter = cad::wcsToOcs(e->mCenter, e->mNormal);
    e->mListMajor = v;
    e->mPendingOcs = true;
    e->mPendingOcsAxis = true;
  } else {
    e->mMajor = v;
  }
  ++s.pos;
}
void AcDbEllipse::fieldsChanged() {
  // Lists carry centre and axis in the OCS of the normal, which may come after them.
  if (mPendingOcs) {
    mCenter = cad::ocsToWcs(mListCenter, mNormal);
    mMajor = cad::ocsToWcs(mListMajor, mNormal);
  }
  // Clearing both flags keeps a later change of other fields from putting the old list values
  // back.
  mPendingOcs = mPendingOcsAxis = false;
}

const cad::FieldTable* AcDbEllipse::fieldTableOf() {
  using namespace cad;
  static const FieldTable t{AcDbEntity::fieldTableOf(), {
      sub("AcDbEllipse"),
      custom(10, &AcDbEllipse::ocsPointOut, &AcDbEllipse::ocsPointIn, nullptr),
      custom(11, &AcDbEllipse::ocsAxisOut, &AcDbEllipse::ocsAxisIn, nullptr),
      fld<&AcDbEllipse::mNormal>(210, FK::Vector3, kZ()),
      fld<&AcDbEllipse::mRatio>(40,   FK::Real,    R(1)),
      fld<&AcDbEllipse::mStart>(41,   FK::Real,    R(0)),
      fld<&AcDbEllipse::mEnd>(42,     FK::Real,    R(kTwoPi)),
  }};
  return &t;
}

Acad::ErrorStatus AcDbEllipse::set(const AcGePoint3d& c, const AcGeVector3d& n, const AcGeVector3d& major, double ratio,
                                   double a0, double a1) {
  // The checks come before the first assignment, so a refused call changes nothing. A ratio above
  // 1 would make the minor axis the longer one, which the stored form does not allow.
  if (major.isZeroLength() || n.isZeroLength() || ratio <= 0 || ratio > 1) return Acad::eInvalidInput;
  mCenter = c;
  mNormal = n.normal();
  mMajor = major;
  mRatio = ratio;
  mStart = a0;
  mEnd = a1;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbEllipse::get(AcGePoint3d& c, AcGeVector3d& n, AcGeVector3d& major, double& ratio, double& a0,
                                   double& a1) const {
  c = mCenter; n = mNormal; major = mMajor; ratio = mRatio; a0 = mStart; a1 = mEnd;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbEllipse::setCenter(const AcGePoint3d& p) { mCenter = p; return Acad::eOk; }
Acad::ErrorStatus AcDbEllipse::setRadiusRatio(double r) { if (r <= 0 || r > 1) return Acad::eInvalidInput; mRatio = r; return Acad::eOk; }
Acad::ErrorStatus AcDbEllipse::setStartParam(double p) { mStart = p; return Acad::eOk; }
Acad::ErrorStatus AcDbEllipse::setEndParam(double p) { mEnd = p; return Acad::eOk; }
AcGeVector3d AcDbEllipse::minorAxis() const { return mNormal.normal().crossProduct(mMajor) * mRatio; }
// The ends must lie one whole turn apart, in either direction; the tolerance takes up the rounding
// of 2 pi.
bool AcDbEllipse::isClosed() const { return std::fabs(std::fabs(mEnd - mStart) - kTwoPi) < 1e-12; }
// The parameter is not the angle seen from the centre. With half axes 4 and 2, a parameter of 45
// degrees gives (2.83, 1.41), which lies at about 26.6 degrees.
AcGePoint3d AcDbEllipse::pointAtParam(double t) const { return mCenter + mMajor * std::cos(t) + minorAxis() * std::sin(t); }

Acad::ErrorStatus AcDbEllipse::getGeomExtents(AcDbExtents& e) const {
  e = AcDbExtents();
  AcGeVector3d a = mMajor, b = minorAxis();
  e.addPoint(pointAtParam(mStart));
  e.addPoint(pointAtParam(mEnd));
  for (int i = 0; i < 3; ++i) {
    // Coordinate i varies as a[i] cos t + b[i] sin t, with its extremes at this angle and half a
    // turn on. Half axes (4, 0, 0) and (0, 2, 0) give 90 and 270 degrees for y, where it is 2 and
    // -2 from the centre.
    double t = std::atan2(b[i], a[i]);
    // A closed ellipse accepts each candidate without asking angleInArc: its ends are a whole turn
    // apart and normalise to the same direction, so they bound no usable range.
    for (double cand : {t, t + kPi})
      if (isClosed() || angleInArc(cand, mStart, mEnd)) e.addPoint(pointAtParam(cand));
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::transformBy(const AcGeMatrix3d& m) {
  // Both axes are transformed before any member changes, because minorAxis() is computed from the
  // normal, the major axis and the ratio.
  AcGeVector3d a = m * mMajor, b = m * minorAxis();
  if (a.isZeroLength() || b.isZeroLength()) return Acad::eInvalidInput;
  // When the images are no longer perpendicular they are conjugate diameters and not axes, and
  // cannot be stored as major axis and ratio.
  if (std::fabs(a.normal().dotProduct(b.normal())) > 1e-9) return Acad::eCannotScaleNonUniformly;
  mCenter = m * mCenter;
  // The small margin stops an ellipse that is a circle but for rounding from exchanging its axes.
  if (b.length() > a.length() * (1 + 1e-12)) {  // the minor axis became the longer one
    AcGeVector3d n = a.crossProduct(b).normal();
    mMajor = b;
    mRatio = a.length() / b.length();
    mNormal = n;
    // With b as major axis and the normal along a x b, the derived minor axis points along -a, so
    // a point keeps its place when its parameter drops by a quarter turn. Scaling half axes 2 and
    // 1 by 4 in y makes (0, 4, 0) the major axis with ratio 0.5, and the old parameter 0 becomes
    // -90 degrees.
    mStart -= kPi / 2;
    mEnd -= kPi / 2;
    return cad::xdataFollows(this, m);
  }
  mMajor = a;
  mRatio = b.length() / a.length();
  // Taking the normal from the images rather than from m * mNormal makes minorAxis() come out
  // along b even when m mirrors. For that reason the parameters need no swap here, unlike an arc's
  // angles.
  mNormal = a.crossProduct(b).normal();
  return cad::xdataFollows(this, m);
}

// --- XLINE / RAY ---
const cad::FieldTable* AcDbXline::fieldTableOf() {
  using namespace cad;
  static const FieldTable t{AcDbEntity::fieldTableOf(), {
      sub("AcDbXline"),
      fld<&AcDbXline::mBase>(10, FK::Point3,  P(0, 0, 0)),
      fld<&AcDbXline::mDir>(11,  FK::Vector3, P(1, 0, 0)),
  }};
  return &t;
}
// The ray shares the base point and direction members of AcDbXline, but its table extends the
// entity's and not the xline's, so that it carries its own marker alone.
const cad::FieldTable* AcDbRay::fieldTableOf() {
  using namespace cad;
  static const FieldTable t{AcDbEntity::fieldTableOf(), {
      sub("AcDbRay"),
      fld<&AcDbRay::mBase>(10, FK::Point3,  P(0, 0, 0)),
      fld<&AcDbRay::mDir>(11,  FK::Vector3, P(1, 0, 0)),
  }};
  return &t;
}
Acad::ErrorStatus AcDbXline::setBasePoint(const AcGePoint3d& p) { mBase = p; return Acad::eOk; }
// A zero vector has no direction and is refused; others are stored with length 1.
Acad::ErrorStatus AcDbXline::setUnitDir(const AcGeVector3d& v) {
  if (v.isZeroLength()) return Acad::eInvalidInput;
  mDir = v.normal();
  return Acad::eOk;
}
// An unbounded line has no box, so e is left as it came.
Acad::ErrorStatus AcDbXline::getGeomExtents(AcDbExtents&) const { return Acad::eInvalidExtents; }
Acad::ErrorStatus AcDbXline::transformBy(const AcGeMatrix3d& m) {
  mBase = m * mBase;
  // A matrix applied to a vector leaves out the translation, so moving an xline changes its base
  // point but not its direction.
  mDir = (m * mDir).normal();
  return cad::xdataFollows(this, m);
}

// --- SPLINE ---
AcDbSpline::AcDbSpline() = default;
// The order is the degree plus one, so order 4 gives degree 3, and the degree does not fall below
// 1. The curve through the fit points is built as a cubic by fitNet whatever degree is stored
// here. A tolerance that is not positive becomes 1e-10.
AcDbSpline::AcDbSpline(const std::vector<AcGePoint3d>& fit, const AcGeVector3d& st, const AcGeVector3d& et, int order,
                       double fitTol)
    : mDegree(static_cast<int16_t>(std::max(1, order - 1))), mFitTol(fitTol > 0 ? fitTol : 1e-10), mStartTan(st),
      mEndTan(et), mFit(fit) {}
AcDbSpline::AcDbSpline(int degree, const std::vector<AcGePoint3d>& ctrl, const std::vector<double>& knots,
                       const std::vector<double>& weights, bool closed)
    : mDegree(static_cast<int16_t>(degree)), mKnots(knots), mWeights(weights), mControl(ctrl) {
  // Bit 8 is set in each case, 1 is added when closed and 4 when there are weights: a closed
  // spline with weights gets 13.
  mFlags = static_cast<int16_t>(8 | (closed ? 1 : 0) | (weights.empty() ? 0 : 4));
}

// The three counts come from the array sizes at the moment of writing. The table gives this row no
// reader, as the arrays grow item by item when they are read.
void AcDbSpline::countsOut(const AcDbObject* o, cad::DxfStream& s) {
  if (s.mode == cad::Mode::Binary) return;
  auto* sp = static_cast<const AcDbSpline*>(o);
  s.putInt(72, static_cast<int64_t>(sp->mKnots.size()));
  s.putInt(73, static_cast<int64_t>(sp->mControl.size()));
  s.putInt(74, static_cast<int64_t>(sp->mFit.size()));
}
void AcDbSpline::knotsOut(const AcDbObject* o, cad::DxfStream& s) {
  for (double k : static_cast<const AcDbSpline*>(o)->mKnots) s.putReal(40, k);
}
// One call reads one group. The old knots are dropped at the first group of a run and the
// following calls append; the readers of weights, control points and fit points work the same way.
void AcDbSpline::knotsIn(AcDbObject* o, cad::DxfStream& s, bool first) {
  auto* sp = static_cast<AcDbSpline*>(o);
  if (first) sp->mKnots.clear();
  sp->mKnots.push_back(s.cur().v.asReal());
  ++s.pos;
}
void AcDbSpline::weightsOut(const AcDbObject* o, cad::DxfStream& s) {
  for (double w : static_cast<const AcDbSpline*>(o)->mWeights) s.putReal(41, w);
}
void AcDbSpline::weightsIn(AcDbObject* o, cad::DxfStream& s, bool first) {
  auto* sp = static_cast<AcDbSpline*>(o);
  if (first) sp->mWeights.clear();
  sp->mWeights.push_back(s.cur().v.asReal());
  ++s.pos;
}
void AcDbSpline::ctrlOut(const AcDbObject* o, cad::DxfStream& s) {
  for (const auto& p : static_cast<const AcDbSpline*>(o)->mControl) s.putPoint(10, p);
}
void AcDbSpline::ctrlIn(AcDbObject* o, cad::DxfStream& s, bool first) {
  auto* sp = static_cast<AcDbSpline*>(o);
  if (first) sp->mControl.clear();
  sp->mControl.push_back(s.cur().v.p);
  ++s.pos;
}
void AcDbSpline::fitOut(const AcDbObject* o, cad::DxfStream& s) {
  for (const auto& p : static_cast<const AcDbSpline*>(o)->mFit) s.putPoint(11, p);
}
void AcDbSpline::fitIn(AcDbObject* o, cad::DxfStream& s, bool first) {
  auto* sp = static_cast<AcDbSpline*>(o);
  if (first) sp->mFit.clear();
  sp->mFit.push_back(s.cur().v.p);
  ++s.pos;
}
// The table attaches this to the knots row alone, yet it empties all four arrays, which is why the
// rows of the other three pass no reset.
void AcDbSpline::arraysReset(AcDbObject* o) {
  auto* sp = static_cast<AcDbSpline*>(o);
  sp->mKnots.clear();
  sp->mWeights.clear();
  sp->mControl.clear();
  sp->mFit.clear();
}

const cad::FieldTable* AcDbSpline::fieldTableOf() {
  using namespace cad;
  using S_ = AcDbSpline;
  static const FieldTable t{AcDbEntity::fieldTableOf(), {
      sub("AcDbSpline"),
      fld<&S_::mNormal>(210,  FK::Vector3, kZ(),  kOptFile),
      fld<&S_::mFlags>(70,    FK::Int16,   I(8)),
      fld<&S_::mDegree>(71,   FK::Int16,   I(3)),
      custom(72, &S_::countsOut, nullptr, nullptr, 0, {73, 74}),
      fld<&S_::mKnotTol>(42,  FK::Real,    R(1e-10)),
      fld<&S_::mCtrlTol>(43,  FK::Real,    R(1e-10)),
      fld<&S_::mFitTol>(44,   FK::Real,    R(1e-10)),
      fld<&S_::mStartTan>(12, FK::Vector3, P(0, 0, 0), kOpt),
      fld<&S_::mEndTan>(13,   FK::Vector3, P(0, 0, 0), kOpt),
      custom(40, &S_::knotsOut, &S_::knotsIn, &S_::arraysReset),
      custom(41, &S_::weightsOut, &S_::weightsIn, nullptr),
      custom(10, &S_::ctrlOut, &S_::ctrlIn, nullptr),
      custom(11, &S_::fitOut, &S_::fitIn, nullptr),
  }};
  return &t;
}

Acad::ErrorStatus AcDbSpline::getControlPointAt(int i, AcGePoint3d& p) const {
  if (i < 0 || i >= numControlPoints()) return Acad::eInvalidIndex;
  p = mControl[static_cast<size_t>(i)];
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSpline::getFitPointAt(int i, AcGePoint3d& p) const {
  if (i < 0 || i >= numFitPoints()) return Acad::eInvalidIndex;
  p = mFit[static_cast<size_t>(i)];
  return Acad::eOk;
}
// Tangents belong to splines with fit points. A zero vector means that none was given, and fitNet
// then estimates one.
Acad::ErrorStatus AcDbSpline::getFitTangents(AcGeVector3d& s, AcGeVector3d& e) const {
  if (mFit.empty()) return Acad::eNotApplicable;
  s = mStartTan;
  e = mEndTan;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getStartPoint(AcGePoint3d& p) const {
  // One step per span suffices for the ends. When no flattening is current, sample does not build
  // one, so asking for an end point stays cheap.
  auto pts = sample(1);
  if (pts.empty()) return Acad::eNotApplicable;
  p = pts.front();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSpline::getEndPoint(AcGePoint3d& p) const {
  auto pts = sample(1);
  if (pts.empty()) return Acad::eNotApplicable;
  p = pts.back();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSpline::getGeomExtents(AcDbExtents& e) const {
  e = AcDbExtents();
  // The samples lie on the curve, so the box approximates it from within; a box around the control
  // points could be much too large.
  for (const auto& p : sample(16)) e.addPoint(p);
  return e.isEmpty() ? Acad::eNullExtents : Acad::eOk;
}
Acad::ErrorStatus AcDbSpline::transformBy(const AcGeMatrix3d& m) {
  // A B-spline follows its control points under any affine map, so knots and weights stay as they
  // are. No cache is cleared here: currentFlat notices that the points have changed.
  for (auto& p : mControl) p = m * p;
  for (auto& p : mFit) p = m * p;
  mStartTan = m * mStartTan;
  mEndTan = m * mEndTan;
  mNormal = (m * mNormal).normal();
  return cad::xdataFollows(this, m);
}

// --- circles and arcs under unequal scaling ---

namespace {

// The ellipse through c + u cos s + v sin s (u, v conjugate semi-diameters): its major axis,
// ratio, normal and the shift from s to the ellipse's parameter.
bool ellipseOfConjugates(const AcGeVector3d& u, const AcGeVector3d& v, AcGeVector3d& major, double& ratio,
                         AcGeVector3d& normal, double& shift) {
  AcGeVector3d n = u.crossProduct(v);
  // Parallel or zero semi-diameters span no plane: the circle was flattened to a segment or a
  // point. The limit is relative to both lengths.
  if (n.length() <= 1e-12 * u.length() * v.length() || u.isZeroLength() || v.isZeroLength()) return false;
  // The distance from the centre is greatest where tan 2s = 2 u.v / (u.u - v.v). For u = (1, 0, 0)
  // and v = (1, 1, 0) this is atan2(2, -1) / 2, about 58.3 degrees, and the half axes come out as
  // 1.618 and 0.618 long, a ratio of 0.382.
  double s0 = 0.5 * std::atan2(2 * u.dotProduct(v), u.lengthSqrd() - v.lengthSqrd());
  AcGeVector3d a = u * std::cos(s0) + v * std::sin(s0), b = v * std::cos(s0) - u * std::sin(s0);
  normal = n.normal();
  // Thanks to atan2 the vector a is already the longer one but for rounding. The exchange covers
  // that case, with a quarter turn more of shift.
  if (b.length() > a.length()) {
    major = b;
    ratio = a.length() / b.length();
    shift = s0 + kPi / 2;
  } else {
    major = a;
    ratio = b.length() / a.length();
    shift = s0;
  }
  return true;
}

Acad::ErrorStatus ellipticCopy(const AcDbEntity* src, const AcGePoint3d& c, const AcGeVector3d& n, double r,
                               double a0, double a1, const AcGeMatrix3d& m, AcDbEntity*& ent) {
  // The circle is c + x r cos s + y r sin s with s its own angle, so the images of x r and y r are
  // conjugate semi-diameters of the ellipse. Subtracting the shift turns the arc's angles into
  // ellipse parameters.
  AcGeVector3d x = cad::arbitraryXAxis(n), y = n.normal().crossProduct(x);
  AcGeVector3d major, normal;
  double ratio, shift;
  if (!ellipseOfConjugates(m * (x * r), m * (y * r), major, ratio, normal, shift)) return Acad::eCannotScaleNonUniformly;
  auto* e = new AcDbEllipse;
  // The ratio is held at 1 because set refuses anything above it, even by a rounding error.
  if (e->set(m * c, normal, major, std::min(ratio, 1.0), a0 - shift, a1 - shift) != Acad::eOk) {
    delete e;
    return Acad::eCannotScaleNonUniformly;
  }
  // Reached after set has succeeded, so ent receives a complete ellipse; on the failing paths it
  // is not touched. The new object passes to the caller through ent.
  e->setPropertiesFrom(src);
  ent = e;
  return Acad::eOk;
}

}  // namespace

Acad::ErrorStatus AcDbCircle::getTransformedCopy(const AcGeMatrix3d& m, AcDbEntity*& ent) const {
  // transformBy uses the same test, so the ordinary copy is made just when the circle can take m
  // and remain a circle.
  if (planeScale(m, mNormal) >= 0) return AcDbEntity::getTransformedCopy(m, ent);
  return ellipticCopy(this, center(), mNormal, mRadius, 0, kTwoPi, m, ent);
}

Acad::ErrorStatus AcDbArc::getTransformedCopy(const AcGeMatrix3d& m, AcDbEntity*& ent) const {
  if (planeScale(m, mNormal) >= 0) return AcDbEntity::getTransformedCopy(m, ent);
  // The end is given as start plus sweep so that it lies above the start. An arc from 350 to 10
  // degrees passes 350 and 370; with the stored end the parameters would span 340 degrees
  // backwards.
  return ellipticCopy(this, center(), mNormal, mRadius, mStartAngle, mStartAngle + totalAngle(), m, ent);
}

// --- the spline's flattening ---

namespace cad {

// A B-spline: degree, knots, control points and their weights (none when not rational).
struct SplineNet {
  int degree = 0;
  std::vector<double> knots, weights;
  std::vector<AcGePoint3d> control;
};

// A flattening together with copies of the fields it was made from, by which currentFlat tells
// whether it still fits the spline.
struct SplineFlat {
  int degree = 3;
  int flags = 0;
  std::vector<double> knots, weights;
  std::vector<AcGePoint3d> control, fit;
  AcGeVector3d startTan, endTan;
  // the result
  bool hasNet = false;  // the curve: the spline's own net, or the cubic through its fit points
  SplineNet net;
  // Set when there are at least two points. A net whose points all coincide has hasNet without ok.
  bool ok = false;
  std::vector<AcGePoint3d> points;
  AcGeVector3d start, end;
  ge::Shape shape;
};

}  // namespace cad

namespace {

// The span of t (U[span] <= t < U[span + 1], or <= t when fromLeft), by halving: evaluation
// costs the same whatever the number of control points.
size_t spanOf(const cad::SplineNet& f, double t, bool fromLeft) {
  const auto& U = f.knots;
  const size_t p = static_cast<size_t>(f.degree), n = f.control.size();
  // The search leaves out the knots beyond the domain, so the result lies between p and n - 1 and
  // the end of the domain falls in the last span. With degree 3, five control points and knots 0 0
  // 0 0 0.5 1 1 1 1, t = 0.5 gives span 4, or 3 when fromLeft, and t = 1 gives 4.
  auto first = U.begin() + static_cast<long>(p) + 1, last = U.begin() + static_cast<long>(n);
  auto it = fromLeft ? std::lower_bound(first, last, t) : std::upper_bound(first, last, t);
  return static_cast<size_t>(it - U.begin()) - 1;
}

// A point of a non-uniform rational B-spline (de Boor), t within the knots' domain, and its
// derivative when asked: from the span that ends at t when fromLeft (a knot where pieces meet).
// Its cost grows as the degree squared, which the budget bounds.
AcGePoint3d deBoor(const cad::SplineNet& f, double t, AcGeVector3d* deriv = nullptr, bool fromLeft = false) {
  const auto& P = f.control;
  const auto& U = f.knots;
  int p = f.degree;
  size_t n = P.size();
  size_t span = spanOf(f, t, fromLeft);
  // The work array has a fixed size, so the net's degree must be within the budget; validNet
  // checks this for nets that come from control points.
  std::array<std::array<double, 4>, cad::budget::kSplineDegree + 1> d;
  // Weights count when there is one per control point; otherwise the curve is treated as not
  // rational.
  bool rational = f.weights.size() == n;
  for (int j = 0; j <= p; ++j) {
    size_t i = span - static_cast<size_t>(p) + static_cast<size_t>(j);
    double w = rational ? f.weights[i] : 1.0;
    d[j] = {P[i].x * w, P[i].y * w, P[i].z * w, w};
  }
  std::array<double, 4> last{0, 0, 0, 0};  // the homogeneous derivative, from the last level
  for (int r = 1; r <= p; ++r) {
    if (r == p) {
      // The derivative comes from the two values left before the last level. It must be taken
      // here, because the loop below overwrites d[p].
      double den = U[span + 1] - U[span];
      for (int k = 0; k < 4; ++k) last[k] = den == 0 ? 0 : p * (d[p][k] - d[p - 1][k]) / den;
    }
    // Going downwards keeps d[j - 1] at the previous level until it has been used, so one array is
    // enough.
    for (int j = p; j >= r; --j) {
      size_t i = span - static_cast<size_t>(p) + static_cast<size_t>(j);
      double den = U[i + static_cast<size_t>(p) + 1 - static_cast<size_t>(r)] - U[i];
      // Repeated knots give an interval of no length; the factor 0 avoids dividing by it.
      double a = den == 0 ? 0 : (t - U[i]) / den;
      for (int k = 0; k < 4; ++k) d[j][k] = d[j - 1][k] * (1 - a) + d[j][k] * a;
    }
  }
  // A total weight of zero would divide by zero, so the coordinates are then left undivided.
  double w = d[p][3] != 0 ? d[p][3] : 1.0;
  AcGePoint3d pt(d[p][0] / w, d[p][1] / w, d[p][2] / w);
  if (deriv)  // (A / w)' = (A' - w' C) / w
    *deriv = AcGeVector3d(last[0] - last[3] * pt.x, last[1] - last[3] * pt.y, last[2] - last[3] * pt.z) / w;
  return pt;
}

// The end tangent of fit points without a given one, at the start (or, reversed, the end): the
// five-point estimate of Akima from the first chords, extended by their differences.
AcGeVector3d estimatedStartTangent(const AcGePoint3d& q0, const AcGePoint3d& q1, const AcGePoint3d& q2) {
  AcGeVector3d d1 = q1 - q0, d2 = q2 - q1;
  // Points (0, 0), (1, 0) and (2, 1) have chords (1, 0) and (1, 1); extended backwards they give
  // d0 = (1, -1) and dm = (1, -2). Both cross products have length 1, so a is 0.5 and the tangent
  // (1, -0.5).
  AcGeVector3d d0 = d1 * 2 - d2, dm = d0 * 2 - d1;  // the chords before the first
  double v1 = dm.crossProduct(d0).length(), v2 = d1.crossProduct(d2).length();
  // When the points lie in a line both cross products vanish, and the mean of d0 and d1 avoids 0 /
  // 0.
  double a = v1 + v2 > 0 ? v1 / (v1 + v2) : 0.5;
  return d0 * (1 - a) + d1 * a;
}

// The curve of a spline given by fit points alone: the cubic of continuous curvature through them
// with chord-length parameters from 0 to 1, whose end derivatives are the given end tangents
// (else estimated) scaled to the length of the fit polygon; closed (flag 1), the periodic one
// through them. Written as a B-spline of Bezier pieces, one per chord.
bool fitNet(const std::vector<AcGePoint3d>& fit, bool closed, const AcGeVector3d& startTan,
            const AcGeVector3d& endTan, cad::SplineNet& net) {
  std::vector<AcGePoint3d> q;
  // Neighbours that coincide are dropped, as a chord of no length would put a zero under the
  // ratios in rhs.
  for (const auto& p : fit)
    if (q.empty() || !q.back().isEqualTo(p)) q.push_back(p);
  // A closed run may repeat its first point at the end. The wrap in at() supplies the closing
  // chord, so the repetition has to go.
  if (closed && q.size() > 2 && q.back().isEqualTo(q.front())) q.pop_back();
  // A closed curve needs three different points; with two it is treated as open.
  closed = closed && q.size() >= 3;
  const size_t m = q.size();  // points; pieces: m - 1, or m when closed
  if (m < 2) return false;
  const size_t pieces = closed ? m : m - 1;
  auto at = [&](size_t k) { return q[k % m]; };
  std::vector<double> h(pieces);
  double total = 0;
  // The chord lengths, scaled to a sum of 1, become the parameter steps: chords of 3 and 1 give
  // steps of 0.75 and 0.25. The total is positive because coinciding neighbours are gone.
  for (size_t k = 0; k < pieces; ++k) total += (h[k] = at(k + 1).distanceTo(at(k)));
  for (double& x : h) x /= total;
  // First derivatives D at the points: h[k] D[k-1] + 2 (h[k-1] + h[k]) D[k] + h[k-1] D[k+1] =
  // 3 (h[k] (Q[k] - Q[k-1]) / h[k-1] + h[k-1] (Q[k+1] - Q[k]) / h[k]), a tridiagonal system
  // (cyclic when closed, solved through Sherman and Morrison).
  std::vector<AcGeVector3d> D(m);
  auto rhs = [&](size_t k) {
    // For point 0 of a closed curve the piece before is the last one, hence the wrap; open curves
    // call this for inner points alone.
    size_t b = (k + pieces - 1) % pieces;  // the piece before point k
    return ((at(k) - at(k + m - 1)) * (h[k % pieces] / h[b]) + (at(k + 1) - at(k)) * (h[b] / h[k % pieces])) * 3;
  };
  // The arguments are copies, since b and r are overwritten during elimination. a[0] and the last
  // c are not read. No row exchange is needed, because the diagonal outweighs its neighbours: 2 (h
  // + h') against h + h'.
  auto solve = [](std::vector<double> a, std::vector<double> b, std::vector<double> c, std::vector<AcGeVector3d> r) {
    const size_t n = b.size();  // Thomas: a below, b on, c above the diagonal
    for (size_t i = 1; i < n; ++i) {
      double w = a[i] / b[i - 1];
      b[i] -= w * c[i - 1];
      r[i] = r[i] - r[i - 1] * w;
    }
    r[n - 1] = r[n - 1] / b[n - 1];
    for (size_t i = n - 1; i-- > 0;) r[i] = (r[i] - r[i + 1] * c[i]) / b[i];
    return r;
  };
  if (!closed) {
    // Just the direction of a given tangent counts. Its length is set to that of the fit polygon,
    // which is the mean speed of a curve running over the polygon while the parameter goes from 0
    // to 1.
    auto endDerivative = [&](const AcGeVector3d& given, const AcGeVector3d& estimate) {
      AcGeVector3d t = given.isZeroLength() ? estimate : given;
      return t.isZeroLength() ? AcGeVector3d() : t.normal() * total;
    };
    D[0] = endDerivative(startTan, m >= 3 ? estimatedStartTangent(q[0], q[1], q[2]) : q[1] - q[0]);
    // The estimate looks from the end backwards, so it is negated to point along the curve. Two
    // points use their chord at both ends and give a straight segment.
    D[m - 1] = endDerivative(endTan, m >= 3 ? -estimatedStartTangent(q[m - 1], q[m - 2], q[m - 3]) : q[1] - q[0]);
    if (m > 2) {
      const size_t n = m - 2;
      std::vector<double> a(n), b(n), c(n);
      std::vector<AcGeVector3d> r(n);
      for (size_t i = 0; i < n; ++i) {
        // The end derivatives are already known, so unknown i belongs to point i + 1.
        size_t k = i + 1;
        a[i] = h[k];
        b[i] = 2 * (h[k - 1] + h[k]);
        c[i] = h[k - 1];
        r[i] = rhs(k);
      }
      // The known end derivatives move to the right-hand side. With a single inner point both
      // corrections fall on r[0].
      r[0] = r[0] - D[0] * a[0];
      r[n - 1] = r[n - 1] - D[m - 1] * c[n - 1];
      std::vector<AcGeVector3d> x = solve(a, b, c, r);
      for (size_t i = 0; i < n; ++i) D[i + 1] = x[i];
    }
  } else {
    std::vector<double> a(m), b(m), c(m);
    std::vector<AcGeVector3d> r(m);
    for (size_t k = 0; k < m; ++k) {
      size_t before = (k + pieces - 1) % pieces;
      a[k] = h[k];
      b[k] = 2 * (h[before] + h[k]);
      c[k] = h[before];
      r[k] = rhs(k);
    }
    // A x = r with the corner terms a[0] (row 0, column m-1) and c[m-1] (row m-1, column 0):
    // A = T + u v', u = (g, 0.., c[m-1]), v = (1, 0.., a[0] / g).
    const double g = -b[0];
    std::vector<double> bt = b;
    bt[0] -= g;
    bt[m - 1] -= c[m - 1] * a[0] / g;
    // Within this block the name at means this vector and hides the point lambda, so rhs has to be
    // evaluated before.
    std::vector<double> at(a), ct(c);
    at[0] = 0;
    ct[m - 1] = 0;
    std::vector<AcGeVector3d> y = solve(at, bt, ct, r);
    std::vector<AcGeVector3d> uvec(m);
    // The correction is a scalar system, but solve works on vectors, so the same number goes into
    // all three axes.
    uvec[0] = AcGeVector3d(g, g, g);
    uvec[m - 1] = AcGeVector3d(c[m - 1], c[m - 1], c[m - 1]);
    std::vector<AcGeVector3d> z = solve(at, bt, ct, uvec);
    for (int axis = 0; axis < 3; ++axis) {
      // With T y = r and T z = u, the solution is y - z (v.y) / (1 + v.z), taken axis by axis.
      double vy = y[0][axis] + y[m - 1][axis] * a[0] / g, vz = z[0][axis] + z[m - 1][axis] * a[0] / g;
      double f = vy / (1 + vz);
      for (size_t k = 0; k < m; ++k) D[k][axis] = y[k][axis] - f * z[k][axis];
    }
  }
  net = cad::SplineNet();
  net.degree = 3;
  net.knots = {0, 0, 0, 0};
  net.control.push_back(q[0]);
  double u = 0;
  for (size_t k = 0; k < pieces; ++k) {
    const AcGePoint3d& a = at(k);
    const AcGePoint3d& b = at(k + 1);
    // The inner Bezier points lie a third of the step along the end derivatives: with h = 0.5 and
    // D = (6, 0, 0) the first is 1 to the right of a.
    net.control.push_back(a + D[k] * (h[k] / 3));
    net.control.push_back(b - D[(k + 1) % m] * (h[k] / 3));
    net.control.push_back(b);
    // The last knot is set to exactly 1 and not to a rounded sum. Inner joints get three equal
    // knots and the end four: two pieces make 7 control points and 4 + 3 + 4 = 11 knots, which is
    // 7 + 3 + 1.
    u = k + 1 == pieces ? 1.0 : u + h[k];
    for (int j = 0; j < (k + 1 == pieces ? 4 : 3); ++j) net.knots.push_back(u);
  }
  return true;
}

// No points give 0, at which flattenNet stops.
double boxDiagonal(const std::vector<AcGePoint3d>& pts) {
  AcDbExtents e;
  for (const auto& p : pts) e.addPoint(p);
  return e.isEmpty() ? 0 : e.minPoint().distanceTo(e.maxPoint());
}

// The knot count must equal the control points plus the degree plus one, or the indexing in deBoor
// and netEnd would run past the arrays: degree 3 with 5 control points takes 9 knots.
bool validNet(const cad::SplineNet& f) {
  size_t n = f.control.size();
  return n > 0 && f.degree >= 1 && f.degree <= cad::budget::kSplineDegree && n > static_cast<size_t>(f.degree) &&
         n <= cad::budget::kSplinePoints && f.knots.size() == n + static_cast<size_t>(f.degree) + 1;
}

// The curve exists from knot number degree to knot number n; the knots outside merely shape the
// ends. Degree 3 with 5 control points runs from knots[3] to knots[5].
double netStart(const cad::SplineNet& f) { return f.knots[static_cast<size_t>(f.degree)]; }
double netEnd(const cad::SplineNet& f) { return f.knots[f.control.size()]; }

// The distinct knots of the domain: where the smooth pieces meet.
std::vector<double> netBreaks(const cad::SplineNet& f) {
  std::vector<double> out;
  // Repeated knots count once: 0 0 0 0 0.5 1 1 1 1 gives 0, 0.5 and 1.
  for (size_t k = static_cast<size_t>(f.degree); k <= f.control.size(); ++k)
    if (out.empty() || f.knots[k] > out.back()) out.push_back(f.knots[k]);
  return out;
}

void flattenNet(cad::SplineFlat& f) {
  const cad::SplineNet& net = f.net;
  // The permitted deviation grows with the size of the curve, so small and large splines get
  // similar numbers of chords. If all points coincide it is 0, and the list of points stays empty.
  double tol = AcDbSpline::kChordTolerance * boxDiagonal(f.control.empty() ? f.fit : net.control);
  if (tol <= 0) return;
  double a = netStart(net), b = netEnd(net);
  if (!(b > a)) return;
  auto eval = [&](double t) { return deBoor(net, std::clamp(t, a, b)); };
  cad::ge::flatten(eval, netBreaks(net), tol, f.points);
  AcGeVector3d d;
  deBoor(net, a, &d);
  f.start = d.isZeroLength() ? AcGeVector3d() : d.normal();
  // Evaluated from the left, because a last knot repeated before the end of the domain would
  // otherwise select a span of no length, whose derivative is 0.
  deBoor(net, b, &d, true);
  f.end = d.isZeroLength() ? AcGeVector3d() : d.normal();
  if (f.start.isZeroLength() || f.end.isZeroLength()) {  // a derivative that vanishes: one-sided differences
    double h = (b - a) * 1e-5;
    // Three-point differences, accurate to second order; the common divisor 2 h is left out since
    // the results are normalised. Both ends are redone even if one of them alone had no
    // derivative, as when the first two control points coincide.
    f.start = (eval(a + h).asVector() * 4 - eval(a).asVector() * 3 - eval(a + 2 * h).asVector()).normal();
    f.end = (eval(b).asVector() * 3 - eval(b - h).asVector() * 4 + eval(b - 2 * h).asVector()).normal();
  }
}

}  // namespace

// The stored result counts as current when these fields equal the copies inside it. Comparing
// whole arrays costs time in proportion to their length, but setters and readers of these fields
// need no call to drop the cache.
const cad::SplineFlat* AcDbSpline::currentFlat() const {
  const cad::SplineFlat* f = mFlat.get();
  return f && f->degree == mDegree && f->flags == mFlags && f->knots == mKnots && f->weights == mWeights &&
                 f->control == mControl && f->fit == mFit && f->startTan == mStartTan && f->endTan == mEndTan
             ? f
             : nullptr;
}

// Control points take precedence over fit points. After a false result net may be partly filled
// and must not be used.
bool AcDbSpline::curveNet(cad::SplineNet& net) const {
  if (!mControl.empty()) {
    net.degree = mDegree;
    net.knots = mKnots;
    net.weights = mWeights;
    net.control = mControl;
    return validNet(net);
  }
  return mFit.size() <= cad::budget::kSplinePoints && fitNet(mFit, isClosed(), mStartTan, mEndTan, net);
}

// The result is built aside and stored when complete. The reference stays good until a call after
// a change of fields replaces mFlat, so callers should not keep it across changes.
const cad::SplineFlat& AcDbSpline::flat() const {
  if (const cad::SplineFlat* f = currentFlat()) return *f;
  auto nf = std::make_shared<cad::SplineFlat>();
  nf->degree = mDegree;
  nf->flags = mFlags;
  nf->knots = mKnots;
  nf->weights = mWeights;
  nf->control = mControl;
  nf->fit = mFit;
  nf->startTan = mStartTan;
  nf->endTan = mEndTan;
  // The copies above must be in place by now, as flattenNet takes its tolerance from them.
  nf->hasNet = curveNet(nf->net);
  if (nf->hasNet) flattenNet(*nf);
  nf->ok = nf->points.size() >= 2;
  cad::ge::Shape& s = nf->shape;
  s.kind = cad::ge::Kind::Spline;
  s.normal = mNormal.normal();
  if (nf->ok) {
    const auto& pts = nf->points;
    for (size_t k = 0; k + 1 < pts.size(); ++k) {
      if (pts[k].isEqualTo(pts[k + 1])) continue;
      s.pieces.push_back(cad::ge::Piece::segment(pts[k], pts[k + 1]));
      // Marks the segment as a chord of a curve, to tell it from a segment that was drawn.
      s.pieces.back().chord = true;
    }
    s.closed = isClosed() || pts.front().isEqualTo(pts.back());
    s.startTan = nf->start;
    s.endTan = nf->end;
  }
  // The shape is finished even without pieces, so curveShape can hand it out for a spline that has
  // no curve.
  s.finish();
  mFlat = nf;
  return *nf;
}

bool AcDbSpline::flattening(std::vector<AcGePoint3d>& points, AcGeVector3d& startTangent,
                            AcGeVector3d& endTangent) const {
  const cad::SplineFlat& f = flat();
  if (!f.ok) return false;
  points = f.points;
  startTangent = f.start;
  endTangent = f.end;
  return true;
}

std::vector<double> AcDbSpline::pieceBreaks() const {
  const cad::SplineFlat& f = flat();
  std::vector<double> out;
  if (f.ok) out = netBreaks(f.net);
  if (out.size() < 2) out.clear();
  return out;
}

// The parameter is clamped to the domain. At a knot where pieces meet in a corner there are two
// derivatives, and fromLeft picks that of the piece which ends there.
bool AcDbSpline::curveAt(double t, AcGePoint3d& p, AcGeVector3d& derivative, bool fromLeft) const {
  const cad::SplineFlat& f = flat();
  if (!f.ok) return false;
  p = deBoor(f.net, std::clamp(t, netStart(f.net), netEnd(f.net)), &derivative, fromLeft);
  return true;
}

double AcDbSpline::startKnot() const {
  const cad::SplineFlat& f = flat();
  // Without a net the range is 0 to 1, the same that evaluate uses for its polyline.
  return f.hasNet ? netStart(f.net) : 0;
}
double AcDbSpline::endKnot() const {
  const cad::SplineFlat& f = flat();
  return f.hasNet ? netEnd(f.net) : 1;
}

AcGePoint3d AcDbSpline::evaluate(double t) const {
  const cad::SplineFlat& f = flat();
  if (f.hasNet) return deBoor(f.net, std::clamp(t, netStart(f.net), netEnd(f.net)));
  // no curve: the fit points (or control points) as a polyline
  const auto& pts = mFit.empty() ? mControl : mFit;
  if (pts.empty()) return AcGePoint3d::kOrigin;
  if (pts.size() == 1) return pts[0];
  // The parameter runs evenly over the segments whatever their length: with four points, t = 0.5
  // gives u = 1.5, the middle of the second segment.
  double u = std::clamp(t, 0.0, 1.0) * static_cast<double>(pts.size() - 1);
  // At t = 1 the index would point past the last segment; the limit keeps the last one, with s =
  // 1.
  size_t k = std::min(static_cast<size_t>(u), pts.size() - 2);
  double s = u - static_cast<double>(k);
  return pts[k] + (pts[k + 1] - pts[k]) * s;
}

std::vector<AcGePoint3d> AcDbSpline::sample(int perSpan) const {
  // the curve of the flattening made last, else one made aside and not kept
  cad::SplineNet aside;
  const cad::SplineFlat* f = currentFlat();
  // A current flattening without a net has already settled that there is no curve, so it is not
  // tried again.
  const cad::SplineNet* net = f ? (f->hasNet ? &f->net : nullptr) : curveNet(aside) ? &aside : nullptr;
  // The raw points stand in for the curve, possibly none at all; callers have to expect an empty
  // result.
  if (!net) return mFit.empty() ? mControl : mFit;
  std::vector<AcGePoint3d> out;
  const std::vector<double> breaks = netBreaks(*net);
  const int steps = std::max(1, perSpan);
  out.push_back(deBoor(*net, breaks.front()));
  // Spans share their joints, so each one adds its right end but not its left: two spans of 16
  // steps give 33 points. Evaluating from the left keeps a joint in the span that ends there.
  for (size_t k = 0; k + 1 < breaks.size(); ++k)
    for (int j = 1; j <= steps; ++j)
      out.push_back(deBoor(*net, breaks[k] + (breaks[k + 1] - breaks[k]) * j / steps, nullptr, true));
  return out;
}

// An empty text means that the spline is within the limits. Otherwise it names the first one
// exceeded, with the degree checked before the points.
std::string AcDbSpline::beyondBudget() const {
  using namespace cad::budget;
  if (mDegree > kSplineDegree)
    return "degree " + std::to_string(mDegree) + " is beyond " + std::to_string(kSplineDegree) +
           ", the largest a spline takes";
  for (const auto* points : {&mControl, &mFit})
    if (points->size() > kSplinePoints)
      return std::to_string(points->size()) + (points == &mControl ? " control" : " fit") + " points are beyond " +
             std::to_string(kSplinePoints) + ", the most a spline takes";
  return {};
}

Acad::ErrorStatus AcDbSpline::setNormal(const AcGeVector3d& n) {
  if (n.isZeroLength()) return Acad::eInvalidInput;
  mNormal = n.normal();
  return Acad::eOk;
}

// --- pieces of curves, snap points and intersections ---

namespace cad {

// Use the returned pointer and not s: for a spline it points to the shape cached in the entity,
// which goes when the flattening is replaced. Null means that the entity has no shape.
const ge::Shape* curveShape(const AcDbEntity* e, ge::Shape& s) {
  using ge::Kind;
  using ge::Piece;
  // Callers pass the same scratch shape again and again, so what the last entity left must go.
  s.clear();
  const double tiny = 1e-12;
  // the exact class first: most curves are of a host class, and casts walk the class chain
  const AcRxClass* k = e ? e->isA() : nullptr;
  const bool known = k == AcDbLine::desc() || k == AcDbRay::desc() || k == AcDbXline::desc() ||
                     k == AcDbCircle::desc() || k == AcDbArc::desc() || k == AcDbEllipse::desc();
  // The argument is a null pointer that carries the type and nothing else. An exact match of class
  // needs no cast; if the class is one of the known ones, the other types are ruled out at once;
  // the rest, such as derived classes, go through T::cast.
  auto as = [&](auto* tag) -> decltype(tag) {
    using T = std::remove_pointer_t<decltype(tag)>;
    if (k == T::desc()) return static_cast<T*>(const_cast<AcDbEntity*>(e));
    return known ? nullptr : T::cast(e);
  };
  if (k == AcDbSpline::desc()) return &static_cast<const AcDbSpline*>(e)->flat().shape;
  if (k == AcDbPolyline::desc() || k == AcDb2dPolyline::desc()) {
    if (!polylineShape(e, s)) return nullptr;
    s.finish();
    return &s;
  }
  // The ray has to be tried before the xline, since it derives from it and a class derived from
  // the ray would also cast to an xline.
  if (auto* l = as(static_cast<AcDbLine*>(nullptr))) {
    s.kind = Kind::Line;
    // The limit grows with the distance from the origin, as rounding of coordinates does. A line
    // of no length still reports its kind, but has no piece.
    if (l->startPoint().distanceTo(l->endPoint()) > tiny * (1 + l->startPoint().asVector().length()))
      s.pieces.push_back(Piece::segment(l->startPoint(), l->endPoint()));
  } else if (auto* r = as(static_cast<AcDbRay*>(nullptr))) {
    s.kind = Kind::Ray;
    if (!r->unitDir().isZeroLength()) s.pieces.push_back(Piece::line(r->basePoint(), r->unitDir(), 0, ge::kInf));
  } else if (auto* x = as(static_cast<AcDbXline*>(nullptr))) {
    s.kind = Kind::Xline;
    if (!x->unitDir().isZeroLength())
      s.pieces.push_back(Piece::line(x->basePoint(), x->unitDir(), -ge::kInf, ge::kInf));
  } else if (auto* c = as(static_cast<AcDbCircle*>(nullptr))) {
    s.kind = Kind::Circle;
    s.closed = true;
    AcGeVector3d ax = arbitraryXAxis(c->normal()), ay = c->normal().normal().crossProduct(ax);
    // The piece's parameter is the angle from the OCS x axis, the same measure that arcs use for
    // their ends.
    if (c->radius() > 0) s.pieces.push_back(Piece::conic(c->center(), ax * c->radius(), ay * c->radius(), 0, kTwoPi));
  } else if (auto* a = as(static_cast<AcDbArc*>(nullptr))) {
    s.kind = Kind::Arc;
    AcGeVector3d ax = arbitraryXAxis(a->normal()), ay = a->normal().normal().crossProduct(ax);
    if (a->radius() > 0)
      s.pieces.push_back(Piece::conic(a->center(), ax * a->radius(), ay * a->radius(), a->startAngle(),
                                      a->startAngle() + a->totalAngle()));
  } else if (auto* el = as(static_cast<AcDbEllipse*>(nullptr))) {
    s.kind = Kind::Ellipse;
    double a0 = el->startParam(), a1 = el->endParam();
    bool whole = el->isClosed();
    // The end is brought to more than the start by at most a full turn: from 270 to 90 degrees
    // becomes 270 to 450. A difference that normalises to 0 counts as a whole turn.
    if (!whole) a1 = a0 + (normalizeAngle(a1 - a0) == 0 ? kTwoPi : normalizeAngle(a1 - a0));
    else a1 = a0 + kTwoPi;
    s.closed = whole;
    if (!el->majorAxis().isZeroLength() && el->radiusRatio() > 0)
      s.pieces.push_back(Piece::conic(el->center(), el->majorAxis(), el->minorAxis(), a0, a1));
  } else if (auto* sp = as(static_cast<AcDbSpline*>(nullptr))) {
    // Reached by classes derived from AcDbSpline, which the exact test above does not match.
    return &sp->flat().shape;
  } else if (!polylineShape(e, s)) {
    return nullptr;
  }
  s.finish();
  return &s;
}

}  // namespace cad

// Defined here with the curves they answer for.
Acad::ErrorStatus AcDbEntity::getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker, const AcGePoint3d& pickPoint,
                                             const AcGePoint3d& lastPoint, const AcGeMatrix3d&,
                                             AcGePoint3dArray& snapPoints) const {
  // Kept per thread, so that repeated snapping reuses the memory of earlier calls without sharing
  // it between threads.
  thread_local cad::ge::Shape scratch;
  thread_local std::vector<AcGePoint3d> out;
  const cad::ge::Shape* s = cad::curveShape(this, scratch);
  if (!s) return Acad::eNotApplicable;
  out.clear();
  if (!cad::ge::snapPoints(*s, mode, pickPoint, lastPoint, out)) return Acad::eNotApplicable;
  // Points are appended; what the caller's array held before stays.
  for (const auto& p : out) snapPoints.append(p);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::intersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& points,
                                            Adesk::GsMarker, Adesk::GsMarker) const {
  if (!other) return Acad::eNullEntityPointer;
  // Both shapes are in use at the same time, so each needs its own scratch.
  thread_local cad::ge::Shape scratchA, scratchB;
  thread_local std::vector<AcGePoint3d> out;
  const cad::ge::Shape* a = cad::curveShape(this, scratchA);
  // An entity met with itself uses one shape for both sides, and the fifth argument of intersect
  // says so.
  const cad::ge::Shape* b = other == this ? a : cad::curveShape(other, scratchB);
  if (!a || !b) return Acad::eNotApplicable;
  out.clear();
  // The two bits are tested apart, so either curve, both or neither may be extended beyond its
  // ends.
  cad::ge::intersect(*a, (type & AcDb::kExtendThis) != 0, *b, (type & AcDb::kExtendArg) != 0, other == this, out);
  for (const auto& p : out) points.append(p);
  return Acad::eOk;
}
