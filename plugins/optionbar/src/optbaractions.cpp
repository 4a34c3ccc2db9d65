// What the toolbar's controls do: buttons and combo boxes send their expanded action texts to
// the command line, combo choices and typed values are remembered per section and NAME, Enter in
// an editable send combo sends, a double click measures with DIST, keys typed on the toolbar go
// to the command line as typed, and the close box sends the title's tail.
#include <cerrno>
#include <cstring>
#include <string>

#include "cad/input.h"
#include "common/kernelsrv.h"
#include "common/utilssrv.h"
#include "macro.h"
#include "optbardlg.h"
#include "win/settingsfiles.h"

namespace {

// The toolbar of a control, and the control's item number.
CTQOptionBarDlg* barOf(CWnd* control, int& item) {
  item = control ? control->GetDlgCtrlID() - kOptbarFirstItemId : -1;
  return control ? dynamic_cast<CTQOptionBarDlg*>(control->GetParent()) : nullptr;
}

// After sending, the keyboard belongs to the drawing's view (a host whose view is no window of
// the class library keeps it at its command line anyway).
void giveKeyboardToDrawing() {
  TQUtilsSrv* utils = tqUtilsSrv();
  if (CWnd* view = utils ? CWnd::FromHandle(utils->getViewWindow()) : nullptr) view->SetFocus();
}

}  // namespace

// --- Controls ------------------------------------------------------------------------------------

LRESULT CTQBarButton::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_SETFOCUS)
    if (auto* bar = dynamic_cast<CTQOptionBarDlg*>(GetParent())) bar->clearDistanceTarget();
  return CButton::WindowProc(msg, wParam, lParam);
}

LRESULT CTQBarCombo::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_SETFOCUS || msg == WM_KILLFOCUS) {
    int item = -1;
    if (CTQOptionBarDlg* bar = barOf(this, item)) bar->comboFocus(item, msg == WM_SETFOCUS);
  }
  return CComboBox::WindowProc(msg, wParam, lParam);
}

LRESULT CTQBarComboEdit::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  int item = -1;
  CTQOptionBarDlg* bar = barOf(GetParent(), item);
  if (!bar) return CEdit::WindowProc(msg, wParam, lParam);
  switch (msg) {
    case WM_CHAR:
      if (wParam != 13) break;
      bar->comboEnter();   // may close the toolbar and this field with it
      return 0;
    case WM_LBUTTONDBLCLK: {
      const LRESULT result = CEdit::WindowProc(msg, wParam, lParam);
      bar->comboDoubleClick(item);
      return result;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      bar->comboFocus(item, msg == WM_SETFOCUS);
      break;
    default:
      break;
  }
  return CEdit::WindowProc(msg, wParam, lParam);
}

// --- Toolbar -------------------------------------------------------------------------------------

bool CTQOptionBarDlg::sendMacro(const std::string& action, int item) {
  const OptbarExpansion expansion = tqExpandOptionMacro(m_items, action, item);
  if (TQUtilsSrv* utils = tqUtilsSrv()) utils->sendCommand(expansion.text.c_str(), 0);
  const bool close = expansion.result == OptbarExpansion::kStoppedAtE;
  if (close) DestroyWindow();
  giveKeyboardToDrawing();
  return !close;
}

void CTQOptionBarDlg::remember(int item, const std::string& indexText, const std::string& value) {
  OptbarItem& record = m_items[static_cast<size_t>(item)];
  record.indexText = indexText;
  record.value = value;
  const CTQBarCombo* box = combo(item);
  TQKernelSrv* kernel = tqKernelSrv();
  if (!box || !kernel) return;
  const std::string key = std::string(kOptbarRegKey) + "\\" + m_request.section;
  errno = 0;
  win::UserStateWrites userState;  // the user's choice: no command takes it back
  if (kernel->setRegStringAbs(HKEY_CURRENT_USER, key.c_str(), box->name.c_str(), value.c_str()) != 0) return;
  // The registry file could not be written (a full disk, a read-only folder): said once.
  COptbarApp& app = tqOptbarApp();
  if (app.rememberFailureSaid) return;
  app.rememberFailureSaid = true;
  const std::string why = errno != 0 ? std::strerror(errno) : "the registry cannot be written";
  const char* message = app.getMessage(2);
  std::string said = message && *message ? message : "\nOption toolbar: the choice cannot be remembered (%s).";
  if (const size_t at = said.find("%s"); at != std::string::npos) said.replace(at, 2, why);
  acutPrintf("%s", said.c_str());
}

void CTQOptionBarDlg::comboFocus(int item, bool focused) {
  m_focusFlag = focused ? 1 : 0;
  m_focusItem = focused ? item : 0;
}

void CTQOptionBarDlg::comboEnter() {
  const int focused = m_focusItem;
  if (focused < 0 || focused >= static_cast<int>(m_items.size())) return;
  if (m_items[static_cast<size_t>(focused)].kind != OptbarItem::kSendCombo) return;
  m_focusFlag = 0;
  sendMacro(m_items[static_cast<size_t>(focused)].text, focused);
}

void CTQOptionBarDlg::comboDoubleClick(int item) {
  m_focusFlag = 0;
  m_distanceItem = item;
  sendMacro("'_dist;", -1);
}

OptbarDistanceTarget CTQOptionBarDlg::distanceTarget() const {
  OptbarDistanceTarget target;
  if (m_distanceItem < 0) return target;
  const CTQBarCombo* box = combo(m_distanceItem);
  if (!box) return target;
  target.section = m_request.section;
  target.item = m_distanceItem;
  target.name = box->name;
  return target;
}

void CTQOptionBarDlg::takeDistanceTarget(const OptbarDistanceTarget& target) {
  const CTQBarCombo* box = target.item >= 0 ? combo(target.item) : nullptr;
  if (box && box->name == target.name && target.section == m_request.section) m_distanceItem = target.item;
}

bool CTQOptionBarDlg::receiveDistance(const std::string& text, std::string& name) {
  CTQBarCombo* box = m_distanceItem >= 0 ? combo(m_distanceItem) : nullptr;
  if (!box) return false;
  box->SetWindowText(text.c_str());
  m_items[static_cast<size_t>(m_distanceItem)].value = text;
  name = box->name;
  m_distanceItem = -1;
  return true;
}

void CTQOptionBarDlg::typed(UINT character) {
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!utils) return;
  // As typed on the command line: Enter ends the input, Escape cancels, nothing is added.
  const char key = character == 13 ? '\n' : character == 27 ? '\x03' : static_cast<char>(character);
  utils->sendCommand(CString(std::string(1, key).c_str()), 0);
}

BOOL CTQOptionBarDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id == IDC_TQ_OPTBAR_DEFAULT) return TRUE;
  const int item = id - kOptbarFirstItemId;
  if (item < 0 || item >= static_cast<int>(m_items.size())) return CDialog::OnCommand(wParam, lParam);
  const UINT code = HIWORD(wParam);
  const OptbarItem& record = m_items[static_cast<size_t>(item)];
  if (record.kind == OptbarItem::kButton) {
    if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
    sendMacro(record.text, -1);
    return TRUE;
  }
  CTQBarCombo* box = combo(item);
  if (!box) return CDialog::OnCommand(wParam, lParam);
  if (code == CBN_SELCHANGE) {
    const int chosen = box->GetCurSel();
    const bool listed = chosen >= 0 && chosen < static_cast<int>(record.sendValues.size());
    remember(item, std::to_string(chosen + 1), listed ? record.sendValues[static_cast<size_t>(chosen)] : "");
    m_focusFlag = 0;
    if (record.kind == OptbarItem::kSendCombo) sendMacro(record.text, item);
    return TRUE;
  }
  if (code == CBN_EDITCHANGE) remember(item, "0", box->GetWindowText().GetString());
  return CDialog::OnCommand(wParam, lParam);
}

LRESULT CTQOptionBarDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kOptbarFocusQuery) return m_focusFlag;
  if (msg == WM_CHAR && CWnd::GetFocus() == this) typed(static_cast<UINT>(wParam));
  return CDialog::WindowProc(msg, wParam, lParam);
}

void CTQOptionBarDlg::OnClose() {
  if (!m_closeAction.empty() && !sendMacro(m_closeAction, 0)) return;
  DestroyWindow();
}
