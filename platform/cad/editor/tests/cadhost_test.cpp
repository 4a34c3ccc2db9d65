// cadhost end to end: the probe module loaded from the command line, a script that runs its
// command, AutoLISP functions, a message box and host commands, the saved drawing read back,
// the transcript compared with the golden file, and the exit status of failures.

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "editor_fixture.h"
#include "testsupport/faultydisk.h"
#include "testsupport/killedsave.h"
#include "testsupport/probe.h"
#include "testsupport/process.h"
#include "win/files.h"

namespace {

using editortest::EditorTest;

using testsupport::env;

using testsupport::runProgram;

using testsupport::readText;

class CadhostTest : public EditorTest {
 protected:
  std::string cadhost = env("TORQVANE_INSTALL") + "/bin/cadhost";
  std::string probe = env("TORQVANE_BUILD") + "/tests-bin/probe.arx";
  std::string golden = env("TORQVANE_SOURCE") + "/platform/cad/editor/tests/golden/probe/";
};

TEST_F(CadhostTest, ScriptWithTheProbeModuleMatchesTheGoldenTranscript) {
  std::string out = root.native("out.dxf"), transcriptFile = root.native("transcript.txt");
  const std::string shownFile = root.native("shown.txt");
  int status = runProgram({cadhost, "--root", root.path(), "--load", probe, "--new", "Drawing1", "--script",
                           golden + "script.scr", "--save", out, "--transcript", transcriptFile},
                          "/dev/null", shownFile);
  EXPECT_EQ(status, 0);
  // The output shows the message box as a message; the transcript keeps the record.
  const std::string shown = readText(shownFile);
  EXPECT_NE(shown.find("\n[Probe] Keep the probe circle?\n(answered Yes)\n"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("[messagebox"), std::string::npos) << shown;
  std::string got = readText(transcriptFile);
  std::string expected = readText(golden + "transcript.txt");
  EXPECT_EQ(got, expected) << "the new transcript is in " << transcriptFile;
  if (got != expected && std::getenv("TORQVANE_KEEP_ROOT") == nullptr) {
    std::ofstream(golden + "transcript.new", std::ios::binary) << got;
  }

  // The drawing: the probe's circle, the closed LINE (3 lines), the circle on PARTS and the line
  // of (command); PROBEPAUSE's line was undone.
  AcApDocument* saved = cad::openDocument(out.c_str());
  ASSERT_NE(saved, nullptr);
  db = saved->database();
  EXPECT_EQ(countEntities(), 6);
  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(db->getLayerTable(layers, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(layers->has("PARTS"));
  layers->close();
}

TEST_F(CadhostTest, TerminalInputKeepsTheAnswersInTheTranscript) {
  root.write("typed.txt", "LINE 0,0 3,4 \n(setq x 1)\n");
  std::string out = root.native("typed.dxf"), t = root.native("typed-transcript.txt");
  EXPECT_EQ(runProgram({cadhost, "--root", root.path(), "--save", out, "--transcript", t}, root.native("typed.txt")), 0);
  std::string got = readText(t);
  EXPECT_NE(got.find("Command: LINE\nSpecify first point: 0,0\nSpecify next point or [Undo]: 3,4"), std::string::npos)
      << got;
  EXPECT_NE(got.find("Command: (setq x 1)\n1"), std::string::npos) << got;
}

TEST_F(CadhostTest, ExitStatusOfFailures) {
  EXPECT_EQ(runProgram({cadhost, "--bogus"}), 2);
  EXPECT_EQ(runProgram({cadhost, "--root", root.path(), "--load", "/no/such.arx", "--script", golden + "empty.scr"}), 1);
  EXPECT_EQ(runProgram({cadhost, "--root", root.path(), "--open", root.native("missing.dxf"), "--script",
                        golden + "script.scr"}),
            1);
  root.write("s.scr", "LINE 0,0 1,1 \n");
  // A failed save names the folder and the reason, not an internal code.
  const std::string said = root.native("said.txt");
  EXPECT_EQ(runProgram({cadhost, "--root", root.path(), "--script", root.native("s.scr"), "--save",
                        root.native("no/such/folder/x.dxf")}, "/dev/null", said),
            1);
  const std::string text = readText(said);
  EXPECT_NE(text.find("Cannot save \"" + root.native("no/such/folder/x.dxf") + "\" in the folder \"" +
                      root.native("no/such/folder") + "\": No such file or directory."),
            std::string::npos) << text;
  EXPECT_EQ(text.find("eFileAccessErr"), std::string::npos) << text;
  // At the end of the run, standard error gives the reason once more, not the advice to --save.
  const std::string err = root.native("err.txt");
  EXPECT_EQ(runProgram({cadhost, "--root", root.path(), "--script", root.native("s.scr"), "--save",
                        root.native("no/such/folder/x.dxf")}, "/dev/null", said, err),
            1);
  const std::string end = readText(err);
  EXPECT_NE(end.find("cadhost: the drawing was not saved: Cannot save \"" + root.native("no/such/folder/x.dxf") +
                     "\" in the folder \"" + root.native("no/such/folder") + "\": No such file or directory.\n"),
            std::string::npos) << end;
  EXPECT_NE(end.find("cadhost: the changes to Drawing1.dxf were not saved.\n"), std::string::npos) << end;
  EXPECT_EQ(end.find("--save FILE.dxf"), std::string::npos) << end;
  EXPECT_EQ(runProgram({cadhost, "--root", root.path(), "--script", root.native("s.scr"), "--save", root.path()},
                       "/dev/null", said),
            1);
  EXPECT_NE(readText(said).find("it is a folder, not a file."), std::string::npos) << readText(said);
  // A folder that takes no files at all.
  EXPECT_EQ(runProgram({cadhost, "--root", root.path(), "--script", root.native("s.scr"), "--save", "/proc/x.dxf"},
                       "/dev/null", said),
            1);
  EXPECT_NE(readText(said).find("Cannot save \"/proc/x.dxf\" in the folder \"/proc\": the folder takes no new files."),
            std::string::npos)
      << readText(said);
  EXPECT_EQ(runProgram({cadhost, "--root", root.path(), "--script", root.native("s.scr"), "--save",
                        root.native("x.dxf")}),
            0);
  // A command that keeps asking after the script has ended makes the host give up.
  root.write("loop.scr", "PROBELOOP\n");
  EXPECT_EQ(runProgram({cadhost, "--root", root.path(), "--load", probe, "--script", root.native("loop.scr")}), 3);
  // So does one that keeps asking after an Escape: its prompts answer "cancelled" unread.
  root.write("escloop.scr", "PROBELOOP\n^C\nLINE 0,0 1,1 \n");
  const std::string escSaid = root.native("escloop.txt");
  EXPECT_EQ(runProgram({cadhost, "--root", root.path(), "--load", probe, "--script", root.native("escloop.scr")},
                       "/dev/null", escSaid),
            3);
  EXPECT_NE(readText(escSaid).find("*The cancelled command keeps asking; the host ends*"), std::string::npos)
      << readText(escSaid);
}

// A script can fail a build: a command left asking, refused lines under --strict, a wrong root,
// an unreadable script, each with its exit status and a reason.
TEST_F(CadhostTest, ScriptsCanFailARun) {
  const struct {
    const char* script;
    bool strict;
    int status;
    const char* said;
  } cases[] = {
      {"CIRCLE\n", false, 3, "a command still asked for input when the input ended"},
      {"CIRCLE 0,0 5\n", false, 0, ""},
      {"NOSUCH\n", false, 0, "Unknown command \"NOSUCH\""},
      {"NOSUCH\n", true, 4, "1 line(s) of the input refused (--strict)"},
      {"(car 1)\n", true, 4, "line(s) of the input refused"},
      {"LINE 0,0 1,1 \n(+ 1 2)\n", true, 0, ""},
      {"MENULOAD\nno-such-menu\n", false, 0, ""},
      {"MENULOAD\nno-such-menu\n", true, 4, "line 2: MENULOAD no-such-menu"},
  };
  const std::string said = root.native("said.txt");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    root.write("c.scr", c.script);
    std::vector<std::string> args{cadhost, "--root", root.path(), "--script", root.native("c.scr")};
    if (c.strict) args.push_back("--strict");
    EXPECT_EQ(runProgram(args, "/dev/null", said), c.status);
    EXPECT_NE(readText(said).find(c.said), std::string::npos) << readText(said);
  }
  // A root that is no folder is refused before anything runs, as a wrong TORQVANE_ROOT is.
  EXPECT_EQ(runProgram({cadhost, "--root", root.native("no-such-root"), "--script", root.native("c.scr")}, "/dev/null",
                       said),
            2);
  EXPECT_NE(readText(said).find("is not an installation root (no such folder)"), std::string::npos) << readText(said);
  EXPECT_FALSE(win::fileExists(root.native("no-such-root")));
  // A folder that holds a root's files but is not one (build for build/root) is refused too, and
  // nothing is made in it.
  ASSERT_TRUE(win::makeDirectories(root.native("above")));
  EXPECT_EQ(runProgram({cadhost, "--root", root.native("above"), "--script", root.native("c.scr")}, "/dev/null", said),
            2);
  EXPECT_NE(readText(said).find("is not an installation root (it holds no bin/ folder of an installation)"),
            std::string::npos)
      << readText(said);
  EXPECT_TRUE(std::filesystem::is_empty(root.native("above")));
  // An option of one value given twice is refused, not half taken.
  root.write("b.scr", "LINE 0,0 1,1 \n");
  for (const char* option : {"--script", "--save", "--transcript", "--open"}) {
    SCOPED_TRACE(option);
    EXPECT_EQ(runProgram({cadhost, "--root", root.path(), option, root.native("c.scr"), option, root.native("b.scr")},
                         "/dev/null", said),
              2);
    EXPECT_NE(readText(said).find(std::string("cadhost: ") + option + " is given twice (\"" + root.native("c.scr") +
                                  "\" and \"" + root.native("b.scr") + "\"): a session takes one\nusage: cadhost"),
              std::string::npos)
        << readText(said);
  }
  // An empty value names nothing: refused, and nothing is saved.
  for (const char* option : {"--open", "--new", "--script", "--load", "--transcript", "--save"}) {
    SCOPED_TRACE(option);
    root.write("out.dxf", "kept");
    EXPECT_EQ(runProgram({cadhost, "--root", root.path(), option, "", "--save", root.native("out.dxf")}, "/dev/null",
                         said),
              2);
    EXPECT_NE(readText(said).find(std::string("cadhost: ") + option + " is given an empty value: it names nothing"),
              std::string::npos)
        << readText(said);
    EXPECT_EQ(root.read("out.dxf"), "kept");
  }
  // An unreadable script names the reason.
  EXPECT_EQ(runProgram({cadhost, "--root", root.path(), "--script", root.native("none.scr")}, "/dev/null", said), 1);
  EXPECT_NE(readText(said).find("cannot read the script \"" + root.native("none.scr") + "\": No such file or directory"),
            std::string::npos)
      << readText(said);
}

// CLOSE asks about the file a save writes; a drawing of a newer DXF version says it is saved as
// the host's version.
TEST_F(CadhostTest, CloseNamesTheFileAndANewerVersionIsNamedOnSave) {
  const std::string said = root.native("said.txt");
  root.write("close.scr", "LINE 0,0 1,1 \nCLOSE\nYes\n" + root.native("D") + "\n");
  EXPECT_EQ(runProgram({cadhost, "--root", root.path(), "--new", "D", "--script", root.native("close.scr")}, "/dev/null",
                       said),
            0);
  EXPECT_NE(readText(said).find("Save changes to D.dxf? [Yes/No] <Yes>: "), std::string::npos) << readText(said);
  EXPECT_TRUE(win::fileExists(root.native("D.dxf")));

  root.write("new.dxf", "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1032\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\n"
                        "LINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n0\nENDSEC\n0\nEOF\n");
  root.write("s.scr", "LINE 0,0 1,1 \n");
  EXPECT_EQ(runProgram({cadhost, "--root", root.path(), "--open", root.native("new.dxf"), "--script",
                        root.native("s.scr"), "--save", root.native("old.dxf")},
                       "/dev/null", said),
            0);
  EXPECT_NE(readText(said).find("The drawing was read as AC1032 (R2018); it is saved as AC1015 (R2000)"),
            std::string::npos)
      << readText(said);
}

// What a newcomer meets: help, QUIT, HELP, saving, and failures named in words that stop at once.
TEST_F(CadhostTest, HelpQuitSavingAndClearFailures) {
  std::string out = root.native("out.txt");
  EXPECT_EQ(runProgram({cadhost, "--help"}, "/dev/null", out), 0);
  std::string help = readText(out);
  EXPECT_EQ(help.rfind("usage: cadhost", 0), 0u) << help;
  EXPECT_NE(help.find("QUIT or EXIT"), std::string::npos);

  // QUIT ends the session: the rest of the script does not run, --save still saves.
  root.write("quit.scr", "LINE 0,0 1,1 \nHELP\nNOSUCH\nQUIT\nLINE 5,5 6,6 \n");
  std::string saved = root.native("quit.dxf");
  EXPECT_EQ(runProgram({cadhost, "--root", root.path(), "--script", root.native("quit.scr"), "--save", saved},
                       "/dev/null", out),
            0);
  std::string said = readText(out);
  EXPECT_NE(said.find("Commands:"), std::string::npos) << said;
  // A listed name, wherever the list's lines wrap.
  EXPECT_TRUE(said.find(" QSAVE ") != std::string::npos || said.find(" QSAVE\n") != std::string::npos) << said;
  EXPECT_NE(said.find("Unknown command \"NOSUCH\".  Type HELP for the list of commands."), std::string::npos);
  EXPECT_EQ(said.find("F1"), std::string::npos);
  EXPECT_EQ(said.find("5,5"), std::string::npos) << said;
  EXPECT_NE(said.find("saved the drawing as \"" + saved + "\""), std::string::npos) << said;

  // QSAVE of a new drawing offers a DXF name and says where it saved.
  root.write("qsave.scr", "LINE 0,0 1,1 \nQSAVE\n" + root.native("Plan") + "\n");
  EXPECT_EQ(runProgram({cadhost, "--root", root.path(), "--new", "Plan", "--script", root.native("qsave.scr")},
                       "/dev/null", out),
            0);
  said = readText(out);
  EXPECT_NE(said.find("Save drawing as <Plan.dxf>: "), std::string::npos) << said;
  EXPECT_NE(said.find("Saved the drawing as \"" + root.native("Plan.dxf") + "\"."), std::string::npos) << said;
  EXPECT_TRUE(win::fileExists(root.native("Plan.dxf")));

  // SAVEAS of a drawing with a file offers its path as the system writes it; Enter saves there.
  root.write("saveas.scr", "LINE 0,0 2,2 \nSAVEAS\n\n");
  EXPECT_EQ(runProgram({cadhost, "--root", root.path(), "--open", root.native("Plan.dxf"), "--script",
                        root.native("saveas.scr")},
                       "/dev/null", out),
            0);
  said = readText(out);
  EXPECT_NE(said.find("Save drawing as <" + root.native("Plan.dxf") + ">: "), std::string::npos) << said;
  EXPECT_NE(said.find("Saved the drawing as \"" + root.native("Plan.dxf") + "\"."), std::string::npos) << said;

  // A missing drawing: its name and the reason, no internal code.
  std::string missing = root.native("missing.dxf");
  EXPECT_EQ(runProgram({cadhost, "--root", root.path(), "--open", missing, "--script", root.native("quit.scr")},
                       "/dev/null", out),
            1);
  said = readText(out);
  EXPECT_NE(said.find("Cannot open \"" + missing + "\": there is no such file."), std::string::npos) << said;
  EXPECT_EQ(said.find("eFile"), std::string::npos) << said;

  // A module that cannot be loaded stops the host before the script runs.
  EXPECT_EQ(runProgram({cadhost, "--root", root.path(), "--load", "/no/such.arx", "--script", root.native("quit.scr")},
                       "/dev/null", out),
            1);
  said = readText(out);
  EXPECT_NE(said.find("cadhost: the module \"/no/such.arx\" could not be loaded; stopping."), std::string::npos) << said;
  EXPECT_EQ(said.find("LINE"), std::string::npos) << said;
}

}  // namespace

// A setting a module keeps that the registry's file cannot take (a full disk, a read-only folder,
// a write-protected file) is said once with the reason and fails the run; the file stays as it was.
TEST_F(CadhostTest, SettingsThatCannotBeStoredAreSaidAndFailTheRun) {
  const std::string folder = root.native("registry"), hive = folder + "/HKCU.reg";
  ASSERT_TRUE(root.write("registry/HKCU.reg", "REGEDIT4\r\n"));
  root.write("s.scr", "PROBEREG\nPROBEREG\n");
  const std::vector<std::string> args{cadhost, "--root", root.path(), "--load", probe,
                                      "--script", root.native("s.scr")};
  auto saidOnce = [&](const std::string& reason) -> ::testing::AssertionResult {
    const std::string said = readText(root.native("err.txt"));
    const std::string line = "cadhost: the settings cannot be stored in " + hive + " (" + reason + ").\n";
    const size_t at = said.find(line);
    if (at == std::string::npos || said.find(line, at + 1) != std::string::npos)
      return ::testing::AssertionFailure() << said;
    return ::testing::AssertionSuccess();
  };
  for (const auto& f : testsupport::kDiskFaults) {
    SCOPED_TRACE(f.reason);
    const std::string after = root.native("after");
    std::filesystem::remove_all(after);
    const int status = testsupport::withFaultyFolder(folder, f.fault, [&] {
      return runProgram(args, "/dev/null", root.native("out.txt"), root.native("err.txt"));
    }, after);
    if (status < 0) GTEST_SKIP() << "no private mount on this system";
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(saidOnce(f.reason));
    EXPECT_EQ(readText(after + "/HKCU.reg"), "REGEDIT4\r\n");
  }
  ASSERT_EQ(::chmod(hive.c_str(), 0444), 0);
  EXPECT_EQ(runProgram(args, "/dev/null", root.native("out.txt"), root.native("err.txt")), 1);
  EXPECT_TRUE(saidOnce("Permission denied"));
  EXPECT_EQ(readText(hive), "REGEDIT4\r\n");
  ::chmod(hive.c_str(), 0644);
  EXPECT_EQ(runProgram(args, "/dev/null", root.native("out.txt"), root.native("err.txt")), 0);
  EXPECT_NE(readText(hive).find("\"Place\"=\"10,20\""), std::string::npos) << readText(hive);
}

TEST_F(CadhostTest, AFailedSaveNamesTheFolderAndTheReasonAndFailsTheRun) {
  const std::string folder = root.native("drawings");
  root.write("drawings/old.dxf", "");
  root.write("s.scr", "LINE 0,0 1,1 \n");
  ASSERT_EQ(runProgram({cadhost, "--root", root.path(), "--script", root.native("s.scr"), "--save",
                        root.native("drawings/old.dxf")}),
            0);
  const std::string before = readText(root.native("drawings/old.dxf"));
  root.write("qsave.scr", "LINE 0,0 5,5 \nQSAVE\nLINE 1,0 2,2 \n");
  root.write("saveas.scr", "SAVEAS " + root.native("drawings/old.dxf") + "\nYes\n");
  const struct {
    const char* road;
    std::vector<std::string> args;
  } roads[] = {
      /* 1 */ {"QSAVE", {"--open", root.native("drawings/old.dxf"), "--script", root.native("qsave.scr")}},
      /* 2 */ {"SAVEAS", {"--script", root.native("saveas.scr")}},
      /* 3 */ {"--save", {"--script", root.native("s.scr"), "--save", root.native("drawings/old.dxf")}},
  };
  for (const auto& f : testsupport::kDiskFaults) {
    for (const auto& r : roads) {
      SCOPED_TRACE(std::string(f.reason) + ", " + r.road);
      std::vector<std::string> args{cadhost, "--root", root.path()};
      args.insert(args.end(), r.args.begin(), r.args.end());
      const std::string after = root.native("after");
      std::filesystem::remove_all(after);
      const int status = testsupport::withFaultyFolder(folder, f.fault, [&] {
        return runProgram(args, "/dev/null", root.native("said.txt"));
      }, after);
      if (status < 0) GTEST_SKIP() << "no private mount on this system";
      EXPECT_EQ(status, 1);
      const std::string said = readText(root.native("said.txt"));
      EXPECT_NE(said.find("Cannot save \"" + folder + "/old.dxf\" in the folder \"" + folder + "\": " + f.reason + "."),
                std::string::npos)
          << said;
      EXPECT_EQ(said.find("eFileAccessErr"), std::string::npos) << said;
      EXPECT_EQ(readText(after + "/old.dxf"), before);
    }
  }
}

// A save killed as its temporary replaces the drawing (QSAVE, --save) keeps the old drawing
// byte for byte; the temporary it leaves is gone once the next run opens the drawing, and the
// save then goes through.
TEST_F(CadhostTest, ASaveKilledAtItsRenameKeepsTheOldDrawing) {
  const std::string why = testsupport::whyNoKillInjection();
  if (!why.empty()) GTEST_SKIP() << why;
  const std::string folder = root.native("drawings"), drawing = root.native("drawings/old.dxf");
  const std::string said = root.native("said.txt");
  ASSERT_TRUE(win::makeDirectories(folder));
  root.write("s.scr", "LINE 0,0 1,1 \n");
  root.write("qsave.scr", "LINE 0,0 5,5 \nQSAVE\n");
  root.write("quit.scr", "QUIT\n");
  const struct {
    const char* road;
    std::vector<std::string> args;
    const char* saidAfter;   // what the next run says of its save
  } roads[] = {
      /* 1 */ {"QSAVE", {"--open", drawing, "--script", root.native("qsave.scr")}, "Saved the drawing as \""},
      /* 2 */ {"--save", {"--open", drawing, "--script", root.native("s.scr"), "--save", drawing},
               "cadhost: saved the drawing as \""},
  };
  for (const auto& r : roads) {
    SCOPED_TRACE(r.road);
    ASSERT_EQ(runProgram({cadhost, "--root", root.path(), "--script", root.native("s.scr"), "--save", drawing}), 0);
    const std::string before = readText(drawing);
    std::vector<std::string> args{cadhost, "--root", root.path()};
    args.insert(args.end(), r.args.begin(), r.args.end());

    const int killed = testsupport::runKilledAtRename(args, "/dev/null", said);
    EXPECT_TRUE(testsupport::killedBySigkill(killed)) << "wait status " << killed << "\n" << readText(said);
    EXPECT_EQ(readText(said).find("saved the drawing"), std::string::npos) << readText(said);
    EXPECT_EQ(readText(drawing), before);
    EXPECT_EQ(testsupport::leftTemporaries(folder, "old.dxf").size(), 1u);   // the finished text, never renamed

    // The next run only opens the drawing: the old one, and the temporary gone.
    EXPECT_EQ(runProgram({cadhost, "--root", root.path(), "--open", drawing, "--script", root.native("quit.scr")}), 0);
    EXPECT_EQ(readText(drawing), before);
    EXPECT_TRUE(testsupport::leftTemporaries(folder, "old.dxf").empty());
    // And the save goes through.
    EXPECT_EQ(runProgram(args, "/dev/null", said), 0);
    EXPECT_NE(readText(said).find(std::string(r.saidAfter) + drawing + "\"."), std::string::npos) << readText(said);
    EXPECT_NE(readText(drawing), before);
    EXPECT_TRUE(testsupport::leftTemporaries(folder, "old.dxf").empty());
  }
}

// A damaged drawing whose dimension block holds a dimension drawn by that same block: picks on the
// dimension and saving finish (its block is not followed into itself).
TEST_F(CadhostTest, ADimensionInItsOwnBlockIsPickedAndSaved) {
  auto dimension = [](const char* handle) {
    return std::string("0\nDIMENSION\n5\n") + handle +
           "\n8\n0\n100\nAcDbDimension\n2\n*D1\n10\n10\n20\n5\n30\n0\n70\n1\n100\nAcDbAlignedDimension\n"
           "13\n0\n23\n0\n33\n0\n14\n10\n24\n0\n34\n0\n";
  };
  root.write("self.dxf", "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n5\nC0\n8\n0\n2\n*D1\n70\n1\n10\n0\n20\n0\n30\n0\n"
                         "0\nLINE\n5\nB1\n8\n0\n10\n0\n20\n5\n30\n0\n11\n10\n21\n5\n31\n0\n" +
                             dimension("B2") + "0\nENDBLK\n5\nC1\n8\n0\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" +
                             dimension("E1") + "0\nENDSEC\n0\nEOF\n");
  root.write("erase.scr", "ERASE\n5,5\n\n");
  const std::string said = root.native("said.txt");
  EXPECT_EQ(runProgram({cadhost, "--root", root.path(), "--open", root.native("self.dxf"), "--script",
                        root.native("erase.scr"), "--save", root.native("saved.dxf")},
                       "/dev/null", said),
            0)
      << readText(said);
  EXPECT_NE(readText(said).find("1 found"), std::string::npos) << readText(said);
  EXPECT_TRUE(win::fileExists(root.native("saved.dxf")));
}

// A drawing that does not read is refused by its line and what is wrong there, and nothing is
// saved in its stead.
TEST_F(CadhostTest, ADrawingThatDoesNotReadIsRefusedByItsLine) {
  auto line = [](const char* x, const char* y) {
    return std::string("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n") + x + "\n20\n" + y +
           "\n30\n0\n11\n1\n21\n1\n31\n0\n0\nENDSEC\n0\nEOF\n";
  };
  const struct {
    const char* name;
    std::string text;
    std::string said;
  } rows[] = {
      /* 1 */ {"a coordinate beyond every number", line("1e999", "0"), "line 9: group 10 value \"1e999\" is not a number."},
      /* 2 */ {"a decimal comma", line("0", "12,5"), "line 11: group 20 value \"12,5\" is not a number."},
      /* 3 */ {"not a number", line("nan", "0"), "line 9: group 10 value \"nan\" is not a number."},
      /* 4 */ {"a binary DXF file", std::string("AutoCAD Binary DXF\r\n\x1a\0\0\0SECTION\0", 32),
               "it is a binary DXF file, and binary DXF files are not read (only ASCII DXF)."},
      /* 5 */ {"a point beyond a drawing's reach", line("1e308", "0"),
               "line 5: the LINE's group 10 (1e+308, 0, 0) lies beyond a drawing's reach (-1e10 to 1e10)."},
      /* 6 */ {"a point just beyond it", line("0", "-1.0000001e10"),
               "line 5: the LINE's group 10 (0, -10000001000, 0) lies beyond a drawing's reach (-1e10 to 1e10)."},
  };
  root.write("s.scr", "LINE 0,0 1,1 \n");
  const std::string drawing = root.native("bad.dxf"), saved = root.native("saved.dxf"), said = root.native("said.txt");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    root.write("bad.dxf", row.text);
    EXPECT_EQ(runProgram({cadhost, "--root", root.path(), "--open", drawing, "--script", root.native("s.scr"), "--save",
                          saved},
                         "/dev/null", said),
              1);
    EXPECT_NE(readText(said).find("Cannot open \"" + drawing + "\": " + row.said), std::string::npos) << readText(said);
    EXPECT_FALSE(win::fileExists(saved));
    EXPECT_EQ(readText(drawing), row.text);
  }
}

// A script saved with a UTF-8 byte order mark (as some editors save text) runs as written, given
// by --script or on standard input.
TEST_F(CadhostTest, AByteOrderMarkBeforeAScriptIsNoInput) {
  root.write("bom.scr", "\xEF\xBB\xBFLINE\n0,0\n1,1\n\n");
  const std::string said = root.native("said.txt"), saved = root.native("bom.dxf");
  const struct {
    const char* road;
    std::vector<std::string> args;
    std::string input;
  } roads[] = {
      /* 1 */ {"--script", {"--script", root.native("bom.scr")}, "/dev/null"},
      /* 2 */ {"standard input", {}, root.native("bom.scr")},
  };
  for (const auto& r : roads) {
    SCOPED_TRACE(r.road);
    std::vector<std::string> args{cadhost, "--root", root.path(), "--strict", "--save", saved};
    args.insert(args.end(), r.args.begin(), r.args.end());
    EXPECT_EQ(runProgram(args, r.input, said), 0) << readText(said);
    EXPECT_EQ(readText(said).find("Unknown command"), std::string::npos) << readText(said);
    EXPECT_NE(readText(saved).find("\nLINE\n"), std::string::npos);
  }
}

// A write-protected drawing (no write permission for its owner, as the read-only attribute) in a
// folder that takes files is kept: SAVEAS after its replace question, QSAVE and --save name the
// file and the reason, and the run fails.
TEST_F(CadhostTest, AWriteProtectedDrawingIsNotReplaced) {
  const std::string drawing = root.native("ro.dxf"), said = root.native("said.txt");
  root.write("s.scr", "LINE 0,0 1,1 \n");
  root.write("qsave.scr", "LINE 0,0 5,5 \nQSAVE\n");
  root.write("saveas.scr", "LINE 0,0 5,5 \nSAVEAS " + drawing + "\nYes\n");
  const struct {
    const char* road;
    std::vector<std::string> args;
  } roads[] = {
      /* 1 */ {"SAVEAS", {"--script", root.native("saveas.scr")}},
      /* 2 */ {"QSAVE", {"--open", drawing, "--script", root.native("qsave.scr")}},
      /* 3 */ {"--save", {"--open", drawing, "--script", root.native("s.scr"), "--save", drawing}},
  };
  for (const auto& r : roads) {
    SCOPED_TRACE(r.road);
    std::filesystem::remove(drawing);
    ASSERT_EQ(runProgram({cadhost, "--root", root.path(), "--script", root.native("s.scr"), "--save", drawing}), 0);
    std::filesystem::permissions(drawing, std::filesystem::perms(0444));
    const std::string before = readText(drawing);
    std::vector<std::string> args{cadhost, "--root", root.path()};
    args.insert(args.end(), r.args.begin(), r.args.end());
    EXPECT_EQ(runProgram(args, "/dev/null", said), 1);
    EXPECT_NE(readText(said).find("Cannot save \"" + drawing + "\" in the folder \"" + root.path() +
                                  "\": the file is write-protected (Permission denied)."),
              std::string::npos)
        << readText(said);
    EXPECT_EQ(readText(drawing), before);
    EXPECT_EQ(std::filesystem::status(drawing).permissions(), std::filesystem::perms(0444));
  }
}

// A save through a link writes the drawing the link names, in its own folder, and keeps the link;
// a save to a device writes it straight through, and a full one fails the run with its reason.
// The device is a private one: the machine's own is never written by a test.
TEST_F(CadhostTest, ASaveThroughALinkWritesItsDrawingAndADeviceIsWrittenStraightThrough) {
  namespace fs = std::filesystem;
  const std::string drawing = root.native("shared/part.dxf"), link = root.native("link.dxf");
  const std::string full = root.native("full"), said = root.native("said.txt");
  root.write("s.scr", "LINE 0,0 1,1 \n");
  root.write("add.scr", "CIRCLE 5,5 2\n");
  ASSERT_TRUE(win::makeDirectories(root.native("shared")));
  ASSERT_EQ(runProgram({cadhost, "--root", root.path(), "--script", root.native("s.scr"), "--save", drawing}), 0);
  fs::create_symlink("shared/part.dxf", link);

  EXPECT_EQ(runProgram({cadhost, "--root", root.path(), "--open", link, "--script", root.native("add.scr"), "--save",
                        link},
                       "/dev/null", said),
            0);
  EXPECT_NE(readText(said).find("saved the drawing as \"" + link + "\""), std::string::npos) << readText(said);
  ASSERT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::read_symlink(link), "shared/part.dxf");
  EXPECT_NE(readText(drawing).find("\nCIRCLE\n"), std::string::npos);
  EXPECT_NE(readText(drawing).find("\nLINE\n"), std::string::npos);
  for (const std::string& folder : {root.path(), root.native("shared")})
    for (const auto& entry : fs::directory_iterator(folder))
      for (const char* temporary : {".link.dxf.", ".part.dxf."})
        EXPECT_NE(entry.path().filename().string().rfind(temporary, 0), 0u) << "left: " << entry.path();

  if (mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
    GTEST_SKIP() << "a private device cannot be made here: " << std::strerror(errno);
  EXPECT_EQ(runProgram({cadhost, "--root", root.path(), "--script", root.native("s.scr"), "--save", full}, "/dev/null",
                       said),
            1);
  EXPECT_NE(readText(said).find("Cannot save \"" + full + "\" in the folder \"" + root.path() +
                                "\": No space left on device."),
            std::string::npos)
      << readText(said);
  EXPECT_EQ(readText(said).find("saved the drawing"), std::string::npos) << readText(said);
  EXPECT_EQ(fs::symlink_status(full).type(), fs::file_type::character);
}

// A drawing piped in (standard input, a FIFO) is read to its end, however long, and the writer
// ends; it has no file to save back to: QSAVE asks for one, offering the stream's name.
TEST_F(CadhostTest, ADrawingIsReadFromAPipeOrAFifo) {
  std::string drawing = "0\nSECTION\n2\nENTITIES\n";
  const int lines = 30000;   // well past a pipe's buffer and the first block read
  for (int i = 0; i < lines; ++i)
    drawing += "0\nLINE\n8\n0\n10\n" + std::to_string(i) + "\n20\n0\n30\n0\n11\n" + std::to_string(i) +
               "\n21\n1\n31\n0\n";
  drawing += "0\nENDSEC\n0\nEOF\n";
  root.write("d.dxf", drawing);
  root.write("qsave.scr", "QSAVE\n" + root.native("named.dxf") + "\n");
  ASSERT_EQ(::mkfifo(root.native("fifo.dxf").c_str(), 0600), 0) << std::strerror(errno);
  // Each row is a bash script; the writer must end by itself, and both are stopped at the latest
  // after 30 seconds.
  const std::string host = "timeout -s KILL 30 '" + cadhost + "' --root '" + root.path() + "'";
  const std::string into = " > '" + root.native("said.txt") + "' 2>&1";
  const std::string cat = "cat '" + root.native("d.dxf") + "'";
  const struct {
    const char* name;
    std::string script;
    std::string said;
    std::string saved;
  } rows[] = {
      /* 1 */ {"standard input",
               "set -o pipefail; " + cat + " | " + host + " --open /dev/stdin --save '" + root.native("p.dxf") + "'" +
                   into,
               "saved the drawing as \"" + root.native("p.dxf") + "\"", root.native("p.dxf")},
      /* 2 */ {"a FIFO",
               "timeout -s KILL 30 bash -c \"" + cat + " > '" + root.native("fifo.dxf") + "'\" & writer=$!; " + host +
                   " --open '" + root.native("fifo.dxf") + "' --save '" + root.native("f.dxf") + "'" + into +
                   "; status=$?; wait $writer || exit 99; exit $status",
               "saved the drawing as \"" + root.native("f.dxf") + "\"", root.native("f.dxf")},
      /* 3 */ {"QSAVE",
               "set -o pipefail; " + cat + " | " + host + " --open /dev/stdin --script '" + root.native("qsave.scr") +
                   "'" + into,
               "Save drawing as <stdin.dxf>: " + root.native("named.dxf"), root.native("named.dxf")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const int status = runProgram({"/bin/bash", "-c", row.script});
    const std::string said = readText(root.native("said.txt"));
    EXPECT_EQ(status, 0) << said;
    EXPECT_NE(said.find(row.said), std::string::npos) << said;
    EXPECT_EQ(said.find("eFile"), std::string::npos) << said;
    const std::string saved = readText(row.saved);
    size_t count = 0;
    for (size_t at = saved.find("\nLINE\n"); at != std::string::npos; at = saved.find("\nLINE\n", at + 1)) ++count;
    EXPECT_EQ(count, static_cast<size_t>(lines));
  }
  // A device that never ends is no drawing: refused at once, not read until memory runs out.
  const int status = runProgram({"/bin/bash", "-c", host + " --open /dev/zero" + into});
  const std::string said = readText(root.native("said.txt"));
  EXPECT_EQ(status, 1) << said;
  EXPECT_NE(said.find("Cannot open \"/dev/zero\""), std::string::npos) << said;
}

// A FIFO under a name the host reads, with no writer, is refused at once and named, whatever reads
// it: -INSERT of a drawing file, a block defined from a file, an AutoLISP file loaded. Only a
// drawing given to open is read as a stream.
TEST_F(CadhostTest, AFifoUnderANameTheHostReadsIsRefusedNotWaitedFor) {
  const std::string fifo = root.native("pipe.dxf"), lisp = root.native("pipe.lsp");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
  ASSERT_EQ(::mkfifo(lisp.c_str(), 0600), 0) << std::strerror(errno);
  const std::string refused = "cannot be read: " + fifo + " is a FIFO, not a regular file: it is not read.";
  const struct {
    const char* name;
    std::string script;
    std::string said;
  } rows[] = {
      /* 1 */ {"-INSERT", "-INSERT\n" + fifo + "\n0,0\n1\n1\n0\n", refused},
      /* 2 */ {"-INSERT name=file", "-INSERT\nPIPED=" + fifo + "\n0,0\n1\n1\n0\n", refused},
      /* 3 */ {"(load)", "(load \"" + lisp + "\")\n", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    root.write("s.scr", row.script);
    const int status = runProgram({"/usr/bin/timeout", "-s", "KILL", "30", cadhost, "--root", root.path(), "--script",
                                   root.native("s.scr")},
                                  "/dev/null", root.native("said.txt"));
    const std::string said = readText(root.native("said.txt"));
    EXPECT_NE(status, 128 + SIGKILL) << "the host waited for the FIFO\n" << said;
    if (!row.said.empty()) EXPECT_NE(said.find(row.said), std::string::npos) << said;
  }
}

// A save through a link whose file lies in a folder that does not exist names that folder, not
// the link's own (which takes new files): a link, a chain of links, a link to an absolute path.
TEST_F(CadhostTest, ASaveThroughALinkIntoAMissingFolderNamesThatFolder) {
  namespace fs = std::filesystem;
  root.write("s.scr", "LINE 0,0 1,1 \n");
  ASSERT_TRUE(win::makeDirectories(root.native("links")));
  const std::string said = root.native("said.txt");
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;   // link, what it names
    std::string missing;                                        // the folder named
  } rows[] = {
      /* 1 */ {"a link", {{"links/L", "nodir/x.dxf"}}, root.native("links/nodir")},
      /* 2 */ {"a chain", {{"links/L", "M"}, {"links/M", "../gone/x.dxf"}}, root.native("links/../gone")},
      /* 3 */ {"an absolute target", {{"links/L", root.native("far/away/x.dxf")}}, root.native("far/away")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    for (const auto& [link, target] : row.links) {
      fs::remove(root.native(link));
      fs::create_symlink(target, root.native(link));
    }
    const std::string link = root.native("links/L");
    EXPECT_EQ(runProgram({cadhost, "--root", root.path(), "--script", root.native("s.scr"), "--save", link},
                         "/dev/null", said),
              1);
    EXPECT_NE(readText(said).find("Cannot save \"" + link + "\" in the folder \"" + row.missing +
                                  "\": No such file or directory."),
              std::string::npos)
        << readText(said);
    EXPECT_EQ(readText(said).find("takes no new files"), std::string::npos) << readText(said);
    EXPECT_TRUE(fs::is_symlink(link));
  }
}

// An output that names an input of the session (the same file, however it is spelled) would
// destroy it: such a command line is refused before any file is written. Saving over the drawing
// opened is saving it.
TEST_F(CadhostTest, AnOutputThatNamesAnInputIsRefused) {
  const std::string script = "LINE 0,0 1,1 \n";
  ASSERT_TRUE(win::makeDirectories(root.native("sub")));
  const std::string s = root.native("s.scr"), ex = root.native("ex.dxf"), module = root.native("probe.arx");
  const std::string dotted = root.path() + "/sub/../s.scr", link = root.native("link.scr");
  const struct {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string said;
  } rows[] = {
      /* 1 */ {"transcript over the drawing", {"--open", ex, "--transcript", ex}, 2,
               "--transcript \"" + ex + "\" names the drawing of --open"},
      /* 2 */ {"transcript over the script", {"--script", s, "--transcript", s}, 2,
               "--transcript \"" + s + "\" names the script of --script"},
      /* 3 */ {"save over the script", {"--script", s, "--save", s}, 2, "--save \"" + s + "\" names the script of --script"},
      /* 4 */ {"another spelling", {"--script", s, "--save", dotted}, 2, "names the script of --script"},
      /* 5 */ {"a link to it", {"--script", link, "--transcript", s}, 2, "names the script of --script"},
      /* 6 */ {"transcript over a module", {"--load", module, "--script", root.native("other.scr"), "--transcript", module},
               2, "--transcript \"" + module + "\" names the module of --load"},
      /* 7 */ {"save over the drawing opened", {"--open", ex, "--script", s, "--save", ex}, 0, "saved the drawing as"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    root.write("s.scr", script);
    root.write("other.scr", script);
    std::filesystem::remove(link);
    std::filesystem::create_symlink(s, link);
    std::filesystem::copy_file(probe, module, std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(runProgram({cadhost, "--root", root.path(), "--script", s, "--save", ex}), 0);
    const std::string drawing = readText(ex), probeBytes = readText(probe);
    std::filesystem::remove(root.native("t.txt"));
    std::vector<std::string> args{cadhost, "--root", root.path()};
    args.insert(args.end(), row.args.begin(), row.args.end());
    if (std::find(args.begin(), args.end(), "--transcript") == args.end())
      args.insert(args.end(), {"--transcript", root.native("t.txt")});
    const std::string said = root.native("said.txt");
    EXPECT_EQ(runProgram(args, "/dev/null", said), row.status);
    EXPECT_NE(readText(said).find(row.said), std::string::npos) << readText(said);
    if (row.status == 0) continue;
    EXPECT_EQ(readText(s), script);
    EXPECT_EQ(readText(ex), drawing);
    EXPECT_EQ(readText(module), probeBytes);
    EXPECT_FALSE(win::fileExists(root.native("t.txt")));   // nothing was opened for writing
  }
}

// The reason of a failure goes to standard error with it, so that a caller that keeps only
// standard error sees why; the command line stays on standard output. Output that cannot be
// written fails the run, saying so.
TEST_F(CadhostTest, ReasonsOfFailuresGoToStandardError) {
  const std::string missing = root.native("no/such/folder"), absent = root.native("absent.dxf");
  root.write("s.scr", "LINE 0,0 1,1 \n");
  root.write("saveas.scr", "SAVEAS " + missing + "/x.dxf\n");
  root.write("open.scr", "OPEN " + absent + "\n");
  root.write("text.arx", "no module\n");
  const struct {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string reason;
  } rows[] = {
      /* 1 */ {"--save", {"--script", root.native("s.scr"), "--save", missing + "/x.dxf"}, 1,
               "Cannot save \"" + missing + "/x.dxf\" in the folder \"" + missing + "\": No such file or directory.\n"},
      /* 2 */ {"SAVEAS", {"--script", root.native("saveas.scr")}, 1, "Cannot save \"" + missing + "/x.dxf\""},
      /* 3 */ {"--open", {"--open", absent, "--script", root.native("s.scr")}, 1,
               "Cannot open \"" + absent + "\": there is no such file.\n"},
      /* 4 */ {"OPEN", {"--script", root.native("open.scr")}, 0, "Cannot open \"" + absent + "\": there is no such file.\n"},
      /* 5 */ {"a missing module", {"--load", "/no/such.arx", "--script", root.native("s.scr")}, 1,
               "Unable to find \"/no/such.arx\".\n"},
      /* 6 */ {"no module", {"--load", root.native("text.arx"), "--script", root.native("s.scr")}, 1,
               "Unable to load \"" + root.native("text.arx") + "\": "},
  };
  const std::string out = root.native("out.txt"), err = root.native("err.txt");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> args{cadhost, "--root", root.path()};
    args.insert(args.end(), row.args.begin(), row.args.end());
    EXPECT_EQ(runProgram(args, "/dev/null", out, err), row.status);
    EXPECT_NE(readText(err).find(row.reason), std::string::npos) << "standard error:\n" << readText(err);
    EXPECT_EQ(readText(out).find(row.reason), std::string::npos) << "standard output:\n" << readText(out);
  }
  // The transcript keeps the reason where it happened.
  EXPECT_EQ(runProgram({cadhost, "--root", root.path(), "--script", root.native("open.scr"), "--transcript",
                        root.native("t.txt")}),
            0);
  EXPECT_NE(readText(root.native("t.txt")).find("Command: OPEN\nEnter name of drawing to open: " + absent + "\nCannot open \"" + absent +
                                               "\": there is no such file.\nCommand: "),
            std::string::npos)
      << readText(root.native("t.txt"));

  // Standard output that takes nothing: said on standard error, and the run fails.
  EXPECT_EQ(runProgram({cadhost, "--root", root.path(), "--script", root.native("s.scr")}, "/dev/null", "/dev/full", err),
            1);
  EXPECT_NE(readText(err).find("cadhost: the output could not be written: No space left on device.\n"),
            std::string::npos)
      << readText(err);
  EXPECT_EQ(runProgram({cadhost, "--help"}, "/dev/null", "/dev/full", err), 1);
  EXPECT_NE(readText(err).find("cadhost: the output could not be written: No space left on device.\n"),
            std::string::npos)
      << readText(err);
}

// A run that fails under --strict writes no drawing once a line has been refused (--save, QSAVE,
// SAVEAS): an existing drawing stays byte for byte, and standard error names the refused lines.
TEST_F(CadhostTest, AStrictRunThatFailsSavesNothing) {
  const std::string typo = "; draws a line and a circle\nLINE 0,0 5,5 \nLNIE\nCIRCLE 0,0 3\n(car 1)\n";
  const std::string drawing = root.native("old.dxf"), fresh = root.native("new.dxf");
  root.write("typo.scr", typo);
  root.write("qsave.scr", typo + "QSAVE\n");
  root.write("saveas.scr", typo + "SAVEAS " + fresh + "\n");
  const struct {
    const char* road;
    std::vector<std::string> args;
    std::string target;
  } roads[] = {
      /* 1 */ {"--save over a drawing", {"--script", root.native("typo.scr"), "--save", drawing}, drawing},
      /* 2 */ {"--save of a new drawing", {"--script", root.native("typo.scr"), "--save", fresh}, fresh},
      /* 3 */ {"QSAVE", {"--open", drawing, "--script", root.native("qsave.scr")}, drawing},
      /* 4 */ {"SAVEAS", {"--script", root.native("saveas.scr")}, fresh},
  };
  root.write("s.scr", "LINE 0,0 1,1 \n");
  ASSERT_EQ(runProgram({cadhost, "--root", root.path(), "--script", root.native("s.scr"), "--save", drawing}), 0);
  const std::string before = readText(drawing);
  const std::string out = root.native("out.txt"), err = root.native("err.txt");
  for (const auto& r : roads) {
    SCOPED_TRACE(r.road);
    std::vector<std::string> args{cadhost, "--root", root.path(), "--strict"};
    args.insert(args.end(), r.args.begin(), r.args.end());
    EXPECT_EQ(runProgram(args, "/dev/null", out, err), 4);
    const std::string said = readText(err);
    EXPECT_NE(said.find("Cannot save \"" + r.target + "\": a line of the input was refused (--strict)."),
              std::string::npos) << said;
    EXPECT_NE(said.find("cadhost: 2 line(s) of the input refused (--strict):\n  line 3: LNIE\n  line 5: (car 1)\n"),
              std::string::npos)
        << said;
    EXPECT_EQ(readText(drawing), before);
    EXPECT_FALSE(win::fileExists(fresh));
  }
}

// A drawing whose texts are in a double-byte code page (written by a second DXF library), opened
// and saved: that library reads the same texts from the saved drawing, which holds them in the
// code page (a character the code page lacks as \U+XXXX). Drawings of a UTF-8 version naming
// such a code page keep their texts too.
TEST_F(CadhostTest, TextsOfDoubleByteCodePagesSurviveOpenAndSave) {
  if (!testsupport::havePython("ezdxf")) GTEST_SKIP() << "python3-ezdxf is not installed";
  const std::string script = env("TORQVANE_SOURCE") + "/platform/cad/editor/tests/ezdxf/codepage_texts.py";
  auto texts = [&](const std::string& dxf) { return testsupport::commandOutput("/usr/bin/python3 " + script + " read " + dxf); };
  const struct {
    const char* codePage;
    const char* text;
    const char* bytes;  // of its first character in the code page
  } pages[] = {
      {"ANSI_932", "日本語テキスト・ソ表／", "\x93\xfa"},  // "ソ表" end in "\" bytes, "／" in "^"
      {"ANSI_936", "中文文本", "\xd6\xd0"},                  // bytes that are UTF-8 as well
      {"ANSI_949", "한국어텍스트", "\xc7\xd1"},
      {"ANSI_950", "繁體中文許功蓋", "\xc1\x63"},            // "許功蓋" end in "\" bytes
  };
  for (const auto& page : pages) {
    for (const char* version : {"R2000", "R2010"}) {
      SCOPED_TRACE(std::string(page.codePage) + " " + version);
      const std::string in = root.native("in.dxf"), out = root.native("out.dxf");
      ASSERT_EQ(runProgram({"/usr/bin/python3", script, "write", page.codePage, version, page.text, in}), 0);
      ASSERT_EQ(runProgram({cadhost, "--root", root.path(), "--open", in, "--save", out}), 0);
      const std::string expected = texts(in);
      ASSERT_NE(expected.find(page.text), std::string::npos) << expected;
      EXPECT_EQ(texts(out), expected);
      const std::string saved = readText(out);
      EXPECT_NE(saved.find(std::string("\n  2\n") + page.bytes), std::string::npos);
      EXPECT_NE(saved.find("\\U+0E01"), std::string::npos);
    }
  }
}

// Drawings in every code page a header names (written by a second DXF library; each one of a
// single-byte page holds every character of its bytes 0x80-0xFF), opened and saved: the saved
// drawing names the same code page, and that library reads the same texts from it as from the
// drawing opened, passing its audit. It knows the Windows pages (but ANSI_1361) and DOS932 by
// their names and is given the encoding of the others. A code page the host does not know keeps
// its bytes, and the open says so.
TEST_F(CadhostTest, TextsOfEveryCodePageSurviveOpenAndSave) {
  if (!testsupport::havePython("ezdxf")) GTEST_SKIP() << "python3-ezdxf is not installed";
  const std::string script = env("TORQVANE_SOURCE") + "/platform/cad/editor/tests/ezdxf/codepage_texts.py";
  const struct {
    const char* codePage;
    const char* encoding;  // Python's, "-" for the one the name gives
    const char* word;
    bool row;              // every character of the bytes 0x80-0xFF in a text
  } pages[] = {
      /*  1 */ {"ANSI_874", "-", "ภาษาไทย", true},
      /*  2 */ {"ANSI_1250", "-", "Žluťoučký kůň", true},
      /*  3 */ {"ANSI_1251", "-", "Привет", true},
      /*  4 */ {"ANSI_1252", "-", "Straße", true},
      /*  5 */ {"ANSI_1253", "-", "Ελλάδα", true},
      /*  6 */ {"ANSI_1254", "-", "Işık", true},
      /*  7 */ {"ANSI_1255", "-", "שלום", true},
      /*  8 */ {"ANSI_1256", "-", "عربي", true},
      /*  9 */ {"ANSI_1257", "-", "Ąžuolas", true},
      /* 10 */ {"ANSI_1258", "-", "ĂĐƠƯ", true},
      /* 11 */ {"DOS437", "cp437", "Stück", true},
      /* 12 */ {"DOS850", "cp850", "Größe", true},
      /* 13 */ {"DOS852", "cp852", "Łódź", true},
      /* 14 */ {"DOS855", "cp855", "Привет", true},
      /* 15 */ {"DOS857", "cp857", "Işık", true},
      /* 16 */ {"DOS860", "cp860", "São João", true},
      /* 17 */ {"DOS861", "cp861", "Þórður", true},
      /* 18 */ {"DOS863", "cp863", "Québec", true},
      /* 19 */ {"DOS864", "cp864", "ﻋﺭﺑﻱ", true},
      /* 20 */ {"DOS865", "cp865", "Kjøkken", true},
      /* 21 */ {"DOS866", "cp866", "Привет", true},
      /* 22 */ {"DOS869", "cp869", "Ελλάδα", true},
      /* 23 */ {"MACINTOSH", "mac_roman", "Café", true},
      /* 24 */ {"ISO8859-1", "iso8859_1", "Straße", true},
      /* 25 */ {"ISO8859-2", "iso8859_2", "Łódź", true},
      /* 26 */ {"ISO8859-5", "iso8859_5", "Привет", true},
      /* 27 */ {"ISO8859-7", "iso8859_7", "Ελλάδα", true},
      /* 28 */ {"ISO8859-8", "iso8859_8", "שלום", true},
      /* 29 */ {"DOS932", "-", "日本語テキスト ソ表／", false},
      /* 30 */ {"BIG5", "big5", "繁體中文 許功蓋", false},
      /* 31 */ {"GB2312", "gb2312", "中文文本", false},
      /* 32 */ {"KSC5601", "euc_kr", "한국어 텍스트", false},
      /* 33 */ {"JOHAB", "johab", "한국어 텍스트", false},
      /* 34 */ {"ANSI_1361", "johab", "한국어 텍스트", false},
      /* 35 */ {"DOS720", "cp720", "عربي", true},  // a code page the host does not know
  };
  std::vector<std::string> write{"/usr/bin/python3", script, "rows", root.path()};
  std::vector<std::string> read{"/usr/bin/python3", script, "reads"};
  for (const auto& page : pages) {
    write.insert(write.end(), {page.codePage, page.encoding, page.word, page.row ? "row" : "-"});
    for (const char* name : {"", "saved-"})
      read.insert(read.end(), {root.native(name + std::string(page.codePage) + ".dxf"), page.encoding});
  }
  ASSERT_EQ(runProgram(write), 0);
  const std::string shown = root.native("shown.txt");
  for (const auto& page : pages) {
    SCOPED_TRACE(page.codePage);
    const std::string in = root.native(std::string(page.codePage) + ".dxf");
    const std::string out = root.native("saved-" + std::string(page.codePage) + ".dxf");
    EXPECT_EQ(runProgram({cadhost, "--root", root.path(), "--open", in, "--save", out}, "/dev/null", shown), 0);
    const std::string said = readText(shown);
    const std::string unknown = "\", its code page \"DOS720\" is not known here: the bytes of its texts beyond ASCII "
                                "are kept as read and saved unchanged.";
    const size_t at = said.find(unknown);
    EXPECT_EQ(at != std::string::npos, std::string(page.codePage) == "DOS720") << said;
    if (at != std::string::npos) EXPECT_EQ(said.find(unknown, at + 1), std::string::npos) << said;
  }
  const std::string report = root.native("report.txt");
  ASSERT_EQ(runProgram(read, "/dev/null", report), 0);
  // the lines of each drawing read, after its "== FILE" line
  std::map<std::string, std::string> texts;
  std::istringstream lines(readText(report));
  std::string line, file;
  while (std::getline(lines, line)) {
    if (line.rfind("== ", 0) == 0) file = line.substr(3);
    else texts[file] += line + "\n";
  }
  for (const auto& page : pages) {
    SCOPED_TRACE(page.codePage);
    const std::string opened = texts[root.native(std::string(page.codePage) + ".dxf")];
    const std::string saved = texts[root.native("saved-" + std::string(page.codePage) + ".dxf")];
    EXPECT_EQ(opened.rfind(std::string(page.codePage) + "\n", 0), 0u) << opened;
    EXPECT_NE(opened.find(std::string("\n") + page.word + "\n"), std::string::npos) << opened;
    EXPECT_EQ(saved, opened);
    EXPECT_EQ(saved.find("audit: "), std::string::npos) << saved;
  }
}

// A transcript that cannot be written fails the run (exit status 1) and standard error names it
// with the reason: one that cannot be made stops the host at once; one whose writes fail (a
// private node of the device that is always full) lets the session end as it would, its drawing
// saved.
TEST_F(CadhostTest, ATranscriptThatCannotBeWrittenFailsTheRun) {
  const std::string full = root.native("full");
  if (::mknod(full.c_str(), S_IFCHR | 0600, makedev(1, 7)) != 0) GTEST_SKIP() << "no device node can be made here";
  root.write("l.scr", "LINE 0,0 1,1 \n");
  const std::string drawing = root.native("t.dxf"), out = root.native("out.txt"), err = root.native("err.txt");
  const std::string missing = root.native("missing") + "/t.txt";
  const struct {
    const char* name;
    std::string transcript;
    std::string reason;
    bool saved;
  } rows[] = {
      {"a device that is full", full, "No space left on device", true},
      {"a missing folder", missing, "No such file or directory", false},
      {"a folder", root.path(), "Is a directory", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove(drawing);
    EXPECT_EQ(runProgram({cadhost, "--root", root.path(), "--script", root.native("l.scr"), "--save", drawing,
                          "--transcript", row.transcript},
                         "/dev/null", out, err),
              1);
    EXPECT_NE(readText(err).find("cadhost: the transcript \"" + row.transcript + "\" could not be written: " +
                                 row.reason + ".\n"),
              std::string::npos)
        << readText(err);
    EXPECT_EQ(win::fileExists(drawing), row.saved);
  }
  // Also where the run fails for a reason of its own.
  EXPECT_EQ(runProgram({cadhost, "--root", root.path(), "--script", root.native("none.scr"), "--transcript", full},
                       "/dev/null", out, err),
            1);
  EXPECT_NE(readText(err).find("cadhost: the transcript \"" + full + "\" could not be written"), std::string::npos)
      << readText(err);
}

// Texts a stranger's file brings reach the terminal and the transcript with their control
// characters shown as \xHH, whatever road prints them: MENULOAD of a menu file naming its group
// (its line and its record), the value echoed at Command: of a drawing's text, and what a command
// prints of it. Line ends and the layout of the command line stay as they are.
TEST_F(CadhostTest, AStrangersTextsReachTheTerminalEscaped) {
  ASSERT_TRUE(root.write("bin/evil.mnu", "***MENUGROUP=EV\x1b[2JIL\x07\n***POP1\n**X\nID_A [A]^C^CLINE\n"));
  const std::string drawing = root.native("evil.dxf");
  ASSERT_TRUE(win::writeFileAtomic(
      drawing, "0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n0\n10\n0\n20\n0\n30\n0\n40\n2.5\n1\nT\x1b]0;owned\x07X\n"
               "0\nENDSEC\n0\nEOF\n"));
  root.write("e.scr", "MENULOAD\nevil\n(cdr (assoc 1 (entget (entlast))))\n(princ (cdr (assoc 1 (entget (entlast)))))\n");
  const std::string out = root.native("out.txt"), transcriptFile = root.native("transcript.txt");
  EXPECT_EQ(runProgram({cadhost, "--root", root.path(), "--open", drawing, "--script", root.native("e.scr"),
                        "--transcript", transcriptFile},
                       "/dev/null", out),
            0);
  for (const std::string& said : {readText(out), readText(transcriptFile)}) {
    EXPECT_EQ(said.find('\x1b'), std::string::npos) << said;
    EXPECT_EQ(said.find('\x07'), std::string::npos) << said;
    for (const char* shown : {"Menu group EV\\x1B[2JIL\\x07 loaded.", "group=\"EV\\x1B[2JIL\\x07\"",
                              "\n\"T\\x1B]0;owned\\x07X\"\n", "\nT\\x1B]0;owned\\x07X"})
      EXPECT_NE(said.find(shown), std::string::npos) << shown << "\n" << said;
  }
}
