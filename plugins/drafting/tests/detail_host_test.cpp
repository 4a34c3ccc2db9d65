// Detail views under cadhost on a shaft drawing with a dimension, a hatch, a keyway polyline
// and a block reference: DETCIRC and DETRECT with each callout style, the maintenance
// commands, one UNDO, a rotated UCS and the refusals. The drawings are read back with ezdxf and
// rendered by LibreCAD.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/cadhost.h"
#include "testsupport/process.h"
#include "testsupport/probe.h"

namespace {

using testsupport::readText;

// A stepped shaft: outline lines, the axis, a hole crossing the detail circle, a fillet arc, a
// keyway polyline with a hatch, a dimension and a block reference of two parts.
const char kShaftScript[] =
    "LINE 0,-15 60,-15 60,-10 100,-10 100,10 60,10 60,15 0,15 C\n"
    "LINE -5,0 105,0 \n"
    "CIRCLE 66,4 3\n"
    "ARC 52,15 57,14 60,12\n"
    "PLINE 62,6 90,6 90,2 62,2 C\n"
    "-BHATCH _p _u 45 1 _n 75,4 \n"
    "DIMLINEAR 60,10 100,10 80,25\n"
    "(entmake '((0 . \"BLOCK\") (2 . \"PIN\") (70 . 0) (10 0.0 0.0 0.0)))\n"
    "(entmake '((0 . \"CIRCLE\") (10 0.0 0.0 0.0) (40 . 2.0)))\n"
    "(entmake '((0 . \"LINE\") (10 -3.0 0.0 0.0) (11 3.0 0.0 0.0)))\n"
    "(entmake '((0 . \"ENDBLK\")))\n"
    "-INSERT PIN 56,6 1 1 0\n";

// The shaft as detail_dxf.py lists it.
const char kShaft[] =
    "errors 0\n"
    "LINE 0 0,-15 60,-15\nLINE 0 60,-15 60,-10\nLINE 0 60,-10 100,-10\nLINE 0 100,-10 100,10\n"
    "LINE 0 100,10 60,10\nLINE 0 60,10 60,15\nLINE 0 60,15 0,15\nLINE 0 0,15 0,-15\nLINE 0 -5,0 105,0\n"
    "CIRCLE 0 66,4 r3\nARC 0 52.357,3.786 r11.22 47.064-91.824\nLWPOLYLINE 0 62,6 90,6 90,2 62,2 closed\n"
    "HATCH 0 \nDIMENSION 0 \nINSERT 0 PIN 56,6 x1 r0\n";

// DETCIRC about the step corner, radius 8, scale 2:1, name "A"; the name text dragged up left,
// the detail to 150,10 and its label below it.
const char kDetailCircle[] =
    "TQDETCIRC\n60,10\n68,10\n%set 1001 2:1\n%key Enter\nA\n45,30\n150,10\n150,-15\n";

class DetailHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string missing;
    ASSERT_TRUE(host.layOut({"draftkit.arx", "draftkit.msg", "draftkit.mnu", "BLK/zlcirtop.dwg"}, missing)) << missing;
    std::string transcript;
    ASSERT_EQ(host.session({"torqvane.arx"}, kShaftScript, transcript, host.root.native("shaft.dxf")), 0) << transcript;
  }

  // Runs the script on the shaft (or another drawing of the root), saves D.dxf and answers
  // detail_dxf.py's report on it.
  std::string run(const std::string& script, const char* from = "shaft.dxf") {
    drawing = host.root.native("D.dxf");
    std::vector<std::string> loaded = {"torqvane.arx"};
    loaded.insert(loaded.end(), modules.begin(), modules.end());
    status = host.session(loaded, script, transcript, drawing, host.root.native(from));
    if (!testsupport::CadhostRoot::haveEzdxf()) return "";
    return host.report("plugins/drafting/tests/detail_dxf.py", drawing);
  }

  void setting(const std::string& from, const std::string& to) { ASSERT_TRUE(host.changeSetting(from, to)) << from; }

  void render() {
    if (!testsupport::haveProgram("librecad")) return;
    const std::string pdf =
        "cd " + host.root.path() + " && QT_QPA_PLATFORM=offscreen librecad dxf2pdf D.dxf > librecad.txt 2>&1";
    EXPECT_EQ(std::system(pdf.c_str()), 0) << readText(host.root.native("librecad.txt"));
    EXPECT_EQ(readText(host.root.native("D.pdf")).substr(0, 5), "%PDF-");
  }

  bool contains(const std::string& text) const { return transcript.find(text) != std::string::npos; }
  // The names in the root's temporary folder, sorted.
  std::vector<std::string> tempFiles() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(host.root.native("tmp"), error))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  testsupport::CadhostRoot host;
  std::string drawing, transcript;
  int status = -1;
  std::vector<std::string> modules;   // loaded after the core
};

TEST_F(DetailHostTest, RoundDetailOfTheShaft) {
  const std::string report = run(std::string(kDetailCircle) + "(list (getvar \"CLAYER\") (getvar \"PELLIPSE\"))\n");
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_TRUE(contains("\nDimension length factor 0.50\n")) << transcript;
  EXPECT_TRUE(contains("(list (getvar \"CLAYER\") (getvar \"PELLIPSE\"))\n(\"0\" 0)")) << transcript;
  // The cut's temporary drawing went with the command.
  EXPECT_EQ(tempFiles(), std::vector<std::string>{}) << transcript;
  if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_EQ(report, std::string(kShaft) +
            "TEXT TEXT \"A\" 43.5,30 h5 r0\nINSERT 0 ZLQDET0 150,10 x2 r0\n"
            "TEXT TEXT \"A(2:1)\" 141,-15 h5 r0\nINSERT DIMENSION zlcirtop 60,10 x8 r0\n"
            "RECORD ZLQDET0 INSERT:zlcirtop TEXT TEXT - -\nBLOCK ZLQDET0 base 60,10\n  LINE 0 60,10 60,15\n"
            "  CIRCLE 0 56,6 r2\n  LINE 0 68,10 60,10\n  LINE 0 60,15 53.755,15\n"
            "  ARC 0 66,4 r3 64.506-205.494\n  ARC 0 52.357,3.786 r11.22 47.064-83.146\n"
            "  LINE 0 62,6 66.928,6\n  LINE 0 62,2.254 62,6\n  LINE 0 53.072,6 59,6\n"
            "  POLYLINE BREAK 8 vertices closed\nGROUP INSERT:zlcirtop TEXT\nGROUP INSERT:ZLQDET0 TEXT\n"
            "DIMLFAC 0.5 USERR2 0.5\n");
  render();
}

TEST_F(DetailHostTest, LeaderAndUnderlineAndARectangularDetail) {
  setting("detailLeader=0", "detailLeader=1");
  const std::string leader = run(kDetailCircle);
  ASSERT_EQ(status, 0) << transcript;
  setting("detailLeader=1", "detailLeader=2");
  const std::string underline = run("TQDETRECT\n90,-12\n110,12\n%set 1001 1:2\n%key Enter\nC\n120,30\n150,-40\n150,-70\n");
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_TRUE(contains("\nDimension length factor 2.00\n")) << transcript;
  if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_EQ(leader, std::string(kShaft) +
            "TEXT TEXT \"A\" 41,30 h5 r0\nLINE DIMENSION 55.2,16.4 45,30\nINSERT 0 ZLQDET0 150,10 x2 r0\n"
            "TEXT TEXT \"A(2:1)\" 141,-15 h5 r0\nINSERT DIMENSION zlcirtop 60,10 x8 r0\n"
            "RECORD ZLQDET0 INSERT:zlcirtop TEXT TEXT - LINE\nBLOCK ZLQDET0 base 60,10\n"
            "  LINE 0 60,10 60,15\n  CIRCLE 0 56,6 r2\n  LINE 0 68,10 60,10\n  LINE 0 60,15 53.755,15\n"
            "  ARC 0 66,4 r3 64.506-205.494\n  ARC 0 52.357,3.786 r11.22 47.064-83.146\n"
            "  LINE 0 62,6 66.928,6\n  LINE 0 62,2.254 62,6\n  LINE 0 53.072,6 59,6\n"
            "  POLYLINE BREAK 8 vertices closed\nGROUP INSERT:zlcirtop LINE TEXT\n"
            "GROUP INSERT:ZLQDET0 TEXT\nDIMLFAC 0.5 USERR2 0.5\n");
  EXPECT_EQ(underline, std::string(kShaft) +
            "POLYLINE DIMENSION 4 vertices closed\nTEXT TEXT \"C\" 121,31 h5 r0\n"
            "LINE DIMENSION 108,12 120,30\nLINE TEXT 120,30 125,30\nINSERT 0 ZLQDET0 150,-40 x0.5 r0\n"
            "TEXT TEXT \"C(1:2)\" 141,-70 h5 r0\nRECORD ZLQDET0 POLYLINE TEXT TEXT LINE LINE\n"
            "BLOCK ZLQDET0 base 100,0\n  LINE 0 100,-10 100,10\n  LINE 0 90,6 90,2\n"
            "  LINE 0 90,-10 100,-10\n  LINE 0 100,10 90,10\n  LINE 0 90,0 105,0\n"
            "  POLYLINE BREAK 4 vertices closed\nGROUP LINE LINE POLYLINE TEXT\nGROUP INSERT:ZLQDET0 TEXT\n"
            "DIMLFAC 2 USERR2 2\n");
  render();
}

TEST_F(DetailHostTest, ScaleRenameUpdateAndDimensionFactors) {
  const std::string report = run(std::string(kDetailCircle) +
                                 // 1:5 on the reference alone: the label from the record.
                                 "TQDETSCALE\n150,15\n\n%set 1001 1:5\n%key Enter\n"
                                 "TQDETRENAME\n150,10.5\n\nB\n"
                                 "TQDETSETDIM\n150,10.5\n\n"
                                 "(list (getvar \"DIMLFAC\") (getvar \"USERR2\"))\n"
                                 "TQDETSETDIMFAC\n"
                                 "(list (getvar \"DIMLFAC\") (getvar \"USERR2\"))\n"
                                 // The line through the centre moves up by 1; the detail follows.
                                 "MOVE\n64,10\n\n0,0\n0,1\n"
                                 "TQDETUPDATE\n150,10.5\n\n");
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_TRUE(contains("\nDimension length factor of the detail 5.00\nCommand: (list (getvar \"DIMLFAC\") (getvar "
                       "\"USERR2\"))\n(5.0 5.0)"))
      << transcript;
  EXPECT_TRUE(contains("\nDrawing scale 1.00\nCommand: (list (getvar \"DIMLFAC\") (getvar \"USERR2\"))\n(1.0 1.0)"))
      << transcript;
  EXPECT_TRUE(contains("Block \"ZLQDET0\" redefined.")) << transcript;
  if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_EQ(report,
            "errors 0\nLINE 0 0,-15 60,-15\nLINE 0 60,-15 60,-10\nLINE 0 60,-10 100,-10\n"
            "LINE 0 100,-10 100,10\nLINE 0 100,11 60,11\nLINE 0 60,10 60,15\nLINE 0 60,15 0,15\n"
            "LINE 0 0,15 0,-15\nLINE 0 -5,0 105,0\nCIRCLE 0 66,4 r3\n"
            "ARC 0 52.357,3.786 r11.22 47.064-91.824\nLWPOLYLINE 0 62,6 90,6 90,2 62,2 closed\nHATCH 0 \n"
            "DIMENSION 0 \nINSERT 0 PIN 56,6 x1 r0\nTEXT TEXT \"B\" 43.5,30 h5 r0\n"
            "INSERT 0 ZLQDET0 150,10 x0.2 r0\nTEXT TEXT \"B(1:5)\" 141,-15 h5 r0\n"
            "INSERT DIMENSION zlcirtop 60,10 x8 r0\nRECORD ZLQDET0 INSERT:zlcirtop TEXT TEXT - -\n"
            "BLOCK ZLQDET0 base 60,10\n  LINE 0 60,10 60,15\n  CIRCLE 0 56,6 r2\n  LINE 0 67.937,11 60,11\n"
            "  LINE 0 60,15 53.755,15\n  ARC 0 66,4 r3 64.506-205.494\n"
            "  ARC 0 52.357,3.786 r11.22 47.064-83.146\n  LINE 0 62,6 66.928,6\n  LINE 0 62,2.254 62,6\n"
            "  LINE 0 53.072,6 59,6\n  POLYLINE BREAK 8 vertices closed\nGROUP INSERT:zlcirtop TEXT\n"
            "GROUP INSERT:ZLQDET0 TEXT\nDIMLFAC 1 USERR2 1\n");
}

// Layer 0 locked and another layer current: the round and the rectangular detail cut what lies
// on it as they cut it unlocked, and the lock stays. DETUPDATE does not redefine a detail whose
// pieces lie on it: the refusal names the layer and the detail stays as it was.
TEST_F(DetailHostTest, ALockedLayerIsCutAsTheRestAndStaysLocked) {
  const std::string free = "-LAYER M FREE \n", lock = "-LAYER LO 0 \n";
  const std::string probe = "(cdr (assoc 70 (tblsearch \"LAYER\" \"0\")))\n";
  for (const std::string detail :
       {std::string(kDetailCircle), std::string("TQDETRECT\n90,-12\n110,12\n%set 1001 1:2\n%key Enter\nC\n120,30\n"
                                                "150,-40\n150,-70\n")}) {
    SCOPED_TRACE(detail);
    const std::string unlocked = run(free + detail);
    ASSERT_EQ(status, 0) << transcript;
    const std::string locked = run(free + lock + detail + probe);
    ASSERT_EQ(status, 0) << transcript;
    EXPECT_TRUE(contains(probe + "4\n")) << transcript;
    EXPECT_EQ(locked, unlocked);
  }
  // The line through the centre moved up by 1 before the lock.
  const std::string moved = free + kDetailCircle + "MOVE\n64,10\n\n0,0\n0,1\n" + lock;
  const std::string before = run(moved);
  ASSERT_EQ(status, 0) << transcript;
  const std::string after = run(moved + "TQDETUPDATE\n150,10.5\n\n" + probe);
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_TRUE(contains("\nBlock \"ZLQDET0\" holds objects on the locked layer \"0\": it is not redefined.\n"))
      << transcript;
  EXPECT_TRUE(contains(probe + "4\n")) << transcript;
  EXPECT_EQ(after, before);
}

// The toolbar "DETAIL" is shown at the first prompt, where its Circle and Rectangle choose the
// outline and its Scale list ("_s" and the scale) the detail's scale, which the dialog then does
// not ask; the name prompt has no toolbar and takes any text as the name.
TEST_F(DetailHostTest, TheDetailToolbarServesTheOutlinePrompt) {
  // A recording toolbar module prints every call.
  modules = {testsupport::env("TORQVANE_BUILD") + "/tests-bin/tqoptrec.arx"};
  // The rectangle chosen at DETCIRC's prompt, 2:1 after three texts that are no detail scale.
  const std::string rectangle = run("TQDETCIRC\n_s\nabc\n0:1\n1:5000000\n_s\n2:1\n_r\n90,-12\n110,12\n"
                                    "C\n120,30\n150,-40\n150,-70\n");
  ASSERT_EQ(status, 0) << transcript;
  const std::string toolbar = "[optbar 2] show menu: (none) | DETAIL | (none) | (none) | 0\n";
  for (const char* said :
       {"Command: TQDETCIRC\n[optbar 2] show menu: (none) | DETAIL | (none) | (none) | 0\n"
        "Centre of the detail or [Circle/Rectangle/Scale]: _s\n"
        "Scale of the detail (as 2:1 or 1:5, or a factor): abc\n"
        "\"abc\" is no detail scale: give it as 2:1 or 1:5, or as a factor, from 1:1000000 to 1000000:1.\n"
        "Scale of the detail (as 2:1 or 1:5, or a factor): 0:1\n\"0:1\" is no detail scale",
        "Scale of the detail (as 2:1 or 1:5, or a factor): 1:5000000\n\"1:5000000\" is no detail scale",
        "Scale of the detail (as 2:1 or 1:5, or a factor): 2:1\nCentre of the detail or [Circle/Rectangle/Scale]: _r\n"
        "First corner of the detail or [Circle/Rectangle/Scale]: 90,-12\n[optbar 3] hide\nOther corner: 110,12\n",
        "\nName of the detail <>: C\n", "\nDimension length factor 0.50\n"})
    EXPECT_TRUE(contains(said)) << said << "\n" << transcript;
  EXPECT_EQ(transcript.find(toolbar, transcript.find("[optbar 3] hide")), std::string::npos) << transcript;

  // The circle chosen at DETRECT's prompt: the round detail of kDetailCircle.
  modules.clear();
  const std::string circle = run(std::string("TQDETRECT\n_c\n") + (kDetailCircle + std::strlen("TQDETCIRC\n")));
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_TRUE(contains("First corner of the detail or [Circle/Rectangle/Scale]: _c\n"
                       "Centre of the detail or [Circle/Rectangle/Scale]: 60,10\n"))
      << transcript;
  if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_EQ(circle, run(kDetailCircle));
  // 2:1 without the dialog: the reference at 1 / 0.5, the label C(2:1).
  EXPECT_EQ(rectangle, std::string(kShaft) +
            "POLYLINE DIMENSION 4 vertices closed\nTEXT TEXT \"C\" 118.5,30 h5 r0\n"
            "INSERT 0 ZLQDET0 150,-40 x2 r0\nTEXT TEXT \"C(2:1)\" 141,-70 h5 r0\n"
            "RECORD ZLQDET0 POLYLINE TEXT TEXT - -\nBLOCK ZLQDET0 base 100,0\n  LINE 0 100,-10 100,10\n"
            "  LINE 0 90,6 90,2\n  LINE 0 90,-10 100,-10\n  LINE 0 100,10 90,10\n  LINE 0 90,0 105,0\n"
            "  POLYLINE BREAK 4 vertices closed\nGROUP POLYLINE TEXT\nGROUP INSERT:ZLQDET0 TEXT\n"
            "DIMLFAC 0.5 USERR2 0.5\n");
}

TEST_F(DetailHostTest, OneUndoRemovesTheWholeDetail) {
  const std::string report = run(std::string(kDetailCircle) + "U\n");
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_EQ(tempFiles(), std::vector<std::string>{}) << transcript;
  if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_EQ(report, std::string(kShaft) + "DIMLFAC 1 USERR2 1\n");
}

// Under a UCS turned by 30 degrees: the round detail (the points typed are the UCS coordinates
// of the world points above), rescaled and updated, and a rectangular one along the UCS axes.
TEST_F(DetailHostTest, DetailsUnderATurnedUcs) {
  const std::string report =
      run("UCS\n_z\n30\nTQDETCIRC\n56.9615,-21.3397\n64.9615,-21.3397\n%set 1001 2:1\n%key Enter\nA\n"
          "24,5\n135,-66\n135,-90\n"
          // 1:5 on the reference (crossed at its base point), then cut again after the line
          // through the centre moved by 1 along the UCS Y axis.
          "TQDETSCALE\nC\n134,-67\n136,-65\n\n%set 1001 1:5\n%key Enter\n"
          "MOVE\n60.4256,-23.3397\n\n0,0\n0,1\nTQDETUPDATE\nC\n134,-67\n136,-65\n\n"
          // A rectangular detail of the shaft's end, its sides along the UCS axes.
          "TQDETRECT\n76.6,-62\n96.6,-38\n%set 1001 1:2\n%key Enter\nB\n100,-20\n150,-120\n150,-135\n"
          "UCS\n_w\n");
  ASSERT_EQ(status, 0) << transcript;
  if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_EQ(report,
            "errors 0\nLINE 0 0,-15 60,-15\nLINE 0 60,-15 60,-10\nLINE 0 60,-10 100,-10\n"
            "LINE 0 100,-10 100,10\nLINE 0 99.5,10.866 59.5,10.866\nLINE 0 60,10 60,15\nLINE 0 60,15 0,15\n"
            "LINE 0 0,15 0,-15\nLINE 0 -5,0 105,0\nCIRCLE 0 66,4 r3\n"
            "ARC 0 52.357,3.786 r11.22 47.064-91.824\nLWPOLYLINE 0 62,6 90,6 90,2 62,2 closed\nHATCH 0 \n"
            "DIMENSION 0 \nINSERT 0 PIN 56,6 x1 r0\nTEXT TEXT \"A\" 16.986,15.58 h5 r30\n"
            "INSERT 0 ZLQDET0 149.913,10.342 x0.2 r30\nTEXT TEXT \"A(1:5)\" 154.119,-14.942 h5 r30\n"
            "INSERT DIMENSION zlcirtop 60,10 x8 r0\nPOLYLINE DIMENSION 4 vertices closed\n"
            "TEXT TEXT \"B\" 95.304,31.929 h5 r30\nINSERT 0 ZLQDET1 189.904,-28.923 x0.5 r30\n"
            "TEXT TEXT \"B(1:2)\" 189.61,-46.413 h5 r30\nRECORD ZLQDET0 INSERT:zlcirtop TEXT TEXT - -\n"
            "RECORD ZLQDET1 POLYLINE TEXT TEXT - -\nBLOCK ZLQDET0 base 56.962,-21.34\n"
            "  LINE 0 56.962,-21.34 59.462,-17.01\n  CIRCLE 0 51.497,-22.804 r2\n"
            "  LINE 0 64.282,-24.566 56.962,-20.34\n  LINE 0 59.462,-17.01 54.053,-13.887\n"
            "  ARC 0 59.158,-29.536 r3 34.507-175.493\n  ARC 0 47.235,-22.9 r11.22 17.064-53.147\n"
            "  LINE 0 56.694,-25.804 60.961,-28.268\n  LINE 0 54.821,-29.048 56.694,-25.804\n"
            "  LINE 0 48.962,-21.34 54.095,-24.304\n  POLYLINE BREAK 8 vertices closed\n"
            "BLOCK ZLQDET1 base 86.6,-50\n  LINE 0 81.603,-58.66 91.603,-41.34\n"
            "  LINE 0 80.942,-39.804 78.942,-43.268\n  LINE 0 76.6,-55.772 81.603,-58.66\n"
            "  LINE 0 91.603,-40.34 87.55,-38\n  LINE 0 76.6,-44.225 90.933,-52.5\n"
            "  LINE 0 77.818,-38 80.942,-39.804\n  LINE 0 78.942,-43.268 76.6,-41.916\n"
            "  POLYLINE BREAK 4 vertices closed\nGROUP INSERT:zlcirtop TEXT\nGROUP INSERT:ZLQDET0 TEXT\n"
            "GROUP POLYLINE TEXT\nGROUP INSERT:ZLQDET1 TEXT\nDIMLFAC 2 USERR2 2\n");
  render();
}

// Construction lines and a ray through a step: the round and the rectangular detail hold them
// as lines cut at their boundaries, and the drawing keeps them whole.
TEST_F(DetailHostTest, ConstructionLinesAndRaysAreCutAtTheBoundary) {
  std::string made;
  ASSERT_EQ(host.session({"torqvane.arx"},
                         "LINE 0,-15 60,-15 60,15 0,15 C\nXLINE H 62,8 \nXLINE V 62,8 \nRAY 56,6 50,6 \n", made,
                         host.root.native("xlines.dxf")),
            0)
      << made;
  const std::string report =
      run(std::string(kDetailCircle) + "TQDETRECT\n54,4\n66,12\n%set 1001 2:1\n%key Enter\nB\n40,40\n150,60\n150,40\n",
          "xlines.dxf");
  ASSERT_EQ(status, 0) << transcript;
  if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_EQ(report,
            "errors 0\nLINE 0 0,-15 60,-15\nLINE 0 60,-15 60,15\nLINE 0 60,15 0,15\nLINE 0 0,15 0,-15\n"
            "XLINE 0 62,8 dir 1,0\nXLINE 0 62,8 dir 0,1\nRAY 0 56,6 dir -1,0\n"
            "TEXT TEXT \"A\" 43.5,30 h5 r0\nINSERT 0 ZLQDET0 150,10 x2 r0\nTEXT TEXT \"A(2:1)\" 141,-15 h5 r0\n"
            "INSERT DIMENSION zlcirtop 60,10 x8 r0\nPOLYLINE DIMENSION 4 vertices closed\n"
            "TEXT TEXT \"B\" 38.5,40 h5 r0\nINSERT 0 ZLQDET1 150,60 x2 r0\nTEXT TEXT \"B(2:1)\" 141,40 h5 r0\n"
            "RECORD ZLQDET0 INSERT:zlcirtop TEXT TEXT - -\nRECORD ZLQDET1 POLYLINE TEXT TEXT - -\n"
            // Circle of radius 8 about 60,10: the construction lines end on it, the ray at its base.
            "BLOCK ZLQDET0 base 60,10\n  LINE 0 60,2 60,15\n  LINE 0 60,15 53.755,15\n"
            "  LINE 0 52.254,8 67.746,8\n  LINE 0 62,2.254 62,17.746\n  LINE 0 56,6 53.072,6\n"
            "  POLYLINE BREAK 8 vertices closed\n"
            // Rectangle 54,4 to 66,12.
            "BLOCK ZLQDET1 base 60,8\n  LINE 0 60,4 60,12\n  LINE 0 54,8 66,8\n  LINE 0 62,4 62,12\n"
            "  LINE 0 56,6 54,6\n  POLYLINE BREAK 4 vertices closed\n"
            "GROUP INSERT:zlcirtop TEXT\nGROUP INSERT:ZLQDET0 TEXT\nGROUP POLYLINE TEXT\nGROUP INSERT:ZLQDET1 TEXT\n"
            "DIMLFAC 0.5 USERR2 0.5\n");
}

// A spline cannot be cut: one crossing the rectangle (through 80,-20 / 82,0 / 84,20) is left
// out of the detail and said, one wholly inside is kept whole; the line across is cut.
TEST_F(DetailHostTest, ASplineCrossingTheBoundaryIsLeftOutAndSaid) {
  if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  const std::string splines = host.root.native("splines.dxf");
  ASSERT_EQ(testsupport::runProgram({"/usr/bin/python3", "-c",
                                     "import ezdxf,sys\nd=ezdxf.new('R2010'); m=d.modelspace()\n"
                                     "m.add_line((60,0),(110,0))\n"
                                     "m.add_spline(fit_points=[(80,-20),(82,0),(84,20)])\n"
                                     "m.add_spline(fit_points=[(88,-2),(89,0),(90,2)])\n"
                                     "d.saveas(sys.argv[1])\n",
                                     splines}),
            0);
  const std::string report =
      run("TQDETRECT\n70,-12\n95,12\n%set 1001 2:1\n%key Enter\nB\n40,40\n150,60\n150,40\n", "splines.dxf");
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_TRUE(contains("Splines crossing the boundary cannot be cut: 1 left out of the detail.")) << transcript;
  const size_t block = report.find("BLOCK ZLQDET");
  ASSERT_NE(block, std::string::npos) << report;
  const std::string detail = report.substr(block, report.find("GROUP", block) - block);
  EXPECT_NE(detail.find("  LINE 0 70,0 95,0\n"), std::string::npos) << detail;
  size_t kept = 0;
  for (size_t at = detail.find("SPLINE"); at != std::string::npos; at = detail.find("SPLINE", at + 1)) ++kept;
  EXPECT_EQ(kept, 1u) << detail;
  // The drawing keeps both splines.
  EXPECT_NE(report.find("SPLINE 0"), report.rfind("SPLINE 0", block)) << report;
}

// The cut goes to a temporary drawing of the session's own: another session's ZLQDET0.DWG in
// the temporary folder is neither removed nor overwritten, the update cuts into a new one too,
// and nothing of the session's own stays there.
TEST_F(DetailHostTest, TemporaryDrawingsAreTheSessionsOwnAndGo) {
  const std::string other = "another session's cut";
  ASSERT_TRUE(host.root.write("tmp/ZLQDET0.DWG", other));
  const std::string report = run(std::string(kDetailCircle) + "MOVE\n64,10\n\n0,0\n0,1\nTQDETUPDATE\n150,10.5\n\n");
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_TRUE(contains("Block \"ZLQDET0\" redefined.")) << transcript;
  EXPECT_EQ(readText(host.root.native("tmp/ZLQDET0.DWG")), other);
  EXPECT_EQ(tempFiles(), std::vector<std::string>{"ZLQDET0.DWG"}) << transcript;
  if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_NE(report.find("BLOCK ZLQDET0 base 60,10\n  LINE 0 60,10 60,15\n  CIRCLE 0 56,6 r2\n  LINE 0 67.937,11 60,11\n"),
            std::string::npos)
      << report;
}

TEST_F(DetailHostTest, RefusalsChangeNothing) {
  // Nothing inside either boundary, said by each; DETELLIP is not built.
  const std::string empty = run("TQDETCIRC\n200,200\n205,200\nTQDETRECT\n200,200\n220,220\nTQDETELLIP\n");
  ASSERT_EQ(status, 0) << transcript;
  const std::string nothing = "\nThe boundary holds nothing of the drawing: no detail is made.\nCommand: ";
  const size_t circle = transcript.find("Command: TQDETCIRC\n"), rectangle = transcript.find("Command: TQDETRECT\n");
  ASSERT_NE(rectangle, std::string::npos) << transcript;
  EXPECT_LT(transcript.find(nothing, circle), rectangle) << transcript;
  EXPECT_LT(transcript.find(nothing, rectangle), transcript.find("Command: TQDETELLIP\n")) << transcript;
  EXPECT_TRUE(contains("TQDETELLIP\nNot implemented yet!\n")) << transcript;
  EXPECT_FALSE(contains("Name of the detail")) << transcript;
  if (testsupport::CadhostRoot::haveEzdxf()) {
    EXPECT_EQ(empty, std::string(kShaft) + "DIMLFAC 1 USERR2 1\n");
  }

  // Selections of 2, 3 and 7 objects end the maintenance commands without a change.
  const std::string two = "150,15\n150,-13\n\n", three = "150,15\n150,-13\n45,32\n\n",
                    seven = "150,15\n30,-15\n60,-12.5\n80,-10\n100,-5\n30,15\n0,-5\n\n";
  const std::string before = run(kDetailCircle);
  std::string script = kDetailCircle;
  for (const std::string& selection : {two, three, seven})
    for (const char* command : {"TQDETSCALE", "TQDETRENAME", "TQDETUPDATE", "TQDETSETDIM"})
      script += std::string(command) + "\n" + selection;
  // The label alone: no detail reference, said.
  for (const char* command : {"TQDETSCALE", "TQDETRENAME", "TQDETSETDIM"}) script += std::string(command) + "\n150,-13\n\n";
  const std::string after = run(script);
  ASSERT_EQ(status, 0) << transcript;
  const std::string noDetail =
      "\nThe selection holds no detail view: select the detail itself (its block reference), not only its label or "
      "name.\nCommand: ";
  size_t said = 0;
  for (size_t at = transcript.find(noDetail); at != std::string::npos; at = transcript.find(noDetail, at + 1)) ++said;
  EXPECT_EQ(said, 3u) << transcript;
  EXPECT_FALSE(contains("Name of the detail <A>")) << transcript;
  EXPECT_FALSE(contains("of the detail 0")) << transcript;
  EXPECT_FALSE(contains("redefined")) << transcript;
  if (testsupport::CadhostRoot::haveEzdxf()) {
    EXPECT_EQ(after, before);
  }
}

}  // namespace

// The host's selection sees a multiple insert by its first copy; a boundary about another copy
// takes that copy all the same (it was once "holds nothing", or no word at all), and only it.
TEST_F(DetailHostTest, ACopyOfAMultipleInsertOtherThanTheFirstIsTaken) {
  const std::string report =
      run("(entmake '((0 . \"INSERT\") (2 . \"PIN\") (10 300.0 0.0 0.0) (70 . 2) (71 . 2) (44 . 20.0) (45 . 20.0)))\n"
          "TQDETCIRC\n320,20\n325,20\n%set 1001 2:1\n%key Enter\nB\n330,40\n400,10\n400,-15\n");
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_TRUE(contains("\nDimension length factor 0.50\n")) << transcript;
  EXPECT_FALSE(contains("holds nothing")) << transcript;
  if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_NE(report.find("BLOCK ZLQDET0 base 320,20\n  CIRCLE 0 320,20 r2\n  LINE 0 317,20 323,20\n  POLYLINE"), std::string::npos)
      << report;
}
