// CTQMatrix3d: products, translation, coordinate systems, rotation and scaling about a centre,
// and the inverse (cofactors for affine matrices, Gauss-Jordan elimination otherwise), which
// reports a singular matrix instead of dividing by zero.
#include "common/matrix3d.h"

#include <algorithm>
#include <cmath>

const CTQMatrix3d tqIdentityMatrix;

namespace {

// A determinant or pivot at most this large counts as zero. Both are taken of the matrix scaled
// so that each row and then each column has 1 as its largest entry, so that the test does not
// depend on the matrix's scale nor on the ratio of its axes' scales.
constexpr double kSingular = 1e-12;
// Entries of the bottom row and pivot-column values below this are taken as zero.
constexpr double kSmall = 1e-10;

// The upper-left n x n part of m scaled by rows and columns: a[i][j] = row[i] * m[i][j] * col[j].
// False when a row or column is all zero.
bool equilibrate(const double m[4][4], int n, double a[4][4], double row[4], double col[4]) {
  for (int i = 0; i < n; ++i) {
    double largest = 0.0;
    for (int j = 0; j < n; ++j) largest = std::max(largest, std::fabs(m[i][j]));
    if (largest == 0.0) return false;
    row[i] = 1.0 / largest;
  }
  for (int j = 0; j < n; ++j) {
    double largest = 0.0;
    for (int i = 0; i < n; ++i) largest = std::max(largest, std::fabs(row[i] * m[i][j]));
    if (largest == 0.0) return false;
    col[j] = 1.0 / largest;
  }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) a[i][j] = row[i] * m[i][j] * col[j];
  return true;
}

// The inverse of m from the inverse of its scaled form: m^-1 = col * a^-1 * row.
void unscale(double inverse[4][4], int n, const double row[4], const double col[4]) {
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) inverse[i][j] *= col[i] * row[j];
}

// The affine shortcut: R inverted by cofactors, translation -R^-1 t, bottom row (0, 0, 0, 1).
bool invertAffine(const double m[4][4], double out[4][4]) {
  double a[4][4], row[4], col[4];
  if (!equilibrate(m, 3, a, row, col)) return false;
  const double c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
  const double c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
  const double c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
  const double det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
  if (std::fabs(det) <= kSingular) return false;
  double r[4][4];
  r[0][0] = c00 / det;
  r[1][0] = c01 / det;
  r[2][0] = c02 / det;
  r[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) / det;
  r[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) / det;
  r[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) / det;
  r[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) / det;
  r[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) / det;
  r[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) / det;
  unscale(r, 3, row, col);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) out[i][j] = r[i][j];
    out[i][3] = -(r[i][0] * m[0][3] + r[i][1] * m[1][3] + r[i][2] * m[2][3]);
  }
  out[3][0] = out[3][1] = out[3][2] = 0.0;
  out[3][3] = 1.0;
  return true;
}

bool invertGaussJordan(const double m[4][4], double out[4][4]) {
  double a[4][4], row[4], col[4];
  if (!equilibrate(m, 4, a, row, col)) return false;
  CTQMatrix3d identity;
  std::copy(&identity.entry[0][0], &identity.entry[0][0] + 16, &out[0][0]);
  for (int k = 0; k < 4; ++k) {
    int pivotRow = k;
    for (int i = k + 1; i < 4; ++i)
      if (std::fabs(a[i][k]) > std::fabs(a[pivotRow][k])) pivotRow = i;
    if (std::fabs(a[pivotRow][k]) <= kSingular) return false;
    if (pivotRow != k) {
      std::swap_ranges(a[k], a[k] + 4, a[pivotRow]);
      std::swap_ranges(out[k], out[k] + 4, out[pivotRow]);
    }
    const double pivot = a[k][k];
    for (int c = 0; c < 4; ++c) {
      a[k][c] /= pivot;
      out[k][c] /= pivot;
    }
    for (int i = 0; i < 4; ++i) {
      if (i == k || std::fabs(a[i][k]) <= kSmall) continue;
      const double factor = a[i][k];
      for (int c = 0; c < 4; ++c) {
        a[i][c] -= factor * a[k][c];
        out[i][c] -= factor * out[k][c];
      }
    }
  }
  unscale(out, 4, row, col);
  return true;
}

}  // namespace

CTQMatrix3d::CTQMatrix3d(const CTQPoint3d& translation) : CTQMatrix3d() { setTranslation(translation); }

CTQMatrix3d& CTQMatrix3d::setToIdentity() { return *this = tqIdentityMatrix; }

CTQMatrix3d& CTQMatrix3d::copyFrom(const CTQMatrix3d& m) { return *this = m; }

CTQMatrix3d& CTQMatrix3d::multiply(CTQMatrix3d& result, const CTQMatrix3d& right) const {
  double product[4][4];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      product[r][c] = entry[r][0] * right.entry[0][c] + entry[r][1] * right.entry[1][c] +
                      entry[r][2] * right.entry[2][c] + entry[r][3] * right.entry[3][c];
  std::copy(&product[0][0], &product[0][0] + 16, &result.entry[0][0]);
  return result;
}

CTQMatrix3d& CTQMatrix3d::setToProduct(const CTQMatrix3d& a, const CTQMatrix3d& b) {
  return a.multiply(*this, b);
}

CTQMatrix3d& CTQMatrix3d::preMultiplyBy(const CTQMatrix3d& m) { return m.multiply(*this, *this); }

CTQMatrix3d& CTQMatrix3d::setTranslation(const CTQPoint3d& v) {
  entry[0][3] = v.x;
  entry[1][3] = v.y;
  entry[2][3] = v.z;
  return *this;
}

CTQMatrix3d& CTQMatrix3d::setToTranslation(const CTQPoint3d& v) { return setToIdentity().setTranslation(v); }

CTQMatrix3d& tqTranslationMatrix(CTQMatrix3d& out, const CTQPoint3d& v) { return out.setToTranslation(v); }

CTQMatrix3d& CTQMatrix3d::setCoordSystem(const CTQPoint3d& origin, const CTQPoint3d& xAxis,
                                         const CTQPoint3d& yAxis, const CTQPoint3d& zAxis) {
  const CTQPoint3d* columns[4] = {&xAxis, &yAxis, &zAxis, &origin};
  for (int c = 0; c < 4; ++c) {
    entry[0][c] = columns[c]->x;
    entry[1][c] = columns[c]->y;
    entry[2][c] = columns[c]->z;
    entry[3][c] = c == 3 ? 1.0 : 0.0;
  }
  return *this;
}

CTQMatrix3d& CTQMatrix3d::setToRotationAxis(double angle, const CTQPoint3d& axis, const CTQPoint3d& centre) {
  CTQMatrix3d rotation;
  CTQQuaternion(angle, axis).getMatrix(rotation);
  CTQMatrix3d toOrigin(centre.negated());
  setToTranslation(centre);
  multiply(*this, rotation);
  return multiply(*this, toOrigin);
}

CTQMatrix3d& CTQMatrix3d::setToScaling(double factor, const CTQPoint3d& centre) {
  CTQMatrix3d scaling;
  CTQScale3d().setUniform(factor).getMatrix(scaling);
  CTQMatrix3d toOrigin(centre.negated());
  setToTranslation(centre);
  multiply(*this, scaling);
  return multiply(*this, toOrigin);
}

int CTQMatrix3d::invert(CTQMatrix3d& result) const {
  double inverse[4][4];
  const bool affine = std::fabs(entry[3][0]) <= kSmall && std::fabs(entry[3][1]) <= kSmall &&
                      std::fabs(entry[3][2]) <= kSmall && std::fabs(1.0 - entry[3][3]) <= kSmall;
  const bool ok = affine ? invertAffine(entry, inverse) : invertGaussJordan(entry, inverse);
  if (!ok) return 0;
  std::copy(&inverse[0][0], &inverse[0][0] + 16, &result.entry[0][0]);
  return 1;
}

int CTQMatrix3d::invertInPlace() {
  CTQMatrix3d inverse;
  if (!invert(inverse)) return 0;
  copyFrom(inverse);
  return 1;
}

double CTQMatrix3d::scale() const {
  double largest = 0.0;
  for (int column = 0; column < 3; ++column) {
    double sum = 0.0;
    for (int row = 0; row < 3; ++row) sum += entry[row][column] * entry[row][column];
    if (sum > largest) largest = sum;
  }
  return std::sqrt(largest);
}
