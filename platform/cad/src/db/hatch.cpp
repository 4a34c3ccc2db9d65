// Hatches: boundary loops (polyline and edge loops), pattern definition lines, seed points, loops
// from boundary entities, user-defined pattern lines, the pattern clipped to the loops
// (even-odd), extents, transformation and explode.
#include <algorithm>
#include <cmath>

#include "cad/curves.h"
#include "cad/hatch.h"
#include "cad/polylines.h"
#include "db/core.h"
#include "db/fields.h"
#include "db/hostclass.h"
#include "db/xdata.h"

// Holds a hatch as two-dimensional loops, pattern lines and seed points in the plane set by
// mNormal and the z of mElevation, and turns them into world geometry on demand. loopsIn,
// patternIn and seedsIn rebuild these lists from the groups that their Out counterparts write,
// while appendLoop can also build a loop from entities. flatten is the shared step: it reduces a
// loop to points, which hatchSegments cuts the pattern lines against and which getGeomExtents and
// explode map to world coordinates. For a user-defined pattern the lines are derived data, rebuilt
// by evaluateHatch from the angle, the spacing and the double flag.
CAD_HOST_CLASS(AcDbHatch, AcDbEntity, "HATCH")
CAD_DEFINE_DWG_FIELDS(AcDbHatch, AcDbEntity)

namespace cad {
bool bulgeArc(const AcGePoint3d& p0, const AcGePoint3d& p1, double bulge, AcGePoint3d& center, double& radius,
              double& a0, double& a1);
double det3(const AcGeMatrix3d& m);
}  // namespace cad

namespace {

// Angles are held in radians. File mode converts them to degrees on the way out and back in angIn;
// the other modes pass the held value through unchanged, so the two functions must stay a matched
// pair.
double angOut(const cad::DxfStream& s, double rad) { return s.mode == cad::Mode::File ? cad::fileDegreesOf(rad) : rad; }
double angIn(const cad::DxfStream& s, double v) { return s.mode == cad::Mode::File ? cad::radiansOfFileDegrees(v) : v; }

AcGePoint3d p3(const AcGePoint2d& p) { return AcGePoint3d(p.x, p.y, 0); }
AcGePoint2d p2(const AcGePoint3d& p) { return AcGePoint2d(p.x, p.y); }

// A flattened loop in the hatch plane.
std::vector<AcGePoint2d> flatten(const AcDbHatch::Loop& l) {
  // The result is an implicitly closed ring: the first point is not repeated at the end, and
  // callers join the last point to the first with a modulo index.
  std::vector<AcGePoint2d> pts;
  if (l.polyline) {
    size_t n = l.points.size();
    for (size_t i = 0; i < n; ++i) {
      pts.push_back(l.points[i]);
      double b = i < l.bulges.size() ? l.bulges[i] : 0;
      // A bulge belongs to the segment that starts at its vertex. The last vertex's bulge
      // therefore counts only in a closed loop, where the modulo below wraps the segment back to
      // point 0.
      if (b != 0 && (l.closed || i + 1 < n)) {
        AcGePoint3d c;
        double r, a0, a1;
        if (cad::bulgeArc(p3(l.points[i]), p3(l.points[(i + 1) % n]), b, c, r, a0, a1)) {
          // The arc becomes 16 chords. Just the 15 inner points are added here, because both ends
          // are loop vertices. The angles a0 to a1 run counter-clockwise, so a positive bulge
          // walks up from a0 and a negative one down from a1. A bulge of 1 is a half circle,
          // giving steps of pi/16.
          double span = cad::normalizeAngle(a1 - a0);
          for (int k = 1; k < 16; ++k) {
            double a = b > 0 ? a0 + span * k / 16 : a1 - span * k / 16;
            pts.emplace_back(c.x + r * std::cos(a), c.y + r * std::sin(a));
          }
        }
      }
    }
    return pts;
  }
  // Line and arc edges leave out their end point and rely on the next edge starting there, so the
  // edges must be in order, head to tail.
  for (const auto& e : l.edges) {
    switch (e.type) {
      case AcDbHatch::kLine: pts.push_back(e.a); break;
      case AcDbHatch::kCirArc: {
        double s = e.start, t = e.end;
        double span = cad::normalizeAngle(t - s);
        // Equal start and end angles, which is also what 0 to two pi normalizes to, mean a full
        // circle and not an empty arc.
        if (span == 0) span = cad::kTwoPi;
        for (int k = 0; k < 32; ++k) {
          // A clockwise arc stores its angles negated, so the real angle is the negative of the
          // stored one. Stored 0 to pi/2 with ccw false runs from 0 down to -pi/2. transformBy
          // relies on the same convention.
          double a = e.ccw ? s + span * k / 32 : -(s + span * k / 32);
          pts.emplace_back(e.a.x + e.radius * std::cos(a), e.a.y + e.radius * std::sin(a));
        }
        break;
      }
      case AcDbHatch::kEllArc: {
        // For an ellipse, b is the major axis as a vector from the centre a, and radius holds the
        // ratio of minor to major axis. The minor axis is b turned by 90 degrees and scaled by
        // that ratio: b = (4, 0) with ratio 0.5 gives (0, 2).
        AcGeVector2d maj(e.b.x, e.b.y), minr(-e.b.y * e.radius, e.b.x * e.radius);
        double span = e.end - e.start;
        if (span <= 0) span += cad::kTwoPi;
        for (int k = 0; k < 32; ++k) {
          // The angle here is the ellipse parameter, not the polar angle of the point.
          double t = e.start + span * k / 32;
          if (!e.ccw) t = -t;
          pts.emplace_back(e.a.x + maj.x * std::cos(t) + minr.x * std::sin(t), e.a.y + maj.y * std::cos(t) + minr.y * std::sin(t));
        }
        break;
      }
      case AcDbHatch::kSpline: {
        // A spline edge is approximated by straight lines through its fit points, or through its
        // control points when it has none. Degree, knots and weights play no part in this.
        const auto& src = e.fit.empty() ? e.control : e.fit;
        for (const auto& p : src) pts.push_back(p);
        break;
      }
    }
  }
  return pts;
}

// The order of the groups is a contract with readEdge, which tests for each code in this same
// sequence and does not search for one that comes later.
void writeEdge(const AcDbHatch::Edge& e, cad::DxfStream& s) {
  s.putInt(72, e.type);
  switch (e.type) {
    case AcDbHatch::kLine:
      s.putPoint(10, p3(e.a), 2);
      s.putPoint(11, p3(e.b), 2);
      break;
    case AcDbHatch::kCirArc:
      s.putPoint(10, p3(e.a), 2);
      s.putReal(40, e.radius);
      s.putReal(50, angOut(s, e.start));
      s.putReal(51, angOut(s, e.end));
      s.putInt(73, e.ccw ? 1 : 0);
      break;
    case AcDbHatch::kEllArc:
      s.putPoint(10, p3(e.a), 2);
      s.putPoint(11, p3(e.b), 2);
      s.putReal(40, e.radius);
      s.putReal(50, angOut(s, e.start));
      s.putReal(51, angOut(s, e.end));
      s.putInt(73, e.ccw ? 1 : 0);
      break;
    case AcDbHatch::kSpline:
      s.putInt(94, e.degree);
      s.putInt(73, e.rational ? 1 : 0);
      s.putInt(74, e.periodic ? 1 : 0);
      s.putInt(95, static_cast<int64_t>(e.knots.size()));
      s.putInt(96, static_cast<int64_t>(e.control.size()));
      for (double k : e.knots) s.putReal(40, k);
      for (size_t i = 0; i < e.control.size(); ++i) {
        s.putPoint(10, p3(e.control[i]), 2);
        // A weight follows its own control point directly, which is how readEdge pairs the two.
        if (e.rational && i < e.weights.size()) s.putReal(42, e.weights[i]);
      }
      s.putInt(97, static_cast<int64_t>(e.fit.size()));
      for (const auto& p : e.fit) s.putPoint(11, p3(p), 2);
      if (e.hasTangents) {
        s.putPoint(12, AcGePoint3d(e.startTangent.x, e.startTangent.y, 0), 2);
        s.putPoint(13, AcGePoint3d(e.endTangent.x, e.endTangent.y, 0), 2);
      }
      break;
  }
}

// The take functions below read the current group and step past it without a check of code or end,
// so callers test with at() first or already know what group they stand on.
bool at(cad::DxfStream& s, int code) { return !s.atEnd() && s.cur().code == code; }
double takeReal(cad::DxfStream& s) { return s.items[s.pos++].v.asReal(); }
int64_t takeInt(cad::DxfStream& s) { return s.items[s.pos++].v.asInt(); }
AcGePoint2d takePoint(cad::DxfStream& s) { return p2(s.items[s.pos++].v.p); }

// Must be called with the stream on group 72. A group that is absent leaves the edge's default
// value in place. An unknown type consumes just the 72, and the edge loop in loopsIn then ends
// unless another 72 follows.
AcDbHatch::Edge readEdge(cad::DxfStream& s) {
  AcDbHatch::Edge e;
  e.type = static_cast<int16_t>(takeInt(s));
  switch (e.type) {
    case AcDbHatch::kLine:
      if (at(s, 10)) e.a = takePoint(s);
      if (at(s, 11)) e.b = takePoint(s);
      break;
    case AcDbHatch::kCirArc:
    case AcDbHatch::kEllArc:
      if (at(s, 10)) e.a = takePoint(s);
      if (e.type == AcDbHatch::kEllArc && at(s, 11)) e.b = takePoint(s);
      if (at(s, 40)) e.radius = takeReal(s);
      if (at(s, 50)) e.start = angIn(s, takeReal(s));
      if (at(s, 51)) e.end = angIn(s, takeReal(s));
      if (at(s, 73)) e.ccw = takeInt(s) != 0;
      break;
    case AcDbHatch::kSpline: {
      if (at(s, 94)) e.degree = static_cast<int32_t>(takeInt(s));
      if (at(s, 73)) e.rational = takeInt(s) != 0;
      if (at(s, 74)) e.periodic = takeInt(s) != 0;
      // The knot and control point counts are stepped over, not used: the lists below run for as
      // long as their group code repeats.
      if (at(s, 95)) takeInt(s);
      if (at(s, 96)) takeInt(s);
      while (at(s, 40)) e.knots.push_back(takeReal(s));
      while (at(s, 10)) {
        e.control.push_back(takePoint(s));
        if (at(s, 42)) e.weights.push_back(takeReal(s));
      }
      if (at(s, 97)) {
        takeInt(s);
        while (at(s, 11)) e.fit.push_back(takePoint(s));
      }
      if (at(s, 12)) {
        AcGePoint2d t = takePoint(s);
        e.startTangent = AcGeVector2d(t.x, t.y);
        e.hasTangents = true;
      }
      if (at(s, 13)) {
        AcGePoint2d t = takePoint(s);
        e.endTangent = AcGeVector2d(t.x, t.y);
      }
      break;
    }
    default: break;
  }
  return e;
}

}  // namespace

AcDbHatch::AcDbHatch() = default;
AcDbHatch::~AcDbHatch() = default;
void AcDbHatch::clearLoops() { mLoops.clear(); }

// The meaning of group 72 depends on the loop: it is the bulge flag in a polyline loop and the
// edge type in an edge loop. Group 92 comes first so that loopsIn knows which of the two layouts
// follows.
void AcDbHatch::loopsOut(const AcDbObject* o, cad::DxfStream& s) {
  auto* h = static_cast<const AcDbHatch*>(o);
  s.putInt(91, static_cast<int64_t>(h->mLoops.size()));
  for (const auto& l : h->mLoops) {
    // The polyline bit is taken from l.polyline, and loopsIn strips it from the flags again, so
    // the boolean decides the layout.
    s.putInt(92, l.flags | (l.polyline ? kPolyline : 0));
    if (l.polyline) {
      s.putInt(72, l.hasBulge ? 1 : 0);
      s.putInt(73, l.closed ? 1 : 0);
      s.putInt(93, static_cast<int64_t>(l.points.size()));
      for (size_t i = 0; i < l.points.size(); ++i) {
        s.putPoint(10, p3(l.points[i]), 2);
        if (l.hasBulge) s.putReal(42, i < l.bulges.size() ? l.bulges[i] : 0);
      }
    } else {
      s.putInt(93, static_cast<int64_t>(l.edges.size()));
      for (const auto& e : l.edges) writeEdge(e, s);
    }
    // Drawing files leave out null and erased boundary ids, while the other modes keep them all.
    // The count must use the same test as the loop that writes the ids, or the reader would expect
    // the wrong number of 330 groups.
    size_t n = 0;
    for (auto id : l.boundary)
      if (s.mode != cad::Mode::File || (!id.isNull() && !id.isErased())) ++n;
    s.putInt(97, static_cast<int64_t>(n));
    for (auto id : l.boundary)
      if (s.mode != cad::Mode::File || (!id.isNull() && !id.isErased())) s.putId(330, id);
  }
}

void AcDbHatch::loopsIn(AcDbObject* o, cad::DxfStream& s, bool) {
  auto* h = static_cast<AcDbHatch*>(o);
  h->mLoops.clear();
  int64_t n = takeInt(s);
  // Lists sized once, for no more than the groups that follow (a count is the file's word).
  const auto room = [&s](int64_t count) {
    return static_cast<size_t>(std::clamp<int64_t>(count, 0, static_cast<int64_t>(s.items.size() - s.pos)));
  };
  h->mLoops.reserve(room(n));
  // Each list stops at its count or at the first group with another code, whichever comes first. A
  // count that is too large therefore cannot carry the reading past the end of the stream.
  for (int64_t k = 0; k < n && at(s, 92); ++k) {
    Loop l;
    int32_t flags = static_cast<int32_t>(takeInt(s));
    l.polyline = (flags & kPolyline) != 0;
    l.flags = flags & ~kPolyline;
    if (l.polyline) {
      if (at(s, 72)) l.hasBulge = takeInt(s) != 0;
      if (at(s, 73)) l.closed = takeInt(s) != 0;
      int64_t nv = at(s, 93) ? takeInt(s) : 0;
      l.points.reserve(room(nv));
      l.bulges.reserve(room(nv));
      for (int64_t v = 0; v < nv && at(s, 10); ++v) {
        l.points.push_back(takePoint(s));
        // A vertex without group 42 gets a zero bulge, which keeps points and bulges the same
        // length and matched by index.
        l.bulges.push_back(at(s, 42) ? takeReal(s) : 0);
      }
    } else {
      int64_t ne = at(s, 93) ? takeInt(s) : 0;
      for (int64_t e = 0; e < ne && at(s, 72); ++e) l.edges.push_back(readEdge(s));
    }
    int64_t nb = at(s, 97) ? takeInt(s) : 0;
    for (int64_t b = 0; b < nb && at(s, 330); ++b) l.boundary.push_back(s.items[s.pos++].v.id);
    h->mLoops.push_back(std::move(l));
  }
}

void AcDbHatch::loopsReset(AcDbObject* o) { static_cast<AcDbHatch*>(o)->mLoops.clear(); }

void AcDbHatch::patternOut(const AcDbObject* o, cad::DxfStream& s) {
  auto* h = static_cast<const AcDbHatch*>(o);
  s.putInt(75, h->mStyle);
  s.putInt(76, h->mPatternType);
  // A solid hatch has no pattern groups in a drawing file. Binary mode writes them anyway, along
  // with the spacing in group 48, so that a copy keeps settings a solid fill does not show.
  if (!h->mSolid || s.mode == cad::Mode::Binary) {
    s.putReal(52, angOut(s, h->mAngle));
    s.putReal(41, h->mScale);
    s.putInt(77, h->mDouble ? 1 : 0);
    s.putInt(78, static_cast<int64_t>(h->mLines.size()));
    for (const auto& l : h->mLines) {
      s.putReal(53, angOut(s, l.angle));
      s.putReal(43, l.base.x);
      s.putReal(44, l.base.y);
      s.putReal(45, l.offset.x);
      s.putReal(46, l.offset.y);
      s.putInt(79, static_cast<int64_t>(l.dashes.size()));
      for (double d : l.dashes) s.putReal(49, d);
    }
  }
  if (s.mode == cad::Mode::Binary) s.putReal(48, h->mSpace);
  if (h->mPixel != 0 || s.mode == cad::Mode::Binary) s.putReal(47, h->mPixel);
}

// Called with the stream on one of the pattern codes and handles one such group per call. Group 78
// is the exception: it takes its whole block of lines, including the nested codes 53, 43 to 46, 79
// and 49.
void AcDbHatch::patternIn(AcDbObject* o, cad::DxfStream& s, bool) {
  auto* h = static_cast<AcDbHatch*>(o);
  int c = s.cur().code;
  switch (c) {
    case 75: h->mStyle = static_cast<int16_t>(takeInt(s)); return;
    case 76: h->mPatternType = static_cast<int16_t>(takeInt(s)); return;
    case 52: h->mAngle = angIn(s, takeReal(s)); return;
    case 41: h->mScale = takeReal(s); return;
    case 77: h->mDouble = takeInt(s) != 0; return;
    case 47: h->mPixel = takeReal(s); return;
    case 48: h->mSpace = takeReal(s); return;
    case 78: {
      h->mLines.clear();
      int64_t n = takeInt(s);
      for (int64_t k = 0; k < n && at(s, 53); ++k) {
        PatternLine l;
        l.angle = angIn(s, takeReal(s));
        if (at(s, 43)) l.base.x = takeReal(s);
        if (at(s, 44)) l.base.y = takeReal(s);
        if (at(s, 45)) l.offset.x = takeReal(s);
        if (at(s, 46)) l.offset.y = takeReal(s);
        int64_t nd = at(s, 79) ? takeInt(s) : 0;
        for (int64_t d = 0; d < nd && at(s, 49); ++d) l.dashes.push_back(takeReal(s));
        h->mLines.push_back(l);
      }
      // File mode writes no spacing, so for user-defined patterns it is recovered as the length of
      // the first line's offset: (-2, 0) gives 2. This needs group 76 to have been read before
      // group 78. In binary mode group 48 comes later and replaces the derived value.
      if (h->mPatternType == kUserDefined && !h->mLines.empty()) {
        const auto& l = h->mLines.front();
        h->mSpace = std::hypot(l.offset.x, l.offset.y);
      }
      return;
    }
    // An unhandled code must still be stepped over, or the stream would stay on the same group.
    default: ++s.pos; return;
  }
}

void AcDbHatch::patternReset(AcDbObject* o) { static_cast<AcDbHatch*>(o)->mLines.clear(); }

// Seed points use group 10, the same code as the elevation. The count in group 98 lets seedsIn
// take them as one block, before they could be read as that field.
void AcDbHatch::seedsOut(const AcDbObject* o, cad::DxfStream& s) {
  auto* h = static_cast<const AcDbHatch*>(o);
  s.putInt(98, static_cast<int64_t>(h->mSeeds.size()));
  for (const auto& p : h->mSeeds) s.putPoint(10, p3(p), 2);
}
void AcDbHatch::seedsIn(AcDbObject* o, cad::DxfStream& s, bool) {
  auto* h = static_cast<AcDbHatch*>(o);
  h->mSeeds.clear();
  int64_t n = takeInt(s);
  for (int64_t k = 0; k < n && at(s, 10); ++k) h->mSeeds.push_back(takePoint(s));
}
void AcDbHatch::seedsReset(AcDbObject* o) { static_cast<AcDbHatch*>(o)->mSeeds.clear(); }

const cad::FieldTable* AcDbHatch::fieldTableOf() {
  using namespace cad;
  using H = AcDbHatch;
  // The codes listed after 75 lead to patternIn too. The codes nested in group 78 need no entry,
  // as patternIn consumes them itself.
  static const FieldTable t{AcDbEntity::fieldTableOf(), {
      sub("AcDbHatch"),
      fld<&H::mElevation>(10,   FK::Point3,  P(0, 0, 0)),
      fld<&H::mNormal>(210,     FK::Vector3, kZ()),
      fld<&H::mPattern>(2,      FK::String,  S("SOLID")),
      fld<&H::mSolid>(70,       FK::Int16,   I(1)),
      fld<&H::mAssociative>(71, FK::Int16,   I(0)),
      custom(91, &H::loopsOut, &H::loopsIn, &H::loopsReset),
      custom(75, &H::patternOut, &H::patternIn, &H::patternReset, 0, {76, 52, 41, 77, 78, 47, 48}),
      custom(98, &H::seedsOut, &H::seedsIn, &H::seedsReset),
  }};
  return &t;
}

Acad::ErrorStatus AcDbHatch::setElevation(double e) { mElevation = AcGePoint3d(0, 0, e); return Acad::eOk; }
// Stored at unit length, and a zero vector is refused. Loop points are not recomputed: they stay
// as plane coordinates, so a new normal turns the existing loops in space.
Acad::ErrorStatus AcDbHatch::setNormal(const AcGeVector3d& n) { if (n.isZeroLength()) return Acad::eInvalidInput; mNormal = n.normal(); return Acad::eOk; }
Acad::ErrorStatus AcDbHatch::setAssociative(bool v) { mAssociative = v; return Acad::eOk; }
Acad::ErrorStatus AcDbHatch::setHatchStyle(HatchStyle s) { mStyle = static_cast<int16_t>(s); return Acad::eOk; }
Acad::ErrorStatus AcDbHatch::setPattern(HatchPatternType type, const char* name) {
  mPatternType = static_cast<int16_t>(type);
  // A null or empty name falls back to a default for the type. Solid fill is then decided by the
  // name, except that a user-defined pattern is made of lines whatever its name is.
  mPattern = name && *name ? name : (type == kUserDefined ? "_USER" : "SOLID");
  mSolid = cad::namesEqual(mPattern, "SOLID");
  if (type == kUserDefined) {
    mSolid = false;
    evaluateHatch();
  }
  return Acad::eOk;
}
Acad::ErrorStatus AcDbHatch::setPatternAngle(double a) { mAngle = a; if (mPatternType == kUserDefined) evaluateHatch(); return Acad::eOk; }
// The spacing must be above zero because evaluateHatch uses it as the distance between lines;
// hatchSegments drops a line family whose distance is close to zero.
Acad::ErrorStatus AcDbHatch::setPatternSpace(double s) { if (s <= 0) return Acad::eInvalidInput; mSpace = s; if (mPatternType == kUserDefined) evaluateHatch(); return Acad::eOk; }
Acad::ErrorStatus AcDbHatch::setPatternScale(double s) { if (s <= 0) return Acad::eInvalidInput; mScale = s; return Acad::eOk; }
Acad::ErrorStatus AcDbHatch::setPatternDouble(bool v) { mDouble = v; if (mPatternType == kUserDefined) evaluateHatch(); return Acad::eOk; }

// Does nothing for other pattern types, whose lines come from setPatternLines or from the stream.
// With angle 0 and spacing 2 it makes one family with offset (0, 2); the double flag adds a second
// at pi/2 with offset (-2, 0).
Acad::ErrorStatus AcDbHatch::evaluateHatch(bool) {
  if (mPatternType != kUserDefined) return Acad::eOk;
  mLines.clear();
  for (int k = 0; k < (mDouble ? 2 : 1); ++k) {
    PatternLine l;
    l.angle = cad::normalizeAngle(mAngle + k * cad::kPi / 2);
    l.offset = AcGeVector2d(-std::sin(l.angle) * mSpace, std::cos(l.angle) * mSpace);
    mLines.push_back(l);
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setPatternLines(const std::vector<PatternLine>& lines) {
  // Refused for user-defined patterns, since the next evaluateHatch would overwrite the given
  // lines.
  if (mPatternType == kUserDefined) return Acad::eNotApplicable;
  mLines = lines;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::appendLoop(const Loop& loop) {
  mLoops.push_back(loop);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::removeLoopAt(int i) {
  if (i < 0 || i >= numLoops()) return Acad::eInvalidIndex;
  mLoops.erase(mLoops.begin() + i);
  return Acad::eOk;
}

// The normal and the associative flag must be set before this call: the normal places the points
// and the flag decides whether the source ids are kept. The loop is built locally and added at the
// end, so a bad id returns eInvalidInput and leaves the hatch unchanged.
Acad::ErrorStatus AcDbHatch::appendLoop(int32_t loopType, const AcDbObjectIdArray& ids) {
  Loop loop;
  loop.flags = loopType;
  // Dropping z projects the entity onto the hatch plane along the normal.
  auto toPlane = [&](const AcGePoint3d& w) { return p2(cad::wcsToOcs(w, mNormal)); };
  for (auto id : ids) {
    auto* ent = AcDbEntity::cast(cad::objectOf(id));
    if (!ent || ent->isErased()) return Acad::eInvalidInput;
    // A polyline can only be a whole loop by itself. Among several ids it matches no branch below
    // and the call fails.
    if (auto* pl = AcDbPolyline::cast(ent); pl && ids.length() == 1) {
      loop.polyline = true;
      loop.closed = pl->isClosed();
      for (unsigned k = 0; k < pl->numVerts(); ++k) {
        AcGePoint3d w;
        pl->getPointAt(k, w);
        loop.points.push_back(toPlane(w));
        double b = 0;
        pl->getBulgeAt(k, b);
        loop.bulges.push_back(b);
        if (b != 0) loop.hasBulge = true;
      }
    } else if (auto* cp = AcDbComplexPolyline::cast(ent); cp && ids.length() == 1) {
      std::vector<AcGePoint3d> pts;
      std::vector<double> bulges;
      cp->getVertices(pts, &bulges);
      loop.polyline = true;
      loop.closed = cp->isClosed();
      for (size_t k = 0; k < pts.size(); ++k) {
        loop.points.push_back(toPlane(pts[k]));
        loop.bulges.push_back(bulges[k]);
        if (bulges[k] != 0) loop.hasBulge = true;
      }
    } else if (auto* l = AcDbLine::cast(ent)) {
      Edge e;
      e.type = kLine;
      e.a = toPlane(l->startPoint());
      e.b = toPlane(l->endPoint());
      loop.edges.push_back(e);
    } else if (auto* a = AcDbArc::cast(ent)) {
      Edge e;
      e.type = kCirArc;
      e.a = toPlane(a->center());
      e.radius = a->radius();
      e.start = a->startAngle();
      e.end = a->endAngle();
      loop.edges.push_back(e);
    } else if (auto* c = AcDbCircle::cast(ent)) {
      Edge e;
      e.type = kCirArc;
      e.a = toPlane(c->center());
      e.radius = c->radius();
      e.start = 0;
      // A circle is stored as an arc from 0 to two pi, the form that transformBy recognizes and
      // restores.
      e.end = cad::kTwoPi;
      loop.edges.push_back(e);
    } else if (auto* el = AcDbEllipse::cast(ent)) {
      Edge e;
      e.type = kEllArc;
      e.a = toPlane(el->center());
      // The major axis is converted as a vector, not a point, because b is relative to the centre.
      AcGeVector3d m = cad::wcsToOcs(el->majorAxis(), mNormal);
      e.b = AcGePoint2d(m.x, m.y);
      e.radius = el->radiusRatio();
      e.start = el->startParam();
      e.end = el->endParam();
      loop.edges.push_back(e);
    } else {
      return Acad::eInvalidInput;
    }
    if (mAssociative) loop.boundary.push_back(id);
  }
  mLoops.push_back(std::move(loop));
  return Acad::eOk;
}

// Dashes are not applied: each result is an unbroken stretch of a pattern line inside the loops.
std::vector<std::pair<AcGePoint3d, AcGePoint3d>> AcDbHatch::hatchSegments() const {
  std::vector<std::pair<AcGePoint3d, AcGePoint3d>> out;
  std::vector<std::vector<AcGePoint2d>> polys;
  double minx = 1e300, miny = 1e300, maxx = -1e300, maxy = -1e300;
  for (const auto& l : mLoops) {
    polys.push_back(flatten(l));
    for (const auto& p : polys.back()) {
      minx = std::min(minx, p.x); maxx = std::max(maxx, p.x);
      miny = std::min(miny, p.y); maxy = std::max(maxy, p.y);
    }
  }
  // Without loop points the box was never filled and minx is still above maxx.
  if (polys.empty() || minx > maxx) return out;
  double z = mElevation.z;
  for (const auto& pl : mLines) {
    AcGeVector2d d(std::cos(pl.angle), std::sin(pl.angle));
    AcGeVector2d nrm(-d.y, d.x);
    // The offset is split into step, the distance between neighbouring lines, and shift, the slide
    // along the line from one to the next. Angle 0 with offset (1, 2) gives step 2 and shift 1. A
    // step near zero would put all lines on top of each other and divide by zero below.
    double step = pl.offset.x * nrm.x + pl.offset.y * nrm.y;
    if (std::fabs(step) < 1e-9) continue;
    double shift = pl.offset.x * d.x + pl.offset.y * d.y;
    double lo = 1e300, hi = -1e300;
    // The distances of the four box corners from the base line bound the lines that can meet the
    // loops. For horizontal lines with step 2 and a box from y = 1 to 7, k runs from -1 to 5; the
    // extra lines at each end simply find no crossings.
    for (double cx : {minx, maxx})
      for (double cy : {miny, maxy}) {
        double v = (cx - pl.base.x) * nrm.x + (cy - pl.base.y) * nrm.y;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
    long k0 = static_cast<long>(std::floor(std::min(lo, hi) / std::fabs(step))) - 1;
    long k1 = static_cast<long>(std::ceil(std::max(lo, hi) / std::fabs(step))) + 1;
    if (k1 - k0 > 20000) continue;  // far too dense to draw
    for (long k = k0; k <= k1; ++k) {
      double off = k * std::fabs(step);
      // Lines are numbered by the size of the step, so with a negative step line k is really
      // repetition -k of the offset, and the slide along the line changes sign to match.
      AcGePoint2d o(pl.base.x + nrm.x * off + d.x * shift * k * (step < 0 ? -1 : 1),
                    pl.base.y + nrm.y * off + d.y * shift * k * (step < 0 ? -1 : 1));
      std::vector<double> ts;
      for (const auto& poly : polys) {
        size_t n = poly.size();
        for (size_t i = 0; i < n; ++i) {
          const auto& a = poly[i];
          const auto& b = poly[(i + 1) % n];
          double da = (a.x - o.x) * nrm.x + (a.y - o.y) * nrm.y;
          double db = (b.x - o.x) * nrm.x + (b.y - o.y) * nrm.y;
          // A point exactly on the line counts as not above it. A corner on the line is thus
          // counted consistently by both its edges, and each closed ring yields an even number of
          // crossings. The test also ensures da and db differ, so the division is defined: da = 3
          // and db = -1 give f = 0.75.
          if ((da > 0) == (db > 0)) continue;
          double f = da / (da - db);
          double px = a.x + (b.x - a.x) * f, py = a.y + (b.y - a.y) * f;
          ts.push_back((px - o.x) * d.x + (py - o.y) * d.y);
        }
      }
      // Crossings from all loops are sorted together and paired, which is the even-odd rule: 0, 2,
      // 5 and 8 give the pieces 0 to 2 and 5 to 8, leaving an inner loop's span open.
      std::sort(ts.begin(), ts.end());
      for (size_t i = 0; i + 1 < ts.size(); i += 2) {
        AcGePoint3d a(o.x + d.x * ts[i], o.y + d.y * ts[i], z), b(o.x + d.x * ts[i + 1], o.y + d.y * ts[i + 1], z);
        out.emplace_back(cad::ocsToWcs(a, mNormal), cad::ocsToWcs(b, mNormal));
      }
    }
  }
  return out;
}

// Measured on the flattened loops, so curves count by their sample points and spline edges by
// their fit or control points. The argument is reset first, and stays empty when eNullExtents is
// returned.
Acad::ErrorStatus AcDbHatch::getGeomExtents(AcDbExtents& e) const {
  e = AcDbExtents();
  for (const auto& l : mLoops)
    for (const auto& p : flatten(l)) e.addPoint(cad::ocsToWcs(AcGePoint3d(p.x, p.y, mElevation.z), mNormal));
  return e.isEmpty() ? Acad::eNullExtents : Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::transformBy(const AcGeMatrix3d& m) {
  AcGeVector3d n = (m * mNormal).normal();
  // Tested before any member is changed, so a matrix that flattens the normal leaves the hatch as
  // it was.
  if (n.isZeroLength()) return Acad::eInvalidInput;
  AcGeVector3d ax = cad::arbitraryXAxis(mNormal);
  // The scale is measured along one axis of the plane and applied to radii, pattern scale and
  // spacing alike, which suits matrices that scale evenly.
  double s = (m * ax).length();
  // A mirroring matrix reverses the turning direction within the plane, so bulges change sign and
  // arcs change direction.
  bool flip = cad::det3(m) < 0;
  double z = mElevation.z;
  // The lambdas below work from copies of the old normal and elevation, going from old plane to
  // world, through the matrix, and into the new plane.
  AcGeVector3d oldN = mNormal;
  auto mapPoint = [&](const AcGePoint2d& p) {
    AcGePoint3d q = cad::wcsToOcs(m * cad::ocsToWcs(AcGePoint3d(p.x, p.y, z), oldN), n);
    return q;
  };
  auto mapVector = [&](const AcGeVector2d& v) {
    AcGeVector3d q = cad::wcsToOcs(m * cad::ocsToWcs(AcGeVector3d(v.x, v.y, 0), oldN), n);
    return AcGeVector2d(q.x, q.y);
  };
  auto mapAngle = [&](double a) {
    AcGeVector2d v = mapVector(AcGeVector2d(std::cos(a), std::sin(a)));
    return cad::normalizeAngle(std::atan2(v.y, v.x));
  };
  double newZ = mapPoint(AcGePoint2d(0, 0)).z;
  for (auto& l : mLoops) {
    for (auto& p : l.points) p = p2(mapPoint(p));
    if (flip)
      for (auto& b : l.bulges) b = -b;
    for (auto& e : l.edges) {
      switch (e.type) {
        case kLine:
          e.a = p2(mapPoint(e.a));
          e.b = p2(mapPoint(e.b));
          break;
        case kCirArc: {
          // Undo the negation of clockwise arcs to get real angles, map those, then negate again
          // if the result is clockwise. Mirroring x on a counter-clockwise arc from 0 to pi/2
          // gives real angles pi and pi/2, stored as -pi and -pi/2 with ccw false.
          double s0 = e.ccw ? e.start : -e.start, s1 = e.ccw ? e.end : -e.end;
          e.a = p2(mapPoint(e.a));
          e.radius *= s;
          double n0 = mapAngle(s0), n1 = mapAngle(s1);
          bool ccw = e.ccw != flip;
          e.ccw = ccw;
          e.start = ccw ? n0 : -n0;
          e.end = ccw ? n1 : -n1;
          // Both ends of a full circle map to the same angle, so the full range is written back
          // explicitly.
          if (std::fabs(std::fabs(s1 - s0) - cad::kTwoPi) < 1e-12) {
            e.start = 0;
            e.end = cad::kTwoPi;
          }
          break;
        }
        case kEllArc:
          e.a = p2(mapPoint(e.a));
          {
            AcGeVector2d v = mapVector(AcGeVector2d(e.b.x, e.b.y));
            e.b = AcGePoint2d(v.x, v.y);
          }
          // The axis ratio and the parameters stay as they are. The minor axis is derived from the
          // mapped major axis, so reversing the direction is enough to express a mirror.
          if (flip) e.ccw = !e.ccw;
          break;
        case kSpline:
          for (auto& p : e.control) p = p2(mapPoint(p));
          for (auto& p : e.fit) p = p2(mapPoint(p));
          e.startTangent = mapVector(e.startTangent);
          e.endTangent = mapVector(e.endTangent);
          break;
      }
    }
  }
  for (auto& p : mSeeds) p = p2(mapPoint(p));
  for (auto& l : mLines) {
    l.angle = mapAngle(l.angle);
    AcGePoint3d b = mapPoint(l.base);
    l.base = AcGePoint2d(b.x, b.y);
    l.offset = mapVector(l.offset);
  }
  mAngle = mapAngle(mAngle);
  mScale *= s;
  mSpace *= s;
  mNormal = n;
  mElevation = AcGePoint3d(0, 0, newZ);
  // The extended data is transformed last, and its status becomes the result of the call.
  return cad::xdataFollows(this, m);
}

// A solid hatch yields its loop outlines and other hatches their clipped pattern lines. The new
// lines are handed over through the array and are not added to a database here. An empty hatch
// returns eOk and adds nothing.
Acad::ErrorStatus AcDbHatch::explode(AcDbVoidPtrArray& set) const {
  // A piece of no length (a spline edge's last point repeats the next edge's first; a pattern
  // line touching a corner) is no piece.
  auto append = [&](const AcGePoint3d& a, const AcGePoint3d& b) {
    if (a.distanceTo(b) <= AcGeContext::gTol.equalPoint()) return;
    auto* line = new AcDbLine(a, b);
    line->setPropertiesFrom(this);
    set.append(line);
  };
  if (mSolid) {
    for (const auto& l : mLoops) {
      auto pts = flatten(l);
      for (size_t i = 0; i < pts.size(); ++i) {
        const auto& a = pts[i];
        const auto& b = pts[(i + 1) % pts.size()];
        append(cad::ocsToWcs(AcGePoint3d(a.x, a.y, mElevation.z), mNormal),
               cad::ocsToWcs(AcGePoint3d(b.x, b.y, mElevation.z), mNormal));
      }
    }
    return Acad::eOk;
  }
  for (const auto& seg : hatchSegments()) append(seg.first, seg.second);
  return Acad::eOk;
}
