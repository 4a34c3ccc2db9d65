// The whole beam calculation: checks, the working beam in position order, both planes solved, the
// curves at the graph's points and at every breakpoint, the values at supports and loads, and the
// maxima that the protocol and the reports show.

#include "beam/calculation.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <numeric>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "beam/graphs.h"
#include "beam_solver.h"
#include "vbrt/numtext.h"
#include "vbrt/strings.h"

namespace Vypocet {

namespace {

using beamsolver::WorkBeam;
using beamsolver::WorkLoad;
using beamsolver::WorkSupport;

// The first element that cannot be calculated (no length overall, a value out of its range,
// no bending stiffness), as the description of message 117 naming the value and the element:
// the values that divide (E, G, the area, the section moduli and the moments of inertia) must
// be above 0, the others (length, density, torsion values, shear factor) not negative. Empty
// when every element can.
std::string UnusableElement(const BeamModel& m) {
    if (!(m.TotalLength > 0)) return " L = 0";
    for (int k = 1; k <= m.ElementCount(); ++k) {
        const BeamElement& e = m.Element(k);
        const std::string which = " (" + std::to_string(k) + ")";
        const std::pair<const char*, double> positive[] = {
            {"E", e.E}, {"G", e.G}, {"S", e.S}, {"Wx", e.W[0]}, {"Wy", e.W[1]}, {"Jx", e.J[0]}, {"Jy", e.J[1]}};
        for (const auto& [name, value] : positive)
            if (!(value > 0)) return " " + std::string(name) + " <= 0" + which;
        const std::pair<const char*, double> notNegative[] = {
            {"L", e.L}, {"ro", e.ro}, {"Wk", e.Wk}, {"Jk", e.Jk}, {"Beta", e.Beta}};
        for (const auto& [name, value] : notNegative)
            if (!(value >= 0)) return " " + std::string(name) + " < 0" + which;
        if (!StiffnessInRange(e.E, e.J)) return " " + StiffnessOutOfRange() + which;
        if (!(e.E * e.J[0] > 0) || !(e.E * e.J[1] > 0)) return " E*J = 0" + which;
    }
    return {};
}

// Supports closer than a millionth of the beam stand at one place and leave the reactions
// undetermined. The message for the first such supports, their numbers and place as its suffix
// (" 1, 2 (x = 0 mm)"), or 0: all supports at one place cannot hold the beam.
int SupportsAtOnePlace(const BeamModel& m, std::string& suffix) {
    std::vector<int> order(static_cast<size_t>(m.SupportCount()));
    std::iota(order.begin(), order.end(), 0);
    auto x = [&m](int i) { return m.Supports[static_cast<size_t>(i)].PX; };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return x(a) < x(b); });
    for (size_t i = 0; i < order.size();) {
        size_t end = i + 1;
        while (end < order.size() && x(order[end]) - x(order[end - 1]) <= m.TotalLength * 1e-6) ++end;
        if (end - i >= 2) {
            std::vector<int> group(order.begin() + static_cast<std::ptrdiff_t>(i),
                                   order.begin() + static_cast<std::ptrdiff_t>(end));
            std::sort(group.begin(), group.end());
            for (size_t k = 0; k < group.size(); ++k) suffix += (k ? ", " : " ") + std::to_string(group[k] + 1);
            std::ostringstream place;
            place << std::setprecision(6) << x(order[i]);
            suffix += " (x = " + place.str() + (m.IsInch() ? " in)" : " mm)");
            return end - i == order.size() ? kMsgAllSupportsAtOnePlace : kMsgSupportsAtOnePlace;
        }
        i = end;
    }
    return 0;
}

// The name of plane p as message texts show it (the option's caption without its ampersand).
std::string PlaneName(BeamMessages& messages, int p) {
    return vbrt::Replace(messages.Text(p == 0 ? 103 : 104), "&", "");
}

// Results beyond the range of numbers, as the description of message 117.
const char* const kNotFinite = " (not a finite number)";

// The results are numbers: loads too large for doubles give none.
bool ResultsFinite(const BeamModel& m) {
    for (const BeamSupport& s : m.Supports)
        for (double v : {s.PF[0], s.PF[1], s.PF[2], s.PM[0], s.PM[1]})
            if (!std::isfinite(v)) return false;
    const BeamResults& r = m.results;
    for (size_t i = 0; i < r.DeflectionCurve.size(); ++i)
        for (int p = 0; p < 2; ++p)
            if (!std::isfinite(r.DeflectionCurve[i][p]) || !std::isfinite(r.RotationCurve[i][p]) ||
                !std::isfinite(r.MomentCurve[i][p]))
                return false;
    return std::isfinite(r.SigmaMax) && std::isfinite(r.MaxDeflection) && std::isfinite(r.mass);
}

// A beam that deflects further than its own length lies outside the small deflections the
// calculation assumes: the message names the E of the element bending most easily and its
// number; empty when the deflections are small.
std::string TooSoft(const BeamModel& m) {
    const BeamResults& r = m.results;
    double largest = 0;
    for (const CurvePoint& y : r.DeflectionCurve) largest = std::max({largest, std::fabs(double(y[0])), std::fabs(double(y[1]))});
    if (!(largest > m.TotalLength) || !std::isfinite(largest)) return {};
    int soft = 1;
    for (int k = 2; k <= m.ElementCount(); ++k) {
        const BeamElement& e = m.Element(k), &s = m.Element(soft);
        if (e.E * std::min(e.J[0], e.J[1]) < s.E * std::min(s.J[0], s.J[1])) soft = k;
    }
    std::ostringstream text;
    text << std::setprecision(6) << " E = " << m.Element(soft).E << " (" << soft
         << "): the beam would deflect more than its length";
    return text.str();
}

// The closest two supports, their numbers and the gap, as the description of message 117 for
// equations that could not be solved; empty with fewer than two supports.
std::string ClosestSupports(const BeamModel& m, const WorkBeam& b) {
    if (b.supports.size() < 2) return {};
    size_t first = 1;
    for (size_t i = 2; i < b.supports.size(); ++i)
        if (b.supports[i].x - b.supports[i - 1].x < b.supports[first].x - b.supports[first - 1].x) first = i;
    const double gap = b.supports[first].x - b.supports[first - 1].x;
    const int one = b.supports[first - 1].origin + 1, other = b.supports[first].origin + 1;
    std::ostringstream text;
    text << std::setprecision(6) << " Supports " << std::min(one, other) << ", " << std::max(one, other) << " are " << gap
         << (m.IsInch() ? " in" : " mm") << " apart: too close together to be calculated. Move them apart or keep one of them.";
    return text.str();
}

WorkBeam MakeWorkBeam(const BeamModel& m) {
    WorkBeam b;
    const bool clamped = HasClampedSupport(m);
    const double g = m.IsInch() ? 1.0 : 9.806;
    double start = 0;
    for (const BeamElement& e : m.Elements) {
        beamsolver::Span s;
        s.start = start;
        s.end = start + e.L;
        s.EJ[0] = e.E * e.J[0];
        s.EJ[1] = e.E * e.J[1];
        s.k = clamped || !m.ChkBeta || !(e.G * e.S > 0) ? 0.0 : e.Beta / (e.G * e.S);
        s.w = m.ChkRo ? g * e.ro * e.S : 0.0;
        s.W[0] = e.W[0];
        s.W[1] = e.W[1];
        b.spans.push_back(s);
        start = s.end;
    }
    b.length = m.TotalLength;

    for (int i = 0; i < m.LoadCount(); ++i) {
        const BeamLoad& l = m.Loads[static_cast<size_t>(i)];
        WorkLoad w;
        w.x = l.ZX;
        w.origin = i;
        for (int p = 0; p < 2; ++p) w.ZF[p] = l.ZF[p], w.ZM[p] = l.ZM[p], w.ZQ[p] = l.ZQ[p];
        b.loads.push_back(w);
    }
    std::stable_sort(b.loads.begin(), b.loads.end(), [](const WorkLoad& a, const WorkLoad& c) { return a.x < c.x; });

    for (int i = 0; i < m.SupportCount(); ++i) {
        const BeamSupport& s = m.Supports[static_cast<size_t>(i)];
        WorkSupport w;
        w.x = s.PX;
        w.origin = i;
        w.clamped = s.fixed == 1;
        // A clamped support is rigid: a compliance stored for it is not used.
        for (int p = 0; p < 2; ++p) w.Pp[p] = w.clamped ? 0.0 : s.Pp[p], w.PV[p] = s.PV[p];
        b.supports.push_back(w);
    }
    std::stable_sort(b.supports.begin(), b.supports.end(),
                     [](const WorkSupport& a, const WorkSupport& c) { return a.x < c.x; });
    b.MakeCuts();
    return b;
}

void SizeResults(BeamResults& r, size_t samples) {
    r.ndx = static_cast<int>(samples) - 1;
    r.SampleX.assign(samples, 0.0f);
    r.MomentCurve.assign(samples, CurvePoint{0, 0});
    r.MomentRightCurve.assign(samples, CurvePoint{0, 0});
    r.RotationCurve.assign(samples, CurvePoint{0, 0});
    r.DeflectionCurve.assign(samples, CurvePoint{0, 0});
    r.GraphValues.assign(samples, 0.0f);
}

// The places where the curves are evaluated: the ndx intervals of the graph, every breakpoint
// (element ends, loads, supports) and every place inside a stretch where a curve of one plane
// peaks. A graph point closer to a breakpoint than the curves' precision gives way to it.
std::vector<double> SamplePlaces(const WorkBeam& b, int ndx, const std::vector<double>& peaks) {
    const double tolerance = b.length * 1e-7;
    std::vector<std::pair<double, int>> places;  // place, rank: 0 breakpoint, 1 peak, 2 graph point
    for (int k = 0; k <= ndx; ++k) places.emplace_back(k == ndx ? b.length : b.length * k / ndx, 2);
    for (double x : b.cuts) places.emplace_back(x, 0);
    for (double x : peaks) places.emplace_back(x, 1);
    places.emplace_back(0.0, 0);
    std::sort(places.begin(), places.end());
    std::vector<std::pair<double, int>> kept;
    for (const auto& place : places) {
        if (!kept.empty() && place.first - kept.back().first <= tolerance) {
            if (place.second < kept.back().second) kept.back() = place;
            continue;
        }
        kept.push_back(place);
    }
    std::vector<double> x;
    for (const auto& place : kept) x.push_back(place.first);
    return x;
}

bool Solve(BeamModel& m, BeamMessages& messages, int ndx) {
    WorkBeam b = MakeWorkBeam(m);
    double slope[2] = {0, 0}, offset[2] = {0, 0};
    for (int p = 0; p < 2; ++p)
        if (const beamsolver::Solution solved = beamsolver::SolvePlane(b, p, slope[p], offset[p]);
            solved != beamsolver::Solution::Solved) {
            const std::string close = solved == beamsolver::Solution::NoSolution ? ClosestSupports(m, b) : std::string();
            if (solved == beamsolver::Solution::NoSolution && close.empty()) messages.Warning(kMsgSingular, PlaneName(messages, p));
            messages.Warning(kMsgCalcFailed, solved == beamsolver::Solution::BeyondRange ? kNotFinite : close);
            return false;
        }

    BeamResults& r = m.results;
    const std::vector<beamsolver::ShearPoint> table = beamsolver::BuildShearTable(b, true);
    std::vector<double> peaks;
    for (int p = 0; p < 2; ++p) {
        const std::vector<double> plane = beamsolver::PeakPlaces(b, p, table, slope[p], offset[p]);
        peaks.insert(peaks.end(), plane.begin(), plane.end());
    }
    const std::vector<double> combined = beamsolver::CombinedPeakPlaces(b, table, slope, offset);
    peaks.insert(peaks.end(), combined.begin(), combined.end());
    const std::vector<double> samples = SamplePlaces(b, ndx, peaks);
    SizeResults(r, samples.size());
    for (int p = 0; p < 2; ++p) beamsolver::IntegratePlane(b, p, table, slope[p], offset[p], samples, r);
    for (const beamsolver::ShearPoint& point : table)
        r.ShearTable.push_back({point.x, {static_cast<float>(point.V[0]), static_cast<float>(point.V[1])}});

    for (const WorkSupport& s : b.supports) {
        BeamSupport& target = m.Supports[static_cast<size_t>(s.origin)];
        for (int p = 0; p < 2; ++p) target.PF[p] = s.PF[p], target.PM[p] = s.PM[p];
    }
    // The curves hold some seven figures of their largest value: less is rounding, and 0 (a
    // rigid support's deflection, the rotation in the middle of a symmetric beam).
    double largest[2] = {0, 0};
    for (size_t i = 0; i < r.SampleX.size(); ++i)
        for (int p = 0; p < 2; ++p) {
            largest[0] = std::max(largest[0], std::fabs(double(r.DeflectionCurve[i][p])));
            largest[1] = std::max(largest[1], std::fabs(double(r.RotationCurve[i][p])));
        }
    auto figure = [](float value, double of) { return std::fabs(value) <= 1e-6 * of ? 0.0 : double(value); };
    auto at = [&](double x, std::vector<PlanePair>& y, std::vector<PlanePair>& rot) {
        const size_t e = static_cast<size_t>(NearestSample(r, x));
        y.push_back({figure(r.DeflectionCurve[e][0], largest[0]), figure(r.DeflectionCurve[e][1], largest[0])});
        rot.push_back({figure(r.RotationCurve[e][0], largest[1]), figure(r.RotationCurve[e][1], largest[1])});
    };
    for (const BeamSupport& s : m.Supports) at(s.PX, r.YS, r.RS);
    for (const BeamLoad& l : m.Loads) at(l.ZX, r.YF, r.RF);
    r.mass = 0;
    for (const BeamElement& e : m.Elements) r.mass += e.ro * e.S * e.L;
    r.TotalLength = m.TotalLength;
    r.valid = true;
    ComputeResultMaxima(m);
    if (r.TorsionUnavailable) messages.Warning(kMsgTorsionUnavailable, "");
    return true;
}

// A beam that deflects more than its length on its springs and not when they are rigid: the
// support whose spring gives way most, its compliance and stiffness in that plane, as the
// description of message 117; empty when rigid supports would not hold it either.
std::string SoftSupport(const BeamModel& m, int ndx) {
    class Quiet : public BeamMessages {
        std::string Text(int) override { return {}; }
        void Warning(int, const std::string&) override {}
        void InputError(int, int, const std::string&) override {}
    } quiet;
    BeamModel rigid = m;
    bool springs = false;
    for (BeamSupport& s : rigid.Supports)
        for (double& p : s.Pp)
            if (s.fixed == 0 && p > 0) p = 0, springs = true;
    if (!springs || !Solve(rigid, quiet, ndx) || !TooSoft(rigid).empty()) return {};
    int which = 0, plane = 0;
    double largest = -1;
    for (int i = 0; i < m.SupportCount(); ++i)
        for (int p = 0; p < 2; ++p) {
            const BeamSupport& s = m.Supports[static_cast<size_t>(i)];
            const double give = s.fixed == 0 ? std::fabs(s.Pp[p] * s.PF[p]) : 0.0;
            if (give > largest) largest = give, which = i, plane = p;
        }
    const double compliance = m.Supports[static_cast<size_t>(which)].Pp[plane];
    const bool inch = m.IsInch();
    std::ostringstream text;
    text << std::setprecision(6) << " Support " << which + 1 << " is too soft to hold the beam: compliance " << compliance
         << (inch ? " in/lbf" : " mm/N") << " in plane " << (plane == 0 ? "XY" : "XZ") << " (a stiffness of " << 1 / compliance
         << (inch ? " lbf/in" : " N/mm") << "); the beam would deflect more than its length";
    return text.str();
}

}  // namespace

bool StiffnessInRange(double E, const double (&J)[2]) { return std::isfinite(E * J[0] * J[1]); }

std::string StiffnessOutOfRange() { return "E*J lies beyond the number range"; }

bool CalculateBeam(BeamModel& m, BeamMessages& messages) {
    const CalculationOf scope(messages, m);
    m.results = BeamResults{};
    if (m.Supports.empty() || (m.SupportCount() < 2 && m.Supports[0].fixed == 0)) {
        messages.Warning(kMsgTooFewSupports, "");
        return false;
    }
    if (!ComputeAbsolutePositions(m, messages, true)) return false;
    if (!CheckBeamInput(m, messages)) return false;
    const int ndx = m.ndx();
    if (ndx < 1) {
        messages.Warning(kMsgBadSampleCount, "");
        return false;
    }
    const std::string unusable = UnusableElement(m);
    if (!unusable.empty()) {
        messages.Warning(kMsgCalcFailed, unusable);
        return false;
    }
    std::string together;
    if (const int message = SupportsAtOnePlace(m, together)) {
        messages.Warning(message, together);
        messages.Warning(kMsgCalcFailed, "");
        return false;
    }
    try {
        if (Solve(m, messages, ndx)) {
            std::string soft = TooSoft(m);
            if (!soft.empty()) {
                const std::string support = SoftSupport(m, ndx);
                if (!support.empty()) soft = support;
            }
            if (soft.empty() && ResultsFinite(m)) {
                messages.Passed();
                return true;
            }
            messages.Warning(kMsgCalcFailed, soft.empty() ? kNotFinite : soft);
        }
    } catch (const std::exception& e) {
        messages.Warning(kMsgCalcFailed, std::string(" ") + e.what());
    }
    for (BeamSupport& s : m.Supports) s.PF[0] = s.PF[1] = s.PM[0] = s.PM[1] = 0;
    m.results = BeamResults{};
    return false;
}

bool Recalculate(BeamModel& m, BeamMessages& messages, bool showPositionWarnings) {
    ComputeAbsolutePositions(m, messages, showPositionWarnings);
    return CalculateBeam(m, messages);
}

int NearestSample(const BeamResults& r, double x) {
    if (r.SampleX.empty()) return 0;
    auto it = std::lower_bound(r.SampleX.begin(), r.SampleX.end(), static_cast<float>(x));
    if (it == r.SampleX.end()) return static_cast<int>(r.SampleX.size()) - 1;
    size_t i = static_cast<size_t>(it - r.SampleX.begin());
    if (i > 0 && std::fabs(r.SampleX[i - 1] - x) <= std::fabs(r.SampleX[i] - x)) --i;
    return static_cast<int>(i);
}

}  // namespace Vypocet
