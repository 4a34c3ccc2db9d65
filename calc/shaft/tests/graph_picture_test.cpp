// Result graphs drawn on a picture box and saved as PNG pictures (in the build folder's
// shaft-graphs/): the reduced stress and the deflection of a shaft with an overhang.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "forms/form.h"
#include "forms/picture.h"
#include "forms/picturebox.h"
#include "forms/runtime.h"
#include "shaft/graphs.h"
#include "shaft/picture_graph_canvas.h"
#include "shaft_fixture.h"

namespace fs = std::filesystem;
using namespace shafttest;

namespace {

class GraphForm : public forms::Form {
public:
    GraphForm() : Form("frmGraph") {
        box.SetBorderStyle(0);
        box.Move(0, 0, 640 * 15, 240 * 15);
        box.SetAutoRedraw(true);
    }
    forms::PictureBox box{*this, "PictureGraf"};
};

// Stepped shaft 40/60/45 on supports at 0 and 800 with an overhang to 1000, a force and a
// torque pair.
ShaftModel Stepped() {
    ShaftModel m = MakeShaft({{40, 200}, {60, 450}, {45, 350}});
    AddSupport(m, 0);
    AddSupport(m, 800);
    AddLoad(m, 350).ZF0 = 4000;
    AddLoad(m, 350).ZM2 = 3e5;
    AddLoad(m, 1000).ZF0 = 1500;
    m.Loads.back().ZM2 = -3e5;
    return m;
}

int Count(const forms::Picture& p, forms::Color color) {
    int n = 0;
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x) n += p.Pixel(x, y) == color;
    return n;
}

TEST(GraphPicture, ReducedStressAndDeflection) {
    forms::Runtime runtime;
    GraphForm form;
    ShaftModel m = Stepped();
    ShaftResults r = Solve(m);
    ShaftGraphs g;
    fs::path folder = fs::path(std::getenv("TORQVANE_BUILD")) / "shaft-graphs";
    fs::create_directories(folder);
    PictureGraphCanvas canvas(form.box);

    Vypocet::ComputeReducedStressGraph(m, r, g);
    Vypocet::DrawGraph(canvas, m, r, g.GraphValues);
    forms::Picture stress = form.box.GetImage();
    forms::SavePng(stress, (folder / "reduced_stress.png").string());
    // The curve is drawn, the supports and loads are marked; the largest stress lies near the
    // top of the picture.
    EXPECT_GT(Count(stress, forms::vbRed), 600);
    EXPECT_GT(Count(stress, forms::vbBlue), 2 * 200);
    double xMax = r.ResultX[g.SigmaMaxIndex];
    int px = static_cast<int>(form.box.ToPixelX(xMax) + 0.5);
    int top = stress.Height();
    for (int y = 0; y < stress.Height(); ++y)
        if (stress.Pixel(px, y) == forms::vbRed) top = std::min(top, y);
    EXPECT_LT(top, stress.Height() / 10);

    g.GraphPlane = 0;
    Vypocet::SelectPlaneGraph(r.ResultDeflection, g);
    Vypocet::DrawGraph(canvas, m, r, g.GraphValues);
    forms::Picture deflection = form.box.GetImage();
    forms::SavePng(deflection, (folder / "deflection.png").string());
    EXPECT_GT(Count(deflection, forms::vbRed), 600);
    EXPECT_TRUE(fs::exists(folder / "deflection.png"));
}

}  // namespace
