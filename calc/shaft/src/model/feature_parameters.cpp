// The feature parameter table and the check of an entry against its row.

#include "shaft/feature_parameters.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace GlobalHridel {

namespace {

// None stands for rows without a standard table; Handle turns it into 0.
enum class Table { None, RetRings, Keys, LockWashers, Necks1, Necks2, Necks3, NecksAB };

// The fixed part of a row, from which InitParameterTable builds the changeable FeatureParameter.
// Row 5, for example, belongs to feature type 3, is stored in element value 12, and names column
// "b" of the keys table with "d" as its key column. Type and value together identify a row: no
// pair occurs twice.
struct Design {
    int16_t type;
    int16_t value;
    const char* key;
    const char* stdColumn;
    const char* keyColumn;
    Table table;
    int top;
};

// Row 1..70 (index 0 unused). NecksAB: NECKS2 under "DIN", NECKS1 otherwise.
constexpr std::array<Design, kParameterCount + 1> kRows = {{
    {},
    //  type value  key         std      key col  table              top
    /*  1 */ {2, 12, "RR_N", "nmin", "d", Table::RetRings, 2580},
    /*  2 */ {2, 11, "RR_M", "m", "d", Table::RetRings, 2940},
    /*  3 */ {2, 14, "RR_d1", "D2", "d", Table::RetRings, 3300},
    /*  4 */ {2, 18, "RR_LF", "", "", Table::RetRings, 3660},
    /*  5 */ {3, 12, "KEY_B", "b", "d", Table::Keys, 2580},
    /*  6 */ {3, 13, "KEY_T", "t1", "d", Table::Keys, 2940},
    /*  7 */ {3, 11, "KEY_L", "L", "d", Table::Keys, 3300},
    /*  8 */ {3, 14, "KEY_X", "", "", Table::Keys, 3660},
    /*  9 */ {3, 16, "KEY_n", "", "", Table::Keys, 4020},
    /* 10 */ {4, 12, "LW_B", "f", "ds", Table::LockWashers, 2220},
    /* 11 */ {4, 13, "LW_T", "M", "ds", Table::LockWashers, 2580},
    /* 12 */ {4, 11, "LW_L", "", "ds", Table::LockWashers, 2940},
    /* 13 */ {4, 14, "LW_R", "", "", Table::LockWashers, 3300},
    /* 14 */ {4, 18, "LW_LF", "", "", Table::LockWashers, 3660},
    /* 15 */ {4, 17, "LW_LZ", "", "", Table::LockWashers, 4020},
    /* 16 */ {5, 11, "CONE_d1", "", "", Table::None, 2940},
    /* 17 */ {6, 11, "NA_b", "b", "d", Table::NecksAB, 2580},
    /* 18 */ {6, 12, "NA_b1", "b1", "d", Table::NecksAB, 2940},
    /* 19 */ {6, 14, "NA_h", "h", "d", Table::NecksAB, 3300},
    /* 20 */ {6, 13, "NA_R", "R", "d", Table::NecksAB, 3660},
    /* 21 */ {6, 18, "NA_add", "", "", Table::NecksAB, 4020},
    /* 22 */ {7, 11, "NB_b", "b", "d", Table::NecksAB, 2580},
    /* 23 */ {7, 14, "NB_h", "h", "d", Table::NecksAB, 2940},
    /* 24 */ {7, 13, "NB_R", "R", "d", Table::NecksAB, 3300},
    /* 25 */ {7, 18, "NB_add", "", "", Table::NecksAB, 3660},
    /* 26 */ {8, 12, "ND_L", "", "", Table::Necks2, 2580},
    /* 27 */ {8, 11, "ND_b", "b", "d", Table::Necks2, 2940},
    /* 28 */ {8, 14, "ND_h", "h", "d", Table::Necks2, 3300},
    /* 29 */ {8, 13, "ND_R", "R", "d", Table::Necks2, 3660},
    /* 30 */ {8, 18, "ND_add", "", "", Table::Necks2, 4020},
    /* 31 */ {9, 11, "NF_b", "b", "d", Table::Necks3, 1860},
    /* 32 */ {9, 12, "NF_b1", "b1", "d", Table::Necks3, 2220},
    /* 33 */ {9, 14, "NF_h", "h", "d", Table::Necks3, 2580},
    /* 34 */ {9, 17, "NF_h1", "h1", "d", Table::Necks3, 2940},
    /* 35 */ {9, 13, "NF_R", "R", "d", Table::Necks3, 3300},
    /* 36 */ {9, 18, "NF_add", "", "", Table::Necks3, 3660},
    /* 37 */ {9, 15, "NF_a", "", "", Table::Necks3, 4020},
    /* 38 */ {10, 11, "NG_b", "b", "d", Table::Necks3, 2580},
    /* 39 */ {10, 14, "NG_h", "h", "d", Table::Necks3, 2940},
    /* 40 */ {10, 13, "NG_R", "R", "d", Table::Necks3, 3300},
    /* 41 */ {10, 18, "NG_add", "", "", Table::Necks3, 3660},
    /* 42 */ {10, 15, "NG_a", "", "", Table::Necks3, 4020},
    /* 43 */ {11, 11, "NDA_b", "b", "d", Table::Necks1, 2580},
    /* 44 */ {11, 17, "NDA_b2", "b2", "d", Table::Necks1, 2940},
    /* 45 */ {11, 14, "NDA_h", "h", "d", Table::Necks1, 3300},
    /* 46 */ {11, 13, "NDA_R", "R", "d", Table::Necks1, 3660},
    /* 47 */ {11, 18, "PNDA_add", "", "", Table::Necks1, 4020},
    /* 48 */ {12, 11, "NDB_b", "b", "d", Table::Necks1, 2220},
    /* 49 */ {12, 12, "NDB_b1", "b1", "d", Table::Necks1, 2580},
    /* 50 */ {12, 17, "NDB_b2", "b2", "d", Table::Necks1, 2940},
    /* 51 */ {12, 14, "NDB_h", "h", "d", Table::Necks1, 3300},
    /* 52 */ {12, 13, "NDB_R", "R", "d", Table::Necks1, 3660},
    /* 53 */ {12, 18, "NDB_add", "", "", Table::Necks1, 4020},
    /* 54 */ {13, 11, "HOLE_D", "", "", Table::None, 2580},
    /* 55 */ {13, 12, "HOLE_L", "", "", Table::None, 2940},
    /* 56 */ {13, 13, "HOLE_Z", "", "", Table::None, 3300},
    /* 57 */ {14, 11, "RNa_L", "", "", Table::None, 2580},
    /* 58 */ {14, 12, "", "", "", Table::None, 2940},
    /* 59 */ {14, 13, "RNa_H", "", "", Table::None, 2940},
    /* 60 */ {15, 11, "RNb_L", "", "", Table::None, 2580},
    /* 61 */ {15, 12, "", "", "", Table::None, 2940},
    /* 62 */ {15, 13, "RNb_H", "", "", Table::None, 2940},
    /* 63 */ {14, 14, "RNa_R", "", "", Table::None, 3300},
    /* 64 */ {15, 14, "RNb_R", "", "", Table::None, 3300},
    /* 65 */ {16, 11, "Pr_n", "", "", Table::None, 2580},
    /* 66 */ {16, 12, "Pr_X", "", "", Table::None, 2940},
    /* 67 */ {17, 11, "WO_X", "", "", Table::None, 3300},
    /* 68 */ {16, 13, "Pr_R", "", "", Table::None, 3300},
    /* 69 */ {17, 14, "WO_L", "", "", Table::None, 2940},
    /* 70 */ {4, 15, "LW_TP", "stoupani zavitu", "ds", Table::LockWashers, 4020},
}};

// Rows whose value is not a length: the key count, the undercut angles, the prism's face
// count and the thread pitch (kept in mm or threads per inch whatever the unit system).
bool IsCountOrAngleRow(int row) { return row == 9 || row == 37 || row == 42 || row == 65 || row == 70; }

// The one table shared by all callers, created on first use and blank until InitParameterTable
// fills it. ParameterRow recognises the blank state by feature type 0, so no real row may use that
// type.
std::array<FeatureParameter, kParameterCount + 1>& Rows() {
    static std::array<FeatureParameter, kParameterCount + 1> rows{};
    return rows;
}

// Only NecksAB depends on the standard; the other kinds map to one handle each.
int16_t Handle(Table table, bool din, const StandardTableHandles& t) {
    switch (table) {
        case Table::RetRings: return t.retRings;
        case Table::Keys: return t.keys;
        case Table::LockWashers: return t.lockWashers;
        case Table::Necks1: return t.necks1;
        case Table::Necks2: return t.necks2;
        case Table::Necks3: return t.necks3;
        case Table::NecksAB: return din ? t.necks2 : t.necks1;
        // Listed instead of a default label, so that a compiler can warn when a new enumerator has
        // no case.
        case Table::None: break;
    }
    return 0;
}

// Row 0 is refused as well, because index 0 is only a filler that makes row numbers match indices.
void CheckRow(int row) {
    if (row < 1 || row > kParameterCount) throw std::out_of_range("feature parameter row");
}

}  // namespace

// Rebuilds all rows and has to run again when the standard or the table handles change. The
// comparison with "DIN" is exact and case-sensitive; it decides the table of rows 17 to 25, the
// ones marked NecksAB.
void InitParameterTable(const std::string& standard, const StandardTableHandles& tables) {
    bool din = standard == "DIN";
    for (int r = 1; r <= kParameterCount; ++r) {
        const Design& d = kRows[static_cast<size_t>(r)];
        // A fresh record for each row, so limits from an earlier call cannot linger; rows not
        // singled out below keep the default limits of FeatureParameter.
        FeatureParameter p;
        p.keyColumn = d.keyColumn;
        p.stdColumn = d.stdColumn;
        p.valueIndex = d.value;
        p.featureType = d.type;
        p.stdTable = Handle(d.table, din, tables);
        // Row 8 is the one row given a negative lower limit here.
        if (r == 8) p.minValue = -999999;
        // Rows 9 and 65 are counts: the flag makes CheckParameterEntry drop the fraction before it
        // applies the limits.
        if (r == 9) p.minValue = 1, p.maxValue = 50, p.wholeNumber = 1;
        if (r == 65) p.minValue = 3, p.maxValue = 100, p.wholeNumber = 1;
        Rows()[static_cast<size_t>(r)] = p;
    }
}

// Returns a reference into the shared table. It stays valid for the life of the program, but a
// later InitParameterTable changes the contents behind it, so copy the row if the old values are
// still needed.
const FeatureParameter& ParameterRow(int row) {
    CheckRow(row);
    // Row 1 has feature type 2 once filled, and all rows are filled together, so this one test
    // covers the whole table. The fallback uses default handles; a later explicit call replaces
    // them.
    if (Rows()[1].featureType == 0) InitParameterTable("", {});
    return Rows()[static_cast<size_t>(row)];
}

// Reads the constant design row, so it works before InitParameterTable has run and does not depend
// on the standard.
std::string ParameterKey(int row) {
    CheckRow(row);
    return kRows[static_cast<size_t>(row)].key;
}

// Also taken from the constant rows. The values are not unique within a feature type: rows 58 and
// 59 both give 2940.
int ParameterTop(int row) {
    CheckRow(row);
    return kRows[static_cast<size_t>(row)].top;
}

// Corrects an entry instead of rejecting it; a missing entry becomes the row's minimum.
double CheckParameterEntry(int row, std::optional<double> entry) {
    const FeatureParameter& p = ParameterRow(row);
    double v = entry ? *entry : p.minValue;
    // Truncation comes before the limits, so the result cannot fall below the minimum. In row 9
    // with limits 1 to 50, 7.9 gives 7, 0.4 becomes 0 and then 1, and 60 gives 50.
    if (p.wholeNumber == 1) v = std::trunc(v);
    if (v < p.minValue) v = p.minValue;
    if (v > p.maxValue) v = p.maxValue;
    return v;
}

// Tells whether value n of an element of this type is a length. A pair found in no row counts as
// not a length.
bool IsLengthValue(int type, int n) {
    // These four indices are lengths for every type and are answered without a search.
    if (n == 1 || n == 2 || n == 4 || n == 6) return true;
    for (int r = 1; r <= kParameterCount; ++r) {
        const Design& d = kRows[static_cast<size_t>(r)];
        // The first match decides, since pairs are unique. Type 3 with n 12 finds row 5 and gives
        // true; type 3 with n 16 finds row 9, the key count, and gives false.
        if (d.type == type && d.value == n) return !IsCountOrAngleRow(r);
    }
    return false;
}

}  // namespace GlobalHridel
