// The numerical steps of the beam calculation. Every integration walks the beam in pieces that
// end at the grid points and at every breakpoint (element ends, loads, supports), so that shear
// is linear and stiffness constant on each piece; moments jump where loads and supports act.

#include "beam_solver.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace beamsolver {

namespace {

// Relative size below which a pivot of the row-scaled system counts as zero.
constexpr double kPivotTolerance = 1e-13;

// Calls piece(x1, x2) for the pieces of [from, to] cut at every cut strictly inside; `c` is a
// cursor into cuts that only moves forward.
template <class F>
void Pieces(const std::vector<double>& cuts, size_t& c, double from, double to, F&& piece) {
    while (c < cuts.size() && cuts[c] <= from) ++c;
    double x = from;
    while (c < cuts.size() && cuts[c] < to) {
        piece(x, cuts[c]);
        x = cuts[c];
        ++c;
    }
    if (to > x) piece(x, to);
}

// The element holding a piece that starts at x; `e` only moves forward.
const Span& SpanAt(const WorkBeam& b, size_t& e, double x) {
    while (e + 1 < b.spans.size() && b.spans[e].end <= x) ++e;
    return b.spans[e];
}

// Shear on the table segment that holds a piece ending at `end`, linear between breakpoints.
class ShearCursor {
public:
    explicit ShearCursor(const std::vector<ShearPoint>& table) : t_(table) {}
    double At(double end, double x, int p) {
        while (i_ < t_.size() && t_[i_].x < end) ++i_;
        if (i_ >= t_.size()) return t_.back().V[p];
        const ShearPoint& l = t_[i_ - 1];
        const ShearPoint& r = t_[i_];
        const double span = r.x - l.x;
        return span > 0 ? l.V[p] + (x - l.x) / span * (r.V[p] - l.V[p]) : l.V[p];
    }

private:
    const std::vector<ShearPoint>& t_;
    size_t i_ = 1;
};

// Moment, bending slope and deflection carried along the beam, one piece at a time: curvature
// M/(E·J), shear strain V·k. Shear is linear on a piece (V1 at its start, Vm at its middle), so
// the moment is quadratic and the integrals below are exact, whatever the piece's length.
struct Bending {
    double M = 0, thb = 0, y = 0;
    void Advance(double h, double V1, double Vm, const Span& s, int p) {
        const double slope = 2 * (Vm - V1) / h, EJ = s.EJ[p];
        y += h * thb + (h * h / 2 * M + h * h * h / 6 * V1 + h * h * h * h / 24 * slope) / EJ - s.k * h * Vm;
        thb += (h * M + h * h / 2 * V1 + h * h * h / 6 * slope) / EJ;
        M += h * Vm;
    }
};

// Deflection at every support of the loads alone (and of the supports' moments), integrated
// from x = 0 with zero slope and deflection.
std::vector<double> LoadDeflections(const WorkBeam& b, int p, const std::vector<ShearPoint>& table) {
    const size_t ns = b.supports.size(), nl = b.loads.size();
    std::vector<double> yL(ns, 0.0);
    Bending state;
    size_t li = 0, si = 0, e = 0, c = 0;
    ShearCursor shear(table);
    auto pass = [&](double x) {
        for (; si < ns && b.supports[si].x <= x; ++si) {
            yL[si] = state.y;
            state.M -= b.supports[si].PM[p];
        }
        for (; li < nl && b.loads[li].x <= x; ++li) state.M -= b.loads[li].ZM[p];
    };
    pass(0);
    const double end = b.supports.back().x;
    double x = 0;
    for (int k = 1; x < end; ++k) {
        const double target = std::min(k * b.dx, end);
        if (target <= x) continue;
        Pieces(b.cuts, c, x, target, [&](double x1, double x2) {
            pass(x1);
            state.Advance(x2 - x1, shear.At(x2, x1, p), shear.At(x2, 0.5 * (x1 + x2), p), SpanAt(b, e, x1), p);
        });
        x = target;
    }
    pass(end);
    return yL;
}

// a[i][j]: deflection at support j > i of a unit force at support i on a beam held with zero
// slope and deflection at support i.
std::vector<std::vector<double>> Influence(const WorkBeam& b, int p) {
    const size_t n = b.supports.size();
    std::vector<std::vector<double>> a(n, std::vector<double>(n, 0.0));
    const double end = b.supports.back().x;
    for (size_t i = 0; i + 1 < n; ++i) {
        const double xi = b.supports[i].x;
        double th = 0, y = 0;
        size_t j = i + 1, e = 0, c = 0;
        auto record = [&](double x) {
            for (; j < n && b.supports[j].x <= x; ++j) a[i][j] = y;
        };
        record(xi);
        double x = xi;
        for (int k = 1; x < end; ++k) {
            const double target = std::min(xi + k * b.dx, end);
            if (target <= x) continue;
            Pieces(b.cuts, c, x, target, [&](double x1, double x2) {
                record(x1);
                // A unit force: moment u, shear 1.
                const Span& s = SpanAt(b, e, x1);
                const double h = x2 - x1, u1 = x1 - xi;
                y += h * th + (h * h / 2 * u1 + h * h * h / 6) / s.EJ[p] - s.k * h;
                th += (h * u1 + h * h / 2) / s.EJ[p];
            });
            x = target;
        }
        record(end);
    }
    return a;
}

// Gaussian elimination with full pivoting of A (rows = equations) on rows scaled to a largest
// magnitude of 1; false when a pivot is (relatively) zero.
bool Eliminate(std::vector<std::vector<double>>& A, std::vector<double>& rhs, std::vector<double>& solution) {
    const size_t N = rhs.size();
    for (size_t r = 0; r < N; ++r) {
        double largest = 0;
        for (double v : A[r]) largest = std::max(largest, std::fabs(v));
        if (!(largest > 0) || !std::isfinite(largest)) return false;
        for (double& v : A[r]) v /= largest;
        rhs[r] /= largest;
    }
    std::vector<size_t> unknown(N);
    std::iota(unknown.begin(), unknown.end(), size_t{0});
    for (size_t i = 0; i < N; ++i) {
        size_t pr = i, pc = i;
        double best = 0;
        for (size_t r = i; r < N; ++r)
            for (size_t c = i; c < N; ++c)
                if (std::fabs(A[r][c]) > best) best = std::fabs(A[r][c]), pr = r, pc = c;
        if (!(best > kPivotTolerance)) return false;
        std::swap(A[i], A[pr]);
        std::swap(rhs[i], rhs[pr]);
        for (auto& row : A) std::swap(row[i], row[pc]);
        std::swap(unknown[i], unknown[pc]);
        for (size_t r = i + 1; r < N; ++r) {
            const double f = A[r][i] / A[i][i];
            if (f == 0) continue;
            for (size_t c = i; c < N; ++c) A[r][c] -= f * A[i][c];
            rhs[r] -= f * rhs[i];
        }
    }
    std::vector<double> y(N, 0.0);
    solution.assign(N, 0.0);
    for (size_t i = N; i-- > 0;) {
        double s = rhs[i];
        for (size_t c = i + 1; c < N; ++c) s -= A[i][c] * y[c];
        y[i] = s / A[i][i];
        solution[unknown[i]] = y[i];
    }
    return true;
}

}  // namespace

void WorkBeam::MakeCuts() {
    cuts.clear();
    for (const Span& s : spans) cuts.push_back(s.end);
    for (const WorkLoad& l : loads) cuts.push_back(l.x);
    for (const WorkSupport& s : supports) cuts.push_back(s.x);
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
}

std::vector<ShearPoint> BuildShearTable(const WorkBeam& b, bool withReactions) {
    std::vector<ShearPoint> table(1);
    double V[2] = {0, 0}, q[2] = {0, 0}, xprev = 0;
    size_t e = 0, li = 0, si = 0;
    const size_t nl = b.loads.size(), ns = b.supports.size();
    for (double x : b.cuts) {
        const Span& s = SpanAt(b, e, xprev);
        for (int p = 0; p < 2; ++p) V[p] -= (x - xprev) * ((p == 0 ? s.w : 0) + q[p]);
        xprev = x;
        table.push_back({x, {V[0], V[1]}});
        bool passed = false;
        for (; li < nl && b.loads[li].x <= x; ++li, passed = true)
            for (int p = 0; p < 2; ++p) {
                q[p] += b.loads[li].ZQ[p];
                V[p] -= b.loads[li].ZF[p];
            }
        // The changes of intensity add up to zero: none is left after the last load.
        if (li == nl) q[0] = q[1] = 0;
        if (withReactions)
            for (; si < ns && b.supports[si].x <= x; ++si, passed = true)
                for (int p = 0; p < 2; ++p) V[p] += b.supports[si].PF[p];
        if (passed) table.push_back({x, {V[0], V[1]}});
    }
    return table;
}

bool SolvePlane(WorkBeam& b, int p, double& slope, double& offset) {
    const size_t n = b.supports.size(), N = n + 2;
    const std::vector<ShearPoint> table = BuildShearTable(b, false);
    const std::vector<double> yL = LoadDeflections(b, p, table);
    const std::vector<std::vector<double>> a = Influence(b, p);
    std::vector<std::vector<double>> A(N, std::vector<double>(N, 0.0));
    std::vector<double> rhs(N, 0.0);
    const double x0 = b.supports[0].x;
    for (size_t i = 0; i < n; ++i) {
        const WorkSupport& s = b.supports[i];
        A[0][i] = 1;
        A[1][i] = s.x - x0;
        A[2 + i][n] = s.x;
        A[2 + i][n + 1] = 1;
        for (size_t k = 0; k < i; ++k) A[2 + i][k] = a[k][i];
        A[2 + i][i] = s.Pp[p];
        rhs[2 + i] = s.PV[p] - yL[i];
    }
    double F = 0, M = 0, q = 0;
    for (size_t k = 0; k < b.loads.size(); ++k) {
        const WorkLoad& l = b.loads[k];
        F += l.ZF[p];
        M += (l.x - x0) * l.ZF[p] - l.ZM[p];
        q += l.ZQ[p];
        if (k + 1 < b.loads.size()) {
            const double next = b.loads[k + 1].x, segment = (next - l.x) * q;
            F += segment;
            M += segment * (0.5 * (l.x + next) - x0);
        }
    }
    for (const WorkSupport& s : b.supports) M -= s.PM[p];
    if (p == 0)
        for (const Span& s : b.spans) {
            const double weight = s.w * (s.end - s.start);
            F += weight;
            M += weight * (0.5 * (s.start + s.end) - x0);
        }
    rhs[0] = F;
    rhs[1] = M;
    // A clamped pair's two reactions are nearly equal and opposite and its two compatibility
    // equations nearly the same: solved for their sum and couple, with the second equation
    // turned into the slope condition, the system stays well scaled.
    std::vector<std::pair<size_t, size_t>> pairs;
    for (size_t c = 0; c < n; ++c)
        if (b.supports[c].origin < 0 && b.supports[c].partner >= 0) {
            const size_t g = static_cast<size_t>(b.supports[c].partner);
            pairs.emplace_back(std::min(c, g), std::max(c, g));
        }
    for (auto [i, a] : pairs) {
        const double d = b.supports[a].x - b.supports[i].x;
        if (!(d > 0)) return false;
        for (size_t c = 0; c < N; ++c) A[2 + a][c] = (A[2 + a][c] - A[2 + i][c]) / d;
        rhs[2 + a] = (rhs[2 + a] - rhs[2 + i]) / d;
        for (auto& row : A) {
            const double ci = row[i], ca = row[a];
            row[i] = 0.5 * (ci + ca);
            row[a] = (ca - ci) / d;
        }
    }
    std::vector<double> solution;
    if (!Eliminate(A, rhs, solution)) return false;
    for (auto [i, a] : pairs) {
        const double d = b.supports[a].x - b.supports[i].x, sum = solution[i], couple = solution[a];
        solution[i] = 0.5 * sum - couple / d;
        solution[a] = 0.5 * sum + couple / d;
    }
    for (size_t i = 0; i < n; ++i) b.supports[i].PF[p] = solution[i];
    slope = solution[n];
    offset = solution[n + 1];
    return true;
}

void MergeClampedPairs(WorkBeam& b) {
    for (size_t c = 0; c < b.supports.size(); ++c) {
        const WorkSupport& companion = b.supports[c];
        if (companion.origin >= 0 || companion.partner < 0) continue;
        WorkSupport& g = b.supports[static_cast<size_t>(companion.partner)];
        const WorkSupport& left = companion.x < g.x ? companion : g;
        const WorkSupport& right = companion.x < g.x ? g : companion;
        for (int p = 0; p < 2; ++p) {
            const double diff = right.PF[p] - left.PF[p], sum = left.PF[p] + right.PF[p];
            const double sign = diff > 0 ? 1 : diff < 0 ? -1 : 0;
            const double couple = (right.x - left.x) * sign * (std::fabs(diff) - std::fabs(sum)) * 0.5;
            g.PF[p] = sum;
            g.PM[p] += couple;
        }
    }
}

void IntegratePlane(const WorkBeam& b, int p, const std::vector<ShearPoint>& table, double slope0, double offset0,
                    BeamResults& r) {
    const size_t ns = b.supports.size(), nl = b.loads.size();
    ShearCursor shear(table);
    size_t li = 0, si = 0, e = 0, c = 0, next = 0;
    Bending state{0, slope0, offset0};
    auto pass = [&](double x) {
        for (; si < ns && b.supports[si].x <= x; ++si) state.M -= b.supports[si].PM[p];
        for (; li < nl && b.loads[li].x <= x; ++li) state.M -= b.loads[li].ZM[p];
    };
    pass(0);
    r.SampleX[0] = 0;
    r.MomentCurve[0][p] = static_cast<float>(state.M);
    r.MomentRightCurve[0][p] = static_cast<float>(state.M);
    r.RotationCurve[0][p] = static_cast<float>(slope0);
    r.DeflectionCurve[0][p] = static_cast<float>(offset0);
    double x = 0;
    for (int k = 1; k <= b.ndx; ++k) {
        // A sample lands on every breakpoint on its way; the last one reaches the beam's end.
        double x2 = b.length;
        if (k < b.ndx) {
            x2 = std::min(k * b.dx, b.length);
            while (next < b.cuts.size() && b.cuts[next] <= x) ++next;
            if (next < b.cuts.size()) x2 = std::min(x2, b.cuts[next]);
        }
        Pieces(b.cuts, c, x, x2, [&](double x1, double xe) {
            pass(x1);
            const Span& s = SpanAt(b, e, x1);
            state.Advance(xe - x1, shear.At(xe, x1, p), shear.At(xe, 0.5 * (x1 + xe), p), s, p);
        });
        x = std::max(x, x2);
        const size_t at = static_cast<size_t>(k);
        r.SampleX[at] = static_cast<float>(x);
        r.MomentCurve[at][p] = static_cast<float>(state.M);
        r.RotationCurve[at][p] = static_cast<float>(state.thb);
        r.DeflectionCurve[at][p] = static_cast<float>(state.y);
        // The moments and clamps at the sample act now: the moment just right of it.
        pass(x);
        r.MomentRightCurve[at][p] = static_cast<float>(state.M);
    }
}

}  // namespace beamsolver
