// The host's commands that make single entities in the UCS plane: ELLIPSE (whole or an elliptical
// arc; whole also as an old-style polyline of arcs with PELLIPSE 1), XLINE and RAY (construction
// lines; XLINE also at an angle to a line, bisects angles and offsets lines), SOLID (filled triangles and quadrilaterals), and the transparent measuring
// command DIST.
#include <algorithm>
#include <cmath>

#include "cad/convert.h"
#include "cad/curves.h"
#include "cad/database.h"
#include "cad/input.h"
#include "cad/polylines.h"
#include "cad/selection.h"
#include "cad/surfaces.h"
#include "cad/sysvars.h"
#include "hostcmds.h"
#include "internal.h"

namespace cad {

namespace {

constexpr double kPointTol = 1e-10;

AcGeVector3d ucsZ() { return ucsToWcsVector(AcGeVector3d(0, 0, 1)).normal(); }

bool samePoint(const AcGePoint3d& a, const AcGePoint3d& b) { return a.distanceTo(b) <= kPointTol; }

// A second point that must differ from the first; asked again until it does. `what` is said
// when it does not.
int distinctPoint(const char* prompt, const AcGePoint3d& from, AcGePoint3d& out, const char* what, int flags = 0) {
  for (;;) {
    int rc = cmd::point(prompt, &from, out, flags);
    if (rc != RTNORM || !samePoint(from, out)) return rc;
    printText(std::string("\n") + what);
  }
}

// --- ELLIPSE ---

// A closed 2D polyline of arcs that stays within `tolerance` of the ellipse (UCS centre, UCS
// half axes). Each arc passes through the ellipse at the ends and the middle of its parameter
// span; the spans are halved until the widest gap, sampled along each span, is within tolerance.
std::vector<std::pair<AcGePoint3d, double>> ellipseArcs(const AcGePoint3d& c, const AcGeVector3d& major,
                                                        const AcGeVector3d& minor, double tolerance) {
  auto at = [&](double t) { return c + major * std::cos(t) + minor * std::sin(t); };
  std::vector<std::pair<AcGePoint3d, double>> out;
  for (int n = 8; n <= 4096; n *= 2) {
    out.clear();
    double worst = 0;
    for (int k = 0; k < n; ++k) {
      double t0 = kTwoPi * k / n, t1 = kTwoPi * (k + 1) / n, tm = (t0 + t1) / 2;
      AcGePoint3d a = at(t0), m = at(tm), b = at(t1);
      // The arc through a, m, b: its centre, radius and sweep give the bulge.
      double ax = a.x - m.x, ay = a.y - m.y, bx = b.x - m.x, by = b.y - m.y;
      double d = 2 * (ax * by - ay * bx);
      double bulge = 0;
      if (std::fabs(d) > 1e-300) {
        double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by;
        AcGePoint3d o(m.x + (by * a2 - ay * b2) / d, m.y + (ax * b2 - bx * a2) / d, c.z);
        double r = o.distanceTo(AcGePoint3d(a.x, a.y, c.z));
        double sweep = std::atan2((a - o).x * (b - o).y - (a - o).y * (b - o).x, (a - o).x * (b - o).x + (a - o).y * (b - o).y);
        bulge = std::tan(sweep / 4);
        for (int s = 1; s < 8; ++s) {
          AcGePoint3d p = at(t0 + (t1 - t0) * s / 8);
          worst = std::max(worst, std::fabs(o.distanceTo(AcGePoint3d(p.x, p.y, c.z)) - r));
        }
      }
      out.push_back({a, bulge});
    }
    if (worst <= tolerance) break;
  }
  return out;
}

// The ellipse parameter of the point at `angle` from the first axis, on the ellipse of half
// axes `first` (along it) and `other`.
double parameterAt(double angle, double first, double other) {
  return std::atan2(first * std::sin(angle), other * std::cos(angle));
}

// The start and end of an elliptical arc, as ellipse parameters measured from the first axis
// (counter-clockwise, the end after the start): angles, or parameters with Parameter; the end
// also by the included angle from the start. Answers that make no arc are refused and asked
// again.
int arcEnds(double first, double other, double& start, double& end) {
  bool parameters = false;
  double startAngle = 0;
  for (;;) {
    std::string kw;
    int rc = cmd::angle(parameters ? "\nSpecify start parameter or [Angle]: " : "\nSpecify start angle or [Parameter]: ",
                        nullptr, start, RSG_NONULL, parameters ? "Angle" : "Parameter", &kw);
    if (rc == RTKWORD) {
      parameters = !parameters;
      continue;
    }
    if (rc != RTNORM) return rc;
    startAngle = parameters ? std::atan2(other * std::sin(start), first * std::cos(start)) : start;
    if (!parameters) start = parameterAt(start, first, other);
    break;
  }
  for (;;) {
    std::string kw;
    int rc = cmd::angle(parameters ? "\nSpecify end parameter or [Angle/Included angle]: "
                                   : "\nSpecify end angle or [Parameter/Included angle]: ",
                        nullptr, end, RSG_NONULL, parameters ? "Angle Included" : "Parameter Included", &kw);
    if (rc == RTKWORD && kw != "Included") {
      parameters = !parameters;
      continue;
    }
    double from = start, to = 0;
    if (rc == RTKWORD) {
      double included = 0;
      rc = cmd::includedAngle("\nSpecify included angle for arc <180>: ", nullptr, included);
      if (rc == RTNONE) included = kPi;
      else if (rc != RTNORM) return rc;
      if (std::fabs(included) >= kTwoPi) {
        printText("\nThe included angle must be less than a whole turn.");
        continue;
      }
      to = parameterAt(startAngle + included, first, other);
      if (included < 0) std::swap(from, to);  // clockwise from the start: the same arc the other way
    } else if (rc != RTNORM) {
      return rc;
    } else {
      to = parameters ? end : parameterAt(end, first, other);
    }
    const double span = normalizeAngle(to - from);
    if (span <= 1e-12 || kTwoPi - span <= 1e-12) {
      printText("\nThe arc ends where it starts: it has no length.");
      continue;
    }
    start = from;
    end = to;
    return RTNORM;
  }
}

CommandResult ellipseCommand() {
  // Arcs are elliptical only: a polyline ellipse (PELLIPSE 1) is whole, and then Arc is not offered.
  const bool polyline = getSysVarInt("PELLIPSE", 0) == 1;
  bool arc = false;
  AcGePoint3d centre, axisEnd, zeroEnd;  // zeroEnd: the axis end arc angles are measured from
  for (;;) {
    AcGePoint3d p1;
    std::string kw;
    const char* prompt = arc        ? "\nSpecify axis endpoint of elliptical arc or [Center]: "
                         : polyline ? "\nSpecify axis endpoint of ellipse or [Center]: "
                                    : "\nSpecify axis endpoint of ellipse or [Arc/Center]: ";
    int rc = cmd::point(prompt, nullptr, p1, 0, arc || polyline ? "Center" : "Arc Center", &kw);
    if (rc == RTCAN || rc == RTNONE) return cmd::resultOf(rc);
    if (rc == RTKWORD && kw == "Arc") {
      arc = true;
      continue;
    }
    if (rc == RTKWORD) {
      if ((rc = cmd::point("\nSpecify center of ellipse: ", nullptr, centre)) != RTNORM) return cmd::resultOf(rc);
      rc = distinctPoint("\nSpecify endpoint of axis: ", centre, axisEnd, "The axis has no length.");
      if (rc != RTNORM) return cmd::resultOf(rc);
      zeroEnd = axisEnd;
    } else {
      AcGePoint3d p2;
      rc = distinctPoint("\nSpecify other endpoint of axis: ", p1, p2, "The axis has no length.");
      if (rc != RTNORM) return cmd::resultOf(rc);
      centre = p1 + (p2 - p1) * 0.5;
      axisEnd = p2;
      zeroEnd = p1;
    }
    break;
  }
  AcGeVector3d axis = axisEnd - centre;
  axis.z = 0;
  if (axis.length() <= kPointTol) {  // the axis ends differ only in height
    printText("\nThe axis has no length.");
    return CommandResult::Failed;
  }
  double other = 0;
  for (;;) {
    std::string kw;
    int rc = cmd::distance("\nSpecify distance to other axis or [Rotation]: ", &centre, other,
                           RSG_NONULL | RSG_NOZERO | RSG_NONEG, "Rotation", &kw);
    if (rc == RTKWORD) {
      double a = 0;
      rc = cmd::angle("\nSpecify rotation around major axis: ", &centre, a, RSG_NONULL);
      if (rc != RTNORM) return cmd::resultOf(rc);
      if (a > kPi) a = kTwoPi - a;
      if (a > kPi / 2) a = kPi - a;
      if (a > 89.4 * kPi / 180) {
        printText("\nThe rotation must lie between 0 and 89.4 degrees.");
        continue;
      }
      other = axis.length() * std::cos(a);
      break;
    }
    if (rc != RTNORM) return cmd::resultOf(rc);
    break;
  }
  AcGeVector3d n = ucsZ();
  if (arc) {
    // Parameters of the first axis (from the centre to zeroEnd) and the other, turned by the
    // quarter turn the ellipse's own parameters lag them when the other axis is the major one.
    double start = 0, end = 0;
    const double first = axis.length();
    const int rc = arcEnds(first, other, start, end);
    if (rc != RTNORM) return cmd::resultOf(rc);
    AcGeVector3d zero = zeroEnd - centre;
    zero.z = 0;
    zero.normalize();
    AcGeVector3d major = zero * first;
    double ratio = other / first, shift = 0;
    if (other > first) {
      major = AcGeVector3d(-zero.y, zero.x, 0) * other;
      ratio = first / other;
      shift = kPi / 2;
    }
    cmd::append(new AcDbEllipse(ucsToWcs(centre), n, ucsToWcsVector(major), ratio, normalizeAngle(start - shift),
                                normalizeAngle(end - shift)));
    return CommandResult::Ended;
  }
  AcGeVector3d side = AcGeVector3d(-axis.y, axis.x, 0).normal() * other;
  AcGeVector3d major = axis, minor = side;
  if (other > axis.length()) {
    major = side;
    minor = -axis;  // keeps the turn from major to minor counter-clockwise
  }
  if (polyline) {
    // An old-style polyline: vertices in the object coordinates of the UCS plane.
    double tolerance = major.length() * 1e-4;
    std::vector<AcGePoint3d> ocs;
    std::vector<double> bulges;
    double elevation = 0;
    for (const auto& [p, b] : ellipseArcs(centre, major, minor, tolerance)) {
      AcGePoint3d o = wcsToOcs(ucsToWcs(p), n);
      elevation = o.z;
      ocs.push_back(AcGePoint3d(o.x, o.y, 0));
      bulges.push_back(b);
    }
    auto* pl = new AcDb2dPolyline(AcDb::k2dSimplePoly, ocs, elevation, true, 0, 0, &bulges);
    pl->setNormal(n);
    cmd::append(pl);
    return CommandResult::Ended;
  }
  double ratio = std::min(1.0, minor.length() / major.length());
  cmd::append(new AcDbEllipse(ucsToWcs(centre), n, ucsToWcsVector(major), ratio));
  return CommandResult::Ended;
}

// --- XLINE, RAY ---

AcDbObjectId appendXline(bool ray, const AcGePoint3d& base, const AcGeVector3d& ucsDir) {
  AcDbXline* x = ray ? new AcDbRay : new AcDbXline;
  x->setBasePoint(ucsToWcs(base));
  x->setUnitDir(ucsToWcsVector(ucsDir).normal());
  return cmd::append(x);
}

// Through points until Enter: a line from `base` through each (or, with `fixed`, along it).
CommandResult throughPoints(bool ray, const AcGePoint3d* base, const AcGeVector3d* fixed) {
  for (;;) {
    AcGePoint3d p;
    int rc = base ? distinctPoint("\nSpecify through point: ", *base, p, "The through point is the base point.")
                  : cmd::point("\nSpecify through point: ", nullptr, p);
    if (rc == RTNONE) return CommandResult::Ended;
    if (rc != RTNORM) return cmd::resultOf(rc);
    if (fixed) appendXline(ray, p, *fixed);
    else appendXline(ray, *base, p - *base);
    acedKeepRound();
  }
}

// A point that differs from `from` in the UCS plane; asked again until it does.
int pointOffPlanar(const char* prompt, const AcGePoint3d& from, AcGePoint3d& out, const char* what) {
  for (;;) {
    int rc = cmd::point(prompt, &from, out);
    if (rc != RTNORM || std::hypot(out.x - from.x, out.y - from.y) > kPointTol) return rc;
    printText(std::string("\n") + what);
  }
}

// XLINE Bisect: a vertex and the angle's start, then end points until Enter, a bisector each.
CommandResult bisectors() {
  AcGePoint3d vertex, start;
  int rc = cmd::point("\nSpecify angle vertex point: ", nullptr, vertex, RSG_NONULL);
  if (rc != RTNORM) return cmd::resultOf(rc);
  rc = pointOffPlanar("\nSpecify angle start point: ", vertex, start, "The point is the vertex.");
  if (rc != RTNORM) return cmd::resultOf(rc);
  AcGeVector3d a(start.x - vertex.x, start.y - vertex.y, 0);
  a.normalize();
  for (;;) {
    AcGePoint3d end;
    rc = pointOffPlanar("\nSpecify angle end point: ", vertex, end, "The point is the vertex.");
    if (rc == RTNONE) return CommandResult::Ended;
    if (rc != RTNORM) return cmd::resultOf(rc);
    AcGeVector3d b(end.x - vertex.x, end.y - vertex.y, 0);
    AcGeVector3d d = a + b.normal();
    if (d.length() < 1e-9) d = AcGeVector3d(-a.y, a.x, 0);  // a straight angle: the perpendicular
    appendXline(false, vertex, d);
    acedKeepRound();
  }
}

// A line, ray, construction line or straight polyline segment, picked; asked again until one
// is. RTNONE at Enter.
int pickLine(ge::Condition2d& line, AcGePoint3d& pick) {
  for (;;) {
    ads_name en;
    ads_point pt = {0, 0, 0};
    int rc = acedEntSel("\nSelect a line object: ", en, pt);
    if (rc == RTNONE || rc == RTCAN) return rc;
    AcDbObjectId id;
    AcDbEntity* e = nullptr;
    if (rc != RTNORM || acdbGetObjectId(id, en) != Acad::eOk || acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) {
      printText("\nNo object found at that point.");
      continue;
    }
    pick = AcGePoint3d(pt);
    const bool isLine = cmd::curveAt(e, AcGeMatrix3d(), pick, line) && line.kind == ge::Condition2d::kLine;
    e->close();
    if (isLine) return RTNORM;
    printText("\nThe object is no line: select a line, ray, construction line or straight polyline segment.");
  }
}

// XLINE Offset: a line, ray, construction line or straight polyline segment, picked; a
// construction line parallel to it at the distance on the side of a point, or through a point.
CommandResult offsets() {
  double dist = 0;
  std::string kw;
  int rc = cmd::distance("\nSpecify offset distance or [Through] <Through>: ", nullptr, dist, RSG_NOZERO | RSG_NONEG,
                         "Through", &kw);
  const bool through = rc == RTNONE || rc == RTKWORD;
  if (rc != RTNORM && !through) return cmd::resultOf(rc);
  for (;;) {
    ge::Condition2d line;
    AcGePoint3d pick;
    rc = pickLine(line, pick);
    if (rc == RTNONE) return CommandResult::Ended;
    if (rc != RTNORM) return cmd::resultOf(rc);
    const AcGeVector3d dir(line.dir.x, line.dir.y, 0);
    const AcGeVector3d normal = AcGeVector3d(-dir.y, dir.x, 0).normal();
    AcGePoint3d p;
    for (;;) {
      rc = cmd::point(through ? "\nSpecify through point: " : "\nSpecify side to offset: ", nullptr, p, RSG_NONULL);
      if (rc != RTNORM) return cmd::resultOf(rc);
      const double side = (p.x - line.p.x) * normal.x + (p.y - line.p.y) * normal.y;
      if (through || std::fabs(side) > kPointTol) break;
      printText("\nThe side point lies on the line.");
    }
    if (!through) {
      const double s = (p.x - line.p.x) * normal.x + (p.y - line.p.y) * normal.y > 0 ? dist : -dist;
      p = AcGePoint3d(line.p.x + normal.x * s, line.p.y + normal.y * s, pick.z);
    }
    appendXline(false, p, dir);
    acedKeepRound();
  }
}

CommandResult xlineCommand() {
  for (;;) {
    AcGePoint3d p;
    std::string kw;
    int rc = cmd::point("\nSpecify a point or [Hor/Ver/Ang/Bisect/Offset]: ", nullptr, p, 0,
                        "Hor Ver Ang Bisect Offset", &kw);
    if (rc == RTCAN || rc == RTNONE) return cmd::resultOf(rc);
    if (rc == RTNORM) return throughPoints(false, &p, nullptr);
    if (kw == "Hor" || kw == "Ver") {
      AcGeVector3d d = kw == "Hor" ? AcGeVector3d(1, 0, 0) : AcGeVector3d(0, 1, 0);
      return throughPoints(false, nullptr, &d);
    }
    if (kw == "Ang") {
      double a = 0;
      std::string ref;
      rc = cmd::angle("\nEnter angle of xline (0) or [Reference]: ", nullptr, a, 0, "Reference", &ref);
      if (rc == RTKWORD) {  // the angle from a line picked
        ge::Condition2d line;
        AcGePoint3d pick;
        if ((rc = pickLine(line, pick)) != RTNORM) return cmd::resultOf(rc);
        double from = 0;
        rc = cmd::angle("\nEnter angle of xline <0>: ", nullptr, from);
        if (rc != RTNORM && rc != RTNONE) return cmd::resultOf(rc);
        a = std::atan2(line.dir.y, line.dir.x) + (rc == RTNONE ? 0 : from);
      } else if (rc == RTNONE) a = 0;
      else if (rc != RTNORM) return cmd::resultOf(rc);
      AcGeVector3d d(std::cos(a), std::sin(a), 0);
      return throughPoints(false, nullptr, &d);
    }
    return kw == "Bisect" ? bisectors() : offsets();
  }
}

CommandResult rayCommand() {
  AcGePoint3d start;
  int rc = cmd::point("\nSpecify start point: ", nullptr, start);
  if (rc != RTNORM) return cmd::resultOf(rc);
  return throughPoints(true, &start, nullptr);
}

// --- SOLID ---

// A filled SOLID in the UCS plane through the first point's height; the fourth point of a
// triangle is its third.
void appendSolid(const AcGePoint3d (&ucs)[4]) {
  AcGeVector3d n = ucsZ();
  auto* s = new AcDbSolid;
  s->setNormal(n);
  for (int i = 0; i < 4; ++i) s->setPointAt(i, ucsToWcs(AcGePoint3d(ucs[i].x, ucs[i].y, ucs[0].z)));
  cmd::append(s);
}

CommandResult solidCommand() {
  AcGePoint3d p[4];
  // An option the command does not have (a "_s" sent by a program) is refused and asked again.
  int rc = cmd::point("\nSpecify first point: ", nullptr, p[0]);
  if (rc != RTNORM) return cmd::resultOf(rc);
  rc = distinctPoint("\nSpecify second point: ", p[0], p[1], "The second point is the first point.");
  if (rc != RTNORM) return cmd::resultOf(rc);
  bool first = true;
  for (;;) {
    AcGePoint3d third;
    for (;;) {
      rc = cmd::point(first ? "\nSpecify third point: " : "\nSpecify third point or <exit>: ", &p[1], third,
                      first ? RSG_NONULL : 0);
      if (rc != RTNORM) break;
      AcGeVector3d u = p[1] - p[0], v = third - p[0];
      u.z = v.z = 0;
      if (std::fabs(u.x * v.y - u.y * v.x) > kPointTol * std::max(1.0, u.length() * v.length())) break;
      printText("\nThe third point lies on the line of the first two.");
    }
    if (rc == RTNONE) return CommandResult::Ended;
    if (rc != RTNORM) return cmd::resultOf(rc);
    p[2] = third;
    rc = cmd::point("\nSpecify fourth point or <exit>: ", &p[2], p[3]);
    if (rc == RTNONE) p[3] = p[2];  // a triangle
    else if (rc != RTNORM) return cmd::resultOf(rc);
    appendSolid(p);
    acedKeepRound();
    p[0] = p[2];
    p[1] = p[3];
    if (samePoint(p[0], p[1])) return CommandResult::Ended;  // nothing to go on from after a triangle
    first = false;
  }
}

// --- DIST ---

CommandResult distCommand() {
  AcGePoint3d a, b;
  int rc = cmd::point("\nSpecify first point: ", nullptr, a, RSG_NONULL);
  if (rc != RTNORM) return cmd::resultOf(rc);
  rc = cmd::point("\nSpecify second point: ", &a, b, RSG_NONULL);
  if (rc != RTNORM) return cmd::resultOf(rc);
  AcGeVector3d d = b - a;
  double len = d.length();
  double inPlane = std::hypot(d.x, d.y);
  double angleXY = inPlane > 0 ? normalizeAngle(std::atan2(d.y, d.x)) : 0;
  double angleFrom = len > 0 ? std::atan2(d.z, inPlane) : 0;
  if (angleFrom < 0) angleFrom += kTwoPi;
  printText("\nDistance = " + cmd::distText(len) + ",  Angle in XY Plane = " + cmd::angleText(angleXY) +
            ",  Angle from XY Plane = " + cmd::angleText(angleFrom));
  printText("\nDelta X = " + cmd::distText(d.x) + ",  Delta Y = " + cmd::distText(d.y) +
            ",  Delta Z = " + cmd::distText(d.z));
  setSysVar("DISTANCE", HeaderValue::realValue(len), true);
  return CommandResult::Ended;
}

}  // namespace

void registerCreateCommands() {
  addHostCommand("ELLIPSE", ellipseCommand);
  addHostCommand("XLINE", xlineCommand);
  addHostCommand("RAY", rayCommand);
  addHostCommand("SOLID", solidCommand);
  addHostCommand("DIST", distCommand, kTransparent);
}

}  // namespace cad
