// The level commands: raise or lower the levels of a selection, put a selection in front of,
// behind or level with a reference object, show one object's level, and remove the level and
// the hiding geometry of a block reference.
#include "cad/convert.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/lisp.h"
#include "cad/selection.h"
#include "common/blockdef.h"
#include "common/blockref.h"
#include "common/pickfirst.h"
#include "common/uisrv.h"
#include "common/wrapperarrays.h"
#include "common/wrappers.h"
#include "common/zelkoxdata.h"
#include "core/kernel.h"
#include "core/visibility.h"
#include "core/vislayers.h"

namespace {

// Must equal kLevelId in objectxdata.cpp, since both name the block that holds the level.
const int kLevelIdBlock = 110;

void printMessage(int number) { acutPrintf("%s", tqKernel().getMessage(number)); }

}  // namespace

int CTQVisibility::getObjectLevel(const CTQEname& name, double& level) {
  CTQZelkoXData data(name);
  return data.getLevel(level) ? 1 : 0;
}

// Returns 1 after both steps have worked: setting the level in the data and saving the data to the
// entity.
int CTQVisibility::setObjectLevel(const CTQEname& name, double level) {
  CTQZelkoXData data(name);
  return data.setLevel(level) && data.saveTo(name) ? 1 : 0;
}

// Objects without a level are passed over and don't get one. There is no lower bound, so a level
// of 0 stepped by -1 becomes -1. The result is 1 as soon as one object was written.
int CTQVisibility::stepLevels(double step, int message) {
  printMessage(message);
  CTQSelectionSet set;
  if (!set.selectToChange()) return 0;
  int written = 0;
  for (int i = 0; i < set.GetSize(); ++i) {
    double level = 0.0;
    if (getObjectLevel(set[i], level) && setObjectLevel(set[i], level + step)) written = 1;
  }
  return written;
}

// Mode 1 finds the lowest level and mode 0 the highest; any other mode keeps the first one found.
// With no level in the set the result is 0 and out is left untouched.
int CTQVisibility::findLevelExtreme(int mode, CTQSelectionSet& set, double& out) {
  int found = 0;
  for (int i = 0; i < set.GetSize(); ++i) {
    double level = 0.0;
    if (!getObjectLevel(set[i], level)) continue;
    if (!found)
      out = level;
    else if (mode == 1 && level < out)
      out = level;
    else if (mode == 0 && level > out)
      out = level;
    found = 1;
  }
  return found;
}

// Moves the selection as a whole and keeps the spacing within it. With a reference at 5 and
// objects at 2 and 4, mode 1 gives 6 and 8, and mode 0 gives 2 and 4. Any other mode sets them all
// to 5, so their spacing is lost.
int CTQVisibility::arrangeLevels(int mode, int message) {
  printMessage(message);
  CTQSelectionSet set;
  if (!set.selectToChange()) return 0;
  ads_name picked = {0, 0};
  ads_point point = {0, 0, 0};
  if (tqEntSel(nullptr, picked, point) != RTNORM) return 0;
  double reference = 0.0;
  // A reference object without a level counts as level 0.
  if (!getObjectLevel(CTQEname(picked), reference)) reference = 0.0;
  double extreme = 0.0;
  // This also ends the command when no selected object has a level, whatever the mode.
  if (!findLevelExtreme(mode, set, extreme)) return 0;
  int written = 0;
  for (int i = 0; i < set.GetSize(); ++i) {
    double level = 0.0;
    if (!getObjectLevel(set[i], level)) continue;
    double target = reference;
    if (mode == 1)
      target = reference + 1.0 + (level - extreme);
    else if (mode == 0)
      target = reference - 1.0 - (extreme - level);
    if (setObjectLevel(set[i], target)) written = 1;
  }
  return written;
}

// An object without a level is left alone altogether, its block included. Otherwise the level goes
// first, and for a block reference the hiding geometry in its definition follows. Other references
// to that block lose the geometry too.
int CTQVisibility::eraseVisibility() {
  ads_point point = {0, 0, 0};
  CTQEntity* picked = tqPickToChange(nullptr, point);
  if (!picked) return 0;
  const CTQEname name = picked->getEntityName();
  CTQZelkoXData data(name);
  double level = 0.0;
  if (!data.getLevel(level)) {
    delete picked;
    return 0;
  }
  data.removeIdBlock(kLevelIdBlock);
  data.saveTo(name);
  CTQBlock* reference = CTQBlock::cast(picked);
  if (!reference) {
    delete picked;
    return 1;
  }
  // The definition is found through the reference's name, so picked, which reference also points
  // to, can't be deleted before this.
  CTQBlockDef definition(reference->getName());
  CTQEntityArray entities;
  definition.getEntities(entities);
  delete picked;
  CString visibilityLayer;
  tqVisLayerName(15, visibilityLayer, 0);
  const CString pattern = "*" + visibilityLayer;
  for (int i = 0; i < entities.GetSize(); ++i) {
    CTQEntity* entity = entities[i];
    // Regions and 2D solids go whatever their layer. The test for an empty layer name matters: the
    // pattern would then be a bare star and match every entity in the block.
    if (CTQRegion::cast(entity) || CTQSolid::cast(entity) ||
        (!visibilityLayer.IsEmpty() && acutWcMatch(entity->getLayer(), pattern) == RTNORM))
      entity->erase();
  }
  // The definition was changed, not the reference, so the reference has to be redrawn to show it.
  acdbEntUpd(name.adsName());
  return 1;
}

void cmdLevelUp() {
  CTQVisibility engine;
  engine.stepLevels(1.0, 35);
  acedRetVoid();
}

void cmdLevelDown() {
  CTQVisibility engine;
  engine.stepLevels(-1.0, 36);
  acedRetVoid();
}

void cmdLevelForward() {
  CTQVisibility engine;
  engine.arrangeLevels(1, 32);
  acedRetVoid();
}

void cmdLevelBack() {
  CTQVisibility engine;
  engine.arrangeLevels(0, 33);
  acedRetVoid();
}

void cmdLevelAlign() {
  CTQVisibility engine;
  // Mode 10 is neither 0 nor 1, so arrangeLevels gives the objects exactly the reference's level.
  engine.arrangeLevels(10, 34);
  acedRetVoid();
}

void cmdLevelInfo() {
  TQUISrv* ui = tqUISrv();
  CTQEntity* picked = nullptr;
  ads_point point = {0, 0, 0};
  if (ui && ui->entSel(nullptr, &picked, point) && picked) {
    const CTQEname name = picked->getEntityName();
    delete picked;
    double level = 0.0;
    // The result is ignored and level starts at 0, so an object without a level is meant to print
    // as 0.
    CTQVisibility::getObjectLevel(name, level);
    // The message serves as the format string and must hold one conversion for a double.
    acutPrintf(tqKernel().getMessage(103), level);
  }
  acedRetVoid();
}

void cmdEraseVis() {
  CTQVisibility engine;
  engine.eraseVisibility();
  acedRetVoid();
}
