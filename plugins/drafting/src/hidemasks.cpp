// HIDESOL, HIDEBOX and the block masks HIDERECT, HIDEARC, HIDEARC2 and HIDECIRC run the host's
// SOLID or -INSERT with their new entities on the mask layer; HIDESOLON, HIDEFILLOFF and
// HIDESOLOFF switch the mask layer and the fill mode.
#include "hidemasks.h"

#include "cad/commands.h"
#include "common/blockdef.h"
#include "common/layersrv.h"
#include "common/uisrv.h"
#include "common/utilssrv.h"
#include "mechapp.h"

namespace {

constexpr int kMaskLayer = 15;
constexpr int kLayerOn = 0, kLayerOff = 4;

void runOnMaskLayer(const char* command, const char* answer) {
  CTQMechApp* app = tqMechApp();
  if (!app) return;
  if (!answer) {
    app->runCommand(command, kMaskLayer, nullptr);
    return;
  }
  CStringList answers;
  answers.AddTail(answer);
  app->runCommandList(command, kMaskLayer, answers, nullptr);
}

// The block from the drawing or its block file; without either the command ends quietly.
void insertMask(const char* block) {
  {
    CTQBlockDef definition;
    if (!definition.openOrLoad(block, block)) return;
  }
  runOnMaskLayer("_-insert", block);
}

void setMaskLayer(int state) {
  if (TQLayerSrv* layers = tqLayerSrv()) layers->setLayerStateByIndex(kMaskLayer, state);
}

void setFillMode(int fill) {
  if (TQUtilsSrv* utils = tqUtilsSrv()) utils->setVarInt("fillmode", fill);
}

void regen() { acedCommand(RTSTR, "_regen", RTNONE); }

}  // namespace

void cmdHideSolid() { runOnMaskLayer("_solid", nullptr); }
void cmdHideBox() { runOnMaskLayer("_solid", "_s"); }
void cmdHideRectangle() { insertMask("hidebox"); }
void cmdHideArc() { insertMask("hidearc"); }
void cmdHideQuarterArc() { insertMask("hidearc2"); }
void cmdHideCircle() { insertMask("hidecirc"); }

void cmdHideSolidOn() {
  setMaskLayer(kLayerOn);
  setFillMode(1);
  regen();
}

// The masks stay drawn as outlines until the next regeneration, although filling is on again.
void cmdHideFillOff() {
  setMaskLayer(kLayerOn);
  setFillMode(0);
  regen();
  setFillMode(1);
}

void cmdHideSolidOff() {
  setMaskLayer(kLayerOff);
  if (TQUISrv* ui = tqUISrv()) ui->updateDisplay();
}
