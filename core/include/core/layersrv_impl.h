// CTQLayerSrv: the core's implementation of the layer service TQLayerSrv. Besides the layer
// system flag it keeps one record per open document: what the last switch replaced (the layer,
// or the linetype and colour when the layer system is off), so that layer 99 restores it.
#pragma once

#include "common/layersrv.h"

// What a document's last layer switch replaced.
struct CTQDocLayerState {
  CString layer;
  CString celtype;
  CString cecolor = "BYLAYER";
};

class CTQLayerSrv : public TQLayerSrv {
 public:
  // Registers the service under "TQLayerSrv".
  CTQLayerSrv();

  int readLayerSystemFlag() override;
  int setCurrentLayerByName(const char* name) override;
  int getLayerDef(int n, CString* name, int* color, CString* linetype, int* plot, int* lineweight) override;
  int getLayerName(int n, CString* name, int withGroup) override;
  int findLayerIndex(const char* name, int* n) override;
  int makeLayer(int n, CTQLayer& layer) override;
  int setCurrentLayer(int n) override;
  int getLayerIndices(CArray<int, int>* out) override;
  int getLayerNames(CStringList* out) override;
  int restoreCurrentLayer() override;
  int getLayerState(const char* name, int* flags) override;
  int getLayerStateByIndex(int n, int* flags) override;
  int setLayerState(const char* name, int flags) override;
  int setLayerStateByIndex(int n, int flags) override;
  int getSysLayerName(int n, CString* name) override;
  int getSysLayerDef(int n, CString* name, int* color, CString* linetype, int* plot, int* lineweight) override;
  int setCurrentSysLayer(int n) override;
  int makeSysLayer(int n, CTQLayer& layer) override;
  int getSysLayerState(int n, int* flags) override;
  int setSysLayerState(int n, int flags) override;
  int getLayerGroup(const char* name, CString* group) override;
  int splitLayerName(const char* name, CString* group, CString* plain) override;
  int pickLayerFromList(CString* name) override;
  int activateSuperLayer(const char* group) override;

  // The current document's record, made with the defaults on first use.
  static CTQDocLayerState& docLayerState();
  // The number of documents that have a record (for tests).
  static int docLayerStateCount();
};

// The group of the current layer; 1 when the current layer belongs to one.
int tqCurrentLayerGroup(CString* group);
