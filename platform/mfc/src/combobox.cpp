// CComboBox of the headless model: items in the window record, the edit child, user actions and
// their notifications, printing.
#include "mfc/combobox.h"

#include <algorithm>
#include <cstdlib>
#include <strings.h>

#include "mfc/controls.h"
#include "mfc/resources.h"
#include "window_model.h"

namespace {

// Null when the window's record is gone or has no list. Callers must check, since the C++ object
// can outlive its window.
mfc::ListData* itemsOf(const CWnd& w) {
  mfc::Window* r = w.record();
  return r ? r->list.get() : nullptr;
}

bool sameNoCase(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

}  // namespace

BOOL CComboBox::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
  if (!CreateEx(0, WC_COMBOBOX, "", style, rect, parent, id)) return FALSE;
  makeEditChild();
  return TRUE;
}

// The low two style bits hold the kind of combo; only the drop-down list has no edit field.
bool CComboBox::IsEditable() const { return (GetStyle() & 0x3u) != CBS_DROPDOWNLIST; }

void CComboBox::makeEditChild() {
  // Does nothing for a drop-down list or when the edit child is already there, so a second call is
  // harmless.
  if (!IsEditable() || GetEditCtrl()) return;
  mfc::Window* w = record();
  if (!w) return;
  auto edit = std::make_unique<CEdit>();
  // Child rectangles are in the parent's client coordinates, so starting at (0, 0) makes the edit
  // cover the whole combo.
  CRect r(0, 0, w->rect.Width(), w->rect.Height());
  edit->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, r, this, mfc::kComboEditId);
  edit->SetWindowText(w->text.c_str());
  // The record is looked up before the move, which leaves `edit` empty. From then on the edit's
  // own window record owns the C++ object.
  mfc::Window* e = edit->record();
  e->ownedObject = std::move(edit);
}

CWnd* CComboBox::GetEditCtrl() const { return GetDlgItem(mfc::kComboEditId); }

namespace {

// Shows a text in the combo and its edit child.
void showText(CComboBox& combo, const std::string& text) {
  // The text is held twice, in the combo's record and in the edit child, and both have to change
  // together.
  combo.SetWindowText(text.c_str());
  if (CWnd* edit = combo.GetEditCtrl()) edit->SetWindowText(text.c_str());
}

}  // namespace

int CComboBox::AddString(LPCTSTR text) {
  mfc::ListData* d = itemsOf(*this);
  if (!d) return CB_ERR;
  std::string t = text ? text : "";
  size_t at = d->rows.size();
  // A sorted combo places the text behind all rows that compare less or equal without regard to
  // case: "Banana" added to "Apple", "pear" goes to index 1, and an equal text goes after the
  // existing one.
  if (GetStyle() & CBS_SORT) {
    at = 0;
    while (at < d->rows.size() && strcasecmp(d->rows[at].texts[0].c_str(), t.c_str()) <= 0) ++at;
  }
  return InsertString(static_cast<int>(at), t.c_str());
}

int CComboBox::InsertString(int index, LPCTSTR text) {
  mfc::ListData* d = itemsOf(*this);
  // An index equal to the count appends, as does a negative one; anything larger fails. The sort
  // style is not looked at here.
  if (!d || index > static_cast<int>(d->rows.size())) return CB_ERR;
  if (index < 0) index = static_cast<int>(d->rows.size());
  mfc::ListRow row;
  row.texts.push_back(text ? text : "");
  d->rows.insert(d->rows.begin() + index, row);
  // Keeps the same row selected when it shifts down: with row 2 selected, inserting at 1 makes it
  // 3. An empty selection (-1) stays, as index is no longer negative.
  if (d->selected >= index) ++d->selected;
  return index;
}

int CComboBox::DeleteString(UINT index) {
  mfc::ListData* d = itemsOf(*this);
  // The index is unsigned, so a -1 passed in becomes a huge value and fails this test.
  if (!d || index >= d->rows.size()) return CB_ERR;
  d->rows.erase(d->rows.begin() + index);
  // Deleting the selected row clears the selection but leaves the shown text; deleting one above
  // it moves the selection up, from 3 to 2 when row 1 goes.
  if (d->selected == static_cast<int>(index)) d->selected = -1;
  else if (d->selected > static_cast<int>(index)) --d->selected;
  return static_cast<int>(d->rows.size());
}

void CComboBox::ResetContent() {
  if (mfc::ListData* d = itemsOf(*this)) {
    d->rows.clear();
    d->selected = -1;
  }
  // A drop-down list can only show one of its rows, so its text goes too; an editable combo keeps
  // what was typed.
  if (!IsEditable()) showText(*this, "");
}

int CComboBox::GetCount() const {
  mfc::ListData* d = itemsOf(*this);
  return d ? static_cast<int>(d->rows.size()) : 0;
}

int CComboBox::GetLBText(int index, CString& text) const {
  mfc::ListData* d = itemsOf(*this);
  if (!d || index < 0 || index >= static_cast<int>(d->rows.size())) return CB_ERR;
  text = d->rows[static_cast<size_t>(index)].texts[0];
  return text.GetLength();
}

CString CComboBox::GetLBText(int index) const {
  CString text;
  // A failed lookup leaves the text empty, so a bad index answers an empty string here.
  GetLBText(index, text);
  return text;
}

int CComboBox::GetLBTextLen(int index) const {
  CString text;
  return GetLBText(index, text);
}

int CComboBox::GetCurSel() const {
  mfc::ListData* d = itemsOf(*this);
  return d ? d->selected : CB_ERR;
}

int CComboBox::SetCurSel(int index) {
  mfc::ListData* d = itemsOf(*this);
  if (!d) return CB_ERR;
  // An index out of range is not ignored: it clears the selection, and the text too unless the
  // combo is editable.
  if (index < 0 || index >= static_cast<int>(d->rows.size())) {
    d->selected = -1;
    if (!IsEditable()) showText(*this, "");
    return index == -1 ? -1 : CB_ERR;
  }
  d->selected = index;
  showText(*this, d->rows[static_cast<size_t>(index)].texts[0]);
  return index;
}

int CComboBox::SetItemData(int index, DWORD_PTR data) {
  mfc::ListData* d = itemsOf(*this);
  if (!d || index < 0 || index >= static_cast<int>(d->rows.size())) return CB_ERR;
  d->rows[static_cast<size_t>(index)].data = data;
  return 0;
}

DWORD_PTR CComboBox::GetItemData(int index) const {
  mfc::ListData* d = itemsOf(*this);
  if (!d || index < 0 || index >= static_cast<int>(d->rows.size())) return static_cast<DWORD_PTR>(CB_ERR);
  return d->rows[static_cast<size_t>(index)].data;
}

namespace {

int findFrom(const mfc::ListData* d, int start, const std::string& text, bool prefix) {
  if (!d || d->rows.empty()) return CB_ERR;
  const int n = static_cast<int>(d->rows.size());
  for (int k = 1; k <= n; ++k) {
    // The search starts behind `start`, wraps round and tests `start` itself last. With 3 rows and
    // start 1 the order is 2, 0, 1; a negative start gives 0, 1, 2.
    const int i = ((start < 0 ? -1 : start) + k) % n;
    const std::string& t = d->rows[static_cast<size_t>(i)].texts[0];
    if (prefix ? strncasecmp(t.c_str(), text.c_str(), text.size()) == 0 : sameNoCase(t, text)) return i;
  }
  return CB_ERR;
}

}  // namespace

int CComboBox::FindStringExact(int start, LPCTSTR text) const { return findFrom(itemsOf(*this), start, text ? text : "", false); }

int CComboBox::FindString(int start, LPCTSTR text) const { return findFrom(itemsOf(*this), start, text ? text : "", true); }

int CComboBox::GetItemHeight(int) const {
  mfc::Window* w = record();
  // All rows share one height, so the index is ignored; the default applies until SetItemHeight
  // has stored one.
  return w && w->itemHeight > 0 ? w->itemHeight : mfc::kComboItemHeight;
}

int CComboBox::SetItemHeight(int, UINT height) {
  mfc::Window* w = record();
  if (!w || height == 0 || height > 255) return CB_ERR;
  w->itemHeight = static_cast<int>(height);
  return 0;
}

BOOL CComboBox::SelectByUser(int index) {
  mfc::Window* w = record();
  // Refuses what a user couldn't do: picking from a hidden or disabled combo, or a row that isn't
  // there.
  if (!w || !IsWindowVisible() || !IsWindowEnabled() || index < 0 || index >= GetCount()) return FALSE;
  SetFocus();
  // Moving the focus runs message handlers that may destroy the window, so the record is fetched
  // again.
  if ((w = record()) == nullptr) return FALSE;
  SetCurSel(index);
  // The parent may destroy the combo (and this object) while it handles the change.
  const HWND self = m_hWnd;
  mfc::commandParent(*w, CBN_SELCHANGE);
  // Looked up by the saved handle rather than through this object, which may be gone after the
  // first notification.
  if ((w = mfc::findWindow(self)) != nullptr) mfc::commandParent(*w, CBN_SELENDOK);
  return TRUE;
}

BOOL CComboBox::TypeByUser(LPCTSTR text) {
  // A drop-down list has no edit child, so typing into it answers FALSE.
  auto* edit = dynamic_cast<CEdit*>(GetEditCtrl());
  if (!edit || !IsWindowVisible() || !IsWindowEnabled()) return FALSE;
  return edit->TypeByUser(text);
}

LRESULT CComboBox::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The edit child's changes become the combo's text and CBN_EDITCHANGE.
  if (msg == WM_COMMAND && LOWORD(wParam) == mfc::kComboEditId && HIWORD(wParam) == EN_CHANGE) {
    mfc::Window* w = record();
    CWnd* edit = GetEditCtrl();
    if (!w || !edit) return 0;
    // Written straight into the record: showText would also set the edit's text, which is where
    // this text comes from.
    w->text = edit->GetWindowText().str();
    // Only a whole match selects a row, ignoring case: with a row "Red", typing "re" leaves
    // nothing selected and "red" selects it.
    if (w->list) w->list->selected = findFrom(w->list.get(), -1, w->text, false);
    // Text and selection are already up to date here, so the parent's handler reads the new state.
    // The record isn't used after the call, as that handler may destroy the combo.
    mfc::commandParent(*w, CBN_EDITCHANGE);
    return 0;
  }
  return CWnd::WindowProc(msg, wParam, lParam);
}

int CComboBox::FindRow(const CString& text) const {
  mfc::ListData* d = itemsOf(*this);
  const std::string t = text.str();
  if (!d) return -1;
  // -2 means the text is no row number, and only then is it compared with the row texts; any other
  // answer is final.
  if (const int n = mfc::rowNumber(t, d->rows.size()); n != -2) return n;
  return findFrom(d, -1, t, false);
}

void CComboBox::Print(std::ostream& out) const {
  mfc::ListData* d = itemsOf(*this);
  if (!d) return;
  for (size_t i = 0; i < d->rows.size(); ++i)
    out << (static_cast<int>(i) == d->selected ? "  > " : "    ") << d->rows[i].texts[0] << "\n";
}
