// svcadapt.arx: the application object and entry point. The start follows the plug-in template
// (registry bound, presence service "SvcadaptSrv", kernel check, message file); then the seven
// host services are registered with the host's dynamic linker in their fixed order and the
// module is locked, so that a request to unload it is refused until the host ends.
#include "cad/modules.h"
#include "common/moduleapp.h"
#include "services_impl.h"

namespace {

// Marks in the core's registry that svcadapt is loaded; no module calls it.
class SvcadaptSrv final : public CTQSrv {
 public:
  SvcadaptSrv() { registerAs("SvcadaptSrv"); }
};

// The host service objects live as long as the module's code: the host forgets what a module
// registered before it unloads the module.
MessageRxSrv gMessageSrv;
KernelRxSrv gKernelSrv;
UIRxSrv gUISrv;
UtilsRxSrv gUtilsSrv;
DrawSrv gDrawSrv;
LayerRxSrv gLayerSrv;
UTSrv gUTSrv;

void registerHostService(const char* name, AcRxService* service) {
  AcRxObject* entry = acrxSysRegistry()->at(ACRX_DYNAMIC_LINKER);
  if (AcRxDynamicLinker* linker = AcRxDynamicLinker::cast(entry)) linker->registerService(name, service);
}

class SvcadaptApp final : public CTQModuleApp {
 public:
  BOOL initServices() override {
    new SvcadaptSrv;
    return TRUE;
  }
  BOOL initApplication() override {
    registerHostService("TQMessageSrv", &gMessageSrv);
    registerHostService("TQKernelService", &gKernelSrv);
    registerHostService("TQUIService", &gUISrv);
    registerHostService("TQUtilsService", &gUtilsSrv);
    registerHostService("TQDrawService", &gDrawSrv);
    registerHostService("TQLayersService", &gLayerSrv);
    registerHostService("TQUTService", &gUTSrv);
    acrxLockApplication(m_appId);
    return TRUE;
  }
  int ExitInstance() override {
    tqDeleteService("SvcadaptSrv");
    return 1;
  }
};

SvcadaptApp theApp;
CTQModuleDetach theDetach(theApp);

}  // namespace

TQ_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  return tqModuleEntryPoint(theApp, msg, appId);
}
