// pointaid.arx under cadhost, loaded by the core from its module list, driven by cursor samples
// (~x,y), typed keys (!text, &2:code) and buttons (&11:value): the lines and circle drawn (read
// back with ezdxf), points posted into the host's LINE, the USERI4 switch, the modes written to
// the configuration, and bad input. After every command the test module prints how many
// temporary vectors are still on the screen.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/process.h"
#include "testsupport/probe.h"
#include "win/profile.h"
#include "win/testing.h"

namespace {

using testsupport::env;
using testsupport::readText;

struct LineRow {
  const char* name;
  const char* input;   // script lines after TQLINE
  const char* drawn;   // pointaid_dxf.py's report
};

// clang-format off
const LineRow kLines[] = {
    /* 0 */ {"typed point wins over the cursor",
             "!0,0\n~3,3\n~3.0001,3.0001\n!12,5\n!\n",                  "LINE 0,0,0 12,5,0\n"},
    /* 1 */ {"angle step keeps the loop",
             "!0,0\n!<15\n!3,0\n!\n",                                   "LINE 0,0,0 3,0,0\n"},
    /* 2 */ {"distance along the rubber band",
             "!0,0\n~3,4\n!10\n!\n",                                    "LINE 0,0,0 6,8,0\n"},
    /* 3 */ {"transparent zoom, then the loop goes on",
             "!0,0\n!'ZOOM\nE\n!7,0\n!\n",                              "LINE 0,0,0 7,0,0\n"},
    /* 4 */ {"user tracking line from two button presses",
             "!0,0\n~2,0\n&11:1001\n~2,5\n&11:1001\n!2,5\n!\n",       "LINE 0,0,0 2,5,0\n"},
    /* 5 */ {"a chain of segments",
             "!0,0\n!5,0\n!5,5\n!\n",                                   "LINE 0,0,0 5,0,0\nLINE 5,0,0 5,5,0\n"},
    /* 6 */ {"Escape ends without a line",
             "!0,0\n^C\n",                                              ""},
    /* 7 */ {"Enter from a button is handled once",
             "!0,0\n&2:60\n&2:49\n&2:53\n&11:0\n!4,0\n!\n",            "LINE 0,0,0 4,0,0\n"},
    /* 8 */ {"unreadable text is refused and typed anew",
             "!0,0\n!abc\n!4,1\n!\n",                                  "LINE 0,0,0 4,1,0\n"},
    /* 9 */ {"a picked point is the snapped point",
             "!0,0\n~6,1\n6,1\n!\n",                                    "LINE 0,0,0 6,1,0\n"},
    /* 10 */ {"a distance without direction stays typed",
             "!0,0\n~0,0\n!5\n&2:8\n!3,3\n!\n",                         "LINE 0,0,0 3,3,0\n"},
};
// clang-format on

class PointaidHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string bin = env("TORQVANE_INSTALL") + "/bin/";
    for (const char* file : {"torqvane.arx", "torqvane.msg", "torqvane.lin", "torqvane.ini", "torqvane.cfg",
                             "torqvane.mnu", "torqvane.lsp", "torqvane.rx", "Help/torqvane.htm", "pointaid.arx",
                             "pointaid.msg", "pointaid.mnu"})
      ASSERT_TRUE(root.write(std::string("bin/") + file, readText(bin + file))) << file;
    for (const char* library : {"xavcomm.dll", "XavLink.dll"})
      ASSERT_TRUE(root.write(std::string("tools/") + library,
                             readText(env("TORQVANE_INSTALL") + "/tools/" + library)));
    cfg = root.native("bin/torqvane.cfg");
  }

  // cadhost with the core (which loads pointaid) and the vector probe, a new drawing "D" saved
  // as D.dxf; answers the exit status, the transcript in `transcript`.
  int session(const std::string& script) {
    if (!root.write("session.scr", script)) return -1;
    std::vector<std::string> args = {env("TORQVANE_INSTALL") + "/bin/cadhost", "--root", root.path(),
                                     "--load", root.native("bin/torqvane.arx"),
                                     "--load", env("TORQVANE_BUILD") + "/tests-bin/vecprobe.arx",
                                     "--new", "D", "--script", root.native("session.scr"),
                                     "--transcript", root.native("session.txt"), "--save", root.native("D.dxf")};
    const int status = testsupport::runProgram(args);
    transcript = readText(root.native("session.txt"));
    return status;
  }

  std::string drawn() {
    const std::string report = root.native("D.txt");
    const std::string check = "/usr/bin/python3 " + env("TORQVANE_SOURCE") + "/plugins/tracking/tests/pointaid_dxf.py " +
                              root.native("D.dxf") + " > " + report;
    if (std::system(check.c_str()) != 0) return "(ezdxf failed)";
    return readText(report);
  }

  static bool haveEzdxf() { return testsupport::havePython("ezdxf"); }

  std::string key(const char* section, const char* name) {
    char value[256] = {};
    GetPrivateProfileStringA(section, name, "(none)", value, sizeof value, cfg.c_str());
    return value;
  }
  void setKey(const char* section, const char* name, const char* value) {
    WritePrivateProfileStringA(section, name, value, cfg.c_str());
  }

  // Every "[vectors] n" the probe printed.
  std::vector<std::string> vectorCounts() const {
    std::vector<std::string> counts;
    for (size_t at = transcript.find("[vectors] "); at != std::string::npos; at = transcript.find("[vectors] ", at + 1))
      counts.push_back(transcript.substr(at + 10, transcript.find('\n', at) - at - 10));
    return counts;
  }

  win::test::TempRoot root;
  std::string cfg;
  std::string transcript;
};

TEST_F(PointaidHostTest, LinesDrawnMatchTheTable) {
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  for (size_t row = 0; row < std::size(kLines); ++row) {
    SCOPED_TRACE(testing::Message() << "row " << row << ": " << kLines[row].name);
    std::remove(root.native("D.dxf").c_str());
    ASSERT_EQ(session(std::string("TQLINE\n") + kLines[row].input + "VECTORS\n"), 0) << transcript;
    EXPECT_EQ(drawn(), kLines[row].drawn) << transcript;
    EXPECT_EQ(vectorCounts(), std::vector<std::string>{"0"}) << transcript;
  }
}

TEST_F(PointaidHostTest, AngleStepAndZoomKeepTheLoopWithAnEmptyBuffer) {
  ASSERT_EQ(session("TQLINE\n!0,0\n!<15\n!'ZOOM\nE\n!\nVECTORS\n"), 0);
  // The step is taken and the line shows an empty buffer; ZOOM ran with its own prompt.
  const size_t typed = transcript.find("Next point [Int,End,Cen,Mid,Per,Ext,Tab=mode]: <15\r");
  ASSERT_NE(typed, std::string::npos) << transcript;
  // The line printed after Enter has an empty buffer; the apostrophe then starts a new text.
  EXPECT_NE(transcript.find("Tab=mode]: \r", typed), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("Tab=mode]: '\r", typed), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("[All/Center/Dynamic/Extents/Previous/Scale/Window] <real time>: E"), std::string::npos);
  EXPECT_EQ(key("PointaidMode_0", "Angle"), "0.2617993877991494");
}

TEST_F(PointaidHostTest, CircleLiesInTheUcsAndTakesTheWcsRadius) {
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  // The UCS's x axis along world X and its y axis along world Z: its Z axis is world -Y.
  ASSERT_EQ(session("UCS\n3\n0,0,0\n1,0,0\n0,0,1\nTQCIRCLE\n!1,2\n~2,2\n!4,6\nVECTORS\n"), 0) << transcript;
  EXPECT_EQ(drawn(), "CIRCLE 1,0,2 5 0,-1,0\n") << transcript;
  EXPECT_EQ(vectorCounts(), std::vector<std::string>{"0"}) << transcript;
}

// A point on the centre gives no circle: refused in the host's words and asked again; the next
// point makes the circle. A typed distance 0 along the rubber band is refused the same way.
TEST_F(PointaidHostTest, CircleOfRadiusZeroIsRefusedAndAskedAgain) {
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  ASSERT_EQ(session("TQCIRCLE\n!1,2\n!1,2\n~4,2\n!0\n!4,6\nVECTORS\n"), 0) << transcript;
  const std::string refused = "Value must be positive and nonzero.";
  const size_t first = transcript.find(refused);
  ASSERT_NE(first, std::string::npos) << transcript;
  EXPECT_NE(transcript.find(refused, first + 1), std::string::npos) << transcript;
  EXPECT_EQ(drawn(), "CIRCLE 1,2,0 5 0,0,1\n") << transcript;
  EXPECT_EQ(vectorCounts(), std::vector<std::string>{"0"}) << transcript;
}

// The point commands typed at the Command prompt have no command to post into: they say so and
// end, without tracking and without an unknown "_none" command.
TEST_F(PointaidHostTest, PointCommandsWithoutACommandUnderneathSaySo) {
  for (const char* command : {"TQPOINTAIDP", "TQPOINTAIDL", "'TQPOINTAIDP"}) {
    SCOPED_TRACE(command);
    ASSERT_EQ(session(std::string(command) + "\nVECTORS\n"), 0) << transcript;
    EXPECT_NE(transcript.find("No command is waiting for a point: start this inside a command that asks for one.\n"
                              "Command: VECTORS"),
              std::string::npos)
        << transcript;
    EXPECT_EQ(transcript.find("Unknown command"), std::string::npos) << transcript;
    EXPECT_EQ(vectorCounts(), std::vector<std::string>{"0"}) << transcript;
  }
}

TEST_F(PointaidHostTest, PointsPostedIntoTheHostLine) {
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  struct Row {
    const char* script;
    const char* posted;
    const char* drawn;
  };
  // clang-format off
  const Row rows[] = {
      /* 0 */ {"LINE\n0,0\n'TQPOINTAIDP\n!12,5\n\n",
               "(list 12.00000000000000000000 5.00000000000000000000 0.00000000000000000000)", "LINE 0,0,0 12,5,0\n"},
      /* 1 */ {"(command \"_LINE\" \"0,0\" \"'TQPOINTAIDP\")\n!12,5\n\n",
               "12.00000000000000000000,5.00000000000000000000,0.00000000000000000000", "LINE 0,0,0 12,5,0\n"},
      /* 2 */ {"LINE\n0,0\n'TQPOINTAIDP\n^C\n^C\n",  "", ""},
      /* 3 */ {"LINE\n3,4\n'TQPOINTAIDL\n~3,10\n!5\n\n",
               "(list 3.00000000000000000000 9.00000000000000000000 0.00000000000000000000)", "LINE 3,4,0 3,9,0\n"},
  };
  // clang-format on
  for (size_t row = 0; row < std::size(rows); ++row) {
    SCOPED_TRACE(testing::Message() << "row " << row);
    std::remove(root.native("D.dxf").c_str());
    ASSERT_EQ(session(std::string(rows[row].script) + "VECTORS\n"), 0) << transcript;
    if (*rows[row].posted) EXPECT_NE(transcript.find(rows[row].posted), std::string::npos) << transcript;
    else EXPECT_EQ(transcript.find("_none"), std::string::npos) << transcript;
    EXPECT_EQ(drawn(), rows[row].drawn) << transcript;
    EXPECT_EQ(vectorCounts(), std::vector<std::string>{"0"}) << transcript;
  }
}

TEST_F(PointaidHostTest, LocatorSwitchTwiceRestoresUseri4) {
  ASSERT_EQ(session("(setvar \"USERI4\" 5)\nTQLOCPOINTAID\n(getvar \"USERI4\")\nTQLOCPOINTAID\n(getvar \"USERI4\")\n"), 0);
  const size_t on = transcript.find("Locator on tracked points: on");
  const size_t off = transcript.find("Locator on tracked points: off");
  ASSERT_NE(on, std::string::npos) << transcript;
  ASSERT_NE(off, std::string::npos) << transcript;
  EXPECT_LT(on, off);
  EXPECT_NE(transcript.find("(getvar \"USERI4\")\n7\n"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("(getvar \"USERI4\")\n5\n"), std::string::npos) << transcript;
}

TEST_F(PointaidHostTest, TabWrapsToModeZeroAndOnlyTheLastModeIsWritten) {
  setKey("PointaidModes", "CurrentMode", "2");
  // In mode 2: Int off (hotkey I); Tab to mode 0; there End off (hotkey E); Enter ends.
  ASSERT_EQ(session("TQLINE\n&2:73\n&2:9\n&2:69\n!\nVECTORS\n"), 0) << transcript;
  EXPECT_NE(transcript.find("Tracking mode: Everything on"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("Tracking mode: Standard"), std::string::npos) << transcript;
  EXPECT_EQ(key("PointaidModes", "CurrentMode"), "0");
  EXPECT_EQ(key("PointaidModes", "CountModes"), "3");
  EXPECT_EQ(key("PointaidMode_2", "Int"), "1");   // the toggle of the mode left is not kept
  EXPECT_EQ(key("PointaidMode_0", "End"), "0");
  EXPECT_EQ(key("PointaidMode_0", "Int"), "1");
}

TEST_F(PointaidHostTest, HotkeyToggleIsWrittenAtTheEnd) {
  ASSERT_EQ(session("TQLINE\n&2:73\n!\n"), 0) << transcript;
  EXPECT_NE(transcript.find("First point [End,Cen,Mid,Ext,Tab=mode]: "), std::string::npos) << transcript;
  EXPECT_EQ(key("PointaidMode_0", "Int"), "0");
}

TEST_F(PointaidHostTest, EveryKeyRoundTripsExactly) {
  const char* keys[] = {"Int", "End", "Cen", "Qua", "Nea", "Mid", "ActiveAng", "Per", "Par", "Tan",
                        "XEnts", "VEnts", "CogEnts", "Ins", "3d", "Angle"};
  setKey("PointaidModes", "CurrentMode", "1");
  std::vector<std::string> before;
  for (const char* k : keys) before.push_back(key("PointaidMode_1", k));
  ASSERT_EQ(session("TQLINE\n!\n"), 0) << transcript;
  for (size_t i = 0; i < std::size(keys); ++i) EXPECT_EQ(key("PointaidMode_1", keys[i]), before[i]) << keys[i];
  EXPECT_EQ(key("PointaidMode_1", "Angle"), "1.570796326794897");
  EXPECT_EQ(key("PointaidMode_1", "Name"), "Orthogonal");
}

TEST_F(PointaidHostTest, WithoutStoredModesTheTrackerUsesModeZeroOfOne) {
  setKey("PointaidModes", "CurrentMode", nullptr);
  setKey("PointaidModes", "CountModes", nullptr);
  // Tab twice stays on mode 0 and loads it again each time.
  ASSERT_EQ(session("TQLINE\n&2:9\n&2:9\n!\n"), 0) << transcript;
  EXPECT_EQ(key("PointaidModes", "CurrentMode"), "0");
  EXPECT_EQ(key("PointaidModes", "CountModes"), "1");
  size_t loads = 0;
  for (size_t at = transcript.find("Tracking mode: Standard"); at != std::string::npos;
       at = transcript.find("Tracking mode: Standard", at + 1))
    ++loads;
  EXPECT_EQ(loads, 3u) << transcript;
}

TEST_F(PointaidHostTest, StatusShowsTheAngleStepAndBasePointHotkeysNeedABase) {
  setKey("PointaidModes", "CurrentMode", "1");
  setKey("PointaidMode_1", "Angle", "0.7853981633974483");
  // P (the Per hotkey) without a base point is typed; with one it toggles Per.
  ASSERT_EQ(session("TQLINE\n&2:80\n&2:8\n!0,0\n&2:80\n^C\n"), 0) << transcript;
  EXPECT_NE(transcript.find("First point [Int,End,Axes,Tab=mode]: P"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("Next point [Int,End,Ang(45.00),Axes,Tab=mode]: "), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("Next point [Int,End,Per,Ang(45.00),Axes,Tab=mode]: "), std::string::npos) << transcript;
}

TEST_F(PointaidHostTest, TinyOrNegativeAngleStepsKeepTheOldStep) {
  struct Row {
    const char* stored;   // Angle in the mode section before the run
    const char* typed;
  };
  const Row rows[] = {{"0.7853981633974483", "!<0\n"}, {"0.7853981633974483", "!<-5\n"},
                      {"0.7853981633974483", "!<0.01\n"}, {"0", ""}};
  const std::string refused = "Angle step refused: it must be at least 0.1 degrees; the step stays as it was.";
  for (size_t row = 0; row < std::size(rows); ++row) {
    SCOPED_TRACE(testing::Message() << "row " << row);
    setKey("PointaidMode_0", "Angle", rows[row].stored);
    ASSERT_EQ(session(std::string("TQLINE\n") + rows[row].typed + "!\n"), 0) << transcript;
    EXPECT_EQ(key("PointaidMode_0", "Angle"), "0.7853981633974483");
    // A typed step says why it is refused.
    EXPECT_EQ(transcript.find(refused) != std::string::npos, *rows[row].typed != '\0') << transcript;
  }
  // A step at the limit is taken without a word.
  ASSERT_EQ(session("TQLINE\n!<0.1\n!\n"), 0) << transcript;
  EXPECT_EQ(transcript.find(refused), std::string::npos) << transcript;
  EXPECT_EQ(key("PointaidMode_0", "Angle").substr(0, 8), "0.001745");
}

TEST_F(PointaidHostTest, FiveThousandTypedCharactersAreShownWhole) {
  const std::string typed(5000, 'x');
  ASSERT_EQ(session("TQLINE\n!" + typed + "\n^C\nVECTORS\n"), 0);
  EXPECT_NE(transcript.find("First point [Int,End,Cen,Mid,Ext,Tab=mode]: " + typed), std::string::npos);
  EXPECT_EQ(vectorCounts(), std::vector<std::string>{"0"});
}

}  // namespace
