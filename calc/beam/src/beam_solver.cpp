// The numerical steps of the beam calculation. Every integration walks the beam in pieces that
// end at the grid points and at every breakpoint (element ends, loads, supports), so that shear
// is linear and stiffness constant on each piece; moments jump where loads and supports act.

#include "beam_solver.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace beamsolver {

namespace {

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

// A linear expression of the unknown moments: one coefficient per unknown, then the constant.
using Affine = std::vector<double>;

Affine Constant(size_t unknowns, double value) {
    Affine a(unknowns + 1, 0.0);
    a[unknowns] = value;
    return a;
}

Affine Unknown(size_t unknowns, size_t which) {
    Affine a(unknowns + 1, 0.0);
    a[which] = 1;
    return a;
}

// a·x + b·y
Affine Combine(double x, const Affine& a, double y, const Affine& b) {
    Affine c(a.size());
    for (size_t k = 0; k < a.size(); ++k) c[k] = x * a[k] + y * b[k];
    return c;
}

double Evaluate(const Affine& a, const std::vector<double>& unknowns) {
    double v = a.back();
    for (size_t k = 0; k < unknowns.size(); ++k) v += a[k] * unknowns[k];
    return v;
}

// Deflection and bending slope at the end of one stretch between two supports, started level at
// its first support: of the loads on it (with the moment they leave there), and of a unit moment
// at either end falling linearly to zero at the other.
struct Stretch {
    double y[3] = {0, 0, 0}, th[3] = {0, 0, 0};  // loads, unit moment at the start, at the end
};

// A·x = rhs by Gaussian elimination with full pivoting, on rows and columns scaled to a largest
// magnitude of 1, so that the unknowns' units (and the beam's stiffness) do not decide what
// counts as zero. NoSolution when a pivot vanishes against the entries it comes from.
Solution SolveLinear(std::vector<std::vector<double>> A, std::vector<double> rhs, std::vector<double>& x) {
    const size_t N = rhs.size();
    constexpr double kZero = 64 * std::numeric_limits<double>::epsilon();
    for (size_t r = 0; r < N; ++r) {
        double largest = 0;
        for (double v : A[r]) {
            if (!std::isfinite(v)) return Solution::BeyondRange;
            largest = std::max(largest, std::fabs(v));
        }
        if (!std::isfinite(rhs[r])) return Solution::BeyondRange;
        if (!(largest > 0)) return Solution::NoSolution;
        for (double& v : A[r]) v /= largest;
        rhs[r] /= largest;
    }
    std::vector<double> column(N, 0.0);
    for (size_t c = 0; c < N; ++c) {
        for (size_t r = 0; r < N; ++r) column[c] = std::max(column[c], std::fabs(A[r][c]));
        if (!(column[c] > 0)) return Solution::NoSolution;
        for (size_t r = 0; r < N; ++r) A[r][c] /= column[c];
    }
    std::vector<size_t> unknown(N);
    std::iota(unknown.begin(), unknown.end(), size_t{0});
    for (size_t i = 0; i < N; ++i) {
        size_t pr = i, pc = i;
        double best = 0;
        for (size_t r = i; r < N; ++r)
            for (size_t c = i; c < N; ++c)
                if (std::fabs(A[r][c]) > best) best = std::fabs(A[r][c]), pr = r, pc = c;
        if (!(best > kZero)) return Solution::NoSolution;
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
    x.assign(N, 0.0);
    for (size_t i = N; i-- > 0;) {
        double s = rhs[i];
        for (size_t c = i + 1; c < N; ++c) s -= A[i][c] * x[unknown[c]];
        x[unknown[i]] = s / A[i][i];
    }
    for (size_t c = 0; c < N; ++c) {
        x[c] /= column[c];
        if (!std::isfinite(x[c])) return Solution::BeyondRange;
    }
    return Solution::Solved;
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

Solution SolvePlane(WorkBeam& b, int p, double& slope, double& offset) {
    // The force method on the supports' moments: between two supports the beam is a simply
    // supported stretch under its loads and the moments at its ends, and the unknowns are the
    // moments at the supports (two at a clamp, which takes a moment of its own) beyond what the
    // loads leave there. Each stretch is integrated on its own, so its equations hold the
    // stretch's own compliances, whatever its length beside the others': supports hundredths of a
    // millimetre apart are solved as well as a span, at either end of the beam, and a beam as its
    // mirror image. The equations: the bending slope is continuous at a support and zero at a
    // clamp.
    const size_t n = b.supports.size(), nl = b.loads.size();
    if (n == 0 || (n == 1 && !b.supports[0].clamped)) return Solution::NoSolution;
    const std::vector<ShearPoint> table = BuildShearTable(b, false);

    // The moment of the loads alone, from x = 0, just right of every support and past the end.
    std::vector<double> loadMoment(n, 0.0);
    double endMoment = 0;
    {
        Bending state;
        ShearCursor shear(table);
        size_t li = 0, si = 0, e = 0, c = 0;
        auto pass = [&](double x) {
            for (; li < nl && b.loads[li].x <= x; ++li) state.M -= b.loads[li].ZM[p];
            for (; si < n && b.supports[si].x <= x; ++si) loadMoment[si] = state.M;
        };
        pass(0);
        Pieces(b.cuts, c, 0, b.length, [&](double x1, double x2) {
            pass(x1);
            state.Advance(x2 - x1, shear.At(x2, x1, p), shear.At(x2, 0.5 * (x1 + x2), p), SpanAt(b, e, x1), p);
        });
        pass(b.length);
        endMoment = state.M;
    }
    // Past the last support the reactions hold the loads beyond it: the shear and the moment are
    // zero past the end.
    const double endShear = table.back().V[p];
    const double lastMoment = -endMoment + endShear * (b.length - b.supports.back().x);

    // The supports' moments beyond the loads', left and right of each (they differ at a clamp).
    size_t unknowns = 0;
    std::vector<long> leftVar(n, -1), rightVar(n, -1);
    for (size_t i = 0; i < n; ++i) {
        if (b.supports[i].clamped) {
            if (i > 0) leftVar[i] = long(unknowns++);
            if (i + 1 < n) rightVar[i] = long(unknowns++);
        } else if (i > 0 && i + 1 < n) {
            leftVar[i] = rightVar[i] = long(unknowns++);
        }
    }
    auto moment = [&](long var, double known) {
        return var >= 0 ? Unknown(unknowns, size_t(var)) : Constant(unknowns, known);
    };
    std::vector<Affine> left, right;
    for (size_t i = 0; i < n; ++i) {
        const bool last = i + 1 == n, clamped = b.supports[i].clamped;
        left.push_back(moment(leftVar[i], i == 0 || clamped ? 0.0 : lastMoment));
        right.push_back(moment(rightVar[i], last ? lastMoment : 0.0));
    }

    // Each stretch between two supports, integrated from its first support.
    std::vector<Stretch> stretches(n - 1);
    {
        ShearCursor shear(table);
        size_t li = 0, e = 0, c = 0;
        for (size_t j = 0; j + 1 < n; ++j) {
            const double xa = b.supports[j].x, xb = b.supports[j + 1].x, L = xb - xa;
            for (; li < nl && b.loads[li].x <= xa; ++li) {}
            Bending loads{loadMoment[j], 0, 0}, start{1, 0, 0}, end{0, 0, 0};
            size_t ue = e, uc = c;
            Pieces(b.cuts, c, xa, xb, [&](double x1, double x2) {
                for (; li < nl && b.loads[li].x <= x1; ++li) loads.M -= b.loads[li].ZM[p];
                loads.Advance(x2 - x1, shear.At(x2, x1, p), shear.At(x2, 0.5 * (x1 + x2), p), SpanAt(b, e, x1), p);
            });
            Pieces(b.cuts, uc, xa, xb, [&](double x1, double x2) {
                const Span& s = SpanAt(b, ue, x1);
                start.Advance(x2 - x1, -1 / L, -1 / L, s, p);
                end.Advance(x2 - x1, 1 / L, 1 / L, s, p);
            });
            stretches[j] = {{loads.y, start.y, end.y}, {loads.thb, start.thb, end.thb}};
        }
    }

    // Shear between the supports (the reactions passed), the reactions and the supports'
    // deflections (prescribed, less their springs' give), then the slopes at both ends of each
    // stretch, all in the unknowns.
    std::vector<Affine> shearAfter;
    for (size_t j = 0; j + 1 < n; ++j) {
        const double L = b.supports[j + 1].x - b.supports[j].x;
        shearAfter.push_back(Combine(1 / L, left[j + 1], -1 / L, right[j]));
    }
    shearAfter.push_back(Constant(unknowns, -endShear));
    std::vector<Affine> reaction, deflection;
    for (size_t i = 0; i < n; ++i) {
        reaction.push_back(i == 0 ? shearAfter[0] : Combine(1, shearAfter[i], -1, shearAfter[i - 1]));
        const WorkSupport& s = b.supports[i];
        deflection.push_back(Combine(-s.Pp[p], reaction[i], 1, Constant(unknowns, s.PV[p])));
    }
    std::vector<Affine> slopeAtStart, slopeAtEnd;
    for (size_t j = 0; j + 1 < n; ++j) {
        const double L = b.supports[j + 1].x - b.supports[j].x;
        const Stretch& s = stretches[j];
        Affine own = Combine(s.y[1], right[j], s.y[2], left[j + 1]);
        own.back() += s.y[0];
        Affine turn = Combine(s.th[1], right[j], s.th[2], left[j + 1]);
        turn.back() += s.th[0];
        slopeAtStart.push_back(Combine(1 / L, Combine(1, deflection[j + 1], -1, deflection[j]), -1 / L, own));
        slopeAtEnd.push_back(Combine(1, slopeAtStart[j], 1, turn));
    }
    std::vector<Affine> equations;
    for (size_t i = 0; i < n; ++i) {
        if (b.supports[i].clamped) {
            if (i > 0) equations.push_back(slopeAtEnd[i - 1]);
            if (i + 1 < n) equations.push_back(slopeAtStart[i]);
        } else if (i > 0 && i + 1 < n) {
            equations.push_back(Combine(1, slopeAtEnd[i - 1], -1, slopeAtStart[i]));
        }
    }
    std::vector<std::vector<double>> A(unknowns, std::vector<double>(unknowns, 0.0));
    std::vector<double> rhs(unknowns, 0.0), solution;
    for (size_t r = 0; r < unknowns; ++r) {
        for (size_t c = 0; c < unknowns; ++c) A[r][c] = equations[r][c];
        rhs[r] = -equations[r].back();
    }
    if (unknowns > 0)
        if (const Solution solved = SolveLinear(A, rhs, solution); solved != Solution::Solved) return solved;

    for (size_t i = 0; i < n; ++i) {
        WorkSupport& s = b.supports[i];
        s.PF[p] = Evaluate(reaction[i], solution);
        s.PM[p] = s.clamped ? Evaluate(left[i], solution) - Evaluate(right[i], solution) : 0.0;
    }
    // The slope and deflection at x = 0 from those at the first support, over the loads before it.
    const double x0 = b.supports[0].x;
    const double th0 = n > 1 ? Evaluate(slopeAtStart[0], solution) : 0.0, y0 = Evaluate(deflection[0], solution);
    Bending before;
    ShearCursor shear(table);
    size_t li = 0, e = 0, c = 0;
    auto pass = [&](double x) {
        for (; li < nl && b.loads[li].x <= x; ++li) before.M -= b.loads[li].ZM[p];
    };
    pass(0);
    Pieces(b.cuts, c, 0, x0, [&](double x1, double x2) {
        pass(x1);
        before.Advance(x2 - x1, shear.At(x2, x1, p), shear.At(x2, 0.5 * (x1 + x2), p), SpanAt(b, e, x1), p);
    });
    slope = th0 - before.thb;
    offset = y0 - slope * x0 - before.y;
    return std::isfinite(slope) && std::isfinite(offset) ? Solution::Solved : Solution::BeyondRange;
}

namespace {

// Plane p of the solved beam walked from x = 0, piece by piece: the moments of the loads and the
// clamps act as their places are passed.
struct PlaneWalk {
    PlaneWalk(const WorkBeam& beam, int plane, const std::vector<ShearPoint>& table, double slope0, double offset0)
        : b(beam), p(plane), shear(table), state{0, slope0, offset0} {
        Pass(0);
    }
    // The moments at `at` act now.
    void Pass(double at) {
        for (; si < b.supports.size() && b.supports[si].x <= at; ++si) state.M -= b.supports[si].PM[p];
        for (; li < b.loads.size() && b.loads[li].x <= at; ++li) state.M -= b.loads[li].ZM[p];
    }
    // On to `to`; piece(x1, h, V1, Vm, span) sees each piece before the state crosses it.
    template <class F>
    void To(double to, F&& piece) {
        Pieces(b.cuts, c, x, to, [&](double x1, double x2) {
            Pass(x1);
            const Span& s = SpanAt(b, e, x1);
            const double h = x2 - x1, V1 = shear.At(x2, x1, p), Vm = shear.At(x2, 0.5 * (x1 + x2), p);
            piece(x1, h, V1, Vm, s);
            state.Advance(h, V1, Vm, s, p);
        });
        x = std::max(x, to);
    }

    const WorkBeam& b;
    const int p;
    ShearCursor shear;
    Bending state;
    double x = 0;
    size_t li = 0, si = 0, e = 0, c = 0;
};

}  // namespace

std::vector<double> PeakPlaces(const WorkBeam& b, int p, const std::vector<ShearPoint>& table, double slope0,
                               double offset0) {
    std::vector<double> places;
    PlaneWalk walk(b, p, table, slope0, offset0);
    walk.To(b.length, [&](double x1, double h, double V1, double Vm, const Span& s) {
        const double q = 2 * (Vm - V1) / h, EJ = s.EJ[p], M = walk.state.M, th = walk.state.thb;
        // The moment peaks where the shear V1 + q·t is zero.
        if (q != 0 && -V1 / q > 0 && -V1 / q < h) places.push_back(x1 - V1 / q);
        // The deflection line's slope: th + (t·M + t²/2·V1 + t³/6·q)/EJ - k·(V1 + q·t), zero where
        // the deflection peaks; split where its own slope is zero, each part holds one zero at most.
        auto g = [&](double t) { return th + (t * M + t * t / 2 * V1 + t * t * t / 6 * q) / EJ - s.k * (V1 + q * t); };
        std::vector<double> bounds{0};
        const double a2 = q / 2, a1 = V1, a0 = M - s.k * q * EJ;
        if (a2 != 0) {
            const double disc = a1 * a1 - 4 * a2 * a0;
            if (disc >= 0)
                for (double t : {(-a1 - std::sqrt(disc)) / (2 * a2), (-a1 + std::sqrt(disc)) / (2 * a2)})
                    if (t > 0 && t < h) bounds.push_back(t);
        } else if (a1 != 0 && -a0 / a1 > 0 && -a0 / a1 < h) {
            bounds.push_back(-a0 / a1);
        }
        bounds.push_back(h);
        std::sort(bounds.begin(), bounds.end());
        for (size_t k = 0; k + 1 < bounds.size(); ++k) {
            double lo = bounds[k], hi = bounds[k + 1], glo = g(lo);
            if (!(glo * g(hi) < 0)) continue;
            for (int it = 0; it < 100 && hi - lo > 1e-12 * h; ++it) {
                const double mid = 0.5 * (lo + hi), gm = g(mid);
                if ((gm < 0) == (glo < 0)) lo = mid, glo = gm;
                else hi = mid;
            }
            places.push_back(x1 + 0.5 * (lo + hi));
        }
    });
    return places;
}

namespace {

// A polynomial's coefficients, lowest first.
using Poly = std::vector<double>;

double Value(const Poly& a, double t) {
    double v = 0;
    for (size_t k = a.size(); k-- > 0;) v = v * t + a[k];
    return v;
}

Poly Derivative(const Poly& a) {
    Poly d;
    for (size_t k = 1; k < a.size(); ++k) d.push_back(double(k) * a[k]);
    return d;
}

Poly Product(const Poly& a, const Poly& b) {
    Poly c(a.size() + b.size() - 1, 0.0);
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j) c[i + j] += a[i] * b[j];
    return c;
}

// The zeros of `a` inside (lo, hi): between the zeros of its derivative it is monotonic, so each
// part holds one zero at most, found by bisection.
std::vector<double> ZerosIn(const Poly& a, double lo, double hi) {
    std::vector<double> zeros;
    if (a.size() < 2) return zeros;
    std::vector<double> bounds{lo};
    for (double t : ZerosIn(Derivative(a), lo, hi)) bounds.push_back(t);
    bounds.push_back(hi);
    for (size_t k = 0; k + 1 < bounds.size(); ++k) {
        double l = bounds[k], h = bounds[k + 1], vl = Value(a, l);
        const double vh = Value(a, h);
        if (vl == 0 && k > 0) zeros.push_back(l);
        if (!(vl * vh < 0)) continue;
        for (int it = 0; it < 200 && h - l > 1e-15 * (hi - lo); ++it) {
            const double mid = 0.5 * (l + h), vm = Value(a, mid);
            if ((vm < 0) == (vl < 0)) l = mid, vl = vm;
            else h = mid;
        }
        zeros.push_back(0.5 * (l + h));
    }
    return zeros;
}

// One piece of one plane: the deflection and the moment as polynomials of u = t / h in [0, 1].
struct PiecePolys {
    Poly y, M;
};

PiecePolys PieceOf(const Bending& state, double h, double V1, double Vm, const Span& s, int p) {
    const double q = 2 * (Vm - V1) / h, EJ = s.EJ[p];
    // As Bending::Advance over t: y + t·thb + (t²/2·M + t³/6·V1 + t⁴/24·q)/EJ - k·(t·V1 + t²/2·q).
    PiecePolys poly;
    poly.y = {state.y, h * (state.thb - s.k * V1), h * h * (state.M / (2 * EJ) - s.k * q / 2), h * h * h * V1 / (6 * EJ),
              h * h * h * h * q / (24 * EJ)};
    poly.M = {state.M, h * V1, h * h * q / 2};
    return poly;
}

}  // namespace

std::vector<double> CombinedPeakPlaces(const WorkBeam& b, const std::vector<ShearPoint>& table,
                                       const double (&slope0)[2], const double (&offset0)[2]) {
    struct Piece {
        double x1, h;
        const Span* span;
        PiecePolys plane[2];
    };
    std::vector<Piece> pieces;
    for (int p = 0; p < 2; ++p) {
        PlaneWalk walk(b, p, table, slope0[p], offset0[p]);
        size_t k = 0;
        walk.To(b.length, [&](double x1, double h, double V1, double Vm, const Span& s) {
            if (p == 0) pieces.push_back({x1, h, &s, {}});
            pieces[k++].plane[p] = PieceOf(walk.state, h, V1, Vm, s, p);
        });
    }
    std::vector<double> places;
    auto add = [&](const Piece& piece, double u) {
        if (u > 0 && u < 1) places.push_back(piece.x1 + u * piece.h);
    };
    for (const Piece& piece : pieces) {
        const PiecePolys& a = piece.plane[0];
        const PiecePolys& c = piece.plane[1];
        // (y0² + y1²)' = 2·(y0·y0' + y1·y1').
        Poly slope = Product(a.y, Derivative(a.y));
        const Poly other = Product(c.y, Derivative(c.y));
        for (size_t k = 0; k < slope.size(); ++k) slope[k] += other[k];
        for (double u : ZerosIn(slope, 0, 1)) add(piece, u);
        // |M0|/W0 + |M1|/W1 is smooth between the zeros of the moments and peaks where
        // ±M0'/W0 ± M1'/W1 vanishes; a zero of a moment is a trough.
        const Poly d0 = Derivative(a.M), d1 = Derivative(c.M);
        for (double sign : {1.0, -1.0}) {
            const double W0 = piece.span->W[0], W1 = piece.span->W[1] * sign;
            const double lin = d0[1] / W0 + d1[1] / W1, con = d0[0] / W0 + d1[0] / W1;
            if (lin != 0) add(piece, -con / lin);
        }
    }
    return places;
}

void IntegratePlane(const WorkBeam& b, int p, const std::vector<ShearPoint>& table, double slope0, double offset0,
                    const std::vector<double>& samples, BeamResults& r) {
    PlaneWalk walk(b, p, table, slope0, offset0);
    auto record = [&](size_t at) {
        r.SampleX[at] = static_cast<float>(walk.x);
        r.MomentCurve[at][p] = static_cast<float>(walk.state.M);
        r.RotationCurve[at][p] = static_cast<float>(walk.state.thb);
        r.DeflectionCurve[at][p] = static_cast<float>(walk.state.y);
        // The moments and clamps at the sample act now: the moment just right of it.
        walk.Pass(walk.x);
        r.MomentRightCurve[at][p] = static_cast<float>(walk.state.M);
    };
    record(0);
    for (size_t at = 1; at < samples.size(); ++at) {
        walk.To(samples[at], [](double, double, double, double, const Span&) {});
        record(at);
    }
}

}  // namespace beamsolver
