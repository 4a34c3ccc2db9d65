// The standard-part tables through the data library's wrappers.

#include "shaft/standard_tables.h"

#include <algorithm>

#include "shaft/shaft_data.h"
#include "shell/common.h"
#include "shell/common_functions.h"
#include "shell/refusal.h"
#include "shell/tools0.h"
#include "shell/xavcbf.h"
#include "skip_step.h"
#include "vbrt/numtext.h"
#include "vbrt/strings.h"

namespace Database {

namespace {

GlobalHridel::StandardTableHandles gTables;

struct Column {
    int16_t index = 0;
    std::string unit;
};

Column FindColumn(int16_t table, const std::string& name) {
    Column c;
    XavCBF::GetVarIndex(table, c.index, name);
    XavCBF::GetVarUnit(table, c.index, c.unit);
    return c;
}

// A cell's number in the current unit.
double InUnit(const std::string& text, const Column& column, const std::string& unit) {
    return GlobalHridel::ConvertUnit(vbrt::Val(text), unit, column.unit);
}

std::string FormattedSize(double v) { return CommonFunctions::FormatNumber(vbrt::CStr(v)); }

// The fitting row made current, with its key in the current unit.
struct Fit {
    int row = 0;
    float key = 0;
};

// Retaining rings and lock nuts are made for the sizes their tables list, one row each; keys
// and undercuts take the first row whose key reaches the diameter ("up to").
bool ExactSizes(int16_t table) { return table != 0 && (table == gTables.retRings || table == gTables.lockWashers); }

std::optional<Fit> FitRow(int16_t table, const Column& key, float diameter, const std::string& unit) {
    int16_t count = 0;
    XavCBF::GetPartCount(table, count);
    const bool exact = ExactSizes(table);
    for (int16_t i = 1; i <= count; ++i) {
        XavCBF::SetCurrPartIdx(table, i);
        std::string cell;
        XavCBF::GetVarValue(table, key.index, cell);
        auto k = static_cast<float>(InUnit(cell, key, unit));
        if (k < diameter && !(exact && diameter - k <= 5e-5f * std::max(1.0f, k))) continue;
        // A size shown to four places (an inch value) matches the row it was converted from.
        if (exact && k - diameter > 5e-5f * std::max(1.0f, k)) return std::nullopt;
        return Fit{i, k};
    }
    return std::nullopt;
}

}  // namespace

void OpenStandardTables(const std::string& standard) {
    // A protocol that names no data file (one the host made empty) takes the program's own, as a
    // start without a host does; the protocol keeps naming none.
    int16_t names = Common::GlobalDataHandle;
    int16_t own = 0;
    if (vbrt::Trim(Common::GlobalDataFile).empty()) {
        int32_t process = 0;
        SkipStep([&] { XavCBF::OpenProcess(process, ""); });
        SkipStep([&] { XavCBF::InitData(own, process); });
        SkipStep([&] { XavCBF::SetDataFile(own, kProgramDataFile); });
        names = own;
    }
    struct Entry {
        const char* name;
        int16_t* handle;
    } entries[] = {{"RETRINGS", &gTables.retRings}, {"KEYS", &gTables.keys},     {"LOCKWASHERS", &gTables.lockWashers},
                   {"NECKS1", &gTables.necks1},     {"NECKS2", &gTables.necks2}, {"NECKS3", &gTables.necks3}};
    // A table the data file names where the program may not read refuses the protocol being
    // loaded (said once, for the first such table).
    std::string refused;
    for (const Entry& e : entries) {
        if (*e.handle != 0) SkipStep([&] { XavCBF::CloseData(*e.handle); });
        *e.handle = 0;
        int32_t process = 0;
        SkipStep([&] { XavCBF::OpenProcess(process, ""); });
        SkipStep([&] { XavCBF::InitData(*e.handle, process); });
        std::string file;
        SkipStep([&] { XavCBF::GetTable(names, e.name, file); });
        SkipStep([&] {
            const std::string why = XavCBF::AttachDataFile(*e.handle, file);
            if (refused.empty()) refused = why;
        });
        SkipStep([&] { XavCBF::SetStandard(*e.handle, standard); });
        if (std::string(e.name) == "RETRINGS") SkipStep([&] { XavCBF::SetLanguage(*e.handle, "CZ"); });
    }
    if (own != 0) SkipStep([&] { XavCBF::CloseData(own); });
    if (!refused.empty() && Common::IsLoadingProtocol()) {
        Common::RefuseLoad(refused);
        Tools0::ShowMessage(refused, 48, "");
    }
}

const GlobalHridel::StandardTableHandles& StandardTables() { return gTables; }

int16_t StandardTable(const std::string& name) {
    if (name == "RETRINGS") return gTables.retRings;
    if (name == "KEYS") return gTables.keys;
    if (name == "LOCKWASHERS") return gTables.lockWashers;
    if (name == "NECKS1") return gTables.necks1;
    if (name == "NECKS2") return gTables.necks2;
    if (name == "NECKS3") return gTables.necks3;
    return 0;
}

std::string FillStandardValues(int16_t table, const std::string& keyColumn, const std::string& valueColumn,
                               const std::string& diameterText, const std::string& controlText, FillTarget target,
                               const std::string& defaultText, const std::string& unit) {
    auto diameter = static_cast<float>(vbrt::Val(diameterText));
    Column key = FindColumn(table, keyColumn);
    Column value = FindColumn(table, valueColumn);
    std::optional<Fit> fit = FitRow(table, key, diameter, unit);
    std::string v;
    if (fit) {
        XavCBF::GetVarValue(table, value.index, v);
        v = vbrt::Trim(v);
    }
    if (!v.empty()) v = FormattedSize(InUnit(v, value, unit));
    if (target == FillTarget::EdgeSize) {
        if (!v.empty() && vbrt::Val(controlText) < vbrt::Val(v)) return v;
        return controlText;
    }
    if (target == FillTarget::SlotDepth && !v.empty()) v = FormattedSize(static_cast<double>(fit->key) - vbrt::Val(v));
    return v.empty() ? defaultText : v;
}

std::optional<int> FindStandardRow(int16_t table, const std::string& keyColumn, const std::string& value,
                                   const std::string& unit) {
    std::optional<Fit> fit = FitRow(table, FindColumn(table, keyColumn), static_cast<float>(vbrt::Val(value)), unit);
    if (!fit) return std::nullopt;
    return fit->row;
}

std::vector<std::string> GetColumnListValues(int16_t table, const std::string& column, const std::string& unit) {
    Column c = FindColumn(table, column);
    int16_t n = 0;
    XavCBF::GetVarListCount(table, c.index, n);
    std::vector<std::string> values;
    for (int16_t j = 1; j <= n; ++j) {
        std::string item;
        XavCBF::GetVarListItem(table, c.index, j, item);
        values.push_back(FormattedSize(InUnit(item, c, unit)));
    }
    return values;
}

}  // namespace Database
