// CTQCoreEventHandler: the core's answers to host events that concern the configuration kernel:
// a drawing that begins to open resets the record of its configuration copy, a document that
// becomes current shows its own standard and scales again, and a re-initialisation request
// synchronises the copy and queues the drawing start. Around the host's plot commands it lifts
// the drawing by its levels and restores it when the setting asks for it.
#pragma once

#include "common/reactors.h"
#include "core/visibility.h"

class CTQCoreEventHandler : public CTQAppEventHandler {
 public:
  void hook11(void* a) override;
  void hook12() override;
  void beginDwgOpen(const char* fileName) override;
  // Queues TQREINITMDI (transparent) while drawing initialisation is enabled.
  void hook14(void* a) override;
  void documentBecameCurrent(const char* fileName, int, int) override;
  // Both also tell the configuration cache that a command starts or ends.
  void commandWillStart(const char* globalName) override;
  void commandEnded(const char* globalName) override;
  // Plot start and end.
  void hook23(const char* command) override;
  void hook24(const char* command) override;

  // The lift of a plot that did not come from TQPLOT or TQPREVIEW.
  CTQSolveRecord m_plotRecord;
  int m_plotSolved = 0;
};
