// The options of the host's drawing commands that build a figure from other given parts: CIRCLE
// Ttr (two tangent curves and a radius), PLINE's arc by included angle, centre, start direction
// or radius, ARC's signed included angle, ELLIPSE's elliptical arcs, and XLINE's angle to a line,
// bisectors and offsets. Each figure is
// checked against a value worked out by hand; answers that fit no figure are refused, said why,
// and asked again.
#include <cmath>
#include <sstream>

#include "cad/polylines.h"
#include "cad/sysvars.h"
#include "editor_fixture.h"

namespace {

using editortest::EditorTest;
using cad::kPi;

class DrawOptionsTest : public EditorTest {
 protected:
  void fresh() {
    cad::closeAllDocuments();
    cad::resetEditorState();
    doc = cad::newDocument("Test.dwg");
    db = doc->database();
    cad::commandLine().clearTranscript();
  }
  template <class T>
  std::vector<T*> all() {
    std::vector<T*> out;
    for (AcDbObjectId id : modelSpaceIds()) {
      T* e = nullptr;
      if (acdbOpenObject(e, id, AcDb::kForRead) == Acad::eOk) out.push_back(e);
    }
    return out;
  }
  bool said(const std::string& message) const { return transcript().find(message) != std::string::npos; }
};

const double kTan22 = std::sqrt(2.0) - 1;  // tan(90 degrees / 4): the bulge of a quarter circle

TEST_F(DrawOptionsTest, CircleTangentTangentRadius) {
  struct Row {
    const char* fixture;  // lines "l x1 y1 x2 y2", circles "c x y r"
    const char* script;
    double cx, cy, r;
    const char* refusal;  // said before the circle is made, or ""
  } rows[] = {
      // Two perpendicular lines: the centre lies 10 from both, in the corner of the picks.
      /*0*/ {"l 0 0 100 0 l 0 0 0 100", "CIRCLE T 50,0 0,50 10\n", 10, 10, 10, ""},
      // Lines at 45 degrees: the centre on the bisector at 22.5 degrees, 5 above the X axis,
      // so at x = 5 / tan(22.5 degrees) = 5 (1 + sqrt 2).
      /*1*/ {"l 0 0 100 0 l 0 0 100 100", "CIRCLE T 80,0 50,50 5\n", 5 * (1 + std::sqrt(2.0)), 5, 5, ""},
      // A line and a circle (50,30) r 10: the centre 12 above the line and 22 from the circle's
      // centre, (cx - 50)^2 + 18^2 = 22^2: cx = 50 -+ 4 sqrt 10, the one nearer the picks.
      /*2*/ {"l 0 0 100 0 c 50 30 10", "CIRCLE T 30,0 42.928932188134524,22.928932188134524 12\n",
             50 - 4 * std::sqrt(10.0), 12, 12, ""},
      // Radius 5 cannot reach across the gap of 20 between them: at least 10.
      /*3*/ {"l 0 0 100 0 c 50 30 10", "CIRCLE T 30,0 42.928932188134524,22.928932188134524 5 12\n",
             50 - 4 * std::sqrt(10.0), 12, 12,
             "No circle of radius 5.0000 touches both objects: its radius must be at least 10.0000."},
      // Two circles (0,0) r 10 and (30,0) r 5, radius 10 outside both: |C| = 20, |C - (30,0)| = 15,
      // x = (400 - 225 + 900) / 60, y = sqrt(400 - x^2) above (the picks are above).
      /*4*/ {"c 0 0 10 c 30 0 5", "CIRCLE T 8.660254037844387,5 25.669872981077805,2.5 10\n", 1075.0 / 60,
             std::sqrt(400 - (1075.0 / 60) * (1075.0 / 60)), 10, ""},
      // Parallel lines 10 apart fit radius 5 only; the centre halfway between the picks.
      /*5*/ {"l 0 0 100 0 l 0 10 100 10", "CIRCLE T 20,0 40,10 3 5\n", 30, 5, 5,
             "No circle of radius 3.0000 touches both objects: its radius must be 5.0000."},
      // A circle (2,0) r 8 inside (0,0) r 20: between them radii 5..7, around the small one 13..15.
      // Radius 6: |C| = 14, |C - (2,0)| = 14, so x = 1, y = sqrt 195 (picks above).
      /*6*/ {"c 0 0 20 c 2 0 8", "CIRCLE T 0,20 2,8 10 6\n", 1, std::sqrt(195.0), 6,
             "its radius must be from 5.0000 to 7.0000 or from 13.0000 to 15.0000."},
      // Concentric circles r 20 and 10: radius 5 (in the ring) or 15 (around the small one); the
      // centre on the ring's middle circle towards the picks.
      /*7*/ {"c 0 0 20 c 0 0 10", "CIRCLE T 0,20 0,10 7 5\n", 0, 15, 5, "its radius must be 5.0000 or 15.0000."},
      // A pick on nothing is asked again.
      /*8*/ {"l 0 0 100 0 l 0 0 0 100", "CIRCLE T 500,500 50,0 0,50 10\n", 10, 10, 10,
             "No line, circle or arc of the UCS plane at that point."},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i) + ": " + rows[i].script);
    fresh();
    std::istringstream in(rows[i].fixture);
    for (std::string kind; in >> kind;) {
      double a, b, c, d;
      if (kind == "l" && in >> a >> b >> c >> d) line(a, b, c, d);
      if (kind == "c" && in >> a >> b >> c) circle(a, b, c);
    }
    size_t before = 0;
    for (AcDbCircle* c : all<AcDbCircle>()) {
      ++before;
      c->close();
    }
    run(rows[i].script);
    std::vector<AcDbCircle*> circles = all<AcDbCircle>();
    ASSERT_EQ(circles.size(), before + 1) << transcript();
    AcDbCircle* made = circles.back();
    EXPECT_NEAR(made->center().x, rows[i].cx, 1e-9);
    EXPECT_NEAR(made->center().y, rows[i].cy, 1e-9);
    EXPECT_NEAR(made->radius(), rows[i].r, 1e-9);
    for (AcDbCircle* c : circles) c->close();
    if (*rows[i].refusal) EXPECT_TRUE(said(rows[i].refusal)) << transcript();
    EXPECT_EQ(cad::getSysVarReal("CIRCLERAD", 0), rows[i].r);
  }
  // Escape at the radius makes nothing.
  fresh();
  line(0, 0, 100, 0);
  line(0, 0, 0, 100);
  run("CIRCLE T 50,0 0,50 ^C\n");
  EXPECT_EQ(countEntities(), 2);
}

TEST_F(DrawOptionsTest, PolylineArcOptions) {
  // Every row starts "PLINE 0,0 10,0 A": at 10,0 the polyline goes along +X.
  struct Vertex {
    double x, y, bulge;
  };
  const double t = kTan22;
  struct Row {
    const char* options;
    std::vector<Vertex> tail;  // the vertices after 0,0 and 10,0 (bulge: of the segment from 10,0 first)
    double firstBulge;
    const char* refusal;
  } rows[] = {
      // Included angle 90 to an end point: bulge tan(90/4); the arc ends going +Y, so the next
      // arc straight up has no bulge.
      /*0*/ {"A 90 20,10 20,20", {{20, 10, 0}, {20, 20, 0}}, t, ""},
      /*1*/ {"A -90 20,-10", {{20, -10, 0}}, -t, ""},
      // Angle and centre (10,10): the start at -90 degrees about it, turned 90 to 0 degrees.
      /*2*/ {"A 90 CE 10,10", {{20, 10, 0}}, t, ""},
      /*3*/ {"A -90 CE 10,-10", {{20, -10, 0}}, -t, ""},
      // Angle and radius 10: a chord of 2 * 10 * sin 45 along 45 degrees, or by default along the
      // start direction turned by half the angle (the same here).
      /*4*/ {"A 90 R 10 45", {{20, 10, 0}}, t, ""},
      /*5*/ {"A 90 R 10\n", {{20, 10, 0}}, t, ""},
      // Centre and an end point: the arc ends on the ray from the centre through it.
      /*6*/ {"CE 10,10 30,10", {{20, 10, 0}}, t, ""},
      // Centre and angle 180: a half circle to 10,20, ending along -X.
      /*7*/ {"CE 10,10 A 180 0,20", {{10, 20, 0}, {0, 20, 0}}, 1, ""},
      // Centre and chord: 10 sqrt 2 in radius 10 is a quarter circle; negative, the major arc.
      /*8*/ {"CE 10,10 L 14.142135623730951", {{20, 10, 0}}, t, ""},
      /*9*/ {"CE 10,10 L -14.142135623730951", {{0, 10, 0}}, 1 / t, ""},
      // Start direction 90 (+Y) to 20,10: the circle through both touching +Y at 10,0 has its
      // centre at 20,0: a quarter turn clockwise, ending along +X.
      /*10*/ {"D 90 20,10 30,10", {{20, 10, 0}, {30, 10, 0}}, -t, ""},
      // Radius 10 to 20,10: the counter-clockwise minor arc about 10,10.
      /*11*/ {"R 10 20,10", {{20, 10, 0}}, t, ""},
      /*12*/ {"R 10 A 90 45", {{20, 10, 0}}, t, ""},
      /*13*/ {"R 10 A -90 -45", {{20, -10, 0}}, -t, ""},
      // Refused and asked again.
      /*14*/ {"CE 10,10 L 25 14.142135623730951", {{20, 10, 0}}, t,
              "The chord 25.0000 is longer than the arc's diameter 20.0000."},
      // Radius 5 does not reach 20,10; to 15,0, 5 away: sin(sweep / 2) = 2.5 / 5, a 60 degree arc,
      // bulge tan 15 degrees.
      /*15*/ {"R 5 20,10 15,0", {{15, 0, 0}}, 2 - std::sqrt(3.0),
              "No arc of radius 5.0000 joins the points: they are 14.1421 apart."},
      /*16*/ {"A 360 90 20,10", {{20, 10, 0}}, t, "The included angle must be less than a whole turn."},
      /*17*/ {"CE 10,0 10,10 30,10", {{20, 10, 0}}, t, "The center is the start point."},
      /*18*/ {"D 90 10,0 20,10", {{20, 10, 0}}, -t, "The end point is the start point."},
      /*19*/ {"CE 10,10 10,-10 30,10", {{20, 10, 0}}, t,
              "The end point lies on the ray from the center through the start point: the arc would be a "
              "whole circle."},
      // Straight behind the start direction no arc leaves it: asked again.
      /*20*/ {"5,0 20,10", {{20, 10, 0}}, t,
              "The end point lies straight behind the start direction: no arc leaves that way to it."},
      // Three points on a line: back at the arc prompt. Then 10,0 20,10 30,0: centre 20,0, a half
      // circle clockwise.
      /*21*/ {"S 15,0 20,0 S 20,10 30,0", {{30, 0, 0}}, -1,
              "The three points lie on a line: no arc passes through them."},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i) + ": " + rows[i].options);
    fresh();
    run(std::string("PLINE 0,0 10,0 A ") + rows[i].options + " \n");
    std::vector<AcDbPolyline*> pls = all<AcDbPolyline>();
    ASSERT_EQ(pls.size(), 1u) << transcript();
    AcDbPolyline* pl = pls[0];
    ASSERT_EQ(pl->numVerts(), 2 + rows[i].tail.size()) << transcript();
    double b = 0;
    pl->getBulgeAt(0, b);
    EXPECT_EQ(b, 0);
    pl->getBulgeAt(1, b);
    EXPECT_NEAR(b, rows[i].firstBulge, 1e-9);
    for (size_t k = 0; k < rows[i].tail.size(); ++k) {
      AcGePoint2d p;
      pl->getPointAt(2 + k, p);
      EXPECT_NEAR(p.x, rows[i].tail[k].x, 1e-9) << k;
      EXPECT_NEAR(p.y, rows[i].tail[k].y, 1e-9) << k;
      pl->getBulgeAt(2 + k, b);
      EXPECT_NEAR(b, rows[i].tail[k].bulge, 1e-9) << k;
    }
    pl->close();
    if (*rows[i].refusal) EXPECT_TRUE(said(rows[i].refusal)) << transcript();
  }
}

TEST_F(DrawOptionsTest, ArcIncludedAngleKeepsItsSign) {
  struct Row {
    const char* script;
    double start, end;  // counter-clockwise, as the arc keeps them
  } rows[] = {
      {"ARC 10,0 C 0,0 A 90\n", 0, kPi / 2},
      {"ARC 10,0 C 0,0 A -90\n", 3 * kPi / 2, 0},  // clockwise from 0 to -90 degrees
      {"ARC C 0,0 0,10 A -180\n", 3 * kPi / 2, kPi / 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.script);
    fresh();
    run(row.script);
    std::vector<AcDbArc*> arcs = all<AcDbArc>();
    ASSERT_EQ(arcs.size(), 1u) << transcript();
    EXPECT_NEAR(arcs[0]->radius(), 10, 1e-9);
    EXPECT_NEAR(std::fmod(arcs[0]->startAngle(), 2 * kPi), row.start, 1e-9);
    EXPECT_NEAR(std::fmod(arcs[0]->endAngle(), 2 * kPi), row.end, 1e-9);
    arcs[0]->close();
  }
}

TEST_F(DrawOptionsTest, XlineBisectAndOffset) {
  struct Xline {
    double bx, by;  // a point of the line
    double dx, dy;  // its direction (either sense)
  };
  const double c30 = std::cos(kPi / 6), s30 = std::sin(kPi / 6), r2 = std::sqrt(0.5);
  struct Row {
    const char* fixture;  // "l x1 y1 x2 y2", "c x y r"
    const char* script;
    std::vector<Xline> made;
    const char* refusal;
  } rows[] = {
      // The bisector of 0 and 60 degrees at 1,2 runs at 30 degrees.
      /*0*/ {"", "XLINE B 1,2 6,2 3,5.464101615137754 \n", {{1, 2, c30, s30}}, ""},
      // Repeating end points; a straight angle's bisector is its perpendicular.
      /*1*/ {"", "XLINE B 0,0 10,0 0,10 -10,0 \n", {{0, 0, r2, r2}, {0, 0, 0, 1}}, ""},
      /*2*/ {"", "XLINE B 0,0 10,0 0,10 -10,0 ^C\n", {{0, 0, r2, r2}, {0, 0, 0, 1}}, ""},  // Escape keeps them
      /*3*/ {"", "XLINE B 0,0 0,0 10,0 0,0 0,10 \n", {{0, 0, r2, r2}}, "The point is the vertex."},
      // Offsets 5 either side of the X axis, one round each.
      /*4*/ {"l 0 0 100 0", "XLINE O 5 50,0 50,20 50,0 50,-20 \n", {{0, 5, 1, 0}, {0, -5, 1, 0}}, ""},
      /*5*/ {"l 0 0 100 0", "XLINE O 5 50,0 50,20 50,0 ^C\n", {{0, 5, 1, 0}}, ""},
      // The line 4x - 3y = 0 offset 10 to the side of 40,0 (where 4x - 3y > 0): 4x - 3y = 50.
      /*6*/ {"l 0 0 30 40", "XLINE O 10 15,20 40,0 \n", {{12.5, 0, 0.6, 0.8}}, ""},
      // Through a point, by keyword and by Enter (the default).
      /*7*/ {"l 0 0 100 0", "XLINE O T 50,0 7,7 \n", {{7, 7, 1, 0}}, ""},
      /*8*/ {"l 0 0 100 0", "XLINE O\n\n50,0 7,7 \n", {{7, 7, 1, 0}}, ""},
      // A ray's and a polyline's straight segment are lines too.
      /*9*/ {"", "RAY 0,0 0,10 \nXLINE O 3 0,50 -1,50 \n", {{0, 0, 0, 1}, {-3, 0, 0, 1}}, ""},
      /*10*/ {"", "PLINE 0,0 100,0 A 100,50 \nXLINE O 2 50,0 50,-1 \n", {{0, -2, 1, 0}}, ""},
      // Objects that are no line, a pick on nothing and a side point on the line are refused.
      /*11*/ {"l 0 0 100 0 c 0 50 10", "XLINE O 5 10,50 50,0 50,20 \n", {{0, 5, 1, 0}},
              "The object is no line: select a line, ray, construction line or straight polyline segment."},
      /*12*/ {"l 0 0 100 0", "XLINE O 5 500,500 50,0 50,20 \n", {{0, 5, 1, 0}}, "No object found at that point."},
      /*13*/ {"l 0 0 100 0", "XLINE O 5 50,0 70,0 50,20 \n", {{0, 5, 1, 0}}, "The side point lies on the line."},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i) + ": " + rows[i].script);
    fresh();
    std::istringstream in(rows[i].fixture);
    for (std::string kind; in >> kind;) {
      double a, b, c, d;
      if (kind == "l" && in >> a >> b >> c >> d) line(a, b, c, d);
      if (kind == "c" && in >> a >> b >> c) circle(a, b, c);
    }
    run(rows[i].script);
    std::vector<AcDbXline*> lines;
    for (AcDbObjectId id : modelSpaceIds()) {
      AcDbXline* x = nullptr;  // rays too
      if (acdbOpenObject(x, id, AcDb::kForRead) == Acad::eOk) lines.push_back(x);
    }
    ASSERT_EQ(lines.size(), rows[i].made.size()) << transcript();
    for (size_t k = 0; k < lines.size(); ++k) {
      const Xline& want = rows[i].made[k];
      const AcGeVector3d d = lines[k]->unitDir();
      const AcGeVector3d off = lines[k]->basePoint() - AcGePoint3d(want.bx, want.by, 0);
      EXPECT_NEAR(std::fabs(d.x * want.dx + d.y * want.dy), 1, 1e-12) << k;  // parallel
      EXPECT_NEAR(off.x * want.dy - off.y * want.dx, 0, 1e-9) << k;           // through the point
      lines[k]->close();
    }
    if (*rows[i].refusal) EXPECT_TRUE(said(rows[i].refusal)) << transcript();
  }
}

TEST_F(DrawOptionsTest, EllipseArc) {
  // Angles are measured counter-clockwise from the first axis end given (the first end point,
  // or the axis end after the centre); a point at angle a of the ellipse of half axes A (along
  // the first axis) and B lies at parameter atan2(A sin a, B cos a).
  struct Row {
    const char* script;
    double sx, sy, ex, ey;  // start and end points
    double span;            // of the ellipse's parameters, counter-clockwise
    const char* refusal;
  } rows[] = {
      // Axis 0,0 to 20,0: centre 10,0, angle 0 towards 0,0 and 90 degrees towards 10,-5.
      /*0*/ {"ELLIPSE A 0,0 20,0 5 0 90\n", 0, 0, 10, -5, kPi / 2, ""},
      // Centre 0,0, axis end 10,0: 45 degrees lies at parameter atan 2, (10, 10) / sqrt 5.
      /*1*/ {"ELLIPSE A C 0,0 10,0 5 45 180\n", 10 / std::sqrt(5.0), 10 / std::sqrt(5.0), -10, 0, kPi - std::atan(2.0), ""},
      // The first axis the minor one: the ellipse's major axis is the other, the figure the same.
      /*2*/ {"ELLIPSE A C 0,0 5,0 10 0 90\n", 5, 0, 0, 10, kPi / 2, ""},
      // Parameters: 60 gives (10 cos 60, 5 sin 60); the end stays a parameter.
      /*3*/ {"ELLIPSE A C 0,0 10,0 5 P 60 180\n", 5, 2.5 * std::sqrt(3.0), -10, 0, 2 * kPi / 3, ""},
      // Back to angles at the end: 90 degrees after the parameter 0.
      /*4*/ {"ELLIPSE A C 0,0 10,0 5 P 0 A 90\n", 10, 0, 0, 5, kPi / 2, ""},
      // An included angle from the start, either way round; Enter takes 180 degrees.
      /*5*/ {"ELLIPSE A C 0,0 10,0 5 0 I 90\n", 10, 0, 0, 5, kPi / 2, ""},
      /*6*/ {"ELLIPSE A C 0,0 10,0 5 90 I -90\n", 10, 0, 0, 5, kPi / 2, ""},
      /*7*/ {"ELLIPSE A C 0,0 10,0 5 0 I\n\n", 10, 0, -10, 0, kPi, ""},
      // The other axis by rotation: 10 cos 60 = 5.
      /*8*/ {"ELLIPSE A C 0,0 10,0 R 60 0 90\n", 10, 0, 0, 5, kPi / 2, ""},
      // 30 degrees: tan t = 10 sin 30 / (5 cos 30) = 2 / sqrt 3, the point (10 sqrt 3, 10) / sqrt 7.
      // An end at the start and a whole turn make no arc and are asked again.
      /*9*/ {"ELLIPSE A C 0,0 10,0 5 30 30 90\n", 10 * std::sqrt(3.0 / 7), 10 / std::sqrt(7.0), 0, 5,
             kPi / 2 - std::atan(2 / std::sqrt(3.0)), "The arc ends where it starts: it has no length."},
      /*10*/ {"ELLIPSE A C 0,0 10,0 5 0 I 360 I 0 90\n", 10, 0, 0, 5, kPi / 2,
              "The included angle must be less than a whole turn."},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i) + ": " + rows[i].script);
    fresh();
    run(rows[i].script);
    std::vector<AcDbEllipse*> made = all<AcDbEllipse>();
    ASSERT_EQ(made.size(), 1u) << transcript();
    AcGePoint3d s, e;
    made[0]->getStartPoint(s);
    made[0]->getEndPoint(e);
    EXPECT_NEAR(s.x, rows[i].sx, 1e-9);
    EXPECT_NEAR(s.y, rows[i].sy, 1e-9);
    EXPECT_NEAR(e.x, rows[i].ex, 1e-9);
    EXPECT_NEAR(e.y, rows[i].ey, 1e-9);
    const double span = std::fmod(made[0]->endParam() - made[0]->startParam() + 4 * kPi, 2 * kPi);
    EXPECT_NEAR(span, rows[i].span, 1e-9);
    EXPECT_NEAR(made[0]->normal().z, 1, 1e-12);
    made[0]->close();
    if (*rows[i].refusal) EXPECT_TRUE(said(rows[i].refusal)) << transcript();
  }
  // Escape at the end angle makes nothing; with PELLIPSE 1 (whole polyline ellipses) Arc is not offered.
  fresh();
  run("ELLIPSE A C 0,0 10,0 5 0 ^C\n");
  EXPECT_EQ(countEntities(), 0);
  fresh();
  ASSERT_EQ(cad::setSysVar("PELLIPSE", cad::HeaderValue::shortValue(1)), RTNORM);
  run("ELLIPSE\n");
  EXPECT_TRUE(said("Specify axis endpoint of ellipse or [Center]: ")) << transcript();
}

TEST_F(DrawOptionsTest, XlineAngleFromALine) {
  // A line at 45 degrees: 30 more is 75 degrees; a polyline segment at atan(3/4) with Enter (0)
  // runs along it. A pick on nothing or on no line is asked again.
  struct Row {
    const char* fixture;
    const char* script;
    double dx, dy, bx, by;  // direction and the through point
    const char* refusal;
  } rows[] = {
      {"l 0 0 10 10", "XLINE A R 5,5 30 1,2 \n", std::cos(75 * kPi / 180), std::sin(75 * kPi / 180), 1, 2, ""},
      {"l 10 10 0 0", "XLINE A R 5,5 -45 0,0 \n", 1, 0, 0, 0, ""},
      {"p 0 0 40 30", "XLINE A R 20,15\n\n3,3 \n", 0.8, 0.6, 3, 3, ""},
      {"l 0 0 10 10 c 50 50 5", "XLINE A R 55,50 5,5 45 0,0 \n", 0, 1, 0, 0,
       "The object is no line: select a line, ray, construction line or straight polyline segment."},
      {"l 0 0 10 10", "XLINE A R 500,500 5,5 45 0,0 \n", 0, 1, 0, 0, "No object found at that point."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.script);
    fresh();
    std::istringstream in(row.fixture);
    for (std::string kind; in >> kind;) {
      double a, b, c, d;
      if (kind == "l" && in >> a >> b >> c >> d) line(a, b, c, d);
      if (kind == "c" && in >> a >> b >> c) circle(a, b, c);
      if (kind == "p" && in >> a >> b >> c >> d) run("PLINE " + std::to_string(a) + "," + std::to_string(b) + " " +
                                                      std::to_string(c) + "," + std::to_string(d) + " \n");
    }
    run(row.script);
    std::vector<AcDbXline*> made = all<AcDbXline>();
    ASSERT_EQ(made.size(), 1u) << transcript();
    const AcGeVector3d d = made[0]->unitDir();
    const AcGeVector3d off = made[0]->basePoint() - AcGePoint3d(row.bx, row.by, 0);
    EXPECT_NEAR(std::fabs(d.x * row.dx + d.y * row.dy), 1, 1e-12);
    EXPECT_NEAR(off.x * row.dy - off.y * row.dx, 0, 1e-9);
    made[0]->close();
    if (*row.refusal) EXPECT_TRUE(said(row.refusal)) << transcript();
    EXPECT_FALSE(said("not available")) << transcript();
  }
}

}  // namespace
