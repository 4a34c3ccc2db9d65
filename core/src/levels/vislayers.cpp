// The defined layers of the visibility code, through the layer service, the layer-group list
// and the unique block names.
#include "core/vislayers.h"

#include "common/layersrv.h"
#include "core/superlayers.h"
#include "common/uniquename.h"

// Forwards layer queries and changes to the layer service, which the wrappers fetch anew on each
// call. While no service is available they return 0 and leave the caller's output argument
// untouched. Group activation and unique block names do not go through that service.
int tqVisLayerGroup(const char* layer, CString& group) {
  TQLayerSrv* layers = tqLayerSrv();
  return layers ? layers->getLayerGroup(layer, &group) : 0;
}

int tqVisLayerName(int n, CString& name, int withGroup) {
  TQLayerSrv* layers = tqLayerSrv();
  return layers ? layers->getLayerName(n, &name, withGroup) : 0;
}

int tqVisSysLayerName(int n, CString& name) {
  TQLayerSrv* layers = tqLayerSrv();
  return layers ? layers->getSysLayerName(n, &name) : 0;
}

int tqVisLayerState(int n, int& flags) {
  TQLayerSrv* layers = tqLayerSrv();
  return layers ? layers->getLayerStateByIndex(n, &flags) : 0;
}

int tqVisSetLayerState(int n, int flags) {
  TQLayerSrv* layers = tqLayerSrv();
  return layers ? layers->setLayerStateByIndex(n, flags) : 0;
}

int tqVisSetCurrentLayer(int n) {
  TQLayerSrv* layers = tqLayerSrv();
  return layers ? layers->setCurrentLayer(n) : 0;
}

// The group list is built afresh before the lookup on each call, so no list is kept between calls.
int tqVisActivateGroup(const char* group) {
  CTQSuperLayerList groups;
  groups.build();
  return groups.activate(group);
}

CString tqVisUniqueBlockName(const char* infix) { return tqMakeUniqueName(infix); }
