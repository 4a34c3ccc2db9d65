// A cadhost session with the core and auxgeom.arx for the module's tests: a temporary
// installation root holding the core's and the module's files, a script run on a new or opened
// drawing, and the saved drawing read back with ezdxf (auxgeom_dxf.py).
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/process.h"
#include "testsupport/probe.h"
#include "win/testing.h"

namespace auxgeomtest {

inline std::string source(const std::string& file) {
  return testsupport::env("TORQVANE_SOURCE") + "/plugins/constructionlines/tests/" + file;
}

inline bool haveEzdxf() { return testsupport::havePython("ezdxf, numpy"); }

// Output of a python3 program.
inline std::string python(const std::string& arguments, const std::string& output) {
  std::system(("/usr/bin/python3 " + arguments + " > " + output + " 2>&1").c_str());
  return testsupport::readText(output);
}

class AuxgeomSession : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string bin = testsupport::env("TORQVANE_INSTALL") + "/bin/";
    for (const char* file : {"torqvane.arx", "torqvane.msg", "torqvane.lin", "torqvane.ini", "torqvane.cfg",
                             "torqvane.mnu", "torqvane.lsp", "torqvane.rx", "Help/torqvane.htm", "auxgeom.arx",
                             "auxgeom.msg", "auxgeom.mnu"})
      ASSERT_TRUE(root.write(std::string("bin/") + file, testsupport::readText(bin + file))) << file;
    for (const char* library : {"xavcomm.dll", "XavLink.dll"})
      ASSERT_TRUE(root.write(std::string("tools/") + library,
                             testsupport::readText(testsupport::env("TORQVANE_INSTALL") + "/tools/" + library)));
  }

  // cadhost with the core on a new drawing "D" or the drawing `open`; answers the exit status
  // and the transcript.
  int session(const std::string& script, std::string& transcript, const std::string& save = "",
              const std::string& open = "") {
    if (!root.write("session.scr", script)) return -1;
    std::vector<std::string> args = {testsupport::env("TORQVANE_INSTALL") + "/bin/cadhost", "--root", root.path(),
                                     "--load", root.native("bin/torqvane.arx")};
    for (const std::string& a : {open.empty() ? std::string("--new") : std::string("--open"),
                                 open.empty() ? std::string("D") : open, std::string("--script"),
                                 root.native("session.scr"), std::string("--transcript"), root.native("session.txt")})
      args.push_back(a);
    if (!save.empty()) {
      args.push_back("--save");
      args.push_back(save);
    }
    const int status = testsupport::runProgram(args);
    transcript = testsupport::readText(root.native("session.txt"));
    return status;
  }

  // What the drawing holds, as auxgeom_dxf.py prints it (with --geometry: every entity's
  // geometry and the states of its layers).
  std::string entities(const std::string& drawing, bool geometry = false) {
    return python(source("auxgeom_dxf.py") + " " + drawing + (geometry ? " --geometry" : ""), drawing + ".txt");
  }

  win::test::TempRoot root;
};

}  // namespace auxgeomtest
