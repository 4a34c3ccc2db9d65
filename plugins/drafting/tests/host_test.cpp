// draftkit.arx under cadhost, loaded by the core from its module list: every layer-bound command
// in the world and in a UCS turned by 30 degrees, the user's layer, linetype, colour and text
// height after each (and after a cancel), the drawn entities checked with ezdxf against a table
// and rendered by LibreCAD; two drawings with their own command state; TQMSG; the starts and
// commands that must end quietly; and the whole command table registered.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "commandtable.h"
#include "testsupport/cadhost.h"
#include "testsupport/probe.h"

namespace {

using testsupport::env;
using testsupport::readText;

// What the user has current before every drafting command; the probe's answer must stay this.
const char kUserSetup[] =
    "(TQla 1)\n"                 // the user's layer: THIN
    "(setvar \"CELTYPE\" \"CONTINUOUS\")\n"
    "(setvar \"CECOLOR\" \"1\")\n"
    "(TQSetScale 2)\n"           // drawing scale 2: texts twice their configured height
    "(setvar \"TEXTSIZE\" 1.5)\n";
const char kProbe[] = "(list (getvar \"CLAYER\") (getvar \"CELTYPE\") (getvar \"CECOLOR\") (getvar \"TEXTSIZE\"))";
const char kUserAnswer[] = "(\"THIN\" \"CONTINUOUS\" \"1\" 1.5)";

struct CommandRow {
  const char* command;
  const char* input;   // the lines after the command, "\n"-separated
  const char* drawn;   // the entity as drafting_dxf.py prints it; "" for none
};

// clang-format off
const CommandRow kCommands[] = {
    // Host LINE on the defined layers (0, 11, 4, 7, 14) and on the current layer.
    /*  0 */ {"TQLOUTLINE",  "0,0\n10,0\n\n",  "LINE CONTOUR CONTINUOUS 10"},
    /*  1 */ {"TQLEXTREME",  "0,1\n10,1\n\n",  "LINE ADJACENT ISO05W100 10"},
    /*  2 */ {"TQLAXIS",     "0,2\n10,2\n\n",  "LINE AXIS ISO04W100 10"},
    /*  3 */ {"TQLHIDDEN",   "0,3\n10,3\n\n",  "LINE HIDDEN ISO02W100 10"},
    /*  4 */ {"TQLTHIN",     "0,4\n10,4\n\n",  "LINE BREAK CONTINUOUS 10"},
    /*  5 */ {"TQLINECUR",   "0,5\n10,5\n\n",  "LINE THIN CONTINUOUS 10"},
    // Host CIRCLE likewise.
    /*  6 */ {"TQCOUTLINE",  "20,0\n2\n",      "CIRCLE CONTOUR CONTINUOUS 2"},
    /*  7 */ {"TQCEXTREME",  "20,5\n2.5\n",    "CIRCLE ADJACENT ISO05W100 2.5"},
    /*  8 */ {"TQCTHIN",     "20,10\n3\n",     "CIRCLE BREAK CONTINUOUS 3"},
    /*  9 */ {"TQCIRCLECUR", "20,15\n3.5\n",   "CIRCLE THIN CONTINUOUS 3.5"},
    // DTEXT with [Drawing] ZLTextHeight1/2/3 = 2.5, 3.5, 5 at drawing scale 2.
    /* 10 */ {"TQTEXTSMALL",  "30,0\nsmall\n\n",  "TEXT TEXT-2.5 CONTINUOUS 5"},
    /* 11 */ {"TQTEXTMIDDLE", "30,5\nmiddle\n\n", "TEXT TEXT-3.5 CONTINUOUS 7"},
    /* 12 */ {"TQTEXTBIG",    "30,10\nbig\n\n",   "TEXT TEXT-5 CONTINUOUS 10"},
    // Circle markers scaled to the dragged radius on the centre-line and hidden-line layers.
    /* 13 */ {"TQCAXIS",     "50,0\n53,0\n",    "INSERT AXIS ISO04W100 3"},
    /* 14 */ {"TQCHIDDEN",   "50,10\n50,14\n",  "INSERT HIDDEN ISO02W100 4"},
    // Cancelled: the host command, DTEXT at its text, the marker's drag. Nothing is left.
    /* 15 */ {"TQLOUTLINE",  "0,9\n^C\n",       ""},
    /* 16 */ {"TQTEXTBIG",   "30,20\n^C\n",     ""},
    /* 17 */ {"TQCAXIS",     "60,0\n^C\n",      ""},
    // SCALECIRC on a line changes nothing (the first line, picked at its middle).
    /* 18 */ {"TQSCALECIRC", "5,0\n",           ""},
};
// clang-format on

class DraftkitHostTest : public ::testing::Test, protected testsupport::CadhostRoot {
 protected:
  void SetUp() override {
    std::string missing;
    ASSERT_TRUE(layOut({"draftkit.arx", "draftkit.msg", "draftkit.mnu", "BLK/zlcirtop.dwg"}, missing)) << missing;
  }

  // drafting_dxf.py's report on the drawing.
  std::string entities(const std::string& drawing) { return report("plugins/drafting/tests/drafting_dxf.py", drawing); }

  // The answers the probe got, in order.
  static std::vector<std::string> probeAnswers(const std::string& transcript) {
    return testsupport::answersTo(transcript, kProbe);
  }

  bool remove(const std::string& relative) { return std::remove(root.native(relative).c_str()) == 0; }

  // The script run with the core under --strict: the exit status, the transcript in `transcript`.
  int runStrict(const std::string& script, std::string& transcript) {
    if (!root.write("session.scr", script)) return -1;
    std::vector<std::string> args = sessionArgs({"torqvane.arx"});
    args.push_back("--strict");
    const int status = testsupport::runProgram(args);
    transcript = readText(root.native("session.txt"));
    return status;
  }
};

}  // namespace

TEST_F(DraftkitHostTest, EveryCommandDrawsOnItsLayerAndGivesTheUserBack) {
  std::string script = kUserSetup;
  std::string expected = "errors 0\n";
  for (const char* ucs : {"UCS _w\n", "UCS _z 30\n"}) {
    script += ucs;
    for (const CommandRow& row : kCommands) {
      script += std::string(row.command) + "\n" + row.input + kProbe + "\n";
      if (*row.drawn) expected += std::string(row.drawn) + "\n";
    }
  }
  const std::string drawing = root.native("D.dxf");
  std::string transcript;
  ASSERT_EQ(session({"torqvane.arx"}, script, transcript, drawing), 0) << transcript;
  EXPECT_NE(transcript.find("Loading draftkit.arx."), std::string::npos) << transcript;
  // DTEXT ran with TEXTSIZE 2.5 x 2.
  EXPECT_NE(transcript.find("Text height:  5\n"), std::string::npos) << transcript;

  const std::vector<std::string> answers = probeAnswers(transcript);
  ASSERT_EQ(answers.size(), 2 * std::size(kCommands)) << transcript;
  for (size_t i = 0; i < answers.size(); ++i) {
    SCOPED_TRACE(std::string(kCommands[i % std::size(kCommands)].command) + (i < std::size(kCommands) ? "" : " in the turned UCS"));
    EXPECT_EQ(answers[i], kUserAnswer);
  }

  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  EXPECT_EQ(entities(drawing), expected);
  if (!testsupport::haveProgram("librecad")) GTEST_SKIP() << "LibreCAD is not installed";
  const std::string render = "cd " + root.path() + " && QT_QPA_PLATFORM=offscreen librecad dxf2pdf D.dxf > librecad.txt 2>&1";
  EXPECT_EQ(std::system(render.c_str()), 0) << readText(root.native("librecad.txt"));
  EXPECT_EQ(readText(root.native("D.pdf")).substr(0, 5), "%PDF-");
}

// A drafting command's layer, linetype and text height belong to its own host command: the same
// host command typed by the user next, after the drafting command ended or was cancelled, draws
// on the layer CLAYER names with the user's text height.
TEST_F(DraftkitHostTest, TheUsersNextCommandDrawsOnTheLayerCurrentForTheUser) {
  struct Row {
    const char* command;   // with its lines
    const char* own;       // the user's own host command after it, with its lines
    const char* drawn;     // what both drew
  };
  // clang-format off
  const Row rows[] = {
      /* 0 */ {"TQLAXIS\n0,2\n10,2\n\n",        "LINE\n0,20\n10,20\n\n",
               "LINE AXIS ISO04W100 10\nLINE THIN CONTINUOUS 10\n"},
      /* 1 */ {"TQCEXTREME\n20,5\n2.5\n",       "CIRCLE\n40,5\n2\n",
               "CIRCLE ADJACENT ISO05W100 2.5\nCIRCLE THIN CONTINUOUS 2\n"},
      /* 2 */ {"TQTEXTBIG\n30,10\nbig\n\n",     "DTEXT\n60,10\n\n0\nown\n\n",
               "TEXT TEXT-5 CONTINUOUS 10\nTEXT THIN CONTINUOUS 1.5\n"},
      /* 3 */ {"TQLAXIS\n0,9\n^C\n",            "LINE\n0,30\n10,30\n\n",
               "LINE THIN CONTINUOUS 10\n"},
      /* 4 */ {"TQTEXTBIG\n30,20\n^C\n",        "DTEXT\n60,20\n\n0\nown\n\n",
               "TEXT THIN CONTINUOUS 1.5\n"},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    const std::string drawing = root.native("D.dxf");
    std::remove(drawing.c_str());
    std::string transcript;
    ASSERT_EQ(session({"torqvane.arx"}, std::string(kUserSetup) + row.command + row.own + kProbe + "\n", transcript,
                      drawing),
              0)
        << transcript;
    const std::vector<std::string> answers = probeAnswers(transcript);
    ASSERT_EQ(answers.size(), 1u) << transcript;
    EXPECT_EQ(answers[0], kUserAnswer);
    if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
    EXPECT_EQ(entities(drawing), std::string("errors 0\n") + row.drawn);
  }
}

// A second drawing registers the commands again, and each drawing keeps its own command state:
// a drafting command in one drawing switches nothing in the other, and LINE of the user's own
// afterwards, in either drawing, draws on that drawing's current layer.
TEST_F(DraftkitHostTest, ASecondDrawingKeepsItsOwnState) {
  const std::string second = root.native("Second.dxf"), first = root.native("D.dxf");
  const std::string script = "NEW\nSecond\n%document D\nTQLTHIN\n0,0\n10,0\n\n"
                             "%document Second\nLINE 0,0 5,0 \nTQLHIDDEN\n0,5\n5,5\n\n"
                             "%document D\nLINE 0,10 10,10 \n"
                             "%document Second\nSAVEAS\n" + second + "\n%document D\n";
  std::string transcript;
  ASSERT_EQ(session({"torqvane.arx"}, script, transcript, first), 0) << transcript;
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  EXPECT_EQ(entities(first), "errors 0\nLINE BREAK CONTINUOUS 10\nLINE 0 CONTINUOUS 10\n");
  EXPECT_EQ(entities(second), "errors 0\nLINE 0 CONTINUOUS 5\nLINE HIDDEN ISO02W100 5\n");
}

// DTEXT answers only the prompts it asks: a style of fixed height asks no height, so the
// rotation "0.0" does not land at the height prompt and the user's line stays the text.
TEST_F(DraftkitHostTest, TextCommandsAnswerOnlyWhatDtextAsks) {
  const std::string drawing = root.native("D.dxf");
  const std::string script =
      "(entmake '((0 . \"STYLE\") (2 . \"FIXED\") (70 . 0) (40 . 4.0) (41 . 1.0) (3 . \"txt\")))\n"
      "(setvar \"TEXTSTYLE\" \"FIXED\")\nTQTEXTMIDDLE\n0,0\nfixed\n\n";
  std::string transcript;
  ASSERT_EQ(session({"torqvane.arx"}, script, transcript, drawing), 0) << transcript;
  EXPECT_EQ(transcript.find("Specify height"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("Enter text: fixed"), std::string::npos) << transcript;
  EXPECT_EQ(transcript.find("Enter text: 0.0"), std::string::npos) << transcript;
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  EXPECT_EQ(entities(drawing), "errors 0\nTEXT TEXT-3.5 CONTINUOUS 4\n");
}

// TQMSG: a string comes back, a number is the module's message, a number and a handle the
// message of that file (a handle of no file prints the failure and answers the error), anything
// else nil.
TEST_F(DraftkitHostTest, MsgAnswersByItsArguments) {
  struct Row {
    const char* call;
    const char* answer;
  };
  const Row rows[] = {
      /* 0 */ {"(TQMSG \"abc\")", "\"abc\""},
      /* 1 */ {"(TQMSG 17)", "\"Dimension length factor\""},
      /* 2 */ {"(TQMSG 5 99)", "MSG : Failed to get message 5 from handle 99.\n; error: function failed: TQMSG"},
      /* 3 */ {"(TQMSG 1.5)", "nil"},
      /* 4 */ {"(TQMSG 999)", "\"Msg no. 999 not found\""},
  };
  std::string script;
  for (const Row& row : rows) script += std::string(row.call) + "\n";
  std::string transcript;
  ASSERT_EQ(session({"torqvane.arx"}, script, transcript), 0) << transcript;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.call);
    EXPECT_NE(transcript.find(std::string("Command: ") + row.call + "\n" + row.answer + "\n"), std::string::npos)
        << transcript;
  }
}

// Starts that fail answer 3 with their line (the host then unloads the module), and the marker
// commands end quietly without the block and its file.
TEST_F(DraftkitHostTest, RefusedStartsAndMissingPiecesEndQuietly) {
  std::string transcript;
  // Without the core: no registry to bind.
  EXPECT_EQ(session({"draftkit.arx"}, "TQLOUTLINE\n", transcript), 1);
  EXPECT_NE(transcript.find("\nService error !"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("Unknown command \"TQLOUTLINE\""), std::string::npos) << transcript;

  // Without its message file (loaded by the core, which goes on without it).
  ASSERT_TRUE(remove("bin/draftkit.msg"));
  EXPECT_EQ(session({"torqvane.arx"}, "TQLOUTLINE\n", transcript), 0);
  EXPECT_NE(transcript.find("\nMSG not loaded !"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("Unknown command \"TQLOUTLINE\""), std::string::npos) << transcript;
  ASSERT_TRUE(root.write("bin/draftkit.msg", readText(env("TORQVANE_INSTALL") + "/bin/draftkit.msg")));

  // Neither the block "zlcirtop" nor its file: CAXIS asks nothing and draws nothing.
  ASSERT_TRUE(remove("bin/BLK/zlcirtop.dwg"));
  const std::string drawing = root.native("D.dxf");
  EXPECT_EQ(session({"torqvane.arx"}, "TQCAXIS\nTQCHIDDEN\n(getvar \"CLAYER\")\n", transcript, drawing), 0);
  EXPECT_EQ(transcript.find("Centre:"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("Command: (getvar \"CLAYER\")\n\"0\""), std::string::npos) << transcript;
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  EXPECT_EQ(entities(drawing), "errors 0\n");
}

// An object the axis does not take is named with its type and no axis is drawn: a construction
// line, and the objects the segment pick describes by their type alone (a text, a spline, a 3D
// polyline), which were once no pick at all.
TEST_F(DraftkitHostTest, AnAxisOfAnObjectWithoutOneSaysWhatItTakes) {
  struct Row {
    const char* make;
    const char* pick;
    const char* type;
  };
  const Row rows[] = {
      {"(entmake '((0 . \"XLINE\") (100 . \"AcDbEntity\") (100 . \"AcDbXline\") (10 0.0 20.0 0.0) (11 1.0 0.0 0.0)))",
       "5,20", "XLINE"},
      {"(entmake '((0 . \"TEXT\") (10 0.0 20.0 0.0) (40 . 5.0) (1 . \"AXIS\")))", "2,22", "TEXT"},
      {"(entmake '((0 . \"SPLINE\") (100 . \"AcDbEntity\") (100 . \"AcDbSpline\") (70 . 8) (71 . 3) (72 . 8) "
       "(73 . 4) (40 . 0.0) (40 . 0.0) (40 . 0.0) (40 . 0.0) (40 . 1.0) (40 . 1.0) (40 . 1.0) (40 . 1.0) "
       "(10 0.0 20.0 0.0) (10 3.0 20.0 0.0) (10 7.0 20.0 0.0) (10 10.0 20.0 0.0)))",
       "5,20", "SPLINE"},
      {"(entmake '((0 . \"POLYLINE\") (66 . 1) (10 0.0 0.0 0.0) (70 . 8)))\n"
       "(entmake '((0 . \"VERTEX\") (10 0.0 20.0 0.0) (70 . 32)))\n"
       "(entmake '((0 . \"VERTEX\") (10 10.0 20.0 5.0) (70 . 32)))\n(entmake '((0 . \"SEQEND\")))",
       "5,20", "POLYLINE"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    const std::string script = std::string(row.make) + "\nTQAXIS\n\n" + row.pick + "\n(sslength (ssget \"X\"))\n";
    std::string transcript;
    ASSERT_EQ(session({"torqvane.arx"}, script, transcript), 0) << transcript;
    EXPECT_NE(transcript.find(std::string("\nThe axis needs a circle, an arc, an ellipse or a line; the object picked is "
                                          "of type ") + row.type + ".\nCommand: "),
              std::string::npos)
        << transcript;
    EXPECT_EQ(testsupport::answersTo(transcript, "(sslength (ssget \"X\"))"), std::vector<std::string>{"1"})
        << transcript;
  }
}

// A size of nothing (the size point on the centre, or a typed 0) is refused with the host's
// words and asked again, under --strict too: the marker, the circle scaled by SCALECIRC and the
// circle of CIRCLEAXIS and the tube's diameter shown by two points (the first typed with its z,
// as "50,120" would be a decimal comma at a number prompt) get the size given next.
TEST_F(DraftkitHostTest, ASizeOfNothingIsRefusedAndAskedAgain) {
  struct Row {
    const char* commands;  // the command and its answers, one zero size among them
    const char* probe;     // an expression on the last entity
    const char* answer;
  };
  const char kRadius[] = "(cdr (assoc 40 (entget (entlast))))";
  const char kScale[] = "(cdr (assoc 41 (entget (entlast))))";
  // clang-format off
  const Row rows[] = {
      /* 0 */ {"TQCAXIS\n15,10\n15,10\n15,13\n",        kScale,  "3.0"},
      /* 1 */ {"TQCHIDDEN\n15,10\n0\n4\n",               kScale,  "4.0"},
      /* 2 */ {"CIRCLE 40,0 2\nTQSCALECIRC\n42,0\n40,0\n45,0\n", kRadius, "5.0"},
      /* 3 */ {"TQCIRCLEAXIS\n60,0\n60,0\n66,0\n70,0\n",     "(cdr (assoc 40 (entget (ssname (ssget \"_X\" '((0 . \"CIRCLE\"))) 0))))", "6.0"},
      /* 4 */ {"LINE 0,100 100,100 \nTQTUBE\n50,100\n50,120,0\n50,120\n50,124\n",  "(cdr (assoc 10 (entget (entlast))))", "(0.0 98.0 0.0)"},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.commands);
    std::string transcript;
    EXPECT_EQ(runStrict(std::string(row.commands) + row.probe + "\n", transcript), 0);
    const size_t refused = transcript.find("\nValue must be positive and nonzero.");
    EXPECT_NE(refused, std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("\nValue must be positive and nonzero.", refused + 1), std::string::npos) << transcript;
    EXPECT_EQ(testsupport::answersTo(transcript, row.probe), std::vector<std::string>{row.answer}) << transcript;
  }
}

// A pick of nothing says so and asks again, as the host's picks do; the command then takes the
// object picked next: the circle scaled (SCALECIRC), the arc closed (ARC2CIRCLE), the level taken
// off (ERASEVIS, which leaves the circle as it was).
TEST_F(DraftkitHostTest, APickOfNothingSaysSoAndAsksAgain) {
  const struct {
    const char* commands;
    const char* probe;
    const char* answer;
  } rows[] = {
      /* 0 */ {"CIRCLE 40,0 2\nTQSCALECIRC\n90,90\n42,0\n40,0\n45,0\n", "(cdr (assoc 40 (entget (entlast))))", "5.0"},
      /* 1 */ {"ARC 40,0 42,0 40,2\nTQARC2CIRCLE\n90,90\n42,0\n\n", "(cdr (assoc 0 (entget (entlast))))", "\"CIRCLE\""},
      /* 2 */ {"CIRCLE 40,0 2\nTQERASEVIS\n90,90\n42,0\n", "(cdr (assoc 40 (entget (entlast))))", "2.0"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.commands);
    std::string transcript;
    EXPECT_EQ(runStrict(std::string(row.commands) + row.probe + "\n", transcript), 0);
    EXPECT_NE(transcript.find(": 90,90\nNo object found at that point.\n"), std::string::npos) << transcript;
    EXPECT_EQ(testsupport::answersTo(transcript, row.probe), std::vector<std::string>{row.answer}) << transcript;
  }
}

// The pieces of a polyline exploded keep its linetype and linetype scale as the host's EXPLODE
// keeps them: ByLayer and 1 when the polyline leaves them out, its own when it has them.
TEST_F(DraftkitHostTest, ExplodedPolylinePiecesKeepTheirLinetype) {
  const char kProbe[] = "(list (cdr (assoc 6 (entget (entlast)))) (cdr (assoc 48 (entget (entlast)))))";
  std::vector<std::string> answers;
  for (const char* explode : {"EXPLODE\nL\n\n", "TQEXPLODE\nL\n\n"}) {
    std::string script = "(command \"_.PLINE\" \"0,0\" \"10,0\" \"10,10\" \"\")\n";
    script += std::string(explode) + kProbe + "\n";
    script += "(command \"_.PLINE\" \"0,20\" \"10,20\" \"10,30\" \"\")\n"
              "(entmod (append (entget (entlast)) '((6 . \"CONTINUOUS\") (48 . 2.5))))\n";
    script += std::string(explode) + kProbe + "\n";
    std::string transcript;
    ASSERT_EQ(session({"torqvane.arx"}, script, transcript), 0) << transcript;
    const std::vector<std::string> got = testsupport::answersTo(transcript, kProbe);
    ASSERT_EQ(got.size(), 2u) << transcript;
    answers.insert(answers.end(), got.begin(), got.end());
  }
  EXPECT_EQ(answers[2], answers[0]);
  EXPECT_EQ(answers[3], answers[1]);
  EXPECT_EQ(answers[1], "(\"CONTINUOUS\" 2.5)");
}

// All 74 commands are registered as "TQ" + name; those not built yet record that they ran.
TEST_F(DraftkitHostTest, EveryCommandOfTheTableIsRegistered) {
  const std::vector<std::string> built = {"LOUTLINE", "LEXTREME", "LAXIS",    "LHIDDEN",   "LTHIN",
                                          "LINECUR",  "COUTLINE", "CAXIS",    "CHIDDEN",   "CTHIN",
                                          "CEXTREME", "CIRCLECUR", "TEXTSMALL", "TEXTMIDDLE", "TEXTBIG",
                                          "SCALECIRC", "AXIS",     "CIRCLEAXIS", "TUBE",    "CCONVERT",
                                          "ARC2CIRCLE", "LAYXLINE",
                                          "HATCHSMALL", "HATCHMIDDLE", "HATCHLARGE", "HATCHSMALLN", "HATCHMIDDLEN",
                                          "HATCHLARGEN", "HATCH", "HATCHP", "BOUNDARY",
                                          "ZIGZAG",   "MOVEX",    "MOVEY",    "MOVEZ",     "MOVEANDROT",
                                          "COPYANDROT", "MIRROR", "TEXTEDIT", "PARTSOFF",  "PARTSON",
                                          "ENTSON",   "ENTSOFF",  "INSTABLE", "EXPLODE",   "ZOOMBYPOINT",
                                          "ZOOMBYPREVIEW",
                                          "HIDESOL",  "HIDEBOX",  "HIDERECT", "HIDEARC",   "HIDEARC2",
                                          "HIDECIRC", "HIDESOLON", "HIDEFILLOFF", "HIDESOLOFF",
                                          "FILLET",   "FILLETSH", "FILLETDIM", "CHAMFER",  "CHAMFERSH",
                                          "CHAMFERDIM", "RECTANG",
                                          "DETCIRC",  "DETRECT",  "DETELLIP", "DETSCALE",  "DETRENAME",
                                          "DETUPDATE", "DETSETDIM", "DETSETDIMFAC",
                                          "BLKEDIT",  "BLKCOMP",  "ADDVIS"};
  std::string script;
  std::vector<std::string> stubs;
  for (int i = 0; i < kTQDraftCommandCount; ++i) {
    const std::string name = tqDraftCommandName(i);
    if (std::find(built.begin(), built.end(), name) != built.end()) continue;
    stubs.push_back("TQ" + name);
    script += "TQ" + name + "\n";
  }
  ASSERT_EQ(stubs.size(), kTQDraftCommandCount - built.size());
  EXPECT_EQ(tqDraftCommandName(kTQDraftCommandCount), nullptr);
  std::string transcript;
  ASSERT_EQ(session({"torqvane.arx"}, script, transcript), 0) << transcript;
  EXPECT_EQ(transcript.find("Unknown command"), std::string::npos) << transcript;
  for (const std::string& stub : stubs)
    EXPECT_NE(transcript.find("Command: " + stub + "\n[stub name=\"" + stub + "\"]"), std::string::npos) << stub;
}

// Centre lines, tubes and the circle conversion on a drawing of curves, in make styles 0, 1 and
// 2 (set in the root's configuration) and each in the world and in a UCS turned by 30 degrees:
// curves_dxf.py writes the drawing and the script and checks the saved drawing's entities,
// unnamed groups and layers against its table; LibreCAD renders the result.
TEST_F(DraftkitHostTest, CentreLinesTubesAndConversionsOnCurves) {
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const std::string tool = env("TORQVANE_SOURCE") + "/plugins/drafting/tests/curves_dxf.py";
  const std::string config = readText(env("TORQVANE_INSTALL") + "/bin/torqvane.cfg");
  ASSERT_NE(config.find("axisMakeStyle=0\n"), std::string::npos);
  for (int style : {0, 1, 2}) {
    std::string styled = config;
    styled.replace(styled.find("axisMakeStyle=0\n"), 16, "axisMakeStyle=" + std::to_string(style) + "\n");
    ASSERT_TRUE(root.write("bin/torqvane.cfg", styled));
    for (const char* turn : {"0", "30"}) {
      SCOPED_TRACE(std::string("style ") + std::to_string(style) + ", UCS turned by " + turn);
      const std::string dir = root.path();
      ASSERT_EQ(testsupport::runProgram({"/usr/bin/python3", tool, "make", dir, std::to_string(style), turn}), 0);
      const std::string drawing = root.native("D.dxf");
      std::string transcript;
      ASSERT_EQ(session({"torqvane.arx"}, readText(root.native("session.scr")), transcript, drawing,
                        root.native("curves.dxf")),
                0)
          << transcript;
      const std::string report = root.native("check.txt");
      testsupport::runProgram({"/usr/bin/python3", tool, "check", dir, std::to_string(style), drawing}, "/dev/null",
                              report);
      EXPECT_EQ(readText(report), "ok\n") << transcript;
    }
  }
  if (!testsupport::haveProgram("librecad")) GTEST_SKIP() << "LibreCAD is not installed";
  const std::string render = "cd " + root.path() + " && QT_QPA_PLATFORM=offscreen librecad dxf2pdf D.dxf > librecad.txt 2>&1";
  EXPECT_EQ(std::system(render.c_str()), 0) << readText(root.native("librecad.txt"));
  EXPECT_EQ(readText(root.native("D.pdf")).substr(0, 5), "%PDF-");
}

// Escape held down cancels CCONVERT whole: the circle stays, and the marker block it loaded goes
// with the markers it made.
TEST_F(DraftkitHostTest, ConvertStoppedByEscapeLeavesNoMarkerBlock) {
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const std::string drawing = root.native("D.dxf");
  const std::string script =
      "(entmake '((0 . \"LAYER\") (100 . \"AcDbSymbolTableRecord\") (100 . \"AcDbLayerTableRecord\") (2 . \"HIDDEN\") (70 . 0)))\n"
      "(entmake '((0 . \"CIRCLE\") (8 . \"HIDDEN\") (10 0.0 0.0 0.0) (40 . 2.5)))\n"
      "%hold Escape\nTQCCONVERT\n%release Escape\n(princ (tblsearch \"BLOCK\" \"zlcirtop\"))\n";
  std::string transcript;
  ASSERT_EQ(session({"torqvane.arx"}, script, transcript, drawing), 0) << transcript;
  EXPECT_NE(transcript.find("*Cancel*"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("(tblsearch \"BLOCK\" \"zlcirtop\"))\nnil"), std::string::npos) << transcript;
  EXPECT_EQ(entities(drawing), "errors 0\nCIRCLE HIDDEN CONTINUOUS 2.5\n") << transcript;
}

// Without the marker block and its file CCONVERT keeps every circle.
TEST_F(DraftkitHostTest, ConvertWithoutTheMarkerKeepsEveryCircle) {
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  ASSERT_TRUE(remove("bin/BLK/zlcirtop.dwg"));
  const std::string drawing = root.native("D.dxf");
  const std::string script =
      "(entmake '((0 . \"LAYER\") (100 . \"AcDbSymbolTableRecord\") (100 . \"AcDbLayerTableRecord\") (2 . \"HIDDEN\") (70 . 0)))\n"
      "(entmake '((0 . \"CIRCLE\") (8 . \"HIDDEN\") (10 0.0 0.0 0.0) (40 . 2.5)))\nTQCCONVERT\n";
  std::string transcript;
  ASSERT_EQ(session({"torqvane.arx"}, script, transcript, drawing), 0) << transcript;
  EXPECT_EQ(entities(drawing), "errors 0\nCIRCLE HIDDEN CONTINUOUS 2.5\n") << transcript;
}
