// Curves as lists of pieces (line pieces with finite or infinite ends, elliptical pieces, chords of
// flattened curves) and what the host answers about them: intersections of two pieces, object
// snap points, feet, tangent points and nearest points. Every entity kind maps onto these.
#pragma once

#include <limits>
#include <vector>

#include "cad/geometry.h"

namespace cad::ge {

constexpr double kInf = std::numeric_limits<double>::infinity();

// A world-aligned box; infinite pieces have an infinite box.
struct Box {
  double lo[3] = {kInf, kInf, kInf}, hi[3] = {-kInf, -kInf, -kInf};
  void add(const AcGePoint3d& p);
  void add(const Box& b);
  void grow(double d);
  bool overlaps(const Box& b) const {
    return lo[0] <= b.hi[0] && b.lo[0] <= hi[0] && lo[1] <= b.hi[1] && b.lo[1] <= hi[1] && lo[2] <= b.hi[2] &&
           b.lo[2] <= hi[2];
  }
  bool empty() const { return lo[0] > hi[0]; }
};

struct Piece {
  enum Kind : unsigned char { kLine, kConic };
  Kind kind = kLine;
  bool chord = false;  // a chord of a flattened curve
  // line: p(t) = a + d t for t in [t0, t1] (a segment has [0, 1]; rays and lines infinite ends)
  // conic: p(s) = a + u cos s + v sin s for s in [t0, t1], 0 < t1 - t0 <= 2 pi, u perpendicular to v
  AcGePoint3d a;
  AcGeVector3d d, u, v;
  AcGeVector3d n;  // conic plane normal
  double t0 = 0, t1 = 1;
  Box box;

  static Piece segment(const AcGePoint3d& p, const AcGePoint3d& q);
  static Piece line(const AcGePoint3d& p, const AcGeVector3d& dir, double t0, double t1);
  static Piece conic(const AcGePoint3d& c, const AcGeVector3d& u, const AcGeVector3d& v, double s0, double s1);
  AcGePoint3d at(double t) const;
  AcGePoint3d start() const { return at(t0); }
  AcGePoint3d end() const { return at(t1); }
  bool full() const;                   // a whole ellipse
  bool circular() const;               // |u| = |v|
  const AcGeVector3d& normal() const { return n; }
  void updateBox();
};

enum class Kind { Line, Ray, Xline, Circle, Arc, Ellipse, Spline, Polyline };

struct Shape {
  Kind kind = Kind::Line;
  std::vector<Piece> pieces;
  bool closed = false;
  AcGeVector3d normal{0, 0, 1};      // plane of planar curves (splines, polylines)
  AcGeVector3d startTan, endTan;     // of a flattened curve, for its extension
  Box box;
  double size = 1;                   // a length for tolerances
  static constexpr size_t kBlock = 16;
  std::vector<Box> blocks;           // boxes of runs of kBlock pieces (long shapes)
  void clear();                      // empty, keeping the storage
  void finish();                     // box and size
};

// The intersections of two pieces, appended; parallel and coincident pieces answer none.
void intersect(const Piece& p, const Piece& q, double tol, std::vector<AcGePoint3d>& out);
// Intersections of two shapes, each extended at its open ends when asked (lines to infinity,
// arcs to whole ellipses, flattened curves along their end tangents); a shape with itself
// answers its crossings away from its vertices.
void intersect(const Shape& a, bool extendA, const Shape& b, bool extendB, bool same,
               std::vector<AcGePoint3d>& out);

// Object snap points of a shape; mode as AcDb::OsnapMode. False for a mode the shape does not have.
bool snapPoints(const Shape& s, int mode, const AcGePoint3d& pick, const AcGePoint3d& last,
                std::vector<AcGePoint3d>& out);

// Distance of a point from a piece.
double distanceTo(const Piece& p, const AcGePoint3d& q);
// The nearest point of a piece.
AcGePoint3d nearestOn(const Piece& p, const AcGePoint3d& q);

// Appends the points of a pure function curve f(t), t0..t1, so that no chord leaves the curve by
// more than tol; breaks are parameters that are always points (knots).
template <class F>
void flatten(const F& f, const std::vector<double>& breaks, double tol, std::vector<AcGePoint3d>& out);

// Adds a point unless an equal one (within tol) is there already.
void addUnique(std::vector<AcGePoint3d>& pts, const AcGePoint3d& p, double tol);

}  // namespace cad::ge

#include "ge/flatten.inl"
