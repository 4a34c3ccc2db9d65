// The bodies of the construction grid, the erase, lock, switch and length commands of the
// construction layer, and the helpers they share with their tests.
#include "auxlayer.h"

#include <cmath>
#include <cstring>
#include <strings.h>

#include "auxinput.h"
#include "cad/input.h"
#include "cad/selection.h"
#include "common/curves.h"
#include "common/kernelsrv.h"
#include "common/layersrv.h"
#include "common/pickfirst.h"
#include "common/uisrv.h"
#include "common/utilssrv.h"
#include "common/wrapperarrays.h"
#include "win/keyboard.h"

namespace {

// The name of the construction layer; false when the layer service has none.
bool constructionName(CString& name) {
  TQLayerSrv* layers = tqLayerSrv();
  return layers && layers->getLayerName(kTQAuxConstructionLayer, &name, 0);
}

// "*" and the name with its wildcard characters quoted: every layer whose name ends in it.
CString endsWithPattern(const CString& name) {
  CString pattern("*");
  for (const char* p = name.GetString(); *p; ++p) {
    // Without the backquote, a character such as "-" or "#" in the layer name would act as a
    // wildcard. The name "A#1" becomes "*A`#1", which matches "A#1" and also "XA#1".
    if (std::strchr("#@.*?~[]-,`", *p)) pattern += '`';
    pattern += *p;
  }
  return pattern;
}

// The selected entities on the construction layer; the host set is freed.
void takeConstructionEntities(ads_name set, const CString& name, CTQEntityArray& entities) {
  // The filter pattern also lets through layers that merely end in the same letters, so each
  // entity's layer is checked exactly here. Matching entities pass to `entities`; the others are
  // deleted.
  CTQEntityArray selected;
  selected.setFromSelectionSet(set);
  acedSSFree(set);
  for (int i = 0; i < selected.GetSize(); ++i) {
    if (tqAuxOnConstructionLayer(selected[i]->getLayer(), name))
      entities.Add(selected[i]);
    else
      delete selected[i];
  }
  // The pointers have been handed over or deleted by now, so this list must not keep them.
  selected.RemoveAll();
}

// The rectangle of the grid (UCS corners), drawn on the screen; false when refused.
bool pickRectangle(ads_point first, ads_point second) {
  TQUISrv* ui = tqUISrv();
  if (!ui || ui->getPointNoBase(tqAuxMessage(12), first) != 1) return false;
  if (acedGetCorner(first, nullptr, second) != RTNORM) return false;
  // These are the two remaining corners: picks at (0,0) and (10,5) give a = (0,5) and b = (10,0).
  // The four vectors are only drawn on the screen and add nothing to the drawing.
  ads_point a = {first[0], second[1], first[2]}, b = {second[0], first[1], first[2]};
  acedGrDraw(first, a, 1, 0);
  acedGrDraw(a, second, 1, 0);
  acedGrDraw(second, b, 1, 0);
  acedGrDraw(b, first, 1, 0);
  return true;
}

// A grid spacing (not negative).
bool askSpacing(int prompt, double& value) {
  TQUISrv* ui = tqUISrv();
  if (!ui) return false;
  // Bit 4 refuses a negative distance. Zero is still accepted and yields no lines for that
  // direction, as the position routine returns an empty row.
  ui->initGet(4, nullptr);
  return ui->getDistNoBase(tqAuxMessage(prompt), &value, "GETDISTANCE") == 1;
}

// XLLOCK and XLSWITCH: one bit of the state word decides the whole new word. A drawing without
// the layer (made with the first construction line) is told so.
int toggle(int bit) {
  TQLayerSrv* layers = tqLayerSrv();
  int state = 0;
  if (!layers || !layers->getLayerStateByIndex(kTQAuxConstructionLayer, &state)) {
    acutPrintf("%s", tqAuxMessage(25));
    return kTQAuxNoHostValue;
  }
  const int result = layers->setLayerStateByIndex(kTQAuxConstructionLayer, tqAuxToggledState(state, bit));
  if (TQUISrv* ui = tqUISrv()) ui->updateDisplay();
  return result;
}

}  // namespace

std::vector<double> tqAuxGridPositions(double b, double lo, double hi, double step, size_t limit) {
  std::vector<double> positions;
  // Written as a negation so that NaN is refused along with zero and negative steps.
  if (!(step > 0)) return positions;
  // A step too small to move the position any more ends the row instead of repeating it.
  for (long i = 0; positions.size() <= limit; ++i) {
    const double x = b + step * static_cast<double>(i);
    if (!(x < hi) || (i > 0 && x == positions.back())) break;
    positions.push_back(x);
  }
  double last = b;
  for (long i = 1; positions.size() <= limit; ++i) {
    const double x = b - step * static_cast<double>(i);
    if (!(x > lo) || x == last) break;
    positions.push_back(last = x);
  }
  return positions;
}

int tqAuxToggledState(int state, int bit) { return (state & bit) ? 0 : bit; }

void tqAuxCentredLength(const CTQPoint3d& start, const CTQPoint3d& end, double length, CTQPoint3d& newStart,
                        CTQPoint3d& newEnd) {
  // The midpoint stays in place and half the length goes to either side: a segment from (0,0) to
  // (10,0) with length 4 covers x from 3 to 7.
  const CTQPoint3d middle = start + (end - start) * 0.5, u = (end - start).normal();
  newStart = middle + u * (length / 2);
  newEnd = middle - u * (length / 2);
}

bool tqAuxOnConstructionLayer(const char* layer, const char* constructionName) {
  if (!layer || !constructionName) return false;
  if (strcasecmp(layer, constructionName) == 0) return true;
  // A layer that does not match directly may carry a group in its name. It is split, and only the
  // plain part is compared, again ignoring case.
  TQLayerSrv* layers = tqLayerSrv();
  CString group, plain;
  return layers && layers->splitLayerName(layer, &group, &plain) && plain.CompareNoCase(constructionName) == 0;
}

int tqAuxGrid() {
  ads_point first, second, base;
  if (!pickRectangle(first, second)) return 0;
  TQUISrv* ui = tqUISrv();
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!ui || !utils || ui->getPointNoBase(tqAuxMessage(4), base) != 1) return 0;
  const CTQPoint3d xAxis = utils->getUcsXDir(), yAxis = utils->getUcsYDir();
  // The corners may be picked in any order, so the limits are sorted here. The base point must lie
  // within them, edges included, or the command ends.
  const double xmin = std::fmin(first[0], second[0]), xmax = std::fmax(first[0], second[0]);
  const double ymin = std::fmin(first[1], second[1]), ymax = std::fmax(first[1], second[1]);
  if (base[0] < xmin || base[0] > xmax || base[1] < ymin || base[1] > ymax) return 0;
  double dx = 0.0, dy = 0.0;
  if (!askSpacing(15, dx) || !askSpacing(16, dy)) return 0;
  const std::vector<double> xs = tqAuxGridPositions(base[0], xmin, xmax, dx, kTQAuxGridLimit);
  const std::vector<double> ys = tqAuxGridPositions(base[1], ymin, ymax, dy, kTQAuxGridLimit);
  const size_t count = xs.size() + ys.size();
  if (count == 0) return 0;
  // Each row may hold one entry more than the limit, so an oversized grid is always noticed here,
  // before anything is drawn.
  if (count > kTQAuxGridLimit) {
    acutPrintf(tqAuxMessage(28), static_cast<int>(kTQAuxGridLimit));
    return 0;
  }
  if (count > kTQAuxGridAskAbove) {
    CString prompt;
    prompt.Format(tqAuxMessage(27), static_cast<int>(count));
    char answer[16] = "";
    // Only an explicit Yes goes on; Enter, Escape and No all end the command with nothing drawn.
    if (acedInitGet(0, "Yes No") != RTNORM || acedGetKword(prompt, answer, sizeof answer) != RTNORM ||
        strcasecmp(answer, "Yes") != 0)
      return 0;
  }
  int made = 0, done = 0;
  // One scope covers both loops, so the current layer is switched once rather than for every line.
  // It must stay alive until the last line is made.
  const CTQAuxConstructionLayerScope layer;
  const auto make = [&](const CTQPoint3d& point, const CTQPoint3d& direction) {
    // The high bit tells that Escape is down at this moment. It is tested before each line, so
    // `done` counts only the lines attempted before the stop.
    if (GetAsyncKeyState(VK_ESCAPE) & 0x8000) return false;
    made = tqAuxMakeXline(tqUcsToWcs(point), direction);
    ++done;
    return true;
  };
  bool stopped = false;
  // Positions along X carry lines parallel to the Y axis, and the next loop does the reverse. A
  // stop in the first loop also skips the second.
  for (size_t i = 0; i < xs.size() && !stopped; ++i) stopped = !make(CTQPoint3d(xs[i], base[1], base[2]), yAxis);
  for (size_t i = 0; i < ys.size() && !stopped; ++i) stopped = !make(CTQPoint3d(base[0], ys[i], base[2]), xAxis);
  if (stopped) acutPrintf(tqAuxMessage(29), done, static_cast<int>(count));
  return made;
}

int tqAuxErase() {
  CString name;
  if (!constructionName(name)) return 0;
  resbuf* filter = acutBuildList(8, endsWithPattern(name).GetString(), RTNONE);
  acutPrintf("%s", tqAuxMessage(21));
  ads_name set;
  int rc = tqSSGet(filter, set);
  // When the interactive selection answers RTERROR, the whole drawing is searched with the same
  // filter. The filter may therefore be released only after this call.
  if (rc == RTERROR) rc = acedSSGet("_x", nullptr, nullptr, filter, set);
  acutRelRb(filter);
  if (rc != RTNORM) return 0;
  CTQEntityArray entities;
  takeConstructionEntities(set, name, entities);
  entities.eraseAll();
  if (TQUISrv* ui = tqUISrv()) ui->updateDisplay();
  return entities.GetSize() > 0 ? 1 : 0;
}

int tqAuxLock() { return toggle(kTQLayerLocked); }
int tqAuxSwitch() {
  const int result = toggle(kTQLayerOff);
  // The marker for a missing layer is turned into 0 here, whereas the lock command passes it on to
  // its caller.
  return result == kTQAuxNoHostValue ? 0 : result;
}

// Every changed line is written at once; the command is one undo step.
int tqAuxLength() {
  TQUISrv* ui = tqUISrv();
  double length = 0.0;
  if (!ui || ui->getDistNoBase(tqAuxMessage(5), &length, "GETDISTANCE") != 1) return 0;
  CString name;
  if (!constructionName(name)) return 0;
  resbuf* filter = acutBuildList(RTDXF0, "LINE", 8, endsWithPattern(name).GetString(), RTNONE);
  ads_name set;
  const int rc = acedSSGet("x", nullptr, nullptr, filter, set);
  acutRelRb(filter);
  if (rc != RTNORM) return 0;
  CTQEntityArray entities;
  takeConstructionEntities(set, name, entities);
  ui->setProgressMeter();
  bool cancelled = false;
  const int n = entities.GetSize();
  for (int i = 0; i < n; ++i) {
    // The position is a percentage: with 200 lines, index 100 gives 100 / 2.0 = 50. The count
    // cannot be zero inside the loop.
    ui->setProgressMeterPos(static_cast<int>(i / (n * 0.01)));
    if (GetAsyncKeyState(VK_ESCAPE) & 0x8000) {
      // Lines handled before Escape keep their new length. Leaving by break still restores the
      // status bar, but the length is not stored and the result is 0.
      cancelled = true;
      break;
    }
    CTQLine* line = CTQLine::cast(entities[i]);
    if (!line) continue;
    CTQPoint3d start, end;
    tqAuxCentredLength(line->getStartPoint(), line->getEndPoint(), length, start, end);
    line->setStartPoint(start);
    line->setEndPoint(end);
    line->update();
  }
  ui->restoreStatusBar();
  if (!cancelled)
    if (TQKernelSrv* kernel = tqKernelSrv()) kernel->writeProfileReal("Modelling", "XlineLength", length);
  return cancelled ? 0 : 1;
}
