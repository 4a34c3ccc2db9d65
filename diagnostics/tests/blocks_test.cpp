// The report building blocks: the registry key wrapper, version texts, the file listings and
// the content search, the COM class lookup, process names and the folder searches.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "diagnostics/listings.h"
#include "diagnostics/lookups.h"
#include "diagnostics/registry_key.h"
#include "diagnostics/version_info.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/shell.h"
#include "win/recorder.h"
#include "win/registry.h"
#include "win/root.h"
#include "win/testing.h"

namespace {

// Checks the report's helpers by seeding registry keys and files under the test root, calling a
// helper and comparing its result. The listing tests pass `tree` and `top` to the helper and
// compare the text from listed(), so indentation and order count as well as content. SetUp
// therefore has to create the parent window, then the tree, then the `top` item. Several tests
// call one helper repeatedly on the same object or add data between calls, so the order of their
// steps is part of what they check.
class BlocksTest : public win::test::RootTest {
protected:
  void SetUp() override {
    parent.CreateEx(0, "Test", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0);
    tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &parent, 1000);
    top = tree.InsertItem("top");
  }
  // The children of `top`, printed with their subtrees.
  std::string listed() {
    std::ostringstream s;
    tree.Print(s, true);
    std::string text = s.str();
    // The first printed line is `top` itself, so only the text after its newline is kept. If there
    // were no newline, find would return npos, and npos + 1 wraps to 0, which keeps the whole
    // text.
    return text.substr(text.find('\n') + 1);
  }
  // A Windows-form path below the root.
  std::string at(const std::string& relative) { return win::windowsPath(root.native(relative)); }
  // Stores the bytes exactly as given. The size of a std::string leaves out its own terminator, so
  // a caller that wants a stored zero has to append '\0' itself.
  void setValue(HKEY hive, const char* key, const char* name, DWORD type, const std::string& bytes) {
    win::RegistryStore* store = win::registryHive(hive);
    store->createKey(key);
    store->setValue(key, name, type, reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
  }
  // Declared before `tree`, because members are destroyed in reverse order: the tree control goes
  // before the window that holds it.
  CWnd parent;
  CTreeCtrl tree;
  HTREEITEM top = nullptr;
};

TEST_F(BlocksTest, RegistryKeyReadsStringsTerminatedAndOnlyReportsRegSzAsSuccess) {
  const char* key = "Software\\Dulmo\\Probe";
  setValue(HKEY_CURRENT_USER, key, "Plain", REG_SZ, std::string("Torqvane") + '\0');
  // The explicit length is needed because the literal holds zeros: 5 + 1 + 6 + 1 + 1 = 14 bytes.
  // Without it the string would end after "first".
  setValue(HKEY_CURRENT_USER, key, "Multi", REG_MULTI_SZ, std::string("first\0second\0\0", 14));
  setValue(HKEY_CURRENT_USER, key, "Exact", REG_SZ, std::string(2046, 'x'));         // 2,047 bytes with its zero
  setValue(HKEY_CURRENT_USER, key, "Binary", REG_BINARY, std::string(2047, 'b'));     // no zero byte at all
  setValue(HKEY_CURRENT_USER, key, "TooLong", REG_SZ, std::string(3000, 'y') + '\0');
  setValue(HKEY_CURRENT_USER, key, "", REG_SZ, std::string("default") + '\0');
  // The largest DWORD, so the read below also shows that this value is not mistaken for an error
  // or cut short.
  win::regSetDword(HKEY_CURRENT_USER, key, "Number", 0xFFFFFFFFu);
  RegistryKey k;
  ASSERT_TRUE(k.open(HKEY_CURRENT_USER, "\\Software\\Dulmo\\Probe"));   // one leading backslash skipped
  EXPECT_STREQ(k.path(), "Software\\Dulmo\\Probe");
  struct Row {
    const char* name;
    bool ok;
    std::string text;
  };
  const Row rows[] = {
      /* 1 */ {"Plain", true, "Torqvane"},
      /* 2 */ {"Multi", false, "first"},                 // its first string, reported as failure
      /* 3 */ {"Exact", true, std::string(2046, 'x')},   // fits the buffer exactly
      /* 4 */ {"Binary", false, std::string(2047, 'b')},  // fills the buffer: still terminated
      /* 5 */ {"TooLong", false, ""},
      /* 6 */ {"Missing", false, ""},
      /* 7 */ {"", true, "default"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // A non-empty start value makes the rows that expect "" meaningful: they pass only if a failed
    // read clears the target.
    CString target("stale");
    EXPECT_EQ(k.readString(r.name, target), r.ok);
    EXPECT_EQ(target.str(), r.text);
  }
  DWORD number = 0;
  EXPECT_TRUE(k.readDword("Number", number));
  EXPECT_EQ(number, 0xFFFFFFFFu);
  // "Plain" exists but is a REG_SZ, so reading it as a number has to fail on its type, not on its
  // absence.
  EXPECT_FALSE(k.readDword("Plain", number));
  EXPECT_TRUE(k.writeDword("DulmoTest", 1));
  EXPECT_TRUE(k.deleteValue("DulmoTest"));
  EXPECT_FALSE(k.deleteValue("DulmoTest"));
  // `k` still holds the key opened above. A failed open must not leave that earlier key in place,
  // which is why isOpen() is checked next.
  EXPECT_FALSE(k.open(HKEY_CURRENT_USER, "Software\\Nowhere"));
  EXPECT_FALSE(k.isOpen());
  EXPECT_TRUE(k.close());   // closing a closed key succeeds
}

TEST_F(BlocksTest, RegistryKeyEnumeratesSubkeysAndValues) {
  win::registryHive(HKEY_LOCAL_MACHINE)->createKey("Software\\Dulmo\\A");
  win::registryHive(HKEY_LOCAL_MACHINE)->createKey("Software\\Dulmo\\B");
  win::regSetString(HKEY_LOCAL_MACHINE, "Software\\Dulmo", "Language", "EN");
  RegistryKey k;
  ASSERT_TRUE(k.open(HKEY_LOCAL_MACHINE, "Software\\Dulmo"));
  CString name;
  EXPECT_TRUE(k.subkeyName(0, name));
  EXPECT_STREQ(name, "A");
  // Two subkeys give the valid indexes 0 and 1; index 2 fails, and that failure is how a caller's
  // loop knows where to stop.
  EXPECT_TRUE(k.subkeyName(1, name));
  EXPECT_FALSE(k.subkeyName(2, name));
  BYTE data[RegistryKey::kBufferSize];
  DWORD size = sizeof data, type = 0;
  ASSERT_TRUE(k.valueAt(0, name, type, data, size));
  EXPECT_STREQ(name, "Language");
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  // The size goes in as the buffer's capacity and may come back as the value's length, so it is
  // set again before the next call.
  size = sizeof data;
  EXPECT_FALSE(k.valueAt(1, name, type, data, size));
}

TEST_F(BlocksTest, TranslationChoiceFollowsTheUserLanguageThenFallbacks) {
  using Table = std::vector<std::pair<WORD, WORD>>;
  struct Row {
    const char* what;
    Table table;
    WORD user;
    int expected;
  };
  // A language id keeps its primary language in the low 10 bits: 0x0809 & 0x3FF and 0x0409 & 0x3FF
  // are both 9, so row 2 matches although the ids differ. In rows 1 to 6 the wanted entry stands
  // at index 1 behind 0x0407, so simply taking the first entry would fail them. An empty table
  // gives -1, which a caller must test before using the result as an index.
  const Row rows[] = {
      /* 1 */ {"exact", {{0x0407, 1252}, {0x0409, 1200}}, 0x0409, 1},
      /* 2 */ {"same primary language", {{0x0407, 1252}, {0x0809, 1200}}, 0x0409, 1},
      /* 3 */ {"neutral", {{0x0407, 1252}, {0x0000, 1200}}, 0x040C, 1},
      /* 4 */ {"low byte 0", {{0x0407, 1252}, {0x0400, 1200}}, 0x040C, 1},
      /* 5 */ {"English", {{0x0407, 1252}, {0x0009, 1200}}, 0x040C, 1},
      /* 6 */ {"English variant", {{0x0407, 1252}, {0x0C09, 1200}}, 0x040C, 1},
      /* 7 */ {"first", {{0x0407, 1252}, {0x0410, 1200}}, 0x040C, 0},
      /* 8 */ {"empty", {}, 0x0409, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(FileVersionInfo::chooseTranslation(r.table, r.user), r.expected);
  }
}

TEST_F(BlocksTest, FileVersionsListEveryEntryWithSizeAndVersion) {
  root.write("drive_c/App/readme.txt", "12345");
  root.write("drive_c/App/sub/inner.dll", "x");
  std::filesystem::copy_file(win::programPath(), root.native("drive_c/App/tool.exe"));
  auto exeSize = std::filesystem::file_size(root.native("drive_c/App/tool.exe"));
  // Texts made at run time, so that the test program's own file does not hold them (the shift
  // is read from a volatile: an optimising compiler would otherwise fold the texts into the file).
  static volatile int shift = 1;
  // Lowers every character by one: 'N' becomes 'M', '.' becomes '-' and '8' becomes '7'. The
  // parameter is taken by value, so the literal itself is not changed.
  auto shifted = [](std::string s) {
    for (char& c : s) c = static_cast<char>(c - shift);
    return s;
  };
  const std::string mark = shifted("NBSL.8R");   // "MARK-7Q"
  // The mark is written in lower case while the search text is in upper case, so the note appears
  // only if case is ignored. The size is 10 + 7 + 10 = 27 bytes, as the listing expects.
  root.write("drive_c/App/marked.msi", std::string(10, '-') + shifted("nbsl.8r") + std::string(10, '-'));
  CString version;
  ASSERT_TRUE(getFileVersionString("C:\\App\\tool.exe", version));
  EXPECT_FALSE(getFileVersionString("C:\\App\\readme.txt", version));
  listFileVersions(tree, top, "C:\\App\\*.*", mark.c_str(), "(Torqvane Installation)");
  // Entries are expected in name order. The folder `sub` appears with size 0 and its inner.dll not
  // at all, so the listing stays on one level. The space after the size remains even when neither
  // a version nor a note follows.
  EXPECT_EQ(listed(), "      marked.msi 27 (Torqvane Installation)\n"
                      "      readme.txt 5 \n"
                      "      sub 0 \n"
                      "      tool.exe " + std::to_string(exeSize) + " " + version.str() + "\n");
  win::recorder().clear();
}

TEST_F(BlocksTest, ContentSearchFindsTheTextInAnyCaseAcrossTheChunkBoundary) {
  // The text starts 3 bytes before the 1 MiB boundary.
  std::string big(kContentChunkSize - 3, 'a');
  // "tOr" ends the first chunk and "QvAnE" begins the second, so neither chunk holds the whole
  // text. The search has to carry the end of one chunk over to the next.
  big += "tOrQvAnE";
  big += std::string(100, 'b');
  root.write("drive_c/big.bin", big);
  root.write("drive_c/small.bin", "xxtorqvanexx");
  root.write("drive_c/none.bin", "torqvan");
  struct Row {
    const char* path;
    const char* text;
    bool found;
  };
  // A file that is missing and a search text that is empty both give false, so a caller cannot
  // tell them from a plain miss.
  const Row rows[] = {
      /* 1 */ {"C:\\big.bin", "Torqvane", true},     // across the boundary, any case
      /* 2 */ {"C:\\small.bin", "TORQVANE", true},   // the first byte in another case too
      /* 3 */ {"C:\\none.bin", "torqvane", false},   // the file ends inside the text
      /* 4 */ {"C:\\missing.bin", "x", false},
      /* 5 */ {"C:\\small.bin", "", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.path);
    EXPECT_EQ(fileContainsText(r.path, r.text), r.found);
  }
}

TEST_F(BlocksTest, TextFileListingTrimsSkipsCommentsAndKeepsEmptyLines) {
  // Blanks are trimmed before the comment test, which is why the indented "# comment" line
  // disappears. A '#' further along a line is ordinary text and stays.
  root.write("drive_c/ug/ugii_env.dat", "  # comment\r\nUGII_BASE=C:\\UG  \r\n\r\n\tvalue # not a comment\r\n");
  EXPECT_TRUE(listTextFile(tree, top, "C:\\ug\\ugii_env.dat", "ugii_env.dat", true, "#"));
  EXPECT_FALSE(listTextFile(tree, top, "C:\\ug\\missing.txt", "SELicense.dat", true, nullptr));
  // The flag before the last argument decides whether a missing file gets a NOT FOUND line. Here
  // it is false, so FolderMap.txt leaves no trace in the tree, though the call returns false in
  // both cases.
  EXPECT_FALSE(listTextFile(tree, top, "C:\\ug\\missing.txt", "FolderMap.txt", false, nullptr));
  EXPECT_EQ(listed(), "    + ugii_env.dat\n"
                      "        UGII_BASE=C:\\UG\n"
                      "        \n"
                      "        value # not a comment\n"
                      "      SELicense.dat NOT FOUND\n");
}

TEST_F(BlocksTest, IniListingsPutEarlyLinesUnderTheFileAndEntriesUnderSections) {
  // Unlike the plain text listing, empty lines are dropped here. Trimming affects only the ends of
  // a line: "  Data = D:\x  " keeps the blanks around its equals sign.
  root.write("windows/rundholm.ini", "Early=1\n; comment\n\n[General]\nUTType=2\n[Paths]\n  Data = D:\\x  \n");
  // b.ini is written before a.ini but expected after it, so the listing has to follow the names
  // and not the order of creation.
  root.write("drive_c/kb/b.ini", "[S]\nk=v\n");
  root.write("drive_c/kb/a.ini", "x=y\n");
  // A folder whose name fits the pattern is still matched. It cannot be read as an ini file, so it
  // ends up as a NOT FOUND line.
  std::filesystem::create_directories(root.native("drive_c/kb/folder.ini"));
  EXPECT_TRUE(listIniFile(tree, top, at("windows/rundholm.ini").c_str(), "System Rundholm.ini"));
  EXPECT_FALSE(listIniFile(tree, top, "C:\\kb\\missing.ini", "missing.ini"));
  listIniFiles(tree, top, "C:\\kb\\*.ini");
  EXPECT_EQ(listed(), "    + System Rundholm.ini\n"
                      "        Early=1\n"
                      "      + [General]\n"
                      "          UTType=2\n"
                      "      + [Paths]\n"
                      "          Data = D:\\x\n"
                      "      missing.ini NOT FOUND\n"
                      "    + a.ini\n"
                      "        x=y\n"
                      "    + b.ini\n"
                      "      + [S]\n"
                      "          k=v\n"
                      "      folder.ini NOT FOUND\n");
}

TEST_F(BlocksTest, ComClassInfoNeedsARegisteredServer) {
  const std::string id = "{11111111-2222-3333-4444-555555555555}";
  const std::string base = "CLSID\\" + id;
  win::RegistryStore* hkcr = win::registryHive(HKEY_CLASSES_ROOT);
  // The empty suffix creates the class key itself. No VERSION key is made, so the later check
  // shows that a class without one is still accepted, with an empty version.
  for (const char* sub : {"", "\\InprocServer32", "\\ProgID", "\\TypeLib"}) hkcr->createKey(base + sub);
  win::regSetString(HKEY_CLASSES_ROOT, base, "", "Torqvane Grid Control");
  win::regSetString(HKEY_CLASSES_ROOT, base + "\\ProgID", "", "TQGrid.Grid.1");
  win::regSetString(HKEY_CLASSES_ROOT, base + "\\TypeLib", "", "{AAAA}");
  ComClassInfo info;
  win::regSetString(HKEY_CLASSES_ROOT, base + "\\InprocServer32", "", "   ");
  EXPECT_FALSE(getComClassInfo(id.c_str(), info));   // a blank server is no registration
  win::regSetString(HKEY_CLASSES_ROOT, base + "\\InprocServer32", "", "  C:\\Windows\\System32\\tqgrid.ocx ");
  ASSERT_TRUE(getComClassInfo(id.c_str(), info));
  EXPECT_STREQ(info.server, "C:\\Windows\\System32\\tqgrid.ocx");
  EXPECT_STREQ(info.progId, "TQGrid.Grid.1");
  EXPECT_STREQ(info.version, "");   // no VERSION key
  EXPECT_STREQ(info.typeLib, "{AAAA}");
  EXPECT_STREQ(info.className, "Torqvane Grid Control");
  // The same `info` is passed again while it holds the previous class. The empty className
  // afterwards shows that a failed lookup leaves no old data behind.
  EXPECT_FALSE(getComClassInfo("{00000000-0000-0000-0000-000000000000}", info));
  EXPECT_STREQ(info.className, "");
}

TEST_F(BlocksTest, ProcessNamesCompareWithoutFolderLastExtensionAndCase) {
  EXPECT_TRUE(processNameMatches("C:\\Program Files\\Solid Edge\\Part.EXE", "part"));
  EXPECT_TRUE(processNameMatches("/usr/bin/edge", "Edge"));
  // Only the last extension is cut, and only from the first argument. If the second were cut as
  // well, it would become "weldment" and no longer match "weldment.tar".
  EXPECT_TRUE(processNameMatches("weldment.tar.exe", "weldment.tar"));
  // The whole name has to be equal; a common beginning such as "part" in "parts" is not enough.
  EXPECT_FALSE(processNameMatches("parts.exe", "part"));
  EXPECT_EQ(findSolidEdgeProcess(), 0u);   // no Solid Edge here
}

TEST_F(BlocksTest, RunningProcessesAreFoundByProgramName) {
  // A program of a name nothing else runs under.
  auto sleeper = win::readFile("/bin/sleep");
  ASSERT_TRUE(sleeper && root.write("tools/tqprobesleeper", *sleeper));
  // The copy is written as plain data, so it needs the execute permission before it can be
  // started.
  ASSERT_EQ(std::system(("chmod +x " + root.native("tools/tqprobesleeper")).c_str()), 0);
  EXPECT_EQ(findProcessId("TQProbeSleeper"), 0u);
  // The argument makes the program end by itself after 5 seconds, which limits how long it runs if
  // an assertion leaves the test before TerminateProcess.
  win::ProcessResult started = win::startProcess({root.native("tools/tqprobesleeper"), "5"});
  ASSERT_TRUE(started.started);
  // The file name is all lower case and the searched name is mixed, so this also checks that
  // running processes are compared without case.
  EXPECT_EQ(findProcessId("TQProbeSleeper"), static_cast<DWORD>(started.pid));
  HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(started.pid));
  ASSERT_NE(process, nullptr);
  TerminateProcess(process, 1);
  CloseHandle(process);
  win::waitProcess(started.pid);
}

TEST_F(BlocksTest, FolderSearchesForCommonFilesAndTheKnowledgeBase) {
  win::registryHive(HKEY_LOCAL_MACHINE)->createKey("SOFTWARE\\Microsoft\\Windows\\CurrentVersion");
  win::regSetString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "CommonFilesDir",
                    "C:\\Program Files\\Common Files\\");
  // The stored folder ends in a backslash, and the result must still have just one before "Dulmo".
  EXPECT_STREQ(commonFilesFolder(), "C:\\Program Files\\Common Files\\Dulmo");
  // The steps below add one source at a time, each stronger than the last. The registered server
  // gives D:\KB, a folder next to Torqvane overrides it, and a folder next to Bin overrides both.
  // Adding them in another order would hide the weaker ones.
  const char* program = "C:\\Vendor\\Torqvane\\Bin\\sysprobe.exe";
  EXPECT_STREQ(knowledgeBaseFolder(program), "");   // nothing found anywhere
  const std::string server = std::string("SOFTWARE\\Classes\\CLSID\\") + kRundholmClassId + "\\LocalServer32";
  win::registryHive(HKEY_LOCAL_MACHINE)->createKey(server);
  win::regSetString(HKEY_LOCAL_MACHINE, server, "", "D:\\KB\\Rundholm.exe");
  EXPECT_STREQ(knowledgeBaseFolder(program), "D:\\KB");
  // The file is empty, so its presence is enough; nothing has to be readable in it.
  root.write("drive_c/Vendor/Oxtrelle/Rundholm.exe", "");
  EXPECT_STREQ(knowledgeBaseFolder(program), "C:\\Vendor\\Oxtrelle");   // two levels higher
  root.write("drive_c/Vendor/Torqvane/Oxtrelle/rundholm.exe", "");
  EXPECT_STREQ(knowledgeBaseFolder(program), "C:\\Vendor\\Torqvane\\Oxtrelle");   // beside the program folder
}

}  // namespace
