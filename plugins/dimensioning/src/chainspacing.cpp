// The elements of dimension chains and DIMBASEEDIT / DIMCONTEDIT.
#include "chainspacing.h"

#include <algorithm>
#include <cmath>

#include "cad/input.h"
#include "chainarrows.h"
#include "common/dimkinds.h"
#include "common/kernelsrv.h"
#include "common/records.h"
#include "common/uisrv.h"
#include "common/utilssrv.h"
#include "dimmessages.h"
#include "halfholes.h"

namespace {

// Gathers selected dimensions into a chain and moves their dimension lines or arcs, either stepped
// outwards from the shortest or all through one point. A small element class per dimension kind
// hides how its points are stored, so the chains work only with lengths, offsets and collected
// points. Elements refer to wrappers owned by the chain's selection and measure from its reference
// point, which is set while elements are added and must therefore be known before offsets are
// used. Moves change the wrappers first, and an update then writes them to the drawing. The
// continued chain also restores style arrows and joins those of neighbours.
constexpr int kMsgNoDimension = 67, kChainMsgSpacing = 68, kChainMsgSelect = 69, kMsgLinePoint = 70;

// A vector that is zero within the tolerance is returned as it is, since it has no direction to
// normalise. Moves built on it then come out as no step.
CTQPoint3d unit(const CTQPoint3d& v) { return v.isZero(tqDefaultTol) ? v : v.normal(); }

bool contains(const CTQPointArray& points, const CTQPoint3d& p) {
  for (int i = 0; i < points.GetSize(); ++i)
    if (points[i].isEqualWithin(p, tqDefaultTol)) return true;
  return false;
}

// Rotated and aligned dimensions: the extension line origins and the line through group 10.
class LinearElement : public CTQChainDim {
 public:
  LinearElement(CTQDimSpacing& chain, CTQAlignedDimension& dimension)
      : CTQChainDim(chain, dimension), m_linear(dimension) {}
  int kind() const override { return 1; }
  // The measured distance along the dimension line. From (0, 0) to (30, 40) a dimension rotated by
  // 0 gives 30, while an aligned one gives 50.
  double length() override { return std::fabs((m_linear.getExtensionPoint2() - m_linear.getExtensionPoint1()).dotProduct(direction())); }
  void collectPoints(CTQPointArray& points) override {
    points.Add(m_linear.getExtensionPoint1());
    points.Add(m_linear.getExtensionPoint2());
  }
  CTQPoint3d refPoint() override { return m_linear.getExtensionPoint2(); }
  // The definition point may lie anywhere along the dimension line, so only the part across it
  // counts. With a horizontal line, the reference at (0, 0) and the definition point at (50, 8),
  // the offset is (0, 8).
  CTQPoint3d offsetVector() override { return across(m_linear.getDefinitionPoint() - m_chain.referencePoint()); }
  void moveLineTo(const CTQPoint3d& v) override {
    // The shift is what is still missing across the line. With the reference at (0, 0), v = (0,
    // 16) and the definition point at (50, 8), it is (0, 8), and the point ends at (50, 16). The
    // text gets the same shift, so it keeps its place relative to the line.
    const CTQPoint3d s = across(m_chain.referencePoint() + v - m_linear.getDefinitionPoint());
    m_linear.setDefinitionPoint(m_linear.getDefinitionPoint() + s);
    m_linear.setTextPosition(m_linear.getTextPosition() + s);
  }

 private:
  // The direction of the dimension line: the rotation of a rotated dimension in its plane, the
  // measured points' direction of an aligned one.
  CTQPoint3d direction() {
    if (CTQRotatedDimension* rotated = CTQRotatedDimension::cast(&m_linear)) {
      // The rotation counts from the X axis that the arbitrary axis rule derives from the normal,
      // not from the world X axis, so dimensions outside the world plane get their true direction
      // too.
      const CTQPoint3d normal = rotated->getNormal().normal();
      CTQPoint3d x = normal.arbitraryAxis();
      return x.rotateBy(rotated->getRotation(), normal).normal();
    }
    return unit(m_linear.getExtensionPoint2() - m_linear.getExtensionPoint1());
  }
  CTQPoint3d across(const CTQPoint3d& w) {
    const CTQPoint3d d = direction();
    // Takes away the part along the line, which needs d to be of length 1. If the direction is
    // zero, w comes back whole.
    return w - d * w.dotProduct(d);
  }
  CTQAlignedDimension& m_linear;
};

// Angular dimensions: the arc about the vertex through the arc point.
class AngularElement : public CTQChainDim {
 public:
  using CTQChainDim::CTQChainDim;
  int kind() const override { return 2; }
  // The measured angle (group 42, else computed).
  double length() override {
    double value = 0.0;
    // The 0.0 set before is the length if the call leaves the value alone.
    m_dimension.getMeasurement(value);
    return value;
  }
  CTQPoint3d refPoint() override { return vertex(); }
  CTQPoint3d offsetVector() override { return arcPoint() - vertex(); }
  void moveLineTo(const CTQPoint3d& v) override {
    const CTQPoint3d c = vertex();
    // Only the length of v matters here: it becomes the new radius. The arc point and the text
    // each move along their own ray from the vertex, so with the vertex at (0, 0) and r = 20 an
    // arc point at (0, 10) goes to (0, 20) and a text at (3, 4) to (12, 16).
    const double r = v.length();
    setArcPoint(c + unit(arcPoint() - c) * r);
    m_dimension.setTextPosition(c + unit(m_dimension.getTextPosition() - c) * r);
  }

 protected:
  // The two angular kinds keep the vertex and the arc point differently, so each subclass supplies
  // them and the moves above are shared.
  virtual CTQPoint3d vertex() = 0;
  virtual CTQPoint3d arcPoint() = 0;
  virtual void setArcPoint(const CTQPoint3d& p) = 0;
};

class ThreePointElement : public AngularElement {
 public:
  ThreePointElement(CTQDimSpacing& chain, CTQ3PointAngularDimension& dimension)
      : AngularElement(chain, dimension), m_angular(dimension) {}
  void collectPoints(CTQPointArray& points) override {
    const CTQPoint3d c = vertex(), a = m_angular.getExtensionPoint1(), b = m_angular.getExtensionPoint2();
    const double r = arcPoint().distanceTo(c);
    points.Add(a);
    points.Add(b);
    // The arc ends are collected besides the extension origins, so that neighbours with the same
    // radius match even when their origins lie at different distances on the common ray.
    points.Add(c + unit(a - c) * r);
    points.Add(c + unit(b - c) * r);
  }

 protected:
  CTQPoint3d vertex() override { return m_angular.getDefinitionPoint2(); }
  CTQPoint3d arcPoint() override { return m_angular.getDefinitionPoint(); }
  void setArcPoint(const CTQPoint3d& p) override { m_angular.setDefinitionPoint(p); }

 private:
  CTQ3PointAngularDimension& m_angular;
};

class TwoLineElement : public AngularElement {
 public:
  TwoLineElement(CTQDimSpacing& chain, CTQ2LineAngularDimension& dimension)
      : AngularElement(chain, dimension), m_angular(dimension) {}
  void collectPoints(CTQPointArray& points) override {
    const CTQPoint3d p13 = m_angular.getExtensionPoint1(), p14 = m_angular.getExtensionPoint2();
    const CTQPoint3d p15 = m_angular.getDefinitionPoint2(), p10 = m_angular.getDefinitionPoint();
    for (const CTQPoint3d& p : {p13, p14, p15, p10}) points.Add(p);
    // On each line the point at the arc's radius, on the arc's side of the vertex.
    const CTQPoint3d c = vertex(), arc = arcPoint();
    const double r = arc.distanceTo(c);
    // With the vertex at (0, 0), the arc point at (3, 4) and a line running along (-1, 0), the
    // product is -3, so -r is used and the point is (5, 0) and not (-5, 0).
    for (const CTQPoint3d& u : {unit(p14 - p13), unit(p10 - p15)})
      points.Add(c + u * (u.dotProduct(arc - c) >= 0.0 ? r : -r));
  }

 protected:
  // Where the two lines meet (the origin when they are parallel).
  CTQPoint3d vertex() override {
    const CTQPoint3d a = m_angular.getExtensionPoint1(), u = m_angular.getExtensionPoint2() - a;
    const CTQPoint3d b = m_angular.getDefinitionPoint2(), w = m_angular.getDefinitionPoint() - b;
    const CTQPoint3d n = u.crossProduct(w);
    // The squared length of the cross product, so the limit below stands for a length of 1e-12 and
    // keeps the division from meeting zero.
    const double nn = n.dotProduct(n);
    if (nn <= 1e-24) return CTQPoint3d();
    // Solves for the place on the first line. With a = (0, 0), u = (10, 0), b = (4, -3) and w =
    // (0, 6), n is 60 along z and the cross product with b - a is 24, so t = 24 * 60 / 3600 = 0.4
    // and the lines meet at (4, 0).
    const double t = (b - a).crossProduct(w).dotProduct(n) / nn;
    return a + u * t;
  }
  CTQPoint3d arcPoint() override { return m_angular.getArcPoint(); }
  void setArcPoint(const CTQPoint3d& p) override { m_angular.setArcPoint(p); }

 private:
  CTQ2LineAngularDimension& m_angular;
};

}  // namespace

// The element only refers to the entity, which must outlive it. Rotated and aligned dimensions
// share one element class, which tells them apart again when it works out its direction.
std::unique_ptr<CTQChainDim> CTQChainDim::make(CTQDimSpacing& chain, CTQEntity& entity) {
  if (CTQRotatedDimension* rotated = CTQRotatedDimension::cast(&entity))
    return std::make_unique<LinearElement>(chain, *rotated);
  if (CTQAlignedDimension* aligned = CTQAlignedDimension::cast(&entity))
    return std::make_unique<LinearElement>(chain, *aligned);
  if (CTQ3PointAngularDimension* angular = CTQ3PointAngularDimension::cast(&entity))
    return std::make_unique<ThreePointElement>(chain, *angular);
  if (CTQ2LineAngularDimension* angular = CTQ2LineAngularDimension::cast(&entity))
    return std::make_unique<TwoLineElement>(chain, *angular);
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Baseline chains

CTQDimSpacing::CTQDimSpacing() {
  if (TQKernelSrv* kernel = tqKernelSrv()) {
    const double s = kernel->getScale();
    // A scale of zero is replaced by 1, because setSpacing divides by it.
    m_scale = s == 0.0 ? 1.0 : s;
  }
  double dimdli = 8.0;
  TQUtilsSrv* utils = tqUtilsSrv();
  // Set back to 8.0 on failure, in case the call changed the value. DIMDLI 8 at scale 2 gives a
  // spacing of 16.
  if (!utils || !utils->getVarReal("DIMDLI", &dimdli)) dimdli = 8.0;
  m_spacing = dimdli * m_scale;
}

CTQDimSpacing::~CTQDimSpacing() { clear(); }

void CTQDimSpacing::clear() {
  // The elements go before the wrappers they refer to.
  m_elements.clear();
  m_selection.deleteAll();
}

bool CTQDimSpacing::collectFrom(CTQEntityArray& dimensions) {
  clear();
  // The pointers move over and the caller's array is then emptied, so that one array is left in
  // charge of the wrappers.
  for (int i = 0; i < dimensions.GetSize(); ++i) m_selection.Add(dimensions[i]);
  dimensions.RemoveAll();
  for (int i = 0; i < m_selection.GetSize(); ++i) {
    std::unique_ptr<CTQChainDim> element = CTQChainDim::make(*this, *m_selection[i]);
    // An element that is refused stays in the local holder and is deleted at the end of the turn,
    // while its dimension remains in the selection. The call is virtual, so a continued chain
    // applies its own rule here.
    if (element) add(element);
  }
  return !m_elements.empty();
}

bool CTQDimSpacing::collect() {
  CTQEntityArray selected;
  resbuf* filter = acutBuildList(RTDXF0, "DIMENSION", RTNONE);
  const int any = selected.selectToChange(tqDimMessage(kChainMsgSelect), filter);
  // The filter list was allocated for this call and has to be released on both outcomes.
  acutRelRb(filter);
  if (!any) {
    clear();
    return false;
  }
  return collectFrom(selected);
}

// The holder is passed by reference and emptied only on success. All elements must be of one kind
// and share one point. That point is fixed by the second element: for 0 to 10 and then 0 to 25 it
// is 0, and a later 10 to 25 is refused because it does not touch 0.
bool CTQDimSpacing::add(std::unique_ptr<CTQChainDim>& element) {
  if (!m_elements.empty()) {
    if (element->kind() != m_elements.back()->kind()) return false;
    CTQPointArray mine, theirs;
    element->collectPoints(theirs);
    if (m_elements.size() == 1) {
      m_elements.front()->collectPoints(mine);
      int shared = -1;
      // If the two share more than one point, the first in the front element's order becomes the
      // reference.
      for (int i = 0; i < mine.GetSize() && shared < 0; ++i)
        if (contains(theirs, mine[i])) shared = i;
      if (shared < 0) return false;
      m_reference = mine[shared];
    }
    if (!contains(theirs, m_reference)) return false;
  }
  m_elements.push_back(std::move(element));
  return true;
}

int CTQDimSpacing::sort() {
  std::vector<std::pair<double, CTQChainDim*>> byLength;
  for (auto& element : m_elements) {
    const double length = element->length();
    // Ownership passes to the plain pointers while they are sorted and returns to the slots below.
    // Each length is worked out once, and equal lengths keep their order of selection.
    byLength.emplace_back(length, element.release());
  }
  std::stable_sort(byLength.begin(), byLength.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < byLength.size(); ++i) m_elements[i].reset(byLength[i].second);
  return 1;
}

void tqSetDimdli(double value) {
  TQUtilsSrv* utils = tqUtilsSrv();
  CString style;
  if (utils && utils->getVarString("DIMSTYLE", &style) && !style.IsEmpty()) {
    CTQDimstyle record(style);
    // Group 43 holds DIMDLI in a style record. A style without it is left alone, and the variable
    // is set in either case.
    if (record.find(43)) {
      record.setReal(43, value);
      record.update();
    }
  }
  if (utils) utils->setVarReal("DIMDLI", value);
}

void CTQDimSpacing::setSpacing(double entered) {
  m_spacing = entered;
  // The entered distance is at drawing size: 16 at scale 2 is stored as a DIMDLI of 8, which the
  // constructor multiplies back to 16.
  tqSetDimdli(entered / m_scale);
}

void CTQDimSpacing::respace() {
  // Has to come first, because the front element gives the start and the direction for the others.
  sort();
  if (m_elements.empty()) return;
  CTQPoint3d o = m_elements.front()->offsetVector();
  // The shortest dimension stays where it is. With its offset at 10 and a spacing of 8, the next
  // ones go to 18 and 26. If its offset is zero the step is zero as well, and the others land on
  // its line.
  const CTQPoint3d step = unit(o) * m_spacing;
  for (size_t i = 1; i < m_elements.size(); ++i) {
    o += step;
    m_elements[i]->moveLineTo(o);
  }
}

int CTQDimSpacing::run() {
  if (!collect()) {
    acutPrintf("%s", tqDimMessage(kMsgNoDimension));
    return 0;
  }
  if (TQUISrv* ui = tqUISrv()) {
    double entered = m_spacing;
    // Any other answer, an unchanged value or one that is not positive keeps the present spacing
    // and leaves DIMDLI alone, but the chain is still respaced.
    if (ui->getDistNoBase(tqRealPrompt(tqDimMessage(kChainMsgSpacing), m_spacing), &entered, nullptr) == 1 &&
        entered != m_spacing && entered > 0.0)
      setSpacing(entered);
  }
  respace();
  updateChanged();
  return 1;
}

// ---------------------------------------------------------------------------------------------
// Continued chains

bool CTQDimContSpacing::add(std::unique_ptr<CTQChainDim>& element) {
  if (!m_elements.empty()) {
    CTQChainDim& first = *m_elements.front();
    if (element->kind() != m_elements.back()->kind()) return false;
    if (element->kind() == 1) {
      // Offsets lie across the dimension lines, so parallel offsets mean lines that can be brought
      // onto one. An offset of zero has no direction to compare and is let through.
      const CTQPoint3d a = first.offsetVector(), b = element->offsetVector();
      if (!a.isZero(tqDefaultTol) && !b.isZero(tqDefaultTol) && !a.isParallelTo(b, tqDefaultTol)) return false;
    } else if (!first.refPoint().isEqualWithin(element->refPoint(), tqDefaultTol)) {
      // Arcs can join only around a common vertex.
      return false;
    }
  }
  // The last element taken sets the reference. Any of them would do, as moveAllTo measures the
  // picked point from this same reference.
  m_reference = element->refPoint();
  m_elements.push_back(std::move(element));
  return true;
}

namespace {

// What a dimension style gives back to its dimensions: the arrow blocks, the fit and DIMTOFL.
struct StyleArrows {
  CString first, second;
  int fit = 0;
  int dimtofl = 0;
};

StyleArrows styleArrows(const CString& name) {
  CTQDimstyle style(name);
  // With DIMSAH on, the style has a block for each end; with it off, DIMBLK serves both.
  const bool separate = style.getDimsah() != 0;
  return {separate ? style.getDimblk1Name() : style.getDimblkName(),
          separate ? style.getDimblk2Name() : style.getDimblkName(), style.getFitMode(), style.getDimtofl()};
}

void applyStyle(CTQDimension& dimension, const StyleArrows& style) {
  dimension.setFirstArrowBlock(style.first);
  dimension.setSecondArrowBlock(style.second);
  dimension.setFitMode(style.fit);
  dimension.setDimtofl(style.dimtofl);
}

}  // namespace

void CTQDimContSpacing::restyle(CTQDimension& dimension) {
  applyStyle(dimension, styleArrows(dimension.getDimstyleName()));
  dimension.update();
}

std::vector<std::pair<size_t, size_t>> CTQDimContSpacing::neighbours() {
  // Every element's points sorted by x: a shared point can only be matched by points whose x is
  // within the tolerance, so each point is tested against its few neighbours in that order and
  // not against every point of every other element.
  struct Entry {
    CTQPoint3d point;
    size_t element;
  };
  std::vector<Entry> entries;
  // The index of the element is kept with each point, because sorting by x mixes the points of
  // different elements.
  for (size_t a = 0; a < m_elements.size(); ++a) {
    CTQPointArray points;
    m_elements[a]->collectPoints(points);
    for (int i = 0; i < points.GetSize(); ++i) entries.push_back({points[i], a});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& p, const Entry& q) { return p.point.x < q.point.x; });
  const double reach = tqDefaultTol.equalPoint();
  std::vector<std::pair<size_t, size_t>> pairs;
  // Since the entries are sorted, the inner loop can stop at the first point further away in x
  // than the tolerance. The full comparison is still needed, as points with equal x may differ in
  // y or z.
  for (size_t i = 0; i < entries.size(); ++i)
    for (size_t j = i + 1; j < entries.size() && entries[j].point.x - entries[i].point.x <= reach; ++j)
      if (entries[i].element != entries[j].element && entries[i].point.isEqualWithin(entries[j].point, tqDefaultTol))
        pairs.emplace_back(std::min(entries[i].element, entries[j].element),
                           std::max(entries[i].element, entries[j].element));
  // In the order of the elements, each pair once.
  std::sort(pairs.begin(), pairs.end());
  // Two elements may share several points, such as an extension origin and an arc end, and would
  // then be listed repeatedly. Removing repeats works only because the list is sorted.
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  return pairs;
}

void CTQDimContSpacing::restyleAndJoin(const std::vector<std::pair<size_t, size_t>>& pairs) {
  std::vector<bool> paired(m_elements.size(), false);
  for (const auto& [a, b] : pairs) paired[a] = paired[b] = true;
  // Each dimension back to its style in one write; one that has a neighbour gets the chain's fit
  // at once, which joining the arrows would give it next.
  CTQDimChainArrows arrows;
  // Each style is read once and looked up by name for later dimensions that use it.
  std::vector<std::pair<CString, StyleArrows>> styles;
  for (size_t a = 0; a < m_elements.size(); ++a) {
    CTQDimension& dimension = m_elements[a]->dimension();
    const CString name = dimension.getDimstyleName();
    auto known = std::find_if(styles.begin(), styles.end(), [&](const auto& s) { return s.first == name; });
    if (known == styles.end()) known = styles.insert(styles.end(), {name, styleArrows(name)});
    // Must come before applyFit, as it sets the fit and DIMTOFL too and would otherwise overwrite
    // the chain's values.
    applyStyle(dimension, known->second);
    if (paired[a]) arrows.applyFit(dimension);
    dimension.update();
  }
  // Runs after every dimension has been written, since the arrow test reads the drawn blocks. With
  // pairs in the order (0, 1), (1, 2), the answer for element 1 can be reused.
  for (const auto& [a, b] : pairs) arrows.adjustPair(m_elements[a]->dimension(), m_elements[b]->dimension());
}

void CTQDimContSpacing::checkLinks() { restyleAndJoin(neighbours()); }

void CTQDimContSpacing::moveAllTo(const CTQPoint3d& p) {
  // Each element takes from v what it needs. For a reference at (0, 0) and p = (40, 30), a
  // horizontal line goes to y = 30 and an arc gets radius 50, the distance of p from the vertex.
  const CTQPoint3d v = p - m_reference;
  for (auto& element : m_elements) element->moveLineTo(v);
}

void CTQDimContSpacing::lineUp(const CTQPoint3d& p) {
  // The neighbours as drawn; the lines moved before the restyle, so that one write takes both.
  const std::vector<std::pair<size_t, size_t>> pairs = neighbours();
  moveAllTo(p);
  restyleAndJoin(pairs);
  updateChanged();
}

// Goes through the whole selection, including dimensions the chain did not take; those are
// unchanged and so are normally skipped.
void CTQDimSpacing::updateChanged() {
  for (int i = 0; i < m_selection.GetSize(); ++i)
    if (!m_selection[i]->isUpToDate()) m_selection[i]->update();
}

int CTQDimContSpacing::run() {
  if (!collect()) {
    acutPrintf("%s", tqDimMessage(kMsgNoDimension));
    return 0;
  }
  TQUISrv* ui = tqUISrv();
  ads_point at;
  // Without a point nothing has been moved or restyled yet, so the command can simply end.
  if (!ui || ui->getPointNoBase(tqDimMessage(kMsgLinePoint), at) != 1) return 1;
  // The point is picked in the user coordinate system, while the elements work in world
  // coordinates.
  lineUp(tqUcsToWcs(tqPoint3dFromAds(at)));
  return 1;
}

void cmdDimbaseedit() {
  tqDimWatchOff();
  {
    // The inner braces destroy the chain and its wrappers before the watch is switched on again.
    CTQDimSpacing chain;
    chain.run();
  }
  tqDimWatchOn();
}

void cmdDimcontedit() {
  tqDimWatchOff();
  {
    CTQDimContSpacing chain;
    chain.run();
  }
  tqDimWatchOn();
}
