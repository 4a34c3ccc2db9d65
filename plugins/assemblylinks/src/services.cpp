// "TQPinService" (pins and links for other modules) and "TQUI3DService" (a frame from three
// points, pick lists, and the direction arrow that each pick reverses).
#include "services.h"

#include "cad/blocks.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/ucs.h"
#include "flipcursor.h"
#include "linkcommands.h"
#include "linkgeometry.h"
#include "linkstore.h"
#include "pins.h"
#include "placement.h"
#include "solidlinkapp.h"

namespace {

// Implements two services that other modules call, each as one object without data of its own. The
// pin service takes object ids, mostly opens a transaction for the length of the call, and passes
// the work to the pin, link and placement code. The 3D service turns user input into frames, ids
// and directions. Typed or picked points arrive in the user coordinate system and are converted to
// world before geometry is done, and drawn arrows go the other way.
constexpr int kMsgOrigin = 32, kMsgXAxis = 33, kMsgPlane = 34, kMsgDirection = 36;
constexpr int kShownColour = 5, kReversedColour = 1, kEraseColour = 0;

AcGePoint3d ucsToWorld(const AcGePoint3d& p) {
  ads_point in = {p.x, p.y, p.z}, out;
  // The false marks the value as a point, so the origin of the user system counts; true would
  // convert it as a displacement.
  acdbUcs2Wcs(in, out, false);
  return {out[0], out[1], out[2]};
}

void worldToUcs(const AcGePoint3d& p, ads_point out) {
  ads_point in = {p.x, p.y, p.z};
  acdbWcs2Ucs(in, out, false);
}

class PinSrv final : public TQPinSrv {
 public:
  // The pin is not yet in a drawing, so the caller has to append or delete it.
  AcDbEntity* addPin(const AcGePoint3d& origin, int a, int b, double c, int e) override {
    return pins::makePin(origin, a, b, c, e);
  }
  int addLink(AcDbObjectId parent, int parentPin, AcDbObjectId child, int childPin, double extrusion,
              int orientation) override {
    return linkcommands::addLink(parent, parentPin, child, childPin, extrusion, orientation);
  }
  void runToPin() override { linkcommands::cmdToPin(); }
  // Repeats the last placing mode. The answer is 0 only if the part does not open as a block
  // reference; a walk that stops early or finds no links still gives 1.
  int updateFrom(AcDbObjectId part) override {
    SlTransaction tr;
    if (!tr.open<AcDbBlockReference>(part, AcDb::kForRead)) return 0;
    placement::propagateLinks(tr.get(), part, placement::kRepeat, 1);
    return 1;
  }
  // Starts from the parent of the part's link, so the parent's other children are placed again
  // too.
  int updateLinkOf(AcDbObjectId part) override {
    SlTransaction tr;
    XLinks* xlinks = nullptr;
    const XLink* link = tr ? linkstore::findLinkOfChild(tr.get(), part, xlinks) : nullptr;
    if (!link) return 0;
    return placement::propagateLinks(tr.get(), link->sourceId(), placement::kRepeat, 1);
  }
  int getPinOrigin(AcDbObjectId part, int number, AcGePoint3d& origin) override {
    SlTransaction tr;
    auto* reference = tr.open<AcDbBlockReference>(part, AcDb::kForRead);
    const CPin* pin = reference ? pins::findPinByNumber(tr.get(), reference, number) : nullptr;
    AcGeMatrix3d m;
    if (!pin || !pins::blockTransform(reference, m)) return 0;
    // The pin's origin is in block coordinates. For a part moved by (10,0,0) without turn or
    // scale, a pin at (2,3,0) gives (12,3,0).
    origin = m * pin->Origin();
    return 1;
  }
  int isPin(const AcDbObject* object) override {
    if (!object) return 0;
    AcRxClass* cls = pins::pinClass();
    // The class is null while the enabler is not loaded, so it is tested before isKindOf gets it.
    return !object->isA() || (cls && object->isKindOf(cls)) ? 1 : 0;
  }
  int hasPins(AcDbObjectId part) override {
    SlTransaction tr;
    auto* reference = tr.open<AcDbBlockReference>(part, AcDb::kForRead);
    TQRxUtilsSrv* utils = slUtils();
    if (!reference || !utils) return 0;
    AcDbVoidPtrArray found;
    // The search runs over the block definition, so all inserts of one block answer alike.
    AcDbObjectId record = reference->blockTableRecord();
    return utils->collectBlockEntitiesById(tr.get(), pins::pinClass(), &found, &record);
  }
  int removeLinkOf(AcDbObjectId part) override {
    SlTransaction tr;
    return tr ? linkstore::removeLinkByTarget(tr.get(), part) : 0;
  }
  int getLinkExtrusion(AcDbObjectId part, double* extrusion) override {
    SlTransaction tr;
    XLinks* xlinks = nullptr;
    const XLink* link = tr ? linkstore::findLinkOfChild(tr.get(), part, xlinks) : nullptr;
    if (!link) return 0;
    // The pointer may be null when the caller only wants to know whether a link exists.
    if (extrusion) *extrusion = link->extrusion();
    return 1;
  }
};

class UI3dSrv final : public TQUI3dSrv {
 public:
  // The four results are written only on success; a cancelled prompt or points that give no frame
  // leave them as they were.
  int getCoordSystemBy3Points(AcGePoint3d& origin, AcGeVector3d& x, AcGeVector3d& y, AcGeVector3d& z) override {
    TQRxUISrv* ui = slUI();
    AcGePoint3d o, a, b;
    if (!ui || !ui->getPointExNoBase(slMessage(kMsgOrigin), o) || !ui->getPointExFrom(o, slMessage(kMsgXAxis), a) ||
        !ui->getPointExFrom(o, slMessage(kMsgPlane), b))
      return 0;
    linkgeom::Frame frame;
    if (!linkgeom::frameFrom3Points(ucsToWorld(o), ucsToWorld(a), ucsToWorld(b), frame)) return 0;
    origin = frame.origin;
    x = frame.x;
    y = frame.y;
    z = frame.z;
    return 1;
  }
  // Appends to the ids already there. Items that are no entity names, and names that do not
  // resolve, are passed over, and the result is 1 even for an empty list.
  int namesToIds(const resbuf* list, AcDbObjectIdArray& ids) override {
    for (const resbuf* rb = list; rb; rb = rb->rbnext) {
      if (rb->restype != RTENAME) continue;
      AcDbObjectId id;
      if (acdbGetObjectId(id, rb->resval.rlname) == Acad::eOk) ids.append(id);
    }
    return 1;
  }
  // Reads an integer, an entity name, a second integer, a point and a direction, in that order and
  // each optional. A missing item leaves its output alone, except the direction, which becomes the
  // Z axis. A list of 3, a name and (1,2,0) sets first to 3, the name and the point, leaves second
  // unchanged and gives direction (0,0,1).
  int parsePickList(const resbuf* list, int& first, ads_name name, int& second, AcGePoint3d& point,
                    AcGePoint3d& direction) override {
    if (!list || list->restype != RTLB) return 0;
    const resbuf* rb = list->rbnext;
    // Both readers hold rb by reference and move it on only when the type fits, so an item that
    // does not fit stays for the next reader.
    auto integer = [&rb](int& out) {
      if (rb && (rb->restype == RTSHORT || rb->restype == RTLONG)) {
        out = rb->restype == RTSHORT ? rb->resval.rint : static_cast<int>(rb->resval.rlong);
        rb = rb->rbnext;
      }
    };
    auto point3d = [&rb](AcGePoint3d& out) {
      if (!rb || rb->restype != RT3DPOINT) return false;
      out = AcGePoint3d(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]);
      rb = rb->rbnext;
      return true;
    };
    integer(first);
    if (rb && rb->restype == RTENAME) {
      name[0] = rb->resval.rlname[0];
      name[1] = rb->resval.rlname[1];
      rb = rb->rbnext;
    }
    integer(second);
    point3d(point);
    if (!point3d(direction)) direction = AcGePoint3d(0, 0, 1);
    return 1;
  }
  // Returns 1 to keep the direction and 0 to reverse it; the caller does the reversing. The
  // position of a pick is not used, only that there was one. One pick and Enter give 0, two picks
  // and Enter give 1, one pick and Escape give 1.
  int chooseDirection(const AcGeVector3d& direction, const AcGePoint3d& origin) override {
    FlipCursorShown cursor;
    AcGeVector3d shown = direction;
    int kept = 1;
    drawTempVector(shown, origin, kShownColour);
    ads_point at;
    int rc;
    while ((rc = acedGetPoint(nullptr, slMessage(kMsgDirection), at)) == RTNORM) {
      // Erasing draws the same arrow in colour 0, so it has to happen before the vector is
      // reversed.
      drawTempVector(shown, origin, kEraseColour);
      shown = -shown;
      kept = kept ? 0 : 1;
      drawTempVector(shown, origin, kept ? kShownColour : kReversedColour);
    }
    drawTempVector(shown, origin, kEraseColour);
    return rc == RTCAN ? 1 : kept;  // Escape leaves the direction as it was
  }
  int drawTempVector(const AcGeVector3d& direction, const AcGePoint3d& origin, int colour) override {
    TQRxUtilsSrv* utils = slUtils();
    double viewSize = 0;
    if (!utils || !utils->getVarReal("VIEWSIZE", &viewSize)) return 0;
    // VIEWSIZE is the height of the view, so the arrow keeps its apparent size at different zooms:
    // a view 200 high passes 100. acedGrDraw expects user coordinates, hence the conversion of
    // both ends.
    for (const auto& segment : linkgeom::arrowSegments(direction, origin, viewSize * 0.5)) {
      ads_point from, to;
      worldToUcs(segment.first, from);
      worldToUcs(segment.second, to);
      acedGrDraw(from, to, colour, 0);
    }
    return 1;
  }
};

}  // namespace

// Built at the first call and kept until the module goes; callers get a reference and must not
// delete it.
TQPinSrv& pinService() {
  static PinSrv service;
  return service;
}

TQUI3dSrv& ui3dService() {
  static UI3dSrv service;
  return service;
}
