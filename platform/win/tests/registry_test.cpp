// Registry: Reg* round trips and result codes, the REGEDIT4 file as written (golden text),
// names without case keeping their first spelling, enumeration order, and re-reading a file that
// changed on disk (a preset with continued hex lines), a file that begins with a byte order mark,
// two processes changing one hive at once, and changes the hive's file cannot take.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "testsupport/atonce.h"
#include "testsupport/faultydisk.h"
#include "testsupport/process.h"
#include "win/files.h"
#include "win/registry.h"
#include "win/testing.h"

namespace {

using RegistryTest = win::test::RootTest;

LSTATUS setString(HKEY key, const char* name, const char* value, DWORD type = REG_SZ) {
  return RegSetValueEx(key, name, 0, type, reinterpret_cast<const BYTE*>(value),
                       static_cast<DWORD>(std::strlen(value) + 1));
}

TEST_F(RegistryTest, ValuesRoundTripIntoTheRegedit4File) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Dulmo\\Torqvane", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                           &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  EXPECT_EQ(setString(key, "CfgName", "C:\\Cfg\\\"q\".cfg"), ERROR_SUCCESS);
  DWORD ten = 10;
  EXPECT_EQ(RegSetValueEx(key, "Count", 0, REG_DWORD, reinterpret_cast<BYTE*>(&ten), 4), ERROR_SUCCESS);
  const BYTE bytes[] = {0x01, 0xAB, 0x00};
  EXPECT_EQ(RegSetValueEx(key, "Bin", 0, REG_BINARY, bytes, 3), ERROR_SUCCESS);
  EXPECT_EQ(setString(key, "Path", "%T%\\x", REG_EXPAND_SZ), ERROR_SUCCESS);
  EXPECT_EQ(setString(key, nullptr, "default"), ERROR_SUCCESS);
  EXPECT_EQ(setString(key, "cfgname", "a\\b"), ERROR_SUCCESS);   // same value, first spelling kept
  EXPECT_EQ(setString(key, "Lines", "x\ny"), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  HKEY empty = nullptr;
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "SOFTWARE\\dulmo\\Empty", &empty), ERROR_SUCCESS);
  RegCloseKey(empty);

  const std::string expected =
      "REGEDIT4\r\n"
      "\r\n[HKEY_CURRENT_USER\\Software]\r\n"
      "\r\n[HKEY_CURRENT_USER\\Software\\Dulmo]\r\n"
      "\r\n[HKEY_CURRENT_USER\\Software\\Dulmo\\Empty]\r\n"
      "\r\n[HKEY_CURRENT_USER\\Software\\Dulmo\\Torqvane]\r\n"
      "\"CfgName\"=\"a\\\\b\"\r\n"
      "\"Count\"=dword:0000000a\r\n"
      "\"Bin\"=hex:01,ab,00\r\n"
      "\"Path\"=hex(2):25,54,25,5c,78,00\r\n"
      "@=\"default\"\r\n"
      "\"Lines\"=hex(1):78,0a,79,00\r\n";
  EXPECT_EQ(root.read("registry/HKCU.reg"), expected);
  EXPECT_EQ(win::listFiles(root.native("registry/*"), true), std::vector<std::string>{"HKCU.reg"});

  // A fresh store reading the file sees the same tree and writes the same text.
  win::RegistryStore copy("HKEY_CURRENT_USER");
  copy.bindFile(root.native("registry/HKCU.reg"));
  EXPECT_EQ(copy.text(), expected);
  auto value = copy.value("software\\DULMO\\torqvane", "LINES");
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(value->asString(), "x\ny");
  EXPECT_EQ(win::regGetDword(HKEY_CURRENT_USER, "Software\\Dulmo\\Torqvane", "COUNT").value_or(0), 10u);
  EXPECT_EQ(win::regGetString(HKEY_CURRENT_USER, "Software\\Dulmo\\Torqvane", "").value_or(""), "default");

  // A type number above 9 is written in hexadecimal, as it is read back.
  const BYTE quad[8] = {1, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Dulmo\\Torqvane", &key), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueEx(key, "Quad", 0, 11, quad, 8), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_NE(root.read("registry/HKCU.reg").find("\"Quad\"=hex(b):01,00,00,00,00,00,00,00\r\n"), std::string::npos);
  win::RegistryStore reread("HKEY_CURRENT_USER");
  reread.bindFile(root.native("registry/HKCU.reg"));
  auto quadValue = reread.value("Software\\Dulmo\\Torqvane", "quad");
  ASSERT_TRUE(quadValue.has_value());
  EXPECT_EQ(quadValue->type, 11u);
  EXPECT_EQ(quadValue->data.size(), 8u);
}

TEST_F(RegistryTest, QueriesAnswerWindowsCodes) {
  ASSERT_TRUE(win::regSetString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\CLSID\\{X}\\LocalServer32", "", "C:\\p.exe"));
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "software\\classes\\clsid\\{x}\\localserver32", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  DWORD type = 0, size = 0;
  EXPECT_EQ(RegQueryValueEx(key, nullptr, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(size, 9u);   // with the NUL
  char buffer[16];
  std::memset(buffer, '#', sizeof buffer);
  size = 8;
  EXPECT_EQ(RegQueryValueEx(key, "", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 9u);
  EXPECT_EQ(buffer[0], '#');
  size = 9;
  EXPECT_EQ(RegQueryValueEx(key, "", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size), ERROR_SUCCESS);
  EXPECT_STREQ(buffer, "C:\\p.exe");
  EXPECT_EQ(RegQueryValueEx(key, "missing", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\None", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key, nullptr);
  EXPECT_EQ(RegOpenKeyEx(HKEY_USERS, "x", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(0x1234)), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegQueryValueEx(HKEY_PERFORMANCE_DATA, "Counter 009", nullptr, &type, nullptr, &size),
            ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, EnumerationDeletionAndOpenHandles) {
  HKEY base = nullptr;
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Dulmo\\OptionMenu", &base), ERROR_SUCCESS);
  for (const char* sub : {"zeta", "Alpha", "beta"}) {
    HKEY k;
    ASSERT_EQ(RegCreateKey(base, sub, &k), ERROR_SUCCESS);
    RegCloseKey(k);
  }
  for (const char* name : {"b", "A", "c"}) setString(base, name, name);
  std::vector<std::string> keys, values;
  char name[32];
  for (DWORD i = 0;; ++i) {
    DWORD n = sizeof name;
    LSTATUS rc = RegEnumKeyEx(base, i, name, &n, nullptr, nullptr, nullptr, nullptr);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(rc, ERROR_SUCCESS);
    EXPECT_EQ(n, std::strlen(name));
    keys.push_back(name);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"Alpha", "beta", "zeta"}));   // sorted without case
  for (DWORD i = 0;; ++i) {
    DWORD n = sizeof name, type = 0, size = 0;
    LSTATUS rc = RegEnumValue(base, i, name, &n, nullptr, &type, nullptr, &size);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(rc, ERROR_SUCCESS);
    EXPECT_EQ(size, 2u);
    values.push_back(name);
  }
  EXPECT_EQ(values, (std::vector<std::string>{"b", "A", "c"}));   // in creation order
  DWORD tiny = 3;
  EXPECT_EQ(RegEnumKeyEx(base, 0, name, &tiny, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

  EXPECT_EQ(RegDeleteValue(base, "a"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValue(base, "a"), ERROR_FILE_NOT_FOUND);
  HKEY parent = nullptr;
  ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software\\Dulmo", &parent), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKey(parent, "OptionMenu"), ERROR_ACCESS_DENIED);   // it has subkeys
  HKEY alpha = nullptr;
  ASSERT_EQ(RegOpenKey(base, "ALPHA", &alpha), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKey(base, "alpha"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKey(base, "alpha"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(setString(alpha, "x", "y"), ERROR_KEY_DELETED);
  DWORD subkeys = 0, count = 0;
  EXPECT_EQ(RegQueryInfoKey(base, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &count, nullptr, nullptr,
                            nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subkeys, 2u);
  EXPECT_EQ(count, 2u);
  for (HKEY k : {alpha, parent, base}) EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
}

TEST_F(RegistryTest, AFileChangedOnDiskIsReadAgain) {
  EXPECT_FALSE(win::regGetString(HKEY_CURRENT_USER, "Software\\Dulmo", "LANGUAGE").has_value());
  ASSERT_TRUE(root.write("registry/HKCU.reg",
                         "REGEDIT4\n"
                         "\n"
                         "; a preset\n"
                         "[HKEY_CURRENT_USER\\Software\\Dulmo]\n"
                         "\"LANGUAGE\"=\"CZ\"\n"
                         "\"List\"=hex(7):61,00,62,00,\\\n"
                         "  00\n"
                         "@=dword:00000001\n"));
  EXPECT_EQ(win::regGetString(HKEY_CURRENT_USER, "software\\dulmo", "language").value_or(""), "CZ");
  EXPECT_EQ(win::regGetDword(HKEY_CURRENT_USER, "Software\\Dulmo", "").value_or(0), 1u);
  auto list = win::registryHive(HKEY_CURRENT_USER)->value("Software\\Dulmo", "List");
  ASSERT_TRUE(list.has_value());
  EXPECT_EQ(list->type, static_cast<DWORD>(REG_MULTI_SZ));
  EXPECT_EQ(list->data, (std::vector<BYTE>{'a', 0, 'b', 0, 0}));
  // Another process rewrites the file: the next query sees it.
  ASSERT_TRUE(root.write("registry/HKCU.reg",
                         "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Dulmo]\r\n\"LANGUAGE\"=\"GR\"\r\n"));
  EXPECT_EQ(win::regGetString(HKEY_CURRENT_USER, "Software\\Dulmo", "LANGUAGE").value_or(""), "GR");
  // The hives are separate files.
  EXPECT_FALSE(win::regGetString(HKEY_LOCAL_MACHINE, "Software\\Dulmo", "LANGUAGE").has_value());
}

TEST_F(RegistryTest, KeysNestAtMost512LevelsInFilesAndThroughTheApi) {
  auto path = [](size_t levels) {
    std::string p = "HKEY_CURRENT_USER";
    for (size_t i = 0; i < levels; ++i) p += "\\k";
    return p;
  };
  // The deepest allowed key survives the file round trip; a key section one level deeper (or
  // 100,000 deeper) is a bad line and makes nothing.
  win::RegistryStore store("HKEY_CURRENT_USER");
  EXPECT_TRUE(store.parse("REGEDIT4\r\n\r\n[" + path(512) + "]\r\n\"v\"=\"deep\"\r\n"));
  win::RegistryStore again("HKEY_CURRENT_USER");
  EXPECT_TRUE(again.parse(store.text()));
  EXPECT_EQ(again.text(), store.text());
  EXPECT_EQ(again.value(path(512).substr(18), "v").value_or(win::RegValue{}).asString(), "deep");
  for (size_t levels : {513u, 100000u}) {
    SCOPED_TRACE(levels);
    win::RegistryStore deep("HKEY_CURRENT_USER");
    const std::string text = "REGEDIT4\r\n\r\n[" + path(levels) + "]\r\n\"v\"=\"x\"\r\n";
    EXPECT_FALSE(deep.parse(text));
    EXPECT_TRUE(deep.subkeys("").empty());
    EXPECT_EQ(deep.text(), text);   // kept as written

  }
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKey(HKEY_CURRENT_USER, path(513).substr(18).c_str(), &key), ERROR_CANTWRITE);
  EXPECT_FALSE(win::registryHive(HKEY_CURRENT_USER)->keyExists("k"));
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, path(512).substr(18).c_str(), &key), ERROR_SUCCESS);
  RegCloseKey(key);
}

TEST_F(RegistryTest, TheInstalledPresetsParse) {
  if (!std::getenv("TORQVANE_INSTALL")) GTEST_SKIP() << "run through ctest (TORQVANE_INSTALL)";
  ASSERT_TRUE(root.copyFromInstall("registry"));
  for (const char* hive : {"HKCU", "HKLM", "HKCR"}) {
    SCOPED_TRACE(hive);
    std::string text = root.read(std::string("registry/") + hive + ".reg");
    if (text.empty()) continue;
    win::RegistryStore store(hive == std::string("HKCU") ? "HKEY_CURRENT_USER"
                             : hive == std::string("HKLM") ? "HKEY_LOCAL_MACHINE"
                                                           : "HKEY_CLASSES_ROOT");
    EXPECT_TRUE(store.parse(text));
  }
  EXPECT_EQ(win::regGetString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "CommonFilesDir")
                .value_or(""),
            "C:\\Program Files\\Common Files");
}

// Two programs changing one hive at once: each change reads, changes and replaces the file while
// the other waits, so every value of both is there afterwards.
TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNoValue) {
  ASSERT_TRUE(win::regSetString(HKEY_CURRENT_USER, "Software\\Kept", "old", "1"));
  constexpr int kValues = 100;
  ASSERT_TRUE(testsupport::runAtOnce(2, [&](int writer) {
    for (int v = 0; v < kValues; ++v) {
      const std::string name = "w" + std::to_string(writer) + "v" + std::to_string(v);
      if (!win::regSetString(HKEY_CURRENT_USER, "Software\\Race", name, "x")) return 1;
    }
    return 0;
  }));
  win::resetRegistry();
  EXPECT_EQ(win::registryHive(HKEY_CURRENT_USER)->values("Software\\Race").size(), 2u * kValues);
  EXPECT_EQ(win::regGetString(HKEY_CURRENT_USER, "Software\\Kept", "old").value_or(""), "1");
}

// A change the hive's file cannot take (a full disk, a read-only folder) fails with the reason in
// errno and is not kept: the hive answers as its file, which stays as it was.
TEST_F(RegistryTest, AChangeThatCannotBeStoredFailsAndIsNotKept) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Kept", &key), ERROR_SUCCESS);
  ASSERT_EQ(setString(key, "old", "1"), ERROR_SUCCESS);
  RegCloseKey(key);
  const std::string before = root.read("registry/HKCU.reg");
  const struct {
    const char* change;
    std::function<LSTATUS()> make;
    std::function<bool()> kept;
  } changes[] = {
      {"a new key", [] { HKEY made = nullptr; return RegCreateKey(HKEY_CURRENT_USER, "Software\\New", &made); },
       [] { return win::registryHive(HKEY_CURRENT_USER)->keyExists("Software\\New"); }},
      {"a value", [] { return win::regSetString(HKEY_CURRENT_USER, "Software\\Kept", "old", "2") ? ERROR_SUCCESS : ERROR_CANTWRITE; },
       [] { return win::regGetString(HKEY_CURRENT_USER, "Software\\Kept", "old") != "1"; }},
      {"a deleted value", [] {
         HKEY open = nullptr;
         RegOpenKey(HKEY_CURRENT_USER, "Software\\Kept", &open);
         return RegDeleteValue(open, "old");
       },
       [] { return !win::regGetString(HKEY_CURRENT_USER, "Software\\Kept", "old").has_value(); }},
  };
  for (const auto& f : testsupport::kDiskFaults) {
    for (const auto& c : changes) {
      SCOPED_TRACE(std::string(f.reason) + ": " + c.change);
      const std::string after = root.native("tmp/after");
      std::filesystem::remove_all(after);
      const int status = testsupport::withFaultyFolder(root.native("registry"), f.fault, [&] {
        std::vector<std::pair<std::string, int>> heard;
        win::setRegistryStoreFailure([&](const std::string& file, int error) { heard.emplace_back(file, error); });
        if (c.make() != ERROR_CANTWRITE) return 1;
        if (std::string(std::strerror(errno)) != f.reason) return 2;
        // The program heard of it once, with the file and the reason.
        if (heard.size() != 1 || heard[0].first != root.native("registry/HKCU.reg") ||
            std::string(std::strerror(heard[0].second)) != f.reason)
          return 4;
        return c.kept() ? 3 : 0;
      }, after);
      if (status < 0) GTEST_SKIP() << "no private mount on this system";
      EXPECT_EQ(status, 0);
      EXPECT_EQ(testsupport::readText(after + "/HKCU.reg"), before);
    }
  }
  // A write-protected file alike.
  std::vector<int> heard;
  win::setRegistryStoreFailure([&](const std::string&, int error) { heard.push_back(error); });
  ASSERT_EQ(chmod(root.native("registry/HKCU.reg").c_str(), 0444), 0);
  EXPECT_FALSE(win::regSetString(HKEY_CURRENT_USER, "Software\\Kept", "old", "3"));
  EXPECT_EQ(heard, std::vector<int>{EACCES});
  win::setRegistryStoreFailure({});
  chmod(root.native("registry/HKCU.reg").c_str(), 0644);
  EXPECT_EQ(root.read("registry/HKCU.reg"), before);
}

}  // namespace

// A value's line that does not read (a number out of range or not a number, a byte that is no
// byte, text after a string) is no value to the programs and is written back as it was, whatever
// else a session changes, until that value is set; a section of another hive is kept too.
TEST_F(RegistryTest, ALineThatDoesNotReadIsKeptAsWritten) {
  const std::vector<std::string> unread = {
      "\"big\"=dword:123456789", "\"word\"=dword:zz", "\"neg\"=dword:-1", "\"plus\"=dword:+1",
      "\"blank\"=dword: 1", "\"none\"=dword:", "\"bin\"=hex:01,zz,03", "\"long\"=hex:01,002",
      "\"type\"=hex(zz):01", "\"open\"=hex(2:01", "\"tail\"=\"a\"b", "\"odd\"=what",
      "\"unclosed=\"x\"", "\"cont\"=hex:01,02,\\\r\n  zz,03",
  };
  std::string file = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Dulmo]\r\n\"kept\"=dword:0000000a\r\n";
  for (const std::string& line : unread) file += line + "\r\n";
  const std::string other = "\r\n[HKEY_LOCAL_MACHINE\\Software]\r\n\"x\"=\"y\"\r\n";
  ASSERT_TRUE(root.write("registry/HKCU.reg", file + other));
  EXPECT_FALSE(win::registryHive(HKEY_CURRENT_USER)->parse(file + other));
  for (const char* name : {"big", "word", "neg", "bin", "tail", "cont"})
    EXPECT_FALSE(win::registryHive(HKEY_CURRENT_USER)->value("Software\\Dulmo", name).has_value()) << name;
  ASSERT_TRUE(win::regSetString(HKEY_CURRENT_USER, "Software\\Dulmo", "New", "n"));
  std::string written = root.read("registry/HKCU.reg");
  for (const std::string& line : unread) EXPECT_NE(written.find("\r\n" + line + "\r\n"), std::string::npos) << line;
  EXPECT_NE(written.find(other), std::string::npos) << written;
  EXPECT_EQ(win::regGetDword(HKEY_CURRENT_USER, "Software\\Dulmo", "kept").value_or(0), 10u);
  // Setting the value replaces its line; one that did not read is not there to delete.
  ASSERT_TRUE(win::regSetString(HKEY_CURRENT_USER, "Software\\Dulmo", "big", "set"));
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Dulmo", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValue(key, "WORD"), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
  written = root.read("registry/HKCU.reg");
  EXPECT_EQ(written.find("dword:123456789"), std::string::npos) << written;
  EXPECT_NE(written.find("\"word\"=dword:zz\r\n"), std::string::npos) << written;
  EXPECT_NE(written.find("\"big\"=\"set\"\r\n"), std::string::npos) << written;
  EXPECT_NE(written.find("\"neg\"=dword:-1\r\n"), std::string::npos) << written;
}

// A line that does not read before the first key stays before the keys, so that it is never read
// as a value of the key written last; what the store writes reads back into the same text (the
// regedit fuzzer's property, here on the texts that broke it), continued lines at the end
// included; a name holding a line break, which the file cannot keep, is refused.
TEST_F(RegistryTest, TheStoresTextReadsBackAsItself) {
  const std::string head = "REGEDIT4\r\n\"x\"=\"1\"\r\nstray\r\n";
  ASSERT_TRUE(root.write("registry/HKCU.reg", head + "\r\n[HKEY_CURRENT_USER\\A]\r\njunk\r\n"));
  ASSERT_TRUE(win::regSetString(HKEY_CURRENT_USER, "A", "v", "0"));
  ASSERT_TRUE(win::regSetString(HKEY_CURRENT_USER, "A", "w", "1"));
  const std::string written = root.read("registry/HKCU.reg");
  EXPECT_EQ(written.rfind(head, 0), 0u) << written;
  EXPECT_FALSE(win::registryHive(HKEY_CURRENT_USER)->value("A", "x").has_value()) << written;

  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"a stray line and a key with a line that does not read",
       "REGEDIT4\r\n\"x\"=\"1\"\r\n\r\n[HKEY_CURRENT_USER\\A]\r\njunk\r\n\"v\"=\"0\"\r\n"},
      {"a stray section before the keys", "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\B]\r\n\"y\"=\"2\"\r\n[HKEY_CURRENT_USER\\A]\r\n"},
      {"a continued line at the end", "REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"h\"=hex:zz,\\"},
      {"a continued line before an empty one", "REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"h\"=hex:zz,\\\r\n\r\n\"v\"=\"0\"\r\n"},
      {"a continued value at the end", "REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"h\"=hex:01,\\\n  02,\\"},
      {"a continued line before an empty one and a line that does not read",
       "REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"\"=\"=hex\\\r\n\r\n\"\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    win::RegistryStore store("HKEY_CURRENT_USER"), again("HKEY_CURRENT_USER");
    store.parse(c.text);
    const std::string once = store.text();
    again.parse(once);
    EXPECT_EQ(again.text(), once);
    EXPECT_NE(once.find("[HKEY_CURRENT_USER\\A]"), std::string::npos) << once;
    EXPECT_FALSE(again.value("A", "").has_value()) << once;   // no line joined into a value
  }
  win::RegistryStore stray("HKEY_CURRENT_USER");
  stray.parse(cases[0].text);
  EXPECT_FALSE(stray.value("A", "x").has_value());
  win::RegistryStore cut("HKEY_CURRENT_USER");
  cut.parse(cases[2].text);
  EXPECT_NE(cut.text().find("\"h\"=hex:zz,\\\r\n"), std::string::npos) << cut.text();   // not lost
  cut.parse(cases[4].text);
  EXPECT_EQ(cut.value("A", "h").value_or(win::RegValue{}).data, (std::vector<BYTE>{1, 2}));

  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "A", &key), ERROR_SUCCESS);
  EXPECT_EQ(setString(key, "a\n[HKEY_CURRENT_USER\\Planted]\r\n\"b", "x"), ERROR_INVALID_PARAMETER);
  HKEY planted = nullptr;
  EXPECT_EQ(RegCreateKey(key, "b\n[HKEY_CURRENT_USER\\Planted]", &planted), ERROR_INVALID_PARAMETER);
  RegCloseKey(key);
  EXPECT_EQ(root.read("registry/HKCU.reg").find("Planted"), std::string::npos);
}

// Keys and values found by name and by index through their indexes: sections out of order and
// repeated, names in other letter cases, deletions, enumeration by index after them.
TEST_F(RegistryTest, KeysAndValuesAreFoundByNameAndIndexInAnyOrder) {
  win::RegistryStore store("HKEY_CURRENT_USER");
  store.parse("REGEDIT4\r\n[HKEY_CURRENT_USER\\S\\zeta]\r\n\"b\"=\"1\"\r\n[HKEY_CURRENT_USER\\S\\Alpha]\r\n"
              "[HKEY_CURRENT_USER\\s\\ZETA]\r\n\"A\"=\"2\"\r\n\"B\"=\"3\"\r\n[HKEY_CURRENT_USER\\S\\beta]\r\n");
  EXPECT_EQ(store.subkeys("s"), (std::vector<std::string>{"Alpha", "beta", "zeta"}));
  EXPECT_EQ(store.subkeyAt("S", 2).value_or(""), "zeta");
  EXPECT_FALSE(store.subkeyAt("S", 3).has_value());
  EXPECT_EQ(store.value("S\\Zeta", "B").value_or(win::RegValue{}).asString(), "3");
  EXPECT_EQ(store.valueAt("S\\zeta", 0).value_or(win::RegValue{}).name, "b");   // first spelling, first place
  EXPECT_EQ(store.valueAt("S\\zeta", 1).value_or(win::RegValue{}).name, "A");
  EXPECT_FALSE(store.valueAt("S\\zeta", 2).has_value());
  ASSERT_TRUE(store.deleteValue("S\\zeta", "B"));
  EXPECT_FALSE(store.value("S\\zeta", "b").has_value());
  EXPECT_EQ(store.valueAt("S\\zeta", 0).value_or(win::RegValue{}).name, "A");
  EXPECT_EQ(store.value("S\\zeta", "a").value_or(win::RegValue{}).asString(), "2");
  ASSERT_TRUE(store.deleteKey("S\\ALPHA"));
  EXPECT_FALSE(store.keyExists("S\\Alpha"));
  EXPECT_EQ(store.subkeyAt("S", 0).value_or(""), "beta");
  EXPECT_EQ(store.createKey("S\\alpha"), "S\\alpha");
  EXPECT_EQ(store.subkeys("S"), (std::vector<std::string>{"alpha", "beta", "zeta"}));
}

// A REGEDIT4 file saved with a UTF-8 byte order mark reads as without it.
TEST_F(RegistryTest, AByteOrderMarkIsSkipped) {
  win::RegistryStore store("HKEY_CURRENT_USER");
  EXPECT_TRUE(store.parse("\xEF\xBB\xBFREGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Dulmo]\r\n\"LANGUAGE\"=\"CZ\"\r\n"));
  EXPECT_EQ(store.value("Software\\Dulmo", "LANGUAGE").value_or(win::RegValue{}).asString(), "CZ");
}

// A string value of no bytes at all (hex(1):, as REGEDIT4 allows) reads as an empty string and
// is written back as it was read.
TEST_F(RegistryTest, AStringOfNoBytesReadsAsAnEmptyString) {
  ASSERT_TRUE(root.write("registry/HKCU.reg", "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Dulmo]\r\n"
                                              "\"A\"=hex(1):\r\n\"B\"=hex(2):\r\n"));
  for (const char* name : {"A", "B"}) {
    SCOPED_TRACE(name);
    const auto value = win::registryHive(HKEY_CURRENT_USER)->value("Software\\Dulmo", name);
    ASSERT_TRUE(value.has_value());
    EXPECT_TRUE(value->data.empty());
    EXPECT_EQ(value->asString(), "");
    EXPECT_EQ(win::regGetString(HKEY_CURRENT_USER, "Software\\Dulmo", name), std::optional<std::string>(""));
  }
  ASSERT_TRUE(win::regSetString(HKEY_CURRENT_USER, "Software\\Dulmo", "C", "c"));
  EXPECT_NE(root.read("registry/HKCU.reg").find("\"A\"=hex(1):\r\n\"B\"=hex(2):\r\n\"C\"=\"c\"\r\n"), std::string::npos)
      << root.read("registry/HKCU.reg");
}
