// The calculation against a stiffness model of its own: Timoshenko beam elements (Euler-Bernoulli
// where the program drops shear) in both planes on a fine mesh through every element end,
// support and load, springs, prescribed displacements and clamps, uniform line loads and own
// weight; moments and torques from the statics of the solved reactions. Seeded random beams at
// several sample counts: the reactions, the values at supports and loads and every largest
// figure (resultant deflection, bending stress |Mx|/Wx + |My|/Wy, torsion stress, twist) must be
// the model's whatever the count. TORQ_DIFF_SEEDS sets how many beams (default 40).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "beam_fixture.h"

namespace beamtest::differential {
namespace {

constexpr int kSub = 8;  // mesh elements on a stretch of average length

class StiffnessModel {
public:
    explicit StiffnessModel(const BeamModel& m) : m_(m) {
        double start = 0;
        for (const BeamElement& e : m.Elements) starts_.push_back(start), start += e.L;
        length_ = start;
        std::vector<double> cuts = starts_;
        cuts.push_back(length_);
        for (const BeamSupport& s : m.Supports) cuts.push_back(s.PX);
        for (const BeamLoad& l : m.Loads) cuts.push_back(l.ZX);
        std::sort(cuts.begin(), cuts.end());
        for (double c : cuts)
            if (breaks_.empty() || c - breaks_.back() > 1e-9 * length_) breaks_.push_back(c);
        // Short stretches get fewer elements: the system's condition follows the shortest one.
        const double unit = length_ / double(breaks_.size() - 1);
        for (size_t i = 0; i + 1 < breaks_.size(); ++i) {
            const double l = breaks_[i + 1] - breaks_[i];
            const int parts = std::max(1, std::min(kSub, int(std::ceil(kSub * l / unit))));
            for (int k = 0; k < parts; ++k) x_.push_back(breaks_[i] + l * k / parts);
        }
        x_.push_back(breaks_.back());
        clamped_ = std::any_of(m.Supports.begin(), m.Supports.end(), [](const BeamSupport& s) { return s.fixed == 1; });
        reaction_.assign(m.Supports.size(), {0, 0});
        moment_.assign(m.Supports.size(), {0, 0});
        for (int p = 0; p < 2; ++p) SolvePlane(p);
    }

    double Length() const { return length_; }
    double Reaction(size_t support, int p) const { return reaction_[support][size_t(p)]; }
    double ClampMoment(size_t support, int p) const { return moment_[support][size_t(p)]; }

    // The deflection of plane p at s: exact at the mesh nodes, cubic between them with the slope
    // psi - k·V of the section's rotation and the shear strain.
    double Deflection(double s, int p) const {
        const size_t i = Interval(s);
        const double a = x_[i], b = x_[i + 1], h = b - a, t = (s - a) / h;
        const double k = Shear(Element(0.5 * (a + b)));
        const double d0 = psi_[size_t(p)][i] - k * Shear(a, p, true), d1 = psi_[size_t(p)][i + 1] - k * Shear(b, p, false);
        const double w0 = w_[size_t(p)][i], w1 = w_[size_t(p)][i + 1];
        return (1 - 3 * t * t + 2 * t * t * t) * w0 + h * (t - 2 * t * t + t * t * t) * d0 + (3 * t * t - 2 * t * t * t) * w1 +
               h * (t * t * t - t * t) * d1;
    }
    double DeflectionAtNode(double s, int p) const { return w_[size_t(p)][Node(s)]; }
    double RotationAtNode(double s, int p) const { return psi_[size_t(p)][Node(s)]; }

    // The bending moment of plane p at s from the statics of the loads and reactions left of s
    // (with `right`, those at s too). The program's signs: the moment grows with the shear, a
    // moment load or a clamp's moment takes its value off.
    double Moment(double s, int p, bool right) const {
        double M = 0;
        ForItems(s, right, [&](double at, double F, double C) { M += F * (s - at) - C; }, p);
        for (size_t i = 0; i + 1 < breaks_.size() && breaks_[i] < s; ++i) {
            const double a = breaks_[i], b = std::min(breaks_[i + 1], s), q = Intensity(i, p);
            M += q * ((s - a) * (s - a) - (s - b) * (s - b)) / 2;
        }
        return M;
    }
    double Shear(double s, int p, bool right) const {
        double V = 0;
        ForItems(s, right, [&](double, double F, double) { V += F; }, p);
        for (size_t i = 0; i + 1 < breaks_.size() && breaks_[i] < s; ++i) V += Intensity(i, p) * (std::min(breaks_[i + 1], s) - breaks_[i]);
        return V;
    }

    // The largest resultant deflection (µm or µin) and |Mx|/Wx + |My|/Wy.
    double LargestDeflection() const {
        const double f = m_.IsInch() ? 1e6 : 1e3;
        return f * Largest([&](double s, bool) { return std::hypot(Deflection(s, 0), Deflection(s, 1)); }, 4);
    }
    double LargestBendingStress() const {
        return Largest(
            [&](double s, bool right) {
                const BeamElement& e = Element(s, right);
                return std::fabs(Moment(s, 0, right)) / e.W[0] + std::fabs(Moment(s, 1, right)) / e.W[1];
            },
            32);
    }
    // The largest |T|/Wk on both sides of every breakpoint, and the twist in degrees.
    double LargestTorsionStress() const {
        double best = 0;
        for (double s : breaks_)
            for (bool right : {false, true}) {
                const BeamElement& e = Element(s, right);
                if (e.Wk > 0) best = std::max(best, std::fabs(Torque(s, right)) / e.Wk);
            }
        return best;
    }
    double Twist() const {
        double phi = 0;
        for (size_t i = 0; i + 1 < breaks_.size(); ++i) {
            const BeamElement& e = Element(0.5 * (breaks_[i] + breaks_[i + 1]));
            if (e.G * e.Jk > 0) phi += Torque(breaks_[i], true) * (breaks_[i + 1] - breaks_[i]) / (e.G * e.Jk);
        }
        return phi * 180 / 3.14159265358979;
    }

private:
    // Calls item(x, upward force, moment) for every load and reaction left of s (or at s).
    template <class F>
    void ForItems(double s, bool right, F&& item, int p) const {
        auto passed = [&](double at) { return right ? at <= s : at < s; };
        for (const BeamLoad& l : m_.Loads)
            if (passed(l.ZX)) item(l.ZX, -l.ZF[p], l.ZM[p]);
        for (size_t i = 0; i < m_.Supports.size(); ++i)
            if (passed(m_.Supports[i].PX)) item(m_.Supports[i].PX, reaction_[i][size_t(p)], moment_[i][size_t(p)]);
    }
    double Torque(double s, bool right) const {
        double T = 0;
        for (const BeamLoad& l : m_.Loads)
            if (right ? l.ZX <= s : l.ZX < s) T += l.ZM[2];
        return T;
    }
    // The upward line load on stretch i: the own weight and the changes of intensity passed.
    double Intensity(size_t i, int p) const {
        const double mid = 0.5 * (breaks_[i] + breaks_[i + 1]);
        double q = 0;
        bool after = true;
        for (const BeamLoad& l : m_.Loads)
            if (l.ZX < mid) q += l.ZQ[p];
            else after = false;
        if (after) q = 0;  // the changes add up to zero
        const BeamElement& e = Element(mid);
        const double weight = p == 0 && m_.ChkRo ? (m_.IsInch() ? 1.0 : 9.806) * e.ro * e.S : 0.0;
        return -(q + weight);
    }
    const BeamElement& Element(double s, bool right = false) const {
        size_t k = 0;
        while (k + 1 < starts_.size() && (right ? starts_[k + 1] <= s : starts_[k + 1] < s)) ++k;
        return m_.Elements[k];
    }
    double Shear(const BeamElement& e) const { return clamped_ || !m_.ChkBeta ? 0.0 : e.Beta / (e.G * e.S); }
    size_t Interval(double s) const {
        size_t i = size_t(std::upper_bound(x_.begin(), x_.end(), s) - x_.begin());
        return std::min(std::max<size_t>(i, 1), x_.size() - 1) - 1;
    }
    size_t Node(double s) const {
        size_t best = 0;
        for (size_t i = 1; i < x_.size(); ++i)
            if (std::fabs(x_[i] - s) < std::fabs(x_[best] - s)) best = i;
        return best;
    }
    // The largest f over the beam: both sides of every breakpoint, `per` points on every mesh
    // interval, and a golden-section search around every point larger than its neighbours.
    template <class F>
    double Largest(F&& f, int per) const {
        double best = 0;
        for (double s : breaks_)
            for (bool right : {false, true}) best = std::max(best, f(s, right));
        std::vector<double> at;
        for (size_t i = 0; i + 1 < x_.size(); ++i)
            for (int k = 0; k < per; ++k) at.push_back(x_[i] + (x_[i + 1] - x_[i]) * k / per);
        at.push_back(length_);
        std::vector<double> v;
        for (double s : at) v.push_back(f(s, false));
        const double g = (std::sqrt(5.0) - 1) / 2;
        for (size_t k = 1; k + 1 < at.size(); ++k) {
            if (v[k] < v[k - 1] || v[k] < v[k + 1]) continue;
            double lo = at[k - 1], hi = at[k + 1];
            for (int it = 0; it < 200 && hi - lo > 1e-13 * length_; ++it) {
                const double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
                if (f(a, false) > f(b, false)) hi = b;
                else lo = a;
            }
            best = std::max(best, f(0.5 * (lo + hi), false));
        }
        return best;
    }

    void SolvePlane(int p) {
        const size_t nodes = x_.size(), N = 2 * nodes;
        std::vector<std::vector<long double>> K(N, std::vector<long double>(N, 0.0L));
        std::vector<long double> f(N, 0.0L);
        size_t stretch = 0;
        for (size_t i = 0; i + 1 < nodes; ++i) {
            while (breaks_[stretch + 1] <= x_[i]) ++stretch;
            const long double l = x_[i + 1] - x_[i];
            const BeamElement& e = Element(0.5 * (x_[i] + x_[i + 1]));
            const long double EJ = e.E * e.J[p], phi = 12 * EJ * Shear(e) / (l * l), c = EJ / (l * l * l * (1 + phi));
            const long double k[4][4] = {{12, 6 * l, -12, 6 * l},
                                    {6 * l, (4 + phi) * l * l, -6 * l, (2 - phi) * l * l},
                                    {-12, -6 * l, 12, -6 * l},
                                    {6 * l, (2 - phi) * l * l, -6 * l, (4 + phi) * l * l}};
            const long double q = Intensity(stretch, p), fe[4] = {q * l / 2, q * l * l / 12, q * l / 2, -q * l * l / 12};
            for (size_t a = 0; a < 4; ++a) {
                f[2 * i + a] += fe[a];
                for (size_t b = 0; b < 4; ++b) K[2 * i + a][2 * i + b] += c * k[a][b];
            }
        }
        for (const BeamLoad& l : m_.Loads) {
            f[2 * Node(l.ZX)] -= l.ZF[p];
            f[2 * Node(l.ZX) + 1] += l.ZM[p];
        }
        const std::vector<std::vector<long double>> free = K;
        std::vector<long double> rhs = f;
        std::vector<std::pair<size_t, double>> held;
        for (const BeamSupport& s : m_.Supports) {
            const size_t n = Node(s.PX);
            if (s.fixed == 1) {
                held.push_back({2 * n, s.PV[p]});
                held.push_back({2 * n + 1, 0.0});
            } else if (s.Pp[p] > 0) {
                K[2 * n][2 * n] += 1 / s.Pp[p];
                rhs[2 * n] += s.PV[p] / s.Pp[p];
            } else {
                held.push_back({2 * n, s.PV[p]});
            }
        }
        for (auto [d, v] : held) {
            for (size_t r = 0; r < N; ++r)
                if (r != d) rhs[r] -= K[r][d] * v, K[r][d] = K[d][r] = 0;
            K[d][d] = 1;
            rhs[d] = v;
        }
        // Symmetric and positive definite, three off the diagonal: elimination within the band.
        for (size_t i = 0; i < N; ++i)
            for (size_t r = i + 1; r < std::min(N, i + 4); ++r) {
                const long double q = K[r][i] / K[i][i];
                if (q == 0) continue;
                for (size_t c = i; c < std::min(N, i + 4); ++c) K[r][c] -= q * K[i][c];
                rhs[r] -= q * rhs[i];
            }
        std::vector<long double> u(N, 0.0L);
        for (size_t i = N; i-- > 0;) {
            long double v = rhs[i];
            for (size_t c = i + 1; c < std::min(N, i + 4); ++c) v -= K[i][c] * u[c];
            u[i] = v / K[i][i];
        }
        w_[size_t(p)].clear();
        psi_[size_t(p)].clear();
        for (size_t n = 0; n < nodes; ++n) w_[size_t(p)].push_back(double(u[2 * n])), psi_[size_t(p)].push_back(double(u[2 * n + 1]));
        for (size_t i = 0; i < m_.Supports.size(); ++i) {
            const size_t n = Node(m_.Supports[i].PX);
            long double R = -f[2 * n], C = -f[2 * n + 1];
            for (size_t c = 0; c < N; ++c) R += free[2 * n][c] * u[c], C += free[2 * n + 1][c] * u[c];
            reaction_[i][size_t(p)] = double(R);
            moment_[i][size_t(p)] = m_.Supports[i].fixed == 1 ? double(C) : 0.0;
        }
    }

    const BeamModel& m_;
    std::vector<double> starts_, breaks_, x_;
    double length_ = 0;
    bool clamped_ = false;
    std::vector<std::array<double, 2>> reaction_, moment_;
    std::array<std::vector<double>, 2> w_, psi_;
};

::testing::AssertionResult Near(double actual, double expected, double tolerance) {
    if (std::fabs(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected << " (tolerance " << tolerance << ")";
}

// The model's largest figures.
struct Expected {
    Expected(const BeamModel& m, const StiffnessModel& model)
        : deflection(model.LargestDeflection()), sigma(model.LargestBendingStress()), tk(model.LargestTorsionStress()),
          twist(model.Twist()) {
        for (int p = 0; p < 2; ++p) {
            for (size_t i = 0; i < m.Supports.size(); ++i) force = std::max(force, std::fabs(model.Reaction(i, p)));
            for (const BeamLoad& l : m.Loads) yMax = std::max(yMax, std::fabs(model.DeflectionAtNode(l.ZX, p)));
        }
        yMax = std::max(yMax, deflection / 1000);
    }
    double deflection, sigma, tk, twist, force = 1, yMax = 0;
};

// Every figure of a calculated beam against the model.
void ExpectModel(const BeamModel& m, const StiffnessModel& model, const Expected& e) {
    const BeamResults& r = m.results;
    const double force = e.force, yMax = e.yMax;
    for (size_t i = 0; i < m.Supports.size(); ++i)
        for (int p = 0; p < 2; ++p) {
            EXPECT_TRUE(Near(m.Supports[i].PF[p], model.Reaction(i, p), 1e-6 * force)) << "support " << i << " plane " << p;
            EXPECT_TRUE(Near(m.Supports[i].PM[p], model.ClampMoment(i, p), 1e-6 * force * model.Length()))
                << "support " << i << " plane " << p;
            EXPECT_TRUE(Near(r.YS[i][size_t(p)], model.DeflectionAtNode(m.Supports[i].PX, p), 1e-5 * yMax));
        }
    for (size_t i = 0; i < m.Loads.size(); ++i)
        for (int p = 0; p < 2; ++p) EXPECT_TRUE(Near(r.YF[i][size_t(p)], model.DeflectionAtNode(m.Loads[i].ZX, p), 1e-5 * yMax));
    const double deflection = e.deflection, sigma = e.sigma;
    EXPECT_TRUE(Near(r.MaxDeflection, deflection, 1e-5 * deflection + 1e-9)) << "largest deflection";
    EXPECT_TRUE(Near(r.SigmaMax, sigma, 1e-5 * sigma + 1e-9)) << "largest bending stress";
    const double tk = e.tk, twist = e.twist;
    EXPECT_TRUE(Near(r.TkMax, tk, 1e-6 * tk + 1e-9)) << "largest torsion stress";
    EXPECT_TRUE(Near(r.Twist, twist, 1e-5 * std::fabs(twist) + 1e-9)) << "twist";
}

const char* const kCounts[] = {"1", "2", "3", "5", "13", "600"};

// Two elements on pins, the torque carried only by the slender second one (Wk 1000 mm3,
// 100 N·m): 100 MPa at every count, the section on the side the torque acts.
TEST(Differential, TorsionStressTakesTheSectionTheTorqueActsOn) {
    BeamModel m = MakeBeam(2);
    m.Elements[0].Wk = 100000;
    m.Elements[1].Wk = 1000;
    AddSupport(m, 0);
    AddSupport(m, 2000);
    AddLoad(m, 1000).ZM[2] = 1e5;
    AddLoad(m, 2000).ZM[2] = -1e5;
    for (const char* ndx : kCounts) {
        SCOPED_TRACE(ndx);
        m.NdxText = ndx;
        ASSERT_TRUE(Calculate(m));
        EXPECT_FLOAT_EQ(m.results.TkMax, 100);
        const StiffnessModel model(m);
        ExpectModel(m, model, Expected(m, model));
    }
}

// 1000 N in plane XY at 100 mm and in plane XZ at 900 mm: the resultant deflection and the
// combined bending stress peak between the planes' peaks (57.68 µm, not 56.45).
TEST(Differential, CombinedPeaksBetweenThePlanesPeaks) {
    BeamModel m = MakeBeam();
    AddSupport(m, 0);
    AddSupport(m, 1000);
    AddLoad(m, 100).ZF[0] = 1000;
    AddLoad(m, 900).ZF[1] = 1000;
    AddLoad(m, 300).ZQ[1] = 2;
    AddLoad(m, 700).ZQ[1] = -2;
    for (const char* ndx : kCounts) {
        SCOPED_TRACE(ndx);
        m.NdxText = ndx;
        ASSERT_TRUE(Calculate(m));
        const StiffnessModel model(m);
        ExpectModel(m, model, Expected(m, model));
    }
}

// A clamp with a pin close to it: the system is solved however short the gap (a pin 17 mm from
// the clamp on a 2 m beam, 0.1 mm on a 1 m beam, clamps at either end and in the middle). A gap
// too short for the equations is refused naming the supports and the gap.
TEST(Differential, ClampWithASupportCloseToIt) {
    struct Case {
        int elements;
        double clamp, pin, other;
    };
    auto make = [](const Case& c) {
        BeamModel m = MakeBeam(c.elements);
        AddSupport(m, c.clamp, 1);
        AddSupport(m, c.pin);
        if (c.other >= 0) AddSupport(m, c.other);
        AddLoad(m, 400).ZF[0] = 1000;
        AddLoad(m, 700).ZF[1] = -800;
        return m;
    };
    const Case solved[] = {{2, 0, 17, 2000},   {1, 0, 0.1, -1},  {1, 0, 0.1, 1000},
                           {2, 2000, 1983, 0}, {1, 500, 499, 0}};
    for (const Case& c : solved) {
        SCOPED_TRACE(std::to_string(c.clamp) + " / " + std::to_string(c.pin));
        BeamModel m = make(c);
        for (const char* ndx : {"1", "600"}) {
            m.NdxText = ndx;
            ASSERT_TRUE(Calculate(m));
            const StiffnessModel model(m);
            ExpectModel(m, model, Expected(m, model));
        }
    }
    const std::pair<Case, const char*> refused[] = {{{1, 0, 0.005, 1000}, "0.005"}, {{1, 1000, 999.9, 0}, "0.1"}, {{1, 500, 500.1, 0}, "0.1"}};
    for (const auto& [c, gap] : refused) {
        SCOPED_TRACE(std::to_string(c.clamp) + " / " + std::to_string(c.pin));
        BeamModel m = make(c);
        RecordingMessages messages;
        EXPECT_FALSE(Vypocet::CalculateBeam(m, messages));
        ASSERT_EQ(messages.WarningNumbers(), std::vector<int>{117});
        EXPECT_EQ(messages.warnings[0].suffix, " Supports 1, 2 are " + std::string(gap) +
                                                   " mm apart: too close together to be calculated. Move them apart or "
                                                   "keep one of them.");
    }
}

// Uniform in [lo, hi) from the generator's raw output: the same numbers with every library.
double Uniform(std::mt19937& g, double lo, double hi) { return lo + (hi - lo) * (g() / 4294967296.0); }

BeamModel RandomBeam(std::mt19937& g) {
    const int count = 1 + int(g() % 4);
    BeamModel m = MakeBeam(count);
    for (BeamElement& e : m.Elements) {
        const double c = Uniform(g, 0.6, 1.8), r = Uniform(g, 0.5, 2);
        e.L = Uniform(g, 200, 1500);
        e.S *= c * c;
        e.J[0] *= c * c * c * c * r;
        e.J[1] *= c * c * c * c / r;
        e.W[0] *= c * c * c * std::sqrt(r);
        e.W[1] *= c * c * c / std::sqrt(r);
        e.Wk *= c * c * c;
        e.Jk *= c * c * c * c;
        if (g() % 3 == 0) e.E = 70000, e.G = 26000;
    }
    double L = 0;
    for (const BeamElement& e : m.Elements) L += e.L;
    m.ChkBeta = g() % 2 == 0;
    m.ChkRo = g() % 2 == 0;
    // Supports apart by a twentieth of the beam at least.
    std::vector<double> places;
    const int supports = 1 + int(g() % 4);
    while (int(places.size()) < supports) {
        const double x = g() % 4 == 0 ? (g() % 2 ? 0.0 : L) : Uniform(g, 0, L);
        if (std::all_of(places.begin(), places.end(), [&](double p) { return std::fabs(p - x) > L / 20; })) places.push_back(x);
    }
    for (size_t i = 0; i < places.size(); ++i) {
        BeamSupport& s = AddSupport(m, places[i], supports == 1 || g() % 4 == 0 ? 1 : 0);
        if (s.fixed == 0 && supports > 1 && g() % 3 == 0)
            for (double& p : s.Pp) p = Uniform(g, 1e-6, 1e-4);
        if (g() % 5 == 0)
            for (double& v : s.PV) v = Uniform(g, -0.5, 0.5);
    }
    const int loads = 1 + int(g() % 5);
    for (int i = 0; i < loads; ++i) {
        BeamLoad& l = AddLoad(m, Uniform(g, 0, L));
        for (int p = 0; p < 2; ++p) {
            l.ZF[p] = Uniform(g, -5000, 5000);
            if (g() % 3 == 0) l.ZM[p] = Uniform(g, -1e6, 1e6);
        }
    }
    // Torques and line loads in pairs that balance.
    for (int pair = int(g() % 3); pair > 0; --pair) {
        const double a = Uniform(g, 0, L), b = Uniform(g, 0, L), T = Uniform(g, -1e6, 1e6);
        AddLoad(m, a).ZM[2] = T;
        AddLoad(m, b).ZM[2] = -T;
    }
    for (int pair = int(g() % 3); pair > 0; --pair) {
        const double a = Uniform(g, 0, L), b = Uniform(g, 0, L);
        BeamLoad& first = AddLoad(m, std::min(a, b));
        const double q0 = Uniform(g, -5, 5), q1 = Uniform(g, -5, 5);
        first.ZQ[0] = q0, first.ZQ[1] = q1;
        BeamLoad& second = AddLoad(m, std::max(a, b));
        second.ZQ[0] = -q0, second.ZQ[1] = -q1;
    }
    return m;
}

std::string Describe(const BeamModel& m) {
    std::ostringstream o;
    o << "beta " << m.ChkBeta << " ro " << m.ChkRo << "\n";
    for (const BeamElement& e : m.Elements) o << "E " << e.E << " L " << e.L << " J " << e.J[0] << "/" << e.J[1] << " S " << e.S << "\n";
    for (const BeamSupport& s : m.Supports)
        o << "S x " << s.PX << " fixed " << s.fixed << " Pp " << s.Pp[0] << "/" << s.Pp[1] << " PV " << s.PV[0] << "/" << s.PV[1] << "\n";
    for (const BeamLoad& l : m.Loads)
        o << "L x " << l.ZX << " F " << l.ZF[0] << "/" << l.ZF[1] << " M " << l.ZM[0] << "/" << l.ZM[1] << "/" << l.ZM[2] << " Q " << l.ZQ[0] << "/" << l.ZQ[1] << "\n";
    return o.str();
}

TEST(Differential, RandomBeamsAgainstTheModelAtEveryCount) {
    const char* env = std::getenv("TORQ_DIFF_SEEDS");
    const int beams = env ? std::atoi(env) : 40;
    for (int seed = 1; seed <= beams; ++seed) {
        std::mt19937 g(static_cast<uint32_t>(seed));
        BeamModel m = RandomBeam(g);
        ASSERT_TRUE(Calculate(m));  // places the supports and loads
        const StiffnessModel model(m);
        const Expected expected(m, model);
        for (const char* ndx : kCounts) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", ndx " + ndx + "\n" + Describe(m));
            m.NdxText = ndx;
            ASSERT_TRUE(Calculate(m));
            ExpectModel(m, model, expected);
        }
    }
}

}  // namespace
}  // namespace beamtest::differential
