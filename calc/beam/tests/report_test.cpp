// The beam's reports: the fixed-width numbers, the text report's layout in both unit systems,
// where the report goes and what happens when it cannot be written, and the HTML report's
// values, unit names and tables.

#include <gtest/gtest.h>

#include "beam/beam_report.h"
#include "beam_fixture.h"
#include "beam_shell_fixture.h"
#include "shell/html_report.h"
#include "vbrt/strings.h"
#include "win/files.h"

namespace beamtest {
namespace {

using namespace Vypocet;

TEST(FormatFixed, WidthsAndDecimals) {
    struct Row {
        double value;
        int width, decimals;
        const char* text;
    };
    const Row rows[] = {
        {3.14159, 10, 2, "      3.14"},  // 0
        {2, 6, 0, "     2"},           // 1 no decimals, no "."
        {123456.7, 4, 1, "123456.7"},    // 2 longer than the width: kept whole
        {25, 10, 2, "     25.00"},     // 3
        {-0.0000004, 12, 6, "   -0.000000"},  // 4
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(FormatFixed(rows[i].value, rows[i].width, rows[i].decimals), rows[i].text);
    }
}

BeamModel ReportedBeam(const std::string& unit) {
    BeamModel m = MakeBeam();
    m.Unit = unit;
    AddSupport(m, 0, 1).axial = 1;
    BeamLoad& l = AddLoad(m, 1000);
    l.ZF[0] = 25;
    l.ZF[2] = 10;
    return m;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "the text ends with CR LF";
    return lines;
}

TEST_F(BeamShellTest, TextReportLayout) {
    BeamModel m = ReportedBeam("mm");
    ASSERT_TRUE(Calculate(m));
    const std::vector<std::string> lines = Lines(BuildBeamReport(m, "04-05-2026", "3.2.1"));
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(lines[1], "04-05-2026           Beam Calculation           (Version 3.2.1)");
    EXPECT_EQ(lines[0], std::string(lines[1].size(), '-'));
    EXPECT_EQ(lines[3], "Results of the beam calculation");
    EXPECT_EQ(lines[5].substr(0, 9), "Supports:");  // the header without its "&"
    EXPECT_EQ(lines[6], "      25.0,       0.0,     25.00,      0.00,     10.0");
    EXPECT_EQ(lines[8], MultiMsg::GetProgramMessage(127).substr(1));
    EXPECT_EQ(lines[11].substr(0, 6), "Loads:");
    EXPECT_EQ(lines[12].substr(0, 12), FormatFixed(m.results.YF[0][0], 12, 6));
    EXPECT_EQ(lines[14], "Largest bending stress = " + StringsUtils::FormatRounded(m.results.SigmaMax, 1) + " MPa");
    EXPECT_EQ(lines[17], "Mass = 18.84 kg");

    BeamModel inch = ReportedBeam("in");
    ASSERT_TRUE(Calculate(inch));
    const std::vector<std::string> inchLines = Lines(BuildBeamReport(inch, "04-05-2026", "3.2.1"));
    EXPECT_EQ(inchLines[6], "      25.0,       0.0,   2083.33,      0.00,     10.0");  // lb·in as lb·ft
    EXPECT_NE(inchLines[8], inchLines[5]);  // the support deflections have their own header
    EXPECT_EQ(inchLines[17].substr(inchLines[17].size() - 3), " lb");
}

TEST_F(BeamShellTest, ReportGoesToTheHostsFileOrSaysWhyNot) {
    BeamModel m = ReportedBeam("mm");
    ASSERT_TRUE(Calculate(m));
    Common::GlobalQuiet = true;
    Common::GlobalProtocolName = "REPORTED";
    Protocol::OpenProtocol(Common::GlobalProtocolName);
    const std::string file = root.path() + "/beam-report.txt";
    Protocol::PutKeyWord(Common::GlobalProtocolName, "ACAD", "ReportFile", file);
    EXPECT_TRUE(WriteBeamReport(m));
    std::string text;
    ASSERT_TRUE(win::readFile(file, text));
    EXPECT_NE(text.find("Results of the beam calculation"), std::string::npos);
    EXPECT_TRUE(log.entries.empty());

    Protocol::PutKeyWord(Common::GlobalProtocolName, "ACAD", "ReportFile", root.path() + "/no/such/folder/r.txt");
    EXPECT_FALSE(WriteBeamReport(m));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_NE(log.entries[0].find("could not be written"), std::string::npos);

    m.results = BeamResults{};  // no valid calculation: no report of stale values
    EXPECT_FALSE(WriteBeamReport(m));
}

TEST_F(BeamShellTest, HtmlReportValuesUnitsAndTables) {
    BeamModel m = ReportedBeam("mm");
    m.Supports[0].Pp[0] = 0.002;
    ASSERT_TRUE(Calculate(m));
    m.Elements[0].W[1] = 0;  // no division by a missing modulus
    int16_t colour = 5;
    struct Row {
        const char* mark;
        std::string value;
    };
    const Row rows[] = {
        {"MAT01", "Steel"}, {"MAT02", "210000"}, {"MAT04", "7850"}, {"SEC01", "Own section"}, {"SEC02", "1000"},
        {"SEC06", "30"},    {"SEC07", ""},       {"SEC12", "1.18"}, {"RES04", "18.84"},       {"XYZ", "*XYZ*"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(GetBeamReportValue(m, row.mark, colour), row.value) << row.mark;
        EXPECT_EQ(colour, 0);
    }
    EXPECT_EQ(GetBeamReportBlock(m, "Nm"), "Nm");
    EXPECT_EQ(GetBeamReportBlock(m, "Kg"), "kg");
    EXPECT_EQ(GetBeamReportBlock(m, "Nothing"), "");
    const std::string supports = GetBeamReportBlock(m, "Supports");
    EXPECT_EQ(supports.find("<TABLE class=\"ta\">\r\n<TR><TD>"), 0u);
    EXPECT_NE(supports.find("<TR><TD>1</TD><TD align=middle>1</TD><TD align=middle>0</TD><TD align=middle>2</TD>"),
              std::string::npos);
    EXPECT_NE(supports.find("<TD align=middle>Yes</TD><TD align=middle>Yes</TD></TR>"), std::string::npos);
    EXPECT_EQ(supports.find("§"), std::string::npos);
    const std::string forces = GetForcesTable(m);
    EXPECT_NE(forces.find("<TR><TD>1</TD><TD align=middle>25</TD>"), std::string::npos);
    EXPECT_EQ(forces.substr(forces.size() - 8), "</TABLE>");
}

}  // namespace
}  // namespace beamtest
