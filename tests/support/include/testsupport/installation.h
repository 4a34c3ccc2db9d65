// A copy of the build's installation root for tests that run its programs as a user does:
// programs and libraries are linked where the file system allows it (they are large and never
// written), everything else is copied, so that the runs change nothing of the build's root.
#pragma once

#include <filesystem>
#include <system_error>

namespace testsupport {

inline void copyInstallation(const std::filesystem::path& from, const std::filesystem::path& to) {
  namespace fs = std::filesystem;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from)) {
    const fs::path target = to / fs::relative(entry.path(), from);
    if (entry.is_directory()) {
      fs::create_directories(target);
      continue;
    }
    std::error_code linked;
    if ((entry.status().permissions() & fs::perms::owner_exec) != fs::perms::none)
      fs::create_hard_link(entry.path(), target, linked);
    else
      linked = std::make_error_code(std::errc::operation_not_permitted);
    if (linked) fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
  }
}

}  // namespace testsupport
