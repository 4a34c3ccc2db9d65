// The result graphs: the suggested and accepted sample counts, the read-out, cursor keys and
// mouse index, the flat graph's range, the .dat file (and a file that cannot be written), and a
// picture of a graph to look at.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "beam/graphs.h"
#include "beam/result_graphs.h"
#include "beam_shell_fixture.h"
#include "forms/dialogs.h"
#include "forms/picture.h"
#include "picture_fixture.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/recorder.h"

namespace beamtest {
namespace {

using namespace ResultGraphs;

TEST(ResultGraphs, SuggestedSampleCount) {
    struct Row {
        double length;
        int count;
    };
    const Row rows[] = {
        {1000, 1000},  // 0
        {5000, 1000},  // 1 c = 5
        {100, 1000},   // 2 c = 0.1
        {3500, 700},   // 3 c = 5
        {0, 0},        // 4 no length: nothing suggested, no endless search
        {-20, 0},      // 5
        {std::numeric_limits<double>::quiet_NaN(), 0},  // 6
        {std::numeric_limits<double>::infinity(), 0},   // 7
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(SuggestedSampleCount(rows[i].length), rows[i].count);
    }
    // Extreme lengths end with an answer or none.
    const int tiny = SuggestedSampleCount(1e-300);
    EXPECT_TRUE(tiny == 0 || (tiny >= 600 && tiny <= 1500));
}

TEST(ResultGraphs, AcceptedSampleCount) {
    struct Row {
        const char* text;
        const char* accepted;
        bool beep;
    };
    const Row rows[] = {
        {"50", "100", true},       // 0
        {"0", "100", true},        // 1
        {"35000", "32000", true},  // 2
        {"99999", "32000", true},  // 3
        {"250.7", "250", true},    // 4 the integer part, the cut said
        {"1E999", "600", false},   // 5 beyond any number: the last accepted text
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        bool beep = !rows[i].beep;
        EXPECT_EQ(AcceptSampleCount(rows[i].text, "600", beep), rows[i].accepted);
        EXPECT_EQ(beep, rows[i].beep);
    }
}

TEST(ResultGraphs, CursorKeysAndMouse) {
    EXPECT_EQ(KeyStep(595, 0, 600, 39, 2), 595);  // Ctrl+Right 5 before the end: no step
    EXPECT_EQ(KeyStep(595, 0, 600, 39, 0), 596);
    EXPECT_EQ(KeyStep(20, 0, 600, 37, 2), 10);
    EXPECT_EQ(KeyStep(0, 0, 600, 37, 0), 0);
    EXPECT_EQ(KeyStep(10, 0, 600, 40, 0), 10);  // another key

    BeamModel m = MakeBeam(1, 1000);
    m.TotalLength = 1000;
    m.results.ndx = 600;
    for (int k = 0; k <= 600; ++k) m.results.SampleX.push_back(static_cast<float>(1000.0 * k / 600));
    EXPECT_EQ(IndexAtMouse(m, 1000), 600);
    EXPECT_EQ(IndexAtMouse(m, -15), 0);
    EXPECT_EQ(IndexAtMouse(m, 2000), 600);
    EXPECT_EQ(IndexAtMouse(m, 500.5), 300);  // 300.3 + 0.49
    m.Unit = "in";
    EXPECT_EQ(IndexAtMouse(m, 1.6), 0);  // inch: no rounding
    m.TotalLength = 0;
    EXPECT_EQ(IndexAtMouse(m, 10), 0);
}

class ResultGraphsTest : public BeamShellTest {
protected:
    ResultGraphsTest() : m(MakeBeam(1, 1000)), window(m) {
        AddSupport(m, 0).axial = 1;
        AddSupport(m, 1000);
        AddLoad(m, 400).ZF[0] = 1000;
    }
    BeamModel m;
    PictureWindow window;
};

TEST_F(ResultGraphsTest, DeflectionGraphAndReadOut) {
    ASSERT_TRUE(Calculate(m));
    window.picture.DrawBeam();
    FillTabValues(m, kDeflectionTab, 0, window.messages);
    const int v = InitialIndex(m, kDeflectionTab);
    EXPECT_NEAR(m.results.SampleX[size_t(v)], 1000 - 1000 / std::sqrt(3.0) * std::sqrt(1 - 0.16), 3);
    DrawGraf(window.PictureGraf, m, window.picture);
    DrawCursor(window.PictureGraf, m, v);
    DrawCursor(window.PictureGraf, m, v + 40);  // the first cursor is erased
    forms::SavePng(window.PictureGraf.GetImage(), root.native("deflection.png"));
    if (const char* dir = std::getenv("BEAM_PICTURES"))
        forms::SavePng(window.PictureGraf.GetImage(), std::string(dir) + "/deflection.png");
    EXPECT_EQ(ReadOutValue(m, kDeflectionTab, v), StringsUtils::FormatRounded(m.results.GraphValues[size_t(v)] * 1000.0, 4));
    EXPECT_EQ(ReadOutX(m, 0), "0");
    EXPECT_EQ(ValueUnitCaption(m, kDeflectionTab), "µm");
    EXPECT_EQ(ValueUnitCaption(m, kRotationTab), "E-3 rad");
    forms::PictureBox& g = window.PictureGraf;
    const double xv = m.results.SampleX[size_t(v)], xw = m.results.SampleX[size_t(v + 40)];
    EXPECT_NE(g.Point(xw, 0), g.Point(xv + 0.001, 0));
    EXPECT_DOUBLE_EQ(g.ScaleLeft(), window.PictureBeam.ScaleLeft());  // lined up with the beam
}

TEST_F(ResultGraphsTest, FlatGraphRange) {
    ASSERT_TRUE(Calculate(m));
    window.picture.DrawBeam();
    m.results.GraphValues.assign(m.results.GraphValues.size(), 5.0f);
    DrawGraf(window.PictureGraf, m, window.picture);
    // 4 .. 6 with 0 included: 0 .. 6 and 2 % margins.
    EXPECT_NEAR(window.PictureGraf.ScaleTop(), 6.12, 1e-5);
    EXPECT_NEAR(window.PictureGraf.ScaleTop() + window.PictureGraf.ScaleHeight(), -0.12, 1e-5);
}

TEST_F(ResultGraphsTest, GraphDataFile) {
    ASSERT_TRUE(Calculate(m));
    FillTabValues(m, 5, 0, window.messages);
    const std::string text = GraphDataText(m);
    size_t lines = 0;
    for (size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
    EXPECT_EQ(lines, 602u);  // ndx 600 and the place where the deflection peaks
    EXPECT_EQ(text.substr(0, 4), " 0, ");
    EXPECT_NE(text.find("\r\n 1000,"), std::string::npos);

    forms::CommonDialog dialog(window.form, "CmDialog1");
    const std::string path = win::windowsPath(root.native("moment.dat"));
    win::answers().push(path);
    EXPECT_TRUE(SaveGraphData(dialog, m, window.messages));
    EXPECT_EQ(root.read("moment.dat"), text);
    EXPECT_EQ(dialog.DefaultExt, "dat");

    win::answers().push("{Cancel}");
    EXPECT_FALSE(SaveGraphData(dialog, m, window.messages));
    EXPECT_TRUE(window.messages.warnings.empty());

    // A folder that does not exist: the user is told, not left believing it was saved.
    const std::string bad = win::windowsPath(root.native("missing/folder/x.dat"));
    win::answers().push(bad);
    EXPECT_FALSE(SaveGraphData(dialog, m, window.messages));
    ASSERT_EQ(window.messages.WarningNumbers(), std::vector<int>{kMsgGraphNotSaved});
    EXPECT_EQ(window.messages.warnings[0].suffix, " " + bad);
}

}  // namespace
}  // namespace beamtest
