// Seeded random sessions held to a model of the undo list: random commands, their answers, Escapes,
// U, UNDO Mark and Back, SAVEAS, OPEN, and a module unloaded and loaded again. The model is the
// list of the drawings each step left (a mark a step that changes nothing). Held after every step:
// a cancelled command changes nothing, U and UNDO Back give the drawing the model says (back to
// the start: the drawing as opened, said as "Everything has been undone"), and every file saved
// opens again and saves the same. A fixed set of seeds runs; TORQ_RANDOM_SESSIONS=N runs seeds 1
// to N instead.
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "cad/dxf.h"
#include "cad/modules.h"
#include "editor_fixture.h"
#include "win/files.h"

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
    startModel();
    bool loaded = false;
    std::string saved;
    for (int step = 0; step < 60; ++step) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(step));
      switch (pick(16)) {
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
          if (!saved.empty()) open(saved);
          break;
        case 14:
          if (loaded) {
            ASSERT_EQ(acedArxUnload(probePath().c_str()), RTNORM);
          } else {
            ASSERT_EQ(acedArxLoad(probePath().c_str()), RTNORM) << transcript();
          }
          loaded = !loaded;
          break;
        case 15:
          if (loaded) change("PROBECIRCLE " + at() + "\n");
          else nothing("PROBECIRCLE " + at() + "\n");
          break;
      }
      cad::commandLine().clearTranscript();
      if (HasFatalFailure()) return;
    }
    // U back to the start gives the drawing as opened.
    while (model.size() > 1) undoOne();
    undoOne();
    if (loaded) acedArxUnload(probePath().c_str());
  }

  std::vector<Step> model;
};

TEST_F(RandomSessionTest, UndoEscapeSaveAndOpenHoldToTheModel) {
  std::vector<unsigned> seeds = {1, 2, 3, 4, 5, 6, 7, 8};
  if (const char* more = std::getenv("TORQ_RANDOM_SESSIONS")) {
    seeds.clear();
    for (unsigned s = 1; s <= static_cast<unsigned>(std::atoi(more)); ++s) seeds.push_back(s);
  }
  for (unsigned seed : seeds) {
    session(seed);
    if (HasFatalFailure()) return;
    cad::closeDocument(doc);
    doc = cad::newDocument();
    db = doc->database();
  }
}

}  // namespace
