// The host services of solidlink, found by other modules by name in the host's service
// dictionary: "TQPinService" (TQPinSrv: pins and links for other modules) and "TQUI3DService"
// (TQUI3dSrv: 3D input). Their own operations start at slot 6; the order below is the interface.
#pragma once

#include "adapter/lookup.h"
#include "cad/adscodes.h"
#include "cad/geometry.h"
#include "cad/ids.h"

class AcDbEntity;
class AcDbObject;
struct resbuf;

class TQPinSrv : public AcRxService {
 public:
  TQ_HOST_SERVICE_DESC(TQPinSrv)

  // A new pin (not in a drawing; the caller appends or deletes it) on the pins' layer.
  virtual AcDbEntity* addPin(const AcGePoint3d& origin, int a, int b, double c, int e) = 0;         // 6
  // Stores the link (parent pin to child pin) in the current space and places the child.
  virtual int addLink(AcDbObjectId parent, int parentPin, AcDbObjectId child, int childPin, double extrusion,
                      int orientation) = 0;                                                       // 7
  // The link command: picks of the parent's pin and the child's pin, then the Edit link dialog.
  virtual void runToPin() = 0;                                                                    // 8
  // Places the part's children again (the last placement mode).
  virtual int updateFrom(AcDbObjectId part) = 0;                                                  // 9
  // Places the children of the part's parent again.
  virtual int updateLinkOf(AcDbObjectId part) = 0;                                                // 10
  // The origin of the part's pin of that number in drawing coordinates.
  virtual int getPinOrigin(AcDbObjectId part, int pin, AcGePoint3d& origin) = 0;                  // 11
  // 1 for a pin (or an object without a class).
  virtual int isPin(const AcDbObject* object) = 0;                                                // 12
  // 1 when the part's block holds pins.
  virtual int hasPins(AcDbObjectId part) = 0;                                                     // 13
  // Removes the link whose child is the part.
  virtual int removeLinkOf(AcDbObjectId part) = 0;                                                // 14
  // The extrusion of the link whose child is the part.
  virtual int getLinkExtrusion(AcDbObjectId part, double* extrusion) = 0;                         // 15
};

class TQUI3dSrv : public AcRxService {
 public:
  TQ_HOST_SERVICE_DESC(TQUI3dSrv)

  // Asks an origin, a point on the X axis and a point in the XY plane (drawing coordinates out):
  // X = second - origin, Z = X x (third - origin), Y = Z x X; 0 for equal points or parallel lines.
  virtual int getCoordSystemBy3Points(AcGePoint3d& origin, AcGeVector3d& x, AcGeVector3d& y,
                                      AcGeVector3d& z) = 0;                                       // 6
  // Appends the id of each entity name of the list.
  virtual int namesToIds(const resbuf* list, AcDbObjectIdArray& ids) = 0;                         // 7
  // A pick list (list begin, integer, entity name, integer, point [, point]); the second point is
  // 0,0,1 when missing. 0 when the list does not begin with a list.
  virtual int parsePickList(const resbuf* list, int& first, ads_name name, int& second, AcGePoint3d& point,
                            AcGePoint3d& direction) = 0;                                          // 8
  // Shows an arrow that each pick reverses; 1 when the user ends on the direction first shown (or
  // with Escape, which leaves it as it was).
  virtual int chooseDirection(const AcGeVector3d& direction, const AcGePoint3d& origin) = 0;      // 9
  // Draws a temporary arrow half the view high (colour 0 erases it); 0 without the view size.
  virtual int drawTempVector(const AcGeVector3d& direction, const AcGePoint3d& origin, int colour) = 0;  // 10
};
