// CButton, CEdit, CStatic and CProgressCtrl of the headless model.
#include "mfc/controls.h"

#include <algorithm>
#include <utility>

#include "mfc/gdi.h"
#include "mfc/progress.h"
#include "mfc/resources.h"
#include "window_model.h"

namespace {
// The simulated click and typing methods test this before they change anything, so a hidden or
// disabled control refuses the input with FALSE.
bool acceptsUser(const CWnd& w) { return w.IsWindowVisible() && w.IsWindowEnabled(); }
}  // namespace

BOOL CButton::Create(LPCTSTR caption, DWORD style, const CRect& rect, CWnd* parent, UINT id) {
  return CreateEx(0, WC_BUTTON, caption, style, rect, parent, id);
}

int CButton::GetCheck() const {
  mfc::Window* w = record();
  return w ? w->check : 0;
}

void CButton::SetCheck(int check) {
  if (mfc::Window* w = record()) w->check = check;
}

// Returns the handle it replaces, or null without a window. Neither handle is freed here.
HBITMAP CButton::SetBitmap(HBITMAP bitmap) {
  mfc::Window* w = record();
  if (!w) return nullptr;
  return std::exchange(w->bitmap, bitmap);
}

HBITMAP CButton::GetBitmap() const {
  mfc::Window* w = record();
  return w ? w->bitmap : nullptr;
}

bool CButton::IsCheckKind() const {
  const UINT kind = GetButtonStyle();
  return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE || IsRadio();
}

bool CButton::IsRadio() const {
  const UINT kind = GetButtonStyle();
  return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

// Plays a user's click in a fixed order: focus, then check state, then BN_CLICKED. The parent's
// handler therefore already reads the new state through GetCheck.
BOOL CButton::ClickByUser() {
  mfc::Window* w = record();
  if (!w || !acceptsUser(*this)) return FALSE;
  SetFocus();   // a clicked button takes the focus
  // Moving the focus can run parent handlers (an edit losing it sends EN_KILLFOCUS), and one of
  // them may destroy this button. The record is therefore looked up again before use.
  if ((w = record()) == nullptr) return FALSE;
  const UINT kind = w->style & BS_TYPEMASK;
  // Only the AUTO kinds change by themselves. A plain BS_CHECKBOX keeps its state, and the
  // BN_CLICKED handler has to set it.
  if (kind == BS_AUTOCHECKBOX) w->check = w->check ? BST_UNCHECKED : BST_CHECKED;
  // Cycles 0, 1, 2 and back to 0: unchecked, checked, indeterminate.
  if (kind == BS_AUTO3STATE) w->check = (w->check + 1) % 3;
  if (kind == BS_AUTORADIOBUTTON) {
    // The group: from the WS_GROUP sibling at or before this button to the next WS_GROUP one.
    mfc::Window* parent = mfc::findWindow(w->parent);
    // This is a copy of the child list. Without a parent record the group is just this button.
    const std::vector<HWND> siblings = parent ? parent->children : std::vector<HWND>{m_hWnd};
    auto self = std::find(siblings.begin(), siblings.end(), m_hWnd);
    auto first = self;
    // The test starts at this button itself, so one that carries WS_GROUP is the first of its own
    // group. With no WS_GROUP before it, the group starts at the first child.
    while (first != siblings.begin()) {
      mfc::Window* s = mfc::findWindow(*first);
      if (s && (s->style & WS_GROUP)) break;
      --first;
    }
    for (auto it = first; it != siblings.end(); ++it) {
      mfc::Window* s = mfc::findWindow(*it);
      if (!s) continue;
      // The first member's own WS_GROUP opens the group, so only a later one closes it. With
      // children A (WS_GROUP), B and C (WS_GROUP), a click on B unchecks A, checks B and stops at
      // C.
      if (it != first && (s->style & WS_GROUP)) break;
      const UINT k = s->style & BS_TYPEMASK;
      if (s->className == WC_BUTTON && (k == BS_AUTORADIOBUTTON || k == BS_RADIOBUTTON))
        s->check = *it == m_hWnd ? BST_CHECKED : BST_UNCHECKED;
    }
  }
  Invalidate();
  mfc::commandParent(*w, BN_CLICKED);
  return TRUE;
}

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

// Accepts only WM_DRAWITEM for an owner-drawn button and passes the structure to DrawItem, which a
// derived class overrides to paint. FALSE tells the caller that the message was not handled here.
BOOL CButton::OnChildNotify(UINT msg, WPARAM, LPARAM lParam, LRESULT* result) {
  if (msg != WM_DRAWITEM || GetButtonStyle() != BS_OWNERDRAW) return FALSE;
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  if (result) *result = TRUE;
  return TRUE;
}

// Gives the text a user would see. An ordinary button yields its caption; an owner-drawn one is
// painted by sending WM_DRAWITEM to the parent with a temporary CDC, whose collected texts are
// joined by spaces. Painting that leaves no text yields "(drawn)".
std::string CButton::Shown() {
  mfc::Window* w = record();
  if (!w) return {};
  if ((w->style & BS_TYPEMASK) != BS_OWNERDRAW) return w->text;
  CDC dc;
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_BUTTON;
  item.CtlID = static_cast<UINT>(w->id);
  item.itemAction = ODA_DRAWENTIRE;
  item.itemState = (CWnd::GetFocus() == this ? ODS_FOCUS : 0u) | (w->check ? ODS_SELECTED : 0u);
  item.hwndItem = m_hWnd;
  item.hDC = dc.m_hDC;
  GetClientRect(&item.rcItem);
  ::SendMessage(w->parent, WM_DRAWITEM, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&item));
  std::string shown;
  for (const CDC::Text& t : dc.texts()) shown += (shown.empty() ? "" : " ") + t.text;
  return shown.empty() ? "(drawn)" : shown;
}

BOOL CEdit::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
  return CreateEx(0, WC_EDIT, "", style, rect, parent, id);
}

// A negative end means the end of the text, and both ends are clamped to the text. In "hello", (0,
// -1) selects 0 to 5 and (2, 99) selects 2 to 5. The ends are not put in order, which is why the
// key handler takes their minimum and maximum.
void CEdit::SetSel(int start, int end, BOOL) {
  mfc::Window* w = record();
  if (!w) return;
  int length = static_cast<int>(w->text.size());
  if (end < 0) end = length;
  w->selStart = std::clamp(start, 0, length);
  w->selEnd = std::clamp(end, 0, length);
}

void CEdit::GetSel(int& start, int& end) const {
  mfc::Window* w = record();
  start = w ? w->selStart : 0;
  end = w ? w->selEnd : 0;
}

// Zero means no limit, as both typing paths test for it first. Text that is already longer is not
// cut here.
void CEdit::SetLimitText(UINT limit) {
  if (mfc::Window* w = record()) w->textLimit = limit;
}

UINT CEdit::GetLimitText() const {
  mfc::Window* w = record();
  return w ? w->textLimit : 0;
}

int CEdit::LineLength(int) const { return GetWindowTextLength(); }

// Replaces the whole text instead of inserting at the selection, and null counts as empty. With a
// limit of 3, "hello" is stored as "hel" with the caret at 3, and only then is EN_CHANGE sent.
BOOL CEdit::TypeByUser(LPCTSTR text) {
  mfc::Window* w = record();
  if (!w || !acceptsUser(*this)) return FALSE;
  SetFocus();
  if ((w = record()) == nullptr) return FALSE;
  w->text = text ? text : "";
  if (w->textLimit && w->text.size() > w->textLimit) w->text.resize(w->textLimit);
  w->selStart = w->selEnd = static_cast<int>(w->text.size());
  mfc::commandParent(*w, EN_CHANGE);
  return TRUE;
}

LRESULT CEdit::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  mfc::Window* w = record();
  if (!w) return 0;
  switch (msg) {
    case WM_SETFOCUS:
      mfc::commandParent(*w, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      mfc::commandParent(*w, EN_KILLFOCUS);
      return 0;
    case WM_KEYDOWN: {
      const bool letter = wParam >= 'A' && wParam <= 'Z';
      const bool printable = letter || (wParam >= '0' && wParam <= '9') || wParam == VK_SPACE;
      // GetKeyState is negative while a key is down. Keys other than letters, digits and space,
      // and those pressed with Ctrl or Alt, end here and do not reach CWnd.
      if (!printable || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return 0;
      char c = static_cast<char>(wParam);
      // Virtual key codes of letters equal the capital letters, so without Shift 'A' (65) becomes
      // 'a' (97).
      if (letter && GetKeyState(VK_SHIFT) >= 0) c = static_cast<char>(c - 'A' + 'a');
      const size_t from = static_cast<size_t>(std::min(w->selStart, w->selEnd));
      const size_t to = static_cast<size_t>(std::max(w->selStart, w->selEnd));
      // The selected characters are about to be replaced and do not count. With a limit of 5, a
      // full "hello" refuses a key, but with two characters selected 5 - 2 = 3 leaves room.
      if (w->textLimit && w->text.size() - (to - from) >= w->textLimit) return 0;
      // In "abcd" with 1 to 3 selected, typing X gives "aXd" and puts the caret at 2.
      w->text.replace(std::min(from, w->text.size()), to - from, 1, c);
      w->selStart = w->selEnd = static_cast<int>(from) + 1;
      mfc::commandParent(*w, EN_CHANGE);
      return 0;
    }
    default:
      return CWnd::WindowProc(msg, wParam, lParam);
  }
}

BOOL CStatic::Create(LPCTSTR text, DWORD style, const CRect& rect, CWnd* parent, UINT id) {
  return CreateEx(0, WC_STATIC, text, style, rect, parent, id);
}

BOOL CProgressCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
  return CreateEx(0, WC_PROGRESS, "", style, rect, parent, id);
}

void CProgressCtrl::SetRange32(int lower, int upper) {
  mfc::Window* w = record();
  if (!w || !w->progress) return;
  w->progress->lower = lower;
  w->progress->upper = upper;
  // std::clamp needs its lower bound not above its upper one. Taking the maximum keeps that true
  // for a reversed range, where the position becomes lower.
  w->progress->pos = std::clamp(w->progress->pos, lower, std::max(lower, upper));
}

void CProgressCtrl::GetRange(int& lower, int& upper) const {
  mfc::Window* w = record();
  lower = w && w->progress ? w->progress->lower : 0;
  upper = w && w->progress ? w->progress->upper : 0;
}

int CProgressCtrl::SetStep(int step) {
  mfc::Window* w = record();
  if (!w || !w->progress) return 0;
  return std::exchange(w->progress->step, step);
}

// Returns the position before the call. In a range of 0 to 100, SetPos(150) stores 100.
int CProgressCtrl::SetPos(int pos) {
  mfc::Window* w = record();
  if (!w || !w->progress) return 0;
  mfc::ProgressData& p = *w->progress;
  return std::exchange(p.pos, std::clamp(pos, p.lower, std::max(p.lower, p.upper)));
}

int CProgressCtrl::GetPos() const {
  mfc::Window* w = record();
  return w && w->progress ? w->progress->pos : 0;
}

int CProgressCtrl::StepIt() {
  mfc::Window* w = record();
  if (!w || !w->progress) return 0;
  mfc::ProgressData& p = *w->progress;
  int previous = p.pos;
  p.pos += p.step;
  // Passing the upper end wraps by the excess: in 0 to 100, position 95 with step 10 gives 105 and
  // then 5. Landing exactly on 100 stays there. A negative step stops at the lower end instead of
  // wrapping.
  if (p.pos > p.upper) p.pos = p.lower + (p.pos - p.upper);
  if (p.pos < p.lower) p.pos = p.lower;
  return previous;
}
