// DiagnosticsDialog: the main window of sysprobe. A resizable window with a toolbar, the report
// tree, a progress bar and the Export, Send and Close buttons; the live report skeleton whose
// sections are gathered when first expanded (or all by refreshAll); the commands of the toolbar
// and accelerators, Find, and the double-click actions on report lines.
#pragma once

#include <functional>

#include "diagnostics/report_file.h"
#include "diagnostics/resizable_dialog.h"
#include "diagnostics/sections.h"
#include "mfc/finddialog.h"
#include "mfc/progress.h"
#include "mfc/toolbar.h"
#include "mfc/treectrl.h"

class DiagnosticsApp;

// The Find dialog: the search text (1004), "Match &case" (1005), "&Find Next" enabled for a text.
class FindDialog : public CFindTextDialog {
public:
  explicit FindDialog(CWnd* parent = nullptr);
  BOOL OnHelpInfo(HELPINFO* info) override;
};

// The search of the report tree (Find and Find Next): the first item after the selection whose
// text contains `text`, as described at findText. Null when nothing is found. `unfold`, when
// given, runs on every item before the search enters its children (a section not yet gathered
// is gathered there, so that folded sections are searched too).
HTREEITEM findInTree(const CTreeCtrl& tree, const CString& text, bool matchCase,
                     const std::function<void(HTREEITEM)>& unfold = {});

class DiagnosticsDialog : public ResizableDialog {
public:
  static constexpr const char* kPlaceholder = "Refreshing information...";

  explicit DiagnosticsDialog(DiagnosticsApp& app, CWnd* parent = nullptr);

  DiagnosticsApp& app() { return m_app; }
  CTreeCtrl& tree() { return m_tree; }

  // Applied before the window runs.
  CString m_savedReportPath;
  bool m_stayOnTop = false;
  // Set when the saved report could not be read (the window then closes at once).
  bool m_loadFailed = false;
  bool m_reportFailed = false;   // an Export or Send failed: the program ends with exit status 1

  // Sections and the report file (replaceable by tests).
  SectionFills m_fills;
  ReportFileOps m_reportFile;

  // Contact fields read at start ("SOFTWARE\Dulmo\-UserInfo" of HKEY_CURRENT_USER).
  CString m_customerName, m_companyName, m_phoneFax, m_email;
  // Set and used by the sections and the double-click actions.
  CString m_programFilesFolder;
  HTREEITEM m_solidEdgeStatusItem = nullptr;
  DWORD m_solidEdgeProcessId = 0;
  HTREEITEM m_addinVersionItem = nullptr;
  CString m_addinDllPath;
  // Find state.
  CString m_findText;
  bool m_matchCase = false;
  bool m_inModal = false;   // Find, Find Next or Help is showing its dialog or message

  // Fillable nodes; null when never created or already filled.
  HTREEITEM m_nodeOperatingSystem = nullptr, m_nodeHardware = nullptr, m_nodeFileVersions = nullptr,
            m_nodeSystem = nullptr, m_nodeSystem32 = nullptr, m_nodeInstallShield = nullptr,
            m_nodeInstaller = nullptr, m_nodeLocalMachine = nullptr, m_nodeCurrentUser = nullptr,
            m_nodeClassesRoot = nullptr, m_nodeCadSystems = nullptr, m_nodeTorqvane = nullptr,
            m_nodeVeldaris = nullptr;

  bool isSavedReport() const { return !m_savedReportPath.IsEmpty(); }
  // Appends a node with its placeholder child, which makes it expandable.
  HTREEITEM appendFillable(const char* text, HTREEITEM parent = TVI_ROOT);
  void buildLiveSkeleton();
  // Enables (true) or disables the toolbar and the tree, and for a live report the three buttons.
  void setBusy(bool enable);
  // Fills the expanded node when it is a fillable node not yet filled.
  void fillSection(HTREEITEM node);
  // The same without disabling the window (the caller has done so).
  void fillNode(HTREEITEM node);
  // Gathers every section anew (the tree built again), with the progress bar shown.
  void refreshAll();
  // The search for the Find commands: selects the hit and focuses the tree.
  bool findText();

  // Commands.
  void onRefresh();
  void onFind();
  void onFindNext();
  void onCopySelected();
  void onOpenSelectedFolder();
  void onHelp();
  void launchTool(UINT command);
  void onDoubleClick();
  void onSelectionChanged();
  // The help text (Help button and F1).
  CString helpText() const;
  // The tooltip of a toolbar command ("" for others).
  static const char* toolTipFor(UINT command);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL OnHelpInfo(HELPINFO* info) override;

  CToolBar m_toolbar;
  CTreeCtrl m_tree;
  CProgressCtrl m_progress;

private:
  void DoDataExchange(CDataExchange* dx) override;
  void buildLayout();
  void readContactFields();
  // Runs a fill when its node handle is set; then removes the placeholder and clears the handle.
  void runFill(HTREEITEM& handle, const SectionFills::Fill& fill);
  void showNotFound();

  DiagnosticsApp& m_app;
  CImageList m_images;
  CImageList m_disabledImages;
};
