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
  return tqUntangleLeaders(anchors, balloons);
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
  return tqUntangleLeaders(anchors, balloons);
}
