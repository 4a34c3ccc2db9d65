// CDialog: creation from a template, data exchange, OK/Cancel, keys, sizing, and the modal loop
// that takes posted messages and then UI input lines.
#include "mfc/dialog.h"

#include <cstdlib>

#include "mfc/app.h"
#include "mfc/combobox.h"
#include "mfc/tabctrl.h"
#include "mfc/controls.h"
#include "mfc/listctrl.h"
#include "mfc/progress.h"
#include "mfc/treectrl.h"
#include "mfc/uiscript.h"
#include "window_model.h"
#include "win/recorder.h"

namespace {

// A model-owned object of the right class for a template control.
std::unique_ptr<CWnd> objectFor(const std::string& className) {
  if (className == WC_TREEVIEW) return std::make_unique<CTreeCtrl>();
  if (className == WC_BUTTON) return std::make_unique<CButton>();
  if (className == WC_EDIT) return std::make_unique<CEdit>();
  if (className == WC_PROGRESS) return std::make_unique<CProgressCtrl>();
  if (className == WC_STATIC) return std::make_unique<CStatic>();
  if (className == WC_LISTVIEW) return std::make_unique<CListCtrl>();
  if (className == WC_LISTBOX) return std::make_unique<CListBox>();
  if (className == WC_COMBOBOX) return std::make_unique<CComboBox>();
  if (className == WC_TABCONTROL) return std::make_unique<CTabCtrl>();
  // Other class names get a plain CWnd, so each template control has an object.
  return std::make_unique<CWnd>();
}

}  // namespace

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  // Data exchange runs on every UpdateData, in both directions, so a control that is already
  // attached is left alone.
  if (!control.m_hWnd) control.SubclassDlgItem(static_cast<UINT>(id), dx->m_pDlgWnd);
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  // TRUE copies from the control to the variable, FALSE the other way. The other DDX value
  // functions follow the same rule.
  if (dx->m_bSaveAndValidate) value = dx->m_pDlgWnd->GetDlgItemText(id);
  else dx->m_pDlgWnd->SetDlgItemText(id, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
  if (dx->m_bSaveAndValidate) {
    // Text without a leading number gives 0 and raises no error; "12abc" gives 12.
    value = std::atoi(dx->m_pDlgWnd->GetDlgItemText(id));
  } else {
    CString text;
    text.Format("%d", value);
    dx->m_pDlgWnd->SetDlgItemText(id, text);
  }
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
  // The cast is not checked, so the id must belong to a button. If there is no such control, the
  // value stays as it was.
  auto* button = static_cast<CButton*>(dx->m_pDlgWnd->GetDlgItem(id));
  if (!button) return;
  if (dx->m_bSaveAndValidate) value = button->GetCheck();
  else button->SetCheck(value);
}

// Builds the window in a fixed order: hidden frame, controls, WM_INITDIALOG, then showing it.
// Controls must exist before WM_INITDIALOG, because OnInitDialog fills them. A missing template or
// a failed frame returns FALSE.
BOOL CDialog::createFromTemplate(UINT templateId, CWnd* owner) {
  const mfc::ResourceSet* set = mfc::currentResources();
  const mfc::DialogTemplate* t = set ? set->dialog(static_cast<int>(templateId)) : nullptr;
  if (!t) return FALSE;
  m_nIDHelp = templateId;
  m_pParentWnd = owner;
  // Clears the outcome of an earlier run, so the same object can be opened again. A result of -1
  // remains if the window goes away without EndDialog.
  m_ended = false;
  m_result = -1;
  CRect client = mfc::mapDialogRect(CRect(0, 0, t->size.cx, t->size.cy));
  // A child template (a page of a tab control) sits in its owner's client area without a frame.
  const bool child = (t->style & WS_CHILD) != 0 && owner && owner->m_hWnd;
  DWORD style = child ? t->style : t->style | WS_POPUP | WS_CAPTION;
  int width = child ? client.Width() : client.Width() + 2 * mfc::kFrameBorder;
  int height = child ? client.Height() : client.Height() + 2 * mfc::kFrameBorder + mfc::kCaptionHeight;
  CRect rect = child ? CRect(0, 0, 0, 0) : CRect((mfc::kScreenWidth - width) / 2, (mfc::kScreenHeight - height) / 2, 0, 0);
  rect.right = rect.left + width;
  rect.bottom = rect.top + height;
  // WS_VISIBLE is held back so that the dialog appears only after OnInitDialog has filled it.
  if (!CreateEx(0, "#32770", t->caption.c_str(), style & ~WS_VISIBLE, rect, child ? owner : nullptr, 0)) return FALSE;
  for (const mfc::DialogControl& c : t->controls) {
    std::unique_ptr<CWnd> object = objectFor(c.className);
    DWORD controlStyle = c.style | WS_CHILD | (c.hidden ? 0 : WS_VISIBLE);
    object->CreateEx(0, c.className.c_str(), c.text.c_str(), controlStyle, mfc::mapDialogRect(c.rect), this,
                     static_cast<UINT>(c.id));
    if (auto* combo = dynamic_cast<CComboBox*>(object.get())) combo->makeEditChild();
    // The record is fetched first because the move empties object. From then on the window record
    // owns the control's object.
    mfc::Window* w = object->record();
    w->ownedObject = std::move(object);
  }
  ::SendMessage(m_hWnd, WM_INITDIALOG, 0, 0);
  // OnInitDialog may have destroyed the window. A child page is shown only if its template asks
  // for it.
  if (IsWindow(m_hWnd) && (!child || (t->style & WS_VISIBLE))) ShowWindow(SW_SHOW);
  return TRUE;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) { return createFromTemplate(templateId, parent); }

// Runs a nested loop until EndDialog sets m_ended or the window is gone, then destroys the window
// and returns the result. It returns -1 if the dialog could not be created.
INT_PTR CDialog::DoModal() {
  CWnd* owner = m_pParentWnd;
  // Remembered so that an owner that was already disabled stays disabled afterwards.
  bool ownerWasEnabled = owner && owner->IsWindowEnabled();
  if (!createFromTemplate(m_nIDHelp, owner)) return -1;
  win::answers().modalOpened();
  if (ownerWasEnabled) owner->EnableWindow(FALSE);
  mfc::UiInput& input = mfc::uiInput();
  input.enterModal();
  if (input.prompting()) mfc::printDialogIntro(*this, input.out());
  CString title;
  GetWindowText(title);
  if (!win::answers().closed() && win::answers().escapesOnOpen(win::Event{"dialog", {{"caption", title.str()}}})) {
    SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    // The command gives an overridden OnCancel its turn; if that did not end the dialog, it is
    // ended here. The exit branch in the loop works the same way with WM_CLOSE.
    if (!m_ended) EndDialog(IDCANCEL);
  }
  while (!m_ended && IsWindow(m_hWnd)) {
    MSG msg;
    // Posted messages are drained one at a time before the next input line is read. The loop
    // condition is tested again after each, since a handler may have ended the dialog.
    if (mfc::takePostedMessage(msg)) {
      ::SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
      continue;
    }
    if (input.exitRequested()) {
      SendMessage(WM_CLOSE);
      if (!m_ended) EndDialog(IDCANCEL);
      break;
    }
    // A dialog of a cancelled command takes no line: it ends as cancelled.
    if (win::answers().closed()) {
      mfc::printDialogOfCancelledCommand(*this, input.out());
      EndDialog(IDCANCEL);
      break;
    }
    std::optional<std::string> line = input.next();
    if (!line) {
      mfc::printDialogUnanswered(*this, input.out());
      EndDialog(IDCANCEL);
      break;
    }
    if (!mfc::runUiLine(*this, *line) && input.stopOnFailure()) {
      input.markFailed();
      // The loop does not stop here: the next pass finds the exit request and closes the dialog
      // through that branch, once posted messages are handled.
      input.requestExit();
    }
  }
  input.leaveModal();
  // The owner itself may have been destroyed while the dialog was open.
  if (ownerWasEnabled && IsWindow(owner->m_hWnd)) owner->EnableWindow(TRUE);
  int result = m_result;
  DestroyWindow();
  win::answers().modalEnded(result);
  return result;
}

// Only records the result and hides the window. DoModal destroys it after its loop ends, so a
// handler that calls this can still read the controls.
void CDialog::EndDialog(int result) {
  m_ended = true;
  m_result = result;
  ShowWindow(SW_HIDE);
}

// Copies the member variables into the controls. An override that skips this base call must fill
// its controls itself.
BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange*) {}

// The direction travels in dx, and an override of DoDataExchange does the copying with the DDX
// functions. The result is TRUE in both directions, so OnOK goes on to close the dialog.
BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  DoDataExchange(&dx);
  return TRUE;
}

void CDialog::GotoDlgCtrl(CWnd* control) {
  if (control) control->SetFocus();
}

void CDialog::CheckDlgButton(int id, UINT check) {
  if (auto* b = static_cast<CButton*>(GetDlgItem(id))) b->SetCheck(static_cast<int>(check));
}

UINT CDialog::IsDlgButtonChecked(int id) const {
  auto* b = static_cast<CButton*>(GetDlgItem(id));
  return b ? static_cast<UINT>(b->GetCheck()) : 0;
}

LRESULT CDialog::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG) return OnInitDialog();
  return CWnd::WindowProc(msg, wParam, lParam);
}

// Looks only at the control id in the low word, not at the notification code. Other ids return
// FALSE as not handled.
BOOL CDialog::OnCommand(WPARAM wParam, LPARAM) {
  switch (LOWORD(wParam)) {
    case IDOK: OnOK(); return TRUE;
    case IDCANCEL: OnCancel(); return TRUE;
    default: return FALSE;
  }
}

// Closing takes the same path as the Cancel button, so an overridden OnCancel covers both.
void CDialog::OnClose() { SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0); }

// Offers the key first to PreTranslateMessage, then to the dialog's own Return, Escape and F1
// handling, and last to the focused control. The first one to take it ends the search.
void CDialog::PressKeyByUser(UINT virtualKey, bool control, bool shift, bool alt) {
  // Modifiers are set before any handler runs, because handlers such as the edit's read them with
  // GetKeyState. They are released at the end so they do not affect later input.
  mfc::setKeysDown(control, shift, alt);
  CWnd* focus = CWnd::GetFocus();
  MSG msg{};
  msg.hwnd = focus ? focus->m_hWnd : m_hWnd;
  msg.message = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
  msg.wParam = virtualKey;
  CWinApp* app = AfxGetApp();
  bool handled = false;
  if (app) {
    handled = app->PreTranslateMessage(&msg);
  } else {
    // Without an application object, the focused window and then each of its parents is asked
    // until one handles the key.
    for (CWnd* w = CWnd::FromHandle(msg.hwnd); w && !handled; w = w->GetParent()) handled = w->PreTranslateMessage(&msg);
  }
  // A translating handler may have ended or destroyed the dialog, and then nothing more is sent.
  if (!handled && IsWindow(m_hWnd) && !m_ended) {
    if (virtualKey == VK_RETURN) {
      CWnd* ok = GetDlgItem(IDOK);
      // With OK missing, hidden or disabled, Return does nothing and is not passed to the focused
      // control.
      if (ok && ok->IsWindowEnabled() && ok->IsWindowVisible()) SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    } else if (virtualKey == VK_ESCAPE) {
      SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    } else if (virtualKey == VK_F1) {
      HELPINFO info{};
      info.cbSize = sizeof info;
      info.iContextType = HELPINFO_WINDOW;
      info.iCtrlId = focus ? focus->GetDlgCtrlID() : 0;
      info.hItemHandle = msg.hwnd;
      SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    } else if (focus && focus != this) {
      // Other keys go to the control that has the focus.
      focus->SendMessage(msg.message, virtualKey, 0);
    }
  }
  mfc::setKeysDown(false, false, false);
}

// Each position is a target for the window's top left corner, with the cursor kept at the grip:
// (100, 50) puts it at (140, 58). The size is read once, before the drag.
void CDialog::MoveByUser(const std::vector<CPoint>& positions) {
  CRect r;
  GetWindowRect(&r);
  // The caption is grabbed a little right of the corner and below the frame's top.
  const CPoint grip(40, 8);
  SendMessage(WM_ENTERSIZEMOVE);
  for (const CPoint& p : positions) {
    win::setCursor(p.x + grip.x, p.y + grip.y);
    CRect moved(p.x, p.y, p.x + r.Width(), p.y + r.Height());
    // The handler gets a pointer to the rectangle and may change it, for example to snap to an
    // edge. MoveWindow then uses the changed values.
    SendMessage(WM_MOVING, 0, reinterpret_cast<LPARAM>(&moved));
    MoveWindow(moved.left, moved.top, moved.Width(), moved.Height());
  }
  SendMessage(WM_EXITSIZEMOVE);
}

void CDialog::SizeByUser(int width, int height) {
  CRect r;
  GetWindowRect(&r);
  MoveWindow(r.left, r.top, width, height);
}
