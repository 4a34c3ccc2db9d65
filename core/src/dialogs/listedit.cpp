// The key/value list with its in-place value edit, and the free in-place edit over a cell.
#include "core/listedit.h"

#include <string>

#include "mfc/resources.h"

namespace {

// Length in bytes of the first n characters of a UTF-8 text.
size_t prefixBytes(const std::string& s, size_t characters) {
  size_t i = 0;
  for (size_t n = 0; i < s.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character and are not counted. The loop stops at the
    // first byte of the character after the prefix: for "aéb", 4 bytes long, 2 characters give 3
    // bytes.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
    if (n++ == characters) break;
  }
  return i;
}

// Counts the bytes that start a character, so "aéb" gives 3.
size_t characterCount(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

// Drops characters from the end until the rest, the dots and the margin fit. With width 60, margin
// 4 and dots 9 pixels wide, the prefix may take 47 pixels. If not even one character fits with
// dots, the first is tried alone, and after that the result is empty. Cutting goes by whole
// characters, so no UTF-8 sequence is split.
CString tqFitText(CDC* dc, const CString& text, int width, int margin) {
  if (text.IsEmpty() || dc->GetTextExtent(text).cx + margin <= width) return text;
  const std::string s = text.str();
  const int dots = dc->GetTextExtent("...", 3).cx;
  // A text of one character starts at 0 and skips the loop, going straight to the attempt without
  // dots.
  for (size_t n = characterCount(s) - 1; n >= 1; --n) {
    const std::string prefix = s.substr(0, prefixBytes(s, n));
    if (dc->GetTextExtent(prefix.c_str(), static_cast<int>(prefix.size())).cx + dots + margin <= width)
      return CString((prefix + "...").c_str());
  }
  const std::string first = s.substr(0, prefixBytes(s, 1));
  if (dc->GetTextExtent(first.c_str(), static_cast<int>(first.size())).cx + margin <= width) return CString(first.c_str());
  return CString();
}

// Takes Win32 virtual key codes and excludes the mouse, control, navigation and lock keys. What is
// left starts an edit, for example 65 (A) or 113 (F2).
bool tqKeyStartsEdit(UINT key) {
  if (key >= 1 && key <= 4) return false;
  if (key == 8 || key == 9 || key == 12 || key == 13) return false;
  if (key >= 16 && key <= 20) return false;
  if (key == 27) return false;
  if (key >= 32 && key <= 47) return false;   // space, page and cursor keys, insert, delete, help
  if (key == 112) return false;               // F1; F2 starts an edit
  if (key >= 114 && key <= 135) return false; // F3 to F24
  if (key == 144 || key == 145) return false;
  if (key >= 160 && key <= 165) return false; // left and right shift, control and alt
  return true;
}

// ---------------------------------------------------------------------------------------------
// CMapFlyEdit

BOOL CMapFlyEdit::OnChildNotify(UINT msg, WPARAM wParam, LPARAM, LRESULT* result) {
  // Losing the focus commits the value, so clicking elsewhere keeps what was typed.
  if (msg != WM_COMMAND || HIWORD(wParam) != EN_KILLFOCUS) return FALSE;
  if (auto* list = dynamic_cast<CMapStringCtrl*>(GetParent())) list->endEdit(0);
  if (result) *result = 0;
  return TRUE;
}

// ---------------------------------------------------------------------------------------------
// CMapStringCtrl

void CMapStringCtrl::setHeadings(const char* key, const char* value) {
  keyHeading = key ? key : "";
  valueHeading = value ? value : "";
}

// The flag is kept as the item data, where beginEdit() and DrawItem() read it; 0 locks the row.
void CMapStringCtrl::addRow(CString key, CString value, int editable) {
  const int row = InsertItem(GetItemCount(), key);
  SetItemText(row, 1, value);
  SetItemData(row, static_cast<DWORD_PTR>(editable));
}

// Called after the rows are in, when a vertical scroll bar may have narrowed the client area. A
// width of 301 gives two columns of 150.
void CMapStringCtrl::fitColumns() {
  if (!columnsCreated) return;
  CRect client;
  GetClientRect(&client);
  SetColumnWidth(0, client.Width() / 2);
  SetColumnWidth(1, client.Width() / 2);
}

int CMapStringCtrl::getSelectedRow() {
  for (int i = 0; i < GetItemCount(); ++i)
    if (GetItemState(i, LVIS_SELECTED)) return i;
  return -1;
}

void CMapStringCtrl::selectRow(int row) {
  SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  EnsureVisible(row, FALSE);
}

int CMapStringCtrl::isEditing() { return editRow != -1 ? 1 : 0; }

void CMapStringCtrl::createColumns() {
  CRect client;
  GetClientRect(&client);
  InsertColumn(0, keyHeading, LVCFMT_LEFT, client.Width() / 2);
  InsertColumn(1, valueHeading, LVCFMT_LEFT, client.Width() / 2);
  columnsCreated = 1;
}

// Runs while the control is being attached, so setHeadings() has to come before that. The single
// edit field is created hidden at 1 x 1 pixel, and beginEdit() moves it over the cell it needs.
void CMapStringCtrl::PreSubclassWindow() {
  createColumns();
  edit.CreateEx(0, WC_EDIT, "", WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, CRect(0, 0, 1, 1), this, 0);
  CListCtrl::PreSubclassWindow();
}

void CMapStringCtrl::beginEdit(int row) {
  if (!edit.m_hWnd) return;
  if (GetItemData(row) == 0) {
    MessageBeep(0xFFFFFFFFu);
    return;
  }
  // Scrolling comes before the rectangle is read, because it changes the row's place.
  EnsureVisible(row, FALSE);
  CRect label;
  if (!GetItemRect(row, &label, LVIR_LABEL)) return;
  // The value cell starts one column width right of the label. With label.left 4 and two columns
  // of 150 the field spans 154 to 304, and it is 2 pixels taller than the row at top and bottom.
  CRect r(label.left + GetColumnWidth(0), label.top - 2, 0, label.bottom + 2);
  r.right = r.left + GetColumnWidth(1);
  edit.SetWindowText(GetItemText(row, 1));
  edit.MoveWindow(r, TRUE);
  edit.ShowWindow(SW_SHOW);
  edit.Invalidate(TRUE);
  editRow = row;
  edit.SetFocus();
}

void CMapStringCtrl::endEdit(int cancel) {
  if (editRow == -1 || !edit.m_hWnd) return;
  if (!cancel) SetItemText(editRow, 1, edit.GetWindowText());
  // Cleared before the field is hidden: hiding a focused window can take its focus, and the
  // EN_KILLFOCUS calls this method again. The nested call then finds -1 and returns, which keeps a
  // cancelled text from being stored.
  editRow = -1;
  edit.ShowWindow(SW_HIDE);
  Invalidate(FALSE);
}

// The next row is selected but not opened for editing. On the last of 3 rows n goes from 3 back to
// 2, so the selection stays there.
void CMapStringCtrl::commitAndNext() {
  const int s = getSelectedRow();
  int n = s + 1;
  if (n >= GetItemCount()) n = n - 1;
  endEdit(0);
  selectRow(n);
}

BOOL CMapStringCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // Dragging a column divider ends the edit first.
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->code == HDN_BEGINTRACKW) endEdit(0);
  return CListCtrl::OnNotify(wParam, lParam, result);
}

LRESULT CMapStringCtrl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_LBUTTONDBLCLK:
      if (columnsCreated) {
        // The coordinate is signed, hence the cast through short. Only y is compared, so a double
        // click in either column edits the row's value.
        const int y = static_cast<short>(HIWORD(lParam));
        for (int i = 0; i < GetItemCount(); ++i) {
          CRect r;
          if (!GetItemRect(i, &r, LVIR_LABEL) || !(r.top < y && y < r.bottom)) continue;
          beginEdit(i);
          // Selects the whole text, so that typing replaces it; a locked row has only beeped and
          // opened no field.
          if (isEditing()) edit.SetSel(0, edit.LineLength(-1));
          break;
        }
      }
      return CListCtrl::WindowProc(msg, wParam, lParam);
    case WM_HSCROLL:
    case WM_VSCROLL:
      // The field was placed for the old scroll position, so the edit is committed before the rows
      // move.
      endEdit(0);
      return CListCtrl::WindowProc(msg, wParam, lParam);
    case WM_DESTROY: {
      const LRESULT r = CListCtrl::WindowProc(msg, wParam, lParam);
      if (edit.m_hWnd) edit.DestroyWindow();
      return r;
    }
    default:
      return CListCtrl::WindowProc(msg, wParam, lParam);
  }
}

BOOL CMapStringCtrl::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (msg == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->code == NM_SETFOCUS) {
      // Gives the keyboard a row to work on when the list gets the focus with nothing selected.
      if (GetItemCount() > 0 && getSelectedRow() == -1) selectRow(0);
      *result = 0;
      return TRUE;
    }
    if (header->code == LVN_KEYDOWN) {
      const auto* key = reinterpret_cast<const NMLVKEYDOWN*>(lParam);
      *result = 0;
      // Once a row is found, the result becomes 1, which keeps the key out of the list view's
      // incremental search.
      if (!tqKeyStartsEdit(key->wVKey)) return TRUE;
      const int row = getSelectedRow();
      if (row == -1) return TRUE;
      beginEdit(row);
      *result = 1;
      // The key is posted, not sent, so that it passes through the message loop, where
      // TranslateMessage makes the character from it. The key that opened the field is thus also
      // its first input.
      if (edit.m_hWnd) edit.PostMessage(WM_KEYDOWN, key->wVKey, static_cast<LPARAM>(key->flags) << 16);
      return TRUE;
    }
    return FALSE;
  }
  return CListCtrl::OnChildNotify(msg, wParam, lParam, result);
}

void CMapStringCtrl::DrawItem(LPDRAWITEMSTRUCT drawItem) {
  CDC* dc = CDC::FromHandle(drawItem->hDC);
  if (!dc) return;
  CBrush highlight(GetSysColor(COLOR_HIGHLIGHT)), window(GetSysColor(COLOR_WINDOW));
  const int row = static_cast<int>(drawItem->itemID);
  // Text beyond 259 bytes is cut for display only; beginEdit() reads the cell through the CString
  // overload.
  char buffer[260];
  GetItemText(row, 0, buffer, sizeof buffer);
  const CString key(buffer);
  const bool selected = GetItemState(row, LVIS_SELECTED) != 0;
  const bool editable = GetItemData(row) != 0;
  if (selected) {
    dc->FillRect(&drawItem->rcItem, &highlight);
    dc->SetTextColor(GetSysColor(editable ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOW));
  } else {
    // An edited row that is drawn unselected has lost the selection, so its edit is committed
    // here.
    if (row == editRow && edit.m_hWnd) endEdit(0);
    dc->FillRect(&drawItem->rcItem, &window);
    dc->SetTextColor(GetSysColor(editable ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  }
  // DT_NOPREFIX shows an ampersand as it is. DT_NOCLIP lets text run past its rectangle, so
  // tqFitText() has to shorten it first.
  const UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP;
  CRect label;
  GetItemRect(row, &label, LVIR_LABEL);
  CString shown = tqFitText(dc, key, label.Width(), 4);
  dc->DrawText(shown, shown.GetLength(), &label, format);
  GetItemText(row, 1, buffer, sizeof buffer);
  const CString value(buffer);
  CRect cell(label.left + GetColumnWidth(0), label.top, 0, label.bottom);
  cell.right = cell.left + GetColumnWidth(1);
  shown = tqFitText(dc, value, GetColumnWidth(1), 4);
  dc->DrawText(shown, shown.GetLength(), &cell, format);
}

// ---------------------------------------------------------------------------------------------
// CTQFlyEdit

BOOL CTQFlyEdit::create(CWnd* parent, const CRect* cell, CString initialText, int maxCharacters) {
  // Both members are set before CreateEx(), because WM_CREATE arrives during that call and reads
  // them. A negative limit leaves the length at the control's default.
  text = initialText;
  limit = maxCharacters;
  return CreateEx(0, WC_EDIT, "EditOnFly", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, *cell, parent, 0);
}

LRESULT CTQFlyEdit::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      if (CEdit::WindowProc(msg, wParam, lParam) == -1) return -1;
      SetWindowText(text);
      if (limit >= 0) SetLimitText(static_cast<UINT>(limit));
      active = 1;
      return 0;
    case WM_KILLFOCUS: {
      CEdit::WindowProc(msg, wParam, lParam);   // the parent reads the text on EN_KILLFOCUS
      active = 0;
      // The host is told before DestroyWindow(), since no member may be touched after it.
      if (auto* host = dynamic_cast<CTQFlyEditHost*>(GetParent())) host->editClosed = 1;
      DestroyWindow();   // deletes this object
      return 0;
    }
    default:
      return CEdit::WindowProc(msg, wParam, lParam);
  }
}

// Requires an object made with new, and its creator must not use the pointer once the field has
// lost the focus.
void CTQFlyEdit::PostNcDestroy() { delete this; }
