// ResizableDialog: items resolved against the dialog's controls, relayout on every size change,
// the minimum/maximum size answer, the size grip and the optional kept window rectangle.
#include "diagnostics/resizable_dialog.h"

#include "mfc/app.h"
#include "mfc/controls.h"

// No window exists yet at this point. A null profileSection switches off both the reading and the
// writing of the window rectangle.
ResizableDialog::ResizableDialog(UINT templateId, CWnd* parent, const char* profileSection)
    : CDialog(templateId, parent), m_profileSection(profileSection) {}

LayoutPane& ResizableDialog::rootPane(LayoutPane::Orientation orientation, int spacing, int border) {
  // The first call fixes orientation, spacing and border; later calls return the same pane and
  // ignore their arguments.
  if (!m_root) m_root = std::make_unique<LayoutPane>(orientation, spacing, border);
  return *m_root;
}

// Sizes left open are taken from the control's present window, so the controls must exist before
// items are added. For a control 75 pixels wide, width 0 gives 75 and minWidth -1 gives 75, while
// minWidth 0 stays 0. The item is merely recorded here; the control moves at the next relayout().
void ResizableDialog::addItem(LayoutPane& pane, int controlId, unsigned mode, int width, int height, int minWidth,
                              int minHeight) {
  CSize current;
  if (CWnd* control = controlId ? GetDlgItem(controlId) : nullptr) {
    CRect r;
    control->GetWindowRect(&r);
    current = r.Size();
  }
  LayoutItem item;
  item.controlId = controlId;
  item.mode = mode;
  item.size = CSize(width == 0 ? current.cx : width, height == 0 ? current.cy : height);
  item.minSize = CSize(minWidth == -1 ? current.cx : minWidth, minHeight == -1 ? current.cy : minHeight);
  pane.addItem(item);
}

LayoutPane& ResizableDialog::addPane(LayoutPane& pane, std::unique_ptr<LayoutPane> subPane, unsigned mode, CSize size) {
  return pane.addPane(std::move(subPane), mode, size);
}

void ResizableDialog::relayout() {
  CRect client;
  GetClientRect(&client);
  if (m_root) {
    bool visible = IsWindowVisible();
    // Redraw is switched off just for a visible window, because in Win32 switching it back on
    // would mark a hidden window as visible.
    if (visible) SetRedraw(FALSE);
    CRect area = client;
    area.DeflateRect(kMarginX, kMarginY);
    std::vector<LayoutPlacement> placements;
    m_root->place(area, placements);
    for (const LayoutPlacement& p : placements)
      if (CWnd* control = GetDlgItem(p.controlId)) control->MoveWindow(p.rect);
    if (visible) {
      SetRedraw(TRUE);
      Invalidate();
    }
  }
  // The grip sits in the corner of the full client area, outside the margins, and is moved even
  // when there is no root pane.
  if (CWnd* grip = GetDlgItem(kSizeGripId))
    grip->MoveWindow(client.right - kSizeGripExtent, client.bottom - kSizeGripExtent, kSizeGripExtent, kSizeGripExtent);
}

BOOL ResizableDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  CRect client;
  GetClientRect(&client);
  m_grip.Create("", WS_CHILD | WS_VISIBLE,
               CRect(client.right - kSizeGripExtent, client.bottom - kSizeGripExtent, client.right, client.bottom),
               this, kSizeGripId);
  // Recorded before the saved rectangle is applied, so that MoveWindow leads to a relayout through
  // OnSize if the client size really changes.
  m_lastClient = client.Size();
  CWinApp* app = AfxGetApp();
  if (m_profileSection && app) {
    // The defaults -1 and 0 make a missing entry fail the test below, which leaves the window
    // where it was.
    int x = static_cast<int>(app->GetProfileInt(m_profileSection, "PosX", -1));
    int y = static_cast<int>(app->GetProfileInt(m_profileSection, "PosY", -1));
    int w = static_cast<int>(app->GetProfileInt(m_profileSection, "SizeX", 0));
    int h = static_cast<int>(app->GetProfileInt(m_profileSection, "SizeY", 0));
    if (w > 0 && h > 0 && x >= 0 && y >= 0) MoveWindow(x, y, w, h);
  }
  return TRUE;
}

void ResizableDialog::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // A minimized window has no useful client area; returning before m_lastClient changes also
  // spares a relayout when it is restored to its old size.
  if (type == SIZE_MINIMIZED) return;
  CSize now(cx, cy);
  if (now == m_lastClient) return;
  m_lastClient = now;
  relayout();
}

void ResizableDialog::OnGetMinMaxInfo(MINMAXINFO* info) {
  if (!m_root) return;
  // Track sizes describe the whole window, so margins and frame are added to the pane's size. With
  // margins of 7 and frame sides of 4, a minimum width of 200 becomes 200 + 14 + 8 = 222.
  CRect frame = NonClientInsets();
  CSize extra(2 * kMarginX + frame.left + frame.right, 2 * kMarginY + frame.top + frame.bottom);
  CSize minimum = m_root->minimum();
  info->ptMinTrackSize = CPoint(minimum.cx + extra.cx, minimum.cy + extra.cy);
  CSize maximum = m_root->maximum();
  // An unlimited direction keeps the value the system already put into info.
  if (maximum.cx < kLayoutUnlimited) info->ptMaxTrackSize.x = maximum.cx + extra.cx;
  if (maximum.cy < kLayoutUnlimited) info->ptMaxTrackSize.y = maximum.cy + extra.cy;
}

void ResizableDialog::OnDestroy() {
  CWinApp* app = AfxGetApp();
  if (m_profileSection && app) {
    CRect r;
    GetWindowRect(&r);
    // Windows parks a minimized window near -32000, so its right edge is negative and the last
    // good rectangle stays stored.
    if (r.Width() > 0 && r.Height() > 0 && r.right >= 0 && r.bottom >= 0) {
      app->WriteProfileInt(m_profileSection, "PosX", r.left);
      app->WriteProfileInt(m_profileSection, "PosY", r.top);
      app->WriteProfileInt(m_profileSection, "SizeX", r.Width());
      app->WriteProfileInt(m_profileSection, "SizeY", r.Height());
    }
  }
  CDialog::OnDestroy();
}
