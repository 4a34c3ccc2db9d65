// The locator: the host's object snaps around the cursor, found at growing apertures, placed as
// callouts (a circle with the kind's marker, a leader to the snap point) that do not overlap, and
// the choice of the callout nearest to a click.
#include <algorithm>
#include <cmath>

#include "cad/input.h"
#include "common/utilssrv.h"
#include "messages.h"
#include "tracker.h"

namespace {

// Searches for object snaps around a centre, spreads one callout per hit and turns a click near a
// callout into the snap point behind it. locate drives the sequence: collectCandidates fills a
// vector with WCS points, layoutCallouts reorders that vector, stores each callout's DCS centre in
// it and returns the vectors to draw, and locate compares the click with those centres. The
// candidates therefore have to outlive the layout, while the drawn list belongs to locate, which
// releases it.
struct LocatorMode {
  int setting;
  const char* mode;
  const char* fallback;   // asked only when the mode finds nothing
  int kind;
};

// clang-format off
const LocatorMode kLocatorModes[] = {
    {kSetInt, "_int", nullptr, kSnapInt},
    {kSetEnd, "_end", "_node", kSnapEnd},
    {kSetCen, "_cen", nullptr, kSnapCen},
    {kSetMid, "_mid", nullptr, kSnapMid},
    {kSetQua, "_qua", nullptr, kSnapQua},
    {kSetTan, "_tan", nullptr, kSnapTan},
    {kSetPer, "_per", nullptr, kSnapPer},
    {kSetIns, "_ins", nullptr, kSnapIns},
};
// clang-format on

constexpr double kCalloutTurn = 0.06283185307179587;   // 2 pi / 100
// 102 steps of 3.6 degrees make 367.2 degrees, just over a full circle; after that the last place
// is taken even if it overlaps.
constexpr int kCalloutTurns = 102;

// Drops the depth, so that distances between DCS points are measured across the view only.
AcGePoint3d flat(const AcGePoint3d& p) { return AcGePoint3d(p.x, p.y, 0.0); }

}  // namespace

// Expects an empty vector, since the loop runs only while there is no candidate. Apertures 5, 13,
// 21, 29 and 37 are tried; the first with a hit ends the search, but only after every enabled mode
// was asked at that size.
int CPointaidTracker::collectCandidates(const AcGePoint3d& centreUcs, std::vector<Candidate>& candidates) {
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!utils) return 0;
  apertureStart_ = 5;
  apertureEnd_ = 40;
  apertureStep_ = 8;
  int saved = 0;
  const int haveSaved = utils->getVarInt("aperture", &saved);
  const ads_point at = {centreUcs.x, centreUcs.y, centreUcs.z};
  for (int a = apertureStart_; a <= apertureEnd_ && candidates.empty(); a += apertureStep_) {
    utils->setVarInt("aperture", a);
    for (const LocatorMode& m : kLocatorModes) {
      if (!settings_[m.setting]) continue;
      ads_point found = {0, 0, 0};
      int rc = acedOsnap(at, m.mode, found);
      if (rc != RTNORM && m.fallback) rc = acedOsnap(at, m.fallback, found);
      if (rc == RTNORM) candidates.push_back({toWcs(AcGePoint3d(found[0], found[1], found[2])), m.kind, {}});
    }
  }
  if (haveSaved) utils->setVarInt("aperture", saved);
  return candidates.empty() ? 0 : 1;
}

// Each callout avoids those placed before it, so the sort has to come first, and the caller gets
// the candidates back in angular order.
resbuf* CPointaidTracker::layoutCallouts(const AcGePoint3d& centreWcs, std::vector<Candidate>& candidates) {
  AcGeVector3d viewDir(display_[2][0], display_[2][1], display_[2][2]);
  viewDir = viewDir.isZeroLength() ? AcGeVector3d(0, 0, 1) : viewDir.normal();
  const AcGeVector3d reference = viewDir.perpVector();
  const AcGePoint3d r = flat(toDcs(centreWcs));
  AcGeMatrix3d back;
  metric_.toDcs.inverse(back);

  // By the angle of (centre - point) about the view direction, the farther first at equal angles.
  auto angleOf = [&](const Candidate& c) {
    const AcGeVector3d w = back * (r - flat(toDcs(c.point)));
    return w.isZeroLength() ? 0.0 : reference.angleTo(w, viewDir);
  };
  std::stable_sort(candidates.begin(), candidates.end(), [&](const Candidate& a, const Candidate& b) {
    const double angleA = angleOf(a), angleB = angleOf(b);
    if (angleA != angleB) return angleA < angleB;
    return r.distanceTo(flat(toDcs(a.point))) > r.distanceTo(flat(toDcs(b.point)));
  });

  const double s = markerSize_;
  std::vector<AcGePoint3d> placed;
  VectorList list;
  for (Candidate& candidate : candidates) {
    const AcGePoint3d e = flat(toDcs(candidate.point));
    AcGeVector3d d = e - r;
    // A point right at the centre gives no direction to move away in, and a zero vector cannot be
    // normalised, so the x axis is used.
    d = d.isZeroLength() ? AcGeVector3d(1, 0, 0) : d.normal();
    AcGePoint3d f = e + d * (6.0 * s);
    // Rings have radius 2 s, so two centres 4 s apart just touch. The same distance keeps the ring
    // clear of the snap points; the callout's own point lies 6 s away.
    auto isFree = [&](const AcGePoint3d& at) {
      for (const AcGePoint3d& other : placed)
        if (other.distanceTo(at) < 4.0 * s) return false;
      const AcGePoint3d atWcs = fromDcs(at);
      for (const Candidate& other : candidates)
        if (other.point.distanceTo(atWcs) < 4.0 * s) return false;
      return true;
    };
    for (int turn = 0; turn < kCalloutTurns && !isFree(f); ++turn) {
      AcGeVector3d arm = f - e;
      arm.rotateBy(kCalloutTurn, AcGeVector3d(0, 0, 1));
      f = flat(e + arm);
    }
    placed.push_back(f);
    candidate.callout = f;
    if (resbuf* marker = makeMarker(fromDcs(f), candidate.kind)) list.join(marker);
    AcGeVector3d v = f - e;
    const double l = v.length();
    v = v.normal();
    if (resbuf* dot = makePolygon(e, 0.5 * s, symbolColor_, 4)) list.join(dot);
    if (resbuf* ring = makePolygon(f, 2.0 * s, symbolColor_, 12)) list.join(ring);
    // The leader stops at the ring: 6 s between the centres less the radius 2 s leaves 4 s.
    list.segment(e, e + v * (l - 2.0 * s));
  }
  return list.empty() ? nullptr : list.take();
}

int CPointaidTracker::locate(const AcGePoint3d* centre, AcGePoint3d* result) {
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!centre || !utils) return 0;
  updateTolerances();
  std::vector<Candidate> candidates;
  if (!collectCandidates(*centre, candidates)) return 0;
  resbuf* list = layoutCallouts(toWcs(*centre), candidates);
  if (!list) return 0;
  acedGrVecs(list, display_);

  int osmode = 0;
  const int haveOsmode = utils->getVarInt("osmode", &osmode);
  // With running snaps on, the click would jump from the callout to nearby geometry. The value is
  // restored before rc is tested, so a cancelled prompt restores it too.
  if (haveOsmode) utils->setVarInt("osmode", 0);
  const std::string prompt = std::string("\n") + pointaidMessage(5) + ": ";
  ads_point picked = {0, 0, 0};
  const int rc = acedGetPoint(nullptr, prompt.c_str(), picked);
  if (haveOsmode) utils->setVarInt("osmode", osmode);

  // The same vectors are drawn again with their colours set to 0 to take the callouts off the
  // screen; entries of 256 or -256 keep their colour. This also precedes the test of rc, so a
  // cancel neither leaves callouts behind nor leaks the list.
  for (resbuf* rb = list; rb; rb = rb->rbnext)
    if (rb->restype == RTSHORT && std::abs(rb->resval.rint) != 256) rb->resval.rint = 0;
  acedGrVecs(list, display_);
  acutRelRb(list);
  if (rc != RTNORM) return 0;

  const AcGePoint3d pick = flat(toDcs(toWcs(AcGePoint3d(picked[0], picked[1], picked[2]))));
  double best = 1000000.0;
  int chosen = 0;
  for (const Candidate& candidate : candidates) {
    const double d = pick.distanceTo(candidate.callout);
    // The strict comparison keeps the earlier callout at equal distances. A click 1000000 or more
    // from every callout chooses nothing and leaves result untouched.
    if (d < best) {
      best = d;
      if (result) *result = toUcs(candidate.point);
      chosen = 1;
    }
  }
  return chosen;
}
