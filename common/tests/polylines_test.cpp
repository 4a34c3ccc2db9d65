// Polylines: segments from bulges against the arc worked out another way (included angle
// 4 atan(b), radius chord / (2 sin(angle / 2)), the arc's middle at the sagitta b x half chord to
// the right of the chord), segments of polylines whose normal is not +Z in world coordinates,
// complex polylines made, walked, closed, exploded and copied, lightweight polylines and pins.
#include <cmath>
#include <memory>
#include <set>
#include <utility>

#include "cad/entlist.h"

#include "common/polylines.h"
#include "common/wrapperarrays.h"
#include "common/wrappers.h"
#include "support.h"

namespace {

::testing::AssertionResult nearVertex(const CTQPoint3d& a, const CTQPoint3d& b, double tol = 1e-9) {
  if (a.distanceTo(b) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") != (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

int entityCount() {
  int count = 0;
  ads_name name = {0, 0};
  for (int status = acdbEntNext(nullptr, name); status == RTNORM; status = acdbEntNext(name, name)) ++count;
  return count;
}

class PolylinesTest : public commontest::DrawingTest {
 protected:
  void SetUp() override {
    commontest::DrawingTest::SetUp();
    tqRegisterWrapperClasses();
  }
};

}  // namespace

TEST(PolylineSegments, BulgesAgainstTheIncludedAngle) {
  const CTQTol tol(1e-9, 1e-12);
  struct Row {
    CTQPoint3d p1, p2;
    double bulge;
  } rows[] = {
      {{0, 0, 0}, {2, 0, 0}, 1.0},          // 1 half circle, counter-clockwise
      {{0, 0, 0}, {2, 0, 0}, -1.0},         // 2 half circle, clockwise
      {{1, 1, 0}, {4, 5, 0}, 0.3},          // 3 small arc
      {{1, 1, 0}, {4, 5, 0}, -0.3},         // 4
      {{0, 0, 0}, {0, -3, 0}, 2.5},         // 5 more than half a circle
      {{-2, 7, 0}, {-2.001, 7.002, 0}, 0.05},  // 6 short chord
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.bulge);
    std::unique_ptr<CTQEntity> segment(tqPolylineSegment(row.p1, row.p2, row.bulge, {0, 0, 1}));
    auto* arc = CTQArc::cast(segment.get());
    ASSERT_NE(arc, nullptr);
    const double chord = row.p1.distanceTo(row.p2), theta = 4 * std::atan(std::fabs(row.bulge));
    EXPECT_NEAR(arc->getRadius(), chord / (2 * std::sin(theta / 2)), 1e-9);
    EXPECT_NEAR(arc->getSweep(), theta, 1e-9);
    // Counter-clockwise arcs run from p1 to p2, clockwise ones are stored from p2 to p1.
    EXPECT_TRUE(nearVertex(arc->getStartPoint(), row.bulge > 0 ? row.p1 : row.p2));
    EXPECT_TRUE(nearVertex(arc->getEndPoint(), row.bulge > 0 ? row.p2 : row.p1));
    const CTQPoint3d d = (row.p2 - row.p1) * (1.0 / chord), right(d.y, -d.x, 0);
    const CTQPoint3d middle = row.p1.midPoint(row.p2) + right * (row.bulge * chord / 2);
    EXPECT_EQ(arc->isPointOn(middle, tol), 1);
    EXPECT_EQ(arc->isPointOn(row.p1.midPoint(row.p2) - right * (row.bulge * chord / 2), tol), 0);
  }
  // Bulge 1: the centre is the chord's middle, the radius half the chord.
  std::unique_ptr<CTQEntity> half(tqPolylineSegment({0, 0, 0}, {2, 0, 0}, 1.0, {0, 0, 1}));
  EXPECT_TRUE(nearVertex(static_cast<CTQArc*>(half.get())->getCenter(), {1, 0, 0}));
}

TEST(PolylineSegments, ObjectCoordinatesOfOtherNormalsBecomeWorldPoints) {
  // Normal -Z: OCS x is world -x, y stays, z is world -z.
  const CTQPoint3d down(0, 0, -1);
  std::unique_ptr<CTQEntity> line(tqPolylineSegment({1, 0, 3}, {2, 1, 3}, 0.0, down));
  ASSERT_NE(CTQLine::cast(line.get()), nullptr);
  EXPECT_TRUE(nearVertex(static_cast<CTQLine*>(line.get())->getStartPoint(), {-1, 0, -3}));
  EXPECT_TRUE(nearVertex(static_cast<CTQLine*>(line.get())->getEndPoint(), {-2, 1, -3}));
  // A half circle from OCS (1, 0) to (-1, 0) through OCS (0, 1): world (-1, 0) to (1, 0) through (0, 1).
  std::unique_ptr<CTQEntity> arcSegment(tqPolylineSegment({1, 0, 0}, {-1, 0, 0}, 1.0, down));
  auto* arc = static_cast<CTQArc*>(arcSegment.get());
  EXPECT_TRUE(nearVertex(arc->getCenter(), {0, 0, 0}));
  EXPECT_TRUE(nearVertex(arc->getStartPoint(), {-1, 0, 0}));
  EXPECT_TRUE(nearVertex(arc->getEndPoint(), {1, 0, 0}));
  EXPECT_EQ(arc->isPointOn({0, 1, 0}, CTQTol(1e-9, 1e-12)), 1);
  EXPECT_EQ(arc->isPointOn({0, -1, 0}, CTQTol(1e-9, 1e-12)), 0);
  // An oblique normal: the segment's ends are the OCS points taken through the normal's frame.
  const CTQPoint3d n = CTQPoint3d(0, 1, 1).normal(), ax = n.arbitraryAxis(), ay = n.crossProduct(ax);
  std::unique_ptr<CTQEntity> oblique(tqPolylineSegment({2, 0, 1}, {0, 2, 1}, 0.4, n));
  EXPECT_TRUE(nearVertex(static_cast<CTQArc*>(oblique.get())->getStartPoint(), ax * 2 + n));
  EXPECT_TRUE(nearVertex(static_cast<CTQArc*>(oblique.get())->getEndPoint(), ay * 2 + n));
}

TEST_F(PolylinesTest, ComplexPolylineSegmentsExplodeAndCopy) {
  CTQPointArray points;
  points.Add({0, 0, 0});
  points.Add({4, 0, 0});
  points.Add({4, 3, 0});
  CTQPolyline polyline;
  ASSERT_EQ(polyline.create({0, 0, 2}, points, {0, 0, 1}), 1);
  EXPECT_EQ(polyline.getType(), "POLYLINE");
  EXPECT_EQ(polyline.getVertexCount(), 3);
  CTQPointArray read;
  EXPECT_EQ(polyline.getPoints(read), 1);
  EXPECT_EQ(read.GetSize(), 3);
  EXPECT_EQ(std::unique_ptr<CTQEntity>(polyline.getSegment(2)), nullptr);   // open: two segments
  EXPECT_EQ(std::unique_ptr<CTQEntity>(polyline.getSegment(-1)), nullptr);
  {
    std::unique_ptr<CTQEntity> first(polyline.getSegment(0));
    ASSERT_NE(CTQLine::cast(first.get()), nullptr);
    EXPECT_TRUE(nearVertex(static_cast<CTQLine*>(first.get())->getEndPoint(), {4, 0, 2}));   // at the elevation
  }
  const int before = entityCount();
  {
    CTQEntityArray pieces;
    EXPECT_EQ(polyline.explode(pieces), 1);
    EXPECT_EQ(pieces.GetSize(), 2);
  }
  EXPECT_EQ(entityCount(), before + 2);   // the polyline stays

  // A vertex without group 42 is a line; with bulge 1 its segment is a half circle.
  CTQEntityArray vertices;
  ASSERT_EQ(polyline.getVertices(vertices), 1);
  auto* second = static_cast<CTQVertex*>(vertices[1]);
  EXPECT_EQ(CTQVertex().isArc(), 0);
  EXPECT_EQ(second->setBulge(1.0), 1);
  ASSERT_EQ(second->update(), 1);
  vertices.deleteAll();
  EXPECT_EQ(polyline.setClosed(1), 1);
  ASSERT_EQ(polyline.update(), 1);
  EXPECT_EQ(polyline.isClosed(), 1);
  {
    std::unique_ptr<CTQEntity> arc(polyline.getSegment(1));
    ASSERT_NE(CTQArc::cast(arc.get()), nullptr);
    EXPECT_TRUE(nearVertex(static_cast<CTQArc*>(arc.get())->getCenter(), {4, 1.5, 2}));
    std::unique_ptr<CTQEntity> closing(polyline.getSegment(2));
    ASSERT_NE(closing, nullptr);
    std::unique_ptr<CTQEntity> found(polyline.findSegmentAt({5.5, 1.5, 2}, CTQTol(1e-9, 1e-12)));
    ASSERT_NE(CTQArc::cast(found.get()), nullptr);
  }

  // A copy has its own header and vertices.
  const CTQEname original = polyline.getEntityName();
  ASSERT_EQ(polyline.duplicate(), 1);
  EXPECT_NE(polyline.getEntityName(), original);
  EXPECT_EQ(polyline.getType(), "POLYLINE");
  EXPECT_EQ(polyline.getVertexCount(), 3);
}

// A polyface mesh explodes into the visible edges of its faces, each edge once: two triangles
// sharing an edge (a square cut along its diagonal) give its four sides and the diagonal; an
// edge marked invisible (a negative index) gives none.
TEST_F(PolylinesTest, PolyfaceMeshExplodesIntoItsFaceEdges) {
  auto make = [](resbuf* list) {
    acdbEntMake(list);
    acutRelRb(list);
  };
  const ads_point origin = {0, 0, 0};
  const ads_point corners[4] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
  make(acutBuildList(RTDXF0, "POLYLINE", 66, 1, 10, origin, 70, 64, 71, 4, 72, 3, RTNONE));
  for (const ads_point& corner : corners) make(acutBuildList(RTDXF0, "VERTEX", 10, corner, 70, 192, RTNONE));
  make(acutBuildList(RTDXF0, "VERTEX", 10, origin, 70, 128, 71, 1, 72, 2, 73, 3, RTNONE));
  make(acutBuildList(RTDXF0, "VERTEX", 10, origin, 70, 128, 71, 1, 72, 3, 73, 4, RTNONE));
  // The same triangle again with its first edge invisible: nothing new.
  make(acutBuildList(RTDXF0, "VERTEX", 10, origin, 70, 128, 71, -1, 72, 3, 73, 4, RTNONE));
  make(acutBuildList(RTDXF0, "SEQEND", RTNONE));
  ads_name header = {0, 0};
  ASSERT_EQ(acdbEntNext(nullptr, header), RTNORM);
  CTQPolyline mesh;
  ASSERT_EQ(mesh.open(CTQEname(header)), 1);
  ASSERT_EQ(mesh.isPolyfaceMesh(), 1);
  CTQEntityArray pieces;
  ASSERT_EQ(mesh.explode(pieces), 1);
  std::set<std::pair<std::pair<double, double>, std::pair<double, double>>> edges;
  for (int i = 0; i < pieces.GetSize(); ++i) {
    auto* line = CTQLine::cast(pieces[i]);
    ASSERT_NE(line, nullptr);
    CTQPoint3d a = line->getStartPoint(), b = line->getEndPoint();
    if (std::make_pair(b.x, b.y) < std::make_pair(a.x, a.y)) std::swap(a, b);
    edges.insert({{a.x, a.y}, {b.x, b.y}});
  }
  EXPECT_EQ(pieces.GetSize(), 5);
  const std::set<std::pair<std::pair<double, double>, std::pair<double, double>>> square = {
      {{0, 0}, {4, 0}}, {{4, 0}, {4, 4}}, {{0, 0}, {4, 4}}, {{0, 4}, {4, 4}}, {{0, 0}, {0, 4}}};
  EXPECT_EQ(edges, square);
}

TEST_F(PolylinesTest, LightweightPolylineSegments) {
  // Normal -Z, elevation 1; the last vertex carries a bulge, which an open polyline never uses.
  CTQEname name;
  {
    resbuf* list = commontest::parse(
        "0 LWPOLYLINE | 100 AcDbEntity | 100 AcDbPolyline | 90 3 | 70 0 | 38 1 | 10 0,0,0 | 42 0 | "
        "10 2,0,0 | 42 1 | 10 4,0,0 | 42 0.5 | 210 0,0,-1");
    ads_name made;
    ASSERT_EQ(acdbEntMakeX(list, made), RTNORM);
    acutRelRb(list);
    name = CTQEname(made);
  }
  CTQObject* wrapper = CTQObject::createFromName(name);
  auto* polyline = CTQLWPolyline::cast(wrapper);
  ASSERT_NE(polyline, nullptr);
  EXPECT_EQ(polyline->getVertexCount(), 3);
  EXPECT_DOUBLE_EQ(polyline->getElevation(), 1.0);
  CTQPointArray points;
  polyline->getPoints(points);
  ASSERT_EQ(points.GetSize(), 3);
  EXPECT_TRUE(nearVertex(points[2], {4, 0, 1}));   // as stored
  std::unique_ptr<CTQEntity> line(polyline->getSegment(0));
  ASSERT_NE(CTQLine::cast(line.get()), nullptr);
  EXPECT_TRUE(nearVertex(static_cast<CTQLine*>(line.get())->getEndPoint(), {-2, 0, -1}));
  std::unique_ptr<CTQEntity> arc(polyline->getSegment(1));
  ASSERT_NE(CTQArc::cast(arc.get()), nullptr);
  EXPECT_TRUE(nearVertex(static_cast<CTQArc*>(arc.get())->getCenter(), {-3, 0, -1}));
  EXPECT_EQ(std::unique_ptr<CTQEntity>(polyline->getSegment(2)), nullptr);
  std::unique_ptr<CTQEntity> found(polyline->findSegmentAt({-3, -1, -1}, CTQTol(1e-9, 1e-12)));
  EXPECT_NE(CTQArc::cast(found.get()), nullptr);
  delete wrapper;
}

TEST_F(PolylinesTest, PinAxesAndDefaults) {
  CTQPin pin;
  ASSERT_EQ(pin.create({1, 2, 3}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, 2.5), 1);
  CTQObject* wrapper = CTQObject::createFromName(pin.getEntityName());
  auto* read = CTQPin::cast(wrapper);
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(nearVertex(read->getPosition(), {1, 2, 3}));
  EXPECT_TRUE(nearVertex(read->getXAxis(), {0, 1, 0}));
  EXPECT_TRUE(nearVertex(read->getYAxis(), {-1, 0, 0}));
  EXPECT_DOUBLE_EQ(read->getSize(), 2.5);
  EXPECT_EQ(read->setNormal({0, 0, -1}), 1);
  EXPECT_TRUE(nearVertex(read->getZAxis(), {0, 0, -1}));
  ASSERT_EQ(read->update(), 1);
  delete wrapper;
  CTQPin bare;
  bare.setNewList(commontest::parse("0 ASSEMBLYPIN"));
  EXPECT_TRUE(nearVertex(bare.getNormal(), {0, 0, 1}));
  EXPECT_TRUE(nearVertex(bare.getYAxis(), {0, 1, 0}));
}
