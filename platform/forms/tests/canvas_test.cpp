// The picture canvas: user scale with y up, lines and boxes, the XOR pen erasing by redrawing,
// circles and arcs, text from a real font, and BMP/PNG files read back by an independent reader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "forms/canvas.h"
#include "forms/error.h"
#include "forms/picture.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/testing.h"

namespace {

using namespace forms;

constexpr double kPi = 3.14159265358979323846;

// A white canvas of w x h pixels.
Canvas MakeCanvas(int w, int h) {
  Canvas c;
  c.SetTarget(Picture(w, h));
  c.SetBackColor(vbWhite);
  c.SetForeColor(vbBlack);
  c.Cls();
  return c;
}

int CountPixels(const Picture& p, Color c) {
  int n = 0;
  for (int y = 0; y < p.Height(); ++y)
    for (int x = 0; x < p.Width(); ++x) n += p.Pixel(x, y) == c;
  return n;
}

TEST(Canvas, UserScaleWithYUp) {
  Canvas c = MakeCanvas(200, 50);
  c.Scale(0, 25, 100, -25);  // 2 pixels a unit across, 1 down  // axis in the middle, y up
  EXPECT_DOUBLE_EQ(c.ScaleLeft(), 0);
  EXPECT_DOUBLE_EQ(c.ScaleTop(), 25);
  EXPECT_DOUBLE_EQ(c.ScaleWidth(), 100);
  EXPECT_DOUBLE_EQ(c.ScaleHeight(), -50);
  EXPECT_EQ(c.ScaleMode(), vbUser);
  // Rows of the table: user point -> pixel.
  struct Row { double x, y; int px, py; };
  const Row rows[] = {
      /* 1 */ {0, 0, 0, 25},
      /* 2 */ {50, 20, 100, 5},
      /* 3 */ {0, 25, 0, 0},
      /* 4 */ {99.5, -24, 199, 49},
      /* 5 */ {10.2, 0.4, 20, 25},   // 20.4 -> 20, 24.6 -> 25
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.x << "," << r.y);
    c.PSet(r.x, r.y, vbRed);
    EXPECT_EQ(c.Target().Pixel(r.px, r.py), vbRed);
    EXPECT_EQ(c.Point(r.x, r.y), static_cast<long>(vbRed));
  }
  EXPECT_EQ(c.Point(500, 0), -1);
  // ScaleX/ScaleY convert between units; y keeps the sign of the user scale.
  EXPECT_DOUBLE_EQ(c.ScaleX(30, vbTwips, vbUser), 1);
  EXPECT_DOUBLE_EQ(c.ScaleY(1, vbPixels, vbUser), -1);
  EXPECT_DOUBLE_EQ(c.ScaleX(2, vbUser, vbPixels), 4);
  c.Scale();
  EXPECT_EQ(c.ScaleMode(), vbTwips);
  EXPECT_DOUBLE_EQ(c.ScaleWidth(), 200 * 15);
  c.SetScaleMode(vbPixels);
  EXPECT_DOUBLE_EQ(c.ScaleHeight(), 50);
  EXPECT_THROW(c.SetScaleWidth(0), InvalidValueError);
}

TEST(Canvas, LinesBoxesAndTheCurrentPoint) {
  Canvas c = MakeCanvas(20, 20);
  c.SetScaleMode(vbPixels);
  c.Line(2, 2, 10, 2);
  EXPECT_EQ(CountPixels(c.Target(), vbBlack), 9);  // both ends drawn
  EXPECT_DOUBLE_EQ(c.CurrentX(), 10);
  c.LineTo(10, 6, vbBlue);                          // Line -(10, 6) continues from (10, 2)
  EXPECT_EQ(c.Target().Pixel(10, 6), vbBlue);
  EXPECT_EQ(c.Target().Pixel(10, 3), vbBlue);
  c.Cls();
  EXPECT_EQ(c.CurrentX(), 0);
  c.Line(1, 1, 5, 4, vbRed, LineBox::B);
  EXPECT_EQ(CountPixels(c.Target(), vbRed), 2 * 5 + 2 * 2);  // outline of a 5 x 4 box
  EXPECT_EQ(c.Target().Pixel(3, 2), vbWhite);
  c.Line(1, 1, 5, 4, vbGreen, LineBox::BF);
  EXPECT_EQ(CountPixels(c.Target(), vbGreen), 20);
  // A box with a solid fill style is filled with FillColor inside its outline.
  c.Cls();
  c.SetFillStyle(vbFSSolid);
  c.SetFillColor(vbYellow);
  c.Line(1, 1, 5, 4, vbRed, LineBox::B);
  EXPECT_EQ(CountPixels(c.Target(), vbYellow), 3 * 2);
  // Styles: a dotted line has gaps, a wide line is solid and thicker.
  c.Cls();
  c.SetFillStyle(vbFSTransparent);
  c.SetDrawStyle(vbDot);
  c.Line(0, 0, 17, 0);
  EXPECT_EQ(CountPixels(c.Target(), vbBlack), 9);  // 3 on, 3 off
  c.Cls();
  c.SetDrawWidth(3);
  c.Line(5, 10, 15, 10);
  EXPECT_EQ(c.Target().Pixel(10, 9), vbBlack);
  EXPECT_EQ(c.Target().Pixel(10, 11), vbBlack);
  EXPECT_EQ(c.Target().Pixel(10, 12), vbWhite);
}

TEST(Canvas, XorPenErasesByRedrawing) {
  Canvas c = MakeCanvas(120, 80);
  c.Scale(-10, 40, 110, -40);
  // Some drawing underneath in copy mode.
  c.SetForeColor(vbBlue);
  c.Line(0, 0, 100, 0);
  c.Circle(50, 0, 20);
  c.SetDrawStyle(vbDashDot);
  c.Line(-10, 5, 110, 5, vbGreen);
  c.SetDrawStyle(vbSolid);
  const Picture before = c.Target().Clone();
  // A drag outline in XOR: triangle, box fill, wide line, circle, arc and text, drawn twice.
  auto outline = [&](double x) {
    c.SetForeColor(vbYellow);
    c.Line(x, 0, x + 5, -10);
    c.LineTo(x - 5, -10);
    c.LineTo(x, 0);
    c.Line(x - 3, 30, x + 3, 20, vbButtonFace, LineBox::BF);
    c.SetDrawWidth(2);
    c.Line(x, 0, x, 35);
    c.SetDrawWidth(1);
    c.Circle(x, 10, 8);
    c.Circle(x, 10, 12, {}, 3 * kPi / 2, kPi / 2);
    c.SetCurrentX(x);
    c.SetCurrentY(-20);
    c.Print("L=123.5");
  };
  c.SetDrawMode(vbXorPen);
  outline(30);
  EXPECT_FALSE(c.Target().SamePixels(before));
  outline(30);
  EXPECT_TRUE(c.Target().SamePixels(before));
  // Moving the outline: erase at the old place, draw at the new, erase again.
  outline(40);
  outline(40);
  outline(70);
  outline(70);
  EXPECT_TRUE(c.Target().SamePixels(before));
  EXPECT_EQ(c.DrawMode(), vbXorPen);
}

TEST(Canvas, CirclesArcsAndAspect) {
  Canvas c = MakeCanvas(101, 101);
  c.Scale(-50, 50, 51, -51);  // 1 unit = 1 pixel, y up, centre at pixel (50, 50)
  c.Circle(0, 0, 20, vbRed);
  // On the circle at 0, 90, 180, 270 degrees.
  EXPECT_EQ(c.Point(20, 0), static_cast<long>(vbRed));
  EXPECT_EQ(c.Point(0, 20), static_cast<long>(vbRed));
  EXPECT_EQ(c.Point(-20, 0), static_cast<long>(vbRed));
  EXPECT_EQ(c.Point(0, -20), static_cast<long>(vbRed));
  EXPECT_EQ(c.Point(0, 0), static_cast<long>(vbWhite));
  // An arc from 3*pi/2 through 0 to pi/2 is the right half only (counter-clockwise, y up).
  c.Cls();
  c.Circle(0, 0, 20, vbBlue, 4.712389, 1.5707964);
  EXPECT_EQ(c.Point(20, 0), static_cast<long>(vbBlue));
  EXPECT_EQ(c.Point(-20, 0), static_cast<long>(vbWhite));
  EXPECT_EQ(c.Point(14, 14), static_cast<long>(vbBlue));
  // A quarter arc from 0 to pi/2 lies in the upper right quarter.
  c.Cls();
  c.Circle(0, 0, 20, vbBlue, 0, kPi / 2);
  EXPECT_EQ(c.Point(14, 14), static_cast<long>(vbBlue));
  EXPECT_EQ(c.Point(14, -14), static_cast<long>(vbWhite));
  // Negative angles draw the radii too (a pie).
  c.Cls();
  c.Circle(0, 0, 20, vbBlue, -0.0001, -kPi / 2);
  EXPECT_EQ(c.Point(10, 0), static_cast<long>(vbBlue));
  EXPECT_EQ(c.Point(0, 10), static_cast<long>(vbBlue));
  // Aspect below 1: the radius is the horizontal half-axis; above 1 the vertical one.
  c.Cls();
  c.Circle(0, 0, 20, vbBlue, {}, {}, 0.5);
  EXPECT_EQ(c.Point(20, 0), static_cast<long>(vbBlue));
  EXPECT_EQ(c.Point(0, 10), static_cast<long>(vbBlue));
  c.Cls();
  c.Circle(0, 0, 20, vbBlue, {}, {}, 2.0);
  EXPECT_EQ(c.Point(10, 0), static_cast<long>(vbBlue));
  EXPECT_EQ(c.Point(0, 20), static_cast<long>(vbBlue));
  // A solid fill paints the inside with FillColor.
  c.Cls();
  c.SetFillStyle(vbFSSolid);
  c.SetFillColor(vbGreen);
  c.Circle(0, 0, 10, vbBlack);
  EXPECT_EQ(c.Point(0, 0), static_cast<long>(vbGreen));
  EXPECT_EQ(c.Point(10, 0), static_cast<long>(vbBlack));
  EXPECT_THROW(c.Circle(0, 0, -1), Error);
  EXPECT_THROW(c.Circle(0, 0, 5, {}, {}, {}, 0.0), Error);
}

TEST(Canvas, TextFromARealFont) {
  Canvas c = MakeCanvas(200, 60);
  c.SetScaleMode(vbPixels);
  Font f("MS Sans Serif", 8.25);
  c.SetFont(f);
  const double w1 = c.TextWidth("Shaft"), h1 = c.TextHeight("Shaft");
  EXPECT_GT(w1, 20);
  EXPECT_LT(w1, 45);
  EXPECT_GE(h1, 11);
  EXPECT_LE(h1, 16);
  EXPECT_DOUBLE_EQ(c.TextHeight("a\nb"), 2 * h1);
  EXPECT_DOUBLE_EQ(c.TextWidth("ab\r\nabcd"), c.TextWidth("abcd"));
  f.SetBold(true);
  c.SetFont(f);
  EXPECT_GT(c.TextWidth("Shaft"), w1);  // the bold face is wider
  // The same text gives the same pixels each time.
  c.SetCurrentX(5);
  c.SetCurrentY(5);
  c.Print("Shaft 123");
  EXPECT_GT(CountPixels(c.Target(), vbWhite), 0);
  EXPECT_LT(CountPixels(c.Target(), vbWhite), 200 * 60);
  EXPECT_DOUBLE_EQ(c.CurrentX(), 0);
  EXPECT_DOUBLE_EQ(c.CurrentY(), 5 + h1);
  Picture first = c.Target().Clone();
  c.Cls();
  c.SetCurrentX(5);
  c.SetCurrentY(5);
  c.Print("Shaft 123");
  EXPECT_TRUE(c.Target().SamePixels(first));
  // Twips: TextWidth in twips is 15 times the pixels.
  c.Scale();
  EXPECT_DOUBLE_EQ(c.TextWidth("Shaft"), 15 * c.ScaleX(c.TextWidth("Shaft"), vbTwips, vbPixels));
  // Size is kept to four decimals.
  Font g;
  g.SetSize(10.123456);
  EXPECT_DOUBLE_EQ(g.Size(), 10.1235);
  EXPECT_THROW(g.SetSize(0), InvalidValueError);
}

class PictureFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("forms-pic-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  std::filesystem::path dir_;
};

// A small picture with distinct corner colours.
Picture Sample() {
  Picture p(7, 5, vbWhite);  // odd width: rows need padding in a BMP
  p.SetPixel(0, 0, RGB(255, 0, 0));
  p.SetPixel(6, 0, RGB(0, 255, 0));
  p.SetPixel(0, 4, RGB(0, 0, 255));
  p.SetPixel(6, 4, RGB(10, 20, 30));
  return p;
}

// A report's graph saved under its fixed name in the root's shared tmp/ replaces a link planted
// there; the file the link named stays as it was.
TEST(PictureFilesInTheRoot, AGraphInTheRootsTmpIsNeverWrittenThroughALink) {
  win::test::TempRoot root;
  ASSERT_TRUE(root.write("mine.txt", "mine"));
  ASSERT_TRUE(win::makeDirectories(root.native("tmp")));
  std::filesystem::create_symlink(root.native("mine.txt"), root.native("tmp/GRAPH1.BMP"));
  SavePicture(Sample(), win::windowsPath(root.native("tmp/GRAPH1.BMP")));
  EXPECT_EQ(root.read("mine.txt"), "mine");
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(root.native("tmp/GRAPH1.BMP"))));
  EXPECT_EQ(root.read("tmp/GRAPH1.BMP").substr(0, 2), "BM");
}

TEST_F(PictureFiles, BmpAndPngReadBackByPil) {
  const Picture p = Sample();
  SavePicture(p, Path("a.bmp"));
  SaveImageFile(p, Path("a.PNG"));
  const std::string script = Path("check.py");
  std::ofstream(script) << "import sys\nfrom PIL import Image\n"
                           "for name in sys.argv[1:]:\n"
                           "    raw = Image.open(name)\n"
                           "    im = raw.convert('RGB')\n"
                           "    px = im.load()\n"
                           "    print(raw.format, im.size[0], im.size[1], px[0,0], px[6,0], px[0,4], px[6,4], px[3,2])\n";
  const std::string cmd = "/usr/bin/python3 " + script + " " + Path("a.bmp") + " " + Path("a.PNG") + " > " + Path("out.txt");
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(Path("out.txt"));
  std::string bmpLine, pngLine;
  std::getline(in, bmpLine);
  std::getline(in, pngLine);
  const std::string pixels = " 7 5 (255, 0, 0) (0, 255, 0) (0, 0, 255) (10, 20, 30) (255, 255, 255)";
  EXPECT_EQ(bmpLine, "BMP" + pixels);
  EXPECT_EQ(pngLine, "PNG" + pixels);
  // And back through our own reader.
  EXPECT_TRUE(LoadPicture(Path("a.bmp")).SamePixels(p));
  EXPECT_TRUE(LoadPicture(Path("a.PNG")).SamePixels(p));
}

TEST_F(PictureFiles, ReadsPilBitmapsAndReportsBadFiles) {
  // Palette (8-bit) and 32-bit BMPs written by PIL.
  const std::string cmd = "/usr/bin/python3 -c \"from PIL import Image\n"
                          "im = Image.new('RGB', (3, 2), (1, 2, 3)); im.putpixel((2, 1), (200, 100, 50))\n"
                          "im.save('" + Path("rgb.bmp") + "')\n"
                          "im.convert('P', palette=Image.ADAPTIVE, colors=4).save('" + Path("pal.bmp") + "')\n"
                          "im.convert('RGBA').save('" + Path("rgba.bmp") + "')\"";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  for (const char* name : {"rgb.bmp", "pal.bmp", "rgba.bmp"}) {
    SCOPED_TRACE(name);
    Picture p = LoadPicture(Path(name));
    ASSERT_EQ(p.Width(), 3);
    ASSERT_EQ(p.Height(), 2);
    EXPECT_EQ(p.Pixel(0, 0), RGB(1, 2, 3));
    EXPECT_EQ(p.Pixel(2, 1), RGB(200, 100, 50));
  }
  std::ofstream(Path("bad.bmp")) << "BM not really";
  try {
    LoadPicture(Path("bad.bmp"));
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), kInvalidPicture);
  }
  try {
    LoadPicture(Path("missing.bmp"));
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), kFileNotFound);
  }
  EXPECT_TRUE(LoadPicture("").Empty());
}

}  // namespace
