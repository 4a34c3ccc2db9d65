// BLKCOMP in its two modes. What goes into the block: the entities of the current space that
// carry no edit mark, without the edited block's own references and the part references. Closing
// an edit always takes the marks off; when the edited reference is gone the block stays as it was.
#include "blockcompose.h"

#include <memory>

#include "blockedit.h"
#include "cad/convert.h"
#include "cad/database.h"
#include "cad/entlist.h"
#include "cad/selection.h"
#include "common/blockdef.h"
#include "common/blockref.h"
#include "common/kernelsrv.h"
#include "common/layersrv.h"
#include "common/pbomsrv.h"
#include "common/pickfirst.h"
#include "common/records.h"
#include "common/texts.h"
#include "common/uisrv.h"
#include "common/uniquename.h"
#include "common/utilssrv.h"
#include "common/wrapperarrays.h"
#include "common/wrappers.h"
#include "common/zelkoxdata.h"
#include "keywordprompt.h"
#include "mechapp.h"

namespace {

constexpr int kComposeMaskLayer = 15;
constexpr int kComposeMsgBasePoint = 34, kComposeMsgShared = 38, kComposeMsgSharedKeywords = 39;
constexpr int kAllReferences = 2;
constexpr short kComposeLevelId = 110;

// What the filter kept of the selection.
struct Content {
  CTQEntityArray kept;
  CTQSelectionSet names;   // the kept entities themselves, erased once copied
  int mask = 0;            // some kept entity lies on the mask layer
  int attributes = 0;      // some kept entity is an attribute definition
};

CString groupText(CTQResbufList& groups, int code) {
  const resbuf* item = groups.find(code);
  return item && item->resval.rstring ? CString(item->resval.rstring) : CString();
}

// Keeps what goes into the block. Each entity is read once; only the kept ones get wrappers.
void filter(const ads_name ss, const CString& editedBlock, Content& content) {
  CString maskLayer;
  if (TQLayerSrv* layers = tqLayerSrv()) layers->getLayerName(kComposeMaskLayer, &maskLayer, 0);
  const CString pattern = "*" + maskLayer;
  TQUtilsSrv* utils = tqUtilsSrv();
  const int space = utils && utils->isPaperSpace() ? 1 : 0;
  long count = 0;
  acedSSLength(ss, &count);
  for (long i = 0; i < count; ++i) {
    ads_name name;
    if (acedSSName(ss, i, name) != RTNORM) continue;
    CTQResbufList groups;
    int color = 0;
    if (tqReadEditMark(CTQEname(name), groups, color)) continue;
    const resbuf* spaceItem = groups.find(67);
    if ((spaceItem ? spaceItem->resval.rint : 0) != space) continue;
    std::unique_ptr<CTQObject> object(CTQObject::createFromName(CTQEname(name)));
    CTQEntity* entity = dynamic_cast<CTQEntity*>(object.get());
    if (!entity || CTQAcmPartRef::cast(entity) || CTQAcamCompClone::cast(entity)) continue;
    CTQBlock* reference = CTQBlock::cast(entity);
    if (reference && !editedBlock.IsEmpty() && reference->getName().CompareNoCase(editedBlock) == 0) continue;
    if (!maskLayer.IsEmpty() && acutWcMatch(groupText(groups, 8), pattern) == RTNORM) content.mask = 1;
    if (CTQAttributeDef::cast(entity)) content.attributes = 1;
    content.names.Add(entity->getEntityName());
    content.kept.Add(entity);
    object.release();
  }
}

// The entity name of a handle; null when the handle names no object of the drawing.
CTQEname entityOfHandle(const CString& handle) {
  ads_name name = {0, 0};
  if (handle.IsEmpty() || acdbHandEnt(handle, name) != RTNORM) return CTQEname();
  return CTQEname(name);
}

// The level key of the reference follows the block's content: mask geometry gives it the user
// level when it has none; a block without mask geometry loses it.
void updateLevel(const CTQEname& reference, int mask) {
  CTQZelkoXData xdata(reference);
  double level = 0;
  const int has = xdata.getLevel(level);
  if (has && !mask) {
    xdata.removeIdBlock(kComposeLevelId);
    xdata.save();
  } else if (!has && mask) {
    double userLevel = 7.0;
    if (TQKernelSrv* kernel = tqKernelSrv()) kernel->getProfileDist("General", "UserLevel", &userLevel);
    xdata.setLevel(userLevel);
    xdata.save();
  }
}

bool isBlockReference(const CTQEname& name) {
  if (name.isNull()) return false;
  std::unique_ptr<CTQObject> object(CTQObject::createFromName(name));
  return object && CTQBlock::cast(object.get());
}

void hideMaskLayer() { tqShowMaskLayer(0); }

// The edit's end: every mark taken off, the record cleared, the mask layer off again.
void closeEdit(const CTQBlockEditSettings& settings, const CTQEname& reference) {
  markOtherEntities(0, reference);
  tqSetBlockEditRecord("", "");
  if (settings.hideLayerOn) hideMaskLayer();
}

// Brings the display up to date.
void finish() {
  if (TQUISrv* ui = tqUISrv()) ui->updateDisplay();
}

}  // namespace

CString makeUniqueBlockName(const char* base) {
  const CString stem = base ? base : "";
  if (stem.Left(4).CompareNoCase("ZELK") == 0) return tqMakeUniqueName(stem.Mid(4, 2));
  for (int n = 0;; ++n) {
    CString name;
    name.Format("%s%d", stem.GetString(), n);
    if (!tqBlockExists(name)) return name;
  }
}

void cmdBlockCompose() {
  TQUISrv* ui = tqUISrv();
  if (!ui) return;
  const CTQBlockEditSettings settings = loadBlockEditSettings();
  CString editedBlock, editedHandle;
  tqGetBlockEditRecord(editedBlock, editedHandle);
  const bool editMode = !editedBlock.IsEmpty();

  int flags = 0;
  CTQPoint3d base = tqOrigin;
  int answer = kAllReferences;
  ads_name ss = {0, 0};
  ads_point picked = {0, 0, 0};
  CTQEname reference = editMode ? entityOfHandle(editedHandle) : CTQEname();
  if (editMode && !isBlockReference(reference)) {
    // Without its reference the edit has no placement to go back into the block by: the block
    // stays as it was, the edited entities stay where they are, the other entities are restored.
    closeEdit(settings, reference);
    return finish();
  }
  if (editMode) {
    CTQBlockDef definition;
    if (!definition.open(editedBlock)) return finish();
    flags = definition.getFlags();
    base = definition.getBasePoint();
    CTQSelectionSet references;
    definition.getReferences(references);
    if (references.GetSize() > 1 &&
        !ui->getKword(tqKeywordPrompt(tqDraftMessage(kComposeMsgShared), tqDraftMessage(kComposeMsgSharedKeywords)),
                     tqDraftMessage(kComposeMsgSharedKeywords), &answer, nullptr, nullptr, 1))
      return finish();
    if (acedSSGet("_X", nullptr, nullptr, nullptr, ss) != RTNORM) return finish();
    // What lies on a locked layer stays where it is: it can be neither moved into the block nor
    // taken out of the drawing.
    tqLeaveOutLocked(ss);
  } else {
    if (tqSSGetToChange(nullptr, ss) != RTNORM) return finish();
    if (!ui->getPointNoBase(tqDraftMessage(kComposeMsgBasePoint), picked)) {
      acedSSFree(ss);
      return finish();
    }
  }

  Content content;
  filter(ss, editMode ? editedBlock : CString(), content);
  acedSSFree(ss);
  // A new block of nothing would leave an empty reference behind.
  if (!editMode && content.kept.GetSize() == 0) return finish();

  CString name = editedBlock;
  if (editMode && answer != kAllReferences) name = makeUniqueBlockName(editedBlock);
  if (!editMode) {
    name = tqMakeUniqueName("UV");
    flags = content.attributes ? 2 : 0;
  }
  for (int i = 0; i < content.kept.GetSize(); ++i) {
    content.kept[i]->setSpace(0);
    content.kept[i]->update();
  }

  // The bill of materials hears of a redefinition of the edited reference's block.
  TQPBOMSrv* bom = answer == kAllReferences ? tqPBOMSrv() : nullptr;
  AcDbObjectId referenceId, partReference;
  const bool tellBom = bom && !reference.isNull() && acdbGetObjectId(referenceId, reference.adsName()) == Acad::eOk &&
                       bom->findPartReference(&referenceId, &partReference) == 1;

  {
    CTQBlockDef block;
    const int begun = editMode && answer == kAllReferences ? block.beginRedefinition(name, flags, base)
                                                           : block.begin(name, flags, base);
    if (!begun) return finish();
    content.kept.duplicateAllWithXData();
    block.end();
  }
  CTQEntityArray originals;
  originals.setFromNameArray(content.names);
  originals.eraseAll();

  if (!editMode) {
    const CTQPoint3d at = tqUcsToWcs(tqPoint3dFromAds(picked));
    CTQBlockDef block(name);
    CTQEntityArray inside;
    if (block.getEntities(inside)) inside.transformAll(CTQMatrix3d(tqOrigin - at));
    CTQBlock insert;
    insert.createInsert(name, at, 0.0, 1.0, 1.0, 1.0, content.attributes);
    insert.setLayer("0");
    insert.update();
    reference = insert.getEntityName();
  }

  if (!reference.isNull()) {
    updateLevel(reference, content.mask);
    std::unique_ptr<CTQObject> object(CTQObject::createFromName(reference));
    if (CTQBlock* edited = object ? CTQBlock::cast(object.get()) : nullptr) {
      if (answer != kAllReferences) {
        edited->setName(name);
        edited->update();
      }
      if (editMode) {
        CTQBlockDef block(edited->getName());
        CTQEntityArray inside;
        CTQMatrix3d toBlock;
        if (block.getEntities(inside) && edited->getTransform().invert(toBlock)) inside.transformAll(toBlock);
      }
      edited->setVisible(1);
      edited->update();
    }
  }
  if (editMode) closeEdit(settings, reference);
  if (tellBom) bom->replacePartReference(&referenceId, &partReference, &referenceId);
  if (!editMode && settings.hideLayerOn) hideMaskLayer();
  finish();
}
