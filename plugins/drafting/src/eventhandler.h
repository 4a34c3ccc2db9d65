// The drafting module's event handler: per drawing, the host command a drafting command has
// prepared, with the defined layer and the system variables it runs with. When that command
// starts, the layer becomes current and the variables take the prepared values; when it ends
// (or is cancelled) the user's layer, linetype, colour and values come back.
#pragma once

#include "common/docstatemap.h"
#include "common/reactors.h"
#include "layerswitch.h"
#include "mfc/cstring.h"

// The state of one drawing: idle (nothing expected) -> prepared -> active (the expected command
// runs) -> idle (it ended or was cancelled, or another command started or ended).
struct CommandLayerState {
  CString expected;          // the host command's name without "_"; empty: nothing prepared
  CTQOwnedResbuf variables;  // pairs: a system variable's name (5005), the value to swap in
  int layer = -1;            // defined layer; -1: the current layer stays
  int active = 0;            // 1 while the expected command runs
  CTQDefinedLayerSwitch layerSwitch;
};

class CTQMechEventHandler : public CTQAppEventHandler {
 public:
  CTQMechEventHandler();

  void commandWillStart(const char* globalName) override;
  void commandEnded(const char* globalName) override;
  ~CTQMechEventHandler() override;

  // The current drawing's record expects the command with the layer and the list (owned from
  // now on); what it held before is dropped.
  virtual void prepareCommand(const char* name, int definedLayer, resbuf* variables);
  // Each variable of the record's list takes the listed value; the list then holds the values
  // they had, so that a second call gives everything back.
  virtual void swapVariables();

  // The record of the current drawing (made on first use).
  CommandLayerState& record() { return records_.current(); }

 private:
  CTQDocStateMap<CommandLayerState> records_;
};
