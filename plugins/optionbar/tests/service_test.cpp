// OptbarSrv and the application object: which toolbar is on screen after shows, temporary
// shows and hides, the fallback to option.mnu, the named values, the cache that is not read
// again, a layout file that cannot be read, and the saved position in the registry.
#include "optbarfixture.h"
#include <filesystem>

#include "cad/lisp.h"
#include "win/registry.h"

namespace {

using optbartest::OptbarTest;

const char kLayout[] =
    "***LINE\n[Line]\n[Close]_c;\n"
    "***CIRCLE\n[Circle]\n[2P]_2p;\n[3P]_3p;\n"
    "***ARC\n[Arc]\n[Centre]_c;\n";

TEST_F(OptbarTest, NothingToShowClosesTheToolbarAndAnswersZero) {
  layout(kLayout);
  ASSERT_EQ(1, service->showMenuForPrompt(nullptr, "LINE", nullptr, nullptr, 0));
  ASSERT_EQ("Line", title());
  EXPECT_EQ(0, service->showMenuForPrompt(nullptr, nullptr, nullptr, nullptr, 0));
  EXPECT_EQ(nullptr, bar());
  EXPECT_EQ("", app().saved.section);   // not temporary: the empty request is the saved one
  EXPECT_EQ(0, service->showMenuForPrompt(nullptr, "NOSUCH", nullptr, nullptr, 0));
  EXPECT_EQ(nullptr, bar());
}

TEST_F(OptbarTest, AMissingLayoutFileFallsBackToOptionMnu) {
  layout(kLayout);
  EXPECT_EQ(1, service->showMenuForPrompt("nowhere.mnu", "CIRCLE", nullptr, nullptr, 0));
  EXPECT_EQ("Circle", title());
  EXPECT_EQ(path("option.mnu"), app().saved.path);
  // A layout file that is found is used.
  layout("***CIRCLE\n[Own circle]\n[x]x\n", "own.mnu");
  EXPECT_EQ(1, service->showMenuForPrompt("own.mnu", "CIRCLE", nullptr, nullptr, 0));
  EXPECT_EQ("Own circle", title());
}

TEST_F(OptbarTest, HideAfterTwoTemporaryShowsBringsBackTheLastNonTemporaryToolbar) {
  layout(kLayout);
  ASSERT_EQ(1, service->showMenuForPrompt(nullptr, "LINE", nullptr, nullptr, 0));
  ASSERT_EQ(1, service->showMenuForPrompt(nullptr, "CIRCLE", nullptr, nullptr, 1));
  ASSERT_EQ(1, service->showForCommand("Yes/No", "Sure?", 1));
  EXPECT_EQ("Sure?", title());
  EXPECT_EQ(0, following());
  service->hide();
  EXPECT_EQ("Line", title());
  EXPECT_EQ(1, following());
  EXPECT_EQ(0, app().temporaryShown);
  service->hide();   // a non-temporary toolbar just goes
  EXPECT_EQ(nullptr, bar());
  service->hide();   // nothing left: still enabled
  EXPECT_EQ(nullptr, bar());
  EXPECT_EQ(1, following());
}

TEST_F(OptbarTest, AnUnreadableLayoutFileLeavesTheCurrentToolbar) {
  layout(kLayout);
  ASSERT_EQ(1, service->showMenuForPrompt(nullptr, "LINE", nullptr, nullptr, 0));
  ASSERT_TRUE(std::filesystem::remove(root.native("bin/option.mnu")));
  // Neither the named file nor option.mnu is found; the file beside the module cannot be read.
  EXPECT_EQ(0, service->showMenuForPrompt("other.mnu", "ARC", nullptr, nullptr, 0));
  EXPECT_EQ("Line", title());
  EXPECT_EQ("LINE", app().saved.section);
  // A file that is a folder cannot be read either.
  ASSERT_TRUE(root.write("bin/dir.mnu/x", ""));
  EXPECT_EQ(0, service->showMenuForPrompt("dir.mnu", "ARC", nullptr, nullptr, 0));
  EXPECT_EQ("Line", title());
}

TEST_F(OptbarTest, AChangedLayoutFileIsReadAgain) {
  layout(kLayout);
  ASSERT_EQ(1, service->showMenuForPrompt(nullptr, "ARC", nullptr, nullptr, 0));
  layout("***ARC\n[Changed arc]\n[x]x\n");
  ASSERT_EQ(1, service->showMenuForPrompt(nullptr, "ARC", nullptr, nullptr, 0));
  EXPECT_EQ("Changed arc", title());
}

TEST_F(OptbarTest, NamedValuesIgnoreCaseAndAnEmptyValueRemovesOne) {
  service->setValue("Mode", CString("1|2"));
  std::string value;
  EXPECT_TRUE(app().lookupValue("MODE", value));
  EXPECT_EQ("1|2", value);
  EXPECT_TRUE(app().lookupValue("mode", value));
  service->setValue("mOdE", CString("3"));
  EXPECT_TRUE(app().lookupValue("Mode", value));
  EXPECT_EQ("3", value);
  service->setValue("Mode", CString(""));
  EXPECT_FALSE(app().lookupValue("MODE", value));
  EXPECT_EQ("", value);
  service->setValue(nullptr, CString("x"));   // a null name is the empty name
  EXPECT_TRUE(app().lookupValue("", value));
}

TEST_F(OptbarTest, VariablesResolveFromValuesThenAutoLispThenTheRegistry) {
  TQKernelSrv* kernel = tqKernelSrv();
  ASSERT_TRUE(kernel);
  kernel->setRegStringAbs(HKEY_CURRENT_USER, "Software\\Dulmo\\OptionMenu\\General", "RADII", "7|8");
  kernel->setRegStringAbs(HKEY_CURRENT_USER, "Software\\Dulmo\\OptionMenu\\General", nullptr, "#2");
  EXPECT_EQ("7|8", app().resolveVariable("radii"));
  resbuf symbol{};
  symbol.restype = RTSTR;
  symbol.resval.rstring = const_cast<char*>("  5|6\t");
  ASSERT_EQ(RTNORM, acedPutSym("RADII", &symbol));
  EXPECT_EQ("5|6", app().resolveVariable("RADII"));
  service->setValue("radii", CString("1|2"));
  EXPECT_EQ("1|2", app().resolveVariable("RADII"));
  EXPECT_EQ("#2", app().resolveVariable(""));   // the unnamed selection reads the key's own value
}

TEST_F(OptbarTest, PositionIsReadFromAndWrittenToTheRegistry) {
  TQKernelSrv* kernel = tqKernelSrv();
  kernel->setRegStringAbs(HKEY_CURRENT_USER, kOptbarRegKey, "LastX", "120");
  kernel->setRegStringAbs(HKEY_CURRENT_USER, kOptbarRegKey, "LastY", "-30");
  app().loadPosition();
  EXPECT_EQ(120, app().lastX);
  EXPECT_EQ(-30, app().lastY);
  app().savePosition(7, 9);
  CString x, y;
  ASSERT_TRUE(kernel->getRegStringAbs(HKEY_CURRENT_USER, kOptbarRegKey, "LastX", x));
  ASSERT_TRUE(kernel->getRegStringAbs(HKEY_CURRENT_USER, kOptbarRegKey, "LastY", y));
  EXPECT_EQ("7", std::string(x));
  EXPECT_EQ("9", std::string(y));
}

}  // namespace
