// cadhost end to end with the MFC subset: a module's modal dialog driven by "%" lines, a modeless
// window clicked, its combo chosen and the window moved while LINE waits for its second point,
// a popup menu with a submenu answered each way, and the calls on window handles recorded.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "testsupport/faultydisk.h"
#include "testsupport/process.h"
#include "win/testing.h"

namespace {

using testsupport::env;

using testsupport::readText;

TEST(CadhostMfc, DialogsModelessWindowAndMenusMatchTheGoldenTranscript) {
  win::test::TempRoot root;
  const std::string cadhost = env("TORQVANE_INSTALL") + "/bin/cadhost";
  const std::string module = env("TORQVANE_BUILD") + "/tests-bin/mfcprobe.arx";
  const std::string golden = env("TORQVANE_SOURCE") + "/apps/cadhost/tests/golden/mfc/";
  const std::string transcriptFile = root.native("transcript.txt"), out = root.native("out.dxf");
  EXPECT_EQ(testsupport::runProgram({cadhost, "--root", root.path(), "--load", module, "--new", "Drawing1", "--script",
                                     golden + "script.scr", "--save", out, "--transcript", transcriptFile}),
            0);
  const std::string got = readText(transcriptFile);
  const std::string expected = readText(golden + "transcript.txt");
  EXPECT_EQ(got, expected) << "the new transcript is in " << golden << "transcript.new";
  if (got != expected) std::ofstream(golden + "transcript.new", std::ios::binary) << got;
  // LINE finished after the window's lines: one line from 0,0 to 10,0 in the drawing.
  const std::string drawing = readText(out);
  EXPECT_NE(drawing.find("LINE"), std::string::npos);
}

// At the terminal a dialog asks at its "Dialog:" prompt before it reads the answer; in a script
// with no answer line for it, it says why it ends as cancelled.
TEST(CadhostMfc, DialogPromptComesFirstAndAnUnansweredDialogSaysSo) {
  win::test::TempRoot root;
  const std::string cadhost = env("TORQVANE_INSTALL") + "/bin/cadhost";
  const std::string module = env("TORQVANE_BUILD") + "/tests-bin/mfcprobe.arx";
  const std::string said = root.native("said.txt");
  root.write("typed.txt", "MFCDIALOG\nclick 1\nQUIT\n");
  EXPECT_EQ(testsupport::runProgram({cadhost, "--root", root.path(), "--load", module}, root.native("typed.txt"), said), 0);
  EXPECT_NE(readText(said).find("Dialog: \n[mfcprobe] dialog ended with 1"), std::string::npos) << readText(said);

  root.write("s.scr", "MFCDIALOG\nLINE 0,0 1,1 \n");
  EXPECT_EQ(testsupport::runProgram({cadhost, "--root", root.path(), "--load", module, "--script", root.native("s.scr")},
                                    "/dev/null", said),
            0);
  EXPECT_NE(readText(said).find("Dialog \"Controls\" cancelled: the input has no answer line for it.\n"
                                "[mfcprobe] dialog ended with 2"),
            std::string::npos)
      << readText(said);
}

// A dialog line that no dialog of its command took is named with its line and dropped, so that the
// next dialog (here in another drawing) does not take it; under --strict it fails the run.
TEST(CadhostMfc, ADialogLineNoDialogTookIsNamedAndDropped) {
  win::test::TempRoot root;
  const std::string cadhost = env("TORQVANE_INSTALL") + "/bin/cadhost";
  const std::string module = env("TORQVANE_BUILD") + "/tests-bin/mfcprobe.arx";
  const std::string out = root.native("out.txt"), err = root.native("err.txt");
  root.write("s.scr", "MFCDIALOG\n%press OK\n%select 1001 50\nLINE 0,0 1,1 \nNEW B\nMFCDIALOG\n%press OK\n");
  for (const bool strict : {false, true}) {
    SCOPED_TRACE(strict ? "--strict" : "not strict");
    std::vector<std::string> args = {cadhost, "--root", root.path(), "--load", module,
                                     "--script", root.native("s.scr")};
    if (strict) args.push_back("--strict");
    EXPECT_EQ(testsupport::runProgram(args, "/dev/null", out, err), strict ? 4 : 0);
    const std::string said = readText(err);
    EXPECT_NE(said.find("The dialog line \"%select 1001 50\" (line 3) was taken by no dialog of MFCDIALOG: it is "
                        "dropped.\n"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("line 3: %select 1001 50\n") != std::string::npos, strict) << said;
    // Both dialogs end with OK, neither with the dropped line's width.
    const std::string shown = readText(out);
    EXPECT_NE(shown.find("[mfcprobe] dialog ended with 1", shown.find("New drawing \"B.dxf\"")), std::string::npos)
        << shown;
    EXPECT_EQ(shown.find("width 50"), std::string::npos) << shown;
  }
}

// A dialog of a command cancelled at its prompt takes no line: it ends as cancelled, and the
// lines meant for it are named and dropped, not taken by a later dialog.
TEST(CadhostMfc, ADialogOfACancelledCommandTakesNoLine) {
  win::test::TempRoot root;
  const std::string cadhost = env("TORQVANE_INSTALL") + "/bin/cadhost";
  const std::string module = env("TORQVANE_BUILD") + "/tests-bin/mfcprobe.arx";
  const std::string out = root.native("out.txt"), err = root.native("err.txt");
  root.write("s.scr", "MFCASKDIALOG\n^C\n%select 1001 50\n%press OK\nMFCASKDIALOG\n1,1\n%press OK\n");
  EXPECT_EQ(testsupport::runProgram({cadhost, "--root", root.path(), "--load", module, "--script", root.native("s.scr")},
                                    "/dev/null", out, err),
            0);
  const std::string shown = readText(out);
  const size_t cancelled = shown.find("Dialog \"Controls\" cancelled: its command is cancelled.\n"
                                      "[mfcprobe] dialog ended with 2");
  EXPECT_NE(cancelled, std::string::npos) << shown;
  EXPECT_NE(shown.find("[mfcprobe] dialog ended with 1", cancelled), std::string::npos) << shown;
  EXPECT_EQ(shown.find("width 50"), std::string::npos) << shown;
  EXPECT_NE(readText(err).find("The dialog line \"%select 1001 50\" (line 3) was taken by no dialog of MFCASKDIALOG: "
                               "it is dropped."),
            std::string::npos)
      << readText(err);
}

// An %answer line handed with dialog lines that a command dropped goes with them; one on its own
// waits for the next box or menu, a later command's included.
TEST(CadhostMfc, AnAnswerHandedWithDroppedDialogLinesIsDroppedToo) {
  win::test::TempRoot root;
  const std::string cadhost = env("TORQVANE_INSTALL") + "/bin/cadhost";
  const std::string module = env("TORQVANE_BUILD") + "/tests-bin/mfcprobe.arx";
  const std::string out = root.native("out.txt"), err = root.native("err.txt");
  struct Row {
    const char* script;
    const char* chosen;    // what MFCMENU chose
    const char* dropped;   // the line said to be dropped, or null
  } rows[] = {
      /* 0 */ {"LINE\n0,0\n%click 1\n%answer &Edit\n^C\nMFCMENU\n", "menu chose 0",
               "The dialog line \"%answer &Edit\" (line 4) was taken by no dialog of LINE: it is dropped."},
      /* 1 */ {"LINE\n0,0\n%answer &Edit\n%select 1001 50\n^C\nMFCMENU\n", "menu chose 0",
               "The dialog line \"%answer &Edit\" (line 3) was taken by no dialog of LINE: it is dropped."},
      /* 2 */ {"LINE\n0,0\n%answer &Edit\n^C\nMFCMENU\n", "menu chose 11", nullptr},
      /* 3 */ {"HELP\n%answer #21\nMFCMENU\n", "menu chose 21", nullptr},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE("row " + std::to_string(i));
    root.write("s.scr", row.script);
    EXPECT_EQ(testsupport::runProgram({cadhost, "--root", root.path(), "--load", module, "--script", root.native("s.scr")},
                                      "/dev/null", out, err),
              0);
    EXPECT_NE(readText(out).find(std::string("[mfcprobe] ") + row.chosen), std::string::npos) << readText(out);
    if (row.dropped) {
      EXPECT_NE(readText(err).find(row.dropped), std::string::npos) << readText(err);
    } else {
      EXPECT_EQ(readText(err).find("it is dropped"), std::string::npos) << readText(err);
    }
  }
}

// A picture saved over an existing file that cannot be written (a full disk, a read-only folder,
// a write-protected file) keeps the old file, says why and fails the run; written, it replaces it.
TEST(CadhostMfc, APictureThatCannotBeWrittenKeepsTheOldFileAndFailsTheRun) {
  win::test::TempRoot root;
  const std::string cadhost = env("TORQVANE_INSTALL") + "/bin/cadhost";
  const std::string module = env("TORQVANE_BUILD") + "/tests-bin/mfcprobe.arx";
  const std::string folder = root.native("pictures"), picture = folder + "/old.png", out = root.native("out.txt");
  ASSERT_TRUE(root.write("pictures/old.png", "the old picture"));
  root.write("s.scr", "MFCDIALOG\n%picture 1060 " + picture + "\n%press OK\n");
  const std::vector<std::string> args = {cadhost, "--root", root.path(), "--load", module,
                                         "--script", root.native("s.scr")};
  auto refused = [&](int status, const std::string& reason, const std::string& left) -> ::testing::AssertionResult {
    const std::string said = readText(out);
    if (status != 1 || left != "the old picture" ||
        said.find("ui: the picture \"" + picture + "\" could not be written: " + reason + "\n") == std::string::npos)
      return ::testing::AssertionFailure() << "exit status " << status << ", file \"" << left << "\"\n" << said;
    return ::testing::AssertionSuccess();
  };
  for (const auto& f : testsupport::kDiskFaults) {
    const std::string after = root.native("after");
    std::filesystem::remove_all(after);
    const int status = testsupport::withFaultyFolder(folder, f.fault, [&] {
      return testsupport::runProgram(args, "/dev/null", out);
    }, after);
    if (status < 0) GTEST_SKIP() << "no private mount on this system";
    EXPECT_TRUE(refused(status, f.reason, readText(after + "/old.png"))) << f.reason;
  }
  ASSERT_EQ(::chmod(picture.c_str(), 0444), 0);
  EXPECT_TRUE(refused(testsupport::runProgram(args, "/dev/null", out), "Permission denied", readText(picture)));
  ::chmod(picture.c_str(), 0644);
  EXPECT_EQ(testsupport::runProgram(args, "/dev/null", out), 0) << readText(out);
  EXPECT_EQ(readText(picture).substr(0, 4), "\x89PNG");
}

}  // namespace
