// The quick dimensioning settings dialog: the page models and the windows over them.
#include "autodimdlg.h"

#include <algorithm>
#include <cmath>

#include "autodimresources.h"
#include "cad/convert.h"
#include "chainspacing.h"
#include "common/kernelsrv.h"
#include "common/moduleapp.h"
#include "dimmessages.h"

namespace {

// Runs the settings dialog of quick dimensioning: a tab control over three child dialogs that
// share one CTQQuickDim. Each page fills a model from that object when constructed, shows it in
// its controls, and brings it up to date on clicks or in validate. OnOK asks the pages in tab
// order; an accepting page stores its settings in the object at once, while the first refusal
// brings that page forward and keeps the dialog open. Both OK and Cancel end in close, which also
// records the window position for the next run.
constexpr int kAutoMsgOk = 1, kAutoMsgCancel = 2, kAutoMsgHelp = 41, kMsgArrangementTab = 88, kMsgLayerTab = 89,
              kMsgFeatureTab = 90, kAutoMsgCaption = 91, kMsgSpacing = 92, kMsgOtherLayers = 93,
              kMsgGeometryLayers = 94, kMsgCircles = 95, kMsgDimension = 96, kMsgLargestChamfer = 97,
              kMsgChamfers = 98, kMsgFillets = 99;
constexpr int kAutoHelpContext = 4645;

// The picture button of each arrangement.
constexpr int kArrangementButtons[6] = {IDC_TQ_AUTODIM_CHAINED,  IDC_TQ_AUTODIM_BASELINE,
                                        IDC_TQ_AUTODIM_SYMMETRIC, IDC_TQ_AUTODIM_ORDINATE,
                                        IDC_TQ_AUTODIM_HALF,      IDC_TQ_AUTODIM_STEPS};
// Indexed by arrangement like the buttons above, not in ascending order: arrangement 1 (baseline)
// takes picture 156, arrangement 3 (ordinate) takes 155. Reordering one table means reordering the
// other.
constexpr int kArrangementBitmaps[6] = {154, 156, 157, 155, 163, 164};
// Entry i stands for circle mode i + 1; mode 0, circles off, has no radio button.
constexpr int kCircleRadios[3] = {IDC_TQ_AUTODIM_CIRCLE_ACROSS, IDC_TQ_AUTODIM_CIRCLE_HORIZONTAL,
                                  IDC_TQ_AUTODIM_CIRCLE_VERTICAL};

// A length as the host shows it in its current units and precision.
CString hostLength(double value) {
  char text[64] = "";
  acdbRToS(value, -1, -1, text, sizeof text);
  return CString(text);
}

// A length typed by the user; false when it is no number.
bool readLength(const CString& text, double& value) {
  CString trimmed = text;
  trimmed.Trim();
  // Unit -1 takes the host's current units, the same as hostLength writes, so a text shown by the
  // dialog reads back in the same units. The value counts only when the answer is true.
  return !trimmed.IsEmpty() && acdbDisToF(trimmed, -1, &value) == RTNORM;
}

// A drawing scale of 0 counts as 1, so the spacing can be divided by it for display and multiplied
// by it again on storing.
double scaleOf(const CTQQuickDim& quick) { return quick.drawingScale() == 0.0 ? 1.0 : quick.drawingScale(); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Models

CTQAutoDimKindModel::CTQAutoDimKindModel(const CTQQuickDim& quick)
    : arrangement(quick.m_arrangement), spacing(hostLength(quick.m_spacing / scaleOf(quick))) {}

bool CTQAutoDimKindModel::spacingEnabled(int arrangement) {
  return arrangement == CTQQuickDim::kBaseline || arrangement == CTQQuickDim::kSymmetric ||
         arrangement == CTQQuickDim::kHalfDiameters;
}

// Checks before it writes, so a refused page leaves the quick object as it was. When the
// arrangement takes no spacing, the text is not even read, and an empty or odd entry there cannot
// block OK.
int CTQAutoDimKindModel::validate(CTQQuickDim& quick, int& message) const {
  if (spacingEnabled()) {
    double value = 0.0;
    if (!readLength(spacing, value) || value <= 0.0) {
      message = kTQAutoDimMsgSpacing;
      return 0;
    }
    const double scale = scaleOf(quick);
    // With a drawing scale of 2 and 7 typed, the object gets 14 while DIMDLI gets 7.
    const double newSpacing = value * scale;
    // Leaves the style alone when the spacing is the same but for floating-point noise. The
    // tolerance is relative above 1 and absolute below it: 1.4e-11 for a spacing of 14, 1e-12 for
    // 0.5.
    if (std::fabs(newSpacing - quick.m_spacing) > 1e-12 * std::max(1.0, std::fabs(newSpacing))) {
      // The style and the variable keep the spacing at scale 1: the next run multiplies it by
      // the drawing scale again.
      tqSetDimdli(value);
      quick.m_spacing = newSpacing;
    }
  }
  quick.m_arrangement = arrangement;
  return 1;
}

// The left list gets the selected layers that are not geometry layers; the right one gets the
// geometry layers, whether or not they are among the selected ones.
CTQAutoDimLayerModel::CTQAutoDimLayerModel(const CTQQuickDim& quick) {
  // GetNext returns the entry and advances pos, which becomes null after the last one and ends the
  // loop.
  for (POSITION pos = quick.m_selectedLayers.GetHeadPosition(); pos;) {
    const CString& layer = quick.m_selectedLayers.GetNext(pos);
    if (!quick.isGeometryLayer(layer)) left.push_back(layer);
  }
  for (POSITION pos = quick.m_geometryLayers.GetHeadPosition(); pos;) right.push_back(quick.m_geometryLayers.GetNext(pos));
  // Must stay the same case-blind order as in move, whose binary search relies on both lists being
  // sorted this way.
  auto byName = [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; };
  std::sort(left.begin(), left.end(), byName);
  std::sort(right.begin(), right.end(), byName);
}

// Works on its own copy of the indices, from the highest down, so that an erasure never shifts an
// entry still to be moved. From {A, B, C, D} the indices {2, 0, 2} become {0, 2}; C goes first,
// then A, leaving {B, D}.
void CTQAutoDimLayerModel::move(std::vector<CString>& from, std::vector<CString>& to, std::vector<int> indices) {
  std::sort(indices.begin(), indices.end());
  // Without this a repeated index would also move the entry that slid into the freed place.
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
    if (*it < 0 || *it >= static_cast<int>(from.size())) continue;
    // Copied, since the erasure below would invalidate a reference into the list.
    const CString name = from[static_cast<size_t>(*it)];
    from.erase(from.begin() + *it);
    // Inserting after equal names keeps the target sorted without sorting it again.
    to.insert(std::upper_bound(to.begin(), to.end(), name,
                               [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; }),
              name);
  }
}

// At least one geometry layer is required. The object's list is rebuilt from the right list and so
// takes on its alphabetical order.
int CTQAutoDimLayerModel::validate(CTQQuickDim& quick, int& message) const {
  if (right.empty()) {
    message = kTQAutoDimMsgLayers;
    return 0;
  }
  quick.m_geometryLayers.RemoveAll();
  for (const CString& layer : right) quick.m_geometryLayers.AddTail(layer);
  return 1;
}

// Brings stored values into the range the controls can show: a fillet style other than 1 becomes
// 0, and a circle mode outside 1 to 3 selects the first radio. Mode 0 gives circles off with radio
// 1 ready for when they are switched on.
CTQAutoDimFeatureModel::CTQAutoDimFeatureModel(const CTQQuickDim& quick)
    : chamfers(quick.m_chamfers),
      maxEdge(hostLength(quick.m_maxChamferEdge)),
      fillets(quick.m_fillets),
      filletStyle(quick.m_filletStyle == 1 ? 1 : 0),
      circles(quick.m_circleMode != 0),
      circleRadio(quick.m_circleMode >= 1 && quick.m_circleMode <= 3 ? quick.m_circleMode : 1) {}

// The largest chamfer edge must be a positive length even with chamfers switched off, and unlike
// the spacing it is stored without the drawing scale. Nothing is written before that check passes.
int CTQAutoDimFeatureModel::validate(CTQQuickDim& quick, int& message) const {
  double edge = 0.0;
  if (!readLength(maxEdge, edge) || edge <= 0.0) {
    message = kTQAutoDimMsgChamfer;
    return 0;
  }
  quick.m_maxChamferEdge = edge;
  quick.m_chamfers = chamfers;
  quick.m_fillets = fillets;
  quick.m_filletStyle = filletStyle == 1 ? 1 : 0;
  // Switch and radio share one number: circles off with the vertical radio chosen stores 0, so the
  // next dialog starts with the first radio again.
  quick.m_circleMode = circles ? circleRadio : 0;
  return 1;
}

// ---------------------------------------------------------------------------------------------
// Pages

CTQAutoDimKindPage::CTQAutoDimKindPage(CTQQuickDim& quick)
    : CTQAutoDimPage(IDD_TQ_AUTODIM_KIND, quick), m_model(quick) {}

BOOL CTQAutoDimKindPage::OnInitDialog() {
  CDialog::OnInitDialog();
  for (int i = 0; i < 6; ++i) {
    // The bitmaps are members of the page because a button only refers to its picture and does not
    // keep a copy.
    m_pictures[i].LoadMappedBitmap(static_cast<UINT>(kArrangementBitmaps[i]));
    if (auto* button = static_cast<CButton*>(GetDlgItem(kArrangementButtons[i]))) button->SetBitmap(m_pictures[i]);
  }
  SetDlgItemText(IDC_TQ_AUTODIM_SPACING_LABEL, tqDimMessage(kMsgSpacing));
  SetDlgItemText(IDC_TQ_AUTODIM_SPACING, m_model.spacing);
  press(m_model.arrangement);
  return TRUE;
}

// Selects one arrangement in buttons and model alike. It runs at start and on each click, so a
// stored number outside 0 to 5 is turned into 0 before the dialog uses it.
void CTQAutoDimKindPage::press(int arrangement) {
  if (arrangement < 0 || arrangement > 5) arrangement = 0;
  // The chosen button is marked by the indeterminate state, not by the checked one; code that
  // looks for BST_CHECKED would not find it.
  for (int i = 0; i < 6; ++i) CheckDlgButton(kArrangementButtons[i], i == arrangement ? BST_INDETERMINATE : BST_UNCHECKED);
  m_model.arrangement = arrangement;
  // Asks the model, so the arrangement must have been set just before. The spacing text stays in
  // its field while disabled.
  const BOOL enabled = m_model.spacingEnabled() ? TRUE : FALSE;
  if (CWnd* label = GetDlgItem(IDC_TQ_AUTODIM_SPACING_LABEL)) label->EnableWindow(enabled);
  if (CWnd* edit = GetDlgItem(IDC_TQ_AUTODIM_SPACING)) edit->EnableWindow(enabled);
}

BOOL CTQAutoDimKindPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  for (int i = 0; i < 6; ++i)
    if (id == kArrangementButtons[i] && HIWORD(wParam) == BN_CLICKED) {
      press(i);
      return TRUE;
    }
  return CDialog::OnCommand(wParam, lParam);
}

// Only the spacing has to be fetched here, as press has kept the arrangement current. It is also
// the only input this page can refuse, hence the fixed control to focus.
bool CTQAutoDimKindPage::validate(CString& message, int& control) {
  m_model.spacing = GetDlgItemText(IDC_TQ_AUTODIM_SPACING);
  int number = 0;
  if (m_model.validate(m_quick, number)) return true;
  message = tqDimMessage(number);
  control = IDC_TQ_AUTODIM_SPACING;
  return false;
}

CTQAutoDimLayerPage::CTQAutoDimLayerPage(CTQQuickDim& quick)
    : CTQAutoDimPage(IDD_TQ_AUTODIM_LAYERS, quick), m_model(quick) {}

BOOL CTQAutoDimLayerPage::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(IDC_TQ_AUTODIM_OTHER_LABEL, tqDimMessage(kMsgOtherLayers));
  SetDlgItemText(IDC_TQ_AUTODIM_GEOMETRY_LABEL, tqDimMessage(kMsgGeometryLayers));
  fill();
  return TRUE;
}

// Shows both model lists afresh. OnCommand uses list box rows as model indices, so the boxes must
// keep the order in which the names are added here.
void CTQAutoDimLayerPage::fill() {
  auto put = [this](int id, const std::vector<CString>& names) {
    auto* list = static_cast<CListBox*>(GetDlgItem(id));
    if (!list) return;
    list->ResetContent();
    for (const CString& name : names) list->AddString(name);
  };
  put(IDC_TQ_AUTODIM_OTHER_LAYERS, m_model.left);
  put(IDC_TQ_AUTODIM_GEOMETRY_LAYERS, m_model.right);
}

BOOL CTQAutoDimLayerPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if ((id == IDC_TQ_AUTODIM_TO_GEOMETRY || id == IDC_TQ_AUTODIM_TO_OTHER) && HIWORD(wParam) == BN_CLICKED) {
    const bool right = id == IDC_TQ_AUTODIM_TO_GEOMETRY;
    auto* list = static_cast<CListBox*>(GetDlgItem(right ? IDC_TQ_AUTODIM_OTHER_LAYERS : IDC_TQ_AUTODIM_GEOMETRY_LAYERS));
    if (!list) return TRUE;
    // GetSelCount answers -1 on a list box without multiple selection; the lower bound of 0 keeps
    // that from becoming a huge vector size.
    std::vector<int> rows(static_cast<size_t>(std::max(0, list->GetSelCount())));
    if (!rows.empty()) list->GetSelItems(static_cast<int>(rows.size()), rows.data());
    if (right)
      m_model.moveRight(rows);
    else
      m_model.moveLeft(rows);
    fill();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// Reads no controls: the arrow buttons change the model directly, and the list boxes only display
// it.
bool CTQAutoDimLayerPage::validate(CString& message, int& control) {
  int number = 0;
  if (m_model.validate(m_quick, number)) return true;
  message = tqDimMessage(number);
  control = IDC_TQ_AUTODIM_GEOMETRY_LAYERS;
  return false;
}

CTQAutoDimFeaturePage::CTQAutoDimFeaturePage(CTQQuickDim& quick)
    : CTQAutoDimPage(IDD_TQ_AUTODIM_FEATURES, quick), m_model(quick) {}

BOOL CTQAutoDimFeaturePage::OnInitDialog() {
  CDialog::OnInitDialog();
  // Radio and picture are paired by position, so both arrays must keep the same order.
  const int radios[5] = {IDC_TQ_AUTODIM_FILLET_CONCAVE, IDC_TQ_AUTODIM_FILLET_CONVEX, IDC_TQ_AUTODIM_CIRCLE_ACROSS,
                         IDC_TQ_AUTODIM_CIRCLE_HORIZONTAL, IDC_TQ_AUTODIM_CIRCLE_VERTICAL};
  const int bitmaps[5] = {161, 162, 160, 158, 159};
  for (int i = 0; i < 5; ++i) {
    m_pictures[i].LoadMappedBitmap(static_cast<UINT>(bitmaps[i]));
    if (auto* button = static_cast<CButton*>(GetDlgItem(radios[i]))) button->SetBitmap(m_pictures[i]);
  }
  CheckDlgButton(IDC_TQ_AUTODIM_CHAMFERS, m_model.chamfers ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(IDC_TQ_AUTODIM_MAX_EDGE, m_model.maxEdge);
  CheckDlgButton(IDC_TQ_AUTODIM_FILLETS, m_model.fillets ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_TQ_AUTODIM_FILLET_CONCAVE, m_model.filletStyle == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_TQ_AUTODIM_FILLET_CONVEX, m_model.filletStyle == 1 ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(IDC_TQ_AUTODIM_CIRCLES, m_model.circles ? BST_CHECKED : BST_UNCHECKED);
  for (int i = 0; i < 3; ++i) CheckDlgButton(kCircleRadios[i], m_model.circleRadio == i + 1 ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(IDC_TQ_AUTODIM_CIRCLE_GROUP, tqDimMessage(kMsgCircles));
  SetDlgItemText(IDC_TQ_AUTODIM_CHAMFER_GROUP, tqDimMessage(kMsgChamfers));
  SetDlgItemText(IDC_TQ_AUTODIM_FILLET_GROUP, tqDimMessage(kMsgFillets));
  // The three boxes share one caption; the group titles set above tell them apart.
  for (int id : {IDC_TQ_AUTODIM_CHAMFERS, IDC_TQ_AUTODIM_FILLETS, IDC_TQ_AUTODIM_CIRCLES})
    SetDlgItemText(id, tqDimMessage(kMsgDimension));
  SetDlgItemText(IDC_TQ_AUTODIM_MAX_EDGE_LABEL, tqDimMessage(kMsgLargestChamfer));
  // Must follow the check marks set above, because it reads them from the controls.
  enableRadios();
  return TRUE;
}

// Goes by the check boxes rather than the model, which learns of clicks only in validate.
void CTQAutoDimFeaturePage::enableRadios() {
  const BOOL fillets = IsDlgButtonChecked(IDC_TQ_AUTODIM_FILLETS) == BST_CHECKED;
  const BOOL circles = IsDlgButtonChecked(IDC_TQ_AUTODIM_CIRCLES) == BST_CHECKED;
  for (int id : {IDC_TQ_AUTODIM_FILLET_CONCAVE, IDC_TQ_AUTODIM_FILLET_CONVEX})
    if (CWnd* radio = GetDlgItem(id)) radio->EnableWindow(fillets);
  for (int id : kCircleRadios)
    if (CWnd* radio = GetDlgItem(id)) radio->EnableWindow(circles);
}

BOOL CTQAutoDimFeaturePage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if ((id == IDC_TQ_AUTODIM_FILLETS || id == IDC_TQ_AUTODIM_CIRCLES) && HIWORD(wParam) == BN_CLICKED) {
    enableRadios();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

bool CTQAutoDimFeaturePage::validate(CString& message, int& control) {
  m_model.chamfers = IsDlgButtonChecked(IDC_TQ_AUTODIM_CHAMFERS) == BST_CHECKED;
  m_model.maxEdge = GetDlgItemText(IDC_TQ_AUTODIM_MAX_EDGE);
  m_model.fillets = IsDlgButtonChecked(IDC_TQ_AUTODIM_FILLETS) == BST_CHECKED;
  m_model.filletStyle = IsDlgButtonChecked(IDC_TQ_AUTODIM_FILLET_CONCAVE) == BST_CHECKED ? 1 : 0;
  m_model.circles = IsDlgButtonChecked(IDC_TQ_AUTODIM_CIRCLES) == BST_CHECKED;
  // If no radio is checked, the model keeps its earlier choice, so circleRadio stays within 1 to
  // 3.
  for (int i = 0; i < 3; ++i)
    if (IsDlgButtonChecked(kCircleRadios[i]) == BST_CHECKED) m_model.circleRadio = i + 1;
  int number = 0;
  if (m_model.validate(m_quick, number)) return true;
  message = tqDimMessage(number);
  control = IDC_TQ_AUTODIM_MAX_EDGE;
  return false;
}

// ---------------------------------------------------------------------------------------------
// The dialog

CRect CTQAutoDimDialog::s_lastRect;

CTQAutoDimDialog::CTQAutoDimDialog(CTQQuickDim& quick, CWnd* parent)
    : CDialog(IDD_TQ_AUTODIM, parent), m_quick(quick) {}

CTQAutoDimDialog::~CTQAutoDimDialog() = default;

BOOL CTQAutoDimDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // The rectangle is empty until the dialog has been closed once; until then the template's
  // placement stands.
  if (!s_lastRect.IsRectEmpty()) MoveWindow(s_lastRect);
  SetWindowText(tqDimMessage(kAutoMsgCaption));
  SetDlgItemText(IDOK, tqDimMessage(kAutoMsgOk));
  SetDlgItemText(IDCANCEL, tqDimMessage(kAutoMsgCancel));
  SetDlgItemText(IDC_TQ_AUTODIM_HELP, tqDimMessage(kAutoMsgHelp));
  auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(IDC_TQ_AUTODIM_TABS));
  // The order of the pages must match tabTexts, since a tab's index is used directly as the page's
  // index.
  m_pages.push_back(std::make_unique<CTQAutoDimKindPage>(m_quick));
  m_pages.push_back(std::make_unique<CTQAutoDimLayerPage>(m_quick));
  m_pages.push_back(std::make_unique<CTQAutoDimFeaturePage>(m_quick));
  const int tabTexts[3] = {kMsgArrangementTab, kMsgLayerTab, kMsgFeatureTab};
  CRect area;
  if (tabs) {
    for (int i = 0; i < 3; ++i) tabs->InsertItem(i, tqDimMessage(tabTexts[i]));
    tabs->GetWindowRect(&area);
    // The pages are children of the dialog, not of the tab control, so the area is needed in
    // dialog coordinates. A tab control at (10, 10) to (310, 210) with tabs 20 high leaves (14,
    // 34) to (306, 206) for the pages.
    ScreenToClient(&area);
    CRect first;
    if (tabs->GetItemRect(0, &first)) area.top += first.Height();
    area.DeflateRect(4, 4);
  }
  for (auto& page : m_pages) {
    // CDialog keeps the template number passed to its constructor in m_nIDHelp, so each page is
    // created from its own template.
    page->Create(page->m_nIDHelp, this);
    page->MoveWindow(area, FALSE);
    page->ShowWindow(SW_HIDE);
  }
  showPage(0);
  return TRUE;
}

// Switches pages for tab clicks and for refused input alike. The range check also covers the -1
// that a tab control without a selection reports.
void CTQAutoDimDialog::showPage(int index) {
  if (index < 0 || index >= static_cast<int>(m_pages.size())) return;
  if (m_visible >= 0) m_pages[static_cast<size_t>(m_visible)]->ShowWindow(SW_HIDE);
  m_pages[static_cast<size_t>(index)]->ShowWindow(SW_SHOW);
  m_visible = index;
  // Needed when OnOK changes the page. Selecting a tab by code sends no TCN_SELCHANGE, so this
  // does not come back through OnNotify.
  if (auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(IDC_TQ_AUTODIM_TABS))) tabs->SetCurSel(index);
}

BOOL CTQAutoDimDialog::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (!header || header->idFrom != IDC_TQ_AUTODIM_TABS) return FALSE;
  // Sent after the selection has changed, so GetCurSel already gives the new tab.
  if (header->code == TCN_SELCHANGE)
    if (auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(IDC_TQ_AUTODIM_TABS))) showPage(tabs->GetCurSel());
  *result = 0;
  return TRUE;
}

BOOL CTQAutoDimDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_TQ_AUTODIM_HELP && HIWORD(wParam) == BN_CLICKED) {
    // The button and the F1 key share one handler, which ignores its argument; null is therefore
    // fine here.
    OnHelpInfo(nullptr);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CTQAutoDimDialog::OnHelpInfo(HELPINFO*) {
  if (TQKernelSrv* kernel = tqKernelSrv()) kernel->showHelp(kAutoHelpContext, "MEASURA.HLP");
  return TRUE;
}

void CTQAutoDimDialog::OnOK() {
  for (size_t i = 0; i < m_pages.size(); ++i) {
    CString message;
    int control = 0;
    if (m_pages[i]->validate(message, control)) continue;
    // The page has to be visible before its control can take the focus below.
    showPage(static_cast<int>(i));
    if (!message.IsEmpty()) MessageBox(message, "Torqvane-Zelko", MB_OK | MB_ICONEXCLAMATION);
    if (CWnd* focus = m_pages[i]->GetDlgItem(control)) focus->SetFocus();
    return;
  }
  close(IDOK);
}

void CTQAutoDimDialog::OnCancel() { close(IDCANCEL); }

// Stands in for the base class's OnOK and OnCancel. The rectangle has to be read while the
// dialog's window still exists; the page objects themselves live on until the dialog object goes.
void CTQAutoDimDialog::close(int result) {
  for (auto& page : m_pages) page->DestroyWindow();
  GetWindowRect(&s_lastRect);
  EndDialog(result);
}

bool tqRunAutoDimDialog(CTQQuickDim& quick) {
  // Declared before the dialog so that the module's resources are in force while templates,
  // pictures and texts load, and are released only after the dialog is gone.
  CTQResourceOverride resources;
  CTQAutoDimDialog dialog(quick);
  // Cancel and a dialog that could not be created both give false.
  return dialog.DoModal() == IDOK;
}
