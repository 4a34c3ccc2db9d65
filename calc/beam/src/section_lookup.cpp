// The standard-section lookups over the data library's current data file.

#include "beam/section_lookup.h"

#include <limits>

#include "vbrt/numtext.h"

namespace Database {

// Finds variables and parts in section data through the SectionData interface. Variables go by
// name, with an index above 0 meaning found; a part is found by comparing its key values with
// those of a protocol. Names, indices, keys and rows count from 1, so slot 0 of the vectors stays
// unused.
void GetVarIndices(SectionData& data, int count, const std::vector<std::string>& names, std::vector<int>& indices) {
    if (static_cast<int>(indices.size()) <= count) indices.resize(static_cast<size_t>(count) + 1, 0);
    for (int i = 1; i <= count && i < static_cast<int>(names.size()); ++i)
        indices[static_cast<size_t>(i)] = data.VarIndex(names[static_cast<size_t>(i)]);
}

// When the name is unknown, value is left untouched.
bool TryGetVarValue(SectionData& data, const std::string& name, std::string& value) {
    const int index = data.VarIndex(name);
    if (index <= 0) return false;
    value = data.VarValue(index);
    return true;
}

bool HasVariable(SectionData& data, const std::string& name) { return data.VarIndex(name) > 0; }

// Returns the first matching row, or 0 if there is none. The search moves the current part, and a
// match stays selected on return.
int16_t FindPartByKeyValues(SectionData& data, const std::function<double(const std::string&)>& protocolValue) {
    const int keys = data.KeyVarCount();
    if (keys <= 0) return 0;
    const int parts = data.PartCount();
    std::vector<std::string> names(static_cast<size_t>(keys) + 1);
    std::vector<double> wanted(static_cast<size_t>(keys) + 1, 0.0);
    std::vector<bool> length(static_cast<size_t>(keys) + 1, false);
    for (int i = 1; i <= keys; ++i) {
        names[static_cast<size_t>(i)] = data.KeyVarName(i);
        wanted[static_cast<size_t>(i)] = protocolValue(names[static_cast<size_t>(i)]);
        // Lengths are marked because they need not match: with D = 20 and L = 500 wanted, a row
        // with D = 20 fits whatever its L.
        length[static_cast<size_t>(i)] =
            names[static_cast<size_t>(i)] == "L" || data.VarType(data.VarIndex(names[static_cast<size_t>(i)])) == "L";
    }
    for (int r = 1; r <= parts && r <= std::numeric_limits<int16_t>::max(); ++r) {
        data.SetCurrentPart(r);
        // The first key is compared even if it is a length, and most other reads are saved when it
        // differs.
        if (vbrt::Val(data.KeyVarValue(1)) != wanted[1]) continue;
        bool match = true;
        for (int i = 2; i <= keys && match; ++i)
            match = length[static_cast<size_t>(i)] || vbrt::Val(data.KeyVarValue(i)) == wanted[static_cast<size_t>(i)];
        if (match) return static_cast<int16_t>(r);
    }
    return 0;
}

}  // namespace Database
