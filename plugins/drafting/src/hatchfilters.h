// The Hatch Filters dialog (template 101): a filter's name and its layers, moved between the
// filter's list (left) and the available layers (right) with "<<" and ">>" or a double click.
#pragma once

#include "mfc/collections.h"
#include "mfc/controls.h"
#include "mfc/dialog.h"
#include "mfc/listctrl.h"
#include "mfc/resources.h"

enum : int {
  IDD_TQ_HATCHFILTERS = 101,
  IDC_TQ_HF_AVAILABLE = 1000,
  IDC_TQ_HF_FILTER = 1001,
  IDC_TQ_HF_ADD = 1002,
  IDC_TQ_HF_REMOVE = 1003,
  IDC_TQ_HF_NAME = 1004,
  IDC_TQ_HF_NAME_LABEL = 1005,
};

// The dialog's template, registered with the module's other dialogs.
mfc::DialogTemplate tqHatchFiltersTemplate();

class CTQHatchFiltersDlg : public CDialog {
 public:
  CTQHatchFiltersDlg() : CDialog(IDD_TQ_HATCHFILTERS) {}

  CString m_name;
  CStringList m_filterLayers;     // filled by OK in display order
  CStringList m_availableLayers;

  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnHelpInfo(HELPINFO* info) override;

 private:
  // Moves the selected rows of one list to the other.
  void moveSelected(CListBox& from, CListBox& to);
  // OK is enabled with a name and at least one filter layer.
  void updateOk();

  CListBox m_available, m_filter;
  CEdit m_nameEdit;
};
