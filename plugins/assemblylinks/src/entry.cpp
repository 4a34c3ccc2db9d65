// solidlink.arx: the entry point of the assembly-link module.
#include "startup.h"

#define SOLIDLINK_EXPORT extern "C" __attribute__((visibility("default")))

SOLIDLINK_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxUnlockApplication(appId);
      acrxRegisterAppMDIAware(appId);
      return solidlinkStart(appId);
    case AcRx::kUnloadAppMsg: solidlinkUnload(); break;
    case AcRx::kLoadDwgMsg: solidlinkLoadDwg(); break;
    case AcRx::kUnloadDwgMsg: solidlinkUnloadDwg(); break;
    case AcRx::kInvkSubrMsg: solidlinkInvokeFunction(); break;
    default: break;
  }
  return AcRx::kRetOK;
}
