// File names of library drawings and imported DXF files.
#include "drawpaths.h"

namespace drawlib {

std::string withoutExtension(const std::string& path) {
  const size_t dot = path.rfind('.');
  const size_t separator = path.find_last_of("\\/");
  // A dot before the last separator belongs to a folder name, so nothing is cut there.
  if (dot == std::string::npos || (separator != std::string::npos && dot < separator)) return path;
  return path.substr(0, dot);
}

// A backslash wins over a later slash: "C:\lib\a/b.dwg" gives the folder "C:\lib\" and the name
// "a/b".
LibraryPath libraryPath(const std::string& path) {
  const std::string stem = withoutExtension(path);
  size_t separator = stem.rfind('\\');
  if (separator == std::string::npos) separator = stem.rfind('/');
  if (separator == std::string::npos) return {"blk/", stem};
  return {stem.substr(0, separator + 1), stem.substr(separator + 1)};
}

}  // namespace drawlib
