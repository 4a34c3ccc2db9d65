// The material database module: the program's database object, the message table of
// matdb.lng, column captions and warnings; and the material settings in the registry.

#include "materials/matdb_module.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "forms/dialogs.h"
#include "forms/runtime.h"
#include "materials/mat_db.h"
#include "shell/common.h"
#include "shell/exact_numbers.h"
#include "shell/language_codes.h"
#include "shell/multimsg.h"
#include "shell/registry.h"
#include "shell/settings.h"
#include "shell/strings_utils.h"
#include "text_lists.h"
#include "vbrt/numbers.h"
#include "vbrt/numtext.h"
#include "vbrt/strings.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/shell.h"

namespace MatDB {

namespace {

std::unique_ptr<CMatDB> gTheMatDB;
MultiMsg::MessageTable gMessages;
bool gMessagesLoaded = false;
std::string gMessageFilePath;

}  // namespace

CMatDB& GetMatDB() {
    if (gTheMatDB) return *gTheMatDB;
    gTheMatDB = std::make_unique<CMatDB>();
    std::string path = MatDBSettings::GetDBPath();
    std::string prompt;
    std::string language;
    if (!gTheMatDB->OpenDB(path, prompt, false, language)) ShowMessage(prompt, forms::vbExclamation);
    return *gTheMatDB;
}

void LoadMessages() {
    MultiMsg::ReadMessageFile(gMessages, GetMessageFilePath());
    gMessagesLoaded = true;
}

std::string GetMessageFilePath() {
    if (gMessageFilePath.empty()) gMessageFilePath = Common::GetAppPath() + "matdb.lng";
    return gMessageFilePath;
}

std::string GetMessage(int n) {
    if (!gMessagesLoaded) LoadMessages();
    if (n < 0 || static_cast<size_t>(n) >= gMessages.size()) return {};
    return gMessages[static_cast<size_t>(n)];
}

std::string GetMessage(int n, const std::string& text) {
    std::string message = GetMessage(n);
    size_t mark = message.find("%s");
    if (mark != std::string::npos) message.replace(mark, 2, text);
    return message;
}

std::string ShownPath(const std::string& path) {
    return path.find('\\') == std::string::npos ? path : win::nativePath(path);
}

bool IsNumberCell(const std::string& text) {
    const std::string number = vbrt::Trim(text);
    // The whole text a number, read as a protocol's numbers are.
    return number.empty() || ExactNumbers::FiniteNumber(number).has_value();
}

std::string NotNumberReason(const std::string& text) {
    return ExactNumbers::MayGroupThousands(vbrt::Trim(text)) ? " " + GetMessage(177) : std::string();
}

std::string FillMessage(int n, const std::vector<std::string>& parts) { return StringsUtils::FillPlaces(GetMessage(n), parts); }

std::string NotNumberMessage(const std::string& table, long row, const std::string& column, const std::string& text) {
    return FillMessage(166, {table, std::to_string(row), column, text}) + NotNumberReason(text);
}

std::string SeparatorRefusal(const std::string& field, const std::string& text, const char* separators) {
    for (char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code >= 0x20 && code != 0x7F && std::strchr(separators, c) == nullptr) continue;
        char shown[16];
        if (code < 0x20 || code == 0x7F)
            std::snprintf(shown, sizeof shown, "U+%04X", code);
        else
            std::snprintf(shown, sizeof shown, "\"%c\"", c);
        return FillMessage(179, {field, text, shown});
    }
    return {};
}

std::string TypedCellRefusal(const std::string& table, long row, const std::string& column, const std::string& text) {
    if (IsNumberCell(text)) return {};
    return FillMessage(171, {table, std::to_string(row), column, text}) + NotNumberReason(text);
}

namespace {

// Whether the database gives the symbol a unit in any of its languages: a quantity, which the
// calculations take as a number.
bool SymbolHasUnit(const CMatSymbols& symbols, const std::string& name) {
    const auto symbol = symbols.Symbol(name);
    if (!symbol) return false;
    for (const std::string& language : symbols.Languages())
        for (const std::string& unit : {symbol->UnitMet(language), symbol->UnitImp(language)})
            if (!unit.empty() && unit != "ND") return true;
    return false;
}

// The quantities the calculation programs take from a material, by symbol, each as the basic unit
// its values must convert to (the programs convert from the column's unit).
struct TakenQuantity {
    const char* symbol;
    const char* unit;
};
constexpr TakenQuantity kTakenQuantities[] = {
    // symbol   unit
    {"E",       "MPa"},
    {"G",       "MPa"},
    {"Re",      "MPa"},
    {"Rm",      "MPa"},
    {"ro",      "kg/m^3"},
};

// The unit the values of the symbol must convert to, "" when the programs take no quantity of it.
std::string TakenUnit(const std::string& name) {
    for (const TakenQuantity& q : kTakenQuantities)
        if (name == q.symbol) return q.unit;
    return {};
}

}  // namespace

std::string TakenValuesMessage(const CMatDB& db, const std::string& table, long row, const MatSymbolList& columns,
                               const std::vector<std::string>& cells, const std::string& required) {
    // The column of a name as the chosen row hands it on (CMatDataRow: the exact name), 0 for none.
    auto column = [&](const std::string& name) {
        for (long j = 1; j <= columns.Count(); ++j)
            if (columns(j) && columns(j)->Name() == name) return j;
        return 0L;
    };
    auto cell = [&](long j) {
        return j >= 1 && static_cast<size_t>(j) <= cells.size() ? cells[static_cast<size_t>(j - 1)] : std::string();
    };
    const long named = column("Material");
    const std::string material = cell(named ? named : 1);
    for (const std::string& name : matlists::Split(required, ",")) {
        if (name.empty()) continue;
        const long j = column(name);
        if (j == 0) return FillMessage(175, {table, name});
        const std::string text = cell(j);
        if (vbrt::Trim(text).empty()) return FillMessage(173, {table, std::to_string(row), material, name});
        if ((columns(j)->Unit() != "ND" || (db.Symbols && SymbolHasUnit(*db.Symbols, name))) && !IsNumberCell(text))
            return FillMessage(174, {table, std::to_string(row), material, name, text}) + NotNumberReason(text);
        // A column in a unit of another quantity (E in mm) would hand the number over as if it were
        // in the needed one.
        const std::string unit = columns(j)->Unit(), needed = TakenUnit(name);
        double converted = 0;
        if (!needed.empty() && unit != "ND" && !unit.empty() && db.Symbols && !db.Symbols->ConvertValue(1, unit, needed, converted))
            return FillMessage(183, {table, name, unit, needed});
    }
    return {};
}

std::string DatabaseLanguage(CMatDB& db, const std::string& code) {
    db.Symbols->ReadFromDB();
    for (const std::string& language : db.Symbols->Languages())
        if (LanguageCodes::Same(language, code)) return language;
    return {};
}

bool FileExists(const std::string& path) { return !path.empty() && !win::listFiles(path, false).empty(); }

std::string ColumnHeaderText(const CMatDB& db, const std::string& name, const std::string& unit,
                             const std::string& language) {
    if (unit == "ND") return name;
    return name + " [" + db.GetTranslatedUnit(unit, language) + "]";
}

bool GetColumnHeaders(const CMatDB& db, const MatSymbolList& symbols, TextArray& titles, const std::string& language) {
    if (symbols.Count() == 0) return false;
    titles.ReDim(symbols.LBound(), symbols.UBound());
    for (long i = symbols.LBound(); i <= symbols.UBound(); ++i)
        if (symbols(i)) titles(i) = ColumnHeaderText(db, symbols(i)->VisibleName(language), symbols(i)->Unit(), language);
    return true;
}

int ShowMessage(const std::string& given, int style) {
    if (Common::GlobalQuiet) return 0;
    // A box's text ends at a NUL: one from a file (a name, a value) is shown, so the reason after it is too.
    std::string text = given;
    for (size_t at = text.find('\0'); at != std::string::npos; at = text.find('\0', at + 4)) text.replace(at, 1, "\\x00");
    if (forms::Runtime::HasCurrent()) return forms::MsgBox(text, style);
    return win::messageBox(text, "", static_cast<UINT>(style));
}

void ResetModule() {
    gTheMatDB.reset();
    gMessages.clear();
    gMessagesLoaded = false;
    gMessageFilePath.clear();
}

}  // namespace MatDB

namespace MatDBSettings {

namespace {

std::string MatKey() { return Settings::GetCalcsCommonKey() + "Mat\\"; }

}  // namespace

std::string GetMatSetting(const std::string& name, const std::string& defaultValue) {
    std::string value = Registry::GetString(HKEY_CURRENT_USER, MatKey(), name);
    if (value.empty()) value = Registry::GetString(HKEY_LOCAL_MACHINE, MatKey(), name);
    return value.empty() ? defaultValue : value;
}

void SaveMatSetting(const std::string& name, const std::string& value) {
    Registry::SaveString(HKEY_CURRENT_USER, MatKey(), name, value);
}

std::string GetDBPath() { return GetMatSetting("DBPath", Common::GetDatabaseFile(false, true, "Mat")); }

void SetDataChanged() { SaveMatSetting("DataChanged", "1"); }

}  // namespace MatDBSettings
