// Profile (INI) files: reading with the Windows rules as a table (trimming, quotes, comments,
// case, defaults, buffers that fit exactly or are one short, key and section lists with double
// NULs), writing that keeps the rest of the file byte for byte, a byte order mark, the integer
// and section forms, and two processes writing one file at once.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "testsupport/atonce.h"
#include "win/files.h"
#include "win/profile.h"
#include "win/testing.h"

namespace {

using ProfileTest = win::test::RootTest;

const char kIni[] =
    "; leading comment\r\n"
    "[Section1]\r\n"
    "name1=val1\r\n"
    "  Name2  =  val 2  \r\n"
    "quoted=\"  spaced  \"\r\n"
    "single='x'\r\n"
    "half=\"abc\r\n"
    "empty=\r\n"
    "novalue\r\n"
    "eq=a=b\r\n"
    ";comment=ignored\r\n"
    "\r\n"
    "[ section2 ]\r\n"
    "key=v\n";

std::string nulList(std::initializer_list<const char*> names) {
  std::string out;
  for (const char* name : names) {
    out += name;
    out += '\0';
  }
  return out;
}

// Compares the returned bytes and checks that nothing was written after them.
::testing::AssertionResult bufferIs(const char* buffer, size_t size, const std::string& bytes) {
  if (std::string(buffer, bytes.size()) != bytes) {
    std::string got(buffer, bytes.size());
    for (char& c : got)
      if (c == '\0') c = '|';
    return ::testing::AssertionFailure() << "buffer starts with \"" << got << "\"";
  }
  for (size_t i = bytes.size(); i < size; ++i)
    if (buffer[i] != '#') return ::testing::AssertionFailure() << "byte " << i << " written past the answer";
  return ::testing::AssertionSuccess();
}

TEST_F(ProfileTest, GetPrivateProfileStringFollowsTheWindowsRules) {
  ASSERT_TRUE(root.write("drive_c/test.ini", kIni));
  const std::string keys = nulList({"name1", "Name2", "quoted", "single", "half", "empty", "novalue", "eq"});
  const std::string sections = nulList({"Section1", "section2"});
  struct Row {
    int row;
    const char* section;
    const char* key;
    const char* fallback;
    DWORD size;
    DWORD ret;
    std::string bytes;   // what the buffer starts with, terminating NULs included
  } rows[] = {
      /* 1 */ {1, "Section1", "name1", "def", 100, 4, std::string("val1\0", 5)},
      /* 2 */ {2, "SECTION1", "NAME1", "def", 100, 4, std::string("val1\0", 5)},
      /* 3 */ {3, "section1", "name2", "def", 100, 5, std::string("val 2\0", 6)},
      /* 4 */ {4, "section1", "quoted", "", 100, 10, std::string("  spaced  \0", 11)},
      /* 5 */ {5, "section1", "single", "", 100, 1, std::string("x\0", 2)},
      /* 6 */ {6, "section1", "half", "", 100, 4, std::string("\"abc\0", 5)},
      /* 7 */ {7, "section1", "empty", "def", 100, 0, std::string("\0", 1)},
      /* 8 */ {8, "section1", "novalue", "def", 100, 0, std::string("\0", 1)},
      /* 9 */ {9, "section1", "eq", "", 100, 3, std::string("a=b\0", 4)},
      /* 10 */ {10, "section1", ";comment", "def", 100, 3, std::string("def\0", 4)},
      /* 11 */ {11, "section1", "missing", "def", 100, 3, std::string("def\0", 4)},
      /* 12 */ {12, "section1", "missing", "def  ", 100, 3, std::string("def\0", 4)},
      /* 13 */ {13, "section1", "missing", nullptr, 100, 0, std::string("\0", 1)},
      /* 14 */ {14, "nosection", "name1", "def", 100, 3, std::string("def\0", 4)},
      /* 15 */ {15, "section2", "KEY", "", 100, 1, std::string("v\0", 2)},
      /* 16 */ {16, "section1", "name1", "", 5, 4, std::string("val1\0", 5)},   // fits exactly
      /* 17 */ {17, "section1", "name1", "", 4, 3, std::string("val\0", 4)},    // one short
      /* 18 */ {18, "section1", "name1", "", 1, 0, std::string("\0", 1)},
      /* 19 */ {19, "section1", "missing", "default", 4, 3, std::string("def\0", 4)},
      /* 20 */ {20, "section1", nullptr, "", 100, 48, keys + '\0'},
      /* 21 */ {21, "section1", nullptr, "", 49, 48, keys + '\0'},                                   // fits exactly
      /* 22 */ {22, "section1", nullptr, "", 48, 46, keys.substr(0, 46) + std::string("\0\0", 2)},  // one short
      /* 23 */ {23, "section1", nullptr, "", 9, 7, std::string("name1\0N\0\0", 9)},
      /* 24 */ {24, "nosection", nullptr, "def", 100, 0, std::string("\0\0", 2)},
      /* 25 */ {25, nullptr, nullptr, "", 100, 18, sections + '\0'},
      /* 26 */ {26, nullptr, nullptr, "", 19, 18, sections + '\0'},                                  // fits exactly
      /* 27 */ {27, nullptr, nullptr, "", 18, 16, sections.substr(0, 16) + std::string("\0\0", 2)},
      /* 28 */ {28, nullptr, nullptr, "", 5, 3, std::string("Sec\0\0", 5)},
      /* 29 */ {29, nullptr, nullptr, "", 2, 0, std::string("\0\0", 2)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("row " + std::to_string(row.row));
    char buffer[128];
    std::memset(buffer, '#', sizeof buffer);
    DWORD ret = GetPrivateProfileString(row.section, row.key, row.fallback, buffer, row.size, "C:\\TEST.INI");
    EXPECT_EQ(ret, row.ret);
    EXPECT_TRUE(bufferIs(buffer, row.size, row.bytes));
  }
  char buffer[16];
  EXPECT_EQ(GetPrivateProfileString("a", "b", "default", buffer, sizeof buffer, "C:\\none.ini"), 7u);
  EXPECT_STREQ(buffer, "default");
  EXPECT_EQ(GetPrivateProfileString("section1", "name1", "", buffer, 0, "C:\\test.ini"), 0u);
}

TEST_F(ProfileTest, WritesTouchOnlyTheirOwnLines) {
  struct Row {
    int row;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
  } rows[] = {
      {1, "; c\r\n[A]\r\nk=1\r\nother = 2\r\n", "a", "K", "new", "; c\r\n[A]\r\nk=new\r\nother = 2\r\n"},
      {2, "[A]\r\n  Key  =  old ; x\r\n", "A", "key", "v", "[A]\r\nKey=v\r\n"},
      {3, "[A]\r\nk=1\r\n; note\r\n\r\n[B]\r\n", "A", "n", "2", "[A]\r\nk=1\r\n; note\r\nn=2\r\n\r\n[B]\r\n"},
      {4, "[A]\r\nk=1\r\n", "New", "x", "y", "[A]\r\nk=1\r\n[New]\r\nx=y\r\n"},
      {5, "[A]\r\nk=1\r\nj=2\r\n", "A", "K", nullptr, "[A]\r\nj=2\r\n"},
      {6, "[A]\r\nk=1\r\n\r\n[B]\r\nj=2\r\n[C]\r\n", "b", nullptr, nullptr, "[A]\r\nk=1\r\n\r\n[C]\r\n"},
      {7, "[A]\r\nk=1\r\n", "A", "missing", nullptr, "[A]\r\nk=1\r\n"},
      {8, "[A]\r\nk=1", "A", "j", "2", "[A]\r\nk=1\r\nj=2\r\n"},     // no line end at the end
      {9, "[A]\nk=1\n", "A", "j", "2", "[A]\nk=1\nj=2\n"},           // LF file stays LF
      {10, "[A]\nk=1\r\n", "A", "k", "3", "[A]\nk=3\r\n"},           // each line keeps its end
      {11, "", "S", "k", "v", "[S]\r\nk=v\r\n"},
      {12, "[A]\r\nk=1\r\n[a]\r\nj=2\r\n", "A", nullptr, nullptr, ""},   // every copy of the section
      {13, "[A]\r\nk=1\r\n[B]\r\nj=2\r", "A", "k", "3", "[A]\r\nk=3\r\n[B]\r\nj=2\r"},   // a lone CR at the end stays
      {14, "[A]\r\nk=1\r", "A", "n", "2", "[A]\r\nk=1\r\nn=2\r\n"},   // a line after it: the file's line end
      {15, "[A]\r\nk=1\r", "A", "k", "2", "[A]\r\nk=2\r"},                // the edited line keeps its end
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("row " + std::to_string(row.row));
    if (row.before.empty()) win::removeFile("C:\\w.ini");
    else ASSERT_TRUE(root.write("drive_c/w.ini", row.before));
    EXPECT_TRUE(WritePrivateProfileString(row.section, row.key, row.value, "C:\\W.ini"));
    EXPECT_EQ(root.read("drive_c/w.ini"), row.after);
  }
  EXPECT_FALSE(WritePrivateProfileString("A", "k", "v", "C:\\NoFolder\\w.ini"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(ProfileTest, UnchangedFilesRoundTripByteForByte) {
  const std::string text = std::string(kIni) + "[Last]\r\nx = \"q\"\r\n  ; indented comment\n\n\ttab=1";
  win::IniFile ini;
  ini.parse(text);
  EXPECT_EQ(ini.text(), text);
  EXPECT_EQ(ini.sections(), (std::vector<std::string>{"Section1", "section2", "Last"}));
  EXPECT_EQ(ini.get("LAST", "X").value_or("?"), "q");
  EXPECT_EQ(ini.get("last", "tab").value_or("?"), "1");
  ini.set("section2", "key", "w");
  std::string changed = text;
  changed.replace(changed.find("key=v\n"), 6, "key=w\n");
  EXPECT_EQ(ini.text(), changed);
}

// A repeated section is read from its first header only, a repeated key answers its first line,
// and every change is seen by the next lookup (lines moved by an insertion or a removal).
TEST_F(ProfileTest, LookupsFollowRepeatsAndEveryChange) {
  win::IniFile ini;
  ini.parse("[A]\r\nk=1\r\nK=2\r\n[b]\r\nx=3\r\n[a]\r\nk=4\r\nonly=5\r\n[B]\r\ny=6\r\n");
  EXPECT_EQ(ini.sections(), (std::vector<std::string>{"A", "b"}));
  EXPECT_EQ(ini.get("a", "K").value_or("?"), "1");
  EXPECT_FALSE(ini.get("A", "only"));
  EXPECT_FALSE(ini.get("B", "y"));
  EXPECT_EQ(ini.keys("b"), (std::vector<std::string>{"x"}));

  ini.set("A", "new", "7");   // inserted in A: every later line moves down one
  EXPECT_EQ(ini.get("b", "x").value_or("?"), "3");
  EXPECT_EQ(ini.get("a", "new").value_or("?"), "7");
  EXPECT_TRUE(ini.removeKey("a", "k"));   // both k lines of the first A
  EXPECT_FALSE(ini.get("A", "k"));
  EXPECT_EQ(ini.get("b", "X").value_or("?"), "3");
  EXPECT_TRUE(ini.removeSection("A"));   // both headers
  EXPECT_EQ(ini.sections(), (std::vector<std::string>{"b"}));
  EXPECT_EQ(ini.get("B", "x").value_or("?"), "3");
  EXPECT_FALSE(ini.get("B", "y"));   // under the second [B], still not read
  ini.setSection("C", {"p=8", "q = 9"});
  ini.set("c", "r", "10");
  EXPECT_EQ(ini.keys("C"), (std::vector<std::string>{"p", "q", "r"}));
  EXPECT_EQ(ini.get("C", "Q").value_or("?"), "9");
  ini.parse("[Z]\r\nz=1\r\n");
  EXPECT_EQ(ini.sections(), (std::vector<std::string>{"Z"}));
  EXPECT_FALSE(ini.get("b", "x"));
}

TEST_F(ProfileTest, IntegersSectionsAndTheWindowsFolder) {
  ASSERT_TRUE(root.write("drive_c/n.ini",
                         "[N]\r\na=12\r\nb=  -3 \r\nc=abc\r\nd=12abc\r\ne=\r\nf=\"7\"\r\n"));
  struct Row {
    int row;
    const char* key;
    INT fallback;
    UINT expected;
  } rows[] = {{1, "a", 5, 12},
              {2, "b", 5, static_cast<UINT>(-3)},
              {3, "c", 5, 0},
              {4, "d", 5, 12},
              {5, "e", 5, 5},
              {6, "missing", 5, 5},
              {7, "f", 5, 7}};
  for (const Row& row : rows) {
    SCOPED_TRACE("row " + std::to_string(row.row));
    EXPECT_EQ(GetPrivateProfileInt("n", row.key, row.fallback, "C:\\n.ini"), row.expected);
  }

  char buffer[64];
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(GetPrivateProfileSection("N", buffer, 16, "C:\\n.ini"), 14u);   // cut: size - 2
  EXPECT_TRUE(bufferIs(buffer, 16, std::string("a=12\0b=-3\0c=ab\0\0", 16)));
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_TRUE(WritePrivateProfileSection("N", "x=1\0 y = 2 \0", "C:\\n.ini"));
  EXPECT_EQ(root.read("drive_c/n.ini"), "[N]\r\nx=1\r\n y = 2 \r\n");
  EXPECT_EQ(GetPrivateProfileSection("n", buffer, sizeof buffer, "C:\\n.ini"), 8u);
  EXPECT_TRUE(bufferIs(buffer, sizeof buffer, std::string("x=1\0y=2\0\0", 9)));

  // A bare file name lives in the Windows folder; WIN.INI is the profile of GetProfileString.
  EXPECT_TRUE(WritePrivateProfileString("S", "k", "v", "tq.ini"));
  EXPECT_EQ(root.read("windows/tq.ini"), "[S]\r\nk=v\r\n");
  ASSERT_TRUE(root.write("windows/win.ini", "[MAIL]\r\nMAPI=1\r\n[Xav]\r\nInstallDisk=D:\\\r\n"));
  EXPECT_EQ(GetProfileInt("mail", "mapi", 0), 1u);
  EXPECT_EQ(GetProfileString("XAV", "installdisk", "", buffer, sizeof buffer), 3u);
  EXPECT_STREQ(buffer, "D:\\");
}

// A read answers the file as it is now: a change of the same size right after a read, a change
// through the profile functions, a removed file, and more files read in turn than are kept parsed.
TEST_F(ProfileTest, ReadsSeeEveryChangeOfTheFile) {
  char buffer[16];
  auto value = [&](const char* file) {
    GetPrivateProfileString("s", "k", "none", buffer, sizeof buffer, file);
    return std::string(buffer);
  };
  ASSERT_TRUE(root.write("drive_c/a.ini", "[S]\r\nk=1\r\n"));
  EXPECT_EQ(value("C:\\a.ini"), "1");
  ASSERT_TRUE(root.write("drive_c/a.ini", "[S]\r\nk=2\r\n"));
  EXPECT_EQ(value("C:\\a.ini"), "2");
  EXPECT_EQ(GetPrivateProfileInt("S", "k", 0, "C:\\a.ini"), 2u);
  ASSERT_TRUE(WritePrivateProfileString("S", "k", "3", "C:\\a.ini"));
  EXPECT_EQ(value("C:\\a.ini"), "3");
  ASSERT_EQ(std::remove(root.native("drive_c/a.ini").c_str()), 0);
  EXPECT_EQ(value("C:\\a.ini"), "none");
  EXPECT_EQ(GetPrivateProfileInt("S", "k", 7, "C:\\a.ini"), 7u);

  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < 20; ++i) {
      const std::string name = "f" + std::to_string(i) + ".ini";
      const std::string expected = std::to_string(i * 10 + round);
      ASSERT_TRUE(root.write("drive_c/" + name, "[S]\nk=" + expected + "\n"));
      EXPECT_EQ(value(("C:\\" + name).c_str()), expected) << name;
    }
}

// Readers that keep a file's contents look again when the write count moved: a file saved whole
// moves it as a key written does, so the next read sees the new contents.
TEST_F(ProfileTest, AFileSavedWholeCountsAsAProfileWrite) {
  win::IniFile ini;
  ini.set("S", "k", "1");
  const unsigned long before = win::profileWriteCount();
  ASSERT_TRUE(ini.save("C:\\whole.ini"));
  EXPECT_GT(win::profileWriteCount(), before);
}

// Two programs writing into one file at once: each write reads, changes and replaces the file
// while the other waits, so every key of both is there afterwards.
TEST_F(ProfileTest, TwoProcessesWritingAtOnceLoseNoKey) {
  const std::string file = root.native("bin/torqvane.cfg");
  ASSERT_TRUE(root.write("bin/torqvane.cfg", "[Kept]\r\nold=1\r\n"));
  constexpr int kKeys = 100;
  ASSERT_TRUE(testsupport::runAtOnce(2, [&](int writer) {
    for (int k = 0; k < kKeys; ++k) {
      const std::string key = "w" + std::to_string(writer) + "k" + std::to_string(k);
      if (!WritePrivateProfileString("Race", key.c_str(), "v", file.c_str())) return 1;
    }
    return 0;
  }));
  win::IniFile ini;
  ASSERT_TRUE(ini.load(file));
  EXPECT_EQ(ini.keys("Race").size(), 2u * kKeys);
  EXPECT_EQ(ini.get("Kept", "old").value_or(""), "1");
}

}  // namespace

// A file that begins with a UTF-8 byte order mark (as many editors save it) keeps its first
// section; a change writes the mark back with the rest of the file as it was.
TEST_F(ProfileTest, AByteOrderMarkIsSkippedAndKept) {
  const std::optional<std::string> marked =
      win::readFile(std::string(std::getenv("TORQVANE_SOURCE")) + "/platform/win/tests/data/marked.ini");
  ASSERT_TRUE(marked);
  ASSERT_EQ(marked->rfind("\xEF\xBB\xBF[General]\r\n", 0), 0u);
  ASSERT_TRUE(root.write("drive_c/marked.ini", *marked));
  char buffer[64] = {};
  EXPECT_EQ(GetPrivateProfileString("General", "RegPath", "", buffer, sizeof buffer, "C:\\marked.ini"), 8u);
  EXPECT_STREQ(buffer, "Torqvane");
  std::memset(buffer, '#', sizeof buffer);
  GetPrivateProfileSectionNames(buffer, sizeof buffer, "C:\\marked.ini");
  EXPECT_EQ(std::string(buffer, 14), nulList({"General", "Init"}) + std::string(1, '\0'));
  EXPECT_TRUE(WritePrivateProfileString("Init", "Menu", "0", "C:\\marked.ini"));
  std::string changed = *marked;
  changed.replace(changed.find("Menu=1"), 6, "Menu=0");
  EXPECT_EQ(root.read("drive_c/marked.ini"), changed);
}
