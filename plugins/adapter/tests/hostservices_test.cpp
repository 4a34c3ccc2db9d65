// svcadapt.arx under cadhost: its start (refused without the core, refused without the core's
// message service and then leaving nothing registered, locked after a good one), and its host
// services as an outside program sees them (tests-bin/adaptclient.arx): found by name with a
// null class, the kernel's and the utilities' answers beside the core's, the message handles,
// spaces, ids, selection sets, transforms, viewports (checked against ezdxf) and refused input.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../src/curvedata.h"
#include "../src/services_impl.h"
#include "cad/polylines.h"
#include "testsupport/process.h"
#include "testsupport/probe.h"
#include "win/testing.h"

namespace {

using testsupport::env;
using testsupport::readText;

class HostServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string install = env("TORQVANE_INSTALL"), build = env("TORQVANE_BUILD");
    for (const char* file : {"torqvane.arx", "torqvane.msg", "torqvane.lin", "torqvane.ini", "torqvane.cfg",
                             "torqvane.mnu", "torqvane.lsp", "torqvane.rx", "Help/torqvane.htm", "svcadapt.arx",
                             "svcadapt.msg"})
      ASSERT_TRUE(root.write(std::string("bin/") + file, readText(install + "/bin/" + file))) << file;
    for (const char* library : {"xavcomm.dll", "XavLink.dll"})
      ASSERT_TRUE(root.write(std::string("tools/") + library, readText(install + "/tools/" + library)));
    ASSERT_TRUE(root.write("bin/adaptclient.arx", readText(build + "/tests-bin/adaptclient.arx")));
    ASSERT_TRUE(root.write("drive_c/Messages/a.msg", "# test\nA messages\n1: \"first\"\n2: \"second\"\n"));
    ASSERT_TRUE(root.write("drive_c/Messages/b.msg", "# test\nB messages\n1: \"b first\"\n"));
    ASSERT_TRUE(root.write("drive_c/Messages/empty.msg", "# no message\nheader only\n"));
    ASSERT_TRUE(root.write("drive_c/adapt/keep.txt", "the folder of the written INI files\n"));
  }

  // cadhost with the modules (bin/), extra arguments and the script; the transcript.
  std::string session(const std::vector<std::string>& modules, const std::vector<std::string>& extra,
                      const std::string& script, int expectedStatus = 0) {
    EXPECT_TRUE(root.write("session.scr", script));
    std::vector<std::string> args = {env("TORQVANE_INSTALL") + "/bin/cadhost", "--root", root.path()};
    for (const std::string& module : modules) {
      args.push_back("--load");
      args.push_back(root.native("bin/" + module));
    }
    args.insert(args.end(), extra.begin(), extra.end());
    for (const std::string& a : {std::string("--script"), root.native("session.scr"), std::string("--transcript"),
                                 root.native("session.txt")})
      args.push_back(a);
    EXPECT_EQ(testsupport::runProgram(args, "/dev/null", root.native("session.out")), expectedStatus)
        << readText(root.native("session.txt"));
    return readText(root.native("session.txt"));
  }

  // The client after the core (which loads svcadapt from its module list).
  std::string clientSession(const std::string& script, const std::vector<std::string>& extra = {"--new", "D1"}) {
    return session({"adaptclient.arx", "torqvane.arx"}, extra, script);
  }

  static std::vector<std::string> lines(const std::string& text, const std::string& prefix) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
  }

  static bool has(const std::string& text, const std::string& line) {
    return text.find("\n" + line + "\n") != std::string::npos;
  }

  win::test::TempRoot root;
};

// Every row "... host [X] core [Y]" of the service: X equals Y; answers how many rows.
size_t expectHostAnswersAsCore(const std::vector<std::string>& rows) {
  for (const std::string& row : rows) {
    SCOPED_TRACE(row);
    const size_t host = row.find(" host ["), core = row.rfind("] core [");
    EXPECT_NE(host, std::string::npos);
    EXPECT_NE(core, std::string::npos);
    if (host == std::string::npos || core == std::string::npos) continue;
    const std::string h = row.substr(host + 7, core - host - 7);
    const std::string c = row.substr(core + 8, row.size() - core - 9);
    EXPECT_EQ(h, c);
  }
  return rows.size();
}

}  // namespace

TEST_F(HostServicesTest, AloneTheModuleFindsNoRegistry) {
  const std::string said = session({"svcadapt.arx"}, {"--new", "D1"}, "ACLOOKUP\n", 1);
  EXPECT_NE(said.find("\nService error !"), std::string::npos) << said;
}

// The core stand-in has the registry and a kernel but no message service: the start stops at
// the kernel check, and what it had registered (the presence service) is gone again; no host
// service was registered.
TEST_F(HostServicesTest, WithoutTheMessageServiceTheStartLeavesNothing) {
  ASSERT_TRUE(root.write("bin/torqvane.arx", readText(env("TORQVANE_BUILD") + "/tests-bin/corestub/torqvane.arx")));
  const std::string said = session({"torqvane.arx", "svcadapt.arx"}, {"--new", "D1"}, "CSCHECK\n", 1);
  EXPECT_NE(said.find("\nKernel not loaded !"), std::string::npos) << said;
  EXPECT_NE(said.find("[corestub] registry: SvcadaptSrv 0 TQKernelSrv 1 XavString 0"), std::string::npos) << said;
  for (const char* name : {"TQMessageSrv", "TQKernelService", "TQUIService", "TQUtilsService", "TQDrawService",
                           "TQLayersService", "TQUTService"})
    EXPECT_NE(said.find(std::string("[corestub] host service ") + name + ": registered 0 found 0"), std::string::npos)
        << name << "\n" << said;
}

// Before svcadapt starts an outside program finds nothing; afterwards every service, with a
// null class; an unload request is refused.
TEST_F(HostServicesTest, ServicesAreFoundByNameAfterTheStartAndTheModuleStays) {
  const std::string said = clientSession("ACLOOKUP\n(arxunload \"svcadapt.arx\")\nACLOOKUP\n");
  const std::vector<std::string> found = lines(said, "TQ");
  const std::vector<std::string> names = {"TQMessageSrv", "TQKernelService", "TQUIService", "TQUtilsService",
                                          "TQDrawService", "TQLayersService", "TQUTService"};
  ASSERT_EQ(found.size(), 3 * names.size()) << said;
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(found[i], names[i] + ": registered 0 found 0 class null accepted 0");
    EXPECT_EQ(found[names.size() + i], names[i] + ": registered 1 found 1 class null accepted 1");
    EXPECT_EQ(found[2 * names.size() + i], names[i] + ": registered 1 found 1 class null accepted 1");
  }
  EXPECT_NE(said.find("Application \"svcadapt.arx\" cannot be unloaded."), std::string::npos) << said;
}

TEST_F(HostServicesTest, KernelSlotsAnswerWhatTheCoreAnswers) {
  const std::string said = clientSession("ACKERNEL\nACPOINT\n");
  EXPECT_EQ(expectHostAnswersAsCore(lines(said, "kernel ")), 40u) << said;
  // A few answers that show the arguments went through: the configuration's values.
  for (const char* row : {"kernel 7 getStandardName: host [ISO] core [ISO]",
                          "kernel 20 getProfileString: host [1 ISO,DIN,ANSI] core [1 ISO,DIN,ANSI]",
                          "kernel 21 getProfileInt: host [1 2] core [1 2]",
                          "kernel 43 findFile missing: host [0 ] core [0 ]",
                          "kernel 12 reserved12: host [0] core [0]", "kernel 19 reserved19: host [0] core [0]",
                          "kernel 42 getEmptyString: host [\"\"] core [\"\"]",
                          "kernel 45 getEmptyString: host [\"\"] core [\"\"]"})
    EXPECT_TRUE(has(said, row)) << row << "\n" << said;
  // The point read back as written; a missing key leaves the caller's point as it was.
  EXPECT_TRUE(has(said, "point 25 at: host [1 1.500000,-2.000000,30.000000] core [1 1.500000,-2.000000,30.000000]"))
      << said;
  EXPECT_TRUE(has(said, "point 25 missing: host [0 7.000000,8.000000,9.000000] core [0 7.000000,8.000000,9.000000]"))
      << said;
  // What slots 29-33 wrote is what the core writes.
  EXPECT_EQ(readText(root.native("drive_c/adapt/host.ini")), readText(root.native("drive_c/adapt/core.ini")));
}

// The core unloaded and loaded again: svcadapt, which stays, takes the new core up and its
// services answer what the core answers again (not the answers of a missing core).
TEST_F(HostServicesTest, AfterTheCoreIsLoadedAgainTheSlotsAnswerWhatTheCoreAnswers) {
  const std::string said = clientSession("(arxunload \"torqvane.arx\")\n(arxload \"torqvane.arx\")\nACKERNEL\n");
  EXPECT_NE(said.find("svcadapt.arx: torqvane.arx, the core plug-in, was unloaded"), std::string::npos) << said;
  EXPECT_EQ(expectHostAnswersAsCore(lines(said, "kernel ")), 40u) << said;
  EXPECT_TRUE(has(said, "kernel 7 getStandardName: host [ISO] core [ISO]")) << said;
}

TEST_F(HostServicesTest, MessageHandlesFollowTheirRules) {
  const std::string said = clientSession("ACMSG\n");
  const std::vector<std::string> expected = {
      "msg load a: 0",                     // 1 a new entry
      "msg load a again: 0",               // 2 the same path: the same handle
      "msg load A case: 1",                // 3 other letter case: another entry
      "msg load missing: -1",              // 4 no file
      "msg load empty: -1",                // 5 no message in it
      "msg get 0 1: 1 [first]",            // 6
      "msg get 0 2: 1 [second]",           // 7
      "msg misses: [Msg no. 71 not found] [Msg no. 71 not found] same buffer 1",  // 8
      "msg unload 0: 1",                   // 9
      "msg unload 0 again: 1",             // 10 an empty entry
      "msg get 0 1: 0 [(unchanged)]",      // 11
      "msg load b: 2",                     // 12 the next index, not 0
      "msg load a after unload: 3",        // 13 a new index again
      "msg get 1 1: 1 [first]",            // 14
      "msg get 3 1: 1 [first]",            // 15
      "msg unload -1: 0",       "msg get -1 1: 0 [(unchanged)]",   // 16
      "msg unload 4: 0",        "msg get 4 1: 0 [(unchanged)]",    // 17
      "msg unload 100: 0",      "msg get 100 1: 0 [(unchanged)]",  // 18
  };
  EXPECT_EQ(lines(said, "msg "), expected) << said;
}

TEST_F(HostServicesTest, UtilitySlotsAnswerWhatTheCoreAnswers) {
  const std::string said = clientSession("LINE 0,0 10,0 \nCIRCLE 5,5 2\nACUTILS\n");
  EXPECT_EQ(expectHostAnswersAsCore(lines(said, "utils ")), 40u) << said;
  for (const char* row : {"utils 55 pointToString: host [1.00000000000000000000,2.00000000000000000000,"
                          "0.00000000000000000000] core [1.00000000000000000000,2.00000000000000000000,"
                          "0.00000000000000000000]",
                          "utils 13 getBlockId: host [1 2] core [1 2]",
                          "utils 14 getSpaceBlockId lines: host [1 1] core [1 1]",
                          "utils 70 getEntityKey: host [1 K-17] core [1 K-17]",
                          "utils 56 x,2: host [0 7.000000,8.000000,9.000000] core [0 7.000000,8.000000,9.000000]"})
    EXPECT_TRUE(has(said, row)) << row << "\n" << said;
}

// Spaces in model space and in a layout, appends by selector, the walks over block records,
// selection sets both ways and the first pick's marker after a window selection.
TEST_F(HostServicesTest, SpacesIdsAndSelectionSets) {
  const std::string said = clientSession(
      "LINE 0,0 10,0 \nCIRCLE 5,5 2\nACSPACE\nACIDS\nW -100,-100 100,100\n\n(setvar \"TILEMODE\" 0)\n(setvar \"CVPORT\" 1)\nACSPACE\n");
  const std::vector<std::string> appends = lines(said, "append selector");
  ASSERT_EQ(appends.size(), 10u) << said;
  const std::vector<std::string> expected = {
      "append selector 0: 1 model space", "append selector 1: 1 model space", "append selector 2: 1 paper space",
      "append selector 3: 0 nowhere",     "append selector -1: 0 nowhere",
      // In a layout the current space is paper space.
      "append selector 0: 1 paper space", "append selector 1: 1 model space", "append selector 2: 1 paper space",
      "append selector 3: 0 nowhere",     "append selector -1: 0 nowhere"};
  EXPECT_EQ(appends, expected);
  EXPECT_TRUE(has(said, "paper 1 model 0")) << said;
  EXPECT_TRUE(has(said, "space id 3: 0 null")) << said;
  // Two appended by slot 18, the refused one deleted: 2 drawn + 2 appended + 2 = 6.
  EXPECT_TRUE(has(said, "model space holds 6 entities")) << said;
  EXPECT_TRUE(has(said, "48 empty: 0 0")) << said;
  EXPECT_TRUE(has(said, "49 empty: 0 null")) << said;
  EXPECT_TRUE(has(said, "50 after last: 0 ")) << said;
  EXPECT_TRUE(has(said, "62 ids to set: 1")) << said;
  EXPECT_TRUE(has(said, "24 first pick marker: 1 0 (method 2)")) << said;
  const std::vector<std::string> model = lines(said, "48 model: 1 "), after = lines(said, "50 after first: 1 "),
                                 foreign = lines(said, "50 after a foreign id: 1 "), back = lines(said, "61 set to ids: 1 ");
  ASSERT_EQ(model.size(), 1u) << said;
  ASSERT_EQ(foreign.size(), 1u) << said;
  ASSERT_EQ(back.size(), 1u) << said;
  ASSERT_EQ(after.size(), 1u) << said;
  const std::string all = model[0].substr(std::string("48 model: 1 ").size());
  EXPECT_EQ(foreign[0], "50 after a foreign id: 1 " + all);
  EXPECT_EQ(back[0], "61 set to ids: 1 " + all + " (length 6)");
  EXPECT_EQ(all.substr(all.find(' ') + 1), after[0].substr(std::string("50 after first: 1 ").size()));
  const std::string last = all.substr(0, all.size() - 1);
  EXPECT_TRUE(has(said, "49 model: 1 " + last.substr(last.rfind(' ') + 1))) << said;
}

TEST_F(HostServicesTest, BadInputIsRefusedAndChangesNothing) {
  const std::string said = clientSession("ACBAD\n");
  for (const char* row : {"62 erased ids: 0 set left 0", "40 erased id: 0", "48 erased record id: 0 0",
                          "51 selector 7: 0 unchanged 1", "17 selector 7: 0", "40 line id: 0",
                          "msg -1: unload 0 get 0 [(unchanged)]", "kernel point missing section: 0"})
    EXPECT_TRUE(has(said, row)) << row << "\n" << said;
}

// Slot 27 from the client types LINE into the command line; its points follow in the script.
TEST_F(HostServicesTest, CommandStringStartsLine) {
  const std::string drawing = root.native("line.dxf");
  const std::string said = clientSession("ACLINE\n0,0\n3,4\n\n", {"--new", "D1", "--save", drawing});
  EXPECT_NE(said.find("sent LINE\nCommand: LINE\nSpecify first point: 0,0\nSpecify next point or [Undo]: 3,4"),
            std::string::npos)
      << said;
  EXPECT_NE(readText(drawing).find("\nLINE\n"), std::string::npos);
}

// The paper-to-world matrix of a top view twisted 30 degrees agrees with ezdxf's viewport
// transformation (the twist's sign); a view along (1,1,1) maps the sheet centre to the target,
// and its view centre is the target moved along the direction onto the XY plane, (-2,-1,0).
TEST_F(HostServicesTest, ViewportsAgreeWithEzdxf) {
  if (!testsupport::havePython("ezdxf"))
    GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const std::string drawing = root.native("viewports.dxf"), mapped = root.native("mapped.txt");
  const std::string command = "/usr/bin/python3 " + env("TORQVANE_SOURCE") + "/plugins/adapter/tests/viewports.py " +
                              drawing + " 5.830127,0.098076 18.820508,-7.401924 -2.331730,0.961325 > " + mapped;
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(readText(mapped), "100.0000,80.0000\n130.0000,80.0000\n85.0000,73.3333\n");
  const std::string said = clientSession("ACVPORT\n", {"--open", drawing});
  for (const char* row : {
           "  paper 100.000000,80.000000,0.000000 world 5.830127,0.098076,0.000000 back 100.000000,80.000000,0.000000 inside 1",
           "  paper 130.000000,80.000000,0.000000 world 18.820508,-7.401924,0.000000 back 130.000000,80.000000,0.000000 inside 1",
           "  paper 85.000000,73.333333,0.000000 world -2.331730,0.961325,0.000000 back 85.000000,73.333333,0.000000 inside 1",
           "  66 view centre 5.830127,0.098076,0.000000", "  67 scale 2.000000",
           "  paper 200.000000,80.000000,0.000000 world 2.000000,3.000000,4.000000 back 200.000000,80.000000,0.000000 inside 1",
           "  66 view centre -2.000000,-1.000000,0.000000", "  67 scale 4.000000",
           "  65 border 1 outside 0", "  64 outside: test 0 no test 1"})
    EXPECT_TRUE(has(said, row)) << row << "\n" << said;
}

// A drawing written by ezdxf with a turned UCS in model space and in paper space, and two
// references of a block whose base point is (1,1,0): the UCS of the space in use, and block
// transforms mapping definition coordinates to world (0 with the raw transform for X scale 0).
TEST_F(HostServicesTest, UcsAndBlockTransformsOfAnOpenedDrawing) {
  const std::string fixture = env("TORQVANE_SOURCE") + "/plugins/adapter/tests/data/ucs-blocks.dxf";
  const std::string said =
      clientSession("ACSPACE\nACXFORM\n(setvar \"TILEMODE\" 0)\n(setvar \"CVPORT\" 1)\nACSPACE\n", {"--open", fixture});
  const std::vector<std::string> expected = {
      // 1 model space: origin (10,20,0), X along world Y
      "ucs origin 10.000000,20.000000,0.000000",
      "ucs x 0.000000,1.000000,0.000000 y -1.000000,0.000000,0.000000 z 0.000000,0.000000,1.000000",
      "ucs matrix 0.000000 -1.000000 0.000000 10.000000 1.000000 0.000000 0.000000 20.000000 0.000000 0.000000 "
      "1.000000 0.000000",
      // 2 paper space: the drawing's paper-space UCS
      "ucs origin 1.000000,2.000000,0.000000",
      "ucs x 0.600000,0.800000,0.000000 y -0.800000,0.600000,0.000000 z 0.000000,0.000000,1.000000",
      "ucs matrix 0.600000 -0.800000 0.000000 1.000000 0.800000 0.600000 0.000000 2.000000 0.000000 0.000000 "
      "1.000000 0.000000"};
  EXPECT_EQ(lines(said, "ucs "), expected) << said;
  // (1,1) of the definition lands on the insertion point (10,0): turned 90 degrees, scale 2.
  EXPECT_TRUE(has(said, "  matrix 0.000000 -2.000000 0.000000 12.000000 2.000000 0.000000 0.000000 -2.000000 "
                        "0.000000 0.000000 2.000000 0.000000"))
      << said;
  const std::vector<std::string> references = lines(said, "reference ");
  ASSERT_EQ(references.size(), 2u) << said;
  EXPECT_NE(references[0].find(": 39 1 40 1 38 1 same 1"), std::string::npos) << references[0];
  EXPECT_NE(references[1].find(": 39 0 40 0 38 0 same 1"), std::string::npos) << references[1];
  const std::vector<std::string> matrices = lines(said, "  matrix "), raws = lines(said, "  raw ");
  ASSERT_EQ(matrices.size(), 2u);
  ASSERT_EQ(raws.size(), 2u);
  EXPECT_EQ(matrices[1].substr(9), raws[1].substr(6));
  // Coordinate systems as matrices: origin (1,2,3), X (0,2,0), Y (-3,0,0), Z (0,0,1).
  for (const char* row : {
           "41 valid 1", "41 zero axis 0",
           "44 align: origin 5.000000,0.000000,0.000000 x 0.500000,0.000000,0.000000",
           "45 transform 0.000000 -3.000000 0.000000 11.000000 2.000000 0.000000 0.000000 2.000000 0.000000 0.000000 "
           "1.000000 3.000000",
           "46 normalize 0.000000 -1.000000 0.000000 1.000000 1.000000 0.000000 0.000000 2.000000 0.000000 0.000000 "
           "1.000000 3.000000",
           "47 mirror 0.000000 -3.000000 0.000000 1.000000 -2.000000 0.000000 0.000000 2.000000 0.000000 0.000000 "
           "-1.000000 3.000000"})
    EXPECT_TRUE(has(said, row)) << row << "\n" << said;
}

// A drawing made while svcadapt is loaded costs one lock for writing and its unlock, and
// nothing else: the session without svcadapt says the same but for those two lines.
TEST_F(HostServicesTest, ANewDrawingIsOnlyLockedAndUnlocked) {
  const std::string script = "ACWATCH\nNEW\n\nACWATCH\n";
  std::string with = clientSession(script);
  ASSERT_EQ(std::remove(root.native("bin/svcadapt.arx").c_str()), 0);
  std::string without = clientSession(script);
  with = with.substr(std::min(with.find("Command: ACWATCH"), with.size()));
  without = without.substr(std::min(without.find("Command: ACWATCH"), without.size()));
  // Locked for writing, then back to the lock of the command NEW.
  const std::string pair = "\n[lock] mode 4\n[lock] mode 2";
  ASSERT_NE(with.find(pair), std::string::npos) << with;
  // The other modules' locks come first: svcadapt was loaded after the core.
  const size_t last = with.rfind(pair);
  EXPECT_EQ(with.substr(0, last) + with.substr(last + pair.size()), without) << with << "\n---\n" << without;
}

// Curves of a drawing written by ezdxf, in a model-space UCS turned 90 degrees about Z at
// (10,20,0): UCS x = world y - 20, UCS y = 10 - world x. Each curve is picked at its start (a
// circle at centre + (r,0,0)); the polyline at two shared vertices, on its arc and far away.
TEST_F(HostServicesTest, CurveListsInATurnedUcs) {
  const std::string fixture = env("TORQVANE_SOURCE") + "/plugins/adapter/tests/data/curves.dxf";
  const std::string said = clientSession("ACCURVE\n", {"--open", fixture});
  const std::vector<std::string> curves = lines(said, "curve ");
  const std::vector<std::string> expected = {
      "curve model AcDbLine at 0.000000,0.000000,0.000000: (7) 0=LINE 5009=-20.000000,10.000000,0.000000 "
      "10=-20.000000,10.000000,0.000000 11=-20.000000,0.000000,0.000000 70=3 8=EDGES 5006=2F",
      "curve model AcDbArc at 7.000000,5.000000,0.000000: (12) 0=ARC 5009=-15.000000,3.000000,0.000000 40=2.000000 "
      "50=0.000000 51=1.570796 10=-15.000000,5.000000,0.000000 11=-15.000000,3.000000,0.000000 "
      "12=-13.000000,5.000000,0.000000 70=3 8=0 210=0.000000,0.000000,1.000000 5006=30",
      // d1 = (1,0,0), d2 = d1 x normal = (0,-1,0)
      "curve model AcDbCircle at 23.000000,0.000000,0.000000: (12) 0=CIRCLE 5009=-20.000000,-13.000000,0.000000 "
      "40=3.000000 10=-20.000000,-10.000000,0.000000 11=-20.000000,-13.000000,0.000000 "
      "12=-23.000000,-10.000000,0.000000 13=-20.000000,-7.000000,0.000000 14=-17.000000,-10.000000,0.000000 70=3 "
      "8=0 210=0.000000,0.000000,1.000000 5006=31",
      "curve model AcDbEllipse at 4.000000,10.000000,0.000000: (12) 0=ELLIPSE 5009=-10.000000,6.000000,0.000000 "
      "40=0.500000 10=-10.000000,10.000000,0.000000 11=-10.000000,6.000000,0.000000 12=-8.000000,10.000000,0.000000 "
      "13=-10.000000,14.000000,0.000000 14=-12.000000,10.000000,0.000000 70=3 8=0 210=0.000000,0.000000,1.000000 "
      "5006=32",
      "curve model AcDbEllipse at 4.000000,20.000000,0.000000: (16) 0=ELLIPSE 5009=0.000000,6.000000,0.000000 "
      "40=0.500000 10=0.000000,10.000000,0.000000 11=0.000000,6.000000,0.000000 12=2.000000,10.000000,0.000000 "
      "13=0.000000,14.000000,0.000000 14=-2.000000,10.000000,0.000000 15=0.000000,6.000000,0.000000 "
      "16=2.000000,10.000000,0.000000 41=0.000000 42=1.570796 70=3 8=0 210=0.000000,0.000000,1.000000 5006=33",
      "curve model AcDbXline at 1.000000,1.000000,0.000000: (7) 0=XLINE 5009=-19.000000,9.000000,0.000000 "
      "10=-19.000000,9.000000,0.000000 11=-19.000000,8.000000,0.000000 70=3 8=0 5006=34",
      "curve model AcDbRay at 2.000000,2.000000,0.000000: (7) 0=RAY 5009=-18.000000,8.000000,0.000000 "
      "10=-18.000000,8.000000,0.000000 11=-17.000000,8.000000,0.000000 70=3 8=0 5006=35",
      // (40,0) ends line 0 and starts arc 1: the line; (30,0) ends line 3 and starts line 0: line 0
      "curve pline AcDbPolyline at 40.000000,0.000000,0.000000: (7) 0=LINE 5009=-20.000000,-30.000000,0.000000 "
      "10=-20.000000,-20.000000,0.000000 11=-20.000000,-30.000000,0.000000 70=3 8=0 5006=36",
      "curve pline AcDbPolyline at 30.000000,0.000000,0.000000: (7) 0=LINE 5009=-20.000000,-20.000000,0.000000 "
      "10=-20.000000,-20.000000,0.000000 11=-20.000000,-30.000000,0.000000 70=3 8=0 5006=36",
      "curve pline AcDbPolyline at 45.000000,5.000000,0.000000: (12) 0=ARC 5009=-15.000000,-35.000000,0.000000 "
      "40=5.000000 50=4.712389 51=7.853982 10=-15.000000,-30.000000,0.000000 11=-20.000000,-30.000000,0.000000 "
      "12=-10.000000,-30.000000,0.000000 70=3 8=0 210=0.000000,0.000000,1.000000 5006=36",
      "curve pline AcDbPolyline at 35.000000,5.000000,0.000000: null",
      // CIRC (circle at (1,0) r 1) referenced at (100,0) with scale 2: world points, the block's radius
      "curve nested AcDbCircle at 104.000000,0.000000,0.000000: (12) 0=CIRCLE 5009=-20.000000,-94.000000,0.000000 "
      "40=1.000000 10=-20.000000,-92.000000,0.000000 11=-20.000000,-94.000000,0.000000 "
      "12=-22.000000,-92.000000,0.000000 13=-20.000000,-90.000000,0.000000 14=-18.000000,-92.000000,0.000000 70=3 "
      "8=0 210=0.000000,0.000000,2.000000 5006=3A",
      // BAR ((0,0)-(5,0)) turned 90 degrees at (50,50): the points turn, the pick point does not
      "curve nested AcDbLine at 50.000000,50.000000,0.000000: (7) 0=LINE 5009=30.000000,-40.000000,0.000000 "
      "10=30.000000,-40.000000,0.000000 11=35.000000,-40.000000,0.000000 70=3 8=0 5006=3E"};
  EXPECT_EQ(curves, expected) << said;
  // Segment searches: both kinds at the shared vertex, none far away.
  const std::vector<std::string> searches = lines(said, "  82 ");
  const std::vector<std::string> expectedSearches = {
      "  82 1 30.000000,0.000000,0.000000-40.000000,0.000000,0.000000 81 1 40.000000,5.000000,0.000000 r 5.000000",
      "  82 1 30.000000,0.000000,0.000000-40.000000,0.000000,0.000000 81 0  r ", "  82 0 - 81 1 40.000000,5.000000,0.000000 r 5.000000",
      "  82 0 - 81 0  r "};
  EXPECT_EQ(searches, expectedSearches) << said;
  // Tolerances from the view height on the 768-pixel screen: PICKBOX 3, APERTURE 10.
  const std::vector<std::string> view = lines(said, "viewsize ");
  ASSERT_EQ(view.size(), 1u) << said;
  const double height = std::atof(view[0].c_str() + 9);
  char tolerances[160];
  std::snprintf(tolerances, sizeof tolerances, "79 pickbox 1 %.6f 80 aperture 1 %.6f", height / 768 * 3, height / 768 * 10);
  EXPECT_TRUE(has(said, tolerances)) << tolerances << "\n" << said;
  // No entity name: no list.
  EXPECT_TRUE(has(said, "78 loose: null")) << said;
  EXPECT_TRUE(has(said, "78 null: null")) << said;
}

// The pick box in drawing units: view height per screen pixel times the box in pixels.
TEST(PickTolerance, ViewHeightPerPixelTimesTheBox) {
  struct Case {
    double viewSize, screenHeight;
    int box;
    double expected;
  } cases[] = {{100, 500, 3, 0.6}, {9, 768, 10, 0.1171875}, {100, 500, 0, 0.0}, {250, 1000, 5, 1.25}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(tqPickTolerance(c.viewSize, c.screenHeight, c.box), c.expected) << c.box;
}

// Library blocks from BLK\<name>.dwg, block ids and entities into referenced blocks, in the
// drawing of ucs-blocks.dxf (its second reference has an X scale of 0). The saved drawing, read
// by ezdxf, holds the appended line in the block's definition.
TEST_F(HostServicesTest, LibraryBlocksAndReferencedBlocks) {
  const std::string flange =
      "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n10\n 21\n0\n 31\n0\n"
      "  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n0\n 21\n10\n 31\n0\n  0\nENDSEC\n  0\nEOF\n";
  ASSERT_TRUE(root.write("bin/BLK/flange.dwg", flange));
  ASSERT_TRUE(root.write("bin/BLK/notdwg.dwg", "not a drawing\x01\x02\n"));
  const std::string fixture = env("TORQVANE_SOURCE") + "/plugins/adapter/tests/data/ucs-blocks.dxf";
  const std::string saved = root.native("saved.dxf");
  const std::string said = clientSession("ACDRAW\n", {"--open", fixture, "--save", saved});
  const std::vector<std::string> expected = {
      "6 find flange: 0 null",
      "7 flange reload 0: 1 record 2 AcDbLine AcDbLine",
      "6 find flange: 1 same 1",
      // a circle added to the definition: reload 0 keeps it, reload 1 reads the file again
      "7 defined, reload 0: 1 same 1 record 3 AcDbLine AcDbLine AcDbCircle",
      "7 defined, reload 1: 1 same 1 record 2 AcDbLine AcDbLine",
      // a circle on a locked layer added: reload 1 is refused, then done once it is unlocked
      "7 locked, reload 1: 0 record 3 AcDbLine AcDbLine AcDbCircle",
      "7 unlocked, reload 1: 1 same 1 record 2 AcDbLine AcDbLine",
      // a block of the drawing without a file: taken as it is unless it is to be read again
      "7 no file, defined, reload 0: 1 same 1",
      "7 no file, defined, reload 1: 0",
      "7 no file: 0 id null blocks +0",
      "7 not a drawing: 0 id null blocks +0",
      // model space, paper space, PIN, then flange and ONLYHERE
      "8 block ids: 1 5 core 1 5 same 1 (before 3)",
      // (100,50)-(100,60) in a reference turned 90 degrees, scale 2, at (100,50); the line stays
      // open for the caller, so the record lists only the two others by name
      "9 turned: 1 line 0.000000,0.000000,0.000000-5.000000,0.000000,0.000000 record 3 AcDbLine AcDbLine",
      // PIN holds one line
      "9 scale 0: 0 line 1.000000,2.000000,0.000000-3.000000,4.000000,0.000000 record 1 AcDbLine",
      "9 null entity: 0 line null record 3 AcDbLine AcDbLine AcDbLine",
      "9 null reference: 0 line 1.000000,2.000000,0.000000-3.000000,4.000000,0.000000 record -",
      "9 other drawing: 0 line 1.000000,2.000000,0.000000-3.000000,4.000000,0.000000 record 3 AcDbLine AcDbLine "
      "AcDbLine"};
  std::vector<std::string> rows = lines(said, "6 ");
  for (const char* prefix : {"7 ", "8 ", "9 "})
    for (const std::string& row : lines(said, prefix)) rows.push_back(row);
  std::vector<std::string> inOrder;
  for (const std::string& row : lines(said, ""))
    if (std::find(rows.begin(), rows.end(), row) != rows.end()) inOrder.push_back(row);
  EXPECT_EQ(inOrder, expected) << said;
  EXPECT_NE(said.find("Block \"flange\" holds objects on the locked layer \"LK\": it is not redefined."),
            std::string::npos)
      << said;
  if (!testsupport::havePython("ezdxf"))
    GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const std::string listed = root.native("flange.txt");
  const std::string command = "/usr/bin/python3 -c \"import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); "
                              "[print('%.4f,%.4f %.4f,%.4f' % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y)) "
                              "for e in d.blocks.get('flange') if e.dxftype()=='LINE']\" " + saved + " > " + listed;
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(readText(listed), "0.0000,0.0000 10.0000,0.0000\n0.0000,0.0000 0.0000,10.0000\n0.0000,0.0000 5.0000,0.0000\n");
}

// Picks and selections answer 0 for every failure; slot 38 tells Escape (RTCAN) from Enter
// (RTNONE) and from a pick that finds nothing (RTERROR). An Escape cancels the command, so it
// comes last: the first run ends its picks with it, the second its selections.
TEST_F(HostServicesTest, PickEndsTellEscapeFromEnter) {
  const std::string said =
      clientSession("ACPICKEND\n\n500,500\n5,0\n^C\nACPICKEND\n\n\n\n\n\n5,0\n\n^C\n");
  for (const char* row : {"6 pick 0: 0 last 5000", "6 pick 1: 0 last -5001", "6 pick 2: 1 last 5100",
                          "6 pick 3: 0 last -5002", "8 selection 0: 0 last -5001", "8 selection 1: 1 last 5100",
                          "8 selection 2: 0 last -5002"})
    EXPECT_TRUE(has(said, row)) << row << "\n" << said;
}

// The nine layer slots answer as the core's layer service; the bridge answers 0 until a module
// registers TQRhSrv, then its slots 1 and 2, and 0 again once it is gone.
TEST_F(HostServicesTest, LayerSlotsAndTheBridge) {
  const std::string said = clientSession("ACLAYER\nACUT\n");
  EXPECT_EQ(expectHostAnswersAsCore(lines(said, "layers ")), 11u) << said;
  for (const char* row : {"layers 6 getLayerName: host [1 THIN] core [1 THIN]",
                          "layers 7 setCurrentLayer: host [1 THIN] core [1 THIN]",
                          "layers 14 splitLayerName: host [1 GEAR|THIN] core [1 GEAR|THIN]",
                          "ut without: 0 0", "ut with: 41 52", "ut after: 0 0"})
    EXPECT_TRUE(has(said, row)) << row << "\n" << said;
}

// Picks hand out opened entities, nested picks their transform and references; point input
// keeps the host's codes in slot 14 only; cancelled input and drags leave the caller's point.
TEST_F(HostServicesTest, InteractionSlots) {
  const std::string said = clientSession("ACUI\n5,0\n104,0\n104,0\n5,0\n\nExit\nExit\n3,4\n2,2\n^C\n^C\n");
  const std::vector<std::string> expected = {
      "6 entSelOpen: 1 AcDbLine at 5.000000,0.000000,0.000000",
      // the line of NEST, referenced at (100,0) with scale 2: its transform and one reference
      "7 nentSelPOpen: 1 AcDbLine at 104.000000,0.000000,0.000000 containers 1",
      "7 matrix: 2.000000 0.000000 0.000000 100.000000 0.000000 2.000000 0.000000 0.000000 0.000000 0.000000 "
      "2.000000 0.000000",
      // the nested line open for read elsewhere cannot be opened for write: 0, the list released
      "7 nentSelPOpen held: 0 entity set containers null",
      // a line selected, no circle: nothing handed out
      "8 selectObjects circles: 0 0",
      // slot 14 answers the host's codes (RTKWORD, RTNORM), 12 and 13 only 1 for a point
      "14 keyword: -5005", "13 keyword: 0", "14 point: 5100 3.000000,4.000000,0.000000",
      "12 point: 1 2.000000,2.000000,0.000000",
      // cancelled: the caller's point stays
      "15 cancelled: 0 7.000000,7.000000,7.000000", "26 cancelled: -5001 7.000000,7.000000,7.000000",
      // the attribute editor only for block references
      "37 a line: 0",
      // erased ids: RTERROR without a drag
      "26 erased: -5001 7.000000,7.000000,7.000000"};
  std::vector<std::string> rows;
  for (const std::string& row : lines(said, ""))
    if (row.size() > 3 && std::isdigit(static_cast<unsigned char>(row[0])) && row.find(": ") != std::string::npos &&
        row.find(',') != 0 && row.rfind("1 found", 0) != 0)
      rows.push_back(row);
  EXPECT_EQ(rows, expected) << said;
  // The erased ids' drag never prompted.
  const size_t erasedRow = said.find("26 erased");
  ASSERT_NE(erasedRow, std::string::npos);
  // (After the Escape the command is cancelled: no later drag prompts at all.)
  const size_t lastDrag = said.rfind("Drag: ");
  EXPECT_TRUE(lastDrag == std::string::npos || lastDrag < said.find("26 cancelled")) << said;
}

// Segment search without a host: the pick box answered here (PICKBOX 3, VIEWSIZE 256 on 768
// pixels: a tolerance of 1). Polylines in the XY plane, upside down (normal -Z) and raised by
// their elevation, with a major arc (bulge 2) whose far side lies well beyond its chord.
class ToleranceOfOne final : public UtilsRxSrv {
 public:
  int getVarInt(CString, int* out) override { *out = 3; return 1; }
  int getVarReal(CString, double* out) override { *out = 256; return 1; }
  int getVarPoint2d(const char*, AcGePoint2d* out) override { *out = AcGePoint2d(1024, 768); return 1; }
};

TEST(SegmentSearch, FirstSegmentOfTheKindWithinThePickBox) {
  struct Case {
    const char* what;
    AcGeVector3d normal;
    double elevation;
    AcGePoint3d point;
    int line, arc;  // the segment index found, -1 for none
  } cases[] = {
      {"on line 0", {0, 0, 1}, 0, {5, 0.5, 0}, 0, -1},
      {"shared vertex of line 0 and arc 1", {0, 0, 1}, 0, {10, 0, 0}, 0, 1},
      // bulge 2 from (10,0) to (10,10): sagitta 10 to the right, centre (13.75,5), radius 6.25
      {"far side of the major arc", {0, 0, 1}, 0, {20, 5, 0}, -1, 1},
      {"top of the major arc, beyond the chord", {0, 0, 1}, 0, {13.75, 11.25, 0}, -1, 1},
      {"inside the major arc", {0, 0, 1}, 0, {14, 5, 0}, -1, -1},
      {"beyond the box", {0, 0, 1}, 0, {5, 1.5, 0}, -1, -1},
      // normal -Z: OCS x is world -x
      {"upside down, on line 0", {0, 0, -1}, 0, {-5, 0.5, 0}, 0, -1},
      {"upside down, mirrored point", {0, 0, -1}, 0, {5, 0.5, 0}, -1, -1},
      // elevation 4 on normal +Z: z must be 4
      {"raised, at its height", {0, 0, 1}, 4, {5, 0, 4}, 0, -1},
      {"raised, below it", {0, 0, 1}, 4, {5, 0, 2}, -1, -1},
  };
  ToleranceOfOne utils;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AcDbPolyline polyline;
    polyline.addVertexAt(0, AcGePoint2d(0, 0));
    polyline.addVertexAt(1, AcGePoint2d(10, 0), 2);
    polyline.addVertexAt(2, AcGePoint2d(10, 10));
    polyline.setNormal(c.normal);
    polyline.setElevation(c.elevation);
    AcGeLineSeg3d line;
    AcGeCircArc3d arc;
    const int foundLine = utils.getPolylineLineSeg(&polyline, c.point, line);
    const int foundArc = utils.getPolylineArcSeg(&polyline, c.point, arc);
    EXPECT_EQ(foundLine, c.line >= 0 ? 1 : 0);
    EXPECT_EQ(foundArc, c.arc >= 0 ? 1 : 0);
    if (foundLine) {
      AcGeLineSeg3d expected;
      polyline.getLineSegAt(static_cast<unsigned int>(c.line), expected);
      EXPECT_LT(line.startPoint().distanceTo(expected.startPoint()) + line.endPoint().distanceTo(expected.endPoint()), 1e-9);
    }
    if (foundArc) {
      EXPECT_NEAR(arc.radius(), 6.25, 1e-9);
    }
  }
}
