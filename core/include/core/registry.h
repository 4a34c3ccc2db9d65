// The service registry of the core module: one table from service name (compared exactly) to
// service object, shared by every module through three exported functions. It owns no object
// until the core shuts down, when it sweeps what is left.
#pragma once

#include "common/moduleapp.h"

// map[name] = object (an earlier entry under the name is replaced, neither freed nor told); 1.
TQ_EXPORT int TQAddSrvToList(const char* name, void* object);
// The object under the name, or null.
TQ_EXPORT void* TQGetSrv(const char* name);
// Removes the name (the object is not freed); nonzero when it was present.
TQ_EXPORT int TQDelSrvFromList(const char* name);

// The core's shutdown: every entry that holds an object is told setActive(0) (its module's flag
// then says the service is gone) and freed, once even when it is registered under several
// names; then the table is empty.
void tqSweepServiceRegistry();
