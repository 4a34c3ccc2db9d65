// The window model and CWnd: window records under handles, creation and destruction, text,
// state, geometry with the min/max query and WM_SIZE, focus, the posted-message queue, the key
// state, and the default message handling of CWnd.
#include <algorithm>
#include <cstdlib>

#include "mfc/app.h"
#include "mfc/listctrl.h"
#include "mfc/resources.h"
#include "window_model.h"
#include "win/clipboard.h"

namespace mfc {

// The instance is built on the first call, so code that runs during static initialisation can
// already use it.
Model& model() {
  static Model instance;
  return instance;
}

// The returned pointer is valid until the window is destroyed. Any message sent in between can run
// a handler that destroys it, so callers look the handle up again after a SendMessage. A null
// handle returns before model() is touched.
Window* findWindow(HWND handle) {
  if (!handle) return nullptr;
  auto& windows = model().windows;
  auto it = windows.find(handle);
  return it == windows.end() ? nullptr : it->second.get();
}

LRESULT windowProcedure(HWND handle, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = findWindow(handle);
  // A message for a handle without a record is answered with 0, which covers messages that arrive
  // before CreateEx has stored the record or after DestroyWindow has erased it.
  if (!w) return 0;
  // ::DestroyWindow on a handle: the record goes the way CWnd::DestroyWindow takes it.
  if (msg == WM_NCDESTROY) {
    // FromHandle supplies a plain CWnd when the window has no object, so the teardown runs for
    // such windows too.
    if (CWnd* object = CWnd::FromHandle(handle)) object->DestroyWindow();
    return 0;
  }
  // A window whose object was detached still exists but answers 0 until an object is attached or
  // FromHandle makes one.
  if (!w->object) return 0;
  return w->object->WindowProc(msg, wParam, lParam);
}

// Rows count from 0. With count 4, "#3" gives 3, "#4" and "#3x" give -1, and a lone "#" gives -2
// because at least one character must follow the sign.
int rowNumber(const std::string& text, size_t count) {
  if (text.size() < 2 || text[0] != '#') return -2;
  char* end = nullptr;
  const long n = std::strtol(text.c_str() + 1, &end, 10);
  return *end == '\0' && n >= 0 && n < static_cast<long>(count) ? static_cast<int>(n) : -1;
}

// The send is synchronous, so the header may live on the caller's stack. It can also be the first
// member of a larger notification struct, which the parent reaches by casting lParam.
LRESULT notifyParent(Window& control, NMHDR& header) {
  header.hwndFrom = control.handle;
  header.idFrom = static_cast<UINT_PTR>(control.id);
  return ::SendMessage(control.parent, WM_NOTIFY, static_cast<WPARAM>(control.id), reinterpret_cast<LPARAM>(&header));
}

void commandParent(Window& control, UINT code) {
  ::SendMessage(control.parent, WM_COMMAND, MAKEWPARAM(control.id, code), reinterpret_cast<LPARAM>(control.handle));
}

void setKeysDown(bool control, bool shift, bool alt) {
  model().control = control;
  model().shift = shift;
  model().alt = alt;
}

// Takes messages in posting order and discards those whose window is gone. On false the queue is
// empty, and msg may still hold the last discarded message, so callers use it only on true.
bool takePostedMessage(MSG& msg) {
  auto& queue = model().posted;
  while (!queue.empty()) {
    msg = queue.front();
    queue.pop_front();
    if (findWindow(msg.hwnd)) return true;
  }
  return false;
}

// DestroyWindow calls this so that no queue entry outlives its window. The remaining messages keep
// their order.
void dropPostedMessages(HWND hWnd) {
  auto& queue = model().posted;
  queue.erase(std::remove_if(queue.begin(), queue.end(), [&](const MSG& m) { return m.hwnd == hWnd; }), queue.end());
}

void pumpWaitingMessages() {
  // The count is fixed on entry, so a handler that posts to itself again on each message cannot
  // keep this loop running. With 3 messages waiting, at most 3 are sent.
  size_t pending = model().posted.size();   // only what was posted before this call
  MSG msg;
  while (pending-- > 0 && takePostedMessage(msg)) ::SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

}  // namespace mfc

using mfc::findWindow;
using mfc::model;

BOOL PostMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Posting to an unknown handle fails here, at the call, rather than being dropped later when the
  // queue is read.
  if (!findWindow(hWnd)) return FALSE;
  model().posted.push_back(MSG{hWnd, msg, wParam, lParam, 0, {}});
  return TRUE;
}

SHORT GetKeyState(int virtualKey) {
  bool down = (virtualKey == VK_CONTROL && model().control) || (virtualKey == VK_SHIFT && model().shift) ||
              (virtualKey == VK_MENU && model().alt);
  // As a SHORT, 0x8000 is negative, which is why MouseByUser tests for a held key with < 0. Keys
  // other than Ctrl, Shift and Alt report as up.
  return down ? static_cast<SHORT>(0x8000) : 0;
}

// These three are markers that SetWindowPos tells apart by address; they own no window.
const CWnd CWnd::wndTop;
const CWnd CWnd::wndTopMost;
const CWnd CWnd::wndNoTopMost;

CWnd::~CWnd() {
  mfc::Window* w = record();
  // Only the object the record currently points to may take the window down. One whose place was
  // taken through Attach leaves the window to its successor.
  if (!w || w->object != this) return;
  if (w->ownedObject.get() == this) {
    // The record owns this object, yet it is already being destroyed. Releasing the pointer keeps
    // the record from deleting it a second time, and the window itself lives on without an object.
    w->ownedObject.release();
    w->object = nullptr;
    return;
  }
  // The derived part of the object is already gone, so the messages sent from here reach the CWnd
  // handlers and not a derived class's overrides.
  DestroyWindow();
}

mfc::Window* CWnd::record() const { return findWindow(m_hWnd); }

// Returns the attached object, or makes a plain CWnd that the record owns and hands out again on
// later calls. That one is deleted when the window is destroyed or another object attaches, so
// callers should not keep the pointer.
CWnd* CWnd::FromHandle(HWND hWnd) {
  mfc::Window* w = findWindow(hWnd);
  if (!w) return nullptr;
  if (!w->object) {
    w->ownedObject = std::make_unique<CWnd>();
    w->ownedObject->m_hWnd = hWnd;
    w->object = w->ownedObject.get();
  }
  return w->object;
}

BOOL CWnd::Attach(HWND hWnd) {
  mfc::Window* w = findWindow(hWnd);
  if (!w || m_hWnd) return FALSE;
  if (w->ownedObject) {
    // With the handle cleared, the plain object's destructor finds no record. Otherwise it would
    // see itself as the window's object and destroy the window being attached.
    w->ownedObject->m_hWnd = nullptr;
    w->ownedObject.reset();
  }
  w->object = this;
  m_hWnd = hWnd;
  return TRUE;
}

// The window stays in the model without an object; only the link between the two is cut. The
// caller gets the handle back.
HWND CWnd::Detach() {
  HWND h = m_hWnd;
  mfc::Window* w = record();
  if (w && w->object == this) w->object = nullptr;
  m_hWnd = nullptr;
  return h;
}

// Puts this object in place of whatever object the parent's child control has. During
// PreSubclassWindow the record still points to the old object, so messages sent then go there.
BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  CWnd* item = parent ? parent->GetDlgItem(static_cast<int>(id)) : nullptr;
  if (!item) return FALSE;
  if (item == this) return TRUE;
  HWND handle = item->m_hWnd;
  m_hWnd = handle;   // PreSubclassWindow may ask the window about itself
  PreSubclassWindow();
  // Attach refuses an object that already has a handle, so the temporary one is taken away first.
  m_hWnd = nullptr;
  return Attach(handle);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const CRect& rect,
                    CWnd* parent, UINT id) {
  if (m_hWnd) return FALSE;
  auto& m = model();
  // A parent object without a window counts as no parent, and the new window becomes top-level.
  HWND parentHandle = parent ? parent->m_hWnd : nullptr;
  auto w = std::make_unique<mfc::Window>(win::createWindow(parentHandle, mfc::windowProcedure, style));
  w->parent = parentHandle;
  w->className = className ? className : "";
  w->text = windowName ? windowName : "";
  w->id = static_cast<int>(id);
  w->exStyle = exStyle;
  w->rect = rect;
  w->object = this;
  // The class name decides which control data the record gets. For other classes these pointers
  // stay null, so code using them depends on the window having been created under the right class.
  if (w->className == WC_TREEVIEW) w->tree = std::make_unique<mfc::TreeData>();
  if (w->className == WC_TOOLBAR) w->toolbar = std::make_unique<mfc::ToolbarData>();
  if (w->className == WC_PROGRESS) w->progress = std::make_unique<mfc::ProgressData>();
  if (w->className == WC_LISTVIEW || w->className == WC_LISTBOX || w->className == WC_COMBOBOX ||
      w->className == WC_TABCONTROL)
    w->list = std::make_unique<mfc::ListData>();
  // The handle, the parent's child list and the record must be in place before WM_CREATE goes out,
  // because the message finds its object through the record and the handler may use the window or
  // create children.
  m_hWnd = w->handle;
  if (mfc::Window* p = findWindow(w->parent)) p->children.push_back(w->handle);
  HWND handle = w->handle;
  m.windows.emplace(handle, std::move(w));
  // WM_CREATE: an answer of -1 refuses the window.
  if (::SendMessage(handle, WM_CREATE, 0, 0) == -1) {
    // A refused window goes through the full teardown, including WM_DESTROY and PostNcDestroy. An
    // override of the latter may delete this object, so no member is used afterwards.
    DestroyWindow();
    return FALSE;
  }
  return TRUE;
}

// Tears down in a fixed order: WM_DESTROY while the window and its children still exist, then the
// children, then the links from parent, focus and queue, then the record, and last PostNcDestroy.
// Handlers run along the way, so the record is looked up again after each stage that sends
// messages.
BOOL CWnd::DestroyWindow() {
  mfc::Window* w = record();
  if (!w) return FALSE;
  HWND h = m_hWnd;
  ::SendMessage(h, WM_DESTROY, 0, 0);
  // Children go first (copy: destroying one edits the list).
  if ((w = findWindow(h))) {
    std::vector<HWND> children = w->children;
    for (HWND c : children)
      if (CWnd* child = FromHandle(c)) child->DestroyWindow();
  }
  w = findWindow(h);
  // A handler already destroyed the window, and that inner call did the rest of the work.
  if (!w) return TRUE;
  if (mfc::Window* p = findWindow(w->parent)) {
    auto& list = p->children;
    list.erase(std::remove(list.begin(), list.end(), h), list.end());
  }
  // The focus is just cleared; no WM_KILLFOCUS is sent and the parent does not receive it, unlike
  // when ShowWindow hides the window.
  if (model().focus == h) model().focus = nullptr;
  mfc::dropPostedMessages(h);
  // The object is read from the record, not taken to be this, since a handler may have attached
  // another one meanwhile.
  CWnd* object = w->object;
  // Moving the plain CWnd out keeps it alive while the record is erased. It is deleted when this
  // function returns, so a caller that got it from FromHandle must not use it after this call.
  std::unique_ptr<CWnd> owned = std::move(w->ownedObject);
  // The record's style is a reference into the window table, so the record goes before the table
  // entry does. Messages sent during win::destroyWindow then find no record and get 0.
  model().windows.erase(h);
  win::destroyWindow(h);
  if (object) {
    // Clearing the handle first keeps the object's destructor from starting another teardown.
    // PostNcDestroy comes last because an override may delete the object.
    object->m_hWnd = nullptr;
    if (object != owned.get()) object->PostNcDestroy();
  }
  return TRUE;
}

int CWnd::GetDlgCtrlID() const {
  mfc::Window* w = record();
  return w ? w->id : 0;
}

CWnd* CWnd::GetParent() const {
  mfc::Window* w = record();
  return w ? FromHandle(w->parent) : nullptr;
}

// Searches direct children only, in creation order, so the first one wins when ids repeat. The
// result may be a plain CWnd made on the spot.
CWnd* CWnd::GetDlgItem(int id) const {
  mfc::Window* w = record();
  if (!w) return nullptr;
  for (HWND c : w->children) {
    mfc::Window* child = findWindow(c);
    if (child && child->id == id) return FromHandle(c);
  }
  return nullptr;
}

CString CWnd::GetClassName() const {
  mfc::Window* w = record();
  return w ? CString(w->className) : CString();
}

// Writes the record directly, with no message or notification. Null text is stored as an empty
// string.
void CWnd::SetWindowText(LPCTSTR text) {
  mfc::Window* w = record();
  if (!w) return;
  w->text = text ? text : "";
  // An editable combo shows its text in its edit child.
  if (w->className == WC_COMBOBOX)
    if (CWnd* edit = GetDlgItem(1001)) edit->SetWindowText(text);
}

CString CWnd::GetWindowText() const {
  mfc::Window* w = record();
  return w ? CString(w->text) : CString();
}

void CWnd::SetDlgItemText(int id, LPCTSTR text) {
  if (CWnd* item = GetDlgItem(id)) item->SetWindowText(text);
}

CString CWnd::GetDlgItemText(int id) const {
  CWnd* item = GetDlgItem(id);
  return item ? item->GetWindowText() : CString();
}

// Returns the previous state, not success: TRUE means the window was disabled before the call. A
// missing window also gives FALSE.
BOOL CWnd::EnableWindow(BOOL enable) {
  mfc::Window* w = record();
  if (!w) return FALSE;
  BOOL wasDisabled = (w->style & WS_DISABLED) != 0;
  if (enable) w->style &= ~WS_DISABLED; else w->style |= WS_DISABLED;
  return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
  mfc::Window* w = record();
  return w && !(w->style & WS_DISABLED);
}

// Returns whether the window was visible before. Every command other than SW_HIDE just sets the
// visible bit; size and position stay as they are.
BOOL CWnd::ShowWindow(int command) {
  mfc::Window* w = record();
  if (!w) return FALSE;
  BOOL wasVisible = (w->style & WS_VISIBLE) != 0;
  if (command == SW_HIDE) w->style &= ~WS_VISIBLE; else w->style |= WS_VISIBLE;
  // A hidden child that had the focus hands it to its parent.
  if (command == SW_HIDE && model().focus == m_hWnd && w->parent)
    if (CWnd* parent = FromHandle(w->parent)) parent->SetFocus();
  return wasVisible;
}

// A window counts as visible only if its whole parent chain is: a button with WS_VISIBLE in a
// hidden dialog gives FALSE.
BOOL CWnd::IsWindowVisible() const {
  for (mfc::Window* w = record(); w; w = findWindow(w->parent))
    if (!(w->style & WS_VISIBLE)) return FALSE;
  // The loop does not run at all without a record, so that case is told apart here.
  return record() != nullptr;
}

DWORD CWnd::GetStyle() const {
  mfc::Window* w = record();
  return w ? w->style : 0;
}

DWORD CWnd::GetExStyle() const {
  mfc::Window* w = record();
  return w ? w->exStyle : 0;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add) {
  mfc::Window* w = record();
  if (!w) return FALSE;
  // Removal comes first, so a bit named in both arguments ends up set.
  w->style = (w->style & ~remove) | add;
  return TRUE;
}

CWnd* CWnd::SetFocus() {
  HWND old = model().focus;
  if (!record() || old == m_hWnd) return FromHandle(old);
  HWND self = m_hWnd;
  // The focus moves before the messages go out, so a WM_KILLFOCUS handler that asks for it already
  // sees the new window.
  model().focus = self;
  if (old) ::SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(self), 0);
  // The WM_KILLFOCUS handler may have moved the focus on or destroyed this window; WM_SETFOCUS is
  // then left out.
  if (model().focus == self) ::SendMessage(self, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return FromHandle(old);
}

CWnd* CWnd::GetFocus() { return FromHandle(model().focus); }

void CWnd::SetRedraw(BOOL redraw) {
  if (mfc::Window* w = record()) w->redraw = redraw != 0;
}

void CWnd::Invalidate(BOOL) {
  if (mfc::Window* w = record()) ++w->invalidations;
}

void CWnd::UpdateWindow() {
  mfc::Window* w = record();
  if (!w || w->invalidations == w->paintedAt) return;
  // Marked as painted before the message is sent, so an Invalidate inside OnPaint leaves the
  // window due for another paint. Three Invalidate calls beforehand still give a single WM_PAINT,
  // with paintedAt going from 0 to 3.
  w->paintedAt = w->invalidations;
  SendMessage(WM_PAINT);
}

BOOL CWnd::LockWindowUpdate() {
  mfc::Window* w = record();
  if (!w) return FALSE;
  w->updateLocked = true;
  return TRUE;
}

void CWnd::UnlockWindowUpdate() {
  if (mfc::Window* w = record()) w->updateLocked = false;
}

bool CWnd::IsUpdateLocked() const {
  mfc::Window* w = record();
  return w && w->updateLocked;
}

void CWnd::SetIcon(HICON icon, BOOL bigIcon) {
  if (mfc::Window* w = record()) (bigIcon ? w->bigIcon : w->smallIcon) = icon;
}

HICON CWnd::GetIcon(BOOL bigIcon) const {
  mfc::Window* w = record();
  return w ? (bigIcon ? w->bigIcon : w->smallIcon) : nullptr;
}

// The result holds four border widths, not a rectangle. Child windows and windows without a
// caption have none, so their client area equals their window rectangle.
CRect CWnd::NonClientInsets() const {
  mfc::Window* w = record();
  if (!w || w->parent || !(w->style & WS_CAPTION)) return {};
  int b = mfc::kFrameBorder;
  return CRect(b, b + mfc::kCaptionHeight, b, b);
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL) {
  mfc::Window* w = record();
  if (!w) return;
  if (!w->parent) {
    MINMAXINFO info{};
    info.ptMinTrackSize = CPoint(0, 0);
    info.ptMaxTrackSize = CPoint(1 << 20, 1 << 20);
    ::SendMessage(m_hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // The handler may have destroyed the window, so the old pointer cannot be reused.
    if ((w = record()) == nullptr) return;
    // std::clamp needs its lower bound not to exceed the upper one, so the minimum wins when they
    // conflict: with minimum 300 and maximum 200, a width of 250 becomes 300.
    width = std::clamp(width, info.ptMinTrackSize.x, std::max(info.ptMinTrackSize.x, info.ptMaxTrackSize.x));
    height = std::clamp(height, info.ptMinTrackSize.y, std::max(info.ptMinTrackSize.y, info.ptMaxTrackSize.y));
  }
  CSize before = w->rect.Size();
  CPoint origin = w->rect.TopLeft();
  // Stored before WM_MOVE and WM_SIZE are sent, so their handlers read the new geometry.
  w->rect = CRect(x, y, x + width, y + height);
  if (origin != w->rect.TopLeft()) {
    // WM_MOVE carries the position of the client area, not of the frame, so a captioned top-level
    // window reports a point further right and down than x, y.
    CRect insets = NonClientInsets();
    ::SendMessage(m_hWnd, WM_MOVE, 0, MAKELPARAM(x + insets.left, y + insets.top));
    if ((w = record()) == nullptr) return;
  }
  if (before != w->rect.Size()) {
    // WM_SIZE carries the client size, while the test above compares outer sizes. A pure move
    // sends no WM_SIZE.
    CRect client;
    GetClientRect(&client);
    ::SendMessage(m_hWnd, WM_SIZE, SIZE_RESTORED, MAKELONG(client.Width(), client.Height()));
  }
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
  mfc::Window* w = record();
  if (!w) return FALSE;
  // No stacking order is kept; the only effect of insertAfter is to set or clear the topmost bit.
  if (!(flags & SWP_NOZORDER)) {
    if (insertAfter == &wndTopMost) w->exStyle |= WS_EX_TOPMOST;
    if (insertAfter == &wndNoTopMost) w->exStyle &= ~WS_EX_TOPMOST;
  }
  CRect r = w->rect;
  // Moving keeps the size and sizing keeps the top left corner. A window at (10,20)-(110,70) moved
  // to 0,0 with SWP_NOSIZE becomes (0,0)-(100,50).
  if (!(flags & SWP_NOMOVE)) r = CRect(x, y, x + r.Width(), y + r.Height());
  if (!(flags & SWP_NOSIZE)) r = CRect(r.left, r.top, r.left + cx, r.top + cy);
  // An unchanged rectangle skips MoveWindow, and with it the min/max query.
  if (r != w->rect) MoveWindow(r);
  if (flags & SWP_SHOWWINDOW) ShowWindow(SW_SHOW);
  return TRUE;
}

void CWnd::GetWindowRect(CRect* rect) const {
  mfc::Window* w = record();
  *rect = w ? w->rect : CRect();
  if (!w) return;
  // A child's rectangle is relative to its parent's client area, so the parent's client origin is
  // added. ClientToScreen calls back here for the parent, which climbs the chain until a top-level
  // window ends it.
  if (CWnd* parent = GetParent()) {
    CRect origin(0, 0, 0, 0);
    parent->ClientToScreen(&origin);
    rect->OffsetRect(origin.left, origin.top);
  }
}

void CWnd::GetClientRect(CRect* rect) const {
  mfc::Window* w = record();
  if (!w) {
    *rect = CRect();
    return;
  }
  CRect insets = NonClientInsets();
  *rect = CRect(0, 0, std::max(0, w->rect.Width() - insets.left - insets.right),
                std::max(0, w->rect.Height() - insets.top - insets.bottom));
}

// Without a window both the rectangle and the insets are zero, so the input comes back unchanged.
void CWnd::ClientToScreen(CRect* rect) const {
  CRect window;
  GetWindowRect(&window);
  CRect insets = NonClientInsets();
  rect->OffsetRect(window.left + insets.left, window.top + insets.top);
}

void CWnd::ClientToScreen(CPoint* point) const {
  CRect r(point->x, point->y, point->x, point->y);
  ClientToScreen(&r);
  *point = r.TopLeft();
}

void CWnd::ScreenToClient(CPoint* point) const {
  CRect r(point->x, point->y, point->x, point->y);
  ScreenToClient(&r);
  *point = r.TopLeft();
}

void CWnd::ScreenToClient(CRect* rect) const {
  // Maps the client origin to the screen and subtracts it, so this stays the exact inverse of
  // ClientToScreen.
  CRect origin(0, 0, 0, 0);
  ClientToScreen(&origin);
  rect->OffsetRect(-origin.left, -origin.top);
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
  mfc::Window* w = record();
  if (!w) return;
  CRect area(0, 0, mfc::kScreenWidth, mfc::kScreenHeight);
  // Centres over the given owner, else the parent, else the screen. For a child the area is turned
  // into client coordinates, since that is how its rectangle is stored.
  CWnd* over = alternateOwner ? alternateOwner : GetParent();
  if (over && over->record()) {
    over->GetWindowRect(&area);
    if (w->parent) over->ScreenToClient(&area);
  }
  const int width = w->rect.Width(), height = w->rect.Height();
  // A window larger than the area sticks out on both sides: 140 wide over an area from 0 to 100
  // puts the left edge at -20.
  MoveWindow(area.left + (area.Width() - width) / 2, area.top + (area.Height() - height) / 2, width, height, TRUE);
}

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type) {
  if (!caption) {
    CWinApp* app = AfxGetApp();
    caption = app && app->m_pszAppName ? app->m_pszAppName : "";
  }
  return win::messageBox(text ? text : "", caption, type);
}

BOOL CWnd::OpenClipboard() { return ::OpenClipboard(m_hWnd); }

namespace {

// The control that sent a notification, when it has an object of its own.
CWnd* notifyingChild(UINT msg, LPARAM lParam) {
  HWND from = nullptr;
  // A WM_COMMAND that comes from no control has a null lParam, finds no record and so has no child
  // to ask.
  if (msg == WM_COMMAND) from = reinterpret_cast<HWND>(lParam);
  else if (msg == WM_NOTIFY && lParam) from = reinterpret_cast<NMHDR*>(lParam)->hwndFrom;
  else if (msg == WM_DRAWITEM && lParam) from = reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem;
  mfc::Window* w = findWindow(from);
  // The plain CWnd made by FromHandle is left out, as it has no override of OnChildNotify that
  // could answer.
  return w && w->object && w->object != w->ownedObject.get() ? w->object : nullptr;
}

}  // namespace

LRESULT CWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The control that sent the notification is asked first. If its OnChildNotify returns TRUE, its
  // result is the answer and this window's own handlers are not called.
  if (msg == WM_COMMAND || msg == WM_NOTIFY || msg == WM_DRAWITEM) {
    LRESULT reflected = 0;
    CWnd* child = notifyingChild(msg, lParam);
    if (child && child->OnChildNotify(msg, wParam, lParam, &reflected)) return reflected;
  }
  switch (msg) {
    case WM_COMMAND:
      return OnCommand(wParam, lParam);
    case WM_NOTIFY: {
      LRESULT result = 0;
      // The sender gets the value written to result; the BOOL that OnNotify returns is not passed
      // on.
      OnNotify(wParam, lParam, &result);
      return result;
    }
    case WM_SIZE:
      OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_GETMINMAXINFO:
      OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
      return 0;
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_DESTROY:
      OnDestroy();
      return 0;
    case WM_HELP:
      return OnHelpInfo(reinterpret_cast<HELPINFO*>(lParam));
    case WM_MOVE:
      // The signed macros matter because positions can be negative: -5 is packed as 0xFFFB, which
      // LOWORD would read as 65531. WM_SIZE can use LOWORD because client sizes are not negative.
      OnMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_NCHITTEST:
      return OnNcHitTest(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
    case WM_MOUSEMOVE:
      OnMouseMove(static_cast<UINT>(wParam), CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      return 0;
    case WM_LBUTTONDOWN:
      OnLButtonDown(static_cast<UINT>(wParam), CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      return 0;
    case WM_LBUTTONUP:
      OnLButtonUp(static_cast<UINT>(wParam), CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      return 0;
    case WM_LBUTTONDBLCLK:
      OnLButtonDblClk(static_cast<UINT>(wParam), CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      return 0;
    case WM_SHOWWINDOW:
      // Hidden through its handle: the focus it had goes to its parent.
      if (!wParam && model().focus == m_hWnd)
        if (CWnd* parent = GetParent()) parent->SetFocus();
      return 0;
    default:
      return 0;
  }
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }
BOOL CWnd::OnCommand(WPARAM, LPARAM) { return FALSE; }
BOOL CWnd::OnNotify(WPARAM, LPARAM, LRESULT*) { return FALSE; }
void CWnd::OnSize(UINT, int, int) {}
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) {}
void CWnd::OnMove(int, int) {}
void CWnd::OnPaint() {}
void CWnd::OnMouseMove(UINT, CPoint) {}
void CWnd::OnLButtonDown(UINT, CPoint) {}
void CWnd::OnLButtonUp(UINT, CPoint) {}
void CWnd::OnLButtonDblClk(UINT, CPoint) {}

// A static control without SS_NOTIFY lets the mouse through, which makes MouseByUser offer the
// click to its parent.
LRESULT CWnd::OnNcHitTest(CPoint) {
  mfc::Window* w = record();
  if (w && w->className == WC_STATIC && !(w->style & SS_NOTIFY)) return HTTRANSPARENT;
  return HTCLIENT;
}

// Plays a user's mouse action at a point in this window's client coordinates. FALSE means the
// window is missing, hidden or disabled; TRUE does not say that a handler reacted.
BOOL CWnd::MouseByUser(UINT msg, CPoint point) {
  if (!record() || !IsWindowVisible() || !IsWindowEnabled()) return FALSE;
  CPoint screen = point;
  ClientToScreen(&screen);
  win::setCursor(screen.x, screen.y);
  // The window that takes the mouse: this one, or the first parent that does not pass it on.
  CWnd* target = this;
  while (target && target->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)) == HTTRANSPARENT)
    target = target->GetParent();
  if (!target) return TRUE;
  // The target may be a parent, so the point is converted again from screen coordinates to that
  // window's own client area.
  CPoint client = screen;
  target->ScreenToClient(&client);
  UINT flags = (GetKeyState(VK_CONTROL) < 0 ? MK_CONTROL : 0u) | (GetKeyState(VK_SHIFT) < 0 ? MK_SHIFT : 0u);
  // The button flag describes the state after the event, so WM_LBUTTONUP goes out without it.
  if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) flags |= MK_LBUTTON;
  // The handler may destroy the target, so only its handle is kept across the message, and the
  // repaint is skipped if the window is gone.
  HWND handle = target->m_hWnd;
  ::SendMessage(handle, msg, flags, MAKELPARAM(client.x, client.y));
  if (CWnd* still = FromHandle(handle)) still->UpdateWindow();
  return TRUE;
}
// An override that does not call this base version keeps the window open, which is how a close can
// be refused.
void CWnd::OnClose() { DestroyWindow(); }
void CWnd::OnDestroy() {}
BOOL CWnd::OnHelpInfo(HELPINFO*) { return FALSE; }
void CWnd::PostNcDestroy() {}
void CWnd::PreSubclassWindow() {}
BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }
