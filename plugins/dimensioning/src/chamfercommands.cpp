// DIMCHAM, DIMCHAM1, DIMCHAM2 and DIMCHAM3: a chamfer line (also one nested in a block or a
// polyline) dimensioned on defined layer 5, each command in one undo step.
#include <strings.h>

#include <cmath>
#include <memory>

#include "cad/adscodes.h"
#include "cad/input.h"
#include "chamfer.h"
#include "common/dimkinds.h"
#include "common/kernelsrv.h"
#include "common/resbuflist.h"
#include "common/uisrv.h"
#include "common/utilssrv.h"
#include "creation.h"
#include "dimapp.h"
#include "dimmessages.h"
#include "eventhandler.h"
#include "smart.h"
#include "undogroup.h"

namespace {

constexpr int kMsgLabelPosition = 107;

// The chamfer line; refused along a UCS axis. With a side point, A becomes the end nearer it.
bool pickChamferLine(CTQPoint3d& a, CTQPoint3d& b, CTQPoint3d& side, bool askSide) {
  TQUISrv* ui = tqUISrv();
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!ui || !utils || !tqPickWorldLine(tqDimMessage(59), a, b)) return false;
  const CTQPoint3d g = b - a;
  if (tqChamferAxisParallel(g, utils->getUcsXDir(), utils->getUcsYDir())) {
    acutPrintf("%s", tqDimMessage(60));
    return false;
  }
  if (!askSide) return true;
  ads_point base, at;
  tqWcsToUcs(a + g * 0.5).toAds(base);
  if (ui->getPoint(base, tqDimMessage(61), at, 0) != 1) return false;
  side = tqUcsToWcs(tqPoint3dFromAds(at));
  if (side.distanceTo(b) < side.distanceTo(a)) std::swap(a, b);
  return true;
}

double drawingScale() {
  TQKernelSrv* kernel = tqKernelSrv();
  return kernel ? kernel->getScale() : 1.0;
}

double dimensionFactor() {
  TQKernelSrv* kernel = tqKernelSrv();
  return kernel ? kernel->getDimScale() : 1.0;
}

double ucsAngle() {
  TQUtilsSrv* utils = tqUtilsSrv();
  return CTQPoint3d(1, 0, 0).angleTo(utils->getUcsXDir(), utils->getUcsZDir());
}

// The settings every leg dimension gets; the horizontal direction and DIMLFAC when asked.
void legSettings(CTQDimension& dimension, double theta, bool linear) {
  const double s = drawingScale();
  const double scale = s == 0.0 ? 1.0 : s;
  if (linear) {
    dimension.setHorizontalRotation(-theta);
    dimension.setDimlfac(dimensionFactor() / scale);
  }
  dimension.setDimscale(scale);
}

void rotatedLeg(const CTQPoint3d& a, const CTQPoint3d& b, const CTQPoint3d& line, double rotation, double theta) {
  CTQRotatedDimension leg;
  if (!leg.createList(a, b, line, rotation, "")) return;
  leg.setLayerByNumber(5);
  if (!leg.make()) return;
  legSettings(leg, theta, true);
  leg.update();
}

double dimdli() {
  double value = 8.0;
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!utils || !utils->getVarReal("DIMDLI", &value)) value = 8.0;
  return value;
}

}  // namespace

bool tqPickWorldLine(const char* prompt, CTQPoint3d& a, CTQPoint3d& b) {
  TQUISrv* ui = tqUISrv();
  resbuf* segment = ui ? ui->nentSelPSegment(prompt) : nullptr;
  if (!segment) return false;
  CTQResbufList picked;
  picked.attach(segment);
  const resbuf* type = picked.find(0);
  const resbuf* p10 = picked.find(10);
  const resbuf* p11 = picked.find(11);
  if (!type || !type->resval.rstring || strcasecmp(type->resval.rstring, "LINE") != 0 || !p10 || !p11) return false;
  a = tqUcsToWcs(tqPoint3dFromAds(p10->resval.rpoint));
  b = tqUcsToWcs(tqPoint3dFromAds(p11->resval.rpoint));
  return true;
}

void cmdDimcham() {
  TQUISrv* ui = tqUISrv();
  if (!ui || !tqUtilsSrv()) return;
  CTQDimUndoGroup undo;
  CTQPoint3d a, b;
  if (!tqPickWorldLine(tqDimMessage(59), a, b)) return;
  const CTQPoint3d m = a.midPoint(b);
  if (m.isEqualWithin(b, CTQTol())) return;
  // The extents along the UCS axes, so that a rotated UCS labels the chamfer as drawn there.
  const double c = tqChamferSize(tqWcsToUcs(a), tqWcsToUcs(b));
  ads_point base, at;
  tqWcsToUcs(m).toAds(base);
  if (ui->getPoint(base, tqDimMessage(kMsgLabelPosition), at, 0) != 1) return;
  const CTQPoint3d label = tqUcsToWcs(tqPoint3dFromAds(at));
  const CTQPoint3d u = (b - a).normal();
  CTQPoint3d n = CTQPoint3d(-u.y, u.x, 0.0).normal();
  if (label.distanceTo(m - n * c) < label.distanceTo(m + n * c)) n = n.negated();
  const CTQPoint3d centre = m - n * c;
  const CTQPoint3d text = m + n * m.distanceTo(label);
  tqDimWatchOff();
  {
    CTQRadialDimension radius;
    if (radius.createList(centre, m, tqChamferLabel(c, tqGetDimLfac()))) {
      radius.setLayerByNumber(5);
      if (radius.make()) {
        radius.setDimcen(0);
        radius.setFitMode(0);
        radius.setDimtofl(0);
        radius.setDimtih(0);
        radius.setDimtoh(0);
        radius.setDimupt(1);
        radius.setDimscale(drawingScale());
        radius.setTextPosition(text);
        radius.update();
      }
    }
  }
  tqDimWatchOn();
}

void cmdDimcham3() {
  CTQPoint3d a, b, side;
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!utils || !pickChamferLine(a, b, side, false)) return;
  CTQDimUndoGroup undo;
  const CTQPoint3d x = utils->getUcsXDir(), y = utils->getUcsYDir();
  const double theta = ucsAngle();
  int precision = -1;
  if (!utils->getVarInt("DIMADEC", &precision)) precision = -1;
  bool alongX = true;
  for (;;) {
    const double angle = tqChamferAngleToAxis(b - a, alongX ? x : y);
    auto dimension = std::make_unique<CTQRotatedDimension>();
    if (!dimension->createList(a, b, a, (alongX ? 0.0 : M_PI / 2) + theta, tqChamferAngleText(angle, precision)))
      return;
    dimension->setLayerByNumber(5);
    if (!dimension->make()) return;
    legSettings(*dimension, theta, true);
    dimension->update();
    const int status = tqDragDimensionLine(tqDimMessage(62), *dimension, tqWcsToUcs(a), alongX ? 3 : 2);
    if (status != RTNONE) return;
    dimension->erase();
    alongX = !alongX;
  }
}

void cmdDimcham1() {
  CTQPoint3d a, b, p;
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!utils || !pickChamferLine(a, b, p, true)) return;
  const CTQPoint3d x = utils->getUcsXDir(), y = utils->getUcsYDir(), z = utils->getUcsZDir();
  const CTQPoint3d g = b - a, m = a + g * 0.5;
  const double d = dimdli() * drawingScale();
  CTQDimUndoGroup undo;
  const double theta = ucsAngle();
  const double q = x.angleTo(p - m, z);
  CTQPoint3d o, e;
  double rotation;
  if (q < M_PI / 4 || q >= 7 * M_PI / 4) {
    o = x, e = y, rotation = M_PI / 2;
  } else if (q < 3 * M_PI / 4) {
    o = y, e = x, rotation = 0.0;
  } else if (q < 5 * M_PI / 4) {
    o = x.negated(), e = y, rotation = M_PI / 2;
  } else {
    o = y.negated(), e = x, rotation = 0.0;
  }
  rotatedLeg(a, b, a + o * d, rotation + theta, theta);
  CTQPoint3d leg = e.normal() * (g.length() / 2);
  if ((a + leg).distanceTo(b) < a.distanceTo(b)) leg = leg.negated();
  const CTQPoint3d i = a + leg;
  const CTQPoint3d j = (m - i).normal() * (2.5 * d);
  CTQ2LineAngularDimension angle;
  if (angle.createList(a, b, i, a, a + j, "")) {
    angle.setLayerByNumber(5);
    if (angle.make()) {
      legSettings(angle, theta, false);
      angle.update();
    }
  }
}

void cmdDimcham2() {
  CTQPoint3d a, b, p;
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!utils || !pickChamferLine(a, b, p, true)) return;
  const CTQPoint3d x = utils->getUcsXDir(), y = utils->getUcsYDir();
  const CTQPoint3d g = b - a, m = a + g * 0.5;
  const double d = dimdli() * drawingScale();
  CTQDimUndoGroup undo;
  const double theta = ucsAngle();
  const CTQPoint3d t = p - m;
  const CTQPoint3d u = (t - y * t.dotProduct(y)).normal();
  const CTQPoint3d v = (t - x * t.dotProduct(x)).normal();
  rotatedLeg(a, b, (g.dotProduct(y) * v.dotProduct(y) > 0 ? b : a) + v * d, theta, theta);
  rotatedLeg(a, b, (g.dotProduct(x) * u.dotProduct(x) > 0 ? b : a) + u * d, M_PI / 2 + theta, theta);
}
