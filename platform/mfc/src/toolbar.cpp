// CToolBar, CToolBarCtrl and CImageList of the headless model.
#include "mfc/toolbar.h"

#include <cstring>
#include <utility>

#include "window_model.h"

namespace {

// The buttons live in the window's record, not in the wrapper object, so CToolBar and the
// CToolBarCtrl it hands out work on the same data. The result is null when the window has no
// record or the record carries no toolbar data, so callers test it before use.
mfc::ToolbarData* barOf(const CWnd& w) {
  mfc::Window* r = w.record();
  return r ? r->toolbar.get() : nullptr;
}

// Separators are passed over, and of two buttons with one command the first wins. The pointer
// leads into d->buttons, so it must not be kept across LoadToolBar, which clears and refills them.
mfc::ToolbarButton* buttonOf(const CWnd& w, UINT command) {
  mfc::ToolbarData* d = barOf(w);
  if (!d) return nullptr;
  for (mfc::ToolbarButton& b : d->buttons)
    if (!b.separator && b.command == command) return &b;
  return nullptr;
}

}  // namespace

BOOL CImageList::Create(int cx, int cy, UINT flags, int, int) {
  // A size of zero is refused here because Add divides by the width.
  if (cx <= 0 || cy <= 0) return FALSE;
  m_size = CSize(cx, cy);
  m_flags = flags;
  m_count = 0;
  m_created = true;
  return TRUE;
}

int CImageList::Add(CBitmap* bitmap, COLORREF mask) {
  if (!m_created || !bitmap || !bitmap->IsLoaded()) return -1;
  int first = m_count;
  // Only whole images count: a strip 70 pixels wide in a 16 pixel list adds 70 / 16 = 4. The
  // caller gets the count from before, which is the index of the first new image.
  m_count += bitmap->GetSize().cx / m_size.cx;
  m_mask = mask;
  return first;
}

BOOL CToolBarCtrl::HideButton(UINT command, BOOL hide) {
  mfc::ToolbarButton* b = buttonOf(*this, command);
  if (!b) return FALSE;
  b->hidden = hide != 0;
  return TRUE;
}

BOOL CToolBarCtrl::EnableButton(UINT command, BOOL enable) {
  mfc::ToolbarButton* b = buttonOf(*this, command);
  if (!b) return FALSE;
  b->enabled = enable != 0;
  return TRUE;
}

BOOL CToolBarCtrl::IsButtonHidden(UINT command) const {
  mfc::ToolbarButton* b = buttonOf(*this, command);
  return b && b->hidden;
}

BOOL CToolBarCtrl::IsButtonEnabled(UINT command) const {
  mfc::ToolbarButton* b = buttonOf(*this, command);
  return b && b->enabled;
}

int CToolBarCtrl::GetButtonCount() const {
  mfc::ToolbarData* d = barOf(*this);
  return d ? static_cast<int>(d->buttons.size()) : 0;
}

CImageList* CToolBarCtrl::SetImageList(CImageList* list) {
  // The count is taken at the time of the call; a later CImageList::Add does not update it.
  if (mfc::ToolbarData* d = barOf(*this)) d->imageCount = list ? list->GetImageCount() : 0;
  // The list is held as a bare pointer and the former one goes back to the caller; nothing is
  // freed here.
  return std::exchange(m_normal, list);
}

CImageList* CToolBarCtrl::SetHotImageList(CImageList* list) {
  if (mfc::ToolbarData* d = barOf(*this)) d->hotImageCount = list ? list->GetImageCount() : 0;
  return std::exchange(m_hot, list);
}

CImageList* CToolBarCtrl::SetDisabledImageList(CImageList* list) {
  if (mfc::ToolbarData* d = barOf(*this)) d->disabledImageCount = list ? list->GetImageCount() : 0;
  return std::exchange(m_disabled, list);
}

BOOL CToolBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, UINT id) {
  if (!parent) return FALSE;
  CRect client;
  parent->GetClientRect(&client);
  // The bar starts with height 0 and gets its real height from LoadToolBar.
  return CWnd::CreateEx(0, WC_TOOLBAR, "", style | ctrlStyle, CRect(0, 0, client.Width(), 0), parent, id);
}

BOOL CToolBar::LoadToolBar(UINT resourceId) {
  mfc::ToolbarData* d = barOf(*this);
  const mfc::ResourceSet* set = mfc::currentResources();
  const mfc::ToolbarResource* res = set ? set->toolbar(static_cast<int>(resourceId)) : nullptr;
  // Both checks come before the clear, so a failed load leaves the present buttons as they were.
  if (!d || !res) return FALSE;
  d->buttons.clear();
  d->buttonSize = res->buttonSize;
  int image = 0;
  for (UINT command : res->commands) {
    mfc::ToolbarButton b;
    b.command = command;
    b.separator = command == 0;
    // Separators take no image, so the numbering runs on across them: commands 101, 0, 102 get
    // images 0, -1, 1.
    b.image = b.separator ? -1 : image++;
    d->buttons.push_back(b);
  }
  mfc::Window* w = record();
  w->rect.bottom = w->rect.top + res->buttonSize.cy + 10;
  return TRUE;
}

CToolBarCtrl& CToolBar::GetToolBarCtrl() const {
  // The handle is copied on each call because the window may have been created since the last one.
  // Callers share the one member they get by reference.
  m_ctrl.m_hWnd = m_hWnd;
  return m_ctrl;
}

int CToolBar::GetCount() const {
  mfc::ToolbarData* d = barOf(*this);
  return d ? static_cast<int>(d->buttons.size()) : 0;
}

UINT CToolBar::GetItemID(int index) const {
  mfc::ToolbarData* d = barOf(*this);
  if (!d || index < 0 || index >= static_cast<int>(d->buttons.size())) return 0;
  // A separator and an index out of range both give 0.
  return d->buttons[static_cast<size_t>(index)].separator ? 0 : d->buttons[static_cast<size_t>(index)].command;
}

int CToolBar::CommandToIndex(UINT command) const {
  mfc::ToolbarData* d = barOf(*this);
  if (!d) return -1;
  for (size_t i = 0; i < d->buttons.size(); ++i)
    if (!d->buttons[i].separator && d->buttons[i].command == command) return static_cast<int>(i);
  return -1;
}

void CToolBar::SetButtonInfo(int index, UINT command, UINT style, int image) {
  mfc::ToolbarData* d = barOf(*this);
  if (!d || index < 0 || index >= static_cast<int>(d->buttons.size())) return;
  mfc::ToolbarButton& b = d->buttons[static_cast<size_t>(index)];
  // The style decides only whether this is a separator; the hidden and enabled flags stay as they
  // were.
  b.separator = (style & TBSTYLE_SEP) != 0;
  b.command = b.separator ? 0 : command;
  b.image = b.separator ? -1 : image;
}

BOOL CToolBar::ClickButtonByUser(UINT command) {
  mfc::ToolbarButton* b = buttonOf(*this, command);
  if (!b || b->hidden || !b->enabled || !IsWindowVisible() || !IsWindowEnabled()) return FALSE;
  // The record exists here, since buttonOf found the button through it.
  mfc::Window* w = record();
  ::SendMessage(w->parent, WM_COMMAND, MAKEWPARAM(command, 0), reinterpret_cast<LPARAM>(m_hWnd));
  return TRUE;
}

CString CToolBar::ToolTipByUser(UINT command) {
  mfc::Window* w = record();
  if (!w) return CString();
  TOOLTIPTEXT tip{};
  tip.hdr.hwndFrom = m_hWnd;
  tip.hdr.idFrom = command;
  tip.hdr.code = TTN_NEEDTEXT;
  ::SendMessage(w->parent, WM_NOTIFY, command, reinterpret_cast<LPARAM>(&tip.hdr));
  // The handler may point lpszText at its own string or fill szText. The zeroed structure makes
  // the answer empty when it does neither.
  return CString(tip.lpszText ? tip.lpszText : tip.szText);
}
