// Every test program sets up its own environment. Run by ctest it is given TORQVANE_BUILD,
// TORQVANE_SOURCE and TORQVANE_INSTALL; run by hand it takes them from its own place
// (<build>/tests-bin/<program>), the build's CMakeCache.txt and the root the build lays out.
#include <limits.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

std::string parentOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string sourceOfBuild(const std::string& build) {
  std::ifstream cache(build + "/CMakeCache.txt");
  const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
  for (std::string line; std::getline(cache, line);)
    if (line.compare(0, key.size(), key) == 0) return line.substr(key.size());
  return {};
}

void setDefault(const char* name, const std::string& value) {
  if (!value.empty()) setenv(name, value.c_str(), 0);   // a value already given wins
}

const bool environmentSet = [] {
  char self[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return false;
  const std::string build = std::getenv("TORQVANE_BUILD") ? std::getenv("TORQVANE_BUILD")
                                                          : parentOf(parentOf(std::string(self, static_cast<size_t>(n))));
  setDefault("TORQVANE_BUILD", build);
  setDefault("TORQVANE_SOURCE", sourceOfBuild(build));
  setDefault("TORQVANE_INSTALL", build + "/root");
  return true;
}();

}  // namespace

// Leaks are not what these tests look for (ctest says the same with ASAN_OPTIONS).
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
