// The equation system of one plane: equilibrium of forces and moments, and at every support
// the shaft's deflection equal to the support's compliance times its reaction.
#pragma once

#include <vector>

namespace Vypocet::detail {

// Solves a x = rhs (a square) by Gaussian elimination with full pivoting on the system with
// its columns scaled to unit size; false when a pivot is negligible against that scale (a
// singular system) or the solution is not finite.
bool SolveLinear(std::vector<std::vector<double>> a, std::vector<double> rhs, std::vector<double>& x);

// The unknowns of one plane.
struct PlaneSolution {
    std::vector<double> reactions;
    double phi = 0, y0 = 0;
};

// Solves one plane: support positions x, compliances Pp, flexibility f[i][j], the free shaft's
// deflections yL at the supports, the load sum F and its moment M about the first support.
bool SolvePlane(const std::vector<double>& x, const std::vector<double>& Pp, const std::vector<std::vector<double>>& f,
                const std::vector<double>& yL, double F, double M, PlaneSolution& out);

}  // namespace Vypocet::detail
