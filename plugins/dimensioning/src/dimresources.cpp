// The dimensioning module's resources: the chamfer text dialog. Places and sizes in dialog units.
#include "dimresources.h"

#include "autodimresources.h"
#include "mfc/listctrl.h"
#include "toleranceformat.h"

namespace {

// x, y, width, height as the resource editor gives them.
CRect at(int x, int y, int width, int height) { return CRect(x, y, x + width, y + height); }

mfc::ResourceSet build() {
  mfc::ResourceSet set;

  mfc::DialogTemplate chamfer;
  chamfer.id = IDD_TQ_DIMCHAMFER;
  chamfer.caption = "Dimension - chamfer";
  chamfer.size = CSize(145, 170);
  chamfer.style = DS_MODALFRAME | DS_SETFONT;
  chamfer.controls = {
      //  class      id                       text      place                style                                       hidden
      {WC_LISTBOX, IDC_TQ_DIMCHAMFER_LIST, "",       at(7, 7, 131, 118),  LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP, false},
      {WC_EDIT,    IDC_TQ_DIMCHAMFER_TEXT, "",       at(7, 130, 131, 12), ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP,   false},
      {WC_BUTTON,  IDOK,                   "OK",     at(27, 149, 50, 14), BS_DEFPUSHBUTTON | WS_TABSTOP,              false},
      {WC_BUTTON,  IDCANCEL,               "Cancel", at(81, 149, 50, 14), WS_TABSTOP,                                 false},
  };
  set.add(chamfer);
  tqAddToleranceFormatResources(set);
  tqAddAutoDimResources(set);
  return set;
}

}  // namespace

const mfc::ResourceSet& tqDimResources() {
  static const mfc::ResourceSet resources = build();
  return resources;
}
