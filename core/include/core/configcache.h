// The configuration files as the kernel's profile reads see them. While a command runs, a file is
// read once and its parsed contents serve every later read of that command; a command's start or
// end, or any profile write of this process, makes the next read look at the file's bytes again
// (and parse them only when they changed). Outside a command every read looks at the bytes.
#pragma once

#include <string>
#include <vector>

#include "win/profile.h"

class CTQConfigCache {
 public:
  // The parsed file (empty when it cannot be read); valid until the next call.
  const win::IniFile& file(const char* path);
  // A command starts or ends.
  void commandBoundary() { ++epoch_; }
  // How many times a file's bytes were read (for the benchmark and the tests).
  unsigned long reads() const { return reads_; }

 private:
  struct Entry {
    std::string path;   // as given
    std::string text;   // the bytes last read
    win::IniFile ini;
    unsigned long epoch = 0;
    unsigned long writes = 0;
  };
  std::vector<Entry> entries_;
  unsigned long epoch_ = 1;
  unsigned long reads_ = 0;
};

// The kernel's one cache.
CTQConfigCache& tqConfigCache();
