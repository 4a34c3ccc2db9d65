// A test module (tqinput.arx) that asks the user through the core's interaction service, the way
// feature modules do; each command prints the result codes and values it got.
//   TQIGEOM    draws the fixture: a line, an arc, a circle, a lightweight polyline with an arc
//              segment, an old-style polyline, a text, two crossing lines and a block (one line)
//              inserted rotated by 90 degrees
//   TQIPOINT   a point with armed keywords (no empty answer), then a point from a base
//   TQIDIST, TQIANGLE, TQISTRING, TQIKWORD, TQIREL (relative, polar, midpoint), TQIINTERS
//   TQIPICK    one picked segment, printed as its description list
//   TQIDRAG    a selection dragged by a kind chosen with a keyword
//   TQISNAP    object snaps: acedOsnap of each mode at a point of the fixture, the core's point
//              prompt under each OSMODE bit, and a LINE through acedCommand with and without
//              "_none" before its points
#include <cmath>
#include <cstdio>

#include "cad/commands.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/selection.h"
#include "common/blockdef.h"
#include "common/curves.h"
#include "common/moduleapp.h"
#include "common/polylines.h"
#include "common/uisrv.h"
#include "common/utilssrv.h"
#include "common/wrapperarrays.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

TQUISrv* ui() { return tqUISrv(); }

const char* codeName(int r) {
  switch (r) {
    case RTNORM: return "RTNORM";
    case RTNONE: return "RTNONE";
    case RTCAN: return "RTCAN";
    case RTKWORD: return "RTKWORD";
    case RTERROR: return "RTERROR";
    default: return "other";
  }
}

// Coordinates rounded to 4 places, without a negative zero.
double r4(double v) {
  const double r = std::round(v * 1e4) / 1e4;
  return r == 0 ? 0.0 : r;
}

void printPoint(const char* label, const double* p) { acutPrintf("%s %g,%g,%g", label, r4(p[0]), r4(p[1]), r4(p[2])); }

void printList(const resbuf* list) {
  if (!list) {
    acutPrintf("\n  no segment");
    return;
  }
  acutPrintf("\n ");
  for (const resbuf* rb = list; rb; rb = rb->rbnext) {
    const int code = rb->restype;
    if (code == RTDXF0 || code == 0 || code == 8)
      acutPrintf(" (%d %s)", code == 8 ? 8 : 0, rb->resval.rstring);
    else if (code == 70)
      acutPrintf(" (70 %d)", rb->resval.rint);
    else if (code == -1)
      acutPrintf(" (-1 <ename>)");
    else if (code == 40 || code == 41 || code == 42 || code == 50 || code == 51)
      acutPrintf(" (%d %g)", code, r4(rb->resval.rreal));
    else
      acutPrintf(" (%d %g,%g,%g)", code, r4(rb->resval.rpoint[0]), r4(rb->resval.rpoint[1]), r4(rb->resval.rpoint[2]));
  }
}

CTQEname make(resbuf* list) {
  CTQEntity entity;
  entity.setNewList(list);
  entity.update();
  return entity.getEntityName();
}

CTQEname line(double x1, double y1, double x2, double y2) {
  const double a[3] = {x1, y1, 0}, b[3] = {x2, y2, 0};
  return make(acutBuildList(RTDXF0, "LINE", 10, a, 11, b, RTNONE));
}

void cmdGeom() {
  line(0, 0, 10, 0);
  const double arcCentre[3] = {30, 0, 0}, circleCentre[3] = {50, 0, 0}, at[3] = {70, 0, 0};
  make(acutBuildList(RTDXF0, "ARC", 10, arcCentre, 40, 5.0, 50, 0.0, 51, kPi, RTNONE));
  make(acutBuildList(RTDXF0, "CIRCLE", 10, circleCentre, 40, 3.0, RTNONE));
  make(acutBuildList(RTDXF0, "TEXT", 10, at, 40, 2.5, 1, "not a curve", RTNONE));
  const double v1[3] = {0, 20, 0}, v2[3] = {10, 20, 0}, v3[3] = {20, 20, 0};
  make(acutBuildList(RTDXF0, "LWPOLYLINE", 8, "OUTLINE", 90, 3, 70, 0, 10, v1, 10, v2, 42, 1.0, 10, v3, RTNONE));
  CTQPolyline polyline;
  CTQPointArray points;
  points.Add(CTQPoint3d(0, 40, 0));
  points.Add(CTQPoint3d(10, 40, 0));
  points.Add(CTQPoint3d(10, 50, 0));
  polyline.create(CTQPoint3d(0, 0, 0), points, CTQPoint3d(0, 0, 1));
  line(0, 60, 10, 70);
  line(0, 70, 10, 60);
  line(20, 60, 30, 60);
  line(20, 62, 30, 62);
  CTQBlockDef block;
  block.begin("TQ_PART", 0, CTQPoint3d(0, 0, 0));
  line(0, 0, 10, 0);
  block.end();
  const double insert[3] = {100, 0, 0};
  make(acutBuildList(RTDXF0, "INSERT", 2, "TQ_PART", 10, insert, 50, kPi / 2, RTNONE));
  acutPrintf("\nfixture drawn");
}

void cmdPoint() {
  ads_point p;
  int r = ui()->initGet(1, "Alpha Beta");
  r = ui()->getPointEx(nullptr, "\nPoint or [Alpha/Beta]: ", p, 0);
  acutPrintf("\npoint %s", codeName(r));
  CString keyword;
  if (r == RTNORM) printPoint(":", p);
  if (r == RTKWORD && ui()->getLastKeyword(&keyword)) acutPrintf(" keyword %s", keyword.GetString());
  acutPrintf("; keyword again %d", ui()->getLastKeyword(&keyword));
  if (r != RTNORM && r != RTKWORD) return;
  const ads_point base = {1, 1, 0};
  r = ui()->getPointEx(base, "\nNext point: ", p, 0);
  acutPrintf("\nnext point %s", codeName(r));
  if (r == RTNORM) printPoint(":", p);
  if (r == RTKWORD && ui()->getLastKeyword(&keyword)) acutPrintf(" text %s", keyword.GetString());
}

void cmdDist() {
  double d = -1;
  ui()->initGet(2 | 4, nullptr);
  const int done = ui()->getDistNoBase("\nDistance: ", &d, "GETDISTANCE");
  acutPrintf("\ndistance %d", done);
  if (done) acutPrintf(" %g", r4(d));
}

void cmdAngle() {
  double a = -1;
  const int done = ui()->getAngleNoBase("\nAngle: ", &a, "GETANGLE");
  acutPrintf("\nangle %d", done);
  if (done) acutPrintf(" %g degrees", r4(a * 180 / kPi));
}

void cmdString() {
  CString text;
  int done = ui()->getString("\nName: ", &text);
  acutPrintf("\nstring %d \"%s\"", done, text.GetString());
  if (!done) return;
  const int r = ui()->getStringRt("\nTag: ", &text);
  acutPrintf("\nstring %s \"%s\"", codeName(r), text.GetString());
}

void cmdKword() {
  const char* specs[] = {"Yes/<No>", "Line=Draw lines/Arc", "A"};
  for (const char* spec : specs) {
    int index = -1;
    const int done = ui()->getKword("\nChoose [%s]: ", spec, &index, nullptr, nullptr, 1);
    acutPrintf("\n%s: %d, option %d", spec, done, index);
    if (!done) return;
  }
}

void cmdRel() {
  ads_point p;
  int done = ui()->getRelativePointFrom(p);
  acutPrintf("\nrelative %d", done);
  if (!done) return;
  printPoint(":", p);
  done = ui()->getPolarPoint(p);
  acutPrintf("\npolar %d", done);
  if (!done) return;
  printPoint(":", p);
  done = ui()->getMidPoint(p);
  acutPrintf("\nmidpoint %d", done);
  if (done) printPoint(":", p);
}

void cmdInters() {
  ads_point p;
  const int done = ui()->getIntersectionPoint(p);
  acutPrintf("\nintersection %d", done);
  if (done) printPoint(":", p);
}

void cmdPick() {
  TQUtilsSrv* utils = tqUtilsSrv();
  int before = 0;
  utils->getVarInt("OSMODE", &before);
  utils->setVarInt("OSMODE", 33);
  resbuf* list = ui()->nentSelPSegment("\nSelect a segment: ");
  printList(list);
  acutRelRb(list);
  int osmode = 0;
  utils->getVarInt("OSMODE", &osmode);
  acutPrintf("\nOSMODE afterwards %d", osmode);
  utils->setVarInt("OSMODE", before);  // the running snaps would move the later points
}

// Drags a new line from 0,0 to 10,0 (erased afterwards) and prints where it went.
void cmdDrag() {
  CTQSelectionSet set;
  set.Add(line(0, 0, 10, 0));
  int kindOption = 0;
  const int kinds[] = {0, 0, 1, 5, 2, 9};
  ads_point base, result;
  int index = 0;
  if (ui()->getKword("\nKind [%s]: ", "Move/Rotate/Scale/Xaxis/Bad", &kindOption, nullptr, nullptr, 1) &&
      ui()->getPointNoBase("\nBase point: ", base)) {
    const int r = ui()->dragObjects(kinds[kindOption], "\nTo point or [%s]: ", "Copy/<Exit>", &set, base, result,
                                    &index, 1);
    acutPrintf("\ndrag %s", codeName(r));
    if (r == RTNORM) printPoint(":", result);
    if (r == RTKWORD) acutPrintf(" option %d", index);
    acutPrintf("; rubber-band lines left %d", cad::screenVectorCount());
    CTQLine moved;
    if (moved.open(set[0])) {
      double start[3], end[3];
      moved.getStartPoint().toAds(start);
      moved.getEndPoint().toAds(end);
      printPoint("\n  line", start);
      printPoint(" to", end);
    }
  }
  CTQEntity made;
  if (made.open(set[0])) made.erase();
}

// Object snaps on the fixture (and a point entity drawn here). Per mode: acedOsnap at the mode's
// pick (perpendicular and tangent from LASTPOINT, set to the row's base first), then the core's
// point prompt under that OSMODE bit (from the base), answered by the script.
void cmdSnap() {
  TQUtilsSrv* utils = tqUtilsSrv();
  const double node[3] = {80, 30, 0};
  make(acutBuildList(RTDXF0, "POINT", 10, node, RTNONE));
  struct Row {
    const char* mode;
    int bit;
    double pick[2];
    bool hasBase;
    double base[2];
  } rows[] = {
      {"_end", 1, {9.6, 0.3}, false, {0, 0}},      {"_mid", 2, {4.6, 0.3}, false, {0, 0}},
      {"_cen", 4, {50.4, 2.6}, false, {0, 0}},     {"_node", 8, {80.3, 30.4}, false, {0, 0}},
      {"_qua", 16, {30.4, 4.7}, false, {0, 0}},    {"_int", 32, {5.3, 65.4}, false, {0, 0}},
      {"_ins", 64, {100.4, 6}, false, {0, 0}},     {"_per", 128, {10.4, 45.3}, true, {20, 45}},
      {"_tan", 256, {52.6, 1.3}, true, {50, 10}},  {"_nea", 512, {15, 14.6}, false, {0, 0}},
      {"_int", 32, {25, 61}, false, {0, 0}},       {"_end", 1, {60, 30}, false, {0, 0}},
  };
  int osmode = 0;
  utils->getVarInt("OSMODE", &osmode);
  for (const Row& row : rows) {
    const ads_point pick = {row.pick[0], row.pick[1], 0}, base = {row.base[0], row.base[1], 0};
    utils->setVarPoint("LASTPOINT", CTQPoint3d(base[0], base[1], 0));
    ads_point out;
    const int r = acedOsnap(pick, row.mode, out);
    acutPrintf("\nacedOsnap %s %s", row.mode, codeName(r));
    if (r == RTNORM) printPoint(":", out);
    utils->setVarInt("OSMODE", row.bit);
    char prompt[64];
    std::snprintf(prompt, sizeof prompt, "\nPoint under OSMODE %d: ", row.bit);
    const int got = ui()->getPoint(row.hasBase ? base : nullptr, prompt, out, 0);
    utils->setVarInt("OSMODE", osmode);
    acutPrintf("\ngetPoint %d", got);
    if (got) printPoint(":", out);
  }
  // A LINE through acedCommand under OSMODE 33: near an end to near a crossing, then the same
  // points after "_none".
  utils->setVarInt("OSMODE", 33);
  const ads_point a = {0.3, 0.4, 0}, b = {5.3, 65.4, 0};
  for (bool none : {false, true}) {
    const int r = none ? acedCommand(RTSTR, "_line", RTSTR, "_none", RT3DPOINT, a, RTSTR, "_none", RT3DPOINT, b,
                                     RTSTR, "", RTNONE)
                       : acedCommand(RTSTR, "_line", RT3DPOINT, a, RT3DPOINT, b, RTSTR, "", RTNONE);
    ads_name last;
    acdbEntLast(last);
    resbuf* list = acdbEntGet(last);
    acutPrintf("\nLINE %s%s", none ? "with _none " : "", codeName(r));
    for (const resbuf* rb = list; rb; rb = rb->rbnext)
      if (rb->restype == 10 || rb->restype == 11) printPoint(rb->restype == 10 ? " from" : " to", rb->resval.rpoint);
    acutRelRb(list);
  }
  utils->setVarInt("OSMODE", osmode);
}

class InputApp : public CTQModuleApp {
 public:
  BOOL onLoadDrawing() override {
    addCommand("IGEOM", cmdGeom, ACRX_CMD_MODAL);
    addCommand("IPOINT", cmdPoint, ACRX_CMD_MODAL);
    addCommand("IDIST", cmdDist, ACRX_CMD_MODAL);
    addCommand("IANGLE", cmdAngle, ACRX_CMD_MODAL);
    addCommand("ISTRING", cmdString, ACRX_CMD_MODAL);
    addCommand("IKWORD", cmdKword, ACRX_CMD_MODAL);
    addCommand("IREL", cmdRel, ACRX_CMD_MODAL);
    addCommand("IINTERS", cmdInters, ACRX_CMD_MODAL);
    addCommand("IPICK", cmdPick, ACRX_CMD_MODAL);
    addCommand("IDRAG", cmdDrag, ACRX_CMD_MODAL);
    addCommand("ISNAP", cmdSnap, ACRX_CMD_MODAL);
    return TRUE;
  }
};

InputApp theApp;
CTQModuleDetach theDetach(theApp);

}  // namespace

TQ_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  return tqModuleEntryPoint(theApp, msg, appId);
}
