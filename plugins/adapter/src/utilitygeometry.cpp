// "TQUtilsService", the part that computes: block transforms, coordinate systems given as
// matrices, viewports (paper to world and back, the view centre, the scale) and the point text.
#include <cmath>
#include <cstdio>

#include "cad/blocks.h"
#include "cad/surfaces.h"
#include "cad/tables.h"
#include "cad/transactions.h"
#include "services_impl.h"

namespace {

struct Frame {
  AcGePoint3d origin;
  AcGeVector3d x, y, z;
};

Frame frameOf(const AcGeMatrix3d& m) {
  Frame f;
  m.getCoordSystem(f.origin, f.x, f.y, f.z);
  return f;
}

AcGeMatrix3d matrixOf(const Frame& f) {
  AcGeMatrix3d m;
  m.setCoordSystem(f.origin, f.x, f.y, f.z);
  return m;
}

// The block transform without the definition's base point: `m` times translation(-origin).
AcGeMatrix3d withBasePoint(const AcGeMatrix3d& m, const AcDbBlockTableRecord* record) {
  return m * AcGeMatrix3d::translation(AcGePoint3d::kOrigin - record->origin());
}

}  // namespace

// --- block references -----------------------------------------------------------------------

int UtilsRxSrv::getBlockRefTransformTr(AcTransaction* tr, AcDbBlockReference* reference, AcGeMatrix3d& m) {
  if (!tr || !reference) return 0;
  m = reference->blockTransform();
  if (!isValidCoordSystem(m)) return 0;
  AcDbObject* object = nullptr;
  if (tr->getObject(object, reference->blockTableRecord(), AcDb::kForRead, false) != Acad::eOk) return 0;
  auto* record = AcDbBlockTableRecord::cast(object);
  if (!record) return 0;
  m = withBasePoint(m, record);
  return 1;
}

int UtilsRxSrv::getBlockRefTransform(AcDbBlockReference* reference, AcGeMatrix3d& m) {
  if (!reference) return 0;
  m = reference->blockTransform();
  if (!isValidCoordSystem(m)) return 0;
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, reference->blockTableRecord(), AcDb::kForRead) != Acad::eOk) return 0;
  m = withBasePoint(m, record);
  record->close();
  return 1;
}

int UtilsRxSrv::getBlockRefTransformById(AcDbObjectId referenceId, AcGeMatrix3d& m) {
  AcDbBlockReference* reference = nullptr;
  if (acdbOpenObject(reference, referenceId, AcDb::kForRead) != Acad::eOk) return 0;
  const int result = getBlockRefTransform(reference, m);
  reference->close();
  return result;
}

// --- coordinate systems ---------------------------------------------------------------------

int UtilsRxSrv::isValidCoordSystem(const AcGeMatrix3d& m) {
  const Frame f = frameOf(m);
  return f.x.length() == 0.0 || f.y.length() == 0.0 || f.z.length() == 0.0 ? 0 : 1;
}

AcGeMatrix3d UtilsRxSrv::alignCoordSystems(const AcGeMatrix3d& from, const AcGeMatrix3d& to) {
  const Frame a = frameOf(from), b = frameOf(to);
  AcGeMatrix3d m;
  m.setToAlignCoordSys(a.origin, a.x, a.y, a.z, b.origin, b.x, b.y, b.z);
  return m;
}

AcGeMatrix3d UtilsRxSrv::transformCoordSystem(const AcGeMatrix3d& m, const AcGeMatrix3d& transform) {
  Frame f = frameOf(m);
  f.origin = transform * f.origin;
  f.x = transform * f.x;
  f.y = transform * f.y;
  f.z = transform * f.z;
  return matrixOf(f);
}

AcGeMatrix3d UtilsRxSrv::normalizeCoordSystem(const AcGeMatrix3d& m) {
  Frame f = frameOf(m);
  f.x.normalize();
  f.y.normalize();
  f.z.normalize();
  return matrixOf(f);
}

AcGeMatrix3d UtilsRxSrv::mirrorCoordSystem(const AcGeMatrix3d& m, const AcGeScale3d& scale) {
  Frame f = frameOf(m);
  if (scale.sx < 0) f.x = -f.x;
  if (scale.sy < 0) f.y = -f.y;
  if (scale.sz < 0) f.z = -f.z;
  return matrixOf(f);
}

// --- viewports ------------------------------------------------------------------------------

// Paper point p to world: t + E(v + s(p - c)), turned by minus the twist about the view axis
// through the target. E: z the view direction, x = Z x z (the world axes looking straight down,
// X and Z reversed looking straight up), y = z x x. The twist has the sign of the drawing
// file's viewport: a twisted view shows the model turned by minus the twist on the sheet.
AcGeMatrix3d UtilsRxSrv::getViewportMatrix(const AcDbViewport* viewport) {
  if (!viewport || viewport->height() == 0.0) return AcGeMatrix3d::kIdentity;
  const AcGeVector3d d = viewport->viewDirection();
  const AcGePoint3d v(viewport->viewCenter().x, viewport->viewCenter().y, 0.0);
  const AcGePoint3d t = viewport->viewTarget(), c = viewport->centerPoint();
  const double s = viewport->viewHeight() / viewport->height();
  AcGeVector3d z = d.normal();
  AcGeVector3d x = AcGeVector3d::kZAxis.crossProduct(d), y;
  if (x.length() == 0.0) {
    const bool down = z.z >= 0;
    x = down ? AcGeVector3d::kXAxis : -AcGeVector3d::kXAxis;
    y = AcGeVector3d::kYAxis;
    z = down ? AcGeVector3d::kZAxis : -AcGeVector3d::kZAxis;
  } else {
    x.normalize();
    y = z.crossProduct(x);
  }
  AcGeMatrix3d m = AcGeMatrix3d::translation(AcGePoint3d::kOrigin - c);
  m = m * AcGeMatrix3d::scaling(s, c);
  m = AcGeMatrix3d::translation(v - AcGePoint3d::kOrigin) * m;
  AcGeMatrix3d axes;
  axes.setCoordSystem(AcGePoint3d::kOrigin, x, y, z);
  m = axes * m;
  m = AcGeMatrix3d::translation(t - AcGePoint3d::kOrigin) * m;
  return AcGeMatrix3d::rotation(-viewport->twistAngle(), z, t) * m;
}

int UtilsRxSrv::modelToPaperPoint(const AcDbViewport* viewport, AcGePoint3d world, AcGePoint3d& paper, int test) {
  if (!viewport) return 0;
  AcGeMatrix3d toPaper;
  if (!getViewportMatrix(viewport).inverse(toPaper)) return 0;
  paper = toPaper * world;
  return test == 1 ? isPointInViewport(viewport, paper) : 1;
}

int UtilsRxSrv::isPointInViewport(const AcDbViewport* viewport, AcGePoint3d paper) {
  if (!viewport) return 0;
  const AcGePoint3d c = viewport->centerPoint();
  const double w = viewport->width() / 2, h = viewport->height() / 2;
  return c.x - w <= paper.x && paper.x <= c.x + w && c.y - h <= paper.y && paper.y <= c.y + h ? 1 : 0;
}

// The view centre in the coordinate system at the target whose z axis is the view direction and
// whose x axis is the direction's arbitrary axis turned by minus the twist (the sign of
// getViewportMatrix), then projected along the direction onto the world XY plane unless the
// view is edge-on to it.
AcGePoint3d UtilsRxSrv::getViewportViewCenter(const AcDbViewport* viewport) {
  if (!viewport) return AcGePoint3d::kOrigin;
  const AcGeVector3d d = viewport->viewDirection().normal();
  AcGeVector3d x = d.perpVector();
  x.transformBy(AcGeMatrix3d::rotation(-viewport->twistAngle(), d));
  const AcGeVector3d y = d.crossProduct(x);
  AcGeMatrix3d frame;
  frame.setCoordSystem(viewport->viewTarget(), x, y, d);
  AcGePoint3d p = frame * AcGePoint3d(viewport->viewCenter().x, viewport->viewCenter().y, 0.0);
  if (!d.isPerpendicularTo(AcGeVector3d::kZAxis)) p = p - d * (p.z / d.z);
  return p;
}

double UtilsRxSrv::getViewportScale(const AcDbViewport* viewport) {
  if (!viewport || viewport->viewHeight() == 0.0) return 0.0;
  return viewport->height() / viewport->viewHeight();
}

// --- text -----------------------------------------------------------------------------------

CString UtilsRxSrv::pointToString(AcGePoint3d point) {
  // Room for the longest: three coordinates of 309 digits, 20 decimals and a sign each.
  char text[1024];
  std::snprintf(text, sizeof text, "%.20f,%.20f,%.20f", point.x, point.y, point.z);
  return CString(text);
}
