// DIMLEA, DIMLEAX, DIMVALLEA and the two routines behind the value leader: the leader's points
// and a leader whose landing carries a text placed by DIMTAD.
#include "leaders.h"

#include <cmath>
#include <cstring>

#include "cad/adscodes.h"
#include "cad/commands.h"
#include "cad/input.h"
#include "cad/selection.h"
#include "common/blockdef.h"
#include "common/curves.h"
#include "common/dimkinds.h"
#include "common/kernelsrv.h"
#include "common/layersrv.h"
#include "common/texts.h"
#include "common/uisrv.h"
#include "common/utilssrv.h"
#include "common/wrapperarrays.h"
#include "companions.h"
#include "dimapp.h"
#include "dimmessages.h"
#include "eventhandler.h"

namespace {

// Gives the fallback both without the service and after a failed read, whatever that read left in
// value.
double variable(TQUtilsSrv* utils, const char* name, double fallback) {
  double value = fallback;
  if (!utils || !utils->getVarReal(name, &value)) return fallback;
  return value;
}

int intVariable(TQUtilsSrv* utils, const char* name, int fallback) {
  int value = fallback;
  if (!utils || !utils->getVarInt(name, &value)) return fallback;
  return value;
}

}  // namespace

void cmdDimlea() {
  if (CTQDimApp* app = tqDimApp()) app->runDimCommand("_LEADER", nullptr);
}

void cmdDimleax() {
  CTQDimApp* app = tqDimApp();
  TQUISrv* ui = tqUISrv();
  CString name;
  // A cancelled input or an empty name ends the command before the watch or the drawing is
  // touched.
  if (!app || !ui || !ui->getString(tqDimMessage(100), &name) || name.IsEmpty()) return;
  {
    tqDimWatchOff();
    CTQBlockDef block;
    // DIMLDRBLK names this block below, so it must be defined before the leader command starts.
    block.openOrLoad(name, name);
  }
  tqDimWatchOn();
  app->runDimCommand("_LEADER", acutBuildList(RTSTR, "DIMLDRBLK", RTSTR, name.GetString(), RTNONE));
}

// Gives the points in world coordinates, at least two of them when it returns 1. A single point
// returns 0 but stays in the array.
int tqGetLeaderPoints(CTQPointArray& points) {
  points.RemoveAll();
  TQUISrv* ui = tqUISrv();
  TQKernelSrv* kernel = tqKernelSrv();
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!ui) return 0;
  // For the first point the snap modes come from the profile, with 512 (nearest) added. The -1 in
  // saved means osmode was not read and needs no restoring.
  int snap = 0, saved = -1;
  if (kernel && utils && kernel->getProfileInt("Dimstyle", "_zlq_dimosnap", &snap) &&
      utils->getVarInt("osmode", &saved))
    utils->setVarInt("osmode", snap | 512);
  ads_point last = {0, 0, 0};
  const int first = ui->getPointNoBase(tqDimMessage(9), last);
  // Put back before the result is tested, so that a cancelled first point does not leave the
  // user's snap modes changed.
  if (saved != -1) utils->setVarInt("osmode", saved);
  if (!first) return 0;
  points.Add(tqUcsToWcs(tqPoint3dFromAds(last)));
  ads_point next = {0, 0, 0};
  while (ui->getPoint(last, tqDimMessage(19), next, 0)) {
    points.Add(tqUcsToWcs(tqPoint3dFromAds(next)));
    // The base for the next prompt stays in UCS coordinates, as getPoint() takes it; only the
    // stored points are converted.
    std::memcpy(last, next, sizeof last);
  }
  return points.GetSize() > 1 ? 1 : 0;
}

// Places the end of the landing and the start of the text, which runs along UCS X on either side.
// With h 3.5, w 10, g 1 and DIMTAD 0, a leader to the right lands at 3.5 and the text starts at
// 4.5. To the left it lands at -3.5 and the text starts at -14.5, so that it ends at -4.5. It is
// lowered by h / 2 to centre it on the landing.
void tqLeaderLanding(const CTQPoint3d& before, const CTQPoint3d& last, const CTQPoint3d& lastWorld, CTQPoint3d x,
                     const CTQPoint3d& y, double h, double w, double g, int dimtad, CTQPoint3d& landing,
                     CTQPoint3d& textAt) {
  // Compared in UCS coordinates. A last segment straight up or down counts as going right.
  const bool left = last.x < before.x;
  if (left) x = x.negated();
  landing = lastWorld + x * (dimtad == 0 ? h : w);
  if (dimtad == 0) {
    textAt = left ? landing + x * (w + g) : lastWorld + x * (h + g);
    textAt -= y * (h / 2);
  } else {
    // With any other DIMTAD the landing is as long as the text, which sits g above it. To the left
    // the text starts at the landing's far end and runs back to the last point.
    textAt = left ? landing : lastWorld;
    textAt += y * g;
  }
}

// Returns 0 only when the points or the text are cancelled, before anything is created. An empty
// text still makes the leader, without a landing.
int tqMakeTextLeader(const CString& layer, const CString& arrowBlock, CTQSelectionSet& created) {
  CTQPointArray points;
  if (!tqGetLeaderPoints(points)) return 0;
  char answer[133] = {};
  // The 1 lets the text contain blanks, so only Enter ends it.
  if (acedGetString(1, tqDimMessage(18), answer, sizeof answer) != RTNORM) return 0;
  TQUtilsSrv* utils = tqUtilsSrv();
  TQKernelSrv* kernel = tqKernelSrv();
  TQLayerSrv* layers = tqLayerSrv();
  const double scale = kernel ? kernel->getScale() : 1.0;
  const double h = variable(utils, "DIMTXT", 3.5) * scale;
  const int dimtad = intVariable(utils, "DIMTAD", 0);
  const int dimclrt = intVariable(utils, "DIMCLRT", 256);
  const double g = std::fabs(variable(utils, "DIMGAP", 0.0)) * scale;
  CString style;
  if (!utils || !utils->getVarString("DIMTXSTY", &style)) style.Empty();
  // Without a given layer the new entities take the current one, switched here and restored at the
  // end. A return added in between would have to restore it too.
  if (layer.IsEmpty() && layers) layers->setCurrentLayer(5);

  if (*answer) {
    CTQText text;
    // Made at the origin first, because its width is needed to place it and is read after the
    // update.
    text.createList(tqOrigin, answer, style, h, 0.0);
    if (!layer.IsEmpty()) text.setLayer(layer);
    text.update();
    const double w = text.getWidth();
    const CTQPoint3d x = utils ? utils->getUcsXDir() : tqXAxis;
    const CTQPoint3d y = utils ? utils->getUcsYDir() : CTQPoint3d(0, 1, 0);
    const int n = points.GetSize();
    CTQPoint3d landing, at;
    // The array holds at least two points here, as tqGetLeaderPoints() returned 1, so n - 2 is
    // valid.
    tqLeaderLanding(tqWcsToUcs(points[n - 2]), tqWcsToUcs(points[n - 1]), points[n - 1], x, y, h, w, g, dimtad,
                    landing, at);
    points.Add(landing);
    created.Add(text.getEntityName());
    text.setColor(dimclrt);
    text.setPosition(at);
    // The direction of the UCS X axis in the world: (0,1) gives a quarter turn.
    text.setRotation(std::atan2(x.y, x.x));
    text.update();
  }

  CTQLeader leader;
  leader.createList(points, CTQEname());
  leader.setDimscale(scale);
  if (!arrowBlock.IsEmpty()) leader.setArrowBlock(arrowBlock);
  if (!layer.IsEmpty()) leader.setLayer(layer);
  if (leader.update()) created.Add(leader.getEntityName());
  if (layer.IsEmpty() && layers) layers->restoreCurrentLayer();
  return 1;
}

void cmdDimvallea() {
  CTQDimension* dimension = nullptr;
  if (!CTQDimApp::selectDimension(&dimension)) return;
  CTQSelectionSet created;
  {
    // The watch is off until the group is made, and the block has no early return that would skip
    // switching it on again.
    tqDimWatchOff();
    const double scale = dimension->getDimscale();
    CTQEllipse ellipse;
    bool made = false;
    CTQDimTextPlace text;
    if (tqDimTextPlace(*dimension, text)) {
      const double margin = dimension->getDimgap() * 0.125 * scale;
      // Half-axes w + margin along the text and h across it; the longer one is the major axis.
      const double along = text.width + margin, across = text.height;
      if (along > 0.0 && across > 0.0) {
        // An ellipse is stored as its major axis and a ratio of at most 1, so the axes swap for
        // tall text: 8 by 4 gives the direction and 0.5, 3 by 4 gives the up vector and 0.75.
        const bool wide = along >= across;
        ellipse.createList(text.position, text.normal, wide ? text.direction * along : text.up * across,
                           wide ? across / along : along / across, 0.0, CTQEllipse::kTwoPi);
        ellipse.setLayerByNumber(39);
        made = ellipse.update() != 0;
      }
    }
    // Nothing below reads the dimension; its scale and text place were taken above.
    delete dimension;
    if (made) {
      TQUtilsSrv* utils = tqUtilsSrv();
      double saved = 1.0;
      const bool haveScale = utils && utils->getVarReal("DIMSCALE", &saved);
      // The dimension's own scale holds while the leader is made, and the saved one returns
      // whether or not that succeeds.
      if (haveScale) utils->setVarReal("DIMSCALE", scale);
      CString layer;
      if (TQLayerSrv* layers = tqLayerSrv()) layers->getLayerName(39, &layer, 0);
      // The ellipse joins the set only with a finished leader. If the input is cancelled it is
      // erased, so no frame stays behind alone.
      if (tqMakeTextLeader(layer, "", created))
        created.Add(ellipse.getEntityName());
      else
        ellipse.erase();
      if (haveScale) utils->setVarReal("DIMSCALE", saved);
    }
    if (created.GetSize() > 0) {
      ads_name ss = {0, 0};
      if (created.addToSelectionSet(ss)) {
        // The "*" asks for an unnamed group, so no name can clash with an existing one. The
        // selection set is freed only after the command has used it.
        acedCommand(RTSTR, "_-group", RTSTR, "", RTSTR, "*", RTSTR, "", RTPICKS, ss, RTSTR, "", RTNONE);
        acedSSFree(ss);
      }
    }
  }
  tqDimWatchOn();
}
