// solidlink.arx: the entry point of the assembly-link module.
#include "common/moduleapp.h"
#include "startup.h"

// Routes the host's module messages to the solidlink handlers; only a failed start returns an
// error, and every other message, handled or not, returns kRetOK.
#define SOLIDLINK_EXPORT extern "C" __attribute__((visibility("default")))

SOLIDLINK_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxUnlockApplication(appId);
      acrxRegisterAppMDIAware(appId);
      // A failed start leaves here, before the command guard is set up.
      if (solidlinkStart(appId) != AcRx::kRetOK) return AcRx::kRetError;
      tqGuardModuleCommands();   // the commands stop while the core is unloaded
      return AcRx::kRetOK;
    case AcRx::kUnloadAppMsg: solidlinkUnload(); break;
    case AcRx::kDependencyMsg: solidlinkCoreBack(); break;
    case AcRx::kLoadDwgMsg: solidlinkLoadDwg(); break;
    case AcRx::kUnloadDwgMsg: solidlinkUnloadDwg(); break;
    case AcRx::kInvkSubrMsg: solidlinkInvokeFunction(); break;
    default: break;
  }
  return AcRx::kRetOK;
}
