// The walks of the shaft calculation. Every step is integrated exactly (moment from the shear,
// rotation from the moment, deflection from the rotation and the shear), so the final sampling
// on the result grid meets at every station the superposition of the load walk and the
// unit-load walks, which step from station to station.

#include "walks.h"

#include <algorithm>
#include <cmath>

#include "shaft/graphs.h"
#include "shaft/sections.h"

namespace Vypocet::detail {

namespace {

// Calls step(x, X) for the steps of one segment: grid points k * h inside it, the `places`
// (ascending) inside it that are not at a grid point, then its end.
template <class Step>
void ForEachStep(const ShaftSegment& seg, double h, double tol, const std::vector<double>& places, Step&& step) {
    std::vector<double> stops;
    double k = std::floor(seg.a / h) + 1;
    while (k * h <= seg.a + tol) ++k;
    for (; k * h < seg.b - tol; ++k) stops.push_back(k * h);
    const size_t grid = stops.size();
    for (auto it = std::upper_bound(places.begin(), places.end(), seg.a + tol); it != places.end() && *it < seg.b - tol; ++it) {
        auto at = std::lower_bound(stops.begin(), stops.begin() + static_cast<std::ptrdiff_t>(grid), *it);
        const bool near = (at != stops.begin() + static_cast<std::ptrdiff_t>(grid) && *at - *it <= tol) ||
                          (at != stops.begin() && *it - *(at - 1) <= tol);
        if (!near) stops.push_back(*it);
    }
    std::sort(stops.begin(), stops.end());
    stops.push_back(seg.b);
    double x = seg.a;
    for (double X : stops) {
        step(x, X);
        x = X;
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

namespace {

// The final walk of one plane from its reactions, phi and y0: start(walk, V) at point 0, then
// step(segment, intensity, V at the segment's start, walker before, walker after, x, X) for every
// step of the result grid and the `places`.
template <class Start, class StepFn>
void WalkPlane(const WalkContext& ctx, int plane, double phi, double y0, const std::vector<double>& places, Start&& start,
               StepFn&& step) {
    const ShaftLayout& lay = ctx.layout;
    const ShaftModel& model = ctx.model;
    Walker walk{model, 1.0};
    walk.theta = phi;
    walk.y = y0;
    double V = 0, q = 0;
    for (size_t s = 0; s < lay.segments.size(); ++s) {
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
        if (s == 0) start(walk, V);
        ForEachStep(seg, ctx.h, lay.tolerance, places, [&](double x, double X) {
            const Walker before = walk;
            walk.Step(seg, p, V, x, X);
            step(s, p, V, before, walk, x, X);
        });
        V -= p.Integral(seg.b - seg.a);
    }
}

}  // namespace

void SampleResults(const WalkContext& ctx, int plane, double phi, double y0, const std::vector<double>& places,
                   ShaftResults& r) {
    const ShaftLayout& lay = ctx.layout;
    double unit = MomentUnitFactor(ctx.model);
    bool first = plane == 0;
    size_t expected = static_cast<size_t>(r.ndx) + lay.stations.size() + places.size() + 1;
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
    WalkPlane(
        ctx, plane, phi, y0, places,
        [&](const Walker& walk, double V) {
            if (first) {
                r.ResultX.push_back(0);
                r.PointSegment.push_back(0);
            }
            moment.push_back(walk.M * unit);
            slope.push_back(phi);
            deflection.push_back(y0);
            shear.push_back(V);
        },
        [&](size_t s, const Intensity& p, double V, const Walker&, const Walker& walk, double, double X) {
            if (first) {
                r.ResultX.push_back(X);
                r.PointSegment.push_back(static_cast<int>(s));
            }
            moment.push_back(walk.M * unit);
            slope.push_back(walk.theta);
            deflection.push_back(walk.y);
            shear.push_back(V - p.Integral(X - lay.segments[s].a));
        });
}

std::vector<double> PeakPlaces(const WalkContext& ctx, const std::array<double, 2>& phi, const std::array<double, 2>& y0) {
    const ShaftLayout& lay = ctx.layout;
    const ShaftModel& model = ctx.model;
    struct StepOf {
        size_t segment;
        Intensity p;
        double V;
        Walker walk;
        double x, X;
    };
    std::array<std::vector<StepOf>, 2> steps;
    for (int plane = 0; plane < 2; ++plane)
        WalkPlane(
            ctx, plane, phi[plane], y0[plane], {}, [](const Walker&, double) {},
            [&](size_t s, const Intensity& p, double V, const Walker& before, const Walker&, double x, double X) {
                steps[plane].push_back({s, p, V, before, x, X});
            });
    // The torque and the axial force along each segment: those of the loads at its start and
    // before, the axial reaction once its support is passed.
    std::vector<double> torque(lay.segments.size(), 0.0), axial(lay.segments.size(), 0.0);
    const SupportRecord* axialSupport = nullptr;
    for (const SupportRecord& support : model.Supports)
        if (!axialSupport && support.axial == 1) axialSupport = &support;
    double T = 0, N = 0;
    for (size_t s = 0; s < lay.segments.size(); ++s) {
        for (int i : lay.loadsAt[s]) T += model.Loads[i].ZM2, N += model.Loads[i].ZF2;
        for (int i : lay.supportsAt[s])
            if (&model.Supports[i] == axialSupport) N -= axialSupport->PF2;
        torque[s] = T;
        axial[s] = N;
    }
    std::vector<double> places;
    const double g = (std::sqrt(5.0) - 1) / 2;
    for (size_t k = 0; k < steps[0].size(); ++k) {
        const StepOf& a = steps[0][k];
        const StepOf& b = steps[1][k];
        const ShaftSegment& seg = lay.segments[a.segment];
        // The resultant deflection and the reduced stress at t inside the step.
        auto values = [&](double t) {
            Walker wa = a.walk, wb = b.walk;
            wa.Step(seg, a.p, a.V, a.x, t);
            wb.Step(seg, b.p, b.V, b.x, t);
            const Section sec = seg.cone ? seg.SectionAt(model, t) : seg.section;
            return std::array<double, 2>{std::hypot(wa.y, wb.y),
                                         ReducedStress(model, std::hypot(wa.M, wb.M) / sec.W, axial[a.segment] / sec.A,
                                                       torque[a.segment] / sec.Wk)};
        };
        constexpr int kPoints = 8;
        const double h = a.X - a.x, tol = lay.tolerance;
        if (!(h > 4 * tol)) continue;
        std::array<double, kPoints + 1> t{};
        std::array<std::array<double, 2>, kPoints + 1> v{};
        for (int i = 0; i <= kPoints; ++i) t[i] = a.x + h * i / kPoints, v[i] = values(t[i]);
        // Just inside each end: a peak closer to an end than the next point.
        const double probe = 1e-3 * h / kPoints;
        const std::array<double, 2> first = values(a.x + probe), last = values(a.X - probe);
        for (int f = 0; f < 2; ++f) {
            auto refine = [&](double lo, double hi) {
                for (int it = 0; it < 100 && hi - lo > 1e-12 * h; ++it) {
                    const double l = hi - g * (hi - lo), r = lo + g * (hi - lo);
                    if (values(l)[f] > values(r)[f]) hi = r;
                    else lo = l;
                }
                const double at = 0.5 * (lo + hi);
                if (at > a.x + tol && at < a.X - tol && values(at)[f] > std::max(v[0][f], v[kPoints][f])) places.push_back(at);
            };
            if (first[f] > v[0][f] && v[1][f] < first[f]) refine(t[0], t[1]);
            if (last[f] > v[kPoints][f] && v[kPoints - 1][f] < last[f]) refine(t[kPoints - 1], t[kPoints]);
            for (int i = 1; i < kPoints; ++i)
                if (v[i][f] >= v[i - 1][f] && v[i][f] >= v[i + 1][f] && v[i][f] > std::max(v[0][f], v[kPoints][f]))
                    refine(t[i - 1], t[i + 1]);
        }
    }
    std::sort(places.begin(), places.end());
    return places;
}

}  // namespace Vypocet::detail
