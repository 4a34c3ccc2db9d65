// The core module's application object and entry point: the modules' template, except that the
// core makes no kernel check (it is the kernel).
#include "core/coreapp.h"

namespace {

CTQCoreApp theApp;
CTQModuleDetach theDetach(theApp);

}  // namespace

TQ_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  if (msg == AcRx::kInitAppMsg) return tqStartModule(theApp, appId, false);
  return tqModuleEntryPoint(theApp, msg, appId);
}
