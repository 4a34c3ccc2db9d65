// DIMSMART and its two drags: each proposal is made by the host's dimension command, dragged
// into place, and thrown away for the next variant when the user presses Enter.
#include <strings.h>

#include <memory>

#include "cad/adscodes.h"
#include "cad/resbuf.h"
#include "common/dimensions.h"
#include "common/kernelsrv.h"
#include "common/resbuflist.h"
#include "common/uisrv.h"
#include "common/utilssrv.h"
#include "common/wrapperarrays.h"
#include "creation.h"
#include "dimapp.h"
#include "dimmessages.h"
#include "eventhandler.h"
#include "runs.h"
#include "smart.h"

namespace {

// Asks for lines, circles and arcs in a loop and gives each one a dimension that the user drags
// into place. lineRoutine and roundRoutine share one pattern: note the last entity, let the host
// command make a proposal, fetch it, drag it, and have judge turn the answer into the next step.
// Picked points are in UCS coordinates and become world ones where the parallel test or the
// dimension needs them. OSMODE and the dimension watch are changed for the whole command and put
// back after the loop.
constexpr int kMsgSmartPick = 110;

enum Outcome { kEndCommand, kNextObject, kAgain };

// What a drag's answer means for the routine; on Enter the proposal goes when cycling.
Outcome judge(int status, CTQDimension& dimension, bool cycling) {
  if (status == RTNORM) return kNextObject;
  if (status == RTNONE) {
    // A fixed variant has no successor, so Enter accepts it where it stands.
    if (!cycling) return kNextObject;
    dimension.erase();
    return kAgain;
  }
  return kEndCommand;
}

double spacing() {
  double dimdli = 1.0;
  TQUtilsSrv* utils = tqUtilsSrv();
  // The result is DIMDLI times the kernel's scale, each counting as 1 when it cannot be had: 3.75
  // at a scale of 100 gives 375.
  if (!utils || !utils->getVarReal("DIMDLI", &dimdli)) dimdli = 1.0;
  TQKernelSrv* kernel = tqKernelSrv();
  return dimdli * (kernel ? kernel->getScale() : 1.0);
}

// The proposal the host command just made, or null when it made none.
std::unique_ptr<CTQDimension> madeSince(const long before[2]) {
  return std::unique_ptr<CTQDimension>(tqGetNewDimension(before));
}

// The perpendicular of a direction in the XY plane, turned left.
CTQPoint3d leftPerpendicular(const CTQPoint3d& d) { return CTQPoint3d(-d.y, d.x, 0.0).normal(); }

// Overrides the style for the proposal: <> stands for the measured text, so 40 shows with a
// diameter sign before it.
resbuf* diameterPrefix() { return acutBuildList(RTSTR, "DIMPOST", RTSTR, "%%c<>", RTNONE); }

Outcome lineRoutine(const CTQPoint3d& s, const CTQPoint3d& e) {
  // cmdDimsmart has checked both services before it comes here.
  TQUtilsSrv* utils = tqUtilsSrv();
  TQUISrv* ui = tqUISrv();
  const CTQPoint3d x = utils->getUcsXDir(), y = utils->getUcsYDir();
  // Both parallel tests in world coordinates, where the UCS axes are given.
  const CTQPoint3d w = (tqUcsToWcs(e) - tqUcsToWcs(s)).normal();
  const CTQPoint3d d = (e - s).normal();
  const TQSmartLineStart start = tqSmartLineStart(w, x, y);
  int state = start.state;
  const bool cycling = start.cycling;
  const char* prompt = tqDimMessage(17);
  const double space = spacing();
  const CTQPoint3d mid = s.midPoint(e);
  for (;;) {
    long before[2];
    // Has to come before the dimension command, since madeSince tells the new entity by this mark.
    tqNoteLastEntity(before);
    CTQPoint3d line;
    int mode;
    if (state == 0) {
      line = mid + leftPerpendicular(d) * space;
      tqDimAligned(s, e, line, nullptr);
      mode = 7;
    } else if (state == 1) {
      line = mid + CTQPoint3d(0, 1, 0) * space;
      tqDimLinear(s, e, line, "_hor", nullptr);
      mode = 3;
    } else {
      line = mid + CTQPoint3d(1, 0, 0) * space;
      tqDimLinear(s, e, line, "_ver", nullptr);
      mode = 2;
    }
    std::unique_ptr<CTQDimension> dimension = madeSince(before);
    // Without a new dimension there is nothing to drag, so the command ends instead of trying the
    // next variant.
    if (!dimension) return kEndCommand;
    // Mode 7 drags along this direction, so it is set before each aligned drag; the other two
    // modes follow the UCS axes.
    if (state == 0) ui->setDragRefDirection(leftPerpendicular(w));
    const Outcome outcome = judge(tqDragDimensionLine(prompt, *dimension, line, mode), *dimension, cycling);
    if (outcome != kAgain) return outcome;
    state = tqSmartNextLineState(state);
  }
}

Outcome roundRoutine(const CTQPoint3d& k, const CTQPoint3d& c, double r, bool arc, const CTQPoint3d& a,
                     const CTQPoint3d& b) {
  const CTQPoint3d x(1, 0, 0), y(0, 1, 0);
  const double space = spacing();
  int state = 0;
  for (;;) {
    long before[2];
    tqNoteLastEntity(before);
    // Circles and arcs share the loop but number their variants differently: state 1 is a radius
    // for a circle and a horizontal size for an arc.
    const bool radial = arc ? state == 0 : state < 2;
    const bool horizontal = arc ? state == 1 : state == 2;
    if (radial) {
      (!arc && state == 0) ? tqDimDiameter(k, c + x * r, nullptr) : tqDimRadius(k, c + x * r, nullptr);
    } else if (horizontal) {
      // An arc's line starts beyond its radius, a circle's near the centre: with r 50 and space 10
      // that is 60 and 10 from c.
      const CTQPoint3d line = c + y * ((arc ? r : 0.0) + space);
      arc ? tqDimLinear(a, b, line, "_hor", nullptr) : tqDimLinear(c + x * r, c - x * r, line, "_hor", diameterPrefix());
    } else {
      const CTQPoint3d line = c + x * ((arc ? r : 0.0) + space);
      arc ? tqDimLinear(b, a, line, "_ver", nullptr) : tqDimLinear(c + y * r, c - y * r, line, "_ver", diameterPrefix());
    }
    std::unique_ptr<CTQDimension> dimension = madeSince(before);
    if (!dimension) return kEndCommand;
    int status;
    if (radial) {
      // An accepted diameter keeps the place and angle it was dragged to.
      status = tqDragRotateDimension(*dimension, c);
    } else {
      const CTQPoint3d line = horizontal ? c + y * ((arc ? r : 0.0) + space) : c + x * ((arc ? r : 0.0) + space);
      status = tqDragDimensionLine(tqDimMessage(17), *dimension, line, horizontal ? 3 : 2);
      // Only a placed circle diameter gets the sign as its own prefix; an arc's horizontal and
      // vertical sizes are distances between its end points, not diameters.
      if (!arc && status == RTNORM) {
        dimension->setPrefix("%%c");
        dimension->update();
      }
    }
    const Outcome outcome = judge(status, *dimension, true);
    if (outcome != kAgain) return outcome;
    state = arc ? tqSmartNextArcState(state, a, b) : tqSmartNextCircleState(state);
  }
}

}  // namespace

int tqDragDimensionLine(const char* prompt, CTQDimension& dimension, const CTQPoint3d& base, int mode) {
  TQUISrv* ui = tqUISrv();
  if (!ui) return RTERROR;
  const resbuf* p13 = dimension.find(13);
  const resbuf* p14 = dimension.find(14);
  // Both points are copied before the drag and written back after it, so that only the dimension
  // line ends up moved.
  const CTQPoint3d first = p13 ? tqPoint3dFromAds(p13->resval.rpoint) : CTQPoint3d();
  const CTQPoint3d second = p14 ? tqPoint3dFromAds(p14->resval.rpoint) : CTQPoint3d();
  const double scale = dimension.getDimscale();
  dimension.setDimse1(0);
  dimension.setDimse2(0);
  dimension.update();
  CTQSelectionSet set;
  set.Add(dimension.getEntityName());
  ui->updateDisplay();
  ads_point from, to;
  base.toAds(from);
  base.toAds(to);
  const int status = ui->dragObjects(mode, prompt, nullptr, &set, from, to, nullptr, 0);
  if (status != RTNORM && status != RTNONE) {
    dimension.erase();
    return status;
  }
  dimension.setDimse1(1);
  dimension.setDimse2(1);
  if (p13) dimension.setPoint(13, first);
  if (p14) dimension.setPoint(14, second);
  // Enter does not set point 10, so a fixed line variant is kept at the place it was proposed.
  if (status == RTNORM) dimension.setPoint(10, tqUcsToWcs(tqPoint3dFromAds(to)));
  dimension.setDimscale(scale);
  dimension.update();
  ui->updateDisplay();
  return status;
}

int tqDragRotateDimension(CTQDimension& dimension, const CTQPoint3d& centre) {
  TQUISrv* ui = tqUISrv();
  if (!ui) return RTERROR;
  CTQSelectionSet set;
  set.Add(dimension.getEntityName());
  ads_point from, to;
  centre.toAds(from);
  centre.toAds(to);
  const int status = ui->dragObjects(1, tqDimMessage(17), nullptr, &set, from, to, nullptr, 0);
  if (status != RTNORM && status != RTNONE) {
    dimension.erase();
    return status;
  }
  ui->updateDisplay();
  return status;
}

void cmdDimsmart() {
  TQUISrv* ui = tqUISrv();
  TQUtilsSrv* utils = tqUtilsSrv();
  TQKernelSrv* kernel = tqKernelSrv();
  if (!ui || !utils) return;
  tqDimWatchOff();
  int osmode = 0, snap = 0;
  // True only when both values were read, so the restore at the end never writes an OSMODE that
  // was not saved first.
  const bool changeSnap = kernel && kernel->getProfileInt("Dimstyle", "_zlq_dimosnap", &snap) &&
                          utils->getVarInt("OSMODE", &osmode);
  if (changeSnap) utils->setVarInt("OSMODE", snap);
  for (;;) {
    resbuf* segment = ui->nentSelPSegment(tqDimMessage(kMsgSmartPick));
    if (!segment) break;
    CTQResbufList picked;
    picked.attach(segment);
    const resbuf* type = picked.find(0);
    if (!type || !type->resval.rstring) continue;
    // Each branch calls this before point or the radius lookup, since those use the result of find
    // without a null test.
    auto has = [&](std::initializer_list<int> codes) {
      for (int code : codes)
        if (!picked.find(code)) return false;
      return true;
    };
    auto point = [&](int code) { return tqPoint3dFromAds(picked.find(code)->resval.rpoint); };
    // Other entity types leave this as it is, and the loop asks for the next pick.
    Outcome outcome = kNextObject;
    const char* name = type->resval.rstring;
    if (strcasecmp(name, "LINE") == 0 && has({10, 11})) {
      outcome = lineRoutine(point(10), point(11));
    } else if (strcasecmp(name, "CIRCLE") == 0 && has({10, 18, 40})) {
      outcome = roundRoutine(point(18), point(10), picked.find(40)->resval.rreal, false, {}, {});
    } else if (strcasecmp(name, "ARC") == 0 && has({10, 18, 11, 12, 40})) {
      outcome = roundRoutine(point(18), point(10), picked.find(40)->resval.rreal, true, point(11), point(12));
    }
    if (outcome == kEndCommand) break;
  }
  // The loop is left only through break, so a cancelled drag also gets here.
  if (changeSnap) utils->setVarInt("OSMODE", osmode);
  tqDimWatchOn();
}
