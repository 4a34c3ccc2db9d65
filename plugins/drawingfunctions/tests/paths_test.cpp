// File names of imported DXF files and library drawings: the extension goes only from the last
// path component, and a bare library name lies in blk/.
#include <string>

#include <gtest/gtest.h>

#include "drawpaths.h"

namespace {

TEST(DrawPaths, ExtensionLeavesOnlyTheLastComponent) {
  const std::pair<const char*, const char*> rows[] = {
      {"C:\\parts\\shaft.prt", "C:\\parts\\shaft"},
      {"C:\\parts\\shaft", "C:\\parts\\shaft"},
      {"C:\\parts.v2\\shaft", "C:\\parts.v2\\shaft"},
      {"/srv/parts.v2/shaft.tar.dxf", "/srv/parts.v2/shaft.tar"},
      {"flange", "flange"},
      {"flange.dwg", "flange"},
      {"", ""},
  };
  for (const auto& [path, expected] : rows) EXPECT_EQ(drawlib::withoutExtension(path), expected) << path;
}

TEST(DrawPaths, LibraryFolderAndName) {
  struct Row {
    const char *path, *folder, *name;
  };
  const Row rows[] = {
      {"flange", "blk/", "flange"},
      {"flange.dwg", "blk/", "flange"},
      {"D:\\lib\\flange.dwg", "D:\\lib\\", "flange"},
      {"D:\\lib.old\\flange", "D:\\lib.old\\", "flange"},
      {"/srv/lib/nut.prt", "/srv/lib/", "nut"},
      {"a/b\\c.dwg", "a/b\\", "c"},  // the last backslash splits, even before a slash
  };
  for (const Row& r : rows) {
    const drawlib::LibraryPath got = drawlib::libraryPath(r.path);
    EXPECT_EQ(got.folder, r.folder) << r.path;
    EXPECT_EQ(got.name, r.name) << r.path;
  }
}

}  // namespace
