// DIMQUICK: the selection, its geometry layers, the arrangement (a keyword or the settings
// dialog), the base point and direction, and the outline's elements.
#include <cstring>
#include <memory>

#include "autodimdlg.h"
#include "cad/commands.h"
#include "cad/input.h"
#include "cad/selection.h"
#include "chainspacing.h"
#include "common/blockdef.h"
#include "common/blockref.h"
#include "common/curves.h"
#include "common/kernelsrv.h"
#include "common/layersrv.h"
#include "common/pickfirst.h"
#include "common/polylines.h"
#include "common/resbuflist.h"
#include "common/uisrv.h"
#include "common/utilssrv.h"
#include "common/wrapperarrays.h"
#include "dimmessages.h"
#include "quickdim.h"

namespace {

// Takes a selection and turns it into outline elements ready for dimensioning. run() gathers the
// selection's layer names in upper case, narrows them to the geometry layers, asks for
// arrangement, base point and direction, then breaks the entities down into lines, arcs and
// circles and calls dimension(). The order counts, because buildElements filters by the layers
// found earlier and askDirection switches on the arrangement. The chamfer edge limit passes from
// one command object to the next through a static that the constructor reads and the destructor
// writes.
constexpr double kQuarterTurn = 1.5707963267948966;
constexpr int kMsgBasePoint = 108, kMsgSelect = 71, kMsgNothing = 72, kMsgNoLayer = 73, kMsgArrangement = 74,
              kQuickMsgKeywords = 75, kMsgAxis = 76, kMsgNotALine = 77, kMsgSide = 78, kQuickMsgAngle = 79,
              kMsgNoDistance = 121;
// The arrangement of keywords 1 to 6 of the keyword list.
constexpr int kKeywordArrangement[] = {-1, 0, 1, 2, 4, 3, 5};

// The comparison is exact, so callers must pass upper-case names for differently cased ones to
// count as duplicates.
void addUniqueName(CStringList& list, const CString& name) {
  if (!list.Find(name)) list.AddTail(name);
}

// The layers of the entity and, for a reference, of its block's entities (not again inside a
// reference that closes a cycle).
void collectBlockLayers(CTQEntity& entity, CStringList& layers, int depth, CTQBlockWalk& walk) {
  CString layer = entity.getLayer();
  layer.MakeUpper();
  addUniqueName(layers, layer);
  CTQBlock* reference = CTQBlock::cast(&entity);
  // The depth limit bounds the recursion besides the cycle check. Nothing after this line may
  // return without leave(), since enter has succeeded by then.
  if (!reference || depth > 32 || !walk.enter(*reference)) return;
  std::unique_ptr<CTQBlockDef> definition(reference->getBlockDef());
  CTQEntityArray parts;
  if (definition) definition->getEntities(parts);
  for (int i = 0; i < parts.GetSize(); ++i) collectBlockLayers(*parts[i], layers, depth + 1, walk);
  walk.leave();
}

}  // namespace

CTQQuickDim::CTQQuickDim() {
  TQKernelSrv* kernel = tqKernelSrv();
  TQUtilsSrv* utils = tqUtilsSrv();
  if (kernel) {
    const double s = kernel->getScale();
    // A scale of zero would make the spacing below zero too, so it counts as 1.
    m_scale = s == 0.0 ? 1.0 : s;
    double angle = 0.0;
    if (kernel->getProfileAngle("Dimstyle", "_zlq_dimdiamangle", &angle)) m_diameterAngle = angle;
  }
  // The value -1.0 marks the static as not set yet; only then does the drawing standard choose the
  // limit.
  if (s_maxChamferEdge == -1.0)
    s_maxChamferEdge = kernel && kernel->getStandardName().CompareNoCase("ANSI") == 0 ? 0.07 : 14.2;
  m_maxChamferEdge = s_maxChamferEdge;
  double dimdli = 8.0;
  if (!utils || !utils->getVarReal("DIMDLI", &dimdli)) dimdli = 8.0;
  // With DIMDLI 3.75 and scale 2 the spacing is 7.5.
  m_spacing = dimdli * m_scale;
  if (utils) {
    m_ucsX = utils->getUcsXDir().normal();
    m_ucsY = utils->getUcsYDir().normal();
    m_ucsZ = utils->getUcsZDir().normal();
  }
  // Uses the UCS axes read just above, so it has to follow them.
  m_horizontal = m_ucsX.angleTo(CTQPoint3d(1, 0, 0), m_ucsZ);
  setDirection(m_ucsY);
}

CTQQuickDim::~CTQQuickDim() { s_maxChamferEdge = m_maxChamferEdge; }

void CTQQuickDim::collectLayers(CTQEntityArray& entities, CStringList& layers) {
  // One walk serves the whole selection, and each top-level entity starts at depth 0.
  CTQBlockWalk walk;
  for (int i = 0; i < entities.GetSize(); ++i) collectBlockLayers(*entities[i], layers, 0, walk);
}

void CTQQuickDim::findGeometryLayers() {
  m_geometryLayers.RemoveAll();
  TQLayerSrv* layers = tqLayerSrv();
  // Without the layer service the list stays empty, even for layer 0, and run() then goes to the
  // settings dialog.
  if (!layers) return;
  for (int number : {0, 6}) {
    CString defined;
    if (!layers->getLayerName(number, &defined, 0)) continue;
    defined.MakeUpper();
    for (POSITION pos = m_selectedLayers.GetHeadPosition(); pos;) {
      const CString& selected = m_selectedLayers.GetNext(pos);
      // A match anywhere in the name is enough: a defined GEO finds a selected PART|GEO. The first
      // hit ends the search, so each number adds at most one layer.
      if (selected.Find(defined) >= 0) {
        addUniqueName(m_geometryLayers, selected);
        break;
      }
    }
  }
  if (m_selectedLayers.Find("0")) addUniqueName(m_geometryLayers, "0");
}

bool CTQQuickDim::isGeometryLayer(const CString& upperName) const { return m_geometryLayers.Find(upperName) != nullptr; }

void CTQQuickDim::buildElements(CTQEntityArray& entities) {
  CTQBlockWalk walk;
  buildElements(entities, walk);
}

void CTQQuickDim::buildElements(CTQEntityArray& entities, CTQBlockWalk& walk) {
  for (int i = 0; i < entities.GetSize(); ++i) {
    CTQEntity& entity = *entities[i];
    CString layer = entity.getLayer();
    layer.MakeUpper();
    const bool reference = CTQBlock::cast(&entity) != nullptr;
    // A reference on another layer is still opened while no element exists, because its pieces may
    // lie on geometry layers. After the first element such a reference is skipped, so the order of
    // the entities matters.
    if (!isGeometryLayer(layer) && !(reference && m_elements.empty())) continue;
    if (CTQArc* arc = CTQArc::cast(&entity)) {
      addElement(std::make_unique<CTQQuickDimArc>(this, arc->getStartPoint(), arc->getEndPoint(), arc->getCenter()));
    } else if (CTQCircle* circle = CTQCircle::cast(&entity)) {
      // An ellipse that casts to a circle ends here without an element, since one radius cannot
      // describe it.
      if (!CTQEllipse::cast(&entity))
        addElement(std::make_unique<CTQQuickDimCircle>(this, circle->getCenter(), circle->getRadius()));
    } else if (CTQLine* line = CTQLine::cast(&entity)) {
      addElement(std::make_unique<CTQQuickDimLine>(this, line->getStartPoint(), line->getEndPoint()));
    } else if (reference || CTQLWPolyline::cast(&entity) || CTQPolyline::cast(&entity)) {
      CTQBlock* block = CTQBlock::cast(&entity);
      if (block && !walk.enter(*block)) continue;
      CTQEntityArray pieces;
      entity.explode(pieces);
      buildElements(pieces, walk);
      // The pieces serve only as input for the recursion above, so they are erased after it.
      pieces.eraseAll();
      if (block) walk.leave();
    }
  }
}

int CTQQuickDim::askArrangement(bool haveLayers) {
  int index = 0;
  if (haveLayers) {
    TQUISrv* ui = tqUISrv();
    if (!ui || !ui->getKword(tqDimMessage(kMsgArrangement), tqDimMessage(kQuickMsgKeywords), &index, nullptr, nullptr, 1))
      return 0;
  } else {
    acutPrintf("%s\n", tqDimMessage(kMsgNoLayer));
  }
  if (index >= 1 && index <= 6) {
    // The table swaps two entries: keyword 4 gives arrangement 4, but keyword 5 gives 3 and
    // keyword 3 gives 2.
    m_arrangement = kKeywordArrangement[index];
    return 1;
  }
  // Reached without geometry layers, or with an index outside 1 to 6.
  return tqRunAutoDimDialog(*this) ? 1 : 0;
}

int CTQQuickDim::pickAxis(bool sidePoint) {
  TQUISrv* ui = tqUISrv();
  resbuf* segment = ui ? ui->nentSelPSegment(tqDimMessage(kMsgAxis)) : nullptr;
  if (!segment) return 0;
  CTQResbufList picked;
  picked.attach(segment);
  const resbuf* type = picked.find(0);
  const resbuf* p10 = picked.find(10);
  const resbuf* p11 = picked.find(11);
  if (!type || !type->resval.rstring || strcasecmp(type->resval.rstring, "LINE") != 0 || !p10 || !p11) {
    acutPrintf("%s", tqDimMessage(kMsgNotALine));
    return 0;
  }
  // The picked ends are converted to world coordinates, like the UCS axes that askDirection uses.
  const CTQPoint3d first = tqUcsToWcs(tqPoint3dFromAds(p10->resval.rpoint));
  const CTQPoint3d second = tqUcsToWcs(tqPoint3dFromAds(p11->resval.rpoint));
  if (first.isEqualWithin(second, m_tol)) return 0;
  CTQPoint3d d = second - first;
  if (sidePoint) {
    ads_point at;
    if (ui->getPointNoBase(tqDimMessage(kMsgSide), at) != 1) return 0;
    const CTQPoint3d side = tqUcsToWcs(tqPoint3dFromAds(at));
    // Turns the direction towards the picked side. For an axis from (0,0) to (10,0) and a side
    // point (2,5), the first end is nearer, so the direction becomes (-10,0).
    if (side.distanceTo(first) < side.distanceTo(second)) d = d.negated();
  }
  m_basePoint = first.midPoint(second);   // on the axis, which diameters are paired about
  setDirection(d);
  return 1;
}

int CTQQuickDim::askDirection() {
  switch (m_arrangement) {
    case kSymmetric:
    case kHalfDiameters:
      return pickAxis(true);
    case kStepDiameters:
      return pickAxis(false);
    default: {
      TQUISrv* ui = tqUISrv();
      // A quarter turn from the UCS X axis is the UCS Y direction.
      double angle = kQuarterTurn;
      if (!ui || ui->getAngleNoBase(tqDimMessage(kQuickMsgAngle), &angle, nullptr) != 1) return 0;
      CTQPoint3d d = m_ucsX;
      d.rotateBy(angle, m_ucsZ);
      setDirection(d);
      return 1;
    }
  }
}

int CTQQuickDim::run() {
  acutPrintf("%s", tqDimMessage(kMsgSelect));
  ads_name set = {0, 0};
  const int selected = tqSSGet(nullptr, set);
  if (selected == RTCAN) return 1;
  CTQEntityArray entities;
  // Any other status leaves the array empty and ends in the message below.
  if (selected == RTNORM) {
    entities.setFromSelectionSet(set);
    acedSSFree(set);
  }
  if (entities.GetSize() == 0) {
    acutPrintf("%s", tqDimMessage(kMsgNothing));
    return 1;
  }
  m_selectedLayers.RemoveAll();
  collectLayers(entities, m_selectedLayers);
  findGeometryLayers();
  if (!askArrangement(!m_geometryLayers.IsEmpty())) return 1;
  // The arrangements that pick an axis get their base point in pickAxis instead.
  if (m_arrangement == kBaseline || m_arrangement == kOrdinate) {
    TQUISrv* ui = tqUISrv();
    ads_point at;
    if (!ui || ui->getPointNoBase(tqDimMessage(kMsgBasePoint), at) != 1) return 1;
    m_basePoint = tqUcsToWcs(tqPoint3dFromAds(at));
  }
  if (!askDirection()) return 1;
  // Must be empty before building, because buildElements tests it to decide on references off the
  // geometry layers.
  m_elements.clear();
  buildElements(entities);
  m_made = 0;
  // dimension() can succeed without making anything, hence the separate test of the count.
  if (m_elements.empty() || !dimension() || m_made == 0) {
    acutPrintf("%s", tqDimMessage(kMsgNoDistance));
    return 3;
  }
  return 1;
}

void cmdDimquick() {
  tqDimWatchOff();
  {
    // The block destroys the object, and so stores the chamfer limit, before the watch is switched
    // on again.
    CTQQuickDim quick;
    quick.run();
  }
  tqDimWatchOn();
}

AcRxFunctionPtr tqDimQuickCommand(const char* name) {
  if (!name) return nullptr;
  if (std::strcmp(name, "DIMQUICK") == 0) return cmdDimquick;
  if (std::strcmp(name, "DIMBASEEDIT") == 0) return cmdDimbaseedit;
  if (std::strcmp(name, "DIMCONTEDIT") == 0) return cmdDimcontedit;
  return nullptr;
}
