// The host services of solidlink, found by other modules by name in the host's service
// dictionary: "TQPinService" (TQPinSrv: pins and links for other modules) and "TQUI3DService"
// (TQUI3dSrv: 3D input). Their own operations start at slot 6; none is offered yet, so a client
// can only find them.
#pragma once

#include "adapter/lookup.h"

class TQPinSrv : public AcRxService {
 public:
  TQ_HOST_SERVICE_DESC(TQPinSrv)
};

class TQUI3dSrv : public AcRxService {
 public:
  TQ_HOST_SERVICE_DESC(TQUI3dSrv)
};
