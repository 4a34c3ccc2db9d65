// The Super Layer Properties dialog (TQSLAYERS): the layer groups of the drawing with their five
// states (on, frozen, frozen in new viewports, locked, plotted) shown as icons that a click
// toggles, names edited in place, new groups and the group that becomes current. Nothing is
// written before OK; OK writes renames, new groups, states and the current group, in this order.
#pragma once

#include "core/listedit.h"
#include "core/superlayers.h"
#include "mfc/dialog.h"

class CTQSuperLayer;

// The report list of the groups: column 0 the name (edited in place), columns 1 to 5 the states
// as "1", "0" or another text for mixed; each row's item data is the position of its group in
// the dialog's list, or -1 for a group made with New... that does not exist yet.
class CTQLayerListCtrl : public CListCtrl, public CTQFlyEditHost {
 public:
  CTQLayerListCtrl();

  void insertColumns();
  // A row for the group at its sorted place; answers the row.
  int addRow(const CTQSuperLayer& record, int itemData);
  int getRow(int row, CString* name, int* frozen, int* locked, int* off, int* frozenInNewViewports, int* plot,
             int* itemData);
  // 1 and the first row named so (case-insensitive).
  int findRow(const char* name, int* row);
  int getFocusedRow();
  void setFocusedRow(int row);
  // 1 and the cell under the point (client coordinates).
  int hitTest(int x, int y, int* row, int* column);
  void beginEdit();
  // Closes the open editor without taking its text.
  void closeEditor();
  // The open editor's text ("" when none is open).
  CString editorText();

  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  CTQFlyEdit* m_editor = nullptr;
  int m_columnCount = 0;
  int m_editColumn = -1;
  int m_editRow = -1;
  int m_editCol = -1;
  int m_width = 0;
  HICON m_icons[15] = {};

 private:
  void toggleCell(int row, int column);
};

class CTQSuperLayerDlg : public CDialog {
 public:
  CTQSuperLayerDlg();

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  void onNew();
  void onCurrent();
  void onHelp();
  // Ends the edit of a name when the name is valid and no other row has it; else a beep.
  int commitName();

  CButton m_ok, m_cancel, m_help, m_new, m_current;
  CStatic m_currentText;
  CTQLayerListCtrl m_list;
  CString m_currentGroup;
  CTQSuperLayerList m_groups;
};

// TQSLAYERS: the dialog; after OK the display is refreshed.
void cmdSLayers();
