// XLOUTLPTS: outline lines point by point on layer 0 under the end and intersection snaps;
// Enter replaces the last two lines by the arc through their three points.
#include <cmath>
#include <memory>

#include "auxinput.h"
#include "cad/commands.h"
#include "auxlayer.h"
#include "common/curves.h"
#include "common/layersrv.h"
#include "common/optbarsrv.h"
#include "common/uisrv.h"
#include "common/utilssrv.h"

namespace {

constexpr int kOutlineLayer = 0;
constexpr int kEndAndIntersection = 33;

// The last three points (world) and the last two lines drawn.
class OutlineHistory {
 public:
  void start(const CTQPoint3d& p) {
    count_ = 1;
    points_[2] = p;
    lines_[0].clear();
    lines_[1].clear();
  }
  void add(const CTQPoint3d& p, const CTQEname& line) {
    points_[0] = points_[1];
    points_[1] = points_[2];
    points_[2] = p;
    if (count_ < 3) ++count_;
    lines_[0] = lines_[1];
    lines_[1] = line;
  }
  const CTQPoint3d& newest() const { return points_[2]; }
  const CTQPoint3d& middle() const { return points_[1]; }
  // Three points, pairwise apart.
  bool holdsArc() const {
    const double tol = tqDefaultTol.equalPoint();
    return count_ == 3 && points_[0].distanceTo(points_[1]) > tol && points_[1].distanceTo(points_[2]) > tol &&
           points_[0].distanceTo(points_[2]) > tol;
  }
  // The arc replaces the two lines: they are erased and the history starts again at its end,
  // so a second Enter finds no arc to make.
  int makeArc() {
    CTQPoint3d centre;
    double radius = 0, from = 0, to = 0;
    if (!tqAuxArcThrough(points_[0], points_[1], points_[2], centre, radius, from, to)) return 0;
    TQUtilsSrv* utils = tqUtilsSrv();
    CTQArc arc;
    if (!arc.createFromCenter(centre, utils ? utils->getUcsZDir() : tqZAxis, radius, from, to)) return 0;
    for (CTQEname& line : lines_) {
      if (line.isNull()) continue;
      std::unique_ptr<CTQObject> object(CTQObject::createFromName(line));
      if (object) object->erase();
      line.clear();
    }
    start(points_[2]);
    return 1;
  }

 private:
  CTQPoint3d points_[3];   // oldest, middle, newest
  int count_ = 0;
  CTQEname lines_[2];      // the line before the last, the last line
};

}  // namespace

bool tqAuxArcThrough(const CTQPoint3d& oldest, const CTQPoint3d& middle, const CTQPoint3d& newest, CTQPoint3d& centre,
                     double& radius, double& startAngle, double& endAngle) {
  CTQXline first(middle + (newest - middle) * 0.5, (newest - middle).normal().arbitraryAxis());
  CTQXline second(oldest + (middle - oldest) * 0.5, (middle - oldest).normal().arbitraryAxis());
  CTQPointArray crossing;
  if (!first.intersectWith(&second, crossing) || crossing.GetSize() < 1) return false;
  centre = crossing[0];
  radius = centre.distanceTo(oldest);
  auto angleOf = [&](const CTQPoint3d& p) { return std::atan2(p.y - centre.y, p.x - centre.x); };
  const double a = angleOf(oldest), b = angleOf(newest), m = angleOf(middle);
  startAngle = std::fmin(a, b);
  endAngle = std::fmax(a, b);
  if (m < startAngle || m > endAngle) std::swap(startAngle, endAngle);
  return true;
}

int tqAuxOutline() {
  CString prompt;
  prompt.Format("\n%s: ", tqAuxMessage(22));
  const bool toolbar = tqOptbarSrv() != nullptr;
  TQLayerSrv* layers = tqLayerSrv();
  TQUtilsSrv* utils = tqUtilsSrv();
  TQUISrv* ui = tqUISrv();
  if (!layers || !utils || !ui) return 0;
  if (!layers->setCurrentLayer(kOutlineLayer)) {
    layers->restoreCurrentLayer();
    return 0;
  }
  int osmode = 0;
  utils->getVarInt("osmode", &osmode);
  int made = 0;
  if (utils->setVarInt("osmode", kEndAndIntersection) == 1) {
    ads_point at = {0, 0, 0};
    if (ui->getPointNoBase(tqAuxMessage(1), at) == 1) {
      OutlineHistory history;
      history.start(tqUcsToWcs(tqPoint3dFromAds(at)));
      CTQLine line;
      bool afterArc = false;
      ads_point base;
      tqWcsToUcs(history.newest()).toAds(base);
      int rc = ui->getPointEx(base, tqAuxMessage(2), at, 0);
      if (toolbar)
        if (OptbarSrv* bar = tqOptbarSrv()) bar->showForCommand(tqAuxMessage(23), nullptr, 0);
      for (;;) {
        if (rc == RTNORM) {
          const CTQPoint3d p = tqUcsToWcs(tqPoint3dFromAds(at));
          made = line.createFromPoints(history.newest(), p);
          history.add(p, made ? line.getEntityName() : CTQEname());
          afterArc = false;
          acedKeepRound();  // each line, and each arc, is a round: an Escape keeps it
        } else if (rc == RTNONE && history.holdsArc()) {
          made = history.makeArc();
          afterArc = made != 0;
          acedKeepRound();
        } else if (rc == RTNONE && afterArc) {
          afterArc = false;   // asks for new points once; the next Enter ends
        } else {
          break;
        }
        tqWcsToUcs(history.newest()).toAds(base);
        rc = ui->getPointEx(base, prompt, at, 0);
      }
      if (toolbar)
        if (OptbarSrv* bar = tqOptbarSrv()) bar->hide();
    }
  }
  utils->setVarInt("osmode", osmode);
  layers->restoreCurrentLayer();
  return made;
}
