// What drawlib calls of the pin service "TQPinService" of the assembly-link module: its first
// operation, which makes a pin entity that is not yet in a drawing (the caller appends it).
#pragma once

#include "adapter/lookup.h"
#include "cad/geometry.h"

class AcDbEntity;

class TQPinSrv : public AcRxService {
 public:
  TQ_HOST_SERVICE_DESC(TQPinSrv)

  virtual AcDbEntity* addPin(const AcGePoint3d& origin, int a, int b, double size, int e) = 0;  // 6
};
