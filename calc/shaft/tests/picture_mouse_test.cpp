// The shaft picture's mouse editing on a picture box of its own: supports and loads grabbed,
// dragged with an XOR outline and dropped on the grid (the outline erased without a trace),
// elements dragged onto boundaries (a drop off every boundary leaves the picture as it was),
// the element drop table, the nearest support or load, and the symbols drawn in the picture.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "forms/form.h"
#include "forms/keys.h"
#include "forms/picture.h"
#include "forms/picturebox.h"
#include "forms/runtime.h"
#include "forms/timer.h"
#include "forms/uiscript.h"
#include "shaft/picture_mouse.h"
#include "shaft/shaft_picture.h"
#include "shaft/supports_loads.h"
#include "shaft_fixture.h"

namespace fs = std::filesystem;
using namespace shafttest;
using Action = forms::Control::MouseAction;

namespace {

std::vector<int> Order(const ShaftModel& m) {
    std::vector<int> ids;
    for (int i = 1; i <= m.OuterCount; ++i) ids.push_back(static_cast<int>(m.Outer(i).d()));
    return ids;
}

// Five elements told apart by their diameters 1..5 (x 10).
ShaftModel Five() {
    ShaftModel m = MakeShaft({{10, 100}, {20, 100}, {30, 100}, {40, 100}, {50, 100}});
    for (int i = 1; i <= 5; ++i) m.Outer(i).at(kFeatureType) = Plain, m.Outer(i).at(kLeftEdgeKind) = 1, m.Outer(i).at(kRightEdgeKind) = 1;
    return m;
}

TEST(PictureMouse, ElementDropTable) {
    struct Row {
        int pressed, boundary;
        std::vector<int> order;
        bool moved;
    } rows[] = {
        {2, 5, {10, 30, 40, 20, 50}, true},
        {2, 1005, {10, 30, 40, 50, 20}, true},
        {4, 1, {40, 10, 20, 30, 50}, true},
        {2, 2, {10, 20, 30, 40, 50}, false},  // its own left edge
        {2, 3, {10, 20, 30, 40, 50}, false},  // its own right edge
        {5, 1005, {10, 20, 30, 40, 50}, false},
        {2, 0, {10, 20, 30, 40, 50}, false},
        {2, 1004, {10, 20, 30, 40, 50}, false},
    };
    for (const Row& r : rows) {
        ShaftModel m = Five();
        EXPECT_EQ(Module1::DropElement(m, r.pressed, r.boundary), r.moved) << r.pressed << " on " << r.boundary;
        EXPECT_EQ(Order(m), r.order) << r.pressed << " on " << r.boundary;
        EXPECT_EQ(m.OuterCount, 5);
    }
    // A single element stays single, dropped on either of its boundaries.
    for (int b : {1, 1001}) {
        ShaftModel one = MakeShaft({{30, 100}});
        EXPECT_FALSE(Module1::DropElement(one, 1, b));
        EXPECT_EQ(one.OuterCount, 1);
    }
}

// A bore of 15 mm through the first 100 mm: an element dropped there must be wider than the bore.
TEST(PictureMouse, ADroppedElementObeysTheBoreRule) {
    struct Row {
        int pressed, boundary;
        std::vector<int> order;
        bool moved;
    } rows[] = {
        /* 1 */ {3, 1, {20, 30, 10}, false},    // the 10 mm element around the bore
        /* 2 */ {2, 1, {30, 20, 10}, true},
        /* 3 */ {1, 1003, {30, 10, 20}, true},
    };
    for (const Row& r : rows) {
        ShaftModel m = MakeShaft({{20, 100}, {30, 100}, {10, 100}});
        m.InnerCount = 2;
        m.Inner(1).at(kDiameter) = 15, m.Inner(1).at(kLength) = 100;
        m.Inner(2).at(kDiameter) = 0, m.Inner(2).at(kLength) = 200, m.Inner(2).mark = 1;
        EXPECT_EQ(Module1::DropElement(m, r.pressed, r.boundary), r.moved) << r.pressed << " on " << r.boundary;
        EXPECT_EQ(Order(m), r.order) << r.pressed << " on " << r.boundary;
    }
}

TEST(PictureMouse, ClickOnTheSolidMiddlePicksABore) {
    ShaftModel m = MakeShaft({{30, 100}});
    auto bores = [&](std::vector<std::pair<double, int>> rows) {  // length, mark
        m.InnerCount = static_cast<int16_t>(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            m.Inner(static_cast<int>(i) + 1).at(kLength) = rows[i].first;
            m.Inner(static_cast<int>(i) + 1).mark = static_cast<int16_t>(rows[i].second);
        }
    };
    bores({{20, 0}, {60, 1}, {20, 0}});
    EXPECT_EQ(Module1::PickInnerElement(m, 10), 1);
    EXPECT_EQ(Module1::PickInnerElement(m, 50), 1);   // the middle: its left neighbour
    EXPECT_EQ(Module1::PickInnerElement(m, 90), 3);
    bores({{80, 1}, {20, 0}});
    EXPECT_EQ(Module1::PickInnerElement(m, 30), 2);   // the first is the middle: the next one
    EXPECT_EQ(Module1::PickInnerElement(m, 150), 2);  // beyond the end: the last
}

TEST(PictureMouse, NearestSupportOrLoad) {
    ShaftModel m = MakeShaft({{40, 200}});
    AddSupport(m, 20);
    AddSupport(m, 180);
    AddLoad(m, 100);
    AddLoad(m, 100);
    RecordingMessages messages;
    ASSERT_TRUE(Vypocet::ComputeLoadPositions(m, messages));
    double d = 0;
    EXPECT_EQ(Module1::NearestSupportOrLoad(m, 150, 0, d), 1);  // on the axis: the supports
    EXPECT_DOUBLE_EQ(d, 30);
    EXPECT_EQ(Module1::NearestSupportOrLoad(m, 90, 5, d), 0);  // two equal: the first
    EXPECT_EQ(Module1::NearestSupportOrLoad(m, 100, -5, d), 0);  // 80 from both
    m.Loads.clear();
    EXPECT_EQ(Module1::NearestSupportOrLoad(m, 110, 5, d), -1);
}

class MousePictureForm : public forms::Form {
public:
    MousePictureForm() : Form("frmPicture") {
        box.SetBorderStyle(0);
        box.Move(0, 0, 640 * 15, 200 * 15);
        box.SetAutoRedraw(true);
        box.SetBackColor(forms::vbWhite);
        Show();
    }
    forms::PictureBox box{*this, "PictureShaft"};
};

// A shaft in a picture box with the mouse editor on it.
struct Bench {
    explicit Bench(ShaftModel model) : m(std::move(model)) {
        ShaftPictureMouse::Hooks hooks;
        hooks.calcMode = [this] { return calc; };
        hooks.inputTabSelected = [] { return true; };
        hooks.outerMode = [] { return true; };
        hooks.detailView = [] { return false; };
        hooks.redraw = [this](int marker) { Draw(form.box, marker); };
        hooks.elementMoved = [this] { ++moved; };
        hooks.pick = [this](double x) { picked.push_back(Module1::FindElementAtPosition(m, false, static_cast<float>(x))); };
        mouse = std::make_unique<ShaftPictureMouse>(form.box, m, hooks);
        Draw(form.box, 0);
    }
    void Draw(forms::PictureBox& box, int marker) {
        PictureShaftCanvas canvas(box);
        ShaftView view;
        view.calculationMode = calc;
        view.mouseInPicture = &box == &form.box && mouse && mouse->MouseInPicture();
        view.lengthLabel = "Length: ";
        view.lengthUnit = "mm";
        view.boundaryMarker = marker;
        Module1::DrawShaft(canvas, m, view);
    }
    // The model drawn afresh on a picture box of the same size.
    forms::Picture Fresh() {
        MousePictureForm other;
        Draw(other.box, 0);
        return other.box.GetImage().Clone();
    }
    forms::Picture Now() { return form.box.GetImage().Clone(); }
    void Mouse(Action a, double x, double y, int button = forms::vbLeftButton) { form.box.UserMouse(a, button, 0, x, y); }

    forms::Runtime runtime;
    ShaftModel m;
    bool calc = false;
    int moved = 0;
    std::vector<int> picked;
    MousePictureForm form;
    std::unique_ptr<ShaftPictureMouse> mouse;
};

ShaftModel LoadedShaft() {
    ShaftModel m = MakeShaft({{40, 250}, {60, 500}, {40, 250}});  // L 1000: grid step 2
    for (int i = 1; i <= 3; ++i) m.Outer(i).at(kFeatureType) = Plain, m.Outer(i).at(kLeftEdgeKind) = 1, m.Outer(i).at(kRightEdgeKind) = 1;
    Module1::InitCalcInputs(m);
    Module1::AddLoad(m);  // at 0, first in the table; the load in the middle made current
    m.CurrentLoad = 1;
    return m;
}

TEST(PictureMouse, LoadDragOutlineLeavesNoTrace) {
    Bench b(LoadedShaft());
    b.calc = true;
    b.Draw(b.form.box, 0);
    float minMove = b.mouse->MinMove();
    ASSERT_GT(minMove, 0);
    double start = b.m.Loads[1].position;  // 500
    ASSERT_DOUBLE_EQ(start, 500);

    // Grab the load at 500: it becomes current and may be dragged.
    b.Mouse(Action::Down, start + minMove, 50);
    EXPECT_EQ(b.mouse->DragMode(), 2);
    EXPECT_EQ(b.m.CurrentLoad, 1);
    forms::Picture grabbed = b.Now();
    EXPECT_TRUE(grabbed.SamePixels(b.Fresh()));

    // Less travel than MinMove: no outline, nothing changes.
    b.Mouse(Action::Move, start + minMove * 1.5, 50);
    EXPECT_TRUE(b.Now().SamePixels(grabbed));
    EXPECT_EQ(b.m.Loads[1].ZShaftID, 2);

    // Two moves: one outline shown, the first erased; the outline is the only difference.
    b.Mouse(Action::Move, 700.9, 50);
    forms::Picture first = b.Now();
    EXPECT_FALSE(first.SamePixels(grabbed));
    EXPECT_EQ(b.m.Loads[1].ZShaftID, 2);
    EXPECT_DOUBLE_EQ(b.m.Loads[1].ZXrel, 450);  // 700 on the grid, element 2 from 250
    EXPECT_DOUBLE_EQ(b.m.Loads[1].position, 500);  // not yet moved
    b.Mouse(Action::Move, 123.7, 50);
    EXPECT_FALSE(b.Now().SamePixels(first));
    EXPECT_EQ(b.m.Loads[1].ZShaftID, 1);
    EXPECT_DOUBLE_EQ(b.m.Loads[1].ZXrel, 122);

    // The drop: on the grid, re-sorted, and the picture is the model drawn afresh.
    b.Mouse(Action::Up, 123.7, 50);
    ASSERT_EQ(b.m.LoadCount(), 2);
    EXPECT_EQ(b.m.CurrentLoad, 1);  // behind the load at 0
    EXPECT_DOUBLE_EQ(b.m.Loads[1].position, 122);
    EXPECT_EQ(b.m.Loads[1].ZShaftID, 1);
    EXPECT_EQ(b.form.box.DrawMode(), forms::vbCopyPen);
    EXPECT_TRUE(b.Now().SamePixels(b.Fresh()));
    EXPECT_EQ(b.form.MousePointer(), forms::vbDefault);

    // A drag past the right end stops at the end.
    b.Mouse(Action::Down, 122, 50);
    b.Mouse(Action::Move, 1234, 50);
    b.Mouse(Action::Up, 1234, 50);
    EXPECT_DOUBLE_EQ(b.m.Loads[b.m.CurrentLoad].position, 1000);
    EXPECT_TRUE(b.Now().SamePixels(b.Fresh()));

    fs::path out = fs::path(std::getenv("TORQVANE_BUILD")) / "shaft-pictures";
    fs::create_directories(out);
    forms::SavePng(b.form.box.GetImage(), (out / "supports_loads.png").string());
}

TEST(PictureMouse, SupportDragCutShortIsErased) {
    Bench b(LoadedShaft());
    b.calc = true;
    b.Draw(b.form.box, 0);
    double x = b.m.Supports[1].position;  // 875, the middle of element 3
    b.Mouse(Action::Down, x, -5);
    ASSERT_EQ(b.mouse->DragMode(), 1);
    EXPECT_EQ(b.m.CurrentSupport, 1);
    forms::Picture grabbed = b.Now();
    b.Mouse(Action::Move, 600, -5);
    b.Mouse(Action::Move, 640, -5);
    ASSERT_FALSE(b.Now().SamePixels(grabbed));
    // The picture loses the focus mid-drag: the outline goes, the support stays.
    b.mouse->LostFocus();
    EXPECT_TRUE(b.Now().SamePixels(grabbed));
    EXPECT_EQ(b.form.box.DrawMode(), forms::vbCopyPen);
    EXPECT_DOUBLE_EQ(b.m.Supports[1].position, 875);

    // A press far from every support picks the nearest but drags nothing; a right button none.
    b.Mouse(Action::Down, 450, -5);
    EXPECT_EQ(b.m.CurrentSupport, 0);
    EXPECT_EQ(b.mouse->DragMode(), 0);
    b.Mouse(Action::Move, 300, -5);
    b.Mouse(Action::Up, 300, -5);
    EXPECT_DOUBLE_EQ(b.m.Supports[0].position, 125);
    b.Mouse(Action::Down, 875, -5, forms::vbRightButton);
    EXPECT_EQ(b.m.CurrentSupport, 0);
}

TEST(PictureMouse, ElementDragLeavesPictureOrMovesElement) {
    Bench b(Five());
    forms::Picture before = b.Now();
    // Pressed on element 2, dragged over the left edge of element 5, released off every
    // boundary: the order stays and the drop mark goes.
    b.Mouse(Action::Down, 150, 0);
    EXPECT_EQ(b.mouse->PressedElement(), 2);
    b.Mouse(Action::Move, 400, 0);
    EXPECT_TRUE(b.mouse->ElementDragging());
    EXPECT_FALSE(b.Now().SamePixels(before));  // the drop mark
    b.Mouse(Action::Up, 450, 0);
    EXPECT_EQ(Order(b.m), (std::vector<int>{10, 20, 30, 40, 50}));
    EXPECT_TRUE(b.Now().SamePixels(before));
    b.mouse->Click();
    EXPECT_EQ(b.picked.size(), 1u);

    // Dropped on the left edge of element 5: 1, 3, 4, 2, 5; the Click after the drop is skipped.
    b.Mouse(Action::Down, 150, 0);
    b.Mouse(Action::Move, 400, 0);
    b.Mouse(Action::Up, 400, 0);
    EXPECT_EQ(Order(b.m), (std::vector<int>{10, 30, 40, 20, 50}));
    EXPECT_EQ(b.moved, 1);
    EXPECT_EQ(b.m.CurrentElement, 4);
    b.mouse->Click();
    EXPECT_EQ(b.picked.size(), 1u);
    EXPECT_TRUE(b.Now().SamePixels(b.Fresh()));

    // The right button moves nothing.
    b.Mouse(Action::Down, 150, 0, forms::vbRightButton);
    b.Mouse(Action::Move, 400, 0, forms::vbRightButton);
    b.Mouse(Action::Up, 400, 0, forms::vbRightButton);
    EXPECT_EQ(Order(b.m), (std::vector<int>{10, 30, 40, 20, 50}));
}

TEST(PictureMouse, SymbolsSitOnTheirPositions) {
    Bench b(LoadedShaft());
    b.calc = true;
    b.Draw(b.form.box, 0);
    const forms::PictureBox& box = b.form.box;
    // A pixel column of the picture at shaft position x holds blue (current) or black symbols.
    auto column = [&](double x, forms::Color colour, bool above) {
        double px = 0, py = 0;
        box.ScaleToPixels(x, 0, px, py);
        const forms::Picture img = box.GetImage();
        int n = 0;
        for (int y = 0; y < img.Height(); ++y)
            if ((above ? y < py - 1 : y > py + 1) && (img.Pixel(static_cast<int>(px), y) & 0xFFFFFF) == colour) ++n;
        return n;
    };
    EXPECT_GT(column(500, forms::vbBlue, true), 20);    // the current load
    EXPECT_GT(column(0, forms::vbBlack, true), 20);     // the other load
    EXPECT_GT(column(125, forms::vbBlue, false), 5);    // the current support
    EXPECT_GT(column(875, forms::vbBlack, false), 5);
    EXPECT_EQ(column(300, forms::vbBlue, true), 0);
}

TEST(PictureMouse, LengthLabelWhileTheMouseIsOver) {
    Bench b(Five());
    forms::Timer timer(b.form, "tmrMouseInPicture");
    forms::Picture before = b.Now();
    b.Mouse(Action::Move, 150, 30);  // no timer yet: no label
    EXPECT_FALSE(b.mouse->MouseInPicture());
    b.mouse->SetHoverTimer(&timer);
    b.Mouse(Action::Move, 150, 30);
    EXPECT_TRUE(b.mouse->MouseInPicture());
    EXPECT_FALSE(b.Now().SamePixels(before));
    EXPECT_EQ(timer.Interval(), 100);
    b.runtime.Advance(300);  // the cursor stays over the picture
    EXPECT_TRUE(b.mouse->MouseInPicture());
    b.runtime.SetCursorPos(5000, 5000);
    b.runtime.Advance(100);
    EXPECT_FALSE(b.mouse->MouseInPicture());
    EXPECT_EQ(timer.Interval(), 0);
    EXPECT_TRUE(b.Now().SamePixels(before));

    // A UI script's tick moves the clock on at once: the hover check runs once, as after a
    // while the program did not pump, not once for every 100 ms of the longest tick.
    b.Mouse(Action::Move, 150, 30);
    ASSERT_EQ(timer.Interval(), 100);
    int checks = 0;
    auto check = timer.OnTimer;
    timer.OnTimer = [&] { ++checks, check(); };
    forms::UiScript script(b.runtime);
    script.Load("tick 2147483647\n");
    script.Run();
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(b.mouse->MouseInPicture());
}

}  // namespace
