// The module's life in the host: start-up (checks first, then registrations), unload, and what
// happens at each drawing's load and unload and at an AutoLISP call.
#pragma once

#include "cad/modules.h"

AcRx::AppRetCode solidlinkStart(void* appId);
// The core was loaded again after an unload (kDependencyMsg): the message file and the pin class
// are made again in the new core.
void solidlinkCoreBack();
void solidlinkUnload();
void solidlinkLoadDwg();
void solidlinkUnloadDwg();
void solidlinkInvokeFunction();
