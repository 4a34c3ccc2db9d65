// The host's commands for regions and solids: REGION (from closed curves), the primitives BOX,
// WEDGE, CYLINDER, CONE, SPHERE and TORUS placed in the UCS, EXTRUDE (by height and taper, or
// along a path), REVOLVE, the Booleans UNION, SUBTRACT and INTERSECT, and MASSPROP, which prints
// the properties of the regions and solids chosen.
#include <cmath>
#include <cstdio>
#include <functional>

#include "cad/curves.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/selection.h"
#include "cad/surfaces.h"
#include "hostcmds.h"
#include "internal.h"

namespace cad {

namespace {

// Enter, zero and negative answers are all refused at the prompt, so sizes asked with these flags
// are greater than zero when they reach the create calls.
const int kPositiveInput = RSG_NONULL | RSG_NOZERO | RSG_NONEG;

std::string num(double v) {
  char buf[40];
  // Magnitudes below 1e-12 print as a plain 0, so rounding noise such as -3e-17 does not show up
  // as "-3e-17" or "-0". Other values keep ten significant digits: 1234567.891234 prints as
  // 1234567.891.
  std::snprintf(buf, sizeof buf, "%.10g", std::fabs(v) < 1e-12 ? 0.0 : v);
  return buf;
}
std::string pt(const AcGePoint3d& p) { return num(p.x) + "," + num(p.y) + "," + num(p.z); }
std::string vec(const AcGeVector3d& v) { return num(v.x) + "," + num(v.y) + "," + num(v.z); }

// Appends a solid made at the origin, moved to a UCS point; says when the host refused it.
CommandResult place(AcDb3dSolid* s, Acad::ErrorStatus made, const AcGePoint3d& ucsAt) {
  // The caller has already run the create call and passes its status in. On failure the solid is
  // not yet in the drawing, so it is deleted here rather than closed.
  if (made != Acad::eOk) {
    delete s;
    printText("\nThe solid cannot be made from these sizes.");
    return CommandResult::Ended;
  }
  // The right-hand matrix acts first: the solid is shifted to its UCS position, then the whole is
  // carried into world coordinates. With an unrotated UCS whose origin is (10,0,0), ucsAt (1,2,3)
  // puts the solid at (11,2,3). Swapping the factors would apply the shift along the world axes
  // instead.
  AcGeMatrix3d m = ucsToWcsMatrix() * AcGeMatrix3d::translation(ucsAt.asVector());
  s->transformBy(m);
  cmd::append(s);
  return CommandResult::Ended;
}

// BOX and WEDGE: a corner and three sizes along the UCS axes.
CommandResult cornerSolid(bool wedge) {
  AcGePoint3d corner;
  double size[3];
  int rc = cmd::point(wedge ? "\nSpecify first corner of wedge: " : "\nSpecify first corner of box: ", nullptr, corner,
                      RSG_NONULL);
  const char* prompts[] = {"\nSpecify length: ", "\nSpecify width: ", "\nSpecify height: "};
  // The loop stops at the first answer that is not RTNORM, so size is fully filled whenever the
  // code goes past the check below.
  for (int i = 0; i < 3 && rc == RTNORM; ++i) rc = cmd::distance(prompts[i], nullptr, size[i], kPositiveInput);
  if (rc != RTNORM) return cmd::resultOf(rc);
  auto* s = new AcDb3dSolid;
  Acad::ErrorStatus es = wedge ? s->createWedge(size[0], size[1], size[2]) : s->createBox(size[0], size[1], size[2]);
  // The host builds boxes and wedges centred on the origin, so the target is the corner plus half
  // of each size. Corner (1,1,0) with sizes 4, 2, 6 gives the centre (3,2,3). As the sizes are
  // positive, the corner given is the lowest one on each UCS axis.
  return place(s, es, corner + AcGeVector3d(size[0] / 2, size[1] / 2, size[2] / 2));
}

CommandResult boxCommand() { return cornerSolid(false); }
CommandResult wedgeCommand() { return cornerSolid(true); }

// CYLINDER and CONE: the base centre, radii and height; the base lies on the UCS plane.
CommandResult roundSolid(bool cone) {
  AcGePoint3d centre;
  double radius = 0, top = 0, height = 0;
  int rc = cmd::point("\nSpecify center point of base: ", nullptr, centre, RSG_NONULL);
  if (rc == RTNORM) rc = cmd::distance("\nSpecify base radius: ", &centre, radius, kPositiveInput);
  if (rc == RTNORM && cone) {
    rc = cmd::distance("\nSpecify top radius <0>: ", nullptr, top, RSG_NONEG);
    // Zero is allowed for the top radius and Enter means zero, so RTNONE is turned into a normal
    // answer; otherwise the height prompt would be skipped and the command would end.
    if (rc == RTNONE) rc = RTNORM, top = 0;
  }
  if (rc == RTNORM) rc = cmd::distance("\nSpecify height: ", nullptr, height, kPositiveInput);
  if (rc != RTNORM) return cmd::resultOf(rc);
  auto* s = new AcDb3dSolid;
  // One call serves both shapes: a cylinder is a frustum whose top radius equals its base radius,
  // and a cone with top 0 comes to a point.
  Acad::ErrorStatus es = s->createFrustum(height, radius, radius, cone ? top : radius);
  // The frustum is made centred on the origin, so it is raised by half its height to bring its
  // base to the picked point. A height of 10 at centre (0,0,0) puts the middle at z = 5.
  return place(s, es, centre + AcGeVector3d(0, 0, height / 2));
}

CommandResult cylinderCommand() { return roundSolid(false); }
CommandResult coneCommand() { return roundSolid(true); }

CommandResult sphereCommand() {
  AcGePoint3d centre;
  double radius = 0;
  int rc = cmd::point("\nSpecify center point: ", nullptr, centre, RSG_NONULL);
  if (rc == RTNORM) rc = cmd::distance("\nSpecify radius: ", &centre, radius, kPositiveInput);
  if (rc != RTNORM) return cmd::resultOf(rc);
  auto* s = new AcDb3dSolid;
  // The sphere is made while the arguments are evaluated; s itself does not change, so their order
  // does not matter. The centre needs no half-size shift, as the sphere is already centred on the
  // origin.
  return place(s, s->createSphere(radius), centre);
}

CommandResult torusCommand() {
  AcGePoint3d centre;
  double radius = 0, tube = 0;
  int rc = cmd::point("\nSpecify center point: ", nullptr, centre, RSG_NONULL);
  if (rc == RTNORM) rc = cmd::distance("\nSpecify radius of torus: ", &centre, radius, kPositiveInput);
  if (rc == RTNORM) rc = cmd::distance("\nSpecify radius of tube: ", nullptr, tube, kPositiveInput);
  if (rc != RTNORM) return cmd::resultOf(rc);
  auto* s = new AcDb3dSolid;
  // The two radii are not compared here; if the host rejects the pair, place reports it and
  // deletes the solid.
  return place(s, s->createTorus(radius, tube), centre);
}

// --- from regions ---

CommandResult regionCommand() {
  std::vector<AcDbObjectId> ids;
  int rc = cmd::selectToChange(ids);
  if (rc != RTNORM) return cmd::resultOf(rc);
  AcDbVoidPtrArray curves, regions;
  // Holds each entity that was opened, curve or not, so that all of them are closed later. The
  // curves array holds only the ones that can bound a region.
  std::vector<AcDbEntity*> opened;
  for (AcDbObjectId id : ids) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    opened.push_back(e);
    if (AcDbCurve::cast(e)) curves.append(e);
  }
  if (!curves.isEmpty()) AcDbRegion::createFromCurves(curves, regions);
  // The curves are closed after createFromCurves because it works on the open objects. They were
  // opened for read and are not erased, so they stay in the drawing beside the new regions.
  for (AcDbEntity* e : opened) e->close();
  int made = 0;
  // One selection can yield several regions, or none. The count covers those that append gave an
  // id, not the number of curves chosen.
  for (auto* r : regions)
    if (!cmd::append(static_cast<AcDbEntity*>(r)).isNull()) ++made;
  printText("\n" + std::to_string(made) + " Region(s) created.");
  return CommandResult::Ended;
}

// The regions among the objects chosen, opened for read; the others are said.
std::vector<AcDbRegion*> openRegions(const std::vector<AcDbObjectId>& ids) {
  // The regions returned are still open for read, and the caller must close each one;
  // replaceRegions does that.
  std::vector<AcDbRegion*> out;
  int others = 0;
  for (AcDbObjectId id : ids) {
    AcDbEntity* e = nullptr;
    // Objects that cannot be opened are passed over silently and are not counted among the others.
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    if (auto* r = AcDbRegion::cast(e)) {
      out.push_back(r);
    } else {
      ++others;
      e->close();
    }
  }
  if (others) printText("\n" + std::to_string(others) + " object(s) that are not regions.");
  return out;
}

// Each made solid replaces its region; a region the host refuses stays.
void replaceRegions(const std::vector<AcDbRegion*>& regions,
                    const std::function<Acad::ErrorStatus(AcDb3dSolid&, const AcDbRegion*)>& make) {
  int refused = 0;
  for (AcDbRegion* r : regions) {
    auto* s = new AcDb3dSolid;
    // The append is tried only if make succeeded. Either failure counts the region as refused and
    // leaves it in the drawing.
    if (make(*s, r) != Acad::eOk || cmd::append(s).isNull()) {
      ++refused;
      r->close();
      continue;
    }
    // The region was opened for read, and erasing needs write access, hence the upgrade. It comes
    // after the solid is appended, so a region is not erased before its replacement exists. The
    // close is still needed after the erase.
    if (r->upgradeOpen() == Acad::eOk) r->erase();
    r->close();
  }
  if (refused) printText("\n" + std::to_string(refused) + " region(s) cannot be made into solids that way.");
}

CommandResult extrudeCommand() {
  std::vector<AcDbObjectId> ids;
  int rc = cmd::selectToChange(ids);
  if (rc != RTNORM) return cmd::resultOf(rc);
  double height = 0, taper = 0;
  std::string kw;
  // Zero is refused but a negative height is accepted, which extrudes against the region's normal.
  // The keyword Path leads to a separate branch that asks for neither height nor taper.
  rc = cmd::distance("\nSpecify height of extrusion or [Path]: ", nullptr, height, RSG_NONULL | RSG_NOZERO, "Path", &kw);
  if (rc == RTKWORD) {
    ads_name name;
    ads_point at;
    AcDbObjectId pathId;
    rc = acedEntSel("\nSelect extrusion path: ", name, at);
    if (rc != RTNORM) return cmd::resultOf(rc);
    if (acdbGetObjectId(pathId, name) != Acad::eOk) return CommandResult::Ended;
    AcDbEntity* path = nullptr;
    if (acdbOpenObject(path, pathId, AcDb::kForRead) != Acad::eOk) return CommandResult::Ended;
    // The lambda uses path by reference for each region, so the path must stay open until
    // replaceRegions returns.
    replaceRegions(openRegions(ids), [&](AcDb3dSolid& s, const AcDbRegion* r) { return s.extrudeAlongPath(r, path); });
    path->close();
    return CommandResult::Ended;
  }
  if (rc != RTNORM) return cmd::resultOf(rc);
  rc = cmd::angle("\nSpecify angle of taper for extrusion <0>: ", nullptr, taper);
  // Enter takes the default of no taper.
  if (rc == RTNONE) rc = RTNORM, taper = 0;
  if (rc != RTNORM) return cmd::resultOf(rc);
  replaceRegions(openRegions(ids), [&](AcDb3dSolid& s, const AcDbRegion* r) { return s.extrude(r, height, taper); });
  return CommandResult::Ended;
}

CommandResult revolveCommand() {
  std::vector<AcDbObjectId> ids;
  int rc = cmd::selectToChange(ids);
  if (rc != RTNORM) return cmd::resultOf(rc);
  AcGePoint3d a, b;
  double angle = kTwoPi;
  rc = cmd::point("\nSpecify start point for axis of revolution: ", nullptr, a, RSG_NONULL);
  if (rc == RTNORM) rc = cmd::point("\nSpecify endpoint of axis: ", &a, b, RSG_NONULL);
  if (rc == RTNORM) {
    rc = cmd::angle("\nSpecify angle of revolution <360>: ", nullptr, angle);
    if (rc == RTNONE) rc = RTNORM, angle = kTwoPi;
    // An entered 0 is therefore also a whole turn, not an empty revolution.
    if (rc == RTNORM && angle == 0) angle = kTwoPi;  // a whole turn is typed as 360
  }
  if (rc != RTNORM) return cmd::resultOf(rc);
  AcGePoint3d wa = ucsToWcs(a);
  // Both points are converted before subtracting, so the UCS origin cancels out and dir is a world
  // vector from the first point to the second. It is not normalised.
  AcGeVector3d dir = ucsToWcs(b) - wa;
  replaceRegions(openRegions(ids), [&](AcDb3dSolid& s, const AcDbRegion* r) { return s.revolve(r, wa, dir, angle); });
  return CommandResult::Ended;
}

// --- Booleans ---

// Combines the objects into the first solid or region of the first set; the others of its kind
// are emptied by the host and erased here.
void combine(const std::vector<AcDbObjectId>& into, const std::vector<AcDbObjectId>& with, AcDb::BoolOperType op) {
  AcDbEntity* first = nullptr;
  size_t k = 0;
  // Finds the object that will receive the result. Entries that cannot be opened or are of another
  // kind are skipped and not counted as refused. The one found stays open for write until the loop
  // below is done.
  for (; k < into.size(); ++k) {
    if (acdbOpenObject(first, into[k], AcDb::kForWrite) != Acad::eOk) continue;
    if (AcDbRegion::cast(first) || AcDb3dSolid::cast(first)) break;
    first->close();
    first = nullptr;
  }
  if (!first) {
    printText("\nNo solids or regions selected.");
    return;
  }
  // Takes what follows the receiver, then the second set. If into is {line, A, B}, A is the
  // receiver at k = 1, and rest starts as {B}.
  std::vector<AcDbObjectId> rest(into.begin() + static_cast<long>(k) + 1, into.end());
  rest.insert(rest.end(), with.begin(), with.end());
  int refused = 0;
  for (AcDbObjectId id : rest) {
    AcDbEntity* e = nullptr;
    // The receiver may also be in the second set; it is already open and must not be combined with
    // itself, so its id is skipped.
    if (id == first->objectId() || acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) continue;
    // This status stands when neither cast pair below matches, so a region paired with a solid, or
    // any other kind of object, is counted as refused without a Boolean being tried.
    Acad::ErrorStatus es = Acad::eWrongObjectType;
    if (auto* r = AcDbRegion::cast(first); r && AcDbRegion::cast(e)) es = r->booleanOper(op, AcDbRegion::cast(e));
    if (auto* s = AcDb3dSolid::cast(first); s && AcDb3dSolid::cast(e)) es = s->booleanOper(op, AcDb3dSolid::cast(e));
    // Erased only after a successful Boolean; a refused object stays in the drawing.
    if (es == Acad::eOk) e->erase();
    else ++refused;
    e->close();
  }
  first->close();
  if (refused) printText("\n" + std::to_string(refused) + " object(s) could not be combined.");
}

CommandResult uniteOrIntersect(AcDb::BoolOperType op) {
  std::vector<AcDbObjectId> ids;
  int rc = cmd::selectToChange(ids);
  if (rc != RTNORM) return cmd::resultOf(rc);
  // With no second set, the first usable object in selection order takes the result and the rest
  // of the selection is folded into it.
  combine(ids, {}, op);
  return CommandResult::Ended;
}

CommandResult unionCommand() { return uniteOrIntersect(AcDb::kBoolUnite); }
CommandResult intersectCommand() { return uniteOrIntersect(AcDb::kBoolIntersect); }

CommandResult subtractCommand() {
  printText("\nSelect solids and regions to subtract from ..");
  std::vector<AcDbObjectId> from, what;
  int rc = cmd::selectToChange(from);
  if (rc != RTNORM) return cmd::resultOf(rc);
  printText("\nSelect solids and regions to subtract ..");
  // Both sets are gathered before combine opens anything for write, so cancelling here leaves the
  // drawing unchanged.
  rc = cmd::selectToChange(what);
  if (rc != RTNORM) return cmd::resultOf(rc);
  combine(from, what, AcDb::kBoolSubtract);
  return CommandResult::Ended;
}

// --- MASSPROP ---

void regionProps(const AcDbRegion* r) {
  AcGePlane plane;
  if (r->getPlane(plane) != Acad::eOk) {
    printText("\n----------------  REGIONS  ----------------\nThe region is empty.");
    return;
  }
  AcGePoint3d o;
  AcGeVector3d x, y;
  plane.getCoordSystem(o, x, y);
  double perimeter = 0, area = 0, mom[2], prod = 0, prin[2], gyr[2];
  AcGePoint2d c, lo, hi;
  AcGeVector2d axes[2];
  if (r->getAreaProp(o, x, y, perimeter, area, c, mom, prod, prin, axes, gyr, lo, hi) != Acad::eOk) return;
  // The centroid comes back in the 2D axes of the region's plane, so it is rebuilt as a 3D point
  // from the plane's origin and axes. With o = (0,0,5), x and y along the world axes and c =
  // (2,3), it prints 2,3,5.
  AcGePoint3d wc = o + x * c.x + y * c.y;
  printText("\n----------------  REGIONS  ----------------"
            "\nArea:                    " + num(area) +
            "\nPerimeter:               " + num(perimeter) +
            "\nCentroid:                " + pt(wc) +
            "\nNormal:                  " + vec(plane.normal()) +
            "\nPrincipal moments:       " + num(prin[0]) + " " + num(prin[1]));
}

void solidProps(const AcDb3dSolid* s) {
  double volume = 0, mom[3], prod[3], prin[3], gyr[3];
  AcGePoint3d c;
  AcGeVector3d axes[3];
  AcDbExtents ext;
  printText("\n----------------   SOLIDS    ----------------");
  // A solid without mass properties can still have extents, so the bounding box is printed when
  // the host can give it, followed by the notice.
  if (s->getMassProp(volume, c, mom, prod, prin, axes, gyr, ext) != Acad::eOk) {
    AcDbExtents e;
    if (s->getGeomExtents(e) == Acad::eOk)
      printText("\nBounding box:            " + pt(e.minPoint()) + " - " + pt(e.maxPoint()));
    printText("\nNo mass properties for this solid.");
    return;
  }
  printText("\nVolume:                  " + num(volume) +
            "\nBounding box:            " + pt(ext.minPoint()) + " - " + pt(ext.maxPoint()) +
            "\nCentroid:                " + pt(c) +
            "\nMoments of inertia:      " + num(mom[0]) + " " + num(mom[1]) + " " + num(mom[2]) +
            "\nProducts of inertia:     " + num(prod[0]) + " " + num(prod[1]) + " " + num(prod[2]) +
            "\nPrincipal moments:       " + num(prin[0]) + " " + num(prin[1]) + " " + num(prin[2]));
}

CommandResult masspropCommand() {
  std::vector<AcDbObjectId> ids;
  // Uses selectObjects, not the selectToChange of the editing commands, as the objects are only
  // opened for read.
  int rc = cmd::selectObjects(ids);
  if (rc != RTNORM) return cmd::resultOf(rc);
  for (AcDbObjectId id : ids) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    // Objects that are neither regions nor solids are closed without a message.
    if (auto* r = AcDbRegion::cast(e)) regionProps(r);
    else if (auto* s = AcDb3dSolid::cast(e)) solidProps(s);
    e->close();
  }
  return CommandResult::Ended;
}

}  // namespace

// The command functions are in an unnamed namespace, so this registration is how code outside
// reaches them. A new command here needs its own line.
void registerSolidCommands() {
  addHostCommand("REGION", regionCommand);
  addHostCommand("BOX", boxCommand);
  addHostCommand("WEDGE", wedgeCommand);
  addHostCommand("CYLINDER", cylinderCommand);
  addHostCommand("CONE", coneCommand);
  addHostCommand("SPHERE", sphereCommand);
  addHostCommand("TORUS", torusCommand);
  addHostCommand("EXTRUDE", extrudeCommand);
  addHostCommand("REVOLVE", revolveCommand);
  addHostCommand("UNION", unionCommand);
  addHostCommand("SUBTRACT", subtractCommand);
  addHostCommand("INTERSECT", intersectCommand);
  addHostCommand("MASSPROP", masspropCommand);
}

}  // namespace cad
