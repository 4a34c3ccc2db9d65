// The settings files a process writes: each write that changes one (a profile's key, a registry
// value) is heard with the bytes before and after, the first contents of each file are kept, and
// a write is taken back to those bytes unless another program wrote the file since.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "win/profile.h"
#include "win/registry.h"
#include "win/settingsfiles.h"
#include "win/testing.h"

namespace {

using SettingsFilesTest = win::test::RootTest;

struct Write {
  std::string file;
  std::optional<std::string> before;
  std::string after;
};

TEST_F(SettingsFilesTest, WritesAreHeardAndTakenBackUnlessAnotherProgramWroteSince) {
  std::vector<Write> heard;
  struct Unhear {
    ~Unhear() { win::setSettingsWriteListener({}); }
  } unhear;
  win::setSettingsWriteListener([&](const std::string& file, const std::optional<std::string>& before,
                                    const std::string& after) { heard.push_back({file, before, after}); });
  ASSERT_TRUE(root.write("bin/a.ini", "[S]\r\nk=1\r\n"));
  const std::string ini = root.native("bin/a.ini"), made = root.native("bin/made.ini");
  EXPECT_TRUE(WritePrivateProfileString("S", "k", "2", ini.c_str()));
  EXPECT_TRUE(WritePrivateProfileString("S", "k", "2", ini.c_str()));  // changes nothing: not heard
  EXPECT_TRUE(WritePrivateProfileString("T", "n", "x", made.c_str()));
  const std::optional<std::string> hive = win::readFile(root.native("registry/HKCU.reg"));
  EXPECT_TRUE(win::regSetString(HKEY_CURRENT_USER, "Software\\Kept", "v", "1"));
  // The registry's key made, then its value set: two writes.
  ASSERT_EQ(heard.size(), 4u);
  EXPECT_EQ(heard[0].file, ini);
  EXPECT_EQ(heard[0].before, std::optional<std::string>("[S]\r\nk=1\r\n"));
  EXPECT_EQ(heard[0].after, "[S]\r\nk=2\r\n");
  EXPECT_EQ(heard[1].file, made);
  EXPECT_EQ(heard[1].before, std::nullopt);
  EXPECT_EQ(heard[2].file, root.native("registry/HKCU.reg"));
  EXPECT_EQ(heard[2].before, hive);
  EXPECT_EQ(heard[3].before, std::optional<std::string>(heard[2].after));

  // Each file once, with what it held before the first write.
  std::vector<Write> first;
  for (const win::WrittenSettingsFile& w : win::settingsFilesWritten())
    if (w.file.rfind(root.native(""), 0) == 0) first.push_back({w.file, w.before, ""});
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0].before, std::optional<std::string>("[S]\r\nk=1\r\n"));
  EXPECT_EQ(first[1].before, std::nullopt);

  // Taken back, last first: the bytes as they were, a file the write made removed, and the
  // readers see it.
  for (size_t k = heard.size(); k-- > 0;)
    EXPECT_TRUE(win::takeBackSettingsWrite(heard[k].file, heard[k].before, heard[k].after)) << k;
  EXPECT_EQ(root.read("bin/a.ini"), "[S]\r\nk=1\r\n");
  EXPECT_FALSE(std::filesystem::exists(made));
  EXPECT_EQ(win::readFile(root.native("registry/HKCU.reg")), hive);
  EXPECT_EQ(win::regGetString(HKEY_CURRENT_USER, "Software\\Kept", "v"), std::nullopt);
  char value[8] = "";
  GetPrivateProfileString("S", "k", "", value, sizeof value, ini.c_str());
  EXPECT_STREQ(value, "1");

  // Another program wrote the file since: it stays as that program left it.
  EXPECT_TRUE(WritePrivateProfileString("S", "k", "3", ini.c_str()));
  ASSERT_TRUE(root.write("bin/a.ini", "[S]\r\nk=4\r\n"));
  EXPECT_FALSE(win::takeBackSettingsWrite(heard.back().file, heard.back().before, heard.back().after));
  EXPECT_EQ(errno, EBUSY);
  EXPECT_EQ(root.read("bin/a.ini"), "[S]\r\nk=4\r\n");
}

// The user's own state (a toolbar's place) is written but not heard, so no command takes it back;
// its lines are named by place, and a write heard before it is not put back over it, saying why.
TEST_F(SettingsFilesTest, TheUsersOwnStateIsWrittenUnheard) {
  std::vector<Write> heard;
  struct Unhear {
    ~Unhear() { win::setSettingsWriteListener({}); }
  } unhear;
  win::setSettingsWriteListener([&](const std::string& file, const std::optional<std::string>& before,
                                    const std::string& after) { heard.push_back({file, before, after}); });
  ASSERT_TRUE(root.write("bin/u.ini", "[S]\r\nk=1\r\n"));
  const std::string ini = root.native("bin/u.ini");
  EXPECT_TRUE(WritePrivateProfileString("S", "k", "2", ini.c_str()));
  {
    win::UserStateWrites userState;
    EXPECT_TRUE(WritePrivateProfileString("Bar", "LastX", "300", ini.c_str()));
  }
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(root.read("bin/u.ini"), "[S]\r\nk=2\r\n[Bar]\r\nLastX=300\r\n");
  const std::set<std::string> places = win::userStatePlaces(ini);
  EXPECT_TRUE(places.count("[Bar]LastX")) << root.read("bin/u.ini");
  EXPECT_TRUE(places.count("[Bar]"));
  EXPECT_FALSE(places.count("[S]k"));
  EXPECT_EQ(win::settingsLinePlace("[S]", "k=2"), "[S]k");
  // The heard write is not put back over the toolbar's place: the user's state since is named.
  EXPECT_FALSE(win::takeBackSettingsWrite(heard[0].file, heard[0].before, heard[0].after));
  EXPECT_EQ(errno, EAGAIN);
  EXPECT_NE(root.read("bin/u.ini").find("LastX=300"), std::string::npos);
}

}  // namespace
