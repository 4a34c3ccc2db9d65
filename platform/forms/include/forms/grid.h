// The grid (a flexible grid of text cells): Rows, Cols, fixed rows and columns, TextMatrix, the
// current cell (Row, Col) and selection (RowSel, ColSel), scrolling (TopRow, LeftCol), column
// widths and row heights in twips with cell positions, alignment, AddItem/RemoveItem. Moving
// the current cell from code or by a person raises LeaveCell, EnterCell, RowColChange and
// SelChange, in this order, when the cell changes; TopRow/LeftCol changes raise Scroll.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "forms/control.h"

namespace forms {

enum GridSelectionMode { flexSelectionFree = 0, flexSelectionByRow = 1, flexSelectionByColumn = 2 };

//     storage   type  name          default  setter rule
#define FORMS_GRID_PROPERTIES(X)                         \
  X(Computed, ,     Rows,          ,        )             \
  X(Computed, ,     Cols,          ,        )             \
  X(Computed, ,     FixedRows,     ,        )             \
  X(Computed, ,     FixedCols,     ,        )             \
  X(Computed, ,     Row,           ,        )             \
  X(Computed, ,     Col,           ,        )             \
  X(Computed, ,     RowSel,        ,        )             \
  X(Computed, ,     ColSel,        ,        )             \
  X(Computed, ,     Text,          ,        )             \
  X(Computed, ,     TopRow,        ,        )             \
  X(Computed, ,     LeftCol,       ,        )             \
  X(ReadOnly, ,     MouseRow,      ,        )             \
  X(ReadOnly, ,     MouseCol,      ,        )             \
  X(Stored,   int,  SelectionMode, 0,       Plain())      \
  X(Stored,   bool, Redraw,        true,    Plain())

class Grid : public Control {
 public:
  Grid(Form& form, std::string name, Control* container = nullptr);
  FORMS_PROPERTY_ACCESSORS(FORMS_GRID_PROPERTIES)

  int Rows() const { return static_cast<int>(cells_.size()); }
  int Cols() const { return cols_; }
  // New counts keep the text of the cells that stay; the current cell moves inside the grid.
  void SetRows(int n);
  void SetCols(int n);
  int FixedRows() const { return fixedRows_; }
  int FixedCols() const { return fixedCols_; }
  void SetFixedRows(int n);
  void SetFixedCols(int n);

  const std::string& TextMatrix(int row, int col) const;
  void SetTextMatrix(int row, int col, std::string_view text);
  // The current cell's text.
  const std::string& Text() const { return TextMatrix(row_, col_); }
  void SetText(std::string_view text) { SetTextMatrix(row_, col_, text); }
  // Empties every cell (the structure stays).
  void Clear();
  // A row from tab-separated text, at `index` (-1: the end).
  void AddItem(std::string_view tabbedText, int index = -1);
  // A non-fixed row; removing the last non-fixed row is an error (30015).
  void RemoveItem(int index);

  int Row() const { return row_; }
  int Col() const { return col_; }
  void SetRow(int r);
  void SetCol(int c);
  int RowSel() const { return rowSel_; }
  int ColSel() const { return colSel_; }
  void SetRowSel(int r);
  void SetColSel(int c);
  int TopRow() const { return topRow_; }
  int LeftCol() const { return leftCol_; }
  void SetTopRow(int r);
  void SetLeftCol(int c);

  double ColWidth(int col) const;
  void SetColWidth(int col, double twips);   // -1: the default width
  double RowHeight(int row) const;
  void SetRowHeight(int row, double twips);  // -1: the default height
  // Left (top) of a column (row) inside the grid, taking the scrolling into account.
  double ColPos(int col) const;
  double RowPos(int row) const;
  double CellLeft() const { return ColPos(col_); }
  double CellTop() const { return RowPos(row_); }
  double CellWidth() const { return ColWidth(col_); }
  double CellHeight() const { return RowHeight(row_); }
  bool RowIsVisible(int row) const;
  bool ColIsVisible(int col) const;
  int ColAlignment(int col) const;
  void SetColAlignment(int col, int alignment);
  // The cell under the last mouse position.
  int MouseRow() const { return mouseRow_; }
  int MouseCol() const { return mouseCol_; }

  // A person clicks a cell: focus, MouseDown, the current cell moves, MouseUp, Click.
  void UserClickCell(int row, int col);
  void UserDblClickCell(int row, int col);

  Event<> OnRowColChange;
  Event<> OnEnterCell;
  Event<> OnLeaveCell;
  Event<> OnSelChange;
  Event<> OnScroll;

  void DefaultKeyDown(int keyCode, int shift) override;

 private:
  void checkRow(int r) const;
  void checkCol(int c) const;
  void moveTo(int row, int col);
  void updateMouse(double x, double y);
  std::vector<std::vector<std::string>> cells_;
  std::vector<double> colWidth_, rowHeight_;
  std::vector<int> colAlign_;
  int cols_ = 2, fixedRows_ = 1, fixedCols_ = 1;
  int row_ = 1, col_ = 1, rowSel_ = 1, colSel_ = 1, topRow_ = 1, leftCol_ = 1;
  int mouseRow_ = 0, mouseCol_ = 0;
  FORMS_PROPERTY_STORAGE(FORMS_GRID_PROPERTIES)
};

}  // namespace forms
