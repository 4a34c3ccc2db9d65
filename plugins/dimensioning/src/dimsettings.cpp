// The settings cache of the dimensioning module.
#include "dimsettings.h"

#include <sys/stat.h>

#include <map>
#include <string>
#include <utility>

#include "common/kernelsrv.h"
#include "win/paths.h"

namespace {

struct Stamp {
  std::string path;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = -1;
  long long modified = 0;   // nanoseconds
  bool operator==(const Stamp& other) const {
    return path == other.path && device == other.device && inode == other.inode && size == other.size &&
           modified == other.modified;
  }
};

struct Entry {
  bool found = false;
  double value = 0.0;
};

Stamp stampOf(const std::string& windowsPath) {
  Stamp stamp;
  stamp.path = windowsPath;
  struct stat info {};
  if (::stat(win::nativePath(windowsPath).c_str(), &info) == 0) {
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modified = static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
  }
  return stamp;
}

Stamp cachedStamp;
std::map<std::string, Entry> cached;
long reads = 0;

// The entry of section/key of the given kind, read through `read` when the file changed or the
// key was not asked for since.
template <typename Read>
const Entry& lookup(TQKernelSrv& kernel, const char* section, const char* key, char kind, Read read) {
  const Stamp now = stampOf(kernel.getCfgFile().GetString());
  if (!(now == cachedStamp)) {
    cached.clear();
    cachedStamp = now;
  }
  const std::string name = std::string(1, kind) + section + '\n' + key;
  auto it = cached.find(name);
  if (it != cached.end()) return it->second;
  ++reads;
  return cached.emplace(name, read()).first->second;
}

}  // namespace

int tqDimProfileInt(const char* section, const char* key, int* value) {
  TQKernelSrv* kernel = tqKernelSrv();
  if (!kernel || !section || !key || !value) return 0;
  const Entry& entry = lookup(*kernel, section, key, 'i', [&] {
    int read = 0;
    Entry e;
    e.found = kernel->getProfileInt(section, key, &read) != 0;
    e.value = read;
    return e;
  });
  if (!entry.found) return 0;
  *value = static_cast<int>(entry.value);
  return 1;
}

int tqDimProfileDist(const char* section, const char* key, double* value) {
  TQKernelSrv* kernel = tqKernelSrv();
  if (!kernel || !section || !key || !value) return 0;
  const Entry& entry = lookup(*kernel, section, key, 'd', [&] {
    double read = 0.0;
    Entry e;
    e.found = kernel->getProfileDist(section, key, &read) != 0;
    e.value = read;
    return e;
  });
  if (!entry.found) return 0;
  *value = entry.value;
  return 1;
}

long tqDimProfileReads() { return reads; }
