// The drafting event handler's per-drawing state machine: a prepared host command switches the
// defined layer and swaps the prepared system variables in when it starts and back out when it
// ends, which drops what was prepared; another command drops it too, the module's own "TQ"
// commands leave it.
#include "eventhandler.h"

#include <strings.h>

#include <cstring>

#include "cad/adscodes.h"

namespace {

bool sameName(const char* a, const CString& b) { return a && strcasecmp(a, b.GetString()) == 0; }

// The module's own commands may end after they prepared a host command: "TQ" and more.
bool isModuleCommand(const char* name) {
  return name && std::strlen(name) > 2 && strncasecmp(name, "TQ", 2) == 0;
}

void drop(CommandLayerState& state) {
  state.layer = -1;
  state.variables.reset();
  state.expected.Empty();
}

}  // namespace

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
    if (state.layer != -1) state.layerSwitch.set(state.layer);
    swapVariables();
  } else if (!state.active && !state.expected.IsEmpty()) {
    drop(state);
  }
}

void CTQMechEventHandler::commandEnded(const char* globalName) {
  CommandLayerState& state = record();
  if (!state.expected.IsEmpty() && sameName(globalName, state.expected)) {
    // Prepared for this run alone: the user's own run of the command next draws on the layer
    // CLAYER names.
    if (state.layer != -1) state.layerSwitch.restore();
    swapVariables();
    state.active = 0;
    drop(state);
  } else if (!state.active && !state.expected.IsEmpty() && !isModuleCommand(globalName)) {
    drop(state);
  }
}
