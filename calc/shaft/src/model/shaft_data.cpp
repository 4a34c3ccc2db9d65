// Unit conversion of lengths, the loaded-element check and the undercut allowances.

#include "shaft/shaft_data.h"

namespace GlobalHridel {

namespace {

int TypeOf(const ShaftElement& e) { return e.type(); }
bool Undercut(int type) { return type >= UndercutA && type <= UndercutDinB; }
// Undercuts whose allowance also lengthens them and shortens a neighbour.
bool LendsLength(int type) { return type == UndercutA || type == UndercutF || type == UndercutDinB; }
double Allowance(const ShaftElement& e) { return e.values[18]; }

// The length that element i borrows from or lends to its undercut neighbours, and the
// diameter it gains: stored = model + the returned changes.
void Changes(const ShaftModel& m, int i, double& dl, double& dd) {
    const ShaftElement& e = m.Outer(i);
    dl = dd = 0;
    if (i < m.OuterCount) {
        const ShaftElement& next = m.Outer(i + 1);
        if (LendsLength(TypeOf(next)) && next.values[kFeatureSide] == 0) dl += Allowance(next);
    }
    if (i > 1) {
        const ShaftElement& previous = m.Outer(i - 1);
        if (LendsLength(TypeOf(previous)) && previous.values[kFeatureSide] == 1) dl += Allowance(previous);
    }
    if (Undercut(TypeOf(e))) {
        if (LendsLength(TypeOf(e))) dl -= Allowance(e);
        dd = 2 * Allowance(e);
    }
}

}  // namespace

double ConvertUnit(double value, const std::string& target, const std::string& source) {
    if (target == source) return value;
    if (source == "in" && target == "mm") return value * 25.4;
    if (source == "mm" && target == "in") return value / 25.4;
    return value;
}

void CheckLoadedElement(ShaftModel& m, int i, int special, CalcMessages& messages) {
    ShaftElement& e = m.Outer(i);
    int type = TypeOf(e);
    bool restricted = special == 1 || special == 2 || special == 3;
    bool offered = e.values[kFeatureType] == type && type >= 1 && type <= (restricted ? 5 : 17);
    if (!offered) {
        messages.Warning(kMsgUnsupportedFeature, 0, "");
        e.values[kFeatureType] = Plain;
    }
    for (int slot : {kLeftEdgeAngle, kRightEdgeAngle})
        if (e.values[slot] > 89 || e.values[slot] < 5) e.values[slot] = 45;
}

ShaftElement FoldAllowances(const ShaftModel& m, int i) {
    ShaftElement e = m.Outer(i);
    double dl = 0, dd = 0;
    Changes(m, i, dl, dd);
    e.values[kLength] += dl;
    e.values[kDiameter] += dd;
    return e;
}

void TakeOutAllowances(ShaftModel& m) {
    // Only types, sides and allowances decide, and those do not change here.
    for (int i = 1; i <= m.OuterCount; ++i) {
        double dl = 0, dd = 0;
        Changes(m, i, dl, dd);
        m.Outer(i).values[kLength] -= dl;
        m.Outer(i).values[kDiameter] -= dd;
    }
}

}  // namespace GlobalHridel
