// Every command of the host and the modules held to its undo step, on one drawing with a bit of
// everything (everycommand_drawing.py, a bill with balloons made first). data/commands.tsv gives
// each command HELP lists a row: its class and a drafter's answers. Each command runs four ways:
// to its end (a "change" changes the drawing, a "no-change" does not); to its end then U; UNDO
// Mark, the command, UNDO Back; Escape at each of its prompts (the oracle's "%oracle on K"); for a
// "repeating" command, its loops stopped at the cancel point as Escape held down stops them
// ("%oracle trip N", at the first, the middle and the last call). All but the first must leave
// the drawing, its tables and the settings files the session wrote (bin/torqvane.cfg, the user's
// registry hive) as they were ("%snapshot"; a "repeating" command keeps the rounds it finished
// before the Escape exactly as ending it there leaves them, and U takes them back; the round a
// loop stopped in goes whole), and after the Escape the command asks nothing more and the next
// line is read at the Command prompt. The rows that change run three at a time, then U three times: each
// U takes back one command. Each command also runs to its end on the drawing as opened, without
// the prelude, where it may find nothing or refuse: it leaves what it made, or nothing and no
// undo step. A row marked "known failure: reason" is run and its results printed, not held.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core_session.h"
#include "testsupport/cadhost.h"

namespace {

using testsupport::env;
using testsupport::readText;

struct Row {
  int line = 0;
  std::string name, kind;
  std::vector<std::string> answers;  // without the round marks
  // A repeating row: the number of answers at the end of each round, and the answers that end
  // it after any round (those after the last "+").
  std::vector<size_t> roundEnds;
  std::vector<std::string> ending;
  std::string knownFailure;  // the reason; empty when the row is held
  std::string bareKnownFailure;  // the same on the bare drawing alone
};

std::vector<Row> readTable(std::string& error) {
  std::vector<Row> rows;
  std::ifstream in(env("TORQVANE_SOURCE") + "/tests/hostsession/data/commands.tsv");
  std::string text;
  for (int n = 1; std::getline(in, text); ++n) {
    if (text.empty() || text[0] == '#') continue;
    std::vector<std::string> cells;
    std::istringstream split(text);
    for (std::string cell; std::getline(split, cell, '\t');) cells.push_back(cell);
    Row row;
    row.line = n;
    row.name = cells.size() > 0 ? cells[0] : "";
    row.kind = cells.size() > 1 ? cells[1] : "";
    if (cells.size() > 2 && !cells[2].empty() && row.kind != "excluded") {
      std::string answers = cells[2];
      for (size_t at = 0;;) {
        const size_t bar = answers.find('|', at);
        const std::string answer = answers.substr(at, bar == std::string::npos ? std::string::npos : bar - at);
        if (row.kind == "repeating" && answer == "+") row.roundEnds.push_back(row.answers.size());
        else row.answers.push_back(answer);
        if (bar == std::string::npos) break;
        at = bar + 1;
      }
      if (!row.roundEnds.empty())
        row.ending.assign(row.answers.begin() + static_cast<long>(row.roundEnds.back()), row.answers.end());
    }
    const std::string note = cells.size() > 3 ? cells[3] : "";
    const std::string mark = "known failure: ";
    if (note.rfind(mark, 0) == 0) row.knownFailure = note.substr(mark.size());
    const std::string bareMark = "known failure on the bare drawing: ";
    if (note.rfind(bareMark, 0) == 0) row.bareKnownFailure = note.substr(bareMark.size());
    const bool known = row.kind == "change" || row.kind == "no-change" || row.kind == "repeating" ||
                       row.kind == "excluded";
    if (row.name.empty() || !known || (row.kind == "excluded" && (cells.size() < 3 || cells[2].empty())) ||
        (row.kind == "repeating" && row.roundEnds.empty()))
      error += "line " + std::to_string(n) + ": " + text + "\n";
    rows.push_back(row);
  }
  return rows;
}

// Drawn first: the objects the answers pick (a column for each module), two crossing lines, a
// construction line, the bill of the parts and their balloons.
const char kPrelude[] =
    "LINE 1500,0 1600,0 \n"
    "LINE 1500,0 1500,50 \n"
    "CIRCLE 1550,50 10\n"
    "LINE 1620,0 1640,0 \n"
    "LINE 1620,20 1640,20 \n"
    "LINE 1620,40 1640,40 \n"
    "LINE 1620,60 1640,60 \n"
    "LINE 1620,80 1640,80 \n"
    "LINE 1620,100 1640,100 \n"
    "LINE 1800,0 1820,0 \n"
    "LINE 1800,0 1800,20 \n"
    "LINE 1840,0 1870,0 \n"
    "LINE 1840,0 1840,30 \n"
    "LINE 1900,0 1920,0 \n"
    "LINE 1900,0 1900,20 \n"
    "LINE 1940,0 1970,0 \n"
    "LINE 1940,0 1940,30 \n"
    "PLINE 1700,0 1740,0 1740,40 1700,40 C\n"
    "PLINE 1700,100 1740,100 1740,140 1700,140 C\n"
    "PLINE 1700,200 1740,200 1740,240 1700,240 C\n"
    "PLINE 1700,300 1740,300 1740,340 1700,340 C\n"
    "PLINE 1700,400 1740,400 1740,440 1700,440 C\n"
    "PLINE 1700,500 1740,500 1740,540 1700,540 C\n"
    "PLINE 1700,600 1740,600 1740,640 1700,640 C\n"
    "PLINE 1700,700 1740,700 1740,740 1700,740 C\n"
    "DIMLINEAR 3000,0 3020,0 3010,10\n"
    "DIMLINEAR 3000,100 3020,100 3010,110\n"
    "DIMLINEAR 3000,200 3020,200 3010,210\n"
    "DIMLINEAR 3000,300 3020,300 3010,310\n"
    "DIMLINEAR 3000,400 3020,400 3010,410\n"
    "DIMLINEAR 3000,500 3020,500 3010,510\n"
    "DIMLINEAR 3000,600 3020,600 3010,610\n"
    "DIMLINEAR 3000,700 3020,700 3010,710\n"
    "DIMLINEAR 3000,800 3020,800 3010,810\n"
    "CIRCLE 3050,0 10\n"
    "LINE 3100,0 3105,5 \n"
    "LINE 3100,50 3140,90 \n"
    "ARC C 3400,0 3410,0 3390,0\n"
    "LINE 3500,0 3502,2 \n"
    "LINE 3510,0 3514,3 \n"
    "LINE 3520,0 3523,3 \n"
    "LINE 3600,0 3700,0 \n"
    "LINE 4500,0 4510,0 \n"
    "LINE 4490,-30 4510,-30 \n"
    "LINE 4490,-40 4510,-40 \n"
    "CIRCLE 4560,0 5\n"
    "LINE 6000,0 6010,0 \n"
    "LINE 6100,-10 6100,10 \n"
    "LINE 6090,0 6120,0 \n"
    "TQXLVER\n7000,0\n\n"
    // Drafting's objects (x 8000 to 8999).
    // A plate block with an attribute, referenced at scale 1 and evenly at 2; a text; an arc; a
    // circle on an axis layer; part and surface symbols, one of each hidden; two sheets (DX and DY
    // at their corners), the second at half scale.
    "(entmake '((0 . \"BLOCK\") (2 . \"EVPLATE\") (70 . 2) (10 0.0 0.0 0.0)))\n"
    "(entmake '((0 . \"LWPOLYLINE\") (8 . \"0\") (90 . 4) (70 . 1) (10 0.0 0.0) (10 30.0 0.0) (10 30.0 20.0) "
    "(10 0.0 20.0)))\n"
    "(entmake '((0 . \"CIRCLE\") (8 . \"0\") (10 15.0 10.0 0.0) (40 . 5.0)))\n"
    "(entmake '((0 . \"ATTDEF\") (8 . \"0\") (10 2.0 -5.0 0.0) (40 . 2.5) (1 . \"\") (3 . \"Mark\") (2 . \"MARK\") "
    "(70 . 0)))\n"
    "(entmake '((0 . \"ENDBLK\")))\n"
    "-INSERT\nEVPLATE\n8000,0\n1\n1\n0\nP1\n"
    "-INSERT\nEVPLATE\n8100,0\n2\n2\n0\nP2\n"
    "(entmake '((0 . \"TEXT\") (8 . \"0\") (10 8200.0 0.0 0.0) (40 . 3.5) (1 . \"Break all edges\")))\n"
    "ARC C 8300,0 8310,0 8290,0\n"
    "(entmake '((0 . \"LAYER\") (2 . \"PLATE-AXIS\") (70 . 0) (62 . 1) (6 . \"CONTINUOUS\")))\n"
    "(entmake '((0 . \"CIRCLE\") (8 . \"PLATE-AXIS\") (10 8400.0 0.0 0.0) (40 . 5.0)))\n"
    "(entmake '((0 . \"BLOCK\") (2 . \"ZELKSPEV\") (70 . 0) (10 0.0 0.0 0.0)))\n"
    "(entmake '((0 . \"CIRCLE\") (8 . \"0\") (10 0.0 0.0 0.0) (40 . 2.0)))\n"
    "(entmake '((0 . \"ENDBLK\")))\n"
    "(entmake '((0 . \"BLOCK\") (2 . \"ZELKSTEV\") (70 . 0) (10 0.0 0.0 0.0)))\n"
    "(entmake '((0 . \"LINE\") (8 . \"0\") (10 0.0 0.0 0.0) (11 3.0 3.0 0.0)))\n"
    "(entmake '((0 . \"ENDBLK\")))\n"
    "(entmake '((0 . \"INSERT\") (2 . \"ZELKSPEV\") (10 8450.0 0.0 0.0)))\n"
    "(entmake '((0 . \"INSERT\") (2 . \"ZELKSPEV\") (60 . 1) (10 8460.0 0.0 0.0)))\n"
    "(entmake '((0 . \"INSERT\") (2 . \"ZELKSTEV\") (10 8450.0 20.0 0.0)))\n"
    "(entmake '((0 . \"INSERT\") (2 . \"ZELKSTEV\") (60 . 1) (10 8460.0 20.0 0.0)))\n"
    "(entmake '((0 . \"BLOCK\") (2 . \"EVSHEET\") (70 . 2) (10 0.0 0.0 0.0)))\n"
    "(entmake '((0 . \"LWPOLYLINE\") (8 . \"0\") (90 . 4) (70 . 1) (10 0.0 0.0) (10 200.0 0.0) (10 200.0 100.0) "
    "(10 0.0 100.0)))\n"
    "(entmake '((0 . \"ATTDEF\") (8 . \"0\") (10 0.0 0.0 0.0) (40 . 2.5) (1 . \"\") (3 . \"DX\") (2 . \"DX\") "
    "(70 . 1)))\n"
    "(entmake '((0 . \"ATTDEF\") (8 . \"0\") (10 200.0 100.0 0.0) (40 . 2.5) (1 . \"\") (3 . \"DY\") (2 . \"DY\") "
    "(70 . 1)))\n"
    "(entmake '((0 . \"ENDBLK\")))\n"
    "-INSERT\nEVSHEET\n8500,0\n1\n1\n0\n200\n100\n"
    "-INSERT\nEVSHEET\n8750,0\n0.5\n0.5\n0\n100\n50\n"
    // Details (x 9000 to 9999): a round detail "D" at 2:1 of a line and a circle (DIMLFAC and
    // USERR2 as they were), and a circle drawn after it for TQDETUPDATE to bring in.
    "LINE 9000,0 9100,0 \n"
    "CIRCLE 9050,0 5\n"
    "(setq evdetail (list (getvar \"DIMLFAC\") (getvar \"USERR2\")))\n"
    "TQDETCIRC\n9050,0\n9060,0\n%set 1001 2:1\n%key Enter\nD\n9040,30\n9300,0\n9300,-40\n"
    "(setvar \"DIMLFAC\" (car evdetail))\n(setvar \"USERR2\" (cadr evdetail))\n"
    "CIRCLE 9055,0 2\n"
    // Dimensioning's objects (x 10000 to 10999): dimensions for a prefix and a suffix, an angle,
    // tolerances drawn apart, a tolerance format and a fit; fits for a table, and a table.
    "DIMLINEAR 10000,0 10020,0 10010,10\n"
    "DIMLINEAR 10000,100 10020,100 10010,110\n"
    "LINE 10100,0 10150,0 \n"
    "LINE 10100,0 10130,30 \n"
    "DIMANGULAR 10140,0 10115,15 10125,10\n"
    "DIMLINEAR 10000,200 10020,200 10010,210\n"
    "TQDIMTOL 10010,210 0.1 -0.1\n"
    "DIMLINEAR 10000,300 10020,300 10010,310\n"
    "DIMLINEAR 10000,400 10020,400 10010,410\n"
    "DIMLINEAR 10000,500 10020,500 10010,510\n"
    "TQDIMSUFFU\nH7\n10010,510\n"
    "DIMLINEAR 10000,600 10030,600 10015,610\n"
    "TQDIMSUFFU\ng6\n10015,610\n"
    "DIMLINEAR 10000,700 10025,700 10012,710\n"
    "TQDIMSUFFU\nH8\n10012,710\n"
    "TQDIMTOLTBL\n\n10012,710\n\n10200,700\n"
    // The core's and the construction lines' objects (x 11000 to 11999).
    "-LAYER\n"
    "New\n"
    "EV$CONTOUR,EV$VISIBILITY,EVCORE,EV$CONSTRUCTION\n"
    "\n"
    "(regapp \"ZELKO\")\n"
    "(entmake '((0 . \"BLOCK\") (2 . \"EVBOLT\") (70 . 0) (10 0.0 0.0 0.0)))\n"
    "(entmake '((0 . \"CIRCLE\") (8 . \"EV$CONTOUR\") (10 0.0 0.0 0.0) (40 . 5.0)))\n"
    "(entmake '((0 . \"LINE\") (8 . \"EV$CONTOUR\") (10 -5.0 -20.0 0.0) (11 -5.0 0.0 0.0)))\n"
    "(entmake '((0 . \"LINE\") (8 . \"EV$CONTOUR\") (10 5.0 -20.0 0.0) (11 5.0 0.0 0.0) (-3 (\"ZELKO\" (1002 . \"{\") (1070 . 305) (1070 . 1) (1002 . \"}\")))))\n"
    "(entmake '((0 . \"SOLID\") (8 . \"EV$VISIBILITY\") (10 -5.0 -5.0 0.0) (11 5.0 -5.0 0.0) (12 -5.0 5.0 0.0) (13 5.0 5.0 0.0)))\n"
    "(entmake '((0 . \"ENDBLK\")))\n"
    "(entmake '((0 . \"INSERT\") (2 . \"EVBOLT\") (8 . \"EV$CONTOUR\") (10 11010.0 10.0 0.0) (-3 (\"ZELKO\" (1002 . \"{\") (1070 . 110) (1040 . 1.0) (1002 . \"}\")))))\n"
    "(entmake '((0 . \"INSERT\") (2 . \"EVBOLT\") (8 . \"EV$CONTOUR\") (10 11030.0 10.0 0.0) (-3 (\"ZELKO\" (1002 . \"{\") (1070 . 110) (1040 . 2.0) (1002 . \"}\")))))\n"
    "(entmake '((0 . \"LINE\") (8 . \"EV$CONTOUR\") (10 11000.0 0.0 0.0) (11 11060.0 0.0 0.0) (-3 (\"ZELKO\" (1002 . \"{\") (1070 . 110) (1040 . 0.0) (1002 . \"}\")))))\n"
    "(entmake '((0 . \"LINE\") (8 . \"EV$VISIBILITY\") (10 11000.0 40.0 0.0) (11 11020.0 40.0 0.0)))\n"
    "(entmake '((0 . \"LINE\") (8 . \"EVCORE\") (10 11000.0 60.0 0.0) (11 11020.0 60.0 0.0)))\n"
    "(entmake '((0 . \"LINE\") (8 . \"EV$CONSTRUCTION\") (10 11000.0 80.0 0.0) (11 11020.0 80.0 0.0)))\n"
    "(entmake '((0 . \"BLOCK\") (2 . \"EVTAG\") (70 . 2) (10 0.0 0.0 0.0)))\n"
    "(entmake '((0 . \"CIRCLE\") (8 . \"0\") (10 0.0 0.0 0.0) (40 . 3.0)))\n"
    "(entmake '((0 . \"ATTDEF\") (8 . \"0\") (10 -2.0 -1.0 0.0) (40 . 2.5) (1 . \"\") (3 . \"Note\") (2 . \"NOTE\") (70 . 0)))\n"
    "(entmake '((0 . \"ENDBLK\")))\n"
    "(entmake '((0 . \"INSERT\") (2 . \"EVTAG\") (66 . 1) (8 . \"0\") (10 11100.0 60.0 0.0)))\n"
    "(entmake '((0 . \"ATTRIB\") (8 . \"0\") (10 11098.0 59.0 0.0) (40 . 2.5) (1 . \"old\") (2 . \"NOTE\") (70 . 0)))\n"
    "(entmake '((0 . \"SEQEND\") (8 . \"0\")))\n"
    "LINE 11100,0 11140,0 \n"
    "LINE 11100,0 11100,40 \n"
    "CIRCLE 11200,0 5\n"
    "CIRCLE 11230,0 5\n"
    // Parts and links in the bill (x 12000 to 12999): a screw placed as a drafter places a part,
    // listed and without a balloon.
    "-INSERT ISO4017_M10X40 12000,0 1 1 0\n\n1\nHexagon head screw\nISO 4017 - M10 x 40 - 8.8\nSteel 8.8\n0.0358\n"
    "TQCREATEBOM\nAll\n%set 1000 GEARBOX\n%click 1\n400,100\n\n"
    "TQAUTOMATICBALLX\nC\n290,15\n390,40\n\n15\n300,60\n\n"
    // Parts and links outside the bill (x 13000 to 13999): a washer; BASE (a circle round
    // 13100,0, its pin at 13103,0) links ARM (a circle round 13120,0, its pin at 13120,-1), ARM
    // moved off its place (to 13104,30,5); a second ARM at 13140,0 linked to nothing.
    "-INSERT ISO7089_10 13000,0 1 1 0\n\n1\nWasher\nISO 7089 - 10 - 200 HV\nSteel 200 HV\n0.0036\n"
    "(entmake '((0 . \"BLOCK\") (2 . \"BASE\") (70 . 0) (10 13100.0 0.0 0.0)))\n"
    "(entmake '((0 . \"CIRCLE\") (8 . \"0\") (10 13100.0 0.0 0.0) (40 . 2.0)))\n"
    "(entmake '((0 . \"ENDBLK\")))\n"
    "(entmake '((0 . \"BLOCK\") (2 . \"ARM\") (70 . 0) (10 13120.0 0.0 0.0)))\n"
    "(entmake '((0 . \"CIRCLE\") (8 . \"0\") (10 13120.0 0.0 0.0) (40 . 1.0)))\n"
    "(entmake '((0 . \"ENDBLK\")))\n"
    "-INSERT BASE 13100,0 1 1 0\n-INSERT ARM 13120,0 1 1 0\n-INSERT ARM 13140,0 1 1 0\n"
    "TQPIN2D 13102,0\n13103,0,0\n0\nTQPIN2D 13121,0\n13120,-1\n90\n"
    "TQTOPIN 13102,0 13121,0\n%set 1002=5\n%press OK\nMOVE 13105,0\n\n0,0 0,30\n"
    "(princ \"\\n#READY\")\n";

constexpr int kShards = 8;
constexpr int kMaxEscapes = 40;

class EveryCommandTest : public hostsession::CoreSessionTest {
 protected:
  // A session on the drawing (after the prelude, or with `prelude` false right after the open),
  // the transcript in `said`; false when the session failed.
  bool session(const std::string& script, std::string& said, bool prelude = true) {
    runs_.emplace_back();
    testsupport::CadhostRoot& root = runs_.back();
    std::string missing;
    EXPECT_TRUE(root.layOut(hostsession::pluginFiles(), missing)) << missing;
    // The shipped list formats, for the prelude's bill ([BomVariables] FORMATFOLDER).
    const std::string formats = "drive_c/Rundholm/Formats/";
    for (const auto& entry : std::filesystem::directory_iterator(env("TORQVANE_INSTALL") + "/" + formats))
      EXPECT_TRUE(root.root.write(formats + entry.path().filename().string(), readText(entry.path().string())));
    // The settings editor's answer for TQOBRENIKIN (the DIN standard), as that program leaves it.
    EXPECT_TRUE(root.root.write("drive_c/evcfg.ini", "[General]\r\n$Default=DIN\r\n"));
    // The limits-and-fits library of the shared-tools folder, as installed.
    for (const char* file : {"Oxtrelle/DuDezUri.Dll", "Oxtrelle/Rundholm.exe"})
      EXPECT_TRUE(root.root.write(file, readText(env("TORQVANE_INSTALL") + "/" + file))) << file;
    const std::string drawing = root.root.native("drawing.dxf");
    const std::string make = "/usr/bin/python3 " + env("TORQVANE_SOURCE") +
                             "/tests/hostsession/everycommand_drawing.py " + drawing;
    EXPECT_EQ(std::system(make.c_str()), 0);
    const int status = root.session({"torqvane.arx"}, (prelude ? kPrelude : "") + script, said, "", drawing);
    // Kept beside the test program for a look at what a command said.
    static int sessions = 0;
    std::ofstream(env("TORQVANE_BUILD") + "/tests-bin/everycommand-" + std::to_string(getpid()) + "-" +
                  std::to_string(++sessions) + ".txt")
        << said;
    EXPECT_EQ(status, 0) << said.substr(said.size() > 4000 ? said.size() - 4000 : 0);
    return status == 0;
  }
};

// The command and its answers, one a line, after the oracle's `on` line and before its "off".
std::string oracleLines(const Row& row, const std::string& on) {
  std::string s = on + "\n" + row.name + "\n";
  for (const std::string& a : row.answers) s += a + "\n";
  return s + "%oracle off\n";
}

// The command and its answers inside the oracle's lines; with `transparent`, that command is
// typed at prompt escapeAt and its first prompt Escaped.
std::string commandLines(const Row& row, int escapeAt, const std::string& transparent = "") {
  return oracleLines(row, "%oracle on " + std::to_string(escapeAt) + (transparent.empty() ? "" : " " + transparent));
}

// The command and its answers with its loops stopped at the call of the cancel point `trip` (0:
// none, only counted), as Escape held down stops them.
std::string tripLines(const Row& row, unsigned long trip) {
  return oracleLines(row, "%oracle trip " + std::to_string(trip));
}

// The number in what the oracle said after `head` ("%oracle off: 7 prompts, 30 cancel points,
// stopped at cancel point 15 after prompt 4.": ", " and "cancel points" give 30); -1 when absent.
long saidNumber(const std::string& said, const std::string& before, const std::string& after = "") {
  size_t at = said.find(before);
  while (at != std::string::npos) {
    char* end = nullptr;
    const long n = std::strtol(said.c_str() + at + before.size(), &end, 10);
    if (end != said.c_str() + at + before.size() && said.compare(static_cast<size_t>(end - said.c_str()), after.size(), after) == 0)
      return n;
    at = said.find(before, at + 1);
  }
  return -1;
}

// A repeating row's first n rounds, then the answers that end it.
std::string roundLines(const Row& row, size_t n) {
  std::string s = "%oracle on 0\n" + row.name + "\n";
  for (size_t i = 0; i < row.roundEnds[n - 1]; ++i) s += row.answers[i] + "\n";
  for (const std::string& a : row.ending) s += a + "\n";
  return s + "%oracle off\n";
}

// The snapshot a repeating row's first n rounds are kept under.
std::string roundsSnapshot(const Row& row, size_t n) { return row.name + "#" + std::to_string(n); }

// What the transcript says from `at` on: the next line beginning with `head` (and moves `at`
// past it); "" when there is none.
std::string nextSaid(const std::string& said, const std::string& head, size_t& at) {
  const size_t found = said.find("\n" + head, at);
  if (found == std::string::npos) return "";
  const size_t end = said.find('\n', found + 1);
  at = end == std::string::npos ? said.size() : end;
  return said.substr(found + 1, at - found - 1);
}

// The faults of one command's run in a stretch of the transcript.
struct CommandRun {
  std::string name;
  std::vector<std::string> faults;
};

class EveryCommandShardTest : public EveryCommandTest, public ::testing::WithParamInterface<int> {};

}  // namespace

// everycommand_locked_test.cpp takes the harness above alone.
#ifndef EVERYCOMMAND_HARNESS_ONLY

TEST_F(EveryCommandTest, EveryCommandHasARowAndEveryRowACommand) {
  if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  std::string error;
  const std::vector<Row> rows = readTable(error);
  EXPECT_EQ(error, "") << "rows of data/commands.tsv without a name, a class (change, no-change, repeating with "
                          "its rounds, excluded) or an excluded's reason";
  std::string said;
  ASSERT_TRUE(session("HELP\n", said));
  const size_t from = said.find("\nCommands:\n"), to = said.find("\nA line in parentheses");
  ASSERT_NE(from, std::string::npos) << said;
  std::set<std::string> listed, tabled;
  std::istringstream words(said.substr(from + 11, to - from - 11));
  for (std::string w; words >> w;) listed.insert(w);
  for (const Row& row : rows) EXPECT_TRUE(tabled.insert(row.name).second) << row.name << " has two rows";
  for (const std::string& name : listed)
    EXPECT_TRUE(tabled.count(name)) << name << " has no row in data/commands.tsv";
  for (const std::string& name : tabled) EXPECT_TRUE(listed.count(name)) << name << " is no command HELP lists";
}

// The drawing as opened, with what the modules set up in it, is the bottom of the undo list: U,
// UNDO n and UNDO Back as the first thing say so and change nothing.
TEST_F(EveryCommandTest, UndoFirstAfterTheOpenChangesNothing) {
  if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  std::string said;
  ASSERT_TRUE(session("%snapshot opened\nU\n%snapshot = opened\nUNDO\n3\n%snapshot = opened\nUNDO\nB\n"
                      "%snapshot = opened\n",
                      said, false));
  size_t at = 0;
  for (const char* undo : {"U", "UNDO 3", "UNDO Back"}) {
    const size_t before = at;
    const std::string same = nextSaid(said, "%snapshot opened: ", at);
    EXPECT_EQ(same, "%snapshot opened: same.") << undo << "\n" << said;
    EXPECT_NE(said.substr(before, at - before).find("Everything has been undone"), std::string::npos)
        << undo << "\n" << said.substr(before, at - before);
  }
}

TEST_P(EveryCommandShardTest, EscapeUAndUndoBackLeaveTheDrawingAsItWas) {
  if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  std::string error;
  std::vector<Row> rows;
  int index = 0;
  for (const Row& row : readTable(error))
    if (row.kind != "excluded" && index++ % kShards == GetParam()) rows.push_back(row);
  ASSERT_EQ(error, "");

  // To its end (counting its prompts), then U; UNDO Mark, the command, UNDO Back.
  std::string script;
  for (const Row& row : rows) {
    script += "%snapshot " + row.name + "\n" + tripLines(row, 0) + "%snapshot = " + row.name + "\n";
    if (row.kind != "no-change") script += "U\n%snapshot = " + row.name + "\n";
    script += "%snapshot " + row.name + "\nUNDO\nM\n" + commandLines(row, 0) + "UNDO\nB\n%snapshot = " + row.name + "\n";
    // Each number of rounds ended as a drafter ends it (prompts counted), then U.
    for (size_t n = 1; n <= row.roundEnds.size(); ++n) script += roundLines(row, n) + "U\n";
  }
  // U chained: the rows that change, three at a time, each run to its end, then U three times,
  // the drawing compared after each with the snapshots taken before the commands.
  std::vector<std::vector<size_t>> chains;
  for (size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].kind == "no-change" || !rows[r].knownFailure.empty()) continue;
    if (chains.empty() || chains.back().size() == 3) chains.emplace_back();
    chains.back().push_back(r);
  }
  auto before = [](size_t chain, size_t i) { return "chain" + std::to_string(chain) + "-" + std::to_string(i); };
  for (size_t c = 0; c < chains.size(); ++c) {
    for (size_t i = 0; i < chains[c].size(); ++i)
      script += "%snapshot " + before(c, i) + "\n" + commandLines(rows[chains[c][i]], 0) + "%snapshot = " +
                before(c, i) + "\n";
    for (size_t u = 0; u < chains[c].size(); ++u) {
      script += "U\n";
      for (size_t i = 0; i < chains[c].size(); ++i) script += "%snapshot = " + before(c, i) + "\n";
    }
  }
  std::string said;
  ASSERT_TRUE(session(script, said));
  std::map<std::string, int> prompts;
  std::map<std::string, long> cancelPoints;  // the calls of the cancel point in the run to its end
  // A repeating row's prompt where each round after the first n starts (the first of its ending).
  std::map<std::string, std::vector<int>> roundStarts;
  std::vector<CommandRun> runs;
  size_t at = said.find("\n#READY");
  for (const Row& row : rows) {
    CommandRun run{row.name, {}};
    const size_t start = at;
    const std::string ended = nextSaid(said, "%oracle off: ", at);
    const std::string stretch = said.substr(start, at - start);
    for (const char* fault : {"%oracle: the answers ran out", "%oracle: asks forever", "Unknown command", " ended with answers left"}) {
      const size_t f = stretch.find(fault);
      if (f != std::string::npos) run.faults.push_back("to its end: " + stretch.substr(f, stretch.find('\n', f) - f));
    }
    prompts[row.name] = std::atoi(ended.c_str() + std::string("%oracle off: ").size());
    cancelPoints[row.name] = saidNumber(ended, " ", " cancel points");
    const std::string atEnd = nextSaid(said, "%snapshot " + row.name + ": ", at);
    const bool changed = atEnd.find(": differs") != std::string::npos;
    if (row.kind == "no-change" && changed) run.faults.push_back("to its end it changed the drawing: " + atEnd);
    if (row.kind != "no-change" && !changed) run.faults.push_back("to its end it changed nothing");
    if (row.kind != "no-change") {
      const std::string afterU = nextSaid(said, "%snapshot " + row.name + ": ", at);
      if (afterU.find(": same.") == std::string::npos) run.faults.push_back("U: " + afterU);
    }
    nextSaid(said, "%oracle off: ", at);
    const std::string back = nextSaid(said, "%snapshot " + row.name + ": ", at);
    if (back.find(": same.") == std::string::npos) run.faults.push_back("UNDO Back: " + back);
    for (size_t n = 1; n <= row.roundEnds.size(); ++n) {
      const std::string rounds = nextSaid(said, "%oracle off: ", at);
      const int asked = std::atoi(rounds.c_str() + std::string("%oracle off: ").size());
      roundStarts[row.name].push_back(asked - static_cast<int>(row.ending.size()) + 1);
    }
    runs.push_back(run);
  }
  // Each U takes back one command: the last that changed something and is not taken back yet (a
  // command run after another may find nothing to do, and makes no step).
  for (size_t c = 0; c < chains.size(); ++c) {
    std::vector<size_t> left;
    std::string names;
    for (size_t i = 0; i < chains[c].size(); ++i) {
      nextSaid(said, "%oracle off: ", at);
      if (nextSaid(said, "%snapshot " + before(c, i) + ": ", at).find(": same.") == std::string::npos) left.push_back(i);
      names += (i ? ", " : "") + rows[chains[c][i]].name;
    }
    for (size_t u = 1; u <= chains[c].size(); ++u) {
      std::vector<std::string> afterU;
      for (size_t i = 0; i < chains[c].size(); ++i) afterU.push_back(nextSaid(said, "%snapshot " + before(c, i) + ": ", at));
      if (left.empty()) continue;
      const size_t expected = left.back();
      left.pop_back();
      if (afterU[expected].find(": same.") != std::string::npos) continue;
      std::string found = "as before none of them";
      for (size_t i = 0; i < chains[c].size(); ++i)
        if (afterU[i].find(": same.") != std::string::npos) found = "as before " + rows[chains[c][i]].name;
      runs[chains[c][expected]].faults.push_back("U " + std::to_string(u) + " after " + names + ": the drawing is " +
                                                 found + " (" + afterU[expected] + ")");
    }
  }

  // Escape at each prompt, and at the first prompt of 'ZOOM typed at the first and the last.
  struct Try {
    int k;
    std::string transparent;
  };
  auto tries = [&](const Row& row) {
    std::vector<Try> all;
    const int last = std::min(prompts[row.name], kMaxEscapes);
    for (int k = 1; k <= last; ++k) all.push_back({k, ""});
    if (last >= 1) all.push_back({1, "'ZOOM"});
    if (last > 1) all.push_back({last, "'ZOOM"});
    return all;
  };
  // The rounds an Escape at prompt k of a repeating row finished.
  auto roundsBefore = [&](const Row& row, int k) {
    size_t n = 0;
    for (int start : roundStarts[row.name])
      if (start <= k) ++n;
    return n;
  };
  // A repeating row's loops stopped at the cancel point (Escape held down) at the first, the
  // middle and the last of its calls in the run to the end.
  auto trips = [&](const Row& row) {
    std::vector<unsigned long> all;
    const long calls = cancelPoints[row.name];
    if (row.roundEnds.empty() || calls <= 0) return all;
    for (const long c : {1L, (calls + 1) / 2, calls})
      if (all.empty() || all.back() != static_cast<unsigned long>(c)) all.push_back(static_cast<unsigned long>(c));
    return all;
  };
  // The snapshot of a repeating row's first n rounds ended as a drafter ends them, after UNDO Mark.
  auto markedRounds = [](const Row& row, size_t n) { return row.name + "!" + std::to_string(n); };
  // Escape at each prompt: the drawing as before, or for a repeating row as its finished rounds
  // ended as a drafter ends them (and U takes them back). Stopped at the cancel point (between
  // UNDO Mark and Back, as where it stops shows only then): the rounds finished before it, the
  // round in progress taken back whole.
  script.clear();
  for (const Row& row : rows) {
    script += "%snapshot " + row.name + "\n";
    for (size_t n = 1; n <= row.roundEnds.size(); ++n)
      script += roundLines(row, n) + "%snapshot " + roundsSnapshot(row, n) + "\nU\n";
    for (const Try& t : tries(row)) {
      script += commandLines(row, t.k, t.transparent);
      const size_t n = roundsBefore(row, t.k);
      if (n > 0) script += "%snapshot ~ " + roundsSnapshot(row, n) + "\nU\n";
      script += "%snapshot = " + row.name + "\n";
    }
    if (trips(row).empty()) continue;
    for (size_t n = 0; n <= row.roundEnds.size(); ++n)
      script += "UNDO\nM\n" + (n > 0 ? roundLines(row, n) : "") + "%snapshot " + markedRounds(row, n) + "\nUNDO\nB\n";
    for (const unsigned long trip : trips(row)) {
      script += "UNDO\nM\n" + tripLines(row, trip);
      for (size_t n = 0; n <= row.roundEnds.size(); ++n) script += "%snapshot ~ " + markedRounds(row, n) + "\n";
      script += "UNDO\nB\n%snapshot = " + row.name + "\n";
    }
  }
  ASSERT_TRUE(session(script, said));
  at = said.find("\n#READY");
  for (size_t r = 0; r < rows.size(); ++r) {
    const Row& row = rows[r];
    for (size_t n = 1; n <= row.roundEnds.size(); ++n) nextSaid(said, "%oracle off: ", at);
    for (const Try& t : tries(row)) {
      const int k = t.k;
      const size_t start = at;
      const std::string ended = nextSaid(said, "%oracle off: ", at);
      const std::string stretch = said.substr(start, at - start);
      const std::string where =
          "Escape at prompt " + std::to_string(k) + (t.transparent.empty() ? "" : " in " + t.transparent) + ": ";
      // Typed at a prompt that takes commands, the transparent command's first prompt is Escaped.
      const bool typed = ended.find(", " + t.transparent + " at ") != std::string::npos;
      const std::string escaped = ", Escape at " + std::to_string(typed ? k + 1 : k);
      if ((ended.find(escaped + ".") == std::string::npos && ended.find(escaped + ",") == std::string::npos) ||
          ended.find("the dialog never came back") != std::string::npos)
        runs[r].faults.push_back(where + ended);
      const size_t asked = stretch.find("%oracle: asked after Escape");
      if (asked != std::string::npos)
        runs[r].faults.push_back(where + stretch.substr(asked, stretch.find('\n', asked) - asked));
      const size_t n = roundsBefore(row, k);
      if (n > 0) {
        const std::string kept = nextSaid(said, "%snapshot " + roundsSnapshot(row, n) + ": ", at);
        if (kept.find(": same.") == std::string::npos)
          runs[r].faults.push_back(where + "not as " + std::to_string(n) + " round(s) ended: " + kept);
      }
      const std::string same = nextSaid(said, "%snapshot " + row.name + ": ", at);
      if (same.find(": same.") == std::string::npos) runs[r].faults.push_back(where + (n > 0 ? "U: " : "") + same);
    }
    if (row.roundEnds.size() > 0 && trips(row).empty())
      runs[r].faults.push_back("no loop of it heeds the cancel point (Escape held down): " +
                               std::to_string(cancelPoints[row.name]) + " calls");
    if (trips(row).empty()) continue;
    for (size_t n = 1; n <= row.roundEnds.size(); ++n) nextSaid(said, "%oracle off: ", at);
    for (const unsigned long trip : trips(row)) {
      const size_t start = at;
      const std::string ended = nextSaid(said, "%oracle off: ", at);
      const std::string stretch = said.substr(start, at - start);
      const std::string where = "stopped at cancel point " + std::to_string(trip) + ": ";
      const long after = saidNumber(ended, "after prompt ", ".");
      if (after < 0) runs[r].faults.push_back(where + "the loop ran on: " + ended);
      const size_t asked = stretch.find("%oracle: asked after Escape");
      if (asked != std::string::npos)
        runs[r].faults.push_back(where + stretch.substr(asked, stretch.find('\n', asked) - asked));
      const size_t kept = after < 0 ? row.roundEnds.size() : roundsBefore(row, static_cast<int>(after));
      for (size_t n = 0; n <= row.roundEnds.size(); ++n) {
        const std::string same = nextSaid(said, "%snapshot " + markedRounds(row, n) + ": ", at);
        if (n == kept && same.find(": same.") == std::string::npos)
          runs[r].faults.push_back(where + ended.substr(ended.find(':') + 2) + " not as " + std::to_string(n) +
                                   " round(s) ended: " + same);
      }
      const std::string back = nextSaid(said, "%snapshot " + row.name + ": ", at);
      if (back.find(": same.") == std::string::npos) runs[r].faults.push_back(where + "UNDO Back: " + back);
    }
  }

  for (size_t r = 0; r < rows.size(); ++r) {
    std::string faults;
    for (const std::string& f : runs[r].faults) faults += "\n  " + f;
    if (!rows[r].knownFailure.empty()) {
      if (faults.empty()) std::cout << rows[r].name << " (a known failure) passes now\n";
      else std::cout << rows[r].name << " (known failure: " << rows[r].knownFailure << "):" << faults << "\n";
      continue;
    }
    if (!faults.empty()) ADD_FAILURE() << rows[r].name << " (data/commands.tsv line " << rows[r].line << "):" << faults;
  }
}

// On the drawing as opened, without the prelude's bill, balloons and parts, each command runs to
// its end with its row's answers (where a pick may find nothing and a command may refuse, its
// answers left over are dropped): it changes the drawing, and UNDO Back takes that back, or it
// leaves the drawing as it was, without an undo step and without a block, layer or style loaded
// for a use that never came.
TEST_P(EveryCommandShardTest, OnTheBareDrawingACommandLeavesNothingItDoesNotUse) {
  if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  std::string error;
  std::vector<Row> rows;
  int index = 0;
  for (const Row& row : readTable(error))
    if (row.kind != "excluded" && index++ % kShards == GetParam()) rows.push_back(row);
  ASSERT_EQ(error, "");
  std::string script;
  for (const Row& row : rows)
    script += "%snapshot bare\nUNDO\nM\n%snapshot marked\n" + commandLines(row, 0) +
              "%snapshot = marked\nUNDO\nB\n%snapshot = bare\n";
  std::string said;
  ASSERT_TRUE(session(script, said, false));
  size_t at = 0;
  for (const Row& row : rows) {
    std::vector<std::string> faults;
    nextSaid(said, "%oracle off: ", at);
    const std::string ran = nextSaid(said, "%snapshot marked: ", at);
    if (ran.find("differs only by definitions made") != std::string::npos)
      faults.push_back("it made nothing but definitions nothing uses (" + ran + ")");
    else if (ran.find("differs only in its undo steps") != std::string::npos)
      faults.push_back("it left an undo step that holds nothing (" + ran + ")");
    const std::string back = nextSaid(said, "%snapshot bare: ", at);
    if (back.find(": same.") == std::string::npos) faults.push_back("UNDO Back: " + back);
    std::string text;
    for (const std::string& f : faults) text += "\n  " + f;
    const std::string known = row.knownFailure.empty() ? row.bareKnownFailure : row.knownFailure;
    if (!known.empty())
      std::cout << row.name << " (known failure: " << known << ") on the bare drawing:" << text << "\n";
    else
      EXPECT_EQ(text, "") << row.name << " (data/commands.tsv line " << row.line << ") on the bare drawing";
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, EveryCommandShardTest, ::testing::Range(0, kShards));

namespace {

struct MenuItem {
  std::string file, section, label, action;
  int line = 0;
};

// The "[label]action" items of a shipped menu file with their sections ("***NAME" in option.mnu
// and the pull-down menus, "**NAME" in popsel.mnu); a toolbar section's title line is left out.
std::vector<MenuItem> menuItems(const std::string& file) {
  std::vector<MenuItem> items;
  std::ifstream in(env("TORQVANE_SOURCE") + "/data/bin/" + file);
  const bool toolbar = file == "option.mnu";
  std::string section;
  bool title = false;
  int n = 0;
  for (std::string text; std::getline(in, text);) {
    ++n;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.rfind("**", 0) == 0) {
      section = text.substr(text.find_first_not_of('*'));
      title = toolbar;
      continue;
    }
    const size_t open = text.find('['), close = text.find(']', open == std::string::npos ? 0 : open);
    if (text.empty() || text[0] == ';' || text[0] == '/' || open == std::string::npos || close == std::string::npos)
      continue;
    if (title) {
      title = false;
      continue;
    }
    items.push_back({file, section, text.substr(open + 1, close - open - 1), text.substr(close + 1), n});
  }
  return items;
}

// A menu item picked: the row of the command it starts, the lines it sends, and how many of the
// command's prompts it answers.
struct ItemRun {
  MenuItem item;
  const Row* row;
  std::string lines;
  int answered;
};

// The command an item's text starts (without ^C^C, "'", "$(...)" and "_"), "(name" for an AutoLISP
// call, "" for none.
std::string startedCommand(std::string text) {
  for (bool again = true; again;) {
    again = false;
    for (const char* lead : {"^C", "'", "_"})
      if (text.rfind(lead, 0) == 0) text = text.substr(std::strlen(lead)), again = true;
    if (text.rfind("$(", 0) == 0) text = text.substr(text.find(')') + 1), again = true;
  }
  if (text.empty()) return "";
  if (text[0] == '(') return "(" + text.substr(1, text.find_first_of(" )", 1) - 1);
  return text.substr(0, text.find_first_of("; "));
}

}  // namespace

// Every item of the plug-ins' pull-down menus and context menus starts a command HELP lists or an
// AutoLISP function that is defined, and every button of the plug-ins' option toolbars types
// what the prompt it serves takes (reached by the row's script, between UNDO Mark and Back). A
// section without a row is printed as not walked. Held by snapshot as the rows are: an item or a
// button then Escape leaves the drawing and the settings as they were, and one run to its end
// is taken back by U.
TEST_F(EveryCommandTest, EveryMenuItemRunsACommandThatExistsWithOptionsItTakes) {
  if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  std::vector<MenuItem> started;
  for (const char* file : {"torqvane.mnu", "draftkit.mnu", "measura.mnu", "auxgeom.mnu", "pointaid.mnu",
                           "solidlink.mnu", "popsel.mnu"})
    for (const MenuItem& item : menuItems(file))
      if (item.label != "--" && !startedCommand(item.action).empty()) started.push_back(item);
  ASSERT_GT(started.size(), 200u);

  // The prompt of each plug-in toolbar's buttons: the script up to it.
  const std::map<std::string, std::string> atPrompt = {
      {"ZIGZAGLINE", "TQZIGZAG\n1500,-20\n1520,-20\n"},
      {"MOVEANDROT", "TQMOVEANDROT\n1630,20\n\n1630,20\n1630,30\n"},
      {"COPYANDROT", "TQCOPYANDROT\n1630,40\n\n1630,40\n1660,40\n"},
      {"GETANGLE", "TQXLABSANG\n"},
      {"POINTAID", "TQLINE\n"},
      {"POINTAIDLINE", "TQLINE\n6000,20\n"},
      {"POINTAIDCIRCLE", "TQCIRCLE\n6000,40\n"},
      {"HATCHMAN", "TQHATCHP\n"},
      {"HATCHMANPROP", "TQHATCHP\n1720,720\n\n"},
      {"DETAIL", "TQDETCIRC\n"},
  };
  // Sections whose buttons' faults are known, with the reason; walked and printed, not held.
  const std::map<std::string, std::string> knownFailures = {};
  const std::set<std::string> hostSections = {"LINE", "CIRCLE", "ARC", "PLINE", "DTEXT", "MOVE", "COPY", "ZOOM", "UNDO"};
  std::vector<std::pair<MenuItem, std::string>> pressed;
  for (const MenuItem& item : menuItems("option.mnu")) {
    if (hostSections.count(item.section) || item.label == "--" || item.label == "**" ||
        item.label.rfind("_Combo", 0) == 0 || item.label.rfind("_Button", 0) == 0)
      continue;
    const auto row = atPrompt.find(item.section);
    if (row == atPrompt.end()) {
      std::cout << "option.mnu line " << item.line << ": ***" << item.section << " [" << item.label
                << "] is not walked: no prompt for its section here\n";
      continue;
    }
    // The tracking aid reads keys: a button types its characters (";" Enter) and no Enter after.
    std::string typed;
    if (item.section.rfind("POINTAID", 0) == 0) {
      for (char c : item.action) typed += "&2:" + std::to_string(c == ';' ? 13 : static_cast<unsigned char>(c)) + "\n";
    } else {
      typed = item.action;
      std::replace(typed.begin(), typed.end(), ';', '\n');
      if (typed.empty() || typed.back() != '\n') typed += "\n";
    }
    pressed.push_back({item, row->second + typed});
  }

  std::string script = "HELP\n";
  for (const MenuItem& item : started) {
    const std::string command = startedCommand(item.action);
    // A function is checked by its symbol's value, not called.
    if (command[0] == '(') script += "(princ (if " + command.substr(1) + " \"@defined\" \"@undefined\"))\n";
  }
  // A button then Escape leaves the drawing as it was; a button that answers a command's last
  // prompt runs it to its end, and U takes it back.
  const std::set<std::string> answersTheLast = {"MOVEANDROT", "COPYANDROT"};
  for (size_t i = 0; i < pressed.size(); ++i)
    script += "UNDO\nM\n%snapshot button\n" + pressed[i].second +
              (answersTheLast.count(pressed[i].first.section) ? "U\n" : "^C\n^C\n") +
              "%snapshot = button\nUNDO\nB\n(princ \"@button " + std::to_string(i) + "\")\n";
  // Each item that starts a command of a held row, as a pick sends it, in the view the prelude
  // leaves: its text, then Escape (for an item with answers of its own, between UNDO Mark and
  // Back); an item that is the command alone also with the row's answers to its end, then U.
  std::string error;
  std::map<std::string, Row> rowOf;
  for (const Row& row : readTable(error))
    if (row.kind != "excluded" && row.knownFailure.empty()) rowOf[row.name] = row;
  std::vector<ItemRun> picked;
  std::set<std::string> seen;
  for (const MenuItem& item : started) {
    ItemRun run{item, nullptr, "", 0};
    std::string text = item.action;
    while (text.rfind("^C", 0) == 0) run.lines += "^C\n", text = text.substr(2);
    if (text.empty() || text[0] == '(' || text[0] == '$' || !seen.insert(item.action).second) continue;
    std::string name = startedCommand(item.action);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto row = rowOf.find(name);
    if (row == rowOf.end()) continue;
    run.row = &row->second;
    for (size_t at = 0;; ++run.answered) {
      const size_t semicolon = text.find(';', at);
      run.lines += text.substr(at, semicolon == std::string::npos ? std::string::npos : semicolon - at) + "\n";
      if (semicolon == std::string::npos) break;
      at = semicolon + 1;
    }
    picked.push_back(run);
  }
  // Picks depend on the view, which U does not take back: each item starts in the prelude's.
  script += "(setq evview (list (getvar \"VIEWCTR\") (getvar \"VIEWSIZE\")))\n";
  for (const ItemRun& run : picked) {
    script += "(command \"_.ZOOM\" \"_C\" (car evview) (cadr evview))\n";
    const std::string escaped = run.lines + "^C\n%snapshot = item\n";
    if (run.answered > 0) {
      script += "UNDO\nM\n%snapshot item\n" + escaped + "UNDO\nB\n";
      continue;
    }
    script += "%snapshot item\n" + std::string(run.row->answers.empty() ? "" : escaped) + "%oracle on 0\n" + run.lines;
    for (const std::string& a : run.row->answers) script += a + "\n";
    script += "%oracle off\n" + std::string(run.row->kind == "no-change" ? "" : "U\n") + "%snapshot = item\n";
  }
  std::string said;
  ASSERT_TRUE(session(script, said));
  const size_t from = said.find("\nCommands:\n"), to = said.find("\nA line in parentheses");
  ASSERT_NE(from, std::string::npos) << said;
  std::set<std::string> listed;
  std::istringstream words(said.substr(from + 11, to - from - 11));
  for (std::string w; words >> w;) listed.insert(w);

  size_t at = to;
  for (const MenuItem& item : started) {
    const std::string command = startedCommand(item.action);
    const std::string where = item.file + " line " + std::to_string(item.line) + " [" + item.label + "] " + item.action;
    if (command[0] != '(') {
      std::string upper = command;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      EXPECT_TRUE(listed.count(upper)) << where << ": " << upper << " is no command HELP lists";
      continue;
    }
    const size_t answer = said.find("\n@", at);
    ASSERT_NE(answer, std::string::npos) << where;
    at = answer + 1;
    EXPECT_EQ(said.compare(answer + 1, 8, "@defined"), 0) << where << ": " << command.substr(1) << " is not defined";
  }
  for (size_t i = 0; i < pressed.size(); ++i) {
    const MenuItem& item = pressed[i].first;
    const size_t end = said.find("@button " + std::to_string(i), at);
    ASSERT_NE(end, std::string::npos) << said.substr(at);
    const std::string stretch = said.substr(at, end - at);
    size_t compared = at;
    const std::string same = nextSaid(said, "%snapshot button: ", compared);
    at = end;
    std::string faults;
    for (const char* refusal : {"Unknown command", "not available", "Invalid option keyword", "option keyword required",
                                "Invalid point", "Invalid input", "*Invalid", "Requires", "try again"})
      if (stretch.find(refusal) != std::string::npos) faults += "\n  refused: " + stretch;
    if (same != "%snapshot button: same.")
      faults += std::string("\n  then ") + (answersTheLast.count(item.section) ? "U" : "Escape") + ": " + same;
    const std::string where = "option.mnu line " + std::to_string(item.line) + " ***" + item.section + " [" + item.label + "]";
    const auto known = knownFailures.find(item.section);
    if (known == knownFailures.end()) EXPECT_EQ(faults, "") << where;
    else if (faults.empty()) std::cout << where << " (a known failure) passes now\n";
    else std::cout << where << " (known failure: " << known->second << "):" << faults << "\n";
  }
  for (const ItemRun& run : picked) {
    const MenuItem& item = run.item;
    const std::string where = item.file + " line " + std::to_string(item.line) + " [" + item.label + "] " + item.action;
    if (run.answered > 0 || !run.row->answers.empty())
      EXPECT_EQ(nextSaid(said, "%snapshot item: ", at), "%snapshot item: same.") << where << " then Escape";
    if (run.answered > 0) continue;
    const size_t start = at;
    nextSaid(said, "%oracle off: ", at);
    const std::string stretch = said.substr(start, at - start);
    for (const char* fault : {"%oracle: the answers ran out", "%oracle: asks forever", "Unknown command", " ended with answers left"})
      EXPECT_EQ(stretch.find(fault), std::string::npos) << where << " run to its end\n" << stretch;
    EXPECT_EQ(nextSaid(said, "%snapshot item: ", at), "%snapshot item: same.")
        << where << " run to its end" << (run.row->kind == "no-change" ? "" : ", then U");
  }
}

namespace {

// A menu item's text as a pick sends it: each leading ^C a line of its own, then the rest.
std::string pickedLines(const MenuItem& item) {
  std::string text = item.action, lines;
  while (text.rfind("^C", 0) == 0) lines += "^C\n", text = text.substr(2);
  return lines + text + "\n";
}

// The item of a shipped menu file with that caption; its file and caption alone when none has it.
MenuItem itemCaptioned(const std::string& file, const std::string& caption) {
  for (const MenuItem& item : menuItems(file))
    if (item.label == caption) return item;
  return {file, "", caption, "", 0};
}

}  // namespace

// A pull-down item says what it does: no caption is the id of the command it starts (as it is
// typed, with or without "TQ": "DIMLIN"; "Mirror" for TQMIRROR is a word), nor empty.
TEST(EveryMenuItemTest, CaptionsSayWhatTheItemsDo) {
  for (const char* file : {"torqvane.mnu", "draftkit.mnu", "measura.mnu", "auxgeom.mnu", "pointaid.mnu", "solidlink.mnu"}) {
    const std::vector<MenuItem> items = menuItems(file);
    EXPECT_FALSE(items.empty()) << file;
    for (const MenuItem& item : items) {
      std::string caption;
      for (char c : item.label)
        if (c != '&') caption += c;
      for (const char* mark : {"->", "<-"})
        if (caption.rfind(mark, 0) == 0) caption = caption.substr(2);
      std::string command = startedCommand(item.action);
      for (char& c : command) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      const std::string where = std::string(file) + " line " + std::to_string(item.line) + " [" + item.label + "]";
      EXPECT_FALSE(caption.empty()) << where;
      if (command.empty() || caption == "--") continue;
      EXPECT_NE(caption, command) << where;
      EXPECT_FALSE(command.rfind("TQ", 0) == 0 && caption == command.substr(2)) << where;
    }
  }
}

// The Torqvane menu's items take effect at once: "Drafting standard..." makes the drawing's
// standard the one typed (its units, dimension style and sizes, at the drawing's scale), and back;
// "Drawing scale..." offers the list of scales, and Cancel there keeps the scale without an error.
TEST_F(EveryCommandTest, TheTorqvaneMenuTakesEffectAtOnce) {
  if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  const MenuItem standard = itemCaptioned("torqvane.mnu", "Drafting &standard...");
  const MenuItem scale = itemCaptioned("torqvane.mnu", "Drawing &scale...");
  ASSERT_FALSE(standard.action.empty());
  ASSERT_FALSE(scale.action.empty());
  const std::string probe =
      "(list (TQStdName) (getvar \"DIMSTYLE\") (getvar \"INSUNITS\") (getvar \"DIMTXT\") (getvar \"DIMSCALE\"))";
  std::string said;
  ASSERT_TRUE(session(pickedLines(scale) + "%select 1000 1:2\n%press OK\n" + probe + "\n" + pickedLines(standard) +
                          "ANSI\n" + probe + "\n" + pickedLines(standard) + "ISO\n" + probe + "\n" +
                          pickedLines(scale) + "%press Cancel\n" + probe + "\n",
                      said, false));
  EXPECT_EQ(testsupport::answersTo(said, probe),
            (std::vector<std::string>{"(\"ISO\" \"ZELKO_ISO\" 4 3.5 2.0)", "(\"ANSI\" \"ZELKO_ANSI\" 1 0.12 2.0)",
                                      "(\"ISO\" \"ZELKO_ISO\" 4 3.5 2.0)", "(\"ISO\" \"ZELKO_ISO\" 4 3.5 2.0)"}))
      << said;
  EXPECT_EQ(said.find("; error"), std::string::npos) << said;
  EXPECT_EQ(said.find("was taken by no dialog"), std::string::npos) << said;
}

#endif  // EVERYCOMMAND_HARNESS_ONLY
