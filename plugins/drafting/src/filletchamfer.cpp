// The fillet and chamfer commands. The corner itself is always the host's FILLET or CHAMFER on
// the two picked points; the module adds the whole first segment or the lines to the sharp
// corner, which is where the two segments' infinite lines meet.
#include "filletchamfer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <memory>
#include <vector>

#include "cad/commands.h"
#include "cad/convert.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "common/curves.h"
#include "common/intersect.h"
#include "common/layersrv.h"
#include "common/optbarsrv.h"
#include "common/polylines.h"
#include "common/resbuflist.h"
#include "common/tqstring.h"
#include "common/transaction.h"
#include "common/utilssrv.h"
#include "helpers.h"
#include "mechapp.h"

namespace {

constexpr int kMsgRadius = 66, kMsgDistA = 68, kMsgDistB = 69, kMsgFirstSegment = 74, kMsgSecondSegment = 75,
              kMsgDistAOrAngle = 169, kMsgNoDistance = 171, kMsgNoSegment = 175, kMsgSameLine = 176,
              kMsgTooShort = 177, kMsgMixedSegments = 178, kMsgParallel = 179;
// Two segment ends within this (relative) are one point.
constexpr double kSameEnd = 1e-9;
constexpr int kAidLayer = 5;

// The option toolbar's distance menu while the prompts run, when the toolbar is loaded.
class DistanceToolbar {
 public:
  DistanceToolbar() : optbar_(tqOptbarSrv()) {
    if (optbar_) optbar_->showMenuForPrompt(nullptr, "GETDISTANCE", nullptr, nullptr, 0);
  }
  ~DistanceToolbar() {
    if (optbar_) optbar_->hide();
  }

 private:
  OptbarSrv* optbar_;
};

CString promptFor(int message, double value, const char* format = "\n%s <%.2f>: ") {
  CString prompt;
  prompt.Format(format, tqDraftMessage(message), value);
  return prompt;
}

bool refuse(int message) {
  acutPrintf("%s", tqDraftMessage(message));
  return false;
}

double variable(const char* name) {
  double value = 0.0;
  if (TQUtilsSrv* utils = tqUtilsSrv()) utils->getVarReal(name, &value);
  return value;
}

void setVariable(const char* name, double value) {
  if (TQUtilsSrv* utils = tqUtilsSrv()) utils->setVarReal(name, value);
}

// A picked straight segment: its ends and pick point in the UCS, the layer and owner of the
// picked entity.
struct Segment {
  CTQPoint3d start, end, pick;
  CString layer;
  CTQEname owner;
  int isPolyline = 0;

  double length() const { return start.distanceTo(end); }
  CTQXline line() const { return CTQXline(start, end - start); }
};

bool pickSegment(int message, Segment& segment) {
  CTQResbufList list;
  if (!tqPickPolylineLineSegment(tqDraftMessage(message), list, segment.pick, segment.isPolyline)) {
    // Something was picked, but no straight segment outside a block.
    if (!list.isEmpty()) acutPrintf("%s", tqDraftMessage(kMsgNoSegment));
    return false;
  }
  list.find(10);
  list.getPoint(segment.start);
  list.find(11);
  list.getPoint(segment.end);
  if (list.find(8) && list.find(8)->resval.rstring) segment.layer = list.find(8)->resval.rstring;
  if (list.find(-1)) list.getEname(segment.owner);
  return true;
}

// Both segments picked, not the same line twice (two segments of one polyline may be), each
// longer than every size given.
bool pickTwoSegments(Segment& first, Segment& second, double sizeA, double sizeB) {
  if (!pickSegment(kMsgFirstSegment, first) || !pickSegment(kMsgSecondSegment, second)) return false;
  if (first.owner == second.owner && !first.isPolyline) return refuse(kMsgSameLine);
  for (const Segment* s : {&first, &second})
    if (s->length() <= sizeA || s->length() <= sizeB) return refuse(kMsgTooShort);
  return true;
}

// The lines to the sharp corner need the new corner's ends: two lines, or two segments of one
// polyline (the host joins other pairs not at all).
bool cornerOfTwoLinesOrOnePolyline(const Segment& first, const Segment& second) {
  if (first.isPolyline == second.isPolyline && (!first.isPolyline || first.owner == second.owner)) return true;
  return refuse(kMsgMixedSegments);
}

// The ends of every segment of the polyline, in world coordinates.
template <class Polyline>
void addSegmentEnds(Polyline& polyline, std::vector<CTQPoint3d>& ends) {
  for (int i = 0; i < polyline.getVertexCount(); ++i) {
    std::unique_ptr<CTQEntity> piece(polyline.getSegment(i));
    if (!piece) continue;   // the closing segment of an open polyline
    if (auto* line = CTQLine::cast(piece.get())) {
      ends.push_back(line->getStartPoint());
      ends.push_back(line->getEndPoint());
    } else if (auto* arc = CTQArc::cast(piece.get())) {
      ends.push_back(arc->getStartPoint());
      ends.push_back(arc->getEndPoint());
    }
  }
}

std::vector<CTQPoint3d> segmentEnds(const CTQEname& owner) {
  std::vector<CTQPoint3d> ends;
  std::unique_ptr<CTQObject> object(CTQObject::createFromName(owner));
  if (auto* heavy = dynamic_cast<CTQPolyline*>(object.get())) addSegmentEnds(*heavy, ends);
  else if (auto* light = dynamic_cast<CTQLWPolyline*>(object.get())) addSegmentEnds(*light, ends);
  return ends;
}

// The host puts a polyline's new corner in as two vertices: the segment ends the polyline has
// now and had not before, when there are exactly two.
bool newCornerEnds(const std::vector<CTQPoint3d>& before, const std::vector<CTQPoint3d>& after, CTQPoint3d& s,
                   CTQPoint3d& e) {
  auto known = [](const std::vector<CTQPoint3d>& points, const CTQPoint3d& p) {
    for (const CTQPoint3d& q : points)
      if (q.distanceTo(p) <= kSameEnd * std::max(1.0, p.length())) return true;
    return false;
  };
  std::vector<CTQPoint3d> added;
  for (const CTQPoint3d& p : after)
    if (!known(before, p) && !known(added, p)) added.push_back(p);
  if (added.size() != 2) return false;
  s = added[0];
  e = added[1];
  return true;
}

CTQEname lastEntity() {
  ads_name name = {0, 0};
  acdbEntLast(name);
  return CTQEname(name);
}

// Sends the host FILLET or CHAMFER with its size option, then the trimmed corner on the pick
// points.
void hostCorner(bool fillet, double a, double b, const Segment& first, const Segment& second) {
  ads_point p1, p2;
  first.pick.toAds(p1);
  second.pick.toAds(p2);
  if (fillet)
    acedCommand(RTSTR, "_fillet", RTSTR, "_radius", RTREAL, a, RTNONE);
  else
    acedCommand(RTSTR, "_chamfer", RTSTR, "_distance", RTREAL, a, RTREAL, b, RTNONE);
  acedCommand(RTSTR, fillet ? "_fillet" : "_chamfer", RTSTR, "_trim", RTSTR, "_trim", RTSTR, "_none", RT3DPOINT, p1,
              RTSTR, "_none", RT3DPOINT, p2, RTNONE);
}

// The new corner entity (the entity made after `before`) of the wrapper class, else null.
template <class Wrapper>
std::unique_ptr<Wrapper> openNew(const CTQEname& before) {
  const CTQEname last = lastEntity();
  if (last.isNull() || last == before) return nullptr;
  std::unique_ptr<CTQObject> object(CTQObject::createFromName(last));
  auto* typed = dynamic_cast<Wrapper*>(object.get());
  if (!typed) return nullptr;
  object.release();
  return std::unique_ptr<Wrapper>(typed);
}

void lineOnLayer(const CTQPoint3d& from, const CTQPoint3d& to, const CString& layer) {
  CTQLine line;
  if (line.createFromPoints(from, to)) line.setLayer(layer);
}

void aidLines(const CTQPoint3d& from1, const CTQPoint3d& from2, const CTQPoint3d& corner) {
  TQLayerSrv* layers = tqLayerSrv();
  if (layers) layers->setCurrentLayer(kAidLayer);
  CTQLine line;
  line.createFromPoints(from1, corner);
  CTQLine other;
  other.createFromPoints(from2, corner);
  if (layers) layers->restoreCurrentLayer();
}

// Where the two segments' infinite lines meet, in world coordinates.
bool sharpCorner(const Segment& first, const Segment& second, CTQPoint3d& corner) {
  CTQXline a = first.line(), b = second.line();
  CTQPointArray points;
  if (!tqIntersectLines(a, b, points) || points.GetSize() < 1) return false;
  corner = points[0];
  corner.ucsToWcs();
  return true;
}

// The whole first segment laid over the trimmed one, on its layer.
void wholeFirstSegment(const Segment& first) {
  CTQPoint3d start = first.start, end = first.end;
  lineOnLayer(start.ucsToWcs(), end.ucsToWcs(), first.layer);
}

// Lines to the sharp corner of two segments of one polyline: the host's trimmed corner, its ends
// read back from the polyline.
int polylineCornerWithAid(bool fillet, double a, double b, const Segment& first, const Segment& second) {
  CTQPoint3d sharp, s, e;
  if (!sharpCorner(first, second, sharp)) return refuse(kMsgParallel);
  const std::vector<CTQPoint3d> before = segmentEnds(first.owner);
  hostCorner(fillet, a, b, first, second);
  // The host said why when it made no corner.
  if (!newCornerEnds(before, segmentEnds(first.owner), s, e)) return 0;
  aidLines(s, e, sharp);
  return 1;
}

}  // namespace

int tqAskFilletRadius(double& radius) {
  radius = variable("FILLETRAD");
  DistanceToolbar toolbar;
  acedInitGet(RSG_NONEG, nullptr);
  return acedGetDist(nullptr, promptFor(kMsgRadius, radius), &radius) == RTCAN ? 0 : 1;
}

int tqParseChamferText(const char* text, double& a, double& b) {
  CTQString all(text ? text : "");
  CStringList parts;
  if (all.split(parts, 'x') < 2) return 0;
  const CString distance = parts.GetHead(), angleText = parts.GetAt(parts.FindIndex(1));
  double angle = 0.0, first = 0.0;
  std::string reason;
  if (cad::readNumber(distance.GetString(), cad::NumberKind::Distance, cad::NumberRange::nonNegative(), first,
                      reason) != cad::NumberRead::Value ||
      cad::readNumber(angleText.GetString(), cad::NumberKind::Angle, cad::NumberRange(), angle, reason) !=
          cad::NumberRead::Value)
    return 0;
  const double second = first * std::tan(angle);
  if (!cad::rangeReason(second, cad::NumberRange()).empty()) return 0;
  a = first;
  b = second;
  return 1;
}

int tqAskChamferDistances(double& a, double& b) {
  a = variable("CHAMFERA");
  b = variable("CHAMFERB");
  DistanceToolbar toolbar;
  int first = RTKWORD;
  while (first == RTKWORD) {
    acedInitGet(RSG_OTHER | RSG_NONEG, nullptr);
    first = acedGetDist(nullptr, promptFor(kMsgDistA, a, tqDraftMessage(kMsgDistAOrAngle)), &a);
    if (first != RTKWORD) break;
    char text[256] = "";
    acedGetInput(text, sizeof text);
    if (tqParseChamferText(text, a, b)) return 1;
    acutPrintf("%s", tqDraftMessage(kMsgNoDistance));   // and the prompt again
  }
  if (first != RTNORM && first != RTNONE) return 0;
  // Only a distance here: the host refuses other text and asks again.
  acedInitGet(RSG_NONEG, nullptr);
  return acedGetDist(nullptr, promptFor(kMsgDistB, b), &b) == RTCAN ? 0 : 1;
}

int tqFilletWithAid(int mode) {
  double radius = 0.0;
  if (!tqAskFilletRadius(radius)) return 0;
  Segment first, second;
  if (!pickTwoSegments(first, second, radius, radius)) return 0;
  if (mode == 0 && !cornerOfTwoLinesOrOnePolyline(first, second)) return 0;
  if (mode == 0 && first.isPolyline) return polylineCornerWithAid(true, radius, radius, first, second);
  const CTQEname before = lastEntity();
  hostCorner(true, radius, radius, first, second);
  if (mode == 0) {
    std::unique_ptr<CTQArc> arc = openNew<CTQArc>(before);
    if (!arc) return 0;
    // The tangents at the arc's ends: the normal crossed with each radius vector.
    const CTQPoint3d centre = arc->getCenter(), normal = arc->getNormal();
    const CTQPoint3d s = arc->getStartPoint(), e = arc->getEndPoint();
    CTQXline tangent1(s, normal.crossProduct(s - centre)), tangent2(e, normal.crossProduct(e - centre));
    CTQPointArray points;
    if (!tqIntersectLines(tangent1, tangent2, points) || points.GetSize() < 1) return refuse(kMsgParallel);
    arc->setLayer(first.layer);
    arc.reset();
    aidLines(s, e, points[0]);
    return 1;
  }
  if (std::unique_ptr<CTQEntity> made = openNew<CTQEntity>(before)) made->setLayer(first.layer);
  wholeFirstSegment(first);
  return 1;
}

int tqChamferWithAid(int mode) {
  double a = 0.0, b = 0.0;
  if (!tqAskChamferDistances(a, b)) return 0;
  Segment first, second;
  if (!pickTwoSegments(first, second, a, b)) return 0;
  if (mode == 0 && !cornerOfTwoLinesOrOnePolyline(first, second)) return 0;
  if (mode == 0 && first.isPolyline) return polylineCornerWithAid(false, a, b, first, second);
  CTQPoint3d sharp;
  if (mode == 0 && !sharpCorner(first, second, sharp)) return refuse(kMsgParallel);
  const CTQEname before = lastEntity();
  hostCorner(false, a, b, first, second);
  if (mode == 0) {
    std::unique_ptr<CTQLine> line = openNew<CTQLine>(before);
    if (!line) return 0;
    const CTQPoint3d p = line->getStartPoint(), q = line->getEndPoint();
    line->setLayer(first.layer);
    line.reset();
    aidLines(p, q, sharp);
    return 1;
  }
  if (std::unique_ptr<CTQEntity> made = openNew<CTQEntity>(before)) made->setLayer(first.layer);
  wholeFirstSegment(first);
  return 1;
}

void cmdFillet() {
  double radius = 0.0;
  if (!tqAskFilletRadius(radius)) return;
  setVariable("FILLETRAD", radius);
  tqRunHostCommand("_fillet", CStringList());
}

void cmdChamfer() {
  double a = 0.0, b = 0.0;
  if (!tqAskChamferDistances(a, b)) return;
  setVariable("CHAMFERA", a);
  setVariable("CHAMFERB", b);
  tqRunHostCommand("_chamfer", CStringList());
}

void cmdFilletWhole() { tqFilletWithAid(1); }
void cmdFilletDim() { tqFilletWithAid(0); }
void cmdChamferWhole() { tqChamferWithAid(1); }
void cmdChamferDim() { tqChamferWithAid(0); }
