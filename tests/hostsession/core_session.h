// A script run in a fresh installation under the core and the modules it loads from its list:
// the transcript, and the saved drawing as ezdxf reads it (drawing_dump.py). Shared by the
// session tests of this folder.
#pragma once

#include <filesystem>
#include <list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/cadhost.h"

namespace hostsession {

// The modules the core loads from its list, with the files they read, and every block file.
inline std::vector<std::string> pluginFiles() {
  std::vector<std::string> files = {
      "draftkit.arx",  "draftkit.msg",  "draftkit.mnu", "measura.arx",  "measura.msg",  "measura.mnu",
      "itemroll.arx",  "itemroll.msg",  "svcadapt.arx", "svcadapt.msg", "drawlib.arx",  "optbar.arx",
      "optbar.msg",    "option.mnu",    "pointaid.arx", "pointaid.msg", "pointaid.mnu", "auxgeom.arx",
      "auxgeom.msg",   "auxgeom.mnu",   "solidlink.arx", "solidlink.msg", "solidlink.mnu", "zelkpin.dbx",
      "popsel.arx",    "popsel.msg",    "popsel.mnu",   "popsel.ini"};
  for (const auto& entry : std::filesystem::directory_iterator(testsupport::env("TORQVANE_INSTALL") + "/bin/BLK"))
    if (entry.path().extension() == ".dwg") files.push_back("BLK/" + entry.path().filename().string());
  return files;
}

class CoreSessionTest : public ::testing::Test {
 protected:
  // The script run in a fresh installation; the transcript, and the drawing as ezdxf reads it.
  void run(const std::string& text, std::string& transcript, std::string& drawing) {
    runs_.emplace_back();
    testsupport::CadhostRoot& root = runs_.back();
    std::string missing;
    ASSERT_TRUE(root.layOut(pluginFiles(), missing)) << missing;
    const std::string saved = root.root.native("D.dxf");
    ASSERT_EQ(root.session({"torqvane.arx"}, text, transcript, saved), 0) << transcript;
    drawing = root.report("tests/hostsession/drawing_dump.py", saved);
  }

  std::list<testsupport::CadhostRoot> runs_;
};

}  // namespace hostsession
