// The Rectangle dialog (template 102) and its preview control: thin window classes over
// CTQRectangleModel and CTQRectPreviewLayout, which hold the logic.
#pragma once

#include "mfc/combobox.h"
#include "mfc/controls.h"
#include "mfc/dialog.h"
#include "mfc/tabctrl.h"
#include "rectanglemodel.h"

// The static control 1000, subclassed: the rectangle, nine alignment squares and four axis arms
// that the user clicks; a tooltip tells what a click does.
class CTQRectPreview : public CStatic {
 public:
  void setAlignmentAndAxis(int align, bool axis);
  int getAlignment() const { return m_align; }
  bool getAxis() const { return m_axis; }
  // Lays out the squares and arms in the client area and makes the tooltip.
  void attach();

  void OnPaint() override;
  LRESULT OnNcHitTest(CPoint screenPoint) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnLButtonDown(UINT flags, CPoint point) override;

 private:
  void relay(UINT message, UINT flags, CPoint point);

  CTQRectPreviewLayout m_layout;
  int m_align = 0;
  int m_prevAlign = 0;
  int m_hoverSquare = -1, m_prevHoverSquare = -1;
  int m_hoverArm = 0, m_prevHoverArm = 0;
  bool m_axis = true;
  bool m_tipHidden = true;
  CToolTipCtrl m_tip;
};

class CTQRectangleDlg : public CDialog {
 public:
  explicit CTQRectangleDlg(CWnd* parent = nullptr);

  void setStandardLists(const CStringList& lengths, const CStringList& distances, const CStringList& radii,
                        const CStringList& angles);
  void setValues(const TQRectangleSettings& values);
  TQRectangleSettings getValues() const { return m_model.values(); }
  // Shows the combos of the kind: the radius for a fillet, the distances and angle for a chamfer.
  void showKindControls(int kind);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnHelpInfo(HELPINFO* info) override;

  CTQRectPreview preview;
  CComboBox combos[kTQFieldCount];

 private:
  int kindOfRadios() const;
  // The model's values from the fields, the preview and the radios.
  void storeValues();
  void writeField(int field);

  CTQRectangleModel m_model;
  bool m_ready = false;
};
