// "TQDrawService": block definitions of the working drawing, library blocks read from their
// drawing files ("BLK\<name>.dwg", found by the core's file search) and entities added to the
// definition of a referenced block.
#include "cad/blocks.h"
#include "cad/clone.h"
#include "cad/database.h"
#include "cad/entity.h"
#include "cad/input.h"
#include "cad/tables.h"
#include "cad/transactions.h"
#include "common/kernelsrv.h"
#include "common/transaction.h"
#include "common/utilssrv.h"
#include "forward.h"
#include "services_impl.h"

namespace {

AcDbDatabase* currentDatabase() { return acdbHostApplicationServices()->workingDatabase(); }

// The record id of the block name in the working drawing; 0 when the table cannot be read or
// has no such block.
int lookUpBlock(const CString& name, AcDbObjectId& recordId) {
  AcDbDatabase* db = currentDatabase();
  AcDbBlockTable* table = nullptr;
  if (!db || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return 0;
  const bool found = table->getAt(name, recordId) == Acad::eOk;
  table->close();
  return found ? 1 : 0;
}

}  // namespace

int DrawSrv::findBlock(CString name, AcDbObjectId& recordId) { return lookUpBlock(name, recordId); }

int DrawSrv::insertLibraryBlock(CString name, AcDbObjectId& recordId, int reload) {
  AcDbDatabase* db = currentDatabase();
  if (!db || name.IsEmpty()) return 0;
  // A block already in the drawing needs no file unless it is to be read again.
  if (!reload && lookUpBlock(name, recordId)) return 1;
  CString path;
  TQKernelSrv* kernel = tqKernelSrv();
  if (!kernel || !kernel->findFile(CString("BLK\\") + name + ".dwg", path)) return 0;
  auto* library = new AcDbDatabase(false, true);
  if (library->readDwgFile(path, 0x20, false, nullptr) != Acad::eOk) {
    delete library;
    return 0;
  }
  AcDbTransactionManager* manager = tqCurDocTransactionManager();
  if (manager) manager->startTransaction();
  AcDbObjectId inserted;
  const Acad::ErrorStatus es = db->insert(inserted, name, library, true);
  if (manager) manager->endTransaction();
  delete library;
  if (es == Acad::eOk) {
    recordId = inserted;
    return 1;
  }
  AcDbObjectId held;
  const std::string refusal =
      es == Acad::eOnLockedLayer && lookUpBlock(name, held) ? cad::lockedRedefinitionRefusal(held) : "";
  if (!refusal.empty()) acutPrintf("\n%s", refusal.c_str());
  else acutPrintf("\nThe library drawing \"%s\" cannot be inserted as block \"%s\": %s.", path.GetString(),
                  name.GetString(), acadErrorStatusText(es));
  return 0;
}

int DrawSrv::getBlockIds(AcDbObjectIdArray& ids) {
  return tqForward(tqUtilsSrv(), [&](TQUtilsSrv& u) { return u.getBlockIds(&ids); }, 0);
}

int DrawSrv::appendToReferencedBlock(AcDbBlockReference* reference, AcDbEntity* entity) {
  if (!reference || !entity) return 0;
  auto* utils = tqHostService<TQRxUtilsSrv>("TQUtilsService");
  AcGeMatrix3d toWorld;
  if (!utils || !utils->getBlockRefTransform(reference, toWorld)) return 0;
  AcGeMatrix3d toBlock;
  if (!toWorld.inverse(toBlock) || entity->transformBy(toBlock) != Acad::eOk) return 0;
  AcDbBlockTableRecord* record = nullptr;
  bool appended = false;
  if (acdbOpenObject(record, reference->blockTableRecord(), AcDb::kForWrite) == Acad::eOk) {
    AcDbObjectId id;
    appended = record->appendAcDbEntity(id, entity) == Acad::eOk;
    record->close();
  }
  // Not appended: the caller's entity is given back where it was.
  if (!appended) entity->transformBy(toWorld);
  return appended ? 1 : 0;
}
