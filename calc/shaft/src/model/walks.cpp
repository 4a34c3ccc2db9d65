// The walks of the shaft calculation. Every step is integrated exactly (moment from the shear,
// rotation from the moment, deflection from the rotation and the shear), so the final sampling
// on the result grid meets at every station the superposition of the load walk and the
// unit-load walks, which step from station to station.

#include "walks.h"

#include <algorithm>
#include <cmath>

#include "shaft/sections.h"

namespace Vypocet::detail {

namespace {

// Calls step(x, X) for the steps of one segment: grid points k * h inside it, then its end.
template <class Step>
void ForEachStep(const ShaftSegment& seg, double h, double tol, Step&& step) {
    double x = seg.a;
    double k = std::floor(seg.a / h) + 1;
    while (k * h <= seg.a + tol) ++k;
    for (;;) {
        double X = k * h;
        if (X >= seg.b - tol) X = seg.b;
        step(x, X);
        if (X == seg.b) return;
        x = X;
        ++k;
    }
}

int LastSupportStation(const ShaftLayout& lay) {
    int last = 0;
    for (int st : lay.supportStation) last = std::max(last, st);
    return last;
}

// Bending and shear state of a walk; `sign` is -1 for the walks of the free shaft (slope
// against the bending) and +1 for the final sampling. theta is the section's rotation, y the
// deflection, which adds the shear angle to it.
struct Walker {
    const ShaftModel& model;
    double sign;
    double M = 0, theta = 0, y = 0;

    // One step from x to X in segment seg under the shear Va - p.Integral(t) (t from seg.a),
    // integrated exactly: the moment is a polynomial in t; over a constant section so are the
    // rotation and the deflection, over a cone they are integrated along it.
    void Step(const ShaftSegment& seg, const Intensity& p, double Va, double x, double X) {
        double t0 = x - seg.a, t1 = X - seg.a, dx = X - x;
        double P2 = p.DoubleIntegral(t0), P3 = p.TripleIntegral(t0);
        double Mnew = M + Va * dx - (p.DoubleIntegral(t1) - P2);
        double bend = 0, bendLever = 0, shear = 0;  // of M / EJ, (X - t) M / EJ and V v
        if (!seg.cone) {
            double EJ = model.E * seg.section.J;
            bend = (M * dx + Va * dx * dx / 2 - (p.TripleIntegral(t1) - P3 - P2 * dx)) / EJ;
            bendLever = (M * dx * dx / 2 + Va * dx * dx * dx / 6 -
                         (p.FourfoldIntegral(t1) - p.FourfoldIntegral(t0) - P3 * dx - P2 * dx * dx / 2)) / EJ;
            shear = (Mnew - M) * ShearCompliance(model, seg.section.A);
        } else {
            double M0 = M;
            auto moment = [&](double at) { return M0 + Va * (at - x) - (p.DoubleIntegral(at - seg.a) - P2); };
            bend = IntegrateAlong(model, seg, x, X, [&](double at, const Section& sec) { return moment(at) / (model.E * sec.J); });
            bendLever = IntegrateAlong(model, seg, x, X,
                                       [&](double at, const Section& sec) { return (X - at) * moment(at) / (model.E * sec.J); });
            shear = IntegrateAlong(model, seg, x, X, [&](double at, const Section& sec) {
                return (Va - p.Integral(at - seg.a)) * ShearCompliance(model, sec.A);
            });
        }
        y += theta * dx + sign * bendLever - sign * shear;
        theta += sign * bend;
        M = Mnew;
    }
};

}  // namespace

int ConePieces(const ShaftModel& model, const ShaftSegment& seg, double x0, double x1) {
    const ShaftElement& e = model.Outer(seg.element);
    double d0 = SectionDiameter(e, x0 - seg.elementStart), d1 = SectionDiameter(e, x1 - seg.elementStart);
    double gap = std::min(d0, d1) - seg.boreD;
    double change = std::fabs(d1 - d0);
    if (!(gap > 0) || change <= 0.25 * gap) return 1;
    return static_cast<int>(std::min(4096.0, std::ceil(change / (0.25 * gap))));
}

WalkContext::WalkContext(const ShaftModel& m, const ShaftLayout& lay, int ndx)
    : model(m), layout(lay), h(lay.length / ndx) {
    weight.resize(lay.segments.size());
    double load = m.ro > 0 ? m.ro * Gravity(m) : 0;
    const double k = kPi / 4;
    for (size_t s = 0; s < lay.segments.size(); ++s) {
        const ShaftSegment& seg = lay.segments[s];
        const ShaftElement& e = m.Outer(seg.element);
        Intensity area;
        if (seg.cone) {
            double Da = SectionDiameter(e, seg.a - seg.elementStart);
            double slope = (e.param1() - e.d()) / e.l();
            area.c0 = k * Da * Da;
            area.c1 = k * 2 * Da * slope;
            area.c2 = k * slope * slope;
        } else {
            area.c0 = SectionArea(e, 0);
        }
        area.c0 -= k * seg.boreD * seg.boreD;
        volume += area.Integral(seg.b - seg.a);
        weight[s] = {load * area.c0, load * area.c1, load * area.c2};
    }
}

LoadTerms ComputeLoadTerms(const WalkContext& ctx, int plane) {
    const ShaftLayout& lay = ctx.layout;
    const ShaftModel& model = ctx.model;
    LoadTerms t;
    double x0 = model.Supports.empty() ? 0 : lay.stations[lay.supportStation[0]];
    double q = 0;
    for (size_t s = 0; s < lay.stations.size(); ++s) {
        double x = lay.stations[s];
        for (int i : lay.loadsAt[s]) {
            const LoadRecord& load = model.Loads[i];
            t.F += load.ZF(plane);
            t.M += (x - x0) * load.ZF(plane) - load.ZM(plane);
            q += load.ZQ(plane);
        }
        if (s == lay.segments.size()) break;
        const ShaftSegment& seg = lay.segments[s];
        double len = seg.b - seg.a;
        Intensity p = plane == 0 ? ctx.weight[s] : Intensity{};
        p.c0 += q;
        t.F += p.Integral(len);
        t.M += p.Integral(len) * (seg.a - x0) + p.FirstMoment(len);
    }
    return t;
}

std::vector<double> LoadDeflections(const WalkContext& ctx, int plane) {
    const ShaftLayout& lay = ctx.layout;
    const ShaftModel& model = ctx.model;
    std::vector<double> result(model.Supports.size(), 0.0);
    int last = LastSupportStation(lay);
    Walker walk{model, -1.0};
    double V = 0, q = 0;
    for (int s = 0;; ++s) {
        for (int i : lay.supportsAt[s]) result[i] = walk.y;
        if (s >= last) break;
        for (int i : lay.loadsAt[s]) {
            const LoadRecord& load = model.Loads[i];
            V -= load.ZF(plane);
            walk.M -= load.ZM(plane);
            q += load.ZQ(plane);
        }
        const ShaftSegment& seg = lay.segments[s];
        Intensity p = plane == 0 ? ctx.weight[s] : Intensity{};
        p.c0 += q;
        walk.Step(seg, p, V, seg.a, seg.b);
        V -= p.Integral(seg.b - seg.a);
    }
    return result;
}

std::vector<std::vector<double>> FlexibilityColumns(const WalkContext& ctx) {
    const ShaftLayout& lay = ctx.layout;
    size_t n = ctx.model.Supports.size();
    std::vector<std::vector<double>> f(n, std::vector<double>(n, 0.0));
    int last = LastSupportStation(lay);
    const Intensity none;
    for (size_t j = 0; j < n; ++j) {
        int start = lay.supportStation[j];
        if (start >= last) continue;
        Walker walk{ctx.model, -1.0};
        for (int s = start;; ++s) {
            if (s > start)
                for (int i : lay.supportsAt[s]) f[i][j] = walk.y;
            if (s >= last) break;
            const ShaftSegment& seg = lay.segments[s];
            walk.Step(seg, none, -1.0, seg.a, seg.b);
        }
    }
    return f;
}

void SampleResults(const WalkContext& ctx, int plane, double phi, double y0, ShaftResults& r) {
    const ShaftLayout& lay = ctx.layout;
    const ShaftModel& model = ctx.model;
    double unit = MomentUnitFactor(model);
    bool first = plane == 0;
    size_t expected = static_cast<size_t>(r.ndx) + lay.stations.size() + 1;
    if (first) {
        r.ResultX.clear();
        r.ResultX.reserve(expected);
        r.PointSegment.clear();
        r.PointSegment.reserve(expected);
    }
    auto& moment = r.ResultMoment[plane];
    auto& slope = r.ResultSlope[plane];
    auto& deflection = r.ResultDeflection[plane];
    auto& shear = r.ResultShear[plane];
    for (auto* a : {&moment, &slope, &deflection, &shear}) {
        a->clear();
        a->reserve(expected);
    }

    Walker walk{model, 1.0};
    walk.theta = phi;
    walk.y = y0;
    double V = 0, q = 0;
    size_t segments = lay.segments.size();
    for (size_t s = 0; s < segments; ++s) {
        for (int i : lay.loadsAt[s]) {
            const LoadRecord& load = model.Loads[i];
            V -= load.ZF(plane);
            walk.M -= load.ZM(plane);
            q += load.ZQ(plane);
        }
        for (int i : lay.supportsAt[s]) V += model.Supports[i].PF(plane);
        const ShaftSegment& seg = lay.segments[s];
        Intensity p = plane == 0 ? ctx.weight[s] : Intensity{};
        p.c0 += q;
        if (s == 0) {
            if (first) {
                r.ResultX.push_back(0);
                r.PointSegment.push_back(0);
            }
            moment.push_back(walk.M * unit);
            slope.push_back(phi);
            deflection.push_back(y0);
            shear.push_back(V);
        }
        ForEachStep(seg, ctx.h, lay.tolerance, [&](double x, double X) {
            walk.Step(seg, p, V, x, X);
            if (first) {
                r.ResultX.push_back(X);
                r.PointSegment.push_back(static_cast<int>(s));
            }
            moment.push_back(walk.M * unit);
            slope.push_back(walk.theta);
            deflection.push_back(walk.y);
            shear.push_back(V - p.Integral(X - seg.a));
        });
        V -= p.Integral(seg.b - seg.a);
    }
}

}  // namespace Vypocet::detail
