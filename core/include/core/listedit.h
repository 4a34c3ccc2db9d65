// Lists whose cells are edited in place: CMapStringCtrl (a two-column key/value list whose value
// column is edited in its own edit box, CMapFlyEdit), and CTQFlyEdit, an edit box made on demand
// over a cell of any list (CTQFlyEditHost) that deletes itself when it loses the focus.
#pragma once

#include "mfc/controls.h"
#include "mfc/listctrl.h"

// Fits a text to a width with a margin: the text itself when it fits; else its longest prefix
// that fits followed by "..."; else its first character alone when that fits; else nothing.
CString tqFitText(CDC* dc, const CString& text, int width, int margin);

// Whether a key (virtual-key code) pressed in a key/value list starts an edit of the value.
bool tqKeyStartsEdit(UINT virtualKey);

class CMapFlyEdit : public CEdit {
 public:
  // The reflected EN_KILLFOCUS ends the edit of the list it belongs to.
  BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

// Rows hold the key in column 0 and the value in column 1; a row's item data is its edit flag
// (1 editable, 0 read-only, drawn grey).
class CMapStringCtrl : public CListCtrl {
 public:
  CString keyHeading;
  CString valueHeading;
  CMapFlyEdit edit;
  int columnsCreated = 0;
  int editRow = -1;

  // The column titles (null: empty); before the list is bound to its window.
  void setHeadings(const char* key, const char* value);
  void addRow(CString key, CString value, int editable);
  void fitColumns();
  int getSelectedRow();
  void selectRow(int row);
  void beginEdit(int row);
  void endEdit(int cancel);
  // Commits the edit and selects the next row (the last one stays selected).
  void commitAndNext();
  int isEditing();

  void PreSubclassWindow() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  void createColumns();
};

// A list that hosts free in-place edits: editClosed is 1 while none is open over it. The list
// clears it when it opens one; the edit sets it again when it closes.
class CTQFlyEditHost {
 public:
  virtual ~CTQFlyEditHost() = default;
  int editClosed = 1;
};

// Allocated with new by the list that opens it; it deletes itself after its window is gone.
class CTQFlyEdit : public CEdit {
 public:
  CString text;
  int limit = -1;
  int active = 1;

  // An edit over the cell (parent client coordinates) with the text; limit -1: none.
  virtual BOOL create(CWnd* parent, const CRect* cell, CString initialText, int maxCharacters);

  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;
};
