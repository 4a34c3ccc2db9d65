// A copy of an installation root for tests that change it or move it. The copy is the installation
// as the build lays it out, whatever a run of the programs or the demonstration left in the root
// (protocols/, outbox/, tmp/, users/, a drawing, a changed profile): the data files as the sources
// ship them (TORQVANE_SOURCE/data), the files the build makes beside them (bin/shipped.sha256 and
// what it names), and the built programs and libraries (the executable ELF files). Programs are
// linked where the file system allows it (they are large and never written) unless asked to be
// copied (a test that changes their group or owner); everything else is copied, so nothing done to
// the copy changes the build's root.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <system_error>

namespace testsupport {

enum class Programs { linked, copied };

// Whether `file` is a built program or library: executable by its owner and an ELF file.
inline bool builtProgram(const std::filesystem::directory_entry& file) {
  namespace fs = std::filesystem;
  if ((file.symlink_status().permissions() & fs::perms::owner_exec) == fs::perms::none) return false;
  char magic[4] = {};
  std::ifstream(file.path(), std::ios::binary).read(magic, sizeof magic);
  return magic[0] == 0x7f && magic[1] == 'E' && magic[2] == 'L' && magic[3] == 'F';
}

inline void copyRoot(const std::filesystem::path& from, const std::filesystem::path& to,
                     Programs programs = Programs::linked) {
  namespace fs = std::filesystem;
  const char* source = std::getenv("TORQVANE_SOURCE");
  const fs::path shipped = source && *source ? fs::path(source) / "data" : fs::path();
  // The build's own files beside the data: the list of what the root ships where its users write,
  // and the files it names that the data does not hold (the shipped user hive).
  std::set<fs::path> made{"bin/shipped.sha256"};
  std::ifstream list(from / "bin" / "shipped.sha256");
  for (std::string line; std::getline(list, line);)
    if (line.size() > 66) made.insert(fs::path(line.substr(66)).lexically_normal());
  fs::create_directories(to);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from)) {
    const fs::path relative = fs::relative(entry.path(), from);
    const fs::path target = to / relative;
    if (entry.is_directory() && !entry.is_symlink()) continue;   // made as what it holds needs it
    const bool data = !shipped.empty() && fs::is_regular_file(shipped / relative);
    const bool program = !data && entry.is_regular_file() && builtProgram(entry);
    if (!shipped.empty() && !data && !program && !made.count(relative)) continue;   // left by a run
    fs::create_directories(target.parent_path());
    std::error_code linked = std::make_error_code(std::errc::operation_not_permitted);
    if (program && programs == Programs::linked) fs::create_hard_link(entry.path(), target, linked);
    if (linked) fs::copy_file(data ? shipped / relative : entry.path(), target, fs::copy_options::overwrite_existing);
  }
}

}  // namespace testsupport
