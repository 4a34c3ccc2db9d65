// TEXTEDIT and its dialog CTQTextEditDlg (template 133).
#include "textedit.h"

#include <cstdlib>

#include "cad/input.h"
#include "cad/lisp.h"
#include "common/kernelsrv.h"
#include "common/pickfirst.h"
#include "common/texts.h"
#include "common/transaction.h"
#include "common/uisrv.h"
#include "draftresources.h"
#include "mechapp.h"
#include "win/registry.h"
#include "win/settingsfiles.h"

namespace {

// Lets the user pick a text, multiline text or attribute and edit it in a dialog that shows each
// change in the drawing at once. The command owns the picked entity and the transaction around the
// dialog; the dialog only borrows the entity through setText, which has to succeed before DoModal.
// Typing reaches the drawing through OnCommand and applyText. OK keeps the result, and any other
// ending puts the former text back and aborts the transaction.
constexpr int kMsgCancel = 50, kMsgCaption = 56, kMsgNoText = 57, kMsgEmptyText = 198;
constexpr int kHelpContext = 8000;
constexpr char kRegistryKey[] = "TextEdit";
// Window-position flags: keep the size, do not activate.
constexpr UINT kMoveOnly = SWP_NOSIZE | SWP_NOACTIVATE;

}  // namespace

CTQTextEditDlg::CTQTextEditDlg(CWnd* parent) : CDialog(IDD_TQ_TEXTEDIT, parent) {}

// Keeps a pointer without taking ownership, so the entity must outlive the dialog. The result is 0
// for null or for an entity of another kind, and object is then null.
int CTQTextEditDlg::setText(CTQEntity* entity) {
  object = nullptr;
  if (!entity) return 0;
  if (CTQAttribute* attribute = CTQAttribute::cast(entity)) object = attribute;
  else if (CTQMtext* mtext = CTQMtext::cast(entity)) object = mtext;
  else if (CTQText* text = CTQText::cast(entity)) object = text;
  return object ? 1 : 0;
}

void CTQTextEditDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, okButton);
  DDX_Control(dx, IDCANCEL, cancelButton);
  DDX_Control(dx, IDC_TQ_TEXTEDIT_TEXT, edit);
}

BOOL CTQTextEditDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(tqDraftMessage(kMsgCaption));
  cancelButton.SetWindowText(tqDraftMessage(kMsgCancel));
  restoreWindowPos();
  oldText = object ? object->getText() : CString();
  edit.SetWindowText(oldText);
  // Set only after the field is filled, so a change notice from the filling itself is not written
  // to the entity.
  ready_ = true;
  GotoDlgCtrl(&edit);
  edit.SetSel(oldText.GetLength(), oldText.GetLength());
  // FALSE tells the dialog manager that the focus has already been set, here to the edit field
  // with the caret at the end.
  return FALSE;
}

void CTQTextEditDlg::restoreWindowPos() {
  TQKernelSrv* kernel = tqKernelSrv();
  CString x, y;
  // Both coordinates must be stored; otherwise the dialog stays where it was opened.
  if (!kernel || !kernel->getRegString(HKEY_CURRENT_USER, kRegistryKey, "PosX", x) ||
      !kernel->getRegString(HKEY_CURRENT_USER, kRegistryKey, "PosY", y))
    return;
  // The zero width and height are ignored because of SWP_NOSIZE.
  SetWindowPos(nullptr, std::atoi(x), std::atoi(y), 0, 0, kMoveOnly);
}

void CTQTextEditDlg::saveWindowPos() {
  TQKernelSrv* kernel = tqKernelSrv();
  if (!kernel) return;
  CRect rect;
  GetWindowRect(&rect);
  CString x, y;
  x.Format("%d", rect.left);
  y.Format("%d", rect.top);
  win::UserStateWrites userState;  // where the user put the dialog: no command takes it back
  kernel->setRegString(HKEY_CURRENT_USER, kRegistryKey, "PosX", x);
  kernel->setRegString(HKEY_CURRENT_USER, kRegistryKey, "PosY", y);
}

void CTQTextEditDlg::applyText() {
  if (!object) return;
  // The new text is written, then the entity and the display are refreshed, so the drawing follows
  // each keystroke.
  object->setText(edit.GetWindowText());
  object->update();
  object->regen();
  if (TQUISrv* ui = tqUISrv()) ui->updateDisplay();
}

BOOL CTQTextEditDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_TQ_TEXTEDIT_TEXT && HIWORD(wParam) == EN_CHANGE) {
    if (ready_) applyText();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// A text or multiline text left empty could no longer be seen or picked: refused (an attribute
// may be empty).
void CTQTextEditDlg::OnOK() {
  if (object && !CTQAttribute::cast(object) && edit.GetWindowText().IsEmpty()) {
    MessageBox(tqDraftMessage(kMsgEmptyText));
    return;
  }
  applyText();
  EndDialog(IDOK);
}

void CTQTextEditDlg::OnCancel() {
  // Cleared first so that refilling the field does not apply the text through OnCommand; the
  // explicit call below does it once.
  ready_ = false;
  edit.SetWindowText(oldText);
  applyText();
  EndDialog(IDCANCEL);
}

void CTQTextEditDlg::OnDestroy() {
  // The position is read before the base class handles the destruction, while the window still has
  // a rectangle. This runs after OK and Cancel alike.
  saveWindowPos();
  CDialog::OnDestroy();
}

BOOL CTQTextEditDlg::OnHelpInfo(HELPINFO*) {
  if (TQKernelSrv* kernel = tqKernelSrv()) kernel->showHelp(kHelpContext, "draw.hlp");
  return TRUE;
}

void cmdEditText() {
  TQUISrv* ui = tqUISrv();
  CTQEntity* picked = nullptr;
  ads_point pick;
  resbuf* containers = nullptr;
  // A text on a locked layer is refused with the reason before the dialog, and asked again.
  for (;;) {
    if (!ui || !ui->nentSelP(nullptr, &picked, pick, nullptr, &containers)) {
      delete picked;
      acutRelRb(containers);
      return;
    }
    acutRelRb(containers);
    // Reset after the release, so that a cancelled pick in the next round does not free the same
    // list twice.
    containers = nullptr;
    if (!tqRefuseLocked(picked->getEntityName().adsName())) break;
    delete picked;
    picked = nullptr;
  }
  {
    // The inner block ends the dialog's life before the entity it points to is deleted.
    CTQResourceOverride resources;
    CTQTextEditDlg dialog;
    if (dialog.setText(picked)) {
      // The dialog changes the text as it is typed: Cancel rolls that back and leaves no step.
      AcDbTransactionManager* transactions = tqCurDocTransactionManager();
      if (transactions) transactions->startTransaction();
      // Only IDOK counts as kept; a dialog that could not be opened also ends in the abort.
      const bool kept = dialog.DoModal() == IDOK;
      if (transactions) kept ? transactions->endTransaction() : transactions->abortTransaction();
    } else
      acutPrintf("%s", tqDraftMessage(kMsgNoText));
  }
  delete picked;
}
