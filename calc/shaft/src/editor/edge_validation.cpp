// Edge validation: angle range, edges of no size, the feature's room and the radius cap.

#include <cmath>

#include "feature_rules.h"
#include "vbrt/numtext.h"

namespace Module1 {

namespace {

constexpr double kPi = 3.1415926536;
constexpr double kMinAngle = kMinEdgeAngle, kMaxAngle = kMaxEdgeAngle;

struct Edge {
    int size, angle, kind;  // inputs
    float s = 0, a = 0;     // size, angle in radians
};

double Value(const ElementInputs& in, int input) { return vbrt::Val(in.Text(input)); }

void Limit(Edge& e, double limit) {
    if (static_cast<float>(limit) < e.s) e.s = static_cast<float>(limit);
}

// The room the element's feature leaves each edge.
void KeepClearOfFeature(ElementInputs& in, const ShaftModel& model, Edge& left, Edge& right) {
    int i = model.CurrentElement;
    if (i < 1 || i > model.OuterCount) return;
    bool onLeft = in.FeatureOnLeft();
    Edge& near = onLeft ? left : right;
    Edge& far = onLeft ? right : left;
    auto item = [&](int n) { return Value(in, n); };
    double d = Value(in, kDiameterInput), L = Value(in, kLengthInput);
    switch (model.Outer(i).type()) {
    case RingGroove:
        Limit(near, item(1));
        Limit(far, item(4));
        break;
    case LockNutThread:  // the thread's step on its side, the rest of the length on the other
        Limit(near, vbrt::Val(FormattedNumber((d - item(10)) / 2)));
        Limit(far, item(14));
        break;
    case CrossHole:  // the hole's position is its centre
        Limit(near, item(55));
        Limit(far, vbrt::Val(FormattedNumber(L - item(55) - item(54) / 2)));
        break;
    case ReliefNotchA: Limit(near, item(57)); break;
    case ReliefNotchB: Limit(near, item(60)); break;
    default: break;
    }
}

// The edge's height within the radius: a capped edge gets a flatter angle, but never below the
// smallest angle; the edge is shortened to keep that.
void CapHeight(Edge& e, double d) {
    float h = static_cast<float>(e.s * std::tan(e.a));
    if (static_cast<float>(d / 2) < h) h = static_cast<float>(d / 2);
    if (e.s <= 0) return;
    e.a = static_cast<float>(std::atan(h / e.s));
    if (e.a * 180 / kPi < kMinAngle) {
        e.a = static_cast<float>(kMinAngle * kPi / 180);
        e.s = static_cast<float>(h / std::tan(e.a));
    }
}

}  // namespace

void ValidateEdges(ElementInputs& in, const ShaftModel& model) {
    Edge edges[] = {{kLeftEdgeSizeInput, kLeftEdgeAngleInput, kLeftEdgeKindInput},
                    {kRightEdgeSizeInput, kRightEdgeAngleInput, kRightEdgeKindInput}};
    for (const Edge& e : edges) {
        if (Value(in, e.angle) < kMinAngle) in.SetText(e.angle, FormattedNumber(kMinAngle));
        if (Value(in, e.angle) > kMaxAngle) in.SetText(e.angle, FormattedNumber(kMaxAngle));
        if (Value(in, e.size) <= 0) in.SetText(e.kind, "1");
    }
    if (!model.FaultCheck) return;
    for (Edge& e : edges) {
        e.s = static_cast<float>(Value(in, e.size));
        e.a = static_cast<float>(Value(in, e.angle) * kPi / 180);
    }
    KeepClearOfFeature(in, model, edges[0], edges[1]);
    double d = Value(in, kDiameterInput);
    for (Edge& e : edges) {
        CapHeight(e, d);
        in.SetText(e.size, FormattedNumber(e.s));
        in.SetText(e.angle, FormattedNumber(e.a * 180 / kPi));
    }
    for (const Edge& e : edges) {
        if (Value(in, e.size) > 0) continue;
        in.SetText(e.size, "0");
        in.SetText(e.angle, "45");
    }
}

}  // namespace Module1
