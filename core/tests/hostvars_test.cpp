// The configuration carried into the host: system variables from text, the drawing scale and
// the variables that follow it, the window title, the right-click menu requesters, the queued
// texts of the menu groups and AutoLISP files (escaped), help files and the settings editor.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cad/lisp.h"
#include "cad/menus.h"
#include "cad/sysvars.h"
#include "common/records.h"
#include "kernelfixture.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/profile.h"
#include "win/recorder.h"
#include "win/shell.h"

namespace {

using kerneltest::KernelTest;

const char kHostVarsCfg[] =
    "[General]\n"
    "Standards=ISO,DIN\n"
    "$Default=ISO\n"
    "[Variables]\n"
    "ltscale=10\n"
    "[SysACADVars]\n"
    "cmdecho=1\n"
    "[TextStyle]\n"
    "Style=TQ3098\n"
    "Font=iso.shx,big.shx\n"
    "widthFactor=0.8\n"
    "backwards=1\n";

double realVar(const char* name) { return cad::getSysVarReal(name); }

TEST_F(KernelTest, ScaleSetsTheVariablesThatFollowIt) {
  ASSERT_TRUE(start(kHostVarsCfg));
  CTQKernel& k = tqKernel();
  ASSERT_TRUE(k.setScale(2));
  EXPECT_DOUBLE_EQ(realVar("DIMSCALE"), 2);
  EXPECT_DOUBLE_EQ(realVar("LTSCALE"), 20);
  EXPECT_DOUBLE_EQ(realVar("TEXTSIZE"), 7);
  EXPECT_DOUBLE_EQ(realVar("DIMLFAC"), 1);
  EXPECT_DOUBLE_EQ(realVar("USERR1"), 2);
  EXPECT_DOUBLE_EQ(realVar("USERR2"), 2);
  ads_point snap = {0, 0, 0};
  ASSERT_TRUE(utils->getVarPoint("SNAPUNIT", snap));
  EXPECT_DOUBLE_EQ(snap[0], 2);
  EXPECT_DOUBLE_EQ(snap[1], 2);

  // No drawing scale: refused, the scale kept.
  for (double refused : {0.0, -3.0, 1e9, 1e-7, std::nan("")}) {
    SCOPED_TRACE(refused);
    EXPECT_FALSE(k.setScale(refused));
    EXPECT_DOUBLE_EQ(realVar("DIMSCALE"), 2);
  }

  utils->setVarReal("DIMSCALE", 4);
  EXPECT_DOUBLE_EQ(k.setDimFactor(2), 0.5);
  EXPECT_DOUBLE_EQ(realVar("DIMLFAC"), 0.5);
  EXPECT_DOUBLE_EQ(realVar("USERR2"), 2);
  EXPECT_DOUBLE_EQ(k.getDimScale(), 2);

  utils->setVarReal("DIMSCALE", 0);
  EXPECT_DOUBLE_EQ(k.getScale(), 1);
  EXPECT_DOUBLE_EQ(realVar("DIMSCALE"), 1);
}

// A variable read as a number or a point that holds a text is refused, and the text it read is
// freed (LeakSanitizer sees none of it).
TEST_F(KernelTest, ATextVariableReadAsANumberOrPointIsRefusedAndFreed) {
  ASSERT_TRUE(start(kHostVarsCfg));
  int i = 7;
  double r = 7;
  ads_point p = {7, 7, 7};
  for (int n = 0; n < 3; ++n) {
    EXPECT_FALSE(utils->getVarInt("CLAYER", &i));
    EXPECT_FALSE(utils->getVarReal("CLAYER", &r));
    EXPECT_FALSE(utils->getVarPoint("CLAYER", p));
  }
  EXPECT_EQ(i, 7);
  EXPECT_EQ(r, 7);
  EXPECT_EQ(p[0], 7);
}

TEST_F(KernelTest, TitleShowsStandardAndScales) {
  struct Row {
    double scale, dimlfac;
    const char* text;
  };
  // clang-format off
  const Row rows[] = {
      {1,    1,   "ISO M1:1 D1:1"},
      {0.5,  1,   "ISO M2:1 D2:1"},
      {2.5,  1,   "ISO M2:5 D2:5"},
      {10,   0.5, "ISO M1:10 D1:5"},
      {10,  -0.5, "ISO M1:10 D1:5"},
  };
  // clang-format on
  ASSERT_TRUE(start(kHostVarsCfg));
  CTQKernel& k = tqKernel();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    utils->setVarReal("DIMSCALE", row.scale);
    utils->setVarReal("DIMLFAC", row.dimlfac);
    EXPECT_EQ(k.drawingTitleInfo().str(), row.text);
  }
  k.showStdInfo = k.showScaleInfo = k.showDetScaleInfo = 0;
  AcApDocument* doc = acDocManagerPtr()->curDocument();
  const std::string before = doc->docTitle();
  EXPECT_TRUE(k.refreshDrawingTitle());
  EXPECT_EQ(doc->docTitle(), before);

  doc->setDocTitle("Drawing1.dwg");
  EXPECT_TRUE(k.setDrawingTitleInfo("ISO M1:1"));
  EXPECT_STREQ(doc->docTitle(), "Drawing1.dwg - ISO M1:1");
  EXPECT_TRUE(k.setDrawingTitleInfo("DIN M1:2"));
  EXPECT_STREQ(doc->docTitle(), "Drawing1.dwg - DIN M1:2");
  doc->setDocTitle("shaft-2.dwg - ISO");
  EXPECT_TRUE(k.setDrawingTitleInfo("DIN"));
  EXPECT_STREQ(doc->docTitle(), "shaft- DIN");   // cut at the first separator
}

TEST_F(KernelTest, StandardSwitchMakesItsDimensionStyle) {
  ASSERT_TRUE(start(std::string(kHostVarsCfg) + "[Dimstyle]\nDIMTXT=3.5\nDIMDSEP=46\n[Dimstyle.DIN]\nDIMDSEP=44\n"));
  CTQKernel& k = tqKernel();
  k.initDimStyle = 1;
  k.syncDrawingCopy();
  utils->setVarReal("DIMSCALE", 2);
  ASSERT_TRUE(k.setStandard("DIN"));
  EXPECT_EQ(k.standardName, "DIN");
  EXPECT_EQ(cad::getSysVarInt("USERI1"), 1);
  EXPECT_EQ(cad::getSysVarText("DIMSTYLE"), "ZELKO_DIN");
  EXPECT_EQ(cad::getSysVarInt("DIMDSEP"), 44);
  EXPECT_DOUBLE_EQ(realVar("DIMSCALE"), 2);   // the drawing scale is kept
  CTQDimstyle style("ZELKO_DIN");
  EXPECT_DOUBLE_EQ(style.getDimscale(), 0.0);
  EXPECT_DOUBLE_EQ(style.getDimlfac(), -1.0);
  // The drawing's copy holds the standard, and "$Default" of the file (the default of new
  // drawings) follows the switch.
  CString value;
  k.getProfileString("General", "Default", value);
  EXPECT_EQ(value, "DIN");
  k.getProfileString("General", "Default", value, k.cfgFile);
  EXPECT_EQ(value, "DIN");
  // An existing style of the standard is left as it is.
  utils->setVarInt("DIMDSEP", 46);
  ASSERT_TRUE(k.applyDimStyle());
  EXPECT_EQ(cad::getSysVarInt("DIMDSEP"), 46);
}

TEST_F(KernelTest, HostVariablesFromText) {
  struct Row {
    const char* name;
    const char* text;
    int result;
  };
  // clang-format off
  const Row rows[] = {
      /* 1 own keys are skipped       */ {"_ZLQLEVEL",  "x",      1},
      /* 2 also with "$"              */ {"$_ZLQLEVEL", "x",      1},
      /* 3 unknown variable           */ {"NOSUCHVAR",  "1",      0},
      /* 4 real by the unit parser    */ {"LTSCALE",    "2.5",    1},
      /* 5 real that does not parse   */ {"LTSCALE",    "abc",    0},
      /* 6 2D point                   */ {"SNAPUNIT",   "3,4",    1},
      /* 7 short                      */ {"USERI3",     "12",     1},
      /* 8 text                       */ {"MODEMACRO",  "a \"b\"", 1},
  };
  // clang-format on
  ASSERT_TRUE(start(kHostVarsCfg));
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i + 1));
    EXPECT_EQ(tqKernel().setHostVariable(rows[i].name, rows[i].text), rows[i].result);
  }
  EXPECT_DOUBLE_EQ(realVar("LTSCALE"), 2.5);
  EXPECT_EQ(cad::getSysVarInt("USERI3"), 12);
  EXPECT_EQ(cad::getSysVarText("MODEMACRO"), "a \"b\"");
}

TEST_F(KernelTest, TextStyleOfTheConfiguration) {
  ASSERT_TRUE(start(kHostVarsCfg));
  CTQKernel& k = tqKernel();
  k.copyCreated = 1;
  ASSERT_TRUE(k.applyTextStyle());
  CTQTextStyle style;
  ASSERT_TRUE(style.open("TQ3098"));
  EXPECT_DOUBLE_EQ(style.getWidthFactor(), 0.8);
  ASSERT_NE(style.find(3), nullptr);
  EXPECT_STREQ(style.find(3)->resval.rstring, "iso.shx");
  ASSERT_NE(style.find(4), nullptr);
  EXPECT_STREQ(style.find(4)->resval.rstring, "big.shx");
  ASSERT_NE(style.find(71), nullptr);
  EXPECT_EQ(style.find(71)->resval.rint, 2);
  EXPECT_EQ(cad::getSysVarText("TEXTSTYLE"), "TQ3098");
}

TEST_F(KernelTest, RightClickMenuRequestersKeptInTheSession) {
  ASSERT_TRUE(start(kHostVarsCfg));
  CTQKernel& k = tqKernel();
  utils->setVarInt("RTCLICKMENU", 1);
  // A drawing that arrives with bits in USERI4 changes nothing here.
  utils->setVarInt("USERI4", 5);
  k.suppressRightClickMenu(0, 0);
  EXPECT_EQ(cad::getSysVarInt("RTCLICKMENU"), 1);

  k.suppressRightClickMenu(1, 1);
  k.suppressRightClickMenu(1, 0);
  EXPECT_EQ(cad::getSysVarInt("RTCLICKMENU"), 0);
  k.suppressRightClickMenu(0, 1);
  EXPECT_EQ(cad::getSysVarInt("RTCLICKMENU"), 0);   // the point input still holds it
  k.suppressRightClickMenu(0, 0);
  EXPECT_EQ(cad::getSysVarInt("RTCLICKMENU"), 1);   // the saved value comes back
  EXPECT_EQ(cad::getSysVarInt("USERI4"), 5);        // the drawing's variable is not used
}

TEST_F(KernelTest, QueuedTextsEscapeWhatTheyEmbed) {
  ASSERT_TRUE(start(kHostVarsCfg));
  CTQKernel& k = tqKernel();
  EXPECT_TRUE(k.queueCmdechoSetting());
  root.write("bin/torqvane.cfg", "[General]\nStandards=ISO\n[SysACADVars]\ncmdecho=1) (command \"ERASE\" \"ALL\"\n");
  EXPECT_FALSE(k.queueCmdechoSetting());   // not a number: nothing queued
  EXPECT_EQ(utils->queued, (std::vector<std::string>{"(setvar \"cmdecho\" 1)"}));

  EXPECT_EQ(tqLispString("C:\\a \"b\"\\c").str(), "\"C:\\\\a \\\"b\\\"\\\\c\"");
  // A file whose folder holds a quote loads by the text queued for it.
  root.write("bin/it\"s/start.lsp", "(setq tqloaded 42)");
  WritePrivateProfileStringA("General", "LispFiles", "missing.lsp, it\"s/start.lsp", k.iniFile);
  utils->queued.clear();
  EXPECT_TRUE(k.loadLispFiles());
  ASSERT_EQ(utils->queued.size(), 1u);
  resbuf* result = nullptr;
  ASSERT_TRUE(cad::evalLisp(utils->queued[0] + " tqloaded", nullptr, &result));
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->resval.rint, 42);
  acutRelRb(result);
}

TEST_F(KernelTest, MenuGroupLoadedOnceAreasAppliedEveryTime) {
  root.write("bin/tqmenu.mnu", "***MENUGROUP=TQGROUP\n***POP1\n");
  ASSERT_TRUE(start(kHostVarsCfg));
  CTQKernel& k = tqKernel();
  ASSERT_TRUE(k.loadMenus());
  EXPECT_EQ(k.menuGroup, "TQGROUP");
  ASSERT_EQ(utils->queued.size(), 3u);
  const std::string path = utils->toForwardSlashes(winPath("bin/tqmenu").c_str()).str();
  EXPECT_EQ(utils->queued[0], "(command \"_menuload\" \"" + path + "\")");
  EXPECT_EQ(utils->queued[1], "(menucmd \"P5=+TQGROUP.POP2\")");
  EXPECT_EQ(utils->queued[2], "(menucmd \"P11=TQGROUP.POP1\")");
  ASSERT_TRUE(cad::evalLisp(utils->queued[0]));
  EXPECT_TRUE(acedIsMenuGroupLoaded("tqgroup"));

  // The next drawing: no reload, no insertion, the area again; never Toolbars or TestId.
  utils->queued.clear();
  ASSERT_TRUE(k.loadMenus());
  EXPECT_EQ(utils->queued, (std::vector<std::string>{"(menucmd \"P11=TQGROUP.POP1\")"}));
}

TEST_F(KernelTest, MenuGroupsWaitForTheDrawingInTheLtHost) {
  root.write("bin/tqmenu.mnu", "***MENUGROUP=TQGROUP\n");
  ASSERT_TRUE(start(kHostVarsCfg));
  CTQKernel& k = tqKernel();
  k.ltHost = 1;
  CString group;
  ASSERT_TRUE(k.loadMenuGroup("Menu", group));
  EXPECT_EQ(group, "TQGROUP");
  EXPECT_EQ(cad::getSysVarText("MODEMACRO"), "TQPOSTINITDWG");
  EXPECT_TRUE(utils->queued.empty());
  win::recorder().clear();
  ASSERT_TRUE(k.postInitDrawing());
  EXPECT_TRUE(acedIsMenuGroupLoaded("TQGROUP"));
  EXPECT_EQ(cad::getSysVarText("MODEMACRO"), "");
  const auto menucmds = win::recorder().events("menucmd");
  ASSERT_EQ(menucmds.size(), 2u);
  EXPECT_EQ(menucmds[0].field("text"), "P5=+TQGROUP.POP2");
  EXPECT_EQ(menucmds[1].field("text"), "P11=TQGROUP.POP1");
}

TEST_F(KernelTest, HelpFoundInItsPlacesAndOpenedByKind) {
  root.write("bin/Help/torqvane.chm", "");
  root.write("bin/Help/help.hlp", "");
  ASSERT_TRUE(start(kHostVarsCfg));
  CTQKernel& k = tqKernel();
  struct Row {
    int context;
    const char* file;
    const char* api;
    const char* command;
  };
  // clang-format off
  const Row rows[] = {
      /* 1 no name: the module's .chm, default topic */ {0,   nullptr,    "HtmlHelp", "HH_DISPLAY_TOPIC"},
      /* 2 .chm at a context                         */ {12,  nullptr,    "HtmlHelp", "HH_HELP_CONTEXT"},
      /* 3 classic help at a context                 */ {120, "help.hlp", "WinHelp",  "HELP_CONTEXT"},
      /* 4 classic help forced open                  */ {-1,  "help.hlp", "WinHelp",  "HELP_FORCEFILE"},
      /* 5 classic help contents                     */ {0,   "help.hlp", "WinHelp",  "HELP_FINDER"},
  };
  // clang-format on
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i + 1));
    win::recorder().clear();
    EXPECT_TRUE(k.showHelp(rows[i].context, rows[i].file));
    const auto help = win::recorder().events("help");
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0].field("api"), rows[i].api);
    EXPECT_EQ(help[0].field("command"), rows[i].command);
  }
  std::remove(root.native("bin/Help/torqvane.chm").c_str());
  EXPECT_FALSE(k.showHelp(0, nullptr));
}

TEST_F(KernelTest, SettingsEditorStartedWithAnArgumentVector) {
  root.write("bin/My Tools/obrenik.exe", "");
  root.write("bin/My Tools/xavhead.ocx", "");
  ASSERT_TRUE(start(kHostVarsCfg));
  CTQKernel& k = tqKernel();
  EXPECT_FALSE(k.launchSettingsEditor("x"));   // not found: nothing happens
  ASSERT_TRUE(win::recorder().events("process").empty());
  k.localDir = winPath("bin/My Tools").c_str();
  win::recorder().clear();
  k.launchSettingsEditor("");
  const auto started = win::recorder().events("process");
  ASSERT_EQ(started.size(), 1u);
  const std::vector<std::string> argv = win::splitCommandLine(started[0].field("command"));
  ASSERT_EQ(argv.size(), 4u);
  EXPECT_EQ(argv[0], winPath("bin/My Tools") + "\\obrenik.exe");
  EXPECT_EQ(argv[1], tqKernel().tempDir.str() + "tmpdwg.ini");
  EXPECT_EQ(argv[2], "/c");
  EXPECT_EQ(argv[3].substr(0, 5), "/hwnd");
  EXPECT_EQ(root.read("tmp/tmpdwg.ini"), "[General]\n$Default=ISO\n");
}

// What the product ships or starts comes from the installation only: a settings editor, its
// control, a help file or any other file in the current folder is a stranger's, taken only when
// named by its path. A missing one is named.
TEST_F(KernelTest, ShippedFilesAreNeverTakenFromTheCurrentFolder) {
  root.write("bin/torqvane.msg",
             win::readFile(std::string(std::getenv("TORQVANE_SOURCE")) + "/data/bin/torqvane.msg").value_or(""));
  kerneltest::useShippedMessages(winPath("bin/torqvane.msg"));
  ASSERT_TRUE(start(kHostVarsCfg));
  CTQKernel& k = tqKernel();
  for (const char* file : {"work/obrenik.exe", "work/xavhead.ocx", "work/torqvane.chm", "work/draw.hlp", "work/stray.txt",
                           "bin/home.txt"})
    root.write(file, "");
  const std::string before = win::currentDirectory();
  ASSERT_TRUE(win::setCurrentDirectory(winPath("work")));
  CString path;
  const bool stray = k.findFile("stray.txt", path);
  const bool home = k.findFile("home.txt", path);
  const bool named = k.findFile(winPath("work/stray.txt").c_str(), path);
  win::recorder().clear();
  cad::commandLine().clearTranscript();
  const int editor = k.launchSettingsEditor("");
  const int help = k.showHelp(0, "draw.hlp");
  const int moduleHelp = k.showHelp(0, nullptr);
  const std::string said = cad::commandLine().transcript();
  root.write("bin/obrenik.exe", "");
  cad::commandLine().clearTranscript();
  const int withoutControl = k.launchSettingsEditor("");
  const std::string saidAgain = cad::commandLine().transcript();
  ASSERT_TRUE(win::setCurrentDirectory(before));

  EXPECT_FALSE(stray);
  EXPECT_TRUE(home);
  EXPECT_TRUE(named);
  EXPECT_FALSE(editor);
  EXPECT_FALSE(help);
  EXPECT_FALSE(moduleHelp);
  EXPECT_FALSE(withoutControl);
  EXPECT_TRUE(win::recorder().events("process").empty());
  EXPECT_TRUE(win::recorder().events("module").empty());
  EXPECT_TRUE(win::recorder().events("help").empty());
  EXPECT_NE(said.find("The settings editor needs obrenik.exe, which is not in the installation"), std::string::npos) << said;
  EXPECT_NE(said.find("The help file draw.hlp is not in the installation"), std::string::npos) << said;
  EXPECT_NE(said.find("The help file torqvane.chm is not in the installation"), std::string::npos) << said;
  EXPECT_NE(saidAgain.find("The settings editor needs xavhead.ocx"), std::string::npos) << saidAgain;
}

}  // namespace
