// drawlib's 39 AutoLISP functions: each fetches the target space, reads its arguments strictly in
// order (a missing or mistyped one answers an AutoLISP error before anything is drawn), looks the
// service up by name at this call and hands over what it answered.
#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "adapter/otherservices.h"
#include "adapter/utilsrxsrv.h"
#include "cad/clone.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/lisp.h"
#include "cad/selection.h"
#include "cad/services.h"
#include "cad/surfaces.h"
#include "common/lispargs.h"
#include "common/moduleapp.h"
#include "drawgeometry.h"
#include "drawlib.h"
#include "pinclient.h"
#include "services.h"

namespace drawlib {

namespace {

// Answers drawlib's AutoLISP calls: drawing, solids, edits of selections, small computations and
// pins. registerLispFunctions gives each table row its index as function code; a call then enters
// at coreCheckedFunction, which picks the handler by that code. Handlers other than fgetnormal and
// fpointonvector go through run(), which checks the arguments against the signature at the same
// code, has ensureTargetSpace store the current space in gTargetSpace and pass it to the draw and
// edit services, and only then runs the body. RSERR reports an AutoLISP error, while a degenerate
// input is explained on the command line and answers nil.
AcDbObjectId gTargetSpace;

// One row of the table. Its index is the code acedGetFunCode() answers while the function runs, so
// the row holds no code of its own.
struct LispFunction {
  const char* name;
  int (*handler)();
};
// Declared ahead because argumentsFit and say print names from the table, while the table needs
// the handlers defined further down. Without extern this const array would be a definition lacking
// its initializer.
extern const std::array<LispFunction, kLispFunctionCount> kFunctions;

TQXavDrawSrv* draw() { return tqHostService<TQXavDrawSrv>("TQXavDrawSrv"); }
// The string finds the service, not the class: here the registered name differs from the type it
// is cast to.
TQXavEditSrv* edit() { return tqHostService<TQXavEditSrv>("TQEditSrv"); }

AcGePoint3d asPoint(const ads_point p) { return AcGePoint3d(p[0], p[1], p[2]); }

// The result of an operation that answers nothing to AutoLISP on success.
int voidResult(int ok) {
  if (!ok) return RSERR;
  // Without this call AutoLISP would receive nil; a void result prints nothing at the command
  // line.
  acedRetVoid();
  return RSRSLT;
}

// Callers pass an unset ads_name both to the service call and to this function in one expression.
// That works because an ads_name is an array and travels as a pointer: the service has filled it
// by the time this body reads it. On failure the name is not read at all.
int nameResult(int ok, const ads_name name) {
  if (!ok) return RSERR;
  acedRetName(name, RTENAME);
  return RSRSLT;
}

// What each function takes, by its code: p a point, r a number, i a whole number, s a selection
// set, e an entity name; "?x" an optional last argument, "*p" any number of points to the end.
constexpr std::array<const char*, kLispFunctionCount> kSignatures = {{
    "pp",   "ppr",  "ppp",  "ppp",  "pr",   "ppr",  "ppp",  "ipp",  "srr",  "pp*p", "*p",   "ppp?p", "r",
    "sp",   "sp",   "spr",  "spr",  "spr",  "s",    "spi",  "spp",  "spp",  "spp",  "sr?r", "ee",    "sppr",
    "ee",   "ee",   "ee",   "ppp",  "ppr",  "s",    "rrr",  "rr",   "rrr",  "rr",   "rrr",  "r",     "piiri",
}};

// The default stands for 'e', here and in fits. A new kind letter needs its own case in both, or
// it is silently treated as an entity name.
const char* kindName(char kind) {
  switch (kind) {
    case 'p': return "a point";
    case 'r': return "a number";
    case 'i': return "a whole number";
    case 's': return "a selection set";
    default: return "an entity name";
  }
}

// Compares result types only, not values. A number also takes RTSHORT, so (_tan 1) passes just as
// (_tan 1.0) does, whereas a whole number refuses a real such as 3.0.
bool fits(char kind, short type) {
  switch (kind) {
    case 'p': return type == RTPOINT || type == RT3DPOINT;
    case 'r': return type == RTREAL || type == RTSHORT;
    case 'i': return type == RTSHORT;
    case 's': return type == RTPICKS;
    default: return type == RTENAME;
  }
}

// Whether the arguments of the function that runs fit its signature; when not, the command line
// names the argument and why, before anything is read or drawn.
bool argumentsFit() {
  const int code = acedGetFunCode();
  if (code < 0 || code >= kLispFunctionCount) return false;
  const char* name = kFunctions[code].name;
  const std::string signature = kSignatures[code];
  CTQLispArgs args;
  const resbuf* item = args.getHead();
  // The argument's position as the user counts it, from 1. It is kept apart from k, which also
  // steps over the marks '?' and '*'.
  int n = 1;
  for (size_t k = 0; k < signature.size(); ++k) {
    const char mark = signature[k];
    // The star takes every remaining item, so it must come last in a signature: nothing after its
    // kind letter is looked at. No items at all also pass, so "*p" accepts an empty call and
    // "pp*p" accepts just two points.
    if (mark == '*') {
      for (; item; item = item->rbnext, ++n)
        if (!fits(signature[k + 1], item->restype)) {
          acutPrintf("\n%s: argument %d must be %s.", name, n, kindName(signature[k + 1]));
          return false;
        }
      return true;
    }
    // The mark and its kind are two characters, hence the extra step of k. With "sr?r" and a call
    // giving a set and one number, item is null at the '?', the loop ends and the call passes with
    // two arguments.
    const bool optional = mark == '?';
    const char kind = optional ? signature[++k] : mark;
    if (!item) {
      if (optional) break;
      acutPrintf("\n%s: argument %d, %s, is missing.", name, n, kindName(kind));
      return false;
    }
    // Tested ahead of fits, which would refuse RTLONG too but only say that a whole number is
    // needed, though the user did give one. 40000, for example, gets the range message.
    if (kind == 'i' && item->restype == RTLONG) {  // a whole number beyond 16 bits
      acutPrintf("\n%s: argument %d, %ld, is out of range: a whole number from -32768 to 32767 is taken.", name, n,
                 static_cast<long>(item->resval.rlong));
      return false;
    }
    if (!fits(kind, item->restype)) {
      acutPrintf("\n%s: argument %d must be %s.", name, n, kindName(kind));
      return false;
    }
    item = item->rbnext;
    ++n;
  }
  if (item) {
    acutPrintf("\n%s: argument %d is one too many.", name, n);
    return false;
  }
  return true;
}

// A degenerate input of a drawing function (which answers nil whatever it drew): its reason.
void say(const char* reason) {
  const int code = acedGetFunCode();
  // The reason is passed as an argument and not as the format, so a percent sign in it prints as
  // it stands.
  acutPrintf("\n%s: %s", code >= 0 && code < kLispFunctionCount ? kFunctions[code].name : "drawlib", reason);
}

// Whether the two points lie in one direction from the centre (seen from above), or one of them
// on it.
bool sameDirection(const AcGePoint3d& centre, const AcGePoint3d& a, const AcGePoint3d& b) {
  const double ax = a.x - centre.x, ay = a.y - centre.y, bx = b.x - centre.x, by = b.y - centre.y;
  const double cross = ax * by - ay * bx, dot = ax * bx + ay * by;
  const double scale = std::hypot(ax, ay) * std::hypot(bx, by);
  // Cross over scale is the sine of the angle between the two directions, so the tolerance does
  // not depend on the drawing's size. From centre (0,0), the points (2,0) and (5,0) give cross 0
  // and dot 10: one direction. With (-5,0) the dot is -10, so a half circle is still allowed. A
  // zero scale means that a point lies on the centre.
  return scale == 0.0 || (std::fabs(cross) <= 1e-12 * scale && dot > 0);
}

// A degenerate input: said with its reason; the function answers nil and draws nothing.
int refuse(const char* reason) {
  say(reason);
  // Needed where the caller returns this result directly. Operations under drawFunction call say()
  // and return 0 instead, and get their nil there.
  acedRetNil();
  return RSRSLT;
}

// The course every function shares: the arguments checked, the target space, then the body.
template <class Body>
int run(Body body) {
  // The order matters: a call with wrong arguments ends before the target space is fetched or the
  // services are given a new one. The body can therefore count on both.
  if (!argumentsFit() || !ensureTargetSpace()) return RSERR;
  CTQLispArgs args;
  return body(args);
}

// A drawing function: its operation reads the arguments and draws; nil whatever it answered.
int drawFunction(int (*operation)(TQXavDrawSrv&, CTQLispArgs&)) {
  return run([&](CTQLispArgs& args) -> int {
    TQXavDrawSrv* service = draw();
    if (!service) return RSERR;
    // Only a negative answer becomes an AutoLISP error. On 0 or above no acedRet function has been
    // called, so AutoLISP gets nil, even if the service answered 0 for nothing drawn.
    return operation(*service, args) < 0 ? RSERR : RSRSLT;
  });
}

// Reads N points; false at the first one missing.
template <size_t N>
bool readPoints(CTQLispArgs& args, std::array<AcGePoint3d, N>& out) {
  for (AcGePoint3d& p : out) {
    ads_point q;
    // Points read before the failure stay in out, so a caller must drop the whole array on false.
    if (!args.getPoint(q)) return false;
    p = asPoint(q);
  }
  return true;
}

// Every item left is a point; false when one is not.
bool readPointList(CTQLispArgs& args, AcGePoint3dArray& out) {
  ads_point q;
  while (args.getPoint(q)) out.append(asPoint(q));
  // Anything still there is not a point: the list is refused rather than cut short.
  int any = 0;
  return !args.getBool(any);
}

// --- drawing functions (nil whatever the operation answered) ------------------------------------

// Answers -1 when an argument is missing (an AutoLISP error), else what the service answered.
int xavLine(TQXavDrawSrv& s, CTQLispArgs& a) {
  std::array<AcGePoint3d, 2> p;
  if (!readPoints(a, p)) return -1;
  // Only there for the call: the id is dropped, as this group of functions answers nil and not the
  // new entity.
  AcDbObjectId id;
  return s.addLine(p[0], p[1], &id);
}

int xavArcPointsRadius(TQXavDrawSrv& s, CTQLispArgs& a) {
  std::array<AcGePoint3d, 2> p;
  double radius = 0;
  if (!readPoints(a, p) || !a.getReal(radius)) return -1;
  AcDbObjectId id;
  return s.addArcPointsRadius(p[0], p[1], radius, &id);
}

int xavArc3Points(TQXavDrawSrv& s, CTQLispArgs& a) {
  std::array<AcGePoint3d, 3> p;
  if (!readPoints(a, p)) return -1;
  AcDbObjectId id;
  return s.addArc3Points(p[0], p[1], p[2], &id);
}

int xavArcCenterPoints(TQXavDrawSrv& s, CTQLispArgs& a) {
  std::array<AcGePoint3d, 3> p;
  if (!readPoints(a, p)) return -1;
  if (sameDirection(p[0], p[1], p[2])) {
    say("the start and the end lie in one direction from the centre: an arc of no angle is not drawn.");
    // 0 and not -1: the reason has been printed, and drawFunction turns 0 into nil where -1 would
    // raise an AutoLISP error on top.
    return 0;
  }
  AcDbObjectId id;
  return s.addArcCenterPoints(p[0], p[1], p[2], &id, 1);
}

int circleByDiameter(TQXavDrawSrv& s, CTQLispArgs& a) {
  std::array<AcGePoint3d, 1> p;
  double diameter = 0;
  if (!readPoints(a, p) || !a.getReal(diameter)) return -1;
  // Written as a negated comparison so that NaN, which is not above 0, is refused as well.
  if (!(diameter > 0)) {
    say("the diameter must be above 0: no circle is drawn.");
    return 0;
  }
  AcDbObjectId first, second;
  // The service takes a radius: a diameter of 30 is passed on as 15.
  return s.addCircle(p[0], diameter * 0.5, &first, &second, 0);
}

int ellipseByAxis(TQXavDrawSrv& s, CTQLispArgs& a) {
  std::array<AcGePoint3d, 2> p;
  double other = 0;
  if (!readPoints(a, p) || !a.getReal(other)) return -1;
  AcDbObjectId id;
  return s.addEllipse(p[0], p[1], other, &id);
}

int ellipseByCenter(TQXavDrawSrv& s, CTQLispArgs& a) {
  std::array<AcGePoint3d, 3> p;
  if (!readPoints(a, p)) return -1;
  AcDbObjectId id;
  return s.addEllipse3Points(p[0], p[1], p[2], &id);
}

int polygon(TQXavDrawSrv& s, CTQLispArgs& a) {
  int sides = 0;
  std::array<AcGePoint3d, 2> p;
  if (!a.getInt(sides) || !readPoints(a, p)) return -1;
  // Measured in x and y only: a corner straight above the centre, such as (0,0,5) over (0,0,0), is
  // refused as well.
  if (std::hypot(p[1].x - p[0].x, p[1].y - p[0].y) == 0.0) {
    say("the corner lies on the centre: a polygon of radius 0 is not drawn.");
    return 0;
  }
  AcDbObjectId id;
  // The cast loses nothing, since the 'i' in the signature let through only RTSHORT. The same
  // holds for the count in farray.
  return s.addPolygon(static_cast<short>(sides), p[0], p[1], &id);
}

int fxavline() { return drawFunction(xavLine); }
int fxavarcppr() { return drawFunction(xavArcPointsRadius); }
int fxavarc3p() { return drawFunction(xavArc3Points); }
int fxavarccpp() { return drawFunction(xavArcCenterPoints); }
int fcircd() { return drawFunction(circleByDiameter); }
int fellips() { return drawFunction(ellipseByAxis); }
int fellipsc() { return drawFunction(ellipseByCenter); }
int fpolyg() { return drawFunction(polygon); }

// A 2-D solid of three or four points on layer definition 15, in the current space.
int fsolid2d() {
  return run([](CTQLispArgs& args) -> int {
    std::array<AcGePoint3d, 3> p;
    if (!readPoints(args, p)) return RSERR;
    ads_point fourth;
    const bool four = args.getPoint(fourth);
    // The points go in as given, and a solid joins them crosswise: (0,0), (1,0), (0,1), (1,1)
    // fills a square, while the same corners taken round the edge give a bow tie.
    auto* solid = four ? new AcDbSolid(p[0], p[1], p[2], asPoint(fourth)) : new AcDbSolid(p[0], p[1], p[2]);
    TQRxLayerSrv* layers = tqHostService<TQRxLayerSrv>("TQLayersService");
    TQRxUtilsSrv* utils = tqHostService<TQRxUtilsSrv>("TQUtilsService");
    // The layer is switched before the append and restored after it on both outcomes, so the
    // user's current layer comes back even when the solid was not added.
    if (layers) layers->setCurrentLayer(15);
    // Once appended, the solid belongs to the database and has to be closed, not deleted. Until
    // then it belongs to this function, which must free it. AutoLISP gets nil in both cases.
    if (utils && utils->appendEntityToSpace(solid, 0))
      solid->close();
    else
      delete solid;
    if (layers) layers->restoreCurrentLayer();
    return RSRSLT;
  });
}

// --- drawing functions with results ----------------------------------------------------------

int fspline() {
  return run([](CTQLispArgs& args) -> int {
    // The first two points of the call are directions, not positions: they become the tangent
    // vectors, and only the points after them are fitted.
    std::array<AcGePoint3d, 2> tangents;
    AcGePoint3dArray fit;
    TQXavDrawSrv* service = draw();
    if (!readPoints(args, tangents) || !readPointList(args, fit) || !service) return RSERR;
    ads_name name;
    return nameResult(service->addSplineAds(name, tangents[0].asVector(), tangents[1].asVector(), fit), name);
  });
}

int fpline3d() {
  return run([](CTQLispArgs& args) -> int {
    AcGePoint3dArray vertices;
    TQXavDrawSrv* service = draw();
    if (!readPointList(args, vertices) || !service) return RSERR;
    ads_name name;
    return nameResult(service->add3dPolylineAds(name, vertices), name);
  });
}

int fsraf() {
  return run([](CTQLispArgs& args) -> int {
    ads_name ss;
    double angle = 0, spacing = 0;
    TQXavDrawSrv* service = draw();
    if (!args.getSelectionSet(ss) || !args.getReal(angle) || !args.getReal(spacing) || !service) return RSERR;
    return service->addHatchAds(ss, angle, spacing) ? RSRSLT : RSERR;
  });
}

int fextrude() {
  return run([](CTQLispArgs& args) -> int {
    ads_name ss;
    double height = 0, taper = 0;
    if (!args.getSelectionSet(ss) || !args.getReal(height)) return RSERR;
    // The result is ignored on purpose: the taper is optional and stays 0 when absent. A taper of
    // the wrong type was already refused by argumentsFit.
    args.getReal(taper);
    TQRxUtilsSrv* utils = tqHostService<TQRxUtilsSrv>("TQUtilsService");
    TQXavDrawSrv* service = draw();
    if (!utils || !service) return RSERR;
    AcDbObjectIdArray ids;
    // extrudeCurves takes object ids, so the selection set is converted first; the id it gives
    // back is turned into an entity name below, the form AutoLISP can hold.
    utils->ssToIds(ss, ids);
    AcDbObjectId id;
    ads_name name;
    if (!service->extrudeCurves(&id, ids, height, taper) || acdbGetAdsName(name, id) != Acad::eOk) return RSERR;
    return nameResult(1, name);
  });
}

int fextrudebypath() {
  return run([](CTQLispArgs& args) -> int {
    ads_name region, path, name;
    TQXavDrawSrv* service = draw();
    if (!args.getEntityName(region) || !args.getEntityName(path) || !service) return RSERR;
    return nameResult(service->extrudeAlongPathAds(name, region, path), name);
  });
}

int frevolve() {
  return run([](CTQLispArgs& args) -> int {
    ads_name ss, name;
    std::array<AcGePoint3d, 2> axis;
    double angle = 0;
    TQXavDrawSrv* service = draw();
    if (!args.getSelectionSet(ss) || !readPoints(args, axis) || !args.getReal(angle) || !service) return RSERR;
    return nameResult(service->revolveCurvesAds(name, ss, axis[0], axis[1], angle), name);
  });
}

int fregion() {
  return run([](CTQLispArgs& args) -> int {
    ads_name ss, name;
    TQXavDrawSrv* service = draw();
    if (!args.getSelectionSet(ss) || !service) return RSERR;
    return nameResult(service->addRegionAds(name, ss), name);
  });
}

// A solid primitive from `n` reals.
template <size_t N, class Make>
int primitive(Make make) {
  // Capturing make by reference is fine because run() calls the body before it returns. The N
  // numbers are read in call order and reach the service as v[0], v[1] and so on, so N must match
  // the count of 'r' marks in the signature.
  return run([&](CTQLispArgs& args) -> int {
    std::array<double, N> v{};
    for (double& x : v)
      if (!args.getReal(x)) return RSERR;
    TQXavDrawSrv* service = draw();
    if (!service) return RSERR;
    ads_name name;
    return nameResult(make(*service, name, v), name);
  });
}

int fbox3d() {
  return primitive<3>([](TQXavDrawSrv& s, ads_name n, auto& v) { return s.addBoxAds(n, v[0], v[1], v[2]); });
}
int fcylinder() {
  return primitive<2>([](TQXavDrawSrv& s, ads_name n, auto& v) { return s.addCylinderAds(n, v[0], v[1]); });
}
int fcone() {
  return primitive<3>([](TQXavDrawSrv& s, ads_name n, auto& v) { return s.addConeAds(n, v[0], v[1], v[2]); });
}
int ftorus() {
  return primitive<2>([](TQXavDrawSrv& s, ads_name n, auto& v) { return s.addTorusAds(n, v[0], v[1]); });
}
int fwedge() {
  return primitive<3>([](TQXavDrawSrv& s, ads_name n, auto& v) { return s.addWedgeAds(n, v[0], v[1], v[2]); });
}
int fsphere() {
  return run([](CTQLispArgs& args) -> int {
    double radius = 0;
    TQXavDrawSrv* service = draw();
    if (!args.getReal(radius) || !service) return RSERR;
    // This test is why the sphere does not use primitive(), which passes its numbers on unchecked.
    // A radius of 0, below 0 or NaN answers nil with a reason and never reaches the service.
    if (!(radius > 0)) return refuse("the radius must be above 0: no sphere is made.");
    ads_name name;
    return nameResult(service->addSphereAds(name, radius), name);
  });
}

// --- editing functions --------------------------------------------------------------------------

int mirror(short axis) {
  return run([axis](CTQLispArgs& args) -> int {
    ads_name ss;
    std::array<AcGePoint3d, 1> p;
    TQXavEditSrv* service = edit();
    if (!args.getSelectionSet(ss) || !readPoints(args, p) || !service) return RSERR;
    // No acedRet call is made, so success answers nil here and in turn(), whereas erase, array,
    // copy and move answer void.
    return service->mirrorSelection(ss, axis, p[0]) ? RSRSLT : RSERR;
  });
}
int fmix() { return mirror(1); }
int fmiy() { return mirror(0); }

// The member pointer chooses the rotation, so the three functions share one reading order: set,
// base point, angle. Their signatures must therefore stay alike.
int turn(int (TQXavEditSrv::*operation)(const ads_name, const AcGePoint3d&, double)) {
  return run([operation](CTQLispArgs& args) -> int {
    ads_name ss;
    std::array<AcGePoint3d, 1> base;
    double angle = 0;
    TQXavEditSrv* service = edit();
    if (!args.getSelectionSet(ss) || !readPoints(args, base) || !args.getReal(angle) || !service) return RSERR;
    return (service->*operation)(ss, base[0], angle) ? RSRSLT : RSERR;
  });
}
int frot() { return turn(&TQXavEditSrv::rotate); }
int frotx() { return turn(&TQXavEditSrv::rotateX); }
int froty() { return turn(&TQXavEditSrv::rotateY); }

int ferase() {
  return run([](CTQLispArgs& args) -> int {
    ads_name ss;
    TQXavEditSrv* service = edit();
    if (!args.getSelectionSet(ss) || !service) return RSERR;
    return voidResult(service->erase(ss));
  });
}

int farray() {
  return run([](CTQLispArgs& args) -> int {
    ads_name ss;
    std::array<AcGePoint3d, 1> center;
    int count = 0;
    TQXavEditSrv* service = edit();
    if (!args.getSelectionSet(ss) || !readPoints(args, center) || !args.getInt(count) || !service) return RSERR;
    if (count < 2) return refuse("the count must be 2 or more (the objects themselves are the first): nothing is copied.");
    // The copies at most a multiple insert explodes into at a time, for the same reason: memory.
    long selected = 0;
    // The count includes the originals: 5 over 3 selected objects makes 4 * 3 = 12 new ones. The
    // product is compared in double because a long has 32 bits on Windows, and 32766 copies of
    // 100000 objects come to 3276600000, beyond its range. When the length of the set cannot be
    // read, the limit is not applied and the service gets the call.
    if (acedSSLength(ss, &selected) == RTNORM &&
        static_cast<double>(count - 1) * static_cast<double>(selected) > static_cast<double>(cad::kMostExploded)) {
      const std::string reason = std::to_string(count - 1) + " copies of " + std::to_string(selected) +
                                 " objects would make " +
                                 std::to_string(static_cast<long long>(count - 1) * selected) + " objects, more than " +
                                 std::to_string(cad::kMostExploded) + " at a time: nothing is copied.";
      return refuse(reason.c_str());
    }
    return voidResult(service->array(ss, center[0], static_cast<short>(count)));
  });
}

int fromTo(int (TQXavEditSrv::*operation)(const ads_name, const AcGePoint3d&, const AcGePoint3d&)) {
  return run([operation](CTQLispArgs& args) -> int {
    ads_name ss;
    std::array<AcGePoint3d, 2> p;
    TQXavEditSrv* service = edit();
    if (!args.getSelectionSet(ss) || !readPoints(args, p) || !service) return RSERR;
    return voidResult((service->*operation)(ss, p[0], p[1]));
  });
}
int fcopy() { return fromTo(&TQXavEditSrv::copy); }
int fmove() { return fromTo(&TQXavEditSrv::move); }

// Both operands are passed in the order of the call, which matters for a subtraction. The new name
// comes back through the first parameter, so result must not double as an operand.
int combine(int (TQXavEditSrv::*operation)(ads_name, const ads_name, const ads_name)) {
  return run([operation](CTQLispArgs& args) -> int {
    ads_name first, second, result;
    TQXavEditSrv* service = edit();
    if (!args.getEntityName(first) || !args.getEntityName(second) || !service) return RSERR;
    return nameResult((service->*operation)(result, first, second), result);
  });
}
int fsubtract() { return combine(&TQXavEditSrv::subtractAds); }
int funion() { return combine(&TQXavEditSrv::uniteAds); }
int fintersect() { return combine(&TQXavEditSrv::intersectAds); }

// --- computations -------------------------------------------------------------------------------

int ftan() {
  return run([](CTQLispArgs& args) -> int {
    double angle = 0;
    if (!args.getReal(angle)) return RSERR;
    // The angle is in radians: 0.785398 gives about 1. Close to a quarter turn the answer is a
    // very large number and not an error.
    acedRetReal(std::tan(angle));
    return RSRSLT;
  });
}

// Without a service and without a target space.
int fgetnormal() {
  if (!argumentsFit()) return RSERR;
  CTQLispArgs args;
  std::array<AcGePoint3d, 3> p;
  if (!readPoints(args, p)) return RSERR;
  const AcGeVector3d n = planeNormal(p[0], p[1], p[2]);
  // AutoLISP has no vector type, so the normal goes back as a point, a list of three reals.
  const ads_point out = {n.x, n.y, n.z};
  acedRetPoint(out);
  return RSRSLT;
}

int fpointonvector() {
  if (!argumentsFit()) return RSERR;
  CTQLispArgs args;
  std::array<AcGePoint3d, 2> p;
  double distance = 0;
  if (!readPoints(args, p) || !args.getReal(distance)) return RSERR;
  // The second argument is a direction used at its own length, not scaled to 1. From (1,1,0) along
  // (0,2,0), a distance of 3 gives (1,7,0), which is 6 units away; pass a unit vector to get a
  // true distance.
  const ads_point out = {p[0].x + p[1].x * distance, p[0].y + p[1].y * distance, p[0].z + p[1].z * distance};
  acedRetPoint(out);
  return RSRSLT;
}

// --- pins ---------------------------------------------------------------------------------------

// A pin of the pin service appended to the target space; an AutoLISP error without the service,
// when it makes nothing, or when the pin cannot be appended (the pin is then deleted).
int fpin() {
  return run([](CTQLispArgs& args) -> int {
    std::array<AcGePoint3d, 1> origin;
    int a = 0, b = 0, e = 0;
    double size = 0;
    if (!readPoints(args, origin) || !args.getInt(a) || !args.getInt(b) || !args.getReal(size) || !args.getInt(e))
      return RSERR;
    // Pins depend on a service that may not be registered, so this is asked before the lookup and
    // its absence ends the call with an error.
    if (!acrxServiceIsRegistered("TQPinService")) return RSERR;
    TQPinSrv* pins = tqHostService<TQPinSrv>("TQPinService");
    AcDbEntity* pin = pins ? pins->addPin(origin[0], a, b, size, e) : nullptr;
    if (!pin) return RSERR;
    // This appends to the space that ensureTargetSpace set on drawService() earlier in the same
    // call, so fpin has to stay inside run().
    if (!drawService().appendToSpace(pin, nullptr)) {
      delete pin;
      return RSERR;
    }
    pin->close();
    return RSRSLT;
  });
}

// The index is the function code and also selects the signature, so a new function goes in at the
// same place in both tables: index 7 pairs _polyg with "ipp". If kLispFunctionCount grows without
// a new row, the last row is filled with null pointers. _cpy and _copy are two names for one
// handler.
const std::array<LispFunction, kLispFunctionCount> kFunctions = {{
    {"_xavline", fxavline},         {"_xavarcppr", fxavarcppr},     {"_xavarc3p", fxavarc3p},
    {"_xavarccpp", fxavarccpp},     {"_circd", fcircd},             {"_ellips", fellips},
    {"_ellipsc", fellipsc},         {"_polyg", fpolyg},             {"_sraf", fsraf},
    {"_spline", fspline},           {"_pline3d", fpline3d},         {"_solid2d", fsolid2d},
    {"_tan", ftan},                 {"_mix", fmix},                 {"_miy", fmiy},
    {"_rot", frot},                 {"_rotx", frotx},               {"_roty", froty},
    {"_erase", ferase},             {"_array", farray},             {"_cpy", fcopy},
    {"_copy", fcopy},               {"_move", fmove},               {"_extrude", fextrude},
    {"_extrudebypath", fextrudebypath}, {"_revolve", frevolve},     {"_subtract", fsubtract},
    {"_union", funion},             {"_intersect", fintersect},     {"_getnormal", fgetnormal},
    {"_pointonvector", fpointonvector}, {"_region", fregion},       {"_box3d", fbox3d},
    {"_cylinder", fcylinder},       {"_cone", fcone},               {"_torus", ftorus},
    {"_wedge", fwedge},             {"_sphere", fsphere},           {"_pin", fpin},
}};

// Every function first checks that the core is loaded: what it draws goes through the core's
// services, which answer nothing while the core is unloaded.
int coreCheckedFunction() {
  // All codes are registered to this one function, so the code is the only sign of which name was
  // called. It is checked before it indexes the table.
  const int code = acedGetFunCode();
  if (code < 0 || code >= kLispFunctionCount) return RTERROR;
  if (!tqCoreLoaded()) {
    acutPrintf("\n%s needs torqvane.arx, the core plug-in, which is not loaded: load torqvane.arx again.",
               kFunctions[code].name);
    return RTERROR;
  }
  return kFunctions[code].handler();
}

}  // namespace

// Answers null for a code outside the table, so a caller must test the result before using it as
// text.
const char* lispFunctionName(int code) {
  return code >= 0 && code < kLispFunctionCount ? kFunctions[code].name : nullptr;
}

void registerLispFunctions() {
  for (int code = 0; code < kLispFunctionCount; ++code) {
    std::string name = kFunctions[code].name;
    // The cast keeps std::tolower defined, as it must not be given a negative char.
    if (name.size() >= 2 && std::tolower(static_cast<unsigned char>(name[0])) == 'c' && name[1] == ':')
      name[0] = 'c';
    // Both calls must get the same code: the first ties the AutoLISP name to it, the second ties
    // it to the function that is run.
    acedDefun(name.c_str(), static_cast<short>(code));
    acedRegFunc(coreCheckedFunction, code);
  }
}

// Resets only the id held here, not the one already given to the services. ensureTargetSpace
// replaces both at the next call that goes through run().
void forgetTargetSpace() { gTargetSpace = AcDbObjectId(); }

bool ensureTargetSpace() {
  // The current space at every call: model and paper space switch between calls.
  TQRxUtilsSrv* utils = tqHostService<TQRxUtilsSrv>("TQUtilsService");
  // On failure the id is cleared so that the space of an earlier call cannot linger, and false
  // makes run() answer an error before its body starts.
  if (!utils || !utils->getCurrentSpaceId(&gTargetSpace, 0)) {
    gTargetSpace = AcDbObjectId();
    return false;
  }
  // Both services get the same id whichever function runs, so drawing and editing within one call
  // work on one space.
  drawService().setSpaceId(gTargetSpace);
  editService().setSpaceId(gTargetSpace);
  return true;
}

}  // namespace drawlib
