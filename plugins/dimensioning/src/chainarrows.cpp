// The chain arrow settings and the joining of two neighbouring dimensions.
#include "chainarrows.h"

#include <cmath>
#include <memory>

#include "cad/blocks.h"
#include "cad/dimensions.h"
#include "cad/entlist.h"
#include "cad/surfaces.h"
#include "cad/tables.h"
#include "common/blockdef.h"
#include "common/blockref.h"
#include "common/dimkinds.h"
#include "common/kernelsrv.h"
#include "common/wrapperarrays.h"

namespace {

// The tip of an arrowhead entity and the direction it points in; false for other entities.
bool arrowTip(CTQEntity& entity, CTQPoint3d& tip, CTQPoint3d& direction) {
  const CString type = entity.getType();
  if (type.CompareNoCase("SOLID") == 0) {
    CTQPoint3d a, b;
    // Corners 0 and 1 are the base of the arrowhead and corner 2 is its tip. With the base at (0,
    // 1) and (0, -1) and the tip at (3, 0), the direction is (3, 0). It is not normalised, as the
    // callers use just the sign of a dot product.
    if (!entity.getCornerPoint(0, a) || !entity.getCornerPoint(1, b) || !entity.getCornerPoint(2, tip)) return false;
    direction = tip - a.midPoint(b);
    return true;
  }
  if (type.CompareNoCase("INSERT") == 0) {
    CTQBlock* reference = CTQBlock::cast(&entity);
    if (!reference) return false;
    tip = reference->getPosition();
    const double angle = reference->getRotation();
    direction = CTQPoint3d(std::cos(angle), std::sin(angle), 0.0);
    return true;
  }
  return false;
}

// The caller owns the result. The object is released from its holder only after the cast succeeds,
// so an object of another kind is deleted here and null comes back.
CTQDimension* openDimension(const CTQEname& name) {
  std::unique_ptr<CTQObject> object(CTQObject::createFromName(name));
  CTQDimension* dimension = object ? CTQDimension::cast(object.get()) : nullptr;
  if (dimension) object.release();
  return dimension;
}

}  // namespace

// Without the kernel service the defaults stand: fit 4, DIMTOFL 0 and no block. A setting that
// can't be read likewise keeps its own default.
CTQDimChainArrows::CTQDimChainArrows() {
  TQKernelSrv* kernel = tqKernelSrv();
  if (!kernel) return;
  int value = 0;
  if (kernel->getProfileInt("DIMSTYLE", "_zlq_dimfit_cont", &value)) m_fitMode = value;
  // Brought down to 0 or 1, so that adjustPair can compare it directly with a dimension's
  // override.
  if (kernel->getProfileBool("DIMSTYLE", "_zlq_dimtofl_cont", &value)) m_dimtofl = value ? 1 : 0;
  CString block;
  if (kernel->getProfileString("DIMSTYLE", "_zlq_dimblk_cont", block)) m_block = block;
  loadBlock();
}

CTQDimChainArrows::CTQDimChainArrows(int fitMode, int dimtofl, const CString& block)
    : m_fitMode(fitMode), m_dimtofl(dimtofl), m_block(block) {
  loadBlock();
}

void CTQDimChainArrows::loadBlock() {
  // Built-in arrows ("_DOTSMALL") are made by the host; others come from the block folder.
  if (isValidBlock(m_block) && m_block[0] != '_') {
    CTQBlockDef definition;
    definition.openOrLoad(m_block, m_block);
  }
}

bool CTQDimChainArrows::isValidBlock(const CString& name) { return !name.IsEmpty() && name != "-1" && name != "."; }

int CTQDimChainArrows::definitionPoints(CTQDimension& dimension, CTQPoint3d& first, CTQPoint3d& second) {
  if (CTQAlignedDimension* linear = CTQAlignedDimension::cast(&dimension)) {
    first = linear->getExtensionPoint1();
    second = linear->getExtensionPoint2();
    return 1;
  }
  if (CTQ3PointAngularDimension* angular = CTQ3PointAngularDimension::cast(&dimension)) {
    // The extension points of two neighbours may lie at different distances from the vertex, so
    // both are carried out to the arc, where the arrow tips are. With the vertex at (0, 0), radius
    // 5 and an extension point at (2, 0), the result is (5, 0).
    const CTQPoint3d vertex = angular->getDefinitionPoint2();
    const double radius = angular->getDefinitionPoint().distanceTo(vertex);
    first = vertex + (angular->getExtensionPoint1() - vertex).normal() * radius;
    second = vertex + (angular->getExtensionPoint2() - vertex).normal() * radius;
    return 1;
  }
  if (CTQ2LineAngularDimension* angular = CTQ2LineAngularDimension::cast(&dimension)) {
    first = angular->getDefinitionPoint();
    second = angular->getExtensionPoint2();
    return 1;
  }
  return 0;
}

bool CTQDimChainArrows::arrowsOutside(CTQEntityArray& blockEntities) {
  CTQPoint3d firstTip, direction, secondTip, unused;
  int found = 0;
  for (int i = 0; i < blockEntities.GetSize() && found < 2; ++i) {
    if (found == 0 && arrowTip(*blockEntities[i], firstTip, direction))
      found = 1;
    else if (found == 1 && arrowTip(*blockEntities[i], secondTip, unused))
      found = 2;
  }
  // Measured against the way from the first tip to the second. With tips at 0 and 10, an arrow
  // between the extension lines points along -x at the first tip, giving a negative product; one
  // drawn outside points along +x, giving a positive one. Fewer than two arrowheads count as not
  // outside.
  return found == 2 && direction.dotProduct(secondTip - firstTip) >= 0.0;
}

void CTQDimChainArrows::applyFit(CTQDimension& dimension) const {
  dimension.setFitMode(m_fitMode);
  dimension.setDimtofl(m_dimtofl);
}

bool CTQDimChainArrows::arrowsOutside(CTQDimension& dimension) {
  // A dimension is drawn again whenever it is written; one changed here is written first.
  if (!dimension.isUpToDate()) dimension.update();
  // The first two arrowheads straight from the objects of the dimension's block: a chain asks
  // this of every dimension, and the block's value lists are not needed for it.
  ads_name name;
  dimension.getEntityName().getAdsName(name);
  AcDbObjectId id, blockId;
  AcDbDimension* object = nullptr;
  if (acdbGetObjectId(id, name) != Acad::eOk || acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk) return false;
  // Only the block's id is needed from the dimension, so it is closed before the block is opened.
  blockId = object->dimBlockId();
  object->close();
  AcDbBlockTableRecord* record = nullptr;
  if (blockId.isNull() || acdbOpenObject(record, blockId, AcDb::kForRead) != Acad::eOk) return false;
  AcDbBlockTableRecordIterator* iterator = nullptr;
  // The two flags start at the first entity and skip erased ones. The iterator belongs to this
  // method and is deleted after the loop.
  const Acad::ErrorStatus es = record->newIterator(iterator, true, true);
  record->close();
  if (es != Acad::eOk || !iterator) return false;
  CTQPoint3d tips[2], direction;
  int found = 0;
  for (; !iterator->done() && found < 2; iterator->step()) {
    AcDbEntity* entity = nullptr;
    // Nothing was opened in this case, so there is nothing to close, and the loop header still
    // steps on.
    if (iterator->getEntity(entity, AcDb::kForRead) != Acad::eOk || !entity) continue;
    if (AcDbSolid* solid = AcDbSolid::cast(entity)) {
      AcGePoint3d a, b, tip;
      solid->getPointAt(0, a);
      solid->getPointAt(1, b);
      solid->getPointAt(2, tip);
      tips[found] = CTQPoint3d(tip.x, tip.y, tip.z);
      // The tip is stored before the count goes up, and the direction is taken from the first
      // arrowhead alone, as in the test on an entity array.
      if (found++ == 0) direction = tips[0] - CTQPoint3d((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
    } else if (AcDbBlockReference* reference = AcDbBlockReference::cast(entity)) {
      const AcGePoint3d at = reference->position();
      tips[found] = CTQPoint3d(at.x, at.y, at.z);
      if (found++ == 0) direction = CTQPoint3d(std::cos(reference->rotation()), std::sin(reference->rotation()), 0.0);
    }
    entity->close();
  }
  delete iterator;
  return found == 2 && direction.dotProduct(tips[1] - tips[0]) >= 0.0;
}

// Opens both dimensions for the length of this call. The remembered answer is keyed by entity name
// and not by wrapper, so it also serves pairs given by name.
int CTQDimChainArrows::adjustPair(const CTQEname& firstName, const CTQEname& secondName) {
  std::unique_ptr<CTQDimension> first(openDimension(firstName));
  std::unique_ptr<CTQDimension> second(openDimension(secondName));
  if (!first || !second) return 0;
  return adjustPair(*first, *second);
}

int CTQDimChainArrows::adjustPair(CTQDimension& firstDimension, CTQDimension& secondDimension) {
  CTQDimension* first = &firstDimension;
  CTQDimension* second = &secondDimension;
  const CTQEname firstName = first->getEntityName(), secondName = second->getEntityName();
  CTQPoint3d a1, a2, b1, b2;
  // Both kinds are checked before anything is written, so an unsupported pair is left untouched.
  if (!definitionPoints(*first, a1, a2) || !definitionPoints(*second, b1, b2)) return 0;
  // The fit has to be written before the arrows are tested, because it decides where they are
  // drawn.
  for (CTQDimension* d : {first, second}) {
    int fit = -1, tofl = -1;
    d->overrides().getDimFit(fit);
    d->overrides().getIntOverride(172, tofl);
    if (fit == m_fitMode && tofl == m_dimtofl) continue;   // already so: nothing to write
    applyFit(*d);
    d->update();
  }
  // The first of this pair was the second of the last one: its answer stands unless it changed.
  const bool firstOutside = firstName == m_lastTested && m_lastUnchanged ? m_lastOutside : arrowsOutside(*first);
  const bool secondOutside = arrowsOutside(*second);
  m_lastTested = secondName;
  m_lastOutside = secondOutside;
  // Holds for now, since the early return below changes nothing more. It is withdrawn further down
  // if the second dimension is written again, because its drawing may then differ from the one
  // tested.
  m_lastUnchanged = true;
  if (!firstOutside || !secondOutside) return 1;
  const CTQTol tol;
  const bool valid = isValidBlock(m_block);
  // The chain's block goes to whichever ends coincide, and the first match wins. For dimensions
  // from 0 to 10 and from 10 to 25, a2 equals b1, so the first gets it at its second arrow and the
  // second at its first arrow. Pairs without a common point keep their arrows.
  if (valid) {
    if (a1.isEqualWithin(b1, tol)) {
      first->setFirstArrowBlock(m_block);
      second->setFirstArrowBlock(m_block);
    } else if (a1.isEqualWithin(b2, tol)) {
      first->setFirstArrowBlock(m_block);
      second->setSecondArrowBlock(m_block);
    } else if (a2.isEqualWithin(b1, tol)) {
      first->setSecondArrowBlock(m_block);
      second->setFirstArrowBlock(m_block);
    } else if (a2.isEqualWithin(b2, tol)) {
      first->setSecondArrowBlock(m_block);
      second->setSecondArrowBlock(m_block);
    }
  }
  // DIMTIX keeps the text between the extension lines. This applies even when there is no valid
  // block or no common point.
  if (m_fitMode < 4) {
    first->setDimtix(1);
    second->setDimtix(1);
  }
  if (!first->isUpToDate()) first->update();
  if (!second->isUpToDate()) {
    second->update();
    m_lastUnchanged = false;
  }
  return 1;
}
