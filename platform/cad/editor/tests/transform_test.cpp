// Entity transformations over every kind the host keeps: each kind moves, rotates and scales
// (a point or vector of its list follows the matrix), MOVE and COPY take them all, and extended
// data of world positions, displacements, directions, distances and scale factors follows.
#include <cmath>

#include "cad/lisp.h"
#include "editor_fixture.h"

namespace {

using editortest::EditorTest;

// Runs each entity kind through matrices and checks that a probed point or vector lands where the
// same matrix sends it. The table rows hold AutoLISP text to make an entity and to read one value
// back, so a new kind needs only a new row. The fixture makes the entity through AutoLISP, opens
// it by id to call transformBy, and reads it again through entget, with the AutoLISP variable e
// linking these steps. The other tests drive MOVE and COPY as typed commands, and follow extended
// data through a chain of matrices whose effects add up.
struct Kind {
  const char* name;
  const char* make;   // AutoLISP that makes the entity (the last one made is transformed)
  // Evaluated twice with the same text, before and after the transformation, so it must find its
  // value by structure (group code, position in the list) and not by coordinates, which change.
  const char* probe;  // AutoLISP giving a point (or a vector) of it, e for the entity
  bool vector;        // the probe is a vector: no translation
};

// clang-format off
const Kind kKinds[] = {
    {"LINE", "(entmake '((0 . \"LINE\") (10 1.0 2.0 0.0) (11 3.0 2.0 0.0)))", "(cdr (assoc 11 (entget e)))", false},
    {"POINT", "(entmake '((0 . \"POINT\") (10 1.0 2.0 0.0)))", "(cdr (assoc 10 (entget e)))", false},
    {"CIRCLE", "(entmake '((0 . \"CIRCLE\") (10 1.0 2.0 0.0) (40 . 1.0)))", "(cdr (assoc 10 (entget e)))", false},
    {"ARC", "(entmake '((0 . \"ARC\") (10 1.0 2.0 0.0) (40 . 1.0) (50 . 0.0) (51 . 1.5)))", "(cdr (assoc 10 (entget e)))", false},
    {"ELLIPSE", "(entmake '((0 . \"ELLIPSE\") (10 1.0 2.0 0.0) (11 2.0 0.0 0.0) (40 . 0.5) (41 . 0.0) (42 . 6.283185307179586)))",
     "(cdr (assoc 11 (entget e)))", true},
    {"XLINE", "(entmake '((0 . \"XLINE\") (10 1.0 2.0 0.0) (11 1.0 0.0 0.0)))", "(cdr (assoc 10 (entget e)))", false},
    {"RAY", "(entmake '((0 . \"RAY\") (10 1.0 2.0 0.0) (11 1.0 0.0 0.0)))", "(cdr (assoc 10 (entget e)))", false},
    {"SPLINE", "(entmake '((0 . \"SPLINE\") (70 . 8) (71 . 3) (72 . 8) (73 . 4) (40 . 0.0) (40 . 0.0) (40 . 0.0) (40 . 0.0)"
               " (40 . 1.0) (40 . 1.0) (40 . 1.0) (40 . 1.0) (10 1.0 2.0 0.0) (10 2.0 3.0 0.0) (10 3.0 3.0 0.0) (10 4.0 2.0 0.0)))",
     "(cdr (assoc 10 (entget e)))", false},
    {"LWPOLYLINE", "(entmake '((0 . \"LWPOLYLINE\") (90 . 2) (70 . 0) (10 1.0 2.0) (10 3.0 4.0)))", "(cdr (assoc 10 (entget e)))", false},
    {"POLYLINE", "(entmake '((0 . \"POLYLINE\") (66 . 1) (10 0.0 0.0 0.0) (70 . 8)))"
                 "(entmake '((0 . \"VERTEX\") (10 1.0 2.0 0.0) (70 . 32)))(entmake '((0 . \"VERTEX\") (10 3.0 2.0 0.0) (70 . 32)))"
                 "(entmake '((0 . \"SEQEND\")))",
     "(cdr (assoc 10 (entget (entnext e))))", false},
    {"TRACE", "(entmake '((0 . \"TRACE\") (10 1.0 2.0 0.0) (11 3.0 2.0 0.0) (12 1.0 4.0 0.0) (13 3.0 4.0 0.0)))", "(cdr (assoc 12 (entget e)))", false},
    {"SOLID", "(entmake '((0 . \"SOLID\") (10 1.0 2.0 0.0) (11 3.0 2.0 0.0) (12 1.0 4.0 0.0) (13 3.0 4.0 0.0)))", "(cdr (assoc 12 (entget e)))", false},
    {"3DFACE", "(entmake '((0 . \"3DFACE\") (10 1.0 2.0 0.0) (11 3.0 2.0 0.0) (12 1.0 4.0 0.0) (13 3.0 4.0 0.0)))", "(cdr (assoc 12 (entget e)))", false},
    {"TEXT", "(entmake '((0 . \"TEXT\") (10 1.0 2.0 0.0) (40 . 1.0) (1 . \"A\")))", "(cdr (assoc 10 (entget e)))", false},
    {"MTEXT", "(entmake '((0 . \"MTEXT\") (10 1.0 2.0 0.0) (40 . 1.0) (1 . \"A\")))", "(cdr (assoc 10 (entget e)))", false},
    {"INSERT", "(entmake '((0 . \"BLOCK\") (2 . \"B\") (70 . 0) (10 0.0 0.0 0.0)))(entmake '((0 . \"CIRCLE\") (10 0.0 0.0 0.0) (40 . 1.0)))"
               "(entmake '((0 . \"ENDBLK\")))(entmake '((0 . \"INSERT\") (2 . \"B\") (10 1.0 2.0 0.0)))",
     "(cdr (assoc 10 (entget e)))", false},
    {"LEADER", "(entmake '((0 . \"LEADER\") (76 . 2) (10 1.0 2.0 0.0) (10 3.0 4.0 0.0)))", "(cdr (assoc 10 (entget e)))", false},
    {"HATCH", "(entmake '((0 . \"HATCH\") (10 0.0 0.0 0.0) (210 0.0 0.0 1.0) (2 . \"SOLID\") (70 . 1) (71 . 0) (91 . 1) (92 . 2)"
              " (72 . 0) (73 . 1) (93 . 3) (10 1.0 2.0) (10 3.0 2.0) (10 3.0 4.0) (97 . 0) (75 . 0) (76 . 1) (98 . 0)))",
     "(cdr (assoc 10 (cdr (member '(93 . 3) (entget e)))))", false},
    {"DIMENSION", "(entmake '((0 . \"DIMENSION\") (100 . \"AcDbDimension\") (10 1.0 2.0 0.0) (11 2.0 3.0 0.0) (70 . 1) (1 . \"\")"
                  " (100 . \"AcDbAlignedDimension\") (13 1.0 0.0 0.0) (14 4.0 0.0 0.0)))",
     "(cdr (assoc 13 (entget e)))", false},
    {"VIEWPORT", "(entmake '((0 . \"VIEWPORT\") (10 1.0 2.0 0.0) (40 . 10.0) (41 . 10.0)))", "(cdr (assoc 10 (entget e)))", false},
    {"IMAGE", "(entmake '((0 . \"IMAGE\") (100 . \"AcDbEntity\") (100 . \"AcDbRasterImage\") (90 . 0) (10 1.0 2.0 0.0)"
              " (11 0.01 0.0 0.0) (12 0.0 0.01 0.0) (13 100.0 100.0 0.0) (70 . 7) (280 . 0) (281 . 50) (282 . 50) (283 . 0)))",
     "(cdr (assoc 10 (entget e)))", false},
    {"IMAGE u", "(entmake '((0 . \"IMAGE\") (100 . \"AcDbEntity\") (100 . \"AcDbRasterImage\") (90 . 0) (10 1.0 2.0 0.0)"
                " (11 0.01 0.0 0.0) (12 0.0 0.01 0.0) (13 100.0 100.0 0.0) (70 . 7)))",
     "(cdr (assoc 11 (entget e)))", true},
    {"WIPEOUT", "(entmake '((0 . \"WIPEOUT\") (100 . \"AcDbEntity\") (100 . \"AcDbRasterImage\") (100 . \"AcDbWipeout\") (90 . 0)"
                " (10 1.0 2.0 0.0) (11 2.0 0.0 0.0) (12 0.0 2.0 0.0) (13 1.0 1.0 0.0) (70 . 7)))",
     "(cdr (assoc 10 (entget e)))", false},
    {"MLINE", "(entmake '((0 . \"MLINE\") (100 . \"AcDbEntity\") (100 . \"AcDbMline\") (2 . \"STANDARD\") (40 . 1.0) (70 . 0) (71 . 1)"
              " (72 . 2) (73 . 2) (10 1.0 2.0 0.0) (210 0.0 0.0 1.0) (11 1.0 2.0 0.0) (12 1.0 0.0 0.0) (13 0.0 1.0 0.0) (74 . 2)"
              " (41 . 0.0) (41 . 0.0) (75 . 0) (74 . 2) (41 . -1.0) (41 . 0.0) (75 . 0) (11 3.0 2.0 0.0) (12 1.0 0.0 0.0)"
              " (13 0.0 1.0 0.0) (74 . 2) (41 . 0.0) (41 . 0.0) (75 . 0) (74 . 2) (41 . -1.0) (41 . 0.0) (75 . 0)))",
     "(cdr (assoc 11 (reverse (entget e))))", false},
    {"TOLERANCE", "(entmake '((0 . \"TOLERANCE\") (100 . \"AcDbEntity\") (100 . \"AcDbFcf\") (3 . \"STANDARD\") (10 1.0 2.0 0.0)"
                  " (1 . \"{\\\\Fgdt;j}%%v0.1\") (210 0.0 0.0 1.0) (11 1.0 0.0 0.0)))",
     "(cdr (assoc 10 (entget e)))", false},
};
// clang-format on

class TransformTest : public EditorTest {
 protected:
  // Gives the printed form of the value, so callers compare text such as "T". A failed evaluation
  // gives "<error>", which equals no expected result and shows up in failure messages.
  std::string eval(const std::string& text) {
    std::string printed;
    return cad::evalLisp(text, &printed) ? printed : "<error>";
  }
  AcGePoint3d point(const std::string& expr) {
    resbuf* rb = nullptr;
    std::string printed;
    // NaN marks "no point": it stays when the evaluation fails or gives something other than a
    // point. A zero point could pass for a real result.
    AcGePoint3d p(NAN, NAN, NAN);
    // A list of two numbers may come back as a 2D point, whose third coordinate is not read but
    // taken as 0.
    if (cad::evalLisp(expr, &printed, &rb) && rb && (rb->restype == RT3DPOINT || rb->restype == RTPOINT))
      p = AcGePoint3d(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->restype == RT3DPOINT ? rb->resval.rpoint[2] : 0);
    acutRelRb(rb);
    return p;
  }
  // Makes the kind, transforms it, and answers the probe before and after.
  bool transformKind(const Kind& k, const AcGeMatrix3d& m, AcGePoint3d& before, AcGePoint3d& after) {
    eval(k.make);
    // For kinds made of several entities, e is the one entlast answers. The POLYLINE probe
    // therefore steps from e to its first vertex with entnext.
    eval("(setq e (entlast))");
    before = point(k.probe);
    resbuf* rb = nullptr;
    std::string printed;
    if (!cad::evalLisp("e", &printed, &rb) || !rb || rb->restype != RTENAME) return false;
    // The entity name lies inside the result buffer, so the id is taken from it before the buffer
    // is released.
    AcDbObjectId id = idOf(rb->resval.rlname);
    acutRelRb(rb);
    AcDbEntity* ent = nullptr;
    if (acdbOpenObject(ent, id, AcDb::kForWrite) != Acad::eOk) return false;
    Acad::ErrorStatus es = ent->transformBy(m);
    // Closed before the second probe, because entget has to read the entity that was open for
    // write here. The status is kept and answered only at the end, so the probe runs even when
    // transformBy refuses.
    ent->close();
    after = point(k.probe);
    return es == Acad::eOk;
  }
};

TEST_F(TransformTest, EveryKindMovesRotatesAndScales) {
  const AcGeMatrix3d transforms[] = {
      AcGeMatrix3d::translation(AcGeVector3d(5, 7, 0)),
      AcGeMatrix3d::rotation(M_PI / 2, AcGeVector3d(0, 0, 1), AcGePoint3d(0, 0, 0)),
      AcGeMatrix3d::scaling(2, AcGePoint3d(0, 0, 0)),
  };
  // Names for the failure trace, in the same order as the transforms above; the two arrays share
  // the index t.
  const char* what[] = {"move", "rotate", "scale"};
  for (const Kind& k : kKinds) {
    for (size_t t = 0; t < std::size(transforms); ++t) {
      SCOPED_TRACE(std::string(k.name) + " " + what[t]);
      AcGePoint3d before, after;
      // Each round makes a fresh entity, so the transforms do not add up. For the LINE end (3,2)
      // the move gives (8,9), the rotation (-2,3) and the scaling (6,4).
      ASSERT_TRUE(transformKind(k, transforms[t], before, after));
      // Stops at a probe that found nothing. A NaN in the second probe needs no check of its own,
      // since EXPECT_NEAR fails on NaN.
      ASSERT_FALSE(std::isnan(before.x));
      AcGePoint3d expected = before;
      if (k.vector) {
        // Multiplying as a vector leaves out the translation: the ELLIPSE axis (2,0,0) stays as it
        // is under the move, turns to (0,2,0) and scales to (4,0,0).
        AcGeVector3d v = transforms[t] * before.asVector();
        expected = AcGePoint3d(v.x, v.y, v.z);
      } else {
        expected = transforms[t] * before;
      }
      // The tolerance is needed because the cosine of M_PI / 2 is not exactly 0 in floating point.
      // Only x and y are compared.
      EXPECT_NEAR(after.x, expected.x, 1e-9);
      EXPECT_NEAR(after.y, expected.y, 1e-9);
    }
  }
}

TEST_F(TransformTest, MoveAndCopyTakeEveryKind) {
  for (const Kind& k : kKinds) eval(k.make);
  // Counted from the drawing and not from the table, since a row may make more than one entity.
  int made = countEntities();
  // The second space after ALL ends the selection. The Enter after the point answers the
  // second-point prompt, so 5,0 and 0,5 are taken as displacements.
  run("MOVE ALL  5,0 \nCOPY ALL  0,5 \n");
  // MOVE adds no entities, so the count below cannot show a kind that it refused; the transcript
  // can.
  EXPECT_EQ(transcript().find("cannot be transformed"), std::string::npos) << transcript();
  EXPECT_EQ(countEntities(), 2 * made);
}

// World positions move, displacements and directions rotate but do not move, directions stay unit
// vectors, distances and scale factors scale; other groups stay.
TEST_F(TransformTest, ExtendedDataFollowsTheEntity) {
  // The application name is registered first, as the LINE below carries data under it.
  eval("(regapp \"XAPP\")");
  eval("(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0) (-3 (\"XAPP\" (1010 1.0 1.0 0.0) (1011 1.0 0.0 0.0)"
       " (1012 1.0 0.0 0.0) (1013 1.0 0.0 0.0) (1040 . 2.0) (1041 . 2.0) (1042 . 2.0)))))");
  AcDbObjectId id;
  {
    ads_name n;
    ASSERT_EQ(acdbEntLast(n), RTNORM);
    // The id outlives the block that holds the name, and lets each transformation open the line
    // anew.
    id = idOf(n);
  }
  // Opens and closes the line for every matrix, so each one works on the stored result of the one
  // before.
  auto apply = [&](const AcGeMatrix3d& m) {
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(e->transformBy(m), Acad::eOk);
    e->close();
  };
  apply(AcGeMatrix3d::translation(AcGeVector3d(10, 0, 0)));
  apply(AcGeMatrix3d::rotation(M_PI / 2, AcGeVector3d(0, 0, 1), AcGePoint3d(0, 0, 0)));
  apply(AcGeMatrix3d::scaling(3, AcGePoint3d(0, 0, 0)));
  auto xdataIs = [&](const std::string& expected) {
    // The cadr takes the application's list out of the -3 group and the cdr drops its name,
    // leaving the bare groups. The 1e-9 lets equal accept rounding from the rotation.
    return eval("(equal (cdr (cadr (assoc -3 (entget (entlast) '(\"XAPP\"))))) '" + expected + " 1e-9)") == "T";
  };
  // Group 1011 goes from (1,0,0) to (11,0,0), (0,11,0) and (0,33,0). Group 1012 skips the move and
  // ends at (0,3,0), while 1013 also skips the scaling and stays (0,1,0). Groups 1041 and 1042
  // become 2 * 3 = 6; 1010 and 1040 keep their values.
  EXPECT_TRUE(xdataIs("((1010 1.0 1.0 0.0) (1011 0.0 33.0 0.0) (1012 0.0 3.0 0.0) (1013 0.0 1.0 0.0) (1040 . 2.0) "
                      "(1041 . 6.0) (1042 . 6.0))"))
      << eval("(entget (entlast) '(\"XAPP\"))");
  // MOVE as a user moves it.
  run("MOVE L  0,-33 \n");
  // Only the world position changes, from (0,33,0) to (0,0,0), which shows that the command
  // carries extended data along just as a direct transformBy does.
  EXPECT_TRUE(xdataIs("((1010 1.0 1.0 0.0) (1011 0.0 0.0 0.0) (1012 0.0 3.0 0.0) (1013 0.0 1.0 0.0) (1040 . 2.0) "
                      "(1041 . 6.0) (1042 . 6.0))"))
      << eval("(entget (entlast) '(\"XAPP\"))");
}

}  // namespace
