// Filled and surface entities: SOLID, TRACE, 3DFACE, SHAPE, the modeler records (REGION,
// 3DSOLID, BODY: their data lines; regions and solids in regions.cpp, solids.cpp), VIEWPORT, and
// the generic entity.
#include <algorithm>
#include <cmath>

#include "cad/curves.h"
#include "cad/polylines.h"
#include "cad/surfaces.h"
#include "db/core.h"
#include "db/fields.h"
#include "db/generic.h"
#include "db/hostclass.h"
#include "db/xdata.h"

// Gives the area-like entities their group tables, point access, extents and transforms. Each
// fieldTableOf builds a static table chained to its parent's, and the custom rows in it call the
// static Out, In and Reset handlers for values that take several groups. TRACE, SOLID and SHAPE
// keep their points in the plane of their normal (OCS) and convert at the public methods, while
// 3DFACE and VIEWPORT use their points as stored. The generic entity keeps groups as an ordered
// list and moves them by a rule looked up under its DXF name. Most transforms end in
// cad::xdataFollows, so attached xdata gets the same matrix.
CAD_HOST_CLASS(AcDbTrace, AcDbEntity, "TRACE")
CAD_HOST_CLASS(AcDbSolid, AcDbTrace, "SOLID")
CAD_HOST_CLASS(AcDbFace, AcDbEntity, "3DFACE")
CAD_HOST_CLASS(AcDbShape, AcDbEntity, "SHAPE")
CAD_HOST_ABSTRACT(AcDbModelerGeometry, AcDbEntity)
CAD_HOST_CLASS(AcDbRegion, AcDbModelerGeometry, "REGION")
CAD_HOST_CLASS(AcDb3dSolid, AcDbModelerGeometry, "3DSOLID")
CAD_HOST_CLASS(AcDbBody, AcDbModelerGeometry, "BODY")
CAD_HOST_CLASS(AcDbViewport, AcDbEntity, "VIEWPORT")
CAD_HOST_CLASS(AcDbGenericEntity, AcDbEntity, nullptr)
CAD_DEFINE_DWG_FIELDS(AcDbTrace, AcDbEntity)
CAD_DEFINE_DWG_FIELDS(AcDbSolid, AcDbEntity)
CAD_DEFINE_DWG_FIELDS(AcDbFace, AcDbEntity)
CAD_DEFINE_DWG_FIELDS(AcDbShape, AcDbEntity)
CAD_DEFINE_DWG_FIELDS(AcDbModelerGeometry, AcDbEntity)
CAD_DEFINE_DWG_FIELDS(AcDbRegion, AcDbModelerGeometry)
CAD_DEFINE_DWG_FIELDS(AcDb3dSolid, AcDbModelerGeometry)
CAD_DEFINE_DWG_FIELDS(AcDbBody, AcDbModelerGeometry)
CAD_DEFINE_DWG_FIELDS(AcDbViewport, AcDbEntity)
CAD_DEFINE_DWG_FIELDS(AcDbGenericEntity, AcDbEntity)

namespace cad {
bool bulgeArc(const AcGePoint3d& p0, const AcGePoint3d& p1, double bulge, AcGePoint3d& center, double& radius,
              double& a0, double& a1);
}

// --- TRACE / SOLID ---
AcDbTrace::AcDbTrace() = default;
// The points are stored as given, with no conversion to OCS, unlike setPointAt.
AcDbTrace::AcDbTrace(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c, const AcGePoint3d& d) {
  mPt[0] = a; mPt[1] = b; mPt[2] = c; mPt[3] = d;
}

// TRACE and SOLID share these rows, including the "AcDbTrace" marker, so both kinds write the same
// subclass data. The custom row is registered under 10 and also claims 11, 12 and 13, which brings
// all four corners to one handler.
#define CAD_TRACE_ROWS(CLASS)                                                   \
  sub("AcDbTrace"),                                                             \
  fld<&CLASS::mThickness>(39, FK::Real, R(0), kOpt),                            \
  custom(10, &CLASS::cornersOut, &CLASS::cornersIn, nullptr, 0, {11, 12, 13}),  \
  fld<&CLASS::mNormal>(210, FK::Vector3, kZ(), kOptFile)

// Corner i goes out under group 10 + i, so the codes run from 10 to 13. The values are the stored
// OCS points, which is why the normal has to travel in the same table.
void AcDbTrace::cornersOut(const AcDbObject* o, cad::DxfStream& s) {
  auto* t = static_cast<const AcDbTrace*>(o);
  for (int i = 0; i < 4; ++i) s.putPoint(10 + i, t->mPt[i]);
}
// The group code selects the corner: 12 gives 12 - 10 = 2, the third point. The handler has to
// step s.pos itself, because a group that is not consumed would still be the current one.
void AcDbTrace::cornersIn(AcDbObject* o, cad::DxfStream& s, bool first) {
  auto* t = static_cast<AcDbTrace*>(o);
  int i = s.cur().code - 10;
  if (i >= 0 && i < 4) t->mPt[i] = s.cur().v.p;
  if (i == 2 && first) t->mPt[3] = t->mPt[2];
  ++s.pos;
  (void)first;
}

const cad::FieldTable* AcDbTrace::fieldTableOf() {
  using namespace cad;
  static const FieldTable t{AcDbEntity::fieldTableOf(), {CAD_TRACE_ROWS(AcDbTrace)}};
  return &t;
}
// Chained to the entity's table and not to AcDbTrace's, although the class derives from AcDbTrace.
// The macro already brings the trace rows, and chaining to AcDbTrace would list them twice.
const cad::FieldTable* AcDbSolid::fieldTableOf() {
  using namespace cad;
  static const FieldTable t{AcDbEntity::fieldTableOf(), {CAD_TRACE_ROWS(AcDbSolid)}};
  return &t;
}

AcDbSolid::AcDbSolid() = default;
// A three-sided solid still has four corners: the third is repeated as the fourth, so code that
// walks all of mPt needs no special case.
AcDbSolid::AcDbSolid(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c) : AcDbTrace(a, b, c, c) {}
AcDbSolid::AcDbSolid(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c, const AcGePoint3d& d)
    : AcDbTrace(a, b, c, d) {}

// Callers see WCS points; the stored corner is turned out of the plane of mNormal on the way. An
// index outside 0 to 3 leaves p as it was.
Acad::ErrorStatus AcDbTrace::getPointAt(int i, AcGePoint3d& p) const {
  if (i < 0 || i > 3) return Acad::eInvalidIndex;
  p = cad::ocsToWcs(mPt[i], mNormal);
  return Acad::eOk;
}
// The conversion uses the normal held at this moment, so a new normal must be set before the
// corners that are meant to lie in its plane.
Acad::ErrorStatus AcDbTrace::setPointAt(int i, const AcGePoint3d& p) {
  if (i < 0 || i > 3) return Acad::eInvalidIndex;
  mPt[i] = cad::wcsToOcs(p, mNormal);
  return Acad::eOk;
}
// Only the normal changes. The stored OCS numbers stay, so the corners move in WCS when the new
// normal differs from the old one.
Acad::ErrorStatus AcDbTrace::setNormal(const AcGeVector3d& n) { mNormal = n.normal(); return Acad::eOk; }
Acad::ErrorStatus AcDbTrace::setThickness(double t) { mThickness = t; return Acad::eOk; }
// The box is built from corners converted to WCS one by one, since a box taken in OCS would be
// wrong for a tilted normal.
Acad::ErrorStatus AcDbTrace::getGeomExtents(AcDbExtents& e) const {
  e = AcDbExtents();
  for (const auto& p : mPt) e.addPoint(cad::ocsToWcs(p, mNormal));
  return Acad::eOk;
}
Acad::ErrorStatus AcDbTrace::transformBy(const AcGeMatrix3d& m) {
  AcGeVector3d n = (m * mNormal).normal();
  // A matrix that flattens the normal to nothing is refused before any member is written, so the
  // entity is unchanged on this error.
  if (n.isZeroLength()) return Acad::eInvalidInput;
  // All corners go to WCS with the old normal first. If mNormal were replaced before this loop,
  // ocsToWcs would read the old numbers in the new plane.
  AcGePoint3d w[4];
  for (int i = 0; i < 4; ++i) w[i] = m * cad::ocsToWcs(mPt[i], mNormal);
  mNormal = n;
  for (int i = 0; i < 4; ++i) mPt[i] = cad::wcsToOcs(w[i], n);
  return cad::xdataFollows(this, m);
}

// --- 3DFACE ---
AcDbFace::AcDbFace() = default;
// The flags say which edges are visible, but the stored mask says which are hidden, so each one is
// inverted. Visible, hidden, visible, hidden gives 0 | 2 | 0 | 8 = 10, and four visible edges give
// 0.
AcDbFace::AcDbFace(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c, const AcGePoint3d& d, bool e0,
                   bool e1, bool e2, bool e3) {
  mPt[0] = a; mPt[1] = b; mPt[2] = c; mPt[3] = d;
  mInvisible = static_cast<int16_t>((e0 ? 0 : 1) | (e1 ? 0 : 2) | (e2 ? 0 : 4) | (e3 ? 0 : 8));
}
// The corners are written unconverted: a face has no normal and its points are WCS already.
void AcDbFace::cornersOut(const AcDbObject* o, cad::DxfStream& s) {
  auto* f = static_cast<const AcDbFace*>(o);
  for (int i = 0; i < 4; ++i) s.putPoint(10 + i, f->mPt[i]);
}
// Each group replaces one corner and leaves the others, so a corner that is absent from the input
// keeps its earlier value.
void AcDbFace::cornersIn(AcDbObject* o, cad::DxfStream& s, bool) {
  auto* f = static_cast<AcDbFace*>(o);
  int i = s.cur().code - 10;
  if (i >= 0 && i < 4) f->mPt[i] = s.cur().v.p;
  ++s.pos;
}
const cad::FieldTable* AcDbFace::fieldTableOf() {
  using namespace cad;
  static const FieldTable t{AcDbEntity::fieldTableOf(), {
      sub("AcDbFace"),
      custom(10, &AcDbFace::cornersOut, &AcDbFace::cornersIn, nullptr, 0, {11, 12, 13}),
      fld<&AcDbFace::mInvisible>(70, FK::Int16, I(0), kOptFile),
  }};
  return &t;
}
Acad::ErrorStatus AcDbFace::getVertexAt(int i, AcGePoint3d& p) const {
  if (i < 0 || i > 3) return Acad::eInvalidIndex;
  p = mPt[i];
  return Acad::eOk;
}
// There is no plane to keep to, so the four corners may be set independently and need not be
// coplanar.
Acad::ErrorStatus AcDbFace::setVertexAt(int i, const AcGePoint3d& p) {
  if (i < 0 || i > 3) return Acad::eInvalidIndex;
  mPt[i] = p;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbFace::getGeomExtents(AcDbExtents& e) const {
  e = AcDbExtents();
  for (const auto& p : mPt) e.addPoint(p);
  return Acad::eOk;
}
// With WCS corners the matrix applies directly and in place; no normal has to be carried along.
Acad::ErrorStatus AcDbFace::transformBy(const AcGeMatrix3d& m) {
  for (auto& p : mPt) p = m * p;
  return cad::xdataFollows(this, m);
}

// --- SHAPE ---
const cad::FieldTable* AcDbShape::fieldTableOf() {
  using namespace cad;
  using S_ = AcDbShape;
  static const FieldTable t{AcDbEntity::fieldTableOf(), {
      sub("AcDbShape"),
      fld<&S_::mThickness>(39, FK::Real,    R(0), kOpt),
      fld<&S_::mPosition>(10,  FK::Point3,  P(0, 0, 0)),
      fld<&S_::mSize>(40,      FK::Real,    R(1)),
      fld<&S_::mName>(2,       FK::String,  S("")),
      fld<&S_::mRotation>(50,  FK::Angle,   R(0), kOptFile),
      fld<&S_::mWidth>(41,     FK::Real,    R(1), kOptFile),
      fld<&S_::mOblique>(51,   FK::Angle,   R(0), kOptFile),
      fld<&S_::mNormal>(210,   FK::Vector3, kZ(), kOptFile),
  }};
  return &t;
}
// mPosition is held in OCS, so this and setPosition are the pair to use for WCS points. Reading
// the member directly is right only where OCS values are wanted, as in the field table.
AcGePoint3d AcDbShape::position() const { return cad::ocsToWcs(mPosition, mNormal); }
Acad::ErrorStatus AcDbShape::setPosition(const AcGePoint3d& p) { mPosition = cad::wcsToOcs(p, mNormal); return Acad::eOk; }
Acad::ErrorStatus AcDbShape::setSize(double s) { mSize = s; return Acad::eOk; }
Acad::ErrorStatus AcDbShape::setName(const char* n) { mName = n ? n : ""; return Acad::eOk; }
Acad::ErrorStatus AcDbShape::setRotation(double a) { mRotation = a; return Acad::eOk; }
Acad::ErrorStatus AcDbShape::setThickness(double t) { mThickness = t; return Acad::eOk; }
// The box is a square of side mSize laid from the insertion point along WCS X and Y. It is an
// estimate from the size alone, as the outline of the shape is not consulted here.
Acad::ErrorStatus AcDbShape::getGeomExtents(AcDbExtents& e) const {
  AcGePoint3d p = position();
  e = AcDbExtents(p, p + AcGeVector3d(mSize, mSize, 0));
  return Acad::eOk;
}
Acad::ErrorStatus AcDbShape::transformBy(const AcGeMatrix3d& m) {
  // The WCS position and the scale are both taken while mNormal is still the old one; the two
  // lines after them overwrite it.
  AcGePoint3d p = m * position();
  // The size factor is the length that a unit vector along the entity's own X axis has after the
  // transform. A uniform scale by 3 gives s = 3, and a pure rotation gives 1.
  double s = (m * cad::arbitraryXAxis(mNormal)).length();
  mNormal = (m * mNormal).normal();
  mPosition = cad::wcsToOcs(p, mNormal);
  mSize *= s;
  return cad::xdataFollows(this, m);
}

// --- modeler records ---
void AcDbModelerGeometry::linesOut(const AcDbObject* o, cad::DxfStream& s) {
  auto* g = static_cast<const AcDbModelerGeometry*>(o);
  // One group 1 a line; a line longer than a group holds goes on in groups 3, cut between
  // characters (a UTF-8 sequence is never split).
  for (const std::string& line : g->mLines) {
    // The first piece of a line has code 1 and the rest have code 3. An ASCII line of 600
    // characters goes out as 255 under 1, then 255 and 90 under 3, and linesIn joins them again.
    int code = 1;
    for (std::string_view piece : cad::textPieces(line, 255)) {
      s.putString(code, std::string(piece));
      code = 3;
    }
  }
}
void AcDbModelerGeometry::linesIn(AcDbObject* o, cad::DxfStream& s, bool first) {
  auto* g = static_cast<AcDbModelerGeometry*>(o);
  // The first group of a new reading drops the old lines, so reading replaces the data and does
  // not append to it.
  if (first) g->mLines.clear();
  const auto& it = s.cur();
  // A 1 starts a line and a 3 extends the last one. A 3 that arrives before any line starts one
  // itself, because back() on an empty vector is undefined.
  if (it.code == 1 || (it.code == 3 && g->mLines.empty())) g->mLines.push_back(it.v.s);
  else if (it.code == 3) g->mLines.back() += it.v.s;
  // The counter rises for each group read, also for the claimed codes 90 and 1010, which are
  // consumed without being stored. Any code that changes mLines must raise it too, as linesReset
  // and setDataLines do.
  ++g->mGeneration;
  ++s.pos;
}
void AcDbModelerGeometry::linesReset(AcDbObject* o) {
  auto* g = static_cast<AcDbModelerGeometry*>(o);
  g->mLines.clear();
  ++g->mGeneration;
}
const cad::FieldTable* AcDbModelerGeometry::fieldTableOf() {
  using namespace cad;
  using G = AcDbModelerGeometry;
  // The data row also claims 3, 90 and 1010, so those groups reach linesIn. The region, solid and
  // body tables add no rows and inherit these through the chain.
  static const FieldTable t{AcDbEntity::fieldTableOf(), {
      sub("AcDbModelerGeometry"),
      fld<&G::mVersion>(70, FK::Int16, I(1)),
      custom(1, &G::linesOut, &G::linesIn, &G::linesReset, 0, {3, 90, 1010}),
  }};
  return &t;
}
const cad::FieldTable* AcDbRegion::fieldTableOf() {
  static const cad::FieldTable t{AcDbModelerGeometry::fieldTableOf(), {}};
  return &t;
}
const cad::FieldTable* AcDb3dSolid::fieldTableOf() {
  using namespace cad;
  static const FieldTable t{AcDbModelerGeometry::fieldTableOf(), {}};
  return &t;
}
const cad::FieldTable* AcDbBody::fieldTableOf() {
  static const cad::FieldTable t{AcDbModelerGeometry::fieldTableOf(), {}};
  return &t;
}
// The lines are taken by value and moved in, so a caller that passes a temporary or moves its
// vector avoids copying long data.
void AcDbModelerGeometry::setDataLines(std::vector<std::string> lines) {
  mLines = std::move(lines);
  ++mGeneration;
}
// A record of another program: no geometry known here.
Acad::ErrorStatus AcDbModelerGeometry::getGeomExtents(AcDbExtents& e) const {
  // The box is emptied before the error is returned, so a caller's old extents do not survive in
  // e.
  e = AcDbExtents();
  return Acad::eNullExtents;
}
Acad::ErrorStatus AcDbModelerGeometry::transformBy(const AcGeMatrix3d& m) { return cad::xdataFollows(this, m); }

// --- VIEWPORT ---
void AcDbViewport::frozenOut(const AcDbObject* o, cad::DxfStream& s) {
  for (auto id : static_cast<const AcDbViewport*>(o)->mFrozen) {
    // Null and erased layer ids are left out of files only. The other modes write the list in
    // full, so a binary round trip brings back the same entries.
    if (s.mode == cad::Mode::File && (id.isNull() || id.isErased())) continue;
    s.putId(331, id);
  }
}
void AcDbViewport::frozenIn(AcDbObject* o, cad::DxfStream& s, bool first) {
  auto* v = static_cast<AcDbViewport*>(o);
  // Clearing on the first group makes the incoming list replace the old one. If no 331 group
  // comes, this handler does not run, and emptying the list is left to frozenReset.
  if (first) v->mFrozen.clear();
  v->mFrozen.push_back(s.cur().v.id);
  ++s.pos;
}
void AcDbViewport::frozenReset(AcDbObject* o) { static_cast<AcDbViewport*>(o)->mFrozen.clear(); }

const cad::FieldTable* AcDbViewport::fieldTableOf() {
  using namespace cad;
  using V = AcDbViewport;
  // The frozen layers need a custom row because 331 repeats once for each layer, while an fld row
  // binds one group to one member.
  static const FieldTable t{AcDbEntity::fieldTableOf(), {
      sub("AcDbViewport"),
      fld<&V::mCenter>(10,     FK::Point3,  P(0, 0, 0)),
      fld<&V::mWidth>(40,      FK::Real,    R(0)),
      fld<&V::mHeight>(41,     FK::Real,    R(0)),
      fld<&V::mStatus>(68,     FK::Int16,   I(1)),
      fld<&V::mId>(69,         FK::Int16,   I(2)),
      fld<&V::mViewCenter>(12, FK::Point2,  P2(0, 0)),
      fld<&V::mSnapBase>(13,   FK::Point2,  P2(0, 0)),
      fld<&V::mSnap>(14,       FK::Point2,  P2(0.5, 0.5)),
      fld<&V::mGrid>(15,       FK::Point2,  P2(0.5, 0.5)),
      fld<&V::mViewDir>(16,    FK::Vector3, P(0, 0, 1)),
      fld<&V::mTarget>(17,     FK::Point3,  P(0, 0, 0)),
      fld<&V::mLens>(42,       FK::Real,    R(50)),
      fld<&V::mFront>(43,      FK::Real,    R(0)),
      fld<&V::mBack>(44,       FK::Real,    R(0)),
      fld<&V::mViewHeight>(45, FK::Real,    R(1)),
      fld<&V::mSnapAngle>(50,  FK::Angle,   R(0)),
      fld<&V::mTwist>(51,      FK::Angle,   R(0)),
      fld<&V::mCircleZoom>(72, FK::Int16,   I(1000)),
      custom(331, &V::frozenOut, &V::frozenIn, &V::frozenReset),
      fld<&V::mFlags>(90,      FK::Int32,   I(32864)),
      fld<&V::mClip>(340,      FK::Ref,     {},            kOpt),
      fld<&V::mSheet>(1,       FK::String,  S("")),
      fld<&V::mRender>(281,    FK::Int16,   I(0)),
      fld<&V::mUcsPerViewport>(71, FK::Int16, I(0)),
      fld<&V::mUcsIcon>(74,    FK::Int16,   I(0)),
      fld<&V::mUcsOrigin>(110, FK::Point3,  P(0, 0, 0)),
      fld<&V::mUcsX>(111,      FK::Vector3, P(1, 0, 0)),
      fld<&V::mUcsY>(112,      FK::Vector3, P(0, 1, 0)),
      fld<&V::mOrtho>(79,      FK::Int16,   I(0)),
      fld<&V::mElevation>(146, FK::Real,    R(0)),
  }};
  return &t;
}
Acad::ErrorStatus AcDbViewport::setCenterPoint(const AcGePoint3d& p) { mCenter = p; return Acad::eOk; }
Acad::ErrorStatus AcDbViewport::setWidth(double w) { mWidth = w; return Acad::eOk; }
Acad::ErrorStatus AcDbViewport::setHeight(double h) { mHeight = h; return Acad::eOk; }
Acad::ErrorStatus AcDbViewport::setViewCenter(const AcGePoint2d& p) { mViewCenter = p; return Acad::eOk; }
Acad::ErrorStatus AcDbViewport::setViewHeight(double h) { mViewHeight = h; return Acad::eOk; }
Acad::ErrorStatus AcDbViewport::setViewDirection(const AcGeVector3d& v) { mViewDir = v; return Acad::eOk; }
Acad::ErrorStatus AcDbViewport::setViewTarget(const AcGePoint3d& p) { mTarget = p; return Acad::eOk; }
Acad::ErrorStatus AcDbViewport::setTwistAngle(double a) { mTwist = a; return Acad::eOk; }
// The rectangle lies around mCenter in X and Y. Centre (5, 3), width 10 and height 6 give (0, 0)
// to (10, 6), both corners at the centre's Z.
Acad::ErrorStatus AcDbViewport::getGeomExtents(AcDbExtents& e) const {
  e = AcDbExtents(mCenter - AcGeVector3d(mWidth / 2, mHeight / 2, 0), mCenter + AcGeVector3d(mWidth / 2, mHeight / 2, 0));
  return Acad::eOk;
}
Acad::ErrorStatus AcDbViewport::transformBy(const AcGeMatrix3d& m) {
  // One factor scales both sides, so the ratio of width to height is kept. The view members, such
  // as mViewCenter and mViewHeight, are not touched: the frame moves and what it shows stays.
  double s = m.scale();
  mCenter = m * mCenter;
  mWidth *= s;
  mHeight *= s;
  return cad::xdataFollows(this, m);
}

// --- generic entity ---
AcDbGenericEntity::AcDbGenericEntity() : mGroups(new Groups) {}
AcDbGenericEntity::~AcDbGenericEntity() { delete mGroups; }
// The pointer belongs to the stored string, so it is good only until the name is set or read
// again.
const char* AcDbGenericEntity::dxfName() const { return mGroups->dxfName.c_str(); }
void AcDbGenericEntity::setDxfName(const char* n) { mGroups->dxfName = n ? n : ""; }

namespace {
void genericOut(const AcDbObject* o, cad::DxfStream& s) {
  auto* g = static_cast<const AcDbGenericEntity*>(o);
  // The DXF name goes first under 998 because the class registers no name of its own; the object
  // read back would otherwise not know its kind.
  s.putString(998, g->groups().dxfName);
  cad::itemsOutBinary(g->groups().items, s);
}
void genericIn(AcDbObject* o, cad::DxfStream& s, bool) {
  auto* g = static_cast<AcDbGenericEntity*>(o);
  // The name group is consumed here. Any other group starts the kept items, which
  // cad::itemsInBinary reads from the stream into the list.
  if (s.cur().code == 998) {
    g->groups().dxfName = s.cur().v.s;
    ++s.pos;
    return;
  }
  cad::itemsInBinary(g->groups().items, s);
}
}  // namespace

const cad::FieldTable* AcDbGenericEntity::fieldTableOf() {
  using namespace cad;
  // This row is for the binary form. dxfInFields and dxfOutFields work with AcDbEntity's table
  // instead, so 998 and 999 do not appear in DXF data.
  static const FieldTable t{AcDbEntity::fieldTableOf(), {custom(999, genericOut, genericIn, nullptr, kBinOnly, {998})}};
  return &t;
}

Acad::ErrorStatus AcDbGenericEntity::dxfInFields(AcDbDxfFiler* filer) {
  // Up to the subclass marker after "AcDbEntity", the common entity groups go to the entity's
  // fields and the others are kept; from that marker on everything is kept, in order.
  cad::DxfStream& s = filer->stream();
  // The copy keeps the stream's mode and other settings for readFields; only its items and
  // position are cleared, and the common groups are then gathered in it.
  cad::DxfStream head = s;
  head.items.clear();
  head.pos = 0;
  mGroups->items.clear();
  bool seenEntity = false, keepAll = false;
  for (size_t k = s.pos; k < s.items.size(); ++k) {
    const auto& it = s.items[k];
    if (it.code == 100) {
      if (!seenEntity && it.v.s == "AcDbEntity") {
        seenEntity = true;
        head.items.push_back(it);
        continue;
      }
      // Any other marker, or a second "AcDbEntity", ends the common part for good. The marker
      // itself falls through and is kept, so dxfOutFields writes it back in its place.
      keepAll = true;
    }
    int c = it.code;
    // These codes count as common only before keepAll is set. Later the same numbers can have a
    // meaning of the subclass: a 62 after the marker is kept with the items and does not become
    // the entity's colour.
    bool common = c == -1 || c == 0 || c == 5 || c == 330 || c == 8 || c == 6 || c == 62 || c == 48 || c == 60 ||
                  c == 67 || c == 370 || c == 410 || c == 102 || c == 360;
    if (!keepAll && common) head.items.push_back(it);
    else if (it.v.type != cad::VT::Real || !cad::joinPointZ(mGroups->items, it.code, it.v.d))
      mGroups->items.push_back(it);
  }
  cad::readFields(this, AcDbEntity::fieldTableOf(), head, &cad::baseUnknownGroup);
  // Every group has been either gathered or kept, so the caller's stream is marked as used up, and
  // the status of reading the common part is passed on.
  s.pos = s.items.size();
  s.status = head.status;
  return s.status;
}

Acad::ErrorStatus AcDbGenericEntity::dxfOutFields(AcDbDxfFiler* filer) const {
  cad::DxfStream& s = filer->stream();
  // The common fields come first and the kept items follow in their stored order, which is the
  // split that dxfInFields expects.
  cad::writeFields(this, AcDbEntity::fieldTableOf(), s);
  for (const auto& it : mGroups->items) s.putItem(it);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbGenericEntity::getGeomExtents(AcDbExtents& e) const {
  e = AcDbExtents();
  // Only point values under 10 to 18 enter the box, so a normal under 210 does not stretch it.
  // With no such group the result is eNullExtents.
  for (const auto& it : mGroups->items)
    if (it.v.type == cad::VT::Point && it.code >= 10 && it.code <= 18) e.addPoint(it.v.p);
  return e.isEmpty() ? Acad::eNullExtents : Acad::eOk;
}

namespace {

// How the kept groups of the entity kinds without a class of their own transform (the meaning
// of each group as DXF defines it for that kind).
enum class Geo { Point, Vector, Direction, Length };
// Ties a group code to its treatment: a Point takes the whole matrix, a Vector its linear part, a
// Direction the same but brought back to unit length, and a Length only the scale factor.
struct GroupRule {
  int code;
  Geo geo;
};
struct KindRule {
  const char* dxfName;
  std::vector<GroupRule> groups;
};

// The name must match exactly, case included. The rules are static, so the returned pointer stays
// valid; null means the kind has no rule.
const KindRule* ruleOf(const std::string& dxfName) {
  static const KindRule rules[] = {
      // insertion point, the U and V vectors of one pixel (clip vertices 14 are in pixels)
      {"IMAGE", {{10, Geo::Point}, {11, Geo::Vector}, {12, Geo::Vector}}},
      {"WIPEOUT", {{10, Geo::Point}, {11, Geo::Vector}, {12, Geo::Vector}}},
      // start, vertices, segment and miter directions, normal; scale, element and fill parameters
      {"MLINE", {{10, Geo::Point}, {11, Geo::Point}, {12, Geo::Direction}, {13, Geo::Direction},
                 {210, Geo::Direction}, {40, Geo::Length}, {41, Geo::Length}, {42, Geo::Length}}},
      {"TOLERANCE", {{10, Geo::Point}, {11, Geo::Direction}, {210, Geo::Direction}}},
      // axis base, start point, axis vector, radius, turn height
      {"HELIX", {{10, Geo::Point}, {11, Geo::Point}, {12, Geo::Vector}, {40, Geo::Length}, {42, Geo::Length}}},
  };
  for (const KindRule& r : rules)
    if (dxfName == r.dxfName) return &r;
  return nullptr;
}

}  // namespace

// Kinds without a transformation rule are refused (eNotApplicable) and left as they are.
Acad::ErrorStatus AcDbGenericEntity::transformBy(const AcGeMatrix3d& m) {
  const KindRule* rule = ruleOf(mGroups->dxfName);
  if (!rule) return Acad::eNotApplicable;
  // Finds the treatment of a code in the chosen rule. Null means the group does not depend on
  // position, and the loop below leaves it alone.
  auto geoOf = [&](int code) -> const Geo* {
    for (const GroupRule& g : rule->groups)
      if (g.code == code) return &g.geo;
    return nullptr;
  };
  bool lengths = false;
  for (const GroupRule& g : rule->groups) lengths = lengths || g.geo == Geo::Length;
  // One number cannot follow a stretch that differs by axis, so kinds with lengths, such as MLINE
  // and HELIX, refuse it. The test stands before the loop so that a refused entity is not half
  // transformed. IMAGE has no lengths and accepts such a matrix.
  if (lengths && !m.isUniScaledOrtho()) return Acad::eCannotScaleNonUniformly;
  double scale = m.scale();
  for (auto& it : mGroups->items) {
    const Geo* geo = geoOf(it.code);
    if (!geo) continue;
    if (*geo == Geo::Length) {
      // With a scale of 2, a HELIX radius of 3 under group 40 becomes 6. A value of another type
      // under a length code is left as it is.
      if (it.v.type == cad::VT::Real) it.v.d *= scale;
      continue;
    }
    if (it.v.type != cad::VT::Point) continue;
    if (*geo == Geo::Point) {
      it.v.p = m * it.v.p;
      continue;
    }
    // Going through a vector keeps the translation out: moving an image must shift its insertion
    // point but not its pixel vectors. A direction of zero length is not normalised, since it has
    // none to restore.
    AcGeVector3d v = m * it.v.p.asVector();
    if (*geo == Geo::Direction && !v.isZeroLength()) v = v.normal();
    it.v.p = AcGePoint3d(v.x, v.y, v.z);
  }
  return cad::xdataFollows(this, m);
}
