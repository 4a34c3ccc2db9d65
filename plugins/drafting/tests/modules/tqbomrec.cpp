// A test module (tqbomrec.arx) standing in for the bill-of-materials module: it registers
// "TQPBOMSrv", prints every call of the slots the drafting module uses, and finds a part
// reference for every object (the object itself).
#include "cad/database.h"
#include "cad/input.h"
#include "common/moduleapp.h"
#include "common/pbomsrv.h"

namespace {

CString handleOf(const AcDbObjectId* id) {
  if (!id || id->isNull()) return "null";
  return CString(id->handle().ascii().c_str());
}

class RecordingBom : public TQPBOMSrv {
 public:
  RecordingBom() { registerAs("TQPBOMSrv"); }
  int processRequest(const char*) override { return 0; }
  void mirrorBalloons(int) override {}
  int findPartReference(AcDbObjectId* object, AcDbObjectId* partReference) override {
    acutPrintf("\n[bom] findPartReference %s", handleOf(object).GetString());
    *partReference = *object;
    return 1;
  }
  int replacePartReference(AcDbObjectId* oldObject, AcDbObjectId* partReference, AcDbObjectId* newObject) override {
    acutPrintf("\n[bom] replacePartReference %s %s %s", handleOf(oldObject).GetString(),
               handleOf(partReference).GetString(), handleOf(newObject).GetString());
    return 1;
  }
  void updateRowsForObjects(int*, AcDbObjectId*, AcDbObject*, AcDbObject*, int) override {}
  void relinkRows(AcDbObjectId*, AcDbObjectId*, AcDbObjectId*) override {}
};

class BomApp : public CTQModuleApp {
 public:
  BOOL initServices() override {
    new RecordingBom;
    return TRUE;
  }
};

BomApp theApp;
CTQModuleDetach theDetach(theApp);

}  // namespace

TQ_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  return tqModuleEntryPoint(theApp, msg, appId);
}
