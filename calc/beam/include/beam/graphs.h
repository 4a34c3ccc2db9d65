// Result graphs and stresses along the beam, per sample, for a graph plane: 0 = XY, 1 = XZ,
// 2 = both (forces, moments, rotations and deflections as the resultant sqrt(a² + b²), bending
// stress as |a| + |b|). Each fills results.GraphValues of the last calculation.
#pragma once

#include <vector>

#include "beam/beam_model.h"

class BeamMessages;

namespace Vypocet {

enum class Curve { Moment, Rotation, Deflection };

// scale × the curve in the plane; maxDeflectionIndex becomes the sample of the largest magnitude
// when any value is not 0 (MaxDeflection stays the beam's, whatever plane is drawn).
void FillGraphValues(BeamModel& model, Curve curve, float scale, int plane);
// Shear force, linear between the breakpoints (a sample at a jump takes the value before it).
void ComputeShearForce(BeamModel& model, int plane);
// Mean shear stress V / S.
void ComputeShearStress(BeamModel& model, int plane);
// M / W with its sign in one plane; |M0/W0| + |M1/W1| for both. A section without W gives 0. A
// sample where the section or the moment jumps (element joint, moment load, clamp) takes the
// larger stress of its two sides.
void ComputeBendingStress(BeamModel& model, int plane);
// T / Wk; 0 where the element has no Wk, and TorsionUnavailable set when torque acts there. A
// sample at a joint or a torque takes the larger stress of its two sides (each side's element
// and torque), so the largest is the same at every sample count. Sets
// Twist from the torque over each stretch (no twist without G·Jk).
void ComputeTorsionStress(BeamModel& model);
// N / S with the axial reaction taken off at the axial support (balanced axial forces need
// none); message 116 (and the graph left as it was) when no support takes an unbalanced axial
// force.
void ComputeTensionStress(BeamModel& model, BeamMessages& messages);
// TkMax, Twist and SigmaMax (GraphValues left holding the combined bending stress).
void ComputeStressMaxima(BeamModel& model);
// Every maximum of a calculation: the stresses, the twist and the largest deflection of both
// planes (MaxDeflection × 1000 ("mm") or × 1000000 ("in"), and its sample); run at the end of
// every successful calculation.
void ComputeResultMaxima(BeamModel& model);

// After an element was removed: supports and loads beyond the beam's end move onto the last
// element, the k-th at L - k·L/20 of it. The moved supports' indices in table order.
std::vector<int> TrimItemsToBeamLength(BeamModel& model);

}  // namespace Vypocet
