// CPointaidTracker: the object behind every command of the tracking aid. It holds the settings of
// the active mode, what was acquired from the drawing, the snapped point and the temporary screen
// vectors, and runs the modal input loop that turns cursor samples, buttons and typed keys into
// one tracked point. Points handed in and out are in the current UCS; everything kept is WCS.
#pragma once

#include <string>
#include <vector>

#include "cad/adscodes.h"
#include "cad/geometry.h"
#include "cad/ids.h"
#include "cad/resbuf.h"
#include "mfc/cstring.h"
#include "snapchoice.h"
#include "tracklist.h"
#include "vectorlist.h"

class AcDbRegion;
class AcDb3dSolid;

// Settings of a mode, in the order of their hotkey positions 0 to 15 (11 clears the tracking
// and has no setting).
enum PointaidSetting {
  kSetInt = 0, kSetEnd, kSetMid, kSetCen, kSetNea, kSetQua, kSetXEnts, kSetVEnts, kSetCogEnts,
  kSet3d, kSetIns, kSetClear, kSetPer, kSetTan, kSetPar, kSetActiveAng, kSettingCount
};

// Loop modes of run.
enum { kLoopNoBase = 0, kLoopBase = 1, kLoopRadius = 2 };

class CPointaidTracker {
 public:
  // mode 1: the stored modes of the profile; anything else: the locator's settings.
  explicit CPointaidTracker(int mode);
  // Erases what is shown, stores the mode (stored modes only) and releases everything.
  ~CPointaidTracker();
  CPointaidTracker(const CPointaidTracker&) = delete;
  CPointaidTracker& operator=(const CPointaidTracker&) = delete;

  // The input loop: 1 with the tracked point (UCS) in result, 0 when the input was cancelled,
  // ended by Enter on an empty line, or failed. base (UCS) is used for loop modes 1 and 2.
  int run(int loopMode, const AcGePoint3d* base, AcGePoint3d* result, const char* prompt);
  // One character of the prompt line.
  void handleKey(int key);

  void updateTolerances();
  void drawRubberBand();
  void eraseMarkers();
  void eraseRubberBand();

  // Tracking geometry.
  void setBasePoint(const AcGePoint3d& baseUcs);
  // Refuses a step below 0.1 degree (keeps the old one); 1 when taken.
  int setAngleStep(double radians);
  void clearTracking();
  // 1 when the entity was acquired now: a WCS copy through the nesting transform and the
  // tracking geometry of its kind. An entity is acquired once per nesting path (the block
  // references it was picked through, outermost first) until the tracking is cleared.
  int addEntity(const AcDbObjectId& id, const std::vector<AcDbObjectId>& path = {},
                const AcGeMatrix3d& nesting = AcGeMatrix3d::kIdentity);
  // Chooses the snapped point near the cursor (WCS) and shows it; 1 when one was chosen.
  int evaluateSnaps();
  int evaluateSnapsAt(const AcGePoint3d& cursorWcs);
  int showSnap();
  // The marker of a kind at a WCS point, in DCS offsets (null for an unknown kind).
  resbuf* makeMarker(const AcGePoint3d& p, int kind) const;
  // A polygon of n sides about a centre in its own coordinate system (null when n < 1).
  resbuf* makePolygon(const AcGePoint3d& centre, double radius, int colour, int n) const;
  int snapKind() const { return snapKind_; }
  double markerSize() const { return markerSize_; }
  const resbuf* markerList() const { return markers_; }
  const resbuf* segmentList() const { return segments_; }
  const std::vector<AcGePoint3d>& centres() const { return centres_; }
  const std::vector<AcGePoint3d>& textPoints() const { return textPoints_; }

  // The locator: the host's object snaps around a centre (UCS) as callouts to click; 1 with the
  // chosen snap point (UCS) in result.
  struct Candidate {
    AcGePoint3d point;     // WCS
    int kind = 0;
    AcGePoint3d callout;   // DCS, z 0
  };
  int locate(const AcGePoint3d* centre, AcGePoint3d* result);
  int collectCandidates(const AcGePoint3d& centreUcs, std::vector<Candidate>& candidates);
  resbuf* layoutCallouts(const AcGePoint3d& centreWcs, std::vector<Candidate>& candidates);

  // Modes and settings.
  void loadMode();
  void saveMode();
  void nextMode();
  CString statusText();
  // The prompt line as it is printed after a key.
  std::string promptLine();

  // Drawing commands of the module.
  void drawLines();
  void drawCircle();

  // State shown to the module and its tests.
  int setting(int position) const { return settings_[position]; }
  void setSetting(int position, int on) { settings_[position] = on ? 1 : 0; }
  double angleStep() const { return angleStep_; }
  const std::string& buffer() const { return buffer_; }
  int currentMode() const { return currentMode_; }
  int countModes() const { return countModes_; }
  int hasBasePoint() const { return basePointSet_; }
  const CTrackList& list(int index) const { return lists_[index]; }
  AcGePoint3d snappedPoint() const { return snapped_; }
  AcGeVector3d ucsZAxis() const { return ucsZ_; }

  // Indices of the tracking lists.
  enum { kAcquired, kExtensions, kAxisLines, kPerpLines, kTanLines, kParLines, kAngleRays, kCogLines,
         kListCount };

 private:
  void handleEnter();
  void toggleHotkey(int position);
  void runTransparent();
  int exitTest(int& outcome) const;
  AcGePoint3d toUcs(const AcGePoint3d& wcs) const;
  AcGePoint3d toWcs(const AcGePoint3d& ucs) const;
  void releaseList(resbuf*& list);
  AcGePoint3d toDcs(const AcGePoint3d& wcs) const;
  AcGePoint3d fromDcs(const AcGePoint3d& dcs) const;
  void updateView();
  // Handlers of the entity kinds; each takes the copy.
  void dispatch(AcDbEntity* copy);
  void addLine(AcDbLine* line);
  void addArc(AcDbArc* arc);
  void addEllipse(AcDbEllipse* ellipse);
  void addRegion(AcDbRegion* region);
  void addSolid(AcDb3dSolid* solid);
  void axisLinesThrough(const AcGePoint3d& p, int tag, bool z);
  void appendCurvePolygon(VectorList& list, const AcDbEllipse* arc);

  int mode_;
  std::string prompt_;
  std::string buffer_;
  CTrackList lists_[kListCount];
  std::vector<AcGePoint3d> centres_;
  std::vector<AcGePoint3d> textPoints_;
  struct Acquired {
    AcDbObjectId id;
    std::vector<AcDbObjectId> path;
  };
  std::vector<Acquired> processed_;
  SnapMetric metric_;
  int settings_[kSettingCount] = {};
  int basePointSet_ = 0;
  AcGePoint3d snapped_;
  int snapKind_ = -1;
  AcGePoint3d rawCursor_;
  AcGePoint3d lastRawCursor_;
  AcGePoint3d cursor_;
  AcGePoint3d previousCursor_;
  AcGePoint3d base_;
  AcGePoint3d baseUcs_;
  double markerSize_ = 0.0;
  double symbolSize_ = 0.5;
  AcGeTol matchTol_;
  AcGeTol fineTol_;
  resbuf* markers_ = nullptr;
  resbuf* segments_ = nullptr;
  resbuf* rubberBand_ = nullptr;
  double halfLength_ = 10000.0;
  double angleStep_ = 0.7853981633974483;
  ads_matrix display_;
  int symbolColor_ = 3;
  AcGePoint3d ucsOrigin_;
  AcGeVector3d ucsX_, ucsY_, ucsZ_;
  int running_ = 1;
  int accept_ = 1;
  int userLineStarted_ = 0;
  AcGePoint3d userLineStart_;
  int loopMode_ = kLoopNoBase;
  int cmdNamesLength_ = 0;
  int currentMode_ = 0;
  int countModes_ = 1;
  int apertureStart_ = 5, apertureEnd_ = 37, apertureStep_ = 4;
  std::string hotkeys_;
};

// Module-wide: 1 while a typed apostrophe is ignored (0 in the module's own drawing commands,
// where it starts a transparent host command), and the 3d flag of the last mode loaded.
extern int g_pointaidApostrophe;
extern int g_pointaid3d;
