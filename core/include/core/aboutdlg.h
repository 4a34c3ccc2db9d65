// CTQAboutDlg: the core's About dialog, which is also the system-information window of the
// installation: a tree of the product version, the active configuration, the folders, the
// drawing's and the file's configuration, the services, the CAD host, the installed components
// and the operating system, which Save writes as indented text (two blanks per level, CR LF).
// Dragging the dialog by its caption left and right in four turns of more than 20 pixels each
// shows, at every third opening, the install disk's video in place of the tree.
#pragma once

#include <cstdio>

#include "mfc/controls.h"
#include "mfc/dialog.h"
#include "mfc/treectrl.h"
#include "core/aviplayer.h"

class CTQAboutDlg : public CDialog {
 public:
  explicit CTQAboutDlg(CWnd* parent = nullptr);

  CButton cancelButton;
  CButton saveButton;
  CTQAviPlayer video;
  CStatic titleText;
  CTreeCtrl tree;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnHelpInfo(HELPINFO* info) override;
  // The drag gesture, then the dialog's own handling.
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  // Every third opening: 1 and the install disk's "setup.dat" ([Xav] InstallDisk of WIN.INI)
  // when that file exists.
  int findInstallVideo(CString& path);

  // The drag gesture: turns counted, the screen x of the last turn and of the last move
  // (0: none yet), the direction (-1 left, +1 right, 0 not yet) and whether it still holds.
  int swingCount = 0;
  int turnX = 0;
  int lastX = 0;
  int direction = 0;
  int gestureValid = 0;

  // "%d.%d.%d.%d" of the file's version resource; 0 (text unchanged) when it has none.
  static int fileVersionText(CString path, CString& text);
  // The lines of the active configuration file under `parent`; 0 when it cannot be read.
  int addConfigFileLines(HTREEITEM parent);
  // The "System" branch of [General] SystemFiles.
  void addSystemFiles(HTREEITEM parent);
  void onSave();
  // The item and its following siblings, each line after 2 x depth blanks, children indented.
  void saveItems(HTREEITEM item, CString& text, int depth);

 private:
  HTREEITEM add(const CString& text, HTREEITEM parent = TVI_ROOT) { return tree.InsertItem(text, parent); }
};

// Times the dialog was opened since the core was loaded.
int& tqAboutOpenCount();
// The ABOUT command: the dialog, modal, with the core's resources.
void tqRunAboutDialog();
