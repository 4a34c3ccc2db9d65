// The cut of a detail view: every crossing with the boundary comes from the library's
// intersections; a piece between two crossings stays when its middle lies inside.
#include "detailclip.h"

#include <algorithm>
#include <cmath>

#include "common/curves.h"
#include "common/intersect.h"
#include "common/polylines.h"
#include "common/wrapperarrays.h"
#include "helpers.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kParamTol = 1e-9;
const CTQPoint3d kUp(0, 0, 1);

double angleOf(const CTQPoint3d& v) { return std::atan2(v.y, v.x); }

// The point seen from above: in the XY plane.
CTQPoint3d flat(const CTQPoint3d& p) { return CTQPoint3d(p.x, p.y, 0.0); }

double dot2(const CTQPoint3d& a, const CTQPoint3d& b) { return a.x * b.x + a.y * b.y; }

CTQPoint3d conicAt(const CTQPoint3d& c, const CTQPoint3d& u, const CTQPoint3d& v, double t) {
  return c + u * std::cos(t) + v * std::sin(t);
}

// Samples per turn when a projected curve is searched for its crossings with a boundary arc;
// each sign change is then halved down to the last bit.
constexpr int kCrossingSamples = 1440;

double normalAngle(double a) {
  a = std::fmod(a, kTwoPi);
  return a < 0 ? a + kTwoPi : a;
}

CTQPoint3d polar(const CTQPoint3d& c, double r, double a) { return {c.x + r * std::cos(a), c.y + r * std::sin(a), c.z}; }

// Sorted, without near duplicates, with both ends of [0, length].
std::vector<double> cuts(std::vector<double> params, double length) {
  params.push_back(0.0);
  params.push_back(length);
  std::sort(params.begin(), params.end());
  std::vector<double> out;
  for (double p : params) {
    p = std::clamp(p, 0.0, length);
    if (out.empty() || p - out.back() > kParamTol * std::max(1.0, length)) out.push_back(p);
  }
  if (out.size() == 1) out.push_back(length);
  return out;
}

// The ranges between cuts whose middle passes the test; touching ranges joined.
template <class Inside>
std::vector<std::pair<double, double>> keptRanges(const std::vector<double>& at, Inside inside) {
  std::vector<std::pair<double, double>> kept;
  for (size_t i = 0; i + 1 < at.size(); ++i) {
    if (!inside((at[i] + at[i + 1]) / 2)) continue;
    if (!kept.empty() && std::fabs(kept.back().second - at[i]) <= kParamTol) kept.back().second = at[i + 1];
    else kept.push_back({at[i], at[i + 1]});
  }
  return kept;
}

// Replaces the circle or arc of the sweep by arcs over the angle ranges, with its properties;
// keeps it when the one range is all of it. 1 when anything of it stays.
int replaceByArcs(CTQEntity& entity, const CTQPoint3d& c, const CTQPoint3d& normal, double r,
                  const std::vector<std::pair<double, double>>& pieces, double sweep) {
  if (pieces.size() == 1 && std::fabs((pieces[0].second - pieces[0].first) - sweep) <= 1e-9) return 1;
  for (const auto& [a0, a1] : pieces) {
    CTQArc piece;
    if (!piece.createFromCenter(c, normal, r, normalAngle(a0), normalAngle(a1))) continue;
    piece.setPropertiesFrom(entity);
    piece.update();
  }
  entity.erase();
  return pieces.empty() ? 0 : 1;
}

// Replaces the entity by lines over the parameter ranges of the segment from a to b, with its
// properties. 1 when anything of it stays.
int replaceByLines(CTQEntity& entity, const CTQPoint3d& a, const CTQPoint3d& b,
                   const std::vector<std::pair<double, double>>& pieces) {
  for (const auto& [t0, t1] : pieces) {
    CTQLine piece;
    if (!piece.createFromPoints(a + (b - a) * t0, a + (b - a) * t1)) continue;
    piece.setPropertiesFrom(entity);
    piece.update();
  }
  entity.erase();
  return pieces.empty() ? 0 : 1;
}

}  // namespace

void DetailBoundary::set(const std::vector<CTQPoint3d>& vertices, const std::vector<double>& bulges) {
  vertices_ = vertices;
  segments_.clear();
  dense_.clear();
  const size_t n = vertices.size();
  for (size_t i = 0; i < n; ++i) {
    Segment s;
    s.from = flat(vertices[i]);
    s.to = flat(vertices[(i + 1) % n]);
    s.bulge = i < bulges.size() ? bulges[i] : 0.0;
    if (s.from.distanceTo(s.to) == 0.0) continue;
    dense_.push_back(s.from);
    if (s.bulge != 0.0) {
      // The centre lies off the chord's middle by (1 - b^2) / (4 b) times the chord turned left.
      const CTQPoint3d d = s.to - s.from, mid = s.from.midPoint(s.to);
      const double k = (1.0 - s.bulge * s.bulge) / (4.0 * s.bulge);
      s.arcCentre = CTQPoint3d(mid.x - d.y * k, mid.y + d.x * k, mid.z);
      s.radius = s.arcCentre.distanceTo(s.from);
      const double a = angleOf(s.from - s.arcCentre), b = angleOf(s.to - s.arcCentre);
      s.startAngle = normalAngle(s.bulge > 0 ? a : b);
      s.endAngle = normalAngle(s.bulge > 0 ? b : a);
      const double sweep = 4.0 * std::atan(s.bulge);   // signed, in the direction of travel
      const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 180.0))));
      for (int k = 1; k < steps; ++k) dense_.push_back(polar(s.arcCentre, s.radius, a + sweep * k / steps));
    }
    segments_.push_back(s);
  }
}

int DetailBoundary::setFromPolyline(CTQPolyline& polyline) {
  CTQEntityArray vertices;
  if (!polyline.getVertices(vertices) || vertices.GetSize() < 2) return 0;
  std::vector<CTQPoint3d> points;
  std::vector<double> bulges;
  for (int i = 0; i < vertices.GetSize(); ++i) {
    auto* vertex = dynamic_cast<CTQVertex*>(vertices[i]);
    if (!vertex) continue;
    points.push_back(vertex->getPoint());
    bulges.push_back(vertex->getBulge());
  }
  if (points.size() < 2) return 0;
  set(points, bulges);
  return 1;
}

CTQPoint3d DetailBoundary::centre() const {
  if (vertices_.empty()) return {};
  CTQPoint3d lo = vertices_[0], hi = vertices_[0];
  for (const CTQPoint3d& p : vertices_) {
    lo.set(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
    hi.set(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
  }
  return lo.midPoint(hi);
}

bool DetailBoundary::contains(const CTQPoint3d& p) const {
  bool inside = false;
  const size_t n = dense_.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const CTQPoint3d& a = dense_[i];
    const CTQPoint3d& b = dense_[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

CTQPointArray DetailBoundary::enclosingPolygon(double factor) const {
  CTQPointArray out;
  const CTQPoint3d c = centre();
  auto add = [&](const CTQPoint3d& p) { out.Add(c + (p - c) * factor); };
  for (const Segment& s : segments_) {
    if (s.bulge == 0.0) {
      add(s.from);
      continue;
    }
    // Chords tangent to the arc from outside: points at r / cos(step / 2).
    const double sweep = 4.0 * std::atan(s.bulge);
    const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 18.0))));
    const double step = sweep / steps, reach = s.radius / std::cos(step / 2.0);
    const double a = angleOf(s.from - s.arcCentre);
    for (int k = 0; k <= steps; ++k) add(polar(s.arcCentre, reach, a + step * k));
  }
  return out;
}

std::vector<std::pair<double, double>> DetailBoundary::clipLine(const CTQPoint3d& a3, const CTQPoint3d& b3) const {
  // The parameters of the projection are those of the line itself.
  const CTQPoint3d a = flat(a3), b = flat(b3);
  const CTQPoint3d d = b - a;
  const double len2 = d.dotProduct(d);
  if (len2 == 0.0) return {};
  CTQLine line(a, b);
  std::vector<double> params;
  for (const Segment& s : segments_) {
    CTQPointArray points;
    if (s.bulge == 0.0) {
      CTQLine edge(s.from, s.to);
      tqIntersectLineLine(line, edge, points);
    } else {
      CTQArc edge(s.arcCentre, kUp, s.radius, s.startAngle, s.endAngle);
      tqIntersectLineArc(line, edge, points);
    }
    for (int i = 0; i < points.GetSize(); ++i) params.push_back((points[i] - a).dotProduct(d) / len2);
  }
  return keptRanges(cuts(params, 1.0), [&](double t) { return contains(a + d * t); });
}

std::vector<std::pair<double, double>> DetailBoundary::clipArc(const CTQPoint3d& centre3, double radius, double start,
                                                               double end, bool full) const {
  const CTQPoint3d centre = flat(centre3);
  const double sweep = full ? kTwoPi : (normalAngle(end - start) == 0.0 ? kTwoPi : normalAngle(end - start));
  CTQCircle circle(centre, radius, kUp);
  CTQArc arc(centre, kUp, radius, start, end);
  std::vector<double> params;
  for (const Segment& s : segments_) {
    CTQPointArray points;
    if (s.bulge == 0.0) {
      CTQLine edge(s.from, s.to);
      if (full) tqIntersectLineCircle(edge, circle, points);
      else tqIntersectLineArc(edge, arc, points);
    } else {
      CTQArc edge(s.arcCentre, kUp, s.radius, s.startAngle, s.endAngle);
      if (full) tqIntersectCircleArc(circle, edge, points);
      else tqIntersectArcArc(arc, edge, points);
    }
    for (int i = 0; i < points.GetSize(); ++i) {
      double u = normalAngle(angleOf(points[i] - centre) - start);
      if (u > sweep) u = u - sweep < kTwoPi - u ? sweep : 0.0;   // within the tolerance of an end
      params.push_back(u);
    }
  }
  std::vector<std::pair<double, double>> kept =
      keptRanges(cuts(params, sweep), [&](double u) { return contains(polar(centre, radius, start + u)); });
  // A circle's first and last pieces meet at its start.
  if (full && kept.size() > 1 && kept.front().first <= kParamTol && kept.back().second >= sweep - kParamTol) {
    kept.front().first = kept.back().first - kTwoPi;
    kept.pop_back();
  }
  for (auto& k : kept) k = {start + k.first, start + k.second};
  return kept;
}

void DetailBoundary::conicCrossings(const Segment& s, const CTQPoint3d& centre, const CTQPoint3d& u,
                                    const CTQPoint3d& v, double start, double sweep, std::vector<double>& out) const {
  auto take = [&](double t) {
    double rel = normalAngle(t - start);
    if (rel > sweep) rel = rel - sweep < kTwoPi - rel ? sweep : 0.0;   // within the tolerance of an end
    out.push_back(rel);
  };
  const CTQPoint3d c = flat(centre), fu = flat(u), fv = flat(v);
  if (s.bulge == 0.0) {
    // n . (p(t) - from) = 0: A cos t + B sin t = -D, solved in closed form.
    const CTQPoint3d d = s.to - s.from;
    const CTQPoint3d n(-d.y, d.x, 0.0);
    const double a = dot2(n, fu), b = dot2(n, fv), dd = dot2(n, c - s.from), r = std::hypot(a, b);
    if (r <= 1e-300) return;
    const double x = -dd / r;
    if (std::fabs(x) > 1.0 + 1e-12) return;
    const double phi = std::atan2(b, a), w = std::acos(std::clamp(x, -1.0, 1.0));
    const double len2 = dot2(d, d);
    for (double t : {phi + w, phi - w}) {
      const double along = dot2(conicAt(c, fu, fv, t) - s.from, d) / len2;
      if (along >= -kParamTol && along <= 1.0 + kParamTol) take(t);
      if (w == 0.0) break;
    }
    return;
  }
  // |p(t) - centre of the arc|^2 - r^2 changes sign where the projection crosses the arc's
  // circle; a crossing counts when it lies within the arc.
  const CTQPoint3d w = c - s.arcCentre;
  auto f = [&](double t) {
    const CTQPoint3d p = w + fu * std::cos(t) + fv * std::sin(t);
    return dot2(p, p) - s.radius * s.radius;
  };
  const double arcSweep = normalAngle(s.endAngle - s.startAngle) == 0.0 ? kTwoPi : normalAngle(s.endAngle - s.startAngle);
  double t0 = 0.0, f0 = f(t0);
  for (int i = 1; i <= kCrossingSamples; ++i) {
    const double t1 = kTwoPi * i / kCrossingSamples, f1 = f(t1);
    if (f0 == 0.0 || (f0 < 0.0) != (f1 < 0.0)) {
      double lo = t0, hi = t1, flo = f0;
      if (f0 != 0.0) {
        for (int k = 0; k < 200 && hi - lo > 0.0; ++k) {
          const double mid = 0.5 * (lo + hi), fm = f(mid);
          if (mid <= lo || mid >= hi) break;
          if ((fm < 0.0) == (flo < 0.0)) lo = mid, flo = fm;
          else hi = mid;
        }
      }
      const double t = f0 == 0.0 ? t0 : 0.5 * (lo + hi);
      const CTQPoint3d p = conicAt(c, fu, fv, t);
      if (normalAngle(angleOf(p - s.arcCentre) - s.startAngle) <= arcSweep + kParamTol) take(t);
    }
    t0 = t1;
    f0 = f1;
  }
}

template <class PointAt>
std::vector<std::pair<double, double>> DetailBoundary::insideRanges(std::vector<double> params, double start,
                                                                    double sweep, bool closed, PointAt pointAt) const {
  std::vector<std::pair<double, double>> kept =
      keptRanges(cuts(std::move(params), sweep), [&](double rel) { return contains(pointAt(start + rel)); });
  if (closed && kept.size() > 1 && kept.front().first <= kParamTol && kept.back().second >= sweep - kParamTol) {
    kept.front().first = kept.back().first - kTwoPi;
    kept.pop_back();
  }
  for (auto& k : kept) k = {start + k.first, start + k.second};
  return kept;
}

std::vector<std::pair<double, double>> DetailBoundary::clipConic(const CTQPoint3d& centre, const CTQPoint3d& u,
                                                                 const CTQPoint3d& v, double start,
                                                                 double sweep) const {
  std::vector<double> params;
  for (const Segment& s : segments_) conicCrossings(s, centre, u, v, start, sweep, params);
  return insideRanges(std::move(params), start, sweep, sweep >= kTwoPi - kParamTol,
                      [&](double t) { return conicAt(centre, u, v, t); });
}

int DetailBoundary::clipEntity(CTQEntity& entity) const {
  if (entity.getType().CompareNoCase("SPLINE") == 0) return clipUncut(entity);
  if (auto* line = dynamic_cast<CTQLine*>(&entity)) {
    const CTQPoint3d a = line->getStartPoint(), b = line->getEndPoint();
    const auto pieces = clipLine(a, b);
    if (pieces.size() == 1 && pieces[0].first <= kParamTol && pieces[0].second >= 1.0 - kParamTol) return 1;
    return replaceByLines(entity, a, b, pieces);
  }
  if (auto* xline = dynamic_cast<CTQXline*>(&entity)) return clipXline(*xline);
  if (auto* ellipse = dynamic_cast<CTQEllipse*>(&entity)) return clipEllipse(*ellipse);
  auto* arc = dynamic_cast<CTQArc*>(&entity);
  auto* circle = dynamic_cast<CTQCircle*>(&entity);
  if (!circle) return 1;
  const CTQPoint3d normal = circle->getNormal();
  if (std::fabs(normal.z - 1.0) > 1e-9) return clipTurnedCircle(*circle, arc);
  const CTQPoint3d c = circle->getCenter();
  const double r = circle->getRadius();
  const double start = arc ? arc->getStartAngle() : 0.0, end = arc ? arc->getEndAngle() : kTwoPi;
  const double sweep = arc ? normalAngle(end - start) : kTwoPi;
  return replaceByArcs(entity, c, normal, r, clipArc(c, r, start, end, arc == nullptr), sweep == 0.0 ? kTwoPi : sweep);
}

// A spline, judged by the chords of its flattening: kept when all of it lies inside, erased
// and answered kTQDetailLeftOut when it crosses the boundary, 0 when it lies outside.
int DetailBoundary::clipUncut(CTQEntity& entity) const {
  std::vector<AcGePoint3d> points;
  if (!tqSplineFlattening(entity, points)) return 1;
  if (points.size() == 1) points.push_back(points.front());
  bool allIn = true, anyIn = false;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const CTQPoint3d a(points[i].x, points[i].y, points[i].z), b(points[i + 1].x, points[i + 1].y, points[i + 1].z);
    const auto pieces = a == b ? std::vector<std::pair<double, double>>(contains(a), {0.0, 1.0}) : clipLine(a, b);
    if (!pieces.empty()) anyIn = true;
    if (pieces.size() != 1 || pieces[0].first > kParamTol || pieces[0].second < 1.0 - kParamTol) allIn = false;
  }
  if (allIn) return 1;
  if (!anyIn) return 0;
  entity.erase();
  return kTQDetailLeftOut;
}

// A construction line or ray: cut as the line over the stretch of it that runs past the
// boundary's enclosing polygon (a ray from its base point on), never kept whole.
int DetailBoundary::clipXline(CTQXline& xline) const {
  const CTQPoint3d base = xline.getBasePoint(), direction = xline.getDirection();
  const CTQPoint3d b = flat(base), d = flat(direction);
  const double len2 = dot2(d, d);
  std::vector<std::pair<double, double>> pieces;
  CTQPoint3d from, to;
  if (len2 > 0.0) {
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    const CTQPointArray around = enclosingPolygon(1.1);
    for (int i = 0; i < around.GetSize(); ++i) {
      const double t = dot2(flat(around[i]) - b, d) / len2;
      lo = std::min(lo, t);
      hi = std::max(hi, t);
    }
    if (dynamic_cast<CTQRay*>(&xline)) lo = std::max(lo, 0.0);
    if (lo < hi) {
      from = base + direction * lo;
      to = base + direction * hi;
      pieces = clipLine(from, to);
    }
  }
  return replaceByLines(xline, from, to, pieces);
}

// A circle or arc whose plane is not the XY plane seen from its upper side: cut as the curve
// centre + r x cos t + r y sin t in the axes x, y of its own coordinate system.
int DetailBoundary::clipTurnedCircle(CTQCircle& circle, CTQArc* arc) const {
  const CTQPoint3d normal = circle.getNormal().normal();
  const CTQPoint3d x = normal.arbitraryAxis().normal(), y = normal.crossProduct(x);
  const CTQPoint3d c = circle.getCenter();
  const double r = circle.getRadius();
  const double start = arc ? arc->getStartAngle() : 0.0;
  const double sweep = arc ? arc->getSweep() : kTwoPi;
  return replaceByArcs(circle, c, normal, r, clipConic(c, x * r, y * r, start, sweep), sweep);
}

// An ellipse or elliptical arc: centre + major cos t + minor sin t over its parameters.
int DetailBoundary::clipEllipse(CTQEllipse& ellipse) const {
  // The minor axis is the normal crossed with the major axis, times the ratio.
  const CTQPoint3d c = ellipse.getCenter(), major = ellipse.getMajorAxis();
  const CTQPoint3d minor = ellipse.getNormal().normal().crossProduct(major) * ellipse.getRatio();
  const double start = ellipse.getStartParam();
  const double turn = normalAngle(ellipse.getEndParam() - start);
  const double sweep = ellipse.isFull() || turn == 0.0 ? kTwoPi : turn;
  const auto pieces = clipConic(c, major, minor, start, sweep);
  if (pieces.size() == 1 && std::fabs((pieces[0].second - pieces[0].first) - sweep) <= 1e-9) return 1;
  for (const auto& [t0, t1] : pieces) {
    CTQEllipse piece;
    if (!piece.createFromCenter(c, ellipse.getNormal(), major, ellipse.getRatio(), normalAngle(t0), normalAngle(t1)))
      continue;
    piece.setPropertiesFrom(ellipse);
    piece.update();
  }
  ellipse.erase();
  return pieces.empty() ? 0 : 1;
}
