// The module's six dialogs: the name and format of a new bill (101), the choice of a bill (102)
// or of an attribute (166), the deletion of a bill (103), the attributes shown for a position
// (164) and the question after a part's key attributes changed (165); the module's resources
// that hold their templates; and writing a value into an attribute chosen in dialog 166.
#pragma once

#include "mfc/collections.h"
#include "mfc/controls.h"
#include "mfc/dialog.h"
#include "mfc/listctrl.h"
#include "mfc/resources.h"

enum : int {
  IDD_TQ_BOMNAME = 101,
  IDD_TQ_BOMCHOOSE = 102,
  IDD_TQ_BOMDELETE = 103,
  IDD_TQ_POSATTRIBUTES = 164,
  IDD_TQ_KEYCHANGED = 165,
  IDD_TQ_ATTRCHOOSE = 166,
  IDC_TQ_BOMNAMEEDIT = 1000,
  IDC_TQ_BOMCHOOSELIST = 1001,
  IDC_TQ_BOMNAMELABEL = 1002,
  IDC_TQ_BOMFORMATLIST = 1003,
  IDC_TQ_ATTRCHOOSELIST = 1004,
  IDC_TQ_DELETELISTS = 1005,
  IDC_TQ_DELETEPOSITIONS = 1006,
  IDC_TQ_ATTRMOVELEFT = 1007,
  IDC_TQ_DELETETEXT = 1009,
  IDC_TQ_ATTRCHOSEN = 1009,
  IDC_TQ_KEYRESTORE = 1098,
  IDC_TQ_KEYAPPLYALL = 1099,
  IDC_TQ_ATTRMOVERIGHT = 1144,
  IDC_TQ_ATTRALL = 1145,
  IDC_TQ_ATTRALLLABEL = 1146,
  IDC_TQ_ATTRCHOSENLABEL = 1147,
  IDC_TQ_KEYCHANGEDTEXT = 1148,
  IDC_TQ_KEYQUESTION = 1149,
};

// The templates of the six dialogs, registered under the module's handle while it runs.
const mfc::ResourceSet& tqBomResources();

// 101: a new bill's name (not equal to an existing one, exact case) and its format, chosen by the
// formats' descriptions.
class CTQBomNameDlg : public CDialog {
 public:
  CTQBomNameDlg();
  CString name;           // in: the proposal; out: the name typed
  CStringList bomNames;   // the existing bills
  CStringList formats;    // the format files offered
  CString format;         // out: the chosen format file

  CEdit nameEdit;
  CListBox formatList;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnHelpInfo(HELPINFO* info) override;
};

// 102 and 166: one entry of a list (shown sorted); out: its index in the list given.
class CTQListChoiceDlg : public CDialog {
 public:
  // IDD_TQ_BOMCHOOSE or IDD_TQ_ATTRCHOOSE.
  explicit CTQListChoiceDlg(UINT templateId);
  CStringList items;
  int chosen = -1;

  CListBox list;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnHelpInfo(HELPINFO* info) override;

 private:
  int listId() const;
};

// 103: deleting a bill; both boxes start checked.
class CTQBomDeleteDlg : public CDialog {
 public:
  CTQBomDeleteDlg();
  CString bomName;
  int deleteLists = 1;
  int deletePositions = 1;

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnHelpInfo(HELPINFO* info) override;
};

// 164: the attributes shown for a position, moved between the list of all and the chosen ones.
class CTQPositionAttributesDlg : public CDialog {
 public:
  CTQPositionAttributesDlg();
  CStringArray names;
  CArray<int, int> chosen;   // in: preselected indices; out: the right list's order

  CListBox allList;
  CListBox chosenList;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnHelpInfo(HELPINFO* info) override;

 private:
  // The selected entry of `from` goes to the end of `to`; `from` selects the entry now at that
  // place, or its last.
  void move(CListBox& from, CListBox& to);
};

// 165: a part's key attributes changed. The answer is read when the window goes, so that Esc
// answers like OK: 1 puts the old values back, 2 changes every equal part.
class CTQKeyChangedDlg : public CDialog {
 public:
  CTQKeyChangedDlg();
  int result = 1;

  BOOL OnInitDialog() override;
  void OnDestroy() override;
  BOOL OnHelpInfo(HELPINFO* info) override;
};

// Picks a block reference and writes the text into the attribute chosen in dialog 166 (the
// attributes of [General] AttribFilter left out). 1 when written.
int tqWriteValueToAttribute(const char* text);
