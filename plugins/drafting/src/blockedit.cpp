// BLKEDIT and the marks it leaves: every other entity carries its own colour in id block 250 and
// shows the block-edit colour until the edit is composed again.
#include "blockedit.h"

#include <memory>

#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/selection.h"
#include "common/blockdef.h"
#include "common/blockref.h"
#include "common/kernelsrv.h"
#include "common/layersrv.h"
#include "common/pickfirst.h"
#include "common/uisrv.h"
#include "common/wrapperarrays.h"
#include "common/wrappers.h"
#include "common/zelkoxdata.h"
#include "mechapp.h"

namespace {

constexpr int kEditMaskLayer = 15;
constexpr int kMsgXref = 76, kMsgEditOpen = 90, kMsgAnonymous = 186, kMsgMultiple = 190, kMsgUnequal = 192;
constexpr int kMsgLockedPieces = 210;
constexpr char kRecordSection[] = "DrawingData";

CTQBlockEditSettings gSettings;

// Part references and component clones, by type or subclass marker.
bool isPartObject(CTQResbufList& list) {
  for (resbuf* item = list.getList(); item; item = item->rbnext) {
    if ((item->restype != 0 && item->restype != 100) || !item->resval.rstring) continue;
    const CString name = item->resval.rstring;
    if (name == "ACMPARTREF" || name == "ACAMCOMPENTCLONE") return true;
  }
  return false;
}

// Splits the product's extended data off an entity's list read with it: the data's chain
// (starting with its application item) or null; the list keeps its groups only.
resbuf* splitXData(CTQResbufList& list) {
  for (resbuf* item = list.getList(); item && item->rbnext; item = item->rbnext) {
    if (item->rbnext->restype != -3) continue;
    resbuf* marker = item->rbnext;
    resbuf* data = marker->rbnext;
    marker->rbnext = nullptr;
    acutRelRb(marker);
    item->rbnext = nullptr;
    return data;
  }
  return nullptr;
}

// The entity's list with the product's extended data split off into `xdata`.
void readWithXData(const CTQEname& name, CTQResbufList& entity, CTQZelkoXData& xdata) {
  resbuf* apps = acutBuildList(RTSTR, kZelkoAppName, RTNONE);
  entity.attach(tqEntGetX(name, apps));
  acutRelRb(apps);
  if (resbuf* data = splitXData(entity)) xdata.attach(data);
}

// Marks (1) or unmarks (0) one entity with a single read and write of its list.
void markEntity(const CTQEname& name, int mode) {
  CTQResbufList entity;
  CTQZelkoXData xdata;
  readWithXData(name, entity, xdata);
  if (!entity.getList() || isPartObject(entity)) return;
  if (mode == 1) {
    const resbuf* color = entity.find(62);
    xdata.setInt250(color ? color->resval.rint : 256);
    if (gSettings.changeColor) entity.putInt(62, gSettings.color);
  } else {
    int color = 0;
    if (!xdata.getInt250(color)) return;
    xdata.removeInt250();
    if (gSettings.changeColor) entity.putInt(62, color);
  }
  // The application's data goes back whole (an application item alone removes it).
  resbuf* marker = acutNewRb(-3);
  marker->rbnext = xdata.getList();
  xdata.detach();
  entity.append(marker);
  acdbEntMod(entity.getList());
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

int tqReadEditMark(const CTQEname& name, CTQResbufList& groups, int& color) {
  CTQZelkoXData xdata;
  readWithXData(name, groups, xdata);
  return xdata.getInt250(color);
}

int markOtherEntities(int mode, const CTQEname& except) {
  ads_name ss;
  if (acedSSGet("_X", nullptr, nullptr, nullptr, ss) != RTNORM) return 0;
  long count = 0;
  acedSSLength(ss, &count);
  for (long i = 0; i < count; ++i) {
    ads_name name;
    if (acedSSName(ss, i, name) == RTNORM && !(CTQEname(name) == except)) markEntity(CTQEname(name), mode);
  }
  acedSSFree(ss);
  return 1;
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

void tqShowMaskLayer(int on) {
  TQLayerSrv* layers = tqLayerSrv();
  int flags = 0;
  if (!layers || !layers->getLayerStateByIndex(kEditMaskLayer, &flags)) return;
  layers->setLayerStateByIndex(kEditMaskLayer, on ? flags & ~kTQLayerOff : flags | kTQLayerOff);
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
  // An anonymous block ("*U1", as dynamic blocks are stored) cannot be defined again under its
  // name, so its edit could never be composed: it is refused before anything is hidden.
  if (blockName.Left(1) == "*") {
    acutPrintf(tqDraftMessage(kMsgAnonymous), blockName.GetString());
    return 0;
  }
  // Each copy of a multiple insert would be exploded and composed into the block.
  if (reference.copyCount() > 1) {
    acutPrintf(tqDraftMessage(kMsgMultiple), blockName.GetString(), reference.copyCount());
    return 0;
  }
  CTQBlockDef definition;
  if (!definition.open(blockName)) return 0;
  if (definition.isXref()) {
    acutPrintf("%s", tqDraftMessage(kMsgXref));
    return 0;
  }
  const CString locked = reference.lockedLayerOfPieces();
  if (!locked.IsEmpty()) {
    acutPrintf(tqDraftMessage(kMsgLockedPieces), blockName.GetString(), locked.GetString());
    return 0;
  }
  const CTQBlockEditSettings& settings = loadBlockEditSettings();
  const CTQEname name = reference.getEntityName();
  reference.setVisible(0);
  reference.update();
  markOtherEntities(1, name);
  tqSetBlockEditRecord(blockName, reference.getHandle());
  CTQEntityArray pieces;
  if (!reference.explode(pieces) && reference.isScaledUnequally()) {
    // A piece the host cannot place as the reference shows it: what was hidden and greyed is shown again.
    tqSetBlockEditRecord("", "");
    markOtherEntities(0, name);
    reference.setVisible(1);
    reference.update();
    acutPrintf(tqDraftMessage(kMsgUnequal), blockName.GetString());
    return 0;
  }
  if (settings.hideLayerOn) tqShowMaskLayer(1);
  if (TQUISrv* ui = tqUISrv()) ui->updateDisplay();
  return 1;
}

void cmdBlockEdit() {
  TQUISrv* ui = tqUISrv();
  if (!ui) return;
  ads_point at = {0, 0, 0};
  CTQEntity* picked = tqPickToChange(nullptr, at);
  if (!picked) return;
  std::unique_ptr<CTQEntity> owner(picked);
  if (CTQBlock* reference = CTQBlock::cast(picked)) tqOpenBlockEdit(*reference);
}
