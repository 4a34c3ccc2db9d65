// DIMRUN and DIMRUNBOTH: running dimensions from one origin, made by the host's dimension
// commands with the run variable sets, the selected dimension turned into the run's first member
// and an optional zero dimension at the origin.
#include <cmath>
#include <memory>

#include "cad/adscodes.h"
#include "cad/commands.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "common/dimkinds.h"
#include "common/kernelsrv.h"
#include "common/uisrv.h"
#include "common/utilssrv.h"
#include "common/wrappers.h"
#include "creation.h"
#include "dimapp.h"
#include "dimmessages.h"
#include "eventhandler.h"
#include "runs.h"
#include "undogroup.h"

namespace {

// Draws series of dimensions that all measure from one origin. cmdDimrun reads the picked
// dimension into a Run in UCS coordinates, lets the first point decide which end is the origin,
// reworks that dimension and adds a member for each point; cmdDimrunboth adds a horizontal and a
// vertical member for each point. Members go through the host's dimension calls with a variable
// list from the run settings, while zero dimensions are built directly. Both commands hold the
// dimension watch off during their loop, so every way out of the loop must reach the call that
// switches it on.
constexpr int kMsgOrigin = 104, kMsgNextPoint = 105;

// The points compared here are already in the UCS, so angles turn about its own Z axis and not
// about its normal in world coordinates.
const CTQPoint3d kUcsZ(0, 0, 1);

void printMessage(int number) { acutPrintf("%s", tqDimMessage(number)); }

bool isKind(CTQDimension& dimension, const char* name) {
  return dimension.getClassName() == name || dimension.hasSubclass(name);
}

CTQPoint3d group(CTQDimension& dimension, int code) {
  const resbuf* item = dimension.find(code);
  // A missing group yields a default point, which the caller cannot tell from a stored one.
  return item ? tqPoint3dFromAds(item->resval.rpoint) : CTQPoint3d();
}

bool drawZero() {
  int on = 0;
  TQKernelSrv* kernel = tqKernelSrv();
  // Without the kernel service or a readable setting the zero dimension is off.
  return kernel && kernel->getProfileBool("Dimstyle", "_zlq_drawzero", &on) && on;
}

// Each member builds its own copy, so the settings are read afresh for every member.
struct RunArrows {
  CString origin;
  CString end;
  int simplified = 1;
  RunArrows() { tqReadRunArrowSettings(origin, end, simplified); }
};

int currentDimtad() {
  int value = 0;
  if (TQUtilsSrv* utils = tqUtilsSrv()) utils->getVarInt("DIMTAD", &value);
  return value;
}

// The run's own linear member from O to P, its dimension line through the line point.
void linearMember(const CTQPoint3d& origin, const CTQPoint3d& point, const CTQPoint3d& line, double direction) {
  const RunArrows arrows;
  // Both 2 and 4 make tqRunDimVarsLinear treat the first extension line as the origin's, which
  // fits the origin being passed as first point. The 1 passed below suppresses that line.
  const int justification = arrows.simplified ? 2 : 4;
  const int vertical = arrows.simplified ? currentDimtad() : 0;
  tqDimRotated(origin, point, line, direction,
               tqRunDimVarsLinear(arrows.origin, arrows.end, 1, justification, vertical));
}

void angularMember(const CTQPoint3d& vertex, const CTQPoint3d& origin, const CTQPoint3d& point,
                   const CTQPoint3d& arc) {
  const RunArrows arrows;
  int justification = arrows.simplified ? 2 : 3;
  const int vertical = arrows.simplified ? currentDimtad() : 0;
  const double a = (origin - vertex).angleTo(point - vertex, kUcsZ);
  const double b = (origin - vertex).angleTo(arc - vertex, kUcsZ);
  // True when the arc point lies within the turn from origin to point. With the origin at 0, the
  // point at 90 and the arc point at 45 degrees, 2 becomes 1 and 3 becomes 4, the values for which
  // tqRunDimVarsAngular gives the origin the first extension line.
  if (b < a) justification = justification == 2 ? 1 : 4;
  tqDimAngular(vertex, origin, point, arc, tqRunDimVarsAngular(arrows.origin, arrows.end, 1, justification, vertical));
}

// Only the zero value stays visible at the origin.
void makeZeroOnly(CTQDimension& dimension, bool zeroSuppression) {
  dimension.setDimse1(0);
  dimension.setDimse2(0);
  dimension.setDimsd1(0);
  dimension.setDimsd2(0);
  dimension.setFirstArrowBlock("_NONE");
  dimension.setSecondArrowBlock("_NONE");
  // DIMSOXD works only together with DIMTIX: the text is forced between the extension lines and no
  // dimension line is drawn outside them.
  dimension.setDimtix(1);
  dimension.setDimsoxd(1);
  // 12 is 4 plus 8, which drops leading and trailing zeros of decimals. Only DIMRUNBOTH asks for
  // it.
  if (zeroSuppression) dimension.setDimzin(12);
  dimension.update();
}

// One horizontal or vertical member of DIMRUNBOTH.
void pairMember(const CTQPoint3d& origin, const CTQPoint3d& point, const CTQPoint3d& line, const char* keyword,
                int suppress) {
  const RunArrows arrows;
  const int justification = arrows.simplified ? 2 : 4;
  const int vertical = arrows.simplified ? currentDimtad() : 0;
  tqDimLinear(origin, point, line, keyword,
              tqRunDimVarsLinear(arrows.origin, arrows.end, suppress, justification, vertical));
}

// classify fills the kind and the points; side and origin become valid only when cmdDimrun has the
// first picked point. The vertex counts only for angular runs, the direction only for linear ones.
struct Run {
  bool angular = false;
  CTQPoint3d ext1, ext2, line, vertex;   // UCS
  double direction = 0.0;                 // linear: relative to the UCS X axis
  // Side 2 puts the origin at ext1, side 1 at ext2.
  int side = 2;
  CTQPoint3d origin;
};

// The kind and points of the selected dimension; false when it cannot be continued.
bool classify(CTQDimension& dimension, Run& run) {
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!utils) return false;
  const CTQPoint3d z = utils->getUcsZDir();
  const double ucsAngle = CTQPoint3d(1, 0, 0).angleTo(utils->getUcsXDir(), z);
  if (isKind(dimension, tqRotatedDimensionClass()) || isKind(dimension, tqAlignedDimensionClass())) {
    const CTQPoint3d p13 = group(dimension, 13), p14 = group(dimension, 14);
    run.ext1 = tqWcsToUcs(p13);
    run.ext2 = tqWcsToUcs(p14);
    run.line = tqWcsToUcs(group(dimension, 10));
    if (isKind(dimension, tqRotatedDimensionClass())) {
      const resbuf* rotation = dimension.find(50);
      // Group 50 is a world angle, so the turn of the UCS is taken off: 90 degrees in a UCS turned
      // by 30 leaves 60.
      run.direction = (rotation ? rotation->resval.rreal : 0.0) - ucsAngle;
    } else {
      CTQPoint3d along = p14 - p13;
      // An aligned dimension takes its direction from its two points, and coincident points have
      // none.
      if (along.isZero(CTQTol())) return false;
      run.direction = CTQPoint3d(1, 0, 0).angleTo(along.normal(), z) - ucsAngle;
    }
    return true;
  }
  if (isKind(dimension, tq3PointAngularDimensionClass())) {
    run.angular = true;
    run.vertex = tqWcsToUcs(group(dimension, 15));
    run.ext1 = tqWcsToUcs(group(dimension, 13));
    run.ext2 = tqWcsToUcs(group(dimension, 14));
    run.line = tqWcsToUcs(group(dimension, 10));
    return true;
  }
  if (isKind(dimension, tq2LineAngularDimensionClass())) {
    const CTQPoint3d p13 = group(dimension, 13), p14 = group(dimension, 14);
    const CTQPoint3d p15 = group(dimension, 15), p10 = group(dimension, 10);
    const CTQPoint3d arc = group(dimension, 16);
    const CTQPoint3d a = p13 - p14, b = p15 - p10;
    const double cross = a.x * b.y - a.y * b.x;
    // Parallel lines have no vertex. The limit scales with both lengths, so the test depends on
    // the angle and not on the size of the drawing.
    if (std::fabs(cross) <= 1e-12 * a.length() * b.length() || a.isZero(CTQTol()) || b.isZero(CTQTol()))
      return false;
    const CTQPoint3d d = p15 - p13;
    // Finds where the two lines meet, as a multiple of a from p13. With p13 (4,0), p14 (2,0), p15
    // (0,3) and p10 (0,1), cross is 4 and t is -2, so the vertex is (0,0).
    const double t = (d.x * b.y - d.y * b.x) / cross;
    const CTQPoint3d vertex = p13 + a * t;
    const double r = vertex.distanceTo(arc);
    // Each line meets the arc's circle at two opposite points. The one nearer the arc point lies
    // on the side being measured; for vertex (0,0) and arc point (3,4), the X axis gives (5,0) and
    // not (-5,0).
    auto nearer = [&](const CTQPoint3d& direction) {
      const CTQPoint3d plus = vertex + direction.normal() * r, minus = vertex - direction.normal() * r;
      return plus.distanceTo(arc) < minus.distanceTo(arc) ? plus : minus;
    };
    run.angular = true;
    run.vertex = tqWcsToUcs(vertex);
    run.ext1 = tqWcsToUcs(nearer(a));
    run.ext2 = tqWcsToUcs(nearer(b));
    run.line = tqWcsToUcs(arc);
    return true;
  }
  return false;
}

// The selected dimension as the run's first member: the origin block at the origin's end, the
// end arrow at the other one, the text at the far end.
void rework(CTQDimension& dimension, const Run& run) {
  const RunArrows arrows;
  int side = run.side;
  auto arrowsFor = [&](bool originFirst) {
    if (originFirst) {
      dimension.setFirstArrowBlock(arrows.origin);
      // An end arrow named "-1" leaves the dimension's present arrow in place.
      if (arrows.end != "-1") dimension.setSecondArrowBlock(arrows.end);
    } else {
      if (arrows.end != "-1") dimension.setFirstArrowBlock(arrows.end);
      dimension.setSecondArrowBlock(arrows.origin);
    }
  };
  if (!run.angular) {
    arrowsFor(side == 2);
  } else {
    const CTQPoint3d e1 = run.ext1 - run.vertex;
    // The host orders the ends by the arc's turn, so side changes between 1 and 2 when the arc
    // point lies between ext1 and ext2.
    if (e1.angleTo(run.line - run.vertex, kUcsZ) < e1.angleTo(run.ext2 - run.vertex, kUcsZ)) side = 3 - side;
    arrowsFor(side == 1);
  }
  if (!arrows.simplified) {
    dimension.setFitMode(0);
    dimension.setDimtad(0);
    // Moves 1 and 2 to the justifications 3 and 4 above the extension lines. For angular
    // dimensions the next line exchanges these, matching the values angularMember uses.
    side += 2;
    if (run.angular) side = side == 3 ? 4 : 3;
  }
  dimension.setDimjust(side);
  dimension.update();
}

// The host refuses a dimension between coincident points and would keep asking for them, so
// the zero dimension is made directly: from the origin to itself (UCS points), its dimension
// line through the line point, at the direction (radians from the UCS X axis).
bool zeroDimension(const CTQPoint3d& origin, const CTQPoint3d& line, double direction, bool zeroSuppression) {
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!utils) return false;
  // Reverses the subtraction made in classify: a direction of 60 degrees in a UCS turned by 30 is
  // stored as 90.
  const double ucsAngle = CTQPoint3d(1, 0, 0).angleTo(utils->getUcsXDir(), utils->getUcsZDir());
  CTQRotatedDimension zero;
  const CTQPoint3d o = tqUcsToWcs(origin);
  if (!zero.createList(o, o, tqUcsToWcs(line), direction + ucsAngle, "")) return false;
  zero.setLayerByNumber(5);
  // The entity must exist before makeZeroOnly changes and updates it.
  if (!zero.make()) return false;
  makeZeroOnly(zero, zeroSuppression);
  return true;
}

bool zeroDimension(const Run& run) {
  if (!run.angular) return zeroDimension(run.origin, run.line, run.direction, false);
  // On an arc the zero dimension stands where the origin's leg crosses it, at right angles to that
  // leg. Vertex (0,0), origin (2,0) and radius 5 give the line point (5,0) and a direction of 90
  // degrees.
  const CTQPoint3d towards = run.origin - run.vertex;
  const double radius = run.vertex.distanceTo(run.line);
  return zeroDimension(run.origin, run.vertex + towards.normal() * radius,
                       std::atan2(towards.y, towards.x) + M_PI / 2, false);
}

}  // namespace

void tqNoteLastEntity(long out[2]) {
  out[0] = out[1] = 0;
  ads_name last = {0, 0};
  if (acdbEntLast(last) == RTNORM) {
    out[0] = last[0];
    out[1] = last[1];
  }
}

CTQDimension* tqGetLastDimension() {
  ads_name last = {0, 0};
  if (acdbEntLast(last) != RTNORM) return nullptr;
  CTQObject* object = CTQObject::createFromName(CTQEname(last));
  CTQDimension* dimension = tqCastDimension(object);
  // On success the same wrapper goes to the caller, so it is deleted only when the cast fails.
  if (!dimension) delete object;
  return dimension;
}

CTQDimension* tqGetNewDimension(const long before[2]) {
  long now[2];
  tqNoteLastEntity(now);
  if (now[0] == before[0] && now[1] == before[1]) return nullptr;
  return tqGetLastDimension();
}

void cmdDimrun() {
  CTQDimension* picked = nullptr;
  if (!CTQDimApp::selectDimension(&picked, false) || !picked) {
    // The selection may have filled the pointer although it reported failure; deleting null does
    // nothing.
    delete picked;
    return;
  }
  std::unique_ptr<CTQDimension> selected(picked);
  Run run;
  if (!classify(*selected, run)) {
    printMessage(21);
    return;
  }
  TQUISrv* ui = tqUISrv();
  if (!ui) return;
  tqDimWatchOff();
  {
    // The inner block closes the undo group before the watch is switched on.
    CTQDimUndoGroup undo;
    bool first = true;
    ads_point at;
    while (ui->getPointNoBase(tqDimMessage(kMsgNextPoint), at) == 1) {
      const CTQPoint3d p = tqPoint3dFromAds(at);
      // Later points reuse the origin and side fixed by the first one and do not touch the
      // selected dimension, whose wrapper is gone by then.
      if (!first) {
        run.angular ? angularMember(run.vertex, run.origin, p, run.line)
                    : linearMember(run.origin, p, run.line, run.direction);
        acedKeepRound();  // each member is a round: an Escape at the next point keeps it
        continue;
      }
      first = false;
      double d1, d2;
      if (run.angular) {
        const double r = run.vertex.distanceTo(run.line);
        d1 = tqRunAngularDistance(p, run.vertex, run.ext1, r);
        d2 = tqRunAngularDistance(p, run.vertex, run.ext2, r);
      } else {
        d1 = tqRunLinearDistance(p, run.ext1, run.direction);
        d2 = tqRunLinearDistance(p, run.ext2, run.direction);
      }
      run.side = tqRunSide(d1, d2);
      // The end farther from the pick becomes the origin. With ends at 0 and 10 and a pick at 25,
      // the distances are 25 and 15, so side is 2 and the new member runs from 0 to 25.
      run.origin = run.side == 1 ? run.ext2 : run.ext1;
      run.angular ? angularMember(run.vertex, run.origin, p, run.line)
                  : linearMember(run.origin, p, run.line, run.direction);
      rework(*selected, run);
      selected.reset();
      if (drawZero() && !zeroDimension(run)) break;
      acedKeepRound();
    }
  }
  tqDimWatchOn();
}

void cmdDimrunboth() {
  TQUISrv* ui = tqUISrv();
  TQUtilsSrv* utils = tqUtilsSrv();
  TQKernelSrv* kernel = tqKernelSrv();
  ads_point at;
  if (!ui || !utils || ui->getPointNoBase(tqDimMessage(kMsgOrigin), at) != 1) return;
  const CTQPoint3d o = tqPoint3dFromAds(at);
  tqDimWatchOff();
  // The points are in the UCS, so the offsets are taken along its own axes.
  const CTQPoint3d x(1, 0, 0), y(0, 1, 0);
  double dimdli = 1.0;
  if (!utils->getVarReal("DIMDLI", &dimdli)) dimdli = 1.0;
  const double spacing = dimdli * (kernel ? kernel->getScale() : 1.0);
  {
    CTQDimUndoGroup undo;
    // 0 keeps the origin's extension lines for the first pair; later pairs suppress them, as they
    // would repeat the same lines.
    int later = 0;
    bool first = true;
    ads_point base;
    o.toAds(base);
    const bool zero = drawZero();
    while (ui->getPoint(base, tqDimMessage(kMsgNextPoint), at, 0) == 1) {
      const CTQPoint3d d = tqPoint3dFromAds(at);
      // Picking the origin again ends the command, since there is no distance to measure.
      if (d.isEqualWithin(o, CTQTol())) break;
      // The dimension lines lie on the side of the origin away from the point. For origin (0,0),
      // point (30,20) and spacing 8, they pass through x = -8 and y = -8.
      const CTQPoint3d verticalLine = o.x < d.x ? o - x * spacing : o + x * spacing;
      const CTQPoint3d horizontalLine = o.y < d.y ? o - y * spacing : o + y * spacing;
      // The point is projected onto the origin's level, so both extension lines start at the same
      // height.
      pairMember(o, CTQPoint3d(d.x, o.y, o.z), horizontalLine, "_hor", later);
      pairMember(o, CTQPoint3d(o.x, d.y, o.z), verticalLine, "_ver", later);
      later = 1;
      // The zero pair is made only once, after the first members, and a failure of either one ends
      // the loop.
      if (first && zero &&
          (!zeroDimension(o, horizontalLine, 0.0, true) || !zeroDimension(o, verticalLine, M_PI / 2, true)))
        break;
      first = false;
      acedKeepRound();
    }
  }
  tqDimWatchOn();
}
