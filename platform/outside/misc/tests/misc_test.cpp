// The small outside libraries: pictures fitted to a size, bitmaps saved, servers registered,
// protocols passed through, windows brought to the front.
#include <gtest/gtest.h>

#include <string>

#include "forms/picture.h"
#include "outside/bitmaps.h"
#include "outside/fendrix.h"
#include "outside/halvek.h"
#include "outside/kdxhelp.h"
#include "outside/qyvsfwnd.h"
#include "win/recorder.h"
#include "win/testing.h"
#include "xavcomm/xavcomm.h"

namespace {

// Calls the exported functions on files and protocols under a test root and checks their answers,
// the files written and the events recorded. The bitmap tests share one process-wide handle table,
// so each deletes what it registers. The two-coloured picture lets the fitting test tell the left
// edge from the right after scaling.
class MiscTest : public win::test::RootTest {
 protected:
  // A 40 x 20 picture: red left half, blue right half.
  std::string writePicture(const char* name) {
    forms::Picture p(40, 20, forms::vbRed);
    for (int y = 0; y < 20; ++y)
      for (int x = 20; x < 40; ++x) p.SetPixel(x, y, forms::vbBlue);
    const std::string path = root.native(std::string("tmp/") + name);
    forms::SaveImageFile(p, path);
    return path;
  }
};

}  // namespace

TEST_F(MiscTest, LoadPictureFitsThePictureIntoTheSize) {
  const struct {
    const char* file;
    int32_t w, h;
    int32_t fittedW, fittedH;
  } rows[] = {
      /* 1 */ {"a.bmp", 20, 20, 20, 10},   // smaller, proportions kept
      /* 2 */ {"a.png", 100, 30, 60, 30},  // larger, limited by the height
      /* 3 */ {"a.bmp", 40, 20, 40, 20},   // the same size
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file);
    const std::string path = writePicture(row.file);
    // Fresh copies for each row, because LoadPicture overwrites both with the fitted size.
    int32_t w = row.w, h = row.h;
    HBITMAP bitmap = LoadPicture(path.c_str(), &w, &h, 0, 0xFFFFFF);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(w, row.fittedW);
    EXPECT_EQ(h, row.fittedH);
    forms::Picture p = outside::bitmapPicture(bitmap);
    ASSERT_EQ(p.Width(), row.fittedW);
    EXPECT_EQ(p.Pixel(0, 0), forms::vbRed);
    // The far corner checks the mapping at the edge: in row 2, x = 59 gives 59.5 / 1.5 = 39.67, so
    // source column 39, the last blue one.
    EXPECT_EQ(p.Pixel(row.fittedW - 1, row.fittedH - 1), forms::vbBlue);
    EXPECT_TRUE(outside::deleteBitmap(bitmap));
  }
  // Counts the handles of the whole process, so a bitmap left by another test run earlier in it
  // would fail here too.
  EXPECT_EQ(outside::bitmapCount(), 0u);

  int32_t w = 10, h = 10;
  EXPECT_EQ(LoadPicture(root.native("tmp/missing.png").c_str(), &w, &h, 0, 0), nullptr);
  EXPECT_EQ(w, 10);
  // The file exists this time, so the null answer comes from the width alone.
  int32_t zero = 0;
  EXPECT_EQ(LoadPicture(writePicture("b.bmp").c_str(), &zero, &h, 0, 0), nullptr);
}

TEST_F(MiscTest, SaveBitmapFromHandleWritesThePicture) {
  forms::Picture p(3, 2, forms::vbGreen);
  // One odd pixel in the last corner makes a flipped or mirrored picture differ from the original.
  p.SetPixel(2, 1, forms::vbBlack);
  HBITMAP bitmap = outside::registerBitmap(p);
  // The upper-case ending checks that the PNG choice ignores case.
  for (const char* name : {"shaft.bmp", "shaft.PNG"}) {
    SCOPED_TRACE(name);
    const std::string path = root.native(std::string("tmp/") + name);
    ASSERT_EQ(SaveBitmapFromHandle(bitmap, path.c_str(), -1), 1);
    EXPECT_TRUE(forms::LoadPicture(path).SamePixels(p));
  }
  // The PNG signature has its letters at bytes 1 to 3, after a non-letter byte.
  EXPECT_EQ(root.read("tmp/shaft.PNG").substr(1, 3), "PNG");
  EXPECT_EQ(root.read("tmp/shaft.bmp").substr(0, 2), "BM");
  outside::deleteBitmap(bitmap);
  // The handle is unknown once deleted, so the save answers 0.
  EXPECT_EQ(SaveBitmapFromHandle(bitmap, root.native("tmp/gone.bmp").c_str(), -1), 0);
}

TEST_F(MiscTest, RegistrationAndForegroundAreRecorded) {
  // Only the file's existence counts for the answer, so any content will do.
  ASSERT_TRUE(root.write("windows/msagent/agentctl.dll", "x"));
  EXPECT_EQ(RegisterOleObject(root.native("windows/msagent/agentctl.dll").c_str()), 1);
  EXPECT_EQ(RegisterOleObject(root.native("windows/none.dll").c_str()), 0);
  EXPECT_EQ(QyvSetForegroundWindow(reinterpret_cast<HWND>(4242)), 1);
  auto registered = win::recorder().events("register");
  // Two events, since the request for the missing file is recorded as well.
  ASSERT_EQ(registered.size(), 2u);
  EXPECT_EQ(registered[0].field("file"), root.native("windows/msagent/agentctl.dll"));
  auto foreground = win::recorder().events("foreground");
  ASSERT_EQ(foreground.size(), 1u);
  EXPECT_EQ(foreground[0].field("window"), "4242");
}

TEST_F(MiscTest, ConvertPassesTheProtocolThrough) {
  // 26 bytes hold a name of 25 characters and its terminator.
  char name[26] = "SHAFT1";
  ASSERT_EQ(Com_OpenProtocol(name), 1);
  // A stored value, read back after Convert, shows that the protocol's content was kept and not
  // just its name.
  ASSERT_EQ(Com_PutKeyWord(name, "Acad", "ReCalc", "1"), 1);
  EXPECT_EQ(Convert(name, 2), 1);
  EXPECT_STREQ(name, "SHAFT1");
  // Nine blanks and the terminator fill the 10 bytes that receive the value.
  char value[10] = "         ";
  EXPECT_EQ(Com_GetKeyWord(name, "Acad", "ReCalc", value), 1);
  EXPECT_STREQ(value, "1");
  char missing[26] = "NOSUCH";
  EXPECT_EQ(Convert(missing, 2), 0);
  // A refused name must come back unchanged too.
  EXPECT_STREQ(missing, "NOSUCH");
}
