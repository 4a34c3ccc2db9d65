// The toolbar template: its measuring combo box and its inert default button. Places and sizes
// in dialog units.
#include "optbarresources.h"

#include "mfc/combobox.h"
#include "optbardlg.h"

namespace {

CRect at(int x, int y, int width, int height) { return CRect(x, y, x + width, y + height); }

mfc::ResourceSet build() {
  mfc::ResourceSet set;
  mfc::DialogTemplate bar;
  bar.id = IDD_TQ_OPTIONBAR;
  bar.caption = "Torqvane";
  bar.size = CSize(197, 106);
  bar.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  bar.controls = {
      //  class        id                      text       place                 style                           hidden
      {WC_BUTTON,   IDC_TQ_OPTBAR_DEFAULT,  "Button1", at(114, 88, 76, 11),  BS_DEFPUSHBUTTON | WS_TABSTOP, false},
      {WC_COMBOBOX, IDC_TQ_OPTBAR_MEASURE,  "",        at(0, 0, 24, 90),     CBS_DROPDOWN | WS_TABSTOP,     false},
  };
  set.add(bar);
  set.addBitmap({IDB_TQ_OPTBAR_BUTTON, CSize(16, 15)});
  return set;
}

}  // namespace

const mfc::ResourceSet& tqOptbarResources() {
  static const mfc::ResourceSet resources = build();
  return resources;
}
