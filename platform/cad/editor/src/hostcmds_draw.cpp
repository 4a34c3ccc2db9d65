// The host's drawing commands LINE, CIRCLE, ARC, PLINE and TEXT (DTEXT), with the prompts and
// options the plug-ins send them, and the helpers every host command uses.
#include <algorithm>
#include <cmath>

#include "cad/convert.h"
#include "cad/curves.h"
#include "cad/database.h"
#include "cad/input.h"
#include "cad/polylines.h"
#include "cad/selection.h"
#include "cad/sysvars.h"
#include "cad/tables.h"
#include "cad/terminal.h"
#include "cad/text.h"
#include "db/core.h"
#include "db/curveshape.h"
#include "ge/tangentcircle.h"
#include "getinput_internal.h"
#include "hostcmds.h"
#include "internal.h"
#include "selection_internal.h"

namespace cad::cmd {

namespace {

// The named prompt helpers that take initget flags all read through here, while text() reads
// directly. The flags and keywords are replaced immediately before the read, so a prompt with none
// still passes an empty list rather than leaving the earlier prompt's options standing.
int ask(Want want, const char* prompt, const AcGePoint3d* base, InputValue& v, int flags, const char* keywords,
        std::string* keyword) {
  setInitGet(flags, keywords ? keywords : "");
  double b[3];
  if (base) {
    b[0] = base->x;
    b[1] = base->y;
    b[2] = base->z;
  }
  int rc = readInput(want, base ? b : nullptr, prompt, v);
  // A keyword answer comes back as RTKWORD with its text copied out. With any other result the
  // caller's string keeps its old content, so callers must test rc before they look at the
  // keyword.
  if (rc == RTKWORD && keyword) *keyword = v.text;
  return rc;
}

}  // namespace

// On anything but RTNORM the output is left as it was, and the sibling helpers below do the same.
// Callers lean on this: they see RTNONE for a bare Enter and fill in their own default.
int point(const char* prompt, const AcGePoint3d* base, AcGePoint3d& out, int flags, const char* keywords,
          std::string* keyword) {
  InputValue v;
  int rc = ask(Want::Point, prompt, base, v, flags, keywords, keyword);
  if (rc == RTNORM) out = v.point;
  return rc;
}

int distance(const char* prompt, const AcGePoint3d* base, double& out, int flags, const char* keywords,
             std::string* keyword) {
  InputValue v;
  int rc = ask(Want::Dist, prompt, base, v, flags, keywords, keyword);
  if (rc == RTNORM) out = v.real;
  return rc;
}

int angle(const char* prompt, const AcGePoint3d* base, double& out, int flags, const char* keywords,
          std::string* keyword) {
  InputValue v;
  int rc = ask(Want::Angle, prompt, base, v, flags, keywords, keyword);
  if (rc == RTNORM) out = v.real;
  return rc;
}

int includedAngle(const char* prompt, const AcGePoint3d* base, double& out, int flags, const char* keywords,
                  std::string* keyword) {
  InputValue v;
  int rc = ask(Want::Included, prompt, base, v, flags, keywords, keyword);
  if (rc == RTNORM) out = v.real;
  return rc;
}

int integer(const char* prompt, int& out, int flags, const char* keywords, std::string* keyword) {
  InputValue v;
  int rc = ask(Want::Int, prompt, nullptr, v, flags, keywords, keyword);
  if (rc == RTNORM) out = v.integer;
  return rc;
}

// Here the keyword is the answer itself, so it arrives with RTNORM, unlike the helpers above where
// a keyword is an alternative to a value and is reported as RTKWORD.
int keyword(const char* prompt, const char* keywords, std::string& out, int flags) {
  InputValue v;
  int rc = ask(Want::Kword, prompt, nullptr, v, flags, keywords, nullptr);
  if (rc == RTNORM) out = v.text;
  return rc;
}

// With blanks set the answer is read as a whole line, as TEXT needs for its content; without it a
// single word is read, as for a style name.
int text(const char* prompt, bool blanks, std::string& out) {
  InputValue v;
  int rc = readInput(blanks ? Want::StringLine : Want::StringWord, nullptr, prompt, v);
  if (rc == RTNORM) out = v.text;
  return rc;
}

// Takes ownership of the entity. On success it belongs to the database and is already closed; on
// failure it has been deleted. Either way the caller must not touch the pointer afterwards and
// should work through the returned id, which is null when there is no database or the current
// space cannot be opened.
AcDbObjectId append(AcDbEntity* e) {
  AcDbObjectId id;
  AcDbDatabase* db = currentDatabase();
  if (!db) {
    delete e;
    return id;
  }
  // Defaults go in while the entity is still private to this function, before it becomes resident
  // in the block table record.
  e->setDatabaseDefaults(db);
  AcDbBlockTableRecord* btr = nullptr;
  if (acdbOpenObject(btr, db->currentSpaceId(), AcDb::kForWrite) != Acad::eOk) {
    delete e;
    return id;
  }
  if (btr->appendAcDbEntity(id, e) == Acad::eOk) e->close();
  else delete e;
  btr->close();
  return id;
}

// Uses the objects selected before the command if there are any, otherwise asks for a selection.
// Ids are added to the vector without clearing it, and the test for a usable earlier selection
// looks at the whole vector, so pass it in empty.
int selectObjects(std::vector<AcDbObjectId>& ids) {
  resbuf* first = nullptr;
  acedSSGetFirst(nullptr, &first);
  bool usedFirst = false;
  if (first && first->restype == RTPICKS) {
    AcDbObjectIdArray a;
    selectionIds(first->resval.rlname, a);
    acedSSFree(first->resval.rlname);
    for (AcDbObjectId id : a)
      if (!id.isErased()) ids.push_back(id);
    // If every object of the earlier selection has since been erased, this stays false and the
    // user is asked to select as though nothing had been picked.
    usedFirst = !ids.empty();
  }
  acutRelRb(first);
  if (usedFirst) {
    // The earlier selection is consumed: clearing it keeps the next command from picking up the
    // same objects again.
    acedSSSetFirst(nullptr, nullptr);
    return RTNORM;
  }
  ads_name ss;
  int rc = acedSSGet(nullptr, nullptr, nullptr, nullptr, ss);
  if (rc != RTNORM) return rc;
  AcDbObjectIdArray a;
  selectionIds(ss, a);
  acedSSFree(ss);
  for (AcDbObjectId id : a) ids.push_back(id);
  return RTNORM;
}

// Removes the ids of objects on locked layers, keeps the order of the rest and returns how many
// remain. The user is told the number dropped, and nothing is printed when none were.
size_t leaveOutLocked(std::vector<AcDbObjectId>& ids) {
  const auto locked = std::remove_if(ids.begin(), ids.end(), [](AcDbObjectId id) { return onLockedLayer(objectOf(id)); });
  if (locked != ids.end()) {
    // After remove_if the elements from `locked` on have unspecified values, so this tail is good
    // for counting and erasing but not for reading ids.
    printText("\n" + std::to_string(ids.end() - locked) + " object(s) on a locked layer.");
    ids.erase(locked, ids.end());
  }
  return ids.size();
}

int selectToChange(std::vector<AcDbObjectId>& ids) {
  const int rc = selectObjects(ids);
  if (rc != RTNORM) return rc;
  // A selection with nothing left to change gives RTERROR, which resultOf turns into an ended
  // command rather than a cancelled one.
  return leaveOutLocked(ids) > 0 ? RTNORM : RTERROR;
}

// True means the caller must leave the object alone; the user has already been told why.
bool refuseLocked(AcDbObjectId id) {
  if (!onLockedLayer(objectOf(id))) return false;
  printText("\nThe object is on a locked layer.");
  return true;
}

// RTCAN alone counts as a cancel. A bare Enter, an error or an unexpected keyword ends the command
// normally.
CommandResult resultOf(int rc) { return rc == RTCAN ? CommandResult::Cancelled : CommandResult::Ended; }

// Formats with the current linear units, precision and zero suppression, so the defaults shown in
// prompts and the sizes in messages follow the drawing's settings.
std::string distText(double v) {
  Units u = currentUnits();
  return realToString(v, u.lunits, u.luprec, u.dimzin);
}

std::string angleText(double v) {
  Units u = currentUnits();
  return angleToString(v, u.aunits, u.auprec);
}

void listNames(const AcDbSymbolTable* table, const char* heading) {
  printText(std::string("\n") + heading);
  for (AcDbObjectId id : table->recordIds()) {
    AcDbSymbolTableRecord* rec = nullptr;
    // Erased records and records that fail to open are passed over, so the list can be shorter
    // than the table.
    if (id.isErased() || acdbOpenObject(rec, id, AcDb::kForRead) != Acad::eOk) continue;
    printText(std::string("\n  \"") + rec->name() + "\"");
    rec->close();
  }
}

// Describes the part of an entity nearest to a pick as a line or circle in UCS coordinates, for
// the tangent solvers. `toWorld` carries the entity's own coordinates to WCS, as needed for an
// entity nested in a block. False means no usable line, circle or arc lies there, and `k` may then
// be partly filled in.
bool curveAt(const AcDbEntity* e, const AcGeMatrix3d& toWorld, const AcGePoint3d& ucsPick, ge::Condition2d& k) {
  ge::Shape scratch;
  const ge::Shape* shape = curveShape(e, scratch);
  if (!shape || shape->pieces.empty()) return false;
  // The search runs in the entity's own coordinates, so the pick is brought there once instead of
  // moving each piece out to the world.
  const AcGePoint3d local = toWorld.inverse() * ucsToWcs(ucsPick);
  const ge::Piece* best = nullptr;
  for (const auto& p : shape->pieces)
    if (!best || ge::distanceTo(p, local) < ge::distanceTo(*best, local)) best = &p;
  k.pick = AcGePoint2d(ucsPick.x, ucsPick.y);
  const AcGeVector3d normal = ucsToWcsVector(AcGeVector3d(0, 0, 1)).normal();
  if (best->kind == ge::Piece::kLine && !best->chord) {
    // Two points of the line are converted rather than its direction, so the block transform and
    // the UCS are both accounted for before z is dropped.
    AcGePoint3d p = wcsToUcs(toWorld * best->a), q = wcsToUcs(toWorld * (best->a + best->d));
    k.kind = ge::Condition2d::kLine;
    k.p = AcGePoint2d(p.x, p.y);
    k.dir = AcGeVector2d(q.x - p.x, q.y - p.y);
    // A line perpendicular to the UCS plane shrinks to a point when flattened; it has no direction
    // there and is rejected.
    return k.dir.length() > 0;
  }
  if (best->kind != ge::Piece::kConic || !best->circular()) return false;
  AcGeVector3d n = toWorld * best->normal();
  // A circle tilted against the UCS plane would appear there as an ellipse, which the circle
  // condition cannot express.
  if (!n.isParallelTo(normal)) return false;
  AcGePoint3d c = wcsToUcs(toWorld * best->a);
  k.kind = ge::Condition2d::kCircle;
  k.p = AcGePoint2d(c.x, c.y);
  // The radius is measured after the transform, so a circle of radius 2 in a block inserted at
  // scale 3 counts as radius 6.
  k.radius = (toWorld * best->u).length();
  return k.radius > 0;
}

}  // namespace cad::cmd

namespace cad {

namespace {

AcGeVector3d ucsNormal() { return ucsToWcsVector(AcGeVector3d(0, 0, 1)).normal(); }

// The OCS angle of a WCS point about a WCS centre, for arcs of the UCS plane.
double ocsAngle(const AcGePoint3d& centreW, const AcGePoint3d& pW, const AcGeVector3d& normal) {
  // Both points go to the OCS of the normal first, because entity angles are measured from the OCS
  // X axis, not the UCS one. With the UCS turned 30 degrees about the world Z axis, a point along
  // UCS X from the centre gives 30 degrees, not 0.
  AcGePoint3d c = wcsToOcs(centreW, normal), p = wcsToOcs(pW, normal);
  return normalizeAngle(std::atan2(p.y - c.y, p.x - c.x));
}

// Centre of the circle through three points, worked out in XY with z taken from `a`. For (0,0),
// (2,0) and (0,2), d is 8 and the centre comes out as (1,1).
bool circumcentre(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c, AcGePoint3d& centre) {
  double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
  // `d` is four times the signed area of the triangle, so it vanishes when the points lie on one
  // line or two of them coincide. The centre is then left unset.
  if (std::fabs(d) < 1e-12) return false;
  double a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y, c2 = c.x * c.x + c.y * c.y;
  centre = AcGePoint3d((a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
                       (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d, a.z);
  return true;
}

// An arc of the UCS plane from UCS points: centre, start, end counter-clockwise.
AcDbObjectId makeArc(const AcGePoint3d& c, const AcGePoint3d& s, const AcGePoint3d& e) {
  AcGeVector3d n = ucsNormal();
  AcGePoint3d cw = ucsToWcs(c);
  // The start point alone sets the radius, measured in the plane by giving it the centre's z. The
  // end point contributes just its direction from the centre, so it need not lie on the circle.
  double r = c.distanceTo(AcGePoint3d(s.x, s.y, c.z));
  auto* arc = new AcDbArc(cw, n, r, ocsAngle(cw, ucsToWcs(s), n), ocsAngle(cw, ucsToWcs(e), n));
  return cmd::append(arc);
}

// Draws each segment as a separate line entity as soon as its end point is known. `drawn` is the
// undo stack: it holds the id of each line and the point it started from.
CommandResult lineCommand() {
  AcGePoint3d first, prev;
  int rc = cmd::point("\nSpecify first point: ", nullptr, first);
  if (rc != RTNORM) return cmd::resultOf(rc);
  prev = first;
  std::vector<std::pair<AcDbObjectId, AcGePoint3d>> drawn;  // line and its start point
  for (;;) {
    AcGePoint3d p;
    std::string kw;
    // Close needs two segments, since with one it would only draw back over the same line. Undo
    // can take the count below two again, and the option then disappears.
    bool close = drawn.size() >= 2;
    rc = cmd::point(close ? "\nSpecify next point or [Close/Undo]: " : "\nSpecify next point or [Undo]: ", &prev, p, 0,
                    close ? "Close Undo" : "Undo", &kw);
    if (rc == RTNONE) return CommandResult::Ended;
    if (rc == RTCAN) return CommandResult::Cancelled;
    if (rc == RTKWORD && kw == "Undo") {
      if (drawn.empty()) {
        printText("\nAll segments already undone.");
        continue;
      }
      AcDbEntity* e = nullptr;
      if (acdbOpenObject(e, drawn.back().first, AcDb::kForWrite) == Acad::eOk) {
        e->erase();
        e->close();
      }
      // The next segment starts where the erased one did. After A, B, C an Undo erases BC, and the
      // following line runs from B.
      prev = drawn.back().second;
      drawn.pop_back();
      acedKeepRound();
      continue;
    }
    // Close is treated as a next point equal to the first one; `rc` stays RTKWORD, which is what
    // ends the loop once the segment has been added.
    if (rc == RTKWORD && kw == "Close") p = first;
    else if (rc != RTNORM) continue;
    AcDbObjectId id = cmd::append(new AcDbLine(ucsToWcs(prev), ucsToWcs(p)));
    drawn.push_back({id, prev});
    acedKeepRound();  // each segment is a round: an Escape keeps it
    prev = p;
    if (rc == RTKWORD) return CommandResult::Ended;
  }
}

// A point of CIRCLE 3P; tangent is set when the point was given with the "_TAN" override (a
// deferred tangent: the point picks the curve).
int pointOnCircle(const char* prompt, const AcGePoint3d* base, AcGePoint3d& out, bool& tangent) {
  // Reads directly instead of through ask(), because the tangent deferral has to be set on the
  // input value before the read and the snap used has to be taken from it afterwards.
  double b[3];
  if (base) base->toAds(b);
  InputValue v;
  v.deferTangent = true;
  // Clears flags and keywords, so the answer here is a point or an end of input, not one of the
  // options of the CIRCLE prompt before it.
  setInitGet(0, "");
  int rc = readInput(Want::Point, base ? b : nullptr, prompt, v);
  if (rc == RTNORM) out = v.point;
  tangent = v.osnap == "TAN" || v.osnap == "TANGENT";
  return rc;
}

// The tangent condition of the curve nearest to a UCS point.
bool tangentCondition(const AcGePoint3d& ucsPick, ge::Condition2d& k) {
  Hit hit;
  // The hit gives the entity actually touched, even inside a block, together with the transform
  // that places it in the world; curveAt needs both. A false result can also mean that the pick
  // was stopped, so callers check loopCancelled() before reporting a miss.
  if (!pickNearest(ucsToWcs(ucsPick), hit)) return false;
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, hit.leaf, AcDb::kForRead) != Acad::eOk) return false;
  const bool found = cmd::curveAt(e, hit.xform, ucsPick, k);
  e->close();
  return found;
}

// The circle of CIRCLE 3P with deferred tangents: tangent to the curves picked at the tangent
// points, through the others, the solution nearest to the picks.
bool tangentCircle(const std::vector<AcGePoint3d>& pts, const bool tan[3], AcGePoint3d& c, double& r) {
  // Each of the three answers becomes one condition, either a curve to touch or a point to pass
  // through, so the solver handles any mix of them. It also supplies the radius, and the centre
  // takes the z of the first pick.
  std::vector<ge::Condition2d> ks;
  for (int i = 0; i < 3; ++i) {
    ge::Condition2d k;
    if (tan[i]) {
      if (!tangentCondition(pts[i], k)) return false;
    } else {
      k.kind = ge::Condition2d::kPoint;
      k.p = AcGePoint2d(pts[i].x, pts[i].y);
    }
    ks.push_back(k);
  }
  AcGePoint2d centre;
  if (!ge::tangentCircle(ks, centre, r)) return false;
  c = AcGePoint3d(centre.x, centre.y, pts[0].z);
  return true;
}

// "at least 5", "from 5 to 7 or from 13 to 15": the radii a Ttr circle may have.
std::string radiiText(const std::vector<std::pair<double, double>>& radii) {
  std::string out;
  for (const auto& [lo, hi] : radii) {
    if (!out.empty()) out += " or ";
    // A range of a single radius is shown as the bare number, and an open-ended one is worded
    // separately because infinity has no useful distance text.
    if (lo == hi) out += cmd::distText(lo);
    else if (std::isinf(hi)) out += "at least " + cmd::distText(lo);
    else out += "from " + cmd::distText(lo) + " to " + cmd::distText(hi);
  }
  return out;
}

// CIRCLE Ttr: the curves it touches, picked near the tangent points, then its radius; a radius no
// circle touching both has is refused, naming those that fit, and asked again.
CommandResult circleTtr() {
  static const char* const prompts[2] = {"\nSpecify point on object for first tangent of circle: ",
                                         "\nSpecify point on object for second tangent of circle: "};
  ge::Condition2d k[2];
  AcGePoint3d pick;
  for (int i = 0; i < 2; ++i) {
    // Asks again until this tangent has a usable curve, so both conditions are filled in before
    // the radius is requested.
    for (;;) {
      bool tangent = false;
      int rc = pointOnCircle(prompts[i], nullptr, pick, tangent);
      if (rc != RTNORM) return cmd::resultOf(rc);
      if (tangentCondition(pick, k[i])) break;
      if (loopCancelled()) return CommandResult::Cancelled;  // the pick stopped at the cancel point
      printText("\nNo line, circle or arc of the UCS plane at that point.");
    }
  }
  const double def = getSysVarReal("CIRCLERAD", 0.0);
  std::string prompt = "\nSpecify radius of circle";
  if (def > 0) prompt += " <" + cmd::distText(def) + ">";
  prompt += ": ";
  for (;;) {
    double r = 0;
    // Enter is allowed only when there is a remembered radius to stand for it. With none,
    // RSG_NONULL refuses the empty answer, so `def` is never used as a zero radius.
    int rc = cmd::distance(prompt.c_str(), nullptr, r, RSG_NOZERO | RSG_NONEG | (def > 0 ? 0 : RSG_NONULL));
    if (rc == RTNONE) r = def;
    else if (rc != RTNORM) return cmd::resultOf(rc);
    AcGePoint2d c;
    if (ge::tangentCircleOfRadius(k[0], k[1], r, c)) {
      setSysVar("CIRCLERAD", HeaderValue::realValue(r), true);
      // `pick` still holds the second tangent pick, so its z places the circle.
      cmd::append(new AcDbCircle(ucsToWcs(AcGePoint3d(c.x, c.y, pick.z)), ucsNormal(), r));
      return CommandResult::Ended;
    }
    std::string why = "\nNo circle of radius " + cmd::distText(r) + " touches both objects";
    const auto radii = ge::tangentRadii(k[0], k[1]);
    // The fitting radii are listed only when `r` lies outside all of them. If 6 was refused
    // although the range is 5 to 7, saying that it must be from 5 to 7 would make no sense, so the
    // message then stops at the refusal.
    const bool named = std::none_of(radii.begin(), radii.end(),
                                    [r](const auto& in) { return in.first <= r && r <= in.second; });
    printText(why + (named && !radii.empty() ? ": its radius must be " + radiiText(radii) + "." : "."));
  }
}

// All the methods end in a centre `c` and radius `r`, which the last lines store and draw, except
// Ttr, which has its own loop and does both itself.
CommandResult circleCommand() {
  AcGePoint3d c;
  std::string kw;
  int rc = cmd::point("\nSpecify center point for circle or [3P/2P/Ttr (tan tan radius)]: ", nullptr, c, 0,
                      "3P 2P Ttr", &kw);
  if (rc == RTCAN || rc == RTNONE) return cmd::resultOf(rc);
  double r = 0;
  if (rc == RTKWORD && (kw == "3P" || kw == "2P")) {
    AcGePoint3d a, b, d;
    bool tan[3] = {false, false, false};
    if ((rc = pointOnCircle("\nSpecify first point on circle: ", nullptr, a, tan[0])) != RTNORM) return cmd::resultOf(rc);
    if ((rc = pointOnCircle("\nSpecify second point on circle: ", &a, b, tan[1])) != RTNORM) return cmd::resultOf(rc);
    if (kw == "2P") {
      // The two points are the ends of a diameter: (0,0) and (4,0) give centre (2,0) and radius 2.
      c = a + (b - a) * 0.5;
      r = a.distanceTo(b) / 2;
    } else {
      if ((rc = pointOnCircle("\nSpecify third point on circle: ", &b, d, tan[2])) != RTNORM) return cmd::resultOf(rc);
      // One tangent among the three is enough to need the solver, which returns centre and radius
      // together. Three plain points need just the circumcentre, and their radius is measured
      // further down.
      bool ok = tan[0] || tan[1] || tan[2] ? tangentCircle({a, b, d}, tan, c, r) : circumcentre(a, b, d, c);
      if (!ok) {
        // Checked before the message, because a stopped pick also arrives here as a failure and
        // must end as a cancel, not as a circle that does not exist.
        if (loopCancelled()) return CommandResult::Cancelled;  // a pick stopped at the cancel point
        printText("\nCircle does not exist.");
        return CommandResult::Failed;
      }
      if (!(tan[0] || tan[1] || tan[2])) r = c.distanceTo(a);
    }
  } else if (rc == RTKWORD) {
    return circleTtr();
  } else {
    double def = getSysVarReal("CIRCLERAD", 0.0);
    std::string prompt = "\nSpecify radius of circle or [Diameter]";
    if (def > 0) prompt += " <" + cmd::distText(def) + ">";
    prompt += ": ";
    rc = cmd::distance(prompt.c_str(), &c, r, RSG_NOZERO | RSG_NONEG | (def > 0 ? 0 : RSG_NONULL), "Diameter", &kw);
    if (rc == RTNONE) r = def;
    else if (rc == RTKWORD) {
      double d = 0;
      // The diameter has no default, so Enter is refused here even when the radius prompt offered
      // one.
      rc = cmd::distance("\nSpecify diameter of circle: ", &c, d, RSG_NOZERO | RSG_NONEG | RSG_NONULL);
      if (rc != RTNORM) return cmd::resultOf(rc);
      r = d / 2;
    } else if (rc != RTNORM) {
      return cmd::resultOf(rc);
    }
  }
  // The radius is remembered as the next default whichever method produced it, including half of
  // an entered diameter.
  setSysVar("CIRCLERAD", HeaderValue::realValue(r), true);
  cmd::append(new AcDbCircle(ucsToWcs(c), ucsNormal(), r));
  return CommandResult::Ended;
}

// An included angle of an arc: not zero, less than a whole turn either way.
int readSweep(const AcGePoint3d& base, double& sweep) {
  // Negative angles are accepted and mean clockwise. The sweep is in radians, so 359 degrees
  // passes while 360 and -360 are asked again: start and end would coincide and the arc would be
  // lost.
  for (;;) {
    int rc = cmd::includedAngle("\nSpecify included angle: ", &base, sweep, RSG_NONULL | RSG_NOZERO);
    if (rc != RTNORM || std::fabs(sweep) < kTwoPi - 1e-12) return rc;
    printText("\nThe included angle must be less than a whole turn.");
  }
}

// The option paths either finish on their own, as three points and start-end-centre do, or leave
// start `s` and centre `c` set and meet at the shared prompt for the end point or angle.
CommandResult arcCommand() {
  AcGePoint3d s, c, e, m;
  std::string kw;
  int rc = cmd::point("\nSpecify start point of arc or [Center]: ", nullptr, s, 0, "Center", &kw);
  if (rc == RTCAN || rc == RTNONE) return cmd::resultOf(rc);
  if (rc == RTKWORD) {
    // Centre, start, end.
    if ((rc = cmd::point("\nSpecify center point of arc: ", nullptr, c)) != RTNORM) return cmd::resultOf(rc);
    if ((rc = cmd::point("\nSpecify start point of arc: ", &c, s)) != RTNORM) return cmd::resultOf(rc);
  } else {
    rc = cmd::point("\nSpecify second point of arc or [Center/End]: ", &s, m, 0, "Center End", &kw);
    if (rc != RTNORM && rc != RTKWORD) return cmd::resultOf(rc);
    if (rc == RTNORM) {
      if ((rc = cmd::point("\nSpecify end point of arc: ", &m, e)) != RTNORM) return cmd::resultOf(rc);
      if (!circumcentre(s, m, e, c)) {
        printText("\nArc does not exist.");
        return CommandResult::Failed;
      }
      // Cross product of start-to-second and start-to-end; its sign tells which way the arc turns.
      // For start (1,0), second (0,1), end (-1,0) it is 2, counter-clockwise, and the order stays.
      // With second (0,-1) it is -2, so the ends are swapped, since makeArc draws
      // counter-clockwise.
      double turn = (m - s).x * (e - s).y - (m - s).y * (e - s).x;
      makeArc(c, turn > 0 ? s : e, turn > 0 ? e : s);
      return CommandResult::Ended;
    }
    if (kw == "End") {
      if ((rc = cmd::point("\nSpecify end point of arc: ", &s, e)) != RTNORM) return cmd::resultOf(rc);
      if ((rc = cmd::point("\nSpecify center point of arc: ", &e, c)) != RTNORM) return cmd::resultOf(rc);
      // The centre comes last here, and the arc takes its radius from the start point; the end
      // point settles only the angle at which it stops.
      makeArc(c, s, e);
      return CommandResult::Ended;
    }
    if ((rc = cmd::point("\nSpecify center point of arc: ", &s, c)) != RTNORM) return cmd::resultOf(rc);
  }
  rc = cmd::point("\nSpecify end point of arc or [Angle]: ", &c, e, 0, "Angle", &kw);
  if (rc == RTKWORD) {
    double a = 0;
    if ((rc = readSweep(c, a)) != RTNORM) return cmd::resultOf(rc);
    double a0 = std::atan2(s.y - c.y, s.x - c.x);
    double r = c.distanceTo(s);
    // The end is the start point turned about the centre by the angle. For centre (0,0), start
    // (1,0) and -90 degrees it is (0,-1); after the swap the arc runs counter-clockwise from
    // (0,-1) to (1,0), the same quarter.
    e = AcGePoint3d(c.x + r * std::cos(a0 + a), c.y + r * std::sin(a0 + a), s.z);
    if (a < 0) std::swap(s, e);  // clockwise: the arc runs counter-clockwise from its end
  } else if (rc != RTNORM) {
    return cmd::resultOf(rc);
  }
  makeArc(c, s, e);
  return CommandResult::Ended;
}

// --- PLINE ---

struct PlineVertex {
  AcGePoint3d pt;  // UCS
  // These describe the segment that leaves this vertex, so the last vertex holds the values for a
  // segment not yet drawn. The bulge is the tangent of a quarter of the sweep: 0 for a straight
  // line, 1 for a counter-clockwise half circle, negative for clockwise.
  double bulge = 0, startWidth = 0, endWidth = 0;
};

AcGeVector3d rotate2d(const AcGeVector3d& v, double a) {
  return AcGeVector3d(v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a), 0);
}

// Angle to turn from one direction to the other, between minus and plus half a turn,
// counter-clockwise positive. The vectors need not be of unit length, and z is ignored.
double signedAngle(const AcGeVector3d& from, const AcGeVector3d& to) {
  return std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y);
}

// An arc segment of PLINE: its end point (UCS) and its sweep, counter-clockwise positive.
struct ArcSegment {
  AcGePoint3d end;
  double sweep = 0;
};

// PLINE works in the UCS plane: dropping z keeps lengths and zero tests from being affected by a
// difference in height.
AcGeVector3d flat(const AcGeVector3d& v) { return AcGeVector3d(v.x, v.y, 0); }

// Turns a point about a centre in the UCS plane, keeping the point's own z. The centre options use
// it to put the end of an arc exactly on the circle through its start.
AcGePoint3d turnedAbout(const AcGePoint3d& centre, const AcGePoint3d& p, double a) {
  AcGeVector3d r = rotate2d(flat(p - centre), a);
  return AcGePoint3d(centre.x + r.x, centre.y + r.y, p.z);
}

// The arc from `from` leaving along `dir` to `end`; false (said why) when there is none.
bool tangentArc(const AcGePoint3d& from, const AcGeVector3d& dir, const AcGePoint3d& end, ArcSegment& seg) {
  AcGeVector3d chord = flat(end - from);
  if (chord.isZeroLength()) {
    printText("\nThe end point is the start point.");
    return false;
  }
  double alpha = signedAngle(dir, chord);
  // At half a turn the sweep would be a whole circle, which cannot end at a different point. An
  // end straight ahead is fine: its sweep is 0 and the segment is a line.
  if (std::fabs(alpha) >= kPi - 1e-12) {
    printText("\nThe end point lies straight behind the start direction: no arc leaves that way to it.");
    return false;
  }
  // The angle between a tangent and a chord is half the arc's sweep. Leaving (0,0) along X to
  // (0,2), the chord is 90 degrees off, so the sweep is 180: a half circle.
  seg = {end, 2 * alpha};
  return true;
}

int readCentre(const AcGePoint3d& from, AcGePoint3d& centre) {
  for (;;) {
    int rc = cmd::point("\nSpecify center point of arc: ", &from, centre, RSG_NONULL);
    // A centre on the start point would give radius zero, so it is asked again. Callers may
    // therefore divide by the radius.
    if (rc != RTNORM || !flat(centre - from).isZeroLength()) return rc;
    printText("\nThe center is the start point.");
  }
}

// Radius and sweep known: the chord's direction (by default the start direction turned by half
// the sweep, where a tangent arc's chord runs) gives the end.
int arcByChordDirection(const AcGePoint3d& from, const AcGeVector3d& dir, double r, double sweep, ArcSegment& seg) {
  const double def = normalizeAngle(std::atan2(dir.y, dir.x) + sweep / 2);
  const std::string prompt = "\nSpecify direction of chord for arc <" + cmd::angleText(def) + ">: ";
  double phi = 0;
  int rc = cmd::angle(prompt.c_str(), &from, phi);
  if (rc == RTNONE) phi = def;
  else if (rc != RTNORM) return rc;
  // Chord length from radius and sweep, positive for either turning direction. With radius 10, a
  // sweep of 90 degrees and a start along X, the default chord runs at 45 degrees, is about 14.14
  // long and ends at (10,10) from the origin.
  const double length = 2 * r * std::fabs(std::sin(sweep / 2));
  seg = {AcGePoint3d(from.x + length * std::cos(phi), from.y + length * std::sin(phi), from.z), sweep};
  return RTNORM;
}

// The arc options of PLINE, each from the last vertex `from` where the polyline goes along `dir`.
// RTNORM with the segment, or RTCAN. Answers that make no arc are refused and asked again.
int arcByAngle(const AcGePoint3d& from, const AcGeVector3d& dir, ArcSegment& seg) {
  // The sweep is fixed first, and the end point, centre or radius then settles size and place.
  // `dir` matters only for the radius option, as the source of the default chord direction, so the
  // other answers may leave a corner at the vertex.
  double sweep = 0;
  int rc = readSweep(from, sweep);
  if (rc != RTNORM) return rc;
  for (;;) {
    AcGePoint3d p;
    std::string kw;
    rc = cmd::point("\nSpecify endpoint of arc or [CEnter/Radius]: ", &from, p, RSG_NONULL, "CEnter Radius", &kw);
    if (rc == RTNORM) {
      if (flat(p - from).isZeroLength()) {
        printText("\nThe end point is the start point.");
        continue;
      }
      seg = {p, sweep};
      return RTNORM;
    }
    if (rc != RTKWORD) return rc;
    if (kw == "CEnter") {
      AcGePoint3d c;
      if ((rc = readCentre(from, c)) != RTNORM) return rc;
      seg = {turnedAbout(c, from, sweep), sweep};
      return RTNORM;
    }
    double r = 0;
    rc = cmd::distance("\nSpecify radius of arc: ", &from, r, RSG_NONULL | RSG_NOZERO | RSG_NONEG);
    if (rc != RTNORM) return rc;
    return arcByChordDirection(from, dir, r, sweep, seg);
  }
}

int arcByCentre(const AcGePoint3d& from, ArcSegment& seg) {
  AcGePoint3d c;
  int rc = readCentre(from, c);
  if (rc != RTNORM) return rc;
  // Vector from the centre to the start point; it sets the radius and is the zero direction from
  // which the end is measured.
  const AcGeVector3d s = flat(from - c);
  const double r = s.length();
  for (;;) {
    AcGePoint3d p;
    std::string kw;
    rc = cmd::point("\nSpecify endpoint of arc or [Angle/Length]: ", &c, p, RSG_NONULL, "Angle Length", &kw);
    if (rc == RTNORM) {
      // Counter-clockwise to the ray from the centre through the point.
      const AcGeVector3d e = flat(p - c);
      if (e.isZeroLength()) {
        printText("\nThe end point is the center.");
        continue;
      }
      // Normalising makes the turn counter-clockwise even past half a circle. With the start along
      // (1,0) and the end along (0,-1), atan2 gives -90 degrees and the sweep becomes 270.
      const double sweep = normalizeAngle(std::atan2(s.x * e.y - s.y * e.x, s.x * e.x + s.y * e.y));
      // Both ends of the range are tested, because rounding can put a point on the start ray just
      // above zero or just below a whole turn.
      if (sweep < 1e-12 || sweep > kTwoPi - 1e-12) {
        printText("\nThe end point lies on the ray from the center through the start point: the arc would be a "
                  "whole circle.");
        continue;
      }
      // The end is computed from the sweep, not taken from the answer, so a point picked off the
      // circle still gives an arc about the chosen centre.
      seg = {turnedAbout(c, from, sweep), sweep};
      return RTNORM;
    }
    if (rc != RTKWORD) return rc;
    double sweep = 0;
    if (kw == "Angle") {
      if ((rc = readSweep(from, sweep)) != RTNORM) return rc;
    } else {
      // A chord counter-clockwise: the minor arc, or the major one for a negative length.
      for (;;) {
        double chord = 0;
        rc = cmd::distance("\nSpecify length of chord: ", &from, chord, RSG_NONULL | RSG_NOZERO);
        if (rc != RTNORM) return rc;
        // No chord is longer than the diameter. The small allowance accepts a diameter that
        // rounding made slightly too long, and the min() below then keeps asin within its domain.
        if (std::fabs(chord) <= 2 * r * (1 + 1e-12)) {
          // With radius 5, a chord of 5 gives a sweep of 60 degrees and -5 gives the remaining
          // 300; a chord of 10 gives the half circle.
          sweep = 2 * std::asin(std::min(1.0, std::fabs(chord) / (2 * r)));
          if (chord < 0) sweep = kTwoPi - sweep;
          break;
        }
        printText("\nThe chord " + cmd::distText(std::fabs(chord)) + " is longer than the arc's diameter " +
                  cmd::distText(2 * r) + ".");
      }
    }
    seg = {turnedAbout(c, from, sweep), sweep};
    return RTNORM;
  }
}

int arcByDirection(const AcGePoint3d& from, ArcSegment& seg) {
  double t = 0;
  int rc = cmd::angle("\nSpecify the tangent direction for the start point of arc: ", &from, t, RSG_NONULL);
  if (rc != RTNORM) return rc;
  // The direction entered here replaces the one the polyline arrives with, so this arc may leave
  // its vertex at a corner.
  const AcGeVector3d dir(std::cos(t), std::sin(t), 0);
  for (;;) {
    AcGePoint3d p;
    rc = cmd::point("\nSpecify endpoint of the arc: ", &from, p, RSG_NONULL);
    // Returns on a failed read or as soon as an arc exists. If tangentArc refuses, it has already
    // said why, and the end point is asked again with the same direction.
    if (rc != RTNORM || tangentArc(from, dir, p, seg)) return rc;
  }
}

// Counter-clockwise, the minor arc of the radius to the end point.
int arcByRadius(const AcGePoint3d& from, const AcGeVector3d& dir, ArcSegment& seg) {
  double r = 0;
  int rc = cmd::distance("\nSpecify radius of arc: ", &from, r, RSG_NONULL | RSG_NOZERO | RSG_NONEG);
  if (rc != RTNORM) return rc;
  for (;;) {
    AcGePoint3d p;
    std::string kw;
    rc = cmd::point("\nSpecify endpoint of arc or [Angle]: ", &from, p, RSG_NONULL, "Angle", &kw);
    if (rc == RTKWORD) {
      double sweep = 0;
      if ((rc = readSweep(from, sweep)) != RTNORM) return rc;
      return arcByChordDirection(from, dir, r, sweep, seg);
    }
    if (rc != RTNORM) return rc;
    const double chord = flat(p - from).length();
    if (flat(p - from).isZeroLength()) {
      printText("\nThe end point is the start point.");
      continue;
    }
    if (chord > 2 * r * (1 + 1e-12)) {
      printText("\nNo arc of radius " + cmd::distText(r) + " joins the points: they are " + cmd::distText(chord) +
                " apart.");
      continue;
    }
    // asin gives at most a quarter turn, so the sweep is at most half a circle and positive. For
    // radius 5, points 10 apart make a half circle and points 5 apart make 60 degrees.
    seg = {p, 2 * std::asin(std::min(1.0, chord / (2 * r)))};
    return RTNORM;
  }
}

// Lets DrawnPolyline compare whole vertex lists to see whether anything changed. A field added to
// PlineVertex must be added here too, or a change in it alone would not reach the drawing.
bool operator==(const PlineVertex& a, const PlineVertex& b) {
  return a.pt == b.pt && a.bulge == b.bulge && a.startWidth == b.startWidth && a.endWidth == b.endWidth;
}

// Rewrites the polyline from the list. The list must not be empty, since the first vertex supplies
// the elevation, and the polyline's normal must already be set, since the points are converted
// with it.
void setVertices(AcDbPolyline* pl, const std::vector<PlineVertex>& v, bool closed) {
  const AcGeVector3d n = pl->normal();
  while (pl->numVerts() > 0) pl->removeVertexAt(pl->numVerts() - 1);
  // A polyline has one elevation for all its vertices, so the first one sets the plane and the z
  // of the later ones is dropped.
  pl->setElevation(wcsToOcs(ucsToWcs(v[0].pt), n).z);
  for (unsigned i = 0; i < v.size(); ++i) {
    AcGePoint3d o = wcsToOcs(ucsToWcs(v[i].pt), n);
    pl->addVertexAt(i, AcGePoint2d(o.x, o.y), v[i].bulge, v[i].startWidth, v[i].endWidth);
  }
  pl->setClosed(closed);
}

// The polyline PLINE draws: made at its first segment, and brought up to date with the vertices
// at each prompt after a change (a segment, Undo, a width, Close), each time a finished round of
// the command: an Escape, or a loop the cancel point stops in the next change, keeps it as Enter
// there does. Erased again when Undo leaves no segment.
class DrawnPolyline {
 public:
  // Brings the drawing in line with the list by creating, rewriting or erasing the one entity. It
  // may be called after no change at all: it then returns early and no round is recorded.
  void show(const std::vector<PlineVertex>& v, bool closed) {
    if ((v == mShown && closed == mClosed) || (v.size() < 2 && !mId.isValid())) return;
    if (v.size() < 2) {
      AcDbEntity* e = nullptr;
      if (mId.isValid() && acdbOpenObject(e, mId, AcDb::kForWrite) == Acad::eOk) {
        e->erase();
        e->close();
      }
      // Forgetting the id makes the next first segment create a new polyline instead of reopening
      // the erased one.
      mId = AcDbObjectId();
    } else if (!mId.isValid()) {
      auto* pl = new AcDbPolyline(0);
      // Comes before setVertices, which reads the normal back to convert the points.
      pl->setNormal(ucsNormal());
      setVertices(pl, v, closed);
      mId = cmd::append(pl);
    } else {
      AcDbPolyline* pl = nullptr;
      // Returning here leaves the remembered list as it was, so the next call still sees a
      // difference and tries again.
      if (acdbOpenObject(pl, mId, AcDb::kForWrite) != Acad::eOk) return;
      setVertices(pl, v, closed);
      pl->close();
    }
    mShown = v;
    mClosed = closed;
    acedKeepRound();
  }

 private:
  // Null while no polyline is drawn: before the first segment, and again after Undo has removed
  // the last one.
  AcDbObjectId mId;
  // The list and closed flag as last written to the drawing, against which show() compares.
  std::vector<PlineVertex> mShown;
  bool mClosed = false;
};

// Keeps the whole polyline in `v` and loops over prompts. An option changes the list or the mode
// and goes back to the top, where show() updates the drawing. `dir` is the direction in which the
// last segment ends, from which tangent arcs and Length continue.
CommandResult plineCommand() {
  std::vector<PlineVertex> v;
  AcGePoint3d start;
  int rc = cmd::point("\nSpecify start point: ", nullptr, start);
  if (rc != RTNORM) return cmd::resultOf(rc);
  double width = getSysVarReal("PLINEWID", 0.0);
  printStatus("\nCurrent line-width is " + cmd::distText(width));
  v.push_back({start, 0, width, width});
  // Before any segment exists there is no direction to continue, so a first tangent arc or a first
  // Length starts along the UCS X axis.
  AcGeVector3d dir(1, 0, 0);
  bool arcMode = false;
  // One entry per segment, so it is always one shorter than `v`. Code that adds or removes a
  // vertex must do the same here, or Undo restores the wrong direction.
  std::vector<AcGeVector3d> dirs;  // direction before each segment (for Undo)
  DrawnPolyline drawn;
  // Adds an arc from the last vertex. The bulge goes on the vertex the arc leaves, and the end
  // becomes a new vertex with the current width.
  auto addArc = [&](const ArcSegment& seg) {
    v.back().bulge = std::tan(seg.sweep / 4);
    dirs.push_back(dir);
    // An arc ends in its chord's direction turned by half the sweep. A half circle
    // counter-clockwise from (0,0) to (2,0) ends heading along +Y. This must run before the new
    // vertex is added, because it reads the start from v.back().
    dir = rotate2d(flat(seg.end - v.back().pt).normal(), seg.sweep / 2);
    v.push_back({seg.end, 0, width, width});
  };
  for (;;) {
    drawn.show(v, false);
    AcGePoint3d last = v.back().pt, p;
    std::string kw;
    bool canClose = v.size() >= 2;
    if (arcMode) {
      rc = cmd::point(canClose ? "\nSpecify endpoint of arc or\n[Angle/CEnter/CLose/Direction/Halfwidth/Line/Radius/Second pt/Undo/Width]: "
                               : "\nSpecify endpoint of arc or\n[Angle/CEnter/Direction/Halfwidth/Line/Radius/Second pt/Undo/Width]: ",
                      &last, p, 0, "Angle CEnter CLose Direction Halfwidth Line Radius Second Undo Width", &kw);
    } else {
      rc = cmd::point(canClose ? "\nSpecify next point or [Arc/Close/Halfwidth/Length/Undo/Width]: "
                               : "\nSpecify next point or [Arc/Halfwidth/Length/Undo/Width]: ",
                      &last, p, 0, "Arc Close Halfwidth Length LIne Undo Width", &kw);  // LIne: already drawing lines
    }
    if (rc == RTCAN) return CommandResult::Cancelled;  // what it drew stays, its finished rounds
    if (rc == RTNONE) return CommandResult::Ended;
    if (rc == RTKWORD) {
      if (kw == "Arc") { arcMode = true; continue; }
      if (kw == "Line" || kw == "LIne") { arcMode = false; continue; }
      if (kw == "Undo") {
        if (v.size() < 2) {
          printText("\nAll segments already undone.");
          continue;
        }
        v.pop_back();
        // The vertex now at the end may have started an arc; its bulge is cleared so that the next
        // segment does not inherit the curve.
        v.back().bulge = 0;
        dir = dirs.back();
        dirs.pop_back();
        continue;
      }
      if (kw == "Width" || kw == "Halfwidth") {
        bool half = kw == "Halfwidth";
        double w0 = 0, w1 = 0;
        std::string p0 = std::string(half ? "\nSpecify starting half-width <" : "\nSpecify starting width <") +
                         cmd::distText(half ? width / 2 : width) + ">: ";
        rc = cmd::distance(p0.c_str(), &last, w0, RSG_NONEG);
        if (rc == RTCAN) return CommandResult::Cancelled;
        // Until the doubling below, both values are in the units the user sees. With width 4,
        // Halfwidth offers 2, and Enter at both prompts gives 2 and 2, stored as 4 and 4.
        if (rc == RTNONE) w0 = half ? width / 2 : width;
        std::string p1 = std::string(half ? "\nSpecify ending half-width <" : "\nSpecify ending width <") +
                         cmd::distText(w0) + ">: ";
        rc = cmd::distance(p1.c_str(), &last, w1, RSG_NONEG);
        if (rc == RTCAN) return CommandResult::Cancelled;
        if (rc == RTNONE) w1 = w0;
        if (half) {
          w0 *= 2;
          w1 *= 2;
        }
        v.back().startWidth = w0;
        v.back().endWidth = w1;
        // The taper belongs to the next segment only; the ones after it keep the ending width at
        // both ends.
        width = w1;
        continue;
      }
      if (kw == "Length" && !arcMode) {
        double len = 0;
        rc = cmd::distance("\nSpecify length of line: ", &last, len, RSG_NONEG);
        if (rc == RTCAN) return CommandResult::Cancelled;
        if (rc != RTNORM) continue;
        // Length only works out the point and then falls through to the code that adds an ordinary
        // line segment. A length of zero adds nothing there.
        p = last + dir * len;
      } else if (kw == "Close" || kw == "CLose") {
        // The keyword is accepted even when the prompt does not offer it, so closing with no
        // segment drawn is ignored here.
        if (!canClose) continue;
        if (arcMode) {
          AcGeVector3d chord = v.front().pt - last;
          // The closing arc is tangent as well. Its sweep is twice the angle to the chord, so the
          // quarter needed for the bulge is half that angle. If the last point is already the
          // first, the bulge is left as it is.
          if (!chord.isZeroLength()) v.back().bulge = std::tan(signedAngle(dir, chord) / 2);
        }
        // Closing sets the polyline's closed flag rather than adding a vertex on top of the first.
        drawn.show(v, true);
        return CommandResult::Ended;
      } else if (kw == "Second" && arcMode) {
        AcGePoint3d m, e, c;
        if ((rc = cmd::point("\nSpecify second point on arc: ", &last, m)) == RTCAN) return CommandResult::Cancelled;
        if (rc != RTNORM) continue;
        if ((rc = cmd::point("\nSpecify end point of arc: ", &m, e)) == RTCAN) return CommandResult::Cancelled;
        if (rc != RTNORM) continue;
        if (!circumcentre(last, m, e, c)) {
          printText("\nThe three points lie on a line: no arc passes through them.");
          continue;
        }
        double a0 = std::atan2(last.y - c.y, last.x - c.x), a1 = std::atan2(e.y - c.y, e.x - c.x);
        double turn = (m - last).x * (e - last).y - (m - last).y * (e - last).x;
        // The sign of `turn` picks the way round that passes through the second point. From (1,0)
        // through (0,-1) to (-1,0) it is negative, and the sweep is -180 degrees.
        addArc({e, turn > 0 ? normalizeAngle(a1 - a0) : -normalizeAngle(a0 - a1)});
        continue;
      } else if (arcMode && (kw == "Angle" || kw == "CEnter" || kw == "Direction" || kw == "Radius")) {
        ArcSegment seg;
        rc = kw == "Angle"     ? arcByAngle(last, dir, seg)
             : kw == "CEnter"  ? arcByCentre(last, seg)
             : kw == "Direction" ? arcByDirection(last, seg)
                               : arcByRadius(last, dir, seg);
        if (rc == RTCAN) return CommandResult::Cancelled;
        // A result that is neither a cancel nor a segment leaves the polyline unchanged, and the
        // arc prompt comes up again.
        if (rc == RTNORM) addArc(seg);
        continue;
      } else {
        printText("\nThat option is not available here.");
        continue;
      }
    }
    if (arcMode) {
      ArcSegment seg;
      if (tangentArc(last, dir, p, seg)) addArc(seg);
      continue;
    }
    AcGeVector3d chord = flat(p - last);
    if (chord.isZeroLength()) continue;
    // The old direction is saved before it is replaced, as in addArc, so that Undo can put it
    // back.
    dirs.push_back(dir);
    dir = chord.normal();
    v.push_back({p, 0, width, width});
  }
}

// --- TEXT ---

std::string styleName(AcDbObjectId id) {
  AcDbTextStyleTableRecord* st = nullptr;
  // When the style cannot be opened the prompts still need a name to show, so "Standard" stands
  // in.
  if (acdbOpenObject(st, id, AcDb::kForRead) != Acad::eOk) return "Standard";
  std::string n = st->name();
  st->close();
  return n;
}

// A result of 0 means the style fixes no height, or could not be opened; textCommand then asks for
// one.
double styleHeight(AcDbObjectId id) {
  AcDbTextStyleTableRecord* st = nullptr;
  if (acdbOpenObject(st, id, AcDb::kForRead) != Acad::eOk) return 0;
  double h = st->textSize();
  st->close();
  return h;
}

// The outer loop repeats the start prompt after Style or Justify, with the chosen justification
// kept in `horz` and `vert`. Once a point is given, the inner loop draws one text entity per line
// until an empty line.
CommandResult textCommand() {
  AcDbDatabase* db = currentDatabase();
  if (!db) return CommandResult::Failed;
  AcDb::TextHorzMode horz = AcDb::kTextLeft;
  AcDb::TextVertMode vert = AcDb::kTextBase;
  bool aligned = false;
  for (;;) {
    // Read on each pass so that the status line shows the state after a style change.
    double size = getSysVarReal("TEXTSIZE", 0.2);
    printStatus("\nCurrent text style:  \"" + styleName(db->textstyle()) + "\"  Text height:  " + cmd::distText(size));
    AcGePoint3d at;
    std::string kw;
    const char* prompt = aligned ? "\nSpecify point of text: " : "\nSpecify start point of text or [Justify/Style]: ";
    // After a justification has been chosen the options are withdrawn, and this prompt takes just
    // a point.
    int rc = cmd::point(prompt, nullptr, at, 0, aligned ? nullptr : "Justify Style", &kw);
    if (rc == RTCAN || rc == RTNONE) return cmd::resultOf(rc);
    if (rc == RTKWORD && kw == "Style") {
      std::string name;
      std::string p = "\nEnter style name or [?] <" + styleName(db->textstyle()) + ">: ";
      for (;;) {  // "?" lists the styles and asks again
        rc = cmd::text(p.c_str(), false, name);
        if (rc == RTCAN) return CommandResult::Cancelled;
        AcDbTextStyleTable* styles = nullptr;
        if (trim(name) != "?" || db->getTextStyleTable(styles, AcDb::kForRead) != Acad::eOk) break;
        cmd::listNames(styles, "Text styles:");
        styles->close();
      }
      // An empty answer keeps the current style. An unknown name is reported, and the start prompt
      // then returns with the style unchanged.
      if (!name.empty() && setSysVar("TEXTSTYLE", HeaderValue::text(name)) != RTNORM)
        printText("\nCannot find text style \"" + name + "\".");
      continue;
    }
    if (rc == RTKWORD) {
      std::string j;
      rc = cmd::keyword("\nEnter an option [Left/Center/Middle/Right/TL/TC/TR/ML/MC/MR/BL/BC/BR]: ",
                        "Left Center Middle Right TL TC TR ML MC MR BL BC BR", j);
      if (rc != RTNORM) return cmd::resultOf(rc);
      static const struct {
        const char* key;
        AcDb::TextHorzMode h;
        AcDb::TextVertMode v;
      } modes[] = {{"Left", AcDb::kTextLeft, AcDb::kTextBase},     {"Center", AcDb::kTextCenter, AcDb::kTextBase}, {"Middle", AcDb::kTextMid, AcDb::kTextBase},
                   {"Right", AcDb::kTextRight, AcDb::kTextBase},   {"TL", AcDb::kTextLeft, AcDb::kTextTop},
                   {"TC", AcDb::kTextCenter, AcDb::kTextTop},      {"TR", AcDb::kTextRight, AcDb::kTextTop},
                   {"ML", AcDb::kTextLeft, AcDb::kTextVertMid},    {"MC", AcDb::kTextCenter, AcDb::kTextVertMid},
                   {"MR", AcDb::kTextRight, AcDb::kTextVertMid},   {"BL", AcDb::kTextLeft, AcDb::kTextBottom},
                   {"BC", AcDb::kTextCenter, AcDb::kTextBottom},   {"BR", AcDb::kTextRight, AcDb::kTextBottom}};
      for (const auto& m : modes)  // every keyword offered is one of them
        if (j == m.key) {
          horz = m.h;
          vert = m.v;
        }
      aligned = true;
      continue;
    }
    double height = styleHeight(db->textstyle());
    // A style with a fixed height skips the question and leaves TEXTSIZE as it was.
    if (height <= 0) {
      std::string p = "\nSpecify height <" + cmd::distText(size) + ">: ";
      rc = cmd::distance(p.c_str(), &at, height, RSG_NOZERO | RSG_NONEG);
      if (rc == RTCAN) return CommandResult::Cancelled;
      if (rc == RTNONE) height = size;
      setSysVar("TEXTSIZE", HeaderValue::realValue(height));
    }
    double rotation = 0;
    std::string p = "\nSpecify rotation angle of text <" + cmd::angleText(0) + ">: ";
    rc = cmd::angle(p.c_str(), &at, rotation);
    if (rc == RTCAN) return CommandResult::Cancelled;
    if (rc == RTNONE) rotation = 0;
    AcGeVector3d n = ucsNormal();
    // Step from one line to the next: at right angles to the baseline, five thirds of the text
    // height. Height 3 at rotation 0 moves 5 units down; at 90 degrees the lines advance to the
    // right.
    AcGeVector3d down = ucsToWcsVector(AcGeVector3d(std::sin(rotation), -std::cos(rotation), 0)) * (height * 5.0 / 3.0);
    AcGePoint3d pos = ucsToWcs(at);
    AcGeVector3d along = ucsToWcsVector(AcGeVector3d(std::cos(rotation), std::sin(rotation), 0));
    // The rotation was given relative to the UCS X axis, but the entity stores it from the OCS X
    // axis, so the baseline direction is converted and measured there.
    double ocsRotation = ocsAngle(AcGePoint3d::kOrigin, AcGePoint3d::kOrigin + along, n);
    for (;;) {
      std::string line;
      rc = cmd::text("\nEnter text: ", true, line);
      if (rc == RTCAN) return CommandResult::Cancelled;
      // An empty line is the normal way out; the lines entered before it are already in the
      // drawing.
      if (line.empty()) return CommandResult::Ended;
      auto* t = new AcDbText(pos, line.c_str(), db->textstyle(), height, ocsRotation);
      t->setNormal(n);
      // Left-baseline text is placed by its position; other justifications are placed by the
      // alignment point, which therefore has to be set as well.
      if (horz != AcDb::kTextLeft || vert != AcDb::kTextBase) {
        t->setHorizontalMode(horz);
        t->setVerticalMode(vert);
        t->setAlignmentPoint(pos);
      }
      cmd::append(t);
      acedKeepRound();  // each line is a round: an Escape at the next keeps it
      // The step is taken from the insertion point, so all lines share the same justification edge
      // whatever their length.
      pos += down;
    }
  }
}

}  // namespace

// TEXT and DTEXT run the same function, so a change to textCommand affects both names.
void registerDrawCommands() {
  addHostCommand("LINE", lineCommand);
  addHostCommand("CIRCLE", circleCommand);
  addHostCommand("ARC", arcCommand);
  addHostCommand("PLINE", plineCommand);
  addHostCommand("TEXT", textCommand);
  addHostCommand("DTEXT", textCommand);
}

}  // namespace cad
