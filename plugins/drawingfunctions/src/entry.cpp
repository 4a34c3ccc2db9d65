// drawlib.arx's entry point.
#include "common/moduleapp.h"
#include "drawlib.h"

// Passes each ObjectARX message to drawlib along with the host's document manager.
TQ_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  return drawlib::entryPoint(msg, appId, drawlib::hostDocManager());
}
