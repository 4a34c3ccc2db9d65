// Inside the loop engine: pieces normalized to curves with a parameter from 0 to 1, their boxes,
// and where two curves cross or touch within a tolerance.
#pragma once

#include <cmath>
#include <vector>

#include "boundary/loops.h"

namespace boundary::detail {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

inline Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
inline Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
inline Point operator*(Point a, double k) { return {a.x * k, a.y * k}; }
inline double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
inline double cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }
inline double dist(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }
// An angle in [0, 2 pi).
double norm2pi(double a);

struct Box {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  void add(Point p);
  void grow(double d);
  bool overlaps(const Box& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
};

// A line a -> b, or an arc about c from angle a0 through the signed angle `sweep` (a positive
// sweep runs counter-clockwise). Parameter t from 0 to 1.
struct Curve {
  bool arc = false;
  Point a, b;
  Point c;
  double r = 0, a0 = 0, sweep = 0;
  Point at(double t) const;
  double length() const;
  Box box() const;
  // Unit tangent at t in the direction of increasing t, and the signed curvature.
  Point tangent(double t) const;
  double curvature() const { return arc ? (sweep > 0 ? 1 / r : -1 / r) : 0; }
  // The part from t0 to t1 as a curve of its own.
  Curve part(double t0, double t1) const;
  // Whether the arc's span holds the angle, with `slack` radians to spare at both ends; the
  // parameter of the angle in `t`.
  bool spans(double angle, double slack, double& t) const;
};

// The curve of a piece; false for pieces of zero length, of no radius or not finite.
bool toCurve(const Piece& p, double minLength, Curve& out);

// The point of c nearest to q when it lies within tol: its parameter.
bool near(const Curve& c, Point q, double tol, double& t);
double distanceTo(const Curve& c, Point q);

// Where two curves cross or touch: parameters on both and the point.
struct Hit {
  double ta, tb;
  Point p;
};
void intersect(const Curve& A, const Curve& B, double tol, std::vector<Hit>& out);

}  // namespace boundary::detail
