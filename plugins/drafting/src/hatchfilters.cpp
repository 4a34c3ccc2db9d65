// The Hatch Filters dialog: two sorted extended-selection lists, the filter's name, and an OK
// button that is enabled only for a named filter with layers.
#include "hatchfilters.h"

#include <vector>

#include "common/kernelsrv.h"
#include "mechapp.h"

namespace {

// Runs a dialog that moves layer names between two list boxes and hands the chosen ones back with
// a name. The caller fills the name and both string lists first; OnInitDialog copies them to the
// controls, and from then on the list boxes hold the working state. Clicks and double clicks
// arrive in OnCommand, go through moveSelected and end in updateOk. The rows go back to
// m_filterLayers in OnOK alone, so a cancelled dialog leaves both string lists as the caller set
// them.
constexpr int kFilterMsgCaption = 49, kFilterMsgCancel = 50, kFilterMsgNameLabel = 51;
constexpr int kFilterHelpContext = 8001;

// CRect wants right and bottom edges while the table below gives sizes: filterAt(7, 9, 40, 8)
// becomes left 7, top 9, right 47, bottom 17.
CRect filterAt(int x, int y, int width, int height) { return CRect(x, y, x + width, y + height); }

void fill(CListBox& list, const CStringList& items) {
  list.ResetContent();
  for (POSITION pos = items.GetHeadPosition(); pos;) list.AddString(items.GetNext(pos));
}

}  // namespace

mfc::DialogTemplate tqHatchFiltersTemplate() {
  mfc::DialogTemplate t;
  t.id = IDD_TQ_HATCHFILTERS;
  t.caption = "Hatch Filters";
  t.size = CSize(260, 170);
  t.style = DS_MODALFRAME | DS_SETFONT;
  // LBS_SORT puts a moved name in its place without code here, and LBS_NOTIFY is what sends the
  // LBN_DBLCLK that OnCommand waits for.
  constexpr DWORD kList = LBS_SORT | LBS_EXTENDEDSEL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_BORDER | WS_VSCROLL |
                          WS_TABSTOP;
  t.controls = {
      //  class      id                     text      place                 style                                    hidden
      {WC_STATIC,  IDC_TQ_HF_NAME_LABEL,  "Name:",  filterAt(7, 9, 40, 8),      0,                                       false},
      {WC_EDIT,    IDC_TQ_HF_NAME,        "",       filterAt(50, 7, 203, 12),   ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, false},
      {WC_LISTBOX, IDC_TQ_HF_FILTER,      "",       filterAt(7, 26, 105, 115),  kList,                                   false},
      {WC_BUTTON,  IDC_TQ_HF_ADD,         "<<",     filterAt(118, 60, 24, 14),  WS_TABSTOP,                              false},
      {WC_BUTTON,  IDC_TQ_HF_REMOVE,      ">>",     filterAt(118, 80, 24, 14),  WS_TABSTOP,                              false},
      {WC_LISTBOX, IDC_TQ_HF_AVAILABLE,   "",       filterAt(148, 26, 105, 115), kList,                                  false},
      {WC_BUTTON,  IDOK,                  "OK",     filterAt(149, 149, 50, 14), BS_DEFPUSHBUTTON | WS_TABSTOP,           false},
      {WC_BUTTON,  IDCANCEL,              "Cancel", filterAt(203, 149, 50, 14), WS_TABSTOP,                              false},
  };
  return t;
}

void CTQHatchFiltersDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_TQ_HF_AVAILABLE, m_available);
  DDX_Control(dx, IDC_TQ_HF_FILTER, m_filter);
  DDX_Control(dx, IDC_TQ_HF_NAME, m_nameEdit);
}

BOOL CTQHatchFiltersDlg::OnInitDialog() {
  // The base call runs DoDataExchange, which attaches the three control members; before it they
  // have no window to act on.
  CDialog::OnInitDialog();
  SetWindowText(tqDraftMessage(kFilterMsgCaption));
  if (CWnd* cancel = GetDlgItem(IDCANCEL)) cancel->SetWindowText(tqDraftMessage(kFilterMsgCancel));
  if (CWnd* label = GetDlgItem(IDC_TQ_HF_NAME_LABEL)) label->SetWindowText(tqDraftMessage(kFilterMsgNameLabel));
  m_nameEdit.SetWindowText(m_name);
  fill(m_available, m_availableLayers);
  fill(m_filter, m_filterLayers);
  // A new filter starts without layers: OK must not accept it as it stands.
  updateOk();
  return TRUE;
}

void CTQHatchFiltersDlg::moveSelected(CListBox& from, CListBox& to) {
  const int count = from.GetSelCount();
  // GetSelCount is negative on an error, so this covers that case as well as an empty selection.
  if (count <= 0) return;
  std::vector<int> rows(count);
  // The indices come in ascending order, which the loop relies on: with rows 1 and 3 selected, row
  // 3 goes first and row 1 keeps its index. The other way round, old row 3 would have become row
  // 2.
  from.GetSelItems(count, rows.data());
  // From the last row up, so that the indices of the rows still to move stay valid.
  for (int i = count - 1; i >= 0; --i) {
    CString text;
    from.GetText(rows[i], text);
    to.AddString(text);
    from.DeleteString(rows[i]);
  }
  updateOk();
}

void CTQHatchFiltersDlg::updateOk() {
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(m_nameEdit.GetWindowTextLength() > 0 && m_filter.GetCount() > 0);
}

BOOL CTQHatchFiltersDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if ((id == IDC_TQ_HF_ADD && code == BN_CLICKED) || (id == IDC_TQ_HF_AVAILABLE && code == LBN_DBLCLK)) {
    moveSelected(m_available, m_filter);
    return TRUE;
  }
  if ((id == IDC_TQ_HF_REMOVE && code == BN_CLICKED) || (id == IDC_TQ_HF_FILTER && code == LBN_DBLCLK)) {
    moveSelected(m_filter, m_available);
    return TRUE;
  }
  if (id == IDC_TQ_HF_NAME && code == EN_CHANGE) {
    updateOk();
    return TRUE;
  }
  if (id == IDC_TQ_HF_NAME && code == EN_KILLFOCUS) {
    m_name = m_nameEdit.GetWindowText();
    return TRUE;
  }
  // IDOK and IDCANCEL are not handled above; the base class turns the first into a call of OnOK.
  return CDialog::OnCommand(wParam, lParam);
}

void CTQHatchFiltersDlg::OnOK() {
  // Enter in the name field closes the dialog without the field losing the focus first.
  m_name = m_nameEdit.GetWindowText();
  // The list still holds what the caller passed in, so it is emptied before the rows are added.
  m_filterLayers.RemoveAll();
  for (int i = 0; i < m_filter.GetCount(); ++i) {
    CString text;
    m_filter.GetText(i, text);
    m_filterLayers.AddTail(text);
  }
  EndDialog(IDOK);
}

BOOL CTQHatchFiltersDlg::OnHelpInfo(HELPINFO*) {
  if (TQKernelSrv* kernel = tqKernelSrv()) kernel->showHelp(kFilterHelpContext, "draw.hlp");
  return TRUE;
}
