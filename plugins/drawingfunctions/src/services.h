// The two service objects of drawlib: one of each is made at the module's start, registered with
// the host's dynamic linker and never deleted by the module. Each keeps its target space.
#pragma once

#include "cad/dbobject.h"
#include "drawlib/drawsrv.h"
#include "drawlib/editsrv.h"

// Declares the objects behind drawlib's drawing and editing calls. XavDrawSrv makes entities and
// puts its regions, hatches and solids into the target space through appendToSpace, while
// XavEditSrv takes entities that already exist, as a selection or as an array of ids. Many
// operations come as a pair: one form takes entity names or selection sets, the other object ids.
// In the region and solid pairs the id form does the work, and the Ads form converts its input and
// hands the outcome to asName. Module start clears the target of each object before registering
// it.
class AcDbEntity;

// The region and solid calls return 0 on failure and write the id only once the region or solid is
// in the drawing, so check the return value before using the id. Their id pointer may be null when
// the caller does not need the result. A single global object serves every drawing, so its target
// has to be forgotten when another drawing becomes current.
class XavDrawSrv final : public TQXavDrawSrv {
 public:
  // A null id stands for "no target": module start passes one before it registers the service.
  int setSpaceId(AcDbObjectId id) override;
  int getSpaceId(AcDbObjectId* id) override;
  int addLineByVector(const AcGePoint3d& start, const AcGeVector3d& direction, double length, AcDbObjectId* id) override;
  int addLine(const AcGePoint3d& start, const AcGePoint3d& end, AcDbObjectId* id) override;
  int addArcPointsRadius(const AcGePoint3d& first, const AcGePoint3d& second, double radius, AcDbObjectId* id) override;
  int addArc3Points(const AcGePoint3d& first, const AcGePoint3d& second, const AcGePoint3d& third, AcDbObjectId* id) override;
  int addArcCenterPoints(const AcGePoint3d& center, const AcGePoint3d& start, const AcGePoint3d& end, AcDbObjectId* id, int unused) override;
  int addCircle(const AcGePoint3d& center, double radius, AcDbObjectId* first, AcDbObjectId* second, int wholeCircle) override;
  int addEllipse(const AcGePoint3d& axisEnd1, const AcGePoint3d& axisEnd2, double otherAxis, AcDbObjectId* id) override;
  int addEllipse3Points(const AcGePoint3d& center, const AcGePoint3d& axisEnd, const AcGePoint3d& otherEnd, AcDbObjectId* id) override;
  int addSplineAds(ads_name name, const AcGeVector3d& startTangent, const AcGeVector3d& endTangent, const AcGePoint3dArray& fitPoints) override;
  int addSpline(AcDbObjectId* id, const AcGeVector3d& startTangent, const AcGeVector3d& endTangent, const AcGePoint3dArray& fitPoints) override;
  int add3dPolylineAds(ads_name name, const AcGePoint3dArray& vertices) override;
  int add3dPolyline(AcDbObjectId* id, const AcGePoint3dArray& vertices) override;
  int addPolygon(short sides, const AcGePoint3d& center, const AcGePoint3d& firstCorner, AcDbObjectId* id) override;
  // The new hatch's id is appended to result and what the array already held stays, so a caller
  // that wants only this hatch passes an empty array. An empty boundary gives 0.
  int addHatch(const AcDbObjectIdArray& boundary, double patternAngle, double patternSpace, AcDbObjectIdArray& result) override;
  // Reports only success or failure; the id of the new hatch is not handed out.
  int addHatchAds(const ads_name boundary, double patternAngle, double patternSpace) override;
  // Uses up its input: once the region is in the drawing, the curves it was built from are erased.
  // If the list holds a region and no 2-D polyline comes before it, that region's id is returned
  // and nothing is built or erased.
  int regionFromCurves(AcDbObjectId* id, const AcDbObjectIdArray& curves) override;
  int addRegionAds(ads_name name, const ads_name curves) override;
  int extrudeCurvesAds(ads_name name, const ads_name curves, double height, double taper) override;
  // Runs regionFromCurves and then extrude, so the source curves are replaced by a region and that
  // region by the solid.
  int extrudeCurves(AcDbObjectId* id, const AcDbObjectIdArray& curves, double height, double taper) override;
  // The region is erased once the solid has been added, so its id must not be used after a
  // success.
  int extrude(AcDbObjectId* id, AcDbObjectId region, double height, double taper) override;
  int extrudeAlongPathAds(ads_name name, const ads_name region, const ads_name path) override;
  // Erases the region on success but leaves the path curve in the drawing, so one path can serve
  // several sweeps.
  int extrudeAlongPath(AcDbObjectId* id, AcDbObjectId region, AcDbObjectId path) override;
  // The axis is given here by two points, in the id form by a point and a direction. The direction
  // is end minus start, so swapping the points reverses the axis.
  int revolveCurvesAds(ads_name name, const ads_name curves, const AcGePoint3d& axisStart, const AcGePoint3d& axisEnd, double angle) override;
  int revolveCurves(AcDbObjectId* id, const AcDbObjectIdArray& curves, AcGePoint3d axisPoint, AcGeVector3d axisDir, double angle) override;
  int revolve(AcDbObjectId* id, AcDbObjectId region, AcGePoint3d axisPoint, AcGeVector3d axisDir, double angle) override;
  int addBoxAds(ads_name name, double x, double y, double z) override;
  int addBox(AcDbObjectId* id, double x, double y, double z) override;
  // Height comes before radius here, but radius before height in addCylinder. Both are doubles, so
  // a swapped call still compiles and makes a solid of the wrong proportions.
  int addCylinderAds(ads_name name, double height, double radius) override;
  int addCylinder(AcDbObjectId* id, double radius, double height) override;
  // The order is height, base radius, top radius; addCone takes base radius, height, top radius.
  int addConeAds(ads_name name, double height, double baseRadius, double topRadius) override;
  int addCone(AcDbObjectId* id, double baseRadius, double height, double topRadius) override;
  int addTorusAds(ads_name name, double majorRadius, double minorRadius) override;
  int addTorus(AcDbObjectId* id, double majorRadius, double minorRadius) override;
  int addWedgeAds(ads_name name, double x, double y, double z) override;
  int addWedge(AcDbObjectId* id, double x, double y, double z) override;
  int addSphere(AcDbObjectId* id, double radius) override;
  int addSphereAds(ads_name name, double radius) override;
  int hasBlock(const char* name, AcDbDatabase* db) override;
  int findBlock(const char* name, AcDbObjectId* id, AcDbDatabase* db) override;
  int addPinAds(ads_name name, const AcGePoint3d& origin, int a, int b, double size, int e) override;
  int addPin(AcDbObjectId* id, const AcGePoint3d& origin, int a, int b, double size, int e) override;
  int insertBlockAds(const char* name, ads_name result, const AcGePoint3d& position, double rotation, double scale) override;
  int insertBlock(const char* name, AcDbObjectId* id, const AcGePoint3d& position, double rotation, double scale) override;
  int insertBlockFile(const char* path, AcGePoint3d position, double rotation, AcDbObjectIdArray& result) override;
  int importDxf(const char* path, AcGePoint3d insertion, double rotation, int unused) override;
  int addAttributes(AcDbBlockReference* reference, const CMapStringToString* values, double textScale) override;
  int addAttributesById(AcDbObjectId reference, const CMapStringToString* values, double textScale) override;
  int setAttributeValues(AcDbObjectId reference, const CMapStringToString& values) override;
  int getAttributeValue(AcDbObjectId reference, const char* tag, CString& value) override;
  int moveToSpace(const AcDbObjectIdArray& ids) override;
  int moveSelectionToSpace(const ads_name ss) override;
  int eraseSpaceContents() override;

  // Adds the entity to the target space (0 without one); the caller closes or deletes it.
  int appendToSpace(AcDbEntity* entity, AcDbObjectId* id);

 private:
  // Gives the entity the drawing's current properties and appends it; closed on success,
  // deleted otherwise.
  int make(AcDbEntity* entity, AcDbObjectId* id);
  // The target space, said on the command line when the caller set none.
  AcDbObjectId target() const;
  // Null while no target is set. The ids belong to one drawing, so a value kept across a change of
  // drawing would point into the drawing that was left.
  AcDbObjectId space_;
};

namespace drawlib {
// The target space a calling program set; when it set none (a fresh session), null and the command
// line says so, as nothing can be drawn.
AcDbObjectId targetOrSaid(AcDbObjectId set);
// The entity name of an id made by an id operation: 1 when both steps succeeded.
int asName(int made, AcDbObjectId id, ads_name name);
}  // namespace drawlib

// Has its own target, apart from the drawing service's, so code that changes or forgets the target
// has to deal with both objects.
class XavEditSrv final : public TQXavEditSrv {
 public:
  // Module start calls this twice: on the object itself before registration, then through the
  // registered service once the linker can find it.
  int resetSpaceId() override;
  int mirrorSelection(const ads_name ss, short axis, const AcGePoint3d& point) override;
  int mirrorIds(const AcDbObjectIdArray& ids, short axis, const AcGePoint3d& point, AcDbObjectIdArray& result) override;
  int rotate(const ads_name ss, const AcGePoint3d& base, double angle) override;
  // The only rotation here that takes an axis from the caller; the X and Y forms have no such
  // parameter.
  int rotateIds(const AcDbObjectIdArray& ids, const AcGePoint3d& base, double angle, AcGeVector3d axis) override;
  int rotateIdsX(const AcDbObjectIdArray& ids, const AcGePoint3d& base, double angle) override;
  int rotateX(const ads_name ss, const AcGePoint3d& base, double angle) override;
  int rotateIdsY(const AcDbObjectIdArray& ids, const AcGePoint3d& base, double angle) override;
  int rotateY(const ads_name ss, const AcGePoint3d& base, double angle) override;
  int move(const ads_name ss, const AcGePoint3d& from, const AcGePoint3d& to) override;
  int moveIds(const AcDbObjectIdArray& ids, const AcGePoint3d& from, const AcGePoint3d& to) override;
  int copyMoveIds(const AcDbObjectIdArray& ids, const AcGePoint3d& from, const AcGePoint3d& to, AcDbObjectIdArray& result) override;
  int copy(const ads_name ss, const AcGePoint3d& from, const AcGePoint3d& to) override;
  int copyIds(const AcDbObjectIdArray& ids, AcDbObjectIdArray& result) override;
  int erase(const ads_name ss) override;
  // Differs from erase in the capital letter as well as in its parameter, so the two are separate
  // names and not overloads: an id array passed to erase does not compile.
  int Erase(const AcDbObjectIdArray& ids) override;
  int scale(const ads_name ss, double factor) override;
  int scaleIds(const AcDbObjectIdArray& ids, double factor) override;
  int array(const ads_name ss, const AcGePoint3d& center, short count) override;
  int arrayIds(const AcDbObjectIdArray& ids, const AcGePoint3d& center, short count, AcDbObjectIdArray& result) override;
  int booleanIds(AcDbObjectId* result, AcDbObjectId first, AcDbObjectId second, int operation) override;
  int subtractAds(ads_name result, const ads_name first, const ads_name second) override;
  int subtract(AcDbObjectId* result, AcDbObjectId first, AcDbObjectId second) override;
  int uniteAds(ads_name result, const ads_name first, const ads_name second) override;
  int unite(AcDbObjectId* result, AcDbObjectId first, AcDbObjectId second) override;
  int intersectAds(ads_name result, const ads_name first, const ads_name second) override;
  int intersect(AcDbObjectId* result, AcDbObjectId first, AcDbObjectId second) override;
  int transformSelection(const ads_name ss, const AcGeMatrix3d& transform) override;
  int transformObjects(const AcDbObjectIdArray& ids, const AcGeMatrix3d& transform) override;
  int SelsetIds(const ads_name ss, AcDbObjectIdArray& result) override;
  int setSpaceId(AcDbObjectId id) override;

 private:
  // The target space, said on the command line when the caller set none.
  AcDbObjectId target() const;
  // Separate from the member of the same name in XavDrawSrv; the classes share no storage for it.
  AcDbObjectId space_;
};
