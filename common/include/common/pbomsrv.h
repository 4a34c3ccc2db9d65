// TQPBOMSrv: the bill-of-materials module's service, registered as "TQPBOMSrv" while that module
// is loaded and looked up again at every use (tqPBOMSrv). The operations are the service's slot
// table, in order; slots that no caller uses keep their place.
#pragma once

#include "cad/ids.h"
#include "common/moduleapp.h"

class TQPBOMSrv : public CTQSrv {
 public:
  virtual int reserved1() { return 0; }                                                        // 1
  virtual int reserved2() { return 0; }                                                        // 2
  // 1 and the id of the row's reference when a row of a bill of materials refers to the object.
  virtual int findPartReference(AcDbObjectId* object, AcDbObjectId* partReference) = 0;       // 3
  // Makes the rows that carry the reference refer to the new object; 1.
  virtual int replacePartReference(AcDbObjectId* oldObject, AcDbObjectId* partReference,
                                   AcDbObjectId* newObject) = 0;                               // 4
  virtual int reserved5() { return 0; }                                                        // 5
  virtual int reserved6() { return 0; }                                                        // 6
};

// The registered bill-of-materials service, looked up now; null when that module is not loaded.
inline TQPBOMSrv* tqPBOMSrv() { return static_cast<TQPBOMSrv*>(tqFindService("TQPBOMSrv")); }
