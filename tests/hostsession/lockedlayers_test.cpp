// Objects on a locked layer under the plug-ins' commands that change what is picked or selected:
// the pick is refused with the reason before the command asks anything more (and asked again), a
// selection leaves such objects out and says how many, and no block takes them in.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core_session.h"
#include "testsupport/cadhost.h"

namespace {

using testsupport::answersTo;

// Layer LK holds a circle, an arc, a text, a dimension, a reference of EVONE (a line on layer 0)
// and a closed polyline; LK is locked after. EVTWO (a line on layer LK) is referenced on layer 0,
// EVTHREE (a line on layer 0) likewise. evsame answers whether the object is as it was kept
// (evkeep) and the drawing holds as many objects.
const char kDrawing[] =
    "-LAYER\nM\nLK\n\n"
    "CIRCLE 40,0 2\n(setq evcircle (entlast))\n"
    "ARC C 80,0 82,0 78,0\n(setq evarc (entlast))\n"
    "(entmake '((0 . \"TEXT\") (8 . \"LK\") (10 120.0 0.0 0.0) (40 . 3.5) (1 . \"locked\")))\n(setq evtext (entlast))\n"
    "DIMLINEAR 200,0 220,0 210,10\n(setq evdim (entlast))\n"
    "(entmake '((0 . \"BLOCK\") (2 . \"EVONE\") (70 . 0) (10 0.0 0.0 0.0)))\n"
    "(entmake '((0 . \"LINE\") (8 . \"0\") (10 0.0 0.0 0.0) (11 10.0 0.0 0.0)))\n"
    "(entmake '((0 . \"ENDBLK\")))\n"
    "-INSERT EVONE 300,0 1 1 0\n(setq evref (entlast))\n"
    "PLINE 400,0 440,0 440,40 C\n(setq evpline (entlast))\n"
    "-LAYER\nS\n0\n\n"
    "(entmake '((0 . \"BLOCK\") (2 . \"EVTWO\") (70 . 0) (10 0.0 0.0 0.0)))\n"
    "(entmake '((0 . \"LINE\") (8 . \"LK\") (10 0.0 0.0 0.0) (11 10.0 0.0 0.0)))\n"
    "(entmake '((0 . \"ENDBLK\")))\n"
    "-INSERT EVTWO 500,0 1 1 0\n(setq evtwo (entlast))\n"
    "(entmake '((0 . \"BLOCK\") (2 . \"EVTHREE\") (70 . 0) (10 0.0 0.0 0.0)))\n"
    "(entmake '((0 . \"LINE\") (8 . \"0\") (10 0.0 0.0 0.0) (11 10.0 0.0 0.0)))\n"
    "(entmake '((0 . \"ENDBLK\")))\n"
    "-INSERT EVTHREE 600,0 1 1 0\n"
    "-LAYER\nLO\nLK\n\n"
    "(defun evkeep (e) (setq evobject e evlist (entget e) evcount (sslength (ssget \"_X\"))))\n"
    "(defun evinside (b / e n) (setq e (cdr (assoc -2 (tblsearch \"BLOCK\" b))) n 0) (while e (setq n (1+ n) e (entnext e))) n)\n"
    "(defun evsame () (and (equal evlist (entget evobject)) (= evcount (sslength (ssget \"_X\")))))\n";

const char kSame[] = "(evsame)";

// Prompts from `at` on: the text after each line end up to ": ".
std::vector<std::string> promptsFrom(const std::string& said, size_t at, size_t count) {
  std::vector<std::string> prompts;
  for (size_t line = said.find('\n', at); line != std::string::npos && prompts.size() < count;
       line = said.find('\n', line + 1)) {
    const size_t colon = said.find(": ", line);
    if (colon != std::string::npos && said.find('\n', line + 1) > colon) prompts.push_back(said.substr(line + 1, colon - line));
  }
  return prompts;
}

class LockedLayersTest : public hostsession::CoreSessionTest {};

// The commands that change a picked object, each on the locked object: refused with the reason,
// the pick asked again (Enter ends it there), the object and the drawing as they were.
TEST_F(LockedLayersTest, APickToChangeIsRefusedWithTheReasonAndAskedAgain) {
  const struct {
    const char* object;
    const char* command;
    const char* pick;
  } rows[] = {
      /* 0 */ {"evcircle", "TQSCALECIRC", "42,0"},
      /* 1 */ {"evarc", "TQARC2CIRCLE", "82,0"},
      /* 2 */ {"evcircle", "TQERASEVIS", "42,0"},
      /* 3 */ {"evtext", "TQTEXTEDIT", "121,1"},
      /* 4 */ {"evdim", "TQDIMTXTMOVE", "210,10"},
      /* 5 */ {"evdim", "TQDIMTOL", "210,10"},
      /* 6 */ {"evref", "TQBLKEDIT", "305,0"},
  };
  std::string script = kDrawing;
  for (const auto& row : rows)
    script += std::string("(evkeep ") + row.object + ")\n" + row.command + "\n" + row.pick + "\n\n" + kSame + "\n";
  std::string transcript, drawing;
  run(script, transcript, drawing);
  EXPECT_EQ(answersTo(transcript, kSame), std::vector<std::string>(std::size(rows), "T")) << transcript;
  size_t at = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.command);
    at = transcript.find(std::string("Command: ") + row.command + "\n", at);
    ASSERT_NE(at, std::string::npos) << transcript;
    const size_t end = transcript.find("Command: " + std::string(kSame), at);
    const std::string said = transcript.substr(at, end - at);
    // The pick, the refusal, the same prompt again (answered by Enter), nothing else.
    const std::vector<std::string> prompts = promptsFrom(said, 0, 3);
    ASSERT_EQ(prompts.size(), 2u) << said;
    EXPECT_EQ(said, std::string("Command: ") + row.command + "\n" + prompts[0] + " " + row.pick +
                        "\nThe object is on a locked layer.\n" + prompts[0] + " \n");
  }
}

// A selection to change leaves out what lies on a locked layer and says how many; a block edit
// or explode whose pieces would go to a locked layer is refused before anything is made or
// hidden; a block composed again takes nothing from a locked layer, and such objects stay as
// they were.
TEST_F(LockedLayersTest, SelectionsAndBlocksLeaveOutWhatIsLocked) {
  const struct {
    const char* object;
    const char* lines;
    const char* said;
  } rows[] = {
      /* 0 */ {"evpline", "TQEXPLODE\n420,0\n\n", "\n1 object(s) on a locked layer.\nCommand: "},
      /* 1 */ {"evcircle", "TQMOVEANDROT\n42,0\n\n", "\n1 object(s) on a locked layer.\nCommand: "},
      /* 2 */ {"evtwo", "TQBLKEDIT\n505,0\n",
               "\nThe pieces of EVTWO would go to the locked layer LK: it is not edited in place.\nCommand: "},
      /* 3 */ {"evcircle", "TQBLKEDIT\n605,0\nTQBLKCOMP\n", " object(s) on a locked layer.\nCommand: "},
      /* 4 */ {"evtwo", "TQEXPLODE\n505,0\n\n\n",
               "\n1 reference(s) hold pieces on a locked layer, where they could not be placed.\nCommand: "},
  };
  std::string script = kDrawing;
  for (const auto& row : rows)
    script += std::string("(evkeep ") + row.object + ")\n" + row.lines + kSame + "\n";
  const char* const inside = "(list (evinside \"EVONE\") (evinside \"EVTWO\") (evinside \"EVTHREE\"))";
  script += std::string(inside) + "\n";
  std::string transcript, drawing;
  run(script, transcript, drawing);
  EXPECT_EQ(answersTo(transcript, kSame), std::vector<std::string>(std::size(rows), "T")) << transcript;
  EXPECT_EQ(answersTo(transcript, inside), std::vector<std::string>{"(1 1 1)"}) << transcript;
  size_t at = 0;
  for (const auto& row : rows) {
    const std::string lines = row.lines;
    at = transcript.find("Command: " + lines.substr(0, lines.find('\n') + 1), at);
    ASSERT_NE(at, std::string::npos) << row.lines;
    const size_t end = transcript.find("Command: " + std::string(kSame), at);
    EXPECT_NE(transcript.substr(at, end - at + 9).find(row.said), std::string::npos)
        << transcript.substr(at, end - at + 9);
    at = end;
  }
}

// The block edit's mask layer: a drawing without it gets none, and a locked one stays locked
// (shown while the edit is open, off again when it is composed).
TEST_F(LockedLayersTest, ABlockEditMakesNoMaskLayerAndKeepsItsLock) {
  const char* const mask = "(cdr (assoc 70 (tblsearch \"LAYER\" \"VISIBILITY\")))";
  const char* const off = "(minusp (cdr (assoc 62 (tblsearch \"LAYER\" \"VISIBILITY\"))))";
  const std::string script = std::string(kDrawing) + "TQBLKEDIT\n605,0\n" + mask + "\nTQBLKCOMP\n" + mask + "\n" +
                             "-LAYER\nM\nVISIBILITY\nS\n0\nLO\nVISIBILITY\nOFF\nVISIBILITY\n\n" + mask + "\n" +
                             "TQBLKEDIT\n605,0\n" + mask + "\n" + off + "\nTQBLKCOMP\n" + mask + "\n" + off + "\n";
  std::string transcript, drawing;
  run(script, transcript, drawing);
  EXPECT_EQ(answersTo(transcript, mask), (std::vector<std::string>{"nil", "nil", "4", "4", "4"})) << transcript;
  EXPECT_EQ(answersTo(transcript, off), (std::vector<std::string>{"nil", "T"})) << transcript;
}

}  // namespace
