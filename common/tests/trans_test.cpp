// CTQPoint3d conversions through the host: the object coordinate system of a normal against
// the arbitrary-axis frame computed here, and world/user coordinates without a user system.
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "common/geometry.h"

namespace {

::testing::AssertionResult nearEcs(const CTQPoint3d& a, const CTQPoint3d& b, double tol = 1e-9) {
  if (a.distanceTo(b) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") != (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

}  // namespace

TEST(Trans, ObjectCoordinateSystemOfANormal) {
  // Normal -Z: the OCS X axis is -X, Y stays Y.
  CTQPoint3d p(1, 2, 3);
  EXPECT_TRUE(nearEcs(CTQPoint3d(p).transToEcs(0, {0, 0, -1}), {-1, 2, -3}));
  EXPECT_TRUE(nearEcs(CTQPoint3d(-1, 2, -3).transFromEcs({0, 0, -1}, 0), p));
  // Any normal: the OCS coordinates are the projections on (Ax, N x Ax, N).
  std::mt19937 rng(9);
  std::uniform_real_distribution<double> d(-3, 3);
  for (int i = 0; i < 20; ++i) {
    CTQPoint3d n(d(rng), d(rng), d(rng)), q(d(rng), d(rng), d(rng));
    CTQPoint3d nn = n.normal(), ax = nn.arbitraryAxis(), ay = nn.crossProduct(ax);
    CTQPoint3d expected(q.dotProduct(ax), q.dotProduct(ay), q.dotProduct(nn));
    EXPECT_TRUE(nearEcs(CTQPoint3d(q).transToEcs(0, n), expected));
    EXPECT_TRUE(nearEcs(CTQPoint3d(expected).transFromEcs(n, 0), q));
    EXPECT_TRUE(nearEcs(CTQPoint3d(expected).transFromEcsDisp(n, 0), q));
  }
  // Without a user coordinate system, UCS and WCS are the same.
  EXPECT_TRUE(nearEcs(tqUcsToWcs(p), p));
  EXPECT_TRUE(nearEcs(tqWcsToUcs(p), p));
  EXPECT_TRUE(nearEcs(CTQPoint3d(p).trans(1, 0), p));
}
