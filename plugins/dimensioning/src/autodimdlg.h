// The quick dimensioning settings dialog CTQAutoDimDialog (template 151) with its three pages in a
// tab control: the arrangement and spacing (150), the geometry layers (149), and chamfers, fillets
// and circles (148). Each page's values live in a model that reads them from the quick
// dimensioning object and stores them back when the page accepts its input at OK.
#pragma once

#include <memory>
#include <vector>

#include "mfc/controls.h"
#include "mfc/dialog.h"
#include "mfc/gdi.h"
#include "mfc/listctrl.h"
#include "mfc/tabctrl.h"
#include "quickdim.h"

// Message numbers of refused input.
enum : int { kTQAutoDimMsgSpacing = 24, kTQAutoDimMsgLayers = 25, kTQAutoDimMsgChamfer = 26 };

// The arrangement page: the pressed picture button and the spacing text.
class CTQAutoDimKindModel {
 public:
  explicit CTQAutoDimKindModel(const CTQQuickDim& quick);
  // Baseline, symmetric and half diameters are stacked: only they take a spacing.
  static bool spacingEnabled(int arrangement);
  bool spacingEnabled() const { return spacingEnabled(arrangement); }
  // Stores the arrangement and, when enabled, the spacing (the value times the drawing scale; a
  // changed one written to the current style's DIMDLI and the variable as the value itself);
  // 0 with the message number for an empty or non-positive spacing.
  int validate(CTQQuickDim& quick, int& message) const;

  int arrangement = 0;
  CString spacing;   // in drawing units at scale 1, as the host formats lengths
};

// The layer page: the other layers (left) and the geometry layers (right), both sorted.
class CTQAutoDimLayerModel {
 public:
  explicit CTQAutoDimLayerModel(const CTQQuickDim& quick);
  // The entries at the indices (any order) move to the other list.
  void moveRight(const std::vector<int>& indices) { move(left, right, indices); }
  void moveLeft(const std::vector<int>& indices) { move(right, left, indices); }
  int validate(CTQQuickDim& quick, int& message) const;

  std::vector<CString> left, right;

 private:
  static void move(std::vector<CString>& from, std::vector<CString>& to, std::vector<int> indices);
};

// The page of chamfers, fillets and circles.
class CTQAutoDimFeatureModel {
 public:
  explicit CTQAutoDimFeatureModel(const CTQQuickDim& quick);
  int validate(CTQQuickDim& quick, int& message) const;

  bool chamfers = false;
  CString maxEdge;
  bool fillets = false;
  int filletStyle = 1;   // 1 the first picture, 0 the second
  bool circles = false;
  int circleRadio = 1;   // 1 across, 2 horizontal, 3 vertical
};

// A page: a child dialog of the tab control.
class CTQAutoDimPage : public CDialog {
 public:
  CTQAutoDimPage(UINT templateId, CTQQuickDim& quick) : CDialog(templateId), m_quick(quick) {}
  // Reads the controls into the model and lets it store the settings; false with the message
  // text and the control to focus when the input is refused.
  virtual bool validate(CString& message, int& control) = 0;

 protected:
  CTQQuickDim& m_quick;
};

class CTQAutoDimKindPage : public CTQAutoDimPage {
 public:
  explicit CTQAutoDimKindPage(CTQQuickDim& quick);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  bool validate(CString& message, int& control) override;

 private:
  void press(int arrangement);
  CTQAutoDimKindModel m_model;
  CBitmap m_pictures[6];
};

class CTQAutoDimLayerPage : public CTQAutoDimPage {
 public:
  explicit CTQAutoDimLayerPage(CTQQuickDim& quick);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  bool validate(CString& message, int& control) override;

 private:
  void fill();
  CTQAutoDimLayerModel m_model;
};

class CTQAutoDimFeaturePage : public CTQAutoDimPage {
 public:
  explicit CTQAutoDimFeaturePage(CTQQuickDim& quick);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  bool validate(CString& message, int& control) override;

 private:
  void enableRadios();
  CTQAutoDimFeatureModel m_model;
  CBitmap m_pictures[5];
};

class CTQAutoDimDialog : public CDialog {
 public:
  CTQAutoDimDialog(CTQQuickDim& quick, CWnd* parent = nullptr);
  ~CTQAutoDimDialog() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL OnHelpInfo(HELPINFO* info) override;

  int visiblePage() const { return m_visible; }
  // Where the dialog was last closed while the module is loaded (empty before).
  static CRect s_lastRect;

 private:
  void showPage(int index);
  void close(int result);

  CTQQuickDim& m_quick;
  std::vector<std::unique_ptr<CTQAutoDimPage>> m_pages;
  int m_visible = -1;
};

// Runs the dialog on the quick dimensioning object with the module's resources; true on OK.
bool tqRunAutoDimDialog(CTQQuickDim& quick);
