// Closed loops in the plane: from lines and arcs, the smallest loop around a point and the
// islands inside it. One engine serves the outside library "boundary.dll" and the CAD host's
// -BOUNDARY and -BHATCH.
//
// Tolerances: ends, crossings and touches closer than the snap distance are one point; the snap
// distance is 1e-6 x the size of the geometry's box (at least 1e-6). Curves that are neither
// lines nor arcs (ellipses, splines) are flattened to chords that stray at most `chord` from the
// curve. Nothing recurses in the size of the input.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace boundary {

struct Point {
  double x = 0, y = 0;
};

// A piece of boundary: a line from a to b, or an arc about `centre` running counter-clockwise
// from angle `start` to angle `end` (radians).
struct Piece {
  bool arc = false;
  Point a, b;
  Point centre;
  double radius = 0, start = 0, end = 0;
  static Piece line(Point a, Point b);
  static Piece arcOf(Point centre, double radius, double start, double end);
};

// One segment of a found loop, in the loop's order: it runs from `from` to `to`. An arc keeps
// its centre, radius and counter-clockwise angles start..end; `ccw` tells whether the loop runs
// along it counter-clockwise (from start to end) or the other way.
struct Segment {
  bool arc = false;
  Point from, to;
  Point centre;
  double radius = 0, start = 0, end = 0;
  bool ccw = true;
};

struct Loop {
  std::vector<Segment> segments;
  double area = 0;  // enclosed area, positive
};

enum class Islands {
  kNone,    // the loop around the point only
  kDirect,  // and the outer contour of every group of geometry directly inside it
  kNested,  // and the contours inside those, every level (a hatch's normal style)
};

class Arrangement {
 public:
  // Splits the pieces where they cross or touch and builds the faces they bound. Pieces of zero
  // length, of no radius or with coordinates that are not numbers are left out. Ends meet within
  // 1e-6 of the pieces' size, or of `extent` when larger (pieces taken from a larger drawing meet
  // as they do in the whole).
  explicit Arrangement(const std::vector<Piece>& pieces, const std::function<void()>& progress = {},
                       double extent = 0);
  ~Arrangement();
  Arrangement(const Arrangement&) = delete;
  Arrangement& operator=(const Arrangement&) = delete;

  // The loop around p first, then its islands; empty when p lies outside every closed loop, on
  // a boundary, or inside a loop that does not close. Counter-clockwise outer loop, clockwise
  // islands.
  std::vector<Loop> find(Point p, Islands islands = Islands::kDirect) const;

  double snap() const;
  size_t edgeCount() const;  // after splitting, duplicates and loose ends removed

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Pieces of a polyline vertex pair with a bulge (tan of a quarter of the included angle; positive
// counter-clockwise).
Piece bulgePiece(Point a, Point b, double bulge);

// Chords of a curve given by a point function over [t0, t1], straying at most `chord` from it
// (the curve is probed at quarter points of every chord); at most `maxPoints` points.
std::vector<Point> flatten(const std::function<Point(double)>& at, double t0, double t1, double chord,
                           size_t maxPoints = 4096);

}  // namespace boundary
