// The settings files this process writes: what each held before its first write, the listener of
// each write, and taking a write back.
#include "win/settingsfiles.h"

#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>

#include "internal.h"
#include "win/files.h"
#include "win/folderlock.h"
#include "win/paths.h"

namespace win {

namespace {

// Remembers what each settings file held before its first write and tells a single listener of
// later changes, all under gMutex. A writer calls settingsFileBeforeWrite, writes, then passes the
// returned text and the new text to settingsFileWritten. While a UserStateWrites object lives on
// the thread, its writes go to the two user-state maps instead of the listener.
// takeBackSettingsWrite undoes a write if the file still holds exactly what that write left.
std::mutex gMutex;
std::vector<WrittenSettingsFile> gWritten;
SettingsWriteListener gListener;
thread_local int tUserStateWrites = 0;
std::map<std::string, std::string> gUserStateAfter;  // by file: what the user's last state write left
std::map<std::string, std::set<std::string>> gUserStatePlaces;  // by file

// Each line of a settings text by its place.
std::map<std::string, std::string> linesByPlace(const std::optional<std::string>& text) {
  std::map<std::string, std::string> lines;
  if (!text) return lines;
  std::string section;
  size_t at = 0;
  while (at < text->size()) {
    size_t end = text->find('\n', at);
    if (end == std::string::npos) end = text->size();
    std::string line = text->substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[') section = line;
    // A repeated key overwrites the earlier entry, so the last of the duplicates is the one
    // compared.
    lines[settingsLinePlace(section, line)] = line;
    at = end + 1;
  }
  return lines;
}

}  // namespace

// Under "[View]" the line "Zoom=2" has the place "[View]Zoom". A line without '=' counts whole,
// and a section header is its own place.
std::string settingsLinePlace(const std::string& section, const std::string& line) {
  if (!line.empty() && line[0] == '[') return line;
  return section + line.substr(0, line.find('='));
}

std::set<std::string> userStatePlaces(const std::string& file) {
  std::lock_guard<std::mutex> hold(gMutex);
  const auto found = gUserStatePlaces.find(file);
  return found == gUserStatePlaces.end() ? std::set<std::string>() : found->second;
}

// A count rather than a flag lets scopes nest: the end of an inner one leaves the outer in force.
// Being thread-local, it must fall on the thread that raised it.
UserStateWrites::UserStateWrites() { ++tUserStateWrites; }
UserStateWrites::~UserStateWrites() { --tUserStateWrites; }

std::vector<WrittenSettingsFile> settingsFilesWritten() {
  std::lock_guard<std::mutex> hold(gMutex);
  return gWritten;
}

void setSettingsWriteListener(SettingsWriteListener heard) {
  std::lock_guard<std::mutex> hold(gMutex);
  gListener = std::move(heard);
}

std::optional<std::string> settingsFileBeforeWrite(std::string_view path) {
  const std::string file = nativePath(path);
  std::optional<std::string> now = readFile(file);
  std::lock_guard<std::mutex> hold(gMutex);
  // A file already listed keeps its first contents; the caller still gets the present ones.
  for (const WrittenSettingsFile& w : gWritten)
    if (w.file == file) return now;
  gWritten.push_back({file, now});
  return now;
}

void settingsFileWritten(std::string_view path, const std::optional<std::string>& before, const std::string& after) {
  if (before && *before == after) return;
  SettingsWriteListener heard;
  {
    // The lock ends with this block, before the listener runs, so a listener may call back into
    // functions that take gMutex, which is not recursive.
    std::lock_guard<std::mutex> hold(gMutex);
    if (tUserStateWrites > 0) {
      const std::string file = nativePath(path);
      gUserStateAfter[file] = after;
      const auto old = linesByPlace(before), now = linesByPlace(after);
      std::set<std::string>& places = gUserStatePlaces[file];
      // Places add up over successive writes: added and changed lines here, removed ones in the
      // next loop.
      for (const auto& [place, line] : now)
        if (!old.count(place) || old.at(place) != line) places.insert(place);
      for (const auto& [place, line] : old)
        if (!now.count(place)) places.insert(place);
      return;
    }
    // An ordinary write ends the file's standing as last left by the user's state.
    gUserStateAfter.erase(nativePath(path));
    heard = gListener;
  }
  if (heard) heard(nativePath(path), before, after);
}

bool takeBackSettingsWrite(const std::string& file, const std::optional<std::string>& before,
                           const std::string& after) {
  const size_t slash = file.find_last_of('/');
  // Taken before the read and held until the return, so comparison and replacement fall under one
  // hold.
  FolderLock lock(slash == std::string::npos || slash == 0 ? "/" : file.substr(0, slash));
  if (!lock.held()) {
    errno = lock.error();
    return false;
  }
  const std::optional<std::string> now = readFile(file);
  if (!now || *now != after) {
    std::lock_guard<std::mutex> hold(gMutex);
    const auto user = gUserStateAfter.find(file);
    // EAGAIN says the differing text is what the user's last state write left; another text, or an
    // unreadable file, gives EBUSY.
    errno = now && user != gUserStateAfter.end() && user->second == *now ? EAGAIN : EBUSY;
    return false;
  }
  detail::countProfileWrite();  // readers that keep a profile's contents read it again
  // Without an earlier text the file is removed, not left empty.
  if (before) return writeFileAtomic(file, *before);
  return unlink(file.c_str()) == 0;
}

}  // namespace win
