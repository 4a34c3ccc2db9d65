// Files: listings in a defined order, copy with the fail-if-exists rule, move, delete, handles,
// attributes, and the atomic write helper.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "testsupport/locks.h"
#include "testsupport/users.h"
#include "win/end_by_signal.h"
#include "win/files.h"
#include "win/folderlock.h"
#include "win/paths.h"
#include "win/root.h"
#include "win/testing.h"

namespace {

using FilesTest = win::test::RootTest;

std::vector<std::string> find(const char* pattern, std::vector<DWORD>* attributes = nullptr) {
  std::vector<std::string> names;
  WIN32_FIND_DATA data;
  HANDLE h = FindFirstFile(pattern, &data);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    names.push_back(data.cFileName);
    if (attributes) attributes->push_back(data.dwFileAttributes);
  } while (FindNextFile(h, &data));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  EXPECT_TRUE(FindClose(h));
  return names;
}

TEST_F(FilesTest, FindFirstFileListsInSortedOrderWithoutCase) {
  for (const char* name : {"b.txt", "A.txt", "c.TXT", "a2.txt", "x.dat", ".hidden.txt"})
    root.write(std::string("drive_c/F/") + name, "12345");
  ASSERT_TRUE(win::makeDirectories("C:\\F\\Dir.txt"));
  struct Row {
    int row;
    const char* pattern;
    std::vector<std::string> names;
  } rows[] = {
      {1, "C:\\f\\*.txt", {".hidden.txt", "A.txt", "a2.txt", "b.txt", "c.TXT", "Dir.txt"}},
      {2, "c:\\F\\?.txt", {"A.txt", "b.txt", "c.TXT"}},
      {3, "C:\\F\\X.DAT", {"x.dat"}},
      {4, "C:\\F\\*", {".hidden.txt", "A.txt", "a2.txt", "b.txt", "c.TXT", "Dir.txt", "x.dat"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("row " + std::to_string(row.row));
    EXPECT_EQ(find(row.pattern), row.names);
  }
  std::vector<DWORD> attributes;
  find("C:\\F\\?i?.*", &attributes);
  ASSERT_EQ(attributes.size(), 1u);
  EXPECT_EQ(attributes[0], static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  WIN32_FIND_DATA data;
  ASSERT_NE(FindFirstFile("C:\\F\\b.TXT", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.nFileSizeLow, 5u);

  EXPECT_EQ(FindFirstFile("C:\\F\\*.none", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(FindFirstFile("C:\\Nowhere\\*.*", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  errno = EIO;
  EXPECT_EQ(win::listFiles("C:\\F\\*.TXT"), (std::vector<std::string>{".hidden.txt", "A.txt", "a2.txt", "b.txt", "c.TXT"}));
  EXPECT_EQ(errno, 0);
  EXPECT_TRUE(win::listFiles("C:\\F\\*.none").empty());
  EXPECT_EQ(errno, 0);   // listed: nothing matches
  EXPECT_TRUE(win::listFiles("C:\\Nowhere\\*.*").empty());
  EXPECT_EQ(errno, ENOENT);   // the folder cannot be listed, and why
}

TEST_F(FilesTest, CopyFileKeepsTheTargetWhenAskedToFail) {
  root.write("drive_c/src.txt", "new");
  root.write("drive_c/dst.txt", "old");
  EXPECT_FALSE(CopyFile("C:\\SRC.TXT", "C:\\dst.txt", TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_EQ(root.read("drive_c/dst.txt"), "old");
  EXPECT_TRUE(CopyFile("C:\\src.txt", "C:\\DST.txt", FALSE));   // the existing name, overwritten
  EXPECT_EQ(root.read("drive_c/dst.txt"), "new");
  EXPECT_TRUE(CopyFile("C:\\src.txt", "C:\\copy.txt", TRUE));
  EXPECT_EQ(root.read("drive_c/copy.txt"), "new");
  EXPECT_FALSE(CopyFile("C:\\missing.txt", "C:\\x.txt", FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(CopyFile("C:\\src.txt", "C:\\NoDir\\x.txt", FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(FilesTest, MoveAndDeleteFollowTheWindowsRules) {
  root.write("drive_c/a.txt", "a");
  root.write("drive_c/b.txt", "b");
  EXPECT_FALSE(MoveFile("C:\\a.txt", "C:\\b.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_TRUE(MoveFileEx("C:\\a.txt", "C:\\b.txt", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(root.read("drive_c/b.txt"), "a");
  EXPECT_FALSE(win::fileExists("C:\\a.txt"));
  EXPECT_TRUE(MoveFile("C:\\B.TXT", "C:\\c.txt"));

  EXPECT_FALSE(DeleteFile("C:\\a.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_TRUE(SetFileAttributes("C:\\c.txt", FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(GetFileAttributes("C:\\c.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(DeleteFile("C:\\c.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(SetFileAttributes("C:\\c.txt", FILE_ATTRIBUTE_NORMAL));
  EXPECT_TRUE(DeleteFile("C:\\C.TXT"));

  EXPECT_TRUE(CreateDirectory("C:\\New", nullptr));
  EXPECT_FALSE(CreateDirectory("C:\\new", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_FALSE(CreateDirectory("C:\\No\\Deeper", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(GetFileAttributes("c:\\NEW"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_TRUE(RemoveDirectory("C:\\new"));
  EXPECT_EQ(GetFileAttributes("C:\\New"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FilesTest, FileHandlesReadWriteAndSeek) {
  HANDLE h = CreateFile("C:\\data.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(h, "hello world", 11, &written, nullptr));
  EXPECT_EQ(written, 11u);
  EXPECT_EQ(GetFileSize(h, nullptr), 11u);
  EXPECT_EQ(SetFilePointer(h, 6, nullptr, FILE_BEGIN), 6u);
  char buffer[16] = {};
  DWORD read = 0;
  EXPECT_TRUE(ReadFile(h, buffer, sizeof buffer, &read, nullptr));
  EXPECT_EQ(std::string(buffer, read), "world");
  EXPECT_TRUE(ReadFile(h, buffer, sizeof buffer, &read, nullptr));
  EXPECT_EQ(read, 0u);   // end of file
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_FALSE(CloseHandle(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

  EXPECT_EQ(CreateFile("C:\\DATA.bin", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  h = CreateFile("C:\\data.bin", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  CloseHandle(h);
  EXPECT_EQ(root.read("drive_c/data.bin"), "");
  EXPECT_EQ(CreateFile("C:\\none.bin", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(FilesTest, AtomicWriteReplacesWholeAndLeavesNoTemporaryFile) {
  ASSERT_TRUE(win::writeFileAtomic("C:\\Cfg\\..\\out.txt", "one"));   // "Cfg" need not exist: .. folds
  chmod(root.native("drive_c/out.txt").c_str(), 0640);
  ASSERT_TRUE(win::writeFileAtomic("C:\\OUT.TXT", "two"));
  EXPECT_EQ(win::readFile("C:\\out.txt").value_or(""), "two");
  struct stat st;
  ASSERT_EQ(stat(root.native("drive_c/out.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);   // the file keeps its permissions
  EXPECT_EQ(win::listFiles("C:\\*", true), std::vector<std::string>{"out.txt"});
  EXPECT_FALSE(win::writeFileAtomic("C:\\Missing\\out.txt", "x"));
  EXPECT_FALSE(win::readFile("C:\\nothing.txt").has_value());
}

// Temporaries of writers that were killed (unlocked) are removed when the name is written next;
// one a live writer holds (locked) stays, and a writer that gives up leaves nothing.
// A read within a bound: a file of the bound's size is read, one byte more is refused (EFBIG)
// with nothing kept.
TEST_F(FilesTest, AReadWithinABoundRefusesWhatHoldsMore) {
  ASSERT_TRUE(win::writeFileAtomic("C:\\bound.txt", "12345"));
  std::string text = "old";
  EXPECT_TRUE(win::readFile("C:\\bound.txt", text, 5));
  EXPECT_EQ(text, "12345");
  errno = 0;
  EXPECT_FALSE(win::readFile("C:\\bound.txt", text, 4));
  EXPECT_EQ(errno, EFBIG);
  EXPECT_EQ(text, "");
}

TEST_F(FilesTest, AtomicWriteRemovesTheTemporariesOfKilledWritersOnly) {
  ASSERT_TRUE(win::writeFileAtomic("C:\\out.txt", "one"));
  root.write("drive_c/.out.txt.AbC123", "cut");        // a killed writer's
  root.write("drive_c/.out.txt.LiVe99", "writing");    // a live writer's
  root.write("drive_c/.other.txt.AbC123", "cut");      // another file's
  const int live = open(root.native("drive_c/.out.txt.LiVe99").c_str(), O_RDONLY);
  ASSERT_GE(live, 0);
  ASSERT_EQ(flock(live, LOCK_EX), 0);
  ASSERT_TRUE(win::writeFileAtomic("C:\\out.txt", "two"));
  EXPECT_EQ(win::listFiles("C:\\*", true),
            (std::vector<std::string>{".other.txt.AbC123", ".out.txt.LiVe99", "out.txt"}));
  close(live);
  {
    win::AtomicFile file;
    ASSERT_TRUE(file.open("C:\\out.txt"));
    ASSERT_TRUE(file.write("three"));
  }   // never committed
  EXPECT_EQ(win::readFile("C:\\out.txt").value_or(""), "two");
  win::removeLeftTemporaries("C:\\out.txt");   // as an open of the drawing does
  EXPECT_EQ(win::listFiles("C:\\*", true), (std::vector<std::string>{".other.txt.AbC123", "out.txt"}));
}

// A process that ends by a signal through win::endBySignal, from its handler too, in the middle
// of replacements, removes their temporaries; the files keep their old contents, and one a
// replacement finished before holds the new.
TEST_F(FilesTest, EndingBySignalRemovesTheTemporariesOfUnfinishedReplacements) {
  ASSERT_TRUE(win::writeFileAtomic("C:\\a.txt", "old a"));
  ASSERT_TRUE(win::writeFileAtomic("C:\\b.txt", "old b"));
  for (const bool fromAHandler : {false, true}) {
    SCOPED_TRACE(fromAHandler ? "from a handler" : "called");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      win::AtomicFile a, b;
      if (!a.open("C:\\a.txt") || !a.write("half of a") || !b.open("C:\\b.txt") || !b.write("new b") ||
          !b.commit())
        _exit(1);
      if (fromAHandler) {
        signal(SIGTERM, [](int s) { win::endBySignal(s); });
        raise(SIGTERM);
      }
      win::endBySignal(SIGTERM);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(win::readFile("C:\\a.txt").value_or(""), "old a");
    EXPECT_EQ(win::readFile("C:\\b.txt").value_or(""), "new b");
    EXPECT_EQ(win::listFiles("C:\\*", true), (std::vector<std::string>{"a.txt", "b.txt"}));
    ASSERT_TRUE(win::writeFileAtomic("C:\\b.txt", "old b"));
  }
}

// A folder's lock another process holds is waited for within its bound, then refused naming the
// folder and the user of the holding process; a terminating signal noted ends the wait at once;
// a lock released within the wait is taken.
TEST_F(FilesTest, AFolderLockWaitsWithinItsBoundAndNamesItsHolder) {
  const std::string folder = win::rootPath("drive_c");
  const pid_t holder = testsupport::holdLock(folder, std::nullopt, "", LOCK_SH);
  ASSERT_GT(holder, 0);
  const passwd* me = getpwuid(geteuid());
  ASSERT_NE(me, nullptr);
  setenv("TORQVANE_LOCK_WAIT", "0.3", 1);
  const auto start = std::chrono::steady_clock::now();
  {
    win::FolderLock lock(folder);
    EXPECT_FALSE(lock.held());
    EXPECT_EQ(lock.error(), EWOULDBLOCK);
    EXPECT_EQ(win::fileFailure(lock.error()), "the folder " + folder + " is locked by " + me->pw_name + " (process " +
                                                  std::to_string(holder) + "), who did not release it within 0.3 s");
  }
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(300));
  EXPECT_LT(waited, std::chrono::seconds(3));
  EXPECT_TRUE(win::FolderLock(folder, false).held());   // readers share it

  unsetenv("TORQVANE_LOCK_WAIT");
  const pid_t waiter = fork();
  ASSERT_GE(waiter, 0);
  if (waiter == 0) {
    signal(SIGTERM, [](int s) { win::noteEndSignal(s); });
    const auto begun = std::chrono::steady_clock::now();
    win::FolderLock lock(folder);
    const bool soon = std::chrono::steady_clock::now() - begun < std::chrono::seconds(5);
    _exit(!lock.held() && lock.error() == EINTR && soon &&
                  win::fileFailure(EINTR) == "the wait for the lock of the folder " + folder + " was ended by SIGTERM"
              ? 0
              : 1);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  kill(waiter, SIGTERM);
  int status = -1;
  ASSERT_EQ(waitpid(waiter, &status, 0), waiter);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  std::thread release([holder] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(holder, SIGKILL);
  });
  EXPECT_TRUE(win::FolderLock(folder).held());
  release.join();
  ASSERT_EQ(waitpid(holder, &status, 0), holder);
}

// A lock whose taker has ended stays with the process it was handed on to (a member's `flock`
// killed while the command it started runs): the refusal names that process and its user, never
// the ended one alone.
TEST_F(FilesTest, ALockHandedOnByAnEndedProcessNamesItsHolderNow) {
  const std::string folder = win::rootPath("drive_c");
  // Another user's where the test may act as one and that user reaches the folder.
  bool other = testsupport::whyNoOtherUsers().empty() && ::chmod(win::root().c_str(), 0755) == 0;
  other = other && testsupport::whyUnreachable(testsupport::kMemberA, folder).empty();
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t taker = fork();
  ASSERT_GE(taker, 0);
  if (taker == 0) {
    if (other && (setgroups(0, nullptr) != 0 || setresgid(testsupport::kOfficeGroup, testsupport::kOfficeGroup,
                                                          testsupport::kOfficeGroup) != 0 ||
                  setresuid(testsupport::kMemberA.uid, testsupport::kMemberA.uid, testsupport::kMemberA.uid) != 0))
      _exit(2);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(1);
    const pid_t heir = fork();
    if (heir == 0) {
      for (;;) pause();
    }
    (void)!write(ready[1], &heir, sizeof heir);
    _exit(0);
  }
  pid_t heir = 0;
  ASSERT_EQ(read(ready[0], &heir, sizeof heir), static_cast<ssize_t>(sizeof heir));
  ASSERT_EQ(waitpid(taker, nullptr, 0), taker);
  ASSERT_GT(heir, 0);
  setenv("TORQVANE_LOCK_WAIT", "0.2", 1);
  {
    win::FolderLock lock(folder);
    EXPECT_FALSE(lock.held());
    const std::string user = other ? "uid 47101" : win::userName(geteuid());
    EXPECT_EQ(win::fileFailure(lock.error()), "the folder " + folder + " is locked by " + user + " (process " +
                                                  std::to_string(heir) + "), who did not release it within 0.2 s");
  }
  unsetenv("TORQVANE_LOCK_WAIT");
  kill(heir, SIGKILL);   // reaped by init: the taker that started it has ended
  close(ready[0]);
  close(ready[1]);
}

// A program's later locks of a folder another still holds wait only what is left of the bound, so
// that its many writes (a calculation's settings) do not each wait it whole; once the holder has
// let go, the lock is taken again.
TEST_F(FilesTest, ALocksBoundIsWaitedOnceByAProgramsManyLocksOfTheFolder) {
  const std::string folder = win::rootPath("drive_c");
  const pid_t holder = testsupport::holdLock(folder);
  ASSERT_GT(holder, 0);
  setenv("TORQVANE_LOCK_WAIT", "0.5", 1);
  std::string refusal;
  for (int attempt = 0; attempt < 4; ++attempt) {
    SCOPED_TRACE(attempt);
    const auto start = std::chrono::steady_clock::now();
    win::FolderLock lock(folder);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(lock.held());
    EXPECT_EQ(lock.error(), EWOULDBLOCK);
    if (attempt == 0) {
      EXPECT_GE(waited, std::chrono::milliseconds(500));
      refusal = win::fileFailure(lock.error());
    } else {
      EXPECT_LT(waited, std::chrono::milliseconds(250));
      EXPECT_EQ(win::fileFailure(lock.error()), refusal);
    }
  }
  kill(holder, SIGKILL);
  int status = -1;
  ASSERT_EQ(waitpid(holder, &status, 0), holder);
  EXPECT_TRUE(win::FolderLock(folder).held());
  const pid_t again = testsupport::holdLock(folder);
  ASSERT_GT(again, 0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(win::FolderLock(folder).held());   // held since: the whole bound again
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  unsetenv("TORQVANE_LOCK_WAIT");
  kill(again, SIGKILL);
  ASSERT_EQ(waitpid(again, &status, 0), again);
}

TEST(SignalNameTest, NamesTheSignalOrItsNumber) {
  EXPECT_EQ(win::signalName(SIGINT), "SIGINT");
  EXPECT_EQ(win::signalName(SIGHUP), "SIGHUP");
  EXPECT_EQ(win::signalName(SIGPIPE), "SIGPIPE");
  EXPECT_EQ(win::signalName(0), "signal 0");
  EXPECT_EQ(win::signalName(200), "signal 200");
}

}  // namespace

namespace {

// A writer may go back over what it wrote (an archive's sizes after its data); where it writes
// straight through to an output that cannot go back, it is refused with the system's reason.
TEST_F(FilesTest, AnAtomicFileWritesBackOverItsOwnBytesOnly) {
  ASSERT_TRUE(win::writeFileAtomic("C:\\out.bin", "old"));
  {
    win::AtomicFile file;
    ASSERT_TRUE(file.open("C:\\out.bin"));
    ASSERT_TRUE(file.write("header:????;data"));
    ASSERT_TRUE(file.writeAt(7, "1234"));
    ASSERT_TRUE(file.write(";end"));
    EXPECT_EQ(win::readFile("C:\\out.bin").value_or(""), "old");
    ASSERT_TRUE(file.commit());
  }
  EXPECT_EQ(win::readFile("C:\\out.bin").value_or(""), "header:1234;data;end");

  // Going back stays inside what was written: a write past its end is refused, as the next
  // append would land on top of it.
  {
    win::AtomicFile file;
    ASSERT_TRUE(file.open("C:\\out.bin"));
    ASSERT_TRUE(file.write("abc"));
    ASSERT_TRUE(file.writeAt(1, "BC"));
    errno = 0;
    EXPECT_FALSE(file.writeAt(2, "CD"));
    EXPECT_EQ(errno, EINVAL);
    EXPECT_FALSE(file.commit());
  }
  EXPECT_EQ(win::readFile("C:\\out.bin").value_or(""), "header:1234;data;end");

  // An output the program holds to append, written through /dev/fd/N.
  const std::string log = root.native("drive_c/log.txt");
  ASSERT_TRUE(root.write("drive_c/log.txt", "before\n"));
  const int fd = open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  win::AtomicFile file;
  ASSERT_TRUE(file.open("/dev/fd/" + std::to_string(fd)));
  ASSERT_TRUE(file.write("after\n"));
  errno = 0;
  EXPECT_FALSE(file.writeAt(0, "X"));
  EXPECT_EQ(errno, ESPIPE);
  close(fd);
  EXPECT_EQ(root.read("drive_c/log.txt"), "before\nafter\n");
}

TEST_F(FilesTest, FileInfoTellsPlainFilesFromFoldersAndDevices) {
  root.write("drive_c/F/plain.txt", "12345");
  const auto plain = win::fileInfo("C:\\f\\PLAIN.txt");
  ASSERT_TRUE(plain);
  EXPECT_TRUE(plain->isRegular);
  EXPECT_EQ(plain->size, 5u);
  const auto folder = win::fileInfo("C:\\F");
  ASSERT_TRUE(folder);
  EXPECT_FALSE(folder->isRegular);
  EXPECT_TRUE(folder->isDirectory);
  const auto device = win::fileInfo("/dev/null");
  ASSERT_TRUE(device);
  EXPECT_FALSE(device->isRegular);
  EXPECT_FALSE(device->isDirectory);
}

TEST_F(FilesTest, SetFileModifiedWritesTheLastWriteTime) {
  root.write("drive_c/F/t.txt", "x");
  ASSERT_TRUE(win::setFileModified("C:\\F\\t.txt", 946684800));  // 2000-01-01 00:00:00 UTC
  EXPECT_EQ(win::fileInfo("C:\\F\\t.txt")->modified, 946684800);
  EXPECT_FALSE(win::setFileModified("C:\\F\\missing.txt", 946684800));
}

}  // namespace

namespace {

// A read-only file is not replaced through its folder: the atomic write refuses it with the
// system's reason before it writes anything.
TEST_F(FilesTest, AtomicWriteRefusesAReadOnlyFile) {
  ASSERT_TRUE(win::writeFileAtomic("C:\\out.txt", "one"));
  ASSERT_TRUE(SetFileAttributes("C:\\out.txt", FILE_ATTRIBUTE_READONLY));
  EXPECT_TRUE(win::isWriteProtected("C:\\out.txt"));
  errno = 0;
  EXPECT_FALSE(win::writeFileAtomic("C:\\out.txt", "two"));
  EXPECT_EQ(errno, EACCES);
  win::AtomicFile file;
  EXPECT_FALSE(file.open("C:\\out.txt"));
  EXPECT_EQ(file.error(), EACCES);
  EXPECT_EQ(win::readFile("C:\\out.txt").value_or(""), "one");
  EXPECT_EQ(GetFileAttributes("C:\\out.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(win::listFiles("C:\\*", true), std::vector<std::string>{"out.txt"});
  EXPECT_FALSE(win::isWriteProtected("C:\\"));             // a folder
  EXPECT_FALSE(win::isWriteProtected("C:\\missing.txt"));
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// What a write replaces: the file a link names (through a chain, a relative target, a missing
// target made), in that file's own folder with the link kept; a FIFO or a device is written
// straight through and kept; a folder and a circle of links are refused. Nothing is left beside
// either name.
TEST_F(FilesTest, AtomicWriteReplacesTheFileALinkNamesAndWritesDevicesStraightThrough) {
  const std::string shared = root.native("shared"), part = shared + "/part.dxf";
  struct Row {
    const char* name;
    std::function<bool(const std::string& out)> make;   // false: the system cannot make it here
    std::string written;   // the file that then holds the text ("" none)
    int error;             // errno of the refusal, 0 when written
  } rows[] = {
      {"plain file", [&](const std::string&) { return root.write("row/out.dxf", "old"); },
       "", 0},
      {"link", [&](const std::string& out) { fs::create_symlink(part, out); return true; }, part, 0},
      {"chain of links",
       [&](const std::string& out) {
         fs::create_symlink(part, out + ".2");
         fs::create_symlink(fs::path(out + ".2").filename(), out);
         return true;
       },
       part, 0},
      {"relative target in another folder",
       [&](const std::string& out) { fs::create_symlink("../shared/part.dxf", out); return true; }, part, 0},
      {"dangling link", [&](const std::string& out) { fs::create_symlink(shared + "/new.dxf", out); return true; },
       shared + "/new.dxf", 0},
      {"write-protected target behind a link",
       [&](const std::string& out) {
         fs::permissions(part, fs::perms(0444));
         fs::create_symlink(part, out);
         return true;
       },
       "", EACCES},
      {"folder", [&](const std::string& out) { return fs::create_directory(out); }, "", EISDIR},
      {"link to a folder", [&](const std::string& out) { fs::create_symlink(shared, out); return true; }, "", EISDIR},
      {"circle of links",
       [&](const std::string& out) {
         fs::create_symlink(out, out + ".2");
         fs::create_symlink(out + ".2", out);
         return true;
       },
       "", ELOOP},
      {"FIFO", [&](const std::string& out) { return mkfifo(out.c_str(), 0644) == 0; }, "", 0},
      {"full device",   // a private node: the machine's own is never written by a test
       [&](const std::string& out) {
         if (mknod(out.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) return false;
         const int fd = open(out.c_str(), O_WRONLY | O_CLOEXEC);   // a nodev mount refuses it
         if (fd >= 0) close(fd);
         return fd >= 0;
       },
       "", ENOSPC},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fs::remove_all(shared);
    fs::remove_all(root.native("row"));
    ASSERT_TRUE(root.write("shared/part.dxf", "old"));
    ASSERT_TRUE(win::makeDirectories(root.native("row")));
    const std::string out = root.native("row/out.dxf");
    if (!row.make(out)) {
      std::printf("[ SKIPPED  ] %s: cannot be made here (%s)\n", row.name, std::strerror(errno));
      continue;
    }
    struct stat before {};
    ASSERT_EQ(lstat(out.c_str(), &before), 0);
    const std::string link = S_ISLNK(before.st_mode) ? fs::read_symlink(out).string() : "";
    int reader = -1;   // the FIFO's reader is there before the writer, so that nothing waits
    if (S_ISFIFO(before.st_mode)) ASSERT_GE(reader = open(out.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC), 0);

    const std::string text = "new " + std::to_string(++n);
    errno = 0;
    const bool ok = win::writeFileAtomic(out, text);
    const int error = errno;
    EXPECT_EQ(ok, row.error == 0);
    if (row.error != 0) EXPECT_EQ(error, row.error) << std::strerror(error);

    struct stat after {};
    ASSERT_EQ(lstat(out.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);   // a link, FIFO or device is kept
    if (!link.empty() && S_ISLNK(after.st_mode)) EXPECT_EQ(fs::read_symlink(out).string(), link);
    if (S_ISCHR(before.st_mode)) EXPECT_EQ(after.st_rdev, before.st_rdev);
    if (reader >= 0) {
      char buffer[64];
      const ssize_t got = read(reader, buffer, sizeof buffer);
      EXPECT_EQ(std::string(buffer, got > 0 ? static_cast<size_t>(got) : 0), text);
      close(reader);
    }
    if (S_ISREG(before.st_mode)) EXPECT_EQ(root.read("row/out.dxf"), text);
    if (!row.written.empty()) EXPECT_EQ(win::readFile(row.written).value_or("(missing)"), text);
    if (row.written != part) EXPECT_EQ(root.read("shared/part.dxf"), "old");
    for (const std::string& folder : {shared, root.native("row")})
      for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_NE(entry.path().filename().string()[0], '.') << "left: " << entry.path();
  }
}

// A link to an open descriptor ("/dev/stdout" of a run whose output goes to a file) is written
// into that descriptor where it stands, as the program's own output is: the file keeps what was
// written before and stays the file the descriptor holds.
TEST_F(FilesTest, AWriteToADescriptorLinkGoesIntoTheOpenDescriptor) {
  ASSERT_TRUE(root.write("log.txt", "before\n"));
  const int fd = open(root.native("log.txt").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  const std::string out = root.native("stdout");
  fs::create_symlink("/proc/self/fd/" + std::to_string(fd), out);   // as /dev/stdout is
  EXPECT_TRUE(win::writeFileAtomic(out, "written\n"));
  EXPECT_EQ(write(fd, "after\n", 6), 6);
  close(fd);
  EXPECT_EQ(root.read("log.txt"), "before\nwritten\nafter\n");
  EXPECT_TRUE(fs::is_symlink(out));
}

// The temporaries of a killed replacement through a link are beside the file it names: they are
// removed from there when the link is written or read next.
TEST_F(FilesTest, TemporariesOfAReplacementThroughALinkAreRemovedBesideItsTarget) {
  ASSERT_TRUE(root.write("shared/part.dxf", "old"));
  ASSERT_TRUE(win::makeDirectories(root.native("row")));
  fs::create_symlink("../shared/part.dxf", root.native("row/link.dxf"));
  ASSERT_TRUE(root.write("shared/.part.dxf.AbC123", "cut"));   // a killed writer's
  win::removeLeftTemporaries(root.native("row/link.dxf"));
  EXPECT_FALSE(fs::exists(root.native("shared/.part.dxf.AbC123")));
  EXPECT_EQ(root.read("shared/part.dxf"), "old");
  EXPECT_TRUE(fs::is_symlink(root.native("row/link.dxf")));
}

// The root's tmp/ is shared by its users: a fixed name there is replaced (or appended to afresh),
// never written through what another user planted under it (a link to one of the writer's files,
// a FIFO, a link to a write-protected file); a folder is refused.
TEST_F(FilesTest, AFixedNameInTheRootsTmpIsReplacedNotFollowed) {
  const std::string victim = root.native("mine/notes.txt"), name = root.native("tmp/CalcProt.txt");
  const struct {
    const char* name;
    std::function<bool()> plant;
    int error;
  } rows[] = {
      {"link", [&] { fs::create_symlink(victim, name); return true; }, 0},
      {"link to a write-protected file",
       [&] {
         fs::permissions(victim, fs::perms(0444));
         fs::create_symlink(victim, name);
         return true;
       },
       0},
      {"dangling link", [&] { fs::create_symlink(root.native("mine/new.txt"), name); return true; }, 0},
      {"FIFO", [&] { return mkfifo(name.c_str(), 0644) == 0; }, 0},
      {"folder", [&] { return fs::create_directory(name); }, EISDIR},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    fs::remove_all(root.native("mine"));
    fs::remove_all(root.native("tmp"));
    ASSERT_TRUE(root.write("mine/notes.txt", "mine"));
    ASSERT_TRUE(win::makeDirectories(root.native("tmp")));
    ASSERT_TRUE(row.plant());
    errno = 0;
    bool written = win::writeFileAtomic(win::windowsPath(name), "report");
    if (written && fs::is_regular_file(fs::symlink_status(name))) {   // an append to a log planted again
      fs::remove(name);
      row.plant();
      std::FILE* log = win::openFile(win::windowsPath(name), "ab");
      written = log && std::fputs("report", log) >= 0 && std::fclose(log) == 0;
    }
    EXPECT_EQ(written, row.error == 0);
    if (row.error != 0) EXPECT_EQ(errno, row.error);
    EXPECT_EQ(root.read("mine/notes.txt"), "mine");
    EXPECT_FALSE(fs::exists(root.native("mine/new.txt")));
    if (row.error == 0) {
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(name)));
      EXPECT_EQ(root.read("tmp/CalcProt.txt"), "report");
    }
  }
  fs::permissions(victim, fs::perms(0644));
}

// The reader's side of the same rule: a fixed name in the root's tmp/ reads only as the program's
// own plain file; a link, a FIFO planted there is not read (nor waited for). Outside tmp/ a link
// is read through.
TEST_F(FilesTest, AFixedNameInTheRootsTmpIsReadNotFollowed) {
  const std::string name = root.native("tmp/Beam.log");
  const struct {
    const char* name;
    std::function<bool()> plant;
    int error;   // 0: read
  } rows[] = {
      {"own file", [&] { return root.write("tmp/Beam.log", "own"); }, 0},
      {"link", [&] { fs::create_symlink(root.native("mine/notes.txt"), name); return true; }, ELOOP},
      {"FIFO", [&] { return mkfifo(name.c_str(), 0644) == 0; }, ENXIO},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    fs::remove_all(root.native("tmp"));
    ASSERT_TRUE(root.write("mine/notes.txt", "mine"));
    ASSERT_TRUE(win::makeDirectories(root.native("tmp")));
    ASSERT_TRUE(row.plant());
    errno = 0;
    std::string read = "left";
    EXPECT_EQ(win::readFile(win::windowsPath(name), read), row.error == 0);
    EXPECT_EQ(read, row.error == 0 ? "own" : "");
    if (row.error != 0) EXPECT_EQ(errno, row.error);
  }
  fs::remove_all(root.native("tmp"));
  ASSERT_TRUE(win::makeDirectories(root.native("tmp")));
  fs::create_symlink(root.native("mine/notes.txt"), root.native("link.txt"));
  EXPECT_EQ(win::readFile(win::windowsPath(root.native("link.txt"))).value_or(""), "mine");
}

TEST_F(FilesTest, UniqueFilesAreNewAndNeverOpenedThroughAPlantedName) {
  ASSERT_TRUE(win::makeDirectories(root.native("tmp")));
  const std::string a = win::makeUniqueFile(win::windowsPath(root.native("tmp")), "Sysprobe", "txt");
  const std::string b = win::makeUniqueFile(root.native("tmp"), "Sysprobe", "txt");
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  EXPECT_NE(a, b);
  EXPECT_EQ(fs::path(a).parent_path(), fs::path(root.native("tmp")));
  EXPECT_EQ(fs::path(a).extension(), ".txt");
  EXPECT_EQ(fs::path(a).filename().string().rfind("Sysprobe-", 0), 0u);
  EXPECT_TRUE(fs::is_regular_file(a));
  EXPECT_EQ(fs::file_size(a), 0u);
  errno = 0;
  EXPECT_TRUE(win::makeUniqueFile(root.native("missing"), "x", "zip").empty());
  EXPECT_EQ(errno, ENOENT);
}

}  // namespace

// Folders are made as files are, with every permission the umask leaves: a group that shares a
// root (umask 002) may write in the folders its first user's programs made. In a folder a group
// shares (setgid, group-writable) what is made takes the group's bits whatever the umask: a new
// file written there too.
TEST_F(FilesTest, FoldersTakeTheirModeFromTheUmask) {
  const struct {
    mode_t umask;
    bool sharedRoot;
    mode_t folder, file;
  } rows[] = {{002, false, 0775, 0664}, {022, false, 0755, 0644}, {077, false, 0700, 0600},
              {022, true, 02775, 0664}, {077, true, 02770, 0660}};
  const mode_t before = ::umask(022);
  struct stat rootBefore {};
  ASSERT_EQ(::stat(root.path().c_str(), &rootBefore), 0);
  for (const auto& row : rows) {
    SCOPED_TRACE("umask " + std::to_string(row.umask) + (row.sharedRoot ? ", a group's root" : ""));
    ASSERT_EQ(::chmod(root.path().c_str(), row.sharedRoot ? 02775 : 0755), 0);
    ::umask(row.umask);
    for (const char* folder : {"tmp", "protocols", "drive_q", "made"}) std::filesystem::remove_all(root.native(folder));
    char buffer[MAX_PATH];
    EXPECT_GT(GetTempPath(sizeof buffer, buffer), 0u);                     // tmp/
    EXPECT_TRUE(win::ensureRootLayout());                                  // protocols/ and the others
    EXPECT_FALSE(win::nativePath("Q:\\x").empty());                       // a drive's folder
    EXPECT_TRUE(win::makeDirectories(root.native("made/below")));          // made/ and made/below/
    for (const char* folder : {"tmp", "protocols", "drive_q", "made", "made/below"}) {
      SCOPED_TRACE(folder);
      struct stat st {};
      ASSERT_EQ(::stat(root.native(folder).c_str(), &st), 0);
      // tmp/ and protocols/, every user's to write, are sticky: nobody removes or renames another's
      // name there.
      const bool sticky = std::string(folder) == "tmp" || std::string(folder) == "protocols";
      EXPECT_EQ(st.st_mode & 07777, row.folder | (sticky ? 01000 : 0));
    }
    ASSERT_TRUE(win::writeFileAtomic(root.native("made/new.txt"), "new"));
    struct stat st {};
    ASSERT_EQ(::stat(root.native("made/new.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, row.file);
  }
  ::chmod(root.path().c_str(), rootBefore.st_mode & 07777);
  ::umask(before);
}
