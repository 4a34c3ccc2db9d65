// AXIS, CIRCLEAXIS and TUBE. Axes are LINE entities on defined layer 4; a cross of four lines is
// one unnamed group. Geometry stays in world coordinates; points go to and come from the user
// in the UCS.
#include "centrelines.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>
#include <vector>

#include "cad/commands.h"
#include "cad/curves.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/selection.h"
#include "common/curves.h"
#include "common/intersect.h"
#include "common/kernelsrv.h"
#include "common/polylines.h"
#include "common/resbuflist.h"
#include "common/uisrv.h"
#include "common/utilssrv.h"
#include "common/wrapperarrays.h"
#include "helpers.h"
#include "layerswitch.h"
#include "mechapp.h"
#include "mfc/cstring.h"

namespace {

constexpr int kCentreMsgDiameter = 6;
constexpr int kCentreMsgFirstPoint = 8;
constexpr int kCentreMsgAxisLength = 9;
constexpr int kCentreMsgBeyond = 10;
constexpr int kCentreMsgPickObject = 11;
constexpr int kCentreMsgSecondLine = 12;
constexpr int kCentreMsgSize = 23;
constexpr int kCentreMsgCentre = 44;
constexpr int kCentreMsgSecondPoint = 58;
constexpr int kCentreMsgNoCurve = 180, kCentreMsgNoSide = 181, kCentreMsgNoAxis = 195;

// Indices of the defined layers handed to CTQDefinedLayerSwitch: 0 for the circle that
// cmdDrawCircleWithAxes makes, 4 for the axis lines.
constexpr int kOutlineKind = 0, kCentreLineKind = 4;
constexpr int kDragScale = 5;
constexpr double kCentreHalfPi = 1.5707963267948966;
// How far beside the curve the offset side points lie.
constexpr double kSideDistance = 0.03;

// Answers an empty string rather than null without the application object, so the result can go
// straight into a prompt or a format call.
const char* centreMessage(int number) {
  CTQMechApp* app = tqMechApp();
  return app ? app->getMessage(number) : "";
}

void centreUndo(const char* option) { acedCommand(RTSTR, "_undo", RTSTR, option, RTNONE); }

CTQPoint3d ucsPoint(const CTQPoint3d& world) { return tqWcsToUcs(world); }

// The first item with the code wins; a null list or a missing code gives null, which callers have
// to test.
const resbuf* group(const resbuf* list, int code) {
  for (const resbuf* rb = list; rb; rb = rb->rbnext)
    if (rb->restype == code) return rb;
  return nullptr;
}

// Points in the lists handled here are taken as UCS coordinates and turned into world ones; `out`
// keeps its old value when the group is missing.
bool worldPoint(const resbuf* list, int code, CTQPoint3d& out) {
  const resbuf* rb = group(list, code);
  if (!rb) return false;
  out = tqUcsToWcs(tqPoint3dFromAds(rb->resval.rpoint));
  return true;
}

// The type may stand under group 0 or under RTDXF0, so both are tried. A null list gives an empty
// string, which matches no type name, so a pick that found nothing falls through the callers'
// comparisons.
CString typeOf(const resbuf* list) {
  const resbuf* rb = group(list, 0);
  if (!rb) rb = group(list, RTDXF0);
  return rb && rb->resval.rstring ? CString(rb->resval.rstring) : CString();
}

// The style-2 distance beyond the object, preset to the configured one.
double askBeyond(const CTQAxisSettings& settings, const CTQPoint3d* baseUcs) {
  // The prompt's result is not looked at: the configured distance is what comes back unless the
  // prompt writes another into `value`. The base point, when given, must already be in the UCS.
  double value = settings.beyond;
  TQUISrv* ui = tqUISrv();
  if (!ui) return value;
  CString prompt;
  prompt.Format(centreMessage(kCentreMsgBeyond), settings.beyond);
  if (baseUcs) {
    ads_point base;
    baseUcs->toAds(base);
    ui->getDist(base, prompt, &value, nullptr);
  } else {
    ui->getDistNoBase(prompt, &value, nullptr);
  }
  return value;
}

// Lines on defined layer 4, their names collected in the set.
CTQEname makeLine(const CTQPoint3d& from, const CTQPoint3d& to) {
  // No layer is chosen here: callers switch to the centre-line layer before the call and restore
  // it afterwards. The wrapper ends with the function, and the entity name is what lives on.
  CTQLine line;
  line.createFromPoints(from, to);
  return line.getEntityName();
}

void groupUnnamed(CTQSelectionSet& set) {
  ads_name ss;
  if (!set.addToSelectionSet(ss)) return;
  // The answers follow the prompts of -GROUP: an empty one takes the default option (create), "*"
  // makes the group unnamed, the next empty one skips the description, and the last ends the
  // selection. The selection set may be freed only after the command has used it.
  acedCommand(RTSTR, "_-group", RTSTR, "", RTSTR, "*", RTSTR, "", RTPICKS, ss, RTSTR, "", RTNONE);
  acedSSFree(ss);
}

void eraseAll(CTQSelectionSet& set) {
  for (int i = 0; i < set.GetSize(); ++i) {
    CTQObject* object = CTQObject::createFromName(set[i]);
    if (object) object->erase();
    delete object;
  }
}

// Style 0: the lines scale about the centre by dragging, the reference being `reference`; a
// cancelled drag erases them. 1 when they stay.
int dragToSize(CTQSelectionSet& set, const CTQPoint3d& centre, double reference) {
  // Without the user interface the lines stay at the size they were made. Otherwise RTERROR alone
  // counts as a cancel; any other answer keeps the lines.
  TQUISrv* ui = tqUISrv();
  if (!ui) return 1;
  // The reference has to be set before the drag starts. Callers pass the length from the centre to
  // a line's end: an arm of a cross, or half of a single axis.
  ui->setDragScaleRef(reference);
  ads_point base, end;
  ucsPoint(centre).toAds(base);
  if (ui->dragObjects(kDragScale, centreMessage(kCentreMsgAxisLength), nullptr, &set, base, end, nullptr, 1) == RTERROR) {
    eraseAll(set);
    return 0;
  }
  return 1;
}

// Four lines from the centre along the directions, lengths la for 0/2 and lb for 1/3 of `ends`.
void makeCross(const CTQPoint3d& centre, const CTQPoint3d ends[4], CTQSelectionSet& set) {
  CTQDefinedLayerSwitch layer;
  // The layer is switched for the four lines alone and restored before the group command runs.
  layer.set(kCentreLineKind);
  for (int i = 0; i < 4; ++i) set.Add(makeLine(centre, ends[i]));
  layer.restore();
  groupUnnamed(set);
}

int drawCircleAxes(const CTQAxisSettings& settings, const CTQPoint3d& centre, double radius,
                   const CTQPoint3d& normal) {
  // The distance is asked before anything is drawn, and for style 2 alone. Style 0 first draws
  // arms as long as the radius, and that same length is then the reference of the drag.
  const double typed = settings.makeStyle == 2 ? askBeyond(settings, nullptr) : 0.0;
  const double length = tqAxisLength(settings, radius, typed);
  CTQPoint3d directions[4], ends[4];
  tqCrossDirections(normal, directions);
  for (int i = 0; i < 4; ++i) ends[i] = centre + directions[i] * length;
  CTQSelectionSet set;
  makeCross(centre, ends, set);
  return settings.makeStyle == 0 ? dragToSize(set, centre, length) : 1;
}

int drawCircleAxesOfList(const CTQAxisSettings& settings, const resbuf* list) {
  CTQPoint3d centre, normal;
  double radius = 0.0;
  if (!tqCircleOfList(list, centre, radius, normal)) return 0;
  return drawCircleAxes(settings, centre, radius, normal);
}

int drawEllipseAxes(const CTQAxisSettings& settings, const resbuf* list) {
  CTQPoint3d centre, major, minor;
  if (!worldPoint(list, 10, centre) || !worldPoint(list, 11, major) || !worldPoint(list, 12, minor)) return 0;
  // Groups 11 and 12 are read as points at the ends of the axes, not as offsets from the centre,
  // so the half axes are distances. A zero one is refused because it has no direction to extend.
  double la = major.distanceTo(centre), lb = minor.distanceTo(centre);
  if (la <= 0.0 || lb <= 0.0) return 0;
  const CTQPoint3d a = (major - centre).normal(), b = (minor - centre).normal();
  // Style 1 stretches each half axis in proportion, style 2 adds the same distance to both. With
  // half axes 10 and 5, a factor of 0.1 gives 12 and 6, while a typed 3 gives 13 and 8.
  if (settings.makeStyle == 1) {
    la *= 2.0 * settings.factor + 1.0;
    lb *= 2.0 * settings.factor + 1.0;
  } else if (settings.makeStyle == 2) {
    const double typed = askBeyond(settings, nullptr);
    la += typed;
    lb += typed;
  }
  const CTQPoint3d ends[4] = {centre + a * la, centre + b * lb, centre - a * la, centre - b * lb};
  CTQSelectionSet set;
  makeCross(centre, ends, set);
  return settings.makeStyle == 0 ? dragToSize(set, centre, la) : 1;
}

// The centre line from P to Q (world), extended by the style.
int drawAxisBetweenPoints(const CTQAxisSettings& settings, const CTQPoint3d& p, const CTQPoint3d& q) {
  const double d = p.distanceTo(q);
  // Coinciding points give no direction, and a style outside 0 to 2 draws nothing here, whereas
  // tqAxisLength treats such a style like 0. Both are refused before any prompt.
  if (d <= 0.0 || settings.makeStyle < 0 || settings.makeStyle > 2) return 0;
  const CTQPoint3d dir = (q - p).normal();
  double beyond = 0.0;
  if (settings.makeStyle == 1) beyond = d * settings.factor;
  if (settings.makeStyle == 2) {
    const CTQPoint3d base = ucsPoint(q);
    beyond = askBeyond(settings, &base);
  }
  CTQDefinedLayerSwitch layer;
  layer.set(kCentreLineKind);
  CTQSelectionSet set;
  set.Add(makeLine(p - dir * beyond, q + dir * beyond));
  layer.restore();
  // The drag scales about the midpoint, so both ends move alike and the reference is half the
  // distance.
  return settings.makeStyle == 0 ? dragToSize(set, (p + q) * 0.5, d * 0.5) : 1;
}

int drawAxisBetweenLines(const CTQAxisSettings& settings, const resbuf* first) {
  TQUISrv* ui = tqUISrv();
  if (!ui) return 0;
  CTQResbufList second(ui->nentSelPSegment(centreMessage(kCentreMsgSecondLine)));
  if (strcasecmp(typeOf(second.getList()), "LINE") != 0) return 0;
  CTQPoint3d s1, e1, s2, e2;
  if (!worldPoint(first, 10, s1) || !worldPoint(first, 11, e1) || !worldPoint(second.getList(), 10, s2) ||
      !worldPoint(second.getList(), 11, e2))
    return 0;
  CTQPoint3d p, q;
  tqAxisBetweenLines(s1, e1, s2, e2, p, q);
  return drawAxisBetweenPoints(settings, p, q);
}

}  // namespace

void CTQAxisSettings::read() {
  TQKernelSrv* k = tqKernelSrv();
  if (!k) return;
  // Each value is read over the member's present one; without the kernel service all three stay as
  // they were.
  k->getProfileInt("Drawing", "axisMakeStyle", &makeStyle);
  k->getProfileDist("Drawing", "axisFactor", &factor);
  k->getProfileDist("Drawing", "axisBeyond", &beyond);
}

double tqAxisLength(const CTQAxisSettings& settings, double radius, double typed) {
  switch (settings.makeStyle) {
    // Half the axis, measured from the centre. A radius of 10 with a factor of 0.1 gives 12, which
    // is 2 beyond the circle, a tenth of its diameter; drawAxisBetweenPoints extends by the same
    // share of its length.
    case 1: return (2.0 * settings.factor + 1.0) * radius;
    case 2: return radius + typed;
    default: return radius;
  }
}

void tqCrossDirections(const CTQPoint3d& normal, CTQPoint3d out[4]) {
  const CTQPoint3d axis = normal.normal();
  const CTQPoint3d x = axis.arbitraryAxis().normal();
  // Turned in place: 0, then +90, +180 more (270) and +270 more (180, mod 360).
  CTQPoint3d d = x;
  // Because the turns add up, opposite arms are out[0] with out[3] and out[1] with out[2]. A
  // caller wanting different lengths per axis must pair them so; drawCircleAxes gives all four the
  // same length.
  for (int i = 0; i < 4; ++i) {
    d.rotateBy(i * kCentreHalfPi, axis);
    out[i] = d;
  }
}

void tqAxisBetweenLines(const CTQPoint3d& s1, const CTQPoint3d& e1, const CTQPoint3d& s2, const CTQPoint3d& e2,
                        CTQPoint3d& p, CTQPoint3d& q) {
  // Joining start to start and end to end shows whether the lines run the same way: if the joins
  // cross, they run against each other and the ends are paired the other way. Lines (0,0)-(10,0)
  // and (10,4)-(0,4) have crossing joins, so p is (0,2) and q is (10,2). Paired by name, both
  // midpoints would be (5,2) and no axis would be left.
  CTQLine starts(s1, s2), ends(e1, e2);
  CTQPointArray crossing;
  if (tqIntersectLineLine(starts, ends, crossing)) {
    p = (s1 + e2) * 0.5;
    q = (e1 + s2) * 0.5;
  } else {
    p = (s1 + s2) * 0.5;
    q = (e1 + e2) * 0.5;
  }
}

int tqCircleOfList(const resbuf* list, CTQPoint3d& centre, double& radius, CTQPoint3d& normal) {
  const resbuf* n = group(list, 210);
  if (!worldPoint(list, 10, centre) || !n) return 0;
  // The normal is used as it stands in the list, without the UCS conversion the points get.
  normal = tqPoint3dFromAds(n->resval.rpoint);
  CTQPoint3d onCircle;
  // A point on the circle in group 11 takes precedence, its distance from the centre being the
  // radius; group 40 is the fallback.
  if (worldPoint(list, 11, onCircle)) {
    radius = centre.distanceTo(onCircle);
  } else {
    const resbuf* r = group(list, 40);
    radius = r ? r->resval.rreal : 0.0;
  }
  return 1;
}

namespace {

// Across the direction, in the plane of the plane normal.
int across(const CTQPoint3d& direction, const CTQPoint3d& planeNormal, CTQPoint3d& out) {
  // Normal (0,0,1) with direction (1,0,0) gives (0,1,0), the left side seen from above. The
  // product vanishes for a direction without length or one parallel to the plane's normal; there
  // is then no side and `out` stays untouched.
  const CTQPoint3d side = planeNormal.normal().crossProduct(direction);
  if (side.length() < 1e-12) return 0;
  out = side.normal();
  return 1;
}

int radial(const CTQPoint3d& centre, const CTQPoint3d& point, CTQPoint3d& out) {
  const CTQPoint3d v = point - centre;
  // At the centre itself no direction points outwards, so the answer is 0.
  if (v.length() < 1e-12) return 0;
  out = v.normal();
  return 1;
}

template <class Polyline>
int segmentNormal(Polyline* polyline, const CTQPoint3d& point, CTQPoint3d& out) {
  // The pickbox sets how far the point may lie from a segment and still find it.
  CTQTol tol;
  tol.setFromPickbox();
  CTQEntity* segment = polyline->findSegmentAt(point, tol);
  int found = 0;
  if (auto* arc = CTQArc::cast(segment))
    found = radial(arc->getCenter(), point, out);
  else if (auto* line = CTQLine::cast(segment))
    found = across(line->getEndPoint() - line->getStartPoint(), polyline->getNormal(), out);
  // The segment belongs to this function, and `arc` and `line` are views of the same object, so it
  // is deleted only after the direction has been worked out.
  delete segment;
  return found;
}

}  // namespace

// A spline's direction at the point: that of the chord of its flattening nearest to it.
int splineNormal(CTQEntity& curve, const CTQPoint3d& point, const CTQPoint3d& up, CTQPoint3d& out) {
  std::vector<AcGePoint3d> points;
  // Two points at least are needed, which also keeps best + 1 within the array below.
  if (!tqSplineFlattening(curve, points) || points.size() < 2) return 0;
  const AcGePoint3d at(point.x, point.y, point.z);
  size_t best = 0;
  double bestDistance = -1.0;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const AcGeVector3d chord = points[i + 1] - points[i];
    const double len2 = chord.lengthSqrd();
    // The foot of the perpendicular is held within the chord, so a chord is not chosen for its
    // prolongation. For the chord (0,0)-(10,0) and the point (12,1), t is 1.2, held at 1, and the
    // distance is about 2.24 instead of 1. A chord without length takes t = 0, avoiding a division
    // by zero.
    const double t = len2 > 0.0 ? std::clamp((at - points[i]).dotProduct(chord) / len2, 0.0, 1.0) : 0.0;
    const double d = at.distanceTo(points[i] + chord * t);
    if (bestDistance < 0.0 || d < bestDistance) bestDistance = d, best = i;
  }
  const AcGeVector3d d = points[best + 1] - points[best];
  return across(CTQPoint3d(d.x, d.y, d.z), up, out);
}

int tqCurveNormalAt(CTQEntity* curve, const CTQPoint3d& point, CTQPoint3d& normal) {
  if (!curve) return 0;
  // Straight curves and splines have their side taken in the plane of the current UCS; polylines
  // use their own normal instead.
  const CTQPoint3d up = tqUtilsSrv() ? tqUtilsSrv()->getUcsZDir() : tqZAxis;
  if (curve->getType() == "SPLINE") return splineNormal(*curve, point, up, normal);
  if (auto* line = CTQLine::cast(curve)) return across(line->getEndPoint() - line->getStartPoint(), up, normal);
  if (auto* ray = CTQRay::cast(curve)) return across(ray->getDirection(), up, normal);
  if (auto* xline = CTQXline::cast(curve)) return across(xline->getDirection(), up, normal);
  if (auto* ellipse = CTQEllipse::cast(curve)) {
    const CTQPoint3d a = ellipse->getMajorAxis(), b = ellipse->getMinorAxis();
    const double la2 = a.dotProduct(a), lb2 = b.dotProduct(b);
    if (la2 <= 0.0 || lb2 <= 0.0) return 0;
    const CTQPoint3d v = point - ellipse->getCenter();
    // This is the gradient of the ellipse's equation, the axis vectors carrying the half lengths.
    // With half axes 2 and 1 and v = (1.414, 0.707) it is (0.354, 0.707), so the normal is about
    // (0.447, 0.894); the line from the centre would not be square to the curve there.
    const CTQPoint3d g = a * (v.dotProduct(a) / (la2 * la2)) + b * (v.dotProduct(b) / (lb2 * lb2));
    if (g.length() < 1e-12) return 0;
    normal = g.normal();
    return 1;
  }
  if (auto* arc = CTQArc::cast(curve)) return radial(arc->getCenter(), point, normal);
  if (auto* circle = CTQCircle::cast(curve)) return radial(circle->getCenter(), point, normal);
  if (auto* polyline = CTQPolyline::cast(curve)) return segmentNormal(polyline, point, normal);
  if (auto* lw = CTQLWPolyline::cast(curve)) return segmentNormal(lw, point, normal);
  return 0;
}

void cmdDrawAxis() {
  TQUISrv* ui = tqUISrv();
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!ui || !utils) return;
  ads_point first;
  // A point starts an axis between two points, Enter (RTNONE) goes on to picking an object, and
  // any other answer ends the command.
  const int r = ui->getPointEx(nullptr, centreMessage(kCentreMsgFirstPoint), first, 0);
  CTQAxisSettings settings;
  if (r == RTNORM) {
    ads_point second;
    const int r2 = ui->getPointEx(first, centreMessage(kCentreMsgSecondPoint), second, 0);
    settings.read();
    const CTQPoint3d p = tqUcsToWcs(tqPoint3dFromAds(first));
    if (r2 == RTNORM) {
      drawAxisBetweenPoints(settings, p, tqUcsToWcs(tqPoint3dFromAds(second)));
    } else if (r2 == RTNONE) {
      // A centre mark: a cross of length 1, dragged to size.
      CTQAxisSettings mark = settings;
      // The configured style is overridden on a copy, since the length of 1 is just a start and
      // style 0 is what lets the user drag it.
      mark.makeStyle = 0;
      drawCircleAxes(mark, p, 1.0, utils->getUcsZDir());
    }
    return;
  }
  if (r != RTNONE) return;
  CTQResbufList picked(ui->nentSelPSegment(centreMessage(kCentreMsgPickObject)));
  if (picked.isEmpty()) return;
  settings.read();
  const CString type = typeOf(picked.getList());
  if (type.CompareNoCase("CIRCLE") == 0 || type.CompareNoCase("ARC") == 0)
    drawCircleAxesOfList(settings, picked.getList());
  else if (type.CompareNoCase("ELLIPSE") == 0)
    drawEllipseAxes(settings, picked.getList());
  else if (type.CompareNoCase("LINE") == 0)
    drawAxisBetweenLines(settings, picked.getList());
  else
    acutPrintf(centreMessage(kCentreMsgNoAxis), static_cast<const char*>(type));
}

void cmdDrawCircleWithAxes() {
  TQUISrv* ui = tqUISrv();
  TQUtilsSrv* utils = tqUtilsSrv();
  ads_point at;
  if (!ui || !utils || !ui->getPointNoBase(centreMessage(kCentreMsgCentre), at)) return;
  // The mark is set before the circle exists, so that going back to it at the end removes the
  // circle along with whatever followed.
  centreUndo("_m");
  const CTQPoint3d centre = tqUcsToWcs(tqPoint3dFromAds(at));
  const CTQPoint3d normal = utils->getUcsZDir();
  CTQDefinedLayerSwitch layer;
  layer.set(kOutlineKind);
  CTQCircle circle;
  circle.createFromCenter(centre, 1.0, normal);
  layer.restore();
  CTQSelectionSet set;
  set.Add(circle.getEntityName());
  ads_point end;
  // Stays 0 when the circle's drag is not completed, when the circle cannot be opened again, or
  // when the drag of the axes is cancelled; each of these leads to the undo back to the mark.
  int kept = 0;
  if (ui->dragObjects(kDragScale, centreMessage(kCentreMsgSize), nullptr, &set, at, end, nullptr, 1) == RTNORM) {
    // The axes follow the circle as dragged, read back from the drawing.
    CTQCircle dragged;
    if (dragged.open(circle.getEntityName())) {
      CTQAxisSettings settings;
      settings.read();
      kept = drawCircleAxes(settings, dragged.getCenter(), dragged.getRadius(), dragged.getNormal());
    }
  }
  centreUndo(kept ? "_e" : "_b");
}

void cmdDrawTube() {
  TQUISrv* ui = tqUISrv();
  if (!ui) return;
  CTQEntity* picked = nullptr;
  ads_point pick;
  if (!ui->entSel(nullptr, &picked, pick) || !picked) {
    delete picked;
    return;
  }
  static const char* const kCurves[] = {"LINE",  "ARC",    "CIRCLE",  "POLYLINE",  "XLINE",
                                        "RAY",   "SPLINE", "ELLIPSE", "LWPOLYLINE"};
  const CString type = picked->getType();
  bool curve = false;
  for (const char* name : kCurves) curve = curve || type == name;
  ads_point pickUcs, snapped;
  // The pick is handled as a world point, while acedOsnap works in the UCS. Snapping to the
  // nearest point puts it on the curve itself, where the normal is then taken.
  ucsPoint(tqPoint3dFromAds(pick)).toAds(pickUcs);
  CTQPoint3d side;
  // The order matters: the snap is tried for a supported curve alone, and the normal only after
  // the snap has filled `snapped`. Later use of `snapped` relies on sideFound being true.
  const bool sideFound = curve && acedOsnap(pickUcs, "_nea", snapped) == RTNORM &&
                      tqCurveNormalAt(picked, tqUcsToWcs(tqPoint3dFromAds(snapped)), side);
  // The name is kept because the wrapper is deleted before the prompt, and the offset command
  // needs nothing more than the name.
  const CTQEname name = picked->getEntityName();
  delete picked;
  if (!sideFound) {
    acutPrintf("%s", centreMessage(curve ? kCentreMsgNoSide : kCentreMsgNoCurve));
    return;
  }
  double diameter = 0.0;
  // Zero and negative entries are turned down at the prompt; the last test also catches a diameter
  // left at its starting 0.
  if (!ui->initGet(RSG_NOZERO | RSG_NONEG, nullptr) ||
      !ui->getDistNoBase(centreMessage(kCentreMsgDiameter), &diameter, "GETDIAMETER") || diameter <= 0.0)
    return;
  const CTQPoint3d on = tqUcsToWcs(tqPoint3dFromAds(snapped));
  ads_point inside, outside;
  // These points tell the command which side is meant; the distance comes from the diameter. On a
  // line along X through (5,0) they are (5,0.03) and (5,-0.03), and a diameter of 20 gives copies
  // at y = 10 and y = -10.
  ucsPoint(on + side * kSideDistance).toAds(outside);
  ucsPoint(on - side * kSideDistance).toAds(inside);
  ads_name entity;
  name.getAdsName(entity);
  // One command makes both copies, picking the curve by name each time. "_none" switches running
  // object snaps off for the point after it; otherwise a point so close to the curve could snap
  // back onto it and lose its side. The empty string ends the command.
  acedCommand(RTSTR, "_offset", RTREAL, diameter * 0.5, RTENAME, entity, RTSTR, "_none", RT3DPOINT, outside,
              RTENAME, entity, RTSTR, "_none", RT3DPOINT, inside, RTSTR, "", RTNONE);
}
