// The tracking aid's application object CPointaidApp (start-up, the commands registered at start
// and at every drawing, exit), its presence service PointaidSrv, the six commands and the
// posting of a tracked point into the host's running command.
#pragma once

#include <string>

#include "cad/geometry.h"
#include "common/moduleapp.h"

class CPointaidApp : public CTQModuleApp {
 public:
  // Creates PointaidSrv; FALSE when it could not be registered.
  BOOL initServices() override;
  // The transparent commands TQPOINTAIDP, TQPOINTAIDL and TQLOC in the group "POINTAID".
  BOOL initApplication() override;
  // The menu group "PointaidMenu" and the commands TQLINE, TQCIRCLE and TQLOCPOINTAID.
  BOOL onLoadDrawing() override;
  // Removes the group "POINTAID" and frees the service.
  int ExitInstance() override;
};

// The presence service "PointaidSrv": other modules only test that it is there.
class PointaidSrv : public CTQSrv {
 public:
  PointaidSrv();
};

// The text that posts a point (UCS) into the running command: x and y then a line feed on the
// light host; with AutoLISP active (CMDACTIVE bit 32) "x,y,z "; else an AutoLISP list. Every
// form begins with "_none", so the host's running object snap leaves the point as it is.
std::string tqPointText(const AcGePoint3d& p, int ltHost, int cmdActive);
// Sends tqPointText of the point for the current host and command state.
void tqPostPoint(AcGePoint3d p);
// Whether a command runs underneath the transparent one (CMDNAMES holds more than one name, or
// CMDACTIVE shows a transparent command): only then can a posted point be taken. When none
// runs, says so and answers false.
bool tqCommandWaitsForPoint();

// The commands.
void tqPointaidP();
void tqPointaidL();
void tqLoc();
void tqPointaidLine();
void tqPointaidCircle();
void tqLocPointaid();
