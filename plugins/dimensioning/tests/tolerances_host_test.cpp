// Tolerances under cadhost with the limits-and-fits library where the installation keeps it:
// tolerances/session.scr (deviations, limit sizes, the format dialog in each kind, a fit split
// over two dimensions, the symbol menu, an angle, tables of dimensions and of a frame, rebuilt)
// read back with ezdxf against tolerances/expected.txt; the same commands in a root without the
// library.
#include <string>

#include <gtest/gtest.h>

#include "librecad.h"
#include "testsupport/cadhost.h"

namespace {

using testsupport::env;
using testsupport::readText;

std::string toleranceSource(const std::string& file) {
  return env("TORQVANE_SOURCE") + "/plugins/dimensioning/tests/tolerances/" + file;
}

class TolerancesHostTest : public ::testing::Test, protected testsupport::CadhostRoot {
 protected:
  void SetUp() override {
    std::string missing;
    ASSERT_TRUE(layOut({"measura.arx", "measura.msg", "measura.mnu"}, missing)) << missing;
  }
  void installLibrary() {
    for (const char* file : {"Oxtrelle/DuDezUri.Dll", "Oxtrelle/Rundholm.exe"})
      ASSERT_TRUE(root.write(file, readText(env("TORQVANE_INSTALL") + "/" + file))) << file;
  }
};

// The text after `from` up to the next command prompt.
std::string toleranceStep(const std::string& transcript, const std::string& from) {
  const size_t start = transcript.find(from);
  if (start == std::string::npos) return "";
  const size_t end = transcript.find("\nCommand: ", start + from.size());
  return transcript.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

TEST_F(TolerancesHostTest, CommandsDialogFitsAndTables) {
  installLibrary();
  std::string transcript;
  const std::string drawing = root.native("D.dxf");
  ASSERT_EQ(session({"torqvane.arx"}, readText(toleranceSource("session.scr")), transcript, drawing), 0) << transcript;

  // A letter that is no keyword is refused and asked again; the limit size offers the size plus
  // the last upper deviation.
  EXPECT_NE(transcript.find("Upper deviation [Symmetric/Limits/Fit/<Deviation>] <0>: x\n"
                            "The input is neither a number nor an option, try again.\n"
                            "Upper deviation [Symmetric/Limits/Fit/<Deviation>] <0>: 0\n"),
            std::string::npos)
      << transcript;
  EXPECT_NE(transcript.find("Upper limit size [Symmetric/Limits/Fit/<Deviation>] <30.2>:"), std::string::npos);
  // The partner of another size and the dimension itself are refused, then the fit is split.
  EXPECT_NE(transcript.find("Select the dimension of the shaft or [Hole/<Shaft>]: 115,50\n"
                            "That dimension measures another size.\n"
                            "Select the dimension of the shaft or [Hole/<Shaft>]: 112,10\n"
                            "That is the same dimension.\n"),
            std::string::npos)
      << transcript;
  // The menu offers the library's usual zones; an angular dimension has no symbol and opens the
  // angle dialog with the angle it measures.
  EXPECT_NE(transcript.find("answer=\"g6\"]"), std::string::npos) << transcript;
  EXPECT_NE(toleranceStep(transcript, "TQDIMTOLSYMB\nSelect a dimension: 220,20")
                .find("This is not possible for that kind of dimension."),
            std::string::npos)
      << transcript;
  EXPECT_NE(transcript.find("Angle 90 deg, length 50 mm"), std::string::npos) << transcript;

  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_EQ(report("plugins/dimensioning/tests/tolerances_dxf.py", drawing), readText(toleranceSource("expected.txt")));

  if (!dimtest::haveLibreCad()) GTEST_SKIP() << "LibreCAD is not installed";
  EXPECT_TRUE(dimtest::libreCadPrints(root.path(), "D"));
}

// Without the library the commands still run: deviations as typed, a symbol stays plain text,
// the menus offer no zones, no table is made, and nothing is printed about the library.
TEST_F(TolerancesHostTest, WithoutTheLibraryTheCommandsDegradeSilently) {
  std::string transcript;
  const std::string drawing = root.native("D.dxf");
  ASSERT_EQ(session({"torqvane.arx"},
                    "DIMLINEAR 0,0 25,0 12,10\nTQDIMTOLCOM\n12,10\n0.1\n"
                    "DIMLINEAR 0,20 25,20 12,30\nTQDIMTFORMAT\n12,30\n%click 1032\n%click 1\n"
                    "DIMLINEAR 0,40 25,40 12,50\nTQDIMSUFFU\nH7\n12,50\nTQDIMTFORMAT\n12,50\n%click 1032\n%click 1\n"
                    "TQDIMTOLSYMB\n12,50\n%answer Cancel\n"
                    "TQDIMTOLTBL\n\nW -10,-10 40,60\n\n",
                    transcript, drawing),
            0)
      << transcript;
  EXPECT_NE(transcript.find("[popupmenu items=\"Fit symbol|Fits...|Tolerance format\""), std::string::npos)
      << transcript;
  EXPECT_EQ(transcript.find("Position of the table's"), std::string::npos) << transcript;
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_EQ(report("plugins/dimensioning/tests/tolerances_dxf.py", drawing),
            "errors 0\n"
            "DIMENSION '' 25 DIMLIM=0 DIMTM=0.1 DIMTOL=1 DIMTP=0.1\n"
            "DIMENSION '<>' 25 DIMLIM=0 DIMTOL=0 497=0,1,0\n"
            "DIMENSION '<>H7' 25 DIMLIM=0 DIMTOL=0 497=0,1,0\n");
}

// Escape at a table's frame prompt ends the command: it goes on to no selection of dimensions
// (Enter does) and the next line is read as a command.
TEST_F(TolerancesHostTest, EscapeAtTheFramePromptEndsTheTable) {
  installLibrary();
  std::string transcript;
  ASSERT_EQ(session({"torqvane.arx"}, "DIMLINEAR 0,0 25,0 12,10\nTQDIMSUFFU\nH7\n12,10\nTQDIMTOLTBL\n^C\nTQDIMTOLTBL\n\n12,10\n\n50,0\n",
                    transcript),
            0)
      << transcript;
  EXPECT_NE(transcript.find("Select the table frame, or Enter to select dimensions: *Cancel*\nCommand: TQDIMTOLTBL\n"
                            "Select the table frame, or Enter to select dimensions: \nSelect the dimensions: \n"),
            std::string::npos)
      << transcript;
  EXPECT_NE(transcript.find("Position of the table's left edge or [Left/Right]: 50,0"), std::string::npos) << transcript;
}

// An ANSI drawing measures in inches: a fit's deviations are those of the size in millimetres,
// given in inches (1 in H7: +0.021/0 mm, f7: -0.020/-0.041 mm), in the dimension and the table.
TEST_F(TolerancesHostTest, InchDrawingsGetTheFitsOfTheirSizeInInches) {
  installLibrary();
  std::string cfg = readText(root.native("bin/torqvane.cfg"));
  cfg.replace(cfg.find("$Default=ISO"), 12, "$Default=ANSI");
  ASSERT_TRUE(root.write("bin/torqvane.cfg", cfg));
  std::string transcript;
  const std::string drawing = root.native("D.dxf");
  ASSERT_EQ(session({"torqvane.arx"},
                    "DIMLINEAR 0,0 1,0 0.5,0.5\nTQDIMTFORMAT\n0.5,0.5\n%click 1032\n%click 1038\n%answer H7\n%click 1\n"
                    "DIMLINEAR 0,2 1,2 0.5,2.5\nTQDIMTFORMAT\n0.5,2.5\n%click 1032\n%click 1038\n%answer f7\n%click 1\n"
                    "TQDIMTOLTBL\n\nW -10,-10 20,20\n\n3,0\n",
                    transcript, drawing),
            0)
      << transcript;
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  const std::string read = report("plugins/dimensioning/tests/tolerances_dxf.py", drawing);
  for (const char* expected : {"'<>H7{\\\\H2x;(\\\\H0.5x;\\\\S+.0008^0;", "'<>f7{\\\\H2x;(\\\\H0.5x;\\\\S-.0008^-.0016;",
                               "TEXT '1.000H7' h=0.12", "TEXT '+.0008'", "TEXT '-.0016'", "LINE (0,0.25)-(2.5,0.25)"})
    EXPECT_NE(read.find(expected), std::string::npos) << expected << "\n" << read;
}

namespace {

// The script lines that give the dimension picked at `at` the fit `zone` in the format of a
// symbol with its deviations in brackets, from the zone menu of the Tolerance format dialog.
std::string fitInBrackets(const std::string& at, const std::string& zone) {
  return "TQDIMTFORMAT\n" + at + "\n%click 1032\n%click 1038\n%answer " + zone + "\n%click 1\n";
}

}  // namespace

// A fit's deviations are the library's values with the decimals they need, whatever the
// dimension's tolerance decimals (here 2), and zero is written "0"; the zone menu's answer names
// the zone written as it is written where a hole and a shaft zone differ only by case.
TEST_F(TolerancesHostTest, FitDeviationsKeepTheirDecimalsAndTheZoneAsAnswered) {
  installLibrary();
  struct Row {
    const char* dimension;   // DIMLINEAR's points
    const char* pick;
    const char* zone;
    const char* text;        // the dimension's text as saved
  } rows[] = {
      /* 0 */ {"0,0 3,0 1.5,10", "0,5", "g6", "<>g6{\\H2x;(\\H0.5x;\\S-0.002^-0.008;\\H2x;)}"},
      /* 1 */ {"0,20 25,20 12,30", "12,30", "g6", "<>g6{\\H2x;(\\H0.5x;\\S-0.007^-0.02;\\H2x;)}"},
      /* 2 */ {"0,40 100,40 50,50", "50,50", "k6", "<>k6{\\H2x;(\\H0.5x;\\S+0.025^+0.003;\\H2x;)}"},
      /* 3 */ {"0,60 25,60 12,70", "12,70", "H7", "<>H7{\\H2x;(\\H0.5x;\\S+0.021^0;\\H2x;)}"},
      /* 4 */ {"0,80 25,80 12,90", "12,90", "h7", "<>h7{\\H2x;(\\H0.5x;\\S0^-0.021;\\H2x;)}"},
      /* 5 */ {"0,100 25,100 12,110", "12,110", "c11", "<>c11{\\H2x;(\\H0.5x;\\S-0.11^-0.24;\\H2x;)}"},
      /* 6 */ {"0,120 25,120 12,130", "12,130", "D9", "<>D9{\\H2x;(\\H0.5x;\\S+0.117^+0.065;\\H2x;)}"},
  };
  std::string script;
  for (const Row& row : rows)
    script += std::string("DIMLINEAR ") + row.dimension + "\nTQDIMTPREC2\n" + row.pick + "\n" +
              fitInBrackets(row.pick, row.zone);
  std::string transcript;
  const std::string drawing = root.native("D.dxf");
  ASSERT_EQ(session({"torqvane.arx"}, script, transcript, drawing), 0) << transcript;
  const std::string saved = readText(drawing);
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_NE(saved.find(std::string("\n") + rows[i].text + "\n"), std::string::npos) << rows[i].text;
  }
}

// An inch drawing gets the fits of its sizes in inches whatever standard the core's
// configuration names, a millimetre drawing those of its sizes in millimetres.
TEST_F(TolerancesHostTest, AnInchDrawingGetsTheFitsOfItsInchesUnderEveryStandard) {
  installLibrary();
  struct Row {
    const char* standard;
    int insunits;
    const char* text;
  } rows[] = {
      /* 0 */ {"ISO", 1, "\\S+.0008^0;"},
      /* 1 */ {"ANSI", 1, "\\S+.0008^0;"},
      /* 2 */ {"ISO", 4, "\\S+0.01^0;"},
      /* 3 */ {"ANSI", 4, "\\S+0.01^0;"},
  };
  const std::string cfgFile = root.native("bin/torqvane.cfg");
  const std::string cfg = readText(cfgFile);
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE("row " + std::to_string(i));
    // The drawing of another program: a 1 unit dimension, its unit and measurement declared.
    std::string made;
    const std::string input = root.native("in.dxf"), drawing = root.native("out.dxf");
    ASSERT_EQ(session({},
                      "DIMLINEAR 0,0 1,0 0.5,0.5\n(setvar \"INSUNITS\" " + std::to_string(row.insunits) +
                          ")\n(setvar \"MEASUREMENT\" " + (row.insunits == 1 ? "0" : "1") + ")\n",
                      made, input),
              0)
        << made;
    std::string edited = cfg;
    edited.replace(edited.find("$Default=ISO"), 12, std::string("$Default=") + row.standard);
    ASSERT_TRUE(root.write("bin/torqvane.cfg", edited));
    std::string transcript;
    ASSERT_EQ(session({"torqvane.arx"}, fitInBrackets("0.5,0.5", "H7"), transcript, drawing, input), 0) << transcript;
    const std::string saved = readText(drawing);
    const size_t text = saved.find("\n<>H7{");
    ASSERT_NE(text, std::string::npos) << transcript;
    EXPECT_NE(saved.substr(text, saved.find('\n', text + 1) - text).find(row.text), std::string::npos)
        << saved.substr(text, 60);
  }
}

// A fit chosen in the Fits dialog for one dimension, with no partner picked (Enter, also after
// switching to the hole, or a pick of nothing), is that dimension's whole fit; Escape there leaves
// the dimension as it was.
TEST_F(TolerancesHostTest, AFitOnOneDimensionIsWrittenToIt) {
  installLibrary();
  const struct {
    const char* answer;   // at "Select the dimension of the shaft or [Hole/<Shaft>]:"
    bool fit;             // the dimension shows H7/g6
  } rows[] = {
      /* 0 */ {"\n", true},
      /* 1 */ {"H\n\n", true},
      /* 2 */ {"S\n\n", true},
      /* 3 */ {"900,900\n", true},
      /* 4 */ {"^C\n", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.answer);
    std::string transcript;
    const std::string drawing = root.native("D.dxf");
    ASSERT_EQ(session({"torqvane.arx"},
                      std::string("DIMLINEAR 0,0 25,0 12,10\nTQDIMTOLSYMB\n12,10\n%answer Fits...\n%select 1005 H7\n"
                                  "%select 1006 g6\n%click 1\n") +
                          row.answer,
                      transcript, drawing),
              0)
        << transcript;
    EXPECT_NE(transcript.find("Select the dimension of the shaft or [Hole/<Shaft>]:"), std::string::npos) << transcript;
    EXPECT_EQ(readText(drawing).find("<>H7/g6") != std::string::npos, row.fit) << transcript;
  }
}

// A dialog that never came (its pick missed) takes its %answer lines with it: the zone meant for
// its menu does not answer the next command's menu.
TEST_F(TolerancesHostTest, TheAnswerOfADialogThatNeverCameIsDropped) {
  installLibrary();
  std::string transcript;
  const std::string drawing = root.native("D.dxf");
  ASSERT_EQ(session({"torqvane.arx"},
                    "DIMLINEAR 0,0 25,0 12,10\n" + fitInBrackets("50,50", "h7") + "TQDIMTOLSYMB\n12,10\n",
                    transcript, drawing),
            0)
      << transcript;
  EXPECT_NE(transcript.find("No dimension selected."), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("The dialog line \"%answer h7\" (line 6) was taken by no dialog of TQDIMTFORMAT: it is "
                            "dropped."),
            std::string::npos)
      << transcript;
  EXPECT_EQ(transcript.find("answer=\"h7\""), std::string::npos) << transcript;
  EXPECT_EQ(readText(drawing).find("<>h7"), std::string::npos);
}

// The upper and the lower deviation commands each change their own deviation and keep the
// other; "-0" is a deviation of zero (typed at a prompt or in the format dialog), offered and
// written as zero.
TEST_F(TolerancesHostTest, EachDeviationCommandChangesOnlyItsOwnDeviation) {
  struct Row {
    const char* script;   // after DIMLINEAR 0,0 25,0 12,10
    const char* stacked;  // the deviations the dimension's block shows (DIMTDEC 4)
  } rows[] = {
      /* 0 */ {"TQDIMTOLPOS\n12,10\n0.021\nTQDIMTOLNEG\n12,10\n-0.008\n", "\\S+0.0210^-0.0080;"},
      /* 1 */ {"TQDIMTOLNEG\n12,10\n-0.008\nTQDIMTOLPOS\n12,10\n0.021\n", "\\S+0.0210^-0.0080;"},
      /* 2 */ {"TQDIMTOLPOS\n12,10\n0.021\nTQDIMTOLNEG\n12,10\n0\n", "\\S+0.0210^0.0000;"},
      /* 3 */ {"TQDIMTOL\n12,10\n0.021\n-0.008\nTQDIMTOLPOS\n12,10\n-0\n", "\\S0.0000^-0.0080;"},
      /* 4 */ {"TQDIMTOL\n12,10\n0.021\n-0.008\nTQDIMTOLNEG\n12,10\n-0\n", "\\S+0.0210^0.0000;"},
      /* 5 */ {"TQDIMTOL\n12,10\n0.021\n-0.008\nTQDIMTFORMAT\n12,10\n%set 1039=-0\n%click 1\n", "\\S0.0000^-0.0080;"},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    std::string transcript;
    const std::string drawing = root.native("D.dxf");
    ASSERT_EQ(session({"torqvane.arx"}, std::string("DIMLINEAR 0,0 25,0 12,10\n") + rows[i].script + "TQDIMTOLPOS\n12,10\n^C\n",
                      transcript, drawing),
              0)
        << transcript;
    EXPECT_NE(readText(drawing).find(rows[i].stacked), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("<-0>"), std::string::npos) << transcript;
  }
}

// A fit symbol at a deviation prompt, as the Tolerance toolbar's Fit list sends it, gives the
// dimension both deviations of that fit at its size (25: H7 +0.021/0, g6 -0.007/-0.020); one the
// library does not know is refused with the reason and asked again.
TEST_F(TolerancesHostTest, AFitSymbolAtADeviationPromptGivesTheFitsDeviations) {
  installLibrary();
  struct Row {
    const char* script;   // after DIMLINEAR 0,0 25,0 12,10
    const char* stacked;  // the deviations the dimension's block shows
  } rows[] = {
      /* 0 */ {"TQDIMTOL\n12,10\nH7\n", "\\S+0.0210^0.0000;"},
      /* 1 */ {"TQDIMTOL\n12,10\ng6\n", "\\S-0.0070^-0.0200;"},
      /* 2 */ {"TQDIMTOLPOS\n12,10\ng6\n", "\\S-0.0070^-0.0200;"},
      /* 3 */ {"TQDIMTOL\n12,10\nQ9\n0.1\n-0.2\n", "\\S+0.1000^-0.2000;"},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    std::string transcript;
    const std::string drawing = root.native("D.dxf");
    ASSERT_EQ(session({"torqvane.arx"}, std::string("DIMLINEAR 0,0 25,0 12,10\n") + rows[i].script, transcript, drawing), 0)
        << transcript;
    EXPECT_NE(readText(drawing).find(rows[i].stacked), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("No deviations are known for that fit.") != std::string::npos, i == 3) << transcript;
    EXPECT_EQ(transcript.find("neither a number nor an option"), std::string::npos) << transcript;
  }
}

// A fit written as a dimension's deviations or limit sizes shows the table's figures whatever the
// dimension's tolerance decimals (here 2, as another program's ISO-25 style has them): typed at a
// deviation or limit prompt, or taken from the zone menu of the format dialog's deviation and
// limit kinds. The table: g6 at 3 mm -0.002/-0.008, k6 at 25 +0.015/+0.002, h6 at 31.75 0/-0.016.
TEST_F(TolerancesHostTest, AFitKeepsTheTablesFiguresAtTwoToleranceDecimals) {
  installLibrary();
  struct Row {
    const char* dimension;   // DIMLINEAR's points; the dimension is picked at the last one
    const char* script;      // with "@" for the pick
    const char* stacked;     // the tolerance the dimension's block shows
  } rows[] = {
      /* 0 */ {"0,0 3,0 1.5,10", "TQDIMTOL\n@\ng6\n", "\\S-0.002^-0.008;"},
      /* 1 */ {"0,0 25,0 12,10", "TQDIMTOL\n@\nk6\n", "\\S+0.015^+0.002;"},
      /* 2 */ {"0,0 31.75,0 15,10", "TQDIMTOL\n@\nh6\n", "\\S0.000^-0.016;"},
      /* 3 */ {"0,0 3,0 1.5,10", "TQDIMTOLNEG\n@\ng6\n", "\\S-0.002^-0.008;"},
      /* 4 */ {"0,0 3,0 1.5,10", "TQDIMLIMIT\n@\ng6\n", "\\S2.998^2.992;"},
      /* 5 */ {"0,0 3,0 1.5,10", "TQDIMTFORMAT\n@\n%click 1031\n%click 1038\n%answer g6\n%click 1\n",
               "\\S-0.002^-0.008;"},
      /* 6 */ {"0,0 3,0 1.5,10", "TQDIMTFORMAT\n@\n%click 1034\n%click 1038\n%answer g6\n%click 1\n",
               "\\S2.998^2.992;"},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    const std::string points = rows[i].dimension, pick = points.substr(points.rfind(' ') + 1);
    std::string script = rows[i].script;
    script.replace(script.find('@'), 1, pick);
    std::string transcript;
    const std::string drawing = root.native("D.dxf");
    ASSERT_EQ(session({"torqvane.arx"}, "DIMLINEAR " + points + "\nTQDIMTPREC3\n" + pick + "\n" + script, transcript,
                      drawing),
              0)
        << transcript;
    const std::string saved = readText(drawing);
    EXPECT_NE(saved.find(rows[i].stacked), std::string::npos) << transcript;
  }
}

// The format dialog reads its boxes as the host's prompts read numbers: a text that is none, or
// a scale that is not above 0 or beyond the drawing's reach, is refused naming the box, the
// dialog stays and Cancel leaves the dimension as it was.
TEST_F(TolerancesHostTest, FormatBoxesRefuseWhatIsNoValue) {
  const struct Row {
    const char* set;
    const char* refusal;
  } rows[] = {
      {"%set 1039=nan", "text=\"Upper deviation: "}, {"%set 1040=abc", "text=\"Lower deviation: \\\"abc\\\" is not a number."},
      {"%set 1040=2,5", "text=\"Lower deviation: "}, {"%set 1041=-5", "text=\"Scale: "},
      {"%set 1041=0", "text=\"Scale: "},           {"%set 1041=1e308", "text=\"Scale: "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.set);
    std::string transcript;
    const std::string drawing = root.native("D.dxf");
    ASSERT_EQ(session({"torqvane.arx"},
                      std::string("DIMLINEAR 0,0 25,0 12,10\nTQDIMTOL\n12,10\n0.021\n-0.008\nTQDIMTFORMAT\n12,10\n") +
                          row.set + "\n%click 1\n%click 2\n",
                      transcript, drawing),
              0)
        << transcript;
    EXPECT_NE(transcript.find(row.refusal), std::string::npos) << transcript;
    const std::string text = readText(drawing);
    EXPECT_NE(text.find("\\S+0.0210^-0.0080;"), std::string::npos) << transcript;
    EXPECT_EQ(text.find("nan"), std::string::npos);
  }
}
