// DiagnosticsDialog: window initialisation (toolbar, icons, layout, report, contact fields,
// title, stay-on-top), the live report skeleton, setBusy, the section fills and refreshAll.
#include "diagnostics/dialog.h"

#include <iterator>

#include "diagnostics/app.h"
#include "diagnostics/registry_key.h"
#include "diagnostics/report_file.h"
#include "diagnostics/resources.h"
#include "diagnostics/version_info.h"

// Keeps a reference to the application, which must therefore outlive the dialog; InitInstance
// ensures this by creating the dialog as a local.
DiagnosticsDialog::DiagnosticsDialog(DiagnosticsApp& app, CWnd* parent)
    : ResizableDialog(IDD_DIAGNOSTICS, parent),
      m_fills(SectionFills::standard()),
      m_reportFile(ReportFileOps::standard()),
      m_app(app) {}

void DiagnosticsDialog::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_TREE, m_tree);
  DDX_Control(dx, IDC_PROGRESS, m_progress);
}

BOOL DiagnosticsDialog::OnInitDialog() {
  ResizableDialog::OnInitDialog();

  // Without the toolbar the rest of the initialisation is skipped, since the code below works on
  // its control.
  if (!m_toolbar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS | CBRS_FLYBY) ||
      !m_toolbar.LoadToolBar(IDR_TOOLBAR))
    return TRUE;
  // For a separator the last argument is a width, so button 0 becomes a gap of no width.
  m_toolbar.SetButtonInfo(0, ID_FIRST_BUTTON, TBBS_SEPARATOR, 0);
  CToolBarCtrl& buttons = m_toolbar.GetToolBarCtrl();
  if (!m_app.m_isNT5) buttons.HideButton(ID_COMPMGMT);
  buttons.EnableButton(ID_OPEN_FOLDER, FALSE);
  buttons.EnableButton(ID_COPY_ITEM, FALSE);
  CBitmap bitmap;
  // The toolbar control only refers to its image lists, so they are members that live as long as
  // the dialog. The bitmaps can be locals, because Add copies their pixels. The colour given to
  // Add becomes transparent: magenta here, black in the disabled set.
  m_images.Create(24, 24, ILC_COLOR24 | ILC_MASK, 11, 0);
  if (bitmap.LoadBitmap(IDB_TOOLBAR)) m_images.Add(&bitmap, RGB(255, 0, 255));
  buttons.SetImageList(&m_images);
  buttons.SetHotImageList(&m_images);
  CBitmap disabled;
  m_disabledImages.Create(24, 24, ILC_COLOR24 | ILC_MASK, 11, 0);
  if (disabled.LoadBitmap(IDB_TOOLBAR_DISABLED)) m_disabledImages.Add(&disabled, RGB(0, 0, 0));
  buttons.SetDisabledImageList(&m_disabledImages);

  HICON icon = m_app.LoadIcon(IDR_MAINFRAME);
  SetIcon(icon, TRUE);
  SetIcon(icon, FALSE);

  buildLayout();

  if (isSavedReport()) {
    m_toolbar.GetToolBarCtrl().EnableButton(ID_REFRESH, FALSE);
    if (!m_reportFile.loadReport || !m_reportFile.loadReport(*this)) {
      m_loadFailed = true;
      // Posted rather than closed directly, so the dialog finishes initialising before it handles
      // the close. InitInstance turns m_loadFailed into exit code 1.
      PostMessage(WM_CLOSE);
      return TRUE;
    }
  } else {
    buildLiveSkeleton();
  }

  readContactFields();

  CString version;
  // The title is left as it is when the program file has no version.
  if (getFileVersionString(m_app.m_programPath, version)) SetWindowText(GetWindowText() + " " + version);

  if (m_stayOnTop) SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return TRUE;
}

void DiagnosticsDialog::buildLayout() {
  LayoutPane& root = rootPane(LayoutPane::VERTICAL, 5, 0);
  // Control id 0 places no window; the entry only reserves 34 units of height so that the tree
  // starts below the toolbar.
  addItem(root, 0, RSZ_FIXED_HEIGHT, 0, 34);   // the toolbar's band
  addItem(root, IDC_TREE, 0);
  auto row = std::make_unique<LayoutPane>(LayoutPane::HORIZONTAL, 5, 0);
  addItem(*row, IDC_PROGRESS, 0);
  // The buttons keep their size and the progress bar has no fixed width, so the bar absorbs each
  // change of the window's width.
  for (int id : {IDC_EXPORT, IDC_SEND, IDC_CLOSE}) addItem(*row, id, RSZ_FIXED_WIDTH | RSZ_FIXED_HEIGHT);
  addPane(root, std::move(row), RSZ_FIXED_HEIGHT);
  relayout();
}

void DiagnosticsDialog::readContactFields() {
  m_customerName.Empty();
  m_companyName.Empty();
  m_phoneFax.Empty();
  m_email.Empty();
  RegistryKey key;
  // The fields were emptied first, so without the key they are empty rather than left over from an
  // earlier read.
  if (!key.open(HKEY_CURRENT_USER, "SOFTWARE\\Dulmo\\-UserInfo")) return;
  key.readString("Customer name", m_customerName);
  key.readString("Company name", m_companyName);
  key.readString("Phone/Fax", m_phoneFax);
  key.readString("E-mail", m_email);
}

// The placeholder child gives an unfilled section something to expand, and that expansion triggers
// the fill. It has to be the first child, because runFill deletes the first child after the fill.
HTREEITEM DiagnosticsDialog::appendFillable(const char* text, HTREEITEM parent) {
  HTREEITEM node = m_tree.InsertItem(text, parent);
  m_tree.InsertItem(kPlaceholder, node);
  return node;
}

// Sets up the handles that fillNode and refreshAll look sections up by. "Veldaris" is inserted
// after its parent's placeholder, which therefore stays the first child. "Registry" itself has
// neither placeholder nor handle, as only its three children are filled.
void DiagnosticsDialog::buildLiveSkeleton() {
  m_nodeOperatingSystem = appendFillable("Operating System");
  m_nodeHardware = appendFillable("Hardware");
  m_nodeCadSystems = appendFillable("CAD Systems");
  m_nodeTorqvane = appendFillable("Torqvane");
  m_nodeVeldaris = appendFillable("Veldaris", m_nodeTorqvane);
  HTREEITEM registry = m_tree.InsertItem("Registry");
  m_nodeLocalMachine = appendFillable("LOCAL_MACHINE", registry);
  m_nodeCurrentUser = appendFillable("CURRENT_USER", registry);
  m_nodeClassesRoot = appendFillable("CLASSES_ROOT", registry);
}

// Brackets the gathering of data, so the user cannot start another command from the toolbar, tree
// or buttons meanwhile. There is no nesting count: the first call with true enables everything
// again, so callers must not nest.
void DiagnosticsDialog::setBusy(bool enable) {
  m_toolbar.EnableWindow(enable);
  m_tree.EnableWindow(enable);
  if (isSavedReport()) return;
  for (int id : {IDC_EXPORT, IDC_SEND, IDC_CLOSE})
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(enable);
}

// Fills a section at most once: a null handle means filled or not created, and the handle is
// cleared at the end. It is taken by reference so that the dialog's own member is cleared. With an
// unset fill the section merely loses its placeholder.
void DiagnosticsDialog::runFill(HTREEITEM& handle, const SectionFills::Fill& fill) {
  if (!handle) return;
  HTREEITEM node = handle;
  if (fill) fill(*this, node);
  // Done after the fill, when the placeholder is still first as long as the fill appends its
  // lines. Calling this on a node without a placeholder would delete real content.
  m_tree.DeleteItem(m_tree.GetChildItem(node));
  // What the system said reaches the window and the report with its control characters escaped.
  showTextsEscaped(m_tree, node);
  handle = nullptr;
}

// Entry for a single expansion. The search calls fillNode directly, because findText already holds
// the busy state over the whole walk and enabling the window after each section would break it.
void DiagnosticsDialog::fillSection(HTREEITEM node) {
  if (isSavedReport() || !node) return;
  setBusy(false);
  fillNode(node);
  setBusy(true);
}

void DiagnosticsDialog::fillNode(HTREEITEM node) {
  if (isSavedReport() || !node) return;
  // Pairs a handle member with its fill through member pointers, so the table can be static and
  // serve whichever dialog object runs the lookup.
  struct Row {
    HTREEITEM DiagnosticsDialog::*handle;
    SectionFills::Fill SectionFills::*fill;
  };
  static const Row rows[] = {
      {&DiagnosticsDialog::m_nodeOperatingSystem, &SectionFills::operatingSystem},
      {&DiagnosticsDialog::m_nodeHardware, &SectionFills::hardware},
      {&DiagnosticsDialog::m_nodeFileVersions, &SectionFills::fileVersions},
      {&DiagnosticsDialog::m_nodeSystem, &SectionFills::system},
      {&DiagnosticsDialog::m_nodeSystem32, &SectionFills::system32},
      {&DiagnosticsDialog::m_nodeInstallShield, &SectionFills::installShield},
      {&DiagnosticsDialog::m_nodeInstaller, &SectionFills::installer},
      {&DiagnosticsDialog::m_nodeLocalMachine, &SectionFills::localMachine},
      {&DiagnosticsDialog::m_nodeCurrentUser, &SectionFills::currentUser},
      {&DiagnosticsDialog::m_nodeClassesRoot, &SectionFills::classesRoot},
      {&DiagnosticsDialog::m_nodeCadSystems, &SectionFills::cadSystems},
      {&DiagnosticsDialog::m_nodeTorqvane, &SectionFills::installations},
      {&DiagnosticsDialog::m_nodeVeldaris, &SectionFills::knowledgeBase},
  };
  for (const Row& row : rows)
    if (this->*row.handle == node) {
      // Passes the member itself, not the local copy in node, so that runFill can mark the section
      // as filled. Handles that are null cannot match, as node was checked above.
      runFill(this->*row.handle, m_fills.*row.fill);
      break;
    }
}

void DiagnosticsDialog::refreshAll() {
  // Ordered so that the operating-system fill creates the nodes of the fills after it.
  const std::pair<HTREEITEM DiagnosticsDialog::*, SectionFills::Fill SectionFills::*> order[] = {
      {&DiagnosticsDialog::m_nodeCadSystems, &SectionFills::cadSystems},
      {&DiagnosticsDialog::m_nodeCurrentUser, &SectionFills::currentUser},
      {&DiagnosticsDialog::m_nodeLocalMachine, &SectionFills::localMachine},
      {&DiagnosticsDialog::m_nodeClassesRoot, &SectionFills::classesRoot},
      {&DiagnosticsDialog::m_nodeHardware, &SectionFills::hardware},
      {&DiagnosticsDialog::m_nodeTorqvane, &SectionFills::installations},
      {&DiagnosticsDialog::m_nodeVeldaris, &SectionFills::knowledgeBase},
      {&DiagnosticsDialog::m_nodeOperatingSystem, &SectionFills::operatingSystem},
      {&DiagnosticsDialog::m_nodeInstallShield, &SectionFills::installShield},
      {&DiagnosticsDialog::m_nodeInstaller, &SectionFills::installer},
      {&DiagnosticsDialog::m_nodeFileVersions, &SectionFills::fileVersions},
      {&DiagnosticsDialog::m_nodeSystem, &SectionFills::system},
      {&DiagnosticsDialog::m_nodeSystem32, &SectionFills::system32},
  };
  if (isSavedReport()) return;
  // Every section is gathered anew: the report says what the system says now (Refresh, Export and
  // Send), not what it said when the section was first expanded.
  for (const auto& [handle, fill] : order) this->*handle = nullptr;
  // These refer to tree items and findings of the old report. They are dropped before the tree is
  // emptied, so that a double-click cannot act on an item that is gone.
  m_solidEdgeStatusItem = m_addinVersionItem = nullptr;
  m_solidEdgeProcessId = 0;
  m_addinDllPath.Empty();
  m_tree.DeleteAllItems();
  buildLiveSkeleton();
  setBusy(false);
  // One step per row, 13 in all. A row whose node was not created still advances the bar, so it
  // reaches the end either way.
  m_progress.SetRange32(0, static_cast<int>(std::size(order)));
  m_progress.SetStep(1);
  m_progress.SetPos(0);
  m_progress.ShowWindow(SW_SHOW);
  for (const auto& [handle, fill] : order) {
    // The handle is read when its turn comes, not before the loop; this is how nodes created by an
    // earlier fill of the same pass get filled too.
    runFill(this->*handle, m_fills.*fill);
    m_progress.StepIt();
  }
  m_progress.ShowWindow(SW_HIDE);
  setBusy(true);
}
