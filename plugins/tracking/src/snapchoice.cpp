// The choice of the snapped point among the candidates of one evaluation and the marker shapes
// of the snap kinds.
#include "snapchoice.h"

#include <cmath>

namespace {

// Decides which candidate of a snap evaluation wins and builds the marker for a snap kind.
// chooseSnap works through the kinds in a fixed order, with distances taken from the caller's
// metric. markerShape and polygonShape return segments as offsets around the origin, two points
// for each segment, so callers read the points in pairs and add the marker's position themselves.
// No state is kept between calls.
constexpr double kFullTurn = 6.283185307179586;

// The primary kinds in the order that breaks ties.
constexpr int kPrimary[] = {kSnapEnd, kSnapCen, kSnapQua, kSnapMid, kSnapInt, kSnapIns};
// Order matters only at equal distances, because chooseSnap replaces its best candidate only by a
// strictly nearer one.
constexpr int kPrimaryScreen[] = {kSnapEnd, kSnapCen, kSnapQua, kSnapInt, kSnapMid, kSnapIns};

// Polylines a-b-c... as segments a-b, b-c, ...
void path(MarkerPart& part, std::initializer_list<AcGePoint2d> corners) {
  // Inner corners are stored twice, as the end of one segment and the start of the next: five
  // corners give four segments and eight points. A single corner gives nothing.
  const AcGePoint2d* previous = nullptr;
  for (const AcGePoint2d& corner : corners) {
    if (previous) {
      part.points.push_back(*previous);
      part.points.push_back(corner);
    }
    previous = &corner;
  }
}

MarkerPart part(int colour, std::initializer_list<std::initializer_list<AcGePoint2d>> paths) {
  MarkerPart p;
  p.colour = colour;
  for (const auto& corners : paths) path(p, corners);
  return p;
}

}  // namespace

// With marker size 10, an endpoint and a midpoint both at 4 give the endpoint, and a tangent point
// at 3 is not even considered. Without a primary hit, best is still the marker size, so the
// perpendicular and tangent points must lie within it too. The nearest point has no such limit.
// out is written only when a kind is chosen.
int chooseSnap(const SnapCandidates& c, const AcGePoint3d& cursor, double markerSize, const SnapMetric& metric,
               AcGePoint3d& out) {
  double best = markerSize;
  int kind = kSnapNone;
  auto consider = [&](int k) {
    if (!c.found[k]) return;
    const double d = metric.distance(c.point[k], cursor);
    if (d < best) {
      best = d;
      kind = k;
      out = c.point[k];
    }
  };
  for (int k : metric.screen ? kPrimaryScreen : kPrimary) consider(k);
  if (kind != kSnapNone) return kind;
  consider(kSnapPer);
  consider(kSnapTan);
  if (c.found[kSnapNea]) {
    kind = kSnapNea;
    out = c.point[kSnapNea];
  }
  return kind;
}

MarkerPart polygonShape(double r, int colour, int n) {
  MarkerPart p;
  if (n < 1) return p;
  p.colour = colour;
  // Safe from division by zero because n is at least 1 here. For n = 4 the step is a quarter turn,
  // which gives a diamond; the last segment ends at a full turn and closes the shape.
  const double step = kFullTurn / n;
  for (int i = 0; i < n; ++i) {
    p.points.emplace_back(r * std::cos(i * step), r * std::sin(i * step));
    p.points.emplace_back(r * std::cos((i + 1) * step), r * std::sin((i + 1) * step));
  }
  return p;
}

std::vector<MarkerPart> markerShape(int kind, double s, int colour) {
  using P = AcGePoint2d;
  switch (kind) {
    case kSnapInt:
      return {part(colour, {{P(s, s), P(-s, -s)}, {P(s, -s), P(-s, s)}})};
    case kSnapEnd:
      return {part(colour, {{P(s, s), P(-s, s), P(-s, -s), P(s, -s), P(s, s)}})};
    case kSnapCen:
      return {polygonShape(s, colour, 8)};
    case kSnapQua:
      return {part(colour, {{P(s, 0), P(0, s), P(-s, 0), P(0, -s), P(s, 0)}})};
    case kSnapMid:
      return {part(colour, {{P(0, s), P(-s, -s), P(s, -s), P(0, s)}})};
    case kSnapNea:
      return {part(colour, {{P(s, s), P(-s, s)}, {P(-s, s), P(s, -s)}, {P(s, -s), P(-s, -s)}, {P(-s, -s), P(s, s)}})};
    case kSnapPer:
      return {part(colour, {{P(-s, s), P(-s, -s)}, {P(-s, -s), P(s, -s)}, {P(0, -s), P(0, 0)}, {P(-s, 0), P(0, 0)}})};
    case kSnapTan: {
      // c is about 1.414 s, so the line from (0, c) to (-c, 0) passes the origin at distance s and
      // touches the octagon at its corner at 135 degrees.
      const double c = s / std::sin(kFullTurn / 8);
      return {polygonShape(s, colour, 8), part(colour, {{P(0, c), P(-c, 0)}})};
    }
    case kSnapPar:
      return {part(colour, {{P(s, s), P(-0.3 * s, -s)}, {P(0.3 * s, s), P(-s, -s)}})};
    case kSnapCog:
      // The circle has the fixed colour 8 and only the cross takes the caller's colour, hence two
      // parts.
      return {polygonShape(s, 8, 36), part(colour, {{P(s, s), P(-s, -s)}, {P(-s, s), P(s, -s)}})};
    case kSnapAng:
      return {part(colour, {{P(s, s), P(-s, -s)}, {P(-s, -s), P(s, -s)}})};
    case kSnapIns:
      return {part(colour, {{P(0, 0), P(0, s), P(-s, s), P(-s, 0), P(0, 0)}}),
              part(colour, {{P(0, 0), P(0, -s), P(s, -s), P(s, 0), P(0, 0)}})};
    default:
      return {};
  }
}
