// Seeded random sessions held to a model of the undo list: random commands, their answers, Escapes,
// U, UNDO Mark and Back, SAVEAS, OPEN, a module unloaded and loaded again (at Command: or at a
// prompt; at a prompt of its own command it stays), and AutoLISP expressions and c: functions that
// run commands and make entities themselves (each one step). The model is the list of the drawings
// each step left (a mark a step that changes nothing). Held after every step: a cancelled command
// changes nothing, U and UNDO Back give the drawing the model says (back to the start: the drawing
// as opened, said as "Everything has been undone"), every file saved opens again and saves the
// same, and one shortened by another program while it is read is refused with the session's
// drawing left as it was. A fixed set of seeds runs; TORQ_RANDOM_SESSIONS=N runs seeds 1 to N
// instead (M-N: seeds M to N).
// The shipped modules run as a user runs them, in cadhost with the whole installation: random
// commands, links, a bill and dimensions of the modules, U, SAVEAS, and any module (the core too)
// unloaded and loaded again while what it made is in the drawing, at Command: or at a prompt of
// LINE (under a module's command it stays). Held: the session ends with 0, every file saved opens
// again and saves the same, and U back to the start gives the drawing as it was after the modules
// set it up.
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>

#include "cad/dxf.h"
#include "cad/modules.h"
#include "editor_fixture.h"
#include "testsupport/cadhost.h"
#include "testsupport/process.h"
#include "win/files.h"
#include "win/modules.h"

namespace {

using editortest::EditorTest;

std::string probePath() {
  const char* build = std::getenv("TORQVANE_BUILD");
  return std::string(build ? build : ".") + "/tests-bin/probe.arx";
}

// A drawing's text without what every save changes: the next handle and the times.
std::string comparable(std::string text) {
  for (const char* name : {"$HANDSEED\n", "$TDUPDATE\n", "$TDUUPDATE\n", "$TDINDWG\n", "$TDUSRTIMER\n"}) {
    const size_t at = text.find(name);
    if (at == std::string::npos) continue;
    const size_t end = text.find("\n  9\n", at);
    text.erase(at, end == std::string::npos ? std::string::npos : end - at);
  }
  return text;
}

// Where two drawing texts part: the first line that differs, with its line number (empty when the
// same).
std::string firstDifference(const std::string& a, const std::string& b) {
  size_t line = 1, at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) line += a[at++] == '\n';
  if (at == a.size() && at == b.size()) return "";
  const auto lineAt = [&](const std::string& text) {
    const size_t start = text.rfind('\n', at == 0 ? 0 : at - 1);
    const size_t from = start == std::string::npos || at == 0 ? 0 : start + 1;
    return text.substr(from, text.find('\n', from) - from);
  };
  return "line " + std::to_string(line) + ": \"" + lineAt(a) + "\" against \"" + lineAt(b) + "\"";
}

class RandomSessionTest : public EditorTest {
 protected:
  struct Step {
    bool mark;
    std::string drawing;
  };

  std::string drawing() {
    std::string text;
    EXPECT_EQ(cad::writeDxfText(db, text), Acad::eOk);
    return comparable(text);
  }
  bool said(const std::string& text) { return transcript().find(text) != std::string::npos; }
  void startModel() {
    model = {{false, drawing()}};
  }
  // Runs the lines; a change the model takes as a step of its own (none when nothing changed).
  void change(const std::string& lines) {
    run(lines);
    const std::string now = drawing();
    if (now != model.back().drawing) model.push_back({false, now});
  }
  // Lines that must change nothing (a cancelled command).
  void nothing(const std::string& lines) {
    run(lines);
    EXPECT_EQ(drawing(), model.back().drawing) << "after " << lines << transcript();
  }
  void undoOne() {
    cad::commandLine().clearTranscript();
    run("U\n");
    if (model.size() == 1) EXPECT_TRUE(said("Everything has been undone")) << transcript();
    else model.pop_back();
    EXPECT_EQ(drawing(), model.back().drawing) << transcript();
  }
  void undoBack() {
    cad::commandLine().clearTranscript();
    run("UNDO B\n");
    bool marked = false;
    while (model.size() > 1 && !marked) {
      marked = model.back().mark;
      model.pop_back();
    }
    if (!marked) EXPECT_TRUE(said("Everything has been undone")) << transcript();
    EXPECT_EQ(drawing(), model.back().drawing) << transcript();
  }
  // SAVEAS, then the file opened in a second drawing and saved again: the same file.
  std::string saveAs(int n) {
    const std::string file = root.native("saved" + std::to_string(n) + ".dxf");
    run("SAVEAS " + file + "\n");
    AcApDocument* mine = doc;
    AcApDocument* again = cad::openDocument(file.c_str());
    EXPECT_NE(again, nullptr) << transcript();
    if (!again) return file;
    const std::string second = root.native("again" + std::to_string(n) + ".dxf");
    EXPECT_TRUE(cad::saveDocument(again, second.c_str()));
    EXPECT_EQ(comparable(win::readFile(second).value_or("")), comparable(win::readFile(file).value_or("?"))) << file;
    cad::closeDocument(again);
    acDocManagerPtr()->setCurDocument(mine);
    return file;
  }
  // A drawing of 20 000 lines (1.2 MB) opened while another program shortens it to half, as soon
  // as the session holds it: refused as changed (as cut short, when the shortening came first;
  // opened whole when it came after the read), and the session goes on with its own drawing.
  void openWhileShortened() {
    std::string text = "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < 20000; ++i) text += "0\nLINE\n8\n0\n10\n" + std::to_string(i) + "\n20\n0\n11\n0\n21\n1\n";
    text += "0\nENDSEC\n0\nEOF\n";
    const std::string file = root.native("shortened.dxf");
    ASSERT_TRUE(root.write("shortened.dxf", text));
    cad::commandLine().clearTranscript();
    std::atomic<bool> read{false};
    std::thread other([&] {
      while (!read && !testsupport::holdsFile(getpid(), file, false)) std::this_thread::yield();
      truncate(file.c_str(), static_cast<off_t>(text.size() / 2));
    });
    AcApDocument* mine = doc;
    AcApDocument* opened = cad::openDocument(file.c_str());
    read = true;
    other.join();
    if (opened) {
      AcDbBlockTableRecord* space = nullptr;
      ASSERT_EQ(acdbOpenObject(space, opened->database()->modelSpaceId(), AcDb::kForRead), Acad::eOk);
      EXPECT_EQ(space->entityIds().size(), 20000u);
      space->close();
      cad::closeDocument(opened);
    } else {
      EXPECT_TRUE(said("\": the file changed while it was read.") || said("it is incomplete.")) << transcript();
    }
    acDocManagerPtr()->setCurDocument(mine);
    EXPECT_EQ(drawing(), model.back().drawing);
  }
  void open(const std::string& file) {
    AcApDocument* before = doc;
    doc = cad::openDocument(file.c_str());
    ASSERT_NE(doc, nullptr) << transcript();
    db = doc->database();
    cad::closeDocument(before);
    acDocManagerPtr()->setCurDocument(doc);
    startModel();
  }

  void session(unsigned seed) {
    std::mt19937 random(seed);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const auto at = [&] { return std::to_string(pick(200) - 100) + "," + std::to_string(pick(200) - 100); };
    const auto xyz = [&] { return std::to_string(pick(200) - 100) + ".0 " + std::to_string(pick(200) - 100) + ".0 0.0"; };
    const auto entmake = [&] { return "(entmake '((0 . \"LINE\") (10 " + xyz() + ") (11 " + xyz() + ")))"; };
    startModel();
    bool loaded = false;
    std::string saved;
    for (int step = 0; step < 60; ++step) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(step));
      switch (pick(18)) {
        case 0: change("LINE " + at() + " " + at() + " \n"); break;
        case 1: change("CIRCLE " + at() + " " + std::to_string(1 + pick(20)) + "\n"); break;
        case 2: change("COPY ALL \n0,0 " + at() + "\n"); break;
        case 3: change("MOVE L \n0,0 " + at() + "\n"); break;
        case 4: change("ERASE L \n"); break;
        case 5: nothing("CIRCLE " + at() + " ^C\n"); break;
        case 6: nothing("COPY ALL \n0,0 ^C\n"); break;
        case 7: nothing("ROTATE ALL \n" + at() + " ^C\n"); break;
        case 8:
        case 9: undoOne(); break;
        case 10:
          run("UNDO M\n");
          model.push_back({true, model.back().drawing});
          break;
        case 11: undoBack(); break;
        case 12: saved = saveAs(step); break;
        case 13:
          openWhileShortened();
          if (!saved.empty()) open(saved);
          break;
        case 14:
          switch (pick(3)) {
            case 0:  // at Command:
              if (loaded) ASSERT_EQ(acedArxUnload(probePath().c_str()), RTNORM);
              else ASSERT_EQ(acedArxLoad(probePath().c_str()), RTNORM) << transcript();
              loaded = !loaded;
              break;
            case 1:  // at a prompt of LINE
              change("LINE " + at() + " (" + (loaded ? "arxunload" : "arxload") + " \"" + probePath() + "\") " + at() +
                     " \n");
              loaded = !loaded;
              break;
            case 2:  // at the prompt of its own command: it stays
              if (!loaded) break;
              nothing("PROBECIRCLE (arxunload \"probe.arx\") ^C\n");
              EXPECT_TRUE(said("cannot be unloaded while its command PROBECIRCLE runs")) << transcript();
              break;
          }
          EXPECT_EQ(GetModuleHandle("probe.arx") != nullptr, loaded) << transcript();
          break;
        case 15:
          if (loaded) change("PROBECIRCLE " + at() + "\n");
          else nothing("PROBECIRCLE " + at() + "\n");
          break;
        case 16: {  // an expression that makes entities itself and by commands, in any order: one step
          std::vector<std::string> parts = {entmake(), "(command \"_circle\" \"" + at() + "\" \"3\")",
                                            "(command \"_line\" \"" + at() + "\" \"" + at() + "\" \"\")", entmake()};
          std::string expression = "(progn";
          for (int n = 1 + pick(4); n > 0; --n) expression += " " + parts[static_cast<size_t>(pick(4))];
          change(expression + ")\n");
          break;
        }
        case 17: {  // a c: function, called or typed as a command, ended at its prompt by Enter or Escape
          run("(defun c:rsmake () (command \"_circle\" \"" + at() + "\" \"2\") (getpoint \"\\nPoint: \") " + entmake() +
              ")\n");
          const int how = pick(4);
          if (how == 3) nothing("RSMAKE\n^C\n");
          else change(std::string(how < 2 ? "(c:rsmake)\n" : "RSMAKE\n") + (how == 1 ? "^C\n" : "\n"));
          break;
        }
      }
      cad::commandLine().clearTranscript();
      if (HasFatalFailure()) return;
    }
    // U back to the start gives the drawing as opened.
    while (model.size() > 1) undoOne();
    undoOne();
    if (loaded) acedArxUnload(probePath().c_str());
  }

  // The drawing file opened in a session of the installation and saved again: the same.
  void savesTheSame(testsupport::CadhostRoot& host, const std::string& file) {
    const std::string second = file + ".again.dxf";
    std::string said;
    ASSERT_EQ(host.session({"torqvane.arx"}, "", said, second, file), 0) << said;
    EXPECT_EQ(firstDifference(comparable(win::readFile(second).value_or("")), comparable(win::readFile(file).value_or("?"))),
              "")
        << file;
  }

  // A cadhost session of the whole installation made from the seed.
  void installationSession(testsupport::CadhostRoot& host, unsigned seed) {
    // The core's list, in its order, and the modules a user may unload (svcadapt refuses).
    const std::vector<std::string> list = {"draftkit", "measura", "itemroll", "optbar", "pointaid",
                                           "auxgeom",  "popsel",  "drawlib",  "solidlink"};
    std::set<std::string> loaded(list.begin(), list.end());
    loaded.insert("torqvane");
    std::mt19937 random(seed);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const auto at = [&] { return std::to_string(pick(200) - 100) + "," + std::to_string(pick(200) - 100); };
    const auto has = [&](const char* module) { return loaded.count("torqvane") && loaded.count(module); };
    const auto file = [&](const std::string& name) { return host.root.native(name + ".dxf"); };
    std::vector<std::string> saved;
    std::string script = "SAVEAS " + file("start") + "\n";
    bool bill = false;
    for (int step = 0; step < 30; ++step) {
      const std::string where = std::to_string(10000 * (step + 1));  // apart from the random geometry
      switch (pick(14)) {
        case 0: script += "LINE " + at() + " " + at() + " \n"; break;
        case 1: script += "CIRCLE " + at() + " " + std::to_string(1 + pick(20)) + "\n"; break;
        case 2: script += "COPY ALL \n0,0 " + at() + "\n"; break;
        case 3: script += "MOVE L \n0,0 " + at() + "\n"; break;
        case 4: script += "ERASE L \n"; break;
        case 5: script += "CIRCLE " + at() + " ^C\n"; break;
        case 6:
        case 7: script += "U\n"; break;
        case 8:  // two parts with pins, linked
          if (!has("solidlink")) break;
          script += "CIRCLE " + where + ",0 2\n-BLOCK P" + where + " " + where + ",0 L\n\n-INSERT P" + where + " " +
                    where + ",0 1 1 0\nCIRCLE " + where + ",20 1\n-BLOCK C" + where + " " + where + ",20 L\n\n"
                    "-INSERT C" + where + " " + where + ",20 1 1 0\nTQPIN2D " + where + ",2\n" + where + ",3,0\n0\n"
                    "TQPIN2D " + where + ",21\n" + where + ",20\n90\nTQTOPIN " + where + ",2 " + where + ",21\n%press OK\n";
          break;
        case 9:  // a bill of two equal parts (once: the next one asks otherwise)
          if (!has("itemroll") || bill) break;
          bill = true;
          script += testsupport::equalPartsAndBill(2, 0, 300, where + ",-300");
          break;
        case 10:
          if (has("measura")) script += "TQDIMALI " + where + ",-100 " + where + ",-60 " + where + ",-50\n";
          break;
        case 11: {  // a module unloaded: at Command:, at a prompt of LINE, or under a module's command
          std::vector<std::string> going;
          for (const std::string& m : loaded) going.push_back(m);
          const std::string m = going[static_cast<size_t>(pick(static_cast<int>(going.size())))];
          const std::string unload = "(arxunload \"" + m + ".arx\")";
          std::vector<std::pair<std::string, std::string>> waiting;  // module commands that wait at a prompt
          for (const auto& [command, module] : {std::pair{"TQXL2PTS", "auxgeom"}, {"TQDIMALI", "measura"},
                                                {"TQLAXIS", "draftkit"}, {"TQPIN2D", "solidlink"}})
            if (has(module)) waiting.emplace_back(command, module);
          const int road = pick(3);
          if (road == 2 && !waiting.empty()) {  // it stays: the command's own module, the core or another
            const auto& [command, module] = waiting[static_cast<size_t>(pick(static_cast<int>(waiting.size())))];
            const int which = pick(3);
            const std::string stays = which == 0 ? module : which == 1 ? std::string("torqvane") : m;
            script += command + "\n(arxunload \"" + stays + ".arx\")\n^C\n";
            break;
          }
          script += road == 1 ? "LINE " + at() + " " + unload + " " + at() + " \n" : unload + "\n";
          loaded.erase(m);
          break;
        }
        case 12: {  // a module loaded again (the core loads the rest of its list)
          if (!loaded.count("torqvane")) {
            script += "(arxload \"torqvane.arx\")\n";
            loaded.insert(list.begin(), list.end());
            loaded.insert("torqvane");
            break;
          }
          std::vector<std::string> away;
          for (const std::string& m : list)
            if (!loaded.count(m)) away.push_back(m);
          if (away.empty()) break;
          const std::string m = away[static_cast<size_t>(pick(static_cast<int>(away.size())))];
          const std::string load = "(arxload \"" + m + ".arx\")";
          script += pick(2) ? "LINE " + at() + " " + load + " " + at() + " \n" : load + "\n";
          loaded.insert(m);
          break;
        }
        case 13:
          saved.push_back(file("saved" + std::to_string(step)));
          script += "SAVEAS " + saved.back() + "\n";
          break;
      }
    }
    // Every module back, then U back to the start.
    if (!loaded.count("torqvane")) script += "(arxload \"torqvane.arx\")\n";
    else
      for (const std::string& m : list)
        if (!loaded.count(m)) script += "(arxload \"" + m + ".arx\")\n";
    script += "UNDO B\nSAVEAS " + file("end") + "\n";
    std::string said;
    const int status = host.session({"torqvane.arx"}, script, said);
    ASSERT_EQ(status, 0) << said.substr(said.size() > 6000 ? said.size() - 6000 : 0);
    for (const std::string& f : saved) savesTheSame(host, f);
    EXPECT_EQ(firstDifference(comparable(win::readFile(file("end")).value_or("")),
                              comparable(win::readFile(file("start")).value_or("?"))),
              "")
        << said.substr(said.size() > 6000 ? said.size() - 6000 : 0);
  }

  std::vector<Step> model;
};

// Seeds 1 to N with TORQ_RANDOM_SESSIONS=N (M to N with M-N, to share a long run out over
// processes), else `fixed`.
std::vector<unsigned> seedsOr(std::vector<unsigned> fixed) {
  if (const char* more = std::getenv("TORQ_RANDOM_SESSIONS")) {
    const std::string range = more;
    const size_t dash = range.find('-');
    const int first = dash == std::string::npos ? 1 : std::atoi(range.c_str());
    const int last = std::atoi(range.c_str() + (dash == std::string::npos ? 0 : dash + 1));
    fixed.clear();
    for (int s = std::max(first, 1); s <= last; ++s) fixed.push_back(static_cast<unsigned>(s));
  }
  return fixed;
}

TEST_F(RandomSessionTest, ShippedModulesUnloadedAndLoadedAgainHoldTheDrawing) {
  for (unsigned seed : seedsOr({1, 2})) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    testsupport::CadhostRoot host;
    std::string missing;
    ASSERT_TRUE(host.layOutInstallation(missing)) << missing;
    installationSession(host, seed);
    if (HasFatalFailure()) return;
  }
}

// A bill whose parts list or parts are gone (erased, or the parts list's making undone) saves a
// file that opens and saves the same.
TEST_F(RandomSessionTest, BillNamingErasedObjectsSavesTheSame) {
  const std::string bill = testsupport::equalPartsAndBill(2, 0, 300, "1000,-300");
  for (const std::string& then : {std::string("ERASE L \n"), std::string("ERASE 2,300 \n"),
                                  std::string("ERASE L \nERASE 2,300 22,300 \n")}) {
    SCOPED_TRACE(then);
    testsupport::CadhostRoot host;
    std::string missing, said;
    ASSERT_TRUE(host.layOutInstallation(missing)) << missing;
    const std::string file = host.root.native("bill.dxf");
    ASSERT_EQ(host.session({"torqvane.arx"}, bill + then + "SAVEAS " + file + "\n", said), 0) << said;
    ASSERT_NE(win::readFile(file).value_or("").find("\nZELKOBOM\n"), std::string::npos) << said;
    savesTheSame(host, file);
  }
}

TEST_F(RandomSessionTest, UndoEscapeSaveAndOpenHoldToTheModel) {
  for (unsigned seed : seedsOr({1, 2, 3, 4, 5, 6, 7, 8})) {
    session(seed);
    if (HasFatalFailure()) return;
    cad::closeDocument(doc);
    doc = cad::newDocument();
    db = doc->database();
  }
}

}  // namespace
