// The settings files this process writes: what each held before its first write, the listener of
// each write, and taking a write back.
#include "win/settingsfiles.h"

#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "internal.h"
#include "win/files.h"
#include "win/folderlock.h"
#include "win/paths.h"

namespace win {

namespace {

std::mutex gMutex;
std::vector<WrittenSettingsFile> gWritten;
SettingsWriteListener gListener;

}  // namespace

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
  for (const WrittenSettingsFile& w : gWritten)
    if (w.file == file) return now;
  gWritten.push_back({file, now});
  return now;
}

void settingsFileWritten(std::string_view path, const std::optional<std::string>& before, const std::string& after) {
  if (before && *before == after) return;
  SettingsWriteListener heard;
  {
    std::lock_guard<std::mutex> hold(gMutex);
    heard = gListener;
  }
  if (heard) heard(nativePath(path), before, after);
}

bool takeBackSettingsWrite(const std::string& file, const std::optional<std::string>& before,
                           const std::string& after) {
  const size_t slash = file.find_last_of('/');
  FolderLock lock(slash == std::string::npos || slash == 0 ? "/" : file.substr(0, slash));
  if (!lock.held()) {
    errno = lock.error();
    return false;
  }
  const std::optional<std::string> now = readFile(file);
  if (!now || *now != after) {
    errno = EBUSY;
    return false;
  }
  detail::countProfileWrite();  // readers that keep a profile's contents read it again
  if (before) return writeFileAtomic(file, *before);
  return unlink(file.c_str()) == 0;
}

}  // namespace win
