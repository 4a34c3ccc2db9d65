// The administrator's tool on a root a group shares: upgrade-root lays out every folder more than
// one user writes, and a folder of each member's own, mends a root of the earlier recipe (or names
// what only root may mend), keeps the ACL entries of what it replaces, checks the space it needs
// before it replaces anything, and is the administrator's alone to run. The members' programs
// make no folder of that layout.
#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testsupport/faultydisk.h"
#include "testsupport/process.h"
#include "testsupport/rootcopy.h"
#include "testsupport/users.h"

namespace fs = std::filesystem;
using testsupport::readText;

namespace {

// Accounts with names, as an office has them: the group tqoffice with two members.
constexpr const char* kGroupName = "tqoffice";
constexpr gid_t kGid = 47200;
struct Member {
  const char* name;
  uid_t uid;
};
constexpr Member kAnna{"tqanna", 47201}, kBert{"tqbert", 47202};

// Why the accounts cannot be had ("" when they are there): made with groupadd/useradd as root.
std::string whyNoAccounts() {
  if (::geteuid() != 0) return "making accounts needs root";
  if (::access("/usr/sbin/useradd", X_OK) != 0) return "useradd is not installed";
  if (!::getgrnam(kGroupName) &&
      std::system(("groupadd -g " + std::to_string(kGid) + " " + kGroupName + " 2>/dev/null").c_str()) != 0)
    return "the group tqoffice cannot be made";
  const group* found = ::getgrnam(kGroupName);
  if (!found || found->gr_gid != kGid) return "the group tqoffice has another number here";
  for (const Member& m : {kAnna, kBert}) {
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
Mode modeOf(const fs::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return {static_cast<uid_t>(-1), static_cast<gid_t>(-1), 0};
  return {st.st_uid, st.st_gid, st.st_mode & 07777};
}

void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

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
  // reach the build's root through a link.
  void copyBoth() {
    fs::copy(testsupport::env("TORQVANE_INSTALL"), root_, fs::copy_options::recursive);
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

// A root of the earlier recipe (registry/ the group's to write, users/ and outbox/ made by a
// member, a member's folder planted by another as a link, one restored without owners) is
// mended by the upgrade: after it every member's run works, and each folder is as docs/root.md
// gives it. A member renamed finds their folder under the new name.
TEST_F(UpgradeLayoutTest, AnUpgradeMendsARootOfTheEarlierRecipe) {
  if (const std::string why = whyNoAccounts(); !why.empty()) GTEST_SKIP() << why;
  copyBoth();
  const std::string recipe =
      "cd '" + root_.string() + "' && chgrp -R " + kGroupName +
      " . && chmod g+ws,o-rwx,+t . && mkdir -p protocols tmp registry windows drive_c data bin/Mat && "
      "chmod -R g+w protocols windows drive_c data bin/Mat registry && chmod g+w tmp && "
      "find protocols tmp windows drive_c data bin/Mat -type d -exec chmod g+s {} +";
  ASSERT_EQ(std::system(recipe.c_str()), 0);
  const testsupport::TestUser anna{kAnna.uid, kGid}, bert{kBert.uid, kGid};
  for (const char* folder : {"users", "outbox"}) {
    ASSERT_EQ(testsupport::runProgram(testsupport::asUser(anna, {"/bin/mkdir", "-m", "3775", (root_ / folder).string()})), 0);
  }
  ASSERT_EQ(testsupport::runProgram(testsupport::asUser(anna, {"/bin/ln", "-s", "/tmp", (root_ / "users" / "tqbert").string()})),
            0);
  fs::create_directories(root_ / "users" / "tqanna" / "registry");   // restored by root, without owners
  write(root_ / "users" / "tqanna" / "registry" / "HKCU.reg", "REGEDIT4\r\n");
  const std::string calchost = (root_ / "bin" / "calchost").string();
  // Before: a member's run fails.
  EXPECT_NE(testsupport::runProgram(testsupport::asUser(bert, {calchost, "run", "rotacalc", "B0", "--create", "--send",
                                                               "1010", "--send", "1003"})),
            0);

  // A member who runs the tool is told, in one line, who runs it.
  EXPECT_EQ(tool({root_.string()}, &anna), 1);
  EXPECT_EQ(said(), "upgrade-root: " + root_.string() + " is root's: only the root's administrator (root) or root "
                    "upgrades it or lays it out; nothing was changed\n");

  ASSERT_EQ(tool({root_.string()}), 0) << said();
  EXPECT_NE(said().find("laid out: users/tqbert (what tqanna put there is now users/tqbert:planted)"), std::string::npos)
      << said();
  EXPECT_NE(said().find("laid out: users/tqanna (given to its user"), std::string::npos) << said();
  const struct {
    const char* folder;
    mode_t mode;
  } rows[] = {{"users", 02750}, {"outbox", 03770}, {"protocols", 02775}, {"drive_c", 02775}, {"windows/system", 02775}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.folder);
    const Mode m = modeOf(root_ / row.folder);
    EXPECT_EQ(m.uid, 0u);
    EXPECT_EQ(m.gid, kGid);
    EXPECT_EQ(m.mode, row.mode) << std::oct << m.mode;
  }
  for (const Member& m : {kAnna, kBert}) {
    SCOPED_TRACE(m.name);
    const Mode own = modeOf(root_ / "users" / m.name);
    EXPECT_EQ(own.uid, m.uid);
    EXPECT_EQ(own.mode & 022, 0u);
  }
  EXPECT_EQ(modeOf(root_ / "registry").mode & 020, 0u);
  EXPECT_EQ(modeOf(root_ / "users" / "tqanna" / "registry" / "HKCU.reg").uid, kAnna.uid);
  EXPECT_TRUE(fs::is_symlink(root_ / "users" / "tqbert:planted"));
  for (const auto& [user, name] : {std::pair{anna, "A1"}, {bert, "B1"}}) {
    EXPECT_EQ(testsupport::runProgram(testsupport::asUser(user, {calchost, "run", "rotacalc", name, "--create", "--send",
                                                                 "1010", "--send", "1003"}),
                                      "/dev/null", "/dev/null", said_),
              0)
        << said();
  }

  // Bert's login was tqformer before: his folder takes the name he has now, with what it holds.
  fs::rename(root_ / "users" / "tqbert", root_ / "users" / "tqformer");
  ASSERT_EQ(tool({"--setup", kGroupName, root_.string()}), 0) << said();
  EXPECT_NE(said().find("laid out: users/tqbert (users/tqformer renamed: its user's login is tqbert now)"),
            std::string::npos)
      << said();
  EXPECT_TRUE(fs::exists(root_ / "users" / "tqbert" / "tmp" / "CalcProt.txt"));
}

// A member's program makes no folder of the root's layout: a missing one is named with the
// administrator's command, and nothing is made.
TEST_F(UpgradeLayoutTest, AMembersProgramMakesNoFolderOfTheLayout) {
  if (const std::string why = whyNoAccounts(); !why.empty()) GTEST_SKIP() << why;
  copyBoth();
  ASSERT_EQ(tool({"--setup", kGroupName, root_.string()}), 0) << said();
  fs::remove_all(root_ / "protocols");
  fs::remove_all(root_ / "drive_d");
  const testsupport::TestUser anna{kAnna.uid, kGid};
  const std::string calchost = (root_ / "bin" / "calchost").string();
  const std::string command = (root_ / "bin" / "upgrade-root").string() + " --setup tqoffice " + root_.string();
  EXPECT_NE(testsupport::runProgram(testsupport::asUser(anna, {calchost, "protocol", "new", "P1"}), "/dev/null",
                                    "/dev/null", said_),
            0);
  EXPECT_NE(said().find("the folder " + (root_ / "protocols").string() + " is missing: the root's folders are laid "
                        "out by its administrator (root), who runs: " + command),
            std::string::npos)
      << said();
  EXPECT_FALSE(fs::exists(root_ / "protocols"));
  ASSERT_EQ(testsupport::runProgram({calchost, "--root", root_.string(), "protocol", "new", "P2"}), 0);
  EXPECT_NE(testsupport::runProgram(
                testsupport::asUser(anna, {calchost, "protocol", "export", "P2", "D:\\out.txt"}), "/dev/null",
                "/dev/null", said_),
            0);
  EXPECT_NE(said().find(command), std::string::npos) << said();
  EXPECT_FALSE(fs::exists(root_ / "drive_d"));
}

// A replaced file keeps the ACL entries the office gave it (a read-only group's), and a NAME.new
// beside a kept file is a new file of its folder, readable by the group, whatever the kept one's
// mode.
TEST_F(UpgradeLayoutTest, AReplacedFileKeepsItsAclAndANewOneTheFoldersMode) {
  if (::access("/usr/bin/setfacl", X_OK) != 0) GTEST_SKIP() << "setfacl (acl) is not installed";
  copyBoth();
  ASSERT_TRUE(testsupport::shareRoot(root_.string(), ::getegid()));
  for (const char* file : {"bin/matlist", "bin/RUNDHOLM.INI"}) {
    const fs::path path = root_ / file;
    const std::string text = readText(path.string());
    fs::remove(path);
    write(path, text);   // the root's own copy
    ::chmod(path.c_str(), std::string(file) == "bin/matlist" ? 0750 : 0640);
    ASSERT_EQ(std::system(("setfacl -m g:47100:rX '" + path.string() + "'").c_str()), 0);
  }
  write(fresh_ / "bin" / "RUNDHOLM.INI", readText((fresh_ / "bin" / "RUNDHOLM.INI").string()) + "; new\r\n");
  write(root_ / "data" / "rudo.cbf", readText((root_ / "data" / "rudo.cbf").string()) + "; the office's own\r\n");
  ::chmod((root_ / "data" / "rudo.cbf").c_str(), 0600);
  ASSERT_EQ(tool({root_.string()}), 0) << said();
  for (const char* file : {"bin/matlist", "bin/RUNDHOLM.INI"}) {
    SCOPED_TRACE(file);
    const std::string acl = (base_ / "acl.txt").string();
    ASSERT_EQ(testsupport::runProgram({"/usr/bin/getfacl", "-n", "-c", (root_ / file).string()}, "/dev/null", acl), 0);
    EXPECT_NE(readText(acl).find("group:47100:r"), std::string::npos) << readText(acl);
    EXPECT_EQ(readText(acl).find("group:47100:r-x") != std::string::npos, std::string(file) == "bin/matlist");
  }
  EXPECT_EQ(readText((root_ / "bin" / "RUNDHOLM.INI").string()), readText((fresh_ / "bin" / "RUNDHOLM.INI").string()));
  EXPECT_EQ(modeOf(root_ / "data" / "rudo.cbf").mode, 0600u);
  EXPECT_EQ(modeOf(root_ / "data" / "rudo.cbf.new").mode & 0060, 0060u);
}

// On a disk without room for what the upgrade stages, nothing is replaced: the space is named,
// with what it needs, before the first file is touched.
TEST_F(UpgradeLayoutTest, AnUpgradeWithoutRoomChangesNothing) {
  // A small root of its own on a small disk: the marker, an old file, and a larger new one.
  fs::create_directories(fresh_ / "bin");
  write(fresh_ / "bin" / "libtqwin.so", std::string(600 * 1024, 'n'));
  write(fresh_ / "bin" / "tqsmall.txt", "new\n");
  fs::copy_file(testsupport::env("TORQVANE_INSTALL") + "/bin/upgrade-root", fresh_ / "bin" / "upgrade-root");
  const std::string disk = root_.string();
  const int result = testsupport::withFaultyFolder(
      disk, testsupport::DiskFault::Full,
      [&] {
        fs::remove(disk + "/.filler");   // about 256 KiB free again
        fs::create_directories(disk + "/bin");
        write(disk + "/bin/libtqwin.so", "old\n");
        write(disk + "/bin/tqsmall.txt", "old\n");
        const int status = tool({disk});
        const bool kept = readText(disk + "/bin/libtqwin.so") == "old\n" && readText(disk + "/bin/tqsmall.txt") == "old\n";
        return status == 1 && kept && said().find("nothing was changed") != std::string::npos &&
                       said().find("bytes free; the upgrade stages ") != std::string::npos
                   ? 0
                   : 1;
      },
      (base_ / "after").string());
  if (result < 0) GTEST_SKIP() << "no private mount on this system for a small disk";
  EXPECT_EQ(result, 0) << said();
}

}  // namespace
