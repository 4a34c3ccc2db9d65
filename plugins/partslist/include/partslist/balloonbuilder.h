// Balloons: the position mark of a part, a block "ZELKBALL..." holding one reference of the
// balloon type's block (its position attribute carries the row's number), inserted at the end of
// a leader that points to the part; the leader's handle (id block 700) and the balloon's radius
// (701) are kept in the reference's "ZELKO" data and the row records the type reference.
//
// CTQBalloonStyle draws leaders, leader notes and places balloon blocks; CTQBalloonCommand adds
// the balloon settings ([BallonVariables], [BallonsType]), the open bill, the balloon block and
// the link to the row, and the fields the collect and mirror commands read from a balloon.
// Points are world coordinates; 1 is success, 0 failure.
#pragma once

#include <vector>

#include "cad/geometry.h"
#include "cad/ids.h"
#include "mfc/collections.h"
#include "partslist/partreader.h"

class TQPBom;

inline constexpr const char* kBalloonVariables = "BallonVariables";
inline constexpr const char* kBalloonTypes = "BallonsType";
// The tag used when the type block has no attribute that is not constant.
inline constexpr const char* kBalloonDefaultTag = "XXX";

using TQPointList = std::vector<AcGePoint3d>;

// Results of placing a balloon from a start point (the host's input codes).
inline constexpr int kBalloonPlaced = 5100;       // RTNORM
inline constexpr int kBalloonTooFewPoints = 5000; // RTNONE: Enter before a second point
inline constexpr int kBalloonCancelled = -5002;   // RTCAN
inline constexpr int kBalloonFailed = -5001;      // RTERROR

// The drawing scale (1 without the kernel).
double tqDrawingScale();
// Makes the layer of that number current through the layer service (99 puts the previous back).
void tqSetBalloonLayer(int layer);

class CTQBalloonStyle {
 public:
  CTQBalloonStyle() = default;
  virtual ~CTQBalloonStyle() = default;

  // DIMTXSTY's style (null id when there is none) and DIMTXT (0 when unreadable).
  void readTextStyle();
  // An arrow DIMBLK accepts, else a block of the drawing or the library, else DIMBLK's value.
  void setArrowBlock(const char* name);
  // 1 with the block's id when the entity is a reference of a balloon block.
  int findBalloonBlock(AcDbObjectId entity, AcDbObjectId& block) const;

  // Asks the first point (message 107), then further ones (108) until Enter (1) or Cancel (0).
  int pickLeaderPoints(TQPointList& points) const;
  // The same from the start point held in points: only further points are asked.
  int pickLeaderPointsFrom(TQPointList& points) const;
  int addLeader(const TQPointList& points) const;
  int addTextWithLeader(const char* text, const TQPointList& points) const;
  // Moves the last point and the block's base point so that the leader stops at the radius.
  void fitLeaderToBalloon(TQPointList& points, AcDbObjectId block) const;
  // Switches the block's base point between (0,0,0) and (width,0,0).
  int reverseBalloon(double width, AcDbObjectId block) const;
  // A reference of the balloon block at the leader's end, the leader, and id blocks 700/701.
  // The new reference's id goes to balloon when given.
  int placeBalloon(AcDbObjectId block, TQPointList points, AcDbObjectId* balloon = nullptr) const;
  // The leader into the given block record, tied to the given balloon reference.
  int placeBalloonInBlock(AcDbObjectId balloon, AcDbObjectId record, const TQPointList& points) const;

  int leaderStep() const;
  int textStep(const char* text) const;
  int placeBalloonByPicking(AcDbObjectId block) const;
  // kBalloonPlaced, kBalloonTooFewPoints, kBalloonCancelled or kBalloonFailed.
  int placeBalloonFromPoint(AcDbObjectId block, const AcGePoint3d& start) const;
  int placeBalloonAt(AcDbObjectId block, const AcGePoint3d& start, const AcGePoint3d& end,
                     AcDbObjectId* balloon = nullptr) const;

  int layer = 5;            // leaders and leader notes
  CString arrowBlock;
  double radius = 0;
  AcDbObjectId textStyle;
  double textHeight = 0;

 private:
  // A leader with the style's scale, vertices and arrow; not yet added to the drawing.
  class AcDbLeader* makeLeader(const TQPointList& points) const;
  // Attaches the annotation to a leader open for write, evaluates it and gives its handle.
  void attach(class AcDbLeader* leader, AcDbObjectId annotation, CString* handle) const;
};

// One part to mark.
struct CTQBalloonTarget {
  AcDbObjectId idLink;
  AcDbObjectId idReference;
  AcGePoint3d anchor;        // the part's point: where the leader starts
  AcGePoint3d balloonPoint;  // the balloon's point in the automatic layouts
  AcDbObjectId rowId;
  CMapStringToString attributes;   // the balloon block's attribute texts by tag
};

class CTQBalloonCommand : public CTQPartReader {
 public:
  CTQBalloonCommand() = default;
  ~CTQBalloonCommand() override;

  // The active type and its item list; fills the style's arrow block, layer and radius. The type
  // block is loaded from the block library when the drawing lacks it (its absence is no failure
  // here: haveTypeBlock tells).
  int readBalloonSettings();
  // 1 when the type block is in the drawing; else prints why, naming its block library file
  // (missing, or not readable as a drawing), and answers 0.
  int haveTypeBlock() const;
  // Settings (message 44), the bill open for read (message 1), the type block and its tags.
  int openBom(AcDbObjectId bomId);
  void closeBom();
  // The balloon's radius at the drawing scale times poscale (also sets the nominal width); 0 for a
  // block the drawing does not have.
  double computeBalloonSize(const char* typeBlock);
  // A new balloon block holding the type reference with the attribute texts of the map.
  int makeBalloonBlock(const CMapStringToString& attributes, AcDbObjectId& block, AcDbObjectId& typeReference);
  // Empty balloon blocks made at once (the block table opened once) for the next count calls of
  // makeBalloonBlock; those left unused go with the command or dropPreparedBlocks.
  void prepareBalloonBlocks(int count);
  void dropPreparedBlocks();
  // The target's row records the type reference as a balloon of the target's occurrence.
  int linkBalloonToRow(const CTQBalloonTarget& target, AcDbObjectId typeReference) const;
  // The first non-constant tag of the type block, else kBalloonDefaultTag.
  CString positionTag() const;
  // The target of a part picked or selected: its occurrence, row and position text; 0 when it
  // is no part or has no row in the open bill. Of a block holding several parts, the one whose
  // carrier is given, else of those the bill lists the one placed nearest the point (world
  // coordinates; the first on ties), else the first.
  int targetFromReference(AcDbObjectId reference, CTQBalloonTarget& target,
                          AcDbObjectId carrier = AcDbObjectId::kNull, const AcGePoint3d* near = nullptr) const;
  // A target for every part of the reference that the bill lists (each part of an assembly);
  // the number appended.
  int targetsFromReference(AcDbObjectId reference, std::vector<std::unique_ptr<CTQBalloonTarget>>& targets) const;
  // One balloon for the target: block, a two-point leader from the anchor to the point, the row
  // link. On failure the type reference and the block are erased again.
  int buildBalloonAt(const CTQBalloonTarget& target, const AcGePoint3d& at);
  // Erases a balloon block that holds no reference (a failed placing).
  static void eraseBalloonBlock(AcDbObjectId block, AcDbObjectId typeReference);

  // Collecting and mirroring (the picked balloon).
  int readBalloon(AcDbObjectId entity);
  int readInnerReferences(const class AcDbBlockTableRecord* block);
  void readLeaderDirection(AcDbObjectId leader);
  int askSideX() const;
  int askSideY() const;
  int cloneBalloonContent(AcDbObjectId sourceBlock, AcDbObjectIdArray& sources, AcDbObjectIdArray& clones) const;
  int collectAlongX(AcDbBlockTableRecord* target, const AcDbObjectIdArray& clones, bool positive) const;
  int collectAlongY(AcDbBlockTableRecord* target, const AcDbObjectIdArray& clones, bool positive) const;
  // Whether the balloon read is the one its leader was drawn to (not a copy sharing its block).
  bool ownsLeader() const;
  // Turns the picked balloon to the other side of its leader end.
  int mirrorBalloon();
  // An old balloon's type references cloned beside themselves and tied to a new leader.
  int rebuildOldBalloon(AcDbObjectId oldReference, AcDbObjectId record, const TQPointList& points,
                        AcDbObjectIdArray& sources, AcDbObjectIdArray& clones);

  CTQBalloonStyle style;
  TQPBom* bom = nullptr;
  CString typeBlock;
  // Why the type block is missing (a message number, 0 when it is there) and its library file.
  int typeBlockMissing = 0;
  CString typeBlockFile;
  double poscale = 8.0;
  int leaderLayer = 5;
  int balloonLayer = 6;
  double nominalWidth = 0;
  double spacing = 0;
  double radius = 0;
  CStringArray typeTags;

  // Read from a balloon by readBalloon.
  int horizontalFlag = 1;   // 1: the leader's last segment comes from the right
  int verticalFlag = 1;     // 1: it comes from above
  double innerWidth = 0, innerHeight = 0;
  double outerWidth = 0, outerHeight = 0;
  AcGePoint3d largestX, largestY, smallestX, smallestY;
  AcGePoint3d balloonPosition;
  AcDbObjectId balloonBlock, balloonReference, leaderId;
  bool textOnly = false;
  int kind = 0;             // 1 framed, 2 circular, 3 text only
  AcGeScale3d innerScale, balloonScale;
  AcDbObjectIdArray innerReferences;
  AcGePoint3d leaderBefore, leaderLast;

 private:
  // A fresh name for a balloon block, never the last one made; the volume serial is read once
  // for a whole row of them.
  static CString newBalloonBlockName(DWORD volumeSerial);
  std::vector<AcDbObjectId> prepared_;
};

// The row's position into the position mark (first non-constant attribute) of each of its
// balloons and of its further references (idsB); the balloons are redrawn. The number written.
int tqRefreshRowBalloons(AcDbObjectId rowId);

// The module-wide name of the last balloon block made.
CString& tqLastBalloonBlockName();
