// CTQSymbolTable and CTQBlockDef: walking tables, building, loading, renaming and filling block
// definitions, listing a block's entities and references.
#include "common/blockdef.h"

#include <string>

#include "cad/database.h"
#include "cad/entity.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/clone.h"
#include "cad/tables.h"
#include "cad/text.h"
#include "common/corefiles.h"
#include "common/records.h"
#include "common/wrapperarrays.h"
#include "common/wrappers.h"

namespace {

AcDbDatabase* currentDatabase() { return acdbHostApplicationServices()->workingDatabase(); }

// A transaction of the working database for the life of the object.
class Transaction {
 public:
  // With no working database the manager stays null, and both the constructor and the destructor
  // then do nothing.
  Transaction() : manager_(currentDatabase() ? currentDatabase()->transactionManager() : nullptr) {
    if (manager_) manager_->startTransaction();
  }
  ~Transaction() {
    if (manager_) manager_->endTransaction();
  }
  // A copy would end the same transaction a second time.
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

 private:
  AcDbTransactionManager* manager_;
};

// The id of the block table record of the name; null when there is none.
AcDbObjectId blockRecordId(const char* name) {
  // The id starts out null, and that null id is the answer when there is no database, no name or
  // no readable table.
  AcDbObjectId id;
  AcDbBlockTable* table = nullptr;
  if (!currentDatabase() || !name || currentDatabase()->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return id;
  table->getAt(name, id);
  table->close();
  return id;
}

}  // namespace

// --- CTQSymbolTable -------------------------------------------------------------------------------

int CTQSymbolTable::getRecordNames(const char* table, CTQSelectionSet& names) {
  names.RemoveAll();
  // The second argument 1 rewinds the table for the first record; 0 then steps on. Each record's
  // list belongs to this loop and is released before the next step.
  for (resbuf* record = acdbTblNext(table, 1); record; record = acdbTblNext(table, 0)) {
    for (const resbuf* item = record; item; item = item->rbnext) {
      if (item->restype != 2 || !item->resval.rstring) continue;
      ads_name name = {0, 0};
      if (acdbTblObjName(table, item->resval.rstring, name) == RTNORM) names.Add(CTQEname(name));
      // Group 2 holds the record's name, so the rest of the list need not be searched.
      break;
    }
    acutRelRb(record);
  }
  return names.GetSize() > 0 ? 1 : 0;
}

int CTQSymbolTable::getRecords(const char* table, CTQObjectArray& records) {
  records.RemoveAll();
  CTQSelectionSet names;
  if (!getRecordNames(table, names)) return 0;
  return records.setFromNameArray(names);
}

CTQObject* tqCastBlockRecord(CTQObject* object) {
  return object && (object->getType() == "BLOCK_RECORD" || object->hasSubclass("BLOCK_RECORD")) ? object : nullptr;
}

CTQObject* tqCreateBlockRecord(const CTQEname& name) {
  // The wrapper is made before its type is known, so one of another type is deleted here. A
  // wrapper that is returned belongs to the caller.
  CTQObject* record = CTQObject::createFromName(name);
  if (tqCastBlockRecord(record)) return record;
  delete record;
  return nullptr;
}

CString tqUniqueBlockName(const char* base) {
  // Each candidate is built from the stem again, so suffixes do not pile up: with "DOOR" and
  // "DOOR_2" taken the answer is "DOOR_3". A free base comes back unchanged, and a null base
  // counts as empty text. Nothing is reserved; the name is only free at the time of the call.
  const std::string stem = base ? base : "";
  std::string name = stem;
  for (int n = 2; tqBlockExists(name.c_str()); ++n) name = stem + "_" + std::to_string(n);
  return CString(name);
}

// --- CTQBlockDef ----------------------------------------------------------------------------------

CTQBlockDef::~CTQBlockDef() {
  // A definition begun but not ended is closed here, so that the host is not left with an open
  // block definition.
  if (!m_ended) end();
}

CTQBlockDef* CTQBlockDef::cast(CTQObject* object) {
  return tqIsOfDxfType(object, "BLOCK") ? dynamic_cast<CTQBlockDef*>(object) : nullptr;
}

int CTQBlockDef::open(const char* name) {
  // An existing block is only read, so the destructor must not write an ENDBLK for it.
  m_ended = 1;
  return tqOpenRecord(*this, "BLOCK", name);
}

int CTQBlockDef::begin(const char* name, int flags, const CTQPoint3d& basePoint) {
  // Anonymous names ("*U") are chosen by the host; any other name must be new.
  if (!name || (name[0] != '*' && tqBlockExists(name))) return 0;
  return beginList(name, flags, basePoint);
}

int CTQBlockDef::beginRedefinition(const char* name, int flags, const CTQPoint3d& basePoint) {
  // The reverse of begin's test: the name must already exist, and an anonymous name is refused
  // because the host would choose a new one instead of redefining a block.
  if (!name || name[0] == '*' || !tqBlockExists(name)) return 0;
  return beginList(name, flags, basePoint);
}

int CTQBlockDef::beginList(const char* name, int flags, const CTQPoint3d& basePoint) {
  // From here until end() the destructor owes the host an ENDBLK.
  m_ended = 0;
  // acutBuildList takes a point as an array of three doubles, so the coordinates are copied out of
  // the class.
  const double base[3] = {basePoint.x, basePoint.y, basePoint.z};
  resbuf* list = acutBuildList(RTDXF0, "BLOCK", 2, name, 70, flags, 10, base, RTNONE);
  if (CTQObject::make(list))
    acutRelRb(list);
  else
    attach(list);
  return 1;
}

int CTQBlockDef::end() {
  // Set before the ENDBLK is tried, so that the destructor does not try again after a failure.
  m_ended = 1;
  resbuf* list = acutBuildList(RTDXF0, "ENDBLK", RTNONE);
  const int status = acdbEntMake(list);
  acutRelRb(list);
  // acdbEntMake answers an ENDBLK that completes a block with RTKWORD and leaves the block's name
  // for acedGetInput. For a block begun as "*U" this is how the name chosen by the host becomes
  // known, and the wrapper is then opened on it.
  if (status != RTKWORD) return 0;
  char name[134] = {};
  acedGetInput(name);
  open(name);
  return 1;
}

int CTQBlockDef::setName(const char* name) {
  // Pending changes are written while the list still carries the old name. That name is also read
  // before group 2 is replaced, because the block table is searched by it below.
  if (!m_upToDate) update();
  const CString oldName = getName();
  setString(2, name);
  AcDbDatabase* db = currentDatabase();
  if (!db || !name) return 0;
  Transaction transaction;
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return 0;
  AcDbObjectId id;
  const Acad::ErrorStatus found = table->getAt(oldName, id);
  table->close();
  if (found != Acad::eOk) return 0;
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, id, AcDb::kForWrite) != Acad::eOk) return 0;
  const Acad::ErrorStatus renamed = record->setName(name);
  record->close();
  return renamed == Acad::eOk ? 1 : 0;
}

namespace {

CString blockFile(const char* fileBase) {
  // A base of "ARROW" looks for "BLK\ARROW.dwg". The callers take an empty path as "not found".
  return tqFindCoreFile((std::string("BLK\\") + (fileBase ? fileBase : "") + ".dwg").c_str());
}

}  // namespace

int CTQBlockDef::canOpenOrLoad(const char* name, const char* fileBase) {
  // Tests for the block or its file without reading the drawing, so openOrLoad can still fail on a
  // file that exists but cannot be read or inserted.
  return name && (tqBlockExists(name) || !blockFile(fileBase).IsEmpty());
}

int CTQBlockDef::openOrLoad(const char* name, const char* fileBase) {
  // A block already in the drawing wins; the library file is then not looked for.
  if (tqBlockExists(name)) return open(name);
  const CString path = blockFile(fileBase);
  if (path.IsEmpty() || !currentDatabase() || !name) return 0;
  // Built without default contents and without a document, as a database that readDwgFile is to
  // fill must be.
  auto* source = new AcDbDatabase(false, true);
  if (source->readDwgFile(path, 0x20) != Acad::eOk) {
    delete source;
    return 0;
  }
  Acad::ErrorStatus inserted;
  {
    // The inner scope ends the transaction before the source database is deleted and before the
    // new block is opened.
    Transaction transaction;
    AcDbObjectId blockId;
    inserted = currentDatabase()->insert(blockId, name, source, true);
  }
  delete source;
  if (inserted != Acad::eOk) {
    acutPrintf("\nThe library drawing \"%s\" cannot become block \"%s\" (%s).", path.GetString(), name,
               acadErrorStatusText(inserted));
    return 0;
  }
  return open(name);
}

int CTQBlockDef::appendEntities(CTQEntityArray& entities) {
  // Having nothing to move counts as success, even without a database.
  if (entities.GetSize() == 0) return 1;
  AcDbDatabase* db = currentDatabase();
  if (!db) return 0;
  Transaction transaction;
  const AcDbObjectId recordId = blockRecordId(getName());
  if (recordId.isNull()) return 0;
  // The clone is made from the database, so changes still waiting in the wrappers have to be
  // written first.
  entities.updateAll();
  AcDbObjectIdArray ids;
  bool attributeDefinitions = false;
  for (int i = 0; i < entities.GetSize(); ++i) {
    CTQEname name = entities[i]->getEntityName();
    AcDbObjectId id;
    if (name.isNull() || acdbGetObjectId(id, name.adsName()) != Acad::eOk) continue;
    ids.append(id);
    if (entities[i]->getType() == "ATTDEF") attributeDefinitions = true;
  }
  if (attributeDefinitions) {
    // A temporary attribute definition gives the record the state of having attributes.
    AcDbBlockTableRecord* record = nullptr;
    if (acdbOpenObject(record, recordId, AcDb::kForWrite) == Acad::eOk) {
      auto* temporary = new AcDbAttributeDefinition(AcGePoint3d(0, 0, 0), "", "tag", "prompt");
      AcDbObjectId temporaryId;
      // Once appended, the definition belongs to the database and may only be erased and closed;
      // if the append fails it is still ours to delete.
      if (record->appendAcDbEntity(temporaryId, temporary) == Acad::eOk) {
        record->close();
        temporary->erase();
        temporary->close();
      } else {
        record->close();
        delete temporary;
      }
    }
  }
  AcDbIdMapping mapping;
  if (db->deepCloneObjects(ids, recordId, mapping, false) != Acad::eOk) return 0;
  // The entities are moved by cloning and then erasing the originals. A failed clone returns
  // before this line, so the originals then stay where they were.
  entities.eraseAll();
  return 1;
}

int CTQBlockDef::getEntities(CTQEntityArray& entities) {
  const AcDbObjectId recordId = blockRecordId(getName());
  if (recordId.isNull()) return 0;
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, recordId, AcDb::kForRead) != Acad::eOk) return 0;
  AcDbBlockTableRecordIterator* iterator = nullptr;
  // The two flags start the iterator at the first entity and skip erased ones.
  const Acad::ErrorStatus es = record->newIterator(iterator, true, true);
  record->close();
  if (es != Acad::eOk || !iterator) return 0;
  for (; !iterator->done(); iterator->step()) {
    AcDbObjectId id;
    ads_name name = {0, 0};
    if (iterator->getEntityId(id) != Acad::eOk || acdbGetAdsName(name, id) != Acad::eOk) continue;
    // Wrappers are added behind what the array already holds. An object whose wrapper is not an
    // entity is deleted at once, since nobody else would own it.
    CTQObject* wrapper = CTQObject::createFromName(CTQEname(name));
    if (auto* entity = dynamic_cast<CTQEntity*>(wrapper))
      entities.Add(entity);
    else
      delete wrapper;
  }
  delete iterator;
  if (entities.GetSize() > 0) return 1;
  entities.deleteAll();
  return 0;
}

int CTQBlockDef::getReferences(CTQSelectionSet& references) {
  CTQObject* record = tqCreateBlockRecord(getOwnerName());
  if (!record) return 0;
  const resbuf* item = record->getList();
  // The block record lists its references as 102 "{BLKREFS", then one 331 per reference, then 102
  // "}". The walk stops at the opening item; the next loop takes the 331 items and ends at the
  // first other code.
  while (item && !(item->restype == 102 && item->resval.rstring && CString(item->resval.rstring).CompareNoCase("{BLKREFS") == 0))
    item = item->rbnext;
  // Noted now because item is reused for the walk through the references.
  const bool found = item != nullptr;
  for (item = item ? item->rbnext : nullptr; item && item->restype == 331; item = item->rbnext)
    references.Add(CTQEname(item->resval.rlname));
  // item points into this record's list, so the record is deleted only after the walk.
  delete record;
  return found && references.GetSize() > 0 ? 1 : 0;
}

int CTQBlockDef::getExtents(CTQPoint3d& min, CTQPoint3d& max) {
  CTQEntityArray entities;
  // An empty block leaves the box as it was and counts as success.
  if (!getEntities(entities)) return 1;
  int all = 1;
  for (int i = 0; i < entities.GetSize(); ++i) {
    CTQPoint3d a, b;
    if (!entities[i]->getExtents(a, b)) {
      all = 0;
      continue;
    }
    // The box is widened, not set, so the caller must seed min and max: starting at (0,0), an
    // entity from (5,5) to (9,9) leaves min at (0,0). The z values are not touched. An entity
    // without extents turns the result to 0, but the others still count.
    min.x = std::min(min.x, a.x);
    min.y = std::min(min.y, a.y);
    max.x = std::max(max.x, b.x);
    max.y = std::max(max.y, b.y);
  }
  return all;
}
