// The picture package library: whole files from plain files and packages, packages it writes
// read back by Python's zipfile, packages Python writes read here, and zlib's stream format.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "vuvev/vuvev.h"
#include "win/paths.h"
#include "win/testing.h"

namespace {

// Fixture for the tests below. Files are made and checked under the test root by native path,
// while the library is called with the Windows form of the same path, so the helpers keep the two
// spellings apart.
class PackageTest : public win::test::RootTest {
 protected:
  std::string path(const std::string& relative) const { return win::windowsPath(root.native(relative)); }
  // The whole file through the size query and the read, as the library's users call it; "(none)"
  // when either call fails.
  static std::string whole(const std::string& path) {
    // A null buffer asks only for the size. An empty file or entry still comes back as "" and not
    // "(none)": the size is 0, but the data() of an empty string is not null, so the second call
    // is a read and not another size query.
    unsigned long size = 0;
    if (!VFS_GetWholeFile(path.c_str(), nullptr, &size)) return "(none)";
    std::string bytes(size, '\0');
    // The second call takes the capacity in and puts the byte count out through the same variable,
    // so a copy is passed and size stays available for the comparison.
    unsigned long room = size;
    if (!VFS_GetWholeFile(path.c_str(), bytes.data(), &room) || room != size) return "(none)";
    return bytes;
  }
  // Answers the status of the shell command, 0 when the script ran to its end; a failed assert or
  // an uncaught exception gives another value. The program stands between single quotes for the
  // shell, so its text and the paths put into it must hold no single quote; Python strings are
  // written with double quotes.
  static int python(const std::string& program) {
    return std::system(("/usr/bin/python3 -c '" + program + "'").c_str());
  }
};

}  // namespace

TEST_F(PackageTest, PathsReadPlainFilesAndPackageEntries) {
  ASSERT_TRUE(root.write("pics/plain.wmf", "plain file"));
  // The two packages cover both storage methods: tools.pkg is deflated, later.pkg takes zipfile's
  // default, which stores the bytes as they are. Line.BMP and line.bmp differ only in case, so a
  // lookup that ignores case has a match in each package.
  ASSERT_EQ(python("import zipfile\n"
                   "with zipfile.ZipFile(\"" + root.native("pics/tools.pkg") + "\", \"w\", zipfile.ZIP_DEFLATED) as z:\n"
                   "  z.writestr(\"Line.BMP\", b\"line-in-package\" * 40)\n"
                   "  z.writestr(\"sub/arc.sld\", b\"arc\")\n"
                   "  z.writestr(\"plain.wmf\", b\"packaged copy\")\n"
                   "with zipfile.ZipFile(\"" + root.native("pics/later.pkg") + "\", \"w\") as z:\n"
                   "  z.writestr(\"line.bmp\", b\"second package\")\n"
                   "  z.writestr(\"only.emf\", b\"from the second\")\n"),
            0);
  // In a path with "|", the part before it names the package and the part after it the entry.
  // Without "|", the path is tried as a plain file and then as an entry of the packages in that
  // folder.
  struct Row {
    std::string path, expected;
  } rows[] = {
      /* 0 */ {path("pics/plain.wmf"), "plain file"},                   // a plain file wins
      /* 1 */ {path("pics/tools.pkg") + "|plain.wmf", "packaged copy"},  // a named package is read
      /* 2 */ {path("pics/tools.pkg") + "|SUB\\ARC.SLD", "arc"},          // without case, either slash
      /* 3 */ {path("pics/arc.sld"), "(none)"},                           // folders of entries stay
      /* 4 */ {path("pics/only.emf"), "from the second"},                 // any package of the folder
      /* 5 */ {path("pics/missing.bmp"), "(none)"},
      /* 6 */ {path("pics/tools.pkg") + "|missing.bmp", "(none)"},
      /* 7 */ {path("pics/none.pkg") + "|line.bmp", "(none)"},
      /* 8 */ {path("pics/plain.wmf") + "|plain.wmf", "(none)"},          // not a package
      /* 9 */ {path("pics"), "(none)"},                                   // a folder
  };
  for (size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(whole(rows[i].path), rows[i].expected) << "row " << i;
  // The first package in name order ("later" before "tools") holds line.bmp.
  EXPECT_EQ(whole(path("pics/line.bmp")), "second package");
  // Naming the package passes over later.pkg, which wins the folder lookup above. The expected
  // text is 40 times 15 characters, 600 bytes, and the entry stored as Line.BMP is asked for in
  // lower case.
  std::string first;
  for (int i = 0; i < 40; ++i) first += "line-in-package";
  EXPECT_EQ(whole(path("pics/tools.pkg") + "|line.bmp"), first);
}

TEST_F(PackageTest, ABufferTooSmallOrAMissingSizeReadsNothing) {
  ASSERT_TRUE(root.write("a.bin", "0123456789"));
  const std::string file = path("a.bin");
  unsigned long size = 0;
  ASSERT_EQ(VFS_GetWholeFile(file.c_str(), nullptr, &size), 1);
  EXPECT_EQ(size, 10u);
  // Two bytes longer than the file and filled with a marker, so that the checks see both a write
  // by a refused call and a write past the tenth byte.
  std::string buffer(12, '#');
  unsigned long room = 9;
  EXPECT_EQ(VFS_GetWholeFile(file.c_str(), buffer.data(), &room), 0);
  EXPECT_EQ(buffer, std::string(12, '#'));
  // The capacity is set again before the call because the argument is also the output: 12 goes in,
  // 10 comes out, and the last two markers stay.
  room = 12;
  EXPECT_EQ(VFS_GetWholeFile(file.c_str(), buffer.data(), &room), 1);
  EXPECT_EQ(room, 10u);
  EXPECT_EQ(buffer, "0123456789##");
  EXPECT_EQ(VFS_GetWholeFile(file.c_str(), nullptr, nullptr), 0);
  EXPECT_EQ(VFS_GetWholeFile(nullptr, nullptr, &size), 0);
}

TEST_F(PackageTest, PackagesOfTheMakerReadBackInPythonAndHere) {
  // 2 + 300 bytes, the 302 expected from Python and from the library further down.
  ASSERT_TRUE(root.write("src/face.bmp", std::string("BM") + std::string(300, 'x')));
  void* maker = Maker_Create(path("out/set.pkg").c_str());
  ASSERT_EQ(maker, nullptr) << "the folder does not exist yet";
  // Writing a placeholder file brings the folder into being, so the same Maker_Create call now
  // succeeds.
  ASSERT_TRUE(root.write("out/.keep", ""));
  maker = Maker_Create(path("out/set.pkg").c_str());
  ASSERT_NE(maker, nullptr);
  const std::string slide = "slide bytes";
  // The name goes in with a backslash and must be stored with "/", as the Python listing shows.
  EXPECT_EQ(Maker_AddMemBlock(maker, "icons\\slide.sld", slide.data(), static_cast<unsigned long>(slide.size())), 1);
  EXPECT_EQ(Maker_AddFile(maker, path("src/face.bmp").c_str(), nullptr), 1);
  EXPECT_EQ(Maker_AddFile(maker, path("src/face.bmp").c_str(), "renamed.bmp"), 1);
  // The missing file and the empty name are refused one by one: the maker stays usable,
  // Maker_Finish still succeeds, and neither leaves an entry in the listing.
  EXPECT_EQ(Maker_AddFile(maker, path("src/missing.bmp").c_str(), nullptr), 0);
  EXPECT_EQ(Maker_AddMemBlock(maker, "", slide.data(), 1), 0);
  EXPECT_EQ(Maker_AddMemBlock(maker, "empty.txt", nullptr, 0), 1);
  ASSERT_EQ(Maker_Finish(maker), 1);

  const std::string out = root.native("python.txt");
  // testzip reads each entry and checks its CRC-32, answering None when all agree. The listing
  // then gives name, size and first four bytes in archive order, which is the order of the
  // successful adds.
  ASSERT_EQ(python("import zipfile\n"
                   "z = zipfile.ZipFile(\"" + root.native("out/set.pkg") + "\")\n"
                   "assert z.testzip() is None\n"
                   "with open(\"" + out + "\", \"w\") as f:\n"
                   "  for i in z.infolist(): f.write(\"%s %d %s\\n\" % (i.filename, i.file_size, z.read(i)[:4]))\n"),
            0);
  EXPECT_EQ(root.read("python.txt"),
            "icons/slide.sld 11 b'slid'\n"
            "face.bmp 302 b'BMxx'\n"
            "renamed.bmp 302 b'BMxx'\n"
            "empty.txt 0 b''\n");
  // The entry is stored below icons/, so its bare name in the package's folder does not reach it;
  // the full stored name after "|" does.
  EXPECT_EQ(whole(path("out/slide.sld")), "(none)");
  EXPECT_EQ(whole(path("out/set.pkg") + "|icons/slide.sld"), slide);
  EXPECT_EQ(whole(path("out/renamed.bmp")).size(), 302u);
  EXPECT_EQ(whole(path("out/empty.txt")), "");
}

TEST_F(PackageTest, MemoryCompressionIsZlibsStreamFormat) {
  std::string text;
  // 200 pieces of 10 characters, 2,000 bytes that repeat every 70, so the packed size must stay
  // below 500.
  for (int i = 0; i < 200; ++i) text += "picture " + std::to_string(i % 7) + ";";
  // With no output buffer, the call answers a size large enough for the packed data; the second
  // call replaces it with the size really used.
  unsigned long bound = 0;
  ASSERT_EQ(MemCompress(text.data(), static_cast<unsigned long>(text.size()), nullptr, &bound), 1);
  std::string packed(bound, '\0');
  unsigned long size = bound;
  ASSERT_EQ(MemCompress(text.data(), static_cast<unsigned long>(text.size()), packed.data(), &size), 1);
  // Cuts off the unused rest of the buffer, which would otherwise follow the stream into the file
  // and into MemUncompress.
  packed.resize(size);
  EXPECT_LT(packed.size(), text.size() / 4);
  ASSERT_TRUE(root.write("packed.z", packed));
  ASSERT_EQ(python("import zlib\n"
                   "data = zlib.decompress(open(\"" + root.native("packed.z") + "\", \"rb\").read())\n"
                   "open(\"" + root.native("plain.txt") + "\", \"wb\").write(data)\n"),
            0);
  EXPECT_EQ(root.read("plain.txt"), text);

  std::string back(text.size(), '\0');
  unsigned long room = static_cast<unsigned long>(back.size());
  ASSERT_EQ(MemUncompress(packed.data(), static_cast<unsigned long>(packed.size()), back.data(), &room), 1);
  EXPECT_EQ(room, text.size());
  EXPECT_EQ(back, text);
  room = 10;   // too small
  EXPECT_EQ(MemUncompress(packed.data(), static_cast<unsigned long>(packed.size()), back.data(), &room), 0);
  // The full capacity is restored so that the refusal comes from the data and not from a buffer
  // that is too small.
  room = static_cast<unsigned long>(back.size());
  EXPECT_EQ(MemUncompress("not zlib", 8, back.data(), &room), 0);
}
