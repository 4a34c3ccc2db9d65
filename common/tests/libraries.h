// Test support: the stand-in protocol and link libraries of the build ($TORQVANE_INSTALL/tools)
// copied into a temporary installation root.
#pragma once

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "win/files.h"
#include "win/testing.h"

namespace commontest {

inline void installLibrary(const win::test::TempRoot& root, const char* library, const std::string& folder) {
  const char* built = std::getenv("TORQVANE_INSTALL");
  ASSERT_NE(built, nullptr);
  std::string contents;
  ASSERT_TRUE(win::readFile(std::string(built) + "/tools/" + library, contents)) << library;
  ASSERT_TRUE(root.write(folder + "/" + library, contents));
}

}  // namespace commontest
