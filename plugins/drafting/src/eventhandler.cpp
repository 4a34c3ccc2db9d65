// The drafting event handler's per-drawing state machine: a prepared host command switches the
// defined layer and swaps the prepared system variables in when it starts and back out when it
// ends; another command drops what was prepared, the module's own "TQ" commands leave it.
#include "eventhandler.h"

#include <strings.h>

#include <cstring>
#include <initializer_list>

#include "cad/adscodes.h"
#include "cad/sysvars.h"
#include "common/layersrv.h"

void CTQResbufFree::operator()(resbuf* list) const {
  if (list) acutRelRb(list);
}

namespace {

bool sameName(const char* a, const CString& b) { return a && strcasecmp(a, b.GetString()) == 0; }

// The module's own commands may end after they prepared a host command: "TQ" and more.
bool isModuleCommand(const char* name) {
  return name && strlen(name) > 2 && strncasecmp(name, "TQ", 2) == 0;
}

void drop(CommandLayerState& state) {
  state.layer = -1;
  state.variables.reset();
  state.expected.Empty();
}

// A variable-name item followed by the value: the pair as a new list.
resbuf* pair(const char* name, const resbuf& value) {
  resbuf* head = acutNewRb(RTSTR);
  acutNewString(name, head->resval.rstring);
  head->rbnext = acutNewRb(value.restype);
  head->rbnext->resval = value.resval;   // takes the value's string, if any
  return head;
}

// Frees what a value read into a local item holds.
void release(const resbuf& value) {
  resbuf* node = acutNewRb(value.restype);
  node->resval = value.resval;
  acutRelRb(node);
}

// The current values of the named variables as a list of pairs (those that cannot be read are
// left out).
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

CTQMechEventHandler::CTQMechEventHandler() {
  CommandLayerState& state = record();
  state.variables.reset();
  state.layer = -1;
}

CTQMechEventHandler::~CTQMechEventHandler() = default;

void CTQMechEventHandler::prepareCommand(const char* name, int definedLayer, resbuf* variables) {
  CommandLayerState& state = record();
  state.variables.reset(variables);
  state.expected = name ? name : "";
  state.layer = definedLayer;
}

void CTQMechEventHandler::swapVariables() {
  CommandLayerState& state = record();
  if (state.variables) state.variables.reset(tqSwapVariableList(state.variables.get()));
}

void CTQMechEventHandler::commandWillStart(const char* globalName) {
  CommandLayerState& state = record();
  if (!state.expected.IsEmpty() && sameName(globalName, state.expected)) {
    state.active = 1;
    if (state.layer != -1) {
      // The layer service gives the layer back but leaves the linetype and colour BYLAYER.
      state.userLook.reset(readVariables({"celtype", "cecolor"}));
      if (TQLayerSrv* layers = tqLayerSrv()) layers->setCurrentLayer(state.layer);
    }
    swapVariables();
  } else if (!state.active && !state.expected.IsEmpty()) {
    drop(state);
  }
}

void CTQMechEventHandler::commandEnded(const char* globalName) {
  CommandLayerState& state = record();
  if (!state.expected.IsEmpty() && sameName(globalName, state.expected)) {
    if (state.layer != -1) {
      if (TQLayerSrv* layers = tqLayerSrv()) layers->restoreCurrentLayer();
      CTQOwnedResbuf(tqSwapVariableList(state.userLook.get()));
      state.userLook.reset();
    }
    swapVariables();
    state.active = 0;
  } else if (!state.active && !state.expected.IsEmpty() && !isModuleCommand(globalName)) {
    drop(state);
  }
}
