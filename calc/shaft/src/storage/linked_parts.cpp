// Pasting a part from the parts program: the paste command and the rules that build the pasted
// part into the current element, support or load.

#include "shaft/linked_parts.h"

#include <cmath>
#include <vector>

#include "automation/automation.h"
#include "forms/dialogs.h"
#include "part_fit.h"
#include "shaft/element_keys.h"
#include "shaft/shaft_data.h"
#include "shaft/unit_system.h"
#include "shell/calc_files.h"
#include "shell/common.h"
#include "shell/common_functions.h"
#include "shell/consent.h"
#include "shell/ini.h"
#include "shell/multimsg.h"
#include "shell/protocol.h"
#include "shell/tools0.h"
#include "vbrt/error.h"
#include "vbrt/numbers.h"
#include "vbrt/numtext.h"
#include "vbrt/strings.h"

namespace GlobalHridel {

namespace {

// The kinds of pasted parts, by the link pair (the link text up to its second "~").
enum class PartKind { Bearing, RetainingRing, Key, BearingNut, BearingWasher, ShaftSection, Other };

// The comparison is exact, case included. A pair that is not listed counts as Other and is fitted
// as a plain section.
PartKind KindOfPair(const std::string& pair) {
    struct Entry {
        const char* pair;
        PartKind kind;
    };
    static const Entry entries[] = {
        {"GRP_BEARS~GRP_SHAFTS", PartKind::Bearing},
        {"N022929H~GRP_SHAFTS", PartKind::RetainingRing},
        {"N022929~GRP_SHAFTS", PartKind::RetainingRing},
        {"N022930H~GRP_SHAFTS", PartKind::RetainingRing},
        {"GRP_RETRINGS~GRP_SHAFTS", PartKind::RetainingRing},
        {"GRP_OUTRETRINGS~GRP_SHAFTS", PartKind::RetainingRing},
        {"GRP_KEYS~GRP_SHAFTS", PartKind::Key},
        {"GRP_BEARNUTS~GRP_SHAFTS", PartKind::BearingNut},
        {"GRP_BEARWASHERS~GRP_SHAFTS", PartKind::BearingWasher},
        {"GRP_SHAFTS~GRP_SHAFTS", PartKind::ShaftSection},
    };
    for (const Entry& e : entries)
        if (pair == e.pair) return e.kind;
    return PartKind::Other;
}

// The link pair; empty without a link text or when it has fewer than two "~".
std::string LinkPair(const std::string& linkage) {
    // InStr counts from 1 and gives 0 when nothing is found. In "GRP_KEYS~GRP_SHAFTS~x" the marks
    // are at 9 and 20, so the first 19 characters are the pair.
    long first = vbrt::InStr(linkage, "~");
    if (first == 0) return "";
    long second = vbrt::InStr(first + 1, linkage, "~");
    return second == 0 ? "" : vbrt::Left(linkage, second - 1);
}

using Fit = PartFit;

// The questions whether a pasted nut's or washer's length adds to the thread (never in quiet runs).
bool AddLength(int message) {
    return Consent::Agreed(MultiMsg::GetProgramMessage(message), forms::vbYesNo + forms::vbQuestion);
}

// Works on the type the element already has: in a groove or thread element the bearing's length
// fills one stretch, and the total length is rebuilt from its parts.
void FitBearing(Fit& f) {
    f.Take({kDiameter});
    int type = f.E.type();
    if (type == RingGroove) {
        if (f.p(kLength) > 0) {
            f.e(13) = f.p(kLength);
            f.e(kLength) = f.e(11) + f.e(12) + f.p(kLength);
            // Value 14 must stay at least one dimension step below the new diameter.
            if (f.e(14) > f.e(kDiameter) - f.Step()) f.e(14) = f.e(kDiameter) - f.Step();
        }
    } else if (type == LockNutThread) {
        if (f.p(kLength) > 0) {
            f.e(18) = f.p(kLength);
            f.e(kLength) = f.e(11) + f.e(18);
        }
    } else {
        // The type is written to P, not E, because LoadLinkedParts copies P's type into E after
        // the fit.
        f.p(kFeatureType) = Plain;
        f.e(kLength) = f.p(kLength) + f.e(11);
    }
}

void FitRetainingRing(Fit& f, bool typeChanged) {
    f.p(kFeatureType) = RingGroove;
    f.Take({kDiameter, 11, 12, 14});
    // An element that has just become a groove keeps its length, stretched if needed to hold
    // values 11 and 12 plus one step, and value 18 takes the rest: 20 with 2 and 1.3 leaves 16.7.
    // An element that was a groove already keeps value 18 and its length follows, so a new value
    // 12 of 1.6 makes it 20.3.
    if (typeChanged) {
        if (f.e(11) + f.e(12) + f.Step() > f.e(kLength)) f.e(kLength) = f.e(11) + f.e(12) + f.Step();
        f.e(18) = std::fabs(f.e(kLength) - f.e(11) - f.e(12));
    } else {
        f.e(kLength) = f.e(18) + f.e(11) + f.e(12);
    }
}

void FitKey(Fit& f) {
    f.p(kFeatureType) = Keyway;
    f.Take({kDiameter, 11, 12, 13});
    // A value 14 of one step or less counts as not set. It then becomes a fifth of value 12 plus
    // half a millimetre, rounded to whole millimetres: 32 gives 6.9 and so 7.
    if (static_cast<float>(f.e(14)) <= f.Step()) {
        f.p(14) = f.RoundMm(f.p(12) / 5 + f.Mm(0.5));
        f.Take({14});
    }
    // The element must reach 1 mm past the key: with value 14 at 7 and a key of 50, a length of 40
    // becomes 58. It is set in P so that the Take below brings it into E.
    if (f.e(14) + f.p(11) > f.e(kLength)) f.p(kLength) = f.e(14) + f.e(11) + f.Mm(1);
    f.Take({kLength});
    if (f.e(16) < 1) f.e(16) = 1;
}

void FitBearingNut(Fit& f) {
    f.p(kFeatureType) = LockNutThread;
    f.Take({kDiameter});
    if (f.p(11) > 0) {
        // With 10 in the element and a nut of 8, yes gives 18 and no gives 8; value 17 is the
        // nut's own 8 either way.
        f.e(11) = AddLength(kMsgAddNutLength) ? f.e(11) + f.p(11) : f.p(11);
        f.e(17) = f.p(11);
    }
    // Values 16 and 15 are copied without the test for a positive number that Take makes, so a
    // zero overwrites too.
    f.e(16) = f.p(16);
    f.e(15) = f.p(15);
}

void FitBearingWasher(Fit& f) {
    f.p(kFeatureType) = LockNutThread;
    f.Take({kDiameter, 12});
    // The part's value 13 is measured down from its diameter, so 30 and 4 give 26. That is why it
    // is not in the Take above.
    if (f.p(13) > 0) f.e(13) = f.p(kDiameter) - f.p(13);
    if (f.e(14) < f.e(13)) f.e(14) = f.RoundMm(2.5 * f.e(13) + f.Mm(0.5));
    // Value 17 must be saved before value 11 changes: with 10 in the element and a washer of 1.5
    // it stays 10, while value 11 becomes 11.5 or 1.5.
    f.e(17) = f.e(11);
    if (f.p(11) > 0) f.e(11) = AddLength(kMsgAddWasherLength) ? f.e(11) + f.p(11) : f.p(11);
}

void FitShaftSection(Fit& f) {
    f.e(kFeatureType) = f.p(kFeatureType);
    f.Take({kDiameter, kLength, kLeftEdgeSize, kRightEdgeSize, kLeftEdgeKind, kRightEdgeKind});
    // Zero is a valid side, which Take would skip, so the side is tested by itself; values other
    // than 0 and 1 leave the element's side alone.
    if (f.p(kFeatureSide) == 0 || f.p(kFeatureSide) == 1) f.e(kFeatureSide) = f.p(kFeatureSide);
    f.Take({12, 13, 11, 14, 15, 16, 17, 18, kFeatureAngle, kLeftEdgeAngle, kRightEdgeAngle});
}

void FitOther(Fit& f) {
    f.p(kFeatureType) = Plain;
    f.Take({kDiameter, kLength, kLeftEdgeSize, kRightEdgeSize, kLeftEdgeKind, kRightEdgeKind});
}

// The feature type a part forces on the current element.
int ForcedType(PartKind kind, int type) {
    switch (kind) {
        case PartKind::Bearing: return type == RingGroove || type == LockNutThread ? type : Plain;
        case PartKind::RetainingRing: return RingGroove;
        case PartKind::Key: return Keyway;
        case PartKind::BearingNut:
        case PartKind::BearingWasher: return LockNutThread;
        case PartKind::ShaftSection: return type;
        case PartKind::Other: break;
    }
    return Plain;
}

bool InRange(int n, int first, int last) { return n >= first && n <= last; }

// The forces (N) and moments (N*m) of a drive calculation for the current load.
void TakeDriveLoads(const std::string& protocol, ShaftModel& m) {
    // The caller has checked that CurrentLoad is a valid index, counted from 0.
    LoadRecord& l = m.Loads[static_cast<size_t>(m.CurrentLoad)];
    auto force = [&](const char* key) { return ParamForce(protocol, key, m); };
    auto moment = [&](const char* key) { return ParamMoment(protocol, key, m); };
    // Index 0 is the xy plane, 1 the xz plane and 2 the shaft's axis. A key missing from the
    // protocol reads as 0 and so clears the old value.
    l.ZF0 = force("Fy");
    l.ZF1 = force("Fz");
    l.ZF2 = force("Fx");
    // A moment about z bends the shaft in the xy plane, so Mz goes with Fy and My with Fz; Mx is
    // the torque.
    l.ZM0 = moment("Mz");
    l.ZM1 = moment("My");
    l.ZM2 = moment("Mx");
}

}  // namespace

bool IsDriveCalculation(const std::string& object) {
    for (const char* name : {"TALOV1", "TALOV2", "TALOV3", "BOLIX1", "BOLIX2", "FANDU"})
        if (object == name) return true;
    return false;
}

void TakeBearing(const std::string& protocol, ShaftModel& m) {
    SupportRecord& s = m.Supports[static_cast<size_t>(m.CurrentSupport)];
    double DD = ParamNumber(protocol, "DD", "N");
    // The bearing must be larger than the shaft element under the support. Otherwise there is only
    // a beep and the support stays as it was, but the paste still counts as done.
    if (!(DD > m.Outer(s.PShaftID).d())) {
        Common::BeepUnlessQuiet();
        return;
    }
    s.Pdd = DD;
    s.Pb = ParamNumber(protocol, "B", "N");
    std::string dataFile = ini::ReadString(Common::GetTempFolder() + "XAVCLIP.tmp", "Main", "DataFile", "");
    s.TypID = static_cast<int16_t>(BearingKind(BearingStandardNumber(dataFile)));
    // Kind 7 takes its width from "CC" instead of "B", so this must follow the choice of the kind.
    if (s.TypID == 7) s.Pb = ParamNumber(protocol, "CC", "N");
}

// Rounds in millimetres whatever the model's unit. In an inch model the result is then moved to
// the nearest dimension step: 0.26 in is 6.604 mm, rounds to 7 mm or 0.2756 in, and with a step of
// 0.01 ends as 0.28.
double RoundToWholeMillimetre(const ShaftModel& m, double x) {
    double whole = ConvertUnit(vbrt::Round(ConvertUnit(x, "mm", m.Unit)), m.Unit, "mm");
    if (!m.IsInch()) return whole;
    return vbrt::Round(vbrt::Round(whole / m.MinDimensionStep) * m.MinDimensionStep, 6);
}

int BearingStandardNumber(const std::string& dataFile) {
    std::string text = vbrt::UCase(dataFile);
    long bar = vbrt::InStr(text, "|");
    // Skips two characters from the start, or after the bar if there is one, and takes up to five:
    // "N024630" gives 24630, and so does "A|N024630". Reading stops at the first character that is
    // not a digit, and no digits give 0.
    std::string digits = vbrt::Mid(text, bar > 0 ? bar + 3 : 3, 5);
    size_t n = 0;
    while (n < digits.size() && digits[n] >= '0' && digits[n] <= '9') ++n;
    return n == 0 ? 0 : std::stoi(digits.substr(0, n));
}

// The result becomes the support's TypID, which the report uses as an index into the bearing list.
// Unlisted numbers, 0 included, count as kind 1.
int BearingKind(int number) {
    if (number >= 24630 && number <= 24640) return 1;
    if (number == 24645 || number == 24646) return 2;
    if (number == 24670) return 3;
    if (number == 24700) return 4;
    if (number >= 24650 && number <= 24665) return 5;
    if (number == 24705) return 6;
    if (number == 24720) return 7;
    if (number == 24680) return 8;
    return 1;
}

// Fits the pasted part into the current element or, while CalcRunning is set, into the current
// support or load. The element then stays untouched. False means that the target does not exist
// and nothing was changed.
bool LoadLinkedParts(const std::string& protocol, ShaftModel& m) {
    std::string linkage;
    if (Protocol::GetKeyWord(protocol, "Return", "USEDLINKAGE", linkage) <= 0) linkage.clear();
    PartKind kind = KindOfPair(LinkPair(linkage));
    std::string object, clip = "XAVCLIP";
    Protocol::OpenProtocol(clip);
    Protocol::GetKeyWord(clip, "Object", "Object", object);
    Protocol::CloseProtocol(clip);

    // What the paste changes must exist before anything changes.
    if (!InRange(m.CurrentElement, 1, std::min<int>(m.OuterCount, ShaftModel::kMaxOuterElements))) return false;
    // Tested by prefix and not by kind, since links starting with "N024720" count as bearings here
    // although KindOfPair does not list them.
    bool bearing = vbrt::Left(linkage, 9) == "GRP_BEARS" || vbrt::Left(linkage, 7) == "N024720";
    if (m.CalcRunning && bearing) {
        if (!InRange(m.CurrentSupport, 0, m.SupportCount() - 1)) return false;
        // TakeBearing reads the diameter of the element under the support, so that element must
        // exist too.
        if (!InRange(m.Supports[static_cast<size_t>(m.CurrentSupport)].PShaftID, 1, m.OuterCount)) return false;
    } else if (m.CalcRunning && IsDriveCalculation(object)) {
        if (!InRange(m.CurrentLoad, 0, m.LoadCount() - 1)) return false;
    }

    ShaftElement& E = m.Outer(m.CurrentElement);
    bool typeChanged = false;
    if (!m.CalcRunning) {
        int type = ForcedType(kind, E.type());
        typeChanged = type != E.type();
        // Set before P is copied from E, so that both start with the forced type.
        E.at(kFeatureType) = type;
    }
    ShaftElement P = E;
    ReadElement(protocol, "", P, true, m);

    if (m.CalcRunning) {
        if (bearing) TakeBearing(protocol, m);
        else if (IsDriveCalculation(object)) TakeDriveLoads(protocol, m);
    } else if (!object.empty() && vbrt::InStr(vbrt::UCase(Common::GlobalDataFile), vbrt::UCase(object)) > 0) {
        // When the data file's name contains the object's name, the part as read replaces the
        // element whole, without any fitting.
        E = P;
    } else {
        Fit f{m, E, P};
        switch (kind) {
            case PartKind::Bearing: FitBearing(f); break;
            case PartKind::RetainingRing: FitRetainingRing(f, typeChanged); break;
            case PartKind::Key: FitKey(f); break;
            case PartKind::BearingNut: FitBearingNut(f); break;
            case PartKind::BearingWasher: FitBearingWasher(f); break;
            case PartKind::ShaftSection: FitShaftSection(f); break;
            case PartKind::Other: FitOther(f); break;
        }
        E.at(kFeatureType) = P.at(kFeatureType);
        // An element may not end up without length; one of diameter 30 gets 60.
        if (E.l() <= 0) E.at(kLength) = 2 * E.d();
    }
    // The keys may be cleared only now, after ReadElement has used them.
    ClearElementKeys(protocol, "");
    return true;
}

}  // namespace GlobalHridel

namespace PFunctions {

void PasteFromClipboard(const std::string& caption, const std::string& programKey, ShaftModel& model) {
    (void)caption;
    std::shared_ptr<automation::Object> object = Cbase::GetRundholmObject();
    try {
        if (!object) vbrt::Raise(91);
        // The call may change the second and third arguments, so both names are read back below,
        // even when the answer is 0.
        std::vector<automation::Value> args{programKey, Common::GlobalDataFile, Common::GlobalProtocolName};
        int16_t answer = vbrt::CInt(automation::toNumber(object->call("CopyFromClipboard", args)));
        Common::GlobalDataFile = automation::toText(args[1]);
        Common::GlobalProtocolName = automation::toText(args[2]);
        if (answer == 0) return;
        std::string linkage;
        Protocol::GetKeyWord(Common::GlobalProtocolName, "Return", "UsedLinkage", linkage);
        // Without a link text there is nothing to fit, and the paste ends without a message.
        if (linkage.empty()) return;
        // A refused part is raised as an error so that it ends in the same message as a failed
        // call.
        if (!GlobalHridel::LoadLinkedParts(Common::GlobalProtocolName, model)) vbrt::Raise(5);
    } catch (const std::exception&) {
        Tools0::ShowMessage("ERROR in Paste Object", 48, "");
    }
}

}  // namespace PFunctions
