// TQPBOMSrv, the module's service: registered at start-up, freed at exit. The operations come
// with the exchange and the balloons; until then each records its stub and answers failure.
#include "partslist/module.h"
#include "win/recorder.h"

int CTQPBOMSrv::processRequest(const char*) {
  win::recordStub("TQPBOMSrv::processRequest");
  return 0;
}

void CTQPBOMSrv::mirrorBalloons(int) { win::recordStub("TQPBOMSrv::mirrorBalloons"); }

int CTQPBOMSrv::findPartReference(AcDbObjectId*, AcDbObjectId*) {
  win::recordStub("TQPBOMSrv::findPartReference");
  return 0;
}

int CTQPBOMSrv::replacePartReference(AcDbObjectId*, AcDbObjectId*, AcDbObjectId*) {
  win::recordStub("TQPBOMSrv::replacePartReference");
  return 0;
}

void CTQPBOMSrv::updateRowsForObjects(int*, AcDbObjectId*, AcDbObject*, AcDbObject*, int) {
  win::recordStub("TQPBOMSrv::updateRowsForObjects");
}

void CTQPBOMSrv::relinkRows(AcDbObjectId*, AcDbObjectId*, AcDbObjectId*) {
  win::recordStub("TQPBOMSrv::relinkRows");
}
