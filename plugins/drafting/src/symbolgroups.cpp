// PARTSOFF/PARTSON, ENTSON/ENTSOFF and INSTABLE. A table stamp that is not placed (cancelled
// drag or attribute dialog) is undone to the mark made before it, with the layers made for it.
#include "symbolgroups.h"

#include "cad/commands.h"
#include "cad/convert.h"
#include "cad/selection.h"
#include "common/blockdef.h"
#include "common/blockref.h"
#include "common/kernelsrv.h"
#include "common/layersrv.h"
#include "common/pickfirst.h"
#include "common/records.h"
#include "common/uisrv.h"
#include "common/utilssrv.h"
#include "common/wrapperarrays.h"
#include "mechapp.h"

namespace {

constexpr int kMsgTableStamps = 45, kMsgPlace = 34;
// The table layers (frame, small, middle and large text), then the title-block layer.
constexpr int kStampLayers[] = {28, 29, 30, 31, 9};

struct SymbolKind {
  const char* caption;
  const char* pattern;
};

// clang-format off
constexpr SymbolKind kKinds[kTQSymbolKindCount] = {
    /*  0 */ {"Parts",               "ZELKSP*"},
    /*  1 */ {"Surface textures",    "ZELKST*"},
    /*  2 */ {"Welds",               "ZELKWD*"},
    /*  3 */ {"GDTs",                "ZELKTO*"},
    /*  4 */ {"Datum References",    "ZELKDR*"},
    /*  5 */ {"Datum Targets",       "ZELKDT*"},
    /*  6 */ {"Tech. symbols",       "ZELKTS*"},
    /*  7 */ {"Sheets&Title Blocks", "ZELKBT*"},
    /*  8 */ {"Balloons",            "ZELKBA*"},
    /*  9 */ {"Reccess",             "ZELKND*"},
    /* 10 */ {"Work centers",        "ZELKWC*"},
    /* 11 */ {"Part lists",          "ZELKPL*"},
};
// clang-format on

void showHideSymbolGroup(int visible) {
  TQUISrv* ui = tqUISrv();
  if (!ui) return;
  CStringList captions;
  for (const SymbolKind& kind : kKinds) captions.AddTail(kind.caption);
  int index = 0;
  if (ui->selectFromList(captions, visible ? "Show group" : "Hide group", nullptr, &index, nullptr) != RTNORM) return;
  if (const char* pattern = tqSymbolKindPattern(index)) tqSetBlockVisibility(visible, pattern);
}

}  // namespace

const char* tqSymbolKindCaption(int kind) {
  return kind >= 0 && kind < kTQSymbolKindCount ? kKinds[kind].caption : nullptr;
}

const char* tqSymbolKindPattern(int kind) {
  return kind >= 0 && kind < kTQSymbolKindCount ? kKinds[kind].pattern : nullptr;
}

void tqSetBlockVisibility(int visible, const char* pattern) {
  // Only block references of the kind can change: the drawing-wide selection asks the host for
  // those alone rather than reading every entity of the drawing. Those on locked layers stay as
  // they are, counted.
  if (!pattern) return;
  resbuf* references = acutBuildList(RTDXF0, "INSERT", 2, pattern, RTNONE);
  ads_name ss;
  const int selected = acedSSGet("_X", nullptr, nullptr, references, ss);
  acutRelRb(references);
  if (selected != RTNORM) return;
  if (tqLeaveOutLocked(ss) == 0) {
    acedSSFree(ss);
    return;
  }
  CTQEntityArray entities;
  entities.setFromSelectionSet(ss);
  acedSSFree(ss);
  TQUISrv* ui = tqUISrv();
  if (ui) ui->setProgressMeter();
  const int n = static_cast<int>(entities.GetSize());
  for (int i = 0; i < n; ++i) {
    if (ui) ui->setProgressMeterPos(static_cast<int>(i / (n * 0.01)));
    CTQBlock* reference = CTQBlock::cast(entities[i]);
    if (reference && acutWcMatch(reference->getName(), pattern) == RTNORM) reference->setVisible(visible);
  }
  if (ui) ui->restoreStatusBar();
  // The wrappers write the changed references back as the array deletes them.
}

void tqParseTableStamps(const CStringList& values, CStringList& blocks, CStringList& captions) {
  for (POSITION pos = values.GetHeadPosition(); pos;) {
    const CString& value = values.GetNext(pos);
    const int comma = value.Find(',');
    if (comma <= 0) continue;
    blocks.AddTail(value.Left(comma));
    captions.AddTail(value.Mid(comma + 1));
  }
}

void cmdPartsOff() { tqSetBlockVisibility(0, tqSymbolKindPattern(0)); }
void cmdPartsOn() { tqSetBlockVisibility(1, tqSymbolKindPattern(0)); }
void cmdSymbolsOn() { showHideSymbolGroup(1); }
void cmdSymbolsOff() { showHideSymbolGroup(0); }

void cmdInsertTableStamp() {
  TQKernelSrv* kernel = tqKernelSrv();
  TQUISrv* ui = tqUISrv();
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!kernel || !ui || !utils) return;
  CStringList values, blocks, captions;
  if (!kernel->getSectionValues("Tablestamps", "Sprgear", &values)) return;
  tqParseTableStamps(values, blocks, captions);
  int index = 0;
  if (captions.IsEmpty() ||
      ui->selectFromList(captions, tqDraftMessage(kMsgTableStamps), nullptr, &index, nullptr) != RTNORM)
    return;
  const POSITION chosen = blocks.FindIndex(index);
  if (!chosen) return;
  const CString block = blocks.GetAt(chosen);

  tqDraftUndo("_m");
  CTQLayer current;
  const CString userLayer = current.getCurrentName();
  if (TQLayerSrv* layers = tqLayerSrv())
    for (int n : kStampLayers) layers->setCurrentLayer(n);
  CTQBlockDef definition;
  CTQBlock reference;
  const CTQPoint3d zDir = utils->getUcsZDir();
  const double rotation = tqXAxis.angleTo(utils->getUcsXDir(), zDir);
  const double scale = kernel->getScale();
  const bool made = definition.openOrLoad(block, block) &&
                    reference.createInsert(block, utils->getUcsOrigin(), rotation, scale, scale, scale, 1) &&
                    !reference.isNew();
  current.setCurrent(userLayer);
  if (!made) {
    tqDraftUndo("_b");
    return;
  }
  CTQSelectionSet set;
  set.Add(reference.getEntityName());
  ads_point origin = {0, 0, 0}, placed;
  const int r = ui->dragObjects(0, tqDraftMessage(kMsgPlace), nullptr, &set, origin, placed, nullptr, 0);
  // The drag moved the reference: read it again before its attributes are edited.
  reference.open(set[0]);
  tqDraftUndo(r == RTNORM && ui->editAttributes(&reference, 0) ? "_e" : "_b");
}
