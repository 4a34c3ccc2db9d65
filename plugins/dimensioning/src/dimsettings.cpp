// The settings cache of the dimensioning module.
#include "dimsettings.h"

#include <map>
#include <string>
#include <utility>

#include "common/kernelsrv.h"
#include "win/files.h"

namespace {

struct Entry {
  bool found = false;
  double value = 0.0;
};

// The configuration file as last read: its name and its stamp.
struct Stamp {
  std::string path;
  win::FileStamp file;
  bool operator==(const Stamp&) const = default;
};

Stamp stampOf(const std::string& windowsPath) { return {windowsPath, win::fileStamp(windowsPath)}; }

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
