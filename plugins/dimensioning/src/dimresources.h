// The dimensioning module's dialog templates, registered under its module handle while it runs so
// that its dialogs find them (CTQResourceOverride).
#pragma once

#include "mfc/resources.h"

// Dialogs and their controls.
enum : int {
  IDD_TQ_DIMCHAMFER = 131,
  IDC_TQ_DIMCHAMFER_LIST = 1017,
  IDC_TQ_DIMCHAMFER_TEXT = 1018,
};

const mfc::ResourceSet& tqDimResources();
