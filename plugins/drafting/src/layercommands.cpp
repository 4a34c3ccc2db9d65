// The layer-bound drawing commands: the host's LINE, CIRCLE and DTEXT prepared for the event
// handler (defined layer, TEXTSIZE), the circle markers of the block "zlcirtop" and SCALECIRC.
#include "layercommands.h"

#include "cad/commands.h"
#include "cad/input.h"
#include "common/blockdef.h"
#include "common/blockref.h"
#include "common/curves.h"
#include "common/kernelsrv.h"
#include "common/pickfirst.h"
#include "common/records.h"
#include "common/uisrv.h"
#include "common/utilssrv.h"
#include "common/wrapperarrays.h"
#include "layerswitch.h"
#include "mechapp.h"

namespace {

// Message numbers of the module's message file.
constexpr int kMsgTextStart = 2;
constexpr int kMsgScaleByDrag = 23;
constexpr int kMsgCentre = 44;

// The defined layers (numbered layer definitions of the configuration) that each kind of
// geometry goes on: outlines, centre lines, hidden lines, extreme positions, thin lines and the
// three text sizes.
constexpr int kOutline = 0, kCentreLine = 4, kHidden = 7, kExtreme = 11, kThin = 14;
constexpr int kSmallText = 19, kMiddleText = 20, kBigText = 21;
constexpr int kCurrentLayer = -1;

// The circle marker block, and the drawing it is loaded from ("BLK\zlcirtop.dwg").
constexpr char kMarkerBlock[] = "zlcirtop";

const char* message(int number) {
  CTQMechApp* app = tqMechApp();
  return app ? app->getMessage(number) : "";
}

void runLayerCommand(const char* command, int definedLayer) {
  if (CTQMechApp* app = tqMechApp()) app->runCommand(command, definedLayer, nullptr);
}

// The current text style has a fixed height: DTEXT then asks no height.
bool currentStyleHasFixedHeight() {
  CTQTextStyle style;
  if (!style.open(style.getCurrentName())) return false;
  const resbuf* height = style.find(40);
  return height && height->resval.rreal > 0.0;
}

void placeTextWithHeight(const char* heightKey, int definedLayer) {
  TQUISrv* ui = tqUISrv();
  TQUtilsSrv* utils = tqUtilsSrv();
  TQKernelSrv* k = tqKernelSrv();
  CTQMechApp* app = tqMechApp();
  ads_point start;
  if (!ui || !utils || !k || !app || !ui->getPointNoBase(message(kMsgTextStart), start)) return;
  double height = 1.0;
  k->getProfileDist("Drawing", heightKey, &height);
  height *= k->getScale();
  // DTEXT asks the start point, the height unless the style fixes it, then the rotation.
  CStringList answers;
  answers.AddTail(utils->pointToString(CTQPoint3d(start[0], start[1], start[2])));
  if (!currentStyleHasFixedHeight()) answers.AddTail("");
  answers.AddTail("0.0");
  resbuf* variables = acutBuildList(RTSTR, "textsize", RTREAL, height, RTNONE);
  app->runCommandList("_dtext", definedLayer, answers, variables);
}

// The marker block is loaded when the mark is placed; without it (nor its file) nothing is asked.
void drawCircleMark(int definedLayer) {
  if (!CTQBlockDef::canOpenOrLoad(kMarkerBlock, kMarkerBlock)) return;
  TQUISrv* ui = tqUISrv();
  TQUtilsSrv* utils = tqUtilsSrv();
  ads_point centre;
  if (!ui || !utils || !ui->getPointNoBase(message(kMsgCentre), centre)) return;
  const CTQPoint3d world = CTQPoint3d(centre[0], centre[1], centre[2]).ucsToWcs();
  CTQDefinedLayerSwitch layer;
  layer.set(definedLayer);
  CTQCircle circle;
  circle.createFromCenter(world, 1.0, utils->getUcsZDir());
  layer.restore();
  CTQSelectionSet set;
  set.Add(circle.getEntityName());
  ads_point end;
  const int dragged = ui->dragObjects(5, message(kMsgScaleByDrag), nullptr, &set, centre, end, nullptr, 1);
  circle.erase();
  CTQBlockDef marker;
  if (dragged == RTNORM && marker.openOrLoad(kMarkerBlock, kMarkerBlock)) {
    const double radius = CTQPoint3d(centre[0], centre[1], centre[2]).distanceTo(CTQPoint3d(end[0], end[1], end[2]));
    layer.set(definedLayer);
    CTQBlock reference;
    reference.createInsert(kMarkerBlock, world, 0.0, radius, radius, radius, 1);
    layer.restore();
  }
}

}  // namespace

void cmdLineOutline() { runLayerCommand("_line", kOutline); }
void cmdLineExtreme() { runLayerCommand("_line", kExtreme); }
void cmdLineAxis() { runLayerCommand("_line", kCentreLine); }
void cmdLineHidden() { runLayerCommand("_line", kHidden); }
void cmdLineThin() { runLayerCommand("_line", kThin); }
void cmdLineCurrent() { runLayerCommand("_line", kCurrentLayer); }
void cmdCircleOutline() { runLayerCommand("_circle", kOutline); }
void cmdCircleExtreme() { runLayerCommand("_circle", kExtreme); }
void cmdCircleThin() { runLayerCommand("_circle", kThin); }
void cmdCircleCurrent() { runLayerCommand("_circle", kCurrentLayer); }
void cmdCircleMarkAxis() { drawCircleMark(kCentreLine); }
void cmdCircleMarkHidden() { drawCircleMark(kHidden); }
void cmdTextSmall() { placeTextWithHeight("ZLTextHeight1", kSmallText); }
void cmdTextMiddle() { placeTextWithHeight("ZLTextHeight2", kMiddleText); }
void cmdTextBig() { placeTextWithHeight("ZLTextHeight3", kBigText); }

void cmdScaleByDrag() {
  TQUISrv* ui = tqUISrv();
  ads_point pick;
  CTQEntity* picked = ui ? tqPickToChange(nullptr, pick) : nullptr;
  if (!picked) return;
  double reference = 0.0;
  CTQPoint3d base;
  if (CTQBlock* block = CTQBlock::cast(picked)) {
    reference = block->getScale().x;
    base = block->getPosition();
  } else if (CTQArc* arc = CTQArc::cast(picked)) {
    reference = arc->getRadius();
    base = arc->getCenter();
  } else if (CTQCircle* circle = CTQCircle::cast(picked)) {
    reference = circle->getRadius();
    base = circle->getCenter();
  } else {
    delete picked;
    return;
  }
  ui->setDragScaleRef(reference);
  CTQSelectionSet set;
  set.Add(picked->getEntityName());
  ads_point from, end;
  base.wcsToUcs().toAds(from);
  ui->dragObjects(5, message(kMsgScaleByDrag), nullptr, &set, from, end, nullptr, 1);
  delete picked;
}
