// The drawing service's operations that are declared but not built yet: block insertion,
// attributes and the DXF import. Each records "stub: <name>" and
// answers 0, so callers (and the AutoLISP functions over them) see a failure.
#include "services.h"
#include "win/recorder.h"

namespace {

int pending(const char* name) {
  win::recordStub(name);
  return 0;
}

}  // namespace

int XavDrawSrv::insertBlockAds(const char*, ads_name, const AcGePoint3d&, double, double) {
  return pending("TQXavDrawSrv::insertBlockAds");
}
int XavDrawSrv::insertBlock(const char*, AcDbObjectId*, const AcGePoint3d&, double, double) {
  return pending("TQXavDrawSrv::insertBlock");
}
int XavDrawSrv::insertBlockFile(const char*, AcGePoint3d, double, AcDbObjectIdArray&) {
  return pending("TQXavDrawSrv::insertBlockFile");
}
int XavDrawSrv::importDxf(const char*, AcGePoint3d, double, int) { return pending("TQXavDrawSrv::importDxf"); }
int XavDrawSrv::addAttributes(AcDbBlockReference*, const CMapStringToString*, double) {
  return pending("TQXavDrawSrv::addAttributes");
}
int XavDrawSrv::addAttributesById(AcDbObjectId, const CMapStringToString*, double) {
  return pending("TQXavDrawSrv::addAttributesById");
}
int XavDrawSrv::setAttributeValues(AcDbObjectId, const CMapStringToString&) {
  return pending("TQXavDrawSrv::setAttributeValues");
}
int XavDrawSrv::getAttributeValue(AcDbObjectId, const char*, CString&) {
  return pending("TQXavDrawSrv::getAttributeValue");
}
