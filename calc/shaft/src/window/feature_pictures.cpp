// The feature frames' sketches. Each is drawn on a scale 100 units high (y down, as wide as the
// picture's proportions give): outlines thick, the feature's own edges red, centre lines
// dash-dotted, cut faces hatched, dimensions blue with their letters.

#include "shaft/feature_pictures.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "forms/canvas.h"

namespace FeaturePictures {

namespace {

// Turns a feature type number into a small labelled sketch. Draw makes a Sketch of the wanted
// pixel size, hands it to one drawing function chosen by type, and returns the finished picture.
// The drawing functions work from fixed proportions, not from an element's real sizes, and share
// helpers for a shaft's side view, a slotted section and an undercut at a shoulder. All of them
// paint through the one canvas that Sketch owns, and later strokes cover earlier ones, so hatching
// and fills must come before the edges that should stay visible.
constexpr forms::Color kOutline = forms::RGB(0, 0, 0);
constexpr forms::Color kFeature = forms::RGB(200, 0, 0);
constexpr forms::Color kCentre = forms::RGB(128, 128, 128);
constexpr forms::Color kHatch = forms::RGB(150, 150, 150);
constexpr forms::Color kDimension = forms::RGB(0, 0, 192);
// Serves as both the background and the eraser: slots, holes and cut-off segments are made by
// painting this colour over hatching or outlines, so it must stay the colour the picture is
// created with.
constexpr forms::Color kPaper = forms::RGB(255, 255, 255);
constexpr forms::Color kPart = forms::RGB(120, 120, 120);
constexpr double kPi = 3.14159265358979;

struct Pt {
    double x, y;
};

// Wraps the canvas so that the drawing functions need not track its state. A method that changes
// the pen width, the line style or the fill style sets it back to 1, solid or transparent before
// it returns; the next call relies on that.
class Sketch {
public:
    // Sizes below 1 are raised to 1, which keeps both divisions by the height defined. A picture
    // 400 by 200 pixels gets a scale 200 units wide and 100 high, and px_ becomes 0.5.
    Sketch(int width, int height) : px_(100.0 / std::max(height, 1)) {
        c_.SetTarget(forms::Picture(std::max(width, 1), std::max(height, 1), kPaper));
        c_.Scale(0, 0, 100.0 * c_.PixelWidth() / c_.PixelHeight(), 100);
        c_.SetFont(forms::Font("Arial", 8, false, true));
        c_.SetFontTransparent(true);
    }
    // The width varies with the picture's proportions while the height stays 100, so right-hand
    // parts are placed from W() and left-hand parts at fixed positions. The two move towards each
    // other as the picture gets narrower.
    double W() const { return 100.0 * c_.PixelWidth() / c_.PixelHeight(); }
    forms::Picture Done() { return c_.Target(); }

    // Setting the width back to 1 matters to Centre, DashedRound and Fill, which draw with
    // whatever width they find.
    void Line(double x0, double y0, double x1, double y1, forms::Color colour = kOutline, int width = 2) {
        c_.SetDrawWidth(width);
        c_.Line(x0, y0, x1, y1, colour);
        c_.SetDrawWidth(1);
    }
    // Joins consecutive points and does not close the figure; a closed outline repeats its first
    // point at the end, as Cone does. Fewer than two points draw nothing.
    void Path(std::initializer_list<Pt> points, forms::Color colour = kOutline, int width = 2) {
        const Pt* last = nullptr;
        for (const Pt& p : points) {
            if (last) Line(last->x, last->y, p.x, p.y, colour, width);
            last = &p;
        }
    }
    void Thin(double x0, double y0, double x1, double y1, forms::Color colour = kDimension) {
        Line(x0, y0, x1, y1, colour, 1);
    }
    // An arc (screen angles in degrees, counter-clockwise from +x).
    void Arc(double cx, double cy, double r, double from, double to, forms::Color colour = kOutline, int width = 2) {
        c_.SetDrawWidth(width);
        // Brings every angle into the range from 0 up to but not including 360, so -30 becomes 330
        // and 360 becomes 0. An arc from 270 to 360 therefore reaches the canvas as 270 to 0,
        // still a quarter turn counter-clockwise.
        auto radians = [](double degrees) { return std::fmod(std::fmod(degrees, 360) + 360, 360) * kPi / 180; };
        c_.Circle(cx, cy, r, colour, radians(from), radians(to));
        c_.SetDrawWidth(1);
    }
    void Round(double cx, double cy, double r, forms::Color colour = kOutline, int width = 2) {
        c_.SetDrawWidth(width);
        c_.Circle(cx, cy, r, colour);
        c_.SetDrawWidth(1);
    }
    void Centre(double x0, double y0, double x1, double y1) {
        c_.SetDrawStyle(forms::vbDashDot);
        c_.Line(x0, y0, x1, y1, kCentre);
        c_.SetDrawStyle(forms::vbSolid);
    }
    void DashedRound(double cx, double cy, double r) {
        c_.SetDrawStyle(forms::vbDash);
        c_.Circle(cx, cy, r, kPart);
        c_.SetDrawStyle(forms::vbSolid);
    }
    void Fill(double x0, double y0, double x1, double y1, forms::Color colour) {
        c_.Line(x0, y0, x1, y1, colour, forms::LineBox::BF);
    }
    void Disc(double cx, double cy, double r, forms::Color colour) {
        c_.SetFillStyle(forms::vbFSSolid);
        c_.SetFillColor(colour);
        c_.Circle(cx, cy, r, colour);
        // Left solid, the fill style would also apply to the circles of Round, Arc and
        // DashedRound, which are meant as bare outlines.
        c_.SetFillStyle(forms::vbFSTransparent);
    }
    // 45-degree hatching inside a circle.
    void HatchDisc(double cx, double cy, double r) {
        // The range is wider than the circle needs: a line meets it only while k is smaller in
        // size than r times the square root of 2. For r = 28 the values -56 to -41 are skipped and
        // -36 gives the first stroke.
        for (double k = -2 * r; k <= 2 * r; k += 5) {
            // x - cx + (y - cy) = k: points on the circle where it crosses
            const double disc = 2 * r * r - k * k;
            if (disc <= 0) continue;
            // With u + v = k and u * u + v * v = r * r, u is (k plus or minus sqrt(2 * r * r - k *
            // k)) / 2, and v follows as k - u. For r = 28 and k = -36 the stroke runs from about
            // (-26.2, -9.8) to (-9.8, -26.2), measured from the centre.
            const double u0 = (k - std::sqrt(disc)) / 2, u1 = (k + std::sqrt(disc)) / 2;
            Thin(cx + u0, cy + (k - u0), cx + u1, cy + (k - u1), kHatch);
        }
    }
    // 45-degree hatching inside a rectangle.
    void HatchBox(double x0, double y0, double x1, double y1) {
        for (double k = x0 - y1; k <= x1 - y0; k += 5) {  // x - y = k
            // Clips the line to the box by its y range. For a box from (4, 66) to (146, 91), k
            // starts at -87 and touches only the lower left corner, so it is dropped; k = -82
            // gives the stroke from (4, 86) to (9, 91).
            const double ya = std::max(y0, x0 - k), yb = std::min(y1, x1 - k);
            if (ya < yb) Thin(ya + k, ya, yb + k, yb, kHatch);
        }
    }
    void Text(double x, double y, const std::string& text, forms::Color colour = kDimension) {
        c_.SetForeColor(colour);
        c_.SetCurrentX(x);
        c_.SetCurrentY(y);
        c_.Print(text, false);
    }
    double TextWidth(const std::string& text) const { return c_.TextWidth(text); }
    double TextHeight() const { return c_.TextHeight("A"); }

    // A filled arrow head with its tip at (x, y), pointing along (dx, dy).
    void Arrow(double x, double y, double dx, double dy) {
        const double n = std::hypot(dx, dy);
        // A zero direction has no length to divide by, so nothing is drawn.
        if (n == 0) return;
        dx /= n, dy /= n;
        // Sizes are in pixels, so heads look alike at any picture size. The head is filled by a
        // fan of lines from the tip to points half a pixel apart along its base, which is about
        // 4.4 pixels wide.
        const double length = 6 * px_, half = 2.2 * px_;
        for (double s = -half; s <= half; s += px_ / 2)
            Thin(x, y, x - dx * length - dy * s, y - dy * length + dx * s);
    }
    // A dimension along x at height y, text above the line (below when `below`). Arrows outside
    // when the span is too short for them.
    void DimX(double x0, double x1, double y, const std::string& text, bool below = false) {
        // The order of the ends is free for the caller; without the swap a reversed span would be
        // negative and count as too short.
        if (x1 < x0) std::swap(x0, x1);
        // The limit is 16 pixels, room for two heads of 6 with a gap. In a picture 200 pixels high
        // that is 8 units: a span of 12 keeps its arrows inside, while one of 6 gets its line
        // lengthened by 4 units at each end and its arrows turned inwards.
        const bool inside = x1 - x0 > 16 * px_;
        const double out = inside ? 0 : 8 * px_;
        Thin(x0 - out, y, x1 + out, y);
        Arrow(x0, y, inside ? -1 : 1, 0);
        Arrow(x1, y, inside ? 1 : -1, 0);
        const double w = TextWidth(text);
        double tx = (x0 + x1 - w) / 2;
        // Text wider than a short span would run into the outside arrows, so it moves past the
        // right end of the line. Narrower text stays centred.
        if (!inside && w > x1 - x0) tx = x1 + out + px_;
        Text(tx, below ? y + px_ : y - TextHeight() - px_ / 2, text);
    }
    // A dimension along y at x, its text beside the line (right, or left with `left`).
    void DimY(double x, double y0, double y1, const std::string& text, bool left = false) {
        if (y1 < y0) std::swap(y0, y1);
        const bool inside = y1 - y0 > 16 * px_;
        const double out = inside ? 0 : 8 * px_;
        Thin(x, y0 - out, x, y1 + out);
        Arrow(x, y0, 0, inside ? -1 : 1);
        Arrow(x, y1, 0, inside ? 1 : -1);
        const double ty = (y0 + y1 - TextHeight()) / 2;
        Text(left ? x - TextWidth(text) - 2 * px_ : x + 2 * px_, ty, text);
    }
    // A radius: the line from the centre to the arc at a screen angle (degrees), the letter at
    // the line's start.
    void Radius(double cx, double cy, double r, double angle, const std::string& text, double lead = 0) {
        // The sine is negated because y grows downwards while the angles count counter-clockwise:
        // 300 degrees gives (0.5, 0.87), which points down to the right.
        const double a = angle * kPi / 180, ux = std::cos(a), uy = -std::sin(a);
        // A positive lead starts the line that far behind the centre, which makes room for the
        // letter when the radius itself is small.
        Thin(cx - ux * lead, cy - uy * lead, cx + ux * r, cy + uy * r);
        Arrow(cx + ux * r, cy + uy * r, ux, uy);
        const double tx = cx - ux * lead, ty = cy - uy * lead;
        // Puts the letter on the side of the start away from the arrow: left of it when the line
        // runs right, above it when the line runs down.
        Text(ux > 0 ? tx - TextWidth(text) - px_ : tx + px_, uy > 0 ? ty - TextHeight() : ty, text);
    }
    // A break line across a shaft (where the drawing leaves off).
    void Break(double x, double y0, double y1) {
        // The zigzag swings 2 units right at a quarter of the height and 2 units left at three
        // quarters. Each LineTo goes on from where the stroke before it ended, so no other drawing
        // may come between them.
        const double h = (y1 - y0) / 4;
        c_.SetDrawWidth(1);
        c_.Line(x, y0, x + 2, y0 + h, kOutline);
        c_.LineTo(x - 2, y0 + 3 * h, kOutline);
        c_.LineTo(x, y1, kOutline);
    }
    // The extension line of a dimension.
    void Ext(double x0, double y0, double x1, double y1) { Thin(x0, y0, x1, y1); }

private:
    forms::Canvas c_;
    double px_;  // one pixel in units
};

// A shaft in side view from x0 (its end) to x1 (a break), axis at y, radius r.
void ShaftSide(Sketch& s, double x0, double x1, double y, double r, bool chamfer = true) {
    const double c = chamfer ? 3 : 0;
    // The outline starts and ends at x1 and leaves that side open, because the break line closes
    // it.
    s.Path({{x1, y - r}, {x0 + c, y - r}, {x0, y - r + c}, {x0, y + r - c}, {x0 + c, y + r}, {x1, y + r}});
    if (chamfer) s.Line(x0 + c, y - r, x0 + c, y + r, kOutline, 1);
    s.Break(x1, y - r, y + r);
    s.Centre(x0 - 6, y, x1 + 6, y);
}

// The end view's centre lines.
void Cross(Sketch& s, double cx, double cy, double r) {
    s.Centre(cx - r - 5, cy, cx + r + 5, cy);
    s.Centre(cx, cy - r - 5, cx, cy + r + 5);
}

// A section through a shaft with a slot of the width 2*half and depth at its top.
void SlottedSection(Sketch& s, double cx, double cy, double r, double half, double depth, const char* width,
                    const char* depthLetter) {
    // The whole disc is hatched first and the slot then wiped out of it; the other way round the
    // hatching would run through the slot.
    s.HatchDisc(cx, cy, r);
    // The slot's sides meet the circle a little below its top. For r = 28 and half = 8 that is
    // about 1.2 units lower. The depth still counts from the top of the circle. half must not
    // exceed r, or the root and the arcsine have no value.
    const double top = cy - r, edge = cy - std::sqrt(r * r - half * half);
    s.Fill(cx - half, top - 2, cx + half, top + depth, kPaper);
    const double gap = std::asin(half / r) * 180 / kPi;
    // Goes the long way round from the slot's left side to its right, leaving the opening free.
    // With a gap of 16.6 degrees it runs from 106.6 through 180 and 270 to 73.4.
    s.Arc(cx, cy, r, 90 + gap, 90 - gap + 360);
    s.Path({{cx - half, edge}, {cx - half, top + depth}, {cx + half, top + depth}, {cx + half, edge}}, kFeature);
    Cross(s, cx, cy, r);
    s.Ext(cx - half, edge - 2, cx - half, top - 14);
    s.Ext(cx + half, edge - 2, cx + half, top - 14);
    s.DimX(cx - half, cx + half, top - 11, width);
    s.Ext(cx + half + 2, top + depth, cx + r + 10, top + depth);
    s.Ext(cx + 2, top, cx + r + 10, top);
    s.DimY(cx + r + 7, top, top + depth, depthLetter);
}

void RingGroove(Sketch& s) {
    const double y = 60, r = 27, end = 14, a = 46, m = 12, x1 = s.W() - 12, depth = 6;
    s.Path({{x1, y - r}, {a + m, y - r}, {a + m, y - r + depth}, {a, y - r + depth}, {a, y - r}, {end + 3, y - r},
            {end, y - r + 3}, {end, y + r - 3}, {end + 3, y + r}, {a, y + r}, {a, y + r - depth},
            {a + m, y + r - depth}, {a + m, y + r}, {x1, y + r}});
    s.Break(x1, y - r, y + r);
    s.Centre(end - 6, y, x1 + 6, y);
    // the ring in its groove
    for (double top : {y - r - 6, y + r - depth}) {
        s.Fill(a + 1, top, a + m - 1, top + depth + 6, kPart);
    }
    // The outline above already passes through the groove in black; these strokes lay the feature
    // colour over it, and over the ring's fill.
    s.Path({{a, y - r}, {a, y - r + depth}, {a + m, y - r + depth}, {a + m, y - r}}, kFeature);
    s.Path({{a, y + r}, {a, y + r - depth}, {a + m, y + r - depth}, {a + m, y + r}}, kFeature);
    s.Ext(end, y - r - 2, end, 8);
    s.Ext(a, y - r - 8, a, 8);
    s.Ext(a + m, y - r - 8, a + m, 8);
    s.DimX(end, a, 12, "n");
    s.DimX(a, a + m, 12, "m");
    s.Ext(a + m + 2, y - r + depth, x1 - 22, y - r + depth);
    s.Ext(a + m + 2, y + r - depth, x1 - 22, y + r - depth);
    // Measured between the two groove bottoms, 39 and 81, so it shows the diameter left under the
    // ring rather than the groove's depth.
    s.DimY(x1 - 26, y - r + depth, y + r - depth, "d2");
}

void KeySeat(Sketch& s) {
    // The slot ends at the fixed position 112, but the shaft breaks off at 0.6 of the width. The
    // slot lies inside the shaft only when W() is above about 187, so the picture must be nearly
    // twice as wide as it is high.
    const double y = 58, r = 28, end = 12, x1 = s.W() * 0.6, a = 42, L = 70, half = 8;
    ShaftSide(s, end, x1, y, r);
    // the key seat seen from above: a slot with round ends
    s.Disc(a + half, y, half, forms::RGB(255, 225, 225));
    s.Disc(a + L - half, y, half, forms::RGB(255, 225, 225));
    s.Fill(a + half, y - half, a + L - half, y + half, forms::RGB(255, 225, 225));
    s.Line(a + half, y - half, a + L - half, y - half, kFeature);
    s.Line(a + half, y + half, a + L - half, y + half, kFeature);
    s.Arc(a + half, y, half, 90, 270, kFeature);
    // Arcs run counter-clockwise, so 270 to 90 passes through 0 and gives the right half; 90 to
    // 270 above gives the left.
    s.Arc(a + L - half, y, half, 270, 90, kFeature);
    s.Ext(end, y - r - 2, end, 6);
    s.Ext(a, y - 2, a, 6);
    s.Ext(a + L, y - 2, a + L, 6);
    s.DimX(end, a, 10, "x");
    s.DimX(a, a + L, 10, "L");
    SlottedSection(s, s.W() * 0.8, y, r, half, 9, "b", "t1");
}

void LockNutThread(Sketch& s) {
    const double y = 66, r = 24, end = 14, x1 = s.W() * 0.6, Ls = 66, Lz = 92, t = 8, R = 12;
    // How far the cutter's arc runs on past the slot's full depth until it reaches the surface.
    // With R = 12 and t = 8 the centre lies 4 above the surface and the run-out is sqrt(144 - 16),
    // about 11.3.
    const double runOut = std::sqrt(R * R - (R - t) * (R - t));
    const double top = y - r, root = 4;
    // the slot for the lock washer's tab along the top, running out with the cutter's radius
    s.Path({{x1, top}, {end + Ls + runOut, top}});
    // Begins at the slot's bottom straight below the centre and rises to the surface at about
    // 340.5 degrees, which is the point x = 91.3 where the outline above stops. Both ends come
    // from R and t and must change together.
    s.Arc(end + Ls, top + t - R, R, 270, 360 - std::asin((R - t) / R) * 180 / kPi, kFeature);
    s.Path({{end + Ls, top + t}, {end, top + t}}, kFeature);
    s.Path({{end, top + t}, {end, y + r - 3}, {end + 3, y + r}, {x1, y + r}});
    s.Break(x1, top, y + r);
    s.Centre(end - 6, y, x1 + 6, y);
    // the thread: its root lines and its end
    s.Thin(end + 3, y + r - root, end + Lz, y + r - root, kOutline);
    // Starts only after the run-out, because the slot has cut the thread away before it.
    s.Thin(end + Ls + runOut, top + root, end + Lz, top + root, kOutline);
    s.Line(end + Lz, top, end + Lz, top + root, kOutline, 2);
    s.Line(end + Lz, y + r - root, end + Lz, y + r, kOutline, 2);
    for (double x = end + 6; x < end + Lz - 3; x += 6) s.Thin(x, y + r - root, x + 3, y + r, kHatch);
    s.Ext(end, top + t - 2, end, 10);
    s.Ext(end + Ls, top + t - 2, end + Ls, 24);
    s.Ext(end + Lz, top - 2, end + Lz, 10);
    s.DimX(end, end + Ls, 28, "L");
    s.DimX(end, end + Lz, 14, "Lz");
    s.Radius(end + Ls, top + t - R, R, 300, "R", 6);
    SlottedSection(s, s.W() * 0.8, y, r, 7, t, "f", "t");
    s.Arc(s.W() * 0.8, y, r - root, 100, 350, kOutline, 1);
}

void Cone(Sketch& s) {
    const double y = 58, x0 = 18, x1 = s.W() - 24, r0 = 30, r1 = 16;
    s.Path({{x0, y - r0}, {x1, y - r1}, {x1, y + r1}, {x0, y + r0}, {x0, y - r0}});
    s.Line(x0, y - r0, x1, y - r1, kFeature);
    s.Line(x0, y + r0, x1, y + r1, kFeature);
    s.Centre(x0 - 6, y, x1 + 6, y);
    s.DimY(x0 + 8, y - r0, y + r0, "d");
    s.DimY(x1 - 8, y - r1, y + r1, "d1", true);
    s.Ext(x0, y - r0 - 2, x0, 8);
    s.Ext(x1, y - r1 - 2, x1, 8);
    s.DimX(x0, x1, 12, "L");
}

// An undercut at the shoulder of the thicker neighbour (to the right), drawn large in half view.
struct Undercut {
    const char* width;       // along the axis, on the surface
    const char* bottom;      // the flat bottom's width (nullptr: none)
    const char* face;        // the depth into the shoulder's face (nullptr: none)
    bool round;              // one radius instead of a slope and a flat bottom
    bool angle;              // the slope's angle named
};

// Draws the shaft's upper half only, from the surface at 52 down to the axis at 94, with the
// shoulder rising to 14. The label pointers also steer the geometry: a face label pushes the cut 6
// units into the shoulder, while a missing bottom label leaves out just the dimension and the flat
// bottom is still drawn.
void UndercutAtShoulder(Sketch& s, const Undercut& u) {
    const double surface = 52, shoulder = s.W() - 46, top = 14, axis = 94, h = 11, R = 6;
    const double face = u.face ? 6 : 0, slope = u.round ? 0 : 30 * kPi / 180;
    const double start = shoulder - (u.round ? 24 : 38);
    // The slope drops h = 11 at 30 degrees and so takes about 19 units along the axis. The round
    // form has a slope of 0 and must not reach the division.
    const double bottomStart = u.round ? start : start + h / std::tan(slope);
    const double inner = shoulder + face;  // the cut's end in the face
    s.Centre(4, axis, s.W() - 4, axis);
    s.HatchBox(4, surface + h + 3, s.W() - 4, axis - 3);
    s.Path({{4, surface}, {start, surface}});
    if (u.round) {
        // one arc from the surface down to the depth and up into the shoulder
        const double rr = (shoulder - start) * 0.62, cx = start + (shoulder - start) * 0.55;
        const double cy = surface + h - rr;
        const double a0 = 180 + std::asin((surface - cy) / rr) * 180 / kPi;
        // The height where the arc meets the shoulder's line, so that the outline goes on from the
        // arc's end. The lower bound of 0 keeps the root defined if the proportions above are
        // changed so that the arc falls short.
        const double yShoulder = cy + std::sqrt(std::max(0.0, rr * rr - (shoulder - cx) * (shoulder - cx)));
        s.Arc(cx, cy, rr, a0, 360 - std::acos((shoulder - cx) / rr) * 180 / kPi, kFeature);
        s.Path({{shoulder, yShoulder}, {shoulder, top}, {s.W() - 4, top}});
        s.Radius(cx, cy, rr, 230, "R", 0);
    } else {
        s.Path({{start, surface}, {bottomStart, surface + h}, {inner - R, surface + h}}, kFeature);
        s.Arc(inner - R, surface + h - R, R, 270, 360, kFeature);
        // With a face cut the wall rises to 46, above the surface, and then slants back to the
        // shoulder at 42. Without one it ends where the corner arc ends, at 57, and the shoulder's
        // outline takes over there.
        const double up = u.face ? surface - 6 : surface + h - R;
        s.Path({{inner, surface + h - R}, {inner, up}}, kFeature);
        if (u.face) s.Path({{inner, up}, {shoulder, up - 4}}, kFeature);
        s.Path({{shoulder, u.face ? up - 4 : up}, {shoulder, top}, {s.W() - 4, top}});
        s.Radius(inner - R, surface + h - R, R, 315, "R", 10);
        if (u.bottom) {
            s.Ext(bottomStart, surface + h + 2, bottomStart, axis - 10);
            s.Ext(inner, surface + h + 2, inner, axis - 10);
            s.DimX(bottomStart, inner, axis - 13, u.bottom);
        }
        if (u.angle) {
            s.Thin(start, surface, start + 22, surface, kCentre);
            // The 30 degrees repeat the slope set at the top of the function, and the two must
            // agree. The slope falls to the right, so the arc lies between 330 and 360.
            s.Arc(start, surface, 16, 360 - 30, 360, kDimension, 1);
            s.Text(start + 17, surface + 1, "a");
        }
    }
    s.Break(s.W() - 4, top, axis);
    s.Break(4, surface, axis);
    // the width along the axis and the depth
    s.Ext(start, surface - 2, start, top + 8);
    s.Ext(inner, u.face ? surface - 14 : surface - 2, inner, top - 6);
    s.DimX(start, inner, top - 2, u.width);
    s.Ext(start - 2, surface + h, start - 18, surface + h);
    s.DimY(start - 16, surface, surface + h, "h", true);
    if (u.face) s.DimX(shoulder, inner, top + 12, u.face);
}

// Here the thicker part is on the left and the groove stands clear of it, so a is measured from
// the shoulder at 20 to the groove at 52. The groove's corners are quarter arcs of radius R, and
// the straight pieces stop R short to meet them.
void UndercutAlong(Sketch& s) {
    const double surface = 52, axis = 94, x0 = 20, a = 52, b = 26, h = 11, R = 5, step = 18;
    s.Centre(4, axis, s.W() - 4, axis);
    s.HatchBox(4, surface + h + 3, s.W() - 4, axis - 3);
    s.Path({{4, step}, {x0, step}, {x0, surface}, {a, surface}});
    s.Path({{a, surface}, {a, surface + h - R}}, kFeature);
    s.Arc(a + R, surface + h - R, R, 180, 270, kFeature);
    s.Path({{a + R, surface + h}, {a + b - R, surface + h}}, kFeature);
    s.Arc(a + b - R, surface + h - R, R, 270, 360, kFeature);
    s.Path({{a + b, surface + h - R}, {a + b, surface}}, kFeature);
    s.Path({{a + b, surface}, {s.W() - 4, surface}});
    s.Break(s.W() - 4, surface, axis);
    s.Break(4, step, axis);
    s.Ext(x0, step + 2, x0, 22);
    s.Ext(a, surface - 2, a, 22);
    s.Ext(a + b, surface - 2, a + b, 22);
    s.DimX(x0, a, 28, "a");
    s.DimX(a, a + b, 28, "b");
    s.Ext(a + b + 2, surface + h, a + b + 24, surface + h);
    s.Ext(a + b + 2, surface, a + b + 24, surface);
    s.DimY(a + b + 20, surface, surface + h, "h");
    s.Radius(a + R, surface + h - R, R, 135, "R", 8);
}

void CrossHole(Sketch& s) {
    const double y = 60, r = 28, end = 14, x1 = s.W() - 12, a = 56, d = 11, z = 3;
    ShaftSide(s, end, x1, y, r);
    // Wipes the shaft's axis line out of the hole before the two circles are drawn: the hole
    // itself at radius 11 and its chamfer at 14.
    s.Disc(a, y, d + z, kPaper);
    s.Round(a, y, d, kFeature);
    s.Round(a, y, d + z, kFeature, 1);
    s.Centre(a, y - r - 4, a, y + r + 4);
    s.Ext(end, y - r - 2, end, 8);
    s.Ext(a, y - r - 5, a, 8);
    s.DimX(end, a, 12, "a");
    // the hole's diameter across it at 45 degrees, the chamfer's circle pointed at from outside
    const double c = d * 0.7071;
    // The line crosses the hole at 45 degrees (0.7071 is the cosine) and runs 10 units on to the
    // upper right, where the letters stand.
    s.Thin(a - c, y + c, a + c + 10, y - c - 10);
    s.Arrow(a - c, y + c, -1, 1);
    s.Arrow(a + c, y - c, 1, -1);
    s.Text(a + c + 11, y - c - 10 - s.TextHeight() / 2, "dh");
    const double e = (d + z) * 0.7071;
    s.Thin(a + e, y + e, a + e + 12, y + e + 8);
    s.Arrow(a + e, y + e, -1, -1);
    s.Text(a + e + 13, y + e + 8 - s.TextHeight() / 2, "z");
}

// A notch cut by a disc cutter into the top of the shaft: its distance, depth and radius.
void ReliefNotch(Sketch& s, bool pocket) {
    const double y = 62, r = 26, end = 14, x1 = pocket ? s.W() * 0.5 : s.W() - 12, a = 52, h = 9, R = 16;
    // Half the notch's length at the surface, from the cutter's radius and depth: with R = 16 and
    // h = 9 the centre lies 7 above the surface and the half length is sqrt(256 - 49), about 14.4.
    // The arc below ends at these same points.
    const double top = y - r, half = std::sqrt(R * R - (R - h) * (R - h));
    s.Path({{x1, top}, {a + half, top}});
    s.Path({{a - half, top}, {end + 3, top}, {end, top + 3}, {end, y + r - 3}, {end + 3, y + r}, {x1, y + r}});
    const double gap = std::acos((R - h) / R) * 180 / kPi;
    s.Arc(a, top + h - R, R, 270 - gap, 270 + gap, kFeature);
    s.Break(x1, top, y + r);
    s.Centre(end - 6, y, x1 + 6, y);
    // A notch that is no pocket goes right across the shaft, so its two edges show as lines over
    // the full height. The pocket instead gets a second view from above, where its circle has the
    // same half length as radius.
    if (!pocket) {
        s.Thin(a - half, top, a - half, y + r, kFeature);
        s.Thin(a + half, top, a + half, y + r, kFeature);
    }
    s.Centre(a, top + h - R - 2, a, y + r + 4);
    s.Ext(end, top - 2, end, 6);
    s.DimX(end, a, 10, "a");
    s.Ext(a + 3, top + h, a + half + 18, top + h);
    s.Ext(a + half + 2, top, a + half + 18, top);
    s.DimY(a + half + 14, top, top + h, "h");
    s.Radius(a, top + h - R, R, 235, "R", 0);
    if (pocket) {
        // the pocket seen from above
        const double cx = s.W() * 0.78, x0 = cx - 44, x2 = cx + 40;
        s.Path({{x2, top}, {x0 + 3, top}, {x0, top + 3}, {x0, y + r - 3}, {x0 + 3, y + r}, {x2, y + r}});
        s.Break(x2, top, y + r);
        s.Centre(x0 - 4, y, x2 + 4, y);
        s.Disc(cx, y, half, forms::RGB(255, 225, 225));
        s.Round(cx, y, half, kFeature);
        s.Centre(cx, top - 4, cx, y + r + 4);
    }
}

void Prism(Sketch& s) {
    // half makes the square's unrounded corners fall on the circle of diameter D: 30 / 1.414 is
    // about 21.2, so s measures 42.4. The rounding R then keeps the drawn corners just inside that
    // circle.
    const double y = 56, end = 14, x1 = s.W() * 0.5, D = 60, half = D / 2 / std::sqrt(2.0), R = 5;
    // the side view: the flats between the edges
    s.Path({{end, y - half}, {x1, y - half}});
    s.Path({{end, y + half}, {x1, y + half}});
    s.Line(end, y - half, end, y + half);
    s.Thin(end, y - half + R, x1, y - half + R, kOutline);
    s.Thin(end, y + half - R, x1, y + half - R, kOutline);
    s.Break(x1, y - half, y + half);
    s.Centre(end - 6, y, x1 + 6, y);
    // the end view: the square in the circle of the shaft's diameter
    const double cx = s.W() * 0.76, k = half;
    s.DashedRound(cx, y, D / 2);
    s.Path({{cx - k + R, y - k}, {cx + k - R, y - k}}, kFeature);
    s.Path({{cx - k + R, y + k}, {cx + k - R, y + k}}, kFeature);
    s.Path({{cx - k, y - k + R}, {cx - k, y + k - R}}, kFeature);
    s.Path({{cx + k, y - k + R}, {cx + k, y + k - R}}, kFeature);
    s.Arc(cx + k - R, y - k + R, R, 0, 90, kFeature);
    s.Arc(cx - k + R, y - k + R, R, 90, 180, kFeature);
    s.Arc(cx - k + R, y + k - R, R, 180, 270, kFeature);
    s.Arc(cx + k - R, y + k - R, R, 270, 360, kFeature);
    Cross(s, cx, y, D / 2);
    s.Ext(cx - k, y - k - 2, cx - k, y - D / 2 - 10);
    s.Ext(cx + k, y - k - 2, cx + k, y - D / 2 - 10);
    s.DimX(cx - k, cx + k, y - D / 2 - 6, "s");
    s.Radius(cx + k - R, y + k - R, R, 315, "R", 14);
    // Fixed text that belongs to the square drawn here; the sketch does not follow the number of
    // sides entered for the element.
    s.Text(cx + D / 2 + 2, y - D / 2 - 2, "n = 4");
}

void SpannerFlats(Sketch& s) {
    const double y = 56, r = 30, end = 12, x1 = s.W() * 0.6, a = 44, L = 64, flat = 20;
    ShaftSide(s, end, x1, y, r);
    s.Fill(a, y - flat, a + L, y + flat, forms::RGB(255, 235, 235));
    s.Path({{a, y - flat}, {a + L, y - flat}, {a + L, y + flat}, {a, y + flat}, {a, y - flat}}, kFeature);
    // Crossed thin diagonals are the usual drawing sign for a flat face on a round part.
    s.Thin(a, y - flat, a + L, y + flat, kFeature);
    s.Thin(a, y + flat, a + L, y - flat, kFeature);
    s.Centre(end - 6, y, x1 + 6, y);
    s.Ext(a, y - r - 2, a, 8);
    s.Ext(a + L, y - r - 2, a + L, 8);
    s.DimX(a, a + L, 12, "L");
    // the end view: two flats the distance s apart
    const double cx = s.W() * 0.82, half = 21;
    // The angle at which a flat cuts the circle: acos(21 / 30) is about 45.6 degrees, so the
    // remaining arcs run from 45.6 to 134.4 and from 225.6 to 314.4.
    const double gap = std::acos(half / r) * 180 / kPi;
    s.HatchDisc(cx, y, r);
    // The hatched disc is cut down to the part between the flats by painting over both sides, 2
    // units beyond the circle so that no stroke end remains. The dashed circle drawn later shows
    // the full shaft again.
    s.Fill(cx - r - 2, y - r - 2, cx - half, y + r + 2, kPaper);
    s.Fill(cx + half, y - r - 2, cx + r + 2, y + r + 2, kPaper);
    s.Arc(cx, y, r, gap, 180 - gap);
    s.Arc(cx, y, r, 180 + gap, 360 - gap);
    const double e = std::sqrt(r * r - half * half);
    s.Line(cx - half, y - e, cx - half, y + e, kFeature);
    s.Line(cx + half, y - e, cx + half, y + e, kFeature);
    s.DashedRound(cx, y, r);
    Cross(s, cx, y, r);
    s.Ext(cx - half, y - e - 2, cx - half, y - r - 14);
    s.Ext(cx + half, y - e - 2, cx + half, y - r - 14);
    s.DimX(cx - half, cx + half, y - r - 10, "s");
}

}  // namespace

// A type outside 2 to 17 gives a blank picture of the asked size. withAngle affects types 9 and 10
// only. The undercut labels are filled in by position (width, bottom, face, round, angle), so a
// field added in the middle of Undercut would shift them all.
forms::Picture Draw(int type, bool withAngle, int width, int height) {
    Sketch s(width, height);
    switch (type) {
        case 2: RingGroove(s); break;
        case 3: KeySeat(s); break;
        case 4: LockNutThread(s); break;
        case 5: Cone(s); break;
        case 6: UndercutAtShoulder(s, {"b", "b1", nullptr, false, false}); break;
        case 7: UndercutAtShoulder(s, {"b", nullptr, nullptr, true, false}); break;
        case 8: UndercutAlong(s); break;
        case 9: UndercutAtShoulder(s, {"b", "b1", "h1", false, withAngle}); break;
        case 10: UndercutAtShoulder(s, {"b", nullptr, nullptr, false, withAngle}); break;
        case 11: UndercutAtShoulder(s, {"b", "b2", nullptr, false, false}); break;
        case 12: UndercutAtShoulder(s, {"b", "b1", "b2", false, false}); break;
        case 13: CrossHole(s); break;
        case 14: ReliefNotch(s, false); break;
        case 15: ReliefNotch(s, true); break;
        case 16: Prism(s); break;
        case 17: SpannerFlats(s); break;
        default: break;
    }
    return s.Done();
}

}  // namespace FeaturePictures
