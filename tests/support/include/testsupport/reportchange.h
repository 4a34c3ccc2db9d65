// What a session changed in a checking script's report of a drawing: the report lines that went
// and the lines that came, each sorted, so a test names exactly the entities a command touched.
#pragma once

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

// The lines of a text; a last line without its line feed counts.
inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    out.push_back(text.substr(start, end - start));
  if (start < text.size()) out.push_back(text.substr(start));
  return out;
}

struct Change {
  std::vector<std::string> gone, came;
};

inline Change compare(const std::string& before, const std::string& after) {
  std::vector<std::string> a = lines(before), b = lines(after);
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  Change change;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(change.gone));
  std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(change.came));
  return change;
}

inline std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

}  // namespace testsupport
