// A private copy of the build's installation root for benchmarks that load the core in-process:
// the core's files, the named module files and the outside libraries, with a module list that
// names only the modules given; removed at the end.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "benchfolder.h"
#include "win/root.h"

struct BenchSessionRoot {
  std::filesystem::path path;
  // `tag` names the temporary folder; `moduleFiles` are below bin/, `modules` go into the list.
  BenchSessionRoot(const std::string& tag, const std::vector<std::string>& moduleFiles,
                   const std::vector<std::string>& modules) {
    namespace fs = std::filesystem;
    path = makeBenchFolder(tag);
    if (path.empty()) std::abort();
    const fs::path from = TORQ_BUILD_ROOT;
    std::vector<std::string> files = {"bin/torqvane.arx", "bin/torqvane.msg", "bin/torqvane.lin", "bin/torqvane.ini",
                                      "bin/torqvane.cfg", "bin/torqvane.mnu", "bin/torqvane.lsp", "tools/xavcomm.dll",
                                      "tools/XavLink.dll"};
    for (const std::string& file : moduleFiles) files.push_back("bin/" + file);
    for (const std::string& file : files) {
      fs::create_directories((path / file).parent_path());
      fs::copy_file(from / file, path / file);
    }
    std::FILE* list = std::fopen((path / "bin/torqvane.rx").c_str(), "w");
    for (const std::string& module : modules) std::fprintf(list, "%s\n", module.c_str());
    std::fclose(list);
    setenv("TORQVANE_ROOT", path.c_str(), 1);
    win::setRoot(path.string());
  }
  ~BenchSessionRoot() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  BenchSessionRoot(const BenchSessionRoot&) = delete;
  BenchSessionRoot& operator=(const BenchSessionRoot&) = delete;
};
