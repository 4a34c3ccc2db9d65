// The own shapes' pictures and the wizard's step pictures, drawn in pixels (y down): sections
// filled grey with a black outline, holes white, dimensions thin and blue with their letters.

#include "beam/shape_pictures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "beam/section_shapes.h"
#include "forms/canvas.h"

namespace ShapePictures {

namespace {

// Blue is in the high byte of these colours, as the blue dimensions' 0xC00000 shows.
constexpr forms::Color kPaper = 0xFFFFFF, kSection = 0xB0B0B0, kOutline = 0x000000, kDimension = 0xC00000,
                       kAxis = 0xC000C0, kLoad = 0x0000C0, kTick = 0x008000,
                       kHelp = 0xC06020;

struct Pt {
    double x, y;
};

// Wraps a canvas that draws into its own picture. Each helper puts back the fill style, line width
// or line style it changes, and the scan lines of Polygon rely on this because they use the
// current width and style.
class Drawing {
public:
    Drawing(int width, int height) {
        // A zero or negative size still gives a picture of at least one pixel each way.
        c_.SetTarget(forms::Picture(std::max(width, 1), std::max(height, 1), kPaper));
        c_.SetScaleMode(forms::vbPixels);
        c_.SetFont(forms::Font("Arial", 8, false, true));
        c_.SetFontTransparent(true);
    }
    forms::Picture Done() { return c_.Target(); }

    // A closed polygon filled (scan lines through the pixel centres) and outlined.
    void Polygon(const std::vector<Pt>& p, forms::Color fill = kSection) {
        const int height = c_.Target().Height();
        for (int y = 0; y < height; ++y) {
            const double yc = y + 0.5;
            std::vector<double> xs;
            for (size_t i = 0; i < p.size(); ++i) {
                const Pt& a = p[i];
                const Pt& b = p[(i + 1) % p.size()];
                // An edge counts when its ends lie on different sides of the row, so a vertex on
                // the row is not counted twice and a horizontal edge never reaches the division.
                // An edge from (0, 0) to (8, 4) meets row 1, with yc = 1.5, at x = 3.
                if ((a.y <= yc) != (b.y <= yc)) xs.push_back(a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y));
            }
            std::sort(xs.begin(), xs.end());
            // Sorted crossings are filled in pairs: four of them give two spans with the gap
            // between left alone.
            for (size_t k = 0; k + 1 < xs.size(); k += 2) c_.Line(xs[k], y, xs[k + 1], y, fill);
        }
        // Outlined after the fill, which would otherwise cover the inner half of the border. The
        // remainder closes the last point to the first.
        for (size_t i = 0; i < p.size(); ++i) Line(p[i], p[(i + 1) % p.size()]);
    }
    void Disc(double cx, double cy, double r, forms::Color fill) {
        c_.SetFillStyle(forms::vbFSSolid);
        c_.SetFillColor(fill);
        c_.Circle(cx, cy, r, kOutline);
        c_.SetFillStyle(forms::vbFSTransparent);
    }
    void Line(Pt a, Pt b, forms::Color colour = kOutline, int width = 1) {
        c_.SetDrawWidth(width);
        c_.Line(a.x, a.y, b.x, b.y, colour);
        c_.SetDrawWidth(1);
    }
    void Axis(Pt a, Pt b) {
        c_.SetDrawStyle(forms::vbDashDot);
        c_.Line(a.x, a.y, b.x, b.y, kAxis);
        c_.SetDrawStyle(forms::vbSolid);
    }
    // A dimension from a to b with end ticks and its letter beside the middle, shifted by
    // (dx, dy) pixels.
    void Dimension(Pt a, Pt b, const std::string& letter, double dx, double dy) {
        Line(a, b, kDimension);
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        if (len > 0) {
            // The normal of the line, scaled to 3 pixels, so each tick is 6 long. From (10, 50) to
            // (40, 50) the ticks run from y = 47 to 53. A zero length has no direction and gets no
            // ticks, but its letter is still drawn.
            const double nx = -(b.y - a.y) / len * 3, ny = (b.x - a.x) / len * 3;
            Line({a.x - nx, a.y - ny}, {a.x + nx, a.y + ny}, kDimension);
            Line({b.x - nx, b.y - ny}, {b.x + nx, b.y + ny}, kDimension);
        }
        Text(letter, (a.x + b.x) / 2 + dx, (a.y + b.y) / 2 + dy);
    }
    void Text(const std::string& text, double x, double y, forms::Color colour = kDimension) {
        c_.SetForeColor(colour);
        // The position is reduced by half the text's size in the current font, so (x, y) is the
        // middle of the text.
        c_.SetCurrentX(x - c_.TextWidth(text) / 2);
        c_.SetCurrentY(y - c_.TextHeight(text) / 2);
        c_.Print(text, false);
    }
    forms::Canvas& canvas() { return c_; }

private:
    forms::Canvas c_;
};

// The outline of a shape in a box of size s around (cx, cy); `withDimensions` adds the
// dimensions and letters of the shape's fields.
void Shape(Drawing& d, int shape, double cx, double cy, double s, bool withDimensions) {
    const double h = s / 2;
    // Maps -1 to 1 onto the box, with y growing downwards. For s = 24 around (12, 12), at(0.7,
    // -0.8) is (20.4, 2.4).
    auto at = [&](double x, double y) { return Pt{cx + x * h, cy + y * h}; };
    const bool dims = withDimensions;
    switch (shape) {
        case Profiles::kTube:
            d.Disc(cx, cy, 0.8 * h, kSection);
            // The hole is paper colour painted over the full disc, so the order of the two
            // matters.
            d.Disc(cx, cy, 0.45 * h, kPaper);
            if (dims) {
                d.Dimension(at(-0.8, 0.95), at(0.8, 0.95), "D", 0, 8);
                d.Dimension(at(-0.45, 0), at(0.45, 0), "d", 0, -8);
            }
            break;
        case Profiles::kPolygon: {
            std::vector<Pt> p;
            // Corners every 60 degrees from the right. The upper and lower sides lie at 0.8 * sin
            // 60, about 0.69, which is where the dimension d across the flats ends.
            for (int k = 0; k < 6; ++k) p.push_back(at(0.8 * std::cos(k * Profiles::kPi / 3), 0.8 * std::sin(k * Profiles::kPi / 3)));
            d.Polygon(p);
            if (dims) d.Dimension(at(-0.4, 0.69), at(-0.4, -0.69), "d", -8, 0);
            break;
        }
        case Profiles::kRectangle:
            d.Polygon({at(-0.6, -0.8), at(0.6, -0.8), at(0.6, 0.8), at(-0.6, 0.8)});
            // Painted after the outer rectangle to cut the hole; Polygon gives it a black border
            // too.
            d.Polygon({at(-0.3, -0.45), at(0.3, -0.45), at(0.3, 0.45), at(-0.3, 0.45)}, kPaper);
            if (dims) {
                d.Dimension(at(-0.6, 0.95), at(0.6, 0.95), "B", 0, 8);
                d.Dimension(at(0.75, -0.8), at(0.75, 0.8), "H", 8, 0);
                d.Dimension(at(-0.3, 0), at(0.3, 0), "b", 0, -8);
                d.Dimension(at(-0.15, -0.45), at(-0.15, 0.45), "h", -7, -12);
                d.Line(at(-0.6, -0.8), at(-0.95, -0.45), kDimension);
                // The two bytes are the Greek letter alpha in UTF-8, set beside the slanted line
                // at the corner.
                d.Text("\xCE\xB1", cx - 0.9 * h, cy - 0.75 * h);
            }
            break;
        case Profiles::kTriangle:
            d.Polygon({at(-0.7, 0.7), at(0.7, 0.7), at(0, -0.8)});
            if (dims) {
                d.Dimension(at(-0.7, 0.88), at(0.7, 0.88), "B", 0, 8);
                d.Dimension(at(0.85, -0.8), at(0.85, 0.7), "H", 8, 0);
            }
            break;
        case Profiles::kTrapezoid:
            d.Polygon({at(-0.8, 0.7), at(0.8, 0.7), at(0.4, -0.7), at(-0.4, -0.7)});
            if (dims) {
                d.Dimension(at(-0.8, 0.88), at(0.8, 0.88), "B", 0, 8);
                d.Dimension(at(-0.4, -0.85), at(0.4, -0.85), "b", 0, -8);
                d.Dimension(at(0.92, -0.7), at(0.92, 0.7), "H", 8, 0);
            }
            break;
        case Profiles::kISection:
            // Twelve corners, clockwise from the top left. The upper flange is 1.4 wide and the
            // lower 1.0, so B and b can be told apart.
            d.Polygon({at(-0.7, -0.8), at(0.7, -0.8), at(0.7, -0.6), at(0.1, -0.6), at(0.1, 0.6), at(0.5, 0.6),
                       at(0.5, 0.8), at(-0.5, 0.8), at(-0.5, 0.6), at(-0.1, 0.6), at(-0.1, -0.6), at(-0.7, -0.6)});
            if (dims) {
                d.Dimension(at(-0.7, -0.95), at(0.7, -0.95), "B", 0, -8);
                d.Dimension(at(-0.5, 0.95), at(0.5, 0.95), "b", 0, 8);
                d.Dimension(at(0.88, -0.8), at(0.88, 0.8), "H", 8, 0);
                d.Dimension(at(-0.1, 0.1), at(0.1, 0.1), "t", -16, 0);
                d.Dimension(at(0.55, -0.8), at(0.55, -0.6), "t1", 10, 4);
                d.Dimension(at(0.3, 0.6), at(0.3, 0.8), "t2", 12, -4);
            }
            break;
        case Profiles::kLSection:
            d.Polygon({at(-0.6, -0.8), at(-0.35, -0.8), at(-0.35, 0.55), at(0.6, 0.55), at(0.6, 0.8), at(-0.6, 0.8)});
            if (dims) {
                d.Dimension(at(-0.6, 0.95), at(0.6, 0.95), "B", 0, 8);
                d.Dimension(at(-0.75, -0.8), at(-0.75, 0.8), "H", -8, 0);
                d.Dimension(at(-0.6, -0.9), at(-0.35, -0.9), "t1", 0, -8);
                d.Dimension(at(0.75, 0.55), at(0.75, 0.8), "t2", 10, 0);
            }
            break;
        case Profiles::kUSection:
            d.Polygon({at(-0.6, -0.8), at(0.6, -0.8), at(0.6, -0.55), at(-0.35, -0.55), at(-0.35, 0.55),
                       at(0.6, 0.55), at(0.6, 0.8), at(-0.6, 0.8)});
            if (dims) {
                d.Dimension(at(-0.6, 0.95), at(0.6, 0.95), "B", 0, 8);
                d.Dimension(at(-0.75, -0.8), at(-0.75, 0.8), "H", -8, 0);
                d.Dimension(at(0.2, -0.55), at(0.2, 0.55), "h", 8, 0);
                d.Dimension(at(-0.6, 0.3), at(-0.35, 0.3), "t", 0, -8);
            }
            break;
        // An unknown shape draws nothing, which leaves Tab's picture blank.
        default: break;
    }
}

}  // namespace

forms::Picture Tab(int shape) {
    Drawing d(24, 24);
    Shape(d, shape, 12, 12, 24, false);
    return d.Done();
}

forms::Picture Sketch(int shape, int width, int height) {
    Drawing d(width, height);
    // The rest is margin for the dimensions. In a 100 by 100 picture s is 72, so a dimension at
    // 0.95 lies 34 pixels from the centre and its letter 42, inside the 50 available.
    const double s = std::min(width, height) * 0.72;
    // Relies on the shape constants running without other values between kTube and kUSection; a
    // shape outside them gives blank paper.
    if (shape >= Profiles::kTube && shape <= Profiles::kUSection) {
        // The symmetry line: across the U, which opens sideways; the L has none.
        if (shape == Profiles::kUSection)
            d.Axis({width * 0.04, height / 2.0}, {width * 0.96, height / 2.0});
        else if (shape != Profiles::kLSection)
            d.Axis({width / 2.0, height * 0.04}, {width / 2.0, height * 0.96});
        // Drawn after the axis, so the filled section covers it and the line shows only beyond the
        // outline.
        Shape(d, shape, width / 2.0, height / 2.0, s, true);
    }
    return d.Done();
}

forms::Picture Step(int step, int width, int height) {
    Drawing d(width, height);
    const double w = width, h = height;
    // Steps other than 0 and 5 get blank paper of the requested size.
    if (step != 0 && step != 5) return d.Done();
    // The beam's side view across the middle, on a fixed and a sliding support.
    const double y = h * 0.45, beam = h * 0.06;
    d.Polygon({{w * 0.08, y - beam}, {w * 0.92, y - beam}, {w * 0.92, y + beam}, {w * 0.08, y + beam}});
    for (double x : {w * 0.15, w * 0.85}) {
        d.Polygon({{x, y + beam}, {x - w * 0.07, y + beam + h * 0.08}, {x + w * 0.07, y + beam + h * 0.08}}, 0xFFFFFF);
    }
    // Both supports are the same triangle; this line, a little below the right one, marks it as
    // sliding.
    d.Line({w * 0.75, y + beam + h * 0.1}, {w * 0.95, y + beam + h * 0.1});
    if (step == 0) {
        // A load at the middle, its arrow down onto the beam.
        d.Line({w / 2, y - beam - h * 0.2}, {w / 2, y - beam}, kLoad, 2);
        // The head's tip is on the beam's upper edge, where the shaft ends: for h = 100 the shaft
        // runs from y = 19 to 39 and the head from 34 to 39.
        d.Polygon({{w / 2, y - beam}, {w / 2 - w * 0.05, y - beam - h * 0.05}, {w / 2 + w * 0.05, y - beam - h * 0.05}}, kLoad);
        Shape(d, Profiles::kISection, w / 2, h * 0.8, std::min(w, h) * 0.3, false);
    } else {
        // The section chosen, and a tick: the beam is designed.
        Shape(d, Profiles::kISection, w * 0.35, h * 0.8, std::min(w, h) * 0.3, false);
        d.Line({w * 0.6, h * 0.8}, {w * 0.7, h * 0.9}, kTick, 4);
        // Starts at the point where the first stroke ends, so the two join into one tick.
        d.Line({w * 0.7, h * 0.9}, {w * 0.9, h * 0.65}, kTick, 4);
        // Comes after the beam's fill, which would otherwise hide it.
        d.Line({w * 0.08, y}, {w * 0.92, y}, kAxis);
    }
    return d.Done();
}

forms::Picture Help(int size) {
    Drawing d(size, size);
    // The middle of pixels 0 to size - 1: size 17 gives r = 8 and a disc of radius 7.5, which
    // stays inside the picture.
    const double r = (size - 1) / 2.0;
    d.Disc(r, r, r - 0.5, kHelp);
    forms::Canvas& c = d.canvas();
    // Must be set before Text, which measures the question mark in the current font to centre it.
    // Size 17 gives 8 points, and 6 is the least.
    c.SetFont(forms::Font("Arial", std::max(6, size / 2), true, false));
    d.Text("?", r + 0.5, r + 0.5, kPaper);
    return d.Done();
}

}  // namespace ShapePictures
