// CTQRectangleDlg and CTQRectPreview: the dialog hands every edit, list choice and click to the
// model and shows what it answers; the preview paints the layout and toggles the alignment and
// the axes.
#include "rectangledlg.h"

#include <vector>

#include "common/kernelsrv.h"
#include "draftresources.h"
#include "mechapp.h"
#include "mfc/app.h"
#include "mfc/gdi.h"

namespace {

// Connects the dialog's controls to the model, which keeps a text for each field and the parsed
// values. The caller sets lists and values before the dialog runs, and OnInitDialog copies them
// into the controls. Edits and list choices then go to the model, which names the one other field
// to rewrite, if there is one. The preview keeps the alignment and axis choice itself until
// storeValues collects them. The dialog ends with IDOK once the model's check passes, or with a
// pick code that asks the caller to get one size in the drawing.
constexpr int kDlgMsgCancel = 50, kDlgMsgOk = 59, kDlgMsgInvalid = 61, kDlgMsgCaption = 62, kDlgMsgWidth = 63, kDlgMsgHeight = 64,
              kDlgMsgPlain = 65, kDlgMsgFillet = 66, kDlgMsgChamfer = 67, kDlgMsgDistA = 68, kDlgMsgDistB = 69, kDlgMsgAngle = 70,
              kDlgMsgTipChosen = 71, kDlgMsgTipSquare = 72, kDlgMsgTipArm = 73;
constexpr int kRectHelpContext = 8003;
const COLORREF kRed = RGB(255, 0, 0), kWhite = RGB(255, 255, 255), kDark = RGB(64, 64, 64);

// The order must follow the field numbers, because the same index selects the combo, its list and
// its text in the model.
constexpr int kComboIds[kTQFieldCount] = {IDC_TQ_RECT_WIDTH, IDC_TQ_RECT_HEIGHT, IDC_TQ_RECT_RADIUS,
                                          IDC_TQ_RECT_DISTA, IDC_TQ_RECT_DISTB, IDC_TQ_RECT_ANGLE};

// Gives -1 for a control that is no size field; OnCommand then leaves the message to the base
// class.
int fieldOf(int id) {
  for (int f = 0; f < kTQFieldCount; ++f)
    if (kComboIds[f] == id) return f;
  return -1;
}

CString label(int message) { return CString(tqDraftMessage(message)) + ":"; }

}  // namespace

// --- preview ---------------------------------------------------------------------------------

void CTQRectPreview::setAlignmentAndAxis(int align, bool axis) {
  m_align = m_prevAlign = align;
  m_axis = axis;
  // The values may be set before the control has a window, and there is nothing to repaint then.
  if (GetSafeHwnd()) Invalidate();
}

// Call it after subclassing, since the client area and the tooltip both need the window. The
// layout is computed here once and then shared by painting and hit testing.
void CTQRectPreview::attach() {
  CRect client;
  GetClientRect(&client);
  m_layout.layout(client);
  m_tip.Create(this);
  // A placeholder text; OnMouseMove sets the real one for the part under the cursor.
  m_tip.AddTool(this, "?");
}

// A plain static control reports itself as transparent to the mouse, and the moves and clicks
// would go to the dialog instead.
LRESULT CTQRectPreview::OnNcHitTest(CPoint) { return HTCLIENT; }

void CTQRectPreview::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // Fills the whole area because the mouse handlers invalidate without erasing; old hover frames
  // would otherwise stay.
  dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
  CPen outlinePen(PS_SOLID, 3, GetSysColor(COLOR_BTNTEXT));
  CBrush hollow;
  hollow.CreateHollowBrush();
  CPen* oldPen = dc.SelectObject(&outlinePen);
  CBrush* oldBrush = dc.SelectObject(&hollow);
  // Painted in layers: outline, arms, then the filled squares, which cover the line ends beneath
  // them.
  dc.Rectangle(&m_layout.outline());
  CPen armPen(PS_DASHDOT, 1, m_axis ? kRed : GetSysColor(COLOR_GRAYTEXT));
  dc.SelectObject(&armPen);
  for (int arm = 1; arm <= 4; ++arm) {
    dc.MoveTo(m_layout.centre().x, m_layout.centre().y);
    const CPoint end = m_layout.armEnd(arm);
    dc.LineTo(end.x, end.y);
  }
  CPen framePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
  dc.SelectObject(&framePen);
  CBrush white(kWhite), red(kRed);
  for (int i = 0; i < 9; ++i) {
    dc.SelectObject(i == m_align ? &red : &white);
    dc.Rectangle(&m_layout.square(i));
  }
  // Hollow again, so that the hover frames do not paint over the squares and arms.
  dc.SelectObject(&hollow);
  // The chosen square gets no hover frame, as clicking it again changes nothing.
  if (m_hoverSquare >= 0 && m_hoverSquare != m_align) {
    CPen dotted(PS_DOT, 1, kRed);
    dc.SelectObject(&dotted);
    CRect inner = m_layout.square(m_hoverSquare);
    inner.DeflateRect(2, 2);
    dc.Rectangle(&inner);
  }
  if (m_hoverArm > 0) {
    CPen dotted(PS_DOT, 1, kDark);
    dc.SelectObject(&dotted);
    CRect inner = m_layout.arm(m_hoverArm);
    inner.DeflateRect(1, 1);
    dc.Rectangle(&inner);
  }
  dc.SelectObject(oldPen);
  dc.SelectObject(oldBrush);
}

void CTQRectPreview::relay(UINT message, UINT flags, CPoint point) {
  // The position is packed as in a mouse message, y in the high word and x in the low. The mask
  // keeps the sign bits of a negative x out of y: -1 becomes 0xFFFF.
  MSG msg{GetSafeHwnd(), message, flags, static_cast<LPARAM>((point.y << 16) | (point.x & 0xFFFF)), 0, point};
  m_tip.RelayEvent(&msg);
}

void CTQRectPreview::OnMouseMove(UINT flags, CPoint point) {
  m_prevHoverSquare = m_hoverSquare;
  m_prevHoverArm = m_hoverArm;
  m_hoverSquare = m_layout.squareAt(point);
  // Squares take precedence; an arm is looked up only when no square is hit, so at most one of the
  // two is hovered.
  m_hoverArm = m_hoverSquare < 0 ? m_layout.armAt(point) : 0;
  // Repaints only when the hovered part changes, not on every mouse move.
  if (m_hoverSquare != m_prevHoverSquare || m_hoverArm != m_prevHoverArm) Invalidate(FALSE);
  int tip = 0;
  if (m_hoverSquare >= 0) tip = m_hoverSquare == m_align ? kDlgMsgTipChosen : kDlgMsgTipSquare;
  else if (m_hoverArm > 0) tip = kDlgMsgTipArm;
  if (!tip) {
    // The tooltip is switched off once on leaving the last part, not again on each move over empty
    // ground.
    if (!m_tipHidden) {
      m_tip.UpdateTipText("", this);
      m_tip.Activate(FALSE);
    }
    m_tipHidden = true;
    return;
  }
  m_tip.Activate(TRUE);
  m_tip.UpdateTipText(tqDraftMessage(tip), this);
  m_tipHidden = false;
  relay(WM_MOUSEMOVE, flags, point);
}

void CTQRectPreview::OnLButtonDown(UINT flags, CPoint point) {
  if (!m_tipHidden) relay(WM_LBUTTONDOWN, flags, point);
  // An exact comparison: a click with Shift, Ctrl or another button held down is ignored.
  if (flags != MK_LBUTTON) return;
  const int square = m_layout.squareAt(point);
  if (square >= 0) {
    m_prevAlign = m_align;
    m_align = square;
  } else if (m_layout.armAt(point) > 0) {
    // The four arms share one flag, so a click on any of them turns all the axes on or off.
    m_axis = !m_axis;
  } else {
    return;
  }
  Invalidate(FALSE);
}

// --- dialog ----------------------------------------------------------------------------------

CTQRectangleDlg::CTQRectangleDlg(CWnd* parent) : CDialog(IDD_TQ_RECTANGLE, parent), m_model(tqDraftMessage) {}

void CTQRectangleDlg::setStandardLists(const CStringList& lengths, const CStringList& distances,
                                       const CStringList& radii, const CStringList& angles) {
  m_model.setStandardLists(lengths, distances, radii, angles);
}

// Only the model changes here; the controls are filled in OnInitDialog, so call this before
// DoModal.
void CTQRectangleDlg::setValues(const TQRectangleSettings& values) { m_model.setValues(values); }

void CTQRectangleDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  // Attaches each combo object to its control. This runs inside CDialog::OnInitDialog, so the
  // combos can be used only after that call.
  for (int f = 0; f < kTQFieldCount; ++f) DDX_Control(dx, kComboIds[f], combos[f]);
}

BOOL CTQRectangleDlg::OnInitDialog() {
  // The same dialog object runs several times, so the flag is cleared again. Until it is set,
  // OnCommand does not treat notifications from the combos as edits by the user.
  m_ready = false;
  CDialog::OnInitDialog();
  preview.SubclassDlgItem(IDC_TQ_RECT_PREVIEW, this);
  preview.attach();
  SetWindowText(tqDraftMessage(kDlgMsgCaption));
  SetDlgItemText(IDOK, tqDraftMessage(kDlgMsgOk));
  SetDlgItemText(IDCANCEL, tqDraftMessage(kDlgMsgCancel));
  SetDlgItemText(IDC_TQ_RECT_WIDTH_LABEL, label(kDlgMsgWidth));
  SetDlgItemText(IDC_TQ_RECT_HEIGHT_LABEL, label(kDlgMsgHeight));
  SetDlgItemText(IDC_TQ_RECT_DISTA_LABEL, label(kDlgMsgDistA));
  SetDlgItemText(IDC_TQ_RECT_DISTB_LABEL, label(kDlgMsgDistB));
  SetDlgItemText(IDC_TQ_RECT_ANGLE_LABEL, label(kDlgMsgAngle));
  SetDlgItemText(IDC_TQ_RECT_PLAIN, tqDraftMessage(kDlgMsgPlain));
  SetDlgItemText(IDC_TQ_RECT_FILLET, tqDraftMessage(kDlgMsgFillet));
  SetDlgItemText(IDC_TQ_RECT_CHAMFER, tqDraftMessage(kDlgMsgChamfer));

  const TQRectangleSettings& values = m_model.values();
  preview.setAlignmentAndAxis(values.align, values.axis);
  // A stored type outside 0 to 2 selects the plain kind. Adding the kind to the first radio's id
  // needs the three ids to be consecutive and in the order of the kinds.
  const int kind = values.type >= 0 && values.type <= 2 ? values.type : 0;
  CheckDlgButton(IDC_TQ_RECT_PLAIN + kind, 1);
  showKindControls(kind);
  for (int f = 0; f < kTQFieldCount; ++f) {
    combos[f].ResetContent();
    const CStringList& list = m_model.list(f);
    for (POSITION pos = list.GetHeadPosition(); pos;) combos[f].AddString(list.GetNext(pos));
    // Written after the list is filled, because ResetContent also clears the edit text.
    writeField(f);
  }
  m_ready = true;
  return TRUE;
}

void CTQRectangleDlg::writeField(int field) { combos[field].SetWindowText(m_model.text(field)); }

// Hides every corner control first, then shows those of the kind. Plain, or -1 for no radio,
// leaves them all hidden; width and height are not touched.
void CTQRectangleDlg::showKindControls(int kind) {
  for (int id : {IDC_TQ_RECT_RADIUS, IDC_TQ_RECT_ANGLE, IDC_TQ_RECT_DISTA, IDC_TQ_RECT_DISTB, IDC_TQ_RECT_ANGLE_LABEL,
                 IDC_TQ_RECT_DISTA_LABEL, IDC_TQ_RECT_DISTB_LABEL})
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);
  std::vector<int> shown;
  if (kind == kTQRectFillet) shown = {IDC_TQ_RECT_RADIUS};
  if (kind == kTQRectChamfer)
    shown = {IDC_TQ_RECT_ANGLE, IDC_TQ_RECT_DISTA, IDC_TQ_RECT_DISTB, IDC_TQ_RECT_ANGLE_LABEL, IDC_TQ_RECT_DISTA_LABEL,
             IDC_TQ_RECT_DISTB_LABEL};
  for (int id : shown)
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_SHOW);
}

int CTQRectangleDlg::kindOfRadios() const {
  for (int kind = 0; kind < 3; ++kind)
    if (IsDlgButtonChecked(IDC_TQ_RECT_PLAIN + kind)) return kind;
  return -1;
}

// Must run before the dialog closes or the model is checked, since getValues and check see the
// stored values and not the controls.
void CTQRectangleDlg::storeValues() {
  m_model.setAlignment(preview.getAlignment(), preview.getAxis());
  m_model.store();
  m_model.setKind(kindOfRadios());
}

BOOL CTQRectangleDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id >= IDC_TQ_RECT_PLAIN && id <= IDC_TQ_RECT_CHAMFER && code == BN_CLICKED) {
    const BOOL handled = CDialog::OnCommand(wParam, lParam);
    showKindControls(kindOfRadios());
    return handled;
  }
  const int field = fieldOf(id);
  if (field < 0 || !m_ready) return CDialog::OnCommand(wParam, lParam);
  if (code == CBN_EDITCHANGE) {
    const int rewritten = m_model.edit(field, combos[field].GetWindowText());
    // Only the linked field is rewritten, never the one being typed in, so the typing is not
    // disturbed.
    if (rewritten >= 0) writeField(rewritten);
    return TRUE;
  }
  if (code == CBN_SELENDOK) {
    const int chosen = combos[field].GetCurSel();
    // At this notification the edit part may still show the old text, so the choice is read from
    // the list.
    const CString item = chosen >= 0 ? combos[field].GetLBText(chosen) : combos[field].GetWindowText();
    if (CTQRectangleModel::isPickEntry(item)) {
      // Puts the field's previous text back in place of the pick entry.
      combos[field].SetWindowText(m_model.text(field));
      storeValues();
      // The code tells cmdRectangle which size to ask for before it opens the dialog again.
      EndDialog(kTQRectanglePickCodes[field]);
      return TRUE;
    }
    int rewritten = -1;
    m_model.choose(field, item, &rewritten);
    if (rewritten >= 0) writeField(rewritten);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CTQRectangleDlg::OnOK() {
  storeValues();
  CString field, reason;
  // A result other than 0 keeps the dialog open. The reason is filled only when a text could not
  // be read; a size that does not fit gets the general message.
  if (m_model.check(&field, &reason)) {
    CString text;
    if (reason.IsEmpty()) text.Format(tqDraftMessage(kDlgMsgInvalid), static_cast<const char*>(field));
    else text.Format("%s: %s", static_cast<const char*>(field), static_cast<const char*>(reason));
    MessageBox(text);
    return;
  }
  EndDialog(IDOK);
}

BOOL CTQRectangleDlg::OnHelpInfo(HELPINFO*) {
  if (TQKernelSrv* kernel = tqKernelSrv()) kernel->showHelp(kRectHelpContext, "draw.hlp");
  return TRUE;
}
