// Users of a shared installation root in tests: two members of one group and one outsider, by
// number (no accounts needed). A test runs a program as one of them (setpriv) or a piece of its
// own code in a child process switched to one; only root may switch, so such tests skip elsewhere.
#pragma once

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "testsupport/rootcopy.h"

namespace testsupport {

struct TestUser {
  uid_t uid;
  gid_t gid;
};
inline constexpr gid_t kOfficeGroup = 47100;
inline constexpr TestUser kMemberA{47101, kOfficeGroup};
inline constexpr TestUser kMemberB{47102, kOfficeGroup};
inline constexpr TestUser kOutsider{47109, 47109};

// Why this test cannot act as other users ("" when it can): for GTEST_SKIP.
inline std::string whyNoOtherUsers() {
  if (::geteuid() != 0) return "acting as other users needs root";
  if (::access("/usr/bin/setpriv", X_OK) != 0) return "setpriv (util-linux) is not installed";
  return "";
}

// The command line that runs `args` as `user` (its group alone) with `umask`.
inline std::vector<std::string> asUser(const TestUser& user, const std::vector<std::string>& args,
                                       const std::string& umask = "022") {
  std::vector<std::string> line{"/usr/bin/setpriv", "--reuid=" + std::to_string(user.uid),
                                "--regid=" + std::to_string(user.gid), "--clear-groups", "--", "/bin/sh", "-c",
                                "umask " + umask + " && exec \"$@\"", "sh"};
  line.insert(line.end(), args.begin(), args.end());
  return line;
}

// Runs `body` in a child process switched to `user` with `umask`; answers its exit status (the
// body's answer: 0 for true), -1 when the child could not switch or did not end normally.
inline int inChildAs(const TestUser& user, mode_t umask, const std::function<bool()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setresgid(user.gid, user.gid, user.gid) != 0 ||
        ::setresuid(user.uid, user.uid, user.uid) != 0)
      ::_exit(2);
    ::umask(umask);
    ::_exit(body() ? 0 : 1);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// 0 when `user` reaches `path` (enters every folder on its way and may run or enter it), else the
// reason (errno).
inline int reaches(const TestUser& user, const std::string& path) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setresgid(user.gid, user.gid, user.gid) != 0 ||
        ::setresuid(user.uid, user.uid, user.uid) != 0)
      ::_exit(EPERM);
    ::_exit(::access(path.c_str(), X_OK) == 0 ? 0 : errno);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return EINVAL;
  return WIFEXITED(status) ? WEXITSTATUS(status) : EINVAL;
}

// Why `user` cannot work in a test's folder ("" when they can): for GTEST_SKIP. The folders above
// it are the system's (TMPDIR), which a test does not open.
inline std::string whyUnreachable(const TestUser& user, const std::string& folder) {
  const int error = reaches(user, folder);
  if (error == 0) return "";
  return "uid " + std::to_string(user.uid) + " cannot enter the test's folder " + folder + " (" + std::strerror(error) +
         "): set TMPDIR to a folder every user enters";
}

// The installation `install` as `user` may run it: itself where they enter its bin/, else a
// copy at `copy` (programs linked where the file system allows, every folder open to all), for a
// build that lies where only its owner enters (a clone in a private folder).
inline std::string installFor(const TestUser& user, const std::string& install, const std::string& copy) {
  if (reaches(user, install + "/bin") == 0) return install;
  copyRoot(install, copy);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(copy))
    if (entry.is_directory()) ::chmod(entry.path().c_str(), 0755);
  ::chmod(copy.c_str(), 0755);
  return copy;
}

// Shares a root with a group as docs/root.md says, laying it out as the administrator's tool
// (upgrade-root --setup) does: the group owns it; the folders more than one user writes
// (protocols, tmp, profiles, drives, data, the material database) are the group's to write and
// setgid, protocols/, tmp/ and outbox/ sticky too, with the store's own file protocols/.store the
// administrator's for the group to write; users/ is the administrator's, and holds a folder of each
// member's own (here the two test members', by number); programs, libraries and the settings
// hives stay the administrator's; other users are kept out. The folder is first opened to its
// group (a test's temporary root is private).
inline bool shareRoot(const std::string& root, gid_t group, const std::vector<TestUser>& members = {kMemberA, kMemberB}) {
  if (::chmod(root.c_str(), 0750) != 0) return false;
  std::string command =
      "cd '" + root + "' && mkdir -p protocols tmp registry windows/system windows/system32 drive_c data bin/Mat "
      "users outbox && touch protocols/.store && chgrp -R " + std::to_string(group) +
      " . && chmod g+s,g-w,o-rwx . && chmod -R g+w protocols windows drive_c data bin/Mat && chmod g+w,+t tmp protocols && "
      "chmod -R g-w registry && chmod 2750 users && chmod 3770 outbox && "
      "find protocols tmp windows drive_c data bin/Mat -type d -exec chmod g+s {} +";
  for (const TestUser& member : members)
    if (member.gid == group)
      command += " && install -d -m 700 -o " + std::to_string(member.uid) + " -g " + std::to_string(group) +
                 " users/uid-" + std::to_string(member.uid);
  return std::system(command.c_str()) == 0;
}

}  // namespace testsupport
