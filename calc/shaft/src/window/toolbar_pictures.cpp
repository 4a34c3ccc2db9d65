// The toolbar's pictures (ImageList3: 16 x 16 pixels under the buttons' keys) and the drag
// cursors (ImageList2: 32 x 32 pixels, an arrow over the side view of the element type being
// dragged), drawn once when the window is made.

#include <cmath>
#include <string>

#include "shaft/frm_main.h"

// Named, not anonymous: the window's sources are compiled together, and the tab pictures have
// colours of the same names.
namespace ToolbarArt {

constexpr int kIcon = 16, kCursor = 32;
constexpr forms::Color kInk = 0x000000, kFace = 0xC0C0C0, kWhite = 0xFFFFFF, kBlue = 0xC00000,
                       kDarkBlue = 0x800000, kYellow = 0x00D0FF, kBrown = 0x00406080, kRed = 0x0000C0,
                       kGreen = 0x008000, kGrey = 0x808080;

using forms::LineBox;

void Box(forms::Canvas& c, double x0, double y0, double x1, double y1, forms::Color fill, forms::Color edge = kInk) {
    c.Line(x0, y0, x1, y1, fill, LineBox::BF);
    c.Line(x0, y0, x1, y1, edge, LineBox::B);
}

// A page with text lines.
void Page(forms::Canvas& c, int x0, int y0, int x1, int y1) {
    Box(c, x0, y0, x1, y1, kWhite);
    for (int y = y0 + 3; y < y1 - 1; y += 2) c.Line(x0 + 2, y, x1 - 2, y, kGrey);
}

// A stepped shaft: the outer contour (thick in `outer`), the bore (thick in `inner`).
void Shaft(forms::Canvas& c, forms::Color outer, forms::Color inner) {
    const int top[] = {5, 2, 4}, x[] = {1, 6, 11, 15};
    for (int k = 0; k < 3; ++k) {
        c.Line(x[k], top[k], x[k + 1], 15 - top[k], 0xE0E0E0, LineBox::BF);
        c.Line(x[k], top[k], x[k + 1], top[k], outer);
        c.Line(x[k], 15 - top[k], x[k + 1], 15 - top[k], outer);
        c.Line(x[k], top[k], x[k], 15 - top[k], outer);
    }
    c.Line(15, 4, 15, 11, outer);
    c.Line(1, 6, 15, 9, kWhite, LineBox::BF);
    c.Line(1, 6, 15, 6, inner);
    c.Line(1, 9, 15, 9, inner);
}

void DrawIcon(forms::Canvas& c, const std::string& key) {
    if (key == "open") {
        Box(c, 1, 4, 13, 14, kYellow);
        c.Line(1, 4, 5, 2, kInk);
        c.Line(5, 2, 7, 4, kInk);
        Box(c, 3, 8, 15, 14, 0x0080D0FF);
    } else if (key == "save") {
        Box(c, 1, 1, 14, 14, kDarkBlue);
        Box(c, 4, 1, 11, 6, kWhite);
        Box(c, 4, 9, 11, 14, kFace);
        c.Line(9, 10, 10, 13, kDarkBlue, LineBox::BF);
    } else if (key == "copy") {
        Page(c, 1, 1, 9, 11);
        Page(c, 6, 5, 14, 15);
    } else if (key == "paste") {
        Box(c, 2, 2, 12, 15, kBrown);
        Box(c, 5, 1, 9, 3, kFace);
        Page(c, 7, 6, 14, 15);
    } else if (key == "measure") {
        Box(c, 0, 5, 15, 10, kYellow);
        for (int x = 2; x < 15; x += 2) c.Line(x, 5, x, x % 4 == 0 ? 9 : 7, kInk);
    } else if (key == "record") {
        Page(c, 3, 1, 13, 15);
    } else if (key == "HTMLrecord") {
        Page(c, 1, 1, 11, 15);
        c.SetFillStyle(forms::vbFSSolid);
        c.SetFillColor(kBlue);
        c.Circle(10.5, 10.5, 4.5, kDarkBlue);
        c.SetFillStyle(forms::vbFSTransparent);
        c.Line(6, 10, 15, 10, kGreen);
        c.Line(10, 6, 10, 15, kGreen);
    } else if (key == "help") {
        c.SetFillStyle(forms::vbFSSolid);
        c.SetFillColor(kBlue);
        c.Circle(7.5, 7.5, 7, kDarkBlue);
        c.SetFillStyle(forms::vbFSTransparent);
        c.Circle(7.5, 5.5, 2.5, kWhite, 0, M_PI);   // the hook of the question mark
        c.Line(8, 8, 8, 10, kWhite);
        c.Line(7, 12, 9, 13, kWhite, LineBox::BF);
    } else if (key == "scn") {   // the program: a shaft on its axis
        Shaft(c, kInk, kInk);
        for (int x = 0; x < 16; x += 4) c.Line(x, 7, x + 2, 7, kRed);
    } else if (key == "wizard") {
        c.SetDrawWidth(2);
        c.Line(2, 14, 10, 6, kBrown);
        c.SetDrawWidth(1);
        for (int k = 0; k < 4; ++k) {
            const double a = k * M_PI / 4;
            c.Line(12 - 3 * std::cos(a), 4 - 3 * std::sin(a), 12 + 3 * std::cos(a), 4 + 3 * std::sin(a), kYellow);
        }
        c.PSet(12, 4, kRed);
    } else if (key == "OuterShaftShoulder") {
        Shaft(c, kRed, kInk);
    } else if (key == "InnerShaftShoulder") {
        Shaft(c, kInk, kRed);
    } else if (key == "OuterShaftShoulderx") {   // the pair's keys when they cannot be used
        Shaft(c, kGrey, 0xD0D0D0);
    } else if (key == "InnerShaftShoulderx") {
        Shaft(c, 0xD0D0D0, kGrey);
    } else if (key == "InfoWnd") {   // the message log
        Box(c, 1, 1, 14, 14, kWhite);
        c.Line(1, 1, 14, 4, kDarkBlue, LineBox::BF);
        c.Line(7, 6, 8, 7, kBlue, LineBox::BF);
        c.Line(7, 9, 8, 13, kBlue, LineBox::BF);
    } else if (key == "lt") {   // back to the left
        for (int k = 0; k <= 6; ++k) c.Line(2 + k, 8 - k, 2 + k, 8 + k, kGreen);
        c.Line(8, 5, 14, 11, kGreen, LineBox::BF);
    }
}

// The drag cursor's arrow, its point at the top left.
void Arrow(forms::Canvas& c) {
    for (int k = 0; k <= 8; ++k) c.Line(0, k, k * 0.6 + 0.5, k, kInk);
    c.Line(2, 6, 5, 11, kInk);
    c.Line(3, 6, 6, 11, kInk);
}

}  // namespace ToolbarArt

void frmMain::DrawToolbarPictures() {
    using namespace ToolbarArt;
    static const char* const keys[] = {"open",
                                       "save",
                                       "copy",
                                       "paste",
                                       "measure",
                                       "record",
                                       "help",
                                       "scn",
                                       "wizard",
                                       "HTMLrecord",
                                       "OuterShaftShoulderx",
                                       "InnerShaftShoulderx",
                                       "OuterShaftShoulder",
                                       "InnerShaftShoulder",
                                       "InfoWnd",
                                       "lt"};
    ImageList3.Clear();
    ImageList3.SetImageSize(kIcon, kIcon);
    for (const char* key : keys) {
        forms::Canvas canvas;
        canvas.SetTarget(forms::Picture(kIcon, kIcon, kFace));
        canvas.SetScaleMode(forms::vbPixels);
        DrawIcon(canvas, key);
        ImageList3.Add(-1, key, canvas.Target());
    }
}

void frmMain::DrawDragCursors() {
    using ToolbarArt::kCursor;
    // Element types of the cursors 1 to 11 (plain, ring groove, key, thread, cone, undercut at
    // the shoulder, undercut along the element, cross hole, relief notch, prism, flats) as the
    // pictures of ImageList1 show them.
    const int sketches[] = {1, 13, 14, 15, 2, 16, 18, 22, 21, 23, 24};
    ImageList2.Clear();
    ImageList2.SetImageSize(kCursor, kCursor);
    for (int sketch : sketches) {
        forms::Canvas canvas;
        canvas.SetTarget(forms::Picture(kCursor, kCursor, ToolbarArt::kWhite));
        canvas.SetScaleMode(forms::vbPixels);
        ToolbarArt::Arrow(canvas);
        // The sketch's 32 x 24 box in the cursor's lower part.
        canvas.Scale(0, -8, kCursor, kCursor - 8);
        DrawElementSketch(canvas, sketch);
        ImageList2.Add(-1, "", canvas.Target());
    }
}
