// The calculation's working beam (supports and loads in position order) and its numerical steps:
// shear tables, the supports' reactions and moments of one plane, the places where the curves peak
// and the integration of the curves.
#pragma once

#include <vector>

#include "beam/beam_model.h"

namespace beamsolver {

struct Span {
    double start = 0, end = 0;
    double EJ[2] = {0, 0};
    double k = 0;  // shear compliance per unit length
    double w = 0;  // own weight per length (plane XY)
    double W[2] = {0, 0};  // section moduli
};

struct WorkSupport {
    double x = 0;
    double Pp[2] = {0, 0}, PV[2] = {0, 0};
    double PF[2] = {0, 0}, PM[2] = {0, 0};
    bool clamped = false;  // holds the rotation too: a moment PM and a zero slope
    int origin = 0;        // index in the model's table
};

struct WorkLoad {
    double x = 0;
    double ZF[2] = {0, 0}, ZM[2] = {0, 0}, ZQ[2] = {0, 0};
    int origin = 0;
};

struct ShearPoint {
    double x = 0;
    double V[2] = {0, 0};
};

struct WorkBeam {
    std::vector<Span> spans;
    std::vector<WorkSupport> supports;  // position order
    std::vector<WorkLoad> loads;        // position order
    double length = 0;
    std::vector<double> cuts;  // element ends, loads and supports, ascending, without repeats
    void MakeCuts();
};

// The shear-force breakpoints of both planes from x = 0 to the beam's end: the loads alone, or
// the loads and the support reactions. A jump is two entries at one position.
std::vector<ShearPoint> BuildShearTable(const WorkBeam& beam, bool withReactions);

enum class Solution { Solved, NoSolution, BeyondRange };

// Solves plane p: the reactions (and the moments of the clamped supports) go to PF[p] and PM[p]
// of the supports, the bending slope and the deflection at x = 0 to slope and offset. NoSolution
// when the equations have none (no support holds the beam), BeyondRange when a figure lies beyond
// the range of numbers (loads near the largest double).
Solution SolvePlane(WorkBeam& beam, int p, double& slope, double& offset);

// The places inside the pieces between breakpoints where a curve of plane p peaks: the moment
// (where the shear is zero) and the deflection (where the deflection line is level).
std::vector<double> PeakPlaces(const WorkBeam& beam, int p, const std::vector<ShearPoint>& table, double slope0,
                               double offset0);

// The places inside the pieces between breakpoints where a curve that combines both planes
// peaks: the resultant deflection sqrt(y0² + y1²) and the bending stress |M0|/W0 + |M1|/W1.
std::vector<double> CombinedPeakPlaces(const WorkBeam& beam, const std::vector<ShearPoint>& table,
                                       const double (&slope0)[2], const double (&offset0)[2]);

// The curves of plane p from the solved reactions at the samples `x` (ascending, from 0 to the
// beam's end): the moment on both sides of every sample, the section's rotation (the bending
// slope, continuous; the deflection line's slope differs from it by the shear strain) and the
// deflection. Each is exact at its sample, whatever the samples' spacing.
void IntegratePlane(const WorkBeam& beam, int p, const std::vector<ShearPoint>& table, double slope0,
                    double offset0, const std::vector<double>& x, BeamResults& results);

}  // namespace beamsolver
