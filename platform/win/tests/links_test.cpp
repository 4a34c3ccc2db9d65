// Links in folders other users may write, files that are no regular file, and the mode of a file
// made through a link: the one reader and the one writer, and the roads through them (openFile,
// CreateFile, CopyFile).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "win/end_by_signal.h"
#include "win/files.h"
#include "win/testing.h"

namespace {

namespace fs = std::filesystem;
using LinksTest = win::test::RootTest;

// Users that own no file here: a link "planted" by another member of the group, a folder owner.
constexpr uid_t kOther = 64001, kFolderOwner = 64002;

// The roads a write or a read takes; each answers whether it went through, errno set when not.
const struct Road {
  const char* name;
  bool writes;
  std::function<bool(const std::string&)> go;
} kRoads[] = {
    {"writeFileAtomic", true, [](const std::string& p) { return win::writeFileAtomic(p, "new"); }},
    {"openFile ab", true,
     [](const std::string& p) {
       std::FILE* f = win::openFile(p, "ab");
       return f && std::fputs("new", f) >= 0 && std::fclose(f) == 0;
     }},
    {"CreateFile for writing", true,
     [](const std::string& p) {
       HANDLE h = CreateFile(p.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
       DWORD written = 0;
       return h != INVALID_HANDLE_VALUE && WriteFile(h, "new", 3, &written, nullptr) && CloseHandle(h);
     }},
    {"CopyFile to it", true,
     [](const std::string& p) {
       const std::string from = p.substr(0, p.rfind('/')) + "/../from.txt";
       return win::writeFileAtomic(from, "new") && CopyFile(from.c_str(), p.c_str(), FALSE);
     }},
    {"readFile", false, [](const std::string& p) { return win::readFile(p).has_value(); }},
    {"openFile rb", false,
     [](const std::string& p) {
       std::FILE* f = win::openFile(p, "rb");
       return f && std::fclose(f) == 0;
     }},
    {"CreateFile for reading", false,
     [](const std::string& p) {
       HANDLE h = CreateFile(p.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
       return h != INVALID_HANDLE_VALUE && CloseHandle(h);
     }},
};

// Who owns the link and its folder, and whether the folder is the group's to write: a link is
// followed only when it is the user's own or the folder owner's, wherever others may write; in a
// group's folder, the owner's only where that is the root's administrator (or root).
TEST_F(LinksTest, ALinkIsFollowedOnlyWhenItIsTheUsersOwnOrTheFolderOwnersWhereOthersWrite) {
  if (geteuid() != 0) GTEST_SKIP() << "links of other users are made with lchown, which needs root";
  const struct {
    const char* name;
    uid_t folderOwner;
    mode_t folderMode;
    uid_t linkOwner;
    bool dangling;
    bool followed;
    uid_t administrator = 0;   // who owns the root
  } rows[] = {
      /* 1 */ {"another member's link in a group folder", 0, 02775, kOther, false, false},
      /* 2 */ {"another member's dangling link in a group folder", 0, 02775, kOther, true, false},
      /* 3 */ {"another member's link in another's folder", kFolderOwner, 0755, kOther, false, false},
      /* 4 */ {"the user's own link in a group folder", 0, 02775, 0, false, true},
      /* 5 */ {"a member's link in the group folder they made", kFolderOwner, 02775, kFolderOwner, false, false},
      /* 6 */ {"another's link in the user's own closed folder", 0, 0755, kOther, false, true},
      /* 7 */ {"the administrator's link in their group folder", kFolderOwner, 02775, kFolderOwner, false, true,
               kFolderOwner},
      /* 8 */ {"the owner's link in their closed folder", kFolderOwner, 0755, kFolderOwner, false, true},
  };
  for (const Road& road : kRoads) {
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(road.name) + ", " + row.name);
      fs::remove_all(root.native("shared"));
      fs::remove_all(root.native("home"));
      ASSERT_TRUE(root.write("home/victim.ini", "mine"));
      ASSERT_TRUE(win::makeDirectories(root.native("shared")));
      const std::string link = root.native("shared/SHARED.txt");
      const std::string target = root.native(row.dangling ? "home/new.ini" : "home/victim.ini");
      fs::create_symlink(target, link);
      ASSERT_EQ(lchown(link.c_str(), row.linkOwner, static_cast<gid_t>(-1)), 0);
      ASSERT_EQ(chown(root.native("shared").c_str(), row.folderOwner, static_cast<gid_t>(-1)), 0);
      ASSERT_EQ(chmod(root.native("shared").c_str(), row.folderMode), 0);
      ASSERT_EQ(chown(root.path().c_str(), row.administrator, static_cast<gid_t>(-1)), 0);
      errno = 0;
      const bool went = road.go(link);
      const int error = errno;
      ASSERT_EQ(chown(root.path().c_str(), 0, static_cast<gid_t>(-1)), 0);
      EXPECT_EQ(went, row.followed) << std::strerror(error);
      if (!row.followed) {
        EXPECT_EQ(error, EACCES);
        const std::string said = win::fileFailure(error);
        EXPECT_NE(said.find("Permission denied"), std::string::npos) << said;
        EXPECT_NE(said.find(link), std::string::npos) << said;
        EXPECT_NE(said.find("uid " + std::to_string(row.linkOwner)), std::string::npos) << said;
        EXPECT_EQ(root.read("home/victim.ini"), "mine");
        EXPECT_FALSE(fs::exists(root.native("home/new.ini")));
        EXPECT_TRUE(fs::is_symlink(link));
      } else if (road.writes) {
        EXPECT_NE(root.read(row.dangling ? "home/new.ini" : "home/victim.ini").find("new"), std::string::npos);
      }
    }
  }
}

// A file made through a link takes the mode of the folder it is made in: the user's umask there,
// never the group bits of the shared folder that holds the link.
TEST_F(LinksTest, AFileMadeThroughALinkTakesItsOwnFoldersMode) {
  ASSERT_TRUE(win::makeDirectories(root.native("shared")));
  ASSERT_TRUE(win::makeDirectories(root.native("home")));
  ASSERT_EQ(chmod(root.native("shared").c_str(), 02775), 0);
  ASSERT_EQ(chmod(root.native("home").c_str(), 0700), 0);
  const mode_t before = umask(077);
  int row = 0;
  for (const Road& road : kRoads) {
    if (!road.writes || std::string(road.name) == "CopyFile to it") continue;
    SCOPED_TRACE(std::string("row ") + std::to_string(++row) + ": " + road.name);
    const std::string link = root.native("shared/R" + std::to_string(row) + ".txt");
    const std::string made = root.native("home/made" + std::to_string(row) + ".txt");
    fs::create_symlink(made, link);
    EXPECT_TRUE(road.go(link)) << std::strerror(errno);
    struct stat st {};
    ASSERT_EQ(stat(made.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A new file of the shared folder itself takes its group bits, as before.
    const std::string own = root.native("shared/own" + std::to_string(row) + ".txt");
    EXPECT_TRUE(road.go(own));
    ASSERT_EQ(stat(own.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0660u);
  }
  umask(before);
}

// No reader waits for what is not a regular file, and none reads it: a FIFO without a writer, a
// device, a socket, a folder, each under a name a program reads, is refused at once, named.
TEST_F(LinksTest, EveryReaderRefusesWhatIsNoRegularFileWithoutWaiting) {
  const std::string name = root.native("drive_c/Rundholm/Formats/bom.dft");
  const struct {
    const char* name;
    std::function<bool()> make;
    int error;
    const char* said;
  } kinds[] = {
      {"FIFO", [&] { return mkfifo(name.c_str(), 0644) == 0; }, ENXIO, "is a FIFO, not a regular file"},
      {"device", [&] { fs::create_symlink("/dev/zero", name); return true; }, ENXIO, "is a device, not a regular file"},
      {"folder", [&] { return fs::create_directory(name); }, EISDIR, "Is a directory"},
  };
  const Road* readers[] = {&kRoads[4], &kRoads[5], &kRoads[6]};
  for (const Road* road : readers)
    for (const auto& kind : kinds) {
      SCOPED_TRACE(std::string(road->name) + ", " + kind.name);
      fs::remove_all(root.native("drive_c/Rundholm/Formats"));
      ASSERT_TRUE(win::makeDirectories(root.native("drive_c/Rundholm/Formats")));
      ASSERT_TRUE(kind.make());
      // A reader that waits is ended by the alarm (the test then fails by the signal).
      alarm(10);
      errno = 0;
      EXPECT_FALSE(road->go("C:\\Rundholm\\Formats\\BOM.dft"));
      const int error = errno;
      alarm(0);
      if (std::string(road->name) == "CreateFile for reading") continue;   // a last error of its own
      EXPECT_EQ(error, kind.error);
      EXPECT_NE(win::fileFailure(error).find(kind.said), std::string::npos) << win::fileFailure(error);
    }
}

// A stream admitted on purpose (a drawing given to open) waits for its writer, but a terminating
// signal the program notes ends the wait at once.
TEST_F(LinksTest, AWaitOnAStreamEndsWhenATerminatingSignalIsNoted) {
  const std::string fifo = root.native("pipe.dxf");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    struct sigaction action {};
    action.sa_handler = [](int signal) { win::noteEndSignal(signal); };
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    alarm(20);
    const int fd = win::openToRead(fifo, true);   // no writer yet: the open does not wait
    if (fd < 0) _exit(1);
    const bool waited = win::waitToRead(fd);
    _exit(!waited && errno == EINTR ? 0 : 2);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kill(child, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
}

// A link as a middle part of a path is held to the same rule as the last part: another member's
// link to a folder of root's, in a folder the group writes, takes no road's write or read there;
// the user's own link on the way is followed.
TEST_F(LinksTest, ALinkOnTheWayIsFollowedOnlyByTheRuleOfItsFolder) {
  if (geteuid() != 0) GTEST_SKIP() << "links of other users are made with lchown, which needs root";
  for (const Road& road : kRoads) {
    for (const uid_t linkOwner : {kOther, geteuid()}) {
      const bool followed = linkOwner == geteuid();
      SCOPED_TRACE(std::string(road.name) + (followed ? ", the user's own link" : ", another member's link"));
      fs::remove_all(root.native("shared"));
      fs::remove_all(root.native("home"));
      ASSERT_TRUE(root.write("home/victim.ini", "mine"));
      ASSERT_EQ(chmod(root.native("home").c_str(), 0700), 0);
      ASSERT_TRUE(win::makeDirectories(root.native("shared")));
      ASSERT_EQ(chmod(root.native("shared").c_str(), 02775), 0);
      const std::string link = root.native("shared/sub");
      fs::create_directory_symlink(root.native("home"), link);
      ASSERT_EQ(lchown(link.c_str(), linkOwner, static_cast<gid_t>(-1)), 0);
      errno = 0;
      const bool went = road.go(link + "/victim.ini");
      const int error = errno;
      EXPECT_EQ(went, followed) << std::strerror(error);
      if (!followed) {
        EXPECT_EQ(error, EACCES);
        const std::string said = win::fileFailure(error);
        EXPECT_NE(said.find("the link " + link + " is uid " + std::to_string(kOther)), std::string::npos) << said;
        EXPECT_EQ(root.read("home/victim.ini"), "mine");
        EXPECT_EQ(std::distance(fs::directory_iterator(root.native("home")), fs::directory_iterator()), 1);
      }
    }
  }
}

// Another member's FIFO in a folder the group writes, under a name a colleague writes to, takes
// none of the colleague's text and keeps no writer waiting: refused at once, naming its owner. The
// user's own FIFO there takes the text as it comes.
TEST_F(LinksTest, AnotherMembersFifoWhereOthersWriteTakesNoText) {
  if (geteuid() != 0) GTEST_SKIP() << "a FIFO of another user is made with chown, which needs root";
  const std::string fifo = root.native("shared/out.txt");
  // The administrator's FIFO in their group folder is what a member's becomes by a restore (the
  // administrator's cp -a): in the root, only the user's own is written to.
  const struct {
    const char* name;
    uid_t owner;
    uid_t administrator;   // who owns the root and the folder
  } rows[] = {{"another member's FIFO", kOther, 0},
              {"the user's own FIFO", geteuid(), 0},
              {"the administrator's FIFO in their group folder", kFolderOwner, kFolderOwner}};
  for (const Road& road : kRoads) {
    if (!road.writes) continue;
    for (const auto& row : rows) {
      const uid_t owner = row.owner;
      const bool own = owner == geteuid();
      SCOPED_TRACE(std::string(road.name) + ", " + row.name);
      fs::remove_all(root.native("shared"));
      ASSERT_TRUE(win::makeDirectories(root.native("shared")));
      ASSERT_EQ(chmod(root.native("shared").c_str(), 02777), 0);
      ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
      ASSERT_EQ(chown(fifo.c_str(), owner, static_cast<gid_t>(-1)), 0);
      ASSERT_EQ(chown(root.native("shared").c_str(), row.administrator, static_cast<gid_t>(-1)), 0);
      ASSERT_EQ(chown(root.path().c_str(), row.administrator, static_cast<gid_t>(-1)), 0);
      const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);   // what the FIFO's owner reads
      ASSERT_GE(reader, 0);
      alarm(10);   // a writer that waits is ended by the alarm (the test then fails by the signal)
      errno = 0;
      const bool went = road.go(fifo);
      const int error = errno;
      alarm(0);
      ASSERT_EQ(chown(root.path().c_str(), 0, static_cast<gid_t>(-1)), 0);
      char got[16] = {};
      const ssize_t n = read(reader, got, sizeof got);
      close(reader);
      EXPECT_EQ(went, own) << std::strerror(error);
      EXPECT_EQ(n > 0, own) << n;
      if (!own) {
        EXPECT_EQ(error, EACCES);
        const std::string said = win::fileFailure(error);
        EXPECT_NE(said.find(fifo + " is a FIFO of uid " + std::to_string(owner) + "'s, in a folder "), std::string::npos)
            << said;
      }
    }
  }
}

// A link in a folder of the root its group may write leads nowhere out of the root, whoever made
// it (a restore by the administrator or by root makes every member's link theirs): not as the
// last part of a path nor on the way, not through ".." after a link, not at the end of a chain.
// A link within the root, or in a folder nobody else writes, is followed as before.
TEST_F(LinksTest, ALinkInAGroupFolderNeverLeadsOutOfTheRoot) {
  if (geteuid() != 0) GTEST_SKIP() << "the administrator's links are made with lchown, which needs root";
  const fs::path outside = root.path() + "-outside";
  const std::string victim = (outside / "victim.ini").string();
  const struct {
    const char* name;
    const char* path;   // what the road is given, below the root
    mode_t folderMode;
    bool followed;
  } rows[] = {
      /* 1 */ {"the administrator's link out of the root", "shared/out.ini", 02775, false},
      /* 2 */ {"a relative link climbing out", "shared/up.ini", 02775, false},
      /* 3 */ {"a chain whose last link leads out", "shared/first.ini", 02775, false},
      /* 4 */ {"\"..\" after a link to the root itself", "shared/around.ini", 02775, false},
      /* 5 */ {"a link to a folder out of the root, on the way", "shared/away/victim.ini", 02775, false},
      /* 6 */ {"a link within the root", "shared/in.ini", 02775, true},
      /* 7 */ {"a link out of the root in a folder nobody else writes", "shared/out.ini", 0755, true},
  };
  for (const Road& road : kRoads) {
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(road.name) + ", " + row.name);
      fs::remove_all(root.native("shared"));
      fs::remove_all(outside);
      fs::create_directories(outside);
      ASSERT_TRUE(win::writeFileAtomic(victim, "mine"));
      ASSERT_TRUE(root.write("home/inside.ini", "mine"));
      ASSERT_TRUE(win::makeDirectories(root.native("shared")));
      const std::string shared = root.native("shared");
      const std::vector<std::pair<const char*, std::string>> links{
          {"out.ini", victim},
          {"up.ini", "../../" + fs::path(outside).filename().string() + "/victim.ini"},
          {"first.ini", shared + "/second.ini"},
          {"second.ini", victim},
          {"top", root.path()},
          {"around.ini", "top/../" + fs::path(outside).filename().string() + "/victim.ini"},
          {"away", outside.string()},
          {"in.ini", root.native("home/inside.ini")}};
      for (const auto& [name, target] : links) {
        fs::create_symlink(target, shared + "/" + name);
        ASSERT_EQ(lchown((shared + "/" + name).c_str(), kFolderOwner, static_cast<gid_t>(-1)), 0);
      }
      ASSERT_EQ(chown(shared.c_str(), kFolderOwner, static_cast<gid_t>(-1)), 0);
      ASSERT_EQ(chmod(shared.c_str(), row.folderMode), 0);
      ASSERT_EQ(chown(root.path().c_str(), kFolderOwner, static_cast<gid_t>(-1)), 0);   // the administrator's links
      errno = 0;
      const bool went = road.go(root.native(row.path));
      const int error = errno;
      ASSERT_EQ(chown(root.path().c_str(), 0, static_cast<gid_t>(-1)), 0);
      EXPECT_EQ(went, row.followed) << std::strerror(error);
      if (!row.followed) {
        EXPECT_EQ(error, EACCES);
        const std::string said = win::fileFailure(error);
        EXPECT_NE(said.find("leads out of the installation root"), std::string::npos) << said;
        EXPECT_EQ(win::readFile(victim).value_or(""), "mine");
        EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
      } else if (road.writes) {
        const std::string written = std::string(row.path) == "shared/in.ini" ? root.read("home/inside.ini")
                                                                             : win::readFile(victim).value_or("");
        EXPECT_NE(written.find("new"), std::string::npos);
      }
    }
  }
  fs::remove_all(outside);
}

// Within the root, a link in a folder of the root its group may write that is not the user's own
// (the administrator's, or any member's a restore made the administrator's) leads into nothing a
// user keeps to themselves: not into a member's own folder (users/NAME), as the last part or on the
// way, nor onto a member's private file in a folder the group shares. The user's own link does, and
// so does one onto a file or into a folder the group may write.
TEST_F(LinksTest, ALinkNotTheUsersOwnInAGroupFolderLeadsIntoNothingAUserKeepsToThemselves) {
  if (geteuid() != 0) GTEST_SKIP() << "the administrator's links are made with lchown, which needs root";
  const struct {
    const char* name;
    const char* path;   // what the road is given, below the root
    const char* kept;   // the file a refused road leaves as it was
    uid_t linkOwner;
    bool followed;
  } rows[] = {
      /* 1 */ {"the administrator's link into a member's own folder", "shared/mine.ini", "users/b/mine.ini", kFolderOwner,
               false},
      /* 2 */ {"the administrator's link to a new name there", "shared/new.ini", "users/b/mine.ini", kFolderOwner, false},
      /* 3 */ {"the administrator's link to that folder, on the way", "shared/home/mine.ini", "users/b/mine.ini",
               kFolderOwner, false},
      /* 4 */ {"the administrator's link onto a member's private file in a group folder", "shared/private.ini",
               "group/private.ini", kFolderOwner, false},
      /* 5 */ {"the administrator's link onto a file the group writes", "shared/open.ini", "", kFolderOwner, true},
      /* 6 */ {"the user's own link into a member's own folder", "shared/mine.ini", "", 0, true},
  };
  for (const Road& road : kRoads) {
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(road.name) + ", " + row.name);
      for (const char* folder : {"shared", "users", "group"}) fs::remove_all(root.native(folder));
      ASSERT_TRUE(root.write("users/b/mine.ini", "mine"));
      ASSERT_TRUE(root.write("group/private.ini", "mine"));
      ASSERT_TRUE(root.write("group/open.ini", "mine"));
      ASSERT_EQ(chown(root.native("users/b").c_str(), kOther, static_cast<gid_t>(-1)), 0);
      ASSERT_EQ(chmod(root.native("users/b").c_str(), 0700), 0);
      ASSERT_EQ(chown(root.native("users/b/mine.ini").c_str(), kOther, static_cast<gid_t>(-1)), 0);
      ASSERT_EQ(chmod(root.native("group").c_str(), 03775), 0);
      ASSERT_EQ(chown(root.native("group/private.ini").c_str(), kOther, static_cast<gid_t>(-1)), 0);
      ASSERT_EQ(chmod(root.native("group/private.ini").c_str(), 0600), 0);
      ASSERT_EQ(chown(root.native("group/open.ini").c_str(), kOther, static_cast<gid_t>(-1)), 0);
      ASSERT_EQ(chmod(root.native("group/open.ini").c_str(), 0664), 0);
      ASSERT_TRUE(win::makeDirectories(root.native("shared")));
      const std::string shared = root.native("shared");
      const std::vector<std::pair<const char*, std::string>> links{{"mine.ini", "../users/b/mine.ini"},
                                                                   {"new.ini", "../users/b/new.ini"},
                                                                   {"home", "../users/b"},
                                                                   {"private.ini", "../group/private.ini"},
                                                                   {"open.ini", "../group/open.ini"}};
      for (const auto& [name, target] : links) {
        fs::create_symlink(target, shared + "/" + name);
        ASSERT_EQ(lchown((shared + "/" + name).c_str(), row.linkOwner, static_cast<gid_t>(-1)), 0);
      }
      ASSERT_EQ(chown(shared.c_str(), kFolderOwner, static_cast<gid_t>(-1)), 0);
      ASSERT_EQ(chmod(shared.c_str(), 02775), 0);
      ASSERT_EQ(chown(root.path().c_str(), kFolderOwner, static_cast<gid_t>(-1)), 0);   // the administrator's root
      errno = 0;
      const bool went = road.go(root.native(row.path));
      const int error = errno;
      ASSERT_EQ(chown(root.path().c_str(), 0, static_cast<gid_t>(-1)), 0);
      EXPECT_EQ(went, row.followed) << std::strerror(error);
      if (!row.followed) {
        EXPECT_EQ(error, EACCES);
        const std::string said = win::fileFailure(error);
        EXPECT_NE(said.find("into what uid " + std::to_string(kOther) + " keeps to themselves"), std::string::npos) << said;
        EXPECT_EQ(root.read(row.kept), "mine");
        EXPECT_FALSE(fs::exists(root.native("users/b/new.ini")));
      }
    }
  }
  for (const char* folder : {"shared", "users", "group"}) fs::remove_all(root.native(folder));
}

// The program's own file in a shared folder (a table of the material database) is never opened
// unless it is a regular file, and no open waits: a FIFO planted at a temporary's name is passed
// over, and one swapped in for the file is replaced by the new file, never written through.
TEST_F(LinksTest, AProgramsOwnFileIsNeverWrittenThroughAFifoNorDoesItsWriteWait) {
  ASSERT_TRUE(win::makeDirectories(root.native("bin/Mat")));
  const std::string table = root.native("bin/Mat/MatTypes.SI.tb");
  ASSERT_TRUE(win::writeFileAtomic(table, "rows\n", true));
  for (const bool swapped : {false, true}) {
    SCOPED_TRACE(swapped ? "a FIFO in the table's place" : "a FIFO at a temporary's name");
    const std::string fifo = swapped ? table : root.native("bin/Mat/.MatTypes.SI.tb.AAAAAA");
    fs::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    // A write that waits is ended by the alarm in a child of its own.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      alarm(5);
      _exit(win::writeFileAtomic(table, "saved\n", true) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    struct stat st {};
    ASSERT_EQ(lstat(table.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(root.read("bin/Mat/MatTypes.SI.tb"), "saved\n");
    if (!swapped) EXPECT_TRUE(fs::exists(fs::symlink_status(fifo)));   // not the program's: left alone
  }
}

}  // namespace
