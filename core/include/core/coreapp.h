// CTQCoreApp: the application object of the core module torqvane.arx. It creates the core's
// services before any other module starts, initialises the configuration kernel and loads the
// product's modules, starts every drawing from the configuration, and frees the services and
// sweeps the registry when it is detached.
#pragma once

#include "common/moduleapp.h"

class CTQCoreApp : public CTQModuleApp {
 public:
  // The core's services, created and registered in their order.
  BOOL initServices() override;
  // The kernel, the event handler, "QyvSFWnd.dll", the module list and the database reactor.
  BOOL initApplication() override;
  // The banner, the core's AutoLISP functions and commands (codes from 0), the drawing's
  // initialisation from the configuration and the database reactor.
  BOOL onLoadDrawing() override;
  // Detaches the database reactor from the working database.
  BOOL onUnloadDrawing() override;
  // The kernel's shutdown, then a sweep of what other modules left registered.
  int ExitInstance() override;

  HMODULE m_hQyvSFWnd = nullptr;
};
