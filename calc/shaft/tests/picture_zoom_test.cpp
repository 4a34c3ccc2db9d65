// The main window's feature picture zoom (frmPicZoom: twice the size, the feature frame's
// caption, closed by a click on the picture), its combo timer (a list choice's text written into
// a box the list left empty, once the Click has returned), and on the shaft picture the double
// click, the drag cursor picture of a pressed element, the insertion point dragged from element
// to element, and the length label going when the mouse leaves.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "forms/app.h"
#include "forms/keys.h"
#include "forms/picture.h"
#include "forms/runtime.h"
#include "shaft/picture_mouse.h"
#include "shaft/picture_zoom.h"
#include "shell/multimsg.h"
#include "program_fixture.h"

using namespace shafttest;

namespace {

class PictureZoomTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        program->InitMainWindow();
        editor().RefillElementList();
        editor().ShowElementInControls();
    }
    frmPicZoom* Zoom() { return dynamic_cast<frmPicZoom*>(runtime.FindForm("frmPicZoom")); }
};

// A feature picture of w x h pixels: a grey frame, a black diagonal and a red block at the top
// left, so that a stretched copy shows where every part went.
forms::Picture FeaturePicture(int w, int h) {
    forms::Picture p(w, h, forms::vbWhite);
    for (int x = 0; x < w; ++x) p.SetPixel(x, 0, forms::Color(0x808080)), p.SetPixel(x, h - 1, forms::Color(0x808080));
    for (int y = 0; y < h; ++y) p.SetPixel(0, y, forms::Color(0x808080)), p.SetPixel(w - 1, y, forms::Color(0x808080));
    for (int x = 0; x < w; ++x) p.SetPixel(x, x * (h - 1) / (w - 1), forms::vbBlack);
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 16; ++x) p.SetPixel(x, y, forms::vbRed);
    return p;
}

TEST_F(PictureZoomTest, FeaturePictureOpensAtTwiceItsSize) {
    Feature(9, false);
    form().fra(9).SetCaption("Undercut form D");
    forms::Image& image = form().image9(0);
    forms::Picture picture = FeaturePicture(60, 40);
    image.SetPicture(picture);
    image.Move(image.Left(), image.Top(), 900, 600);  // a stretched picture at its own size
    ASSERT_EQ(image.Width(), 900);
    ASSERT_EQ(image.Height(), 600);
    EXPECT_EQ(Zoom(), nullptr);

    form().ShowZoom(image);
    frmPicZoom* zoom = Zoom();
    ASSERT_NE(zoom, nullptr);
    EXPECT_TRUE(zoom->Visible());
    EXPECT_FALSE(zoom->IsModal());
    EXPECT_EQ(zoom->Caption(), "Undercut form D");
    EXPECT_EQ(zoom->Width(), 2 * 900 + 90);
    EXPECT_EQ(zoom->Height(), 2 * 600 + 330);
    EXPECT_EQ(zoom->BorderStyle(), forms::vbFixedToolWindow);
    EXPECT_FALSE(zoom->MinButton());
    EXPECT_FALSE(zoom->MaxButton());
    EXPECT_FALSE(zoom->ShowInTaskbar());
    EXPECT_EQ(zoom->Left(), (forms::Screen().Width() - zoom->Width()) / 2);  // centred
    EXPECT_EQ(zoom->Top(), (forms::Screen().Height() - zoom->Height()) / 2);
    for (forms::Control* c : {static_cast<forms::Control*>(&zoom->pic), static_cast<forms::Control*>(&zoom->pic1)}) {
        EXPECT_EQ(c->Left(), 0);
        EXPECT_EQ(c->Top(), 0);
        EXPECT_EQ(c->Width(), 1800);
        EXPECT_EQ(c->Height(), 1200);
    }
    EXPECT_TRUE(zoom->pic1.Stretch());
    EXPECT_TRUE(zoom->pic1.GetPicture() == picture);
    // What the window shows: every pixel of the picture as a block of two by two.
    forms::Picture shown = zoom->pic.ScreenImage();
    ASSERT_EQ(shown.Width(), 120);
    ASSERT_EQ(shown.Height(), 80);
    for (auto [x, y] : {std::pair{0, 0}, {5, 5}, {30, 20}, {59, 39}, {20, 13}, {17, 30}})
        for (int dx = 0; dx <= 1; ++dx)
            for (int dy = 0; dy <= 1; ++dy)
                EXPECT_EQ(shown.Pixel(2 * x + dx, 2 * y + dy), picture.Pixel(x, y)) << x << "," << y;
    std::filesystem::path out = std::filesystem::path(std::getenv("TORQVANE_BUILD")) / "shaft-pictures";
    std::filesystem::create_directories(out);
    forms::SavePng(shown, (out / "feature_zoom.png").string());

    // A second picture while the window is open: the same window, refreshed, where it was.
    zoom->Move(300, 450);
    Feature(10, false);
    form().fra(10).SetCaption("Undercut form F");
    forms::Image& other = form().Image10(1);
    other.SetPicture(FeaturePicture(30, 50));
    other.Move(other.Left(), other.Top(), 450, 750);
    form().ShowZoom(other);
    EXPECT_EQ(Zoom(), zoom);
    EXPECT_EQ(zoom->Caption(), "Undercut form F");
    EXPECT_EQ(zoom->Width(), 900 + 90);
    EXPECT_EQ(zoom->Height(), 1500 + 330);
    EXPECT_EQ(zoom->Left(), 300);
    EXPECT_TRUE(zoom->pic1.GetPicture() == other.GetPicture());
    EXPECT_EQ(zoom->pic.ScreenImage().Width(), 60);

    // A click on the picture closes the window; it opens again.
    zoom->pic1.UserClick();
    EXPECT_FALSE(zoom->IsLoaded());
    form().ShowZoom(image);
    EXPECT_TRUE(zoom->Visible());
    EXPECT_EQ(zoom->Caption(), "Undercut form F");  // the current element's frame
}

TEST_F(PictureZoomTest, ComboTimerFillsOnlyAnEmptyBox) {
    struct Row {
        const char* atTick;  // the box's text when the timer fires
        const char* handed;  // the text handed to the timer
        const char* shown;
    } rows[] = {
        {"", "12.345678", "12.3457"},
        {"   ", "2,5", "2.5"},
        {"7", "12.3", "7"},  // a text the box holds is left alone
    };
    current().at(kLeftEdgeKind) = 2;  // the left edge's size box shown
    editor().ShowElementInControls();
    forms::ComboBox& box = form().Combo3;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.handed);
        form().WriteBackLater(box, r.handed);
        EXPECT_EQ(form().ComboTimerWindow, box.hWnd());
        EXPECT_EQ(form().tmrCombo.Interval(), 1);
        editor().ShowingElement = true;  // the box's own handlers stay out of it
        box.SetText(r.atTick);
        editor().ShowingElement = false;
        runtime.Advance(1);
        EXPECT_EQ(box.Text(), r.shown);
        EXPECT_EQ(form().ComboTimerWindow, 0);
        EXPECT_EQ(form().tmrCombo.Interval(), 0);  // one shot
    }
    // A Click raised by code hands nothing over.
    form().Combo1.SetFocus();
    box.SetListIndex(3);
    EXPECT_EQ(form().ComboTimerWindow, 0);
    // A list choice that the list left empty shows the chosen value once the Click returned.
    box.UserSelect(5);
    EXPECT_EQ(box.Text(), "0.5");
    EXPECT_EQ(form().ComboTimerWindow, box.hWnd());
    editor().ShowingElement = true;
    box.SetText("");
    editor().ShowingElement = false;
    runtime.Advance(1);
    EXPECT_EQ(box.Text(), "0.5");
}

TEST_F(PictureZoomTest, AFractionChosenFromTheListIsStoredAsItsValue) {
    Start("ISO", "in");
    program->InitMainWindow();
    form().Combo1.SetFocus();
    int item = -1;
    for (int i = 0; i < form().Combo1.ListCount(); ++i)
        if (form().Combo1.List(i) == "1 1/2") item = i;
    ASSERT_GE(item, 0);
    form().Combo1.UserSelect(item);
    EXPECT_DOUBLE_EQ(current().d(), 1.5);
    EXPECT_EQ(form().Combo1.Text(), "1.5");
    runtime.Advance(1);
    EXPECT_EQ(form().Combo1.Text(), "1.5");
    EXPECT_EQ(form().ComboTimerWindow, 0);
}

// A double click enlarges the current element; a click goes back to the whole shaft, and a
// double click in the enlarged view ends enlarged again (its click leaves, its own part enters).
TEST_F(PictureZoomTest, DoubleClickEnlargesTheCurrentElement) {
    forms::PictureBox& picture = form().PictureShaft;
    picture.OnDblClick();
    EXPECT_TRUE(editor().DetailView);
    EXPECT_EQ(picture.ToolTipText(), MultiMsg::GetProgramMessage(220));
    forms::Picture enlarged = picture.GetImage().Clone();
    picture.OnClick();
    EXPECT_FALSE(editor().DetailView);
    EXPECT_EQ(picture.ToolTipText(), MultiMsg::GetProgramMessage(92));
    EXPECT_FALSE(picture.GetImage().SamePixels(enlarged));
    // The element list has the focus (Delete removes the element picked) and shows it.
    EXPECT_EQ(form().ActiveControl(), &form().Combo28);
    EXPECT_EQ(form().Combo28.ListIndex(), model().CurrentElement - 1);
    // The view left without the click (the element list): the double click acts as a click.
    editor().DetailView = true;
    picture.OnDblClick();
    EXPECT_FALSE(editor().DetailView);
    // Calculation mode: nothing.
    model().CalcRunning = true;
    picture.OnDblClick();
    EXPECT_FALSE(editor().DetailView);
    model().CalcRunning = false;
}

TEST_F(PictureZoomTest, APressedElementShowsTheCursorOfItsFeature) {
    const int expected[18] = {0, 1, 2, 3, 4, 5, 6, 6, 7, 6, 6, 6, 6, 8, 7, 9, 10, 11};
    for (int type = 0; type <= 17; ++type) EXPECT_EQ(Module1::DragCursorPicture(type), expected[type]) << type;
    EXPECT_EQ(Module1::DragCursorPicture(18), 0);
    for (int n = 1; n <= 11; ++n) form().ImageList2.Add("", forms::Picture(32, 32, forms::Color(n)));
    Feature(13, false);  // the hole: picture 8
    const ShaftElement& e = current();
    const double x = e.drawnStart + e.l() / 2;
    form().PictureShaft.UserMouse(forms::Control::MouseAction::Down, forms::vbLeftButton, 0, x, 0);
    EXPECT_EQ(form().PictureShaft.MousePointer(), forms::vbCustom);
    EXPECT_TRUE(form().PictureShaft.MouseIcon() == form().ImageList2.Item(8).picture);
    form().PictureShaft.UserMouse(forms::Control::MouseAction::Up, forms::vbLeftButton, 0, x, 0);
}

TEST_F(PictureZoomTest, TheInsertionPointIsDraggedToAnElementStart) {
    using A = forms::Control::MouseAction;
    forms::PictureBox& picture = form().PictureShaft;
    form().mnu_InsPt.SetChecked(true);
    model().InsPtElement = 1;
    program->RedrawShaft();  // the mark at 0; elements 0-30, 30-70, 70-120
    ASSERT_TRUE(editor().IsPointOnInsertionMark(0, 0));
    picture.UserMouse(A::Down, forms::vbLeftButton, 0, 0, 0);
    struct Row {
        double x;
        int element;
        double at;
    } rows[] = {{14, 1, 0}, {16, 2, 30}, {60, 3, 70}, {119, 4, 120}, {-5, 1, 0}};
    for (const Row& r : rows) {
        picture.UserMouse(A::Move, forms::vbLeftButton, 0, r.x, 0);
        EXPECT_EQ(model().InsPtElement, r.element) << r.x;
        EXPECT_DOUBLE_EQ(model().InsPtX, r.at) << r.x;
        EXPECT_EQ(picture.MousePointer(), forms::vbCrosshair);
    }
    picture.UserMouse(A::Move, forms::vbLeftButton, 0, 60, 0);
    // Any button's release ends the drag; the table stays as it was.
    picture.UserMouse(A::Up, forms::vbRightButton, 0, 60, 0);
    picture.UserMouse(A::Move, forms::vbLeftButton, 0, 100, 0);
    EXPECT_EQ(model().InsPtElement, 3);
    EXPECT_EQ(model().OuterCount, 3);
    EXPECT_DOUBLE_EQ(current().d(), 30);
}

TEST_F(PictureZoomTest, TheLengthLabelGoesButTheEnlargedViewStays) {
    using A = forms::Control::MouseAction;
    forms::PictureBox& picture = form().PictureShaft;
    program->RedrawShaft();
    forms::Picture plain = picture.GetImage().Clone();
    picture.UserMouse(A::Move, 0, 0, 50, 5);
    EXPECT_FALSE(picture.GetImage().SamePixels(plain));  // the total length
    EXPECT_EQ(form().tmrMouseInPicture.Interval(), 100);
    runtime.SetCursorPos(5000, 5000);
    runtime.Advance(100);
    EXPECT_TRUE(picture.GetImage().SamePixels(plain));
    EXPECT_EQ(form().tmrMouseInPicture.Interval(), 0);

    // Over the picture, enlarged, then out: the enlarged element stays as it is.
    picture.UserMouse(A::Move, 0, 0, 50, 5);
    picture.OnDblClick();
    ASSERT_TRUE(editor().DetailView);
    forms::Picture enlarged = picture.GetImage().Clone();
    runtime.SetCursorPos(5000, 5000);
    runtime.Advance(100);
    EXPECT_EQ(form().tmrMouseInPicture.Interval(), 0);
    EXPECT_TRUE(picture.GetImage().SamePixels(enlarged));
    EXPECT_TRUE(editor().DetailView);
}

}  // namespace
