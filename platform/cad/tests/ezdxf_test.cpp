// Drawings and a second DXF library (python3-ezdxf): a drawing saved by the host opens in it
// without errors with the same entities, layers, blocks and extended data; a drawing that it
// writes with every supported type loads into the host and is saved again without losing any.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "cad/blocks.h"
#include "cad/curves.h"
#include "cad/dimensions.h"
#include "cad/dxf.h"
#include "cad/hatch.h"
#include "cad/polylines.h"
#include "cad/surfaces.h"
#include "cad/tables.h"
#include "cad/text.h"
#include "db/objectpool.h"
#include "support.h"
#include "testsupport/probe.h"

using namespace cadtest;

namespace {

std::string scriptDir() { return sourceDir() + "/platform/cad/tests/ezdxf/"; }

bool haveEzdxf() { return testsupport::havePython("ezdxf"); }

// Runs a script with arguments and answers its standard output.
std::string run(const std::string& script, const std::string& args, int& status) {
  std::string cmd = "/usr/bin/python3 " + scriptDir() + script + " " + args + " 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) {
    status = -1;
    return out;
  }
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  status = pclose(p);
  return out;
}

// The value of a top-level key of the summary's JSON text (the block of text up to the next
// top-level key), compared as text.
std::string section(const std::string& json, const std::string& key) {
  size_t a = json.find("\n \"" + key + "\":");
  if (a == std::string::npos) return "<missing " + key + ">";
  size_t b = json.find("\n \"", a + 3);
  return json.substr(a, b == std::string::npos ? std::string::npos : b - a);
}

}  // namespace

class EzdxfTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  }
  AcDbObjectId add(AcDbEntity* e, AcDbObjectId owner = AcDbObjectId::kNull) {
    AcDbBlockTableRecord* btr = nullptr;
    acdbOpenObject(btr, owner.isNull() ? db->modelSpaceId() : owner, AcDb::kForWrite);
    AcDbObjectId id;
    EXPECT_EQ(btr->appendAcDbEntity(id, e), Acad::eOk);
    e->close();
    btr->close();
    return id;
  }
  // Every group of a drawing of every kind that ezdxf writes, through one and two rounds.
  void roundTripEveryEntity();
  TempDir tmp;
};

TEST_F(EzdxfTest, HostDrawingOpensWithSameContents) {
  acdbRegApp("ZELKO");
  AcDbLayerTable* lt = nullptr;
  db->getLayerTable(lt, AcDb::kForWrite);
  for (const char* n : {"CONTOUR", "AXES"}) {
    auto* l = new AcDbLayerTableRecord;
    l->setName(n);
    l->setLinetypeObjectId(db->continuousLinetype());
    lt->add(l);
    l->close();
  }
  lt->close();
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
  line->setLayer("CONTOUR");
  Chain x(acutBuildList(1001, "ZELKO", 1002, "{", 1070, 110, 1040, 2.5, 1000, "level", 1002, "}", 0));
  line->setXData(x);
  AcDbObjectId lineId = add(line);
  add(new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d(0, 0, -1), 2));
  add(new AcDbArc(AcGePoint3d(5, 5, 0), 3, 0.1, 2));
  add(new AcDbEllipse(AcGePoint3d(20, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(4, 1, 0), 0.5, 0.2, 5.0));
  auto* xl = new AcDbXline;
  xl->setUnitDir(AcGeVector3d(1, 1, 0));
  add(xl);
  auto* ray = new AcDbRay;
  ray->setUnitDir(AcGeVector3d(0, 1, 0));
  add(ray);
  add(new AcDbPoint(AcGePoint3d(1, 1, 1)));
  auto* text = new AcDbText(AcGePoint3d(0, 20, 0), "Shaft %%c20", AcDbObjectId::kNull, 2.5, 0.5);
  text->setHorizontalMode(AcDb::kTextCenter);
  text->setAlignmentPoint(AcGePoint3d(0, 20, 0));
  add(text);
  auto* mt = new AcDbMText;
  mt->setContents("Two\\Plines of text that is long enough to wrap and to need more than two hundred and fifty "
                  "characters in one group of the drawing file, so that the writer splits it into chunks of "
                  "two hundred and fifty bytes each with group 3 and ends with group 1 as drawings do.");
  mt->setTextHeight(1.5);
  mt->setWidth(20);
  add(mt);
  auto* lw = new AcDbPolyline;
  lw->addVertexAt(0, AcGePoint2d(0, 0), 0.5);
  lw->addVertexAt(1, AcGePoint2d(10, 0));
  lw->addVertexAt(2, AcGePoint2d(10, 10));
  lw->setClosed(true);
  add(lw);
  add(new AcDb2dPolyline(AcDb::k2dSimplePoly, {AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0), AcGePoint3d(5, 5, 0)}, 0, true));
  add(new AcDb3dPolyline(AcDb::k3dSimplePoly, {AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 2), AcGePoint3d(5, 5, 4)}));
  add(new AcDbSolid(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0), AcGePoint3d(0, 4, 0)));
  add(new AcDbTrace(AcGePoint3d(10, 0, 0), AcGePoint3d(14, 0, 0), AcGePoint3d(10, 4, 0), AcGePoint3d(14, 4, 0)));
  add(new AcDbFace(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(1, 1, 1), AcGePoint3d(0, 1, 1)));
  add(new AcDbSpline({AcGePoint3d(0, 10, 0), AcGePoint3d(5, 15, 0), AcGePoint3d(10, 10, 0)}, AcGeVector3d(), AcGeVector3d()));
  add(new AcDbSpline(3, {AcGePoint3d(0, 0, 0), AcGePoint3d(5, 5, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(15, 5, 0)},
                     {0, 0, 0, 0, 1, 1, 1, 1}));
  auto* hatch = new AcDbHatch;
  hatch->setPattern(AcDbHatch::kUserDefined, "_USER");
  hatch->setPatternSpace(2);
  hatch->setPatternAngle(0.785398);
  AcDbHatch::Loop loop;
  loop.polyline = true;
  loop.points = {AcGePoint2d(0, 0), AcGePoint2d(10, 0), AcGePoint2d(10, 10), AcGePoint2d(0, 10)};
  loop.bulges = {0, 0, 0, 0};
  hatch->appendLoop(loop);
  add(hatch);
  auto* leader = new AcDbLeader;
  leader->appendVertex(AcGePoint3d(0, 0, 0));
  leader->appendVertex(AcGePoint3d(5, 5, 0));
  leader->appendVertex(AcGePoint3d(10, 5, 0));
  add(leader);
  add(new AcDbRotatedDimension(0, AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(0, -5, 0)));
  add(new AcDbAlignedDimension(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 5, 0), AcGePoint3d(-1, 2, 0)));
  add(new AcDbRadialDimension(AcGePoint3d(5, 5, 0), AcGePoint3d(7, 5, 0), 1));
  add(new AcDbDiametricDimension(AcGePoint3d(3, 5, 0), AcGePoint3d(7, 5, 0), 1));
  add(new AcDb2LineAngularDimension(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(0, 0, 0),
                                    AcGePoint3d(10, 10, 0), AcGePoint3d(8, 4, 0)));
  add(new AcDb3PointAngularDimension(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(0, 10, 0),
                                     AcGePoint3d(5, 5, 0)));
  add(new AcDbOrdinateDimension(true, AcGePoint3d(5, 5, 0), AcGePoint3d(7, 3, 0)));
  // a block with an attribute definition and a reference with its attribute
  AcDbBlockTable* bt = nullptr;
  db->getBlockTable(bt, AcDb::kForWrite);
  auto* part = new AcDbBlockTableRecord;
  part->setName("PART");
  part->setOrigin(AcGePoint3d(1, 1, 0));
  AcDbObjectId partId;
  bt->add(partId, part);
  bt->close();
  part->close();
  add(new AcDbCircle(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, 1), partId);
  add(new AcDbAttributeDefinition(AcGePoint3d(0, 0, 0), "", "POS", "Position"), partId);
  auto* ref = new AcDbBlockReference(AcGePoint3d(40, 40, 0), partId);
  ref->setScaleFactors(AcGeScale3d(2));
  ref->appendAttribute(new AcDbAttribute(AcGePoint3d(40, 40, 0), "12", "POS"));
  add(ref);
  // paper space: a viewport and a line
  auto* vp = new AcDbViewport;
  vp->setCenterPoint(AcGePoint3d(100, 100, 0));
  vp->setWidth(80);
  vp->setHeight(60);
  add(vp, db->paperSpaceId());
  add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 0, 0)), db->paperSpaceId());

  std::string file = tmp.file("host.dxf");
  ASSERT_EQ(db->saveAs(file.c_str()), Acad::eOk);
  int status = 0;
  std::string json = run("summary.py", file, status);
  ASSERT_EQ(status, 0) << json;
  EXPECT_EQ(section(json, "errors"), "\n \"errors\": [],");
  std::string ms = section(json, "modelspace");
  for (const char* k : {"\"LINE\": 1", "\"CIRCLE\": 1", "\"ARC\": 1", "\"ELLIPSE\": 1", "\"XLINE\": 1", "\"RAY\": 1",
                        "\"POINT\": 1", "\"TEXT\": 1", "\"MTEXT\": 1", "\"LWPOLYLINE\": 1", "\"POLYLINE:2D\": 1",
                        "\"POLYLINE:3D\": 1", "\"SOLID\": 1", "\"TRACE\": 1", "\"3DFACE\": 1", "\"SPLINE\": 2",
                        "\"HATCH\": 1", "\"LEADER\": 1", "\"INSERT\": 1", "\"DIMENSION:0\": 1", "\"DIMENSION:1\": 1",
                        "\"DIMENSION:2\": 1", "\"DIMENSION:3\": 1", "\"DIMENSION:4\": 1", "\"DIMENSION:5\": 1",
                        "\"DIMENSION:6\": 1"})
    EXPECT_NE(ms.find(k), std::string::npos) << k << " in" << ms;
  EXPECT_NE(section(json, "paperspace").find("\"VIEWPORT\": 1"), std::string::npos);
  std::string layers = section(json, "layers");
  EXPECT_NE(layers.find("\"CONTOUR\""), std::string::npos);
  EXPECT_NE(layers.find("\"AXES\""), std::string::npos);
  std::string blocks = section(json, "blocks");
  EXPECT_NE(blocks.find("\"PART\": {\n   \"ATTDEF\": 1,\n   \"CIRCLE\": 1"), std::string::npos) << blocks;
  EXPECT_NE(blocks.find("\"*D\""), std::string::npos);
  EXPECT_NE(section(json, "attribs").find("\"POS\",\n    \"12\""), std::string::npos) << section(json, "attribs");
  std::string xdata = section(json, "xdata");
  EXPECT_NE(xdata.find("\"" + lineId.handle().ascii() + "\""), std::string::npos) << xdata;
  EXPECT_NE(xdata.find("\"110\""), std::string::npos);
  EXPECT_NE(xdata.find("\"level\""), std::string::npos);
}

TEST_F(EzdxfTest, OtherLibraryDrawingLoadsAndSavesWithoutLoss) {
  std::string in = tmp.file("ezdxf.dxf"), out = tmp.file("again.dxf");
  int status = 0;
  std::string msg = run("write_all.py", in, status);
  ASSERT_EQ(status, 0) << msg;
  AcDbDatabase loaded(false, true);
  ASSERT_EQ(loaded.readDwgFile(in.c_str()), Acad::eOk);
  for (const auto& e : loaded.auditLog())
    if (!e.fixed) ADD_FAILURE() << "audit " << e.code << " " << e.handle << " " << e.message;
  ASSERT_EQ(loaded.saveAs(out.c_str()), Acad::eOk);
  std::string before = run("summary.py", in, status);
  ASSERT_EQ(status, 0) << before;
  std::string after = run("summary.py", out, status);
  ASSERT_EQ(status, 0) << after;
  for (const char* key : {"errors", "layers", "modelspace", "paperspace", "blocks", "xdata", "attribs"})
    EXPECT_EQ(section(after, key), section(before, key)) << key;
  // and once more through the host: the text it writes reads back to the same text
  AcDbDatabase twice(false, true);
  ASSERT_EQ(twice.readDwgFile(out.c_str()), Acad::eOk);
  std::string a, b;
  cad::writeDxfText(&loaded, a);
  cad::writeDxfText(&twice, b);
  EXPECT_EQ(a, b);
}

// Entity by entity, every group ezdxf reads of a drawing it wrote (every kind, dimensions, texts
// given by angle or aligned, attributes, references spelled otherwise than their record) comes
// back from one and from two rounds of open and save as it was: nothing lost, changed or added.
TEST_F(EzdxfTest, RoundTripKeepsEveryGroupOfEveryEntity) { roundTripEveryEntity(); }

// The same with the objects in slots, the storage of optimised builds (builds with the address
// sanitizer keep objects on the heap unless switched).
TEST_F(EzdxfTest, RoundTripFromObjectSlotsKeepsEveryGroupOfEveryEntity) {
  const bool was = cad::poolUsesSlots();
  cad::poolUseSlots(true);
  roundTripEveryEntity();
  cad::poolUseSlots(was);
}

void EzdxfTest::roundTripEveryEntity() {
  std::string in = tmp.file("ezdxf.dxf");
  int status = 0;
  std::string msg = run("write_all.py", in, status);
  ASSERT_EQ(status, 0) << msg;
  std::string current = in;
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    AcDbDatabase loaded(false, true);
    ASSERT_EQ(loaded.readDwgFile(current.c_str()), Acad::eOk);
    std::string out = tmp.file("round" + std::to_string(round) + ".dxf");
    ASSERT_EQ(loaded.saveAs(out.c_str()), Acad::eOk);
    std::string report = run("compare_entities.py", in + " " + out, status);
    ASSERT_EQ(status, 0) << report;
    EXPECT_EQ(report.rfind("compared ", 0), 0u) << report;  // no line of a difference before the count
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
    current = out;
  }
}

// Every drawing of LibreCAD's parts library opens and is saved again; ezdxf then reads each
// saved file strictly, audits it clean and finds the entities of the original.
TEST_F(EzdxfTest, OtherProgramsPartsLibraryOpensAndSavesWhole) {
  const std::filesystem::path library = "/usr/share/librecad";
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (std::filesystem::recursive_directory_iterator it(library, ec), end; !ec && it != end; it.increment(ec)) {
    std::string ext = it->path().extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".dxf") files.push_back(it->path());
  }
  if (files.empty()) GTEST_SKIP() << "LibreCAD's parts library is not installed (scripts/deps.sh installs it)";
  std::sort(files.begin(), files.end());
  std::string list = tmp.file("pairs.txt");
  std::ofstream pairs(list);
  for (size_t i = 0; i < files.size(); ++i) {
    AcDbDatabase loaded(false, true);
    std::string saved = tmp.file(std::to_string(i) + ".dxf");
    if (loaded.readDwgFile(files[i].c_str()) != Acad::eOk || loaded.saveAs(saved.c_str()) != Acad::eOk) {
      ADD_FAILURE() << files[i] << " does not open and save";
      continue;
    }
    pairs << files[i].string() << '\t' << saved << '\n';
  }
  pairs.close();
  int status = 0;
  std::string report = run("library_check.py", list, status);
  ASSERT_EQ(status, 0) << report;
  EXPECT_TRUE(report == "checked " + std::to_string(files.size()) + "\n") << report;
}

// Drawings of other programs opened and saved unchanged: ezdxf finds every group of their table
// records and entities again, and LibreCAD draws the saved copy as it draws the original (an
// inked pixel moved when the other picture has no ink within a pixel; at most 0.2% may move).
// One test per drawing, as each runs LibreCAD and several ezdxf scripts.
class OtherProgramsDrawingTest : public EzdxfTest {
 protected:
  // `library`: a drawing of LibreCAD's library; else `generator` writes the drawing.
  void openSaveAndCompare(const std::string& library, const char* generator) {
    if (!std::filesystem::exists("/usr/bin/librecad")) GTEST_SKIP() << "LibreCAD is not installed";
    std::string in = library, out = tmp.file("saved.dxf");
    int status = 0;
    if (generator) {
      in = tmp.file("drawing.dxf");
      std::string msg = run(generator, "'" + in + "'", status);
      ASSERT_EQ(status, 0) << msg;
    } else if (!std::filesystem::exists(in)) {
      GTEST_SKIP() << "LibreCAD's parts library is not installed";
    }
    AcDbDatabase loaded(false, true);
    ASSERT_EQ(loaded.readDwgFile(in.c_str()), Acad::eOk);
    ASSERT_EQ(loaded.saveAs(out.c_str()), Acad::eOk);
    const std::string files = "'" + in + "' '" + out + "'";
    std::string tables = run("compare_tables.py", files, status);
    ASSERT_EQ(status, 0) << tables;
    EXPECT_EQ(tables.rfind("compared ", 0), 0u) << tables;
    // entities the save adds (the arrow blocks a style names) are no loss; nor are the zero
    // points 15 and 16 that R12 gives every dimension and a linear one has no place for
    std::istringstream entities(run("compare_entities.py", files, status));
    ASSERT_EQ(status, 0);
    for (std::string line; std::getline(entities, line);) {
      bool added = line.size() > 8 && line.compare(line.size() - 8, 8, ") gained") == 0;
      bool r12Zero = line.find("lost defpoint4=Vec3(0.0, 0.0, 0.0)") != std::string::npos ||
                     line.find("lost defpoint5=Vec3(0.0, 0.0, 0.0)") != std::string::npos;
      if (!added && !r12Zero && line.rfind("compared ", 0) != 0) ADD_FAILURE() << line;
    }
    std::string picture = run("../librecad/render_compare.py", files + " 0.002", status);
    EXPECT_EQ(status, 0) << picture;
  }
};

// The active viewport's later groups, the writer's comment line and text styles its texts name
// without a record.
TEST_F(OtherProgramsDrawingTest, LibreCadLibrarySheet) {
  openSaveAndCompare("/usr/share/librecad/library/sheets/A4_1_text.dxf", nullptr);
}

// Dimension styles that name the host's arrows without their "_" (ARCHTICK, CLOSEDBLANK).
TEST_F(OtherProgramsDrawingTest, R12DimensionStyles) { openSaveAndCompare("", "write_r12_dimstyles.py"); }

// TEXT and MTEXT in several styles, heights, alignments and rotations.
TEST_F(OtherProgramsDrawingTest, Texts) { openSaveAndCompare("", "write_texts.py"); }
