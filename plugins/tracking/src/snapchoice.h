// The snap kinds, the choice of one snapped point among the candidates of an evaluation, and
// the shapes of the markers: pure functions, without host or drawing.
#pragma once

#include <vector>

#include "cad/geometry.h"
#include "tracklist.h"

enum SnapKind {
  kSnapNone = -1, kSnapInt = 1, kSnapEnd, kSnapCen, kSnapQua, kSnapMid, kSnapNea, kSnapPer, kSnapTan,
  kSnapPar, kSnapCog, kSnapAng, kSnapIns, kSnapKindCount
};

// One candidate point per kind, found or not.
struct SnapCandidates {
  bool found[kSnapKindCount] = {};
  AcGePoint3d point[kSnapKindCount];
  void set(int kind, const AcGePoint3d& p) {
    found[kind] = true;
    point[kind] = p;
  }
};

// The kind chosen (kSnapNone when none) and its point in out. Primary kinds, nearest first and
// at equal distances in the order endpoint, centre, quadrant, midpoint, intersection, insertion
// (with screen distances intersection before midpoint), count when nearer than the marker size;
// without one, the perpendicular then the tangent point, and a nearest point found replaces
// either.
int chooseSnap(const SnapCandidates& candidates, const AcGePoint3d& cursor, double markerSize,
               const SnapMetric& metric, AcGePoint3d& out);

// A marker as drawn: parts of one colour each, with segments as offsets from the marker point.
struct MarkerPart {
  int colour = 0;
  std::vector<AcGePoint2d> points;   // pairs: each two points one segment
};
// The marker of a kind of size s; empty for a kind outside 1 to 12.
std::vector<MarkerPart> markerShape(int kind, double s, int colour);
// A regular polygon of n sides about the origin, the first corner on the x axis; empty when n < 1.
MarkerPart polygonShape(double radius, int colour, int n);
