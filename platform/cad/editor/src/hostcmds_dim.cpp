// The host's dimension commands DIMLINEAR, DIMALIGNED, DIMRADIUS, DIMDIAMETER, DIMANGULAR,
// DIMORDINATE, DIM1 (ROTated, OBLique, HOMetext), DIMTEDIT, DIMOVERRIDE and LEADER. A dimension
// or leader a command makes takes the current dimension style and records as overrides every
// dimension variable whose current value differs from that style. Points are UCS answers; the
// entity is made only when its last answer came, so Escape leaves nothing behind.
#include <cmath>
#include <cstdlib>
#include <functional>

#include "cad/convert.h"
#include "cad/curves.h"
#include "cad/database.h"
#include "cad/dimensions.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/sysvars.h"
#include "cad/tables.h"
#include "cad/terminal.h"
#include "cad/text.h"
#include "getinput_internal.h"
#include "hostcmds.h"
#include "internal.h"
#include "osnap.h"
#include "selection_internal.h"

namespace cad {

namespace {

constexpr double kSame = 1e-9;  // points closer than this coincide

AcGeVector3d dimUcsNormal() { return ucsToWcsVector(AcGeVector3d(0, 0, 1)).normal(); }

// The OCS angle (about the UCS normal) of the UCS direction at angle `a`.
double ocsAngleOfUcs(double a) {
  AcGeVector3d o = wcsToOcs(ucsToWcsVector(AcGeVector3d(std::cos(a), std::sin(a), 0)), dimUcsNormal());
  return normalizeAngle(std::atan2(o.y, o.x));
}

// --- picking one object ---

struct Picked {
  AcDbObjectId id;
  AcGePoint3d ucs;  // the pick point (UCS)
  bool hasPoint = false;
};

// One object: a point (the nearest shown entity in the pick box), an entity name with its point
// (from code), or a handle "#2F@x,y". Object snap overrides before the point are taken and
// ignored. RTNORM, RTNONE (Enter, when allowed) or RTCAN; a pick that finds nothing says so and
// the prompt is asked again.
int pickObject(const std::string& prompt, Picked& out, bool enterAllowed) {
  std::string shown = prompt;
  for (;;) {
    Answer a = askAnswer(shown, ReadMode::Word, true);
    shown = prompt;
    if (a.kind == Answer::End || a.kind == Answer::Cancel) {
      noteCancel();
      return RTCAN;
    }
    if (a.kind == Answer::Text && a.text.empty()) {
      if (enterAllowed) return RTNONE;
      continue;
    }
    out = Picked();
    int snapBits = 0;
    if (a.kind == Answer::Text && parseSnapOverride(a.text, snapBits)) {
      shown.clear();
      continue;
    }
    if (a.kind == Answer::Entity) {
      if (acdbGetObjectId(out.id, a.name) == Acad::eOk && !out.id.isNull() && !out.id.isErased()) {
        out.ucs = a.point;
        out.hasPoint = a.hasPoint;
        return RTNORM;
      }
    } else if (a.kind == Answer::Text && parseHandlePick(a.text, out.id, out.ucs, out.hasPoint)) {
      return RTNORM;
    } else {
      AcGePoint3d p;
      if (a.kind == Answer::Point || (a.kind == Answer::Text && parsePointText(a.text, p))) {
        if (a.kind == Answer::Point) p = a.point;
        Hit hit;
        if (pickNearest(ucsToWcs(p), hit)) {
          out.id = hit.top;
          out.ucs = p;
          out.hasPoint = true;
          return RTNORM;
        }
        if (loopCancelled()) {
          noteCancel();
          return RTCAN;
        }
        printText("\nNo object found at that point.");
        continue;
      }
    }
    printText("\n*Invalid selection*\nExpects a single object.");
  }
}

// A pick of an object that `fits` accepts; any other is refused with `refusal` and the prompt is
// asked again.
int pickFitting(const std::string& prompt, const std::function<bool(const AcDbEntity*)>& fits, const char* refusal,
                Picked& out, bool enterAllowed = false) {
  for (;;) {
    int rc = pickObject(prompt, out, enterAllowed);
    if (rc != RTNORM) return rc;
    AcDbEntity* e = nullptr;
    bool ok = false;
    if (acdbOpenObject(e, out.id, AcDb::kForRead) == Acad::eOk) {
      ok = fits(e);
      e->close();
    }
    if (ok) return RTNORM;
    printText(refusal);
  }
}

AcDbObjectId textStyleNamed(const std::string& name) {
  AcDbObjectId id;
  AcDbTextStyleTable* t = nullptr;
  AcDbDatabase* db = currentDatabase();
  if (name.empty() || !db || db->getSymbolTable(t, AcDb::kForRead) != Acad::eOk) return id;
  t->getAt(name.c_str(), id);
  t->close();
  return id;
}

bool isCircular(const AcDbEntity* e) { return AcDbCircle::cast(e) || AcDbArc::cast(e); }
bool isDimension(const AcDbEntity* e) { return AcDbDimension::cast(e) != nullptr; }

// Centre, radius and normal of a circle or arc; its end points for an arc.
struct Round {
  AcGePoint3d centre, start, end;
  double radius = 0;
  AcGeVector3d normal;
  bool arc = false;
};

Round roundOf(AcDbObjectId id) {
  Round r;
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return r;
  if (auto* c = AcDbCircle::cast(e)) {
    r.centre = c->center();
    r.radius = c->radius();
    r.normal = c->normal();
  } else if (auto* a = AcDbArc::cast(e)) {
    r.centre = a->center();
    r.radius = a->radius();
    r.normal = a->normal();
    r.arc = true;
    a->getStartPoint(r.start);
    a->getEndPoint(r.end);
  }
  e->close();
  return r;
}

bool lineOf(AcDbObjectId id, AcGePoint3d& s, AcGePoint3d& e) {
  AcDbLine* l = nullptr;
  if (acdbOpenObject(l, id, AcDb::kForRead) != Acad::eOk) return false;
  s = l->startPoint();
  e = l->endPoint();
  l->close();
  return true;
}

// --- the dimension line location and the text options ---

struct TextChoice {
  bool hasText = false;
  std::string text;
  bool hasAngle = false;
  double angle = 0;  // UCS
};

// The location prompt with its Mtext/Text/Angle options (taken here, then asked again) and the
// command's own keywords (answered as RTKWORD in `kw`). `measured` shows the value the text
// would have.
int location(const char* prompt, const char* keywords, const std::function<std::string()>& measured, TextChoice& tc,
             AcGePoint3d& at, std::string& kw) {
  std::string all = std::string("Mtext Text Angle") + (keywords && *keywords ? std::string(" ") + keywords : "");
  for (;;) {
    kw.clear();
    int rc = cmd::point(prompt, nullptr, at, RSG_NONULL, all.c_str(), &kw);
    if (rc != RTKWORD) return rc;
    if (kw == "Mtext" || kw == "Text") {
      std::string t;
      std::string p = "\nEnter dimension text <" + measured() + ">: ";
      rc = cmd::text(p.c_str(), true, t);
      if (rc != RTNORM) return rc;
      tc.hasText = !t.empty();
      tc.text = t;
      continue;
    }
    if (kw == "Angle") {
      double a = 0;
      rc = cmd::angle("\nSpecify angle of dimension text: ", nullptr, a);
      if (rc == RTCAN) return rc;
      if (rc == RTNORM) {
        tc.hasAngle = true;
        tc.angle = a;
      }
      continue;
    }
    return RTKWORD;
  }
}

// Gives a new dimension (its points and plane set) the current style, the text choices and the
// recorded overrides, appends it (its block is built) and prints its text.
CommandResult finish(AcDbDimension* d, const TextChoice& tc) {
  AcDbDatabase* db = currentDatabase();
  if (!db) {
    delete d;
    return CommandResult::Failed;
  }
  d->setDimensionStyle(db->dimstyle());
  acdbRegApp("ACAD");  // the overrides' application, also in drawings of other programs that lack it
  if (tc.hasText) d->setDimensionText(tc.text.c_str());
  if (tc.hasAngle) d->setTextRotation(ocsAngleOfUcs(tc.angle));
  recordDimVarOverrides(d, db);
  AcDbObjectId id = cmd::append(d);
  AcDbDimension* made = nullptr;
  if (id.isNull() || acdbOpenObject(made, id, AcDb::kForRead) != Acad::eOk) return CommandResult::Failed;
  double value = made->computeMeasurement();
  std::string shown = formatMeasurement(made, value, made->isAngular());
  made->close();
  printStatus("\nDimension text = " + shown);
  return CommandResult::Ended;
}

// A measurement formatted as a new dimension would show it (the drawing's current variables).
std::string measuredText(double value, bool angular) {
  AcDbRotatedDimension probe;
  if (AcDbDatabase* db = currentDatabase()) {
    probe.setDimensionStyle(db->dimstyle());
    recordDimVarOverrides(&probe, db);
  }
  return formatMeasurement(&probe, value, angular);
}

// Text at the location point when DIMUPT is on (the user places the text).
void userText(AcDbDimension* d, const AcGePoint3d& atWcs, bool always = false) {
  if (always || getSysVarInt("DIMUPT", 0) != 0) d->setTextPosition(atWcs);
}

// --- DIMLINEAR, DIMALIGNED, DIM1 ROTated ---

// The two extension line origins (UCS), or Enter and a line or arc whose ends they are.
int origins(AcGePoint3d& a, AcGePoint3d& b) {
  int rc = cmd::point("\nSpecify first extension line origin or <select object>: ", nullptr, a);
  if (rc == RTNONE) {
    Picked pk;
    auto fits = [](const AcDbEntity* e) { return AcDbLine::cast(e) || AcDbArc::cast(e); };
    rc = pickFitting("\nSelect object to dimension: ", fits, "\nObject selected is not a line or arc.", pk);
    if (rc != RTNORM) return rc;
    AcGePoint3d s, e;
    if (!lineOf(pk.id, s, e)) {
      Round r = roundOf(pk.id);
      s = r.start;
      e = r.end;
    }
    a = wcsToUcs(s);
    b = wcsToUcs(e);
    return RTNORM;
  }
  if (rc != RTNORM) return rc;
  for (;;) {
    rc = cmd::point("\nSpecify second extension line origin: ", &a, b, RSG_NONULL);
    if (rc != RTNORM) return rc;
    if (a.distanceTo(b) > kSame) return RTNORM;
    printText("\nThe extension line origins coincide.");
  }
}

// The projection of A-B on the UCS direction at angle `ucsAngle`.
double projected(const AcGePoint3d& a, const AcGePoint3d& b, double ucsAngle) {
  return std::fabs((b.x - a.x) * std::cos(ucsAngle) + (b.y - a.y) * std::sin(ucsAngle));
}

CommandResult linearCommand(bool aligned) {
  AcGePoint3d a, b, at;
  int rc = origins(a, b);
  if (rc != RTNORM) return cmd::resultOf(rc);
  enum { kAuto, kFixed } mode = kAuto;
  double ucsAngle = 0;
  TextChoice tc;
  std::string kw;
  for (;;) {
    auto measured = [&] {
      return measuredText(aligned ? a.distanceTo(b) : projected(a, b, ucsAngle), false);
    };
    rc = aligned ? location("\nSpecify dimension line location or\n[Mtext/Text/Angle]: ", nullptr, measured, tc, at, kw)
                 : location("\nSpecify dimension line location or\n[Mtext/Text/Angle/Horizontal/Vertical/Rotated]: ",
                            "Horizontal Vertical Rotated", measured, tc, at, kw);
    if (rc == RTNORM) break;
    if (rc != RTKWORD) return cmd::resultOf(rc);
    if (kw == "Horizontal" || kw == "Vertical") {
      mode = kFixed;
      ucsAngle = kw == "Horizontal" ? 0 : kPi / 2;
    } else if (kw == "Rotated") {
      double r = 0;
      rc = cmd::angle("\nSpecify angle of dimension line <0>: ", nullptr, r);
      if (rc == RTCAN) return CommandResult::Cancelled;
      mode = kFixed;
      ucsAngle = rc == RTNORM ? r : 0;
    }
  }
  if (!aligned && mode == kAuto) {
    // vertical when the location lies beside the origins, within their height
    bool besideX = at.x < std::min(a.x, b.x) || at.x > std::max(a.x, b.x);
    bool withinY = at.y >= std::min(a.y, b.y) && at.y <= std::max(a.y, b.y);
    ucsAngle = besideX && withinY ? kPi / 2 : 0;
  }
  AcGePoint3d aw = ucsToWcs(a), bw = ucsToWcs(b), lw = ucsToWcs(at);
  AcDbDimension* d = aligned ? static_cast<AcDbDimension*>(new AcDbAlignedDimension(aw, bw, lw))
                             : new AcDbRotatedDimension(ocsAngleOfUcs(ucsAngle), aw, bw, lw);
  d->setNormal(dimUcsNormal());
  userText(d, lw);
  return finish(d, tc);
}

CommandResult dimLinearCommand() { return linearCommand(false); }
CommandResult dimAlignedCommand() { return linearCommand(true); }

// DIM1 ROTated: the line's angle, the origins, the location, then the text (Enter accepts).
CommandResult dimRotated() {
  double ucsAngle = 0;
  int rc = cmd::angle("\nEnter dimension line angle <0>: ", nullptr, ucsAngle);
  if (rc == RTCAN) return CommandResult::Cancelled;
  if (rc != RTNORM) ucsAngle = 0;
  AcGePoint3d a, b, at;
  if ((rc = origins(a, b)) != RTNORM) return cmd::resultOf(rc);
  if ((rc = cmd::point("\nSpecify dimension line location: ", nullptr, at, RSG_NONULL)) != RTNORM)
    return cmd::resultOf(rc);
  TextChoice tc;
  std::string p = "\nEnter dimension text <" + measuredText(projected(a, b, ucsAngle), false) + ">: ";
  if ((rc = cmd::text(p.c_str(), true, tc.text)) != RTNORM) return cmd::resultOf(rc);
  tc.hasText = !tc.text.empty();
  AcGePoint3d lw = ucsToWcs(at);
  auto* d = new AcDbRotatedDimension(ocsAngleOfUcs(ucsAngle), ucsToWcs(a), ucsToWcs(b), lw);
  d->setNormal(dimUcsNormal());
  userText(d, lw);
  return finish(d, tc);
}

void modify(const std::vector<AcDbObjectId>& ids, const std::function<bool(AcDbEntity*)>& fn) {
  for (AcDbObjectId id : ids) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) continue;
    fn(e);
    e->close();  // a changed dimension builds its block again
  }
}

// DIM1 OBLique: dimensions, Enter, the angle of their extension lines (Enter: none).
CommandResult dimOblique() {
  std::vector<AcDbObjectId> ids;
  int rc = cmd::selectToChange(ids);
  if (rc != RTNORM) return cmd::resultOf(rc);
  double a = 0;
  rc = cmd::angle("\nEnter obliquing angle (press ENTER for none): ", nullptr, a);
  if (rc == RTCAN) return CommandResult::Cancelled;
  double ocs = rc == RTNORM ? ocsAngleOfUcs(a) : 0;
  modify(ids, [&](AcDbEntity* e) {
    auto* al = AcDbAlignedDimension::cast(e);
    if (al) al->setOblique(ocs);
    return al != nullptr;
  });
  return CommandResult::Ended;
}

// DIM1 HOMetext: the texts of the selected dimensions go back to their default places.
CommandResult dimHomeText() {
  std::vector<AcDbObjectId> ids;
  int rc = cmd::selectToChange(ids);
  if (rc != RTNORM) return cmd::resultOf(rc);
  modify(ids, [](AcDbEntity* e) {
    auto* d = AcDbDimension::cast(e);
    if (d) d->useDefaultTextPosition();
    return d != nullptr;
  });
  return CommandResult::Ended;
}

// DIM1: one dimensioning subcommand, then back to the command prompt.
CommandResult dim1Command() {
  std::string kw;
  int rc = cmd::keyword("\nDim: ", "ROTated OBLique HOMetext", kw, RSG_NONULL);
  if (rc != RTNORM) return cmd::resultOf(rc);
  if (kw == "ROTated") return dimRotated();
  if (kw == "OBLique") return dimOblique();
  return dimHomeText();
}

// --- DIMRADIUS, DIMDIAMETER ---

CommandResult chordCommand(bool diameter) {
  Picked pk;
  int rc = pickFitting("\nSelect arc or circle: ", isCircular, "\nObject selected is not a circle or arc.", pk);
  if (rc != RTNORM) return cmd::resultOf(rc);
  Round r = roundOf(pk.id);
  TextChoice tc;
  AcGePoint3d at;
  std::string kw;
  auto measured = [&] { return measuredText(diameter ? 2 * r.radius : r.radius, false); };
  rc = location("\nSpecify dimension line location or [Mtext/Text/Angle]: ", nullptr, measured, tc, at, kw);
  if (rc != RTNORM) return cmd::resultOf(rc);
  AcGePoint3d lw = ucsToWcs(at);
  AcGeVector3d n = r.normal.isZeroLength() ? dimUcsNormal() : r.normal.normal();
  AcGeVector3d toward = lw - r.centre;
  toward -= n * toward.dotProduct(n);
  AcGeVector3d u = toward.isZeroLength() ? arbitraryXAxis(n) : toward.normal();
  AcGePoint3d chord = r.centre + u * r.radius;
  double leader = lw.distanceTo(chord);
  AcDbDimension* d = diameter ? static_cast<AcDbDimension*>(
                                    new AcDbDiametricDimension(chord, r.centre - u * r.radius, leader))
                              : new AcDbRadialDimension(r.centre, chord, leader);
  d->setNormal(n);
  userText(d, lw, lw.distanceTo(r.centre) > r.radius);
  return finish(d, tc);
}

CommandResult dimRadiusCommand() { return chordCommand(false); }
CommandResult dimDiameterCommand() { return chordCommand(true); }

// --- DIMANGULAR ---

bool collinear(const AcGePoint3d& v, const AcGePoint3d& a, const AcGePoint3d& b) {
  AcGeVector3d p = a - v, q = b - v;
  if (p.length() < kSame || q.length() < kSame) return true;
  return p.normal().crossProduct(q.normal()).length() < 1e-9;
}

// The second end point of a three-point angle, refused while collinear with the others.
int secondEnd(const AcGePoint3d& v, const AcGePoint3d& a, AcGePoint3d& b) {
  for (;;) {
    int rc = cmd::point("\nSpecify second angle endpoint: ", &v, b, RSG_NONULL);
    if (rc != RTNORM) return rc;
    if (!collinear(v, a, b)) return RTNORM;
    printText("\nThe angle points are collinear.");
  }
}

CommandResult threePoint(const AcGePoint3d& v, const AcGePoint3d& a, const AcGePoint3d& b) {
  TextChoice tc;
  AcGePoint3d at;
  std::string kw;
  AcGePoint3d vw = ucsToWcs(v), aw = ucsToWcs(a), bw = ucsToWcs(b);
  auto measured = [&] { return measuredText((aw - vw).angleTo(bw - vw), true); };
  int rc = location("\nSpecify dimension arc line location or [Mtext/Text/Angle]: ", nullptr, measured, tc, at, kw);
  if (rc != RTNORM) return cmd::resultOf(rc);
  AcGePoint3d lw = ucsToWcs(at);
  auto* d = new AcDb3PointAngularDimension(vw, aw, bw, lw);
  d->setNormal(dimUcsNormal());
  userText(d, lw);
  return finish(d, tc);
}

CommandResult dimAngularCommand() {
  Picked pk;
  auto fits = [](const AcDbEntity* e) { return isCircular(e) || AcDbLine::cast(e); };
  int rc = pickFitting("\nSelect arc, circle, line, or <specify vertex>: ", fits,
                       "\nObject selected is not an arc, circle or line.", pk, true);
  if (rc == RTCAN) return CommandResult::Cancelled;
  AcGePoint3d v, a, b;
  if (rc == RTNONE) {  // vertex mode
    if ((rc = cmd::point("\nSpecify angle vertex: ", nullptr, v, RSG_NONULL)) != RTNORM) return cmd::resultOf(rc);
    for (;;) {
      if ((rc = cmd::point("\nSpecify first angle endpoint: ", &v, a, RSG_NONULL)) != RTNORM) return cmd::resultOf(rc);
      if (a.distanceTo(v) > kSame) break;
      printText("\nThe angle points are collinear.");
    }
    if ((rc = secondEnd(v, a, b)) != RTNORM) return cmd::resultOf(rc);
    return threePoint(v, a, b);
  }
  AcGePoint3d s1, e1;
  if (lineOf(pk.id, s1, e1)) {
    Picked second;
    AcGePoint3d s2, e2;
    for (;;) {
      auto isLine = [](const AcDbEntity* e) { return AcDbLine::cast(e) != nullptr; };
      rc = pickFitting("\nSelect second line: ", isLine, "\nObject selected is not a line.", second);
      if (rc != RTNORM) return cmd::resultOf(rc);
      lineOf(second.id, s2, e2);
      if (!(e1 - s1).isParallelTo(e2 - s2)) break;
      printText("\nThe lines are parallel.");
    }
    TextChoice tc;
    AcGePoint3d at;
    std::string kw;
    auto measured = [&] { return measuredText((e1 - s1).angleTo(e2 - s2), true); };
    rc = location("\nSpecify dimension arc line location or [Mtext/Text/Angle]: ", nullptr, measured, tc, at, kw);
    if (rc != RTNORM) return cmd::resultOf(rc);
    AcGePoint3d lw = ucsToWcs(at);
    auto* d = new AcDb2LineAngularDimension(s1, e1, s2, e2, lw);
    d->setNormal(dimUcsNormal());
    userText(d, lw);
    return finish(d, tc);
  }
  Round r = roundOf(pk.id);
  v = wcsToUcs(r.centre);
  if (r.arc) return threePoint(v, wcsToUcs(r.start), wcsToUcs(r.end));
  // a circle: the pick point is the first end, on the circle
  AcGePoint3d pw = pk.hasPoint ? ucsToWcs(pk.ucs) : r.centre + arbitraryXAxis(r.normal) * r.radius;
  AcGeVector3d to = pw - r.centre;
  a = wcsToUcs(to.isZeroLength() ? pw : r.centre + to.normal() * r.radius);
  if ((rc = secondEnd(v, a, b)) != RTNORM) return cmd::resultOf(rc);
  return threePoint(v, a, b);
}

// --- DIMORDINATE ---

CommandResult dimOrdinateCommand() {
  AcGePoint3d p, at;
  int rc = cmd::point("\nSpecify feature location: ", nullptr, p, RSG_NONULL);
  if (rc != RTNORM) return cmd::resultOf(rc);
  enum { kAuto, kX, kY } mode = kAuto;
  TextChoice tc;
  std::string kw;
  for (;;) {
    auto measured = [&] { return measuredText(std::fabs(mode == kY ? p.y : p.x), false); };
    rc = location("\nSpecify leader endpoint location or [Xdatum/Ydatum/Mtext/Text/Angle]: ", "Xdatum Ydatum",
                  measured, tc, at, kw);
    if (rc == RTNORM) break;
    if (rc != RTKWORD) return cmd::resultOf(rc);
    mode = kw == "Xdatum" ? kX : kY;
  }
  // without a datum: a leader that runs more across than up measures the Y datum
  bool useX = mode == kX || (mode == kAuto && std::fabs(at.x - p.x) <= std::fabs(at.y - p.y));
  AcGePoint3d lw = ucsToWcs(at);
  auto* d = new AcDbOrdinateDimension(useX, ucsToWcs(p), lw);
  d->setNormal(dimUcsNormal());
  d->setDefPointRaw(ucsToWcs(AcGePoint3d::kOrigin));  // measured from the UCS origin
  d->setHorizontalRotation(ocsAngleOfUcs(0));
  userText(d, lw);
  return finish(d, tc);
}

// --- DIMTEDIT, DIMOVERRIDE ---

CommandResult dimTeditCommand() {
  Picked pk;
  int rc = RTNORM;
  do rc = pickFitting("\nSelect dimension: ", isDimension, "\nObject selected is not a dimension.", pk);
  while (rc == RTNORM && cmd::refuseLocked(pk.id));
  if (rc != RTNORM) return cmd::resultOf(rc);
  AcGePoint3d at;
  std::string kw;
  rc = cmd::point("\nSpecify new location for dimension text or [Left/Right/Center/Home/Angle]: ", nullptr, at,
                  RSG_NONULL, "Left Right Center Home Angle", &kw);
  if (rc != RTNORM && rc != RTKWORD) return cmd::resultOf(rc);
  double angle = 0;
  if (kw == "Angle") {
    rc = cmd::angle("\nSpecify angle for dimension text: ", nullptr, angle, RSG_NONULL);
    if (rc != RTNORM) return cmd::resultOf(rc);
  }
  modify({pk.id}, [&](AcDbEntity* e) {
    auto* d = AcDbDimension::cast(e);
    if (kw.empty()) {
      d->setTextPosition(ucsToWcs(at));
    } else if (kw == "Home") {
      d->useDefaultTextPosition();
    } else if (kw == "Angle") {
      d->setTextRotation(ocsAngleOfUcs(angle));
    } else {
      d->setDimjust(static_cast<int16_t>(kw == "Left" ? 1 : kw == "Right" ? 2 : 0));
      d->useDefaultTextPosition();
    }
    return true;
  });
  return CommandResult::Ended;
}

// A typed value of a dimension variable; false (with the host's message) when it is not one.
bool parseDimValue(const DimVarInfo* info, const std::string& text, DimValue& v) {
  AcDbDatabase* db = currentDatabase();
  switch (info->type) {
    case DimType::I16:
    case DimType::DBL: {
      char* end = nullptr;
      v.number = std::strtod(text.c_str(), &end);
      if (end == text.c_str() || *end || !dimVarValueValid(info, v.number)) {
        printText("\nValue out of range or not a number.");
        return false;
      }
      return true;
    }
    case DimType::STR: v.text = text == "." ? "" : text; return true;
    case DimType::BLK:
      if (arrowBlockFor(db, text, v.id)) return true;
      printText("\nBlock " + text + " not found.");
      return false;
    case DimType::STY:
      v.id = textStyleNamed(text);
      if (!v.id.isNull()) return true;
      printText("\nText style " + text + " not found.");
      return false;
  }
  return false;
}

// DIMOVERRIDE: variables and values until Enter (or "Clear overrides"), then the dimensions and
// leaders they go to.
CommandResult dimOverrideCommand() {
  std::vector<std::pair<int, DimValue>> values;
  bool clear = false;
  for (;;) {
    std::string name;
    const char* prompt = values.empty() ? "\nEnter dimension variable name to override or [Clear overrides]: "
                                        : "\nEnter dimension variable name to override: ";
    int rc = cmd::text(prompt, false, name);
    if (rc != RTNORM) return cmd::resultOf(rc);
    if (name.empty()) break;
    std::string key = upper(name[0] == '_' ? name.substr(1) : name);
    if (values.empty() && !key.empty() && std::string("CLEAR").compare(0, key.size(), key) == 0) {
      clear = true;
      break;
    }
    const DimVarInfo* info = dimVarByName(key.c_str());
    if (!info) {
      printText("\nUnknown dimension variable \"" + name + "\".");
      continue;
    }
    for (;;) {
      std::string text;
      rc = cmd::text("\nEnter new value for dimension variable: ", false, text);
      if (rc != RTNORM) return cmd::resultOf(rc);
      DimValue v;
      if (!parseDimValue(info, text, v)) continue;
      values.push_back({info->code, v});
      break;
    }
  }
  if (!clear && values.empty()) return CommandResult::Ended;
  std::vector<AcDbObjectId> ids;
  int rc = cmd::selectToChange(ids);
  if (rc != RTNORM) return cmd::resultOf(rc);
  modify(ids, [&](AcDbEntity* e) {
    if (!AcDbDimension::cast(e) && !AcDbLeader::cast(e)) return false;
    if (clear) clearDimVarOverrides(e);
    for (const auto& [code, v] : values) setDimVarOverride(e, code, v);
    return true;
  });
  return CommandResult::Ended;
}

// --- LEADER ---

CommandResult leaderCommand() {
  std::vector<AcGePoint3d> pts;  // UCS
  AcGePoint3d p;
  int rc = cmd::point("\nSpecify leader start point: ", nullptr, p, RSG_NONULL);
  if (rc != RTNORM) return cmd::resultOf(rc);
  pts.push_back(p);
  bool arrow = true;
  for (;;) {
    std::string kw;
    if (pts.size() < 2) {
      rc = cmd::point("\nSpecify next point: ", &pts.back(), p, RSG_NONULL);
    } else {
      rc = cmd::point("\nSpecify next point or [Annotation/Format/Undo] <Annotation>: ", &pts.back(), p, 0,
                      "Annotation Format Undo", &kw);
    }
    if (rc == RTCAN) return CommandResult::Cancelled;
    if (rc == RTNONE || kw == "Annotation") break;
    if (kw == "Undo") {
      if (pts.size() > 1) pts.pop_back();
      continue;
    }
    if (kw == "Format") {
      std::string f;
      rc = cmd::keyword("\nEnter leader format option [STraight/Arrow/None] <Exit>: ", "STraight Arrow None", f);
      if (rc == RTCAN) return CommandResult::Cancelled;
      if (f == "Arrow" || f == "None") arrow = f == "Arrow";
      continue;
    }
    if (rc != RTNORM) continue;
    if (p.distanceTo(pts.back()) > kSame) pts.push_back(p);
  }
  std::vector<std::string> lines;
  for (;;) {
    std::string line;
    rc = cmd::text(lines.empty() ? "\nEnter first line of annotation text or <options>: "
                                 : "\nEnter next line of annotation text: ",
                   true, line);
    if (rc != RTNORM) return cmd::resultOf(rc);
    if (line.empty()) break;
    lines.push_back(line);
  }
  AcDbDatabase* db = currentDatabase();
  if (!db) return CommandResult::Failed;
  double scale = getSysVarReal("DIMSCALE", 1.0);
  if (scale <= 0) scale = 1.0;
  AcDbObjectId textId;
  if (!lines.empty()) {
    // beside the last point, on the side the last segment points to
    AcGePoint3d last = pts.back(), before = pts[pts.size() - 2];
    bool right = last.x >= before.x;
    double h = getSysVarReal("DIMTXT", 0.18) * scale, gap = std::fabs(getSysVarReal("DIMGAP", 0.09)) * scale;
    std::string contents;
    for (const std::string& l : lines) contents += (contents.empty() ? "" : "\\P") + l;
    auto* m = new AcDbMText;
    m->setNormal(dimUcsNormal());
    m->setLocation(ucsToWcs(last + AcGeVector3d(right ? gap : -gap, 0, 0)));
    m->setDirection(ucsToWcsVector(AcGeVector3d(1, 0, 0)));
    m->setTextHeight(h);
    m->setAttachment(right ? AcDbMText::kMiddleLeft : AcDbMText::kMiddleRight);
    m->setContents(contents.c_str());
    AcDbObjectId style = textStyleNamed(getSysVarText("DIMTXSTY"));
    if (!style.isNull()) m->setTextStyle(style);
    textId = cmd::append(m);
  }
  auto* l = new AcDbLeader;
  for (const AcGePoint3d& q : pts) l->appendVertex(ucsToWcs(q));
  l->setDimensionStyle(db->dimstyle());
  acdbRegApp("ACAD");
  if (!arrow) l->disableArrowHead();
  recordDimVarOverrides(l, db);
  l->setDimscale(scale);
  if (!textId.isNull()) l->attachAnnotation(textId);
  cmd::append(l);
  return CommandResult::Ended;
}

}  // namespace

void registerDimCommands() {
  addHostCommand("DIMLINEAR", dimLinearCommand);
  addHostCommand("DIMALIGNED", dimAlignedCommand);
  addHostCommand("DIMRADIUS", dimRadiusCommand);
  addHostCommand("DIMDIAMETER", dimDiameterCommand);
  addHostCommand("DIMANGULAR", dimAngularCommand);
  addHostCommand("DIMORDINATE", dimOrdinateCommand);
  addHostCommand("DIM1", dim1Command);
  addHostCommand("DIMTEDIT", dimTeditCommand);
  addHostCommand("DIMOVERRIDE", dimOverrideCommand);
  addHostCommand("LEADER", leaderCommand);
}

}  // namespace cad
