// The standard-section grid of a data file and the part taken into an element.

#include "beam/sections.h"

#include <cmath>

#include "beam/link_vars.h"
#include "beam/section_library.h"
#include "beam/section_lookup.h"
#include "forms/app.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/grid.h"
#include "shell/common.h"
#include "shell/common_functions.h"
#include "shell/strings_utils.h"
#include "vbrt/numtext.h"
#include "vbrt/strings.h"

namespace sections {

namespace {

// Holds one description per grid column, at the column's zero-based index. FillSectionGrid
// replaces them only after it has found the columns, so a fill that stops early leaves the
// previous ones in place.
std::vector<std::string> gDescriptions;

constexpr int kRightCentre = 7;        // the grid's column alignment: right, vertically centred
constexpr double kScrollBarPixels = 17;  // the width of a vertical scroll bar

// A step of the fill: a failing one is skipped.
template <class F>
void SectionStep(F step) {
    // Calls that ran before the exception keep their effect; the rest of the step is dropped and
    // the next step still runs.
    try {
        step();
    } catch (const std::exception&) {
    }
}

double Positive(const std::string& text) {
    const double v = vbrt::Val(text);
    // NaN fails v > 0, so NaN, infinity, zero and negatives all come back as 0, which
    // TakePartValues reads as "no value".
    return v > 0 && std::isfinite(v) ? v : 0;
}

// The value of a variable of the current part, 0 when the file lacks it or it is not positive.
double PartValue(SectionLibrary& library, const std::string& name) {
    std::string text;
    return Database::TryGetVarValue(library, name, text) ? Positive(text) : 0;
}

}  // namespace

const std::vector<std::string>& ColumnDescriptions() { return gDescriptions; }

// Splits at the first bar: "a|b|c" gives "b|c" and "a|" gives an empty text.
std::string KeyAfterBar(const std::string& key) {
    const size_t bar = key.find('|');
    return bar == std::string::npos ? key : key.substr(bar + 1);
}

std::string GridVariableList(const std::string& calcList) {
    std::string list = calcList;
    // Each name is matched with a comma on both sides and one comma is put back, so its neighbours
    // stay apart: ",S,L,Wx," becomes ",S,Wx,". A name at an end of the list is found only if the
    // list has a comma there too. Text comparison ignores case.
    for (const char* name : {",L,", ",mass,", ",Beta,", ",Pr,", ",Q,"})
        list = vbrt::Replace(list, name, ",", 1, -1, vbrt::vbTextCompare);
    return list;
}

// Switches model and library to the data file, then builds the columns from its CalcList, the
// header, one row per part and the widths. Most stages run in steps of their own, so a failing one
// does not stop the later ones.
void FillSectionGrid(const std::string& key, BeamModel& model, SectionLibrary& library, forms::Grid& grid) {
    if (key.empty()) return;
    // Must come before the library is switched: it writes model.DataFile, which the next step
    // reads, and the variable names it clears are those the library has at that moment.
    SectionStep([&] { BeamGlb::SetSectionDataFile(model, library, key); });
    SectionStep([&] {
        library.SetDataFile(model.DataFile);
        library.SetStandard(model.Standard);
        library.SetLanguage(model.Language);
    });
    SectionStep([&] { grid.SetRedraw(false); });
    TextArray names;
    int n = 0;
    // If this step fails before n is assigned, n stays 0 and the branch below ends the fill.
    SectionStep([&] { n = StringsUtils::GetArrayFromList(GridVariableList(library.KeyWord("CalcList")), names, ","); });
    if (n <= 0) {
        // Redraw was switched off above, so this exit has to switch it on again as well.
        SectionStep([&] {
            grid.SetRedraw(true);
            grid.Refresh();
        });
        return;
    }
    // Slot 0 stays unused: list and index count from 1 like names, while header and gDescriptions
    // count from 0 like the grid's columns.
    std::vector<std::string> list(static_cast<size_t>(n) + 1);
    for (int i = 1; i <= n; ++i) list[static_cast<size_t>(i)] = names(i);
    std::vector<int> index;
    Database::GetVarIndices(library, n, list, index);
    gDescriptions.assign(static_cast<size_t>(n), "");
    std::vector<std::string> header(static_cast<size_t>(n));
    for (int i = 1; i <= n; ++i) {
        const int v = index[static_cast<size_t>(i)];
        header[static_cast<size_t>(i - 1)] = library.VarSymbol(v) + " " + " [" + library.VarUnit(v) + "]";
        gDescriptions[static_cast<size_t>(i - 1)] = library.VarDescript(v);
    }
    SectionStep([&] {
        // The fixed rows and columns are cleared before the size changes, and row 0 becomes fixed
        // only once a second row exists.
        grid.SetFixedCols(0);
        grid.SetFixedRows(0);
        grid.SetRows(2);
        grid.SetCols(n);
        for (int c = 0; c < n; ++c) grid.SetTextMatrix(0, c, header[static_cast<size_t>(c)]);
        grid.SetFixedRows(1);
    });
    SectionStep([&] {
        for (int c = 0; c < n; ++c) grid.SetColAlignment(c, kRightCentre);
    });
    SectionStep([&] {
        // Back to the header alone, so that part 1 lands in row 1. Row number and part number must
        // stay equal, because TakePartValues passes the row straight to SetCurrentPart.
        grid.SetRows(1);
        const int parts = library.PartCount();
        for (int p = 1; p <= parts; ++p) {
            library.SetCurrentPart(p);
            std::string row;
            // Tabs separate the cells, with none before the first: three columns give two tabs.
            for (int c = 1; c <= n; ++c) row += (c > 1 ? "\t" : "") + library.VarValue(index[static_cast<size_t>(c)]);
            grid.AddItem(row);
        }
    });
    SectionStep([&] { SetColumnWidths(grid); });
    // SetColumnWidths ends by switching redraw on, but it may have failed on the way, so it is
    // switched on here in any case.
    SectionStep([&] {
        grid.SetRedraw(true);
        grid.Refresh();
    });
}

// Works in twips. Texts are measured through the parent form, header row included, and all widths
// are found before the first is set because column 0 depends on their sum.
void SetColumnWidths(forms::Grid& grid) {
    grid.SetRedraw(false);
    forms::Form& form = grid.Parent();
    const double pixel = forms::Screen().TwipsPerPixelX();
    std::vector<double> widths(static_cast<size_t>(grid.Cols()), 0);
    double sum = 0;
    for (int c = 0; c < grid.Cols(); ++c) {
        double widest = 0;
        for (int r = 0; r < grid.Rows(); ++r) widest = std::max(widest, form.TextWidth(grid.TextMatrix(r, c)));
        // Ten pixels of padding: at 15 twips per pixel a widest text of 600 gives 750.
        widths[static_cast<size_t>(c)] = std::round(widest + 10 * pixel);
        sum += widths[static_cast<size_t>(c)];
    }
    // At 15 twips per pixel the scroll bar and margin take 255 + 10 = 265, so a grid 6000 wide
    // with columns summing to 5000 has 735 left. A negative rest changes nothing.
    const double rest = std::round(grid.Width() - sum - (std::round(kScrollBarPixels * pixel) + 10));
    // The designation column keeps its measured width and takes what is left over.
    if (!widths.empty() && rest > 0) widths[0] += rest;
    for (int c = 0; c < grid.Cols(); ++c) grid.SetColWidth(c, widths[static_cast<size_t>(c)]);
    grid.SetRedraw(true);
}

// Row 0 is the header, so n below 1 is refused. When n lies past the last row, the row selection
// stays as it was.
void SelectGridRow(forms::Grid& grid, int n) {
    if (grid.Cols() < 5 || n < 1) return;
    const int rows = grid.Rows();
    if (rows > n) {
        grid.SetRow(n);
        grid.SetRowSel(n);
    }
    grid.SetCol(0);
    grid.SetColSel(grid.Cols() - 1);
    // Tests the row below n, so that a row at the lower edge also scrolls. With 10 rows, n = 4
    // tests row 5, while n = 9 is the last row and tests itself.
    const int k = n < rows - 1 ? n + 1 : n;
    if (rows > k && !grid.RowIsVisible(k)) grid.SetTopRow(n);
}

// Entry 0 of the list stands for "no match" and keys[i] belongs to entry i + 1. Keys are compared
// without case and without the part before the bar. The position found is returned even when the
// list is too short to select it.
int SelectSectionInCombo(forms::ComboBox& list, const std::vector<std::string>& keys, const std::string& currentKey) {
    // The tag is set for as long as the index may change, so that code reacting to the list can
    // tell this from a user's choice.
    list.SetTag("NoUserChange");
    const std::string wanted = vbrt::UCase(KeyAfterBar(currentKey));
    int found = 0;
    for (size_t i = 0; i < keys.size() && !found; ++i)
        if (vbrt::UCase(KeyAfterBar(keys[i])) == wanted) found = static_cast<int>(i) + 1;
    if (found < list.ListCount() && list.ListIndex() != found) list.SetListIndex(found);
    list.SetTag("");
    return found;
}

// Returns the factor from the unit to mm raised to power, or 0 when the unit is unknown or has
// another power. For power 3, "cm^3" and "cm3" both give 1000, and "cm2" gives 0.
double LengthUnitFactor(const std::string& unit, int power) {
    std::string u = vbrt::LCase(vbrt::Trim(unit));
    if (u.empty()) return 1;  // no unit: the calculation's own
    int p = 1;
    const size_t caret = u.find('^');
    if (caret != std::string::npos) {
        const std::string exponent = u.substr(caret + 1);
        // Exactly one digit from 1 to 9 may follow the caret, so "mm^" and "mm^12" are refused.
        if (exponent.size() != 1 || exponent[0] < '1' || exponent[0] > '9') return 0;
        p = exponent[0] - '0';
        u.erase(caret);
    } else if (!u.empty() && u.back() >= '1' && u.back() <= '9') {
        p = u.back() - '0';
        u.pop_back();
    }
    static const std::pair<const char*, double> lengths[] = {{"mm", 1}, {"cm", 10}, {"m", 1000}, {"in", 25.4}, {"ft", 304.8}};
    for (const auto& [name, mm] : lengths)
        if (u == name) return p == power ? std::pow(mm, power) : 0;
    return 0;
}

// False has two meanings, told apart by refusal: with a text, nothing was taken and e is
// unchanged; with none, the part was taken but its Wk or Jk has no positive value. A row below 1
// returns true and leaves e alone.
bool TakePartValues(SectionLibrary& library, int row, BeamElement& e, const std::string& lengthUnit, std::string& refusal) {
    refusal.clear();
    if (row < 1) return true;
    library.SetCurrentPart(row);
    const double calcUnit = vbrt::LCase(vbrt::Trim(lengthUnit)) == "in" ? 25.4 : 1;
    // Every value in the calculation's unit first: a part with a value that cannot be converted
    // is not taken at all.
    BeamElement taken = e;
    struct Value {
        const char* name;
        int power;
        // Points into the local copy, so nothing reaches e until the final assignment.
        double* field;
    };
    std::vector<Value> wanted = {{"S", 2, &taken.S}, {"Wk", 3, &taken.Wk}, {"Jk", 4, &taken.Jk}};
    // If the library has the first name, both axes are read separately; otherwise the single
    // variable fills both fields, as W does for W[0] and W[1].
    const auto pair = [&](const char* first, const char* second, const char* both, int power, double (&fields)[2]) {
        if (Database::HasVariable(library, first)) {
            wanted.push_back({first, power, &fields[0]});
            wanted.push_back({second, power, &fields[1]});
        } else {
            wanted.push_back({both, power, &fields[0]});
            wanted.push_back({both, power, &fields[1]});
        }
    };
    pair("Wx", "Wy", "W", 3, taken.W);
    pair("Jx", "Jy", "J", 4, taken.J);
    bool torsion = true;
    for (const Value& v : wanted) {
        double value = PartValue(library, v.name);
        if (std::string(v.name) == "S") {  // read with a decimal comma taken as the point
            std::string text;
            value = Database::TryGetVarValue(library, "S", text) ? CommonFunctions::ToDouble(text) : 0;
            if (!(value > 0 && std::isfinite(value))) value = 0;
        }
        // A missing value leaves the field as the element had it; only Wk and Jk are reported,
        // through the result.
        if (value == 0) {
            if (std::string(v.name) == "Wk" || std::string(v.name) == "Jk") torsion = false;
            continue;
        }
        const std::string unit = library.VarUnit(library.VarIndex(v.name));
        const double factor = LengthUnitFactor(unit, v.power);
        if (factor == 0) {
            refusal = "The section's " + std::string(v.name) + " is given in \"" + unit + "\", which cannot be converted to " +
                      (calcUnit == 1 ? "mm" : "in") + "^" + std::to_string(v.power) + ": the section is not taken.";
            return false;
        }
        *v.field = value * factor / std::pow(calcUnit, v.power);
    }
    std::string text;
    // Beta is read without a unit or a check for a positive value.
    if (Database::TryGetVarValue(library, "Beta", text)) taken.Beta = vbrt::Val(text);
    taken.PartIdx = static_cast<int16_t>(row);
    e = taken;
    return torsion;
}

}  // namespace sections

namespace BeamGlb {

// On a change of key, the protocol's "Data" entries named after the library's variables are
// erased, so values of the former file do not linger. The same key again, or no protocol, erases
// nothing. The model and the global copy of the key are set together.
void SetSectionDataFile(BeamModel& model, SectionLibrary& library, const std::string& key) {
    if (key != model.DataFile && !model.ProtocolName.empty()) {
        const int count = library.VarCount();
        for (int i = 1; i <= count; ++i) {
            const std::string name = library.VarName(i);
            if (!name.empty()) Protocol::EraseKeyWord(model.ProtocolName, "Data", name);
        }
    }
    model.DataFile = key;
    Common::GlobalDataFile = key;
}

}  // namespace BeamGlb
