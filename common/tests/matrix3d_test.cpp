// CTQMatrix3d: products and their order, rotation and scaling about a centre, coordinate
// systems, and the inverse (affine and elimination paths) checked as inverse x matrix = identity,
// with singular matrices reported instead of divided by.
#include <cmath>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "cad/geometry.h"
#include "common/matrix3d.h"

namespace {

using cad::kPi;

::testing::AssertionResult nearCoords(const CTQPoint3d& actual, const CTQPoint3d& expected, double tol = 1e-12) {
  // The tolerance is absolute and applies to each coordinate separately. A NaN coordinate fails
  // its <= test, so it ends as a failure and not as a match.
  if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
      std::fabs(actual.z - expected.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") != ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

::testing::AssertionResult sameMatrix(const CTQMatrix3d& a, const CTQMatrix3d& b, double tol) {
  // Negating the <= makes a NaN difference count as a mismatch; a plain > test would let it pass.
  // With tol 0 the entries must compare equal, though 0.0 and -0.0 still match.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (!(std::fabs(a.entry[r][c] - b.entry[r][c]) <= tol))
        return ::testing::AssertionFailure() << "entry " << r << "," << c << ": " << a.entry[r][c]
                                             << " != " << b.entry[r][c];
  return ::testing::AssertionSuccess();
}

// Copies the bottom row as well, so the tables can describe projective matrices as well as affine
// ones. The translation stands in the last column.
CTQMatrix3d fromRows(const double rows[4][4]) {
  CTQMatrix3d m;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m.entry[r][c] = rows[r][c];
  return m;
}

// A product written out independently of the class.
CTQMatrix3d product(const CTQMatrix3d& a, const CTQMatrix3d& b) {
  // The sum goes into a fresh matrix, so the operands stay intact while they are still being read,
  // and the expected values don't rest on setToProduct, which is under test.
  CTQMatrix3d p;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.entry[r][k] * b.entry[k][c];
      p.entry[r][c] = sum;
    }
  return p;
}

}  // namespace

TEST(Matrix3d, ProductsApplyTheRightOperandFirst) {
  CTQMatrix3d move(CTQPoint3d(5, 0, 0));
  CTQMatrix3d turn;
  turn.setToRotationAxis(kPi / 2, tqZAxis, tqOrigin);
  CTQMatrix3d moveAfterTurn;
  moveAfterTurn.setToProduct(move, turn);
  // The turn comes first: (1, 0, 0) goes to (0, 1, 0), and the move then gives (5, 1, 0). In the
  // other order the result would be (0, 6, 0).
  EXPECT_TRUE(nearCoords(CTQPoint3d(1, 0, 0).transformBy(moveAfterTurn), {5, 1, 0}));
  CTQMatrix3d m = turn;
  // Puts move on the left of m, which must give the very entries of setToProduct(move, turn).
  m.preMultiplyBy(move);
  EXPECT_TRUE(sameMatrix(m, moveAfterTurn, 0));
  CTQMatrix3d result;
  // multiply writes turn x move into its first argument and returns that same object. Here the
  // move acts first: (1, 0, 0) goes to (6, 0, 0), then to (0, 6, 0).
  EXPECT_EQ(&turn.multiply(result, move), &result);
  EXPECT_TRUE(nearCoords(CTQPoint3d(1, 0, 0).transformBy(result), {0, 6, 0}));
}

TEST(Matrix3d, SetToProductWithItselfAsAnOperand) {
  // The entries are whole numbers and halves, so products and sums are exact and tolerance 0 is
  // fair whatever the order of summation.
  const double ra[4][4] = {{1, 2, 0, 1}, {0, 1, 3, -2}, {4, 0, 1, 0.5}, {0, 0, 0, 1}};
  const double rb[4][4] = {{2, 0, 1, 0}, {1, 1, 0, 3}, {0, -1, 2, 1}, {0.5, 0, 0, 2}};
  const CTQMatrix3d a = fromRows(ra), b = fromRows(rb);
  CTQMatrix3d left = a;
  // The target is also an operand, so entries written straight into it would spoil later sums.
  // Entry [0][2] of a x b is 1, but once [0][0] has been overwritten with 4.5 it would come out as
  // 4.5.
  left.setToProduct(left, b);
  CTQMatrix3d right = b;
  right.setToProduct(a, right);
  CTQMatrix3d square = a;
  square.setToProduct(square, square);
  EXPECT_TRUE(sameMatrix(left, product(a, b), 0));
  EXPECT_TRUE(sameMatrix(right, product(a, b), 0));
  EXPECT_TRUE(sameMatrix(square, product(a, a), 0));
}

TEST(Matrix3d, RotationAndScalingAboutACentre) {
  CTQMatrix3d rot;
  rot.setToRotationAxis(kPi / 2, {0, 0, 1}, {1, 1, 0});
  // Relative to the centre (1, 1, 0) the point is (1, 0, 0); a quarter turn makes that (0, 1, 0),
  // and adding the centre back gives (1, 2, 0).
  EXPECT_TRUE(nearCoords(CTQPoint3d(2, 1, 0).transformBy(rot), {1, 2, 0}));
  EXPECT_TRUE(nearCoords(CTQPoint3d(1, 1, 7).transformBy(rot), {1, 1, 7}));   // on the axis
  CTQMatrix3d inverse;
  ASSERT_EQ(rot.invert(inverse), 1);
  EXPECT_TRUE(nearCoords(CTQPoint3d(1, 2, 0).transformBy(inverse), {2, 1, 0}));

  CTQMatrix3d scale;
  scale.setToScaling(2, {1, 1, 1});
  // Each coordinate is 1 + 2 * (2 - 1) = 3; the centre itself must stay where it is.
  EXPECT_TRUE(nearCoords(CTQPoint3d(2, 2, 2).transformBy(scale), {3, 3, 3}));
  EXPECT_TRUE(nearCoords(CTQPoint3d(1, 1, 1).transformBy(scale), {1, 1, 1}));

  // An oblique axis: a third of a turn about (1, 1, 1) through the origin cycles the axes.
  CTQMatrix3d cycle;
  // The axis is passed with length sqrt(3), so the rotation must not depend on a unit axis. The
  // two points also fix the sense of the turn: the opposite one would send x to z.
  cycle.setToRotationAxis(2 * kPi / 3, {1, 1, 1}, tqOrigin);
  EXPECT_TRUE(nearCoords(CTQPoint3d(1, 0, 0).transformBy(cycle), {0, 1, 0}));
  EXPECT_TRUE(nearCoords(CTQPoint3d(0, 1, 0).transformBy(cycle), {0, 0, 1}));
}

TEST(Matrix3d, TranslationAndCoordinateSystem) {
  CTQMatrix3d t;
  tqTranslationMatrix(t, {1, 2, 3});
  CTQMatrix3d inverse;
  ASSERT_EQ(t.invert(inverse), 1);
  CTQMatrix3d back;
  back.setToTranslation({-1, -2, -3});
  EXPECT_TRUE(sameMatrix(inverse, back, 0));

  CTQMatrix3d cs;
  // The arguments are the origin and the images of the x, y and z axes, which become the columns.
  // So (1, 0, 0) lands on origin + x axis = (10, 21, 30).
  cs.setCoordSystem({10, 20, 30}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
  EXPECT_TRUE(nearCoords(CTQPoint3d(1, 0, 0).transformBy(cs), {10, 21, 30}));
  EXPECT_TRUE(nearCoords(CTQPoint3d(0, 1, 0).transformBy(cs), {9, 20, 30}));
  EXPECT_EQ(cs.entry[3][3], 1.0);
  // Replaces the last column alone: [2][3] drops from 30 to 0, while [1][0], part of the x axis,
  // keeps its 1.
  cs.setTranslation({0, 0, 0});
  EXPECT_EQ(cs.entry[1][0], 1.0);   // the rest is unchanged
  EXPECT_EQ(cs.entry[2][3], 0.0);
}

TEST(Matrix3d, ProjectiveBottomRowTakesTheEliminationPath) {
  // The 2 in the corner rules out the affine shortcut, which takes the bottom row as 0, 0, 0, 1;
  // the inverse must hold 1/2 there.
  const double rows[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 2}};
  CTQMatrix3d m = fromRows(rows);
  CTQMatrix3d inverse;
  ASSERT_EQ(m.invert(inverse), 1);
  EXPECT_EQ(inverse.entry[3][3], 0.5);
  EXPECT_EQ(inverse.entry[3][0], 0.0);
  EXPECT_EQ(inverse.entry[0][0], 1.0);
}

TEST(Matrix3d, InverseTimesMatrixIsTheIdentity) {
  // The fixed seed repeats the same sequence of draws on each run, so a case number in a failure
  // message can be found again.
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> d(-4.0, 4.0);
  for (int i = 0; i < 200; ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    CTQMatrix3d m;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) m.entry[r][c] = d(rng);
    // Even cases get the bottom row 0, 0, 0, 1 and odd ones keep a random row, so both inversion
    // paths are exercised 100 times.
    if (i % 2 == 0) {   // every other case affine
      m.entry[3][0] = m.entry[3][1] = m.entry[3][2] = 0.0;
      m.entry[3][3] = 1.0;
    }
    CTQMatrix3d inverse;
    ASSERT_EQ(m.invert(inverse), 1);
    EXPECT_TRUE(sameMatrix(product(inverse, m), tqIdentityMatrix, 1e-8));
    EXPECT_TRUE(sameMatrix(product(m, inverse), tqIdentityMatrix, 1e-8));
    // In place gives the same.
    CTQMatrix3d self = m;
    // Source and result are the same object here, so invert must not overwrite entries that it
    // still has to read.
    ASSERT_EQ(self.invert(self), 1);
    EXPECT_TRUE(sameMatrix(self, inverse, 0));
  }
  // Rotations about random axes and centres, small scales too.
  for (int i = 0; i < 50; ++i) {
    CTQMatrix3d rot, scale, m;
    rot.setToRotationAxis(d(rng), {d(rng), d(rng), d(rng)}, {d(rng), d(rng), d(rng)});
    // The scale makes the determinant of the upper 3x3 part about 1e-9, yet the matrix is
    // well-conditioned and must not be reported as singular.
    scale.setToScaling(1e-3, {d(rng), d(rng), d(rng)});
    m.setToProduct(rot, scale);
    CTQMatrix3d inverse;
    ASSERT_EQ(m.invert(inverse), 1);
    EXPECT_TRUE(sameMatrix(product(inverse, m), tqIdentityMatrix, 1e-9));
  }
}

TEST(Matrix3d, LargeScaleRatiosAreInvertible) {
  CTQMatrix3d rot;
  rot.setToRotationAxis(0.7, {1, 2, 3}, {4, -5, 6});
  // These scales make a fixed bound on the determinant useless: the tiny uniform scale has 1e-27
  // and is still invertible, while the first diagonal has 1 despite a ratio of 1e8 between its
  // axes.
  struct Row { const char* what; double rows[4][4]; } rows[] = {
      {"diag(1e4, 1e-4, 1, 1)", {{1e4, 0, 0, 0}, {0, 1e-4, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
      {"diag(1e5, 1, 1e-3, 1)", {{1e5, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1e-3, 0}, {0, 0, 0, 1}}},
      {"tiny uniform scale with translation", {{1e-9, 0, 0, 5}, {0, 1e-9, 0, 6}, {0, 0, 1e-9, 7}, {0, 0, 0, 1}}},
      {"projective diag(1e6, 1, 1, 1e-6)", {{1e6, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1e-6}}},
      {"sheared, 1e-5 and 1e5", {{1e5, 1, 0, 3}, {0, 1e-5, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CTQMatrix3d m = fromRows(row.rows);
    for (int turned = 0; turned < 2; ++turned) {
      // The second pass mixes the scales across the rows, so they no longer sit on the diagonal.
      // The bottom row stays as it was, since that of rot is 0, 0, 0, 1, and each matrix keeps to
      // its inversion path.
      if (turned) m.preMultiplyBy(rot);
      CTQMatrix3d inverse;
      ASSERT_EQ(m.invert(inverse), 1);
      // Turned, the matrices are ill-conditioned (up to 1e12): the error grows with that.
      EXPECT_TRUE(sameMatrix(product(inverse, m), tqIdentityMatrix, turned ? 1e-4 : 1e-12));
    }
  }
}

TEST(Matrix3d, SingularMatricesAreReportedAndLeaveTheResult) {
  // Rows 4 and 7 have a third row equal to the sum of the first two. Row 6 has entries as small as
  // the 1e-9 scale that must invert, so singularity has to be judged relative to the size of the
  // matrix.
  struct Row { const char* what; double rows[4][4]; } rows[] = {
      /* 0 */ {"zero scale (affine)", {{0, 0, 0, 1}, {0, 0, 0, 2}, {0, 0, 0, 3}, {0, 0, 0, 1}}},
      /* 1 */ {"flattened to a plane (affine)", {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 5}, {0, 0, 0, 1}}},
      /* 2 */ {"two equal rows (affine)", {{1, 2, 3, 0}, {1, 2, 3, 0}, {0, 1, 1, 0}, {0, 0, 0, 1}}},
      /* 3 */ {"all zero", {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
      /* 4 */ {"projective, dependent rows", {{1, 2, 0, 1}, {0, 1, 1, 0}, {1, 3, 1, 1}, {1, 0, 0, 2}}},
      /* 5 */ {"projective, zero column", {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 3}}},
      /* 6 */ {"tiny, two equal rows (affine)", {{1e-9, 2e-9, 0, 0}, {1e-9, 2e-9, 0, 0}, {0, 0, 1e-9, 0}, {0, 0, 0, 1}}},
      /* 7 */ {"huge, dependent rows", {{1e9, 2e9, 0, 1}, {0, 1e9, 1e9, 0}, {1e9, 3e9, 1e9, 1}, {1, 0, 0, 2}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CTQMatrix3d m = fromRows(row.rows);
    // A recognisable translation fills the result beforehand, so that a partial write by a refused
    // inversion shows up.
    CTQMatrix3d result(CTQPoint3d(7, 8, 9));
    const CTQMatrix3d before = result;
    EXPECT_EQ(m.invert(result), 0);
    EXPECT_TRUE(sameMatrix(result, before, 0));
    CTQMatrix3d self = m;
    // In place, a refusal must leave the operand itself untouched, even if it is detected midway
    // through the elimination.
    EXPECT_EQ(self.invert(self), 0);
    EXPECT_TRUE(sameMatrix(self, m, 0));
    for (const auto& r : result.entry)
      for (double e : r) EXPECT_TRUE(std::isfinite(e));
  }
}

// invertInPlace gives what invert gives, on both paths; a singular matrix stays as it was.
TEST(Matrix3d, InvertInPlaceReplacesTheMatrixByItsInverse) {
  struct Row { const char* what; double rows[4][4]; int result; } rows[] = {
      /* 0 */ {"block transform: turned, scaled, moved", {{0, -2, 0, 10}, {2, 0, 0, 5}, {0, 0, 2, 0}, {0, 0, 0, 1}}, 1},
      /* 1 */ {"projective", {{1, 0, 0, 1}, {0, 2, 0, 0}, {0, 0, 1, 0}, {0.5, 0, 0, 2}}, 1},
      /* 2 */ {"flattened to a plane", {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 5}, {0, 0, 0, 1}}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const CTQMatrix3d m = fromRows(row.rows);
    CTQMatrix3d self = m;
    // The assertion stops the test on a wrong answer, so the branches below can rely on
    // row.result.
    ASSERT_EQ(self.invertInPlace(), row.result);
    if (row.result) {
      EXPECT_TRUE(sameMatrix(product(self, m), tqIdentityMatrix, 1e-12));
      CTQMatrix3d inverse;
      m.invert(inverse);
      EXPECT_TRUE(sameMatrix(self, inverse, 0));
    } else {
      EXPECT_TRUE(sameMatrix(self, m, 0));
    }
  }
}

TEST(Matrix3d, ScaleIsTheLongestAxisAndProductsAccumulate) {
  CTQMatrix3d m;
  EXPECT_DOUBLE_EQ(m.scale(), 1.0);
  // Scaling about (1, 2, 3) also brings a translation of (-1.5, -3, -4.5), which must not affect
  // the scale.
  m.setToScaling(2.5, {1, 2, 3});
  EXPECT_DOUBLE_EQ(m.scale(), 2.5);
  // A rotation keeps the scale; unequal axes give the longest; the translation does not count.
  CTQMatrix3d r;
  r.setToRotationAxis(0.7, {1, 2, 3}, {4, 5, 6});
  EXPECT_NEAR(r.scale(), 1.0, 1e-12);
  CTQMatrix3d axes;
  // The axis lengths are 3, 4 and 0.5. The longest stands in the middle, so taking the first or
  // last axis would fail, as would counting the origin.
  axes.setCoordSystem({100, 100, 100}, {3, 0, 0}, {0, 4, 0}, {0, 0, 0.5});
  EXPECT_DOUBLE_EQ(axes.scale(), 4.0);
  // this := this x m: scaling by 2 then by 3 about the origin is scaling by 6.
  CTQMatrix3d a, b;
  a.setToScaling(2, {0, 0, 0});
  b.setToTranslation({1, 0, 0});
  // b becomes the right operand and acts first: x = (1 + 1) * 2 = 4 and y = 1 * 2 = 2. With the
  // factors swapped, x would be 1 * 2 + 1 = 3.
  a *= b;
  CTQPoint3d p(1, 1, 1);
  // transformBy changes the point itself, so p is read afterwards; the earlier tests use its
  // return value on temporaries.
  p.transformBy(a);
  EXPECT_DOUBLE_EQ(p.x, 4.0);   // translated first, then scaled
  EXPECT_DOUBLE_EQ(p.y, 2.0);
}
