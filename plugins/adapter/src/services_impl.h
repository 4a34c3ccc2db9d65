// The host service objects of svcadapt: one class per service, each made once at the module's
// start, registered with the host's dynamic linker and never deleted by the module.
#pragma once

#include <memory>
#include <vector>

#include "adapter/kernelrxsrv.h"
#include "adapter/otherservices.h"
#include "adapter/utilsrxsrv.h"
#include "common/msgfile.h"

// Declares the service objects that host applications reach by name through the dynamic linker.
// The application object registers one global instance of each, and the linker is given its
// address, so an instance must outlive its registration. The kernel, layer and UT classes hold no
// data and pass calls to a core service looked up each time. The message class keeps a table of
// loaded files and the UI class the last pick result. The drawing class asks the utilities
// service, again through the host, for block transforms.
class KernelRxSrv final : public TQKernelRxSrv {
 public:
  int isMcad() override;
  CString getStandardName() override;
  double getScale() override;
  int setScale(double scale) override;
  double getDimScale() override;
  double setDimFactor(double factor) override;
  // Must keep its place although it only answers 0: callers reach these methods through the base
  // interface.
  int reserved12(int) override;
  int getDwgMark() override;
  int notInitialize() override;
  int isDwgInitialized() override;
  int isDesktopHost() override;
  CString getDdeString() override;
  CString getDdeTopic() override;
  int reserved19() override;
  int getProfileString(const char* section, const char* key, CString& value, const char* file) override;
  int getProfileInt(const char* section, const char* key, int* value, const char* file) override;
  int getProfileDist(const char* section, const char* key, double* value, const char* file) override;
  int getProfileAngle(const char* section, const char* key, double* value, const char* file) override;
  int getProfileBool(const char* section, const char* key, int* value, const char* file) override;
  // Unlike the other reads, this one goes through a local point, so the caller's point stays as it
  // was when the key is not read, whatever the kernel wrote meanwhile.
  int getProfilePoint(const char* section, const char* key, AcGePoint3d* value, const char* file) override;
  int getProfileList(const char* section, const char* key, CStringList* items, const char* file) override;
  int getSectionKeys(const char* section, CStringList* keys, const char* file) override;
  int getSectionValues(const char* section, const char* prefix, CStringList* values, const char* file) override;
  int writeProfileString(const char* section, const char* key, const char* value, const char* file) override;
  int writeProfileInt(const char* section, const char* key, int value, const char* file) override;
  int writeProfileReal(const char* section, const char* key, double value, const char* file) override;
  int writeProfileBool(const char* section, const char* key, int value, const char* file) override;
  int writeProfilePoint(const char* section, const char* key, AcGePoint3d value, const char* file) override;
  int getRegString(HKEY root, const char* subKey, const char* valueName, CString& value) override;
  int getRegStringAbs(HKEY root, const char* key, const char* valueName, CString& value) override;
  int setRegString(HKEY root, const char* subKey, const char* valueName, const char* value) override;
  int setRegStringAbs(HKEY root, const char* key, const char* valueName, const char* value) override;
  const char* getMessage(int number) override;
  CString getHomeDir() override;
  CString getLocalDir() override;
  CString getTempDir() override;
  CString getEmptyString() override;
  int findFile(const char* name, CString& path) override;
  CString getCfgFile() override;
  CString getEmptyStringAgain() override;
  int showHelp(int context, const char* topic) override;
  int reserved47() override;
  int loadMenuGroup(CString section, CString& group) override;
};

class MessageRxSrv final : public CTQRxMessageSrv {
 public:
  // A file still in the table is found by its path and its handle is given again. Uses are not
  // counted, so one unload ends it for all who loaded it. Loading A and B gives 0 and 1; after
  // unloading 0, loading A again gives 2. Failure is -1, because 0 is a valid handle, and a null
  // path is treated as an empty one.
  int loadMessageFile(const char* path) override;
  // Answers 1 for an index within the table, even if that entry was already emptied, and 0 for one
  // outside it.
  int unloadMessageFile(int handle) override;
  // Answers 0 only for a handle that is out of range or unloaded. A missing number still answers
  // 1, with a text such as "Msg no. 7 not found", so the return value does not tell a miss from a
  // hit. The longest such text has 8 + 11 + 10 = 29 characters and fits the 43 byte buffer. A null
  // text pointer is accepted.
  int getMessage(int handle, int number, const char** text) override;

 private:
  // A handle is an index; an unloaded entry stays, empty, so that no handle is given twice.
  std::vector<std::unique_ptr<CTQMessageFile>> m_files;
};

// Not final: the benchmarks answer the system variables themselves.
class UtilsRxSrv : public TQRxUtilsSrv {
 public:
  int isPaperSpace() override;
  int isModelSpace() override;
  HWND getAcadMainWindow() override;
  HWND getAcadFrame() override;
  HWND getViewWindow() override;
  int collectBlockEntities(AcTransaction* tr, AcRxClass* cls, AcDbVoidPtrArray* out, AcDbBlockTableRecord* record) override;
  int collectBlockEntitiesById(AcTransaction* tr, AcRxClass* cls, AcDbVoidPtrArray* out, AcDbObjectId* recordId) override;
  int getBlockId(AcTransaction* tr, AcRxClass* cls, AcDbVoidPtrArray* out, const char* blockName) override;
  int getSpaceBlockId(AcTransaction* tr, AcRxClass* cls, AcDbVoidPtrArray* out, int space) override;
  int getAttributes(AcTransaction* tr, AcDbBlockReference* reference, AcDbVoidPtrArray* out) override;
  int appendEntityToSpace(AcDbEntity* entity, int space) override;
  int appendEntityToSpaceId(AcDbEntity* entity, AcDbObjectId* id, int space) override;
  void appendEntitiesToSpace(AcDbVoidPtrArray* entities, int space) override;
  AcGePoint3d getSpaceUcsOrigin() override;
  AcGeVector3d getSpaceUcsXDir() override;
  AcGeVector3d getSpaceUcsYDir() override;
  AcGeVector3d getSpaceUcsZDir() override;
  AcGeMatrix3d getSpaceUcsMatrix() override;
  int getFirstPickMarker(const ads_name ss, int* marker) override;
  int openObjectsOfClass(AcTransaction* tr, AcRxClass* cls, const AcDbObjectIdArray& ids, AcDbVoidPtrArray& out) override;
  int execProgram(CString program, CString arguments) override;
  void sendCommandString(const char* text) override;
  // The tolerance methods read "pickbox" and "aperture" through this method and take 0 as not
  // read, so an override in a derived class changes the segment search as well.
  int getVarInt(CString name, int* out) override;
  int getVarVector(const char* name, AcGeVector3d* out) override;
  // The tolerance code takes the y of "screensize" as the screen height in pixels and divides by
  // it.
  int getVarPoint2d(const char* name, AcGePoint2d* out) override;
  int getVarPoint(CString name, AcGePoint3d* out) override;
  int getVarReal(CString name, double* out) override;
  int getVarString(CString name, CString* out) override;
  int setVarInt(CString name, int value) override;
  int setVarPoint(CString name, AcGePoint3d value) override;
  int setVarReal(CString name, double value) override;
  int setVarString(CString name, CString value) override;
  int getBlockRefTransformTr(AcTransaction* tr, AcDbBlockReference* reference, AcGeMatrix3d& m) override;
  // DrawSrv::appendToReferencedBlock relies on the direction of this matrix, from block to world,
  // and inverts it to go the other way.
  int getBlockRefTransform(AcDbBlockReference* reference, AcGeMatrix3d& m) override;
  int getBlockRefTransformById(AcDbObjectId referenceId, AcGeMatrix3d& m) override;
  int isValidCoordSystem(const AcGeMatrix3d& m) override;
  AcGeMatrix3d* adsToMatrix(const ads_matrix m) override;
  void matrixToAds(const AcGeMatrix3d& m, ads_matrix out) override;
  AcGeMatrix3d alignCoordSystems(const AcGeMatrix3d& from, const AcGeMatrix3d& to) override;
  AcGeMatrix3d transformCoordSystem(const AcGeMatrix3d& m, const AcGeMatrix3d& transform) override;
  AcGeMatrix3d normalizeCoordSystem(const AcGeMatrix3d& m) override;
  AcGeMatrix3d mirrorCoordSystem(const AcGeMatrix3d& m, const AcGeScale3d& scale) override;
  int getBlockEntityIds(AcDbObjectId recordId, AcDbObjectIdArray& out) override;
  int getLastEntityId(AcDbObjectId recordId, AcDbObjectId& out) override;
  int getEntityIdsAfter(AcDbObjectId recordId, AcDbObjectId entityId, AcDbObjectIdArray& out) override;
  int getCurrentSpaceId(AcDbObjectId* id, int space) override;
  CString toForwardSlashes(CString path) override;
  double rad2Deg(double value) override;
  double deg2Rad(double value) override;
  CString pointToString(AcGePoint3d point) override;
  int stringToPoint(CString text, AcGePoint3d* out) override;
  void stringListToIntArray(const CStringList& list, CArray<int, int>& out) override;
  void stringListToRealArray(const CStringList& list, CArray<double, double>& out) override;
  int stringListToResbuf(const CStringList& list, resbuf** out) override;
  resbuf* appendResbuf(resbuf* list, resbuf* tail) override;
  int ssToIds(const ads_name ss, AcDbObjectIdArray& out) override;
  int idsToSs(AcDbObjectIdArray ids, ads_name ss) override;
  AcGeMatrix3d getViewportMatrix(const AcDbViewport* viewport) override;
  int modelToPaperPoint(const AcDbViewport* viewport, AcGePoint3d world, AcGePoint3d& paper, int test) override;
  int isPointInViewport(const AcDbViewport* viewport, AcGePoint3d paper) override;
  AcGePoint3d getViewportViewCenter(const AcDbViewport* viewport) override;
  double getViewportScale(const AcDbViewport* viewport) override;
  void setPoint(double x, double y, double z, AcGePoint3d& out) override;
  void copyPoint(const ads_point src, ads_point dst) override;
  int getEntityKey(AcDbObjectId id, CString* key) override;
  int setEntityKey(AcDbObjectId id, const char* key) override;
  // The list names a LINE or an ARC, not the polyline, but its entity name is the polyline's. Null
  // comes back when no segment lies under the pick or the pick box size cannot be read.
  resbuf* getLwPolylineData(AcDbPolyline* curve, AcGePoint3d pick, AcGeMatrix3d transform, int flag) override;
  // As with the other curve getters, the returned list belongs to the caller, who releases it with
  // acutRelRb.
  resbuf* getRayData(AcDbRay* curve, AcGePoint3d pick, AcGeMatrix3d transform, int flag) override;
  resbuf* getXlineData(AcDbXline* curve, AcGePoint3d pick, AcGeMatrix3d transform, int flag) override;
  resbuf* getEllipseData(AcDbEllipse* curve, AcGePoint3d pick, AcGeMatrix3d transform, int flag) override;
  resbuf* getCircleData(AcDbCircle* curve, AcGePoint3d pick, AcGeMatrix3d transform, int flag) override;
  resbuf* getArcData(AcDbArc* curve, AcGePoint3d pick, AcGeMatrix3d transform, int flag) override;
  resbuf* getLineData(AcDbLine* curve, AcGePoint3d pick, AcGeMatrix3d transform, int flag) override;
  // Sets just the point tolerance of tol; its vector tolerance stays as the caller had it.
  int getPickboxTolerance(AcGeTol& tol) override;
  int getApertureTolerance(AcGeTol& tol) override;
  // Looks at arc segments only, so a point on a straight segment answers 0; getPolylineLineSeg is
  // the counterpart. Both use the pick box, not the aperture.
  int getPolylineArcSeg(AcDbPolyline* polyline, AcGePoint3d point, AcGeCircArc3d& arc) override;
  int getPolylineLineSeg(AcDbPolyline* polyline, AcGePoint3d point, AcGeLineSeg3d& line) override;
};

class UIRxSrv final : public TQRxUISrv {
 public:
  int entSelOpen(AcTransaction* tr, const char* prompt, AcDb::OpenMode mode, AcDbEntity*& entity,
                 AcGePoint3d& pick) override;
  int nentSelPOpen(AcTransaction* tr, const char* prompt, AcDb::OpenMode mode, AcDbEntity*& entity, AcGePoint3d& pick,
                   AcGeMatrix3d& xform, resbuf*& containers) override;
  int selectObjects(AcTransaction* tr, AcRxClass* cls, AcDbVoidPtrArray& objects) override;
  resbuf* nentSelPSegment(const char* prompt) override;
  int initGet(int flags, const char* keywords) override;
  int getLastKeyword(CString* keyword) override;
  int getPointExFrom(AcGePoint3d base, const char* prompt, AcGePoint3d& point) override;
  int getPointExNoBase(const char* prompt, AcGePoint3d& point) override;
  int getPointEx(const AcGePoint3d* base, const char* prompt, AcGePoint3d& point) override;
  int getRelativePoint(AcGePoint3d base, AcGePoint3d& point) override;
  int getRelativePointFrom(AcGePoint3d& point) override;
  int getPolarPoint(AcGePoint3d& point) override;
  int getIntersectionPoint(AcGePoint3d& point) override;
  int getMidPoint(AcGePoint3d& point) override;
  int getDist(AcGePoint3d base, const char* prompt, double* out, const char* menuSection) override;
  int getDistNoBase(const char* prompt, double* out, const char* menuSection) override;
  int getAngle(AcGePoint3d base, const char* prompt, double* out, const char* menuSection) override;
  int getAngleNoBase(const char* prompt, double* out, const char* menuSection) override;
  int invokePointKeyword(const char* keyword, AcGePoint3d& point) override;
  int redrawSS(const ads_name ss, int mode) override;
  int dragGenIds(int kind, const char* prompt, const char* keywordSpec, AcDbObjectIdArray ids, AcGePoint3d base,
                 AcGePoint3d& point, int* keywordIndex, int rubberBand) override;
  int dragGen(int kind, const char* prompt, const char* keywordSpec, const ads_name ss, AcGePoint3d base,
              AcGePoint3d& point, int* keywordIndex, int rubberBand) override;
  void setDragScaleRef(double reference) override;
  int getKword(const char* promptFormat, const char* keywordSpec, int* index, const char* toolbarText,
               const char* toolbarKeywords, int hideFlag) override;
  int matchKeyword(const char* input, const char* keywordSpec) override;
  void parseKeywordPrompt(const char* keywordSpec, CString* keywords, int* defaultIndex) override;
  int askYesNo(const char* text) override;
  int selectFromList(const CStringList& items, const char* caption, const char* label, int* index,
                     CString* text) override;
  int chooseScale(const char* caption, double current, double* out) override;
  int getString(const char* prompt, CString* out) override;
  int editStringMap(const char* title, const char* keyHeading, const char* valueHeading, CStringList* keys,
                    CStringList* values) override;
  int filterAttributesOfId(AcDbObjectId id, int filter) override;
  int lastPickResult() override { return lastPick_; }

 private:
  // Starts as RTNONE, which is therefore what lastPickResult() answers until a pick result has
  // been stored.
  int lastPick_ = RTNONE;
};

class DrawSrv final : public TQDrawSrv {
 public:
  // Opens the block table for reading and closes it before answering, so the caller holds no open
  // object, just the id.
  int findBlock(CString name, AcDbObjectId& recordId) override;
  // With reload 0 a block already in the drawing is answered without touching a file. Otherwise
  // the name "BOLT" leads to "BLK\BOLT.dwg", which is read into a separate database, inserted
  // under that name and deleted again on success and failure alike. With reload set, recordId
  // changes only if the insertion succeeds. A failed insertion prints its reason, with a special
  // text when a locked layer prevents the redefinition.
  int insertLibraryBlock(CString name, AcDbObjectId& recordId, int reload) override;
  // Passes the array on to the core's utilities service; without that service the answer is 0 and
  // the array is untouched.
  int getBlockIds(AcDbObjectIdArray& ids) override;
  // The entity comes in world coordinates and is moved into the block's own before it is appended.
  // For a reference at (100,0,0) with scale 2 and the block's base at the origin, the point
  // (110,0,0) becomes (5,0,0). It joins the definition, so other references to that block show it
  // too. If appending fails, the entity is moved back and remains the caller's. A transform that
  // cannot be inverted answers 0.
  int appendToReferencedBlock(AcDbBlockReference* reference, AcDbEntity* entity) override;
};

// Each method hands its arguments unchanged to the core's layer service. Without that service the
// answer is 0 and output arguments are not written, so check the answer before reading them.
class LayerRxSrv final : public TQRxLayerSrv {
 public:
  int getLayerName(int n, CString* name, int withGroup) override;
  int setCurrentLayer(int n) override;
  int restoreCurrentLayer() override;
  int getLayerState(const char* name, int* flags) override;
  int getLayerStateByIndex(int n, int* flags) override;
  int setLayerState(const char* name, int flags) override;
  int setLayerStateByIndex(int n, int flags) override;
  int getLayerGroup(const char* name, CString* group) override;
  int splitLayerName(const char* name, CString* group, CString* plain) override;
};

// Both calls test the registry binding tqGetSrv before they use tqRhSrv, and a missing binding or
// service gives 0. That 0 looks the same as a 0 answered by the service itself.
class UTSrv final : public TQUTSrv {
 public:
  int rhCall1(int value) override;
  int rhCall2(int value) override;
};
