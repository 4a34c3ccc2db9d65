// The rules that fit a part returned by the CAD host into the shaft.

#include "shaft/returned_part.h"

#include <cmath>

#include "part_fit.h"
#include "shaft/linked_parts.h"
#include "shaft/shaft_data.h"
#include "shaft/unit_system.h"
#include "shell/common_functions.h"
#include "shell/protocol.h"
#include "vbrt/strings.h"

namespace GlobalHridel {

namespace {

// Bundles the shaft, its current element and the returned part for one fit. The rules below share
// it, and FitByGroupPair picks which one runs.
struct ReturnedFit : PartFit {
    // Only the first or the last element takes the part's side.
    void TakeSide() {
        bool end = m.CurrentElement == 1 || m.CurrentElement == m.OuterCount;
        // Side 0 is a real value, so only a negative one leaves the element's own side. With three
        // elements, 1 and 3 can take it and 2 keeps its own.
        if (end && p(kFeatureSide) >= 0) e(kFeatureSide) = p(kFeatureSide);
    }
};

// The feature the element had before the bearing came decides how the bearing's length is built
// into it.
void Bearing(ReturnedFit& f, int before) {
    f.Take({kDiameter});
    int index = f.m.CurrentElement;
    if (before == RingGroove) {
        // The type is set on the part, because FitByGroupPair copies it to the element once the
        // rule has run.
        f.p(kFeatureType) = RingGroove;
        if (f.p(kLength) > 0) {
            f.e(13) = f.p(kLength);
            // With 2 in value 11, 1.3 in value 12 and a bearing 20 long, the element becomes 23.3
            // long.
            f.e(kLength) = f.e(11) + f.e(12) + f.p(kLength);
            if (f.e(kDiameter) - f.Step() < f.e(14)) f.e(14) = f.e(kDiameter) - f.Step();
        }
    } else if (before == LockNutThread) {
        f.p(kFeatureType) = LockNutThread;
        if (f.p(kLength) > 0) {
            f.e(18) = f.p(kLength);
            f.e(kLength) = f.e(11) + f.e(18);
        }
    } else if (before == UndercutD) {
        // The index test comes first, so the last element never reads a neighbour past the end.
        bool nextLarger = index < f.m.OuterCount && f.m.Outer(index + 1).d() > f.E.d();
        bool previousLarger = index > 1 && f.m.Outer(index - 1).d() > f.E.d();
        bool left = f.e(kFeatureSide) == 0;
        double whole = f.e(11) + f.e(12) + f.p(kLength);
        // The larger neighbour and the side decide whether the whole length or only value 12
        // changes. With 2 and 3 in values 11 and 12 and a bearing 20 long, the whole is 25; in the
        // other case value 12 becomes 20 and the length stays. A larger next element wins when
        // both neighbours are larger.
        if (nextLarger) (left ? f.e(kLength) : f.e(12)) = left ? whole : f.p(kLength);
        else if (previousLarger) (left ? f.e(12) : f.e(kLength)) = left ? f.p(kLength) : whole;
        else f.e(12) = f.p(kLength);
    } else if (before >= Cone && before <= UndercutDinB) {
        f.e(kLength) = f.e(11) + f.p(kLength);
    } else {
        f.p(kFeatureType) = Plain;
        f.e(kLength) = f.p(kLength) + f.e(11);
    }
}

void RetainingRing(ReturnedFit& f) {
    f.p(kFeatureType) = RingGroove;
    f.Take({kDiameter});
    f.TakeSide();
    f.Take({11, 12, 14});
    // An element without a groove keeps its length: 30 less 2 and 1.3 leaves 26.7, and the next
    // line adds up to 30 again. One that had a groove keeps its stored value 18, so its length
    // follows the new groove.
    if (f.E.type() != RingGroove) f.e(18) = std::fabs(f.e(kLength) - f.e(11) - f.e(12));
    f.e(kLength) = f.e(18) + f.e(11) + f.e(12);
}

void Key(ReturnedFit& f) {
    bool hadKey = f.E.type() == Keyway;
    f.p(kFeatureType) = Keyway;
    f.Take({kDiameter});
    f.TakeSide();
    f.Take({11, 12, 13});
    if (!hadKey || static_cast<float>(f.e(14)) <= f.Step()) {
        // A value 12 of 8 mm gives 8 / 5 + 0.5 = 2.1 mm before rounding.
        f.p(14) = f.RoundMm(f.p(12) / 5 + f.Mm(0.5));
        f.Take({14});
    }
    // A key past the element's end lengthens the element to the key's end and 1 mm more.
    if (f.e(14) + f.p(11) > f.e(kLength)) f.p(kLength) = f.e(11) + f.e(14) + f.Mm(1);
    f.Take({kLength});
    if (f.e(16) < 1) f.e(16) = 1;
}

void BearingNut(ReturnedFit& f) {
    f.p(kFeatureType) = LockNutThread;
    f.Take({kDiameter});
    if (f.p(11) > 0) {
        // The nut adds to what value 11 holds, while a washer replaces it: 1.5 there and a nut of
        // 8 give 9.5, with the nut's share kept in value 17.
        f.e(11) = f.e(11) + f.p(11);
        f.e(17) = f.p(11);
    }
}

void BearingWasher(ReturnedFit& f) {
    f.p(kFeatureType) = LockNutThread;
    f.Take({kDiameter, 12});
    // The part's value 13 counts down from its diameter: 50 and 2.5 give 47.5.
    if (f.p(13) > 0) f.e(13) = f.p(kDiameter) - f.p(13);
    if (f.e(14) < f.e(13)) f.e(14) = f.RoundMm(2.5 * f.e(13) + f.Mm(0.5));
    if (f.p(11) > 0) f.e(11) = f.p(11);  // the part's length, never zeroed by a part without one
    f.e(17) = 0;
    f.Take({12});
}

void ShaftPiece(ReturnedFit& f) {
    // Written straight to the element, since FitByGroupPair leaves out the type copy for this
    // pair.
    f.e(kFeatureType) = f.p(kFeatureType) > 0 ? f.p(kFeatureType) : static_cast<double>(Plain);
    f.Take({kDiameter, kLength, kLeftEdgeSize, kRightEdgeSize, kLeftEdgeKind, kRightEdgeKind});
    if (f.p(kFeatureSide) == 0 || f.p(kFeatureSide) == 1) f.e(kFeatureSide) = f.p(kFeatureSide);
    f.Take({12, 13, 11, 14, 15, 16, 17, 18, kFeatureAngle, kLeftEdgeAngle, kRightEdgeAngle});
}

// The fallback for a pair no other rule names, an empty one included.
void PlainPart(ReturnedFit& f) {
    f.p(kFeatureType) = Plain;
    f.Take({kDiameter, kLength, kLeftEdgeSize, kRightEdgeSize, kLeftEdgeKind, kRightEdgeKind});
}

bool OneOf(const std::string& pair, std::initializer_list<const char*> pairs) {
    for (const char* p : pairs)
        if (pair == p) return true;
    return false;
}

// The rule of the part's group pair, value by value.
void FitByGroupPair(ShaftModel& m, ShaftElement& E, ShaftElement& part, const std::string& pair) {
    ReturnedFit f{{m, E, part}};
    if (pair == "GRP_BEARS~GRP_SHAFTS") Bearing(f, E.type());
    else if (OneOf(pair, {"N022929H~GRP_SHAFTS", "N022929~GRP_SHAFTS", "N022930H~GRP_SHAFTS", "GRP_RETRINGS~GRP_SHAFTS",
                          "GRP_OUTRETRINGS~GRP_SHAFTS"}))
        RetainingRing(f);
    else if (pair == "GRP_KEYS~GRP_SHAFTS") Key(f);
    else if (pair == "GRP_BEARNUTS~GRP_SHAFTS") BearingNut(f);
    else if (pair == "GRP_BEARWASHERS~GRP_SHAFTS") BearingWasher(f);
    else if (pair == "GRP_SHAFTS~GRP_SHAFTS") ShaftPiece(f);
    else PlainPart(f);
    // Must follow the rule: RetainingRing and Key still test the element's old type.
    if (pair != "GRP_SHAFTS~GRP_SHAFTS") E.at(kFeatureType) = part.at(kFeatureType);
}


}  // namespace

// While a calculation runs, only the current support or load can change; otherwise the current
// element is refitted. The part comes by value, so the rules may alter it freely, and it must
// already be in the model's units.
bool FitReturnedPart(const std::string& protocol, ShaftModel& m, ShaftElement part, const std::string& linkage,
                     const std::string& pair) {
    std::string object, clip = "XAVCLIP";
    Protocol::OpenProtocol(clip);
    Protocol::GetKeyWord(clip, "Object", "Object", object);
    Protocol::CloseProtocol(clip);
    if (m.OuterCount < 1 || m.CurrentElement < 1 || m.CurrentElement > m.OuterCount) return false;

    if (m.CalcRunning) {
        if (vbrt::Left(linkage, 9) == "GRP_BEARS" || vbrt::Left(linkage, 7) == "N024720") {
            // Supports count from 0 but elements from 1, hence the different bounds in the two
            // tests.
            if (m.CurrentSupport < 0 || m.CurrentSupport >= m.SupportCount()) return false;
            int on = m.Supports[static_cast<size_t>(m.CurrentSupport)].PShaftID;
            if (on < 1 || on > m.OuterCount) return false;
            TakeBearing(protocol, m);
        } else if (IsDriveCalculation(object)) {
            if (m.CurrentLoad < 0 || m.CurrentLoad >= m.LoadCount()) return false;
            LoadRecord& l = m.Loads[static_cast<size_t>(m.CurrentLoad)];
            auto force = [&](const char* key) { return ParamForce(protocol, key, m); };
            auto moment = [&](const char* key) { return ParamMoment(protocol, key, m); };
            l.ZF0 = force("ZF0");
            l.ZF1 = force("ZF1");
            l.ZF2 = force("ZF2");
            l.ZM0 = moment("ZM1");  // the first two moments change places
            l.ZM1 = moment("ZM0");
            l.ZM2 = moment("ZM2");
        }
        // Also reached when the part suits neither a support nor a load, and then nothing has
        // changed.
        return true;
    }

    ShaftElement& E = m.Outer(m.CurrentElement);
    // Only the first five letters count, and a match replaces the whole element without any pair
    // rule.
    if (vbrt::Left(object, 5) == vbrt::Left("ROTACALC", 5)) {
        E = part;
    } else {
        FitByGroupPair(m, E, part, pair);
    }
    // Never an element without length.
    if (E.l() <= 0) E.at(kLength) = 2 * E.d();
    return true;
}

}  // namespace GlobalHridel
