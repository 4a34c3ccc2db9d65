// matlist: shows the material database of the installation the way the calculation programs
// open it. Without arguments it lists the tables; with a table name it prints the table's
// columns and materials in a language; --convert converts a value between two units.
//
//   matlist [--language CODE]
//   matlist TABLE [--language CODE]
//   matlist --convert VALUE FROM TO
//   matlist --choose TABLE [--language CODE]   (the user's actions from TORQVANE_UI_SCRIPT)
//
// Standard output holds the data only; what went wrong goes to standard error. Exit codes: 0
// done, 1 no such table (or a table or the folder that cannot be read), no material chosen or standard output that cannot be written, 2 a wrong
// command line (also a value that is no finite number, a unit the database does not know or
// cannot convert to the other, a language the database has no texts in) or an unreadable UI script.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "forms/runtime.h"
#include "forms/uiscript.h"
#include "materials/mat_db.h"
#include "materials/mat_table.h"
#include "materials/matdb_module.h"
#include "shell/common.h"
#include "shell/exact_numbers.h"
#include "shell/multimsg.h"
#include "vbrt/numbers.h"
#include "vbrt/numtext.h"
#include "win/paths.h"
#include "win/recorder.h"
#include "win/standard_output.h"
#include "win/terminal_text.h"

namespace {

// The usage: on standard output when asked for (--help), else on standard error after what was wrong.
int Usage(const std::string& why = std::string()) {
    std::FILE* to = why.empty() ? stdout : stderr;
    if (!why.empty()) std::fprintf(stderr, "%s: %s\n", "matlist", why.c_str());
    std::fprintf(to,
                 "usage: matlist [--language CODE]             the tables of the material database\n"
                 "       matlist TABLE [--language CODE]       the materials of one table\n"
                 "       matlist --convert VALUE FROM TO       a value converted between two units\n"
                 "       matlist --choose TABLE [--language CODE]\n"
                 "                                             the selection window on a table, driven by the\n"
                 "                                             UI script named in TORQVANE_UI_SCRIPT\n");
    return 2;
}

// A number as a command line gives it: decimal digits with "." and an exponent, nothing after
// it, within the double range. "1,5", "abc", "nan", "inf" and "1e400" are no such number.
bool ParseNumber(const std::string& text, double& value) {
    if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(value);
}

std::vector<std::string> Cells(const std::string& text) {
    std::vector<std::string> cells;
    size_t start = 0;
    for (;;) {
        size_t tab = text.find('\t', start);
        cells.push_back(text.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return cells;
        start = tab + 1;
    }
}

std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

// Width on a terminal: UTF-8 continuation bytes take no column.
size_t Width(const std::string& text) {
    size_t width = 0;
    for (unsigned char c : text) width += (c & 0xC0) != 0x80;
    return width;
}

// A table's text as the terminal shows it: a supplier's table may hold escape sequences, which
// are printed escaped (\x1B), as the host's channel shows them.
std::string Shown(const std::string& text) { return win::shownText(text); }

void PrintTable(std::vector<std::vector<std::string>> lines) {
    for (auto& line : lines)
        for (std::string& cell : line) cell = Shown(cell);
    std::vector<size_t> widths;
    for (const auto& line : lines)
        for (size_t j = 0; j < line.size(); ++j) {
            if (widths.size() <= j) widths.push_back(0);
            widths[j] = std::max(widths[j], Width(line[j]));
        }
    for (const auto& line : lines) {
        std::string out;
        for (size_t j = 0; j < line.size(); ++j)
            out += line[j] + (j + 1 < line.size() ? std::string(widths[j] - Width(line[j]) + 2, ' ') : "");
        std::printf("%s\n", out.c_str());
    }
}

// The selection window as a calculation program opens it for its material: the chosen row's
// values, with the density also in the shaft program's unit.
int Choose(CMatDB& db, const std::string& table) {
    forms::Runtime runtime;
    forms::UiScript script(runtime);
    try {
        if (!script.LoadFromEnvironment()) {
            std::fprintf(stderr, "matlist: --choose takes the user's actions from the UI script named in TORQVANE_UI_SCRIPT\n");
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "matlist: the UI script: %s\n", e.what());
        return 2;
    }
    script.Install();
    CMatDataRow row;
    std::string id;
    bool chosen = false;
    std::vector<std::string> names;
    std::map<std::string, std::string> units;   // the table's own unit of each column ("ND": none)
    if (auto t = db.Tables->Table(table)) {
        MatSymbolList columns;
        MatRowList rows;
        int32_t count = 0;
        t->GetData(columns, rows, count);
        for (long j = 1; j <= columns.Count(); ++j) {
            names.push_back(columns(j)->Name());
            units[columns(j)->Name()] = columns(j)->Unit();
        }
    }
    const bool shipped = std::find(names.begin(), names.end(), "ro") != names.end() &&
                         std::find(names.begin(), names.end(), "Heat") != names.end();
    try {
        chosen = db.GetSelectedMaterial(true, table, "", shipped ? "Material,E,ro,G" : "", row, id,
                                        shipped ? "Material,Heat,E,ro,G,Desc" : "", "", true, 7000, 5000);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "matlist: %s\n", e.what());
        return 1;
    }
    // Edits the user agreed to keep that could not be saved fail the run (the box said why).
    const bool unsaved = CMatTable::FailedSaves() > 0;
    if (unsaved) std::fprintf(stderr, "matlist: the changes to the table %s were not saved\n", table.c_str());
    if (!chosen) {
        std::fprintf(stderr, "No material chosen.\n");
        return 1;
    }
    db.Symbols->ReadFromDB();
    if (!shipped) {
        // Each value with its column's unit (none for a column without one).
        std::printf("Chosen (ID %s):\n", Shown(id).c_str());
        for (const std::string& name : names) {
            const std::string& unit = units[name];
            const std::string shown = unit.empty() || unit == "ND" ? std::string() : " " + db.GetTranslatedUnit(unit);
            std::printf("  %-10s %s%s\n", Shown(name).c_str(), Shown(row.value(name)).c_str(), Shown(shown).c_str());
        }
        return unsaved ? 1 : 0;
    }
    std::printf("Chosen: %s %s (ID %s)\n", Shown(row.value("Material")).c_str(), Shown(row.value("Heat")).c_str(),
                Shown(id).c_str());
    // Each value in the unit its table gives it (a column without one: the symbol's metric unit).
    auto unitOf = [&](const std::string& symbol) {
        const auto it = units.find(symbol);
        if (it != units.end() && !it->second.empty() && it->second != "ND") return it->second;
        auto column = db.Symbols->Symbol(symbol);
        return column ? column->UnitMet(db.GetCurrLanguage()) : std::string();
    };
    for (const char* symbol : {"E", "G", "ro"}) {
        std::printf("  %-3s %s %s\n", symbol, Shown(row.value(symbol)).c_str(),
                    Shown(db.GetTranslatedUnit(unitOf(symbol))).c_str());
    }
    double perMm3 = 0;
    const std::optional<double> density = ExactNumbers::FiniteNumber(row.value("ro"));
    if (density && db.Symbols->ConvertValue(*density, unitOf("ro"), "kg/mm^3", perMm3))
        std::printf("  ro in the shaft program's unit: %s %s\n", vbrt::CStr(perMm3).c_str(),
                    db.GetTranslatedUnit("kg/mm^3").c_str());
    return unsaved ? 1 : 0;
}

int Run(const std::vector<std::string>& args);

}  // namespace

int main(int argc, char** argv) {
    win::sayBrokenOutput();
    int code = 1;
    try {
        code = Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "matlist: %s\n", e.what());
    }
    return win::flushStandardOutput("matlist") ? code : std::max(code, 1);
}

namespace {

int Run(const std::vector<std::string>& args) {
    std::string table, language;
    bool choose = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") return Usage(), 0;
        if (args[i] == "--language" && i + 1 < args.size()) {
            language = args[++i];
        } else if (args[i] == "--choose" && i + 1 < args.size()) {
            choose = true;
            table = args[++i];
        } else if (args[i] == "--convert") {
            if (i + 3 >= args.size()) return Usage("--convert needs a VALUE, a FROM and a TO unit");
            table = "\n";   // marks a conversion
            break;
        } else if (table.empty() && args[i][0] != '-') {
            table = args[i];
        } else {
            return Usage("unknown or incomplete argument \"" + args[i] + "\"");
        }
    }
    // What the database shows in message boxes goes to the terminal.
    win::recorder().setListener([](const win::Event& e) {
        if (e.kind == "messagebox") std::fprintf(stderr, "matlist: %s\n", win::shownText(e.field("text"), true).c_str());
    });
    Common::GlobalStandalone = true;   // the database folder of the installation: bin\Mat
    MultiMsg::LoadCalcMessages();      // the texts of the boxes shared with the calculation programs
    CMatDB& db = MatDB::GetMatDB();
    if (db.GetDBPath().empty()) return 1;
    if (!language.empty()) {
        const std::string known = MatDB::DatabaseLanguage(db, language);
        if (known.empty()) {
            std::fprintf(stderr, "matlist: the database has no texts in the language \"%s\" (it has %s)\n",
                         language.c_str(), Joined(db.Symbols->Languages()).c_str());
            return 2;
        }
        db.SetCurrLanguage(known);
    }

    if (table == "\n") {
        size_t at = 0;
        while (args[at] != "--convert") ++at;
        db.Symbols->ReadFromDB();
        double value = 0, result = 0;
        const std::string& from = args[at + 2];
        const std::string& to = args[at + 3];
        if (!ParseNumber(args[at + 1], value)) {
            std::fprintf(stderr, "matlist: \"%s\" is no finite number (digits with \".\" as the decimal point)\n",
                         args[at + 1].c_str());
            return 2;
        }
        // Units are part of the command line: one the database does not know, or two of different
        // quantities, make a wrong command line. A unit as the output writes it (kg/m³ for
        // kg/m^3) is taken too.
        std::vector<std::string> units;
        for (bool metric : {true, false})
            for (const auto& unit : db.Symbols->BasicUnits(metric)) {
                units.push_back(unit->Name(metric));
                std::vector<std::string> names;
                std::vector<double> ratios;
                const int n = unit->GetAdvUnitNamesAndRatio(metric, names, ratios);
                for (int k = 0; k < n; ++k)
                    if (names[static_cast<size_t>(k)] != "Ekv" && names[static_cast<size_t>(k)].compare(0, 3, "imp") != 0)
                        units.push_back(names[static_cast<size_t>(k)]);
            }
        std::string fromUnit = from, toUnit = to;
        for (std::string* unit : {&fromUnit, &toUnit}) {
            if (std::find(units.begin(), units.end(), *unit) != units.end()) continue;
            const auto shown = std::find_if(units.begin(), units.end(),
                                            [&](const std::string& u) { return db.GetTranslatedUnit(u) == *unit; });
            if (shown != units.end()) {
                *unit = *shown;
                continue;
            }
            std::string list;
            for (const std::string& u : units) {
                const std::string written = db.GetTranslatedUnit(u);
                list += (list.empty() ? "" : ", ") + u + (written != u ? " (" + written + ")" : "");
            }
            std::fprintf(stderr, "matlist: \"%s\" is no unit of the material database; it has: %s\n", unit->c_str(),
                         list.c_str());
            return 2;
        }
        if (!db.Symbols->ConvertValue(value, fromUnit, toUnit, result)) {
            std::fprintf(stderr, "matlist: %s cannot be converted to %s\n", from.c_str(), to.c_str());
            return 2;
        }
        if (!std::isfinite(result)) {
            std::fprintf(stderr, "matlist: %s %s is beyond the range of numbers in %s\n", args[at + 1].c_str(),
                         from.c_str(), to.c_str());
            return 2;
        }
        std::printf("%s %s = %s %s\n", args[at + 1].c_str(), db.GetTranslatedUnit(fromUnit).c_str(),
                    vbrt::CStr(result).c_str(), db.GetTranslatedUnit(toUnit).c_str());
        return 0;
    }

    db.Tables->Refresh(db.GetDBPath());
    // A table this user may not read is said, never taken for one that is not there.
    const std::vector<std::string> unread = db.Tables->Unreadable(table);
    for (const std::string& why : unread) std::fprintf(stderr, "matlist: cannot read %s\n", why.c_str());
    if (!table.empty() && !db.Tables->Table(table)) {
        if (!unread.empty()) return 1;
        std::fprintf(stderr, "matlist: no table %s in %s\n", table.c_str(), win::nativePath(db.GetDBPath()).c_str());
        return 1;
    }
    if (choose) return Choose(db, table);
    if (table.empty()) {
        std::printf("%s (%s), language %s\n", db.GetDBName().c_str(), win::nativePath(db.GetDBPath()).c_str(),
                    db.GetCurrLanguage().c_str());
        std::vector<std::vector<std::string>> lines{{"Table", "Rows", "Description"}};
        for (long i = 1; i <= db.Tables->count(); ++i) {
            auto t = db.Tables->Table(i);
            std::string code = db.GetCurrLanguage();
            t->SetCurrLanguage(code, false);
            lines.push_back({t->GetTableFile(), std::to_string(t->GetDataRowCount()), t->GetDescription()});
        }
        PrintTable(lines);
        return unread.empty() ? 0 : 1;
    }
    auto t = db.Tables->Table(table);
    std::string code = db.GetCurrLanguage();
    std::string path = t->GetFullPathName();
    if (!t->OpenTable(path, true, code)) return 1;
    if (!language.empty() && !t->SetCurrLanguage(code, false)) {
        std::fprintf(stderr, "matlist: the table %s has no texts in the language \"%s\" (it has %s)\n",
                     t->GetTableFile().c_str(), language.c_str(), Joined(t->WrittenLanguages()).c_str());
        return 2;
    }
    MatSymbolList columns;
    MatRowList rows;
    int32_t count = 0;
    t->GetData(columns, rows, count);
    TextArray captions;
    MatDB::GetColumnHeaders(db, columns, captions, code);
    std::printf("%s: %s\n", Shown(t->GetTableFile()).c_str(), Shown(t->GetDescription()).c_str());
    std::vector<std::vector<std::string>> lines(1);
    for (long j = 1; j <= captions.Count(); ++j) lines[0].push_back(captions(j));
    for (long i = 1; i <= count; ++i) lines.push_back(Cells(rows(i)->value(code)));
    PrintTable(lines);
    return 0;
}

}  // namespace
