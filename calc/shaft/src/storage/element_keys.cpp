// The keys of one shaft element: the common keys, one table of rows per feature type (written
// in table order and read back by the row's rule), the lock-nut thread's pitch keys, the name
// lists, clearing and the length kept consistent with the feature lengths.

#include "shaft/element_keys.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "shaft/calculation.h"
#include "shell/common_functions.h"
#include "shell/exact_numbers.h"
#include "shell/protocol.h"
#include "vbrt/numbers.h"
#include "vbrt/numtext.h"
#include "vbrt/strings.h"

namespace GlobalHridel {

namespace {

// Both angle conversions use this constant, so its rounding cancels out. The 6 decimals of the
// stored text do not: 45 degrees is written as 0.785398 and reads back as about 44.99999, so
// angles should not be compared exactly.
constexpr double kPi = 3.1415926536;

// The kind decides both the text and the unit that Writer gives a value, and how ReadElement takes
// it back. A new kind needs a case in both switches.
enum class Kind {
    Length,  // 4 decimals in the length unit
    Angle,   // degrees in the model, radians with 6 decimals in the protocol
    Code,    // plain whole number, "ND"
    Count,   // 4 decimals, "ND" (read back in the length unit)
    Side,    // plain, "ND"
};

// When a side key is read back.
enum class SideRead {
    Always,           // whatever the keep flag; missing keeps the value
    UnlessKeepZero,   // only without keep; missing gives 0
    UnlessKeep,       // only without keep; missing keeps the value
};

// The defaults make a short entry such as {"RR_M", 11} a length. The side rule has meaning only
// for rows of kind Side.
struct Row {
    const char* key;
    int value;  // ShaftElement value 1..21
    Kind kind = Kind::Length;
    SideRead side = SideRead::Always;
};

// The rows alone decide what is stored and read. The two name lists only feed the lists that
// WriteElement hands back, so a key added to the rows must be added there separately.
struct FeatureKeys {
    std::vector<Row> rows;
    std::vector<const char*> driver;     // nine entries for values 9, 11..18 ("#xavType": unused)
    std::vector<const char*> variables;  // entries after the base variable list
};

// The side is value 9 for each feature type that has one; only the key name and the reading rule
// differ.
Row Side(const char* key, SideRead read) { return {key, 9, Kind::Side, read}; }

// Filler for driver slots without a key of their own. It keeps the list at nine entries, so a
// name's position still tells its value number.
constexpr const char* X = "#xavType";

// Feature types 1..17 (index 0 unused).
const std::vector<FeatureKeys>& Features() {
    // The position in this list is the feature type number, so entries must not be reordered or
    // removed. Rows are written in the order given. Value 15 of the lock-nut thread has no row,
    // because its key and unit depend on value 16.
    static const std::vector<FeatureKeys> features = {
        {},
        // 1 plain
        {{}, {X, X, X, X, X, X, X, X, X}, {}},
        // 2 retaining-ring groove
        {{Side("RR_LR", SideRead::UnlessKeepZero), {"RR_M", 11}, {"RR_N", 12}, {"RR_LF", 18}, {"RR_d1", 14}},
         {"RR_LR", "RR_M", "RR_N", "RR_LF", "RR_d1", X, X, X, X},
         {"RR_LR", "RR_M", "RR_N", "RR_LF", "RR_d1"}},
        // 3 key
        {{Side("KEY_LR", SideRead::UnlessKeepZero), {"KEY_L", 11}, {"KEY_B", 12}, {"KEY_T", 13}, {"KEY_X", 14},
          {"KEY_n", 16, Kind::Code}},
         {"KEY_LR", "KEY_L", "KEY_B", "KEY_T", "KEY_X", X, "KEY_n", X, X},
         {"KEY_LR", "KEY_L", "KEY_B", "KEY_T", "KEY_X", "KEY_n"}},
        // 4 lock-nut thread (then the pitch keys)
        {{Side("LW_LR", SideRead::UnlessKeepZero), {"LW_L", 11}, {"LW_B", 12}, {"LW_T", 13}, {"LW_R", 14},
          {"LW_LZ", 17}, {"LW_LF", 18}, {"LW_TT", 16, Kind::Code}},
         {"LW_LR", "LW_L", "LW_B", "LW_T", "LW_R", "LW_TP", X, "LW_LZ", "LW_LF"},
         {"LW_LR", "LW_L", "LW_B", "LW_T", "LW_R", "LW_TP", "LW_LZ", "LW_LF"}},
        // 5 cone
        {{{"CONE_d1", 11}}, {X, "CONE_d1", X, X, X, X, X, X, X}, {}},
        // 6 undercut A
        {{Side("NA_LR", SideRead::Always), {"NA_b", 11}, {"NA_h", 14}, {"NA_R", 13}, {"NA_b1", 12}, {"NA_add", 18}},
         {"NA_LR", "NA_b", "NA_b1", "NA_R", "NA_h", X, X, X, "NA_add"},
         {"NA_LR", "NA_b", "NA_b1", "NA_R", "NA_h", "NA_add"}},
        // 7 undercut B
        {{Side("NB_LR", SideRead::Always), {"NB_b", 11}, {"NB_h", 14}, {"NB_R", 13}, {"NB_add", 18}},
         {"NB_LR", "NB_b", X, "NB_R", "NB_h", X, X, X, "NB_add"},
         {"NB_LR", "NB_b", "NB_R", "NB_h", "NB_add"}},
        // 8 undercut D
        {{Side("ND_LR", SideRead::Always), {"ND_b", 11}, {"ND_h", 14}, {"ND_R", 13}, {"ND_L", 12}, {"ND_add", 18}},
         {"ND_LR", "ND_b", "ND_L", "ND_R", "ND_h", X, X, X, "ND_add"},
         {"ND_LR", "ND_b", "ND_L", "ND_R", "ND_h", "ND_add"}},
        // 9 undercut F
        {{Side("NF_LR", SideRead::Always), {"NF_b", 11}, {"NF_h", 14}, {"NF_R", 13}, {"NF_b1", 12},
          {"NF_a", 15, Kind::Angle}, {"NF_h1", 17}, {"NF_add", 18}},
         {"NF_LR", "NF_b", "NF_b1", "NF_R", "NF_h", "NF_a", X, "NF_h1", "NF_add"},
         {"NF_LR", "NF_b", "NF_b1", "NF_R", "NF_h", "NF_a", "NF_h1", "NF_add"}},
        // 10 undercut G
        {{Side("Ng_LR", SideRead::Always), {"NG_b", 11}, {"NG_h", 14}, {"NG_R", 13}, {"NG_a", 15, Kind::Angle},
          {"NG_add", 18}},
         {"Ng_LR", "NG_b", X, "NG_R", "NG_h", "NG_a", X, X, "NG_add"},
         {"Ng_LR", "NG_b", "NG_R", "NG_h", "NG_a", "NG_add"}},
        // 11 DIN undercut A
        {{Side("NDA_LR", SideRead::Always), {"NDA_b", 11}, {"NDA_h", 14}, {"NDA_R", 13}, {"NDA_b2", 17},
          {"NDA_a", 15, Kind::Angle}, {"PNDA_add", 18}},
         {"NDA_LR", "NDA_b", X, "NDA_R", "NDA_h", "NDA_a", X, "NDA_b2", "PNDA_add"},
         {"NDA_LR", "NDA_b", "NDA_R", "NDA_h", "NDA_a", "NDA_b2", "PNDA_add"}},
        // 12 DIN undercut B
        {{Side("NDB_LR", SideRead::Always), {"NDB_b", 11}, {"NDB_h", 14}, {"NDB_R", 13}, {"NDB_b1", 12},
          {"NDB_a", 15, Kind::Angle}, {"NDB_b2", 17}, {"NDB_add", 18}},
         {"NDB_LR", "NDB_b", "NDB_b1", "NDB_R", "NDB_h", "NDB_a", X, "NDB_b2", "NDB_add"},
         {"NDB_LR", "NDB_b", "NDB_b1", "NDB_R", "NDB_h", "NDB_a", "NDB_b2", "NDB_add"}},
        // 13 through hole
        {{Side("HOLE_LR", SideRead::UnlessKeep), {"HOLE_D", 11}, {"HOLE_Z", 13}, {"HOLE_L", 12}},
         {"HOLE_LR", "HOLE_D", "HOLE_L", "HOLE_Z", X, X, X, X, X},
         {"HOLE_LR", "HOLE_D", "HOLE_L", "HOLE_Z"}},
        // 14 relief notch A
        {{Side("RNa_LR", SideRead::UnlessKeep), {"RNa_L", 11}, {"RNa_R", 14}, {"RNa_H", 13}},
         {"RNa_LR", "RNa_L", X, "RNa_H", "RNa_R", X, X, X, X},
         {"RNa_LR", "RNa_L", "RNa_H", "RNa_R"}},
        // 15 relief notch B
        {{Side("RNb_LR", SideRead::UnlessKeep), {"RNb_L", 11}, {"RNb_R", 14}, {"RNb_H", 13}},
         {"RNb_LR", "RNb_L", X, "RNb_H", "RNb_R", X, X, X, X},
         {"RNb_LR", "RNb_L", "RNb_H"}},
        // 16 prism
        {{{"Pr_n", 11, Kind::Count}, {"Pr_R", 13}, {"Pr_X", 12}},
         {X, "Pr_n", "Pr_X", "Pr_R", X, X, X, X, X},
         {"Pr_n", "Pr_X"}},
        // 17 spanner flats
        {{{"WO_X", 11}, {"WO_L", 14}}, {X, "WO_X", X, X, "WO_L", X, X, X, X}, {"WO_X", "WO_L"}},
    };
    return features;
}

// Null for a type outside 1 to 17, so a damaged type number never indexes the table. Plain, type
// 1, does get an entry, but one without rows.
const FeatureKeys* FeatureOf(int type) { return type >= 1 && type <= 17 ? &Features()[type] : nullptr; }

// The type is kept as a double among the other values, so it is rounded to a whole number before
// it is compared or used as an index.
int TypeOf(const ShaftElement& e) { return static_cast<int>(vbrt::Round(e.values[kFeatureType])); }

std::string PlainText(double v) { return vbrt::CStr(v); }
std::string Decimals(double v, int n) { return CommonFunctions::FormatNumber(vbrt::CStr(v), n); }
// A length with n decimals, or every digit it needs to read back unchanged.
std::string Exact(double v, int n) { return ExactNumbers::KeepExact(Decimals(v, n), v); }
double ToRadians(double degrees) { return degrees * kPi / 180; }
double ToDegrees(double radians) { return radians * 180 / kPi; }

// Writing: one key with its value text and unit.
struct Writer {
    // The three members are references: a Writer must not outlive the strings it was built from.
    // Reader holds its strings in the same way.
    const std::string& protocol;
    const std::string& suffix;
    const std::string& unit;

    // The suffix ties a key to its element, so "d" with the suffix "_3" is stored as "d_3".
    void Put(const std::string& key, const std::string& value, const std::string& keyUnit) const {
        Protocol::PutDataParam(protocol, key + suffix, value, keyUnit);
    }
    // Angles are turned into radians here, so callers pass the model's value in degrees.
    void Put(const Row& row, double v) const {
        switch (row.kind) {
        case Kind::Length: return Put(row.key, Exact(v, 4), unit);
        case Kind::Angle: return Put(row.key, Decimals(ToRadians(v), 6), "rad");
        case Kind::Count: return Put(row.key, Decimals(v, 4), "ND");
        case Kind::Code:
        case Kind::Side: return Put(row.key, PlainText(v), "ND");
        }
    }
};

// Reading: the value text of a key (the default when missing or empty); empty means missing.
// A strict reader notes a text that is not a finite number as the load's fault and leaves the
// value as it was.
struct Reader {
    const std::string& protocol;
    const std::string& suffix;
    const std::string& unit;
    Common::LoadFault* fault = nullptr;

    std::string Get(const std::string& key, const std::string& keyUnit, const std::string& defaultText) const {
        std::string value;
        Protocol::GetDataParam(protocol, key + suffix, value, keyUnit, defaultText);
        return value;
    }
    // Sets v from the key when it holds a value (or the default).
    bool Read(const std::string& key, const std::string& keyUnit, const std::string& defaultText, double& v) const {
        std::string text = Get(key, keyUnit, defaultText);
        // Nothing stored and no default: v keeps its value, and false lets the caller choose its
        // own fallback.
        if (text.empty()) return false;
        if (fault) {
            // The number is checked before v is touched, so a bad text is noted under its full key
            // while the old value survives.
            std::optional<double> number = ExactNumbers::FiniteNumber(text);
            if (!number) {
                fault->Note("Data", key + suffix, text, "");
                return false;
            }
            v = *number;
            return true;
        }
        v = CommonFunctions::ToDouble(text);
        return true;
    }
};

bool InchUnit(const ShaftModel& settings) { return settings.Unit == "in"; }

// Value 16 tells what value 15 means: threads per inch when it is not 0, otherwise the pitch in
// millimetres, whatever the model's unit.
void WriteThreadKeys(const Writer& w, const ShaftElement& e, bool inch) {
    double count = e.values[15];
    if (e.values[16] != 0) {
        // Written as a negated comparison so that a NaN also gets the default, not only 0 and
        // negative counts. It also keeps the divisions below away from 0.
        if (!(count > 0)) count = 18;
        w.Put("LW_TPI", Decimals(count, 4), "ND");
        // The pitch is derived from the count: 18 threads per inch give 0.0556 in an inch model
        // and 25.4 / 18 = 1.4111 in a metric one. ReadThreadKeys ignores this key for such threads
        // and reads LW_TPI.
        w.Put("LW_TP", Decimals(inch ? 1 / count : 25.4 / count, 4), w.unit);
    } else {
        if (!(count > 0)) count = 1;
        // Value 15 is in millimetres, so an inch model divides by 25.4: a pitch of 1.5 is stored
        // as 0.0591.
        w.Put("LW_TP", Decimals(inch ? count / 25.4 : count, 4), w.unit);
    }
}

// Value 16 must already be read, as it selects the key. A missing key leaves value 15 unchanged.
void ReadThreadKeys(const Reader& r, ShaftElement& e, bool inch) {
    double v = 0;
    if (e.values[16] == 0) {
        // Rounding to 2 decimals undoes the loss from the 4 stored ones: 1.5 was written as
        // 0.0591, which gives 1.50114 and is rounded back to 1.5.
        if (r.Read("LW_TP", r.unit, "", v)) e.values[15] = inch ? vbrt::Round(v * 25.4, 2) : v;
    } else if (r.Read("LW_TPI", "ND", "", v)) {
        e.values[15] = v;
    }
}

// Commas go between items only. An empty item is kept as an empty place, so positions do not
// shift.
std::string Join(const std::vector<std::string>& items) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) text += (i ? "," : "") + items[i];
    return text;
}

}  // namespace

// The name is just the type number, "3.wmf" for a key; a type outside the table gives an empty
// name.
std::string FeaturePictureName(int type) { return FeatureOf(type) ? std::to_string(type) + ".wmf" : ""; }

// Stores the element under its suffixed keys, common ones first, then those of its feature type,
// and builds the name lists that go with them. Keys left by an earlier feature type are not
// removed here; ClearElementKeys does that.
bool WriteElement(const std::string& protocol, const std::string& suffix, const ShaftElement& e, const ShaftModel& settings,
                  ElementLists& lists) {
    const std::string& unit = settings.Unit;
    Writer w{protocol, suffix, unit};
    const auto& v = e.values;
    if (settings.WriteID) w.Put("ID", PlainText(e.id), "ND");
    w.Put("#xavType", PlainText(v[kFeatureType]), "ND");
    w.Put("d", Exact(v[kDiameter], 4), unit);
    w.Put("l", Exact(v[kLength], 4), unit);
    w.Put("#xav1Add", PlainText(v[kLeftEdgeKind]), "ND");
    w.Put("#xav2Add", PlainText(v[kRightEdgeKind]), "ND");
    w.Put("s1", Exact(v[kLeftEdgeSize], 4), unit);
    w.Put("s2", Exact(v[kRightEdgeSize], 4), unit);
    w.Put("s1r", Decimals(ToRadians(v[kLeftEdgeAngle]), 6), "rad");
    w.Put("s2r", Decimals(ToRadians(v[kRightEdgeAngle]), 6), "rad");
    double angle = v[kFeatureAngle];
    // Whole turns are taken off, with Fix cutting toward zero: 725 degrees become 5 and -370
    // become -10. The angle is rounded before the division, so 359.7 counts as a full turn and is
    // stored as -0.3 degrees.
    double turns = vbrt::Fix(vbrt::Round(angle) / 360);
    w.Put("Nt", Decimals(ToRadians(angle - 360 * turns), 6), "rad");
    w.Put("#xavNm", Decimals(v[kStandardSize], 4), "ND");

    int type = TypeOf(e);
    const FeatureKeys* feature = FeatureOf(type);
    if (feature) {
        // A type outside the table skips this and stores only the common keys.
        for (const Row& row : feature->rows) w.Put(row, v[row.value]);
        if (type == LockNutThread) WriteThreadKeys(w, e, InchUnit(settings));
    }

    auto key = [&](const std::string& base) { return base + suffix; };
    // The diameter and length must stay the first two entries, because the cone branch below skips
    // exactly these two.
    std::vector<std::string> base{key("d"), key("l")};
    // Edge kind 1 lists neither size nor angle, although both were stored above. Kind 1 is also
    // what ReadElement assumes when the key is missing.
    if (v[kLeftEdgeKind] != 1) base.insert(base.end(), {key("s1"), key("s1r")});
    if (v[kRightEdgeKind] != 1) base.insert(base.end(), {key("s2"), key("s2r")});
    base.push_back(key("Nt"));

    lists.driver.clear();
    // Each name is followed by a comma, the last one included. The order is fixed: seven common
    // names, the nine feature slots, then three angles, 19 in all for a type from the table.
    for (const char* k : {"d", "l", "s1", "s2", "#xav1Add", "#xav2Add", "#xavType"}) lists.driver += key(k) + ",";
    if (feature)
        for (const char* k : feature->driver) lists.driver += key(k) + ",";
    for (const char* k : {"Nt", "s1r", "s2r"}) lists.driver += key(k) + ",";

    std::string picture = FeaturePictureName(type);
    if (feature) {
        std::vector<std::string> items{picture};
        if (type == Cone) {
            // The cone's second diameter goes between the diameter and the length, so the common
            // entries are placed by hand and only the rest of the base list is appended.
            items.insert(items.end(), {key("d"), key("CONE_d1"), key("l")});
            items.insert(items.end(), base.begin() + 2, base.end());
        } else {
            items.insert(items.end(), base.begin(), base.end());
            for (const char* k : feature->variables) {
                // With value 16 set, the list names the thread count instead of the pitch, since
                // that is the key ReadThreadKeys takes the value from.
                bool inchThread = type == LockNutThread && std::string(k) == "LW_TP" && v[16] != 0;
                items.push_back(key(inchThread ? "LW_TPI" : k));
            }
        }
        lists.variables = Join(items);
    }
    lists.pictures = picture + "," + key("d") + "," + key("l");
    lists.copy = lists.variables;
    return true;
}

// With keep, a missing diameter or length leaves the value already in e; without it they become
// 10. Keep also guards some side values, but edge kinds, edge sizes and the feature angle get
// their defaults either way. Bad texts show up only in fault; the result is true regardless.
bool ReadElement(const std::string& protocol, const std::string& suffix, ShaftElement& e, bool keep,
                 const ShaftModel& settings, Common::LoadFault* fault) {
    const std::string& unit = settings.Unit;
    Reader r{protocol, suffix, unit, fault};
    auto& v = e.values;
    double x = 0;
    if (settings.WriteID) {
        std::string text = r.Get("ID", "ND", "");
        e.id = static_cast<int32_t>(vbrt::Round(vbrt::Val(text)));
    }
    // The default "0" fails the test x > 0, so a missing type leaves the element's present one.
    if (r.Read("#xavType", "ND", "0", x) && x > 0) v[kFeatureType] = x;
    std::string sizeDefault = keep ? "" : "10";
    r.Read("d", unit, sizeDefault, v[kDiameter]);
    r.Read("l", unit, sizeDefault, v[kLength]);
    r.Read("#xav1Add", "ND", "1", v[kLeftEdgeKind]);
    r.Read("#xav2Add", "ND", "1", v[kRightEdgeKind]);
    r.Read("s1", unit, "0", v[kLeftEdgeSize]);
    r.Read("s2", unit, "0", v[kRightEdgeSize]);
    // A missing angle gives 45 degrees even with keep. The same happens when a strict read refuses
    // the text, besides the noted fault.
    v[kLeftEdgeAngle] = r.Read("s1r", "rad", "", x) ? ToDegrees(x) : 45;
    v[kRightEdgeAngle] = r.Read("s2r", "rad", "", x) ? ToDegrees(x) : 45;
    if (r.Read("Nt", "rad", "0", x)) v[kFeatureAngle] = ToDegrees(x);
    r.Read("#xavNm", "ND", "0", v[kStandardSize]);

    // Taken only after the type key was read, because the type selects which rows are looked up.
    int type = TypeOf(e);
    const FeatureKeys* feature = type >= 2 ? FeatureOf(type) : nullptr;
    if (!feature) return true;
    for (const Row& row : feature->rows) {
        switch (row.kind) {
        case Kind::Side:
            if (row.side == SideRead::Always) {
                // An empty default means the side changes only if the key holds something.
                r.Read(row.key, "ND", "", v[row.value]);
            } else if (!keep) {
                // For UnlessKeepZero the default "0" overwrites an old side when the key is
                // missing; UnlessKeep has no default and lets the old side stand.
                r.Read(row.key, "ND", row.side == SideRead::UnlessKeepZero ? "0" : "", v[row.value]);
            }
            break;
        case Kind::Angle:
            if (r.Read(row.key, "rad", "", x)) v[row.value] = ToDegrees(x);
            break;
        case Kind::Code:
            r.Read(row.key, "ND", "", v[row.value]);
            break;
        case Kind::Length:
        case Kind::Count:
            r.Read(row.key, unit, "", v[row.value]);
            break;
        }
    }
    // Has to follow the row loop, which reads value 16 from LW_TT.
    if (type == LockNutThread) ReadThreadKeys(r, e, InchUnit(settings));
    return true;
}

// Returns the first missing key with its suffix, or an empty text when none is missing. Only rows
// whose value number is among the type's size values count, so an absent side or code is reported
// only if it is listed there.
std::string MissingFeatureKey(const std::string& protocol, const std::string& suffix, int type) {
    const FeatureKeys* feature = type >= 2 ? FeatureOf(type) : nullptr;
    if (!feature) return "";
    const std::vector<int> sizes = InputRules::FeatureSizeValues(type);
    for (const Row& row : feature->rows) {
        if (std::find(sizes.begin(), sizes.end(), row.value) == sizes.end()) continue;
        std::string value;
        Protocol::GetDataParam(protocol, row.key + suffix, value, "", "");
        // A text of blanks counts as missing too.
        if (vbrt::Trim(value).empty()) return row.key + suffix;
    }
    return "";
}

// Empties the keys of all feature types, not just the current one, so nothing of an earlier type
// is read back after the type changes. Reader treats an empty text as a missing key.
void ClearElementKeys(const std::string& protocol, const std::string& suffix) {
    std::vector<std::string> keys{"ID", "#xavType", "d", "l", "#xav1Add", "#xav2Add", "s1", "s2", "s1r", "s2r", "Nt", "#xavNm"};
    for (int type = 2; type <= 17; ++type)
        for (const Row& row : Features()[type].rows) keys.push_back(row.key);
    // The pitch keys stand in no row, so the loop above does not reach them.
    keys.insert(keys.end(), {"LW_TP", "LW_TPI"});
    for (const std::string& k : keys) Protocol::PutDataParam(protocol, k + suffix, "", "");
}

// Keeps an element's length equal to the sum of its feature parts after an edit. The changed
// variables come as a comma-separated list such as "l_3,RR_LF_3"; case and surrounding blanks do
// not matter.
void ReconcileElementLength(ShaftModel& model, int n, const std::string& changedVariables) {
    if (n < 1 || n > model.OuterCount) return;
    std::vector<std::string> changed = vbrt::Split(vbrt::UCase(changedVariables), ",");
    auto has = [&](const std::string& base) {
        // The whole name is compared, so a change to "l_12" is not taken for element 1.
        std::string wanted = vbrt::UCase(base) + "_" + std::to_string(n);
        for (const std::string& item : changed)
            if (vbrt::Trim(item) == wanted) return true;
        return false;
    };
    ShaftElement& e = model.Outer(n);
    auto& v = e.values;
    auto round4 = [](double x) { return vbrt::Round(x, 4); };
    if (TypeOf(e) == RingGroove) {
        // The free length wins when both it and the length changed. Parts of 2.5 and 1.8 with a
        // free length of 11.7 make an element of 16.
        if (has("RR_LF")) {
            v[kLength] = round4(v[11] + v[12] + v[18]);
        } else if (has("l")) {
            // A new length is absorbed by the free length: with parts of 2.5 and 1.8, a length of
            // 20 leaves 15.7.
            v[18] = round4(v[kLength] - (v[12] + v[11]));
            // The groove itself is never cut short: a length of 4 against parts of 4.3 sets the
            // free length to 0 and the length back to 4.3.
            if (v[12] + v[11] > v[kLength]) {
                v[18] = 0;
                v[kLength] = v[12] + v[11];
            }
        }
    } else if (TypeOf(e) == LockNutThread) {
        // The same rule with two parts: thread length 11 and free length 9 give 20, and setting
        // the length to 25 makes the free length 14.
        if (has("LW_LF"))
            v[kLength] = round4(v[11] + v[18]);
        else if (has("l"))
            v[18] = round4(v[kLength] - v[11]);
    }
}

}  // namespace GlobalHridel
