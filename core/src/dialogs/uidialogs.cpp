// The interaction service's dialogs and status: the yes/no question, the list selection, the
// scale chooser, the key/value editor and the attribute editor built on it, the progress meter
// and the display refresh.
#include <cstdlib>

#include "cad/convert.h"
#include "cad/documents.h"
#include "cad/input.h"
#include "common/blockref.h"
#include "common/scaletext.h"
#include "common/texts.h"
#include "common/utilssrv.h"
#include "common/wrapperarrays.h"
#include "core/kernel.h"
#include "core/listdialogs.h"
#include "core/uisrv_impl.h"
#include "mfc/app.h"
#include "win/windows.h"

namespace {

// The list option that the next key/value dialog takes (its Copy and Paste buttons).
int gNextListOption = 0;

const char* dialogMessage(int number) { return tqKernel().getMessage(number); }

// A scale entry of the configuration: "factor,text".
struct ScaleEntry {
  CString number;
  CString text;
};

// The entries of [Scales] scale0, scale1, ...; values without a comma, or starting with one,
// are left out.
CArray<ScaleEntry> readScaleEntries() {
  CArray<ScaleEntry> entries;
  CStringList values;
  tqKernel().getSectionValues("Scales", "scale", &values);
  for (POSITION pos = values.GetHeadPosition(); pos;) {
    const CString& value = values.GetNext(pos);
    const int comma = value.Find(',');
    if (comma <= 0) continue;
    entries.Add(ScaleEntry{value.Left(comma), value.Mid(comma + 1)});
  }
  return entries;
}

}  // namespace

int CTQUISrv::askYesNo(const char* text) { return AfxMessageBox(text ? text : "", MB_YESNO) == IDYES ? 1 : 0; }

int CTQUISrv::selectFromList(const CStringList& items, const char* caption, const char* label, int* index,
                             CString* text) {
  CTQResourceOverride resources;
  CTQListSelectDlg dialog;
  dialog.title = caption ? caption : "";
  for (POSITION pos = items.GetHeadPosition(); pos;) dialog.items.AddTail(items.GetNext(pos));
  dialog.selectedIndex = index ? *index : 0;
  if (label) dialog.currentText = label;
  else dialog.allowUserText = 0;
  const INT_PTR end = dialog.DoModal();
  if (end == IDCANCEL) return RTCAN;
  if (end != IDOK) return RTERROR;
  if (text) *text = dialog.currentText;
  if (dialog.userTextEntered) return RTKWORD;
  if (index) *index = dialog.selectedIndex;
  return RTNORM;
}

int CTQUISrv::chooseScale(const char* caption, double current, double* out) {
  const CArray<ScaleEntry> entries = readScaleEntries();
  if (entries.IsEmpty()) return 0;
  CStringList texts;
  int position = 0;
  for (int i = 0; i < entries.GetSize(); ++i) {
    texts.AddTail(entries[i].text);
    if (std::atof(entries[i].number) == current) position = i;
  }
  for (;;) {
    int chosen = position;
    CString text;
    const int r = selectFromList(texts, caption, dialogMessage(42), &chosen, &text);
    if (r == RTNORM) text = entries[chosen].number;
    else if (r != RTKWORD) return 0;
    ads_real scale = 1.0;
    if (!tqScaleOfText(text, scale)) {
      // A typed text that is no scale asks again instead of setting the scale 1.
      if (r == RTKWORD) {
        acutPrintf("%s", dialogMessage(25));
        continue;
      }
      scale = 1.0;
    }
    if (!CTQKernel::isDrawingScale(scale)) {
      acutPrintf("%s", dialogMessage(122));
      continue;
    }
    if (out) *out = scale;
    return 1;
  }
}

int CTQUISrv::setProgressMeter() { return acedSetStatusBarProgressMeter("", 0, 100); }

int CTQUISrv::setProgressMeterPos(int position) { return acedSetStatusBarProgressMeterPos(position); }

void CTQUISrv::restoreStatusBar() { acedRestoreStatusBar(); }

int CTQUISrv::editStringMap(const char* title, const char* keyHeading, const char* valueHeading, CStringList* keys,
                            CStringList* values, const CArray<int, int>* editFlags) {
  const int option = gNextListOption;
  gNextListOption = 0;
  CTQResourceOverride resources;
  CTQStringMapDlg dialog;
  if (!dialog.setup(title, keyHeading, valueHeading, keys, values, editFlags, option)) return 0;
  return dialog.DoModal() == IDOK ? 1 : 0;
}

void CTQUISrv::setNextListOption(int option) { gNextListOption = option; }

int CTQUISrv::editAttributes(CTQBlock* reference, int useFilter) {
  if (!reference) return 0;
  CTQEntityArray attributes;
  CTQEntityArray definitions;
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!reference->getAttributes(attributes) || !utils || !utils->getAttributeDefs(&definitions, reference)) {
    acutPrintf("%s", dialogMessage(96));
    return 0;
  }
  CStringList hidden;
  if (useFilter) tqKernel().getProfileList("General", "AttribFilter", &hidden);
  // One row per attribute shown, in the reference's order; `shown` remembers which attribute
  // each row came from.
  CStringList keys, values;
  CArray<CTQAttribute*, CTQAttribute*> shown;
  for (int i = 0; i < attributes.GetSize(); ++i) {
    CTQAttribute* attribute = CTQAttribute::cast(attributes[i]);
    if (!attribute || (useFilter && hidden.Find(attribute->getTag()))) continue;
    keys.AddTail(attribute->getTag());
    values.AddTail(attribute->getText());
    shown.Add(attribute);
  }
  if (keys.IsEmpty()) {
    acutPrintf("%s", dialogMessage(96));
    return 0;
  }
  // Each key is shown by the prompt of the first definition of its tag, else by itself.
  CStringList labels;
  for (POSITION pos = keys.GetHeadPosition(); pos;) {
    const CString& key = keys.GetNext(pos);
    CString label = key;
    for (int d = 0; d < definitions.GetSize(); ++d) {
      CTQAttributeDef* definition = CTQAttributeDef::cast(definitions[d]);
      if (!definition || definition->getTag() != key) continue;
      const CString prompt = definition->getPrompt();
      if (!prompt.IsEmpty()) label = prompt;
      break;
    }
    labels.AddTail(label);
  }
  if (!editStringMap(dialogMessage(97), dialogMessage(98), dialogMessage(99), &labels, &values, nullptr)) return 0;
  // Each row's value goes back to the attribute it came from, so that a tag that is there twice
  // keeps both values (the first attribute of the tag would otherwise take the last row's value
  // and the edit of the first row would be lost).
  POSITION v = values.GetHeadPosition();
  for (int row = 0; row < shown.GetSize() && v; ++row) shown[row]->setText(values.GetNext(v));
  attributes.updateAll();
  reference->regen();
  return 1;
}

int CTQUISrv::updateDisplay() {
  acedUpdateDisplay();
  if (AcApDocument* doc = curDoc()) {
    if (AcDbTransactionManager* transactions = doc->transactionManager()) {
      transactions->queueForGraphicsFlush();
      transactions->enableGraphicsFlush(true);
      transactions->flushGraphics();
    }
  }
  TQUtilsSrv* utils = tqUtilsSrv();
  const HWND frame = utils ? utils->getAcadFrame() : nullptr;
  // The 10 x 10 pixels at the top left corner of the frame's client area.
  const int corner[4] = {0, 0, 10, 10};
  return InvalidateRect(frame, corner, TRUE);
}
