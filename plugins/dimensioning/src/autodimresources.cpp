// The quick dimensioning settings dialog's templates (places and sizes in dialog units) and its
// pictures, drawn in code as one-bit rasters.
#include "autodimresources.h"

#include "autodimpictures.h"
#include "mfc/listctrl.h"

namespace {

// Describes the dialog and its three pages as tables of controls and puts them, together with
// their pictures, into a resource set. The single entry function builds one template after
// another, the frame with the tab control first and then the child pages, adds each as soon as it
// is filled, and ends by adding the bitmaps. The helper turns a corner and a size into the corner
// pair a rectangle is made of, so (83, 178, 50, 14) becomes 83, 178 to 133, 192. The style
// constants keep controls of one sort alike across the pages.
CRect autoAt(int x, int y, int width, int height) { return CRect(x, y, x + width, y + height); }

// A check box drawn as a push button, which stays sunk while checked. The AUTO3STATE form steps
// through its three states by itself on each click, the third being the indeterminate one.
constexpr DWORD kPicture = BS_AUTO3STATE | BS_PUSHLIKE | BS_BITMAP | WS_TABSTOP;
// The same look as a radio button. Checking one clears the others of its group, so the first
// button of each set has to carry WS_GROUP.
constexpr DWORD kPictureRadio = BS_AUTORADIOBUTTON | BS_PUSHLIKE | BS_BITMAP | WS_TABSTOP;
// Extended selection lets several layers be marked with Shift and Ctrl and moved in one go.
// LBS_SORT keeps the names in order whatever order they are added in.
constexpr DWORD kLayerList = LBS_NOTIFY | LBS_SORT | LBS_EXTENDEDSEL | WS_BORDER | WS_VSCROLL | WS_TABSTOP;

}  // namespace

void tqAddAutoDimResources(mfc::ResourceSet& set) {
  mfc::DialogTemplate dialog;
  dialog.id = IDD_TQ_AUTODIM;
  dialog.caption = "Quick dimensioning";
  dialog.size = CSize(250, 200);
  dialog.style = DS_MODALFRAME | DS_SETFONT;
  // The buttons are 50 wide with gaps of 5, and the last one ends at 193 + 50 = 243, flush with
  // the right edge of the tab control at 7 + 236.
  dialog.controls = {
      //  class          id                   text      place                  style                          hidden
      {WC_TABCONTROL, IDC_TQ_AUTODIM_TABS, "",       autoAt(7, 7, 236, 164),    WS_TABSTOP,                    false},
      {WC_BUTTON,     IDOK,                "OK",     autoAt(83, 178, 50, 14),   BS_DEFPUSHBUTTON | WS_TABSTOP, false},
      {WC_BUTTON,     IDCANCEL,            "Cancel", autoAt(138, 178, 50, 14),  WS_TABSTOP,                    false},
      {WC_BUTTON,     IDC_TQ_AUTODIM_HELP, "Help",   autoAt(193, 178, 50, 14),  WS_TABSTOP,                    false},
  };
  set.add(dialog);

  mfc::DialogTemplate kind;
  kind.id = IDD_TQ_AUTODIM_KIND;
  kind.size = CSize(226, 140);
  // A page is a child window without a frame or caption. Its 226 by 140 units stay within the 236
  // by 164 of the tab control, which leaves height for the row of tabs.
  kind.style = WS_CHILD;
  // The pictures stand in columns 74 units apart (4, 78, 152). They are three-state check boxes
  // and not radio buttons, so checking one does not clear another.
  kind.controls = {
      {WC_BUTTON, IDC_TQ_AUTODIM_CHAINED,       "", autoAt(4, 4, 64, 42),     kPicture | WS_GROUP, false},
      {WC_BUTTON, IDC_TQ_AUTODIM_BASELINE,      "", autoAt(78, 4, 64, 42),    kPicture,            false},
      {WC_BUTTON, IDC_TQ_AUTODIM_SYMMETRIC,     "", autoAt(152, 4, 64, 42),   kPicture,            false},
      {WC_BUTTON, IDC_TQ_AUTODIM_ORDINATE,      "", autoAt(4, 52, 64, 42),    kPicture,            false},
      {WC_BUTTON, IDC_TQ_AUTODIM_HALF,          "", autoAt(78, 52, 64, 42),   kPicture,            false},
      {WC_BUTTON, IDC_TQ_AUTODIM_STEPS,         "", autoAt(152, 52, 64, 42),  kPicture,            false},
      {WC_STATIC, IDC_TQ_AUTODIM_SPACING_LABEL, "", autoAt(4, 108, 80, 10),   0,                   false},
      {WC_EDIT,   IDC_TQ_AUTODIM_SPACING,       "", autoAt(90, 106, 60, 12),  ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, false},
  };
  set.add(kind);

  mfc::DialogTemplate layers;
  layers.id = IDD_TQ_AUTODIM_LAYERS;
  layers.size = CSize(226, 140);
  layers.style = WS_CHILD;
  // The two lists mirror each other around the move buttons: the left one ends at 94, the buttons
  // take 100 to 126 and the right one starts at 132, which leaves 6 units on both sides.
  layers.controls = {
      {WC_STATIC,  IDC_TQ_AUTODIM_OTHER_LABEL,     "",   autoAt(4, 4, 90, 10),     0,                      false},
      {WC_STATIC,  IDC_TQ_AUTODIM_GEOMETRY_LABEL,  "",   autoAt(132, 4, 90, 10),   0,                      false},
      {WC_LISTBOX, IDC_TQ_AUTODIM_OTHER_LAYERS,    "",   autoAt(4, 16, 90, 118),   kLayerList,             false},
      {WC_BUTTON,  IDC_TQ_AUTODIM_TO_GEOMETRY,     ">>", autoAt(100, 50, 26, 14),  WS_TABSTOP,             false},
      {WC_BUTTON,  IDC_TQ_AUTODIM_TO_OTHER,        "<<", autoAt(100, 70, 26, 14),  WS_TABSTOP,             false},
      {WC_LISTBOX, IDC_TQ_AUTODIM_GEOMETRY_LAYERS, "",   autoAt(132, 16, 90, 118), kLayerList,             false},
  };
  set.add(layers);

  mfc::DialogTemplate features;
  features.id = IDD_TQ_AUTODIM_FEATURES;
  features.size = CSize(226, 140);
  features.style = WS_CHILD;
  // WS_GROUP splits the radio buttons into two independent sets. The fillet pair ends where the
  // circle check box opens a new group, and the three circle forms start another one. Without
  // these marks, choosing a circle form would clear the fillet form.
  features.controls = {
      {WC_BUTTON, IDC_TQ_AUTODIM_CHAMFER_GROUP,     "", autoAt(4, 2, 218, 30),    BS_GROUPBOX,                     false},
      {WC_BUTTON, IDC_TQ_AUTODIM_CHAMFERS,          "", autoAt(10, 14, 60, 10),   BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, false},
      {WC_STATIC, IDC_TQ_AUTODIM_MAX_EDGE_LABEL,    "", autoAt(76, 14, 84, 10),   0,                               false},
      {WC_EDIT,   IDC_TQ_AUTODIM_MAX_EDGE,          "", autoAt(164, 12, 50, 12),  ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, false},
      {WC_BUTTON, IDC_TQ_AUTODIM_FILLET_GROUP,      "", autoAt(4, 36, 218, 40),   BS_GROUPBOX,                     false},
      {WC_BUTTON, IDC_TQ_AUTODIM_FILLETS,           "", autoAt(10, 50, 60, 10),   BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, false},
      {WC_BUTTON, IDC_TQ_AUTODIM_FILLET_CONCAVE,    "", autoAt(80, 44, 24, 24),   kPictureRadio | WS_GROUP,        false},
      {WC_BUTTON, IDC_TQ_AUTODIM_FILLET_CONVEX,     "", autoAt(110, 44, 24, 24),  kPictureRadio,                   false},
      {WC_BUTTON, IDC_TQ_AUTODIM_CIRCLE_GROUP,      "", autoAt(4, 80, 218, 40),   BS_GROUPBOX,                     false},
      {WC_BUTTON, IDC_TQ_AUTODIM_CIRCLES,           "", autoAt(10, 94, 60, 10),   BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, false},
      {WC_BUTTON, IDC_TQ_AUTODIM_CIRCLE_ACROSS,     "", autoAt(80, 88, 24, 24),   kPictureRadio | WS_GROUP,        false},
      {WC_BUTTON, IDC_TQ_AUTODIM_CIRCLE_HORIZONTAL, "", autoAt(110, 88, 24, 24),  kPictureRadio,                   false},
      {WC_BUTTON, IDC_TQ_AUTODIM_CIRCLE_VERTICAL,   "", autoAt(140, 88, 24, 24),  kPictureRadio,                   false},
  };
  set.add(features);

  tqAddAutoDimPictures(set);
}
