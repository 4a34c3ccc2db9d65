// The balloon module's side of converting old balloon groups: whether the balloon settings can be
// read, and the rebuild of one old balloon. Until the balloon module provides them, no settings
// are readable and no old balloon is rebuilt, so every old group stays in the drawing.
#include "partslist/oldlists.h"
#include "win/recorder.h"

int tqBalloonSettingsReadable() {
  win::recordStub("readBalloonSettings");
  return 0;
}

int tqRebuildOldBalloon(AcDbObjectId, AcDbObjectId, const AcGePoint3dArray&, AcDbObjectIdArray&, AcDbObjectIdArray&) {
  win::recordStub("rebuildOldBalloon");
  return 0;
}
