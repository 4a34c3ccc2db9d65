// The automatic rows and columns of balloons: where each balloon goes for a first position, and
// the leaders untangled by swapping the balloons of crossing leaders. anchors[i] is the part's
// point of the i-th target, balloons[i] its balloon's point; both lists have the same length.
#pragma once

#include <vector>

#include "cad/geometry.h"

struct TQBalloonRowSizes {
  double nominalWidth = 0;
  double spacing = 0;
  double radius = 0;
};

// The order of the targets by their anchors' X (or Y), ascending, equal values in their order.
std::vector<int> tqBalloonOrder(const std::vector<AcGePoint3d>& anchors, bool byY);
// A row from p0 to the right; with radius 0 a balloon that passes from the right of its part to
// its left gets one more nominal width. The anchors take p0's Z. Answers tqUntangleLeaders.
int tqLayoutAlongX(const AcGePoint3d& p0, std::vector<AcGePoint3d>& anchors, std::vector<AcGePoint3d>& balloons,
                   const TQBalloonRowSizes& sizes);
// A column from p0 downward, radius + spacing apart.
int tqLayoutAlongY(const AcGePoint3d& p0, std::vector<AcGePoint3d>& anchors, std::vector<AcGePoint3d>& balloons,
                   const TQBalloonRowSizes& sizes);
// True when the two segments cross at one point inside both (touching, collinear and
// overlapping segments do not count).
bool tqSegmentsCrossProperly(const AcGePoint3d& a1, const AcGePoint3d& b1, const AcGePoint3d& a2,
                             const AcGePoint3d& b2);
// True when the segments lie on one line and share more than a point.
bool tqSegmentsOverlap(const AcGePoint3d& a1, const AcGePoint3d& b1, const AcGePoint3d& a2, const AcGePoint3d& b2);
inline constexpr int kBalloonUntanglePasses = 100;

// Swaps the balloons of crossing leaders (parts at different points), pass after pass, at most
// kBalloonUntanglePasses passes. 1 when no leaders of different parts cross or overlap any
// more, 0 when some still do (leaders on one line that no swap separates).
int tqUntangleLeaders(const std::vector<AcGePoint3d>& anchors, std::vector<AcGePoint3d>& balloons);
