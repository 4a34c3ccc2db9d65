// The drawing start as the kernel runs it for each drawing (skipped once after not_initialize,
// the application mark, the drawing of the LT edition) and the core's own commands against a
// drawing: the repairs of old drawings, the answer of the settings editor, the snap base.
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cad/commands.h"
#include "cad/database.h"
#include "cad/editorreactors.h"
#include "cad/entlist.h"
#include "cad/lisp.h"
#include "cad/sysvars.h"
#include "common/blockdef.h"
#include "common/blockref.h"
#include "common/records.h"
#include "common/wrapperarrays.h"
#include "core/corefunctions.h"
#include "core/eventhandler.h"
#include "core/layersrv_impl.h"
#include "core/visibility.h"
#include "core/startup.h"
#include "kernelfixture.h"
#include "win/files.h"
#include "win/recorder.h"
#include "win/shell.h"
#include "win/windows.h"

namespace {

using kerneltest::KernelTest;

const char kCommandsCfg[] =
    "[Variables]\n"
    "SnapUnit=2,3\n"
    "[General]\n"
    "$Default=ISO\n"
    "Standards=ISO,DIN\n"
    "[Variables.DIN]\n"
    "ltscale=7\n"
    "[TextStyle]\n"
    "Style=TQ3098\n"
    "Font=iso.shx\n";

class CoreCommandTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    ASSERT_TRUE(start(kCommandsCfg));
    CTQKernel& k = tqKernel();
    k.appDwgMark = 17;
    k.ltAppDwgMarks.Add(5);
  }
  static AcDbDatabase* db() { return acdbHostApplicationServices()->workingDatabase(); }
  static CTQEname make(resbuf* list) {
    ads_name name = {0, 0};
    acdbEntMake(list);
    acutRelRb(list);
    acdbEntLast(name);
    return CTQEname(name);
  }
  // The first item of group `code` in the entity's list (null when none); the list is kept.
  const resbuf* item(const CTQEname& name, int code) {
    lists.emplace_back(new CTQResbufList(tqEntGet(name)));
    for (const resbuf* rb = lists.back()->getHead(); rb; rb = rb->rbnext)
      if (rb->restype == code) return rb;
    return nullptr;
  }
  double zOf(const CTQEname& name, int code) {
    const resbuf* rb = item(name, code);
    return rb ? rb->resval.rpoint[Z] : -1;
  }
  std::string styleOf(const CTQEname& name) {
    const resbuf* rb = item(name, 7);
    return rb ? rb->resval.rstring : "(none)";
  }
  std::vector<std::unique_ptr<CTQResbufList>> lists;
};

TEST_F(CoreCommandTest, NotInitializeSkipsExactlyTheNextDrawing) {
  CTQKernel& k = tqKernel();
  k.notInitialize();
  EXPECT_TRUE(k.initDrawing());
  EXPECT_EQ(cad::getSysVarInt("USERI2"), 0);   // nothing was done to the drawing
  EXPECT_EQ(k.dwgInitEnabled, 0);
  cad::newDocument("Second.dwg");
  EXPECT_TRUE(k.initDrawing());
  EXPECT_EQ(cad::getSysVarInt("USERI2"), 17);
  EXPECT_EQ(k.dwgInitEnabled, 1);
}

// A drawing naming a drafting standard the configuration lacks is not taken silently: the
// configuration's own standard is taken, the drawing's copy names it, and the message says so as
// the menu's refusal does. No dimension style of the unknown name is made.
TEST_F(CoreCommandTest, AnUnknownStandardOfADrawingIsMappedWithAMessage) {
  root.write("bin/torqvane.msg",
             win::readFile(std::string(std::getenv("TORQVANE_SOURCE")) + "/data/bin/torqvane.msg").value_or(""));
  kerneltest::useShippedMessages(winPath("bin/torqvane.msg"));
  CTQKernel& k = tqKernel();
  k.initDimStyle = 1;
  cad::newDocument("Foreign.dwg");
  setCopy({"[General]", "$Default=NOSUCH"});
  cad::commandLine().clearTranscript();
  ASSERT_TRUE(k.initDrawing());
  EXPECT_EQ(k.standardName, "ISO");
  EXPECT_EQ(copyLines(), (std::vector<std::string>{"[General]", "$Default=ISO"}));
  EXPECT_FALSE(tqDimstyleExists("ZELKO_NOSUCH"));
  EXPECT_TRUE(tqDimstyleExists("ZELKO_ISO"));
  const std::string said = cad::commandLine().transcript();
  EXPECT_NE(said.find("The drawing names the drafting standard \"NOSUCH\", which is none of the standards (ISO, DIN): "
                      "it takes ISO."),
            std::string::npos)
      << said;
  // The drawing holds a known standard now: made current again, it is read without a word.
  cad::commandLine().clearTranscript();
  k.refreshAfterDocumentSwitch();
  EXPECT_EQ(k.standardName, "ISO");
  EXPECT_EQ(cad::commandLine().transcript().find("drafting standard"), std::string::npos);
}

TEST_F(CoreCommandTest, DrawingMarkAndTheStandardOfAnLtDrawing) {
  struct Row {
    const char* what;
    int useri2, useri1;
    double userr1;
    int mark;                // the drawing mark afterwards
    const char* standard;    // the current standard afterwards
    double scale;            // DIMSCALE afterwards
  };
  // clang-format off
  const Row rows[] = {
      {"new drawing: the application mark",   0,  0, 1,   17, "ISO", 1},
      {"LT drawing: its standard and scale",  5,  1, 0.5, 5,  "DIN", 0.5},
      {"LT drawing, index out of range",      5,  7, 0.5, 5,  "ISO", 1},
      {"another product's mark stays read",   12, 1, 0.5, 12, "ISO", 1},
  };
  // clang-format on
  CTQKernel& k = tqKernel();
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    cad::newDocument(("Mark" + std::to_string(n++) + ".dwg").c_str());
    k.standardName = "ISO";
    setCopy({"[General]", "$Default=ISO"});
    utils->setVarInt("USERI2", row.useri2);
    utils->setVarInt("USERI1", row.useri1);
    utils->setVarReal("USERR1", row.userr1);
    utils->setVarInt("USERI5", 3);
    utils->setVarReal("DIMSCALE", 1);
    ASSERT_TRUE(k.initDrawing());
    EXPECT_EQ(k.dwgMark, row.mark);
    EXPECT_EQ(cad::getSysVarInt("USERI2"), 17);
    EXPECT_EQ(cad::getSysVarInt("USERI5"), 0);
    EXPECT_EQ(k.standardName, row.standard);
    EXPECT_DOUBLE_EQ(cad::getSysVarReal("DIMSCALE"), row.scale);
  }
}

TEST_F(CoreCommandTest, FixZ2dPutsReferencesAttributesAndDefinitionsOnZeroZ) {
  // A block with a line at z = 4 and an attribute definition; a reference at z = 5 with its
  // attribute at z = 5; a line at z = 3 with an elevation-carrying circle.
  const double base[3] = {0, 0, 0}, a[3] = {0, 0, 4}, b[3] = {10, 0, 4}, tag[3] = {1, 1, 0};
  make(acutBuildList(RTDXF0, "BLOCK", 2, "PART", 70, 2, 10, base, RTNONE));
  make(acutBuildList(RTDXF0, "LINE", 10, a, 11, b, RTNONE));
  make(acutBuildList(RTDXF0, "ATTDEF", 10, tag, 40, 2.5, 1, "", 2, "NR", 3, "Nr", 70, 0, RTNONE));
  make(acutBuildList(RTDXF0, "ENDBLK", RTNONE));
  CTQBlock insert;
  ASSERT_TRUE(insert.createInsert("PART", CTQPoint3d(20, 20, 5), 0, 1, 1, 1, 1));
  const CTQEname reference = insert.getEntityName();
  CTQEntityArray attributes;
  ASSERT_TRUE(insert.getAttributes(attributes));
  const CTQEname attribute = attributes[0]->getEntityName();
  ASSERT_DOUBLE_EQ(zOf(attribute, 10), 5);
  const double p[3] = {0, 0, 3}, q[3] = {5, 5, 3};
  const CTQEname line = make(acutBuildList(RTDXF0, "LINE", 10, p, 11, q, RTNONE));
  const int stepsBefore = db()->undoJournal().stepCount();

  cmdFixZ2d();

  EXPECT_DOUBLE_EQ(zOf(reference, 10), 0);
  EXPECT_DOUBLE_EQ(zOf(attribute, 10), 0);
  EXPECT_DOUBLE_EQ(zOf(line, 10), 0);
  EXPECT_DOUBLE_EQ(zOf(line, 11), 0);
  CTQBlockDef part("PART");
  CTQEntityArray inside;
  ASSERT_TRUE(part.getEntities(inside));
  for (int i = 0; i < inside.GetSize(); ++i) {
    EXPECT_DOUBLE_EQ(zOf(inside[i]->getEntityName(), 10), 0) << inside[i]->getType().str();
  }
  // One undo group: a single undo brings everything back.
  EXPECT_FALSE(db()->undoJournal().groupOpen());
  EXPECT_EQ(db()->undoJournal().stepCount(), stepsBefore + 1);
  db()->undoJournal().undoSteps(1);
  EXPECT_DOUBLE_EQ(zOf(attribute, 10), 5);
  EXPECT_DOUBLE_EQ(zOf(line, 11), 3);
}

TEST_F(CoreCommandTest, UndShapeTxtWithoutStylelessTextsLeavesNoUndoGroup) {
  const double at[3] = {0, 0, 0};
  const CTQEname styled = make(acutBuildList(RTDXF0, "TEXT", 10, at, 40, 2.5, 1, "kept", 7, "STANDARD", RTNONE));
  const int stepsBefore = db()->undoJournal().stepCount();

  // No text without a style (the host gives every new text one): nothing changes, not even the
  // undo list.
  cmdUndShapeTxt();
  EXPECT_EQ(db()->undoJournal().stepCount(), stepsBefore);

  EXPECT_EQ(styleOf(styled), "STANDARD");
  EXPECT_FALSE(db()->undoJournal().groupOpen());
}

TEST_F(CoreCommandTest, ObrenikInTakesTheFileAndAppliesWhatChanged) {
  struct Row {
    const char* what;
    const char* fileDefault;   // [General] Default in the editor's file
    const char* standard;      // afterwards
    int useri1;                // USERI1 afterwards (-1: left as set before)
  };
  // clang-format off
  const Row rows[] = {
      {"another standard is applied",        "DIN", "DIN", 1},
      {"the same one in other letters is not", "iso", "iso", -1},
  };
  // clang-format on
  CTQKernel& k = tqKernel();
  std::string ini = kerneltest::kIni;
  ini.insert(ini.find("[Init]"), "InvokeOnCfgChange=cfgseen\n");
  root.write("bin/torqvane.ini", ini);
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    cad::newDocument(("Cfg" + std::to_string(n++) + ".dwg").c_str());
    setCopy({"[General]", "$Default=ISO"});
    k.standardName = "ISO";
    utils->setVarInt("USERI1", 9);
    ASSERT_TRUE(cad::evalLisp("(setq seen 0) (defun cfgseen () (setq seen (1+ seen)))"));
    const std::string file = "bin/editor.ini";
    root.write(file, std::string("[General]\n$Default=") + row.fileDefault + "\n");
    cad::commandLine().addScript(winPath(file) + "\n");
    cmdObrenikIn();
    EXPECT_EQ(k.standardName.str(), row.standard);
    EXPECT_EQ(cad::getSysVarInt("USERI1"), row.useri1 < 0 ? 9 : row.useri1);
    EXPECT_TRUE(tqTextStyleExists("TQ3098"));               // the text style in both cases
    EXPECT_FALSE(win::fileExists(root.native(file)));       // the exchange file is gone
    resbuf* seen = nullptr;
    ASSERT_EQ(acedGetSym("seen", &seen), RTNORM);
    EXPECT_EQ(seen->resval.rint, 1);
    acutRelRb(seen);
  }
  // A cancelled file name changes nothing; a file that is not there is named.
  cad::commandLine().addScript("\x1b");
  cmdObrenikIn();
  EXPECT_EQ(k.standardName, "iso");
  root.write("bin/torqvane.msg",
             win::readFile(std::string(std::getenv("TORQVANE_SOURCE")) + "/data/bin/torqvane.msg").value_or(""));
  kerneltest::useShippedMessages(winPath("bin/torqvane.msg"));
  cad::commandLine().clearTranscript();
  cad::commandLine().addScript(winPath("bin/editor.ini") + "\n");
  cmdObrenikIn();
  EXPECT_NE(cad::commandLine().transcript().find("The settings file " + winPath("bin/editor.ini") +
                                                 " could not be read: nothing was taken."),
            std::string::npos)
      << cad::commandLine().transcript();
  EXPECT_EQ(k.standardName, "iso");
}

// TQOBRENIKOUT asks for the editor's argument with a prompt that says so: Escape starts nothing,
// an editor that is not installed is named, the answer reaches the editor's "/c" argument.
TEST_F(CoreCommandTest, SettingsEditorStartsOnAnAnswerAndNamesAMissingProgram) {
  root.write("bin/torqvane.msg",
             win::readFile(std::string(std::getenv("TORQVANE_SOURCE")) + "/data/bin/torqvane.msg").value_or(""));
  kerneltest::useShippedMessages(winPath("bin/torqvane.msg"));
  struct Row {
    const char* answer;
    bool installed;       // obrenik.exe in the local folder
    const char* said;     // on the command line
    const char* argument; // the editor's "/c" argument; null: not started
  };
  // clang-format off
  const Row rows[] = {
      {"\n",       false, "The settings editor needs obrenik.exe, which is not in the installation", nullptr},  // 1 not installed
      {"\n",       true,  "Argument for the settings editor <none>: ",         "/c"},     // 2 none
      {"DIN\n",    true,  "Argument for the settings editor <none>: DIN",      "/cDIN"},  // 3 an argument
      {"\x03",     true,  "Argument for the settings editor <none>: *Cancel*", nullptr},  // 4 Escape
  };
  // clang-format on
  CTQKernel& k = tqKernel();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.answer);
    if (row.installed) root.write("bin/Editor/obrenik.exe", "");
    if (row.installed) root.write("bin/Editor/xavhead.ocx", "");
    k.localDir = winPath("bin/Editor").c_str();
    win::recorder().clear();
    cad::commandLine().clearTranscript();
    cad::commandLine().addScript(row.answer);
    cmdObrenikOut();
    const std::string said = cad::commandLine().transcript();
    EXPECT_NE(said.find(row.said), std::string::npos) << said;
    const auto started = win::recorder().events("process");
    if (!row.argument) {
      EXPECT_TRUE(started.empty());
      continue;
    }
    ASSERT_EQ(started.size(), 1u);
    const std::vector<std::string> argv = win::splitCommandLine(started[0].field("command"));
    ASSERT_EQ(argv.size(), 4u);
    EXPECT_EQ(argv[2], row.argument);
  }
}

TEST_F(CoreCommandTest, SnapBaseFollowsTheDrawingScale) {
  CTQKernel& k = tqKernel();
  utils->setVarPoint("SNAPBASE", CTQPoint3d(4, 4, 0));
  utils->setVarReal("SNAPANG", 0.5);
  k.setScale(2);
  cmdSetBaseSnap();
  CTQPoint3d base, unit;
  utils->getVarPoint3d("SNAPBASE", &base);
  utils->getVarPoint3d("SNAPUNIT", &unit);
  EXPECT_DOUBLE_EQ(base.x, 0);
  EXPECT_DOUBLE_EQ(base.y, 0);
  EXPECT_DOUBLE_EQ(cad::getSysVarReal("SNAPANG"), 0);
  EXPECT_DOUBLE_EQ(unit.x, 4);
  EXPECT_DOUBLE_EQ(unit.y, 6);
}

TEST_F(CoreCommandTest, DocumentSwitchAndReinitRequestsWhileEnabled) {
  CTQKernel& k = tqKernel();
  CTQCoreEventHandler handler;
  handler.hook14(nullptr);
  ASSERT_EQ(utils->queued.size(), 1u);
  EXPECT_EQ(utils->queued.back(), "'TQREINITMDI");
  k.notInitialize();
  handler.hook14(nullptr);
  EXPECT_EQ(utils->queued.size(), 1u);
  // A disabled initialisation leaves the title as it is.
  setCopy({"[General]", "$Default=DIN"});
  handler.documentBecameCurrent(nullptr, 0, 0);
  EXPECT_EQ(k.standardName, "ISO");
  k.dwgInitEnabled = 1;
  k.copyCreated = 0;
  cmdReinitMdi();
  EXPECT_EQ(k.standardName, "DIN");
  EXPECT_EQ(k.copyCreated, 0);
}

TEST_F(CoreCommandTest, LtHostSendsThePostInitCommandOnceWhenIdle) {
  tqStartPostInitTimer();
  EXPECT_TRUE(utils->sent.empty());   // nothing before the message loop is idle
  EXPECT_EQ(win::runTimers(), 1);
  EXPECT_EQ(utils->sent, (std::vector<std::string>{"_TQPOSTINITDWG "}));
  EXPECT_EQ(win::runTimers(), 0);     // the timer killed itself
}

// TQPLOT runs the host's PLOT inside itself and puts the drawing back when it ends: the PLOT
// neither lifts the drawing again nor sends a TQPLOTEND for after the command (a step of its own).
TEST_F(CoreCommandTest, PlotRunByTqPlotIsLeftToItsEnd) {
  new CTQLayerSrv;   // owned by the registry
  CTQVisibility& engine = tqVisibility();
  engine.readSettings();
  engine.m_solveOnPlot = 1;
  engine.prepareForPlot();   // TQPLOT has prepared the drawing
  CTQCoreEventHandler handler;
  handler.commandWillStart("PLOT");
  EXPECT_EQ(handler.m_plotSolved, 0);
  handler.commandEnded("PLOT");
  EXPECT_TRUE(utils->sent.empty());
  engine.endPlot();
  tqDestroyVisibility();
}

TEST_F(CoreCommandTest, RegisteringAgainKeepsOneEntryPerCommand) {
  static CTQModuleApp app;
  app.initModule();
  for (int start = 0; start < 2; ++start) {   // two drawing starts
    app.m_nextLispCode = 0;
    tqRegisterCoreFunctions(app);
    tqRegisterCoreCommands(app);
  }
  std::map<std::string, int> seen;
  std::unique_ptr<AcEdCommandIterator> it(acedRegCmds->iterator());
  for (; !it->done(); it->next()) {
    if (std::string(it->commandGroup()) != "Torqvane") continue;
    const AcEdCommand* command = it->command();
    ++seen[command->globalName()];
    const bool transparent = (command->commandFlags() & ACRX_CMD_TRANSPARENT) != 0;
    EXPECT_EQ(transparent, std::string(command->globalName()) == "TQSETBASESNAP") << command->globalName();
  }
  for (const auto& [name, count] : seen) EXPECT_EQ(count, 1) << name;   // TQSETLAY0 too, listed twice
  for (const char* name : {"TQOBRENIKOUT", "TQOBRENIKIN", "TQSLAYERS", "TQSETLAY0", "TQSETLAY24", "TQSETLAY39",
                           "TQSETSCALE", "TQSETDIMSCALE", "TQABOUT", "TQHELPCMD", "TQTUTOR", "TQREGOBJS", "TQTEST",
                           "TQCFG", "TQREINITMDI", "TQDDATTE", "TQPOSTINITDWG", "TQLISP", "TQUNDSHAPETXT"})
    EXPECT_EQ(seen.count(name), 1u) << name;
  AcEdCommand* fix = acedRegCmds->lookupCmd("TQFIXZ2D", true);
  ASSERT_NE(fix, nullptr);
  EXPECT_EQ(fix->functionAddr(), &cmdFixZ2d);
}

// TQDDATTE and TQLISP end with an error status where they cannot do their work; the host tells
// the editor reactors and answers RTERROR. TQDDATTE says why; an Escape is no failure of its own.
TEST_F(CoreCommandTest, DdatteAndLispFailWithoutTheirInput) {
  struct Seen : AcEditorReactor {
    void commandEnded(const char* n) override { events.push_back(std::string("end ") + n); }
    void commandFailed(const char* n) override { events.push_back(std::string("fail ") + n); }
    void commandCancelled(const char* n) override { events.push_back(std::string("cancel ") + n); }
    std::vector<std::string> events;
  } seen;
  static CTQModuleApp app;
  app.initModule();
  tqRegisterCoreCommands(app);
  root.write("bin/torqvane.msg",
             win::readFile(std::string(std::getenv("TORQVANE_SOURCE")) + "/data/bin/torqvane.msg").value_or(""));
  kerneltest::useShippedMessages(winPath("bin/torqvane.msg"));
  const double from[3] = {0, 0, 0}, to[3] = {10, 0, 0};
  make(acutBuildList(RTDXF0, "LINE", 10, from, 11, to, RTNONE));
  const char* const kNoReference = "No block reference with attributes was picked.";
  struct Row {
    const char* command;
    const char* answers;
    int rc;
    const char* said;   // on the command line, "" for nothing
  };
  // clang-format off
  const Row rows[] = {
      {"TQLISP",   "\n",           RTERROR, ""},            // 1 an empty expression
      {"TQLISP",   "(+ 1 2)\n",     RTNORM,  ""},            // 2 queued
      {"TQDDATTE", "50,50\n",       RTERROR, kNoReference},  // 3 nothing at the pick point
      {"TQDDATTE", "5,0\n",         RTERROR, kNoReference},  // 4 a line, no block reference
      {"TQDDATTE", "\x1b",          RTCAN,   ""},            // 5 Escape: no reason to give
  };
  // clang-format on
  acedEditor->addReactor(&seen);
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.command) + " " + row.answers);
    seen.events.clear();
    cad::commandLine().clearTranscript();
    cad::commandLine().addScript(row.answers);
    EXPECT_EQ(acedCommand(RTSTR, row.command, RTNONE), row.rc);
    ASSERT_FALSE(seen.events.empty());
    EXPECT_EQ(seen.events.front(),
              std::string(row.rc == RTERROR ? "fail " : row.rc == RTCAN ? "cancel " : "end ") + row.command);
    const std::string said = cad::commandLine().transcript();
    if (*row.said) EXPECT_NE(said.find(row.said), std::string::npos) << said;
    else EXPECT_EQ(said.find(kNoReference), std::string::npos) << said;
  }
  acedEditor->removeReactor(&seen);
}

}  // namespace
