// The plug-in framework inside the test process (no module loaded): names and codes of AutoLISP
// functions and commands, the start-up failure without the core, the resource switch, and the
// editor reactor handing collected objects to the handler at command end.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/commandline.h"
#include "cad/commands.h"
#include "cad/documents.h"
#include "cad/entlist.h"
#include "cad/lisp.h"
#include "cad/services.h"
#include "common/moduleapp.h"
#include "common/reactors.h"
#include "mfc/resources.h"
#include "win/testing.h"

namespace {

int answerSeven() {
  acedRetInt(7);
  return RSRSLT;
}

void doNothing() {}

// Records every call of the slots the editor reactor uses.
class RecordingHandler : public CTQAppEventHandler {
 public:
  int onListItem3(const ads_name name) override { return note(0, name); }
  int onListItem1(const ads_name name) override { return note(1, name); }
  int onListItem2(const ads_name name) override { return note(2, name); }
  void commandWillStart(const char* name) override { calls.push_back("9 " + std::string(name)); }
  void commandEnded(const char* name) override { calls.push_back("10 " + std::string(name)); }

  std::vector<std::string> calls;

 private:
  int note(int slot, const ads_name name) {
    AcDbObjectId id;
    acdbGetObjectId(id, name);
    calls.push_back(std::to_string(slot) + " " + id.handle().ascii());
    return RTNORM;
  }
};

class FrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cad::resetEditorState();
    doc = cad::newDocument("Test.dwg");
    app.initModule();
  }
  void TearDown() override {
    cad::closeAllDocuments();
    cad::resetEditorState();
  }

  AcDbObjectId makeLine(double y) {
    const double a[3] = {0, y, 0}, b[3] = {10, y, 0};
    resbuf* list = acutBuildList(RTDXF0, "LINE", 10, a, 11, b, 0);
    ads_name name = {0, 0};
    EXPECT_EQ(acdbEntMakeX(list, name), RTNORM);
    acutRelRb(list);
    AcDbObjectId id;
    acdbGetObjectId(id, name);
    return id;
  }

  std::string eval(const char* text) {
    std::string printed;
    cad::evalLisp(text, &printed);
    return printed;
  }

  win::test::TempRoot root;
  AcApDocument* doc = nullptr;
  CTQModuleApp app;
};

}  // namespace

TEST_F(FrameworkTest, AutoLispFunctionsGetThePrefixAndUseUpOneCodeEach) {
  app.m_nextLispCode = 2000;
  EXPECT_EQ(app.addLispFunction("seven", answerSeven), 1);
  EXPECT_EQ(app.addLispFunction("c:lower", answerSeven), 1);
  EXPECT_EQ(app.addLispFunction("C:upper", answerSeven), 1);
  EXPECT_EQ(app.m_nextLispCode, 2003);
  EXPECT_EQ(eval("(TQseven)"), "7");
  EXPECT_EQ(eval("(c:TQlower)"), "7");
  EXPECT_EQ(eval("(c:TQupper)"), "7");   // the prefix is always written "c:"
  EXPECT_EQ(eval("(seven)"), "");       // only the prefixed name exists
  EXPECT_EQ(app.addLispFunction(nullptr, answerSeven), 0);
  EXPECT_EQ(app.m_nextLispCode, 2003);
}

TEST_F(FrameworkTest, CommandsGetThePrefixInGroupTorqvane) {
  EXPECT_EQ(app.addCommand("SETSCALE", doNothing, ACRX_CMD_MODAL), 1);
  EXPECT_EQ(app.addCommand("SETSCALE", doNothing, ACRX_CMD_MODAL), 1);   // again at the next drawing start
  EXPECT_EQ(app.addCommand("SETBASESNAP", doNothing, ACRX_CMD_TRANSPARENT), 1);
  AcEdCommand* scale = acedRegCmds->lookupGlobalCmd("TQSETSCALE");
  ASSERT_NE(scale, nullptr);
  EXPECT_STREQ(scale->groupName(), "Torqvane");
  EXPECT_STREQ(scale->localName(), "TQSETSCALE");
  // The pick-first set is kept for every command: its first selection or pick takes it.
  EXPECT_EQ(scale->commandFlags(), ACRX_CMD_MODAL | ACRX_CMD_USEPICKSET);
  AcEdCommand* snap = acedRegCmds->lookupGlobalCmd("TQSETBASESNAP");
  ASSERT_NE(snap, nullptr);
  EXPECT_EQ(snap->commandFlags(), ACRX_CMD_TRANSPARENT | ACRX_CMD_USEPICKSET);
  EXPECT_EQ(acedRegCmds->lookupGlobalCmd("SETSCALE"), nullptr);
  acedRegCmds->removeGroup("Torqvane");
}

TEST_F(FrameworkTest, AModuleWithoutTheCoreFailsWithServiceError) {
  cad::commandLine().clearTranscript();
  EXPECT_EQ(tqStartModule(app, nullptr, true), AcRx::kRetError);
  EXPECT_EQ(cad::commandLine().transcript(), "\nService error !");
  EXPECT_EQ(tqGetApp(), &app);   // the earlier steps stay done
}

TEST_F(FrameworkTest, TheResourceOverrideMakesTheModulesResourcesCurrent) {
  HINSTANCE before = AfxGetResourceHandle();
  app.m_hModule = reinterpret_cast<HINSTANCE>(0x4711);
  {
    CTQResourceOverride useModule;
    EXPECT_EQ(AfxGetResourceHandle(), app.m_hModule);
  }
  EXPECT_EQ(AfxGetResourceHandle(), before);
}

TEST_F(FrameworkTest, TheEditorReactorHandsObjectsOverAtCommandEnd) {
  auto* handler = new RecordingHandler;   // owned by the application
  app.m_pEventHandler = handler;
  tqAddEditorReactor();
  CTQEditorReactor* reactor = app.m_pEditorReactor;
  ASSERT_NE(reactor, nullptr);
  AcDbObjectId a = makeLine(0), b = makeLine(1), c = makeLine(2);

  // In a command: slot 9, then at its end slot 10 and the lists 1, 2, 3 in order (null ids skipped).
  reactor->commandWillStart("MOVE");
  reactor->list3.Add(a);
  reactor->list2.Add(b);
  reactor->list1.Add(c);
  reactor->list1.Add(AcDbObjectId());
  reactor->list1.Add(a);
  reactor->commandEnded("MOVE");
  const std::vector<std::string> expected = {"9 MOVE", "10 MOVE", "1 " + c.handle().ascii(), "1 " + a.handle().ascii(),
                                             "2 " + b.handle().ascii(), "0 " + a.handle().ascii()};
  EXPECT_EQ(handler->calls, expected);
  EXPECT_EQ(reactor->list1.GetSize() + reactor->list2.GetSize() + reactor->list3.GetSize(), 0);
  EXPECT_EQ(reactor->busy, 0);

  // A cancelled or failed command is handled as one that ended; BROWSER and an empty name hand
  // nothing over and empty the lists.
  struct Row { const char* event; const char* name; size_t handed; } rows[] = {
      {"cancelled", "COPY", 1}, {"failed", "ERASE", 1}, {"ended", "BROWSER", 0}, {"ended", "browser", 0}, {"ended", "", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.event) + " " + row.name);
    handler->calls.clear();
    reactor->list1.Add(b);
    if (std::string(row.event) == "cancelled")
      reactor->commandCancelled(row.name);
    else if (std::string(row.event) == "failed")
      reactor->commandFailed(row.name);
    else
      reactor->commandEnded(row.name);
    EXPECT_EQ(handler->calls.size(), 1 + row.handed);
    EXPECT_EQ(reactor->list1.GetSize(), 0);
  }

  tqRemoveEditorReactor();
  EXPECT_EQ(app.m_pEditorReactor, nullptr);
  tqRemoveEditorReactor();   // nothing left to remove
}
