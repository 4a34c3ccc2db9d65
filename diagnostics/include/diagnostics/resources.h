// Resource ids of the diagnostics program and its resources (dialog templates, toolbar,
// accelerators, icon and toolbar bitmaps) for the headless dialog model.
#pragma once

#include "mfc/resources.h"

enum : int {
  IDR_MAINFRAME = 128,        // window icon
  IDD_FIND = 131,
  IDR_ACCELERATORS = 133,
  IDR_TOOLBAR = 134,
  IDB_TOOLBAR = 136,          // normal and hot images (magenta transparent)
  IDB_TOOLBAR_DISABLED = 138, // disabled images (black transparent)
  IDD_DIAGNOSTICS = 102,

  IDC_TREE = 1000,
  IDC_PROGRESS = 1001,
  IDC_FIND_TEXT = 1004,
  IDC_MATCH_CASE = 1005,
  IDC_EXPORT = 3,
  IDC_SEND = 4,
  IDC_CLOSE = 2,
};

// Commands of the toolbar and the accelerators.
enum : UINT {
  ID_FIND_ACCEL = 32773,
  ID_FIND_NEXT = 32774,
  ID_REGEDIT_ACCEL = 32775,
  ID_NOTEPAD_ACCEL = 32776,
  ID_COMPMGMT_ACCEL = 32777,
  ID_CONTROL_ACCEL = 32778,
  ID_LAUNCH_REGEDIT = 32780,
  ID_COPY_ITEM = 32781,
  ID_LAUNCH_NOTEPAD = 32783,
  ID_COMPMGMT = 32784,
  ID_CONSOLE = 32785,
  ID_FIND = 32786,
  ID_HELP_BOX = 32787,
  ID_FIRST_BUTTON = 32788,    // shown as a separator
  ID_REFRESH = 32789,
  ID_CONTROL_PANEL = 32790,
  ID_CONSOLE_ACCEL = 32791,
  ID_OPEN_FOLDER = 32794,
  ID_OPEN_FOLDER_ACCEL = 32795,
};

// The resources of the program.
const mfc::ResourceSet& diagnosticsResources();
