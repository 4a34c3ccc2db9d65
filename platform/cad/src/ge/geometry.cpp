// Geometry values: vectors, points, 4x4 matrices, extents and the arbitrary-axis rule.
#include <algorithm>
#include <cstring>

#include "cad/geometry.h"

// Implements the arithmetic behind vectors, points, 4x4 matrices, extents, line segments and
// circular arcs. Matrices act on column vectors: columns 0 to 2 hold the images of the axes and
// column 3 the translation, so in a product the right-hand factor applies first. The setTo
// builders overwrite the whole matrix, and the static factories wrap them around a temporary. The
// plane matrices, the OCS conversions and arcs lacking a usable reference vector all take their x
// axis from arbitraryXAxis, so they agree on one frame per normal. Degenerate input raises no
// error: a vector too short to normalize comes back as it is, and inverse() of a singular matrix
// returns that matrix.
AcGeTol AcGeContext::gTol;
const AcGePoint2d AcGePoint2d::kOrigin{0, 0};
const AcGePoint3d AcGePoint3d::kOrigin{0, 0, 0};
const AcGeVector3d AcGeVector3d::kIdentity{0, 0, 0};
const AcGeVector3d AcGeVector3d::kXAxis{1, 0, 0};
const AcGeVector3d AcGeVector3d::kYAxis{0, 1, 0};
const AcGeVector3d AcGeVector3d::kZAxis{0, 0, 1};
const AcGeMatrix3d AcGeMatrix3d::kIdentity;

double AcGeVector2d::angle() const { return cad::normalizeAngle(std::atan2(y, x)); }

// A vector no longer than the tolerance is returned unchanged, which avoids dividing by zero but
// means the result is not guaranteed to have unit length.
AcGeVector3d AcGeVector3d::normal(const AcGeTol& tol) const {
  double l = length();
  if (l <= tol.equalVector()) return *this;
  return {x / l, y / l, z / l};
}

AcGeVector3d& AcGeVector3d::normalize(const AcGeTol& tol) {
  *this = normal(tol);
  return *this;
}

// Unsigned angle in [0, pi]. Using atan2 of the cross length and the dot product needs no unit
// vectors and stays accurate near 0 and pi, where an arc cosine loses digits. Two zero vectors
// give 0.
double AcGeVector3d::angleTo(const AcGeVector3d& v) const {
  double c = crossProduct(v).length();
  double d = dotProduct(v);
  return std::atan2(c, d);
}

// Angle in [0, 2 pi), counterclockwise as seen from the tip of reference. With reference Z, X to Y
// gives pi/2 and Y to X gives 3 pi/2. Opposite vectors have no cross product to take a side from,
// so they give pi for either sign of reference.
double AcGeVector3d::angleTo(const AcGeVector3d& v, const AcGeVector3d& reference) const {
  double a = angleTo(v);
  if (crossProduct(v).dotProduct(reference) < 0) a = cad::kTwoPi - a;
  // Subtracting a tiny angle from 2 pi can round back to 2 pi; this keeps the upper bound
  // exclusive.
  if (a >= cad::kTwoPi) a -= cad::kTwoPi;
  return a;
}

AcGeVector3d& AcGeVector3d::rotateBy(double angle, const AcGeVector3d& axis) {
  return transformBy(AcGeMatrix3d::rotation(angle, axis));
}

// Applies the upper 3x3 part only: a direction has no position, so translation must not move it.
AcGeVector3d& AcGeVector3d::transformBy(const AcGeMatrix3d& m) {
  // The results wait in r because each row still reads the old x, y and z.
  double r[3];
  for (int i = 0; i < 3; ++i) r[i] = m.entry[i][0] * x + m.entry[i][1] * y + m.entry[i][2] * z;
  x = r[0]; y = r[1]; z = r[2];
  return *this;
}

AcGeVector3d AcGeVector3d::perpVector() const { return cad::arbitraryXAxis(*this); }

// The cross product of unit vectors is the sine of their angle, so opposite directions count as
// parallel too. A zero vector passes against anything, here and in isPerpendicularTo; callers that
// care must test for it first.
bool AcGeVector3d::isParallelTo(const AcGeVector3d& v, const AcGeTol& tol) const {
  AcGeVector3d a = normal(), b = v.normal();
  return a.crossProduct(b).length() <= tol.equalVector() * 1e3 + 1e-12;
}

bool AcGeVector3d::isPerpendicularTo(const AcGeVector3d& v, const AcGeTol& tol) const {
  return std::fabs(normal().dotProduct(v.normal())) <= tol.equalVector() * 1e3 + 1e-12;
}

bool AcGeVector3d::isEqualTo(const AcGeVector3d& v, const AcGeTol& tol) const {
  return (*this - v).length() <= tol.equalVector();
}

AcGePoint3d& AcGePoint3d::transformBy(const AcGeMatrix3d& m) {
  double r[4];
  for (int i = 0; i < 4; ++i) r[i] = m.entry[i][0] * x + m.entry[i][1] * y + m.entry[i][2] * z + m.entry[i][3];
  // The homogeneous divide matters only for matrices whose last row is not 0 0 0 1; a w of zero is
  // taken as 1 to keep the coordinates finite.
  double w = (r[3] != 0.0) ? r[3] : 1.0;
  x = r[0] / w; y = r[1] / w; z = r[2] / w;
  return *this;
}

AcGeMatrix3d::AcGeMatrix3d() { setToIdentity(); }

AcGeMatrix3d& AcGeMatrix3d::setToIdentity() {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) entry[i][j] = (i == j) ? 1.0 : 0.0;
  return *this;
}

// (A * B) applied to a point runs B first, then A. The sums go into a separate r, so either
// operand may also be the target of the assignment.
AcGeMatrix3d AcGeMatrix3d::operator*(const AcGeMatrix3d& m) const {
  AcGeMatrix3d r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += entry[i][k] * m.entry[k][j];
      r.entry[i][j] = s;
    }
  return r;
}

// After preMultBy the old transform runs first and left second; postMultBy gives the opposite
// order.
AcGeMatrix3d& AcGeMatrix3d::preMultBy(const AcGeMatrix3d& left) { return *this = left * *this; }
AcGeMatrix3d& AcGeMatrix3d::postMultBy(const AcGeMatrix3d& right) { return *this = *this * right; }

AcGeMatrix3d& AcGeMatrix3d::setToTranslation(const AcGeVector3d& v) {
  setToIdentity();
  entry[0][3] = v.x; entry[1][3] = v.y; entry[2][3] = v.z;
  return *this;
}

// Axis-angle rotation, counterclockwise about the axis through c. A quarter turn about Z makes
// entry[0][1] = -1 and entry[1][0] = 1, so (1, 0, 0) goes to (0, 1, 0).
AcGeMatrix3d& AcGeMatrix3d::setToRotation(double angle, const AcGeVector3d& axisIn, const AcGePoint3d& c) {
  AcGeVector3d a = axisIn.normal();
  double cs = std::cos(angle), sn = std::sin(angle), t = 1 - cs;
  setToIdentity();
  entry[0][0] = t * a.x * a.x + cs;       entry[0][1] = t * a.x * a.y - sn * a.z; entry[0][2] = t * a.x * a.z + sn * a.y;
  entry[1][0] = t * a.x * a.y + sn * a.z; entry[1][1] = t * a.y * a.y + cs;       entry[1][2] = t * a.y * a.z - sn * a.x;
  entry[2][0] = t * a.x * a.z - sn * a.y; entry[2][1] = t * a.y * a.z + sn * a.x; entry[2][2] = t * a.z * a.z + cs;
  // p' = R (p - c) + c
  for (int i = 0; i < 3; ++i)
    entry[i][3] = c[i] - (entry[i][0] * c.x + entry[i][1] * c.y + entry[i][2] * c.z);
  return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToScaling(double s, const AcGePoint3d& c) {
  setToIdentity();
  for (int i = 0; i < 3; ++i) {
    entry[i][i] = s;
    // This translation keeps c fixed: with s = 3 and c.x = 10 it is -20, and 3 * 10 - 20 = 10
    // again.
    entry[i][3] = c[i] * (1 - s);
  }
  return *this;
}

// Reflects across the plane through p with normal n: the 3x3 part is I - 2 n n^T, and column 3
// shifts the plane away from the origin. With p = (5, 0, 0) and n = X, x becomes 10 - x, so 7 goes
// to 3.
AcGeMatrix3d& AcGeMatrix3d::setToMirroring(const AcGePoint3d& p, const AcGeVector3d& nIn) {
  AcGeVector3d n = nIn.normal();
  setToIdentity();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) entry[i][j] = (i == j ? 1.0 : 0.0) - 2 * n[i] * n[j];
  double d = p.asVector().dotProduct(n);
  for (int i = 0; i < 3; ++i) entry[i][3] = 2 * d * n[i];
  return *this;
}

// Writes the axes as columns, so the matrix turns coordinates in that frame into world
// coordinates. The axes are stored as given, neither normalized nor checked for independence.
AcGeMatrix3d& AcGeMatrix3d::setCoordSystem(const AcGePoint3d& o, const AcGeVector3d& xa,
                                           const AcGeVector3d& ya, const AcGeVector3d& za) {
  setToIdentity();
  for (int i = 0; i < 3; ++i) {
    entry[i][0] = xa[i];
    entry[i][1] = ya[i];
    entry[i][2] = za[i];
    entry[i][3] = o[i];
  }
  return *this;
}

void AcGeMatrix3d::getCoordSystem(AcGePoint3d& o, AcGeVector3d& xa, AcGeVector3d& ya, AcGeVector3d& za) const {
  for (int i = 0; i < 3; ++i) {
    xa[i] = entry[i][0];
    ya[i] = entry[i][1];
    za[i] = entry[i][2];
    o[i] = entry[i][3];
  }
}

// Goes from world to coordinates in the first frame, then reads those coordinates in the second.
// If the first frame's axes are linearly dependent there is no inverse, and the result is the
// identity.
AcGeMatrix3d& AcGeMatrix3d::setToAlignCoordSys(const AcGePoint3d& fo, const AcGeVector3d& fx,
                                               const AcGeVector3d& fy, const AcGeVector3d& fz,
                                               const AcGePoint3d& to, const AcGeVector3d& tx,
                                               const AcGeVector3d& ty, const AcGeVector3d& tz) {
  AcGeMatrix3d from, toM;
  from.setCoordSystem(fo, fx, fy, fz);
  toM.setCoordSystem(to, tx, ty, tz);
  AcGeMatrix3d inv;
  if (!from.inverse(inv)) return setToIdentity();
  return *this = toM * inv;
}

AcGeMatrix3d& AcGeMatrix3d::setToPlaneToWorld(const AcGeVector3d& normal) {
  AcGeVector3d n = normal.normal();
  AcGeVector3d ax = cad::arbitraryXAxis(n);
  // The order n x ax makes the frame right-handed; swapping the factors would turn it into a
  // mirror.
  AcGeVector3d ay = n.crossProduct(ax).normal();
  return setCoordSystem(AcGePoint3d::kOrigin, ax, ay, n);
}

AcGeMatrix3d& AcGeMatrix3d::setToWorldToPlane(const AcGeVector3d& normal) {
  setToPlaneToWorld(normal);
  *this = transpose();  // orthonormal without translation
  return *this;
}

AcGeMatrix3d AcGeMatrix3d::transpose() const {
  AcGeMatrix3d r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.entry[i][j] = entry[j][i];
  return r;
}

double AcGeMatrix3d::det() const {
  // Laplace over 4x4 via 2x2 minors.
  const double(*m)[4] = entry;
  // s0 to s5 are the 2x2 minors of the top two rows, c0 to c5 those of the bottom two. The final
  // sum pairs minors over complementary columns: s0 uses columns 0 and 1, c5 uses 2 and 3.
  double s0 = m[0][0] * m[1][1] - m[1][0] * m[0][1];
  double s1 = m[0][0] * m[1][2] - m[1][0] * m[0][2];
  double s2 = m[0][0] * m[1][3] - m[1][0] * m[0][3];
  double s3 = m[0][1] * m[1][2] - m[1][1] * m[0][2];
  double s4 = m[0][1] * m[1][3] - m[1][1] * m[0][3];
  double s5 = m[0][2] * m[1][3] - m[1][2] * m[0][3];
  double c5 = m[2][2] * m[3][3] - m[3][2] * m[2][3];
  double c4 = m[2][1] * m[3][3] - m[3][1] * m[2][3];
  double c3 = m[2][1] * m[3][2] - m[3][1] * m[2][2];
  double c2 = m[2][0] * m[3][3] - m[3][0] * m[2][3];
  double c1 = m[2][0] * m[3][2] - m[3][0] * m[2][2];
  double c0 = m[2][0] * m[3][1] - m[3][0] * m[2][1];
  return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

bool AcGeMatrix3d::isSingular(const AcGeTol&) const {
  AcGeMatrix3d tmp;
  return !inverse(tmp);
}

// Reduces the 4x8 array [M | I] until the left half is the identity, leaving the inverse on the
// right. result is written only after success, so it may be the matrix itself and keeps its old
// value on failure.
bool AcGeMatrix3d::inverse(AcGeMatrix3d& result, double tol) const {
  // Gauss-Jordan with partial pivoting; the pivot threshold is relative to the largest entry.
  double a[4][8];
  double big = 0;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      a[i][j] = entry[i][j];
      a[i][j + 4] = (i == j) ? 1.0 : 0.0;
      big = std::max(big, std::fabs(entry[i][j]));
    }
  if (big == 0) return false;
  for (int c = 0; c < 4; ++c) {
    int p = c;
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
    // Even the best pivot in this column is negligible against the largest entry, so the matrix
    // counts as singular.
    if (std::fabs(a[p][c]) <= tol * big) return false;
    // The swap is also needed for invertible matrices with a zero on the diagonal, such as one
    // that exchanges x and y.
    if (p != c)
      for (int j = 0; j < 8; ++j) std::swap(a[p][j], a[c][j]);
    double d = a[c][c];
    for (int j = 0; j < 8; ++j) a[c][j] /= d;
    for (int r = 0; r < 4; ++r) {
      if (r == c) continue;
      double f = a[r][c];
      if (f == 0) continue;
      for (int j = 0; j < 8; ++j) a[r][j] -= f * a[c][j];
    }
  }
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) result.entry[i][j] = a[i][j + 4];
  return true;
}

// A singular matrix yields a copy of itself, with no sign of failure. Where that matters, call the
// overload that returns bool.
AcGeMatrix3d AcGeMatrix3d::inverse() const {
  AcGeMatrix3d r;
  if (!inverse(r)) return *this;
  return r;
}

AcGeMatrix3d& AcGeMatrix3d::invert() {
  AcGeMatrix3d r;
  if (inverse(r)) *this = r;
  return *this;
}

// Length of the longest axis column, so scaling by 1, 2 and 3 along the axes gives 3. Mirroring
// does not make it negative.
double AcGeMatrix3d::scale() const {
  double s = 0;
  for (int j = 0; j < 3; ++j) {
    AcGeVector3d c(entry[0][j], entry[1][j], entry[2][j]);
    s = std::max(s, c.length());
  }
  return s;
}

// True for rotation, translation, uniform scaling and mirroring in combination; the handedness of
// the axes is not tested.
bool AcGeMatrix3d::isUniScaledOrtho(const AcGeTol&) const {
  AcGeVector3d c[3];
  for (int j = 0; j < 3; ++j) c[j] = AcGeVector3d(entry[0][j], entry[1][j], entry[2][j]);
  double l = c[0].length();
  if (l == 0) return false;
  // Lengths grow with the scale l and dot products with its square, hence eps for the first and
  // eps * l for the second.
  const double eps = 1e-9 * l;
  for (int j = 1; j < 3; ++j)
    if (std::fabs(c[j].length() - l) > eps) return false;
  return std::fabs(c[0].dotProduct(c[1])) <= eps * l && std::fabs(c[0].dotProduct(c[2])) <= eps * l &&
         std::fabs(c[1].dotProduct(c[2])) <= eps * l && entry[3][0] == 0 && entry[3][1] == 0 &&
         entry[3][2] == 0;
}

bool AcGeMatrix3d::isEqualTo(const AcGeMatrix3d& m, const AcGeTol& tol) const {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (std::fabs(entry[i][j] - m.entry[i][j]) > tol.equalPoint()) return false;
  return true;
}

AcGeMatrix3d AcGeMatrix3d::translation(const AcGeVector3d& v) { return AcGeMatrix3d().setToTranslation(v); }
AcGeMatrix3d AcGeMatrix3d::rotation(double a, const AcGeVector3d& axis, const AcGePoint3d& c) {
  return AcGeMatrix3d().setToRotation(a, axis, c);
}
AcGeMatrix3d AcGeMatrix3d::scaling(double s, const AcGePoint3d& c) { return AcGeMatrix3d().setToScaling(s, c); }
AcGeMatrix3d AcGeMatrix3d::worldToPlane(const AcGeVector3d& n) { return AcGeMatrix3d().setToWorldToPlane(n); }
AcGeMatrix3d AcGeMatrix3d::planeToWorld(const AcGeVector3d& n) { return AcGeMatrix3d().setToPlaneToWorld(n); }

// The empty box is inverted, its minimum above its maximum, so the first addPoint sets both
// corners.
AcDbExtents::AcDbExtents() : mMin(1e300, 1e300, 1e300), mMax(-1e300, -1e300, -1e300) {}
AcDbExtents::AcDbExtents(const AcGePoint3d& a, const AcGePoint3d& b) : AcDbExtents() { set(a, b); }

void AcDbExtents::set(const AcGePoint3d& a, const AcGePoint3d& b) {
  mMin = AcGePoint3d(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
  mMax = AcGePoint3d(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
}

void AcDbExtents::addPoint(const AcGePoint3d& p) {
  for (int i = 0; i < 3; ++i) {
    mMin[i] = std::min(mMin[i], p[i]);
    mMax[i] = std::max(mMax[i], p[i]);
  }
}

void AcDbExtents::addExt(const AcDbExtents& e) {
  // An empty box still holds its huge inverted corners; adding them as points would stretch this
  // box to 1e300 in every direction.
  if (e.isEmpty()) return;
  addPoint(e.mMin);
  addPoint(e.mMax);
}

// Grows the box to cover itself and a copy moved by v, not a margin on both sides: 0..2 expanded
// by 1 becomes 0..3, and by -1 becomes -1..2.
void AcDbExtents::expandBy(const AcGeVector3d& v) {
  if (isEmpty()) return;
  addPoint(mMin + v);
  addPoint(mMax + v);
}

// Boxes the eight transformed corners. The result encloses the moved box but is not tight for
// rotated contents: a unit square turned 45 degrees gets sides of about 1.41, and turning it back
// does not shrink it.
void AcDbExtents::transformBy(const AcGeMatrix3d& m) {
  if (isEmpty()) return;
  // The corners are copied before the reset, since addPoint then rebuilds this same object.
  AcGePoint3d a = mMin, b = mMax;
  *this = AcDbExtents();
  for (int i = 0; i < 8; ++i) {
    AcGePoint3d c((i & 1) ? b.x : a.x, (i & 2) ? b.y : a.y, (i & 4) ? b.z : a.z);
    addPoint(m * c);
  }
}

AcGePoint3d AcGeLineSeg3d::closestPointTo(const AcGePoint3d& p) const {
  AcGeVector3d d = mEnd - mStart;
  double l2 = d.lengthSqrd();
  // Clamping to [0, 1] makes points beyond an end answer that end; a segment of zero length
  // answers its start.
  double t = l2 > 0 ? std::clamp((p - mStart).dotProduct(d) / l2, 0.0, 1.0) : 0.0;
  return mStart + d * t;
}

bool AcGeLineSeg3d::isOn(const AcGePoint3d& p, const AcGeTol& tol) const {
  return p.distanceTo(closestPointTo(p)) <= tol.equalPoint();
}

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& c, const AcGeVector3d& n, double r) {
  set(c, n, cad::arbitraryXAxis(n), r, 0, cad::kTwoPi);
}
AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& c, const AcGeVector3d& n, const AcGeVector3d& ref, double r,
                             double a0, double a1) {
  set(c, n, ref, r, a0, a1);
}
AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& c, const AcGeVector3d& n, const AcGeVector3d& ref, double r,
                                  double a0, double a1) {
  mCenter = c;
  mNormal = n.normal();
  // the reference vector made perpendicular to the normal
  AcGeVector3d q = ref - mNormal * ref.dotProduct(mNormal);
  // A reference vector parallel to the normal leaves nothing in the plane, so the arbitrary axis
  // stands in as the direction of angle 0.
  mRef = q.isZeroLength() ? cad::arbitraryXAxis(mNormal) : q.normal();
  mRadius = r;
  mStart = a0;
  mEnd = a1;
  // Raises the end by whole turns until it is not below the start: 3 pi/2 to pi/2 becomes 3 pi/2
  // to 5 pi/2, a sweep of pi. Equal angles keep a sweep of zero; a full circle needs ends 2 pi
  // apart.
  if (mEnd < mStart) mEnd += cad::kTwoPi * std::ceil((mStart - mEnd) / cad::kTwoPi);
  if (mEnd - mStart > cad::kTwoPi) mEnd = mStart + cad::kTwoPi;
  return *this;
}
AcGePoint3d AcGeCircArc3d::pointAt(double a) const {
  AcGeVector3d y = mNormal.crossProduct(mRef);
  return mCenter + (mRef * std::cos(a) + y * std::sin(a)) * mRadius;
}
bool AcGeCircArc3d::isClosed() const { return mEnd - mStart >= cad::kTwoPi - 1e-12; }
bool AcGeCircArc3d::isOn(const AcGePoint3d& p, const AcGeTol& tol) const {
  double t = tol.equalPoint();
  AcGeVector3d w = p - mCenter;
  double h = w.dotProduct(mNormal);
  AcGeVector3d inPlane = w - mNormal * h;
  double rho = inPlane.length();
  // h is the height off the plane and rho the distance from the axis, so the hypotenuse is the
  // distance to the full circle.
  if (std::hypot(h, rho - mRadius) > t) return false;
  if (isClosed() || rho == 0) return isClosed() || mRadius <= t;
  double a = std::atan2(inPlane.dotProduct(mNormal.crossProduct(mRef)), inPlane.dotProduct(mRef));
  // Moves the angle into the turn that begins at mStart, so arcs crossing angle 0 compare
  // correctly. For an arc from 3 pi/2 to 5 pi/2, a point at angle 0 becomes 2 pi and lies inside.
  double x = mStart + cad::normalizeAngle(a - mStart);
  if (x <= mEnd) return true;
  // A point just before the start lands almost a full turn later, so the ends are also tested by
  // distance.
  return p.distanceTo(startPoint()) <= t || p.distanceTo(endPoint()) <= t;
}

namespace cad {

// Crosses the world Y axis with normals close to the Z axis and world Z with the others, so the
// factors are never nearly parallel. Normal (0, 0, 1) gives (1, 0, 0), (0, 0, -1) gives (-1, 0, 0)
// and (1, 0, 0) gives (0, 1, 0). A zero normal gives a zero vector.
AcGeVector3d arbitraryXAxis(const AcGeVector3d& normal) {
  AcGeVector3d n = normal.normal();
  const double limit = 1.0 / 64.0;
  AcGeVector3d ax = (std::fabs(n.x) < limit && std::fabs(n.y) < limit) ? AcGeVector3d::kYAxis.crossProduct(n)
                                                                         : AcGeVector3d::kZAxis.crossProduct(n);
  return ax.normal();
}

AcGePoint3d wcsToOcs(const AcGePoint3d& p, const AcGeVector3d& n) {
  // For a normal along +Z the plane frame equals the world frame, so the point passes through
  // without rounding. Along -Z the matrix is needed: (1, 2, 3) becomes (-1, 2, -3).
  if (n.x == 0 && n.y == 0 && n.z > 0) return p;
  return AcGeMatrix3d::worldToPlane(n) * p;
}
AcGePoint3d ocsToWcs(const AcGePoint3d& p, const AcGeVector3d& n) {
  if (n.x == 0 && n.y == 0 && n.z > 0) return p;
  return AcGeMatrix3d::planeToWorld(n) * p;
}
AcGeVector3d wcsToOcs(const AcGeVector3d& v, const AcGeVector3d& n) {
  if (n.x == 0 && n.y == 0 && n.z > 0) return v;
  return AcGeMatrix3d::worldToPlane(n) * v;
}
AcGeVector3d ocsToWcs(const AcGeVector3d& v, const AcGeVector3d& n) {
  if (n.x == 0 && n.y == 0 && n.z > 0) return v;
  return AcGeMatrix3d::planeToWorld(n) * v;
}

// Maps an angle into [0, 2 pi), for example -pi/2 to 3 pi/2; infinities and NaN become 0.
double normalizeAngle(double a) {
  if (!std::isfinite(a)) return 0;
  a = std::fmod(a, kTwoPi);
  if (a < 0) a += kTwoPi;
  // A tiny negative angle plus 2 pi can round to exactly 2 pi, which has to wrap to 0.
  if (a >= kTwoPi) a = 0;
  return a;
}

double angleXY(const AcGePoint3d& a, const AcGePoint3d& b) { return normalizeAngle(std::atan2(b.y - a.y, b.x - a.x)); }

}  // namespace cad
