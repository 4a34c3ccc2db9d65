// Toolbar pictures against independent references: bitmaps written and read by Pillow compared
// pixel for pixel, hand-made slides and metafiles with the pixels their records must draw, the
// colour index table, fitting to the box with light grey transparent, references read through
// the package library, and the refusals of damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "mfc/palette.h"
#include "packagelib.h"
#include "picture.h"
#include "picturebytes.h"
#include "testsupport/probe.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/testing.h"

namespace {

using picturetest::Bytes;
using picturetest::Emf;
using picturetest::Slide;
using picturetest::Wmf;

constexpr COLORREF kBackground = RGB(10, 20, 30);

std::string hex(COLORREF c) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return text;
}

// A decoded and fitted picture, or null when refused.
std::unique_ptr<CBitmap> decode(const std::string& name, const Bytes& b, int boxWidth, int boxHeight,
                                COLORREF background = kBackground) {
  std::unique_ptr<CBitmap> fitted;
  if (!tqDecodePicture(name, b.bytes(), b.data.size(), boxWidth, boxHeight, background, fitted)) return nullptr;
  return fitted;
}

std::string sizeOf(const CBitmap* bitmap) {
  if (!bitmap) return "refused";
  const CSize s = bitmap->GetSize();
  return std::to_string(s.cx) + "x" + std::to_string(s.cy);
}

class PictureTest : public win::test::RootTest {
 protected:
  void SetUp() override { CTQPackageLib::release(); }
  void TearDown() override { CTQPackageLib::release(); }
  std::string windows(const std::string& relative) const { return win::windowsPath(root.native(relative)); }
  bool installLibrary() const { return root.copyFromInstall("tools"); }
};

}  // namespace

TEST_F(PictureTest, BitmapsDecodePixelForPixelAsPillowReadsThem) {
  const std::string folder = root.native("bmp");
  ASSERT_TRUE(root.write("bmp/.keep", ""));
  ASSERT_EQ(std::system(("/usr/bin/python3 " + std::string(std::getenv("TORQVANE_SOURCE")) +
                         "/plugins/optionbar/tests/bitmaps.py " + folder)
                            .c_str()),
            0)
      << "python3 with Pillow (scripts/deps.sh installs python3-pil)";
  std::istringstream listing(root.read("bmp/pixels.txt"));
  std::string name;
  int width = 0, height = 0, files = 0;
  while (listing >> name >> width >> height) {
    SCOPED_TRACE(name);
    ++files;
    const std::string bytes = root.read("bmp/" + name);
    TQWorkingPicture picture;
    ASSERT_TRUE(tqDecodeBmp(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), picture));
    ASSERT_EQ(picture.width, width);
    ASSERT_EQ(picture.height, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        std::string expected;
        listing >> expected;
        ASSERT_EQ(hex(picture.bitmap->GetPixel(x, y)), expected) << "pixel " << x << "," << y;
      }
  }
  EXPECT_EQ(files, 9);
}

TEST_F(PictureTest, HandMadeSixteenAndThirtyTwoBitPixels) {
  // 16 bits: x rrrrr ggggg bbbbb; 32 bits: blue, green, red and an unused byte.
  Bytes b16;
  b16.u8('B').u8('M').u32(54 + 8).u32(0).u32(54).u32(40).u32(3).u32(1).u16(1).u16(16).u32(0).u32(8);
  b16.u32(0).u32(0).u32(0).u32(0).u16(0x7C00).u16(0x03E0).u16(0x4210).u16(0);
  Bytes b32;
  b32.u8('B').u8('M').u32(54 + 8).u32(0).u32(54).u32(40).u32(2).u32(0xFFFFFFFFu).u16(1).u16(32).u32(0).u32(8);
  b32.u32(0).u32(0).u32(0).u32(0).u8(1).u8(2).u8(3).u8(0xEE).u8(200).u8(100).u8(50).u8(0);
  TQWorkingPicture p16, p32;
  ASSERT_TRUE(tqDecodeBmp(b16.bytes(), b16.data.size(), p16));
  ASSERT_TRUE(tqDecodeBmp(b32.bytes(), b32.data.size(), p32));
  EXPECT_EQ(hex(p16.bitmap->GetPixel(0, 0)), "FF0000");
  EXPECT_EQ(hex(p16.bitmap->GetPixel(1, 0)), "00FF00");
  EXPECT_EQ(hex(p16.bitmap->GetPixel(2, 0)), "838383");   // 16 of 31
  EXPECT_EQ(hex(p32.bitmap->GetPixel(0, 0)), "030201");   // a top-down row (height -1)
  EXPECT_EQ(hex(p32.bitmap->GetPixel(1, 0)), "3264C8");
}

TEST_F(PictureTest, FittingKeepsTheAspectAndLightGreyShowsTheFace) {
  std::vector<std::vector<uint32_t>> rows(15, std::vector<uint32_t>(16, 0xC0C0C0));
  rows[0][0] = 0xFF0000;
  rows[14][15] = 0x0000FF;
  const Bytes button = picturetest::bitmap24(rows);
  std::unique_ptr<CBitmap> same = decode("a.bmp", button, 16, 15);
  ASSERT_EQ(sizeOf(same.get()), "16x15");
  EXPECT_EQ(same->GetPixel(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(same->GetPixel(15, 14), RGB(0, 0, 255));
  EXPECT_EQ(same->GetPixel(7, 7), kBackground);   // light grey is transparent

  std::vector<std::vector<uint32_t>> small(8, std::vector<uint32_t>(8, 0x00FF00));
  small[0][0] = 0xC0C0C0;
  std::unique_ptr<CBitmap> grown = decode("b.BMP", picturetest::bitmap24(small), 16, 15);
  ASSERT_EQ(sizeOf(grown.get()), "15x15");
  EXPECT_EQ(grown->GetPixel(0, 0), kBackground);
  EXPECT_EQ(grown->GetPixel(1, 1), kBackground);   // one source pixel became about two
  EXPECT_EQ(grown->GetPixel(14, 14), RGB(0, 255, 0));

  struct Row {
    int width, height, boxWidth, boxHeight;
    const char* expected;
  } rowsOfSizes[] = {
      /* 0 */ {40, 10, 16, 15, "16x4"},
      /* 1 */ {10, 40, 16, 15, "3x15"},
      /* 2 */ {200, 2, 16, 15, "16x0 refused"},
  };
  for (const Row& r : rowsOfSizes) {
    const Bytes b = picturetest::bitmap24(std::vector<std::vector<uint32_t>>(r.height, std::vector<uint32_t>(r.width, 1)));
    std::unique_ptr<CBitmap> fitted = decode("c.bmp", b, r.boxWidth, r.boxHeight);
    EXPECT_EQ(fitted ? sizeOf(fitted.get()) : "16x0 refused", r.expected) << r.width << "x" << r.height;
  }
}

TEST_F(PictureTest, SlidesDrawTheirRecordsScaledIntoTheBox) {
  Slide slide(400, 300);
  slide.colour(1).vector(10, 280, 10, 200);   // red, x 5, rows 10 to 50
  slide.colour(7).vector(0, 150, 398, 150);   // black, row 75; the last point is (0,150)
  slide.colour(3).commonEndpoint(0, -100);    // green, (0,150) to (0,50): x 0, rows 75 to 125
  slide.colour(5).offsetVector(100, 0, 100, -40);   // blue, (100,10) to (100,50): x 50, rows 145 to 125
  slide.colour(6).fill({{300, 280}, {380, 280}, {380, 220}, {300, 220}});   // magenta, x 150-190, rows 10-40
  slide.colour(2).vector(200, 20, 200, 20);   // a dot after the fill: the fill consumed its words
  slide.end().colour(1).vector(0, 0, 400, 300);   // after the end: nothing
  std::unique_ptr<CBitmap> picture = decode("s.sld", slide, 200, 10000);
  ASSERT_EQ(sizeOf(picture.get()), "200x150");
  struct Pixel {
    int x, y;
    COLORREF expected;
  } pixels[] = {
      /* 0 */ {5, 30, RGB(255, 0, 0)},      {5, 60, kBackground},
      /* 2 */ {120, 75, RGB(0, 0, 0)},      {199, 75, RGB(0, 0, 0)},
      /* 4 */ {0, 100, RGB(0, 255, 0)},
      /* 5 */ {50, 135, RGB(0, 0, 255)},    {50, 120, kBackground},
      /* 7 */ {170, 25, RGB(255, 0, 255)},  {140, 25, kBackground},
      /* 9 */ {100, 140, RGB(255, 255, 0)},
      /* 10 */ {100, 100, kBackground},     // the diagonal after the end is not drawn
  };
  for (size_t i = 0; i < std::size(pixels); ++i)
    EXPECT_EQ(hex(picture->GetPixel(pixels[i].x, pixels[i].y)), hex(pixels[i].expected)) << "pixel row " << i;

  // Lines before any colour record are black.
  Slide plain(100, 100);
  plain.vector(0, 50, 100, 50).end();
  std::unique_ptr<CBitmap> small = decode("p.SLD", plain, 100, 100);
  ASSERT_EQ(sizeOf(small.get()), "100x100");
  EXPECT_EQ(small->GetPixel(40, 50), RGB(0, 0, 0));
}

TEST_F(PictureTest, ColourIndexesFollowTheTableAndTheHueRule) {
  struct Row {
    int index;
    COLORREF expected;
  } rows[] = {
      {0, RGB(255, 255, 255)}, {1, RGB(255, 0, 0)},       {2, RGB(255, 255, 0)},     {3, RGB(0, 255, 0)},
      {4, RGB(0, 255, 255)},   {5, RGB(0, 0, 255)},       {6, RGB(255, 0, 255)},     {7, RGB(0, 0, 0)},
      {8, RGB(128, 128, 128)}, {9, RGB(192, 192, 192)},   {10, RGB(255, 0, 0)},      {11, RGB(255, 127, 127)},
      {20, RGB(255, 63, 0)},   {250, RGB(51, 51, 51)},    {251, RGB(127, 63, 95)},   {252, RGB(128, 128, 128)},
      {253, RGB(160, 160, 164)}, {254, RGB(192, 220, 192)}, {255, RGB(255, 255, 255)}, {-1, RGB(0, 0, 0)},
      {256, RGB(0, 0, 0)},
  };
  for (const Row& r : rows) EXPECT_EQ(hex(tqAciToRgb(r.index)), hex(r.expected)) << "index " << r.index;
}

TEST_F(PictureTest, ColourIndexesStayCloseToEzdxfsPalette) {
  if (!testsupport::havePython("ezdxf"))
    GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const std::string out = root.native("aci.txt");
  ASSERT_EQ(std::system(("/usr/bin/python3 -c 'from ezdxf.colors import DXF_DEFAULT_COLORS as c, int2rgb\n"
                         "print(\"\\n\".join(\"%d %d %d\" % tuple(int2rgb(c[i])) for i in range(256)))' > " + out)
                            .c_str()),
            0);
  std::istringstream palette(root.read("aci.txt"));
  // Deviation per brightness pair (index mod 10 div 2): the brightest pair takes the hue rule
  // exactly; the darker pairs use the values 204, 153, 127, 76 where the usual palette has 165,
  // 127, 76, 38, so they stay within the largest of those differences.
  int worst[5] = {0, 0, 0, 0, 0};
  for (int index = 0; index < 256; ++index) {
    int r, g, b;
    ASSERT_TRUE(palette >> r >> g >> b);
    if (index < 10 || index > 249) continue;
    const COLORREF c = tqAciToRgb(index);
    const int off = std::max({std::abs(GetRValue(c) - r), std::abs(GetGValue(c) - g), std::abs(GetBValue(c) - b)});
    int& w = worst[(index % 10) / 2];
    w = std::max(w, off);
  }
  EXPECT_LE(worst[0], 1);
  for (int pair = 1; pair < 5; ++pair) EXPECT_LE(worst[pair], 51) << "pair " << pair;
}

TEST_F(PictureTest, MetafilesPlayTheirShapesFittedToTheBox) {
  // A placeable metafile of 200 x 100 units from (100, 50): a red rectangle on its left half, a
  // blue polyline across, a hollow-brushed ellipse outlined in green.
  Wmf wmf(100, 50, 300, 150);
  wmf.windowOrg(100, 50).windowExt(200, 100);
  wmf.pen(0, 1, RGB(255, 0, 0)).brush(0, RGB(255, 0, 0)).select(0).select(1);
  wmf.rectangle(100, 50, 200, 150);
  wmf.pen(0, 1, RGB(0, 0, 255)).select(2).polygon({{100, 100}, {300, 100}}, false);
  wmf.pen(0, 1, RGB(0, 255, 0)).brush(1, 0).select(3).select(4).ellipse(220, 60, 290, 140);
  wmf.finish();
  std::unique_ptr<CBitmap> picture = decode("m.wmf", wmf, 100, 100);
  ASSERT_EQ(sizeOf(picture.get()), "100x50");
  EXPECT_EQ(hex(picture->GetPixel(20, 12)), "FF0000");
  EXPECT_EQ(hex(picture->GetPixel(75, 25)), "0000FF");
  EXPECT_EQ(hex(picture->GetPixel(75, 10)), hex(kBackground));   // inside the hollow ellipse
  EXPECT_EQ(hex(picture->GetPixel(95, 5)), hex(kBackground));
  // The bounds give the picture's aspect, and the window the records set maps onto the whole
  // picture whatever units the bounds are in: a 2 x 1 inch picture in twips drawn in a 200 x 100
  // window, red on its right half.
  Wmf twips(0, 0, 2880, 1440);
  twips.windowOrg(0, 0).windowExt(200, 100);
  twips.pen(0, 1, RGB(255, 0, 0)).brush(0, RGB(255, 0, 0)).select(0).select(1).rectangle(100, 0, 200, 100);
  twips.finish();
  std::unique_ptr<CBitmap> inches = decode("t.wmf", twips, 100, 100);
  ASSERT_EQ(sizeOf(inches.get()), "100x50");
  EXPECT_EQ(hex(inches->GetPixel(75, 25)), "FF0000");
  EXPECT_EQ(hex(inches->GetPixel(98, 48)), "FF0000");
  EXPECT_EQ(hex(inches->GetPixel(25, 25)), hex(kBackground));

  // An enhanced metafile of 40 x 20 pixels: a filled magenta rectangle and a black line, centred
  // in a 31 x 31 box; in a tall box it keeps its own height.
  Emf emf(0, 0, 40, 20);
  emf.pen(1, 0, 1, RGB(255, 0, 255)).brush(2, 0, RGB(255, 0, 255)).select(1).select(2);
  emf.rectangle(0, 0, 20, 20).select(0x80000007u).moveTo(0, 19).lineTo(40, 19);
  emf.polygon16({{30, 2}, {38, 2}, {38, 8}, {30, 8}});
  emf.finish();
  // The picture takes 30 x 15 of the 31 x 31 box (scale 4/3); the box is cut below it.
  std::unique_ptr<CBitmap> centred = decode("e.emf", emf, 31, 31);
  ASSERT_EQ(sizeOf(centred.get()), "31x16");
  EXPECT_EQ(hex(centred->GetPixel(5, 8)), "FF00FF");
  EXPECT_EQ(hex(centred->GetPixel(20, 14)), "000000");
  EXPECT_EQ(hex(centred->GetPixel(25, 4)), "FF00FF");
  EXPECT_EQ(hex(centred->GetPixel(20, 5)), hex(kBackground));
  std::unique_ptr<CBitmap> tall = decode("e.EMF", emf, 81, 10000);
  EXPECT_EQ(sizeOf(tall.get()), "81x41");   // not 10000 pixels high
  Emf square(0, 0, 30, 30);
  square.brush(1, 0, RGB(0, 0, 255)).select(1).rectangle(0, 0, 30, 30).finish();
  std::unique_ptr<CBitmap> button = decode("q.emf", square, 16, 15);
  ASSERT_EQ(sizeOf(button.get()), "15x15");
  EXPECT_EQ(hex(button->GetPixel(7, 7)), "0000FF");
}

TEST_F(PictureTest, DamagedAndUnknownFilesGiveNoPicture) {
  const Bytes good = picturetest::bitmap24({{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFFFF}});
  Bytes eight;   // an 8-bit bitmap whose 256-entry palette is cut short
  eight.u8('B').u8('M').u32(54 + 1024 + 4).u32(0).u32(54 + 1024).u32(40).u32(1).u32(1).u16(1).u16(8).u32(0);
  eight.u32(4).u32(0).u32(0).u32(0).u32(0);
  for (int i = 0; i < 100; ++i) eight.u32(0);
  Slide noWidth(0, 300), noHeight(400, 0), bigFill(400, 300), cut(400, 300);
  noWidth.vector(0, 0, 1, 1).end();
  noHeight.vector(0, 0, 1, 1).end();
  bigFill.u16(0xFD00).u16(30000).u16(0).u16(0).u16(1).u16(1).u16(0xFC00);
  cut.vector(0, 0, 1, 1).u16(5).u16(6);
  Wmf narrow(0, 0, 1, 100), flat(0, 0, 100, 0);
  narrow.rectangle(0, 0, 1, 1).finish();
  flat.rectangle(0, 0, 1, 1).finish();
  Wmf unkeyed = Wmf(0, 0, 100, 100).rectangle(0, 0, 10, 10).finish();
  unkeyed.data[0] = 0;
  Wmf longer = Wmf(0, 0, 100, 100).rectangle(0, 0, 10, 10).finish();
  longer.put32(22 + 6, 5000);
  Emf flatEmf(0, 0, 40, 0), unsigned_(0, 0, 40, 40);
  flatEmf.finish();
  unsigned_.finish().data[40] = 'X';

  const auto changed = [&good](size_t at, uint32_t value) {
    Bytes b = good;
    b.put32(at, value);
    return b;
  };
  Bytes noMark = good;
  noMark.data[1] = 'N';
  struct Row {
    const char* name;
    Bytes bytes;
    int boxWidth = 16, boxHeight = 15;
  } rows[] = {
      /* 0 */ {"good.bmp", good},   // the table's control row: loads
      /* 1 */ {"nomark.bmp", noMark},
      /* 2 */ {"empty.bmp", changed(2, 54)},                     // pixel size 0
      /* 3 */ {"huge.bmp", changed(2, 54 + (64u << 20))},         // pixel size 64 MiB
      /* 4 */ {"past.bmp", changed(2, 54 + 1000)},                // pixel size past the data
      /* 5 */ {"offset.bmp", changed(10, 1000)},                  // pixels before the offset: negative
      /* 6 */ {"rle.bmp", changed(30, 1)},                        // compressed
      /* 7 */ {"palette.bmp", eight},
      /* 8 */ {"nowidth.sld", noWidth},
      /* 9 */ {"noheight.sld", noHeight},
      /* 10 */ {"bigfill.sld", bigFill},
      /* 11 */ {"cut.sld", cut},
      /* 12 */ {"narrow.wmf", narrow},
      /* 13 */ {"flat.wmf", flat},
      /* 14 */ {"unkeyed.wmf", unkeyed},
      /* 15 */ {"longer.wmf", longer},
      /* 16 */ {"flat.emf", flatEmf},
      /* 17 */ {"unsigned.emf", unsigned_},
      /* 18 */ {"good.png", good},
      /* 19 */ {"good.bm", good},
      /* 20 */ {"box.emf", Emf(0, 0, 10, 10).finish(), 1, 15},    // a box one pixel wide
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    std::unique_ptr<CBitmap> picture = decode(rows[i].name, rows[i].bytes, rows[i].boxWidth, rows[i].boxHeight);
    EXPECT_EQ(picture != nullptr, i == 0) << "row " << i << " " << rows[i].name;
  }
}

TEST_F(PictureTest, ReferencesAreReadThroughThePackageLibrary) {
  struct Row {
    const char* reference;
    const char* path;
  } paths[] = {
      /* 0 */ {"C:\\pics\\tools.pkg|line.bmp", "C:\\pics\\line.bmp"},
      /* 1 */ {"tools.pkg|line.bmp", "line.bmp"},
      /* 2 */ {"|line.bmp", "line.bmp"},
      /* 3 */ {"\\tools.pkg|line.bmp", "line.bmp"},   // a backslash first only: no folder
      /* 4 */ {"C:\\pics\\line.bmp", "C:\\pics\\line.bmp"},
      /* 5 */ {"a\\b|c|d.bmp", "a\\c|d.bmp"},
  };
  for (const Row& r : paths) EXPECT_EQ(tqPicturePackagePath(r.reference), r.path) << r.reference;

  const Bytes red = picturetest::bitmap24(std::vector<std::vector<uint32_t>>(15, std::vector<uint32_t>(16, 0xFF0000)));
  ASSERT_TRUE(root.write("pics/plain.bmp", red.data));
  CBitmap* bitmap = nullptr;
  int width = 16, height = 15;
  EXPECT_EQ(tqLoadPicture(windows("pics/plain.bmp"), bitmap, width, height, 1), 0) << "no package library";
  EXPECT_EQ(bitmap, nullptr);
  EXPECT_EQ(width, 16);

  ASSERT_TRUE(installLibrary());
  // A package made by Python's zipfile: its entries read through the folder's packages.
  ASSERT_TRUE(root.write("pics/face.bin", red.data));
  ASSERT_EQ(std::system(("/usr/bin/python3 -c 'import zipfile\n"
                         "with zipfile.ZipFile(\"" + root.native("pics/set.pkg") + "\", \"w\", zipfile.ZIP_DEFLATED) as z:\n"
                         "  z.write(\"" + root.native("pics/face.bin") + "\", \"Packed.BMP\")'")
                            .c_str()),
            0);
  // The package named in a reference is not what is read: its folder's packages are.
  const std::string references[] = {windows("pics/plain.bmp"), windows("pics/set.pkg") + "|packed.bmp",
                                     windows("pics/other.pkg") + "|packed.bmp", windows("pics/packed.bmp")};
  for (const std::string& reference : references) {
    SCOPED_TRACE(reference);
    width = 16, height = 15;
    ASSERT_EQ(tqLoadPicture(reference, bitmap, width, height, 1), 1);
    std::unique_ptr<CBitmap> owned(bitmap);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 15);
    EXPECT_EQ(owned->GetSize().cx, 16);
    EXPECT_EQ(owned->GetPixel(3, 3), RGB(255, 0, 0));
  }
  // "|name" reads the name alone: relative to the current folder.
  ASSERT_TRUE(SetCurrentDirectory(windows("pics").c_str()));
  width = 16, height = 15;
  ASSERT_EQ(tqLoadPicture("|packed.bmp", bitmap, width, height, 0), 1);
  delete bitmap;
  EXPECT_EQ(tqLoadPicture("|missing.bmp", bitmap, width, height, 0), 0);
}

// The shipped placeable metafile against wmf2gd (libwmf). Its header bounds and its window are
// both 160 x 150 units with the drawing inside them (x 20 to 140, y 10 to 140), so it fills a
// 160 x 150 box with that margin. wmf2gd instead stretches the extent of what the records draw over
// its whole raster (and sizes that raster from the bounds in whole dots at 72 per inch, 8 x 7 for
// this file), so it is asked for a raster of exactly the drawing's extent here and the two are
// compared over that extent: ground and drawn agree for all but 8 % of the pixels (edges of shapes
// round differently), and every pixel drawn here has a colour of the metafile.
TEST_F(PictureTest, TheShippedMetafileRendersAsWmf2gdRendersIt) {
  if (!testsupport::haveProgram("wmf2gd"))
    GTEST_SKIP() << "wmf2gd is not installed (scripts/deps.sh installs libwmf-bin)";
  const std::string source = std::string(std::getenv("TORQVANE_SOURCE")) + "/data/bin/optbar/line.pkg";
  const std::string wmf = root.native("north.wmf"), png = root.native("north.png");
  ASSERT_EQ(std::system(("/usr/bin/python3 -c 'import zipfile; open(\"" + wmf + "\", \"wb\").write(zipfile.ZipFile(\"" +
                         source + "\").read(\"north.wmf\"))'")
                            .c_str()),
            0);
  const std::string bytes = root.read("north.wmf");
  TQWorkingPicture ours;
  ASSERT_TRUE(tqDecodeWmf(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 160, 150,
                          kBackground, ours));
  ASSERT_EQ(ours.width, 160);
  ASSERT_EQ(ours.height, 150);
  int left = ours.width, top = ours.height, right = -1, bottom = -1;
  for (int y = 0; y < ours.height; ++y)
    for (int x = 0; x < ours.width; ++x)
      if (ours.bitmap->GetPixel(x, y) != kBackground)
        left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
  // Where the records put the drawing, give or take the pen's last pixel.
  EXPECT_NEAR(left, 20, 1);
  EXPECT_NEAR(top, 10, 1);
  EXPECT_NEAR(right, 140, 1);
  EXPECT_NEAR(bottom, 140, 1);
  const int width = right - left + 1, height = bottom - top + 1;
  ASSERT_GT(width, 1);
  ASSERT_GT(height, 1);
  ASSERT_EQ(std::system(("wmf2gd -t png --maxwidth=" + std::to_string(width) + " --maxheight=" +
                         std::to_string(height) + " --maxsize -o " + png + " " + wmf + " >/dev/null 2>&1")
                            .c_str()),
            0);
  // Their picture: R G B per pixel, white as ground.
  ASSERT_EQ(std::system(("/usr/bin/python3 -c 'from PIL import Image\n"
                         "im = Image.open(\"" + png + "\").convert(\"RGB\")\n"
                         "print(im.width, im.height)\n"
                         "print(*[\"%d,%d,%d\" % p for p in im.getdata()])' > " + root.native("theirs.txt"))
                            .c_str()),
            0);
  std::istringstream theirs(root.read("theirs.txt"));
  int theirWidth = 0, theirHeight = 0;
  ASSERT_TRUE(theirs >> theirWidth >> theirHeight);
  ASSERT_EQ(theirWidth, width);
  ASSERT_EQ(theirHeight, height);
  int differing = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::string rgb;
      ASSERT_TRUE(theirs >> rgb);
      const bool theirInk = rgb != "255,255,255";
      const COLORREF mine = ours.bitmap->GetPixel(left + x, top + y);
      const bool myInk = mine != kBackground;
      if (myInk) {
        EXPECT_TRUE(mine == RGB(0, 128, 0) || mine == RGB(0, 160, 0)) << x << "," << y;
      }
      differing += theirInk != myInk;
    }
  EXPECT_LE(differing, width * height * 8 / 100);
}
