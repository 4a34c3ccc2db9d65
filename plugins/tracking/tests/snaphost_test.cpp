// pointaid.arx under cadhost on drawings made by ezdxf (fixtures/): a cursor resting near a line
// end snaps onto it, a rest beyond the end snaps onto the extension and a typed distance goes
// along it; the same in a rotated UCS and on a line inside the second reference of a block. The
// locator TQLOC posts the host snap point of the clicked callout. The test module prints what
// stayed on the screen and the record of temporary graphics; ezdxf reads the drawing back.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/cadhost.h"
#include "win/profile.h"

namespace {

using testsupport::env;
using testsupport::readText;

class SnapHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string missing;
    ASSERT_TRUE(host.layOut({"pointaid.arx", "pointaid.msg", "pointaid.mnu"}, missing)) << missing;
    cfg = host.root.native("bin/torqvane.cfg");
  }

  // cadhost with the core (which loads pointaid) and the probe on a fixture drawing, saved as
  // out.dxf; answers the exit status.
  int session(const std::string& drawing, const std::string& script) {
    std::remove(host.root.native("out.dxf").c_str());
    if (!host.root.write("session.scr", script)) return -1;
    const std::string fixture = env("TORQVANE_SOURCE") + "/plugins/tracking/tests/fixtures/" + drawing;
    std::vector<std::string> args = {env("TORQVANE_INSTALL") + "/bin/cadhost", "--root", host.root.path(),
                                     "--load", host.root.native("bin/torqvane.arx"),
                                     "--load", env("TORQVANE_BUILD") + "/tests-bin/vecprobe.arx",
                                     "--open", fixture, "--script", host.root.native("session.scr"),
                                     "--transcript", host.root.native("session.txt"),
                                     "--save", host.root.native("out.dxf")};
    const int status = testsupport::runProgram(args);
    transcript = readText(host.root.native("session.txt"));
    return status;
  }
  std::string drawn() { return host.report("plugins/tracking/tests/pointaid_dxf.py", host.root.native("out.dxf")); }

  int count(const std::string& text) const {
    int n = 0;
    for (size_t at = transcript.find(text); at != std::string::npos; at = transcript.find(text, at + 1)) ++n;
    return n;
  }
  std::string key(const char* section, const char* name) {
    char value[256] = {};
    GetPrivateProfileStringA(section, name, "(none)", value, sizeof value, cfg.c_str());
    return value;
  }
  void setKey(const char* section, const char* name, const char* value) {
    WritePrivateProfileStringA(section, name, value, cfg.c_str());
  }

  testsupport::CadhostRoot host;
  std::string cfg;
  std::string transcript;
};

struct TrackRow {
  const char* name;
  const char* drawing;
  const char* prefix;                        // script before TQLINE (the view, the UCS)
  std::function<std::string(double, double)> at;   // a world point as typed in the UCS
  double y;                                  // the line's y in the world
  const char* warmUp;                        // rests before the line end, as world points
  const char* drawn;
};

std::string plain(double x, double y) { return std::to_string(x) + "," + std::to_string(y); }

TEST_F(SnapHostTest, RestSnapsToTheEndThenAlongTheExtension) {
  if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  // clang-format off
  const TrackRow rows[] = {
      /* 0 */ {"world UCS", "track.dxf", "ZOOM\nC\n10,0\n9\n", plain, 0, "",
               "LINE 0,0,0 10,0,0\nCIRCLE 30,0,0 5 0,0,1\nLINE 10,0,0 15,0,0\n"},
      /* 1 */ {"UCS turned a quarter about Z", "track.dxf", "ZOOM\nC\n10,0\n9\nUCS\n3\n0,0,0\n0,1,0\n-1,0,0\n",
               [](double x, double y) { return plain(y, -x); }, 0, "",
               "LINE 0,0,0 10,0,0\nCIRCLE 30,0,0 5 0,0,1\nLINE 10,0,0 15,0,0\n"},
      /* 2 */ {"the line of the second reference of a block", "track_block.dxf", "ZOOM\nC\n10,20\n60\n", plain, 40, "first",
               "LINE 10,40,0 15,40,0\n"},
  };
  // clang-format on
  for (size_t row = 0; row < std::size(rows); ++row) {
    SCOPED_TRACE(testing::Message() << "row " << row << ": " << rows[row].name);
    const TrackRow& r = rows[row];
    auto rest = [&](double x, double y) { return "~" + r.at(x, y + r.y) + "\n"; };
    std::string script = std::string(r.prefix) + "TQLINE\n";
    // The same line through the first reference is acquired first.
    if (*r.warmUp) script += "~" + r.at(5, 0.01) + "\n~" + r.at(5.001, 0.011) + "\n";
    script += rest(9.98, 0.01) + rest(9.981, 0.011) + r.at(9.981, 0.011 + r.y) + "\n";   // rest twice, click
    script += "&2:78\n";   // N: the nearest snap on
    script += rest(9.99, 0.01) + rest(13, 0.02) + rest(13.001, 0.02) + "!5\n!\nVECTORS\nGRAPHICS\n";
    ASSERT_EQ(session(r.drawing, script), 0) << transcript;
    EXPECT_EQ(drawn(), r.drawn) << transcript;
    EXPECT_NE(transcript.find("\n[vectors] 0"), std::string::npos) << transcript;
    // The endpoint marker (four segments) drawn and drawn again to erase it.
    EXPECT_GE(count("[graphics] grvecs 4\n"), 2) << transcript;
    EXPECT_EQ(key("PointaidMode_0", "Nea"), "1");
    EXPECT_EQ(key("PointaidMode_0", "End"), "1");
    setKey("PointaidMode_0", "Nea", "0");
  }
}

// A line off z = 0 seen in plan view snaps as the view shows it: a rest near its end posts the
// end itself (10,100,5), as the host's _end gives it, not the cursor.
TEST_F(SnapHostTest, ALineAboveThePlaneSnapsAtItsOwnEnd) {
  if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  const std::string script =
      "ZOOM\nC\n10,100\n9\nLINE\n0,100,5\n10,100,5\n\n"
      "TQLINE\n~9.9705,100.01\n~9.971,100.011\n9.971,100.011\n!20,120\n!\n";
  ASSERT_EQ(session("track.dxf", script), 0) << transcript;
  EXPECT_EQ(drawn(), "LINE 0,0,0 10,0,0\nCIRCLE 30,0,0 5 0,0,1\nLINE 0,100,5 10,100,5\nLINE 10,100,5 20,120,0\n")
      << transcript;
}

TEST_F(SnapHostTest, LocatorPostsTheSnapPointOfTheClickedCallout) {
  if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  for (const char* off : {"Int", "Cen", "Mid", "Tan", "Per", "Ins"}) setKey("PointaidMode_Locator", off, "0");
  struct Row {
    const char* name;
    const char* script;
    int posts;
    const char* posted;
    const char* drawn;
  };
  // clang-format off
  const Row rows[] = {
      /* 0 */ {"a click posts the snap point in the UCS",
               "UCS\n3\n2,0,0\n3,0,0\n2,1,0\nLINE\n18,20\n'TQLOC\n~8.01,0.01\n8.3,0.2\n\n", 1,
               "(list 8.00000000000000000000 0.00000000000000000000 0.00000000000000000000)",
               "LINE 0,0,0 10,0,0\nCIRCLE 30,0,0 5 0,0,1\nLINE 20,20,0 10,0,0\n"},
      /* 1 */ {"Escape posts nothing",
               "LINE\n20,20\n'TQLOC\n~10.01,0.01\n^C\n^C\n", 0, "",
               "LINE 0,0,0 10,0,0\nCIRCLE 30,0,0 5 0,0,1\n"},
      /* 2 */ {"no snap point near the cursor",
               "LINE\n20,20\n'TQLOC\n~50,50\n\n", 0, "",
               "LINE 0,0,0 10,0,0\nCIRCLE 30,0,0 5 0,0,1\n"},
      // The second TQLOC reads no event: the sample after it is the waiting locator's click,
      // and the next point goes to LINE.
      /* 3 */ {"a second locator while one waits does nothing",
               "LINE\n20,20\n'TQLOC\n~10.01,0.01\n'TQLOC\n~10.01,0.01\n10.3,0.2\n\n", 1,
               "(list 10.00000000000000000000 0.00000000000000000000 0.00000000000000000000)",
               "LINE 0,0,0 10,0,0\nCIRCLE 30,0,0 5 0,0,1\nLINE 20,20,0 10,0,0\nLINE 10,0,0 10.3,0.2,0\n"},
  };
  // clang-format on
  for (size_t row = 0; row < std::size(rows); ++row) {
    SCOPED_TRACE(testing::Message() << "row " << row << ": " << rows[row].name);
    ASSERT_EQ(session("track.dxf", std::string(rows[row].script) + "VECTORS\n"), 0) << transcript;
    EXPECT_EQ(count("_none"), rows[row].posts) << transcript;
    if (*rows[row].posted) {
      EXPECT_NE(transcript.find(rows[row].posted), std::string::npos) << transcript;
    }
    EXPECT_EQ(drawn(), rows[row].drawn) << transcript;
    EXPECT_NE(transcript.find("\n[vectors] 0"), std::string::npos) << transcript;
  }
}

}  // namespace
