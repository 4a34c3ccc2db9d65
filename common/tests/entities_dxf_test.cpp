// Entities made through the wrappers survive a DXF save: the drawing opens in a second DXF
// library (python3-ezdxf) and its audit finds no error, and every entity is listed there.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "cad/dxf.h"
#include "common/blockdef.h"
#include "common/polylines.h"
#include "common/wrapperarrays.h"
#include "common/wrappers.h"
#include "support.h"
#include "testsupport/probe.h"

namespace {

// Fills a drawing with entities made through the wrappers, saves it as DXF and has a Python script
// audit the file with ezdxf. Each test then compares single lines of the script's report: the
// error count, the entities of model space and, for blocks, their contents. Every test gets its
// own temporary folder, and without ezdxf the tests are skipped, not failed.
bool haveEzdxf() { return testsupport::havePython("ezdxf"); }

class EntitiesDxfTest : public commontest::DrawingTest {
 protected:
  void SetUp() override {
    commontest::DrawingTest::SetUp();
    if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
    tqRegisterWrapperClasses();
    // mkdtemp overwrites the X's with the name it chose, so the pattern has to be a writable array
    // and not a string literal.
    char pattern[] = "/tmp/tqentities.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
  }
  void TearDown() override {
    // The folder name is empty when the test was skipped or the folder could not be made, and then
    // there is nothing to remove.
    if (!folder.empty()) std::system(("rm -rf '" + folder + "'").c_str());
    commontest::DrawingTest::TearDown();
  }

  // Saves the drawing and answers the audit's report (the script's exit status in `status`).
  std::string saveAndAudit(int& status) {
    const std::string drawing = folder + "/entities.dxf", report = folder + "/audit.txt";
    EXPECT_EQ(cad::writeDxfFile(acdbHostApplicationServices()->workingDatabase(), drawing), Acad::eOk);
    // The script is found from the source root given in the environment, or else from the current
    // directory.
    const char* source = std::getenv("TORQVANE_SOURCE");
    const std::string command = std::string("/usr/bin/python3 ") + (source ? source : ".") +
                                "/core/tests/audit_dxf.py " + drawing + " > " + report;
    status = std::system(command.c_str());
    std::ifstream in(report);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Set only once the folder exists; an empty string tells TearDown that none was made.
  std::string folder;
};

// The line of the report that starts with the word.
std::string reportLine(const std::string& report, const std::string& word) {
  std::istringstream lines(report);
  // The space is part of the match, so a longer word that only begins the same way isn't taken. A
  // report without the line gives an empty string.
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(word + " ", 0) == 0) return line;
  return "";
}

}  // namespace

TEST_F(EntitiesDxfTest, CurvesAndPolylines) {
  // The circle and the arc use the downward normal, so the saved file also covers entities whose
  // plane faces away from Z.
  const CTQPoint3d up(0, 0, 1), down(0, 0, -1);
  EXPECT_EQ(CTQLine().createFromPoints({0, 0, 0}, {10, 0, 0}), 1);
  EXPECT_EQ(CTQCircle().createFromCenter({5, 5, 0}, 2, down), 1);
  EXPECT_EQ(CTQArc().createFromCenter({5, 5, 0}, down, 3, 0, 1.5), 1);
  EXPECT_EQ(CTQEllipse().createFromCenter({0, 5, 0}, up, {4, 0, 0}, 0.5, 0, 6.283185307179586), 1);
  EXPECT_EQ(CTQXline().createFromPoints({0, 0, 0}, {1, 1, 0}), 1);
  EXPECT_EQ(CTQRay().createFromPoints({0, 0, 0}, {1, -1, 0}), 1);
  CTQPointArray points;
  points.Add({0, 0, 0});
  points.Add({4, 0, 0});
  points.Add({4, 3, 0});
  CTQPolyline polyline;
  EXPECT_EQ(polyline.create({0, 0, 0}, points, up), 1);
  CTQEntityArray pieces;
  // An open polyline through three points gives two lines. They are added and the polyline stays,
  // which is why the list below has two LINE entries after POLYLINE.
  EXPECT_EQ(polyline.explode(pieces), 1);
  EXPECT_EQ(CTQPin().create({1, 1, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 2), 1);

  int status = -1;
  const std::string report = saveAndAudit(status);
  EXPECT_EQ(status, 0) << report;
  EXPECT_EQ(reportLine(report, "errors"), "errors 0") << report;
  // The entities are listed in the order they were made. The pin must be listed as well, though
  // with "?" where the others have 0.
  EXPECT_EQ(reportLine(report, "modelspace"),
            "modelspace LINE:0 CIRCLE:0 ARC:0 ELLIPSE:0 XLINE:0 RAY:0 POLYLINE:0 LINE:0 LINE:0 ASSEMBLYPIN:?");
}

TEST_F(EntitiesDxfTest, TextsBlocksAndDimensions) {
  EXPECT_EQ(CTQText().createText({0, 0, 0}, "Shaft", "", 2.5, 0.3), 1);
  CTQMtext note;
  note.setNewList(commontest::parse("0 MTEXT | 10 20,20,0 | 40 2.5 | 1 Note"));
  EXPECT_EQ(note.update(), 1);
  {
    CTQBlockDef definition;
    // While the definition is open, new entities go into the block. The line and the attribute
    // definition are therefore expected under TQ_TAG and not in model space.
    ASSERT_EQ(definition.begin("TQ_TAG", 0, {2, 1, 0}), 1);
    CTQLine().createFromPoints({2, 1, 0}, {6, 1, 0});
    CTQAttributeDef().create({3, 1, 0}, 1.0, "10", "SIZE", "Size", 0, "");
    // The definition has to be closed before the insert, so that the block exists and later
    // entities land in model space again.
    ASSERT_EQ(definition.end(), 1);
  }
  CTQBlock reference;
  EXPECT_EQ(reference.createInsert("TQ_TAG", {30, 0, 0}, 0.5, 2, 2, 1, 1), 1);

  CTQRotatedDimension rotated;
  EXPECT_EQ(rotated.create({0, 0, 0}, {10, 0, 0}, {0, 5, 0}, 0.0, ""), 1);
  // These overrides are set on a dimension that already exists, so the audit also covers extended
  // data written by a later update.
  rotated.setDimgap(0.7);
  rotated.setDimse1(0);
  EXPECT_EQ(rotated.update(), 1);
  EXPECT_EQ(CTQAlignedDimension().create({0, 0, 0}, {10, 10, 0}, {-2, 2, 0}, "<> mm"), 1);
  EXPECT_EQ(CTQDiametricDimension().create({40, 0, 0}, {44, 0, 0}, ""), 1);
  EXPECT_EQ(CTQRadialDimension().create({40, 0, 0}, {40, 2, 0}, ""), 1);
  EXPECT_EQ(CTQ3PointAngularDimension().create({0, 0, 0}, {5, 0, 0}, {0, 5, 0}, {3, 3, 0}, ""), 1);
  EXPECT_EQ(CTQ2LineAngularDimension().create({0, 0, 0}, {5, 0, 0}, {0, 1, 0}, {4, 4, 0}, {3, 2, 0}, ""), 1);
  EXPECT_EQ(CTQOrdinateDimension().create({0, 0, 0}, {4, 5, 0}, {4, 9, 0}, 1, ""), 1);
  CTQPointArray vertices;
  vertices.Add({10, 10, 0});
  vertices.Add({20, 20, 0});
  // The leader points to the MTEXT made above, so the saved file has to carry a reference between
  // two entities.
  EXPECT_EQ(CTQLeader().create(vertices, note.getEntityName()), 1);

  int status = -1;
  const std::string report = saveAndAudit(status);
  EXPECT_EQ(status, 0) << report;
  EXPECT_EQ(reportLine(report, "errors"), "errors 0") << report;
  // Seven dimensions are expected, one for each kind made above, all under the same type name.
  EXPECT_EQ(reportLine(report, "modelspace"),
            "modelspace TEXT:0 MTEXT:0 INSERT:0 DIMENSION:0 DIMENSION:0 DIMENSION:0 DIMENSION:0 DIMENSION:0 "
            "DIMENSION:0 DIMENSION:0 LEADER:0");
  EXPECT_EQ(reportLine(report, "TQ_TAG"), "TQ_TAG LINE ATTDEF");
}
