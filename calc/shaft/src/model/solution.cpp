// Gaussian elimination with full pivoting and the assembly of one plane's equation system.

#include "solution.h"

#include <cmath>
#include <utility>

namespace Vypocet::detail {

namespace {

// A pivot below this fraction of the scaled columns' unit size marks a singular system.
constexpr double kSingularPivot = 1e-14;

}  // namespace

// Takes the matrix and right side by value because both are overwritten during elimination.
bool SolveLinear(std::vector<std::vector<double>> a, std::vector<double> rhs, std::vector<double>& x) {
    size_t n = a.size();
    std::vector<double> scale(n, 0.0);
    for (size_t c = 0; c < n; ++c) {
        for (size_t r = 0; r < n; ++r) scale[c] = std::fmax(scale[c], std::fabs(a[r][c]));
        // An unknown that appears in no equation cannot be determined.
        if (scale[c] == 0) return false;
        for (size_t r = 0; r < n; ++r) a[r][c] /= scale[c];
    }
    std::vector<size_t> variable(n);
    for (size_t c = 0; c < n; ++c) variable[c] = c;
    for (size_t i = 0; i < n; ++i) {
        size_t pr = i, pc = i;
        double best = 0;
        for (size_t r = i; r < n; ++r)
            for (size_t c = i; c < n; ++c)
                if (std::fabs(a[r][c]) > best) best = std::fabs(a[r][c]), pr = r, pc = c;
        if (!(best > kSingularPivot)) return false;
        if (pc != i) {
            // The swap covers finished rows too, since the back substitution reads them, and
            // variable records which unknown each column now stands for.
            for (size_t r = 0; r < n; ++r) std::swap(a[r][i], a[r][pc]);
            std::swap(variable[i], variable[pc]);
        }
        if (pr != i) {
            std::swap(a[i], a[pr]);
            std::swap(rhs[i], rhs[pr]);
        }
        for (size_t r = i + 1; r < n; ++r) {
            if (a[r][i] == 0) continue;
            double f = -a[r][i] / a[i][i];
            for (size_t c = i; c < n; ++c) a[r][c] += f * a[i][c];
            rhs[r] += f * rhs[i];
        }
    }
    x.assign(n, 0.0);
    std::vector<double> u(n, 0.0);
    // Testing before the decrement lets the unsigned index reach 0 and stop without wrapping
    // round.
    for (size_t r = n; r-- > 0;) {
        double sum = rhs[r];
        for (size_t c = r + 1; c < n; ++c) sum -= a[r][c] * u[c];
        u[r] = sum / a[r][r];
    }
    for (size_t c = 0; c < n; ++c) {
        // Undoes both the column order and the scaling: 4x = 8 was solved as u = 8, so x = 8 / 4 =
        // 2.
        x[variable[c]] = u[c] / scale[variable[c]];
        if (!std::isfinite(x[variable[c]])) return false;
    }
    return true;
}

// Row 0 balances the forces, row 1 the moments about the first support, and each further row ties
// one support's deflection to the line phi * x + y0. If all supports share one position, row 1 is
// empty and the solve returns false, leaving out untouched.
bool SolvePlane(const std::vector<double>& x, const std::vector<double>& Pp, const std::vector<std::vector<double>>& f,
                const std::vector<double>& yL, double F, double M, PlaneSolution& out) {
    size_t n = x.size();
    // Unknowns: reactions 0..n-1, phi (n), y0 (n + 1).
    std::vector<std::vector<double>> a(n + 2, std::vector<double>(n + 2, 0.0));
    std::vector<double> rhs(n + 2, 0.0);
    for (size_t j = 0; j < n; ++j) {
        a[0][j] = 1;
        a[1][j] = x[j] - x[0];
    }
    rhs[0] = F;
    rhs[1] = M;
    for (size_t i = 0; i < n; ++i) {
        // The diagonal takes Pp[i] instead of f[i][i], so whatever f holds there has no effect.
        for (size_t j = 0; j < n; ++j) a[i + 2][j] = i == j ? Pp[i] : f[i][j];
        a[i + 2][n] = x[i];
        a[i + 2][n + 1] = 1;
        rhs[i + 2] = yL[i];
    }
    std::vector<double> u;
    if (!SolveLinear(std::move(a), std::move(rhs), u)) return false;
    out.reactions.assign(u.begin(), u.begin() + static_cast<long>(n));
    out.phi = u[n];
    out.y0 = u[n + 1];
    return true;
}

}  // namespace Vypocet::detail
