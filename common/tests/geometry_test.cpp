// Geometry values against independent formulas: vector algebra, angles about a reference, the
// arbitrary-axis rule of the drawing format, rotation about an axis (Rodrigues' matrix), the
// quaternion matrix, point products with matrices, and symbol-name validation.
#include <cmath>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "cad/geometry.h"
#include "common/geometry.h"
#include "common/matrix3d.h"
#include "mfc/archive.h"
#include "win/testing.h"

namespace {

using cad::kPi;

::testing::AssertionResult near(const CTQPoint3d& actual, const CTQPoint3d& expected, double tol = 1e-12) {
  if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
      std::fabs(actual.z - expected.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") != ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Rotation by the angle about the unit axis n, written out as
// R = cos a I + sin a [n]x + (1 - cos a) n n^T.
CTQPoint3d rodrigues(const CTQPoint3d& v, double a, const CTQPoint3d& n) {
  double c = std::cos(a), s = std::sin(a), t = 1.0 - c;
  double r[3][3] = {{c + t * n.x * n.x, t * n.x * n.y - s * n.z, t * n.x * n.z + s * n.y},
                    {t * n.x * n.y + s * n.z, c + t * n.y * n.y, t * n.y * n.z - s * n.x},
                    {t * n.x * n.z - s * n.y, t * n.y * n.z + s * n.x, c + t * n.z * n.z}};
  return {r[0][0] * v.x + r[0][1] * v.y + r[0][2] * v.z, r[1][0] * v.x + r[1][1] * v.y + r[1][2] * v.z,
          r[2][0] * v.x + r[2][1] * v.y + r[2][2] * v.z};
}

CTQPoint3d randomVector(std::mt19937& rng) {
  std::uniform_real_distribution<double> d(-5.0, 5.0);
  return {d(rng), d(rng), d(rng)};
}

}  // namespace

TEST(Point3d, AlgebraOfTheValues) {
  CTQPoint3d a(1, 2, 3), b(-4, 5, 0.5);
  EXPECT_TRUE(near(a + b, {-3, 7, 3.5}));
  EXPECT_TRUE(near(a - b, {5, -3, 2.5}));
  EXPECT_TRUE(near(a * 2.0, {2, 4, 6}));
  EXPECT_TRUE(near(tqScaleVector(-1.0, a), a.negated()));
  EXPECT_DOUBLE_EQ(a.dotProduct(b), -4 + 10 + 1.5);
  // Cross product by the determinant rule, and perpendicular to both operands.
  CTQPoint3d c = a.crossProduct(b);
  EXPECT_TRUE(near(c, {2 * 0.5 - 3 * 5, 3 * -4 - 1 * 0.5, 1 * 5 - 2 * -4}));
  EXPECT_NEAR(c.dotProduct(a), 0.0, 1e-12);
  EXPECT_NEAR(c.dotProduct(b), 0.0, 1e-12);
  EXPECT_DOUBLE_EQ(CTQPoint3d(3, 0, 4).length(), 5.0);
  EXPECT_DOUBLE_EQ(CTQPoint3d(1, 1, 1).distanceTo({4, 5, 1}), 5.0);
  EXPECT_TRUE(near(CTQPoint3d(0, 0, 0).midPoint({2, -4, 6}), {1, -2, 3}));
  CTQPoint3d d = a;
  d *= 0.5;
  d.negate();
  EXPECT_TRUE(near(d, {-0.5, -1, -1.5}));
}

TEST(Point3d, NormalizeLeavesVectorsAtOrBelowTheTolerance) {
  struct Row { CTQPoint3d in; CTQPoint3d out; } rows[] = {
      /* 0 */ {{0, 0, 0}, {0, 0, 0}},
      /* 1 */ {{3, 0, 4}, {0.6, 0, 0.8}},
      /* 2 */ {{1e-13, 0, 0}, {1e-13, 0, 0}},   // shorter than 1e-12: unchanged
      /* 3 */ {{0, -2e-12, 0}, {0, -1, 0}},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    CTQPoint3d v = rows[i].in;
    EXPECT_TRUE(near(v.normal(), rows[i].out, 1e-15));
    EXPECT_TRUE(near(v.normalize(), rows[i].out, 1e-15));
  }
  // A larger tolerance leaves a vector of length 0.5 as it is.
  CTQPoint3d v(0.5, 0, 0);
  EXPECT_TRUE(near(v.normalize(CTQTol(1e-10, 0.5)), {0.5, 0, 0}));
}

TEST(Point3d, AngleToIsCounterClockwiseAboutTheReference) {
  struct Row { CTQPoint3d from, to, reference; double angle; } rows[] = {
      /* 0 */ {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, kPi / 2},
      /* 1 */ {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}, 3 * kPi / 2},
      /* 2 */ {{1, 0, 0}, {2, 0, 0}, {0, 0, 1}, 0.0},
      /* 3 */ {{1, 0, 0}, {-3, 0, 0}, {0, 0, 1}, kPi},
      /* 4 */ {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, kPi / 2},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_NEAR(rows[i].from.angleTo(rows[i].to, rows[i].reference), rows[i].angle, 1e-12);
  }
  // Random pairs in the XY plane against atan2 of the signed angle about +Z and -Z.
  std::mt19937 rng(7);
  for (int i = 0; i < 50; ++i) {
    CTQPoint3d a = randomVector(rng), b = randomVector(rng);
    a.z = b.z = 0;
    double signedAngle = std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
    double up = signedAngle < 0 ? signedAngle + 2 * kPi : signedAngle;
    EXPECT_NEAR(a.angleTo(b, tqZAxis), up, 1e-9);
    EXPECT_NEAR(a.angleTo(b, tqZAxis.negated()), std::fmod(2 * kPi - up, 2 * kPi), 1e-9);
  }
}

TEST(Point3d, ArbitraryAxisFollowsTheDrawingFormatRule) {
  struct Row { CTQPoint3d normal; CTQPoint3d axis; } rows[] = {
      /* 0 */ {{0, 0, 1}, {1, 0, 0}},
      /* 1 */ {{0, 0, -1}, {-1, 0, 0}},
      /* 2 */ {{1, 0, 0}, {0, 1, 0}},
      /* 3 */ {{0, 1, 0}, {-1, 0, 0}},
      /* 4 */ {{0.015, 0.015, 1}, CTQPoint3d(1, 0, -0.015).normal()},   // both below 1/64: Wy x N
      /* 5 */ {{0.015625, 0, 1}, {0, 1, 0}},                            // x at 1/64: Wz x N
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_TRUE(near(rows[i].normal.arbitraryAxis(), rows[i].axis, 1e-12));
  }
  // For any normal the axis is a unit vector perpendicular to it, and (Ax, N x Ax, N) is a
  // right-handed frame.
  std::mt19937 rng(11);
  for (int i = 0; i < 50; ++i) {
    CTQPoint3d n = randomVector(rng).normal();
    CTQPoint3d ax = n.arbitraryAxis();
    EXPECT_NEAR(ax.length(), 1.0, 1e-12);
    EXPECT_NEAR(ax.dotProduct(n), 0.0, 1e-12);
    EXPECT_NEAR(ax.crossProduct(n.crossProduct(ax)).dotProduct(n), 1.0, 1e-12);
  }
}

TEST(Point3d, ParallelInEitherSense) {
  struct Row { CTQPoint3d a, b; int parallel; } rows[] = {
      /* 0 */ {{1, 0, 0}, {-2, 0, 0}, 1},
      /* 1 */ {{0, 3, 4}, {0, 6, 8}, 1},
      /* 2 */ {{1, 0, 0}, {1, 1e-6, 0}, 0},
      /* 3 */ {{1, 0, 0}, {0, 1, 0}, 0},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_EQ(rows[i].a.isParallelTo(rows[i].b), rows[i].parallel);
  }
  EXPECT_EQ(CTQPoint3d(1, 0, 0).isParallelTo({1, 1e-6, 0}, CTQTol(1e-10, 1e-5)), 1);
}

TEST(Point3d, RotationAboutAnAxisMatchesRodriguesMatrix) {
  // Quarter turn about Z: X goes to Y.
  CTQPoint3d v(1, 0, 0);
  EXPECT_TRUE(near(v.rotateBy(kPi / 2, {0, 0, 5}), {0, 1, 0}));
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> angle(-7.0, 7.0);
  for (int i = 0; i < 50; ++i) {
    CTQPoint3d p = randomVector(rng), axis = randomVector(rng);
    double a = angle(rng);
    CTQPoint3d expected = rodrigues(p, a, axis.normal());
    CTQPoint3d turned = p;
    EXPECT_TRUE(near(turned.rotateBy(a, axis), expected, 1e-10));
    // The quaternion's matrix is the same rotation.
    CTQMatrix3d m;
    CTQQuaternion(a, axis).getMatrix(m);
    EXPECT_TRUE(near(CTQPoint3d(p).transformVectorBy(m), expected, 1e-10));
  }
}

TEST(Point3d, ProductsWithMatrices) {
  // The identity leaves the point, also when the operand is the point itself.
  CTQPoint3d p(1.5, -2, 7);
  CTQPoint3d q;
  EXPECT_TRUE(near(q.setToProduct(tqIdentityMatrix, p), p, 0));
  EXPECT_TRUE(near(p.setToProduct(tqIdentityMatrix, p), {1.5, -2, 7}, 0));
  // Translation moves points but not vectors.
  CTQMatrix3d t(CTQPoint3d(10, 20, 30));
  EXPECT_TRUE(near(CTQPoint3d(1, 2, 3).transformBy(t), {11, 22, 33}));
  EXPECT_TRUE(near(CTQPoint3d(1, 2, 3).transformVectorBy(t), {1, 2, 3}));
  // A projective bottom row divides by w = m30 x + m31 y + m32 z + m33.
  CTQMatrix3d proj;
  proj.entry[3][0] = 1.0;   // w = x + 1
  proj.entry[0][3] = 1.0;   // x' = x + 1
  EXPECT_TRUE(near(CTQPoint3d(3, 4, 8).transformBy(proj), {1.0, 1.0, 2.0}));
  // The vector product ignores both translation and bottom row.
  EXPECT_TRUE(near(CTQPoint3d(3, 4, 8).transformVectorBy(proj), {3, 4, 8}));
}

TEST(GeometryValues, ScaleAndQuaternionWriteOnlyTheUpperPart) {
  CTQMatrix3d m;
  for (auto& row : m.entry)
    for (double& e : row) e = 9.0;
  CTQScale3d(2, 3, 4).getMatrix(m);
  double expected[4][4] = {{2, 0, 0, 9}, {0, 3, 0, 9}, {0, 0, 4, 9}, {9, 9, 9, 9}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(m.entry[r][c], expected[r][c]) << r << "," << c;
  CTQScale3d s;
  EXPECT_EQ(s.x, 1.0);
  s.setUniform(0.5);
  EXPECT_EQ(s.z, 0.5);
  CTQQuaternion(kPi, {0, 0, 1}).getMatrix(m);
  EXPECT_NEAR(m.entry[0][0], -1.0, 1e-15);
  EXPECT_NEAR(m.entry[1][1], -1.0, 1e-15);
  EXPECT_NEAR(m.entry[2][2], 1.0, 1e-15);
  EXPECT_EQ(m.entry[0][3], 9.0);
  EXPECT_EQ(m.entry[3][3], 9.0);
}

TEST(GeometryValues, PointArrayAppendAll) {
  CTQPointArray a, b;
  a.Add({1, 0, 0});
  b.Add({2, 0, 0});
  b.Add({3, 0, 0});
  EXPECT_EQ(a.appendAll(b), 2);
  ASSERT_EQ(a.GetSize(), 3);
  EXPECT_EQ(a[2].x, 3.0);
  EXPECT_EQ(a.appendAll(a), 3);   // itself: the three points it had
  EXPECT_EQ(a.GetSize(), 6);
  EXPECT_EQ(a[5].x, 3.0);
  EXPECT_EQ(tqDefaultTol.equalPoint(), 1e-10);
  EXPECT_EQ(tqDefaultTol.equalVector(), 1e-12);
}

TEST(GeometryValues, SymbolNames) {
  struct Row { std::string name; int valid; } rows[] = {
      /* 0 */ {"", 0},
      /* 1 */ {std::string(31, 'A'), 1},
      /* 2 */ {std::string(32, 'A'), 0},
      /* 3 */ {"LAYER.1", 0},
      /* 4 */ {"Pipe-20 x 3_A$ B", 1},
      /* 5 */ {std::string("\xC3\x84") + std::string(30, 'b'), 1},   // 31 characters, 32 bytes
      /* 6 */ {"a<b", 0},
      /* 7 */ {"back\\slash", 0},
      /* 8 */ {"x`y", 0},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_EQ(tqIsValidName(rows[i].name.c_str()), rows[i].valid);
  }
  // Each of the 25 forbidden characters alone makes a name invalid.
  for (char c : std::string("!@#%^&*()+=~`{}:;\"\\<>?,./")) {
    std::string name = std::string("A") + c + "B";
    EXPECT_EQ(tqIsValidName(name.c_str()), 0) << name;
  }
  EXPECT_EQ(tqIsValidName(nullptr), 0);
}

class PointArrayArchiveTest : public win::test::RootTest {};

TEST_F(PointArrayArchiveTest, SerializedPointsReadBackAndAShortArchiveChangesNothing) {
  struct Row { const char* what; int count; size_t bytes; } rows[] = {
      {"empty", 0, 2},
      {"three points", 3, 2 + 3 * 24},
      {"a count of 65535 takes the long form", 65535, 2 + 4 + 65535 * 24},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CTQPointArray points;
    for (int i = 0; i < row.count; ++i) points.Add(CTQPoint3d(i, -0.5 * i, 1e-300 * i));
    const std::string path = root.native("points.bin");
    {
      CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
      CArchive archive(&file, CArchive::store);
      points.Serialize(archive);
    }
    EXPECT_EQ(root.read("points.bin").size(), row.bytes);
    CTQPointArray back;
    back.Add(CTQPoint3d(9, 9, 9));   // replaced by what is read
    {
      CFile file(path.c_str(), CFile::modeRead);
      CArchive archive(&file, CArchive::load);
      back.Serialize(archive);
    }
    ASSERT_EQ(back.GetSize(), row.count);
    for (int i = 0; i < row.count; i += 1 + row.count / 7) EXPECT_TRUE(back[i] == points[i]);
  }
  // An archive cut inside the third point: CArchiveException, the array as it was.
  std::string cut = root.read("points.bin").substr(0, 2 + 4 + 2 * 24 + 10);
  ASSERT_TRUE(root.write("cut.bin", cut));
  CTQPointArray kept;
  kept.Add(CTQPoint3d(1, 2, 3));
  CFile file(root.native("cut.bin").c_str(), CFile::modeRead);
  CArchive archive(&file, CArchive::load);
  bool thrown = false;
  try {
    kept.Serialize(archive);
  } catch (CArchiveException* e) {
    thrown = e->m_cause == CArchiveException::endOfFile;
    e->Delete();
  }
  EXPECT_TRUE(thrown);
  ASSERT_EQ(kept.GetSize(), 1);
  EXPECT_TRUE(kept[0] == CTQPoint3d(1, 2, 3));
}

TEST(Point3d, ComparisonsWithinTolerances) {
  const CTQTol tol(0.1, 0.01);
  struct Row {
    CTQPoint3d a, b;
    bool pointEqual;    // within 0.1
    bool vectorEqual;   // within 0.01
  };
  const Row rows[] = {
      /* 0 */ {{1, 1, 1}, {1, 1, 1}, true, true},
      /* 1 */ {{0, 0, 0}, {0.1, 0, 0}, true, false},      // exactly at the point tolerance
      /* 2 */ {{0, 0, 0}, {0.06, 0.06, 0}, true, false},      // 0.0849 apart
      /* 3 */ {{0, 0, 0}, {0, 0, 0.005}, true, true},
      /* 4 */ {{5, 0, 0}, {5, 0, 0.2}, false, false},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].a.isEqualWithin(rows[i].b, tol), rows[i].pointEqual);
    EXPECT_EQ(CTQVector3d(rows[i].a).isEqualWithin(rows[i].b, tol), rows[i].vectorEqual);
  }
  EXPECT_TRUE(CTQPoint3d(0, 0, 0.05).isZero(tol));
  EXPECT_FALSE(CTQPoint3d(0, 0.2, 0).isZero(tol));
  EXPECT_TRUE(CTQVector3d(1, 2, 3).isEqualTo({1, 2, 3}));
  EXPECT_FALSE(CTQVector3d(1, 2, 3).isEqualTo({1, 2, 3.001}));
}

TEST(Point3d, DirectionsAndAngles) {
  const CTQTol tol(1e-9, 1e-12);
  struct Row {
    CTQVector3d a;
    CTQPoint3d b;
    bool codirectional, perpendicular;
    double angle;
  };
  const Row rows[] = {
      /* 0 */ {{1, 0, 0}, {5, 0, 0}, true, false, 0.0},
      /* 1 */ {{1, 0, 0}, {-5, 0, 0}, false, false, kPi},
      /* 2 */ {{1, 1, 0}, {-3, 3, 0}, false, true, kPi / 2},
      /* 3 */ {{0, 0, 2}, {0, 1, 1}, false, false, kPi / 4},
      // Equal vectors whose cosine rounds just above 1: still 0, not NaN.
      /* 4 */ {{0.1, 0.2, 0.3}, {0.1, 0.2, 0.3}, true, false, 0.0},
      /* 5 */ {{1e-3, 7.1, 1e5}, {1e-3, 7.1, 1e5}, true, false, 0.0},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].a.isCodirectional(rows[i].b, tol), rows[i].codirectional);
    EXPECT_EQ(rows[i].a.isPerpendicularTo(rows[i].b, tol), rows[i].perpendicular);
    const double angle = rows[i].a.angleTo(rows[i].b);
    EXPECT_FALSE(std::isnan(angle));
    EXPECT_NEAR(angle, rows[i].angle, 1e-7);
  }
  // The opposite rounding: a cosine just below -1 gives pi.
  EXPECT_NEAR(CTQVector3d(0.1, 0.2, 0.3).angleTo(CTQPoint3d(-0.1, -0.2, -0.3)), kPi, 1e-7);
}

TEST(Point3d, ProjectionAlongADirectionAndInPlaceArithmetic) {
  // Onto the XY plane straight down, and along a slanted direction.
  EXPECT_TRUE(near(CTQPoint3d(3, 4, 5).projectAlong({0, 0, 1}, {0, 0, 1}), {3, 4, 0}));
  EXPECT_TRUE(near(CTQPoint3d(3, 4, 5).projectAlong({0, 0, 1}, {1, 0, 1}), {-2, 4, 0}));
  // Onto the plane x + y = 0 along X: the result lies in the plane.
  const CTQPoint3d q = CTQPoint3d(2, 1, 7).projectAlong({1, 1, 0}, {1, 0, 0});
  EXPECT_NEAR(q.x + q.y, 0.0, 1e-12);
  EXPECT_TRUE(near(q, {-1, 1, 7}));
  CTQPoint3d p(1, 2, 3);
  p += {1, 1, 1};
  EXPECT_TRUE(near(p, {2, 3, 4}));
  p -= {2, 0, 0};
  EXPECT_TRUE(near(p, {0, 3, 4}));
  EXPECT_TRUE(near(p / 2.0, {0, 1.5, 2}));
}
