// The settings files this process writes (profiles, registry hives): each write heard by one
// listener (the CAD host journals it, so that undoing a command takes its settings back), and
// the files written with what each held before the first write (for a test that holds a command
// to leave the settings as they were).
#pragma once

#include <functional>
#include <optional>
#include <set>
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

// Hears each replacement of a settings file that changed it (but the user's own state, see
// UserStateWrites): the file (native), what it held
// before (nullopt: none) and after. None by default.
using SettingsWriteListener =
    std::function<void(const std::string& file, const std::optional<std::string>& before, const std::string& after)>;
TQWIN void setSettingsWriteListener(SettingsWriteListener heard);

// While one lives, the settings this thread writes are the user's own state (a toolbar's place, a
// choice a toolbar or dialog remembers for the next time), kept from the moment the user makes
// it: the listener does not hear them, so no command takes them back, however it ends.
class TQWIN UserStateWrites {
 public:
  UserStateWrites();
  ~UserStateWrites();
  UserStateWrites(const UserStateWrites&) = delete;
  UserStateWrites& operator=(const UserStateWrites&) = delete;
};

// A settings file's lines by place: "[section]" for a section's head line, "[section]name" for a
// "name=value" line in it (INI files and registry hives alike).
TQWIN std::string settingsLinePlace(const std::string& section, const std::string& line);
// The places (settingsLinePlace) whose lines the user's own state writes changed in a file (native
// path): what a test that holds a command to leave the settings as they were leaves out.
TQWIN std::set<std::string> userStatePlaces(const std::string& file);

// Puts back what a file held before a write this process made (removes it when there was none),
// under the lock of its folder, when it still holds what that write left. False, the file left as
// it is, when it changed since (another program wrote it, errno EBUSY; the user's own state was
// written to it, errno EAGAIN) or cannot be written (errno says why).
TQWIN bool takeBackSettingsWrite(const std::string& file, const std::optional<std::string>& before,
                                 const std::string& after);

// A writer of a settings file: before it replaces the file, what the file holds (noted as the
// first content when it is the process's first write of it)...
TQWIN std::optional<std::string> settingsFileBeforeWrite(std::string_view path);
// ...and once it replaced it, the contents written (heard by the listener when they differ).
TQWIN void settingsFileWritten(std::string_view path, const std::optional<std::string>& before,
                               const std::string& after);

}  // namespace win
