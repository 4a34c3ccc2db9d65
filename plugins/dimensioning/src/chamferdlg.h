// The chamfer text dialog CTQDimChamferDlg (template 131): the chamfer texts of the configuration
// in a list, the text in an edit field. A list choice puts the chosen text and "%%d" into the
// field, a double-click takes it at once; OK answers the field, Cancel the initial text.
#pragma once

#include "chamfer.h"
#include "mfc/controls.h"
#include "mfc/dialog.h"
#include "mfc/listctrl.h"

class CTQDimChamferDlg : public CDialog {
 public:
  // The initial text and the configured texts ([Environment] TQDimChamfer).
  CTQDimChamferDlg(const CString& initial, const CStringList& configured, CWnd* parent = nullptr);

  // The dialog's text after it closed: the field on OK, the initial text on Cancel.
  const CString& text() const { return model_.result(); }

  CListBox list;
  CEdit edit;
  CButton okButton;
  CButton cancelButton;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnHelpInfo(HELPINFO* info) override;

 private:
  CTQDimChamferModel model_;
};

// The configured chamfer texts of [Environment] TQDimChamfer.
void tqDimChamferTexts(CStringList& texts);
