// The drafting module's resources: the Text Edit dialog. Places and sizes in dialog units.
#include "draftresources.h"

namespace {

// x, y, width, height as the resource editor gives them.
CRect at(int x, int y, int width, int height) { return CRect(x, y, x + width, y + height); }

mfc::ResourceSet build() {
  mfc::ResourceSet set;

  mfc::DialogTemplate textEdit;
  textEdit.id = IDD_TQ_TEXTEDIT;
  textEdit.caption = "Text Edit";
  textEdit.size = CSize(201, 49);
  textEdit.style = DS_MODALFRAME | DS_SETFONT;
  textEdit.controls = {
      //  class     id                    text      place                 style                                     hidden
      {WC_EDIT,   IDC_TQ_TEXTEDIT_TEXT, "",       at(7, 7, 187, 12),    ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP,  false},
      {WC_BUTTON, IDOK,                 "OK",     at(90, 28, 50, 14),   BS_DEFPUSHBUTTON | WS_TABSTOP,            false},
      {WC_BUTTON, IDCANCEL,             "Cancel", at(144, 28, 50, 14),  WS_TABSTOP,                               false},
  };
  set.add(textEdit);
  return set;
}

}  // namespace

const mfc::ResourceSet& tqDraftResources() {
  static const mfc::ResourceSet resources = build();
  return resources;
}
