// The option toolbar window CTQOptionBarDlg and its controls: a row of keyword buttons, then the
// title and entries of a layout section as buttons, labelled combo boxes, gaps and row breaks,
// sized around its controls and placed at the saved position within the screen; and what its
// controls do (optbaractions.cpp).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "mfc/combobox.h"
#include "mfc/controls.h"
#include "mfc/dialog.h"
#include "mfc/gdi.h"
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

class CTQOptionBarDlg;

// Owner-drawn button with its text (or a picture). Taking the focus cancels a combo box's wait
// for a measured distance.
class CTQBarButton : public CButton {
 public:
  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;
  // The button's picture (owned), and whether it is the module's own button bitmap because the
  // named picture could not be loaded.
  void setPicture(std::unique_ptr<CBitmap> picture, bool fromResource) {
    m_picture = std::move(picture);
    m_pictureFromResource = fromResource;
  }
  const CBitmap* picture() const { return m_picture.get(); }
  bool pictureFromResource() const { return m_pictureFromResource; }

 private:
  std::unique_ptr<CBitmap> m_picture;
  bool m_pictureFromResource = false;
};

// Combo box that keeps its NAME and tells the toolbar when it gets and loses the focus.
class CTQBarCombo : public CComboBox {
 public:
  std::string name;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;
};

// A combo box's label; deletes itself with its window.
class CTQBarLabel : public CStatic {
 public:
  void PostNcDestroy() override;
};

// The edit field of an editable toolbar combo box: Enter sends a send combo's action, a double
// click measures the value with DIST; the focus counts as the combo box's.
class CTQBarComboEdit : public CEdit {
 public:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;
};

// The combo box of a toolbar that waits for DIST's result.
struct OptbarDistanceTarget {
  std::string section;
  int item = -1;        // -1: none waits
  std::string name;     // the combo box's NAME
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
  void OnPaint() override;

  // --- actions ---
  // Expands an action text for item `item` (-1: none), sends it to the command line, closes the
  // toolbar after ^E and gives the keyboard back to the drawing. Answers false when the toolbar
  // was destroyed (the object is gone then).
  bool sendMacro(const std::string& action, int item);
  // A combo box or its edit field got (true) or lost the focus.
  void comboFocus(int item, bool focused);
  // Enter in the edit field of the combo box that has the focus; a double click in the edit
  // field of combo box `item`.
  void comboEnter();
  void comboDoubleClick(int item);
  void clearDistanceTarget() { m_distanceItem = -1; }
  OptbarDistanceTarget distanceTarget() const;
  // Waits for the distance in place of the toolbar it was made for (same section and NAME).
  void takeDistanceTarget(const OptbarDistanceTarget& target);
  // The measured text into the waiting combo box and its item; false (nothing changed) when no
  // combo box waits. `name` receives the combo box's NAME.
  bool receiveDistance(const std::string& text, std::string& name);

  const std::vector<OptbarItem>& items() const { return m_items; }
  const std::string& section() const { return m_request.section; }
  int focusFlag() const { return m_focusFlag; }
  int buildState() const { return m_buildState; }
  const std::string& layoutFolder() const { return m_folder; }
  const std::string& picturePath() const { return m_picturePath; }
  // The picture shown above the controls, null when there is none.
  const CBitmap* picture() const { return m_picture.get(); }
  const std::string& closeAction() const { return m_closeAction; }
  int rowHeight() const { return m_rowHeight; }

 private:
  int textWidth(const std::string& text, int fontOf);
  // Adds an item and its control's id; false beyond the table's size (said once).
  bool addItem(OptbarItem item);
  CTQBarButton* placeButton(const std::string& caption, const OptbarItem& item, int& x, int y, CRect& box,
                            bool square);
  // The 16 x 15 picture of a picture button: the name in the layout's folder, else where the
  // kernel finds it, else the module's button bitmap.
  void loadButtonPicture(CTQBarButton& button, const std::string& name);
  // Loads the picture above the controls and moves them down below it; answers the extra height.
  int placePicture(const CRect& box);
  void placeCombo(const OptbarEntry& entry, int& x, int y, CRect& box);
  // A combo box's choice or typed text: the item's index text and value, remembered in the
  // registry under the section and the combo box's NAME.
  void remember(int item, const std::string& indexText, const std::string& value);
  // Keys typed while the toolbar itself has the focus.
  void typed(UINT character);
  CTQBarCombo* combo(int item) const;

  std::string m_folder;
  int m_sectionLine = -1;
  OptbarRequest m_request;
  std::string m_closeAction;
  std::string m_picturePath;
  std::unique_ptr<CBitmap> m_picture;
  std::vector<OptbarItem> m_items;
  bool m_overflowSaid = false;
  int m_focusFlag = 0;
  int m_focusItem = 0;
  int m_distanceItem = -1;
  int m_rowHeight = 24;
  int m_comboExtra = 0;
  int m_buildState = 0;
};
