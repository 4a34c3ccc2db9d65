// Test support for modules run under cadhost: a temporary installation root with the core, its
// configuration and the outside libraries as the build laid them out, a test module of the build
// with its message file, and the ezdxf audit of a saved drawing.
#pragma once

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "testsupport/process.h"
#include "testsupport/probe.h"
#include "win/testing.h"

namespace commontest {

using testsupport::env;
using testsupport::readText;

// The core with its configuration as the installation ships it, the outside libraries, and the
// test module NAME.arx of the build with common/tests/data/NAME.msg.
inline void installCoreAndModule(const win::test::TempRoot& root, const std::string& module) {
  const std::string install = env("TORQVANE_INSTALL"), build = env("TORQVANE_BUILD");
  for (const char* file : {"torqvane.arx", "torqvane.msg", "torqvane.lin", "torqvane.ini", "torqvane.cfg",
                           "torqvane.mnu", "torqvane.lsp", "Help/torqvane.htm"})
    ASSERT_TRUE(root.write(std::string("bin/") + file, readText(install + "/bin/" + file))) << file;
  for (const char* library : {"xavcomm.dll", "XavLink.dll"})
    ASSERT_TRUE(root.write(std::string("tools/") + library, readText(install + "/tools/" + library)));
  ASSERT_TRUE(root.write("bin/" + module + ".arx", readText(build + "/tests-bin/" + module + ".arx")));
  ASSERT_TRUE(root.write("bin/" + module + ".msg",
                         readText(env("TORQVANE_SOURCE") + "/common/tests/data/" + module + ".msg")));
}

inline bool haveEzdxf() { return testsupport::havePython("ezdxf"); }

// The report of core/tests/audit_dxf.py on the drawing (it starts "errors 0" when clean); the
// report is written beside the drawing.
inline std::string auditReport(const std::string& drawing) {
  const std::string report = drawing + ".audit.txt";
  const std::string check =
      "/usr/bin/python3 " + env("TORQVANE_SOURCE") + "/core/tests/audit_dxf.py " + drawing + " > " + report;
  if (std::system(check.c_str()) != 0) return "audit failed:\n" + readText(report);
  return readText(report);
}

}  // namespace commontest
