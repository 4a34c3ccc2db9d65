// Output variables, element IDs and the feature set.

#include "shaft/output_vars.h"

#include <vector>

namespace GlobalHridel {

namespace {

// Output keys of the standard-size features by type (index 0 unused).
const std::vector<std::vector<const char*>>& StandardSizeKeys() {
    // The position in the table is the type number, so rows must not be reordered and a new type
    // belongs at its own index. An empty row yields no keys.
    static const std::vector<std::vector<const char*>> keys = {
        {},                                                // 0
        {},                                                // 1 plain
        {"RR_M", "RR_N", "RR_d1"},                         // 2 retaining-ring groove
        {"KEY_B", "KEY_T"},                                // 3 key
        {"LW_B", "LW_T"},                                  // 4 lock-nut thread
        {},                                                // 5 cone
        {"NA_b", "NA_h", "NA_R", "NA_b1"},                 // 6 undercut A
        {"NB_b", "NB_h", "NB_R"},                          // 7 undercut B
        {"ND_b", "ND_h", "ND_R"},                          // 8 undercut D
        {"NF_b", "NF_h", "NF_R", "NF_b1", "NF_h1"},        // 9 undercut F
        {"NG_b", "NG_h", "NG_R"},                          // 10 undercut G
        {"NDA_b", "NDA_h", "NDA_R"},                       // 11 DIN undercut A
        {"NDB_b", "NDB_h", "NDB_R", "NDB_b1", "NDB_b2"},   // 12 DIN undercut B
    };
    return keys;
}

}  // namespace

// Builds one comma-separated list: the fixed names, then keys per element, support and load.
// Elements are numbered from 1 but supports and loads from 0, so a key on element 2 gives KEY_B_2
// and KEY_T_2, while the first support gives YS_0.
std::string GetOutputVarList(const ShaftModel& m) {
    std::string list = "SigmaMax,MaxDeflection,Twist,mass";
    auto add = [&](const char* key, int n) { list += std::string(",") + key + "_" + std::to_string(n); };
    for (int i = 1; i <= m.OuterCount && i <= ShaftModel::kMaxOuterElements; ++i) {
        const ShaftElement& e = m.Outer(i);
        int type = e.type();
        // The range test must come before the table is indexed below, since a type outside it
        // would read past the table.
        if (e.values[kStandardSize] != 1 || type < 1 || type >= static_cast<int>(StandardSizeKeys().size())) continue;
        for (const char* key : StandardSizeKeys()[type]) add(key, i);
    }
    for (int j = 0; j < m.SupportCount(); ++j)
        for (const char* key : {"YS", "RS", "PF0", "PF1", "PFr", "PF2"}) add(key, j);
    for (int k = 0; k < m.LoadCount(); ++k)
        for (const char* key : {"YF", "RF"}) add(key, k);
    return list;
}

// An id of 0 means none yet. LastID is raised before use, so 7 gives the next element 8, and ids
// already assigned stay as they are.
void AssignMissingElementIDs(ShaftModel& m) {
    if (!m.WriteID) return;
    for (int i = 1; i <= m.OuterCount && i <= ShaftModel::kMaxOuterElements; ++i)
        if (m.Outer(i).id == 0) m.Outer(i).id = ++m.LastID;
}

// Value 3 counts as full here, although CheckLoadedElement restricts it along with 1 and 2.
bool IsFullElementSet(int special) { return special != 1 && special != 2 && special != 4; }

}  // namespace GlobalHridel
