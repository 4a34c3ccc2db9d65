// Geometry values of the host: points, vectors, 4x4 transformation matrices (row-major, points as
// columns: p' = M * p), tolerances, extents, scale factors, and the arbitrary-axis rule of the
// drawing format that gives every normal its object coordinate system (OCS).
#pragma once

#include <cmath>

class AcGeMatrix3d;
class AcGeVector3d;

class AcGeTol {
 public:
  AcGeTol() = default;
  double equalPoint() const { return mPoint; }
  double equalVector() const { return mVector; }
  void setEqualPoint(double v) { mPoint = v; }
  void setEqualVector(double v) { mVector = v; }
 private:
  double mPoint = 1e-10;
  double mVector = 1e-12;
};

struct AcGeContext {
  static AcGeTol gTol;
};

class AcGeVector2d {
 public:
  double x = 0, y = 0;
  AcGeVector2d() = default;
  AcGeVector2d(double ax, double ay) : x(ax), y(ay) {}
  double length() const { return std::hypot(x, y); }
  double angle() const;  // 0..2pi from +X
  AcGeVector2d operator+(const AcGeVector2d& v) const { return {x + v.x, y + v.y}; }
  AcGeVector2d operator-(const AcGeVector2d& v) const { return {x - v.x, y - v.y}; }
  AcGeVector2d operator*(double s) const { return {x * s, y * s}; }
};

class AcGePoint2d {
 public:
  double x = 0, y = 0;
  AcGePoint2d() = default;
  AcGePoint2d(double ax, double ay) : x(ax), y(ay) {}
  double distanceTo(const AcGePoint2d& p) const { return std::hypot(p.x - x, p.y - y); }
  AcGeVector2d operator-(const AcGePoint2d& p) const { return {x - p.x, y - p.y}; }
  AcGePoint2d operator+(const AcGeVector2d& v) const { return {x + v.x, y + v.y}; }
  bool operator==(const AcGePoint2d& p) const { return x == p.x && y == p.y; }
  bool isEqualTo(const AcGePoint2d& p, const AcGeTol& tol = AcGeContext::gTol) const {
    return distanceTo(p) <= tol.equalPoint();
  }
  static const AcGePoint2d kOrigin;
};

class AcGeVector3d {
 public:
  double x = 0, y = 0, z = 0;
  AcGeVector3d() = default;
  AcGeVector3d(double ax, double ay, double az) : x(ax), y(ay), z(az) {}
  double operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
  double& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }
  double length() const { return std::sqrt(x * x + y * y + z * z); }
  double lengthSqrd() const { return x * x + y * y + z * z; }
  bool isZeroLength(const AcGeTol& tol = AcGeContext::gTol) const { return length() <= tol.equalVector(); }
  AcGeVector3d normal(const AcGeTol& tol = AcGeContext::gTol) const;
  AcGeVector3d& normalize(const AcGeTol& tol = AcGeContext::gTol);
  double dotProduct(const AcGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
  AcGeVector3d crossProduct(const AcGeVector3d& v) const {
    return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
  }
  double angleTo(const AcGeVector3d& v) const;                                 // 0..pi
  double angleTo(const AcGeVector3d& v, const AcGeVector3d& reference) const;  // 0..2pi about reference
  AcGeVector3d& rotateBy(double angle, const AcGeVector3d& axis);
  AcGeVector3d& transformBy(const AcGeMatrix3d& m);
  AcGeVector3d perpVector() const;  // the arbitrary-axis X direction of this vector taken as a normal
  bool isParallelTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isPerpendicularTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isEqualTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isUnitLength(const AcGeTol& tol = AcGeContext::gTol) const { return std::fabs(length() - 1.0) <= tol.equalVector(); }
  AcGeVector3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  AcGeVector3d operator-(const AcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  AcGeVector3d operator-() const { return {-x, -y, -z}; }
  AcGeVector3d operator*(double s) const { return {x * s, y * s, z * s}; }
  AcGeVector3d operator/(double s) const { return {x / s, y / s, z / s}; }
  AcGeVector3d& operator+=(const AcGeVector3d& v) { x += v.x; y += v.y; z += v.z; return *this; }
  AcGeVector3d& operator-=(const AcGeVector3d& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
  AcGeVector3d& operator*=(double s) { x *= s; y *= s; z *= s; return *this; }
  bool operator==(const AcGeVector3d& v) const { return x == v.x && y == v.y && z == v.z; }
  bool operator!=(const AcGeVector3d& v) const { return !(*this == v); }
  static const AcGeVector3d kIdentity, kXAxis, kYAxis, kZAxis;
};
inline AcGeVector3d operator*(double s, const AcGeVector3d& v) { return v * s; }

class AcGePoint3d {
 public:
  double x = 0, y = 0, z = 0;
  AcGePoint3d() = default;
  AcGePoint3d(double ax, double ay, double az) : x(ax), y(ay), z(az) {}
  explicit AcGePoint3d(const double p[3]) : x(p[0]), y(p[1]), z(p[2]) {}
  double operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
  double& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }
  double distanceTo(const AcGePoint3d& p) const { return (p - *this).length(); }
  AcGeVector3d asVector() const { return {x, y, z}; }
  AcGePoint2d convert2d() const { return {x, y}; }
  AcGePoint3d& transformBy(const AcGeMatrix3d& m);
  bool isEqualTo(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const {
    return distanceTo(p) <= tol.equalPoint();
  }
  AcGeVector3d operator-(const AcGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
  AcGePoint3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  AcGePoint3d operator-(const AcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  AcGePoint3d& operator+=(const AcGeVector3d& v) { x += v.x; y += v.y; z += v.z; return *this; }
  AcGePoint3d& operator-=(const AcGeVector3d& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
  bool operator==(const AcGePoint3d& p) const { return x == p.x && y == p.y && z == p.z; }
  bool operator!=(const AcGePoint3d& p) const { return !(*this == p); }
  void toAds(double out[3]) const { out[0] = x; out[1] = y; out[2] = z; }
  static const AcGePoint3d kOrigin;
};

class AcGeScale3d {
 public:
  double sx = 1, sy = 1, sz = 1;
  AcGeScale3d() = default;
  explicit AcGeScale3d(double s) : sx(s), sy(s), sz(s) {}
  AcGeScale3d(double a, double b, double c) : sx(a), sy(b), sz(c) {}
  double operator[](int i) const { return i == 0 ? sx : i == 1 ? sy : sz; }
  bool operator==(const AcGeScale3d& s) const { return sx == s.sx && sy == s.sy && sz == s.sz; }
};

class AcGeMatrix3d {
 public:
  double entry[4][4];
  AcGeMatrix3d();  // identity
  double operator()(int r, int c) const { return entry[r][c]; }
  double& operator()(int r, int c) { return entry[r][c]; }
  AcGeMatrix3d operator*(const AcGeMatrix3d& m) const;
  AcGeMatrix3d& preMultBy(const AcGeMatrix3d& left);    // this = left * this
  AcGeMatrix3d& postMultBy(const AcGeMatrix3d& right);  // this = this * right
  AcGeMatrix3d& setToIdentity();
  AcGeMatrix3d& setToTranslation(const AcGeVector3d& v);
  AcGeMatrix3d& setToRotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center = AcGePoint3d::kOrigin);
  AcGeMatrix3d& setToScaling(double scale, const AcGePoint3d& center = AcGePoint3d::kOrigin);
  AcGeMatrix3d& setToMirroring(const AcGePoint3d& pointOnPlane, const AcGeVector3d& planeNormal);
  // Columns are the axes, the last column the origin.
  AcGeMatrix3d& setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                               const AcGeVector3d& yAxis, const AcGeVector3d& zAxis);
  void getCoordSystem(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis, AcGeVector3d& zAxis) const;
  AcGeMatrix3d& setToAlignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromX,
                                   const AcGeVector3d& fromY, const AcGeVector3d& fromZ,
                                   const AcGePoint3d& toOrigin, const AcGeVector3d& toX,
                                   const AcGeVector3d& toY, const AcGeVector3d& toZ);
  AcGeMatrix3d& setToWorldToPlane(const AcGeVector3d& normal);  // WCS -> OCS of the normal
  AcGeMatrix3d& setToPlaneToWorld(const AcGeVector3d& normal);  // OCS of the normal -> WCS
  double det() const;
  bool isSingular(const AcGeTol& tol = AcGeContext::gTol) const;
  // Inverse; a singular matrix leaves the result unchanged and answers false.
  bool inverse(AcGeMatrix3d& result, double tol = 1e-12) const;
  AcGeMatrix3d inverse() const;
  AcGeMatrix3d& invert();
  AcGeMatrix3d transpose() const;
  AcGeVector3d translation() const { return {entry[0][3], entry[1][3], entry[2][3]}; }
  double scale() const;  // the largest axis scale
  bool isUniScaledOrtho(const AcGeTol& tol = AcGeContext::gTol) const;
  bool isEqualTo(const AcGeMatrix3d& m, const AcGeTol& tol = AcGeContext::gTol) const;
  bool operator==(const AcGeMatrix3d& m) const { return isEqualTo(m); }
  static AcGeMatrix3d translation(const AcGeVector3d& v);
  static AcGeMatrix3d rotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center = AcGePoint3d::kOrigin);
  static AcGeMatrix3d scaling(double scale, const AcGePoint3d& center = AcGePoint3d::kOrigin);
  static AcGeMatrix3d worldToPlane(const AcGeVector3d& normal);
  static AcGeMatrix3d planeToWorld(const AcGeVector3d& normal);
  static const AcGeMatrix3d kIdentity;
};
inline AcGePoint3d operator*(const AcGeMatrix3d& m, const AcGePoint3d& p) { AcGePoint3d r = p; return r.transformBy(m); }
inline AcGeVector3d operator*(const AcGeMatrix3d& m, const AcGeVector3d& v) { AcGeVector3d r = v; return r.transformBy(m); }

class AcGePlane {
 public:
  AcGePlane() = default;
  AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& normal) : mOrigin(origin), mNormal(normal.normal()) {}
  AcGePoint3d pointOnPlane() const { return mOrigin; }
  AcGeVector3d normal() const { return mNormal; }
  void set(const AcGePoint3d& origin, const AcGeVector3d& normal) { mOrigin = origin; mNormal = normal.normal(); }
  // The plane's frame: x is the normal's perpVector, y = normal × x.
  void getCoordSystem(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis) const {
    origin = mOrigin;
    xAxis = mNormal.perpVector();
    yAxis = mNormal.crossProduct(xAxis);
  }
 private:
  AcGePoint3d mOrigin;
  AcGeVector3d mNormal{0, 0, 1};
};

// A world-aligned box; empty until the first point is added.
class AcDbExtents {
 public:
  AcDbExtents();
  AcDbExtents(const AcGePoint3d& a, const AcGePoint3d& b);
  AcGePoint3d minPoint() const { return mMin; }
  AcGePoint3d maxPoint() const { return mMax; }
  void set(const AcGePoint3d& a, const AcGePoint3d& b);
  void addPoint(const AcGePoint3d& p);
  void addExt(const AcDbExtents& e);
  void expandBy(const AcGeVector3d& v);
  void transformBy(const AcGeMatrix3d& m);  // the box of the transformed corners
  bool isEmpty() const { return mMin.x > mMax.x; }
 private:
  AcGePoint3d mMin, mMax;
};

// A bounded line segment.
class AcGeLineSeg3d {
 public:
  AcGeLineSeg3d() = default;
  AcGeLineSeg3d(const AcGePoint3d& start, const AcGePoint3d& end) : mStart(start), mEnd(end) {}
  AcGeLineSeg3d& set(const AcGePoint3d& start, const AcGePoint3d& end) { mStart = start; mEnd = end; return *this; }
  AcGePoint3d startPoint() const { return mStart; }
  AcGePoint3d endPoint() const { return mEnd; }
  AcGePoint3d midPoint() const { return mStart + (mEnd - mStart) * 0.5; }
  AcGeVector3d direction() const { return (mEnd - mStart).normal(); }
  double length() const { return mStart.distanceTo(mEnd); }
  // The point of the segment nearest to p.
  AcGePoint3d closestPointTo(const AcGePoint3d& p) const;
  // True when p lies within tol.equalPoint() of the segment.
  bool isOn(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const;
 private:
  AcGePoint3d mStart, mEnd;
};

// A circular arc: centre, normal, reference vector (in the plane, angle 0), radius and the angles
// from startAng to endAng counter-clockwise about the normal (endAng > startAng, at most 2pi more).
class AcGeCircArc3d {
 public:
  AcGeCircArc3d() = default;
  AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);
  AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& refVec, double radius,
                double startAng, double endAng);
  AcGeCircArc3d& set(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& refVec,
                     double radius, double startAng, double endAng);
  AcGePoint3d center() const { return mCenter; }
  AcGeVector3d normal() const { return mNormal; }
  AcGeVector3d refVec() const { return mRef; }
  double radius() const { return mRadius; }
  double startAng() const { return mStart; }
  double endAng() const { return mEnd; }
  AcGePoint3d startPoint() const { return pointAt(mStart); }
  AcGePoint3d endPoint() const { return pointAt(mEnd); }
  AcGePoint3d pointAt(double angle) const;
  bool isClosed() const;
  // True when p lies within tol.equalPoint() of the arc.
  bool isOn(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const;
 private:
  AcGePoint3d mCenter;
  AcGeVector3d mNormal{0, 0, 1}, mRef{1, 0, 0};
  double mRadius = 0, mStart = 0, mEnd = 6.283185307179586;
};

namespace cad {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;
// The reach of a drawing: no coordinate or size beyond +-1e10 is taken (a length between two
// such points, an extent, a view size stay finite).
constexpr double kDrawingReach = 1e10;
// The X axis of the object coordinate system of a normal (arbitrary-axis rule): when both
// |Nx| and |Ny| are below 1/64 the axis is Wy x N, otherwise Wz x N, normalised.
AcGeVector3d arbitraryXAxis(const AcGeVector3d& normal);
// Points between WCS and the OCS of a normal.
AcGePoint3d wcsToOcs(const AcGePoint3d& p, const AcGeVector3d& normal);
AcGePoint3d ocsToWcs(const AcGePoint3d& p, const AcGeVector3d& normal);
AcGeVector3d wcsToOcs(const AcGeVector3d& v, const AcGeVector3d& normal);
AcGeVector3d ocsToWcs(const AcGeVector3d& v, const AcGeVector3d& normal);
// Angle normalised into [0, 2pi).
double normalizeAngle(double a);
// Angle of the XY direction from a to b, 0..2pi (the host's acutAngle).
double angleXY(const AcGePoint3d& a, const AcGePoint3d& b);

}  // namespace cad
