// A lock held by another process, as another program or a member of a shared root holds one: a
// child that takes flock on a folder (or on a file it makes, holding a text) and keeps it until
// it is killed.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "testsupport/users.h"

namespace testsupport {

// Starts the holder, switched to `user` when one is given; with `text`, `path` is a file it makes
// holding that text, else a folder. Answers its process number once it holds the lock (LOCK_EX
// or LOCK_SH), -1 when it could not. The caller kills it (SIGKILL) and waits for it.
inline pid_t holdLock(const std::string& path, std::optional<TestUser> user = std::nullopt,
                      const std::string& text = "", int operation = LOCK_EX) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (user && (::setgroups(0, nullptr) != 0 || ::setresgid(user->gid, user->gid, user->gid) != 0 ||
                 ::setresuid(user->uid, user->uid, user->uid) != 0))
      ::_exit(2);
    const int fd = text.empty() ? ::open(path.c_str(), O_RDONLY | O_DIRECTORY) : ::open(path.c_str(), O_RDWR | O_CREAT, 0644);
    if (fd < 0 || ::flock(fd, operation) != 0) ::_exit(1);
    if (!text.empty() && ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) ::_exit(1);
    if (::write(ready[1], "x", 1) != 1) ::_exit(1);
    ::pause();
    ::_exit(0);
  }
  ::close(ready[1]);
  char c = 0;
  const bool held = pid > 0 && ::read(ready[0], &c, 1) == 1;
  ::close(ready[0]);
  if (held) return pid;
  if (pid > 0) ::waitpid(pid, nullptr, 0);
  return -1;
}

}  // namespace testsupport
