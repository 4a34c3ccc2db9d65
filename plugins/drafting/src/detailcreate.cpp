// Making a detail view: DETCIRC and DETRECT draw the boundary, cut the region out into the
// temporary drawing, insert it as the detail block at the detail scale and place it with its
// label, and put the name text (with leader and underline as set) at the source. The whole
// command is one undo group; a failed or cancelled creation leaves the drawing as it was.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cad/commands.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/selection.h"
#include "common/blockdef.h"
#include "common/blockref.h"
#include "common/curves.h"
#include "common/kernelsrv.h"
#include "common/layersrv.h"
#include "common/optbarsrv.h"
#include "common/polylines.h"
#include "common/records.h"
#include "common/scaletext.h"
#include "common/texts.h"
#include "common/uisrv.h"
#include "common/utilssrv.h"
#include "detailclip.h"
#include "detailview.h"
#include "keywordprompt.h"
#include "mechapp.h"
#include "win/files.h"

namespace {

constexpr int kCreateMsgFactor = 17, kCreateMsgNewPosition = 18, kCreateMsgScale = 20, kCreateMsgOtherCorner = 21,
              kCreateMsgSize = 23, kCreateMsgCentre = 33, kCreateMsgNoCutFile = 183, kCreateMsgSplinesLeftOut = 188,
              kCreateMsgNothingInside = 196, kCreateMsgCentreOr = 200, kCreateMsgFirstCornerOr = 201,
              kCreateMsgOutlineKeywords = 202, kCreateMsgTypedScale = 203, kCreateMsgNoScale = 204;
// The keywords of the outline prompt, numbered from 1 in the order of their list.
enum OutlineKeyword { kOutlineCircle = 1, kOutlineRectangle = 2, kOutlineScale = 3 };
constexpr int kDetailAidLayer = 5;
constexpr char kDetailMarkerBlock[] = "zlcirtop";

CTQPoint3d fromAds(const ads_point p) { return {p[0], p[1], p[2]}; }

CTQPoint3d toWcs(CTQPoint3d p) { return p.ucsToWcs(); }

CTQEname lastCreatedEntity() {
  ads_name name = {0, 0};
  acdbEntLast(name);
  return CTQEname(name);
}

CTQPoint3d ucsX() {
  TQUtilsSrv* utils = tqUtilsSrv();
  return utils ? utils->getUcsXDir() : CTQPoint3d(1, 0, 0);
}
CTQPoint3d ucsY() {
  TQUtilsSrv* utils = tqUtilsSrv();
  return utils ? utils->getUcsYDir() : CTQPoint3d(0, 1, 0);
}

// The angle from the world X axis to the UCS X direction.
double ucsAngle() {
  const CTQPoint3d x = ucsX();
  return std::atan2(x.y, x.x);
}

void onLayer(int definedLayer) {
  if (TQLayerSrv* layers = tqLayerSrv()) layers->setCurrentLayer(definedLayer);
}
void restoreLayer() {
  if (TQLayerSrv* layers = tqLayerSrv()) layers->restoreCurrentLayer();
}

int drag(int kind, int message, const CTQEname& what, const CTQPoint3d& baseUcs, CTQPoint3d& resultUcs, int rubber) {
  TQUISrv* ui = tqUISrv();
  if (!ui) return RTERROR;
  CTQSelectionSet set;
  set.Add(what);
  ads_point base, result;
  baseUcs.toAds(base);
  const int rc = ui->dragObjects(kind, tqDraftMessage(message), nullptr, &set, base, result, nullptr, rubber);
  if (rc == RTNORM) resultUcs = fromAds(result);
  return rc;
}

// Moves the text from where it is now in the drawing (a drag may have moved it).
void moveText(CTQText& text, const CTQPoint3d& by) {
  text.open(text.getEntityName());
  text.setPosition(text.getPosition() + by);
  text.update();
}

// A text at the point (WCS) on the current layer, turned with the UCS.
int makeText(CTQText& text, const CTQPoint3d& at, const char* value, double height) {
  return text.createText(at, value, nullptr, height, ucsAngle());
}

void abandonGroup() {
  tqDraftUndo("_e");
  acedCommand(RTSTR, "_undo", RTSTR, "", RTNONE);
}

// The record on the detail reference and the two groups.
void recordAndGroup() {
  DetailState& state = tqDetailState();
  tqWriteDetailRecord(state.lastDetailReference, state.detailHandles);
  CTQSelectionSet source, detail;
  for (int part : {kDetailFrame, kDetailNameText, kDetailUnderline, kDetailLeader}) {
    ads_name n = {0, 0};
    if (!state.detailHandles[part].IsEmpty() && acdbHandEnt(state.detailHandles[part], n) == RTNORM)
      source.Add(CTQEname(n));
  }
  detail.Add(state.lastDetailReference);
  ads_name n = {0, 0};
  if (!state.detailHandles[kDetailLabel].IsEmpty() && acdbHandEnt(state.detailHandles[kDetailLabel], n) == RTNORM)
    detail.Add(CTQEname(n));
  tqGroupDetailParts(source);
  tqGroupDetailParts(detail);
}

// Makes "0" current (switched on and thawed); answers the layer that was current. A lock on it
// stays: the command lifts it while it works (LocksLifted).
CString layerZeroCurrent() {
  CString was;
  if (TQUtilsSrv* utils = tqUtilsSrv()) utils->getVarString("CLAYER", &was);
  acedCommand(RTSTR, "_-layer", RTSTR, "_on", RTSTR, "0", RTSTR, "_thaw", RTSTR, "0", RTSTR, "", RTNONE);
  if (TQUtilsSrv* utils = tqUtilsSrv()) utils->setVarString("CLAYER", "0");
  return was;
}

// Locked layers unlocked while the object lives and locked again after it: the one named, or
// every locked layer of the drawing.
class LocksLifted {
 public:
  explicit LocksLifted(const char* only = nullptr) {
    if (only) {
      CTQLayer layer;
      if (layer.open(only)) lift(layer);
      return;
    }
    CTQSelectionSet records;
    CTQSymbolTable().getRecordNames("LAYER", records);
    for (int i = 0; i < records.GetSize(); ++i) {
      CTQLayer layer;
      if (layer.open(records[i])) lift(layer);
    }
  }
  ~LocksLifted() {
    for (const CString& name : lifted_) {
      CTQLayer layer;
      if (!layer.open(name) || layer.isLocked()) continue;
      layer.setLocked(1);
      layer.update();
    }
  }
  LocksLifted(const LocksLifted&) = delete;
  LocksLifted& operator=(const LocksLifted&) = delete;

 private:
  void lift(CTQLayer& layer) {
    if (!layer.isLocked()) return;
    layer.setLocked(0);
    layer.update();
    lifted_.push_back(layer.getName());
  }
  std::vector<CString> lifted_;
};

// The toolbar "DETAIL" while the object lives, when the toolbar module is loaded.
class OutlineToolbar {
 public:
  OutlineToolbar() {
    if (OptbarSrv* optbar = tqOptbarSrv()) optbar->showMenuForPrompt(nullptr, "DETAIL", nullptr, nullptr, 0);
  }
  ~OutlineToolbar() {
    if (OptbarSrv* optbar = tqOptbarSrv()) optbar->hide();
  }
  OutlineToolbar(const OutlineToolbar&) = delete;
  OutlineToolbar& operator=(const OutlineToolbar&) = delete;
};

// The detail's scale typed as the scale lists show it ("2:1", "1:5") or as a factor: RTNORM
// with the scale, RTNONE on Enter (the scale stays as it was), else what ended the prompt. A
// text that is no scale, or one beyond 1:1000000 and 1000000:1, is refused naming it and asked
// again.
int askTypedScale(double& scale) {
  for (;;) {
    std::string text;
    const int r = acedGetString(0, tqDraftMessage(kCreateMsgTypedScale), text);
    if (r != RTNORM) return r;
    if (text.empty()) return RTNONE;
    double typed = 0.0;
    if (tqScaleOfText(text.c_str(), typed) && tqIsDrawingScale(typed)) {
      scale = typed;
      return RTNORM;
    }
    acutPrintf(tqDraftMessage(kCreateMsgNoScale), text.c_str());
  }
}

// The first point of the outline, with the toolbar "DETAIL" meanwhile: the centre of a circle or
// the first corner of a rectangle. Circle and Rectangle choose the outline (the prompt follows),
// Scale the detail's scale, which then is not asked after the cut. RTNORM with the point (UCS),
// else what ended the prompt.
int askOutlineStart(bool& circle, double& scale, ads_point point) {
  TQUISrv* ui = tqUISrv();
  if (!ui) return RTERROR;
  OutlineToolbar toolbar;
  const char* list = tqDraftMessage(kCreateMsgOutlineKeywords);
  CString keywords;
  ui->parseKeywordPrompt(list, &keywords, nullptr);
  for (;;) {
    ui->initGet(0, keywords);
    const int r = ui->getPointEx(
        nullptr, tqKeywordPrompt(tqDraftMessage(circle ? kCreateMsgCentreOr : kCreateMsgFirstCornerOr), list), point, 0);
    if (r != RTKWORD) return r;
    CString keyword;
    ui->getLastKeyword(&keyword);
    const int chosen = ui->matchKeyword(keyword, list);
    if (chosen == kOutlineCircle || chosen == kOutlineRectangle) {
      circle = chosen == kOutlineCircle;
    } else if (chosen == kOutlineScale) {
      const int typed = askTypedScale(scale);
      if (typed != RTNORM && typed != RTNONE) return typed;
    }
  }
}

}  // namespace

int DetailViewMaker::createDetail(CTQPolyline& boundary, const CTQPoint3d& centreUcs) {
  DetailViewMaker maker;
  maker.givenScale = givenScale;
  if (!maker.cutOutDetail(boundary, centreUcs)) return 0;
  TQUISrv* ui = tqUISrv();
  if (ui) ui->updateDisplay();
  if (!maker.placeDetail(boundary, centreUcs)) return 0;
  if (ui) ui->updateDisplay();
  return 1;
}

int DetailViewMaker::explodeBlocksDeep(CTQEntityArray& entities, CTQEntityArray& parts, CTQBlockWalk& walk) {
  for (int i = 0; i < entities.GetSize(); ++i) {
    CTQEntity* e = entities[i];
    CTQEntityArray pieces;
    if (CTQBlock* reference = CTQBlock::cast(e)) {
      if (!walk.enter(*reference)) continue;
      if (!reference->explode(pieces)) {
        walk.leave();
        continue;
      }
      const CString layer = reference->getLayer();
      for (int k = 0; k < pieces.GetSize(); ++k) {
        CTQEntity* piece = pieces[k];
        int changed = 0;
        if (piece->getLayer() == "0") changed = piece->setLayer(layer);
        if (piece->getColor() == 0) changed = piece->setColor(256) || changed;
        if (changed) piece->update();
      }
      pieces.setOwns(0);
      for (int k = 0; k < pieces.GetSize(); ++k) parts.Add(pieces[k]);
      explodeBlocksDeep(pieces, parts, walk);
      walk.leave();
      pieces.RemoveAll();
    } else if (e->getType().CompareNoCase("LWPOLYLINE") == 0 && e->explode(pieces)) {
      pieces.setOwns(0);
      for (int k = 0; k < pieces.GetSize(); ++k) parts.Add(pieces[k]);
      pieces.RemoveAll();
      e->erase();   // its pieces stand for it
    }
  }
  return parts.GetSize() > 0 ? 1 : 0;
}

int DetailViewMaker::cutOutDetail(CTQPolyline& boundary, const CTQPoint3d& centreUcs) {
  DetailBoundary region;
  if (!region.setFromPolyline(boundary)) return 0;
  const CTQEname boundaryName = boundary.getEntityName();
  // Everything touching the boundary, the boundary itself hidden meanwhile.
  boundary.erase();
  CTQEntityArray selected;
  const int found = selectInPolygon(region.enclosingPolygon(1.1), 0, selected);
  boundary.erase();
  if (!found) {
    acutPrintf("%s", tqDraftMessage(kCreateMsgNothingInside));
    return 0;
  }
  tqDraftUndo("_m");
  // The cut explodes and trims what it selected and UNDO Back takes it all back, locks too: what
  // lies on a locked layer is cut as the rest.
  LocksLifted unlocked;
  CTQEntityArray parts;
  CTQBlockWalk walk;
  explodeBlocksDeep(selected, parts, walk);
  int leftOut = 0;
  for (int i = 0; i < selected.GetSize(); ++i) leftOut += region.clipEntity(*selected[i]) == kTQDetailLeftOut;
  for (int i = 0; i < parts.GetSize(); ++i) leftOut += region.clipEntity(*parts[i]) == kTQDetailLeftOut;
  if (leftOut) acutPrintf(tqDraftMessage(kCreateMsgSplinesLeftOut), leftOut);

  CTQEname borderCopy;
  if (border) {
    CTQPolyline copy;
    if (copy.open(boundaryName) && copy.duplicate()) {
      onLayer(borderLayer);
      CString layer;
      if (TQUtilsSrv* utils = tqUtilsSrv()) utils->getVarString("CLAYER", &layer);
      copy.setLayer(layer);
      copy.update();
      restoreLayer();
      borderCopy = copy.getEntityName();
    }
  }
  boundary.erase();
  CTQSelectionSet inside;
  const int kept = collectInPolygon(region.enclosingPolygon(1.0), 1, inside);
  boundary.erase();
  if (!kept) {
    tqDraftUndo("_b");
    acutPrintf("%s", tqDraftMessage(kCreateMsgNothingInside));
    return 0;
  }
  if (!borderCopy.isNull()) inside.Add(borderCopy);
  TQKernelSrv* kernel = tqKernelSrv();
  const CString folder = kernel ? kernel->getTempDir() : CString();
  const CString blockName = tqDetailState().detailUpdateMode == 1 ? name : nextDetailBlockName();
  // A file of this run's own, so that two sessions never write into one another's cut; it goes
  // when the command ends.
  cutFile = win::makeUniqueFile(folder.GetString(), blockName.GetString(), "DWG");
  if (cutFile.empty()) {
    acutPrintf(tqDraftMessage(kCreateMsgNoCutFile), folder.GetString(), std::strerror(errno));
    tqDraftUndo("_b");
    return 0;
  }
  name = blockName + "=" + cutFile.c_str();
  ads_name ss = {0, 0};
  for (int i = 0; i < inside.GetSize(); ++i) {
    ads_name n;
    inside[i].getAdsName(n);
    acedSSAdd(n, i ? ss : nullptr, ss);
  }
  ads_point base;
  centreUcs.toAds(base);
  // The file made for the cut is there already: WBLOCK replaces it.
  acedCommand(RTSTR, "_wblock", RTSTR, cutFile.c_str(), RTSTR, "_y", RTSTR, "", RTSTR, "_none", RT3DPOINT, base,
              RTPICKS, ss, RTSTR, "", RTNONE);
  acedSSFree(ss);
  tqDraftUndo("_b");
  return 1;
}

int DetailViewMaker::placeDetail(CTQPolyline& boundary, const CTQPoint3d& centreUcs) {
  TQKernelSrv* kernel = tqKernelSrv();
  TQUISrv* ui = tqUISrv();
  if (!kernel || !ui) return 0;
  const double drawingScale = kernel->getScale();
  double scale = givenScale > 0.0 ? givenScale : drawingScale;
  if (!(givenScale > 0.0) && !ui->chooseScale(tqDraftMessage(kCreateMsgScale), drawingScale, &scale)) return 0;
  DetailState& state = tqDetailState();
  if (!tqAskDetailName()) return 0;
  const CString label = formatLabel(scale, state.lastDetailName);
  CTQSelectionSet callout;
  if (!placeSourceCallout(boundary.getEntityName(), centreUcs, state.lastDetailName, callout)) return 0;

  const CString userLayer = layerZeroCurrent();
  const double factor = kernel->setDimFactor(scale);
  const CTQEname before = lastCreatedEntity();
  ads_point at;
  centreUcs.toAds(at);
  acedCommand(RTSTR, "_-insert", RTSTR, name.GetString(), RTSTR, "_none", RT3DPOINT, at, RTREAL, 1.0 / factor, RTSTR,
              "", RTREAL, 0.0, RTNONE);
  const CTQEname reference = lastCreatedEntity();
  if (reference.isNull() || reference == before) {
    if (TQUtilsSrv* utils = tqUtilsSrv()) utils->setVarString("CLAYER", userLayer);
    return 0;
  }
  state.lastDetailReference = reference;
  CTQPoint3d placed;
  if (drag(0, kCreateMsgNewPosition, reference, centreUcs, placed, 0) != RTNORM) return 0;
  if (TQUtilsSrv* utils = tqUtilsSrv()) utils->setVarString("CLAYER", userLayer);

  onLayer(labelLayer);
  CTQText text;
  const int made = makeText(text, toWcs(placed), label, labelTextHeight);
  if (made) storeLastHandle(state.detailHandles[kDetailLabel]);
  restoreLayer();
  if (!made) return 0;
  CTQPoint3d dropped;
  if (drag(0, kCreateMsgNewPosition, text.getEntityName(), placed + CTQPoint3d(text.getWidth() / 2.0, 0, 0), dropped, 0) !=
      RTNORM)
    return 0;
  acutPrintf("\n%s %.2f", tqDraftMessage(kCreateMsgFactor), factor);
  return 1;
}

int DetailViewMaker::placeSourceCallout(const CTQEname& boundaryName, const CTQPoint3d& centreUcs,
                                        const char* detailName, CTQSelectionSet& selection) {
  TQKernelSrv* kernel = tqKernelSrv();
  const double drawingScale = kernel ? kernel->getScale() : 1.0;
  DetailState& state = tqDetailState();
  onLayer(labelLayer);
  CTQText text;
  const int made = makeText(text, toWcs(centreUcs), detailName, sourceTextHeight);
  if (made) {
    selection.Add(text.getEntityName());
    storeLastHandle(state.detailHandles[kDetailNameText]);
  }
  restoreLayer();
  if (!made) return 0;
  const double width = text.getWidth();
  moveText(text, ucsX() * (-width / 2.0));
  CTQPoint3d end;
  if (drag(0, kCreateMsgNewPosition, text.getEntityName(), centreUcs, end, 1) != RTNORM) return 0;
  if (leader == 0) return 1;

  onLayer(kDetailAidLayer);
  CTQLine line;
  if (line.createFromPoints(toWcs(centreUcs), toWcs(end))) {
    selection.Add(line.getEntityName());
    storeLastHandle(state.detailHandles[kDetailLeader]);
  }
  restoreLayer();
  if (!line.getEntityName().isNull()) {
    ads_name edge, picked;
    boundaryName.getAdsName(edge);
    line.getEntityName().getAdsName(picked);
    ads_point at;
    centreUcs.toAds(at);
    acedCommand(RTSTR, "_trim", RTENAME, edge, RTSTR, "", RTLB, RTENAME, picked, RT3DPOINT, at, RTLE, RTSTR, "",
                RTNONE);
  }
  double gap = 0.1;
  if (TQUtilsSrv* utils = tqUtilsSrv(); !utils || !utils->getVarReal("DIMGAP", &gap)) gap = 0.1;
  gap = std::fabs(gap) * drawingScale;
  double d = 2.0 * gap + width;
  if (end.x < centreUcs.x) d = -d;
  moveText(text, ucsX() * (d / 2.0));
  if (leader == 2) {
    onLayer(labelLayer);
    CTQLine underline;
    if (underline.createFromPoints(toWcs(end), toWcs(end) + ucsX() * d)) {
      selection.Add(underline.getEntityName());
      storeLastHandle(state.detailHandles[kDetailUnderline]);
    }
    restoreLayer();
    moveText(text, ucsY() * gap);
  }
  return 1;
}

int DetailViewMaker::makeCallout(int leaderMode, const char* detailName, double heightFactor) {
  TQUISrv* ui = tqUISrv();
  TQKernelSrv* kernel = tqKernelSrv();
  TQUtilsSrv* utils = tqUtilsSrv();
  ads_point picked;
  if (!ui || !kernel || !utils || !ui->getPointNoBase(tqDraftMessage(kCreateMsgCentre), picked)) return 0;
  const CTQPoint3d centre = fromAds(picked);
  tqDraftUndo("_g");
  onLayer(kDetailAidLayer);
  CTQCircle circle;
  circle.createFromCenter(toWcs(centre), 1.0, utils->getUcsZDir());
  restoreLayer();
  CTQSelectionSet selection;
  selection.Add(circle.getEntityName());
  CTQPoint3d r;
  if (drag(5, kCreateMsgSize, circle.getEntityName(), centre, r, 0) != RTNORM) {
    abandonGroup();
    return 0;
  }
  leader = leaderMode;
  sourceTextHeight = kernel->getScale() * heightFactor;
  const int placed = placeSourceCallout(circle.getEntityName(), centre, detailName, selection);
  CTQBlockDef marker;
  if (placed && marker.openOrLoad(kDetailMarkerBlock, kDetailMarkerBlock)) {
    circle.erase();
    selection.RemoveAt(0);
    onLayer(kDetailAidLayer);
    const double radius = centre.distanceTo(r);
    CTQBlock reference;
    if (reference.createInsert(kDetailMarkerBlock, toWcs(centre), 0.0, radius, radius, radius, 0)) {
      storeLastHandle(tqDetailState().detailHandles[kDetailFrame]);
      selection.Add(reference.getEntityName());
    }
    restoreLayer();
  }
  tqGroupDetailParts(selection);
  tqDraftUndo("_e");
  return placed;
}

int DraftkitSrv::makeDetailView(int leaderMode, const char* detailName, double heightFactor) {
  DetailViewMaker maker;
  return maker.makeCallout(leaderMode, detailName, heightFactor);
}

namespace {

void circleDetail(const ads_point picked, double givenScale) {
  const CTQPoint3d centre = fromAds(picked);
  DetailState& state = tqDetailState();
  state.clearHandles();
  tqDraftUndo("_g");
  // The detail's reference lies on layer 0 and is dragged and recorded there; a lock on it stays.
  LocksLifted zero("0");
  onLayer(kDetailAidLayer);
  const CTQEname circle = tqDetailCircle(centre, 1.0);
  restoreLayer();
  CTQPoint3d r;
  if (circle.isNull() || drag(5, kCreateMsgSize, circle, centre, r, 0) != RTNORM) {
    abandonGroup();
    return;
  }
  CTQPolyline boundary;
  boundary.open(circle);
  DetailViewMaker maker;
  maker.givenScale = givenScale;
  if (!maker.createDetail(boundary, centre)) {
    abandonGroup();
    return;
  }
  CTQBlockDef marker;
  if (marker.openOrLoad(kDetailMarkerBlock, kDetailMarkerBlock)) {
    boundary.erase();
    onLayer(kDetailAidLayer);
    const double radius = centre.distanceTo(r);
    CTQBlock reference;
    if (reference.createInsert(kDetailMarkerBlock, toWcs(centre), 0.0, radius, radius, radius, 0))
      maker.storeLastHandle(state.detailHandles[kDetailFrame]);
    restoreLayer();
  } else {
    state.detailHandles[kDetailFrame] = boundary.getHandle();
  }
  recordAndGroup();
  tqDraftUndo("_e");
}

void rectangleDetail(const ads_point first, double givenScale) {
  ads_point other;
  if (acedGetCorner(first, tqDraftMessage(kCreateMsgOtherCorner), other) != RTNORM) return;
  DetailState& state = tqDetailState();
  state.clearHandles();
  const CTQPoint3d c1 = fromAds(first), c2 = fromAds(other);
  const CTQPoint3d a(c2.x, c1.y, c1.z), b(c1.x, c2.y, c1.z);
  CTQPointArray points;
  for (const CTQPoint3d& p : {c1, a, CTQPoint3d(c2.x, c2.y, c1.z), b}) points.Add(toWcs(p));
  const CTQPoint3d centre = c1.midPoint(CTQPoint3d(c2.x, c2.y, c1.z));
  tqDraftUndo("_g");
  LocksLifted zero("0");   // as for the round detail
  DetailViewMaker maker;
  maker.givenScale = givenScale;
  onLayer(kDetailAidLayer);
  CTQPolyline rectangle;
  TQUtilsSrv* utils = tqUtilsSrv();
  const int made = rectangle.create(toWcs(c1), points, utils ? utils->getUcsZDir() : CTQPoint3d(0, 0, 1));
  if (made) {
    rectangle.setClosed(1);
    rectangle.update();
    maker.storeLastHandle(state.detailHandles[kDetailFrame]);
  }
  restoreLayer();
  // A failure undoes the whole group, the rectangle and whatever was made before it.
  if (!made || !maker.createDetail(rectangle, centre)) {
    abandonGroup();
    return;
  }
  recordAndGroup();
  tqDraftUndo("_e");
}

// A detail whose outline starts as a circle or a rectangle; the first prompt may switch it.
void makeDetailView(bool circle) {
  double scale = 0.0;
  ads_point first;
  if (askOutlineStart(circle, scale, first) != RTNORM) return;
  if (circle) circleDetail(first, scale);
  else rectangleDetail(first, scale);
}

}  // namespace

void cmdDetailCircle() { makeDetailView(true); }

void cmdDetailRectangle() { makeDetailView(false); }

void cmdDetailEllipse() { acutPrintf("\nNot implemented yet!"); }
