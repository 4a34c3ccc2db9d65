// The text report (number fields, golden reports in both unit systems, quiet and interactive
// targets, failures) and the calculation's messages through the shell.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "forms/app.h"
#include "forms/runtime.h"
#include "shaft/calc_run.h"
#include "shaft/graphs.h"
#include "shaft/shell_messages.h"
#include "shaft/text_report.h"
#include "shaft_fixture.h"
#include "shaft_shell_fixture.h"
#include "shell/assistant_seam.h"
#include "shell/common.h"
#include "shell/multimsg.h"
#include "shell/protocol.h"
#include "shell/settings.h"
#include "win/clock.h"
#include "win/files.h"
#include "win/recorder.h"
#include "win/testing.h"

namespace fs = std::filesystem;
using namespace shafttest;

namespace {

// Simply supported with a torque pair, an axial force and self weight; the stamp is fixed.
struct Calculated {
    // The three stages of one calculation, kept together because BuildTextReport and
    // WriteTextReport take all of them. ReportShaft fills them in this order, and a test that
    // changes the model afterwards has to solve again if the results should follow.
    ShaftModel model;
    ShaftResults results;
    ShaftGraphs graphs;
};

// Builds the same physical shaft in either unit system by scaling the metric figures: the 50 mm
// diameter becomes 50 / 25.4 = 1.9685 in and the 1000 N force 224.8 lbf. Stresses scale by force
// over length squared, so E = 210000 N/mm2 becomes about 3.05e7 lbf/in2.
Calculated ReportShaft(bool inch) {
    const double lbf = 0.2248089, in = 25.4;
    double len = inch ? 1 / in : 1, force = inch ? lbf : 1;
    Calculated c{UniformShaft(50 * len, 500 * len, 2), {}, {}};
    ShaftModel& m = c.model;
    if (inch) {
        m.Unit = "in";
        m.E = 210000 * lbf * in * in;
        m.G = 81000 * lbf * in * in;
        // 7.85e-6 kg/mm3 times pounds per kg, mm3 per in3 and 1728 in3 per ft3 gives about 490
        // lb/ft3, the counterpart of 7850 kg/m3.
        m.Density = 7.85e-6 * 2.20462262 * in * in * in * 1728;  // lb/ft^3
    } else {
        m.Density = 7850;
    }
    m.SelfWeight = true;
    m.ApplyMaterialSwitches();
    AddSupport(m, 0).axial = 1;
    AddSupport(m, 1000 * len);
    LoadRecord& f = AddLoad(m, 400 * len);
    f.ZF0 = 1000 * force;
    f.ZF1 = -300 * force;
    f.ZF2 = 800 * force;
    // A torque scales by force and length: 1e5 N mm is about 885 lbf in. The load at 900 takes it
    // back, so the torques sum to zero.
    f.ZM2 = 1e5 * force * len;
    AddLoad(m, 900 * len).ZM2 = -1e5 * force * len;
    c.results = Solve(m);
    // Needs the solved results, so it follows Solve.
    Vypocet::ComputeReducedStressGraph(m, c.results, c.graphs);
    return c;
}

// BuildTextReport gets this constant so its text can be compared whole with the golden files;
// WriteTextReport takes no stamp, so its tests look for fragments.
const Vypocet::ReportStamp kStamp{"12-12-2026", 2, 1, 7};

// Numbers are left-aligned and padded to the width, which is a minimum. Inch reports add five
// decimals up to a total of seven: row 6 asks for 6, gets 7 rather than 11, and pads nine
// characters to 11. Row 5 ends in 901 because 3.14159 is shown at single precision.
TEST(ReportNumber, FieldsByWidthDecimalsAndUnits) {
    struct Row {
        double value;
        int width, decimals;
        bool inch;
        const char* text;
    };
    const Row rows[] = {
        {3.14159, 8, 2, false, "3.14    "},      // 1 padded after the number
        {2, 5, 0, false, "2    "},              // 2 no decimals: no point
        {707.1068, 9, 0, false, "707      "},   // 3 the resultant reaction
        {-500, 10, 1, false, "-500.0    "},     // 4
        {3.14159, 8, 2, true, "3.1415901"},     // 5 inch: 2 + 5 decimals, wider than the field
        {0.25, 11, 6, true, "0.2500000  "},     // 6 inch: at most 7 decimals
        {123456.7, 3, 1, false, "123456.7"},    // 7 never cut
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(Vypocet::FormatReportNumber(rows[i].value, rows[i].width, rows[i].decimals, rows[i].inch), rows[i].text);
    }
}

TEST_F(ShaftShellTest, GoldenReports) {
    for (bool inch : {false, true}) {
        SCOPED_TRACE(inch ? "inch" : "mm");
        Calculated c = ReportShaft(inch);
        std::string text = Vypocet::BuildTextReport(c.model, c.results, c.graphs, kStamp);
        std::string name = inch ? "report_in.txt" : "report_mm.txt";
        // Writes the new text out for inspection before the comparison, which still runs against
        // the stored golden text.
        if (std::getenv("SHAFT_WRITE_GOLDEN")) win::writeFileAtomic("/tmp/" + name, text);
        EXPECT_EQ(text, Golden(name));
    }
}

TEST_F(ShaftShellTest, ReportWithoutLoads) {
    Calculated c = ReportShaft(false);
    c.model.Loads.clear();
    // Solved again so the results no longer belong to the loaded shaft; its own weight still acts.
    c.results = Solve(c.model);
    std::string text = Vypocet::BuildTextReport(c.model, c.results, c.graphs, kStamp);
    // The stress line has to follow the loads heading after one blank line, with no load rows
    // between.
    std::string loads = MultiMsg::GetProgramMessage(200) + "\r\n\r\n" + MultiMsg::GetProgramMessage(201) + " = ";
    EXPECT_NE(text.find(loads), std::string::npos) << text;
}

// The stresses are those of the nominal section: a shaft with a keyway or a groove says so
// beside its largest stress, a plain one does not.
TEST_F(ShaftShellTest, ReportSaysTheStressIsNominalBesideIt) {
    const std::string note = MultiMsg::GetProgramMessage(kMsgNominalSection);
    // An empty note would be found in every line and make the check below meaningless.
    ASSERT_NE(note.find("nominal section"), std::string::npos);
    for (int feature : {Plain, Keyway, RingGroove, CrossHole}) {
        SCOPED_TRACE(feature);
        Calculated c = ReportShaft(false);
        c.model.Outer(2).at(kFeatureType) = feature;
        std::string text = Vypocet::BuildTextReport(c.model, c.results, c.graphs, kStamp);
        size_t stress = text.find(MultiMsg::GetProgramMessage(201) + " = ");
        ASSERT_NE(stress, std::string::npos);
        // Cut at the line's end, so a note elsewhere in the report does not count.
        std::string line = text.substr(stress, text.find("\r\n", stress) - stress);
        EXPECT_EQ(line.find(note) != std::string::npos, feature != Plain) << line;
    }
}

TEST_F(ShaftShellTest, InteractiveReportOpensInNotepad) {
    Calculated c = ReportShaft(false);
    ASSERT_TRUE(Vypocet::WriteTextReport(c.model, c.results, c.graphs));
    std::string path = Common::GetTempReportFile("txt");
    EXPECT_EQ(path.substr(path.size() - 12), "CalcProt.txt");
    auto written = win::readFile(path);
    ASSERT_TRUE(written);
    EXPECT_NE(written->find(MultiMsg::GetProgramMessage(260)), std::string::npos);
    auto shell = win::recorder().events("shell");
    ASSERT_EQ(shell.size(), 1u);
    EXPECT_EQ(shell[0].field("file"), "notepad.exe");
    EXPECT_EQ(shell[0].field("parameters"), path);
}

TEST_F(ShaftShellTest, QuietReportGoesToTheHostsFileOrFailsVisibly) {
    Calculated c = ReportShaft(false);
    std::string protocol;
    Protocol::OpenProtocol(protocol);
    // WriteTextReport has no protocol argument; the global name leads it to the ReportFile key.
    Common::GlobalProtocolName = protocol;
    Common::GlobalQuiet = true;
    std::string target = root.native("tmp/out/report.txt");
    fs::create_directories(fs::path(target).parent_path());
    Protocol::PutKeyWord(protocol, "ACAD", "ReportFile", target);
    ASSERT_TRUE(Vypocet::WriteTextReport(c.model, c.results, c.graphs));
    EXPECT_TRUE(win::readFile(target));
    EXPECT_TRUE(win::recorder().events("shell").empty());
    EXPECT_TRUE(log.entries.empty());

    // A file the report did not write (the user's own, a stored protocol) is left as it was.
    root.write("keep/notes.txt", "mine");
    Protocol::PutKeyWord(protocol, "ACAD", "ReportFile", root.native("keep/notes.txt"));
    EXPECT_FALSE(Vypocet::WriteTextReport(c.model, c.results, c.graphs));
    EXPECT_EQ(root.read("keep/notes.txt"), "mine");
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_NE(log.entries[0].find(root.native("keep/notes.txt") + " (it holds no report"), std::string::npos) << log.entries[0];
    log.entries.clear();
    // Back to the writable target, so the next failure can come only from the missing results.
    Protocol::PutKeyWord(protocol, "ACAD", "ReportFile", target);

    // No valid calculation: a failure in the log, nothing shown.
    ShaftResults none;
    EXPECT_FALSE(Vypocet::WriteTextReport(c.model, none, c.graphs));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].rfind(MultiMsg::GetProgramMessage(kMsgReportNotWritten), 0), 0u);
    // No report file named: the report goes where a run with a window writes it.
    Protocol::PutKeyWord(protocol, "ACAD", "ReportFile", "");
    EXPECT_TRUE(Vypocet::WriteTextReport(c.model, c.results, c.graphs));
    EXPECT_TRUE(win::readFile(Common::GetTempReportFile("txt")));
    // Still the one entry from the failure above: this successful write logs nothing.
    EXPECT_EQ(log.entries.size(), 1u);
    EXPECT_TRUE(win::recorder().events("messagebox").empty());
}

TEST_F(ShaftShellTest, CalculationMessagesThroughTheShell) {
    ShaftModel m = SimplySupported();
    // With one support left the shaft can turn about it, so the equations are singular, reported
    // for the XY plane first.
    m.Supports.pop_back();
    ShellCalcMessages messages;
    ShaftResults r;
    EXPECT_FALSE(Vypocet::Calculate(m, r, messages));
    std::string singular = MultiMsg::GetProgramMessage(kMsgSingular) + MultiMsg::GetProgramMessage(kMsgPlaneXY);
    auto boxes = win::recorder().events("messagebox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].field("text"), singular);
    EXPECT_EQ(log.entries, std::vector<std::string>{singular + "|"});

    // Quiet: logged, never shown.
    Common::GlobalQuiet = true;
    log.entries.clear();
    m = SimplySupported();
    AddLoad(m, 100).ZM2 = 5;
    EXPECT_FALSE(Vypocet::Calculate(m, r, messages));
    // The recorder is not cleared in between, so the one box is still that of the first
    // calculation.
    EXPECT_EQ(win::recorder().events("messagebox").size(), 1u);
    std::string torque = MultiMsg::GetProgramMessage(kMsgTorqueSum) + MultiMsg::GetProgramMessage(kMsgTorqueSumHint);
    EXPECT_EQ(log.entries, std::vector<std::string>{torque + "|ZM2"});
}

TEST_F(ShaftShellTest, CalculationRunReportsItsOutcome) {
    ShaftModel m = SimplySupported();
    m.ro = 7.85e-6;
    AddLoad(m, 200).ZM2 = 1e5;
    AddLoad(m, 800).ZM2 = -1e5;
    ShaftResults r;
    ShaftGraphs g;
    ASSERT_TRUE(Vypocet::RunCalculation(m, r, g));
    // In degrees: 1e5 N mm over the 600 mm between the torques, on a 50 mm shaft with G = 81000
    // N/mm2, gives 0.0012072 rad = 0.069169.
    EXPECT_NEAR(g.Twist, 0.069169, 1e-6);
    // 20.372 N/mm2 is the bending stress of 250000 N mm on a 50 mm diameter; the torque has to
    // raise the reduced stress above it.
    EXPECT_GT(g.SigmaMax, 20.372);
    EXPECT_EQ(log.checks, std::vector<bool>{true});

    // A failed run in automatic quiet mode: logged as a failed check, state bit 8, nothing shown.
    Common::GlobalQuiet = Common::GlobalAutomatic = true;
    log.checks.clear();
    // Moves the second support off its element; the message counts from 1, hence the " 2" expected
    // at its end.
    m.Supports[1].PXrel = 600;
    EXPECT_FALSE(Vypocet::RunCalculation(m, r, g));
    // r still held the valid results of the first run, so this shows that a failed run invalidates
    // them.
    EXPECT_FALSE(r.CalcValid);
    EXPECT_EQ(r.Error, kMsgSupportOutside);
    EXPECT_EQ(Common::GlobalCalcState & Vypocet::kCalcStateFailed, Vypocet::kCalcStateFailed);
    EXPECT_EQ(log.checks, std::vector<bool>{false});
    EXPECT_EQ(log.entries.back(), MultiMsg::GetProgramMessage(kMsgSupportOutside) + " 2|");
    EXPECT_TRUE(win::recorder().events("messagebox").empty());
}

}  // namespace
