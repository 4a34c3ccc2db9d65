// BLKEDIT and the marks it leaves: every other entity carries its own colour in id block 250 and
// shows the block-edit colour until the edit is composed again.
#include "blockedit.h"

#include <memory>

#include "cad/input.h"
#include "cad/selection.h"
#include "common/blockdef.h"
#include "common/blockref.h"
#include "common/kernelsrv.h"
#include "common/layersrv.h"
#include "common/uisrv.h"
#include "common/wrapperarrays.h"
#include "common/wrappers.h"
#include "common/zelkoxdata.h"
#include "mechapp.h"

namespace {

constexpr int kMaskLayer = 15, kLayerOn = 0;
constexpr int kMsgXref = 76, kMsgEditOpen = 90;
constexpr char kRecordSection[] = "DrawingData";

CTQBlockEditSettings gSettings;

bool isPartObject(CTQEntity& entity) {
  return CTQAcmPartRef::cast(&entity) != nullptr || CTQAcamCompClone::cast(&entity) != nullptr;
}

}  // namespace

const CTQBlockEditSettings& loadBlockEditSettings() {
  gSettings = CTQBlockEditSettings();
  if (TQKernelSrv* kernel = tqKernelSrv()) {
    kernel->getProfileInt("Drawing", "BlockEditColor", &gSettings.color);
    kernel->getProfileBool("Drawing", "BlockEditChangeColor", &gSettings.changeColor);
    kernel->getProfileBool("Drawing", "BlockEditHideLayerOn", &gSettings.hideLayerOn);
  }
  return gSettings;
}

int markOtherEntities(int mode, const CTQEname& except) {
  ads_name ss;
  if (acedSSGet("_X", nullptr, nullptr, nullptr, ss) != RTNORM) return 0;
  CTQEntityArray entities;
  entities.setFromSelectionSet(ss);
  acedSSFree(ss);
  for (int i = 0; i < entities.GetSize(); ++i) {
    CTQEntity& entity = *entities[i];
    if (isPartObject(entity) || entity.getEntityName() == except) continue;
    CTQZelkoXData xdata(entity.getEntityName());
    if (mode == 1) {
      xdata.setInt250(entity.getColor());
      xdata.save();
      if (gSettings.changeColor) entity.setColor(gSettings.color);
      continue;
    }
    int color = 0;
    if (!xdata.getInt250(color)) continue;
    xdata.removeInt250();
    xdata.save();
    if (gSettings.changeColor) entity.setColor(color);
  }
  return 1;   // the array writes the changed colours as it goes
}

void tqGetBlockEditRecord(CString& blockName, CString& handle) {
  blockName.Empty();
  handle.Empty();
  TQKernelSrv* kernel = tqKernelSrv();
  if (!kernel) return;
  kernel->getProfileString(kRecordSection, "BlockEditName", blockName);
  kernel->getProfileString(kRecordSection, "BlockEditId", handle);
}

void tqSetBlockEditRecord(const char* blockName, const char* handle) {
  TQKernelSrv* kernel = tqKernelSrv();
  if (!kernel) return;
  kernel->writeProfileString(kRecordSection, "BlockEditName", blockName);
  kernel->writeProfileString(kRecordSection, "BlockEditId", handle);
}

int tqOpenBlockEdit(CTQBlock& reference) {
  // A second edit would store the grey colour as the saved one of every marked entity and
  // lose the first edit's record: it is refused.
  CString openName, openHandle;
  tqGetBlockEditRecord(openName, openHandle);
  if (!openName.IsEmpty()) {
    acutPrintf(tqDraftMessage(kMsgEditOpen), openName.GetString());
    return 0;
  }
  const CString blockName = reference.getName();
  CTQBlockDef definition;
  if (!definition.open(blockName)) return 0;
  if (definition.isXref()) {
    acutPrintf("%s", tqDraftMessage(kMsgXref));
    return 0;
  }
  tqDraftUndo("_g");
  const CTQBlockEditSettings& settings = loadBlockEditSettings();
  const CTQEname name = reference.getEntityName();
  reference.setVisible(0);
  reference.update();
  markOtherEntities(1, name);
  tqSetBlockEditRecord(blockName, reference.getHandle());
  {
    CTQEntityArray pieces;
    reference.explode(pieces);
  }
  if (settings.hideLayerOn) {
    if (TQLayerSrv* layers = tqLayerSrv()) layers->setLayerStateByIndex(kMaskLayer, kLayerOn);
  }
  if (TQUISrv* ui = tqUISrv()) ui->updateDisplay();
  tqDraftUndo("_e");
  return 1;
}

void cmdBlockEdit() {
  TQUISrv* ui = tqUISrv();
  if (!ui) return;
  CTQEntity* picked = nullptr;
  ads_point at = {0, 0, 0};
  if (!ui->entSel(nullptr, &picked, at)) return;
  std::unique_ptr<CTQEntity> owner(picked);
  if (CTQBlock* reference = CTQBlock::cast(picked)) tqOpenBlockEdit(*reference);
}
