// Rectangles, hidden-area masks, fillets and chamfers under cadhost: RECTANG through its dialog
// for each kind (picks, preview clicks, a rotated placement, a cancelled drag, Cancel and a
// refused size) with the settings kept in the registry; the mask commands with the mask layer
// and FILLMODE after each; the fillet and chamfer commands with their aids and refusals. The
// drawings are read back with ezdxf and rendered by LibreCAD.
#include <algorithm>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "testsupport/cadhost.h"
#include "testsupport/probe.h"

namespace {

using testsupport::readText;

class ShapesHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string missing;
    ASSERT_TRUE(host.layOut({"draftkit.arx", "draftkit.msg", "draftkit.mnu", "BLK/hidebox.dwg", "BLK/hidearc.dwg",
                             "BLK/hidearc2.dwg", "BLK/hidecirc.dwg"},
                            missing))
        << missing;
  }

  // Runs the script, saves D.dxf and answers shapes_dxf.py's report on it.
  std::string run(const std::string& script) {
    drawing = host.root.native("D.dxf");
    status = host.session({"torqvane.arx"}, script, transcript, drawing);
    if (!testsupport::CadhostRoot::haveEzdxf()) return "";
    return host.report("plugins/drafting/tests/shapes_dxf.py", drawing);
  }

  void render() {
    if (!testsupport::haveProgram("librecad")) return;
    const std::string pdf = "cd " + host.root.path() + " && QT_QPA_PLATFORM=offscreen librecad dxf2pdf D.dxf > librecad.txt 2>&1";
    EXPECT_EQ(std::system(pdf.c_str()), 0) << readText(host.root.native("librecad.txt"));
    EXPECT_EQ(readText(host.root.native("D.pdf")).substr(0, 5), "%PDF-");
  }

  // The user's registry hive with plain line ends.
  std::string userHive() {
    std::string hive = readText(host.root.native("registry/HKCU.reg"));
    hive.erase(std::remove(hive.begin(), hive.end(), '\r'), hive.end());
    return hive;
  }
  bool contains(const std::string& text) const { return transcript.find(text) != std::string::npos; }

  testsupport::CadhostRoot host;
  std::string drawing, transcript;
  int status = -1;
};

// The preview is 168 x 117 pixels: squares at the inset corners (6,6), the centre (84,58); the
// right arm runs from the centre square to the right middle square.
TEST_F(ShapesHostTest, RectangleOfEachKindThroughTheDialog) {
  const std::string script =
      // Plain 40 x 20 with axes, by the middle of the left side (the defaults) at 5,5.
      "TQRECTANG\n%set 1001 40\n%set 1003 20\n%click 1\n5,5\n0\n"
      // Filleted with the radius half the height (an obround), by the centre, no axes, turned.
      "TQRECTANG\n%click 1014\n%select 1005 Height/2.0\n%mouse 1000 down 84 58\n%mouse 1000 down 120 58\n"
      "%click 1\n100,0\n90\n"
      // Chamfered: A typed, B picked in the drawing (the angle follows it: atan(2 / 4) = 26.565
      // degrees), by the top left corner, Enter at the turn.
      "TQRECTANG\n%click 1015\n%set 1006 4\n%select 1009 <pick>\n2\n%mouse 1000 down 6 6\n%click 1\n0,50\n\n"
      // A radius beyond half the height is named and the dialog stays; then Cancel.
      "TQRECTANG\n%click 1014\n%set 1001 50\n%select 1005 Width/2.0\n%click 1\n%click 2\n"
      // A cancelled drag draws nothing, and the choices made in the dialog stay remembered.
      "TQRECTANG\n%click 1013\n%set 1001 50\n%click 1\n^C\n"
      // Cancel keeps nothing.
      "TQRECTANG\n%set 1001 60\n%click 2\n"
      "(getvar \"CLAYER\")\n";
  const std::string shapes = run(script);
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_TRUE(contains("text=\"\\\"Radius\\\" is not a valid value.\"")) << transcript;
  EXPECT_TRUE(contains("Command: (getvar \"CLAYER\")\n\"0\"")) << transcript;
  const std::string hive = userHive();
  EXPECT_NE(hive.find("[HKEY_CURRENT_USER\\Software\\Dulmo\\Torqvane\\Rectangle]\n"
                      "\"iType\"=\"0\"\n\"iAlign\"=\"0\"\n\"bAxis\"=\"0\"\n\"dWidth\"=\"50.000000\"\n"
                      "\"dHeight\"=\"20.000000\"\n\"dDistA\"=\"4.000000\"\n\"dDistB\"=\"2.000000\"\n"
                      "\"dAngle\"=\"26.565000\"\n\"dRadius\"=\"10.000000\"\n"),
            std::string::npos)
      << hive;
  if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_EQ(shapes,
            "errors 0\n"
            "POLYLINE CONTOUR 5,-5/0 45,-5/0 45,15/0 5,15/0 closed\n"
            "LINE AXIS 25,5 47,5\nLINE AXIS 25,5 3,5\nLINE AXIS 25,5 25,17\nLINE AXIS 25,5 25,-7\n"
            "LWPOLYLINE CONTOUR 110,-10/0 110,10/1 90,10/0 90,-10/1 closed\n"
            "POLYLINE CONTOUR 4,30/0 36,30/0 40,32/0 40,48/0 36,50/0 4,50/0 0,48/0 0,32/0 closed\n"
            "GROUP 5\nGROUP 1\nGROUP 1\n");
  render();
}

// A value picked in the drawing through "<pick>" takes typed points as the host does: 0,0 and
// 30,0 give the width 30 at once, with no refusal.
TEST_F(ShapesHostTest, APickedValueTakesTypedPoints) {
  run("TQRECTANG\n%select 1001 <pick>\n0,0\n30,0\n%set 1003 20\n%click 1\n200,0\n0\n");
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_FALSE(contains("is not a distance")) << transcript;
  EXPECT_NE(userHive().find("\"dWidth\"=\"30.000000\"\n\"dHeight\"=\"20.000000\"\n"), std::string::npos) << transcript;
}

TEST_F(ShapesHostTest, MasksAndTheirDisplay) {
  const char probe[] = "(list (cdr (assoc 62 (tblsearch \"LAYER\" \"VISIBILITY\"))) (getvar \"FILLMODE\"))\n";
  const std::string script = std::string("TQHIDESOL\n0,0\n10,0\n0,10\n10,10\n\n") +
                             "TQHIDEBOX\n20,0\n30,10\n" +
                             "TQHIDERECT\n40,0\n5\n\n\n" + "TQHIDEARC\n60,0\n3\n\n\n" +
                             "TQHIDEARC2\n70,0\n3\n\n\n" + "TQHIDECIRC\n80,0\n3\n\n\n" +
                             "TQHIDESOLOFF\n" + probe + "TQHIDESOLON\n" + probe + "TQHIDESOLOFF\nTQHIDEFILLOFF\n" + probe;
  const std::string shapes = run(script);
  ASSERT_EQ(status, 0) << transcript;
  // Off (negative colour), on again with filling, on with filling back after the outlines.
  EXPECT_TRUE(contains(std::string("TQHIDESOLOFF\nCommand: ") + probe + "(-8 1)")) << transcript;
  EXPECT_TRUE(contains(std::string("TQHIDESOLON\nRegenerating model.\nCommand: ") + probe + "(8 1)")) << transcript;
  EXPECT_TRUE(contains(std::string("TQHIDEFILLOFF\nRegenerating model.\nCommand: ") + probe + "(8 1)")) << transcript;
  if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_EQ(shapes,
            "errors 0\n"
            "SOLID VISIBILITY 0,0 10,0 0,10 10,10\nSOLID VISIBILITY 20,0 30,0 20,10 30,10\n"
            "INSERT VISIBILITY hidebox 40,0 x5\nINSERT VISIBILITY hidearc 60,0 x3\n"
            "INSERT VISIBILITY hidearc2 70,0 x3\nINSERT VISIBILITY hidecirc 80,0 x3\n");
  render();
}

// Neither the block "hidebox" nor its file: HIDERECT asks nothing and inserts nothing.
TEST_F(ShapesHostTest, MaskBlockWithoutItsFileEndsQuietly) {
  ASSERT_EQ(std::remove(host.root.native("bin/BLK/hidebox.dwg").c_str()), 0);
  const std::string shapes = run("TQHIDERECT\n(getvar \"CLAYER\")\n");
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_FALSE(contains("Enter block name")) << transcript;
  EXPECT_TRUE(contains("Command: (getvar \"CLAYER\")\n\"0\"")) << transcript;
  if (testsupport::CadhostRoot::haveEzdxf()) {
    EXPECT_EQ(shapes, "errors 0\n");
  }
}

TEST_F(ShapesHostTest, FilletsAndChamfersWithTheirAids) {
  const std::string script =
      // FILLETDIM: two lines to the sharp corner at the origin, 5 long, on the dimension layer.
      "LINE 0,0 20,0 \nLINE 0,0 0,20 \nTQFILLETDIM\n5\n10,0\n0,10\n"
      // FILLETSH: the first line whole again over its trimmed piece.
      "LINE 30,0 50,0 \nLINE 30,0 30,20 \nTQFILLETSH\n4\n40,0\n30,10\n"
      // Two segments of one polyline.
      "(command \"_pline\" \"60,0\" \"80,0\" \"80,20\" \"\")\nTQFILLETSH\n3\n70,0\n80,10\n"
      // CHAMFERDIM with "10x30": A 10, B 10 tan 30; then CHAMFERSH with the distances kept.
      "LINE 0,40 30,40 \nLINE 0,40 0,70 \nTQCHAMFERDIM\n10x30\n20,40\n0,60\n"
      "(list (getvar \"CHAMFERA\") (getvar \"CHAMFERB\"))\n"
      "LINE 40,40 70,40 \nLINE 40,40 40,70 \nTQCHAMFERSH\n\n\n60,40\n40,60\n"
      // FILLET and CHAMFER set the variables and hand over to the host commands.
      "TQFILLET\n2.5\n\n(getvar \"FILLETRAD\")\nTQCHAMFER\n3\n4\n\n(list (getvar \"CHAMFERA\") (getvar \"CHAMFERB\"))\n"
      // Refused: capital X (asked again, then Escape), the same line twice, a segment not longer
      // than the radius.
      "TQCHAMFER\n10X30\n^C\nTQFILLETSH\n2\n10,0\n10,0\nTQFILLETSH\n15\n0,15\n15,0\n"
      // The refusals left no undo group open: one UNDO takes back the last line only.
      "LINE 0,100 10,100 \nLINE 0,110 10,110 \nUNDO\n1\n"
      "(getvar \"CLAYER\")\n";
  const std::string shapes = run(script);
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_TRUE(contains("Command: (list (getvar \"CHAMFERA\") (getvar \"CHAMFERB\"))\n(10.0 5.7735)")) << transcript;
  EXPECT_TRUE(contains("Command: (getvar \"FILLETRAD\")\n2.5")) << transcript;
  EXPECT_TRUE(contains("Command: (list (getvar \"CHAMFERA\") (getvar \"CHAMFERB\"))\n(3.0 4.0)")) << transcript;
  EXPECT_TRUE(contains("Distance A, or distance x angle <3.00>: 10X30\nType a distance, or a distance and an angle joined by a "
                       "lower-case x.\nDistance A, or distance x angle <3.00>: *Cancel*\nCommand: TQFILLETSH")) << transcript;
  EXPECT_TRUE(contains("Command: (getvar \"CLAYER\")\n\"0\"")) << transcript;
  if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_EQ(shapes,
            "errors 0\n"
            "LINE 0 5,0 20,0\nLINE 0 0,5 0,20\nARC 0 5,5 r5 180-270\n"
            "LINE DIMENSION 0,5 0,0\nLINE DIMENSION 5,0 0,0\n"
            "LINE 0 34,0 50,0\nLINE 0 30,4 30,20\nARC 0 34,4 r4 180-270\nLINE 0 30,0 50,0\n"
            "LWPOLYLINE 0 60,0/0 77,0/0.414 80,3/0 80,20/0\nLINE 0 60,0 80,0\n"
            "LINE 0 10,40 30,40\nLINE 0 0,45.774 0,70\nLINE 0 10,40 0,45.774\n"
            "LINE DIMENSION 10,40 0,40\nLINE DIMENSION 0,45.774 0,40\n"
            "LINE 0 50,40 70,40\nLINE 0 40,45.774 40,70\nLINE 0 50,40 40,45.774\nLINE 0 40,40 70,40\n"
            "LINE 0 0,100 10,100\n");
  render();
}

}  // namespace
