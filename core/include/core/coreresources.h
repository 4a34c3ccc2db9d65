// The core module's dialog templates, icons and bitmaps, registered under its module handle when
// it starts so that CTQResourceOverride finds them from a call of any module.
#pragma once

#include "mfc/resources.h"

// Dialogs and their controls.
enum : int {
  IDD_TQ_LISTSELECT = 131,
  IDC_TQ_LIST = 1000,
  IDC_TQ_USERTEXT = 1001,
  IDC_TQ_USERLABEL = 1002,
  IDD_TQ_STRINGMAP = 132,
  IDC_TQ_MAPLIST = 1003,
  IDC_TQ_COPY = 3,
  IDC_TQ_PASTE = 4,
  IDD_TQ_ABOUT = 144,
  IDB_TQ_ABOUTIMAGES = 145,
  IDC_TQ_ABOUTTITLE = 1013,
  IDC_TQ_ABOUTTREE = 1035,
  IDC_TQ_ABOUTVIDEO = 1037,
  IDC_TQ_ABOUTSAVE = 4,
  IDD_TQ_SUPERLAYERS = 101,
  IDC_TQ_SLLIST = 1000,
  IDC_TQ_SLCURRENTTEXT = 1001,
  IDC_TQ_SLNEW = 3,
  IDC_TQ_SLCURRENT = 4,
  IDC_TQ_SLHELP = 9,
};

const mfc::ResourceSet& tqCoreResources();
