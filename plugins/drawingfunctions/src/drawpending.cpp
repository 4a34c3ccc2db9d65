// The drawing service's operation that is declared but not built yet: the DXF import. Each records "stub: <name>" and
// answers 0, so callers (and the AutoLISP functions over them) see a failure.
#include "services.h"
#include "win/recorder.h"

namespace {

int pending(const char* name) {
  win::recordStub(name);
  return 0;
}

}  // namespace

int XavDrawSrv::importDxf(const char*, AcGePoint3d, double, int) { return pending("TQXavDrawSrv::importDxf"); }
