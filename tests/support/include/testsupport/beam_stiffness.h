// A stiffness model of a straight beam or shaft for the calculations' tests, written apart from
// them: Timoshenko beam elements (Euler-Bernoulli where the shear compliance is 0) in two planes on
// a fine mesh through every stretch end, support and load; springs, prescribed displacements and
// clamps; uniform line loads and own weight (plane XY). The nodes are exact; the deflection between
// them follows from their deflections and slopes and the line load;
// moments, shear and torque come from the statics of the solved reactions. The signs are the
// calculations': forces and line loads act downwards when positive, the moment grows with the
// shear, and a moment load (or a clamp's moment) takes its value off.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace testsupport {

struct StiffnessBeam {
    struct Stretch {
        double length = 0;
        double EJ[2] = {0, 0};
        double shear = 0;   // shear compliance per length, Beta/(G·A); 0 for none
        double weight = 0;  // own weight per length, plane XY
    };
    struct Support {
        double x = 0;
        double compliance[2] = {0, 0};  // 0: rigid
        double displacement[2] = {0, 0};
        bool clamped = false;  // holds the rotation too; rigid
    };
    struct Load {
        double x = 0;
        double force[2] = {0, 0}, moment[2] = {0, 0}, torque = 0;
        double intensity[2] = {0, 0};  // change of the line load's intensity from here on
    };
    std::vector<Stretch> stretches;
    std::vector<Support> supports;
    std::vector<Load> loads;
};

class StiffnessModel {
public:
    explicit StiffnessModel(StiffnessBeam beam) : m_(std::move(beam)) {
        double start = 0;
        for (const StiffnessBeam::Stretch& e : m_.stretches) starts_.push_back(start), start += e.length;
        length_ = start;
        std::vector<double> cuts = starts_;
        cuts.push_back(length_);
        for (const StiffnessBeam::Support& s : m_.supports) cuts.push_back(s.x);
        for (const StiffnessBeam::Load& l : m_.loads) cuts.push_back(l.x);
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
        reaction_.assign(m_.supports.size(), {0, 0});
        moment_.assign(m_.supports.size(), {0, 0});
        for (int p = 0; p < 2; ++p) SolvePlane(p);
    }

    double Length() const { return length_; }
    double Reaction(size_t support, int p) const { return reaction_[support][size_t(p)]; }
    double ClampMoment(size_t support, int p) const { return moment_[support][size_t(p)]; }

    // The deflection of plane p at s: exact at the mesh nodes, and between them the cubic with the
    // slope psi - k·V of the section's rotation and the shear strain plus the quartic of the line
    // load q (the fourth derivative is q/EJ), so exact too.
    double Deflection(double s, int p) const {
        const size_t i = Interval(s);
        const double a = x_[i], b = x_[i + 1], h = b - a, t = (s - a) / h;
        const size_t stretch = StretchAt(0.5 * (a + b));
        const double k = m_.stretches[stretch].shear;
        size_t piece = 0;
        while (piece + 2 < breaks_.size() && breaks_[piece + 1] <= a) ++piece;
        const double bubble = Intensity(piece, p) * h * h * h * h * t * t * (1 - t) * (1 - t) / (24 * m_.stretches[stretch].EJ[p]);
        const double d0 = psi_[size_t(p)][i] - k * Shear(a, p, true), d1 = psi_[size_t(p)][i + 1] - k * Shear(b, p, false);
        const double w0 = w_[size_t(p)][i], w1 = w_[size_t(p)][i + 1];
        return (1 - 3 * t * t + 2 * t * t * t) * w0 + h * (t - 2 * t * t + t * t * t) * d0 + (3 * t * t - 2 * t * t * t) * w1 +
               h * (t * t * t - t * t) * d1 + bubble;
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

    // The torque at s: that of the loads left of s (with `right`, at s too).
    double Torque(double s, bool right) const {
        double T = 0;
        for (const StiffnessBeam::Load& l : m_.loads)
            if (right ? l.x <= s : l.x < s) T += l.torque;
        return T;
    }
    // The stretch at s: the one ending there, or (with `right`) the one starting there.
    size_t StretchAt(double s, bool right = false) const {
        size_t k = 0;
        while (k + 1 < starts_.size() && (right ? starts_[k + 1] <= s : starts_[k + 1] < s)) ++k;
        return k;
    }
    // Every stretch end, support and load, ascending.
    const std::vector<double>& Breaks() const { return breaks_; }

    // The largest f(s, right) over the beam: both sides of every break, `per` points on every
    // mesh interval, and a golden-section search around every point larger than its neighbours.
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
        for (double s : at) v.push_back(f(s, false)), best = std::max(best, v.back());
        const double g = (std::sqrt(5.0) - 1) / 2;
        for (size_t k = 1; k + 1 < at.size(); ++k) {
            if (v[k] <= v[k - 1] || v[k] < v[k + 1] || v[k] < 0.99 * best) continue;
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

private:
    // Calls item(x, upward force, moment) for every load and reaction left of s (or at s).
    template <class F>
    void ForItems(double s, bool right, F&& item, int p) const {
        auto passed = [&](double at) { return right ? at <= s : at < s; };
        for (const StiffnessBeam::Load& l : m_.loads)
            if (passed(l.x)) item(l.x, -l.force[p], l.moment[p]);
        for (size_t i = 0; i < m_.supports.size(); ++i)
            if (passed(m_.supports[i].x)) item(m_.supports[i].x, reaction_[i][size_t(p)], moment_[i][size_t(p)]);
    }
    // The upward line load on stretch i: the own weight and the changes of intensity passed.
    double Intensity(size_t i, int p) const {
        const double mid = 0.5 * (breaks_[i] + breaks_[i + 1]);
        double q = 0;
        bool after = true;
        for (const StiffnessBeam::Load& l : m_.loads)
            if (l.x < mid) q += l.intensity[p];
            else after = false;
        if (after) q = 0;  // the changes add up to zero
        return -(q + (p == 0 ? m_.stretches[StretchAt(mid)].weight : 0.0));
    }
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
    // The system in quadruple precision: a mesh element of hundredths of a millimetre beside ones
    // of a metre is stiffer by some 1e15, and its entries would round away the long ones'.
    using Quad = __float128;
    void SolvePlane(int p) {
        const size_t nodes = x_.size(), N = 2 * nodes;
        std::vector<std::vector<Quad>> K(N, std::vector<Quad>(N, Quad(0)));
        std::vector<Quad> f(N, Quad(0));
        size_t stretch = 0;
        for (size_t i = 0; i + 1 < nodes; ++i) {
            while (breaks_[stretch + 1] <= x_[i]) ++stretch;
            const Quad l = x_[i + 1] - x_[i];
            const StiffnessBeam::Stretch& e = m_.stretches[StretchAt(0.5 * (x_[i] + x_[i + 1]))];
            const Quad EJ = e.EJ[p], phi = 12 * EJ * e.shear / (l * l), c = EJ / (l * l * l * (1 + phi));
            const Quad k[4][4] = {{12, 6 * l, -12, 6 * l},
                                    {6 * l, (4 + phi) * l * l, -6 * l, (2 - phi) * l * l},
                                    {-12, -6 * l, 12, -6 * l},
                                    {6 * l, (2 - phi) * l * l, -6 * l, (4 + phi) * l * l}};
            const Quad q = Intensity(stretch, p), fe[4] = {q * l / 2, q * l * l / 12, q * l / 2, -q * l * l / 12};
            for (size_t a = 0; a < 4; ++a) {
                f[2 * i + a] += fe[a];
                for (size_t b = 0; b < 4; ++b) K[2 * i + a][2 * i + b] += c * k[a][b];
            }
        }
        for (const StiffnessBeam::Load& l : m_.loads) {
            f[2 * Node(l.x)] -= l.force[p];
            f[2 * Node(l.x) + 1] += l.moment[p];
        }
        const std::vector<std::vector<Quad>> free = K;
        std::vector<Quad> rhs = f;
        std::vector<std::pair<size_t, double>> held;
        for (const StiffnessBeam::Support& s : m_.supports) {
            const size_t n = Node(s.x);
            if (s.clamped) {
                held.push_back({2 * n, s.displacement[p]});
                held.push_back({2 * n + 1, 0.0});
            } else if (s.compliance[p] > 0) {
                K[2 * n][2 * n] += 1 / s.compliance[p];
                rhs[2 * n] += s.displacement[p] / s.compliance[p];
            } else {
                held.push_back({2 * n, s.displacement[p]});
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
                const Quad q = K[r][i] / K[i][i];
                if (q == 0) continue;
                for (size_t c = i; c < std::min(N, i + 4); ++c) K[r][c] -= q * K[i][c];
                rhs[r] -= q * rhs[i];
            }
        std::vector<Quad> u(N, Quad(0));
        for (size_t i = N; i-- > 0;) {
            Quad v = rhs[i];
            for (size_t c = i + 1; c < std::min(N, i + 4); ++c) v -= K[i][c] * u[c];
            u[i] = v / K[i][i];
        }
        w_[size_t(p)].clear();
        psi_[size_t(p)].clear();
        for (size_t n = 0; n < nodes; ++n) w_[size_t(p)].push_back(static_cast<double>(u[2 * n])), psi_[size_t(p)].push_back(static_cast<double>(u[2 * n + 1]));
        for (size_t i = 0; i < m_.supports.size(); ++i) {
            const size_t n = Node(m_.supports[i].x);
            Quad R = -f[2 * n], C = -f[2 * n + 1];
            for (size_t c = 0; c < N; ++c) R += free[2 * n][c] * u[c], C += free[2 * n + 1][c] * u[c];
            reaction_[i][size_t(p)] = static_cast<double>(R);
            moment_[i][size_t(p)] = m_.supports[i].clamped ? static_cast<double>(C) : 0.0;
        }
    }

    static constexpr int kSub = 8;  // mesh elements on a stretch of average length

    StiffnessBeam m_;
    std::vector<double> starts_, breaks_, x_;
    double length_ = 0;
    std::vector<std::array<double, 2>> reaction_, moment_;
    std::array<std::vector<double>, 2> w_, psi_;
};

}  // namespace testsupport
