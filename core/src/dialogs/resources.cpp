// The core's resources: the list selection dialog, the key/value dialog, the About dialog and
// the image strip of the About tree. Places and sizes in dialog units.
#include "core/coreresources.h"

#include "mfc/listctrl.h"
#include "mfc/treectrl.h"

namespace {

// x, y, width, height as the resource editor gives them.
CRect at(int x, int y, int width, int height) { return CRect(x, y, x + width, y + height); }

// Gathers the templates, the image strip and the icons under their ids. The dialog constructors
// name a template by its id, and DoDataExchange() attaches controls by theirs, so an id changed
// here has to change there too.
mfc::ResourceSet build() {
  mfc::ResourceSet set;

  mfc::DialogTemplate select;
  select.id = IDD_TQ_LISTSELECT;
  select.caption = "Dialog";
  // The controls keep a margin of 7 units: the list ends at 7 + 167 = 174, which is 181 - 7, and
  // so does the edit field at 54 + 120.
  select.size = CSize(181, 194);
  select.style = DS_MODALFRAME | DS_SETFONT;
  // LBS_NOTIFY is what makes the list box send the selection and double-click messages that
  // OnCommand() handles. The texts of OK, Cancel and the label are replaced in OnInitDialog().
  select.controls = {
      //  class       id                 text          place                  style                                   hidden
      {WC_BUTTON,  IDOK,              "OK",         at(38, 173, 50, 14),   BS_DEFPUSHBUTTON | WS_TABSTOP,          false},
      {WC_BUTTON,  IDCANCEL,          "Cancel",     at(93, 173, 50, 14),   WS_TABSTOP,                             false},
      {WC_LISTBOX, IDC_TQ_LIST,       "",           at(7, 7, 167, 143),    LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP, false},
      {WC_EDIT,    IDC_TQ_USERTEXT,   "",           at(54, 154, 120, 14),  ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, false},
      {WC_STATIC,  IDC_TQ_USERLABEL,  "User text:", at(7, 156, 45, 12),    0,                                      false},
  };
  set.add(select);

  mfc::DialogTemplate map;
  map.id = IDD_TQ_STRINGMAP;
  map.caption = "Dialog";
  map.size = CSize(232, 213);
  map.style = DS_MODALFRAME | DS_SETFONT;
  // LVS_OWNERDRAWFIXED routes the painting of each row to CMapStringCtrl::DrawItem().
  // LVS_SINGLESEL keeps at most one row selected, which the search in getSelectedRow() and the
  // move in commitAndNext() build on. Copy and Paste start hidden and appear only when setup() was
  // given the option; Paste is also disabled until copied values exist.
  map.controls = {
      {WC_LISTVIEW, IDC_TQ_MAPLIST, "",       at(7, 5, 218, 181),   LVS_REPORT | LVS_SINGLESEL | LVS_OWNERDRAWFIXED | WS_BORDER | WS_TABSTOP, false},
      {WC_BUTTON,   IDOK,           "OK",     at(120, 192, 50, 14), BS_DEFPUSHBUTTON | WS_TABSTOP, false},
      {WC_BUTTON,   IDCANCEL,       "Cancel", at(175, 192, 50, 14), WS_TABSTOP,                    false},
      {WC_BUTTON,   IDC_TQ_COPY,    "Copy",   at(7, 192, 50, 14),   WS_TABSTOP,                    true},
      {WC_BUTTON,   IDC_TQ_PASTE,   "Paste",  at(63, 192, 50, 14),  WS_TABSTOP | WS_DISABLED,      true},
  };
  set.add(map);

  mfc::DialogTemplate about;
  about.id = IDD_TQ_ABOUT;
  about.caption = "About";
  about.size = CSize(317, 182);
  about.style = DS_MODALFRAME | DS_SETFONT;
  // The video control covers nearly the same area as the tree, both ending at 175 units, and
  // starts hidden so that the tree is seen first. There is no IDOK button; the closing button
  // carries IDCANCEL.
  about.controls = {
      {WC_STATIC,   IDC_TQ_ABOUTTITLE, "",       at(7, 7, 244, 11),    0, false},
      {WC_TREEVIEW, IDC_TQ_ABOUTTREE,  "",       at(7, 22, 244, 153),  TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, false},
      {WC_STATIC,   IDC_TQ_ABOUTVIDEO, "",       at(7, 23, 244, 152),  0, true},
      {WC_BUTTON,   IDCANCEL,          "Cancel", at(260, 7, 50, 14),   WS_TABSTOP, false},
      {WC_BUTTON,   IDC_TQ_ABOUTSAVE,  "Save",   at(260, 25, 50, 14),  WS_TABSTOP, false},
  };
  set.add(about);
  // 13 images of 16 x 16 pixels side by side.
  set.addBitmap(mfc::BitmapResource{IDB_TQ_ABOUTIMAGES, CSize(13 * 16, 16)});

  mfc::DialogTemplate layers;
  layers.id = IDD_TQ_SUPERLAYERS;
  layers.caption = "Super Layer Properties";
  layers.size = CSize(239, 226);
  layers.style = DS_MODALFRAME | DS_SETFONT;
  // Without LVS_SINGLESEL several rows can be selected at once. LVS_SORTASCENDING places new rows
  // by their text, so code that fills the list has to use the index that the insertion returns.
  // The bottom buttons are 50 wide with gaps of 5 and end at 182 + 50 = 232, which is 239 - 7.
  layers.controls = {
      {WC_BUTTON,   IDC_TQ_SLNEW,         "New...",  at(7, 7, 50, 14),     WS_TABSTOP, false},
      {WC_BUTTON,   IDC_TQ_SLCURRENT,     "Current", at(61, 7, 50, 14),    WS_TABSTOP, false},
      {WC_STATIC,   IDC_TQ_SLCURRENTTEXT, "",        at(115, 9, 112, 12),  0, false},
      {WC_LISTVIEW, IDC_TQ_SLLIST,        "",        at(7, 28, 225, 168),
       LVS_REPORT | LVS_SORTASCENDING | LVS_OWNERDRAWFIXED | WS_BORDER | WS_TABSTOP, false},
      {WC_BUTTON,   IDOK,                 "OK",      at(72, 205, 50, 14),  BS_DEFPUSHBUTTON | WS_TABSTOP, false},
      {WC_BUTTON,   IDCANCEL,             "Cancel",  at(127, 205, 50, 14), WS_TABSTOP, false},
      {WC_BUTTON,   IDC_TQ_SLHELP,        "Help",    at(182, 205, 50, 14), WS_TABSTOP, false},
  };
  set.add(layers);
  // The state icons of the layer-group list (13 x 13 pixels; the plot ones 12 x 12).
  for (int id : {104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 134, 136, 137}) set.addIcon(id);
  return set;
}

}  // namespace

const mfc::ResourceSet& tqCoreResources() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // and later calls cost nothing more.
  static const mfc::ResourceSet set = build();
  return set;
}
