// CTabCtrl and CToolTipCtrl of the headless model.
#include "mfc/tabctrl.h"

#include <algorithm>
#include <cstdlib>
#include <strings.h>

#include "mfc/gdi.h"
#include "mfc/resources.h"
#include "win/menumodel.h"
#include "window_model.h"

namespace {

// Tab and tooltip controls that keep their state in the window record instead of in the C++
// object. The tab methods reach the rows and the selected index through tabsOf and must keep that
// index in step as rows come and go; SelectByUser adds the notifications a real click would send.
// Tooltips keep a list of tools, each known by window and id: RelayEvent turns mouse messages into
// the index of the tool shown, and ShownText reads it back.
mfc::ListData* tabsOf(const CWnd& w) {
  mfc::Window* r = w.record();
  return r ? r->list.get() : nullptr;
}

}  // namespace

BOOL CTabCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
  return CreateEx(0, WC_TABCONTROL, "", style, rect, parent, id);
}

LONG CTabCtrl::InsertItem(int item, LPCTSTR text) {
  mfc::ListData* d = tabsOf(*this);
  if (!d || item < 0) return -1;
  // A position past the end appends.
  item = std::min(item, static_cast<int>(d->rows.size()));
  mfc::ListRow row;
  row.texts.push_back(text ? text : "");
  d->rows.insert(d->rows.begin() + item, row);
  // The first tab becomes the selected one. After that the selection follows its tab: with index 1
  // selected, inserting at 0 makes it 2, while inserting at 2 leaves it.
  if (d->selected < 0) d->selected = 0;
  else if (d->selected >= item && d->rows.size() > 1) ++d->selected;
  return item;
}

BOOL CTabCtrl::DeleteItem(int item) {
  mfc::ListData* d = tabsOf(*this);
  if (!d || item < 0 || item >= static_cast<int>(d->rows.size())) return FALSE;
  d->rows.erase(d->rows.begin() + item);
  // Deleting the selected tab falls back to the first, or to -1 when none is left. Deleting an
  // earlier one shifts the index: with 3 selected, deleting 1 makes it 2.
  if (d->selected == item) d->selected = d->rows.empty() ? -1 : 0;
  else if (d->selected > item) --d->selected;
  return TRUE;
}

BOOL CTabCtrl::DeleteAllItems() {
  mfc::ListData* d = tabsOf(*this);
  if (!d) return FALSE;
  d->rows.clear();
  d->selected = -1;
  return TRUE;
}

int CTabCtrl::GetItemCount() const {
  mfc::ListData* d = tabsOf(*this);
  return d ? static_cast<int>(d->rows.size()) : 0;
}

CString CTabCtrl::GetItemText(int item) const {
  mfc::ListData* d = tabsOf(*this);
  if (!d || item < 0 || item >= static_cast<int>(d->rows.size())) return CString();
  return CString(d->rows[static_cast<size_t>(item)].texts[0]);
}

int CTabCtrl::GetCurSel() const {
  mfc::ListData* d = tabsOf(*this);
  return d ? d->selected : -1;
}

int CTabCtrl::SetCurSel(int item) {
  mfc::ListData* d = tabsOf(*this);
  if (!d || item < 0 || item >= static_cast<int>(d->rows.size())) return -1;
  Invalidate();
  // Gives back the previous index and, unlike SelectByUser, sends the parent no notification.
  return std::exchange(d->selected, item);
}

BOOL CTabCtrl::GetItemRect(int item, CRect* rect) const {
  mfc::ListData* d = tabsOf(*this);
  if (!d || !rect || item < 0 || item >= static_cast<int>(d->rows.size())) return FALSE;
  int left = 0;
  CDC measure;
  // Needs no end condition, as item was checked against the row count above. Each tab starts where
  // the widths before it add up to, so the third begins after two texts and two paddings.
  for (int i = 0;; ++i) {
    const int width = measure.GetTextExtent(CString(win::withoutAmpersand(d->rows[static_cast<size_t>(i)].texts[0]))).cx +
                      mfc::kTabPadding;
    if (i == item) {
      *rect = CRect(left, 0, left + width, mfc::kTabHeight);
      return TRUE;
    }
    left += width;
  }
}

void CTabCtrl::AdjustRect(BOOL larger, CRect* rect) const {
  if (!rect) return;
  // The two branches undo each other: one grows a display area to the whole control, the other
  // shrinks the control to the area inside a 2-pixel border and under the tab row.
  if (larger) {
    rect->InflateRect(2, 2);
    rect->top -= mfc::kTabHeight;
  } else {
    rect->DeflateRect(2, 2);
    rect->top += mfc::kTabHeight;
  }
}

BOOL CTabCtrl::SelectByUser(int item) {
  mfc::Window* w = record();
  if (!w || !IsWindowVisible() || !IsWindowEnabled() || item < 0 || item >= GetItemCount()) return FALSE;
  SetFocus();
  // Setting the focus can run handlers that destroy the window, so the record is fetched again
  // before use. Choosing the tab already selected counts as done and notifies nobody.
  if ((w = record()) == nullptr || w->list->selected == item) return TRUE;
  NMHDR header{};
  header.code = TCN_SELCHANGING;
  if (mfc::notifyParent(*w, header) != 0) return TRUE;   // the owner keeps the old tab
  // The parent's handler may have destroyed the window too.
  if ((w = record()) == nullptr) return FALSE;
  w->list->selected = item;
  Invalidate();
  // Sent after the index has changed, so a handler that asks for the current tab gets the new one.
  header.code = TCN_SELCHANGE;
  mfc::notifyParent(*w, header);
  return TRUE;
}

int CTabCtrl::FindTab(const CString& text) const {
  mfc::ListData* d = tabsOf(*this);
  const std::string t = text.str();
  if (!d) return -1;
  // Here -2 means that the text is no row number, and the search by title follows; other results
  // are returned as they are.
  if (const int n = mfc::rowNumber(t, d->rows.size()); n != -2) return n;
  for (size_t i = 0; i < d->rows.size(); ++i) {
    const std::string& tab = d->rows[i].texts[0];
    // Titles match without regard to case, with or without the ampersand: both "&File" and "file"
    // find a tab titled "&File".
    if (strcasecmp(tab.c_str(), t.c_str()) == 0 || strcasecmp(win::withoutAmpersand(tab).c_str(), t.c_str()) == 0)
      return static_cast<int>(i);
  }
  return -1;
}

void CTabCtrl::Print(std::ostream& out) const {
  mfc::ListData* d = tabsOf(*this);
  if (!d) return;
  for (size_t i = 0; i < d->rows.size(); ++i) {
    const std::string& tab = d->rows[i].texts[0];
    // Brackets mark the selected tab, as in " General | [Fonts]".
    out << (i ? " | " : " ") << (static_cast<int>(i) == d->selected ? "[" + tab + "]" : tab);
  }
}

// ---------------------------------------------------------------------------------------------
// CToolTipCtrl

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
  return CreateEx(0, TOOLTIPS_CLASS, "", WS_POPUP | style, CRect(), parent, 0);
}

namespace {

// The pointer leads into the tool vector, so adding or deleting tools makes it stale.
mfc::TooltipTool* toolOf(const CWnd& tip, HWND wnd, UINT_PTR id) {
  mfc::Window* w = tip.record();
  if (!w || !w->tools) return nullptr;
  for (mfc::TooltipTool& t : *w->tools)
    if (t.window == wnd && t.id == id) return &t;
  return nullptr;
}

}  // namespace

BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCTSTR text, const CRect* rect, UINT_PTR id) {
  mfc::Window* w = record();
  if (!w || !wnd || !wnd->m_hWnd) return FALSE;
  if (!w->tools) w->tools = std::make_unique<std::vector<mfc::TooltipTool>>();
  // Adding a known window and id again only replaces the text; the rectangle it was first given
  // stays.
  if (mfc::TooltipTool* t = toolOf(*this, wnd->m_hWnd, id)) {
    t->text = text ? text : "";
    return TRUE;
  }
  mfc::TooltipTool tool;
  tool.window = wnd->m_hWnd;
  tool.id = id;
  tool.text = text ? text : "";
  if (rect) tool.rect = *rect;
  else wnd->GetClientRect(&tool.rect);
  w->tools->push_back(tool);
  return TRUE;
}

void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR id) {
  mfc::Window* w = record();
  if (!w || !w->tools || !wnd) return;
  std::erase_if(*w->tools, [&](const mfc::TooltipTool& t) { return t.window == wnd->m_hWnd && t.id == id; });
}

void CToolTipCtrl::UpdateTipText(LPCTSTR text, CWnd* wnd, UINT_PTR id) {
  if (!wnd) return;
  if (mfc::TooltipTool* t = toolOf(*this, wnd->m_hWnd, id)) t->text = text ? text : "";
}

CString CToolTipCtrl::GetToolText(CWnd* wnd, UINT_PTR id) const {
  const mfc::TooltipTool* t = wnd ? toolOf(*this, wnd->m_hWnd, id) : nullptr;
  return t ? CString(t->text) : CString();
}

int CToolTipCtrl::GetToolCount() const {
  mfc::Window* w = record();
  return w && w->tools ? static_cast<int>(w->tools->size()) : 0;
}

void CToolTipCtrl::Activate(BOOL activate) {
  mfc::Window* w = record();
  if (!w) return;
  w->tipActive = activate != 0;
  // Switching off hides the tip at once. Switching on shows nothing until the next mouse message
  // is relayed.
  if (!activate) w->tipShown = -1;
}

void CToolTipCtrl::RelayEvent(LPMSG msg) {
  mfc::Window* w = record();
  if (!w || !msg || !w->tools || !w->tipActive) return;
  // Other messages leave the shown tip as it is.
  if (msg->message != WM_MOUSEMOVE && msg->message != WM_LBUTTONDOWN && msg->message != WM_LBUTTONUP) return;
  const CPoint p(GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam));
  // Cleared first, so a mouse message over no tool hides the tip.
  w->tipShown = -1;
  for (size_t i = 0; i < w->tools->size(); ++i) {
    const mfc::TooltipTool& t = (*w->tools)[i];
    // The point is in client coordinates of the message's window, so the window must match as
    // well. The loop runs on after a hit, so where tools overlap the last one added wins.
    if (t.window == msg->hwnd && t.rect.PtInRect(p)) w->tipShown = static_cast<int>(i);
  }
}

CString CToolTipCtrl::ShownText() const {
  mfc::Window* w = record();
  // The index is stored apart from the list and is checked again here, since tools may have been
  // deleted since.
  if (!w || !w->tools || w->tipShown < 0 || w->tipShown >= static_cast<int>(w->tools->size())) return CString();
  return CString((*w->tools)[static_cast<size_t>(w->tipShown)].text);
}

CToolTipCtrl* CToolTipCtrl::ForTool(HWND wnd) {
  for (auto& [handle, w] : mfc::model().windows) {
    if (w->className != TOOLTIPS_CLASS || !w->tools) continue;
    // The first tooltip window with a tool for this window is taken, whatever the tool's id; the
    // result is null if its object is not a CToolTipCtrl.
    for (const mfc::TooltipTool& t : *w->tools)
      if (t.window == wnd) return dynamic_cast<CToolTipCtrl*>(CWnd::FromHandle(handle));
  }
  return nullptr;
}
