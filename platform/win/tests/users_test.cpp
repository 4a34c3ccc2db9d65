// The users of a shared root: each one's own HKEY_CURRENT_USER (made from the shipped hive) and
// temporary folder below users/, the root's administrator keeping the root's own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "testsupport/users.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/registry.h"
#include "win/root.h"
#include "win/testing.h"

namespace {

using UsersTest = win::test::RootTest;
using testsupport::TestUser;

const char* const kKey = "Software\\Dulmo\\Calcs\\Common";

// The temporary folder as a native path.
std::string tempFolder() {
  char buffer[MAX_PATH] = {};
  return GetTempPath(sizeof buffer, buffer) ? win::nativePath(buffer) + "/" : std::string();
}

TEST_F(UsersTest, EachUserOfASharedRootHasTheirOwnSettingsAndTemporaryFolder) {
  if (const std::string why = testsupport::whyNoOtherUsers(); !why.empty()) GTEST_SKIP() << why;
  ASSERT_TRUE(root.write("registry/default/HKCU.reg", "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Dulmo\\Calcs\\Common]\n"
                                                      "\"Shipped\"=\"yes\"\n"));
  ASSERT_TRUE(win::regSetString(HKEY_CURRENT_USER, kKey, "Language", "administrator"));
  ASSERT_TRUE(testsupport::shareRoot(root.path(), testsupport::kOfficeGroup));
  for (const TestUser& user : {testsupport::kMemberA, testsupport::kMemberB})
    if (const std::string why = testsupport::whyUnreachable(user, root.path()); !why.empty()) GTEST_SKIP() << why;
  struct Row {
    int row;
    TestUser user;
    mode_t umask;
    const char* language;
  } rows[] = {
      {1, testsupport::kMemberA, 002, "A"},
      {2, testsupport::kMemberB, 022, "B"},
      {3, testsupport::kMemberA, 077, "A2"},   // a second run of A changes A's own
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("row " + std::to_string(r.row));
    const int status = testsupport::inChildAs(r.user, r.umask, [&] {
      const std::string temp = tempFolder();
      return win::regSetString(HKEY_CURRENT_USER, kKey, "Language", r.language) &&
             win::writeFileAtomic(temp + "CalcProt.txt", std::string("report of ") + r.language);
    });
    EXPECT_EQ(status, 0);
  }
  // What each member reads back is their own: settings, the shipped ones, the report.
  for (const Row& r : {rows[1], rows[2]}) {
    SCOPED_TRACE("row " + std::to_string(r.row));
    const std::string user = root.native("users/uid-" + std::to_string(r.user.uid));
    const int status = testsupport::inChildAs(r.user, 022, [&] {
      return win::regGetString(HKEY_CURRENT_USER, kKey, "Language").value_or("") == r.language &&
             win::regGetString(HKEY_CURRENT_USER, kKey, "Shipped").value_or("") == "yes" &&
             tempFolder() == user + "/tmp/" &&
             win::readFile(user + "/tmp/CalcProt.txt").value_or("") == std::string("report of ") + r.language;
    });
    EXPECT_EQ(status, 0);
    // The user's own folder: theirs, as their umask left it, writable by nobody else.
    struct stat st {};
    ASSERT_EQ(stat(user.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, r.user.uid);
    EXPECT_EQ(st.st_mode & 022, 0u);
    ASSERT_EQ(stat((user + "/registry/HKCU.reg").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, r.user.uid);
  }
  // The administrator keeps the root's own places.
  win::resetRegistry();
  EXPECT_EQ(win::regGetString(HKEY_CURRENT_USER, kKey, "Language").value_or(""), "administrator");
  EXPECT_EQ(tempFolder(), root.native("tmp") + "/");
  EXPECT_FALSE(win::fileExists(root.native("tmp/CalcProt.txt")));
}

// Only the administrator's tool makes a users/NAME: a member's run makes none, and refuses one
// that is missing, planted by another member (a folder or a link, in a users/ of the earlier
// recipe) or left to root (a restore without owners), naming the folder, who made it and the
// administrator's command; nothing is made or written there.
TEST_F(UsersTest, AUserFolderIsTakenOnlyWhenItIsTheUsersOwn) {
  if (const std::string why = testsupport::whyNoOtherUsers(); !why.empty()) GTEST_SKIP() << why;
  ASSERT_TRUE(testsupport::shareRoot(root.path(), testsupport::kOfficeGroup));
  for (const TestUser& user : {testsupport::kMemberA, testsupport::kMemberB})
    if (const std::string why = testsupport::whyUnreachable(user, root.path()); !why.empty()) GTEST_SKIP() << why;
  const std::string users = root.native("users");
  const std::string own = users + "/uid-" + std::to_string(testsupport::kMemberB.uid);
  const std::string setup = root.native("bin/upgrade-root") + " --setup 47100 " + root.path();
  const struct {
    const char* name;
    std::function<void()> prepare;
    std::string said;
  } rows[] = {
      {"missing", [&] {}, own + ": No such file or directory; your settings and temporary files cannot be kept "
                                "there; the root's administrator makes it: " + setup},
      {"a folder a planted", [&] {
         ASSERT_EQ(testsupport::inChildAs(testsupport::kMemberA, 0, [&] { return mkdir(own.c_str(), 0777) == 0; }), 0);
       }, own + " is not your own folder (uid 47101 made it); your settings and temporary files cannot be kept "
                "there; the root's administrator replaces it: " + setup},
      {"a link a planted", [&] {
         ASSERT_EQ(testsupport::inChildAs(testsupport::kMemberA, 0, [&] { return symlink("/tmp", own.c_str()) == 0; }),
                   0);
       }, own + " is not your own folder (a link that uid 47101 made)"},
      {"a folder root made", [&] { ASSERT_EQ(mkdir(own.c_str(), 0755), 0); },
       own + " is not your own folder (root made it); your settings and temporary files cannot be kept there; the "
             "root's administrator gives it to you: chown -R 47102 " + own},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove_all(users);
    // users/ as the earlier recipe made it: the group's to write, sticky.
    ASSERT_EQ(mkdir(users.c_str(), 03775), 0);
    ASSERT_EQ(chmod(users.c_str(), 03775), 0);
    ASSERT_NO_FATAL_FAILURE(row.prepare());
    struct stat before {};
    const bool existed = lstat(own.c_str(), &before) == 0;
    const std::string said = root.native("said.txt");
    ASSERT_TRUE(root.write("said.txt", ""));
    ASSERT_EQ(chmod(said.c_str(), 0666), 0);
    const int status = testsupport::inChildAs(testsupport::kMemberB, 022, [&] {
      std::freopen(said.c_str(), "w", stderr);
      std::setvbuf(stderr, nullptr, _IONBF, 0);
      return tempFolder().empty() && !win::regSetString(HKEY_CURRENT_USER, kKey, "Language", "B") &&
             win::userPath("tmp").empty();
    });
    EXPECT_EQ(status, 0);
    EXPECT_NE(root.read("said.txt").find(row.said), std::string::npos) << root.read("said.txt");
    struct stat after {};
    EXPECT_EQ(lstat(own.c_str(), &after) == 0, existed);
    if (existed && S_ISDIR(after.st_mode)) EXPECT_TRUE(std::filesystem::is_empty(own));
  }
}

}  // namespace

// A login name (a directory service may give any) names the user's folder only when it is one
// plain folder name; any other makes uid-N, never a folder beside users/ or above it.
TEST(UserFolderName, OnlyAPlainFolderNameIsTaken) {
  const struct {
    const char* login;
    const char* folder;
  } rows[] = {
      {"anna", "anna"},       {"a.b-c_d", "a.b-c_d"}, {"../evilx", "uid-1234"}, {"a/b", "uid-1234"},
      {"..", "uid-1234"},     {".", "uid-1234"},      {"", "uid-1234"},         {nullptr, "uid-1234"},
      {"a\\b", "uid-1234"},   {"a\nb", "uid-1234"},   {"\x1b[31m", "uid-1234"}, {"...", "..."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.login ? row.login : "(none)");
    EXPECT_EQ(win::userFolderName(1234, row.login), row.folder);
  }
}
