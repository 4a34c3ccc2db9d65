// Circle and arc conversion: ARC2CIRCLE, CCONVERT and LAYXLINE.
#include "circleconvert.h"

#include <set>
#include <utility>

#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/lisp.h"
#include "cad/selection.h"
#include "cad/terminal.h"
#include "common/blockdef.h"
#include "common/blockref.h"
#include "common/curves.h"
#include "common/layersrv.h"
#include "common/pickfirst.h"
#include "common/records.h"
#include "common/uisrv.h"
#include "layerswitch.h"
#include "keywordprompt.h"
#include "mechapp.h"

namespace {

// Turns arcs into circles or completes them with the missing part, and swaps circles for scaled
// references to a marker block. The circle conversion runs in two passes: one gathers entity names
// from the drawing, the other walks that list, so nothing is created or erased while the selection
// sets are read. The marker block has to be in the drawing before the second pass. The arc command
// changes one picked object and answers how it ended. Layers are addressed by number through the
// layer service or a layer switch.
constexpr int kConvertMsgArcTo = 40;
constexpr int kConvertMsgArcToKeywords = 41;
constexpr int kConvertMsgNoArc = 172;
constexpr int kCentreLineLayer = 4, kConstructionLayer = 3, kHiddenLayer = 7, kDimensionLayer = 5;
constexpr char kCircleMarkerBlock[] = "zlcirtop";

// Without the application object the text is empty, never null, so callers can print it or pass it
// on unchecked.
const char* convertMessage(int number) {
  CTQMechApp* app = tqMechApp();
  return app ? app->getMessage(number) : "";
}

}  // namespace

void tqCirclesToConvert(CArray<CTQEname, const CTQEname&>& out) {
  TQLayerSrv* layers = tqLayerSrv();
  if (!layers) return;
  // A circle can match two patterns: on a layer "XAXIS" it fits both "*AXIS" and "*XAXIS". The
  // pair of longs in its entity name identifies it across the passes.
  std::set<std::pair<long, long>> seen;
  for (int kind : {kCentreLineLayer, kDimensionLayer, kHiddenLayer}) {
    CString name;
    // "*" alone would take every circle of the drawing.
    if (!layers->getLayerName(kind, &name, 0) || name.IsEmpty()) continue;
    const CString pattern = "*" + name;
    resbuf* filter = acutBuildList(RTDXF0, "CIRCLE", 8, pattern.GetString(), RTNONE);
    ads_name ss;
    const int r = acedSSGet("_X", nullptr, nullptr, filter, ss);
    acutRelRb(filter);
    if (r != RTNORM) continue;
    long count = 0;
    acedSSLength(ss, &count);
    for (long i = 0; i < count; ++i) {
      ads_name e;
      if (acedSSName(ss, i, e) != RTNORM || !seen.insert({e[0], e[1]}).second) continue;
      out.Add(CTQEname(e));
    }
    // The host allows only a limited number of open selection sets, so each is freed before the
    // next layer is searched.
    acedSSFree(ss);
  }
}

int tqConvertCircleList(const CArray<CTQEname, const CTQEname&>& circles) {
  TQUISrv* ui = tqUISrv();
  const int count = static_cast<int>(circles.GetSize());
  for (int i = 0; i < count; ++i) {
    // Percentage done: circle 50 of 200 gives 50 / 2.0 = 25. An empty list never reaches this
    // division.
    if (ui) ui->setProgressMeterPos(static_cast<int>(i / (count * 0.01)));
    // A held Escape cancels the command: the host takes back its markers and its block.
    if (cad::cancelPointNow()) return 0;
    CTQCircle circle;
    if (!circle.open(circles[i]) || circle.getType() != "CIRCLE") continue;
    const double r = circle.getRadius();
    const CTQPoint3d centre = circle.getCenter();
    bool made = false;
    {
      CTQBlock reference;
      // The same radius on all three axes keeps the marker round. The circle is given up only if
      // the insert succeeds and the reference is not reported as new.
      if (reference.createInsert(kCircleMarkerBlock, centre, 0.0, r, r, r, 1) && !reference.isNew()) {
        reference.setLayer(circle.getLayer());
        reference.setNormal(circle.getNormal());
        reference.setPosition(centre);
        made = true;
      }
    }
    // A circle whose marker failed stays in the drawing, and the loop goes on with the next one.
    if (made) circle.erase();
  }
  return 1;
}

int tqArcToCircle() {
  TQUISrv* ui = tqUISrv();
  ads_point pick;
  CTQEntity* picked = ui ? tqPickToChange(nullptr, pick) : nullptr;
  if (!picked) return kArcToCircleStopped;
  // The same object seen as an arc: it is released through `picked`, so `arc` must not be used
  // after that.
  CTQArc* arc = CTQArc::cast(picked);
  if (!arc) {
    acutPrintf("%s", convertMessage(kConvertMsgNoArc));
    delete picked;
    return kArcToCircleDone;
  }
  int k = 1;
  if (!ui->getKword(tqKeywordPrompt(convertMessage(kConvertMsgArcTo), convertMessage(kConvertMsgArcToKeywords)),
                            convertMessage(kConvertMsgArcToKeywords), &k, nullptr, nullptr, 1)) {
    delete picked;
    return kArcToCircleStopped;
  }
  if (k == 1) {
    arc->erase();
    CTQResbufList list(picked->getList());
    picked->detach();
    delete picked;
    picked = nullptr;
    // No step in the loop header: removing an item already brings up the following one, and a
    // further step would skip it. What goes is the arc's angles (50, 51), its subclass markers,
    // name, handle and owner; centre, radius, layer and the other properties remain for the
    // circle.
    for (list.first(); !list.isEnd();) {
      const int code = list.getType();
      if (code == 50 || code == 51 || code == 100 || code == -1 || code == 5 || code == 330)
        list.removeCurrent();
      else
        list.next();
    }
    list.setString(0, "CIRCLE");
    resbuf* chain = list.getList();
    list.detach();
    CTQEntity circle;
    circle.make(chain);
  } else {
    // Both angles are read first because the swap overwrites them. An arc from 30 to 120 degrees
    // gets a partner from 120 to 30, which runs the other 270 degrees counterclockwise.
    const double start = arc->getStartAngle(), end = arc->getEndAngle();
    arc->duplicateWithXData();
    arc->setStartAngle(end);
    arc->setEndAngle(start);
    CTQDefinedLayerSwitch layer;
    layer.set(kHiddenLayer);
    CTQLayer current;
    // The name has to be read between set and restore, while defined layer 7 is the current one.
    arc->setLayer(current.getCurrentName());
    layer.restore();
    delete picked;
    picked = nullptr;
    ui->updateDisplay();
  }
  acedRetVoid();
  return kArcToCircleDone;
}

void cmdArcToCircle() { tqArcToCircle(); }

void cmdConvertCircles() {
  acedRetVoid();
  CArray<CTQEname, const CTQEname&> circles;
  tqCirclesToConvert(circles);
  // Leaving here keeps the marker block out of a drawing that has nothing to convert.
  if (circles.GetSize() == 0) return;
  CTQBlockDef marker;
  if (!marker.openOrLoad(kCircleMarkerBlock, kCircleMarkerBlock)) return;
  TQUISrv* ui = tqUISrv();
  if (ui) ui->setProgressMeter();
  tqConvertCircleList(circles);
  if (ui) ui->restoreStatusBar();
}

void cmdLayerXline() {
  if (CTQMechApp* app = tqMechApp()) app->runCommand("_xline", kConstructionLayer, nullptr);
  acedRetVoid();
}
