// The material editor's grid: the cell under the pointer, the row, column and cell selection
// modes, the cell editor, the row and column commands, and writing the grid back into its
// table (columns and rows followed to where they came from, so other languages move with them).

#include <algorithm>
#include <string>
#include <vector>

#include "forms/app.h"
#include "forms/dialogs.h"
#include "forms/keys.h"
#include "materials/frm_mat_editor.h"
#include "materials/matdb_module.h"
#include "text_lists.h"
#include "vbrt/numtext.h"
#include "vbrt/strings.h"

// Turns mouse and key actions in the grid into selections, cell edits and moves of rows and
// columns, and writes the result back to the table. A mouse press stores m_Row and m_Col, which
// the click, the double click and the row and column commands then use. Each command that adds,
// removes or moves lines changes the origin lists in the same way as the grid and sets changed_.
// SaveGrid follows those lists back to the stored rows and columns, so they must match the grid at
// all times.
int frmMatEditor::GetColFromX(double x) const {
    if (x < grdTable.ColWidth(0)) return 0;
    double sum = grdTable.ColWidth(0);
    // Column 0 is fixed, and the scrolled ones begin at LeftCol. With column 0 600 wide, LeftCol 3
    // and columns of 1000, x = 1200 falls into column 3, as 600 + 1000 reaches it. A place right
    // of the last column gives 0, the same as column 0.
    for (int c = grdTable.LeftCol(); c < grdTable.Cols(); ++c) {
        sum += grdTable.ColWidth(c);
        if (sum >= x) return c;
    }
    return 0;
}

// Adds up the heights of the rows that show below the header; rows scrolled away add nothing. With
// a header and rows of 300 each and y = 700 the sum goes 600, 900, which gives row 2. Both the
// header and the space under the last row give 0.
int frmMatEditor::GetRowFromY(double y) const {
    const double header = grdTable.RowHeight(0);
    if (y <= header) return 0;
    double sum = header;
    for (int r = 1; r < grdTable.Rows(); ++r) {
        const double top = grdTable.RowPos(r);
        if (top >= 0 && top + grdTable.RowHeight(r) > header) sum += grdTable.RowHeight(r);
        if (sum >= y) return r;
    }
    return 0;
}

// Switches the entries that act on a selected row or column. The two Add entries are not among
// them, since appending needs no selection.
void frmMatEditor::SetRowColumnEntries(bool rows, bool columns) {
    for (forms::Menu* m : {&mnuTableRowInsert, &mnuTableRowRemove, &mnuTableRowMoveUp, &mnuTableRowMoveDown})
        m->SetEnabled(rows);
    for (forms::Menu* m :
         {&mnuTableColumnInsert, &mnuTableColumnRemove, &mnuTableColumnMoveLeft, &mnuTableColumnMoveRight})
        m->SetEnabled(columns);
}

void frmMatEditor::GridMouseDown(double x, double y) {
    m_Col = static_cast<int16_t>(GetColFromX(x));
    // Tag still holds the result of the press before this one: 0 after a press on the header or
    // before any press. In that case LeaveCell closes the editor without writing its text.
    if (vbrt::Val(grdTable.Tag()) == 0) {
        if (m_Col < grdTable.Cols()) grdTable.SetCol(m_Col);
        LeaveCell();
    }
    m_Row = static_cast<int16_t>(GetRowFromY(y));
    // The current row is moved only while the selection covers a single row, so a selected block
    // of rows is not broken up by the press.
    if (grdTable.Row() != m_Row && grdTable.RowSel() == grdTable.Row() && m_Row < grdTable.Rows()) grdTable.SetRow(m_Row);
    // LeaveCell reads this to decide whether an edit is written, and GridDblClick uses it for the
    // editor's place.
    grdTable.SetTag(y <= grdTable.RowHeight(0) ? "0" : std::to_string(grdTable.Row()));
}

// Works from m_Row and m_Col and not from the mouse, so the row and column commands set these two
// and call it to select their result. Row and Col are one corner of the selection, RowSel and
// ColSel the opposite one.
void frmMatEditor::GridClick() {
    if (m_Row >= grdTable.Rows() || m_Col >= grdTable.Cols()) return;
    // A press on the header selects the column from the header down to the last row and enables
    // the column commands.
    if (m_Row == 0) {
        SetRowColumnEntries(false, true);
        if (m_Col > 0) grdTable.SetCol(m_Col);
        grdTable.SetRow(0);
        grdTable.SetRowSel(grdTable.Rows() - 1);
        grdTable.SetColSel(grdTable.Col());
    }
    if (m_Col == 0) {
        SetRowColumnEntries(true, false);
        // An open edit is ended before the selection moves to the whole row.
        if (txtCellEdit.Visible()) LeaveCell();
        grdTable.SetCol(0);
        grdTable.SetColSel(grdTable.Cols() - 1);
        grdTable.SetRowSel(m_Row);
    }
    if (m_Row > 0 && m_Col > 0) SetRowColumnEntries(false, false);
}

// Opens the editor over a data cell, never over the header or the number column, and only when
// editing is allowed.
void frmMatEditor::GridDblClick() {
    if (grdTable.Row() == 0 || m_Row <= 0 || m_Col == 0 || !EnableEdit) return;
    const double px = forms::Screen().TwipsPerPixelX(), py = forms::Screen().TwipsPerPixelY();
    const int tagRow = std::clamp(static_cast<int>(vbrt::Val(grdTable.Tag())), 0, grdTable.Rows() - 1);
    txtCellEdit.Move(grdTable.Left() + grdTable.ColPos(m_Col) + 4 * px,
                     grdTable.Top() + grdTable.CellTop() + (grdTable.RowHeight(tagRow) - grdTable.CellHeight()) / 2,
                     grdTable.ColWidth(m_Col) - 2 * px, grdTable.RowHeight(m_Row) - 2 * py);
    // CommitEdit writes to this stored cell, so it must be set together with the text that is
    // loaded into the editor.
    editRow_ = m_Row;
    editCol_ = m_Col;
    txtCellEdit.SetText(grdTable.TextMatrix(m_Row, m_Col));
    txtCellEdit.SetVisible(true);
    txtCellEdit.SetEnabled(true);
    txtCellEdit.SetSelStart(static_cast<long>(txtCellEdit.Text().size()));
    txtCellEdit.SetFocus();
}

// Return writes the text and Escape drops it. The paging keys, Home and End, and Left and Right
// within the text, stay with the editor. For the other keys the grid gets the focus, but only if
// the editor is closed by then.
void frmMatEditor::EditorKeyDown(int& keyCode) {
    const long caret = txtCellEdit.SelStart();
    switch (keyCode) {
        case forms::vbKeyReturn:
            if (txtCellEdit.Visible() && !CommitEdit()) {   // the editor stays with the text to correct
                keyCode = 0;
                return;
            }
            CloseEditor();
            break;
        case forms::vbKeyEscape: CloseEditor(); break;
        case forms::vbKeyPageUp:
        case forms::vbKeyPageDown:
        case forms::vbKeyEnd:
        case forms::vbKeyHome: return;
        case forms::vbKeyLeft:
            if (caret > 0) return;
            break;
        case forms::vbKeyRight:
            if (caret < static_cast<long>(txtCellEdit.Text().size())) return;
            break;
        case forms::vbKeyUp:
            // Row 1 is the first data row, so Up does not reach the header.
            if (grdTable.Row() > 1) grdTable.SetRow(grdTable.Row() - 1);
            break;
        case forms::vbKeyDown:
            if (grdTable.Row() < grdTable.Rows() - 1) grdTable.SetRow(grdTable.Row() + 1);
            break;
        default: break;
    }
    if (!txtCellEdit.Visible()) grdTable.SetFocus();
}

// The text goes to the cell the editor was opened over, wherever the grid's current cell is now.
// A column with a unit takes a number or nothing: any other text is refused, the cell keeping
// its value.
bool frmMatEditor::CommitEdit() {
    // With no valid cell there is nothing to write, and true lets the caller close the editor.
    if (editCol_ <= 0 || editRow_ <= 0 || editRow_ >= grdTable.Rows() || editCol_ >= grdTable.Cols()) return true;
    const std::string text = txtCellEdit.Text();
    // Unchanged text is neither checked nor counted as a change, so leaving a cell as it was
    // brings no question about saving.
    if (grdTable.TextMatrix(editRow_, editCol_) == text) return true;
    if (ColumnUnit(editCol_) != "ND") {
        const std::string refusal = MatDB::TypedCellRefusal(shownTable_, editRow_, grdTable.TextMatrix(0, editCol_), text);
        if (!refusal.empty()) {
            MatDB::ShowMessage(refusal, forms::vbExclamation);
            return false;
        }
    }
    grdTable.SetTextMatrix(editRow_, editCol_, text);
    MatDB::FitGridColumn(grdTable, editRow_, editCol_);   // not the whole grid: a key costs the same on every table
    changed_ = true;
    return true;
}

// The selection may have been drawn in either direction: Row 5 with RowSel 2 gives rows 2 to 5.
// Header and number column are left out by the lower limit 1. If only the header is selected,
// first is 1 and last is 0, an empty block that callers have to expect.
void frmMatEditor::SelectedBlock(int& firstRow, int& firstCol, int& lastRow, int& lastCol) const {
    firstRow = std::max(1, std::min(grdTable.Row(), grdTable.RowSel()));
    lastRow = std::max(grdTable.Row(), grdTable.RowSel());
    firstCol = std::max(1, std::min(grdTable.Col(), grdTable.ColSel()));
    lastCol = std::max(grdTable.Col(), grdTable.ColSel());
}

// Writes tabs between cells and a line end after every row, the last one included. It changes
// nothing in the grid, so it works without the right to edit.
void frmMatEditor::CopyCells() {
    int r1, c1, r2, c2;
    SelectedBlock(r1, c1, r2, c2);
    if (r1 > r2 || c1 > c2 || r2 >= grdTable.Rows() || c2 >= grdTable.Cols()) return;
    std::string text;
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c) text += (c > c1 ? "\t" : "") + grdTable.TextMatrix(r, c);
        text += "\r\n";
    }
    forms::Clipboard().SetText(text);
    // Whole rows carry their texts of every language to where they are pasted.
    copiedRows_.clear();
    // PasteCells compares the clipboard with this text to learn whether it still holds this copy;
    // text put there by another program must not bring the remembered rows along.
    copiedText_ = text;
    // The text origins are taken, not the row numbers, so a row that was itself pasted passes on
    // the texts it received.
    if (c1 == 1 && c2 == grdTable.Cols() - 1)
        for (int r = r1; r <= r2; ++r) copiedRows_.push_back(textOrigin_[static_cast<size_t>(r)]);
}

// Empties cells but keeps the rows. With an empty block the loops do not run, and changed_ is set
// only when a cell really held text.
void frmMatEditor::DeleteCells() {
    int r1, c1, r2, c2;
    SelectedBlock(r1, c1, r2, c2);
    if (!EnableEdit || r2 >= grdTable.Rows() || c2 >= grdTable.Cols()) return;
    // Whole rows emptied (cut) are empty in every language.
    if (c1 == 1 && c2 == grdTable.Cols() - 1)
        for (int r = r1; r <= r2; ++r) textOrigin_[static_cast<size_t>(r)] = 0;
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c)
            if (!grdTable.TextMatrix(r, c).empty()) {
                grdTable.SetTextMatrix(r, c, "");   // an empty cell is allowed in every column
                changed_ = true;
            }
}

// Works in separate passes: split the text, check that it fits, check every value, then write. A
// refusal in any check therefore leaves the whole grid as it was.
void frmMatEditor::PasteCells() {
    if (!EnableEdit || grdTable.Rows() < 2 || grdTable.Cols() < 2) return;
    int r1, c1, r2, c2;
    SelectedBlock(r1, c1, r2, c2);
    std::string text = forms::Clipboard().GetText();
    // Compared before the carriage returns are removed, because copiedText_ still contains them.
    const bool wholeRows = !copiedRows_.empty() && text == copiedText_ && c1 == 1;
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    // The line end after the last row would otherwise count as one more, empty row: two copied
    // rows would become three.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (text.empty()) return;
    std::vector<std::vector<std::string>> cells;
    for (const std::string& line : vbrt::Split(text, "\n")) cells.push_back(vbrt::Split(line, "\t"));
    size_t width = 0;
    for (const auto& line : cells) width = std::max(width, line.size());
    // Pasting adds no rows or columns. Three lines from row 2 end at row 4, which must exist. The
    // width is that of the longest line; shorter lines leave the cells behind their end alone.
    const int lastRow = r1 + static_cast<int>(cells.size()) - 1, lastCol = c1 + static_cast<int>(width) - 1;
    if (lastRow >= grdTable.Rows() || lastCol >= grdTable.Cols()) {
        MatDB::ShowMessage(MatDB::FillMessage(181, {std::to_string(cells.size()), std::to_string(width), std::to_string(r1),
                                                    grdTable.TextMatrix(0, c1), std::to_string(grdTable.Rows() - r1),
                                                    std::to_string(grdTable.Cols() - c1)}),
                           forms::vbExclamation);
        return;
    }
    for (size_t i = 0; i < cells.size(); ++i)
        for (size_t j = 0; j < cells[i].size(); ++j) {
            const int r = r1 + static_cast<int>(i), c = c1 + static_cast<int>(j);
            const std::string refusal =
                ColumnUnit(c) == "ND" ? std::string() : MatDB::TypedCellRefusal(shownTable_, r, grdTable.TextMatrix(0, c), cells[i][j]);
            if (refusal.empty()) continue;
            MatDB::ShowMessage(refusal + " " + MatDB::GetMessage(182), forms::vbExclamation);
            return;
        }
    for (size_t i = 0; i < cells.size(); ++i)
        for (size_t j = 0; j < cells[i].size(); ++j) {
            const int r = r1 + static_cast<int>(i), c = c1 + static_cast<int>(j);
            // Equal cells are skipped, so pasting the same values does not mark the table as
            // changed.
            if (grdTable.TextMatrix(r, c) == cells[i][j]) continue;
            grdTable.SetTextMatrix(r, c, cells[i][j]);
            changed_ = true;
        }
    // Besides the visible texts, the target rows now take their texts in other languages from the
    // copied rows when SaveGrid runs. The row keeps its own rowOrigin_ and with it its ID.
    if (wholeRows && copiedRows_.size() == cells.size())
        for (size_t i = 0; i < cells.size(); ++i) {
            int& texts = textOrigin_[static_cast<size_t>(r1) + i];
            if (texts != copiedRows_[i]) texts = copiedRows_[i], changed_ = true;
        }
    MatDB::AutoSizeGridColumns(grdTable, false);
}

// Looks the unit up by the column's origin and not by its place: if stored column 3 has been moved
// to place 2, place 2 still has the unit of column 3. An added column has origin 0 and gives ND,
// which lets it take any text.
std::string frmMatEditor::ColumnUnit(int col) const {
    std::shared_ptr<CMatTable> table = m_MatDBObject ? m_MatDBObject->Tables->Table(shownTable_) : nullptr;
    const int from = col >= 0 && col < static_cast<int>(colOrigin_.size()) ? colOrigin_[static_cast<size_t>(col)] : 0;
    MatSymbolList columns;
    if (!table || from <= 0 || table->GetSymbols(columns) < from || !columns(from)) return "ND";
    return columns(from)->Unit();
}

// Hides the editor without writing its text; a caller that wants to keep the text must call
// CommitEdit first.
void frmMatEditor::CloseEditor() {
    txtCellEdit.SetVisible(false);
    txtCellEdit.SetEnabled(false);
    txtCellEdit.SetTag("");
}

// Writes the edit only if the last press was on a data row. The editor closes in either case, so a
// text that CommitEdit refused is reported and the cell keeps its old value.
void frmMatEditor::LeaveCell() {
    if (!txtCellEdit.Visible()) return;
    if (vbrt::Val(grdTable.Tag()) > 0) CommitEdit();
    CloseEditor();
}

// Column 0 shows the row's number as text and does not follow by itself when rows move. The header
// is never renumbered.
void frmMatEditor::RenumberRows(int from) {
    for (int i = std::max(from, 1); i < grdTable.Rows(); ++i) grdTable.SetTextMatrix(i, 0, std::to_string(i));
}

namespace {

// Copies column 0 as well, so the old row number travels along and callers must renumber
// afterwards.
void CopyRow(forms::Grid& g, int from, int to) {
    for (int c = 0; c < g.Cols(); ++c) g.SetTextMatrix(to, c, g.TextMatrix(from, c));
}

// Starts at row 0, so the heading moves with its column.
void CopyColumn(forms::Grid& g, int from, int to) {
    for (int r = 0; r < g.Rows(); ++r) g.SetTextMatrix(r, to, g.TextMatrix(r, from));
}

}  // namespace

// A table holds at most CMatTable::kMaxRows rows: one more is refused when it is added, saying so.
bool frmMatEditor::RoomForARow() const {
    // Rows() counts the header too, hence the 1 taken off.
    if (grdTable.Rows() - 1 < CMatTable::kMaxRows) return true;
    MatDB::ShowMessage(MatDB::GetMessage(186), forms::vbExclamation);
    return false;
}

void frmMatEditor::RowAdd() {
    if (grdTable.Cols() < 1 || !RoomForARow()) return;
    // Before the addition Rows() equals the number of the new row: a header and 4 data rows make
    // 5, and the new row is number 5.
    grdTable.AddItem(std::to_string(grdTable.Rows()));
    if (grdTable.FixedRows() == 0 && grdTable.Rows() > 1) grdTable.SetFixedRows(1);
    // An origin of 0 marks a row without a source; SaveGrid gives it a new ID.
    rowOrigin_.push_back(0);
    textOrigin_.push_back(0);
    changed_ = true;
    MatDB::AutoSizeGridColumns(grdTable, false);
    // Acts as a click on the new row's number, so that GridClick selects the row and enables the
    // row commands.
    m_Col = 0;
    m_Row = static_cast<int16_t>(grdTable.Rows() - 1);
    grdTable.SetRow(m_Row);
    GridClick();
}

// Puts an empty row in front of the row chosen last; that row and those below it move down by one.
void frmMatEditor::RowInsert() {
    if (m_Row < 1 || m_Row >= grdTable.Rows() || !RoomForARow()) return;
    grdTable.SetRows(grdTable.Rows() + 1);
    // Runs from the bottom up. From the top down each row would be overwritten before it was
    // copied, and row m_Row would be repeated to the end.
    for (int v = grdTable.Rows() - 1; v > m_Row; --v) CopyRow(grdTable, v - 1, v);
    for (int c = 0; c < grdTable.Cols(); ++c) grdTable.SetTextMatrix(m_Row, c, "");
    rowOrigin_.insert(rowOrigin_.begin() + m_Row, 0);
    textOrigin_.insert(textOrigin_.begin() + m_Row, 0);
    changed_ = true;
    m_Col = 0;
    grdTable.SetRow(m_Row);
    GridClick();
    RenumberRows(m_Row);
}

// Keeps at least one data row: with the header and one row left, it only shows a message. Both
// origin lists lose the same entry as the grid.
void frmMatEditor::RowRemove() {
    if (grdTable.Row() == 0 || m_Row < 1 || m_Row >= grdTable.Rows()) return;
    if (grdTable.Rows() - 1 < 2) {
        MatDB::ShowMessage(MatDB::GetMessage(187), forms::vbExclamation);
        return;
    }
    grdTable.RemoveItem(m_Row);
    rowOrigin_.erase(rowOrigin_.begin() + m_Row);
    textOrigin_.erase(textOrigin_.begin() + m_Row);
    changed_ = true;
    RenumberRows(m_Row);
    MatDB::AutoSizeGridColumns(grdTable, false);
}

// Exchanges the row with its neighbour, above for -1 and below for 1. At the first or last data
// row nothing happens.
void frmMatEditor::RowMove(int by) {
    if (grdTable.Rows() < 2) return;
    // The selection may have moved since the last press, so its end decides which row is meant.
    if (m_Row != grdTable.RowSel()) m_Row = static_cast<int16_t>(grdTable.RowSel());
    const int other = m_Row + by;
    if (m_Row < 1 || other < 1 || other >= grdTable.Rows()) return;
    std::vector<std::string> keep;
    for (int c = 0; c < grdTable.Cols(); ++c) keep.push_back(grdTable.TextMatrix(m_Row, c));
    CopyRow(grdTable, other, m_Row);
    for (int c = 0; c < grdTable.Cols(); ++c) grdTable.SetTextMatrix(other, c, keep[static_cast<size_t>(c)]);
    // Both lists are exchanged along with the texts; otherwise SaveGrid would join the texts of
    // one row with the ID of the other.
    std::swap(rowOrigin_[static_cast<size_t>(m_Row)], rowOrigin_[static_cast<size_t>(other)]);
    std::swap(textOrigin_[static_cast<size_t>(m_Row)], textOrigin_[static_cast<size_t>(other)]);
    changed_ = true;
    m_Col = 0;
    // m_Row follows the moved row, so repeating the command carries the same row further.
    m_Row = static_cast<int16_t>(other);
    grdTable.SetRow(m_Row);
    GridClick();
    RenumberRows(1);
}

void frmMatEditor::ColumnAdd() {
    grdTable.SetCols(grdTable.Cols() + 1);
    for (int r = 0; r < grdTable.Rows(); ++r) grdTable.SetTextMatrix(r, grdTable.Cols() - 1, "");
    // Origin 0 tells SaveGrid to make a new column definition, and ColumnUnit to report ND.
    colOrigin_.push_back(0);
    changed_ = true;
}

void frmMatEditor::ColumnInsert() {
    if (m_Col < 1 || m_Col >= grdTable.Cols()) return;
    grdTable.SetCols(grdTable.Cols() + 1);
    // Goes from right to left, so that each column is copied before it is overwritten.
    for (int v = grdTable.Cols() - 1; v > m_Col; --v) CopyColumn(grdTable, v - 1, v);
    for (int r = 0; r < grdTable.Rows(); ++r) grdTable.SetTextMatrix(r, m_Col, "");
    colOrigin_.insert(colOrigin_.begin() + m_Col, 0);
    changed_ = true;
    MatDB::AutoSizeGridColumns(grdTable, false);
}

void frmMatEditor::ColumnRemove() {
    // The last data column stays: a table keeps at least one column.
    if (m_Col < 1 || m_Col >= grdTable.Cols() || grdTable.Cols() <= 2) return;
    // SetCols can only cut off the last column, so the ones to the right first move one place left
    // over the removed one.
    for (int i = m_Col; i < grdTable.Cols() - 1; ++i) CopyColumn(grdTable, i + 1, i);
    grdTable.SetCols(grdTable.Cols() - 1);
    colOrigin_.erase(colOrigin_.begin() + m_Col);
    changed_ = true;
    MatDB::AutoSizeGridColumns(grdTable, false);
}

// Exchanges the column with its left or right neighbour, heading included. Its origin moves too,
// so unit, definition and the texts of other languages stay with it.
void frmMatEditor::ColumnMove(int by) {
    const int other = m_Col + by;
    if (m_Col < 1 || m_Col >= grdTable.Cols() || other < 1 || other >= grdTable.Cols()) return;
    std::vector<std::string> keep;
    for (int r = 0; r < grdTable.Rows(); ++r) keep.push_back(grdTable.TextMatrix(r, m_Col));
    CopyColumn(grdTable, other, m_Col);
    for (int r = 0; r < grdTable.Rows(); ++r) grdTable.SetTextMatrix(r, other, keep[static_cast<size_t>(r)]);
    std::swap(colOrigin_[static_cast<size_t>(m_Col)], colOrigin_[static_cast<size_t>(other)]);
    changed_ = true;
    m_Col = static_cast<int16_t>(other);
    // Row 0 makes GridClick treat this as a click on the heading and select the moved column.
    m_Row = 0;
    grdTable.SetCol(m_Col);
    GridClick();
    MatDB::AutoSizeGridColumns(grdTable, false);
}

// Builds new lists of columns and rows from the grid and the origin lists, gives them to the table
// and saves it. On false changed_ stays set, so the changes are still in the grid and will be
// asked about again.
bool frmMatEditor::SaveGrid() {
    std::shared_ptr<CMatTable> table = m_MatDBObject ? m_MatDBObject->Tables->Table(shownTable_) : nullptr;
    if (!table) return false;
    MatSymbolList columns;
    MatRowList rows;
    int32_t count = 0;
    table->GetData(columns, rows, count);
    const std::string shown = table->GetCurrLanguage();
    const std::vector<std::string> languages = table->WrittenLanguages();

    // Columns: the table's own where they came from the table, new ones for added columns.
    MatSymbolList newColumns;
    const int n = grdTable.Cols() - 1;
    newColumns.ReDim(1, n);
    for (int c = 1; c <= n; ++c) {
        const int from = colOrigin_[static_cast<size_t>(c)];
        if (from > 0 && from <= columns.UBound()) {
            newColumns(c) = columns(from);
            continue;
        }
        auto column = std::make_shared<CMatTbSymbol>();
        // A column added at place 4 becomes Usr_Column4 with the visible name "Column 4" in every
        // written language. Its unit ND lets it hold any text.
        column->Name("Usr_Column" + std::to_string(c));
        column->Unit("ND");
        for (const std::string& language : languages) column->VisibleName(language, "Column " + std::to_string(c));
        newColumns(c) = column;
    }
    // Rows: the grid's texts in the shown language; the other languages' texts follow their columns,
    // except that a number column holds one value: its edited cell is written in every language.
    MatRowList newRows;
    const int m = grdTable.Rows() - 1;
    if (m > 0) newRows.ReDim(1, m);
    for (int r = 1; r <= m; ++r) {
        const int from = rowOrigin_[static_cast<size_t>(r)], texts = textOrigin_[static_cast<size_t>(r)];
        const bool old = from > 0 && from <= rows.UBound() && rows(from);
        // The other languages' texts: the row's own, or those of the whole row pasted over it.
        const bool textsOld = texts > 0 && texts <= rows.UBound() && rows(texts);
        // The row is a copy, so it keeps its ID and other stored texts, while the original stays
        // unchanged for other rows that may still read their texts from it.
        auto row = old ? std::make_shared<CMultiLngValue>(*rows(from)) : std::make_shared<CMultiLngValue>();
        std::vector<std::string> cells;
        for (int c = 1; c <= n; ++c) cells.push_back(grdTable.TextMatrix(r, c));
        for (const std::string& language : languages) {
            // A row without a text source gets the grid's cells in every language, so a new row is
            // not empty when another language is chosen.
            if (language == shown || !textsOld) {
                row->value(language, matlists::Join(cells, "\t"));
                continue;
            }
            const std::vector<std::string> before = matlists::Split(rows(texts)->value(language), "\t");
            // The shown language's stored text is needed as well, to tell which cells the user
            // changed.
            const std::vector<std::string> shownBefore = matlists::Split(rows(texts)->value(shown), "\t");
            // Sources count from 1. An added column, with source 0, or a stored row with fewer
            // cells than columns gives an empty text.
            auto cellOf = [](const std::vector<std::string>& texts, int source) {
                return source > 0 && static_cast<size_t>(source) <= texts.size() ? texts[static_cast<size_t>(source - 1)]
                                                                                 : std::string();
            };
            std::vector<std::string> moved;
            for (int c = 1; c <= n; ++c) {
                const int source = colOrigin_[static_cast<size_t>(c)];
                const std::string& typed = cells[static_cast<size_t>(c - 1)];
                // Compares with the cell's old place, so a column that was only moved does not
                // count as edited.
                const bool edited = typed != cellOf(shownBefore, source);
                // If 200 becomes 210 in a column with a unit, 210 is written in all languages. A
                // changed name in an ND column leaves the other languages' texts as they were.
                moved.push_back(edited && ColumnUnit(c) != "ND" ? typed : cellOf(before, source));
            }
            row->value(language, matlists::Join(moved, "\t"));
        }
        if (!old) row->value("ID", m_MatDBObject->GenerateMatID());
        newRows(r) = row;
    }
    // The file is written only after the table has accepted the new data.
    if (!table->SetData(newColumns, newRows) || !table->Save("")) return false;
    changed_ = false;
    const std::string name = shownTable_;
    // The name is kept apart because shownTable_ is cleared before the reload. Reading the table
    // again resets the origin lists to the saved order; with changed_ already false, ShowTable
    // asks no question.
    shownTable_.clear();
    ShowTable(name);
    return true;
}
