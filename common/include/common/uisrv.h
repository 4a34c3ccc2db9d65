// TQUISrv: the core module's interaction service, registered as "TQUISrv" and looked up again at
// every use (tqUISrv). Picking, point, distance, angle, string and keyword input, dragging and
// small dialogs. The operations are the service's slot table, in order. Results are 1 / 0 or a
// host result code (RTNORM, RTNONE, RTKWORD, RTCAN, RTERROR); points are in the current UCS
// unless an operation says otherwise. Wrappers and lists handed out belong to the caller.
#pragma once

#include "cad/adscodes.h"
#include "cad/resbuf.h"
#include "common/geometry.h"
#include "common/matrix3d.h"
#include "common/moduleapp.h"
#include "mfc/collections.h"

class CTQEntity;
class CTQBlock;
class CTQSelectionSet;

// Called after every drag sample with the sampled point (UCS).
typedef void (*TQDragCallback)(ads_point point);

class TQUISrv : public CTQSrv {
 public:
  virtual int entSel(const char* prompt, CTQEntity** out, ads_point pickPoint) = 0;              // 1
  virtual int nentSelP(const char* prompt, CTQEntity** out, ads_point pickPoint, CTQMatrix3d* xform,
                       resbuf** containers) = 0;                                                 // 2
  virtual resbuf* nentSelPSegment(const char* prompt) = 0;                                       // 3
  virtual int initGet(int flags, const char* keywords) = 0;                                      // 4
  virtual int getLastKeyword(CString* out) = 0;                                                  // 5
  virtual int getPoint(const ads_point base, const char* prompt, ads_point out, int corner) = 0;  // 6
  virtual int getPointNoBase(const char* prompt, ads_point out) = 0;                             // 7
  // base may be null.
  virtual int getPointEx(const double* base, const char* prompt, ads_point out, int corner) = 0;  // 8
  virtual int getRelativePoint(const ads_point base, ads_point out) = 0;                         // 9
  virtual int getRelativePointFrom(ads_point out) = 0;                                           // 10
  virtual int getPolarPoint(ads_point out) = 0;                                                  // 11
  virtual int getIntersectionPoint(ads_point out) = 0;                                           // 12
  virtual int getMidPoint(ads_point out) = 0;                                                    // 13
  virtual int getDist(const ads_point base, const char* prompt, double* out, const char* menuSection) = 0;  // 14
  virtual int getDistNoBase(const char* prompt, double* out, const char* menuSection) = 0;       // 15
  virtual int getAngle(const ads_point base, const char* prompt, double* out, const char* menuSection) = 0;  // 16
  virtual int getAngleNoBase(const char* prompt, double* out, const char* menuSection) = 0;      // 17
  virtual int invokePointKeyword(const char* keyword, ads_point out) = 0;                        // 18
  virtual int redrawSS(const ads_name ss, int mode) = 0;                                         // 19
  virtual int dragObjects(int kind, const char* prompt, const char* keywordSpec, CTQSelectionSet* set,
                          const ads_point base, ads_point result, int* keywordIndex, int rubberBand) = 0;  // 20
  virtual int dragGen(int kind, const char* prompt, const char* keywordSpec, const ads_name ss,
                      const ads_point base, ads_point result, int* keywordIndex, int rubberBand) = 0;  // 21
  virtual void setDragScaleRef(double reference) = 0;                                            // 22
  virtual void setDragMode(int redrawMode) = 0;                                                  // 23
  virtual void setDragRefDirection(const CTQPoint3d& direction) = 0;                             // 24
  virtual int updateDisplay() = 0;                                                               // 25
  virtual int getKword(const char* promptFormat, const char* keywordSpec, int* index, const char* toolbarText,
                       const char* toolbarKeywords, int hideFlag) = 0;                           // 26
  virtual int matchKeyword(const char* input, const char* keywordSpec) = 0;                      // 27
  virtual void parseKeywordPrompt(const char* keywordSpec, CString* keywords, int* defaultIndex) = 0;  // 28
  virtual int askYesNo(const char* text) = 0;                                                    // 29
  virtual int selectFromList(const CStringList& items, const char* caption, const char* label, int* index,
                             CString* text) = 0;                                                 // 30
  virtual int chooseScale(const char* caption, double current, double* out) = 0;                 // 31
  virtual int getString(const char* prompt, CString* out) = 0;                                   // 32
  virtual int setProgressMeter() = 0;                                                            // 33
  virtual int setProgressMeterPos(int position) = 0;                                             // 34
  virtual void restoreStatusBar() = 0;                                                           // 35
  // editFlags: one per row, 1 editable, 0 read-only (null: every row editable).
  virtual int editStringMap(const char* title, const char* keyHeading, const char* valueHeading,
                            CStringList* keys, CStringList* values, const CArray<int, int>* editFlags) = 0;    // 36
  virtual int editAttributes(CTQBlock* reference, int filter) = 0;                               // 37
  virtual void setDragCallback(TQDragCallback callback) = 0;                                     // 38
  virtual int getStringRt(const char* prompt, CString* out) = 0;                                 // 39
  virtual void setNextListOption(int option) = 0;                                                // 40
};

// The registered interaction service, looked up now; null when the core has none.
inline TQUISrv* tqUISrv() { return static_cast<TQUISrv*>(tqFindService("TQUISrv")); }
