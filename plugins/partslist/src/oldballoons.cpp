// The balloon module's side of converting old balloon groups: whether the balloon settings can be
// read, and the rebuild of one old balloon with its type references cloned.
#include "partslist/balloonbuilder.h"
#include "partslist/oldlists.h"

int tqBalloonSettingsReadable() {
  CTQBalloonCommand command;
  return command.readBalloonSettings();
}

int tqRebuildOldBalloon(AcDbObjectId oldBalloon, AcDbObjectId spaceBlock, const AcGePoint3dArray& points,
                        AcDbObjectIdArray& sources, AcDbObjectIdArray& clones) {
  CTQBalloonCommand command;
  if (!command.readBalloonSettings()) return 0;
  const TQPointList leader(points.begin(), points.end());
  return command.rebuildOldBalloon(oldBalloon, spaceBlock, leader, sources, clones);
}
