// Drawing one outer element: its outline (end lines, separators, top and bottom lines), its
// feature and its two edges.

#include <cmath>

#include "feature_drawing.h"
#include "shaft/shaft_picture.h"

namespace Module1 {

namespace {

// Arc limits for Circle in radians. The arcs below use them counterclockwise with y upwards, so
// kHalfPi to kPiFloat is the upper left quarter.
constexpr float kHalfPi = 1.5707964f, kPiFloat = 3.1415927f, kThreeHalfPi = 4.712389f, kTwoPi = 6.2831855f;

// The diameter at an element's right end (a cone ends with its second diameter).
float RightDiameter(const ShaftElement& e) { return e.type() == Cone ? Slot(e, 11) : Slot(e, kDiameter); }

// Draws the edge between x0 and x0 + s1 and mirrors it below the axis. Kind 2 slopes down to H -
// cut at the face, 3 slopes up to H + cut, 4 rounds the corner inwards, and any other value gets a
// concave arc rising to H + s. The caller filters out kind 1, which would otherwise land in that
// default case.
void DrawLeftEdge(ShaftCanvas& c, const ElementValues& v, float H, float previousRight, bool hasPrevious) {
    float x0 = v.x0, s = v.s1, cut = s * std::tan(v.A1 * 3.1415926536f / 180);
    forms::Color fill = c.FillColor();
    // An edge that rises above the element needs a neighbour at least as high as its top. With D =
    // 40 and size = 2 the previous element must end with 44 or more; otherwise, or with no
    // previous element, the edge turns red.
    auto fit = [&](float size) { return hasPrevious && previousRight >= v.D + 2 * size ? fill : forms::vbRed; };
    switch (v.K1) {
        case 2:
            c.Line(x0, 0, x0, H - cut, fill);
            c.Line(x0, H - cut, x0 + s, H);
            c.Line(x0, 0, x0, cut - H, fill);
            c.Line(x0, cut - H, x0 + s, -H);
            break;
        case 3: {
            forms::Color col = fit(cut);
            c.Line(x0, 0, x0, H + cut, col);
            c.Line(x0, H + cut, x0 + s, H, col);
            c.Line(x0, 0, x0, -H - cut, col);
            c.Line(x0, -H - cut, x0 + s, -H, col);
            break;
        }
        case 4:
            c.Line(x0, 0, x0, H - s, fill);
            c.Circle(x0 + s, H - s, s, {}, kHalfPi, kPiFloat);
            c.Line(x0, 0, x0, s - H, fill);
            c.Circle(x0 + s, s - H, s, {}, kPiFloat, kThreeHalfPi);
            break;
        default: {
            forms::Color col = fit(s);
            c.Line(x0, 0, x0, H + s, col);
            c.Circle(x0 + s, H + s, s, col, kPiFloat, kThreeHalfPi);
            c.Line(x0, 0, x0, -H - s, col);
            c.Circle(x0 + s, -H - s, s, col, kHalfPi, kPiFloat);
            break;
        }
    }
}

// Mirror image of DrawLeftEdge, measured back from the right end xr. There is no flag for a
// missing neighbour: the caller passes Dn = 0, which makes the test in fit fail for a positive
// diameter.
void DrawRightEdge(ShaftCanvas& c, const ElementValues& v, float H, float Dn) {
    float xr = v.x0 + v.L, s = v.s2, cut = s * std::tan(v.A2 * 3.1415926536f / 180);
    forms::Color fill = c.FillColor();
    auto fit = [&](float size) { return v.D + 2 * size > Dn ? forms::vbRed : fill; };
    switch (v.K2) {
        case 2:
            c.Line(xr - s, H, xr, H - cut);
            c.Line(xr, H - cut, xr, 0, fill);
            c.Line(xr - s, -H, xr, cut - H);
            c.Line(xr, cut - H, xr, 0, fill);
            break;
        case 3: {
            forms::Color col = fit(cut);
            c.Line(xr - s, H, xr, H + cut, col);
            c.Line(xr, H + cut, xr, 0, col);
            c.Line(xr - s, -H, xr, -H - cut, col);
            c.Line(xr, -H - cut, xr, 0, col);
            break;
        }
        case 4:
            c.Line(xr, 0, xr, H - s, fill);
            c.Circle(xr - s, H - s, s, {}, 0, kHalfPi);
            c.Line(xr, 0, xr, s - H, fill);
            c.Circle(xr - s, s - H, s, {}, kThreeHalfPi, kTwoPi);
            break;
        default: {
            forms::Color col = fit(s);
            c.Line(xr, 0, xr, H + s, col);
            c.Circle(xr - s, H + s, s, col, kThreeHalfPi, kTwoPi);
            c.Line(xr, 0, xr, -H - s, col);
            c.Circle(xr - s, -H - s, s, col, 0, kHalfPi);
            break;
        }
    }
}

}  // namespace

void DrawElement(ShaftCanvas& c, const ShaftModel& m, int index, float x0, const ShaftView& view) {
    // Elements count from 1, and an index outside the table draws nothing.
    if (index < 1 || index > ShaftModel::kMaxOuterElements) return;
    const ShaftElement& e = m.Outer(index);
    ElementValues v{x0, Slot(e, kDiameter), Slot(e, kLength), Slot(e, kLeftEdgeSize), Slot(e, kRightEdgeSize),
                    Slot(e, kLeftEdgeAngle), Slot(e, kRightEdgeAngle), static_cast<int>(e.at(kLeftEdgeKind)),
                    static_cast<int>(e.at(kRightEdgeKind)), e.type(), static_cast<int>(e.at(kFeatureSide))};
    // Width and style stay set on the canvas between calls. The dotted style chosen further down
    // is not reset at the end, so each element has to start by setting the solid one.
    c.SetDrawWidth(1);
    c.SetDrawStyle(0);
    // Kind 1 means no edge. A size left in the slot is dropped here, because the outline and
    // several features shorten themselves by s1 and s2 and would leave a gap.
    if (v.K1 == 1) v.s1 = 0;
    if (v.K2 == 1) v.s2 = 0;
    forms::Color color = !view.outerMode ? forms::vbButtonShadow
                         : index == m.CurrentElement && !view.calculationMode ? forms::vbBlue
                                                                              : forms::vbBlack;
    c.SetForeColor(color);
    // No neighbour beyond the count: a concave right edge of the last element does not fit.
    bool last = index >= m.OuterCount;
    // The next element counts with its left diameter, which for a cone is kDiameter, while the
    // previous one counts with RightDiameter.
    float Dn = last ? 0 : Slot(m.Outer(index + 1), kDiameter);
    bool hasPrevious = index > 1;
    const ShaftElement* previous = hasPrevious ? &m.Outer(index - 1) : nullptr;
    float H = v.D / 2;

    // Cones and prisms draw their outlines with their feature.
    if (v.T != Cone && v.T != Prism) {
        // The end line stands at the inner end of the left edge; DrawLeftEdge fills the stretch
        // from x0 to here.
        float x = x0 + v.s1;
        // A light separator where the previous element ends with the same diameter (a cone by its
        // right end) and neither has an edge between them.
        bool separator = previous && RightDiameter(*previous) == v.D && index != m.CurrentElement &&
                         v.K1 == 1 && previous->at(kRightEdgeKind) == 1;
        if (!separator) {
            c.Line(x, -H, x, H);
        } else if (previous->type() == SpannerFlats && previous->at(14) == previous->at(kLength)) {
            // If the previous element's flats reach its end, the separator leaves out their width,
            // the chord at depth t. With Dp = 50 and 40 across the flats, t = 5 and cw = 2 *
            // sqrt(5 * 45) = 30, so the grey line runs only from 25 to 15 on both sides of the
            // axis.
            float Dp = Slot(*previous, kDiameter), t = (Dp - Slot(*previous, 11)) / 2, cw = 2 * std::sqrt(t * (Dp - t));
            c.Line(x, H, x, cw / 2, kSeparatorGrey);
            c.Line(x, -H, x, -cw / 2, kSeparatorGrey);
        } else {
            c.Line(x, -H, x, H, kSeparatorGrey);
        }
        float xr = x0 + v.L - v.s2;
        // While bores are edited, only the step to the next element is drawn, so the middle stays
        // open between neighbours. With D = 40 and Dn = 60 the line runs from 20 to 30. The last
        // element is closed over its full height.
        if (view.outerMode || index == m.OuterCount) {
            c.Line(xr, H, xr, -H);
        } else {
            c.Line(xr, H, xr, Dn / 2);
            c.Line(xr, -H, xr, -Dn / 2);
        }
        if (view.outerMode && v.T == RingGroove) {
            // The top and bottom lines are interrupted over the groove. With L = 50, n = 5, m = 2
            // and the right end as reference, p = 43 and the gap runs from 43 to 45.
            // DrawRingGroove computes the same p, and both must agree for the groove walls to meet
            // the gap.
            float m11 = Slot(e, 11), n = Slot(e, 12), p = v.side == 0 ? n : v.L - n - m11;
            for (float y : {H, -H}) {
                c.Line(x0 + v.s1, y, x0 + p, y);
                c.Line(x0 + p + m11, y, xr, y);
            }
        } else {
            c.Line(x0 + v.s1, H, xr, H);
            c.Line(x0 + v.s1, -H, xr, -H);
        }
    }
    // While bores are edited the features show only on request; cones and prisms, whose
    // outlines are their features, always (dotted).
    if (!view.outerMode) {
        // Returning here also leaves out the two edges.
        if (v.T != Cone && v.T != Prism && !view.showGrooves) return;
        c.SetDrawStyle(2);
    }
    // The edges must start from the height actually drawn. That is D / 2 except for a prism, whose
    // flat sides can lie lower: six sides with D = 40 give about 17.32 instead of 20.
    H = DrawFeature(c, e, v);
    if (v.T == Cone) return;  // cones have no edges
    if (v.T == Prism) {
        // A prism skipped the outline block above, so its end lines are drawn here, once its
        // half-height is known.
        for (float x : {x0 + v.s1, x0 + v.L - v.s2}) {
            c.Line(x, H, x, 0);
            c.Line(x, -H, x, 0);
        }
    }
    if (v.K1 != 1) DrawLeftEdge(c, v, H, previous ? RightDiameter(*previous) : 0, hasPrevious);
    if (v.K2 != 1) DrawRightEdge(c, v, H, Dn);
}

}  // namespace Module1
