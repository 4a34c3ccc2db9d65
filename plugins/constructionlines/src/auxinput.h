// The shared input and construction routines of the construction commands: point input turned
// into world coordinates, picking a straight segment or a circle (also inside blocks), making one
// construction line or circle on the construction layer (defined layer 3), points across a line
// and tangent points from a point to a circle, and a distance input that takes a list of
// distances. Points are world coordinates unless said otherwise. Every routine answers its
// failure by its result and prints nothing.
#pragma once

#include "common/geometry.h"
#include "common/matrix3d.h"

// The construction layer's definition number.
constexpr int kTQAuxConstructionLayer = 3;

// A point picked with message 1; 1 when one was given, 0 on Enter, cancel or a keyword.
int tqAuxPickPoint(CTQPoint3d& out);
// A point picked with message 2 and a rubber band from the base; as tqAuxPickPoint.
int tqAuxPickPointFrom(const CTQPoint3d& base, CTQPoint3d& out);
// A straight piece (line, construction line, ray or straight polyline segment) picked with
// message 10: two points on it. 0 for nothing picked or any other kind of object.
int tqAuxPickSegment(CTQPoint3d& start, CTQPoint3d& end);
// As tqAuxPickSegment, and the point at which the piece was picked.
int tqAuxPickSegmentAt(CTQPoint3d& start, CTQPoint3d& end, CTQPoint3d& pick);
// A circle or arc picked with message 11 (an arc stands for its circle): its centre and radius
// as the nesting blocks place it (the radius times the largest axis scale) and the pick point.
int tqAuxPickCircle(CTQPoint3d& centre, double& radius, CTQPoint3d& pick);

// A construction line through the point along the direction (written as given) on the
// construction layer; non-zero when it was made, 0 when the layer could not be made current.
int tqAuxMakeXline(const CTQPoint3d& point, const CTQPoint3d& direction);
// Keeps the construction layer current while a command makes a batch of lines (XLAUTOM,
// XLGRID): the lines made meanwhile skip their own switch of the current layer, and the user's
// layer comes back when the scope ends.
class CTQAuxConstructionLayerScope {
 public:
  CTQAuxConstructionLayerScope();
  ~CTQAuxConstructionLayerScope();
  CTQAuxConstructionLayerScope(const CTQAuxConstructionLayerScope&) = delete;
  CTQAuxConstructionLayerScope& operator=(const CTQAuxConstructionLayerScope&) = delete;

 private:
  bool held_ = false;
};
// The constructions one answer asked for are made (`made` non-zero): a finished round of the
// command, which an Escape at the next prompt keeps and a loop stopped in the next round leaves.
// Answers `made`.
int tqAuxRoundMade(int made);
// A construction circle about the UCS Z axis on the construction layer; non-zero when made.
int tqAuxMakeCircle(const CTQPoint3d& centre, double radius);
// The construction line through a and b (direction a - b normalised); nothing (0) when the
// points coincide within the point tolerance.
int tqAuxLineThrough(const CTQPoint3d& a, const CTQPoint3d& b);

// The two points at distance r from b across the vector v (b + r·d, b - r·d with d the
// perpendicular of v in the XY plane), found as the intersections of a line and a circle;
// false unless exactly two points result.
bool tqAuxPerpendicularPoints(const CTQPoint3d& v, const CTQPoint3d& b, double r, CTQPointArray& points);
// The points of contact of the two tangents from a to the circle (b, r); false when a lies
// inside or on the circle.
bool tqAuxTangentPoints(const CTQPoint3d& a, const CTQPoint3d& b, double r, CTQPointArray& points);

// One or more distances: a distance, a typed list "d1;d2;..." or Enter for the default (a
// negative default: none). The prompt is shown as it is without a default, else formatted with
// the default. With an option context the option toolbar (when loaded) shows that section while
// the input runs. Items of a typed list that do not read wholly as a finite number are left out;
// 1 when at least one value results. `base` is a UCS point for the rubber band, or null.
int tqAuxGetDistances(const CTQPoint3d* base, const char* prompt, double defaultValue,
                      CArray<double, double>& values, const char* optionContext);

// The largest length of the three axis columns of the matrix.
double tqAuxMatrixScale(const CTQMatrix3d& m);
// The angle between two vectors, 0 to pi (arc cosine of the normalised dot product, clamped);
// 0 when either is a zero vector.
double tqAuxAngleBetween(const CTQPoint3d& a, const CTQPoint3d& b);
// The module's message text (borrowed); "" when there is none.
const char* tqAuxMessage(int number);
