// Swapping system variables through value lists, and the defined-layer switch that gives the
// user's current linetype and colour back with the layer.
#include "layerswitch.h"

#include <initializer_list>

#include "cad/adscodes.h"
#include "cad/sysvars.h"
#include "common/layersrv.h"

void CTQResbufFree::operator()(resbuf* list) const {
  if (list) acutRelRb(list);
}

namespace {

// A variable-name item followed by the value: the pair as a new list (it takes the value's
// string, if any).
resbuf* pair(const char* name, const resbuf& value) {
  resbuf* head = acutNewRb(RTSTR);
  acutNewString(name, head->resval.rstring);
  head->rbnext = acutNewRb(value.restype);
  head->rbnext->resval = value.resval;
  return head;
}

// Frees what a value read into a local item holds.
void release(const resbuf& value) {
  resbuf* node = acutNewRb(value.restype);
  node->resval = value.resval;
  acutRelRb(node);
}

// The current values of the named variables as a list of pairs (unreadable ones left out).
resbuf* readVariables(std::initializer_list<const char*> names) {
  resbuf* head = nullptr;
  resbuf** tail = &head;
  for (const char* name : names) {
    resbuf value{};
    if (acedGetVar(name, &value) != RTNORM) continue;
    *tail = pair(name, value);
    tail = &(*tail)->rbnext->rbnext;
  }
  return head;
}

}  // namespace

resbuf* tqSwapVariableList(const resbuf* list) {
  resbuf* head = nullptr;
  resbuf** tail = &head;
  for (const resbuf* item = list; item && item->restype == RTSTR && item->rbnext; item = item->rbnext->rbnext) {
    const char* name = item->resval.rstring;
    resbuf before{};
    if (!name || acedGetVar(name, &before) != RTNORM) continue;
    if (acedSetVar(name, item->rbnext) != RTNORM) {
      release(before);
      continue;
    }
    *tail = pair(name, before);
    tail = &(*tail)->rbnext->rbnext;
  }
  return head;
}

int CTQDefinedLayerSwitch::set(int definedLayer) {
  TQLayerSrv* layers = tqLayerSrv();
  if (!layers) return 0;
  look_.reset(readVariables({"celtype", "cecolor"}));
  switched_ = true;
  return layers->setCurrentLayer(definedLayer);
}

void CTQDefinedLayerSwitch::restore() {
  if (!switched_) return;
  switched_ = false;
  if (TQLayerSrv* layers = tqLayerSrv()) layers->restoreCurrentLayer();
  CTQOwnedResbuf(tqSwapVariableList(look_.get()));
  look_.reset();
}
