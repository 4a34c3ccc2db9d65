// CFindTextDialog: the search text and match-case flag, with OK enabled only for a text.
#include "mfc/finddialog.h"

#include "mfc/controls.h"

BOOL CFindTextDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  if (auto* edit = static_cast<CEdit*>(GetDlgItem(m_editId))) {
    edit->SetSel(0, -1);
    GotoDlgCtrl(edit);
  }
  updateOk();
  return FALSE;   // the focus was set here
}

void CFindTextDialog::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, m_editId, m_text);
  int check = m_matchCase ? 1 : 0;
  DDX_Check(dx, m_matchCaseId, check);
  if (dx->m_bSaveAndValidate) m_matchCase = check != 0;
}

BOOL CFindTextDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == m_editId && HIWORD(wParam) == EN_CHANGE) {
    updateOk();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CFindTextDialog::updateOk() {
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(GetDlgItemText(m_editId).GetLength() > 0);
}
