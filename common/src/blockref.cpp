// The block reference wrapper: references with attributes placed by the reference's
// transformation (base point included), attributes read through the host's iterator, explode
// into placed copies of the definition's entities, and copies with their attributes.
#include "common/blockref.h"

#include <algorithm>
#include <cmath>

#include "cad/blocks.h"
#include "cad/clone.h"   // kMostExploded
#include "cad/polylines.h"   // the attribute iterator
#include "cad/entlist.h"
#include "common/blockdef.h"
#include "common/pickfirst.h"
#include "common/records.h"
#include "common/wrapperarrays.h"
#include "common/wrappers.h"
#include "listitems.h"

using namespace tqlist;

namespace {

// The list of an attribute definition as the list of a new attribute: its identity, owner,
// subclass markers, reactors and prompt dropped, its type changed.
resbuf* attributeListFrom(CTQAttributeDef& definition) {
  // The application name "*" asks for the extended data of every application, so that the new
  // attribute carries it too.
  resbuf* apps = acutBuildList(RTSTR, "*", RTNONE);
  CTQResbufList list(tqEntGetX(definition.getEntityName(), apps));
  acutRelRb(apps);
  int inReactors = 0;
  for (list.first(); !list.isEnd();) {
    resbuf* item = list.getCurrent();
    const int code = item->restype;
    // A 102 opening with "{" starts a group and the closing "}" ends it, so in 102
    // "{ACAD_REACTORS", 330, 102 "}" all three items go. Whatever else stands between the braces
    // goes as well.
    if (code == 102) inReactors = item->resval.rstring && item->resval.rstring[0] == '{';
    // Extended data starts at -3 and is kept whole; the codes behind it are not examined.
    if (code == -3) break;
    if (code == -1 || code == 5 || code == 330 || code == 100 || code == 102 || code == 3 || inReactors) {
      list.removeCurrent();
      // The loop counts on removeCurrent to move the cursor to the following item; a next() here
      // would skip one.
      continue;
    }
    list.next();
  }
  if (list.find(0)) list.setString(0, "ATTRIB");
  resbuf* result = list.getList();
  // The chain is detached so that the local list does not free it; it now belongs to the caller.
  list.detach();
  return result;
}

// The text of the reference's name before its first "|" is the external reference's prefix.
CString afterBar(const CString& name) {
  // "WALL|DASHED" has its bar at 4 and gives "DASHED". A name without a bar (-1) or with one in
  // front (0) gives an empty text, which the callers read as "not from an external reference".
  const int bar = name.Find('|');
  return bar > 0 ? name.Mid(bar + 1) : CString();
}

// Copies the external reference's linetype record under the short name (flags 16 and 32
// cleared) without writing the record itself.
void copyLinetype(CTQLinetype& xrefLinetype, const CString& shortName) {
  // A linetype already in the drawing under the short name is used as it is.
  if (tqLinetypeExists(shortName)) return;
  // Bits 16 and 32 mark a record as dependent on an external reference and as resolved. Flags of
  // 49 become 1.
  if (xrefLinetype.find(70)) xrefLinetype.setInt(70, static_cast<short>(xrefLinetype.getInt() & ~(16 | 32)));
  xrefLinetype.duplicateAsWithXData(shortName);
  // Marking the wrapper up to date keeps the cleared flags in its list and away from the external
  // reference's record.
  xrefLinetype.setUpToDate(1);
}

// Moves an external reference's entity onto the layer and linetype of the short names, making
// the records when missing; the definition's entity is not written.
void mapXrefNames(CTQEntity& entity) {
  const CString linetype = entity.getLinetype(), shortLinetype = afterBar(linetype);
  CTQLinetype xrefLinetype;
  if (!shortLinetype.IsEmpty() && xrefLinetype.open(linetype)) {
    entity.putString(6, shortLinetype);
    // The new name stands only in the wrapper's list. explodeWith duplicates the wrapper
    // afterwards, and that is how the name reaches the copy.
    entity.setUpToDate(1);
    copyLinetype(xrefLinetype, shortLinetype);
  }
  const CString layer = entity.getLayer(), shortLayer = afterBar(layer);
  CTQLayer xrefLayer;
  if (shortLayer.IsEmpty() || !xrefLayer.open(layer)) return;
  const CString layerLinetype = xrefLayer.getLinetype();
  CTQLinetype layerXrefLinetype;
  if (!layerXrefLinetype.open(layerLinetype)) return;
  // A layer linetype without a prefix, such as "Continuous", keeps its name.
  const CString shortLayerLinetype = afterBar(layerLinetype).IsEmpty() ? layerLinetype : afterBar(layerLinetype);
  entity.putString(8, shortLayer);
  entity.setUpToDate(1);
  // The linetype is made before the layer, whose group 6 refers to it by name.
  copyLinetype(layerXrefLinetype, shortLayerLinetype);
  if (!tqLayerExists(shortLayer)) {
    xrefLayer.setString(6, shortLayerLinetype);
    // Zero flags also drop the frozen and locked bits, so the new layer starts thawed and
    // unlocked.
    xrefLayer.setInt(70, 0);
    xrefLayer.duplicateAsWithXData(shortLayer);
    xrefLayer.setUpToDate(1);
  }
}

}  // namespace

int CTQBlock::createInsert(const char* name, const CTQPoint3d& point, double rotation, double sx, double sy,
                           double sz, int withAttributes) {
  int attributes = 0;
  if (withAttributes) {
    // Group 66 must announce attributes only when the definition has some: a reference made with
    // 66 set stays incomplete until its attributes and the SEQEND written by appendAttributes have
    // followed.
    CTQBlockDef definition(name);
    attributes = definition.hasItems() && definition.hasAttributes();
  }
  setNewList(chain({stringItem(0, "INSERT"), stringItem(100, "AcDbEntity"), stringItem(100, "AcDbBlockReference"),
                    intItem(66, attributes), stringItem(2, name ? name : ""), pointItem(10, toOcs(point, tqZAxis)),
                    realItem(41, sx), realItem(42, sy), realItem(43, sz), realItem(50, rotation),
                    pointItem(210, tqZAxis)}));
  if (!make()) return attributes ? 0 : 1;
  return attributes ? appendAttributes() : 1;
}

int CTQBlock::createInsertFrom(CTQBlockDef& definition, const CTQPoint3d& point, double rotation, double sx,
                               double sy, double sz, int withAttributes) {
  return createInsert(definition.getName(), point, rotation, sx, sy, sz, withAttributes);
}

void CTQBlock::getDefinitionEntities(CTQEntityArray& entities) {
  if (CTQBlockDef* definition = getBlockDef()) {
    definition->getEntities(entities);
    delete definition;
  }
}

void CTQBlock::placeAttribute(CTQAttribute& attribute, CTQAttributeDef& definition, int position) {
  // The transformation already takes off the definition's base point, so the definition's
  // coordinates can be used directly. With position 0 only height and rotation are set. Height
  // follows the y scale alone: 2.5 under a y scale of 2 becomes 5.
  const CTQMatrix3d placement = getTransform();
  if (position) {
    attribute.setPosition(CTQPoint3d(definition.getPosition()).transformBy(placement));
    // The alignment point is group 11; it is carried over only when the definition has one.
    if (definition.find(11))
      attribute.setAlignmentPoint(CTQPoint3d(definition.getAlignmentPoint()).transformBy(placement));
  }
  attribute.setHeight(definition.getHeight() * getScale().y);
  attribute.setRotation(definition.getRotation() + getRotation());
}

// Expects the INSERT with group 66 to have been made just before, since the host attaches each
// ATTRIB to the reference still under construction. The SEQEND completes it, and its owner is the
// finished reference, on which this wrapper is then opened.
int CTQBlock::appendAttributes() {
  CTQEntityArray entities;
  getDefinitionEntities(entities);
  for (int i = 0; i < entities.GetSize(); ++i) {
    CTQAttributeDef* attdef = CTQAttributeDef::cast(entities[i]);
    if (!attdef) continue;
    CTQAttribute attribute;
    attribute.setNewList(attributeListFrom(*attdef));
    placeAttribute(attribute, *attdef, 1);
    acdbEntMake(attribute.getList());
  }
  CTQSeqEnd end;
  if (end.create(CTQEname())) open(end.getOwner());
  return hasItems();
}

int CTQBlock::syncAttributes(int placeToo) {
  CTQEntityArray attributes, entities;
  if (!getAttributes(attributes)) return 0;
  getDefinitionEntities(entities);
  for (int i = 0; i < entities.GetSize(); ++i) {
    CTQAttributeDef* attdef = CTQAttributeDef::cast(entities[i]);
    for (int k = 0; attdef && k < attributes.GetSize(); ++k) {
      auto* attribute = static_cast<CTQAttribute*>(attributes[k]);
      // Tags are compared without regard to case, and the first attribute that matches a
      // definition is the one adjusted. Attributes whose tag has no definition stay as they are.
      if (attribute->getTag().CompareNoCase(attdef->getTag()) != 0) continue;
      placeAttribute(*attribute, *attdef, placeToo == 1);
      break;
    }
  }
  return 1;
}

CTQPoint3d CTQBlock::getPosition() {
  // Group 10 is stored in the reference's own coordinate system, so it is turned into world
  // coordinates with the normal; setPosition goes the other way.
  CTQPoint3d position = groupPoint(10, tqOrigin);
  return position.transFromEcs(getNormal(), 0);
}

CTQScale3d CTQBlock::getScale() { return {groupReal(41, 1.0), groupReal(42, 1.0), groupReal(43, 1.0)}; }

CTQMatrix3d CTQBlock::getTransform() {
  const CTQPoint3d normal = getNormal().normal();
  // The arbitrary axis gives the unrotated x direction for the normal; turning it about the normal
  // applies the reference's rotation.
  CTQPoint3d x = normal.arbitraryAxis();
  x.rotateBy(getRotation(), normal);
  const CTQPoint3d y = normal.crossProduct(x);
  const CTQScale3d scale = getScale();
  CTQPoint3d base = tqOrigin;
  if (CTQBlockDef* definition = getBlockDef()) {
    base = definition->getBasePoint();
    delete definition;
  }
  CTQMatrix3d placement;
  placement.setCoordSystem(getPosition(), x * scale.x, y * scale.y, normal * scale.z);
  // The base point is moved to the origin before scaling, turning and placing. With base (1,0,0),
  // scale 2, no rotation and position (10,0,0), the definition's point (3,0,0) goes to (2,0,0),
  // then (4,0,0), then (14,0,0). Without a definition the base is the origin.
  CTQMatrix3d fromBase(base.negated());
  CTQMatrix3d result;
  return placement.multiply(result, fromBase);
}

int CTQBlock::getAttributes(CTQEntityArray& attributes) {
  // Old wrappers are deleted first, so the array holds this reference's attributes or nothing,
  // also when 0 is returned.
  attributes.deleteAll();
  if (!hasAttributesFollowing()) return 0;
  CTQEname name = getEntityName();
  AcDbObjectId id;
  AcDbBlockReference* reference = nullptr;
  if (name.isNull() || acdbGetObjectId(id, name.adsName()) != Acad::eOk ||
      acdbOpenObject(reference, id, AcDb::kForRead) != Acad::eOk)
    return 0;
  AcDbObjectIterator* iterator = reference->attributeIterator();
  reference->close();
  for (; iterator && !iterator->done(); iterator->step()) {
    ads_name attribute = {0, 0};
    if (acdbGetAdsName(attribute, iterator->objectId()) != Acad::eOk) continue;
    if (CTQAttribute* wrapper = CTQAttribute::openAttribute(CTQEname(attribute))) attributes.Add(wrapper);
  }
  delete iterator;
  return attributes.GetSize() ? 1 : 0;
}

CTQBlockDef* CTQBlock::getBlockDef() {
  auto* definition = new CTQBlockDef;
  // The caller owns the returned definition and must delete it; one that does not open is deleted
  // here.
  if (definition->open(getName())) return definition;
  delete definition;
  return nullptr;
}

CTQEname CTQBlock::getBlockDefEname() {
  ads_name found = {0, 0};
  const CString name = getName();
  if (name.IsEmpty() || acdbTblObjName("BLOCK", name, found) != RTNORM) return CTQEname();
  return CTQEname(found);
}

int CTQBlockWalk::enter(CTQBlock& reference) {
  const CTQEname block = reference.getBlockDefEname();
  AcDbObjectId id;
  if (block.isNull() || acdbGetObjectId(id, block.adsName()) != Acad::eOk) return 0;
  // The walk is given the id of the definition, not of the reference, so two references to one
  // block look the same to it.
  return m_walk.enter(id) ? 1 : 0;
}

int CTQBlock::setPosition(const CTQPoint3d& p) { return changed(setPoint(10, toOcs(p, getNormal()))); }

int CTQBlock::setScale(const CTQScale3d& scale) {
  putReal(41, scale.x);
  putReal(42, scale.y);
  putReal(43, scale.z);
  // The three factors are put into the list first and reported as one change.
  return changed(1);
}

int CTQBlock::setTransform(const CTQMatrix3d& matrix) {
  // Position, rotation and scale are reset first so that the matrix does not add to the old
  // values.
  setPosition(tqOrigin);
  setRotation(0.0);
  setScale(tqUnitScale);
  return transformBy(matrix);
}

long CTQBlock::copyCount() {
  // Group 70 counts columns and 71 rows; an absent, zero or negative count is taken as 1, so 3 by
  // 4 gives 12 and 0 by 4 gives 4. Both groups are 16-bit, so even the largest product fits a
  // 32-bit long.
  return static_cast<long>(std::max(groupInt(70, 1), 1)) * std::max(groupInt(71, 1), 1);
}

bool CTQBlock::isScaledUnequally() {
  const CTQScale3d s = getScale();
  const double x = std::fabs(s.x), y = std::fabs(s.y);
  // Signs are ignored, so a mirrored -2 by 2 counts as equal, and z plays no part. The tolerance
  // grows with the scale: at 1000 a difference of up to 1e-7 passes. Two zero factors count as
  // equal.
  return std::fabs(x - y) > 1e-10 * std::max(x, y);
}

CString CTQBlock::lockedLayerOfPieces() {
  CTQBlockDef definition;
  CTQEntityArray parts;
  // An empty answer means that no piece lies on a locked layer, but also that the block could not
  // be opened or has no entities; explodeWith tests for those cases itself.
  if (!definition.open(getName()) || !definition.getEntities(parts)) return CString();
  for (int i = 0; i < parts.GetSize(); ++i)
    if (tqOnLockedLayer(parts[i]->getEntityName().adsName())) return parts[i]->getLayer();
  return CString();
}

int CTQBlock::explodeWith(CTQEntityArray& entities, int atOnce) {
  // A copy on a locked layer could be neither placed nor erased again.
  if (!lockedLayerOfPieces().IsEmpty()) return 0;
  CTQBlockDef definition;
  if (!definition.open(getName())) return 0;
  CTQEntityArray parts;
  if (!definition.getEntities(parts)) return 0;
  // A multiple insert places its definition once per row and column, offset in the reference's
  // turned axes (unscaled); all its copies or none.
  const long columns = std::max(groupInt(70, 1), 1);
  const long copies = copyCount();
  // Multiplied as doubles so that a huge array cannot overflow, and tested before the first copy
  // is made, so a refusal leaves nothing to undo.
  if (static_cast<double>(copies) * parts.GetSize() > cad::kMostExploded) return 0;
  const CTQMatrix3d placement = getTransform();
  // Marks where the caller's own entries end, for the withdrawal below.
  const int first = entities.GetSize();
  const CTQPoint3d normal = getNormal().normal();
  CTQPoint3d x = normal.arbitraryAxis();
  x.rotateBy(getRotation(), normal);
  const CTQPoint3d y = normal.crossProduct(x);
  const double columnSpacing = groupReal(44, 0.0), rowSpacing = groupReal(45, 0.0);
  for (long k = 0; k < copies; ++k) {
    // The first pass uses the parts read above. Later passes read the definition again, because
    // duplicating turned the earlier wrappers into wrappers of the copies.
    if (k > 0 && !definition.getEntities(parts)) return 0;
    // The names must be mapped before the duplication below, which takes them from the wrappers'
    // lists.
    if (definition.isXref())
      for (int i = 0; i < parts.GetSize(); ++i) mapXrefNames(*parts[i]);
    CTQEntityArray made;
    // This array only groups the wrappers for placing; if it owned them, they would be deleted at
    // the end of the pass while the caller's array still held them.
    made.setOwns(0);
    for (int i = 0; i < parts.GetSize(); ++i) {
      parts[i]->duplicateWithXData();
      made.Add(parts[i]);
    }
    parts.RemoveAll();   // the copies' wrappers now belong to the caller's array
    // Copies run along the columns first: with 3 columns, k = 4 is column 1, row 1, and spacings
    // of 10 and 20 give an offset of 10 along x and 20 along y.
    const CTQMatrix3d shift(x * (static_cast<double>(k % columns) * columnSpacing) +
                            y * (static_cast<double>(k / columns) * rowSpacing));
    CTQMatrix3d copyPlacement;
    // The shift is applied after the placement, so the spacings are not scaled by the reference.
    shift.multiply(copyPlacement, placement);
    int placed = 1;
    if (atOnce)
      made.transformAllAtOnce(copyPlacement);
    else
      for (int i = 0; i < made.GetSize(); ++i) placed &= made[i]->transformBy(copyPlacement);
    for (int i = 0; i < made.GetSize(); ++i) entities.Add(made[i]);
    // A copy the host cannot place (a circle or arc under unequal scaling) would lie at the
    // block's own coordinates: none of this reference's copies stay.
    if (!placed) {
      // Taken off from the end down to the mark, so copies from earlier rows and columns go too,
      // while the entries the caller brought stay.
      while (entities.GetSize() > first) {
        CTQEntity* piece = entities[entities.GetSize() - 1];
        piece->erase();
        entities.RemoveAt(entities.GetSize() - 1);
        delete piece;   // made here: the caller never saw it
      }
      return 0;
    }
  }
  return 1;
}

int CTQBlock::explode(CTQEntityArray& entities) { return explodeWith(entities, 0); }

int CTQBlock::explodeByHostTransform(CTQEntityArray& entities) { return explodeWith(entities, 1); }

int CTQBlock::duplicateWith(int withXData) {
  const CTQEname original = getEntityName();
  const int attributes = hasAttributesFollowing();
  CTQEntityArray read;
  if (attributes) {
    // The attributes are read through a second wrapper of the original, before the duplication
    // makes this wrapper stand for the copy.
    CTQObject* wrapper = CTQObject::createFromName(original);
    if (CTQBlock* reference = wrapper ? CTQBlock::cast(wrapper) : nullptr) reference->getAttributes(read);
    delete wrapper;
  }
  // The base class is named explicitly because this class's own overrides lead back here.
  if (withXData)
    CTQEntity::duplicateWithXData();
  else
    CTQEntity::duplicate();
  if (!attributes) return 1;
  // The copied attributes must follow the copied reference directly, and the SEQEND then completes
  // it. As in appendAttributes, its owner is the new reference that this wrapper opens.
  if (withXData)
    read.duplicateAllWithXData();
  else
    read.duplicateAll();
  CTQSeqEnd end;
  const int ended = end.create(CTQEname());
  if (ended) open(end.getOwner());
  return withXData ? hasItems() : ended;
}

int CTQBlock::duplicate() { return duplicateWith(0); }

int CTQBlock::duplicateWithXData() { return duplicateWith(1); }
