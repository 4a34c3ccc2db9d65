// popsel.arx end to end under cadhost: the core loads it from its module list; the host's right
// click over a pick-first set, the middle-button command over an object and over empty space,
// an entry that clears the pick-first set, and TQCMENUREAD after both files changed. The saved
// drawings are read back with ezdxf.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "contextmenus/popuptable.h"
#include "testsupport/process.h"
#include "testsupport/probe.h"
#include "win/testing.h"

namespace {

using testsupport::env;
using testsupport::readText;
using testsupport::runProgram;

bool haveEzdxf() { return testsupport::havePython("ezdxf"); }

// The id of the item with this label in a menu or its submenus (0: none).
unsigned itemId(HMENU menu, const std::string& label) {
  for (const win::MenuItem& item : *win::menuItems(menu)) {
    if (item.text == label) return item.id;
    if (item.submenu)
      if (unsigned id = itemId(item.submenu, label)) return id;
  }
  return 0;
}

// The id of the item with this label in a popup of the shipped popup menu file (0: none).
unsigned shippedItemId(const char* popup, const std::string& label) {
  win::test::TempRoot scratch;
  CTQPopupMenuTable table;
  table.load((env("TORQVANE_SOURCE") + "/data/bin/popsel.mnu").c_str());
  CTQPopupMenu* menu = table.findPopup(popup);
  return menu ? itemId(menu->handle(), label) : 0;
}

class PopselSession : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string install = env("TORQVANE_INSTALL");
    for (const char* file : {"torqvane.arx", "torqvane.msg", "torqvane.lin", "torqvane.ini", "torqvane.cfg",
                             "torqvane.mnu", "torqvane.lsp", "torqvane.rx", "Help/torqvane.htm", "popsel.arx",
                             "popsel.msg", "popsel.mnu", "popsel.ini"})
      ASSERT_TRUE(copy(install + "/bin/" + file, std::string("bin/") + file)) << file;
    for (const char* library : {"xavcomm.dll", "XavLink.dll"})
      ASSERT_TRUE(copy(install + "/tools/" + library, std::string("tools/") + library));
  }

  bool copy(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) return false;
    std::stringstream content;
    content << in.rdbuf();
    return root.write(to, content.str());
  }

  std::vector<std::string> cadhost(const std::string& drawing) const {
    return {env("TORQVANE_INSTALL") + "/bin/cadhost", "--root", root.path(), "--load",
            root.native("bin/torqvane.arx"), "--new", "D", "--transcript", root.native("transcript.txt"),
            "--save", root.native(drawing)};
  }

  // A session on a script; the transcript.
  std::string run(const std::string& script, const std::string& drawing) {
    root.write("script.scr", script);
    std::vector<std::string> args = cadhost(drawing);
    args.push_back("--script");
    args.push_back(root.native("script.scr"));
    EXPECT_EQ(runProgram(args), 0);
    return readText(root.native("transcript.txt"));
  }

  // "TYPE:LAYER" of every model-space entity, as ezdxf reads the drawing.
  std::string modelspace(const std::string& drawing) {
    const std::string out = root.native("entities.txt");
    const std::string check = "/usr/bin/python3 -c \"import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); "
                              "print(' '.join(e.dxftype()+':'+e.dxf.layer for e in d.modelspace()))\" " +
                              root.native(drawing) + " > " + out;
    EXPECT_EQ(std::system(check.c_str()), 0);
    return readText(out);
  }

  static size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }

  win::test::TempRoot root;
};

const char* const kObjects =
    "(entmake '((0 . \"LINE\") (8 . \"CONTOUR\") (10 0 0 0) (11 10 0 0)))\n"
    "(entmake '((0 . \"CIRCLE\") (8 . \"AXIS\") (10 30 0 0) (40 5.0)))\n"
    "(entmake '((0 . \"CIRCLE\") (8 . \"CONTOUR\") (10 60 0 0) (40 5.0)))\n";

// The shipped menus: the right click over a line erases it with the first entry (5001); two
// selected objects get the host's own menu; the circle's "Its layer current" entry makes the
// circle's layer (a property variable) current. A circle on the centre-line layer gets the
// CENTRELINE menu, which has no such entry: its id is refused there.
TEST_F(PopselSession, RightClickWithTheShippedMenus) {
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  const unsigned layerItem = shippedItemId("CIRCLE", "Its layer current");
  ASSERT_NE(layerItem, 0u);
  const std::string transcript = run(std::string(kObjects) +
                                         "(sssetfirst nil (ssget \"X\" '((0 . \"LINE\"))))\n"
                                         "%rightclick 5001\n"
                                         "~5,0\n"
                                         "(sssetfirst nil (ssget \"X\" '((0 . \"CIRCLE\"))))\n"
                                         "%rightclick 5001\n"
                                         "(sssetfirst nil (ssget \"X\" '((8 . \"AXIS\"))))\n"
                                         "%rightclick " + std::to_string(layerItem) + "\n"
                                         "~30,5\n"
                                         "(princ (strcat \"layer=\" (getvar \"CLAYER\")))\n"
                                         "(sssetfirst nil (ssget \"X\" '((0 . \"CIRCLE\") (8 . \"CONTOUR\"))))\n"
                                         "%rightclick " + std::to_string(layerItem) + "\n"
                                         "~60,5\n"
                                         "(princ (strcat \"layer=\" (getvar \"CLAYER\")))\n",
                                     "right.dxf");
  EXPECT_NE(transcript.find("Command: _ERASE"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("%rightclick 5001: no module offers a context menu for the selection."), std::string::npos)
      << transcript;
  EXPECT_NE(transcript.find("%rightclick " + std::to_string(layerItem) + ": no menu item \"#" +
                            std::to_string(layerItem) + "\" in the menu shown; nothing is chosen.\n"),
            std::string::npos)
      << transcript;
  EXPECT_NE(transcript.find("layer=0"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("layer=CONTOUR"), std::string::npos) << transcript;
  EXPECT_EQ(modelspace("right.dxf"), "CIRCLE:AXIS CIRCLE:CONTOUR\n");
}

// The modules' own items over the right-clicked object run on it and ask for no object: the
// dimension's "Move text" asks only where the text goes, the polyline's "Explode" nothing, the
// circle's "Centre lines" (Enter at its first point) only their length. The pick-first set is
// taken by the command's first selection or pick and cleared.
TEST_F(PopselSession, ModuleItemsTakeTheRightClickedObject) {
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  for (const char* file : {"draftkit.arx", "draftkit.msg", "draftkit.mnu", "measura.arx", "measura.msg", "measura.mnu"})
    ASSERT_TRUE(copy(env("TORQVANE_INSTALL") + "/bin/" + file, std::string("bin/") + file)) << file;
  const unsigned moveText = shippedItemId("DIMENSION", "Move text"), explode = shippedItemId("LWPOLYLINE", "Explode"),
                 axes = shippedItemId("CIRCLE", "Centre lines");
  ASSERT_NE(moveText, 0u);
  ASSERT_NE(explode, 0u);
  ASSERT_NE(axes, 0u);
  const std::string transcript = run("DIMLINEAR 0,0 20,0 10,10\n"
                                     "(sssetfirst nil (ssget \"L\"))\n"
                                     "%rightclick " + std::to_string(moveText) + "\n"
                                     "~10,10\n"
                                     "10,30\n"
                                     "PLINE 100,0 120,0 120,20 \n"
                                     "(sssetfirst nil (ssget \"L\"))\n"
                                     "%rightclick " + std::to_string(explode) + "\n"
                                     "~110,0\n"
                                     "CIRCLE 200,0 5\n"
                                     "(sssetfirst nil (ssget \"L\"))\n"
                                     "%rightclick " + std::to_string(axes) + "\n"
                                     "~205,0\n"
                                     "\n"
                                     "12\n"
                                     "(princ (if (cadr (ssgetfirst)) \"pickfirst=set\" \"pickfirst=empty\"))\n",
                                     "items.dxf");
  EXPECT_EQ(transcript.find("Select a dimension"), std::string::npos) << transcript;
  EXPECT_EQ(transcript.find("Select objects"), std::string::npos) << transcript;
  EXPECT_EQ(transcript.find("Circle, arc, ellipse or line:"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("pickfirst=empty"), std::string::npos) << transcript;
  const std::string out = root.native("items.txt");
  const std::string check = "/usr/bin/python3 -c \"import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); "
                            "print(' '.join(e.dxftype() for e in d.modelspace())); "
                            "print([tuple(round(c, 6) for c in e.dxf.text_midpoint) for e in d.modelspace() "
                            "if e.dxftype() == 'DIMENSION'])\" " +
                            root.native("items.dxf") + " > " + out;
  ASSERT_EQ(std::system(check.c_str()), 0);
  EXPECT_EQ(readText(out), "DIMENSION LINE LINE CIRCLE LINE LINE LINE LINE\n[(10.0, 30.0, 0.0)]\n") << transcript;
}

const char* const kTestMenus =
    "**LINE\n[Erase]_ERASE\n"
    "**LINE.MB\n[Line here]LINE;@;;\n[Move]$(GripsOff,)_MOVE\n[Erase]_ERASE\n"
    "**EMPTY\n[Nothing]_REDRAW\n";
const char* const kTestSettings = "[GroupCodes]\nStrings=8\n[General]\nSetProp=8\nDefaultPopUp=EMPTY\n[LINE]\n=LINE\n";

// The middle button: the ".MB" popup over a line, "@" as the pick point, an entry with gripsoff
// leaving the pick-first set empty, the default popup over empty space, and an entry that
// erases the picked line (its pick-first set restored).
TEST_F(PopselSession, MiddleButton) {
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  root.write("bin/popsel.mnu", kTestMenus);
  root.write("bin/popsel.ini", kTestSettings);
  const std::string transcript = run(
      "(entmake '((0 . \"LINE\") (8 . \"CONTOUR\") (10 0 0 0) (11 10 0 0)))\n"
      "TQMIDDLEBUTTON\n~5,0\n%answer Line here\n"
      "^C\n"
      "TQMIDDLEBUTTON\n~5,0\n%answer Move\n"
      "\n"
      "(princ (if (cadr (ssgetfirst)) \"pickfirst=set\" \"pickfirst=empty\"))\n"
      "TQMIDDLEBUTTON\n~50,50\n%answer Cancel\n"
      "TQMIDDLEBUTTON\n~5,0\n%answer Erase\n",
      "middle.dxf");
  EXPECT_NE(transcript.find("[popupmenu items=\"Line here|Move|Erase\""), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("Command: LINE\nSpecify first point: 5,0,0\n"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("pickfirst=empty"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("[popupmenu items=\"Nothing\""), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("Command: _ERASE"), std::string::npos) << transcript;
  EXPECT_EQ(modelspace("middle.dxf"), "\n");
}

// Missing files: no menu of popsel (the host's own); each file is named with what is wrong at
// the start, and the menu file again where the middle button wanted a menu of it.
TEST_F(PopselSession, MissingFilesGiveNoMenuAndAreNamed) {
  std::remove(root.native("bin/popsel.mnu").c_str());
  std::remove(root.native("bin/popsel.ini").c_str());
  const std::string transcript = run(std::string(kObjects) +
                                         "(sssetfirst nil (ssget \"X\" '((0 . \"LINE\"))))\n"
                                         "%rightclick 5001\n~5,0\n(sssetfirst nil nil)\nTQMIDDLEBUTTON\n~5,0\n",
                                     "missing.dxf");
  EXPECT_NE(transcript.find("no module offers a context menu"), std::string::npos) << transcript;
  EXPECT_EQ(transcript.find("ObjProp"), std::string::npos) << transcript;
  const std::string menu = "popsel: the menu file " + root.native("bin/popsel.mnu") +
                           " is missing; no context menu comes from it.";
  EXPECT_EQ(count(transcript, menu), 2u) << transcript;
  EXPECT_NE(transcript.find("Command: TQMIDDLEBUTTON\n" + menu), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("popsel: the settings file " + root.native("bin/popsel.ini") + " is missing."),
            std::string::npos)
      << transcript;
}

// An empty or binary file is named with what is wrong with it, at the start and at TQCMENUREAD;
// a rule naming a popup the menu file lacks is named, and so is the missing popup when the
// middle button chooses it; a group code that is no decimal number is named, with the settings
// file named as every other message names it.
TEST_F(PopselSession, EmptyBinaryFilesAndMissingPopupsAreNamed) {
  root.write("bin/popsel.mnu", "");
  root.write("bin/popsel.ini", std::string("[LINE]\n=LINE") + std::string(1, '\0') + "\x01");
  const std::string mnu = root.native("bin/popsel.mnu"), ini = root.native("bin/popsel.ini");
  std::string transcript = run("TQCMENUREAD\n", "empty.dxf");
  EXPECT_EQ(count(transcript, "popsel: the menu file " + mnu + " is empty; no context menu comes from it."), 2u)
      << transcript;
  EXPECT_EQ(count(transcript, "popsel: the settings file " + ini + " is no text file (it holds a NUL byte)."), 2u)
      << transcript;

  root.write("bin/popsel.mnu", "**LINE\n[Erase]_ERASE\n");
  root.write("bin/popsel.ini", "[GroupCodes]\nStrings=8,0x3E\n[General]\nDefaultPopUp=NOWHERE\n[LINE]\n=GONE\n");
  transcript = run("(entmake '((0 . \"LINE\") (8 . \"0\") (10 0 0 0) (11 10 0 0)))\nTQMIDDLEBUTTON\n~5,0\n",
                   "lacking.dxf");
  EXPECT_NE(transcript.find("popsel: " + ini + " [General] DefaultPopUp names the popup NOWHERE, which " + mnu +
                            " lacks."),
            std::string::npos)
      << transcript;
  EXPECT_NE(transcript.find("popsel: " + ini + " [LINE] names the popup GONE, which " + mnu + " lacks."),
            std::string::npos)
      << transcript;
  EXPECT_NE(transcript.find("popsel: " + ini + ": [GroupCodes] Strings: \"0x3E\" is no decimal group code"),
            std::string::npos)
      << transcript;
  EXPECT_NE(transcript.find("Command: TQMIDDLEBUTTON\npopsel: the menu file " + mnu + " holds no popup GONE."),
            std::string::npos)
      << transcript;
}

// TQCMENUREAD after both files changed: the new popup file and the new rules are used.
TEST_F(PopselSession, MenuReadTakesBothChangedFiles) {
  root.write("bin/popsel.mnu", kTestMenus);
  root.write("bin/popsel.ini", kTestSettings);
  std::vector<std::string> args = cadhost("reread.dxf");
  std::string command;
  for (const std::string& a : args) command += "'" + a + "' ";
  command += "> " + root.native("stdout.txt") + " 2>&1";
  FILE* host = popen(command.c_str(), "w");
  ASSERT_NE(host, nullptr);
  auto send = [&](const std::string& text) {
    std::fputs(text.c_str(), host);
    std::fflush(host);
  };
  auto waitFor = [&](const std::string& mark) {
    for (int i = 0; i < 1200; ++i) {
      if (readText(root.native("transcript.txt")).find(mark) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  };
  send("(entmake '((0 . \"LINE\") (8 . \"CONTOUR\") (10 0 0 0) (11 10 0 0)))\n"
       "TQMIDDLEBUTTON\n~5,0\n%answer Cancel\n(princ \"first-done\")\n");
  ASSERT_TRUE(waitFor("first-done"));
  root.write("bin/popsel.mnu", "**SEGMENT.MB\n[Renewed]_REDRAW\n**LINE.MB\n[Old]_REDRAW\n");
  root.write("bin/popsel.ini", "[GroupCodes]\nStrings=8\n[line]\n8:CONTOUR=SEGMENT\n");
  send("TQCMENUREAD\nTQMIDDLEBUTTON\n~5,0\n%answer Cancel\n(princ \"second-done\")\nQUIT\n");
  EXPECT_TRUE(waitFor("second-done"));
  pclose(host);
  const std::string transcript = readText(root.native("transcript.txt"));
  EXPECT_NE(transcript.find("[popupmenu items=\"Line here|Move|Erase\""), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("[popupmenu items=\"Renewed\""), std::string::npos) << transcript;
}

}  // namespace
