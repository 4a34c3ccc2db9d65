// Plug-ins end to end under cadhost: the core torqvane.arx and test modules built like feature
// modules run scripts in a fresh installation root; each transcript is compared with its golden
// file (tests/golden/<run>/transcript.txt; a differing one is written beside it as
// transcript.new). The runs: a module without the core, a core without its configuration, the
// full start of a module (commands, AutoLISP functions, messages, reactors), and
// the AutoLISP functions of the message service.

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "win/paths.h"
#include "win/testing.h"
#include "testsupport/cadhost.h"
#include "testsupport/process.h"
#include "testsupport/probe.h"

namespace {

using testsupport::env;

using testsupport::readText;

using testsupport::runProgram;

bool haveEzdxf() { return testsupport::havePython("ezdxf"); }

struct HostRun {
  const char* name;                  // folder under tests/golden
  std::vector<const char*> modules;  // loaded in this order
  int status;                        // cadhost's exit status
  bool configured = true;            // the installation has the core's configuration
};

// clang-format off
const HostRun kRuns[] = {
    // The module cannot bind the registry: "Service error !", it answers 3 and is unloaded.
    {"no_core",   {"tqprobe.arx"},                                 1},
    // The core without its configuration refuses to start, naming the file and the key it missed;
    // the module then finds no registry.
    {"no_config", {"torqvane.arx", "tqprobe.arx"},                 1, false},
    // A module that starts: services, messages, commands, AutoLISP functions, reactors.
    {"plugins",   {"torqvane.arx", "tqprobe.arx"},                 0},
    // TQmsgload, TQmsgunload and TQmsg of the core.
    {"messages",  {"torqvane.arx"},                                0},
    // The drawing-object wrappers and the utility service used from another module.
    {"wrappers",  {"torqvane.arx", "tqwrap.arx"},                  0},
    // Prompts, picks and drags of the interaction service, with Escape and bad input.
    {"input",     {"torqvane.arx", "tqinput.arx"},                 0},
    // The same prompts with the option toolbar's service present.
    {"optbar",    {"torqvane.arx", "tqoptrec.arx", "tqinput.arx"}, 0},
    // Object snaps through acedOsnap, the interaction service's point prompt and acedCommand.
    {"snaps",     {"torqvane.arx", "tqinput.arx"},                 0},
    // The AutoLISP functions of the interaction and utility services.
    {"uilisp",    {"torqvane.arx"},                                0},
    // Defined layers, layer states, layer groups and the layer commands and functions.
    {"layers",    {"torqvane.arx"},                                0},
    // Layer groups in the Super Layer Properties dialog and the layer-group commands.
    {"superlayers", {"torqvane.arx"},                              0},
    // Levels, the hidden view, hidden edges and the conversion for the light host, undone.
    {"levels",    {"torqvane.arx"},                                0},
    // A point relative to a base point counts from the base once.
    {"relpoint",  {"torqvane.arx"},                                0},
    // The scale chooser: the list's notation typed, scales out of range refused.
    {"scales",    {"torqvane.arx"},                                0},
    // A long TQLISP expression; AutoLISP answers at the selection prompts.
    {"lispanswers", {"torqvane.arx"},                              0},
    // Help at the topics of the shipped map.
    {"help",      {"torqvane.arx"},                                0},
};
// clang-format on

class PluginsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string install = env("TORQVANE_INSTALL"), build = env("TORQVANE_BUILD");
    const std::string data = env("TORQVANE_SOURCE") + "/core/tests/data/";
    ASSERT_TRUE(copy(install + "/bin/torqvane.arx", "bin/torqvane.arx"));
    ASSERT_TRUE(copy(install + "/bin/torqvane.msg", "bin/torqvane.msg"));
    ASSERT_TRUE(copy(install + "/bin/torqvane.lin", "bin/torqvane.lin"));
    // The core's configuration as the installation ships it, and the outside link libraries.
    for (const char* file : {"torqvane.ini", "torqvane.cfg", "torqvane.mnu", "torqvane.lsp", "Help/torqvane.htm",
                             "Help/helpmap.ini"})
      ASSERT_TRUE(copy(install + "/bin/" + file, std::string("bin/") + file));
    for (const char* library : {"xavcomm.dll", "XavLink.dll"})
      ASSERT_TRUE(copy(install + "/tools/" + library, std::string("tools/") + library));
    for (const char* module : {"tqprobe", "kernelstub", "tqwrap", "tqinput", "tqdialog", "tqoptrec"}) {
      ASSERT_TRUE(copy(build + "/tests-bin/" + module + ".arx", std::string("bin/") + module + ".arx"));
      ASSERT_TRUE(copy(data + module + ".msg", std::string("bin/") + module + ".msg"));
    }
    ASSERT_TRUE(copy(data + "demo.msg", "drive_c/Messages/demo.msg"));
    ASSERT_TRUE(copy(data + "BLK/ARROW.dwg", "bin/BLK/ARROW.dwg"));
  }

  bool copy(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) return false;
    std::stringstream content;
    content << in.rdbuf();
    return root.write(to, content.str());
  }

  // The transcript with the temporary root written as "<root>" (paths of the files the core
  // loads appear in it, with "/" and as escaped "\\" separators).
  std::string withoutRoot(std::string text) const {
    std::string escaped;
    for (char c : root.path()) escaped += c == '/' ? std::string("\\\\") : std::string(1, c);
    for (const std::string& form : {root.path(), escaped}) {
      for (size_t at = text.find(form); at != std::string::npos; at = text.find(form, at))
        text.replace(at, form.size(), "<root>");
    }
    return text;
  }

  // cadhost in the test's root with the modules of bin/ loaded in this order.
  std::vector<std::string> cadhost(const std::vector<std::string>& modules) const {
    std::vector<std::string> args = {env("TORQVANE_INSTALL") + "/bin/cadhost", "--root", root.path()};
    for (const std::string& module : modules) {
      args.push_back("--load");
      args.push_back(root.native("bin/" + module));
    }
    return args;
  }

  // Compares a session's transcript with tests/golden/<name>/transcript.txt (a differing one is
  // written beside it).
  void expectGoldenTranscript(const std::string& name, const std::string& transcript) const {
    const std::string golden = goldenFolder(name);
    std::string got = withoutRoot(readText(transcript)), expected = readText(golden + "transcript.txt");
    EXPECT_EQ(got, expected) << "the new transcript is in " << golden << "transcript.new";
    if (got != expected) std::ofstream(golden + "transcript.new", std::ios::binary) << got;
  }

  static std::string goldenFolder(const std::string& name) {
    return env("TORQVANE_SOURCE") + "/core/tests/golden/" + name + "/";
  }

  // A cadhost session of the modules on a new drawing with the golden run's script; its transcript
  // (written to `transcript`) is compared with the golden one. Answers cadhost's exit status.
  int runGoldenSession(const std::string& name, const std::vector<std::string>& modules, const std::string& transcript) {
    std::vector<std::string> args = cadhost(modules);
    for (const std::string& a : {std::string("--new"), std::string("Drawing1"), std::string("--script"),
                                 goldenFolder(name) + "script.scr", std::string("--transcript"), transcript})
      args.push_back(a);
    const int status = runProgram(args);
    expectGoldenTranscript(name, transcript);
    return status;
  }

  // One cadhost session of the core on the drawing arguments with the golden run's script; its
  // transcript is compared with the golden one.
  void runCoreSession(const std::string& name, const std::vector<std::string>& drawingArgs) {
    SCOPED_TRACE(name);
    const std::string transcript = root.native(name + ".txt");
    std::vector<std::string> args = cadhost({"torqvane.arx"});
    args.insert(args.end(), drawingArgs.begin(), drawingArgs.end());
    for (const std::string& a : {std::string("--script"), goldenFolder(name) + "script.scr",
                                 std::string("--transcript"), transcript})
      args.push_back(a);
    EXPECT_EQ(runProgram(args), 0);
    expectGoldenTranscript(name, transcript);
  }

  win::test::TempRoot root;
};

}  // namespace

// A feature module loaded without the core refuses to start and says on standard error that it
// needs torqvane.arx: those of the module frame, drawlib and solidlink alike.
TEST_F(PluginsTest, AModuleWithoutTheCoreSaysItNeedsTheCore) {
  const std::string install = env("TORQVANE_INSTALL");
  for (const char* module : {"draftkit.arx", "drawlib.arx", "solidlink.arx"}) {
    SCOPED_TRACE(module);
    ASSERT_TRUE(copy(install + "/bin/" + module, std::string("bin/") + module));
    std::vector<std::string> args = cadhost({module});
    args.push_back("--new");
    args.push_back("Drawing1");
    const std::string err = root.native("err.txt");
    EXPECT_EQ(testsupport::runProgram(args, "/dev/null", "/dev/null", err), 1);
    EXPECT_NE(readText(err).find(std::string(module) + " needs torqvane.arx, the core plug-in, which is not loaded"),
              std::string::npos)
        << readText(err);
  }
}

// Four equal parts: the block PIN with NAME, DESIGNATION and QTY, placed four times with the same
// values.
const char kFourEqualParts[] =
    "(entmake '((0 . \"BLOCK\") (2 . \"PIN\") (70 . 2) (10 0.0 0.0 0.0)))\n"
    "(entmake '((0 . \"CIRCLE\") (10 0.0 0.0 0.0) (40 . 2.0)))\n"
    "(foreach a '((\"NAME\" 0.0) (\"DESIGNATION\" -2.5) (\"QTY\" -5.0)) (entmake (list '(0 . \"ATTDEF\") "
    "(list 10 3.0 (cadr a) 0.0) '(40 . 2.0) '(1 . \"\") (cons 3 (car a)) (cons 2 (car a)) '(70 . 0))))\n"
    "(entmake '((0 . \"ENDBLK\")))\n"
    "(foreach x '(0.0 20.0 40.0 60.0) (entmake (list '(0 . \"INSERT\") '(2 . \"PIN\") '(66 . 1) (list 10 x 100.0 0.0))) "
    "(foreach a '((\"NAME\" \"Pin\" 0.0) (\"DESIGNATION\" \"P-1\" -2.5) (\"QTY\" \"1\" -5.0)) (entmake (list "
    "'(0 . \"ATTRIB\") (list 10 (+ x 3.0) (+ 100.0 (caddr a)) 0.0) '(40 . 2.0) (cons 1 (cadr a)) (cons 2 (car a)) "
    "'(70 . 0)))) (entmake '((0 . \"SEQEND\"))))\n";

// The core unloaded and loaded again under the feature modules it loaded from its list: each
// module says that it lost the core, its commands then refuse with that reason (and fail); after
// the core is back each module's first command runs again, with the module's messages, services
// and the outside libraries the core had loaded first: the bill of four equal parts is made.
TEST(CoreReloadTest, PluginCommandsStopWithoutTheCoreAndRunAgainWhenItIsBack) {
  testsupport::CadhostRoot host;
  std::string missing;
  ASSERT_TRUE(host.layOut({"draftkit.arx", "draftkit.msg", "draftkit.mnu", "measura.arx", "measura.msg",
                           "measura.mnu", "itemroll.arx", "itemroll.msg", "svcadapt.arx", "svcadapt.msg",
                           "optbar.arx", "optbar.msg", "option.mnu", "pointaid.arx", "pointaid.msg", "pointaid.mnu",
                           "auxgeom.arx", "auxgeom.msg", "auxgeom.mnu", "popsel.arx", "popsel.msg", "popsel.mnu",
                           "popsel.ini", "drawlib.arx", "solidlink.arx", "solidlink.msg", "solidlink.mnu", "zelkpin.dbx"},
                          missing))
      << missing;
  ASSERT_TRUE(host.root.write("drive_c/Rundholm/Formats/ISO_BOM.dft",
                              readText(env("TORQVANE_SOURCE") + "/data/drive_c/Rundholm/Formats/ISO_BOM.dft")));
  const struct {
    const char* command;
    const char* answers;   // after the core is back
    const char* ranAgain;  // what the command says when it runs
  } kCommands[] = {
      {"TQZIGZAG", "^C\n", "First point of the break line"},
      {"TQDIMTEST", "", "Dim test"},
      {"TQDIMALI", "^C\n", "Specify first extension line origin"},
      {"TQCREATEBOM", "All\n%set 1000 PARTS\n%click 1\n300,100\n\n", "Upper end of the page"},
      {"TQMANUALBALL", "^C\n", "The balloon block BALLOON_ISO cannot be loaded"},
      {"TQLINE", "^C\n", "Tracking mode"},
      {"TQXC2PTS", "^C\n", "Point: "},
      {"TQXLGRID", "^C\n", "First corner of the grid"},
      {"TQCMENUREAD", "^C\n", ""},   // reads the menus in silence
      {"TQPIN2D", "^C\n", "Select the part for the pin"},
      {"TQTOPIN", "^C\n", "Select the parent part near its pin"},
  };
  // drawlib's AutoLISP functions alike.
  const std::string line = "(_xavline (list 0 0 0) (list 10 10 0))\n";
  std::string script = std::string(kFourEqualParts) + "(arxunload \"torqvane.arx\")\n" + line;
  for (const auto& c : kCommands) script += std::string(c.command) + "\n";
  script += "(arxload \"torqvane.arx\")\n" + line + "(cdr (assoc 0 (entget (entlast))))\n";
  for (const auto& c : kCommands) script += std::string(c.command) + "\n" + c.answers;
  std::string said;
  ASSERT_EQ(host.session({"torqvane.arx"}, script, said), 0) << said;
  const size_t unloaded = said.find("Command: (arxunload"), reloaded = said.find("Command: (arxload");
  ASSERT_NE(unloaded, std::string::npos) << said;
  ASSERT_NE(reloaded, std::string::npos) << said;
  const std::string without = said.substr(unloaded, reloaded - unloaded), with = said.substr(reloaded);
  for (const char* module : {"draftkit.arx", "measura.arx", "itemroll.arx", "pointaid.arx", "auxgeom.arx", "popsel.arx"})
    EXPECT_NE(without.find(std::string("\n") + module +
                           ": torqvane.arx, the core plug-in, was unloaded; its commands stop until torqvane.arx is "
                           "loaded again."),
              std::string::npos)
        << module << "\n" << without;
  EXPECT_NE(without.find("\n_xavline needs torqvane.arx, the core plug-in, which is not loaded"), std::string::npos)
      << without;
  EXPECT_EQ(with.find("_xavline needs"), std::string::npos) << with;
  EXPECT_NE(with.find("Command: (cdr (assoc 0 (entget (entlast))))\n\"LINE\""), std::string::npos) << with;
  for (const auto& c : kCommands) {
    SCOPED_TRACE(c.command);
    EXPECT_NE(without.find(std::string("Command: ") + c.command + "\n" + c.command +
                           " needs torqvane.arx, the core plug-in, which is not loaded: load torqvane.arx again."),
              std::string::npos)
        << without;
    const size_t ran = with.find(std::string("Command: ") + c.command + "\n");
    ASSERT_NE(ran, std::string::npos) << with;
    const std::string after = with.substr(ran + std::strlen("Command: \n") + std::strlen(c.command));
    EXPECT_EQ(after.rfind(c.command + std::string(" needs"), 0), std::string::npos) << with;
    EXPECT_NE(after.find(c.ranAgain), std::string::npos) << with;
  }
  // The modules of the list that stayed are taken up again, not loaded twice.
  EXPECT_EQ(with.find("Loading draftkit.arx"), std::string::npos) << with;
}

// What the second DXF library reads from the drawings of the levels run.
const char kLevelsLight[] =
    "errors 0\n"
    "layers 0 AXIS CONTOUR Defpoints HIDDEN VISIBILITY\n"
    "  INSERT CONTOUR BOLT z=0 zscale=0.2 level=none\n"
    "  INSERT CONTOUR BOLT0 z=0 zscale=0.2 level=none\n"
    "  LINE CONTOUR z=0 thickness=0 level=3\n"
    "  LINE AXIS z=0 thickness=100\n"
    "BOLT\n"
    "  CIRCLE CONTOUR z=0 thickness=1\n"
    "  LINE CONTOUR z=0 thickness=1\n"
    "  LINE AXIS z=0 thickness=100\n"
    "  SOLID VISIBILITY z=0.99\n"
    "BOLT0\n"
    "  CIRCLE CONTOUR z=0 thickness=1\n"
    "  LINE CONTOUR z=0 thickness=1\n"
    "  LINE AXIS z=0 thickness=100\n"
    "  SOLID VISIBILITY z=0.99\n"
    "  LINE HIDDEN z=0 thickness=100 hidden-edge\n"
    "  ARC HIDDEN z=0 thickness=100 hidden-edge\n"
    "  ARC HIDDEN z=0 thickness=100 hidden-edge\n";
const char kLevelsStart[] =
    "errors 0\n"
    "layers 0 AXIS CONTOUR Defpoints VISIBILITY\n"
    "  INSERT CONTOUR BOLT z=0 zscale=1 level=1\n"
    "  INSERT CONTOUR BOLT z=0 zscale=1 level=2\n"
    "  LINE CONTOUR z=0 thickness=0 level=0\n"
    "  LINE AXIS z=0 thickness=0\n"
    "BOLT\n"
    "  CIRCLE CONTOUR z=0 thickness=0\n"
    "  LINE CONTOUR z=0 thickness=0\n"
    "  LINE AXIS z=0 thickness=0\n"
    "  SOLID VISIBILITY z=0\n";

TEST_F(PluginsTest, TranscriptsMatchTheGoldenFiles) {
  for (const HostRun& run : kRuns) {
    SCOPED_TRACE(run.name);
    const std::string ini = root.native("bin/torqvane.ini"), away = root.native("bin/torqvane.ini.away");
    std::rename(run.configured ? away.c_str() : ini.c_str(), run.configured ? ini.c_str() : away.c_str());
    EXPECT_EQ(runGoldenSession(run.name, {run.modules.begin(), run.modules.end()},
                               root.native(std::string(run.name) + ".txt")),
              run.status);
  }
}

// The core's configuration saved by an editor that writes a UTF-8 byte order mark before its first
// section starts the core as without it: the full start of a module, as the golden transcript of
// that run shows.
TEST_F(PluginsTest, AConfigurationWithAByteOrderMarkStartsTheCore) {
  const std::string ini = readText(root.native("bin/torqvane.ini"));
  const size_t general = ini.find("[General]");
  ASSERT_NE(general, std::string::npos);
  ASSERT_TRUE(root.write("bin/torqvane.ini", "\xEF\xBB\xBF" + ini.substr(general)));
  EXPECT_EQ(runGoldenSession("plugins", {"torqvane.arx", "tqprobe.arx"}, root.native("marked.txt")), 0);
}

// The drawing the wrapper run makes (the core's text and dimension style of the standard, a
// linetype from the shipped file, a layer, a text style and a dimension style made current, two
// block definitions with references) opens in the second
// DXF library without audit errors.
TEST_F(PluginsTest, TheWrappersDrawingOpensInASecondDxfLibrary) {
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const std::string source = env("TORQVANE_SOURCE");
  const std::string drawing = root.native("wrappers.dxf");
  std::vector<std::string> args = cadhost({"torqvane.arx", "tqwrap.arx"});
  for (const std::string& a : {std::string("--new"), std::string("Drawing1"), std::string("--script"),
                               goldenFolder("wrappers") + "script.scr", std::string("--save"), drawing})
    args.push_back(a);
  ASSERT_EQ(runProgram(args), 0);
  const std::string report = root.native("audit.txt");
  const std::string check = "/usr/bin/python3 " + source + "/core/tests/audit_dxf.py " + drawing + " > " + report;
  EXPECT_EQ(std::system(check.c_str()), 0);
  EXPECT_EQ(readText(report),
            "errors 0\n"
            "linetypes BYBLOCK BYLAYER CONTINUOUS CENTER ISO10W100 DASHED\n"
            "blocks *Model_Space *Paper_Space TQ_MARK TQ_FRAME TQ_ARROW\n"
            "styles STANDARD ISO3098B TQ_ISO\n"
            "dimstyles STANDARD ZELKO_ISO TQ_ISO25\n"
            "modelspace LINE:0 CIRCLE:0 TEXT:0 POINT:0 LINE:TQ_AXES INSERT:TQ_AXES INSERT:TQ_AXES INSERT:TQ_AXES "
            "INSERT:TQ_AXES\n"
            "TQ_MARK LINE LINE CIRCLE\n"
            "TQ_FRAME LINE LINE\n"
            "TQ_ARROW LINE LINE\n");
}

// The defined layers the feature modules draw on, made by number in an ISO drawing with a line on
// each: their names, colours, line types and widths as ezdxf reads them (audit clean), and
// LibreCAD renders the drawing.
TEST_F(PluginsTest, TheFeatureLayersOfTheIsoStandard) {
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const int numbers[] = {2, 3, 19, 20, 21, 29, 30, 31, 39, 44};
  std::string script;
  double y = 0;
  for (int n : numbers) {
    script += "(TQla " + std::to_string(n) + ")\nLINE 0," + std::to_string(y) + " 100," + std::to_string(y) + " \n";
    y += 10;
  }
  script += "(TQla 99)\n";
  ASSERT_TRUE(root.write("drawings/layers.scr", script));
  const std::string drawing = root.native("drawings/layers.dxf");
  std::vector<std::string> args = cadhost({"torqvane.arx"});
  for (const std::string& a : {std::string("--new"), std::string("Layers"), std::string("--script"),
                               root.native("drawings/layers.scr"), std::string("--save"), drawing})
    args.push_back(a);
  ASSERT_EQ(runProgram(args), 0);
  const std::string report = root.native("drawings/layers.txt");
  const std::string check = "/usr/bin/python3 " + env("TORQVANE_SOURCE") + "/core/tests/layers_dxf.py " + drawing +
                            " HATCH CONSTRUCTION TEXT-2.5 TEXT-3.5 TEXT-5 TABLETEXT-2.5 TABLETEXT-5 TABLETEXT-7"
                            " VALUELEADER PINS > " + report;
  EXPECT_EQ(std::system(check.c_str()), 0) << readText(report);
  EXPECT_EQ(readText(report),
            "errors 0\n"
            "HATCH colour 8 linetype CONTINUOUS (0) lineweight 25\n"
            "CONSTRUCTION colour 8 linetype ISO02W100 (15) lineweight 25\n"
            "TEXT-2.5 colour 2 linetype CONTINUOUS (0) lineweight 25\n"
            "TEXT-3.5 colour 2 linetype CONTINUOUS (0) lineweight 35\n"
            "TEXT-5 colour 2 linetype CONTINUOUS (0) lineweight 50\n"
            "TABLETEXT-2.5 colour 2 linetype CONTINUOUS (0) lineweight 25\n"
            "TABLETEXT-5 colour 2 linetype CONTINUOUS (0) lineweight 50\n"
            "TABLETEXT-7 colour 2 linetype CONTINUOUS (0) lineweight 70\n"
            "VALUELEADER colour 3 linetype CONTINUOUS (0) lineweight 25\n"
            "PINS colour 6 linetype CONTINUOUS (0) lineweight 25\n"
            "modelspace HATCH CONSTRUCTION TEXT-2.5 TEXT-3.5 TEXT-5 TABLETEXT-2.5 TABLETEXT-5 TABLETEXT-7 "
            "VALUELEADER PINS\n");
  if (!testsupport::haveProgram("librecad"))
    GTEST_SKIP() << "LibreCAD is not installed (scripts/deps.sh installs it)";
  // Fitted to the page; the page draws at least the ten lines.
  const std::string render = "cd " + root.native("drawings") +
                             " && QT_QPA_PLATFORM=offscreen librecad dxf2pdf -a layers.dxf >librecad.txt 2>&1";
  EXPECT_EQ(std::system(render.c_str()), 0) << readText(root.native("drawings/librecad.txt"));
  EXPECT_EQ(readText(root.native("drawings/layers.pdf")).substr(0, 5), "%PDF-");
  const std::string count = "/usr/bin/python3 " + env("TORQVANE_SOURCE") + "/core/tests/pdf_lines.py " +
                            root.native("drawings/layers.pdf") + " > " + root.native("drawings/lines.txt");
  EXPECT_EQ(std::system(count.c_str()), 0);
  EXPECT_GE(std::atoi(readText(root.native("drawings/lines.txt")).c_str()), 10);
}

// The kernel's settings of a drawing outlive the session: a new drawing gets the configuration,
// its scale and standard are changed and it is saved; a second session opens the saved drawing
// and finds them (the transcripts are compared with tests/golden/kernel_new and kernel_reopen).
TEST_F(PluginsTest, KernelSettingsSurviveSaveAndASecondSession) {
  const std::string drawing = root.native("drawings/part.dxf");
  ASSERT_TRUE(root.write("drawings/README.txt", "The drawings of the test.\n"));
  runCoreSession("kernel_new", {"--new", "Part", "--save", drawing});
  runCoreSession("kernel_reopen", {"--open", drawing});
  // The configuration file itself still names ISO.
  EXPECT_NE(readText(root.native("bin/torqvane.cfg")).find("$Default=ISO"), std::string::npos);
}

// The core loads the modules of its module list (the core's path with ".rx") that it finds,
// announcing each unless [General] LoadInfo is 0; a name found nowhere is skipped quietly.
TEST_F(PluginsTest, TheCoreLoadsItsModuleList) {
  ASSERT_TRUE(root.write("bin/torqvane.rx", "missing.arx\ntqprobe.arx\n"));
  ASSERT_TRUE(root.write("drawings/hello.scr", "TQHELLO\n"));
  const std::string ini = readText(root.native("bin/torqvane.ini"));
  for (const bool announced : {true, false}) {
    SCOPED_TRACE(announced ? "LoadInfo=1" : "LoadInfo=0");
    std::string text = ini;
    if (!announced) text.replace(text.find("LoadInfo=1"), 10, "LoadInfo=0");
    ASSERT_TRUE(root.write("bin/torqvane.ini", text));
    const std::string transcript = root.native("drawings/modules.txt");
    std::vector<std::string> args = cadhost({"torqvane.arx"});
    for (const std::string& a : {std::string("--script"), root.native("drawings/hello.scr"), std::string("--transcript"), transcript})
      args.push_back(a);
    EXPECT_EQ(runProgram(args), 0);
    const std::string said = readText(transcript);
    EXPECT_EQ(said.find("Loading tqprobe.arx.") != std::string::npos, announced) << said;
    EXPECT_EQ(said.find("missing"), std::string::npos) << said;
    EXPECT_NE(said.find("Hello from the probe"), std::string::npos) << said;
  }
}

namespace {

// The tag and value ("TAG=value") of every ATTRIB of a DXF file, in file order.
std::vector<std::string> attributeValues(const std::string& dxf) {
  std::istringstream in(dxf);
  std::vector<std::string> found;
  std::string code, value, tag, text;
  bool inAttribute = false;
  auto trim = [](std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    return s;
  };
  while (std::getline(in, code) && std::getline(in, value)) {
    code = trim(code);
    if (code == "0") {
      if (inAttribute) found.push_back(tag + "=" + text);
      inAttribute = value == "ATTRIB";
      tag.clear();
      text.clear();
    } else if (inAttribute && code == "1") {
      text = value;
    } else if (inAttribute && code == "2") {
      tag = value;
    }
  }
  return found;
}

}  // namespace

// The core's dialogs driven by a script through another module (the transcript is compared with
// tests/golden/dialogs); the attribute editor's values are in the saved drawing.
TEST_F(PluginsTest, DialogsAnswerAndTheEditedAttributesAreSaved) {
  const std::string transcript = root.native("dialogs.txt"), drawing = root.native("dialogs.dxf");
  std::vector<std::string> args = cadhost({"torqvane.arx", "tqdialog.arx"});
  for (const std::string& a : {std::string("--new"), std::string("Drawing1"), std::string("--script"),
                               goldenFolder("dialogs") + "script.scr", std::string("--transcript"), transcript,
                               std::string("--save"), drawing})
    args.push_back(a);
  ASSERT_EQ(runProgram(args), 0);
  expectGoldenTranscript("dialogs", transcript);
  EXPECT_EQ(attributeValues(readText(drawing)),
            (std::vector<std::string>{"PART=Gear shaft", "MAT=42CrMo4", "ID=7", "PART=Hollow shaft"}));
}

// TQABOUT: the system-information tree, saved as indented text with CR LF line ends.
TEST_F(PluginsTest, TheAboutDialogSavesTheSystemInformationTree) {
  const std::string saved = root.native("about.txt");
  ASSERT_TRUE(root.write("about.scr", "TQABOUT\n%answer " + saved + "\n%click 4\n%press Cancel\n"));
  std::vector<std::string> args = cadhost({"torqvane.arx"});
  for (const std::string& a : {std::string("--new"), std::string("Drawing1"), std::string("--script"), root.native("about.scr")})
    args.push_back(a);
  ASSERT_EQ(runProgram(args), 0);
  const std::string text = readText(saved);
  EXPECT_EQ(text.rfind("Torqvane 3.1\r\n  Made by Dulmo\r\n  Version: 3.1 (Build: ", 0), 0u) << text;
  for (const char* part : {"\r\nFolders\r\n  Home folder: ", "\r\nConfiguration in the drawing\r\n  [General]\r\n",
                           "    Default=ISO\r\n", "\r\nConfiguration file\r\n  [General]\r\n    Standards=ISO,DIN,ANSI\r\n",
                           "\r\nServices\r\n  XavString: present\r\n", "  TQPBOMSrv: missing\r\n",
                           "\r\nCAD host\r\n  Version: ", "\r\nComponents\r\n  Programs\r\n", "\r\nOperating system\r\n"})
    EXPECT_NE(text.find(part), std::string::npos) << part;
  // Comment and blank lines of the configuration file never appear; every line ends in CR LF.
  EXPECT_EQ(text.find("\r\n    ;"), std::string::npos);
  EXPECT_EQ(text.find("\r\n\r\n"), std::string::npos);
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
    ASSERT_EQ(text[at - 1], '\r') << at;
}

// TQABOUT's save that cannot be written (a folder that does not exist, a write-protected file)
// names the file and the system's reason on standard error, keeps the old file and fails the
// script run.
TEST_F(PluginsTest, TheAboutDialogSaysASaveThatFails) {
  ASSERT_TRUE(root.write("kept.txt", "old report"));
  ASSERT_EQ(chmod(root.native("kept.txt").c_str(), 0444), 0);
  struct Row {
    std::string path, reason;
  };
  const Row rows[] = {
      /* 0 */ {root.native("missing/about.txt"), "No such file or directory"},
      /* 1 */ {root.native("kept.txt"), "Permission denied"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    // The file there is replaced only when the overwrite question is answered Yes.
    const std::string replace = std::filesystem::exists(row.path) ? "%answer Yes\n" : "";
    ASSERT_TRUE(root.write("about.scr", "TQABOUT\n%answer " + row.path + "\n" + replace + "%click 4\n%click 2\n"));
    std::vector<std::string> args = cadhost({"torqvane.arx"});
    for (const std::string& a : {std::string("--new"), std::string("Drawing1"), std::string("--script"),
                                 root.native("about.scr")})
      args.push_back(a);
    EXPECT_EQ(testsupport::runProgramApart(args, root.native("out.txt"), root.native("err.txt")), 1);
    EXPECT_NE(readText(root.native("err.txt")).find("Cannot save \"" + row.path + "\": " + row.reason + "."),
              std::string::npos)
        << readText(root.native("err.txt"));
  }
  EXPECT_EQ(readText(root.native("kept.txt")), "old report");
}

// The About dialog's hidden video: at every third opening, dragging the dialog left and right
// in four turns of more than 20 pixels plays the install disk's "setup.dat" (an AVI file) in
// place of the tree, through the media control interface (recorded in the transcript); other
// openings, a shorter swing, or a missing file show nothing and raise no error.
TEST_F(PluginsTest, TheAboutDialogPlaysTheInstallVideoAfterTheDragGesture) {
  // An AVI file of 25 frames of 64 x 48 pixels, 40 ms each: the RIFF header, the header list
  // with the main header, an empty frame list.
  auto le = [](uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
  };
  std::string avih = "avih" + le(56) + le(40000) + le(0) + le(0) + le(0) + le(25) + le(0) + le(1) + le(0) + le(64) + le(48);
  avih += std::string(16, '\0');
  const std::string hdrl = "LIST" + le(static_cast<uint32_t>(4 + avih.size())) + "hdrl" + avih;
  const std::string movi = "LIST" + le(4) + "movi";
  const std::string avi = "RIFF" + le(static_cast<uint32_t>(4 + hdrl.size() + movi.size())) + "AVI " + hdrl + movi;
  ASSERT_TRUE(root.write("disk/setup.dat", avi));
  ASSERT_TRUE(root.write("empty/readme.txt", "no video here\n"));
  // The window's corner at x 100 (cursor at 140): out to 200, back to 130, out, back, out again
  // (four turns of 50 pixels); the short drag turns back after 10 pixels.
  const std::string gesture = "%move 100 100 160 100 150 100 90 100 100 100 160 100 150 100 90 100 100 100\n";
  const std::string shortSwing = "%move 100 100 160 100 150 100 90 100 100 100 160 100 155 100 145 100\n";
  const std::string script = "TQABOUT\n" + gesture + "%press Cancel\nTQABOUT\n%press Cancel\nTQABOUT\n" + gesture +
                             "%press Cancel\nTQABOUT\n%press Cancel\nTQABOUT\n%press Cancel\nTQABOUT\n" + shortSwing +
                             "%press Cancel\n";
  struct Run {
    const char* disk;
    bool plays;
  };
  for (const Run& run : {Run{"disk", true}, Run{"empty", false}}) {
    SCOPED_TRACE(run.disk);
    ASSERT_TRUE(root.write("windows/win.ini", std::string("[Xav]\nInstallDisk=") + win::windowsPath(root.native(run.disk)) + "\n"));
    ASSERT_TRUE(root.write("video.scr", script));
    const std::string transcript = root.native(std::string("video-") + run.disk + ".txt");
    std::vector<std::string> args = cadhost({"torqvane.arx"});
    for (const std::string& a : {std::string("--new"), std::string("Drawing1"), std::string("--script"),
                                 root.native("video.scr"), std::string("--transcript"), transcript})
      args.push_back(a);
    ASSERT_EQ(runProgram(args), 0);
    const std::string text = withoutRoot(readText(transcript));
    std::vector<std::string> mci;
    for (size_t at = text.find("mci "); at != std::string::npos; at = text.find("mci ", at + 1))
      mci.push_back(text.substr(at, text.find('\n', at) - at));
    if (!run.plays) {
      EXPECT_TRUE(mci.empty()) << text;
      continue;
    }
    ASSERT_EQ(mci.size(), 6u) << text;
    EXPECT_NE(mci[0].find("command=\"open\""), std::string::npos) << mci[0];
    EXPECT_NE(mci[0].find("setup.dat"), std::string::npos) << mci[0];
    EXPECT_NE(mci[0].find("size=\"64x48\" frames=\"25\""), std::string::npos) << mci[0];
    const char* const order[] = {"open", "window", "status", "where", "play", "close"};
    for (size_t i = 0; i < mci.size(); ++i)
      EXPECT_NE(mci[i].find(std::string("command=\"") + order[i] + "\""), std::string::npos) << mci[i];
    // Played at the third opening: after the second dialog and before the fourth.
    const size_t third = text.find("TQABOUT", text.find("TQABOUT", text.find("TQABOUT") + 1) + 1);
    EXPECT_GT(text.find("mci "), third);
    EXPECT_LT(text.find("mci "), text.find("TQABOUT", third + 1));
  }
}

// The core end to end: a new drawing initialised with the configured standard runs the core's
// own commands from a script and is saved; a second session opens it and finds its standard,
// scales and marks again; the second DXF library reads the drawing without audit errors.
TEST_F(PluginsTest, CoreCommandsRunAndTheSavedDrawingKeepsItsSettings) {
  const std::string drawing = root.native("drawings/core.dxf");
  ASSERT_TRUE(root.write("bin/edited.ini", "[General]\n$Default=DIN\n"));
  ASSERT_TRUE(root.write("drawings/README.txt", "The drawings of the test.\n"));
  runCoreSession("core_new", {"--new", "Core", "--save", drawing});
  runCoreSession("core_reopen", {"--open", drawing});
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const std::string report = root.native("audit.txt");
  const std::string check =
      "/usr/bin/python3 " + env("TORQVANE_SOURCE") + "/core/tests/audit_dxf.py " + drawing + " > " + report;
  EXPECT_EQ(std::system(check.c_str()), 0);
  const std::string audit = readText(report);
  EXPECT_EQ(audit.rfind("errors 0\n", 0), 0u) << audit;
  EXPECT_NE(audit.find("dimstyles STANDARD ZELKO_ISO ZELKO_DIN\n"), std::string::npos) << audit;
}

// Drawings opened under the core keep the units, limits and header values they declare; what
// they leave out comes from the standard whose measurement matches their units (ANSI for inch,
// foot and imperial unitless drawings) and is said once. A second DXF library reads the header.
TEST_F(PluginsTest, AnOpenedDrawingKeepsTheUnitsItDeclares) {
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const struct {
    const char* name;
    const char* header;  // group pairs after $ACADVER; null: no HEADER section
    const char* read;    // $INSUNITS $MEASUREMENT $LIMMAX $LTSCALE $LUPREC $TEXTSIZE of the saved drawing
    const char* from;    // the standard the message names
  } cases[] = {
      /* 0 */ {"inches", "  9\n$INSUNITS\n 70\n1\n  9\n$MEASUREMENT\n 70\n0\n", "1 0 17,11 0.03937 3 0.12", "ANSI"},
      /* 1 */ {"inches with own values",
               "  9\n$INSUNITS\n 70\n1\n  9\n$LIMMAX\n 10\n20.0\n 20\n15.0\n  9\n$LTSCALE\n 40\n0.5\n"
               "  9\n$LUPREC\n 70\n3\n  9\n$TEXTSIZE\n 40\n2.5\n",
               "1 0 20,15 0.5 3 2.5", "ANSI"},
      /* 2 */ {"feet", "  9\n$INSUNITS\n 70\n2\n", "2 0 17,11 0.03937 3 0.12", "ANSI"},
      /* 3 */ {"unitless, imperial", "  9\n$INSUNITS\n 70\n0\n  9\n$MEASUREMENT\n 70\n0\n", "0 0 17,11 0.03937 3 0.12",
               "ANSI"},
      /* 4 */ {"millimetres", "  9\n$INSUNITS\n 70\n4\n", "4 1 420,297 0.25 2 3.5", "ISO"},
      /* 5 */ {"metres", "  9\n$INSUNITS\n 70\n6\n", "6 1 0.42,0.297 0.25 2 3.5", "ISO"},
      /* 6 */ {"no header", nullptr, "4 1 420,297 0.25 2 3.5", "ISO"},
  };
  const std::string script = env("TORQVANE_SOURCE") + "/platform/cad/editor/tests/ezdxf/header_values.py";
  // cadhost with the core on `drawing`, saved to `saved`; answers the transcript.
  auto openAndSave = [&](const std::string& drawing, const std::string& saved) {
    const std::string transcript = root.native("raw.txt");
    std::vector<std::string> args = cadhost({"torqvane.arx"});
    for (const std::string& a : {std::string("--open"), drawing, std::string("--save"), saved,
                                 std::string("--transcript"), transcript})
      args.push_back(a);
    EXPECT_EQ(runProgram(args), 0);
    return readText(transcript);
  };
  // The header values as the second library reads them, after its audit's line.
  auto headerOf = [&](const std::string& saved) {
    const std::string report = root.native("header.txt");
    EXPECT_EQ(runProgram({"/usr/bin/python3", script, saved, "$INSUNITS", "$MEASUREMENT", "$LIMMAX", "$LTSCALE",
                          "$LUPREC", "$TEXTSIZE"},
                         "/dev/null", report),
              0);
    std::istringstream lines(readText(report));
    std::string audit, line, values;
    std::getline(lines, audit);
    while (std::getline(lines, line)) values += (values.empty() ? "" : " ") + line.substr(line.find(' ') + 1);
    return audit + ": " + values;
  };
  const std::string filled = "they were set from the ";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text;
    if (c.header) text = std::string("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n") + c.header + "  0\nENDSEC\n";
    text += "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n0.0\n 20\n0.0\n 11\n10.0\n 21\n5.0\n  0\nENDSEC\n  0\nEOF\n";
    ASSERT_TRUE(root.write("raw.dxf", text));
    const std::string saved = root.native("raw-out.dxf"), again = root.native("raw-again.dxf");
    const std::string said = openAndSave(root.native("raw.dxf"), saved);
    const size_t at = said.find(filled + c.from + " settings: ");
    EXPECT_NE(at, std::string::npos) << said;
    EXPECT_EQ(said.find(filled, at + 1), std::string::npos) << said;
    EXPECT_EQ(headerOf(saved), std::string("errors 0: ") + c.read);
    // Saved by the product and opened again: nothing more to set, nothing changed.
    const std::string reopened = openAndSave(saved, again);
    EXPECT_EQ(reopened.find(filled), std::string::npos) << reopened;
    EXPECT_EQ(headerOf(again), std::string("errors 0: ") + c.read);
  }
  // The OPEN command of a running session takes the same road.
  ASSERT_TRUE(root.write("open.scr", "OPEN\n" + root.native("raw-in.dxf") +
                                         "\n(list (getvar \"INSUNITS\") (getvar \"MEASUREMENT\") (getvar \"LIMMAX\"))\n"));
  ASSERT_TRUE(root.write("raw-in.dxf", "  0\nSECTION\n  2\nHEADER\n  9\n$INSUNITS\n 70\n2\n  0\nENDSEC\n  0\nEOF\n"));
  std::vector<std::string> args = cadhost({"torqvane.arx"});
  for (const std::string& a : {std::string("--new"), std::string("A"), std::string("--script"), root.native("open.scr"),
                               std::string("--transcript"), root.native("open.txt")})
    args.push_back(a);
  ASSERT_EQ(runProgram(args), 0);
  const std::string session = readText(root.native("open.txt"));
  EXPECT_NE(session.find(filled + "ANSI settings: "), std::string::npos) << session;
  EXPECT_EQ(testsupport::answersTo(session, "(list (getvar \"INSUNITS\") (getvar \"MEASUREMENT\") (getvar \"LIMMAX\"))"),
            std::vector<std::string>{"(2 0 (17.0 11.0))"})
      << session;
}

// A drawing of another program that gives only its units takes the standard of its units, said,
// and with it that standard's sizes on every road: its dimension style, the balloons' block, the
// parts list's format, the hatch spacing. Saved and opened again it stays so without a word. A
// drawing in the configuration's own units, or without units, keeps the configuration's standard.
TEST_F(PluginsTest, ADrawingOfAnotherProgramTakesTheStandardOfItsUnits) {
  const struct {
    const char* name;
    const char* header;      // group pairs of the HEADER section; null: none
    const char* standard;    // the standard the drawing takes ("" the configuration's, unsaid)
    const char* answer;      // the probe's
  } cases[] = {
      /* 0 */ {"inches", "  9\n$INSUNITS\n 70\n1\n", "ANSI",
               "(\"ANSI\" \"ZELKO_ANSI\" \"BALLOON_ANSI,_DOT,Layer6,Layer5\" \"PL_ANSI_ROW\" 0.12)"},
      /* 1 */ {"imperial measurement alone", "  9\n$MEASUREMENT\n 70\n0\n", "ANSI",
               "(\"ANSI\" \"ZELKO_ANSI\" \"BALLOON_ANSI,_DOT,Layer6,Layer5\" \"PL_ANSI_ROW\" 0.12)"},
      /* 2 */ {"millimetres", "  9\n$INSUNITS\n 70\n4\n", "",
               "(\"ISO\" \"ZELKO_ISO\" \"BALLOON_ISO,_DOT,Layer6,Layer5\" \"PL_ISO_ROW\" 3.0)"},
      /* 3 */ {"no header", nullptr, "",
               "(\"ISO\" \"ZELKO_ISO\" \"BALLOON_ISO,_DOT,Layer6,Layer5\" \"PL_ISO_ROW\" 3.0)"},
  };
  const std::string probe =
      "(list (TQStdName) (getvar \"DIMSTYLE\") (TQgpps \"BallonsType\" \"CIRCLE\") "
      "(cadr (TQtoken (TQgpps \"PartListBlock\" \"ITEMLIST\") \",\")) (TQgppd \"Drawing\" \"hpSpace1\"))";
  ASSERT_TRUE(root.write("probe.scr", probe + "\n"));
  auto openProbeAndSave = [&](const std::string& drawing, const std::string& saved) {
    std::vector<std::string> args = cadhost({"torqvane.arx"});
    for (const std::string& a : {std::string("--open"), drawing, std::string("--script"), root.native("probe.scr"),
                                 std::string("--save"), saved, std::string("--transcript"), root.native("units.txt")})
      args.push_back(a);
    EXPECT_EQ(runProgram(args), 0);
    return readText(root.native("units.txt"));
  };
  const std::string taken = "The drawing's units are those of the drafting standard ";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text;
    if (c.header) text = std::string("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n") + c.header + "  0\nENDSEC\n";
    text += "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n0.0\n 20\n0.0\n 11\n10.0\n 21\n5.0\n  0\nENDSEC\n  0\nEOF\n";
    ASSERT_TRUE(root.write("units.dxf", text));
    const std::string saved = root.native("units-out.dxf"), again = root.native("units-again.dxf");
    const std::string said = openProbeAndSave(root.native("units.dxf"), saved);
    if (*c.standard)
      EXPECT_NE(said.find(taken + c.standard + ": the drawing takes it."), std::string::npos) << said;
    else
      EXPECT_EQ(said.find(taken), std::string::npos) << said;
    EXPECT_EQ(testsupport::answersTo(said, probe), std::vector<std::string>{c.answer}) << said;
    const std::string reopened = openProbeAndSave(saved, again);
    EXPECT_EQ(reopened.find(taken), std::string::npos) << reopened;
    EXPECT_EQ(testsupport::answersTo(reopened, probe), std::vector<std::string>{c.answer}) << reopened;
  }
}

// The levels run leaves two drawings: the one converted for the light host (saved on the way)
// and the one undone back to the start. A second DXF library reads the layers, heights, scale
// factors, levels and hidden-edge marks from them.
TEST_F(PluginsTest, TheLevelsDrawingsShowTheVisibilityInASecondDxfLibrary) {
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const std::string source = env("TORQVANE_SOURCE");
  const std::string drawing = root.native("levels.dxf");
  std::vector<std::string> args = cadhost({"torqvane.arx"});
  for (const std::string& a : {std::string("--new"), std::string("Drawing1"), std::string("--script"),
                               goldenFolder("levels") + "script.scr", std::string("--save"), drawing})
    args.push_back(a);
  ASSERT_EQ(runProgram(args), 0);
  auto check = [&](const std::string& file) {
    const std::string report = root.native("levels.txt");
    const std::string command = "/usr/bin/python3 " + source + "/core/tests/levels_dxf.py " + file + " > " + report;
    EXPECT_EQ(std::system(command.c_str()), 0);
    return readText(report);
  };
  EXPECT_EQ(check(root.native("drive_c/levels-lt.dxf")), kLevelsLight);
  EXPECT_EQ(check(drawing), kLevelsStart);
}

namespace {

// What core/tests/drawing_dxf.py reads from a drawing with the second DXF library.
std::string drawingReport(const win::test::TempRoot& root, const std::string& drawing) {
  const std::string report = root.native("drawing.txt");
  const std::string command = "/usr/bin/python3 " + env("TORQVANE_SOURCE") + "/core/tests/drawing_dxf.py " + drawing +
                              " > " + report;
  EXPECT_EQ(std::system(command.c_str()), 0);
  return readText(report);
}

// The text with `lines` put in front of the first line after `after`.
std::string withLinesAfter(std::string text, const std::string& after, const std::string& lines) {
  const size_t at = text.find(after);
  if (at == std::string::npos) return text;
  text.insert(text.find('\n', at) + 1, lines);
  return text;
}

}  // namespace

// TQDDATTE on a block reference opens the attribute editor (tests/golden/attedit); the edited
// values are in the saved drawing as the second DXF library reads it.
TEST_F(PluginsTest, AttributeEditorCommandEditsAPickedReference) {
  const std::string drawing = root.native("attedit.dxf"), transcript = root.native("attedit.txt");
  std::vector<std::string> args = cadhost({"torqvane.arx"});
  for (const std::string& a : {std::string("--new"), std::string("Drawing1"), std::string("--script"),
                               goldenFolder("attedit") + "script.scr", std::string("--transcript"), transcript,
                               std::string("--save"), drawing})
    args.push_back(a);
  ASSERT_EQ(runProgram(args), 0);
  expectGoldenTranscript("attedit", transcript);
  EXPECT_EQ(attributeValues(readText(drawing)), (std::vector<std::string>{"PART=Hollow shaft", "MAT=42CrMo4"}));
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const std::string report = drawingReport(root, drawing);
  EXPECT_NE(report.find("\nTAGGED PART=Hollow shaft MAT=42CrMo4\n"), std::string::npos) << report;
}

// Layer definitions and layer names a drawing file cannot keep are refused (tests/golden/
// layernames); the layers made keep their names when the drawing is saved and opened again.
TEST_F(PluginsTest, LayerNamesADrawingCannotKeepAreRefused) {
  const std::string cfg = readText(root.native("bin/torqvane.cfg"));
  ASSERT_TRUE(root.write("bin/torqvane.cfg",
                         withLinesAfter(cfg, "[Layers]", "Layer90=COMMA;SEMI,3\nLayer91=TAB\tBED,3\nLayer92=A<B\n"
                                                         "Layer93=" + std::string(300, 'L') + "\nLayer94=,3\n"
                                                         "Layer95=VALID NAME (ISO),3\n")));
  const std::string drawing = root.native("names.dxf"), again = root.native("names-again.dxf");
  runCoreSession("layernames", {"--new", "Names", "--save", drawing});
  std::vector<std::string> args = cadhost({"torqvane.arx"});
  for (const std::string& a : {std::string("--open"), drawing, std::string("--save"), again}) args.push_back(a);
  ASSERT_EQ(runProgram(args), 0);
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const std::string first = drawingReport(root, drawing);
  EXPECT_NE(first.find("\nlayers 0|X$AXIS|X$VALID NAME (ISO)|Bolt M8 (ISO 4014)|"), std::string::npos) << first;
  const std::string second = drawingReport(root, again);
  EXPECT_EQ(first.substr(first.find("\nlayers ")), second.substr(second.find("\nlayers "))) << second;
}

// A drawing copy of the configuration too large for the drawing is refused with one message per
// drawing, not one per settings read (tests/golden/cfgcopy).
TEST_F(PluginsTest, AnOversizeDrawingCopyIsToldOncePerDrawing) {
  std::string notes = "[Notes]\n";
  for (int i = 0; i < 200; ++i) notes += "$Note" + std::to_string(i) + "=" + std::string(100, 'n') + "\n";
  ASSERT_TRUE(root.write("bin/torqvane.cfg", readText(root.native("bin/torqvane.cfg")) + notes));
  runCoreSession("cfgcopy", {"--new", "First"});
  const std::string said = readText(root.native("cfgcopy.txt"));
  size_t told = 0;
  for (size_t at = said.find("does not fit"); at != std::string::npos; at = said.find("does not fit", at + 1)) ++told;
  EXPECT_EQ(told, 2u) << said;
}

// New drawings get the limits of their standard's sheet: A3 for the metric standards, B for ANSI.
TEST_F(PluginsTest, NewDrawingsGetTheLimitsOfTheirSheet) {
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const std::string cfg = readText(root.native("bin/torqvane.cfg"));
  struct Row {
    const char* standard;
    const char* limits;
  };
  const Row rows[] = {{"ISO", "\nLIMMAX 420,297\nPLIMMIN 0,0\nPLIMMAX 420,297\n"},
                      {"DIN", "\nLIMMAX 420,297\nPLIMMIN 0,0\nPLIMMAX 420,297\n"},
                      {"ANSI", "\nLIMMAX 17,11\nPLIMMIN 0,0\nPLIMMAX 17,11\n"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.standard);
    std::string text = cfg;
    text.replace(text.find("$Default=ISO"), 12, std::string("$Default=") + row.standard);
    ASSERT_TRUE(root.write("bin/torqvane.cfg", text));
    const std::string drawing = root.native(std::string("limits-") + row.standard + ".dxf");
    std::vector<std::string> args = cadhost({"torqvane.arx"});
    for (const std::string& a : {std::string("--new"), std::string("Sheet"), std::string("--save"), drawing})
      args.push_back(a);
    ASSERT_EQ(runProgram(args), 0);
    const std::string report = drawingReport(root, drawing);
    EXPECT_NE(report.find(row.limits), std::string::npos) << report;
  }
}

// The core shows the standard and the scales in the window's title; the drawing keeps its own
// name: QSAVE and SAVEAS offer and write it, NEW, CLOSE and the end of the run name it, and
// "%document" takes it. Each row runs in a folder of its own, where a file name without a folder
// goes.
TEST_F(PluginsTest, SavesAndMessagesNameTheDrawingNotTheWindowTitle) {
  struct Row {
    const char* newName;   // --new, "" for none
    const char* script;
    std::vector<const char*> said;   // on the output, in this order
    const char* file;                // written in the row's folder, "" for none
  };
  // clang-format off
  const Row rows[] = {
      /* 1 */ {"",      "LINE 0,0 5,5 \nQSAVE\n\n",       {"Save drawing as <Drawing1.dxf>: ", "Saved the drawing as \"@/Drawing1.dxf\"."},
                 "Drawing1.dxf"},
      /* 2 */ {"Part1", "LINE 0,0 5,5 \nQSAVE\n\n",       {"Save drawing as <Part1.dxf>: ", "Saved the drawing as \"@/Part1.dxf\"."},
                 "Part1.dxf"},
      /* 3 */ {"Part1", "LINE 0,0 5,5 \nSAVEAS\n\n",      {"Save drawing as <Part1.dxf>: ", "Saved the drawing as \"@/Part1.dxf\"."},
                 "Part1.dxf"},
      /* 4 */ {"Part1", "LINE 0,0 5,5 \n",                {"the changes to Part1.dxf were not saved"}, ""},
      /* 5 */ {"Part1", "NEW Part1\nNEW Part2\n%document Part1.dxf\nLINE 0,0 5,5 \nCLOSE\nNo\n",
                 {"A drawing named \"Part1.dxf\" is open already.", "New drawing \"Part2.dxf\".",
                  "Save changes to Part1.dxf? [Yes/No] <Yes>: No", "Closed \"Part1.dxf\"."}, ""},
  };
  // clang-format on
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE("row " + std::to_string(++n));
    const std::string folder = root.native("row" + std::to_string(n)), said = root.native("said.txt");
    ASSERT_TRUE(root.write("row" + std::to_string(n) + "/q.scr", row.script));
    std::vector<std::string> args = {"/usr/bin/env", "-C", folder};
    for (const std::string& a : cadhost({"torqvane.arx"})) args.push_back(a);
    if (*row.newName) args.insert(args.end(), {"--new", row.newName});
    args.insert(args.end(), {"--script", "q.scr"});
    EXPECT_EQ(runProgram(args, "/dev/null", said), 0);
    const std::string text = readText(said);
    size_t at = 0;
    for (std::string expected : row.said) {
      if (const size_t here = expected.find('@'); here != std::string::npos) expected.replace(here, 1, folder);
      const size_t found = text.find(expected, at);
      EXPECT_NE(found, std::string::npos) << expected << "\n" << text;
      if (found != std::string::npos) at = found;
    }
    EXPECT_EQ(text.find(" - ISO"), std::string::npos) << text;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.path().filename() != "q.scr") files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, *row.file ? std::vector<std::string>{row.file} : std::vector<std::string>{});
  }
}

// A root as deep as paths go (the longest leaves room for the files below it): the core starts,
// its AutoLISP functions answer and a module that needs it starts and runs its command.
TEST_F(PluginsTest, TheCoreStartsInARootOfAnyPathLength) {
  ASSERT_TRUE(root.write("drawings/deep.scr", "(TQmsg \"the core answers\")\nTQHELLO\n"));
  const std::string base = root.path() + ".deep";
  for (const size_t length : {300u, 1000u, 3800u}) {
    SCOPED_TRACE("a root of " + std::to_string(length) + " characters");
    std::string deep = base;
    while (deep.size() < length) deep += "/" + std::string(std::min<size_t>(200, length - deep.size()), 'd');
    deep.resize(length);
    std::filesystem::create_directories(deep);
    std::filesystem::copy(root.path(), deep, std::filesystem::copy_options::recursive);
    const std::string transcript = deep + "/drawings/deep.txt";
    std::vector<std::string> args = {env("TORQVANE_INSTALL") + "/bin/cadhost", "--root", deep};
    for (const char* module : {"torqvane.arx", "tqprobe.arx"})
      args.insert(args.end(), {"--load", deep + "/bin/" + module});
    args.insert(args.end(), {"--script", deep + "/drawings/deep.scr", "--transcript", transcript});
    EXPECT_EQ(runProgram(args), 0);
    const std::string said = readText(transcript);
    EXPECT_EQ(said.find("Error !"), std::string::npos) << said;
    EXPECT_EQ(said.find("Service error"), std::string::npos) << said;
    EXPECT_NE(said.find("the core answers"), std::string::npos) << said;
    EXPECT_NE(said.find("Hello from the probe"), std::string::npos) << said;
  }
  std::filesystem::remove_all(base);
}
