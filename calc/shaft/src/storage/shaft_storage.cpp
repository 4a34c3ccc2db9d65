// The whole-shaft writer and reader of the calculation protocol.

#include "shaft/shaft_storage.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <optional>
#include <sstream>
#include <vector>

#include "shaft/element_keys.h"
#include "shaft/geometry.h"
#include "shaft/inner_elements.h"
#include "shaft/output_vars.h"
#include "shaft/returned_part.h"
#include "shaft/standard_sizes.h"
#include "shaft/shaft_data.h"
#include "shaft/unit_system.h"
#include "forms/dialogs.h"
#include "shell/common.h"
#include "shell/common_functions.h"
#include "shell/consent.h"
#include "shell/exact_numbers.h"
#include "shell/multimsg.h"
#include "shell/protocol.h"
#include "shell/strings_utils.h"
#include "vbrt/numbers.h"
#include "vbrt/numtext.h"
#include "vbrt/strings.h"

namespace GlobalHridel {

namespace {

using StringsUtils::FormatRounded;
// The input values keep their usual form wherever it reads back as the value.
using ExactNumbers::KeepExact;
std::string Exact(const std::string& text, double v, double factor = 1) { return KeepExact(text, v, factor); }

std::string Suffix(int n) { return "_" + std::to_string(n); }
std::string PlainNumber(double v) { return vbrt::CStr(v); }
std::string Blank(double v) { return vbrt::Str(v); }  // " 2", "-1"
std::string Msg(int n) { return MultiMsg::GetProgramMessage(n); }
// A size in a refusal: six significant figures.
std::string Figure(double v) {
    std::ostringstream text;
    text << std::setprecision(6) << v;
    return text.str();
}

// Unit texts: metric message first, inch second.
struct Units {
    bool inch;
    std::string Pick(int mm, int in) const { return Msg(inch ? in : mm); }
    std::string Stress() const { return Pick(115, 241); }
    std::string Density() const { return Pick(117, 246); }
    std::string LineLoad() const { return Pick(119, 242); }
    std::string Compliance() const { return Pick(118, 243); }
    // Forces in lbf, as every other inch unit of force here (lbf ft, lbf/in, µin/lbf) and the
    // beam's; "lb" (240) is the inch mass. Readers take either spelling: units are not read.
    std::string Force() const { return Pick(116, kMsgInchForce); }
    std::string Moment() const { return Pick(114, 239); }
};

void Join(std::string& list, const std::vector<std::string>& items) {
    for (const std::string& item : items) list += "," + item;
}

std::string JoinAll(const std::vector<std::string>& items) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) text += (i ? "," : "") + items[i];
    return text;
}

double ResultAt(const std::vector<double>& values, size_t i) { return i < values.size() ? values[i] : 0.0; }

}  // namespace

void SaveShaftToProtocol(const std::string& protocol, const ShaftModel& m, const ShaftResults& r,
                         const ShaftGraphs& g, int calcState) {
    const std::string& unit = m.Unit;
    Units units{m.IsInch()};
    auto put = [&](const std::string& key, const std::string& value, const std::string& keyUnit) {
        Protocol::PutDataParam(protocol, key, value, keyUnit);
    };
    Protocol::PutGlobalData(protocol, "OutputVars", GetOutputVarList(m));
    Protocol::EraseSection(protocol, "Dynamic");
    Protocol::PutKeyWord(protocol, "Synchronize", "ChangedVars", "");
    Protocol::PutDataFile(protocol, Common::GlobalDataFile);
    Protocol::PutGlobalData(protocol, "Standard", Common::GlobalStandard);
    Protocol::PutGlobalData(protocol, "Language", Common::GlobalLanguage);
    Protocol::PutGlobalData(protocol, "Unit", unit);
    if (m.WriteID) Protocol::PutKeyWord(protocol, "CalcData", "LastID", PlainNumber(m.LastID));
    put("#xavInsPtX", PlainNumber(m.InsPtX), "ND");
    put("#xavCount", PlainNumber(m.OuterCount), "ND");
    Protocol::PutKeyWord(protocol, "Dialog", "FaultCheck", m.FaultCheck ? "1" : "0");

    int count = std::min<int>(m.OuterCount, ShaftModel::kMaxOuterElements);
    std::vector<ElementLists> lists(static_cast<size_t>(std::max(count, 0)) + 1);
    std::string driver = "#xavInsPtX,#xavCount,";
    for (int n = 1; n <= count; ++n) {
        WriteElement(protocol, Suffix(n), FoldAllowances(m, n), m, lists[n]);
        driver += lists[n].driver;
    }
    Protocol::PutKeyWord(protocol, "Torqvane", "Dynamic", "1");
    Protocol::PutKeyWord(protocol, "Dynamic", "DriverList", driver);
    put("#xavAct", PlainNumber(m.CurrentElement), "ND");
    if (m.CurrentElement >= 1 && m.CurrentElement <= count) {
        ElementLists dropped;
        WriteElement(protocol, "", FoldAllowances(m, m.CurrentElement), m, dropped);
    }
    put("Holes", m.HolesKeyMissing ? "00" : PlainNumber(m.InnerCount), "ND");
    for (int h = 1; h <= m.InnerCount && h <= ShaftModel::kMaxInnerElements; ++h) {
        put("HoleD" + Suffix(h), Exact(CommonFunctions::FormatNumber(PlainNumber(m.Inner(h).d())), m.Inner(h).d()), unit);
        put("HoleL" + Suffix(h), Exact(CommonFunctions::FormatNumber(PlainNumber(m.Inner(h).l())), m.Inner(h).l()), unit);
    }

    // Material, settings and results.
    put("mat", m.Material, "ND");
    Protocol::PutKeyWord(protocol, "Material", "MatID", m.MatID);
    Protocol::PutKeyWord(protocol, "Material", "Material", m.Material);
    Protocol::PutKeyWord(protocol, "Material", "Density", PlainNumber(m.Density));
    put("E", PlainNumber(m.E), units.Stress());
    Protocol::PutKeyWord(protocol, "Material", "E", PlainNumber(m.E));
    put("G", PlainNumber(m.G), units.Stress());
    Protocol::PutKeyWord(protocol, "Material", "G", PlainNumber(m.G));
    put("ro", PlainNumber(m.Density), units.Density());
    Protocol::PutKeyWord(protocol, "Material", "ro", PlainNumber(m.Density));
    put("Beta", PlainNumber(m.ShearFactor), "ND");
    put("ndx", PlainNumber(m.ndx), "ND");
    put("Alfa", m.Alfa == 3 ? "HMH" : "Tresca", "ND");
    bool cjk = MultiMsg::GetMessageLanguage() == "TC" || MultiMsg::GetMessageLanguage() == "SC" ||
               MultiMsg::GetMessageLanguage() == "KO";
    put("SigmaMax", FormatRounded(g.SigmaMax, 1), units.Stress());
    put("MaxDeflection", FormatRounded(Vypocet::GetMaxDeflection(m, r), 4),
        cjk ? (m.IsInch() ? "microin" : "microm") : units.Pick(113, 280));
    put("Twist", FormatRounded(g.Twist, 4), cjk ? "degrees" : Msg(80));
    put("mass", FormatRounded(r.ShaftMass, 3), units.Pick(204, 240));
    put("ChkRo", m.SelfWeight ? "1" : "0", "ND");
    put("ChkBeta", m.ShearDeflection ? "1" : "0", "ND");

    // Supports and loads, with the lists of the elements they name.
    std::vector<std::string> L1(lists.size()), L2(lists.size()), L3(lists.size());
    std::vector<std::string> R;
    auto grow = [&](int e, const std::vector<std::string>& l1, const std::vector<std::string>& l2,
                    const std::vector<std::string>& l3) {
        if (e < 1 || e > count) return;
        Join(L1[e], l1);
        Join(L2[e], l2);
        Join(L3[e], l3);
    };
    double toDegrees = 180 / Vypocet::kPi;
    // Deflections in inches keep two decimals more than in millimetres: the same resolution
    // (1e-8 in is 2.5e-7 mm), not two significant figures of a small one.
    const int inchPlaces = m.IsInch() ? 2 : 0, deflectionPlaces = 6 + inchPlaces;
    put("#xavnSupports", Blank(m.SupportCount()), "ND");
    for (int k = 0; k < m.SupportCount(); ++k) {
        const SupportRecord& s = m.Supports[k];
        std::string x = Suffix(k);
        std::vector<std::string> l1{"PXrel" + x, "PF0" + x, "PF1" + x, "PF2" + x, "Pp" + x};
        if (s.TypID >= 1 && s.TypID <= 8) l1.push_back("Pdd" + x);
        if (s.TypID >= 6 && s.TypID <= 8) l1.push_back("Pb" + x);
        grow(s.PShaftID, l1,
             {"PXrel" + x, "PF0" + x, "PF1" + x, "PF2" + x, "Pp" + x, "PFr" + x, "SigmaMax", "MaxDeflection"},
             {"PF0" + x, "PF1" + x, "PF2" + x, "SigmaMax", "MaxDeflection"});
        R.insert(R.end(), {"YS" + x, "RS" + x});
        double deflection = ResultAt(r.SupportDeflection, k), slope = ResultAt(r.SupportSlope, k);
        put("YS" + x, FormatRounded(deflection, deflectionPlaces), unit);
        put("RS" + x, FormatRounded(slope * toDegrees, 6), "deg");
        put("PShaftID" + x, Blank(s.PShaftID), "ND");
        put("PXrel" + x, Exact(FormatRounded(s.PXrel, 5), s.PXrel), unit);
        put("PF0" + x, FormatRounded(s.PF0, 3), units.Force());
        put("PF1" + x, FormatRounded(s.PF1, 3), units.Force());
        put("PFr" + x, FormatRounded(std::hypot(s.PF0, s.PF1), 3), units.Force());
        put("PF2" + x, FormatRounded(s.PF2, 3), units.Force());
        put("TypID" + x, Blank(s.TypID), "ND");
        put("Pdd" + x, Exact(FormatRounded(s.Pdd, 3), s.Pdd), unit);
        put("Pb" + x, Exact(FormatRounded(s.Pb, 3), s.Pb), unit);
        // A bearing's compliance follows from its reactions; the user's own is kept exactly.
        std::string compliance = FormatRounded(s.Pp * (m.IsInch() ? 1e6 : 1000), 8);
        if (s.TypID < 1 || s.TypID > 8) compliance = Exact(compliance, s.Pp, m.IsInch() ? 1e-6 : 0.001);
        put("Pp" + x, compliance, units.Compliance());
        put("axial" + x, Blank(s.axial), "ND");
        put("PV" + x, FormatRounded(deflection, 3 + inchPlaces), unit);
        put("PF" + x, FormatRounded(slope, 7), Msg(120));
    }
    put("#xavnForces", Blank(m.LoadCount()), "ND");
    double momentUnit = m.IsInch() ? 1.0 / 12 : 0.001;
    for (int k = 0; k < m.LoadCount(); ++k) {
        const LoadRecord& load = m.Loads[k];
        std::string x = Suffix(k);
        std::vector<std::string> all{"ZXrel" + x, "ZF0" + x, "ZF1" + x, "ZF2" + x, "ZM0" + x,
                                     "ZM1" + x,   "ZM2" + x, "ZQ0" + x, "ZQ1" + x};
        grow(load.ZShaftID, all, all, std::vector<std::string>(all.begin() + 1, all.end()));
        R.insert(R.end(), {"YF" + x, "RF" + x});
        double deflection = ResultAt(r.LoadDeflection, k), slope = ResultAt(r.LoadSlope, k);
        put("YF" + x, FormatRounded(deflection, deflectionPlaces), unit);
        put("RF" + x, FormatRounded(slope * toDegrees, 6), "deg");
        put("ZShaftID" + x, Blank(load.ZShaftID), "ND");
        put("ZXrel" + x, Exact(FormatRounded(load.ZXrel, 5), load.ZXrel), unit);
        for (int p = 0; p < 3; ++p) {
            double F = p == 0 ? load.ZF0 : p == 1 ? load.ZF1 : load.ZF2;
            put("ZF" + std::to_string(p) + x, Exact(FormatRounded(F, 4), F), units.Force());
        }
        for (int p = 0; p < 3; ++p) {
            double M = p == 0 ? load.ZM0 : p == 1 ? load.ZM1 : load.ZM2;
            put("ZM" + std::to_string(p) + x, Exact(FormatRounded(M * momentUnit, 4), M, m.IsInch() ? 12 : 1000), units.Moment());
        }
        put("ZQ0" + x, Exact(FormatRounded(load.ZQ0, 4), load.ZQ0), units.LineLoad());
        put("ZQ1" + x, Exact(FormatRounded(load.ZQ1, 4), load.ZQ1), units.LineLoad());
        put("ZV" + x, FormatRounded(deflection, deflectionPlaces), unit);
        put("ZF" + x, FormatRounded(slope, 7), Msg(120));
    }

    // Name lists of section "Dynamic".
    std::string results = R.empty() ? "," : "," + JoinAll(R);
    for (int n = 1; n <= count; ++n) {
        const ElementLists& e = lists[n];
        std::string variables = e.variables;
        Protocol::PutKeyWord(protocol, "Dynamic", "Element" + std::to_string(n),
                             variables + ",E,G,ro," + L1[n] + ",SigmaMax,MaxDeflection,Twist,mass" + results);
        Protocol::PutKeyWord(protocol, "Dynamic", "A1" + Suffix(n), e.pictures + L3[n]);
        Protocol::PutKeyWord(protocol, "Dynamic", "A2" + Suffix(n), e.copy);
        Protocol::PutKeyWord(protocol, "Dynamic", "A3" + Suffix(n), "S_Loads.wmf,E,G,ro,mass," + L2[n]);
        Protocol::PutKeyWord(protocol, "Dynamic", "A4" + Suffix(n), "S_Loads.wmf,SigmaMax,MaxDeflection,Twist,mass" + results);
    }
    put("Ready", PlainNumber(calcState), "ND");
}

namespace {

// Reading data parameters and keywords of one protocol. A strict reading (with a fault record)
// takes only finite numbers within their ranges and notes the first value that is not; a
// lenient one (the program's own default shaft file) reads leading numbers as the runtime does.
struct Reading {
    const std::string& protocol;
    Common::LoadFault* fault = nullptr;

    std::string Param(const std::string& key, const std::string& keyUnit, const std::string& defaultText) const {
        std::string value;
        Protocol::GetDataParam(protocol, key, value, keyUnit, defaultText);
        return value;
    }
    std::string Keyword(const std::string& section, const std::string& key) const {
        std::string value;
        Protocol::GetKeyWord(protocol, section, key, value);
        return value;
    }
    bool Has(const std::string& key) const { return !vbrt::Trim(Param(key, "", "")).empty(); }
    // A number of the key (the default when missing) within lo..hi; a strict reading notes what
    // is not and answers `fallback`.
    double Number(const std::string& key, const std::string& keyUnit, const std::string& defaultText,
                  double lo = -HUGE_VAL, double hi = HUGE_VAL, const char* range = "", double fallback = 0) const {
        std::string text = Param(key, keyUnit, defaultText);
        if (!fault) return CommonFunctions::ToDouble(text);
        std::optional<double> v = ExactNumbers::FiniteNumber(text);
        if (!v || *v < lo || *v > hi) {
            // A key the protocol lacks is said missing, never as the default taken for it.
            fault->Note("Data", key, Has(key) ? text : "", v ? range : "");
            return fallback;
        }
        return *v;
    }
    // A whole number lo..hi (a count, an element number, a flag).
    double Whole(const std::string& key, const std::string& defaultText, double lo, double hi) const {
        std::string range = "a whole number " + vbrt::CStr(lo) + " - " + vbrt::CStr(hi);
        std::string text = Param(key, "ND", defaultText);
        if (!fault) return std::floor(CommonFunctions::ToDouble(text));
        std::optional<double> v = ExactNumbers::FiniteNumber(text);
        if (!v || *v != std::floor(*v) || *v < lo || *v > hi) {
            fault->Note("Data", key, Has(key) ? text : "", range);
            return lo;
        }
        return *v;
    }
};

// The element count, from 1 to 25 (a lenient reading takes the first 25 with message 907), and
// the elements with their allowances taken out; false when the protocol holds no element.
bool ReadElements(const Reading& in, ShaftModel& m, int special, const std::string* changed, CalcMessages& messages) {
    double count = 0;
    if (in.fault) {
        count = in.Whole("#xavCount", "0", 1, ShaftModel::kMaxOuterElements);
        if (!in.fault->Empty()) return false;
    } else {
        count = vbrt::Round(in.Number("#xavCount", "ND", "0"));
        if (!(count >= 1)) return false;
        if (count > ShaftModel::kMaxOuterElements) {
            messages.Warning(kMsgTooManyElements, 0, "");
            count = ShaftModel::kMaxOuterElements;
        }
    }
    m.OuterCount = static_cast<int16_t>(count);
    ShaftElement work;
    for (int i = 1; i <= m.OuterCount; ++i) {
        // A stored element has its size: a count beyond the stored elements invents none.
        if (in.fault)
            for (const char* key : {"d", "l"})
                if (!in.Has(key + Suffix(i))) in.fault->Note("Data", key + Suffix(i), "", "the element's size");
        ReadElement(in.protocol, Suffix(i), work, false, m, in.fault);
        // A stored feature has its sizes: none is made up as 0.
        if (in.fault)
            if (std::string key = MissingFeatureKey(in.protocol, Suffix(i), work.type()); !key.empty())
                in.fault->Note("Data", key, "", "the sizes of element " + std::to_string(i) + "'s feature, which " +
                                                    "#xavType" + Suffix(i) + " = " + vbrt::CStr(work.type()) + " names");
        if (!Common::GlobalQuiet)
            work.at(kFeatureType) =
                Module1::WarnUndercutStandard(work.type(), Common::GlobalStandard, Module1::AskConversionInMessageBox);
        m.Outer(i) = work;
        CheckLoadedElement(m, i, special, messages);
        if (changed) ReconcileElementLength(m, i, *changed);
    }
    TakeOutAllowances(m);
    return true;
}

// A stored number as a 16-bit whole number: floored, held to the 16-bit range (not a number: 0).
int16_t Whole16(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<int16_t>(std::clamp<double>(std::floor(value), -32768, 32767));
}

// Material name and constants, calculation settings, supports and loads, whenever stored.
void ReadCalculationData(const Reading& in, ShaftModel& m) {
    Units units{m.IsInch()};
    const bool strict = in.fault != nullptr;
    m.Material = in.Param("mat", "ND", MultiMsg::GetCalcMessage(82));
    if (!in.Param("E", units.Stress(), "").empty()) m.E = in.Number("E", units.Stress(), "");
    if (!in.Param("G", units.Stress(), "").empty()) m.G = in.Number("G", units.Stress(), "");
    if (!in.Param("ro", units.Density(), "").empty()) m.Density = in.Number("ro", units.Density(), "");
    m.ShearFactor = in.Number("Beta", "ND", "1.188");
    if (strict) {
        m.ndx = static_cast<int16_t>(in.Whole("ndx", "600", kMinResultIntervals, kMaxResultIntervals));
    } else {
        double ndx = std::floor(in.Number("ndx", "ND", "600"));
        m.ndx = static_cast<int16_t>(std::clamp<double>(std::isfinite(ndx) ? ndx : 600, -32768, 32767));
    }
    m.Alfa = in.Param("Alfa", "ND", "HMH") == "Tresca" ? 4.0 : 3.0;  // the window's default: HMH
    m.SelfWeight = std::floor(in.Number("ChkRo", "ND", "1")) != 0;
    m.ShearDeflection = std::floor(in.Number("ChkBeta", "ND", "1")) != 0;
    m.ApplyMaterialSwitches();

    // Counts the tables and the calculation can hold; a lenient reading takes none below 0.
    auto count = [&](const std::string& key, const std::string& defaultText, int most) {
        if (strict) return static_cast<size_t>(in.Whole(key, defaultText, 0, most));
        double n = std::floor(in.Number(key, "ND", defaultText));
        return static_cast<size_t>(std::isfinite(n) ? std::clamp<double>(n, 0, most) : 0);
    };
    auto whole16 = [&](const std::string& key, const std::string& defaultText, double lo, double hi) {
        if (strict) return static_cast<int16_t>(in.Whole(key, defaultText, lo, hi));
        return Whole16(in.Number(key, "ND", defaultText));
    };
    // A count names stored items: one no key holds is not made up (a strict reading refuses it
    // naming its first key).
    // One that is stored has its place: neither its element nor its position is made up.
    auto stored = [&](const std::string& countKey, size_t n, int item, const char* what,
                      std::initializer_list<const char*> keys) {
        if (!strict) return;
        bool any = false;
        for (const char* key : keys) any = any || in.Has(key + Suffix(item));
        std::string name = std::string(what) + " " + std::to_string(item + 1);
        if (!any) {
            if (in.Has(countKey))
                in.fault->Note("Data", *keys.begin() + Suffix(item), "",
                               "the keys of " + name + ", which " + countKey + " = " + std::to_string(n) + " names");
            return;
        }
        for (const char* key : {*keys.begin(), *(keys.begin() + 1)})
            if (!in.Has(key + Suffix(item))) in.fault->Note("Data", key + Suffix(item), "", "the place of " + name);
    };
    // A support or load stands on its element, from 0 to its length, and a bearing fits its
    // element, as the calculation takes them: a strict reading refuses what it would refuse, so
    // no road moves one where the protocol does not put it.
    auto placed = [&](const std::string& elementKey, const std::string& xKey, int element, double xrel,
                      const std::string& name) {
        if (!strict || InputRules::OnElement(m, element, xrel)) return;
        if (element < 1 || element > m.OuterCount)
            in.fault->Note("Data", elementKey, in.Param(elementKey, "ND", ""),
                           "an element 1 - " + std::to_string(m.OuterCount) + " for " + name);
        else
            in.fault->Note("Data", xKey, in.Param(xKey, m.Unit, ""),
                           "0 - " + Figure(m.Outer(element).l()) + " " + m.Unit + " for " + name + " on element " +
                               std::to_string(element));
    };
    size_t supports = count("#xavnSupports", "0", kMaxSupports);
    m.Supports.assign(supports, SupportRecord{});
    for (int j = 0; j < m.SupportCount(); ++j) {
        SupportRecord& s = m.Supports[j];
        std::string x = Suffix(j);
        stored("#xavnSupports", supports, j, "support", {"PShaftID", "PXrel", "TypID", "Pdd", "Pb", "Pp", "axial"});
        s.PShaftID = whole16("PShaftID" + x, "1", 1, ShaftModel::kMaxOuterElements);
        s.PXrel = in.Number("PXrel" + x, m.Unit, "0");
        s.TypID = whole16("TypID" + x, "0", 0, 8);
        s.Pdd = in.Number("Pdd" + x, m.Unit, "0");
        // No width stored: the calculation page's first one, 10 mm or 0.4 in (not 10 in).
        s.Pb = in.Number("Pb" + x, m.Unit, m.IsInch() ? "0.4" : "10");
        s.Pp = in.Number("Pp" + x, units.Compliance(), "0", 0, HUGE_VAL, "0 or more") * (m.IsInch() ? 1e-6 : 0.001);
        s.axial = whole16("axial" + x, "0", 0, 1);
        const std::string name = "support " + std::to_string(j + 1);
        placed("PShaftID" + x, "PXrel" + x, s.PShaftID, s.PXrel, name);
        if (strict && InputRules::OnElement(m, s.PShaftID, s.PXrel) && !InputRules::Bearing(m, s)) {
            const double d = m.Outer(s.PShaftID).d();
            if (!(s.Pdd > d))
                in.fault->Note("Data", "Pdd" + x, in.Param("Pdd" + x, m.Unit, ""),
                               "above " + Figure(d) + " " + m.Unit + ", the diameter of element " +
                                   std::to_string(s.PShaftID) + " in the bearing of " + name);
            else
                in.fault->Note("Data", "Pb" + x, in.Param("Pb" + x, m.Unit, ""),
                               Figure(InputRules::MinBearingWidth(m)) + " " + m.Unit + " or more for the roller bearing of " + name);
        }
    }
    size_t loads = count("#xavnForces", supports >= 2 ? "1" : "0", kMaxLoads);
    m.Loads.assign(loads, LoadRecord{});
    double moment = m.IsInch() ? 12 : 1000;
    for (int k = 0; k < m.LoadCount(); ++k) {
        LoadRecord& load = m.Loads[k];
        std::string x = Suffix(k);
        stored("#xavnForces", loads, k, "load",
               {"ZShaftID", "ZXrel", "ZF0", "ZF1", "ZF2", "ZM0", "ZM1", "ZM2", "ZQ0", "ZQ1"});
        load.ZShaftID = whole16("ZShaftID" + x, "1", 1, ShaftModel::kMaxOuterElements);
        load.ZXrel = in.Number("ZXrel" + x, m.Unit, "0");
        load.ZF0 = in.Number("ZF0" + x, units.Force(), "0");
        load.ZF1 = in.Number("ZF1" + x, units.Force(), "0");
        load.ZF2 = in.Number("ZF2" + x, units.Force(), "0");
        load.ZM0 = in.Number("ZM0" + x, units.Moment(), "0") * moment;
        load.ZM1 = in.Number("ZM1" + x, units.Moment(), "0") * moment;
        load.ZM2 = in.Number("ZM2" + x, units.Moment(), "0") * moment;
        load.ZQ0 = in.Number("ZQ0" + x, units.LineLoad(), "0");
        load.ZQ1 = in.Number("ZQ1" + x, units.LineLoad(), "0");
        placed("ZShaftID" + x, "ZXrel" + x, load.ZShaftID, load.ZXrel, "load " + std::to_string(k + 1));
    }
}

// The protocol's unit system against the program's. A program without one takes the
// protocol's. Otherwise the user is asked whether to keep the program's units (never in quiet
// or automatic runs: they calculate in the protocol's units, as a question nobody answers
// does). The shaft is read in the protocol's units (what the model keeps from before is
// converted into them first); the answer is the unit system to convert the loaded shaft back
// into, empty for none.
std::string ChooseUnitSystem(const std::string& protocol, ShaftModel& m) {
    std::string unit;
    Protocol::GetGlobalData(protocol, "Unit", unit);
    std::string stored = unit == "in" ? "in" : "mm";
    std::string own = m.Unit.empty() ? stored : m.IsInch() ? "in" : "mm";
    std::string keep;
    if (stored != own && !Common::GlobalQuiet && !Common::GlobalAutomatic) {
        if (Consent::Agreed(Msg(kMsgOtherUnits) + stored + "\r\n" + Msg(kMsgKeepUnits),
                            forms::vbYesNo + forms::vbQuestion, Msg(0)))
            keep = own;
    }
    m.Unit = own;
    ConvertShaftUnits(m, stored);
    return keep;
}

// The bores: "00" (none, hole editing off) or 0..6, each with its diameter and length.
void ReadBores(const Reading& in, ShaftModel& m) {
    std::string holes = in.Param("Holes", "ND", "00");
    m.HolesKeyMissing = holes == "00" && Common::GlobalRecalc;
    double holeCount = 0;
    if (holes == "00")
        holeCount = 0;
    else if (in.fault)
        holeCount = in.Whole("Holes", "00", 0, ShaftModel::kMaxInnerElements);
    else
        holeCount = std::clamp<double>(vbrt::Round(vbrt::Val(holes)), 0, ShaftModel::kMaxInnerElements);
    m.InnerCount = static_cast<int16_t>(holeCount);
    for (int k = 1; k <= m.InnerCount; ++k) {
        ShaftElement& bore = m.Inner(k);
        bore.at(kDiameter) = in.Number("HoleD" + Suffix(k), m.Unit, "0", 0, HUGE_VAL, "0 or more");
        bore.at(kLength) = in.Number("HoleL" + Suffix(k), m.Unit, "0", 0, HUGE_VAL, "0 or more");
        // A counted bore has its size: none is made up, none taken as solid.
        if (in.fault)
            for (const char* key : {"HoleD", "HoleL"})
                if (!in.Has(key + Suffix(k)))
                    in.fault->Note("Data", key + Suffix(k), "", "the size of bore " + std::to_string(k) + ", which Holes = " + holes + " names");
    }
    // Every mode reads the row as the window holds it, so all of them calculate the same bore.
    if (in.fault && in.fault->Empty() && !InnerElements::SettleLoadedBores(m))
        in.fault->Note("Data", "Holes", holes,
                       "at most " + std::to_string(ShaftModel::kMaxInnerElements - 1) +
                           " bores unless the last one, of diameter 0, is the solid rest");
    m.CurrentInnerElement = m.InnerCount ? 1 : 0;
}

void Refuse(const Common::LoadFault& fault, CalcMessages& messages, Common::LoadFault* refused) {
    messages.Warning(kMsgRefusedLoad, 0, fault.Describe());
    if (refused) *refused = fault;
}

}  // namespace

bool LoadShaftFromProtocol(const std::string& protocol, ShaftModel& model, int special, CalcMessages& messages,
                           Common::LoadFault* refused) {
    // Everything is read into a copy and checked; the model and the protocol change only when
    // the whole shaft was read.
    ShaftModel m = model;
    Common::LoadFault fault;
    Reading in{protocol, &fault};
    if (m.WriteID) m.LastID = static_cast<int32_t>(vbrt::Round(vbrt::Val(in.Keyword("CalcData", "LastID"))));
    std::string changed = vbrt::UCase(in.Keyword("Synchronize", "ChangedVars"));
    auto consumeChanges = [&] {
        Protocol::PutKeyWord(protocol, "Debug", "ChangedVars", changed);
        Protocol::PutKeyWord(protocol, "Synchronize", "ChangedVars", "");
    };

    // A linked part names its element: group, "~", group, "~", element number.
    std::string linkage, pair;
    if (Protocol::GetKeyWord(protocol, "Return", "USEDLINKAGE", linkage) > 0) {
        long first = vbrt::InStr(linkage, "~");
        if (first > 0) {
            long second = vbrt::InStr(first + 1, linkage, "~");
            double n = vbrt::Round(vbrt::Val(vbrt::Mid(linkage, second + 1)));
            if (second > 0) pair = vbrt::Left(linkage, second - 1);
            if (n >= 1 && n <= m.OuterCount) m.CurrentElement = static_cast<int16_t>(n);
        }
    } else {
        linkage.clear();
    }
    std::string count = vbrt::Trim(in.Param("#xavCount", "ND", "0"));
    std::string keep = ChooseUnitSystem(protocol, m);
    ShaftElement part;  // read in the protocol's units
    ReadElement(protocol, "", part, false, m, &fault);
    if (count == "0") {
        bool hasPart = !linkage.empty() || !vbrt::Trim(in.Param("#xavType", "ND", "")).empty();
        // Stored elements under a count of 0 are not a new calculation.
        if (!hasPart && in.Has("d_1"))
            fault.Note("Data", "#xavCount", in.Has("#xavCount") ? count : "", "the number of the stored elements");
        if (!fault.Empty()) {
            Refuse(fault, messages, refused);
            return false;
        }
        consumeChanges();
        // A protocol with neither a shaft nor a part (a new calculation) leaves the shaft alone.
        if (!hasPart) {
            model = m;
            return false;
        }
        // No shaft but one part returned by the CAD host.
        FitReturnedPart(protocol, m, part, linkage, pair);
        AssignMissingElementIDs(m);
        if (!keep.empty()) ConvertShaftUnits(m, keep);
        model = m;
        return false;
    }
    m.FaultCheck = vbrt::Trim(in.Keyword("Dialog", "FaultCheck")) == "1";

    ReadElements(in, m, special, &changed, messages);
    double current = vbrt::Round(vbrt::Val(in.Param("#xavAct", "ND", "1")));
    m.CurrentElement = static_cast<int16_t>(current >= 1 && current <= m.OuterCount ? current : 1);

    std::string insertion = vbrt::Trim(in.Param("#xavInsPtX", "ND", ""));
    if (insertion.empty()) insertion = vbrt::Trim(in.Param("InsPtX", "ND", "0"));
    m.InsPtX = vbrt::Val(insertion);
    if (!std::isfinite(m.InsPtX)) fault.Note("Data", "#xavInsPtX", insertion, "");

    ReadBores(in, m);
    ReadCalculationData(in, m);
    if (!fault.Empty()) {
        Refuse(fault, messages, refused);
        return false;
    }
    Module1::GetElementAtPosition(m, m.InsPtX, m.InsPtX, m.InsPtElement);
    m.MatID = in.Keyword("Material", "MatID");
    AssignMissingElementIDs(m);
    if (!keep.empty()) ConvertShaftUnits(m, keep);
    consumeChanges();
    model = m;
    return true;
}

bool ReadShaftData(const std::string& protocol, ShaftModel& m, int special, CalcMessages& messages) {
    std::string name = protocol;
    Protocol::OpenProtocol(name);
    Reading in{name};
    bool read = ReadElements(in, m, special, nullptr, messages);
    if (read) ReadCalculationData(in, m);
    Protocol::CloseProtocol(name);
    return read;
}

}  // namespace GlobalHridel
