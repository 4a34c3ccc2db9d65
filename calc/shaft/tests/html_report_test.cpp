// The HTML report of the shaft program: values and blocks of its marks, the load and support
// tables in both unit systems, the pictures of the shaft and of every result graph (written as
// BMP files that the report shows, copied as PNG into the build folder's shaft-report/), the
// whole report through the report machinery, and the torque an element carries.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "assistant/assistant.h"
#include "assistant/frm_info_button.h"
#include "assistant/info_pics.h"
#include "assistant/info_wnd.h"
#include "assistant/info_wnd_seam.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/picture.h"
#include "forms/picturebox.h"
#include "forms/window.h"
#include "shaft/calc_run.h"
#include "shaft/html_report.h"
#include "shaft/picture_graph_canvas.h"
#include "shaft/shaft_picture.h"
#include "shaft_fixture.h"
#include "program_fixture.h"
#include "shaft_shell_fixture.h"
#include "shell/common.h"
#include "shell/html_report.h"
#include "shell/multimsg.h"
#include "shell/registry.h"
#include "shell/strings_utils.h"
#include "shell/wizard.h"
#include "testsupport/reportfiles.h"
#include "win/registry.h"

namespace fs = std::filesystem;
using namespace shafttest;

namespace {

class ReportWindow : public forms::Form {
public:
    ReportWindow() : Form("frmMain") {
        PictureShaft.Move(0, 0, 600 * 15, 160 * 15);
        PictureShaft.SetAutoRedraw(true);
        PictureGraf.Move(0, 0, 640 * 15, 120 * 15);
        for (const char* kind : {"plain", "ball", "roller"}) ComboBear.AddItem(kind);
    }
    forms::PictureBox PictureShaft{*this, "PictureShaft"}, PictureGraf{*this, "PictureGraf"};
    forms::TextBox txtMat{*this, "txtMat"}, TextE{*this, "TextE"};
    forms::ComboBox ComboBear{*this, "ComboBear"};
};

class HtmlReportTest : public ShaftShellTest {
protected:
    void SetUp() override {
        ShaftShellTest::SetUp();
        model = MakeShaft({{40, 100}, {50, 50.5}, {40, 20}});
        AddSupport(model, 0).axial = 1;
        SupportRecord& bearing = AddSupport(model, 170.5, 2e-6);
        bearing.TypID = 1, bearing.Pdd = 80, bearing.Pb = 18;
        LoadRecord& z = AddLoad(model, 100);
        z.ZF0 = 2000, z.ZF1 = -500, z.ZM0 = 12346, z.ZM2 = 30000, z.ZQ0 = 1.5, z.ZF2 = 300;
        AddLoad(model, 160).ZQ0 = -1.5;
        model.Loads.back().ZM2 = -30000;
        model.Material = "C45";
        results = Solve(model);
        Vypocet::ComputeReducedStressGraph(model, results, graphs);
    }
    void TearDown() override {
        Common::SetProgram(nullptr);
        Common::GlobalStandalone = false;
        HTML::ResetHtml();
        ShaftShellTest::TearDown();
    }
    std::string Value(const std::string& name) {
        int16_t colour = 7;
        std::string value = marks.Value(name, colour);
        EXPECT_EQ(colour, 0) << name;
        return value;
    }
    static std::string Msg(int n) { return MultiMsg::GetProgramMessage(n); }
    // The whole report from the root's templates, as the program writes it.
    std::string WholeReport() {
        StubProgram program(window);
        program.value = [this](const std::string& name, int16_t& state) { return marks.Value(name, state); };
        program.block = [this](const std::string& name) { return marks.Block(name); };
        Common::SetProgram(&program);
        std::string path;
        const bool written = HTML::CreateHtmlReport(path, true);
        Common::SetProgram(nullptr);
        EXPECT_TRUE(written);
        return root.read("tmp/CalcProt.htm");
    }

    ShaftModel model;
    ShaftResults results;
    ShaftGraphs graphs;
    ReportWindow window;
    ShaftReportMarks marks{model, results, graphs, window};
};

TEST_F(HtmlReportTest, ValueAndBlockMarks) {
    window.txtMat.SetText("Steel C45");
    window.TextE.SetText("210000");
    struct Case {
        const char* name;
        std::string value;
    } values[] = {
        {"MAT01", "Steel C45"}, {"MAT02", "210000"}, {"MAT03", "81000"},  // no TextG: the model's G
        {"SHAFT1", "170.5"},    {"SHAFT2", "3"},     {"RES01", StringsUtils::FormatRounded(graphs.SigmaMax, 1)},
        {"RES03", "*RES03*"},   {"mat01", "*mat01*"}, {"", "**"},
    };
    for (const Case& c : values) EXPECT_EQ(Value(c.name), c.value) << c.name;

    EXPECT_EQ(marks.Block("N"), Msg(116));
    EXPECT_EQ(marks.Block("mm^4"), Msg(78));
    EXPECT_EQ(marks.Block("Deg"), Msg(80));
    EXPECT_EQ(marks.Block("n"), "");
    EXPECT_EQ(marks.Block("PIC13"), "");
    EXPECT_EQ(marks.Block("PIC03"), "");
    EXPECT_FALSE(marks.Condition("Ready"));
    graphs.GraphPlane = 1;
    EXPECT_EQ(marks.Block("Plane"), "(" + Msg(181) + ")");

    model.Unit = "in";
    EXPECT_EQ(marks.Block("N"), "lbf");  // a force, not the pound of a mass
    EXPECT_EQ(marks.Block("mm^4"), "in^4");  // not the unit question of message 254
    EXPECT_EQ(marks.Block("µm"), Msg(280));
}

TEST_F(HtmlReportTest, LoadAndSupportTablesInBothUnitSystems) {
    std::string loads = marks.ForcesTable();
    EXPECT_EQ(loads.find("<TABLE class=\"ta\">\r\n<TR><TD>msg138</TD><TD>msg139</TD><TD>msg140 (spcmm)</TD>"
                         "<TD>msg143 msg271 (spcN)</TD>"),
              0u)
        << loads;
    // Each load's place as the window gives it: the element, the position within it.
    EXPECT_NE(loads.find("<TR><TD>2</TD><TD align=center>3</TD><TD align=center>9.5</TD>"), std::string::npos) << loads;
    EXPECT_NE(loads.find("<TR><TD>1</TD><TD align=center>1</TD><TD align=center>100</TD><TD align=center>2000</TD><TD align=center>-500</TD><TD align=center>12.35"
                         "</TD><TD align=center>0</TD><TD align=center>1.5</TD><TD align=center>0</TD>"
                         "<TD align=center>300</TD><TD align=center>30</TD></TR>\r\n"),
              std::string::npos)
        << loads;
    std::string supports = marks.SupportsTable();
    // Support 2 at 170.5 from the shaft's start: 20 within element 3, as the window says.
    EXPECT_NE(supports.find("<TR><TD>2</TD><TD align=center>3</TD><TD align=center>20</TD><TD align=center>" +
                            StringsUtils::FormatRounded(1000 * model.Supports[1].Pp, 7) + "</TD><TD align=center>ball</TD><TD align=center>" + Msg(278) + "</TD></TR>"),
              std::string::npos)
        << supports;
    EXPECT_NE(supports.find("<TD align=center>plain</TD><TD align=center>" + Msg(277)), std::string::npos);

    model.Unit = "in";
    loads = marks.ForcesTable();
    EXPECT_NE(loads.find("<TD align=center>1028.83</TD>"), std::string::npos) << loads;  // 12346 lbf in / 12
    EXPECT_NE(loads.find("<TD align=center>2500</TD></TR>"), std::string::npos) << loads;
    EXPECT_NE(marks.SupportsTable().find("<TD align=center>20</TD><TD align=center>" +
                                         StringsUtils::FormatRounded(1e6 * model.Supports[1].Pp, 7) + "</TD>"),
              std::string::npos);

    model.Loads.clear();
    loads = marks.ForcesTable();
    EXPECT_NE(loads.find("</TR>\r\n</TABLE>"), std::string::npos);
    EXPECT_EQ(loads.find("<TR><TD>1<"), std::string::npos);
}

TEST_F(HtmlReportTest, GraphPicturesFollowThePlaneWhereTheyShouldAndAreFiles) {
    auto picture = [&](const std::string& name) {
        std::string block = marks.Block(name);
        EXPECT_NE(block.find("border=0 width=640 height=120>"), std::string::npos) << block;
        std::string file = name == "PICSHAFT" ? "SHAFT.BMP" : "GRAPH" + name.substr(3) + ".BMP";
        // Linked by its name (the picture is beside the page), with a text for readers that show none.
        EXPECT_EQ(block.rfind("<img src=\"" + file + "\" alt=\"", 0), 0u) << block;
        return forms::LoadPicture(root.native("tmp/" + file));
    };
    forms::Picture momentXY = picture("PIC4"), reducedXY = picture("PIC11");
    EXPECT_NE(marks.Block("PIC4").find(" alt=\"Bending moment (XY plane)\" "), std::string::npos);
    EXPECT_NE(marks.Block("PIC11").find(" alt=\"Reduced stress\" "), std::string::npos);
    graphs.GraphPlane = 1;
    forms::Picture momentXZ = picture("PIC4"), reducedXZ = picture("PIC11");
    EXPECT_FALSE(momentXY.SamePixels(momentXZ));
    EXPECT_TRUE(reducedXY.SamePixels(reducedXZ));
    EXPECT_EQ(momentXY.Width(), 640);
    EXPECT_EQ(momentXY.Height(), 120);

    // A picture box with a border: the tag gives the size of the picture saved, not of the box.
    window.PictureShaft.SetBorderStyle(1);
    window.PictureShaft.Move(0, 0, 15 * 304, 15 * 124);
    const std::string block = marks.Block("PICSHAFT");
    const forms::Picture shaft = forms::LoadPicture(root.native("tmp/SHAFT.BMP"));
    EXPECT_EQ(shaft.Width(), 300);
    EXPECT_NE(block.find("width=" + std::to_string(shaft.Width()) + " height=" + std::to_string(shaft.Height()) + ">"),
              std::string::npos)
        << block;
}

TEST_F(HtmlReportTest, WholeReportWithItsPictures) {
    ASSERT_TRUE(root.copyFromInstall("bin/Report"));
    Common::GlobalStandalone = true;
    PictureShaftCanvas canvas(window.PictureShaft);
    Module1::DrawShaft(canvas, model, ShaftView{});
    window.txtMat.SetText("C45");
    const std::string html = WholeReport();
    for (const char* expected : {"<td>170.5</td>", "<td>C45</td>", "No.</TD><TD>Element</TD><TD>Position (mm)</TD><TD>Force XY (N)", "SHAFT.BMP", "GRAPH3.BMP",
                                 "GRAPH12.BMP", "(XY plane)"})
        EXPECT_NE(html.find(expected), std::string::npos) << expected << "\n" << html;
    EXPECT_EQ(html.find("§"), std::string::npos) << html;
    // A report that reads the same wherever it is copied: nothing linked by its place here.
    EXPECT_EQ(html.find("file:"), std::string::npos) << html;
    EXPECT_EQ(html.find("align=middle"), std::string::npos) << html;
    const std::string files = testsupport::reportFilesFolder(html);
    ASSERT_FALSE(files.empty()) << html;
    EXPECT_NE(html.find("href=\"" + files + "colors.css\""), std::string::npos) << html;

    fs::path folder = fs::path(std::getenv("TORQVANE_BUILD")) / "shaft-report";
    fs::create_directories(folder);
    fs::copy_file(root.native("tmp/CalcProt.htm"), folder / "report.htm", fs::copy_options::overwrite_existing);
    for (const char* file : {"SHAFT", "GRAPH3", "GRAPH4", "GRAPH6", "GRAPH9", "GRAPH11", "GRAPH12"}) {
        forms::Picture p = forms::LoadPicture(root.native("tmp/" + files + file + ".BMP"));
        ASSERT_FALSE(p.Empty()) << file;
        forms::SavePng(p, (folder / (std::string(file) + ".png")).string());
    }
}

// A Czech report (windows-1250) is Czech throughout: the material's heading and the typed
// material's name in the user's language, the squares and cubes of its units shown.
TEST_F(HtmlReportTest, ACzechReportSaysEverythingInCzech) {
    ASSERT_TRUE(root.copyFromInstall("bin/Report"));
    Registry::SetStringValue(HKEY_CURRENT_USER, "Software\\Dulmo", "LANGUAGE", "CS");
    Common::GetLanguage(true);
    MultiMsg::ResetMessages();
    MultiMsg::LoadMessages();
    Common::GlobalStandalone = true;
    window.txtMat.SetText(MultiMsg::GetCalcMessage(82));
    const std::string html = WholeReport();
    for (const char* expected : {"<th>Materi\xE1l</th>", "<td>Zadan\xFD u\x9Eivatelem</td>", "(N/mm&#178;)", "kg/m&#179;"})
        EXPECT_NE(html.find(expected), std::string::npos) << expected << "\n" << html;
    EXPECT_EQ(html.find("Material"), std::string::npos) << html;
    EXPECT_EQ(html.find("User defined"), std::string::npos) << html;
}

// The report lists the support reactions of the calculation, as the text report does (the
// resultant with its decimals), and none without a valid calculation.
TEST_F(HtmlReportTest, ReactionsOfTheSupports) {
    ASSERT_TRUE(root.copyFromInstall("bin/Report"));
    Common::GlobalStandalone = true;
    const std::string reactions = marks.Block("Reactions");
    const SupportRecord& s = model.Supports[1];
    EXPECT_NE(reactions.find("<TR><TD>2</TD><TD align=center>" + StringsUtils::FormatRounded(s.PF0, 1) + "</TD>"),
              std::string::npos) << reactions;
    EXPECT_NE(reactions.find("<TD align=center>" + StringsUtils::FormatRounded(std::hypot(s.PF0, s.PF1), 1) + "</TD>"),
              std::string::npos) << reactions;
    const std::string html = WholeReport();
    EXPECT_NE(html.find("<h2>Reactions</h2>"), std::string::npos) << html;
    EXPECT_NE(html.find(reactions.substr(reactions.find("<TR><TD>1"))), std::string::npos) << html;
    results.CalcValid = false;
    EXPECT_EQ(marks.Block("Reactions"), "");
}

TEST(TorqueAtElement, RunningTorqueOverTheElement) {
    ShaftModel m = MakeShaft({{40, 100}, {40, 100}, {40, 100}, {40, 100}});
    AddSupport(m, 0);
    AddSupport(m, 400);
    AddLoad(m, 50).ZM2 = 1000;    // inside element 1
    AddLoad(m, 200).ZM2 = 500;    // at the start of element 3
    AddLoad(m, 350).ZM2 = -1500;  // inside element 4
    ShaftResults r = Solve(m);
    struct Case {
        int element;
        bool known;
        double torque;
    } cases[] = {{1, true, 1000}, {2, true, 1000}, {3, true, 1500}, {4, true, 1500}, {0, false, 0}, {5, false, 0}};
    for (const Case& c : cases) {
        double torque = -1;
        EXPECT_EQ(Vypocet::GetTorqueAtElement(m, r, c.element, torque), c.known) << c.element;
        EXPECT_DOUBLE_EQ(torque, c.torque) << c.element;
    }
    r.CalcValid = false;
    double torque = -1;
    EXPECT_FALSE(Vypocet::GetTorqueAtElement(m, r, 1, torque));
    EXPECT_EQ(torque, 0);
}

}  // namespace

namespace {

class ReportCommandsTest : public shafttest::ProgramTest {};

// The text report of the Tools menu calculates first: after an edit it reports the new shaft,
// not the results of the shaft before.
TEST_F(ReportCommandsTest, TextReportCalculatesFirst) {
    AddSupport(model(), 0);
    AddSupport(model(), 120);
    AddLoad(model(), 60).ZF0 = 1000;
    model().SelfWeight = true;
    model().ApplyMaterialSwitches();
    ASSERT_TRUE(Vypocet::RunCalculation(model(), program->results, program->graphs));
    model().Outer(3).at(kLength) = 80;  // edited, not calculated
    ShaftModel edited = model();
    ShaftResults expected = Solve(edited);

    form().mnuToolsRecord.OnClick();
    std::string report = root.read("tmp/CalcProt.txt");
    EXPECT_NE(report.find(" = " + StringsUtils::FormatRounded(expected.ShaftMass, 3) + " "), std::string::npos) << report;
}

// A report the user asks for says why it was not written, also when the refusal of that input
// was shown before (the once-per-input rule is for the program's own calculations).
TEST_F(ReportCommandsTest, AReportOfARefusedInputSaysWhy) {
    AddSupport(model(), 0);
    AddSupport(model(), 120);
    AddLoad(model(), 60).ZM2 = 5000;  // a torque nothing takes
    const std::string torques = MultiMsg::GetProgramMessage(kMsgTorqueSum);
    auto boxes = [] {
        std::vector<std::string> said;
        for (const win::Event& e : win::recorder().events("messagebox")) said.push_back(e.field("text"));
        return said;
    };
    ASSERT_FALSE(Vypocet::RunCalculation(model(), program->results, program->graphs));
    const size_t shown = boxes().size();
    ASSERT_GE(shown, 1u);
    EXPECT_NE(boxes().back().find(torques), std::string::npos) << boxes().back();
    ASSERT_FALSE(Vypocet::RunCalculation(model(), program->results, program->graphs));
    EXPECT_EQ(boxes().size(), shown);  // the program's own run says it once
    int n = 0;
    for (forms::Menu* command : {&form().mnuToolsHTMLRecord, &form().mnuToolsRecord}) {
        SCOPED_TRACE(command->Name());
        command->OnClick();
        ASSERT_EQ(boxes().size(), shown + ++n);
        EXPECT_NE(boxes().back().find(torques), std::string::npos) << boxes().back();
    }
    EXPECT_FALSE(std::filesystem::exists(root.path() + "/tmp/CalcProt.htm"));
}

}  // namespace

// With the log window and its balloon tips on, a refused torque or line load is marked beside its
// box in the load frame, and the log window opens.
TEST_F(ReportCommandsTest, ARefusedTorqueOrLineLoadIsMarkedBesideItsBox) {
    const struct {
        double LoadRecord::*value;
        int box;   // TextM(2) or TextQ(0)
    } cases[] = {{&LoadRecord::ZM2, 2}, {&LoadRecord::ZQ0, 0}};
    InfoWndSeam seam;
    for (const char* name : {"UseVelbrantinProject", "ShowToolTip", "ShowLogsWindow"})
        win::regSetString(HKEY_CURRENT_USER, "Software\\Dulmo\\Calcs\\Common\\InfoWND", name, "1");
    win::regSetString(HKEY_CURRENT_USER, "Software\\Dulmo\\Calcs\\Common\\InfoWND", "UseVelbrantInCalc", "2");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box == 2 ? "torque" : "line load");
        InfoWnd::ResetAssistant();
        Start("ISO", "mm");
        program->InitMainWindow();  // the program sets its hooks
        Common::SetAssistant(&seam);
        form().Show();
        InfoWnd::InitAssistant();
        Wizard::SetWizardMode(2, false);
        AddSupport(model(), 0);
        AddSupport(model(), 120);
        AddLoad(model(), 60).*c.value = 5000;  // nothing takes it
        InfoWnd::GetInfoWnd().SetOnStartCalculation();
        ASSERT_FALSE(Vypocet::RunCalculation(model(), program->results, program->graphs, true));
        EXPECT_TRUE(InfoWnd::IsLogWindowShown());
        forms::TextBox& box = c.box == 2 ? form().TextM(2) : form().TextQ(0);
        frmInfoButton& host = InfoWnd::HostForm();
        forms::ScreenRectangle shown, marker;
        forms::GetWindowRect(box.hWnd(), shown);
        bool beside = false;
        for (int i = 1; i <= InfoWnd::GetMarkers().GetPicErrorCount(); ++i) {
            if (!host.imgInfoError.Exists(i) || !host.imgInfoError(i).Visible()) continue;
            forms::GetWindowRect(host.imgInfoError(i).hWnd(), marker);
            beside = beside || (marker.left == shown.right + 3 && marker.top < shown.bottom && marker.bottom > shown.top);
        }
        EXPECT_TRUE(beside);
    }
    InfoWnd::ResetAssistant();
    Wizard::ResetWizardMode();
    Common::SetAssistant(nullptr);
}
