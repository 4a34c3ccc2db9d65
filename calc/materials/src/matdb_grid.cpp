// The material database module's grids: filling a grid with a table, sizing its columns to the
// texts, hiding columns by symbol; and two list helpers of the dialogs.

#include <algorithm>
#include <cmath>

#include "forms/app.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/grid.h"
#include "materials/mat_db.h"
#include "materials/matdb_module.h"
#include "text_lists.h"
#include "vbrt/strings.h"

// Shows material tables in a grid and adjusts its columns. A table's columns and rows are turned
// into captions and tab-separated texts, which FillGridFromArrays writes before sizing the
// columns. Row 0 holds the captions and column 0 the row numbers, and a width of 0 means a hidden
// column. ApplyColumnFilter finds the symbols from the captions, so it has to run after filling; a
// full resize afterwards would show the hidden columns again.
bool CMatTable::FillGrid(const CMatDB& db, forms::Grid& grid) {
    MatSymbolList columns;
    MatRowList rows;
    int32_t count = 0;
    GetData(columns, rows, count);
    TextArray titles, texts;
    MatDB::GetColumnHeaders(db, columns, titles, currLanguage_);
    MatUtils::GetRowTexts(currLanguage_, rows, texts);
    return MatDB::FillGridFromArrays(titles, texts, grid);
}

namespace MatDB {

bool FillGridFromArrays(const TextArray& titles, const TextArray& rows, forms::Grid& grid) {
    grid.Clear();
    // The fixed counts are cleared before the sizes shrink and set again at the end, once there
    // are rows and columns beyond the fixed ones.
    grid.SetFixedRows(0);
    grid.SetFixedCols(0);
    grid.SetRows(0);
    grid.SetCols(0);
    const long n = titles.Count();
    grid.SetCols(static_cast<int>(n) + 1);
    grid.SetRows(1);
    for (long i = 1; i <= n; ++i) grid.SetTextMatrix(0, static_cast<int>(i), titles(titles.LBound() + i - 1));
    const long upper = rows.Count() == 0 ? 0 : rows.UBound();
    // AddItem spreads the text over the cells at its tabs, so the number put in front lands in
    // column 0: row 2 starts with "2". The rows are expected to count from 1.
    for (long v = 1; v <= upper; ++v) grid.AddItem(std::to_string(v) + "\t" + rows(v));
    if (upper > 0) grid.SetFixedRows(1);
    if (grid.Cols() > 1) grid.SetFixedCols(1);
    AutoSizeGridColumns(grid, false);
    return true;
}

// Builds the captions from a comma list of units and a tab list of names, which must be equally
// long. The grid is emptied first, so a mismatch returns false and leaves it blank.
bool FillGridWithRows(const std::string& units, const std::string& names, const TextArray& rows, forms::Grid& grid,
                      const std::string& language) {
    grid.Clear();
    grid.SetFixedRows(0);
    grid.SetFixedCols(0);
    grid.SetRows(0);
    grid.SetCols(0);
    const std::vector<std::string> unitList = matlists::Split(units, ","), nameList = matlists::Split(names, "\t");
    if (unitList.size() != nameList.size() || nameList.empty() || names.empty()) return false;
    TextArray titles;
    titles.ReDim(1, static_cast<long>(nameList.size()));
    for (size_t i = 0; i < nameList.size(); ++i)
        titles(static_cast<long>(i) + 1) =
            unitList[i] == "ND" ? nameList[i] : ColumnHeaderText(GetMatDB(), nameList[i], unitList[i], language);
    return FillGridFromArrays(titles, rows, grid);
}

// With onlyHidden, just the columns of width 0 are sized, which brings them back into view.
void AutoSizeGridColumns(forms::Grid& grid, bool onlyHidden) {
    grid.SetRedraw(false);
    forms::Form& form = grid.Parent();
    const double pixel = forms::Screen().TwipsPerPixelX();
    for (int c = 0; c < grid.Cols(); ++c) {
        if (onlyHidden && grid.ColWidth(c) != 0) continue;
        double widest = 0;
        for (int r = 0; r < grid.Rows(); ++r) widest = std::max(widest, std::round(form.TextWidth(grid.TextMatrix(r, c))));
        // Eight pixels of margin are added in twips: a text of 900 at 15 twips per pixel gives
        // 1020.
        grid.SetColWidth(c, std::round(widest + 8 * pixel));
    }
    grid.SetRedraw(true);
}

// Widens a column for one changed cell without measuring the others. It never narrows a column,
// and it leaves hidden columns and positions outside the grid alone.
void FitGridColumn(forms::Grid& grid, int row, int col) {
    if (row < 0 || row >= grid.Rows() || col < 0 || col >= grid.Cols() || grid.ColWidth(col) == 0) return;
    const double needed = std::round(std::round(grid.Parent().TextWidth(grid.TextMatrix(row, col))) +
                                     8 * forms::Screen().TwipsPerPixelX());
    if (needed > grid.ColWidth(col)) grid.SetColWidth(col, needed);
}

// Hides columns by symbol, ignoring case, and does not show again what an earlier call hid. Column
// 0 with the row numbers is left out.
void ApplyColumnFilter(const CMatDB& db, forms::Grid& grid, const std::string& showOnly, const std::string& exclude) {
    std::vector<std::string> show = matlists::Split(showOnly, ","), hide = matlists::Split(exclude, ",");
    for (std::string& name : show) name = vbrt::UCase(name);
    for (std::string& name : hide) name = vbrt::UCase(name);
    grid.SetRedraw(false);
    const std::string language = db.GetCurrLanguage();
    for (int c = 1; c < grid.Cols(); ++c) {
        std::string visible, name;
        bool found = db.Symbols->GetVisibleSymbolNameByColumnDescription(visible, grid.TextMatrix(0, c), language) &&
                     db.Symbols->GetSymbolName(name, visible, language);
        // An imported table's column is captioned by its symbol itself ("ro").
        if (!found && db.Symbols->ExistSymbol(visible)) {
            name = visible;
            found = true;
        }
        // A caption that matches no symbol is hidden when there is a list of columns to show, but
        // the exclusion list below cannot hide it.
        if (!show.empty() && (!found || !matlists::Contains(show, vbrt::UCase(name)))) grid.SetColWidth(c, 0);
        if (!hide.empty() && found && matlists::Contains(hide, vbrt::UCase(name))) grid.SetColWidth(c, 0);
    }
    grid.SetRedraw(true);
}

bool ComboContains(const std::string& text, const forms::ComboBox& combo) {
    for (int i = 0; i < combo.ListCount(); ++i)
        if (vbrt::UCase(combo.List(i)) == vbrt::UCase(text)) return true;
    return false;
}

// Pads the unit list with "ND" to the number of symbols, in the caller's string as well as in the
// result: "MPa" for three symbols becomes "MPa,ND,ND". A longer list is not cut.
std::string PadUnitList(std::string& units, const std::string& symbols) {
    const size_t s = matlists::Split(symbols, "\t").size();
    const size_t u = matlists::Split(units, ",").size();
    for (size_t i = 1; i <= s; ++i)
        if (u < i) units += (i > 1 ? "," : "") + std::string("ND");
    return units;
}

}  // namespace MatDB
