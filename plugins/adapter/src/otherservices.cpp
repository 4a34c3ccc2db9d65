// "TQLayersService", the core's layer operations for host applications, and "TQUTService", the
// bridge to the parts program's service TQRhSrv: both answer what the core's service answers,
// looked up at each call, and 0 without it.
#include "common/layersrv.h"
#include "common/rhsrv.h"
#include "forward.h"
#include "services_impl.h"

#define LAYERS(expression) tqForward(tqLayerSrv(), [&](TQLayerSrv& l) { return l.expression; }, 0)

int LayerRxSrv::getLayerName(int n, CString* name, int withGroup) { return LAYERS(getLayerName(n, name, withGroup)); }
int LayerRxSrv::setCurrentLayer(int n) { return LAYERS(setCurrentLayer(n)); }
int LayerRxSrv::restoreCurrentLayer() { return LAYERS(restoreCurrentLayer()); }
int LayerRxSrv::getLayerState(const char* name, int* flags) { return LAYERS(getLayerState(name, flags)); }
int LayerRxSrv::getLayerStateByIndex(int n, int* flags) { return LAYERS(getLayerStateByIndex(n, flags)); }
int LayerRxSrv::setLayerState(const char* name, int flags) { return LAYERS(setLayerState(name, flags)); }
int LayerRxSrv::setLayerStateByIndex(int n, int flags) { return LAYERS(setLayerStateByIndex(n, flags)); }
int LayerRxSrv::getLayerGroup(const char* name, CString* group) { return LAYERS(getLayerGroup(name, group)); }
int LayerRxSrv::splitLayerName(const char* name, CString* group, CString* plain) {
  return LAYERS(splitLayerName(name, group, plain));
}

// The parts program's service exists only while its module runs: found through the module's
// registry binding at each call.
int UTSrv::rhCall1(int value) {
  return tqForward(tqGetSrv ? tqRhSrv() : nullptr, [&](TQRhSrv& rh) { return rh.reserved1(value); }, 0);
}
int UTSrv::rhCall2(int value) {
  return tqForward(tqGetSrv ? tqRhSrv() : nullptr, [&](TQRhSrv& rh) { return rh.convertInfo(value); }, 0);
}
