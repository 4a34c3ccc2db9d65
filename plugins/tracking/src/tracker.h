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

// One list of tracking geometry: construction lines (a point, a direction and a tag) and
// temporary segments. The geometry derived from acquired entities fills these lists.
class CTrackList {
 public:
  struct Item {
    bool isLine = false;       // a segment from point to end; else an infinite line
    AcGePoint3d point;
    AcGeVector3d direction;    // construction lines
    AcGePoint3d end;           // segments
    int tag = 0;
  };
  // A tagged construction line through the point; 0 when the direction is null or an equal
  // line with that tag is there already.
  int addXline(const AcGePoint3d& point, const AcGeVector3d& direction, int tag);
  void addSegment(const AcGePoint3d& from, const AcGePoint3d& to);
  void removeAll() { items_.clear(); }
  const std::vector<Item>& items() const { return items_; }

 private:
  std::vector<Item> items_;
};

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
  void addEntity(const AcDbObjectId& id);
  void evaluateSnaps();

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

  int mode_;
  std::string prompt_;
  std::string buffer_;
  CTrackList lists_[kListCount];
  std::vector<AcGePoint3d> centres_;
  std::vector<AcGePoint3d> textPoints_;
  std::vector<AcDbObjectId> processed_;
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
