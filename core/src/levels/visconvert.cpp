// The conversion of a drawing's visibility for the light host (mode 0) and back (mode 1):
// outlines get a thickness, regions and 2D solids are raised just under its top, and block
// references carry their level as their z scale factor.
#include <cmath>

#include "cad/blocks.h"
#include "cad/curves.h"
#include "cad/hatch.h"
#include "cad/input.h"
#include "cad/lisp.h"
#include "cad/polylines.h"
#include "cad/surfaces.h"
#include "cad/text.h"
#include "cad/transactions.h"
#include "common/uisrv.h"
#include "common/utilssrv.h"
#include "core/kernel.h"
#include "core/objectxdata.h"
#include "core/visibility.h"

namespace {

// Just below 1.0, the thickness that ordinary outlines get, so filled areas end slightly under the
// top of their outlines.
const double kRegionShift = 0.99;

void moveBy(AcDbEntity* entity, double dz) { entity->transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 0, dz))); }

// The thickness values of a mode: from and to.
struct Thickness {
  double from, to;
};

// Unless always is set, the value changes only if it equals t.from exactly, so a thickness of 5
// set by the user stays. Going back works because the same value that was written is compared.
template <class T>
void convertThickness(T* entity, Thickness t, bool always) {
  if (always || entity->thickness() == t.from) entity->setThickness(t.to);
}

// The mark of drawings exported for the light host: [Compactibility] ExportLTDwgMark of the
// module's INI file, else the first mark of the light host's drawings.
int exportMark() {
  CTQKernel& kernel = tqKernel();
  int mark = kernel.ltAppDwgMarks.GetSize() > 0 ? kernel.ltAppDwgMarks[0] : 0;
  kernel.getProfileInt("Compactibility", "ExportLTDwgMark", &mark, kernel.iniFile);
  return mark;
}

}  // namespace

// The patterns must have been filled by readSettings before. With the default settings a text
// gives 100 and an outline 1.
double CTQVisibility::conversionThickness(const AcDbEntity* entity) const {
  const CString layer = tqEntityLayer(entity);
  // Texts, axes and hidden lines stand high.
  return matchesPattern(layer, 2) || matchesPattern(layer, 0) || matchesPattern(layer, 3) ? m_axisThickness : 1.0;
}

// Returns 2 for a block with a 3D solid or body, 1 for one with an entity on the visibility layer,
// and 0 for others or on failure. The first entity that fits either test ends the search. Nested
// references are not followed.
int CTQVisibility::classifyBlock(AcDbObjectId blockId) {
  TQUtilsSrv* utils = tqUtilsSrv();
  AcDbTransactionManager* manager = tqCurrentTransactions();
  // Started only if both services are there, so each early return happens with no transaction left
  // open. The entity pointers collected below belong to it and are not used after it ends.
  AcTransaction* tr = manager && utils ? manager->startTransaction() : nullptr;
  if (!tr) return 0;
  AcDbVoidPtrArray entities;
  int kind = 0;
  if (utils->collectBlockEntitiesById(tr, AcDbEntity::desc(), &entities, &blockId)) {
    for (int i = 0; i < entities.length(); ++i) {
      auto* entity = static_cast<AcDbEntity*>(entities[i]);
      if (AcDb3dSolid::cast(entity) || AcDbBody::cast(entity)) {
        kind = 2;
        break;
      }
      if (matchesPattern(tqEntityLayer(entity), 4)) {
        kind = 1;
        break;
      }
    }
  }
  manager->endTransaction();
  return kind;
}

int CTQVisibility::classifyReference(AcDbBlockReference* reference) {
  return reference ? classifyBlock(reference->blockTableRecord()) : 0;
}

// Mode 0 converts for the light host and mode 1 converts back. Block references exchange level and
// z scale; other entities change thickness or elevation. Returns 0 for an entity that is
// deliberately left alone or could not be converted.
int CTQVisibility::convertEntity(AcDbEntity* entity, int mode, int first) {
  const double t = conversionThickness(entity);
  if (auto* reference = AcDbBlockReference::cast(entity)) {
    const int kind = classifyReference(reference);
    // References to blocks with real 3D bodies stay as they are in both modes.
    if (kind == 2) return 0;
    const AcGePoint3d position = reference->position();
    // Lifted references go back to the base by their own height.
    if (mode == 1 && kind != 1 && (position.z == 1.0 || position.z == t)) moveBy(reference, -position.z);
    CTQZelkoObjectXData data(reference);
    double level = 0.0;
    const int hasLevel = data.getLevel(level);
    const AcGeScale3d scale = reference->scaleFactors();
    if (mode == 1 && kind == 1 && !hasLevel) {
      // The level is recovered from the z scale: with a level size of 0.1, a scale of 0.3 becomes
      // level 3. It has to be saved before the scale is reset below, or it would be lost.
      if (!data.setLevel(scale.sz / m_levelSize) || !data.save(reference)) return 0;
      // The z scale no longer carries a level and takes the x scale again.
      reference->setScaleFactors(AcGeScale3d(scale.sx, scale.sy, scale.sx));
      const AcGePoint3d p = reference->position();
      reference->setPosition(AcGePoint3d(p.x, p.y, 0.0));
    } else if (mode == 0 && hasLevel) {
      // getLevel left the cursor on the level's real, so this removes exactly that item. The
      // emptied block 110 stays and reads as no level.
      data.removeCurrent();
      if (!data.save(reference)) return 0;
      // The reverse of mode 1: level 3 with a level size of 0.1 gives a z scale of 0.3.
      reference->setScaleFactors(AcGeScale3d(scale.sx, scale.sy, level * m_levelSize));
    }
    return 1;
  }

  // In the blocks flagged as first, mode 0 converts just the entities that get the axis thickness.
  // The way back has no such limit.
  if (first && mode == 0 && t != m_axisThickness) return 0;
  // The mode swaps from and to, so the type branches below need no mode of their own for the
  // thickness.
  const Thickness thickness = mode == 0 ? Thickness{0.0, t} : Thickness{t, 0.0};
  const double lift = mode == 0 ? t : -t;

  if (auto* region = AcDbRegion::cast(entity)) {
    AcGePlane plane;
    // On the way back a region whose plane is known drops to elevation 0 from whatever height it
    // has. Without a plane the fixed shift is taken back instead.
    if (region->getPlane(plane) == Acad::eOk)
      moveBy(region, mode == 1 ? -plane.pointOnPlane().z : kRegionShift);
    else
      moveBy(region, mode == 0 ? kRegionShift : -kRegionShift);
  } else if (auto* solid = AcDbSolid::cast(entity)) {
    const double from = mode == 0 ? 0.0 : kRegionShift, to = mode == 0 ? kRegionShift : 0.0;
    AcGePoint3d p;
    if (solid->getPointAt(0, p) != Acad::eOk) return 0;
    const AcGeVector3d n = solid->normal();
    // Moves the solid only if it lies flat, faces straight up and is within 0.01 of the expected
    // elevation. In mode 1 a solid at 0.985 goes to 0, while one at 0.5 stays where it is.
    if (std::fabs(p.z - from) <= 0.01 && n.x == 0.0 && n.y == 0.0 && n.z == 1.0) {
      // A 2D solid is plane: its corners share the elevation.
      for (int i = 0; i < 4; ++i) {
        AcGePoint3d corner;
        if (solid->getPointAt(i, corner) != Acad::eOk) continue;
        corner.z = to;
        solid->setPointAt(i, corner);
      }
    }
  } else if (auto* ellipse = AcDbEllipse::cast(entity)) {
    // Ellipses and hatches are lifted by the full amount instead of being given a thickness, and
    // only from the exact elevation that the mode expects.
    if (ellipse->center().z == thickness.from) moveBy(ellipse, lift);
  } else if (auto* hatch = AcDbHatch::cast(entity)) {
    if (hatch->elevation() == thickness.from) moveBy(hatch, lift);
  } else if (auto* lw = AcDbPolyline::cast(entity)) {
    convertThickness(lw, thickness, false);
  } else if (auto* line = AcDbLine::cast(entity)) {
    // Lines and arcs are set without a look at their present thickness, so a value of their own is
    // not kept.
    convertThickness(line, thickness, true);
  } else if (auto* arc = AcDbArc::cast(entity)) {
    convertThickness(arc, thickness, true);
  } else if (auto* circle = AcDbCircle::cast(entity)) {
    convertThickness(circle, thickness, false);
  } else if (auto* polyline = AcDb2dPolyline::cast(entity)) {
    convertThickness(polyline, thickness, false);
  } else if (auto* text = AcDbText::cast(entity)) {
    convertThickness(text, thickness, false);
  } else if (auto* point = AcDbPoint::cast(entity)) {
    convertThickness(point, thickness, false);
  } else if (auto* shape = AcDbShape::cast(entity)) {
    convertThickness(shape, thickness, false);
  } else if (auto* trace = AcDbTrace::cast(entity)) {
    convertThickness(trace, thickness, false);
  }
  return 1;
}

// Viewports are not converted. Entities may arrive open for read and are upgraded here, so
// convertEntity can count on write access.
int CTQVisibility::convertObject(AcDbObject* object, int mode, int first) {
  auto* entity = AcDbEntity::cast(object);
  if (!entity || AcDbViewport::cast(entity)) return 0;
  if (!entity->isWriteEnabled() && entity->upgradeOpen() != Acad::eOk) return 0;
  return convertEntity(entity, mode, first);
}

// The result tells whether the entities could be collected, not whether each of them was
// converted.
int CTQVisibility::convertBlock(AcTransaction* tr, AcDbObjectId blockId, int mode, int first) {
  TQUtilsSrv* utils = tqUtilsSrv();
  AcDbVoidPtrArray entities;
  if (!utils || !utils->collectBlockEntitiesById(tr, AcDbEntity::desc(), &entities, &blockId)) return 0;
  for (int i = 0; i < entities.length(); ++i) convertObject(static_cast<AcDbObject*>(entities[i]), mode, first);
  return 1;
}

// One transaction spans all blocks, and convertEntity opens further ones inside it to classify
// references. Returns 0 if the services, the block list or the transaction can't be had.
int CTQVisibility::convertDrawing(int mode) {
  TQUtilsSrv* utils = tqUtilsSrv();
  AcDbObjectIdArray blocks;
  if (!utils || !utils->getBlockIds(&blocks)) return 0;
  AcDbTransactionManager* manager = tqCurrentTransactions();
  AcTransaction* tr = manager ? manager->startTransaction() : nullptr;
  if (!tr) return 0;
  // Zero means the meter was set up; otherwise the loop runs without it and the status bar is not
  // restored.
  const int meter = acedSetStatusBarProgressMeter(tqKernel().getMessage(31), 0, blocks.length()) == 0;
  for (int i = 0; i < blocks.length(); ++i) {
    if (meter) acedSetStatusBarProgressMeterPos(i);
    // The first two ids of the list count as first, which limits what convertEntity does to them
    // in mode 0.
    convertBlock(tr, blocks[i], mode, i < 2 ? 1 : 0);
  }
  if (meter) acedRestoreStatusBar();
  // The mark is written for the light host alone; converting back leaves USERI2 as it is.
  if (mode == 0) utils->setVarInt("USERI2", exportMark());
  manager->endTransaction();
  return 1;
}

namespace {

void convertCommand(int mode) {
  TQUISrv* ui = tqUISrv();
  if (ui && ui->askYesNo(tqKernel().getMessage(27)) == 1) {
    CTQVisibility& engine = tqVisibility();
    // Read again for each conversion, because the layer patterns, the axis thickness and the level
    // size all come from there.
    engine.readSettings();
    engine.convertDrawing(mode);
  }
  acedRetVoid();
}

}  // namespace

void cmdVis2Lt() { convertCommand(0); }

void cmdVis2() { convertCommand(1); }
