// CPointaidApp: start-up, the commands registered at start and at every drawing, and exit; the
// presence service; the posting of a tracked point into the running command.
#include "pointaidapp.h"

#include <cstdio>

#include "cad/commands.h"
#include "cad/input.h"
#include "cad/services.h"
#include "common/kernelsrv.h"
#include "common/utilssrv.h"
#include "messages.h"

namespace {

// 1 while the presence service exists.
int g_serviceAlive = 0;

}  // namespace

// Connects the tracking aid to the host: it registers a service and the commands, and sends
// tracked points to the command line as text. The service registers itself on construction, and
// g_serviceAlive records that, so that exit deletes it only if it was created. The commands added
// to the host's stack share one group, which lets exit remove them in one call.
PointaidSrv::PointaidSrv() {
  g_serviceAlive = 1;
  registerAs("PointaidSrv");
}

BOOL CPointaidApp::initServices() {
  auto* service = new PointaidSrv;
  // The lookup has to return this very object; another service under the same name counts as
  // failure.
  return tqFindService("PointaidSrv") == service ? TRUE : FALSE;
}

BOOL CPointaidApp::initApplication() {
  AcEdCommandStack* stack = acedRegCmds;
  if (stack) {
    stack->addCommand("POINTAID", "TQPOINTAIDP", "TQPOINTAIDP", ACRX_CMD_TRANSPARENT, tqPointaidP);
    stack->addCommand("POINTAID", "TQPOINTAIDL", "TQPOINTAIDL", ACRX_CMD_TRANSPARENT, tqPointaidL);
    stack->addCommand("POINTAID", "TQLOC", "TQLOC", ACRX_CMD_TRANSPARENT, tqLoc);
  }
  return TRUE;
}

BOOL CPointaidApp::onLoadDrawing() {
  if (TQKernelSrv* kernel = tqKernelSrv()) {
    CString group;
    kernel->loadMenuGroup("PointaidMenu", group);
  }
  addCommand("LINE", tqPointaidLine, 0);
  addCommand("CIRCLE", tqPointaidCircle, 0);
  addCommand("LOCPOINTAID", tqLocPointaid, 0);
  return TRUE;
}

int CPointaidApp::ExitInstance() {
  if (AcEdCommandStack* stack = acedRegCmds) stack->removeGroup("POINTAID");
  // The flag is cleared only when the deletion succeeds, so a repeated call does not delete twice.
  if (g_serviceAlive && tqDeleteService("PointaidSrv")) g_serviceAlive = 0;
  return CTQModuleApp::ExitInstance();
}

std::string tqPointText(const AcGePoint3d& p, int ltHost, int cmdActive) {
  // The largest double takes 331 characters with %.20f (sign, 309 digits, point, 20 decimals);
  // three of them and the fixed text stay near 1010.
  char text[1200];
  if (ltHost) std::snprintf(text, sizeof text, "_none %.20f,%.20f", p.x, p.y);
  else if (cmdActive & 32) std::snprintf(text, sizeof text, "_none %.20f,%.20f,%.20f ", p.x, p.y, p.z);
  else std::snprintf(text, sizeof text, "_none (list %.20f %.20f %.20f) ", p.x, p.y, p.z);
  return text;
}

void tqPostPoint(AcGePoint3d p) {
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!utils) return;
  TQKernelSrv* kernel = tqKernelSrv();
  // Stays 0 if the variable cannot be read, which selects the list form on the full host.
  int cmdActive = 0;
  utils->getVarInt("cmdactive", &cmdActive);
  utils->sendCommand(CString(tqPointText(p, kernel ? kernel->isLtHost() : 0, cmdActive).c_str()), 1);
}

bool tqCommandWaitsForPoint() {
  TQUtilsSrv* utils = tqUtilsSrv();
  int cmdActive = 0;
  CString names;
  if (utils) {
    utils->getVarInt("cmdactive", &cmdActive);
    utils->getVarString("cmdnames", &names);
  }
  // A name list such as LINE'TQPOINTAIDP has an apostrophe before the transparent command, which
  // shows that another command runs underneath.
  if ((cmdActive & 2) || names.Find('\'') >= 0) return true;
  acutPrintf("%s", pointaidMessage(26));
  return false;
}
