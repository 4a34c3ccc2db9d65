// DIMCHAM, DIMCHAM1, DIMCHAM2 and DIMCHAM3: a chamfer line (also one nested in a block or a
// polyline) dimensioned on defined layer 5, each command in one undo step.
#include <strings.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "cad/adscodes.h"
#include "cad/input.h"
#include "cad/selection.h"
#include "chamfer.h"
#include "common/curves.h"
#include "common/dimkinds.h"
#include "common/matrix3d.h"
#include "common/pickfirst.h"
#include "common/polylines.h"
#include "common/kernelsrv.h"
#include "common/resbuflist.h"
#include "common/uisrv.h"
#include "common/utilssrv.h"
#include "creation.h"
#include "dimapp.h"
#include "dimmessages.h"
#include "eventhandler.h"
#include "smart.h"

namespace {

constexpr int kMsgLabelPosition = 107, kMsgNoLine = 113, kMsgLineOfDimension = 114, kMsgZeroLength = 115,
              kMsgNot45 = 116;
// The 45-degree test of the pick and the choice of label pattern share this limit, so a line that
// not45 accepts is one that labelPattern also writes as "C".
constexpr double kChamfer45Tolerance = 1e-6;   // radians
constexpr char kChamferLabel[] = "C<>";

// A chamfer line runs along neither UCS axis.
const char* alongAnAxis(const CTQPoint3d& a, const CTQPoint3d& b) {
  // Both axes are world vectors, like the end points, so they compare directly in a rotated UCS.
  // Without the service no line is refused here.
  TQUtilsSrv* utils = tqUtilsSrv();
  return utils && tqChamferAxisParallel(b - a, utils->getUcsXDir(), utils->getUcsYDir()) ? tqDimMessage(60) : nullptr;
}

// The "C" label stands for 45 degrees only (within the angles the host writes apart).
const char* not45(const CTQPoint3d& a, const CTQPoint3d& b) {
  // A line at 0 or 90 degrees would fail the 45-degree test as well; asking first about the axes
  // gives it the more exact message.
  if (const char* axis = alongAnAxis(a, b)) return axis;
  TQUtilsSrv* utils = tqUtilsSrv();
  // The service is used without a test because cmdDimcham returns before any pick when it is
  // absent.
  const double angle = tqChamferAngleToAxis(b - a, utils->getUcsXDir());
  return std::fabs(angle - M_PI / 4) > kChamfer45Tolerance ? tqDimMessage(kMsgNot45) : nullptr;
}

// The chamfer line; refused along a UCS axis and asked again. With a side point, A becomes the
// end nearer it.
bool pickChamferLine(CTQPoint3d& a, CTQPoint3d& b, CTQPoint3d& side, bool askSide) {
  TQUISrv* ui = tqUISrv();
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!ui || !utils || !tqPickWorldLine(tqDimMessage(59), a, b, alongAnAxis)) return false;
  const CTQPoint3d g = b - a;
  if (!askSide) return true;
  ads_point base, at;
  // The input function works in UCS coordinates, so the midpoint is converted on the way in and
  // the answer on the way out at the end.
  tqWcsToUcs(a + g * 0.5).toAds(base);
  if (ui->getPoint(base, tqDimMessage(61), at, 0) != 1) return false;
  side = tqUcsToWcs(tqPoint3dFromAds(at));
  // With A (0,0), B (5,5) and a side point (6,4) the distances are about 7.2 and 1.4, so the ends
  // are swapped. DIMCHAM1 relies on this, as it places its leg and its angle at A.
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

// The turn of the UCS X axis from world X, about the UCS Z axis. The commands add it to 0 or pi/2
// to get a leg's rotation, so legs follow a rotated UCS.
double ucsAngle() {
  TQUtilsSrv* utils = tqUtilsSrv();
  return CTQPoint3d(1, 0, 0).angleTo(utils->getUcsXDir(), utils->getUcsZDir());
}

// The settings every leg dimension gets; the horizontal direction and DIMLFAC when asked.
void legSettings(CTQDimension& dimension, double theta, bool linear) {
  const double s = drawingScale();
  // A scale of zero becomes 1 because the factor below is divided by it.
  const double scale = s == 0.0 ? 1.0 : s;
  if (linear) {
    // The host stores the horizontal direction as the negative of the UCS X angle, hence the sign.
    dimension.setHorizontalRotation(-theta);
    // Dimension factor 1 at drawing scale 2 gives DIMLFAC 0.5.
    dimension.setDimlfac(dimensionFactor() / scale);
  }
  dimension.setDimscale(scale);
}

// The style settings go onto the dimension after make() has succeeded, and update() comes last. A
// failure just returns, so the calling command still goes on to its second dimension.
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
  // The default is set again on failure because the call was given the variable's address.
  if (!utils || !utils->getVarReal("DIMDLI", &value)) value = 8.0;
  return value;
}

}  // namespace

namespace {

// Whether the entity is a dimension.
bool isDimension(const ads_name name) {
  CTQResbufList entity;
  entity.attach(acdbEntGet(name));
  const resbuf* type = entity.find(0);
  return type && type->resval.rstring && strcasecmp(type->resval.rstring, "DIMENSION") == 0;
}

// Whether the entity lies in a dimension's block ("*D...").
bool inDimensionBlock(const ads_name name) {
  CTQResbufList entity;
  entity.attach(acdbEntGet(name));
  // Group 330 names the owner, the block record for an entity inside a block, and group 2 there is
  // the block's name. An entity drawn straight in model space has the owner "*Model_Space", which
  // does not match.
  const resbuf* owner = entity.find(330);
  if (!owner) return false;
  CTQResbufList block;
  block.attach(acdbEntGet(owner->resval.rlname));
  const resbuf* blockName = block.find(2);
  return blockName && blockName->resval.rstring && strncasecmp(blockName->resval.rstring, "*D", 2) == 0;
}

// One nested pick without object snap: 1 with the picked segment's list (the caller owns it),
// 0 when the pick gives no line (another kind, or a part of a dimension; the reason said), -1 on
// Enter or Escape (a pick of empty space is said and asked again).
int pickLineSegment(const char* prompt, resbuf** segment, ads_name topLine) {
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!utils) return -1;
  int osmode = 0;
  // The return value tells whether the old mode was read; only then is there something to put
  // back. The mode is restored before the pick's status is tested, so a cancelled pick also gives
  // the user's snaps back.
  const int savedOsmode = utils->getVarInt("OSMODE", &osmode);
  utils->setVarInt("OSMODE", 0);
  ads_name name = {0, 0};
  ads_point pick = {0, 0, 0};
  ads_matrix matrix;
  resbuf* containers = nullptr;
  const int status = tqNEntSelPUntilFound(prompt, name, pick, matrix, &containers);
  if (savedOsmode) utils->setVarInt("OSMODE", osmode);
  if (status != RTNORM) return -1;
  // A picked dimension line or arrow is itself an ordinary entity, so three things are tested: the
  // entity, the block that owns it, and the innermost container. This must come before the
  // container list is released below.
  const bool ofDimension = isDimension(name) || inDimensionBlock(name) ||
                           (containers && isDimension(containers->resval.rlname));   // innermost first
  const int nested = containers ? 1 : 0;
  // Zeros mark a nested line; cmdDimcham then writes no link between line and label.
  topLine[0] = nested ? 0 : name[0];
  topLine[1] = nested ? 0 : name[1];
  acutRelRb(containers);
  if (ofDimension) {
    acutPrintf("%s", tqDimMessage(kMsgLineOfDimension));
    return 0;
  }
  std::unique_ptr<CTQObject> object(CTQObject::createFromName(CTQEname(name)));
  CTQEntity* entity = dynamic_cast<CTQEntity*>(object.get());
  CTQMatrix3d xform;
  std::memcpy(xform.entry, matrix, sizeof matrix);
  const CTQPoint3d at = tqUcsToWcs(tqPoint3dFromAds(pick));
  *segment = nullptr;
  // The kind of entity decides which helper extracts the segment. A heavy polyline is tried both
  // as the polyline and as one of its vertices. A kind that matches no branch leaves the segment
  // null and ends in the "no line" message.
  if (CTQLine::cast(entity))
    *segment = utils->getPickedLine(entity, at, xform, nested);
  else if (CTQPolyline::cast(entity))
    *segment = utils->getPickedPolylineSegment(entity, at, xform, nested);
  else if (CTQLWPolyline::cast(entity))
    *segment = utils->getPickedLwPolylineSegment(entity, at, xform, nested);
  else if (CTQVertex::cast(entity))
    *segment = utils->getPickedVertexSegment(entity, at, xform, nested);
  if (*segment) return 1;
  acutPrintf("%s", tqDimMessage(kMsgNoLine));
  return 0;
}

}  // namespace

bool tqPickWorldLine(const char* prompt, CTQPoint3d& a, CTQPoint3d& b, CTQLineRefusal refuse, long* topLine) {
  // Each refusal prints its reason and asks again; the loop ends only with an accepted line or
  // with -1 from the pick. After false, `a` and `b` may hold the ends of a line refused earlier.
  for (;;) {
    resbuf* segment = nullptr;
    ads_name line = {0, 0};
    const int picked = pickLineSegment(prompt, &segment, line);
    // Overwritten on every attempt, so the name of a refused line does not stay behind for a later
    // nested pick.
    if (topLine) topLine[0] = line[0], topLine[1] = line[1];
    if (picked < 0) return false;
    if (picked == 0) continue;
    CTQResbufList list;
    list.attach(segment);
    const resbuf* type = list.find(0);
    const resbuf* p10 = list.find(10);
    const resbuf* p11 = list.find(11);
    if (!type || !type->resval.rstring || strcasecmp(type->resval.rstring, "LINE") != 0 || !p10 || !p11) {
      acutPrintf("%s", tqDimMessage(kMsgNoLine));   // an arc segment of a polyline
      continue;
    }
    a = tqUcsToWcs(tqPoint3dFromAds(p10->resval.rpoint));
    b = tqUcsToWcs(tqPoint3dFromAds(p11->resval.rpoint));
    if (a.isEqualWithin(b, CTQTol())) {
      acutPrintf("%s", tqDimMessage(kMsgZeroLength));
      continue;
    }
    // The refusal is asked last, so it gets two distinct world points and its direction b - a is
    // not zero.
    const char* reason = refuse ? refuse(a, b) : nullptr;
    if (!reason) return true;
    acutPrintf("%s", reason);
  }
}

namespace {

constexpr char kLabelApp[] = "TQCHAMFER";

// The entity's handle text.
CString handleOf(const ads_name name) {
  CTQResbufList list;
  list.attach(acdbEntGet(name));
  const resbuf* handle = list.find(5);
  return handle && handle->resval.rstring ? CString(handle->resval.rstring) : CString();
}

// The handle the entity's label link names; empty without one.
CString linkedHandle(const ads_name name) {
  // Extended data comes back only for the applications named in this list; group 1005 in it holds
  // a handle.
  resbuf* apps = acutBuildList(RTSTR, kLabelApp, RTNONE);
  CTQResbufList list;
  list.attach(acdbEntGetX(name, apps));
  acutRelRb(apps);
  const resbuf* handle = list.find(1005);
  return handle && handle->resval.rstring ? CString(handle->resval.rstring) : CString();
}

// Writes the link to `other` into the entity's extended data.
void writeLink(const ads_name name, const CString& other) {
  resbuf* list = acdbEntGet(name);
  if (!list) return;
  resbuf* tail = list;
  while (tail->rbnext) tail = tail->rbnext;
  // The extended data must follow the ordinary groups, so it is hung on the tail, and the one
  // release below frees both parts. The application name has to be registered before this;
  // cmdDimcham does that. Extended data of other applications stays as it is, since it is not in
  // the list.
  tail->rbnext = acutBuildList(-3, 1001, kLabelApp, 1005, other.GetString(), RTNONE);
  acdbEntMod(list);
  acutRelRb(list);
}

// The label of the chamfer from A to B: "C" and the leg at 45 degrees, else the leg and the angle.
CString labelPattern(const CTQPoint3d& a, const CTQPoint3d& b) {
  // The pattern goes into DIMPOST, where "<>" stands for the measured leg. A line at 30 degrees to
  // the UCS X axis with DIMADEC 0 gets "<>x30%%d", one at 45 degrees gets "C<>".
  TQUtilsSrv* utils = tqUtilsSrv();
  const CTQPoint3d x = utils ? utils->getUcsXDir() : CTQPoint3d(1, 0, 0);
  const double angle = tqChamferAngleToAxis(b - a, x);
  if (std::fabs(angle - M_PI / 4) <= kChamfer45Tolerance) return CString(kChamferLabel);
  int precision = -1;
  if (!utils || !utils->getVarInt("DIMADEC", &precision)) precision = -1;
  return tqChamferAngleText(angle, precision);
}

}  // namespace

// Follows the link from the line to its label, checks that the label links back, then rebuilds the
// radial dimension around the line's new midpoint. Side and text distance are taken from the old
// geometry, which must be read before the points are overwritten.
int tqFollowChamferLine(const long* line) {
  const CString handle = linkedHandle(line);
  ads_name label = {0, 0};
  if (handle.IsEmpty() || acdbHandEnt(handle.GetString(), label) != RTNORM) return 0;
  if (linkedHandle(label) != handleOf(line)) return 0;   // a copy of the line: not the labelled one
  CTQResbufList geometry;
  geometry.attach(acdbEntGet(line));
  const resbuf* p10 = geometry.find(10);
  const resbuf* p11 = geometry.find(11);
  if (!p10 || !p11) return 0;
  // A LINE stores its ends in world coordinates, so there is no conversion here, unlike for the
  // segment in tqPickWorldLine.
  const CTQPoint3d a = tqPoint3dFromAds(p10->resval.rpoint), b = tqPoint3dFromAds(p11->resval.rpoint);
  // A line shrunk to a point gives no direction, so the label stays where it was; the answer is
  // still 1 because the line carries one.
  if (a.isEqualWithin(b, CTQTol())) return 1;
  std::unique_ptr<CTQObject> object(CTQObject::createFromName(CTQEname(label)));
  auto* radius = dynamic_cast<CTQRadialDimension*>(object.get());
  if (!radius || !radius->find(10)) return 0;
  // find() moves the list's current entry and getCurrent() reads it, so each pair must stay
  // together. Group 10 is the centre, group 15 the point on the arc.
  const CTQPoint3d oldCentre = tqPoint3dFromAds(radius->getCurrent()->resval.rpoint);
  if (!radius->find(15)) return 0;
  const CTQPoint3d oldPoint = tqPoint3dFromAds(radius->getCurrent()->resval.rpoint);
  // Only the distance is kept; the text is put back on the normal through the new midpoint.
  const double textDistance = radius->getTextPosition().distanceTo(oldPoint);
  const CTQPoint3d m = a.midPoint(b);
  const double c = tqChamferSize(tqWcsToUcs(a), tqWcsToUcs(b));
  const CTQPoint3d u = (b - a).normal();
  CTQPoint3d n = CTQPoint3d(-u.y, u.x, 0.0).normal();
  // The old direction from centre to arc point tells the label's side; the new normal is turned to
  // agree, so the label does not jump across the line.
  if (n.dotProduct(oldPoint - oldCentre) < 0.0) n = n.negated();
  // The centre lies one leg behind the midpoint, so the measured radius equals the leg's length.
  radius->setPoint(10, m - n * c);
  radius->setPoint(15, m);
  radius->setTextPosition(m + n * textDistance);
  // Set afresh each time, since a changed slope can switch the label between "C" and leg with
  // angle.
  radius->setDimpost(labelPattern(a, b));
  radius->setUpToDate(0);
  radius->update();
  return 1;
}

void cmdDimcham() {
  TQUISrv* ui = tqUISrv();
  if (!ui || !tqUtilsSrv()) return;
  CTQPoint3d a, b;
  ads_name line = {0, 0};
  if (!tqPickWorldLine(tqDimMessage(59), a, b, not45, line)) return;
  const CTQPoint3d m = a.midPoint(b);
  // The extents along the UCS axes, so that a rotated UCS labels the chamfer as drawn there.
  const double c = tqChamferSize(tqWcsToUcs(a), tqWcsToUcs(b));
  ads_point base, at;
  tqWcsToUcs(m).toAds(base);
  if (ui->getPoint(base, tqDimMessage(kMsgLabelPosition), at, 0) != 1) return;
  const CTQPoint3d label = tqUcsToWcs(tqPoint3dFromAds(at));
  const CTQPoint3d u = (b - a).normal();
  CTQPoint3d n = CTQPoint3d(-u.y, u.x, 0.0).normal();
  // The normal is turned toward the picked label position: the closer of the two points one leg
  // away on either side wins, and a tie keeps the first side.
  if (label.distanceTo(m - n * c) < label.distanceTo(m + n * c)) n = n.negated();
  const CTQPoint3d centre = m - n * c;
  // A pick off the normal is swung onto it at the same distance: 5 units from the midpoint gives
  // text 5 units straight out.
  const CTQPoint3d text = m + n * m.distanceTo(label);
  // No path returns before tqDimWatchOn, so the watch comes back on even when the label cannot be
  // created.
  tqDimWatchOff();
  {
    CTQRadialDimension radius;
    // The label is the measured leg behind "C", so that it reads in the style's format.
    if (radius.createList(centre, m, "")) {
      radius.setLayerByNumber(5);
      if (radius.make()) {
        radius.setDimpost(kChamferLabel);
        radius.setDimlfac(tqGetDimLfac());
        // These make a bare radial label: no centre mark (DIMCEN), no line forced between the
        // extension points (DIMTOFL), text turned with the dimension line inside and outside
        // (DIMTIH, DIMTOH), and text placed by the user (DIMUPT).
        radius.setDimcen(0);
        radius.setFitMode(0);
        radius.setDimtofl(0);
        radius.setDimtih(0);
        radius.setDimtoh(0);
        radius.setDimupt(1);
        radius.setDimscale(drawingScale());
        radius.setTextPosition(text);
        radius.update();
        // A line of its own (not of a block) and its label name each other, so that the label
        // follows the line's changes.
        ads_name label;
        radius.getEntityName().getAdsName(label);
        if (line[0] || line[1]) {
          acdbRegApp(kLabelApp);
          // Both directions are written because tqFollowChamferLine accepts a label only when it
          // names the line back.
          writeLink(label, handleOf(line));
          writeLink(line, handleOf(label));
        }
      }
    }
  }
  tqDimWatchOn();
}

void cmdDimcham3() {
  CTQPoint3d a, b, side;
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!utils || !pickChamferLine(a, b, side, false)) return;
  const CTQPoint3d x = utils->getUcsXDir(), y = utils->getUcsYDir();
  const double theta = ucsAngle();
  int precision = -1;
  if (!utils->getVarInt("DIMADEC", &precision)) precision = -1;
  bool alongX = true;
  // Each pass makes a new dimension, as the measured leg and the angle in its text change
  // together. A chamfer 3 wide and 4 high reads 3 by about 53.13 degrees along X, and 4 by about
  // 36.87 degrees along Y.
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
    // RTNONE from the drag asks for the other axis: this dimension is erased and made again turned
    // by 90 degrees. Any other status ends the command.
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
  const double theta = ucsAngle();
  // The side point's direction from the midpoint, counted from UCS X, picks one of four quarters
  // centred on the axes. `o` is the way the dimension line moves out and `e` the axis the leg is
  // measured along; at 100 degrees the line goes out along +Y and measures along X.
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
  // The leg is as long as half the chamfer and is turned to point away from B. With A (0,0), B
  // (3,3) and `e` along X it ends at about (-2.12, 0).
  CTQPoint3d leg = e.normal() * (g.length() / 2);
  if ((a + leg).distanceTo(b) < a.distanceTo(b)) leg = leg.negated();
  const CTQPoint3d i = a + leg;
  // Both lengths being equal, the direction from `i` to the midpoint bisects the angle between the
  // chamfer and the leg's extension beyond A. In that example it points at 22.5 degrees, so the
  // arc falls into the 45-degree sector and not the 135-degree one.
  const CTQPoint3d j = (m - i).normal() * (2.5 * d);
  CTQ2LineAngularDimension angle;
  if (angle.createList(a, b, i, a, a + j, "")) {
    angle.setLayerByNumber(5);
    if (angle.make()) {
      // An angle takes no length factor and no horizontal direction, only the scale.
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
  const double theta = ucsAngle();
  const CTQPoint3d t = p - m;
  // Removing the Y part of the side vector leaves its X direction, and removing the X part below
  // leaves its Y direction; each becomes the outward direction of one leg.
  const CTQPoint3d u = (t - y * t.dotProduct(y)).normal();
  const CTQPoint3d v = (t - x * t.dotProduct(x)).normal();
  // The dimension line starts from the end lying further out on the chosen side, so it clears the
  // chamfer. For (0,0)-(3,4), a side point (6,6) and a distance of 8, this one passes through
  // (3,12) and the next through (11,4).
  rotatedLeg(a, b, (g.dotProduct(y) * v.dotProduct(y) > 0 ? b : a) + v * d, theta, theta);
  rotatedLeg(a, b, (g.dotProduct(x) * u.dotProduct(x) > 0 ? b : a) + u * d, M_PI / 2 + theta, theta);
}
