// The toolbar module under cadhost, loaded by the core from its module list, with a module of
// test prompts: the keyword prompt's toolbar as the modeless-window lines print it, gone once
// the prompt is answered; a distance prompt's toolbar filled from the configuration's values
// handed over at the drawing start; the moved toolbar's place in the registry file; the same
// prompts without the module; and the shipped LINE toolbar following the host's LINE, with what
// its buttons and combo boxes send and remember.
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/faultydisk.h"
#include "testsupport/killedsave.h"
#include "testsupport/cadhost.h"

namespace {

using testsupport::env;
using testsupport::readText;

class OptbarHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string missing;
    ASSERT_TRUE(host.layOut({"optbar.arx", "optbar.msg", "option.mnu"}, missing)) << missing;
    const std::string tests = env("TORQVANE_BUILD") + "/tests-bin/";
    ASSERT_TRUE(host.root.write("bin/tqinput.arx", readText(tests + "tqinput.arx")));
    ASSERT_TRUE(host.root.write("bin/tqinput.msg",
                                readText(env("TORQVANE_SOURCE") + "/core/tests/data/tqinput.msg")));
  }
  std::string run(const std::vector<std::string>& modules, const std::string& script) {
    std::string transcript;
    EXPECT_EQ(0, host.session(modules, script, transcript)) << transcript;
    return transcript;
  }
  testsupport::CadhostRoot host;
};

TEST_F(OptbarHostTest, KeywordPromptShowsItsButtonsUntilAnswered) {
  const std::string t = run({"torqvane.arx", "tqinput.arx"},
                            "TQIDRAG\n%window Options\n%show\n%window\nRotate\n%window Options\n0,0\n^C\n");
  const std::string shown =
      "Kind [Move/Rotate/Scale/Xaxis/Bad]: \n[Options]\nCombo 1005: \"\"\n"
      "Buttons: [1006 Button1] [10000 Move] [10001 Rotate] [10002 Scale] [10003 Xaxis] [10004 Bad]\n"
      "Kind [Move/Rotate/Scale/Xaxis/Bad]: Rotate\n";
  EXPECT_NE(t.find(shown), std::string::npos) << t;
  EXPECT_NE(t.find("Base point: \nui: no window \"Options\""), std::string::npos) << t;
}

TEST_F(OptbarHostTest, DistancePromptListsTheConfiguredPreferredNumbers) {
  const std::string t = run({"torqvane.arx", "tqinput.arx"},
                            "TQIDIST\n%window Distance\n%show\n%move 300 200\n%window\n12.5\n");
  EXPECT_NE(t.find("[Distance]"), std::string::npos) << t;
  // The R10 series from torqvane.cfg [Environment], handed over at the drawing start.
  for (const char* value : {"  > 1\n", "    1.25\n", "    31.5\n", "    100\n"})
    EXPECT_NE(t.find(value), std::string::npos) << value << "\n" << t;
  EXPECT_NE(t.find("Distance: 12.5"), std::string::npos) << t;
  const std::string hive = host.root.read("registry/HKCU.reg");
  const size_t key = hive.find("[HKEY_CURRENT_USER\\Software\\Dulmo\\OptionMenu]");
  ASSERT_NE(key, std::string::npos) << hive;
  EXPECT_NE(hive.find("\"LastX\"=\"300\"", key), std::string::npos) << hive;
  EXPECT_NE(hive.find("\"LastY\"=\"200\"", key), std::string::npos) << hive;
}

TEST_F(OptbarHostTest, TheLineToolbarFollowsLineAndSendsWhatItsControlsChoose) {
  const std::string t = run({"torqvane.arx"},
                            // Direction 30 chosen, a length of 10 chosen, 12 typed and sent.
                            "LINE\n%window Line\n%select 10002 30\n%window\n0,0\n"
                            "%window Line\n%select 10003 10\n%window\n"
                            "%window Line\n%set 10003 12\n%char 10003 {Enter}\n%window\n"
                            // A transparent ZOOM keeps the toolbar.
                            "'ZOOM\n%window Line\n%show\n%window\n_e\n"
                            // A double click measures 3,4 with DIST; Enter sends the distance.
                            "%window Line\n%mouse 10003 dblclk 4 4\n%window\n0,0\n3,4\n"
                            "%window Line\n%char 10003 {Enter}\n%click 10001\n%window\n"
                            // The next LINE chooses direction 30 again; then the keyword toolbar
                            // takes a word typed on it as one answer.
                            "LINE\n%window Line\n%show\n%window\n^C\n"
                            "(TQgetkwd \"\\nFinish [%s]: \" \"Bright/Matt/Brushed\")\n"
                            "%window Options\n%char 0 Matt{Enter}\n%window\n");
  for (const char* line : {"Specify first point: 0,0\n", "Specify next point or [Undo]: @10<30\n",
                           "Specify next point or [Undo]: @12<30\n", "Specify next point or [Close/Undo]: '_dist\n",
                           "Specify second point: 3,4\nDistance = 5,", "Specify next point or [Close/Undo]: @5<30\n",
                           "Specify next point or [Close/Undo]: _close\nCommand: LINE\n",
                           "Finish [Bright/Matt/Brushed]: Matt\n2\n"})
    EXPECT_NE(t.find(line), std::string::npos) << line << "\n" << t;
  // Shown inside ZOOM and again at the next LINE, with the remembered direction chosen.
  const std::string shown = "[Line]\nCombo 1005: \"\"\nDirection\nCombo 10002: \"30\" (list)\n";
  const size_t first = t.find(shown);
  ASSERT_NE(first, std::string::npos) << t;
  EXPECT_NE(t.find(shown, first + 1), std::string::npos) << t;
  EXPECT_NE(t.find("Buttons: [1006 Button1] [10000 Undo] [10001 Close] [10004 (drawn)] [10005 (drawn)] "
                   "[10006 (drawn)] [10007 (drawn)] [10008 (drawn)]\n"),
            std::string::npos)
      << t;
  const std::string hive = host.root.read("registry/HKCU.reg");
  const size_t key = hive.find("[HKEY_CURRENT_USER\\Software\\Dulmo\\OptionMenu\\LINE]");
  ASSERT_NE(key, std::string::npos) << hive;
  EXPECT_NE(hive.find("\"LINEDIRECTION\"=\"30\"", key), std::string::npos) << hive;
  EXPECT_NE(hive.find("\"@~<$(LINEDIRECTION);\"=\"12\"", key), std::string::npos) << hive;
}

// TEXT is DTEXT under its other name: it shows the same toolbar, whose Justify button the
// command takes.
TEST_F(OptbarHostTest, TextShowsTheToolbarDtextShows) {
  const std::string t = run({"torqvane.arx"}, "TEXT\n%window Text\n%show\n%click 10000\n%window\n^C\n");
  EXPECT_NE(t.find("[Text]\n"), std::string::npos) << t;
  EXPECT_NE(t.find("_j\n"), std::string::npos) << t;
}

// A missing or empty option.mnu is named with what is wrong at the start, once a session: LINE
// then shows no toolbar and says nothing more.
TEST_F(OptbarHostTest, AMissingOrEmptyLayoutFileIsNamedOnce) {
  const std::string file = host.root.native("bin/option.mnu");
  const std::string script = "LINE\n%window Line\n0,0\n10,0\n\nLINE\n0,5\n10,5\n\n";
  struct Row {
    const char* contents;  // null: no file
    const char* fault;
  };
  const Row rows[] = {
      /* 0 */ {nullptr, "is missing"},
      /* 1 */ {"", "is empty"},
      /* 2 */ {"\r\n  \r\n", "is empty"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fault);
    std::filesystem::remove(file);
    if (row.contents) ASSERT_TRUE(host.root.write("bin/option.mnu", row.contents));
    const std::string t = run({"torqvane.arx"}, script);
    const std::string said =
        "Option toolbar: the layout file " + file + " " + row.fault + "; its toolbars are not shown.";
    const size_t at = t.find(said);
    EXPECT_NE(at, std::string::npos) << t;
    EXPECT_LT(at, t.find("Command: LINE")) << t;
    EXPECT_EQ(t.find(said, at + 1), std::string::npos) << t;
    EXPECT_NE(t.find("ui: no window \"Line\""), std::string::npos) << t;
  }
}

TEST_F(OptbarHostTest, WithoutTheModuleThePromptsRunAsBefore) {
  const std::string script = "TQIDRAG\n%window Options\n%window\nRotate\n0,0\n^C\nTQIDIST\n12.5\n";
  const std::string with = run({"torqvane.arx", "tqinput.arx"}, script);
  ASSERT_TRUE(std::filesystem::remove(host.root.native("bin/optbar.arx")));
  const std::string without = run({"torqvane.arx", "tqinput.arx"}, script);
  for (const char* line : {"Kind [Move/Rotate/Scale/Xaxis/Bad]: Rotate\n", "Distance: 12.5\n"}) {
    EXPECT_NE(with.find(line), std::string::npos) << with;
    EXPECT_NE(without.find(line), std::string::npos) << without;
  }
  EXPECT_EQ(with.find("ui: no window"), std::string::npos) << with;
  EXPECT_NE(without.find("ui: no window \"Options\""), std::string::npos) << without;
}

}  // namespace

namespace {

// The LINE toolbar's picture buttons from the shipped pictures and package, saved as drawn; each
// picture has its colour at its centre, and the slide's button draws a segment to the east.
// A choice that cannot be remembered (a full disk, a read-only registry folder) is said once per
// session, with the reason, by the toolbar and by the host, which fails the run; the command goes
// on.
TEST_F(OptbarHostTest, AChoiceThatCannotBeRememberedIsSaidOnce) {
  const std::string script = "LINE\n%window Line\n%select 10002 30\n%select 10002 45\n%window\n0,0\n^C\n";
  for (const auto& f : testsupport::kDiskFaults) {
    SCOPED_TRACE(f.reason);
    std::string transcript;
    const int status = testsupport::withFaultyFolder(host.root.native("registry"), f.fault, [&] {
      return host.session({"torqvane.arx"}, script, transcript);
    }, host.root.native("after"));
    if (status < 0) GTEST_SKIP() << "no private mount on this system";
    EXPECT_EQ(status, 1);  // the settings were not stored
    const std::string t = host.root.read("session.txt");
    for (const std::string said : {std::string("Option toolbar: the choice cannot be remembered (") + f.reason + ").",
                                   "cadhost: the settings cannot be stored in " +
                                       host.root.native("registry/HKCU.reg") + " (" + f.reason + ")."}) {
      const size_t first = t.find(said);
      EXPECT_NE(first, std::string::npos) << said << "\n" << t;
      EXPECT_EQ(t.find(said, first + 1), std::string::npos) << said << "\n" << t;
    }
    EXPECT_NE(t.find("Specify first point: 0,0"), std::string::npos) << t;
  }
}

// Where the user moved the toolbar and what they chose in its combo box are theirs: kept however
// the command ends, by Escape, by a menu macro's ^C^C that cancels it, or by Enter and then U,
// which takes back the line alone.
TEST_F(OptbarHostTest, TheToolbarsPlaceAndChoicesStayHoweverTheCommandEnds) {
  struct Ending {
    const char* how;
    const char* direction;
    const char* x;
    const char* lines;
  };
  const Ending endings[] = {
      // 1: Escape at the next point
      {"Escape", "30", "310", "^C\n"},
      // 2: a menu item's macro cancels the command and starts another
      {"^C^C", "45", "320", "^C\n^C\nCIRCLE\n5,5\n1\n"},
      // 3: the line drawn, then taken back
      {"Enter then U", "60", "330", "10,0\n\nU\n"},
  };
  for (const Ending& e : endings) {
    SCOPED_TRACE(e.how);
    const std::string t = run({"torqvane.arx"}, std::string("LINE\n%window Line\n%select 10002 ") + e.direction +
                                                    "\n%move " + e.x + " 200\n%window\n0,0\n" + e.lines);
    EXPECT_EQ(t.find("are not set back"), std::string::npos) << t;
    const std::string hive = host.root.read("registry/HKCU.reg");
    EXPECT_NE(hive.find(std::string("\"LINEDIRECTION\"=\"") + e.direction + "\""), std::string::npos) << hive;
    EXPECT_NE(hive.find(std::string("\"LastX\"=\"") + e.x + "\""), std::string::npos) << hive;
  }
}

// A session killed as the registry file takes a remembered choice keeps the file as it was; the
// next session's write removes the temporary left behind and remembers its own choice.
TEST_F(OptbarHostTest, ARegistryWriteKilledAtItsRenameKeepsTheOldFile) {
  const std::string why = testsupport::whyNoKillInjection();
  if (!why.empty()) GTEST_SKIP() << why;
  auto choosing = [](const char* direction) {
    return std::string("LINE\n%window Line\n%select 10002 ") + direction + "\n%window\n0,0\n\n";
  };
  const std::string folder = host.root.native("registry"), hive = folder + "/HKCU.reg";
  std::string transcript;
  ASSERT_EQ(host.session({"torqvane.arx"}, choosing("30"), transcript), 0) << transcript;
  const std::string before = readText(hive);
  ASSERT_NE(before.find("\"LINEDIRECTION\"=\"30\""), std::string::npos) << before;

  ASSERT_TRUE(host.root.write("session.scr", choosing("45")));
  const int killed = testsupport::runKilledAtRename(host.sessionArgs({"torqvane.arx"}));
  EXPECT_TRUE(testsupport::killedBySigkill(killed)) << "wait status " << killed;
  EXPECT_EQ(readText(hive), before);
  EXPECT_EQ(testsupport::leftTemporaries(folder, "HKCU.reg").size(), 1u);

  EXPECT_EQ(host.session({"torqvane.arx"}, choosing("60"), transcript), 0) << transcript;
  EXPECT_EQ(transcript.find("cannot be remembered"), std::string::npos) << transcript;
  EXPECT_NE(readText(hive).find("\"LINEDIRECTION\"=\"60\""), std::string::npos) << readText(hive);
  EXPECT_TRUE(testsupport::leftTemporaries(folder, "HKCU.reg").empty());
}

TEST_F(OptbarHostTest, TheLineToolbarShowsItsPicturesFromTheShippedPackage) {
  const std::string install = env("TORQVANE_INSTALL");
  for (const char* file : {"bin/optbar/undo16.bmp", "bin/optbar/close256.bmp", "bin/optbar/line.pkg",
                           "tools/VuVEV.dll"})
    ASSERT_TRUE(host.root.write(file, readText(install + "/" + file))) << file;
  std::string script = "LINE\n0,0\n%window Line\n";
  for (int id = 10004; id <= 10008; ++id)
    script += "%picture " + std::to_string(id) + " " + host.root.native("b" + std::to_string(id) + ".png") + "\n";
  // Close is refused after one segment; Enter ends LINE (a command left asking fails the run).
  script += "%click 10006\n%window\n%window Line\n%click 10001\n%window\n\n";
  const std::string t = run({"torqvane.arx"}, script);
  EXPECT_NE(t.find("Specify next point or [Undo]: @10<0\n"), std::string::npos) << t;
  EXPECT_EQ(t.find("ui: "), std::string::npos) << t;
  const std::string out = host.root.native("centres.txt");
  // The colours each button shows besides the face and the black of frames and lines.
  std::string program = "from PIL import Image\nfor n in range(10004, 10009):\n"
                        "  im = Image.open(\"" + host.root.native("b") + "%d.png\" % n).convert(\"RGB\")\n"
                        "  seen = {\"%02X%02X%02X\" % c for c in im.getdata()} - {\"C0C0C0\", \"000000\"}\n"
                        "  print(im.size, *sorted(seen))\n";
  ASSERT_EQ(std::system(("/usr/bin/python3 -c '" + program + "' > " + out).c_str()), 0) << t;
  // 24 x 24 buttons: the navy undo arrow, the triangle's outline and fill, the slide's blue arrow,
  // the metafile's green arrow (pen and brush), the enhanced metafile's red one.
  EXPECT_EQ(host.root.read("centres.txt"),
            "(24, 24) 000080\n(24, 24) 5A55A5 C88C37\n(24, 24) 0000FF\n(24, 24) 008000 00A000\n"
            "(24, 24) 800000 C00000\n");
}

}  // namespace

namespace {

// The text from `from` to the next "Buttons:" line of a shown toolbar.
std::string toolbarAfter(const std::string& t, size_t from) {
  const size_t start = t.find("[Line]", from);
  if (start == std::string::npos) return "";
  return t.substr(start, t.find("Buttons:", start) - start);
}

}  // namespace

// A fresh LINE whose Length box still shows its first entry: a double click in the box runs DIST
// transparently inside LINE; the distance measured lands in the box of the toolbar that comes
// back for LINE, and Enter in the box sends it with the direction shown: the drawing gets the
// line of length 5 (measured back to the line's start, which DIST leaves as the last point).
TEST_F(OptbarHostTest, TransparentDistInsideLineLandsInTheLengthBox) {
  const std::string drawing = host.root.native("Dist.dxf");
  std::string t;
  ASSERT_EQ(host.session({"torqvane.arx"},
                         "LINE\n%window Line\n%show\n%window\n0,0\n"
                         "%window Line\n%mouse 10003 dblclk 4 4\n%window\n3,4\n0,0\n"
                         "%window Line\n%show\n%char 10003 {Enter}\n%window\n\n",
                         t, drawing),
            0)
      << t;
  const size_t before = t.find("Specify first point: \n[Line]");
  ASSERT_NE(before, std::string::npos) << t;
  EXPECT_NE(toolbarAfter(t, before).find("Length\nCombo 10003: \"1\"\n"), std::string::npos) << t;
  const size_t measured = t.find("Specify next point or [Undo]: '_dist\nSpecify first point: 3,4\nSpecify second point: 0,0\n"
                                 "Distance = 5,");
  ASSERT_NE(measured, std::string::npos) << t;
  EXPECT_NE(toolbarAfter(t, measured).find("Length\nCombo 10003: \"5\"\n"), std::string::npos) << t;
  EXPECT_NE(t.find("Specify next point or [Undo]: @5<0\n", measured), std::string::npos) << t;
  if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_EQ(host.report("plugins/drawingfunctions/tests/drawlib_dxf.py", drawing), "errors 0\nLINE 0 0,0,0 5,0,0\n");
}

namespace {

// An argument for the shell, quoted.
std::string shellQuoted(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

// The host reads typed input a line at a time and runs its timers when it waits for the user,
// never by whether the next line is already there: sessions with toolbars and timers (the follow
// timer, the core's timer after a drawing starts) give one transcript whether their lines are
// all waiting at the start or arrive one by one, slowly.
TEST_F(OptbarHostTest, TheTranscriptDoesNotDependOnHowFastTheLinesArrive) {
  struct Case {
    const char* name;
    std::vector<std::string> modules;
    std::string script;
    const char* expected;
  };
  const Case cases[] = {
      {"DIST into the Length box", {"torqvane.arx"},
       "LINE\n%window Line\n%show\n%window\n0,0\n%window Line\n%mouse 10003 dblclk 4 4\n%window\n3,4\n"
       "0,0\n%window Line\n%show\n%char 10003 {Enter}\n%window\n\n",
       "Length\nCombo 10003: \"5\"\n"},
      {"keyword toolbar", {"torqvane.arx", "tqinput.arx"},
       "TQIDRAG\n%window Options\n%show\n%window\nRotate\n%window Options\n0,0\n^C\n",
       "[10001 Rotate]"},
      {"following LINE through ZOOM", {"torqvane.arx"},
       "LINE\n%window Line\n%select 10002 30\n%window\n0,0\n'ZOOM\n%window Line\n%show\n%window\n_e\n"
       "%window Line\n%select 10003 10\n%window\n\n",
       "Combo 10002: \"30\" (list)\n"},
  };
  const std::string script = host.root.native("session.scr");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(host.root.write("session.scr", c.script));
    // The session's command line without its script: the input comes from standard input.
    std::vector<std::string> args = host.sessionArgs(c.modules);
    for (size_t i = 0; i + 1 < args.size(); ++i)
      if (args[i] == "--script") args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
    // Both runs start from the same root: what the first remembers must not reach the second.
    const std::filesystem::path root = host.root.path(), before = root.string() + ".before";
    std::filesystem::remove_all(before);
    std::filesystem::copy(root, before, std::filesystem::copy_options::recursive);
    ASSERT_EQ(testsupport::runProgram(args, script), 0);
    const std::string atOnce = host.root.read("session.txt");
    std::filesystem::remove_all(root);
    std::filesystem::rename(before, root);
    EXPECT_NE(atOnce.find(c.expected), std::string::npos) << atOnce;
    std::string command = "while IFS= read -r line; do printf '%s\\n' \"$line\"; sleep 0.05; done < " +
                          shellQuoted(script) + " |";
    for (const std::string& a : args) command += " " + shellQuoted(a);
    testsupport::commandOutput(command + " > /dev/null 2>&1");
    EXPECT_EQ(host.root.read("session.txt"), atOnce);
  }
}

namespace {

struct ShippedItem {
  std::string section, caption, action;
};

// The "[caption]action" items of a shipped menu file, each with its section ("***NAME" or
// "**NAME" lines); the title line of an option toolbar section is left out.
std::vector<ShippedItem> shippedItems(const std::string& file, const std::string& mark, bool titled) {
  std::vector<ShippedItem> items;
  std::istringstream in(readText(env("TORQVANE_SOURCE") + "/data/bin/" + file));
  std::string line, section;
  bool title = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.compare(0, mark.size(), mark) == 0 && line.size() > mark.size() && line[mark.size()] != '*') {
      section = line.substr(mark.size());
      title = titled;
      continue;
    }
    const size_t close = line.find(']');
    if (line.empty() || line[0] != '[' || close == std::string::npos) continue;
    if (title) {
      title = false;
      continue;
    }
    items.push_back({section, line.substr(1, close - 1), line.substr(close + 1)});
  }
  return items;
}

// What a script line says when the command or option it typed does not exist.
const char* const kRefusals[] = {"Unknown command", "not available", "Invalid option keyword", "option keyword required",
                                 "Invalid point", "Invalid input"};

}  // namespace

// Every button of the option toolbars of the host's commands types an option the command takes
// at the prompt the toolbar serves (reached by the row's script), and every host command of the
// context menus exists. A button without a row fails: a new button needs its prompt here.
TEST_F(OptbarHostTest, ShippedMenusSendCommandsAndOptionsTheHostTakes) {
  const std::map<std::string, std::string> atPrompt = {
      {"LINE _u;", "LINE\n0,0\n10,0\n"},         {"LINE _close;", "LINE\n0,0\n10,0\n10,10\n"},
      {"LINE @10<0;", "LINE\n0,0\n"},            {"LINE @10<90;", "LINE\n0,0\n"},
      {"LINE @10<180;", "LINE\n0,0\n"},          {"CIRCLE _3p;", "CIRCLE\n"},
      {"CIRCLE _2p;", "CIRCLE\n"},               {"ARC _c;", "ARC\n"},
      {"ARC _e;", "ARC\n0,0\n"},                 {"ARC _a;", "ARC\n_c\n0,0\n10,0\n"},
      {"PLINE _a;", "PLINE\n0,0\n10,0\n"},       {"PLINE _li;", "PLINE\n0,0\n10,0\n"},  
      {"PLINE _w;", "PLINE\n0,0\n10,0\n"},       {"PLINE _h;", "PLINE\n0,0\n10,0\n"},
      {"PLINE _l;", "PLINE\n0,0\n10,0\n"},       {"PLINE _u;", "PLINE\n0,0\n10,0\n"},
      {"PLINE _c;", "PLINE\n0,0\n10,0\n10,10\n"}, {"DTEXT _j;", "DTEXT\n"},
      {"DTEXT _s;", "DTEXT\n"},                  {"DTEXT _j;_l;", "DTEXT\n"},
      {"DTEXT _j;_c;", "DTEXT\n"},               {"DTEXT _j;_r;", "DTEXT\n"},
      {"DTEXT _j;_m;", "DTEXT\n"},               {"MOVE _d;", "MOVE\n5,0\n\n"},
      {"TEXT _j;", "TEXT\n"},                    {"TEXT _s;", "TEXT\n"},
      {"TEXT _j;_l;", "TEXT\n"},                 {"TEXT _j;_c;", "TEXT\n"},
      {"TEXT _j;_r;", "TEXT\n"},                 {"TEXT _j;_m;", "TEXT\n"},
      {"COPY _d;", "COPY\n5,0\n\n"},             {"COPY _o;", "COPY\n5,0\n\n"},
      {"ZOOM _a;", "ZOOM\n"},                    {"ZOOM _e;", "ZOOM\n"},
      {"ZOOM _w;", "ZOOM\n"},                    {"ZOOM _p;", "ZOOM\n"},
      {"ZOOM _c;", "ZOOM\n"},                    {"ZOOM _s;", "ZOOM\n"},
      {"UNDO _b;", "UNDO\n"},                    {"UNDO _m;", "UNDO\n"},
      {"UNDO _be;", "UNDO\n"},                   {"UNDO _e;", "UNDO\n"},
      {"UNDO 1;", "UNDO\n"},                     {"UNDO 5;", "UNDO\n"},
  };
  // The sections named after the host's commands; the others serve the plug-ins' prompts.
  const std::set<std::string> hostSections = {"LINE", "CIRCLE", "ARC", "PLINE", "DTEXT", "TEXT", "MOVE", "COPY", "ZOOM", "UNDO"};
  std::vector<std::string> runs;
  for (const ShippedItem& item : shippedItems("option.mnu", "***", true)) {
    if (!hostSections.count(item.section) || item.caption == "--" || item.caption == "**" ||
        item.caption.compare(0, 6, "_Combo") == 0)
      continue;
    const std::string key = item.section + " " + item.action;
    const auto row = atPrompt.find(key);
    if (row == atPrompt.end()) {
      ADD_FAILURE() << "no prompt for the button [" << item.caption << "] " << key;
      continue;
    }
    std::string typed = item.action;
    std::replace(typed.begin(), typed.end(), ';', '\n');
    runs.push_back(row->second + typed);
  }
  for (const ShippedItem& item : shippedItems("popsel.mnu", "**", false)) {
    std::string text = item.action;
    if (text.compare(0, 2, "$(") == 0) text = text.substr(text.find(')') + 1);
    if (text.empty() || text[0] != '_') continue;   // the product's commands and AutoLISP
    runs.push_back(text.substr(0, text.find(';')) + "\n");
  }
  ASSERT_GT(runs.size(), 40u);
  std::string script = "LINE\n0,0\n10,0\n\n";
  for (size_t i = 0; i < runs.size(); ++i) script += runs[i] + "^C\n^C\n(princ \"@run " + std::to_string(i) + "\")\n";
  const std::string t = run({"torqvane.arx"}, script);
  size_t from = t.find("Command: LINE");
  for (size_t i = 0; i < runs.size(); ++i) {
    const size_t to = t.find("@run " + std::to_string(i) + "\"", from);
    ASSERT_NE(to, std::string::npos) << runs[i] << "\n" << t;
    const std::string said = t.substr(from, to - from);
    for (const char* refusal : kRefusals) EXPECT_EQ(said.find(refusal), std::string::npos) << runs[i] << "\n" << said;
    from = to;
  }
}
