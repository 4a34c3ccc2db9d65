// The tracking aid's commands: the transparent point commands that post a tracked point into the
// running command, the module's own line and circle commands, the locator's start and the
// switch kept in USERI4.
#include <memory>

#include "cad/curves.h"
#include "cad/input.h"
#include "cad/lisp.h"
#include "common/optbarsrv.h"
#include "common/utilssrv.h"
#include "messages.h"
#include "pointaidapp.h"
#include "tracker.h"

namespace {

// 1 while the locator waits for its choice.
int g_locatorActive = 0;

// The option toolbar with a section of the option menu file, when the toolbar module is there.
int showToolbar(const char* section) {
  OptbarSrv* toolbar = tqOptbarSrv();
  return toolbar && toolbar->showMenuForPrompt(nullptr, section, nullptr, nullptr, 0) ? 1 : 0;
}

void hideToolbar(int shown) {
  if (!shown) return;
  if (OptbarSrv* toolbar = tqOptbarSrv()) toolbar->hide();
}

AcGePoint3d ucsToWcs(const AcGePoint3d& p) {
  resbuf from = {}, to = {};
  from.restype = RTSHORT;
  from.resval.rint = 1;
  to.restype = RTSHORT;
  to.resval.rint = 0;
  ads_point in = {p.x, p.y, p.z}, out = {p.x, p.y, p.z};
  acedTrans(in, &from, &to, 0, out);
  return AcGePoint3d(out[0], out[1], out[2]);
}

// Hands the entity to the current space and closes it, whatever the append answered.
void appendAndClose(AcDbEntity* entity) {
  entity->setDatabaseDefaults();
  if (TQUtilsSrv* utils = tqUtilsSrv()) utils->appendEntity(entity, 0);
  if (entity->objectId().isNull()) delete entity;
  else entity->close();
}

void trackAndPost(int loopMode, const AcGePoint3d* base, const char* section) {
  CPointaidTracker tracker(1);
  const int shown = showToolbar(section);
  AcGePoint3d result;
  if (tracker.run(loopMode, base, &result, nullptr)) tqPostPoint(result);
  hideToolbar(shown);
}

}  // namespace

void tqPointaidP() {
  if (tqCommandWaitsForPoint()) trackAndPost(kLoopNoBase, nullptr, "POINTAID");
}

void tqPointaidL() {
  if (!tqCommandWaitsForPoint()) return;
  TQUtilsSrv* utils = tqUtilsSrv();
  ads_point last = {0, 0, 0};
  if (!utils || !utils->getVarPoint("lastpoint", last)) return;
  const AcGePoint3d base(last[0], last[1], last[2]);
  trackAndPost(kLoopBase, &base, "POINTAIDLINE");
}

void tqLoc() {
  if (g_locatorActive == 1 || !tqCommandWaitsForPoint()) return;
  int type = 0;
  resbuf event = {};
  if (acedGrRead(1, &type, &event) != RTNORM || (type != 5 && type != 12)) return;
  g_locatorActive = 1;
  {
    CPointaidTracker tracker(0);
    const AcGePoint3d centre(event.resval.rpoint[0], event.resval.rpoint[1], event.resval.rpoint[2]);
    AcGePoint3d chosen;
    if (tracker.locate(&centre, &chosen)) tqPostPoint(chosen);
  }
  g_locatorActive = 0;
}

void tqLocPointaid() {
  TQUtilsSrv* utils = tqUtilsSrv();
  int value = 0;
  if (utils && utils->getVarInt("useri4", &value)) {
    if (value & 2) {
      value &= ~2;
      acutPrintf("%s", pointaidMessage(24));
    } else {
      value |= 2;
      acutPrintf("%s", pointaidMessage(25));
    }
    utils->setVarInt("useri4", value);
  }
  acedRetVoid();
}

void CPointaidTracker::drawLines() {
  g_pointaidApostrophe = 0;
  int shown = showToolbar("POINTAID");
  AcGePoint3d start, next;
  if (run(kLoopNoBase, nullptr, &start, pointaidMessage(4))) {
    clearTracking();
    if (tqOptbarSrv()) shown = showToolbar("POINTAIDLINE");
    while (run(kLoopBase, &start, &next, pointaidMessage(3))) {
      appendAndClose(new AcDbLine(ucsToWcs(start), ucsToWcs(next)));
      start = next;
      clearTracking();
    }
  }
  hideToolbar(shown);
  acedRetVoid();
}

void CPointaidTracker::drawCircle() {
  g_pointaidApostrophe = 0;
  int shown = showToolbar("POINTAID");
  AcGePoint3d centre, point;
  if (run(kLoopNoBase, nullptr, &centre, pointaidMessage(1))) {
    clearTracking();
    if (tqOptbarSrv()) shown = showToolbar("POINTAIDCIRCLE");
    // A point on the centre gives no circle: refused as the host's CIRCLE does, and asked again.
    while (run(kLoopRadius, &centre, &point, pointaidMessage(2))) {
      const AcGePoint3d c = ucsToWcs(centre), p = ucsToWcs(point);
      const double radius = c.distanceTo(p);
      if (radius > 0.0) {
        appendAndClose(new AcDbCircle(c, ucsZAxis(), radius));
        break;
      }
      acutPrintf("%s", pointaidMessage(28));
    }
  }
  hideToolbar(shown);
  acedRetVoid();
}

void tqPointaidLine() {
  CPointaidTracker tracker(1);
  tracker.drawLines();
}

void tqPointaidCircle() {
  CPointaidTracker tracker(1);
  tracker.drawCircle();
}
