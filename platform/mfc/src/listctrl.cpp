// CListCtrl and CListBox of the headless model: rows in the window record, user actions with
// their notifications, owner drawing through a recording device context, printing.
#include "mfc/listctrl.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "mfc/resources.h"
#include "window_model.h"

namespace {

// Null when the window has no record or its record holds no list; the methods below test for this
// before using the data. The record keeps ownership.
mfc::ListData* listOf(const CWnd& w) {
  mfc::Window* r = w.record();
  return r ? r->list.get() : nullptr;
}

// The one range check for row numbers. The pointer goes straight into the row container, so it
// must not be kept across an insertion or deletion.
mfc::ListRow* rowOf(const CWnd& w, int item) {
  mfc::ListData* d = listOf(w);
  if (!d || item < 0 || item >= static_cast<int>(d->rows.size())) return nullptr;
  return &d->rows[static_cast<size_t>(item)];
}

// The ByUser methods ask this first, so a hidden or disabled control refuses simulated input as it
// would a real user's.
bool acceptsUserInput(const CWnd& w) { return w.IsWindowVisible() && w.IsWindowEnabled(); }

// "#n" names row n; any other text names the first row with that text in column 0.
int findRow(const mfc::ListData* d, const CString& text) {
  if (!d) return -1;
  const std::string t = text.str();
  // Only -2 means that the text is not a row number and should be searched for; any other result
  // is returned as it is.
  if (const int n = mfc::rowNumber(t, d->rows.size()); n != -2) return n;
  for (size_t i = 0; i < d->rows.size(); ++i)
    if (!d->rows[i].texts.empty() && d->rows[i].texts[0] == t) return static_cast<int>(i);
  return -1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CListCtrl

BOOL CListCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
  // No list data is set up here; until the window record has some, the methods below return their
  // failure values.
  return CreateEx(0, WC_LISTVIEW, "", style, rect, parent, id);
}

int CListCtrl::InsertColumn(int column, LPCTSTR heading, int, int width, int) {
  mfc::ListData* d = listOf(*this);
  if (!d || column < 0) return -1;
  // An index past the end appends the column, and the result is the position really used. The
  // format and subitem arguments are ignored, and a negative width becomes 0.
  column = std::min(column, static_cast<int>(d->columns.size()));
  d->columns.insert(d->columns.begin() + column, mfc::ListColumn{heading ? heading : "", std::max(width, 0)});
  return column;
}

int CListCtrl::GetColumnWidth(int column) const {
  mfc::ListData* d = listOf(*this);
  if (!d || column < 0 || column >= static_cast<int>(d->columns.size())) return 0;
  return d->columns[static_cast<size_t>(column)].width;
}

BOOL CListCtrl::SetColumnWidth(int column, int width) {
  mfc::ListData* d = listOf(*this);
  if (!d || column < 0 || column >= static_cast<int>(d->columns.size())) return FALSE;
  d->columns[static_cast<size_t>(column)].width = std::max(width, 0);
  return TRUE;
}

CString CListCtrl::GetColumnHeading(int column) const {
  mfc::ListData* d = listOf(*this);
  if (!d || column < 0 || column >= static_cast<int>(d->columns.size())) return CString();
  return CString(d->columns[static_cast<size_t>(column)].heading);
}

int CListCtrl::GetColumnCount() const {
  mfc::ListData* d = listOf(*this);
  return d ? static_cast<int>(d->columns.size()) : 0;
}

int CListCtrl::GetItemCount() const {
  mfc::ListData* d = listOf(*this);
  return d ? static_cast<int>(d->rows.size()) : 0;
}

// Like InsertColumn, this appends if the index is past the end: with 3 rows, InsertItem(100, ...)
// returns 3. Later rows move down, so callers should use the returned index.
int CListCtrl::InsertItem(int item, LPCTSTR text) {
  mfc::ListData* d = listOf(*this);
  if (!d || item < 0) return -1;
  item = std::min(item, static_cast<int>(d->rows.size()));
  mfc::ListRow row;
  row.texts.push_back(text ? text : "");
  d->rows.insert(d->rows.begin() + item, row);
  return item;
}

BOOL CListCtrl::DeleteItem(int item) {
  mfc::ListData* d = listOf(*this);
  // rowOf also fails when there is no list data, so d is not null after this test.
  if (!rowOf(*this, item)) return FALSE;
  d->rows.erase(d->rows.begin() + item);
  return TRUE;
}

BOOL CListCtrl::DeleteAllItems() {
  mfc::ListData* d = listOf(*this);
  if (!d) return FALSE;
  // Only the rows go; the columns stay.
  d->rows.clear();
  return TRUE;
}

BOOL CListCtrl::SetItemText(int item, int subItem, LPCTSTR text) {
  mfc::ListRow* row = rowOf(*this, item);
  if (!row || subItem < 0) return FALSE;
  // A row holds only the texts set so far. Setting subitem 2 in a row that has just column 0 grows
  // it to three texts, with column 1 empty.
  if (row->texts.size() <= static_cast<size_t>(subItem)) row->texts.resize(static_cast<size_t>(subItem) + 1);
  row->texts[static_cast<size_t>(subItem)] = text ? text : "";
  return TRUE;
}

CString CListCtrl::GetItemText(int item, int subItem) const {
  mfc::ListRow* row = rowOf(*this, item);
  // A subitem that was not set reads as an empty string, the same as a row that does not exist.
  if (!row || subItem < 0 || static_cast<size_t>(subItem) >= row->texts.size()) return CString();
  return CString(row->texts[static_cast<size_t>(subItem)]);
}

int CListCtrl::GetItemText(int item, int subItem, LPTSTR buffer, int length) const {
  if (!buffer || length <= 0) return 0;
  const CString text = GetItemText(item, subItem);
  // The length includes the final zero: "Hello" into a buffer of 4 gives "Hel" and returns 3.
  const int n = std::min(text.GetLength(), length - 1);
  std::memcpy(buffer, static_cast<LPCTSTR>(text), static_cast<size_t>(n));
  buffer[n] = '\0';
  return n;
}

BOOL CListCtrl::SetItemData(int item, DWORD_PTR data) {
  mfc::ListRow* row = rowOf(*this, item);
  if (!row) return FALSE;
  row->data = data;
  return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int item) const {
  mfc::ListRow* row = rowOf(*this, item);
  // A missing row also gives 0, so the result alone does not tell it from a row whose data is 0.
  return row ? row->data : 0;
}

UINT CListCtrl::GetItemState(int item, UINT mask) const {
  mfc::ListRow* row = rowOf(*this, item);
  return row ? row->state & mask : 0;
}

// Changes only the bits in mask. Setting the focus takes it from every other row, and setting the
// selection does the same in a single-selection list, so neither can end up on two rows this way.
BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask) {
  mfc::ListData* d = listOf(*this);
  mfc::ListRow* row = rowOf(*this, item);
  if (!row) return FALSE;
  const bool single = (GetStyle() & LVS_SINGLESEL) != 0;
  for (size_t i = 0; i < d->rows.size(); ++i) {
    if (static_cast<int>(i) == item) continue;
    if (single && (mask & state & LVIS_SELECTED)) d->rows[i].state &= ~LVIS_SELECTED;
    if (mask & state & LVIS_FOCUSED) d->rows[i].state &= ~LVIS_FOCUSED;
  }
  // Bits outside mask are kept: a selected and focused row given state 0 with mask LVIS_SELECTED
  // stays focused.
  row->state = (row->state & ~mask) | (state & mask);
  Invalidate(FALSE);
  return TRUE;
}

// The search begins after start, so -1 covers the whole list. A row must have all the flags, and
// flags of 0 match any row. The flags are compared directly with the row state, so the LVNI_
// values must equal their LVIS_ counterparts.
int CListCtrl::GetNextItem(int start, int flags) const {
  mfc::ListData* d = listOf(*this);
  if (!d) return -1;
  for (int i = std::max(start + 1, 0); i < static_cast<int>(d->rows.size()); ++i)
    if ((d->rows[static_cast<size_t>(i)].state & static_cast<UINT>(flags)) == static_cast<UINT>(flags)) return i;
  return -1;
}

// There is no scrolling here, so the call only tells whether the row exists.
BOOL CListCtrl::EnsureVisible(int item, BOOL) { return rowOf(*this, item) != nullptr; }

BOOL CListCtrl::GetItemRect(int item, CRect* rect, UINT code) const {
  mfc::ListData* d = listOf(*this);
  if (!rect || !rowOf(*this, item)) return FALSE;
  // Rows follow the header at a fixed height. WM_LBUTTONDOWN does the reverse calculation, so the
  // two must change together.
  const int top = mfc::kListHeaderHeight + item * mfc::kListRowHeight;
  int right = 0;
  // The label is column 0 alone; any other code gives the full width of all columns.
  if (code == LVIR_LABEL) {
    right = GetColumnWidth(0);
  } else {
    for (const mfc::ListColumn& c : d->columns) right += c.width;
  }
  *rect = CRect(0, top, right, top + mfc::kListRowHeight);
  return TRUE;
}

// Empty on purpose for derived classes: it is reached through OnChildNotify, or directly from
// Print if there is no parent.
void CListCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

LRESULT CListCtrl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  mfc::Window* w = record();
  switch (msg) {
    case WM_SETFOCUS: {
      NMHDR header{};
      header.code = NM_SETFOCUS;
      if (w) mfc::notifyParent(*w, header);
      return 0;
    }
    case WM_KEYDOWN: {
      NMLVKEYDOWN key{};
      key.hdr.code = LVN_KEYDOWN;
      key.wVKey = static_cast<WORD>(wParam);
      key.flags = static_cast<UINT>(lParam >> 16);
      if (w) mfc::notifyParent(*w, key.hdr);
      // The record is fetched again because the parent's handler for the key may have destroyed
      // the window or emptied the list.
      if ((wParam == VK_DOWN || wParam == VK_UP) && record() && GetItemCount() > 0) {
        int s = GetNextItem(-1, LVNI_SELECTED);
        // With no selected row s is -1, so either key chooses row 0. At the first or last row the
        // selection stays where it is.
        int n = wParam == VK_DOWN ? std::min(s + 1, GetItemCount() - 1) : std::max(s - 1, 0);
        SetItemState(n, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      }
      return 0;
    }
    case WM_LBUTTONDOWN: {
      // Read as a signed 16-bit value, since a point above the client area has a negative y.
      const int y = static_cast<short>(HIWORD(lParam));
      const int row = (y - mfc::kListHeaderHeight) / mfc::kListRowHeight;
      // The header needs its own test: integer division rounds towards zero, so a point just above
      // row 0 would otherwise count as row 0.
      if (y < mfc::kListHeaderHeight || row >= GetItemCount()) return 0;
      // A plain click selects the row alone; with Ctrl it is added to the selection or taken
      // out of it, with Shift added.
      const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0, shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
      // Read before any state changes, because the Ctrl case depends on what the row was before
      // the click.
      const bool wasSelected = (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
      if (!control && !shift)
        for (int i = 0; i < GetItemCount(); ++i)
          if (i != row) SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
      // Ctrl on a selected row leaves only the focus, which takes it out of the selection. All
      // other clicks give the row both bits.
      const UINT state = control && wasSelected ? LVIS_FOCUSED : LVIS_SELECTED | LVIS_FOCUSED;
      SetItemState(row, state, LVIS_SELECTED | LVIS_FOCUSED);
      return 0;
    }
    case WM_LBUTTONDBLCLK: {
      NMHDR header{};
      header.code = NM_DBLCLK;
      // Only the parent is told; the selection was already made by the button-down message that
      // comes first.
      if (w) mfc::notifyParent(*w, header);
      return 0;
    }
    default:
      return CWnd::WindowProc(msg, wParam, lParam);
  }
}

// Takes a WM_DRAWITEM handed back by the parent and passes it to DrawItem, where a derived class
// does its drawing. Other messages are left unhandled.
BOOL CListCtrl::OnChildNotify(UINT msg, WPARAM, LPARAM lParam, LRESULT* result) {
  if (msg != WM_DRAWITEM) return FALSE;
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  if (result) *result = TRUE;
  return TRUE;
}

BOOL CListCtrl::ClickRowByUser(int item) {
  CRect r;
  if (!acceptsUserInput(*this) || !GetItemRect(item, &r, LVIR_LABEL)) return FALSE;
  SetFocus();
  // The click goes through the message path instead of setting the state directly, so a derived
  // class that handles the button sees it too. The point is one pixel inside the row, halfway
  // down.
  SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(r.left + 1, (r.top + r.bottom) / 2));
  return TRUE;
}

BOOL CListCtrl::ClickCellByUser(int item, int column) {
  CRect r;
  if (!acceptsUserInput(*this) || column < 0 || column >= GetColumnCount() || !GetItemRect(item, &r, LVIR_LABEL))
    return FALSE;
  int left = r.left;
  // Adds up the columns to the left, then aims at the middle of the wanted one. With widths 50 and
  // 80, column 1 is clicked at x = 50 + 40 = 90.
  for (int c = 0; c < column; ++c) left += GetColumnWidth(c);
  SetFocus();
  SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(left + GetColumnWidth(column) / 2, (r.top + r.bottom) / 2));
  return TRUE;
}

BOOL CListCtrl::DoubleClickRowByUser(int item) {
  CRect r;
  // Only the row is checked here; visibility and enabling are checked by the method that does the
  // click.
  if (!GetItemRect(item, &r, LVIR_LABEL)) return FALSE;
  return DoubleClickAtByUser(CPoint(r.left + 1, (r.top + r.bottom) / 2));
}

BOOL CListCtrl::DoubleClickAtByUser(CPoint point) {
  if (!acceptsUserInput(*this)) return FALSE;
  SetFocus();
  const LPARAM at = MAKELPARAM(point.x, point.y);
  // The button-down comes first, so the row under the point is already selected when the parent
  // gets NM_DBLCLK and asks for the selection.
  SendMessage(WM_LBUTTONDOWN, 0, at);
  SendMessage(WM_LBUTTONDBLCLK, 0, at);
  return TRUE;
}

int CListCtrl::FindRow(const CString& text) const { return findRow(listOf(*this), text); }

// Writes a heading line, then one line per row with ">" before the selected ones. Owner-drawn rows
// show what their drawing code outputs, not the stored texts.
void CListCtrl::Print(std::ostream& out) {
  mfc::ListData* d = listOf(*this);
  if (!d) return;
  out << " ";
  for (const mfc::ListColumn& c : d->columns) out << " | " << c.heading;
  out << "\n";
  const bool ownerDrawn = (GetStyle() & LVS_OWNERDRAWFIXED) != 0;
  for (int i = 0; i < GetItemCount(); ++i) {
    const mfc::ListRow& row = d->rows[static_cast<size_t>(i)];
    out << ((row.state & LVIS_SELECTED) ? "> " : "  ");
    if (!ownerDrawn) {
      for (const std::string& t : row.texts) out << " | " << t;
      out << "\n";
      continue;
    }
    // A new context for each row, without a raster: the drawing code runs as usual, but only its
    // texts are collected.
    CDC dc;
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_LISTVIEW;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID());
    item.itemID = static_cast<UINT>(i);
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = (row.state & LVIS_SELECTED) ? ODS_SELECTED : 0;
    item.hwndItem = m_hWnd;
    item.hDC = dc.m_hDC;
    GetItemRect(i, &item.rcItem, LVIR_BOUNDS);
    item.itemData = row.data;
    // The parent gets the request first, as it does in Windows, and may draw the row itself or
    // pass it back to OnChildNotify.
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    else DrawItem(&item);
    for (const CDC::Text& t : dc.texts()) {
      out << " | " << t.text;
      // The colour is the only sign of a greyed text, so drawing code must use
      // GetSysColor(COLOR_GRAYTEXT) for it to be marked.
      if (t.color == GetSysColor(COLOR_GRAYTEXT)) out << " (grey)";
    }
    out << "\n";
  }
  // An edit box open over a cell.
  if (mfc::Window* w = record())
    for (HWND c : w->children) {
      mfc::Window* child = mfc::findWindow(c);
      if (child && child->className == WC_EDIT && (child->style & WS_VISIBLE))
        out << "  Editing: \"" << child->text << "\"\n";
    }
}

// ---------------------------------------------------------------------------------------------
// CListBox

BOOL CListBox::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
  return CreateEx(0, WC_LISTBOX, "", style, rect, parent, id);
}

int CListBox::AddString(LPCTSTR text) {
  mfc::ListData* d = listOf(*this);
  // An unsorted box appends, which InsertString does for a negative index.
  if (!d || !(GetStyle() & LBS_SORT)) return InsertString(-1, text);
  const std::string t = text ? text : "";
  // Looks for the first row that sorts after the text, ignoring case, so a text equal to existing
  // ones goes behind them. This relies on the rows being in order already; InsertString does not
  // sort.
  size_t at = 0;
  while (at < d->rows.size() && strcasecmp(d->rows[at].texts[0].c_str(), t.c_str()) <= 0) ++at;
  return InsertString(static_cast<int>(at), t.c_str());
}

int CListBox::InsertString(int index, LPCTSTR text) {
  mfc::ListData* d = listOf(*this);
  if (!d) return LB_ERR;
  const int n = static_cast<int>(d->rows.size());
  if (index < 0 || index > n) index = n;
  mfc::ListRow row;
  row.texts.push_back(text ? text : "");
  d->rows.insert(d->rows.begin() + index, row);
  // Keeps the selection on the same row: with row 2 selected, an insertion at 1 makes it 3. With
  // no selection the value is -1, which is below any index and stays.
  if (d->selected >= index) ++d->selected;
  return index;
}

int CListBox::DeleteString(int index) {
  mfc::ListData* d = listOf(*this);
  if (!d || index < 0 || index >= static_cast<int>(d->rows.size())) return LB_ERR;
  d->rows.erase(d->rows.begin() + index);
  // Deleting the selected row leaves no selection; deleting one above it moves the index up with
  // its row.
  if (d->selected == index) d->selected = -1;
  else if (d->selected > index) --d->selected;
  return static_cast<int>(d->rows.size());
}

void CListBox::ResetContent() {
  if (mfc::ListData* d = listOf(*this)) {
    d->rows.clear();
    d->selected = -1;
  }
}

int CListBox::GetCount() const {
  mfc::ListData* d = listOf(*this);
  return d ? static_cast<int>(d->rows.size()) : 0;
}

void CListBox::GetText(int index, CString& text) const {
  mfc::ListData* d = listOf(*this);
  // Emptied first, so an index out of range gives an empty text instead of the caller's old one.
  // Reading texts[0] below relies on InsertString giving each row a text.
  text.Empty();
  if (d && index >= 0 && index < static_cast<int>(d->rows.size())) text = d->rows[static_cast<size_t>(index)].texts[0].c_str();
}

int CListBox::GetCurSel() const {
  mfc::ListData* d = listOf(*this);
  // No selection is stored as -1, which is also the value of LB_ERR.
  return d ? d->selected : LB_ERR;
}

int CListBox::SetCurSel(int index) {
  mfc::ListData* d = listOf(*this);
  if (!d) return LB_ERR;
  if (index < -1 || index >= static_cast<int>(d->rows.size())) return LB_ERR;
  d->selected = index;
  // An index of -1 clears the selection and returns LB_ERR, even though it has worked.
  return index < 0 ? LB_ERR : index;
}

int CListBox::SetItemData(int index, DWORD_PTR data) {
  mfc::ListRow* row = rowOf(*this, index);
  if (!row) return LB_ERR;
  row->data = data;
  return 0;
}

DWORD_PTR CListBox::GetItemData(int index) const {
  mfc::ListRow* row = rowOf(*this, index);
  return row ? row->data : static_cast<DWORD_PTR>(LB_ERR);
}

int CListBox::FindStringExact(int start, LPCTSTR text) const {
  mfc::ListData* d = listOf(*this);
  if (!d || d->rows.empty()) return LB_ERR;
  const int n = static_cast<int>(d->rows.size());
  for (int k = 1; k <= n; ++k) {
    // Starts after start and wraps round, so start itself is tried last: with 4 rows and start 2
    // the order is 3, 0, 1, 2. A negative start begins at row 0.
    const int i = ((start < 0 ? -1 : start) + k) % n;
    if (strcasecmp(d->rows[static_cast<size_t>(i)].texts[0].c_str(), text ? text : "") == 0) return i;
  }
  return LB_ERR;
}

int CListBox::GetSel(int index) const {
  mfc::ListRow* row = rowOf(*this, index);
  if (!row) return LB_ERR;
  // A single-selection box keeps its choice in d->selected, a multiple one in the state of each
  // row; the methods here must read the one that fits the style.
  if (!IsMultiple()) return GetCurSel() == index ? 1 : 0;
  return (row->state & LVIS_SELECTED) ? 1 : 0;
}

int CListBox::SetSel(int index, BOOL select) {
  mfc::ListData* d = listOf(*this);
  if (!d || !IsMultiple()) return LB_ERR;
  // An index of -1 selects or clears all rows at once.
  if (index == -1) {
    for (mfc::ListRow& r : d->rows) r.state = select ? (r.state | LVIS_SELECTED) : (r.state & ~LVIS_SELECTED);
    return 0;
  }
  mfc::ListRow* row = rowOf(*this, index);
  if (!row) return LB_ERR;
  row->state = select ? (row->state | LVIS_SELECTED) : (row->state & ~LVIS_SELECTED);
  return 0;
}

int CListBox::GetSelCount() const {
  mfc::ListData* d = listOf(*this);
  if (!d || !IsMultiple()) return LB_ERR;
  int n = 0;
  for (const mfc::ListRow& r : d->rows) n += (r.state & LVIS_SELECTED) ? 1 : 0;
  return n;
}

int CListBox::GetSelItems(int maxItems, LPINT items) const {
  mfc::ListData* d = listOf(*this);
  if (!d || !IsMultiple() || !items) return LB_ERR;
  int n = 0;
  // Gives the indices in rising order and stops when maxItems are stored, so the array is not
  // overrun.
  for (size_t i = 0; i < d->rows.size() && n < maxItems; ++i)
    if (d->rows[i].state & LVIS_SELECTED) items[n++] = static_cast<int>(i);
  return n;
}

BOOL CListBox::SelectByUser(int index) {
  mfc::Window* w = record();
  if (!w || !acceptsUserInput(*this) || index < 0 || index >= GetCount()) return FALSE;
  SetFocus();
  // Moving the focus can run handlers that destroy the window, so the record is looked up again
  // before it is used.
  if ((w = record()) == nullptr) return FALSE;
  mfc::ListData& d = *w->list;
  bool changed = d.selected != index;
  if (IsMultiple()) {
    std::vector<UINT> before;
    // The old states are kept for comparison, so the parent is notified only of a real change.
    for (const mfc::ListRow& r : d.rows) before.push_back(r.state & LVIS_SELECTED);
    const bool control = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
    if ((w->style & LBS_MULTIPLESEL) || control) {
      // Ctrl, or the LBS_MULTIPLESEL style, toggles this row alone and makes it the anchor of a
      // later Shift click.
      d.rows[static_cast<size_t>(index)].state ^= LVIS_SELECTED;
      d.anchor = index;
    } else if (shift) {
      // Shift selects everything from the anchor to this row and clears the rest: anchor 4 and
      // index 2 give rows 2 to 4. The anchor stays, so the next Shift click starts from the same
      // row. Without an anchor only this row is selected.
      const int from = std::min(d.anchor < 0 ? index : d.anchor, index);
      const int to = std::max(d.anchor < 0 ? index : d.anchor, index);
      for (int i = 0; i < static_cast<int>(d.rows.size()); ++i)
        d.rows[static_cast<size_t>(i)].state = (i >= from && i <= to) ? LVIS_SELECTED : 0u;
    } else {
      for (mfc::ListRow& r : d.rows) r.state &= ~LVIS_SELECTED;
      d.rows[static_cast<size_t>(index)].state |= LVIS_SELECTED;
      d.anchor = index;
    }
    for (size_t i = 0; i < d.rows.size(); ++i) changed = changed || before[i] != (d.rows[i].state & LVIS_SELECTED);
  }
  // Stored before the notification, so a handler that calls GetCurSel gets the new row.
  d.selected = index;
  if (changed && (w->style & LBS_NOTIFY)) mfc::commandParent(*w, LBN_SELCHANGE);
  return TRUE;
}

BOOL CListBox::DoubleClickByUser() {
  mfc::Window* w = record();
  if (!w || !acceptsUserInput(*this)) return FALSE;
  SetFocus();
  // This does not select anything, so the row must be chosen first with SelectByUser. The record
  // is fetched again because SetFocus may have destroyed the window.
  if ((w = record()) && (w->style & LBS_NOTIFY)) mfc::commandParent(*w, LBN_DBLCLK);
  return TRUE;
}

int CListBox::FindRow(const CString& text) const { return findRow(listOf(*this), text); }

void CListBox::Print(std::ostream& out) const {
  mfc::ListData* d = listOf(*this);
  if (!d) return;
  const bool multiple = IsMultiple();
  for (size_t i = 0; i < d->rows.size(); ++i) {
    const bool chosen = multiple ? (d->rows[i].state & LVIS_SELECTED) != 0 : static_cast<int>(i) == d->selected;
    out << (chosen ? "> " : "  ") << d->rows[i].texts[0] << "\n";
  }
}
