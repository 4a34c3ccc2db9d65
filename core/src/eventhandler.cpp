// The core's event handler: the configuration kernel's part of the host events.
#include "core/eventhandler.h"

#include "common/utilssrv.h"
#include "core/kernel.h"

void CTQCoreEventHandler::hook11(void*) { hook12(); }

void CTQCoreEventHandler::hook12() {
  CTQKernel& kernel = tqKernel();
  kernel.reinitRequested = 1;
  kernel.copyFirstUse = 1;
  kernel.syncDrawingCopy();
  if (TQUtilsSrv* utils = tqUtilsSrv()) utils->queueExpression("(if TQINITDRAWING (TQINITDRAWING))");
}

void CTQCoreEventHandler::beginDwgOpen(const char*) { tqKernel().resetDrawingCopyState(); }

void CTQCoreEventHandler::hook14(void*) {
  if (!tqKernel().dwgInitEnabled) return;
  if (TQUtilsSrv* utils = tqUtilsSrv()) utils->queueExpression("'TQREINITMDI");
}

void CTQCoreEventHandler::documentBecameCurrent(const char*, int, int) {
  CTQKernel& kernel = tqKernel();
  if (!kernel.dwgInitEnabled || !kernel.initialised) return;
  // The refresh reads the drawing's copy; the record of the drawing start stays as it was.
  const int firstUse = kernel.copyFirstUse;
  kernel.refreshAfterDocumentSwitch();
  kernel.copyFirstUse = firstUse;
}
