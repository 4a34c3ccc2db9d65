// The two dictionaries of bills (model space and paper space) in the named-object dictionary, and
// the look-ups that walk every bill of the current one.
#include "cad/database.h"
#include "filing.h"
#include "partslist/bomdicts.h"
#include "partslist/bomobjects.h"
#include "partslist/drawing.h"

// Turns a dictionary name into an id through namedDictionary, files and removes bills there, and
// answers look-ups through the walkers anyBomIn and anyBom, which open one bill at a time for read
// and hand it to a test. Functions that take no dictionary name use the one of the space active at
// the call, so a bill made in model space is not found while paper space is active. Look-ups stop
// at the first bill whose test answers true and leave their result in the out parameter.
// tqNoteBomsKeptAsRead visits both dictionaries.
const char* tqBomCurrentDictionaryName() {
  return tqIsPaperSpaceActive() ? kBomPaperDictionary : kBomModelDictionary;
}

namespace {

// The named entry's dictionary; made when missing and `create` is set.
Acad::ErrorStatus namedDictionary(const char* entryName, bool create, AcDbObjectId& id) {
  AcDbDatabase* db = tqWorkingDatabase();
  if (!db) return Acad::eNoDatabase;
  AcDbDictionary* nod = nullptr;
  Acad::ErrorStatus es = db->getNamedObjectsDictionary(nod, AcDb::kForRead);
  if (es != Acad::eOk) return es;
  AcDbObjectId found;
  if (nod->getAt(entryName, found) == Acad::eOk) {
    nod->close();
    // An entry of this name that is no dictionary is refused, never replaced; the class is read
    // from the id, so the object need not be opened.
    const AcRxClass* cls = found.objectClass();
    if (!cls || !cls->isDerivedFrom(AcDbDictionary::desc())) return Acad::eWrongObjectType;
    id = found;
    return Acad::eOk;
  }
  if (!create) {
    nod->close();
    return Acad::eKeyNotFound;
  }
  // Opened for read first and upgraded only here, so a plain look-up never needs write access to
  // the named-object dictionary.
  if ((es = nod->upgradeOpen()) != Acad::eOk) {
    nod->close();
    return es;
  }
  auto* dict = new AcDbDictionary;
  es = nod->setAt(entryName, dict, found);
  nod->close();
  if (es != Acad::eOk) {
    // Until setAt succeeds the new object belongs to this function and must be deleted; afterwards
    // the database owns it and it may only be closed.
    delete dict;
    return es;
  }
  dict->close();
  id = found;
  return Acad::eOk;
}

// The bill is filed under the anonymous key "*P", which the dictionary completes to a unique one.
// The key therefore says nothing of the bill's name, which is held in the bill itself, and nothing
// here stops two bills from having the same name.
Acad::ErrorStatus createBomIn(const char* name, const char* format, AcDbObjectId dictId, AcDbObjectId& id) {
  AcDbDictionary* dict = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(dict, dictId, AcDb::kForWrite);
  if (es != Acad::eOk) return es;
  auto* bom = new TQPBom(name, format);
  es = dict->setAt("*P", bom, id);
  dict->close();
  if (es != Acad::eOk) {
    delete bom;
    return es;
  }
  bom->close();
  return Acad::eOk;
}

// Calls test(bom) on every live bill of the dictionary until it answers true.
template <class Test>
int anyBomIn(AcDbObjectId dictId, Test test) {
  AcDbDictionary* dict = nullptr;
  if (acdbOpenObject(dict, dictId, AcDb::kForRead) != Acad::eOk) return 0;
  // A copy of the entries, so that the dictionary is closed again before a test runs.
  const AcDbDictionary::EntryMap entries = dict->entries();
  dict->close();
  for (const auto& [key, id] : entries) {
    TQPBom* bom = nullptr;
    // An entry that does not open as a TQPBom, such as an erased one or a proxy, is passed over.
    if (acdbOpenObject(bom, id, AcDb::kForRead) != Acad::eOk) continue;
    const bool found = test(*bom);
    bom->close();
    if (found) return 1;
  }
  return 0;
}

// The same over the current dictionary.
template <class Test>
int anyBom(Test test) {
  AcDbObjectId dictId;
  // A missing dictionary gives 0, the same answer as no match.
  if (tqBomFindDictionary(dictId) != Acad::eOk) return 0;
  return anyBomIn(dictId, test);
}

}  // namespace

Acad::ErrorStatus tqBomGetDictionary(AcDbObjectId& id) { return namedDictionary(tqBomCurrentDictionaryName(), true, id); }

Acad::ErrorStatus tqBomFindDictionary(AcDbObjectId& id) {
  return namedDictionary(tqBomCurrentDictionaryName(), false, id);
}

Acad::ErrorStatus tqCreateBom(const char* name, const char* format, AcDbObjectId& id) {
  AcDbObjectId dictId;
  Acad::ErrorStatus es = tqBomGetDictionary(dictId);
  if (es != Acad::eOk) return es;
  return createBomIn(name, format, dictId, id);
}

Acad::ErrorStatus tqCreateBomIn(const char* name, const char* format, const char* dictionaryName, AcDbObjectId& id) {
  AcDbObjectId dictId;
  Acad::ErrorStatus es = namedDictionary(dictionaryName, true, dictId);
  if (es != Acad::eOk) return es;
  return createBomIn(name, format, dictId, id);
}

// Only takes the entry out of the current space's dictionary; the bill object itself stays, and
// the caller has to erase it, as tqCmdDelBom does.
Acad::ErrorStatus tqRemoveBom(AcDbObjectId id) {
  AcDbObjectId dictId;
  Acad::ErrorStatus es = tqBomFindDictionary(dictId);
  if (es != Acad::eOk) return es;
  AcDbDictionary* dict = nullptr;
  if ((es = acdbOpenObject(dict, dictId, AcDb::kForWrite)) != Acad::eOk) return es;
  es = dict->remove(id);
  dict->close();
  return es;
}

Acad::ErrorStatus tqGetBomNamesAndIds(std::vector<std::string>& names, AcDbObjectIdArray& ids) {
  AcDbObjectId dictId;
  // Looked up here as well as in anyBom, so that a missing dictionary comes back as an error and
  // not as an empty list.
  Acad::ErrorStatus es = tqBomFindDictionary(dictId);
  if (es != Acad::eOk) return es;
  // The test answers false for each bill so that the walk reaches the end. Name and id are
  // appended together, so equal indexes mean the same bill, which tqChooseBom relies on.
  anyBom([&](const TQPBom& bom) {
    names.emplace_back(bom.name());
    ids.append(bom.objectId());
    return false;
  });
  return Acad::eOk;
}

Acad::ErrorStatus tqGetBomNames(std::vector<std::string>& names) {
  AcDbObjectIdArray ids;
  return tqGetBomNamesAndIds(names, ids);
}

// Works from the entry ids without opening them as TQPBom, so it can list a live entry that
// tqGetBomNamesAndIds leaves out.
Acad::ErrorStatus tqGetBomIds(AcDbObjectIdArray& ids) {
  AcDbObjectId dictId;
  Acad::ErrorStatus es = tqBomFindDictionary(dictId);
  if (es != Acad::eOk) return es;
  AcDbDictionary* dict = nullptr;
  if ((es = acdbOpenObject(dict, dictId, AcDb::kForRead)) != Acad::eOk) return es;
  for (const auto& [key, id] : dict->entries())
    if (bomfile::isLive(id)) ids.append(id);
  dict->close();
  return Acad::eOk;
}

int tqFindBomByNameIn(const char* name, const char* dictionaryName, AcDbObjectId& id) {
  AcDbObjectId dictId;
  if (namedDictionary(dictionaryName, false, dictId) != Acad::eOk) return 0;
  // A null name is looked for as an empty one; the comparison is exact, case included.
  const std::string wanted = name ? name : "";
  return anyBomIn(dictId, [&](const TQPBom& bom) {
    if (wanted != bom.name()) return false;
    id = bom.objectId();
    return true;
  });
}

int tqFindBomByName(const char* name, AcDbObjectId& id) {
  const std::string wanted = name ? name : "";
  return anyBom([&](const TQPBom& bom) {
    if (wanted != bom.name()) return false;
    id = bom.objectId();
    return true;
  });
}

int tqFindBomByTable(AcDbObjectId tableId, AcDbObjectId& bomId) {
  return anyBom([&](const TQPBom& bom) {
    if (!bom.hasTable(tableId)) return false;
    bomId = bom.objectId();
    return true;
  });
}

int tqFindRowByEntity(AcDbObjectId entity, AcDbObjectId& rowId) {
  return anyBom([&](const TQPBom& bom) { return bom.findRowReferringTo(entity, rowId); });
}

int tqFindPartReference(AcDbObjectId idReference, AcDbObjectId& idLink) {
  return anyBom([&](const TQPBom& bom) {
    for (const AcDbObjectId& rowId : bom.rowIds()) {
      TQPBomRow* row = nullptr;
      if (acdbOpenObject(row, rowId, AcDb::kForRead) != Acad::eOk) continue;
      const bool found = row->findLinkByReference(idReference, idLink);
      row->close();
      if (found) return true;
    }
    return false;
  });
}

// Widens the ids by the carriers of the first row that shares one with them, then stops. With rows
// {A, B} and {C, D}, the ids {A, C} become {A, C, B}; the second row is not reached.
int tqExpandByRows(AcDbObjectIdArray& ids) {
  return anyBom([&](const TQPBom& bom) {
    for (const AcDbObjectId& rowId : bom.rowIds()) {
      TQPBomRow* row = nullptr;
      if (acdbOpenObject(row, rowId, AcDb::kForRead) != Acad::eOk) continue;
      bool hit = false;
      for (const TQPBomLink& link : row->links()) hit = hit || ids.contains(link.idLink);
      if (hit)
        for (const TQPBomLink& link : row->links())
          if (!ids.contains(link.idLink)) ids.append(link.idLink);
      row->close();
      if (hit) return true;
    }
    return false;
  });
}

int tqReplaceBalloonInRows(AcDbObjectId oldId, AcDbObjectId newId) {
  return anyBom([&](const TQPBom& bom) {
    for (const AcDbObjectId& rowId : bom.rowIds()) {
      TQPBomRow* row = nullptr;
      // Rows are objects of their own, so they can be opened for write while their bill is open
      // for read.
      if (acdbOpenObject(row, rowId, AcDb::kForWrite) != Acad::eOk) continue;
      const bool done = row->replaceBalloon(oldId, newId);
      row->close();
      if (done) return true;
    }
    return false;
  });
}

namespace {

constexpr int kMsgBomKeptAsRead = 187;
constexpr int kMsgRowKeptAsRead = 188;

// Kept as read: the drawing file's record did not read whole (bomfile::keptWhenUnreadable).
bool keptAsRead(AcDbObjectId id) {
  // Opened as a plain AcDbObject, because a proxy would fail to open as TQPBom or TQPBomRow.
  AcDbObject* object = nullptr;
  if (!bomfile::isLive(id) || acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk) return false;
  const bool proxy = object->isAProxy();
  object->close();
  return proxy;
}

CString handleText(AcDbObjectId id) {
  // A handle has 64 bits, so at most 16 hexadecimal digits and the terminator.
  char text[17] = "";
  id.handle().getIntoAsciiBuffer(text, sizeof text);
  return CString(text);
}

}  // namespace

int tqNoteBomsKeptAsRead() {
  int noted = 0;
  for (const char* entry : {kBomModelDictionary, kBomPaperDictionary}) {
    AcDbObjectId dictId;
    AcDbDictionary* dict = nullptr;
    // Looked up without creating, so that the check adds nothing to the drawing; a space without
    // bills is passed over.
    if (namedDictionary(entry, false, dictId) != Acad::eOk || acdbOpenObject(dict, dictId, AcDb::kForRead) != Acad::eOk)
      continue;
    const AcDbDictionary::EntryMap bills = dict->entries();
    dict->close();
    for (const auto& [key, billId] : bills) {
      // Tested before the bill is opened: a proxy has no readable name or rows, so it is told by
      // its handle and counts once.
      if (keptAsRead(billId)) {
        acutPrintf(tqBomMessage(kMsgBomKeptAsRead), handleText(billId).GetString());
        ++noted;
        continue;
      }
      TQPBom* bom = nullptr;
      if (!bomfile::isLive(billId) || acdbOpenObject(bom, billId, AcDb::kForRead) != Acad::eOk) continue;
      const CString name = bom->name();
      // Name and row ids are copied so that the bill can be closed before its rows are tested.
      const AcDbObjectIdArray rows = bom->rowIds();
      bom->close();
      for (const AcDbObjectId& rowId : rows)
        if (keptAsRead(rowId)) {
          acutPrintf(tqBomMessage(kMsgRowKeptAsRead), handleText(rowId).GetString(), name.GetString());
          ++noted;
        }
    }
  }
  return noted;
}
