// Paths: the installation root, Windows paths mapped to native ones (drive letters, names found
// without case, "." and "..", native absolute paths), the way back, and the folder queries.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "testsupport/process.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/registry.h"
#include "win/root.h"
#include "win/testing.h"

namespace {

class PathsTest : public win::test::RootTest {
 protected:
  void SetUp() override {
    root.write("drive_c/Db/Shaft.CBF", "x");
    root.write("data/Reports/Reports.LNG", "x");
  }
};

TEST_F(PathsTest, WindowsPathsMapBelowTheRoot) {
  const std::string r = root.path();
  std::string rootBack = win::windowsPath(r);   // "\tmp\torqvane-root-..."
  struct Row {
    int row;
    std::string path;
    std::string expected;   // relative to the root, or absolute when it starts with "/"
  } rows[] = {
      {1, "C:\\Db\\Shaft.CBF", "drive_c/Db/Shaft.CBF"},
      {2, "c:/DB/shaft.cbf", "drive_c/Db/Shaft.CBF"},                  // names found without case
      {3, "C:\\Db\\..\\db\\.\\SHAFT.cbf", "drive_c/Db/Shaft.CBF"},     // . and ..
      {4, "C:\\db\\new.txt", "drive_c/Db/new.txt"},                    // a new name keeps its spelling
      {5, "C:\\NoDir\\Sub\\x.txt", "drive_c/NoDir/Sub/x.txt"},
      {6, "C:\\..\\..\\x", "drive_c/x"},                               // never above the drive
      {7, "d:\\Work\\", "drive_d/Work"},                               // trailing separator dropped
      {8, "C:", "drive_c"},
      {9, r + "/DATA/reports/reports.lng", "data/Reports/Reports.LNG"},  // native, inside the root
      {10, rootBack + "\\data\\REPORTS\\REPORTS.lng", "data/Reports/Reports.LNG"},
      {11, "/usr/bin/../bin/ENV", "/usr/bin/ENV"},                     // native outside: as given
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("row " + std::to_string(row.row) + ": " + row.path);
    std::string expected = row.expected[0] == '/' ? row.expected : r + "/" + row.expected;
    EXPECT_EQ(win::nativePath(row.path), expected);
  }
  // D: came into being when it was named.
  EXPECT_TRUE(win::isDirectory("D:\\"));
}

TEST_F(PathsTest, SubstitutedDrivesNameTheirTargetWhereverTheRootLies) {
  const std::string devices = "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\DOS Devices";
  const struct Sub {
    const char* drive;
    const char* target;
  } subs[] = {{"R:", "\\??\\."}, {"S:", "\\??\\DATA\\reports"}, {"T:", "C:\\Db"}, {"U:", "\\??\\V:\\"},
              {"V:", "U:\\"}, {"W:", "W:\\x"}, {"Y:", "\\??\\..\\.."}, {"Z:", "  "}};
  for (const Sub& sub : subs) ASSERT_TRUE(win::regSetString(HKEY_LOCAL_MACHINE, devices, sub.drive, sub.target));
  struct Row {
    int row;
    std::string path;
    std::string expected;   // relative to the root
  } rows[] = {
      {1, "R:\\data\\reports\\reports.lng", "data/Reports/Reports.LNG"},   // the root itself
      {2, "r:\\", ""},
      {3, "S:\\REPORTS.LNG", "data/Reports/Reports.LNG"},                    // a folder of the root
      {4, "S:\\..\\..\\..\\x", "data/Reports/x"},                            // never above the target
      {5, "T:\\shaft.cbf", "drive_c/Db/Shaft.CBF"},                          // a drive of its own
      {6, "W:\\a", "drive_w/a"},                                             // substituted by itself: plain
      {7, "Y:\\bin", "bin"},                                                 // a target never leaves the root
      {8, "Z:\\a", "drive_z/a"},                                             // an empty target: plain
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("row " + std::to_string(row.row) + ": " + row.path);
    EXPECT_EQ(win::nativePath(row.path), row.expected.empty() ? root.path() : root.native(row.expected));
  }
  // Two drives naming each other end somewhere below the root instead of looping.
  EXPECT_EQ(win::nativePath("U:\\a").rfind(root.path(), 0), 0u);
  // A copied root answers for its own place.
  const std::string copy = root.path() + "-copy";
  std::filesystem::copy(root.path(), copy, std::filesystem::copy_options::recursive);
  win::setRoot(copy);
  EXPECT_EQ(win::nativePath("S:\\reports.lng"), copy + "/data/Reports/Reports.LNG");
  win::setRoot(root.path());
  std::filesystem::remove_all(copy);
}

TEST_F(PathsTest, RelativePathsUseTheCurrentDirectory) {
  ASSERT_TRUE(win::setCurrentDirectory("c:\\DB"));
  EXPECT_EQ(win::currentDirectory(), "C:\\Db");
  EXPECT_EQ(win::nativePath("shaft.cbf"), root.native("drive_c/Db/Shaft.CBF"));
  EXPECT_EQ(win::nativePath("..\\Db\\SHAFT.CBF"), root.native("drive_c/Db/Shaft.CBF"));
  char buffer[MAX_PATH];
  LPSTR name = nullptr;
  DWORD n = GetFullPathName("shaft.cbf", MAX_PATH, buffer, &name);
  EXPECT_EQ(std::string(buffer), "C:\\Db\\Shaft.CBF");
  EXPECT_EQ(n, std::string(buffer).size());
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name, "Shaft.CBF");
  EXPECT_FALSE(SetCurrentDirectory("C:\\Missing"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// A relative path means what it means to the shell: "." and ".." are taken against the current
// folder, also above it, out of the root and into it (where names are found without case).
TEST_F(PathsTest, RelativePathsClimbAsInTheShell) {
  const std::string r = root.path(), above = r.substr(0, r.rfind('/'));
  const std::string work = r + "-work", deep = work + "/one/two", db = r + "/drive_c/Db";
  ASSERT_TRUE(win::makeDirectories(deep));
  struct Row {
    int row;
    std::string cwd;
    std::string path;
    std::string expected;
  } rows[] = {
      {1, deep, "../x", work + "/one/x"},
      {2, deep, "../../x", work + "/x"},
      {3, deep, "./a/../x", deep + "/x"},
      {4, deep, "sub/../../x", work + "/one/x"},
      {5, deep, "..\\..\\x", work + "/x"},   // the Windows form likewise
      {6, deep, "../../../" + win::fileNameOf(r) + "/DRIVE_C/db/shaft.cbf", db + "/Shaft.CBF"},
      {7, db, "../../../x", above + "/x"},   // out of the root
      {8, db, "..\\..\\DATA\\reports", r + "/data/Reports"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("row " + std::to_string(row.row) + ": " + row.path);
    ASSERT_TRUE(win::setCurrentDirectory(row.cwd));
    EXPECT_EQ(win::nativePath(row.path), row.expected);
  }
  win::test::resetState();   // back to the folder the tests started in
  std::filesystem::remove_all(work);
}

TEST_F(PathsTest, NativePathsComeBackInWindowsForm) {
  EXPECT_EQ(win::windowsPath(root.native("drive_c/Db/Shaft.CBF")), "C:\\Db\\Shaft.CBF");
  EXPECT_EQ(win::windowsPath(root.native("drive_x")), "X:\\");
  std::string tmp = win::windowsPath(root.native("tmp"));
  EXPECT_EQ(tmp.find('/'), std::string::npos);
  EXPECT_EQ(win::nativePath(tmp), root.native("tmp"));
  EXPECT_EQ(win::nativePath(tmp + "\\..\\DATA"), root.native("data"));
}

TEST_F(PathsTest, FolderQueriesAnswerWindowsFormsWithTheBufferRules) {
  char buffer[MAX_PATH];
  DWORD n = GetTempPath(MAX_PATH, buffer);
  std::string temp(buffer);
  EXPECT_EQ(n, temp.size());
  EXPECT_EQ(temp.back(), '\\');
  EXPECT_EQ(win::nativePath(temp), root.native("tmp"));
  // Too small: the size needed, with the NUL; the buffer untouched.
  char small[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(GetTempPath(4, small), temp.size() + 1);
  EXPECT_EQ(small[0], 'x');
  EXPECT_EQ(GetTempPath(static_cast<DWORD>(temp.size() + 1), buffer), temp.size());

  UINT w = GetWindowsDirectory(buffer, MAX_PATH);
  EXPECT_EQ(win::nativePath(std::string(buffer, w)), root.native("windows"));
  GetSystemDirectory(buffer, MAX_PATH);
  EXPECT_EQ(win::nativePath(buffer), root.native("windows/system32"));
}

TEST(RootChoice, OverrideThenEnvironmentThenProgramLocation) {
  win::setRoot("");
  const char* saved = std::getenv("TORQVANE_ROOT");
  std::string keep = saved ? saved : "";
  setenv("TORQVANE_ROOT", "/opt/tq-root/", 1);
  EXPECT_EQ(win::root(), "/opt/tq-root");
  win::setRoot("/srv/other");
  EXPECT_EQ(win::root(), "/srv/other");
  win::setRoot("");
  unsetenv("TORQVANE_ROOT");
  std::string folder = win::programFolder();
  EXPECT_EQ(win::root(), folder.substr(0, folder.rfind('/')));
  if (saved) setenv("TORQVANE_ROOT", keep.c_str(), 1);
}

TEST(RootChoice, OnlyAnExistingRootIsLaidOut) {
  win::test::TempRoot root;
  EXPECT_TRUE(win::ensureRootLayout());
  EXPECT_TRUE(win::isDirectory(root.native("windows/system32")));
  const std::string typo = root.native("no-such-root");
  win::setRoot(typo);
  EXPECT_FALSE(win::ensureRootLayout());
  EXPECT_FALSE(win::fileExists(typo));
  win::setRoot(root.path());
}

// Only a folder whose bin/ holds the installation's library is a root: the folder above one
// (build for build/root), or a folder with an empty bin/, is refused before a program fills it
// with a root's folders.
TEST(RootChoice, ARootIsAFolderWhoseBinHoldsTheInstallationsLibrary) {
  win::test::TempRoot root;
  ASSERT_TRUE(root.write("file.txt", "x"));
  ASSERT_TRUE(win::makeDirectories(root.native("above")));
  ASSERT_TRUE(win::makeDirectories(root.native("bare/bin")));
  ASSERT_TRUE(win::makeDirectories(root.native("odd/bin/libtqwin.so")));
  const struct {
    std::string dir;
    const char* why;
  } cases[] = {
      {root.path(), ""},
      {root.path() + "/", ""},
      {root.native("no-such-root"), "no such folder"},
      {root.native("file.txt"), "not a folder"},
      {root.native("above"), "it holds no bin/ folder of an installation"},
      {root.native("bin/.."), ""},
      {root.native("bare"), "its bin/ folder holds no libtqwin.so of an installation"},
      {root.native("odd"), "its bin/ folder holds no libtqwin.so of an installation"},   // a folder of that name
      {testsupport::env("TORQVANE_INSTALL"), ""},   // the build's root
  };
  for (const auto& c : cases) EXPECT_EQ(win::whyNotARoot(c.dir), c.why) << c.dir;
}

TEST(PathText, WildcardsAndNameHelpers) {
  struct Row {
    int row;
    const char* pattern;
    const char* name;
    bool match;
  } rows[] = {
      {1, "*.txt", "Report.TXT", true},   {2, "*.txt", "report.txt.bak", false}, {3, "?.dat", "a.dat", true},
      {4, "?.dat", "ab.dat", false},      {5, "*.*", "README", true},            {6, "shaft.*", "Shaft", true},
      {7, "a*b*c", "aXXbYYc", true},      {8, "a*b*c", "aXXbYY", false},         {9, "*", "", true},
      {10, "SHAFT9.CAL", "shaft9.cal", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("row " + std::to_string(row.row));
    EXPECT_EQ(win::wildcardMatch(row.pattern, row.name), row.match);
  }
  EXPECT_EQ(win::fileNameOf("C:\\a\\b.txt"), "b.txt");
  EXPECT_EQ(win::fileNameOf("C:b.txt"), "b.txt");
  EXPECT_EQ(win::folderOf("C:\\a\\b.txt"), "C:\\a");
  EXPECT_EQ(win::folderOf("C:\\b.txt"), "C:\\");
  EXPECT_EQ(win::joinPath("C:\\a\\", "\\b.txt"), "C:\\a\\b.txt");
}

}  // namespace
