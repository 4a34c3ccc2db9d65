// The bodies of the construction circle commands and the geometry they share with their tests.
#include "auxcircles.h"

#include <memory>

#include "auxinput.h"
#include "cad/commands.h"
#include "cad/input.h"
#include "common/curves.h"
#include "common/layersrv.h"
#include "common/uisrv.h"
#include "common/utilssrv.h"
#include "common/wrapperarrays.h"

namespace {

// The current UCS X axis and Z axis in world coordinates.
CTQPoint3d ucsXAxis() {
  TQUtilsSrv* utils = tqUtilsSrv();
  return utils ? utils->getUcsXDir() : tqXAxis;
}

CTQPoint3d ucsZAxis() {
  TQUtilsSrv* utils = tqUtilsSrv();
  return utils ? utils->getUcsZDir() : tqZAxis;
}

// The line of centres at distance r from the segment (s, e) on the side nearer to `side`
// (the second on equal distances): a base point and the segment's direction.
void offsetLine(const CTQPoint3d& s, const CTQPoint3d& e, double r, const CTQPoint3d& side, CTQPoint3d& base,
                CTQPoint3d& direction) {
  direction = (s - e).normal();
  const CTQPoint3d w = direction.arbitraryAxis();
  const CTQPoint3d a = s + w * r, b = s - w * r;
  base = b.distanceTo(side) > a.distanceTo(side) ? a : b;
}

// How a dragged circle is made and dragged.
struct DragSpec {
  int prompt;          // the centre (or first point) prompt, first and next ones
  double scaleRef;     // the cursor distance that keeps the radius of 1
  int kind;            // 5 scale about the point, 6 rotate and scale about it
  int dragPrompt;
  int rubberBand;
  bool offsetAlongX;   // the provisional circle passes through the point instead of about it
};

// A provisional circle of radius 1 at each given point, scaled (and turned) by the drag; a drag
// that does not end with a point or value erases it again.
int dragged(const DragSpec& drag) {
  TQLayerSrv* layers = tqLayerSrv();
  if (!layers || !layers->setCurrentLayer(kTQAuxConstructionLayer)) return 0;
  int result = 0;
  ads_point at = {0, 0, 0};
  TQUISrv* ui = tqUISrv();
  bool asked = ui && ui->getPointNoBase(tqAuxMessage(drag.prompt), at) == 1;
  while (asked) {
    CTQPoint3d centre = tqUcsToWcs(tqPoint3dFromAds(at));
    if (drag.offsetAlongX) centre = centre + ucsXAxis();
    auto circle = std::make_unique<CTQCircle>();
    if (!circle->createFromCenter(centre, 1.0, ucsZAxis())) break;
    CTQSelectionSet names;
    names.Add(circle->getEntityName());
    ui = tqUISrv();
    if (!ui) break;
    ui->setDragScaleRef(drag.scaleRef);
    ui->setDragMode(2);
    ads_point dragged = {0, 0, 0};
    int keyword = 0;
    const int rc = ui->dragObjects(drag.kind, tqAuxMessage(drag.dragPrompt), nullptr, &names, at, dragged, &keyword,
                                   drag.rubberBand);
    result = rc == RTNORM ? 1 : 0;
    if (rc != RTNORM) {
      circle->erase();
      break;
    }
    circle.reset();
    acedKeepRound();
    ui = tqUISrv();
    asked = ui && ui->getPointNoBase(tqAuxMessage(drag.prompt), at) == 1;
  }
  if (TQLayerSrv* again = tqLayerSrv()) again->restoreCurrentLayer();
  if (TQUISrv* again = tqUISrv()) again->updateDisplay();
  return result;
}

// A distance asked without a base point with the option toolbar's section.
bool askDistance(int prompt, const char* section, double& value) {
  TQUISrv* ui = tqUISrv();
  return ui && ui->getDistNoBase(tqAuxMessage(prompt), &value, section) == 1;
}

// A UCS point of a world point, for the host.
void toUcs(const CTQPoint3d& p, ads_point out) { tqWcsToUcs(p).toAds(out); }

// The host's CIRCLE 3P through the points after the segments' tangent points, with the
// construction layer current; 1 when the host command ended normally.
template <typename Inputs, typename Send>
int hostCircle(Inputs inputs, Send send) {
  TQLayerSrv* layers = tqLayerSrv();
  if (!layers || !layers->setCurrentLayer(kTQAuxConstructionLayer)) return 0;
  const int result = inputs() && send() == RTNORM ? 1 : 0;
  if (TQLayerSrv* again = tqLayerSrv()) again->restoreCurrentLayer();
  return result;
}

}  // namespace

bool tqAuxCircleCentre(const CTQPoint3d& p1, const CTQPoint3d& p2, const CTQPoint3d& p3, CTQPoint3d& centre) {
  CTQXline first(p2 + (p3 - p2) * 0.5, (p3 - p2).normal().arbitraryAxis());
  CTQXline second(p1 + (p2 - p1) * 0.5, (p2 - p1).normal().arbitraryAxis());
  CTQPointArray crossing;
  if (!first.intersectWith(&second, crossing) || crossing.GetSize() < 1) return false;
  centre = crossing[0];
  return true;
}

bool tqAuxTwoTangentsCentre(const CTQPoint3d& s1, const CTQPoint3d& e1, const CTQPoint3d& k1, const CTQPoint3d& s2,
                            const CTQPoint3d& e2, const CTQPoint3d& k2, double r, CTQPoint3d& centre) {
  CTQPoint3d b1, d1, b2, d2;
  offsetLine(s1, e1, r, k2, b1, d1);
  offsetLine(s2, e2, r, k1, b2, d2);
  CTQXline first(b1, d1), second(b2, d2);
  CTQPointArray crossing;
  if (!first.intersectWith(&second, crossing) || crossing.GetSize() < 1) return false;
  centre = crossing[0];
  return true;
}

bool tqAuxTangentDiameterCentre(const CTQPoint3d& s, const CTQPoint3d& e, const CTQPoint3d& k, double d,
                                const CTQPoint3d& p, CTQPoint3d& centre) {
  CTQPoint3d base, direction;
  offsetLine(s, e, d / 2, p, base, direction);
  CTQXline centres(base, direction);
  CTQCircle around(p, d / 2, tqZAxis);
  CTQPointArray crossing;
  if (!centres.intersectWith(&around, crossing) || crossing.GetSize() < 1) return false;
  const int last = crossing.GetSize() - 1;
  centre = crossing[last].distanceTo(k) <= crossing[0].distanceTo(k) ? crossing[last] : crossing[0];
  return true;
}

int tqAuxCircleCentreDiameter() { return dragged({3, 2.0, 5, 20, 1, false}); }
int tqAuxCircleCentreRadius() { return dragged({3, 1.0, 5, 19, 1, false}); }
// The provisional circle lies along the UCS X axis from the point, the axis from which the drag
// measures its turn, so the two points are the ends of a diameter in any UCS.
int tqAuxCircleTwoPoints() { return dragged({1, 2.0, 6, 2, 0, true}); }

int tqAuxCircleThreePoints() {
  int made = 0;
  CTQPoint3d p1, p2, p3, centre;
  while (tqAuxPickPoint(p1) && tqAuxPickPoint(p2) && tqAuxPickPoint(p3))
    if (tqAuxCircleCentre(p1, p2, p3, centre)) made = tqAuxRoundMade(tqAuxMakeCircle(centre, centre.distanceTo(p1)));
  return made;
}

// OSMODE 128 snaps the rubber-band point to the foot of the perpendicular from the centre, the
// point where a circle about the centre touches the object.
int tqAuxCircleCentreTangent() {
  TQUtilsSrv* utils = tqUtilsSrv();
  TQUISrv* ui = tqUISrv();
  int osmode = 0;
  if (!utils || !ui || !utils->getVarInt("osmode", &osmode)) return 0;
  int made = 0;
  ads_point centre = {0, 0, 0};
  if (ui->getPointNoBase(tqAuxMessage(3), centre) != 1) return 0;
  for (;;) {
    if (utils->setVarInt("osmode", 128) == 1) {
      made = 0;
      ads_point touch = {0, 0, 0};
      if (ui->getPoint(centre, tqAuxMessage(18), touch, 0) == 1) {
        const CTQPoint3d c = tqUcsToWcs(tqPoint3dFromAds(centre));
        made = tqAuxRoundMade(tqAuxMakeCircle(c, c.distanceTo(tqUcsToWcs(tqPoint3dFromAds(touch)))));
      }
      utils->setVarInt("osmode", osmode);
      if (!made) break;
    }
    if (ui->getPointNoBase(tqAuxMessage(3), centre) != 1) break;
  }
  return made;
}

int tqAuxCircleTwoTangentsRadius() {
  int made = 0;
  CTQPoint3d s1, e1, k1, s2, e2, k2, centre;
  double r = 0.0;
  while (tqAuxPickSegmentAt(s1, e1, k1) && tqAuxPickSegmentAt(s2, e2, k2) && askDistance(8, "GETRADIUS", r))
    if (tqAuxTwoTangentsCentre(s1, e1, k1, s2, e2, k2, r, centre)) made = tqAuxRoundMade(tqAuxMakeCircle(centre, r));
  return made;
}

int tqAuxCircleTangentDiameterPoint() {
  int made = 0;
  CTQPoint3d s, e, k, p, centre;
  double d = 0.0;
  while (tqAuxPickSegmentAt(s, e, k) && askDistance(9, "GETDIAMETER", d) && tqAuxPickPoint(p)) {
    made = tqAuxTangentDiameterCentre(s, e, k, d, p, centre) ? tqAuxRoundMade(tqAuxMakeCircle(centre, d / 2)) : 0;
    if (!made) acutPrintf("\n Circle does not exist.");
  }
  return made;
}

int tqAuxConcentricCircles() {
  CTQPoint3d c, k;
  double r = 0.0;
  if (!tqAuxPickCircle(c, r, k)) return 0;
  const CTQPoint3d base = tqWcsToUcs(c);
  int made = 0;
  CArray<double, double> radii;
  while (tqAuxGetDistances(&base, tqAuxMessage(8), -1.0, radii, "GETRADIUS")) {
    for (int i = 0; i < radii.GetSize(); ++i)
      if (radii[i] > 0) made = tqAuxMakeCircle(c, radii[i]);
    tqAuxRoundMade(made);
  }
  return made;
}

int tqAuxCircleTwoTangentsPoint() {
  CTQPoint3d s1, e1, k1, s2, e2, k2, p;
  return hostCircle([&] { return tqAuxPickSegmentAt(s1, e1, k1) && tqAuxPickSegmentAt(s2, e2, k2) && tqAuxPickPoint(p); },
                    [&] {
                      ads_point m1, m2, at;
                      toUcs(s1 + (e1 - s1) * 0.5, m1);
                      toUcs(s2 + (e2 - s2) * 0.5, m2);
                      toUcs(p, at);
                      return acedCommand(RTSTR, "_circle", RTSTR, "_3p", RTSTR, "_TAN", RT3DPOINT, m1, RTSTR, "_TAN",
                                         RTPOINT, m2, RTSTR, "_none", RTPOINT, at, RTNONE);
                    });
}

int tqAuxCircleTangentTwoPoints() {
  CTQPoint3d s, e;
  ads_point p1 = {0, 0, 0}, p2 = {0, 0, 0};
  return hostCircle(
      [&] {
        TQUISrv* ui = tqUISrv();
        return tqAuxPickSegment(s, e) && ui && ui->getPointNoBase(tqAuxMessage(1), p1) == 1 &&
               ui->getPointNoBase(tqAuxMessage(2), p2) == 1;
      },
      [&] {
        ads_point m;
        toUcs(s + (e - s) * 0.5, m);
        return acedCommand(RTSTR, "_circle", RTSTR, "_3p", RTSTR, "_TAN", RT3DPOINT, m, RTSTR, "_none", RTPOINT, p1,
                           RTSTR, "_none", RTPOINT, p2, RTNONE);
      });
}
