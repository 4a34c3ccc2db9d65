// The core's two list dialogs, opened for every module through the interaction service:
// CTQListSelectDlg picks an item of a list or takes a free text instead; CTQStringMapDlg edits
// the values of key/value pairs in place, and copies and pastes all values between dialogs.
#pragma once

#include "core/listedit.h"
#include "mfc/collections.h"
#include "mfc/dialog.h"

class CTQListSelectDlg : public CDialog {
 public:
  explicit CTQListSelectDlg(CWnd* parent = nullptr);

  int userTextEntered = 0;
  int editHasFocus = 0;
  int allowUserText = 1;
  // Before the dialog opens: the label of the free text; afterwards the result text.
  CString currentText;
  CString title;
  int selectedIndex = -1;
  CStringList items;

  CButton okButton;
  CButton cancelButton;
  CStatic label;
  CEdit edit;
  CListBox list;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnHelpInfo(HELPINFO* info) override;
};

class CTQStringMapDlg : public CDialog {
 public:
  explicit CTQStringMapDlg(CWnd* parent = nullptr);

  CButton pasteButton;
  CButton copyButton;
  CMapStringCtrl list;
  CStringList keys;
  CStringList* values = nullptr;
  CString title;
  const CArray<int, int>* editFlags = nullptr;
  int showCopyPaste = 0;

  // 0 (nothing kept but the option and flags) when values is null, the keys are empty or the
  // two lists differ in length; else 1.
  int setup(const char* dialogTitle, const char* keyHeading, const char* valueHeading, CStringList* keyList,
            CStringList* valueList, const CArray<int, int>* flags, int copyPaste);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnDestroy() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnHelpInfo(HELPINFO* info) override;

 private:
  void onCopy();
  void onPaste();
};

// The state the key/value dialog keeps while the core is loaded: where it was last closed and
// the values of the last Copy.
CRect& tqLastStringMapRect();
CStringList& tqStringMapClipboard();
