// Walks along the laid-out shaft: the deflection of the free shaft (held at its left end) under
// the loads or a unit load from station to station, the load sums, and the final sampling of
// moment, shear, slope and deflection in steps of the result grid (L / ndx) that also stop at
// every station. Each step is integrated exactly, so the values at the stations (supports,
// loads, element and bore ends) do not depend on the result intervals.
#pragma once

#include <array>
#include <vector>

#include "shaft/calculation.h"

namespace Vypocet::detail {

// A distributed load c0 + c1 t + c2 t^2 along a segment, t measured from the segment's start.
struct Intensity {
    double c0 = 0, c1 = 0, c2 = 0;

    double Integral(double t) const { return t * (c0 + t * (c1 / 2 + t * c2 / 3)); }
    double DoubleIntegral(double t) const { return t * t * (c0 / 2 + t * (c1 / 6 + t * c2 / 12)); }
    double TripleIntegral(double t) const { return t * t * t * (c0 / 6 + t * (c1 / 24 + t * c2 / 60)); }
    double FourfoldIntegral(double t) const { return t * t * t * t * (c0 / 24 + t * (c1 / 120 + t * c2 / 360)); }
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

// The integral of f(x, section) from x0 to x1 within a segment: exact for a polynomial f of
// degree 7 or less on a constant section; on a cone the step is cut so that the diameter changes
// by at most a quarter of its distance from the bore, which leaves a relative error near the
// rounding of doubles.
template <class F>
double IntegrateAlong(const ShaftModel& model, const ShaftSegment& seg, double x0, double x1, F&& f);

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
// The places inside the steps of the result grid where the resultant deflection of both planes
// or the reduced stress peaks (a search to the rounding of doubles), ascending; from the planes'
// reactions (PF0, PF1 and PF2 in the model), phi and y0.
std::vector<double> PeakPlaces(const WalkContext& ctx, const std::array<double, 2>& phi, const std::array<double, 2>& y0);
// Fills the plane's result arrays from its reactions (PF0 or PF1 in the model), phi and y0, at
// the points of the result grid, the stations and the `places` (ascending).
void SampleResults(const WalkContext& ctx, int plane, double phi, double y0, const std::vector<double>& places,
                   ShaftResults& results);

// 8-point Gauss-Legendre nodes and weights on [-1, 1] (symmetric pairs).
constexpr double kGaussNodes[4] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267, 0.9602898564975363};
constexpr double kGaussWeights[4] = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745, 0.1012285362903763};
int ConePieces(const ShaftModel& model, const ShaftSegment& seg, double x0, double x1);

template <class F>
double IntegrateAlong(const ShaftModel& model, const ShaftSegment& seg, double x0, double x1, F&& f) {
    int pieces = seg.cone ? ConePieces(model, seg, x0, x1) : 1;
    double h = (x1 - x0) / pieces, sum = 0;
    for (int k = 0; k < pieces; ++k) {
        double mid = x0 + (k + 0.5) * h, half = h / 2;
        for (int n = 0; n < 4; ++n)
            for (double side : {-1.0, 1.0}) {
                double x = mid + side * kGaussNodes[n] * half;
                sum += kGaussWeights[n] * half * f(x, seg.cone ? seg.SectionAt(model, x) : seg.section);
            }
    }
    return sum;
}

}  // namespace Vypocet::detail
