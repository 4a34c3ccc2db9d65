// The ZIP archive against independent tools: archives written here pass unzip -t and zipinfo and
// read back with Python's zipfile; archives written by Info-ZIP zip and by Python's zipfile
// (with a long comment, with data descriptors) read back here; damaged and hostile archives
// raise CZipException; a full disk raises the file exception; a created archive replaces its file
// whole or not at all.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <utime.h>

#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <string>

#include "zip/zip_archive.h"
#include "win/files.h"
#include "testsupport/faultydisk.h"
#include "tools.h"
#include "win/testing.h"

namespace {

// A report-sized text that does not compress to nothing: several buffers long.
std::string reportText(size_t lines) {
  std::string text;
  for (size_t i = 0; i < lines; ++i)
    text += std::string(i % 7 * 2, ' ') + "Line " + std::to_string(i * 7919 % 100003) + " of the report\r\n";
  return text;
}

// Local time 2024-03-05 10:20:31 as seconds since 1970.
time_t fixedTime() {
  std::tm tm{};
  tm.tm_year = 124;
  tm.tm_mon = 2;
  tm.tm_mday = 5;
  tm.tm_hour = 10;
  tm.tm_min = 20;
  tm.tm_sec = 31;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

class ZipTest : public ::testing::Test {
protected:
  win::test::TempRoot root;
  std::string native(const std::string& relative) { return root.native(relative); }
};

TEST_F(ZipTest, ArchivesWrittenHerePassUnzipAndZipinfoAndReadBackInPython) {
  struct Row {
    const char* name;
    int level;
    size_t lines;
    int method;       // expected compression method
    int levelBits;    // expected flag bits 1 and 2
  };
  const Row rows[] = {
      // 0: the program's entry at the default level, several read buffers long
      {"Sysprobe.txt", -1, 20000, 8, 0},
      // 1-4: levels and their flag bits
      {"fastest.txt", 1, 300, 8, 6},
      {"fast.txt", 2, 300, 8, 4},
      {"best.txt", 9, 300, 8, 2},
      {"stored.txt", 0, 300, 0, 0},
      // 5: an empty file
      {"empty.txt", -1, 0, 8, 0},
  };
  {
    ZipArchive zip;
    ASSERT_TRUE(win::makeDirectories(native("out")));
    zip.open(native("out/report.zip").c_str(), ZipArchive::create);
    for (const Row& row : rows) {
      std::string path = native(std::string("src/") + row.name);
      ASSERT_TRUE(root.write(std::string("src/") + row.name, reportText(row.lines)));
      utimbuf times{fixedTime(), fixedTime()};
      ASSERT_EQ(utime(path.c_str(), &times), 0);
      EXPECT_TRUE(zip.addNewFile(path.c_str(), row.level, false)) << row.name;
    }
    zip.close();
  }
  const std::string archive = native("out/report.zip");

  ToolRun test = runTool("unzip -t " + archive);
  EXPECT_EQ(test.status, 0) << test.output;
  EXPECT_NE(test.output.find("No errors detected"), std::string::npos) << test.output;

  ToolRun info = runTool("zipinfo -v " + archive);
  ASSERT_EQ(info.status, 0) << info.output;
  EXPECT_NE(info.output.find("minimum software version required to extract:   2.0"), std::string::npos);
  EXPECT_EQ(info.output.find("extended local header:                          yes"), std::string::npos);
  EXPECT_NE(info.output.find("compression sub-type (deflation):               superfast"), std::string::npos);
  EXPECT_NE(info.output.find("compression method:                             none (stored)"), std::string::npos);

  std::string program =
      "import zipfile, hashlib\n"
      "z = zipfile.ZipFile('" + archive + "')\n"
      "assert z.testzip() is None\n"
      "for i in z.infolist():\n"
      "    print(i.filename, i.compress_type, i.flag_bits & 6, i.flag_bits & 8, '%d-%02d-%02d %02d:%02d:%02d' % i.date_time,\n"
      "          i.create_version, i.extract_version, hashlib.md5(z.read(i)).hexdigest())\n";
  ToolRun py = runPython(root, program);
  ASSERT_EQ(py.status, 0) << py.output;
  std::string expected;
  for (const Row& row : rows) {
    ToolRun md5 = runTool("md5sum " + native(std::string("src/") + row.name));
    expected += std::string(row.name) + " " + std::to_string(row.method) + " " + std::to_string(row.levelBits) +
                " 0 2024-03-05 10:20:30 20 20 " + md5.output.substr(0, 32) + "\n";
  }
  EXPECT_EQ(py.output, expected);
}

TEST_F(ZipTest, ArchivesOfZipAndPythonReadBackWithTheirStoredPaths) {
  const std::string text = reportText(5000);
  ASSERT_TRUE(root.write("in/sub/Sysprobe.txt", text));
  ASSERT_TRUE(root.write("in/other.txt", "other\n"));
  struct Row {
    const char* archive;
    std::string make;     // shell command or Python program
    bool isPython;
    const char* stored;   // the entry's path below the target folder
  };
  const std::string in = native("in");
  const Row rows[] = {
      // 0: Info-ZIP, with a folder entry and extra fields in the headers
      {"infozip.zip", "cd " + in + " && zip -q -r " + native("infozip.zip") + " other.txt sub", false, "sub\\Sysprobe.txt"},
      // 1: Python, deflated, with an archive comment of 65,535 bytes
      {"comment.zip",
       "import zipfile\n"
       "with zipfile.ZipFile('" + native("comment.zip") + "', 'w', zipfile.ZIP_DEFLATED) as z:\n"
       "    z.write('" + in + "/sub/Sysprobe.txt', 'Sysprobe.txt')\n"
       "    z.comment = b'PK\\x05\\x06' + b'c' * 65531\n",
       true, "Sysprobe.txt"},
      // 2: Python streaming to a file it cannot seek: data descriptors (flag bit 3)
      {"stream.zip",
       "import zipfile, io\n"
       "class Stream(io.RawIOBase):\n"
       "    def __init__(self, f): self.f = f\n"
       "    def writable(self): return True\n"
       "    def write(self, b): return self.f.write(b)\n"
       "with open('" + native("stream.zip") + "', 'wb') as f:\n"
       "    with zipfile.ZipFile(Stream(f), 'w', zipfile.ZIP_DEFLATED) as z:\n"
       "        with open('" + in + "/sub/Sysprobe.txt', 'rb') as s, z.open('report/Sysprobe.txt', 'w') as e:\n"
       "            e.write(s.read())\n",
       true, "report\\Sysprobe.txt"},
      // 3: Python, stored
      {"stored.zip",
       "import zipfile\n"
       "with zipfile.ZipFile('" + native("stored.zip") + "', 'w', zipfile.ZIP_STORED) as z:\n"
       "    z.write('" + in + "/sub/Sysprobe.txt', 'Sysprobe.txt')\n",
       true, "Sysprobe.txt"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.archive);
    ToolRun made = row.isPython ? runPython(root, row.make) : runTool(row.make);
    ASSERT_EQ(made.status, 0) << made.output;
    ZipArchive zip;
    zip.open(native(row.archive).c_str(), ZipArchive::openReadOnly);
    EXPECT_EQ(zip.findFile("SYSPROBE.TXT", true), -1);
    int index = zip.findFile(CString(row.stored).MakeLower(), false);
    ASSERT_GE(index, 0);
    std::string target = native(std::string("x/") + row.archive);
    EXPECT_TRUE(zip.extractFile(index, target.c_str()));
    zip.close();
    std::string stored = row.stored;
    for (char& c : stored)
      if (c == '\\') c = '/';
    EXPECT_EQ(root.read(std::string("x/") + row.archive + "/" + stored), text);
  }
  // The folder entry of Info-ZIP's archive makes a folder.
  ZipArchive zip;
  zip.open(native("infozip.zip").c_str(), ZipArchive::openReadOnly);
  int folder = zip.findFile("sub\\", false);
  ASSERT_GE(folder, 0);
  EXPECT_TRUE(zip.extractFile(folder, native("folders").c_str()));
  EXPECT_TRUE(win::isDirectory(native("folders/sub")));
}

TEST_F(ZipTest, DamagedForeignAndHostileArchivesRaiseZipExceptionAndLeaveNothing) {
  ASSERT_TRUE(root.write("Sysprobe.txt", reportText(200)));
  {
    ZipArchive zip;
    zip.open(native("stored.zip").c_str(), ZipArchive::create);
    ASSERT_TRUE(zip.addNewFile(native("Sysprobe.txt").c_str(), 0, false));
    zip.close();
  }
  // A stored archive with one byte of its data changed: its CRC-32 no longer matches.
  std::string bytes = root.read("stored.zip");
  bytes[30 + 12 + 100] ^= 0x20;
  ASSERT_TRUE(root.write("badcrc.zip", bytes));
  ASSERT_TRUE(root.write("text.zip", "This is not an archive.\n"));
  // The central directory cut away.
  ASSERT_TRUE(root.write("cut.zip", bytes.substr(0, bytes.size() - 40)));
  ToolRun hostile = runPython(root,
                       "import zipfile\n"
                       "with zipfile.ZipFile('" + native("hostile.zip") + "', 'w') as z:\n"
                       "    z.writestr('../escaped.txt', 'outside')\n");
  ASSERT_EQ(hostile.status, 0) << hostile.output;

  struct Row {
    const char* archive;
    bool failsOnOpen;
    CZipException::Cause cause;
  };
  const Row rows[] = {
      {"text.zip", true, CZipException::cdirNotFound},     // 0: not an archive
      {"cut.zip", true, CZipException::cdirNotFound},      // 1: no end record
      {"badcrc.zip", false, CZipException::badCrc},        // 2: data changed
      {"hostile.zip", false, CZipException::unsafePath},   // 3: a path that leaves the folder
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.archive);
    ZipArchive zip;
    try {
      zip.open(native(row.archive).c_str(), ZipArchive::openReadOnly);
      EXPECT_FALSE(row.failsOnOpen);
      ASSERT_EQ(zip.entryCount(), 1);
      zip.extractFile(0, native("x/y").c_str());
      ADD_FAILURE() << "no exception";
    } catch (const CZipException& e) {
      EXPECT_EQ(e.m_iCause, row.cause);
      EXPECT_EQ(e.message(), "");
      zip.close(true);
    }
  }
  EXPECT_FALSE(win::fileExists(native("x/y/Sysprobe.txt")));
  EXPECT_FALSE(win::fileExists(native("x/escaped.txt")));
  EXPECT_FALSE(win::fileExists(native("escaped.txt")));

  // A file that does not exist raises the platform's file exception with its text.
  ZipArchive zip;
  try {
    zip.open(native("missing.zip").c_str(), ZipArchive::openReadOnly);
    ADD_FAILURE() << "no exception";
  } catch (const ZipFileException& e) {
    EXPECT_EQ(e.m_lOsError, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(e.message(), CString(native("missing.zip")) + " was not found.");
  }
}

TEST_F(ZipTest, AnEntryThatInflatesPastItsDeclaredSizeIsRefusedBeforeTheSurplusIsWritten) {
  // 200 MiB of zeros whose headers declare 1,000 bytes.
  ToolRun made = runPython(root,
                           "import struct, zipfile\n"
                           "path = '" + native("bomb.zip") + "'\n"
                           "with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:\n"
                           "    with z.open('Sysprobe.txt', 'w', force_zip64=False) as f:\n"
                           "        block = bytes(1 << 20)\n"
                           "        for i in range(200): f.write(block)\n"
                           "data = bytearray(open(path, 'rb').read())\n"
                           "data[22:26] = struct.pack('<I', 1000)\n"
                           "central = data.find(b'PK\\x01\\x02')\n"
                           "data[central + 24:central + 28] = struct.pack('<I', 1000)\n"
                           "data[6:8] = struct.pack('<H', 0)\n"
                           "data[central + 8:central + 10] = struct.pack('<H', 0)\n"
                           "open(path, 'wb').write(data)\n");
  ASSERT_EQ(made.status, 0) << made.output;
  // Writing more than 1 MiB would fail with a file error, not the archive's refusal.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit limited = saved;
  limited.rlim_cur = 1 << 20;
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &limited);
  ZipArchive zip;
  try {
    zip.open(native("bomb.zip").c_str(), ZipArchive::openReadOnly);
    ASSERT_EQ(zip.entry(0).uncompressedSize, 1000u);
    zip.extractFile(0, native("out").c_str());
    ADD_FAILURE() << "no exception";
  } catch (const CZipException& e) {
    EXPECT_EQ(e.m_iCause, CZipException::badZipFile);
  } catch (const ZipFileException& e) {
    ADD_FAILURE() << "wrote past the declared size: " << e.what();
  }
  zip.close(true);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(win::fileExists(native("out/Sysprobe.txt")));
}

TEST_F(ZipTest, AFullDiskRaisesTheFileException) {
  ASSERT_TRUE(root.write("Sysprobe.txt", reportText(20000)));
  ZipArchive zip;
  zip.open("/dev/full", ZipArchive::create);
  try {
    zip.addNewFile(native("Sysprobe.txt").c_str(), -1, false);
    zip.close();
    ADD_FAILURE() << "no exception";
  } catch (const ZipFileException& e) {
    EXPECT_EQ(e.m_lOsError, 112u);   // the disk is full
    EXPECT_EQ(e.message(), "The disk is full while accessing /dev/full.");
    zip.close(true);
  }
  EXPECT_FALSE(zip.isOpen());
}

// What an archive replaces is the file's writer's to say: a link stays and the file it names is
// replaced, a write-protected file is refused with the system's reason, and an archive that is not
// closed or that the disk cannot hold leaves the old file as it was, with no temporary beside it.
TEST_F(ZipTest, ACreatedArchiveReplacesItsFileWholeOrNotAtAll) {
  namespace fs = std::filesystem;
  const std::string text = reportText(3000);
  auto create = [&text](const std::string& path, bool finish) {
    ZipArchive zip;
    zip.open(path.c_str(), ZipArchive::create);
    zip.addNewBlock("Sysprobe.txt", text.data(), text.size());
    if (finish) zip.close();
    else zip.close(true);
  };
  auto holdsReport = [&text](const std::string& path) {
    ZipArchive zip;
    zip.open(path.c_str(), ZipArchive::openReadOnly);
    std::vector<char> bytes;
    return zip.extractToMemory(zip.findFile("Sysprobe.txt", true), bytes) && std::string(bytes.begin(), bytes.end()) == text;
  };
  ASSERT_TRUE(root.write("out/real.zip", "old"));
  fs::create_symlink("real.zip", native("out/link.zip"));
  create(native("out/link.zip"), false);   // never closed
  EXPECT_EQ(root.read("out/real.zip"), "old");
  create(native("out/link.zip"), true);
  EXPECT_TRUE(fs::is_symlink(native("out/link.zip")));
  EXPECT_TRUE(holdsReport(native("out/real.zip")));

  ASSERT_TRUE(root.write("out/keep.zip", "kept"));
  ASSERT_EQ(chmod(native("out/keep.zip").c_str(), 0444), 0);
  try {
    create(native("out/keep.zip"), true);
    ADD_FAILURE() << "a write-protected file was replaced";
  } catch (const ZipFileException& e) {
    EXPECT_EQ(e.m_errno, EACCES);
  }
  EXPECT_EQ(root.read("out/keep.zip"), "kept");
  EXPECT_EQ(win::listFiles(native("out") + "/*", true), (std::vector<std::string>{"keep.zip", "link.zip", "real.zip"}));

  const std::string full = native("full");
  ASSERT_TRUE(root.write("full/old.zip", "an older report"));
  const int result = testsupport::withFaultyFolder(full, testsupport::DiskFault::Full, [&] {
    try {
      create(full + "/old.zip", true);
    } catch (const ZipFileException& e) {
      return e.m_errno == ENOSPC ? 0 : 1;
    }
    return 2;
  }, native("after"));
  if (result < 0) GTEST_SKIP() << "no private mount for a full disk on this system";
  EXPECT_EQ(result, 0);
  EXPECT_EQ(root.read("after/old.zip"), "an older report");
  EXPECT_EQ(win::listFiles(native("after") + "/*", true), std::vector<std::string>{"old.zip"});
}

}  // namespace
