// The layer commands: defined layers made current by number, the layer of a picked object made
// current, switched off or locked, objects moved or copied to another layer, everything on a
// layer erased.
#include "core/layercommands.h"

#include <utility>

#include "cad/commands.h"
#include "cad/selection.h"
#include "common/blockdef.h"
#include "common/blockref.h"
#include "common/layersrv.h"
#include "common/records.h"
#include "common/uisrv.h"
#include "common/wrapperarrays.h"
#include "common/wrappers.h"
#include "core/kernel.h"
#include "core/superlayerdlg.h"

namespace {

constexpr int kMsgLockedAlready = 153, kMsgOffAlready = 154;

const char* layerMessage(int number) { return tqKernel().getMessage(number); }

// Picks an object, nested or not. The picked object's wrapper and, when the object lies inside
// a block reference or a dimension, a wrapper of the outermost container (null otherwise).
struct LayerPick {
  // Both wrappers belong to this struct and are deleted with it, so commands can return at any
  // point after a pick. Pass it by reference only: a copy would delete the same objects a second
  // time.
  CTQEntity* entity = nullptr;
  CTQObject* container = nullptr;
  ~LayerPick() {
    delete entity;
    delete container;
  }
};

// Returns 1 for any successful pick, also when the object is not nested and the container stays
// null; callers tell the cases apart by the container.
int pickNested(LayerPick& pick) {
  TQUISrv* ui = tqUISrv();
  if (!ui) return 0;
  ads_point at;
  CTQMatrix3d xform;
  resbuf* containers = nullptr;
  if (!ui->nentSelP(nullptr, &pick.entity, at, &xform, &containers)) return 0;
  // The containers are listed from the innermost to the outermost, so the last one is wanted. For
  // an object in block B, itself inserted in block A, the list is B, A and the walk ends at A. For
  // an object that is not nested the list is null.
  resbuf* last = containers;
  while (last && last->rbnext) last = last->rbnext;
  // Has to happen before the release below, because the name is read out of the list item.
  if (last && last->restype == RTENAME) pick.container = CTQObject::createFromName(CTQEname(last->resval.rlname));
  acutRelRb(containers);
  return 1;
}

// The block's keyword answer: the 1-based keyword, 0 when none was given.
int askKeyword(int promptMessage, int specMessage) {
  TQUISrv* ui = tqUISrv();
  int index = 0;
  // A missing service and a prompt that gives no keyword both end as 0, which the callers treat as
  // giving up.
  if (!ui || !ui->getKword(layerMessage(promptMessage), layerMessage(specMessage), &index, nullptr, nullptr, 1)) return 0;
  return index;
}

// Opens the layer, thaws, unlocks and switches it on, and makes it current.
void makeLayerCurrent(const CString& name) {
  CTQLayer layer;
  if (!layer.open(name)) return;
  // The states are changed and written by update before setCurrent, because AutoCAD does not
  // accept a frozen layer as the current one.
  layer.setOff(0);
  layer.setFrozen(0);
  layer.setLocked(0);
  layer.update();
  layer.setCurrent();
  if (TQUISrv* ui = tqUISrv()) ui->updateDisplay();
}

// Switches off or locks the layers of a picked object; a layer that is so already is named, once.
void changePickedLayers(int lock) {
  CStringList names, said;
  if (!tqPickEntityLayers(names)) return;
  // GetNext moves pos on while the name is fetched, so the continue statements below cannot get
  // stuck on one entry.
  for (POSITION pos = names.GetHeadPosition(); pos;) {
    CTQLayer layer;
    if (!layer.open(names.GetNext(pos))) continue;
    // The lock flag selects which state is tested, which message is shown and which state is set;
    // 0 stands for switching off.
    if (lock ? layer.isLocked() : layer.isOff()) {
      const CString name = layer.getName();
      if (said.Find(name)) continue;
      said.AddTail(name);
      // The message text serves as the format string, so it must have one %s for the layer name.
      acutPrintf(layerMessage(lock ? kMsgLockedAlready : kMsgOffAlready), name.GetString());
    } else if (lock) {
      layer.setLocked(1);
    } else {
      layer.setOff(1);
    }
  }
  if (TQUISrv* ui = tqUISrv()) ui->updateDisplay();
}

// The objects are chosen first and the target second. The target is the layer of a picked object
// or, when none is picked, one from the list; if that is cancelled too, nothing has been changed.
void moveOrCopyToLayer(int copy) {
  TQUISrv* ui = tqUISrv();
  TQLayerSrv* layers = tqLayerSrv();
  if (!ui || !layers) return;
  CTQEntityArray entities;
  if (!entities.selectToChange()) return;
  CString target;
  CTQEntity* picked = nullptr;
  ads_point at;
  if (ui->entSel(layerMessage(43), &picked, at)) {
    target = picked->getLayer();
    // The pick hands over a wrapper that this function must delete; the layer name has been copied
    // out before.
    delete picked;
  } else if (!layers->pickLayerFromList(&target)) {
    return;
  }
  // Copies are made while the objects still lie on their old layers. After setLayerAll the old
  // layers would be lost to both sets.
  if (copy) entities.duplicateAllWithXData();
  entities.setLayerAll(target);
}

}  // namespace

// The mode "x" without a filter searches the whole drawing, not only what is visible.
int tqSelectAllEntities(CTQEntityArray& entities) {
  ads_name ss;
  if (acedSSGet("x", nullptr, nullptr, nullptr, ss) != RTNORM) return 0;
  const int made = entities.setFromSelectionSet(ss);
  // AutoCAD allows only a limited number of open selection sets, so the set is released as soon as
  // the array has been filled.
  acedSSFree(ss);
  return made;
}

// Collects the layers meant by one pick. In a block, answer 1 gives the block's own layer, 2 those
// of its contents and the block, and any other the picked object's. A dimension gives its own
// layer, and so does an object that is not nested. With any other container the list stays empty
// though 1 is returned.
int tqPickEntityLayers(CStringList& names) {
  LayerPick pick;
  if (!pickNested(pick)) return 0;
  if (CTQBlock* block = pick.container ? CTQBlock::cast(pick.container) : nullptr) {
    const int answer = askKeyword(94, 95);
    if (answer == 0) return 0;
    if (answer == 1) {
      names.AddTail(block->getLayer());
    } else if (answer == 2) {
      if (CTQBlockDef* definition = block->getBlockDef()) {
        CTQEntityArray entities;
        definition->getEntities(entities);
        // Adds one name per object, so a layer used by three objects appears three times; whoever
        // reads the list must cope with repeats.
        for (int i = 0; i < entities.GetSize(); ++i) names.AddTail(entities[i]->getLayer());
        delete definition;
      }
      names.AddTail(block->getLayer());
    } else {
      names.AddTail(pick.entity->getLayer());
    }
  } else if (CTQDimension* dimension = pick.container ? tqCastDimension(pick.container) : nullptr) {
    names.AddTail(dimension->getLayer());
  } else if (!pick.container) {
    names.AddTail(pick.entity->getLayer());
  }
  return 1;
}

// The wildcard reaches all layers, but only the off state changes; frozen and locked layers stay
// so.
void cmdAllLayOn() { acedCommand(RTSTR, "_layer", RTSTR, "_on", RTSTR, "*", RTSTR, "", RTNONE); }

void cmdSetCLay() {
  LayerPick pick;
  if (!pickNested(pick)) return;
  CString name;
  if (!pick.container) {
    name = pick.entity->getLayer();
  } else if (CTQBlock* block = CTQBlock::cast(pick.container)) {
    const int answer = askKeyword(92, 93);
    if (answer == 0) return;
    // Answer 1 takes the block's layer, any other keyword the layer of the object picked inside
    // it.
    name = answer == 1 ? block->getLayer() : pick.entity->getLayer();
  } else if (CTQDimension* dimension = tqCastDimension(pick.container)) {
    name = dimension->getLayer();
  } else {
    return;
  }
  makeLayerCurrent(name);
}

void cmdSetLayOff() { changePickedLayers(0); }

void cmdSetLayLock() { changePickedLayers(1); }

void cmdMoveToLay() { moveOrCopyToLayer(0); }

void cmdCopyToLay() { moveOrCopyToLayer(1); }

void cmdEraseLay() {
  TQLayerSrv* layers = tqLayerSrv();
  CString name;
  if (!layers || !layers->pickLayerFromList(&name)) return;
  CTQEntityArray entities;
  if (!tqSelectAllEntities(entities)) return;
  for (int i = 0; i < entities.GetSize(); ++i) {
    // Layer names in AutoCAD do not depend on case, hence the caseless comparison.
    if (entities[i]->getLayer().CompareNoCase(name) == 0) entities[i]->erase();
  }
}

void cmdEraseLayVis() {
  TQLayerSrv* layers = tqLayerSrv();
  CString name;
  if (!layers || !layers->getLayerName(15, &name, 0)) return;
  // Group code 8 filters by layer, and the leading wildcard also finds names that merely end in
  // this one: for "X" both "X" and "AB-X" match.
  resbuf* filter = acutBuildList(8, (CString("*") + name).GetString(), RTNONE);
  ads_name ss;
  const int found = acedSSGet("x", nullptr, nullptr, filter, ss);
  // Released before the result is tested, so the early return does not leak it.
  acutRelRb(filter);
  if (found != RTNORM) return;
  acedCommand(RTSTR, "_erase", RTPICKS, ss, RTSTR, "", RTNONE);
  acedSSFree(ss);
}

