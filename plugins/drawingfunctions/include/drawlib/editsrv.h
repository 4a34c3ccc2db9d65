// "TQEditSrv" (TQXavEditSrv): the editing service of drawlib.arx. It moves, rotates, mirrors,
// scales, copies, arrays and erases entities given as a selection set or an id list, and combines
// solids or regions. Copies go into the service's target space (slot 36); operations that copy
// answer 0 while it is unset. Every operation answers 1 or 0. Operations start at slot 6; the
// order below is the interface.
#pragma once

#include "adapter/lookup.h"
#include "cad/adscodes.h"
#include "cad/geometry.h"
#include "cad/ids.h"

class TQXavEditSrv : public AcRxService {
 public:
  TQ_HOST_SERVICE_DESC(TQXavEditSrv)

  virtual int resetSpaceId() = 0;                                                                // 6
  // Mirrored copies. Axis code 0: in the line through the point parallel to X (y -> 2py - y);
  // 1: parallel to Y (x -> 2px - x); z is kept; any other code moves the copies by the point.
  virtual int mirrorSelection(const ads_name ss, short axis, const AcGePoint3d& point) = 0;       // 7
  virtual int mirrorIds(const AcDbObjectIdArray& ids, short axis, const AcGePoint3d& point,
                        AcDbObjectIdArray& result) = 0;                                          // 8
  virtual int rotate(const ads_name ss, const AcGePoint3d& base, double angle) = 0;              // 9
  virtual int rotateIds(const AcDbObjectIdArray& ids, const AcGePoint3d& base, double angle, AcGeVector3d axis) = 0;  // 10
  virtual int rotateIdsX(const AcDbObjectIdArray& ids, const AcGePoint3d& base, double angle) = 0;  // 11
  virtual int rotateX(const ads_name ss, const AcGePoint3d& base, double angle) = 0;             // 12
  virtual int rotateIdsY(const AcDbObjectIdArray& ids, const AcGePoint3d& base, double angle) = 0;  // 13
  virtual int rotateY(const ads_name ss, const AcGePoint3d& base, double angle) = 0;             // 14
  virtual int move(const ads_name ss, const AcGePoint3d& from, const AcGePoint3d& to) = 0;       // 15
  // Equal points (host tolerance) answer 1 and touch nothing.
  virtual int moveIds(const AcDbObjectIdArray& ids, const AcGePoint3d& from, const AcGePoint3d& to) = 0;  // 16
  virtual int copyMoveIds(const AcDbObjectIdArray& ids, const AcGePoint3d& from, const AcGePoint3d& to,
                          AcDbObjectIdArray& result) = 0;                                        // 17
  virtual int copy(const ads_name ss, const AcGePoint3d& from, const AcGePoint3d& to) = 0;       // 18
  // Clones into the target space; result i is the clone of ids i (what the objects own, such as
  // attributes, is cloned with them but not listed).
  virtual int copyIds(const AcDbObjectIdArray& ids, AcDbObjectIdArray& result) = 0;              // 19
  virtual int erase(const ads_name ss) = 0;                                                      // 20
  // All or nothing; objects already erased are passed over. An empty list answers 1.
  virtual int Erase(const AcDbObjectIdArray& ids) = 0;                                           // 21
  virtual int scale(const ads_name ss, double factor) = 0;                                       // 22
  // About the world origin.
  virtual int scaleIds(const AcDbObjectIdArray& ids, double factor) = 0;                         // 23
  virtual int array(const ads_name ss, const AcGePoint3d& center, short count) = 0;              // 24
  // A polar array: count - 1 rotated copies about +Z through the centre, in steps of 2pi / count.
  virtual int arrayIds(const AcDbObjectIdArray& ids, const AcGePoint3d& center, short count,
                       AcDbObjectIdArray& result) = 0;                                           // 25
  // Operation 0 unite, 1 intersect, 2 subtract (second from first) of two solids or two regions;
  // the first holds the result, the second is erased. Anything else leaves both unchanged.
  virtual int booleanIds(AcDbObjectId* result, AcDbObjectId first, AcDbObjectId second, int operation) = 0;  // 26
  virtual int subtractAds(ads_name result, const ads_name first, const ads_name second) = 0;     // 27
  virtual int subtract(AcDbObjectId* result, AcDbObjectId first, AcDbObjectId second) = 0;       // 28
  virtual int uniteAds(ads_name result, const ads_name first, const ads_name second) = 0;        // 29
  virtual int unite(AcDbObjectId* result, AcDbObjectId first, AcDbObjectId second) = 0;          // 30
  virtual int intersectAds(ads_name result, const ads_name first, const ads_name second) = 0;    // 31
  virtual int intersect(AcDbObjectId* result, AcDbObjectId first, AcDbObjectId second) = 0;      // 32
  virtual int transformSelection(const ads_name ss, const AcGeMatrix3d& transform) = 0;          // 33
  // 1 when at least one object was transformed; objects that cannot be opened are passed over.
  virtual int transformObjects(const AcDbObjectIdArray& ids, const AcGeMatrix3d& transform) = 0;  // 34
  virtual int SelsetIds(const ads_name ss, AcDbObjectIdArray& result) = 0;                       // 35
  virtual int setSpaceId(AcDbObjectId id) = 0;                                                   // 36
};
