// TQPBOMSrv: the bill-of-materials module's service, registered as "TQPBOMSrv" while that module
// is loaded and looked up again at every use (tqPBOMSrv). The operations are the service's slot
// table, in order.
#pragma once

#include "cad/ids.h"
#include "common/moduleapp.h"

class AcDbObject;

class TQPBOMSrv : public CTQSrv {
 public:
  // Runs the request of the exchange protocol of that name (the outside list editor's answer);
  // 1 done, 0 refused.
  virtual int processRequest(const char* protocolName) = 0;                                  // 1
  // The balloon mirroring command's body; the argument is ignored.
  virtual void mirrorBalloons(int unused) = 0;                                               // 2
  // 1 and the id of the row's reference when a row of a bill of materials refers to the object.
  virtual int findPartReference(AcDbObjectId* object, AcDbObjectId* partReference) = 0;     // 3
  // Makes the rows that carry the reference refer to the new object; 1.
  virtual int replacePartReference(AcDbObjectId* oldObject, AcDbObjectId* partReference,
                                   AcDbObjectId* newObject) = 0;                             // 4
  // Applies part values changed outside the module (old and new state of the entity); apply 1
  // takes a change of key values without asking.
  virtual void updateRowsForObjects(int* number, AcDbObjectId* entity, AcDbObject* oldObject,
                                    AcDbObject* newObject, int apply) = 0;                   // 5
  // Files the entity's part again under its new key.
  virtual void relinkRows(AcDbObjectId* first, AcDbObjectId* second, AcDbObjectId* entity) = 0;  // 6
};

// The registered bill-of-materials service, looked up now; null when that module is not loaded.
inline TQPBOMSrv* tqPBOMSrv() { return static_cast<TQPBOMSrv*>(tqFindService("TQPBOMSrv")); }
