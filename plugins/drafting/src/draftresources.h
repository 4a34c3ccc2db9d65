// The drafting module's dialog templates, registered under its module handle while it runs so
// that its dialogs find them (CTQResourceOverride).
#pragma once

#include "mfc/combobox.h"
#include "mfc/resources.h"

// Dialogs and their controls.
enum : int {
  IDD_TQ_TEXTEDIT = 133,
  IDC_TQ_TEXTEDIT_TEXT = 1014,
  IDD_TQ_RECTANGLE = 102,
  IDC_TQ_RECT_PREVIEW = 1000,
  IDC_TQ_RECT_WIDTH = 1001,
  IDC_TQ_RECT_WIDTH_LABEL = 1002,
  IDC_TQ_RECT_HEIGHT = 1003,
  IDC_TQ_RECT_HEIGHT_LABEL = 1004,
  IDC_TQ_RECT_RADIUS = 1005,
  IDC_TQ_RECT_DISTA = 1006,
  IDC_TQ_RECT_DISTA_LABEL = 1008,
  IDC_TQ_RECT_DISTB = 1009,
  IDC_TQ_RECT_DISTB_LABEL = 1010,
  IDC_TQ_RECT_ANGLE = 1011,
  IDC_TQ_RECT_ANGLE_LABEL = 1012,
  IDC_TQ_RECT_PLAIN = 1013,
  IDC_TQ_RECT_FILLET = 1014,
  IDC_TQ_RECT_CHAMFER = 1015,
};

const mfc::ResourceSet& tqDraftResources();
