// A folder made faulty for one child process, to test failed saves: in a private mount namespace
// a small file system is mounted over the folder with a copy of its files, then filled to the last
// byte (a full disk) or made read-only. Nothing outside the child sees the change; the folder's
// files as the child left them are copied out afterwards for the test to compare.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

enum class DiskFault { Full, ReadOnly };

// Each fault with the system's reason a program names for it.
struct DiskFaultCase {
  DiskFault fault;
  const char* reason;
};
inline constexpr DiskFaultCase kDiskFaults[] = {
    {DiskFault::Full, "No space left on device"},
    {DiskFault::ReadOnly, "Read-only file system"},
};

namespace detail {

inline bool writeWhole(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out.flush());
}

inline std::vector<std::pair<std::string, std::string>> folderFiles(const std::string& folder) {
  std::vector<std::pair<std::string, std::string>> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files.emplace_back(entry.path().filename().string(),
                       std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  }
  return files;
}

// A mount namespace of our own: directly as root, else inside a user namespace.
inline bool privateMounts() {
  if (::unshare(CLONE_NEWNS) != 0) {
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    writeWhole("/proc/self/setgroups", "deny");
    if (!writeWhole("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n")) return false;
    if (!writeWhole("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n")) return false;
  }
  return ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Writes zeros into a hidden file until the file system has no byte left.
inline void fill(const std::string& folder) {
  const int fd = ::open((folder + "/.filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const std::vector<char> zeros(4096, 0);
  for (size_t chunk : {zeros.size(), static_cast<size_t>(1)})
    while (::write(fd, zeros.data(), chunk) > 0) {
    }
  ::close(fd);
}

constexpr int kNoPrivateMount = 125;

}  // namespace detail

// Runs `body` in a child process that sees the native folder `folder` faulty; the folder's files
// afterwards land in `after` (created). Answers body's result (0-124), or -1 when this system
// gives the test no private mount (the caller then skips).
inline int withFaultyFolder(const std::string& folder, DiskFault fault, const std::function<int()>& body,
                            const std::string& after) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const auto files = detail::folderFiles(folder);
    if (!detail::privateMounts() || ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k,mode=0755") != 0)
      ::_exit(detail::kNoPrivateMount);
    for (const auto& [name, text] : files) detail::writeWhole(folder + "/" + name, text);
    if (fault == DiskFault::Full) detail::fill(folder);
    if (fault == DiskFault::ReadOnly &&
        ::mount("tmpfs", folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
      ::_exit(detail::kNoPrivateMount);
    const int result = body();
    std::filesystem::create_directories(after, ec);
    for (const auto& [name, text] : detail::folderFiles(folder))
      if (name != ".filler") detail::writeWhole(after + "/" + name, text);
    std::fflush(nullptr);
    ::_exit(result);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) == detail::kNoPrivateMount) return -1;
  return WEXITSTATUS(status);
}

}  // namespace testsupport
