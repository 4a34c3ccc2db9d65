// The pictures of the feature and edge tabs (ImageList1): a small side view of an element end or
// of an element with its feature (32 x 24 pixels), drawn once when the window is made. Numbers as the tabs use
// them: 1 plain, 2 cone, 4 to 8 the right edge kinds, 9 to 12 the left edge kinds, 13 ring groove,
// 14 key, 15 thread, 16 to 18 undercuts, 20 and 21 relief notches, 22 hole, 23 prism, 24 flats.

#include <cmath>
#include <functional>

#include "forms/canvas.h"
#include "shaft/frm_main.h"

namespace {

constexpr int kWidth = 32, kHeight = 24;
constexpr forms::Color kInk = 0x000000, kCut = 0x0000C0, kAxis = 0xC000C0;

// The element's outline: top 5, bottom 19, from x0 to x1; the axis through the middle.
void Body(forms::Canvas& c, int x0 = 4, int x1 = 27) {
    c.Line(x0, 5, x1, 19, kInk, forms::LineBox::B);
    for (int x = x0 - 2; x <= x1 + 2; x += 4) c.Line(x, 12, x + 2, 12, kAxis);
}

// An edge kind drawn at the left end (mirrored for the right end): 1 none, 2 chamfer, 3 chamfer
// at both corners, 4 rounded, 5 relieved with a radius.
void Edge(forms::Canvas& c, int kind, bool right) {
    auto x = [right](double v) { return right ? kWidth - 1 - v : v; };
    c.Line(x(10), 5, x(30), 5, kInk);
    c.Line(x(10), 19, x(30), 19, kInk);
    for (int v = 0; v <= 30; v += 4) c.Line(x(v), 12, x(v + 2), 12, kAxis);
    switch (kind) {
        case 2:
            c.Line(x(4), 11, x(10), 5, kCut);
            c.Line(x(4), 11, x(4), 19, kInk);
            c.Line(x(4), 19, x(10), 19, kInk);
            break;
        case 3:
            c.Line(x(4), 11, x(10), 5, kCut);
            c.Line(x(4), 13, x(10), 19, kCut);
            c.Line(x(4), 11, x(4), 13, kInk);
            break;
        case 4:
            c.Circle(x(10), 11, 6, kCut, right ? 0.0 : M_PI / 2, right ? M_PI / 2 : M_PI);
            c.Line(x(4), 11, x(4), 19, kInk);
            c.Line(x(4), 19, x(10), 19, kInk);
            break;
        case 5:
            c.Circle(x(4), 5, 6, kCut, right ? M_PI : 3 * M_PI / 2, right ? 3 * M_PI / 2 : 2 * M_PI);
            c.Line(x(4), 11, x(4), 19, kInk);
            c.Line(x(4), 19, x(10), 19, kInk);
            break;
        default:
            c.Line(x(10), 5, x(10), 19, kInk);
            break;
    }
}

}  // namespace

void frmMain::DrawElementSketch(forms::Canvas& c, int picture) {
    switch (picture) {
        case 2:  // cone
            c.Line(4, 5, 27, 9, kInk);
            c.Line(4, 19, 27, 15, kInk);
            c.Line(4, 5, 4, 19, kInk);
            c.Line(27, 9, 27, 15, kInk);
            break;
        case 13:  // ring groove
            Body(c);
            c.Line(14, 5, 17, 8, kCut, forms::LineBox::BF);
            c.Line(14, 16, 17, 19, kCut, forms::LineBox::BF);
            break;
        case 14:  // key
            Body(c);
            c.Line(9, 5, 22, 8, kCut, forms::LineBox::BF);
            break;
        case 15:  // thread
            Body(c);
            for (int x = 14; x < 27; x += 3) {
                c.Line(x, 5, x + 1.5, 8, kCut);
                c.Line(x + 1.5, 8, x + 3, 5, kCut);
                c.Line(x, 19, x + 1.5, 16, kCut);
                c.Line(x + 1.5, 16, x + 3, 19, kCut);
            }
            break;
        case 16:  // undercut at the shoulder, rounded
        case 17:  // undercut at the shoulder, square with a radius
        case 18:  // undercut placed along the element
            Body(c, 4, 18);
            c.Line(18, 2, 27, 22, kInk, forms::LineBox::B);
            if (picture == 18) {
                c.Line(9, 5, 12, 8, kCut, forms::LineBox::BF);
            } else {
                c.Line(14, 5, 18, 8, kCut, forms::LineBox::BF);
                if (picture == 16) c.Circle(14, 5, 3, kCut);
            }
            break;
        case 20:  // relief notch B
        case 21:  // relief notch A
            Body(c);
            c.Line(12, 5, 19, 8, kCut, forms::LineBox::BF);
            if (picture == 21) c.Line(12, 16, 19, 19, kCut, forms::LineBox::BF);
            break;
        case 22:  // hole across the element
            Body(c);
            c.Line(14, 5, 14, 19, kCut);
            c.Line(18, 5, 18, 19, kCut);
            break;
        case 23: {  // prism: its end view
            for (int k = 0; k < 6; ++k) {
                const double a = k * M_PI / 3, b = (k + 1) * M_PI / 3;
                c.Line(16 + 9 * std::cos(a), 12 + 9 * std::sin(a), 16 + 9 * std::cos(b), 12 + 9 * std::sin(b), kInk);
            }
            break;
        }
        case 24:  // spanner flats
            Body(c);
            c.Line(9, 8, 22, 8, kCut);
            c.Line(9, 16, 22, 16, kCut);
            break;
        default:  // plain
            Body(c);
            break;
    }
}

void frmMain::DrawTabPictures() {
    const int leftEdges[] = {1, 11, 10, 9, 12}, rightEdges[] = {4, 7, 6, 5, 8};
    ImageList1.Clear();
    ImageList1.SetImageSize(kWidth, kHeight);
    for (int n = 1; n <= 24; ++n) {
        forms::Canvas canvas;
        canvas.SetTarget(forms::Picture(kWidth, kHeight, forms::vbWhite));
        canvas.SetScaleMode(forms::vbPixels);
        int edge = 0;
        bool right = false;
        for (int k = 2; k <= 5; ++k) {
            if (leftEdges[k - 1] == n) edge = k;
            if (rightEdges[k - 1] == n) edge = k, right = true;
        }
        if (n == 4) edge = 1, right = true;
        if (edge) Edge(canvas, edge, right);
        else DrawElementSketch(canvas, n);
        ImageList1.Add(-1, "", canvas.Target());
    }
}
