// The calculation page's result tabs: the cursor's point and read-out, the .dat graph file, the
// tabs that calculate first (and fall back to the inputs when that fails), the plane choice,
// the keyboard and mouse on the graph, the XOR cursor, and both Save buttons.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "forms/comctl.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/keys.h"
#include "forms/picture.h"
#include "forms/picturebox.h"
#include "shaft/calc_run.h"
#include "shaft/result_tabs.h"
#include "shaft/text_report.h"
#include "shaft_fixture.h"
#include "shaft_shell_fixture.h"
#include "shell/multimsg.h"
#include "shell/strings_utils.h"
#include "vbrt/numtext.h"
#include "win/recorder.h"

namespace fs = std::filesystem;
using namespace shafttest;

namespace {

// Splits at the line feed alone, so the carriage return of a CRLF line stays at the end of its
// entry. A final line break adds no empty entry, which lets the tests count lines exactly.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(GraphCursor, PointOfAPositionAndReadout) {
    // The index is x / L * ndx, rounded and held to 0..ndx: 150.1 / 300 * 600 = 300.2 gives 300,
    // and 310 would give 620 but stops at 600. A shaft of length 0 gives point 0 instead of a
    // division.
    struct Point {
        int ndx;
        double L, x;
        int point;
    } points[] = {{600, 300, 150.1, 300}, {600, 300, -20, 0}, {600, 300, 310, 600}, {100, 1000, 1000, 100},
                  {100, 0, 50, 0}};
    for (const Point& p : points) EXPECT_EQ(Vypocet::GraphCursorIndex(p.ndx, p.L, p.x), p.point) << p.x;

    // Tab 6 shows its value times 1000 in millimetres and times 1000000 in inches (0.0001 reads
    // 100); tab 5 takes times 1000 in both systems. The other tabs listed are not scaled, and
    // 1234.56789 is cut to three decimals by rounding.
    struct Readout {
        int tab;
        double value;
        bool inch;
        const char* text;
    } readouts[] = {{6, 0.0123, false, "12.3"}, {6, 0.0001, true, "100"}, {5, 0.000456, false, "0.456"},
                    {5, 0.000456, true, "0.456"}, {4, 1234.56789, false, "1234.568"}, {11, -3.5, true, "-3.5"}};
    for (const Readout& r : readouts) EXPECT_EQ(Vypocet::GraphReadout(r.tab, r.value, r.inch), r.text) << r.tab;
}

TEST(GraphFile, NdxPlusOneLinesOfSingleNumbers) {
    ShaftModel m = MakeShaft({{40, 120}, {50, 180}});
    m.ndx = 600;
    AddSupport(m, 0);
    AddSupport(m, 300);
    AddLoad(m, 100.3).ZF0 = 1000;  // a station off the grid: result points beyond the grid's
    ShaftResults r = Solve(m);
    // Without more result points than the 601 of the grid, the line count below could not tell
    // grid lines from raw result points.
    ASSERT_GT(r.ResultX.size(), 601u);
    ShaftGraphs g;
    Vypocet::SelectPlaneGraph(r.ResultMoment, g);
    std::vector<std::string> lines = Lines(Vypocet::GraphFileText(r, g.GraphValues));
    ASSERT_EQ(lines.size(), 601u);
    // Str keeps a leading space for the sign of a number that is not negative and drops the zero
    // before the decimal point, hence " 0" and " .5". The carriage return is what Lines leaves of
    // the CRLF.
    EXPECT_EQ(lines.front(), " 0, 0\r");
    EXPECT_EQ(lines[1].substr(0, 5), " .5, ");
    EXPECT_EQ(lines.back().substr(0, 5), " 300,");
    EXPECT_EQ(lines[200], " 100," + vbrt::Str(static_cast<float>(r.At(g.GraphValues, 100))) + "\r");

    // A minus sign takes the place of the leading space, so nothing stands between the comma and
    // the number.
    std::vector<double> negative(g.GraphValues.size(), -0.25);
    EXPECT_EQ(Lines(Vypocet::GraphFileText(r, negative))[1], " .5,-.25\r");
    EXPECT_EQ(Vypocet::GraphFileText(ShaftResults{}, {}), "");
}

class CalcPage : public forms::Form {
public:
    CalcPage() : Form("frmMain") {
        for (int k = 1; k <= 12; ++k) CalcTab.Add();
        for (int i = 0; i <= 2; ++i) OptionRovina.Create(i);
        // Sizes are in twips, 15 to a pixel: the graph is 400 x 100 pixels.
        PictureGraf.Move(120, 360, 400 * 15, 100 * 15);
    }
    forms::TabStrip CalcTab{*this, "CalcTab"};
    forms::PictureBox PictureGraf{*this, "PictureGraf"};
    forms::ControlArray<forms::OptionButton> OptionRovina{*this, "OptionRovina"};
    forms::CommandButton cmdReport{*this, "cmdReport"}, cmdSaveGraf{*this, "cmdSaveGraf"};
};

class ResultTabsTest : public ShaftShellTest {
protected:
    // The shaft is 200 mm long with ndx 200, so points lie 1 mm apart and a cursor index equals
    // its position in millimetres. The cursor test relies on this.
    void SetUp() override {
        ShaftShellTest::SetUp();
        model = MakeShaft({{40, 100}, {50, 100}});
        AddSupport(model, 0).axial = 1;
        AddSupport(model, 200);
        AddLoad(model, 80).ZF0 = 2000;
        // A force in the second direction as well, of another size, makes the graphs of the two
        // planes differ.
        model.Loads.back().ZF1 = -700;
        model.ndx = 200;
    }
    ShaftModel model;
    ShaftResults results;
    ShaftGraphs graphs;
    CalcPage page;
    int calculations = 0;
    // Declared last because it is built from the members above and must be destroyed before them.
    // The model is still empty at this point; SetUp fills it later, and the callback reads it
    // through this at each calculation. The counter shows when a tab calculates again.
    ResultTabs tabs{page, model, results, graphs, [this] {
                        ++calculations;
                        return Vypocet::RunCalculation(model, results, graphs);
                    }};
};

TEST_F(ResultTabsTest, GraphTabsCalculateFirstAndFollowThePlane) {
    page.CalcTab.Select(4);
    EXPECT_EQ(calculations, 1);
    EXPECT_TRUE(tabs.FrameGraf.Visible());
    EXPECT_FALSE(tabs.FrameInput.Visible());
    EXPECT_TRUE(page.OptionRovina(0).Visible());
    EXPECT_EQ(tabs.lblValUnit.Caption(), MultiMsg::GetProgramMessage(114));
    // A copy of the first plane's pixels, to compare with the graph drawn after the plane changes.
    forms::Picture xy = tabs.PictureGraf.GetImage().Clone();
    page.OptionRovina(1).SetValue(true);
    EXPECT_EQ(graphs.GraphPlane, 1);
    EXPECT_FALSE(tabs.PictureGraf.GetImage().SamePixels(xy));
    EXPECT_EQ(calculations, 1);  // the results are still valid

    // This tab's graph has no plane to choose, so the options must disappear.
    page.CalcTab.Select(9);
    EXPECT_FALSE(page.OptionRovina(0).Visible());
    page.CalcTab.Select(6);  // the cursor goes to the largest deflection
    EXPECT_EQ(tabs.HScroll1.Max(), 200);
    EXPECT_EQ(tabs.TextGrafVal.Text(), Vypocet::GraphReadout(6, graphs.GraphValues[graphs.GraphMaxIndex], false));
    // Guards the check above, which would also hold for a graph of zeros.
    EXPECT_NE(tabs.TextGrafVal.Text(), "0");

    page.CalcTab.Select(2);
    EXPECT_TRUE(tabs.FrameOutput.Visible());
    EXPECT_EQ(tabs.txtReport.Text(), Vypocet::BuildResultsText(model, results, graphs));
    // The report box ends without a line break; the Save button adds it when it writes the file.
    EXPECT_EQ(tabs.txtReport.Text().substr(tabs.txtReport.Text().size() - 2) == "\r\n", false);
}

TEST_F(ResultTabsTest, FailedCalculationGoesBackToTheInputs) {
    model.Supports.pop_back();  // one support cannot hold the shaft
    page.CalcTab.Select(3);
    // The tab strip itself must return to the first tab, otherwise it would mark a graph while the
    // inputs are shown.
    EXPECT_EQ(page.CalcTab.SelectedIndex(), 1);
    EXPECT_TRUE(tabs.FrameInput.Visible());
    EXPECT_FALSE(tabs.FrameGraf.Visible());
}

TEST_F(ResultTabsTest, CursorByKeysAndMouseDrawnWithTheXorPen) {
    page.CalcTab.Select(3);
    // Draws the same line as the tab's own cursor. With the XOR pen a second drawing restores the
    // pixels, so one call erases a cursor and the next puts it back.
    auto cursorLine = [&](double x) {
        tabs.PictureGraf.Line(x, tabs.PictureGraf.ScaleTop(), x,
                              tabs.PictureGraf.ScaleTop() + tabs.PictureGraf.ScaleHeight(), forms::RGB(0, 255, 0));
    };
    cursorLine(0);  // the graph without the first cursor
    forms::Picture graph = tabs.PictureGraf.GetImage().Clone();
    // Put back, because the next move erases the old cursor by drawing over it; on a clean graph
    // that would leave a line behind.
    cursorLine(0);
    tabs.HScroll1.SetValue(5);
    // Each row starts from the point the row before left. Ctrl steps by 10: from 5 to the left it
    // would pass the start, so the cursor stays, while from 4 to the right it reaches 14. The Up
    // key does not move it.
    struct Key {
        int key, shift, point;
    } keys[] = {{forms::vbKeyLeft, forms::vbCtrlMask, 5}, {forms::vbKeyLeft, 0, 4}, {forms::vbKeyRight, forms::vbCtrlMask, 14},
                {forms::vbKeyUp, 0, 14}};
    for (Key k : keys) {
        int key = k.key, shift = k.shift;
        tabs.PictureGraf.OnKeyDown(key, shift);
        EXPECT_EQ(tabs.HScroll1.Value(), k.point) << k.key;
    }
    EXPECT_EQ(tabs.TextGrafX.Text(), "14");  // 14 points of 1 mm
    // A click goes to the nearest point, 150.6 to 151; a move with the right button is ignored,
    // and a click beyond the shaft stops at the last point, 200.
    tabs.PictureGraf.OnMouseDown(forms::vbLeftButton, 0, 150.6, 0);
    EXPECT_EQ(tabs.HScroll1.Value(), 151);
    tabs.PictureGraf.OnMouseMove(forms::vbRightButton, 0, 20, 0);
    EXPECT_EQ(tabs.HScroll1.Value(), 151);
    tabs.PictureGraf.OnMouseDown(forms::vbLeftButton, 0, 999, 0);
    EXPECT_EQ(tabs.HScroll1.Value(), 200);

    // Only the last cursor is left on the graph: drawing it again where it stands erases it.
    forms::Picture shown = tabs.PictureGraf.GetImage().Clone();
    // Shows that a cursor is really visible, so that the equality below proves it was erased and
    // not that none was drawn.
    EXPECT_FALSE(shown.SamePixels(graph));
    cursorLine(200);
    EXPECT_TRUE(tabs.PictureGraf.GetImage().SamePixels(graph));
}

TEST_F(ResultTabsTest, SaveButtonsWriteTheResultsTextAndTheGraph) {
    page.CalcTab.Select(2);
    page.cmdReport.OnClick();
    // The second click must replace the file: appended text would fail the same comparison.
    EXPECT_EQ(root.read("tmp/temp.txt"), tabs.txtReport.Text() + "\r\n");
    page.cmdReport.OnClick();  // written again, the same
    EXPECT_EQ(root.read("tmp/temp.txt"), tabs.txtReport.Text() + "\r\n");
    int notepads = 0;
    // Each click on the report button also opens the file in Notepad, so two clicks leave two
    // events.
    for (const win::Event& e : win::recorder().events()) notepads += e.line().find("notepad.exe") != std::string::npos;
    EXPECT_EQ(notepads, 2);

    page.CalcTab.Select(6);
    // The answer queued for the file dialog has no extension; the file is written with .dat added.
    // Its 201 lines are ndx + 1.
    win::answers().push(root.native("tmp/deflection"));
    page.cmdSaveGraf.OnClick();
    EXPECT_EQ(Lines(root.read("tmp/deflection.dat")).size(), 201u);
    // In the window's unit (µm), as the cursor's read-out says it.
    EXPECT_EQ(root.read("tmp/deflection.dat"), Vypocet::GraphFileText(results, graphs.GraphValues, 1000));
    // Makes sure the factor 1000 matters here, so the equality above cannot pass with unscaled
    // values.
    EXPECT_NE(root.read("tmp/deflection.dat"), Vypocet::GraphFileText(results, graphs.GraphValues));

    // A cancelled dialog and a bare file pattern both count as no name: SaveGraph returns false
    // and no file named only by its extension appears.
    for (const char* answer : {"{Cancel}", "*.txt"}) {
        win::answers().push(answer);
        EXPECT_FALSE(tabs.SaveGraph()) << answer;
    }
    EXPECT_FALSE(fs::exists(root.native("tmp/.dat")));
}

}  // namespace
