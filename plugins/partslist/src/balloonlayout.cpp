// Rows and columns of balloons and the untangling of their leaders.
#include "partslist/balloonlayout.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace {

// The sign of the turn a -> b -> c in the XY plane: 1 left, -1 right, 0 on one line.
int balloonTurn(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c) {
  const double cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  return cross > 0 ? 1 : cross < 0 ? -1 : 0;
}

bool balloonSameXY(const AcGePoint3d& a, const AcGePoint3d& b) { return a.x == b.x && a.y == b.y; }

}  // namespace

std::vector<int> tqBalloonOrder(const std::vector<AcGePoint3d>& anchors, bool byY) {
  std::vector<int> order(anchors.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return byY ? anchors[a].y < anchors[b].y : anchors[a].x < anchors[b].x;
  });
  return order;
}

bool tqSegmentsCrossProperly(const AcGePoint3d& a1, const AcGePoint3d& b1, const AcGePoint3d& a2,
                             const AcGePoint3d& b2) {
  const int d1 = balloonTurn(a2, b2, a1), d2 = balloonTurn(a2, b2, b1), d3 = balloonTurn(a1, b1, a2), d4 = balloonTurn(a1, b1, b2);
  return d1 * d2 < 0 && d3 * d4 < 0;
}

bool tqSegmentsOverlap(const AcGePoint3d& a1, const AcGePoint3d& b1, const AcGePoint3d& a2, const AcGePoint3d& b2) {
  if (balloonTurn(a1, b1, a2) != 0 || balloonTurn(a1, b1, b2) != 0) return false;
  // On one line: compare along the line's longer axis.
  const bool alongX = std::fabs(b1.x - a1.x) >= std::fabs(b1.y - a1.y);
  auto at = [&](const AcGePoint3d& p) { return alongX ? p.x : p.y; };
  const double lo = std::max(std::min(at(a1), at(b1)), std::min(at(a2), at(b2)));
  const double hi = std::min(std::max(at(a1), at(b1)), std::max(at(a2), at(b2)));
  return hi > lo;
}

int tqUntangleLeaders(const std::vector<AcGePoint3d>& anchors, std::vector<AcGePoint3d>& balloons) {
  const size_t n = std::min(anchors.size(), balloons.size());
  // A pass compares every leader with every other and swaps the balloons of each crossing pair
  // at once; passes repeat until one swaps nothing. Each swap of a proper crossing shortens the
  // leaders in total, so the passes end; the bound keeps the work in step with the drawing.
  bool swapped = true;
  for (int pass = 0; swapped && pass < kBalloonUntanglePasses; ++pass) {
    swapped = false;
    for (size_t i = 0; i < n; ++i)
      for (size_t j = 1; j < n; ++j) {
        if (i == j || balloonSameXY(anchors[i], anchors[j])) continue;
        if (!tqSegmentsCrossProperly(anchors[i], balloons[i], anchors[j], balloons[j])) continue;
        std::swap(balloons[i], balloons[j]);
        swapped = true;
      }
  }
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j)
      if (!balloonSameXY(anchors[i], anchors[j]) &&
          (tqSegmentsCrossProperly(anchors[i], balloons[i], anchors[j], balloons[j]) ||
           tqSegmentsOverlap(anchors[i], balloons[i], anchors[j], balloons[j])))
        return 0;
  return 1;
}

namespace {

// A leader's part seen from the row: u along the row, h its distance from the row's line.
struct RowAnchor {
  double u = 0;
  double h = 0;
  size_t index = 0;
};

// Whether anchor a is taken before b by the balloon at u = p: the ray from the balloon to it
// turns furthest toward the row's start, (p - u) / h largest; on one ray the nearer one, then the
// first in the list.
bool takenBefore(const RowAnchor& a, const RowAnchor& b, double p) {
  const double left = (p - a.u) * b.h, right = (p - b.u) * a.h;
  if (left != right) return left > right;
  if (a.h != b.h) return a.h < b.h;
  return a.index < b.index;
}

// The anchors of one side of the row as a kinetic tournament: each node keeps the anchor its
// subtree gives the balloon at the current position, and the position from which the loser of
// its last match would win. Positions only grow, and a taken anchor leaves its leaf.
class RowTournament {
 public:
  explicit RowTournament(std::vector<RowAnchor> anchors) : anchors_(std::move(anchors)) {
    size_ = 1;
    while (size_ < anchors_.size()) size_ *= 2;
    winner_.assign(2 * size_, kNone);
    nextChange_.assign(2 * size_, kNever);
    for (size_t i = 0; i < anchors_.size(); ++i) winner_[size_ + i] = i;
    for (size_t node = size_ - 1; node >= 1; --node) match(node, -kNever);
  }

  // The anchor the balloon at p takes; it leaves the tournament.
  size_t take(double p) {
    advance(1, p);
    const size_t won = winner_[1];
    if (won == kNone) return kNone;
    size_t node = size_ + won;
    winner_[node] = kNone;
    for (node /= 2; node >= 1; node /= 2) match(node, p);
    return anchors_[won].index;
  }

 private:
  static constexpr size_t kNone = static_cast<size_t>(-1);
  static constexpr double kNever = 1e300;

  void advance(size_t node, double p) {
    if (node >= size_ || nextChange_[node] > p) return;
    advance(2 * node, p);
    advance(2 * node + 1, p);
    match(node, p);
  }

  // The node's winner at p and when that may change.
  void match(size_t node, double p) {
    const size_t a = winner_[2 * node], b = winner_[2 * node + 1];
    double change = std::min(nextChange_[2 * node], nextChange_[2 * node + 1]);
    if (a == kNone || b == kNone) {
      winner_[node] = a == kNone ? b : a;
    } else {
      const bool aWins = takenBefore(anchors_[a], anchors_[b], p);
      const RowAnchor& w = anchors_[aWins ? a : b];
      const RowAnchor& o = anchors_[aWins ? b : a];
      winner_[node] = aWins ? a : b;
      // The nearer anchor's ray turns faster as the balloons move on: it wins from t on.
      if (o.h < w.h) {
        double t = (w.u * o.h - o.u * w.h) / (o.h - w.h);
        if (!(t > p)) t = std::nextafter(p, kNever);
        change = std::min(change, t);
      }
    }
    nextChange_[node] = change;
  }

  std::vector<RowAnchor> anchors_;
  size_t size_ = 1;
  std::vector<size_t> winner_;
  std::vector<double> nextChange_;
};

// The balloons of one side of the row given to its anchors from the row's start on: each takes
// the anchor whose leader leaves every other anchor and every later balloon on one side, so no
// two leaders cross.
void assignSide(const std::vector<RowAnchor>& side, std::vector<std::pair<double, AcGePoint3d>> places,
                std::vector<AcGePoint3d>& balloons) {
  std::stable_sort(places.begin(), places.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  RowTournament tournament(side);
  for (const auto& [u, point] : places) balloons[tournament.take(u)] = point;
}

// Leaders lying on the row's line itself overlap unless their stretches are apart.
bool onLineLeadersOverlap(const std::vector<AcGePoint3d>& anchors, const std::vector<AcGePoint3d>& balloons,
                          const std::vector<size_t>& onLine) {
  for (size_t i = 0; i < onLine.size(); ++i)
    for (size_t j = i + 1; j < onLine.size(); ++j) {
      const size_t a = onLine[i], b = onLine[j];
      if (!balloonSameXY(anchors[a], anchors[b]) &&
          tqSegmentsOverlap(anchors[a], balloons[a], anchors[b], balloons[b]))
        return true;
    }
  return false;
}

// The balloons (on one line, u along it) given to the anchors so that no leaders cross: each side
// of the line on its own, the balloons it had; leaders on the line in the order of their parts.
int untangleRow(const std::vector<AcGePoint3d>& anchors, std::vector<AcGePoint3d>& balloons, bool byY) {
  const size_t n = std::min(anchors.size(), balloons.size());
  if (n == 0) return 1;
  const auto along = [byY](const AcGePoint3d& p) { return byY ? p.y : p.x; };
  const auto across = [byY](const AcGePoint3d& p) { return byY ? p.x : p.y; };
  const double line = across(balloons[0]);
  std::vector<RowAnchor> below, above;
  std::vector<std::pair<double, AcGePoint3d>> belowPlaces, abovePlaces, onLinePlaces;
  std::vector<size_t> onLine;
  for (size_t i = 0; i < n; ++i) {
    const double offset = across(anchors[i]) - line;
    RowAnchor anchor{along(anchors[i]), std::fabs(offset), i};
    if (offset < 0) {
      below.push_back(anchor);
      belowPlaces.emplace_back(along(balloons[i]), balloons[i]);
    } else if (offset > 0) {
      above.push_back(anchor);
      abovePlaces.emplace_back(along(balloons[i]), balloons[i]);
    } else {
      onLine.push_back(i);
      onLinePlaces.emplace_back(along(balloons[i]), balloons[i]);
    }
  }
  assignSide(below, std::move(belowPlaces), balloons);
  assignSide(above, std::move(abovePlaces), balloons);
  std::stable_sort(onLine.begin(), onLine.end(),
                   [&](size_t a, size_t b) { return along(anchors[a]) < along(anchors[b]); });
  std::stable_sort(onLinePlaces.begin(), onLinePlaces.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t k = 0; k < onLine.size(); ++k) balloons[onLine[k]] = onLinePlaces[k].second;
  return onLineLeadersOverlap(anchors, balloons, onLine) ? 0 : 1;
}

}  // namespace

int tqLayoutAlongX(const AcGePoint3d& p0, std::vector<AcGePoint3d>& anchors, std::vector<AcGePoint3d>& balloons,
                   const TQBalloonRowSizes& sizes) {
  balloons.assign(anchors.size(), p0);
  if (anchors.empty()) return 1;
  for (AcGePoint3d& a : anchors) a.z = p0.z;
  int side = p0.x > anchors[0].x ? 1 : 0;
  double x = p0.x;
  for (size_t i = 1; i < anchors.size(); ++i) {
    x += sizes.nominalWidth + sizes.spacing;
    if (sizes.radius == 0) {
      if (x < anchors[i].x && side == 1) x += sizes.nominalWidth;
      side = x < anchors[i].x ? 0 : 1;
    }
    balloons[i] = AcGePoint3d(x, p0.y, p0.z);
  }
  return untangleRow(anchors, balloons, false);
}

int tqLayoutAlongY(const AcGePoint3d& p0, std::vector<AcGePoint3d>& anchors, std::vector<AcGePoint3d>& balloons,
                   const TQBalloonRowSizes& sizes) {
  balloons.assign(anchors.size(), p0);
  if (anchors.empty()) return 1;
  for (AcGePoint3d& a : anchors) a.z = p0.z;
  double y = p0.y;
  for (size_t i = 1; i < anchors.size(); ++i) {
    y -= sizes.radius + sizes.spacing;
    balloons[i] = AcGePoint3d(p0.x, y, p0.z);
  }
  return untangleRow(anchors, balloons, true);
}
