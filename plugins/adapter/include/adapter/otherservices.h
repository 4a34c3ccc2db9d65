// The other host services of svcadapt: "TQUIService" (TQRxUISrv, picks and input),
// "TQDrawService" (TQDrawSrv, library blocks), "TQLayersService" (TQRxLayerSrv, the core's
// layers) and "TQUTService" (TQUTSrv, the parts-program bridge). They are registered with the
// others; their operations are not built yet: each one answers its failure value.
// Operations start at slot 6; the order below is the interface.
#pragma once

#include "adapter/lookup.h"
#include "cad/ids.h"
#include "mfc/cstring.h"

class AcDbBlockReference;
class AcDbEntity;

class TQRxUISrv : public AcRxService {
 public:
  TQ_HOST_SERVICE_DESC(TQRxUISrv)
};

class TQDrawSrv : public AcRxService {
 public:
  TQ_HOST_SERVICE_DESC(TQDrawSrv)

  virtual int findBlock(CString name, AcDbObjectId& recordId) = 0;                            // 6
  virtual int insertLibraryBlock(CString name, AcDbObjectId& recordId, int reload) = 0;       // 7
  virtual int getBlockIds(AcDbObjectIdArray& ids) = 0;                                        // 8
  virtual int appendToReferencedBlock(AcDbBlockReference* reference, AcDbEntity* entity) = 0;  // 9
};

class TQRxLayerSrv : public AcRxService {
 public:
  TQ_HOST_SERVICE_DESC(TQRxLayerSrv)

  virtual int getLayerName(int n, CString* name, int withGroup) = 0;                          // 6
  virtual int setCurrentLayer(int n) = 0;                                                     // 7
  virtual int restoreCurrentLayer() = 0;                                                      // 8
  virtual int getLayerState(const char* name, int* flags) = 0;                                // 9
  virtual int getLayerStateByIndex(int n, int* flags) = 0;                                    // 10
  virtual int setLayerState(const char* name, int flags) = 0;                                 // 11
  virtual int setLayerStateByIndex(int n, int flags) = 0;                                     // 12
  virtual int getLayerGroup(const char* name, CString* group) = 0;                            // 13
  virtual int splitLayerName(const char* name, CString* group, CString* plain) = 0;           // 14
};

class TQUTSrv : public AcRxService {
 public:
  TQ_HOST_SERVICE_DESC(TQUTSrv)

  virtual int rhCall1(int value) = 0;                                                         // 6
  virtual int rhCall2(int value) = 0;                                                         // 7
};
