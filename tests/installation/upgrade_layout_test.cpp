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
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "testsupport/faultydisk.h"
#include "testsupport/process.h"
#include "testsupport/rootcopy.h"
#include "testsupport/users.h"
#include "office.h"

namespace fs = std::filesystem;
using testsupport::readText;

namespace {

using namespace officetest;

// The roots these tests lay out are the installation as built, not what a run left in the build's
// root (./run.sh before ./test.sh): a mail, a protocol, a report, a drawing, a member's folder and
// a changed profile there reach neither copy, and every shipped file and program does.
TEST(InstallationCopy, IsTheInstallationAsBuiltNotWhatARunLeft) {
  const fs::path base = fs::temp_directory_path() / ("torqvane-copy-" + std::to_string(::getpid()));
  fs::remove_all(base);
  const fs::path used = base / "used", copy = base / "copy";
  testsupport::copyRoot(testsupport::env("TORQVANE_INSTALL"), used);
  const std::vector<std::string> leftovers = {"outbox/mail-0001.eml", "protocols/DEMO.txt", "tmp/CalcProt.txt",
                                              "drawings/gear.dxf", "users/tqanna/registry/HKCU.reg",
                                              "drive_c/out.txt"};
  for (const std::string& left : leftovers) {
    fs::create_directories((used / left).parent_path());
    write(used / left, "left by a run\n");
  }
  const std::string shippedIni = readText((used / "windows" / "win.ini").string());
  write(used / "windows" / "win.ini", "[MAIL]\nSendmail=/bin/true\n");
  for (const testsupport::Programs programs : {testsupport::Programs::linked, testsupport::Programs::copied}) {
    fs::remove_all(copy);
    testsupport::copyRoot(used, copy, programs);
    for (const std::string& left : leftovers) EXPECT_FALSE(fs::exists(copy / left)) << left;
    for (const char* folder : {"outbox", "protocols", "tmp", "drawings", "users"})
      EXPECT_FALSE(fs::exists(copy / folder)) << folder;
    EXPECT_EQ(readText((copy / "windows" / "win.ini").string()), shippedIni);
    for (const char* file : {"bin/shipped.sha256", "registry/default/HKCU.reg", "registry/HKCU.reg", "bin/Mat/Matdb.ini",
                             "bin/calchost", "bin/libtqwin.so", "bin/upgrade-root", "tools/xavcomm.dll"})
      EXPECT_TRUE(fs::is_regular_file(copy / file)) << file;
    EXPECT_EQ(fs::status(copy / "bin" / "calchost").permissions(), fs::status(used / "bin" / "calchost").permissions());
  }
  fs::remove_all(base);
}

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
  } rows[] = {{"users", 02750}, {"outbox", 03770}, {"protocols", 03775}, {"drive_c", 02775}, {"windows/system", 02775}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.folder);
    const Mode m = modeOf(root_ / row.folder);
    EXPECT_EQ(m.uid, 0u);
    EXPECT_EQ(m.gid, kGid);
    EXPECT_EQ(m.mode, row.mode) << std::oct << m.mode;
  }
  // The store's own file, on which every member holds protocols: the administrator's, which no
  // member moves in the sticky protocols/, the group's to write.
  const Mode store = modeOf(root_ / "protocols" / ".store");
  EXPECT_EQ(store.uid, 0u);
  EXPECT_EQ(store.gid, kGid);
  EXPECT_EQ(store.mode & 0660, 0660u) << std::oct << store.mode;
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

  // Bert's folder under a login that is gone (tqformer): whether tqbert is tqformer renamed or a
  // new person given the uid, the tool cannot know. Nothing is given away: it says what it found
  // and the commands for either case, and the administrator decides.
  fs::rename(root_ / "users" / "tqbert", root_ / "users" / "tqformer");
  ASSERT_EQ(tool({"--setup", kGroupName, root_.string()}), 1) << said();
  const std::string renamed = "mv -T " + (root_ / "users" / "tqformer").string() + " " + (root_ / "users" / "tqbert").string();
  EXPECT_NE(said().find("not done: users/tqbert: uid 47202 (tqbert) owns users/tqformer, whose login tqformer is gone: "
                        "nothing was made or renamed. If tqbert is tqformer renamed, as root: " + renamed),
            std::string::npos)
      << said();
  EXPECT_FALSE(fs::exists(root_ / "users" / "tqbert"));
  ASSERT_EQ(std::system(renamed.c_str()), 0);
  ASSERT_EQ(tool({"--setup", kGroupName, root_.string()}), 0) << said();
  EXPECT_TRUE(fs::exists(root_ / "users" / "tqbert" / "tmp" / "CalcProt.txt"));
}

// Run again, --setup and a plain upgrade change only what they lay out: a member's own file and
// folder in the shared folders keep the modes the member gave them, and another member cannot
// read or remove what is in them. tmp/ is sticky: no member renames or removes another's name
// there, and a member's folders at the next process numbers take no colleague's run.
TEST_F(UpgradeLayoutTest, TheToolChangesOnlyWhatItLaysOut) {
  if (const std::string why = whyNoAccounts(); !why.empty()) GTEST_SKIP() << why;
  copyBoth();
  ASSERT_EQ(tool({"--setup", kGroupName, root_.string()}), 0) << said();
  const testsupport::TestUser anna{kAnna.uid, kGid}, bert{kBert.uid, kGid};
  const std::string secret = (root_ / "protocols" / "bert.txt").string(), folder = (root_ / "data" / "bert").string();
  ASSERT_EQ(testsupport::inChildAs(bert, 077, [&] {
              return std::system(("echo mine >'" + secret + "' && mkdir '" + folder + "' && echo mine >'" + folder +
                                  "/notes.txt' && chmod 600 '" + secret + "' && chmod 700 '" + folder + "'")
                                     .c_str()) == 0;
            }),
            0);
  const mode_t folderMode = modeOf(folder).mode;   // setgid too, as made in data/
  ASSERT_EQ(folderMode & 0777, 0700u);
  ASSERT_EQ(tool({"--setup", kGroupName, root_.string()}), 0) << said();
  ASSERT_EQ(tool({root_.string()}), 0) << said();
  EXPECT_EQ(modeOf(secret).mode, 0600u);
  EXPECT_EQ(modeOf(folder).mode, folderMode);
  EXPECT_EQ(modeOf(secret).uid, kBert.uid);
  EXPECT_NE(testsupport::inChildAs(anna, 022, [&] { return std::system(("cat '" + secret + "' >/dev/null 2>&1").c_str()) == 0; }), 0);
  EXPECT_NE(testsupport::inChildAs(anna, 022, [&] { return ::unlink((folder + "/notes.txt").c_str()) == 0; }), 0);

  // tmp/: the administrator's report stays theirs; a member's folders at the next process
  // numbers take no run of a colleague.
  EXPECT_EQ(modeOf(root_ / "tmp").mode & 01000, 01000u);
  const std::string calchost = (root_ / "bin" / "calchost").string();
  ASSERT_EQ(testsupport::runProgram({calchost, "--root", root_.string(), "run", "rotacalc", "R1", "--create", "--send",
                                     "1010", "--send", "1003"}),
            0);
  const std::string report = (root_ / "tmp" / "CalcProt.txt").string();
  EXPECT_NE(testsupport::inChildAs(bert, 022, [&] { return ::rename(report.c_str(), (report + ".old").c_str()) == 0; }), 0);
  EXPECT_NE(testsupport::inChildAs(bert, 022, [&] { return ::unlink(report.c_str()) == 0; }), 0);
  ASSERT_EQ(testsupport::inChildAs(bert, 022, [&] {
              long last = 0;
              std::ifstream("/proc/sys/kernel/ns_last_pid") >> last;
              for (long pid = last + 1; pid < last + 3000; ++pid)
                ::mkdir((root_ / "tmp" / ("calchost-" + std::to_string(pid))).c_str(), 0700);
              return last > 0;
            }),
            0);
  EXPECT_EQ(testsupport::runProgram(testsupport::asUser(anna, {calchost, "run", "rotacalc", "A1", "--create", "--send",
                                                               "1010", "--send", "1003"}),
                                    "/dev/null", "/dev/null", said_),
            0)
      << said();
}

// After a restore by tar --no-same-owner (everything root's, the root's folder given back to its
// administrator), --setup as root gives the administrator's files back, so that their
// calculations work; the administrator running it is told the command, and it says no "laid out".
TEST_F(UpgradeLayoutTest, ARestoreWithoutOwnersIsGivenBackOrTheCommandNamed) {
  if (const std::string why = whyNoAccounts(); !why.empty()) GTEST_SKIP() << why;
  copyBoth();
  ASSERT_EQ(::chown(root_.c_str(), kAnna.uid, kGid), 0);
  ASSERT_EQ(tool({"--setup", kGroupName, root_.string()}), 0) << said();
  const testsupport::TestUser anna{kAnna.uid, kGid};
  const std::string calchost = (root_ / "bin" / "calchost").string();
  const std::vector<std::string> calculation{calchost, "run", "rotacalc", "A1", "--send", "1010", "--send", "1003"};
  ASSERT_EQ(testsupport::runProgram(testsupport::asUser(anna, {calchost, "protocol", "new", "A1"})), 0);
  ASSERT_EQ(testsupport::runProgram(testsupport::asUser(anna, calculation), "/dev/null", "/dev/null", said_), 0) << said();
  ASSERT_EQ(::chmod((root_ / "protocols" / "A1.txt").c_str(), 0644), 0);   // the administrator's alone to write
  // The restore.
  ASSERT_EQ(std::system(("chown -R 0:0 '" + root_.string() + "' && chown " + std::to_string(kAnna.uid) + " '" +
                         root_.string() + "'").c_str()),
            0);
  EXPECT_EQ(tool({"--setup", kGroupName, root_.string()}, &anna), 1);
  EXPECT_NE(said().find("as root: " + (root_ / "bin" / "upgrade-root").string() + " --setup tqoffice " + root_.string()),
            std::string::npos)
      << said();
  EXPECT_EQ(said().find(root_.string() + " laid out"), std::string::npos) << said();
  // Root gives back the administrator's temporary folder; a protocol its owner kept to themselves
  // is nobody's to guess, so it is named with the command, and given to nobody.
  EXPECT_EQ(tool({"--setup", kGroupName, root_.string()}), 1) << said();
  EXPECT_EQ(modeOf(root_ / "tmp" / "CalcProt.txt").uid, kAnna.uid);
  EXPECT_NE(said().find("not done: protocols/A1.txt: root's, and writable by their owner alone"), std::string::npos) << said();
  EXPECT_NE(said().find("as root, give each to its owner (chown USER " + (root_ / "protocols" / "A1.txt").string() + ")"),
            std::string::npos)
      << said();
  EXPECT_EQ(modeOf(root_ / "protocols" / "A1.txt").uid, 0u);
  ASSERT_EQ(::chown((root_ / "protocols" / "A1.txt").c_str(), kAnna.uid, kGid), 0);
  ASSERT_EQ(tool({"--setup", kGroupName, root_.string()}), 0) << said();
  EXPECT_EQ(modeOf(root_ / "protocols" / "A1.txt").uid, kAnna.uid);
  EXPECT_EQ(testsupport::runProgram(testsupport::asUser(anna, calculation), "/dev/null", "/dev/null", said_), 0) << said();
}

// After root's restore by tar --no-same-owner, --setup lays out what the members work with: their
// protocols and a material table the group writes are the group's again (the administrator's,
// with the root's group); a member's private protocol is handed to nobody, named with root's
// command, and setup says it is not laid out whole.
TEST_F(UpgradeLayoutTest, ARestoreWithoutOwnersLeavesTheMembersWorkingAndNamesWhatItCannotMend) {
  if (const std::string why = whyNoAccounts(); !why.empty()) GTEST_SKIP() << why;
  copyBoth();
  ASSERT_EQ(std::system(("chown -R " + std::string(kAdmin.name) + " '" + root_.string() + "'").c_str()), 0);
  ASSERT_EQ(tool({"--setup", kGroupName, root_.string()}), 0) << said();
  const testsupport::TestUser anna{kAnna.uid, kGid}, bert{kBert.uid, kGid};
  const std::string calchost = (root_ / "bin" / "calchost").string();
  for (const char* name : {"SHARED", "PRIVATE"})
    ASSERT_EQ(testsupport::runProgram(testsupport::asUser(anna, {calchost, "protocol", "new", name})), 0);
  ASSERT_EQ(::chmod((root_ / "protocols" / "PRIVATE.txt").c_str(), 0600), 0);
  const fs::path table = root_ / "bin" / "Mat" / "Office.tb";
  ASSERT_EQ(testsupport::runProgram(testsupport::asUser(
                anna, {"/bin/cp", (root_ / "bin" / "Mat" / "MatTypes.SI.tb").string(), table.string()}, "002")),
            0);
  ASSERT_EQ(modeOf(root_ / "protocols" / "SHARED.txt").mode & 020, 020u);
  // Root's backup, the loss, and root's restore without owners; the root's folder is its
  // administrator's again.
  const fs::path backup = base_ / "backup.tar";
  ASSERT_EQ(std::system(("tar -C '" + root_.string() + "' -cf '" + backup.string() + "' . && rm -rf '" + root_.string() +
                         "' && mkdir '" + root_.string() + "' && tar -C '" + root_.string() + "' --no-same-owner -xf '" +
                         backup.string() + "' && chown " + kAdmin.name + " '" + root_.string() + "'")
                            .c_str()),
            0);
  EXPECT_EQ(modeOf(table).uid, 0u);
  EXPECT_EQ(tool({"--setup", kGroupName, root_.string()}), 1) << said();
  EXPECT_NE(said().find("not done: protocols/PRIVATE.txt: root's, and writable by their owner alone"), std::string::npos)
      << said();
  EXPECT_NE(said().find("upgrade-root: " + root_.string() + " is not laid out whole"), std::string::npos) << said();
  EXPECT_EQ(modeOf(root_ / "protocols" / "PRIVATE.txt").uid, 0u);
  EXPECT_EQ(modeOf(root_ / "protocols" / "PRIVATE.txt").mode, 0600u);
  for (const fs::path& shared : {root_ / "protocols" / "SHARED.txt", table}) {
    SCOPED_TRACE(shared.string());
    const Mode m = modeOf(shared);
    EXPECT_EQ(m.uid, kAdmin.uid);
    EXPECT_EQ(m.gid, kGid);
    EXPECT_EQ(m.mode & 060, 060u) << std::oct << m.mode;
  }
  EXPECT_EQ(testsupport::runProgram(testsupport::asUser(bert, {calchost, "run", "rotacalc", "SHARED", "--send", "1010",
                                                               "--send", "1003"}),
                                    "/dev/null", "/dev/null", said_),
            0)
      << said();
}

// A root laid out as docs/root.md says (cp -a, chown -R ADMIN, --setup) is one its administrator
// upgrades: the programs' group root, of which the administrator is no member, is the root's
// group after --setup, never with the group's write bit.
TEST_F(UpgradeLayoutTest, TheAdministratorUpgradesARootLaidOutAsTheDocsSay) {
  if (const std::string why = whyNoAccounts(); !why.empty()) GTEST_SKIP() << why;
  copyBoth();
  ASSERT_EQ(std::system(("chown -R " + std::to_string(kAnna.uid) + " '" + root_.string() + "'").c_str()), 0);
  ASSERT_EQ(tool({"--setup", kGroupName, root_.string()}), 0) << said();
  const Mode program = modeOf(root_ / "bin" / "calchost");
  EXPECT_EQ(program.gid, kGid);
  EXPECT_EQ(program.mode & 020, 0u);
  write(fresh_ / "bin" / "RUNDHOLM.INI", readText((fresh_ / "bin" / "RUNDHOLM.INI").string()) + "; new\r\n");
  const testsupport::TestUser anna{kAnna.uid, kGid};
  EXPECT_EQ(tool({root_.string()}, &anna), 0) << said();
  EXPECT_EQ(readText((root_ / "bin" / "RUNDHOLM.INI").string()), readText((fresh_ / "bin" / "RUNDHOLM.INI").string()));
}

// The profiles that name the programs every member runs and where their mail goes (win.ini,
// sysprobe.ini) are the administrator's alone after --setup, in a windows/ where no member
// replaces another's file, so a member's Send works on a fresh setup; an upgrade keeps the modes
// the administrator gave windows/ afterwards (closed to the group).
TEST_F(UpgradeLayoutTest, AMembersSendWorksAfterSetupAndAnUpgradeKeepsTheAdministratorsModes) {
  if (const std::string why = whyNoAccounts(); !why.empty()) GTEST_SKIP() << why;
  copyBoth();
  ASSERT_EQ(tool({"--setup", kGroupName, root_.string()}), 0) << said();
  for (const char* file : {"windows/win.ini", "windows/sysprobe.ini"}) {
    SCOPED_TRACE(file);
    const Mode m = modeOf(root_ / file);
    EXPECT_EQ(m.uid, 0u);
    EXPECT_EQ(m.mode & 022, 0u) << std::oct << m.mode;
    EXPECT_EQ(m.mode & 040, 040u) << std::oct << m.mode;
  }
  EXPECT_EQ(modeOf(root_ / "windows").mode, 03775u) << std::oct << modeOf(root_ / "windows").mode;
  EXPECT_EQ(modeOf(root_ / "tmp").mode, 03770u) << std::oct << modeOf(root_ / "tmp").mode;
  // The office names its mail program, a program of the administrator's.
  const fs::path mailer = root_ / "bin" / "tqsendmail";
  const fs::path mailed = base_ / "mail" / "mailed.txt";
  fs::create_directories(mailed.parent_path());
  ::chown(mailed.parent_path().c_str(), kAnna.uid, kGid);   // the mail program runs as the member
  write(mailer, "#!/bin/sh\ncat > '" + mailed.string() + "'\n");
  ::chmod(mailer.c_str(), 0755);
  write(root_ / "windows" / "win.ini", readText((root_ / "windows" / "win.ini").string()) + "Sendmail=" + mailer.string() + "\r\n");
  const fs::path script = base_ / "send.ui";
  write(script, "answer OK\nclick 4\nexit\n");
  const testsupport::TestUser anna{kAnna.uid, kGid};
  EXPECT_EQ(testsupport::runProgram(testsupport::asUser(anna, {"/usr/bin/env", "TORQVANE_UI_SCRIPT=" + script.string(),
                                                               (root_ / "bin" / "sysprobe").string()}),
                                    "/dev/null", said_),
            0)
      << said();
  EXPECT_NE(said().find("Mail was successfully sent"), std::string::npos) << said();
  EXPECT_NE(readText(mailed.string()).find("filename=\"sysprobe.zip\""), std::string::npos) << readText(mailed.string());

  // The administrator closes windows/ to the group: an upgrade keeps it so.
  ASSERT_EQ(std::system(("chmod -R g-w '" + (root_ / "windows").string() + "'").c_str()), 0);
  write(fresh_ / "bin" / "RUNDHOLM.INI", readText((fresh_ / "bin" / "RUNDHOLM.INI").string()) + "; new\r\n");
  ASSERT_EQ(tool({root_.string()}), 0) << said();
  for (const char* folder : {"windows", "windows/system", "windows/system32"}) {
    SCOPED_TRACE(folder);
    EXPECT_EQ(modeOf(root_ / folder).mode & 020, 0u) << std::oct << modeOf(root_ / folder).mode;
  }
  EXPECT_EQ(readText((root_ / "bin" / "RUNDHOLM.INI").string()), readText((fresh_ / "bin" / "RUNDHOLM.INI").string()));
}

// The administrator's backup and restore (cp -a) makes every member's link the administrator's:
// a member's link in a folder the group writes still leads nowhere out of the root. A colleague's
// export through it is refused and root's upgrade writes nothing where it points; --setup names
// such links.
TEST_F(UpgradeLayoutTest, AfterARestoreNoMembersLinkLeadsOutOfTheRoot) {
  if (const std::string why = whyNoAccounts(); !why.empty()) GTEST_SKIP() << why;
  copyBoth();
  ASSERT_EQ(std::system(("chown -R " + std::string(kAdmin.name) + " '" + root_.string() + "'").c_str()), 0);
  ASSERT_EQ(tool({"--setup", kGroupName, root_.string()}), 0) << said();
  const testsupport::TestUser anna{kAnna.uid, kGid}, bert{kBert.uid, kGid}, admin{kAdmin.uid, kGid};
  const std::string calchost = (root_ / "bin" / "calchost").string();
  // Anna's private file, and a folder of root's alone, outside the root.
  const fs::path home = base_ / "anna", rootOnly = base_ / "rootonly";
  fs::create_directories(home);
  fs::create_directories(rootOnly);
  write(home / "private.txt", "anna's\n");
  ASSERT_EQ(std::system(("chown -R " + std::string(kAnna.name) + " '" + home.string() + "' && chmod 700 '" + home.string() +
                         "' && chmod 600 '" + (home / "private.txt").string() + "' && chmod 700 '" + rootOnly.string() + "'")
                            .c_str()),
            0);
  ASSERT_EQ(testsupport::runProgram(testsupport::asUser(anna, {calchost, "protocol", "new", "ANNA"})), 0);
  // Bert's links: one at a name a colleague exports to, one for a shipped folder.
  const fs::path drive = root_ / "drive_c";
  ASSERT_EQ(testsupport::runProgram(testsupport::asUser(
                bert, {"/bin/sh", "-c",
                       "ln -s '" + (home / "private.txt").string() + "' '" + (drive / "out.txt").string() + "' && mv '" +
                           (drive / "Rundholm").string() + "' '" + (drive / "Rundholm.old").string() + "' && ln -s '" +
                           rootOnly.string() + "' '" + (drive / "Rundholm").string() + "'"})),
            0);
  // The administrator's backup, the loss, and the administrator's restore.
  const fs::path backup = base_ / "backup";
  fs::create_directories(backup);
  ASSERT_EQ(::chown(backup.c_str(), kAdmin.uid, kGid), 0);
  testsupport::runProgram(testsupport::asUser(admin, {"/bin/cp", "-a", root_.string() + "/.", backup.string()}));
  fs::remove_all(root_);
  fs::create_directories(root_);
  ASSERT_EQ(::chown(root_.c_str(), kAdmin.uid, kGid), 0);
  ASSERT_EQ(testsupport::runProgram(testsupport::asUser(admin, {"/bin/cp", "-a", backup.string() + "/.", root_.string()})), 0);
  EXPECT_EQ(modeOf(drive / "out.txt").uid, kAdmin.uid);
  EXPECT_EQ(tool({"--setup", kGroupName, root_.string()}), 0) << said();
  for (const char* link : {"drive_c/out.txt", "drive_c/Rundholm"})
    EXPECT_NE(said().find(std::string("not followed: ") + link + ": a link of tqadmin's to "), std::string::npos) << said();

  // Anna's export to the name is refused, naming the link; her file stays hers.
  EXPECT_NE(testsupport::runProgram(testsupport::asUser(anna, {calchost, "protocol", "export", "ANNA", "C:\\out.txt"}),
                                    "/dev/null", "/dev/null", said_),
            0);
  EXPECT_NE(said().find("the link " + (drive / "out.txt").string() + " (tqadmin's) leads out of the installation root"),
            std::string::npos)
      << said();
  EXPECT_EQ(readText((home / "private.txt").string()), "anna's\n");
  EXPECT_EQ(modeOf(home / "private.txt").uid, kAnna.uid);
  // Root's upgrade writes nothing where the link points, and says so.
  EXPECT_EQ(tool({root_.string()}), 1) << said();
  EXPECT_NE(said().find("not done: drive_c/Rundholm: Permission denied (the link"), std::string::npos) << said();
  EXPECT_TRUE(fs::is_empty(rootOnly));
}

// What a member puts under a name the installation ships, in a folder the group writes (a FIFO or
// an empty folder for a file, a file for a folder), stops no upgrade: it is moved aside whole and
// named with its maker, and the new one takes the name. The administrator's own such thing stops
// the upgrade, named with its maker and what to do.
TEST_F(UpgradeLayoutTest, WhatAMemberPutsUnderAShippedNameIsMovedAsideNamed) {
  if (const std::string why = whyNoAccounts(); !why.empty()) GTEST_SKIP() << why;
  copyBoth();
  ASSERT_EQ(tool({"--setup", kGroupName, root_.string()}), 0) << said();
  const testsupport::TestUser bert{kBert.uid, kGid};
  const fs::path fifo = root_ / "data" / "rudo.cbf", folder = root_ / "drive_c" / "Rundholm" / "Formats" / "ISO_BOM.dft",
                 file = root_ / "drive_c" / "Rundholm" / "Formats";
  ASSERT_EQ(testsupport::runProgram(testsupport::asUser(
                bert, {"/bin/sh", "-c",
                       "rm '" + fifo.string() + "' && mkfifo '" + fifo.string() + "' && rm '" + folder.string() +
                           "' && mkdir '" + folder.string() + "'"})),
            0);
  write(fresh_ / "data" / "rudo.cbf", readText((fresh_ / "data" / "rudo.cbf").string()) + "; new\r\n");
  ASSERT_EQ(tool({root_.string()}), 0) << said();
  EXPECT_NE(said().find("added: data/rudo.cbf (what tqbert put under its name, a FIFO, is now data/rudo.cbf:planted)"),
            std::string::npos)
      << said();
  EXPECT_NE(said().find("added: drive_c/Rundholm/Formats/ISO_BOM.dft (what tqbert put under its name, a folder, is now "
                        "drive_c/Rundholm/Formats/ISO_BOM.dft:planted)"),
            std::string::npos)
      << said();
  EXPECT_EQ(readText(fifo.string()), readText((fresh_ / "data" / "rudo.cbf").string()));
  EXPECT_TRUE(fs::is_fifo(root_ / "data" / "rudo.cbf:planted"));
  EXPECT_TRUE(fs::is_regular_file(folder));
  EXPECT_TRUE(fs::is_directory(root_ / "drive_c" / "Rundholm" / "Formats" / "ISO_BOM.dft:planted"));
  // A member's file where a folder ships.
  ASSERT_EQ(testsupport::runProgram(testsupport::asUser(
                bert, {"/bin/sh", "-c", "mv '" + file.string() + "' '" + file.string() + ".mine' && echo x > '" + file.string() + "'"})),
            0);
  ASSERT_EQ(tool({root_.string()}), 0) << said();
  EXPECT_TRUE(fs::is_regular_file(root_ / "drive_c" / "Rundholm" / "Formats:planted"));
  EXPECT_TRUE(fs::is_regular_file(file / "ISO_BOM.dft"));

  // The administrator's own FIFO stops the upgrade, said with who made it and what to do.
  fs::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  EXPECT_EQ(tool({root_.string()}), 1) << said();
  EXPECT_NE(said().find("data/rudo.cbf is a FIFO where the new installation has a file (root made it): move it away (mv -T " +
                        fifo.string() + " " + fifo.string() + ":aside) and upgrade again"),
            std::string::npos)
      << said();
  EXPECT_TRUE(fs::is_fifo(fifo));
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
  fs::copy_file(testsupport::env("TORQVANE_INSTALL") + "/bin/libtqwin.so", fresh_ / "bin" / "libtqwin.so");   // the tool's own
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

// The hostile member: while root's --setup, root's upgrade and the programs' writes run, a member
// swaps links and folders in every folder the group writes (renameat2 RENAME_EXCHANGE), each a
// link to a folder or file of root's outside the root, in place of what the root ships there; and
// a colleague's run's socket folder is moved while the run lasts. Nothing outside the root
// changes, nor anything of another member.
TEST_F(UpgradeLayoutTest, AHostileMemberSwappingLinksChangesNothingOutsideTheRootNorOfOthers) {
  if (const std::string why = whyNoAccounts(); !why.empty()) GTEST_SKIP() << why;
  copyBoth();
  ASSERT_EQ(tool({"--setup", kGroupName, root_.string()}), 0) << said();
  const testsupport::TestUser anna{kAnna.uid, kGid};
  const std::string calchost = (root_ / "bin" / "calchost").string();
  // Root's, outside the root: a closed folder with a file and a folder.
  const fs::path outside = base_ / "outside";
  fs::create_directories(outside / "sub");
  write(outside / "secret.txt", "root's\n");
  ::chmod(outside.c_str(), 0711);   // the member's links lead there
  ::chmod((outside / "sub").c_str(), 0700);
  ::chmod((outside / "secret.txt").c_str(), 0600);
  // Anna's own, in a folder the group writes.
  ASSERT_EQ(testsupport::runProgram(testsupport::asUser(anna, {calchost, "protocol", "new", "ANNA"})), 0);
  ASSERT_EQ(::chmod((root_ / "protocols" / "ANNA.txt").c_str(), 0600), 0);
  auto snapshot = [&] {
    std::map<std::string, std::string> out;
    for (const fs::path& top : {outside}) {
      for (const fs::directory_entry& e : fs::recursive_directory_iterator(top)) {
        const Mode m = modeOf(e.path());
        out[e.path().string()] = std::to_string(m.uid) + ":" + std::to_string(m.gid) + " " + std::to_string(m.mode) + " " +
                                 (e.is_regular_file() ? readText(e.path().string()) : "");
      }
      const Mode m = modeOf(top);
      out[top.string()] = std::to_string(m.uid) + ":" + std::to_string(m.gid) + " " + std::to_string(m.mode);
    }
    const Mode own = modeOf(root_ / "protocols" / "ANNA.txt");
    out["ANNA.txt"] = std::to_string(own.uid) + " " + std::to_string(own.mode) + " " +
                      readText((root_ / "protocols" / "ANNA.txt").string());
    return out;
  };
  const auto before = snapshot();

  // The member's swaps: in each folder, what the root has there against a link of the member's.
  const struct {
    const char* folder;
    const char* real;
    const char* bait;
    fs::path to;
  } swaps[] = {{"drive_c", "Rundholm", "bait", outside},      {"drive_c", "sub", "bait2", outside / "sub"},
               {"data", "keys.cbf", "bait", outside / "secret.txt"}, {"bin/Mat", "MatTypes.tb", "bait", outside / "secret.txt"},
               {"windows", "system", "bait", outside},        {"protocols", "sub", "bait", outside}};
  const pid_t swapper = ::fork();
  ASSERT_GE(swapper, 0);
  if (swapper == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setresgid(kGid, kGid, kGid) != 0 || ::setresuid(kBert.uid, kBert.uid, kBert.uid) != 0)
      ::_exit(2);
    std::vector<int> folders;
    for (const auto& swap : swaps) {
      const int fd = ::open((root_ / swap.folder).c_str(), O_PATH | O_DIRECTORY);
      if (fd < 0) ::_exit(3);
      ::mkdirat(fd, swap.real, 0755);   // where the root has nothing there, the member's own
      ::symlinkat(swap.to.c_str(), fd, swap.bait);
      folders.push_back(fd);
    }
    ::alarm(120);
    for (;;)
      for (size_t i = 0; i < folders.size(); ++i)
        ::renameat2(folders[i], swaps[i].real, folders[i], swaps[i].bait, RENAME_EXCHANGE);
  }
  for (int round = 0; round < 3; ++round) {
    tool({"--setup", kGroupName, root_.string()});
    tool({root_.string()});
    for (const char* target : {"C:\\sub\\out.txt", "C:\\Rundholm\\out.txt"}) {
      testsupport::runProgram({calchost, "--root", root_.string(), "protocol", "export", "ANNA", target});
      testsupport::runProgram(testsupport::asUser(anna, {calchost, "protocol", "export", "ANNA", target}));
    }
  }
  ::kill(swapper, SIGKILL);
  int status = 0;
  ::waitpid(swapper, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status)) << "the member's swaps did not run: status " << status;

  // A colleague's run's socket folder moved while the run lasts, a folder of the mover's put
  // under its name: by a member where tmp/ lacks the sticky bit (as laid out by hand), by tmp/'s
  // owner (the administrator, root here) where it has it. Anna's run says so, leaves the
  // mover's folder as it is, and removes its own where it now lies.
  const fs::path tmp = root_ / "tmp";
  const testsupport::TestUser bert{kBert.uid, kGid}, administrator{0, kGid};
  for (const bool sticky : {false, true}) {
    SCOPED_TRACE(sticky ? "the administrator, in the sticky tmp/" : "a member, in tmp/ without the sticky bit");
    ASSERT_EQ(::chmod(tmp.c_str(), sticky ? 03770 : 02770), 0);
    const std::string out = (base_ / "run-out.txt").string(), err = (base_ / "run-err.txt").string();
    write(out, "");
    const pid_t run = ::fork();
    ASSERT_GE(run, 0);
    if (run == 0)
      ::_exit(testsupport::runProgram(
          testsupport::asUser(anna, {calchost, "run", "rotacalc", "MOVED", "--create", "--timeout", "60"}), "/dev/null",
          out, err));
    for (int i = 0; i < 600 && readText(out).find("calchost: login") == std::string::npos; ++i) ::usleep(50 * 1000);
    std::string folder;
    for (const fs::directory_entry& e : fs::directory_iterator(tmp))
      if (e.path().filename().string().rfind("calchost-", 0) == 0 && modeOf(e.path()).uid == kAnna.uid)
        folder = e.path().string();
    const fs::path moved = tmp / "moved";
    const int mover = testsupport::inChildAs(sticky ? administrator : bert, 022, [&] {
      if (folder.empty() || ::rename(folder.c_str(), moved.c_str()) != 0 || ::mkdir(folder.c_str(), 0777) != 0)
        return false;
      ::chmod(folder.c_str(), 0777);
      std::ofstream(folder + "/calchost.sock") << "the mover's\n";
      return true;
    });
    // A program of the run started now finds the mover's folder under the name: it says so, and
    // whose it is, and uses nothing in it.
    const std::string programOut = (base_ / "program-out.txt").string();
    const int program = testsupport::runProgram(
        testsupport::asUser(anna, {"/usr/bin/env", "TORQVANE_CALCHOST=" + folder + "/calchost.sock",
                                   (root_ / "bin" / "rotacalc").string(), "/OPTIM"}),
        "/dev/null", programOut);
    // The run ends once its program has gone.
    const std::string started = readText(out);
    const size_t process = started.find("(process ");
    if (process != std::string::npos) ::kill(std::atoi(started.c_str() + process + 9), SIGKILL);
    ASSERT_EQ(::waitpid(run, &status, 0), run);
    const std::string said = readText(out) + readText(err);
    ASSERT_EQ(mover, 0) << "no run folder of anna's to move: " << folder << "\n" << said;
    EXPECT_NE(said.find("calchost: the folder of the run's socket " + folder + " was renamed to " + moved.string() +
                        " while the run lasted"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("calchost: a folder of " + std::string(sticky ? "root" : kBert.name) +
                        " stands under the name of the run's socket folder " + folder + " now"),
              std::string::npos)
        << said;
    const std::string complaint = readText(programOut);
    EXPECT_EQ(program, 2) << complaint;
    EXPECT_EQ(complaint.find("rotacalc: \"/OPTIM\" is the calculation host's start, and its host's socket folder " +
                             folder + " (TORQVANE_CALCHOST=" + folder + "/calchost.sock) was moved or replaced: a folder of " +
                             (sticky ? "root" : kBert.name) + " stands under its name now, which it does not use\n"),
              0u)
        << complaint;
    EXPECT_FALSE(fs::exists(moved)) << said;
    EXPECT_EQ(readText(folder + "/calchost.sock"), "the mover's\n") << said;
    EXPECT_EQ(modeOf(folder).uid, sticky ? 0u : kBert.uid);
    fs::remove_all(folder);
    fs::remove_all(moved);
  }
  ::chmod(tmp.c_str(), 03770);
  const auto after = snapshot();
  for (const auto& [path, was] : before) EXPECT_EQ(after.count(path) ? after.at(path) : "(gone)", was) << path;
  for (const auto& [path, now] : after) EXPECT_TRUE(before.count(path)) << path << " was made";
}

}  // namespace
