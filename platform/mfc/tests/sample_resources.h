// The resources of the sample dialog that the dialog tests and the UI script fuzz harness drive:
// dialog 200 ("Test": edit box 10, check box 11, tree 12, OK and Cancel), toolbar 300 (commands
// 900, a separator, 901, 902) and accelerators 400 (Ctrl+F -> 901, F3 -> 902).
#pragma once

#include "mfc/resources.h"

inline mfc::ResourceSet sampleResources() {
  mfc::ResourceSet set;
  mfc::DialogTemplate t;
  t.id = 200;
  t.caption = "Test";
  t.size = CSize(120, 80);
  t.controls = {
      {WC_EDIT, 10, "", CRect(4, 4, 80, 16), 0, false},
      {WC_BUTTON, 11, "Match &case", CRect(4, 20, 80, 30), BS_AUTOCHECKBOX, false},
      {WC_TREEVIEW, 12, "", CRect(4, 32, 80, 60), 0, false},
      {WC_BUTTON, IDOK, "OK", CRect(84, 4, 116, 18), BS_DEFPUSHBUTTON, false},
      {WC_BUTTON, IDCANCEL, "Cancel", CRect(84, 20, 116, 34), 0, false},
  };
  set.add(t);
  set.add(mfc::ToolbarResource{300, CSize(24, 24), {900, 0, 901, 902}});
  set.addAccelerators(400, {{FVIRTKEY | FCONTROL, 'F', 901}, {FVIRTKEY, VK_F3, 902}});
  return set;
}
