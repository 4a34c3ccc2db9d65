// The default shafts: the default files and the built-in sets.

#include "shaft/default_shafts.h"

#include <array>
#include <initializer_list>
#include <map>
#include <vector>

#include "shaft/element_table.h"
#include "shaft/geometry.h"
#include "shaft/shaft_storage.h"
#include "shell/common.h"
#include "shell/common_functions.h"
#include "shell/protocol.h"
#include "win/files.h"

namespace Module1 {

namespace {

// One element of a set: diameter, length, the edges (size/kind left and right), feature type,
// side, standard-size flag, and the feature values by their value number (11..18).
struct Preset {
    double d, l, s1, k1, s2, k2;
    int type, side, standard;
    // Value numbers left out stay 0, because Append starts from a zeroed array. Keys must lie in
    // 11 to 18: key n goes to index n - 1, so a smaller one would overwrite the fields above.
    std::map<int, double> values;
};

// The full metric set, 198 long. The thread's free length fits its element (11 + 9 = 20).
const std::vector<Preset>& FullMetric() {
    // Built once on the first call and handed out by reference, so a caller that wants to change a
    // set must work on a copy. The ring groove fills its element too: 2.5 + 1.8 + 11.7 = 16.
    static const std::vector<Preset> set = {
        {22, 34, 0.5, 2, 0, 1, Keyway, 1, 1, {{11, 28}, {12, 8}, {13, 4.1}, {14, 2}, {16, 1}}},
        {28, 20, 0, 1, 0, 1, LockNutThread, 0, 1, {{11, 11}, {12, 5}, {13, 2}, {14, 7}, {17, 11}, {18, 9}}},
        {34, 16, 0.5, 2, 1, 5, Plain, 1, 0, {}},
        {36, 12, 0, 1, 0, 1, CrossHole, 1, 0, {{11, 6}, {12, 6}, {13, 0.3}}},
        {34, 30, 1, 5, 1, 5, Plain, 1, 0, {}},
        {50, 20, 0.3, 2, 0.3, 2, Plain, 1, 0, {}},
        {30, 50, 1, 5, 0, 1, Keyway, 1, 0, {{11, 40}, {12, 8}, {13, 4.1}, {14, 4}, {16, 1}}},
        {24, 16, 1.2, 5, 0, 1, RingGroove, 1, 1, {{11, 2.5}, {12, 1.8}, {14, 22.9}, {18, 11.7}}},
    };
    return set;
}

// The small metric set, 120.1 long, without edges or standard sizes; the groove's parts fill
// its element (1.8 + 1.3 + 9 = 12.1).
const std::vector<Preset>& SmallMetric() {
    static const std::vector<Preset> set = {
        {22, 34, 0, 1, 0, 1, Keyway, 1, 0, {{11, 28}, {12, 8}, {13, 4.1}, {14, 2}, {16, 1}}},
        {28, 20, 0, 1, 0, 1, LockNutThread, 0, 0, {{11, 11}, {12, 5}, {13, 2}, {14, 7}, {17, 11}, {18, 9}}},
        {34, 8, 0, 1, 0, 1, Plain, 0, 0, {}},
        {40, 6, 0, 1, 0, 1, Plain, 0, 0, {}},
        {30, 40, 0, 1, 0, 1, Keyway, 0, 0, {{11, 28}, {12, 8}, {13, 4.1}, {14, 2}}},
        {25, 12.1, 0, 1, 0, 1, RingGroove, 1, 0, {{11, 1.3}, {12, 1.8}, {14, 23.9}, {16, 10}, {18, 9}}},
    };
    return set;
}

// The full inch set, 6.1 long.
const std::vector<Preset>& FullInch() {
    // The feature parts fill their elements here as well: thread 0.3 + 0.25 = 0.55, groove 0.042 +
    // 0.069 + 0.389 = 0.5.
    static const std::vector<Preset> set = {
        {0.5625, 1.1, 0.02, 2, 0.05, 1, Keyway, 1, 0, {{11, 0.85}, {12, 0.125}, {13, 0.07}, {14, 0.125}, {16, 1}}},
        {0.7874, 0.55, 0, 1, 0.02, 1, LockNutThread, 0, 0,
         {{11, 0.3}, {12, 0.1575}, {13, 0.025}, {14, 0.3}, {15, 18}, {16, 1}, {17, 0.3}, {18, 0.25}}},
        {1, 0.4, 0.02, 2, 0.02, 1, Plain, 1, 0, {}},
        {1.2, 0.4, 0.02, 2, 0.02, 2, CrossHole, 1, 0, {{11, 0.125}, {12, 0.2}}},
        {1, 1, 0, 1, 0.02, 3, Plain, 1, 0, {}},
        {1.6, 0.75, 0.02, 2, 0.02, 2, Plain, 1, 0, {{11, 1.3}, {12, 1.8}}},
        {1, 1.4, 0.02, 3, 0.02, 2, Keyway, 1, 0, {{11, 1}, {12, 0.25}, {13, 0.14}, {14, 0.2}, {16, 1}}},
        {0.75, 0.5, 0, 1, 0, 1, RingGroove, 1, 0, {{11, 0.042}, {12, 0.069}, {14, 0.704}, {18, 0.389}}},
    };
    return set;
}

// The small inch set, 4.7 long: elements 1, 2 (without pitch and thread kind), 3, 6, 7, 8 of the full one.
std::vector<Preset> SmallInch() {
    const std::vector<Preset>& full = FullInch();
    std::vector<Preset> set;
    // Zero-based indices. BuildDefaultShaft relies on this order to find the keyways and the
    // thread at 0, 1 and 4.
    for (size_t i : {0, 1, 2, 5, 6, 7}) set.push_back(full[i]);
    // With value 16 back at 0 the thread is given by its pitch instead of threads per inch, and
    // value 15 at 0 lets WriteThreadKeys fall back to a pitch of 1.
    set[1].values.erase(15);
    set[1].values.erase(16);
    return set;
}

void Append(ShaftModel& model, const Preset& p) {
    // The index is the value number minus 1 up to 18. Value 19 has no slot, so indices 18 and 19
    // carry values 20 and 21.
    std::array<double, 20> v{};  // value numbers 1..18, then 20 and 21
    v[0] = p.d, v[1] = p.l, v[2] = 0;
    v[3] = p.s1, v[4] = p.k1, v[5] = p.s2, v[6] = p.k2;
    v[7] = p.type, v[8] = p.side, v[9] = p.standard;
    for (const auto& [n, value] : p.values) v[static_cast<size_t>(n - 1)] = value;
    v[18] = 45, v[19] = 45;
    AddElement(model, v);
}

}  // namespace

// Special 1 and 3 take the small set, 2 takes the small set with its keyways and thread turned
// plain, and other numbers take the full set. The bores are left alone.
void BuildDefaultShaft(ShaftModel& model, int special) {
    model.OuterCount = 0;
    bool small = special == 1 || special == 3;
    bool plain = special == 2;
    std::vector<Preset> set;
    if (model.IsInch()) set = small || plain ? SmallInch() : FullInch();
    else set = small || plain ? SmallMetric() : FullMetric();
    // Both small sets hold keyway, thread and keyway at these indices, so one list serves both
    // units. Only the type changes: the feature values stay in the element, and the ring groove at
    // index 5 remains.
    if (plain)
        for (size_t i : {0, 1, 4}) set[i].type = Plain;
    for (const Preset& p : set) Append(model, p);
}

// Tries the default file for the model's unit first and falls back to the built-in set when the
// file is absent, unreadable, or refused by the protocol or by ReadShaftData.
void LoadDefaultShaft(ShaftModel& model, int special, CalcMessages& messages) {
    model.OuterCount = 0;
    std::string path = Common::GetAppPath() + (model.IsInch() ? "Rotacalcin.def" : "Rotacalcmm.def");
    bool read = false;
    if (CommonFunctions::FileFound(path)) {
        std::string text;
        std::string protocol;
        Protocol::OpenProtocol(protocol);
        if (win::readFile(path, text) && Protocol::SetWholeProtocol(protocol, text) == 1)
            read = GlobalHridel::ReadShaftData(protocol, model, special, messages);
        // Erased whether or not the read worked, since this protocol only holds the file's text
        // for the duration of the read.
        Protocol::EraseProtocol(protocol);
    }
    // BuildDefaultShaft starts again from OuterCount 0, so outer elements left by a read that
    // failed halfway do not mix with the built-in ones.
    if (!read) BuildDefaultShaft(model, special);
    // A model without a bore gets one of diameter 0 along the whole shaft. This must follow the
    // filling of the outer elements, because the length is taken from them.
    if (model.InnerCount < 1) {
        model.InnerCount = 1;
        model.CurrentInnerElement = 1;
        model.Inner(1) = ShaftElement{};
        model.Inner(1).at(kDiameter) = 0;
        model.Inner(1).at(kLength) = GetOuterLength(model);
        model.Inner(1).mark = 1;
    }
    model.CurrentElement = 1;
}

}  // namespace Module1
