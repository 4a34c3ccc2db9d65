// TQUtilsSrv: the core module's toolbox service for small host-facing operations, registered as
// "TQUtilsSrv" and looked up again at every use (tqUtilsSrv). The operations are the service's
// slot table, in order; the core module holds the implementation.
#pragma once

#include "cad/adscodes.h"
#include "cad/geometry.h"
#include "cad/ids.h"
#include "common/geometry.h"
#include "common/matrix3d.h"
#include "common/moduleapp.h"
#include "mfc/collections.h"

class AcDbEntity;
class AcDbBlockTableRecord;
class AcTransaction;
class AcRxClass;
class CTQEntityArray;
class CTQBlockDef;
class CTQBlock;
class CTQEntity;

// Space codes of appendEntity, collectSpaceEntities and getCurrentSpaceId.
enum TQSpace { kTQCurrentSpace = 0, kTQModelSpace = 1, kTQPaperSpace = 2 };

class TQUtilsSrv : public CTQSrv {
 public:
  virtual int isPaperSpace() = 0;                                                        // 1
  virtual int isModelSpace() = 0;                                                        // 2
  virtual int execProgram(CString program, CString arguments) = 0;                       // 3
  // Appends a line feed when addNewline is 1 and the text does not end in ETX, LF or a blank.
  virtual void sendCommand(CString text, int addNewline) = 0;                            // 4
  virtual void queueExpression(CString expression) = 0;                                  // 5
  virtual HWND getAcadMainWindow() = 0;                                                  // 6
  virtual HWND getAcadFrame() = 0;                                                       // 7
  virtual HWND getViewWindow() = 0;                                                      // 8
  virtual CTQPoint3d getUcsOrigin() = 0;                                                 // 9
  virtual CTQPoint3d getUcsXDir() = 0;                                                   // 10
  virtual CTQPoint3d getUcsYDir() = 0;                                                   // 11
  virtual CTQPoint3d getUcsZDir() = 0;                                                   // 12
  virtual CTQMatrix3d getUcsMatrix() = 0;                                                // 13
  // Typed reads of system variables: 1 and the value only when the variable has that type.
  virtual int getVarPoint3d(CString name, CTQPoint3d* out) = 0;                          // 14
  virtual int getVarInt(CString name, int* out) = 0;                                     // 15
  virtual int getVarPoint(CString name, ads_point out) = 0;                              // 16
  virtual int getVarReal(CString name, double* out) = 0;                                 // 17
  virtual int getVarString(CString name, CString* out) = 0;                              // 18
  virtual int setVarInt(CString name, int value) = 0;                                    // 19
  virtual int setVarPoint(CString name, CTQPoint3d value) = 0;                           // 20
  virtual int setVarReal(CString name, double value) = 0;                                // 21
  virtual int setVarString(CString name, CString value) = 0;                             // 22
  virtual void matrixToAds(const AcGeMatrix3d& m, ads_matrix out) = 0;                   // 23
  virtual AcGeMatrix3d* adsToMatrix(const ads_matrix m) = 0;                             // 24 (new object)
  virtual int appendEntity(AcDbEntity* entity, int space) = 0;                           // 25
  virtual int appendEntityId(AcDbEntity* entity, AcDbObjectId* id, int space) = 0;       // 26
  // Equal point = the pick box (aperture) in drawing units: VIEWSIZE / SCREENSIZE.y x PICKBOX.
  virtual int getPickboxTolerance(AcGeTol& tol) = 0;                                     // 27
  virtual int getApertureTolerance(AcGeTol& tol) = 0;                                    // 28
  // The record's entities of the class (opened for read; the caller closes them).
  virtual int collectBlockEntities(AcTransaction* tr, AcRxClass* cls, AcDbVoidPtrArray* out,
                                   AcDbBlockTableRecord* record) = 0;                    // 29
  virtual int collectBlockEntitiesById(AcTransaction* tr, AcRxClass* cls, AcDbVoidPtrArray* out,
                                       AcDbObjectId* recordId) = 0;                      // 30
  virtual int collectBlockEntitiesByName(AcTransaction* tr, AcRxClass* cls, AcDbVoidPtrArray* out,
                                         const char* blockName) = 0;                     // 31
  virtual int collectSpaceEntities(AcTransaction* tr, AcRxClass* cls, AcDbVoidPtrArray* out, int space) = 0;  // 32
  virtual int getBlockIds(AcDbObjectIdArray* out) = 0;                                   // 33
  virtual int getCurrentSpaceId(AcDbObjectId* id, int space) = 0;                        // 34
  virtual int ssGetFiltered(CString dxfType, CTQEntityArray* out) = 0;                   // 35
  virtual int getBlockEntitiesOfType(CString dxfType, CTQEntityArray* out, CTQBlockDef* block) = 0;  // 36
  virtual int getAttributeDefs(CTQEntityArray* out, CTQBlock* reference) = 0;            // 37
  virtual CString toForwardSlashes(CString path) = 0;                                    // 38
  virtual double rad2Deg(double value) = 0;                                              // 39
  virtual double deg2Rad(double value) = 0;                                              // 40
  virtual CString pointToString(CTQPoint3d point) = 0;                                   // 41
  virtual int stringToPoint(CString text, CTQPoint3d* out) = 0;                          // 42
  virtual void stringListToIntArray(const CStringList& list, CArray<int, int>& out) = 0;        // 43
  virtual void stringListToRealArray(const CStringList& list, CArray<double, double>& out) = 0;  // 44
  virtual int stringListToResbuf(const CStringList& list, resbuf** out) = 0;             // 45
  virtual resbuf* appendResbuf(resbuf* list, resbuf* tail) = 0;                          // 46
  virtual void copyPoint(const ads_point src, ads_point dst) = 0;                        // 47
  virtual int getEntityKey(const ads_name entity, CString* key) = 0;                     // 48
  virtual int setEntityKey(const ads_name entity, const char* key) = 0;                  // 49
  // Picked-segment descriptions (see TQUISrv::nentSelPSegment): the entity's geometry moved by
  // the pick's block transformation and converted to the current UCS, as a list the caller
  // frees. The pick point is in WCS; the wrapper stays the caller's. Null when nothing fits.
  virtual resbuf* getPickedVertexSegment(CTQEntity* vertex, CTQPoint3d pick, const CTQMatrix3d& xform,
                                         int nested) = 0;                                // 50
  virtual resbuf* getPickedLwPolylineSegment(CTQEntity* polyline, CTQPoint3d pick, const CTQMatrix3d& xform,
                                             int nested) = 0;                            // 51
  virtual resbuf* getPickedPolylineSegment(CTQEntity* polyline, CTQPoint3d pick, const CTQMatrix3d& xform,
                                           int nested) = 0;                              // 52
  virtual resbuf* getPickedRay(CTQEntity* ray, CTQPoint3d pick, const CTQMatrix3d& xform, int nested) = 0;  // 53
  virtual resbuf* getPickedXline(CTQEntity* xline, CTQPoint3d pick, const CTQMatrix3d& xform, int nested) = 0;  // 54
  virtual resbuf* getPickedEllipse(CTQEntity* ellipse, CTQPoint3d pick, const CTQMatrix3d& xform,
                                   int nested) = 0;                                      // 55
  virtual resbuf* getPickedCircle(CTQEntity* circle, CTQPoint3d pick, const CTQMatrix3d& xform, int nested) = 0;  // 56
  virtual resbuf* getPickedArc(CTQEntity* arc, CTQPoint3d pick, const CTQMatrix3d& xform, int nested) = 0;  // 57
  virtual resbuf* getPickedLine(CTQEntity* line, CTQPoint3d pick, const CTQMatrix3d& xform, int nested) = 0;  // 58
};

// The registered utility service, looked up now; null when the core has none.
inline TQUtilsSrv* tqUtilsSrv() { return static_cast<TQUtilsSrv*>(tqFindService("TQUtilsSrv")); }
