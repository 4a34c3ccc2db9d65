// The drafting module's dialog templates, registered under its module handle while it runs so
// that its dialogs find them (CTQResourceOverride).
#pragma once

#include "mfc/resources.h"

// Dialogs and their controls.
enum : int {
  IDD_TQ_TEXTEDIT = 133,
  IDC_TQ_TEXTEDIT_TEXT = 1014,
};

const mfc::ResourceSet& tqDraftResources();
