// The material selection window's editing: a cell edited in place, rows inserted, deleted and
// moved. Every change works on the working rows; the table is saved by the database object
// after the window has closed, and only when the user keeps the changes.

#include "forms/app.h"
#include "forms/dialogs.h"
#include "forms/keys.h"
#include "materials/frm_mat_select.h"
#include "materials/matdb_module.h"
#include "forms/runtime.h"
#include "vbrt/numtext.h"

namespace {

// Shared by all windows of this class and empty until SetCellHandler is called, so GridDblClick
// tests it before the call. Whatever the handler captures must live as long as it is set.
frmMatSelect::CellHandler gCellHandler;

}  // namespace

// Replaces the handler for every window. With an empty one, cells that have a data format fall
// back to the question and the plain text editor.
void frmMatSelect::SetCellHandler(CellHandler handler) { gCellHandler = std::move(handler); }

// Finds the row by looking for the first one that starts at or below y and stepping back by one.
// With rows 240 high and the grid unscrolled, y = 300 passes row 1 (starts at 240), stops at row 2
// (starts at 480) and returns 1.
int frmMatSelect::RowAtY(double y) const {
    if (y <= grdTable.RowHeight(0)) return 0;
    for (int r = grdTable.TopRow(); r < grdTable.Rows(); ++r)
        if (grdTable.RowPos(r) >= y) return r - 1;
    const int last = grdTable.Rows() - 1;
    // Below the last row the result is 10000, a row that does not exist in a table of up to 10000
    // grid rows; GridDblClick and CommitEdit reject it by comparing it with Rows().
    return y > grdTable.RowPos(last) + grdTable.RowHeight(last) ? 10000 : last;
}

// Works like RowAtY, except that a point exactly on a column's left edge belongs to that column.
// To the right of the last column it returns 0, so a double click there confirms the row instead
// of editing a cell.
int frmMatSelect::ColumnAtX(double x) const {
    if (x <= grdTable.ColWidth(0)) return 0;
    for (int c = grdTable.LeftCol(); c < grdTable.Cols(); ++c)
        if (grdTable.ColPos(c) > x) return c - 1;
    const int last = grdTable.Cols() - 1;
    return x > grdTable.ColPos(last) + grdTable.ColWidth(last) ? 0 : last;
}

// Remembers the pressed cell, because the double-click event that follows brings no coordinates.
void frmMatSelect::GridMouseDown(double x, double y) {
    m_EditCol = ColumnAtX(x);
    if (vbrt::Val(grdTable.Tag()) == 0) grdTable.SetCol(m_EditCol);
    m_EditRow = RowAtY(y);
    // The tag tells OnLeaveCell whether a data row was pressed: "0" stands for the header, which
    // blocks the commit, and otherwise it is the grid's current row.
    grdTable.SetTag(y < grdTable.RowHeight(0) ? "0" : std::to_string(grdTable.Row()));
}

// Decides what a double click means. The header does nothing, column 0 or a read-only table
// confirms the row, a column with a data format goes to the cell handler, and other cells open the
// text editor.
void frmMatSelect::GridDblClick() {
    if (m_EditRow < 1) return;
    if (m_EditCol == 0 || !EnableEdit) {
        ConfirmSelection();
        return;
    }
    // A single cell has to be selectable during the edit; EndEdit switches back to whole rows.
    grdTable.SetSelectionMode(forms::flexSelectionFree);
    if (m_EditRow > grdTable.Rows() - 1) return;
    // Columns beyond the symbol list, or without a symbol, count as format 0 and are edited as
    // plain text.
    const int32_t format = m_EditCol <= m_Symbol.UBound() && m_Symbol(m_EditCol) ? m_Symbol(m_EditCol)->DataFormat() : 0;
    if (format != 0) {
        std::string text = grdTable.TextMatrix(m_EditRow, m_EditCol);
        if (gCellHandler && gCellHandler(format, text)) {
            if (text != grdTable.TextMatrix(m_EditRow, m_EditCol)) m_Edited = true;
            grdTable.SetTextMatrix(m_EditRow, m_EditCol, text);
            EndEdit();
            return;
        }
        // Reached when there is no handler or it returned false. No ends the edit with the cell
        // unchanged; Yes goes on to the text editor.
        if (forms::MsgBox(MatDB::GetMessage(142), forms::vbYesNo | forms::vbQuestion) == forms::vbNo) {
            EndEdit();
            return;
        }
    }
    const double pixel = forms::Screen().TwipsPerPixelX();
    const int tagRow = static_cast<int>(vbrt::Val(grdTable.Tag()));
    // Fits the editor into the cell. At 15 twips per pixel it starts 97.5 twips right of the
    // column's edge and is 30 narrower. A row height of 300 with a cell height of 250 moves it
    // down by 50 / 2.5 = 20.
    txtCellEdit.Move(grdTable.ColPos(m_EditCol) + 6.5 * pixel,
                     grdTable.Top() + grdTable.CellTop() + (grdTable.RowHeight(tagRow) - grdTable.CellHeight()) / 2.5,
                     grdTable.ColWidth(m_EditCol) - 2 * pixel, grdTable.CellHeight());
    txtCellEdit.SetText(grdTable.TextMatrix(m_EditRow, m_EditCol));
    txtCellEdit.SetVisible(true);
    // HideEditor also disables the box, and a hidden or disabled control cannot take the focus, so
    // both are undone before SetFocus.
    txtCellEdit.SetEnabled(true);
    txtCellEdit.SetSelStart(static_cast<long>(txtCellEdit.Text().size()));
    txtCellEdit.SetFocus();
}

void frmMatSelect::EditorKeyDown(int& keyCode) {
    const long caret = txtCellEdit.SelStart();
    switch (keyCode) {
        case forms::vbKeyPageUp:
        case forms::vbKeyPageDown:
        case forms::vbKeyEnd:
        case forms::vbKeyHome: return;
        // Within the text the arrow moves the caret as usual; only at its start, or at its end for
        // the right arrow, does the key reach the focus check below.
        case forms::vbKeyLeft:
            if (caret > 0) return;
            break;
        case forms::vbKeyRight:
            if (caret < static_cast<long>(txtCellEdit.Text().size())) return;
            break;
        case forms::vbKeyReturn:
            // Cleared before the commit, since the box is multi-line and would otherwise put a
            // line break into the text.
            keyCode = 0;
            if (!CommitEdit()) return;   // the editor stays with the text to correct
            break;
        case forms::vbKeyEscape:
            HideEditor();   // the text is dropped
            keyCode = 0;
            break;
        // Moves the grid's current row, stopping at row 1 so that the header is not entered. The
        // commit is left to OnLeaveCell.
        case forms::vbKeyUp:
            if (grdTable.Row() > 1) grdTable.SetRow(grdTable.Row() - 1);
            keyCode = 0;
            break;
        case forms::vbKeyDown:
            if (grdTable.Row() < grdTable.Rows() - 1) grdTable.SetRow(grdTable.Row() + 1);
            keyCode = 0;
            break;
        default: break;
    }
    // The grid gets the focus back only once the editor is gone; while it is still open the user
    // goes on typing in it.
    if (!txtCellEdit.Visible()) grdTable.SetFocus();
}

// Writes the editor's text to the grid and then to the working row. False means only that the text
// was refused; a remembered cell outside the grid has nothing to save and gives true.
bool frmMatSelect::CommitEdit() {
    if (m_EditRow < 1 || m_EditRow >= grdTable.Rows() || m_EditCol < 1 || m_EditCol >= grdTable.Cols()) return true;
    const std::string text = txtCellEdit.Text();
    // A column with a unit takes a number or nothing; the cell keeps its value.
    if (ColumnHasUnit(m_EditCol)) {
        const std::string refusal = MatDB::TypedCellRefusal(m_TableName.empty() ? DlgCaption : m_TableName, m_EditRow, grdTable.TextMatrix(0, m_EditCol), text);
        if (!refusal.empty()) {
            forms::MsgBox(refusal, forms::vbExclamation);
            return false;
        }
    }
    // Only a text that differs counts as a change of the table.
    if (text != grdTable.TextMatrix(m_EditRow, m_EditCol)) m_Edited = true;
    grdTable.SetTextMatrix(m_EditRow, m_EditCol, text);
    // Hidden before EndEdit touches the grid's selection, so that a leave-cell event raised there
    // finds no open editor to commit again.
    HideEditor();
    EndEdit();
    return true;
}

// The unit "ND" marks a column without one. The index is checked only against the upper end, so
// callers must pass 1 or more.
bool frmMatSelect::ColumnHasUnit(int col) const {
    return col <= m_Symbol.UBound() && m_Symbol.Count() > 0 && m_Symbol(col) && m_Symbol(col)->Unit() != "ND";
}

// Saves nothing; a caller that wants to keep the text has to run CommitEdit first.
void frmMatSelect::HideEditor() {
    txtCellEdit.SetVisible(false);
    txtCellEdit.SetEnabled(false);
}

// Joins the grid's current row from column 1 on with tabs and stores it under Language. It goes by
// Row() and not by m_EditRow, so the edited row must still be the current one.
void frmMatSelect::StoreCurrentRow() {
    const int row = grdTable.Row();
    if (row < 1 || row > m_DataRow.UBound() || !m_DataRow(row)) return;
    std::string text;
    for (int c = 1; c < grdTable.Cols(); ++c) text += (c > 1 ? "\t" : "") + grdTable.TextMatrix(row, c);
    m_DataRow(row)->value(Language, text);
}

void frmMatSelect::EndEdit() {
    StoreCurrentRow();
    MatDB::FitGridColumn(grdTable, m_EditRow, m_EditCol);   // the edited cell only, whatever the table's size
    forms::ToolbarButton& filter = Toolbar1.Buttons("ColumnFilters");
    // Runs after the column has been fitted, so that the filter has the last word on the widths.
    if (filter.Visible && filter.Value == 1) MatDB::ApplyColumnFilter(*MatDBObject, grdTable, ShowOnlySymbol, ExcludeSymbol);
    grdTable.SetSelectionMode(forms::flexSelectionByRow);
    grdTable.SetRowSel(grdTable.Row());
}

void frmMatSelect::RefillAt(int row) {
    RefillGrid();
    grdTable.SetRow(row);
    grdTable.SetTopRow(row);
    grdTable.SetCol(0);
    grdTable.SetColSel(grdTable.Cols() - 1);
}

// Puts an empty row at the current position and pushes that row and the ones below it down by one.
void frmMatSelect::InsertRow() {
    const int at = grdTable.Row();
    if (at < 1 || grdTable.FixedRows() == 0) return;
    const long n = m_DataRow.Count() == 0 ? 0 : m_DataRow.UBound();
    m_DataRow.ReDim(1, n + 1, true);
    // Runs from the end so that no row is overwritten before it has been copied. With three rows
    // and at = 2, row 3 goes to 4, row 2 goes to 3, and place 2 is free.
    for (long i = n + 1; i > at; --i) m_DataRow(i) = m_DataRow(i - 1);
    auto row = std::make_shared<CMultiLngValue>();
    // The row needs an ID from the start, because a selection is reported, and later preselected,
    // by it.
    row->value("ID", MatDBObject->GenerateMatID());
    m_DataRow(at) = row;
    m_Edited = true;
    // With the button off, EndEdit does not put the filter back while the new row is being filled
    // in.
    Toolbar1.Buttons("ColumnFilters").Value = 0;
    RefillAt(at);
}

void frmMatSelect::DeleteRow() {
    const int at = grdTable.Row();
    // Two grid rows are the header and one material. The last material cannot be deleted, which
    // also keeps the ReDim below from asking for an empty range.
    if (at < 1 || grdTable.Rows() <= 2) return;
    grdTable.RemoveItem(at);
    const long n = m_DataRow.UBound();
    // Closes the gap from the top down. With five rows and at = 2, rows 3, 4 and 5 move to 2, 3
    // and 4, and the ReDim drops the fifth.
    for (long i = at; i < n; ++i) m_DataRow(i) = m_DataRow(i + 1);
    m_DataRow.ReDim(1, n - 1, true);
    // Column 0 shows the row numbers, so the rows that moved up are numbered again.
    for (int r = at; r < grdTable.Rows(); ++r) grdTable.SetTextMatrix(r, 0, std::to_string(r));
    MatDB::AutoSizeGridColumns(grdTable, false);
    m_Edited = true;
}

// Exchanges the current row with the one by places away and keeps it current. Row 1 does not move
// up, because to = 0 would be the header, and the last row does not move down.
void frmMatSelect::MoveRow(int by) {
    const int at = grdTable.Row();
    const int to = at + by;
    if (at < 1 || to < 1 || to > grdTable.Rows() - 1 || to > m_DataRow.UBound()) return;
    std::swap(m_DataRow(at), m_DataRow(to));
    m_Edited = true;
    RefillAt(to);
}
