// Hidden edges of block references: TQCREATEINV adds to a block a marked copy of each outline
// on the hidden-line layer (a circle as two half arcs), TQERASEINV erases the marked copies. A
// reference may first get a private copy of its block, which a bill of materials follows.
#include <cmath>
#include <memory>

#include "cad/clone.h"
#include "cad/convert.h"
#include "cad/curves.h"
#include "cad/database.h"
#include "cad/entlist.h"
#include "cad/lisp.h"
#include "cad/tables.h"
#include "common/blockdef.h"
#include "common/blockref.h"
#include "common/pbomsrv.h"
#include "common/records.h"
#include "common/uisrv.h"
#include "common/wrapperarrays.h"
#include "common/zelkoxdata.h"
#include "core/kernel.h"
#include "core/visibility.h"
#include "core/vislayers.h"

namespace {

using cad::kPi;
// The keyword that keeps the block shared by all references (the default).
const int kSharedChoice = 2;

AcDbDatabase* currentDatabase() { return acdbHostApplicationServices()->workingDatabase(); }

// A failed lookup isn't reported here: the id then stays as it was constructed, which is null.
AcDbObjectId objectIdOf(const CTQEname& name) {
  AcDbObjectId id;
  acdbGetObjectId(id, name.adsName());
  return id;
}

// Marks the entity as a hidden edge.
void markHiddenEdge(AcDbObjectId id) {
  ads_name name;
  if (acdbGetAdsName(name, id) != Acad::eOk) return;
  const CTQEname ename(name);
  CTQZelkoXData data(ename);
  // cmdEraseInv looks for this same value 305 to decide what to erase, so the two must be changed
  // together.
  data.setInt305(1);
  data.saveTo(ename);
}

// The picked reference, its definition and the choice between a private and the shared block.
struct Target {
  std::unique_ptr<CTQBlock> reference;
  std::unique_ptr<CTQBlockDef> definition;
  int choice = kSharedChoice;
};

// Returns 1 with the reference and its definition both set, and 0 when nothing is picked, the
// entity is no block reference, it has no definition, or the keyword prompt is refused. The
// commands stop on 0 before they have changed anything.
int pickTarget(Target& target) {
  TQUISrv* ui = tqUISrv();
  CTQEntity* picked = nullptr;
  ads_point point = {0, 0, 0};
  if (!ui || !ui->entSel(nullptr, &picked, point) || !picked) return 0;
  // The picked entity belongs to this function until target.reference takes it over, so the branch
  // for a failed cast has to delete it.
  CTQBlock* reference = CTQBlock::cast(picked);
  if (!reference) {
    delete picked;
    return 0;
  }
  target.reference.reset(reference);
  target.definition.reset(reference->getBlockDef());
  if (!target.definition) return 0;
  CTQSelectionSet references;
  target.definition->getReferences(references);
  // With a single reference there is nobody to share the block with, so the question is skipped
  // and choice stays at kSharedChoice. The commands then work on the block itself.
  if (references.GetSize() > 1) {
    const CTQKernel& kernel = tqKernel();
    if (!ui->getKword(kernel.getMessage(106), kernel.getMessage(107), &target.choice, nullptr, nullptr, 0)) return 0;
  }
  return 1;
}

// Gives the picked reference a copy of its block of its own; the bill of materials follows.
int makePrivateBlock(Target& target) {
  const AcDbObjectId referenceId = objectIdOf(target.reference->getEntityName());
  AcDbObjectId partReference;
  int listed = 0;
  // Looked up before the reference is switched to the new block. The part reference found here is
  // handed back to the bill of materials at the end, and any result but 1 leaves the bill alone.
  if (TQPBOMSrv* bom = tqPBOMSrv()) listed = bom->findPartReference(const_cast<AcDbObjectId*>(&referenceId), &partReference);
  CTQBlockDef& old = *target.definition;
  const CString name = tqMakeCopyBlockName(old.getName());
  CTQEntityArray entities;
  old.getEntities(entities);
  auto copy = std::make_unique<CTQBlockDef>();
  // The entities are duplicated between begin and end, which is what puts the duplicates into the
  // new definition. The reference is not touched until end has succeeded, so a failure up to there
  // leaves it on its old block.
  if (!copy->begin(name, old.getFlags(), old.getBasePoint())) return 0;
  entities.duplicateAllWithXData();
  if (!copy->end()) return 0;
  target.reference->setName(name);
  target.reference->update();
  // From here on the callers read and change the copy through target.definition. The assignment
  // frees the former definition that old refers to, so old must not be used below this line.
  target.definition = std::move(copy);
  if (listed == 1) {
    if (TQPBOMSrv* bom = tqPBOMSrv()) {
      AcDbObjectId id = referenceId;
      bom->replacePartReference(&id, &partReference, &id);
    }
  }
  return 1;
}

// The clone on the hidden-line layer and marked; a circle becomes two marked half arcs.
void placeHiddenEdge(AcDbObjectId cloneId, AcDbObjectId hiddenLayer, AcDbBlockTableRecord* record) {
  AcDbEntity* clone = nullptr;
  if (acdbOpenObject(clone, cloneId, AcDb::kForWrite) != Acad::eOk) return;
  // Circles take a path of their own: two arcs are appended to the block record and the cloned
  // circle is erased. Without an open record there is nowhere to append them.
  if (auto* circle = AcDbCircle::cast(clone)) {
    if (!record) {
      circle->close();
      return;
    }
    for (int half = 0; half < 2; ++half) {
      // The first pass spans 0 to pi and the second pi to 2 pi, so the two arcs together cover the
      // full circle.
      auto* arc = new AcDbArc(circle->center(), circle->normal(), circle->radius(), half * kPi, (half + 1) * kPi);
      // This copies the layer along with the other properties, so the hidden-line layer has to be
      // set after it or it would be overwritten.
      arc->setPropertiesFrom(circle);
      arc->setLayer(hiddenLayer);
      AcDbObjectId arcId;
      // An arc that was not appended has no owner in the database and must be deleted here; the
      // other half is still tried.
      if (record->appendAcDbEntity(arcId, arc) != Acad::eOk) {
        delete arc;
        continue;
      }
      // Closed before marking, because markHiddenEdge reaches the arc again through its entity
      // name and can't write to it while it is open here.
      arc->close();
      markHiddenEdge(arcId);
    }
    circle->erase();
    circle->close();
    return;
  }
  clone->setLayer(hiddenLayer);
  // Closed first for the same reason as the arcs: the mark is written through the entity name.
  clone->close();
  markHiddenEdge(cloneId);
}

}  // namespace

// A name that starts with ZELK gets a unique name built from its fifth and sixth characters, so
// ZELKAB7 passes on AB. Other names get the first free number from 0: for DOOR, with DOOR0 already
// in the drawing, the result is DOOR1.
CString tqMakeCopyBlockName(const char* name) {
  const CString base(name ? name : "");
  if (base.Left(4) == "ZELK") return tqVisUniqueBlockName(base.Mid(4, 2));
  for (int n = 0;; ++n) {
    CString candidate;
    candidate.Format("%s%d", base.GetString(), n);
    if (!tqBlockExists(candidate)) return candidate;
  }
}

// Copies the outlines of the picked block inside that same block and turns the copies into hidden
// edges. The originals stay as they are. Since the definition is changed, the new edges show in
// each reference that uses it, unless a private block was chosen.
void cmdCreateInv() {
  // Set before the first early return, so that LISP gets a void result on whichever path the
  // command ends.
  acedRetVoid();
  Target target;
  if (!pickTarget(target)) return;
  CString outlineLayer;
  // Checked before makePrivateBlock, so that a missing layer name doesn't leave a new block behind
  // for nothing.
  if (!tqVisLayerName(0, outlineLayer, 0)) return;
  if (target.choice != kSharedChoice && !makePrivateBlock(target)) return;
  CTQEntityArray entities;
  if (!target.definition->getEntities(entities)) return;

  AcDbDatabase* db = currentDatabase();
  AcDbBlockTable* blocks = nullptr;
  AcDbObjectId recordId;
  if (!db || db->getBlockTable(blocks, AcDb::kForRead) != Acad::eOk) return;
  const Acad::ErrorStatus found = blocks->getAt(target.definition->getName(), recordId);
  blocks->close();
  if (found != Acad::eOk) return;

  CTQLayer current;
  const CString currentName = current.getCurrentName();
  CString currentGroup, outlineGroup;
  tqVisLayerGroup(currentName, currentGroup);
  // The leading star accepts whatever prefix stands before the outline layer's name, so outlines
  // from different layer groups are found.
  const CString pattern = "*" + outlineLayer;
  AcDbObjectIdArray outlines;
  for (int i = 0; i < entities.GetSize(); ++i) {
    const CString layer = entities[i]->getLayer();
    if (acutWcMatch(layer, pattern) != RTNORM) continue;
    outlines.append(objectIdOf(entities[i]->getEntityName()));
    // Overwritten for each match, so the group of the last outline found decides where the
    // hidden-line layer is taken from.
    outlineGroup.Empty();
    tqVisLayerGroup(layer, outlineGroup);
  }
  if (outlines.length() == 0) return;
  AcDbIdMapping mapping;
  // The owner passed here is the record that already holds the outlines, so the clones land in the
  // same block. The mapping then tells which new ids came out of it.
  if (db->deepCloneObjects(outlines, recordId, mapping) != Acad::eOk) return;

  const AcDbObjectId noted = db->clayer();
  if (outlineGroup.CompareNoCase(currentGroup) != 0) tqVisActivateGroup(outlineGroup.IsEmpty() ? "*0" : outlineGroup);
  // The id of the hidden-line layer is obtained by making that layer current and reading it back
  // from the database. That is why the current layer is noted before and set again right after.
  tqVisSetCurrentLayer(7);
  const AcDbObjectId hiddenLayer = db->clayer();
  db->setClayer(noted);

  AcDbBlockTableRecord* record = nullptr;
  // Opened after the cloning, which needs the owner for itself, and kept open over the loop so
  // that placeHiddenEdge can append arcs to it.
  if (acdbOpenObject(record, recordId, AcDb::kForWrite) != Acad::eOk) record = nullptr;
  for (int i = 0; i < mapping.numPairs(); ++i) {
    const AcDbIdPair& pair = mapping.pairAt(i);
    // The mapping may also hold pairs for objects that were merely referenced, and those must not
    // be moved to the hidden-line layer.
    if (pair.isCloned()) placeHiddenEdge(pair.value(), hiddenLayer, record);
  }
  if (record) record->close();
  if (TQUISrv* ui = tqUISrv()) ui->updateDisplay();
}

void cmdEraseInv() {
  acedRetVoid();
  Target target;
  if (!pickTarget(target)) return;
  // The private copy is made with the extended data, so the marks survive it and the loop below
  // finds them in the new block.
  if (target.choice != kSharedChoice && !makePrivateBlock(target)) return;
  CTQEntityArray entities;
  if (!target.definition->getEntities(entities)) return;
  for (int i = 0; i < entities.GetSize(); ++i) {
    CTQZelkoXData data(entities[i]->getEntityName());
    int mark = 0;
    if (data.getInt305(mark) == 1) entities[i]->erase();
  }
  target.reference->regen();
  if (TQUISrv* ui = tqUISrv()) ui->updateDisplay();
}
