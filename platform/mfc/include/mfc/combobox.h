// CComboBox of the headless model: a list of strings with item data and one selection, shown as
// a drop-down (an edit child, id 1001, takes typed text), a drop list (choice only) or a simple
// combo. The text of the combo is the edit child's text, or the chosen item's in a drop list.
// A user's choice from the list (SelectByUser) sets the selection and the text and sends
// CBN_SELCHANGE, then CBN_SELENDOK; typing into an editable combo (TypeByUser, or keys into the
// edit child) sends CBN_EDITCHANGE.
#pragma once

#include <ostream>

#include "mfc/wnd.h"

#define CBS_SIMPLE 0x0001u
#define CBS_DROPDOWN 0x0002u
#define CBS_DROPDOWNLIST 0x0003u
#define CBS_AUTOHSCROLL 0x0040u
#define CBS_SORT 0x0100u
#define CB_ERR (-1)
#define CBN_SELCHANGE 1
#define CBN_EDITCHANGE 5
#define CBN_SELENDOK 9
#define CBN_SELENDCANCEL 10

namespace mfc {
constexpr int kComboEditId = 1001;
constexpr int kComboItemHeight = 15;   // the dialog font's height and a pixel above and below
}  // namespace mfc

class TQMFC CComboBox : public CWnd {
public:
  BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
  // A sorted combo (CBS_SORT) inserts in order without case; answers the index.
  int AddString(LPCTSTR text);
  int InsertString(int index, LPCTSTR text);   // -1: at the end
  int DeleteString(UINT index);                // answers the count left, CB_ERR for a bad index
  void ResetContent();
  int GetCount() const;
  int GetLBText(int index, CString& text) const;   // CB_ERR for a bad index
  CString GetLBText(int index) const;
  int GetLBTextLen(int index) const;
  int GetCurSel() const;
  // Selects an item (-1 clears) and shows its text; CB_ERR for a bad index. No notification.
  int SetCurSel(int index);
  int SetItemData(int index, DWORD_PTR data);
  DWORD_PTR GetItemData(int index) const;
  // The first item after `start` (-1: from the top) whose text is `text` without case, wrapping;
  // CB_ERR when none. FindString matches a prefix.
  int FindStringExact(int start, LPCTSTR text) const;
  int FindString(int start, LPCTSTR text) const;
  int GetItemHeight(int index) const;
  int SetItemHeight(int index, UINT height);
  // The edit child of a drop-down or simple combo (null for a drop list).
  CWnd* GetEditCtrl() const;
  bool IsEditable() const;

  // What the user does; FALSE when the combo is hidden or disabled (or, for typing, a drop list).
  BOOL SelectByUser(int index);
  BOOL TypeByUser(LPCTSTR text);
  // The item whose text is `text` (without case), or "#n" for item n; -1 when none.
  int FindRow(const CString& text) const;
  // Prints the items, the chosen one marked "> ", and the text.
  void Print(std::ostream& out) const;

  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  // Called when the combo's window exists: makes the edit child of an editable combo.
  void makeEditChild();
};
