// Rules of the undercuts of forms A, B, D, F, G, DIN A and DIN B (items 17..53).

#include "feature_rules.h"

namespace Module1 {

namespace {

// A width within the element length; a standard width lengthens the element instead.
void WidthInLength(RuleContext& c) {
    if (c.X <= c.L - c.m) return;
    if (c.StandardSizesOn()) c.Set(kLengthInput, c.X + c.m);
    else c.Set(c.item, c.L - c.m);
}

// A depth within the radius (a standard depth widens the element) and within half the width.
void Depth(RuleContext& c, int width) {
    if (c.X > c.d / 2 - c.m) {
        if (c.StandardSizesOn()) c.Set(kDiameterInput, 2 * c.X + c.m);
        else c.Set(c.item, c.d / 2 - c.m);
    }
    if (c.Item(width) / 2 < c.Item(c.item)) c.Set(c.item, c.Item(width) / 2);
}

void RadiusAtLeastHalfWidth(RuleContext& c, int width) {
    if (c.Item(width) / 2 > c.X) c.Set(c.item, c.Item(width) / 2);
}

void AllowanceBelowLength(RuleContext& c) {
    if (c.X >= c.L) c.Set(c.item, c.L - c.m);
}

// A width within the step down from the neighbour element to this one, plus the depth.
void WithinStep(RuleContext& c, const ShaftElement* neighbour, int depth) {
    if (!neighbour) return;
    double limit = neighbour->d() - c.Current().d() + c.Item(depth);
    if (c.X > limit) c.Set(c.item, limit);
}

// A second width within the width less the radius.
void SecondWidth(RuleContext& c, int width, int radius) {
    double limit = c.Item(width) - c.Item(radius);
    if (c.X > limit) c.Set(c.item, limit);
}

void FormsAB(RuleContext& c) {
    const int width = c.item <= 21 ? 18 : 22;
    switch (c.item) {
    case 17: WithinStep(c, c.Neighbour(), 19); break;
    case 18:
        if (c.X > c.L) {
            if (c.StandardSizesOn()) c.Set(kLengthInput, c.X + c.m);
            else c.Set(18, c.L);
        }
        break;
    case 22: WidthInLength(c); break;
    case 19:
    case 23: Depth(c, width); break;
    case 20:
    case 24:  // at least half the width, below the width
        RadiusAtLeastHalfWidth(c, width);
        if (c.Item(width) < c.Item(c.item)) c.Set(c.item, c.Item(width) - c.m);
        break;
    case 21:
    case 25: AllowanceBelowLength(c); break;
    }
}

void FormD(RuleContext& c) {
    const double L = c.L, m = c.m;
    switch (c.item) {
    case 26:  // distance from the edge
        if (c.X > L - c.Item(27) - m) c.Set(26, L - c.Item(27));
        if (c.Item(26) + c.Item(27) > L) c.SetFull(26, L - c.Item(27));
        break;
    case 27:
        if (c.X > L - m) c.Set(27, L - m);
        if (c.Item(27) + c.Item(26) > L) c.SetFull(26, L - c.Item(27));
        break;
    case 28: Depth(c, 27); break;
    case 29: RadiusAtLeastHalfWidth(c, 27); break;
    case 30: AllowanceBelowLength(c); break;
    }
}

void FormF(RuleContext& c) {
    switch (c.item) {
    case 31: WidthInLength(c); break;
    case 32: WithinStep(c, c.Neighbour(), 33); break;
    case 33: Depth(c, 31); break;
    case 34:  // within the neighbour's length, on the stored side
        if (const ShaftElement* n = c.StoredSideNeighbour(); n && c.X > n->l()) c.Set(34, n->l());
        break;
    case 35: RadiusAtLeastHalfWidth(c, 31); break;
    case 36: AllowanceBelowLength(c); break;
    }
}

void FormG(RuleContext& c) {
    switch (c.item) {
    case 38: WidthInLength(c); break;
    case 39: Depth(c, 38); break;
    case 40:  // between half the width and the width
        RadiusAtLeastHalfWidth(c, 38);
        if (c.Item(38) < c.Item(40)) c.Set(40, c.Item(38) / 2);
        break;
    case 41: AllowanceBelowLength(c); break;
    }
}

void DinForms(RuleContext& c) {
    const bool formA = c.item <= 47;
    const int width = formA ? 43 : 48, depth = formA ? 45 : 51, radius = formA ? 46 : 52;
    switch (c.item) {
    case 43:
    case 48: WidthInLength(c); break;
    case 49: WithinStep(c, c.StoredSideNeighbour(), depth); break;
    case 44:
    case 50: SecondWidth(c, width, radius); break;
    case 45:
    case 51: Depth(c, width); break;
    case 46:
    case 52: RadiusAtLeastHalfWidth(c, width); break;
    case 47:
    case 53: AllowanceBelowLength(c); break;
    }
}

}  // namespace

void UndercutRule(RuleContext& c) {
    if (c.item <= 25) FormsAB(c);
    else if (c.item <= 30) FormD(c);
    else if (c.item <= 37) FormF(c);
    else if (c.item <= 42) FormG(c);
    else DinForms(c);
}

}  // namespace Module1
