// The drawing service's operations that are declared but not built yet: hatches, regions,
// solids, block insertion, attributes and the DXF import. Each records "stub: <name>" and
// answers 0, so callers (and the AutoLISP functions over them) see a failure.
#include "services.h"
#include "win/recorder.h"

namespace {

int pending(const char* name) {
  win::recordStub(name);
  return 0;
}

}  // namespace

int XavDrawSrv::addHatch(const AcDbObjectIdArray&, double, double, AcDbObjectIdArray&) {
  return pending("TQXavDrawSrv::addHatch");
}
int XavDrawSrv::addHatchAds(const ads_name, double, double) { return pending("TQXavDrawSrv::addHatchAds"); }
int XavDrawSrv::regionFromCurves(AcDbObjectId*, const AcDbObjectIdArray&) {
  return pending("TQXavDrawSrv::regionFromCurves");
}
int XavDrawSrv::addRegionAds(ads_name, const ads_name) { return pending("TQXavDrawSrv::addRegionAds"); }
int XavDrawSrv::extrudeCurvesAds(ads_name, const ads_name, double, double) {
  return pending("TQXavDrawSrv::extrudeCurvesAds");
}
int XavDrawSrv::extrudeCurves(AcDbObjectId*, const AcDbObjectIdArray&, double, double) {
  return pending("TQXavDrawSrv::extrudeCurves");
}
int XavDrawSrv::extrude(AcDbObjectId*, AcDbObjectId, double, double) { return pending("TQXavDrawSrv::extrude"); }
int XavDrawSrv::extrudeAlongPathAds(ads_name, const ads_name, const ads_name) {
  return pending("TQXavDrawSrv::extrudeAlongPathAds");
}
int XavDrawSrv::extrudeAlongPath(AcDbObjectId*, AcDbObjectId, AcDbObjectId) {
  return pending("TQXavDrawSrv::extrudeAlongPath");
}
int XavDrawSrv::revolveCurvesAds(ads_name, const ads_name, const AcGePoint3d&, const AcGePoint3d&, double) {
  return pending("TQXavDrawSrv::revolveCurvesAds");
}
int XavDrawSrv::revolveCurves(AcDbObjectId*, const AcDbObjectIdArray&, AcGePoint3d, AcGeVector3d, double) {
  return pending("TQXavDrawSrv::revolveCurves");
}
int XavDrawSrv::revolve(AcDbObjectId*, AcDbObjectId, AcGePoint3d, AcGeVector3d, double) {
  return pending("TQXavDrawSrv::revolve");
}
int XavDrawSrv::addBoxAds(ads_name, double, double, double) { return pending("TQXavDrawSrv::addBoxAds"); }
int XavDrawSrv::addBox(AcDbObjectId*, double, double, double) { return pending("TQXavDrawSrv::addBox"); }
int XavDrawSrv::addCylinderAds(ads_name, double, double) { return pending("TQXavDrawSrv::addCylinderAds"); }
int XavDrawSrv::addCylinder(AcDbObjectId*, double, double) { return pending("TQXavDrawSrv::addCylinder"); }
int XavDrawSrv::addConeAds(ads_name, double, double, double) { return pending("TQXavDrawSrv::addConeAds"); }
int XavDrawSrv::addCone(AcDbObjectId*, double, double, double) { return pending("TQXavDrawSrv::addCone"); }
int XavDrawSrv::addTorusAds(ads_name, double, double) { return pending("TQXavDrawSrv::addTorusAds"); }
int XavDrawSrv::addTorus(AcDbObjectId*, double, double) { return pending("TQXavDrawSrv::addTorus"); }
int XavDrawSrv::addWedgeAds(ads_name, double, double, double) { return pending("TQXavDrawSrv::addWedgeAds"); }
int XavDrawSrv::addWedge(AcDbObjectId*, double, double, double) { return pending("TQXavDrawSrv::addWedge"); }
int XavDrawSrv::addSphere(AcDbObjectId*, double) { return pending("TQXavDrawSrv::addSphere"); }
int XavDrawSrv::addSphereAds(ads_name, double) { return pending("TQXavDrawSrv::addSphereAds"); }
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
