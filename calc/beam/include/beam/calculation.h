// The beam calculation: a statically indeterminate straight beam in two bending planes solved by
// the force method (support reactions and a rigid-body line as unknowns, two equilibrium and one
// compatibility equation per support), with influence coefficients and load deflections found by
// stepwise integration of curvature and shear strain. A clamped support is rigid (its compliance is
// not used) and holds the rotation too: its moment is one more unknown, its zero rotation one more
// equation. Shear compliance is dropped on every element as soon as one support is
// clamped, and when ChkBeta is cleared.
#pragma once

#include <string>

#include "beam/beam_model.h"

// Program messages of the calculation.
enum BeamMessage : int {
    kMsgTooFewSupports = 114,
    kMsgNoAxialSupport = 116,
    kMsgCalcFailed = 117,
    kMsgSingular = 118,
    kMsgTorquesUnbalanced = 119,
    kMsgLineLoadOpen = 120,
    kMsgLoadOutside = 121,
    kMsgSupportOutside = 122,
    kMsgTorquesHint = 285,
    kMsgLineLoadHint = 286,
    kMsgBadSampleCount = 291,
    kMsgTorsionUnavailable = 295,
    kMsgRefusedLoad = 322,  // followed by the section, key and value refused
    kMsgAxialUntaken = 323,
    kMsgAxialHint = 324,
    kMsgAllSupportsAtOnePlace = 325,  // followed by the supports and their place
    kMsgSupportsAtOnePlace = 326,
    kMsgMassInch = 331,  // "lb", the inch mass (forces are lbf)
};

// Where the calculation's messages go; the program shows them, tests keep them.
class BeamMessages {
public:
    virtual ~BeamMessages() = default;
    // Program message n (empty when missing).
    virtual std::string Text(int n) = 0;
    // A warning: message `message` followed directly by `suffix`.
    virtual void Warning(int message, const std::string& suffix) = 0;
    // The input-error dialog with two messages and its help topic.
    virtual void InputError(int first, int second, const std::string& helpTopic) = 0;
    // The calculation passed its input check and was calculated.
    virtual void Passed() {}
    // A calculation of `model` begins (true) or ends (false): what it says between is about that input.
    virtual void Calculating(const BeamModel& /*model*/, bool /*begins*/) {}
};

namespace Vypocet {

// Tells `messages` of a calculation of `model` for as long as it lives.
class CalculationOf {
public:
    CalculationOf(BeamMessages& messages, const BeamModel& model) : messages_(messages), model_(model) {
        messages_.Calculating(model_, true);
    }
    ~CalculationOf() { messages_.Calculating(model_, false); }
    CalculationOf(const CalculationOf&) = delete;
    CalculationOf& operator=(const CalculationOf&) = delete;

private:
    BeamMessages& messages_;
    const BeamModel& model_;
};

// Sets PX, ZX and TotalLength from the element-relative positions. A position beyond its
// element's end (or before its start) is moved onto the element with message 121 (loads) or 122
// (supports) and the item's number, when showWarnings; an element number outside the beam is
// reported alike and its item left where it was. False when anything had to be reported.
bool ComputeAbsolutePositions(BeamModel& model, BeamMessages& messages, bool showWarnings);

// The shortest length element k may take: the place of its furthest support or load that does
// not stand at its end (0 when none); those at its end follow a new length (FollowElementEnd).
double LeastElementLength(const BeamModel& model, int element);
// The supports and loads at the end of element k move to `length`, its new end.
void FollowElementEnd(BeamModel& model, int element, double length);

// E and the moments of inertia give a bending stiffness E*J within the number range.
bool StiffnessInRange(double E, const double (&J)[2]);
// Why a stiffness out of that range cannot be calculated.
std::string StiffnessOutOfRange();

// True when any support is clamped.
bool HasClampedSupport(const BeamModel& model);

// Sums of the torques and the distributed-load changes must vanish (relative to the sum of
// their magnitudes), and so must the axial forces' unless a support is marked axial; the first
// axial support takes the sum of the axial forces.
bool CheckBeamInput(BeamModel& model, BeamMessages& messages);

// The axial forces of the loads add up to zero (relative to the sum of their magnitudes).
bool AxialForcesBalance(const BeamModel& model);

// The whole calculation; true on success. Leaves PF and PM of every support and the results
// (curves, shear table, values at supports and loads, mass, stress maxima, twist and the largest
// deflection). Supports and loads are taken in position order whatever order they are stored in.
bool CalculateBeam(BeamModel& model, BeamMessages& messages);

// Positions (with warnings), then the calculation.
bool Recalculate(BeamModel& model, BeamMessages& messages, bool showPositionWarnings);

// The sample nearest position x (the curves' samples are not evenly spaced: besides the ndx
// intervals of the graph there is one at every breakpoint and where a curve peaks).
int NearestSample(const BeamResults& results, double x);

}  // namespace Vypocet
