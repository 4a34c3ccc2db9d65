// A test module that stands in for a core without its message service (tests-bin/corestub/
// torqvane.arx): the core's service registry with only "TQKernelSrv" in it, and the command
// CSCHECK that prints what the registry and the host's service dictionary hold.
#include "adapter/lookup.h"
#include "cad/commands.h"
#include "cad/input.h"
#include "common/moduleapp.h"
#include "core/registry.h"

namespace {

class StubKernelSrv : public CTQSrv {
 public:
  StubKernelSrv() { registerAs("TQKernelSrv"); }
};

void check() {
  acutPrintf("\n[corestub] registry: SvcadaptSrv %d TQKernelSrv %d XavString %d", TQGetSrv("SvcadaptSrv") ? 1 : 0,
             TQGetSrv("TQKernelSrv") ? 1 : 0, TQGetSrv("XavString") ? 1 : 0);
  AcRxDictionary* services = acrxServiceDictionary;
  for (const char* name : {"TQMessageSrv", "TQKernelService", "TQUIService", "TQUtilsService", "TQDrawService",
                           "TQLayersService", "TQUTService"})
    acutPrintf("\n[corestub] host service %s: registered %d found %d", name, acrxServiceIsRegistered(name) ? 1 : 0,
               services && services->at(name) ? 1 : 0);
}

class StubApp : public CTQModuleApp {
 public:
  BOOL initServices() override {
    new StubKernelSrv;
    return TRUE;
  }
  BOOL loadMessages() override { return TRUE; }
  BOOL initApplication() override {
    AcEdCommandStack* stack = AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK));
    if (stack) stack->addCommand("CORESTUB", "CSCHECK", "CSCHECK", ACRX_CMD_MODAL, check, nullptr, -1, nullptr, nullptr);
    return TRUE;
  }
};

StubApp theApp;
CTQModuleDetach theDetach(theApp);

}  // namespace

TQ_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  if (msg == AcRx::kInitAppMsg) return tqStartModule(theApp, appId, false);
  return tqModuleEntryPoint(theApp, msg, appId);
}
