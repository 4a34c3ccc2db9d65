// The host dimension commands run with the module's settings: the family table (host command,
// further input, variables while it runs), DIMRAD6/DIMDIAM6 with their extension arc, the
// synchronous creation routines and the readers of DIMLFAC and of the run arrow settings.
#include "creation.h"

#include <strings.h>

#include <cmath>
#include <cstring>

#include "cad/adscodes.h"
#include "cad/commands.h"
#include "cad/convert.h"
#include "cad/entlist.h"
#include "common/curves.h"
#include "common/dimkinds.h"
#include "common/kernelsrv.h"
#include "common/layersrv.h"
#include "common/uisrv.h"
#include "common/utilssrv.h"
#include "common/zelkoxdata.h"
#include "dimapp.h"
#include "dimmessages.h"
#include "eventhandler.h"

namespace {

constexpr double kTwoPi = 2.0 * M_PI;

// One variable of a request: DIMPOST's value is text, every other one a 16-bit integer.
struct Var {
  constexpr Var() = default;
  // For the literal 0, as in {"DIMCEN", 0}, this constructor is chosen, since int matches exactly
  // whereas const char* would need a conversion. An empty {} leaves name null and ends a list.
  constexpr Var(const char* n, int v) : name(n), value(v) {}
  constexpr Var(const char* n, const char* t) : name(n), text(t) {}
  const char* name = nullptr;
  int value = 0;
  const char* text = nullptr;   // non-null: a text value
};

// The longest rows hold eight variables, so the ninth stays null as the end mark; a row with nine
// would run buildVariables past the array. The loop over inputs is bounded by the array itself, so
// three inputs may fill it.
struct FamilyRow {
  const char* command;      // the module's command
  const char* host;         // the host command sent
  const char* inputs[3];    // further input (null ends); "P" stands for the picked point
  Var vars[9];              // ended by a null name
};

// In DIMPOST <> stands for the measured value and %%c for the diameter sign, so 25 is shown as R25
// or with the sign before it.
constexpr const char* kR = "R<>";
constexpr const char* kD = "%%c<>";

// DIMTMOVE 3 (DIMRAD2, DIMRAD3) lies outside what the host accepts: the host refuses it, so the
// user's DIMTMOVE is neither changed nor restored.
// clang-format off
const FamilyRow kFamily[] = {
    {"DIMLIN",    "_DIMLINEAR",   {}, {}},
    {"DIMALI",    "_DIMALIGNED",  {}, {}},
    {"DIMROT",    "_DIM1",        {"_rot"}, {}},
    {"DIMRAD1",   "_DIMRADIUS",   {}, {{"DIMPOST", kR}, {"DIMCEN", 0}, {"DIMUPT", 1}}},
    {"DIMRAD2",   "_DIMRADIUS",   {}, {{"DIMPOST", kR}, {"DIMCEN", 0}, {"DIMTMOVE", 3}, {"DIMTOFL", 1}, {"DIMTOH", 0},
                                       {"DIMTIH", 0}, {"DIMUPT", 1}}},
    {"DIMRAD3",   "_DIMRADIUS",   {}, {{"DIMPOST", kR}, {"DIMCEN", 0}, {"DIMTMOVE", 3}, {"DIMTOFL", 1}, {"DIMTOH", 1},
                                       {"DIMTIH", 1}, {"DIMTVP", 0}, {"DIMUPT", 1}}},
    {"DIMRAD4",   "_DIMRADIUS",   {}, {{"DIMPOST", kR}, {"DIMCEN", 0}, {"DIMATFIT", 0}, {"DIMTOFL", 0}, {"DIMTOH", 0},
                                       {"DIMTIH", 0}, {"DIMUPT", 1}}},
    {"DIMRAD5",   "_DIMRADIUS",   {}, {{"DIMPOST", kR}, {"DIMCEN", 0}, {"DIMATFIT", 0}, {"DIMTOFL", 0}, {"DIMTOH", 1},
                                       {"DIMTIH", 0}, {"DIMTVP", 0}, {"DIMUPT", 1}}},
    {"DIMDIAM1",  "_DIMDIAMETER", {}, {{"DIMPOST", kD}, {"DIMCEN", 0}, {"DIMUPT", 1}}},
    {"DIMDIAM2",  "_DIMDIAMETER", {}, {{"DIMPOST", kD}, {"DIMCEN", 0}, {"DIMATFIT", 0}, {"DIMUPT", 1}, {"DIMTOFL", 1},
                                       {"DIMTIH", 0}, {"DIMTOH", 0}}},
    {"DIMDIAM3",  "_DIMDIAMETER", {}, {{"DIMPOST", kD}, {"DIMCEN", 0}, {"DIMATFIT", 0}, {"DIMUPT", 1}, {"DIMTOFL", 1},
                                       {"DIMTIH", 1}, {"DIMTOH", 1}, {"DIMTVP", 0}}},
    {"DIMDIAM4",  "_DIMDIAMETER", {}, {{"DIMPOST", kD}, {"DIMCEN", 0}, {"DIMATFIT", 0}, {"DIMUPT", 1}, {"DIMTOFL", 0},
                                       {"DIMTIH", 0}, {"DIMTOH", 0}}},
    {"DIMDIAM5",  "_DIMDIAMETER", {}, {{"DIMPOST", kD}, {"DIMCEN", 0}, {"DIMATFIT", 0}, {"DIMUPT", 1}, {"DIMTOFL", 0},
                                       {"DIMTIH", 0}, {"DIMTOH", 1}}},
    {"DIMANG",    "_DIMANGULAR",  {}, {}},
    {"DIMORD",    "_DIMORDINATE", {}, {}},
    {"DIMORDX",   "_DIMORDINATE", {"_none", "P", "_X"}, {}},
    {"DIMORDY",   "_DIMORDINATE", {"_none", "P", "_Y"}, {}},
    {"DIMORDORG", "_UCS",         {"_o"}, {}},
};
// The extension-arc commands' requests.
const Var kRad6[] = {{"DIMPOST", kR}, {"DIMCEN", 0}, {"DIMUPT", 1}, {"DIMTOFL", 1}, {"DIMTOH", 0}, {"DIMFIT", 1},
                     {"DIMTIH", 0}, {}};
const Var kDiam6[] = {{"DIMPOST", kD}, {"DIMCEN", 0}, {"DIMUPT", 1}, {"DIMTOFL", 1}, {"DIMTOH", 0}, {"DIMFIT", 1},
                      {"DIMTIH", 0}, {}};
// clang-format on

const FamilyRow* familyRow(const char* command) {
  for (const FamilyRow& row : kFamily)
    if (command && strcasecmp(row.command, command) == 0) return &row;
  return nullptr;
}

// Builds one flat chain of name, value, name, value; DIMRAD1 gives six items. An empty list gives
// null. The caller owns the chain, and the strings are duplicated because acutRelRb frees them
// with the items.
resbuf* buildVariables(const Var* vars) {
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  auto append = [&](resbuf* item) {
    (tail ? tail->rbnext : head) = item;
    tail = item;
  };
  for (const Var* v = vars; v->name; ++v) {
    resbuf* name = acutNewRb(RTSTR);
    name->resval.rstring = strdup(v->name);
    append(name);
    resbuf* value = acutNewRb(v->text ? RTSTR : RTSHORT);
    if (v->text)
      value->resval.rstring = strdup(v->text);
    else
      value->resval.rint = static_cast<short>(v->value);
    append(value);
  }
  return head;
}

void runFamily(const char* command) {
  const FamilyRow* row = familyRow(command);
  CTQDimApp* app = tqDimApp();
  if (!row || !app) return;
  CStringList inputs;
  for (const char* input : row->inputs) {
    if (!input) break;
    // "P" is replaced by a point asked for now, before the host command starts. DIMORDX thus sends
    // _DIMORDINATE, _none, the point and _X; _none keeps running object snaps off the point
    // already chosen.
    if (std::strcmp(input, "P") != 0) {
      inputs.AddTail(input);
      continue;
    }
    // The feature point of an ordinate dimension; none given: nothing is sent.
    TQUISrv* ui = tqUISrv();
    TQUtilsSrv* utils = tqUtilsSrv();
    ads_point point = {0, 0, 0};
    if (!ui || !utils || !ui->getPointNoBase(app->getMessage(4), point)) return;
    inputs.AddTail(utils->pointToString(tqPoint3dFromAds(point)));
  }
  app->runDimCommandWithInputs(row->host, inputs, tqDimFamilyVariables(command));
}

// Takes over the chain: it goes to the event handler, or is released here when there is none, so
// callers must not use it afterwards. The routines here call this before acedCommand, so that the
// request is in place when the host command starts.
void request(const char* command, resbuf* variables) {
  if (CTQDimEventHandler* h = tqDimHandler())
    h->saveCommandVariables(command, variables);
  else if (variables)
    acutRelRb(variables);
}

// A point as a command argument: RT3DPOINT or RTPOINT items of acedCommand take an ads_point.
struct AdsPoint {
  // acedCommand is given only the address of the coordinates, so the object has to be a named
  // local that lives until the call returns.
  explicit AdsPoint(const CTQPoint3d& p) { p.toAds(v); }
  ads_point v;
};

// Only adds turns: -pi/2 becomes 3pi/2, and an angle of a full turn or more is returned unchanged.
double normalized(double angle) {
  while (angle < 0.0) angle += kTwoPi;
  return angle;
}

bool sameName(const ads_name a, const ads_name b) { return a[0] == b[0] && a[1] == b[1]; }

// DIMRAD6 / DIMDIAM6: the arc picked (also inside a block or polyline) is copied as a temporary
// arc, the host dimensions the copy, the copy goes, and a dimension beyond the arc's ends gets
// an extension arc. Only a dimension the host command really made gets one.
void dimensionNestedArc(bool diameter) {
  request(diameter ? "DIMDIAMETER" : "DIMRADIUS", buildVariables(diameter ? kDiam6 : kRad6));
  CTQDimApp* app = tqDimApp();
  TQUISrv* ui = tqUISrv();
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!app || !ui || !utils) return;
  // Without an arc the host command never runs: the request lapses at once, so that a later
  // DIMRADIUS of the user's own does not take it.
  auto lapse = [] { request("", nullptr); };
  resbuf* segment = ui->nentSelPSegment(app->getMessage(23));
  if (!segment) return lapse();
  CTQResbufList picked;
  picked.attach(segment);
  const resbuf* type = picked.find(0);
  if (!type || (type->restype != 0 && type->restype != RTDXF0) || !type->resval.rstring ||
      strcasecmp(type->resval.rstring, "ARC") != 0)
    return lapse();
  auto point = [&](int code) {
    const resbuf* item = picked.find(code);
    return item ? tqPoint3dFromAds(item->resval.rpoint) : CTQPoint3d();
  };
  auto real = [&](int code) {
    const resbuf* item = picked.find(code);
    return item ? item->resval.rreal : 0.0;
  };
  const CTQPoint3d centre = tqUcsToWcs(point(10));
  // The radius is measured, not read, so group 11 has to be a point on the arc. Both points are
  // converted to world coordinates, while the pick stays in the user system, in which acedCommand
  // takes points.
  const double radius = centre.distanceTo(tqUcsToWcs(point(11)));
  const CTQPoint3d pick = point(18);
  const double start = real(50), end = real(51);

  if (TQLayerSrv* layers = tqLayerSrv()) {
    layers->setCurrentLayer(7);
    layers->restoreCurrentLayer();
  }
  CTQArc temporary(centre, utils->getUcsZDir(), radius, start, end);
  temporary.setLayerByNumber(7);
  if (!temporary.update()) return lapse();
  ads_name before = {0, 0};
  acdbEntLast(before);
  ads_name arc = {0, 0};
  temporary.getEntityName().getAdsName(arc);
  const AdsPoint at(pick);
  // The list of entity name and pick point selects the temporary arc itself, whatever else lies
  // under the point; PAUSE leaves the place of the dimension line to the user.
  const int status = acedCommand(RTSTR, diameter ? "_DIMDIAMETER" : "_DIMRADIUS", RTLB, RTENAME, arc, RT3DPOINT, at.v,
                                 RTLE, RTSTR, PAUSE, RTNONE);
  // acedCommand with RTNONE alone cancels a command still in progress, so that it is not waiting
  // when the arc is erased.
  if (status == RTCAN) acedCommand(RTNONE);
  temporary.erase();

  ads_name last = {0, 0};
  if (acdbEntLast(last) != RTNORM || sameName(last, before)) return;
  CTQObject* made = CTQObject::createFromName(CTQEname(last));
  CTQDimension* dimension = diameter ? static_cast<CTQDimension*>(CTQDiametricDimension::cast(made))
                                     : static_cast<CTQDimension*>(CTQRadialDimension::cast(made));
  if (!dimension) {
    delete made;
    return;
  }
  const resbuf* p10 = dimension->find(10);
  const resbuf* p15 = dimension->find(15);
  if (p10 && p15) {
    const CTQPoint3d chord = tqPoint3dFromAds(p15->resval.rpoint);
    CTQPoint3d middle = tqPoint3dFromAds(p10->resval.rpoint);
    if (diameter) middle = middle.midPoint(chord);
    ads_point m, h;
    middle.toAds(m);
    chord.toAds(h);
    double dimexo = 0.0, dimexe = 0.0, from = 0.0, to = 0.0;
    utils->getVarReal("DIMEXO", &dimexo);
    utils->getVarReal("DIMEXE", &dimexe);
    // The picked arc's own angles decide: with the chord point inside its sweep the result is 0
    // and no extension arc is drawn.
    if (tqExtensionArcAngles(start, end, acutAngle(m, h), radius, dimexo, dimexe, from, to)) {
      CTQArc extension(middle, CTQPoint3d(0, 0, 1), radius, from, to);
      extension.setLayer(dimension->getLayer());
      if (extension.update()) {
        // The handle is recorded only once the arc has been written. It is the record
        // findExtensionArc reads, so later changes of the dimension move this arc.
        CTQZelkoXData xdata(dimension->getEntityName());
        xdata.setHandle503(extension.getHandle());
        xdata.save();
      }
    }
  }
  delete made;
}

}  // namespace

// Null for an unknown command and also for a row without variables, such as DIMLIN; otherwise the
// caller owns the chain.
resbuf* tqDimFamilyVariables(const char* command) {
  const FamilyRow* row = familyRow(command);
  return row ? buildVariables(row->vars) : nullptr;
}

int tqExtensionArcAngles(double start, double end, double chordAngle, double radius, double dimexo, double dimexe,
                         double& from, double& to) {
  // Both angles are measured counter-clockwise from the arc's start: s is its sweep, d the place
  // of the chord point. d below s means the point lies on the arc and needs no extension.
  const double d = normalized(chordAngle - start);
  const double s = normalized(end - start);
  if (d < s || radius <= 0.0) return 0;
  const double u = dimexo / radius, v = dimexe / radius;
  // The shorter way round is taken: d - s is the gap after the end, 2pi - d the one before the
  // start. For an arc from 0 to 1.57, radius 50, DIMEXO 1 and DIMEXE 2, a chord angle of 2.5 gives
  // 1.59 to 2.54 and one of 5.5 gives 5.46 to -0.02. DIMEXO leaves a gap at the arc, DIMEXE runs
  // past the chord point.
  if (d - s < kTwoPi - d) {
    from = end + u;
    to = chordAngle + v;
  } else {
    from = chordAngle - v;
    to = start - u;
  }
  return 1;
}

// The name passed must match a row of kFamily; for one that has none runFamily does nothing and
// gives no message.
void cmdDimlin() { runFamily("DIMLIN"); }
void cmdDimali() { runFamily("DIMALI"); }
void cmdDimrot() { runFamily("DIMROT"); }
void cmdDimrad1() { runFamily("DIMRAD1"); }
void cmdDimrad2() { runFamily("DIMRAD2"); }
void cmdDimrad3() { runFamily("DIMRAD3"); }
void cmdDimrad4() { runFamily("DIMRAD4"); }
void cmdDimrad5() { runFamily("DIMRAD5"); }
void cmdDimdiam1() { runFamily("DIMDIAM1"); }
void cmdDimdiam2() { runFamily("DIMDIAM2"); }
void cmdDimdiam3() { runFamily("DIMDIAM3"); }
void cmdDimdiam4() { runFamily("DIMDIAM4"); }
void cmdDimdiam5() { runFamily("DIMDIAM5"); }
void cmdDimang() { runFamily("DIMANG"); }
void cmdDimord() { runFamily("DIMORD"); }
void cmdDimordx() { runFamily("DIMORDX"); }
void cmdDimordy() { runFamily("DIMORDY"); }
void cmdDimordorg() { runFamily("DIMORDORG"); }
void cmdDimrad6() { dimensionNestedArc(false); }
void cmdDimdiam6() { dimensionNestedArc(true); }

void tqDimLinear(const CTQPoint3d& a, const CTQPoint3d& b, const CTQPoint3d& line, const char* keyword,
                 resbuf* variables) {
  // The request names the command without the underscore that the sent name carries. Each point is
  // preceded by _none, so a running object snap cannot pull it to nearby geometry.
  request("DIMLINEAR", variables);
  const AdsPoint pa(a), pb(b), pl(line);
  acedCommand(RTSTR, "_DIMLINEAR", RTSTR, "_none", RT3DPOINT, pa.v, RTSTR, "_none", RT3DPOINT, pb.v, RTSTR,
              keyword ? keyword : "", RTSTR, "_none", RTPOINT, pl.v, RTNONE);
}

void tqDimAligned(const CTQPoint3d& a, const CTQPoint3d& b, const CTQPoint3d& line, resbuf* variables) {
  request("DIMALIGNED", variables);
  const AdsPoint pa(a), pb(b), pl(line);
  acedCommand(RTSTR, "_DIMALIGNED", RTSTR, "_none", RT3DPOINT, pa.v, RTSTR, "_none", RT3DPOINT, pb.v, RTSTR, "_none",
              RTPOINT, pl.v, RTNONE);
}

void tqDimDiameter(const CTQPoint3d& onCircle, const CTQPoint3d& line, resbuf* variables) {
  request("DIMDIAMETER", variables);
  const AdsPoint p(onCircle), pl(line);
  acedCommand(RTSTR, "_DIMDIAMETER", RTSTR, "_none", RT3DPOINT, p.v, RTSTR, "_none", RTPOINT, pl.v, RTNONE);
}

void tqDimRadius(const CTQPoint3d& onCircle, const CTQPoint3d& line, resbuf* variables) {
  request("DIMRADIUS", variables);
  const AdsPoint p(onCircle), pl(line);
  acedCommand(RTSTR, "_DIMRADIUS", RTSTR, "_none", RT3DPOINT, p.v, RTSTR, "_none", RTPOINT, pl.v, RTNONE);
}

void tqDimRotated(const CTQPoint3d& a, const CTQPoint3d& b, const CTQPoint3d& line, double angle, resbuf* variables) {
  request("DIM1", variables);
  TQUtilsSrv* utils = tqUtilsSrv();
  const double degrees = utils ? utils->rad2Deg(angle) : angle * 180.0 / M_PI;
  const AdsPoint pa(a), pb(b), pl(line);
  // _dim1 runs a single command of the old dimension mode, hence the request under DIM1. The angle
  // is given in degrees, so pi/6 goes out as 30, and the closing empty string accepts the measured
  // text.
  acedCommand(RTSTR, "_dim1", RTSTR, "_rot", RTREAL, degrees, RTSTR, "_none", RT3DPOINT, pa.v, RTSTR, "_none",
              RT3DPOINT, pb.v, RTSTR, "_none", RT3DPOINT, pl.v, RTSTR, "", RTNONE);
}

void tqDimAngular(const CTQPoint3d& vertex, const CTQPoint3d& a, const CTQPoint3d& b, const CTQPoint3d& line,
                  resbuf* variables) {
  request("DIMANGULAR", variables);
  const AdsPoint pv(vertex), pa(a), pb(b), pl(line);
  // The first empty string answers the selection prompt with Enter, which makes the command ask
  // for a vertex and two end points instead of an arc, circle or line.
  acedCommand(RTSTR, "_dimangular", RTSTR, "", RTSTR, "_none", RT3DPOINT, pv.v, RTSTR, "_none", RT3DPOINT, pa.v,
              RTSTR, "_none", RT3DPOINT, pb.v, RTSTR, "_none", RT3DPOINT, pl.v, RTNONE);
}

void tqDimDiameterAt(CTQEntity& curve, const CTQPoint3d& worldPoint, resbuf* variables) {
  ads_name name = {0, 0};
  curve.getEntityName().getAdsName(name);
  request("DIMDIAMETER", variables);
  const CTQPoint3d p = tqWcsToUcs(worldPoint);
  TQUtilsSrv* utils = tqUtilsSrv();
  int osmode = 0;
  const bool saved = utils && utils->getVarInt("OSMODE", &osmode);
  // The first point sits inside the entity list, where no _none can go before it, so running snaps
  // are switched off through OSMODE for the call.
  if (utils) utils->setVarInt("OSMODE", 0);
  const AdsPoint at(p);
  acedCommand(RTSTR, "_DIMDIAMETER", RTLB, RTENAME, name, RT3DPOINT, at.v, RTLE, RTSTR, "_none", RT3DPOINT, at.v,
              RTNONE);
  if (saved) utils->setVarInt("OSMODE", osmode);
}

double tqGetDimLfac() {
  TQUtilsSrv* utils = tqUtilsSrv();
  double factor = 0.0;
  if (!utils || !utils->getVarReal("DIMLFAC", &factor)) return 1.0;
  // A negative factor counts only in paper space, by its amount: -2 gives 2 there and 1 in model
  // space. 0 or an unreadable variable gives 1 as well, so callers can divide by the result.
  if (utils->isPaperSpace()) factor = std::fabs(factor);
  return factor > 0.0 ? factor : 1.0;
}

int tqReadRunArrowSettings(CString& originBlock, CString& endArrow, int& simplified) {
  // The outputs get their defaults before anything can fail, so they are set even when the kernel
  // service is absent.
  originBlock = "_DOTBLANK";
  endArrow.Empty();
  simplified = 0;
  TQKernelSrv* kernel = tqKernelSrv();
  if (!kernel) return 0;
  CString text;
  if (kernel->getProfileString("Dimstyle", "_zlq_dimblk_origin", text)) originBlock = text;
  if (kernel->getProfileString("Dimstyle", "_zlq_dimblk_earrow", text)) endArrow = text;
  // Empty and -1 are both treated as no end arrow set in the profile; the current DIMBLK2 is asked
  // for then.
  if (endArrow.IsEmpty() || endArrow == "-1") {
    if (TQUtilsSrv* utils = tqUtilsSrv()) utils->getVarString("DIMBLK2", &endArrow);
  }
  return kernel->getProfileBool("Dimstyle", "_zlq_dimsimpariso", &simplified);
}
