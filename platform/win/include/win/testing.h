// Test support: a fresh temporary installation root with the standard layout, made current for
// the process, with recorder, answer queue, clock, clipboard and registry reset; removed again
// at the end. `win::test::RootTest` is a GoogleTest fixture built on it (tests only).
#pragma once

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "win/types.h"

namespace win::test {

// Resets the process-wide state of the stand-in: recorder (events, transcript, listener),
// answer queue (and fallback), fixed clock and serial, clipboard, loaded registry hives,
// current directory back to the one at start-up.
TQWIN void resetState();

class TQWIN TempRoot {
 public:
  // Makes <TMPDIR>/torqvane-root-XXXXXX with the standard layout and the marker of an
  // installation (an empty bin/libtqwin.so), sets it as the root and resets the state. At the end the automatic root choice returns and the folder is removed
  // (kept when TORQVANE_KEEP_ROOT is set).
  TempRoot();
  ~TempRoot();
  TempRoot(const TempRoot&) = delete;
  TempRoot& operator=(const TempRoot&) = delete;

  const std::string& path() const { return path_; }
  // Native path below the root.
  std::string native(std::string_view relative) const;
  // Writes a file below the root (folders made as needed).
  bool write(std::string_view relative, std::string_view contents) const;
  // Reads a file below the root ("" when missing).
  std::string read(std::string_view relative) const;
  // Copies a folder of the build's installation root ($TORQVANE_INSTALL/<relative>) into this root
  // (e.g. "data", "registry"); false when there is nothing to copy.
  bool copyFromInstall(std::string_view relative) const;

 private:
  std::string path_;
};

}  // namespace win::test

namespace win::test {
// Fixture: every test gets its own fresh root.
class RootTest : public ::testing::Test {
 protected:
  TempRoot root;
};
}  // namespace win::test
