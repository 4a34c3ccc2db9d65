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

// A pivot counts as zero unless it is this many times the rounding it may carry.
constexpr double kPivotMargin = 16;
// The largest bound of rounding a solution may carry, relative to its largest (scaled) unknown.
// The bound adds every rounding at its worst; what is printed (six figures) holds well within it.
constexpr double kSolutionPrecision = 1e-5;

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

// Deflection and rotation at every support, ascending positions.
struct AtSupports {
    std::vector<double> y, th;
    explicit AtSupports(size_t n) : y(n, 0.0), th(n, 0.0) {}
};

// Deflection and rotation at every support of the loads alone, integrated from x = 0 with zero
// slope and deflection.
AtSupports LoadDeflections(const WorkBeam& b, int p, const std::vector<ShearPoint>& table) {
    const size_t ns = b.supports.size(), nl = b.loads.size();
    AtSupports at(ns);
    Bending state;
    size_t li = 0, si = 0, e = 0, c = 0;
    ShearCursor shear(table);
    auto pass = [&](double x) {
        for (; si < ns && b.supports[si].x <= x; ++si) at.y[si] = state.y, at.th[si] = state.thb;
        for (; li < nl && b.loads[li].x <= x; ++li) state.M -= b.loads[li].ZM[p];
    };
    pass(0);
    const double end = b.supports.back().x;
    Pieces(b.cuts, c, 0, end, [&](double x1, double x2) {
        pass(x1);
        state.Advance(x2 - x1, shear.At(x2, x1, p), shear.At(x2, 0.5 * (x1 + x2), p), SpanAt(b, e, x1), p);
    });
    pass(end);
    return at;
}

// Deflection and rotation at the supports after support i of a unit force (or, with `moment`, a
// unit moment as a clamp's PM acts) at support i on a beam held with zero slope and deflection
// there.
AtSupports UnitResponse(const WorkBeam& b, int p, size_t i, bool moment) {
    const size_t n = b.supports.size();
    AtSupports at(n);
    const double xi = b.supports[i].x, end = b.supports.back().x;
    double th = 0, y = 0;
    size_t j = i + 1, e = 0, c = 0;
    auto record = [&](double x) {
        for (; j < n && b.supports[j].x <= x; ++j) at.y[j] = y, at.th[j] = th;
    };
    record(xi);
    Pieces(b.cuts, c, xi, end, [&](double x1, double x2) {
        record(x1);
        const Span& s = SpanAt(b, e, x1);
        const double h = x2 - x1, u1 = x1 - xi;
        if (moment) {  // moment -1 beyond the support, no shear
            y += h * th - h * h / 2 / s.EJ[p];
            th -= h / s.EJ[p];
        } else {  // moment u, shear 1
            y += h * th + (h * h / 2 * u1 + h * h * h / 6) / s.EJ[p] - s.k * h;
            th += (h * u1 + h * h / 2) / s.EJ[p];
        }
    });
    record(end);
    return at;
}

// Gaussian elimination with full pivoting of A (rows = equations) on rows and columns scaled to
// a largest magnitude of 1. Every entry and right-hand side carries a bound of its rounding
// (relative `rounding` of the integrated ones, then the elimination's), and so does the solution:
// false when a pivot is no larger than its rounding or the solution's rounding exceeds its
// precision. A row's largest entry does not decide: the rigid-body terms (1 and x) cancel exactly
// and leave the small compliances of supports close together (a pin 0.1 mm from a clamp) as true
// pivots, while compliances integrated far from the start cancel with their rounding.
bool Eliminate(std::vector<std::vector<double>>& A, std::vector<double>& rhs, const std::vector<std::vector<double>>& rounding,
               const std::vector<double>& rhsRounding, std::vector<double>& solution) {
    const size_t N = rhs.size();
    constexpr double eps = std::numeric_limits<double>::epsilon();
    std::vector<std::vector<double>> error(N, std::vector<double>(N, 0.0));
    std::vector<double> rhsError(N, 0.0);
    for (size_t r = 0; r < N; ++r) {
        double largest = 0;
        for (double v : A[r]) largest = std::max(largest, std::fabs(v));
        if (!(largest > 0) || !std::isfinite(largest)) return false;
        for (double& v : A[r]) v /= largest;
        rhs[r] /= largest;
        rhsError[r] = rhsRounding[r] * std::fabs(rhs[r]);
    }
    // Columns scaled alike: the unknowns (forces, moments, a slope, an offset) differ in size by
    // as much as the beam's stiffness, which must not decide what counts as zero.
    std::vector<double> column(N, 0.0);
    for (size_t c = 0; c < N; ++c) {
        for (size_t r = 0; r < N; ++r) column[c] = std::max(column[c], std::fabs(A[r][c]));
        if (!(column[c] > 0)) return false;
        for (size_t r = 0; r < N; ++r) A[r][c] /= column[c], error[r][c] = rounding[r][c] * std::fabs(A[r][c]);
    }
    std::vector<size_t> unknown(N);
    std::iota(unknown.begin(), unknown.end(), size_t{0});
    for (size_t i = 0; i < N; ++i) {
        size_t pr = i, pc = i;
        double best = 0;
        for (size_t r = i; r < N; ++r)
            for (size_t c = i; c < N; ++c)
                if (std::fabs(A[r][c]) > best) best = std::fabs(A[r][c]), pr = r, pc = c;
        if (!(best > kPivotMargin * error[pr][pc]) || !(best > std::numeric_limits<double>::min())) return false;
        std::swap(A[i], A[pr]);
        std::swap(error[i], error[pr]);
        std::swap(rhs[i], rhs[pr]);
        std::swap(rhsError[i], rhsError[pr]);
        for (auto& row : A) std::swap(row[i], row[pc]);
        for (auto& row : error) std::swap(row[i], row[pc]);
        std::swap(unknown[i], unknown[pc]);
        for (size_t r = i + 1; r < N; ++r) {
            const double f = A[r][i] / A[i][i];
            if (f == 0) continue;
            for (size_t c = i; c < N; ++c) {
                const double update = f * A[i][c];
                error[r][c] += std::fabs(f) * error[i][c] + eps * (std::fabs(A[r][c]) + std::fabs(update));
                A[r][c] -= update;
            }
            rhsError[r] += std::fabs(f) * rhsError[i] + eps * (std::fabs(rhs[r]) + std::fabs(f * rhs[i]));
            rhs[r] -= f * rhs[i];
        }
    }
    std::vector<double> y(N, 0.0), yError(N, 0.0);
    double largest = 0, worst = 0;
    for (size_t i = N; i-- > 0;) {
        double s = rhs[i], e = rhsError[i];
        for (size_t c = i + 1; c < N; ++c) {
            s -= A[i][c] * y[c];
            e += error[i][c] * std::fabs(y[c]) + std::fabs(A[i][c]) * yError[c] + eps * std::fabs(A[i][c] * y[c]);
        }
        y[i] = s / A[i][i];
        yError[i] = (e + error[i][i] * std::fabs(y[i])) / std::fabs(A[i][i]);
        largest = std::max(largest, std::fabs(y[i]));
        worst = std::max(worst, yError[i]);
        solution[unknown[i]] = 0;
    }
    if (!(worst <= kSolutionPrecision * largest)) return false;
    solution.assign(N, 0.0);
    for (size_t i = 0; i < N; ++i) solution[unknown[i]] = y[i] / column[unknown[i]];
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
    // Unknowns: the supports' reactions, the clamped supports' moments, the rigid-body line's
    // slope and offset. Equations: the forces and the moments add up; each support's deflection
    // is its prescribed one less its spring's; each clamped support's rotation is zero.
    const size_t n = b.supports.size();
    std::vector<size_t> clamps;
    for (size_t i = 0; i < n; ++i)
        if (b.supports[i].clamped) clamps.push_back(i);
    const size_t m = clamps.size(), N = n + m + 2, slopeAt = n + m, offsetAt = n + m + 1;
    const std::vector<ShearPoint> table = BuildShearTable(b, false);
    const AtSupports loads = LoadDeflections(b, p, table);
    std::vector<AtSupports> force, moment;
    for (size_t i = 0; i < n; ++i) force.push_back(UnitResponse(b, p, i, false));
    for (size_t i : clamps) moment.push_back(UnitResponse(b, p, i, true));
    std::vector<std::vector<double>> A(N, std::vector<double>(N, 0.0));
    std::vector<double> rhs(N, 0.0);
    const double x0 = b.supports[0].x;
    for (size_t i = 0; i < n; ++i) {
        const WorkSupport& s = b.supports[i];
        A[0][i] = 1;
        A[1][i] = s.x - x0;
        std::vector<double>& row = A[2 + i];
        for (size_t k = 0; k < i; ++k) row[k] = force[k].y[i];
        row[i] = s.Pp[p];
        for (size_t c = 0; c < m; ++c) row[n + c] = moment[c].y[i];
        row[slopeAt] = s.x;
        row[offsetAt] = 1;
        rhs[2 + i] = s.PV[p] - loads.y[i];
    }
    for (size_t c = 0; c < m; ++c) {
        const size_t i = clamps[c];
        A[1][n + c] = 1;
        std::vector<double>& row = A[2 + n + c];
        for (size_t k = 0; k < i; ++k) row[k] = force[k].th[i];
        for (size_t d = 0; d < c; ++d) row[n + d] = moment[d].th[i];
        row[slopeAt] = 1;
        rhs[2 + n + c] = -loads.th[i];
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
    if (p == 0)
        for (const Span& s : b.spans) {
            const double weight = s.w * (s.end - s.start);
            F += weight;
            M += weight * (0.5 * (s.start + s.end) - x0);
        }
    rhs[0] = F;
    rhs[1] = M;
    // The integrated entries (compliances, rotations) carry the rounding of their sums; the
    // equilibrium rows and the rigid-body terms are exact.
    const double integrated = 4 * std::numeric_limits<double>::epsilon() * double(b.cuts.size() + 4);
    std::vector<std::vector<double>> rounding(N, std::vector<double>(N, 0.0));
    std::vector<double> rhsRounding(N, integrated);
    for (size_t r = 2; r < N; ++r)
        for (size_t c = 0; c < n + m; ++c) rounding[r][c] = integrated;
    std::vector<double> solution(N, 0.0);
    if (!Eliminate(A, rhs, rounding, rhsRounding, solution)) return false;
    for (size_t i = 0; i < n; ++i) b.supports[i].PF[p] = solution[i], b.supports[i].PM[p] = 0;
    for (size_t c = 0; c < m; ++c) b.supports[clamps[c]].PM[p] = solution[n + c];
    slope = solution[slopeAt];
    offset = solution[offsetAt];
    return true;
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
