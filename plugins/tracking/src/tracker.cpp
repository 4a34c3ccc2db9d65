// The tracker's life, its input loop over host input events, the keys of its prompt line, the
// rubber band and the erasing of what it drew. The settings and modes are in modes.cpp.
#include "tracker.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "cad/commands.h"
#include "cad/convert.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/selection.h"
#include "common/kernelsrv.h"
#include "common/utilssrv.h"
#include "messages.h"

// Turns host input events into one tracked point. run reads cursor samples, buttons and keys in a
// loop; slow cursor movement acquires the entity under the cursor and looks for snaps, and typed
// text gathers in buffer_ until handleEnter reads it as a point, angle step, command or distance.
// The parts meet in snapped_, kept in WCS, and in running_ and accept_, which exitTest reads after
// key handling. What was drawn stays in a stored vector list, because erasing means drawing that
// same list again. updateTolerances has to run before cursor samples are judged, since it sets
// markerSize_ and the view transform.
int g_pointaidApostrophe = 1;
int g_pointaid3d = 0;

namespace {

// The smallest angle step: finer steps would make a ray fan of millions of lines.
constexpr double kMinAngleStep = 0.1 * 3.141592653589793 / 180.0;

// Codes are the host's: 0 is WCS, 1 is UCS, 2 is DCS. A nonzero disp converts p as a direction,
// without the shift between origins. If the host refuses, p comes back unchanged, so callers get
// no sign of the failure.
AcGePoint3d transPoint(const AcGePoint3d& p, int from, int to, int disp) {
  resbuf rf = {}, rt = {};
  rf.restype = RTSHORT;
  rf.resval.rint = static_cast<short>(from);
  rt.restype = RTSHORT;
  rt.resval.rint = static_cast<short>(to);
  ads_point in = {p.x, p.y, p.z}, out = {p.x, p.y, p.z};
  if (acedTrans(in, &rf, &rt, disp, out) != RTNORM) return p;
  return AcGePoint3d(out[0], out[1], out[2]);
}

AcGeVector3d toVector(const CTQPoint3d& p) { return AcGeVector3d(p.x, p.y, p.z); }

// Length of the host's list of running commands, which grows while a transparent command is
// active: "LINE" is 4, "LINE'ZOOM" is 9. It is -1 when the variable cannot be read.
int cmdNamesLength() {
  CString names;
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!utils || !utils->getVarString("cmdnames", &names)) return -1;
  return names.GetLength();
}

}  // namespace

// --- life ------------------------------------------------------------------------------------

CPointaidTracker::CPointaidTracker(int mode) : mode_(mode) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) display_[r][c] = r == c ? 1.0 : 0.0;
  if (TQKernelSrv* kernel = tqKernelSrv()) {
    kernel->getProfileInt("PointaidModes", "SymbolColor", &symbolColor_);
    kernel->getProfileDist("PointaidModes", "SymbolSize", &symbolSize_);
    int current = 0, count = 0;
    const int hasCurrent = kernel->getProfileInt("PointaidModes", "CurrentMode", &current);
    const int hasCount = kernel->getProfileInt("PointaidModes", "CountModes", &count);
    // Without stored modes the tracker has mode 0 of 1; the keys are written at once, so that
    // Tab never walks into sections that do not exist.
    countModes_ = hasCount && count > 0 ? count : 1;
    // An index outside the stored count falls back to 0. With 5 stored for 3 modes, currentMode_
    // becomes 0, which differs from the stored 5, so mode 1 writes back the pair 0 and 3.
    currentMode_ = hasCurrent && current >= 0 && current < countModes_ ? current : 0;
    if (mode_ == 1 && (!hasCurrent || !hasCount || count != countModes_ || current != currentMode_)) {
      kernel->writeProfileInt("PointaidModes", "CurrentMode", currentMode_);
      kernel->writeProfileInt("PointaidModes", "CountModes", countModes_);
    }
  }
  angleStep_ = 0.7853981633974483;
  loadMode();
  g_pointaidApostrophe = 1;

  if (TQUtilsSrv* utils = tqUtilsSrv()) {
    ucsX_ = toVector(utils->getUcsXDir());
    ucsY_ = toVector(utils->getUcsYDir());
    ucsZ_ = toVector(utils->getUcsZDir());
    const CTQPoint3d o = utils->getUcsOrigin();
    ucsOrigin_ = AcGePoint3d(o.x, o.y, o.z);
    CTQPoint3d viewDir;
    if (utils->getVarPoint3d("viewdir", &viewDir)) {
      // The host gives the view direction in the UCS, so it is turned into WCS as a direction. If
      // it cannot be read, the third row stays 0, 0, 1.
      const AcGePoint3d v = transPoint(AcGePoint3d(viewDir.x, viewDir.y, viewDir.z), 1, 0, 1);
      display_[2][0] = v.x;
      display_[2][1] = v.y;
      display_[2][2] = v.z;
    }
  }
  // The baseline for runTransparent: a longer list later means that a transparent command is still
  // running.
  cmdNamesLength_ = cmdNamesLength();
  hotkeys_ = pointaidMessage(23);
  // Has to follow the filling of display_, because its third row is copied into the view matrix of
  // the lists.
  updateView();
}

CPointaidTracker::~CPointaidTracker() {
  eraseMarkers();
  eraseRubberBand();
  // Empties the first three lists here; the others free their curves when the members are
  // destroyed.
  for (int i = 0; i < 3; ++i) lists_[i].removeAll();
  // The flag is global and outlives the tracker, so a drawing command that set it to 0 must not
  // leave it so.
  g_pointaidApostrophe = 1;
  saveMode();
}

AcGePoint3d CPointaidTracker::toDcs(const AcGePoint3d& wcs) const { return metric_.toDcs * wcs; }

// Inverts the matrix anew on each call, so the result matches the view that updateView last
// stored.
AcGePoint3d CPointaidTracker::fromDcs(const AcGePoint3d& dcs) const {
  AcGeMatrix3d back;
  metric_.toDcs.inverse(back);
  return back * dcs;
}

// The WCS to DCS transform of the current view, and the view transform of the snap queries.
void CPointaidTracker::updateView() {
  // The origin goes through as a point and the axes as directions. If the origin lands at (5,0,0),
  // the X axis converted as a point would come out as (6,0,0) in an unrotated view instead of
  // (1,0,0).
  const AcGePoint3d o = transPoint(AcGePoint3d::kOrigin, 0, 2, 0);
  const AcGePoint3d x = transPoint(AcGePoint3d(1, 0, 0), 0, 2, 1);
  const AcGePoint3d y = transPoint(AcGePoint3d(0, 1, 0), 0, 2, 1);
  const AcGePoint3d z = transPoint(AcGePoint3d(0, 0, 1), 0, 2, 1);
  metric_.toDcs.setCoordSystem(o, AcGeVector3d(x.x, x.y, x.z), AcGeVector3d(y.x, y.y, y.z), AcGeVector3d(z.x, z.y, z.z));
  AcGeMatrix3d view;
  for (int c = 0; c < 3; ++c) view(2, c) = display_[2][c];
  for (CTrackList& list : lists_) list.setView(view);
}

AcGePoint3d CPointaidTracker::toUcs(const AcGePoint3d& wcs) const { return transPoint(wcs, 0, 1, 0); }
AcGePoint3d CPointaidTracker::toWcs(const AcGePoint3d& ucs) const { return transPoint(ucs, 1, 0, 0); }

// Takes the pointer by reference and clears it, so that a second erase finds null and does not
// release the list twice.
void CPointaidTracker::releaseList(resbuf*& list) {
  if (list) acutRelRb(list);
  list = nullptr;
}

// --- tolerances and vectors ------------------------------------------------------------------

void CPointaidTracker::updateTolerances() {
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!utils) return;
  // The doubling below works in place, so the tolerance has to be read anew before it. An aperture
  // of 0.1 gives matchTol_ 0.2 and, with symbolSize_ 0.5, markerSize_ 0.1.
  utils->getApertureTolerance(matchTol_);
  matchTol_.setEqualPoint(matchTol_.equalPoint() * 2.0);
  markerSize_ = matchTol_.equalPoint() * symbolSize_;
  ads_point screen = {0, 0, 0};
  // Ten times the larger screen side: 1920 by 1080 gives 19200. The former value stays when the
  // size cannot be read.
  if (utils->getVarPoint("screensize", screen)) halfLength_ = 10.0 * std::max(screen[0], screen[1]);
  // Copies the global flag of the loaded mode, so a change of that flag reaches the metric only
  // when this runs again.
  metric_.screen = g_pointaid3d != 0;
  updateView();
}

// Builds the band in UCS, as acedGrVecs expects without a matrix. The old band must go first,
// because its list is needed to erase it and rubberBand_ is about to be replaced. With neither a
// base point nor a started user line nothing is drawn.
void CPointaidTracker::drawRubberBand() {
  eraseRubberBand();
  const AcGePoint3d p = toUcs(snapped_);
  VectorList list;
  if (basePointSet_) {
    list.colour(256);
    list.segment(baseUcs_, p);
    if (userLineStarted_) {
      list.colour(-256);
      list.segment(p, toUcs(userLineStart_));
    }
    // The circle preview is 36 chords of 10 degrees. The last one, i = 35, ends at 36 * 10 = 360
    // degrees and so closes the circle.
    if (loopMode_ == kLoopRadius) {
      list.colour(256);
      const double radius = baseUcs_.distanceTo(p);
      const double step = 2.0 * 3.141592653589793 / 36;
      for (int i = 0; i < 36; ++i) {
        const AcGePoint3d a(baseUcs_.x + radius * std::cos(i * step), baseUcs_.y + radius * std::sin(i * step), baseUcs_.z);
        const AcGePoint3d b(baseUcs_.x + radius * std::cos((i + 1) * step),
                            baseUcs_.y + radius * std::sin((i + 1) * step), baseUcs_.z);
        list.segment(a, b);
      }
    }
  } else if (userLineStarted_) {
    list.colour(-256);
    list.segment(p, toUcs(userLineStart_));
  } else {
    return;
  }
  // take hands the list to rubberBand_; otherwise the VectorList destructor would release it while
  // it is still needed for erasing.
  rubberBand_ = list.take();
  acedGrVecs(rubberBand_, nullptr);
}

// The band uses colours 256 and -256, which invert the screen, so drawing the unchanged list a
// second time removes it.
void CPointaidTracker::eraseRubberBand() {
  if (!rubberBand_) return;
  acedGrVecs(rubberBand_, nullptr);
  releaseList(rubberBand_);
}

// Ordinary colours are set to 0 before the redraw, while 256 and -256 stay, since inverting
// vectors vanish when drawn again. A list with colours 3 and -256 is redrawn with 0 and -256.
// Markers go through display_, segments through no matrix.
void CPointaidTracker::eraseMarkers() {
  auto blank = [](resbuf* list) {
    for (resbuf* rb = list; rb; rb = rb->rbnext)
      if (rb->restype == RTSHORT && std::abs(rb->resval.rint) != 256) rb->resval.rint = 0;
  };
  if (markers_) {
    blank(markers_);
    acedGrVecs(markers_, display_);
    releaseList(markers_);
  }
  if (segments_) {
    blank(segments_);
    acedGrVecs(segments_, nullptr);
    releaseList(segments_);
  }
}

// --- the input loop ----------------------------------------------------------------------------

// 1: the loop ends with the point; -1: it ends without; 0: it goes on.
int CPointaidTracker::exitTest(int& outcome) const {
  if (running_) return 0;
  // The return value says only that the loop stops; whether there is a point is told by outcome,
  // which is 0 after Enter on an empty line.
  outcome = accept_ ? 1 : 0;
  return 1;
}

// result is written only when 1 is returned. A null base, or loop mode kLoopNoBase, leaves the
// base point as it was.
int CPointaidTracker::run(int loopMode, const AcGePoint3d* base, AcGePoint3d* result, const char* prompt) {
  running_ = 1;
  loopMode_ = loopMode;
  if (!tqUtilsSrv()) return 0;
  updateTolerances();
  if (loopMode != kLoopNoBase && base) setBasePoint(*base);
  prompt_ = prompt ? prompt : pointaidMessage(5);
  acutPrintf("\n%s %s: ", prompt_.c_str(), statusText().GetString());

  int outcome = 0;
  for (;;) {
    int type = 0;
    resbuf event = {};
    if (acedGrRead(13, &type, &event) != RTNORM) return 0;
    bool tail = false;
    // Events that carry no short count as value 0, which the test at the end of the loop treats as
    // Enter for type 25.
    int value = event.restype == RTSHORT ? event.resval.rint : 0;
    switch (type) {
      case 2:
        handleKey(value);
        if (exitTest(outcome)) goto done;
        break;
      case 3:
        // A pick accepts snapped_, the point shown to the user, and not the coordinates of the
        // click.
        outcome = 1;
        goto done;
      case 5: {
        rawCursor_ = AcGePoint3d(event.resval.rpoint[0], event.resval.rpoint[1], event.resval.rpoint[2]);
        lastRawCursor_ = rawCursor_;
        cursor_ = toWcs(rawCursor_);
        const double d = cursor_.distanceTo(previousCursor_);
        // Speed decides. A step of markerSize_ or more follows the cursor and drops the markers; a
        // smaller one acquires and snaps; a repeated position does neither. With markerSize_ 0.1,
        // a step of 0.3 is free movement and one of 0.02 is a search.
        if (d >= markerSize_) {
          snapped_ = cursor_;
          drawRubberBand();
          eraseMarkers();
        } else if (d != 0.0) {
          ads_name ent = {0, 0};
          ads_point pick = {rawCursor_.x, rawCursor_.y, rawCursor_.z};
          ads_matrix xform;
          resbuf* containers = nullptr;
          if (acedNEntSelP(nullptr, ent, pick, 1, xform, &containers) == RTNORM) {
            // The references the pick went through, outermost first, and their transform.
            std::vector<AcDbObjectId> path;
            // The host lists the innermost reference first, so inserting at the front puts the
            // outermost first, the order addEntity expects.
            for (resbuf* rb = containers; rb; rb = rb->rbnext) {
              AcDbObjectId container;
              if (rb->restype == RTENAME && acdbGetObjectId(container, rb->resval.rlname) == Acad::eOk)
                path.insert(path.begin(), container);
            }
            if (containers) acutRelRb(containers);
            AcGeMatrix3d nesting;
            for (int r = 0; r < 4; ++r)
              for (int c = 0; c < 4; ++c) nesting(r, c) = xform[r][c];
            AcDbObjectId id;
            if (acdbGetObjectId(id, ent) == Acad::eOk && !id.isNull()) addEntity(id, path, nesting);
          }
          evaluateSnaps();
          drawRubberBand();
        }
        previousCursor_ = cursor_;
        break;
      }
      case 11:
        if (value == 1) {
          lists_[kAxisLines].addXline(snapped_, ucsX_, 1);
          lists_[kAxisLines].addXline(snapped_, ucsY_, 1);
          lists_[kAxisLines].addXline(snapped_, ucsZ_, 1);
        } else if (value == 1001) {
          // The first press stores the start; the second adds the segment to the extensions, where
          // it can be snapped to, and is ready for a new line.
          if (!userLineStarted_) {
            userLineStart_ = snapped_;
            userLineStarted_ = 1;
          } else {
            userLineStarted_ = 0;
            lists_[kExtensions].addSegment(userLineStart_, snapped_);
          }
        } else if (value == 2001) {
          if (basePointSet_) lists_[kExtensions].addXline(snapped_, base_ - snapped_, snapKind_);
        } else if (value == 0) {
          // Enter from a button: handled once, then the loop goes on or ends.
          handleKey(13);
          if (exitTest(outcome)) goto done;
          break;
        }
        tail = true;
        break;
      case 25:
        tail = true;
        break;
      default:
        break;
    }
    // Buttons 1, 1001 and 2001 have done their work above and 2 does nothing. Other values that
    // reach this point, such as button 3, act as Enter.
    if (tail && value != 1 && value != 1001 && value != 2001 && value != 2) {
      handleKey(13);
      if (exitTest(outcome)) goto done;
    }
  }
done:
  if (outcome != 1) return 0;
  if (result) *result = toUcs(snapped_);
  return 1;
}

// --- the prompt line ---------------------------------------------------------------------------

std::string CPointaidTracker::promptLine() {
  return "\r" + prompt_ + " " + statusText().GetString() + ": " + buffer_;
}

void CPointaidTracker::runTransparent() {
  // Drawn vectors go first: the command may change the view, and redrawing the lists would then no
  // longer cover the old pixels.
  eraseMarkers();
  eraseRubberBand();
  const std::string command = buffer_;
  int rc = acedCommand(RTSTR, command.c_str(), RTNONE);
  // The host's pauses for the transparent command's own input, while it still runs.
  while (rc == RTNORM) {
    // Back at the baseline length the command is over, and a further PAUSE would wait for input
    // that nothing asks for. With baseline 4, length 9 goes on and 4 stops.
    const int length = cmdNamesLength();
    if (length < 0 || length <= cmdNamesLength_) break;
    rc = acedCommand(RTSTR, PAUSE, RTNONE);
  }
  // A zoom or pan changes the aperture size in drawing units and the DCS, so both are taken anew.
  updateTolerances();
  buffer_.clear();
}

// Tries the readings in a fixed order: point, "<" with an angle, empty line, apostrophe command,
// distance from the base. The empty test stands before the plain look at buffer_[0]. Clearing
// running_ ends the loop; the other branches leave it going.
void CPointaidTracker::handleEnter() {
  TQUtilsSrv* utils = tqUtilsSrv();
  CTQPoint3d typed;
  ads_real value = 0.0;
  if (utils && !buffer_.empty() && utils->stringToPoint(CString(buffer_.c_str()), &typed)) {
    snapped_ = toWcs(AcGePoint3d(typed.x, typed.y, typed.z));
    running_ = 0;
    buffer_.clear();
  } else if (!buffer_.empty() && buffer_[0] == '<' && acdbAngToF(buffer_.c_str() + 1, -1, &value) == RTNORM) {
    if (!setAngleStep(value)) acutPrintf("%s", pointaidMessage(27));
    buffer_.clear();
  } else if (buffer_.empty()) {
    running_ = 0;
    accept_ = 0;
  } else if (buffer_[0] == '\'') {
    runTransparent();
  } else if (basePointSet_ && acdbDisToF(buffer_.c_str(), -1, &value) == RTNORM) {
    const AcGeVector3d along = snapped_ - base_;
    if (along.length() == 0.0) return;   // no direction to measure along: the text stays
    // The typed distance is measured from the base towards the snapped point. With base (0,0,0),
    // snapped point (3,4,0) and 10 typed, the unit direction is (0.6,0.8,0) and the result
    // (6,8,0).
    snapped_ = base_ + along.normal() * value;
    running_ = 0;
    buffer_.clear();
  } else {
    // Neither a point nor a distance from the base: said, and typed anew.
    acutPrintf("%s", pointaidMessage(29));
    buffer_.clear();
  }
}

void CPointaidTracker::handleKey(int key) {
  switch (key) {
    case 2: {
      TQUtilsSrv* utils = tqUtilsSrv();
      int snap = 0;
      if (utils && utils->getVarInt("snapmode", &snap)) utils->setVarInt("snapmode", snap == 0 ? 1 : 0);
      break;
    }
    case 8:
      if (!buffer_.empty()) buffer_.pop_back();
      break;
    case 9:
      nextMode();
      break;
    case 10:
    case 13:
    // Space ends the entry like Enter, so buffer_ cannot contain a space.
    case 32:
      handleEnter();
      break;
    default: {
      // Returns instead of breaking, so the ignored key does not even reprint the prompt line.
      if (key == '\'' && g_pointaidApostrophe == 1) return;
      if (key < 32 || key > 255) break;   // other control keys type nothing
      // The place of a character in hotkeys_ is its setting number. After a leading apostrophe
      // letters belong to a command name, so the lookup is skipped.
      const size_t position = (buffer_.empty() || buffer_[0] != '\'') ? hotkeys_.find(static_cast<char>(key))
                                                                       : std::string::npos;
      // Settings from kSetPer (12) on need a base point. Without one, their letters are added to
      // the buffer as text.
      if (position != std::string::npos && position < kSettingCount &&
          (position < kSetPer || basePointSet_)) {
        toggleHotkey(static_cast<int>(position));
        buffer_.clear();
      } else {
        buffer_ += static_cast<char>(key);
      }
      break;
    }
  }
  const std::string line = promptLine();
  // Blanks the old line before the new one is printed. The 15 extra spaces cover a former line
  // that was longer, as after Backspace or a shorter status text.
  acutPrintf("\r%s", std::string(line.size() + 15, ' ').c_str());
  acutPrintf("%s", line.c_str());
}
