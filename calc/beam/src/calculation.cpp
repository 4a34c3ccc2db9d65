// The whole beam calculation: checks, the working beam in position order with clamped supports
// split, one or two passes over both planes, the curves, the values at supports and loads, and
// the maxima that the protocol and the reports show.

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
// undetermined (a clamped support's own companion stands exactly that far away and is not
// counted). The message for the first such supports, their numbers and place as its suffix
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

WorkBeam MakeWorkBeam(const BeamModel& m, int ndx) {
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
        b.spans.push_back(s);
        start = s.end;
    }
    b.length = m.TotalLength;
    b.ndx = ndx;
    b.dx = m.TotalLength / ndx;

    for (int i = 0; i < m.LoadCount(); ++i) {
        const BeamLoad& l = m.Loads[static_cast<size_t>(i)];
        WorkLoad w;
        w.x = l.ZX;
        w.origin = i;
        for (int p = 0; p < 2; ++p) w.ZF[p] = l.ZF[p], w.ZM[p] = l.ZM[p], w.ZQ[p] = l.ZQ[p];
        b.loads.push_back(w);
    }
    std::stable_sort(b.loads.begin(), b.loads.end(), [](const WorkLoad& a, const WorkLoad& c) { return a.x < c.x; });

    // A clamped support gets a companion a millionth of the beam away on its element: to the
    // right, or to the left when it stands at its element's end.
    const double d = m.TotalLength / 1000000;
    for (int i = 0; i < m.SupportCount(); ++i) {
        const BeamSupport& s = m.Supports[static_cast<size_t>(i)];
        WorkSupport w;
        w.x = s.PX;
        w.origin = i;
        // A clamped support is rigid: a compliance stored for it is not used.
        for (int p = 0; p < 2; ++p) w.Pp[p] = s.fixed == 1 ? 0.0 : s.Pp[p], w.PV[p] = s.PV[p];
        b.supports.push_back(w);
        if (s.fixed != 1) continue;
        const double length = m.Element(s.PShaftID).L;
        WorkSupport c;
        c.x = s.PXrel != length ? s.PX + (std::min(s.PXrel + d, length) - s.PXrel)
                                : s.PX - (s.PXrel - std::max(s.PXrel - d, 0.0));
        c.partner = i;  // the model index, turned into a list index below
        for (int p = 0; p < 2; ++p) c.PV[p] = s.PV[p];
        b.supports.push_back(c);
    }
    std::stable_sort(b.supports.begin(), b.supports.end(),
                     [](const WorkSupport& a, const WorkSupport& c) { return a.x < c.x; });
    for (WorkSupport& c : b.supports) {
        if (c.origin >= 0) continue;
        for (size_t j = 0; j < b.supports.size(); ++j)
            if (b.supports[j].origin == c.partner) {
                c.partner = static_cast<int>(j);
                break;
            }
    }
    b.MakeCuts();
    return b;
}

void SizeResults(BeamResults& r, int ndx) {
    const size_t samples = static_cast<size_t>(ndx) + 1;
    r.ndx = ndx;
    r.SampleX.assign(samples, 0.0f);
    r.MomentCurve.assign(samples, CurvePoint{0, 0});
    r.MomentRightCurve.assign(samples, CurvePoint{0, 0});
    r.RotationCurve.assign(samples, CurvePoint{0, 0});
    r.DeflectionCurve.assign(samples, CurvePoint{0, 0});
    r.GraphValues.assign(samples, 0.0f);
}

bool Solve(BeamModel& m, BeamMessages& messages, int ndx) {
    WorkBeam b = MakeWorkBeam(m, ndx);
    const bool split = b.supports.size() > m.Supports.size();
    double slope[2] = {0, 0}, offset[2] = {0, 0};
    for (int pass = 0; pass < (split ? 2 : 1); ++pass) {
        for (int p = 0; p < 2; ++p)
            if (!beamsolver::SolvePlane(b, p, slope[p], offset[p])) {
                messages.Warning(kMsgSingular, PlaneName(messages, p));
                messages.Warning(kMsgCalcFailed, "");
                return false;
            }
        if (split) beamsolver::MergeClampedPairs(b);
    }
    b.supports.erase(std::remove_if(b.supports.begin(), b.supports.end(),
                                    [](const WorkSupport& s) { return s.origin < 0; }),
                     b.supports.end());

    BeamResults& r = m.results;
    SizeResults(r, ndx);
    const std::vector<beamsolver::ShearPoint> table = beamsolver::BuildShearTable(b, true);
    for (int p = 0; p < 2; ++p) beamsolver::IntegratePlane(b, p, table, slope[p], offset[p], r);
    for (const beamsolver::ShearPoint& point : table)
        r.ShearTable.push_back({point.x, {static_cast<float>(point.V[0]), static_cast<float>(point.V[1])}});

    for (const WorkSupport& s : b.supports) {
        BeamSupport& target = m.Supports[static_cast<size_t>(s.origin)];
        for (int p = 0; p < 2; ++p) target.PF[p] = s.PF[p], target.PM[p] = s.PM[p];
    }
    auto at = [&r](double x, std::vector<PlanePair>& y, std::vector<PlanePair>& rot) {
        const size_t e = static_cast<size_t>(NearestSample(r, x));
        y.push_back({r.DeflectionCurve[e][0], r.DeflectionCurve[e][1]});
        rot.push_back({r.RotationCurve[e][0], r.RotationCurve[e][1]});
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
            if (ResultsFinite(m)) {
                messages.Passed();
                return true;
            }
            messages.Warning(kMsgCalcFailed, " (not a finite number)");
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
