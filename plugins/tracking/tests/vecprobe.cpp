// A test module (vecprobe.arx): its command VECTORS prints how many temporary vectors are on the
// screen, so a session can show that a command erased everything it drew; GRAPHICS prints the
// record of temporary graphics, one "[graphics] ..." line per call.
#include "cad/commands.h"
#include "cad/input.h"
#include "cad/modules.h"

namespace {

void printVectors() { acutPrintf("\n[vectors] %d", cad::screenVectorCount()); }

void printGraphics() {
  for (const std::string& line : cad::graphicsLog()) acutPrintf("\n[graphics] %s", line.c_str());
}

}  // namespace

extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  if (msg == AcRx::kInitAppMsg) {
    acrxUnlockApplication(appId);
    acrxRegisterAppMDIAware(appId);
    acedRegCmds->addCommand("VECPROBE", "VECTORS", "VECTORS", ACRX_CMD_MODAL, printVectors);
    acedRegCmds->addCommand("VECPROBE", "GRAPHICS", "GRAPHICS", ACRX_CMD_MODAL, printGraphics);
  }
  return AcRx::kRetOK;
}
