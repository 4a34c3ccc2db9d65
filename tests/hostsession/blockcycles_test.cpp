// Blocks that reference themselves, directly (SELF holds a reference of SELF, TWICE two of
// TWICE) or through another block (OUTER holds INNER, INNER holds OUTER), under cadhost with the
// plug-ins: every command that walks into block references, the host's and the plug-ins', ends
// and the drawing is saved with its blocks; opening the drawing names the blocks in cycles once
// (not WRAP, which only holds one of them).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/cadhost.h"

namespace {

using testsupport::readText;

// One DXF group.
std::string group(int code, const std::string& value) { return std::to_string(code) + "\n" + value + "\n"; }

std::string insert(const std::string& block, double x, double y) {
  return group(0, "INSERT") + group(8, "0") + group(2, block) + group(10, std::to_string(x)) +
         group(20, std::to_string(y)) + group(30, "0.0");
}

std::string line(double x0, double y0, double x1, double y1) {
  return group(0, "LINE") + group(8, "0") + group(10, std::to_string(x0)) + group(20, std::to_string(y0)) +
         group(30, "0.0") + group(11, std::to_string(x1)) + group(21, std::to_string(y1)) + group(31, "0.0");
}

std::string circle(double x, double y, double r) {
  return group(0, "CIRCLE") + group(8, "0") + group(10, std::to_string(x)) + group(20, std::to_string(y)) +
         group(30, "0.0") + group(40, std::to_string(r));
}

std::string block(const std::string& name, const std::string& entities) {
  return group(0, "BLOCK") + group(8, "0") + group(2, name) + group(70, "0") + group(10, "0.0") + group(20, "0.0") +
         group(30, "0.0") + entities + group(0, "ENDBLK") + group(8, "0");
}

// The table of block records, which a block that references a block defined after it needs.
std::string blockRecords(const std::vector<std::string>& names) {
  std::string s = group(0, "SECTION") + group(2, "TABLES") + group(0, "TABLE") + group(2, "BLOCK_RECORD");
  for (const std::string& name : names) s += group(0, "BLOCK_RECORD") + group(2, name);
  return s + group(0, "ENDTAB") + group(0, "ENDSEC");
}

// The blocks, a frame 100 x 100 and, inside it at 10,10, a reference of `placed`.
std::string drawing(const std::string& placed) {
  return blockRecords({"SELF", "OUTER", "INNER", "TWICE", "WRAP"}) + group(0, "SECTION") + group(2, "BLOCKS") +
         block("SELF", circle(0, 0, 1) + insert("SELF", 2, 0)) +
         block("OUTER", circle(0, 0, 1) + insert("INNER", 3, 0)) +
         block("INNER", line(0, 0, 1, 1) + insert("OUTER", 0, 3)) +
         block("TWICE", circle(0, 0, 1) + insert("TWICE", 2, 0) + insert("TWICE", 0, 2)) +
         block("WRAP", circle(0, 0, 2) + insert("SELF", 0, 0)) +
         group(0, "ENDSEC") + group(0, "SECTION") + group(2, "ENTITIES") + line(0, 0, 100, 0) + line(100, 0, 100, 100) +
         line(100, 100, 0, 100) + line(0, 100, 0, 0) + insert(placed, 10, 10) + group(0, "ENDSEC") + group(0, "EOF");
}

class BlockCyclesTest : public ::testing::Test, protected testsupport::CadhostRoot {
 protected:
  void SetUp() override {
    std::string missing;
    ASSERT_TRUE(layOut({"draftkit.arx", "draftkit.msg", "draftkit.mnu", "measura.arx", "measura.msg", "measura.mnu",
                        "boundary.dll"},
                       missing))
        << missing;
    // A walk that goes round a cycle ends in a fault or runs on: the session is stopped then.
    launcher = {"/usr/bin/timeout", "-s", "KILL", "120"};
  }

  // Opens a drawing whose model space holds a reference of `placed`, runs the script and saves
  // it as D.dxf; answers the exit status.
  int run(const std::string& placed, const std::string& script) {
    const std::string fixture = root.native("cycles.dxf");
    EXPECT_TRUE(root.write("cycles.dxf", drawing(placed)));
    saved = root.native("D.dxf");
    return session({"torqvane.arx"}, "ZOOM\n_E\n" + script, transcript, saved, fixture);
  }

  std::string transcript, saved;
};

struct Walk {
  const char* command;
  const char* script;
};

// clang-format off
const Walk kWalks[] = {
    {"TQBOUNDARY", "TQBOUNDARY\n50,50\n\n"},
    {"TQDETCIRC",  "TQDETCIRC\n10,10\n14,10\n%set 1001 2:1\n%key Enter\nA\n45,30\n150,50\n150,20\n"},
    {"TQDETRECT",  "TQDETRECT\n5,5\n20,20\n%set 1001 1:1\n%key Enter\nB\n45,30\n150,50\n150,20\n"},
    {"TQDIMQUICK", "TQDIMQUICK\nW\n-5,-5\n105,105\n\nChained\n90\n"},
    {"-BOUNDARY",  "-BOUNDARY\n50,50\n\n"},
    {"ZOOM _E",    "ZOOM\n_E\n"},
};
// clang-format on

TEST_F(BlockCyclesTest, CommandsStopAtTheReferenceThatClosesACycle) {
  for (const char* placed : {"SELF", "OUTER", "TWICE", "WRAP"}) {
    for (const Walk& walk : kWalks) {
      SCOPED_TRACE(std::string(walk.command) + " over a reference of " + placed);
      ASSERT_EQ(run(placed, walk.script), 0) << transcript;
      // The drawing is saved, with its blocks.
      const std::string written = readText(saved);
      for (const char* name : {"SELF", "OUTER", "INNER", "TWICE", "WRAP"})
        EXPECT_NE(written.find("\n" + std::string(name) + "\n"), std::string::npos) << name;
      EXPECT_NE(transcript.find("Command: " + std::string(walk.command).substr(0, std::string(walk.command).find(' '))),
                std::string::npos)
          << transcript;
    }
  }
}

TEST_F(BlockCyclesTest, OpeningNamesTheBlocksInCyclesOnce) {
  ASSERT_EQ(run("SELF", ""), 0) << transcript;
  const std::string said =
      "\"" + root.native("cycles.dxf") +
      "\": the blocks SELF, OUTER, INNER and TWICE reference themselves, directly or through other blocks; commands stop at "
      "the reference that closes each cycle.\n";
  const size_t at = transcript.find(said);
  ASSERT_NE(at, std::string::npos) << transcript;
  EXPECT_EQ(transcript.find("reference themselves", at + said.size()), std::string::npos) << transcript;
  EXPECT_EQ(transcript.find("WRAP"), std::string::npos) << transcript;

  // A drawing without a cycle says nothing of the kind.
  ASSERT_TRUE(root.write("plain.dxf", group(0, "SECTION") + group(2, "BLOCKS") + block("NUT", circle(0, 0, 5)) +
                                          block("PAIR", insert("NUT", 0, 0) + insert("NUT", 10, 0)) +
                                          group(0, "ENDSEC") + group(0, "SECTION") + group(2, "ENTITIES") +
                                          insert("PAIR", 0, 0) + group(0, "ENDSEC") + group(0, "EOF")));
  ASSERT_EQ(session({"torqvane.arx"}, "", transcript, "", root.native("plain.dxf")), 0) << transcript;
  EXPECT_EQ(transcript.find("itself"), std::string::npos) << transcript;
  EXPECT_EQ(transcript.find("themselves"), std::string::npos) << transcript;
}

}  // namespace
