// The beam picture: scale and symbols (looked at as PNG files), the drag grid, the element of a
// position at element joints, the hit tolerance in pixels and the drag that stores a snapped
// position only once it moved.

#include <gtest/gtest.h>

#include "beam/beam_picture.h"
#include "beam_shell_fixture.h"
#include "forms/keys.h"
#include "forms/picture.h"
#include "picture_fixture.h"

namespace beamtest {
namespace {

using namespace BeamPictureRules;

TEST(BeamPictureRules, GridAndSnap) {
    struct Row {
        float length, x, snapped;
    };
    const Row rows[] = {
        {1000, 337.9f, 336},   // 0 grid 2
        {3500, 1234.5f, 1230}, // 1 grid 10
        {3499, 1234.5f, 1230}, // 2 grid 5
        {349, 12.34f, 12},     // 3 grid 0.5
        {3, 1.2345f, 1.23f},   // 4 grid 0.005
        {1000, 1000, 1000},    // 5 the end stays
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(Snap(rows[i].x, rows[i].length), rows[i].snapped);
    }
    EXPECT_FLOAT_EQ(SnapGrid(3.5f), 0.01f);
    EXPECT_FLOAT_EQ(SnapGrid(0), 0.005f);
}

TEST(BeamPictureRules, ElementOfPositionAtJoints) {
    BeamModel m = MakeBeam(3, 1000);
    int16_t element = 0;
    double position = 0;
    ASSERT_TRUE(ElementAt(m, 1000, element, position));
    EXPECT_EQ(element, 1);  // a joint belongs to the element on its left
    EXPECT_EQ(position, 1000);
    ASSERT_TRUE(ElementAt(m, 2345.678f, element, position));
    EXPECT_EQ(element, 3);
    EXPECT_DOUBLE_EQ(position, 345.68);
    EXPECT_FALSE(ElementAt(m, 3001, element, position));
    EXPECT_EQ(ElementUnder(m, 3001), 3);
    EXPECT_EQ(ElementUnder(m, 1000), 1);
}

class BeamPictureTest : public BeamShellTest {
protected:
    BeamPictureTest() : m(MakeBeam(2, 500)), window(m) {
        AddSupport(m, 0).axial = 1;
        AddSupport(m, 1000);
        AddLoad(m, 300);
        AddLoad(m, 700);
    }
    void Save(const std::string& name) {
        forms::SavePng(window.PictureBeam.GetImage(), root.native(name));
        if (const char* dir = std::getenv("BEAM_PICTURES"))
            forms::SavePng(window.PictureBeam.GetImage(), std::string(dir) + "/" + name);
    }
    // Whether any pixel of a column of the picture between two y values has the colour.
    bool ColumnHas(double x, double y1, double y2, forms::Color colour) {
        forms::PictureBox& p = window.PictureBeam;
        const double step = (y2 - y1) / 50;
        for (int i = 0; i <= 50; ++i)
            if (p.Point(x, y1 + i * step) == static_cast<long>(colour)) return true;
        return false;
    }
    BeamModel m;
    PictureWindow window;
};

TEST_F(BeamPictureTest, ScaleAndSymbolsByTab) {
    window.tab = 1;
    m.CurrentElement = 2;
    window.picture.DrawBeam();
    Save("beam_tab1.png");
    forms::PictureBox& p = window.PictureBeam;
    EXPECT_DOUBLE_EQ(p.ScaleLeft(), -25);
    EXPECT_NEAR(p.ScaleWidth(), 1050, 1e-3);
    EXPECT_NEAR(p.ScaleTop(), -p.ScaleHeight() / 2, 1e-3);
    EXPECT_NEAR(p.ScaleTop(), 1050 * 1950.0 / 10380 / 2, 1e-2);
    const double d = -p.ScaleHeight() / 9;
    // Beam tab: no support below the axis, the current element in blue.
    EXPECT_FALSE(ColumnHas(1000, -0.2 * d, -d, forms::vbBlack));
    EXPECT_TRUE(ColumnHas(750, 0, p.ScaleTop(), forms::vbBlue));
    EXPECT_FALSE(ColumnHas(250, 0, p.ScaleTop(), forms::vbBlue));

    window.tab = 2;
    window.currP = 1;
    window.currZ = 0;
    window.picture.DrawBeam();
    Save("beam_tab2.png");
    EXPECT_FLOAT_EQ(window.picture.SymbolSize(), static_cast<float>(d));
    EXPECT_TRUE(ColumnHas(1000, -0.2 * d, -0.8 * d, forms::vbBlue));  // the current support, filled
    EXPECT_TRUE(ColumnHas(0, -0.2 * d, -0.8 * d, forms::vbBlack));
    EXPECT_TRUE(ColumnHas(300, 0.2 * d, 1.2 * d, forms::vbBlue));  // the current load
    EXPECT_TRUE(ColumnHas(700, 0.2 * d, 1.2 * d, forms::vbBlack));
    EXPECT_FALSE(ColumnHas(750, 0, p.ScaleTop(), forms::vbBlue));  // no element highlight
}

TEST_F(BeamPictureTest, HitToleranceIsTwelvePixels) {
    window.picture.DrawBeam();
    const double below = -window.picture.SymbolSize() / 2;
    window.picture.MouseDown(1, 0, window.PixelsRight(1000, -13), below);
    EXPECT_EQ(window.calls, std::vector<std::string>{"support 1"});  // made current ...
    EXPECT_EQ(window.picture.DragMode(), BeamPicture::kNoDrag);     // ... but not dragged
    window.picture.MouseUp(1, 0, window.PixelsRight(1000, -13), below);

    window.calls.clear();
    window.picture.MouseDown(1, 0, window.PixelsRight(300, 11), 0.5);
    EXPECT_EQ(window.calls, std::vector<std::string>{"load 0"});
    EXPECT_EQ(window.picture.DragMode(), BeamPicture::kDragLoad);
    EXPECT_EQ(window.pointer, forms::vbSizeWE);

    window.calls.clear();
    window.picture.MouseDown(1, 0, 500, 0);  // on the axis: the supports
    EXPECT_EQ(window.calls, std::vector<std::string>{"support 0"});  // equal distance: the lower index
}

TEST_F(BeamPictureTest, DragStoresSnappedPositionOnlyAfterMoving) {
    window.picture.DrawBeam();
    const double y = -window.picture.SymbolSize() / 2;
    forms::PictureBox& p = window.PictureBeam;

    // Two pixels are not a drag: nothing is stored.
    window.picture.MouseDown(1, 0, 1000, y);
    window.picture.MouseMove(1, 0, window.PixelsRight(1000, -2), y);
    EXPECT_EQ(p.DrawMode(), forms::vbCopyPen);
    window.picture.MouseUp(1, 0, window.PixelsRight(1000, -2), y);
    EXPECT_EQ(m.Supports[1].PShaftID, 2);
    EXPECT_EQ(m.Supports[1].PXrel, 500);
    EXPECT_EQ(window.pointer, forms::vbDefault);

    // Away and back: the XOR outline leaves no trace, the snapped start position is stored.
    window.calls.clear();
    window.picture.MouseDown(1, 0, 1000, y);
    const forms::Picture pressed = p.GetImage().Clone();
    window.picture.MouseMove(1, 0, window.PixelsRight(1000, -10), y);
    EXPECT_EQ(p.DrawMode(), forms::vbXorPen);
    window.picture.MouseMove(1, 0, 337.9, y);
    // Only the outline at 337.9 differs from the picture at the press: the first one is erased.
    const double d = window.picture.SymbolSize();
    const int from = static_cast<int>(p.ToPixelX(337.9 - d)), to = static_cast<int>(p.ToPixelX(337.9 + d));
    const forms::Picture dragged = p.GetImage();
    for (int px = 0; px < dragged.Width(); ++px)
        for (int py = 0; py < dragged.Height() && (px < from || px > to); ++py)
            ASSERT_EQ(dragged.Pixel(px, py), pressed.Pixel(px, py)) << px << "," << py;
    EXPECT_EQ(m.Supports[1].PShaftID, 1);
    EXPECT_DOUBLE_EQ(m.Supports[1].PXrel, 336);  // the boxes follow the drag
    window.picture.MouseMove(1, 0, 1000.7, y);
    window.picture.MouseUp(1, 0, 1000.7, y);
    EXPECT_EQ(window.calls, (std::vector<std::string>{"support 1", "move support"}));
    EXPECT_EQ(m.Supports[1].PShaftID, 2);
    EXPECT_EQ(m.Supports[1].PXrel, 500);  // beyond the end: the end of the last element
    EXPECT_EQ(p.DrawMode(), forms::vbCopyPen);
    EXPECT_TRUE(p.GetImage().SamePixels(pressed));
}

TEST_F(BeamPictureTest, BeamWithoutLengthDrawsNothing) {
    for (BeamElement& e : m.Elements) e.L = 0;
    window.picture.DrawBeam();  // no scale of zero width, no division by the length
    EXPECT_EQ(m.TotalLength, 0);
}

}  // namespace
}  // namespace beamtest
