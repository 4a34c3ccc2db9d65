// A module built on the plug-in library alone (tqcommon.arx) under cadhost with the core: its
// unique names, its database reactor's lists at command end (none while undoing), and what a
// module leaves when it goes. Its record class and service leave the host and the registry; the
// record object stays in the drawing, is saved unchanged and is read again when the module is
// back, in the same session and in the next one. A start that fails leaves nothing registered.
// The transcript from the first command on matches tests/golden/module/transcript.txt.
#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hostsession.h"
#include "testsupport/process.h"

namespace {

using commontest::env;
using commontest::readText;

// The DXF text of the first object of the type in the OBJECTS section, from its "0" line to the
// next one.
std::string objectText(const std::string& dxf, const std::string& type) {
  const size_t objects = dxf.find("\nOBJECTS\n");
  if (objects == std::string::npos) return "";
  const size_t at = dxf.find("\n" + type + "\n", objects);
  if (at == std::string::npos) return "";
  const size_t end = dxf.find("\n  0\n", at);
  return dxf.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

class ModuleHostTest : public ::testing::Test {
 protected:
  void SetUp() override { commontest::installCoreAndModule(root, "tqcommon"); }

  // cadhost with the core and the module, the drawing arguments and a script.
  int session(const std::vector<std::string>& drawing, const std::string& script, const std::string& transcript) {
    std::vector<std::string> args = {env("TORQVANE_INSTALL") + "/bin/cadhost", "--root", root.path()};
    for (const char* module : {"torqvane.arx", "tqcommon.arx"}) {
      args.push_back("--load");
      args.push_back(root.native(std::string("bin/") + module));
    }
    args.insert(args.end(), drawing.begin(), drawing.end());
    for (const std::string& a : {std::string("--script"), script, std::string("--transcript"), transcript})
      args.push_back(a);
    return testsupport::runProgram(args);
  }

  win::test::TempRoot root;
};

}  // namespace

TEST_F(ModuleHostTest, WhatTheModuleLeavesStaysInTheDrawingAndComesBack) {
  const std::string golden = env("TORQVANE_SOURCE") + "/common/tests/golden/module/";
  const std::string transcript = root.native("module.txt"), drawing = root.native("module.dxf");
  ASSERT_EQ(session({"--new", "Drawing1", "--save", drawing}, golden + "script.scr", transcript), 0);
  std::string got = readText(transcript);
  got = got.substr(std::min(got.find("Command: TQCNAMES"), got.size()));
  const std::string expected = readText(golden + "transcript.txt");
  EXPECT_EQ(got, expected) << "the new transcript is in " << golden << "transcript.new";
  if (got != expected) std::ofstream(golden + "transcript.new", std::ios::binary) << got;

  // Saved while the module was away: the record with its class's filer record.
  const std::string saved = readText(drawing);
  const std::string record = objectText(saved, "TQCOMMONRECORD");
  ASSERT_NE(record, "");
  EXPECT_NE(record.find("\n100\nTQCommonRecord\n310\n"), std::string::npos) << record;
  EXPECT_NE(saved.find("\nCLASS\n  1\nTQCOMMONRECORD\n  2\nTQCommonRecord\n  3\nTQCOMMON\n"), std::string::npos);

  // The next session reads it as an object of the class again and writes the same record.
  ASSERT_TRUE(root.write("show.scr", "TQCSHOW\n"));
  const std::string again = root.native("again.dxf"), second = root.native("second.txt");
  ASSERT_EQ(session({"--open", drawing, "--save", again}, root.native("show.scr"), second), 0);
  EXPECT_NE(readText(second).find("record 42, kept by the host"), std::string::npos) << readText(second);
  EXPECT_EQ(objectText(readText(again), "TQCOMMONRECORD"), record);

  if (!commontest::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const std::string report = commontest::auditReport(drawing);
  EXPECT_EQ(report.substr(0, 9), "errors 0\n") << report;
}

// Every block of the shipped block library is found by the kernel's file search as "BLK\\name"
// and "blk/name", and loads by name as a block definition; the drawing with a reference of each
// passes the ezdxf audit.
TEST_F(ModuleHostTest, EveryLibraryBlockLoadsThroughBothLookups) {
  const std::string library = env("TORQVANE_INSTALL") + "/bin/BLK";
  std::vector<std::string> blocks;
  if (DIR* dir = opendir(library.c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name.size() > 4 && name.substr(name.size() - 4) == ".dwg") blocks.push_back(name.substr(0, name.size() - 4));
    }
    closedir(dir);
  }
  ASSERT_FALSE(blocks.empty());
  std::sort(blocks.begin(), blocks.end());
  std::string script;
  for (const std::string& block : blocks) {
    ASSERT_TRUE(root.write("bin/BLK/" + block + ".dwg", readText(library + "/" + block + ".dwg")));
    script += "(TQfindfile \"BLK\\\\" + block + ".dwg\")\n";
    script += "(TQfindfile \"blk/" + block + ".dwg\")\nTQCBLOCK " + block + "\n";
  }
  ASSERT_TRUE(root.write("blocks.scr", script));
  const std::string transcript = root.native("blocks.txt"), drawing = root.native("blocks.dxf");
  ASSERT_EQ(session({"--new", "Drawing1", "--save", drawing}, root.native("blocks.scr"), transcript), 0);
  const std::string said = readText(transcript);
  for (const std::string& block : blocks) {
    SCOPED_TRACE(block);
    EXPECT_NE(said.find("BLK\\\\" + block + ".dwg\""), std::string::npos) << said;
    EXPECT_NE(said.find("blk/" + block + ".dwg\""), std::string::npos) << said;
    EXPECT_NE(said.find("block " + block + " loaded 1 with "), std::string::npos) << said;
    EXPECT_EQ(said.find("block " + block + " loaded 1 with 0 "), std::string::npos) << said;
  }
  if (!commontest::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const std::string report = commontest::auditReport(drawing);
  EXPECT_EQ(report.substr(0, 9), "errors 0\n") << report;
  for (const std::string& block : blocks) EXPECT_NE(report.find(" " + block), std::string::npos) << block;
}
