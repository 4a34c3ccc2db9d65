// The pieces of a curve entity in world coordinates, for its snap points and intersections.
#pragma once

#include "cad/entity.h"
#include "ge/curvegeom.h"

namespace cad {

// False when the entity is not a curve the host answers for. Curves of zero length give a shape
// without pieces.
bool curveShape(const AcDbEntity* e, ge::Shape& s);
// Lightweight, 2D and 3D polylines (polylines.cpp).
bool polylineShape(const AcDbEntity* e, ge::Shape& s);

}  // namespace cad
