// The host's dimension commands driven by scripts: measurements against closed forms in the
// world and in a moved and turned UCS, the refusals that ask again, Escape at any prompt leaving
// nothing behind, one undo step per command, the overrides a command records (variables that
// differ from the style), DIMTEDIT, DIMOVERRIDE, DIM1 OBLique and LEADER; and a module that runs
// DIMRADIUS through acedCommand with PAUSE and queues a DIMLINEAR.
#include <cmath>
#include <cstdlib>
#include <map>

#include "cad/dimensions.h"
#include "cad/modules.h"
#include "cad/text.h"
#include "editor_fixture.h"

namespace {

using editortest::EditorTest;
using cad::kPi;

class DimCommandsTest : public EditorTest {
 protected:
  // The outline the rows dimension: a line from 0,0 to 40,0, a line from 0,0 to 30,30, and a
  // circle of radius 5 at 20,20, all drawn in the current UCS.
  void shape() { run("LINE 0,0 40,0 \nLINE 0,0 30,30 \nCIRCLE 20,20 5\n"); }

  AcDbObjectId lastId() {
    std::vector<AcDbObjectId> ids = modelSpaceIds();
    return ids.empty() ? AcDbObjectId() : ids.back();
  }
  // The last entity as a dimension; its measurement and type flags (-1 when not a dimension).
  bool lastDimension(double& value, int& flags) {
    AcDbDimension* d = nullptr;
    if (acdbOpenObject(d, lastId(), AcDb::kForRead) != Acad::eOk) return false;
    value = d->computeMeasurement();
    flags = d->typeFlags();
    d->close();
    return true;
  }
  // The "DSTYLE" overrides of an entity: code -> value as text.
  std::map<int, std::string> overridesOf(AcDbObjectId id) {
    std::map<int, std::string> out;
    resbuf app;
    app.restype = RTSTR;
    app.resval.rstring = const_cast<char*>("ACAD");
    app.rbnext = nullptr;
    ads_name n;
    nameOf(id, n);
    resbuf* l = acdbEntGetX(n, &app);
    int code = 0;
    bool inside = false, haveCode = false;
    for (resbuf* rb = l; rb; rb = rb->rbnext) {
      if (rb->restype == 1000 && std::string(rb->resval.rstring) == "DSTYLE") inside = true;
      bool marker = rb->restype == 1000 && !haveCode && std::string(rb->resval.rstring) == "DSTYLE";
      if (!inside || rb->restype == 1002 || marker) continue;
      if (!haveCode) {
        code = rb->resval.rint;
        haveCode = true;
        continue;
      }
      haveCode = false;
      char buf[64];
      switch (rb->restype) {
        case 1070: out[code] = std::to_string(rb->resval.rint); break;
        case 1040: std::snprintf(buf, sizeof buf, "%g", rb->resval.rreal); out[code] = buf; break;
        default: out[code] = rb->resval.rstring ? rb->resval.rstring : ""; break;
      }
    }
    acutRelRb(l);
    return out;
  }
  std::string blockText(AcDbObjectId dimId) {
    AcDbDimension* d = nullptr;
    if (acdbOpenObject(d, dimId, AcDb::kForRead) != Acad::eOk) return "<none>";
    AcDbObjectId block = d->dimBlockId();
    d->close();
    AcDbBlockTableRecord* btr = nullptr;
    if (acdbOpenObject(btr, block, AcDb::kForRead) != Acad::eOk) return "<no block>";
    std::string text;
    for (AcDbObjectId id : btr->entityIds()) {
      AcDbMText* m = nullptr;
      if (acdbOpenObject(m, id, AcDb::kForRead) != Acad::eOk) continue;
      text = m->contents();
      m->close();
    }
    btr->close();
    return text;
  }
  std::string blockName(AcDbObjectId id) {
    AcDbBlockTableRecord* btr = nullptr;
    if (acdbOpenObject(btr, id, AcDb::kForRead) != Acad::eOk) return "<none>";
    std::string n = btr->name();
    btr->close();
    return n;
  }
  int blockCount() {
    AcDbBlockTable* t = nullptr;
    if (db->getSymbolTable(t, AcDb::kForRead) != Acad::eOk) return -1;
    int n = 0;
    for (AcDbObjectId id : t->recordIds())
      if (!id.isErased()) ++n;
    t->close();
    return n;
  }
};

// Closed forms of the measurements. Every point is a UCS answer, so the values are the same in
// the world and in a UCS moved to 7,-3 and turned by 30 degrees; the dimension's points are the
// answers taken to the world.
TEST_F(DimCommandsTest, MeasurementsAgainstClosedForms) {
  const double r30 = kPi / 6;
  struct Row {
    const char* script;
    int kind;  // group 70 & 7
    double value;
  } rows[] = {
      /*0*/ {"DIMLINEAR 0,0 30,30 _hor 15,-10\n", 0, 30},
      /*1*/ {"DIMLINEAR 0,0 30,30 _ver 40,15\n", 0, 30},
      /*2*/ {"DIMLINEAR 0,0 30,30 _r 30 0,40\n", 0, 30 * std::cos(r30) + 30 * std::sin(r30)},
      /*3*/ {"DIMLINEAR 0,0 30,30 -10,15\n", 0, 30},   // beside the origins: vertical
      /*4*/ {"DIMLINEAR  20,0 20,-10\n", 0, 40},       // the picked line's ends
      /*5*/ {"DIMALIGNED 0,0 30,30 0,20\n", 1, std::sqrt(1800.0)},
      /*6*/ {"DIMRADIUS 25,20 40,40\n", 4, 5},
      /*7*/ {"DIMDIAMETER 15,20 0,40\n", 3, 10},
      /*8*/ {"DIMANGULAR 20,0 15,15 30,10\n", 2, kPi / 4},       // two lines
      /*9*/ {"DIMANGULAR  0,0 10,0 0,10 5,5\n", 5, kPi / 2},     // vertex mode
      /*10*/ {"DIMANGULAR  0,0 10,0 0,10 -5,-5\n", 5, 1.5 * kPi}, // the other side of the vertex
      /*11*/ {"DIMORDINATE 30,30 _X 30,50\n", 6, 30},
      /*12*/ {"DIMORDINATE 40,0 _Y 60,0\n", 6, 0},
      /*13*/ {"DIMORDINATE 30,30 _Y 50,30\n", 6, 30},
      /*14*/ {"DIM1 _rot 90 0,0 30,30 50,0 \n", 0, 30},
  };
  for (bool turned : {false, true}) {
    for (size_t i = 0; i < std::size(rows); ++i) {
      SCOPED_TRACE(std::string(turned ? "turned UCS, row " : "world, row ") + std::to_string(i));
      TearDown();
      SetUp();
      if (turned) run("UCS _o 7,-3\nUCS _z 30\n");
      shape();
      cad::commandLine().clearTranscript();
      run(rows[i].script);
      double value = -1;
      int flags = -1;
      ASSERT_TRUE(lastDimension(value, flags)) << transcript();
      EXPECT_EQ(flags & 7, rows[i].kind);
      EXPECT_NEAR(value, rows[i].value, 1e-9) << transcript();
    }
  }
}

// The points of a dimension made in a turned UCS are its answers in the world; an ordinate is
// measured from the UCS origin along the UCS axes.
TEST_F(DimCommandsTest, TurnedUcsPointsAreWorldPoints) {
  run("UCS _o 10,5\nUCS _z 90\nDIMLINEAR 0,0 4,0 _hor 2,-3\nDIMORDINATE 3,2 _X 3,8\n");
  std::vector<AcDbObjectId> ids = modelSpaceIds();
  ASSERT_EQ(ids.size(), 2u);
  AcDbRotatedDimension* lin = nullptr;
  ASSERT_EQ(acdbOpenObject(lin, ids[0], AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(lin->xLine1Point().isEqualTo(AcGePoint3d(10, 5, 0)));
  EXPECT_TRUE(lin->xLine2Point().isEqualTo(AcGePoint3d(10, 9, 0)));  // UCS x runs along world y
  EXPECT_NEAR(lin->computeMeasurement(), 4, 1e-9);
  lin->close();
  AcDbOrdinateDimension* ord = nullptr;
  ASSERT_EQ(acdbOpenObject(ord, ids[1], AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(ord->origin().isEqualTo(AcGePoint3d(10, 5, 0)));
  EXPECT_TRUE(ord->definingPoint().isEqualTo(AcGePoint3d(8, 8, 0)));
  EXPECT_NEAR(ord->computeMeasurement(), 3, 1e-9);
  ord->close();
}

// Answers the host refuses with its message: the prompt is asked again, and one dimension is
// made from the answers that follow.
TEST_F(DimCommandsTest, RefusedAnswersAreAskedAgain) {
  struct Row {
    const char* script;
    const char* message;
    double value;
  } rows[] = {
      /*0*/ {"DIMRADIUS 60,60 25,20 40,40\n", "No object found at that point.", 5},
      /*1*/ {"DIMRADIUS 20,0 25,20 40,40\n", "Object selected is not a circle or arc.", 5},
      /*2*/ {"DIMLINEAR 0,0 0,0 40,0 20,-5\n", "The extension line origins coincide.", 40},
      /*3*/ {"DIMLINEAR  25,20 20,0 20,-5\n", "Object selected is not a line or arc.", 10},  // the newer line
      /*4*/ {"DIMANGULAR  0,0 10,0 20,0 -10,0 0,10 5,5\n", "The angle points are collinear.", kPi / 2},
      /*5*/ {"DIMANGULAR 20,0 30,0 15,15 30,10\n", "The lines are parallel.", kPi / 4},
      /*6*/ {"DIMLINEAR 0,0 30,30 _r abc 90 -10,15\n", "Requires numeric angle or second point.", 30},
      /*7*/ {"DIMTEDIT 20,0 60,60\n", "Object selected is not a dimension.", -1},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    TearDown();
    SetUp();
    shape();
    run("LINE 20,0 30,0 \n");  // lies on the first line: parallel to it
    if (rows[i].value < 0) run("DIMLINEAR 0,0 40,0 20,-5\n");
    size_t before = modelSpaceIds().size();
    cad::commandLine().clearTranscript();
    run(rows[i].script);
    EXPECT_NE(transcript().find(std::string("\n") + rows[i].message + "\n"), std::string::npos) << transcript();
    if (rows[i].value < 0) {
      EXPECT_EQ(modelSpaceIds().size(), before);
      continue;
    }
    EXPECT_EQ(modelSpaceIds().size(), before + 1) << transcript();
    double value = -1;
    int flags = 0;
    ASSERT_TRUE(lastDimension(value, flags));
    EXPECT_NEAR(value, rows[i].value, 1e-9);
  }
}

// Every answer list cut short (the script ends: Escape) makes nothing: no entity, no block.
TEST_F(DimCommandsTest, EscapeAtAnyPromptLeavesNothing) {
  const std::vector<std::vector<std::string>> commands = {
      {"DIMLINEAR", "0,0", "30,30", "_r", "30", "_t", "x <>", "0,40"},
      {"DIMLINEAR", "", "20,0", "_hor", "20,-10"},
      {"DIMALIGNED", "0,0", "30,30", "_a", "45", "0,20"},
      {"DIMRADIUS", "25,20", "_t", "R<>", "40,40"},
      {"DIMDIAMETER", "15,20", "0,40"},
      {"DIMANGULAR", "", "0,0", "10,0", "0,10", "5,5"},
      {"DIMANGULAR", "20,0", "15,15", "30,10"},
      {"DIMORDINATE", "30,30", "_X", "30,50"},
      {"DIM1", "_rot", "90", "0,0", "30,30", "50,0", ""},
      {"LEADER", "0,0", "10,10", "20,10", "", "a note", ""},
  };
  for (const auto& c : commands) {
    for (size_t cut = 1; cut < c.size(); ++cut) {
      if (c[cut - 1].empty()) continue;  // the input ends with the answer before (no Enter)
      std::string text;
      for (size_t k = 0; k < cut; ++k)
        text += (k ? (c[k - 1].find(' ') != std::string::npos ? "\n" : " ") : "") + c[k];
      SCOPED_TRACE(text);
      TearDown();
      SetUp();
      shape();
      size_t before = modelSpaceIds().size();
      int blocks = blockCount();
      run(text);
      EXPECT_EQ(modelSpaceIds().size(), before) << transcript();
      EXPECT_EQ(blockCount(), blocks);
    }
  }
}

// Two crossing lines: the angle and the arc the block draws are those of the sector (under half
// a turn) that holds the location, in each of the four sectors.
TEST_F(DimCommandsTest, CrossingLinesAngleInEachSector) {
  struct Row {
    const char* at;
    double angle;
  } rows[] = {{"6,2", kPi / 4}, {"0,6", 3 * kPi / 4}, {"-6,-2", kPi / 4}, {"0,-6", 3 * kPi / 4}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.at);
    TearDown();
    SetUp();
    run("LINE -10,0 10,0 \nLINE -10,-10 10,10 \n");
    run(std::string("DIMANGULAR 5,0 5,5 ") + row.at + "\n");
    double value = 0;
    int flags = 0;
    ASSERT_TRUE(lastDimension(value, flags));
    EXPECT_NEAR(value, row.angle, 1e-9);
    AcDbDimension* d = nullptr;
    ASSERT_EQ(acdbOpenObject(d, lastId(), AcDb::kForRead), Acad::eOk);
    AcDbObjectId block = d->dimBlockId();
    d->close();
    AcDbBlockTableRecord* btr = nullptr;
    ASSERT_EQ(acdbOpenObject(btr, block, AcDb::kForRead), Acad::eOk);
    int arcs = 0;
    for (AcDbObjectId id : btr->entityIds()) {
      AcDbArc* arc = nullptr;
      if (acdbOpenObject(arc, id, AcDb::kForRead) != Acad::eOk) continue;
      double sweep = std::fmod(arc->endAngle() - arc->startAngle() + 4 * kPi, 2 * kPi);
      EXPECT_NEAR(sweep, row.angle, 1e-9);
      ++arcs;
      arc->close();
    }
    btr->close();
    EXPECT_EQ(arcs, 1);
  }
}

// A command is one undo step; reactors and CMDNAMES see its name.
TEST_F(DimCommandsTest, OneUndoStep) {
  shape();
  size_t before = modelSpaceIds().size();
  int blocks = blockCount();
  run("DIMLINEAR 0,0 40,0 20,-5\nDIM1 _rot 0 0,0 40,0 20,-15 \nLEADER 0,0 10,10 \nnote\n\n");
  EXPECT_EQ(modelSpaceIds().size(), before + 4);  // two dimensions, the note and its leader
  run("U\n");
  EXPECT_EQ(modelSpaceIds().size(), before + 2);
  run("U\nU\n");
  EXPECT_EQ(modelSpaceIds().size(), before);
  EXPECT_EQ(blockCount(), blocks);
}

// A dimension records as overrides the variables whose current value differs from its style:
// set before the command, present; unchanged (or set back to the style's value), absent.
TEST_F(DimCommandsTest, OverridesAreTheVariablesThatDiffer) {
  shape();
  run("(setvar \"DIMSCALE\" 2.5)\n(setvar \"DIMTOL\" 1)\n(setvar \"DIMTP\" 0.1)\n(setvar \"DIMPOST\" \"R<>\")\n"
      "(setvar \"DIMBLK\" \"_DOT\")\n(setvar \"DIMTXT\" 0.5)\n(setvar \"DIMTXT\" 0.18)\n"
      "DIMLINEAR 0,0 40,0 20,-5\n");
  std::map<int, std::string> ov = overridesOf(lastId());
  const std::map<int, std::string> expected = {
      {40, "2.5"}, {71, "1"}, {47, "0.1"}, {3, "R<>"}, {342, "?"}};
  for (const auto& [code, value] : expected) {
    SCOPED_TRACE("code " + std::to_string(code));
    ASSERT_EQ(ov.count(code), 1u);
    if (value != "?") {
      EXPECT_EQ(ov[code], value);
    }
  }
  EXPECT_EQ(ov.size(), expected.size()) << "DIMTXT is back to the style's value";
  AcDbDimension* d = nullptr;
  ASSERT_EQ(acdbOpenObject(d, lastId(), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(blockName(d->dimblk()), "_DOT");
  d->close();
  EXPECT_EQ(blockText(lastId()), "\\A1;R40.0000\\S+0.1000^0.0000;");

  // nothing differs: no overrides at all
  run("(setvar \"DIMSCALE\" 1.0)\n(setvar \"DIMTOL\" 0)\n(setvar \"DIMTP\" 0.0)\n(setvar \"DIMPOST\" \"\")\n"
      "(setvar \"DIMBLK\" \".\")\nDIMRADIUS 25,20 40,40\n");
  EXPECT_TRUE(overridesOf(lastId()).empty());
}

TEST_F(DimCommandsTest, TextEditHomeAndOverridesCleared) {
  shape();
  run("(setvar \"DIMTOL\" 1)\nDIMLINEAR 0,0 40,0 20,-5\n(setvar \"DIMTOL\" 0)\n");
  AcDbObjectId dim = lastId();
  auto flags = [&] {
    AcDbDimension* d = nullptr;
    if (acdbOpenObject(d, dim, AcDb::kForRead) != Acad::eOk) return -1;
    int f = d->typeFlags();
    d->close();
    return f;
  };
  EXPECT_EQ(flags() & 128, 0);
  // a reactor entry (group 330, as a file gives one) stays through the edits; no command makes one
  AcDbDimension* w = nullptr;
  ASSERT_EQ(acdbOpenObject(w, dim, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(w->persistentReactorIds().length(), 0);
  w->addPersistentReactor(db->namedObjectsDictionaryId());
  w->close();
  run("DIMTEDIT #" + handleOf(dim) + " 30,-12\n");
  EXPECT_EQ(flags() & 128, 128);
  AcDbDimension* d = nullptr;
  ASSERT_EQ(acdbOpenObject(d, dim, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(d->textPosition().isEqualTo(AcGePoint3d(30, -12, 0)));
  d->close();
  run("DIMTEDIT #" + handleOf(dim) + " _Home\n");
  EXPECT_EQ(flags() & 128, 0);

  EXPECT_EQ(overridesOf(dim).count(71), 1u);
  run("DIMOVERRIDE _C #" + handleOf(dim) + " \n");
  EXPECT_TRUE(overridesOf(dim).empty());
  EXPECT_EQ(blockText(dim), "40.0000");
  // DIMOVERRIDE sets named variables too; a value out of range is asked again
  run("DIMOVERRIDE DIMDEC 9 2 DIMPOST mm<> \n#" + handleOf(dim) + " \n");
  EXPECT_NE(transcript().find("\nValue out of range or not a number.\n"), std::string::npos);
  EXPECT_EQ(blockText(dim), "mm40.00");
  ASSERT_EQ(acdbOpenObject(d, dim, AcDb::kForRead), Acad::eOk);
  AcDbObjectIdArray reactors = d->persistentReactorIds();
  d->close();
  ASSERT_EQ(reactors.length(), 1);
  EXPECT_EQ(reactors[0], db->namedObjectsDictionaryId());
}

// DIM1 OBLique turns the extension lines; Enter at the angle straightens them again.
TEST_F(DimCommandsTest, ObliqueExtensionLines) {
  shape();
  run("DIMLINEAR 0,0 40,0 20,-10\n");
  AcDbObjectId dim = lastId();
  auto extensionAngles = [&] {
    std::vector<double> out;
    AcDbDimension* d = nullptr;
    if (acdbOpenObject(d, dim, AcDb::kForRead) != Acad::eOk) return out;
    AcDbObjectId block = d->dimBlockId();
    d->close();
    AcDbBlockTableRecord* btr = nullptr;
    if (acdbOpenObject(btr, block, AcDb::kForRead) != Acad::eOk) return out;
    for (AcDbObjectId id : btr->entityIds()) {
      AcDbLine* l = nullptr;
      if (acdbOpenObject(l, id, AcDb::kForRead) != Acad::eOk) continue;
      AcGeVector3d v = l->endPoint() - l->startPoint();
      if (std::fabs(v.y) > 1) out.push_back(std::atan2(-v.y, -v.x) * 180 / kPi);  // not the dimension line
      l->close();
    }
    btr->close();
    return out;
  };
  run("DIM1 _OBLIQUE #" + handleOf(dim) + " \n60\n");
  std::vector<double> a = extensionAngles();
  ASSERT_EQ(a.size(), 2u);
  for (double v : a) EXPECT_NEAR(v, 60, 1e-9);
  double value = 0;
  int flags = 0;
  ASSERT_TRUE(lastDimension(value, flags));
  EXPECT_NEAR(value, 40, 1e-9);
  // the angle is read in the angular units (AUNITS 3: radians)
  run("(setvar \"AUNITS\" 3)\nDIM1 _OBLIQUE #" + handleOf(dim) + " \n" + std::to_string(kPi / 3 * 2) + "\n");
  a = extensionAngles();
  ASSERT_EQ(a.size(), 2u);
  for (double v : a) EXPECT_NEAR(v, 120, 1e-4);
  run("DIM1 _OBLIQUE #" + handleOf(dim) + " \n\n");
  a = extensionAngles();
  ASSERT_EQ(a.size(), 2u);
  for (double v : a) EXPECT_NEAR(v, 90, 1e-9);
}

// LEADER: the points, an MTEXT of the annotation lines beside the last point, the arrow block
// of DIMLDRBLK and DIMSCALE as overrides.
TEST_F(DimCommandsTest, LeaderWithAnnotation) {
  run("(setvar \"DIMLDRBLK\" \"_DOT\")\n(setvar \"DIMSCALE\" 2.0)\nLEADER 0,0 10,10 20,10 _U 25,10 \n"
      "first line\nsecond line\n\n");
  std::vector<AcDbObjectId> ids = modelSpaceIds();
  ASSERT_EQ(ids.size(), 2u);
  AcDbMText* m = nullptr;
  ASSERT_EQ(acdbOpenObject(m, ids[0], AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(std::string(m->contents()), "first line\\Psecond line");
  EXPECT_NEAR(m->textHeight(), 0.36, 1e-12);  // DIMTXT x DIMSCALE
  EXPECT_TRUE(m->location().isEqualTo(AcGePoint3d(25.18, 10, 0))) << m->location().x;
  m->close();
  AcDbLeader* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, ids[1], AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(l->numVertices(), 3);
  EXPECT_TRUE(l->vertexAt(2).isEqualTo(AcGePoint3d(25, 10, 0)));
  EXPECT_EQ(l->annotationObjId(), ids[0]);
  EXPECT_EQ(blockName(l->dimldrblk()), "_DOT");
  EXPECT_DOUBLE_EQ(l->dimscale(), 2.0);
  l->close();
  std::map<int, std::string> ov = overridesOf(ids[1]);
  EXPECT_EQ(ov.count(341), 1u);
  EXPECT_EQ(ov[40], "2");
}

std::string dimProbePath() {
  const char* build = std::getenv("TORQVANE_BUILD");
  return std::string(build ? build : ".") + "/tests-bin/probe.arx";
}

class DimModuleTest : public DimCommandsTest {
 protected:
  void TearDown() override {
    cad::shutdownHost();
    DimCommandsTest::TearDown();
  }
};

// A module runs DIMRADIUS through acedCommand (the circle with its pick point, PAUSE for the
// location) and queues a DIMLINEAR: the reactors see the nested and the queued command by their
// names, and each dimension holds the variables set before it (and only those). An Escape in the
// nested command cancels the module's command too.
TEST_F(DimModuleTest, AcedCommandWithPauseAndQueuedText) {
  shape();
  ASSERT_EQ(acedArxLoad(dimProbePath().c_str()), RTNORM);
  cad::commandLine().clearTranscript();
  run("(setvar \"DIMSCALE\" 3.0)\nPROBEDIMRAD 25,20 40,40\n(setvar \"DIMTXT\" 0.25)\nPROBEDIMQUEUE\n"
      "PROBEDIMRAD 25,20 ^C\n");
  std::string events;
  for (size_t at = transcript().find("[probe] "); at != std::string::npos; at = transcript().find("[probe] ", at + 1))
    events += transcript().substr(at + 8, transcript().find('\n', at) - at - 8) + "; ";
  EXPECT_EQ(events,
            "start PROBEDIMRAD; start DIMRADIUS; end DIMRADIUS; end PROBEDIMRAD; "
            "start PROBEDIMQUEUE; end PROBEDIMQUEUE; start DIMLINEAR; end DIMLINEAR; "
            "start PROBEDIMRAD; start DIMRADIUS; cancel DIMRADIUS; cancel PROBEDIMRAD; ")
      << transcript();
  EXPECT_NE(transcript().find("DIMRADIUS answered -5002"), std::string::npos);
  std::vector<AcDbObjectId> ids = modelSpaceIds();
  ASSERT_EQ(ids.size(), 5u);  // two lines, the circle, two dimensions
  struct Row {
    int code;
    const char* radius;  // "" absent
    const char* linear;
  } rows[] = {
      /*0*/ {40, "3", "3"},
      /*1*/ {140, "", "0.25"},
      /*2*/ {147, "", ""},
  };
  std::map<int, std::string> rad = overridesOf(ids[3]), lin = overridesOf(ids[4]);
  for (const Row& r : rows) {
    SCOPED_TRACE("code " + std::to_string(r.code));
    EXPECT_EQ(rad.count(r.code) ? rad[r.code] : "", r.radius);
    EXPECT_EQ(lin.count(r.code) ? lin[r.code] : "", r.linear);
  }
  double value = 0;
  int flags = 0;
  ASSERT_TRUE(lastDimension(value, flags));
  EXPECT_NEAR(value, 30, 1e-9);
}

}  // namespace
