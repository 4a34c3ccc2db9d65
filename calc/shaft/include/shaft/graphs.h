// The result graphs of a calculation: one value per result point for the transverse force,
// moment, slope, deflection, bending, shear, torsional, axial and reduced stress and the
// required diameter, with the largest reduced stress, the twist and the largest deflection.
#pragma once

#include <array>
#include <vector>

#include "shaft/calculation.h"

struct ShaftGraphs {
    std::vector<double> GraphValues;  // the last graph built, one value per result point
    int GraphPlane = 0;               // 0 plane XY, 1 plane XZ, 2 the resultant of both
    int GraphMaxIndex = 0;            // first point of the largest |value| of the last plane graph
    int BendingMaxIndex = 0;          // first point of the largest |bending stress|
    double SigmaMax = 0;              // largest reduced stress
    int SigmaMaxIndex = 0;            // its first point
    double Twist = 0;                 // twist of the whole shaft, degrees
};

namespace Vypocet {

// Each graph fills graphs.GraphValues (N or lbf; N/mm^2 or psi; mm or in).
void ComputeForceGraph(const ShaftResults& results, ShaftGraphs& graphs);
// Moment, slope or deflection of the chosen plane (ResultMoment, ResultSlope, ResultDeflection).
void SelectPlaneGraph(const std::array<std::vector<double>, 2>& values, ShaftGraphs& graphs);
void ComputeBendingStressGraph(const ShaftModel& model, const ShaftResults& results, ShaftGraphs& graphs);
void ComputeShearStressGraph(const ShaftModel& model, const ShaftResults& results, ShaftGraphs& graphs);
// Torque of the loads passed over the torsion modulus; also the twist.
void ComputeTorsionStressGraph(const ShaftModel& model, const ShaftResults& results, ShaftGraphs& graphs);
// Axial force over the area, carried from the loads to the axially fixed support; without such
// a support, between loads whose axial forces balance each other.
void ComputeAxialStressGraph(const ShaftModel& model, const ShaftResults& results, ShaftGraphs& graphs);
// sqrt((bending + |axial|)^2 + Alfa torsion^2) from the resultant moment; SigmaMax and its point.
void ComputeReducedStressGraph(const ShaftModel& model, const ShaftResults& results, ShaftGraphs& graphs);
// sqrt((|bending| + |axial|)^2 + Alfa torsion^2) of the stresses at one place.
double ReducedStress(const ShaftModel& model, double bending, double axial, double torsion);
// Diameter needed for an allowable stress of 50 N/mm^2 (7250 psi) under the resultant moment
// and the torque.
void ComputeShaftGraph(const ShaftModel& model, const ShaftResults& results, ShaftGraphs& graphs);
// The graph of a result tab: 3 force, 4 moment, 5 slope, 6 deflection, 7 bending, 8 shear,
// 9 torsional, 10 axial and 11 reduced stress, 12 (and above) the required diameter.
void ComputeTabGraph(int tab, const ShaftModel& model, const ShaftResults& results, ShaftGraphs& graphs);
// Largest resultant deflection in micrometres (millimetre mode) or microinches (inch mode).
double GetMaxDeflection(const ShaftModel& model, const ShaftResults& results);

}  // namespace Vypocet
