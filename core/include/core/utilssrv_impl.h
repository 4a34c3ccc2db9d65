// CTQUtilsSrv: the core's implementation of the utility service TQUtilsSrv. It keeps no state:
// every operation asks the host again.
#pragma once

#include "common/utilssrv.h"

// Stateless wrapper over the host, reached by other modules through the service registry rather
// than by this class. The registry's shutdown sweep frees whatever it still holds, so the object
// must come from new, and a second instance would replace the first under the same name without
// freeing it.
class CTQUtilsSrv : public TQUtilsSrv {
 public:
  // Registers the service under "TQUtilsSrv".
  CTQUtilsSrv();

  int isPaperSpace() override;
  int isModelSpace() override;
  int execProgram(CString program, CString arguments) override;
  // The host's command line takes a space or a newline as Enter. Text that already ends in one,
  // such as "_TQPOSTINITDWG ", should go without the added newline, since an extra Enter at an
  // idle prompt repeats the last command.
  void sendCommand(CString text, int addNewline) override;
  void queueExpression(CString expression) override;
  HWND getAcadMainWindow() override;
  HWND getAcadFrame() override;
  HWND getViewWindow() override;
  CTQPoint3d getUcsOrigin() override;
  CTQPoint3d getUcsXDir() override;
  CTQPoint3d getUcsYDir() override;
  CTQPoint3d getUcsZDir() override;
  CTQMatrix3d getUcsMatrix() override;
  int getVarPoint3d(CString name, CTQPoint3d* out) override;
  // The value leaves through the pointer and the int result is separate, so a variable that holds
  // 0 is not confused with a result of 0.
  int getVarInt(CString name, int* out) override;
  // The array parameter is really a bare pointer to double: the caller must supply room for three,
  // even for a 2D point.
  int getVarPoint(CString name, ads_point out) override;
  int getVarReal(CString name, double* out) override;
  int getVarString(CString name, CString* out) override;
  int setVarInt(CString name, int value) override;
  int setVarPoint(CString name, CTQPoint3d value) override;
  int setVarReal(CString name, double value) override;
  int setVarString(CString name, CString value) override;
  void matrixToAds(const AcGeMatrix3d& m, ads_matrix out) override;
  AcGeMatrix3d* adsToMatrix(const ads_matrix m) override;
  // Once an entity has joined the database, the database owns it and the caller must not delete
  // it.
  int appendEntity(AcDbEntity* entity, int space) override;
  int appendEntityId(AcDbEntity* entity, AcDbObjectId* id, int space) override;
  int getPickboxTolerance(AcGeTol& tol) override;
  int getApertureTolerance(AcGeTol& tol) override;
  // The array holds untyped pointers, so the caller casts them to fit the class it passed. Objects
  // opened through a transaction are valid only until that transaction ends.
  int collectBlockEntities(AcTransaction* tr, AcRxClass* cls, AcDbVoidPtrArray* out,
                           AcDbBlockTableRecord* record) override;
  int collectBlockEntitiesById(AcTransaction* tr, AcRxClass* cls, AcDbVoidPtrArray* out,
                               AcDbObjectId* recordId) override;
  int collectBlockEntitiesByName(AcTransaction* tr, AcRxClass* cls, AcDbVoidPtrArray* out,
                                 const char* blockName) override;
  int collectSpaceEntities(AcTransaction* tr, AcRxClass* cls, AcDbVoidPtrArray* out, int space) override;
  // Ids, unlike object pointers, stay usable after a transaction ends.
  int getBlockIds(AcDbObjectIdArray* out) override;
  int getCurrentSpaceId(AcDbObjectId* id, int space) override;
  int ssGetFiltered(CString dxfType, CTQEntityArray* out) override;
  int getBlockEntitiesOfType(CString dxfType, CTQEntityArray* out, CTQBlockDef* block) override;
  int getAttributeDefs(CTQEntityArray* out, CTQBlock* reference) override;
  CString toForwardSlashes(CString path) override;
  double rad2Deg(double value) override;
  double deg2Rad(double value) override;
  CString pointToString(CTQPoint3d point) override;
  int stringToPoint(CString text, CTQPoint3d* out) override;
  // With no return value, a list item that is not a number cannot be reported to the caller.
  void stringListToIntArray(const CStringList& list, CArray<int, int>& out) override;
  void stringListToRealArray(const CStringList& list, CArray<double, double>& out) override;
  int stringListToResbuf(const CStringList& list, resbuf** out) override;
  resbuf* appendResbuf(resbuf* list, resbuf* tail) override;
  void copyPoint(const ads_point src, ads_point dst) override;
  int getEntityKey(const ads_name entity, CString* key) override;
  int setEntityKey(const ads_name entity, const char* key) override;
  resbuf* getPickedVertexSegment(CTQEntity* vertex, CTQPoint3d pick, const CTQMatrix3d& xform, int nested) override;
  resbuf* getPickedLwPolylineSegment(CTQEntity* polyline, CTQPoint3d pick, const CTQMatrix3d& xform,
                                     int nested) override;
  resbuf* getPickedPolylineSegment(CTQEntity* polyline, CTQPoint3d pick, const CTQMatrix3d& xform,
                                   int nested) override;
  resbuf* getPickedRay(CTQEntity* ray, CTQPoint3d pick, const CTQMatrix3d& xform, int nested) override;
  resbuf* getPickedXline(CTQEntity* xline, CTQPoint3d pick, const CTQMatrix3d& xform, int nested) override;
  resbuf* getPickedEllipse(CTQEntity* ellipse, CTQPoint3d pick, const CTQMatrix3d& xform, int nested) override;
  resbuf* getPickedCircle(CTQEntity* circle, CTQPoint3d pick, const CTQMatrix3d& xform, int nested) override;
  resbuf* getPickedArc(CTQEntity* arc, CTQPoint3d pick, const CTQMatrix3d& xform, int nested) override;
  resbuf* getPickedLine(CTQEntity* line, CTQPoint3d pick, const CTQMatrix3d& xform, int nested) override;

 private:
  int pickTolerance(const char* sizeVariable, AcGeTol& tol);
  // In the host both model and paper space are block table records found by name, hence the step
  // from code to name.
  const char* spaceName(int space);
};
