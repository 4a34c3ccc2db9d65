// Positions along the beam and the input checks that come before a calculation.

#include <algorithm>
#include <cmath>

#include "beam/calculation.h"
#include "vbrt/numtext.h"

namespace Vypocet {

namespace {

// Places one item on its element: false (with the message) when its element does not exist or
// its position lies outside the element, which it is then moved onto.
bool Place(const BeamModel& m, int16_t element, double& rel, double& absolute,
           const std::vector<double>& starts, int message, int number, BeamMessages& messages, bool show) {
    // Element numbers start at 1. For a number outside the beam neither position is touched, so
    // the absolute one keeps its earlier value.
    if (element < 1 || element > m.ElementCount()) {
        if (show) messages.Warning(message, vbrt::Str(number));
        return false;
    }
    const double length = m.Element(element).L;
    bool inside = true;
    if (!(rel <= length)) rel = length, inside = false;  // also a NaN
    if (rel < 0) rel = 0, inside = false;
    if (!inside && show) messages.Warning(message, vbrt::Str(number));
    // With elements of 100 and 50 the starts are 0 and 100, so an item at 20 on the second element
    // lies at 120. An item at 70 there is first moved back to 50 and lands at 150.
    absolute = starts[static_cast<size_t>(element - 1)] + rel;
    return inside;
}

// The tolerance grows with the size of the terms, because large values that cancel leave a larger
// rounding rest. For 1000 and -1000 it is 2e-6. With no terms, or only zeros, the test is 0 <= 0
// and holds.
bool Balanced(double sum, double magnitudes) { return std::fabs(sum) <= 1e-9 * magnitudes; }

}  // namespace

bool ComputeAbsolutePositions(BeamModel& m, BeamMessages& messages, bool showWarnings) {
    const CalculationOf scope(messages, m);
    std::vector<double> starts;
    double a = 0;
    for (const BeamElement& e : m.Elements) {
        starts.push_back(a);
        a += e.L;
    }
    m.TotalLength = a;
    bool placed = true;
    for (int k = 0; k < m.LoadCount(); ++k) {
        BeamLoad& l = m.Loads[static_cast<size_t>(k)];
        // The &= form still calls Place after an earlier failure, so every item gets its absolute
        // position and its own warning.
        placed &= Place(m, l.ZShaftID, l.ZXrel, l.ZX, starts, kMsgLoadOutside, k + 1, messages, showWarnings);
    }
    for (int k = 0; k < m.SupportCount(); ++k) {
        BeamSupport& s = m.Supports[static_cast<size_t>(k)];
        placed &= Place(m, s.PShaftID, s.PXrel, s.PX, starts, kMsgSupportOutside, k + 1, messages, showWarnings);
    }
    return placed;
}

// The shortest length the element can take without losing an item, which is the furthest position
// on it. Items exactly at the end do not count, since FollowElementEnd moves them along: with
// length 100 and items at 0, 60 and 100 the answer is 60. An element that does not exist gives 0.
double LeastElementLength(const BeamModel& m, int element) {
    if (element < 1 || element > m.ElementCount()) return 0;
    const double length = m.Element(element).L;
    double least = 0;
    auto keep = [&](int16_t on, double position) {
        if (on == element && position != length) least = std::max(least, position);
    };
    for (const BeamSupport& s : m.Supports) keep(s.PShaftID, s.PXrel);
    for (const BeamLoad& z : m.Loads) keep(z.ZShaftID, z.ZXrel);
    return least;
}

void FollowElementEnd(BeamModel& m, int element, double length) {
    if (element < 1 || element > m.ElementCount()) return;
    // The old end is read from the model, so this has to run before the new length is stored in
    // the element.
    const double end = m.Element(element).L;
    auto follow = [&](int16_t on, double& position) {
        // Exact equality is meant: Place sets an item that lies too far out to the length itself,
        // and such an item then follows the end. Items inside the element keep their distance from
        // its start.
        if (on == element && position == end) position = length;
    };
    for (BeamSupport& s : m.Supports) follow(s.PShaftID, s.PXrel);
    for (BeamLoad& z : m.Loads) follow(z.ZShaftID, z.ZXrel);
}

bool HasClampedSupport(const BeamModel& m) {
    for (const BeamSupport& s : m.Supports)
        if (s.fixed != 0) return true;
    return false;
}

bool AxialForcesBalance(const BeamModel& m) {
    double axial = 0, axialAbs = 0;
    for (const BeamLoad& l : m.Loads) {
        axial += l.ZF[2];
        axialAbs += std::fabs(l.ZF[2]);
    }
    return Balanced(axial, axialAbs);
}

bool CheckBeamInput(BeamModel& m, BeamMessages& messages) {
    double torque = 0, torqueAbs = 0, axial = 0, q[2] = {0, 0}, qAbs[2] = {0, 0};
    for (const BeamLoad& l : m.Loads) {
        torque += l.ZM[2];
        torqueAbs += std::fabs(l.ZM[2]);
        axial += l.ZF[2];
        for (int p = 0; p < 2; ++p) {
            q[p] += l.ZQ[p];
            qAbs[p] += std::fabs(l.ZQ[p]);
        }
    }
    // Each check reports on its own before the function returns, so one run can name all three
    // kinds of error.
    bool ok = true;
    if (!Balanced(torque, torqueAbs)) {
        messages.InputError(kMsgTorquesUnbalanced, kMsgTorquesHint, "Beam_Input_Tab.htm#moment");
        ok = false;
    }
    // The planes are summed apart, so 5 in one plane is not closed by -5 in the other.
    if (!Balanced(q[0], qAbs[0]) || !Balanced(q[1], qAbs[1])) {
        messages.InputError(kMsgLineLoadOpen, kMsgLineLoadHint, "Beam_Input_Tab.htm#Load");
        ok = false;
    }
    // Axial forces that balance each other need no support; others need one to take them.
    const bool axialSupport =
        std::any_of(m.Supports.begin(), m.Supports.end(), [](const BeamSupport& s) { return s.axial == 1; });
    if (!axialSupport && !AxialForcesBalance(m)) {
        messages.InputError(kMsgAxialUntaken, kMsgAxialHint, "Beam_Input_Tab.htm#Support");
        ok = false;
    }
    if (!ok) return false;
    // The first axial support takes the whole sum and the others get 0: loads of 300 and -100 put
    // 200 on it. These values are written only when all checks have passed.
    bool taken = false;
    for (BeamSupport& s : m.Supports) {
        s.PF[2] = 0;
        if (s.axial == 1 && !taken) s.PF[2] = axial, taken = true;
    }
    return true;
}

}  // namespace Vypocet
