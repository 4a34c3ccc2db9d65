// The option toolbar window CTQOptionBarDlg and its controls: a row of keyword buttons, then the
// title and entries of a layout section as buttons, labelled combo boxes, gaps and row breaks,
// sized around its controls and placed at the saved position within the screen.
#pragma once

#include <string>
#include <vector>

#include "mfc/combobox.h"
#include "mfc/controls.h"
#include "mfc/dialog.h"
#include "optbarapp.h"

// Template and controls of the toolbar window.
enum : int {
  IDD_TQ_OPTIONBAR = 103,
  IDB_TQ_OPTBAR_BUTTON = 104,
  IDC_TQ_OPTBAR_MEASURE = 1005,   // combo box: row height, combo width, focus keeper
  IDC_TQ_OPTBAR_DEFAULT = 1006,   // push button: font of buttons and labels; does nothing
  kOptbarFirstItemId = 10000,
  kOptbarMaxItems = 100,
  kOptbarFocusQuery = 0x7101,
};

// One control's record.
struct OptbarItem {
  enum Kind { kButton = 1, kSendCombo = 2, kSetCombo = 3 };
  int kind = kButton;
  std::string text;        // button action, or the combo's NAME/action
  std::string indexText;   // 1-based chosen entry, "0" for free text
  std::string value;       // chosen send value or typed text
  std::vector<std::string> sendValues;
};

// Owner-drawn button with its text (or a picture).
class CTQBarButton : public CButton {
 public:
  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
  void PostNcDestroy() override;
};

// Combo box that keeps its NAME.
class CTQBarCombo : public CComboBox {
 public:
  std::string name;
  void PostNcDestroy() override;
};

// A combo box's label; deletes itself with its window.
class CTQBarLabel : public CStatic {
 public:
  void PostNcDestroy() override;
};

// The edit field of an editable toolbar combo box.
class CTQBarComboEdit : public CEdit {
 public:
  void PostNcDestroy() override;
};

class CTQOptionBarDlg : public CDialog {
 public:
  // Looks the section up and creates the window; FALSE when there is no section and no keyword
  // text, or the window cannot be created.
  BOOL createFromLayout(const OptbarRequest& request);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnMove(int x, int y) override;
  void OnClose() override;
  void OnCancel() override;
  void OnOK() override;
  void PostNcDestroy() override;

  const std::vector<OptbarItem>& items() const { return m_items; }
  int buildState() const { return m_buildState; }
  const std::string& layoutFolder() const { return m_folder; }
  const std::string& picturePath() const { return m_picturePath; }
  const std::string& closeAction() const { return m_closeAction; }
  int rowHeight() const { return m_rowHeight; }

 private:
  int textWidth(const std::string& text, int fontOf);
  // Adds an item and its control's id; false beyond the table's size (said once).
  bool addItem(OptbarItem item);
  void placeButton(const std::string& caption, const OptbarItem& item, int& x, int y, CRect& box, bool square);
  void placeCombo(const OptbarEntry& entry, int& x, int y, CRect& box);

  std::string m_folder;
  int m_sectionLine = -1;
  OptbarRequest m_request;
  std::string m_closeAction;
  std::string m_picturePath;
  std::vector<OptbarItem> m_items;
  bool m_overflowSaid = false;
  int m_focusFlag = 0;
  int m_rowHeight = 24;
  int m_comboExtra = 0;
  int m_buildState = 0;
};
