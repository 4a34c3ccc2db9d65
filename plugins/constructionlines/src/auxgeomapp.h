// The construction geometry module's application object CTQAuxgeomApp (its presence service,
// the command table and the menu group "Auxgeom" registered at every drawing load) and the
// presence service TQAuxgeomSrv.
#pragma once

#include "common/moduleapp.h"

class CTQAuxgeomApp : public CTQModuleApp {
 public:
  // Makes and registers the presence service; 1, also when it could not be made.
  BOOL initServices() override;
  // The 37 commands in table order, then the menu group "Auxgeom"; 1.
  BOOL onLoadDrawing() override;
  // Frees the presence service while the core still holds the registry; 1.
  int ExitInstance() override;
};

// The presence service "TQAuxgeomSrv": other modules only test that it is registered.
class TQAuxgeomSrv : public CTQSrv {
 public:
  TQAuxgeomSrv() { registerAs("TQAuxgeomSrv"); }
};
