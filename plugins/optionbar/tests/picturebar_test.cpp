// Pictures on the toolbar: picture buttons loaded from the layout's folder (plain files and
// packages), from where the kernel finds the name, else the module's button bitmap; the picture
// above the controls, which move down below it; and no package library at all.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "optbarfixture.h"
#include "packagelib.h"
#include "picturebytes.h"

namespace {

using optbartest::OptbarTest;

class PictureBarTest : public OptbarTest {
 protected:
  void SetUp() override {
    OptbarTest::SetUp();
    CTQPackageLib::release();
  }
  void TearDown() override {
    OptbarTest::TearDown();
    CTQPackageLib::release();
  }
  static std::string solid(int width, int height, uint32_t rgb) {
    return picturetest::bitmap24(std::vector<std::vector<uint32_t>>(height, std::vector<uint32_t>(width, rgb))).data;
  }
  static CTQBarButton* button(int n) { return dynamic_cast<CTQBarButton*>(bar()->GetDlgItem(kOptbarFirstItemId + n)); }
  // The button drawn on a raster of its size: the colour at its centre.
  static COLORREF drawnCentre(int n) {
    CTQBarButton* b = button(n);
    CRect rect;
    b->GetClientRect(&rect);
    CBitmap raster;
    raster.CreateBitmap(rect.Width(), rect.Height(), RGB(1, 1, 1));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&raster);
    DRAWITEMSTRUCT item{};
    item.hDC = dc.m_hDC;
    item.rcItem = rect;
    b->DrawItem(&item);
    return dc.GetPixel(rect.Width() / 2, rect.Height() / 2);
  }
  void pictures() {
    ASSERT_TRUE(root.write("bin/red.bmp", solid(16, 15, 0xFF0000)));
    ASSERT_TRUE(root.write("bin/sub/green.bmp", solid(16, 15, 0x00FF00)));
    ASSERT_TRUE(root.write("bin/sub/blue.bin", solid(8, 8, 0x0000FF)));
    ASSERT_EQ(std::system(("/usr/bin/python3 -c 'import zipfile\n"
                           "with zipfile.ZipFile(\"" + root.native("bin/sub/icons.pkg") + "\", \"w\") as z:\n"
                           "  z.write(\"" + root.native("bin/sub/blue.bin") + "\", \"blue.bmp\")'")
                              .c_str()),
              0);
    layout("***P\n[Pictures]\n[_Button(green.bmp)]g\n[_Button(icons.pkg|blue.bmp)]b\n[_Button(red.bmp)]r\n"
           "[_Button(missing.bmp)]m\n",
           "sub/option.mnu");
  }
};

}  // namespace

TEST_F(PictureBarTest, PictureButtonsShowTheirPicturesOrTheButtonBitmap) {
  pictures();
  ASSERT_TRUE(root.copyFromInstall("tools"));
  ASSERT_EQ(1, service->showMenuForPrompt("sub\\option.mnu", "P", nullptr, nullptr, 0));
  ASSERT_EQ(4u, bar()->items().size());
  struct Row {
    const char* what;
    bool fromResource;
    COLORREF centre;
  } rows[] = {
      /* 0 */ {"the layout's folder", false, RGB(0, 255, 0)},
      /* 1 */ {"a package in the layout's folder, 8 x 8 grown to 15 x 15", false, RGB(0, 0, 255)},
      /* 2 */ {"where the kernel finds it", false, RGB(255, 0, 0)},
      /* 3 */ {"nowhere: the button bitmap", true, GetSysColor(COLOR_BTNFACE)},
  };
  for (int n = 0; n < 4; ++n) {
    SCOPED_TRACE(rows[n].what);
    ASSERT_TRUE(button(n));
    ASSERT_TRUE(button(n)->picture());
    EXPECT_EQ(button(n)->pictureFromResource(), rows[n].fromResource);
    EXPECT_EQ(button(n)->picture()->GetSize().cy, 15);
    EXPECT_EQ(drawnCentre(n), rows[n].centre);
    EXPECT_EQ(place(n).Width(), bar()->rowHeight());
  }
  EXPECT_EQ(button(1)->picture()->GetSize().cx, 15);
}

// What a toolbar reads is kept until its file changes: shown again, the pictures (plain, in a
// package, found by the kernel, missing) and the layout are not read again; a picture or a layout
// written anew is.
TEST_F(PictureBarTest, PicturesAndTheLayoutAreReadAgainOnlyWhenTheirFileChanges) {
  pictures();
  ASSERT_TRUE(root.copyFromInstall("tools"));
  const unsigned long before = tqPictureReads();
  ASSERT_EQ(1, service->showMenuForPrompt("sub\\option.mnu", "P", nullptr, nullptr, 0));
  const unsigned long first = tqPictureReads();
  EXPECT_GT(first, before);
  for (int again = 0; again < 3; ++again) {
    ASSERT_EQ(1, service->showMenuForPrompt("sub\\option.mnu", "P", nullptr, nullptr, 0));
    EXPECT_EQ(tqPictureReads(), first);
    EXPECT_EQ(drawnCentre(0), RGB(0, 255, 0));
    EXPECT_EQ(drawnCentre(2), RGB(255, 0, 0));
  }
  ASSERT_TRUE(root.write("bin/sub/green.bmp", solid(16, 15, 0xFFFF00)));
  layout("***P\n[Pictures]\n[_Button(green.bmp)]g\n[_Button(red.bmp)]r\n", "sub/option.mnu");
  ASSERT_EQ(1, service->showMenuForPrompt("sub\\option.mnu", "P", nullptr, nullptr, 0));
  EXPECT_EQ(bar()->items().size(), 2u);
  // The new green.bmp, and red.bmp looked for again in the folder that changed with it.
  EXPECT_GT(tqPictureReads(), first);
  EXPECT_LE(tqPictureReads(), first + 2);
  EXPECT_EQ(drawnCentre(0), RGB(255, 255, 0));
  EXPECT_EQ(drawnCentre(1), RGB(255, 0, 0));
}

TEST_F(PictureBarTest, WithoutThePackageLibraryEveryButtonShowsTheButtonBitmap) {
  pictures();
  ASSERT_EQ(1, service->showMenuForPrompt("sub\\option.mnu", "P", nullptr, nullptr, 0));
  for (int n = 0; n < 4; ++n) {
    ASSERT_TRUE(button(n) && button(n)->picture()) << n;
    EXPECT_TRUE(button(n)->pictureFromResource()) << n;
    EXPECT_EQ(button(n)->picture()->GetSize(), CSize(16, 15)) << n;
  }
}

TEST_F(PictureBarTest, TheToolbarPictureSitsAboveTheControls) {
  ASSERT_TRUE(root.copyFromInstall("tools"));
  std::vector<std::vector<uint32_t>> rows(10, std::vector<uint32_t>(40, 0xFF0000));
  rows[5][20] = 0xC0C0C0;
  ASSERT_TRUE(root.write("pics/banner.bmp", picturetest::bitmap24(rows).data));
  const std::string banner = win::windowsPath(root.native("pics/banner.bmp"));
  layout("***P\n[Pictured]\n[_Picture(" + banner + ")]\n[Alpha]a\n[Beta]b\n***N\n[Plain]\n[_Picture(none.bmp)]\n"
         "[Alpha]a\n[Beta]b\n");
  ASSERT_EQ(1, service->showMenuForPrompt(nullptr, "N", nullptr, nullptr, 0));
  CRect plainWindow;
  bar()->GetWindowRect(&plainWindow);
  EXPECT_EQ(bar()->picture(), nullptr);
  EXPECT_EQ(place(0).top, 4);

  ASSERT_EQ(1, service->showMenuForPrompt(nullptr, "P", nullptr, nullptr, 0));
  ASSERT_TRUE(bar()->picture());
  // Alpha (42) and Beta (36) make the box 78 wide: 40 x 10 grows to 78 x 19.
  EXPECT_EQ(bar()->picture()->GetSize(), CSize(78, 19));
  EXPECT_EQ(place(0), CRect(4, 4 + 23, 46, 4 + 23 + bar()->rowHeight()));
  EXPECT_EQ(place(1).top, 4 + 23);
  CRect window;
  bar()->GetWindowRect(&window);
  EXPECT_EQ(window.Height(), plainWindow.Height() + 23);
  EXPECT_EQ(window.Width(), plainWindow.Width());

  // Painted centred at the top: light grey shows the face.
  bar()->Invalidate();
  bar()->UpdateWindow();
  const std::string png = root.native("bar.png");
  ASSERT_TRUE(mfc::savePicturePng(*bar(), png));
  CRect client;
  bar()->GetClientRect(&client);
  const int left = (client.Width() - 78) / 2;
  const std::string out = root.native("pixels.txt");
  ASSERT_EQ(std::system(("/usr/bin/python3 -c 'from PIL import Image\n"
                         "im = Image.open(\"" + png + "\").convert(\"RGB\")\n"
                         "print(*[\"%02X%02X%02X\" % im.getpixel(p) for p in [(" + std::to_string(left) + ", 4), (" +
                         std::to_string(left + 77) + ", 22), (" + std::to_string(left + 39) + ", 14), (" +
                         std::to_string(left - 1) + ", 10), (" + std::to_string(left) + ", 23)]])' > " + out)
                            .c_str()),
            0);
  EXPECT_EQ(root.read("pixels.txt"), "FF0000 FF0000 C0C0C0 C0C0C0 C0C0C0\n");
}
