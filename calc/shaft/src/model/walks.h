// Walks along the laid-out shaft in steps of the result grid (L / ndx) that also stop at every
// station: the deflection of the free shaft (held at its left end) under the loads or a unit
// load, the load sums, and the final sampling of moment, shear, slope and deflection.
#pragma once

#include <vector>

#include "shaft/calculation.h"

namespace Vypocet::detail {

// A distributed load c0 + c1 t + c2 t^2 along a segment, t measured from the segment's start.
struct Intensity {
    double c0 = 0, c1 = 0, c2 = 0;

    double Integral(double t) const { return t * (c0 + t * (c1 / 2 + t * c2 / 3)); }
    double DoubleIntegral(double t) const { return t * t * (c0 / 2 + t * (c1 / 6 + t * c2 / 12)); }
    double FirstMoment(double t) const { return t * t * (c0 / 2 + t * (c1 / 3 + t * c2 / 4)); }
};

// What the walks share for one calculation.
struct WalkContext {
    const ShaftModel& model;
    const ShaftLayout& layout;
    double h;                          // grid step L / ndx
    std::vector<Intensity> weight;     // self weight per segment (plane XY); 0 without it
    double volume = 0;                 // of the whole shaft, bores taken out

    WalkContext(const ShaftModel& model, const ShaftLayout& layout, int ndx);
};

// Load sums of one plane: F (all forces, line loads and the self weight) and their moment
// about the first support.
struct LoadTerms {
    double F = 0, M = 0;
};
LoadTerms ComputeLoadTerms(const WalkContext& ctx, int plane);

// Deflection of the free shaft at every support under the plane's loads.
std::vector<double> LoadDeflections(const WalkContext& ctx, int plane);
// f[i][j] (i > j): deflection at support i under a unit load at support j; 0 for i <= j.
std::vector<std::vector<double>> FlexibilityColumns(const WalkContext& ctx);
// Fills the plane's result arrays from its reactions (PF0 or PF1 in the model), phi and y0.
void SampleResults(const WalkContext& ctx, int plane, double phi, double y0, ShaftResults& results);

}  // namespace Vypocet::detail
