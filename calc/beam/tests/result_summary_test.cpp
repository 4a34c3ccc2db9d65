// The Result tab's summary text: a golden text of a two-span beam, the line structure of a
// cantilever, wide numbers and the unit system's texts.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "beam/beam_report.h"
#include "beam/graphs.h"
#include "beam/result_summary.h"
#include "beam_fixture.h"
#include "beam_shell_fixture.h"
#include "vbrt/strings.h"

namespace beamtest {
namespace {

using namespace Vypocet;


// Text after the last CR LF counts as a line too, so a summary whose last line has no line end
// still yields that line.
std::vector<std::string> Split(const std::string& text) { return vbrt::Split(text, "\r\n"); }

TEST_F(BeamShellTest, SummaryOfTwoSpanBeam) {
    BeamModel m = MakeBeam(2, 1000);
    AddSupport(m, 0).axial = 1;
    AddSupport(m, 1000);
    AddSupport(m, 2000);
    // The loads sit at the middle of each span and act in different planes. The 250 along the beam
    // is taken by the support at 0, the only one with axial set.
    AddLoad(m, 500).ZF[0] = -1000;
    BeamLoad& second = AddLoad(m, 1500);
    second.ZF[1] = 400;
    second.ZF[2] = 250;
    ASSERT_TRUE(Calculate(m));
    FillGraphValues(m, Curve::Deflection, 1, 0);
    const std::string text = BuildResultSummary(m);
    // Binary mode keeps the CR LF pairs as they are. The text goes to /tmp and the comparison
    // still runs, so a changed golden file must be copied over by hand.
    if (std::getenv("BEAM_WRITE_GOLDEN")) std::ofstream("/tmp/summary_two_spans.txt", std::ios::binary) << text;
    EXPECT_EQ(text, Golden("summary_two_spans.txt"));
}

TEST_F(BeamShellTest, SummaryLinesOfCantilever) {
    BeamModel m = MakeBeam(1, 1000);
    // The third argument clamps the support against rotation, which lets a single support hold the
    // beam.
    AddSupport(m, 0, 1).axial = 1;
    AddLoad(m, 1000).ZF[0] = 100;
    ASSERT_TRUE(Calculate(m));
    FillGraphValues(m, Curve::Deflection, 1, 0);
    const std::vector<std::string> lines = Split(BuildResultSummary(m));
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[0].substr(0, 9), "Supports:");  // without its "&"
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[8], "");
    // The free end's deflection is the largest one; the summary shows it in µm.
    EXPECT_EQ(lines[7].substr(0, 12), FormatFixed(m.results.YF[0][0], 12, 6));
    EXPECT_EQ(lines[11], "Largest deflection = " + StringsUtils::FormatRounded(m.results.MaxDeflection, 6) + " µm");
    // YF is in mm and MaxDeflection in µm, hence the factor 1000.
    EXPECT_NEAR(m.results.MaxDeflection, 1000 * std::fabs(m.results.YF[0][0]), 1e-3);
    EXPECT_EQ(lines[13], "Mass = 18.84 kg");  // the last line has no line end
}

TEST_F(BeamShellTest, SummaryInInchUnits) {
    BeamModel m = MakeBeam(1, 40);
    m.Unit = "in";
    AddSupport(m, 0).axial = 1;
    AddSupport(m, 40);
    AddLoad(m, 20).ZF[0] = 100;
    ASSERT_TRUE(Calculate(m));
    FillGraphValues(m, Curve::Deflection, 1, 0);
    const std::vector<std::string> lines = Split(BuildResultSummary(m));
    // Two lines more than the cantilever's 14: the second support adds one line to the reactions
    // and one to the support deflections, which moves the stress line from 9 to 11.
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_NE(lines[0].find("reaction XY [lbf], "), std::string::npos);
    EXPECT_NE(lines[0].find("[lbf.ft]"), std::string::npos);
    EXPECT_NE(lines[4].find("[in]"), std::string::npos);
    EXPECT_EQ(lines[11].substr(lines[11].size() - 4), " psi");
    EXPECT_EQ(lines[13].substr(lines[13].size() - 5), " µin");
    EXPECT_EQ(lines[15].substr(lines[15].size() - 3), " lb");
}

TEST_F(BeamShellTest, WideReactionKeepsItsDigits) {
    BeamModel m = MakeBeam();
    BeamSupport s;
    s.PM[0] = -12345678;
    s.PF[0] = 123456789;
    // The moment is divided by 1000, so -12345678 becomes -12345.68. The force needs 11 characters
    // in a column of 10 and pushes the rest right instead of being cut.
    EXPECT_EQ(ReactionLine(m, s), "123456789.0,       0.0, -12345.68,      0.00,      0.0");
}

}  // namespace
}  // namespace beamtest
