// CTQCoreApp: the application object of the core module torqvane.arx. It creates the core's
// services before any other module starts, registers the core's commands and AutoLISP functions
// at every drawing start, and frees the services and sweeps the registry when it is detached.
#pragma once

#include "common/moduleapp.h"

class CTQCoreApp : public CTQModuleApp {
 public:
  // The core's services, created and registered in their order.
  BOOL initServices() override;
  BOOL initApplication() override;
  // Registers the core's AutoLISP functions and commands (the function codes start at 0).
  BOOL onLoadDrawing() override;
  // Frees the core's services in their order, then sweeps what other modules left registered.
  int ExitInstance() override;
};
