// Rules of the ring groove, the key, the lock-nut thread and the cone (items 1..16).

#include "feature_rules.h"

namespace Module1 {

namespace {

void RingGrooveRule(RuleContext& c) {
    const double x = c.X, L = c.L, m = c.m;
    switch (c.item) {
    case 1:  // distance from the edge; the rest of the length follows
        if (x > L - c.Item(2)) {
            c.Set(1, L - c.Item(2) - m);
            c.Set(4, m);
        } else {
            c.Set(4, L - c.Item(2) - x);
        }
        break;
    case 2:  // width
        if (x > L) {
            if (c.StandardSizesOn()) c.Set(kLengthInput, x + 2 * m);
            else c.Set(2, L - 2 * m);
            c.Set(1, m);
            c.Set(4, m);
        } else if (x > L - c.Item(1) - m) {
            c.Set(1, L - x - m);
            c.Set(4, m);
        } else {
            c.Set(4, L - c.Item(1) - x);
        }
        break;
    case 3:  // groove diameter
        if (x > c.d) {
            if (c.StandardSizesOn()) c.Set(kDiameterInput, x + m);
            else c.Set(3, c.d - m);
        }
        break;
    case 4:  // the rest: the element's length follows
        c.Set(kLengthInput, c.Item(1) + c.Item(2) + c.Item(4));
        break;
    }
}

void KeyRule(RuleContext& c) {
    const double x = c.X, d = c.d, m = c.m;
    switch (c.item) {
    case 5:  // width, never above the key length
        if (x > d) {
            if (c.StandardSizesOn()) c.Set(kDiameterInput, x + m);
            else c.Set(5, d - m);
        }
        if (c.Item(7) < c.Item(5)) c.Set(5, c.Item(7));
        break;
    case 6:  // depth
        if (x > d / 2 - 2 * m) c.Set(6, d / 2 - 2 * m);
        break;
    case 8:  // position: only written in the 4-decimal form
        c.Set(8, c.Item(8));
        break;
    }
}

void LockNutThreadRule(RuleContext& c) {
    const double x = c.X, d = c.d, L = c.L, m = c.m;
    switch (c.item) {
    case 10:
        if (x > d - m) {
            if (c.StandardSizesOn()) c.Set(kDiameterInput, x + m);
            else c.Set(10, d - m);
        }
        break;
    case 11:  // depth: within the radius less the smallest dimension
        if (x > d / 2 - m) {
            if (c.StandardSizesOn()) c.Set(kDiameterInput, 2 * x + m);
            else c.Set(11, d / 2 - m);
        }
        if (c.Item(13) < c.Item(11)) c.Set(13, c.Item(11));
        break;
    case 12:
        if (x > L - 2 * m) c.Set(12, L - 2 * m);
        c.Set(14, L - c.Item(12));
        if (c.Item(15) > c.Item(12)) c.Set(15, c.Item(12));
        break;
    case 13:
        if (c.Item(11) > x) c.Set(11, x);
        break;
    case 14:
        c.Set(kLengthInput, c.Item(12) + c.Item(14));
        break;
    case 15:
        if (c.Item(12) < x) c.Set(15, c.Item(12));
        break;
    }
}

}  // namespace

void GrooveKeyThreadConeRule(RuleContext& c) {
    if (c.item <= 4) RingGrooveRule(c);
    else if (c.item <= 9) KeyRule(c);
    else if (c.item <= 15) LockNutThreadRule(c);
}

}  // namespace Module1
