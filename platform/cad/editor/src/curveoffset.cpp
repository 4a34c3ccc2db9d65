/*
 * Builds the offset of a plane curve as one chain of cubic Bezier pieces, and tells on which side
 * of a curve a point lies. offsetCurve sizes the curve to set its tolerance, refuses distances
 * that any piece's curvature cannot take, and only then appends pieces and corner arcs in order of
 * travel. The knots come last because they depend on the number of pieces. sideOf stands apart but
 * shares the same method of coarse samples refined by a golden-section search. When offsetCurve
 * fails, the chain may be partly filled and must not be used.
 */
#include "curveoffset.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "cad/budgets.h"
#include "modifygeom.h"

namespace cad::modify {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kSamples = 64;          // per piece, for the curvature and the nearest point

AcGeVector2d asVector(const AcGePoint2d& p) { return AcGeVector2d(p.x, p.y); }

// Golden-section search for the largest value of f on [a, b].
template <class F>
double argMax(const F& f, double a, double b) {
  // With this ratio one of the two inner points serves again in the next round, so each round
  // calls f once. Sixty rounds shrink the interval by about 3e-13. The result is the true maximum
  // only if f has a single peak on [a, b].
  const double g = (std::sqrt(5.0) - 1) / 2;
  double x1 = b - g * (b - a), x2 = a + g * (b - a), f1 = f(x1), f2 = f(x2);
  for (int k = 0; k < 60 && b - a > 1e-15 * (1 + std::fabs(a)); ++k) {
    if (f1 < f2) {
      a = x1, x1 = x2, f1 = f2;
      x2 = a + g * (b - a), f2 = f(x2);
    } else {
      b = x2, x2 = x1, f2 = f1;
      x1 = b - g * (b - a), f1 = f(x1);
    }
  }
  return f1 > f2 ? x1 : x2;
}

// Samples t = a .. b of one piece.
double sampleAt(double a, double b, int k) { return a + (b - a) * k / kSamples; }

// One smooth stretch between two neighbouring breaks. It holds the curve by reference, so the
// curve must outlive it.
struct Piece {
  const PlaneCurve& c;
  double a, b;

  // The point and derivative, inside the piece (its own derivative at its ends).
  AcGePoint2d at(double t, AcGeVector2d& d) const { return c.at(t, d, t >= b); }
  // The signed curvature (positive turning left), from the turn of the derivative nearby.
  double curvature(double t) const {
    double h = (b - a) * 1e-5;
    // Clamped to the piece, so the estimate at an end is one-sided and never reaches across a
    // corner.
    double t0 = std::max(a, t - h), t1 = std::min(b, t + h);
    AcGeVector2d d0, d1, d;
    at(t0, d0);
    at(t1, d1);
    at(t, d);
    double len = d.length();
    if (len == 0 || t1 <= t0) return 0;
    // Angle turned divided by length travelled. On a counterclockwise circle of radius 2 with the
    // angle as parameter, the derivative has length 2 and the turn equals t1 - t0, which gives
    // 0.5.
    return std::atan2(cross(d0, d1), dot(d0, d1)) / ((t1 - t0) * len);
  }
};

// The offset point and its derivative (the curve's derivative shortened by the curvature).
AcGePoint2d offsetAt(const Piece& p, double t, double left, AcGeVector2d& d) {
  AcGePoint2d q = p.at(t, d);
  AcGeVector2d u = unit(d);
  double k = p.curvature(t);
  // On that circle with left = 0.5 the factor is 1 - 0.5 * 0.5 = 0.75, so the derivative shrinks
  // from 2 to 1.5, matching the offset radius 1.5.
  d = d * (1 - left * k);
  return q + leftOf(u) * left;
}

AcGePoint2d bezier(const AcGePoint2d* b, double s) {
  double r = 1 - s;
  AcGeVector2d v = asVector(b[0]) * (r * r * r) + asVector(b[1]) * (3 * r * r * s) +
                   asVector(b[2]) * (3 * r * s * s) + asVector(b[3]) * (s * s * s);
  return AcGePoint2d(v.x, v.y);
}

void addPiece(CubicChain& out, const AcGePoint2d (&b)[4]) {
  // Neighbouring pieces share an end point, so b[0] is stored for the first piece only. Later
  // pieces must start where the chain ends.
  if (out.ctrl.empty()) out.ctrl.push_back(b[0]);
  out.ctrl.push_back(b[1]);
  out.ctrl.push_back(b[2]);
  out.ctrl.push_back(b[3]);
}

// The arc about c from angle a0 turning by `sweep`, radius r, as Bezier pieces of at most a
// sixteenth of a turn (off the circle by less than 1e-9 r).
void addArc(CubicChain& out, const AcGePoint2d& c, double r, double a0, double sweep) {
  int n = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 8))));
  // The usual handle length for a cubic arc. A negative sweep makes both step and k negative, so
  // the same code draws clockwise arcs.
  double step = sweep / n, k = 4.0 / 3.0 * std::tan(step / 4);
  for (int i = 0; i < n; ++i) {
    double s0 = a0 + step * i, s1 = s0 + step;
    AcGeVector2d u0(std::cos(s0), std::sin(s0)), u1(std::cos(s1), std::sin(s1));
    AcGePoint2d b[4] = {c + u0 * r, c + (u0 + leftOf(u0) * k) * r, c + (u1 + leftOf(u1) * -k) * r, c + u1 * r};
    addPiece(out, b);
  }
}

double scaleOf(const PlaneCurve& c) {
  AcGePoint2d lo(1e300, 1e300), hi(-1e300, -1e300);
  for (size_t i = 0; i + 1 < c.breaks.size(); ++i)
    for (int k = 0; k <= kSamples; ++k) {
      AcGeVector2d d;
      AcGePoint2d q = c.at(sampleAt(c.breaks[i], c.breaks[i + 1], k), d, k == kSamples);
      lo.x = std::min(lo.x, q.x), lo.y = std::min(lo.y, q.y);
      hi.x = std::max(hi.x, q.x), hi.y = std::max(hi.y, q.y);
    }
  // The box is that of the samples, not the exact one. It is still inverted when there were no
  // pieces, and the size is then 0.
  return lo.x > hi.x ? 0 : lo.distanceTo(hi);
}

// False when the distance reaches a centre of curvature within the piece (or the curve stops).
bool clearOfCurvature(const Piece& p, double left, double scale, std::string& why) {
  // Reaches 1 where the distance equals the radius of curvature on the inner side, and is negative
  // on the outer side. At curvature 0.5, left = 1 gives 0.5 and passes, while left = 3 gives 1.5
  // and is refused.
  auto reach = [&](double t) { return left * p.curvature(t); };
  int best = 0;
  double bestReach = -1e300;
  for (int k = 0; k <= kSamples; ++k) {
    double t = sampleAt(p.a, p.b, k);
    AcGeVector2d d;
    p.at(t, d);
    if (d.length() <= 1e-12 * std::max(1.0, scale) / (p.b - p.a)) {
      why = "Cannot offset that object: it stops at a point without a direction.";
      return false;
    }
    double r = reach(t);
    if (r > bestReach) bestReach = r, best = k;
  }
  // The peak may lie between samples, so the two intervals around the best one are searched more
  // finely.
  double t = argMax(reach, sampleAt(p.a, p.b, std::max(0, best - 1)), sampleAt(p.a, p.b, std::min(kSamples, best + 1)));
  if (std::max(bestReach, reach(t)) < 1 - 1e-9) return true;
  why = "Cannot offset that object: the distance reaches beyond a centre of curvature, where the offset "
        "would cross itself.";
  return false;
}

// Hermite pieces of the offset of one piece, halved until each is within tol.
bool offsetPiece(const Piece& p, double left, double tol, CubicChain& out) {
  struct Span {
    double t0, t1;
  };
  std::vector<Span> todo{{p.a, p.b}};
  while (!todo.empty()) {
    Span s = todo.back();
    todo.pop_back();
    AcGeVector2d d0, d1;
    AcGePoint2d q0 = offsetAt(p, s.t0, left, d0), q1 = offsetAt(p, s.t1, left, d1);
    double h = s.t1 - s.t0;
    // Bezier handles are a third of the end derivatives times the span, so the piece matches the
    // offset's position and derivative at both ends.
    AcGePoint2d b[4] = {q0, q0 + d0 * (h / 3), q1 + d1 * (-h / 3), q1};
    bool fits = true;
    for (double f : {0.25, 0.5, 0.75}) {
      AcGeVector2d d;
      if (bezier(b, f).distanceTo(offsetAt(p, s.t0 + h * f, left, d)) > tol) fits = false;
    }
    // The lower limit on h makes the halving end even where the test keeps failing.
    if (fits || h <= 1e-12 * (p.b - p.a)) {
      addPiece(out, b);
      if (out.ctrl.size() > 3 * budget::kOffsetPieces) return false;
      continue;
    }
    double mid = s.t0 + h / 2;
    // The later half goes on the stack first, so the earlier one is handled next and pieces reach
    // addPiece in order of travel.
    todo.push_back({mid, s.t1});
    todo.push_back({s.t0, mid});
  }
  return true;
}

}  // namespace

bool offsetCurve(const PlaneCurve& c, double left, CubicChain& out, std::string& why) {
  out = CubicChain();
  if (c.breaks.size() < 2) {
    why = "Cannot offset that object: it has no length.";
    return false;
  }
  double scale = scaleOf(c);
  // For a curve of size 100 and a distance of 5 this is 105 times 1e-6, or 0.000105.
  double tol = kCurveOffsetTolerance * std::max(1.0, scale + std::fabs(left));
  for (size_t i = 0; i + 1 < c.breaks.size(); ++i)
    if (!clearOfCurvature(Piece{c, c.breaks[i], c.breaks[i + 1]}, left, scale, why)) return false;
  for (size_t i = 0; i + 1 < c.breaks.size(); ++i) {
    if (i > 0) {
      // the corner where two pieces meet: an arc on its outside, none needed when smooth
      double t = c.breaks[i];
      AcGeVector2d in, outDir;
      AcGePoint2d corner = c.at(t, in, true);
      c.at(t, outDir, false);
      double turn = std::atan2(cross(in, outDir), dot(in, outDir));
      if (std::fabs(turn) > 1e-9) {
        // A left turn offset to the left, or a right turn to the right, falls on the inside of the
        // corner.
        if (left * turn > 0) {
          why = "Cannot offset that object: the distance reaches into a corner, where the offset would cross "
                "itself.";
          return false;
        }
        // Points from the corner to the end of the previous offset piece. Travelling east then
        // north with left = -1, it points south, and the sweep of +90 degrees ends east, where the
        // next piece starts.
        AcGeVector2d from = leftOf(unit(in)) * (left > 0 ? 1.0 : -1.0);
        addArc(out, corner, std::fabs(left), std::atan2(from.y, from.x), turn);
      }
    }
    if (!offsetPiece(Piece{c, c.breaks[i], c.breaks[i + 1]}, left, tol, out)) {
      why = "Cannot offset that object: its offset needs more than " + std::to_string(budget::kOffsetPieces) + " pieces.";
      return false;
    }
  }
  size_t pieces = (out.ctrl.size() - 1) / 3;
  // The knots count pieces and are not the curve's own parameters. Two pieces give 0 0 0 0 1 1 1 2
  // 2 2 2, which is 11 knots for 7 control points.
  out.knots.assign(4, 0.0);
  for (size_t k = 1; k < pieces; ++k) out.knots.insert(out.knots.end(), 3, static_cast<double>(k));
  out.knots.insert(out.knots.end(), 4, static_cast<double>(pieces));
  return true;
}

int sideOf(const PlaneCurve& c, const AcGePoint2d& p) {
  double bestDist = 1e300, bestT = 0;
  size_t bestPiece = 0;
  int bestK = 0;
  for (size_t i = 0; i + 1 < c.breaks.size(); ++i)
    for (int k = 0; k <= kSamples; ++k) {
      AcGeVector2d d;
      double dist = c.at(sampleAt(c.breaks[i], c.breaks[i + 1], k), d, k == kSamples).distanceTo(p);
      if (dist < bestDist) bestDist = dist, bestPiece = i, bestK = k;
    }
  // Must come before the breaks are indexed below; the loop above simply does not run for such a
  // curve.
  if (c.breaks.size() < 2) return 0;
  Piece piece{c, c.breaks[bestPiece], c.breaks[bestPiece + 1]};
  auto closeness = [&](double t) {
    AcGeVector2d d;
    // Negated because argMax looks for the largest value and the nearest point is wanted.
    return -piece.at(t, d).distanceTo(p);
  };
  bestT = argMax(closeness, sampleAt(piece.a, piece.b, std::max(0, bestK - 1)),
                 sampleAt(piece.a, piece.b, std::min(kSamples, bestK + 1)));
  AcGeVector2d d;
  AcGePoint2d q = piece.at(bestT, d);
  double dist = q.distanceTo(p);
  if (dist <= 1e-9 * std::max(1.0, scaleOf(c))) return 0;
  // Positive when p is left of the travel: d (1,0) and p - q (0,2) give 2, so +1. A point straight
  // ahead of an open end gives 0 as well.
  double s = cross(d, p - q);
  return s > 0 ? 1 : s < 0 ? -1 : 0;
}

}  // namespace cad::modify
