// The main window's result tabs and picture: when a tab calculates, a failed calculation taking
// the user back, the summary text (golden) after Calc, the graph with its read-out, plane options
// and .dat file, and a support dragged in the picture on the Input tab.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "beam/result_graphs.h"
#include "beam_fixture.h"
#include "beam_window_fixture.h"
#include "forms/keys.h"
#include "forms/picture.h"
#include "win/paths.h"

namespace beamtest {
namespace {

class ResultTabsTest : public BeamWindowTest {
protected:
    void SetUp() override {
        BeamWindowTest::SetUp();
        model().Loads.at(0).ZF[0] = 1000;
        model().Loads.at(0).ZF[1] = 250;
    }
    void Tab(int tab) { main().TabStrip1.UserSelectTab(tab); }
    void SavePicture(forms::PictureBox& box, const std::string& name) {
        forms::SavePng(box.GetImage(), root.native(name));
        if (const char* dir = std::getenv("BEAM_PICTURES")) forms::SavePng(box.GetImage(), std::string(dir) + "/" + name);
    }
};

TEST_F(ResultTabsTest, ResultTabsCalculateOnlyWhenComingFromInput) {
    Tab(4);
    ASSERT_TRUE(model().results.valid);
    EXPECT_TRUE(main().FrameGraf.Visible());
    EXPECT_FALSE(main().FrameBeam.Visible());
    EXPECT_EQ(main().lblValUnit.Caption(), "N");
    model().results.mass = -1;  // a mark that a new calculation would replace
    Tab(5);
    EXPECT_EQ(model().results.mass, -1);
    EXPECT_EQ(main().RememberedTab, 5);
    Tab(2);
    Tab(5);
    EXPECT_NE(model().results.mass, -1);

    // Torsion and tension offer no planes; the plane chosen before applies again afterwards.
    main().OptionRovina(1).SetValue(true);
    EXPECT_EQ(program->results.GraphPlane(), 1);
    Tab(10);
    EXPECT_FALSE(main().OptionRovina(0).Visible());
    Tab(9);
    EXPECT_TRUE(main().OptionRovina(0).Visible());
    EXPECT_EQ(program->results.GraphPlane(), 1);

    // A calculation that fails on the way from the Input tab leaves the user there.
    Tab(2);
    model().Supports.resize(1);
    Tab(7);
    EXPECT_EQ(main().TabStrip1.SelectedIndex(), 2);
    EXPECT_EQ(main().RememberedTab, 2);
    EXPECT_TRUE(main().FrameInput.Visible());
    EXPECT_FALSE(main().FrameGraf.Visible());
}

TEST_F(ResultTabsTest, CalcShowsTheSummary) {
    // A caller that keeps the view (Database) calculates without showing the summary, once.
    main().KeepViewOnCalc = true;
    main().cmdCalc_Click(1);
    EXPECT_TRUE(main().FrameBeam.Visible());
    EXPECT_FALSE(main().FrameOutput.Visible());
    EXPECT_FALSE(main().KeepViewOnCalc);
    main().TabStrip1.Select(1);

    main().cmdCalc(1).OnClick();
    EXPECT_EQ(main().TabStrip1.SelectedIndex(), 3);
    EXPECT_TRUE(main().FrameOutput.Visible());
    const std::string text = main().txtReport.Text();
    if (std::getenv("BEAM_WRITE_GOLDEN")) std::ofstream("/tmp/summary_window.txt", std::ios::binary) << text;
    EXPECT_EQ(text, Golden("summary_window.txt"));
}

TEST_F(ResultTabsTest, DeflectionGraphReadOutAndFile) {
    Tab(7);
    forms::HScrollBar& slider = main().HScroll1;
    EXPECT_EQ(slider.Max(), 600);
    EXPECT_EQ(slider.Value(), model().results.maxDeflectionIndex);  // the largest deflection
    EXPECT_EQ(main().TextGrafX.Text(), "500");
    EXPECT_EQ(main().lblValUnit.Caption(), "µm");
    EXPECT_EQ(main().TextGrafVal.Text(),
              StringsUtils::FormatRounded(model().results.GraphValues[size_t(slider.Value())] * 1000.0, 4));
    SavePicture(main().PictureGraf, "window_deflection.png");
    SavePicture(main().PictureBeam, "window_beam.png");

    // The mouse and the arrow keys move the cursor.
    main().PictureGraf.OnMouseDown(1, 0, 250, 0);
    EXPECT_EQ(slider.Value(), 150);
    EXPECT_EQ(main().TextGrafX.Text(), "250");
    int key = forms::vbKeyRight, shift = forms::vbCtrlMask;
    main().PictureGraf.OnKeyDown(key, shift);
    EXPECT_EQ(slider.Value(), 160);

    const std::string path = win::windowsPath(root.native("deflection.dat"));
    win::answers().push(path);
    main().cmdSaveGraf.OnClick();
    const std::string data = root.read("deflection.dat");
    size_t lines = 0;
    for (size_t at = 0; (at = data.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
    EXPECT_EQ(lines, 601u);
}

TEST_F(ResultTabsTest, ReportPicturesLeaveTheShownGraph) {
    Tab(7);
    const std::vector<float> shown = model().results.GraphValues;
    const std::string img = program->GetReportBlock("PIC5");
    // Linked by its name: the picture is written beside the page.
    EXPECT_EQ(img.rfind("<img src=\"GRAPH5.BMP\" alt=\"", 0), 0u) << img;
    EXPECT_EQ(model().results.GraphValues, shown);  // the deflection read-out is still right
    const forms::Picture moment = forms::LoadPicture(root.native("tmp/GRAPH5.BMP"));
    EXPECT_TRUE(moment.SamePixels(main().picTMP.GetImage()));
    EXPECT_EQ(main().picTMP.Width(), main().PictureGraf.Width());
    SavePicture(main().picTMP, "report_moment.png");
    EXPECT_NE(program->GetReportBlock("PICBEAM").find("BEAM.BMP"), std::string::npos);
    EXPECT_EQ(program->GetReportBlock("PIC12"), "");
    EXPECT_EQ(program->GetReportBlock("PIC07"), "");
}

TEST_F(ResultTabsTest, SupportDraggedOnTheInputTab) {
    Tab(2);
    forms::PictureBox& p = main().PictureBeam;
    const double y = -program->results.Picture().SymbolSize() / 2;
    p.OnMouseDown(1, 0, 1000, y);
    EXPECT_EQ(model().CurrentSupport, 1);
    EXPECT_EQ(main().ComboPID.ListIndex(), 1);
    p.OnMouseMove(1, 0, 900, y);
    p.OnMouseMove(1, 0, 701.3, y);
    EXPECT_EQ(main().TextPx.Text(), "700");  // the boxes follow the drag, on the 2 mm grid
    p.OnMouseUp(1, 0, 701.3, y);
    EXPECT_EQ(model().Supports[1].PXrel, 700);
    EXPECT_EQ(p.DrawMode(), forms::vbCopyPen);
    SavePicture(p, "window_dragged.png");
}

}  // namespace
}  // namespace beamtest
