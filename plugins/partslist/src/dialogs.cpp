// The module's dialogs (their texts come from the module's message file when they open) and the
// attribute value written through dialog 166.
#include "partslist/dialogs.h"

#include "cad/blocks.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/selection.h"
#include "common/kernelsrv.h"
#include "common/moduleapp.h"
#include "common/pickfirst.h"
#include "filing.h"
#include "mfc/app.h"
#include "partslist/drawing.h"
#include "partslist/settings.h"
#include "win/shell.h"

namespace {

// Each dialog fills its captions and lists when it opens and leaves its answer in members for the
// caller to read. List rows carry the entry's index in the source list as item data, since a row's
// own number can change when a list box sorts or loses rows. The base OnInitDialog runs first
// because it attaches the list members through DoDataExchange. tqWriteValueToAttribute uses the
// choice dialog in a longer path: pick a block, choose one of its attributes, write the value.
const char* message(int number) { return tqBomMessage(number); }

// The entry of the list whose item data is the index; -1 when none.
int findByData(const CListBox& list, int index) {
  // The scan is linear because row order and item data need not agree.
  for (int i = 0; i < list.GetCount(); ++i)
    if (static_cast<int>(list.GetItemData(i)) == index) return i;
  return -1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// 101

CTQBomNameDlg::CTQBomNameDlg() : CDialog(IDD_TQ_BOMNAME) {}

void CTQBomNameDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_TQ_BOMNAMEEDIT, nameEdit);
  DDX_Control(dx, IDC_TQ_BOMFORMATLIST, formatList);
}

BOOL CTQBomNameDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(message(58));
  SetDlgItemText(IDC_TQ_BOMNAMELABEL, message(28));
  SetDlgItemText(IDCANCEL, message(51));
  nameEdit.SetWindowText(name);
  CString folder;
  tqGetListFormatFolder(folder);
  TQKernelSrv* kernel = tqKernelSrv();
  int index = 0;
  // The index also counts files skipped for want of a description, so it stays the position in
  // formats: with three files and no description in the second, the two rows carry 0 and 2.
  for (POSITION pos = formats.GetHeadPosition(); pos; ++index) {
    const CString& file = formats.GetNext(pos);
    CString description;
    // Folder and file are joined as they are, so the folder text has to end in its own separator.
    if (!kernel || !kernel->getProfileString("General", "Description", description, folder + file)) continue;
    const int at = formatList.AddString(description);
    if (at >= 0) formatList.SetItemData(at, static_cast<DWORD_PTR>(index));
  }
  if (formatList.GetCount() > 0) formatList.SetCurSel(0);
  return TRUE;
}

BOOL CTQBomNameDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_TQ_BOMFORMATLIST && HIWORD(wParam) == LBN_DBLCLK) {
    OnOK();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// A failed check returns without EndDialog, so the dialog stays open for another try. An empty
// name is refused silently. Find compares exact characters, so names that differ in case count as
// different. The members name and format change after the last check, so a cancelled dialog leaves
// them as they were.
void CTQBomNameDlg::OnOK() {
  const CString typed = nameEdit.GetWindowText();
  if (typed.IsEmpty()) return;
  if (bomNames.Find(typed)) {
    CString text;
    text.Format(message(75), typed.GetString());
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
    return;
  }
  const int selected = formatList.GetCurSel();
  if (selected < 0) {
    AfxMessageBox(message(82), MB_OK);
    return;
  }
  POSITION at = formats.FindIndex(static_cast<int>(formatList.GetItemData(selected)));
  if (!at) return;
  name = typed;
  format = formats.GetAt(at);
  EndDialog(IDOK);
}

// TRUE reports the help request as handled, so F1 opens nothing here.
BOOL CTQBomNameDlg::OnHelpInfo(HELPINFO*) { return TRUE; }

// ---------------------------------------------------------------------------------------------
// 102 and 166

CTQListChoiceDlg::CTQListChoiceDlg(UINT templateId) : CDialog(templateId) {}

// One class serves two templates whose list controls have different ids. CDialog's constructor
// keeps the template number in m_nIDHelp, which tells them apart.
int CTQListChoiceDlg::listId() const {
  return m_nIDHelp == IDD_TQ_ATTRCHOOSE ? IDC_TQ_ATTRCHOOSELIST : IDC_TQ_BOMCHOOSELIST;
}

void CTQListChoiceDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, listId(), list);
}

BOOL CTQListChoiceDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(message(m_nIDHelp == IDD_TQ_ATTRCHOOSE ? 10 : 11));
  SetDlgItemText(IDCANCEL, message(51));
  int index = 0;
  for (POSITION pos = items.GetHeadPosition(); pos; ++index) {
    const int at = list.AddString(items.GetNext(pos));
    if (at >= 0) list.SetItemData(at, static_cast<DWORD_PTR>(index));
  }
  return TRUE;
}

BOOL CTQListChoiceDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == listId() && HIWORD(wParam) == LBN_DBLCLK) {
    OnOK();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// Without a selected row the dialog stays open. The result is the position in items, not the row
// number, and a cancel leaves it untouched.
void CTQListChoiceDlg::OnOK() {
  const int selected = list.GetCurSel();
  if (selected < 0) return;
  chosen = static_cast<int>(list.GetItemData(selected));
  EndDialog(IDOK);
}

BOOL CTQListChoiceDlg::OnHelpInfo(HELPINFO*) { return TRUE; }

// ---------------------------------------------------------------------------------------------
// 103

CTQBomDeleteDlg::CTQBomDeleteDlg() : CDialog(IDD_TQ_BOMDELETE) {}

BOOL CTQBomDeleteDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText("TQPBOM");
  CString text;
  text.Format(message(100), bomName.GetString());
  SetDlgItemText(IDC_TQ_DELETETEXT, text);
  SetDlgItemText(IDOK, message(98));
  SetDlgItemText(IDCANCEL, message(99));
  SetDlgItemText(IDC_TQ_DELETELISTS, message(101));
  SetDlgItemText(IDC_TQ_DELETEPOSITIONS, message(102));
  // Both boxes start checked, so a plain OK sets both flags to 1.
  CheckDlgButton(IDC_TQ_DELETELISTS, 1);
  CheckDlgButton(IDC_TQ_DELETEPOSITIONS, 1);
  return TRUE;
}

void CTQBomDeleteDlg::OnOK() {
  deleteLists = IsDlgButtonChecked(IDC_TQ_DELETELISTS) ? 1 : 0;
  deletePositions = IsDlgButtonChecked(IDC_TQ_DELETEPOSITIONS) ? 1 : 0;
  EndDialog(IDOK);
}

BOOL CTQBomDeleteDlg::OnHelpInfo(HELPINFO*) { return TRUE; }

// ---------------------------------------------------------------------------------------------
// 164

CTQPositionAttributesDlg::CTQPositionAttributesDlg() : CDialog(IDD_TQ_POSATTRIBUTES) {}

void CTQPositionAttributesDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_TQ_ATTRALL, allList);
  DDX_Control(dx, IDC_TQ_ATTRCHOSEN, chosenList);
}

BOOL CTQPositionAttributesDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(message(23));
  SetDlgItemText(IDC_TQ_ATTRALLLABEL, message(24));
  SetDlgItemText(IDC_TQ_ATTRCHOSENLABEL, message(25));
  SetDlgItemText(IDCANCEL, message(51));
  for (int i = 0; i < names.GetSize(); ++i) allList.SetItemData(allList.AddString(names[i]), static_cast<DWORD_PTR>(i));
  // Entries already chosen leave the full list, so an attribute stands in one list or the other.
  // Rows shift with each deletion, hence the search by data: with names A, B, C and chosen 2, 0,
  // first C moves and then A, leaving B.
  for (int k = 0; k < chosen.GetSize(); ++k) {
    const int at = findByData(allList, chosen[k]);
    if (at < 0) continue;   // an index outside the names, or given twice
    CString text;
    allList.GetText(at, text);
    allList.DeleteString(at);
    chosenList.SetItemData(chosenList.AddString(text), static_cast<DWORD_PTR>(chosen[k]));
  }
  if (allList.GetCount() > 0) allList.SetCurSel(0);
  return TRUE;
}

// Text and data are read before DeleteString, after which the row number means another entry. The
// selection stays on the same row number or falls back to the new last row: of five rows, moving
// row 1 selects row 1 again, moving row 4 selects row 3.
void CTQPositionAttributesDlg::move(CListBox& from, CListBox& to) {
  const int selected = from.GetCurSel();
  if (selected < 0) return;
  CString text;
  from.GetText(selected, text);
  const DWORD_PTR data = from.GetItemData(selected);
  from.DeleteString(selected);
  to.SetItemData(to.AddString(text), data);
  const int count = from.GetCount();
  if (count > 0) from.SetCurSel(selected < count ? selected : count - 1);
}

BOOL CTQPositionAttributesDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_TQ_ATTRMOVERIGHT) {
    move(allList, chosenList);
    return TRUE;
  }
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_TQ_ATTRMOVELEFT) {
    move(chosenList, allList);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// The indices are stored in the row order of the chosen list.
void CTQPositionAttributesDlg::OnOK() {
  chosen.RemoveAll();
  for (int i = 0; i < chosenList.GetCount(); ++i) chosen.Add(static_cast<int>(chosenList.GetItemData(i)));
  EndDialog(IDOK);
}

BOOL CTQPositionAttributesDlg::OnHelpInfo(HELPINFO*) { return TRUE; }

// ---------------------------------------------------------------------------------------------
// 165

CTQKeyChangedDlg::CTQKeyChangedDlg() : CDialog(IDD_TQ_KEYCHANGED) {}

BOOL CTQKeyChangedDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(message(90));
  SetDlgItemText(IDC_TQ_KEYCHANGEDTEXT, message(33));
  SetDlgItemText(IDC_TQ_KEYQUESTION, message(34));
  SetDlgItemText(IDC_TQ_KEYRESTORE, message(35));
  SetDlgItemText(IDC_TQ_KEYAPPLYALL, message(36));
  CheckDlgButton(IDC_TQ_KEYRESTORE, 1);
  CheckDlgButton(IDC_TQ_KEYAPPLYALL, 0);
  return TRUE;
}

// The boxes are read before the base class runs, while the controls still exist, and however the
// dialog was closed, Cancel included. Apply-all wins when both are checked; with neither checked,
// result keeps its earlier value.
void CTQKeyChangedDlg::OnDestroy() {
  if (IsDlgButtonChecked(IDC_TQ_KEYAPPLYALL)) result = 2;
  else if (IsDlgButtonChecked(IDC_TQ_KEYRESTORE)) result = 1;
  CDialog::OnDestroy();
}

BOOL CTQKeyChangedDlg::OnHelpInfo(HELPINFO*) { return TRUE; }

// ---------------------------------------------------------------------------------------------
// The value written into a chosen attribute

int tqWriteValueToAttribute(const char* text) {
  ads_name picked = {0, 0};
  ads_point at = {0, 0, 0};
  if (tqEntSel(message(70), picked, at) != RTNORM) return 0;
  AcDbObjectId id;
  if (acdbGetObjectId(id, picked) != Acad::eOk) return 0;
  AcDbEntity* entity = nullptr;
  bool isInsert = false;
  if (acdbOpenObject(entity, id, AcDb::kForRead) == Acad::eOk) {
    // Only the class is noted here; the entity is closed before the lookup and the write, which
    // work from the id.
    isInsert = AcDbBlockReference::cast(entity) != nullptr;
    entity->close();
  }
  CStringArray tags, prompts;
  if (!isInsert || !tqGetAttributeDefinitions(id, tags, prompts) || tags.IsEmpty()) {
    AfxMessageBox(message(71), MB_OK);
    return 0;
  }
  CStringList filter;
  if (TQKernelSrv* kernel = tqKernelSrv()) kernel->getProfileList("General", "AttribFilter", &filter, nullptr);
  CStringArray shownTags;
  CTQListChoiceDlg dialog(IDD_TQ_ATTRCHOOSE);
  // The kept tags and the dialog's items grow together, so one index fits both. With tags A, B, C
  // and B filtered out, choosing C's prompt gives 1, and shownTags[1] is C.
  for (int i = 0; i < tags.GetSize(); ++i) {
    if (filter.Find(tags[i])) continue;
    shownTags.Add(tags[i]);
    dialog.items.AddTail(prompts[i]);
  }
  {
    // DoModal loads the dialog template, so the override has to live during that call; the block
    // ends it before the attribute is written.
    CTQResourceOverride resources;
    if (dialog.DoModal() != IDOK || dialog.chosen < 0 || dialog.chosen >= shownTags.GetSize()) return 0;
  }
  CMapStringToString values;
  // A null text is written as an empty value.
  values.SetAt(shownTags[dialog.chosen], text ? text : "");
  return tqWriteAttributes(id, values);
}
