// Regions and 3D solids: mass and area properties against closed forms, region Booleans against
// shapely, refusals that leave every operand as it was, transformation, explode, and records
// that survive a drawing file.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "cad/curves.h"
#include "cad/dxf.h"
#include "cad/polylines.h"
#include "cad/surfaces.h"
#include "cad/tables.h"
#include "cad/text.h"
#include "support.h"
#include "testsupport/probe.h"

using namespace cadtest;

namespace {

using cad::kPi;

// Receives the results of massOf; its arrays start at zero. In prin the moments stand in ascending
// order, and axes[k] is the direction belonging to prin[k].
struct Props {
  double volume = 0;
  AcGePoint3d centroid;
  double mom[3] = {}, prod[3] = {}, prin[3] = {}, gyr[3] = {};
  AcGeVector3d axes[3];
  AcDbExtents ext;
};

// Passes the fields in the order getMassProp expects. Several arguments are plain double arrays of
// the same size, so two swapped ones would still compile.
Acad::ErrorStatus massOf(const AcDb3dSolid& s, Props& p) {
  return s.getMassProp(p.volume, p.centroid, p.mom, p.prod, p.prin, p.axes, p.gyr, p.ext);
}

// Each vertex is x, y and the bulge of the segment that leaves it. The bulge is the tangent of a
// quarter of the arc's angle: 0 gives a straight line, 1 a half circle turning counter-clockwise
// to the next vertex.
std::unique_ptr<AcDbPolyline> polyline(std::vector<std::array<double, 3>> v, bool closed = true) {
  auto p = std::make_unique<AcDbPolyline>(0);
  for (unsigned i = 0; i < v.size(); ++i) p->addVertexAt(i, AcGePoint2d(v[i][0], v[i][1]), v[i][2]);
  p->setClosed(closed);
  return p;
}

// The regions of one curve.
std::vector<std::unique_ptr<AcDbRegion>> regionsOf(const AcDbEntity* curve) {
  // The array holds non-const void pointers, hence the cast. The status is not looked at: a curve
  // that bounds no area shows as an empty result. The regions made belong to the caller, so each
  // goes into a unique_ptr at once.
  AcDbVoidPtrArray in, out;
  in.append(const_cast<AcDbEntity*>(curve));
  AcDbRegion::createFromCurves(in, out);
  std::vector<std::unique_ptr<AcDbRegion>> r;
  for (auto* p : out) r.emplace_back(static_cast<AcDbRegion*>(p));
  return r;
}

// Null unless the outline gives exactly one region, so a caller that asserts the pointer also
// checks that count.
std::unique_ptr<AcDbRegion> regionOf(std::vector<std::array<double, 3>> v) {
  auto pl = polyline(std::move(v));
  auto r = regionsOf(pl.get());
  return r.size() == 1 ? std::move(r[0]) : nullptr;
}

// The circle lives only for this call, while the region goes on being used after it.
std::unique_ptr<AcDbRegion> circleRegion(double x, double y, double r) {
  AcDbCircle c(AcGePoint3d(x, y, 0), AcGeVector3d::kZAxis, r);
  auto rs = regionsOf(&c);
  return rs.size() == 1 ? std::move(rs[0]) : nullptr;
}

::testing::AssertionResult near(double got, double want, double rel, const char* what) {
  // The tolerance is relative for wanted values above 1 and absolute below, so a wanted 0 can
  // still be met. With want 6000 and rel 1e-10 the result may be off by 6e-7. A NaN result fails,
  // because the comparison with it is false.
  if (std::fabs(got - want) <= rel * std::max(1.0, std::fabs(want))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << ": got " << got << ", want " << want;
}

// ∫0^h f(z) dz by Simpson's rule (exact for cubics).
double integrate(const std::function<double(double)>& f, double h) { return h / 6 * (f(0) + 4 * f(h / 2) + f(h)); }

}  // namespace

// --- mass properties against closed forms ---

TEST(SolidsTest, MassPropertiesOfEveryKindMatchTheirClosedForms) {
  // Each row builds a solid from nothing and states its volume, centroid and principal moments.
  // Density is taken as 1, so mass and volume are the same number in the formulas. A first moment
  // of -1 means the moments are not compared for that row.
  struct Row {
    const char* name;
    std::function<Acad::ErrorStatus(AcDb3dSolid&)> make;
    double volume;
    AcGePoint3d centroid;
    double prin[3];  // ascending, about the centroid
  };
  // Masses in row order: box 10 * 20 * 30, cylinder πr²h with r 2 and h 5, cone πr²h/3 with r 3
  // and h 6, torus 2π²Rr² with R 5 and r 1, sphere 4/3 πr³ with r 2.
  const double m1 = 6000, mc = kPi * 4 * 5, mk = kPi * 9 * 6 / 3, mt = 2 * kPi * kPi * 5 * 1, ms = 4.0 / 3 * kPi * 8;
  const double mu = kPi * (9 - 4) * 4;  // tube r 2..3, height 4
  // Volume is πh(R² + Rr + r²)/3 with R 3, r 1, h 4. The centroid lies h(R² + 2Rr + 3r²) / (4(R² +
  // Rr + r²)) = 72/52 above the base, and the solid is centred on the origin, so 2 is taken off:
  // about -0.615.
  const double frV = kPi * 4 * (9 + 3 + 1) / 3, frZ = 4 * (9 + 6 + 3) / (4.0 * (9 + 3 + 1)) - 2;
  auto tube = [](AcDb3dSolid& s) {
    auto r = regionOf({{{2, 0, 0}}, {{3, 0, 0}}, {{3, 4, 0}}, {{2, 4, 0}}});
    return s.revolve(r.get(), AcGePoint3d(0, 0, 0), AcGeVector3d(0, 1, 0), 2 * kPi);
  };
  // The L is a 4 x 1 foot and a 1 x 2 upright, area 6, so a height of 2 gives volume 12. Its
  // centroid is x = (4 * 2 + 2 * 0.5) / 6 = 1.5 and y = (4 * 0.5 + 2 * 2) / 6 = 1.
  auto lprofile = [](AcDb3dSolid& s) {
    auto r = regionOf({{{0, 0, 0}}, {{4, 0, 0}}, {{4, 1, 0}}, {{1, 1, 0}}, {{1, 3, 0}}, {{0, 3, 0}}});
    return s.extrude(r.get(), 2, 0);
  };
  const Row rows[] = {
      // 0: box 10 x 20 x 30 moved to span the origin to (10, 20, 30)
      {"box", [](AcDb3dSolid& s) {
         Acad::ErrorStatus es = s.createBox(10, 20, 30);
         s.transformBy(AcGeMatrix3d::translation(AcGeVector3d(5, 10, 15)));
         return es;
       },
       6000, {5, 10, 15}, {m1 / 12 * (100 + 400), m1 / 12 * (100 + 900), m1 / 12 * (400 + 900)}},
      // 1: cylinder r 2, h 5
      {"cylinder", [](AcDb3dSolid& s) { return s.createFrustum(5, 2, 2, 2); },
       mc, {0, 0, 0}, {mc * 4 / 2, mc * (3 * 4 + 25) / 12, mc * (3 * 4 + 25) / 12}},
      // 2: pointed cone r 3, h 6: centroid a quarter of the height above the base
      {"cone", [](AcDb3dSolid& s) { return s.createFrustum(6, 3, 3, 0); },
       mk, {0, 0, -1.5}, {mk * 0.3 * 9, mk * (3.0 / 20 * 9 + 3.0 / 80 * 36), mk * (3.0 / 20 * 9 + 3.0 / 80 * 36)}},
      // 3: frustum base 3, top 1, h 4 (principal moments checked by the cone and cylinder rows)
      {"frustum", [](AcDb3dSolid& s) { return s.createFrustum(4, 3, 3, 1); }, frV, {0, 0, frZ}, {-1, -1, -1}},
      // 4: torus R 5, r 1: 2 pi^2 R r^2
      {"torus", [](AcDb3dSolid& s) { return s.createTorus(5, 1); },
       mt, {0, 0, 0}, {mt * (25.0 / 2 + 5.0 / 8), mt * (25.0 / 2 + 5.0 / 8), mt * (25 + 0.75)}},
      // 5: wedge 6 x 4 x 3: half the box, centroid at (-x/6, 0, -z/6)
      {"wedge", [](AcDb3dSolid& s) { return s.createWedge(6, 4, 3); }, 36, {-1, 0, -0.5}, {-1, -1, -1}},
      // 6: sphere r 2
      {"sphere", [](AcDb3dSolid& s) { return s.createSphere(2); }, ms, {0, 0, 0}, {ms * 0.4 * 4, ms * 0.4 * 4, ms * 0.4 * 4}},
      // 7: rectangle 2..3 x 0..4 revolved about the Y axis: a tube
      {"tube", tube, mu, {0, 2, 0}, {mu * (3 * 13 + 16) / 12, mu * (3 * 13 + 16) / 12, mu * 13 / 2}},
      // 8: L profile extruded by 2
      {"L", lprofile, 12, {1.5, 1, 1}, {-1, -1, -1}},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(std::to_string(i) + " " + rows[i].name);
    AcDb3dSolid s;
    ASSERT_EQ(rows[i].make(s), Acad::eOk);
    Props p;
    ASSERT_EQ(massOf(s, p), Acad::eOk);
    EXPECT_TRUE(near(p.volume, rows[i].volume, 1e-10, "volume"));
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(near(p.centroid[k], rows[i].centroid[k], 1e-10, "centroid"));
    // A real moment is never negative, so -1 can serve as the mark for rows without expected
    // moments.
    if (rows[i].prin[0] >= 0) {
      for (int k = 0; k < 3; ++k) EXPECT_TRUE(near(p.prin[k], rows[i].prin[k], 1e-9, "principal moment"));
    }
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(p.axes[k].length(), 1, 1e-12);
  }
  Props p;
  // a torus's axis of the largest moment is its own axis, also after a rotation
  AcDb3dSolid t;
  // Moments ascend, so axes[2] belongs to the largest. The quarter turn about X carries the
  // torus's axis from Z to Y; its sign is free, hence the absolute value below.
  ASSERT_EQ(t.createTorus(5, 1), Acad::eOk);
  ASSERT_EQ(t.transformBy(AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kXAxis)), Acad::eOk);
  ASSERT_EQ(massOf(t, p), Acad::eOk);
  EXPECT_NEAR(std::fabs(p.axes[2].y), 1, 1e-9);
}

TEST(SolidsTest, TaperedExtrusionsFollowTheirShrinkingSections) {
  struct Row {
    const char* name;
    std::vector<std::array<double, 3>> outline;
    double height, tanTaper;
    // momentX is the section's area times its centroid's x; integrated over the height and divided
    // by the volume it gives the solid's centroid x. For the L, an inset d leaves arms 1 - 2d wide
    // with a total length of 6 - 2d, which is where its area formula comes from.
    std::function<double(double)> area, momentX;  // of the section at height z
  };
  // rectangle 4 x 2 and the L of arms 1 wide, both offset inwards by z tan(taper)
  const Row rows[] = {
      {"rectangle", {{{0, 0, 0}}, {{4, 0, 0}}, {{4, 2, 0}}, {{0, 2, 0}}}, 1, 0.5,
       [](double z) { return (4 - z) * (2 - z); }, [](double z) { return 2 * (4 - z) * (2 - z); }},
      {"L", {{{0, 0, 0}}, {{4, 0, 0}}, {{4, 1, 0}}, {{1, 1, 0}}, {{1, 3, 0}}, {{0, 3, 0}}}, 1, 0.25,
       [](double z) { double d = z / 4; return (1 - 2 * d) * (6 - 2 * d); },
       [](double z) { double d = z / 4; return (1 - 2 * d) * (9 - 4 * d); }},
      // outward (negative) taper widens the rectangle
      {"widening", {{{0, 0, 0}}, {{4, 0, 0}}, {{4, 2, 0}}, {{0, 2, 0}}}, 2, -0.5,
       [](double z) { return (4 + z) * (2 + z); }, [](double z) { return 2 * (4 + z) * (2 + z); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    auto region = regionOf(r.outline);
    ASSERT_TRUE(region);
    AcDb3dSolid s;
    // The rows hold the tangent, while extrude takes the angle. At tangent 0.5 each side of the 4
    // x 2 rectangle moves in by z/2, so the section at height z measures (4 - z) by (2 - z).
    ASSERT_EQ(s.extrude(region.get(), r.height, std::atan(r.tanTaper)), Acad::eOk);
    Props p;
    ASSERT_EQ(massOf(s, p), Acad::eOk);
    // The areas are quadratic in z and z times the area is cubic, so Simpson's rule adds no error
    // of its own and the tolerance can stay at 1e-10. The first rectangle gives 8 - 3 + 1/3 =
    // 5.333.
    double v = integrate(r.area, r.height);
    EXPECT_TRUE(near(p.volume, v, 1e-10, "volume"));
    EXPECT_TRUE(near(p.centroid.x, integrate(r.momentX, r.height) / v, 1e-10, "centroid x"));
    EXPECT_TRUE(near(p.centroid.z, integrate([&](double z) { return z * r.area(z); }, r.height) / v, 1e-10, "centroid z"));
  }
  // a circle tapered to a point at the top is a cone
  auto disc = circleRegion(0, 0, 3);
  AcDb3dSolid cone;
  // The radius shrinks by 6 * 0.5 = 3, the whole disc, so no top face is left and the extrusion is
  // refused. The same solid is then used for the valid taper, so a refusal must leave it usable.
  EXPECT_NE(cone.extrude(disc.get(), 6, std::atan(0.5)), Acad::eOk);  // shrinks to nothing before the top
  ASSERT_EQ(cone.extrude(disc.get(), 6, std::atan(0.49)), Acad::eOk);
  Props p;
  ASSERT_EQ(massOf(cone, p), Acad::eOk);
  // The top radius is 3 - 2.94 = 0.06, so the solid is a very sharp frustum and its volume is
  // πh(R² + Rr + r²)/3.
  double top = 3 - 6 * 0.49;
  EXPECT_TRUE(near(p.volume, kPi * 6 * (9 + 3 * top + top * top) / 3, 1e-10, "frustum volume"));
}

TEST(SolidsTest, SweepsAndPartialRevolutionsByPappus) {
  // a square 1 x 1 centred on a quarter circle of radius 10 in the XZ plane: A * path of centroid
  auto square = regionOf({{{9.5, -0.5, 0}}, {{10.5, -0.5, 0}}, {{10.5, 0.5, 0}}, {{9.5, 0.5, 0}}});
  ASSERT_TRUE(square);
  // The quarter turn about X takes (x, y, 0) to (x, 0, y). The square then stands across the path,
  // which leaves (10, 0, 0) in the Y direction; a path lying in the profile's plane is refused.
  square->transformBy(AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kXAxis));  // into the XZ plane
  AcDbArc quarter(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 10, 0, kPi / 2);
  AcDb3dSolid sweep;
  ASSERT_EQ(sweep.extrudeAlongPath(square.get(), &quarter), Acad::eOk);
  Props p;
  ASSERT_EQ(massOf(sweep, p), Acad::eOk);
  EXPECT_TRUE(near(p.volume, 1 * 10 * kPi / 2, 1e-10, "swept volume"));
  // centroid of the swept square: radius (R + r²/(12R)) ... by Pappus on the first moment
  double rc = (10 + 1.0 / (12 * 10)) * 2 / kPi;  // ∫∫ρ² dA / ∫∫ρ dA times 2/π
  EXPECT_TRUE(near(p.centroid.x, rc, 1e-10, "centroid x"));
  EXPECT_TRUE(near(p.centroid.y, rc, 1e-10, "centroid y"));

  // along a polyline with a corner: two straight pieces and the turn about the corner
  AcDbPolyline path(0);
  path.addVertexAt(0, AcGePoint2d(10, 0));
  path.addVertexAt(1, AcGePoint2d(10, 20));
  path.addVertexAt(2, AcGePoint2d(-10, 20));
  AcDb3dSolid bent;
  auto sq2 = regionOf({{{9.5, -0.5, 0}}, {{10.5, -0.5, 0}}, {{10.5, 0.5, 0}}, {{9.5, 0.5, 0}}});
  sq2->transformBy(AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kXAxis));
  ASSERT_EQ(bent.extrudeAlongPath(sq2.get(), &path), Acad::eOk);
  ASSERT_EQ(massOf(bent, p), Acad::eOk);
  EXPECT_TRUE(near(p.volume, 40, 1e-10, "volume along the corner"));

  // half a turn of the tube's rectangle
  auto rect = regionOf({{{2, 0, 0}}, {{3, 0, 0}}, {{3, 4, 0}}, {{2, 4, 0}}});
  AcDb3dSolid half;
  ASSERT_EQ(half.revolve(rect.get(), AcGePoint3d(0, 0, 0), AcGeVector3d(0, 1, 0), kPi), Acad::eOk);
  ASSERT_EQ(massOf(half, p), Acad::eOk);
  // With radii 2 and 3 this is 76 / (15π), about 1.613. The absolute value accepts either
  // direction of turning.
  EXPECT_TRUE(near(p.volume, 10 * kPi, 1e-12, "half tube"));
  // centroid of a half annulus: 4 (r2³ - r1³) / (3π (r2² - r1²)) from the axis, on the -Z side
  EXPECT_TRUE(near(std::fabs(p.centroid.z), 4 * (27 - 8) / (3 * kPi * 5), 1e-10, "half tube centroid"));
  // Half a turn carries the rectangle from +X round to -X, so the two sides balance in x.
  EXPECT_NEAR(p.centroid.x, 0, 1e-10);
}

// --- regions ---

TEST(SolidsTest, RegionAreaPropertiesAreExactForLinesAndArcs) {
  // 0: a polyline closed by a bulge of 1: the half circle of radius 1
  auto halfDisc = regionOf({{{-1, 0, 1}}, {{1, 0, 0}}});
  ASSERT_TRUE(halfDisc);
  double area = 0, perimeter = 0;
  ASSERT_EQ(halfDisc->getArea(area), Acad::eOk);
  EXPECT_NEAR(area, kPi / 2, 1e-9);
  ASSERT_EQ(halfDisc->getPerimeter(perimeter), Acad::eOk);
  EXPECT_NEAR(perimeter, kPi + 2, 1e-12);
  // 1: rectangle 4 x 2 with a half circle on its top edge (bulge 1 from (4,2) to (0,2))
  auto capped = regionOf({{{0, 0, 0}}, {{4, 0, 0}}, {{4, 2, 1}}, {{0, 2, 0}}});
  ASSERT_TRUE(capped);
  ASSERT_EQ(capped->getArea(area), Acad::eOk);
  EXPECT_NEAR(area, 8 + 2 * kPi, 1e-9);

  // area properties of the rectangle [1,5] x [2,4] in the world frame and in a turned frame
  auto rect = regionOf({{{1, 2, 0}}, {{5, 2, 0}}, {{5, 4, 0}}, {{1, 4, 0}}});
  double mom[2], prod, prin[2], gyr[2];
  AcGePoint2d c, lo, hi;
  AcGeVector2d axes[2];
  // Moments, product and extents are measured from the origin and axes passed in, whereas prin is
  // taken about the centroid. That is why mom[0] is 4 * 56 / 3 here but prin[0] only 4 * 2³ / 12 =
  // 2.667.
  ASSERT_EQ(rect->getAreaProp(AcGePoint3d(0, 0, 0), AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, perimeter, area, c,
                              mom, prod, prin, axes, gyr, lo, hi),
            Acad::eOk);
  EXPECT_NEAR(area, 8, 1e-12);
  EXPECT_NEAR(perimeter, 12, 1e-12);
  EXPECT_NEAR(c.x, 3, 1e-12);
  EXPECT_NEAR(c.y, 3, 1e-12);
  EXPECT_NEAR(mom[0], 4 * (64 - 8) / 3.0, 1e-9);   // ∫y² over y 2..4
  EXPECT_NEAR(mom[1], 2 * (125 - 1) / 3.0, 1e-9);  // ∫x² over x 1..5
  EXPECT_NEAR(prod, 12 * 6, 1e-9);                 // (∫x)(∫y) = 12 * 6
  EXPECT_NEAR(prin[0], 4 * 8 / 12.0, 1e-9);
  EXPECT_NEAR(prin[1], 2 * 64 / 12.0, 1e-9);
  EXPECT_NEAR(std::fabs(axes[1].y), 1, 1e-12);  // the largest moment is about the short axis
  EXPECT_NEAR(lo.x, 1, 1e-12);
  EXPECT_NEAR(hi.y, 4, 1e-12);
  // frame at the centroid turned by 90 degrees: the centroid is its origin, moments swap
  ASSERT_EQ(rect->getAreaProp(AcGePoint3d(3, 3, 0), AcGeVector3d::kYAxis, -AcGeVector3d::kXAxis, perimeter, area, c,
                              mom, prod, prin, axes, gyr, lo, hi),
            Acad::eOk);
  EXPECT_NEAR(area, 8, 1e-12);
  EXPECT_NEAR(c.x, 0, 1e-12);
  EXPECT_NEAR(mom[0], 2 * 64 / 12.0, 1e-9);
  // a frame out of the region's plane is refused
  EXPECT_EQ(rect->getAreaProp(AcGePoint3d(0, 0, 1), AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, perimeter, area, c,
                              mom, prod, prin, axes, gyr, lo, hi),
            Acad::eInvalidInput);

  // a circle and an ellipse: exact areas, not those of a polygon
  auto disc = circleRegion(0, 0, 3);
  ASSERT_EQ(disc->getArea(area), Acad::eOk);
  EXPECT_NEAR(area, 9 * kPi, 1e-12);
  // The major radius is 4 and the ratio 0.5 makes the minor one 2, so the area is 8π.
  AcDbEllipse e(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, AcGeVector3d(4, 0, 0), 0.5);
  auto er = regionsOf(&e);
  ASSERT_EQ(er.size(), 1u);
  ASSERT_EQ(er[0]->getArea(area), Acad::eOk);
  EXPECT_NEAR(area, kPi * 4 * 2, 1e-12);
  AcGePlane plane;
  ASSERT_EQ(er[0]->getPlane(plane), Acad::eOk);
  // The normal may point either way, so only its direction along Z is checked.
  EXPECT_NEAR(std::fabs(plane.normal().z), 1, 1e-12);
}

TEST(SolidsTest, RegionExplodesIntoItsOwnCurves) {
  auto capped = regionOf({{{0, 0, 0}}, {{4, 0, 0}}, {{4, 2, 1}}, {{0, 2, 0}}});
  AcDbVoidPtrArray parts;
  ASSERT_EQ(capped->explode(parts), Acad::eOk);
  int lines = 0, arcs = 0;
  // Explode hands over new entities that are in no database, so the loop deletes each after
  // looking at it.
  for (auto* p : parts) {
    auto* e = static_cast<AcDbEntity*>(p);
    if (AcDbLine::cast(e)) ++lines;
    if (auto* a = AcDbArc::cast(e)) {
      ++arcs;
      EXPECT_NEAR(a->radius(), 2, 1e-12);
      // The arc spans the edge from (4, 2) to (0, 2), which puts its centre at (2, 2). A quarter
      // turn past its start lies the top of the cap, at y = 4.
      EXPECT_NEAR(a->center().distanceTo(AcGePoint3d(2, 2, 0)), 0, 1e-12);
      EXPECT_NEAR(a->totalAngle(), kPi, 1e-12);
      EXPECT_NEAR(a->pointAtAngle(a->startAngle() + kPi / 2).y, 4, 1e-12);  // the cap bulges upwards
    }
    delete e;
  }
  // The rectangle has four edges; the top one is the arc, which leaves three lines.
  EXPECT_EQ(lines, 3);
  EXPECT_EQ(arcs, 1);
  // an ellipse comes back as an ellipse
  AcDbEllipse el(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(0, 3, 0), 0.5);
  auto er = regionsOf(&el);
  AcDbVoidPtrArray eparts;
  ASSERT_EQ(er[0]->explode(eparts), Acad::eOk);
  // Asserted before the first element is read, since an empty array has none.
  ASSERT_EQ(eparts.length(), 1);
  auto* back = AcDbEllipse::cast(static_cast<AcDbEntity*>(eparts[0]));
  ASSERT_NE(back, nullptr);
  EXPECT_NEAR(back->majorAxis().length(), 3, 1e-12);
  EXPECT_NEAR(back->radiusRatio(), 0.5, 1e-12);
  delete static_cast<AcDbEntity*>(eparts[0]);
  // a half disc stretched unequally along a slanted direction: an elliptical arc and its chord
  auto half = regionOf({{{-1, 0, 1}}, {{1, 0, 0}}});
  AcGeMatrix3d stretch;
  // A new matrix is the identity, so changing one entry stretches x alone. Regions accept this,
  // while a solid answers eCannotScaleNonUniformly to the same kind of matrix.
  stretch(0, 0) = 3;  // x three times, then turned
  ASSERT_EQ(half->transformBy(stretch), Acad::eOk);
  ASSERT_EQ(half->transformBy(AcGeMatrix3d::rotation(0.4, AcGeVector3d::kZAxis)), Acad::eOk);
  double area = 0;
  ASSERT_EQ(half->getArea(area), Acad::eOk);
  // Stretching x by 3 multiplies the half disc's π/2 by 3, and the turn leaves the area alone.
  EXPECT_NEAR(area, 3 * kPi / 2, 1e-12);
  AcDbVoidPtrArray hparts;
  ASSERT_EQ(half->explode(hparts), Acad::eOk);
  ASSERT_EQ(hparts.length(), 2);
  int ellipses = 0;
  for (auto* p : hparts) {
    if (auto* arc = AcDbEllipse::cast(static_cast<AcDbEntity*>(p))) {
      ++ellipses;
      EXPECT_NEAR(arc->majorAxis().length(), 3, 1e-12);
      // The unit circle became an ellipse with radii 3 and 1. The middle of the arc started at (0,
      // -1), which a stretch in x does not move, so only the turn by 0.4 applies to it.
      EXPECT_NEAR(arc->radiusRatio(), 1.0 / 3, 1e-12);
      AcGePoint3d mid = arc->pointAtParam((arc->startParam() + arc->endParam()) / 2);
      AcGePoint3d want = AcGeMatrix3d::rotation(0.4, AcGeVector3d::kZAxis) * AcGePoint3d(0, -1, 0);
      EXPECT_NEAR(mid.distanceTo(want), 0, 1e-12);  // the bulge runs counter-clockwise: below
    }
    delete static_cast<AcDbEntity*>(p);
  }
  EXPECT_EQ(ellipses, 1);
}

TEST(SolidsTest, RegionBooleansAgreeWithShapely) {
  if (!testsupport::havePython("shapely")) GTEST_SKIP() << "shapely missing";
  struct Row {
    const char* name;
    // Functions rather than regions, because a Boolean changes the first operand and empties the
    // second: each of the three operations needs a fresh pair.
    std::function<std::unique_ptr<AcDbRegion>()> a, b;
    // In the circle expressions 16384 is the number of segments per quarter. The resulting polygon
    // falls short of a radius 3 circle by only about 4e-8 in area, far below the tolerance used at
    // the end.
    const char* shapelyA;
    const char* shapelyB;
  };
  auto rect = [](double x0, double y0, double x1, double y1) {
    // Captures by value, since the inner function is called after the outer call and its
    // parameters are gone.
    return [=] { return regionOf({{{x0, y0, 0}}, {{x1, y0, 0}}, {{x1, y1, 0}}, {{x0, y1, 0}}}); };
  };
  auto circle = [](double x, double y, double r) { return [=] { return circleRegion(x, y, r); }; };
  const Row rows[] = {
      {"overlapping rectangles", rect(0, 0, 4, 2), rect(2, 1, 6, 5), "box(0,0,4,2)", "box(2,1,6,5)"},
      {"rectangles sharing an edge", rect(0, 0, 4, 2), rect(4, 0, 6, 2), "box(0,0,4,2)", "box(4,0,6,2)"},
      {"rectangle inside a rectangle", rect(0, 0, 10, 10), rect(2, 2, 4, 4), "box(0,0,10,10)", "box(2,2,4,4)"},
      {"circle on a rectangle", rect(0, 0, 6, 4), circle(6, 2, 3), "box(0,0,6,4)", "Point(6,2).buffer(3, 16384)"},
      {"circle inside a rectangle", rect(0, 0, 10, 10), circle(5, 5, 2), "box(0,0,10,10)", "Point(5,5).buffer(2, 16384)"},
  };
  // The order is that of the AcDb::BoolOperType values 0, 1 and 2, because the loop below casts
  // the index to that type. Reordering the names would compare, say, a union with an
  // intersection's area.
  const char* ops[] = {"union", "intersection", "difference"};
  // every expected area from one run of shapely
  std::string program = "from shapely.geometry import box, Point\n";
  // Prints one area per line, by row and then by operation. The results are later read with a
  // running index, so both loops must keep the same nesting. repr writes enough digits to give
  // back the same double.
  for (const Row& r : rows)
    for (const char* op : ops)
      program += std::string("print(repr((") + r.shapelyA + ")." + op + "(" + r.shapelyB + ").area))\n";
  TempDir dir;
  // The stream that writes the script sits in a block of its own, so it is flushed and closed
  // before Python opens the file.
  std::string script = dir.file("areas.py");
  { std::ofstream(script) << program; }
  FILE* f = popen(("/usr/bin/python3 " + script).c_str(), "r");
  ASSERT_NE(f, nullptr);
  std::vector<double> expected;
  double v = 0;
  while (std::fscanf(f, "%lf", &v) == 1) expected.push_back(v);
  pclose(f);
  // Five rows times three operations make 15 numbers. A script that stopped early would give
  // fewer, and the comparisons below would read past the end.
  ASSERT_EQ(expected.size(), std::size(rows) * 3);
  size_t row = 0;
  for (const Row& r : rows)
    for (int op = 0; op < 3; ++op) {
      SCOPED_TRACE(std::string(r.name) + " " + ops[op]);
      // The index moves on here, before the refusal branch can skip the rest, so later operations
      // still get their own area.
      double want = expected[row++];
      auto a = r.a(), b = r.b();
      ASSERT_TRUE(a && b);
      double size = 0;
      {
        // The size is the diagonal of the box around both operands. It has to be measured before
        // the Boolean, as do the perimeters, because afterwards the operands are no longer what
        // they were.
        AcDbExtents e;
        a->getGeomExtents(e);
        AcDbExtents eb;
        b->getGeomExtents(eb);
        e.addExt(eb);
        size = e.minPoint().distanceTo(e.maxPoint());
      }
      double pa = 0, pb = 0;
      a->getPerimeter(pa);
      b->getPerimeter(pb);
      Acad::ErrorStatus es = a->booleanOper(static_cast<AcDb::BoolOperType>(op), b.get());
      // Shapely gives exactly 0 for the intersection of the two rectangles that only share an
      // edge, the one empty result in the table.
      if (want == 0) {
        EXPECT_NE(es, Acad::eOk);  // nothing left: refused, both kept
        continue;
      }
      ASSERT_EQ(es, Acad::eOk);
      // On success the second operand's content has gone into the first, and it is left as a null
      // region.
      EXPECT_TRUE(b->isNull());
      double area = 0;
      ASSERT_EQ(a->getArea(area), Acad::eOk);
      // chords at most kFlatTolerance * size from their curves: area off by less than that times
      // the curves' length
      EXPECT_NEAR(area, want, (pa + pb) * size * 1e-5 + 1e-9);
    }
}

// --- refusals ---

TEST(SolidsTest, InvalidInputIsRefusedAndLeavesOperandsUnchanged) {
  AcDb3dSolid s;
  ASSERT_EQ(s.createBox(1, 2, 3), Acad::eOk);
  // Data lines are the solid's whole record as text, so comparing them shows any change, even one
  // that would leave the volume as it was.
  const std::vector<std::string> before = s.dataLines();
  auto rect = regionOf({{{2, 0, 0}}, {{3, 0, 0}}, {{3, 4, 0}}, {{2, 4, 0}}});
  const std::vector<std::string> regionBefore = rect->dataLines();
  AcDbText text;
  const double nan = std::nan("");
  struct Row {
    const char* name;
    std::function<Acad::ErrorStatus()> op;
  };
  // The rows share one box and one rectangle spanning x 2 to 3 and y 0 to 4. The closing taper
  // moves each side in by 10 where 0.5 is enough to close it, and the cutting axis at x = 2.5 runs
  // through the middle.
  const Row rows[] = {
      {"box of zero width", [&] { return s.createBox(0, 1, 1); }},
      {"box of negative height", [&] { return s.createBox(1, 1, -1); }},
      {"box of NaN", [&] { return s.createBox(nan, 1, 1); }},
      {"frustum of zero height", [&] { return s.createFrustum(0, 1, 1, 1); }},
      {"frustum of negative radius", [&] { return s.createFrustum(1, -1, 1, 1); }},
      {"torus whose tube crosses its axis", [&] { return s.createTorus(1, 2); }},
      {"torus of zero tube", [&] { return s.createTorus(1, 0); }},
      {"wedge of zero length", [&] { return s.createWedge(0, 1, 1); }},
      {"sphere of negative radius", [&] { return s.createSphere(-1); }},
      {"extrusion of zero height", [&] { return s.extrude(rect.get(), 0, 0); }},
      {"extrusion of NaN height", [&] { return s.extrude(rect.get(), nan, 0); }},
      {"taper of a right angle", [&] { return s.extrude(rect.get(), 1, kPi / 2); }},
      {"taper that closes the profile", [&] { return s.extrude(rect.get(), 10, kPi / 4); }},
      {"axis that cuts the profile", [&] { return s.revolve(rect.get(), AcGePoint3d(2.5, 0, 0), AcGeVector3d(0, 1, 0), kPi); }},
      {"axis out of the profile's plane", [&] { return s.revolve(rect.get(), AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), kPi); }},
      {"revolution by zero", [&] { return s.revolve(rect.get(), AcGePoint3d(0, 0, 0), AcGeVector3d(0, 1, 0), 0); }},
      {"path that is not a curve", [&] { return s.extrudeAlongPath(rect.get(), &text); }},
      {"path in the profile's plane", [&] {
         // The line runs along X in the plane z = 0, where the rectangle lies too, so sweeping
         // along it would enclose no volume.
         AcDbLine l(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0));
         return s.extrudeAlongPath(rect.get(), &l);
       }},
      {"no region", [&] { return s.extrude(nullptr, 1, 0); }},
      {"Boolean with itself", [&] { return s.booleanOper(AcDb::kBoolUnite, &s); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_NE(r.op(), Acad::eOk);
    // Checked after every row, not once at the end, so a row that changes an operand is the one
    // reported.
    EXPECT_EQ(s.dataLines(), before);
    EXPECT_EQ(rect->dataLines(), regionBefore);
  }
  Props p;
  ASSERT_EQ(massOf(s, p), Acad::eOk);
  EXPECT_TRUE(std::isfinite(p.volume) && p.volume > 0);

  // regions: no area, other planes, nothing in common
  auto flat = polyline({{{0, 0, 0}}, {{1, 0, 0}}, {{2, 0, 0}}});
  EXPECT_TRUE(regionsOf(flat.get()).empty());
  auto a = regionOf({{{0, 0, 0}}, {{1, 0, 0}}, {{1, 1, 0}}, {{0, 1, 0}}});
  auto b = regionOf({{{5, 5, 0}}, {{6, 5, 0}}, {{6, 6, 0}}, {{5, 6, 0}}});
  auto lifted = regionOf({{{0, 0, 0}}, {{1, 0, 0}}, {{1, 1, 0}}, {{0, 1, 0}}});
  lifted->transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 0, 1)));
  const auto la = a->dataLines(), lb = b->dataLines(), ll = lifted->dataLines();
  EXPECT_NE(a->booleanOper(AcDb::kBoolIntersect, b.get()), Acad::eOk);
  // The lifted square matches the first in outline but lies in the plane z = 1. A region is flat,
  // so the two cannot be united.
  EXPECT_NE(a->booleanOper(AcDb::kBoolUnite, lifted.get()), Acad::eOk);
  EXPECT_EQ(a->dataLines(), la);
  EXPECT_EQ(b->dataLines(), lb);
  EXPECT_EQ(lifted->dataLines(), ll);
}

// --- Booleans of solids, transformation and explode ---

TEST(SolidsTest, SolidBooleanKeepsItsOperandsAndAnswersNoMassProperties) {
  AcDb3dSolid a, b;
  ASSERT_EQ(a.createBox(2, 2, 2), Acad::eOk);
  ASSERT_EQ(b.createSphere(1), Acad::eOk);
  b.transformBy(AcGeMatrix3d::translation(AcGeVector3d(1, 0, 0)));
  // The subtraction succeeds and empties the second operand, but the result keeps its operands
  // inside instead of computing new faces. That is why mass properties and explode are refused
  // below while extents and moves still work.
  ASSERT_EQ(a.booleanOper(AcDb::kBoolSubtract, &b), Acad::eOk);
  EXPECT_TRUE(b.isNull());
  EXPECT_FALSE(a.isNull());
  Props p;
  EXPECT_NE(massOf(a, p), Acad::eOk);
  AcDbVoidPtrArray parts;
  EXPECT_NE(a.explode(parts), Acad::eOk);
  // A refused explode must add nothing, or the caller would be left owning stray entities.
  EXPECT_EQ(parts.length(), 0);
  AcDbExtents e;
  ASSERT_EQ(a.getGeomExtents(e), Acad::eOk);
  // The box is centred on the origin and ends at x = 1, while the sphere moved to x = 1 would
  // reach 2. A subtraction cannot grow the first operand, so its box is the answer.
  EXPECT_NEAR(e.maxPoint().x, 1, 1e-12);  // the first operand's box
  // moved as a whole
  ASSERT_EQ(a.transformBy(AcGeMatrix3d::translation(AcGeVector3d(10, 0, 0))), Acad::eOk);
  ASSERT_EQ(a.getGeomExtents(e), Acad::eOk);
  EXPECT_NEAR(e.minPoint().x, 9, 1e-12);
  // an emptied solid takes part in nothing
  AcDb3dSolid c;
  ASSERT_EQ(c.createBox(1, 1, 1), Acad::eOk);
  EXPECT_NE(c.booleanOper(AcDb::kBoolUnite, &b), Acad::eOk);
}

TEST(SolidsTest, TransformedSolidsKeepTheirProperties) {
  auto lprofile = regionOf({{{0, 0, 0}}, {{4, 0, 0}}, {{4, 1, 0}}, {{1, 1, 0}}, {{1, 3, 0}}, {{0, 3, 0}}});
  AcDb3dSolid made[4];
  ASSERT_EQ(made[0].createWedge(6, 4, 3), Acad::eOk);
  // At tangent 0.25 the sides move in by 0.375 over the height of 1.5, still less than the 0.5
  // that would close the L's arms of width 1.
  ASSERT_EQ(made[1].extrude(lprofile.get(), 1.5, std::atan(0.25)), Acad::eOk);
  ASSERT_EQ(made[2].revolve(lprofile.get(), AcGePoint3d(-1, 0, 0), AcGeVector3d(0, 1, 0), 1.5), Acad::eOk);
  ASSERT_EQ(made[3].createFrustum(4, 3, 2, 1), Acad::eOk);
  AcGeMatrix3d moves[] = {
      AcGeMatrix3d::rotation(0.7, AcGeVector3d(1, 2, 3).normal(), AcGePoint3d(4, -2, 1)),
      AcGeMatrix3d::scaling(2, AcGePoint3d(1, 1, 1)),
      AcGeMatrix3d().setToMirroring(AcGePoint3d(3, 0, 0), AcGeVector3d(1, 0.5, 0).normal()),
  };
  // The factor by which each move scales lengths. Rotation and mirroring keep them, so theirs is
  // 1.
  const double scale[] = {1, 2, 1};
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE("solid " + std::to_string(i) + " move " + std::to_string(k));
      AcDb3dSolid s;
      // Starts again from the unmoved solid for each move, so the moves do not add up.
      s.setRecord(made[i].record());
      Props before, after;
      ASSERT_EQ(massOf(s, before), Acad::eOk);
      ASSERT_EQ(s.transformBy(moves[k]), Acad::eOk);
      ASSERT_EQ(massOf(s, after), Acad::eOk);
      // Volume grows with the cube of the length factor and a moment of inertia with its fifth
      // power, as mass times distance squared: the scaling by 2 gives 8 and 32.
      double s3 = scale[k] * scale[k] * scale[k], s5 = s3 * scale[k] * scale[k];
      EXPECT_TRUE(near(after.volume, before.volume * s3, 1e-10, "volume"));
      AcGePoint3d c = moves[k] * before.centroid;
      EXPECT_NEAR(after.centroid.distanceTo(c), 0, 1e-9);
      for (int j = 0; j < 3; ++j) EXPECT_TRUE(near(after.prin[j], before.prin[j] * s5, 1e-9, "principal moment"));
    }
  // non-uniform scaling is refused
  AcGeMatrix3d squash;
  squash(0, 0) = 2;
  EXPECT_EQ(made[0].transformBy(squash), Acad::eCannotScaleNonUniformly);
}

TEST(SolidsTest, SolidsExplodeIntoTheirPlanarFaces) {
  struct Row {
    const char* name;
    std::function<Acad::ErrorStatus(AcDb3dSolid&)> make;
    // Counts flat faces only. Curved sides are left out, so a cylinder gives its two caps, a
    // pointed cone its base alone, and a sphere succeeds with nothing.
    int faces;
    double area;  // the faces' total area
  };
  auto rect = [] { return regionOf({{{2, 0, 0}}, {{3, 0, 0}}, {{3, 4, 0}}, {{2, 4, 0}}}); };
  // The wedge's total is its base 3 * 2, back 4 * 2, slope 5 * 2 (a 3-4-5 triangle) and two
  // triangles of 6, which makes 36. The quarter revolution shows its 1 x 4 profile at both ends,
  // hence 8.
  const Row rows[] = {
      {"box", [](AcDb3dSolid& s) { return s.createBox(1, 2, 3); }, 6, 2 * (2 + 3 + 6)},
      {"wedge", [](AcDb3dSolid& s) { return s.createWedge(3, 2, 4); }, 5, 3 * 2 + 4 * 2 + 5 * 2 + 2 * 6},
      {"cylinder", [](AcDb3dSolid& s) { return s.createFrustum(2, 1, 1, 1); }, 2, 2 * kPi},
      {"cone", [](AcDb3dSolid& s) { return s.createFrustum(2, 1, 1, 0); }, 1, kPi},
      {"sphere", [](AcDb3dSolid& s) { return s.createSphere(1); }, 0, 0},
      {"extrusion", [&](AcDb3dSolid& s) { auto r = rect(); return s.extrude(r.get(), 2, 0); }, 6, 2 * (4 + 2 + 8)},
      {"quarter revolution", [&](AcDb3dSolid& s) {
         auto r = rect();
         return s.revolve(r.get(), AcGePoint3d(0, 0, 0), AcGeVector3d(0, 1, 0), kPi / 2);
       }, 2, 8},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    AcDb3dSolid s;
    ASSERT_EQ(r.make(s), Acad::eOk);
    AcDbVoidPtrArray parts;
    ASSERT_EQ(s.explode(parts), Acad::eOk);
    EXPECT_EQ(parts.length(), r.faces);
    double total = 0;
    for (auto* p : parts) {
      auto* region = AcDbRegion::cast(static_cast<AcDbEntity*>(p));
      // Expected rather than asserted, so that a wrong part does not end the test before the
      // delete below.
      EXPECT_NE(region, nullptr);
      double a = 0;
      if (region && region->getArea(a) == Acad::eOk) total += a;
      delete static_cast<AcDbEntity*>(p);
    }
    EXPECT_NEAR(total, r.area, 1e-9);
  }
}

// --- drawing files ---

class SolidFilesTest : public DbTest {
 protected:
  // Puts an entity into model space and closes it along with the block record. The result is that
  // of the append. Once it succeeds the database owns the entity, so callers must not delete it.
  Acad::ErrorStatus appendEntity(AcDbEntity* e, AcDbObjectId& id) {
    AcDbBlockTableRecord* btr = nullptr;
    Acad::ErrorStatus es = acdbOpenObject(btr, db->modelSpaceId(), AcDb::kForWrite);
    if (es != Acad::eOk) return es;
    es = btr->appendAcDbEntity(id, e);
    e->close();
    btr->close();
    return es;
  }
};

TEST_F(SolidFilesTest, RecordsAreWrittenInTheirDataLinesAndReadBackWhole) {
  auto region = regionOf({{{0, 0, 0}}, {{4, 0, 0}}, {{4, 2, 1}}, {{0, 2, 0}}});
  auto profile = regionOf({{{2, 0, 0}}, {{3, 0, 0}}, {{3, 4, 0}}, {{2, 4, 0}}});
  auto* box = new AcDb3dSolid;
  ASSERT_EQ(box->createBox(10, 20, 30), Acad::eOk);
  box->transformBy(AcGeMatrix3d::translation(AcGeVector3d(5, 10, 15)));
  // The turn about a slanted axis, through a point at -1/3, gives coordinates with no short
  // decimal form. The record survives unchanged only if it is written with enough digits.
  box->transformBy(AcGeMatrix3d::rotation(0.3, AcGeVector3d(1, 2, 3).normal(), AcGePoint3d(-1.0 / 3, 0, 0)));
  const std::vector<std::string> boxLines = box->dataLines();
  // another program's record with a line longer than one group holds
  const std::vector<std::string> foreign = {"700 0 1 0", std::string(300, 'a') + std::string(300, 'b'), "End"};
  auto* body = new AcDbBody;
  body->setDataLines(foreign);
  AcDbObjectId bodyId;
  ASSERT_EQ(appendEntity(body, bodyId), Acad::eOk);
  auto* tube = new AcDb3dSolid;
  ASSERT_EQ(tube->revolve(profile.get(), AcGePoint3d(0, 0, 0), AcGeVector3d(0, 1, 0), 2 * kPi), Acad::eOk);
  double area = 0;
  ASSERT_EQ(region->getArea(area), Acad::eOk);
  Props boxBefore, tubeBefore;
  // Taken before the append, since the entities are closed there and no longer used through these
  // pointers.
  massOf(*box, boxBefore);
  massOf(*tube, tubeBefore);
  AcDbObjectId ids[3];
  // The region's unique_ptr lets go because the database becomes the owner; keeping it would free
  // the region twice.
  ASSERT_EQ(appendEntity(region.release(), ids[0]), Acad::eOk);
  ASSERT_EQ(appendEntity(box, ids[1]), Acad::eOk);
  ASSERT_EQ(appendEntity(tube, ids[2]), Acad::eOk);
  TempDir dir;
  std::string path = dir.file("solids.dxf");
  ASSERT_EQ(db->saveAs(path.c_str()), Acad::eOk);

  // Built without the default drawing, since readDwgFile fills an empty database, and without a
  // document attached.
  AcDbDatabase back(false, true);
  ASSERT_EQ(back.readDwgFile(path.c_str()), Acad::eOk);
  std::vector<AcDbEntity*> found;
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, back.currentSpaceId(), AcDb::kForRead), Acad::eOk);
  // The ids are copied out so that the block record can be closed before the entities are opened.
  std::vector<AcDbObjectId> backIds = ms->entityIds();
  ms->close();
  int regions = 0, solids = 0;
  for (AcDbObjectId id : backIds) {
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(e, id, AcDb::kForRead), Acad::eOk);
    if (auto* r = AcDbRegion::cast(e)) {
      ++regions;
      double a = 0;
      ASSERT_EQ(r->getArea(a), Acad::eOk);
      // EXPECT_DOUBLE_EQ allows a few units in the last place, so the area must come back
      // practically bit for bit.
      EXPECT_DOUBLE_EQ(a, area);
    } else if (auto* b = AcDbBody::cast(e)) {
      EXPECT_EQ(b->dataLines(), foreign);
    } else if (auto* s = AcDb3dSolid::cast(e)) {
      ++solids;
      Props p;
      ASSERT_EQ(massOf(*s, p), Acad::eOk);
      // The volume tells which solid this is, about 6000 for the box and 20π for the tube. The
      // exact comparison holds only if the record's numbers came back unrounded.
      EXPECT_TRUE(p.volume == boxBefore.volume || p.volume == tubeBefore.volume);
      const Props& w = p.volume == boxBefore.volume ? boxBefore : tubeBefore;
      // Data lines were kept for the box alone; the tube is compared by its properties.
      if (&w == &boxBefore) {
        EXPECT_EQ(s->dataLines(), boxLines);
      }
      EXPECT_DOUBLE_EQ(p.centroid.x, w.centroid.x);
      EXPECT_DOUBLE_EQ(p.prin[2], w.prin[2]);
    }
    e->close();
  }
  // The loop checks just what it meets, so the counts are needed to notice a region or solid that
  // never came back.
  EXPECT_EQ(regions, 1);
  EXPECT_EQ(solids, 2);
}
