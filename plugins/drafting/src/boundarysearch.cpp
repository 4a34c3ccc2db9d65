// BOUNDARY over the outside boundary-search library: the view's geometry and its aids fed as
// lines and arcs, the loops around the point made as new entities, the aids erased again.
#include "boundarysearch.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "boundary/boundary.h"
#include "cad/commands.h"
#include "cad/input.h"
#include "cad/lisp.h"
#include "cad/selection.h"
#include "common/blockref.h"
#include "common/curves.h"
#include "common/dimensions.h"
#include "common/kernelsrv.h"
#include "common/records.h"
#include "common/texts.h"
#include "common/uisrv.h"
#include "common/utilssrv.h"
#include "common/wrappers.h"
#include "mechapp.h"
#include "win/modules.h"

namespace {

constexpr int kBoundaryMsgNotFound = 24, kBoundaryMsgPoint = 25, kBoundaryMsgNoLibrary = 26, kBoundaryMsgSearching = 27,
              kBoundaryMsgNothingInView = 182, kBoundaryMsgNoMemory = 199;
constexpr double kHalfTurn = 3.141592653589793;

struct BoundaryLibrary {
  void (*initArray)(int) = nullptr;
  void (*clearBoundary)() = nullptr;
  void (*addLine)(double, double, double, double) = nullptr;
  void (*addArc)(double, double, double, double, double) = nullptr;
  BoundaryLoop* (*findBoundary)(double, double, BoundaryProgress) = nullptr;
  bool bound() const { return initArray && clearBoundary && addLine && addArc && findBoundary; }
};

BoundaryLibrary& library() {
  static BoundaryLibrary lib;
  return lib;
}

int spinnerIndex = 0;

constexpr int kWorld = 0, kUcs = 1, kDisplay = 2;

// Converts a point between the host's coordinate systems in place; false when the host refuses.
bool transformPoint(ads_point p, int from, int to) {
  resbuf a{}, b{};
  a.restype = b.restype = RTSHORT;
  a.resval.rint = static_cast<short>(from);
  b.resval.rint = static_cast<short>(to);
  ads_point out;
  if (acedTrans(p, &a, &b, 0, out) != RTNORM) return false;
  p[0] = out[0];
  p[1] = out[1];
  p[2] = out[2];
  return true;
}

template <class F>
void bind(HMODULE module, const char* name, F& slot) {
  slot = reinterpret_cast<F>(GetProcAddress(module, name));
}

// An arc's centre and counter-clockwise angles seen from +Z in world coordinates; false for an
// arc outside the XY plane. A mirrored arc (normal -Z) runs the other way round.
bool worldArc(CTQArc& arc, double& start, double& end) {
  const CTQPoint3d n = arc.getNormal();
  if (std::fabs(n.x) > 1e-9 || std::fabs(n.y) > 1e-9 || n.z == 0.0) return false;
  start = arc.getStartAngle();
  end = arc.getEndAngle();
  if (n.z < 0.0) {
    const double s = kHalfTurn - end, e = kHalfTurn - start;
    start = s;
    end = e;
  }
  return true;
}

// The lower left corner of a multiline text's box from its attachment point (group 71: 1 top
// left ... 9 bottom right); a single-line text's group 10 is that corner already.
CTQPoint3d boxCorner(CTQText& text, const CTQPoint3d& along, const CTQPoint3d& up, double width, double height) {
  CTQPoint3d corner = text.getPosition();
  if (!CTQMtext::cast(&text)) return corner;
  int attachment = 1;
  if (text.find(71)) attachment = text.getInt();
  if (attachment < 1 || attachment > 9) attachment = 1;
  const int column = (attachment - 1) % 3, row = (attachment - 1) / 3;
  return corner - along * (0.5 * column * width) - up * (0.5 * (2 - row) * height);
}

// Erases an aid; one on a locked layer (the pieces of a reference take its layer) is erased with
// the layer unlocked for the moment.
void eraseAid(CTQEntity& aid) {
  if (aid.erase()) return;
  CTQLayer layer;
  if (!layer.open(aid.getLayer()) || !layer.isLocked()) return;
  layer.setLocked(0);
  layer.update();
  aid.erase();
  layer.setLocked(1);
  layer.update();
}

}  // namespace

int tqLoadBoundaryLibrary() {
  BoundaryLibrary& lib = library();
  if (lib.bound()) return 1;
  CString path = "boundary.dll";
  if (TQKernelSrv* kernel = tqKernelSrv()) kernel->findFile("boundary.dll", path);
  HMODULE module = LoadLibrary(path);
  if (!module) return 0;
  bind(module, "InitArray", lib.initArray);
  bind(module, "ClearBoundary", lib.clearBoundary);
  bind(module, "AddLine", lib.addLine);
  bind(module, "AddArc", lib.addArc);
  bind(module, "FindBoundary", lib.findBoundary);
  return lib.bound() ? 1 : 0;
}

int tqSelectEntitiesInView(CTQEntityArray& out) {
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!utils) return 0;
  double height = 0.0;
  ads_point screen = {0, 0, 0}, centre = {0, 0, 0};
  utils->getVarReal("viewsize", &height);
  utils->getVarPoint("screensize", screen);
  utils->getVarPoint("viewctr", centre);
  // A pixel more on every side: what is drawn on the view's edge (the extents after ZOOM Extents)
  // is shown, whatever the rounding of the corners on their way to the selection.
  const double pixel = screen[1] > 0.0 ? height / screen[1] : 0.0;
  const double halfHeight = height * 0.5 + pixel;
  const double halfWidth = (screen[1] > 0.0 ? height * (screen[0] / screen[1]) * 0.5 : height * 0.5) + pixel;
  // The view's corners on the screen (the host keeps the view's centre in display coordinates),
  // handed to the selection in the current UCS, so that a turned UCS selects the same view.
  ads_point low = {centre[0] - halfWidth, centre[1] - halfHeight, 0.0};
  ads_point high = {centre[0] + halfWidth, centre[1] + halfHeight, 0.0};
  if (!transformPoint(low, kDisplay, kUcs) || !transformPoint(high, kDisplay, kUcs)) return 0;
  ads_name ss;
  if (acedSSGet("_c", low, high, nullptr, ss) != RTNORM) return 0;
  out.setFromSelectionSet(ss);
  acedSSFree(ss);
  return out.GetSize() > 0 ? 1 : 0;
}

int tqExplodeBlockPieces(CTQBlock& reference, CTQEntityArray& out) {
  CTQEntityArray pieces;
  pieces.setOwns(0);
  if (!reference.explode(pieces)) return 0;
  const CString layer = reference.getLayer();
  for (int i = 0; i < pieces.GetSize(); ++i) {
    CTQEntity* piece = pieces[i];
    if (piece->getLayer() == "0") {
      piece->setLayer(layer);
      piece->update();
    }
    if (piece->getColor() == 0) {
      piece->setColor(256);
      piece->update();
    }
    out.Add(piece);
  }
  return 1;
}

int tqAddTextBoxLines(CTQText& text, CTQEntityArray& out) {
  CTQPoint3d along = text.getDirection();
  CTQPoint3d up = text.getNormal().crossProduct(along);
  if (up.length() > 0.0) up = up / up.length();
  const double width = text.getWidth(), height = text.getHeight();
  const CString layer = text.getLayer();
  double dimtxt = 1.0, dimgap = 0.1;
  if (TQUtilsSrv* utils = tqUtilsSrv()) {
    utils->getVarReal("dimtxt", &dimtxt);
    utils->getVarReal("dimgap", &dimgap);
  }
  const double gap = dimtxt > 0.0 ? dimgap * 0.5 * height / dimtxt : 0.0;
  const CTQPoint3d p0 = boxCorner(text, along, up, width, height) - along * gap - up * gap;
  const double w = width + 2 * gap, h = height + 2 * gap;
  const CTQPoint3d p1 = p0 + along * w, p2 = p1 + up * h, p3 = p2 - along * w;
  const CTQPoint3d corners[5] = {p0, p1, p2, p3, p0};
  for (int i = 0; i < 4; ++i) {
    auto line = std::make_unique<CTQLine>(corners[i], corners[i + 1]);
    line->setLayer(layer);
    if (line->make()) out.Add(line.release());
  }
  return 1;
}

namespace {

// The aids of the entities, inside the blocks that `walk` is in: a reference that closes a cycle
// is not exploded.
void collectAidsIn(const CTQEntityArray& source, CTQEntityArray& out, CTQBlockWalk& walk) {
  for (int i = 0; i < source.GetSize(); ++i) {
    CTQEntity* entity = source[i];
    if (CTQBlock* reference = CTQBlock::cast(entity)) {
      if (!walk.enter(*reference)) continue;
      CTQEntityArray pieces;
      pieces.setOwns(0);
      tqExplodeBlockPieces(*reference, pieces);
      for (int k = 0; k < pieces.GetSize(); ++k) out.Add(pieces[k]);
      collectAidsIn(pieces, out, walk);
      walk.leave();
    } else if (CTQText* text = CTQText::cast(entity)) {
      tqAddTextBoxLines(*text, out);
    } else if (CTQDimension* dimension = tqCastDimension(entity)) {
      // A generated dimension block holds its text as one multiline text.
      std::unique_ptr<CTQText> label(dimension->getTextEntity());
      if (!label) label.reset(dimension->getMtextEntity());
      if (label) tqAddTextBoxLines(*label, out);
    } else {
      entity->explode(out);
    }
  }
}

}  // namespace

void tqCollectBoundaryAids(const CTQEntityArray& source, CTQEntityArray& out) {
  CTQBlockWalk walk;
  collectAidsIn(source, out, walk);
}

int tqCountBoundarySegments(const CTQEntityArray& entities) {
  int count = 0;
  for (int i = 0; i < entities.GetSize(); ++i) {
    CTQEntity* entity = entities[i];
    if (CTQLine::cast(entity)) {
      ++count;
    } else if (CTQArc* arc = CTQArc::cast(entity)) {
      double start, end;
      if (worldArc(*arc, start, end)) ++count;
    } else if (CTQCircle::cast(entity)) {
      count += 2;
    }
  }
  return count;
}

void tqFeedBoundaryLibrary(const CTQEntityArray& entities) {
  BoundaryLibrary& lib = library();
  if (!lib.bound()) return;
  lib.initArray(tqCountBoundarySegments(entities));
  for (int i = 0; i < entities.GetSize(); ++i) {
    CTQEntity* entity = entities[i];
    if (CTQLine* line = CTQLine::cast(entity)) {
      const CTQPoint3d a = line->getStartPoint(), b = line->getEndPoint();
      lib.addLine(a.x, a.y, b.x, b.y);
    } else if (CTQArc* arc = CTQArc::cast(entity)) {
      double start, end;
      if (!worldArc(*arc, start, end)) continue;
      const CTQPoint3d c = arc->getCenter();
      lib.addArc(c.x, c.y, arc->getRadius(), start, end);
    } else if (CTQCircle* circle = CTQCircle::cast(entity)) {
      const CTQPoint3d c = circle->getCenter();
      const double r = circle->getRadius();
      lib.addArc(c.x, c.y, r, 0.0, kHalfTurn);
      lib.addArc(c.x, c.y, r, kHalfTurn, 0.0);
    }
  }
}

const BoundaryLoop* tqBoundaryLoopToEntities(const BoundaryLoop* loop, CTQEntityArray& out) {
  for (int i = 0; i < loop->count; ++i) {
    const BoundarySegment& s = loop->segments[i];
    if (s.kind == BOUNDARY_LINE)
      out.Add(new CTQLine(CTQPoint3d(s.x1, s.y1, 0.0), CTQPoint3d(s.x2, s.y2, 0.0)));
    else
      out.Add(new CTQArc(CTQPoint3d(s.cx, s.cy, 0.0), tqZAxis, s.radius, s.startAngle, s.endAngle));
  }
  return loop->next;
}

int tqFindBoundaryAt(const CTQPoint3d& worldPoint, CTQEntityArray& out) {
  BoundaryLibrary& lib = library();
  if (!lib.bound()) return 0;
  acutPrintf("%s\n", tqDraftMessage(kBoundaryMsgSearching));
  errno = 0;
  const BoundaryLoop* loop = lib.findBoundary(worldPoint.x, worldPoint.y, tqBoundarySpinner);
  const bool noMemory = !loop && errno == ENOMEM;
  acutPrintf("\r");
  while (loop) loop = tqBoundaryLoopToEntities(loop, out);
  lib.clearBoundary();  // the set and the answer go with each pick
  if (noMemory) throw std::bad_alloc();
  return out.GetSize() > 0 ? 1 : 0;
}

void tqBoundarySpinner() {
  static const char kSpinner[] = "/-\\|";
  const int error = errno;  // the search's answer, not the printing's
  acutPrintf("\r%c", kSpinner[spinnerIndex]);
  errno = error;
  spinnerIndex = (spinnerIndex + 1) % 4;
}

void cmdBoundary() {
  if (!tqLoadBoundaryLibrary()) {
    acutPrintf("%s", tqDraftMessage(kBoundaryMsgNoLibrary));
    return;
  }
  TQUISrv* ui = tqUISrv();
  if (!ui) return;
  // With nothing of the drawing in the view that is said, and the point asked again until the
  // view shows something (a transparent ZOOM at the prompt) or the prompt is ended.
  CTQEntityArray view;
  bool shown = tqSelectEntitiesInView(view) != 0;
  ads_point picked;
  for (;;) {
    if (!shown) acutPrintf("%s", tqDraftMessage(kBoundaryMsgNothingInView));
    if (!ui->getPointNoBase(tqDraftMessage(kBoundaryMsgPoint), picked)) return;
    if (!shown) shown = tqSelectEntitiesInView(view) != 0;
    if (shown) break;
  }
  if (tqDrawBoundaryAround(view, picked)) acedRetVoid();
}

namespace {

// An entity of the view and its box in world coordinates; one without a box is always near.
struct Boxed {
  CTQEntity* entity;
  CTQPoint3d low, high;
  bool bounded;
};

// Whether the found lines and arcs (an arc by its whole circle) lie strictly inside the square.
bool insideSquare(CTQEntityArray& found, double x0, double y0, double x1, double y1) {
  auto in = [&](const CTQPoint3d& p, double r) { return p.x - r > x0 && p.x + r < x1 && p.y - r > y0 && p.y + r < y1; };
  for (int i = 0; i < found.GetSize(); ++i) {
    if (CTQLine* line = CTQLine::cast(found[i])) {
      if (!in(line->getStartPoint(), 0) || !in(line->getEndPoint(), 0)) return false;
    } else if (CTQArc* arc = CTQArc::cast(found[i])) {
      if (!in(arc->getCenter(), arc->getRadius())) return false;
    }
  }
  return true;
}

// The search among the entities whose boxes meet a square around the point, the square growing
// until the loop found lies inside it (what lies outside cannot cut into it) or it holds the
// whole view: the work and the aids made follow the loop's size, not the view's. The aids made
// are appended to `aids`.
int searchNear(CTQEntityArray& view, const CTQPoint3d& world, CTQEntityArray& aids, CTQEntityArray& found) {
  std::vector<Boxed> boxes;
  boxes.reserve(static_cast<size_t>(view.GetSize()));
  bool any = false;
  CTQPoint3d low, high;
  for (int i = 0; i < view.GetSize(); ++i) {
    Boxed b{view[i], {}, {}, false};
    b.bounded = view[i]->getExtents(b.low, b.high) && std::isfinite(b.low.x) && std::isfinite(b.low.y) && std::isfinite(b.high.x) &&
                std::isfinite(b.high.y);
    if (b.bounded) {
      low = any ? CTQPoint3d(std::min(low.x, b.low.x), std::min(low.y, b.low.y), 0) : b.low;
      high = any ? CTQPoint3d(std::max(high.x, b.high.x), std::max(high.y, b.high.y), 0) : b.high;
      any = true;
    }
    boxes.push_back(b);
  }
  const double extent = any ? std::max(high.x - low.x, high.y - low.y) : 0.0;
  double half = std::max(extent / 256.0, 1e-6);
  std::vector<char> taken(boxes.size(), 0);
  std::vector<std::vector<CTQEntity*>> aidsOf(boxes.size());
  for (;;) {
    const double x0 = world.x - half, x1 = world.x + half, y0 = world.y - half, y1 = world.y + half;
    const bool everything = !any || (x0 <= low.x && y0 <= low.y && x1 >= high.x && y1 >= high.y);
    for (size_t i = 0; i < boxes.size(); ++i) {
      const Boxed& b = boxes[i];
      if (taken[i] || !(everything || !b.bounded ||
                        (b.low.x <= x1 && b.high.x >= x0 && b.low.y <= y1 && b.high.y >= y0)))
        continue;
      taken[i] = 1;
      CTQEntityArray one, made;
      one.setOwns(0);
      made.setOwns(0);
      one.Add(b.entity);
      tqCollectBoundaryAids(one, made);
      for (int k = 0; k < made.GetSize(); ++k) {
        aids.Add(made[k]);
        aidsOf[i].push_back(made[k]);
      }
    }
    // The entities in the view's order, then their aids in that order: the loops come in the
    // same order whatever the square.
    CTQEntityArray near;
    near.setOwns(0);
    for (size_t i = 0; i < boxes.size(); ++i)
      if (taken[i]) near.Add(boxes[i].entity);
    for (size_t i = 0; i < boxes.size(); ++i)
      for (CTQEntity* aid : aidsOf[i]) near.Add(aid);
    tqFeedBoundaryLibrary(near);
    found.deleteAll();
    const int ok = tqFindBoundaryAt(world, found);
    if (everything || (ok && insideSquare(found, x0, y0, x1, y1))) return ok;
    half *= 4;
  }
}

}  // namespace

int tqDrawBoundaryAround(CTQEntityArray& view, const ads_point point) {
  // The point prompt answers in the current UCS; the geometry is fed in world coordinates.
  ads_point world = {point[0], point[1], point[2]};
  if (!transformPoint(world, kUcs, kWorld)) return 0;
  CTQEntityArray aids;
  aids.setOwns(0);
  CTQEntityArray found;
  int ok = 0;
  try {
    ok = searchNear(view, tqPoint3dFromAds(world), aids, found);
    if (ok)
      found.updateAll();
    else
      acutPrintf("%s", tqDraftMessage(kBoundaryMsgNotFound));
  } catch (const std::bad_alloc&) {
    found.deleteAll();
    ok = 0;
    if (BoundaryLibrary& lib = library(); lib.bound()) lib.clearBoundary();
    acutPrintf("%s", tqDraftMessage(kBoundaryMsgNoMemory));
  }
  for (int i = 0; i < aids.GetSize(); ++i) {
    eraseAid(*aids[i]);
    view.Add(aids[i]);
  }
  return ok;
}
