// The core's event handler: the configuration kernel's part of the host events.
#include "core/eventhandler.h"

#include "common/utilssrv.h"
#include "core/configcache.h"
#include "core/kernel.h"
#include "mfc/cstring.h"

namespace {

// The host's plot commands: "PLOT" as the host names it, "PREVIEW" in any case.
bool isPlotCommand(const char* command) {
  return command && (CString(command) == "PLOT" || CString(command).CompareNoCase("PREVIEW") == 0);
}

}  // namespace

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

void CTQCoreEventHandler::commandWillStart(const char* globalName) {
  tqConfigCache().commandBoundary();
  hook23(globalName);
}

void CTQCoreEventHandler::commandEnded(const char* globalName) {
  tqConfigCache().commandBoundary();
  hook24(globalName);
}

void CTQCoreEventHandler::hook23(const char* command) {
  CTQVisibility& visibility = tqVisibility();
  if (!isPlotCommand(command) || !visibility.getSolveOnPlot() || visibility.m_plotPrepared) return;
  tqNoteBeforeHostPlot(m_plotRecord);
  visibility.setPlotLayers(m_plotRecord);
  visibility.solveForView(m_plotRecord);
  m_plotSolved = 1;
}

void CTQCoreEventHandler::hook24(const char* command) {
  CTQVisibility& visibility = tqVisibility();
  if (!isPlotCommand(command) || !visibility.getSolveOnPlot()) return;
  if (m_plotSolved) {
    m_plotSolved = 0;
    if (!tqUndoHostPlotStep(m_plotRecord)) {
      visibility.restorePlotLayers(m_plotRecord);
      visibility.restoreAfterSolve(m_plotRecord);
    }
    m_plotRecord.clear();
  }
}
