// TQLayerSrv: the core module's layer service, registered as "TQLayerSrv" and looked up again at
// every use (tqLayerSrv). Modules ask it for their layers by number: the configuration defines
// numbered layers ([Layers] "Layer"n) and system layers ([SysLayers] "Syslayer"n) with name,
// colour, linetype, plot flag and lineweight; the service creates such a layer on first use in
// the layer group of the current layer, makes it current and restores the layer current before.
//
// Layer state flags, the same bits in every operation: 1 frozen, 2 locked, 4 off, 8 frozen in
// new viewports, 16 not plotted. Layer number 99 means "the layer (or linetype and colour)
// current before the last switch". A layer group is a name prefix: group, separator ("$", or
// "_" when [General] LTSLayerSeparator is set), plain name; "*0" stands for the layers without
// a group. The operations are the service's slot table, in order; the core holds the code.
#pragma once

#include "common/moduleapp.h"
#include "mfc/collections.h"

class CTQLayer;

// The state flags of a layer.
enum TQLayerStateFlag {
  kTQLayerFrozen = 1,
  kTQLayerLocked = 2,
  kTQLayerOff = 4,
  kTQLayerFrozenInNewViewports = 8,
  kTQLayerNotPlotted = 16
};

// The layer number that restores the layer current before the last switch.
constexpr int kTQRestoreLayer = 99;

class TQLayerSrv : public CTQSrv {
 public:
  // 1: defined layers are real layers made current; 0: a defined layer only sets the current
  // linetype and colour ([Layers] LayerSystem).
  int m_layerSystem = 1;

  virtual int readLayerSystemFlag() = 0;                                                     // 1
  // Remembers the current layer for a restore, then makes the named layer current.
  virtual int setCurrentLayerByName(const char* name) = 0;                                   // 2
  // The definition of layer n; 0 (outputs untouched) when there is none.
  virtual int getLayerDef(int n, CString* name, int* color, CString* linetype, int* plot,
                          int* lineweight) = 0;                                              // 3
  // The defined name; with withGroup the group of the current layer is put in front.
  virtual int getLayerName(int n, CString* name, int withGroup) = 0;                         // 4
  virtual int findLayerIndex(const char* name, int* n) = 0;                                  // 5
  // Creates defined layer n in the current group, or thaws, unlocks and switches on the
  // existing one; the wrapper is left open on it (its changes written when it is updated).
  virtual int makeLayer(int n, CTQLayer& layer) = 0;                                         // 6
  virtual int setCurrentLayer(int n) = 0;                                                    // 7
  virtual int getLayerIndices(CArray<int, int>* out) = 0;                                    // 8
  virtual int getLayerNames(CStringList* out) = 0;                                           // 9
  virtual int restoreCurrentLayer() = 0;                                                     // 10
  virtual int getLayerState(const char* name, int* flags) = 0;                               // 11
  virtual int getLayerStateByIndex(int n, int* flags) = 0;                                   // 12
  virtual int setLayerState(const char* name, int flags) = 0;                                // 13
  virtual int setLayerStateByIndex(int n, int flags) = 0;                                    // 14
  virtual int getSysLayerName(int n, CString* name) = 0;                                     // 15
  virtual int getSysLayerDef(int n, CString* name, int* color, CString* linetype, int* plot,
                             int* lineweight) = 0;                                           // 16
  virtual int setCurrentSysLayer(int n) = 0;                                                 // 17
  virtual int makeSysLayer(int n, CTQLayer& layer) = 0;                                      // 18
  virtual int getSysLayerState(int n, int* flags) = 0;                                       // 19
  virtual int setSysLayerState(int n, int flags) = 0;                                        // 20
  virtual int getLayerGroup(const char* name, CString* group) = 0;                           // 21
  // 1 and the group and plain name when the name has a group part.
  virtual int splitLayerName(const char* name, CString* group, CString* plain) = 0;          // 22
  // Lets the user choose one of the drawing's layers from a list.
  virtual int pickLayerFromList(CString* name) = 0;                                          // 23
  // Makes the group current (its first layer), creating it from the current layer if needed.
  virtual int activateSuperLayer(const char* group) = 0;                                     // 24
};

// The registered layer service, looked up now; null when the core has none.
inline TQLayerSrv* tqLayerSrv() { return static_cast<TQLayerSrv*>(tqFindService("TQLayerSrv")); }
