// The outline's elements and the arrangements of quick dimensioning: which points need a
// dimension along M, which are covered by chamfer and fillet dimensions, and the dimensions
// each arrangement makes.
#include "quickdim.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>

#include "chainarrows.h"
#include "chamfer.h"
#include "common/blockdef.h"
#include "common/dimkinds.h"
#include "common/kernelsrv.h"
#include "common/utilssrv.h"

// Takes a selected outline, already held as elements, to finished dimensions through dimension().
// Elements hand in their points, split into special and ordinary: ordinary points, sorted along M,
// become the measured positions, while both kinds settle how far out along D the dimension line
// starts. Chamfer dimensions are written before that line is fixed because they can push it
// outwards. Dimensions written here go through finish(), which applies the shared settings and
// counts successes in m_made. The direction, base point, spacing and other settings must therefore
// be in place before dimension() is called.
double CTQQuickDim::s_maxChamferEdge = -1.0;

namespace {

constexpr double kRightAngle = 1.5707963267948966;

// The index of an equal point in the list; -1 when none.
int findPoint(const CTQQuickDim& q, const CTQPointArray& points, const CTQPoint3d& p) {
  for (int i = 0; i < points.GetSize(); ++i)
    if (q.equal(points[i], p)) return i;
  return -1;
}

// Takes out the first equal point at most, which is enough for a list that has been through
// keepDistinct(). A point that is not listed leaves the list as it is.
void removePoint(const CTQQuickDim& q, CTQPointArray& points, const CTQPoint3d& p) {
  const int at = findPoint(q, points, p);
  if (at >= 0) points.RemoveAt(at);
}

// Points with a number each, found again through a grid of cells at least the equal-point
// tolerance wide: a point equal to a stored one lies in the same cell or in one of the 26 around.
class PointGrid {
 public:
  // `expected`: about how many points will be added (room is made for them at once).
  PointGrid(const CTQQuickDim& q, int expected) : m_q(q), m_cell(std::max(q.tol().equalPoint(), 1e-6)) {
    m_cells.reserve(static_cast<size_t>(std::max(expected, 0)));
    m_entries.reserve(static_cast<size_t>(std::max(expected, 0)));
  }

  // The points of a cell are chained through the entries, the newest first.
  void add(const CTQPoint3d& p, int value) {
    // A new cell starts with -1, so its first entry ends the chain. A second point in that cell
    // gets next = 0 and the cell then holds 1, so older entries stay reachable through the newest.
    const auto cell = m_cells.try_emplace(key(p), -1).first;
    m_entries.push_back({p, value, cell->second});
    cell->second = static_cast<int>(m_entries.size()) - 1;
  }
  // The largest number stored with a point equal to p; -1 when none.
  int largestAt(const CTQPoint3d& p) const {
    // Doubles as the "none" answer, so numbers stored in the grid must be 0 or greater.
    int largest = -1;
    const Key k = key(p);
    for (long long dx = -1; dx <= 1; ++dx)
      for (long long dy = -1; dy <= 1; ++dy)
        for (long long dz = -1; dz <= 1; ++dz) {
          auto found = m_cells.find(Key{k.x + dx, k.y + dy, k.z + dz});
          if (found == m_cells.end()) continue;
          for (int e = found->second; e >= 0; e = m_entries[static_cast<size_t>(e)].next) {
            const Entry& entry = m_entries[static_cast<size_t>(e)];
            // The number is compared first, which saves the tolerance test for entries that could
            // not raise the result.
            if (entry.value > largest && m_q.equal(entry.point, p)) largest = entry.value;
          }
        }
    return largest;
  }

 private:
  struct Key {
    long long x, y, z;
    bool operator==(const Key& o) const { return x == o.x && y == o.y && z == o.z; }
  };
  struct KeyHash {
    // Keys that hash alike cost time but cannot mix cells up, since operator== compares all three
    // numbers.
    size_t operator()(const Key& k) const {
      const std::hash<long long> h;
      return h(k.x) ^ (h(k.y) * 31) ^ (h(k.z) * 1009);
    }
  };
  // Far coordinates share the outermost cells: more candidates, the same answers.
  long long cellOf(double v) const { return static_cast<long long>(std::clamp(std::floor(v / m_cell), -1e15, 1e15)); }
  Key key(const CTQPoint3d& p) const { return Key{cellOf(p.x), cellOf(p.y), cellOf(p.z)}; }

  struct Entry {
    CTQPoint3d point;
    int value;
    int next;   // the cell's next entry, -1 at its end
  };

  // Held by reference: the grid must not outlive the quick dimensioning object whose tolerance it
  // uses.
  const CTQQuickDim& m_q;
  double m_cell;
  std::unordered_map<Key, int, KeyHash> m_cells;   // a cell's newest entry
  std::vector<Entry> m_entries;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Elements

void CTQQuickDimLine::collectPoints(CTQPointArray& points, const CTQPoint3d& d) const {
  // Both ends of a line along D share one position along M, so one point is enough, and the end
  // lower along D is taken. With D = (0,1,0), a line from (10,0) to (10,5) gives (10,0), whichever
  // way it was drawn.
  if (isParallel(d)) {
    points.Add(m_vector.dotProduct(d) > 0.0 ? m_start : m_end);
    return;
  }
  points.Add(m_start);
  points.Add(m_end);
}

bool CTQQuickDimLine::isChamfer(const CTQPoint3d& d) const {
  // The length must be strictly below the limit. With the limit at 14.2, a slanted edge of 10 by
  // 10 (length 14.14) is a chamfer and one of 11 by 11 (15.56) is an ordinary slanted line.
  return !isParallel(d) && !isPerpendicular(d) && m_vector.length() < m_owner->m_maxChamferEdge;
}

bool CTQQuickDimLine::isPerpendicular(const CTQPoint3d& d) const {
  return !m_vector.isZero(m_owner->tol()) && CTQVector3d(m_vector).isPerpendicularTo(d, m_owner->tol());
}

bool CTQQuickDimLine::isParallel(const CTQPoint3d& d) const {
  return !m_vector.isZero(m_owner->tol()) && m_vector.isParallelTo(d, m_owner->tol());
}

// Measures from end to end along M and puts the angle into the text. The line point lies one
// spacing above the chamfer's lower end along D; dimension() uses it to keep the main dimension
// line clear of this one.
int CTQQuickDimLine::createDimension(CTQPoint3d& linePoint) {
  const CTQPoint3d& d = m_owner->direction();
  linePoint = (m_vector.dotProduct(d) > 0.0 ? m_start : m_end) + d * m_owner->m_spacing;
  // -1 stands for an unknown precision, both without the service and when DIMADEC cannot be read;
  // it is set again after a failed read in case the call changed it.
  int precision = -1;
  if (TQUtilsSrv* utils = tqUtilsSrv())
    if (!utils->getVarInt("DIMADEC", &precision)) precision = -1;
  const CString text = tqChamferAngleText(tqChamferAngleToAxis(m_vector, m_owner->measuring()), precision);
  CTQRotatedDimension dimension;
  if (!dimension.createList(m_start, m_end, linePoint, m_owner->measuringRotation(), text)) return 0;
  return m_owner->finish(dimension, true).isNull() ? 0 : 1;
}

// The chamfer's lower end along D is dropped at once; the upper end goes only when a straight edge
// perpendicular to D carries on from it. With D = (0,1,0), a chamfer from (0,8) to (2,10) followed
// by an edge to (20,10) loses both points.
void CTQQuickDimLine::removeCoveredPoints(const CTQPoint3d& d, CTQPointArray& points) const {
  if (!isChamfer(d)) return;
  const bool endIsLower = CTQVector3d(m_vector).angleTo(d) >= kRightAngle;
  const CTQPoint3d a = endIsLower ? m_end : m_start;
  const CTQPoint3d b = endIsLower ? m_start : m_end;
  removePoint(*m_owner, points, a);
  for (const auto& element : m_owner->elements()) {
    // Kind 0 is what makes the cast to a line below valid. Other chamfers are passed over because
    // they do not continue the outline as a straight edge.
    if (element->kind() != 0 || element->isChamfer(d)) continue;
    const auto* line = static_cast<const CTQQuickDimLine*>(element.get());
    const bool atStart = m_owner->equal(line->start(), b);
    if (!atStart && !m_owner->equal(line->end(), b)) continue;
    const CTQPoint3d other = atStart ? line->end() : line->start();
    // The edge must lead away from the chamfer. For lower end (0,8), upper end (2,10) and far end
    // (20,10) the vectors are (-2,-2) and (18,0), 135 degrees apart, so the upper end goes. An
    // edge running back over the chamfer gives less than 90 degrees and keeps it.
    if (line->isPerpendicular(d) && CTQVector3d(a - b).angleTo(other - b) >= kRightAngle) {
      removePoint(*m_owner, points, b);
      break;
    }
  }
}

bool CTQQuickDimLine::hasPoint(const CTQPoint3d& p) const {
  return m_owner->equal(p, m_start) || m_owner->equal(p, m_end);
}

void CTQQuickDimArc::collectPoints(CTQPointArray& points, const CTQPoint3d&) const {
  points.Add(m_start);
  points.Add(m_end);
}

// The point on the arc is found by going from the centre towards the middle of the chord, one
// radius far. The line point is that same point; dimension() does not use it to move the main
// dimension line.
int CTQQuickDimArc::createDimension(CTQPoint3d& linePoint) {
  const double radius = m_start.distanceTo(m_centre);
  CTQPoint3d towards = m_start.midPoint(m_end) - m_centre;
  if (towards.isZero(m_owner->tol())) {
    // A half circle: its middle lies a quarter turn on from the start.
    towards = m_start - m_centre;
    // The chord's middle is the centre here and gives no direction. For centre (0,0), start (5,0)
    // and end (-5,0) the turn gives (0,5). This relies on the arc running counterclockwise about
    // the UCS Z axis from start to end.
    towards.rotateBy(kRightAngle, m_owner->ucsZ());
  }
  const CTQPoint3d p = m_centre + towards.normal() * radius;
  // Style 1 mirrors the centre through the arc point, which puts the dimension on the outer side
  // with the same radius: centre (0,0) and arc point (5,0) give (10,0).
  const CTQPoint3d centre = m_owner->m_filletStyle == 1 ? p + (p - m_centre) : m_centre;
  linePoint = p;
  CTQRadialDimension dimension;
  if (!dimension.createList(centre, p, "")) return 0;
  return m_owner->finish(dimension, false).isNull() ? 0 : 1;
}

// Drops the end where the arc's radius runs along D, which is where the arc is tangent to an edge
// perpendicular to D. For D = (0,1,0), centre (2,8) and ends (0,8) and (2,10), the radius to
// (2,10) is (0,2), so that end goes and (0,8) stays. At most one end is removed.
void CTQQuickDimArc::removeCoveredPoints(const CTQPoint3d& d, CTQPointArray& points) const {
  for (const CTQPoint3d* end : {&m_start, &m_end}) {
    const CTQPoint3d radius = *end - m_centre;
    if (!radius.isZero(m_owner->tol()) && radius.isParallelTo(d, m_owner->tol())) {
      removePoint(*m_owner, points, *end);
      return;
    }
  }
}

bool CTQQuickDimArc::hasPoint(const CTQPoint3d& p) const {
  return m_owner->equal(p, m_centre) || m_owner->equal(p, m_start) || m_owner->equal(p, m_end);
}

void CTQQuickDimCircle::collectPoints(CTQPointArray& points, const CTQPoint3d& d) const {
  // The circle's highest point along D has the same position along M as its centre, so the
  // dimension locates the centre while furthestAlongD() still sees the circle's full height.
  points.Add(m_centre + d * m_radius);
}

int CTQQuickDimCircle::createDimension(CTQPoint3d& linePoint) {
  const double spacing = m_owner->m_spacing;
  switch (m_owner->m_circleMode) {
    case 1: {
      // Turned within the UCS plane, so the angle counts from the UCS X axis.
      CTQPoint3d v = m_owner->ucsX();
      v.rotateBy(m_owner->diameterAngle(), m_owner->ucsZ());
      linePoint = m_centre + v * m_radius;
      CTQDiametricDimension dimension;
      if (!dimension.createList(m_centre - v * m_radius, linePoint, "")) return 0;
      return m_owner->finish(dimension, false).isNull() ? 0 : 1;
    }
    case 2:
    case 3: {
      const bool horizontal = m_owner->m_circleMode == 2;
      const CTQPoint3d across = horizontal ? m_owner->ucsX() : m_owner->ucsY();
      const CTQPoint3d out = horizontal ? m_owner->ucsY() : m_owner->ucsX();
      linePoint = m_centre + out * (spacing + m_radius);
      // The world rotation of the UCS X or Y axis: m_horizontal runs from the UCS X axis to the
      // world X axis, so it is subtracted, as in setDirection().
      const double rotation = (horizontal ? 0.0 : kRightAngle) - m_owner->ucsToWorldAngle();
      CTQRotatedDimension dimension;
      if (!dimension.createList(m_centre - across * m_radius, m_centre + across * m_radius, linePoint, rotation,
                                "%%c<>"))
        return 0;
      return m_owner->finish(dimension, true).isNull() ? 0 : 1;
    }
    // Mode 0 and unknown modes make nothing and leave the line point untouched.
    default:
      return 0;
  }
}

bool CTQQuickDimCircle::hasPoint(const CTQPoint3d& p) const { return m_owner->equal(p, m_centre); }

// ---------------------------------------------------------------------------------------------
// Points

void CTQQuickDim::setDirection(const CTQPoint3d& d) {
  // D must not be zero or parallel to the UCS Z axis, or the cross product below has no direction
  // to give M. D = (0,1,0) with Z = (0,0,1) gives M = (1,0,0).
  m_d = d.normal();
  m_m = m_d.crossProduct(m_ucsZ).normal();
  const double toM = m_ucsX.angleTo(m_m, m_ucsZ);
  // Turns the angle in the UCS into one from the world X axis. With m_horizontal at -30 degrees
  // and M along the UCS X axis, the rotation is 0 - (-30) = 30 degrees.
  m_rotation = toM - m_horizontal;
}

// Points are compared with the kept ones, not with those already dropped. With tolerance t, points
// at 0, 0.8t and 1.6t on one line leave 0 and 1.6t.
void CTQQuickDim::keepDistinct(CTQPointArray& points) const {
  PointGrid seen(*this, points.GetSize());
  CTQPointArray kept;
  for (int i = 0; i < points.GetSize(); ++i) {
    if (seen.largestAt(points[i]) >= 0) continue;
    seen.add(points[i], i);
    kept.Add(points[i]);
  }
  points.RemoveAll();
  points.appendAll(kept);
}

bool CTQQuickDim::further(const CTQPoint3d& a, const CTQPoint3d& b) const {
  return (a - b).dotProduct(m_d) > m_tol.equalPoint();
}

bool CTQQuickDim::samePosition(const CTQPoint3d& a, const CTQPoint3d& b) const {
  const CTQPoint3d difference = a - b;
  // The parallel test allows a deviation along M that grows with the distance between the points,
  // so this is not the same as comparing alongM() values. sortDimensionPoints() widens its search
  // band for that reason.
  return difference.isZero(m_tol) || difference.isParallelTo(m_d, m_tol);
}

void CTQQuickDim::splitPoints(CTQPointArray& special, CTQPointArray& ordinary) const {
  // Diameters about the axis are the outline's: a hole is no step of it (its own diameter comes
  // from the circle setting).
  const bool outlineOnly = m_arrangement == kSymmetric || m_arrangement == kStepDiameters;
  for (const auto& element : m_elements) {
    if (outlineOnly && element->kind() == 2) continue;
    // Special points count towards the height of the dimension line but are not measured positions
    // themselves. Lines along D, long slanted lines and circles supply the ordinary ones. A corner
    // shared by two elements may end up in both lists.
    const bool isSpecial = element->isPerpendicular(m_d) || element->isChamfer(m_d) || element->isFillet(m_d);
    element->collectPoints(isSpecial ? special : ordinary, m_d);
  }
  keepDistinct(special);
  keepDistinct(ordinary);
}

CTQPoint3d CTQQuickDim::furthestAlongD(const CTQPointArray& points) const {
  // An empty list gives a default point, so callers that need a real one must check the list
  // first.
  CTQPoint3d best = points.GetSize() > 0 ? points[0] : CTQPoint3d();
  for (int i = 1; i < points.GetSize(); ++i)
    if (further(points[i], best)) best = points[i];
  return best;
}

void CTQQuickDim::sortDimensionPoints(const CTQPointArray& ordinary, CTQPointArray& points) const {
  // Each point goes before the first listed point at a smaller position along M, or replaces (or
  // is dropped for) a listed one at the same position. Points at the same position differ along
  // M by at most the parallel tolerance times their distance, so only listed points within that
  // band of the new one's position can take it, and the list keeps decreasing positions: the
  // band is searched in list order.
  const bool keepBoth = m_arrangement == kStepDiameters;
  double extent = 0.0;
  for (int i = 0; i < ordinary.GetSize(); ++i)
    extent = std::max({extent, std::fabs(ordinary[i].x), std::fabs(ordinary[i].y), std::fabs(ordinary[i].z)});
  // No coordinate exceeds the extent in size, so two points are at most 2 * sqrt(3) = 3.46 extents
  // apart. The factor 4 covers that distance.
  const double band = m_tol.equalPoint() + 4.0 * extent * m_tol.equalVector();
  std::multimap<double, CTQPoint3d, std::greater<double>> sorted;
  for (int i = 0; i < ordinary.GetSize(); ++i) {
    const CTQPoint3d& p = ordinary[i];
    const double m = alongM(p);
    // The map runs in decreasing order, so this finds the first entry at or below m + band; the
    // loop then stops below m - band.
    auto it = sorted.lower_bound(m + band);
    bool placed = false;
    for (; it != sorted.end() && it->first >= m - band; ++it) {
      if (!keepBoth && samePosition(p, it->second)) {
        if (further(p, it->second)) {
          // The erased iterator is not used again, as the loop ends here. The new point is filed
          // under its own position, which may differ slightly from the old one.
          sorted.erase(it);
          sorted.emplace(m, p);
        }
        placed = true;
        break;
      }
      // With both sides of a step kept, a point at the same position is passed over here and goes
      // in after the band, so neither replaces the other.
      if (m > it->first && !samePosition(p, it->second)) {
        sorted.emplace_hint(it, m, p);
        placed = true;
        break;
      }
    }
    if (!placed) sorted.emplace_hint(it, m, p);
  }
  for (const auto& entry : sorted) points.Add(entry.second);
}

void CTQQuickDim::removeCoveredPoints(CTQPointArray& points) const {
  for (const auto& element : m_elements) element->removeCoveredPoints(m_d, points);
}

// Several features may share a position along M, such as the chamfers on the upper and lower
// corners of a shaft. With D = (0,1,0), chamfers (0,8)-(2,10) and (0,2)-(2,0) have highest points
// (0,8) and (2,10), so the first alone is chosen. Touching one highest point is enough. The
// pointers stay owned by m_elements.
std::vector<CTQQuickDimElement*> CTQQuickDim::chosenFeatures(bool fillets) const {
  auto isFeature = [&](const CTQQuickDimElement& e) { return fillets ? e.isFillet(m_d) : e.isChamfer(m_d); };
  CTQPointArray gathered;
  for (const auto& element : m_elements)
    if (isFeature(*element)) element->collectPoints(gathered, m_d);
  keepDistinct(gathered);
  CTQPointArray highest;
  for (int i = 0; i < gathered.GetSize(); ++i) {
    CTQPoint3d top = gathered[i];
    for (int j = 0; j < gathered.GetSize(); ++j)
      if (samePosition(gathered[j], top) && further(gathered[j], top)) top = gathered[j];
    highest.Add(top);
  }
  keepDistinct(highest);
  std::vector<CTQQuickDimElement*> chosen;
  for (const auto& element : m_elements) {
    if (!isFeature(*element)) continue;
    for (int i = 0; i < highest.GetSize(); ++i)
      if (element->hasPoint(highest[i])) {
        chosen.push_back(element.get());
        break;
      }
  }
  return chosen;
}

void CTQQuickDim::baselineSides(const CTQPointArray& points, CTQPointArray& first, CTQPointArray& second) const {
  auto insertByDistance = [](CTQPointArray& side, const CTQPoint3d& p, double distance,
                             std::vector<double>& distances) {
    // Insertion goes behind equal distances, so points equally far away keep their incoming order.
    // The distances are kept in step with the side's points and must be inserted at the same
    // index.
    size_t at = 0;
    while (at < distances.size() && distances[at] <= distance) ++at;
    side.InsertAt(static_cast<int>(at), p);
    distances.insert(distances.begin() + static_cast<long>(at), distance);
  };
  std::vector<double> firstDistances, secondDistances;
  for (int i = 0; i < points.GetSize(); ++i) {
    CTQPoint3d offset = m_basePoint - points[i];
    // Removes the part along D, which leaves the distance along M. It relies on D having unit
    // length.
    offset -= m_d * offset.dotProduct(m_d);
    if (offset.isZero(m_tol)) continue;
    // The offset runs from the point to the base, so a positive value means the point lies on the
    // -M side. With the base at 0 and points at 20, 5 and -8, the first side gets -8 and the
    // second 5, 20.
    if (offset.dotProduct(m_m) > 0.0)
      insertByDistance(first, points[i], offset.length(), firstDistances);
    else
      insertByDistance(second, points[i], offset.length(), secondDistances);
  }
}

// For four points h is 2, giving (1,2) and then (0,3). Counts of 0 and 1 give no pairs.
std::vector<std::pair<int, int>> CTQQuickDim::symmetricPairs(int count) {
  std::vector<std::pair<int, int>> pairs;
  const int h = count / 2;
  for (int k = 1; k <= h; ++k) pairs.emplace_back(h - k, h + k - 1);
  return pairs;
}

std::vector<std::pair<int, int>> CTQQuickDim::axisPairs(const CTQPointArray& points) const {
  // The points lie in decreasing order along M: those above the axis from the farthest, then
  // those below from the nearest. Matched from the axis outwards by their distance from it.
  const double axis = alongM(m_basePoint);
  // Coordinates turned from a UCS differ in their last digits: distances are equal to a
  // millionth of the outline's extent.
  double extent = 1.0;
  for (int i = 0; i < points.GetSize(); ++i) extent = std::max(extent, std::fabs(alongM(points[i]) - axis));
  const double tol = std::max(m_tol.equalPoint(), 1e-6 * extent);
  std::vector<std::pair<double, int>> above, below;
  for (int i = 0; i < points.GetSize(); ++i) {
    const double d = alongM(points[i]) - axis;
    // Points within the tolerance of the axis belong to neither side, as they have no mirror point
    // to pair with.
    if (d > tol) above.emplace_back(d, i);
    else if (d < -tol) below.emplace_back(-d, i);
  }
  // Decreasing input lists the upper side farthest first, while the lower side already starts
  // nearest the axis. Both must run outwards for the matching below.
  std::reverse(above.begin(), above.end());
  std::vector<std::pair<int, int>> pairs;
  // The nearer of two unequal distances is skipped, because the other side holds nothing left that
  // could match it. Distances 10, 20, 30 above and 10, 30 below pair 10 with 10, drop 20 and pair
  // 30 with 30.
  for (size_t a = 0, b = 0; a < above.size() && b < below.size();) {
    if (std::fabs(above[a].first - below[b].first) <= tol)
      pairs.emplace_back(above[a++].second, below[b++].second);
    else if (above[a].first < below[b].first)
      ++a;
    else
      ++b;
  }
  return pairs;
}

// ---------------------------------------------------------------------------------------------
// Dimensions

CTQEname CTQQuickDim::finish(CTQDimension& dimension, bool linear, double factor) {
  TQKernelSrv* kernel = tqKernelSrv();
  const double dimScale = kernel ? kernel->getDimScale() : 1.0;
  dimension.setDimscale(m_scale);
  // DIMLFAC multiplies the measured length. A factor of 2 with a kernel scale of 1 and a drawing
  // scale of 5 gives 2 * 1 / 5 = 0.4. The drawing scale must not be zero.
  dimension.setDimlfac(factor * dimScale / m_scale);
  // Skipped for radial, diametric and ordinate dimensions; ordinate() sets its own value
  // beforehand, which this would overwrite.
  if (linear) dimension.setHorizontalRotation(m_horizontal);
  dimension.setLayerByNumber(5);
  if (!dimension.update()) return CTQEname();
  ++m_made;
  return dimension.getEntityName();
}

CTQEname CTQQuickDim::makeRotated(const CTQPoint3d& a, const CTQPoint3d& b, const CTQPoint3d& line, const char* text,
                                  double factor) {
  CTQRotatedDimension dimension;
  if (!dimension.createList(a, b, line, m_rotation, text)) return CTQEname();
  return finish(dimension, true, factor);
}

// Stops before writing anything when no ordinary point exists. After that it returns 1 even if the
// host refuses dimensions, so m_made tells whether any were written.
int CTQQuickDim::dimension() {
  CTQPointArray special, ordinary;
  splitPoints(special, ordinary);
  if (ordinary.GetSize() == 0) return 0;
  // From here on the special list holds all the points, so edges perpendicular to D, chamfers and
  // fillets also hold the dimension line off the outline.
  special.appendAll(ordinary);
  CTQPoint3d e = furthestAlongD(special);
  CTQPointArray points;
  sortDimensionPoints(ordinary, points);

  if (m_chamfers) {
    CTQPointArray linePoints;
    for (CTQQuickDimElement* chamfer : chosenFeatures(false)) {
      CTQPoint3d at;
      if (chamfer->createDimension(at)) linePoints.Add(at);
    }
    if (linePoints.GetSize() > 0) {
      // The outline's own furthest point competes too, so a low chamfer cannot pull the line
      // inwards. With the outline's top at 50, spacing 8 and a chamfer whose lower end is at 48,
      // the chamfer line is at 56 and the main line at 64 instead of 58.
      linePoints.Add(e);
      e = furthestAlongD(linePoints);
    }
  }
  if (m_fillets) {
    for (CTQQuickDimElement* fillet : chosenFeatures(true)) {
      CTQPoint3d at;
      fillet->createDimension(at);
    }
  }
  if (m_circleMode != 0) {
    for (const auto& element : m_elements) {
      CTQPoint3d at;
      if (element->kind() == 2) element->createDimension(at);
    }
  }

  const CTQPoint3d l = e + m_d * m_spacing;
  switch (m_arrangement) {
    case kChained:
      // Covered points must go before the spans are formed, since each remaining point ends one
      // span and starts the next. The symmetric, half diameter and step arrangements keep them.
      removeCoveredPoints(points);
      chained(points, l);
      break;
    case kBaseline:
      removeCoveredPoints(points);
      baseline(points, l, false);
      break;
    case kSymmetric:
      symmetric(points, l);
      break;
    case kOrdinate:
      removeCoveredPoints(points);
      ordinate(points, l);
      break;
    case kHalfDiameters:
      baseline(points, l, true);
      break;
    case kStepDiameters:
      steps(points);
      break;
    default:
      break;
  }
  return 1;
}

// n points give at most n - 1 dimensions, all on the line through l; none or one point gives
// nothing.
void CTQQuickDim::chained(const CTQPointArray& points, const CTQPoint3d& l) {
  CTQDimChainArrows arrows;
  std::unique_ptr<CTQRotatedDimension> previous;
  for (int i = 1; i < points.GetSize(); ++i) {
    // Made with the chain's fit already, so that joining the arrows writes only what it changes.
    auto dimension = std::make_unique<CTQRotatedDimension>();
    if (!dimension->createList(points[i - 1], points[i], l, m_rotation, "")) continue;
    arrows.applyFit(*dimension);
    if (finish(*dimension, true).isNull()) continue;
    // Joined to the last one made while both are fresh and open: a pass over the whole chain
    // afterwards reads every dimension back from memory long out of the cache.
    if (previous) arrows.adjustPair(*previous, *dimension);
    // Hands the dimension on as the left partner of the next join, so at most two are held at a
    // time.
    previous = std::move(dimension);
  }
}

void CTQQuickDim::baseline(const CTQPointArray& points, const CTQPoint3d& l, bool half) {
  if (half) {
    CTQBlockDef arrow;
    // Loaded before the loop because the dimensions below name this block as their first arrow.
    arrow.openOrLoad("P-HLFARW", "P-HLFARW");
  }
  CTQPointArray first, second;
  baselineSides(points, first, second);
  for (const CTQPointArray* side : {&first, &second}) {
    for (int i = 0; i < side->GetSize(); ++i) {
      // Each side is ordered nearest first, so shorter dimensions lie inside longer ones. With
      // spacing 8 the lines are 0, 8 and 16 beyond l, and both sides start at l.
      const CTQPoint3d line = l + m_d * (m_spacing * i);
      if (!half) {
        makeRotated(m_basePoint, (*side)[i], line, "");
        continue;
      }
      CTQRotatedDimension dimension;
      if (!dimension.createList(m_basePoint, (*side)[i], line, m_rotation, "%%c<>")) continue;
      dimension.setFitMode(3);
      dimension.setDimtix(1);
      dimension.setFirstArrowBlock("P-HLFARW");
      dimension.setDimse1(0);
      // The factor 2 shows the whole diameter although the distance from the base point to the
      // outline is measured: 15 reads as 30.
      finish(dimension, true, 2.0);
    }
  }
}

// Pairs come from the axis outwards, so the smallest diameter gets the line nearest the outline
// and each further one moves out by one spacing.
void CTQQuickDim::symmetric(const CTQPointArray& points, const CTQPoint3d& l) {
  int k = 0;
  for (const auto& [i, j] : axisPairs(points)) makeRotated(points[i], points[j], l + m_d * (m_spacing * k++), "%%c<>");
}

void CTQQuickDim::ordinate(const CTQPointArray& points, const CTQPoint3d& l) {
  // D at right angles to the UCS X axis means M runs along it, so the X coordinate is shown;
  // otherwise it is the Y coordinate.
  const bool xDatum = CTQVector3d(m_d).isPerpendicularTo(m_ucsX, m_tol);
  for (int i = 0; i < points.GetSize(); ++i) {
    const CTQPoint3d& p = points[i];
    // Moves the point along D up to the level of l, which lines up the leader ends. With D =
    // (0,1,0), p = (3,10) and l at height 58, the leader ends at (3,58).
    const CTQPoint3d leaderEnd = p + m_d * (l - p).dotProduct(m_d);
    CTQOrdinateDimension dimension;
    if (!dimension.createList(m_basePoint, p, leaderEnd, xDatum ? 1 : 0, "")) continue;
    // Measured along the UCS axes, as the host's own ordinate dimensions are.
    dimension.setHorizontalRotation(-m_horizontal);
    finish(dimension, false);
  }
}

// Places each diameter on the step itself, across the middle of the line that forms it, so no
// common dimension line is needed.
void CTQQuickDim::steps(const CTQPointArray& points) {
  // The ends of the lines along D by element number: the last line at F or G is the largest.
  PointGrid lineEnds(*this, 2 * static_cast<int>(m_elements.size()));
  for (size_t e = 0; e < m_elements.size(); ++e) {
    if (m_elements[e]->kind() != 0 || !m_elements[e]->isParallel(m_d)) continue;
    const auto* line = static_cast<const CTQQuickDimLine*>(m_elements[e].get());
    lineEnds.add(line->start(), static_cast<int>(e));
    lineEnds.add(line->end(), static_cast<int>(e));
  }
  for (const auto& [i, j] : axisPairs(points)) {
    const CTQPoint3d& f = points[i];
    const CTQPoint3d& g = points[j];
    const int last = std::max(lineEnds.largestAt(f), lineEnds.largestAt(g));
    // No line along D ends at either point, as at the end of a long taper, so there is no step to
    // place the diameter on.
    if (last < 0) continue;
    // The cast is valid because the grid was filled with numbers of lines alone.
    const auto* found = static_cast<const CTQQuickDimLine*>(m_elements[last].get());
    const CTQPoint3d c = found->start().midPoint(found->end());
    // Moves F and G along D to the level of c. With M = (1,0,0), F = (20,0), G = (-20,0) and a
    // line from (20,0) to (20,30), c is (20,15) and the points become (20,15) and (-20,15),
    // measuring 40.
    makeRotated(c - m_m * alongM(c - f), c - m_m * alongM(c - g), c, "%%c<>");
  }
}
