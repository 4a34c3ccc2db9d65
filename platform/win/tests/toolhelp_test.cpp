// Process snapshots: this process and a child started here are found by their program names,
// the walk ends with ERROR_NO_MORE_FILES, and a wrong entry size is refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "win/files.h"
#include "win/shell.h"
#include "win/testing.h"
#include "win/toolhelp.h"

namespace {

// Adds nothing to RootTest but gives these tests a suite name of their own.
class ToolhelpTest : public win::test::RootTest {};

TEST_F(ToolhelpTest, TheSnapshotListsRunningProcessesByProgramName) {
  // The child sleeps long enough to be alive during the walk; it is ended below instead of being
  // waited out.
  win::ProcessResult child = win::startProcess({"/bin/sleep", "5"});
  ASSERT_TRUE(child.started);
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  ASSERT_NE(snapshot, INVALID_HANDLE_VALUE);
  PROCESSENTRY32 entry{};
  // The size must be set before the first call, since the walk refuses an entry whose size is
  // wrong.
  entry.dwSize = sizeof entry;
  std::string self, sleeper;
  DWORD sleeperParent = 0, count = 0, previous = 0;
  bool ordered = true;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    ++count;
    // Strictly rising ids, starting above 0, also prove that no process is listed twice.
    ordered = ordered && entry.th32ProcessID > previous;
    previous = entry.th32ProcessID;
    if (entry.th32ProcessID == static_cast<DWORD>(getpid())) self = entry.szExeFile;
    if (entry.th32ProcessID == static_cast<DWORD>(child.pid)) {
      sleeper = entry.szExeFile;
      sleeperParent = entry.th32ParentProcessID;
    }
  }
  // Read straight after the loop, before another call can change the last error.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  EXPECT_GE(count, 2u);
  EXPECT_TRUE(ordered);
  // This is the test program's own file name, so renaming that program breaks the check.
  EXPECT_EQ(self, "win_tests");
  EXPECT_EQ(sleeper, "sleep");
  EXPECT_EQ(sleeperParent, static_cast<DWORD>(getpid()));
  // The walk starts again from the first entry.
  EXPECT_TRUE(Process32First(snapshot, &entry));
  // The walk was just restarted, so the failure comes from the size and not from its end.
  entry.dwSize = 12;
  EXPECT_FALSE(Process32Next(snapshot, &entry));
  EXPECT_TRUE(CloseHandle(snapshot));
  EXPECT_FALSE(Process32First(snapshot, &entry));
  HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(child.pid));
  ASSERT_NE(process, nullptr);
  EXPECT_TRUE(TerminateProcess(process, 1));
  CloseHandle(process);
  // Waiting collects the ended child, so it does not linger as a zombie.
  win::waitProcess(child.pid);
  EXPECT_EQ(CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, 0), INVALID_HANDLE_VALUE);
}

}  // namespace
