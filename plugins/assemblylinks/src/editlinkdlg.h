// The Edit link dialog (template 101): a link's orientation, extrusion with its high and low
// offsets, angle and explode factor. Each "Set <" button takes the edits and closes the dialog
// with its own id, so that the caller can ask the value in the drawing and show it again.
#pragma once

#include "mfc/dialog.h"
#include "mfc/resources.h"

enum : int {
  IDD_SL_EDITLINK = 101,
  IDC_SL_ORIENT_STATE = 1000,
  IDC_SL_OFFSET_LABEL = 1001,
  IDC_SL_EXTRUSION = 1002,
  IDC_SL_ORIENT_LABEL = 1004,
  IDC_SL_HIGH = 1005,
  IDC_SL_LOW = 1006,
  IDC_SL_ANGLE_LABEL = 1008,
  IDC_SL_ANGLE = 1009,
  IDC_SL_PICK_ORIENT = 1010,
  IDC_SL_PICK_EXTRUSION = 1011,
  IDC_SL_PICK_ANGLE = 1012,
  IDC_SL_EXPLODE_LABEL = 1013,
  IDC_SL_EXPLODE = 1014,
  IDC_SL_PICK_EXPLODE = 1015,
};

// The values the dialog shows and edits.
struct LinkValues {
  double extrusion = 0, highOffset = 0, lowOffset = 0, angle = 0, explodeFactor = 0;
  int orientation = 1;
};

class CTQEditLinkDlg : public CDialog {
 public:
  explicit CTQEditLinkDlg(const LinkValues& values, CWnd* parent = nullptr);

  // The values of the edits when the dialog last closed; the angle in the drawing's angle units
  // is read back in radians (false in `angleRead` when it could not be read). A field left as it
  // was shown keeps its value exactly (the texts round it).
  LinkValues read(bool& angleRead) const;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnHelpInfo(HELPINFO* info) override;

 private:
  void keepTexts();
  CString readField(int i, double& value) const;

  LinkValues m_values;
  CString m_shown[5];
  CString m_texts[5];
};

// Runs the dialog with the module's resources; the close result.
INT_PTR runEditLinkDialog(CTQEditLinkDlg& dialog);

// The module's dialog templates.
const mfc::ResourceSet& slResources();
