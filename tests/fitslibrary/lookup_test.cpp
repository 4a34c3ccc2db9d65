// The limits-and-fits library where the installation keeps it: a module in <root>/bin finds the
// shared-tools folder <root>/Oxtrelle by its Rundholm.exe, loads DuDezUri.Dll from there, finds
// its 23 entry points and works its fit dialog to "H7/g6" at 25 mm by the script's "%" lines,
// with F1 reaching the module's help callback. Without the folder the library is not found.
#include <gtest/gtest.h>

#include <string>

#include "testsupport/process.h"
#include "win/testing.h"

namespace {

using testsupport::env;
using testsupport::readText;

class FitsLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root.write("bin/fitsprobe.arx", readText(env("TORQVANE_BUILD") + "/tests-bin/fitsprobe.arx")));
    ASSERT_TRUE(root.write("fits.scr",
                           "FITSPROBE\n%select 1005 H7\n%select 1006 g6\n%key F1\n%show\n%click 1\n"));
  }
  void installSharedTools() {
    for (const char* file : {"Oxtrelle/DuDezUri.Dll", "Oxtrelle/Rundholm.exe"})
      ASSERT_TRUE(root.write(file, readText(env("TORQVANE_INSTALL") + "/" + file))) << file;
  }
  std::string session() {
    const std::string transcript = root.native("fits.txt");
    EXPECT_EQ(testsupport::runProgram({env("TORQVANE_INSTALL") + "/bin/cadhost", "--root", root.path(), "--load",
                                       root.native("bin/fitsprobe.arx"), "--new", "Drawing1", "--script",
                                       root.native("fits.scr"), "--transcript", transcript}),
              0);
    return readText(transcript);
  }
  win::test::TempRoot root;
};

TEST_F(FitsLookup, TheModuleFindsTheLibraryAndWorksItsFitDialog) {
  installSharedTools();
  const std::string got = session();
  EXPECT_NE(got.find("\\Oxtrelle\\DuDezUri.Dll"), std::string::npos) << got;
  EXPECT_NE(got.find("[fitsprobe] 23 of 23 entry points found"), std::string::npos) << got;
  EXPECT_NE(got.find("[fitsprobe] help context 2002"), std::string::npos) << got;
  EXPECT_NE(got.find("Hole H7: +0.021 / 0 mm"), std::string::npos) << got;
  EXPECT_NE(got.find("Clearance fit: +0.007 to +0.041 mm"), std::string::npos) << got;
  EXPECT_NE(got.find("[fitsprobe] fit dialog answered 0: \"H7/g6\" at 25"), std::string::npos) << got;
  EXPECT_NE(got.find("[fitsprobe] g6 at 25: -0.007 -0.020"), std::string::npos) << got;
}

TEST_F(FitsLookup, WithoutTheSharedToolsFolderTheLibraryIsNotFound) {
  const std::string got = session();
  EXPECT_NE(got.find("[fitsprobe] library \\DuDezUri.Dll"), std::string::npos) << got;
  EXPECT_NE(got.find("[fitsprobe] the library did not load"), std::string::npos) << got;
}

TEST(RundholmStandIn, SaysThePartsProgramIsNotInstalled) {
  const std::string out = ::testing::TempDir() + "rundholm.out";
  EXPECT_EQ(testsupport::runProgram({env("TORQVANE_INSTALL") + "/Oxtrelle/Rundholm.exe"}, "/dev/null", out), 1);
  EXPECT_NE(readText(out).find("not part of this installation"), std::string::npos) << readText(out);
}

}  // namespace
