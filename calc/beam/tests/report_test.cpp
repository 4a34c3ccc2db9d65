// The beam's reports: the fixed-width numbers, the text report's layout in both unit systems,
// where the report goes and what happens when it cannot be written, and the HTML report's
// values, unit names and tables.

#include <gtest/gtest.h>

#include "beam/beam_report.h"
#include "beam/shell_messages.h"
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
        {-0.0000004, 12, 6, "    0.000000"},  // 4 rounds to zero: no sign
        {-0.4, 3, 0, "  0"},               // 5
        {-0.0000006, 10, 6, " -0.000001"},  // 6
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(FormatFixed(rows[i].value, rows[i].width, rows[i].decimals), rows[i].text);
    }
}

// Rotations and section values keep their significant figures however small (a stiff beam's
// rotation, a small bar's moment of inertia in inches), where fixed decimals left 0 or one figure.
TEST(FormatSignificant, FiguresNotDecimals) {
    const struct {
        double value;
        int digits, least;
        std::string text;
    } rows[] = {
        {-0.000633123456, 6, 0, "-0.000633123"},
        {1.8e-5, 6, 0, StringsUtils::FormatRounded(1.8e-5, 10)},
        {1.23456789e-9, 6, 0, StringsUtils::FormatRounded(1.23457e-9, 14)},
        {0, 6, 0, "0"},
        {720000, 4, 2, "720000"},
        {0.27341, 4, 2, "0.2734"},
        {0.000490874, 4, 2, "0.0004909"},
        {1.177, 4, 2, "1.177"},
        {24000.123, 4, 2, "24000.12"},
    };
    for (const auto& r : rows) EXPECT_EQ(FormatSignificant(r.value, r.digits, r.least), r.text) << r.value;
    EXPECT_NE(FormatSignificant(1.23456789e-9, 6), "0");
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
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[1], "04-05-2026           Beam Calculation           (Version 3.2.1)");
    EXPECT_EQ(lines[0], std::string(lines[1].size(), '-'));
    EXPECT_EQ(lines[3], "Results of the beam calculation");
    EXPECT_EQ(lines[5].substr(0, 9), "Supports:");  // the header without its "&"
    EXPECT_EQ(lines[6], "      25.0,       0.0,     25.00,      0.00,     10.0");
    EXPECT_EQ(lines[8], MultiMsg::GetProgramMessage(127).substr(1));
    EXPECT_EQ(lines[11].substr(0, 6), "Loads:");
    EXPECT_EQ(lines[12].substr(0, 12), FormatFixed(m.results.YF[0][0], 12, 6));
    EXPECT_EQ(lines[14], "Largest bending stress = " + StringsUtils::FormatRounded(m.results.SigmaMax, 1) + " MPa");
    EXPECT_EQ(lines[16], "Largest deflection = " + StringsUtils::FormatRounded(m.results.MaxDeflection, 6) + " µm");
    EXPECT_EQ(lines[18], "Mass = 18.84 kg");

    BeamModel inch = ReportedBeam("in");
    ASSERT_TRUE(Calculate(inch));
    const std::vector<std::string> inchLines = Lines(BuildBeamReport(inch, "04-05-2026", "3.2.1"));
    EXPECT_EQ(inchLines[6], "      25.0,       0.0,   2083.33,      0.00,     10.0");  // lb·in as lb·ft
    EXPECT_NE(inchLines[8], inchLines[5]);  // the support deflections have their own header
    EXPECT_EQ(inchLines[18].substr(inchLines[18].size() - 3), " lb");
}

TEST_F(BeamShellTest, ReportGoesToTheHostsFileOrSaysWhyNot) {
    BeamModel m = ReportedBeam("mm");
    ASSERT_TRUE(Calculate(m));
    Common::GlobalQuiet = true;
    Common::GlobalProtocolName = "REPORTED";
    Protocol::OpenProtocol(Common::GlobalProtocolName);
    const std::string file = root.native("tmp/beam-report.txt");
    Protocol::PutKeyWord(Common::GlobalProtocolName, "ACAD", "ReportFile", file);
    EXPECT_TRUE(WriteBeamReport(m));
    std::string text;
    ASSERT_TRUE(win::readFile(file, text));
    EXPECT_NE(text.find("Results of the beam calculation"), std::string::npos);
    EXPECT_TRUE(WriteBeamReport(m));   // its own report is replaced
    EXPECT_TRUE(log.entries.empty());

    Protocol::PutKeyWord(Common::GlobalProtocolName, "ACAD", "ReportFile", root.native("tmp/no/such/folder/r.txt"));
    EXPECT_FALSE(WriteBeamReport(m));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_NE(log.entries[0].find("could not be written"), std::string::npos);

    // The protocol names another stored protocol: a report replaces only a report.
    const std::string stored = root.native("protocols/OTHER.txt");
    root.write("protocols/OTHER.txt", "[Data]\nL_1=2000\n");
    Protocol::PutKeyWord(Common::GlobalProtocolName, "ACAD", "ReportFile", stored);
    EXPECT_FALSE(WriteBeamReport(m));
    EXPECT_EQ(root.read("protocols/OTHER.txt"), "[Data]\nL_1=2000\n");
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_NE(log.entries[1].find(stored + " (it holds no report these programs wrote"), std::string::npos) << log.entries[1];

    m.results = BeamResults{};  // no valid calculation: no report of stale values
    EXPECT_FALSE(WriteBeamReport(m));
}

// The message log hears the input check's result of every calculation: a failed one after its
// message, and a passed one, so that the log and the protocol end with the last result.
TEST_F(BeamShellTest, EveryCalculationTellsTheLogItsChecksResult) {
    BeamModel m = ReportedBeam("mm");
    Common::GlobalQuiet = true;  // the messages go to the log
    m.Loads[0].ZM[2] = 5000;     // a torque nothing takes
    BeamShellMessages messages;
    EXPECT_FALSE(Vypocet::CalculateBeam(m, messages));
    EXPECT_FALSE(log.entries.empty());
    ASSERT_FALSE(log.checks.empty());
    EXPECT_FALSE(log.checks.back());
    m.Loads[0].ZM[2] = 0;
    log.checks.clear();
    EXPECT_TRUE(Vypocet::CalculateBeam(m, messages));
    EXPECT_EQ(log.checks, std::vector<bool>{true});
}

// A quiet run whose protocol names no report file writes the report where a run with a window
// does: the temporary folder's CalcProt.txt.
TEST_F(BeamShellTest, AQuietReportWithoutAReportFileGoesToTheTemporaryFolder) {
    BeamModel m = ReportedBeam("mm");
    ASSERT_TRUE(Calculate(m));
    Common::GlobalQuiet = true;
    Common::GlobalProtocolName = "NOFILE";
    Protocol::OpenProtocol(Common::GlobalProtocolName);
    EXPECT_EQ(Common::ReportFile("txt"), Common::GetTempReportFile("txt"));
    EXPECT_TRUE(WriteBeamReport(m));
    std::string text;
    ASSERT_TRUE(win::readFile(Common::GetTempReportFile("txt"), text));
    EXPECT_NE(text.find("Results of the beam calculation"), std::string::npos);
    EXPECT_TRUE(log.entries.empty());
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
        {"SEC06", "30"},    {"SEC07", ""},       {"SEC12", "1.177"}, {"RES04", "18.84"},      {"XYZ", "*XYZ*"},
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
    EXPECT_NE(supports.find("<TR><TD>1</TD><TD align=center>1</TD><TD align=center>0</TD><TD align=center>2</TD>"),
              std::string::npos);
    EXPECT_NE(supports.find("<TD align=center>Yes</TD><TD align=center>Yes</TD></TR>"), std::string::npos);
    EXPECT_EQ(supports.find("§"), std::string::npos);
    const std::string forces = GetForcesTable(m);
    EXPECT_NE(forces.find("<TR><TD>1</TD><TD align=center>1</TD><TD align=center>1000</TD><TD align=center>25</TD>"),
              std::string::npos) << forces;
    EXPECT_EQ(forces.substr(forces.size() - 8), "</TABLE>");
    const std::string reactions = GetBeamReportBlock(m, "Reactions");
    EXPECT_NE(reactions.find("<TR><TD>1</TD><TD align=center>25</TD>"), std::string::npos) << reactions;
    EXPECT_EQ(GetBeamReportBlock(BeamModel{}, "Reactions"), "");  // no calculation: no reactions

    // An inch report of a small bar: its section values with their figures, not 0.27 and 0.
    BeamModel inch = ReportedBeam("in");
    BeamElement& bar = inch.Elements[0];
    bar.J[0] = 0.27341, bar.J[1] = 0.000490874, bar.W[0] = 0.2734, bar.S = 0.0491;
    EXPECT_EQ(GetBeamReportValue(inch, "SEC04", colour), "0.2734");
    EXPECT_EQ(GetBeamReportValue(inch, "SEC05", colour), "0.0004909");
    EXPECT_EQ(GetBeamReportValue(inch, "SEC03", colour), "0.0491");
    EXPECT_NE(GetElementsTable(inch).find("<TD align=center>0.0004909</TD>"), std::string::npos) << GetElementsTable(inch);
}

// A section calculated about axes that are not its principal ones (an own L, a rectangle turned
// by other than quarter turns) is named in both reports with the condition its values hold under.
TEST_F(BeamShellTest, ReportsSayWhereValuesHoldOnlyWhenTheBeamIsHeldAgainstLateralBending) {
    BeamModel m = ReportedBeam("mm");
    ASSERT_TRUE(Calculate(m));
    const struct {
        int shape;
        double B, H, alfa;
        bool noted;
    } rows[] = {{1, 0, 0, 0, false}, {7, 80, 60, 0, true}, {3, 60, 40, 30, true}, {3, 60, 40, 90, false},
                {3, 50, 50, 30, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shape);
        m.Section.P_Curr = static_cast<int16_t>(row.shape);
        m.Section.P3_B = row.B;
        m.Section.P3_H = row.H;
        m.Section.P3_alfa = row.alfa;
        const std::string text = BuildBeamReport(m, "04-05-2026", "3.2.1");
        const std::string html = GetBeamReportBlock(m, "LegAxes");
        const std::string note = "Element 1: the section values are about axes that are not the section's principal axes";
        EXPECT_EQ(text.find(note) != std::string::npos, row.noted) << text;
        EXPECT_EQ(html.find(note) != std::string::npos, row.noted) << html;
        if (row.noted) EXPECT_NE(text.find("held against bending out of its plane."), std::string::npos);
    }
}

// A material's name is the page's text in the elements' table as in its value: markup in it is
// shown, never run in the reader's browser.
TEST_F(BeamShellTest, MarkupInAMaterialIsShownAsTextInTheElementsTable) {
    BeamModel m = MakeBeam(2, 1000);
    m.Element(2).Material = "S235<script>alert('x')</script> & \"Q\"";
    const std::string elements = GetBeamReportBlock(m, "Elements");
    EXPECT_EQ(elements.find("<script>"), std::string::npos) << elements;
    EXPECT_NE(elements.find("<TR><TD>2</TD><TD align=center>S235&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; "
                            "&quot;Q&quot;</TD>"),
              std::string::npos)
        << elements;
}

// A two-element beam's report lists every element, and places every support and load on its
// element at its position there (a support at 800 on element 2 of a 1200 + 2000 beam).
TEST_F(BeamShellTest, HtmlReportListsEveryElementAndPlacesItemsOnTheirElement) {
    BeamModel m = MakeBeam(2, 1000);
    m.Element(1).L = 1200;
    m.Element(2).L = 2000;
    m.Element(2).S = 3456;
    m.Element(2).Material = "Other";
    BeamSupport s;
    s.PShaftID = 2;
    s.PXrel = 800;
    s.PX = 2000;
    m.Supports.push_back(s);
    BeamLoad l;
    l.ZShaftID = 2;
    l.ZXrel = 300;
    l.ZX = 1500;
    m.Loads.push_back(l);
    const std::string elements = GetBeamReportBlock(m, "Elements");
    EXPECT_NE(elements.find("<TR><TD>1</TD><TD align=center>Steel</TD>"), std::string::npos) << elements;
    EXPECT_NE(elements.find("<TR><TD>2</TD><TD align=center>Other</TD>"), std::string::npos) << elements;
    EXPECT_NE(elements.find("<TD align=center>3456</TD>"), std::string::npos) << elements;
    EXPECT_NE(GetSupportsTable(m).find("<TR><TD>1</TD><TD align=center>2</TD><TD align=center>800</TD>"), std::string::npos)
        << GetSupportsTable(m);
    EXPECT_NE(GetForcesTable(m).find("<TR><TD>1</TD><TD align=center>2</TD><TD align=center>300</TD>"), std::string::npos)
        << GetForcesTable(m);
}

}  // namespace
}  // namespace beamtest
