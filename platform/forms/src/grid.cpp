// The grid of text cells: structure, current cell and selection, scrolling, geometry, events.
#include "forms/grid.h"

#include <algorithm>

#include "forms/form.h"
#include "forms/keys.h"

namespace forms {

namespace {
// Keeps a grid's text, sizes, current cell, selection and scroll position, and raises the events
// that go with changes to them. The cell rows run parallel to the row heights, and the columns to
// the widths and alignments, so structural changes must resize them together. Clicks and keys both
// reach moveTo, which updates the current cell and selection between the leave and enter events.
// Positions are not stored but added up from the sizes and the first scrolling row and column, and
// visibility, mouse hits and scrolling by key all rest on them.
constexpr double kDefaultColWidth = 960;
constexpr double kDefaultRowHeight = 240;

[[noreturn]] void BadIndex() {
  throw InvalidValueError(kInvalidPropertyArrayIndex, "Invalid property array index");
}
}  // namespace

Grid::Grid(Form& form, std::string name, Control* container) : Control(form, std::move(name), container, ControlKind::Grid) {
  cells_.assign(2, std::vector<std::string>(2));
  colWidth_.assign(2, -1);
  rowHeight_.assign(2, -1);
  colAlign_.assign(2, 0);
}

FORMS_PROPERTY_TABLE(Grid, Control, FORMS_GRID_PROPERTIES)

void Grid::checkRow(int r) const {
  if (r < 0 || r >= Rows()) BadIndex();
}
void Grid::checkCol(int c) const {
  if (c < 0 || c >= cols_) BadIndex();
}

// Text in the rows that remain is kept, and new rows start blank at the default height. Current
// row, selection and top row are pulled back inside the grid without raising events.
void Grid::SetRows(int n) {
  if (n < 0 || n < fixedRows_) RaiseInvalidProperty();
  cells_.resize(static_cast<size_t>(n), std::vector<std::string>(static_cast<size_t>(cols_)));
  rowHeight_.resize(static_cast<size_t>(n), -1);
  const int last = std::max(0, n - 1);
  row_ = std::min(row_, last);
  rowSel_ = std::min(rowSel_, last);
  // The lower bound is limited to the last row because clamp needs it no higher than the upper
  // one. With 2 rows, both fixed, last is 1 and the top row becomes 1, although nothing can
  // scroll.
  topRow_ = std::clamp(topRow_, std::min(fixedRows_, last), last);
}

void Grid::SetCols(int n) {
  if (n < 0 || n < fixedCols_) RaiseInvalidProperty();
  cols_ = n;
  // Every row must hold exactly cols_ cells, since checkCol tests against cols_ alone before a
  // cell is reached.
  for (auto& r : cells_) r.resize(static_cast<size_t>(n));
  colWidth_.resize(static_cast<size_t>(n), -1);
  colAlign_.resize(static_cast<size_t>(n), 0);
  const int last = std::max(0, n - 1);
  col_ = std::min(col_, last);
  colSel_ = std::min(colSel_, last);
  leftCol_ = std::clamp(leftCol_, std::min(fixedCols_, last), last);
}

void Grid::SetFixedRows(int n) {
  // At least one row has to stay unfixed. The max with 1 still lets an empty grid take 0.
  if (n < 0 || n >= std::max(1, Rows())) RaiseInvalidProperty();
  fixedRows_ = n;
  row_ = std::max(row_, n);
  topRow_ = std::max(topRow_, n);
}

void Grid::SetFixedCols(int n) {
  if (n < 0 || n >= std::max(1, cols_)) RaiseInvalidProperty();
  fixedCols_ = n;
  col_ = std::max(col_, n);
  leftCol_ = std::max(leftCol_, n);
}

const std::string& Grid::TextMatrix(int row, int col) const {
  checkRow(row);
  checkCol(col);
  return cells_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void Grid::SetTextMatrix(int row, int col, std::string_view text) {
  checkRow(row);
  checkCol(col);
  cells_[static_cast<size_t>(row)][static_cast<size_t>(col)] = std::string(text);
}

void Grid::Clear() {
  for (auto& r : cells_)
    for (auto& c : r) c.clear();
}

void Grid::AddItem(std::string_view tabbedText, int index) {
  // An index of -1 appends, and so does one equal to the number of rows.
  if (index < -1 || index > Rows()) BadIndex();
  std::vector<std::string> row(static_cast<size_t>(cols_));
  size_t col = 0, start = 0;
  // Fields fill the columns from the left: in a grid of 2 columns "a\tb\tc" stores "a" and "b" and
  // drops the rest, while "a" alone leaves the second cell blank.
  while (col < row.size()) {
    const size_t tab = tabbedText.find('\t', start);
    row[col++] = std::string(tabbedText.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  const size_t at = index < 0 ? cells_.size() : static_cast<size_t>(index);
  cells_.insert(cells_.begin() + static_cast<long>(at), std::move(row));
  rowHeight_.insert(rowHeight_.begin() + static_cast<long>(at), -1);
  // A grid cut down to its fixed rows had no scrolling row for TopRow; the first one added is.
  topRow_ = std::max(topRow_, std::min(fixedRows_, Rows() - 1));
}

void Grid::RemoveItem(int index) {
  checkRow(index);
  if (index < fixedRows_) RaiseInvalidCall();
  // One scrolling row must remain: with 1 fixed row, a grid of 3 rows can lose one, but at 2 rows
  // the call is refused.
  if (Rows() - fixedRows_ <= 1) Raise(30015, "Cannot remove last non-fixed row");
  cells_.erase(cells_.begin() + index);
  rowHeight_.erase(rowHeight_.begin() + index);
  const int last = Rows() - 1;
  row_ = std::min(row_, last);
  rowSel_ = std::min(rowSel_, last);
  topRow_ = std::min(topRow_, last);
}

void Grid::moveTo(int row, int col) {
  // Moving to the cell that is already current only shrinks the selection back to it, and no
  // events are raised.
  if (row == row_ && col == col_) {
    rowSel_ = row;
    colSel_ = col;
    return;
  }
  // The leave event runs while the old cell is still current. The new cell and selection are
  // complete before the other three, so their handlers read consistent values.
  OnLeaveCell();
  row_ = row;
  col_ = col;
  rowSel_ = row;
  colSel_ = props_.SelectionMode == flexSelectionByRow ? cols_ - 1 : col;
  OnEnterCell();
  OnRowColChange();
  OnSelChange();
}

void Grid::SetRow(int r) {
  checkRow(r);
  moveTo(r, col_);
}

void Grid::SetCol(int c) {
  checkCol(c);
  moveTo(row_, c);
}

// Moves only the far end of the selection and leaves the current row alone; SetRow, by contrast,
// goes through moveTo and collapses it.
void Grid::SetRowSel(int r) {
  checkRow(r);
  if (r == rowSel_) return;
  rowSel_ = r;
  OnSelChange();
}

void Grid::SetColSel(int c) {
  checkCol(c);
  if (c == colSel_) return;
  colSel_ = c;
  OnSelChange();
}

void Grid::SetTopRow(int r) {
  checkRow(r);
  // Fixed rows do not scroll, so asking for row 0 with 1 fixed row gives 1. No event is raised if
  // that is already the top row.
  r = std::max(r, fixedRows_);
  if (r == topRow_) return;
  topRow_ = r;
  OnScroll();
}

void Grid::SetLeftCol(int c) {
  checkCol(c);
  c = std::max(c, fixedCols_);
  if (c == leftCol_) return;
  leftCol_ = c;
  OnScroll();
}

double Grid::ColWidth(int col) const {
  checkCol(col);
  const double w = colWidth_[static_cast<size_t>(col)];
  // A negative entry stands for the default width, so setting -1 restores it, while 0 is a real
  // width. Row heights work the same way.
  return w < 0 ? kDefaultColWidth : w;
}

void Grid::SetColWidth(int col, double twips) {
  checkCol(col);
  if (twips < -1) RaiseInvalidProperty();
  colWidth_[static_cast<size_t>(col)] = twips;
}

double Grid::RowHeight(int row) const {
  checkRow(row);
  const double h = rowHeight_[static_cast<size_t>(row)];
  return h < 0 ? kDefaultRowHeight : h;
}

void Grid::SetRowHeight(int row, double twips) {
  checkRow(row);
  if (twips < -1) RaiseInvalidProperty();
  rowHeight_[static_cast<size_t>(row)] = twips;
}

// Fixed columns are added first, then those from the first scrolling one. With 1 fixed column,
// leftCol_ 3 and all widths 960, column 0 is at 0, column 3 at 960 and column 4 at 1920. Columns
// scrolled past are counted backwards from the fixed edge.
double Grid::ColPos(int col) const {
  checkCol(col);
  double x = 0;
  for (int c = 0; c < std::min(col, fixedCols_); ++c) x += ColWidth(c);
  if (col < fixedCols_) return x;
  if (col >= leftCol_)
    for (int c = leftCol_; c < col; ++c) x += ColWidth(c);
  else
    for (int c = col; c < leftCol_; ++c) x -= ColWidth(c);
  return x;
}

double Grid::RowPos(int row) const {
  checkRow(row);
  double y = 0;
  for (int r = 0; r < std::min(row, fixedRows_); ++r) y += RowHeight(r);
  if (row < fixedRows_) return y;
  if (row >= topRow_)
    for (int r = topRow_; r < row; ++r) y += RowHeight(r);
  else
    for (int r = row; r < topRow_; ++r) y -= RowHeight(r);
  return y;
}

bool Grid::RowIsVisible(int row) const {
  const double y = RowPos(row);
  // Only the top edge is tested, so a row cut off by the bottom of the grid still counts as
  // visible.
  return y >= 0 && y < Height();
}

bool Grid::ColIsVisible(int col) const {
  const double x = ColPos(col);
  return x >= 0 && x < Width();
}

int Grid::ColAlignment(int col) const {
  checkCol(col);
  return colAlign_[static_cast<size_t>(col)];
}

void Grid::SetColAlignment(int col, int alignment) {
  checkCol(col);
  if (alignment < 0 || alignment > 9) RaiseInvalidProperty();
  colAlign_[static_cast<size_t>(col)] = alignment;
}

void Grid::updateMouse(double x, double y) {
  // A point outside all cells leaves both at 0.
  mouseRow_ = mouseCol_ = 0;
  for (int r = 0; r < Rows(); ++r)
    if (y >= RowPos(r) && y < RowPos(r) + RowHeight(r)) mouseRow_ = r;
  for (int c = 0; c < cols_; ++c)
    if (x >= ColPos(c) && x < ColPos(c) + ColWidth(c)) mouseCol_ = c;
}

void Grid::UserClickCell(int row, int col) {
  RequireUsable();
  checkRow(row);
  checkCol(col);
  // The click is placed at the middle of the cell, which gives the mouse events a position
  // belonging to it.
  const double x = ColPos(col) + ColWidth(col) / 2, y = RowPos(row) + RowHeight(row) / 2;
  updateMouse(x, y);
  UserMouse(MouseAction::Down, vbLeftButton, 0, x, y);
  // Handlers run by the mouse events can leave the grid unusable, so this is tested again before
  // going on. A click on a fixed cell raises the same events but does not move the current cell.
  if (!StillUsable()) return;
  if (row >= fixedRows_ && col >= fixedCols_) moveTo(row, col);
  UserMouse(MouseAction::Up, vbLeftButton, 0, x, y);
  if (StillUsable()) OnClick();
}

void Grid::UserDblClickCell(int row, int col) {
  UserClickCell(row, col);
  if (StillUsable()) OnDblClick();
}

void Grid::DefaultKeyDown(int keyCode, int shift) {
  (void)shift;
  int r = row_, c = col_;
  switch (keyCode) {
    case vbKeyDown: r = std::min(Rows() - 1, r + 1); break;
    case vbKeyUp: r = std::max(fixedRows_, r - 1); break;
    case vbKeyRight: c = std::min(cols_ - 1, c + 1); break;
    case vbKeyLeft: c = std::max(fixedCols_, c - 1); break;
    case vbKeyPageDown: r = std::min(Rows() - 1, r + 10); break;
    case vbKeyPageUp: r = std::max(fixedRows_, r - 10); break;
    case vbKeyHome: c = fixedCols_; break;
    case vbKeyEnd: c = cols_ - 1; break;
    default: return;
  }
  // Catches a grid with no cell to move to: with no rows, Down yields -1 here.
  if (r < fixedRows_ || c < fixedCols_) return;
  // Cell events come before any scrolling. The top row then advances one at a time until the
  // target fits: with height 1200, rows of 240, 1 fixed and top row 1, row 5 would end at 1440, so
  // the top row becomes 2 and it ends at 1200. A row taller than the grid stops the loop by
  // becoming the top row.
  moveTo(r, c);
  // Keep the current cell in view.
  if (r < topRow_) SetTopRow(r);
  while (r > topRow_ && RowPos(r) + RowHeight(r) > Height()) SetTopRow(topRow_ + 1);
  if (c < leftCol_) SetLeftCol(c);
}

}  // namespace forms
