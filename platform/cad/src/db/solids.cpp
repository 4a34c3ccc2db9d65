// 3DSOLID: primitives, extrusions, revolutions and sweeps of regions, and Booleans kept as the
// record of their operands; mass properties, planar faces, extents and transformation. The
// record lives in the entity's data lines (db/modeler_io.cpp).
#include <cmath>

#include "cad/curves.h"
#include "cad/surfaces.h"
#include "db/modeler.h"
#include "db/xdata.h"

namespace modeler = cad::modeler;

AcDb3dSolid::AcDb3dSolid() = default;
AcDb3dSolid::~AcDb3dSolid() = default;

// The record is parsed from mLines only when mGeneration has moved since the last parse.
// Unreadable lines are remembered as a null mSolid and read as the empty record, which makes
// isNull() true. The reference is good only until setRecord replaces the cached record.
const modeler::Solid& AcDb3dSolid::record() const {
  static const modeler::Solid empty;
  if (mSolidGeneration != mGeneration) {
    auto s = std::make_shared<modeler::Solid>();
    if (!modeler::readSolid(mLines, *s)) s.reset();
    mSolid = s;
    mSolidGeneration = mGeneration;
  }
  return mSolid ? *mSolid : empty;
}

// Lines, generation and cache must change together. Storing the raised generation last marks the
// cached copy as current, so record() does not parse the lines just written.
void AcDb3dSolid::setRecord(const modeler::Solid& s) {
  mLines = modeler::linesOf(s);
  ++mGeneration;
  mSolid = std::make_shared<modeler::Solid>(s);
  mSolidGeneration = mGeneration;
}

bool AcDb3dSolid::isNull() const { return record().kind == modeler::Solid::Kind::Empty; }

namespace {

// Stores the record only on success, so a failed create call leaves the solid's earlier contents
// in place. The make call fills r while the arguments are being evaluated. As r is passed by
// reference, it is complete when read here, whichever argument is evaluated first.
Acad::ErrorStatus made(AcDb3dSolid* s, Acad::ErrorStatus es, const modeler::Solid& r) {
  if (es == Acad::eOk) s->setRecord(r);
  return es;
}

}  // namespace

Acad::ErrorStatus AcDb3dSolid::createBox(double x, double y, double z) {
  modeler::Solid r;
  return made(this, modeler::makeBox(x, y, z, r), r);
}
Acad::ErrorStatus AcDb3dSolid::createFrustum(double h, double rx, double ry, double topRx) {
  modeler::Solid r;
  return made(this, modeler::makeFrustum(h, rx, ry, topRx, r), r);
}
Acad::ErrorStatus AcDb3dSolid::createTorus(double major, double minor) {
  modeler::Solid r;
  return made(this, modeler::makeTorus(major, minor, r), r);
}
Acad::ErrorStatus AcDb3dSolid::createWedge(double x, double y, double z) {
  modeler::Solid r;
  return made(this, modeler::makeWedge(x, y, z, r), r);
}
Acad::ErrorStatus AcDb3dSolid::createSphere(double radius) {
  modeler::Solid r;
  return made(this, modeler::makeSphere(radius, r), r);
}

// The region is only read: the solid gets its own record, and the region stays with the caller.
Acad::ErrorStatus AcDb3dSolid::extrude(const AcDbRegion* region, double height, double taperAngle) {
  if (!region || region->isNull()) return Acad::eInvalidInput;
  modeler::Solid r;
  return made(this, modeler::makeExtrusion(region->shape(), height, taperAngle, r), r);
}

Acad::ErrorStatus AcDb3dSolid::extrudeAlongPath(const AcDbRegion* region, const AcDbEntity* path) {
  if (!region || region->isNull() || !path) return Acad::eInvalidInput;
  // An entity that is not a curve gets its own status, while a curve that yields no edges is
  // reported as invalid input.
  if (!AcDbCurve::cast(path)) return Acad::eNotThatKindOfClass;
  std::vector<modeler::Edge3> edges;
  if (!modeler::edgesOfCurve(path, edges) || edges.empty()) return Acad::eInvalidInput;
  modeler::Solid r;
  return made(this, modeler::makeSweep(region->shape(), edges, r), r);
}

Acad::ErrorStatus AcDb3dSolid::revolve(const AcDbRegion* region, const AcGePoint3d& axisPoint,
                                       const AcGeVector3d& axisDir, double angle) {
  if (!region || region->isNull()) return Acad::eInvalidInput;
  modeler::Solid r;
  return made(this, modeler::makeRevolution(region->shape(), axisPoint, axisDir, angle, r), r);
}

// No geometry is intersected here. The new record holds the operation and copies of both operands,
// so repeated Booleans build a tree, and eOk says only that the operands were accepted.
Acad::ErrorStatus AcDb3dSolid::booleanOper(AcDb::BoolOperType op, AcDb3dSolid* other) {
  if (!other || other == this || op < AcDb::kBoolUnite || op > AcDb::kBoolSubtract) return Acad::eInvalidInput;
  if (isNull() || other->isNull()) return Acad::eInvalidInput;
  modeler::Solid r;
  r.kind = modeler::Solid::Kind::Boolean;
  r.a = op;
  // Order matters for subtraction: this solid comes first, the other second. Both records are
  // copied here, before the other solid is emptied below.
  r.operands = {record(), other->record()};
  setRecord(r);
  other->setRecord(modeler::Solid());
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dSolid::getMassProp(double& volume, AcGePoint3d& centroid, double momInertia[3],
                                           double prodInertia[3], double prinMoments[3], AcGeVector3d prinAxes[3],
                                           double radiiGyration[3], AcDbExtents& extents) const {
  modeler::Mass m;
  if (Acad::ErrorStatus es = record().massProps(m); es != Acad::eOk) return es;
  volume = m.volume;
  // The centroid is the first moment over the volume, so massProps must not return eOk with a zero
  // volume.
  centroid = AcGePoint3d(m.first.x / volume, m.first.y / volume, m.first.z / volume);
  const auto& t = m.second;  // ∫ x_i x_j
  // The moment about an axis sums the squares of the other two coordinates. A 2 × 4 × 6 box
  // centred on the origin has volume 48 and diagonal terms 16, 64 and 144, giving moments 208, 160
  // and 80.
  momInertia[0] = t[1][1] + t[2][2];
  momInertia[1] = t[0][0] + t[2][2];
  momInertia[2] = t[0][0] + t[1][1];
  prodInertia[0] = t[0][1];
  prodInertia[1] = t[1][2];
  prodInertia[2] = t[2][0];
  for (int i = 0; i < 3; ++i) radiiGyration[i] = std::sqrt(momInertia[i] / volume);
  // the inertia tensor about the centroid
  double c[3] = {centroid.x, centroid.y, centroid.z}, central[3][3], inertia[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) central[i][j] = t[i][j] - volume * c[i] * c[j];
  // Each diagonal entry of the tensor is the trace less its own term, and the others are negated
  // products. For that box the trace is 224 and the first entry is 224 - 16 = 208.
  double trace = central[0][0] + central[1][1] + central[2][2];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) inertia[i][j] = (i == j ? trace : 0) - central[i][j];
  modeler::principal(inertia, prinMoments, prinAxes);
  // The status returned is that of the extents. With eNullExtents the mass values have already
  // been filled in.
  return getGeomExtents(extents);
}

Acad::ErrorStatus AcDb3dSolid::explode(AcDbVoidPtrArray& set) const {
  std::vector<modeler::Shape> faces;
  // Faces are collected before anything is appended, so an error leaves set unchanged. The new
  // regions belong to the caller.
  if (Acad::ErrorStatus es = record().planarFaces(faces); es != Acad::eOk) return es;
  for (const auto& f : faces) {
    auto* r = new AcDbRegion;
    r->setShape(f);
    r->setPropertiesFrom(this);
    set.append(r);
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dSolid::getGeomExtents(AcDbExtents& e) const {
  e = AcDbExtents();
  record().addExtents(e);
  return e.isEmpty() ? Acad::eNullExtents : Acad::eOk;
}

Acad::ErrorStatus AcDb3dSolid::transformBy(const AcGeMatrix3d& m) {
  if (isNull()) return cad::xdataFollows(this, m);
  // Transforms a copy, so a refused matrix changes neither the record nor the xdata. A null solid
  // skips this and only has its xdata follow.
  modeler::Solid r = record();
  if (Acad::ErrorStatus es = r.transformBy(m); es != Acad::eOk) return es;
  setRecord(r);
  return cad::xdataFollows(this, m);
}
