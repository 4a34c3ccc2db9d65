// Stretch windows, their sets at the two ends of a dimension and the stretch edit loop.
#include "stretchedit.h"

#include <cctype>
#include <cmath>
#include <string>

#include "cad/commands.h"
#include "cad/convert.h"
#include "cad/input.h"
#include "cad/selection.h"
#include "common/curves.h"
#include "common/dimkinds.h"
#include "common/docstatemap.h"
#include "common/optbarsrv.h"
#include "common/uisrv.h"
#include "common/utilssrv.h"
#include "common/zelkoxdata.h"
#include "dimmessages.h"
#include "geomedit.h"
#include "halfholes.h"

namespace {

// Changes drawing geometry so that a linear or aligned dimension reads a typed value, by
// stretching what crosses the windows kept at its two ends. Each end has a window set, itself a
// grip at the extension point, and one of the two sets is active. run loads the sets through
// prepare, then loops over picks and keywords that edit the windows until a number arrives. That
// number becomes a movement along the measured direction; the windows are saved as offsets in the
// dimension's extended data and one chained list of host stretch commands is run. Hiding a set or
// window is final, so applyStretch ends the edit.
constexpr int kMsgStretchKeywords = 46, kMsgStretchValue = 47, kMsgToolbar = 48, kMsgNoWindow = 49, kMsgRemove = 50,
              kMsgNothingToMove = 51, kMsgMove = 52, kMsgCorner = 53, kMsgGrip = 54, kMsgBase = 55,
              kMsgSecond = 56, kMsgNotValueOrOption = 112;

int intVar(const char* name, int fallback) {
  int value = fallback;
  TQUtilsSrv* utils = tqUtilsSrv();
  // A failed read gives the fallback, even if the call has already written to value.
  if (!utils || !utils->getVarInt(name, &value)) value = fallback;
  return value;
}

void setIntVar(const char* name, int value) {
  if (TQUtilsSrv* utils = tqUtilsSrv()) utils->setVarInt(name, value);
}

// The active end is drawn in the first of these colours, the other end in the second.
int hotColour() { return intVar("GRIPHOT", 1); }
int coldColour() { return intVar("GRIPCOLOR", 2); }

// The 1-based place of the answer among the space-separated keywords, 0 for none.
int keywordIndex(const CString& keywords, const CString& answer) {
  int index = 0;
  for (int at = 0; at < keywords.GetLength();) {
    int end = keywords.Find(' ', at);
    if (end < 0) end = keywords.GetLength();
    // Two spaces in a row give an empty word, which is not counted, so in "A B  C" the answer C is
    // still 3.
    if (end > at) {
      ++index;
      if (keywords.Mid(at, end - at).CompareNoCase(answer) == 0) return index;
    }
    at = end + 1;
  }
  return 0;
}

// A zero vector comes back unchanged instead of being normalised, so later products with it are
// simply zero.
CTQPoint3d unitOf(const CTQPoint3d& v) { return v.isZero(tqDefaultTol) ? v : v.normal(); }

// The rubber band of a corner drag, per document.
struct DragRecord {
  int colour = 0;
  // True until the first band is drawn, which tells both the callback and dragCorner whether there
  // is anything to wipe.
  bool first = true;
  CTQPoint3d neighbours[2];   // UCS
  CTQPoint3d last;            // UCS
};

// The drag callback receives nothing but a point, so dragCorner passes it the colour and the
// neighbours through this record.
CTQDocStateMap<DragRecord>& dragRecords() {
  static CTQDocStateMap<DragRecord> records;
  return records;
}

void drawBand(const DragRecord& record, int colour) {
  ads_point to, from;
  record.last.toAds(to);
  for (const CTQPoint3d& n : record.neighbours) {
    n.toAds(from);
    acedGrDraw(from, to, colour, 1);
  }
}

// The old band is wiped by drawing it in colour 0, which has to happen while last still holds the
// old position; only then is the new point stored and drawn.
void stretchDragCallback(ads_point point) {
  DragRecord& record = dragRecords().current();
  if (!record.first) drawBand(record, 0);
  record.first = false;
  record.last = tqPoint3dFromAds(point);
  drawBand(record, record.colour);
}

// The extended data of one dimension with its window keys as lists of 1010 points.
class WindowXData : public CTQZelkoXData {
 public:
  explicit WindowXData(const CTQEname& name) : CTQZelkoXData(name) {}
  void read(int id, CTQPointArray& out) {
    // A missing block adds nothing to out, so a dimension without stored windows loads as an empty
    // set.
    if (!gotoIdBlock(static_cast<short>(id))) return;
    // The 1002 item is the brace that closes the block; going past it would read points that
    // belong to another key.
    for (resbuf* item = getCurrent(); item && item->restype != 1002; item = item->rbnext)
      if (item->restype == 1010) out.Add(tqPoint3dFromAds(item->resval.rpoint));
  }
  void write(int id, const CTQPointArray& points) {
    // The old block goes first, so saving an empty set also clears the windows stored earlier.
    if (findIdBlock(static_cast<short>(id))) removeIdBlock(static_cast<short>(id));
    if (points.GetSize() == 0 || !addIdBlock(static_cast<short>(id))) return;
    // Each value goes in ahead of the one inserted before it.
    for (int i = points.GetSize() - 1; i >= 0; --i) {
      resbuf* item = acutNewRb(1010);
      points[i].toAds(item->resval.rpoint);
      insertValue(item);
    }
  }
};

}  // namespace

void tqLoadWindowOffsets(const CTQEname& dimension, int id, CTQPointArray& offsets) {
  WindowXData xdata(dimension);
  CTQPointArray all;
  xdata.read(id, all);
  // Four points make a window, and an incomplete one at the end is dropped: 10 stored points give
  // 10 / 4 * 4 = 8.
  const int whole = all.GetSize() / 4 * 4;
  for (int i = 0; i < whole; ++i) offsets.Add(all[i]);
}

void tqSaveWindowOffsets(const CTQEname& dimension, int id, const CTQPointArray& offsets) {
  WindowXData xdata(dimension);
  xdata.write(id, offsets);
  xdata.save();
}

// Mirrors each window about the line through its origin along the axis, within the window's own
// plane. The output is appended four points at a time, so the windows stay separable.
void tqMirrorOffsets(const CTQPoint3d& axis, const CTQPointArray& in, CTQPointArray& out) {
  const CTQPoint3d a = unitOf(axis);
  for (int w = 0; w + 4 <= in.GetSize(); w += 4) {
    if (in[w].isZero(tqDefaultTol) || in[w + 1].isZero(tqDefaultTol)) continue;
    // The first two offsets give the plane's normal; when they lie on one line with the origin,
    // world Z stands in. The sign of n does not matter, as it enters each product twice.
    CTQPoint3d n = in[w].crossProduct(in[w + 1]);
    n = n.isZero(tqDefaultTol) ? CTQPoint3d(0, 0, 1) : n.normal();
    for (int i = w; i < w + 4; ++i) {
      const CTQPoint3d along = n * in[i].dotProduct(n), inPlane = in[i] - along;
      const CTQPoint3d ap = unitOf(a - n * a.dotProduct(n));
      // Twice the part along the axis minus the vector turns the crosswise part round: with the
      // axis (0,1,0), (3,2,0) becomes (0,4,0) - (3,2,0) = (-3,2,0). The part along the normal is
      // kept.
      out.Add(ap * (2.0 * inPlane.dotProduct(ap)) - inPlane + along);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Grips

CTQStretchGrip::CTQStretchGrip(const CTQPoint3d& point, double halfSize) : m_point(point), m_half(halfSize) {
  // The square is laid out in UCS coordinates and turned back to world ones, so its sides follow
  // the UCS axes; each side is twice halfSize long.
  const CTQPoint3d u = tqWcsToUcs(point);
  const double h = halfSize;
  const CTQPoint3d corners[4] = {tqUcsToWcs(u + CTQPoint3d(-h, -h, 0)), tqUcsToWcs(u + CTQPoint3d(-h, h, 0)),
                                 tqUcsToWcs(u + CTQPoint3d(h, h, 0)), tqUcsToWcs(u + CTQPoint3d(h, -h, 0))};
  for (int i = 0; i < 4; ++i) {
    auto* line = new CTQLine;
    line->createFromPoints(corners[i], corners[(i + 1) % 4]);
    m_lines.Add(line);
  }
}

// For a window set this is the second call, after the set's own destructor, and m_hidden turns it
// into a no-op.
CTQStretchGrip::~CTQStretchGrip() { CTQStretchGrip::hide(); }

bool CTQStretchGrip::hits(const CTQPoint3d& p) const {
  // The reach is half the diagonal, so the circle covers the whole square: a half size of 3
  // accepts points up to about 4.24 away.
  return p.distanceTo(m_point) <= CTQPoint3d(m_half, m_half, 0).length();
}

void CTQStretchGrip::show(int colour, bool visible) {
  if (m_hidden) return;
  for (int i = 0; i < m_lines.GetSize(); ++i) {
    m_lines[i]->setColor(colour);
    m_lines[i]->setVisible(visible ? 1 : 0);
    m_lines[i]->update();
  }
}

int CTQStretchGrip::colour() { return m_lines.GetSize() ? m_lines[0]->getColor() : 0; }

void CTQStretchGrip::hide() {
  // The flag makes a repeated call harmless and stops show from touching lines that have been
  // erased.
  if (m_hidden) return;
  m_hidden = true;
  m_lines.eraseAll();
}

// Moves only the stored point. The lines must already have been moved in the drawing by the drag,
// and reopening them by their own names picks up that new state.
void CTQStretchGrip::moveTo(const CTQPoint3d& p) {
  m_point = p;
  for (int i = 0; i < m_lines.GetSize(); ++i) m_lines[i]->reopen(m_lines[i]->getEntityName());
}

void CTQStretchGrip::transformBy(const CTQMatrix3d& m) {
  CTQPoint3d p = m_point;
  moveTo(p.transformBy(m));
}

bool CTQStretchGrip::contains(const CTQEname& name) const {
  for (int i = 0; i < m_lines.GetSize(); ++i)
    if (m_lines[i]->getEntityName() == name) return true;
  return false;
}

// ---------------------------------------------------------------------------------------------
// Windows

CTQStretchWindow::CTQStretchWindow(const CTQPoint3d (&corners)[4], double gripHalfSize) {
  for (int i = 0; i < 4; ++i) m_grips[i] = std::make_unique<CTQStretchGrip>(corners[i], gripHalfSize);
  makeFrame();
}

std::unique_ptr<CTQStretchWindow> CTQStretchWindow::fromUcsCorners(const CTQPoint3d& p, const CTQPoint3d& q,
                                                                   double gripHalfSize) {
  // The corners go round the rectangle, as the frame needs: (0,0) and (4,3) give (0,0), (4,0),
  // (4,3), (0,3).
  const CTQPoint3d corners[4] = {tqUcsToWcs(p), tqUcsToWcs(CTQPoint3d(q.x, p.y, p.z)), tqUcsToWcs(q),
                                 tqUcsToWcs(CTQPoint3d(p.x, q.y, p.z))};
  return std::make_unique<CTQStretchWindow>(corners, gripHalfSize);
}

CTQStretchWindow::~CTQStretchWindow() { CTQStretchWindow::hide(); }

// Frame line i runs from corner i to the next one, so corner i is the start of line i and the end
// of line (i + 3) % 4. dragCorner relies on this.
void CTQStretchWindow::makeFrame() {
  for (int i = 0; i < 4; ++i) {
    auto* line = new CTQLine;
    line->createFromPoints(corner(i), corner((i + 1) % 4));
    m_frame.Add(line);
  }
}

void CTQStretchWindow::hide() {
  if (m_hidden) return;
  m_hidden = true;
  m_frame.eraseAll();
  for (auto& grip : m_grips) grip->hide();
}

void CTQStretchWindow::setColour(int colour, bool visible) {
  if (m_hidden) return;
  for (int i = 0; i < m_frame.GetSize(); ++i) {
    m_frame[i]->setColor(colour);
    m_frame[i]->setVisible(visible ? 1 : 0);
    m_frame[i]->update();
    m_frame[i]->highlight();
  }
  for (auto& grip : m_grips) grip->show(colour, visible);
}

// Gives the first corner whose grip is hit, even where grips overlap, and -1 for none.
int CTQStretchWindow::gripAt(const CTQPoint3d& p) const {
  for (int i = 0; i < 4; ++i)
    if (m_grips[i]->hits(p)) return i;
  return -1;
}

// Only the grip's own lines are dragged; the two frame sides that meet at the corner are shown as
// a rubber band by the callback and changed once the point is accepted.
int CTQStretchWindow::dragCorner(int i) {
  TQUISrv* ui = tqUISrv();
  if (!ui) return RTERROR;
  CTQStretchGrip& grip = *m_grips[i];
  DragRecord& record = dragRecords().current();
  record = DragRecord();
  // The neighbours are the corners before and after this one: 3 and 1 for corner 0.
  record.colour = m_grips[(i + 3) % 4]->colour();
  record.neighbours[0] = tqWcsToUcs(corner((i + 3) % 4));
  record.neighbours[1] = tqWcsToUcs(corner((i + 1) % 4));
  ui->setDragCallback(stretchDragCallback);
  CTQSelectionSet lines;
  for (int k = 0; k < grip.lines().GetSize(); ++k) lines.Add(grip.lines()[k]->getEntityName());
  ads_point base, dropped;
  tqWcsToUcs(grip.point()).toAds(base);
  const int status = ui->dragObjects(0, tqDimMessage(kMsgGrip), nullptr, &lines, base, dropped, nullptr, 0);
  // Taken off whatever the answer was, or the band would also be drawn during later drags.
  ui->setDragCallback(nullptr);
  // The band is only painted on the screen, so its last position has to be wiped here, on a
  // cancelled drag too.
  if (!record.first) {
    record.colour = 0;
    drawBand(record, 0);
  }
  if (status != RTNORM) return status;
  const CTQPoint3d p = tqUcsToWcs(tqPoint3dFromAds(dropped));
  grip.moveTo(p);
  // The casts hold because makeFrame puts nothing but CTQLine objects into the frame.
  static_cast<CTQLine*>(m_frame[i])->setStartPoint(p);
  static_cast<CTQLine*>(m_frame[(i + 3) % 4])->setEndPoint(p);
  m_frame[i]->update();
  m_frame[(i + 3) % 4]->update();
  for (int k = 0; k < m_frame.GetSize(); ++k) m_frame[k]->regen();
  return RTNORM;
}

int CTQStretchWindow::move() {
  TQUISrv* ui = tqUISrv();
  if (!ui) return RTERROR;
  ads_point base, dropped;
  if (ui->getPointNoBase(tqDimMessage(kMsgBase), base) != 1) return RTCAN;
  CTQSelectionSet lines;
  for (int k = 0; k < m_frame.GetSize(); ++k) lines.Add(m_frame[k]->getEntityName());
  for (auto& grip : m_grips)
    for (int k = 0; k < grip->lines().GetSize(); ++k) lines.Add(grip->lines()[k]->getEntityName());
  const int status = ui->dragObjects(0, tqDimMessage(kMsgSecond), nullptr, &lines, base, dropped, nullptr, 0);
  if (status != RTNORM) return status;
  // Both points become world ones before the subtraction, because the difference of UCS
  // coordinates would be wrong in a turned UCS.
  const CTQMatrix3d shift(tqUcsToWcs(tqPoint3dFromAds(dropped)) - tqUcsToWcs(tqPoint3dFromAds(base)));
  // The drag has moved the lines in the drawing; the frame is read again here, and the grips do
  // the same in transformBy.
  for (int k = 0; k < m_frame.GetSize(); ++k) m_frame[k]->reopen(m_frame[k]->getEntityName());
  for (auto& grip : m_grips) grip->transformBy(shift);
  return RTNORM;
}

void CTQStretchWindow::transformBy(const CTQMatrix3d& m) {
  for (auto& grip : m_grips) grip->transformBy(m);
}

// Appends to out without clearing it, so a set can collect all its windows in one array.
void CTQStretchWindow::offsetsFrom(const CTQPoint3d& base, CTQPointArray& out) const {
  for (int i = 0; i < 4; ++i) out.Add(corner(i) - base);
}

bool CTQStretchWindow::contains(const CTQEname& name) const {
  for (int i = 0; i < m_frame.GetSize(); ++i)
    if (m_frame[i]->getEntityName() == name) return true;
  for (const auto& grip : m_grips)
    if (grip->contains(name)) return true;
  return false;
}

bool CTQStretchWindow::addStretch(std::vector<resbuf*>& list, const CTQPoint3d& base,
                                  const CTQPoint3d& destination) const {
  // The window's own lines are erased before the stretch runs, so they do not count here.
  CTQPointArray polygon;
  for (int i = 0; i < 4; ++i) polygon.Add(tqWcsToUcs(corner(i)));
  CTQSelectionSet names;
  bool crosses = false;
  // One entity that is not part of this window is enough; if there is none, the window adds no
  // command to the list.
  if (tqSelectCrossingPolygon(polygon, names))
    for (int i = 0; i < names.GetSize() && !crosses; ++i) crosses = !contains(names[i]);
  if (!crosses) return false;
  auto text = [&list](const char* s) { list.push_back(acutBuildList(RTSTR, s, RTNONE)); };
  auto point = [&list](const CTQPoint3d& wcs) {
    resbuf* item = acutNewRb(RT3DPOINT);
    // Points typed into a host command are read in the current UCS, while the corners are kept in
    // world coordinates.
    tqWcsToUcs(wcs).toAds(item->resval.rpoint);
    list.push_back(item);
  };
  text("_stretch");
  // A polygon is used because a dragged corner can leave the window no longer rectangular.
  text("_CP");
  for (int i = 0; i < 4; ++i) point(corner(i));
  // The first empty answer closes the polygon, the second ends the selection.
  text("");
  text("");
  // Keeps object snap from pulling the next point onto nearby geometry; it holds for a single
  // point, so it is repeated for the destination.
  text("_none");
  point(base);
  text("_none");
  point(destination);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Window sets

CTQStretchWindowSet::CTQStretchWindowSet(CTQDimStretchEdit& owner, int id, const CTQPoint3d& origin,
                                         double gripHalfSize)
    : CTQStretchGrip(origin, gripHalfSize), m_owner(owner), m_id(id) {}

CTQStretchWindowSet::~CTQStretchWindowSet() { CTQStretchWindowSet::hide(); }

void CTQStretchWindowSet::hide() {
  for (auto& window : m_windows) window->hide();
  CTQStretchGrip::hide();
}

// Windows are stored relative to the extension point, so they follow the dimension when it moves.
// They get their colour and visibility only from the setActive call that prepare makes afterwards.
void CTQStretchWindowSet::load() {
  CTQPointArray offsets;
  tqLoadWindowOffsets(m_owner.getDimension().getEntityName(), m_id, offsets);
  for (int w = 0; w + 4 <= offsets.GetSize(); w += 4) {
    const CTQPoint3d corners[4] = {m_point + offsets[w], m_point + offsets[w + 1], m_point + offsets[w + 2],
                                   m_point + offsets[w + 3]};
    m_windows.push_back(std::make_unique<CTQStretchWindow>(corners, m_half));
  }
}

// The grip at the extension point stays visible at both ends so that it can be picked to change
// ends; the windows show only at the active one.
void CTQStretchWindowSet::setActive(bool active) {
  m_active = active;
  show(active ? hotColour() : coldColour(), true);
  const int c = colour();
  for (auto& window : m_windows) window->setColour(c, active);
}

void CTQStretchWindowSet::addWindow(std::unique_ptr<CTQStretchWindow> window) {
  // The new window takes the state of its set, so one added to the inactive end stays invisible.
  window->setColour(colour(), m_active);
  m_windows.push_back(std::move(window));
}

int CTQStretchWindowSet::windowOf(const CTQEname& name) const {
  for (size_t i = 0; i < m_windows.size(); ++i)
    if (m_windows[i]->contains(name)) return static_cast<int>(i);
  // Also the answer for the set's own grip, which belongs to no window.
  return -1;
}

void CTQStretchWindowSet::offsets(CTQPointArray& out) const {
  for (const auto& window : m_windows) window->offsetsFrom(m_point, out);
}

// ---------------------------------------------------------------------------------------------
// The edit

CTQDimStretchEdit::~CTQDimStretchEdit() = default;

bool CTQDimStretchEdit::prepare() {
  if (!m_dimension.find(13) || !m_dimension.find(14)) return false;
  CTQAlignedDimension* linear = CTQAlignedDimension::cast(&m_dimension);
  // Only aligned dimensions and the rotated ones derived from them can be edited; run returns 3
  // for the others.
  if (!linear) return false;
  m_half = tqPixelsToDrawing("GRIPSIZE", 3);
  m_active = std::make_unique<CTQStretchWindowSet>(*this, 13, linear->getExtensionPoint1(), m_half);
  m_other = std::make_unique<CTQStretchWindowSet>(*this, 14, linear->getExtensionPoint2(), m_half);
  m_active->load();
  m_other->load();
  // Starts at the end that has windows, so a value can be typed at once. The sets change places as
  // wholes, and each keeps its id 13 or 14, which saveWindows uses as the key.
  if (m_active->windows().empty() && !m_other->windows().empty()) std::swap(m_active, m_other);
  m_other->setActive(false);
  m_active->setActive(true);
  return true;
}

void CTQDimStretchEdit::swap() {
  std::swap(m_active, m_other);
  m_other->setActive(false);
  m_active->setActive(true);
}

// Gives the direction in which the active end moves to make the dimension larger. With the active
// end at x 0 and the other at 10, (1,0,0) has the product -10 and is turned into (-1,0,0).
bool CTQDimStretchEdit::direction(CTQPoint3d& out) {
  if (!m_active || !m_dimension.find(13) || !m_dimension.find(14)) return false;
  if (CTQRotatedDimension::cast(&m_dimension) && !m_dimension.find(10)) return false;
  CTQPoint3d d;
  if (!measuredDirection(d)) return false;
  // Reversed when it points away from the active end (an angle strictly between 90 and 270).
  if (d.dotProduct(m_active->point() - m_other->point()) < 0.0) d = d.negated();
  out = d;
  return true;
}

bool CTQDimStretchEdit::measuredDirection(CTQPoint3d& out) {
  CTQAlignedDimension* linear = CTQAlignedDimension::cast(&m_dimension);
  if (!linear) return false;
  if (CTQRotatedDimension* rotated = CTQRotatedDimension::cast(linear)) {
    // The rotation in the dimension's plane: group 10 need not lie on the second extension line.
    const CTQPoint3d normal = unitOf(rotated->getNormal());
    // The rotation angle is counted from the X axis that the arbitrary axis rule derives from the
    // normal, not from the UCS X axis.
    CTQPoint3d x = normal.arbitraryAxis();
    out = x.rotateBy(rotated->getRotation(), normal).normal();
    return true;
  }
  const CTQPoint3d d = linear->getExtensionPoint2() - linear->getExtensionPoint1();
  // Coinciding extension points give no direction, and callers must deal with the failure.
  if (d.isZero(tqDefaultTol)) return false;
  out = d.normal();
  return true;
}

CTQPoint3d CTQDimStretchEdit::mirrorAxis() {
  // The extension line direction, across the measured one.
  CTQPoint3d d;
  if (!m_dimension.find(13) || !m_dimension.find(14) || !measuredDirection(d)) return CTQPoint3d(0, 1, 0);
  // For the normal (0,0,1) and the measured direction (1,0,0) this gives (0,1,0), so mirroring
  // swaps left and right along the measured direction.
  return unitOf(unitOf(m_dimension.getNormal()).crossProduct(d));
}

// A window 5 to 20 outside the active end comes to lie 5 to 20 outside the other one, because the
// offsets are mirrored first and then added to the other end's point.
void CTQDimStretchEdit::mirrorIntoOther() {
  CTQPointArray offsets, mirrored;
  m_active->offsets(offsets);
  tqMirrorOffsets(mirrorAxis(), offsets, mirrored);
  const CTQPoint3d origin = m_other->point();
  for (int w = 0; w + 4 <= mirrored.GetSize(); w += 4) {
    const CTQPoint3d corners[4] = {origin + mirrored[w], origin + mirrored[w + 1], origin + mirrored[w + 2],
                                   origin + mirrored[w + 3]};
    m_other->addWindow(std::make_unique<CTQStretchWindow>(corners, m_half));
  }
}

void CTQDimStretchEdit::saveWindows() {
  for (CTQStretchWindowSet* set : {m_active.get(), m_other.get()}) {
    CTQPointArray offsets;
    set->offsets(offsets);
    tqSaveWindowOffsets(m_dimension.getEntityName(), set->id(), offsets);
  }
  // The extended data was written through a separate object, so the dimension is read again to
  // include it.
  m_dimension.reopen(m_dimension.getEntityName());
}

int CTQDimStretchEdit::applyStretch(const CTQPoint3d& v) {
  CString prefix = m_dimension.getPrefix();
  // The sign may be written %%c or %%C, and Find distinguishes the two.
  prefix.MakeUpper();
  std::vector<resbuf*> list;
  const CTQPoint3d a = m_active->point();
  // A diameter grows evenly about its centre: for a change of 10 the active end moves by 5 and the
  // other by 5 the opposite way.
  if (prefix.Find("%%C") >= 0) {
    for (auto& window : m_active->windows()) window->addStretch(list, a, a + v / 2.0);
    // run has saved the windows before this call, so the mirrored ones serve this stretch and are
    // not stored.
    if (m_other->windows().empty()) mirrorIntoOther();
    const CTQPoint3d o = m_other->point();
    for (auto& window : m_other->windows()) window->addStretch(list, o, o - v / 2.0);
  } else {
    for (auto& window : m_active->windows()) window->addStretch(list, a, a + v);
  }
  // The commands hold their own copies of the corners by now. The window lines have to be gone
  // before the commands run, or they would be stretched as well.
  m_active->hide();
  m_other->hide();
  // No window crosses anything, which counts as success without a command.
  if (list.empty()) return RTNORM;
  const int highlight = intVar("HIGHLIGHT", 1), osmode = intVar("OSMODE", 0), blipmode = intVar("BLIPMODE", 0);
  setIntVar("HIGHLIGHT", 0);
  setIntVar("OSMODE", 0);
  setIntVar("BLIPMODE", 0);
  // addStretch delivers separate items; joined here they form one argument list, which can then be
  // released through its first item.
  for (size_t i = 0; i + 1 < list.size(); ++i) list[i]->rbnext = list[i + 1];
  const int status = acedCmd(list.front());
  acutRelRb(list.front());
  // The three variables are put back before the status is returned, so a failed command restores
  // them too.
  setIntVar("HIGHLIGHT", highlight);
  setIntVar("OSMODE", osmode);
  setIntVar("BLIPMODE", blipmode);
  return status;
}

void CTQDimStretchEdit::chooseAndRemove() {
  auto& windows = m_active->windows();
  // A single window needs no pick and is removed at once.
  if (windows.size() < 2) {
    windows.clear();
    return;
  }
  TQUISrv* ui = tqUISrv();
  for (;;) {
    CTQEntity* picked = nullptr;
    ads_point at;
    if (windows.empty() || ui->entSel(tqDimMessage(kMsgRemove), &picked, at) != 1 || !picked) return;
    const int i = m_active->windowOf(picked->getEntityName());
    // The picked entity is ours to delete, on a miss as well; its name has been read by then.
    delete picked;
    // Erasing the entry destroys the window, whose destructor takes its lines out of the drawing.
    if (i >= 0) windows.erase(windows.begin() + i);
  }
}

void CTQDimStretchEdit::chooseAndMove() {
  auto& windows = m_active->windows();
  if (windows.empty()) {
    acutPrintf("%s", tqDimMessage(kMsgNothingToMove));
    return;
  }
  if (windows.size() == 1) {
    windows.front()->move();
    return;
  }
  TQUISrv* ui = tqUISrv();
  for (;;) {
    CTQEntity* picked = nullptr;
    ads_point at;
    if (ui->entSel(tqDimMessage(kMsgMove), &picked, at) != 1 || !picked) return;
    const int i = m_active->windowOf(picked->getEntityName());
    delete picked;
    // A pick outside the windows asks again, while a cancelled move ends the choosing.
    if (i >= 0 && windows[i]->move() != RTNORM) return;
  }
}

// Returns 0 to go on with the edit and 1 to end it. The other end's grip is tested first, then the
// corners of the active windows; a point that hits neither starts a new window.
int CTQDimStretchEdit::pointGiven(const CTQPoint3d& ucs) {
  const CTQPoint3d p = tqUcsToWcs(ucs);
  if (m_other->hits(p)) {
    swap();
    return 0;
  }
  for (auto& window : m_active->windows()) {
    const int grip = window->gripAt(p);
    if (grip >= 0) return window->dragCorner(grip) == RTNORM ? 0 : 1;
  }
  ads_point base, opposite;
  ucs.toAds(base);
  if (tqUISrv()->getPointEx(base, tqDimMessage(kMsgCorner), opposite, 1) != RTNORM) return 1;
  std::unique_ptr<CTQStretchWindow> window = CTQStretchWindow::fromUcsCorners(ucs, tqPoint3dFromAds(opposite), m_half);
  // A window belongs to the end it lies at: drawn at the other end, it makes that end active, so
  // the typed value is what the dimension reads whichever end was active before.
  if (liesAtOtherEnd(*window)) swap();
  m_active->addWindow(std::move(window));
  return 0;
}

bool CTQDimStretchEdit::liesAtOtherEnd(const CTQStretchWindow& window) {
  CTQPoint3d d;
  if (!measuredDirection(d)) return false;
  CTQPoint3d centre;
  // The mean of the corners also serves windows that are no longer rectangular.
  for (int i = 0; i < 4; ++i) centre = centre + window.corner(i) / 4.0;
  const double toActive = std::fabs((centre - m_active->point()).dotProduct(d));
  const double toOther = std::fabs((centre - m_other->point()).dotProduct(d));
  // Only the distance along the measured direction counts: with the active end at 0 and the other
  // at 100, a centre at 70 compares 30 with 70 and belongs to the other. A tie keeps the active
  // end.
  return toOther < toActive;
}

// Returns 3 when the edit cannot start or the stretch fails, and 1 when it was carried out or the
// user ended it.
int CTQDimStretchEdit::run() {
  TQUISrv* ui = tqUISrv();
  if (!ui || !prepare()) return 3;
  double measured = 0.0;
  if (!tqShownValue(m_dimension, measured)) return 3;
  const char* keywordSpec = tqDimMessage(kMsgStretchKeywords);
  CString keywords;
  int defaultIndex = 0;
  ui->parseKeywordPrompt(keywordSpec, &keywords, &defaultIndex);
  CString withKeywords = tqDimMessage(kMsgStretchValue);
  // The keywords are spliced in by hand, skipping the two characters of %s, before tqRealPrompt
  // adds the measured value.
  if (const int at = withKeywords.Find("%s"); at >= 0)
    withKeywords = withKeywords.Left(at) + keywordSpec + withKeywords.Mid(at + 2);
  const CString format = tqRealPrompt(withKeywords, measured);
  for (;;) {
    OptbarSrv* optbar = tqOptbarSrv();
    if (optbar) optbar->showForCommand(keywordSpec, tqDimMessage(kMsgToolbar), 0);
    const int osmode = intVar("OSMODE", 0);
    setIntVar("OSMODE", 0);
    // Bit 128 lets any typed text through as a keyword, which is how numbers arrive at a point
    // prompt.
    ui->initGet(128, keywords);
    ads_point at;
    const int r = ui->getPointEx(nullptr, format, at, 0);
    // Restored before the answer is looked at, so that no branch below leaves with OSMODE at 0.
    setIntVar("OSMODE", osmode);
    if (optbar) optbar->hide();
    if (r == RTNORM) {
      if (pointGiven(tqPoint3dFromAds(at))) return 1;
      continue;
    }
    CString typed;
    // Enter swaps the ends only when the prompt names the third keyword as its default; otherwise
    // it ends the edit below.
    if (r == RTNONE && defaultIndex == 3) {
      swap();
      continue;
    }
    if (r != RTKWORD || !ui->getLastKeyword(&typed)) return 1;   // Cancel
    switch (keywordIndex(keywords, typed)) {
      case 1: chooseAndRemove(); continue;
      case 2: chooseAndMove(); continue;
      case 3: swap(); continue;
      default: break;
    }
    // Any other text is the new size: all of it one number in the drawing's units, greater than 0.
    double value = 0.0;
    std::string reason;
    const cad::NumberRead read =
        cad::readNumber(typed.GetString(), cad::NumberKind::Distance, cad::NumberRange(), value, reason);
    if (read == cad::NumberRead::NotNumber) {
      acutPrintf("%s", tqDimMessage(kMsgNotValueOrOption));
      continue;
    }
    if (read == cad::NumberRead::Refused) {
      acutPrintf("\n%s", reason.c_str());
      continue;
    }
    // Written as a negation so that a value that is not a number is refused too.
    if (!(value > 0.0)) {
      acutPrintf("%s", tqDimMessage(kMsgSizeNotPositive));
      continue;
    }
    if (m_active->windows().empty()) {
      acutPrintf("%s", tqDimMessage(kMsgNoWindow));
      continue;
    }
    // The shown value is the drawing distance times this factor: from 50 to 60 at a factor of 2
    // the end moves 5. A smaller value gives a negative change and moves it inwards.
    const double change = (value - measured) / tqEffectiveDimlfac(m_dimension);
    CTQPoint3d d;
    if (!direction(d)) continue;
    // Comes before the stretch, while the windows and extension points still belong together, so
    // the offsets fit the next edit.
    saveWindows();
    return applyStretch(d * change) == RTNORM ? 1 : 3;
  }
}
