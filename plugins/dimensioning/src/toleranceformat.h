// The tolerance of one dimension as the Tolerance format dialog edits it (CTQToleranceFormat: one
// of six display formats, the fit symbol, deviations, justification and height factor), the
// dialog itself (template 134) with its symbol menu button, and the command DIMTOLSYMB that
// offers the library's dialogs and the usual zones in a menu at the cursor.
#pragma once

#include <map>

#include "dudezurilib.h"
#include "mfc/combobox.h"
#include "mfc/controls.h"
#include "mfc/dialog.h"
#include "mfc/gdi.h"
#include "mfc/menu.h"
#include "mfc/tabctrl.h"

class CTQDimension;

// The record the dialog edits. Format kinds: 0 size only, 1 with the fit symbol, 2 with stacked
// deviations, 3 symbol and deviations in brackets, 4 symbol and limit sizes in brackets, 5 limit
// sizes. Deviations are always kept as deviations (signed), also where limit sizes are shown.
struct CTQToleranceFormat {
  int kind = 0;
  CString symbol;
  double nominal = 0.0;
  double upper = 0.0, lower = 0.0;
  double scale = 1.0;
  int justification = 0;
  int requestedField = 0;
  bool fitPair = false;
  // The deviations are the library's figures of the symbol (none typed since).
  bool fitFigures = false;

  // The record of a dimension (the library gives a symbol's deviations; null: none).
  void loadFrom(CTQDimension& dimension, CDUDezUriLib* fits);
  // The dimension written as the kind says; the split fit applied when the symbol has a "/".
  void applyTo(CTQDimension& dimension);

  // What the value edits show: limit sizes for kinds 4 and 5, deviations otherwise.
  bool showsLimits() const { return kind == 4 || kind == 5; }
  double shownUpper() const { return showsLimits() ? nominal + upper : upper; }
  double shownLower() const { return showsLimits() ? nominal + lower : lower; }
  // The upper (lower) box's text read as a deviation or a size: false, the value kept and
  // `refusal` naming the box when it is no number within the drawing's reach.
  bool typeUpper(const CString& text, CString* refusal = nullptr);
  bool typeLower(const CString& text, CString* refusal = nullptr);

  // A kind button pressed (0..5): kind 1 proposes a symbol first; 3 and 4 propose one and, when
  // none was proposed, take the symbol's deviations from the library.
  void chooseKind(int newKind, CDUDezUriLib* fits);
  // The symbol of the present deviations, only while there is none; true when one was set.
  bool proposeSymbol(CDUDezUriLib* fits);
  // The deviations of the present symbol; false when the library knows none.
  bool takeDeviations(CDUDezUriLib* fits);
};

enum : int {
  IDD_TQ_TOLFORMAT = 134,
  IDB_TQ_TOLFORMAT_LIMITSIN = 135,
  IDB_TQ_TOLFORMAT_PLAIN = 136,
  IDB_TQ_TOLFORMAT_SYMBOL = 137,
  IDB_TQ_TOLFORMAT_DEVIATIONSIN = 138,
  IDB_TQ_TOLFORMAT_DEVIATIONS = 139,
  IDB_TQ_TOLFORMAT_LIMITS = 140,
  IDC_TQ_TOLFORMAT_KIND0 = 1029,   // .. 1034 for kind 5
  IDC_TQ_TOLFORMAT_SYMBOL = 1038,
  IDC_TQ_TOLFORMAT_UPPER = 1039,
  IDC_TQ_TOLFORMAT_LOWER = 1040,
  IDC_TQ_TOLFORMAT_SCALE = 1041,
  IDC_TQ_TOLFORMAT_HELP = 1042,
  IDC_TQ_TOLFORMAT_TAB = 1043,
  IDC_TQ_TOLFORMAT_SYMBOLLABEL = 1044,
  IDC_TQ_TOLFORMAT_UPPERLABEL = 1045,
  IDC_TQ_TOLFORMAT_LOWERLABEL = 1046,
  IDC_TQ_TOLFORMAT_JUSTLABEL = 1047,
  IDC_TQ_TOLFORMAT_JUST = 1048,
  IDC_TQ_TOLFORMAT_SCALELABEL = 1049,
  IDC_TQ_TOLFORMAT_SIZELABEL = 1050,
  IDC_TQ_TOLFORMAT_SIZE = 1051,
};

// The template of dialog 134 and the six pictures of its kind buttons.
void tqAddToleranceFormatResources(mfc::ResourceSet& set);

// A push button that opens a popup menu under it: the chosen item's id (0: none); choosing an item
// of id 102 or above puts the item's text on the button.
class CTQMenuButton : public CButton {
 public:
  CMenu menu;
  // An item of the menu, its text kept for the button.
  void addItem(int id, const CString& text);
  int openMenu();
  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

 private:
  std::map<int, CString> texts_;
};

class CTQToleranceFormatDlg : public CDialog {
 public:
  explicit CTQToleranceFormatDlg(CDUDezUriLib* fits, CWnd* parent = nullptr);

  void loadFrom(CTQDimension& dimension) { record_.loadFrom(dimension, fits_); }
  void applyTo(CTQDimension& dimension) { record_.applyTo(dimension); }
  // A tolerance command's values override the record: the field to focus, the deviations and
  // the kind (limit sizes or deviations).
  void request(int field, double upper, double lower, bool limits);
  const CTQToleranceFormat& record() const { return record_; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnHelpInfo(HELPINFO* info) override;

  CButton kinds[6];
  CTQMenuButton symbolButton;
  CEdit upperEdit, lowerEdit, scaleEdit, sizeEdit;
  CStatic upperLabel, lowerLabel, symbolLabel, justLabel, scaleLabel, sizeLabel;
  CComboBox justification;
  CTabCtrl tab;
  CButton okButton, cancelButton, helpButton;

 private:
  void selectKind(int kind);
  void menuChoice(int item);
  void showValues();

  CDUDezUriLib* fits_;
  CTQToleranceFormat record_;
  CBitmap pictures_[6];
  int shownKind_ = -1;
  bool writing_ = false;
};

void cmdDimtolsymb();
