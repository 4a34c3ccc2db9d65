// BMP files through CDIB: files of 1, 4, 8 and 24 bits per pixel (and the OS/2 header) written
// byte by byte here load with their sizes, colours and pixels; a table of broken headers is
// refused with the object unchanged; saved files have the documented layout, and other programs
// open them (Python's imaging library, where it is installed); pixel access stays inside the
// image.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/dib.h"
#include "core/kernel.h"
#include "core/splash.h"
#include "mfc/resources.h"
#include "testsupport/probe.h"
#include "win/testing.h"

namespace {

// Low byte first, whatever the byte order of the machine running the test: 1078 (0x0436) is stored
// as 36 04. Anything above 16 bits is dropped.
void put16(std::string& s, unsigned v) {
  s += char(v & 0xFF);
  s += char((v >> 8) & 0xFF);
}
// Low word first, so the four bytes come out little-endian. Bits above 32 are masked off, which
// matters where unsigned long has 64 bits.
void put32(std::string& s, unsigned long v) {
  put16(s, unsigned(v & 0xFFFF));
  put16(s, unsigned((v >> 16) & 0xFFFF));
}

// A BMP file as a writer outside this program lays it out: rows bottom-up, padded to 4 bytes.
struct Bmp {
  // With these defaults a row is 3 pixel bytes and 1 padding byte, so the pixels take 8 bytes and
  // the file 1086.
  int width = 3, height = 2, bits = 8;
  int colors = -1;             // entries written (-1: all of the bit count)
  unsigned long clrUsed = 0;
  bool core = false;           // OS/2 12-byte header with 3-byte colours
  std::vector<unsigned char> pixels;   // the padded rows as stored; empty: a pattern

  // Rounds the bits of a row up to whole 32-bit words: 9 pixels of 1 bit give (9 + 31) / 32 = 1
  // word, 4 bytes; 2 pixels of 24 bits give (48 + 31) / 32 = 2 words, 8 bytes.
  int stride() const { return ((width * bits + 31) / 32) * 4; }
  // Joins the 14-byte file header, the info header, the colour table and the pixels without gaps.
  // The tests rely on this: the pixels are the last bytes of the result, and header fields can be
  // patched at fixed offsets.
  std::string bytes() const {
    const int entries = colors >= 0 ? colors : (bits <= 8 ? (1 << bits) : 0);
    const int headerSize = core ? 12 : 40;
    // For 8 bits this is 14 + 40 + 256 * 4 = 1078; for an OS/2 file of 4 bits it is 14 + 12 + 16 *
    // 3 = 74.
    const unsigned long offset = 14 + headerSize + entries * (core ? 3 : 4);
    std::vector<unsigned char> data = pixels;
    // The pattern runs 1, 8, 15, ... and fills the padding bytes too, so a comparison of whole
    // rows also notices shifted or rewritten padding.
    if (data.empty())
      for (int i = 0; i < stride() * height; ++i) data.push_back(static_cast<unsigned char>(i * 7 + 1));
    std::string s = "BM";
    put32(s, offset + data.size());
    put32(s, 0);
    put32(s, offset);
    if (core) {
      put32(s, 12);
      put16(s, unsigned(width));
      put16(s, unsigned(height));
      put16(s, 1);
      put16(s, unsigned(bits));
    } else {
      put32(s, 40);
      put32(s, static_cast<unsigned long>(width));
      put32(s, static_cast<unsigned long>(height));
      put16(s, 1);
      put16(s, unsigned(bits));
      // In order: compression (none), image size (0 is allowed for uncompressed data), horizontal
      // and vertical pixels per metre, colours used and important colours. A zero in colours used
      // means the full table of the bit count.
      for (unsigned long v : {0ul, 0ul, 2835ul, 2835ul, clrUsed, 0ul}) put32(s, v);
    }
    // The channels of an entry differ, so a reader that swaps them is caught: entry 3 is blue 3,
    // green 252, red 1.
    for (int i = 0; i < entries; ++i) {
      s += char(i);        // blue
      s += char(255 - i);  // green
      s += char(i / 2);    // red
      if (!core) s += char(0);
    }
    s.append(reinterpret_cast<const char*>(data.data()), data.size());
    return s;
  }
};

class DibTest : public ::testing::Test {
 protected:
  // Returns the native path, ready for loadFile(). A failed write is reported but does not end the
  // test, and a file of the same name is replaced by the next call.
  std::string write(const std::string& name, const std::string& bytes) {
    EXPECT_TRUE(root.write(name, bytes));
    return root.native(name);
  }
  // Binary mode keeps the bytes as they are on platforms that translate line ends. A file that
  // cannot be opened gives an empty string, so callers check the size or the content.
  std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The bytes go through unsigned char first: a plain char may be signed, and a byte such as 0xFF
  // would then spread its sign over the higher bits. The string must hold at least four bytes from
  // the given position.
  static unsigned long u32(const std::string& s, size_t at) {
    return static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8 |
           static_cast<unsigned long>(static_cast<unsigned char>(s[at + 2])) << 16 |
           static_cast<unsigned long>(static_cast<unsigned char>(s[at + 3])) << 24;
  }
  win::test::TempRoot root;
};

TEST_F(DibTest, FilesOfOneFourEightAndTwentyFourBitsLoad) {
  struct Row {
    int bits, width, height, colors;
  };
  // The widths are chosen so that each depth needs padding: the rows use 2, 3, 3 and 6 bytes and
  // are stored in 4, 4, 4 and 8.
  const Row rows[] = {{1, 9, 3, 2}, {4, 5, 2, 16}, {8, 3, 2, 256}, {24, 2, 3, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.bits) + " bits");
    Bmp bmp;
    bmp.bits = r.bits;
    bmp.width = r.width;
    bmp.height = r.height;
    const std::string bytes = bmp.bytes();
    CDIB dib;
    ASSERT_EQ(dib.loadFile(write("in.bmp", bytes).c_str()), 1);
    EXPECT_EQ(dib.getWidth(), r.width);
    EXPECT_EQ(dib.getHeight(), r.height);
    EXPECT_EQ(dib.getColorCount(), r.colors);
    EXPECT_EQ(dib.info->bmiHeader.biBitCount, r.bits);
    // A 24-bit file has no colour table, so there is no entry 1 to look at.
    if (r.colors) {
      EXPECT_EQ(dib.info->bmiColors[1].rgbBlue, 1);
      EXPECT_EQ(dib.info->bmiColors[1].rgbGreen, 254);
    }
    // Fatal on a mismatch because the next line uses bitsSize both to find the pixels in the file
    // and as the length to compare.
    ASSERT_EQ(dib.bitsSize, size_t(bmp.stride() * r.height));
    EXPECT_EQ(std::memcmp(dib.bits, bytes.data() + bytes.size() - dib.bitsSize, dib.bitsSize), 0);
  }
}

// A picture among the module's resources (type "DIB", a whole BMP file) is used where it lies;
// a missing one, or bytes that are no whole BMP file with a 40-byte header, leave the image.
TEST_F(DibTest, ResourcePicturesLoadInPlaceAndBrokenOnesAreRefused) {
  Bmp four;
  four.bits = 4;
  four.width = 5;
  const std::string good = Bmp().bytes();   // 3 x 2, 8 bits, 256 colours, pixels at 1078
  // Overwrites four bytes, low byte first, in a copy of the good file. The offsets used are 10
  // (start of the pixels), 22 (height) and 46 (colours used). Pixels at 1080 would end at 1088,
  // past the 1086 bytes there are, and 3 rows would need 12 bytes where 8 are stored.
  auto patched = [&](size_t at, unsigned long value) {
    std::string s = good;
    for (int i = 0; i < 4; ++i) s[at + i] = char((value >> (8 * i)) & 0xFF);
    return s;
  };
  Bmp os2;
  os2.core = true;
  struct Row {
    const char* what;
    std::string bytes;   // empty: no resource of that id
    int loaded;
  };
  const Row rows[] = {
      /* 0 */ {"8 bits", good, 1},
      /* 1 */ {"4 bits", four.bytes(), 1},
      /* 2 */ {"no such resource", "", 0},
      /* 3 */ {"not BM", "BX" + good.substr(2), 0},
      /* 4 */ {"an OS/2 header", os2.bytes(), 0},
      /* 5 */ {"257 colours", patched(46, 257), 0},
      /* 6 */ {"pixels beyond the end", patched(10, 1080), 0},
      /* 7 */ {"pixels inside the colour table", patched(10, 60), 0},
      /* 8 */ {"cut in the header", good.substr(0, 30), 0},
      /* 9 */ {"more rows than it holds", patched(22, 3), 0},
  };
  static mfc::ResourceSet resources;
  // A number cast to a handle, with no loaded module behind it; it only ties the resource set to
  // the current resource handle.
  HINSTANCE module = reinterpret_cast<HINSTANCE>(0x7D1B);
  mfc::registerResources(module, &resources);
  // The resource handle is shared by the whole process, so it is kept here and put back at the end
  // for the tests that follow.
  const HINSTANCE before = AfxGetResourceHandle();
  AfxSetResourceHandle(module);
  for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
    SCOPED_TRACE("row " + std::to_string(i) + ": " + rows[i].what);
    // The id follows the row number, and row 2 adds nothing, so 302 stays absent. The set is
    // already registered when the pictures are added.
    const int id = 300 + static_cast<int>(i);
    if (!rows[i].bytes.empty()) resources.addData("DIB", id, {rows[i].bytes.begin(), rows[i].bytes.end()});
    CDIB dib;
    ASSERT_EQ(dib.loadResource(id), rows[i].loaded);
    if (!rows[i].loaded) {
      // A new CDIB is 16 pixels wide and owns its pixels; finding both unchanged shows that the
      // refused load replaced nothing.
      EXPECT_EQ(dib.getWidth(), 16);
      EXPECT_EQ(dib.ownsBits, 1);
      continue;
    }
    const std::vector<BYTE>& held = *resources.data("DIB", id);
    // The image only borrows these pixels, so the resource set must outlive it. Here the set is
    // static and the image ends with each pass of the loop.
    EXPECT_EQ(dib.ownsBits, 0);
    EXPECT_EQ(dib.bits, held.data() + held.size() - dib.bitsSize);   // the resource's own pixels
    EXPECT_EQ(dib.getHeight(), 2);
    EXPECT_EQ(dib.info->bmiColors[1].rgbGreen, 254);
  }
  // Another module's resources are not looked at.
  static mfc::ResourceSet none;
  HINSTANCE otherModule = reinterpret_cast<HINSTANCE>(0x7D2B);
  mfc::registerResources(otherModule, &none);
  AfxSetResourceHandle(otherModule);
  CDIB other;
  // Id 300 is the good picture of row 0 and its module is still registered, so the refusal comes
  // from the changed resource handle alone.
  EXPECT_EQ(other.loadResource(300), 0);
  AfxSetResourceHandle(before);
  mfc::registerResources(module, nullptr);
  mfc::registerResources(otherModule, nullptr);
}

TEST_F(DibTest, AnOs2HeaderBecomesAFortyByteHeaderWithFourByteColours) {
  Bmp bmp;
  bmp.core = true;
  bmp.bits = 4;
  CDIB dib;
  ASSERT_EQ(dib.loadFile(write("os2.bmp", bmp.bytes()).c_str()), 1);
  EXPECT_EQ(dib.info->bmiHeader.biSize, 40u);
  EXPECT_EQ(dib.getColorCount(), 16);
  // Entry 3 begins at byte 9 of the 3-byte table but at byte 12 of the 4-byte one, so copying the
  // table unconverted would give other colours.
  EXPECT_EQ(dib.info->bmiColors[3].rgbBlue, 3);
  EXPECT_EQ(dib.info->bmiColors[3].rgbGreen, 252);
  EXPECT_EQ(dib.info->bmiColors[3].rgbRed, 1);
  EXPECT_EQ(dib.info->bmiColors[3].rgbReserved, 0);
}

TEST_F(DibTest, BrokenHeadersAreRefusedAndTheImageStays) {
  const std::string good = Bmp().bytes();   // 3 x 2, 8 bits, 256 colours, pixels at 1078
  // Field offsets in the file: 2 file size, 10 start of the pixels, 14 header size, 18 width, 22
  // height, 28 bit count, 46 colours used. The size argument is 2 for the signature and the bit
  // count, so that the neighbouring fields keep their values.
  auto patched = [&](size_t at, unsigned long value, int size = 4) {
    std::string s = good;
    for (int i = 0; i < size; ++i) s[at + i] = char((value >> (8 * i)) & 0xFF);
    return s;
  };
  struct Row {
    const char* what;
    std::string bytes;
  };
  const Row rows[] = {
      /* 0 */ {"not BM", patched(0, 'B' | 'X' << 8, 2)},
      /* 1 */ {"header size 108", patched(14, 108)},
      /* 2 */ {"header size 124", patched(14, 124)},
      /* 3 */ {"257 colours", patched(46, 257)},
      /* 4 */ {"a huge colour count", patched(46, 0xFFFFFFFFul)},
      /* 5 */ {"pixels beyond the end of the file", patched(10, 5000)},
      /* 6 */ {"pixels inside the colour table", patched(10, 60)},
      /* 7 */ {"file size beyond the file", patched(2, good.size() + 100)},
      /* 8 */ {"file size before the pixels", patched(2, 1000)},
      /* 9 */ {"width 0", patched(18, 0)},
      /* 10 */ {"negative width", patched(18, 0xFFFFFFFDul)},
      /* 11 */ {"height 0", patched(22, 0)},
      /* 12 */ {"7 bits per pixel", patched(28, 7, 2)},
      /* 13 */ {"more pixels than the file holds", patched(18, 4000)},
      /* 14 */ {"cut in the header", good.substr(0, 30)},
      /* 15 */ {"cut in the colour table", good.substr(0, 300)},
      /* 16 */ {"cut in the pixels", good.substr(0, good.size() - 3)},
      /* 17 */ {"empty", ""},
  };
  for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
    SCOPED_TRACE("row " + std::to_string(i) + ": " + rows[i].what);
    CDIB dib;
    EXPECT_EQ(dib.loadFile(write("bad.bmp", rows[i].bytes).c_str()), 0);
    // A fresh image is 16 x 16, so these sizes and a reachable last pixel show that the old image
    // is still whole after the refusal.
    EXPECT_EQ(dib.getWidth(), 16);
    EXPECT_EQ(dib.getHeight(), 16);
    ASSERT_NE(dib.getPixelAddress(15, 15), nullptr);
  }
}

TEST_F(DibTest, SavingWritesPaddedRowsAfterAFullColourTable) {
  CDIB dib;
  ASSERT_EQ(dib.create(10, 3), 1);
  *dib.getPixelAddress(0, 0) = 200;   // top left: first byte of the last stored row
  *dib.getPixelAddress(9, 2) = 100;   // bottom right
  const std::string path = root.native("ten.bmp");
  ASSERT_EQ(dib.saveFile(path.c_str()), 1);
  const std::string s = read(path);
  // Ten pixels of 8 bits are padded to 12 bytes a row, and three rows after the 1078 bytes of
  // headers and colours make 1114.
  ASSERT_EQ(s.size(), 12u * 3 + 1078);
  EXPECT_EQ(s.substr(0, 2), "BM");
  EXPECT_EQ(u32(s, 2), 12u * 3 + 1078);
  EXPECT_EQ(u32(s, 10), 1078u);
  // Rows are stored bottom-up, so the top row is the third one in the file and begins at 1078 +
  // 24.
  EXPECT_EQ(static_cast<unsigned char>(s[1078 + 2 * 12]), 200);
  EXPECT_EQ(static_cast<unsigned char>(s[1078 + 9]), 100);
  CDIB again;
  ASSERT_EQ(again.loadFile(path.c_str()), 1);
  EXPECT_EQ(*again.getPixelAddress(0, 0), 200);
  EXPECT_EQ(*again.getPixelAddress(9, 2), 100);
}

TEST_F(DibTest, PixelAccessStaysInsideTheImage) {
  CDIB dib;
  ASSERT_EQ(dib.create(5, 4), 1);
  EXPECT_EQ(dib.getPixelAddress(5, 0), nullptr);
  EXPECT_EQ(dib.getPixelAddress(0, 4), nullptr);
  EXPECT_EQ(dib.getPixelAddress(-1, 0), nullptr);
  EXPECT_EQ(dib.getPixelAddress(0, -1), nullptr);
  // A row of 5 pixels takes 8 bytes, and the top row lies behind the three below it.
  EXPECT_EQ(dib.getPixelAddress(0, 0), dib.bits + 3 * 8);   // the last stored row
  EXPECT_EQ(dib.getPixelAddress(4, 3), dib.bits + 4);

  CDIB source;
  ASSERT_EQ(source.create(3, 2), 1);
  // The source rows become 10, 0, 12 and 20, 0, 22; the middle column is the one to be left out as
  // transparent.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) *source.getPixelAddress(x, y) = static_cast<BYTE>(x == 1 ? 0 : 10 * (y + 1) + x);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) *dib.getPixelAddress(x, y) = 99;
  ASSERT_EQ(source.copyBits(&dib, 2, 1, 3, 2, 0, 0, 0), 1);   // 0 is transparent
  EXPECT_EQ(*dib.getPixelAddress(2, 1), 10);
  EXPECT_EQ(*dib.getPixelAddress(3, 1), 99);   // under a source 0
  // Source pixel (2, 1) lands at (2 + 2, 1 + 1).
  EXPECT_EQ(*dib.getPixelAddress(4, 2), 22);
  EXPECT_EQ(*dib.getPixelAddress(1, 1), 99);
  // Blocks that leave either image copy nothing.
  EXPECT_EQ(source.copyBits(&dib, 3, 1, 3, 2, 0, 0, -1), 0);
  // The target has room, but columns 1 to 3 are asked of a source that is only 3 wide. In the call
  // before, the target was too narrow: 3 + 3 is more than 5.
  EXPECT_EQ(source.copyBits(&dib, 0, 0, 3, 2, 1, 0, -1), 0);
  EXPECT_EQ(source.copyBits(&dib, -1, 0, 3, 2, 0, 0, -1), 0);
  // The last two blocks would have covered this pixel, so its old value shows that a refused block
  // is not copied in part either.
  EXPECT_EQ(*dib.getPixelAddress(0, 0), 99);
}

TEST_F(DibTest, ThePaletteMapsEveryPixelToItsNearestColour) {
  CDIB dib;
  ASSERT_EQ(dib.create(4, 1), 1);   // grey palette: value v is grey v
  const BYTE values[] = {0, 100, 130, 255};
  for (int x = 0; x < 4; ++x) *dib.getPixelAddress(x, 0) = values[x];
  CPalette palette;
  // LOGPALETTE already contains one entry, so room for one more makes two.
  std::vector<BYTE> block(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY));
  auto* logical = reinterpret_cast<LOGPALETTE*>(block.data());
  logical->palVersion = 0x300;
  logical->palNumEntries = 2;
  logical->palPalEntry[0] = {0, 0, 0, 0};
  logical->palPalEntry[1] = {255, 255, 255, 0};
  ASSERT_TRUE(palette.CreatePalette(logical));
  ASSERT_EQ(dib.mapColorsToPalette(&palette), 1);
  // Grey 100 is 100 away from black and 155 from white, so it becomes 0; grey 130 is 130 from
  // black and 125 from white, so it becomes 1.
  const BYTE mapped[] = {0, 0, 1, 1};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(*dib.getPixelAddress(x, 0), mapped[x]) << x;
  EXPECT_EQ(dib.info->bmiColors[1].rgbRed, 255);
  // The image keeps a table of 256 colours although the palette has two, and the palette made from
  // it below therefore has 256 entries.
  EXPECT_EQ(dib.info->bmiHeader.biClrUsed, 256u);
  CTQDibPalette own;
  EXPECT_EQ(own.create(&dib), TRUE);
  EXPECT_EQ(own.GetEntryCount(), 256);
}

// The files this class saves open in another program with the same size and pixels.
TEST_F(DibTest, SavedFilesOpenInPythonsImagingLibrary) {
  if (!testsupport::havePython("PIL"))
    GTEST_SKIP() << "python3-pil is not installed (scripts/deps.sh installs it)";
  std::string report;
  // Seven pixels leave padding at each of these depths; at 24 bits, for example, 21 bytes are
  // stored as 24.
  for (int bits : {1, 4, 8, 24}) {
    Bmp bmp;
    bmp.bits = bits;
    bmp.width = 7;
    bmp.height = 3;
    CDIB dib;
    ASSERT_EQ(dib.loadFile(write("in.bmp", bmp.bytes()).c_str()), 1);
    const std::string out = root.native("out" + std::to_string(bits) + ".bmp");
    ASSERT_EQ(dib.saveFile(out.c_str()), 1);
    const std::string script = root.native("check.py");
    // Both pictures are converted to RGB before they are compared, so the colours count and not
    // the palette indexes. The script prints the width, the height and whether the pixels agree.
    write("check.py",
          "import sys\nfrom PIL import Image\n"
          "a = Image.open(sys.argv[1]); b = Image.open(sys.argv[2])\n"
          "print(a.size[0], a.size[1], list(a.convert('RGB').getdata()) == list(b.convert('RGB').getdata()))\n");
    const std::string result = root.native("result.txt");
    const std::string command = "/usr/bin/python3 " + script + " " + out + " " + root.native("in.bmp") + " > " + result;
    // The script fails with a non-zero status if either picture cannot be opened, and the test
    // then stops before it reads the result.
    ASSERT_EQ(std::system(command.c_str()), 0) << bits << " bits";
    EXPECT_EQ(read(result), "7 3 True\n") << bits << " bits";
  }
}

// The splash window shows the picture named in the module INI, inside the home folder, centred
// on the screen with its own size; without a picture nothing is shown.
TEST_F(DibTest, TheSplashShowsTheHomeFoldersPictureCentred) {
  CDIB picture;
  ASSERT_EQ(picture.create(300, 200), 1);
  ASSERT_EQ(picture.saveFile(root.native("made.bmp").c_str()), 1);
  write("home/pics/splash.bmp", read(root.native("made.bmp")));
  CTQKernel& kernel = tqKernel();
  // The paths must be set before showSplash(), which finds the INI and the picture through them.
  kernel.homeDir = root.native("home").c_str();
  kernel.iniFile = root.native("home/torqvane.ini").c_str();
  kernel.ltHost = 0;
  write("home/torqvane.ini", "[General]\nSplashFile.Acad=pics\\splash.bmp\n");
  showSplash();
  ASSERT_NE(tqSplashWindow(), nullptr);
  CRect shown;
  tqSplashWindow()->GetWindowRect(&shown);
  // 300 x 200 around the centre (512, 384) of a 1024 x 768 screen: left (1024 - 300) / 2 = 362,
  // top (768 - 200) / 2 = 284.
  EXPECT_EQ(shown, CRect(362, 284, 662, 484));
  hideSplash();
  EXPECT_EQ(tqSplashWindow(), nullptr);
  hideSplash();   // nothing to hide
  write("home/torqvane.ini", "[General]\nSplashFile.Acad=\n");
  // An empty entry counts as no entry: the name falls back to torqvane.bmp in the home folder.
  EXPECT_EQ(kernel.getSplashFile(), kernel.homeDir + "\\torqvane.bmp");
  showSplash();   // no torqvane.bmp in the home folder
  EXPECT_EQ(tqSplashWindow(), nullptr);
  // Ends the kernel whose paths point into this test's temporary folder, so that a later test does
  // not inherit them.
  tqDestroyKernel();
}

}  // namespace
