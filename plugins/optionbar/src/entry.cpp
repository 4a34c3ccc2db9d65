// The option toolbar module's entry point.
#include "optbarapp.h"

namespace {

CTQModuleDetach theDetach(tqOptbarApp());

}  // namespace

TQ_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  return tqModuleEntryPoint(tqOptbarApp(), msg, appId);
}
