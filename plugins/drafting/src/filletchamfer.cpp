// The fillet and chamfer commands. The corner itself is always the host's FILLET or CHAMFER on
// the two picked points; the module adds the whole first segment or the lines to the sharp
// corner, which is where the two segments' infinite lines meet.
#include "filletchamfer.h"

#include <cmath>
#include <memory>

#include "cad/commands.h"
#include "cad/convert.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "common/curves.h"
#include "common/intersect.h"
#include "common/layersrv.h"
#include "common/optbarsrv.h"
#include "common/resbuflist.h"
#include "common/tqstring.h"
#include "common/utilssrv.h"
#include "helpers.h"
#include "mechapp.h"

namespace {

constexpr int kMsgRadius = 66, kMsgDistA = 68, kMsgDistB = 69, kMsgFirstSegment = 74, kMsgSecondSegment = 75;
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

CString promptFor(int message, double value) {
  CString prompt;
  prompt.Format("\n%s/<%.2f>: ", tqDraftMessage(message), value);
  return prompt;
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
  if (!tqPickPolylineLineSegment(tqDraftMessage(message), list, segment.pick, segment.isPolyline)) return false;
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
  if (first.owner == second.owner && !first.isPolyline) return false;
  for (const Segment* s : {&first, &second})
    if (s->length() <= sizeA || s->length() <= sizeB) return false;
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

// Runs the body inside one undo group that closes on every path.
int inUndoGroup(int (*body)(int), int mode) {
  acedCommand(RTNONE);
  tqDraftUndo("_g");
  const int done = body(mode);
  tqDraftUndo("_e");
  return done;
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
  double angle = 0.0;
  if (acdbDisToF(distance, -1, &a) != RTNORM || acdbAngToF(angleText, -1, &angle) != RTNORM) return 0;
  b = a * std::tan(angle);
  return 1;
}

int tqAskChamferDistances(double& a, double& b) {
  a = variable("CHAMFERA");
  b = variable("CHAMFERB");
  DistanceToolbar toolbar;
  acedInitGet(RSG_OTHER | RSG_NONEG, nullptr);
  const int first = acedGetDist(nullptr, promptFor(kMsgDistA, a), &a);
  if (first == RTKWORD) {
    char text[256] = "";
    acedGetInput(text, sizeof text);
    return tqParseChamferText(text, a, b);
  }
  if (first != RTNORM && first != RTNONE) return 0;
  acedInitGet(RSG_OTHER | RSG_NONEG, nullptr);
  return acedGetDist(nullptr, promptFor(kMsgDistB, b), &b) == RTCAN ? 0 : 1;
}

int tqFilletWithAid(int mode) {
  double radius = 0.0;
  if (!tqAskFilletRadius(radius)) return 0;
  Segment first, second;
  if (!pickTwoSegments(first, second, radius, radius)) return 0;
  // The lines to the sharp corner start at the ends of a fillet arc of its own.
  if (mode == 0 && (first.isPolyline || second.isPolyline)) return 0;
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
    if (!tqIntersectLines(tangent1, tangent2, points) || points.GetSize() < 1) return 0;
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
  CTQPoint3d sharp;
  if (mode == 0 && (first.isPolyline || second.isPolyline || !sharpCorner(first, second, sharp))) return 0;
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
  if (TQUtilsSrv* utils = tqUtilsSrv()) utils->sendCommand("_fillet", 1);
}

void cmdChamfer() {
  double a = 0.0, b = 0.0;
  if (!tqAskChamferDistances(a, b)) return;
  setVariable("CHAMFERA", a);
  setVariable("CHAMFERB", b);
  if (TQUtilsSrv* utils = tqUtilsSrv()) utils->sendCommand("_chamfer", 1);
}

void cmdFilletWhole() { inUndoGroup(tqFilletWithAid, 1); }
void cmdFilletDim() { inUndoGroup(tqFilletWithAid, 0); }
void cmdChamferWhole() { inUndoGroup(tqChamferWithAid, 1); }
void cmdChamferDim() { inUndoGroup(tqChamferWithAid, 0); }
