// The list selection dialog and the key/value dialog of the core.
#include "core/listdialogs.h"

#include "core/coreresources.h"
#include "core/kernel.h"

namespace {

// Runs two modal dialogs: one picks a list entry or takes a typed text, the other edits the values
// of key/value pairs. The caller fills the first through its members and the second through
// setup(), and DoModal() then brings the data into the controls in OnInitDialog(). The key/value
// dialog works on the rows of its list control and writes the caller's value list only when OK
// closes it. Its last window rectangle and its copied values live in function statics, so they
// outlast a single dialog.
const char* listMessage(int number) { return tqKernel().getMessage(number); }

}  // namespace

// Starts as an empty rectangle, which OnInitDialog() takes to mean that no dialog has been closed
// yet.
CRect& tqLastStringMapRect() {
  static CRect rect;
  return rect;
}

CStringList& tqStringMapClipboard() {
  static CStringList values;
  return values;
}

// ---------------------------------------------------------------------------------------------
// CTQListSelectDlg

CTQListSelectDlg::CTQListSelectDlg(CWnd* parent) : CDialog(IDD_TQ_LISTSELECT, parent) {}

void CTQListSelectDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, okButton);
  DDX_Control(dx, IDCANCEL, cancelButton);
  DDX_Control(dx, IDC_TQ_USERLABEL, label);
  DDX_Control(dx, IDC_TQ_USERTEXT, edit);
  DDX_Control(dx, IDC_TQ_LIST, list);
}

// The base call comes first because its data exchange attaches the control members used below.
BOOL CTQListSelectDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  okButton.SetWindowText(listMessage(3));
  cancelButton.SetWindowText(listMessage(4));
  SetWindowText(title);
  // On entry currentText carries the label for the edit field; it is emptied further down and from
  // then on holds the answer.
  label.SetWindowText(currentText.IsEmpty() ? CString("*user*") : currentText);
  if (!allowUserText) {
    label.ShowWindow(SW_HIDE);
    edit.ShowWindow(SW_HIDE);
  }
  for (POSITION pos = items.GetHeadPosition(); pos;) list.AddString(items.GetNext(pos));
  // A position beyond the list selects its last item; an empty list selects nothing.
  if (selectedIndex < 0) selectedIndex = 0;
  // With 3 items an index of 7 becomes 2; with no items 0 becomes -1.
  if (selectedIndex >= list.GetCount()) selectedIndex = list.GetCount() - 1;
  currentText.Empty();
  if (selectedIndex >= 0) {
    list.SetCurSel(selectedIndex);
    list.GetText(selectedIndex, currentText);
  }
  edit.SetWindowText("");
  return TRUE;
}

BOOL CTQListSelectDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id == IDC_TQ_LIST && code == LBN_SELCHANGE) {
    selectedIndex = list.GetCurSel();
    list.GetText(selectedIndex, currentText);
    edit.SetWindowText(currentText);
    return TRUE;
  }
  if (id == IDC_TQ_LIST && code == LBN_DBLCLK) {
    OnOK();
    return TRUE;
  }
  // The focus is tracked for OnOK(): Enter leaves it in the edit field, so no EN_KILLFOCUS has
  // stored the text by then.
  if (id == IDC_TQ_USERTEXT && code == EN_SETFOCUS) {
    editHasFocus = 1;
    return TRUE;
  }
  if (id == IDC_TQ_USERTEXT && code == EN_KILLFOCUS) {
    editHasFocus = 0;
    currentText = edit.GetWindowText();
    if (!currentText.IsEmpty()) userTextEntered = 1;
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CTQListSelectDlg::OnOK() {
  if (editHasFocus) {
    currentText = edit.GetWindowText();
    // An empty text keeps the dialog open while the edit field has the focus.
    if (currentText.IsEmpty()) return;
    userTextEntered = 1;
  } else if (!userTextEntered && selectedIndex < 0) {
    return;   // an empty list and no free text: nothing to answer with
  }
  EndDialog(IDOK);
}

// TRUE marks the help request as handled, so F1 opens nothing here.
BOOL CTQListSelectDlg::OnHelpInfo(HELPINFO*) { return TRUE; }

// ---------------------------------------------------------------------------------------------
// CTQStringMapDlg

CTQStringMapDlg::CTQStringMapDlg(CWnd* parent) : CDialog(IDD_TQ_STRINGMAP, parent) {}

// Must succeed before DoModal(), since the list creates its columns from these headings while it
// is being attached. The keys are copied, but valueList and flags are kept as pointers and have to
// outlive the dialog.
int CTQStringMapDlg::setup(const char* dialogTitle, const char* keyHeading, const char* valueHeading,
                           CStringList* keyList, CStringList* valueList, const CArray<int, int>* flags, int copyPaste) {
  showCopyPaste = copyPaste;
  editFlags = flags;
  keys.RemoveAll();
  values = nullptr;
  // Rows pair keys and values by position, so missing, empty or unequal lists are refused; values
  // stays null then.
  if (!valueList || !keyList || keyList->IsEmpty() || keyList->GetCount() != valueList->GetCount()) return 0;
  for (POSITION pos = keyList->GetHeadPosition(); pos;) keys.AddTail(keyList->GetNext(pos));
  values = valueList;
  title = dialogTitle ? dialogTitle : "";
  list.setHeadings(keyHeading, valueHeading);
  return 1;
}

void CTQStringMapDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_TQ_PASTE, pasteButton);
  DDX_Control(dx, IDC_TQ_COPY, copyButton);
  DDX_Control(dx, IDC_TQ_MAPLIST, list);
}

BOOL CTQStringMapDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const CRect& last = tqLastStringMapRect();
  if (last != CRect()) MoveWindow(last);
  SetDlgItemText(IDOK, listMessage(3));
  SetDlgItemText(IDCANCEL, listMessage(4));
  copyButton.SetWindowText(listMessage(104));
  pasteButton.SetWindowText(listMessage(105));
  SetWindowText(title);
  if (showCopyPaste) {
    copyButton.ShowWindow(SW_SHOW);
    pasteButton.ShowWindow(SW_SHOW);
    if (!tqStringMapClipboard().IsEmpty()) pasteButton.EnableWindow(TRUE);
  }
  int i = 0;
  POSITION k = keys.GetHeadPosition();
  POSITION v = values ? values->GetHeadPosition() : nullptr;
  for (; k && v; ++i) {
    const CString& key = keys.GetNext(k);
    const CString& value = values->GetNext(v);
    // Rows without a flag are editable: with no array all of them, with 2 flags for 3 rows the
    // third.
    const int flag = editFlags && i < editFlags->GetSize() ? editFlags->GetAt(i) : 1;
    list.addRow(key, value, flag);
  }
  list.fitColumns();
  return TRUE;
}

void CTQStringMapDlg::OnOK() {
  // Enter during an edit commits the value and moves down a row instead of closing the dialog.
  if (list.isEditing()) {
    list.commitAndNext();
    return;
  }
  if (values) {
    values->RemoveAll();
    // The list is refilled in row order, one value per key, so the caller can match the values by
    // position.
    for (int i = 0; i < list.GetItemCount(); ++i) values->AddTail(list.GetItemText(i, 1));
  }
  EndDialog(IDOK);
}

void CTQStringMapDlg::OnCancel() {
  // Escape during an edit drops only that edit; the dialog stays open.
  if (list.isEditing()) {
    list.endEdit(1);
    return;
  }
  EndDialog(IDCANCEL);
}

void CTQStringMapDlg::onCopy() {
  CStringList& clipboard = tqStringMapClipboard();
  clipboard.RemoveAll();
  for (int i = 0; i < list.GetItemCount(); ++i) clipboard.AddTail(list.GetItemText(i, 1));
  pasteButton.EnableWindow(TRUE);
}

void CTQStringMapDlg::onPaste() {
  CStringList& clipboard = tqStringMapClipboard();
  POSITION pos = clipboard.GetHeadPosition();
  // Stops at the shorter side: 3 copied values pasted into 5 rows change rows 0 to 2.
  for (int i = 0; i < list.GetItemCount() && pos; ++i) list.SetItemText(i, 1, clipboard.GetNext(pos));
}

BOOL CTQStringMapDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_TQ_COPY) {
    onCopy();
    return TRUE;
  }
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_TQ_PASTE) {
    onPaste();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CTQStringMapDlg::OnDestroy() {
  // The rectangle has to be read here, while the window still exists.
  GetWindowRect(&tqLastStringMapRect());
  CDialog::OnDestroy();
}

BOOL CTQStringMapDlg::OnHelpInfo(HELPINFO*) { return TRUE; }
