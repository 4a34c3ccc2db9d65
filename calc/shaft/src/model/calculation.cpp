// The calculation run: input checks, the bearing compliances settled by repeated solutions from
// rigid supports, the final sampling of both planes and the resultant values at the supports
// and loads.

#include "shaft/calculation.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

#include "shaft/sections.h"
#include "solution.h"
#include "walks.h"

// Reads a sampled curve at any place by linear interpolation. With places 0 and 10 and values 2
// and 4, x = 2.5 finds i = 1 and r = 0.25, which gives 2.5. Beyond either end the end value is
// returned, and 0 when there are no samples or the curve's length differs from that of ResultX.
double ShaftResults::At(const std::vector<double>& values, double x) const {
    if (ResultX.empty() || values.size() != ResultX.size()) return 0;
    // Needs ResultX in ascending order. Where a place is stored more than once, the first sample
    // is found, so the value is the one on the left side of a jump.
    auto it = std::lower_bound(ResultX.begin(), ResultX.end(), x);
    if (it == ResultX.end()) return values.back();
    size_t i = static_cast<size_t>(it - ResultX.begin());
    // A stored place returns its own value, and i = 0 is a place before the first sample. Past
    // this line x lies strictly between two samples, so the division below can't be by zero.
    if (*it == x || i == 0) return values[i];
    double r = (x - ResultX[i - 1]) / (ResultX[i] - ResultX[i - 1]);
    return values[i - 1] + r * (values[i] - values[i - 1]);
}

// Calculate calls this first, so a run that stops early can't leave curves or support values of
// the run before.
void ShaftResults::Clear() {
    CalcValid = false;
    Error = ndx = BearingPasses = 0;
    ShaftLength = ShaftMass = 0;
    Layout = ShaftLayout{};
    ResultX.clear();
    PointSegment.clear();
    for (int p = 0; p < 2; ++p) {
        ResultMoment[p].clear();
        ResultSlope[p].clear();
        ResultDeflection[p].clear();
        ResultShear[p].clear();
    }
    phi = y0 = {};
    SupportDeflection.clear();
    SupportSlope.clear();
    LoadDeflection.clear();
    LoadSlope.clear();
}

namespace InputRules {

// A cone also needs its param1 above zero and a prism at least 3, as param1 is the number of sides
// in InnerFit. A size that is not a number fails its comparison and is refused. The feature limits
// are taken from l and d, so CheckModel tests this first.
bool ElementSizes(const ShaftElement& e) {
    return e.l() > 0 && e.d() > 0 && (e.type() != Cone || e.param1() > 0) && (e.type() != Prism || e.param1() >= 3);
}

namespace {

// The lower end of a feature value's range, and the upper one (the room its element gives, or a
// range of its own). A value is a size above zero unless it is a place, an allowance, a chamfer, a
// thread pitch (0: the standard one) or an angle the window's inputs do not show, which may be 0.
enum class Low { Positive, NonNegative };
// Length and DiameterOrLess include the limit itself; Diameter, Radius (half the diameter) and
// Angle exclude it.
enum class High { None, Length, Diameter, DiameterOrLess, Radius, Count, Angle };

// One row limits one value of one feature type: value is the index for ShaftElement::at and key
// the name shown in the fault. The order of rows matters, as the first fault found is the one
// reported.
struct FeatureRange {
    int type, value;
    const char* key;
    Low low;
    High high;
};

// clang-format off
//                                     type          value  key         low                high
constexpr FeatureRange kFeatureRanges[] = {
    {RingGroove,    11, "RR_M",     Low::Positive,    High::Length},
    {RingGroove,    12, "RR_N",     Low::Positive,    High::None},      // with the width within the element
    {RingGroove,    14, "RR_d1",    Low::Positive,    High::Diameter},
    {RingGroove,    18, "RR_LF",    Low::NonNegative, High::None},      // the groove may reach the far end
    {Keyway,        11, "KEY_L",    Low::Positive,    High::Length},
    {Keyway,        12, "KEY_B",    Low::Positive,    High::Diameter},
    {Keyway,        13, "KEY_T",    Low::Positive,    High::Radius},
    {Keyway,        14, "KEY_X",    Low::NonNegative, High::None},      // with the key within the element
    {Keyway,        16, "KEY_n",    Low::Positive,    High::Count},
    {LockNutThread, 11, "LW_L",     Low::Positive,    High::Length},
    {LockNutThread, 12, "LW_B",     Low::Positive,    High::Diameter},
    {LockNutThread, 13, "LW_T",     Low::Positive,    High::Radius},
    {LockNutThread, 14, "LW_R",     Low::Positive,    High::None},
    {LockNutThread, 15, "LW_TP",    Low::NonNegative, High::None},      // 0: the standard pitch
    {LockNutThread, 17, "LW_LZ",    Low::Positive,    High::Length},
    {LockNutThread, 18, "LW_LF",    Low::NonNegative, High::None},      // the thread may reach the far end
    {UndercutA,     11, "NA_b",     Low::Positive,    High::Length},
    {UndercutA,     12, "NA_b1",    Low::Positive,    High::None},
    {UndercutA,     13, "NA_R",     Low::Positive,    High::None},
    {UndercutA,     14, "NA_h",     Low::Positive,    High::Radius},
    {UndercutA,     18, "NA_add",   Low::NonNegative, High::None},
    {UndercutB,     11, "NB_b",     Low::Positive,    High::Length},
    {UndercutB,     13, "NB_R",     Low::Positive,    High::None},
    {UndercutB,     14, "NB_h",     Low::Positive,    High::Radius},
    {UndercutB,     18, "NB_add",   Low::NonNegative, High::None},
    {UndercutD,     11, "ND_b",     Low::Positive,    High::Length},
    {UndercutD,     12, "ND_L",     Low::NonNegative, High::None},      // with the width within the element
    {UndercutD,     13, "ND_R",     Low::Positive,    High::None},
    {UndercutD,     14, "ND_h",     Low::Positive,    High::Radius},
    {UndercutD,     18, "ND_add",   Low::NonNegative, High::None},
    {UndercutF,     11, "NF_b",     Low::Positive,    High::Length},
    {UndercutF,     12, "NF_b1",    Low::Positive,    High::None},
    {UndercutF,     13, "NF_R",     Low::Positive,    High::None},
    {UndercutF,     14, "NF_h",     Low::Positive,    High::Radius},
    {UndercutF,     15, "NF_a",     Low::Positive,    High::Angle},
    {UndercutF,     17, "NF_h1",    Low::Positive,    High::None},
    {UndercutF,     18, "NF_add",   Low::NonNegative, High::None},
    {UndercutG,     11, "NG_b",     Low::Positive,    High::Length},
    {UndercutG,     13, "NG_R",     Low::Positive,    High::None},
    {UndercutG,     14, "NG_h",     Low::Positive,    High::Radius},
    {UndercutG,     15, "NG_a",     Low::Positive,    High::Angle},
    {UndercutG,     18, "NG_add",   Low::NonNegative, High::None},
    {UndercutDinA,  11, "NDA_b",    Low::Positive,    High::Length},
    {UndercutDinA,  13, "NDA_R",    Low::Positive,    High::None},
    {UndercutDinA,  14, "NDA_h",    Low::Positive,    High::Radius},
    {UndercutDinA,  15, "NDA_a",    Low::NonNegative, High::Angle},
    {UndercutDinA,  17, "NDA_b2",   Low::Positive,    High::None},
    {UndercutDinA,  18, "PNDA_add", Low::NonNegative, High::None},
    {UndercutDinB,  11, "NDB_b",    Low::Positive,    High::Length},
    {UndercutDinB,  12, "NDB_b1",   Low::Positive,    High::None},
    {UndercutDinB,  13, "NDB_R",    Low::Positive,    High::None},
    {UndercutDinB,  14, "NDB_h",    Low::Positive,    High::Radius},
    {UndercutDinB,  15, "NDB_a",    Low::NonNegative, High::Angle},
    {UndercutDinB,  17, "NDB_b2",   Low::Positive,    High::None},
    {UndercutDinB,  18, "NDB_add",  Low::NonNegative, High::None},
    {CrossHole,     11, "HOLE_D",   Low::Positive,    High::Diameter},
    {CrossHole,     12, "HOLE_L",   Low::Positive,    High::Length},
    {CrossHole,     13, "HOLE_Z",   Low::NonNegative, High::None},
    {ReliefNotchA,  11, "RNa_L",    Low::Positive,    High::Length},
    {ReliefNotchA,  13, "RNa_H",    Low::Positive,    High::Radius},
    {ReliefNotchA,  14, "RNa_R",    Low::Positive,    High::None},
    {ReliefNotchB,  11, "RNb_L",    Low::Positive,    High::Length},
    {ReliefNotchB,  13, "RNb_H",    Low::Positive,    High::Radius},
    {ReliefNotchB,  14, "RNb_R",    Low::Positive,    High::None},
    {Prism,         12, "Pr_X",     Low::Positive,    High::None},
    {Prism,         13, "Pr_R",     Low::Positive,    High::None},
    {SpannerFlats,  11, "WO_X",     Low::Positive,    High::DiameterOrLess},
    {SpannerFlats,  14, "WO_L",     Low::Positive,    High::Length},
};
// clang-format on

constexpr int kMostKeys = 50;
constexpr double kRightAngle = 90;  // degrees

// Six significant digits: 12.3456789 becomes 12.3457.
std::string Figure(double v) {
    std::ostringstream text;
    text << std::setprecision(6) << v;
    return text.str();
}

}  // namespace

// Gives the text that follows the message, with its leading blank. A key 120 long on element 2,
// itself 100 long, reads " 2: KEY_L = 120 mm (expected at most 100 mm, the element's length)".
std::string FeatureFault::Describe(int element) const {
    return " " + std::to_string(element) + ": " + key + " = " + Figure(value) + unit + " (expected " + range + ")";
}

// Goes through the rows of the element's type and returns the first fault, or nothing. The fault's
// fits is true when the value would do by itself but the element has no room for it, and false
// when it is wrong on any element; CheckModel chooses its message by that. A type without rows has
// no fault.
std::optional<FeatureFault> FeatureOutOfRange(const ShaftElement& e, const std::string& unit) {
    const std::string u = unit == "in" ? " in" : " mm";
    const double l = e.l(), d = e.d();
    // Places measured from the element's end with a width beyond them: the key, the ring
    // groove's edge distance, the undercut of form D; each keeps its width within the element.
    struct Place {
        int type, place, width;
    } const places[] = {{Keyway, 14, 11}, {RingGroove, 12, 11}, {UndercutD, 12, 11}};
    for (const FeatureRange& r : kFeatureRanges) {
        if (r.type != e.type()) continue;
        const double v = e.at(r.value);
        auto fault = [&](std::string range, bool fits) {
            const std::string of = r.high == High::Count ? "" : r.high == High::Angle ? " degrees" : u;
            return FeatureFault{r.key, v, of, std::move(range), fits};
        };
        if (r.high == High::Count) {
            // Written as a negated condition, like the other lower limits here, so that a value
            // that is not a number is refused too.
            if (!(v >= 1 && v <= kMostKeys && v == std::floor(v))) return fault("a whole number 1 - 50", false);
            continue;
        }
        if (r.high == High::Angle) {
            const bool positive = r.low == Low::Positive;
            if (!((positive ? v > 0 : v >= 0) && v < kRightAngle))
                return fault(positive ? "above 0, below 90 degrees" : "0 or more, below 90 degrees", false);
            continue;
        }
        // A key 30 long placed at 80 on an element of 100 would end at 110, so the fault names 0 -
        // 70 as the range. The width's row stands above the place's row for all three types, so
        // the width itself is known to fit by now. A ring groove at 0 passes this test and is
        // refused by the next one.
        for (const Place& p : places)
            if (p.type == r.type && p.place == r.value && !(v >= 0 && v + e.at(p.width) <= l))
                return fault("0 - " + Figure(std::max(l - e.at(p.width), 0.0)) + u, v >= 0);
        const bool positive = r.low == Low::Positive;
        if (positive ? !(v > 0) : !(v >= 0)) return fault(positive ? "above 0" + u : "0" + u + " or more", false);
        switch (r.high) {
            case High::Length:
                if (v > l) return fault("at most " + Figure(l) + u + ", the element's length", true);
                break;
            case High::Diameter:
                if (v >= d) return fault("below " + Figure(d) + u + ", the element's diameter", true);
                break;
            case High::DiameterOrLess:
                if (v > d) return fault("at most " + Figure(d) + u + ", the element's diameter", true);
                break;
            case High::Radius:
                if (v >= d / 2) return fault("below " + Figure(d / 2) + u + ", half the element's diameter", true);
                break;
            default:
                break;
        }
    }
    return std::nullopt;
}

// Lists the value indexes that must be above zero for a type. UndercutD gives 11, 13 and 14; its
// place 12 and allowance 18 may be 0 and are left out.
std::vector<int> FeatureSizeValues(int type) {
    std::vector<int> values;
    for (const FeatureRange& r : kFeatureRanges)
        if (r.type == type && r.low == Low::Positive) values.push_back(r.value);
    return values;
}

// Both ends belong to the element, so a joint can be given as the end of one element or the start
// of the next. The element number is tested before Outer is asked for it.
bool OnElement(const ShaftModel& m, int element, double xrel) {
    return element >= 1 && element <= m.OuterCount && xrel >= 0 && xrel <= m.Outer(element).l();
}

// TypID outside 1 to 8 is no bearing and passes. For a bearing, Pdd must exceed the diameter of
// the element it sits on, and types 6 to 8 also need the minimum width.
bool Bearing(const ShaftModel& m, const SupportRecord& s) {
    if (s.TypID < 1 || s.TypID > 8) return true;
    if (s.PShaftID < 1 || s.PShaftID > m.OuterCount) return false;
    return s.Pdd > m.Outer(s.PShaftID).d() && (s.TypID < 6 || s.Pb >= MinBearingWidth(m));
}

// One millimetre in the model's unit, about 0.0394 in.
double MinBearingWidth(const ShaftModel& m) { return m.IsInch() ? 1 / 25.4 : 1; }

// Returns the text for the first property out of range, or an empty string. With only set, just
// the property of that name is tested; a null pointer tests all four.
std::string MaterialFault(const ShaftModel& m, const char* only) {
    const bool inch = m.IsInch();
    // The limits are set in metric units and scaled: E and G run from 1 to 1e7 N/mm2, which is
    // 145.0377 to 1.450377e9 psi, and the density reaches 1e5 kg/m3, or 6242.796 lb/ft3. Beta has
    // no unit and no scaling.
    const double stress = inch ? 145.0377 : 1, density = inch ? 0.06242796 : 1;
    const char* stressUnit = inch ? " psi" : " N/mm2";
    const char* densityUnit = inch ? " lb/ft3" : " kg/m3";
    struct Rule {
        const char* name;
        double value, lo, hi;
        const char* unit;
    } rules[] = {{"E", m.E, stress, 1e7 * stress, stressUnit},
                 {"G", m.G, stress, 1e7 * stress, stressUnit},
                 {"ro", m.Density, 0, 1e5 * density, densityUnit},
                 {"Beta", m.ShearFactor, 0, 10, ""}};
    for (const Rule& r : rules) {
        // A value that is not a number fails both comparisons, so it isn't skipped and gets
        // reported.
        if ((only && std::string(only) != r.name) || (r.value >= r.lo && r.value <= r.hi)) continue;
        std::ostringstream text;
        text << std::setprecision(6) << " " << r.name << " = " << r.value << r.unit << " (expected " << r.lo << " - " << r.hi
             << r.unit << ")";
        return text.str();
    }
    return "";
}

// Takes a double so that a fraction such as 100.5 is refused and not cut down to a whole number.
bool ResultIntervals(double n) { return n >= kMinResultIntervals && n <= kMaxResultIntervals && n == std::floor(n); }

std::string ResultIntervalsRange() {
    return " " + std::to_string(kMinResultIntervals) + " - " + std::to_string(kMaxResultIntervals);
}

}  // namespace InputRules

namespace Vypocet {

namespace {

using detail::PlaneSolution;

constexpr double kSumTolerance = 1e-9;      // of the sum of the absolute values
constexpr double kBearingTolerance = 1e-9;  // relative change of a bearing compliance
// A limit for bearings whose compliance and reaction keep changing each other; reaching it ends
// the run with a message.
constexpr int kMaxBearingPasses = 200;

// A positive number as the runtime's Str writes it: a leading blank.
std::string Number(long n) { return " " + std::to_string(n); }

// The limit grows with the loads: +1000 and -1000 have a magnitude of 2000 and may miss zero by
// 2e-6. The comparison includes equality, so a model without such loads, 0 against 0, passes.
bool NearZero(double sum, double magnitude) { return std::fabs(sum) <= kSumTolerance * magnitude; }

// Element counts, element and bore sizes, material and result intervals; the message of the
// first fault (with its suffix) or 0.
int CheckModel(const ShaftModel& m, std::string& suffix) {
    auto fault = [&](int message, std::string text) {
        suffix = std::move(text);
        return message;
    };
    // The counts come first, since the loops below use them to index the elements and bores.
    if (m.OuterCount < 1 || m.OuterCount > ShaftModel::kMaxOuterElements) return fault(kMsgBadElement, Number(m.OuterCount));
    if (m.InnerCount < 0 || m.InnerCount > ShaftModel::kMaxInnerElements) return fault(kMsgBadBore, Number(m.InnerCount));
    // All sizes are tested before any feature, because the feature limits are lengths and
    // diameters of the elements.
    for (int k = 1; k <= m.OuterCount; ++k)
        if (!InputRules::ElementSizes(m.Outer(k))) return fault(kMsgBadElement, Number(k));
    for (int k = 1; k <= m.OuterCount; ++k)
        if (std::optional<InputRules::FeatureFault> f = InputRules::FeatureOutOfRange(m.Outer(k), m.Unit))
            return fault(f->fits ? kMsgBadFeature : kMsgFeatureSize, f->Describe(k));
    // A bore length or diameter of 0 is allowed here; a negative one or one that is not a number
    // is refused.
    for (int k = 1; k <= m.InnerCount; ++k)
        if (!(m.Inner(k).l() >= 0) || !(m.Inner(k).d() >= 0)) return fault(kMsgBadBore, Number(k));
    if (std::string material = InputRules::MaterialFault(m); !material.empty()) return fault(kMsgBadMaterial, material);
    if (!InputRules::ResultIntervals(m.ndx)) return fault(kMsgResultIntervals, InputRules::ResultIntervalsRange());
    return 0;
}

// The largest circle that fits into an element's section in a segment.
double InnerFit(const ShaftModel& m, const ShaftSegment& seg) {
    // For a prism this is the circle inscribed in the polygon whose corners lie on d: six sides on
    // 50 give 50 * cos(30 degrees), about 43.3. Otherwise the smaller end of the segment counts,
    // which covers a tapering one; the ends are measured from the element's start, as
    // SectionDiameter is given them.
    const ShaftElement& e = m.Outer(seg.element);
    if (e.type() == Prism) return e.d() * std::cos(kPi / e.param1());
    return std::min(SectionDiameter(e, seg.a - seg.elementStart), SectionDiameter(e, seg.b - seg.elementStart));
}

int CheckBores(const ShaftModel& m, const ShaftLayout& lay, std::string& suffix) {
    for (const ShaftSegment& seg : lay.segments)
        if (seg.bore && seg.boreD >= InnerFit(m, seg)) {
            suffix = Number(seg.bore);
            return kMsgBadBore;
        }
    return 0;
}

int CheckBearings(const ShaftModel& m, std::string& suffix) {
    for (int i = 0; i < m.SupportCount(); ++i) {
        const SupportRecord& s = m.Supports[i];
        if (!InputRules::Bearing(m, s)) {
            suffix = Number(i + 1);
            return kMsgBadBearing;
        }
    }
    return 0;
}

bool IsBearing(const SupportRecord& s) { return s.TypID >= 1 && s.TypID <= 8; }

// Supports at one station that are rigid when the solution starts (bearings start rigid) have
// equal equations: nothing divides the force between them. The message with the first such
// supports and their place, or 0.
int CheckSupportsAtOnePlace(const ShaftModel& m, const ShaftLayout& lay, std::string& suffix) {
    // A support that has a compliance of its own and is no bearing doesn't count, because it can
    // share the force. Supports 1 and 3, both rigid at 50 mm, give " 1, 3 (x = 50 mm)".
    for (size_t st = 0; st < lay.supportsAt.size(); ++st) {
        std::string rigid;
        int count = 0;
        for (int i : lay.supportsAt[st])
            if (IsBearing(m.Supports[i]) || m.Supports[i].Pp == 0) rigid += (count++ ? ", " : " ") + std::to_string(i + 1);
        if (count < 2) continue;
        std::ostringstream place;
        place << std::setprecision(6) << lay.stations[st];
        suffix = rigid + " (x = " + place.str() + (m.IsInch() ? " in)" : " mm)");
        return kMsgSupportsAtOnePlace;
    }
    return 0;
}

// Everything the planes need that does not depend on the support compliances.
struct PlaneInputs {
    // x holds the support places in the order of the supports. The columns in f serve both planes,
    // while yL and terms come from the loads and so exist once per plane.
    std::vector<double> x;
    std::vector<std::vector<double>> f;
    std::array<std::vector<double>, 2> yL;
    std::array<detail::LoadTerms, 2> terms;
};

// Solves both planes with the compliances the supports hold now and writes the reactions back to
// the supports, where the next bearing update finds them. On failure failedPlane tells which plane
// it was; if that is the second, the supports already have new reactions for the first.
bool SolveBoth(ShaftModel& m, const PlaneInputs& in, std::array<PlaneSolution, 2>& out, int& failedPlane) {
    std::vector<double> Pp;
    for (const SupportRecord& s : m.Supports) Pp.push_back(s.Pp);
    for (int p = 0; p < 2; ++p) {
        if (!detail::SolvePlane(in.x, Pp, in.f, in.yL[p], in.terms[p].F, in.terms[p].M, out[p])) {
            failedPlane = p;
            return false;
        }
        for (int i = 0; i < m.SupportCount(); ++i) m.Supports[i].PF(p) = out[p].reactions[i];
    }
    return true;
}

// New compliances of the loaded bearings; true when none moved by more than the tolerance.
bool UpdateBearings(ShaftModel& m) {
    // Every bearing gets its new compliance, even after one has been found unsettled, so the next
    // pass starts from a complete set. A support without a value from BearingCompliance keeps what
    // it has.
    bool settled = true;
    for (SupportRecord& s : m.Supports) {
        std::optional<double> c = BearingCompliance(m, s);
        if (!c) continue;
        // The change is measured against the new value, and must be taken before the old one is
        // overwritten. A compliance that stays at 0 counts as settled.
        if (std::fabs(*c - s.Pp) > kBearingTolerance * std::fabs(*c)) settled = false;
        s.Pp = *c;
    }
    return settled;
}

// Returns false in every case, so that Calculate can report, mark the results and leave in one
// statement. Results filled in before the fault stay, but CalcValid tells that they don't count.
bool Fail(ShaftResults& r, CalcMessages& messages, int message, int then, const std::string& suffix) {
    messages.Warning(message, then, suffix);
    r.CalcValid = false;
    r.Error = message;
    return false;
}

// Absolute positions of loads and supports; the message of the first one outside its element.
int PlaceLoads(ShaftModel& m, CalcMessages& messages) {
    // Element numbers start at 1, so start[k] is where element k begins, and the entry past the
    // last one is the shaft's end. Lengths 40 and 60 give 0, 40 and 100, and a load at 10 on
    // element 2 gets position 50.
    std::vector<double> start(static_cast<size_t>(std::max<int>(m.OuterCount, 0)) + 2, 0.0);
    for (int k = 1; k <= m.OuterCount; ++k) start[k + 1] = start[k] + m.Outer(k).l();
    for (int i = 0; i < m.LoadCount(); ++i) {
        LoadRecord& load = m.Loads[i];
        // Also keeps the element number within start, which is indexed right after it.
        if (!InputRules::OnElement(m, load.ZShaftID, load.ZXrel)) {
            messages.Warning(kMsgLoadOutside, 0, Number(i + 1));
            return kMsgLoadOutside;
        }
        load.position = start[load.ZShaftID] + load.ZXrel;
    }
    for (int i = 0; i < m.SupportCount(); ++i) {
        SupportRecord& s = m.Supports[i];
        if (!InputRules::OnElement(m, s.PShaftID, s.PXrel)) {
            messages.Warning(kMsgSupportOutside, 0, Number(i + 1));
            return kMsgSupportOutside;
        }
        s.position = start[s.PShaftID] + s.PXrel;
    }
    return 0;
}

// The load sums; the message of the first failed check or 0.
int CheckSums(ShaftModel& m, CalcMessages& messages) {
    // The absolute values are summed alongside, as the measure against which NearZero judges each
    // sum.
    double torque = 0, torqueSize = 0, axial = 0, axialSize = 0;
    std::array<double, 2> line{}, lineSize{};
    for (const LoadRecord& load : m.Loads) {
        torque += load.ZM2, torqueSize += std::fabs(load.ZM2);
        axial += load.ZF2, axialSize += std::fabs(load.ZF2);
        for (int p = 0; p < 2; ++p) line[p] += load.ZQ(p), lineSize[p] += std::fabs(load.ZQ(p));
    }
    // All three checks run even after a failure, so that each input is marked as wrong or valid in
    // one go; the first failure decides the result.
    int failed = 0;
    if (!NearZero(torque, torqueSize)) {
        messages.InputError(kMsgTorqueSum, kMsgTorqueSumHint, "ZM2", "Shaft_Calc_Dialog.htm#Moment");
        failed = kMsgTorqueSum;
    } else {
        messages.InputValid("ZM2");
    }
    // The planes must balance one by one, since a surplus in one can't be offset by the other. A
    // fault in either is shown at ZQ0.
    if (!NearZero(line[0], lineSize[0]) || !NearZero(line[1], lineSize[1])) {
        messages.InputError(kMsgLineLoadSum, kMsgLineLoadSumHint, "ZQ0", "Shaft_Calc_Dialog.htm#Load");
        if (!failed) failed = kMsgLineLoadSum;
    } else {
        messages.InputValid("ZQ0");
        messages.InputValid("ZQ1");
    }
    // Axial forces that balance each other need no support; any other sum needs one to take it.
    bool axialSupport = std::any_of(m.Supports.begin(), m.Supports.end(), [](const SupportRecord& s) { return s.axial == 1; });
    if (!axialSupport && !NearZero(axial, axialSize)) {
        messages.InputError(kMsgNoAxialSupport, kMsgNoAxialSupportHint, "axial", "Shaft_Calc_Dialog.htm#Support");
        if (!failed) failed = kMsgNoAxialSupport;
    } else {
        messages.InputValid("axial");
    }
    if (failed) return failed;
    bool taken = false;
    for (SupportRecord& s : m.Supports) {
        // The first support marked axial takes the whole axial sum and all others get 0, which
        // also removes a force left from an earlier run. This is reached only when the checks have
        // passed.
        s.PF2 = !taken && s.axial == 1 ? axial : 0;
        if (s.axial == 1) taken = true;
    }
    return 0;
}

}  // namespace

// Runs the placing step by itself and writes the positions into the model. After a failure, the
// records ahead of the faulty one already have new positions.
bool ComputeLoadPositions(ShaftModel& m, CalcMessages& messages) { return PlaceLoads(m, messages) == 0; }

// Besides checking, a successful call sets the axial force PF2 of the supports.
bool CheckInput(ShaftModel& m, CalcMessages& messages) { return CheckSums(m, messages) == 0; }

// Checks the model, builds the layout, works out once what the loads and the shaft contribute,
// solves for the reactions until the bearings settle, and samples the curves. The order is needed:
// each step relies on the counts, positions or layout that the ones before have checked or made.
// The model is changed too, in the positions, the reactions and the bearing compliances.
bool Calculate(ShaftModel& m, ShaftResults& r, CalcMessages& messages) {
    r.Clear();
    std::string suffix;
    if (int message = CheckModel(m, suffix)) return Fail(r, messages, message, 0, suffix);
    // PlaceLoads and CheckSums have already given their own messages, so only the error number is
    // kept; Clear has left CalcValid false.
    if ((r.Error = PlaceLoads(m, messages)) != 0) return false;
    if ((r.Error = CheckSums(m, messages)) != 0) return false;
    if (int message = CheckBearings(m, suffix)) return Fail(r, messages, message, 0, suffix);

    // Uses the positions PlaceLoads has just written. The bores can be checked only now, against
    // the segments.
    r.Layout = BuildLayout(m);
    const ShaftLayout& lay = r.Layout;
    if (int message = CheckBores(m, lay, suffix)) return Fail(r, messages, message, 0, suffix);
    std::vector<int> stations = lay.supportStation;
    std::sort(stations.begin(), stations.end());
    // Counts the different support places on a sorted copy. With fewer than two, the shaft could
    // turn about its only support, and the equations would have no single solution.
    if (std::unique(stations.begin(), stations.end()) - stations.begin() < 2)
        return Fail(r, messages, kMsgSingular, kMsgPlaneXY, "");
    if (int message = CheckSupportsAtOnePlace(m, lay, suffix)) return Fail(r, messages, message, 0, suffix);

    r.ndx = m.ndx;
    r.ShaftLength = lay.length;
    detail::WalkContext ctx(m, lay, m.ndx);
    PlaneInputs in;
    for (int st : lay.supportStation) in.x.push_back(lay.stations[st]);
    in.f = detail::FlexibilityColumns(ctx);
    for (int p = 0; p < 2; ++p) {
        in.yL[p] = detail::LoadDeflections(ctx, p);
        in.terms[p] = detail::ComputeLoadTerms(ctx, p);
    }
    r.ShaftMass = ctx.volume * m.MassDensity();
    // Loads or sizes beyond what doubles hold give no numbers: nothing of such a run counts.
    auto finite = [](const std::vector<double>& v) { return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); }); };
    // Tested before the solving starts, so that the bearing passes don't work on infinite or
    // undefined numbers.
    for (int p = 0; p < 2; ++p)
        if (!std::isfinite(in.terms[p].F) || !std::isfinite(in.terms[p].M) || !finite(in.yL[p]))
            return Fail(r, messages, kMsgNotFinite, 0, "");

    // Bearings start rigid; their compliances follow the reactions until they settle.
    bool bearings = std::any_of(m.Supports.begin(), m.Supports.end(), IsBearing);
    // Also discards the compliances a former run left in the model, so the result doesn't depend
    // on them. Other supports keep the compliance they were given.
    for (SupportRecord& s : m.Supports)
        if (IsBearing(s)) s.Pp = 0;
    std::array<PlaneSolution, 2> solution;
    int failedPlane = 0;
    // Each pass solves with the present compliances and then derives new ones from the reactions.
    // Without bearings the first solution is final.
    for (int pass = 0;; ++pass) {
        // The message of the second plane follows that of plane XY, so adding the plane's index
        // selects it.
        if (!SolveBoth(m, in, solution, failedPlane)) return Fail(r, messages, kMsgSingular, kMsgPlaneXY + failedPlane, "");
        r.BearingPasses = pass + 1;
        if (!bearings) break;
        // The update has just stored slightly different compliances, so one more solution makes
        // reactions and compliances belong together. BearingPasses doesn't count it.
        if (UpdateBearings(m)) {
            if (!SolveBoth(m, in, solution, failedPlane))
                return Fail(r, messages, kMsgSingular, kMsgPlaneXY + failedPlane, "");
            break;
        }
        if (pass + 1 == kMaxBearingPasses) return Fail(r, messages, kMsgBearingsUnsettled, 0, "");
    }

    // The slope and deflection constants of each plane, needed by the search for the peaks and by
    // the sampling below.
    for (int p = 0; p < 2; ++p) {
        r.phi[p] = solution[p].phi;
        r.y0[p] = solution[p].y0;
    }
    // Besides the grid and the stations, the curves are sampled where the largest deflection and
    // the largest reduced stress lie, so that they are the same at every count.
    const std::vector<double> peaks = detail::PeakPlaces(ctx, r.phi, r.y0);
    for (int p = 0; p < 2; ++p) detail::SampleResults(ctx, p, r.phi[p], r.y0[p], peaks, r);
    // The supports' forces, the curves and the mass are tested once more, because numbers can
    // still overflow while solving and sampling.
    bool numbers = std::all_of(m.Supports.begin(), m.Supports.end(),
                               [](const SupportRecord& s) { return std::isfinite(s.PF0) && std::isfinite(s.PF1) && std::isfinite(s.PF2); });
    for (int p = 0; p < 2; ++p)
        numbers = numbers && finite(r.ResultMoment[p]) && finite(r.ResultSlope[p]) && finite(r.ResultDeflection[p]);
    if (!numbers || !std::isfinite(r.ShaftMass)) return Fail(r, messages, kMsgNotFinite, 0, "");
    // The planes are perpendicular, so deflections of 0.03 and 0.04 combine to 0.05, a size
    // without a sign.
    auto resultant = [&](const std::array<std::vector<double>, 2>& a, double x) { return std::hypot(r.At(a[0], x), r.At(a[1], x)); };
    // A slope keeps its sense: the resultant of both planes, signed as the plane that turns the
    // section more (plane XY on a tie), so a shaft loaded in one plane gives that plane's slope.
    auto signedResultant = [&](const std::array<std::vector<double>, 2>& a, double x) {
        const double xy = r.At(a[0], x), xz = r.At(a[1], x);
        // Slopes of 0.003 in XY and -0.004 in XZ give -0.005, with the sign of the larger.
        return std::copysign(std::hypot(xy, xz), std::fabs(xz) > std::fabs(xy) ? xz : xy);
    };
    // The values are appended in the order of the supports, so entry i belongs to support i; the
    // loads below follow the same rule.
    for (int st : lay.supportStation) {
        double x = lay.stations[st];
        r.SupportDeflection.push_back(resultant(r.ResultDeflection, x));
        r.SupportSlope.push_back(signedResultant(r.ResultSlope, x));
    }
    for (int st : lay.loadStation) {
        double x = lay.stations[st];
        r.LoadDeflection.push_back(resultant(r.ResultDeflection, x));
        r.LoadSlope.push_back(signedResultant(r.ResultSlope, x));
    }
    // Set at the very end, so any earlier return leaves the results marked as not valid.
    r.CalcValid = true;
    return true;
}

}  // namespace Vypocet
