// A chosen material's values in the calculation's units.

#include "materials/calc_material.h"

#include <optional>

#include "materials/mat_db.h"
#include "materials/mat_symbols.h"
#include "materials/mat_table.h"
#include "materials/mat_tables.h"
#include "shell/exact_numbers.h"

// Gives a material row's E, G and ro as numbers in psi and lb/ft^3, or in MPa and kg/m^3. The inch
// flag picks both the table name and the target units. Each value's unit comes from its table
// column or else from the symbol list, and one bad value fails the whole read with a text in
// fault.
std::string CalcMaterialTable(bool inch) { return inch ? "MatTypes" : "MatTypes.SI"; }

bool ReadCalcMaterial(const CMatDB& db, const std::string& table, const CMatDataRow& row, bool inch,
                      CalcMaterialValues& values, std::string& fault) {
    MatSymbolList columns;
    auto t = db.Tables ? db.Tables->Table(table) : nullptr;
    // A table not found in the loaded list gets one more try after the list is refreshed from the
    // database path.
    if (!t && db.Tables) {
        db.Tables->Refresh(db.GetDBPath());
        t = db.Tables->Table(table);
    }
    if (!t) {
        fault = "the table " + table + " is not in the material database";
        return false;
    }
    t->GetSymbols(columns);
    // A column with no unit, or with ND, falls back to the symbol's own unit; an unknown symbol
    // gives an empty text.
    auto unitOf = [&](const std::string& symbol) {
        for (long j = 1; j <= columns.Count(); ++j)
            if (columns(j)->Name() == symbol && !columns(j)->Unit().empty() && columns(j)->Unit() != "ND")
                return columns(j)->Unit();
        auto known = db.Symbols ? db.Symbols->Symbol(symbol) : nullptr;
        return known ? known->UnitMet(db.GetCurrLanguage()) : std::string();
    };
    struct Column {
        const char* symbol;
        const char* to;
    } wanted[] = {{"E", inch ? "psi" : "MPa"}, {"G", inch ? "psi" : "MPa"}, {"ro", inch ? "lb/ft^3" : "kg/m^3"}};
    // Collected here first, so that a failure at G leaves the caller's values untouched, E
    // included.
    CalcMaterialValues read;
    double* target[] = {&read.E, &read.G, &read.density};
    for (size_t i = 0; i < 3; ++i) {
        const Column& c = wanted[i];
        const std::string text = row.value(c.symbol), unit = unitOf(c.symbol);
        const std::optional<double> number = ExactNumbers::FiniteNumber(text);
        if (!number) {
            fault = std::string(c.symbol) + " = " + text + " " + unit + ": not a number";
            return false;
        }
        if (!db.Symbols || !db.Symbols->ConvertValue(*number, unit, c.to, *target[i])) {
            fault = std::string(c.symbol) + " = " + text + " " + unit + ": the unit cannot be converted to " + c.to;
            return false;
        }
    }
    values = read;
    return true;
}
