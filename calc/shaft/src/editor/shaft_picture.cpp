// The whole shaft on the picture, its scale, the bores, the detail view, and the hit tests on
// the last drawing; the picture box canvas.

#include "shaft/shaft_picture.h"

#include <cmath>

#include "forms/picturebox.h"
#include "shaft/geometry.h"
#include "shaft/picture_mouse.h"
#include "vbrt/numtext.h"
#include "skip_step.h"

// --- PictureShaftCanvas ---------------------------------------------------------------------------

void PictureShaftCanvas::Cls() { box_.Cls(); }
// Callers here pass a top greater than the bottom, so y grows upwards and the shaft axis lies at
// 0.
void PictureShaftCanvas::Scale(double left, double top, double right, double bottom) { box_.Scale(left, top, right, bottom); }
double PictureShaftCanvas::ScaleLeft() const { return box_.ScaleLeft(); }
double PictureShaftCanvas::ScaleTop() const { return box_.ScaleTop(); }
double PictureShaftCanvas::ScaleWidth() const { return box_.ScaleWidth(); }
double PictureShaftCanvas::ScaleHeight() const { return box_.ScaleHeight(); }
double PictureShaftCanvas::WidthTwips() const { return box_.Width(); }
double PictureShaftCanvas::HeightTwips() const { return box_.Height(); }
void PictureShaftCanvas::SetDrawWidth(int width) { box_.SetDrawWidth(width); }
void PictureShaftCanvas::SetDrawStyle(int style) { box_.SetDrawStyle(style); }
void PictureShaftCanvas::SetForeColor(forms::Color color) { box_.SetForeColor(color); }
forms::Color PictureShaftCanvas::FillColor() const { return box_.FillColor(); }
void PictureShaftCanvas::Line(float x1, float y1, float x2, float y2, std::optional<forms::Color> color) {
    box_.Line(x1, y1, x2, y2, color);
}
// The two points are opposite corners of the filled rectangle.
void PictureShaftCanvas::FilledBox(float x1, float y1, float x2, float y2, forms::Color color) {
    box_.Line(x1, y1, x2, y2, color, forms::LineBox::BF);
}
void PictureShaftCanvas::Circle(float x, float y, float r, std::optional<forms::Color> color, std::optional<float> start,
                                std::optional<float> end, std::optional<float> aspect) {
    // Keeps an absent angle or aspect absent instead of turning it into 0.
    auto wide = [](std::optional<float> v) { return v ? std::optional<double>(*v) : std::nullopt; };
    box_.Circle(x, y, r, color, wide(start), wide(end), wide(aspect));
}
void PictureShaftCanvas::Print(double x, double y, const std::string& text, forms::Color color) {
    // The colour is put back afterwards, so lines drawn later without a colour of their own are
    // not affected.
    forms::Color before = box_.ForeColor();
    box_.SetForeColor(color);
    box_.SetCurrentX(x);
    box_.SetCurrentY(y);
    box_.Print(text, false);
    box_.SetForeColor(before);
}
double PictureShaftCanvas::TextWidth(const std::string& text) const { return box_.TextWidth(text); }
double PictureShaftCanvas::TextHeight(const std::string& text) const { return box_.TextHeight(text); }

namespace Module1 {

namespace {

float PictureSlot(const ShaftElement& e, int n) { return static_cast<float>(e.at(n)); }

}  // namespace

// Fits the total length and the largest diameter into the picture with a 5 percent margin and the
// same units per twip both ways. A cone also counts slot 11, as its other end may be the larger
// one.
void SetShaftScale(ShaftCanvas& c, const ShaftModel& m) {
    float L = 0, D = 0;
    for (int i = 1; i <= m.OuterCount; ++i) {
        const ShaftElement& e = m.Outer(i);
        L += PictureSlot(e, kLength);
        D = std::max(D, PictureSlot(e, kDiameter));
        if (e.type() == Cone) D = std::max(D, PictureSlot(e, 11));
    }
    double W = c.WidthTwips(), H = c.HeightTwips();
    if (!(L > 0 || D > 0) || W <= 0 || H <= 0) return;  // no size: the scale stays
    double width;
    double height;
    // The tighter direction decides. Length 200 and diameter 50 on 8000 by 4000 twips give 100 >=
    // 50, so the scale is 210 by 105, with x from -5 to 205 and y from 52.5 to -52.5.
    if (L * H / W >= D) {
        width = 1.05 * L;
        height = 1.05 * L * H / W;
    } else {
        height = 1.05 * D;
        width = height * W / H;
    }
    SkipStep([&] { c.Scale((L - width) / 2, height / 2, (L + width) / 2, -height / 2); });
}

// Draws the outline of one bore whose left end is at x. Its right side depends on the next bore,
// so the inner elements must be in order from the left.
void DrawInnerElement(ShaftCanvas& c, const ShaftModel& m, int i, float x, const ShaftView& view) {
    if (i < 1 || i > m.InnerCount) return;
    const ShaftElement& bore = m.Inner(i);
    if (bore.mark == 1) return;
    float a = PictureSlot(bore, kDiameter), b = PictureSlot(bore, kLength);
    c.SetDrawWidth(1);
    c.SetDrawStyle(0);
    forms::Color color = i == view.currentInner && !view.calculationMode ? forms::vbBlue : forms::vbBlack;
    // The last bore is closed by a full face. The others get only the step to the next one:
    // diameter 40 before 30 draws from 20 to 15 and from -20 to -15.
    if (i == m.InnerCount) {
        c.Line(x + b, a / 2, x + b, -a / 2, color);
    } else {
        float next = PictureSlot(m.Inner(i + 1), kDiameter);
        c.Line(x + b, a / 2, x + b, next / 2, color);
        c.Line(x + b, -a / 2, x + b, -next / 2, color);
    }
    // Elsewhere the step lines of the bore before stand at this x. Testing i == 1 first keeps
    // Inner(0) from being read.
    if (i == 1 || (m.InnerCount >= 2 && m.Inner(i - 1).d() == 0)) c.Line(x, a / 2, x, -a / 2, color);
    c.Line(x, a / 2, x + b, a / 2, color);
    c.Line(x + b, -a / 2, x, -a / 2, color);
}

// Draws everything from the left and stores drawnStart and drawnRadius in the elements, which is
// why the model is not const. The hit tests by point read these values, so they answer for the
// last drawing made here.
void DrawShaft(ShaftCanvas& c, ShaftModel& m, const ShaftView& view) {
    SkipStep([&] { c.Cls(); });
    // The scale must be set before the first line is drawn, and the marker and label sizes below
    // are derived from it.
    SetShaftScale(c, m);
    float x = 0, current = 0;
    for (int i = 1; i <= m.OuterCount; ++i) {
        DrawElement(c, m, i, x, view);
        if (i == m.CurrentElement) current = x;
        ShaftElement& e = m.Outer(i);
        e.drawnStart = x;
        e.drawnRadius = PictureSlot(e, kDiameter) / 2;
        x += PictureSlot(e, kLength);
    }
    float L = x;
    c.SetDrawWidth(1);
    c.SetForeColor(forms::RGB(255, 0, 255));
    c.SetDrawStyle(3);
    c.Line(-0.03f * L, 0, 1.03f * L, 0);
    // The current element is drawn a second time so that its lines lie over its neighbours and the
    // centre line.
    if (view.outerMode && !view.calculationMode) DrawElement(c, m, m.CurrentElement, current, view);
    c.SetDrawWidth(2);
    c.SetDrawStyle(0);
    // Drawing units per twip, which keeps the marker the same size on screen at any scale. A width
    // of 210 on 8000 twips makes a 2.625 and y 34.125.
    double k = c.WidthTwips() > 0 ? c.ScaleWidth() / c.WidthTwips() : 0;
    float a = static_cast<float>(100 * k), y = static_cast<float>(1300 * k);
    int marker = view.boundaryMarker;
    if (marker > 0) {
        float xm = 0;
        // A marker below 1000 means the left end of that element, and 1000 + n the right end of
        // element n, as GetElementBoundaryAtPoint returns it. The starts used here were stored by
        // the loop above.
        if (marker < 1000 && marker <= m.OuterCount) xm = m.Outer(marker).drawnStart;
        else if (marker > 1000 && marker - 1000 <= m.OuterCount)
            xm = m.Outer(marker - 1000).drawnStart + PictureSlot(m.Outer(marker - 1000), kLength);
        forms::Color green = forms::RGB(0, 255, 0);
        c.Line(xm, y, xm, -y, green);
        c.Line(xm, y, xm - a, y + a, green);
        c.Line(xm, y, xm + a, y + a, green);
        c.Line(xm, -y, xm - a, -y - a, green);
        c.Line(xm, -y, xm + a, -y - a, green);
    }
    // The drawn positions of the bores are refreshed only in this branch, so in outer mode they
    // keep their earlier values.
    if (!view.outerMode) {
        float bx = 0;
        for (int i = 1; i <= m.InnerCount; ++i) {
            DrawInnerElement(c, m, i, bx, view);
            ShaftElement& bore = m.Inner(i);
            bore.drawnStart = bx;
            bore.drawnRadius = PictureSlot(bore, kDiameter) / 2;
            bx += PictureSlot(bore, kLength);
        }
    }
    if (view.calculationMode) DrawZat(c, m);
    if (view.mouseInPicture) {
        std::string text = view.lengthLabel + vbrt::CStr(GetOuterLength(m)) + " " + view.lengthUnit;
        SkipStep([&] {
            double tx = c.ScaleLeft() + c.ScaleWidth() - c.TextWidth(text + "    ");
            // With the axis in the middle, minus ScaleTop is the lower edge, so the text is placed
            // 1.2 text heights from it.
            double ty = 1.2 * c.TextHeight(text) - c.ScaleTop();
            c.Print(tx, ty, text, forms::vbButtonShadow);
        });
    }
}

// Scales the picture to the current element alone, with a 10 percent margin and its left end at 0.
// The stored drawing positions are not touched, so the point hit tests still refer to the whole
// shaft.
void DrawCurrentElement(ShaftCanvas& c, const ShaftModel& m, const ShaftView& view) {
    if (m.CurrentElement < 1 || m.CurrentElement > m.OuterCount) return;
    const ShaftElement& e = m.Outer(m.CurrentElement);
    c.Cls();
    float L = PictureSlot(e, kLength), Hd = PictureSlot(e, kDiameter);
    if (e.type() == Cone && PictureSlot(e, 11) > Hd) Hd = PictureSlot(e, 11);
    double w = c.WidthTwips(), h = c.HeightTwips(), W, Hs;
    if (static_cast<float>(L * h / w) >= Hd) {
        W = 1.1 * L;
        Hs = 1.1 * L * h / w;
    } else {
        Hs = 1.1 * Hd;
        W = Hs * w / h;
    }
    c.Scale((L - W) / 2, Hs / 2, (L + W) / 2, -Hs / 2);
    DrawElement(c, m, m.CurrentElement, 0, view);
    c.SetForeColor(forms::RGB(255, 0, 255));
    c.SetDrawStyle(3);
    c.Line(-0.03f * L, 0, 1.1f * L, 0);
}

// Both ends are inclusive and the search runs from the left, so a point on a shared boundary
// belongs to the left element. A cone is tested as a rectangle of its kDiameter value. The answer
// 0 means no element.
int GetElementAtPoint(const ShaftModel& m, float x, float y) {
    for (int i = 1; i <= m.OuterCount; ++i) {
        const ShaftElement& e = m.Outer(i);
        if (e.drawnStart <= x && x <= e.drawnStart + PictureSlot(e, kLength) && -e.drawnRadius <= y && y <= e.drawnRadius)
            return i;
    }
    return 0;
}

int GetElementBoundaryAtPoint(const ShaftCanvas& c, const ShaftModel& m, float x, float y) {
    // The tolerance follows the scale: a width of 210 gives about 2.3 units to either side.
    float t = static_cast<float>(c.ScaleWidth() / 90);
    for (int i = 1; i <= m.OuterCount; ++i) {
        const ShaftElement& e = m.Outer(i);
        if (e.drawnStart - t <= x && x <= e.drawnStart + t && -e.drawnRadius <= y && y <= e.drawnRadius) return i;
    }
    if (m.OuterCount < 1) return 0;
    const ShaftElement& last = m.Outer(m.OuterCount);
    float end = last.drawnStart + PictureSlot(last, kLength);
    // Only the last element has its right end tested, as other right ends are the left end of the
    // next element. With 3 elements the answer is 1003.
    if (end - t <= x && x <= end + t && -last.drawnRadius <= y && y <= last.drawnRadius) return m.OuterCount + 1000;
    return 0;
}

// Adds up the lengths instead of using stored positions, so no drawing is needed first. With
// lengths 50 and 30, x = 50 gives 1, x = 51 gives 2 and x = 90 gives 2, the last one.
int FindElementAtPosition(const ShaftModel& m, bool inner, float x) {
    int count = inner ? m.InnerCount : m.OuterCount;
    if (x <= 0) return 1;
    float s = 0;
    for (int i = 1; i <= count; ++i) {
        s += PictureSlot(inner ? m.Inner(i) : m.Outer(i), kLength);
        if (x <= s) return i;
    }
    return count;
}

// Answers where a dropped element goes: with between set, the number a new element would take,
// otherwise the element it was dropped on.
int GetDropPosition(const ShaftCanvas& c, const ShaftModel& m, float x, bool& between) {
    if (x <= 0) {
        between = true;
        return 1;
    }
    // The catch distance is 160 twips in drawing units, 4.2 for a width of 210 on 8000 twips.
    float t = c.WidthTwips() > 0 ? static_cast<float>(160 * c.ScaleWidth() / c.WidthTwips()) : 0;
    float s = 0;
    for (int i = 1; i <= m.OuterCount; ++i) {
        float l = PictureSlot(m.Outer(i), kLength);
        s += l;
        if (x <= s) {
            // Both sides of a boundary give the same position. With lengths 50 and 30 and t = 4.2,
            // x = 48 is near the right end of element 1 and gives 2, and x = 52 is near the left
            // end of element 2 and gives 2 as well. At x = 65 the answer is 2 with between false.
            if (std::fabs(s - x) < t) {
                between = true;
                return i + 1;
            }
            between = std::fabs(s - l - x) < t;
            return i;
        }
    }
    // Beyond the right end: a new element after the last, never a paste over it.
    between = true;
    return m.OuterCount + 1;
}

}  // namespace Module1
