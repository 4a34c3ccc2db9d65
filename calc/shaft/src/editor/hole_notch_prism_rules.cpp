// Rules of the cross hole, the relief notches, the prism and the spanner flats (items 54..69).

#include <algorithm>
#include <cmath>

#include "feature_rules.h"
#include "shaft/geometry.h"
#include "shell/common_functions.h"
#include "vbrt/numbers.h"
#include "vbrt/numtext.h"

namespace Module1 {

namespace {

// A change of the hole hands over to the next hole size, which is validated and stored as if
// it had lost the focus: diameter, then position, then chamfer.
void CrossHoleRule(RuleContext& c) {
    const double L = c.L, d = c.d, m = c.m;
    switch (c.item) {
    case 54:
        if (c.X > L - m) c.Set(54, L - m);
        if (c.Item(54) > d - m) c.Set(54, d - m);
        if (c.Item(55) < c.Item(54) / 2) c.Set(55, c.Item(54) / 2 + m);
        c.inputs.ParameterLostFocus(55);
        break;
    case 55: {  // the hole's centre: the whole hole inside the element
        double r = c.Item(54) / 2;
        if (c.X > L - r - m) c.Set(55, L - r - m);
        if (c.Item(55) - r - m < 0) c.Set(55, r + m);
        c.inputs.ParameterLostFocus(56);
        break;
    }
    case 56: {  // the chamfer: within the room on both sides of the hole and its depth
        double r = c.Item(54) / 2;
        float room = static_cast<float>(std::min(c.Item(55) - r, L - c.Item(55) - r));
        room = std::max(room, 0.0f);
        if (static_cast<float>(c.X) > room) c.Set(56, room);
        if (c.Item(56) > (d - c.Item(54)) / 2) c.Set(56, (d - c.Item(54)) / 2);
        break;
    }
    }
}

// A relief notch: position, depth and radius items of its type.
struct Notch {
    int position, depth, radius;
};

void ReliefNotch(RuleContext& c, const Notch& n) {
    const double L = c.L, m = c.m;
    auto width = [&](double R) { return NotchWidth(R, c.Item(n.depth)); };
    if (c.item == n.position) {
        // Pulled back so that it ends before the element end; to the middle when it would reach
        // the start.
        float w = NotchWidth(c.Item(n.radius), c.Item(n.depth));
        if (c.X > L - w / 2.0 - m) c.Set(n.position, L - w / 2.0 - m);
        if (static_cast<float>(w / 2.0 + m) >= static_cast<float>(c.Item(n.position))) c.Set(n.position, L / 2);
    } else if (c.item == n.depth) {
        if (c.X > c.d / 2 - m) c.Set(n.depth, c.d / 2 - m);
        if (c.Item(n.depth) > L / 2 - m) c.Set(n.depth, L / 2 - m);
        ValidateFeatureDimension(c.inputs, c.model, n.position);
        if (c.Item(n.depth) > c.Item(n.radius)) c.Set(n.radius, c.Item(n.depth));
        if (width(c.Item(n.radius)) > static_cast<float>(L - m)) {
            c.Set(n.radius, NotchRadius(L - m, c.Item(n.depth)));
            c.Set(n.position, L / 2);
        }
    } else if (c.item == n.radius) {
        ValidateFeatureDimension(c.inputs, c.model, n.position);
        if (width(c.X) > static_cast<float>(L - m)) {
            c.Set(n.depth, NotchDepth(c.X, L - m));
            c.Set(n.position, L / 2);
        }
        if (c.Item(n.depth) > c.Item(n.radius)) c.Set(n.radius, c.Item(n.depth));
    }
}

// The face width of a regular prism of n faces whose edges lie on the element's cylinder.
void PrismRule(RuleContext& c) {
    const double kPi = 3.1415926536;
    double n = vbrt::Round(c.Item(65), 0), d = c.d;
    if (n == 3) c.Set(66, (3 * d / 4) / (std::sqrt(3.0) / 2));
    else if (n == 4) c.Set(66, d / std::sqrt(2.0));
    else
        c.inputs.SetText(66, CommonFunctions::FormatNumber(vbrt::CStr(d * std::cos((180 - 360 / n) / 2 * kPi / 180)), 6));
}

void SpannerFlatsRule(RuleContext& c) {
    if (c.item == 67 && c.X > c.d) c.Set(67, c.d);
    if (c.item == 69 && c.X > c.L) c.Set(69, c.L);
}

}  // namespace

void HoleNotchPrismFlatsRule(RuleContext& c) {
    switch (c.item) {
    case 54:
    case 55:
    case 56: CrossHoleRule(c); break;
    case 57:
    case 59:
    case 63: ReliefNotch(c, {57, 59, 63}); break;
    case 60:
    case 62:
    case 64: ReliefNotch(c, {60, 62, 64}); break;
    case 65: PrismRule(c); break;
    case 67:
    case 69: SpannerFlatsRule(c); break;
    }
}

}  // namespace Module1
