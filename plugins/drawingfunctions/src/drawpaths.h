// The file names of library drawings and imported DXF files, as callers give them with Windows
// or POSIX separators.
#pragma once

#include <string>

namespace drawlib {

// The path without the extension of its last component ("C:\parts.v2\shaft" stays as it is).
std::string withoutExtension(const std::string& path);

// The folder (with its closing separator: the last "\", or without one the last "/") and the
// name of a path without extension; a bare name lies in the folder "blk/".
struct LibraryPath {
  std::string folder, name;
};
LibraryPath libraryPath(const std::string& path);

}  // namespace drawlib
