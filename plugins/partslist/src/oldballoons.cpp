// The balloon module's side of converting old balloon groups: the balloon settings read once for
// the balloons of a list, and the rebuild of one old balloon with its type references cloned.
#include <memory>

#include "partslist/balloonbuilder.h"
#include "partslist/oldlists.h"

namespace {

// The balloon command of the list being converted, with its settings read.
std::unique_ptr<CTQBalloonCommand> gOldBalloons;

}  // namespace

int tqBalloonSettingsReadable() {
  gOldBalloons = std::make_unique<CTQBalloonCommand>();
  if (gOldBalloons->readBalloonSettings()) return 1;
  gOldBalloons.reset();
  return 0;
}

int tqRebuildOldBalloon(AcDbObjectId oldBalloon, AcDbObjectId spaceBlock, const AcGePoint3dArray& points,
                        AcDbObjectIdArray& sources, AcDbObjectIdArray& clones) {
  if (!gOldBalloons && !tqBalloonSettingsReadable()) return 0;
  const TQPointList leader(points.begin(), points.end());
  return gOldBalloons->rebuildOldBalloon(oldBalloon, spaceBlock, leader, sources, clones);
}

void tqEndOldBalloons() { gOldBalloons.reset(); }
