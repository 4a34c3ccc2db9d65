// The pieces of a curve entity in world coordinates, for its snap points and intersections.
#pragma once

#include "cad/entity.h"
#include "ge/curvegeom.h"

namespace cad {

// The shape of a curve, made in scratch (or a spline's kept flattening, valid while the spline
// is unchanged); null when the entity is not a curve the host answers for. Curves of zero length
// give a shape without pieces.
const ge::Shape* curveShape(const AcDbEntity* e, ge::Shape& scratch);
// Lightweight, 2D and 3D polylines (polylines.cpp); false for other entities.
bool polylineShape(const AcDbEntity* e, ge::Shape& s);
// Adds the world extents of an arc (centre in the plane's OCS, angles counter-clockwise).
void addArcExtents(const AcGePoint3d& ocsCenter, const AcGeVector3d& normal, double radius, double start,
                   double end, AcDbExtents& e);

}  // namespace cad
