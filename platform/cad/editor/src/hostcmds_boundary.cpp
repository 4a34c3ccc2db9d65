// The host's -BOUNDARY and -BHATCH: closed loops around internal points, found by the loop engine
// in what is shown (or a chosen boundary set), made into regions or closed polylines, or hatched
// with a user-defined pattern or a pattern of the host's pattern file "cadhost.pat".
#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

#include "boundary/loops.h"
#include "boundaryset.h"
#include "cad/curves.h"
#include "cad/hatch.h"
#include "cad/input.h"
#include "cad/menus.h"
#include "cad/polylines.h"
#include "cad/selection.h"
#include "cad/surfaces.h"
#include "cad/sysvars.h"
#include "cad/terminal.h"
#include "hostcmds.h"
#include "internal.h"
#include "selection_internal.h"
#include "win/files.h"

namespace cad {

namespace {

using boundary::Loop;

// --- Loops found at internal points ---

// The loops of the picks of one command: the engine is built once, at the first point.
class Picks {
 public:
  Picks(bool textBoxes, boundary::Islands islands) : textBoxes_(textBoxes), islands_(islands) {}
  // From here on picks search this fixed list instead of what is shown. The engine was built from
  // the old list, so it is dropped and the next pick builds a new one. Loops picked earlier stay.
  void setCandidates(std::vector<AcDbObjectId> ids) {
    candidates_ = std::move(ids);
    chosen_ = true;
    engine_.reset();
  }
  // Works for later picks without a new engine, because the island mode is handed over with each
  // search.
  void setIslands(boundary::Islands i) { islands_ = i; }
  // Adds the loops around a UCS point; false when there are none or the cancel point stopped
  // the making of the boundary set (loopCancelled).
  bool pick(const AcGePoint3d& ucs) {
    // The search runs in world X and Y; the point's Z is not used.
    AcGePoint3d w = ucsToWcs(ucs);
    std::vector<Loop> found = chosen_ ? findInChosen(w) : findNear(w);
    if (found.empty()) return false;
    // Picking twice inside one area counts as success but adds nothing, so the caller prints no
    // "not found" message and the area is not made into objects twice.
    for (const Loop& old : outers_)
      if (sameLoop(old, found.front())) return true;  // that area is picked already
    // The first loop of a result is the outer one, the rest are its islands. It is copied before
    // the move in the next line, which leaves the vector without its loops.
    outers_.push_back(found.front());
    loops_.push_back(std::move(found));
    return true;
  }
  const std::vector<std::vector<Loop>>& loops() const { return loops_; }

 private:
  // The same loop may be listed from a different starting segment, so the first corner of one is
  // looked for among all corners of the other. Corners are compared exactly, the areas with a
  // tolerance that grows with the area: for an area of 999 it is 1e-6.
  static bool sameLoop(const Loop& a, const Loop& b) {
    if (a.segments.size() != b.segments.size() || std::fabs(a.area - b.area) > 1e-9 * (1 + a.area)) return false;
    for (const auto& s : b.segments)
      if (s.from.x == a.segments.front().from.x && s.from.y == a.segments.front().from.y) return true;
    return false;
  }
  std::vector<Loop> findInChosen(const AcGePoint3d& w) {
    if (!engine_) {
      printText("\nAnalyzing the selected data...");
      BoundarySet set = boundarySetOf(candidates_, textBoxes_);
      // Leaves the engine unset, so the next pick starts the analysis again rather than searching
      // an incomplete set.
      if (loopCancelled()) return {};
      sayIfCut(set);
      engine_ = std::make_unique<boundary::Arrangement>(set.pieces);
    }
    return engine_->find({w.x, w.y}, islands_);
  }
  static void sayIfCut(const BoundarySet& set) {
    if (set.cut)
      printText("\nA block reference draws more than " + std::to_string(budget::kBlockLeaves) +
                " objects: only the first of them were looked at.");
  }

  // In what is shown: the loops found among the entities whose boxes meet a square around the
  // point, the square growing until the loop lies inside it (entities outside the square cannot
  // cut into it) or the square holds every box. The work follows the loop's size, not the view's.
  std::vector<Loop> findNear(const AcGePoint3d& w) {
    // Boxes are read once per command and kept for later picks; a cancelled reading leaves the
    // flag unset and is repeated.
    if (!shownRead_) readShown();
    if (loopCancelled()) return {};
    // Pieces meet and curves are chorded as in everything shown.
    const double extent = all_.isEmpty() ? 0.0 : std::max(all_.maxPoint().x - all_.minPoint().x,
                                                          all_.maxPoint().y - all_.minPoint().y);
    // Half the side of the first square. With an extent of 1024 the passes use 4, 16, 64, 256 and
    // 1024, so a point within the drawing's box reaches everything by the fifth pass. The lower
    // limit keeps the square from having no size when the extent is zero, as growing by a factor
    // would never enlarge it.
    double half = std::max(extent / 256.0, 1e-6);
    for (;;) {
      const double x0 = w.x - half, x1 = w.x + half, y0 = w.y - half, y1 = w.y + half;
      // This is what ends the loop when there is nothing to find: once the square covers all
      // boxes, the result is final, even an empty one. With no boxes at all the first pass is
      // already the last.
      const bool everything = all_.isEmpty() || (x0 <= all_.minPoint().x && y0 <= all_.minPoint().y &&
                                                 x1 >= all_.maxPoint().x && y1 >= all_.maxPoint().y);
      // Entities without a box cannot be ruled out by the square, so they take part in each pass.
      std::vector<AcDbObjectId> near = unbounded_;
      for (const auto& [id, box] : boxes_)
        if (everything || (box.minPoint().x <= x1 && box.maxPoint().x >= x0 && box.minPoint().y <= y1 &&
                           box.maxPoint().y >= y0))
          near.push_back(id);
      BoundarySet set = boundarySetOf(near, textBoxes_, extent);
      if (loopCancelled()) return {};
      // Built anew in each pass, since the larger square brings in more entities. The extent of
      // the whole drawing is passed along, not that of the square, so that it stays the same from
      // pass to pass.
      boundary::Arrangement engine(set.pieces, {}, extent);
      std::vector<Loop> found = engine.find({w.x, w.y}, islands_);
      // A loop that reaches the edge of the square is not accepted yet: an entity left out might
      // cross it. Testing the outer loop is enough, as its islands lie within it. The note about
      // cut blocks is given here and not in each pass, so it appears at most once per pick.
      if (everything || (!found.empty() && inside(found.front(), x0, y0, x1, y1))) {
        sayIfCut(set);
        return found;
      }
      half *= 4;
    }
  }

  void readShown() {
    printText("\nAnalyzing the selected data...");
    for (AcDbObjectId id : spaceEntities(true)) {
      // The lists are emptied because the next reading starts from the first entity again; what
      // was gathered so far would otherwise be in them twice.
      if (cancelPoint()) {  // read again whole at the next pick
        boxes_.clear();
        unbounded_.clear();
        all_ = AcDbExtents();
        return;
      }
      AcDbEntity* e = nullptr;
      // An entity that cannot be opened is left out of the search.
      if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
      AcDbExtents box;
      const bool bounded = e->getGeomExtents(box) == Acad::eOk && !box.isEmpty() &&
                           std::isfinite(box.minPoint().x) && std::isfinite(box.minPoint().y) &&
                           std::isfinite(box.maxPoint().x) && std::isfinite(box.maxPoint().y);
      // Closed before the branches below, so both ways on leave the entity closed.
      e->close();
      if (!bounded) {
        unbounded_.push_back(id);   // construction lines, rays: always a candidate
        continue;
      }
      boxes_.emplace_back(id, box);
      // Grows with the bounded entities alone; construction lines and rays have no part in the
      // extent or in the test for "everything".
      all_.addExt(box);
    }
    shownRead_ = true;
  }

  // The loop's box (an arc's by its whole circle) strictly inside the square.
  static bool inside(const Loop& l, double x0, double y0, double x1, double y1) {
    for (const auto& s : l.segments) {
      const double r = s.arc ? s.radius : 0.0;
      const boundary::Point c = s.arc ? s.centre : s.from;
      if (c.x - r <= x0 || c.x + r >= x1 || c.y - r <= y0 || c.y + r >= y1) return false;
      if (!s.arc && (s.to.x <= x0 || s.to.x >= x1 || s.to.y <= y0 || s.to.y >= y1)) return false;
    }
    return true;
  }

  bool textBoxes_;
  boundary::Islands islands_;
  // Set only after a complete reading.
  bool shownRead_ = false;
  std::vector<std::pair<AcDbObjectId, AcDbExtents>> boxes_;   // shown entities with a box
  std::vector<AcDbObjectId> unbounded_;                       // shown entities without one
  AcDbExtents all_;
  // Once set it stays set for the command; an empty candidate list is therefore still a choice and
  // does not lead back to the shown entities.
  bool chosen_ = false;
  std::vector<AcDbObjectId> candidates_;
  std::unique_ptr<boundary::Arrangement> engine_;
  // The first loop of each group in loops_, in the same order, kept for the duplicate test.
  std::vector<Loop> outers_;
  std::vector<std::vector<Loop>> loops_;
};

// The signed angle an arc segment turns through. Start and end are taken counter-clockwise, and
// the flag tells which way the loop runs along the arc. From 270 to 90 degrees the difference is
// -180, made +180 by adding a turn; run clockwise it becomes -180. Equal angles count as a full
// turn, not as nothing.
double sweepOf(const boundary::Segment& s) {
  double sweep = std::fmod(s.end - s.start, kTwoPi);
  if (sweep <= 0) sweep += kTwoPi;
  return s.ccw ? sweep : -sweep;
}

// A loop as the vertices and bulges of a closed polyline.
void polylineOf(const Loop& l, std::vector<AcGePoint2d>& pts, std::vector<double>& bulges) {
  for (const auto& s : l.segments) {
    pts.emplace_back(s.from.x, s.from.y);
    // A bulge is the tangent of a quarter of the arc's angle, with its sign for the direction: a
    // counter-clockwise half circle gives tan(45 degrees) = 1, a clockwise one -1.
    bulges.push_back(s.arc ? std::tan(sweepOf(s) / 4) : 0.0);
  }
}

// A loop of arcs of one circle that go all the way round.
bool isCircle(const Loop& l, AcGePoint2d& centre, double& radius) {
  double turn = 0;
  const auto& first = l.segments.front();
  for (const auto& s : l.segments) {
    if (!s.arc || std::hypot(s.centre.x - first.centre.x, s.centre.y - first.centre.y) > 1e-9 * (1 + first.radius) ||
        std::fabs(s.radius - first.radius) > 1e-9 * (1 + first.radius))
      return false;
    turn += sweepOf(s);
  }
  centre = AcGePoint2d(first.centre.x, first.centre.y);
  radius = first.radius;
  return std::fabs(std::fabs(turn) - kTwoPi) < 1e-9;
}

const char* const kNotFound = "\nNo closed boundary around that point.";

// --- -BOUNDARY ---

CommandResult boundaryCommand() {
  Picks picks(false, boundary::Islands::kDirect);
  bool regions = false;
  for (;;) {
    AcGePoint3d p;
    std::string kw;
    // Enter ends the picking and goes on to making the objects; a cancel here or in any option
    // leaves before anything is added to the drawing.
    int rc = cmd::point("\nSpecify internal point or [Advanced options]: ", nullptr, p, 0, "Advanced", &kw);
    if (rc == RTCAN) return CommandResult::Cancelled;
    if (rc == RTNONE) break;
    if (rc == RTNORM) {
      if (picks.pick(p)) continue;
      // A failed pick has two causes; this tells a cancelled analysis from a point without a loop,
      // which merely asks for another point.
      if (loopCancelled()) return CommandResult::Cancelled;
      printText(kNotFound);
      continue;
    }
    if (rc != RTKWORD) continue;
    for (;;) {
      std::string opt;
      rc = cmd::keyword("\nEnter an option [Boundary set/Island detection/Object type]: ", "Boundary Island Object", opt);
      if (rc == RTCAN) return CommandResult::Cancelled;
      // Enter leaves the options and returns to the point prompt.
      if (rc != RTNORM) break;
      std::string answer;
      if (opt == "Boundary") {
        rc = cmd::keyword("\nSpecify candidate set for boundary [New/Everything] <Everything>: ", "New Everything", answer);
        if (rc == RTCAN) return CommandResult::Cancelled;
        if (answer == "New") {
          ads_name ss;
          rc = acedSSGet(nullptr, nullptr, nullptr, nullptr, ss);
          if (rc == RTCAN) return CommandResult::Cancelled;
          std::vector<AcDbObjectId> ids;
          if (rc == RTNORM) {
            AcDbObjectIdArray a;
            selectionIds(ss, a);
            acedSSFree(ss);
            for (AcDbObjectId id : a) ids.push_back(id);
          }
          // Also reached when nothing was selected, which makes the candidate set empty.
          picks.setCandidates(std::move(ids));
        } else if (rc == RTNORM || rc == RTNONE) {
          // The entities are listed at this moment and then searched as a chosen set, with one
          // engine for all picks instead of the growing square.
          picks.setCandidates(spaceEntities(true));
        }
      } else if (opt == "Island") {
        rc = cmd::keyword("\nDo you want island detection? [Yes/No] <Y>: ", "Yes No", answer);
        if (rc == RTCAN) return CommandResult::Cancelled;
        // Enter leaves the answer empty and so means Yes.
        picks.setIslands(answer == "No" ? boundary::Islands::kNone : boundary::Islands::kDirect);
      } else if (opt == "Object") {
        rc = cmd::keyword("\nEnter type of boundary object [Region/Polyline] <Polyline>: ", "Region Polyline", answer);
        if (rc == RTCAN) return CommandResult::Cancelled;
        if (rc == RTNORM) regions = answer == "Region";
      }
    }
  }
  // One object per loop, islands too, on the current layer.
  int made = 0;
  for (const auto& group : picks.loops())
    for (const Loop& l : group) {
      if (regions) {
        AcDbVoidPtrArray curves, out;
        for (const auto& s : l.segments) {
          if (!s.arc) curves.append(new AcDbLine(AcGePoint3d(s.from.x, s.from.y, 0), AcGePoint3d(s.to.x, s.to.y, 0)));
          else curves.append(new AcDbArc(AcGePoint3d(s.centre.x, s.centre.y, 0), s.radius, s.start, s.end));
        }
        AcDbRegion::createFromCurves(curves, out);
        // The lines and arcs serve only to build the region and are never added to the drawing, so
        // they are freed here.
        for (auto* c : curves) delete static_cast<AcDbEntity*>(c);
        // Counted by regions actually added, not by loops.
        for (auto* r : out)
          if (!cmd::append(static_cast<AcDbEntity*>(r)).isNull()) ++made;
      } else {
        std::vector<AcGePoint2d> pts;
        std::vector<double> bulges;
        polylineOf(l, pts, bulges);
        auto* pl = new AcDbPolyline(0);
        for (unsigned i = 0; i < pts.size(); ++i) pl->addVertexAt(i, pts[i], bulges[i]);
        pl->setClosed(true);
        if (!cmd::append(pl).isNull()) ++made;
      }
    }
  if (!made) {
    printText("\nBOUNDARY created no boundary.");
    return CommandResult::Ended;
  }
  std::ostringstream msg;
  msg << "\nBOUNDARY created " << made << (regions ? " region" : " polyline") << (made == 1 ? "" : "s");
  printText(msg.str());
  return CommandResult::Ended;
}

// --- Hatch patterns ---

// A pattern of the pattern file: its definition lines at scale 1 and angle 0 (angles in
// radians, offsets in the line's own directions as the file gives them).
struct Pattern {
  std::string name;
  std::vector<AcDbHatch::PatternLine> lines;
};

// All or nothing: an item that does not start with a number empties the result, so "45, 0, x"
// gives no numbers at all and the caller skips the line as too short.
std::vector<double> numbersOf(const std::string& line) {
  std::vector<double> v;
  std::string item;
  std::istringstream s(line);
  while (std::getline(s, item, ',')) {
    char* end = nullptr;
    double d = std::strtod(item.c_str(), &end);
    if (end == item.c_str()) return {};
    v.push_back(d);
  }
  return v;
}

// The patterns of the installation's "cadhost.pat": "*NAME, description" followed by lines "angle, x, y, dx, dy
// [, dashes...]"; ";" starts a comment.
std::vector<Pattern> readPatterns() {
  // A missing or unreadable file gives an empty list, not an error; the callers handle that.
  std::vector<Pattern> out;
  std::string text;
  const std::string found = installedFile("cadhost.pat");
  if (found.empty() || !win::readFile(found, text)) return out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line = trim(line.substr(0, line.find(';')));
    if (line.empty()) continue;
    if (line[0] == '*') {
      // For "*BRICK, walls" the comma is at 6, so 5 characters from position 1 are taken: "BRICK".
      // Without a comma the count is huge and substr stops at the end of the line. Names are kept
      // in upper case because the callers compare them with upper-case input.
      out.push_back({upper(trim(line.substr(1, line.find(',') - 1))), {}});
      continue;
    }
    std::vector<double> n = numbersOf(line);
    // Definition lines before the first name have no pattern to belong to. The five numbers are
    // needed by the fixed indexes below; whatever follows them is the dashes.
    if (out.empty() || n.size() < 5) continue;
    AcDbHatch::PatternLine pl;
    pl.angle = n[0] * kPi / 180;
    pl.base = AcGePoint2d(n[1], n[2]);
    pl.offset = AcGeVector2d(n[3], n[4]);
    pl.dashes.assign(n.begin() + 5, n.end());
    out.back().lines.push_back(pl);
  }
  return out;
}

// The definition lines in the drawing: scaled, turned by the hatch angle; offsets turned into
// the drawing's directions.
std::vector<AcDbHatch::PatternLine> placedLines(const Pattern& p, double scale, double angle) {
  std::vector<AcDbHatch::PatternLine> out;
  auto turn = [](double x, double y, double a) {
    return AcGeVector2d(x * std::cos(a) - y * std::sin(a), x * std::sin(a) + y * std::cos(a));
  };
  for (const auto& l : p.lines) {
    AcDbHatch::PatternLine q;
    q.angle = normalizeAngle(l.angle + angle);
    AcGeVector2d b = turn(l.base.x * scale, l.base.y * scale, angle);
    q.base = AcGePoint2d(b.x, b.y);
    // The base point turns by the hatch angle alone, but the offset is given along the line
    // itself, so it turns by the line's final angle. A 45 degree line with offset (0, 0.125), at
    // scale 2 and hatch angle 45, ends at 90 degrees with offset (-0.25, 0).
    q.offset = turn(l.offset.x * scale, l.offset.y * scale, q.angle);
    for (double d : l.dashes) q.dashes.push_back(d * scale);
    out.push_back(q);
  }
  return out;
}

// --- -BHATCH ---

struct HatchProps {
  // With both flags false the hatch uses the named pattern, whose lines must then be in the
  // pattern member. Angles are in radians.
  bool user = false, solid = false;
  std::string name;
  double angle = 0, spacing = 1, scale = 1;
  bool crossed = false;
  Pattern pattern;
};

// Asks the pattern and its values; false when cancelled.
bool askProperties(HatchProps& hp, CommandResult& cancelled) {
  std::string prompt = "\nEnter a pattern name or [?/Solid/User defined] <" + (hp.user ? std::string("_USER") : hp.name) + ">: ";
  std::string name;
  int rc = cmd::text(prompt.c_str(), false, name);
  if (rc == RTCAN) {
    cancelled = CommandResult::Cancelled;
    return false;
  }
  std::string key = upper(name);
  // Lets "_USER", the default shown in the prompt, and "_SOLID" be typed as well as the plain
  // words.
  if (!key.empty() && key[0] == '_') key = key.substr(1);
  if (key == "?") {
    std::string list;
    for (const auto& p : readPatterns()) list += "\n" + p.name;
    printText(list.empty() ? "\nNo pattern file \"cadhost.pat\"." : list);
    return true;
  }
  if (key == "U" || key == "USER" || key == "USER DEFINED") {
    hp.user = true;
    hp.solid = false;
    // Each value is asked into a copy and taken over only when one was entered, so Enter keeps the
    // value shown in the prompt.
    double a = hp.angle;
    std::string pa = "\nSpecify angle for crosshatch lines <" + cmd::angleText(hp.angle) + ">: ";
    rc = cmd::angle(pa.c_str(), nullptr, a);
    if (rc == RTCAN) return (cancelled = CommandResult::Cancelled, false);
    if (rc == RTNORM) hp.angle = a;
    double s = hp.spacing;
    std::string ps = "\nSpecify spacing between the lines <" + cmd::distText(hp.spacing) + ">: ";
    rc = cmd::distance(ps.c_str(), nullptr, s, RSG_NOZERO | RSG_NONEG);
    if (rc == RTCAN) return (cancelled = CommandResult::Cancelled, false);
    if (rc == RTNORM) hp.spacing = s;
    std::string yn;
    std::string pd = std::string("\nDouble hatch area? [Yes/No] <") + (hp.crossed ? "Y" : "N") + ">: ";
    rc = cmd::keyword(pd.c_str(), "Yes No", yn);
    if (rc == RTCAN) return (cancelled = CommandResult::Cancelled, false);
    if (rc == RTNORM) hp.crossed = yn == "Yes";
    return true;
  }
  if (key == "S" || key == "SOLID") {
    hp.user = false;
    hp.solid = true;
    hp.name = "SOLID";
    return true;
  }
  if (!key.empty()) {
    bool known = false;
    for (const auto& p : readPatterns())
      if (p.name == key) {
        // The search runs on to the end, so of two patterns with one name the later in the file
        // counts.
        hp.pattern = p;
        known = true;
      }
    if (!known) {
      printText("\nPattern \"" + name + "\" is not in the pattern file.");
      return true;
    }
    hp.user = hp.solid = false;
    hp.name = key;
  }
  // Reached with an empty answer, which keeps the current pattern. User lines and solid fill
  // return unchanged; a named pattern still gets its scale and angle asked.
  if (hp.user || hp.solid) return true;
  double s = hp.scale;
  std::string ps = "\nSpecify a scale for the pattern <" + cmd::distText(hp.scale) + ">: ";
  rc = cmd::distance(ps.c_str(), nullptr, s, RSG_NOZERO | RSG_NONEG);
  if (rc == RTCAN) return (cancelled = CommandResult::Cancelled, false);
  if (rc == RTNORM) hp.scale = s;
  double a = hp.angle;
  std::string pa = "\nSpecify an angle for the pattern <" + cmd::angleText(hp.angle) + ">: ";
  rc = cmd::angle(pa.c_str(), nullptr, a);
  if (rc == RTCAN) return (cancelled = CommandResult::Cancelled, false);
  if (rc == RTNORM) hp.angle = a;
  return true;
}

void makeHatch(const HatchProps& hp, const std::vector<std::vector<Loop>>& groups) {
  auto* h = new AcDbHatch;
  h->setNormal(AcGeVector3d(0, 0, 1));
  h->setHatchStyle(AcDbHatch::kNormal);
  if (hp.user) {
    h->setPattern(AcDbHatch::kUserDefined, "_USER");
    h->setPatternAngle(hp.angle);
    h->setPatternSpace(hp.spacing);
    h->setPatternDouble(hp.crossed);
  } else if (hp.solid) {
    h->setPattern(AcDbHatch::kPreDefined, "SOLID");
  } else {
    h->setPattern(AcDbHatch::kPreDefined, hp.name.c_str());
    h->setPatternAngle(hp.angle);
    h->setPatternScale(hp.scale);
    // These lines are already scaled and turned; the angle and scale set above record the values
    // they were made with.
    h->setPatternLines(placedLines(hp.pattern, hp.scale, hp.angle));
  }
  // All groups go into one hatch object, so areas picked separately in one command form a single
  // entity.
  for (const auto& group : groups)
    for (size_t i = 0; i < group.size(); ++i) {
      AcDbHatch::Loop loop;
      // Relies on the outer loop standing first in its group.
      loop.flags = i == 0 ? AcDbHatch::kExternal | AcDbHatch::kOutermost : AcDbHatch::kDefault;
      AcGePoint2d centre;
      double radius = 0;
      if (isCircle(group[i], centre, radius)) {
        // A whole circle as one edge, as drawing programs expect a round hole.
        AcDbHatch::Edge e;
        e.type = AcDbHatch::kCirArc;
        e.a = centre;
        e.radius = radius;
        e.start = 0;
        e.end = kTwoPi;
        loop.edges.push_back(e);
      } else {
        loop.polyline = true;
        loop.closed = true;
        polylineOf(group[i], loop.points, loop.bulges);
        // One curved segment is enough to mark the whole loop as having bulges.
        for (double b : loop.bulges) loop.hasBulge = loop.hasBulge || b != 0;
      }
      h->appendLoop(loop);
    }
  cmd::append(h);
}

CommandResult bhatchCommand() {
  // The settings start from the system variables and live in this local until loops are found; a
  // cancelled command or one without loops leaves the variables untouched.
  HatchProps hp;
  hp.name = upper(getSysVarText("HPNAME"));
  hp.user = hp.name == "_USER";
  if (hp.name.empty()) hp.name = "ANSI31";
  hp.angle = getSysVarReal("HPANG", 0);
  hp.spacing = getSysVarReal("HPSPACE", 1);
  hp.scale = getSysVarReal("HPSCALE", 1);
  hp.crossed = getSysVarInt("HPDOUBLE", 0) != 0;
  if (!hp.user) {
    for (const auto& p : readPatterns())
      if (p.name == hp.name) hp.pattern = p;
    // From here the prompt shows "_USER" as the default, and that name is what is stored if the
    // hatch is made this way.
    if (hp.pattern.lines.empty()) hp.user = true;  // no pattern file: lines of the user pattern
  }
  // Texts count as islands by their boxes; islands of islands take turns (normal style).
  Picks picks(true, boundary::Islands::kNested);
  for (;;) {
    AcGePoint3d p;
    std::string kw;
    int rc = cmd::point("\nSpecify internal point or [Properties]: ", nullptr, p, 0, "Properties", &kw);
    if (rc == RTCAN) return CommandResult::Cancelled;
    if (rc == RTNONE) break;
    if (rc == RTKWORD) {
      CommandResult cancelled = CommandResult::Ended;
      if (!askProperties(hp, cancelled)) return cancelled;
      continue;
    }
    // A pick is tried only for a real point; a success or any other answer asks again, and the
    // lines below see failed picks alone.
    if (rc != RTNORM || picks.pick(p)) continue;
    if (loopCancelled()) return CommandResult::Cancelled;
    printText(kNotFound);
  }
  if (picks.loops().empty()) {
    printText("\nNo hatch made.");
    return CommandResult::Ended;
  }
  setSysVar("HPNAME", HeaderValue::text(hp.user ? "_USER" : hp.name));
  setSysVar("HPANG", HeaderValue::realValue(hp.angle));
  // Only the value that belongs to the kind of pattern is stored; the other variable keeps what it
  // had.
  if (hp.user) setSysVar("HPSPACE", HeaderValue::realValue(hp.spacing));
  else setSysVar("HPSCALE", HeaderValue::realValue(hp.scale));
  setSysVar("HPDOUBLE", HeaderValue::shortValue(hp.crossed ? 1 : 0));
  makeHatch(hp, picks.loops());
  return CommandResult::Ended;
}

}  // namespace

// The one function here visible to other sources; the commands are reached through the names given
// to the host.
void registerBoundaryCommands() {
  addHostCommand("-BOUNDARY", boundaryCommand);
  addHostCommand("-BHATCH", bhatchCommand);
}

}  // namespace cad
