// The drawing of the dimensioning module's benchmarks: a new document with the core's services
// bound in-process, the wrapper classes registered and the core's utility service (the kernel
// service where asked); closing sweeps the services and the documents. And the count of the
// dimensions a run made.
#pragma once

#include <string>

#include "cad/adscodes.h"
#include "cad/commandline.h"
#include "cad/documents.h"
#include "cad/entlist.h"
#include "common/wrappers.h"
#include "core/kernelsrv_impl.h"
#include "core/registry.h"
#include "core/utilssrv_impl.h"
#include "coreservices.h"

inline void openMeasuraDrawing(const char* name, bool withKernel = false) {
  cad::resetEditorState();
  cad::newDocument(name);
  bindCoreServices();
  tqRegisterWrapperClasses();
  new CTQUtilsSrv;   // owned by the registry
  if (withKernel) new CTQKernelSrv;
}

inline void closeMeasuraDrawing() {
  tqSweepServiceRegistry();
  cad::closeAllDocuments();
}

// The dimensions in the drawing, so that the figure shows the work was done.
inline int countMeasuraDimensions() {
  int count = 0;
  ads_name e = {0, 0};
  for (int rc = acdbEntNext(nullptr, e); rc == RTNORM; rc = acdbEntNext(e, e)) {
    resbuf* list = acdbEntGet(e);
    for (resbuf* item = list; item; item = item->rbnext)
      if (item->restype == 0 && item->resval.rstring && std::string(item->resval.rstring) == "DIMENSION") ++count;
    acutRelRb(list);
  }
  return count;
}
