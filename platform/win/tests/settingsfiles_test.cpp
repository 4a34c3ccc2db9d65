// The settings files a process writes: each write that changes one (a profile's key, a registry
// value) is heard with the bytes before and after, the first contents of each file are kept, and
// a write is taken back to those bytes unless another program wrote the file since.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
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

}  // namespace
