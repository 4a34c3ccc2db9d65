// "TQUtilsService" (TQRxUtilsSrv): the drawing database in the host's own types for host
// applications: system variables, model and paper space and their UCS, entity append, block
// records and references, selection sets and object ids, coordinate-system matrices, viewports.
// Some operations answer what the core's TQUtilsSrv answers (looked up at each call); the rest
// work on the host directly. Operations start at slot 6; the order below is the interface.
//
// Space selector: 0 the current space (paper space when isPaperSpace answers 1), 1 model space,
// 2 paper space; anything else is refused. Objects handed back in arrays are open for the
// caller (closed by the caller, or by the caller's transaction when one was given).
#pragma once

#include "adapter/lookup.h"
#include "cad/adscodes.h"
#include "cad/geometry.h"
#include "cad/ids.h"
#include "mfc/collections.h"
#include "mfc/cstring.h"
#include "win/types.h"

class AcDbBlockReference;
class AcDbBlockTableRecord;
class AcDbEntity;
class AcDbArc;
class AcDbCircle;
class AcDbEllipse;
class AcDbLine;
class AcDbPolyline;
class AcDbRay;
class AcDbXline;
class AcDbViewport;
class AcRxClass;
class AcTransaction;
struct resbuf;

class TQRxUtilsSrv : public AcRxService {
 public:
  TQ_HOST_SERVICE_DESC(TQRxUtilsSrv)

  virtual int isPaperSpace() = 0;                                                             // 6
  virtual int isModelSpace() = 0;                                                             // 7
  virtual HWND getAcadMainWindow() = 0;                                                       // 8
  virtual HWND getAcadFrame() = 0;                                                            // 9
  // The first child of the first child of the first child of the main window; null when a
  // level has none.
  virtual HWND getViewWindow() = 0;                                                           // 10
  virtual int collectBlockEntities(AcTransaction* tr, AcRxClass* cls, AcDbVoidPtrArray* out,
                                   AcDbBlockTableRecord* record) = 0;                         // 11
  virtual int collectBlockEntitiesById(AcTransaction* tr, AcRxClass* cls, AcDbVoidPtrArray* out,
                                       AcDbObjectId* recordId) = 0;                           // 12
  // The entities of the class in the block of that name / in the space (the core's arguments).
  virtual int getBlockId(AcTransaction* tr, AcRxClass* cls, AcDbVoidPtrArray* out, const char* blockName) = 0;  // 13
  virtual int getSpaceBlockId(AcTransaction* tr, AcRxClass* cls, AcDbVoidPtrArray* out, int space) = 0;  // 14
  // The attributes of the reference, opened for read (through the transaction when given).
  virtual int getAttributes(AcTransaction* tr, AcDbBlockReference* reference, AcDbVoidPtrArray* out) = 0;  // 15
  virtual int appendEntityToSpace(AcDbEntity* entity, int space) = 0;                         // 16
  // The entity stays open for the caller.
  virtual int appendEntityToSpaceId(AcDbEntity* entity, AcDbObjectId* id, int space) = 0;     // 17
  // Appends each entity in order and closes it; one that could not be appended is deleted.
  virtual void appendEntitiesToSpace(AcDbVoidPtrArray* entities, int space) = 0;              // 18
  // The UCS of the space in use: the drawing's UCS in model space, its paper-space UCS else.
  virtual AcGePoint3d getSpaceUcsOrigin() = 0;                                                // 19
  virtual AcGeVector3d getSpaceUcsXDir() = 0;                                                 // 20
  virtual AcGeVector3d getSpaceUcsYDir() = 0;                                                 // 21
  virtual AcGeVector3d getSpaceUcsZDir() = 0;                                                 // 22
  virtual AcGeMatrix3d getSpaceUcsMatrix() = 0;                                               // 23
  // The sub-entity marker of how the set's first member was selected.
  virtual int getFirstPickMarker(const ads_name ss, int* marker) = 0;                         // 24
  virtual int openObjectsOfClass(AcTransaction* tr, AcRxClass* cls, const AcDbObjectIdArray& ids,
                                 AcDbVoidPtrArray& out) = 0;                                  // 25
  virtual int execProgram(CString program, CString arguments) = 0;                            // 26
  // The text typed into the host's command line (WM_COPYDATA to the main window).
  virtual void sendCommandString(const char* text) = 0;                                       // 27
  virtual int getVarInt(CString name, int* out) = 0;                                          // 28
  virtual int getVarVector(const char* name, AcGeVector3d* out) = 0;                          // 29
  virtual int getVarPoint2d(const char* name, AcGePoint2d* out) = 0;                          // 30
  virtual int getVarPoint(CString name, AcGePoint3d* out) = 0;                                // 31
  virtual int getVarReal(CString name, double* out) = 0;                                      // 32
  virtual int getVarString(CString name, CString* out) = 0;                                   // 33
  virtual int setVarInt(CString name, int value) = 0;                                         // 34
  virtual int setVarPoint(CString name, AcGePoint3d value) = 0;                               // 35
  virtual int setVarReal(CString name, double value) = 0;                                     // 36
  virtual int setVarString(CString name, CString value) = 0;                                  // 37
  // Block definition coordinates to world: blockTransform x translation(-base point). 0 with
  // the raw block transform left in `m` when that has an axis of length 0.
  virtual int getBlockRefTransformTr(AcTransaction* tr, AcDbBlockReference* reference, AcGeMatrix3d& m) = 0;  // 38
  virtual int getBlockRefTransform(AcDbBlockReference* reference, AcGeMatrix3d& m) = 0;       // 39
  virtual int getBlockRefTransformById(AcDbObjectId referenceId, AcGeMatrix3d& m) = 0;        // 40
  virtual int isValidCoordSystem(const AcGeMatrix3d& m) = 0;                                  // 41
  virtual AcGeMatrix3d* adsToMatrix(const ads_matrix m) = 0;                                  // 42 (new object)
  virtual void matrixToAds(const AcGeMatrix3d& m, ads_matrix out) = 0;                        // 43
  virtual AcGeMatrix3d alignCoordSystems(const AcGeMatrix3d& from, const AcGeMatrix3d& to) = 0;  // 44
  virtual AcGeMatrix3d transformCoordSystem(const AcGeMatrix3d& m, const AcGeMatrix3d& transform) = 0;  // 45
  virtual AcGeMatrix3d normalizeCoordSystem(const AcGeMatrix3d& m) = 0;                       // 46
  virtual AcGeMatrix3d mirrorCoordSystem(const AcGeMatrix3d& m, const AcGeScale3d& scale) = 0;  // 47
  virtual int getBlockEntityIds(AcDbObjectId recordId, AcDbObjectIdArray& out) = 0;          // 48
  virtual int getLastEntityId(AcDbObjectId recordId, AcDbObjectId& out) = 0;                  // 49
  // The ids after `entityId`; all of them when it is not in the record.
  virtual int getEntityIdsAfter(AcDbObjectId recordId, AcDbObjectId entityId, AcDbObjectIdArray& out) = 0;  // 50
  virtual int getCurrentSpaceId(AcDbObjectId* id, int space) = 0;                             // 51
  virtual CString toForwardSlashes(CString path) = 0;                                         // 52
  virtual double rad2Deg(double value) = 0;                                                   // 53
  virtual double deg2Rad(double value) = 0;                                                   // 54
  // "%.20f,%.20f,%.20f"
  virtual CString pointToString(AcGePoint3d point) = 0;                                       // 55
  virtual int stringToPoint(CString text, AcGePoint3d* out) = 0;                              // 56
  virtual void stringListToIntArray(const CStringList& list, CArray<int, int>& out) = 0;      // 57
  virtual void stringListToRealArray(const CStringList& list, CArray<double, double>& out) = 0;  // 58
  virtual int stringListToResbuf(const CStringList& list, resbuf** out) = 0;                  // 59
  virtual resbuf* appendResbuf(resbuf* list, resbuf* tail) = 0;                               // 60
  virtual int ssToIds(const ads_name ss, AcDbObjectIdArray& out) = 0;                         // 61
  // A new set in `ss` (the caller's) when at least one id has an entity name; else none is left.
  virtual int idsToSs(AcDbObjectIdArray ids, ads_name ss) = 0;                                // 62
  // Paper-space coordinates of the viewport to world coordinates.
  virtual AcGeMatrix3d getViewportMatrix(const AcDbViewport* viewport) = 0;                   // 63
  // With `test` 1 the answer is whether the paper point lies in the viewport.
  virtual int modelToPaperPoint(const AcDbViewport* viewport, AcGePoint3d world, AcGePoint3d& paper,
                                int test) = 0;                                                // 64
  // The border counts as inside.
  virtual int isPointInViewport(const AcDbViewport* viewport, AcGePoint3d paper) = 0;         // 65
  virtual AcGePoint3d getViewportViewCenter(const AcDbViewport* viewport) = 0;                // 66
  virtual double getViewportScale(const AcDbViewport* viewport) = 0;                          // 67
  virtual void setPoint(double x, double y, double z, AcGePoint3d& out) = 0;                  // 68
  virtual void copyPoint(const ads_point src, ads_point dst) = 0;                             // 69
  virtual int getEntityKey(AcDbObjectId id, CString* key) = 0;                                // 70
  virtual int setEntityKey(AcDbObjectId id, const char* key) = 0;                             // 71
  // Descriptions of picked curves as new result lists in the current UCS (the caller frees them):
  // the curve, the world pick point, the transform from the curve's coordinates to world (a
  // curve nested in a block) and a flag copied into group 70. Null when the curve has no entity
  // name. Items, in order:
  //   LINE     5020 "LINE", 5009 pick, 10 start, 11 end, 70 flag, 8 layer, 5006 name
  //   ARC      5020 "ARC", 5009 pick, 40 radius, 50/51 angles, 10 centre, 11 start, 12 end, 70, 8,
  //            210 normal (world), 5006
  //   CIRCLE   5020, 5009, 40 radius, 10 centre, 11..14 centre +r d1, +r d2, -r d1, -r d2
  //            (d1 = normal.perpVector(), d2 = d1 x normal), 70, 8, 210, 5006
  //   ELLIPSE  5020, 5009, 40 ratio, 10 centre, 11..14 centre +major, +minor, -major, -minor;
  //            only when not closed: 15 start, 16 end, 41/42 parameters; then 70, 8, 210, 5006
  //   XLINE/RAY 5020, 5009, 10 base, 11 base + unit direction, 70, 8, 5006
  // The pick point is only converted to the UCS; radii and angles are the curve's own. A
  // polyline gives the LINE or ARC list of the segment under the pick point, or null.
  virtual resbuf* getLwPolylineData(AcDbPolyline* curve, AcGePoint3d pick, AcGeMatrix3d transform, int flag) = 0;  // 72
  virtual resbuf* getRayData(AcDbRay* curve, AcGePoint3d pick, AcGeMatrix3d transform, int flag) = 0;          // 73
  virtual resbuf* getXlineData(AcDbXline* curve, AcGePoint3d pick, AcGeMatrix3d transform, int flag) = 0;      // 74
  virtual resbuf* getEllipseData(AcDbEllipse* curve, AcGePoint3d pick, AcGeMatrix3d transform, int flag) = 0;  // 75
  virtual resbuf* getCircleData(AcDbCircle* curve, AcGePoint3d pick, AcGeMatrix3d transform, int flag) = 0;    // 76
  virtual resbuf* getArcData(AcDbArc* curve, AcGePoint3d pick, AcGeMatrix3d transform, int flag) = 0;          // 77
  virtual resbuf* getLineData(AcDbLine* curve, AcGePoint3d pick, AcGeMatrix3d transform, int flag) = 0;        // 78
  // The pick box (aperture) in drawing units: VIEWSIZE / SCREENSIZE.y * PICKBOX (APERTURE) as
  // the equal-point value; 0 with the tolerance unchanged when a variable cannot be read.
  virtual int getPickboxTolerance(AcGeTol& tol) = 0;                                          // 79
  virtual int getApertureTolerance(AcGeTol& tol) = 0;                                         // 80
  // The first segment of the kind (lowest index) on which the point lies within the pick-box
  // tolerance; 0 when none is.
  virtual int getPolylineArcSeg(AcDbPolyline* polyline, AcGePoint3d point, AcGeCircArc3d& arc) = 0;  // 81
  virtual int getPolylineLineSeg(AcDbPolyline* polyline, AcGePoint3d point, AcGeLineSeg3d& line) = 0;  // 82
};
