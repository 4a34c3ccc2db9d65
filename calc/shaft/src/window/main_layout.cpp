// The main window's layout for any size: the minimum size of a normal window, then from top to
// bottom the toolbar (calculate button at its right end), the step header with its rule, the
// shaft picture, the element editor or the calculation page, and the step buttons. Positions
// are computed in 32-bit (a wide screen overflows 16-bit twips).

#include <algorithm>
#include <cmath>

#include "forms/app.h"
#include "shaft/editor.h"
#include "shaft/frm_main.h"
#include "shell/font_setting.h"
#include "skip_step.h"

namespace {

constexpr double kMinWidth = 12000;
constexpr double kMinHeight = 8625;

// A twips value taken to the nearest whole number (halves to even).
double Whole(double v) { return std::nearbyint(v); }

}  // namespace

void frmMain::LayOut() {
    if (WindowState() != forms::vbMinimized) {
        const double s = FontSetting::GetFontScale();
        const double px = forms::Screen().TwipsPerPixelX();
        const double py = forms::Screen().TwipsPerPixelY();
        const double m = 2 * px;
        if (WindowState() == forms::vbNormal) {
            // Each change raises Resize again, which lays the window out for the new size.
            if (kMinHeight * s > Height()) SetHeight(kMinHeight * s);
            if (kMinWidth * s > Width()) SetWidth(kMinWidth * s);
        }
        const double W = Whole(px * std::floor(ScaleWidth() / px + 0.5));
        const double H = Whole(py * std::floor(ScaleHeight() / py + 0.5));

        SkipStep([&] { cmdCalc.Move(W - cmdCalc.Width() - m, m); });
        const double toolbarBottom = Toolbar.Visible() ? Toolbar.Top() + Toolbar.Height() : 0;
        SkipStep([&] {
            fraHeader.SetLeft(0);
            fraHeader.SetTop(toolbarBottom);
            fraHeader.SetWidth(W);
        });
        SkipStep([&] {
            const double y3 = (fraHeader.Visible() ? fraHeader.Top() + fraHeader.Height() : 0) + py;
            Line1(3).SetX1(0), Line1(3).SetX2(W), Line1(3).SetY1(y3), Line1(3).SetY2(y3);
            Line1(2).SetX1(0), Line1(2).SetX2(W), Line1(2).SetY1(y3 + py), Line1(2).SetY2(y3 + py);
        });
        SkipStep([&] {
            const double top = Line1(2).Visible() ? Line1(2).Y1() + 2 * m : toolbarBottom;
            const double header = fraHeader.Visible() ? 2 * m + Line1(2).Y1() - fraHeader.Top() : 0;
            const double height = H - 3 * m - fraNav.Height() - fraDir.Height() - toolbarBottom - header;
            // A client area smaller than the fixed parts leaves the picture no height.
            PictureShaft.Move(m, top, W - 2 * m, std::max(0.0, height));
        });
        SkipStep([&] {
            fraDir.SetHeight(TabStrip3.Height());
            fraDir.Move(m, H - 3 * m - fraDir.Height() - fraNav.Height(), W - 2 * m, fraDir.Height());
        });
        double w3 = 0;
        SkipStep([&] {
            w3 = Whole(W - 3 * m - Frame2.Width());
            TabStrip3.SetLeft(Frame2.Left() + Frame2.Width() + m);
            TabStrip3.SetWidth(std::max(0.0, w3));
        });
        SkipStep([&] {
            tabInnerElements.Move(TabStrip3.Left(), TabStrip3.Top(), TabStrip3.Width(), TabStrip3.Height());
        });
        for (int n = 1; n <= 17; ++n)
            SkipStep([&] {
                fra(n).SetLeft(Whole(TabStrip3.Left()) + 100);
                fra(n).SetWidth(std::max(0.0, w3 - 200));
            });
        SkipStep([&] {
            FrameCalc.Move(m, fraDir.Top(), W - 2 * m, FrameCalc.Height());
            CalcTab.SetWidth(W - 2 * m);
        });
        SkipStep([&] {
            FrameGraf.Move(CalcTab.ClientLeft() + px, FrameInput.Top() + 2 * px, std::max(0.0, CalcTab.ClientWidth() - 2 * px),
                           std::max(0.0, FrameInput.Height() - 2 * px));
        });
        SkipStep([&] { PictureGraf.Move(0, 360, FrameGraf.Width(), std::max(0.0, FrameGraf.Height() - 900)); });
        SkipStep([&] {
            fraNav.SetTop(H - fraNav.Height() - m);
            fraNav.SetWidth(W);
            for (int i = 0; i <= 1; ++i) Line1(i).SetX2(W - Line1(i).X1());
        });
        SkipStep([&] {
            cmdNav(4).SetLeft(W - 11 * px - cmdNav(4).Width());
            cmdNav(3).SetLeft(cmdNav(4).Left() - 18 * px - cmdNav(3).Width());
            cmdNav(2).SetLeft(cmdNav(3).Left() - 1 * px - cmdNav(2).Width());
            cmdNav(1).SetLeft(cmdNav(2).Left() - 6 * px - cmdNav(1).Width());
        });
    }
    SkipStep([&] {
        if (editor_ && editor_->RedrawShaft) editor_->RedrawShaft();
    });
}
