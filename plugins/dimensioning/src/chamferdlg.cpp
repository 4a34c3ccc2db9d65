// The chamfer text dialog CTQDimChamferDlg over its model CTQDimChamferModel.
#include "chamferdlg.h"

#include "common/kernelsrv.h"
#include "dimmessages.h"
#include "dimresources.h"

namespace {

constexpr int kMsgOk = 1, kMsgCancel = 2, kMsgCaption = 14, kMsgListSuffix = 20;
constexpr int kHelpContext = 4630;

}  // namespace

CTQDimChamferDlg::CTQDimChamferDlg(const CString& initial, const CStringList& configured, CWnd* parent)
    : CDialog(IDD_TQ_DIMCHAMFER, parent), model_(initial, configured) {}

void CTQDimChamferDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_TQ_DIMCHAMFER_LIST, list);
  DDX_Control(dx, IDC_TQ_DIMCHAMFER_TEXT, edit);
  DDX_Control(dx, IDOK, okButton);
  DDX_Control(dx, IDCANCEL, cancelButton);
}

BOOL CTQDimChamferDlg::OnInitDialog() {
  // The base call runs DoDataExchange, which attaches the control members; before it they have no
  // window to fill.
  CDialog::OnInitDialog();
  SetWindowText(tqDimMessage(kMsgCaption));
  okButton.SetWindowText(tqDimMessage(kMsgOk));
  cancelButton.SetWindowText(tqDimMessage(kMsgCancel));
  const CString suffix = tqDimMessage(kMsgListSuffix);
  // The list box index is later handed straight to the model, so the rows must keep this order and
  // the list must not be sorted.
  for (int i = 0; i < model_.count(); ++i) list.AddString(model_.listLine(i, suffix));
  edit.SetWindowText(model_.edit());
  return TRUE;
}

BOOL CTQDimChamferDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The low word is the control's id, the high word its notification code.
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == IDC_TQ_DIMCHAMFER_LIST && code == LBN_SELCHANGE) {
    model_.select(list.GetCurSel());
    edit.SetWindowText(model_.edit());
    return TRUE;
  }
  if (id == IDC_TQ_DIMCHAMFER_LIST && code == LBN_DBLCLK) {
    model_.select(list.GetCurSel());
    // The field has to be filled before OnOK, because OnOK takes its text from there.
    edit.SetWindowText(model_.edit());
    OnOK();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CTQDimChamferDlg::OnOK() {
  // The answer is what stands in the field, so typing after a list choice counts.
  model_.setEdit(edit.GetWindowText());
  model_.ok();
  EndDialog(IDOK);
}

void CTQDimChamferDlg::OnCancel() {
  model_.cancel();
  EndDialog(IDCANCEL);
}

BOOL CTQDimChamferDlg::OnHelpInfo(HELPINFO*) {
  // Without the kernel service no help opens, but the request still counts as handled.
  if (TQKernelSrv* kernel = tqKernelSrv()) kernel->showHelp(kHelpContext, "measura.hlp");
  return TRUE;
}

void tqDimChamferTexts(CStringList& texts) {
  if (TQKernelSrv* kernel = tqKernelSrv()) kernel->getProfileList("Environment", "TQDimChamfer", &texts);
}
