// The module's two host services: the pin service and the 3D input service.
#pragma once

#include "assemblylinks/hostservices.h"

TQPinSrv& pinService();
TQUI3dSrv& ui3dService();
