// The material values a calculation program takes from a row chosen in a table of the database,
// in the calculation's units whatever the table's unit system and its columns' units: the shaft
// and the beam program read a chosen material through it alike.
#pragma once

#include <string>

class CMatDB;
class CMatDataRow;

struct CalcMaterialValues {
    double E = 0, G = 0;  // N/mm^2, or psi in an inch calculation
    double density = 0;   // kg/m^3, or lb/ft^3 in an inch calculation
};

// The table a calculation in the unit system offers first: "MatTypes" (inch) or "MatTypes.SI".
std::string CalcMaterialTable(bool inch);

// E, G and the density ("ro") of the row chosen in `table`, each converted from the unit of its
// column (a column without one: the symbol's metric unit). False, with `fault` naming the column,
// its value and unit ("E = 210 Foo: ..."), when a value is no number or its unit cannot be
// converted into the calculation's, or the table is not in the database.
bool ReadCalcMaterial(const CMatDB& db, const std::string& table, const CMatDataRow& row, bool inch,
                      CalcMaterialValues& values, std::string& fault);
