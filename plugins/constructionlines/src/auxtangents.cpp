// The bodies of the construction line commands tangent to circles and the geometry they share
// with their tests.
#include "auxtangents.h"

#include <cmath>

#include "auxinput.h"
#include "common/curves.h"
#include "common/uisrv.h"

namespace {

// Makes construction lines that touch picked circles. The bodies pick a circle and then a segment,
// a point or a second circle, pass them to geometry functions that ask the user nothing, and give
// the resulting base and direction pairs to tqAuxMakeXline. The perpendicular and parallel
// commands share two loops and differ only in a flag that turns the segment's direction. Where the
// circle was picked matters too: it chooses between several possible tangents.
constexpr double kQuarterPi = 0.78539816339744830962;
constexpr double kHalfPi = 1.57079632679489661923;

double pointTol() { return tqDefaultTol.equalPoint(); }

// The direction of the family: across the segment or along it.
CTQPoint3d familyDirection(const CTQPoint3d& s, const CTQPoint3d& e, bool across) {
  const CTQPoint3d along = (e - s).normal();
  return across ? along.arbitraryAxis().normal() : along;
}

// A circle, then a segment; false when either is refused.
bool pickCircleAndSegment(CTQPoint3d& c, double& r, CTQPoint3d& k, CTQPoint3d& s, CTQPoint3d& e) {
  return tqAuxPickCircle(c, r, k) && tqAuxPickSegment(s, e);
}

// XLPERTAN and XLPARTAN: both tangents and the centre line, each only after the one before.
int allAlong(bool across) {
  int made = 0;
  CTQPoint3d c, k, s, e;
  double r = 0.0;
  while (pickCircleAndSegment(c, r, k, s, e)) {
    TQAuxLine lines[3];
    // A circle without contact points skips the rest of the round and asks for the next circle.
    if (!tqAuxTangentsAlong(familyDirection(s, e, across), c, r, lines)) continue;
    for (const TQAuxLine& line : lines)
      if (!(made = tqAuxMakeXline(line.base, line.direction))) break;
    tqAuxRoundMade(made);
  }
  return made;
}

// XL1PERTAN and XL1PARTAN: the line the pick point chooses.
int oneAlong(bool across) {
  int made = 0;
  CTQPoint3d c, k, s, e;
  double r = 0.0;
  while (pickCircleAndSegment(c, r, k, s, e)) {
    TQAuxLine line;
    if (tqAuxTangentAlongNearest(familyDirection(s, e, across), c, r, k, line))
      made = tqAuxRoundMade(tqAuxMakeXline(line.base, line.direction));
  }
  return made;
}

}  // namespace

bool tqAuxTangentsAlong(const CTQPoint3d& p, const CTQPoint3d& c, double r, TQAuxLine lines[3]) {
  CTQPointArray touch;
  if (!tqAuxPerpendicularPoints(p, c, r, touch)) return false;
  // For a circle of radius 2 about (0, 0) and p (1, 0), the lines are y = 2 and y = -2 in the
  // order of the contact points, then y = 0.
  lines[0] = {touch[0], p};
  lines[1] = {touch[1], p};
  lines[2] = {c, p};
  return true;
}

bool tqAuxTangentAlongNearest(const CTQPoint3d& p, const CTQPoint3d& c, double r, const CTQPoint3d& k,
                              TQAuxLine& line) {
  CTQPointArray touch;
  if (!tqAuxPerpendicularPoints(p, c, r, touch)) return false;
  const CTQPoint3d t = touch[1].distanceTo(k) > touch[0].distanceTo(k) ? touch[0] : touch[1];
  // The angle is measured at the centre. With contact points at 90 and 270 degrees, a pick at 60
  // is 30 away and gives the tangent, while a pick at 0 is 90 away and gives the centre line.
  line = {tqAuxAngleBetween(k - c, t - c) > kQuarterPi ? c : t, p};
  return true;
}

int tqAuxTangentsFromPoint(const CTQPoint3d& point, const CTQPoint3d& c, double r, TQAuxLine lines[2]) {
  CTQPointArray touch;
  if (point.distanceTo(c) > r) {
    if (!tqAuxTangentPoints(point, c, r, touch)) return 0;
    lines[0] = {point, (touch[0] - point).normal()};
    lines[1] = {point, (touch[1] - point).normal()};
    return 2;
  }
  // The centre itself points to no side of the circle, so no tangent can be chosen.
  if (point.distanceTo(c) <= pointTol()) return 0;
  // The tangent runs across the radius through the point, and its contact point is the one on the
  // point's side. For radius 2 about (0, 0) and the point (1, 0), that is the line x = 2.
  const CTQPoint3d g = (point - c).arbitraryAxis().normal();
  if (!tqAuxPerpendicularPoints(g, c, r, touch)) return 0;
  lines[0] = {touch[1].distanceTo(point) > touch[0].distanceTo(point) ? touch[0] : touch[1], g};
  return 1;
}

bool tqAuxCommonTangent(const CTQPoint3d& c1, double r1, const CTQPoint3d& k1, const CTQPoint3d& c2, double r2,
                        const CTQPoint3d& k2, TQAuxLine& line) {
  const double d = c1.distanceTo(c2);
  if (d <= pointTol()) return false;
  CTQPoint3d e = (c2 - c1).normal();
  if (k1.distanceTo(k2) <= pointTol()) return false;
  CTQXline picks(k1, k2 - k1), centres(c1, e);
  CTQPointArray crossing;
  if (!picks.intersectWith(&centres, crossing) || crossing.GetSize() < 1) return false;
  const CTQPoint3d i = crossing[0];
  // The crossing lies on the centre line, so both distances are below d only between the centres.
  // With d = 10, a crossing 4 from c1 passes with 4 and 6; one 12 from c1 fails.
  if (i.distanceTo(c1) < d && i.distanceTo(c2) < d) {
    // Inner tangent through the inner centre of similitude.
    if (!(r1 + r2 > 0)) return false;
    // This splits the centre distance in the ratio of the radii. With d = 10 and radii 2 and 3, h
    // is 4 from c1 and 6 from c2; 2/4 equals 3/6, so a line through h that touches one circle
    // touches the other.
    const CTQPoint3d h = c1 + e * (d * r1 / (r1 + r2));
    CTQPointArray touch;
    if (!tqAuxTangentPoints(h, c1, r1, touch)) return false;
    const CTQPoint3d t = touch[1].distanceTo(k1) > touch[0].distanceTo(k1) ? touch[0] : touch[1];
    line = {h, (t - h).normal()};
    return true;
  }
  // Outer tangent on the side of the first pick.
  const CTQPoint3d side = e.crossProduct(k1 - c1);
  if (side.length() <= pointTol()) return false;
  // The radius to the contact point makes this angle with the centre line. Radii 7 and 2 with d =
  // 10 give 0.5, or 60 degrees; equal radii give 90, a tangent parallel to the centre line. Beyond
  // 1, one circle lies inside the other and no outer tangent exists.
  const double cosine = (r1 - r2) / d;
  if (std::fabs(cosine) > 1.0) return false;
  e.rotateBy(std::acos(cosine), side);
  // The contact point is taken while e still points along the radius; the next quarter turn makes
  // e the tangent's direction.
  const CTQPoint3d t = c1 + e * r1;
  e.rotateBy(kHalfPi, side);
  line = {t, e};
  return true;
}

int tqAuxPerpendicularTangents() { return allAlong(true); }
int tqAuxParallelTangents() { return allAlong(false); }
int tqAuxOnePerpendicularTangent() { return oneAlong(true); }
int tqAuxOneParallelTangent() { return oneAlong(false); }

int tqAuxTangentsThroughPoint() {
  int made = 0;
  CTQPoint3d c, k;
  double r = 0.0;
  while (tqAuxPickCircle(c, r, k)) {
    TQUISrv* ui = tqUISrv();
    ads_point base, at = {0, 0, 0};
    // The point prompt works in UCS, so the centre is converted for it and the answer is converted
    // back.
    tqWcsToUcs(c).toAds(base);
    if (!ui || ui->getPoint(base, tqAuxMessage(1), at, 0) != 1) break;
    TQAuxLine lines[2];
    const int count = tqAuxTangentsFromPoint(tqUcsToWcs(tqPoint3dFromAds(at)), c, r, lines);
    for (int i = 0; i < count; ++i)
      if (!(made = tqAuxMakeXline(lines[i].base, lines[i].direction))) break;
    tqAuxRoundMade(made);
  }
  return made;
}

int tqAuxTangentToTwoCircles() {
  int made = 0;
  CTQPoint3d c1, k1, c2, k2;
  double r1 = 0.0, r2 = 0.0;
  while (tqAuxPickCircle(c1, r1, k1) && tqAuxPickCircle(c2, r2, k2)) {
    TQAuxLine line;
    if (tqAuxCommonTangent(c1, r1, k1, c2, r2, k2, line)) made = tqAuxRoundMade(tqAuxMakeXline(line.base, line.direction));
  }
  return made;
}
