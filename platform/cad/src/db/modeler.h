// Host internals: the geometry that regions and 3D solids keep. A region is a set of loops of
// lines and conic arcs in its own plane; a solid is a record of how it was made (primitive,
// extrusion, revolution, sweep or Boolean) with its properties computed from that record.
// Both are written as the data lines of their entity and read back from them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cad/geometry.h"
#include "cad/status.h"

class AcDbEntity;

namespace cad::modeler {

// Booleans of regions and tapers of curved profiles work on outlines flattened so that no chord
// leaves its curve by more than this fraction of the shape's size (the diagonal of its box).
constexpr double kFlatTolerance = 1e-5;
// Mass properties integrated along curved paths have this relative accuracy or better.
constexpr double kIntegrationAccuracy = 1e-10;

// An edge in plane coordinates: a line p0 -> p1, or a conic arc c + u cos t + v sin t for t from
// t0 to t0 + sweep (a circular arc when u and v are orthogonal and of equal length).
struct Edge {
  bool curved = false;
  AcGePoint2d p0, p1;
  AcGePoint2d c;
  AcGeVector2d u, v;
  double t0 = 0, sweep = 0;
  AcGePoint2d at(double t) const;  // curved: the point at parameter t
  AcGePoint2d start() const { return curved ? at(t0) : p0; }
  AcGePoint2d end() const { return curved ? at(t0 + sweep) : p1; }
  bool circular() const;
};
using Loop = std::vector<Edge>;

// ∫∫ x^p y^q dA for p + q <= 3, m[p][q]; signed by the loops' orientation.
struct Moments {
  double m[4][4] = {};
};

// A plane shape: material on the left of every edge (outer loops counter-clockwise about the
// normal xAxis × yAxis, holes clockwise).
struct Shape {
  AcGePoint3d origin;
  AcGeVector3d xAxis{1, 0, 0}, yAxis{0, 1, 0};
  std::vector<Loop> loops;
  AcGeVector3d normal() const { return xAxis.crossProduct(yAxis); }
  AcGePoint3d toWorld(const AcGePoint2d& p) const { return origin + xAxis * p.x + yAxis * p.y; }
  Moments moments() const;
  double area() const { return moments().m[0][0]; }
  double size() const;  // the diagonal of the box of its points
  // Every loop as a polygon in plane coordinates (curves flattened to `tol`, absolute).
  std::vector<std::vector<AcGePoint2d>> polygons(double tol) const;
  // The same shape in another frame of the same plane (unit, orthogonal axes).
  Shape inFrame(const AcGePoint3d& o, const AcGeVector3d& x, const AcGeVector3d& y) const;
  // Orients the loops (material on the left): false when the shape has no area.
  bool orient();
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m);
  void addExtents(AcDbExtents& e) const;
};

// Loops from WCS curves given as edges: lines and conic arcs in 3D, chained into closed loops.
struct Edge3 {
  bool curved = false;
  AcGePoint3d p0, p1;         // line
  AcGePoint3d c;              // arc: c + u cos t + v sin t
  AcGeVector3d u, v;
  double t0 = 0, sweep = 0;
  AcGePoint3d at(double t) const { return c + u * std::cos(t) + v * std::sin(t); }
  AcGePoint3d start() const { return curved ? at(t0) : p0; }
  AcGePoint3d end() const { return curved ? at(t0 + sweep) : p1; }
  Edge3 reversed() const;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m);
};
// The edges of a curve in WCS (splines flattened); false for an entity that is not a curve.
bool edgesOfCurve(const AcDbEntity* c, std::vector<Edge3>& out);
// One plane shape per closed chain of the edges; false when an edge is not in the chain's plane.
bool shapesFromEdges(std::vector<Edge3> edges, std::vector<Shape>& out);

// Booleans on flattened outlines: 0 unite, 1 intersect, 2 subtract (b from a). The result lies
// in a's plane; false when b is not in that plane.
bool combine(const Shape& a, const Shape& b, int op, Shape& out);

// Mass properties (density 1), in WCS: volume, ∫x, ∫x_i x_j.
struct Mass {
  double volume = 0;
  AcGeVector3d first;
  double second[3][3] = {};
  void add(const Mass& o);
  void scale(double s);
};

struct Solid {
  enum class Kind { Empty, Box, Frustum, Torus, Wedge, Sphere, Extrusion, Revolution, Sweep, Boolean };
  Kind kind = Kind::Empty;
  // Primitives: a frame (origin at the centre, orthonormal axes) and sizes:
  // box a b c; frustum height a, base radii b (x) c (y), top x radius d; torus major a minor b;
  // wedge a b c; sphere a.
  AcGePoint3d origin;
  AcGeVector3d xAxis{1, 0, 0}, yAxis{0, 1, 0}, zAxis{0, 0, 1};
  double a = 0, b = 0, c = 0, d = 0;
  // Extrusion: profile, height a (signed, along the profile normal), taper b (radians).
  // Revolution: profile, axis point and unit direction, angle a. Sweep: profile and path.
  Shape profile;
  AcGePoint3d axisPoint;
  AcGeVector3d axisDir;
  std::vector<Edge3> path;
  // Boolean: operation a (0, 1, 2) of the operands.
  std::vector<Solid> operands;

  Acad::ErrorStatus massProps(Mass& m) const;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m);
  void addExtents(AcDbExtents& e) const;
  // Its planar faces as plane shapes.
  Acad::ErrorStatus planarFaces(std::vector<Shape>& faces) const;
};

// Makers: an error status, never a record with invalid numbers.
Acad::ErrorStatus makeBox(double x, double y, double z, Solid& s);
Acad::ErrorStatus makeFrustum(double h, double rx, double ry, double topRx, Solid& s);
Acad::ErrorStatus makeTorus(double major, double minor, Solid& s);
Acad::ErrorStatus makeWedge(double x, double y, double z, Solid& s);
Acad::ErrorStatus makeSphere(double r, Solid& s);
Acad::ErrorStatus makeExtrusion(const Shape& profile, double height, double taper, Solid& s);
Acad::ErrorStatus makeRevolution(const Shape& profile, const AcGePoint3d& p, const AcGeVector3d& dir, double angle,
                                 Solid& s);
Acad::ErrorStatus makeSweep(const Shape& profile, const std::vector<Edge3>& path, Solid& s);

// The data lines of the records and their reading (false: not lines of this host).
std::vector<std::string> linesOf(const Shape& s);
std::vector<std::string> linesOf(const Solid& s);
bool readShape(const std::vector<std::string>& lines, Shape& s);
bool readSolid(const std::vector<std::string>& lines, Solid& s);

// The principal moments (ascending) and unit axes of a symmetric 3×3 matrix.
void principal(const double t[3][3], double values[3], AcGeVector3d axes[3]);

}  // namespace cad::modeler
