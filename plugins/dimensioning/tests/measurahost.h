// measura.arx under cadhost: the root laid out with the module's files (and the library drawings
// a test names) before each test; `run` answers the named checking script's report of the saved
// drawing.
#pragma once

#include <string>
#include <vector>

#include "testsupport/cadhost.h"

namespace dimtest {

class MeasuraHost : public testsupport::PluginHostTest {
 protected:
  // `checker`: a checking script of this folder (runs_dxf.py, edits_dxf.py...).
  explicit MeasuraHost(const std::string& checker, const std::vector<std::string>& libraryFiles = {})
      : PluginHostTest(withModule(libraryFiles), "plugins/dimensioning/tests/" + checker) {}

 private:
  static std::vector<std::string> withModule(const std::vector<std::string>& libraryFiles) {
    std::vector<std::string> files = {"measura.arx", "measura.msg", "measura.mnu"};
    files.insert(files.end(), libraryFiles.begin(), libraryFiles.end());
    return files;
  }
};

}  // namespace dimtest
