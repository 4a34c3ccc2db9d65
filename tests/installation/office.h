// An office of real users for the tests of a root a group shares: the group tqoffice with two
// members and the root's administrator (accounts made as root), and a fixture that copies the
// build's root and a new installation to upgrade it from, and runs the administrator's tool.
#pragma once

#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testsupport/process.h"
#include "testsupport/rootcopy.h"
#include "testsupport/users.h"

namespace officetest {

namespace fs = std::filesystem;
using testsupport::readText;

// Accounts with names, as an office has them: the group tqoffice with two members.
inline constexpr const char* kGroupName = "tqoffice";
inline constexpr gid_t kGid = 47200;
struct Member {
  const char* name;
  uid_t uid;
};
inline constexpr Member kAnna{"tqanna", 47201}, kBert{"tqbert", 47202}, kAdmin{"tqadmin", 47203};

// Why the accounts cannot be had ("" when they are there): made with groupadd/useradd as root.
inline std::string whyNoAccounts() {
  if (::geteuid() != 0) return "making accounts needs root";
  if (::access("/usr/sbin/useradd", X_OK) != 0) return "useradd is not installed";
  if (!::getgrnam(kGroupName) &&
      std::system(("groupadd -g " + std::to_string(kGid) + " " + kGroupName + " 2>/dev/null").c_str()) != 0)
    return "the group tqoffice cannot be made";
  const group* found = ::getgrnam(kGroupName);
  if (!found || found->gr_gid != kGid) return "the group tqoffice has another number here";
  for (const Member& m : {kAnna, kBert, kAdmin}) {
    if (!::getpwnam(m.name))
      std::system(("useradd -M -N -u " + std::to_string(m.uid) + " -g " + kGroupName + " -s /usr/sbin/nologin " +
                   m.name + " 2>/dev/null")
                      .c_str());
    const passwd* user = ::getpwnam(m.name);
    if (!user || user->pw_uid != m.uid || user->pw_gid != kGid) return std::string("the account ") + m.name + " differs";
  }
  return "";
}

struct Mode {
  uid_t uid;
  gid_t gid;
  mode_t mode;
};
inline Mode modeOf(const fs::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return {static_cast<uid_t>(-1), static_cast<gid_t>(-1), 0};
  return {st.st_uid, st.st_gid, st.st_mode & 07777};
}

inline void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

class UpgradeLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = fs::temp_directory_path() / ("torqvane-layout-" + std::to_string(::getpid()));
    fs::remove_all(base_);
    fs::create_directories(base_);
    ::chmod(base_.c_str(), 0755);
    root_ = base_ / "root";
    fresh_ = base_ / "new";
    said_ = (base_ / "said.txt").string();
  }
  void TearDown() override { fs::remove_all(base_); }
  // The root is a copy of its own, programs too: its layout changes their group, which must not
  // reach the build's root through a link. Both are the installation as built, not what a run left.
  void copyBoth() {
    testsupport::copyRoot(testsupport::env("TORQVANE_INSTALL"), root_, testsupport::Programs::copied);
    testsupport::copyRoot(testsupport::env("TORQVANE_INSTALL"), fresh_);
    ::chmod(root_.c_str(), 0755);
  }
  int tool(std::vector<std::string> args, const testsupport::TestUser* as = nullptr) {
    args.insert(args.begin(), (fresh_ / "bin" / "upgrade-root").string());
    if (as) args = testsupport::asUser(*as, args);
    return testsupport::runProgram(args, "/dev/null", said_);
  }
  std::string said() const { return readText(said_); }
  fs::path base_, root_, fresh_;
  std::string said_;
};

}  // namespace officetest
