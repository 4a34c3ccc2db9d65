// Graph values, stresses and maxima from the curves and the shear table of the last calculation.

#include "beam/graphs.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "beam/calculation.h"

namespace Vypocet {

namespace {

constexpr double kPi = 3.14159265358979;

// The element under each sample in turn: a sample at a joint belongs to the element on its left
// (At) and to the one starting there (RightOf). The ends add up as the calculation's breakpoints
// do, so a sample at a joint is exactly at an end.
class ElementWalk {
public:
    explicit ElementWalk(const BeamModel& m) : m_(m), end_(m.Element(1).L) {}
    const BeamElement& At(float x) {
        while (x > static_cast<float>(end_) && k_ < m_.ElementCount()) {
            ++k_;
            end_ += m_.Element(k_).L;
        }
        return m_.Element(k_);
    }
    // The element right of the sample at x (after At(x)): the next one with a length at a joint.
    const BeamElement& RightOf(float x) const {
        int k = k_;
        double end = end_;
        while (x >= static_cast<float>(end) && k < m_.ElementCount()) {
            ++k;
            end += m_.Element(k).L;
        }
        return m_.Element(k);
    }

private:
    const BeamModel& m_;
    int k_ = 1;
    double end_;
};

// Load indices in position order.
std::vector<size_t> LoadOrder(const BeamModel& m) {
    std::vector<size_t> order(m.Loads.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&m](size_t a, size_t b) { return m.Loads[a].ZX < m.Loads[b].ZX; });
    return order;
}

float Combine(double a, double b, int plane) {
    if (plane == 2) return static_cast<float>(std::sqrt(a * a + b * b));
    return static_cast<float>(plane == 0 ? a : b);
}

// Shear of both planes at every sample.
std::vector<std::array<double, 2>> ShearAtSamples(const BeamResults& r) {
    std::vector<std::array<double, 2>> values(r.SampleX.size(), {0, 0});
    const std::vector<ShearEntry>& t = r.ShearTable;
    if (t.size() < 2) return values;
    size_t i = 1;
    while (i + 1 < t.size() && t[i].x == 0) ++i;
    for (size_t s = 0; s < r.SampleX.size(); ++s) {
        const float x = r.SampleX[s];
        while (i + 1 < t.size() && static_cast<float>(t[i].x) < x) ++i;
        const double span = t[i].x - t[i - 1].x;
        const double l = span > 0 ? (t[i].x - x) / span : 0.0;
        for (int p = 0; p < 2; ++p) values[s][static_cast<size_t>(p)] = t[i].V[p] - l * (t[i].V[p] - t[i - 1].V[p]);
    }
    return values;
}

// The largest |value(i)| of n samples (0 when none is above 0); `index` becomes the first sample
// that has it, and stays as it was when none does.
template <class Value>
double LargestSample(size_t n, Value value, int& index) {
    double best = 0;
    for (size_t i = 0; i < n; ++i) {
        const double v = std::fabs(value(i));
        if (v > best) best = v, index = static_cast<int>(i);
    }
    return best;
}

}  // namespace

void FillGraphValues(BeamModel& m, Curve curve, float scale, int plane) {
    BeamResults& r = m.results;
    const std::vector<CurvePoint>& c =
        curve == Curve::Moment ? r.MomentCurve : curve == Curve::Rotation ? r.RotationCurve : r.DeflectionCurve;
    r.GraphValues.assign(c.size(), 0.0f);
    for (size_t i = 0; i < c.size(); ++i) r.GraphValues[i] = scale * Combine(c[i][0], c[i][1], plane);
    LargestSample(c.size(), [&](size_t i) { return r.GraphValues[i]; }, r.maxDeflectionIndex);
}

void ComputeShearForce(BeamModel& m, int plane) {
    BeamResults& r = m.results;
    const auto shear = ShearAtSamples(r);
    r.GraphValues.assign(shear.size(), 0.0f);
    for (size_t i = 0; i < shear.size(); ++i) r.GraphValues[i] = Combine(shear[i][0], shear[i][1], plane);
}

void ComputeShearStress(BeamModel& m, int plane) {
    BeamResults& r = m.results;
    const auto shear = ShearAtSamples(r);
    r.GraphValues.assign(shear.size(), 0.0f);
    ElementWalk walk(m);
    for (size_t i = 0; i < shear.size(); ++i) {
        const BeamElement& e = walk.At(r.SampleX[i]);
        r.GraphValues[i] = e.S > 0 ? static_cast<float>(Combine(shear[i][0], shear[i][1], plane) / e.S) : 0.0f;
    }
}

void ComputeBendingStress(BeamModel& m, int plane) {
    BeamResults& r = m.results;
    r.GraphValues.assign(r.MomentCurve.size(), 0.0f);
    ElementWalk walk(m);
    auto part = [](double M, double W) { return W != 0 ? M / W : 0.0; };
    auto stress = [&](const CurvePoint& M, const BeamElement& e) {
        return plane == 2 ? std::fabs(part(M[0], e.W[0])) + std::fabs(part(M[1], e.W[1]))
                          : part(M[plane == 0 ? 0 : 1], e.W[plane == 0 ? 0 : 1]);
    };
    double best = 0;
    r.maxBendingIndex = 0;
    for (size_t i = 0; i < r.MomentCurve.size(); ++i) {
        // Where the section or the moment jumps, the sample takes the larger stress of both sides.
        const double left = stress(r.MomentCurve[i], walk.At(r.SampleX[i]));
        const double right = stress(r.MomentRightCurve[i], walk.RightOf(r.SampleX[i]));
        const double v = std::fabs(right) > std::fabs(left) ? right : left;
        r.GraphValues[i] = static_cast<float>(v);
        if (std::fabs(v) > best) best = std::fabs(v), r.maxBendingIndex = static_cast<int>(i);
    }
}

void ComputeTorsionStress(BeamModel& m) {
    BeamResults& r = m.results;
    r.GraphValues.assign(r.SampleX.size(), 0.0f);
    const std::vector<size_t> order = LoadOrder(m);
    ElementWalk walk(m);
    double T = 0, phi = 0, previous = 0;
    size_t next = 0;
    r.TorsionUnavailable = false;
    auto stress = [&r](double torque, const BeamElement& e) {
        if (!(e.Wk > 0) && torque != 0) r.TorsionUnavailable = true;
        return e.Wk > 0 ? torque / e.Wk : 0.0;
    };
    for (size_t j = 0; j < r.SampleX.size(); ++j) {
        const float x = r.SampleX[j];
        const BeamElement& e = walk.At(x);
        // The stretch up to this sample carries the torque of the loads passed before it.
        const double GJk = e.G * e.Jk;
        if (GJk > 0) phi += T * (x - previous) / GJk;
        previous = x;
        // Left of the sample: its element and the torque so far (none left of the beam's start).
        const double left = j > 0 ? stress(T, e) : 0.0;
        for (; next < order.size() && static_cast<float>(m.Loads[order[next]].ZX) <= x; ++next)
            T += m.Loads[order[next]].ZM[2];
        if (next == order.size()) T = 0;  // the torques balance: none beyond the last load
        // Right of it: the element starting there and the torque with the loads at the sample.
        const double right = stress(T, walk.RightOf(x));
        r.GraphValues[j] = static_cast<float>(std::fabs(right) > std::fabs(left) ? right : left);
    }
    r.Twist = static_cast<float>(phi * 180 / kPi);
}

void ComputeTensionStress(BeamModel& m, BeamMessages& messages) {
    BeamResults& r = m.results;
    auto axial = std::find_if(m.Supports.begin(), m.Supports.end(), [](const BeamSupport& s) { return s.axial == 1; });
    // Axial forces that balance each other need no support: the loads alone give the force.
    const bool taken = axial != m.Supports.end();
    if (!taken && !AxialForcesBalance(m)) {
        messages.Warning(kMsgNoAxialSupport, "");
        return;
    }
    r.GraphValues.assign(r.SampleX.size(), 0.0f);
    const std::vector<size_t> order = LoadOrder(m);
    ElementWalk walk(m);
    double N = 0;
    bool passed = false;
    size_t next = 0;
    for (size_t k = 0; k < r.SampleX.size(); ++k) {
        const float x = r.SampleX[k];
        for (; next < order.size() && static_cast<float>(m.Loads[order[next]].ZX) <= x; ++next)
            N += m.Loads[order[next]].ZF[2];
        if (taken && !passed && static_cast<float>(axial->PX) <= x) N -= axial->PF[2], passed = true;
        const BeamElement& e = walk.At(x);
        r.GraphValues[k] = e.S > 0 ? static_cast<float>(N / e.S) : 0.0f;
    }
}

void ComputeStressMaxima(BeamModel& m) {
    BeamResults& r = m.results;
    ComputeTorsionStress(m);
    float tk = 0;
    for (float v : r.GraphValues) tk = std::max(tk, std::fabs(v));
    r.TkMax = tk;
    ComputeBendingStress(m, 2);
    float sigma = 0;
    for (float v : r.GraphValues) sigma = std::max(sigma, v);
    r.SigmaMax = sigma;
}

void ComputeResultMaxima(BeamModel& m) {
    ComputeStressMaxima(m);
    BeamResults& r = m.results;
    const double f = m.IsInch() ? 1000000.0 : 1000.0;
    const auto deflection = [&](size_t i) {
        const CurvePoint& p = r.DeflectionCurve[i];
        return f * Combine(p[0], p[1], 2);
    };
    r.MaxDeflection = static_cast<float>(LargestSample(r.DeflectionCurve.size(), deflection, r.maxDeflectionIndex));
}

std::vector<int> TrimItemsToBeamLength(BeamModel& m) {
    m.TotalLength = 0;
    for (const BeamElement& e : m.Elements) m.TotalLength += e.L;
    std::vector<int> moved;
    if (m.Elements.empty()) return moved;
    const int last = m.ElementCount();
    const double L = m.Element(last).L;
    int k = 0;
    for (size_t i = 0; i < m.Supports.size(); ++i) {
        BeamSupport& s = m.Supports[i];
        if (!(s.PX > m.TotalLength)) continue;
        ++k;
        s.PX = m.TotalLength - k * L / 20;
        s.PXrel = L - k * L / 20;
        s.PShaftID = static_cast<int16_t>(last);
        moved.push_back(static_cast<int>(i));
    }
    k = 0;
    for (BeamLoad& l : m.Loads) {
        if (!(l.ZX > m.TotalLength)) continue;
        ++k;
        l.ZX = m.TotalLength - k * L / 20;
        l.ZXrel = L - k * L / 20;
        l.ZShaftID = static_cast<int16_t>(last);
    }
    return moved;
}

}  // namespace Vypocet
