// The features of the element drawing: ring groove, key seat, lock-nut thread and cone, the
// undercuts (their end lines), the cross hole, the relief notches, the prism's visible edges and
// the spanner flats.

#include "feature_drawing.h"

#include <algorithm>
#include <cmath>

#include "shaft/geometry.h"

namespace Module1 {

namespace {

constexpr float kFeatureHalfPi = 1.5707964f, kFeatureThreeHalfPi = 4.712389f, kFeatureTwoPi = 6.2831855f;

// The walls stand at p and p + m across the full diameter, and the groove bottom joins them at d1
// / 2 above and below the axis. The distance n counts from the left end for side 0, otherwise from
// the right end.
void DrawRingGroove(ShaftCanvas& c, const ShaftElement& e, const ElementValues& v) {
    float m = Slot(e, 11), n = Slot(e, 12), d1 = Slot(e, 14);
    float p = v.side == 0 ? n : v.L - n - m;
    c.Line(v.x0 + p, v.D / 2, v.x0 + p, -v.D / 2);
    c.Line(v.x0 + p + m, v.D / 2, v.x0 + p + m, -v.D / 2);
    c.Line(v.x0 + p, d1 / 2, v.x0 + p + m, d1 / 2);
    c.Line(v.x0 + p, -d1 / 2, v.x0 + p + m, -d1 / 2);
}

// Draws a slot with round ends, seen from above, and cuts off whatever lies beyond the element. p
// and end are the slot's ends relative to x0 and may fall outside 0 to L; each end arc is then
// shortened or left out.
void DrawKeySeat(ShaftCanvas& c, const ShaftElement& e, const ElementValues& v) {
    float Lk = Slot(e, 11), b = Slot(e, 12), X = Slot(e, 14), L = v.L;
    float p = v.side == 0 ? X : L - X - Lk, end = p + Lk, r0 = b / 2;
    // The slot can't be drawn wider than the shaft, so the radius is limited to D / 2.
    float r = v.D / 2 < r0 ? v.D / 2 : r0;
    auto clamp = [&](float x) { return x < 0 ? 0 : x > L ? L : x; };
    // The straight sides run between the centres of the end arcs, held within the element.
    float xs = clamp(p + r0), xe = clamp(end - r0);
    c.Line(v.x0 + xs, r, v.x0 + xe, r);
    c.Line(v.x0 + xs, -r, v.x0 + xe, -r);
    float left = v.x0 + p + r0, right = v.x0 + end - r0;
    if (p < 0 && -p < r0) {
        // The left arc sticks out by u, so only the parts inside the element remain, one above and
        // one below the axis. With r = r0 = 5 and u = 1, h = 3 and a = atan(4 / 3), about 53
        // degrees: the arcs cover 90 to 143 and 217 to 270 degrees.
        float u = -p, h = std::sqrt(u * (2 * r - u)), a = std::atan((r - u) / h);
        c.Circle(left, 0, r, {}, kFeatureHalfPi, kFeatureHalfPi + a);
        c.Circle(left, 0, r, {}, kFeatureThreeHalfPi - a, kFeatureThreeHalfPi);
    } else if (L - r0 < p && p < L) {
        // The reverse case: only the tip of the left arc, w long, lies inside the element, so one
        // arc around 180 degrees is left.
        float w = L - p, h = std::sqrt(w * (2 * r - w)), a = std::fabs(std::atan((r - w) / h));
        c.Circle(left, 0, r, {}, kFeatureHalfPi + a, kFeatureThreeHalfPi - a);
    } else if (p >= 0 && p <= L - r0) {
        c.Circle(left, 0, r, {}, kFeatureHalfPi, kFeatureThreeHalfPi);
    }
    if (end > L && end - L < r0) {
        // The right end sticks out by w. Here a is measured from the axis, not from the vertical
        // as on the left: r = 5 and w = 1 give atan(3 / 4), about 37 degrees.
        float w = end - L, h = std::sqrt(r * r - (r - w) * (r - w)), a = std::fabs(std::atan(h / (r - w)));
        c.Circle(right, 0, r, {}, a, kFeatureHalfPi);
        c.Circle(right, 0, r, {}, kFeatureThreeHalfPi, kFeatureTwoPi - a);
    } else if (end > 0 && end < r0) {
        // Only the tip of the right arc is inside. It lies around angle 0, so it is drawn in two
        // pieces.
        float h = std::sqrt(r * r - (r - end) * (r - end)), a = std::fabs(std::atan(h / (r - end)));
        c.Circle(right, 0, r, {}, 0, a);
        c.Circle(right, 0, r, {}, kFeatureTwoPi - a, kFeatureTwoPi);
    } else if (end >= r0 && end <= L) {
        // The start angle is larger than the end angle, so the arc passes through 0 and forms the
        // right half circle.
        c.Circle(right, 0, r, {}, kFeatureThreeHalfPi, kFeatureHalfPi);
    }
}

// Draws the slot of width f and the thread of length Lz, both measured from the reference end
// through at(), so one set of lines serves either side.
void DrawLockNutThread(ShaftCanvas& c, const ShaftElement& e, const ElementValues& v) {
    float Ls = Slot(e, 11), f = Slot(e, 12), t = Slot(e, 13), R = Slot(e, 14), Lz = Slot(e, 17);
    float a = SlotRunOut(R, t);
    // The run-out may not pass the element's end: L = 30, Ls = 28 and a = 5 leave a = 2. If Ls
    // alone exceeds L the difference is negative, hence the second test, which has to come after
    // this one.
    if (Ls + a > v.L) a = v.L - Ls;
    if (a < 0) a = 0;
    // The thread depth is only symbolic, a fifteenth of the diameter. D = 30 gives g = 2 and root
    // lines at 13; past Lz they rise to the surface at 45 degrees, g along and g up.
    float g = v.D / 15, half = v.D / 2;
    bool left = v.side == 0;
    float origin = left ? v.x0 : v.x0 + v.L;
    auto at = [&](float q) { return left ? origin + q : origin - q; };
    c.Line(at(0), -f / 2, at(0), f / 2);
    c.Line(at(0), f / 2, at(Ls + a), f / 2);
    c.Line(at(0), -f / 2, at(Ls + a), -f / 2);
    c.Line(at(Ls + a), f / 2, at(Ls + a), -f / 2);
    c.Line(at(Ls), f / 2, at(Ls), -f / 2);
    // The line at the thread's end stops at the slot's sides, so it doesn't cross the slot.
    c.Line(at(Lz), half, at(Lz), f / 2);
    c.Line(at(Lz), -f / 2, at(Lz), -half);
    // The root lines begin behind the edge at the reference end, if there is one.
    float rootStart = left ? v.x0 + v.s1 : v.x0 + v.L - v.s2;
    c.Line(rootStart, half - g, at(Lz), half - g, kFeatureGrey);
    c.Line(rootStart, -half + g, at(Lz), -half + g, kFeatureGrey);
    c.Line(at(Lz), half - g, at(Lz + g), half, kFeatureGrey);
    c.Line(at(Lz), -half + g, at(Lz + g), -half, kFeatureGrey);
}

// Supplies the whole outline including both end lines, since DrawElement skips its own for a cone.
// The edge sizes play no part.
void DrawCone(ShaftCanvas& c, const ShaftElement& e, const ElementValues& v) {
    float d1 = Slot(e, 11);
    c.Line(v.x0, v.D / 2, v.x0 + v.L, d1 / 2);
    c.Line(v.x0, -v.D / 2, v.x0 + v.L, -d1 / 2);
    c.Line(v.x0, v.D / 2, v.x0, -v.D / 2);
    c.Line(v.x0 + v.L, d1 / 2, v.x0 + v.L, -d1 / 2);
}

// The position at a distance from the feature's reference end.
float From(const ElementValues& v, float q) { return v.side == 0 ? v.x0 + q : v.x0 + v.L - q; }

void GreyLineAcross(ShaftCanvas& c, const ElementValues& v, float x) { c.Line(x, v.D / 2, x, -v.D / 2, kFeatureGrey); }

void DrawCrossHole(ShaftCanvas& c, const ShaftElement& e, const ElementValues& v) {
    float dh = Slot(e, 11), xc = From(v, Slot(e, 12)), z = Slot(e, 13);
    // The outer circle is larger by z all round; with z = 0 the two coincide.
    c.Circle(xc, 0, dh / 2);
    c.Circle(xc, 0, dh / 2 + z);
}

void DrawReliefNotch(ShaftCanvas& c, const ShaftElement& e, const ElementValues& v) {
    float ln = Slot(e, 11), h = Slot(e, 13), r = Slot(e, 14), w = NotchWidth(r, h);
    if (v.T == ReliefNotchA) {
        // Two lines w apart, centred at ln from the reference end. With L = 50, ln = 20 and w = 6
        // they stand at 17 and 23, or at 27 and 33 from the right end.
        float pa = v.side == 0 ? ln - w / 2 : v.L - w / 2 - ln;
        GreyLineAcross(c, v, v.x0 + pa);
        GreyLineAcross(c, v, v.x0 + pa + w);
        return;
    }
    float across = NotchWidth(v.D / 2, h);
    if (w <= 0 || across <= 0) return;  // no ellipse of width or height 0
    float aspect = across / w;
    // Circle takes the longer half-axis as radius, and aspect is height over width. With w = 6 and
    // across = 12, aspect is 2 and the radius 6, which leaves a half-width of 3.
    c.Circle(From(v, ln), 0, aspect < 1 ? w / 2 : across / 2, {}, {}, {}, aspect);
}

// The prism's visible longitudinal edges and outline; answers its half-height.
float DrawPrism(ShaftCanvas& c, const ShaftElement& e, const ElementValues& v) {
    const double pi = 3.1415926536;
    // The number of sides is stored as a floating-point value and is rounded first. Below 3 there
    // is no polygon: nothing is drawn and the edges get the full D / 2.
    double n = std::nearbyint(e.at(11));
    if (n < 3) return v.D / 2;
    float xa = v.x0 + v.s1, xb = v.x0 + v.L - v.s2, top = 0, bottom = 0, previous = 0;
    double a = 0;
    // Corner k sits at angle a = (k - 1) * 2 * pi / n on the circle of diameter D, and y is its
    // distance from the axis. The first and last quarters face the viewer, so their edges are
    // drawn. A corner of the second quarter counts only if it is higher than the one before it.
    for (int k = 1; k <= static_cast<int>(n); ++k) {
        if (k > 1) a += 2 * pi / n;
        float y;
        if (a <= pi / 2) {
            y = static_cast<float>(v.D / 2 * std::cos(pi / 2 - a));
            top = std::max(top, y);
            c.Line(xa, y, xb, y);
        } else if (a <= pi) {
            y = static_cast<float>(v.D / 2 * std::cos(a - pi / 2));
            top = std::max(top, y);
            if (y > previous) c.Line(xa, y, xb, y);
        } else if (a <= 3 * pi / 2) {
            y = static_cast<float>(v.D / 2 * std::cos(3 * pi / 2 - a));
            bottom = std::max(bottom, y);
        } else {
            y = static_cast<float>(v.D / 2 * std::cos(a - 3 * pi / 2));
            bottom = std::max(bottom, y);
            c.Line(xa, -y, xb, -y);
            // The corner before this one lies lower, so its edge belongs to the visible outline
            // and is drawn as well.
            if (y < previous) c.Line(xa, -previous, xb, -previous);
        }
        previous = y;
    }
    c.Line(xa, top, xb, top);
    c.Line(xa, -bottom, xb, -bottom);
    // One value is enough for both sides: with a corner at angle 0 the polygon is symmetric about
    // the axis, so top and bottom agree apart from rounding.
    return top;
}

void DrawSpannerFlats(ShaftCanvas& c, const ShaftElement& e, const ElementValues& v) {
    // Each flat lies t below the surface, and w is the chord it cuts there. D = 26 and s = 24 give
    // t = 1 and w = 2 * sqrt(1 * 25) = 10.
    float s = Slot(e, 11), lf = Slot(e, 14), t = (v.D - s) / 2, w = 2 * std::sqrt(t * (v.D - t));
    float xa = v.x0 + (v.L - lf) / 2, xb = xa + lf;
    c.Line(xa, w / 2, xb, w / 2);
    c.Line(xa, -w / 2, xb, -w / 2);
    // Flats shorter than the element are centred and get their own end lines. If they fill it, the
    // end lines move inwards to make room for the edges.
    if (lf != v.L) {
        c.Line(xa, w / 2, xa, -w / 2);
        c.Line(xb, w / 2, xb, -w / 2);
    } else {
        c.Line(v.x0 + v.s1, w / 2, v.x0 + v.s1, -w / 2);
        c.Line(v.x0 + v.L - v.s2, w / 2, v.x0 + v.L - v.s2, -w / 2);
    }
    // The grey diagonals are the usual drawing sign for a flat face.
    c.Line(xa, w / 2, xb, -w / 2, kFeatureGrey);
    c.Line(xa, -w / 2, xb, w / 2, kFeatureGrey);
}

}  // namespace

// Draws the feature for the element's type and returns the half-height from which DrawElement
// draws the edges. Types without a case add no lines.
float DrawFeature(ShaftCanvas& c, const ShaftElement& e, const ElementValues& v) {
    switch (v.T) {
        case RingGroove: DrawRingGroove(c, e, v); break;
        case Keyway: DrawKeySeat(c, e, v); break;
        case LockNutThread: DrawLockNutThread(c, e, v); break;
        case Cone: DrawCone(c, e, v); break;
        // This type keeps its distance in slot 12, the group below in slot 11.
        case UndercutA: GreyLineAcross(c, v, From(v, Slot(e, 12))); break;
        case UndercutB:
        case UndercutF:
        case UndercutG:
        case UndercutDinA:
        case UndercutDinB: GreyLineAcross(c, v, From(v, Slot(e, 11))); break;
        case UndercutD: {
            float b = Slot(e, 11), u = Slot(e, 12);
            // Both ends of the undercut are marked, left one first. L = 40, u = 5 and b = 3
            // measured from the right end give 32 and 35.
            GreyLineAcross(c, v, v.side == 0 ? v.x0 + u : v.x0 + v.L - u - b);
            GreyLineAcross(c, v, v.side == 0 ? v.x0 + u + b : v.x0 + v.L - u);
            break;
        }
        case CrossHole: DrawCrossHole(c, e, v); break;
        case ReliefNotchA:
        case ReliefNotchB: DrawReliefNotch(c, e, v); break;
        case Prism: return DrawPrism(c, e, v);
        case SpannerFlats: DrawSpannerFlats(c, e, v); break;
        default: break;
    }
    return v.D / 2;
}

}  // namespace Module1
