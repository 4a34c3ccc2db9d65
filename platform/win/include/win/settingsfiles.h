// The settings files this process writes (profiles, registry hives): each write heard by one
// listener (the CAD host journals it, so that undoing a command takes its settings back), and
// the files written with what each held before the first write (for a test that holds a command
// to leave the settings as they were).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win/types.h"

namespace win {

struct WrittenSettingsFile {
  std::string file;                   // native path
  std::optional<std::string> before;  // nullopt: there was no such file
};

// In the order first written.
TQWIN std::vector<WrittenSettingsFile> settingsFilesWritten();

// Hears each replacement of a settings file that changed it: the file (native), what it held
// before (nullopt: none) and after. None by default.
using SettingsWriteListener =
    std::function<void(const std::string& file, const std::optional<std::string>& before, const std::string& after)>;
TQWIN void setSettingsWriteListener(SettingsWriteListener heard);

// Puts back what a file held before a write this process made (removes it when there was none),
// under the lock of its folder, when it still holds what that write left. False, the file left as
// it is, when it changed since (another program wrote it, errno EBUSY) or cannot be written
// (errno says why).
TQWIN bool takeBackSettingsWrite(const std::string& file, const std::optional<std::string>& before,
                                 const std::string& after);

// A writer of a settings file: before it replaces the file, what the file holds (noted as the
// first content when it is the process's first write of it)...
TQWIN std::optional<std::string> settingsFileBeforeWrite(std::string_view path);
// ...and once it replaced it, the contents written (heard by the listener when they differ).
TQWIN void settingsFileWritten(std::string_view path, const std::optional<std::string>& before,
                               const std::string& after);

}  // namespace win
