// The current UCS of the drawing: reading and checking it, making one current (with the list of
// previous ones), the UCS command, and the UCS functions of the host API.
#include "cad/ucs.h"

#include <cmath>

#include "cad/database.h"
#include "cad/header.h"
#include "hostcmds.h"
#include "internal.h"

namespace cad {

namespace {

// Keeps the current UCS in three header variables of the drawing, UCSORG, UCSXDIR and UCSYDIR.
// currentUcsFrame rebuilds a unit, right-angled frame from them on each call, and setCurrentUcs is
// the one place here that writes them, so the UCS command and acedSetCurrentUCS go through the
// same checks. The command's options other than Prev build a frame in world coordinates and hand
// it to apply, which remembers the frame it replaces; Prev and the host API set a frame without
// remembering. This limit caps the remembered list.
constexpr size_t kPreviousKept = 10;

bool finite(const AcGeVector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(const AcGePoint3d& p) { return finite(p.asVector()); }

// Z needs no test of its own, since it follows from X and Y.
bool isWorld(const UcsFrame& u) {
  return u.origin.isEqualTo(AcGePoint3d::kOrigin) && u.x.isEqualTo(AcGeVector3d(1, 0, 0)) &&
         u.y.isEqualTo(AcGeVector3d(0, 1, 0));
}

}  // namespace

UcsFrame currentUcsFrame() {
  UcsFrame u;
  AcDbDatabase* db = currentDatabase();
  if (!db) return u;
  AcGeVector3d x = db->ucsxdir(), y = db->ucsydir();
  // Axes that span no plane give the default frame, the same one the World option applies, so
  // callers need not handle a missing or degenerate UCS.
  if (x.isZeroLength() || y.isZeroLength() || x.isParallelTo(y)) return u;
  u.origin = db->ucsorg();
  u.x = x.normal();
  // The double cross product keeps only the part of y square to x: x (2,0,0) and y (3,4,0) give
  // (0,0,8), then (0,16,0), so Y becomes (0,1,0).
  u.y = x.crossProduct(y).crossProduct(x).normal();
  return u;
}

bool setCurrentUcs(const UcsFrame& ucs, bool remember, std::string* why) {
  auto refuse = [&](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  AcApDocument* doc = curDoc();
  if (!doc) return refuse("there is no drawing");
  // This comes before the length and parallel tests because comparisons with NaN are false, so
  // those tests could let one through.
  if (!finite(ucs.origin) || !finite(ucs.x) || !finite(ucs.y)) return refuse("a coordinate is not a number");
  if (ucs.x.isZeroLength()) return refuse("the X axis has no length");
  if (ucs.y.isZeroLength()) return refuse("the Y axis has no length");
  if (ucs.x.isParallelTo(ucs.y)) return refuse("the points are collinear");
  UcsFrame next;
  next.origin = ucs.origin;
  next.x = ucs.x.normal();
  next.y = ucs.x.crossProduct(ucs.y).crossProduct(ucs.x).normal();
  // Must be read before the header variables are written, or the list would receive the new frame
  // instead of the one being left.
  UcsFrame before = currentUcsFrame();
  AcDbDatabase* db = doc->database();
  auto asPoint = [](const AcGeVector3d& v) { return HeaderValue::point3(AcGePoint3d(v.x, v.y, v.z)); };
  if (db->setHeaderVar("UCSORG", HeaderValue::point3(next.origin)) != Acad::eOk ||
      db->setHeaderVar("UCSXDIR", asPoint(next.x)) != Acad::eOk ||
      db->setHeaderVar("UCSYDIR", asPoint(next.y)) != Acad::eOk)
    return refuse("the drawing refused it");
  // Reached only after all three writes succeeded, so a refused UCS adds nothing to the list.
  if (remember) {
    std::vector<UcsFrame>& previous = doc->impl().previousUcs;
    previous.push_back(before);
    // The oldest frame is at the front: the eleventh push makes the size 11, and the first one is
    // dropped.
    if (previous.size() > kPreviousKept) previous.erase(previous.begin());
  }
  return true;
}

namespace {

CommandResult refused(const std::string& why) {
  printText("\n*Invalid* " + why + "; the UCS is kept.");
  return CommandResult::Ended;
}

CommandResult apply(const UcsFrame& u) {
  std::string why;
  if (!setCurrentUcs(u, true, &why)) return refused(why);
  return CommandResult::Ended;
}

// A point of the current UCS, Enter taking `def`; RTNORM with the point in world coordinates.
int worldPoint(const std::string& prompt, const AcGePoint3d& def, AcGePoint3d& world) {
  AcGePoint3d p;
  int rc = cmd::point(prompt.c_str(), nullptr, p);
  if (rc == RTNONE) {
    // The default is handed back unconverted, so callers must pass it in world coordinates.
    world = def;
    return RTNORM;
  }
  if (rc == RTNORM) world = ucsToWcs(p);
  return rc;
}

std::string ucsPointText(const AcGePoint3d& ucsPoint) {
  return formatReal(ucsPoint.x) + "," + formatReal(ucsPoint.y) + "," + formatReal(ucsPoint.z);
}

CommandResult ucsCommand() {
  AcApDocument* doc = curDoc();
  if (!doc) return CommandResult::Failed;
  UcsFrame cur = currentUcsFrame();
  printStatus(std::string("\nCurrent ucs name:  ") + (isWorld(cur) ? "*WORLD*" : "*NO NAME*"));
  std::string option;
  int rc = cmd::keyword("\nEnter an option [Origin/Z/3point/Prev/World] <World>: ",
                        "Origin Z 3point Prev World _ Origin Z 3point Prev World", option);
  if (rc == RTCAN) return CommandResult::Cancelled;
  // Enter leaves rc at RTNONE, which the next test lets through along with RTNORM.
  if (rc == RTNONE) option = "World";
  if (rc != RTNORM && rc != RTNONE) return CommandResult::Failed;

  if (option == "World") return apply(UcsFrame());
  if (option == "Prev") {
    std::vector<UcsFrame>& previous = doc->impl().previousUcs;
    if (previous.empty()) {
      printText("\nThere is no previous UCS.");
      return CommandResult::Ended;
    }
    UcsFrame back = previous.back();
    std::string why;
    // Passing true here would push the frame being left, and the pop below would then remove that
    // one instead of the frame gone back to.
    if (!setCurrentUcs(back, false, &why)) return refused(why);
    // Popped only after success, so a refused frame stays available for another Prev.
    previous.pop_back();
    return CommandResult::Ended;
  }
  if (option == "Origin") {
    AcGePoint3d origin;
    // The prompt shows 0,0,0 because the current origin has those coordinates in its own UCS; the
    // value passed is its world position.
    rc = worldPoint("\nSpecify new origin point <0,0,0>: ", cur.origin, origin);
    if (rc != RTNORM) return cmd::resultOf(rc);
    UcsFrame u = cur;
    u.origin = origin;
    return apply(u);
  }
  if (option == "Z") {
    double angle = 0;
    rc = cmd::angle("\nSpecify rotation angle about Z axis <90>: ", nullptr, angle);
    if (rc == RTNONE) angle = M_PI / 2;
    else if (rc != RTNORM) return cmd::resultOf(rc);
    if (!std::isfinite(angle)) return refused("the angle is not a number");
    AcGeVector3d z = cur.x.crossProduct(cur.y).normal();
    UcsFrame u = cur;
    // Turns X within the current XY plane and derives Y from Z, which stays fixed. At 90 degrees
    // the new X is the old Y, and the new Y is the old X reversed.
    u.x = cur.x * std::cos(angle) + cur.y * std::sin(angle);
    u.y = z.crossProduct(u.x);
    return apply(u);
  }
  // 3point
  AcGePoint3d origin, onX, onY;
  rc = worldPoint("\nSpecify new origin point <0,0,0>: ", cur.origin, origin);
  if (rc != RTNORM) return cmd::resultOf(rc);
  // The current UCS does not change until apply, so the defaults shown are in the same coordinates
  // as the points the user types.
  AcGePoint3d originUcs = wcsToUcs(origin);
  std::string xDefault = ucsPointText(originUcs + AcGeVector3d(1, 0, 0));
  rc = worldPoint("\nSpecify point on positive portion of X-axis <" + xDefault + ">: ", origin + cur.x, onX);
  if (rc != RTNORM) return cmd::resultOf(rc);
  AcGeVector3d x = onX - origin;
  // Tested now rather than left to setCurrentUcs, because the default Y point below needs the
  // direction of x.
  if (x.isZeroLength()) return refused("the X axis has no length");
  AcGeVector3d z = cur.x.crossProduct(cur.y).normal();
  // A quarter turn of the new X about the current Z: with Z (0,0,1), an X of (0,2,0) gives
  // (-1,0,0).
  AcGeVector3d yDefault = z.crossProduct(x.normal());
  // The product vanishes when the new X runs along the current Z; the current Y is square to that
  // X, so it serves instead.
  if (yDefault.isZeroLength()) yDefault = cur.y;
  std::string yText = ucsPointText(wcsToUcs(origin + yDefault));
  rc = worldPoint("\nSpecify point on positive-Y portion of the UCS XY plane <" + yText + ">: ", origin + yDefault,
                  onY);
  if (rc != RTNORM) return cmd::resultOf(rc);
  UcsFrame u;
  u.origin = origin;
  u.x = x;
  // Needs only to lie on the Y side of the plane; setCurrentUcs squares it to X and gives it unit
  // length.
  u.y = onY - origin;
  if (u.y.isZeroLength() || u.x.isParallelTo(u.y)) return refused("the points are collinear");
  return apply(u);
}

}  // namespace

void registerUcsCommand() { addHostCommand("UCS", ucsCommand); }

}  // namespace cad

// --- the host API -----------------------------------------------------------------------------

Acad::ErrorStatus acedGetCurrentUCS(AcGeMatrix3d& mat) {
  cad::UcsFrame u = cad::currentUcsFrame();
  mat.setCoordSystem(u.origin, u.x, u.y, u.x.crossProduct(u.y).normal());
  return Acad::eOk;
}

// The matrix's Z is read but not used, and the axes are made unit length and square, so a scaled,
// skewed or mirrored matrix does not read back unchanged from acedGetCurrentUCS.
Acad::ErrorStatus acedSetCurrentUCS(const AcGeMatrix3d& mat) {
  AcGePoint3d origin;
  AcGeVector3d x, y, z;
  mat.getCoordSystem(origin, x, y, z);
  cad::UcsFrame u;
  u.origin = origin;
  u.x = x;
  u.y = y;
  return cad::setCurrentUcs(u, false) ? Acad::eOk : Acad::eInvalidInput;
}

namespace {

bool convertPoint(const ads_point p, ads_point q, bool vec, bool toWorld) {
  if (!p || !q || !curDoc()) return false;
  // The input is copied before q is written, so p and q may be the same array. On a false return q
  // is left untouched.
  AcGePoint3d in(p[0], p[1], p[2]), out;
  if (vec) {
    AcGeVector3d v = toWorld ? cad::ucsToWcsVector(in.asVector()) : cad::wcsToUcsVector(in.asVector());
    out = AcGePoint3d(v.x, v.y, v.z);
  } else {
    out = toWorld ? cad::ucsToWcs(in) : cad::wcsToUcs(in);
  }
  q[0] = out.x;
  q[1] = out.y;
  q[2] = out.z;
  return true;
}

}  // namespace

bool acdbUcs2Wcs(const ads_point p, ads_point q, bool vec) { return convertPoint(p, q, vec, true); }
bool acdbWcs2Ucs(const ads_point p, ads_point q, bool vec) { return convertPoint(p, q, vec, false); }
