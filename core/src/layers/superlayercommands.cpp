// The layer-group commands: objects moved or copied into another group (onto the layer of the
// same plain name, made as a copy of its present layer when missing), and everything on the
// layers of a group erased.
#include "cad/commands.h"
#include "common/layersrv.h"
#include "common/records.h"
#include "common/uisrv.h"
#include "common/wrapperarrays.h"
#include "core/kernel.h"
#include "core/layercommands.h"
#include "core/superlayers.h"

namespace {

// Must equal the name under which CTQSuperLayerList collects the layers without a group, since it
// is compared with names chosen from that list.
const char kNoGroupName[] = "*0";

const char* superLayerMessage(int number) { return tqKernel().getMessage(number); }

CString layerSeparator() { return CString(tqKernel().getLayerSeparator()); }

// One group chosen from the list of names; 0 when the list was cancelled.
int chooseGroup(const CStringList& names, int captionMessage, CString* chosen) {
  TQUISrv* ui = tqUISrv();
  int index = 0;
  CString text;
  if (!ui || ui->selectFromList(names, superLayerMessage(captionMessage), nullptr, &index, &text) != RTNORM) return 0;
  POSITION pos = names.FindIndex(index);
  if (!pos) return 0;
  *chosen = names.GetAt(pos);
  return 1;
}

void moveOrCopyToGroup(int copy) {
  TQUISrv* ui = tqUISrv();
  TQLayerSrv* layers = tqLayerSrv();
  if (!ui || !layers) return;
  CTQSuperLayerList groups;
  if (!groups.build()) return;
  CStringList names;
  groups.getNames(names);

  CTQEntityArray entities;
  CString source;
  const int selected = entities.selectToChange(superLayerMessage(47));
  // Without a selection the user names a source group, and the loop below filters all entities by
  // it. With a selection the source stays empty and every selected entity is taken.
  if (!selected && !chooseGroup(names, 45, &source)) return;

  CString target;
  CTQEntity* picked = nullptr;
  ads_point at;
  // A picked object gives the target group through its layer; when nothing is picked, the group
  // comes from the list. Choosing the source again there ends the command.
  if (ui->entSel(superLayerMessage(43), &picked, at)) {
    CString plain;
    if (!layers->splitLayerName(picked->getLayer(), &target, &plain)) target = kNoGroupName;
    delete picked;
  } else if (!chooseGroup(names, 46, &target) || target == source) {
    return;
  }
  if (!selected && !tqSelectAllEntities(entities)) return;

  for (int i = 0; i < entities.GetSize(); ++i) {
    CTQEntity* entity = entities[i];
    const CString layer = entity->getLayer();
    CString group, plain, newLayer;
    if (layers->splitLayerName(layer, &group, &plain)) {
      if (!source.IsEmpty() && group != source) continue;
    } else {
      // A layer outside any group passes the filter only if no source was named or the source is
      // "*0".
      if (!source.IsEmpty() && source != kNoGroupName) continue;
      plain = layer;
    }
    // "EG_WALL" becomes "OG_WALL" for target "OG", and plain "WALL" for "*0".
    newLayer = target == kNoGroupName ? plain : target + layerSeparator() + plain;
    // The duplicate is made while the entity is still on its old layer; the entity at hand is then
    // the one that changes layer.
    if (copy) entity->duplicate();
    if (!tqLayerExists(newLayer)) {
      CTQLayer record;
      if (record.open(layer) && record.duplicateAs(newLayer)) acedCommand(RTSTR, "_REDRAW", RTNONE);
    }
    entity->setLayer(newLayer);
  }
}

}  // namespace

void cmdMoveToSLay() { moveOrCopyToGroup(0); }

void cmdCopyToSLay() { moveOrCopyToGroup(1); }

void cmdEraseSLay() {
  TQLayerSrv* layers = tqLayerSrv();
  if (!layers) return;
  CTQSuperLayerList groups;
  if (!groups.build()) return;
  CStringList names;
  groups.getNames(names);
  CString chosen;
  if (!chooseGroup(names, 48, &chosen)) return;
  CTQEntityArray entities;
  if (!tqSelectAllEntities(entities)) return;
  for (int i = 0; i < entities.GetSize(); ++i) {
    CString group, plain;
    // Group names are compared without regard to case, as in the group list. Ungrouped entities
    // are erased only when "*0" was chosen.
    if (layers->splitLayerName(entities[i]->getLayer(), &group, &plain)) {
      if (group.CompareNoCase(chosen) == 0) entities[i]->erase();
    } else if (chosen == kNoGroupName) {
      entities[i]->erase();
    }
  }
}
