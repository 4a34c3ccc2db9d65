// Result graphs. Sections are taken from the segment of the step that ends at a point (point 0:
// the first segment), so a point on a shoulder carries the section left of it; loads and the
// axial support count from the point at their position on. The reduced stress takes the larger
// of both sides of a point: the section, moment, torque and axial force left and right of it.

#include "shaft/graphs.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "shaft/sections.h"
#include "walks.h"

namespace Vypocet {

namespace {

size_t Points(const ShaftResults& r) { return r.ResultX.size(); }

Section SectionAtPoint(const ShaftModel& m, const ShaftResults& r, size_t i) {
    return r.Layout.segments[r.PointSegment[i]].SectionAt(m, r.ResultX[i]);
}

// The section right of a point: that of the step that starts there (the last point has none).
Section SectionRightOfPoint(const ShaftModel& m, const ShaftResults& r, size_t i) {
    size_t next = i + 1 < Points(r) ? i + 1 : i;
    return r.Layout.segments[r.PointSegment[next]].SectionAt(m, r.ResultX[i]);
}

double Plane(const std::array<std::vector<double>, 2>& a, size_t i, int plane) {
    return plane == 2 ? std::hypot(a[0][i], a[1][i]) : a[plane][i];
}

// First index of the largest absolute value; 0 when all are 0.
int FirstMaxIndex(const std::vector<double>& values) {
    int index = 0;
    double best = 0;
    for (size_t i = 0; i < values.size(); ++i)
        if (std::fabs(values[i]) > best) best = std::fabs(values[i]), index = static_cast<int>(i);
    return index;
}

// Running sum of a load value over the loads passed at every point (all loads at a point's
// position count from that point on; with `before`, only those left of the point).
std::vector<double> RunningLoadSum(const ShaftModel& m, const ShaftResults& r, double LoadRecord::*field, bool before = false) {
    const ShaftLayout& lay = r.Layout;
    std::vector<int> order(m.Loads.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return lay.loadStation[a] < lay.loadStation[b]; });
    std::vector<double> sum(Points(r), 0.0);
    double running = 0;
    size_t k = 0;
    for (size_t i = 0; i < Points(r); ++i) {
        double reach = before ? r.ResultX[i] - lay.tolerance : r.ResultX[i] + lay.tolerance;
        while (k < order.size() && (before ? lay.stations[lay.loadStation[order[k]]] < reach
                                           : lay.stations[lay.loadStation[order[k]]] <= reach))
            running += m.Loads[order[k++]].*field;
        sum[i] = running;
    }
    return sum;
}

const SupportRecord* AxialSupport(const ShaftModel& m) {
    for (const SupportRecord& s : m.Supports)
        if (s.axial == 1) return &s;
    return nullptr;
}

// Axial force at every point: that of the loads passed, less the reaction of the axially fixed
// support once it is passed. Without such a support the loads' axial forces balance each other
// (the calculation refuses any other).
std::vector<double> AxialForce(const ShaftModel& m, const ShaftResults& r, bool before = false) {
    std::vector<double> force = RunningLoadSum(m, r, &LoadRecord::ZF2, before);
    const SupportRecord* support = AxialSupport(m);
    if (!support) return force;
    double at = r.Layout.stations[r.Layout.supportStation[support - m.Supports.data()]];
    for (size_t i = 0; i < Points(r); ++i)
        if (before ? at < r.ResultX[i] - r.Layout.tolerance : at <= r.ResultX[i] + r.Layout.tolerance) force[i] -= support->PF2;
    return force;
}

// The moment of a plane right of every point: the sampled moment is the one left of a point
// (right of point 0), so the moments of the loads at a point's station are taken off.
std::vector<double> MomentRightOfPoints(const ShaftModel& m, const ShaftResults& r, int plane) {
    std::vector<double> moment = r.ResultMoment[plane];
    const ShaftLayout& lay = r.Layout;
    double unit = MomentUnitFactor(m);
    for (size_t i = 1; i < Points(r); ++i) {
        int st = lay.StationAt(r.ResultX[i]);
        if (st < 0) continue;
        for (int k : lay.loadsAt[st]) moment[i] -= m.Loads[k].ZM(plane) * unit;
    }
    return moment;
}

// Axial stress at every point.
std::vector<double> AxialStress(const ShaftModel& m, const ShaftResults& r) {
    std::vector<double> sigma = AxialForce(m, r);
    for (size_t i = 0; i < Points(r); ++i) sigma[i] /= SectionAtPoint(m, r, i).A;
    return sigma;
}

std::vector<double> BendingStress(const ShaftModel& m, const ShaftResults& r, int plane) {
    std::vector<double> sigma(Points(r));
    double unit = MomentUnitFactor(m);
    for (size_t i = 0; i < Points(r); ++i) sigma[i] = Plane(r.ResultMoment, i, plane) / (SectionAtPoint(m, r, i).W * unit);
    return sigma;
}

}  // namespace

void ComputeForceGraph(const ShaftResults& r, ShaftGraphs& g) {
    g.GraphValues.resize(Points(r));
    for (size_t i = 0; i < Points(r); ++i) g.GraphValues[i] = Plane(r.ResultShear, i, g.GraphPlane);
}

void SelectPlaneGraph(const std::array<std::vector<double>, 2>& values, ShaftGraphs& g) {
    size_t n = values[0].size();
    g.GraphValues.resize(n);
    for (size_t i = 0; i < n; ++i) g.GraphValues[i] = Plane(values, i, g.GraphPlane);
    g.GraphMaxIndex = FirstMaxIndex(g.GraphValues);
}

void ComputeBendingStressGraph(const ShaftModel& m, const ShaftResults& r, ShaftGraphs& g) {
    g.GraphValues = BendingStress(m, r, g.GraphPlane);
    g.BendingMaxIndex = FirstMaxIndex(g.GraphValues);
}

void ComputeShearStressGraph(const ShaftModel& m, const ShaftResults& r, ShaftGraphs& g) {
    g.GraphValues.resize(Points(r));
    for (size_t i = 0; i < Points(r); ++i) g.GraphValues[i] = Plane(r.ResultShear, i, g.GraphPlane) / SectionAtPoint(m, r, i).A;
}

void ComputeTorsionStressGraph(const ShaftModel& m, const ShaftResults& r, ShaftGraphs& g) {
    std::vector<double> T = RunningLoadSum(m, r, &LoadRecord::ZM2);
    g.GraphValues.resize(Points(r));
    double twist = 0;
    for (size_t i = 0; i < Points(r); ++i) {
        g.GraphValues[i] = T[i] / SectionAtPoint(m, r, i).Wk;
        if (i == 0) continue;
        // The step up to point i carries the torque of the loads passed at the point before.
        const ShaftSegment& seg = r.Layout.segments[r.PointSegment[i]];
        twist += T[i - 1] / m.G *
                 detail::IntegrateAlong(m, seg, r.ResultX[i - 1], r.ResultX[i], [](double, const Section& sec) { return 1 / sec.Jp; });
    }
    g.Twist = twist * 180 / kPi;
}

void ComputeAxialStressGraph(const ShaftModel& m, const ShaftResults& r, ShaftGraphs& g) { g.GraphValues = AxialStress(m, r); }

void ComputeReducedStressGraph(const ShaftModel& m, const ShaftResults& r, ShaftGraphs& g) {
    ShaftGraphs torsion;
    ComputeTorsionStressGraph(m, r, torsion);
    g.Twist = torsion.Twist;
    g.BendingMaxIndex = FirstMaxIndex(BendingStress(m, r, 2));
    double unit = MomentUnitFactor(m);
    struct Side {
        std::array<std::vector<double>, 2> M;
        std::vector<double> N, T;
    };
    // Left of point 0 and right of the last point there is no shaft: those sides are skipped.
    Side left{r.ResultMoment, AxialForce(m, r, true), RunningLoadSum(m, r, &LoadRecord::ZM2, true)};
    Side right{{MomentRightOfPoints(m, r, 0), MomentRightOfPoints(m, r, 1)}, AxialForce(m, r), RunningLoadSum(m, r, &LoadRecord::ZM2)};
    g.GraphValues.resize(Points(r));
    for (size_t i = 0; i < Points(r); ++i) {
        auto reduced = [&](const Side& side, const Section& sec) {
            return ReducedStress(m, Plane(side.M, i, 2) / (sec.W * unit), side.N[i] / sec.A, side.T[i] / sec.Wk);
        };
        double value = 0;
        if (i > 0) value = reduced(left, SectionAtPoint(m, r, i));
        if (i + 1 < Points(r)) value = std::max(value, reduced(right, SectionRightOfPoint(m, r, i)));
        g.GraphValues[i] = value;
    }
    g.SigmaMaxIndex = FirstMaxIndex(g.GraphValues);
    g.SigmaMax = g.GraphValues.empty() ? 0 : g.GraphValues[g.SigmaMaxIndex];
}

void ComputeShaftGraph(const ShaftModel& m, const ShaftResults& r, ShaftGraphs& g) {
    std::vector<double> T = RunningLoadSum(m, r, &LoadRecord::ZM2);
    double allowable = m.IsInch() ? 7250 : 50;
    double c = 256 / (kPi * kPi * allowable * allowable);
    double k = m.IsInch() ? 144 : 1e6;  // the moment's N*m or lbf*ft squared in N*mm or lbf*in
    g.GraphValues.resize(Points(r));
    for (size_t i = 0; i < Points(r); ++i) {
        double M = Plane(r.ResultMoment, i, 2);
        g.GraphValues[i] = std::pow(c * (4 * k * M * M + m.Alfa * T[i] * T[i]), 1.0 / 6);
    }
}

void ComputeTabGraph(int tab, const ShaftModel& m, const ShaftResults& r, ShaftGraphs& g) {
    switch (tab) {
    case 3: ComputeForceGraph(r, g); break;
    case 4: SelectPlaneGraph(r.ResultMoment, g); break;
    case 5: SelectPlaneGraph(r.ResultSlope, g); break;
    case 6: SelectPlaneGraph(r.ResultDeflection, g); break;
    case 7: ComputeBendingStressGraph(m, r, g); break;
    case 8: ComputeShearStressGraph(m, r, g); break;
    case 9: ComputeTorsionStressGraph(m, r, g); break;
    case 10: ComputeAxialStressGraph(m, r, g); break;
    case 11: ComputeReducedStressGraph(m, r, g); break;
    default: ComputeShaftGraph(m, r, g); break;
    }
}

double ReducedStress(const ShaftModel& m, double bending, double axial, double torsion) {
    const double s = std::fabs(bending) + std::fabs(axial);
    return std::sqrt(s * s + m.Alfa * torsion * torsion);
}

double GetMaxDeflection(const ShaftModel& m, const ShaftResults& r) {
    double best = 0;
    for (size_t i = 0; i < Points(r); ++i) best = std::max(best, Plane(r.ResultDeflection, i, 2));
    return best * (m.IsInch() ? 1e6 : 1000);
}

}  // namespace Vypocet
