// The drafting module's resources: the Text Edit and Rectangle dialogs. Places and sizes in dialog units.
#include "draftresources.h"

#include "hatchfilters.h"

namespace {

// x, y, width, height as the resource editor gives them.
CRect at(int x, int y, int width, int height) { return CRect(x, y, x + width, y + height); }

// Builds every template by value, so nothing here needs a window or a running dialog. A control's
// id only has to be unique within its own dialog: IDC_TQ_TEXTEDIT_TEXT and IDC_TQ_RECT_FILLET are
// both 1014.
mfc::ResourceSet build() {
  mfc::ResourceSet set;

  mfc::DialogTemplate textEdit;
  textEdit.id = IDD_TQ_TEXTEDIT;
  textEdit.caption = "Text Edit";
  textEdit.size = CSize(201, 49);
  textEdit.style = DS_MODALFRAME | DS_SETFONT;
  // The right edges line up with a margin of 7: the edit field ends at 7 + 187 = 194, Cancel at
  // 144 + 50 = 194, and the dialog is 201 wide.
  textEdit.controls = {
      //  class     id                    text      place                 style                                     hidden
      {WC_EDIT,   IDC_TQ_TEXTEDIT_TEXT, "",       at(7, 7, 187, 12),    ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP,  false},
      {WC_BUTTON, IDOK,                 "OK",     at(90, 28, 50, 14),   BS_DEFPUSHBUTTON | WS_TABSTOP,            false},
      {WC_BUTTON, IDCANCEL,             "Cancel", at(144, 28, 50, 14),  WS_TABSTOP,                               false},
  };
  set.add(textEdit);

  mfc::DialogTemplate rectangle;
  rectangle.id = IDD_TQ_RECTANGLE;
  rectangle.caption = "Rectangle";
  rectangle.size = CSize(250, 150);
  rectangle.style = DS_MODALFRAME | DS_SETFONT;
  // CBS_DROPDOWN keeps the edit part, so a value can be typed as well as chosen from the list.
  constexpr DWORD kCombo = CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP;
  // The auto style unchecks the other buttons of the same group, so the group's limits decide
  // which buttons exclude each other.
  constexpr DWORD kRadio = BS_AUTORADIOBUTTON | WS_TABSTOP;
  // WS_GROUP on Plain opens the radio group and WS_GROUP on the radius combo box, the next
  // control, closes it; rows moved or inserted between them change the group. A combo box's height
  // includes its dropped list, which is why boxes 80 high stand only 17 apart. The rows marked
  // hidden hold the sizes of a rounded or chamfered corner, which a plain rectangle does not need.
  rectangle.controls = {
      //  class       id                         text          place                 style                        hidden
      {WC_STATIC,   IDC_TQ_RECT_PREVIEW,       "",           at(7, 7, 112, 72),    SS_NOTIFY,                   false},
      {WC_STATIC,   IDC_TQ_RECT_WIDTH_LABEL,   "Width:",     at(128, 9, 45, 8),    0,                           false},
      {WC_COMBOBOX, IDC_TQ_RECT_WIDTH,         "",           at(178, 7, 65, 80),   kCombo,                      false},
      {WC_STATIC,   IDC_TQ_RECT_HEIGHT_LABEL,  "Height:",    at(128, 26, 45, 8),   0,                           false},
      {WC_COMBOBOX, IDC_TQ_RECT_HEIGHT,        "",           at(178, 24, 65, 80),  kCombo,                      false},
      {WC_BUTTON,   IDC_TQ_RECT_PLAIN,         "Plain",      at(7, 88, 50, 10),    kRadio | WS_GROUP,           false},
      {WC_BUTTON,   IDC_TQ_RECT_FILLET,        "Radius",     at(7, 103, 50, 10),   kRadio,                      false},
      {WC_BUTTON,   IDC_TQ_RECT_CHAMFER,       "Chamfer",    at(7, 118, 50, 10),   kRadio,                      false},
      {WC_COMBOBOX, IDC_TQ_RECT_RADIUS,        "",           at(60, 101, 65, 80),  kCombo | WS_GROUP,           true},
      {WC_STATIC,   IDC_TQ_RECT_DISTA_LABEL,   "Distance A:", at(128, 50, 45, 8),  0,                           true},
      {WC_COMBOBOX, IDC_TQ_RECT_DISTA,         "",           at(178, 48, 65, 80),  kCombo,                      true},
      {WC_STATIC,   IDC_TQ_RECT_DISTB_LABEL,   "Distance B:", at(128, 67, 45, 8),  0,                           true},
      {WC_COMBOBOX, IDC_TQ_RECT_DISTB,         "",           at(178, 65, 65, 80),  kCombo,                      true},
      {WC_STATIC,   IDC_TQ_RECT_ANGLE_LABEL,   "Angle:",     at(128, 84, 45, 8),   0,                           true},
      {WC_COMBOBOX, IDC_TQ_RECT_ANGLE,         "",           at(178, 82, 65, 80),  kCombo,                      true},
      {WC_BUTTON,   IDOK,                      "OK",         at(139, 129, 50, 14), BS_DEFPUSHBUTTON | WS_TABSTOP, false},
      {WC_BUTTON,   IDCANCEL,                  "Cancel",     at(193, 129, 50, 14), WS_TABSTOP,                  false},
  };
  set.add(rectangle);
  // This template is defined with the hatch filter code but has to be in the same set to be found
  // with the other two.
  set.add(tqHatchFiltersTemplate());
  return set;
}

}  // namespace

const mfc::ResourceSet& tqDraftResources() {
  // Built on the first call and kept until the program's statics are destroyed, so callers may
  // hold the reference and all share one set.
  static const mfc::ResourceSet resources = build();
  return resources;
}
