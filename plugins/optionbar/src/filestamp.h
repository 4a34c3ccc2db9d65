// What identifies a file's contents for the toolbar's caches: its change time, size and inode.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "win/paths.h"

struct OptbarFileStamp {
  bool exists = false;
  int64_t modifiedNs = 0;
  int64_t size = 0;
  uint64_t inode = 0;
  bool operator==(const OptbarFileStamp& o) const {
    return exists == o.exists && modifiedNs == o.modifiedNs && size == o.size && inode == o.inode;
  }
  bool operator!=(const OptbarFileStamp& o) const { return !(*this == o); }
};

// The stamp of a path (Windows form); `exists` false when there is nothing there.
inline OptbarFileStamp tqOptbarFileStamp(const std::string& path) {
  struct stat st {};
  OptbarFileStamp s;
  if (::stat(win::nativePath(path).c_str(), &st) != 0) return s;
  s.exists = true;
  s.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  s.size = static_cast<int64_t>(st.st_size);
  s.inode = static_cast<uint64_t>(st.st_ino);
  return s;
}
