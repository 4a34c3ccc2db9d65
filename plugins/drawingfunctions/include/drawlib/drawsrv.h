// "TQXavDrawSrv" (TQXavDrawSrv): the drawing service of drawlib.arx. Every operation that makes
// an entity adds it to the service's target space (a block table record of the working drawing,
// set with slot 6) and answers 1, or 0 when nothing was made. Operations start at slot 6 (after
// the host object's six); the order below is the interface that outside programs call.
//
// Points and vectors are world coordinates in the XY plane's sense (normal +Z, angles from +X
// counter-clockwise). Id-out and name-out arguments receive the new object's id or entity name;
// an operation ending in "Ads" calls the id operation of the next slot and answers the name.
#pragma once

#include "adapter/lookup.h"
#include "cad/adscodes.h"
#include "cad/geometry.h"
#include "cad/ids.h"
#include "mfc/collections.h"
#include "mfc/cstring.h"

class AcDbBlockReference;
class AcDbDatabase;

using AcGePoint3dArray = AcArray<AcGePoint3d>;

class TQXavDrawSrv : public AcRxService {
 public:
  TQ_HOST_SERVICE_DESC(TQXavDrawSrv)

  virtual int setSpaceId(AcDbObjectId id) = 0;                                                   // 6
  virtual int getSpaceId(AcDbObjectId* id) = 0;                                                  // 7
  // end = start + direction x length (the direction is not normalised).
  virtual int addLineByVector(const AcGePoint3d& start, const AcGeVector3d& direction, double length,
                              AcDbObjectId* id) = 0;                                             // 8
  virtual int addLine(const AcGePoint3d& start, const AcGePoint3d& end, AcDbObjectId* id) = 0;   // 9
  // The arc of the radius from the first to the second point about the centre to the left of the
  // way from the first to the second; 0 when the points are more than two radii apart.
  virtual int addArcPointsRadius(const AcGePoint3d& first, const AcGePoint3d& second, double radius,
                                 AcDbObjectId* id) = 0;                                          // 10
  // Counter-clockwise from the first to the third point on the circle through all three; 0 for
  // collinear points.
  virtual int addArc3Points(const AcGePoint3d& first, const AcGePoint3d& second, const AcGePoint3d& third,
                            AcDbObjectId* id) = 0;                                               // 11
  // Radius from the centre to the start; the end point only gives the end angle.
  virtual int addArcCenterPoints(const AcGePoint3d& center, const AcGePoint3d& start, const AcGePoint3d& end,
                                 AcDbObjectId* id, int unused) = 0;                              // 12
  // A circle (flag not 0) or two half arcs 0..pi and pi..2pi (flag 0): both or neither.
  virtual int addCircle(const AcGePoint3d& center, double radius, AcDbObjectId* first, AcDbObjectId* second,
                        int wholeCircle) = 0;                                                    // 13
  virtual int addEllipse(const AcGePoint3d& axisEnd1, const AcGePoint3d& axisEnd2, double otherAxis,
                         AcDbObjectId* id) = 0;                                                  // 14
  virtual int addEllipse3Points(const AcGePoint3d& center, const AcGePoint3d& axisEnd, const AcGePoint3d& otherEnd,
                                AcDbObjectId* id) = 0;                                           // 15
  virtual int addSplineAds(ads_name name, const AcGeVector3d& startTangent, const AcGeVector3d& endTangent,
                           const AcGePoint3dArray& fitPoints) = 0;                               // 16
  // Through the fit points (at least two), order 4, fit tolerance 0.
  virtual int addSpline(AcDbObjectId* id, const AcGeVector3d& startTangent, const AcGeVector3d& endTangent,
                        const AcGePoint3dArray& fitPoints) = 0;                                  // 17
  virtual int add3dPolylineAds(ads_name name, const AcGePoint3dArray& vertices) = 0;             // 18
  // A simple open 3-D polyline (at least two vertices).
  virtual int add3dPolyline(AcDbObjectId* id, const AcGePoint3dArray& vertices) = 0;             // 19
  // A closed 2-D polyline of `sides` vertices from the first corner; fewer than 1 side is refused.
  virtual int addPolygon(short sides, const AcGePoint3d& center, const AcGePoint3d& firstCorner,
                         AcDbObjectId* id) = 0;                                                  // 20
  virtual int addHatch(const AcDbObjectIdArray& boundary, double patternAngle, double patternSpace,
                       AcDbObjectIdArray& result) = 0;                                           // 21
  virtual int addHatchAds(const ads_name boundary, double patternAngle, double patternSpace) = 0;  // 22
  virtual int regionFromCurves(AcDbObjectId* id, const AcDbObjectIdArray& curves) = 0;          // 23
  virtual int addRegionAds(ads_name name, const ads_name curves) = 0;                            // 24
  virtual int extrudeCurvesAds(ads_name name, const ads_name curves, double height, double taper) = 0;  // 25
  virtual int extrudeCurves(AcDbObjectId* id, const AcDbObjectIdArray& curves, double height, double taper) = 0;  // 26
  virtual int extrude(AcDbObjectId* id, AcDbObjectId region, double height, double taper) = 0;   // 27
  virtual int extrudeAlongPathAds(ads_name name, const ads_name region, const ads_name path) = 0;  // 28
  virtual int extrudeAlongPath(AcDbObjectId* id, AcDbObjectId region, AcDbObjectId path) = 0;    // 29
  virtual int revolveCurvesAds(ads_name name, const ads_name curves, const AcGePoint3d& axisStart,
                               const AcGePoint3d& axisEnd, double angle) = 0;                    // 30
  virtual int revolveCurves(AcDbObjectId* id, const AcDbObjectIdArray& curves, AcGePoint3d axisPoint,
                            AcGeVector3d axisDir, double angle) = 0;                             // 31
  virtual int revolve(AcDbObjectId* id, AcDbObjectId region, AcGePoint3d axisPoint, AcGeVector3d axisDir,
                      double angle) = 0;                                                         // 32
  virtual int addBoxAds(ads_name name, double x, double y, double z) = 0;                        // 33
  virtual int addBox(AcDbObjectId* id, double x, double y, double z) = 0;                        // 34
  virtual int addCylinderAds(ads_name name, double height, double radius) = 0;                   // 35
  virtual int addCylinder(AcDbObjectId* id, double radius, double height) = 0;                   // 36
  virtual int addConeAds(ads_name name, double height, double baseRadius, double topRadius) = 0;  // 37
  virtual int addCone(AcDbObjectId* id, double baseRadius, double height, double topRadius) = 0;  // 38
  virtual int addTorusAds(ads_name name, double majorRadius, double minorRadius) = 0;            // 39
  virtual int addTorus(AcDbObjectId* id, double majorRadius, double minorRadius) = 0;            // 40
  virtual int addWedgeAds(ads_name name, double x, double y, double z) = 0;                      // 41
  virtual int addWedge(AcDbObjectId* id, double x, double y, double z) = 0;                      // 42
  virtual int addSphere(AcDbObjectId* id, double radius) = 0;                                    // 43
  virtual int addSphereAds(ads_name name, double radius) = 0;                                    // 44
  // A block definition of the name in the drawing (the working one when null), erased ones not.
  virtual int hasBlock(const char* name, AcDbDatabase* db) = 0;                                  // 45
  virtual int findBlock(const char* name, AcDbObjectId* id, AcDbDatabase* db) = 0;               // 46
  virtual int addPinAds(ads_name name, const AcGePoint3d& origin, int a, int b, double size, int e) = 0;  // 47
  // A pin of the pin service ("TQPinService"); 0 when that service is not registered.
  virtual int addPin(AcDbObjectId* id, const AcGePoint3d& origin, int a, int b, double size, int e) = 0;  // 48
  virtual int insertBlockAds(const char* name, ads_name result, const AcGePoint3d& position, double rotation,
                             double scale) = 0;                                                  // 49
  virtual int insertBlock(const char* name, AcDbObjectId* id, const AcGePoint3d& position, double rotation,
                          double scale) = 0;                                                     // 50
  virtual int insertBlockFile(const char* path, AcGePoint3d position, double rotation,
                              AcDbObjectIdArray& result) = 0;                                    // 51
  virtual int importDxf(const char* path, AcGePoint3d insertion, double rotation, int unused) = 0;  // 52
  virtual int addAttributes(AcDbBlockReference* reference, const CMapStringToString* values, double textScale) = 0;  // 53
  virtual int addAttributesById(AcDbObjectId reference, const CMapStringToString* values, double textScale) = 0;  // 54
  virtual int setAttributeValues(AcDbObjectId reference, const CMapStringToString& values) = 0;  // 55
  virtual int getAttributeValue(AcDbObjectId reference, const char* tag, CString& value) = 0;    // 56
  // The objects cloned into the target space, then erased where they were; 0 for an empty list.
  virtual int moveToSpace(const AcDbObjectIdArray& ids) = 0;                                     // 57
  virtual int moveSelectionToSpace(const ads_name ss) = 0;                                       // 58
  // Every entity of the target space erased through the editing service.
  virtual int eraseSpaceContents() = 0;                                                          // 59
};
