// The whole-shaft writer and reader of the calculation protocol.

#include "shaft/shaft_storage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "shaft/element_keys.h"
#include "shaft/geometry.h"
#include "shaft/output_vars.h"
#include "shaft/returned_part.h"
#include "shaft/standard_sizes.h"
#include "shaft/shaft_data.h"
#include "shaft/unit_system.h"
#include "forms/dialogs.h"
#include "shell/common.h"
#include "shell/common_functions.h"
#include "shell/multimsg.h"
#include "shell/protocol.h"
#include "shell/strings_utils.h"
#include "vbrt/numbers.h"
#include "vbrt/numtext.h"
#include "vbrt/strings.h"

namespace GlobalHridel {

namespace {

using StringsUtils::FormatRounded;

std::string Suffix(int n) { return "_" + std::to_string(n); }
std::string Plain(double v) { return vbrt::CStr(v); }
std::string Blank(double v) { return vbrt::Str(v); }  // " 2", "-1"
std::string Msg(int n) { return MultiMsg::GetProgramMessage(n); }

// Unit texts: metric message first, inch second.
struct Units {
    bool inch;
    std::string Pick(int mm, int in) const { return Msg(inch ? in : mm); }
    std::string Stress() const { return Pick(115, 241); }
    std::string Density() const { return Pick(117, 246); }
    std::string LineLoad() const { return Pick(119, 242); }
    std::string Compliance() const { return Pick(118, 243); }
    std::string Force() const { return Pick(116, 240); }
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
    Protocol::PutDataFile(protocol, m.DataFile);
    Protocol::PutGlobalData(protocol, "Standard", Common::GlobalStandard);
    Protocol::PutGlobalData(protocol, "Language", Common::GlobalLanguage);
    Protocol::PutGlobalData(protocol, "Unit", unit);
    if (m.WriteID) Protocol::PutKeyWord(protocol, "CalcData", "LastID", Plain(m.LastID));
    put("#xavInsPtX", Plain(m.InsPtX), "ND");
    put("#xavCount", Plain(m.OuterCount), "ND");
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
    put("#xavAct", Plain(m.CurrentElement), "ND");
    if (m.CurrentElement >= 1 && m.CurrentElement <= count) {
        ElementLists dropped;
        WriteElement(protocol, "", FoldAllowances(m, m.CurrentElement), m, dropped);
    }
    put("Holes", m.HolesKeyMissing ? "00" : Plain(m.InnerCount), "ND");
    for (int h = 1; h <= m.InnerCount && h <= ShaftModel::kMaxInnerElements; ++h) {
        put("HoleD" + Suffix(h), CommonFunctions::FormatNumber(Plain(m.Inner(h).d())), unit);
        put("HoleL" + Suffix(h), CommonFunctions::FormatNumber(Plain(m.Inner(h).l())), unit);
    }

    // Material, settings and results.
    put("mat", m.Material, "ND");
    Protocol::PutKeyWord(protocol, "Material", "MatID", m.MatID);
    Protocol::PutKeyWord(protocol, "Material", "Material", m.Material);
    Protocol::PutKeyWord(protocol, "Material", "Density", Plain(m.Density));
    put("E", Plain(m.E), units.Stress());
    Protocol::PutKeyWord(protocol, "Material", "E", Plain(m.E));
    put("G", Plain(m.G), units.Stress());
    Protocol::PutKeyWord(protocol, "Material", "G", Plain(m.G));
    put("ro", Plain(m.Density), units.Density());
    Protocol::PutKeyWord(protocol, "Material", "ro", Plain(m.Density));
    put("Beta", Plain(m.ShearFactor), "ND");
    put("ndx", Plain(m.ndx), "ND");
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
        put("YS" + x, FormatRounded(deflection, 6), unit);
        put("RS" + x, FormatRounded(slope * toDegrees, 6), "deg");
        put("PShaftID" + x, Blank(s.PShaftID), "ND");
        put("PXrel" + x, FormatRounded(s.PXrel, 5), unit);
        put("PF0" + x, FormatRounded(s.PF0, 3), units.Force());
        put("PF1" + x, FormatRounded(s.PF1, 3), units.Force());
        put("PFr" + x, FormatRounded(std::hypot(s.PF0, s.PF1), 3), units.Force());
        put("PF2" + x, FormatRounded(s.PF2, 3), units.Force());
        put("TypID" + x, Blank(s.TypID), "ND");
        put("Pdd" + x, FormatRounded(s.Pdd, 3), unit);
        put("Pb" + x, FormatRounded(s.Pb, 3), unit);
        put("Pp" + x, FormatRounded(s.Pp * (m.IsInch() ? 1e6 : 1000), 8), units.Compliance());
        put("axial" + x, Blank(s.axial), "ND");
        put("PV" + x, FormatRounded(deflection, 3), unit);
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
        put("YF" + x, FormatRounded(deflection, 6), unit);
        put("RF" + x, FormatRounded(slope * toDegrees, 6), "deg");
        put("ZShaftID" + x, Blank(load.ZShaftID), "ND");
        put("ZXrel" + x, FormatRounded(load.ZXrel, 5), unit);
        for (int p = 0; p < 3; ++p) {
            double F = p == 0 ? load.ZF0 : p == 1 ? load.ZF1 : load.ZF2;
            put("ZF" + std::to_string(p) + x, FormatRounded(F, 4), units.Force());
        }
        for (int p = 0; p < 3; ++p) {
            double M = p == 0 ? load.ZM0 : p == 1 ? load.ZM1 : load.ZM2;
            put("ZM" + std::to_string(p) + x, FormatRounded(M * momentUnit, 4), units.Moment());
        }
        put("ZQ0" + x, FormatRounded(load.ZQ0, 4), units.LineLoad());
        put("ZQ1" + x, FormatRounded(load.ZQ1, 4), units.LineLoad());
        put("ZV" + x, FormatRounded(deflection, 6), unit);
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
    put("Ready", Plain(calcState), "ND");
}

namespace {

// Reading data parameters and keywords of one protocol.
struct Reading {
    const std::string& protocol;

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
    static double Number(std::string text) { return CommonFunctions::ToDouble(text); }
};

// The element count (at most 25, with message 907) and the elements with their allowances taken
// out; false when the protocol holds no element.
bool ReadElements(const Reading& in, ShaftModel& m, int special, const std::string* changed, CalcMessages& messages) {
    double count = vbrt::Round(Reading::Number(in.Param("#xavCount", "ND", "0")));
    if (!(count >= 1)) return false;
    if (count > ShaftModel::kMaxOuterElements) {
        messages.Warning(kMsgTooManyElements, 0, "");
        count = ShaftModel::kMaxOuterElements;
    }
    m.OuterCount = static_cast<int16_t>(count);
    ShaftElement work;
    for (int i = 1; i <= m.OuterCount; ++i) {
        ReadElement(in.protocol, Suffix(i), work, false, m);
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
    auto number = Reading::Number;
    m.Material = in.Param("mat", "ND", MultiMsg::GetCalcMessage(82));
    std::string text = in.Param("E", units.Stress(), "");
    if (!text.empty()) m.E = number(text);
    text = in.Param("G", units.Stress(), "");
    if (!text.empty()) m.G = number(text);
    text = in.Param("ro", units.Density(), "");
    if (!text.empty()) m.Density = number(text);
    m.ShearFactor = number(in.Param("Beta", "ND", "1.188"));
    m.ndx = Whole16(number(in.Param("ndx", "ND", "600")));
    m.Alfa = in.Param("Alfa", "ND", "") == "HMH" ? 3.0 : 4.0;
    m.SelfWeight = std::floor(number(in.Param("ChkRo", "ND", "1"))) != 0;
    m.ShearDeflection = std::floor(number(in.Param("ChkBeta", "ND", "1"))) != 0;
    m.ApplyMaterialSwitches();

    double supports = std::max(0.0, std::floor(number(in.Param("#xavnSupports", "ND", "0"))));
    m.Supports.assign(static_cast<size_t>(supports), SupportRecord{});
    for (int j = 0; j < m.SupportCount(); ++j) {
        SupportRecord& s = m.Supports[j];
        std::string x = Suffix(j);
        s.PShaftID = Whole16(number(in.Param("PShaftID" + x, "ND", "1")));
        s.PXrel = number(in.Param("PXrel" + x, m.Unit, "0"));
        s.TypID = Whole16(number(in.Param("TypID" + x, "ND", "0")));
        s.Pdd = number(in.Param("Pdd" + x, m.Unit, "0"));
        s.Pb = number(in.Param("Pb" + x, m.Unit, "10"));
        s.Pp = number(in.Param("Pp" + x, units.Compliance(), "0")) * (m.IsInch() ? 1e-6 : 0.001);
        s.axial = Whole16(number(in.Param("axial" + x, "ND", "0")));
    }
    double loads = std::max(0.0, std::floor(number(in.Param("#xavnForces", "ND", supports >= 2 ? "1" : "0"))));
    m.Loads.assign(static_cast<size_t>(loads), LoadRecord{});
    double moment = m.IsInch() ? 12 : 1000;
    for (int k = 0; k < m.LoadCount(); ++k) {
        LoadRecord& load = m.Loads[k];
        std::string x = Suffix(k);
        load.ZShaftID = Whole16(number(in.Param("ZShaftID" + x, "ND", "1")));
        load.ZXrel = number(in.Param("ZXrel" + x, m.Unit, "0"));
        load.ZF0 = number(in.Param("ZF0" + x, units.Force(), "0"));
        load.ZF1 = number(in.Param("ZF1" + x, units.Force(), "0"));
        load.ZF2 = number(in.Param("ZF2" + x, units.Force(), "0"));
        load.ZM0 = number(in.Param("ZM0" + x, units.Moment(), "0")) * moment;
        load.ZM1 = number(in.Param("ZM1" + x, units.Moment(), "0")) * moment;
        load.ZM2 = number(in.Param("ZM2" + x, units.Moment(), "0")) * moment;
        load.ZQ0 = number(in.Param("ZQ0" + x, units.LineLoad(), "0"));
        load.ZQ1 = number(in.Param("ZQ1" + x, units.LineLoad(), "0"));
    }
}

// The protocol's unit system against the program's. A program without one takes the
// protocol's. Otherwise the user is asked whether to keep the program's units (never in quiet
// or automatic runs: they calculate in the protocol's units). The shaft is read in the
// protocol's units (what the model keeps from before is converted into them first); the
// answer is the unit system to convert the loaded shaft back into, empty for none.
std::string ChooseUnitSystem(const std::string& protocol, ShaftModel& m) {
    std::string unit;
    Protocol::GetGlobalData(protocol, "Unit", unit);
    std::string stored = unit == "in" ? "in" : "mm";
    std::string own = m.Unit.empty() ? stored : m.IsInch() ? "in" : "mm";
    std::string keep;
    if (stored != own && !Common::GlobalQuiet && !Common::GlobalAutomatic) {
        int answer = forms::MsgBox(Msg(kMsgOtherUnits) + stored + "\r\n" + Msg(kMsgKeepUnits),
                                   forms::vbYesNo + forms::vbQuestion, Msg(0));
        if (answer == forms::vbYes) keep = own;
    }
    m.Unit = own;
    ConvertShaftUnits(m, stored);
    return keep;
}

}  // namespace

bool LoadShaftFromProtocol(const std::string& protocol, ShaftModel& m, int special, CalcMessages& messages) {
    Reading in{protocol};
    if (m.WriteID) m.LastID = static_cast<int32_t>(vbrt::Round(vbrt::Val(in.Keyword("CalcData", "LastID"))));
    std::string changed = vbrt::UCase(in.Keyword("Synchronize", "ChangedVars"));
    Protocol::PutKeyWord(protocol, "Debug", "ChangedVars", changed);
    Protocol::PutKeyWord(protocol, "Synchronize", "ChangedVars", "");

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
    std::string count = in.Param("#xavCount", "ND", "0");
    std::string keep = ChooseUnitSystem(protocol, m);
    ShaftElement part;  // read in the protocol's units
    ReadElement(protocol, "", part, false, m);
    if (count == "0") {
        // A protocol with neither a shaft nor a part (a new calculation) leaves the shaft alone.
        if (linkage.empty() && vbrt::Trim(in.Param("#xavType", "ND", "")).empty()) return false;
        // No shaft but one part returned by the CAD host.
        FitReturnedPart(protocol, m, part, linkage, pair);
        AssignMissingElementIDs(m);
        if (!keep.empty()) ConvertShaftUnits(m, keep);
        return false;
    }
    m.FaultCheck = vbrt::Trim(in.Keyword("Dialog", "FaultCheck")) == "1";

    if (!ReadElements(in, m, special, &changed, messages)) return false;
    double current = vbrt::Round(vbrt::Val(in.Param("#xavAct", "ND", "1")));
    m.CurrentElement = static_cast<int16_t>(current >= 1 && current <= m.OuterCount ? current : 1);

    std::string insertion = vbrt::Trim(in.Param("#xavInsPtX", "ND", ""));
    if (insertion.empty()) insertion = vbrt::Trim(in.Param("InsPtX", "ND", "0"));
    m.InsPtX = vbrt::Val(insertion);
    Module1::GetElementAtPosition(m, m.InsPtX, m.InsPtX, m.InsPtElement);

    std::string holes = in.Param("Holes", "ND", "00");
    m.HolesKeyMissing = holes == "00" && Common::GlobalRecalc;
    double holeCount = vbrt::Round(vbrt::Val(holes));
    m.InnerCount = static_cast<int16_t>(std::clamp<double>(holeCount, 0, ShaftModel::kMaxInnerElements));
    float end = 0;
    for (int k = 1; k <= m.InnerCount; ++k) {
        ShaftElement& bore = m.Inner(k);
        bore.at(kDiameter) = Reading::Number(in.Param("HoleD" + Suffix(k), m.Unit, "0"));
        bore.at(kLength) = Reading::Number(in.Param("HoleL" + Suffix(k), m.Unit, "0"));
        end += static_cast<float>(bore.l());
        bore.drawnStart = end;
    }
    m.CurrentInnerElement = m.InnerCount ? 1 : 0;

    ReadCalculationData(in, m);
    m.MatID = in.Keyword("Material", "MatID");
    AssignMissingElementIDs(m);
    if (!keep.empty()) ConvertShaftUnits(m, keep);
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
