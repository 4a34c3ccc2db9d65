// The beam's writer and loader of the calculation protocol.

#include "beam/beam_storage.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "beam/beam_report.h"
#include "beam/calculation.h"
#include "beam/section_library.h"
#include "shell/common_functions.h"
#include "shell/exact_numbers.h"
#include "shell/multimsg.h"
#include "shell/protocol.h"
#include "shell/strings_utils.h"
#include "vbrt/numbers.h"
#include "vbrt/numtext.h"
#include "vbrt/strings.h"

namespace BeamGlb {

namespace {

using StringsUtils::FormatRounded;
// The input values keep their usual form wherever it reads back as the value.
std::string Exact(const std::string& text, double v, double factor = 1, bool divided = false) {
    // factor and divided describe how the reader turns the text back into the value. An inch
    // density is read as text / 1728, so it passes 1728 and true; a metric one is read as text *
    // 1e-9.
    return ExactNumbers::KeepExact(text, v, factor, divided);
}

std::string Msg(int n) { return MultiMsg::GetProgramMessage(n); }
std::string Suffix(int n) { return "_" + std::to_string(n); }
std::string Int(int n) { return std::to_string(n); }

// Unit texts of the protocol: program message (metric, inch) or the unit system's own texts.
struct Units {
    // Set once from the model. It selects the message texts as well as the conversion factors, so
    // a text and its number stay in the same unit system.
    bool inch;
    std::string unit;
    std::string Pick(int mm, int in) const { return Msg(inch ? in : mm); }
    std::string Length() const { return unit; }
    std::string Deflection() const { return Pick(66, 251); }
    std::string Moment() const { return Pick(67, 239); }
    std::string Stress() const { return Pick(68, 241); }
    std::string Density() const { return Pick(70, 246); }
    std::string LineLoad() const { return Pick(72, 242); }
    std::string Mass() const { return Pick(74, 331); }
    std::string Area() const { return Pick(76, 252); }
    std::string Modulus() const { return Pick(77, 253); }
    std::string Inertia() const { return Pick(78, 254); }
    std::string Force() const { return inch ? "lbf" : "N"; }
    std::string Compliance() const { return inch ? "µin/lbf" : "µm/N"; }
    // Moments are divided by this when written and multiplied by it when read: a metric model
    // value of 5000 is stored as 5.
    double MomentDivisor() const { return inch ? 12.0 : 1000.0; }
    // The opposite direction to the moments: written values are multiplied and read values
    // divided. A compliance of 0.002 mm/N is stored as 2 µm/N.
    double ComplianceFactor() const { return inch ? 1000000.0 : 1000.0; }
};

// Number texts read back: the first "," becomes "." and the leading number is taken.
double Number(std::string text) { return CommonFunctions::ToDouble(text); }

// Whole numbers of the protocol, within 16 bits: rounded (halves to even) or the floor.
int Clamp16(double v) { return static_cast<int>(std::max(-32768.0, std::min(32767.0, v))); }
// An infinite or NaN reading gives 0 rather than a limit of the range, while a finite 70000
// becomes 32767.
int Rounded(const std::string& text) {
    double v = vbrt::Val(text);
    return std::isfinite(v) ? Clamp16(vbrt::Round(v, 0)) : 0;
}
// Takes the number through Number, so a decimal comma is accepted here. The floor goes downwards
// for negative texts too: "-1,5" gives -2.
int Floor(const std::string& text) {
    double v = Number(text);
    return std::isfinite(v) ? Clamp16(std::floor(v)) : 0;
}

// Reads data parameters. A strict reader (with a fault record) takes only finite numbers and
// notes the first text that is not one; otherwise leading numbers are read as the runtime does.
class Reader {
public:
    // The protocol text is copied, but the units are kept by reference, so the Units object must
    // outlive the reader. Without a fault pointer the reader is lenient.
    Reader(const std::string& protocol, const Units& units, Common::LoadFault* fault = nullptr)
        : p_(protocol), u_(units), fault_(fault) {}
    std::string Text(const std::string& key, const std::string& unit, const std::string& fallback) const {
        std::string value;
        Protocol::GetDataParam(p_, key, value, unit, fallback);
        return value;
    }
    double Value(const std::string& key, const std::string& unit, const std::string& fallback) const {
        const std::string text = Text(key, unit, fallback);
        if (!fault_) return Number(text);
        // A text that is not a finite number is noted and read as 0, and reading goes on. The
        // caller has to look at the fault record before it uses anything it read.
        std::optional<double> v = ExactNumbers::FiniteNumber(text);
        if (!v) fault_->Note("Data", key, text, "");
        return v.value_or(0);
    }
    // A whole number lo..hi of the key (the fallback when missing); strictly read, anything else
    // is the load's fault.
    int Whole(const std::string& key, const std::string& fallback, int lo, int hi, bool round = false) const {
        // The round flag matters only to a lenient reader, where it chooses between rounding and
        // the floor. The limits lo and hi are applied only by a strict one.
        const std::string text = Text(key, "ND", fallback);
        if (!fault_) return round ? Rounded(text) : Floor(text);
        std::optional<double> v = ExactNumbers::FiniteNumber(text);
        // The empty optional is tested first, so the later tests may dereference it. The range
        // test also keeps the conversion to int below within bounds. "3.0" passes, "3.5" is a
        // fault.
        if (!v || *v != std::floor(*v) || *v < lo || *v > hi) {
            fault_->Note("Data", key, text, "a whole number " + std::to_string(lo) + " - " + std::to_string(hi));
            // The lower limit keeps the rest of the reading workable: a bad element count still
            // gives one element, so Element(1) exists until the load is refused.
            return lo;
        }
        return static_cast<int>(*v);
    }
    // A key that is present but blank counts as missing.
    bool Has(const std::string& key) const { return !vbrt::Trim(Text(key, "", "")).empty(); }
    // A value of a stored element: a strict reader takes no fallback for it.
    double Stored(const std::string& key, const std::string& unit, const char* mm, const char* in) const {
        // Presence is tested before the value because Value would otherwise put in the default,
        // and a stored element without its length would be calculated with 1000 mm.
        if (fault_ && !Has(key)) {
            fault_->Note("Data", key, "", "the stored element's value");
            return 0;
        }
        return Value(key, unit, mm, in);
    }
    Common::LoadFault* fault() const { return fault_; }
    // The fallback of the unit system in use.
    double Value(const std::string& key, const std::string& unit, const char* mm, const char* in) const {
        return Value(key, unit, u_.inch ? in : mm);
    }
    const std::string& protocol() const { return p_; }

private:
    std::string p_;
    const Units& u_;
    Common::LoadFault* fault_;
};

// The UserSection parameters in block order with their metric and inch defaults.
struct SectionParam {
    const char* name;
    // Null for P2_n, which is an int16_t and so cannot be reached through a pointer to a double
    // member. Code that walks the table has to handle that row on its own.
    double UserSection::* value;
    const char* mm;
    const char* in;
};
// The reader, the writer and the DriverList text all walk this table, so a new row is read, saved
// and listed together, in this order. Lengths are assumed for every row except P3_alfa, which is
// recognised by its name and stored in radians.
const SectionParam kSectionParams[] = {
    {"P1_D", &UserSection::P1_D, "40", "2"},         {"P1_d_x", &UserSection::P1_d_x, "32", "1.5"},
    {"P2_d", &UserSection::P2_d, "40", "2"},         {"P2_n", nullptr, "4", "4"},
    {"P3_B", &UserSection::P3_B, "40", "2"},         {"P3_H", &UserSection::P3_H, "40", "2"},
    {"P3_b_x", &UserSection::P3_b_x, "32", "1.5"},   {"P3_h_x", &UserSection::P3_h_x, "32", "1.5"},
    {"P3_alfa", &UserSection::P3_alfa, "0", "0"},    {"P4_B", &UserSection::P4_B, "40", "2"},
    {"P4_H", &UserSection::P4_H, "40", "2"},         {"P5_B", &UserSection::P5_B, "40", "2"},
    {"P5_H", &UserSection::P5_H, "50", "3"},         {"P5_b_x", &UserSection::P5_b_x, "20", "1"},
    {"P6_B", &UserSection::P6_B, "90", "2.281"},     {"P6_H", &UserSection::P6_H, "200", "8"},
    {"P6_b_x", &UserSection::P6_b_x, "90", "2.281"}, {"P6_t", &UserSection::P6_t, "7.1", "0.135"},
    {"P6_t1", &UserSection::P6_t1, "11.3", "0.189"}, {"P6_t2", &UserSection::P6_t2, "11.3", "0.189"},
    {"P7_B", &UserSection::P7_B, "60", "2.1"},       {"P7_H", &UserSection::P7_H, "60", "2.1"},
    {"P7_t1", &UserSection::P7_t1, "5", "0.125"},    {"P7_t2", &UserSection::P7_t2, "5", "0.125"},
    {"P8_B", &UserSection::P8_B, "55", "1.584"},     {"P8_H", &UserSection::P8_H, "120", "4"},
    {"P8_h_x", &UserSection::P8_h_x, "107.4", "3.632"}, {"P8_t", &UserSection::P8_t, "6.3", "0.184"},
};

// Entry i belongs to shape i + 1, the numbering of P_Curr. After the picture name come parameter
// names that must match those in kSectionParams.
const char* kShapeLists[8] = {"tr.wmf,P1_D,P1_d_x", "nuh.wmf,P2_d,P2_n", "obd.wmf,P3_B,P3_H,P3_b_x,P3_h_x,P3_alfa",
                              "troj.wmf,P4_B,P4_H", "lich.wmf,P5_B,P5_H,P5_b_x", "I.wmf,P6_B,P6_H,P6_b_x,P6_t,P6_t1,P6_t2",
                              "L.wmf,P7_B,P7_H,P7_t1,P7_t2", "U.wmf,P8_B,P8_H,P8_h_x,P8_t"};

// The comma is placed only when the list already holds something, so an empty list can be started
// here without a leading comma.
void Append(std::string& list, const std::vector<std::string>& items) {
    for (const std::string& item : items) list += (list.empty() ? "" : ",") + item;
}

// Accepts the text anywhere in the name and decides about OutputVars. EndsRudo below is stricter
// and decides about the Dynamic lists, so a name can satisfy the first and not the second.
bool IsRudo(const std::string& dataFile) { return vbrt::UCase(dataFile).find("RUDO") != std::string::npos; }
bool EndsRudo(const std::string& dataFile) {
    std::string key = vbrt::UCase(dataFile);
    // The length is tested first because size() - 4 would wrap round for a shorter name and make
    // compare throw.
    return key.size() >= 4 && key.compare(key.size() - 4, 4, "RUDO") == 0;
}

// The display lists of one element.
struct ElementLists {
    // Each list ends up under its own Dynamic key of the element: Element, A1_, A2_ and A3_
    // followed by the element number.
    std::string element, a1, a2, a3;
};

// One element's keys with a suffix ("" for the current element); its own list of keys. Every
// value is written so that it reads back as the value calculated with.
std::string WriteElement(const std::string& protocol, const std::string& s, const BeamElement& e, const Units& u) {
    auto put = [&](const std::string& key, const std::string& value, const std::string& unit) {
        Protocol::PutDataParam(protocol, key + s, value, unit);
    };
    put("CBFIdx", Int(e.CBFIdx), "ND");
    put("PartIdx", Int(e.PartIdx), "ND");
    put("mat", e.Material, "ND");
    // MatID is read back from here, but ReadElement takes the material's name from the "mat"
    // parameter and the density from "ro", not from these keywords.
    Protocol::PutKeyWord(protocol, "Material", "MatID" + s, e.MatID);
    Protocol::PutKeyWord(protocol, "Material", "Material" + s, e.Material);
    Protocol::PutKeyWord(protocol, "Material", "Density" + s, vbrt::CStr(e.ro));
    // The moduli are given, never computed: every digit is kept. The density, given or converted
    // from the database's, is read back as its reader takes it.
    put("E", ExactNumbers::KeepTyped(FormatRounded(e.E, 4), e.E), u.Stress());
    put("G", ExactNumbers::KeepTyped(FormatRounded(e.G, 4), e.G), u.Stress());
    // The model holds density per cubic millimetre or cubic inch and the protocol per cubic metre
    // or cubic foot: 7.85e-6 is written as 7850, and an inch value is multiplied by 1728.
    const std::string density = FormatRounded(u.inch ? e.ro * 1728 : e.ro * 1e9, u.inch ? 3 : 1);
    // The metric factor is 1e-9 with multiplication, exactly as ReadElement computes it. Dividing
    // by 1e9 can differ in the last bit, and the test would then check another value than the one
    // read back.
    put("ro", u.inch ? Exact(density, e.ro, 1728, true) : Exact(density, e.ro, 1e-9), u.Density());
    put("L", Exact(FormatRounded(e.L, 4), e.L), u.Length());
    put("S", Exact(FormatRounded(e.S, 4), e.S), u.Area());
    // Both planes' values, whatever section table is loaded (the element holds a pair).
    put("Wx", Exact(FormatRounded(e.W[0], 15), e.W[0]), u.Modulus());
    put("Wy", Exact(FormatRounded(e.W[1], 15), e.W[1]), u.Modulus());
    put("Jx", Exact(FormatRounded(e.J[0], 15), e.J[0]), u.Inertia());
    put("Jy", Exact(FormatRounded(e.J[1], 15), e.J[1]), u.Inertia());
    put("Wk", Exact(FormatRounded(e.Wk, 16), e.Wk), u.Modulus());
    put("Jk", Exact(FormatRounded(e.Jk, 15), e.Jk), u.Inertia());
    put("Beta", Exact(FormatRounded(e.Beta, 4), e.Beta), "ND");
    // Beta, the indices and the material are stored but not listed. For the current element,
    // written with an empty suffix, the caller drops the returned list.
    const std::vector<std::string> keys{"E", "G", "ro", "L", "S", "Wx", "Wy", "Jx", "Jy", "Wk", "Jk"};
    std::string list = GetLoadsPictureName();
    for (const std::string& key : keys) list += "," + key + s;
    return list;
}

// A section value of both planes: the pair ("Wx", "Wy") when the protocol holds either of them,
// else the single value older protocols hold ("W") for both planes.
void ReadPlanes(const Reader& r, const std::string& name, const std::string& s, const std::string& unit,
                const char* const (&defaults)[3][2], double (&v)[2]) {
    // The single value is used only when both plane keys are missing: "W_1" = 500 alone gives 500
    // for both planes. If just one of the pair is there, the other is read as a stored value, so a
    // strict load refuses it when missing.
    if (!r.Has(name + "x" + s) && !r.Has(name + "y" + s) && r.Has(name + s)) {
        v[0] = v[1] = r.Value(name + s, unit, defaults[2][0], defaults[2][1]);
        return;
    }
    v[0] = r.Stored(name + "x" + s, unit, defaults[0][0], defaults[0][1]);
    v[1] = r.Stored(name + "y" + s, unit, defaults[1][0], defaults[1][1]);
}

// An element's keys with the suffix s. The values a calculation needs have no fallback in a
// strict reading: a stored element holds them.
void ReadElement(const Reader& r, const std::string& s, BeamElement& e, const Units& u,
                 const std::string& defaultMaterial) {
    e.Material = r.Text("mat" + s, "ND", defaultMaterial);
    Protocol::GetKeyWord(r.protocol(), "Material", "MatID" + s, e.MatID);
    // The limits fit int16_t, and the lenient path is held to 16 bits by Rounded, so the cast
    // cannot change the number.
    e.CBFIdx = static_cast<int16_t>(r.Whole("CBFIdx" + s, "0", 0, 32767, true));
    e.PartIdx = static_cast<int16_t>(r.Whole("PartIdx" + s, "1", -32768, 32767, true));
    e.E = r.Stored("E" + s, u.Stress(), "210000", "30450000");
    e.G = r.Stored("G" + s, u.Stress(), "81000", "11745000");
    // Read with Value and not Stored, so a missing density takes the default even in a strict
    // load. 7850 becomes 7.85e-6 in the model.
    const double ro = r.Value("ro" + s, u.Density(), "7850", "490");
    e.ro = u.inch ? ro / 1728 : ro * 1e-9;
    e.L = r.Stored("L" + s, u.Length(), "1000", "50");
    e.S = r.Stored("S" + s, u.Area(), "100", "6");
    //                                       x             y             single
    static const char* const kModulus[3][2] = {{"100", "3"}, {"100", "2"}, {"100", "3"}};
    // The columns are the metric and the inch default; Stored and Value choose between them by the
    // units in use.
    static const char* const kInertia[3][2] = {{"100", "4.5"}, {"100", "2"}, {"100", "4.5"}};
    ReadPlanes(r, "W", s, u.Modulus(), kModulus, e.W);
    ReadPlanes(r, "J", s, u.Inertia(), kInertia, e.J);
    // These two have defaults in a strict load as well, and the defaults differ by unit system: 0
    // in metric, non-zero in inches.
    e.Wk = r.Value("Wk" + s, u.Modulus(), "0", "2.76");
    e.Jk = r.Value("Jk" + s, u.Inertia(), "0", "4.7");
    e.Beta = r.Value("Beta" + s, "ND", "1.2");
}

// Keys that only a stored beam holds: its first element, its supports and its loads.
bool HoldsStoredBeam(const Reader& r) {
    // Both the present count keys and the older npodpor and nzat are looked for. One key that is
    // not blank is enough.
    for (const char* key : {"L_1", "E_1", "S_1", "#xavnSupports", "npodpor", "PShaftID_0", "#xavnForces", "nzat",
                            "ZShaftID_0"})
        if (r.Has(key)) return true;
    return false;
}

void ReadUserSection(const Reader& r, UserSection& section, const Units& u) {
    for (const SectionParam& p : kSectionParams) {
        const std::string unit = std::string(p.name) == "P3_alfa" ? "rad" : u.Length();
        const double v = r.Value(p.name, unit, p.mm, p.in);
        // P2_n has no member pointer and is rounded and held to 16 bits instead. Its default is
        // the same in both unit systems.
        if (p.value)
            section.*(p.value) = v;
        else
            section.P2_n = static_cast<int16_t>(Clamp16(vbrt::Round(v, 0)));
    }
    // The shape is read leniently even in a strict load: an unreadable or unknown number selects
    // shape 1 and is not a fault.
    const int shape = Rounded(r.Text("P_Curr", "ND", "0"));
    section.P_Curr = static_cast<int16_t>(shape < 1 || shape > 8 ? 1 : shape);
}

}  // namespace

std::string GetLoadsPictureName() { return "S_loads.wmf"; }

std::string GetOutputVars(const BeamModel& m) {
    // The names must match the keys that SaveBeamToProtocol writes. Supports and loads are
    // numbered from 0 here and in their keys, whereas elements are numbered from 1.
    std::string list = "SigmaMax,Twist,TkMax,mass";
    for (int k = 0; k < m.SupportCount(); ++k) list += ",PFr" + Suffix(k);
    for (int k = 0; k < m.SupportCount(); ++k) {
        const std::string s = Suffix(k);
        list += ",YS0" + s + ",YS1" + s + ",RS0" + s + ",RS1" + s;
    }
    for (int k = 0; k < m.LoadCount(); ++k) {
        const std::string s = Suffix(k);
        list += ",YF0" + s + ",YF1" + s + ",RF0" + s + ",RF1" + s;
    }
    return list;
}

void SaveBeamToProtocol(const std::string& protocol, const BeamModel& m, SectionLibrary& sections, int calcState) {
    const Units u{m.IsInch(), m.Unit};
    const BeamResults& r = m.results;
    auto put = [&](const std::string& key, const std::string& value, const std::string& unit) {
        Protocol::PutDataParam(protocol, key, value, unit);
    };
    auto pair = [](const std::vector<PlanePair>& values, int k, int p) {
        // An item without a result, as in a beam that has not been calculated, is written as 0
        // instead of reading past the end of the vector.
        return k < static_cast<int>(values.size()) ? values[static_cast<size_t>(k)][static_cast<size_t>(p)] : 0.0;
    };
    // Deflections and rotations of both planes at support or load k, listed in A4 too.
    std::string a4;
    auto putItemResults = [&](const std::string& y, const std::string& rot, const std::vector<PlanePair>& ys,
                              const std::vector<PlanePair>& rs, int k) {
        const std::string s = Suffix(k);
        // Every call adds to the shared A4 list, so that list is complete only after both the
        // support loop and the load loop have run.
        Append(a4, {y + "0" + s, y + "1" + s, rot + "0" + s, rot + "1" + s});
        for (int p = 0; p < 2; ++p) put(y + Int(p) + s, FormatRounded(pair(ys, k, p), 6), u.Length());
        for (int p = 0; p < 2; ++p) put(rot + Int(p) + s, Vypocet::FormatSignificant(pair(rs, k, p), 6), "rad");
    };
    // The resultant of both planes' values at support or load k (what lies below the curves'
    // precision is 0 there, so it is here).
    auto magnitude = [&pair](const std::vector<PlanePair>& values, int k) { return std::hypot(pair(values, k, 0), pair(values, k, 1)); };

    Protocol::PutGlobalData(protocol, "OutputVars", IsRudo(m.DataFile) ? GetOutputVars(m) : " ");
    Protocol::PutDataFile(protocol, m.DataFile);
    Protocol::PutKeyWord(protocol, "Dialog", "DataFile", m.DataFile);
    Protocol::PutGlobalData(protocol, "Standard", m.Standard);
    Protocol::PutGlobalData(protocol, "Language", m.Language);
    // LoadBeamFromProtocol reads this key back to find the section row again.
    Protocol::PutKeyWord(protocol, "Main", "PartKey", sections.CurrentPartKey());
    sections.WriteSectionVars(protocol);
    Protocol::PutGlobalData(protocol, "Unit", m.Unit);
    put("#xavAct", Int(m.CurrentElement), "ND");
    put("#xavCount", Int(m.ElementCount()), "ND");

    const int count = m.ElementCount();
    // One slot more than there are elements, so that the element numbers, which start at 1, index
    // the lists directly.
    std::vector<ElementLists> lists(static_cast<size_t>(count) + 1);
    // Clears the lists of an earlier save; after going from five elements to three, Element4 and
    // Element5 would otherwise remain. It has to come before all writing to Dynamic, including
    // DriverList.
    Protocol::EraseSection(protocol, "Dynamic");
    if (m.CurrentElement >= 1 && m.CurrentElement <= count)
        WriteElement(protocol, "", m.Element(m.CurrentElement), u);
    for (int i = 1; i <= count; ++i) {
        ElementLists& l = lists[static_cast<size_t>(i)];
        // Both lists start out equal. The supports and loads on the element are added to l.element
        // later, while a2 keeps only the element's own keys.
        l.element = l.a2 = WriteElement(protocol, Suffix(i), m.Element(i), u);
        l.a1 = GetLoadsPictureName() + ",L" + Suffix(i) + ",mass";
    }
    put("ChkRo", m.ChkRo ? "1" : "0", "ND");
    put("ChkBeta", m.ChkBeta ? "1" : "0", "ND");
    put("ndx", m.NdxText, "ND");

    put("#xavnSupports", Int(m.SupportCount()), "ND");
    for (int k = 0; k < m.SupportCount(); ++k) {
        const BeamSupport& sp = m.Supports[static_cast<size_t>(k)];
        const std::string s = Suffix(k);
        // A support that names no existing element still has all its keys written below; it just
        // appears in no element's list.
        if (sp.PShaftID >= 1 && sp.PShaftID <= count) {
            ElementLists& l = lists[static_cast<size_t>(sp.PShaftID)];
            Append(l.element, {"PXrel" + s, "PF0" + s, "PF1" + s, "PF2" + s, "PM0" + s, "PM1" + s, "YS0" + s, "YS1" + s,
                               "RS0" + s, "RS1" + s});
            Append(l.a3, {"PXrel" + s, "PF0" + s, "PF1" + s, "PF2" + s, "PFr" + s, "PM0" + s, "PM1" + s});
            Append(l.a1, {"PF0" + s, "PF1" + s, "PF2" + s, "PM0" + s, "PM1" + s, "SigmaMax", "TkMax", "Twist", "mass"});
        }
        putItemResults("YS", "RS", r.YS, r.RS, k);
        put("PShaftID" + s, Int(sp.PShaftID), "ND");
        put("PXrel" + s, Exact(FormatRounded(sp.PXrel, 5), sp.PXrel), u.Length());
        // PX is written rounded only, because the loader does not read it back: positions are
        // restored from PXrel. The same division holds below, with inputs going through Exact or
        // KeepTyped and results merely rounded.
        put("PX" + s, FormatRounded(sp.PX, 5), u.Length());
        put("PF0" + s, FormatRounded(sp.PF[0], 3), u.Force());
        put("PF1" + s, FormatRounded(sp.PF[1], 3), u.Force());
        // The radial resultant of the two planes, without the axial PF[2]: 300 and 400 give 500.
        put("PFr" + s, FormatRounded(std::hypot(sp.PF[0], sp.PF[1]), 3), u.Force());
        put("PF2" + s, FormatRounded(sp.PF[2], 3), u.Force());
        put("PM0" + s, FormatRounded(sp.PM[0] / u.MomentDivisor(), 3), u.Moment());
        put("PM1" + s, FormatRounded(sp.PM[1] / u.MomentDivisor(), 3), u.Moment());
        // Read as the text divided by the factor: written back as it was read.
        for (int c = 0; c < 2; ++c)
            put(std::string(c ? "Ppz" : "Ppy") + s,
                ExactNumbers::KeepTyped(FormatRounded(sp.Pp[c] * u.ComplianceFactor(), 8), sp.Pp[c], u.ComplianceFactor(), true),
                u.Compliance());
        put("PVy" + s, Exact(FormatRounded(sp.PV[0], 3), sp.PV[0]), u.Length());
        put("PVz" + s, Exact(FormatRounded(sp.PV[1], 3), sp.PV[1]), u.Length());
        put("axial" + s, Int(sp.axial), "ND");
        put("fixed" + s, Int(sp.fixed), "ND");
        put("PV" + s, FormatRounded(magnitude(r.YS, k), 3), u.Length());
        // "PF" directly followed by the suffix is the resultant rotation in radians, not a force.
        // The forces are PF0, PF1, PF2 and PFr.
        put("PF" + s, Vypocet::FormatSignificant(magnitude(r.RS, k), 6), "rad");
    }

    put("#xavnForces", Int(m.LoadCount()), "ND");
    for (int k = 0; k < m.LoadCount(); ++k) {
        const BeamLoad& ld = m.Loads[static_cast<size_t>(k)];
        const std::string s = Suffix(k);
        const std::vector<std::string> forces{"ZF0" + s, "ZF1" + s, "ZF2" + s, "ZM0" + s, "ZM1" + s,
                                              "ZM2" + s, "ZQ0" + s, "ZQ1" + s};
        if (ld.ZShaftID >= 1 && ld.ZShaftID <= count) {
            ElementLists& l = lists[static_cast<size_t>(ld.ZShaftID)];
            l.element += ",ZXrel" + s;
            Append(l.element, forces);
            Append(l.element, {"YF0" + s, "YF1" + s, "RF0" + s, "RF1" + s});
            Append(l.a3, {"ZXrel" + s});
            Append(l.a3, forces);
            Append(l.a1, forces);
        }
        putItemResults("YF", "RF", r.YF, r.RF, k);
        put("ZShaftID" + s, Int(ld.ZShaftID), "ND");
        put("ZXrel" + s, Exact(FormatRounded(ld.ZXrel, 5), ld.ZXrel), u.Length());
        put("ZX" + s, FormatRounded(ld.ZX, 5), u.Length());
        for (int c = 0; c < 3; ++c) put("ZF" + Int(c) + s, Exact(FormatRounded(ld.ZF[c], 3), ld.ZF[c]), u.Force());
        // The text is the moment divided by the divisor, and the reader multiplies it again, so
        // the divisor is passed on as the factor for the read-back test.
        for (int c = 0; c < 3; ++c)
            put("ZM" + Int(c) + s, Exact(FormatRounded(ld.ZM[c] / u.MomentDivisor(), 3), ld.ZM[c], u.MomentDivisor()), u.Moment());
        for (int c = 0; c < 2; ++c) put("ZQ" + Int(c) + s, Exact(FormatRounded(ld.ZQ[c], 3), ld.ZQ[c]), u.LineLoad());
        put("ZV" + s, FormatRounded(magnitude(r.YF, k), 6), u.Length());
        // As at the supports, "ZF" without a plane number is the resultant rotation at the load;
        // the force components are ZF0 to ZF2.
        put("ZF" + s, Vypocet::FormatSignificant(magnitude(r.RF, k), 6), "rad");
    }

    put("SigmaMax", FormatRounded(r.SigmaMax, 1), u.Stress());
    put("TkMax", FormatRounded(r.TkMax, 1), u.Stress());
    put("Twist", FormatRounded(r.Twist, 4), "deg");
    put("MaxDeflection", FormatRounded(r.MaxDeflection, 6), u.Deflection());
    // The beam's mass, as the report shows it, whatever element or section table is current.
    put("mass", FormatRounded(r.mass, 3), u.Mass());

    if (EndsRudo(m.DataFile)) {
        // When the current element has a non-zero CBFIdx, only its lists are written. The other
        // elements then have no lists at all, since the section was erased above.
        const bool onlyCurrent = m.CurrentElement >= 1 && m.CurrentElement <= count &&
                                 m.Element(m.CurrentElement).CBFIdx != 0;
        // Built here because a4 is filled by the support and load loops. Every element gets the
        // same text.
        const std::string shared = GetLoadsPictureName() + ",SigmaMax,TkMax,Twist,mass," + a4;
        for (int i = onlyCurrent ? m.CurrentElement : 1; i <= (onlyCurrent ? m.CurrentElement : count); ++i) {
            ElementLists& l = lists[static_cast<size_t>(i)];
            const std::string n = Int(i);
            // The names added without a suffix refer to the current element's keys and to the
            // beam's totals, not to element i's own keys.
            Protocol::PutKeyWord(protocol, "Dynamic", "Element" + n, l.element + ",E,G,ro,SigmaMax,TkMax,Twist,mass");
            Protocol::PutKeyWord(protocol, "Dynamic", "A1_" + n, l.a1);
            Protocol::PutKeyWord(protocol, "Dynamic", "A2_" + n, l.a2);
            Protocol::PutKeyWord(protocol, "Dynamic", "A3_" + n, GetLoadsPictureName() + "," + l.a3);
            Protocol::PutKeyWord(protocol, "Dynamic", "A4_" + n, shared);
            for (int shape = 0; shape < 8; ++shape)
                Protocol::PutKeyWord(protocol, "Dynamic", "P" + Int(shape + 1) + "_" + n, kShapeLists[shape]);
        }
    }

    std::string driver = "$Key,L";
    for (const SectionParam& p : kSectionParams) {
        const std::string unit = std::string(p.name) == "P3_alfa" ? "rad" : u.Length();
        // The row with the null pointer is P2_n, converted to double so that it is formatted like
        // the others.
        const double v = p.value ? m.Section.*(p.value) : static_cast<double>(m.Section.P2_n);
        put(p.name, Exact(FormatRounded(v, 4), v), unit);
        driver += std::string(",") + p.name;
    }
    put("P_Curr", Int(m.Section.P_Curr), "ND");
    Protocol::PutKeyWord(protocol, "Dynamic", "DriverList", driver);
    Protocol::PutKeyWord(protocol, "Torqvane", "Dynamic", EndsRudo(m.DataFile) ? "1" : "0");
    put("Ready", Int(calcState), "ND");
}

void LoadBeamFromProtocol(const std::string& protocol, BeamModel& model, SectionLibrary& sections,
                          const LoadContext& ctx, Common::LoadFault* refused) {
    // Everything is read into a copy and checked; the model changes only when the whole beam
    // was read.
    BeamModel m = model;
    // Every strict read below reports here and carries on, so the whole protocol is read before
    // the decision near the end.
    Common::LoadFault fault;
    // The units come from the model, not from the protocol's Unit entry, so the caller must have
    // set them. They are copied before NewBeam changes m.
    const Units u{m.IsInch(), m.Unit};
    const Reader r(protocol, u, &fault);
    std::string count = vbrt::Trim(r.Text("#xavCount", "ND", "0"));
    std::string countKey = "#xavCount";
    // countKey is reassigned inside the call so that a later fault names the key really used. The
    // count is compared as text: "0" means no beam, while "00" goes on to Whole and is refused as
    // below 1.
    if (count == "0") count = vbrt::Trim(r.Text(countKey = "ElNum", "ND", "0"));
    NewBeam(m, ctx.defaultMaterial);
    m.NdxText = "600";
    // A stored beam under a count of 0 (or none) is not a new calculation: its beam is not
    // replaced by the default one.
    if (count == "0" && HoldsStoredBeam(r))
        fault.Note("Data", "#xavCount", vbrt::Trim(r.Text("#xavCount", "ND", "")), "the number of the stored elements");
    if (count != "0") {
        const int elements = r.Whole(countKey, "0", 1, BeamModel::kMaxElements, true);
        m.Elements.assign(static_cast<size_t>(elements), BeamElement{});
        // The current element is only a choice of view, so a wrong number falls back to 1 without
        // a fault.
        const int current = Rounded(r.Text("#xavAct", "ND", "1"));
        m.CurrentElement = static_cast<int16_t>(current < 1 || current > m.ElementCount() ? 1 : current);
        // The elements come before the supports and loads, whose element numbers are checked
        // against the count and whose positions are checked against these lengths.
        for (int i = 1; i <= m.ElementCount(); ++i) ReadElement(r, Suffix(i), m.Element(i), u, ctx.defaultMaterial);
        m.ChkRo = r.Whole("ChkRo", "1", -32768, 32767) != 0;
        m.ChkBeta = r.Whole("ChkBeta", "1", -32768, 32767) != 0;
        BeamElement& current_ = m.Element(m.CurrentElement);
        const double plainL = r.Value("L", u.Length(), FormatRounded(current_.L, 15));
        const std::string lname = "l_" + Int(m.CurrentElement);
        // The plain "L" overrides the current element's stored length unless linkState reports a
        // non-zero state for its name. With element 2 current, L_2 = 300 and L = 350 give 350.
        // Without a callback the plain value applies.
        if (!ctx.linkState || ctx.linkState(protocol, lname) == 0) current_.L = plainL;

        // Supports: the protocol's count, 1..10; a protocol that names none gets the default
        // supports at both ends of element 1 and one load in its middle.
        std::string supportKey = "#xavnSupports";
        if (vbrt::Trim(r.Text(supportKey, "ND", "0")) == "0" && r.Has("npodpor")) supportKey = "npodpor";
        if (!r.Has(supportKey) || vbrt::Trim(r.Text(supportKey, "ND", "0")) == "0") {
            // A missing count quietly gets the default supports; a count written as 0 is a fault.
            // The defaults are still filled in, but only in the copy that will be dropped.
            if (r.Has(supportKey)) fault.Note("Data", supportKey, "0", "a whole number 1 - 10");
            const double L = m.Element(1).L;
            m.Supports.assign(2, BeamSupport{});
            m.Supports[0].PShaftID = m.Supports[1].PShaftID = 1;
            m.Supports[0].axial = 1;
            // Element 1 starts at 0, so relative and absolute positions agree: a length of 1000
            // puts the supports at 0 and 1000 and the load at 500.
            m.Supports[1].PXrel = m.Supports[1].PX = L;
            m.Loads.assign(1, BeamLoad{});
            m.Loads[0].ZShaftID = 1;
            m.Loads[0].ZXrel = m.Loads[0].ZX = L / 2;
        } else {
            // A count names stored items: one no key holds is refused naming its first key.
            auto stored = [&](const std::string& countKey, int n, int item, const char* what,
                              std::initializer_list<const char*> keys) {
                // A single key with a value is enough to count the item as stored; its other keys
                // may be missing and take their defaults.
                for (const char* key : keys)
                    if (r.Has(key + Suffix(item))) return;
                fault.Note("Data", *keys.begin() + Suffix(item), "",
                           "the keys of " + std::string(what) + " " + Int(item + 1) + ", which " + countKey + " = " + Int(n) + " names");
            };
            const int supports = r.Whole(supportKey, "0", 1, BeamModel::kMaxSupports);
            m.Supports.assign(static_cast<size_t>(supports), BeamSupport{});
            m.NdxText = r.Text("ndx", "ND", "600");
            // The result is not used. The text is kept as written, and this call only makes a
            // value outside 1 - 32767 a fault.
            r.Whole("ndx", "600", 1, 32767);
            for (int k = 0; k < supports; ++k) {
                BeamSupport& s = m.Supports[static_cast<size_t>(k)];
                const std::string x = Suffix(k);
                stored(supportKey, supports, k, "support", {"PShaftID", "PXrel", "Ppy", "Ppz", "PVy", "PVz", "axial", "fixed"});
                s.PShaftID = static_cast<int16_t>(r.Whole("PShaftID" + x, "1", 1, m.ElementCount()));
                s.PXrel = r.Value("PXrel" + x, u.Length(), "0");
                s.Pp[0] = r.Value("Ppy" + x, u.Compliance(), "0") / u.ComplianceFactor();
                s.Pp[1] = r.Value("Ppz" + x, u.Compliance(), "0") / u.ComplianceFactor();
                s.PV[0] = r.Value("PVy" + x, u.Length(), "0");
                s.PV[1] = r.Value("PVz" + x, u.Length(), "0");
                s.axial = static_cast<int16_t>(r.Whole("axial" + x, "0", 0, 1));
                s.fixed = static_cast<int16_t>(r.Whole("fixed" + x, "0", 0, 1));
            }
            std::string loadKey = "#xavnForces";
            if (vbrt::Trim(r.Text(loadKey, "ND", "0")) == "0" && r.Has("nzat")) loadKey = "nzat";
            // Unlike the supports, a beam may have no loads at all, so the lower limit is 0.
            const int loads = r.Whole(loadKey, "0", 0, BeamModel::kMaxLoads);
            m.Loads.assign(static_cast<size_t>(loads), BeamLoad{});
            for (int k = 0; k < m.LoadCount(); ++k) {
                BeamLoad& l = m.Loads[static_cast<size_t>(k)];
                const std::string x = Suffix(k);
                stored(loadKey, loads, k, "load",
                       {"ZShaftID", "ZXrel", "ZF0", "ZF1", "ZF2", "ZM0", "ZM1", "ZM2", "ZQ0", "ZQ1"});
                l.ZShaftID = static_cast<int16_t>(r.Whole("ZShaftID" + x, "1", 1, m.ElementCount()));
                l.ZXrel = r.Value("ZXrel" + x, u.Length(), "0");
                for (int c = 0; c < 3; ++c) l.ZF[c] = r.Value("ZF" + Int(c) + x, u.Force(), "0");
                for (int c = 0; c < 3; ++c) l.ZM[c] = r.Value("ZM" + Int(c) + x, u.Moment(), "0") * u.MomentDivisor();
                for (int c = 0; c < 2; ++c) l.ZQ[c] = r.Value("ZQ" + Int(c) + x, u.LineLoad(), "0");
            }
            // Every support and load stands on its element: none is moved there.
            auto within = [&](const std::string& key, int element, double xrel) {
                // After an earlier fault the lengths and positions may be replacements such as 0,
                // and checking them would give misleading messages. Only the first item out of
                // place is reported, for the same reason.
                if (!fault.Empty() || element < 1 || element > m.ElementCount()) return;
                const double L = m.Element(element).L;
                // Both ends belong to the element: on a length of 100 a position of 100 is
                // accepted and 100.1 refused.
                if (!(xrel >= 0 && xrel <= L))
                    fault.Note("Data", key, r.Text(key, u.Length(), ""), "0 - " + FormatRounded(L, 15));
            };
            for (int k = 0; k < m.SupportCount(); ++k)
                within("PXrel" + Suffix(k), m.Supports[static_cast<size_t>(k)].PShaftID, m.Supports[static_cast<size_t>(k)].PXrel);
            for (int k = 0; k < m.LoadCount(); ++k)
                within("ZXrel" + Suffix(k), m.Loads[static_cast<size_t>(k)].ZShaftID, m.Loads[static_cast<size_t>(k)].ZXrel);
        }
    } else {
        // No beam yet: the current element may take a section from unsuffixed keys.
        BeamElement& e = m.Element(1);
        // In metric units a missing S reads as 0 and the default element stays as it is. In inches
        // the fallback is 6, so the section is filled in from the inch defaults.
        const double S = r.Value("S", u.Area(), "0", "6");
        if (S != 0) {
            double W0 = r.Value("Wx", u.Modulus(), "0", "3");
            bool section = true;
            if (W0 != 0) {
                e.W[1] = r.Value("Wy", u.Modulus(), "100", "2");
                e.J[0] = r.Value("Jx", u.Inertia(), "100", "4.5");
                e.J[1] = r.Value("Jy", u.Inertia(), "100", "2");
            } else {
                W0 = r.Value("W", u.Modulus(), "0", "2.76");
                // If the single modulus is 0 as well, no section is taken. Nothing has been
                // assigned to the element by then, so it never holds half of one.
                section = W0 != 0;
                if (section) {
                    e.W[1] = W0;
                    e.J[0] = e.J[1] = r.Value("J", u.Inertia(), "100", "4.7");
                }
            }
            if (section) {
                e.S = S;
                e.W[0] = W0;
                e.L = r.Value("L", u.Length(), "1000", "50");
                e.Wk = r.Value("Wk", u.Modulus(), "0");
                e.Jk = r.Value("Jk", u.Inertia(), "0");
                e.Material = r.Text("mat", "ND", ctx.defaultMaterial);
                Protocol::GetKeyWord(protocol, "Material", "MatID", e.MatID);
                e.Beta = r.Value("Beta", "ND", "1.2");
            }
        }
    }
    ReadUserSection(r, m.Section, u);
    // The user section is read before this test, so a fault in it refuses the beam too. The return
    // also comes before the section library is touched, leaving both model and library as they
    // were. With a null refused the caller gets no reason.
    if (!fault.Empty()) {
        if (refused) *refused = fault;
        return;
    }
    model = std::move(m);

    // The standard section of the current element, found again by its key values.
    const Reader lenient(protocol, u);
    std::string partKey;
    Protocol::GetKeyWord(protocol, "Main", "PartKey", partKey);
    sections.SetCurrentPartKey(partKey);
    // The key values are read leniently here: the beam is already accepted, and an unreadable
    // section key should only fail to match.
    int row = Database::FindPartByKeyValues(sections, [&](const std::string& name) {
        return Number(lenient.Text(name, u.unit, ""));
    });
    // Without a match by values, the library's current row is used, after the saved part key has
    // been set in it.
    if (row < 1) row = sections.CurrentPartIndex();
    // Replaces the PartIdx read from the protocol for the current element. A row below 1 is
    // recorded too, but it selects nothing in the library.
    model.Element(model.CurrentElement).PartIdx = static_cast<int16_t>(row);
    if (row >= 1) sections.SetCurrentPart(row);
}

void ReadCurrentElement(const std::string& protocol, BeamModel& m) {
    std::string unit;
    Protocol::GetGlobalData(protocol, "Unit", unit);
    // A unit already set in the model wins over the protocol's. Anything but "in" is taken as
    // millimetres. This must come before the Units below are built.
    if (m.Unit.empty()) m.Unit = unit == "in" ? "in" : "mm";
    Protocol::GetDataFile(protocol, m.DataFile);
    Protocol::GetGlobalData(protocol, "Standard", m.Standard);
    Protocol::GetGlobalData(protocol, "Language", m.Language);
    const Units u{m.IsInch(), m.Unit};
    // No fault record, so the reading is lenient: missing or unreadable values are accepted, and
    // the model is changed in place.
    const Reader r(protocol, u);
    BeamElement& e = m.Element(m.CurrentElement);
    ReadElement(r, "", e, u, "1");
    // Reads the length a second time to replace ReadElement's fallback: a missing L gives 10 here
    // in both unit systems, not 1000 or 50.
    e.L = r.Value("L", u.Length(), "10");
}

}  // namespace BeamGlb
