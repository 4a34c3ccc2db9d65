// CTQCoreEventHandler: the core's answers to host events that concern the configuration kernel:
// a drawing that begins to open resets the record of its configuration copy, a document that
// becomes current shows its own standard and scales again, and a re-initialisation request
// synchronises the copy and queues the drawing start.
#pragma once

#include "common/reactors.h"

class CTQCoreEventHandler : public CTQAppEventHandler {
 public:
  void hook11(void* a) override;
  void hook12() override;
  void beginDwgOpen(const char* fileName) override;
  // Queues TQREINITMDI (transparent) while drawing initialisation is enabled.
  void hook14(void* a) override;
  void documentBecameCurrent(const char* fileName, int, int) override;
};
