// Custom objects turned into generic records and back: the record holds the object's groups and
// the "100 <class name>" filer record with its 310 chunks, as a drawing file does, so that a
// save writes the object unchanged and a class registered again reads it back. The undo journal's
// states of the object change form with it, so that U works across the change.
#include "db/customrecords.h"

#include <strings.h>

#include <utility>

#include "cad/dictionaries.h"
#include "cad/reach.h"
#include "cad/surfaces.h"
#include "db/core.h"
#include "db/filers.h"
#include "db/generic.h"

namespace cad {

namespace {

// The object's place in its database goes to the replacement; the object is deleted.
void replaceObject(AcDbObject* old, AcDbObject* replacement) {
  const AcDbObjectId id = old->objectId();
  replacement->core() = std::move(old->core());
  old->core() = ObjectCore();
  if (Stub* stub = stubOf(id)) stub->obj = replacement;
  delete old;
}

ItemList* genericItems(AcDbObject* o, const char* dxfName) {
  if (auto* g = AcDbGenericObject::cast(o); g && strcasecmp(g->dxfName(), dxfName) == 0) return &g->groups().items;
  if (auto* g = AcDbGenericEntity::cast(o); g && strcasecmp(g->dxfName(), dxfName) == 0) return &g->groups().items;
  return nullptr;
}

// The base part of an object's state (owner, reactors, extension dictionary, extended data) and
// its erase flag, copied to another object.
void copyBaseState(AcDbObject* from, AcDbObject* to) {
  BinaryFiler f(AcDb::kUndoFiler, from->database());
  from->AcDbObject::dwgOutFields(&f);
  f.rewind();
  to->AcDbObject::dwgInFields(&f);
  to->core().erased = from->core().erased;
}

// The state the journal keeps of an object that is in no database (made to be restated).
std::string stateOfScratch(AcDbObject* scratch) {
  std::string state = snapshot(scratch);
  delete scratch;
  return state;
}

// The class's filer record of the object, as a drawing file holds it.
std::string filerRecordOf(AcDbObject* o) {
  BinaryFiler record(AcDb::kFileFiler, o->database());
  record.fileIds = true;
  o->dwgOutFields(&record);
  return record.bytes();
}

// A generic record of the object's groups and the filer record, in no database.
AcDbObject* recordOf(AcDbObject* o, const AcRxClass* cls, const std::string& filerRecord) {
  DxfStream s;
  s.mode = Mode::File;
  s.db = o->database();
  AcDbDxfFiler out(s);
  o->dxfOutFields(&out);
  s.putString(100, cls->name());
  s.put(310, DxfValue::ofBinary(filerRecord));
  AcDbObject* generic = nullptr;
  if (AcDbEntity::cast(o)) {
    auto* g = new AcDbGenericEntity;
    g->setDxfName(cls->dxfName());
    g->groups().recordOf = cls;
    generic = g;
  } else {
    auto* g = new AcDbGenericObject;
    g->setDxfName(cls->dxfName());
    g->groups().recordOf = cls;
    generic = g;
  }
  s.pos = 0;
  AcDbDxfFiler in(s);
  generic->dxfInFields(&in);
  generic->core().db = o->database();
  return generic;
}

// The object of the class that a generic record holds, in no database (null when the record is
// not one of the class): read from the record's groups and its filer record; the owner and,
// when the filer record has none, the extended data are the record's.
AcDbObject* objectOfRecord(AcDbObject* generic, const AcRxClass* cls) {
  // a proxy stays one: its class refused its record
  ItemList* kept = generic && !generic->core().proxy ? genericItems(generic, cls->dxfName()) : nullptr;
  if (!kept) return nullptr;
  const size_t marker = findMarker(*kept, 0, cls->name());
  if (marker >= kept->size()) return nullptr;
  AcDbObject* o = AcDbObject::cast(cls->create());
  if (!o) return nullptr;
  AcDbDatabase* db = generic->database();
  ItemList items = *kept;
  std::string bytes;
  for (size_t k = marker + 1; k < items.size(); ++k)
    if (items[k].code == 310) bytes += items[k].v.s;
  items.erase(items.begin() + static_cast<long>(marker), items.end());
  o->core().db = db;
  DxfStream s;
  s.mode = Mode::File;
  s.db = db;
  s.items = std::move(items);
  AcDbDxfFiler in(s);
  o->dxfInFields(&in);
  BinaryFiler record(AcDb::kFileFiler, db);
  record.fileIds = true;
  record.setBytes(bytes);
  o->dwgInFields(&record);
  o->core().owner = generic->core().owner;
  o->core().erased = generic->core().erased;
  const PackedItems& xdata = generic->core().peek().xdata;
  if (o->core().peek().xdata.empty() && !xdata.empty()) o->core().extras().xdata = xdata;
  return o;
}

// Replaces the object by a generic record of its groups and the given filer record; its undo
// states become the record's.
AcDbObject* replaceByRecord(AcDbObject* o, const AcRxClass* cls, const std::string& filerRecord) {
  dbi(o->database()).journal->restateObject(o, cls, [&](AcDbObject* then) {
    AcDbObject* record = recordOf(then, cls, filerRecordOf(then));
    copyBaseState(then, record);
    return stateOfScratch(record);
  });
  AcDbObject* generic = recordOf(o, cls, filerRecord);
  replaceObject(o, generic);
  return generic;
}

}  // namespace

const AcRxClass* classOfRecord(const AcDbObject* o) {
  if (auto* g = AcDbGenericObject::cast(o)) return g->groups().recordOf;
  if (auto* g = AcDbGenericEntity::cast(o)) return g->groups().recordOf;
  return nullptr;
}

int recordObjects(AcDbDatabase* db, const std::function<const AcRxClass*(AcDbObject*)>& classOf) {
  if (!db) return 0;
  int count = 0;
  const std::vector<AcDbObjectId> ids = dbi(db).all;
  for (AcDbObjectId id : ids) {
    AcDbObject* o = objectOf(id);
    const AcRxClass* cls = o ? classOf(o) : nullptr;
    if (!cls || cls->isHostClass()) continue;
    replaceByRecord(o, cls, filerRecordOf(o));
    ++count;
  }
  return count;
}

void keepAsProxy(AcDbObject* o, const std::string& filerRecord) {
  const AcRxClass* cls = o ? o->isA() : nullptr;
  if (!cls || cls->isHostClass() || !o->database()) return;
  replaceByRecord(o, cls, filerRecord)->core().proxy = true;
}

int reviveObjectsOfClass(AcDbDatabase* db, const AcRxClass* cls, std::vector<std::string>* keptBeyondReach) {
  if (!db || !cls || cls->isHostClass() || !cls->constructor()) return 0;
  int count = 0;
  const std::vector<AcDbObjectId> ids = dbi(db).all;
  for (AcDbObjectId id : ids) {
    AcDbObject* generic = objectOf(id);
    AcDbObject* o = generic ? objectOfRecord(generic, cls) : nullptr;
    if (!o) continue;
    // an entity its record puts beyond a drawing's reach stays the record a file holds, for good
    if (const std::string far = beyondReachOf(AcDbEntity::cast(o)); !far.empty()) {
      if (keptBeyondReach)
        keptBeyondReach->push_back(dxfTypeOf(o) + " " + generic->handle().ascii() + " stays a record of " +
                                   cls->name() + ": " + far.substr(far.find("group ")));
      generic->core().proxy = true;
      delete o;
      continue;
    }
    dbi(db).journal->restateObject(generic, nullptr, [&](AcDbObject* then) {
      AcDbObject* object = objectOfRecord(then, cls);
      return object ? stateOfScratch(object) : snapshot(then);
    });
    // The object keeps the base state it read; the record's place and identity are its own.
    BinaryFiler base(AcDb::kUndoFiler, db);
    o->AcDbObject::dwgOutFields(&base);
    replaceObject(generic, o);
    base.rewind();
    o->AcDbObject::dwgInFields(&base);
    ++count;
  }
  return count;
}

}  // namespace cad
