// The host services whose operations are not built yet: each records "stub: <name>" and
// answers its failure value.
#include "services_impl.h"
#include "win/recorder.h"

namespace {

int notBuilt(const char* name) {
  win::recordStub(name);
  return 0;
}

}  // namespace

int DrawSrv::findBlock(CString, AcDbObjectId&) { return notBuilt("TQDrawSrv::findBlock"); }
int DrawSrv::insertLibraryBlock(CString, AcDbObjectId&, int) { return notBuilt("TQDrawSrv::insertLibraryBlock"); }
int DrawSrv::getBlockIds(AcDbObjectIdArray&) { return notBuilt("TQDrawSrv::getBlockIds"); }
int DrawSrv::appendToReferencedBlock(AcDbBlockReference*, AcDbEntity*) {
  return notBuilt("TQDrawSrv::appendToReferencedBlock");
}

int LayerRxSrv::getLayerName(int, CString*, int) { return notBuilt("TQRxLayerSrv::getLayerName"); }
int LayerRxSrv::setCurrentLayer(int) { return notBuilt("TQRxLayerSrv::setCurrentLayer"); }
int LayerRxSrv::restoreCurrentLayer() { return notBuilt("TQRxLayerSrv::restoreCurrentLayer"); }
int LayerRxSrv::getLayerState(const char*, int*) { return notBuilt("TQRxLayerSrv::getLayerState"); }
int LayerRxSrv::getLayerStateByIndex(int, int*) { return notBuilt("TQRxLayerSrv::getLayerStateByIndex"); }
int LayerRxSrv::setLayerState(const char*, int) { return notBuilt("TQRxLayerSrv::setLayerState"); }
int LayerRxSrv::setLayerStateByIndex(int, int) { return notBuilt("TQRxLayerSrv::setLayerStateByIndex"); }
int LayerRxSrv::getLayerGroup(const char*, CString*) { return notBuilt("TQRxLayerSrv::getLayerGroup"); }
int LayerRxSrv::splitLayerName(const char*, CString*, CString*) { return notBuilt("TQRxLayerSrv::splitLayerName"); }

int UTSrv::rhCall1(int) { return notBuilt("TQUTSrv::rhCall1"); }
int UTSrv::rhCall2(int) { return notBuilt("TQUTSrv::rhCall2"); }
