// The Edit link dialog: captions from the module's messages, values written with "%f" (the angle
// with the host's angle conversion in the drawing's units, so that it reads back the same), the
// edits kept at every close.
#include "editlinkdlg.h"

#include <cstdio>
#include <cstdlib>

#include "cad/convert.h"
#include "solidlinkapp.h"
#include "win/modules.h"

namespace {

// Builds the dialog template in memory, shows a LinkValues in it and turns the edited texts back
// into numbers. OnInitDialog fills the boxes and records their texts in m_shown; OK, Cancel and
// the "Set <" buttons copy the boxes to m_texts before EndDialog, because the controls are gone
// once DoModal returns. read() then works from these two arrays alone, so it can be called after
// the dialog has closed. runEditLinkDialog has to start the dialog, as it registers the template
// first.
constexpr int kMsgAngle = 1, kMsgExplode = 2, kMsgOffsets = 3, kMsgOrientation = 4, kMsgPick = 5, kMsgTitle = 6,
              kMsgAligned = 7, kMsgTurned = 8, kMsgOffset = 29, kMsgExtrusion = 30;
// The name of each edit box in a refusal.
constexpr int kEditNames[5] = {kMsgExtrusion, kMsgOffset, kMsgOffset, kMsgAngle, kMsgExplode};
constexpr int kHelpContext = 8002;
// The index order is shared with kEditNames, m_shown, m_texts and the field pointers in read(); a
// change here has to be made in all of them.
constexpr int kEdits[5] = {IDC_SL_EXTRUSION, IDC_SL_HIGH, IDC_SL_LOW, IDC_SL_ANGLE, IDC_SL_EXPLODE};
// Digits enough for an angle to come back as it went in.
constexpr int kAnglePrecision = 8;

CRect at(int x, int y, int width, int height) { return CRect(x, y, x + width, y + height); }

mfc::ResourceSet build() {
  mfc::ResourceSet set;
  mfc::DialogTemplate dialog;
  dialog.id = IDD_SL_EDITLINK;
  dialog.caption = "Edit link";
  dialog.size = CSize(193, 105);
  dialog.style = DS_MODALFRAME | DS_SETFONT;
  const DWORD edit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
  // The title and the captions of the labels and "Set <" buttons are replaced from the messages in
  // OnInitDialog; only OK and Cancel keep the texts given here.
  dialog.controls = {
      //  class      id                     text               place                style
      {WC_STATIC, IDC_SL_ORIENT_LABEL,   "Orient status:",  at(7, 7, 51, 9),     0},
      {WC_STATIC, IDC_SL_ORIENT_STATE,   "",                at(63, 7, 68, 11),   0},
      {WC_BUTTON, IDC_SL_PICK_ORIENT,    "Set <",           at(138, 7, 48, 12),  WS_TABSTOP},
      {WC_STATIC, IDC_SL_OFFSET_LABEL,   "Extrusion:",      at(7, 27, 51, 9),    0},
      {WC_EDIT,   IDC_SL_EXTRUSION,      "",                at(63, 27, 36, 12),  edit},
      {WC_EDIT,   IDC_SL_HIGH,           "",                at(102, 21, 29, 12), edit},
      {WC_EDIT,   IDC_SL_LOW,            "",                at(102, 34, 29, 12), edit},
      {WC_BUTTON, IDC_SL_PICK_EXTRUSION, "Set <",           at(138, 27, 48, 12), WS_TABSTOP},
      {WC_STATIC, IDC_SL_ANGLE_LABEL,    "Angle:",          at(7, 49, 51, 10),   0},
      {WC_EDIT,   IDC_SL_ANGLE,          "",                at(63, 49, 68, 12),  edit},
      {WC_BUTTON, IDC_SL_PICK_ANGLE,     "Set <",           at(138, 49, 48, 12), WS_TABSTOP},
      {WC_STATIC, IDC_SL_EXPLODE_LABEL,  "Explode factor:", at(7, 65, 51, 9),    0},
      {WC_EDIT,   IDC_SL_EXPLODE,        "",                at(63, 65, 68, 12),  edit},
      {WC_BUTTON, IDC_SL_PICK_EXPLODE,   "Set <",           at(138, 65, 48, 12), WS_TABSTOP},
      {WC_BUTTON, IDOK,                  "OK",              at(46, 84, 50, 14),  BS_DEFPUSHBUTTON | WS_TABSTOP},
      {WC_BUTTON, IDCANCEL,              "Cancel",          at(99, 84, 50, 14),  WS_TABSTOP},
  };
  set.add(dialog);
  return set;
}

CString number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

// Unit -1 selects the drawing's current angle units, while the precision is fixed here and does
// not follow the drawing's display setting.
CString angleText(double radians) {
  char text[64] = "";
  if (acdbAngToS(radians, -1, kAnglePrecision, text, sizeof text) != RTNORM) std::snprintf(text, sizeof text, "%f", radians);
  return text;
}

// The address of a function in this module identifies the module itself, so its own handle is
// found and not that of the host program.
HINSTANCE moduleHandle() { return win::moduleFromAddress(reinterpret_cast<const void*>(&slResources)); }

}  // namespace

const mfc::ResourceSet& slResources() {
  // Built on the first call and kept from then on, so the address given to registerResources stays
  // valid after the dialog closes.
  static const mfc::ResourceSet resources = build();
  return resources;
}

CTQEditLinkDlg::CTQEditLinkDlg(const LinkValues& values, CWnd* parent)
    : CDialog(IDD_SL_EDITLINK, parent), m_values(values) {}

BOOL CTQEditLinkDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(slMessage(kMsgTitle));
  SetDlgItemText(IDC_SL_ORIENT_LABEL, slMessage(kMsgOrientation));
  SetDlgItemText(IDC_SL_ORIENT_STATE, slMessage(m_values.orientation == 1 ? kMsgAligned : kMsgTurned));
  SetDlgItemText(IDC_SL_OFFSET_LABEL, slMessage(kMsgOffsets));
  SetDlgItemText(IDC_SL_ANGLE_LABEL, slMessage(kMsgAngle));
  SetDlgItemText(IDC_SL_EXPLODE_LABEL, slMessage(kMsgExplode));
  for (int id : {IDC_SL_PICK_ORIENT, IDC_SL_PICK_EXTRUSION, IDC_SL_PICK_ANGLE, IDC_SL_PICK_EXPLODE})
    SetDlgItemText(id, slMessage(kMsgPick));
  SetDlgItemText(IDC_SL_EXTRUSION, number(m_values.extrusion));
  SetDlgItemText(IDC_SL_HIGH, number(m_values.highOffset));
  SetDlgItemText(IDC_SL_LOW, number(m_values.lowOffset));
  SetDlgItemText(IDC_SL_ANGLE, angleText(m_values.angle));
  SetDlgItemText(IDC_SL_EXPLODE, number(m_values.explodeFactor));
  // The shown texts are read back from the controls, not taken from the formatted strings, so that
  // m_shown and the later m_texts come from the same source and an untouched box compares equal.
  keepTexts();
  for (int i = 0; i < 5; ++i) m_shown[i] = m_texts[i];
  return TRUE;
}

void CTQEditLinkDlg::keepTexts() {
  for (int i = 0; i < 5; ++i) m_texts[i] = GetDlgItemText(kEdits[i]);
}

// The number of edit box i; an empty reason when it reads, else why not (naming the box).
CString CTQEditLinkDlg::readField(int i, double& value) const {
  // The empty string returned on success is the signal that read() and OnOK test; `value` is to be
  // used only then.
  std::string reason;
  const cad::NumberKind kind = kEdits[i] == IDC_SL_ANGLE ? cad::NumberKind::Angle : cad::NumberKind::Distance;
  const cad::NumberRead read = cad::readNumber(m_texts[i].GetString(), kind, cad::NumberRange(), value, reason);
  if (read == cad::NumberRead::Value) return CString();
  CString text;
  if (read == cad::NumberRead::NotNumber)
    text.Format("%s: \"%s\" is not a number.", slMessage(kEditNames[i]), m_texts[i].GetString());
  else
    text.Format("%s: %s", slMessage(kEditNames[i]), reason.c_str());
  return text;
}

// Starts from the values the dialog was opened with and overwrites only fields whose text was
// changed and can be read. The orientation has no edit box and passes through as it was.
LinkValues CTQEditLinkDlg::read(bool& angleRead) const {
  LinkValues v = m_values;
  double* const fields[5] = {&v.extrusion, &v.highOffset, &v.lowOffset, &v.angle, &v.explodeFactor};
  // An untouched angle box is skipped in the loop, so it counts as read.
  angleRead = true;
  for (int i = 0; i < 5; ++i) {
    // Parsing an unchanged text would lose digits: 12.3456789 is shown as "12.345679", and the
    // skip keeps the full value.
    if (m_texts[i] == m_shown[i]) continue;
    // A box that does not read keeps its value (OK refuses it; a "Set <" asks the drawing).
    double value = 0;
    const bool ok = readField(i, value).IsEmpty();
    if (ok) *fields[i] = value;
    if (kEdits[i] == IDC_SL_ANGLE) angleRead = ok;
  }
  return v;
}

// Boxes are checked in index order and the first refusal ends the check. An unchanged box is not
// parsed, so a value the dialog itself wrote cannot block OK.
void CTQEditLinkDlg::OnOK() {
  keepTexts();
  for (int i = 0; i < 5; ++i) {
    double value = 0;
    const CString refusal = m_texts[i] == m_shown[i] ? CString() : readField(i, value);
    if (refusal.IsEmpty()) continue;
    // The dialog stays open on the box that does not read.
    MessageBox(refusal, slMessage(kMsgTitle), MB_OK | MB_ICONEXCLAMATION);
    if (CWnd* box = GetDlgItem(kEdits[i])) box->SetFocus();
    return;
  }
  EndDialog(IDOK);
}

void CTQEditLinkDlg::OnCancel() {
  // The texts are kept here too, because editLink calls read() before it looks at the close
  // result.
  keepTexts();
  EndDialog(IDCANCEL);
}

BOOL CTQEditLinkDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  // The button's id becomes the result of DoModal, which tells editLink which value to ask for.
  // Nothing is refused on this way out: a box that cannot be read falls back to its old value in
  // read().
  if (id == IDC_SL_PICK_ORIENT || id == IDC_SL_PICK_EXTRUSION || id == IDC_SL_PICK_ANGLE || id == IDC_SL_PICK_EXPLODE) {
    keepTexts();
    EndDialog(id);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CTQEditLinkDlg::OnHelpInfo(HELPINFO*) {
  if (TQKernelRxSrv* kernel = slKernel()) kernel->showHelp(kHelpContext, "SOLIDLINK.HLP");
  // The help request counts as handled even when there is no kernel to show the page.
  return TRUE;
}

INT_PTR runEditLinkDialog(CTQEditLinkDlg& dialog) {
  const HINSTANCE module = moduleHandle();
  // Registration has to come before DoModal, which looks the template up by its id in this module.
  mfc::registerResources(module, &slResources());
  const HINSTANCE saved = AfxGetResourceHandle();
  AfxSetResourceHandle(module);
  const INT_PTR result = dialog.DoModal();
  // The resource handle is shared with other code that loads resources, so the earlier one is put
  // back as soon as the dialog ends.
  AfxSetResourceHandle(saved);
  return result;
}
