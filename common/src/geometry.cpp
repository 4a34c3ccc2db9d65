// Geometry values: vector algebra of CTQPoint3d, its products with matrices, the arbitrary-axis
// rule, tolerances, scale factors, quaternions, point arrays and symbol-name validation.
// The conversions through the host's coordinate systems are in trans.cpp.
#include "common/geometry.h"

#include <cmath>
#include <cstring>

#include "common/matrix3d.h"
#include "common/utilssrv.h"
#include "mfc/archive.h"

const CTQPoint3d tqOrigin{0.0, 0.0, 0.0};
const CTQPoint3d tqXAxis{1.0, 0.0, 0.0};
const CTQPoint3d tqYAxis{0.0, 1.0, 0.0};
const CTQPoint3d tqZAxis{0.0, 0.0, 1.0};
const CTQScale3d tqUnitScale{1.0, 1.0, 1.0};
const CTQTol tqDefaultTol{1e-10, 1e-12};

namespace {
using cad::kTwoPi;
constexpr double kPi = 3.141592653589793238463;
}  // namespace

// --- CTQPoint3d ---------------------------------------------------------------------------------

CTQPoint3d& CTQPoint3d::set(double ax, double ay, double az) {
  x = ax;
  y = ay;
  z = az;
  return *this;
}

CTQPoint3d& CTQPoint3d::operator*=(double s) {
  x *= s;
  y *= s;
  z *= s;
  return *this;
}

CTQPoint3d& CTQPoint3d::negate() {
  x = -x;
  y = -y;
  z = -z;
  return *this;
}

double CTQPoint3d::length() const { return std::sqrt(x * x + y * y + z * z); }

CTQPoint3d CTQPoint3d::projectAlong(const CTQPoint3d& normal, const CTQPoint3d& direction) const {
  return *this - direction * (dotProduct(normal) / direction.dotProduct(normal));
}

bool CTQPoint3d::isEqualWithin(const CTQPoint3d& p, const CTQTol& tol) const {
  const CTQPoint3d d = *this - p;
  return d.dotProduct(d) <= tol.equalPoint() * tol.equalPoint();
}

bool CTQPoint3d::isZero(const CTQTol& tol) const { return isEqualWithin(CTQPoint3d(), tol); }

bool CTQVector3d::isEqualWithin(const CTQPoint3d& v, const CTQTol& tol) const {
  const CTQPoint3d d = *this - v;
  return d.dotProduct(d) <= tol.equalVector() * tol.equalVector();
}

bool CTQVector3d::isEqualTo(const CTQPoint3d& v) const { return isEqualWithin(v, tqDefaultTol); }

bool CTQVector3d::isCodirectional(const CTQPoint3d& v, const CTQTol& tol) const {
  return (normal(tqDefaultTol) - v.normal(tqDefaultTol)).length() <= tol.equalPoint();
}

bool CTQVector3d::isPerpendicularTo(const CTQPoint3d& v, const CTQTol& tol) const {
  return std::fabs(normal(tqDefaultTol).dotProduct(v.normal(tqDefaultTol))) <= tol.equalPoint();
}

double CTQVector3d::angleTo(const CTQPoint3d& v) const {
  const double ratio = dotProduct(v) / (length() * v.length());
  if (ratio > 1.0) return 0.0;
  if (ratio < -1.0) return M_PI;
  return std::acos(ratio);
}

double CTQPoint3d::distanceTo(const CTQPoint3d& p) const { return (*this - p).length(); }

CTQPoint3d CTQPoint3d::midPoint(const CTQPoint3d& p) const { return (*this + p) * 0.5; }

CTQPoint3d CTQPoint3d::crossProduct(const CTQPoint3d& v) const {
  return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
}

CTQPoint3d& CTQPoint3d::normalize(const CTQTol& tol) {
  double len = length();
  if (len > tol.equalVector()) {
    x /= len;
    y /= len;
    z /= len;
  }
  return *this;
}

CTQPoint3d& CTQPoint3d::normalize() { return normalize(tqDefaultTol); }

CTQPoint3d CTQPoint3d::normal(const CTQTol& tol) const {
  CTQPoint3d copy = *this;
  return copy.normalize(tol);
}

CTQPoint3d CTQPoint3d::normal() const { return normal(tqDefaultTol); }

double CTQPoint3d::angleTo(const CTQPoint3d& v, const CTQPoint3d& reference) const {
  double c = dotProduct(v) / (length() * v.length());
  if (c > 1.0) return 0.0;
  if (c < -1.0) return kPi;
  double a = std::acos(c);
  if (reference.dotProduct(crossProduct(v)) < 0.0) return kTwoPi - a;
  return a;
}

int CTQPoint3d::isParallelTo(const CTQPoint3d& v, const CTQTol& tol) const {
  CTQPoint3d a = normal();
  CTQPoint3d b = v.normal();
  if (a.dotProduct(b) < 0.0) b.negate();
  return (a - b).length() <= tol.equalVector() ? 1 : 0;
}

int CTQPoint3d::isParallelTo(const CTQPoint3d& v) const { return isParallelTo(v, tqDefaultTol); }

CTQPoint3d& CTQPoint3d::rotateBy(double angle, const CTQPoint3d& axis) {
  CTQPoint3d n = axis.normal();
  CTQPoint3d p = n * dotProduct(n);
  CTQPoint3d q = *this - p;
  *this = p + q * std::cos(angle) + n.crossProduct(q) * std::sin(angle);
  return *this;
}

CTQPoint3d CTQPoint3d::arbitraryAxis() const {
  constexpr double kLimit = 1.0 / 64.0;
  CTQPoint3d axis = (std::fabs(x) < kLimit && std::fabs(y) < kLimit) ? CTQPoint3d(z, 0.0, -x)
                                                                     : CTQPoint3d(-y, x, 0.0);
  return axis.normalize();
}

CTQPoint3d& CTQPoint3d::setToProduct(const CTQMatrix3d& m, const CTQPoint3d& p) {
  const double px = p.x, py = p.y, pz = p.z;
  const auto& e = m.entry;
  double rx = e[0][0] * px + e[0][1] * py + e[0][2] * pz + e[0][3];
  double ry = e[1][0] * px + e[1][1] * py + e[1][2] * pz + e[1][3];
  double rz = e[2][0] * px + e[2][1] * py + e[2][2] * pz + e[2][3];
  if (e[3][0] != 0.0 || e[3][1] != 0.0 || e[3][2] != 0.0 || e[3][3] != 1.0) {
    double w = e[3][0] * px + e[3][1] * py + e[3][2] * pz + e[3][3];
    rx /= w;
    ry /= w;
    rz /= w;
  }
  return set(rx, ry, rz);
}

CTQPoint3d& CTQPoint3d::transformBy(const CTQMatrix3d& m) { return setToProduct(m, *this); }

CTQPoint3d& CTQPoint3d::setToVectorProduct(const CTQMatrix3d& m, const CTQPoint3d& v) {
  const double vx = v.x, vy = v.y, vz = v.z;
  const auto& e = m.entry;
  return set(e[0][0] * vx + e[0][1] * vy + e[0][2] * vz,
             e[1][0] * vx + e[1][1] * vy + e[1][2] * vz,
             e[2][0] * vx + e[2][1] * vy + e[2][2] * vz);
}

CTQPoint3d& CTQPoint3d::transformVectorBy(const CTQMatrix3d& m) { return setToVectorProduct(m, *this); }

void CTQPoint3d::toAds(double out[3]) const {
  out[0] = x;
  out[1] = y;
  out[2] = z;
}

CTQPoint3d tqScaleVector(double s, const CTQPoint3d& p) { return p * s; }

CTQPoint3d tqPoint3dFromAds(const double p[3]) { return {p[0], p[1], p[2]}; }

// --- CTQTol ---------------------------------------------------------------------------------------

int CTQTol::setFromPickbox() {
  TQUtilsSrv* utils = tqUtilsSrv();
  int pickbox = 0;
  double viewsize = 0.0;
  ads_point screen = {0, 0, 0};
  if (!utils || !utils->getVarInt("pickbox", &pickbox) || !utils->getVarReal("viewsize", &viewsize) ||
      !utils->getVarPoint("screensize", screen) || screen[1] == 0.0)
    return 0;
  m_equalPoint = pickbox * viewsize / screen[1];
  return 1;
}

// --- CTQScale3d, CTQQuaternion ------------------------------------------------------------------

CTQScale3d& CTQScale3d::setUniform(double s) {
  x = y = z = s;
  return *this;
}

void CTQScale3d::getMatrix(CTQMatrix3d& out) const {
  auto& e = out.entry;
  e[0][0] = x;   e[0][1] = 0.0; e[0][2] = 0.0;
  e[1][0] = 0.0; e[1][1] = y;   e[1][2] = 0.0;
  e[2][0] = 0.0; e[2][1] = 0.0; e[2][2] = z;
}

CTQQuaternion::CTQQuaternion(double angle, const CTQPoint3d& axis) {
  CTQPoint3d n = axis.normal();
  double s = std::sin(angle / 2.0);
  w = std::cos(angle / 2.0);
  x = s * n.x;
  y = s * n.y;
  z = s * n.z;
}

void CTQQuaternion::getMatrix(CTQMatrix3d& out) const {
  auto& e = out.entry;
  e[0][0] = 1.0 - 2.0 * (y * y + z * z);
  e[0][1] = 2.0 * (x * y - w * z);
  e[0][2] = 2.0 * (x * z + w * y);
  e[1][0] = 2.0 * (x * y + w * z);
  e[1][1] = 1.0 - 2.0 * (x * x + z * z);
  e[1][2] = 2.0 * (y * z - w * x);
  e[2][0] = 2.0 * (x * z - w * y);
  e[2][1] = 2.0 * (y * z + w * x);
  e[2][2] = 1.0 - 2.0 * (x * x + y * y);
}

// --- CTQPointArray, names ------------------------------------------------------------------------

void CTQPointArray::Serialize(CArchive& archive) {
  if (archive.IsStoring()) {
    archive.WriteCount(static_cast<DWORD_PTR>(GetSize()));
    for (int i = 0; i < GetSize(); ++i) archive << GetAt(i).x << GetAt(i).y << GetAt(i).z;
    return;
  }
  // Read whole before the array changes: an archive that ends early leaves it as it was.
  const DWORD_PTR count = archive.ReadCount();
  CTQPointArray points;
  for (DWORD_PTR i = 0; i < count; ++i) {
    CTQPoint3d p;
    archive >> p.x >> p.y >> p.z;
    points.Add(p);
  }
  Copy(points);
}

int CTQPointArray::appendAll(const CTQPointArray& other) {
  int count = other.GetSize();
  for (int i = 0; i < count; ++i) Add(other.GetAt(i));
  return count;
}

int tqIsValidName(const char* name) {
  static const char kForbidden[] = "!@#%^&*()+=~`{}:;\"\\<>?,./";
  if (!name) return 0;
  size_t length = 0;   // characters, not bytes: UTF-8 continuation bytes do not count
  for (const char* c = name; *c; ++c)
    if ((static_cast<unsigned char>(*c) & 0xC0) != 0x80) ++length;
  if (length < 1 || length > 31) return 0;
  return std::strpbrk(name, kForbidden) ? 0 : 1;
}
