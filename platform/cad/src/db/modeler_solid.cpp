// Host internals: 3D solids as records. Mass properties come from plane sections integrated along
// a straight axis (exact: the sections' moments are polynomials there) or from the profile's
// moments carried along a motion of straight moves and rotations (revolutions, sweeps), with
// composite Gauss-Legendre over the rotations.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "db/modeler.h"

namespace cad::modeler {

namespace {

// Moments of a section in its plane: area, ∫u, ∫v, ∫u², ∫uv, ∫v².
struct Sec {
  double a = 0, u = 0, v = 0, uu = 0, uv = 0, vv = 0;
};

Sec secOf(const Moments& m) { return {m.m[0][0], m.m[1][0], m.m[0][1], m.m[2][0], m.m[1][1], m.m[0][2]}; }

// Negative when the three vectors form a left-handed set, which is how Solid::transformBy detects
// a mirroring map.
double det3(const AcGeVector3d& x, const AcGeVector3d& y, const AcGeVector3d& z) {
  return x.dotProduct(y.crossProduct(z));
}

// Adds w · a bᵀ, which is not symmetric unless a and b are parallel. Callers therefore add the
// pair in both orders to keep the tensor symmetric.
void addOuter(double t[3][3], const AcGeVector3d& a, const AcGeVector3d& b, double w) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) t[i][j] += w * a[i] * b[j];
}

// Local moments in the frame (o; x, y, z): volume, ∫(u,v,w), ∫ products, mapped to WCS.
Mass toWorld(const AcGePoint3d& o, const AcGeVector3d& x, const AcGeVector3d& y, const AcGeVector3d& z, double vol,
             const double first[3], const double second[3][3]) {
  // The volume is taken over without a determinant, so the axes must be unit and perpendicular; a
  // left-handed set works as well.
  Mass m;
  m.volume = vol;
  AcGeVector3d ax[3] = {x, y, z};
  AcGeVector3d ov = o.asVector();
  AcGeVector3d rs = x * first[0] + y * first[1] + z * first[2];
  m.first = ov * vol + rs;
  // With a point written as o + r, the product (o + r)(o + r)ᵀ splits into four parts: o oᵀ times
  // the volume, the two mixed terms, and r rᵀ, which comes from the local second moments.
  addOuter(m.second, ov, ov, vol);
  addOuter(m.second, ov, rs, 1);
  addOuter(m.second, rs, ov, 1);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) addOuter(m.second, ax[i], ax[j], second[i][j]);
  return m;
}

// Sections along the frame's z from 0 to h: exact for sections whose moments are polynomials
// of degree <= 9 in w.
Mass alongAxis(const AcGePoint3d& o, const AcGeVector3d& x, const AcGeVector3d& y, const AcGeVector3d& z, double h,
               const std::function<Sec(double)>& sec) {
  // Six nodes are exact up to degree 11. The factor w² in second[2][2] uses two of those degrees,
  // which leaves 9 for the section.
  static const double g[6] = {-0.9324695142031521, -0.6612093864662645, -0.2386191860831969,
                              0.2386191860831969,  0.6612093864662645,  0.9324695142031521};
  static const double w6[6] = {0.1713244923791704, 0.3607615730481386, 0.4679139345726910,
                               0.4679139345726910, 0.3607615730481386, 0.1713244923791704};
  double vol = 0, first[3] = {}, second[3][3] = {};
  for (int k = 0; k < 6; ++k) {
    // Maps a node from [-1, 1] to [0, h] and scales its weight by h / 2. For h = 10 the sections
    // lie between w = 0.338 and w = 9.662.
    double w = h * (g[k] + 1) / 2, wt = w6[k] * h / 2;
    Sec s = sec(w);
    vol += wt * s.a;
    first[0] += wt * s.u;
    first[1] += wt * s.v;
    first[2] += wt * w * s.a;
    second[0][0] += wt * s.uu;
    second[1][1] += wt * s.vv;
    second[2][2] += wt * w * w * s.a;
    second[0][1] += wt * s.uv;
    second[0][2] += wt * w * s.u;
    second[1][2] += wt * w * s.v;
  }
  // Only the upper half was summed; toWorld reads all nine entries.
  second[1][0] = second[0][1];
  second[2][0] = second[0][2];
  second[2][1] = second[1][2];
  return toWorld(o, x, y, z, vol, first, second);
}

// --- motions of a profile (revolutions and sweeps) ---

// A straight move by `dir` (whole length), or a rotation by `angle` about the axis (c, k).
struct Move {
  // Selects which members count: c, k and angle for a rotation, dir for a straight move.
  bool rotation = false;
  AcGeVector3d dir;
  AcGePoint3d c;
  AcGeVector3d k;
  double angle = 0;
};

// At t = 0 the profile is where the move starts, at t = 1 where it ends; between them the move
// runs at constant speed.
AcGeMatrix3d moveMatrix(const Move& mv, double t) {  // t in [0, 1]
  return mv.rotation ? AcGeMatrix3d::rotation(mv.angle * t, mv.k, mv.c) : AcGeMatrix3d::translation(mv.dir * t);
}

// The profile's moments (in its frame, up to degree 3) carried along the moves.
Mass alongMotion(const Shape& profile, const std::vector<Move>& moves) {
  static const double g[8] = {-0.9602898564975363, -0.7966664774136267, -0.5255324099163290, -0.1834346424956498,
                              0.1834346424956498,  0.5255324099163290,  0.7966664774136267,  0.9602898564975363};
  static const double w8[8] = {0.1012285362903763, 0.2223810344533745, 0.3137066458778873, 0.3626837833783620,
                               0.3626837833783620, 0.3137066458778873, 0.2223810344533745, 0.1012285362903763};
  // Degree 3 is needed because second moments are multiplied by the velocity, which is itself
  // linear in the profile's coordinates.
  Moments pm = profile.moments();
  auto M = [&](int p, int q) { return pm.m[p][q]; };
  Mass total;
  // Starts as the identity: the profile is carried from where it lies and is not first brought to
  // the path.
  AcGeMatrix3d at;  // where the profile is at the start of the move
  for (const Move& mv : moves) {
    // A rotation is cut into pieces of at most π/16, so a full turn has 32 pieces and 256
    // sections. A straight move is polynomial in t and needs one piece.
    int pieces = mv.rotation ? std::max(1, static_cast<int>(std::ceil(std::fabs(mv.angle) / (kPi / 16)))) : 1;
    for (int pc = 0; pc < pieces; ++pc)
      for (int k = 0; k < 8; ++k) {
        // t runs over the whole move, not the piece. The weights w8 add up to 2, so those of all
        // the pieces together add up to 1.
        double t = (pc + (g[k] + 1) / 2) / pieces, wt = w8[k] / 2 / pieces;
        AcGeMatrix3d now = moveMatrix(mv, t) * at;
        AcGePoint3d q = now * profile.origin;
        AcGeVector3d a = now * profile.xAxis, b = now * profile.yAxis, n = a.crossProduct(b);
        // velocity of a profile point per unit t: dir, or angle · k × (x - c)
        double j0, j1 = 0, j2 = 0;
        // Only the velocity across the profile's plane sweeps volume. At the plane point (u, v)
        // that part is j0 + j1 u + j2 v; in a straight move it is the same everywhere, so j1 and
        // j2 stay 0.
        if (mv.rotation) {
          AcGeVector3d kk = mv.k * mv.angle;
          j0 = kk.crossProduct(q - mv.c).dotProduct(n);
          j1 = kk.crossProduct(a).dotProduct(n);
          j2 = kk.crossProduct(b).dotProduct(n);
        } else {
          j0 = mv.dir.dotProduct(n);
        }
        // Each integral takes a moment times j0 + j1 u + j2 v, which raises the degree by one: iu
        // is the integral of u (j0 + j1 u + j2 v).
        double i0 = j0 * M(0, 0) + j1 * M(1, 0) + j2 * M(0, 1);
        double iu = j0 * M(1, 0) + j1 * M(2, 0) + j2 * M(1, 1);
        double iv = j0 * M(0, 1) + j1 * M(1, 1) + j2 * M(0, 2);
        double iuu = j0 * M(2, 0) + j1 * M(3, 0) + j2 * M(2, 1);
        double iuv = j0 * M(1, 1) + j1 * M(2, 1) + j2 * M(1, 2);
        double ivv = j0 * M(0, 2) + j1 * M(1, 2) + j2 * M(0, 3);
        Mass s;
        AcGeVector3d qv = q.asVector();
        s.volume = i0;
        // From here the local integrals are shifted to world coordinates as in toWorld, with q as
        // origin and a, b as axes.
        s.first = qv * i0 + a * iu + b * iv;
        addOuter(s.second, qv, qv, i0);
        addOuter(s.second, qv, a, iu);
        addOuter(s.second, a, qv, iu);
        addOuter(s.second, qv, b, iv);
        addOuter(s.second, b, qv, iv);
        addOuter(s.second, a, a, iuu);
        addOuter(s.second, a, b, iuv);
        addOuter(s.second, b, a, iuv);
        addOuter(s.second, b, b, ivv);
        s.scale(wt);
        total.add(s);
      }
    // Moves are given in world coordinates, so a later move multiplies from the left.
    at = moveMatrix(mv, 1) * at;
  }
  // The sign depends on whether the profile's normal points along the motion or against it. For
  // the torus in a right-handed frame the normal is -y while the tube moves along +y, so the sum
  // is -2π²ab² and is turned positive here, first and second moments with it.
  if (total.volume < 0) total.scale(-1);
  return total;
}

// The moves that carry a profile along a path: straight moves, rotations about arc centres, and
// a turn about the joint where the path's direction changes.
bool movesOf(const std::vector<Edge3>& path, std::vector<Move>& moves) {
  // Zero until a segment has been taken, so no turn is added before the first one.
  AcGeVector3d lastDir;
  for (const Edge3& e : path) {
    AcGeVector3d startDir, endDir;
    Move mv;
    if (e.curved) {
      AcGeVector3d k = e.u.crossProduct(e.v);
      // An arc needs a plane for its axis and a sweep for its direction.
      if (k.isZeroLength() || e.sweep == 0) return false;
      k = k / k.length();
      // A negative sweep becomes a positive angle about the opposite axis: -π/2 about +z is π/2
      // about -z. The tangents below then point along the travel.
      if (e.sweep < 0) k = -k;
      mv.rotation = true;
      mv.c = e.c;
      mv.k = k;
      mv.angle = std::fabs(e.sweep);
      // The tangent of a circular motion is the axis crossed with the radius.
      startDir = k.crossProduct(e.start() - e.c);
      endDir = k.crossProduct(e.end() - e.c);
    } else {
      mv.dir = e.p1 - e.p0;
      // A line without length has no direction; it is skipped, and the joint is judged between its
      // neighbours.
      if (mv.dir.isZeroLength()) continue;
      startDir = endDir = mv.dir;
    }
    startDir = startDir / startDir.length();
    endDir = endDir / endDir.length();
    if (!lastDir.isZeroLength()) {
      double ang = lastDir.angleTo(startDir);
      // Segments that meet smoothly need no turn.
      if (ang > 1e-12) {
        AcGeVector3d k = lastDir.crossProduct(startDir);
        if (k.length() < 1e-12) return false;  // the path turns back on itself
        // The turn goes in before the segment's own move, so the profile faces the new direction
        // when it sets off. A path going along +x and then +y gets a turn of π/2 about +z at the
        // corner.
        moves.push_back({true, {}, e.start(), k / k.length(), ang});
      }
    }
    moves.push_back(mv);
    lastDir = endDir;
  }
  // A path made up of lines without length fails here. On failure moves may already hold some
  // entries.
  return !moves.empty();
}

// --- tapered profiles ---

// The profile offset into its material by d: single circles change their radius, other loops
// are polygons (arcs flattened) whose corners move along their mitres.
struct Taper {
  // A circle uses edge; any other loop uses pts and mitre, which have the same length and share
  // their index.
  struct L {
    bool circle = false;
    Edge edge;
    std::vector<AcGePoint2d> pts;
    std::vector<AcGeVector2d> mitre;
  };
  std::vector<L> loops;
  Shape base;
  // Expects loops as Shape::orient leaves them, with the material on the left of each edge.
  // Returns false when a loop has no usable corners, and must succeed before at() or holds() is
  // used.
  bool build(const Shape& s) {
    base = s;
    double tol = std::max(s.size(), 1e-12) * kFlatTolerance;
    auto polys = s.polygons(tol);
    for (size_t i = 0; i < s.loops.size(); ++i) {
      L l;
      // Accepts a full turn in either direction, so holes count as circles too.
      if (s.loops[i].size() == 1 && s.loops[i][0].circular() && std::fabs(std::fabs(s.loops[i][0].sweep) - kTwoPi) < 1e-12) {
        l.circle = true;
        l.edge = s.loops[i][0];
      } else {
        l.pts = polys[i];
        size_t n = l.pts.size();
        if (n < 3) return false;
        std::vector<AcGeVector2d> normal(n);
        for (size_t k = 0; k < n; ++k) {
          AcGeVector2d d = l.pts[(k + 1) % n] - l.pts[k];
          double len = d.length();
          if (len == 0) return false;
          // The edge's direction turned left, which points into the material for outer loops and
          // holes alike. A bottom edge running along +x gets (0, 1).
          normal[k] = AcGeVector2d(-d.y / len, d.x / len);
        }
        for (size_t k = 0; k < n; ++k) {
          const AcGeVector2d &a = normal[(k + n - 1) % n], &b = normal[k];
          // Dividing a + b by 1 + a·b gives a vector whose part along each of the two normals is
          // 1, so moving the corner by d shifts both edges by exactly d. Normals (0, 1) and (-1,
          // 0) give the mitre (-1, 1).
          double den = 1 + a.x * b.x + a.y * b.y;
          // Near zero the edges double back on each other and the mitre would grow without limit.
          if (den < 1e-9) return false;
          l.mitre.push_back((a + b) * (1 / den));
        }
      }
      loops.push_back(std::move(l));
    }
    return true;
  }
  // Keeps the number and order of loops, which planarFaces uses to pair bottom and top edges. A
  // negative d grows the outline and shrinks the holes.
  Shape at(double d) const {
    Shape r;
    r.origin = base.origin;
    r.xAxis = base.xAxis;
    r.yAxis = base.yAxis;
    for (const L& l : loops) {
      if (l.circle) {
        Edge e = l.edge;
        // With d = 1 and radius 5, an outer circle shrinks to 4 and a hole, which runs clockwise,
        // grows to 6.
        double rad = e.u.length(), nr = rad - (e.sweep > 0 ? d : -d);
        e.u = e.u * (nr / rad);
        e.v = e.v * (nr / rad);
        r.loops.push_back({e});
        continue;
      }
      Loop loop;
      size_t n = l.pts.size();
      for (size_t k = 0; k < n; ++k) {
        Edge e;
        e.p0 = l.pts[k] + l.mitre[k] * d;
        e.p1 = l.pts[(k + 1) % n] + l.mitre[(k + 1) % n] * d;
        loop.push_back(e);
      }
      r.loops.push_back(std::move(loop));
    }
    return r;
  }
  // Every edge keeps its direction and every circle a radius up to offset d.
  bool holds(double d) const {
    for (const L& l : loops) {
      if (l.circle) {
        double rad = l.edge.u.length(), nr = rad - (l.edge.sweep > 0 ? d : -d);
        // Fails for a circle shrunk to nothing or past its centre.
        if (!(nr > 1e-9 * rad)) return false;
        continue;
      }
      size_t n = l.pts.size();
      for (size_t k = 0; k < n; ++k) {
        AcGeVector2d a = l.pts[(k + 1) % n] - l.pts[k];
        AcGeVector2d b = (l.pts[(k + 1) % n] + l.mitre[(k + 1) % n] * d) - (l.pts[k] + l.mitre[k] * d);
        // The dot product is linear in d and positive at d = 0, so testing the largest offset
        // covers all the smaller ones. A square of side 10 offset by 5 has edges of length 0 and
        // is refused.
        if (a.x * b.x + a.y * b.y <= 1e-9 * (a.x * a.x + a.y * a.y)) return false;
      }
    }
    return true;
  }
};

bool finite(double v) { return std::isfinite(v); }

// A frame for a solid of revolution: the profile must lie on one side of the axis, in its plane.
bool axisFits(const Shape& p, const AcGePoint3d& ap, const AcGeVector3d& dir) {
  // Expects dir as a unit vector, since the first test compares its part along the normal with a
  // fixed 1e-9.
  AcGeVector3d n = p.normal();
  double size = std::max(p.size(), 1e-12);
  if (std::fabs(dir.dotProduct(n)) > 1e-9 || std::fabs((ap - p.origin).dotProduct(n)) > 1e-9 * size) return false;
  // Lies in the profile's plane and across the axis, so s below is the signed distance from the
  // axis.
  AcGeVector3d side = n.crossProduct(dir);
  double lo = 0, hi = 0;
  for (const auto& poly : p.polygons(size * kFlatTolerance))
    for (const AcGePoint2d& q : poly) {
      double s = (p.toWorld(q) - ap).dotProduct(side);
      lo = std::min(lo, s);
      hi = std::max(hi, s);
    }
  double eps = size * 1e-9;
  // The profile may touch the axis but not cross it: distances from 0 to 3 pass, from -0.5 to 3
  // fail. A crossing profile would sweep the same space twice.
  return !(lo < -eps && hi > eps);
}

}  // namespace

// Plain sums are enough because moments are taken about the world origin, not about each part's
// centre.
void Mass::add(const Mass& o) {
  volume += o.volume;
  first += o.first;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) second[i][j] += o.second[i][j];
}

// Multiplies the integrals by a weight or a sign. It does not resize the body, for which volume,
// first and second moments would need different powers.
void Mass::scale(double s) {
  volume *= s;
  first *= s;
  for (auto& row : second)
    for (double& v : row) v *= s;
}

// --- makers ---

Acad::ErrorStatus makeBox(double x, double y, double z, Solid& s) {
  // Comparisons with NaN are false, so the negation refuses NaN too, and the product refuses sizes
  // whose volume overflows. A refused call leaves s untouched.
  if (!(x > 0 && y > 0 && z > 0) || !finite(x * y * z)) return Acad::eInvalidInput;
  s = Solid();
  s.kind = Solid::Kind::Box;
  s.a = x, s.b = y, s.c = z;
  return Acad::eOk;
}

Acad::ErrorStatus makeFrustum(double h, double rx, double ry, double topRx, Solid& s) {
  if (!(h > 0 && rx > 0 && ry > 0 && topRx >= 0) || !finite(h * rx * ry * (topRx + 1))) return Acad::eInvalidInput;
  s = Solid();
  s.kind = Solid::Kind::Frustum;
  // Height, the two bottom radii, then the top radius along x. The top radius along y is not
  // stored; it keeps the bottom's ratio c / b. A top radius of 0 makes a cone.
  s.a = h, s.b = rx, s.c = ry, s.d = topRx;
  return Acad::eOk;
}

Acad::ErrorStatus makeTorus(double major, double minor, Solid& s) {
  // a torus whose tube crosses its axis is not a valid solid
  if (!(major > 0 && minor > 0 && minor < major) || !finite(major + minor)) return Acad::eInvalidInput;
  s = Solid();
  s.kind = Solid::Kind::Torus;
  // Here a is the distance from the centre to the tube's centre line and b the tube's radius.
  s.a = major, s.b = minor;
  return Acad::eOk;
}

// A wedge has the same sizes and checks as its surrounding box; massProps and planarFaces cut off
// the half above the slope.
Acad::ErrorStatus makeWedge(double x, double y, double z, Solid& s) {
  Acad::ErrorStatus es = makeBox(x, y, z, s);
  if (es == Acad::eOk) s.kind = Solid::Kind::Wedge;
  return es;
}

Acad::ErrorStatus makeSphere(double r, Solid& s) {
  if (!(r > 0) || !finite(r * r * r)) return Acad::eInvalidInput;
  s = Solid();
  s.kind = Solid::Kind::Sphere;
  s.a = r;
  return Acad::eOk;
}

Acad::ErrorStatus makeExtrusion(const Shape& profile, double height, double taper, Solid& s) {
  // The height may be negative, which extrudes against the profile's normal. The taper must stay
  // clear of a right angle, where its tangent has no bound.
  if (height == 0 || !finite(height) || !finite(taper) || std::fabs(taper) >= kPi / 2 - 1e-9) return Acad::eInvalidInput;
  if (!(profile.area() > 0)) return Acad::eInvalidInput;
  if (taper != 0) {
    Taper t;
    // The far end has the largest offset, so it is the one tested: height 10 and taper 0.1 give 10
    // tan 0.1 = 1.0033. A positive taper narrows the solid.
    if (!t.build(profile) || !t.holds(std::fabs(height) * std::tan(taper))) return Acad::eInvalidInput;
  }
  s = Solid();
  s.kind = Solid::Kind::Extrusion;
  s.profile = profile;
  s.a = height;
  s.b = taper;
  return Acad::eOk;
}

Acad::ErrorStatus makeRevolution(const Shape& profile, const AcGePoint3d& p, const AcGeVector3d& dir, double angle,
                                 Solid& s) {
  // Accepts a hair more than a full turn for rounding; the stored angle is cut back to 2π below.
  if (!finite(angle) || angle == 0 || std::fabs(angle) > kTwoPi + 1e-12 || dir.isZeroLength()) return Acad::eInvalidInput;
  if (!(profile.area() > 0)) return Acad::eInvalidInput;
  AcGeVector3d d = dir / dir.length();
  if (!axisFits(profile, p, d)) return Acad::eInvalidInput;
  s = Solid();
  s.kind = Solid::Kind::Revolution;
  s.profile = profile;
  s.axisPoint = p;
  // The sign of the angle moves into the axis, so a stays positive and planarFaces can compare it
  // directly with a full turn.
  s.axisDir = angle < 0 ? -d : d;
  s.a = std::min(std::fabs(angle), kTwoPi);
  return Acad::eOk;
}

Acad::ErrorStatus makeSweep(const Shape& profile, const std::vector<Edge3>& path, Solid& s) {
  if (!(profile.area() > 0)) return Acad::eInvalidInput;
  std::vector<Move> moves;
  if (!movesOf(path, moves)) return Acad::eInvalidInput;
  s = Solid();
  s.kind = Solid::Kind::Sweep;
  s.profile = profile;
  s.path = path;
  Mass m;
  // massProps reads the members of s, so the solid has to be filled in before it can be tested.
  if (s.massProps(m) != Acad::eOk || !(m.volume > 0)) {
    s = Solid();
    return Acad::eInvalidInput;  // a path along the profile's own plane sweeps no volume
  }
  return Acad::eOk;
}

// --- properties ---

Acad::ErrorStatus Solid::massProps(Mass& m) const {
  // The meaning of a to d depends on kind: sizes for the primitives, height and taper for an
  // extrusion, the angle for a revolution.
  const AcGeVector3d &x = xAxis, &y = yAxis, &z = zAxis;
  switch (kind) {
    case Kind::Empty:
    case Kind::Boolean:
      return Acad::eNotApplicable;
    case Kind::Box:
      // The origin is the centre of the box, while alongAxis starts at 0, so the start lies half
      // the height lower.
      m = alongAxis(origin - z * (c / 2), x, y, z, c, [&](double) {
        return Sec{a * b, 0, 0, b * a * a * a / 12, 0, a * b * b * b / 12};
      });
      break;
    case Kind::Wedge:
      m = alongAxis(origin - z * (c / 2), x, y, z, c, [&](double w) {
        // The section always begins at -a/2 and its far side moves from a/2 at the bottom to -a/2
        // at the top. With a = 4 and c = 2, half way up x1 is 0 and the width is 2.
        double x0 = -a / 2, x1 = a / 2 - a * w / c;
        double width = x1 - x0;
        return Sec{width * b, b * (x1 * x1 - x0 * x0) / 2, 0, b * (x1 * x1 * x1 - x0 * x0 * x0) / 3, 0, width * b * b * b / 12};
      });
      break;
    case Kind::Frustum:
      m = alongAxis(origin - z * (a / 2), x, y, z, a, [&](double w) {
        // The x radius changes linearly with height and the y radius keeps the ratio c / b.
        double rx = b + (d - b) * w / a, ry = c * rx / b;
        return Sec{kPi * rx * ry, 0, 0, kPi * rx * rx * rx * ry / 4, 0, kPi * rx * ry * ry * ry / 4};
      });
      break;
    case Kind::Sphere:
      m = alongAxis(origin - z * a, x, y, z, 2 * a, [&](double w) {
        // w is measured from the lowest point, so w - a is the height above the centre. The second
        // moments are of degree 4 in w, well within the exact range.
        double r2 = a * a - (w - a) * (w - a);
        return Sec{kPi * r2, 0, 0, kPi * r2 * r2 / 4, 0, kPi * r2 * r2 / 4};
      });
      break;
    case Kind::Torus: {
      // the tube's circle revolved about the frame's z axis
      Shape tube;
      tube.origin = origin;
      tube.xAxis = x;
      tube.yAxis = z;
      Edge e;
      e.curved = true;
      e.c = AcGePoint2d(a, 0);
      e.u = AcGeVector2d(b, 0);
      e.v = AcGeVector2d(0, b);
      e.sweep = kTwoPi;
      tube.loops.push_back({e});
      m = alongMotion(tube, {{true, {}, origin, z, kTwoPi}});
      break;
    }
    case Kind::Extrusion: {
      AcGeVector3d n = profile.normal();
      double h = std::fabs(a);
      // For a negative height the integration runs along -n with w from 0 to |a|. The axes are
      // then left-handed, which toWorld accepts.
      AcGeVector3d zz = a > 0 ? n : -n;
      if (b == 0) {
        // All sections are alike, so the moments are computed once.
        Sec s = secOf(profile.moments());
        m = alongAxis(profile.origin, profile.xAxis, profile.yAxis, zz, h, [&](double) { return s; });
      } else {
        Taper t;
        // Built once, then evaluated at each height. Corners and radii move linearly with w, so
        // second moments reach degree 4 and the integration stays exact for the flattened profile.
        if (!t.build(profile)) return Acad::eNotApplicable;
        double k = std::tan(b);
        m = alongAxis(profile.origin, profile.xAxis, profile.yAxis, zz, h,
                      [&](double w) { return secOf(t.at(w * k).moments()); });
      }
      break;
    }
    case Kind::Revolution:
      m = alongMotion(profile, {{true, {}, axisPoint, axisDir, a}});
      break;
    case Kind::Sweep: {
      std::vector<Move> moves;
      if (!movesOf(path, moves)) return Acad::eNotApplicable;
      m = alongMotion(profile, moves);
      break;
    }
  }
  // Catches zero, NaN and infinite volumes for all the kinds above. m has been overwritten by
  // then.
  if (!finite(m.volume) || !(m.volume > 0)) return Acad::eNotApplicable;
  return Acad::eOk;
}

Acad::ErrorStatus Solid::transformBy(const AcGeMatrix3d& m) {
  // Only a uniform scale with rotation, mirroring and translation keeps each kind what it is; a
  // stretched sphere, for one, could not be described by a single radius.
  if (!m.isUniScaledOrtho()) return Acad::eCannotScaleNonUniformly;
  double s = m.scale();
  if (!(s > 0) || !finite(s)) return Acad::eInvalidInput;
  // The work is done on a copy, so an error half way, for example in the second operand, leaves
  // this solid unchanged.
  Solid r = *this;
  bool mirrored = det3(m * AcGeVector3d(1, 0, 0), m * AcGeVector3d(0, 1, 0), m * AcGeVector3d(0, 0, 1)) < 0;
  switch (kind) {
    case Kind::Empty:
      break;
    case Kind::Box:
    case Kind::Wedge:
    case Kind::Frustum:
    case Kind::Torus:
    case Kind::Sphere:
      r.origin = m * origin;
      // Dividing by the scale keeps the axes unit vectors; the scale goes into the sizes instead.
      r.xAxis = (m * xAxis) / s;
      r.yAxis = (m * yAxis) / s;
      r.zAxis = (m * zAxis) / s;
      r.a *= s, r.b *= s, r.c *= s, r.d *= s;
      break;
    case Kind::Extrusion:
      if (Acad::ErrorStatus es = r.profile.transformBy(m); es != Acad::eOk) return es;
      // Shape::transformBy takes the normal from the mapped axes, which under a mirroring map is
      // opposite to the mapped normal, so the height changes sign. Mirroring z on a profile in the
      // xy plane leaves its axes alone and turns height 5 into -5. The taper is an angle and does
      // not scale.
      r.a = a * s * (mirrored ? -1 : 1);
      break;
    case Kind::Revolution:
      if (Acad::ErrorStatus es = r.profile.transformBy(m); es != Acad::eOk) return es;
      r.axisPoint = m * axisPoint;
      // Mirroring reverses the sense of rotation; turning the axis round restores it and keeps the
      // angle positive.
      r.axisDir = (m * axisDir) / s * (mirrored ? -1.0 : 1.0);
      break;
    case Kind::Sweep:
      if (Acad::ErrorStatus es = r.profile.transformBy(m); es != Acad::eOk) return es;
      // Needs no correction for mirroring, since movesOf derives each axis from the mapped u and
      // v.
      for (Edge3& e : r.path) e.transformBy(m);
      break;
    case Kind::Boolean:
      // Only the operands hold geometry. The solid's own a selects the operation, as addExtents
      // shows, and must not be scaled.
      for (Solid& o : r.operands)
        if (Acad::ErrorStatus es = o.transformBy(m); es != Acad::eOk) return es;
      break;
  }
  *this = std::move(r);
  return Acad::eOk;
}

void Solid::addExtents(AcDbExtents& e) const {
  // Adds the eight corners of a box in the solid's own frame. When that frame is turned against
  // the world axes, the result can be larger than the solid's tightest box.
  auto boxOf = [&](double hx, double hy, double zlo, double zhi) {
    for (double sx : {-hx, hx})
      for (double sy : {-hy, hy})
        for (double sz : {zlo, zhi}) e.addPoint(origin + xAxis * sx + yAxis * sy + zAxis * sz);
  };
  switch (kind) {
    case Kind::Empty:
      break;
    case Kind::Box:
    case Kind::Wedge:
      boxOf(a / 2, b / 2, -c / 2, c / 2);
      break;
    case Kind::Frustum: {
      // The top may be wider than the bottom: b = 2 and d = 3 give k = 1.5 for both radii.
      double k = std::max(1.0, d / b);
      boxOf(b * k, c * k, -a / 2, a / 2);
      break;
    }
    case Kind::Torus:
      boxOf(a + b, a + b, -b, b);
      break;
    case Kind::Sphere:
      boxOf(a, a, -a, a);
      break;
    case Kind::Extrusion: {
      // The sides are straight between corresponding points of the two ends, so the ends alone
      // bound the solid.
      profile.addExtents(e);
      Shape top = profile;
      if (b != 0) {
        Taper t;
        if (t.build(profile)) top = t.at(std::fabs(a) * std::tan(b));
      }
      // a is signed, so a negative height moves the far end against the normal.
      top.origin = top.origin + top.normal() * a;
      top.addExtents(e);
      break;
    }
    case Kind::Revolution:
    case Kind::Sweep: {
      std::vector<Move> moves;
      if (kind == Kind::Revolution) moves.push_back({true, {}, axisPoint, axisDir, a});
      else movesOf(path, moves);
      AcGeMatrix3d at;
      for (const Move& mv : moves) {
        // The profile is placed at steps of at most π/32, 64 for a full turn, and the box covers
        // these positions. A straight move needs just its two ends.
        int n = mv.rotation ? std::max(1, static_cast<int>(std::ceil(std::fabs(mv.angle) / (kPi / 32)))) : 1;
        for (int k = 0; k <= n; ++k) {
          // A fresh copy at each step keeps rounding errors from building up.
          Shape s = profile;
          s.transformBy(moveMatrix(mv, static_cast<double>(k) / n) * at);
          s.addExtents(e);
        }
        at = moveMatrix(mv, 1) * at;
      }
      break;
    }
    case Kind::Boolean: {
      if (operands.empty()) break;
      AcDbExtents first;
      operands[0].addExtents(first);
      // For a = 1 the result lies where both operands do, so the overlap of their boxes bounds it.
      // If the boxes do not meet, nothing is added.
      if (a == 1 && operands.size() > 1) {
        AcDbExtents second;
        operands[1].addExtents(second);
        if (first.isEmpty() || second.isEmpty()) break;
        AcGePoint3d lo(std::max(first.minPoint().x, second.minPoint().x), std::max(first.minPoint().y, second.minPoint().y),
                       std::max(first.minPoint().z, second.minPoint().z));
        AcGePoint3d hi(std::min(first.maxPoint().x, second.maxPoint().x), std::min(first.maxPoint().y, second.maxPoint().y),
                       std::min(first.maxPoint().z, second.maxPoint().z));
        if (lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z) {
          e.addPoint(lo);
          e.addPoint(hi);
        }
        break;
      }
      if (!first.isEmpty()) e.addExt(first);
      // For a = 0 the boxes of the other operands are added as well; for other values the first
      // operand's box is the whole answer.
      if (a == 0)
        for (size_t i = 1; i < operands.size(); ++i) operands[i].addExtents(e);
      break;
    }
  }
}

namespace {

// The order of the corners sets the face's normal, by way of Newell's sum in shapesFromEdges. An
// empty shape comes back when the points enclose no area, and planarFaces removes it.
Shape polygonFace(const std::vector<AcGePoint3d>& pts) {
  std::vector<Edge3> edges;
  for (size_t i = 0; i < pts.size(); ++i) {
    Edge3 e;
    e.p0 = pts[i];
    e.p1 = pts[(i + 1) % pts.size()];
    edges.push_back(e);
  }
  std::vector<Shape> out;
  shapesFromEdges(edges, out);
  return out.empty() ? Shape() : out.front();
}

// The normal points along u × v, so the caller chooses the side through the signs of the two
// vectors.
Shape ellipseFace(const AcGePoint3d& c, const AcGeVector3d& u, const AcGeVector3d& v) {
  Edge3 e;
  e.curved = true;
  e.c = c;
  e.u = u;
  e.v = v;
  e.sweep = kTwoPi;
  std::vector<Shape> out;
  shapesFromEdges({e}, out);
  return out.empty() ? Shape() : out.front();
}

}  // namespace

Acad::ErrorStatus Solid::planarFaces(std::vector<Shape>& faces) const {
  // Builds a point from coordinates in the solid's frame, measured from its centre.
  auto pt = [&](double u, double v, double w) { return origin + xAxis * u + yAxis * v + zAxis * w; };
  switch (kind) {
    case Kind::Empty:
    case Kind::Boolean:
      return Acad::eNotApplicable;
    case Kind::Box: {
      double x = a / 2, y = b / 2, z = c / 2;
      // Corners are listed so that, in a right-handed frame, the normals of box and wedge faces
      // point outwards: this one runs clockwise seen from above and faces -z.
      faces.push_back(polygonFace({pt(-x, -y, -z), pt(-x, y, -z), pt(x, y, -z), pt(x, -y, -z)}));
      faces.push_back(polygonFace({pt(-x, -y, z), pt(x, -y, z), pt(x, y, z), pt(-x, y, z)}));
      faces.push_back(polygonFace({pt(-x, -y, -z), pt(x, -y, -z), pt(x, -y, z), pt(-x, -y, z)}));
      faces.push_back(polygonFace({pt(-x, y, -z), pt(-x, y, z), pt(x, y, z), pt(x, y, -z)}));
      faces.push_back(polygonFace({pt(-x, -y, -z), pt(-x, -y, z), pt(-x, y, z), pt(-x, y, -z)}));
      faces.push_back(polygonFace({pt(x, -y, -z), pt(x, y, -z), pt(x, y, z), pt(x, -y, z)}));
      break;
    }
    case Kind::Wedge: {
      double x = a / 2, y = b / 2, z = c / 2;
      faces.push_back(polygonFace({pt(-x, -y, -z), pt(-x, y, -z), pt(x, y, -z), pt(x, -y, -z)}));
      faces.push_back(polygonFace({pt(-x, -y, -z), pt(-x, -y, z), pt(-x, y, z), pt(-x, y, -z)}));
      // The sloping face, from the bottom edge at +x to the top edge at -x.
      faces.push_back(polygonFace({pt(x, -y, -z), pt(x, y, -z), pt(-x, y, z), pt(-x, -y, z)}));
      faces.push_back(polygonFace({pt(-x, -y, -z), pt(x, -y, -z), pt(-x, -y, z)}));
      faces.push_back(polygonFace({pt(-x, y, -z), pt(-x, y, z), pt(x, y, -z)}));
      break;
    }
    case Kind::Frustum:
      // The minus on the y axis turns the normal to -z, away from the solid.
      faces.push_back(ellipseFace(pt(0, 0, -a / 2), xAxis * b, yAxis * -c));
      // A cone ends in a point and has no top face.
      if (d > 0) faces.push_back(ellipseFace(pt(0, 0, a / 2), xAxis * d, yAxis * (c * d / b)));
      break;
    case Kind::Torus:
    case Kind::Sphere:
      break;  // no planar faces
    case Kind::Extrusion: {
      Shape top = profile;
      AcGeVector3d shift = profile.normal() * a;
      Taper t;
      bool tapered = b != 0 && t.build(profile);
      if (tapered) top = t.at(std::fabs(a) * std::tan(b));
      top.origin = top.origin + shift;
      faces.push_back(profile);
      faces.push_back(top);
      for (size_t i = 0; i < profile.loops.size(); ++i) {
        const Loop& lo = profile.loops[i];
        // Loops correspond by index because Taper::at keeps their order.
        const Loop& hi = top.loops[i];
        // The counts differ when a loop with arcs was flattened for the taper; its edges then have
        // no partners and its sides are left out.
        if (lo.size() != hi.size()) continue;
        for (size_t k = 0; k < lo.size(); ++k) {
          if (lo[k].curved || hi[k].curved) continue;
          // The four corners lie in one plane, since a tapered edge stays parallel to the
          // original.
          faces.push_back(polygonFace({profile.toWorld(lo[k].p0), profile.toWorld(lo[k].p1), top.toWorld(hi[k].p1),
                                       top.toWorld(hi[k].p0)}));
        }
      }
      break;
    }
    case Kind::Revolution:
      // After a full turn the start and end profiles coincide inside the solid and are not faces.
      if (a < kTwoPi - 1e-12) {
        faces.push_back(profile);
        Shape end = profile;
        end.transformBy(AcGeMatrix3d::rotation(a, axisDir, axisPoint));
        faces.push_back(end);
      }
      break;
    case Kind::Sweep: {
      std::vector<Move> moves;
      movesOf(path, moves);
      AcGeMatrix3d at;
      // The product of all whole moves takes the profile straight to the path's end.
      for (const Move& mv : moves) at = moveMatrix(mv, 1) * at;
      faces.push_back(profile);
      Shape end = profile;
      end.transformBy(at);
      faces.push_back(end);
      break;
    }
  }
  faces.erase(std::remove_if(faces.begin(), faces.end(), [](const Shape& s) { return s.loops.empty(); }), faces.end());
  return Acad::eOk;
}

// Jacobi's method for a symmetric matrix: rotations in one coordinate plane after another shrink
// the off-diagonal entries until the diagonal holds the principal values. Results come in
// ascending order, each with its unit axis.
void principal(const double t[3][3], double values[3], AcGeVector3d axes[3]) {
  double a[3][3], v[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) a[i][j] = t[i][j];
  for (int sweep = 0; sweep < 50; ++sweep) {
    double off = std::fabs(a[0][1]) + std::fabs(a[0][2]) + std::fabs(a[1][2]);
    double scale = std::fabs(a[0][0]) + std::fabs(a[1][1]) + std::fabs(a[2][2]);
    // The limit is relative to the diagonal, so it works for tiny and huge solids alike; the cap
    // of 50 rounds ends the loop if rounding keeps it from being met.
    if (off <= 1e-15 * scale || off == 0) break;
    for (int p = 0; p < 2; ++p)
      for (int q = p + 1; q < 3; ++q) {
        if (a[p][q] == 0) continue;
        double theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
        // The tangent of the rotation that makes a[p][q] zero, taking the smaller of the two
        // possible angles for stability. With 2 and 2 on the diagonal and 1 beside it, theta is 0,
        // tt is 1, and the diagonal becomes 1 and 3.
        double tt = (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        double c = 1 / std::sqrt(tt * tt + 1), s = tt * c;
        // Columns first, then rows: together they form JᵀAJ, which keeps the matrix symmetric and
        // its principal values unchanged.
        for (int k = 0; k < 3; ++k) {
          double akp = a[k][p], akq = a[k][q];
          a[k][p] = c * akp - s * akq;
          a[k][q] = s * akp + c * akq;
        }
        for (int k = 0; k < 3; ++k) {
          double apk = a[p][k], aqk = a[q][k];
          a[p][k] = c * apk - s * aqk;
          a[q][k] = s * apk + c * aqk;
        }
        // The same rotations are collected in v, whose columns end up as the axes.
        for (int k = 0; k < 3; ++k) {
          double vkp = v[k][p], vkq = v[k][q];
          v[k][p] = c * vkp - s * vkq;
          v[k][q] = s * vkp + c * vkq;
        }
      }
  }
  int order[3] = {0, 1, 2};
  // Sorts indices instead of values, so each value stays with its own column of v.
  std::sort(order, order + 3, [&](int i, int j) { return a[i][i] < a[j][j]; });
  for (int k = 0; k < 3; ++k) {
    values[k] = a[order[k]][order[k]];
    axes[k] = AcGeVector3d(v[0][order[k]], v[1][order[k]], v[2][order[k]]);
  }
  // a right-handed set of axes
  if (axes[0].crossProduct(axes[1]).dotProduct(axes[2]) < 0) axes[2] = -axes[2];
}

}  // namespace cad::modeler
