// The core's service registry bound in-process, as a feature module finds it after the core's
// start: benchmarks that run a module's code without the host loading the core call this first.
#pragma once

#include "common/moduleapp.h"
#include "core/registry.h"

inline void bindCoreServices() {
  tqAddSrvToList = TQAddSrvToList;
  tqGetSrv = TQGetSrv;
  tqDelSrvFromList = TQDelSrvFromList;
}
