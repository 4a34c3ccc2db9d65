// HIDESOL, HIDEBOX (a box between two corners) and the block masks HIDERECT, HIDEARC, HIDEARC2 and HIDECIRC run the host's
// SOLID or -INSERT with their new entities on the mask layer; HIDESOLON, HIDEFILLOFF and
// HIDESOLOFF switch the mask layer and the fill mode.
#include "hidemasks.h"

#include "cad/commands.h"
#include "cad/input.h"
#include "common/blockdef.h"
#include "common/layersrv.h"
#include "common/uisrv.h"
#include "common/utilssrv.h"
#include "mechapp.h"

namespace {

constexpr int kMaskLayer = 15;
constexpr int kMsgOtherCorner = 21, kMsgBoxCorner = 173, kMsgFlatBox = 174;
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
// The host's SOLID has no box option: the box between two corners (given against a rubber-band
// rectangle) goes to it as its four corners, the lower edge first, then Enter.
void cmdHideBox() {
  TQUISrv* ui = tqUISrv();
  TQUtilsSrv* utils = tqUtilsSrv();
  CTQMechApp* app = tqMechApp();
  ads_point a, b;
  if (!ui || !utils || !app || !ui->getPointNoBase(tqDraftMessage(kMsgBoxCorner), a)) return;
  if (ui->getPointEx(a, tqDraftMessage(kMsgOtherCorner), b, 1) != RTNORM) return;
  if (a[0] == b[0] || a[1] == b[1]) {
    acutPrintf("%s", tqDraftMessage(kMsgFlatBox));
    return;
  }
  CStringList answers;
  for (const double* corner : {a, b}) {
    for (const double* side : {a, b}) {
      answers.AddTail("_none");
      answers.AddTail(utils->pointToString(CTQPoint3d(side[0], corner[1], a[2])));
    }
  }
  answers.AddTail("");
  app->runCommandList("_solid", kMaskLayer, answers, nullptr);
}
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
