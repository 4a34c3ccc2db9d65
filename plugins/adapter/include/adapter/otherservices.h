// The other host services of svcadapt: "TQUIService" (TQRxUISrv, picks and input),
// "TQDrawService" (TQDrawSrv, library blocks), "TQLayersService" (TQRxLayerSrv, the core's
// layers) and "TQUTService" (TQUTSrv, the parts-program bridge). They are registered with the
// others. Operations start at slot 6; the order below is the interface.
#pragma once

#include "adapter/lookup.h"
#include "cad/adscodes.h"
#include "cad/dbobject.h"
#include "cad/geometry.h"
#include "cad/ids.h"
#include "mfc/collections.h"
#include "mfc/cstring.h"

class AcDbBlockReference;
class AcDbEntity;
class AcRxClass;
class AcTransaction;
struct resbuf;

// Picks hand out opened host objects: through the caller's transaction when one is given (it
// closes them), else opened directly (the caller closes them). Points are world points unless
// a row says otherwise. Rows marked "core" answer what the core's TQUISrv operation answers.
class TQRxUISrv : public AcRxService {
 public:
  TQ_HOST_SERVICE_DESC(TQRxUISrv)

  // 1 with the picked entity open; the pick point (world) is set once the pick succeeded.
  virtual int entSelOpen(AcTransaction* tr, const char* prompt, AcDb::OpenMode mode, AcDbEntity*& entity,
                         AcGePoint3d& pick) = 0;                                                // 6
  // The innermost entity, the pick transform and the references (the caller frees the list).
  virtual int nentSelPOpen(AcTransaction* tr, const char* prompt, AcDb::OpenMode mode, AcDbEntity*& entity,
                           AcGePoint3d& pick, AcGeMatrix3d& xform, resbuf*& containers) = 0;    // 7
  // The user's selection opened for read, only objects of the class when one is given.
  virtual int selectObjects(AcTransaction* tr, AcRxClass* cls, AcDbVoidPtrArray& objects) = 0;  // 8
  virtual resbuf* nentSelPSegment(const char* prompt) = 0;                                     // 9 core
  virtual int initGet(int flags, const char* keywords) = 0;                                    // 10 core
  virtual int getLastKeyword(CString* keyword) = 0;                                            // 11 core
  // 1 for a point (RTNORM of slot 14), else 0.
  virtual int getPointExFrom(AcGePoint3d base, const char* prompt, AcGePoint3d& point) = 0;     // 12
  virtual int getPointExNoBase(const char* prompt, AcGePoint3d& point) = 0;                    // 13
  // The host's result code (RTNORM, RTKWORD, RTNONE, RTCAN ...).
  virtual int getPointEx(const AcGePoint3d* base, const char* prompt, AcGePoint3d& point) = 0;  // 14
  // 1 with the point; 0 with the point unchanged.
  virtual int getRelativePoint(AcGePoint3d base, AcGePoint3d& point) = 0;                      // 15
  virtual int getRelativePointFrom(AcGePoint3d& point) = 0;                                    // 16
  virtual int getPolarPoint(AcGePoint3d& point) = 0;                                           // 17
  virtual int getIntersectionPoint(AcGePoint3d& point) = 0;                                    // 18
  virtual int getMidPoint(AcGePoint3d& point) = 0;                                             // 19
  virtual int getDist(AcGePoint3d base, const char* prompt, double* out, const char* menuSection) = 0;   // 20 core
  virtual int getDistNoBase(const char* prompt, double* out, const char* menuSection) = 0;     // 21 core
  virtual int getAngle(AcGePoint3d base, const char* prompt, double* out, const char* menuSection) = 0;  // 22 core
  virtual int getAngleNoBase(const char* prompt, double* out, const char* menuSection) = 0;    // 23 core
  virtual int invokePointKeyword(const char* keyword, AcGePoint3d& point) = 0;                 // 24
  virtual int redrawSS(const ads_name ss, int mode) = 0;                                       // 25 core
  // Slot 27 on a set made of the ids; RTERROR when no set could be made.
  virtual int dragGenIds(int kind, const char* prompt, const char* keywordSpec, AcDbObjectIdArray ids,
                         AcGePoint3d base, AcGePoint3d& point, int* keywordIndex, int rubberBand) = 0;  // 26
  // The core's drag; the point changes only when a point was dragged (RTNORM).
  virtual int dragGen(int kind, const char* prompt, const char* keywordSpec, const ads_name ss, AcGePoint3d base,
                      AcGePoint3d& point, int* keywordIndex, int rubberBand) = 0;             // 27
  virtual void setDragScaleRef(double reference) = 0;                                          // 28 core
  virtual int getKword(const char* promptFormat, const char* keywordSpec, int* index, const char* toolbarText,
                       const char* toolbarKeywords, int hideFlag) = 0;                         // 29 core
  virtual int matchKeyword(const char* input, const char* keywordSpec) = 0;                    // 30 core
  virtual void parseKeywordPrompt(const char* keywordSpec, CString* keywords, int* defaultIndex) = 0;  // 31 core
  virtual int askYesNo(const char* text) = 0;                                                  // 32 core
  virtual int selectFromList(const CStringList& items, const char* caption, const char* label, int* index,
                             CString* text) = 0;                                               // 33 core
  virtual int chooseScale(const char* caption, double current, double* out) = 0;               // 34 core
  virtual int getString(const char* prompt, CString* out) = 0;                                 // 35 core
  // Every row editable.
  virtual int editStringMap(const char* title, const char* keyHeading, const char* valueHeading, CStringList* keys,
                            CStringList* values) = 0;                                          // 36 core
  // The attribute editor of the core on a block reference given by id; 0 for other objects.
  virtual int filterAttributesOfId(AcDbObjectId id, int filter) = 0;                           // 37
  // The host's answer to the last pick or selection of slots 6 to 8, which answer 0 for every
  // failure: RTNORM, RTNONE (Enter: nothing picked), RTCAN (Escape), RTERROR (nothing there).
  virtual int lastPickResult() = 0;                                                           // 38
};

class TQDrawSrv : public AcRxService {
 public:
  TQ_HOST_SERVICE_DESC(TQDrawSrv)

  virtual int findBlock(CString name, AcDbObjectId& recordId) = 0;                            // 6
  virtual int insertLibraryBlock(CString name, AcDbObjectId& recordId, int reload) = 0;       // 7
  virtual int getBlockIds(AcDbObjectIdArray& ids) = 0;                                        // 8
  virtual int appendToReferencedBlock(AcDbBlockReference* reference, AcDbEntity* entity) = 0;  // 9
};

class TQRxLayerSrv : public AcRxService {
 public:
  TQ_HOST_SERVICE_DESC(TQRxLayerSrv)

  virtual int getLayerName(int n, CString* name, int withGroup) = 0;                          // 6
  virtual int setCurrentLayer(int n) = 0;                                                     // 7
  virtual int restoreCurrentLayer() = 0;                                                      // 8
  virtual int getLayerState(const char* name, int* flags) = 0;                                // 9
  virtual int getLayerStateByIndex(int n, int* flags) = 0;                                    // 10
  virtual int setLayerState(const char* name, int flags) = 0;                                 // 11
  virtual int setLayerStateByIndex(int n, int flags) = 0;                                     // 12
  virtual int getLayerGroup(const char* name, CString* group) = 0;                            // 13
  virtual int splitLayerName(const char* name, CString* group, CString* plain) = 0;           // 14
};

class TQUTSrv : public AcRxService {
 public:
  TQ_HOST_SERVICE_DESC(TQUTSrv)

  virtual int rhCall1(int value) = 0;                                                         // 6
  virtual int rhCall2(int value) = 0;                                                         // 7
};
