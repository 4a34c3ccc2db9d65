// List controls of the headless model: CListCtrl (the list view: report columns, rows with
// sub-item texts, item data and selected/focused state) and CListBox (a list of strings with one
// selection). Rows of a list view are kListRowHeight pixels high under a header of
// kListHeaderHeight; label rectangles follow from the column widths.
//   List view: WM_SETFOCUS sends NM_SETFOCUS, WM_KEYDOWN sends LVN_KEYDOWN (Up and Down then move
//   the selection), WM_LBUTTONDOWN selects the row under the point, WM_LBUTTONDBLCLK sends
//   NM_DBLCLK. An owner-drawn list (LVS_OWNERDRAWFIXED) is drawn row by row through WM_DRAWITEM
//   to its parent, which reflects it to DrawItem.
//   List box: sorted (LBS_SORT, without case), one selection, or several (LBS_MULTIPLESEL: a
//   click toggles a row; LBS_EXTENDEDSEL: a click selects one row, with Ctrl it toggles, with
//   Shift it selects the range from the last clicked row). A user's selection sends LBN_SELCHANGE,
//   a double click LBN_DBLCLK (LBS_NOTIFY).
#pragma once

#include <ostream>

#include "mfc/gdi.h"
#include "mfc/wnd.h"

#define WC_LISTVIEW "SysListView32"
#define WC_LISTBOX "ListBox"

// List view styles, states, rectangles and notifications
#define LVS_REPORT 0x0001u
#define LVS_SINGLESEL 0x0004u
#define LVS_SHOWSELALWAYS 0x0008u
#define LVS_SORTASCENDING 0x0010u
#define LVS_OWNERDRAWFIXED 0x0400u
#define LVCFMT_LEFT 0x0000
#define LVIS_FOCUSED 0x0001u
#define LVIS_SELECTED 0x0002u
#define LVIR_BOUNDS 0
#define LVIR_LABEL 2
#define LVNI_FOCUSED 0x0001u
#define LVNI_SELECTED 0x0002u
#define NM_SETFOCUS (0u - 7u)
#define LVN_KEYDOWN (0u - 155u)
#define HDN_BEGINTRACKW (0u - 326u)

struct NMLVKEYDOWN {
  NMHDR hdr;
  WORD wVKey;
  UINT flags;
};
typedef NMLVKEYDOWN* LPNMLVKEYDOWN;

// List box styles, answers and notifications
#define LBS_NOTIFY 0x0001u
#define LBS_SORT 0x0002u
#define LBS_MULTIPLESEL 0x0008u
#define LBS_EXTENDEDSEL 0x0800u
#define LBS_NOINTEGRALHEIGHT 0x0100u
#define LB_ERR (-1)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2

namespace mfc {
constexpr int kListHeaderHeight = 20;
constexpr int kListRowHeight = 16;
}  // namespace mfc

class TQMFC CListCtrl : public CWnd {
public:
  BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);

  int InsertColumn(int column, LPCTSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
  int GetColumnWidth(int column) const;
  BOOL SetColumnWidth(int column, int width);
  CString GetColumnHeading(int column) const;
  int GetColumnCount() const;

  int GetItemCount() const;
  // Inserts a row (its column-0 text) at `item` (at the end when beyond); answers its index.
  int InsertItem(int item, LPCTSTR text);
  BOOL DeleteItem(int item);
  BOOL DeleteAllItems();
  BOOL SetItemText(int item, int subItem, LPCTSTR text);
  CString GetItemText(int item, int subItem) const;
  // Copies at most `length` - 1 characters and the terminator; answers the length copied.
  int GetItemText(int item, int subItem, LPTSTR buffer, int length) const;
  BOOL SetItemData(int item, DWORD_PTR data);
  DWORD_PTR GetItemData(int item) const;
  UINT GetItemState(int item, UINT mask) const;
  // A single-selection list clears the selection of the other rows.
  BOOL SetItemState(int item, UINT state, UINT mask);
  // The next row after `start` (-1: from the first) with the state bits of `flags`.
  int GetNextItem(int start, int flags) const;
  BOOL EnsureVisible(int item, BOOL partialOk);
  BOOL GetItemRect(int item, CRect* rect, UINT code) const;

  // Owner drawing of one row (LVS_OWNERDRAWFIXED).
  virtual void DrawItem(LPDRAWITEMSTRUCT drawItem);

  // What the user does: a click or double click on a row (the row's label centre). A disabled
  // list ignores the user. Answers whether the action reached the list.
  BOOL ClickRowByUser(int item);
  BOOL DoubleClickRowByUser(int item);
  // A click in the middle of a cell (the column's part of the row).
  BOOL ClickCellByUser(int item, int column);
  // A double click at a point of the client area.
  BOOL DoubleClickAtByUser(CPoint point);
  // The row whose column-0 text is `text`, or "#n" for row n; -1 when none.
  int FindRow(const CString& text) const;
  // Prints the rows: owner-drawn ones as they draw (texts, grey ones marked), others as their
  // column texts; the selected row carries "> ".
  void Print(std::ostream& out);

  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class TQMFC CListBox : public CWnd {
public:
  BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
  int AddString(LPCTSTR text);
  int InsertString(int index, LPCTSTR text);
  int DeleteString(int index);
  void ResetContent();
  int GetCount() const;
  void GetText(int index, CString& text) const;
  int GetCurSel() const;       // a multiple-selection list: the row last clicked (the caret)
  int SetCurSel(int index);   // -1 clears; LB_ERR for an index out of range
  int SetItemData(int index, DWORD_PTR data);
  DWORD_PTR GetItemData(int index) const;
  int FindStringExact(int start, LPCTSTR text) const;
  // Multiple selection: a row's state, setting it (index -1: every row), the count, the rows.
  int GetSel(int index) const;
  int SetSel(int index, BOOL select = TRUE);
  int GetSelCount() const;
  int GetSelItems(int maxItems, LPINT items) const;
  bool IsMultiple() const { return (GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }

  // A click on a row, with Ctrl or Shift held as GetKeyState says.
  BOOL SelectByUser(int index);
  BOOL DoubleClickByUser();
  // The row whose text is `text`, or "#n" for row n; -1 when none.
  int FindRow(const CString& text) const;
  void Print(std::ostream& out) const;
};
