// Geometry values of the plug-ins: the point/vector CTQPoint3d, the tolerance record, scale
// factors, the rotation quaternion, the point array, the key/value string record, symbol-name
// validation and the module-wide constants (origin, axes, unit scale, default tolerance).
#pragma once

#include "mfc/collections.h"
#include "mfc/cstring.h"

class CArchive;
class CTQMatrix3d;
class CTQTol;

// A plain value (no virtual table) used for points and vectors alike. Angles are in radians.
class CTQPoint3d {
 public:
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  constexpr CTQPoint3d() = default;
  constexpr CTQPoint3d(double ax, double ay, double az) : x(ax), y(ay), z(az) {}

  CTQPoint3d& set(double ax, double ay, double az);
  CTQPoint3d& copyFrom(const CTQPoint3d& p) { return *this = p; }

  CTQPoint3d operator+(const CTQPoint3d& p) const { return {x + p.x, y + p.y, z + p.z}; }
  CTQPoint3d operator-(const CTQPoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
  CTQPoint3d operator*(double s) const { return {x * s, y * s, z * s}; }
  CTQPoint3d& operator*=(double s);
  // Each coordinate times 1 / s.
  CTQPoint3d operator/(double s) const { return *this * (1.0 / s); }
  CTQPoint3d& operator+=(const CTQPoint3d& p) { return set(x + p.x, y + p.y, z + p.z); }
  CTQPoint3d& operator-=(const CTQPoint3d& p) { return set(x - p.x, y - p.y, z - p.z); }
  bool operator==(const CTQPoint3d& p) const { return x == p.x && y == p.y && z == p.z; }

  CTQPoint3d negated() const { return {-x, -y, -z}; }
  CTQPoint3d& negate();
  double length() const;
  double distanceTo(const CTQPoint3d& p) const;
  CTQPoint3d midPoint(const CTQPoint3d& p) const;
  double dotProduct(const CTQPoint3d& v) const { return x * v.x + y * v.y + z * v.z; }
  CTQPoint3d crossProduct(const CTQPoint3d& v) const;
  // Divides by the length when it exceeds the tolerance's equal-vector value; else unchanged.
  CTQPoint3d& normalize(const CTQTol& tol);
  CTQPoint3d& normalize();
  CTQPoint3d normal(const CTQTol& tol) const;
  CTQPoint3d normal() const;
  // The angle from this vector to v, 0 to 2 pi, counter-clockwise seen from the reference.
  double angleTo(const CTQPoint3d& v, const CTQPoint3d& reference) const;
  // This point moved along the direction into the plane through the origin with the normal:
  // q - r (q . n) / (r . n).
  CTQPoint3d projectAlong(const CTQPoint3d& normal, const CTQPoint3d& direction) const;
  // Within the tolerance's equal-point value of the point (of the origin).
  bool isEqualWithin(const CTQPoint3d& p, const CTQTol& tol) const;
  bool isZero(const CTQTol& tol) const;
  // Parallel in either sense within the tolerance's equal-vector value.
  int isParallelTo(const CTQPoint3d& v, const CTQTol& tol) const;
  int isParallelTo(const CTQPoint3d& v) const;
  // Rotates this vector about the axis by the right-hand rule.
  CTQPoint3d& rotateBy(double angle, const CTQPoint3d& axis);
  // The X direction of the object coordinate system of this normal (arbitrary-axis rule).
  CTQPoint3d arbitraryAxis() const;

  // this = M * (p, 1), divided by w when the bottom row of M is not (0, 0, 0, 1); p may be this.
  CTQPoint3d& setToProduct(const CTQMatrix3d& m, const CTQPoint3d& p);
  CTQPoint3d& transformBy(const CTQMatrix3d& m);
  // this = the upper 3 x 3 part of M times v; v may be this.
  CTQPoint3d& setToVectorProduct(const CTQMatrix3d& m, const CTQPoint3d& v);
  CTQPoint3d& transformVectorBy(const CTQMatrix3d& m);

  // Conversions of this point through the host (acedTrans). Coordinate-system codes: 0 WCS,
  // 1 UCS, 2 DCS, 3 paper-space DCS; a normal names the object coordinate system of that normal.
  // The point is left as it was when the host refuses.
  CTQPoint3d& trans(int from, int to);
  CTQPoint3d& ucsToWcs();
  CTQPoint3d& wcsToUcs();
  CTQPoint3d& transToEcs(int from, const CTQPoint3d& normal);
  CTQPoint3d& transFromEcs(const CTQPoint3d& normal, int to);
  CTQPoint3d& transFromEcsDisp(const CTQPoint3d& normal, int to);

  // The three coordinates into an ads_point.
  void toAds(double out[3]) const;
};

// A point read as a vector: comparisons of directions.
class CTQVector3d : public CTQPoint3d {
 public:
  using CTQPoint3d::CTQPoint3d;
  using CTQPoint3d::angleTo;
  constexpr CTQVector3d(const CTQPoint3d& p) : CTQPoint3d(p) {}

  // Within the tolerance's equal-vector value; isEqualTo with the default tolerance.
  bool isEqualWithin(const CTQPoint3d& v, const CTQTol& tol) const;
  bool isEqualTo(const CTQPoint3d& v) const;
  // Both normalised: the same direction (their difference no longer than the tolerance's
  // equal-point value), or at right angles (|dot product| no more than it).
  bool isCodirectional(const CTQPoint3d& v, const CTQTol& tol) const;
  bool isPerpendicularTo(const CTQPoint3d& v, const CTQTol& tol) const;
  // The angle between the two, 0 to pi; a cosine that rounding puts past +-1 counts as +-1.
  double angleTo(const CTQPoint3d& v) const;
};

CTQPoint3d tqScaleVector(double s, const CTQPoint3d& p);
// A point from an ads_point.
CTQPoint3d tqPoint3dFromAds(const double p[3]);
CTQPoint3d tqUcsToWcs(const CTQPoint3d& p);
CTQPoint3d tqWcsToUcs(const CTQPoint3d& p);

// Tolerances: equal point (default 1e-10) and equal vector (default 1e-12).
class CTQTol {
 public:
  constexpr CTQTol() = default;
  constexpr CTQTol(double equalPoint, double equalVector) : m_equalPoint(equalPoint), m_equalVector(equalVector) {}

  double equalPoint() const { return m_equalPoint; }
  double equalVector() const { return m_equalVector; }
  void setEqualPoint(double value) { m_equalPoint = value; }
  // Equal point = the pick box in drawing units: pickbox x viewsize / (y of screensize), read
  // through the utility service. 0 and nothing changed when a variable cannot be read.
  int setFromPickbox();

 private:
  double m_equalPoint = 1e-10;
  double m_equalVector = 1e-12;
};

class CTQScale3d {
 public:
  double x = 1.0;
  double y = 1.0;
  double z = 1.0;

  constexpr CTQScale3d() = default;
  constexpr CTQScale3d(double ax, double ay, double az) : x(ax), y(ay), z(az) {}

  CTQScale3d& setUniform(double s);
  // The factors on the diagonal of the upper 3 x 3 part, zeros elsewhere in that part; the
  // translation column and the bottom row are left as they are.
  void getMatrix(CTQMatrix3d& out) const;
};

// A unit rotation quaternion.
class CTQQuaternion {
 public:
  double w = 1.0;
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  CTQQuaternion() = default;
  // w = cos(angle / 2), (x, y, z) = sin(angle / 2) x the axis normalised.
  CTQQuaternion(double angle, const CTQPoint3d& axis);
  // The equivalent rotation in the upper 3 x 3 part; other entries left as they are.
  void getMatrix(CTQMatrix3d& out) const;
};

class CTQPointArray : public CArray<CTQPoint3d, const CTQPoint3d&> {
 public:
  // The count (as archives write counts), then each point as three doubles. Loading replaces
  // the points; an archive that ends early throws CArchiveException and leaves them unchanged.
  void Serialize(CArchive& archive);
  // Appends every point of the other array in order; answers their number.
  int appendAll(const CTQPointArray& other);
};

// Two parallel string arrays, keys first.
class CTQKeyValueList {
 public:
  CStringArray keys;
  CStringArray values;
};

// A symbol name: 1 to 31 characters, none of !@#%^&*()+=~`{}:;"\<>?,./
int tqIsValidName(const char* name);

// Module-wide constants.
extern const CTQPoint3d tqOrigin;
extern const CTQPoint3d tqXAxis;
extern const CTQPoint3d tqYAxis;
extern const CTQPoint3d tqZAxis;
extern const CTQScale3d tqUnitScale;
extern const CTQTol tqDefaultTol;
