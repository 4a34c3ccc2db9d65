// The host's own commands driven by scripts: the geometry they make (arcs by three points and by
// centre, circles, polylines with tangent arcs, texts), editing (ERASE, MOVE, COPY), layers,
// old polylines converted (CONVERT), the view (ZOOM) and saving (SAVEAS, QSAVE).
#include <cmath>

#include "cad/dxf.h"
#include "cad/polylines.h"
#include "cad/selection.h"
#include "cad/sysvars.h"
#include "cad/text.h"
#include "editor_fixture.h"
#include "win/files.h"

namespace {

using editortest::EditorTest;
using cad::kPi;

class HostCommandsTest : public EditorTest {
 protected:
  // The drawing as a file holds it, less the next handle (handles taken are not given back).
  std::string dxf() { return dxfOf(db); }
  static std::string dxfOf(AcDbDatabase* of) {
    std::string text;
    EXPECT_EQ(cad::writeDxfText(of, text), Acad::eOk);
    const size_t at = text.find("$HANDSEED\n");
    if (at != std::string::npos) text.erase(at, text.find("\n  9\n", at) - at);
    return text;
  }
  std::vector<AcDbObjectId> entities() {
    std::vector<AcDbObjectId> out;
    AcDbBlockTableRecord* btr = nullptr;
    if (acdbOpenObject(btr, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return out;
    for (AcDbObjectId id : btr->entityIds())
      if (!id.isErased()) out.push_back(id);
    btr->close();
    return out;
  }
  template <class T>
  T* last() {
    std::vector<AcDbObjectId> ids = entities();
    T* e = nullptr;
    if (ids.empty() || acdbOpenObject(e, ids.back(), AcDb::kForRead) != Acad::eOk) return nullptr;
    return e;
  }
  std::string layerOf(AcDbObjectId id) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return {};
    char* n = e->layer();
    std::string s = n ? n : "";
    acutDelString(n);
    e->close();
    return s;
  }
};

TEST_F(HostCommandsTest, ArcsAndCircles) {
  struct Row {
    const char* script;
    double cx, cy, r, start, end;
  } rows[] = {
      /*0*/ {"ARC 10,0 0,10 -10,0\n", 0, 0, 10, 0, kPi},              // three points, counter-clockwise
      /*1*/ {"ARC -10,0 0,-10 10,0\n", 0, 0, 10, kPi, 0},             // through the bottom
      /*2*/ {"ARC C 0,0 10,0 0,10\n", 0, 0, 10, 0, kPi / 2},          // centre, start, end
      /*3*/ {"ARC 10,0 C 0,0 A 90\n", 0, 0, 10, 0, kPi / 2},          // start, centre, angle
      /*4*/ {"ARC 10,0 E 0,10 0,0\n", 0, 0, 10, 0, kPi / 2},          // start, end, centre
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    run(rows[i].script);
    AcDbArc* arc = last<AcDbArc>();
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->center().x, rows[i].cx, 1e-9);
    EXPECT_NEAR(arc->center().y, rows[i].cy, 1e-9);
    EXPECT_NEAR(arc->radius(), rows[i].r, 1e-9);
    EXPECT_NEAR(std::fmod(arc->startAngle(), 2 * kPi), rows[i].start, 1e-9);
    EXPECT_NEAR(std::fmod(arc->endAngle(), 2 * kPi), rows[i].end, 1e-9);
    arc->close();
  }
  struct CircleRow {
    const char* script;
    double cx, cy, r;
  } circles[] = {
      {"CIRCLE 5,5 2\n", 5, 5, 2},
      {"CIRCLE 5,5 D 6\n", 5, 5, 3},
      {"CIRCLE 2P 0,0 10,0\n", 5, 0, 5},
      {"CIRCLE 3P 10,0 0,10 -10,0\n", 0, 0, 10},
      {"CIRCLE 1,1 \n", 1, 1, 10},  // Enter takes the last radius
  };
  for (const auto& c : circles) {
    SCOPED_TRACE(c.script);
    run(c.script);
    AcDbCircle* circle = last<AcDbCircle>();
    ASSERT_NE(circle, nullptr);
    EXPECT_NEAR(circle->center().x, c.cx, 1e-9);
    EXPECT_NEAR(circle->center().y, c.cy, 1e-9);
    EXPECT_NEAR(circle->radius(), c.r, 1e-9);
    circle->close();
  }
}

// An angle the host makes (an arc by centre, an arc turned, a typed rotation, one made in a list)
// is one a drawing file holds: the drawing saved and opened saves the same, its extents to the
// last digit (degrees read back as other radians moved the arc's ends in their last digits).
TEST_F(HostCommandsTest, AnglesMadeAreTheOnesTheFileKeeps) {
  const std::string arcOfList =
      "(entmake (list '(0 . \"ARC\") '(10 -97.3664 67.4938 0.0) (cons 40 (distance '(-97.3664 67.4938) "
      "'(-48.1292 -53.1338))) (cons 50 (angle '(-97.3664 67.4938) '(-48.1292 -53.1338))) "
      "(cons 51 (angle '(-97.3664 67.4938) '(99.129 -5.9473)))))\n";
  const struct {
    const char* name;
    std::string script;
  } rows[] = {
      /* 1 */ {"an arc by centre", "ARC C -97.3664,67.4938 -48.1292,-53.1338 99.1290,-5.9473\n"},
      /* 2 */ {"another", "ARC C -16.9579,15.9930 -95.9894,23.1596 26.4361,-87.9839\n"},
      /* 3 */ {"an arc turned", "ARC C 0,0 10,0 0,10\nROTATE L \n2.01,4.63 7.653\n"},
      /* 4 */ {"a text's rotation typed", "TEXT -9.96,34.66 2.5 139.145 hello\n"},
      /* 5 */ {"a reference's rotation typed",
               "CIRCLE 0,0 1\nLINE 0,0 5,1 \n-BLOCK B 0,0 ALL \n\n-INSERT B 45.91,-1.63 1 1 206.846\n"},
      /* 6 */ {"an arc made in a list", arcOfList},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    run("ERASE ALL \n" + row.script);
    const std::string saved = dxf();
    AcDbDatabase opened(false, true);
    ASSERT_EQ(cad::readDxfText(&opened, saved), Acad::eOk);
    const std::string again = dxfOf(&opened);
    const auto extents = [](const std::string& text) {
      const size_t at = text.find("$EXTMIN\n");
      return text.substr(at, text.find("$LIMMIN\n") - at);
    };
    EXPECT_EQ(extents(again), extents(saved)) << transcript();
    EXPECT_TRUE(again == saved);  // the whole file too (too long to print)
  }
}

TEST_F(HostCommandsTest, PolylineWithATangentArcClosed) {
  run("PLINE 0,0 10,0 A 10,10 L 0,10 C\n");
  AcDbPolyline* pl = last<AcDbPolyline>();
  ASSERT_NE(pl, nullptr);
  EXPECT_EQ(pl->numVerts(), 4u);
  EXPECT_TRUE(pl->isClosed());
  double bulge = 0;
  pl->getBulgeAt(1, bulge);
  EXPECT_NEAR(bulge, 1.0, 1e-12);  // a half circle from 10,0 to 10,10 going on along +X
  pl->getBulgeAt(0, bulge);
  EXPECT_EQ(bulge, 0);
  AcGePoint2d p;
  pl->getPointAt(3, p);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 10);
  pl->close();
  // Undo inside the command, widths.
  run("PLINE 0,0 W 1 2 5,0 7,0 U \n");
  pl = last<AcDbPolyline>();
  ASSERT_NE(pl, nullptr);
  EXPECT_EQ(pl->numVerts(), 2u);
  double w0 = 0, w1 = 0;
  pl->getWidthsAt(0, w0, w1);
  EXPECT_EQ(w0, 1);
  EXPECT_EQ(w1, 2);
  pl->close();
}

TEST_F(HostCommandsTest, TextLinesAndOsnapOverrides) {
  run("TEXT _none 5,5 2.5 0 Hello world\nSecond line\n\n");
  std::vector<AcDbObjectId> ids = entities();
  ASSERT_EQ(ids.size(), 2u);
  AcDbText* t = nullptr;
  ASSERT_EQ(acdbOpenObject(t, ids[0], AcDb::kForRead), Acad::eOk);
  EXPECT_STREQ(t->textStringConst(), "Hello world");
  EXPECT_EQ(t->position(), AcGePoint3d(5, 5, 0));
  EXPECT_EQ(t->height(), 2.5);
  t->close();
  ASSERT_EQ(acdbOpenObject(t, ids[1], AcDb::kForRead), Acad::eOk);
  EXPECT_LT(t->position().y, 5.0);  // the next line lies below
  t->close();
  EXPECT_EQ(cad::getSysVarReal("TEXTSIZE"), 2.5);
  EXPECT_EQ(transcript().find("Invalid point"), std::string::npos);
}

TEST_F(HostCommandsTest, EraseMoveCopy) {
  AcDbObjectId a = line(0, 0, 10, 0);
  AcDbObjectId b = line(100, 0, 110, 0);
  run("MOVE #" + handleOf(a) + " \n0,0 5,5\n");
  AcDbLine* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, a, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(l->startPoint(), AcGePoint3d(5, 5, 0));
  l->close();
  run("COPY W 90,-10 120,10 \nM 100,0 100,10 100,20 \n");
  EXPECT_EQ(countEntities(), 4);
  run("ERASE C 95,-1 115,25 \n");
  EXPECT_EQ(countEntities(), 1);
  EXPECT_TRUE(b.isErased());
  EXPECT_FALSE(a.isErased());
  // The pick-first set is used without asking.
  ads_name n, ss;
  nameOf(a, n);
  acedSSAdd(n, nullptr, ss);
  acedSSSetFirst(ss, nullptr);
  run("ERASE\n");
  EXPECT_EQ(countEntities(), 0);
}

// A command that changes what it selects or picks leaves out the objects on locked layers and
// says so; an explode whose pieces would go to a locked layer is refused, naming it.
TEST_F(HostCommandsTest, ObjectsOnLockedLayersAreLeftOut) {
  const char* said = "1 object(s) on a locked layer.";
  const char* picked = "The object is on a locked layer.";
  const struct {
    const char* lines;   // `A` and `B` stand for the handles of the free and the locked line
    const char* says;
    int entities;        // after the command
    bool freeChanged;    // the line on layer 0 moved
  } cases[] = {
      {"ERASE ALL \n", said, 1, false},
      {"MOVE ALL \n0,0 0,50\n", said, 2, true},
      {"COPY ALL \n0,0 0,50\n", said, 3, false},
      {"ROTATE ALL \n5,5 90\n", said, 2, true},
      {"MIRROR ALL \n0,-5 10,-5 N\n", said, 3, false},
      {"STRETCH C -1,-1 11,25 \n0,0 0,5\n", said, 2, true},
      {"OFFSET 2 #B@5,20\n^C\n", picked, 2, false},
      {"EXPLODE L \n", "The pieces of a reference of \"P\" would go to the locked layer \"LK\": it is not exploded.",
       3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    run("-LAYER U LK \nERASE ALL \n");
    cad::commandLine().clearTranscript();
    const AcDbObjectId free = line(0, 0, 10, 0);
    const AcDbObjectId locked = line(0, 20, 10, 20);
    run("-LAYER N LK \n");
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenObject(e, locked, AcDb::kForWrite), Acad::eOk);
    e->setLayer("LK");
    e->close();
    if (std::string(c.lines).rfind("EXPLODE", 0) == 0)
      run("(entmake '((0 . \"BLOCK\") (2 . \"P\") (10 0.0 0.0 0.0) (70 . 0)))\n"
          "(entmake '((0 . \"LINE\") (8 . \"LK\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0)))\n(entmake '((0 . \"ENDBLK\")))\n"
          "(entmake '((0 . \"INSERT\") (2 . \"P\") (10 5.0 5.0 0.0)))\n");
    run("-LAYER LO LK \n");
    std::string lines = c.lines;
    for (size_t at; (at = lines.find("#B")) != std::string::npos;) lines.replace(at, 2, "#" + handleOf(locked));
    run(lines);
    EXPECT_NE(transcript().find(c.says), std::string::npos) << transcript();
    EXPECT_EQ(countEntities(), c.entities);
    AcDbLine* l = nullptr;
    ASSERT_EQ(acdbOpenObject(l, locked, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(l->startPoint(), AcGePoint3d(0, 20, 0));
    l->close();
    ASSERT_EQ(acdbOpenObject(l, free, AcDb::kForRead, true), Acad::eOk);
    EXPECT_EQ(l->startPoint() != AcGePoint3d(0, 0, 0), c.freeChanged);
    l->close();
  }
}

// A command that would put an object beyond a drawing's reach from points within it refuses and
// changes nothing, naming the value unrounded, so that every drawing saved opens again.
TEST_F(HostCommandsTest, NothingIsMadeBeyondADrawingsReach) {
  const char* cases[] = {
      "ARC 210,10 340,25 -1e10,0\n",
      "CIRCLE 3P 0,0 5e9,1e-3 1e10,0\n",
      "COPY L \n0,0 5e9,0\n",
      "MOVE L \n0,0 5e9,0\n",
      "ROTATE L \n-5e9,0 180\n",
      "MIRROR L \n-5e9,0 -5e9,1 N\n",
      "STRETCH C 4e9,-1 7e9,1 \n0,0 5e9,0\n",
      "EXPLODE L \n",
  };
  for (const char* lines : cases) {
    SCOPED_TRACE(lines);
    run("ERASE ALL \n");
    if (std::string(lines).rfind("EXPLODE", 0) == 0)
      run("(entmake '((0 . \"BLOCK\") (2 . \"FAR\") (10 0.0 0.0 0.0) (70 . 0)))\n"
          "(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 1e6 0.0 0.0)))\n(entmake '((0 . \"ENDBLK\")))\n"
          "(entmake '((0 . \"INSERT\") (2 . \"FAR\") (10 0.0 0.0 0.0) (41 . 1e5) (42 . 1e5) (43 . 1e5)))\n");
    else
      line(5e9, 0, 6e9, 0);
    const std::string before = dxf();
    cad::commandLine().clearTranscript();
    run(lines);
    EXPECT_NE(transcript().find("lies beyond a drawing's reach (-1e10 to 1e10)"), std::string::npos) << transcript();
    EXPECT_NE(transcript().find("changes nothing."), std::string::npos) << transcript();
    EXPECT_EQ(transcript().find("(1e+10"), std::string::npos) << transcript();  // unrounded
    EXPECT_EQ(dxf(), before);
  }
}

TEST_F(HostCommandsTest, ConvertMakesOldPolylinesLightweight) {
  // A closed 2D polyline with a bulge and widths at elevation 3 on layer A; a curve-fitted one
  // (flag 2).
  run("-LAYER M A \n");
  const std::vector<AcGePoint3d> points = {{0, 0, 3}, {10, 0, 3}, {10, 5, 3}};
  const std::vector<double> bulges = {0, 1, 0};
  auto* plain = new AcDb2dPolyline(AcDb::k2dSimplePoly, points, 3, true, 0.5, 0.5, &bulges);
  AcDbBlockTableRecord* btr = nullptr;
  ASSERT_EQ(acdbOpenObject(btr, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(btr->appendAcDbEntity(plain), Acad::eOk);
  btr->close();
  plain->close();
  const double a[3] = {0, 20, 0}, b[3] = {10, 20, 0}, c[3] = {10, 30, 0};
  for (resbuf* list : {acutBuildList(RTDXF0, "POLYLINE", 66, 1, 70, 2, RTNONE),
                       acutBuildList(RTDXF0, "VERTEX", 10, a, RTNONE), acutBuildList(RTDXF0, "VERTEX", 10, b, RTNONE),
                       acutBuildList(RTDXF0, "VERTEX", 10, c, RTNONE), acutBuildList(RTDXF0, "SEQEND", RTNONE)}) {
    EXPECT_EQ(acdbEntMake(list), RTNORM);
    acutRelRb(list);
  }
  run("CONVERT P A\n");
  EXPECT_NE(transcript().find("1 polyline(s) converted from 2D to optimized."), std::string::npos) << transcript();
  int lightweight = 0, old = 0;
  for (AcDbObjectId id : entities()) {
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForRead), Acad::eOk);
    if (auto* lw = AcDbPolyline::cast(e)) {
      ++lightweight;
      EXPECT_EQ(lw->numVerts(), 3u);
      EXPECT_TRUE(lw->isClosed());
      EXPECT_DOUBLE_EQ(lw->elevation(), 3);
      double bulge = 0;
      lw->getBulgeAt(1, bulge);
      EXPECT_DOUBLE_EQ(bulge, 1);
      EXPECT_EQ(layerOf(id), "A");
    } else if (AcDb2dPolyline::cast(e)) {
      ++old;
    }
    e->close();
  }
  EXPECT_EQ(lightweight, 1);
  EXPECT_EQ(old, 1);   // the curve-fitted one stays
}

TEST_F(HostCommandsTest, Layers) {
  run("-LAYER N A,B C 1 A OFF B S A \n");
  AcDbLayerTable* table = nullptr;
  ASSERT_EQ(db->getLayerTable(table, AcDb::kForRead), Acad::eOk);
  AcDbObjectId aId, bId;
  ASSERT_EQ(table->getAt("A", aId), Acad::eOk);
  ASSERT_EQ(table->getAt("B", bId), Acad::eOk);
  table->close();
  AcDbLayerTableRecord* rec = nullptr;
  ASSERT_EQ(acdbOpenObject(rec, aId, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(rec->color().colorIndex(), 1);
  rec->close();
  ASSERT_EQ(acdbOpenObject(rec, bId, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(rec->isOff());
  rec->close();
  EXPECT_EQ(cad::getSysVarText("CLAYER"), "A");
  run("LINE 0,0 1,1 \n");
  EXPECT_EQ(layerOf(entities().back()), "A");
  // Freezing the current layer is refused; a missing layer cannot be set; Make creates.
  run("-LAYER F A S NOSUCH M C2 \n");
  EXPECT_NE(transcript().find("Cannot freeze layer \"A\".  It is the CURRENT layer."), std::string::npos);
  EXPECT_NE(transcript().find("Cannot find layer \"NOSUCH\"."), std::string::npos);
  EXPECT_EQ(cad::getSysVarText("CLAYER"), "C2");
}

TEST_F(HostCommandsTest, ZoomChangesOnlyTheView) {
  line(0, 0, 100, 50);
  run("ZOOM W 0,0 40,30\n");
  EXPECT_NEAR(cad::getSysVarReal("VIEWSIZE"), 30, 1e-9);
  resbuf c;
  acedGetVar("VIEWCTR", &c);
  EXPECT_NEAR(c.resval.rpoint[0], 20, 1e-9);
  run("ZOOM E\n");
  EXPECT_NEAR(cad::getSysVarReal("VIEWSIZE"), 100.0 * 768 / 1024, 1e-9);
  run("ZOOM P\n");
  EXPECT_NEAR(cad::getSysVarReal("VIEWSIZE"), 30, 1e-9);  // the view before
  run("ZOOM C 5,5 12\n");
  EXPECT_NEAR(cad::getSysVarReal("VIEWSIZE"), 12, 1e-9);
  run("ZOOM 2X\n");
  EXPECT_NEAR(cad::getSysVarReal("VIEWSIZE"), 6, 1e-9);
  EXPECT_EQ(countEntities(), 1);
}

TEST_F(HostCommandsTest, SaveAsThenQsave) {
  line(0, 0, 10, 10);
  std::string file = root.native("part");
  run("SAVEAS " + file + "\n");
  ASSERT_TRUE(win::fileExists(file + ".dxf"));
  EXPECT_EQ(cad::getSysVarInt("DWGTITLED"), 1);
  EXPECT_EQ(cad::getSysVarInt("DBMOD"), 0);
  line(0, 0, 5, 5);
  run("QSAVE\n");
  cad::closeAllDocuments();
  AcApDocument* reopened = cad::openDocument((file + ".dxf").c_str());
  ASSERT_NE(reopened, nullptr);
  db = reopened->database();
  EXPECT_EQ(countEntities(), 2);
  // Saving over another existing file asks first.
  root.write("other.dxf", "x");
  run("SAVEAS " + root.native("other.dxf") + "\nN\n");
  EXPECT_EQ(root.read("other.dxf"), "x");
}

}  // namespace
