// The programs started as a service manager or an office starts them: with standard descriptors
// closed, from a root below folders with odd names, and on a root that the users of one group
// share. A copy of the build's root is moved from name to name; no TORQVANE_ROOT is set, so each
// program finds the root from its own place.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "testsupport/process.h"
#include "testsupport/rootcopy.h"
#include "testsupport/users.h"

namespace fs = std::filesystem;
using testsupport::readText;

namespace {

const char* const kClosed = "";   // a standard descriptor the program starts without

// How a program is started: its standard input, output and error (a file, or kClosed), its
// working folder, and what the child does before it becomes the program (a user, a umask).
struct Start {
  std::string in = "/dev/null", out = "/dev/null", err = "/dev/null";
  std::string folder;
  std::function<void()> prepare;
};

pid_t spawnProgram(const std::vector<std::string>& args, const Start& start) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  const std::string files[3] = {start.in, start.out, start.err};
  int opened[3] = {-1, -1, -1};
  for (int fd = 0; fd < 3; ++fd)
    if (!files[fd].empty()) {
      const int file = ::open(files[fd].c_str(), fd == 0 ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC, 0644);
      opened[fd] = file < 0 ? -1 : ::fcntl(file, F_DUPFD, 10);
      if (opened[fd] < 0) ::_exit(126);
    }
  for (int fd = 0; fd < 3; ++fd) {
    if (opened[fd] >= 0) ::dup2(opened[fd], fd);
    else ::close(fd);
  }
  if (!start.folder.empty() && ::chdir(start.folder.c_str()) != 0) ::_exit(126);
  if (start.prepare) start.prepare();
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

int waitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int run(const std::vector<std::string>& args, const Start& start) { return waitFor(spawnProgram(args, start)); }

bool writeText(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  return static_cast<bool>(out << text);
}

// Waits until a file holds `text` (30 s at most).
bool awaitText(const std::string& file, const std::string& text) {
  for (int i = 0; i < 600; ++i) {
    if (readText(file).find(text) != std::string::npos) return true;
    ::usleep(50 * 1000);
  }
  return false;
}

// In a child about to become a program: standard output into a pipe whose reader has gone, with
// SIGPIPE at `action` (ignored, as a service manager may start it, or at its default).
void outputIntoAClosedPipe(sighandler_t action) {
  int ends[2];
  if (::pipe(ends) != 0 || ::dup2(ends[1], 1) != 1) ::_exit(126);
  ::close(ends[0]);
  ::close(ends[1]);
  ::signal(SIGPIPE, action);
}

class ProgramStartTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    base_ = fs::temp_directory_path() / ("torqvane-start-" + std::to_string(::getpid()));
    fs::remove_all(base_);
    testsupport::copyRoot(testsupport::env("TORQVANE_INSTALL"), base_ / "plain" / "root");
  }
  static void TearDownTestSuite() { fs::remove_all(base_); }

  void SetUp() override {
    saved_root_ = testsupport::env("TORQVANE_ROOT");
    unsetenv("TORQVANE_ROOT");
    unsetenv("TORQVANE_UI_SCRIPT");
    place_ = base_ / "plain";
  }
  void TearDown() override {
    if (!saved_root_.empty()) setenv("TORQVANE_ROOT", saved_root_.c_str(), 1);
    if (place_ != base_ / "plain") fs::rename(place_, base_ / "plain");
  }

  // Moves the root below a folder of that name (beside the root's first place).
  void moveTo(const std::string& name) {
    fs::rename(place_, base_ / name);
    place_ = base_ / name;
  }
  fs::path root() const { return place_ / "root"; }
  std::string program(const std::string& name) const { return (root() / "bin" / name).string(); }
  std::string scratch(const std::string& name) const { return (base_ / name).string(); }
  // A copy of the root prepared for a group (below), which two other users can reach; `why` says
  // why not where this system cannot run programs as them (empty: the copy could not be made).
  fs::path groupRoot(std::string& why) const;

  static fs::path base_;
  fs::path place_;
  std::string saved_root_;
};

fs::path ProgramStartTest::base_;

// A program started with its standard output closed would give descriptor 1 to the first file it
// opens (a run's protocol lock) and write its text there: each says so and ends at once.
TEST_F(ProgramStartTest, EveryProgramWithItsStandardOutputClosedFailsSayingWhy) {
  ASSERT_TRUE(writeText(scratch("show.ui"), "show\nexit\n"));
  const struct {
    std::string program;
    std::vector<std::string> args;
  } rows[] = {
      /* 1 */ {"calchost", {"run", "rotacalc", "CLOSED", "--create", "--send", "1010", "--send", "1003"}},
      /* 2 */ {"calchost", {"protocol", "list"}},
      /* 3 */ {"rotacalc", {}},
      /* 4 */ {"beam", {}},
      /* 5 */ {"matlist", {"MatTypes.SI"}},
      /* 6 */ {"matdbedit", {}},
      /* 7 */ {"sysprobe", {}},
      /* 8 */ {"cadhost", {"--new", "D"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.program + (row.args.empty() ? "" : " " + row.args[0]));
    std::vector<std::string> args{program(row.program)};
    args.insert(args.end(), row.args.begin(), row.args.end());
    Start start;
    start.in = scratch("show.ui");
    start.out = kClosed;
    start.err = scratch("err.txt");
    EXPECT_EQ(run(args, start), 1);
    const std::string said = readText(scratch("err.txt"));
    EXPECT_NE(said.find(row.program + ": cannot write the standard output: Bad file descriptor\n"), std::string::npos)
        << said;
  }
  EXPECT_FALSE(fs::exists(root() / "protocols" / "CLOSED.txt"));
  EXPECT_FALSE(fs::exists(root() / "protocols" / ".CLOSED.txt.run"));
}

// Standard output that cannot be written, a full device or a pipe nobody reads (SIGPIPE ignored):
// each program, whatever it printed, fails saying the system's reason: its usage with status 1, a
// UI script's dump of a window as a failed line of the script (status 2).
TEST_F(ProgramStartTest, EveryProgramSaysWhyItsStandardOutputCannotBeWritten) {
  ASSERT_TRUE(writeText(scratch("dump.ui"), "dump frmMain\n"));
  const struct {
    std::string program;
    std::vector<std::string> args;
    bool script;
  } rows[] = {
      /* 1 */ {"rotacalc", {"--help"}, false},    /* 2 */ {"beam", {"--help"}, false},
      /* 3 */ {"shelltestcalc", {"--help"}, false}, /* 4 */ {"rotacalc", {}, true},
      /* 5 */ {"beam", {}, true},                 /* 6 */ {"shelltestcalc", {}, true},
      /* 7 */ {"calchost", {"--help"}, false},    /* 8 */ {"matlist", {"--help"}, false},
      /* 9 */ {"matdbedit", {"--help"}, false},
  };
  const struct {
    const char* name;
    const char* reason;
    bool pipe;
  } outputs[] = {{"a full device", "No space left on device", false}, {"a closed pipe", "Broken pipe", true}};
  for (const auto& output : outputs)
    for (const auto& row : rows) {
      SCOPED_TRACE(row.program + (row.args.empty() ? " with a UI script" : " " + row.args[0]) + ", " + output.name);
      std::vector<std::string> args{program(row.program)};
      args.insert(args.end(), row.args.begin(), row.args.end());
      Start start;
      start.out = "/dev/full";
      start.err = scratch("err.txt");
      const std::string script = row.script ? scratch("dump.ui") : "";
      const bool pipe = output.pipe;
      start.prepare = [script, pipe] {
        if (!script.empty()) ::setenv("TORQVANE_UI_SCRIPT", script.c_str(), 1);
        if (pipe) outputIntoAClosedPipe(SIG_IGN);
      };
      EXPECT_EQ(run(args, start), row.script ? 2 : 1);
      const std::string said = readText(scratch("err.txt"));
      EXPECT_EQ(said.rfind(row.program + ": ", 0), 0u) << said;
      EXPECT_NE(said.find("cannot write the standard output: " + std::string(output.reason) + "\n"), std::string::npos)
          << said;
    }
}

// In a shared root any member may plant a link under a fixed name in tmp/: a run's text report
// (1010) and beam's start-up and message logs replace the name and never write the file it names.
TEST_F(ProgramStartTest, ARunNeverWritesThroughALinkPlantedInTheRootsTmp) {
  ASSERT_TRUE(writeText(scratch("victim.txt"), "mine"));
  fs::create_directories(root() / "tmp");   // a fresh copy has none until a run makes it
  for (const char* calculation : {"rotacalc", "beam"}) {
    SCOPED_TRACE(calculation);
    for (const char* name : {"CalcProt.txt", "Beam.log", "BeamStart.log"}) {
      fs::remove(root() / "tmp" / name);
      fs::create_symlink(scratch("victim.txt"), root() / "tmp" / name);
    }
    Start start;
    start.err = scratch("err.txt");
    EXPECT_EQ(run({program("calchost"), "run", calculation, "LINKED", "--create", "--send", "1010", "--send", "1003"},
                  start),
              0)
        << readText(scratch("err.txt"));
    EXPECT_EQ(readText(scratch("victim.txt")), "mine");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(root() / "tmp" / "CalcProt.txt")));
    EXPECT_NE(readText((root() / "tmp" / "CalcProt.txt").string()).find("Mass"), std::string::npos);
    fs::remove(root() / "protocols" / "LINKED.txt");
  }
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(root() / "tmp" / "BeamStart.log")));
}

// Closed standard input and error are taken by /dev/null: the files of a run (its protocol's
// lock first) never get descriptor 0 or 2.
TEST_F(ProgramStartTest, NoFileOfARunTakesAClosedStandardDescriptor) {
  Start start;
  start.in = kClosed;
  start.out = scratch("out.txt");
  start.err = kClosed;
  const pid_t pid = spawnProgram({program("calchost"), "run", "rotacalc", "HELD", "--create", "--timeout", "60"}, start);
  ASSERT_TRUE(awaitText(scratch("out.txt"), "calchost: started")) << readText(scratch("out.txt"));
  for (int fd : {0, 2}) {
    SCOPED_TRACE("descriptor " + std::to_string(fd));
    std::error_code ec;
    const fs::path target = fs::read_symlink("/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd), ec);
    EXPECT_EQ(target, "/dev/null");
  }
  ::kill(pid, SIGTERM);
  waitFor(pid);
  EXPECT_FALSE(fs::exists(root() / "protocols" / "HELD.txt"));
}

// A root below folders with odd names calculates end to end: a run under the host, the material
// tool, the CAD host with a script named from its working folder, and the diagnostics. A "\" is a
// separator to the Windows paths the programs use: there every program refuses at start, naming
// the character and the folder.
TEST_F(ProgramStartTest, ARootBelowFoldersWithOddNamesWorksOrIsRefusedForItsName) {
  const struct {
    std::string folder;
    bool refused;
  } rows[] = {
      /* 1 */ {"q\"uote", false},       /* 2 */ {"two  words", false}, /* 3 */ {"it's", false},
      /* 4 */ {"$HOME;ls", false},      /* 5 */ {"star*?[x]", false},  /* 6 */ {"per%cent%&", false},
      /* 7 */ {"\xC3\xBC" "mlaut", false}, /* 8 */ {"-dash", false},   /* 9 */ {"c:", false},
      /* 10 */ {"end\"", false},        /* 11 */ {"back\\slash", true}, /* 12 */ {"\\", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.folder);
    moveTo(row.folder);
    const fs::path work = place_ / "work";
    fs::create_directories(work);
    ASSERT_TRUE(writeText(work / "l.scr", "LINE 0,0 3,4 \n"));
    ASSERT_TRUE(writeText(work / "show.ui", "show\nexit\n"));
    fs::remove(root() / "tmp" / "CalcProt.txt");
    Start start;
    start.folder = work.string();
    start.out = (work / "out.txt").string();
    start.err = (work / "err.txt").string();
    const std::vector<std::vector<std::string>> commands = {
        {program("calchost"), "run", "rotacalc", "ODD", "--create", "--send", "1010", "--send", "1003"},
        {program("matlist"), "MatTypes.SI"},
        {program("cadhost"), "--new", "D", "--script", "l.scr", "--save", "l.dxf"},
        {program("sysprobe")},
    };
    for (const auto& command : commands) {
      SCOPED_TRACE(fs::path(command[0]).filename().string());
      start.in = (work / "show.ui").string();
      const int status = run(command, start);
      const std::string out = readText(start.out), err = readText(start.err);
      if (row.refused) {
        EXPECT_EQ(status, 2) << err;
        EXPECT_NE(err.find("the folder \"" + row.folder + "\" in its path holds \"\\\""), std::string::npos) << err;
        EXPECT_EQ(out, "");
        continue;
      }
      EXPECT_EQ(status, 0) << out << err;
    }
    if (!row.refused) {
      EXPECT_NE(readText((root() / "tmp" / "CalcProt.txt").string()).find("Mass = 1.264 kg"), std::string::npos);
      EXPECT_NE(readText((work / "l.dxf").string()).find("\nLINE\n"), std::string::npos);
    }
    fs::remove_all(work);
    fs::remove(root() / "protocols" / "ODD.txt");
  }

  moveTo("plain");
  Start start;
  start.err = scratch("err.txt");
  // --root names such a root: refused the same way.
  const fs::path odd = base_ / "a\\b";
  fs::create_directories(odd / "bin");
  EXPECT_EQ(run({program("calchost"), "--root", odd.string(), "protocol", "list"}, start), 2);
  EXPECT_NE(readText(scratch("err.txt")).find("the folder \"a\\b\" in its path holds \"\\\""), std::string::npos)
      << readText(scratch("err.txt"));
}

// A root an office laid out for a group as docs/root.md says, with a folder of each member's own.
constexpr gid_t kGroup = 54320;
constexpr uid_t kFirstUser = 54321, kSecondUser = 54322;

fs::path prepareGroupRoot(const fs::path& from, const fs::path& shared) {
  // A copy of its own, programs too: giving it to the group changes their group, which must not
  // reach the build's root (and every test's copy) through a link.
  fs::copy(from, shared, fs::copy_options::recursive);
  fs::remove_all(shared / "protocols");
  fs::remove_all(shared / "tmp");
  if (!testsupport::shareRoot(shared.string(), kGroup, {{kFirstUser, kGroup}, {kSecondUser, kGroup}})) return {};
  return shared;
}

// What a child does to become a user of the group with a umask.
std::function<void()> asUser(uid_t user, mode_t mask) {
  return [user, mask] {
    const gid_t group = kGroup;
    if (::setgroups(1, &group) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0) ::_exit(125);
    ::umask(mask);
    ::setenv("HOME", "/tmp", 1);
  };
}

fs::path ProgramStartTest::groupRoot(std::string& why) const {
  if (::geteuid() != 0) return why = "needs root to run the programs as two other users", fs::path();
  if (::getgrgid(kGroup) || ::getpwuid(kFirstUser) || ::getpwuid(kSecondUser))
    return why = "the ids 54320-54322 are taken on this system", fs::path();
  ::chmod(base_.c_str(), 0755);
  for (const uid_t user : {kFirstUser, kSecondUser})
    if (!(why = testsupport::whyUnreachable({user, kGroup}, base_.string())).empty()) return fs::path();
  return prepareGroupRoot(root(), base_ / "shared");
}

// A test on such a copy (shared_), skipped where this system cannot run programs as other users.
class GroupRootTest : public ProgramStartTest {
 protected:
  void SetUp() override {
    ProgramStartTest::SetUp();
    std::string why;
    shared_ = groupRoot(why);
    if (!why.empty()) GTEST_SKIP() << why;
    ASSERT_FALSE(shared_.empty()) << "the root's copy cannot be given to the group";
  }
  void TearDown() override {
    if (!shared_.empty()) fs::remove_all(shared_);
    ProgramStartTest::TearDown();
  }
  fs::path shared_;
};

// Two users of one group share a root with umask 002: the files the first one's programs make
// (protocols, the counter of new names) are the group's too, so the second
// one's run, while the first one's lasts, makes its protocol and its socket there, and a new name.
TEST_F(GroupRootTest, TwoUsersOfOneGroupShareARootWithUmask002) {
  const fs::path& shared = shared_;
  const std::string calchost = (shared / "bin" / "calchost").string();
  Start firstUser;
  firstUser.prepare = asUser(kFirstUser, 002);
  firstUser.out = scratch("first.txt");
  firstUser.err = scratch("first-err.txt");
  ASSERT_EQ(run({calchost, "protocol", "new"}, firstUser), 0) << readText(scratch("first-err.txt"));   // a new name
  const pid_t running = spawnProgram({calchost, "run", "rotacalc", "FIRST", "--create", "--timeout", "60"}, firstUser);
  ASSERT_TRUE(awaitText(scratch("first.txt"), "calchost: started")) << readText(scratch("first-err.txt"));

  Start secondUser;
  secondUser.prepare = asUser(kSecondUser, 002);
  secondUser.out = scratch("second.txt");
  secondUser.err = scratch("second-err.txt");
  EXPECT_EQ(run({calchost, "run", "rotacalc", "SECOND", "--create", "--send", "1010", "--send", "1003"}, secondUser), 0)
      << readText(scratch("second-err.txt"));
  EXPECT_EQ(run({calchost, "protocol", "set", "SECOND", "Calc", "Note", "kept"}, firstUser), 0)
      << readText(scratch("first-err.txt"));
  EXPECT_EQ(run({calchost, "protocol", "new"}, secondUser), 0) << readText(scratch("second-err.txt"));
  ::kill(running, SIGTERM);
  waitFor(running);
  for (const char* folder : {"protocols", "tmp"}) {
    SCOPED_TRACE(folder);
    struct stat st {};
    ASSERT_EQ(::stat((shared / folder).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0775u);
    EXPECT_EQ(st.st_gid, kGroup);
  }
  fs::remove_all(shared);
}

// The first user of a root laid out for a group works with umask 022: the folders of the layout
// (protocols/, tmp/ sticky, windows/system...) stay the group's, and the files the programs write there
// are the group's to write, so that a user with umask 002 calculates and changes the other's
// protocol.
TEST_F(GroupRootTest, WhatAUserWithUmask022MakesInAGroupsRootStaysTheGroups) {
  const fs::path& shared = shared_;
  const std::string calchost = (shared / "bin" / "calchost").string();
  Start firstUser;
  firstUser.prepare = asUser(kFirstUser, 022);
  firstUser.err = scratch("first-err.txt");
  ASSERT_EQ(run({calchost, "run", "rotacalc", "A0", "--create", "--send", "1010", "--send", "1003"}, firstUser), 0)
      << readText(scratch("first-err.txt"));
  for (const char* folder : {"protocols", "tmp", "windows", "windows/system", "windows/system32"}) {
    SCOPED_TRACE(folder);
    struct stat st {};
    ASSERT_EQ(::stat((shared / folder).c_str(), &st), 0);
    // tmp/ and protocols/ are sticky: nobody removes or renames another user's name there.
    const bool sticky = std::string(folder) == "tmp" || std::string(folder) == "protocols";
    EXPECT_EQ(st.st_mode & 07777, sticky ? 03775u : 02775u);
    EXPECT_EQ(st.st_gid, kGroup);
  }
  Start secondUser;
  secondUser.prepare = asUser(kSecondUser, 002);
  secondUser.err = scratch("second-err.txt");
  EXPECT_EQ(run({calchost, "run", "rotacalc", "A1", "--create", "--send", "1010", "--send", "1003"}, secondUser), 0)
      << readText(scratch("second-err.txt"));
  EXPECT_EQ(run({calchost, "protocol", "set", "A0", "Calc", "Note", "kept"}, secondUser), 0)
      << readText(scratch("second-err.txt"));
  fs::remove_all(shared);
}

// Two users of a shared root calculate at once: each one's report lies in their own temporary
// folder (users/NAME/tmp/), each one's settings in their own hive, and the root's own tmp/ and
// registry/HKCU.reg stay the administrator's.
TEST_F(GroupRootTest, EachUserOfASharedRootFindsTheirOwnReport) {
  const fs::path& shared = shared_;
  const std::string calchost = (shared / "bin" / "calchost").string();
  const std::string hive = readText((shared / "registry" / "HKCU.reg").string());
  const struct {
    uid_t user;
    const char* program;
    const char* protocol;
    const char* report;   // a text of that program's report
  } rows[] = {
      {kFirstUser, "rotacalc", "SHAFT1", "Mass = 1.264 kg"},
      {kSecondUser, "beam", "BEAM1", "Beam"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.program);
    Start user;
    user.prepare = asUser(row.user, 022);
    user.err = scratch("err.txt");
    EXPECT_EQ(run({calchost, "run", row.program, row.protocol, "--create", "--send", "1010", "--send", "1003"}, user), 0)
        << readText(scratch("err.txt"));
  }
  for (const auto& row : rows) {
    SCOPED_TRACE(row.program);
    const fs::path own = shared / "users" / ("uid-" + std::to_string(row.user));
    const std::string report = readText((own / "tmp" / "CalcProt.txt").string());
    EXPECT_NE(report.find(row.report), std::string::npos) << report;
    EXPECT_TRUE(fs::is_regular_file(own / "registry" / "HKCU.reg"));
    struct stat st {};
    ASSERT_EQ(::stat(own.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, row.user);
    EXPECT_EQ(st.st_mode & 022, 0u);
  }
  EXPECT_NE(readText((shared / "users" / ("uid-" + std::to_string(kSecondUser)) / "tmp" / "CalcProt.txt").string()),
            readText((shared / "users" / ("uid-" + std::to_string(kFirstUser)) / "tmp" / "CalcProt.txt").string()));
  EXPECT_FALSE(fs::exists(shared / "tmp" / "CalcProt.txt"));
  EXPECT_EQ(readText((shared / "registry" / "HKCU.reg").string()), hive);
  fs::remove_all(shared);
}

// What another user of the group made unreadable (umask 077: protocols/ drwx--S---, a table of
// mode 600) is said to be unreadable, with the system's reason and a failing status, never taken
// for a protocol or table that is not there.
TEST_F(GroupRootTest, WhatAnotherUserMadeUnreadableIsSaidToBeUnreadable) {
  const fs::path& shared = shared_;
  const fs::path protocols = shared / "protocols", table = shared / "bin" / "Mat" / "Priv.tb";
  fs::create_directories(protocols);
  ASSERT_TRUE(writeText(protocols / "OPS10A_R.txt", "[Globals]\nUnit=mm\n"));
  fs::copy_file(shared / "bin" / "Mat" / "MatTypes.SI.tb", table);
  for (const auto& [path, mode] : {std::pair{protocols, 02700}, {protocols / "OPS10A_R.txt", 0600}, {table, 0600}}) {
    ASSERT_EQ(::chown(path.c_str(), kFirstUser, kGroup), 0);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
  }
  const std::string folderRefused = "cannot read " + protocols.string() + ": Permission denied\n";
  const std::string tableRefused = "matlist: cannot read " + table.string() + ": Permission denied\n";
  const std::string calchost = (shared / "bin" / "calchost").string(), matlist = (shared / "bin" / "matlist").string();
  const struct {
    std::vector<std::string> command;
    std::string said;
  } rows[] = {
      /* 1 */ {{calchost, "protocol", "list"}, folderRefused},
      /* 2 */ {{calchost, "protocol", "dump", "ops10a_R"}, folderRefused},
      /* 3 */ {{calchost, "protocol", "get", "ops10a_R", "Globals", "Unit"}, folderRefused},
      /* 4 */ {{calchost, "protocol", "export", "ops10a_R", scratch("out.cal")}, folderRefused},
      /* 5 */ {{calchost, "run", "rotacalc", "ops10a_R", "--send", "1003"}, folderRefused},
      /* 6 */ {{calchost, "run", "rotacalc", "ops10a_R", "--create", "--send", "1003"}, folderRefused},
      /* 7 */ {{matlist}, tableRefused},
      /* 8 */ {{matlist, "Priv"}, tableRefused},
  };
  Start secondUser;
  secondUser.prepare = asUser(kSecondUser, 002);
  secondUser.err = scratch("second-err.txt");
  for (const auto& row : rows) {
    SCOPED_TRACE(fs::path(row.command[0]).filename().string() + " " + (row.command.size() > 1 ? row.command[1] : "") +
                 " " + (row.command.size() > 2 ? row.command[2] : ""));
    EXPECT_EQ(run(row.command, secondUser), 1);
    const std::string said = readText(scratch("second-err.txt"));
    EXPECT_NE(said.find(row.said), std::string::npos) << said;
    EXPECT_EQ(said.find("no protocol"), std::string::npos) << said;
    EXPECT_EQ(said.find("no table"), std::string::npos) << said;
  }
  EXPECT_EQ(readText((protocols / "OPS10A_R.txt").string()), "[Globals]\nUnit=mm\n");
  fs::remove_all(shared);
}

// A run asked for its report (1010) whose report could not be written fails, naming the file with
// its folder and the reason, whoever runs it and whatever stands in the way (in a users/ of the
// earlier recipe, which members could write): a users/NAME another member made ahead, a missing
// users/NAME, a users/ another member made (who could rename or lock what it holds), a
// write-protected report of the administrator.
TEST_F(GroupRootTest, ARunWhoseReportIsNotWrittenFails) {
  const fs::path& shared = shared_;
  const std::string calchost = (shared / "bin" / "calchost").string();
  const fs::path second = shared / "users" / ("uid-" + std::to_string(kSecondUser));
  const fs::path first = shared / "users" / ("uid-" + std::to_string(kFirstUser));
  Start a, b, asRoot;
  a.prepare = asUser(kFirstUser, 002);
  b.prepare = asUser(kSecondUser, 002);
  a.err = b.err = asRoot.err = scratch("err.txt");
  const struct {
    const char* name;
    std::function<void()> prepare;
    const Start* runner;
    fs::path report;
    std::string why;
  } rows[] = {
      {"b's folder made by a", [&] { ASSERT_EQ(run({"/bin/mkdir", "-m", "777", second.string()}, a), 0); }, &b,
       second / "tmp" / "CalcProt.txt", "Permission denied: " + second.string() + " is not your own folder"},
      {"a's folder missing", [&] {}, &a, first / "tmp" / "CalcProt.txt",
       "Permission denied: " + first.string() + ": No such file or directory"},
      {"a users/ made by a", [&] {
         ASSERT_EQ(::chown((shared / "users").c_str(), kFirstUser, kGroup), 0);
         ASSERT_EQ(::chmod((shared / "users").c_str(), 03775), 0);
       }, &b, second / "tmp" / "CalcProt.txt", "Permission denied: " + (shared / "users").string() + " is uid " +
       std::to_string(kFirstUser) + "'s, who may remove, rename or lock what it holds"},
      {"the administrator's write-protected report", [&] {
         ASSERT_TRUE(writeText(shared / "tmp" / "CalcProt.txt", "kept\n"));
         ASSERT_EQ(::chmod((shared / "tmp" / "CalcProt.txt").c_str(), 0444), 0);
       }, &asRoot, shared / "tmp" / "CalcProt.txt", "Permission denied"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    fs::remove_all(shared / "users");
    fs::create_directory(shared / "users");
    ASSERT_EQ(::chmod((shared / "users").c_str(), 03775), 0);
    ASSERT_NO_FATAL_FAILURE(row.prepare());
    const int status = run({calchost, "run", "rotacalc", "REP", "--create", "--send", "1010", "--send", "1003"}, *row.runner);
    const std::string said = readText(scratch("err.txt"));
    EXPECT_NE(status, 0) << said;
    EXPECT_NE(said.find("the report " + row.report.string() + " (" + row.why), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(shared / "protocols" / "REP.txt"));
  }
  fs::remove_all(shared);
}

// When the user's own folder is refused, the beam's files of the temporary folder are written
// nowhere else: its start-up log and its record fail naming the folder and the reason.
TEST_F(GroupRootTest, TheTemporaryFilesOfARefusedFolderNameItAndTheReason) {
  const fs::path& shared = shared_;
  const fs::path second = shared / "users" / ("uid-" + std::to_string(kSecondUser));
  Start a, b;
  a.prepare = asUser(kFirstUser, 002);
  a.err = scratch("err.txt");
  // users/ of the earlier recipe, which members could write.
  fs::remove(second);
  ASSERT_EQ(::chmod((shared / "users").c_str(), 03775), 0);
  ASSERT_EQ(run({"/bin/mkdir", "-m", "777", second.string()}, a), 0);
  ASSERT_TRUE(writeText(scratch("record.ui"), "click frmWizard.OptionWiz(2)\nclick frmWizard.cmdNav(3)\n"
                                              "click frmMain.miRecord\n"));
  const std::string script = scratch("record.ui");
  const auto user = asUser(kSecondUser, 002);
  b.prepare = [user, script] {
    user();
    ::setenv("TORQVANE_UI_SCRIPT", script.c_str(), 1);
  };
  b.err = scratch("err.txt");
  b.folder = shared.string();
  const int status =
      run({(shared / "bin" / "calchost").string(), "run", "beam", "REC", "--create", "--timeout", "30"}, b);
  const std::string said = readText(scratch("err.txt"));
  EXPECT_NE(status, 0) << said;
  const std::string refused = "The temporary folder " + (second / "tmp").string() + " cannot be used (Permission denied: " +
                              second.string() + " is not your own folder";
  const size_t first = said.find(refused);
  EXPECT_NE(first, std::string::npos) << said;   // the start-up log
  EXPECT_NE(said.find(refused, first + 1), std::string::npos) << said;   // the record
  EXPECT_EQ(said.find("\\Beam"), std::string::npos) << said;
  for (const fs::path& file : {shared / "BeamStart.log", shared / "BeamRecord.txt", shared / "tmp" / "BeamStart.log",
                               shared / "tmp" / "BeamRecord.txt"})
    EXPECT_FALSE(fs::exists(file)) << file;
  fs::remove_all(shared);
}

// What is a user's own (their folder, settings and reports) stays theirs alone whatever their
// umask: written with 002 it is writable by nobody else, the administrator's report in the
// group's tmp/ too; users/ is the administrator's, so no member adds, removes or renames a folder
// there; a hive that others could write is said, and made the user's alone, and so is the hive's
// folder (an ACL entry giving the group its write is taken back with it).
TEST_F(GroupRootTest, WhatIsAUsersOwnIsWritableByThemAlone) {
  const fs::path& shared = shared_;
  const std::string calchost = (shared / "bin" / "calchost").string();
  Start a, asRoot;
  a.prepare = asUser(kFirstUser, 002);
  asRoot.prepare = [] { ::umask(002); };
  a.err = asRoot.err = scratch("err.txt");
  const fs::path own = shared / "users" / ("uid-" + std::to_string(kFirstUser));
  for (const Start* runner : {&a, &asRoot})
    ASSERT_EQ(run({calchost, "run", "rotacalc", "OWN", "--create", "--send", "1010", "--send", "1003"}, *runner), 0)
        << readText(scratch("err.txt"));
  for (const fs::path& file : {own, own / "registry", own / "tmp", own / "registry" / "HKCU.reg",
                               own / "tmp" / "CalcProt.txt", shared / "tmp" / "CalcProt.txt"}) {
    SCOPED_TRACE(file.string());
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 022, 0u);
  }
  struct stat st {};
  ASSERT_EQ(::stat((shared / "users").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 022, 0u);
  EXPECT_EQ(st.st_uid, 0u);
  // A hive another could write, in a folder the group may write: said once, both made the user's alone.
  ASSERT_EQ(::chmod((own / "registry" / "HKCU.reg").c_str(), 0664), 0);
  ASSERT_EQ(::chmod((own / "registry").c_str(), 0775), 0);
  if (::access("/usr/bin/setfacl", X_OK) == 0)
    ASSERT_EQ(std::system(("setfacl -m g:" + std::to_string(kGroup) + ":rwx '" + (own / "registry").string() + "'").c_str()),
              0);
  ASSERT_EQ(run({calchost, "run", "rotacalc", "OWN", "--send", "1010", "--send", "1003"}, a), 0);
  const std::string said = readText(scratch("err.txt"));
  EXPECT_NE(said.find("your settings " + (own / "registry" / "HKCU.reg").string() +
                      " may not be as you left them: other users could write it (mode 664)"),
            std::string::npos)
      << said;
  ASSERT_EQ(::stat((own / "registry" / "HKCU.reg").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  ASSERT_EQ(::stat((own / "registry").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 022, 0u);
  // A member may no more write the hive's folder (the ACL entry's write is masked off).
  Start b;
  b.prepare = asUser(kSecondUser, 002);
  EXPECT_NE(run({"/usr/bin/touch", (own / "registry" / "planted").string()}, b), 0);
  EXPECT_FALSE(fs::exists(own / "registry" / "planted"));
  fs::remove_all(shared);
}

// A link another member of the group planted in the shared root is followed by no program of
// another user, nor of root: a change of a protocol, an import, a run's settings and a run's
// protocol are refused, naming the link and its owner, and nothing is written where it points.
// A user's own link is followed within the root, and a file it makes in a folder of the user's
// own has the user's umask; out of the root, the user's own link in a group folder is refused as
// any other (a restore would make it the restorer's).
TEST_F(ProgramStartTest, ALinkAnotherMemberPlantedIsFollowedByNobodyElse) {
  std::string why;
  const fs::path shared = groupRoot(why);
  if (!why.empty()) GTEST_SKIP() << why;
  ASSERT_FALSE(shared.empty()) << "the root's copy cannot be given to the group";
  const fs::path home = base_ / "home-b", ownInside = shared / "b-own";
  fs::create_directories(home);
  ASSERT_EQ(::chown(home.c_str(), kSecondUser, kSecondUser), 0);
  fs::create_directories(ownInside);
  ASSERT_EQ(::chown(ownInside.c_str(), kSecondUser, kSecondUser), 0);
  ASSERT_EQ(::chmod(ownInside.c_str(), 0700), 0);
  ASSERT_TRUE(writeText(home / "victim.ini", "[Globals]\nUnit=in\n"));
  ASSERT_EQ(::chown((home / "victim.ini").c_str(), kSecondUser, kSecondUser), 0);
  ASSERT_TRUE(writeText(scratch("root.ini"), "[Globals]\nUnit=in\n"));
  ASSERT_TRUE(writeText(scratch("np.txt"), "[Globals]\nUnit=mm\n"));
  ASSERT_TRUE(writeText(scratch("line.scr"), "LINE 0,0 1,1 \n"));
  for (const char* folder : {"protocols", "drawings"}) {
    fs::create_directories(shared / folder);
    ASSERT_EQ(::chown((shared / folder).c_str(), 0, kGroup), 0);
    ASSERT_EQ(::chmod((shared / folder).c_str(), 02775), 0);
  }
  const std::string calchost = (shared / "bin" / "calchost").string(), cadhost = (shared / "bin" / "cadhost").string();
  Start b, asRoot;
  b.prepare = asUser(kSecondUser, 077);
  b.err = asRoot.err = scratch("err.txt");
  const struct {
    const char* name;
    std::string link, target;
    uid_t owner;   // of the link
    const Start* runner;
    std::vector<std::string> command;
    bool followed;
    bool out = false;   // refused as a link out of the root
  } rows[] = {
      /* 1 */ {"b's protocol set through a's link", "protocols/SHARED.txt", (home / "victim.ini").string(), kFirstUser,
               &b, {calchost, "protocol", "set", "SHARED", "Globals", "Unit", "mm"}, false},
      /* 2 */ {"b's import through a's dangling link", "protocols/NP.txt", (home / "np.txt").string(), kFirstUser, &b,
               {calchost, "protocol", "import", "NP", scratch("np.txt")}, false},
      /* 3 */ {"b's run through a's link of HKCU.reg", "registry/HKCU.reg", (home / ".bash_aliases").string(),
               kFirstUser, &b, {calchost, "run", "shelltestcalc", "MINE", "--create", "--send", "1003"}, false},
      /* 4 */ {"root's protocol set through a's link", "protocols/ROOTX.txt", scratch("root.ini"), kFirstUser, &asRoot,
               {calchost, "protocol", "set", "ROOTX", "Globals", "Unit", "mm"}, false},
      /* 5 */ {"b's dump through a's link", "protocols/READ.txt", (home / "victim.ini").string(), kFirstUser, &b,
               {calchost, "protocol", "dump", "READ"}, false},
      /* 6 */ {"b's cadhost --save through a's link", "drawings/plan.dxf", (home / "victim.ini").string(), kFirstUser,
               &b, {cadhost, "--new", "Plan", "--script", scratch("line.scr"), "--save",
                    (shared / "drawings" / "plan.dxf").string()}, false},
      /* 7 */ {"b's import through b's own link", "protocols/OWN.txt", (ownInside / "own.txt").string(), kSecondUser, &b,
               {calchost, "protocol", "import", "OWN", scratch("np.txt")}, true},
      /* 8 */ {"b's import through b's own link out of the root", "protocols/AWAY.txt", (home / "away.txt").string(),
               kSecondUser, &b, {calchost, "protocol", "import", "AWAY", scratch("np.txt")}, false, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const fs::path link = shared / row.link;
    fs::remove(link);
    fs::create_symlink(row.target, link);
    ASSERT_EQ(::lchown(link.c_str(), row.owner, kGroup), 0);
    const int status = run(row.command, *row.runner);
    const std::string said = readText(scratch("err.txt"));
    EXPECT_TRUE(fs::is_symlink(link));
    if (row.followed) {
      EXPECT_EQ(status, 0) << said;
      struct stat st {};
      ASSERT_EQ(::stat(row.target.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0600u);   // b's umask, not the root's group bits
      continue;
    }
    EXPECT_EQ(readText((home / "victim.ini").string()), "[Globals]\nUnit=in\n");
    EXPECT_EQ(readText(scratch("root.ini")), "[Globals]\nUnit=in\n");
    EXPECT_FALSE(fs::exists(home / "np.txt"));
    EXPECT_FALSE(fs::exists(home / "away.txt"));
    EXPECT_FALSE(fs::exists(home / ".bash_aliases"));
    if (row.command[1] == "run") continue;   // the run's settings: said by the program
    EXPECT_EQ(status, 1) << said;
    const std::string refusal = row.out ? "Permission denied (the link " + link.string() + " (uid " +
                                              std::to_string(kSecondUser) + "'s) leads out of the installation root"
                                        : "Permission denied (the link " + link.string() + " is uid " +
                                              std::to_string(kFirstUser) + "'s";
    EXPECT_NE(said.find(refusal), std::string::npos) << said;
  }
  fs::remove_all(shared);
  fs::remove_all(home);
}

// A write-protected protocol (mode 444) is kept by every user's change and run, its owner's and
// root's too, empty or not: "Permission denied", the file as it was.
TEST_F(ProgramStartTest, AWriteProtectedProtocolIsKeptEmptyOrNot) {
  std::string why;
  const fs::path shared = groupRoot(why);
  if (!why.empty()) GTEST_SKIP() << why;
  ASSERT_FALSE(shared.empty()) << "the root's copy cannot be given to the group";
  fs::create_directories(shared / "protocols");
  ASSERT_EQ(::chown((shared / "protocols").c_str(), 0, kGroup), 0);
  ASSERT_EQ(::chmod((shared / "protocols").c_str(), 02775), 0);
  const std::string calchost = (shared / "bin" / "calchost").string();
  Start owner, other, asRoot;
  owner.prepare = asUser(kFirstUser, 002);
  other.prepare = asUser(kSecondUser, 002);
  owner.err = other.err = asRoot.err = scratch("err.txt");
  const struct {
    const char* name;
    const Start* runner;
  } users[] = {{"its owner", &owner}, {"another member", &other}, {"root", &asRoot}};
  for (const std::string text : {"", "[Globals]\nUnit=in\n"})
    for (const auto& user : users)
      for (const bool isRun : {false, true}) {
        SCOPED_TRACE(std::string(user.name) + (isRun ? ", a run" : ", protocol set") + (text.empty() ? ", empty" : ""));
        const fs::path file = shared / "protocols" / "WP.txt";
        fs::remove(file);
        ASSERT_TRUE(writeText(file, text));
        ASSERT_EQ(::chown(file.c_str(), kFirstUser, kGroup), 0);
        ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
        const std::vector<std::string> command =
            isRun ? std::vector<std::string>{calchost, "run", "shelltestcalc", "WP", "--send", "1003"}
                  : std::vector<std::string>{calchost, "protocol", "set", "WP", "Globals", "Unit", "mm"};
        EXPECT_NE(run(command, *user.runner), 0);
        const std::string said = readText(scratch("err.txt"));
        EXPECT_NE(said.find("Permission denied"), std::string::npos) << said;
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, kFirstUser);
        EXPECT_EQ(st.st_mode & 07777, 0444u);
        EXPECT_EQ(readText(file.string()), text);
      }
  fs::remove_all(shared);
}

// A standard output whose reader has gone, with SIGPIPE at its default: each program says so on
// standard error and fails, --help too; none ends by the signal without a word.
TEST_F(ProgramStartTest, EveryProgramSaysABrokenOutput) {
  ASSERT_TRUE(writeText(scratch("show.ui"), "show\n"));
  const struct {
    std::string program;
    std::vector<std::string> args;
    bool script;
  } rows[] = {
      /* 1 */ {"matlist", {"MatTypes.SI"}, false}, /* 2 */ {"matlist", {}, false},
      /* 3 */ {"sysprobe", {"--help"}, false}, /* 4 */ {"sysprobe", {}, true},
      /* 5 */ {"calchost", {"--help"}, false}, /* 6 */ {"cadhost", {"--help"}, false},
      /* 7 */ {"matdbedit", {"--help"}, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.program + (row.args.empty() ? " with a UI script" : " " + row.args[0]));
    std::vector<std::string> args{program(row.program)};
    args.insert(args.end(), row.args.begin(), row.args.end());
    Start start;
    start.err = scratch("err.txt");
    const std::string script = row.script ? scratch("show.ui") : "";
    start.prepare = [script] {
      if (!script.empty()) ::setenv("TORQVANE_UI_SCRIPT", script.c_str(), 1);
      outputIntoAClosedPipe(SIG_DFL);
    };
    EXPECT_EQ(run(args, start), 1);
    const std::string said = readText(scratch("err.txt"));
    EXPECT_EQ(said.rfind(row.program + ": ", 0), 0u) << said;
    EXPECT_NE(said.find("output"), std::string::npos) << said;
    EXPECT_NE(said.find(": Broken pipe"), std::string::npos) << said;
  }
}

}  // namespace
