// The bodies of the construction line commands from points, angles and segments, and the
// geometry they share with their tests.
#include "auxlines.h"

#include <cmath>
#include <iterator>
#include <memory>
#include <set>

#include "auxinput.h"
#include "cad/selection.h"
#include "common/curves.h"
#include "common/pickfirst.h"
#include "common/polylines.h"
#include "common/uisrv.h"
#include "common/utilssrv.h"

namespace {

// Runs the interactive commands that turn picked points, segments, distances and angles into
// construction lines. A typical body loops: the tqAuxPick helpers supply world input, the body
// works out a base point and a direction, tqAuxMakeXline makes the line, and tqAuxRoundMade gets
// the result of that round. The direction, bisector and list functions take no user input, so they
// can be tested alone. The automatic command has no loop: it gathers points from one selection and
// draws through them. The distance kept here is shared by the two parallel-at-distance commands,
// which offer it and then overwrite it.
double rememberedDistance = 1.0;

// The current UCS axes in world coordinates.
struct UcsAxes {
  // The defaults are the world axes, which stay in force when the utilities service is not
  // available.
  CTQPoint3d x = tqXAxis;
  CTQPoint3d y = tqYAxis;
};

UcsAxes ucsAxes() {
  UcsAxes axes;
  if (TQUtilsSrv* utils = tqUtilsSrv()) {
    axes.x = utils->getUcsXDir();
    axes.y = utils->getUcsYDir();
  }
  return axes;
}

// A line per picked point along each of the axes; the second axis only when the first line was
// made.
int pointsAlong(const CTQPoint3d* first, const CTQPoint3d* second) {
  int made = 0;
  CTQPoint3d p;
  while (tqAuxPickPoint(p)) {
    made = tqAuxMakeXline(p, *first);
    // A failed first line leaves made at 0 and skips the second, so a failure on either axis gives
    // the round a 0.
    if (made && second) made = tqAuxMakeXline(p, *second);
    tqAuxRoundMade(made);
  }
  return made;
}

// The distances of XLPARDIST and XL1PARDIST with the remembered one offered.
int askDistances(CArray<double, double>& values) {
  return tqAuxGetDistances(nullptr, tqAuxMessage(24), rememberedDistance, values, "GETDISTANCE");
}

// The angle of XLABSANG and XLRELANG.
int askAngle(double& angle) {
  TQUISrv* ui = tqUISrv();
  // Only the answer 1 counts as an angle. The callers stop on anything else before they ask for a
  // point.
  return ui && ui->getAngleNoBase(tqAuxMessage(7), &angle, "GETANGLE") == 1;
}

// The angle is in radians and the result lies in the world XY plane: pi/2 gives (0, 1, 0) up to
// rounding.
CTQPoint3d planeDirection(double angle) { return CTQPoint3d(std::cos(angle), std::sin(angle), 0.0).normal(); }

// Whether an accepted coordinate lies nearer than the tolerance; accepted ones are at least the
// tolerance apart, so only the neighbours of the value need a look.
bool near(const std::set<double>& accepted, double value, double tolerance) {
  // The first accepted value not below the new one, and the one before it, are the two neighbours.
  // With 0 and 1 accepted and a tolerance of 0.001, 0.9995 is near the 1 above it and 1.0004 is
  // near the 1 below it. A gap of exactly the tolerance is not near.
  auto above = accepted.lower_bound(value);
  if (above != accepted.end() && *above - value < tolerance) return true;
  return above != accepted.begin() && value - *std::prev(above) < tolerance;
}

// The segment of the polyline under the pick point (world, taken into the polyline's
// coordinates); false unless it is straight.
bool polylineSegmentEnds(CTQPolyline& polyline, const CTQPoint3d& pick, const CTQMatrix3d& nesting, CTQPoint3d& start,
                         CTQPoint3d& end) {
  CTQMatrix3d inverse;
  if (!nesting.invert(inverse)) return false;
  CTQTol tol;
  tol.setFromPickbox();
  CTQPoint3d at = pick;
  // The found segment is a separate object owned here, so its ends are copied out before it goes.
  // A segment that is not a line fails the cast.
  std::unique_ptr<CTQEntity> segment(polyline.findSegmentAt(at.transformBy(inverse), tol));
  CTQLine* line = segment ? CTQLine::cast(segment.get()) : nullptr;
  if (!line) return false;
  start = line->getStartPoint();
  end = line->getEndPoint();
  return true;
}

// XLPERMID's pick: the ends of a line or of a straight polyline segment (in the coordinates of
// the object) and the nesting matrix; false for anything else.
bool pickBisectedSegment(CTQPoint3d& start, CTQPoint3d& end, CTQMatrix3d& nesting) {
  TQUISrv* ui = tqUISrv();
  if (!ui) return false;
  CTQEntity* picked = nullptr;
  ads_point at = {0, 0, 0};
  resbuf* containers = nullptr;
  // With the identity as the starting value, a pick that leaves the matrix alone makes the
  // caller's transformation change nothing.
  nesting.setToIdentity();
  const int ok = ui->nentSelP(tqAuxMessage(10), &picked, at, &nesting, &containers);
  // The container list is released and the entity taken into ownership before the result is
  // tested, so that the failure return frees both.
  if (containers) acutRelRb(containers);
  std::unique_ptr<CTQEntity> entity(picked);
  if (!ok || !entity) return false;
  if (CTQLine* line = CTQLine::cast(entity.get())) {
    start = line->getStartPoint();
    end = line->getEndPoint();
    return true;
  }
  std::unique_ptr<CTQObject> owner;
  CTQPolyline* polyline = CTQPolyline::cast(entity.get());
  // The pick can give a vertex instead of its polyline, which is then opened through the owner's
  // name. The owner is held at function scope because the polyline pointer refers into it until
  // the return.
  if (!polyline && CTQVertex::cast(entity.get())) {
    owner.reset(CTQObject::createFromName(entity->getOwnerName()));
    polyline = owner ? CTQPolyline::cast(owner.get()) : nullptr;
  }
  return polyline && polylineSegmentEnds(*polyline, tqPoint3dFromAds(at), nesting, start, end);
}

// XLAUTOM's points of one selected object, appended in order.
void collectPoints(CTQObject& object, const UcsAxes& axes, std::vector<CTQPoint3d>& points) {
  if (CTQLine* line = CTQLine::cast(&object)) {
    points.push_back(line->getStartPoint());
    points.push_back(line->getEndPoint());
    return;
  }
  CTQArc* arc = CTQArc::cast(&object);
  // An arc is handled as a circle for its centre and radius; the arc pointer stays set to add the
  // ends and filter the quadrant points.
  CTQCircle* circle = arc ? arc : CTQCircle::cast(&object);
  if (circle) {
    // An arc gives its ends and only the quadrant points that lie on it.
    const CTQPoint3d centre = circle->getCenter();
    const double r = circle->getRadius();
    points.push_back(centre);
    if (arc) {
      points.push_back(arc->getStartPoint());
      points.push_back(arc->getEndPoint());
    }
    // The distance tolerance grows with the radius, about 1e-6 for a radius of 1000, and does not
    // fall below 1e-9 for tiny arcs. An arc that ends on a quadrant point can give that point
    // twice; tqAuxAxisLists drops the repeat.
    const CTQTol onArc(1e-9 * (1.0 + r), 1e-12);
    CTQPointArray pair;
    for (const CTQPoint3d* axis : {&axes.x, &axes.y})
      if (tqAuxPerpendicularPoints(*axis, centre, r, pair))
        for (int i = 0; i < pair.GetSize(); ++i)
          if (!arc || arc->isPointOn(pair[i], onArc)) points.push_back(pair[i]);
    return;
  }
  if (CTQPolyline* polyline = CTQPolyline::cast(&object)) {
    CTQPointArray vertices;
    polyline->getPoints(vertices);
    for (int i = 0; i < vertices.GetSize(); ++i) points.push_back(vertices[i]);
  }
}

// The objects the user selects (no prompt, no filter), in selection order.
std::vector<std::unique_ptr<CTQObject>> selectObjects() {
  std::vector<std::unique_ptr<CTQObject>> objects;
  ads_name set;
  const int rc = tqSSGet(nullptr, set);
  if (TQUISrv* ui = tqUISrv()) ui->updateDisplay();
  // Without a successful selection there is no set to read or free.
  if (rc != RTNORM) return objects;
  long length = 0;
  acedSSLength(set, &length);
  for (long i = 0; i < length; ++i) {
    ads_name name;
    if (acedSSName(set, i, name) != RTNORM) continue;
    if (CTQObject* object = CTQObject::createFromName(CTQEname(name))) objects.emplace_back(object);
  }
  acedSSFree(set);
  return objects;
}

}  // namespace

double tqAuxRememberedDistance() { return rememberedDistance; }
void tqAuxSetRememberedDistance(double distance) { rememberedDistance = distance; }

CTQPoint3d tqAuxAbsoluteDirection(double angle, const CTQPoint3d& ucsXAxis) {
  // The smaller of the two angles is the slope without its sign, and the signs of x and y supply
  // that. A UCS X axis at 150 degrees gives 30, and x * y < 0 makes it -30, so an angle of 45
  // degrees ends at 15.
  double theta = std::min(tqAuxAngleBetween(tqXAxis, ucsXAxis), tqAuxAngleBetween(tqXAxis, ucsXAxis.negated()));
  if (ucsXAxis.x * ucsXAxis.y < 0) theta = -theta;
  return planeDirection(angle + theta);
}

CTQPoint3d tqAuxRelativeDirection(double angle, const CTQPoint3d& start, const CTQPoint3d& end) {
  const double a1 = tqAuxAngleBetween(end - start, tqXAxis), a2 = tqAuxAngleBetween(start - end, tqXAxis);
  const CTQPoint3d w = start - end;
  // The two angles add up to pi, and the product tells a rising segment from a falling one,
  // whichever end comes first. From (0, 0) to (-1, 1) they are 135 and 45 degrees, w is (1, -1),
  // and the larger, 135, is taken.
  const double theta = w.x * w.y >= 0 ? std::min(a1, a2) : std::max(a1, a2);
  return planeDirection(theta + angle);
}

bool tqAuxBisector(const CTQPoint3d& s1, const CTQPoint3d& e1, const CTQPoint3d& k1, const CTQPoint3d& s2,
                   const CTQPoint3d& e2, const CTQPoint3d& k2, CTQPoint3d& base, CTQPoint3d& direction) {
  CTQPoint3d u1 = (e1 - s1).normal(), u2 = (e2 - s2).normal();
  if (u1.isParallelTo(u2)) {
    base = s1.midPoint(s2);
    direction = u1;
    return true;
  }
  // The segments are extended to endless lines, so they need not touch each other.
  CTQXline first(s1, u1), second(s2, u2);
  CTQPointArray crossing;
  if (!first.intersectWith(&second, crossing) || crossing.GetSize() < 1) return false;
  const CTQPoint3d c = crossing[0];
  // Each leg turned toward its pick point; equal distances keep it.
  for (auto [u, k] : {std::pair<CTQPoint3d*, const CTQPoint3d*>{&u1, &k1}, {&u2, &k2}})
    if ((c + *u * 10.0).distanceTo(*k) > (c - *u * 10.0).distanceTo(*k)) u->negate();
  base = c;
  // Both legs have unit length, so their sum halves the angle between them: (1, 0) and (0, 1) give
  // (0.707, 0.707). With the second leg turned to (0, -1) by its pick, the result is (0.707,
  // -0.707).
  direction = (u1 + u2).normal();
  return true;
}

void tqAuxAxisLists(const std::vector<CTQPoint3d>& points, double tolerance, std::vector<CTQPoint3d>& xList,
                    std::vector<CTQPoint3d>& yList) {
  xList.clear();
  yList.clear();
  // Only accepted values are compared against, and the first point in input order wins. With x
  // values 0, 0.0005 and 0.001 and a tolerance of 0.001, the second is dropped and the third
  // accepted, as it is a full tolerance from 0.
  std::set<double> xs, ys;
  for (const CTQPoint3d& p : points) {
    if (!near(xs, p.x, tolerance)) {
      xs.insert(p.x);
      xList.push_back(p);
    }
    if (!near(ys, p.y, tolerance)) {
      ys.insert(p.y);
      yList.push_back(p);
    }
  }
}

int tqAuxHorizontal() {
  // The axes are read once, before the first point, and serve the whole command.
  const UcsAxes axes = ucsAxes();
  return pointsAlong(&axes.x, nullptr);
}

int tqAuxVertical() {
  const UcsAxes axes = ucsAxes();
  return pointsAlong(&axes.y, nullptr);
}

int tqAuxHorizontalVertical() {
  const UcsAxes axes = ucsAxes();
  return pointsAlong(&axes.x, &axes.y);
}

int tqAuxTwoPoints() {
  int made = 0;
  CTQPoint3d a, b;
  while (tqAuxPickPoint(a) && tqAuxPickPointFrom(a, b)) {
    made = tqAuxRoundMade(tqAuxLineThrough(a, b));
  }
  return made;
}

int tqAuxSuccessivePoints() {
  int made = 0;
  CTQPoint3d a, b;
  if (!tqAuxPickPoint(a)) return 0;
  while (tqAuxPickPointFrom(a, b)) {
    made = tqAuxRoundMade(tqAuxLineThrough(a, b));
    // The end becomes the next start even when no line was made. Picks A, B, C and D ask for the
    // lines AB, BC and CD.
    a = b;
  }
  return made;
}

int tqAuxThroughSegment() {
  int made = 0;
  CTQPoint3d s, e;
  while (tqAuxPickSegment(s, e)) {
    made = tqAuxRoundMade(tqAuxLineThrough(s, e));
  }
  return made;
}

int tqAuxParallelThroughPoint() {
  int made = 0;
  CTQPoint3d s, e, p;
  while (tqAuxPickSegment(s, e) && tqAuxPickPoint(p)) {
    made = tqAuxRoundMade(tqAuxMakeXline(p, e - s));
  }
  return made;
}

int tqAuxPerpendicularThroughPoint() {
  int made = 0;
  CTQPoint3d s, e, p;
  while (tqAuxPickSegment(s, e) && tqAuxPickPoint(p)) made = tqAuxRoundMade(tqAuxMakeXline(p, (e - s).arbitraryAxis().normal()));
  return made;
}

int tqAuxPerpendicularBisector() {
  int made = 0;
  bool madeAny = false;
  CTQPoint3d s, e;
  CTQMatrix3d nesting;
  while (pickBisectedSegment(s, e, nesting)) {
    // A segment without length has no perpendicular. It ends the command while nothing has been
    // made yet; after a first line it is passed over and another pick is asked for.
    if (s.distanceTo(e) <= tqDefaultTol.equalPoint()) {
      if (!madeAny) break;
      continue;
    }
    // The ends are taken to world coordinates before the middle and the perpendicular are worked
    // out, because a nesting with unequal scales does not keep right angles.
    CTQPoint3d p = s, q = e;
    p.transformBy(nesting);
    q.transformBy(nesting);
    made = tqAuxRoundMade(tqAuxMakeXline(p + (q - p) * 0.5, (q - p).normal().arbitraryAxis()));
    // Unlike in the other loops, a line that could not be made ends the command.
    if (!made) break;
    madeAny = true;
  }
  return made;
}

int tqAuxAngleBisector() {
  int made = 0;
  CTQPoint3d s1, e1, k1, s2, e2, k2, base, direction;
  // A pair without a crossing makes nothing, and the next pair is asked for.
  while (tqAuxPickSegmentAt(s1, e1, k1) && tqAuxPickSegmentAt(s2, e2, k2))
    if (tqAuxBisector(s1, e1, k1, s2, e2, k2, base, direction)) made = tqAuxRoundMade(tqAuxMakeXline(base, direction));
  return made;
}

int tqAuxParallelsBothSides() {
  int made = 0;
  CTQPoint3d s, e;
  CArray<double, double> distances;
  while (tqAuxPickSegment(s, e) && askDistances(distances)) {
    const CTQPoint3d u = (e - s).normal(), n = u.arbitraryAxis();
    for (int i = 0; i < distances.GetSize(); ++i) {
      const double m = distances[i];
      // Each distance overwrites the one before, so the last of the list is offered next time.
      rememberedDistance = m;
      made = tqAuxMakeXline(s + n * m, u);
      if (made) made = tqAuxMakeXline(s - n * m, u);
    }
    tqAuxRoundMade(made);
  }
  return made;
}

int tqAuxParallelsOneSide() {
  int made = 0;
  CTQPoint3d s, e;
  CArray<double, double> distances;
  while (tqAuxPickSegment(s, e) && askDistances(distances)) {
    TQUISrv* ui = tqUISrv();
    ads_point side = {0, 0, 0};
    if (!ui || ui->getPointNoBase(tqAuxMessage(6), side) != 1) break;
    const CTQPoint3d q = tqUcsToWcs(tqPoint3dFromAds(side));
    const CTQPoint3d u = (e - s).normal(), n = u.arbitraryAxis();
    for (int i = 0; i < distances.GetSize(); ++i) {
      const double m = distances[i];
      rememberedDistance = m;
      const CTQPoint3d a = s + n * m, b = s - n * m;
      // The nearer candidate lies on the side of q wherever q is along the segment. For s (0, 0),
      // u (1, 0), distance 2 and q (3, 5), the candidates (0, 2) and (0, -2) are about 4.2 and 7.6
      // away, so the first is taken.
      made = tqAuxMakeXline(b.distanceTo(q) > a.distanceTo(q) ? a : b, u);
    }
    tqAuxRoundMade(made);
  }
  return made;
}

int tqAuxAbsoluteAngle() {
  double angle = 0.0;
  if (!askAngle(angle)) return 0;
  const CTQPoint3d d = tqAuxAbsoluteDirection(angle, ucsAxes().x);
  int made = 0;
  CTQPoint3d p;
  while (tqAuxPickPoint(p)) made = tqAuxRoundMade(tqAuxMakeXline(p, d));
  return made;
}

int tqAuxRelativeAngle() {
  double angle = 0.0;
  if (!askAngle(angle)) return 0;
  int made = 0;
  CTQPoint3d s, e, p;
  // Refusing the point only returns to the segment pick; refusing the segment ends the command.
  // The angle is kept for all rounds, while the direction is worked out anew for each segment.
  while (tqAuxPickSegment(s, e))
    if (tqAuxPickPoint(p)) made = tqAuxRoundMade(tqAuxMakeXline(p, tqAuxRelativeDirection(angle, s, e)));
  return made;
}

int tqAuxAutomatic() {
  const UcsAxes axes = ucsAxes();
  std::vector<std::unique_ptr<CTQObject>> objects = selectObjects();
  if (objects.empty()) return 0;
  std::vector<CTQPoint3d> points;
  for (const auto& object : objects) collectPoints(*object, axes, points);
  // The lists compare x and y along the UCS axes, so the points go to UCS here and back to world
  // when the lines are made.
  for (CTQPoint3d& p : points) p = tqWcsToUcs(p);
  std::vector<CTQPoint3d> xList, yList;
  tqAuxAxisLists(points, 0.001, xList, yList);
  int made = 0;
  const CTQAuxConstructionLayerScope layer;
  // A point kept for its x gives a line along Y, and one kept for its y a line along X. The
  // corners (0, 0), (4, 0), (4, 3), (0, 3) give two of each.
  for (const CTQPoint3d& p : xList) made = tqAuxMakeXline(tqUcsToWcs(p), axes.y);
  for (const CTQPoint3d& p : yList) made = tqAuxMakeXline(tqUcsToWcs(p), axes.x);
  return made;
}
