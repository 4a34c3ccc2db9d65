// The diagnostics program's resources: the main window and Find dialog templates (dialog units),
// the toolbar, the accelerator table, the icon and the toolbar bitmaps.
#include "diagnostics/resources.h"

#include "mfc/controls.h"
#include "mfc/toolbar.h"
#include "mfc/treectrl.h"

namespace {

// Fills one set with both templates, the toolbar, the accelerators and the images. The ids tie the
// parts together, so a command added to the toolbar also needs its picture in both toolbar
// bitmaps.
mfc::ResourceSet build() {
  mfc::ResourceSet set;

  mfc::DialogTemplate main;
  main.id = IDD_DIAGNOSTICS;
  main.caption = "Diagnostics";
  main.pointSize = 8;
  // The size follows from the controls plus a margin of 7 units: the rightmost edge 295 + 7 = 302
  // and the lowest edge 211 + 7 = 218. Moving an outer control means changing this too.
  main.size = CSize(302, 218);
  // WS_THICKFRAME is what lets the user drag the window's border; the Find dialog below does
  // without it and keeps its size.
  main.style = WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  //            class         id            text           rectangle (dialog units)          style
  main.controls = {
      {WC_TREEVIEW, IDC_TREE,     "",            CRect(7, 26, 295, 192),
       TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_DISABLEDRAGDROP | TVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, false},
      {WC_PROGRESS, IDC_PROGRESS, "",            CRect(7, 197, 136, 211),  WS_BORDER,                     true},
      {WC_BUTTON,   IDC_EXPORT,   "&Export...",  CRect(140, 197, 190, 211), BS_PUSHBUTTON | WS_TABSTOP,   false},
      {WC_BUTTON,   IDC_SEND,     "&Send...",    CRect(193, 197, 243, 211), BS_PUSHBUTTON | WS_TABSTOP,   false},
      {WC_BUTTON,   IDC_CLOSE,    "&Close",      CRect(245, 197, 295, 211), BS_PUSHBUTTON | WS_TABSTOP,   false},
  };
  set.add(main);

  mfc::DialogTemplate find;
  find.id = IDD_FIND;
  find.caption = "Find";
  find.pointSize = 8;
  // Again the outer edges plus 7: 229 + 7 = 236 and 39 + 7 = 46.
  find.size = CSize(236, 46);
  find.style = DS_MODALFRAME | WS_SYSMENU;
  // Order matters here. The label cannot take the focus, so its Alt+W passes to the next control,
  // which must remain the edit field. IDOK and IDCANCEL give Enter and Escape their usual dialog
  // meaning.
  find.controls = {
      {WC_STATIC, -1,             "Find &what:",  CRect(7, 9, 45, 17),     0,                                   false},
      {WC_EDIT,   IDC_FIND_TEXT,  "",             CRect(48, 7, 170, 19),   ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, false},
      {WC_BUTTON, IDC_MATCH_CASE, "Match &case",  CRect(7, 27, 80, 37),    BS_AUTOCHECKBOX | WS_TABSTOP,        false},
      {WC_BUTTON, IDOK,           "&Find Next",   CRect(179, 7, 229, 21),  BS_DEFPUSHBUTTON | WS_TABSTOP,       false},
      {WC_BUTTON, IDCANCEL,       "Cancel",       CRect(179, 25, 229, 39), BS_PUSHBUTTON | WS_TABSTOP,          false},
  };
  set.add(find);

  // A 0 is a separator and uses no picture. The 14 entries are therefore 11 commands and 3
  // separators, and the commands take their pictures from left to right.
  set.add(mfc::ToolbarResource{IDR_TOOLBAR, CSize(24, 24),
                               {ID_FIRST_BUTTON, ID_REFRESH, 0, ID_FIND, ID_COPY_ITEM, ID_OPEN_FOLDER, 0,
                                ID_LAUNCH_REGEDIT, ID_LAUNCH_NOTEPAD, ID_COMPMGMT, ID_CONTROL_PANEL, ID_CONSOLE, 0,
                                ID_HELP_BOX}});
  //                                  flags                    key         command
  set.addAccelerators(IDR_ACCELERATORS, {{FVIRTKEY | FCONTROL, 'F',       ID_FIND_ACCEL},
                                         {FVIRTKEY,            VK_F3,     ID_FIND_NEXT},
                                         {FVIRTKEY | FCONTROL, 'R',       ID_REGEDIT_ACCEL},
                                         {FVIRTKEY | FCONTROL, 'N',       ID_NOTEPAD_ACCEL},
                                         {FVIRTKEY | FCONTROL, 'M',       ID_COMPMGMT_ACCEL},
                                         {FVIRTKEY | FCONTROL, 'C',       ID_CONTROL_ACCEL},
                                         {FVIRTKEY | FCONTROL, 'D',       ID_CONSOLE_ACCEL},
                                         {FVIRTKEY | FCONTROL, 'O',       ID_OPEN_FOLDER_ACCEL}});
  set.addIcon(IDR_MAINFRAME);
  // Eleven pictures of 24 pixels make a strip 264 wide, one for each nonzero toolbar entry. Both
  // strips must keep the same count and order as that list.
  set.addBitmap({IDB_TOOLBAR, CSize(11 * 24, 24)});
  set.addBitmap({IDB_TOOLBAR_DISABLED, CSize(11 * 24, 24)});
  return set;
}

}  // namespace

// The set is built on the first call and then shared; the static stays alive until the program
// ends, so callers may keep the reference.
const mfc::ResourceSet& diagnosticsResources() {
  static const mfc::ResourceSet set = build();
  return set;
}
