// A test module that stands in for the configuration kernel (kernelstub.arx): it registers a
// service under the kernel's name "TQKernelSrv", so that feature modules loaded after it pass
// their kernel check, and frees it again when it is unloaded before the core.
#include "cad/input.h"
#include "common/moduleapp.h"

namespace {

class KernelStubSrv : public CTQSrv {
 public:
  KernelStubSrv() { registerAs("TQKernelSrv"); }
};

class KernelStubApp : public CTQModuleApp {
 public:
  BOOL initServices() override {
    new KernelStubSrv;
    return TRUE;
  }
  int ExitInstance() override {
    acutPrintf("\n[kernelstub] exit, service %s", tqDeleteService("TQKernelSrv") ? "freed" : "not freed here");
    return 1;
  }
};

KernelStubApp theApp;
CTQModuleDetach theDetach(theApp);

}  // namespace

TQ_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  return tqModuleEntryPoint(theApp, msg, appId);
}
