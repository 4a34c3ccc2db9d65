// The folder of an HTML report's files, as its page links it: beside the page STEM.htm, the folder
// "STEM_files-XXXXXX/" (with its trailing "/"); empty when the page links none.
#pragma once

#include <string>

namespace testsupport {

inline std::string reportFilesFolder(const std::string& page, const std::string& stem = "CalcProt") {
  const std::string start = stem + "_files-";
  const size_t length = start.size() + 7;
  const size_t at = page.find(start);
  if (at == std::string::npos || at + length > page.size() || page[at + length - 1] != '/') return {};
  return page.substr(at, length);
}

}  // namespace testsupport
