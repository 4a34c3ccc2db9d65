// Several drawings in one script (NEW, OPEN, CLOSE, "%document", QUIT as at a terminal), the
// pick-first set from AutoLISP, the object context menu of "%rightclick", keys held by "%hold",
// text typed through the main window's WM_COPYDATA, and a table of the inputs that are refused.
#include <string>
#include <vector>

#include "cad/commands.h"
#include "cad/hostwindows.h"
#include "cad/input.h"
#include "cad/selection.h"
#include "editor_fixture.h"
#include "win/files.h"
#include "win/keyboard.h"
#include "win/menus.h"
#include "win/recorder.h"
#include "win/shell.h"
#include "win/windows.h"

namespace {

using editortest::EditorTest;

// What the document manager tells its reactors, one word a call.
class DocLog : public AcApDocManagerReactor {
 public:
  void documentCreated(AcApDocument* d) override { log += std::string(" created ") + d->docTitle(); }
  void documentBecameCurrent(AcApDocument* d) override { log += std::string(" current ") + d->docTitle(); }
  void documentToBeDestroyed(AcApDocument* d) override { log += std::string(" destroy ") + d->docTitle(); }
  std::string log;
};

class ScriptLinesTest : public EditorTest {
 protected:
  void TearDown() override {
    acDocManagerPtr()->removeReactor(&docs);
    EditorTest::TearDown();
  }
  // The entity types of a drawing file, in order ("LINE CIRCLE").
  std::string typesIn(const std::string& path) {
    AcDbDatabase file(false, false);
    if (file.readDwgFile(path.c_str()) != Acad::eOk) return "(unreadable)";
    AcDbBlockTableRecord* btr = nullptr;
    if (acdbOpenObject(btr, file.modelSpaceId(), AcDb::kForRead) != Acad::eOk) return "(no model space)";
    std::string types;
    for (AcDbObjectId id : btr->entityIds()) {
      AcDbEntity* e = nullptr;
      if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
      types += (types.empty() ? "" : " ") + std::string(e->isA()->dxfName());
      e->close();
    }
    btr->close();
    return types;
  }
  DocLog docs;
};

TEST_F(ScriptLinesTest, TwoDrawingsInOneScriptKeepTheirOwnEntities) {
  acDocManagerPtr()->addReactor(&docs);
  std::string a = root.native("a.dxf"), a2 = root.native("a2.dxf"), b = root.native("b.dxf");
  run("NEW\nFirst\nLINE 0,0 10,0 \nSAVEAS " + a + "\nNEW Second\nCIRCLE 5,5 2\n%document a\n"
      "ARC 0,0 5,5 10,0\nSAVEAS " + a2 + "\nOPEN " + a + "\n%document second\nSAVEAS " + b + "\n");
  EXPECT_EQ(typesIn(a), "LINE");
  EXPECT_EQ(typesIn(a2), "LINE ARC");
  EXPECT_EQ(typesIn(b), "CIRCLE");
  ASSERT_NE(curDoc(), nullptr);
  EXPECT_STREQ(curDoc()->docTitle(), "b.dxf");
  EXPECT_EQ(acDocManagerPtr()->documentCount(), 4);  // Test.dwg, a2.dxf, b.dxf, a.dxf
  EXPECT_NE(transcript().find("Name of the new drawing <Drawing"), std::string::npos) << transcript();
  EXPECT_EQ(docs.log,
            " created First.dwg current First.dwg created Second.dwg current Second.dwg current a.dxf"
            " created a.dxf current a.dxf current Second.dwg");
  // The drawing of a file that is open already is not opened a second time.
  cad::commandLine().clearTranscript();
  run("OPEN " + a + "\n");
  EXPECT_NE(transcript().find("is open already as \"a.dxf\"."), std::string::npos) << transcript();
  EXPECT_EQ(acDocManagerPtr()->documentCount(), 4);
  run("CLOSE\n");
  EXPECT_NE(docs.log.find("destroy b.dxf current a.dxf"), std::string::npos) << docs.log;
}

TEST_F(ScriptLinesTest, ClosingAskedAboutUnsavedChanges) {
  run("LINE 0,0 1,1 \nCLOSE\n^C\n");  // Escape: the drawing stays open
  EXPECT_EQ(acDocManagerPtr()->documentCount(), 1);
  run("CLOSE\nN\n");
  EXPECT_EQ(acDocManagerPtr()->documentCount(), 0);
  EXPECT_NE(transcript().find("Save changes to Test.dxf? [Yes/No] <Yes>: N"), std::string::npos) << transcript();
  // Yes saves first; a new drawing asks for its file.
  std::string kept = root.native("kept.dxf");
  run("NEW Kept\nLINE 0,0 1,1 \nCLOSE\n\n" + kept + "\n");
  EXPECT_EQ(typesIn(kept), "LINE");
  EXPECT_EQ(acDocManagerPtr()->documentCount(), 0);
}

// At a terminal QUIT asks CLOSE's question of each drawing with unsaved changes, but not of the
// current one when that is saved at the end (cadhost --save): Escape keeps the session, No
// closes the drawing, Yes saves it.
TEST_F(ScriptLinesTest, QuitAtATerminalAsksAboutEveryDrawingWithUnsavedChanges) {
  cad::commandLine().setAsksBeforeQuit(true);
  run("LINE 0,0 1,1 \nNEW Second\nCIRCLE 5,5 2\nNEW Clean\nQUIT\n^C\n(+ 1 2)\n");
  EXPECT_EQ(acDocManagerPtr()->documentCount(), 3);
  EXPECT_NE(transcript().find("Save changes to Test.dxf? [Yes/No] <Yes>: *Cancel*\nCommand: (+ 1 2)\n3"),
            std::string::npos)
      << transcript();

  const std::string second = root.native("second.dxf");
  cad::commandLine().clearTranscript();
  run("QUIT\nNo\nYes\n" + second + "\n(+ 40 2)\n");
  EXPECT_EQ(transcript().find("42"), std::string::npos) << transcript();  // the session ended
  EXPECT_NE(transcript().find("Save changes to Second.dxf? [Yes/No] <Yes>: Yes"), std::string::npos) << transcript();
  EXPECT_EQ(transcript().find("Clean"), std::string::npos) << transcript();
  EXPECT_EQ(typesIn(second), "CIRCLE");
  EXPECT_EQ(acDocManagerPtr()->documentCount(), 2);  // Second and Clean

  cad::commandLine().setAsksBeforeQuit(true, true);
  cad::commandLine().clearTranscript();
  run("LINE 0,0 1,1 \nQUIT\n");
  EXPECT_EQ(transcript().find("Save changes"), std::string::npos) << transcript();
  EXPECT_EQ(acDocManagerPtr()->documentCount(), 2);
}

// An object context menu of two items, the second greyed.
struct ObjectMenu : AcEdUIContext {
  ObjectMenu() {
    AppendMenu(menu, MF_STRING, 5001, "Erase");
    AppendMenu(menu, MF_STRING | MF_GRAYED, 5002, "Copy");
  }
  ~ObjectMenu() override { DestroyMenu(menu); }
  void* getMenuContext(const AcRxClass*, const AcDbObjectIdArray& ids) override {
    asked = ids;
    return &menu;
  }
  void onCommand(Adesk::UInt32 id) override { chosen.push_back(id); }
  HMENU menu = CreatePopupMenu();
  AcDbObjectIdArray asked;
  std::vector<Adesk::UInt32> chosen;
};

TEST_F(ScriptLinesTest, PickFirstFromAutoLispOpensTheObjectContextMenu) {
  ObjectMenu menu;
  ASSERT_TRUE(acedAddObjectContextMenu(AcDbEntity::desc(), &menu, nullptr));
  AcDbObjectId lineId = line(0, 0, 5, 0);
  run("(sssetfirst nil (ssget \"L\"))\n%rightclick 5001\n(ssgetfirst)\n%rightclick\n");
  ASSERT_EQ(menu.asked.length(), 1);
  EXPECT_EQ(menu.asked[0], lineId);
  EXPECT_EQ(menu.chosen, std::vector<Adesk::UInt32>{5001});  // the second one closed unchosen
  EXPECT_NE(transcript().find("(ssgetfirst)\n(<Selection set: "), std::string::npos) << transcript();
  run("(sssetfirst nil)\n(ssgetfirst)\n");
  EXPECT_NE(transcript().find("(ssgetfirst)\n(nil nil)"), std::string::npos) << transcript();
  acedRemoveObjectContextMenu(AcDbEntity::desc(), &menu);
}

// Only an item of the menu shown is chosen: one it does not hold, or holds greyed, is refused by
// its id and runs nothing, and a strict run fails on it.
TEST_F(ScriptLinesTest, ARightClickChoosesOnlyAnItemOfTheMenuShown) {
  ObjectMenu menu;
  ASSERT_TRUE(acedAddObjectContextMenu(AcDbEntity::desc(), &menu, nullptr));
  line(0, 0, 5, 0);
  struct Row {
    const char* line;
    const char* said;  // empty: chosen
  } rows[] = {
      {"%rightclick 5001\n", ""},
      {"%rightclick 9999\n", "%rightclick 9999: no menu item \"#9999\" in the menu shown; nothing is chosen."},
      {"%rightclick 5002\n", "%rightclick 5002: the menu item \"#5002\" is greyed in the menu shown; nothing is chosen."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    cad::commandLine().clearTranscript();
    run(std::string("(sssetfirst nil (ssget \"L\"))\n") + row.line);
    EXPECT_EQ(menu.chosen, std::vector<Adesk::UInt32>{5001});
    if (*row.said) EXPECT_NE(transcript().find(row.said), std::string::npos) << transcript();
    EXPECT_EQ(cad::commandLine().refusedLines(), *row.said ? 1 : 0);
  }
  acedRemoveObjectContextMenu(AcDbEntity::desc(), &menu);
}

// A command that polls the Escape key ten times, as long conversions do.
int gPolls = 0;
void pollEscape() {
  for (gPolls = 0; gPolls < 10; ++gPolls)
    if (GetAsyncKeyState(VK_ESCAPE) & 0x8000) {
      acutPrintf("\nStopped by Escape.");
      return;
    }
}

TEST_F(ScriptLinesTest, AHeldKeyStopsAPollingCommand) {
  acedRegCmds->addCommand("TESTS", "POLLESC", "POLLESC", ACRX_CMD_MODAL, pollEscape);
  run("%hold Escape\nPOLLESC\n");
  EXPECT_EQ(gPolls, 0);
  // "%release" is taken at the next prompt, not while POLLESC's own line is read: the first
  // POLLESC still stops, the second runs to its end.
  cad::commandLine().clearTranscript();
  run("POLLESC\n%release esc\nPOLLESC\n");
  EXPECT_EQ(gPolls, 10);
  EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), 0);
  size_t stop = transcript().find("Stopped by Escape.");
  EXPECT_NE(stop, std::string::npos) << transcript();
  EXPECT_EQ(stop, transcript().rfind("Stopped by Escape.")) << transcript();
  acedRegCmds->removeGroup("TESTS");
}

// A command that reads the keyboard and the mouse as a tracking aid does: the keys it gets, Enter
// as "/", until "q" and Enter.
std::string gKeys;
void readKeys() {
  gKeys.clear();
  for (;;) {
    int type = 0;
    resbuf event{};
    if (acedGrRead(1, &type, &event) != RTNORM) {
      gKeys += "<cancel>";
      return;
    }
    if (type != 2) continue;
    if (event.resval.rint == 13 && !gKeys.empty() && gKeys.back() == 'q') {
      gKeys.pop_back();
      return;
    }
    gKeys += event.resval.rint == 13 ? '/' : static_cast<char>(event.resval.rint);
  }
}

// Lines for a window ("%window NAME" ... "%window") between the answers of a command that reads
// keys are taken as such, also when the window types into the command line meanwhile: what it
// types is read first, then the script's next line as it stands.
TEST_F(ScriptLinesTest, WindowLinesStayWindowLinesWhileKeysAreRead) {
  acedRegCmds->addCommand("TESTS", "KEYS", "KEYS", ACRX_CMD_MODAL, readKeys);
  struct Row {
    const char* typed;  // what the window types when clicked
    const char* keys;   // what KEYS reads
  } rows[] = {{"", "1,1/2,2/"}, {"5 ", "1,1/5/2,2/"}, {"5", "1,1/5/2,2/"}, {"5\n", "1,1/5/2,2/"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string("typed \"") + r.typed + "\"");
    std::vector<std::string> lines;
    cad::commandLine().setDialogSink([&](const std::string& l) {
      lines.push_back(l);
      if (l == "click 7" && *r.typed) acDocManagerPtr()->sendStringToExecute(curDoc(), r.typed);
    });
    cad::commandLine().clearTranscript();
    run("KEYS\n!1,1\n%window Bar\n%click 7\n%window\n!2,2\n%window\n!q\n");
    cad::commandLine().setDialogSink({});
    EXPECT_EQ(gKeys, r.keys) << transcript();
    EXPECT_EQ(lines, (std::vector<std::string>{"window Bar", "click 7", "window", "window"}));
    EXPECT_EQ(transcript().find("Unknown command"), std::string::npos) << transcript();
  }
  acedRegCmds->removeGroup("TESTS");
}

TEST_F(ScriptLinesTest, CopyDataToTheMainWindowIsTypedInput) {
  const char text[] = "LINE";
  COPYDATASTRUCT data{1, sizeof text, const_cast<char*>(text)};
  LRESULT result = 0;
  ASSERT_TRUE(win::callWindowProcedure(adsw_acadMainWnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), &result));
  EXPECT_EQ(result, TRUE);
  run("0,0 4,0 \n");
  EXPECT_EQ(countEntities(), 1);
  // Another id, no text: not taken.
  COPYDATASTRUCT other{2, sizeof text, const_cast<char*>(text)};
  win::callWindowProcedure(adsw_acadMainWnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&other), &result);
  EXPECT_EQ(result, FALSE);
  COPYDATASTRUCT empty{1, 0, nullptr};
  win::callWindowProcedure(adsw_acadMainWnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&empty), &result);
  EXPECT_EQ(result, FALSE);
  // A length without the NUL: nothing is read past it.
  const char longer[] = "LINEXXXX";
  COPYDATASTRUCT cut{1, 4, const_cast<char*>(longer)};
  win::callWindowProcedure(adsw_acadMainWnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cut), &result);
  run("0,0 0,4 \n");
  EXPECT_EQ(countEntities(), 2);
}

TEST_F(ScriptLinesTest, RefusedInputsSayWhatIsWrongAndChangeNothing) {
  std::string notDxf = root.native("notes.dxf");
  root.write("notes.dxf", "these are notes, not a drawing\n");
  std::string missing = root.native("missing.dxf");
  struct Row {
    std::string script;
    std::string message;
  } rows[] = {
      /* 0 */ {"%document Nowhere\n", "%document Nowhere: no open drawing has that name."},
      /* 1 */ {"%hold Hyper\n", "%hold Hyper: there is no key of that name."},
      /* 2 */ {"%release\n", "%release : there is no key of that name."},
      /* 3 */ {"OPEN " + missing + "\n", "Cannot open \"" + missing + "\": there is no such file."},
      /* 4 */ {"OPEN " + notDxf + "\n", "Cannot open \"" + notDxf + "\": line 1: \"these are notes, not a drawing\" is not a group code."},
      /* 5 */ {"OPEN " + root.path() + "\n", "it is a folder, not a file."},
      /* 6 */ {"%rightclick 5001\n", "%rightclick 5001: nothing is selected for the object context menu."},
      /* 7 */ {"(sssetfirst nil (ssget \"X\"))\n%rightclick five\n", "%rightclick five: \"five\" is no menu item id."},
      /* 8 */ {"(sssetfirst nil (ssget \"X\"))\n%rightclick 7\n",
               "%rightclick 7: no module offers a context menu for the selection."},
      /* 9 */ {"LINE 0,0\n%document Test\n^C\n", "%document Test: a command is running; this is done at the Command prompt."},
      /*10 */ {"NEW Test\n", "A drawing named \"Test.dxf\" is open already."},
      /*11 */ {"NEW a/b\n", "A drawing name cannot hold"},
      /*12 */ {"UCS _3 0,0 0,0 0,1\n", "*Invalid* the X axis has no length; the UCS is kept."},
      /*13 */ {"UCS _3 0,0 1,1 2,2\n", "*Invalid* the points are collinear; the UCS is kept."},
      /*14 */ {"UCS _z ten\n^C\n", "Requires numeric angle or second point."},
      /*15 */ {std::string(1001, '(') + std::string(1001, ')') + " ) (command \"LINE\" \"0,0\" \"1,1\" \"\")\n",
               "The rest of its line, \") (command \"LINE\" \"0,0\" \"1,1\" \"\")\", is dropped."},
  };
  line(0, 0, 1, 0);
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i) + ": " + rows[i].script);
    cad::commandLine().clearTranscript();
    run(rows[i].script);
    EXPECT_NE(transcript().find(rows[i].message), std::string::npos) << transcript();
    if (i == 15) EXPECT_EQ(transcript().find("Command: )"), std::string::npos) << transcript();  // not run
    EXPECT_EQ(curDoc(), doc);
    EXPECT_EQ(acDocManagerPtr()->documentCount(), 1);
    EXPECT_EQ(countEntities(), 1);
    EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), 0);
    run("(sssetfirst nil)\n");
  }
  // After the last CLOSE, the commands that need a drawing say so.
  run("CLOSE\nN\nLINE\n(command \"CIRCLE\" \"0,0\" 1)\n");
  EXPECT_NE(transcript().find("LINE needs an open drawing: NEW or OPEN makes one."), std::string::npos) << transcript();
  EXPECT_NE(transcript().find("CIRCLE needs an open drawing: NEW or OPEN makes one."), std::string::npos);
  run("%rightclick 1\nNEW\n\n");
  EXPECT_NE(transcript().find("%rightclick 1: no drawing is open."), std::string::npos) << transcript();
  EXPECT_EQ(acDocManagerPtr()->documentCount(), 1);
}

}  // namespace

// "%oracle on K": Escape at the command's K-th prompt, the rest of its answers dropped up to
// "%oracle off", which counts the prompts; a prompt that would read "%oracle off" is Escape and
// named; "%oracle on K 'ZOOM" types 'ZOOM there and Escapes its first prompt. "%snapshot NAME"
// keeps the drawing, "%snapshot = NAME" compares it, "%snapshot ~ NAME" compares a drawing made
// again (its new objects under other handles).
TEST_F(ScriptLinesTest, TheOracleEscapesAtAPromptAndSnapshotsCompareTheDrawing) {
  run("%snapshot s0\n"
      "%oracle on 0\nCIRCLE\n5,5\n2\n%oracle off\n%snapshot = s0\n"
      "%snapshot s1\n%oracle on 2\nCIRCLE\n5,5\n2\n%oracle off\n%snapshot = s1\n"
      "%oracle on 0\nCIRCLE\n5,5\n%oracle off\n"
      "%snapshot = s0\n%snapshot = nothing\n%oracle on x\n"
      "%oracle on 2 'ZOOM\nLINE\n0,0\n1,0\n\n%oracle off\n%snapshot = s1\n"
      "CIRCLE 8,8 1\n%snapshot made\nU\nCIRCLE 8,8 1\n%snapshot ~ made\n%snapshot = made\n");
  const std::string said = transcript();
  for (const char* line : {"%oracle off: 2 prompts.", "%snapshot s0: differs in ", "%oracle off: 2 prompts, Escape at 2.",
                           "%snapshot s1: same.", "%oracle: the answers ran out at prompt 2: \"Specify radius",
                           "%oracle off: 2 prompts, Escape at 2.", "%snapshot = nothing: no drawing is kept under that name.",
                           "%oracle on x: give on and a prompt number (0: none)",
                           "%oracle off: 3 prompts, 'ZOOM at 2, Escape at 3.", "%snapshot s1: same.",
                           "%snapshot made: same.", "%snapshot made: differs in CIRCLE"})
    EXPECT_NE(said.find(line), std::string::npos) << line << "\n" << said;
  // The answer after the Escape was dropped, not run as a command.
  EXPECT_EQ(said.find("Unknown command"), std::string::npos) << said;
  // The circle made grew the extents: the first difference, named by its header variable.
  EXPECT_NE(said.find("%snapshot s0: differs in $EXTMIN: 10 3.0 where it was 10 1e+20."), std::string::npos) << said;
}

// A command that ends before its answers under the oracle leaves them unread, said; a comparison
// names the definitions made when they are all that differs (a layer, a block with what it holds),
// says when only the undo steps differ, and names the first difference when anything else does.
TEST_F(ScriptLinesTest, SnapshotsNameDefinitionsMadeAloneAndTheOracleDropsAnswersLeft) {
  run("%snapshot s0\n%oracle on 0\nCIRCLE\n5,5\n2\nLINE\n0,0\n%oracle off\n"
      "%snapshot s1\n-LAYER\nN\nEVMADE\n\n(entmake '((0 . \"BLOCK\") (2 . \"EVB\") (70 . 0) (10 0.0 0.0 0.0)))\n"
      "(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0)))\n(entmake '((0 . \"ENDBLK\")))\n"
      "%snapshot = s1\n-INSERT\nEVB\n0,0\n1\n1\n0\n%snapshot = s1\n"
      "%snapshot s2\nUNDO\nM\n%snapshot = s2\nUNDO\nB\n%snapshot = s2\n");
  const std::string said = transcript();
  for (const char* line : {"%oracle: CIRCLE ended with answers left.", "%oracle off: 2 prompts.",
                           "%snapshot s1: differs only by definitions made: LAYER EVMADE, BLOCK EVB.",
                           "%snapshot s1: differs in ", "%snapshot s2: differs only in its undo steps: steps ",
                           "%snapshot s2: same."})
    EXPECT_NE(said.find(line), std::string::npos) << line << "\n" << said;
  // The answers left were not run as commands: no line drawn.
  EXPECT_EQ(said.find("Command: LINE"), std::string::npos) << said;
}

// A command that asks through boxes, a dialog and prompts, in that order: a box with Cancel, a
// point, a Yes/No box, a dialog (its gate as the dialogs' modal loop asks it), a number. It stops
// at the first Cancel, noting what it got.
std::string gAsked;
void askAll() {
  gAsked.clear();
  ads_point p;
  int n = 0;
  if (win::messageBox("Go on?", "Boxes", MB_OKCANCEL | MB_DEFBUTTON2) != IDOK) return void(gAsked = "box");
  if (acedGetPoint(nullptr, "\nPoint: ", p) != RTNORM) return void(gAsked = "point");
  gAsked = win::messageBox("Sure?", "Boxes", MB_YESNO) == IDYES ? "yes" : "no";
  if (win::answers().escapesOnOpen(win::Event{"dialog", {{"caption", "Settings"}}})) return void(gAsked += " dialog");
  if (acedGetInt("\nNumber: ", &n) != RTNORM) return void(gAsked += " number");
  gAsked += " " + std::to_string(n);
}

// The oracle counts a modal dialog and a message box with Cancel as prompts, and ends the K-th as
// Escape does; a Yes/No box has no Escape and is not counted. The answers handed on for what the
// Escape skipped are dropped with the script's lines.
TEST_F(ScriptLinesTest, TheOracleEscapesADialogOrABoxWithCancelAsAPrompt) {
  acedRegCmds->addCommand("TESTS", "ASKALL", "ASKALL", ACRX_CMD_MODAL, askAll);
  const struct {
    int k;
    const char* asked;
    const char* said;
  } rows[] = {{0, "yes 3", "%oracle off: 4 prompts."},
              {1, "box", "%oracle: Escape at prompt 1, the message box \"Boxes\"."},
              {2, "point", "%oracle off: 2 prompts, Escape at 2."},
              {3, "yes dialog", "%oracle: Escape at prompt 3, the dialog \"Settings\"."},
              {4, "yes number", "%oracle off: 4 prompts, Escape at 4."}};
  for (const auto& r : rows) {
    SCOPED_TRACE("Escape at " + std::to_string(r.k));
    win::answers().clear();
    cad::commandLine().clearTranscript();
    run("%oracle on " + std::to_string(r.k) + "\nASKALL\n%answer OK\n5,5\n%answer Yes\n3\n%oracle off\n");
    const std::string said = transcript();
    EXPECT_EQ(gAsked, r.asked) << said;
    EXPECT_NE(said.find(r.said), std::string::npos) << said;
    if (r.k) EXPECT_NE(said.find(", Escape at " + std::to_string(r.k) + "."), std::string::npos) << said;
    EXPECT_EQ(said.find("asked after Escape"), std::string::npos) << said;
    EXPECT_EQ(said.find("Unknown command"), std::string::npos) << said;
    EXPECT_TRUE(win::answers().pending().empty()) << said;
  }
  acedRegCmds->removeGroup("TESTS");
}
