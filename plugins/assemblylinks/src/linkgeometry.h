// The geometry of links, free of the drawing: the frame of a pin in the drawing, the transform
// that puts a child part on its parent's pin, the path drawn between two pins, a frame from
// three points and the segments of a direction arrow.
#pragma once

#include <vector>

#include "cad/geometry.h"

namespace linkgeom {

struct Frame {
  AcGePoint3d origin;
  AcGeVector3d x = AcGeVector3d::kXAxis, y = AcGeVector3d::kYAxis, z = AcGeVector3d::kZAxis;
  AcGeMatrix3d matrix() const;
  static Frame of(const AcGeMatrix3d& m);
};

// A pin's own frame carried by its part's block transform, each axis normalised, and each axis
// reversed whose scale factor of the part is negative.
Frame pinFrame(const AcGeMatrix3d& pinSystem, const AcGeMatrix3d& blockTransform, const AcGeScale3d& scale);

// The offset a mode adds to the extrusion (modes 1, 2, 3; 0 otherwise).
double modeOffset(int mode, double extrusion, double highOffset, double lowOffset, double explodeFactor);

// What moves the child from where it stands: its pin frame C onto the parent's pin frame F, turned
// by `angle` about F's Z axis, moved by `offset` along it, and turned half round about F's Y axis
// when the orientation is 0.
AcGeMatrix3d alignment(const Frame& child, const Frame& parent);
AcGeMatrix3d turnAndOffset(const Frame& parent, double angle, double offset);
AcGeMatrix3d flip(const Frame& parent);
AcGeMatrix3d placement(const Frame& child, const Frame& parent, double angle, double offset, int orientation);

// The axis nearest to v: 0 +X, 1 +Y, 2 +Z, 3 -X, 4 -Y, 5 -Z (the earlier on equal angles).
int nearestAxis(const AcGeVector3d& v);
AcGeVector3d axisVector(int axis);
// The path from O to P: the two points when they differ along one axis only, else four points
// with two corners on a plane through their midpoint.
std::vector<AcGePoint3d> linkPath(const AcGePoint3d& o, const AcGePoint3d& p);

// A frame from an origin, a point on the X axis and a point in the XY plane: X = a - o,
// Z = X x (b - o), Y = Z x X. False for equal points or parallel directions.
bool frameFrom3Points(const AcGePoint3d& o, const AcGePoint3d& a, const AcGePoint3d& b, Frame& out);

// The segments of an arrow of length `length` from the origin along the direction: the shaft,
// then 20 lines from the head's circle (radius length/20, at a tenth of the length before the tip)
// to the tip.
std::vector<std::pair<AcGePoint3d, AcGePoint3d>> arrowSegments(const AcGeVector3d& direction,
                                                                const AcGePoint3d& origin, double length);

}  // namespace linkgeom
