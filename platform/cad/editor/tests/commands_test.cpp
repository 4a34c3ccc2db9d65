// The command stack, running commands: reactors around every command (nested ones included),
// CMDNAMES, acedCommand with PAUSE and with arguments that run out or are left over, text and
// expressions queued for later, transparent and unknown commands, and UNDO of whole commands.
#include "cad/clone.h"
#include "cad/commands.h"
#include "cad/editorreactors.h"
#include "cad/input.h"
#include "cad/lisp.h"
#include "cad/services.h"
#include "cad/sysvars.h"
#include "editor_fixture.h"

namespace {

using editortest::EditorTest;

std::vector<std::string> gEvents;

class Recorder : public AcEditorReactor {
 public:
  void commandWillStart(const char* n) override { gEvents.push_back(std::string("start ") + n + " [" + cad::getSysVarText("CMDNAMES") + "]"); }
  void commandEnded(const char* n) override { gEvents.push_back(std::string("end ") + n); }
  void commandCancelled(const char* n) override { gEvents.push_back(std::string("cancel ") + n); }
  void commandFailed(const char* n) override { gEvents.push_back(std::string("fail ") + n); }
};

void nestedLine() { acedCommand(RTSTR, "_LINE", RTSTR, "0,0", RTSTR, "10,0", RTSTR, "", RTNONE); }
int gRc = 0;
void nestedCancel() { gRc = acedCommand(RTSTR, "_.line", RTSTR, "0,0", RTSTR, PAUSE, RTNONE); }
void pauser() { acedCommand(RTSTR, "_LINE", RTSTR, "0,0", RTSTR, PAUSE, RTSTR, "", RTNONE); }
void runsOut() { acedCommand(RTSTR, "_LINE", RTSTR, "0,0", RTNONE); }
void leftovers() {
  ads_point c = {5, 5, 0};
  acedCommand(RTSTR, "_LINE", RTSTR, "0,0", RTSTR, "1,0", RTSTR, "", RTSTR, "_CIRCLE", RT3DPOINT, c, RTREAL, 1.0, RTNONE);
}
void sender() {
  acDocManagerPtr()->sendStringToExecute(curDoc(), "_LINE\n0,0\n2,2\n\n");
  ads_point p;
  acedGetPoint(nullptr, "\nOwn point: ", p);
  acutPrintf("\nOwn point %g,%g", p[0], p[1]);
}
void queuer() { ads_queueexpr("(setvar \"USERI1\" 5)"); }
void threeLines() {
  for (int i = 0; i < 3; ++i) {
    ads_point a = {0, static_cast<double>(i), 0}, b = {5, static_cast<double>(i), 0};
    acedCommand(RTSTR, "_LINE", RT3DPOINT, a, RT3DPOINT, b, RTSTR, "", RTNONE);
  }
}
void longRadius() {
  ads_point c = {5, 5, 0};
  volatile int r = -7;
  acedCommand(RTSTR, "_CIRCLE", RT3DPOINT, c, RTLONG, static_cast<int>(r), RTNONE);
}
// A plug-in command in the usual shape: its steps grouped for undo, host commands run for it
// through acedCommand and acedCmd, and a line of its own.
void grouped() {
  acedCommand(RTSTR, "_.UNDO", RTSTR, "_BE", RTNONE);
  acedCommand(RTSTR, "_.-LAYER", RTSTR, "_M", RTSTR, "PARTS", RTSTR, "", RTNONE);
  resbuf* list = acutBuildList(RTSTR, "_.LINE", RTSTR, "0,0", RTSTR, "10,0", RTSTR, "", RTNONE);
  acedCmd(list);
  acutRelRb(list);
  acedCommand(RTSTR, "_.ERASE", RTSTR, "_L", RTSTR, "", RTNONE);
  acedCommand(RTSTR, "_.UNDO", RTSTR, "_E", RTNONE);
  acutPrintf("\nOwn line of the command.");
}
void noop() {}
void other() {}
// Fails after a nested command of its own has ended normally.
void failsAfterALine() {
  nestedLine();
  acedSetCommandStatus(RSERR);
}
// Sets the error status, then takes it back.
void failsThenRecovers() {
  acedSetCommandStatus(RSERR);
  acedSetCommandStatus(RSRSLT);
}
int gNestedFailRc = 0;
void callsAFailingCommand() { gNestedFailRc = acedCommand(RTSTR, "FAILER", RTNONE); }

class CommandsTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    gEvents.clear();
    acedEditor->addReactor(&reactor);
    AcEdCommandStack* s = acedRegCmds;
    s->addCommand("TEST", "NESTED", "NESTED", ACRX_CMD_MODAL, nestedLine);
    s->addCommand("TEST", "NESTCANCEL", "NESTCANCEL", ACRX_CMD_MODAL, nestedCancel);
    s->addCommand("TEST", "PAUSER", "PAUSER", ACRX_CMD_MODAL, pauser);
    s->addCommand("TEST", "RUNSOUT", "RUNSOUT", ACRX_CMD_MODAL, runsOut);
    s->addCommand("TEST", "LEFTOVERS", "LEFTOVERS", ACRX_CMD_MODAL, leftovers);
    s->addCommand("TEST", "SENDER", "SENDER", ACRX_CMD_MODAL, sender);
    s->addCommand("TEST", "QUEUER", "QUEUER", ACRX_CMD_MODAL, queuer);
    s->addCommand("TEST", "THREE", "THREE", ACRX_CMD_MODAL, threeLines);
    s->addCommand("TEST", "LONGRADIUS", "LONGRADIUS", ACRX_CMD_MODAL, longRadius);
    s->addCommand("TEST", "FAILER", "FAILER", ACRX_CMD_MODAL, failsAfterALine);
    s->addCommand("TEST", "RECOVERS", "RECOVERS", ACRX_CMD_MODAL, failsThenRecovers);
    s->addCommand("TEST", "CALLSFAILER", "CALLSFAILER", ACRX_CMD_MODAL, callsAFailingCommand);
    s->addCommand("TEST", "GROUPED", "GROUPED", ACRX_CMD_MODAL, grouped);
  }
  void TearDown() override {
    acedEditor->removeReactor(&reactor);
    acedRegCmds->removeGroup("TEST");
    acedRegCmds->removeGroup("OTHER");
    EditorTest::TearDown();
  }
  Recorder reactor;
};

TEST_F(CommandsTest, CommandStackGroupsNamesAndReplacement) {
  AcEdCommandStack* s = acedRegCmds;
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->addCommand("OTHER", "GLOBALX", "lokalx", ACRX_CMD_TRANSPARENT, noop), Acad::eOk);
  ASSERT_NE(s->lookupGlobalCmd("globalx"), nullptr);
  EXPECT_EQ(s->lookupLocalCmd("LOKALX"), s->lookupGlobalCmd("GLOBALX"));
  EXPECT_EQ(s->lookupLocalCmd("GLOBALX"), nullptr);
  // Adding the name again replaces it, also from another group.
  EXPECT_EQ(s->addCommand("TEST", "globalx", "globalx", ACRX_CMD_MODAL, other), Acad::eOk);
  EXPECT_EQ(s->lookupGlobalCmd("GLOBALX")->functionAddr(), other);
  EXPECT_STREQ(s->lookupGlobalCmd("GLOBALX")->groupName(), "TEST");
  EXPECT_EQ(s->removeCmd("TEST", "GLOBALX"), Acad::eOk);
  EXPECT_EQ(s->lookupGlobalCmd("GLOBALX"), nullptr);
  EXPECT_EQ(s->removeGroup("NOSUCHGROUP"), Acad::eKeyNotFound);
  EXPECT_EQ(s->removeGroup("other"), Acad::eOk);
  EXPECT_EQ(s->addCommand("", "X", "X", 0, noop), Acad::eInvalidInput);
}

TEST_F(CommandsTest, ReactorsSeeNestedCommandsInOrder) {
  run("NESTED\n");
  EXPECT_EQ(gEvents, (std::vector<std::string>{"start NESTED [NESTED]", "start LINE [NESTED'LINE]", "end LINE",
                                               "end NESTED"}));
  gEvents.clear();
  // the Escape in the nested LINE cancels the command around it too
  run("nestcancel ^C\n");
  EXPECT_EQ(gEvents, (std::vector<std::string>{"start NESTCANCEL [NESTCANCEL]", "start LINE [NESTCANCEL'LINE]",
                                               "cancel LINE", "cancel NESTCANCEL"}));
  EXPECT_EQ(gRc, RTCAN);
  EXPECT_EQ(cad::getSysVarText("CMDNAMES"), "");
  EXPECT_EQ(cad::getSysVarInt("CMDACTIVE"), 0);
}

TEST_F(CommandsTest, ARegisteredCommandEndsWithTheErrorStatusItSets) {
  // The status belongs to the command that set it: the nested LINE ends normally, and a command
  // that calls a failing one hears RTERROR but ends normally itself.
  EXPECT_EQ(acedCommand(RTSTR, "FAILER", RTNONE), RTERROR);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"start FAILER [FAILER]", "start LINE [FAILER'LINE]", "end LINE",
                                               "fail FAILER"}));
  gEvents.clear();
  EXPECT_EQ(acedCommand(RTSTR, "CALLSFAILER", RTNONE), RTNORM);
  EXPECT_EQ(gNestedFailRc, RTERROR);
  EXPECT_EQ(gEvents.back(), "end CALLSFAILER");
  EXPECT_EQ(gEvents[gEvents.size() - 2], "fail FAILER");
  gEvents.clear();
  EXPECT_EQ(acedCommand(RTSTR, "RECOVERS", RTNONE), RTNORM);
  EXPECT_EQ(gEvents.back(), "end RECOVERS");
  // Outside a command there is no status to set.
  EXPECT_EQ(acedSetCommandStatus(RSERR), RTERROR);
  EXPECT_EQ(acedCommand(RTSTR, "RECOVERS", RTNONE), RTNORM);
}

TEST_F(CommandsTest, PauseRunningOutAndLeftoverArguments) {
  run("PAUSER 5,5\n");
  EXPECT_EQ(countEntities(), 1);
  run("RUNSOUT 3,3 \n");  // the line goes on with the user's answers
  EXPECT_EQ(countEntities(), 2);
  gEvents.clear();
  run("LEFTOVERS\n");  // the arguments left after LINE start CIRCLE
  EXPECT_EQ(countEntities(), 4);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"start LEFTOVERS [LEFTOVERS]", "start LINE [LEFTOVERS'LINE]",
                                               "end LINE", "start CIRCLE [LEFTOVERS'CIRCLE]", "end CIRCLE",
                                               "end LEFTOVERS"}));
  // a 32-bit argument given as int keeps its sign (the negative radius is refused, then 2 is typed)
  run("LONGRADIUS 2\n");
  EXPECT_NE(transcript().find("-7"), std::string::npos) << transcript();
  EXPECT_EQ(transcript().find("4294967289"), std::string::npos);
  EXPECT_EQ(countEntities(), 5);
}

TEST_F(CommandsTest, QueuedTextRunsAfterTheCommandAndExpressionsWhenIdle) {
  gEvents.clear();
  run("SENDER 9,9\nQUEUER\n");
  EXPECT_NE(transcript().find("Own point 9,9"), std::string::npos);
  EXPECT_EQ(countEntities(), 1);  // the queued LINE
  std::vector<std::string> expected{"start SENDER [SENDER]", "end SENDER", "start LINE [LINE]", "end LINE",
                                    "start QUEUER [QUEUER]", "end QUEUER"};
  EXPECT_EQ(gEvents, expected);
  EXPECT_EQ(cad::getSysVarInt("USERI1"), 5);
}

// Commands run for a plug-in echo as CMDECHO says: with 0 neither their prompts, nor the
// "Command:" lines, nor their status lines reach the command line; the plug-in's own line does.
TEST_F(CommandsTest, CommandsRunForAPlugInFollowCmdecho) {
  const char* echoLines[] = {"Command: _.UNDO", "Current settings: Auto = On, Control = All, Combine = Yes",
                             "Command: _.-LAYER", "Current layer:", "Enter an option", "Command: _.LINE",
                             "Specify first point:", "1 found"};
  for (int echo : {0, 1}) {
    SCOPED_TRACE("CMDECHO " + std::to_string(echo));
    resbuf v;
    v.restype = RTSHORT;
    v.resval.rint = static_cast<short>(echo);
    ASSERT_EQ(acedSetVar("CMDECHO", &v), RTNORM);
    cad::commandLine().clearTranscript();
    run("GROUPED\n");
    EXPECT_NE(transcript().find("Own line of the command."), std::string::npos) << transcript();
    for (const char* line : echoLines)
      EXPECT_EQ(transcript().find(line) != std::string::npos, echo == 1) << line << "\nin:\n" << transcript();
    EXPECT_EQ(countEntities(), 0);  // the line made and erased
    run("U\n");                     // one step: the layer goes with the rest
    EXPECT_EQ(cad::getSysVarText("CLAYER"), "0");
  }
}

TEST_F(CommandsTest, UnknownAndTransparentCommands) {
  run("NOSUCH\n");
  EXPECT_NE(transcript().find("Unknown command \"NOSUCH\".  Type HELP for the list of commands."), std::string::npos);
  cad::commandLine().clearTranscript();
  // A modal command cannot run inside another one; ZOOM can.
  run("LINE 0,0 'LINE 'ZOOM 2X 1,1 \n");
  EXPECT_NE(transcript().find("** That command may not be invoked transparently **"), std::string::npos);
  EXPECT_EQ(countEntities(), 1);
}

TEST_F(CommandsTest, CopyTellsTheReactorsOfItsDeepClone) {
  struct Clones : AcEditorReactor {
    std::vector<std::string> seen;
    void beginDeepClone(AcDbDatabase*, AcDbIdMapping&) override { seen.push_back("begin"); }
    void endDeepClone(AcDbIdMapping& map) override {
      seen.push_back("end " + std::to_string(map.deepCloneContext()) + " " + std::to_string(map.numPairs() > 0));
    }
  } clones;
  acedEditor->addReactor(&clones);
  line(0, 0, 1, 0);
  run("COPY L \n0,0 0,5\n");
  acedEditor->removeReactor(&clones);
  EXPECT_EQ(clones.seen, (std::vector<std::string>{"begin", "end 0 1"}));
  EXPECT_EQ(countEntities(), 2);
}

TEST_F(CommandsTest, UndoOfAWholeCommandNestedCommandsIncluded) {
  run("THREE\n");
  EXPECT_EQ(countEntities(), 3);
  run("LINE 0,10 5,10 \n");
  EXPECT_EQ(countEntities(), 4);
  run("U\n");  // the last command only
  EXPECT_EQ(countEntities(), 3);
  run("UNDO 1\n");  // all three lines of THREE
  EXPECT_EQ(countEntities(), 0);
}

TEST_F(CommandsTest, UndoGroupsAndMarks) {
  run("UNDO BE LINE 0,0 1,0 \nLINE 0,1 1,1 \nUNDO E\n");
  EXPECT_EQ(countEntities(), 2);
  run("U\n");
  EXPECT_EQ(countEntities(), 0);
  run("LINE 0,0 1,0 \nUNDO M\nLINE 0,1 1,1 \nCIRCLE 5,5 1\nUNDO B\n");
  EXPECT_EQ(countEntities(), 1);
  run("UNDO E\n");  // an End without a group is harmless
  EXPECT_EQ(countEntities(), 1);
}

// Back to a mark inside a group keeps the group: one step still undoes all of it.
TEST_F(CommandsTest, BackToAMarkInsideAGroupKeepsTheGroupOpen) {
  run("UNDO G\nLINE 0,0 1,0 \nUNDO M\nLINE 0,1 1,1 \nUNDO B\nCIRCLE 5,5 1\nUNDO E\n");
  EXPECT_EQ(countEntities(), 2);
  run("U\n");
  EXPECT_EQ(countEntities(), 0);
  // A mark before the group: going back removes the group's start too.
  run("LINE 0,0 1,0 \nUNDO M\nUNDO G\nLINE 0,1 1,1 \nUNDO B\nCIRCLE 5,5 1\n");
  EXPECT_EQ(countEntities(), 2);
  run("U\n");
  EXPECT_EQ(countEntities(), 1);
}

}  // namespace
