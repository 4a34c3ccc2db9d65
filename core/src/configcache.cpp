// The configuration cache: one read of a file per command (see configcache.h).
#include "core/configcache.h"

#include "cad/resbuf.h"
#include "cad/sysvars.h"
#include "win/files.h"

namespace {

// Whether a host command runs (CMDACTIVE); false without a host.
bool commandRuns() {
  resbuf value{};
  return acedGetVar("CMDACTIVE", &value) == RTNORM && value.restype == RTSHORT && (value.resval.rint & 1);
}

}  // namespace

const win::IniFile& CTQConfigCache::file(const char* path) {
  static const win::IniFile empty;
  if (!path) return empty;
  Entry* entry = nullptr;
  for (Entry& e : entries_)
    if (e.path == path) entry = &e;
  const unsigned long writes = win::profileWriteCount();
  if (entry && entry->epoch == epoch_ && entry->writes == writes && commandRuns()) return entry->ini;
  if (!entry) {
    entries_.push_back(Entry{path, {}, {}, 0, 0});
    entry = &entries_.back();
    entry->ini.parse("");
  }
  std::string text;
  if (!win::readFile(win::profilePath(path), text)) text.clear();
  ++reads_;
  if (text != entry->text) {
    entry->ini.parse(text);
    entry->text = std::move(text);
  }
  entry->epoch = epoch_;
  entry->writes = writes;
  return entry->ini;
}

CTQConfigCache& tqConfigCache() {
  static CTQConfigCache cache;
  return cache;
}
