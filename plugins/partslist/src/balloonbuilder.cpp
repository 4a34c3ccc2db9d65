// The balloon, its block and its leader: settings, size, leader points, placing and reversing,
// plain leaders and leader notes, and the link to the part's row.
#include "partslist/balloonbuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "cad/blocks.h"
#include "cad/database.h"
#include "cad/dimensions.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/selection.h"
#include "cad/tables.h"
#include "cad/text.h"
#include "cad/ucs.h"
#include "common/kernelsrv.h"
#include "common/layersrv.h"
#include "common/pickfirst.h"
#include "common/transaction.h"
#include "common/uniquename.h"
#include "common/utilssrv.h"
#include "common/zelkoxdata.h"
#include "balloonprivate.h"
#include "filing.h"
#include "partslist/bomobjects.h"
#include "partslist/drawing.h"

namespace {

constexpr int kMsgBalloonBomNotOpened = 1;
constexpr int kMsgBalloonNoSettings = 44;
constexpr int kMsgBalloonLibraryFileMissing = 140;
constexpr int kMsgBalloonLibraryFileUnreadable = 141;
constexpr int kMsgBalloonFirstPoint = 107;
constexpr int kMsgBalloonNextPoint = 108;
constexpr int kMsgBalloonPickFoundNothing = 137;

// Ids 700 (the leader's handle) and 701 (the radius) on a balloon reference just made, which has
// no extended data yet: set on the object itself, as a round trip through its list would convert
// the whole entity twice for two values.
int writeNewBalloonData(AcDbObjectId referenceId, const CString& leaderHandle, double radius) {
  CTQZelkoXData xdata;
  xdata.setHandle700(leaderHandle);
  xdata.setReal701(radius);
  acdbRegApp(kZelkoAppName);   // refused when registered already
  AcDbObject* reference = nullptr;
  if (acdbOpenObject(reference, referenceId, AcDb::kForWrite) != Acad::eOk) return 0;
  const Acad::ErrorStatus es = reference->setXData(xdata.getList());
  reference->close();
  return es == Acad::eOk ? 1 : 0;
}

// "LayerN" style items: the number after the first five characters; shorter items are missing.
bool balloonLayerItem(const CString& item, int& layer) {
  if (item.GetLength() < 5) return false;
  // "Layer7" gives 7. An item of exactly five characters passes the length test, and its empty
  // tail gives layer 0, as does a tail that is not a number.
  layer = std::atoi(item.GetString() + 5);
  return true;
}

}  // namespace

void tqBalloonPrintStatus(const char* format, Acad::ErrorStatus es) {
  acutPrintf(format, static_cast<int>(es), acadErrorStatusText(es));
}

int tqBalloonEntSel(const char* prompt, ads_name picked, ads_point at) {
  // RTERROR counts as a pick that met no entity, so the user is told and asked again. Other codes,
  // Cancel among them, go back to the caller, which has to tell them apart.
  for (;;) {
    const int rc = tqEntSel(prompt, picked, at);
    if (rc != RTERROR) return rc;
    acutPrintf("%s", tqBomMessage(kMsgBalloonPickFoundNothing));
  }
}

void tqBalloonToWorld(const ads_point ucs, AcGePoint3d& world) {
  ads_point w;
  // The false says that the triple is a point and not a displacement, so the origin of the user
  // coordinate system is taken into account as well as its axes.
  acdbUcs2Wcs(ucs, w, false);
  world = AcGePoint3d(w[X], w[Y], w[Z]);
}

void tqBalloonToUcs(const AcGePoint3d& world, ads_point ucs) {
  const ads_point w = {world.x, world.y, world.z};
  acdbWcs2Ucs(w, ucs, false);
}

// There is no tolerance here on purpose of its callers: a block's origin is set to exactly kOrigin
// or to another point, and the comparison tells these two states apart. A point off by 1e-12
// counts as different.
bool tqSamePointExactly(const AcGePoint3d& a, const AcGePoint3d& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// The result is above zero in all cases: without a kernel, or with a scale of 0 or less, it is
// 1.0. fitLeaderToBalloon and placeBalloon divide by it, so this must stay so.
double tqDrawingScale() {
  TQKernelSrv* kernel = tqKernelSrv();
  const double scale = kernel ? kernel->getScale() : 1.0;
  return scale > 0 ? scale : 1.0;
}

void tqSetBalloonLayer(int layer) {
  if (TQLayerSrv* layers = tqLayerSrv()) layers->setCurrentLayer(layer);
}

namespace {

// Makes a layer current and puts the restore layer back on leaving scope, or earlier on restore().
class BalloonLayerScope {
 public:
  // New entities take the current layer in setDatabaseDefaults, so the scope has to be opened
  // before the entity is made, not just before it is appended.
  explicit BalloonLayerScope(int layer) { tqSetBalloonLayer(layer); }
  ~BalloonLayerScope() { restore(); }
  BalloonLayerScope(const BalloonLayerScope&) = delete;
  BalloonLayerScope& operator=(const BalloonLayerScope&) = delete;

  // The flag makes a second call do nothing, so an early restore() is not repeated by the
  // destructor. The layer put back is the fixed kBalloonRestoreLayer, not the one that was current
  // before.
  void restore() {
    if (!active_) return;
    active_ = false;
    tqSetBalloonLayer(kBalloonRestoreLayer);
  }

 private:
  bool active_ = true;
};

}  // namespace

// One name is kept for the whole module, shared by the command objects, so newBalloonBlockName can
// refuse a repeat even when the previous block was made by another command.
CString& tqLastBalloonBlockName() {
  static CString last;
  return last;
}

// --- The style ------------------------------------------------------------------------------------

void CTQBalloonStyle::readTextStyle() {
  // Both values are cleared first, so a missing service, an empty DIMTXSTY or an unknown style
  // leaves null and 0. addTextWithLeader reads these as "keep what the text object already has".
  textStyle = AcDbObjectId::kNull;
  textHeight = 0;
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!utils) return;
  CString style;
  if (utils->getVarString("DIMTXSTY", &style) && !style.IsEmpty()) {
    AcDbObjectId id;
    if (tqGetTextStyleId(style, id)) textStyle = id;
  }
  double height = 0;
  if (utils->getVarReal("DIMTXT", &height)) textHeight = height;
}

// DIMBLK serves as a test of the name: if the variable accepts it, the name is kept for makeLeader
// and the user's former value is written back. If it is refused, the name is used when
// tqEnsureBlock can supply the block; otherwise the arrow remembered from DIMBLK is used.
void CTQBalloonStyle::setArrowBlock(const char* name) {
  TQUtilsSrv* utils = tqUtilsSrv();
  CString remembered;
  if (utils) utils->getVarString("DIMBLK", &remembered);
  if (utils && utils->setVarString("DIMBLK", name)) {
    arrowBlock = name;
    utils->setVarString("DIMBLK", remembered);
    return;
  }
  arrowBlock = tqEnsureBlock(name) ? CString(name) : remembered;
}

// Goes from the reference to its definition and decides by the definition's name. The output block
// is written on success alone, so after a 0 it still holds what the caller put there.
int CTQBalloonStyle::findBalloonBlock(AcDbObjectId entity, AcDbObjectId& block) const {
  AcDbBlockReference* reference = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(reference, entity, AcDb::kForRead);
  if (es == Acad::eNotThatKindOfClass) return 0;   // no block reference: no balloon, the caller says so
  if (es != Acad::eOk) {
    tqBalloonPrintStatus("\nEntity open failed [es==%d %s]", es);
    return 0;
  }
  const AcDbObjectId blockId = reference->blockTableRecord();
  reference->close();
  AcDbBlockTableRecord* record = nullptr;
  es = acdbOpenObject(record, blockId, AcDb::kForRead);
  if (es != Acad::eOk) {
    tqBalloonPrintStatus("\nDefinition open failed [es==%d %s]", es);
    return 0;
  }
  std::string name;
  record->getName(name);
  record->close();
  if (!tqIsBalloonBlockName(name.c_str())) return 0;
  block = blockId;
  return 1;
}

// The points are stored in world coordinates, while the prompts work in the user coordinate
// system; the conversion is done once per pick.
int CTQBalloonStyle::pickLeaderPoints(TQPointList& points) const {
  ads_point picked;
  if (acedGetPoint(nullptr, tqBomMessage(kMsgBalloonFirstPoint), picked) != RTNORM) return 0;
  AcGePoint3d world;
  tqBalloonToWorld(picked, world);
  points.push_back(world);
  return pickLeaderPointsFrom(points);
}

// Extends a list that must already hold its start point, and returns 0 on an empty one. Enter ends
// the leader with 1, even when no point was added, so callers still check for two points. Cancel
// gives 0 and leaves the points picked so far in the list.
int CTQBalloonStyle::pickLeaderPointsFrom(TQPointList& points) const {
  if (points.empty()) return 0;
  ads_point base;
  tqBalloonToUcs(points.back(), base);
  for (;;) {
    ads_point picked;
    const int rc = acedGetPoint(base, tqBomMessage(kMsgBalloonNextPoint), picked);
    if (rc == RTNORM) {
      AcGePoint3d world;
      tqBalloonToWorld(picked, world);
      points.push_back(world);
      // The base point for the next rubber band is wanted in user coordinates, so the raw pick is
      // copied and not the converted world point.
      std::memcpy(base, picked, sizeof base);
    } else if (rc == RTNONE) {
      return 1;
    } else if (rc == RTCAN) {
      return 0;
    }
  }
}

// The caller owns the returned leader until it is appended to a database, and must delete it if
// that fails. The drawing scale goes into DIMSCALE, so the arrow grows with the rest of the
// balloon.
AcDbLeader* CTQBalloonStyle::makeLeader(const TQPointList& points) const {
  auto* leader = new AcDbLeader;
  leader->setDatabaseDefaults(tqWorkingDatabase());
  leader->setDimscale(tqDrawingScale());
  for (const AcGePoint3d& p : points) leader->appendVertex(p);
  if (!arrowBlock.IsEmpty()) leader->setDimldrblk(arrowBlock);
  return leader;
}

// The leader must already be in the database, since its handle is read from its object id, and
// must be open for write. Attaching comes before evaluateLeader, which fits the leader to the
// annotation it now has.
void CTQBalloonStyle::attach(AcDbLeader* leader, AcDbObjectId annotation, CString* handle) const {
  leader->attachAnnotation(annotation);
  leader->evaluateLeader();
  if (handle) {
    char text[17] = "";
    leader->objectId().handle().getIntoAsciiBuffer(text, sizeof text);
    *handle = text;
  }
}

int CTQBalloonStyle::addLeader(const TQPointList& points) const {
  BalloonLayerScope onLayer(layer);
  AcDbLeader* leader = makeLeader(points);
  AcDbObjectId id;
  const int ok = tqAppendToCurrentSpace(leader, id);
  // Once appended, the leader belongs to the database and is just closed; if appending failed it
  // is still ours and has to be deleted.
  if (ok) leader->close();
  else delete leader;
  return ok;
}

int CTQBalloonStyle::addTextWithLeader(const char* text, const TQPointList& points) const {
  if (points.size() < 2) return 0;
  const AcGePoint3d& last = points.back();
  const AcGePoint3d& before = points[points.size() - 2];
  BalloonLayerScope onLayer(layer);
  auto* mtext = new AcDbMText;
  mtext->setDatabaseDefaults(tqWorkingDatabase());
  // The text runs on in the direction of the last segment. Coming from x 0 to x 50, its bottom
  // left corner sits at 50 and it grows to the right; coming from x 100 to 50, its bottom right
  // corner sits there. A vertical segment counts as coming from the right.
  mtext->setAttachment(before.x < last.x ? AcDbMText::kBottomLeft : AcDbMText::kBottomRight);
  mtext->setLocation(last);
  mtext->setContents(text);
  mtext->setNormal(AcGeVector3d(0, 0, 1));
  mtext->setDirection(AcGeVector3d(1, 0, 0));
  if (!textStyle.isNull()) mtext->setTextStyle(textStyle);
  if (textHeight > 0) mtext->setTextHeight(textHeight);
  AcDbObjectId textId;
  if (!tqAppendToCurrentSpace(mtext, textId)) {
    delete mtext;
    return 0;
  }
  // The height so far is DIMTXT or the object's default, both without the drawing scale. It is
  // multiplied here once: 3.5 at scale 10 becomes 35.
  mtext->setTextHeight(mtext->textHeight() * tqDrawingScale());
  mtext->close();
  AcDbLeader* leader = makeLeader(points);
  AcDbObjectId leaderId;
  if (!tqAppendToCurrentSpace(leader, leaderId)) {
    delete leader;
    return 0;
  }
  attach(leader, textId, nullptr);
  leader->close();
  return 1;
}

// For a balloon with a radius, the leader should stop at the rim while the balloon's centre stays
// on the picked point. The last leader point is therefore pulled back by the radius, and the
// block's origin is moved by the same vector to make up for it. With radius 0, fewer than two
// points or a last segment of no length, nothing is changed.
void CTQBalloonStyle::fitLeaderToBalloon(TQPointList& points, AcDbObjectId block) const {
  if (radius == 0 || points.size() < 2) return;
  AcGePoint3d& last = points.back();
  AcGeVector3d toward = points[points.size() - 2] - last;
  if (toward.length() == 0) return;
  toward.normalize();
  last += toward * radius;
  AcDbBlockTableRecord* record = nullptr;
  const Acad::ErrorStatus es = acdbOpenObject(record, block, AcDb::kForWrite);
  if (es != Acad::eOk) {
    tqBalloonPrintStatus("\nOpen entity failed [es==%d : %s]\n", es);
    return;
  }
  // The origin is in block units and the reference is scaled by the drawing scale, hence the
  // division. For a leader from x 0 to 100, radius 14 and scale 2, the end goes to 86 and the
  // origin to -7, so block point 0 is shown at 86 + 7 * 2 = 100.
  record->setOrigin(record->origin() + toward * (radius / tqDrawingScale()));
  record->close();
}

// Turns a balloon without a radius to the other side of its insertion point by moving the block's
// origin, not its contents. The width must be in block units. Since the origin belongs to the
// definition, the references of this block all change together.
int CTQBalloonStyle::reverseBalloon(double width, AcDbObjectId block) const {
  AcDbBlockTableRecord* record = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(record, block, AcDb::kForWrite);
  if (es != Acad::eOk) {
    tqBalloonPrintStatus("\nOpen entity failed [es==%d : %s]\n", es);
    return 0;
  }
  // This is a toggle: an origin at exactly zero goes to the right edge, and another origin goes
  // back to zero. With width 6 the contents then reach from -6 to 0 instead of from 0 to 6.
  const AcGePoint3d origin = tqSamePointExactly(record->origin(), AcGePoint3d::kOrigin) ? AcGePoint3d(width, 0, 0)
                                                                              : AcGePoint3d::kOrigin;
  es = record->setOrigin(origin);
  record->close();
  if (es != Acad::eOk) {
    tqBalloonPrintStatus("\nReverse balloon failed [es==%d : %s]\n", es);
    return 0;
  }
  tqFlushGraphics();
  return 1;
}

// The reference is made first, since the leader needs it as annotation, then the leader, and last
// the reference's extended data, since the leader's handle exists only once it is in the database.
// The points come by value because fitLeaderToBalloon moves the last one.
int CTQBalloonStyle::placeBalloon(AcDbObjectId block, TQPointList points, AcDbObjectId* balloon) const {
  if (points.size() < 2) return 0;
  fitLeaderToBalloon(points, block);
  const AcGePoint3d last = points.back();
  const AcGePoint3d before = points[points.size() - 2];
  const bool fromLeft = before.x < last.x;
  const double scale = tqDrawingScale();

  auto* reference = new AcDbBlockReference(last, block);
  reference->setDatabaseDefaults(tqWorkingDatabase());
  reference->setScaleFactors(AcGeScale3d(scale));
  // Only a balloon without a radius reached from the right is turned round: it needs its width.
  const bool reverse = !fromLeft && radius == 0;
  double width = 0;
  AcDbExtents extents;
  // The extents include the drawing scale, but reverseBalloon wants block units: 60 measured at
  // scale 10 is a width of 6. If the extents can't be had, the width stays 0.
  if (reverse && reference->getGeomExtents(extents) == Acad::eOk)
    width = std::fabs(extents.maxPoint().x - extents.minPoint().x) / scale;
  AcDbObjectId referenceId;
  if (!tqAppendToCurrentSpace(reference, referenceId)) {
    delete reference;
    return 0;
  }
  reference->close();
  if (reverse) reverseBalloon(width, block);

  // The leader's layer is set after the balloon reference is made, so the reference keeps the
  // layer current at the call and the leader alone goes to the leader layer.
  BalloonLayerScope onLayer(layer);
  AcDbLeader* leader = makeLeader(points);
  AcDbObjectId leaderId;
  if (!tqAppendToCurrentSpace(leader, leaderId)) {
    delete leader;
    return 0;
  }
  CString handle;
  attach(leader, referenceId, &handle);
  leader->close();
  onLayer.restore();

  // These two values are what readBalloon needs later to find the leader and to tell a balloon
  // with a radius from one without.
  if (!writeNewBalloonData(referenceId, handle, radius)) return 0;
  if (balloon) *balloon = referenceId;
  return 1;
}

// Draws a new leader to a balloon that already exists, and puts it into the given record instead
// of the current space. Neither the leader's end nor the block's origin is fitted to the radius
// here, so the points must already end where the leader should end.
int CTQBalloonStyle::placeBalloonInBlock(AcDbObjectId balloon, AcDbObjectId recordId, const TQPointList& points) const {
  if (points.size() < 2) return 0;
  BalloonLayerScope onLayer(layer);
  AcDbLeader* leader = makeLeader(points);
  AcDbBlockTableRecord* record = nullptr;
  AcDbObjectId leaderId;
  if (acdbOpenObject(record, recordId, AcDb::kForWrite) != Acad::eOk) {
    delete leader;
    return 0;
  }
  const Acad::ErrorStatus es = record->appendAcDbEntity(leaderId, leader);
  record->close();
  if (es != Acad::eOk) {
    delete leader;
    return 0;
  }
  CString handle;
  attach(leader, balloon, &handle);
  leader->close();
  onLayer.restore();
  ads_name name;
  if (acdbGetAdsName(name, balloon) != Acad::eOk) return 0;
  // This balloon may already carry extended data, so the two values are set through its entity
  // name and saved, not written as a fresh list as for a new balloon.
  CTQZelkoXData xdata(CTQEname{name});
  xdata.setHandle700(handle);
  xdata.setReal701(radius);
  return xdata.save() ? 1 : 0;
}

int CTQBalloonStyle::leaderStep() const {
  TQPointList points;
  if (!pickLeaderPoints(points) || points.size() < 2) return 0;
  return addLeader(points);
}

int CTQBalloonStyle::textStep(const char* text) const {
  TQPointList points;
  if (!pickLeaderPoints(points) || points.size() < 2) return 0;
  return addTextWithLeader(text, points);
}

int CTQBalloonStyle::placeBalloonByPicking(AcDbObjectId block) const {
  TQPointList points;
  if (!pickLeaderPoints(points) || points.size() < 2) return 0;
  return placeBalloon(block, points);
}

// Here the start is given, and the result tells a cancelled pick from too few points and from a
// failed placing, so the caller can react to each. Enter at the first prompt leaves just the start
// point and gives kBalloonTooFewPoints.
int CTQBalloonStyle::placeBalloonFromPoint(AcDbObjectId block, const AcGePoint3d& start) const {
  TQPointList points{start};
  if (!pickLeaderPointsFrom(points)) return kBalloonCancelled;
  if (points.size() < 2) return kBalloonTooFewPoints;
  return placeBalloon(block, points) ? kBalloonPlaced : kBalloonFailed;
}

int CTQBalloonStyle::placeBalloonAt(AcDbObjectId block, const AcGePoint3d& start, const AcGePoint3d& end,
                                    AcDbObjectId* balloon) const {
  return placeBalloon(block, {start, end}, balloon);
}

// --- The command object ---------------------------------------------------------------------------

CTQBalloonCommand::~CTQBalloonCommand() {
  // Blocks that were prepared but not used would stay in the drawing as empty definitions, so they
  // are erased when the command object goes.
  dropPreparedBlocks();
  closeBom();
}

// The bill stays open from openBom until this call. The pointer is cleared, so calling it again
// does nothing.
void CTQBalloonCommand::closeBom() {
  if (bom) bom->close();
  bom = nullptr;
}

// Reads the profile into this object and into its style, then loads the type block and measures
// it. The list must give the type block and the arrow block; the balloon layer and the leader
// layer may follow, and keep their former values when they are missing. A type block that can't be
// loaded does not fail the call: it is noted in typeBlockMissing, which haveTypeBlock reports.
int CTQBalloonCommand::readBalloonSettings() {
  TQKernelSrv* kernel = tqKernelSrv();
  if (!kernel) return 0;
  CString type;
  CStringList items;
  if (!kernel->getProfileString(kBalloonVariables, "BallonTypeActual", type, nullptr) || type.IsEmpty()) return 0;
  if (!kernel->getProfileList(kBalloonTypes, type, &items, nullptr)) return 0;
  std::vector<CString> item;
  for (POSITION pos = items.GetHeadPosition(); pos;) item.push_back(items.GetNext(pos));
  if (item.size() < 2 || item[0].IsEmpty() || item[1].IsEmpty()) return 0;
  typeBlock = item[0];
  style.setArrowBlock(item[1]);
  if (item.size() > 2) balloonLayerItem(item[2], balloonLayer);
  if (item.size() > 3) balloonLayerItem(item[3], leaderLayer);
  style.layer = leaderLayer;
  CString scale;
  if (kernel->getProfileString(kBalloonVariables, "poscale", scale, nullptr) && !scale.IsEmpty()) {
    poscale = std::atof(scale);
    // atof gives 0 for text that is no number, and a size of 0 or less would make balloons without
    // extent, so both become 1.0. A missing entry leaves poscale as it was.
    if (poscale <= 0) poscale = 1.0;
  }
  nominalWidth = poscale * 1.4;
  // The type block is loaded first, so that the first balloon of a drawing has its size too; a
  // library file that is not there is not read.
  AcDbObjectId typeId;
  typeBlockMissing = 0;
  if (!tqFindBlockInDrawing(typeBlock, typeId)) {
    if (!tqFindBlockLibraryFile(typeBlock, typeBlockFile)) typeBlockMissing = kMsgBalloonLibraryFileMissing;
    else if (!tqLoadBlockFromLibrary(typeBlock, typeId)) typeBlockMissing = kMsgBalloonLibraryFileUnreadable;
  }
  // The size depends on poscale and on the type block being in the drawing, so this must come
  // after both steps. The style gets the same radius because its placing methods read their own
  // copy.
  radius = computeBalloonSize(typeBlock);
  style.radius = radius;
  return 1;
}

// On success the bill is left open for read, and the target methods rely on that. Settings are
// read first, so a bill opened earlier is closed only once the new settings are known.
int CTQBalloonCommand::openBom(AcDbObjectId bomId) {
  if (!readBalloonSettings()) {
    acutPrintf("%s", tqBomMessage(kMsgBalloonNoSettings));
    return 0;
  }
  closeBom();
  if (acdbOpenObject(bom, bomId, AcDb::kForRead) != Acad::eOk) {
    bom = nullptr;
    acutPrintf("%s", tqBomMessage(kMsgBalloonBomNotOpened));
    return 0;
  }
  typeTags.RemoveAll();
  // The tags come from the type block's attribute definitions; the first of them is the one
  // positionTag gives the position number to. Without the block or its tags the bill is closed
  // again, so a failed call leaves none open.
  if (!haveTypeBlock() || !tqGetBlockAttributeTags(typeBlock, typeTags)) {
    closeBom();
    return 0;
  }
  return 1;
}

int CTQBalloonCommand::haveTypeBlock() const {
  if (!typeBlockMissing) return 1;
  acutPrintf(tqBomMessage(typeBlockMissing), typeBlock.GetString(), typeBlockFile.GetString());
  return 0;
}

// Returns the radius as drawn, or 0 for a balloon that hangs by a corner, and sets nominalWidth on
// the way. The size is measured on a temporary reference that is not added to the database. Its
// scale joins the drawing scale and poscale, as a finished balloon has both.
double CTQBalloonCommand::computeBalloonSize(const char* blockName) {
  const double s = tqDrawingScale() * poscale;
  AcDbObjectId blockId;
  if (!tqFindBlockInDrawing(blockName, blockId)) return 0;
  AcDbBlockReference probe(AcGePoint3d::kOrigin, blockId);
  probe.setScaleFactors(AcGeScale3d(s));
  AcDbExtents extents;
  const Acad::ErrorStatus es = probe.getGeomExtents(extents);
  // A block without drawn geometry has no extents, so a nominal size is taken. With drawing scale
  // 10 and poscale 0.5, s is 5, the radius 7 and the width 14.
  if (es == Acad::eNullExtents) {
    nominalWidth = 2.8 * s;
    return 1.4 * s;
  }
  if (es != Acad::eOk) return 0;
  const AcGePoint3d lo = extents.minPoint(), hi = extents.maxPoint();
  nominalWidth = std::fabs(hi.x - lo.x);
  // A block with its lower left or upper right corner exactly on the origin is placed by that
  // corner and has no radius: a box from 0,0 to 4,2 gives 0. A circle from -5,-5 to 5,5 gives 5.
  if (tqSamePointExactly(lo, AcGePoint3d::kOrigin) || tqSamePointExactly(hi, AcGePoint3d::kOrigin)) return 0;
  return std::max(std::fabs(hi.x - lo.x), std::fabs(hi.y - lo.y)) / 2;
}

CString CTQBalloonCommand::newBalloonBlockName(DWORD volumeSerial) {
  CString name;
  // The name is drawn again when it comes back empty or equal to the last one handed out, since
  // two blocks made in quick succession must not share a name.
  do name = tqMakeUniqueName("BALL", volumeSerial);
  while (name.IsEmpty() || name == tqLastBalloonBlockName());
  tqLastBalloonBlockName() = name;
  return name;
}

// Makes the empty blocks for a batch of balloons while the block table is open once, instead of
// opening it for each balloon. If adding fails, the blocks made so far are kept and
// makeBalloonBlock makes the rest itself.
void CTQBalloonCommand::prepareBalloonBlocks(int count) {
  AcDbDatabase* db = tqWorkingDatabase();
  AcDbBlockTable* table = nullptr;
  if (count <= 0 || !db || db->getBlockTable(table, AcDb::kForWrite) != Acad::eOk) return;
  const DWORD volumeSerial = tqVolumeSerial();
  for (int i = 0; i < count; ++i) {
    auto* record = new AcDbBlockTableRecord;
    record->setName(newBalloonBlockName(volumeSerial));
    record->setOrigin(AcGePoint3d::kOrigin);
    AcDbObjectId id;
    if (table->add(id, record) != Acad::eOk) {
      delete record;
      break;
    }
    record->close();
    prepared_.push_back(id);
  }
  table->close();
  // makeBalloonBlock takes from the back, so the list is turned round to hand the blocks out in
  // the order they were made: A, B, C is stored as C, B, A and A is used first.
  std::reverse(prepared_.begin(), prepared_.end());
}

void CTQBalloonCommand::dropPreparedBlocks() {
  for (const AcDbObjectId& id : prepared_) tqEraseObject(id);
  prepared_.clear();
}

// Builds the definition of one balloon: a block holding a reference of the type block with the
// attribute texts filled in. It returns both ids, as the block is what gets placed and the inner
// reference is what the part's row remembers.
int CTQBalloonCommand::makeBalloonBlock(const CMapStringToString& attributes, AcDbObjectId& block,
                                        AcDbObjectId& typeReference) {
  AcDbObjectId typeId;
  if (!tqGetBlockId(typeBlock, typeId)) return 0;
  AcDbDatabase* db = tqWorkingDatabase();
  BalloonLayerScope onLayer(balloonLayer);
  AcDbBlockTableRecord* record = nullptr;
  if (!prepared_.empty()) {
    block = prepared_.back();
    // A block leaves the list when it is used; otherwise dropPreparedBlocks would erase it from
    // under the finished balloon.
    prepared_.pop_back();
  } else {
    record = new AcDbBlockTableRecord;
    record->setName(newBalloonBlockName(tqVolumeSerial()));
    record->setOrigin(AcGePoint3d::kOrigin);
    AcDbBlockTable* table = nullptr;
    if (!db || db->getBlockTable(table, AcDb::kForWrite) != Acad::eOk) {
      delete record;
      return 0;
    }
    const Acad::ErrorStatus added = table->add(block, record);
    table->close();
    if (added != Acad::eOk) {
      delete record;
      return 0;
    }
    record->close();
  }
  // On both paths the record is closed at this point, so it is opened afresh for its contents.
  if (acdbOpenObject(record, block, AcDb::kForWrite) != Acad::eOk) return 0;
  auto* reference = new AcDbBlockReference(AcGePoint3d::kOrigin, typeId);
  reference->setDatabaseDefaults(db);
  // The inner reference carries poscale alone. The drawing scale is added by the outer reference
  // in placeBalloon, and the two multiply to the scale that computeBalloonSize measures with.
  reference->setScaleFactors(AcGeScale3d(poscale));
  if (record->appendAcDbEntity(typeReference, reference) != Acad::eOk) {
    delete reference;
    record->erase();
    record->close();
    return 0;
  }
  tqAddAttributesFromDefinitions(reference, attributes, poscale);
  reference->close();
  record->close();
  return 1;
}

int CTQBalloonCommand::linkBalloonToRow(const CTQBalloonTarget& target, AcDbObjectId typeReference) const {
  TQPBomRow* row = nullptr;
  const Acad::ErrorStatus es = acdbOpenObject(row, target.rowId, AcDb::kForWrite);
  if (es != Acad::eOk) {
    tqBalloonPrintStatus("\nOpen entity  failed [es==%d %s]", es);
    return 0;
  }
  // The row keeps the inner reference, not the balloon in the drawing, because the inner one
  // carries the position's attribute. tqRefreshRowBalloons writes through these ids.
  row->addBalloon(target.idLink, target.idReference, typeReference);
  row->close();
  return 1;
}

CString CTQBalloonCommand::positionTag() const {
  return typeTags.GetSize() > 0 ? typeTags[0] : CString(kBalloonDefaultTag);
}

// Chooses one part of the reference as the balloon's target. A carrier that is not null limits the
// choice to places with that link. The target is filled in at the end, so it stays untouched when
// nothing fits.
int CTQBalloonCommand::targetFromReference(AcDbObjectId reference, CTQBalloonTarget& target,
                                           AcDbObjectId carrier, const AcGePoint3d* near) const {
  std::vector<std::unique_ptr<TQPartPlace>> places;
  if (!bom || !makePlaces(reference, places)) return 0;
  // The part of the reference that the bill lists: the first, or the one nearest the point.
  std::string position;
  AcDbObjectId rowId;
  const TQPartPlace* place = nullptr;
  double nearest = 0;
  for (const auto& candidate : places) {
    if (!carrier.isNull() && candidate->idLink != carrier) continue;
    const double distance = near ? candidate->position.distanceTo(*near) : 0.0;
    // The distance is tested before the bill is searched, which saves the search for places that
    // can't win. On a tie the earlier place stays: with distances 5, 3 and 3 the second is chosen.
    if (place && distance >= nearest) continue;
    std::string candidatePosition;
    AcDbObjectId candidateRow;
    if (!bom->findRowOfOccurrence(*candidate, candidateRow, candidatePosition)) continue;
    place = candidate.get();
    nearest = distance;
    rowId = candidateRow;
    position = candidatePosition;
    if (!near) break;
  }
  if (!place) return 0;
  target.idLink = place->idLink;
  target.idReference = place->idReference;
  target.anchor = place->position;
  target.balloonPoint = place->position;
  target.rowId = rowId;
  target.attributes.RemoveAll();
  target.attributes.SetAt(positionTag(), position.c_str());
  return 1;
}

int CTQBalloonCommand::targetsFromReference(AcDbObjectId reference,
                                            std::vector<std::unique_ptr<CTQBalloonTarget>>& targets) const {
  std::vector<std::unique_ptr<TQPartPlace>> places;
  if (!bom || !makePlaces(reference, places)) return 0;
  int made = 0;
  for (const auto& place : places) {
    std::string position;
    AcDbObjectId rowId;
    // Places that the bill doesn't list are passed over, so the result may be smaller than the
    // number of places. New targets are added behind those already in the list.
    if (!bom->findRowOfOccurrence(*place, rowId, position)) continue;
    auto target = std::make_unique<CTQBalloonTarget>();
    target->idLink = place->idLink;
    target->idReference = place->idReference;
    target->anchor = place->position;
    target->balloonPoint = place->position;
    target->rowId = rowId;
    target->attributes.SetAt(positionTag(), position.c_str());
    targets.push_back(std::move(target));
    ++made;
  }
  return made;
}

void CTQBalloonCommand::eraseBalloonBlock(AcDbObjectId block, AcDbObjectId typeReference) {
  // The inner reference goes first, while the block that owns it still exists. Null ids are
  // skipped, so a balloon that was only partly made can be passed in.
  if (!typeReference.isNull()) tqEraseObject(typeReference);
  if (!block.isNull()) tqEraseObject(block);
}

// Makes the block, places it with a leader from the target's anchor to the given point, and links
// it last, so the row does not get a mark whose balloon was not placed.
int CTQBalloonCommand::buildBalloonAt(const CTQBalloonTarget& target, const AcGePoint3d& at) {
  AcDbObjectId block, typeReference;
  if (!makeBalloonBlock(target.attributes, block, typeReference)) return 0;
  if (!style.placeBalloonAt(block, target.anchor, at)) {
    eraseBalloonBlock(block, typeReference);
    return 0;
  }
  return linkBalloonToRow(target, typeReference);
}

// Brings the texts in the drawing into line with the row's position and returns how many marks
// were written. Marks that are null, erased or without attribute definitions are skipped and not
// counted.
int tqRefreshRowBalloons(AcDbObjectId rowId) {
  TQPBomRow* row = nullptr;
  if (acdbOpenObject(row, rowId, AcDb::kForRead) != Acad::eOk) return 0;
  const CString position = row->position();
  AcDbObjectIdArray marks;
  for (const TQPBomLink& link : row->links()) marks.append(link.balloonIds);
  marks.append(row->idsB());
  // The ids and the position are copied out and the row is closed before the marks are written, so
  // it is not held open during the redraws.
  row->close();
  int written = 0;
  for (const AcDbObjectId& mark : marks) {
    CStringArray tags, prompts;
    if (mark.isNull() || mark.isErased() || !tqGetAttributeDefinitions(mark, tags, prompts) || tags.GetSize() == 0)
      continue;
    CMapStringToString texts;
    texts.SetAt(tags[0], position);
    if (!tqWriteAttributes(mark, texts)) continue;
    tqRedrawReferencesOfOwnerBlock(mark);
    ++written;
  }
  return written;
}
