// The variant sequences of smart dimensioning.
#include "smart.h"

#include <cmath>

namespace {

// Picks and steps the variant numbers that smart dimensioning offers; nothing is stored here, so
// the caller carries the state from step to step. Arc end points closer than this along an axis
// count as spanning nothing there.
constexpr double kNoExtent = 1e-11;

}  // namespace

TQSmartLineStart tqSmartLineStart(const CTQPoint3d& direction, const CTQPoint3d& ucsX, const CTQPoint3d& ucsY) {
  const CTQPoint3d d = direction.normal();
  if (d.isParallelTo(ucsX.normal())) return {1, 0};
  if (d.isParallelTo(ucsY.normal())) return {2, 0};
  return {0, 1};
}

int tqSmartNextLineState(int state) { return (state + 1) % 3; }

int tqSmartNextCircleState(int state) { return (state + 1) % 4; }

int tqSmartNextArcState(int state, const CTQPoint3d& start, const CTQPoint3d& end) {
  switch (state) {
    case 0:
      // An arc with ends (3,0) and (3,8) goes from 0 straight to 2.
      return std::fabs(start.x - end.x) < kNoExtent ? 2 : 1;
    case 1:
      return std::fabs(start.y - end.y) < kNoExtent ? 0 : 2;
    default:
      return 0;
  }
}

const char* tqSmartCirclePrefix(int state) { return state == 2 || state == 3 ? "%%c" : ""; }
