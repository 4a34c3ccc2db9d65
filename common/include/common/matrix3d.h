// CTQMatrix3d: the plug-ins' 4 x 4 transformation matrix, row after row, points as columns
// (p' = M * (x, y, z, 1)); the translation stands in the fourth column. A product A x B applied
// to a point applies B first.
#pragma once

#include "common/geometry.h"

class CTQMatrix3d {
 public:
  double entry[4][4];

  constexpr CTQMatrix3d() : entry{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}} {}   // identity
  explicit CTQMatrix3d(const CTQPoint3d& translation);   // as setToTranslation

  CTQMatrix3d& setToIdentity();
  CTQMatrix3d& copyFrom(const CTQMatrix3d& m);
  // result = this x right (computed into a temporary first); answers the result.
  CTQMatrix3d& multiply(CTQMatrix3d& result, const CTQMatrix3d& right) const;
  // this = a x b; correct when this is a or b.
  CTQMatrix3d& setToProduct(const CTQMatrix3d& a, const CTQMatrix3d& b);
  // this = m x this.
  CTQMatrix3d& preMultiplyBy(const CTQMatrix3d& m);
  // Sets the fourth column's upper three entries; the rest unchanged.
  CTQMatrix3d& setTranslation(const CTQPoint3d& v);
  CTQMatrix3d& setToTranslation(const CTQPoint3d& v);
  // The axes as the first three columns, the origin as the fourth, bottom row (0, 0, 0, 1).
  CTQMatrix3d& setCoordSystem(const CTQPoint3d& origin, const CTQPoint3d& xAxis, const CTQPoint3d& yAxis,
                              const CTQPoint3d& zAxis);
  // Rotation by the angle about the axis through the centre: T(centre) x R x T(-centre).
  CTQMatrix3d& setToRotationAxis(double angle, const CTQPoint3d& axis, const CTQPoint3d& centre);
  // Uniform scaling about the centre: T(centre) x S x T(-centre).
  CTQMatrix3d& setToScaling(double factor, const CTQPoint3d& centre);
  // The inverse into result (which may be this): 1. A singular matrix answers 0 and leaves the
  // result as it was.
  int invert(CTQMatrix3d& result) const;
  // This matrix replaced by its inverse (through a temporary); a singular one stays as it was.
  int invertInPlace();
  // this = this x m.
  CTQMatrix3d& operator*=(const CTQMatrix3d& m) { return setToProduct(*this, m); }
  // The largest length of the x, y and z axis parts (the first three columns).
  double scale() const;
};

// out = identity with translation v.
CTQMatrix3d& tqTranslationMatrix(CTQMatrix3d& out, const CTQPoint3d& v);

extern const CTQMatrix3d tqIdentityMatrix;
