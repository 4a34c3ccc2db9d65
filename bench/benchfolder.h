// A new private folder for a benchmark's files, under $TMPDIR (else /tmp).
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <string>

// The folder made, named `tag`-XXXXXX; empty when it cannot be made.
inline std::string makeBenchFolder(const std::string& tag) {
  const char* tmp = std::getenv("TMPDIR");
  std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + tag + "-XXXXXX";
  return mkdtemp(name.data()) ? name : std::string();
}
