// The current user coordinate system (UCS) of the drawing: its origin and X and Y axes in world
// coordinates, kept as the drawing's UCSORG, UCSXDIR and UCSYDIR (saved with it). Typed points
// are in the UCS; acedTrans (input.h) converts between every system.
//
// The UCS command (one undo step each):
//   Origin  "Specify new origin point <0,0,0>:"               the axes stay
//   Z       "Specify rotation angle about Z axis <90>:"       turns X and Y about the UCS Z axis
//   3point  origin, a point on the positive X axis, a point in the positive-Y half of the
//           XY plane; a zero X axis or three collinear points are refused, the UCS kept
//   Prev    the UCS before the last change by the command (ten are kept per drawing)
//   World   the world coordinate system (also Enter)
#pragma once

#include <string>

#include "cad/geometry.h"
#include "cad/resbuf.h"
#include "cad/status.h"

// The UCS as a matrix from UCS to world coordinates (columns: X, Y, Z axes, origin).
Acad::ErrorStatus acedGetCurrentUCS(AcGeMatrix3d& mat);
// Makes the coordinate system of a matrix current: its X and Y columns must be finite, of
// length and not parallel (eInvalidInput otherwise, the UCS kept); Y is made perpendicular to X.
Acad::ErrorStatus acedSetCurrentUCS(const AcGeMatrix3d& mat);
// A point (vec false) or a displacement (vec true) from the UCS to world coordinates and back.
// p and q may be the same array. False without a drawing.
bool acdbUcs2Wcs(const ads_point p, ads_point q, bool vec);
bool acdbWcs2Ucs(const ads_point p, ads_point q, bool vec);

namespace cad {

struct UcsFrame {
  AcGePoint3d origin;
  AcGeVector3d x{1, 0, 0}, y{0, 1, 0};
};

// The current UCS of the current drawing (the world when there is none).
UcsFrame currentUcsFrame();
// Checks and makes a UCS current (one journaled change of the drawing); `why` says what is wrong
// with a refused one. With `remember` the UCS before goes to the drawing's previous list.
bool setCurrentUcs(const UcsFrame& ucs, bool remember, std::string* why = nullptr);
void registerUcsCommand();

}  // namespace cad
